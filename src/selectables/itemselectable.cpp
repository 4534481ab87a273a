// CItemSelectable stands for one item of a simulation as a whole.
#include "selectables/itemselectable.h"

#include "selectables/selectablemanager.h"
#include "simulation/item.h"
#include "simulation/moduleinterface.h"
#include "simulation/modulemanager.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"

// Builds an item's texts anew on each call from the simulation, item and module looked up by id,
// so a changed name shows at once and a vanished item gives an empty or blank text. The member
// getters pass this object's ids and column count to two static helpers, which work without a
// selectable. The constructor tells the base not to register and does so itself as its last step,
// once this class's overrides are in force.
CItemSelectable::CItemSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId, bool addToManager)
    : CSelectable(mask, simulationId, viewId, itemId, false)
{
    setColumnCount(2);
    if (addToManager) {
        SelectableManager()->addSelectable(this);
    }
}

CItemSelectable::~CItemSelectable() { unregister(); }

QString CItemSelectable::getStatusbarString() const
{
    return getItemStatusbarString(getSimulationId(), getItemId());
}

QString CItemSelectable::getColumnText(qint64 column) const
{
    return getItemColumnText(getSimulationId(), getItemId(), column, getColumnCount());
}

ISelectable* CItemSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    auto* duplicate = new CItemSelectable(getMask(), getSimulationId(), viewId, itemId, true);
    // The main-selectable mark and the calculation flags are no constructor arguments, so the copy
    // gets them here.
    duplicate->copySelectableData(this);
    duplicate->loadDispFromByteArray(saveDispToByteArray(), 1.7);
    return duplicate;
}

QString CItemSelectable::getItemStatusbarString(qint64 simulationId, qint64 itemId)
{
    const ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    CItem* item = simulation ? simulation->getItem(itemId, -1) : nullptr;
    const CModuleInterface* module = simulation ? ModuleManager()->getModule(simulation->getModuleType()) : nullptr;
    if (!item || !module) {
        return QString();
    }
    return QStringLiteral("%1: %2").arg(module->getItemTypeName(item->getItemType()), item->getFullName());
}

QString CItemSelectable::getItemColumnText(qint64 simulationId, qint64 itemId, qint64 column, qint64 columnCount)
{
    const ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    CItem* item = simulation ? simulation->getItem(itemId, -1) : nullptr;
    // The caller's column count limits the answer: with a count of 1, column 1 gives the blank
    // even though the item has a description.
    if (item && column < columnCount) {
        if (column == 0) {
            return item->getFullName();
        }
        if (column == 1) {
            return item->getDescription();
        }
    }
    return QStringLiteral(" ");
}
