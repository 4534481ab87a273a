// CTranslateDataDock moves the selected items by an offset.
// This is its least form: the place, title and answers the main window relies on.
#pragma once

#include "docks/dockwidget.h"

class CTranslateDataDock : public CDockWidget
{
    Q_OBJECT

public:
    explicit CTranslateDataDock(QWidget* parent = nullptr);
    bool getIsSelectableReceiver() const override;
};
