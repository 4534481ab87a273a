// The simulation layer's services to variables.
#include "simulation/simulationvariablehost.h"

#include "simulation/drawable.h"
#include "simulation/drawablemanager.h"
#include "simulation/item.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"

#include "model/solutionmanager.h"

// Answers the variables' questions by looking the simulation, drawable, view or solution up in its
// registry on each call, so nothing is cached here and no answer goes stale. A simulation id that
// is not registered gives false, an empty array or an empty list in the methods that look the
// simulation up themselves. The two drawable methods change the drawables and return the
// simulations concerned, in the same kind of id that refreshViews takes. The one host is a
// function-local static, made on the first call and shared by every caller.
CSimulationVariableHost* SimulationVariableHost()
{
    static CSimulationVariableHost host;
    return &host;
}

CSimulationVariableHost::CSimulationVariableHost() = default;

CSimulationVariableHost::~CSimulationVariableHost()
{
    // Another host may have been installed in the meantime, so only this host's own registration
    // is withdrawn. Without the reset the variables would keep a pointer to a destroyed object.
    if (variableHost() == this)
        setVariableHost(nullptr);
}

bool CSimulationVariableHost::hasSimulation(long long simulationId) const
{
    return SimulationManager()->getSimulation(simulationId) != nullptr;
}

QByteArray CSimulationVariableHost::simulationIdentification(long long simulationId) const
{
    const ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    return simulation ? simulation->saveIdentification() : QByteArray();
}

bool CSimulationVariableHost::isMatchSimulationIdentification(long long simulationId, const QByteArray& bytes) const
{
    const ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    return simulation && simulation->isMatchIdentification(bytes);
}

double CSimulationVariableHost::simulationTimeCode(long long viewId, long long simulationId, bool force) const
{
    return SimulationManager()->getSimulationTimeCode(viewId, simulationId, force);
}

QVector<long long> CSimulationVariableHost::updateVariableDrawables(long long variableId)
{
    QVector<long long> simulations;
    for (IDrawable* drawable : DrawableManager()->getVariableDrawables(variableId)) {
        // Each simulation is listed once, in order of first appearance: drawables in simulations
        // 3, 3 and 5 return {3, 5}.
        if (!simulations.contains(drawable->getSimulationId()))
            simulations.append(drawable->getSimulationId());
        drawable->refresh();
    }
    return simulations;
}

QVector<long long> CSimulationVariableHost::clearVariableDrawableUsage(long long variableId)
{
    QVector<long long> simulations;
    // -1 is the mark of an empty slot on a drawable, so it names no variable that could be
    // cleared.
    if (variableId == -1)
        return simulations;
    for (IDrawable* drawable : DrawableManager()->getVariableDrawables(variableId)) {
        // The three roles are tested one by one, since a drawable may use the same variable in
        // several of them. A role held by another variable keeps it.
        if (drawable->getScalarVariable() == variableId)
            drawable->setScalarVariable(-1);
        if (drawable->getVectorVariable() == variableId)
            drawable->setVectorVariable(-1);
        if (drawable->getThresholdVariable() == variableId)
            drawable->setThresholdVariable(-1);
        if (!simulations.contains(drawable->getSimulationId()))
            simulations.append(drawable->getSimulationId());
    }
    return simulations;
}

// A simulationId of -1 stands for all simulations and takes the whole view list.
void CSimulationVariableHost::refreshViews(long long simulationId)
{
    // Redraws every view that shows the simulation, without rebuilding.
    const QVector<qint64> views = simulationId == -1 ? SimulationManager()->getViewIdList()
                                                     : SimulationManager()->getSimulationViewIdList(simulationId);
    for (qint64 viewId : views)
        WidgetManager()->refreshView(viewId, false, true);
}

QVector<long long> CSimulationVariableHost::getItemIdList(long long simulationId) const
{
    const ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    return simulation ? simulation->getItemIdList(-1) : QVector<long long>();
}

// The outputs are written only on success. When the simulation or the item is not found, gridType
// and dimension keep the caller's values.
bool CSimulationVariableHost::getItemGrid(long long simulationId, long long itemId, int& gridType,
                                          IVector3D& dimension) const
{
    const ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    CItem* item = simulation ? simulation->getItem(itemId, -1) : nullptr;
    if (!item)
        return false;
    gridType = int(item->getParameterInt(QStringLiteral("#GridType"), 0));
    dimension = item->getDimension();
    return true;
}

ISolution* CSimulationVariableHost::getSolution(long long variableId, long long simulationId, long long itemId,
                                                double timeCode, const IVector3D& corner1, const IVector3D& corner2)
{
    return SolutionManager()->getSolution(variableId, simulationId, itemId, timeCode, corner1, corner2);
}

bool CSimulationVariableHost::hasSolution(long long variableId, long long simulationId) const
{
    return SolutionManager()->hasSolution(variableId, simulationId);
}

void CSimulationVariableHost::invalidateGradientFields(const QVector<long long>&)
{
    // This layer caches no gradient fields; the variables' own cache is told
    // by the variable registry.
}
