// CActionBracket is one undo bracket (startAction / endAction(false)) on a
// simulation that may be absent.
#pragma once

#include "simulation/simulation.h"

class CActionBracket
{
public:
    explicit CActionBracket(ISimulation* simulation) : m_simulation(simulation)
    {
        if (m_simulation)
            m_simulation->startAction();
    }
    ~CActionBracket()
    {
        if (m_simulation)
            m_simulation->endAction(false);
    }
    CActionBracket(const CActionBracket&) = delete;
    CActionBracket& operator=(const CActionBracket&) = delete;

private:
    ISimulation* m_simulation;
};
