// CTabWidget installs its CTabBar.
#include "app/tabwidget.h"

// Gives the tab widget a CTabBar and passes it each tab's simulation id.
CTabWidget::CTabWidget(QWidget* parent)
    : QTabWidget(parent)
{
    m_pTabBar = new CTabBar(nullptr);
    setTabBar(m_pTabBar);
}

void CTabWidget::setSimulationIdList(QVector<qint64> ids) { m_pTabBar->m_listSimulationId = ids; }
