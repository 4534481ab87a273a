// CMirrorDataDock mirrors the selected items about a plane.
// This is its least form: the place, title and answers the main window relies on.
#pragma once

#include "docks/dockwidget.h"

class CMirrorDataDock : public CDockWidget
{
    Q_OBJECT

public:
    explicit CMirrorDataDock(QWidget* parent = nullptr);
    bool getIsSelectableReceiver() const override;
};
