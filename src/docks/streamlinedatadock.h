// CStreamlineDataDock edits one set of streamlines of a simulation.
// This is its least form: the place, title and answers the main window relies on.
#pragma once

#include "docks/dockwidget.h"

class CStreamlineDataDock : public CDockWidget
{
    Q_OBJECT

public:
    explicit CStreamlineDataDock(QWidget* parent = nullptr);
};
