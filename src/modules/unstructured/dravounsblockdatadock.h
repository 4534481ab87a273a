// CDravoUnsBlockDataDock is the dock that shows one block of a Dravo case and
// edits its grid scale; the Dravo module makes it and the main window adds it
// hidden.
#pragma once

#include "docks/dockwidget.h"

class CDravoUnsBlockDataDock : public CDockWidget
{
    Q_OBJECT

public:
    // Builds the dock, hidden until shown; it edits nothing yet.
    explicit CDravoUnsBlockDataDock(QWidget* parent);
    ~CDravoUnsBlockDataDock() override;
};
