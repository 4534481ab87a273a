// CSlicedStep is one undo step of a command over the blocks of a case: the
// state saved before and after it (the whole display, some time for
// thousands of blocks) is taken in slices, the window's events running
// between them (the user's input waiting), while the case counts as loading,
// so that a close asked meanwhile waits for the step's end; the case's views
// keep their last picture until then and draw the step at their next paint.
#pragma once

#include "core/eventturns.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"

class CSlicedStep
{
public:
    explicit CSlicedStep(ISimulation* simulation) : m_id(simulation->getId()), m_loading(m_id)
    {
        WidgetManager()->blockSimulationViewDrawing(m_id, true);
        const CEventTurns::CScope turns;
        simulation->startAction();
    }
    ~CSlicedStep()
    {
        if (ISimulation* simulation = SimulationManager()->getSimulation(m_id)) {
            const CEventTurns::CScope turns;
            simulation->endAction(false);
        }
        WidgetManager()->blockSimulationViewDrawing(m_id, false);
        for (qint64 view : SimulationManager()->getSimulationViewIdList(m_id))
            WidgetManager()->refreshView(view, false, true);
    }
    CSlicedStep(const CSlicedStep&) = delete;
    CSlicedStep& operator=(const CSlicedStep&) = delete;

private:
    qint64 m_id;
    CSimulationManager::CLoadScope m_loading;
};
