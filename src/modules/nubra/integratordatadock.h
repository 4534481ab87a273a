// CIntegratorDataDock is the dock in which the user edits the integrators of a
// Nubra case. So far it is the dock the Nubra module hands to the main window:
// it decides from the view and simulation the window gives it what it shows,
// and hides while there is none.
#pragma once

#include "docks/dockwidget.h"

class CIntegratorDataDock : public CDockWidget
{
    Q_OBJECT

public:
    explicit CIntegratorDataDock(QWidget* parent = nullptr);
    ~CIntegratorDataDock() override;
};
