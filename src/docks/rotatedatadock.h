// CRotateDataDock rotates the selected items about an axis.
// This is its least form: the place, title and answers the main window relies on.
#pragma once

#include "docks/dockwidget.h"

class CRotateDataDock : public CDockWidget
{
    Q_OBJECT

public:
    explicit CRotateDataDock(QWidget* parent = nullptr);
    bool getIsSelectableReceiver() const override;
};
