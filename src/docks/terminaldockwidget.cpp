// CTerminalDockWidget: the terminal output dock's place and binding.
#include "docks/terminaldockwidget.h"

CTerminalDockWidget::CTerminalDockWidget(QWidget* parent)
    : CDockWidget(parent)
{
    setObjectName(QStringLiteral("CTerminalDockWidget"));
    setWindowTitle(QStringLiteral("Terminal Output"));
    resize(400, 300);
    setDockArea(Qt::BottomDockWidgetArea);
}

void CTerminalDockWidget::hideDock() {}

void CTerminalDockWidget::setViewSimulationId(qint64, qint64 simulationId)
{
    setSimulationId(simulationId);
}

void CTerminalDockWidget::setSimulationId(qint64 simulationId)
{
    m_nSimulationId = simulationId;
}

void CTerminalDockWidget::showTerminal()
{
    show();
}
