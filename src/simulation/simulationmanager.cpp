// CSimulationManager registers the open simulation documents and their views.
#include "simulation/simulationmanager.h"

#include "simulation/simulation.h"

#include <algorithm>

CSimulationManager::CSimulationManager() = default;

CSimulationManager::~CSimulationManager()
{
    while (!m_viewIdList.isEmpty()) {
        removeView(m_viewIdList.last());
    }
    // Simulations that never reached a view.
    qDeleteAll(m_simulationList);
}

qint64 CSimulationManager::addSimulation(ISimulation* simulation, qint64 viewId)
{
    const qint64 id = m_simulationIdList.isEmpty() ? 1 : m_simulationIdList.last() + 1;
    simulation->setId(id);
    m_simulationList.append(simulation);
    m_simulationIdList.append(id);
    m_viewCountList.append(0);
    addSimulation(id, viewId, -1);
    return id;
}

void CSimulationManager::addSimulation(qint64 simulationId, qint64 viewId, qint64 sourceViewId)
{
    const int row = m_simulationIdList.indexOf(simulationId);
    if (row < 0) {
        return;
    }
    addViewId(viewId);
    const int view = m_viewIdList.indexOf(viewId);
    if (m_viewSimulationIdList[view].contains(simulationId)) {
        return;
    }
    m_viewSimulationIdList[view].append(simulationId);
    ++m_viewCountList[row];
    m_simulationList.at(row)->createSelectable(viewId, sourceViewId);
}

void CSimulationManager::addViewId(qint64 viewId)
{
    if (m_viewIdList.contains(viewId)) {
        return;
    }
    m_viewIdList.append(viewId);
    m_viewSimulationIdList.append(QVector<qint64>());
    m_activeSimulationIdList.append(-1);
}

void CSimulationManager::removeView(qint64 viewId)
{
    int view = m_viewIdList.indexOf(viewId);
    if (view < 0) {
        return;
    }
    const QVector<qint64> simulations = m_viewSimulationIdList.at(view);
    for (qint64 id : simulations) {
        removeSimulation(id, viewId);
    }
    view = m_viewIdList.indexOf(viewId);
    m_viewIdList.remove(view);
    m_viewSimulationIdList.remove(view);
    m_activeSimulationIdList.remove(view);
}

void CSimulationManager::removeSimulation(qint64 simulationId, qint64 viewId)
{
    const int view = m_viewIdList.indexOf(viewId);
    const int row = m_simulationIdList.indexOf(simulationId);
    if (view < 0 || row < 0 || !m_viewSimulationIdList[view].removeOne(simulationId)) {
        return;
    }
    if (m_activeSimulationIdList.at(view) == simulationId) {
        m_activeSimulationIdList[view] = -1;
    }
    if (--m_viewCountList[row] > 0) {
        return;
    }
    ISimulation* simulation = m_simulationList.at(row);
    m_simulationIdList.remove(row);
    m_simulationList.remove(row);
    m_viewCountList.remove(row);
    delete simulation;
}

bool CSimulationManager::getIsSimulationInsideView(qint64 viewId, qint64 simulationId) const
{
    const int view = m_viewIdList.indexOf(viewId);
    return view >= 0 && m_viewSimulationIdList.at(view).contains(simulationId);
}

const QVector<qint64>& CSimulationManager::getSimulationsIdList(qint64 viewId) const
{
    const int view = m_viewIdList.indexOf(viewId);
    return view >= 0 ? m_viewSimulationIdList.at(view) : m_emptyIdList;
}

QVector<qint64> CSimulationManager::getSimulationViewIdList(qint64 simulationId) const
{
    QVector<qint64> views;
    for (int view = 0; view < m_viewIdList.size(); ++view) {
        if (m_viewSimulationIdList.at(view).contains(simulationId)) {
            views.append(m_viewIdList.at(view));
        }
    }
    std::sort(views.begin(), views.end());
    return views;
}

const QVector<qint64>& CSimulationManager::getViewIdList() const
{
    return m_viewIdList;
}

ISimulation* CSimulationManager::getSimulation(qint64 simulationId) const
{
    const int row = m_simulationIdList.indexOf(simulationId);
    return row >= 0 ? m_simulationList.at(row) : nullptr;
}

void CSimulationManager::SlotSimulationNameChanged(qint64 simulationId)
{
    emit SignalSimulationNameChanged(simulationId);
}

void CSimulationManager::SlotSimulationTransientChanged(qint64 simulationId)
{
    emit SignalSimulationTransientChanged(simulationId);
}

CSimulationManager* SimulationManager()
{
    static CSimulationManager manager;
    return &manager;
}
