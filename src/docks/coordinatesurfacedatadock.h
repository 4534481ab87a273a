// CCoordinateSurfaceDataDock edits one coordinate surface of a simulation.
// This is its least form: the place, title and answers the main window relies on.
#pragma once

#include "docks/dockwidget.h"

class CCoordinateSurfaceDataDock : public CDockWidget
{
    Q_OBJECT

public:
    explicit CCoordinateSurfaceDataDock(QWidget* parent = nullptr);
};
