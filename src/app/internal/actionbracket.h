// CActionBracket is one undo bracket (startAction / endAction) on a
// simulation that may be absent.
#pragma once

#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"

class CActionBracket
{
public:
    explicit CActionBracket(ISimulation* simulation) : m_nSimulationId(simulation ? simulation->getId() : -1)
    {
        if (simulation)
            simulation->startAction();
    }
    // Looked up by id: a dialog's event loop inside the bracket may have
    // closed the case.
    ~CActionBracket()
    {
        ISimulation* simulation = m_nSimulationId == -1 ? nullptr : SimulationManager()->getSimulation(m_nSimulationId);
        if (simulation)
            simulation->endAction(false);
    }
    CActionBracket(const CActionBracket&) = delete;
    CActionBracket& operator=(const CActionBracket&) = delete;

private:
    qint64 m_nSimulationId;
};
