// CNubraItemDock: the per-simulation memory and the binding of an item dock.
#include "modules/nubra/docks/nubraitemdock.h"

#include "core/textvalidator.h"
#include "selectables/selectable.h"
#include "simulation/item.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"

#include <QDoubleSpinBox>
#include <QLineEdit>

// Remembers, in three parallel lists, which items each simulation last showed, and keeps one
// current simulation with its items for the panel. Double-clicks enter through showSelectable or
// showSelectables, which write the simulation's slot first and then refill the panel only if it
// showed something else. A change of simulation enters through setSimulationId, which looks the
// slot up again. Deletions and removed simulations cut slots through removeEntry, so the lists
// keep equal lengths, and setCurrent is the one place that changes the current ids. Edits run
// through editCurrentItem, which looks the item up by id instead of holding a pointer.
CNubraItemDock::CNubraItemDock(QWidget* parent)
    : CDockWidget(parent)
{
    connect(SimulationManager(), &CSimulationManager::SignalSimulationRemoved, this,
            [this](qint64 simulationId) { forgetSimulation(simulationId); });
}

CNubraItemDock::~CNubraItemDock() = default;

void CNubraItemDock::initializeData()
{
    // setSimulationId may already have chosen an item while the widgets were put off, so building
    // them must blank only the editors; resetting the ids here would lose that choice.
    if (isBuildingPendingWidgets()) {
        clearData();
        return;
    }
    m_simulationIds.clear();
    m_itemIds.clear();
    m_itemIdLists.clear();
    setCurrent(-1, {});
    m_nPickTarget = -1;
    clearData();
}

bool CNubraItemDock::servesSimulationType(qint64 type) const
{
    return type == 0;
}

// An unknown simulation makes the current ids -1, so the hideDock call at the end then finds no
// entry to remove and the other simulations' entries stay. If the simulation does have an entry
// but cannot be served, hideDock drops that entry.
void CNubraItemDock::setSimulationId(qint64 simulationId)
{
    const int i = m_simulationIds.indexOf(simulationId);
    if (i >= 0)
        setCurrent(simulationId, m_itemIdLists[i]);
    else
        setCurrent(-1, {});
    // While the widgets are put off, the title the window lists is kept
    // current; the panel is read when they are built.
    if (putOffPanelRead())
        refreshWaitingTitle();
    else
        updateData();
    ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    setIsUsable(simulation && servesSimulationType(simulation->getModuleType()));
    if (!getIsUsable())
        hideDock();
}

void CNubraItemDock::setViewSimulationId(qint64 /*viewId*/, qint64 simulationId)
{
    setSimulationId(simulationId);
}

// The order matters: removeEntry looks up m_nSimulationId, so the entry must go before setCurrent
// overwrites that id with -1.
void CNubraItemDock::hideDock()
{
    if (m_nPickTarget != -1)
        withdrawMouseClickReceiver();
    removeEntry(m_simulationIds.indexOf(m_nSimulationId));
    setCurrent(-1, {});
    m_nPickTarget = -1;
    hide();
}

qint64 CNubraItemDock::itemMaskFor(qint64 /*simulationType*/) const
{
    return itemMask();
}

bool CNubraItemDock::acceptsSelectable(ISelectable* pSelectable) const
{
    if (!pSelectable)
        return false;
    ISimulation* simulation = SimulationManager()->getSimulation(pSelectable->getSimulationId());
    if (!simulation || !servesSimulationType(simulation->getModuleType()))
        return false;
    // The masks must be equal; sharing some bits is not enough.
    return pSelectable->getMask() == itemMaskFor(simulation->getModuleType());
}

