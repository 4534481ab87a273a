// The texts that the cell-pack and polygon-pack selectables share: the
// detail kept in their pack parameter "StatusbarDetail", the status-bar
// text built from their item and module, and the item-panel columns.
#pragma once

#include "selectables/itemselectable.h"
#include "simulation/item.h"
#include "simulation/moduleinterface.h"
#include "simulation/modulemanager.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"

namespace packtexts
{
inline void setDetail(CSelectable& pack, const QString& detail)
{
    pack.setParameter(QStringLiteral("StatusbarDetail"), detail, QString());
}

inline QString detail(const CSelectable& pack)
{
    return pack.getParameterString(QStringLiteral("StatusbarDetail"), QString());
}

// Empty without the simulation or item, the item's full name without the
// module, else what format makes of the module and the item.
template <class Format>
QString statusbar(const CSelectable& pack, Format format)
{
    ISimulation* simulation = SimulationManager()->getSimulation(pack.getSimulationId());
    CItem* item = simulation ? simulation->getItem(pack.getItemId(), -1) : nullptr;
    if (!item)
        return QString();
    const CModuleInterface* module = ModuleManager()->getModule(simulation->getModuleType());
    return module ? format(*module, *item) : item->getFullName();
}

// Column 0 the item's, column 1 the given text, every other one space.
inline QString column(const CSelectable& pack, qint64 column, const QString& second)
{
    if (column == 0)
        return CItemSelectable::getItemColumnText(pack.getSimulationId(), pack.getItemId(), 0, pack.getColumnCount());
    return column == 1 ? second : QStringLiteral(" ");
}
} // namespace packtexts
