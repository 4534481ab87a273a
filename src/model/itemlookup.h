// What the grid and solution registries need to know of the case documents,
// which live in a higher layer: the sub-item id of a document's item, whether
// a simulation is open, and which item of another simulation is the same item. The document layer
// installs its implementation (see CSimulationManager); without one, every
// item counts as absent.
#pragma once

#include <QtGlobal>

class IItemLookup
{
public:
    virtual ~IItemLookup() = default;

    // The sub-item id of the item of a simulation; false when the simulation
    // or the item does not exist.
    virtual bool getItemSubItemId(qint64 simulationId, qint64 itemId, qint64& subItemId) const = 0;

    // Whether a simulation of that id is registered.
    virtual bool hasSimulation(qint64 /*simulationId*/) const { return false; }
    // The first item of another simulation with the type and identification
    // bytes of an item (type 0 and no bytes when that item does not exist);
    // -1 when the other simulation is not registered or has no such item.
    virtual qint64 getMatchingItemId(qint64 /*simulationId*/, qint64 /*itemId*/, qint64 /*otherSimulationId*/) const
    {
        return -1;
    }
};

// The installed lookup, or null when none is installed.
void setItemLookup(IItemLookup* lookup);
IItemLookup* itemLookup();
