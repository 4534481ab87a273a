// CTimeDock steps the active simulation through its time codes.
// This is its least form: the place, title and answers the main window relies on.
#pragma once

#include "docks/dockwidget.h"

class CTimeDock : public CDockWidget
{
    Q_OBJECT

public:
    explicit CTimeDock(QWidget* parent = nullptr);
    bool getIsSelectableReceiver() const override;
    // Never hides through the window's requests; only the user closes it.
    void hideDock() override;
};
