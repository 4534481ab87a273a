// CSimulationItemLookup: item questions answered from the simulation manager.
#include "simulation/simulationitemlookup.h"

#include "simulation/item.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"

// Answers the item questions by asking the simulation manager anew on each call, so no document or
// item pointer is kept between calls. An unknown simulation or item gives false or -1, and
// subItemId is then left untouched.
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

bool CSimulationItemLookup::hasSimulation(qint64 simulationId) const
{
    return SimulationManager()->getSimulation(simulationId) != nullptr;
}

qint64 CSimulationItemLookup::getMatchingItemId(qint64 simulationId, qint64 itemId, qint64 otherSimulationId) const
{
    // These values still go to the match search when the source simulation or item is not found.
    qint64 type = 0;
    QByteArray identification;
    if (ISimulation* simulation = SimulationManager()->getSimulation(simulationId)) {
        if (CItem* item = simulation->getItem(itemId, -1)) {
            type = item->getItemType();
            identification = item->getCompleteIdentification();
        }
    }
    ISimulation* other = SimulationManager()->getSimulation(otherSimulationId);
    if (!other)
        return -1;
    const QVector<CItem*> matches = other->getItemMatchList(type, identification);
    // The first match wins, and a null first entry counts as no match.
    return matches.isEmpty() || !matches.first() ? -1 : matches.first()->getItemId();
}

CSimulationItemLookup* SimulationItemLookup()
{
    // Built on the first call; the manager's destructor compares against this address.
    static CSimulationItemLookup lookup;
    return &lookup;
}
