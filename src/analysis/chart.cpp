// CChart: the view hooks, empty by default.
#include "analysis/chart.h"

// Makes a cartesian chart whose event hooks do nothing and whose handlesViewEvents answers false,
// so a subclass must override that answer as well as a hook before CChartView calls it;
// setChartView just stores the view.
CChart::CChart(QGraphicsItem* parent, Qt::WindowFlags flags)
    : QtCharts::QChart(QtCharts::QChart::ChartTypeCartesian, parent, flags)
{
}

CChart::~CChart() = default;

bool CChart::handlesViewEvents() const
{
    return false;
}

void CChart::handleMousePressEvent(QMouseEvent*) {}

void CChart::handleMouseDoubleClickEvent(QMouseEvent*) {}

void CChart::handleMouseMoveEvent(QMouseEvent*) {}

void CChart::handleMouseReleaseEvent(QMouseEvent*) {}

void CChart::handleKeyPressEvent(QKeyEvent*) {}

void CChart::handleKeyReleaseEvent(QKeyEvent*) {}

void CChart::handleWheelEvent(QWheelEvent*) {}

void CChart::setChartView(CChartView* view)
{
    m_pChartView = view;
}
