// CTabWidget is the main window's tab widget of the simulations of the active
// view: a QTabWidget with a CTabBar that knows each tab's simulation.
#pragma once

#include "app/tabbar.h"

#include <QTabWidget>

class CTabWidget : public QTabWidget
{
    Q_OBJECT

public:
    explicit CTabWidget(QWidget* parent = nullptr);

    // One simulation id per tab, in tab order.
    void setSimulationIdList(QVector<qint64> ids);

    CTabBar* m_pTabBar = nullptr;
};
