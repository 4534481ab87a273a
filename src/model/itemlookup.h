// What the grid registry needs to know of the case documents, which live in
// a higher layer: the sub-item id of a document's item. The document layer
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
};

// The installed lookup, or null when none is installed.
void setItemLookup(IItemLookup* lookup);
IItemLookup* itemLookup();
