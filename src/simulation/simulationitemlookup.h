// CSimulationItemLookup answers the grid registry's questions about the
// items of open simulation documents. The simulation manager installs it in
// the model layer when it is constructed.
#pragma once

#include "model/itemlookup.h"

class CSimulationItemLookup : public IItemLookup
{
public:
    bool getItemSubItemId(qint64 simulationId, qint64 itemId, qint64& subItemId) const override;
};

CSimulationItemLookup* SimulationItemLookup();
