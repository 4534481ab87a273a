// CLogDataDock is the dock in which the user edits the log files of a Nubra
// case. So far it is the dock the Nubra module hands to the main window: it
// decides from the view and simulation the window gives it what it shows, and
// hides while there is none.
#pragma once

#include "docks/dockwidget.h"

class CLogDataDock : public CDockWidget
{
    Q_OBJECT

public:
    explicit CLogDataDock(QWidget* parent = nullptr);
    ~CLogDataDock() override;
};
