// CSurfaceDataDock edits one cutting surface of a simulation.
// This is its least form: the place, title and answers the main window relies on.
#pragma once

#include "docks/dockwidget.h"

class CSurfaceDataDock : public CDockWidget
{
    Q_OBJECT

public:
    explicit CSurfaceDataDock(QWidget* parent = nullptr);
};
