// CISOSurfaceDataDock edits one iso-surface of a simulation.
// This is its least form: the place, title and answers the main window relies on.
#pragma once

#include "docks/dockwidget.h"

class CISOSurfaceDataDock : public CDockWidget
{
    Q_OBJECT

public:
    explicit CISOSurfaceDataDock(QWidget* parent = nullptr);
};
