// CSimulationItemLookup answers the grid and solution registries' questions
// about open simulation documents and their items. The simulation manager
// installs it in the model layer when it is constructed.
#pragma once

#include "model/itemlookup.h"

class CSimulationItemLookup : public IItemLookup
{
public:
    bool getItemSubItemId(qint64 simulationId, qint64 itemId, qint64& subItemId) const override;
    bool hasSimulation(qint64 simulationId) const override;
    qint64 getMatchingItemId(qint64 simulationId, qint64 itemId, qint64 otherSimulationId) const override;
};

CSimulationItemLookup* SimulationItemLookup();
