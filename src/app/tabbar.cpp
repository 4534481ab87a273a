// CTabBar renames simulations from their tabs.
#include "app/tabbar.h"

#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"

#include <QInputDialog>
#include <QMouseEvent>

void CTabBar::setSimulationName(qint64 simulationId, QString name)
{
    for (int i = 0; i < count() && i < m_listSimulationId.size(); ++i) {
        if (m_listSimulationId.at(i) == simulationId)
            setTabText(i, name);
    }
}

void CTabBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    const int index = currentIndex();
    const qint64 simulationId = index >= 0 ? m_listSimulationId.value(index, -1) : -1;
    ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    if (!simulation)
        return;
    bool accepted = false;
    const QString name = QInputDialog::getText(this, QStringLiteral("Rename Simulation"), QStringLiteral("Name"),
                                               QLineEdit::Normal, tabText(index), &accepted);
    // The simulation may have been closed while the dialog was open.
    simulation = SimulationManager()->getSimulation(simulationId);
    if (accepted && !name.isEmpty() && simulation)
        simulation->setName(name);
}
