// CNubraItemDock: the per-simulation memory and the binding of an item dock.
#include "modules/nubra/nubraitemdock.h"

#include "core/textvalidator.h"
#include "selectables/selectable.h"
#include "simulation/item.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"

#include <QDoubleSpinBox>
#include <QLineEdit>

// Remembers one item per simulation and binds the dock to the current pair of simulation and item.
// m_simulationIds and m_itemIds run in parallel, so each entry must be added and removed in both
// at once; -1 stands for no simulation, item or pick target. showSelectable records and shows an
// item, setSimulationId brings back the remembered one when the simulation changes, and hiding the
// dock or losing the item or simulation drops the entry. Edits look the item up afresh by id and
// run as one action on the simulation.
CNubraItemDock::CNubraItemDock(QWidget* parent)
    : CDockWidget(parent)
{
    // Passing this as context ends the connection when the dock is destroyed, so the lambda cannot
    // run on a dead dock.
    connect(SimulationManager(), &CSimulationManager::SignalSimulationRemoved, this,
            [this](qint64 simulationId) { forgetSimulation(simulationId); });
}

CNubraItemDock::~CNubraItemDock() = default;

void CNubraItemDock::initializeData()
{
    m_simulationIds.clear();
    m_itemIds.clear();
    m_nSimulationId = -1;
    m_nItemId = -1;
    m_nPickTarget = -1;
    clearData();
}

bool CNubraItemDock::servesSimulationType(qint64 type) const
{
    return type == 0;
}

void CNubraItemDock::setSimulationId(qint64 simulationId)
{
    // A simulation without an entry binds the dock to nothing, even if it exists. With the lists
    // {5, 8} and {40, 71}, simulation 8 brings back item 71 and simulation 9 gives -1 for both.
    const int i = m_simulationIds.indexOf(simulationId);
    m_nSimulationId = i >= 0 ? simulationId : -1;
    m_nItemId = i >= 0 ? m_itemIds[i] : -1;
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

void CNubraItemDock::hideDock()
{
    // Withdrawn while the pick target still tells that a pick is armed; it is reset further down.
    if (m_nPickTarget != -1)
        withdrawMouseClickReceiver();
    // Hiding also forgets the item of the current simulation, so coming back to that simulation
    // does not restore it. Entries of other simulations stay.
    const int i = m_simulationIds.indexOf(m_nSimulationId);
    if (i >= 0) {
        m_simulationIds.remove(i);
        m_itemIds.remove(i);
    }
    m_nSimulationId = -1;
    m_nItemId = -1;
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
    // Equality, not a bit test: the selectable's mask has to be the one itemMaskFor gives.
    return pSelectable->getMask() == itemMaskFor(simulation->getModuleType());
}

bool CNubraItemDock::showSelectable(ISelectable* pSelectable)
{
    if (!getIsUsable() || !acceptsSelectable(pSelectable))
        return false;
    emit SignalCloseExcept(this);
    const qint64 simulationId = pSelectable->getSimulationId();
    const qint64 itemId = pSelectable->getItemId();
    // Overwrites an existing entry, so a simulation never has two; the lookups here find only the
    // first.
    const int i = m_simulationIds.indexOf(simulationId);
    if (i >= 0) {
        m_itemIds[i] = itemId;
    } else {
        m_simulationIds.append(simulationId);
        m_itemIds.append(itemId);
    }
    // Showing the item already bound skips updateData and leaves the fields as they are.
    if (simulationId != m_nSimulationId || itemId != m_nItemId) {
        m_nSimulationId = simulationId;
        m_nItemId = itemId;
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
    // Another item of the same simulation may go without touching the memory; only the remembered
    // one is dropped.
    if (i < 0 || m_itemIds[i] != pSelectable->getItemId())
        return;
    m_simulationIds.remove(i);
    m_itemIds.remove(i);
    if (simulationId == m_nSimulationId) {
        m_nSimulationId = -1;
        m_nItemId = -1;
        updateData();
    }
}

// The target must not be -1, which means that no pick is armed and would keep the receiver from
// being withdrawn later.
void CNubraItemDock::armPick(qint64 target)
{
    m_nPickTarget = target;
    emit SignalMouseClickReceiver(this);
}

void CNubraItemDock::forgetSimulation(qint64 simulationId)
{
    const int i = m_simulationIds.indexOf(simulationId);
    if (i >= 0) {
        m_simulationIds.remove(i);
        m_itemIds.remove(i);
    }
    // The entry is dropped for any simulation removed, but the fields are refreshed only if it was
    // the one shown.
    if (simulationId != m_nSimulationId)
        return;
    if (m_nPickTarget != -1)
        withdrawMouseClickReceiver();
    m_nPickTarget = -1;
    m_nSimulationId = -1;
    m_nItemId = -1;
    updateData();
}

// Qt sets the flag when the user edits and clears it on setText, so text filled in by the dock
// does not count as an edit.
bool CNubraItemDock::isEdited(const QLineEdit* edit)
{
    return edit && edit->isModified();
}

// On false, value keeps what the caller had: the text was untouched, empty or not a number.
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

// The stored number is rounded to the box's decimals before comparing. With three decimals,
// 0.12345 is shown as 0.123; compared unrounded, it would look edited though nobody touched it.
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
    setWindowTitle(item ? tr("%1: %2").arg(titleKind(), item->getFullName())
                        : tr("%1: Not Selected").arg(titleKind()));
}

// False means there was no item and write was not called. Otherwise write runs between the start
// and end of one action, so all it changes is undone together.
bool CNubraItemDock::editCurrentItem(const std::function<void(CItem*)>& write)
{
    ISimulation* simulation = currentSimulation();
    CItem* item = simulation ? simulation->getItem(m_nItemId, -1) : nullptr;
    if (!item)
        return false;
    simulation->startAction();
    write(item);
    simulation->endAction(false);
    return true;
}

// The item must not be null. Its name appears in the item panel, the dock title and this dock's
// own title, so all three are refreshed.
void CNubraItemDock::refreshAfterRename(CItem* item)
{
    item->updateSelectableInItemPanel(-1);
    WidgetManager()->refreshDockTitle();
    refreshTitle();
}
