// CScaleDataDock scales the selected items about a point.
// This is its least form: the place, title and answers the main window relies on.
#pragma once

#include "docks/dockwidget.h"

class CScaleDataDock : public CDockWidget
{
    Q_OBJECT

public:
    explicit CScaleDataDock(QWidget* parent = nullptr);
    bool getIsSelectableReceiver() const override;
};
