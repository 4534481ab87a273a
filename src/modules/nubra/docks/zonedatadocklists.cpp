// CZoneDataDock: the lists that relate the zone to other items (exclusive
// bodies, interpolation priorities, the surface-cut tree) with their drops,
// drags and deletions, and the suitability, multigrid and cropping settings.
#include "modules/nubra/docks/zonedatadock.h"

#include "core/preferences.h"
#include "core/textvalidator.h"
#include "dialogs/fontscaling.h"
#include "dialogs/iddragpayload.h"
#include "dialogs/tablewidget.h"
#include "dialogs/treewidget.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/solver/generaltables.h"
#include "modules/nubra/docks/zonedatadockform.h"
#include "modules/nubra/items/zone.h"
#include "selectables/selectablemanager.h"
#include "simulation/modulemanager.h"
#include "simulation/selectable.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "views/checklist.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QHash>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QSpinBox>
#include <QTableWidget>

#include <algorithm>

namespace zonedatadocklists {

// Fills the dock's lists from the selected zones and carries edits, drops and deletions back to
// them. A refresh method rebuilds a table or tree and records its cells and item ids in parallel
// lists, by which the slots later find the item behind a cell. m_bGuard is raised during such a
// fill so that change slots do not write the shown values back. Changes to the zones go through
// writeSelected, writeLinked or writeCheck, apart from the checklist dialog, which edits its zone
// directly. Drops and deletions put their writes between startAction and endAction and then
// refresh the list from the zone.
const qint64 kListBodyMask = 256;
// What the priority table and the surface-cut tree take: zones, bodies, formations.
const QVector<qint64> kListRelatedMasks{128, 256, 512};
// The value written for an item that is deleted from the priority table.
const qint64 kListNoPriority = 999999;
// One past the last group, 3, so refreshSurfaceCutList leaves out an item that has this mode. It
// is the index of "Default" in the surface-cut box.
const qint64 kListDefaultSurfaceCut = 4;
// Modes 0 to 3 have a group, and the mode is the group's position in m_surfaceCutGroups.
const qint64 kListGroupCount = 4;
// Drops from the item panel reach every list; the tree's own drags only the tree.
const qint64 kListTreeMarker = 0;
// Shown in place of a weight when the selected zones do not agree on it.
const QString kListMultiple = QStringLiteral("-Multiple-");

// Raises the dock's guard flag for a scope and puts back what it was.
class CListGuard
{
public:
    // Saves the old value before raising the flag, so guards can be nested: an inner one that
    // found true puts back true, and the outer fill stays protected.
    explicit CListGuard(bool& flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~CListGuard() { m_flag = m_old; }

private:
    // A reference to the dock's flag, which must outlive the guard.
    bool& m_flag;
    bool m_old;
};

// Checked when every zone excludes the body, partly when only some do.
Qt::CheckState exclusiveState(const QVector<CZone*>& zones, qint64 bodyId)
{
    // With three zones of which two exclude the body, any ends true and all ends false, which
    // gives the partial state.
    bool any = false;
    bool all = true;
    for (CZone* zone : zones) {
        const bool exclusive = zone->getExclusiveBody(bodyId);
        any = any || exclusive;
        all = all && exclusive;
    }
    // Tested before all, because all is still true when there are no zones, and an empty selection
    // has to give Unchecked.
    if (!any)
        return Qt::Unchecked;
    return all ? Qt::Checked : Qt::PartiallyChecked;
}

} // namespace zonedatadocklists

using namespace zonedatadocklists;

// ---- Wiring and lookups ---------------------------------------------------------

void CZoneDataDock::wireLists()
{
    Ui::CZoneDataDock& ui = *m_pUi;
    ui.m_pCutByBodiesTable->m_pHandler = this;
    // The numbers 0, 1 and 2 are the list ids by which handleMimeData tells the targets apart;
    // SlotMouseRelease tests for 0. Change them together.
    ui.m_pCutByBodiesTable->m_nId = 0;
    ui.m_pInterpolationPriorityTable->m_pHandler = this;
    ui.m_pInterpolationPriorityTable->m_nId = 1;
    ui.m_pSurfaceCutTree->m_pHandler = this;
    // The tree alone gets a supplier, since the two tables accept drops but let nothing be dragged
    // out.
    ui.m_pSurfaceCutTree->m_pSupplier = this;
    ui.m_pSurfaceCutTree->m_nId = 2;
    // These signals are connected by hand because their slots do not have the on_ names that
    // setupUi connects. UniqueConnection keeps a second call from connecting a slot twice.
    connect(ui.m_pInterpolationPriorityTable, &CTableWidget::SignalDeleteItem, this,
            &CZoneDataDock::SlotDeleteTableItem, Qt::UniqueConnection);
    connect(ui.m_pSurfaceCutTree, &CTreeWidget::SignalDeleteItem, this, &CZoneDataDock::SlotDeleteTreeItem,
            Qt::UniqueConnection);
    // The right-button menu of the exclusive bodies acts on their selected rows.
    connect(ui.m_pCutByBodiesTable, &CTableWidget::SignalMouseRelease, this, &CZoneDataDock::SlotMouseRelease,
            Qt::UniqueConnection);
}

// Goes through the selected ids and keeps those that name a zone. Ids without an item and items of
// another type are passed over, so the result can be shorter than the selection or empty. The
// zones are looked up anew on each call and no pointer is kept in the dock.
QVector<CZone*> CZoneDataDock::selectedZones() const
{
    QVector<CZone*> zones;
    ISimulation* simulation = currentSimulation();
    if (!simulation)
        return zones;
    for (qint64 id : getCurrentItemIds())
        if (auto* zone = dynamic_cast<CZone*>(simulation->getItem(id, -1)))
            zones.append(zone);
    return zones;
}

// Returns a zone if exactly one item is selected, openMode() is 0 and that item is a zone. The
// priority table and the surface-cut tree depend on it: for null they are disabled and show no
// items.
CZone* CZoneDataDock::editableSingleZone() const
{
    ISimulation* simulation = currentSimulation();
    const QVector<qint64>& ids = getCurrentItemIds();
    if (!simulation || ids.size() != 1 || openMode() != 0)
        return nullptr;
    return dynamic_cast<CZone*>(simulation->getItem(ids.first(), -1));
}

// Without a simulation or its module the result is a null icon, which draws nothing, so callers
// need no test.
QIcon CZoneDataDock::maskIcon(qint64 mask) const
{
    ISimulation* simulation = currentSimulation();
    CModuleInterface* module = simulation ? ModuleManager()->getModule(simulation->getModuleType()) : nullptr;
    return module ? module->getCategoryIcon(mask) : QIcon();
}

// Finds the cell by its address, without reading it, and takes the id at the same position. -1
// means the cell is not one of the last fill.
qint64 CZoneDataDock::exclusiveBodyId(QTableWidgetItem* cell) const
{
    const int at = m_exclusiveCells.indexOf(cell);
    return at >= 0 ? m_exclusiveIds.at(at) : -1;
}

// Both cells of a row are recorded with the same id, so a click or edit in either column leads to
// the item.
qint64 CZoneDataDock::priorityItemId(QTableWidgetItem* cell) const
{
    const int at = m_priorityCells.indexOf(cell);
    return at >= 0 ? m_priorityIds.at(at) : -1;
}

// Groups are not recorded here, so a group gives -1 and is skipped by deletions and drags.
qint64 CZoneDataDock::surfaceCutItemId(QTreeWidgetItem* entry) const
{
    const int at = m_surfaceCutEntries.indexOf(entry);
    return at >= 0 ? m_surfaceCutIds.at(at) : -1;
}

// ---- Exclusive bodies -------------------------------------------------------------

void CZoneDataDock::refreshExclusiveList()
{
    // Up before the first change to the table: setting items would otherwise reach
    // on_m_pCutByBodiesTable_itemChanged and write to the zones.
    CListGuard guard(m_bGuard);
    CTableWidget* table = m_pUi->m_pCutByBodiesTable;
    // Emptied before the rows go, because setRowCount(0) deletes the cells that these pointers
    // name.
    m_exclusiveCells.clear();
    m_exclusiveIds.clear();
    table->setRowCount(0);
    ISimulation* simulation = currentSimulation();
    if (!simulation)
        return;
    const QVector<CItem*> bodies = simulation->getItemList(1);
    // With sorting on, setting a cell could move its row at once, and the next cell would be put
    // into the wrong row.
    table->setSortingEnabled(false);
    table->setRowCount(bodies.size());
    const QIcon icon = maskIcon(kListBodyMask);
    // How many selected zones exclude each body, from each zone's own list:
    // one pass over the zones instead of one look-up per zone and body.
    const QVector<CZone*> zones = selectedZones();
    // An id in a zone's list counts just if getExclusiveBody confirms it, so being listed is not
    // enough by itself.
    QHash<qint64, int> excluding;
    for (CZone* zone : zones)
        for (long long id : zone->getSubParameterIdList(QStringLiteral("2D.ExclusiveBodies")))
            if (zone->getExclusiveBody(id))
                ++excluding[id];
    for (int row = 0; row < bodies.size(); ++row) {
        CItem* body = bodies.at(row);
        auto* cell = new QTableWidgetItem(icon, body->getFullName());
        FontScaling().updateFont(cell, false);
        // Selectable too, so that "Select Items" has rows to act on.
        cell->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        const int count = excluding.value(body->getItemId(), 0);
        // With three zones, a count of 0 gives Unchecked, 3 gives Checked and 2 gives the partial
        // state. The test for 0 comes first so that an empty selection, where 0 equals
        // zones.size(), does not show as checked.
        cell->setCheckState(count == 0 ? Qt::Unchecked : count == zones.size() ? Qt::Checked : Qt::PartiallyChecked);
        table->setItem(row, 0, cell);
        // The two lists must grow together, as a shared position is what links a cell to its body.
        m_exclusiveCells.append(cell);
        m_exclusiveIds.append(body->getItemId());
    }
    // The new rows start out visible, so the text in the filter field is applied again.
    on_m_pFilterE_textChanged(m_pUi->m_pFilterE->text());
}

// Asks the zones directly and gives the same three states as the table, without needing a row for
// the body.
Qt::CheckState CZoneDataDock::getExclusiveItem(qint64 bodyId) const
{
    return exclusiveState(selectedZones(), bodyId);
}

// Adds the body to the selected zones for Checked and removes it for Unchecked. The partial state
// is what a mixed selection shows and says nothing that could be written, so it returns at once.
void CZoneDataDock::setExclusiveItem(qint64 bodyId, Qt::CheckState state)
{
    ISimulation* simulation = currentSimulation();
    // An id that names no item of the case would leave a key behind for nothing.
    if (state == Qt::PartiallyChecked || getCurrentItemIds().isEmpty() || !simulation
        || !simulation->getItem(bodyId, -1))
        return;
    writeSelected([&](ISimulation*, const QVector<qint64>&) {
        for (CZone* zone : selectedZones()) {
            if (state == Qt::Checked)
                zone->addExclusiveBody(bodyId);
            else
                zone->removeExclusiveBody(bodyId);
        }
    });
}

// An empty filter passes everything, even a null row; otherwise the text may occur anywhere, in
// upper or lower case. The filter "win" keeps "Main Wing".
bool CZoneDataDock::getIsPassFilter(QTableWidgetItem* row, const QString& filter) const
{
    return filter.isEmpty() || (row && row->text().contains(filter, Qt::CaseInsensitive));
}

void CZoneDataDock::on_m_pCutByBodiesTable_itemChanged(QTableWidgetItem* item)
{
    // itemChanged comes from the fill as well as from a user's click, and the guard tells them
    // apart.
    if (m_bGuard || !item)
        return;
    setExclusiveItem(exclusiveBodyId(item), item->checkState());
}

void CZoneDataDock::on_m_pFilterE_textChanged(const QString& text)
{
    // The row is asked of the cell, because sorting can give it another place than its position in
    // m_exclusiveCells.
    for (int i = 0; i < m_exclusiveCells.size(); ++i)
        m_pUi->m_pCutByBodiesTable->setRowHidden(m_exclusiveCells.at(i)->row(),
                                                 !getIsPassFilter(m_exclusiveCells.at(i), text));
}

void CZoneDataDock::on_m_pCutByBodiesCB_currentIndexChanged(int index)
{
    if (m_bGuard || index < 0)
        return;
    // Index 1 is "Yes" in the form, and 0 is "No".
    const bool on = index == 1;
    writeSelected([on, this](ISimulation*, const QVector<qint64>&) {
        for (CZone* zone : selectedZones())
            zone->setCutByBodies(on);
    });
    // A fill with the guard up has returned before this line, so it must enable or disable the
    // table itself.
    m_pUi->m_pCutByBodiesTable->setEnabled(on);
}

// Opens the menu for a right click in list 0 while one item is selected. exec waits in a loop of
// its own, and the chosen action runs its slot, connected by name in the form.
void CZoneDataDock::SlotMouseRelease(Qt::MouseButton button, qint64 listId)
{
    if (button != Qt::RightButton || listId != 0 || getCurrentItemIds().size() != 1)
        return;
    QMenu menu(this);
    m_pUi->actionSelect_Items->setEnabled(!m_pUi->m_pCutByBodiesTable->selectedItems().isEmpty());
    menu.addAction(m_pUi->actionSelect_Items);
    menu.addAction(m_pUi->actionModify_Exclusive_Items);
    menu.exec(QCursor::pos());
}

void CZoneDataDock::on_actionSelect_Items_triggered()
{
    if (!currentSimulation())
        return;
    QVector<qint64> ids;
    for (QTableWidgetItem* cell : m_pUi->m_pCutByBodiesTable->selectedItems()) {
        const qint64 id = exclusiveBodyId(cell);
        // Leaves out cells that are not known and keeps an id from being listed twice.
        if (id != -1 && !ids.contains(id))
            ids.append(id);
    }
    SelectableManager()->selectOnly(WidgetManager()->getActiveViewId(), getCurrentSimulationId(), ids);
}

// Lets the user edit the excluded bodies of one zone in a checklist and writes the difference:
// bodies that lost their check are removed, chosen ones are added. It keeps the zone's id and not
// its pointer across the dialog.
void CZoneDataDock::on_actionModify_Exclusive_Items_triggered()
{
    const QVector<CZone*> zones = selectedZones();
    if (getCurrentItemIds().size() != 1 || zones.size() != 1)
        return;
    ISimulation* simulation = currentSimulation();
    const qint64 simulationId = getCurrentSimulationId();
    const qint64 zoneId = zones.first()->getItemId();
    const qint64 viewId = WidgetManager()->getActiveViewId();
    const auto exclusiveIds = [](CZone* zone) {
        QVector<qint64> ids;
        for (long long id : zone->getSubParameterIdList(QStringLiteral("2D.ExclusiveBodies")))
            ids.append(id);
        return ids;
    };
    CCheckList dialog(nullptr);
    dialog.setWindowTitle(tr("Zone: %1").arg(zones.first()->getFullName()));
    // The checklist works with the selectables of a view while the zone stores item ids. The ids
    // are translated on the way in and again on the way out, both times for the same viewId.
    dialog.initializeList(true, simulationId, viewId, tr("Check Zone Exclusive Items"), QVector<qint64>{kListBodyMask},
                          simulation->getSelectableIdFromItemIdList(exclusiveIds(zones.first()), viewId),
                          QVector<qint64>());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog ran its own loop: look everything up again.
    simulation = currentSimulation();
    // The zone may be gone or another simulation current by now; then nothing is written.
    auto* zone = simulation ? dynamic_cast<CZone*>(simulation->getItem(zoneId, -1)) : nullptr;
    if (!zone)
        return;
    const QVector<qint64> chosen = simulation->getItemIdFromSelectableIdList(dialog.m_checkedIdList, viewId);
    // Only bodies the dialog offered can have been unchecked.
    const auto offered = [&](qint64 id) {
        for (ISelectable* selectable : SelectableManager()->getItemSelectableList(viewId, simulationId, id, -1))
            if (selectable->getMask() == kListBodyMask)
                return true;
        return false;
    };
    m_pUi->m_pCutByBodiesTable->clearSelection();
    simulation->startAction();
    // If the zone excludes bodies 7 and 8 but 8 has no selectable in this view, unchecking 7
    // leaves the choice empty: 7 is removed and 8 stays. The loop runs over a separate list of
    // ids, so removing entries from the zone does not disturb it.
    for (qint64 id : exclusiveIds(zone))
        if (!chosen.contains(id) && offered(id))
            zone->removeExclusiveBody(id);
    for (qint64 id : chosen)
        if (simulation->getItem(id, -1))
            zone->addExclusiveBody(id);
    simulation->endAction(false);
    // These writes go past the table, so its check marks have to be read anew.
    refreshExclusiveList();
}

// ---- Interpolation priorities ------------------------------------------------------

void CZoneDataDock::refreshInterpolationPriorityList()
{
    CListGuard guard(m_bGuard);
    CTableWidget* table = m_pUi->m_pInterpolationPriorityTable;
    CZone* zone = editableSingleZone();
    table->setEnabled(zone != nullptr);
    m_priorityCells.clear();
    m_priorityIds.clear();
    table->setRowCount(0);
    if (!zone)
        return;
    ISimulation* simulation = currentSimulation();
    const QVector<long long> ids = zone->getSubParameterIdList(QStringLiteral("2D.InterpolationPriority"));
    table->setSortingEnabled(false);
    // Makes room for every stored id first. Ids that name no item are skipped, and the last line
    // cuts the rest off: five ids with two missing fill rows 0 to 2 and leave three rows.
    table->setRowCount(ids.size());
    int row = 0;
    for (qint64 id : ids) {
        CItem* item = simulation->getItem(id, -1);
        if (!item)
            continue;
        auto* name = new QTableWidgetItem(maskIcon(item->getItemMask()), item->getFullName());
        name->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        auto* priority = new QTableWidgetItem(QString::number(zone->getInterpolationPriority(id)));
        // The priority cell alone can be edited; the name beside it is fixed.
        priority->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
        FontScaling().updateFont(name, false);
        FontScaling().updateFont(priority, false);
        table->setItem(row, 0, name);
        table->setItem(row, 1, priority);
        // Two cells and twice the same id keep the positions equal: the first row has its name at
        // 0 and its priority at 1.
        m_priorityCells << name << priority;
        m_priorityIds << id << id;
        ++row;
    }
    table->setRowCount(row);
}

void CZoneDataDock::setInterpolationPriority(qint64 itemId, qint64 priority)
{
    if (getCurrentItemIds().isEmpty())
        return;
    // Gives the selected zones the same priority towards the item, except a zone that is the item
    // itself. With zones 12 and 15 selected and itemId 12, just zone 15 is written.
    writeSelected([&](ISimulation*, const QVector<qint64>&) {
        for (CZone* zone : selectedZones())
            if (zone->getItemId() != itemId)
                zone->setInterpolationPriority(itemId, priority);
    });
}

void CZoneDataDock::on_m_pInterpolationPriorityTable_itemChanged(QTableWidgetItem* item)
{
    if (m_bGuard || !item)
        return;
    bool ok = false;
    // Whole numbers in base 10 are taken, negative ones too. Text such as "2.5" or an empty cell
    // fails the conversion and writes nothing.
    const qint64 value = item->text().trimmed().toLongLong(&ok, 10);
    const qint64 id = priorityItemId(item);
    if (!ok || id == -1)
        return;
    setInterpolationPriority(id, value);
}

void CZoneDataDock::SlotDeleteTableItem(QList<QTableWidgetItem*> items, qint64 /*listId*/)
{
    ISimulation* simulation = currentSimulation();
    if (!simulation)
        return;
    // Selecting a whole row delivers two cells with the same id, so the ids are gathered once
    // before anything is written. The refresh at the end deletes the cells.
    QVector<qint64> ids;
    for (QTableWidgetItem* cell : items) {
        const qint64 id = priorityItemId(cell);
        if (id != -1 && !ids.contains(id))
            ids.append(id);
    }
    // The bracket makes one action of the writes, however many items are deleted.
    simulation->startAction();
    for (qint64 id : ids)
        setInterpolationPriority(id, kListNoPriority);
    simulation->endAction(false);
    refreshInterpolationPriorityList();
}

// ---- Surface cut -----------------------------------------------------------------------

void CZoneDataDock::refreshSurfaceCutList()
{
    CListGuard guard(m_bGuard);
    CTreeWidget* tree = m_pUi->m_pSurfaceCutTree;
    // Groups start expanded on the first fill. Later fills keep what the user folded, which has to
    // be read before clear() deletes the groups.
    QVector<bool> expanded(kListGroupCount, true);
    for (int mode = 0; mode < m_surfaceCutGroups.size() && mode < kListGroupCount; ++mode) {
        // Compared by address only: a group the tree no longer holds counts as expanded.
        QTreeWidgetItem* group = m_surfaceCutGroups.at(mode);
        if (tree->indexOfTopLevelItem(group) >= 0)
            expanded[mode] = group->isExpanded();
    }
    tree->clear();
    // The old pointers are dropped right after the tree has deleted what they name.
    m_surfaceCutGroups.clear();
    m_surfaceCutEntries.clear();
    m_surfaceCutIds.clear();
    const QStringList& names = getSurfaceCutDisplayNameList();
    // The groups are built even without an editable zone, so the tree then shows four empty
    // headings. If the name list is short, value() gives an empty text and not an error.
    for (int mode = 0; mode < kListGroupCount; ++mode) {
        auto* group = new QTreeWidgetItem(tree, QStringList{names.value(mode)});
        // Groups take drops but cannot be selected or dragged; the entries below them are the
        // reverse.
        group->setFlags(Qt::ItemIsDropEnabled | Qt::ItemIsEnabled);
        FontScaling().updateFont(group, false);
        QFont font = group->font(0);
        font.setWeight(75);
        group->setFont(0, font);
        // Works because the group was created inside the tree; an item outside a tree would ignore
        // it.
        group->setExpanded(expanded.at(mode));
        m_surfaceCutGroups.append(group);
    }
    CZone* zone = editableSingleZone();
    tree->setEnabled(zone != nullptr);
    if (!zone)
        return;
    ISimulation* simulation = currentSimulation();
    for (qint64 id : zone->getSubParameterIdList(QStringLiteral("2D.SurfaceCut"))) {
        CItem* item = simulation->getItem(id, -1);
        const qint64 mode = zone->getItemSurfaceCut(id);
        // An item of mode 2 goes under the third group. Mode 4, the default, fails the range test
        // and is not listed, which is how a deleted entry disappears.
        if (!item || mode < 0 || mode >= kListGroupCount)
            continue;
        auto* entry = new QTreeWidgetItem(m_surfaceCutGroups.at(int(mode)), QStringList{item->getFullName()});
        entry->setIcon(0, maskIcon(item->getItemMask()));
        entry->setFlags(Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsEnabled);
        FontScaling().updateFont(entry, false);
        m_surfaceCutEntries.append(entry);
        m_surfaceCutIds.append(id);
    }
}

void CZoneDataDock::setSurfaceCut(qint64 itemId, qint64 mode)
{
    if (getCurrentItemIds().isEmpty())
        return;
    // The own id of a zone is skipped, as with the priorities, so a zone selected together with
    // others gets no entry for itself.
    writeSelected([&](ISimulation*, const QVector<qint64>&) {
        for (CZone* zone : selectedZones())
            if (zone->getItemId() != itemId)
                zone->setItemSurfaceCut(itemId, mode);
    });
}

void CZoneDataDock::on_m_pApplySurfaceCutCB_currentIndexChanged(int index)
{
    if (m_bGuard || index < 0)
        return;
    writeSelected([index, this](ISimulation*, const QVector<qint64>&) {
        for (CZone* zone : selectedZones())
            zone->setSurfaceCut(index);
    });
    m_pUi->m_pSurfaceCutTree->setEnabled(index != -1);
}

// Deleting an entry sets its item back to the default mode, for which the tree has no group. The
// refresh then leaves it out.
void CZoneDataDock::SlotDeleteTreeItem(QList<QTreeWidgetItem*> items, qint64 /*listId*/)
{
    ISimulation* simulation = currentSimulation();
    if (!simulation)
        return;
    QVector<qint64> ids;
    for (QTreeWidgetItem* entry : items) {
        const qint64 id = surfaceCutItemId(entry);
        if (id != -1 && !ids.contains(id))
            ids.append(id);
    }
    simulation->startAction();
    for (qint64 id : ids)
        setSurfaceCut(id, kListDefaultSurfaceCut);
    simulation->endAction(false);
    refreshSurfaceCutList();
}

QMimeData* CZoneDataDock::supplyTreeMimeData(qint64 /*listId*/, QList<QTreeWidgetItem*> entries) const
{
    CIdDragPayload payload;
    payload.m_nSourceTag = kListTreeMarker;
    payload.m_nViewId = WidgetManager()->getActiveViewId();
    payload.m_nSimulationId = getCurrentSimulationId();
    ISimulation* simulation = currentSimulation();
    // Entries without a main selectable in the active view are left out, so a drag may carry fewer
    // items than were selected. The three lists are filled together and describe the same item at
    // the same position.
    for (QTreeWidgetItem* entry : entries) {
        const qint64 id = surfaceCutItemId(entry);
        CItem* item = simulation && id != -1 ? simulation->getItem(id, -1) : nullptr;
        ISelectable* selectable = item ? item->getMainSelectable(payload.m_nViewId) : nullptr;
        if (!selectable)
            continue;
        payload.m_itemIdList.append(id);
        payload.m_categoryList.append(selectable->getMask());
        payload.m_selectableIdList.append(selectable->getId());
    }
    return payload.toMimeData();
}

// Takes a drop on one of the three lists. It decodes the payload, checks its source and
// simulation, looks up the kinds of the items, writes by list number and refreshes that list.
void CZoneDataDock::handleMimeData(qint64 listId, const QMimeData* data)
{
    CIdDragPayload payload;
    if (!CIdDragPayload::fromMimeData(data, payload))
        return;
    const bool accepted = payload.m_nSourceTag == CIdDragPayload::kTagItemPanel
                          || (payload.m_nSourceTag == kListTreeMarker && listId == 2);
    ISimulation* simulation = currentSimulation();
    // Item ids count within one simulation, so a payload from another could name the wrong items
    // here.
    if (!accepted || payload.m_nSimulationId != getCurrentSimulationId() || !simulation
        || payload.m_itemIdList.isEmpty())
        return;
    // The item's own kind decides, not the mask the payload claims; ids that
    // name no item of the case are passed over.
    QVector<qint64> ids;
    QVector<qint64> masks;
    for (qint64 id : qAsConst(payload.m_itemIdList)) {
        if (CItem* item = simulation->getItem(id, -1)) {
            ids.append(id);
            masks.append(item->getItemMask());
        }
    }
    if (listId == 0) {
        simulation->startAction();
        // A mixed drop is allowed: bodies get checked, other kinds are passed over.
        for (int i = 0; i < ids.size(); ++i)
            if (masks.at(i) == kListBodyMask)
                setExclusiveItem(ids.at(i), Qt::Checked);
        simulation->endAction(false);
        refreshExclusiveList();
    } else if (listId == 1) {
        simulation->startAction();
        // Dropped items start with priority 1, which the user can then edit in the second column.
        // An item already in the table is set to 1 as well.
        for (int i = 0; i < ids.size(); ++i)
            if (kListRelatedMasks.contains(masks.at(i)))
                setInterpolationPriority(ids.at(i), 1);
        simulation->endAction(false);
        refreshInterpolationPriorityList();
    } else if (listId == 2) {
        QTreeWidgetItem* target = m_pUi->m_pSurfaceCutTree->m_pDropItem;
        int mode = m_surfaceCutGroups.indexOf(target);
        // A drop on an entry counts as a drop on the group that holds it. A null target is in
        // neither list, so mode stays -1.
        if (mode < 0 && m_surfaceCutEntries.contains(target))
            mode = m_surfaceCutGroups.indexOf(target->parent());
        // Leaves before startAction, so no action is opened that would have to be ended.
        if (mode < 0)
            return;
        simulation->startAction();
        for (int i = 0; i < ids.size(); ++i)
            if (kListRelatedMasks.contains(masks.at(i)))
                setSurfaceCut(ids.at(i), mode);
        simulation->endAction(false);
        // The refresh deletes the groups and entries, the drop target among them, so target must
        // not be used after it.
        refreshSurfaceCutList();
    }
}

// ---- Minimization priority and suitability weights -----------------------------------

void CZoneDataDock::on_m_pMinimizationPriorityCB_currentIndexChanged(int index)
{
    if (index < 0)
        return;
    // The fill sets the box and calls this for the enabling only: showing
    // the panel writes nothing, also where linked occurrences differ.
    if (!m_bGuard)
        writeLinked([index](CZone* zone) { zone->setMinimizationPriority(index); });
    // This part runs for a fill too. The weights can be edited just while entry 5 is chosen.
    m_pUi->m_pSuitabilityFunctionT->setEnabled(index == 5);
    m_pUi->m_pSuitabilityFunctionTable->setEnabled(index == 5);
}

// Gives the text for one weight: empty without a simulation, "0" without zones, the common number
// if the zones agree, otherwise "-Multiple-". The values are compared exactly, and the shown text
// has six significant digits, so 0.12345678 reads 0.123457.
QString CZoneDataDock::getSuitabilityValue(qint64 row) const
{
    if (!currentSimulation())
        return QString();
    const QVector<CZone*> zones = selectedZones();
    if (zones.isEmpty())
        return QStringLiteral("0");
    const double value = zones.first()->getSuitabilityValue(row);
    for (CZone* zone : zones)
        if (zone->getSuitabilityValue(row) != value)
            return kListMultiple;
    return QString::number(value, 'g', 6);
}

void CZoneDataDock::on_m_pSuitabilityFunctionTable_itemChanged(QTableWidgetItem* item)
{
    // Column 0 holds the names, so changes there are no weights.
    if (m_bGuard || !item || item->tableWidget() != m_pUi->m_pSuitabilityFunctionTable || item->column() == 0)
        return;
    bool ok = false;
    const double value = CTextValidator::readNumber(item->text().trimmed(), ok);
    // Zero is a valid weight; a negative number is refused.
    if (!ok || value < 0)
        return;
    const qint64 row = item->row();
    writeLinked([row, value](CZone* zone) { zone->setSuitabilityValue(row, value); });
}

// ---- Multigrid -------------------------------------------------------------------------

QString CZoneDataDock::multigridKey(qint64 direction, qint64 level)
{
    // Builds the parameter name for a direction from 0 to 2 and a level from 1 on: direction 1 at
    // level 3 gives "1D.MultigridCoarse1_3". Readers and writers of these flags both go through
    // here.
    return QStringLiteral("1D.MultigridCoarse%1_%2").arg(direction).arg(level);
}

Qt::CheckState CZoneDataDock::multigridState(qint64 direction, qint64 level) const
{
    // The last argument is the default, so a level without a stored flag counts as checked. A
    // missing simulation gives the same answer.
    ISimulation* simulation = currentSimulation();
    return simulation ? simulation->getItemParameterBool(getCurrentItemIds(), multigridKey(direction, level), true)
                      : Qt::Checked;
}

// Makes one row per level and one column per direction. No guard is needed, because the dock
// handles clicks on this table by name and not changes of its cells.
void CZoneDataDock::refreshMultigridTable()
{
    QTableWidget* table = m_pUi->m_pMultigridTable;
    ISimulation* simulation = currentSimulation();
    const qint64 levels = simulation
                              ? simulation->getItemParameterInt(getCurrentItemIds(), QStringLiteral("1D.MultigridLevel"), 0, 0)
                              : 0;
    table->horizontalHeader()->setVisible(true);
    table->verticalHeader()->setVisible(true);
    // A negative level count becomes 0 rows, and the loop from 1 does not run either.
    table->setRowCount(int(std::max<qint64>(levels, 0)));
    const QIcon ok(QStringLiteral(":/Icons/ok.png"));
    const QIcon cancel(QStringLiteral(":/Icons/cancel.png"));
    for (qint64 level = 1; level <= levels; ++level) {
        for (qint64 d = 0; d < 3; ++d) {
            const Qt::CheckState state = multigridState(d, level);
            auto* cell = new QTableWidgetItem();
            // Where the selected items differ, the cell has no icon.
            if (state != Qt::PartiallyChecked)
                cell->setIcon(state == Qt::Checked ? ok : cancel);
            cell->setFlags(Qt::ItemIsEnabled);
            // Levels count from 1 and rows from 0, so level 1 is in row 0. setItem deletes the
            // cell that was there.
            table->setItem(int(level - 1), int(d), cell);
        }
    }
}

void CZoneDataDock::on_m_pMultigridLevelE_valueChanged(int value)
{
    if (m_bGuard)
        return;
    writeSelected([value](ISimulation* simulation, const QVector<qint64>& ids) {
        simulation->setItemParameter(ids, QStringLiteral("1D.MultigridLevel"), qint64(value), qint64(0));
    });
    // The number of rows follows the level: after a change to 3 the table shows levels 1 to 3, and
    // at 0 it is empty.
    refreshMultigridTable();
}

void CZoneDataDock::on_m_pMultigridDampCB_currentIndexChanged(int index)
{
    // 0, 1 and 2 stand for "No", "Yes" and "Default"; 2 is also passed as the default below.
    if (m_bGuard || index < 0 || index > 2)
        return;
    writeSelected([index](ISimulation* simulation, const QVector<qint64>& ids) {
        simulation->setItemParameter(ids, QStringLiteral("1D.MultigridDamp"), qint64(index), qint64(2));
    });
}

void CZoneDataDock::on_m_pMultigridTable_itemClicked(QTableWidgetItem* item)
{
    if (!item || !currentSimulation())
        return;
    const qint64 level = item->row() + 1;
    const qint64 direction = item->column();
    // A checked cell turns off; an unchecked or mixed one turns on. One click therefore brings
    // differing items to the same state.
    const bool value = multigridState(direction, level) != Qt::Checked;
    const QString key = multigridKey(direction, level);
    writeSelected([&](ISimulation* simulation, const QVector<qint64>& ids) {
        simulation->setItemParameter(ids, key, value, true);
    });
    item->setIcon(QIcon(value ? QStringLiteral(":/Icons/ok.png") : QStringLiteral(":/Icons/cancel.png")));
}

// ---- Cropping ------------------------------------------------------------------------------

void CZoneDataDock::setCropDirection(qint64 direction, bool on, QCheckBox* box)
{
    // Needs no guard test of its own: clicked comes from the user, while setting a box in code
    // does not send it.
    writeCheck(box, on, [direction](CZone* zone, bool value) { zone->setEnableCropDirection(direction, value); });
}

void CZoneDataDock::setCropLimit(qint64 direction, qint64 limit)
{
    // valueChanged also fires when a fill sets the spin box, so the guard has to stop the write
    // here.
    if (m_bGuard)
        return;
    writeLinked([direction, limit](CZone* zone) { zone->setCropLimit(direction, limit); });
}

// Shows the largest limit among the selected zones, starting from 2: limits of 5 and 9 give 9, and
// no zones give 2. The start value is the minimum of the spin boxes.
qint64 CZoneDataDock::getCropLimit(qint64 direction) const
{
    qint64 limit = 2;
    for (CZone* zone : selectedZones())
        limit = std::max(limit, zone->getCropLimit(direction));
    return limit;
}

// The slots below turn I, J and K into the directions 0, 1 and 2. Their names must follow the
// object names in the form.
void CZoneDataDock::on_m_pCropDirectionICB_clicked(bool checked) { setCropDirection(0, checked, m_pUi->m_pCropDirectionICB); }
void CZoneDataDock::on_m_pCropDirectionJCB_clicked(bool checked) { setCropDirection(1, checked, m_pUi->m_pCropDirectionJCB); }
void CZoneDataDock::on_m_pCropDirectionKCB_clicked(bool checked) { setCropDirection(2, checked, m_pUi->m_pCropDirectionKCB); }
void CZoneDataDock::on_m_pCropLimitIE_valueChanged(int value) { setCropLimit(0, value); }
void CZoneDataDock::on_m_pCropLimitJE_valueChanged(int value) { setCropLimit(1, value); }
void CZoneDataDock::on_m_pCropLimitKE_valueChanged(int value) { setCropLimit(2, value); }
