// CCgnsStructModule: the Plot3D module's interface narrowed to what a
// structured CGNS case offers, with its Convergence History category.
#include "modules/unstructured/cgns/cgnsstructmodule.h"

#include "modules/unstructured/cgns/cgnsstructsimulation.h"
#include "simulation/simulationmanager.h"

#include <QAction>

// Adjusts what the Plot3D base class produces instead of building its own: most overrides call the
// base and then hide an action or edit the list it returned. The convergence action is created
// once in initializeData and stays out of the lists until showsConvergence accepts the simulation.
// The action list and the mask list apply that same test, so the two gain the convergence entry
// together.
CCgnsStructModule::CCgnsStructModule()
    : CPlot3DModule(MODULE_CGNS_STRUCTURED, QStringLiteral("CGNS Structured"))
{
}

void CCgnsStructModule::initializeData()
{
    CPlot3DModule::initializeData();
    // A repeated call keeps the first action; without this check a second action and category
    // would be appended.
    if (m_pConvergenceHistoryA)
        return;
    m_pConvergenceHistoryA =
        addAction(QStringLiteral(":/Icons/plotter.png"), QStringLiteral("Convergence History"), QString());
    m_pConvergenceHistoryA->setCheckable(true);
    m_pConvergenceHistoryA->setChecked(true);
    m_pConvergenceHistoryA->setVisible(false);
    appendCategory(m_pConvergenceHistoryA, QStringLiteral("Convergence History"));
}

void CCgnsStructModule::hideWidgets()
{
    // Names CWindowModule directly, so a CPlot3DModule version of this method would not run.
    CWindowModule::hideWidgets();
}

void CCgnsStructModule::showWidgets(qint64 simulationId)
{
    CPlot3DModule::showWidgets(simulationId);
    for (QAction* action :
         {getImportPlot3DAction(), getExportPlot3DAction(), getImportFieldViewAction(), getSurfaceAction()})
        if (action)
            action->setVisible(false);
}

bool CCgnsStructModule::enableSaveSimulation(qint64) const
{
    return false;
}

bool CCgnsStructModule::enableSaveAsSimulation(qint64) const
{
    return false;
}

bool CCgnsStructModule::canOpenSimulation() const
{
    return false;
}

bool CCgnsStructModule::canAnalyzeSimulation() const
{
    return false;
}

void CCgnsStructModule::hideSurfaceAction()
{
    if (QAction* surface = getSurfaceAction()) {
        surface->setEnabled(false);
        surface->setVisible(false);
    }
}

void CCgnsStructModule::refreshActions(qint64 viewId, qint64 simulationId)
{
    CPlot3DModule::refreshActions(viewId, simulationId);
    // Runs after the base refresh, so whatever state that gave the action is overridden.
    hideSurfaceAction();
}

void CCgnsStructModule::getPopupMenu(QMenu& menu, qint64 simulationId)
{
    // Here the hiding comes first, so the action is already disabled and invisible while the base
    // fills the menu.
    hideSurfaceAction();
    CPlot3DModule::getPopupMenu(menu, simulationId);
}

bool CCgnsStructModule::showsConvergence(qint64 simulationId) const
{
    // The cast gives null for a null pointer or another simulation class, and the result is then
    // false.
    const auto* simulation = dynamic_cast<const CCgnsStructSimulation*>(
        SimulationManager()->getSimulation(simulationId));
    return simulation && simulation->getModuleType() == getModuleType() && simulation->getHasConvergenceHistory();
}

QVector<QAction*> CCgnsStructModule::getMaskVisibleActionList(qint64 simulationId) const
{
    QVector<QAction*> list = CPlot3DModule::getMaskVisibleActionList(simulationId);
    if (list.isEmpty())
        return list;
    const QVector<QAction*> masks = getMaskActionList();
    // Surfaces is found by position, so this relies on it staying first in getMaskActionList.
    if (!masks.isEmpty())
        list.removeAll(masks.first());   // Surfaces
    if (m_pConvergenceHistoryA && showsConvergence(simulationId))
        list << m_pConvergenceHistoryA;
    return list;
}

QVector<qint64> CCgnsStructModule::getCategoryMaskList(qint64 simulationId) const
{
    QVector<qint64> masks = CPlot3DModule::getCategoryMaskList(simulationId);
    if (masks.isEmpty())
        return masks;
    // With histories, a base list of 1, 2, 128 becomes 2, 128, 256; an empty one was returned
    // unchanged above.
    masks.removeAll(1);
    if (showsConvergence(simulationId))
        masks << 256;
    return masks;
}

QString CCgnsStructModule::getCategoryName(qint64 mask) const
{
    if (mask == 128)
        return QStringLiteral("Boundary Conditions");
    return CPlot3DModule::getCategoryName(mask);
}
