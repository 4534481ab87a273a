// CDravoBCDataDock is the dock in which the user edits the boundary conditions
// of the blocks of a Dravo case; the Dravo module makes it and the main window
// adds it hidden.
#pragma once

#include "docks/dockwidget.h"

class CDravoBCDataDock : public CDockWidget
{
    Q_OBJECT

public:
    // Builds the dock, hidden until shown; it edits nothing yet.
    explicit CDravoBCDataDock(QWidget* parent);
    ~CDravoBCDataDock() override;
};
