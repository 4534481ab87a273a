// CNubraModule's commands: the creation commands and "Modify", each on the
// active simulation in the active view and, where it changes the case, as
// one undo step; the solver settings command. The interpolation tool has no
// effect (the run, sweep and unify commands are in nubramodulerun.cpp, the
// imports and exports in nubramoduleimportexport.cpp, those of whole
// simulations with the simulation files in nubramodulefiles.cpp).
#include "modules/nubra/module/nubramodule.h"

#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/docks/solver/solverdatadock.h"
#include "selectables/selectablemanager.h"
#include "simulation/item.h"
#include "simulation/selectable.h"

#include <QAction>

template <class Work>
void CNubraModule::createFactoryItem(qint64 type, qint64 kind, bool selectNew, Work work)
{
    CNubraSimulation* simulation = activeNubraSimulation();
    if (!simulation)
        return;
    const qint64 viewId = getActiveViewId();
    simulation->startAction();
    const qint64 id = simulation->createItem(type, kind, true, -1, -1, 0);
    CItem* item = id == -1 ? nullptr : simulation->getItem(id, 0);
    if (item) {
        work(item, viewId);
        ISelectable* selectable = selectNew ? item->getMainSelectable(viewId) : nullptr;
        if (selectable) {
            selectable->doubleClicked();
            SelectableManager()->selectOnly(viewId, simulation->getId(), selectable);
        }
    }
    simulation->endAction(false);
}

namespace {

// Runs the work on the active Nubra simulation inside one undo step.
template <class Work>
void inUndoStep(CNubraSimulation* simulation, Work work)
{
    if (!simulation)
        return;
    simulation->startAction();
    work(simulation);
    simulation->endAction(false);
}

} // namespace

void CNubraModule::SlotCreateSurface()
{
    const qint64 viewId = getActiveViewId();
    inUndoStep(activeNubraSimulation(), [viewId](CNubraSimulation* s) { s->createSurface(viewId); });
}

void CNubraModule::SlotCreateCoordinateSurface()
{
    const qint64 viewId = getActiveViewId();
    inUndoStep(activeNubraSimulation(), [viewId](CNubraSimulation* s) { s->createCoordinateSurface(viewId, true); });
}

void CNubraModule::SlotCreateISOSurface()
{
    const qint64 viewId = getActiveViewId();
    inUndoStep(activeNubraSimulation(), [viewId](CNubraSimulation* s) { s->createISOSurface(viewId, true); });
}

void CNubraModule::SlotCreateStreamline()
{
    const qint64 viewId = getActiveViewId();
    inUndoStep(activeNubraSimulation(), [viewId](CNubraSimulation* s) { s->createStreamline(viewId, true); });
}

void CNubraModule::SlotCreateExtremePoint()
{
    const qint64 viewId = getActiveViewId();
    inUndoStep(activeNubraSimulation(), [viewId](CNubraSimulation* s) { s->createExtremePoint(viewId, true); });
}

void CNubraModule::SlotCreateEnvelope()
{
    const qint64 viewId = getActiveViewId();
    inUndoStep(activeNubraSimulation(), [viewId](CNubraSimulation* s) { s->createEnvelope(viewId); });
}

void CNubraModule::SlotCreateForceOverlap()
{
    const qint64 viewId = getActiveViewId();
    inUndoStep(activeNubraSimulation(), [viewId](CNubraSimulation* s) { s->createForcing(viewId); });
}

void CNubraModule::SlotCreateBody()
{
    const qint64 simulationId = getActiveSimulationId();
    createFactoryItem(ITEM_TYPE_BODY, -1, true, [simulationId](CItem* body, qint64 viewId) {
        const QVector<ISelectable*> zones = SelectableManager()->getSelectedSelectableList(viewId, simulationId, 128);
        for (ISelectable* zone : zones)
            body->addChild(zone->getItemId(), false);
    });
}

void CNubraModule::SlotCreateFormation()
{
    createFactoryItem(ITEM_TYPE_FORMATION, -1, true, [](CItem*, qint64) {});
}

void CNubraModule::SlotCreateIntegrator()
{
    createFactoryItem(ITEM_TYPE_INTEGRATOR, -1, true, [](CItem*, qint64) {});
}

void CNubraModule::SlotCreateVertex()
{
    createFactoryItem(ITEM_TYPE_VERTEX, -1, false, [](CItem*, qint64) {});
}

void CNubraModule::SlotCreatePhantom()
{
    const qint64 kind = m_phantomActionList.indexOf(qobject_cast<QAction*>(sender()));
    if (!activeNubraSimulation())
        return;
    if (kind == -1) {
        // An unknown sender creates nothing; the step stays empty.
        CNubraSimulation* simulation = activeNubraSimulation();
        simulation->startAction();
        simulation->endAction(false);
        return;
    }
    createFactoryItem(ITEM_TYPE_PHANTOM, kind, true, [](CItem*, qint64) {});
}

void CNubraModule::SlotCreateBC()
{
    // Wall, Farfield, Symmetry, Axis, Intake, Periodic, Emesh, Omesh,
    // Pressure Inlet (no such type), None.
    static const qint64 types[] = {0, 1, 2, 3, 7, 4, 6, 5, -1, 8};
    const int position = m_bcActionList.indexOf(qobject_cast<QAction*>(sender()));
    const qint64 type = position < 0 || position >= int(std::size(types)) ? -1 : types[position];
    CNubraSimulation* simulation = activeNubraSimulation();
    if (!simulation || type == -1)
        return;
    const qint64 viewId = getActiveViewId();
    inUndoStep(simulation, [viewId, type](CNubraSimulation* s) { s->createBC(viewId, NubraBCType_e(type)); });
}

void CNubraModule::SlotModify()
{
    if (CNubraSimulation* simulation = activeNubraSimulation())
        simulation->editSelected(getActiveViewId());
}

void CNubraModule::SlotPossibleForceOverlap()
{
}

void CNubraModule::SlotSolver()
{
    if (!m_pSolverDataDock)
        return;
    m_pSolverDataDock->setVisible(true);
    m_pSolverDataDock->setSimulationId(getActiveSimulationId());
}

// The tools.

void CNubraModule::SlotSIT()
{
}