bool CNubraItemDock::showSelectable(ISelectable* pSelectable)
{
    if (!getIsUsable() || !acceptsSelectable(pSelectable))
        return false;
    emit SignalCloseExcept(this);
    const qint64 simulationId = pSelectable->getSimulationId();
    const qint64 itemId = pSelectable->getItemId();
    const int i = m_simulationIds.indexOf(simulationId);
    if (i >= 0) {
        m_itemIds[i] = itemId;
        m_itemIdLists[i] = {itemId};
    } else {
        m_simulationIds.append(simulationId);
        m_itemIds.append(itemId);
        m_itemIdLists.append(QVector<qint64>{itemId});
    }
    // Double-clicking the item already shown skips the refill, but the dock is still shown below
    // in case it was hidden.
    if (simulationId != m_nSimulationId || itemId != m_nItemId) {
        setCurrent(simulationId, {itemId});
        updateData();
    }
    show();
    return true;
}

void CNubraItemDock::forgetSelectable(ISelectable* pSelectable)
{
    if (!acceptsSelectable(pSelectable))
        return;
    const qint64 simulationId = pSelectable->getSimulationId();
    const int i = m_simulationIds.indexOf(simulationId);
    // An entry that has moved on to another item is left alone: with item 7 kept, deleting item 5
    // returns here.
    if (i < 0 || m_itemIds[i] != pSelectable->getItemId())
        return;
    removeEntry(i);
    if (simulationId == m_nSimulationId) {
        setCurrent(-1, {});
        updateData();
    }
}

bool CNubraItemDock::showSelectables(const QVector<ISelectable*>& list)
{
    if (!getIsUsable() || list.isEmpty() || !list.first())
        return false;
    ISimulation* simulation = SimulationManager()->getSimulation(list.first()->getSimulationId());
    if (!simulation || !servesSimulationType(simulation->getModuleType()))
        return false;
    // The mask is worked out once, from the first selectable's simulation, and the whole list is
    // tested against it before the signal goes out or a list changes, so a refused list leaves no
    // trace.
    const qint64 mask = itemMaskFor(simulation->getModuleType());
    QVector<qint64> itemIds;
    itemIds.reserve(list.size());
    for (ISelectable* selectable : list) {
        if (!selectable || selectable->getMask() != mask)
            return false;
        itemIds.append(selectable->getItemId());
    }
    emit SignalCloseExcept(this);
    const qint64 simulationId = simulation->getId();
    const int i = m_simulationIds.indexOf(simulationId);
    if (i >= 0) {
        m_itemIds[i] = itemIds.first();
        m_itemIdLists[i] = itemIds;
    } else {
        m_simulationIds.append(simulationId);
        m_itemIds.append(itemIds.first());
        m_itemIdLists.append(itemIds);
    }
    // The comparison is by position: with 4, 9 shown, a new list 9, 4 refills the panel and makes
    // 9 the current item.
    if (simulationId != m_nSimulationId || itemIds != m_currentItemIds) {
        setCurrent(simulationId, itemIds);
        updateData();
    }
    show();
    return true;
}

bool CNubraItemDock::forgetSelectableFromList(ISelectable* pSelectable)
{
    if (!acceptsSelectable(pSelectable))
        return false;
    const qint64 simulationId = pSelectable->getSimulationId();
    const int i = m_simulationIds.indexOf(simulationId);
    if (i < 0)
        return false;
    // This is a reference into m_itemIdLists, so it must not be used once removeEntry has cut that
    // slot; the emptied case therefore returns without touching it again.
    QVector<qint64>& kept = m_itemIdLists[i];
    const int at = kept.indexOf(pSelectable->getItemId());
    if (at < 0)
        return false;
    kept.remove(at);
    if (kept.isEmpty()) {
        removeEntry(i);
        if (simulationId == m_nSimulationId) {
            setCurrent(-1, {});
            updateData();
        }
        return true;
    }
    // The single-item list has to follow the new front. From 4, 9, 4 the deletion of 4 leaves 9,
    // 4, and the entry becomes 9.
    m_itemIds[i] = kept.first();
    if (simulationId == m_nSimulationId) {
        setCurrent(simulationId, kept);
        updateData();
    }
    return true;
}

