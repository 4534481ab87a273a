// CSlicedStep is one undo step of a command over the blocks of a case, or
// one move of Edit > Undo or Redo: the state saved before and after a
// command, or saved and loaded by the move (the whole display, some time for
// thousands of blocks), is taken in slices, the window's events running
// between them (the user's input waiting), while the case counts as loading,
// so that a close asked meanwhile waits for the step's end; the case's views
// keep their last picture until then and draw the step at their next paint.
// Meanwhile the case takes no other undo or redo move (the window disables
// both), which would walk the undo lists the step is saving or loading.
#pragma once

#include "core/eventturns.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"

#include <QHash>

class CSlicedStep
{
public:
    // With 'bracket', the step's undo bracket (a command's step); without,
    // none (an undo or redo move, which keeps the lists itself).
    explicit CSlicedStep(ISimulation* simulation, bool bracket = true)
        : m_id(simulation->getId()), m_bBracket(bracket), m_loading(m_id)
    {
        ++running()[m_id];
        refreshUndoRedo();
        WidgetManager()->blockSimulationViewDrawing(m_id, true);
        if (m_bBracket) {
            const CEventTurns::CScope turns;
            simulation->startAction();
        }
    }
    ~CSlicedStep()
    {
        {
            const CEventTurns::CScope turns;
            if (ISimulation* simulation = SimulationManager()->getSimulation(m_id); simulation && m_bBracket)
                simulation->endAction(false);
            // The window's actions, read over a selection of thousands of
            // blocks, are refreshed while the views still keep their picture
            // (Undo and Redo stay disabled until the step's end). The views
            // draw the step at once after it: its last slice is ended first,
            // so that the frame is not held on top of it.
            for (qint64 view : SimulationManager()->getSimulationViewIdList(m_id))
                WidgetManager()->refreshView(view, false, true);
            CEventTurns::takeNow();
        }
        WidgetManager()->blockSimulationViewDrawing(m_id, false);
        for (qint64 view : SimulationManager()->getSimulationViewIdList(m_id))
            WidgetManager()->refreshView(view, false, false);
        auto it = running().find(m_id);
        if (it != running().end() && --it.value() <= 0)
            running().erase(it);
        refreshUndoRedo();
    }
    CSlicedStep(const CSlicedStep&) = delete;
    CSlicedStep& operator=(const CSlicedStep&) = delete;

    // The two ends of an undo bracket left open between them (a dialog's,
    // whose changes the views show as they are made), each saved in slices
    // as a command's step saves them: the start in a step of its own, the
    // end inside a step taken without a bracket, which may begin earlier
    // (as the dialog closes: its views keep their picture from then on and
    // draw its last changes once, after the end is saved). The end looks
    // the case up by id: what ran between the two may have closed it.
    // Each end takes a turn once it is saved: the frame that follows (the
    // dialog's first, or its last change drawn) is a piece of its own.
    static void startBracket(ISimulation* simulation)
    {
        const CSlicedStep step(simulation, false);
        const CEventTurns::CScope turns;
        simulation->startAction();
        CEventTurns::takeNow();
    }
    void endBracket() const
    {
        if (ISimulation* simulation = SimulationManager()->getSimulation(m_id)) {
            const CEventTurns::CScope turns;
            simulation->endAction(false);
            CEventTurns::takeNow();
        }
    }

    // Whether a step of the case is being taken.
    static bool isRunning(qint64 simulationId) { return running().contains(simulationId); }

private:
    // The cases with steps being taken, each with their number.
    static QHash<qint64, int>& running()
    {
        static QHash<qint64, int> steps;
        return steps;
    }
    static void refreshUndoRedo()
    {
        if (IMainWindowBridge* window = WidgetManager()->getMainWindow())
            window->refreshUndoRedoActions();
    }

    qint64 m_id;
    bool m_bBracket;
    CSimulationManager::CLoadScope m_loading;
};
