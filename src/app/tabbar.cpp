// CTabBar renames simulations from their tabs and names where each lies.
#include "app/tabbar.h"

#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"

#include <QInputDialog>
#include <QMouseEvent>

// Keeps the texts and tool tips of the tabs in step with the simulations behind them. A double
// click finds the current tab's id in m_listSimulationId, asks for a name and hands it to the
// simulation; the tab itself is written by setSimulationName, which searches the same list, so the
// list must follow the order of the tabs.
CTabBar::CTabBar(QWidget* parent) : QTabBar(parent)
{
    // The names give way before the close buttons do.
    setElideMode(Qt::ElideRight);
}

QString CTabBar::toolTipFor(const QString& name, const QString& toolTip)
{
    // For the name "wing", the tool tip "/data/wing/1" is kept as it is, while "/data/1" gets
    // "wing" on a line above it.
    if (toolTip.isEmpty() || toolTip == name)
        return name;
    return toolTip.contains(name) ? toolTip : name + QLatin1Char('\n') + toolTip;
}

QString CTabBar::placeOf(const ISimulation& simulation) { return simulation.getPlace(); }

QString CTabBar::toolTipFor(const ISimulation& simulation)
{
    return toolTipFor(simulation.getName(), placeOf(simulation));
}

void CTabBar::setSimulationName(qint64 simulationId, QString name)
{
    const ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    // The list may be shorter or longer than the row of tabs, so both bound the loop.
    for (int i = 0; i < count() && i < m_listSimulationId.size(); ++i) {
        if (m_listSimulationId.at(i) != simulationId)
            continue;
        setTabText(i, name);
        setTabToolTip(i, simulation ? toolTipFor(*simulation) : name);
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