// Takes the result of indexOf directly: -1 for a simulation without an entry does nothing. The
// three lists are cut at the same index, as their slots are matched by position alone.
void CNubraItemDock::removeEntry(int index)
{
    if (index < 0)
        return;
    m_simulationIds.remove(index);
    m_itemIds.remove(index);
    m_itemIdLists.remove(index);
}

// Keeps m_nItemId equal to the first current id, or -1 for an empty list, so the two never
// disagree.
void CNubraItemDock::setCurrent(qint64 simulationId, const QVector<qint64>& itemIds)
{
    m_nSimulationId = simulationId;
    m_currentItemIds = itemIds;
    m_nItemId = itemIds.isEmpty() ? -1 : itemIds.first();
}

// The target is stored before the signal, so a slot run by it already finds the pick armed. A
// target must not be -1, which stands for no pick.
void CNubraItemDock::armPick(qint64 target)
{
    m_nPickTarget = target;
    emit SignalMouseClickReceiver(this);
}

void CNubraItemDock::forgetSimulation(qint64 simulationId)
{
    // The entry goes even when another simulation is current; the pick and the panel are touched
    // only when the removed one is on show.
    removeEntry(m_simulationIds.indexOf(simulationId));
    if (simulationId != m_nSimulationId)
        return;
    if (m_nPickTarget != -1)
        withdrawMouseClickReceiver();
    m_nPickTarget = -1;
    setCurrent(-1, {});
    updateData();
}

bool CNubraItemDock::isEdited(const QLineEdit* edit)
{
    // Qt sets this flag when the user types and clears it on setText, so text the dock filled in
    // does not count as edited.
    return edit && edit->isModified();
}

// The value is written only on success, so on false the caller's variable keeps what it held.
bool CNubraItemDock::readEditedNumber(const QLineEdit* edit, double& value)
{
    if (!isEdited(edit) || edit->text().isEmpty())
        return false;
    bool ok = false;
    const double number = CTextValidator::readNumber(edit->text(), ok);
    if (ok)
        value = number;
    return ok;
}

// Compares after the same rounding, so hidden decimals do not count as a change. With 6 decimals a
// stored 0.12345678 gives 0.123457, which equals what the box holds, and the result is false.
bool CNubraItemDock::differsFromStored(const QDoubleSpinBox* box, double stored)
{
    // The spin box keeps its value rounded this way.
    const double shown = QString::number(stored, 'f', box->decimals()).toDouble();
    return box->value() != shown;
}

ISimulation* CNubraItemDock::currentSimulation() const
{
    return SimulationManager()->getSimulation(m_nSimulationId);
}

CItem* CNubraItemDock::currentItem() const
{
    ISimulation* simulation = currentSimulation();
    return simulation ? simulation->getItem(m_nItemId, -1) : nullptr;
}

void CNubraItemDock::refreshTitle()
{
    CItem* item = currentItem();
    // Both texts go into one arg call, so a percent sign and digit inside an item's name are not
    // taken for a placeholder.
    setWindowTitle(item ? tr("%1: %2").arg(titleKind(), item->getFullName())
                        : tr("%1: Not Selected").arg(titleKind()));
}

bool CNubraItemDock::editCurrentItem(const std::function<void(CItem*)>& write)
{
    ISimulation* simulation = currentSimulation();
    CItem* item = simulation ? simulation->getItem(m_nItemId, -1) : nullptr;
    // Leaving before startAction means a vanished item opens no undo step. Once opened, the step
    // is closed right after the write.
    if (!item)
        return false;
    simulation->startAction();
    write(item);
    simulation->endAction(false);
    return true;
}

void CNubraItemDock::refreshAfterRename(CItem* item)
{
    item->updateSelectableInItemPanel(-1);
    WidgetManager()->refreshDockTitle();
    refreshTitle();
}
