// CSimulationItemLookup: item questions answered from the simulation manager.
#include "simulation/simulationitemlookup.h"

#include "simulation/item.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"

bool CSimulationItemLookup::getItemSubItemId(qint64 simulationId, qint64 itemId, qint64& subItemId) const
{
    ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    if (!simulation)
        return false;
    CItem* item = simulation->getItem(itemId, -1);
    if (!item)
        return false;
    subItemId = item->getSubItemId();
    return true;
}

CSimulationItemLookup* SimulationItemLookup()
{
    static CSimulationItemLookup lookup;
    return &lookup;
}
