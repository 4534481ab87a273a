// CSelectableManager is the one registry of every selectable by view and simulation.
#include "selectables/selectablemanager.h"

#include "core/deferreddeletes.h"
#include "core/storedstream.h"
#include "selectables/drawablekinds.h"
#include "selectables/itemselectable.h"
#include "selectables/pointcloudselectable.h"
#include "simulation/drawable.h"
#include "simulation/drawablemanager.h"
#include "simulation/item.h"
#include "simulation/itempanel.h"
#include "simulation/moduleinterface.h"
#include "simulation/modulemanager.h"
#include "simulation/selectable.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"

#include <QIODevice>
#include <QSet>

#include <algorithm>
#include <limits>
#include <utility>

namespace
{
// Starting bound for the minimum and maximum searches below: minima start at kLargest and maxima
// at -kLargest, so the first real value replaces either one.
constexpr double kLargest = std::numeric_limits<double>::max();

// The single instance behind SelectableManager(). Its state is m_views, one entry per view, each
// holding the flat list of its selectables plus parallel arrays with one slot per simulation. The
// add and remove paths keep these in step, and removals made inside a batch leave the lists only
// later.
CSelectableManager g_SelectableManager;

// The panel is looked up from the selectable's current view and simulation ids, so it must be
// asked for before those ids change. It can be null, and callers test for that.
IItemPanel* panelOf(const ISelectable* selectable)
{
    return SimulationManager()->getItemPanel(selectable->getViewId(), selectable->getSimulationId());
}

// A mask of -1 accepts everything. Otherwise the own mask must be positive and have no bit outside
// the given one: with mask 7, an own mask of 6 passes, 9 fails because bit 8 is outside, and 0
// fails.
bool passesList(qint64 own, qint64 mask) { return mask == -1 || (own > 0 && (own & ~mask) == 0); }
}  // namespace

CSelectableManager* SelectableManager() { return &g_SelectableManager; }

CSelectableManager::CSelectableManager()
{
    // Constructing the manager makes it the registry that SelectableRegistry() returns, and
    // installs the drawable kinds with it.
    ISelectableRegistry::install(this);
    IDrawableKinds::install(CDrawableKinds::instance());
}

CSelectableManager::~CSelectableManager()
{
    // Uninstalls only while this object is still the installed registry, so destroying it cannot
    // clear another one that has taken its place.
    if (SelectableRegistry() == this) {
        ISelectableRegistry::install(nullptr);
        IDrawableKinds::install(nullptr);
    }
    m_views.clear();
}

// Linear search giving the position in m_views, or -1 for an unknown view. Entries are appended
// and never taken out singly, so a position stays valid while selectables come and go.
int CSelectableManager::viewIndex(qint64 viewId) const
{
    for (int v = 0; v < m_views.size(); ++v) {
        if (m_views[v].viewId == viewId) {
            return v;
        }
    }
    return -1;
}

// Files the selectable under its present item id and gives it the next order number. The numbers
// only grow, so appending keeps each item's list sorted by order. The caller checks that it is not
// yet a member, as a second add would list it twice.
void CSelectableManager::ItemIndex::add(ISelectable* selectable)
{
    const qint64 itemId = selectable->getItemId();
    members.insert(selectable, Member{next++, itemId});
    byItem[itemId].append(selectable);
}

// Uses the item id remembered in members instead of asking the selectable, so the right list is
// found even if its item id has changed since. An unknown selectable is ignored.
void CSelectableManager::ItemIndex::remove(ISelectable* selectable)
{
    const auto at = members.constFind(selectable);
    if (at == members.constEnd()) {
        return;
    }
    const auto list = byItem.find(at.value().itemId);
    if (list != byItem.end()) {
        list.value().removeOne(selectable);
        // An item without selectables keeps no entry, so byItem does not grow with items that are
        // gone.
        if (list.value().isEmpty()) {
            byItem.erase(list);
        }
    }
    members.erase(at);
}

// Refiles a member under another item while keeping its original order number, so the new item's
// list still follows the order of registration. Does nothing for a non-member or an unchanged item
// id.
void CSelectableManager::ItemIndex::move(ISelectable* selectable, qint64 itemId)
{
    const auto at = members.find(selectable);
    if (at == members.end() || at.value().itemId == itemId) {
        return;
    }
    const quint64 order = at.value().order;
    const auto old = byItem.find(at.value().itemId);
    if (old != byItem.end()) {
        old.value().removeOne(selectable);
        if (old.value().isEmpty()) {
            byItem.erase(old);
        }
    }
    at.value().itemId = itemId;
    // Back into the new item's list at its place in the pair's order.
    QVector<ISelectable*>& list = byItem[itemId];
    // The list is sorted by order number, so a binary search finds the place: with members of
    // order 0, 3 and 7, a selectable of order 5 goes in at index 2, before the 7.
    const auto place = std::lower_bound(list.begin(), list.end(), order, [this](ISelectable* member, quint64 o) {
        return members.value(member).order < o;
    });
    list.insert(place, selectable);
}

// Registers the selectable under its current view and simulation ids, creating the view and the
// simulation's slot when they are new. Adding one that is already registered leaves the lists as
// they are, but the created signal is still sent.
void CSelectableManager::addSelectable(ISelectable* selectable)
{
    // Pending removals must be finished first. Otherwise a selectable removed and added again
    // within one batch would still be noted as leaving and would be swept out at the end, and the
    // last entry whose id is read below might be one that has already left.
    applyRemovals();
    const qint64 viewId = selectable->getViewId();
    const qint64 simulationId = selectable->getSimulationId();
    int v = viewIndex(viewId);
    if (v < 0) {
        View view;
        view.viewId = viewId;
        m_views.append(view);
        v = m_views.size() - 1;
    }
    // Taken only after the possible append above, which may move the array's elements.
    View& view = m_views[v];
    if (!view.members.contains(selectable)) {
        view.members.insert(selectable);
        view.selectables.append(selectable);
        // ids runs parallel to selectables: the same index in both means the same selectable. It
        // keeps the id as it was at registration.
        view.ids.append(selectable->getId());
    }
    int p = view.simulationIds.indexOf(simulationId);
    if (p < 0) {
        // Five parallel arrays share the index p, so a slot must be added to or removed from all
        // of them together.
        view.simulationIds.append(simulationId);
        view.simulationLists.append(QVector<ISelectable*>());
        view.ordered.append(true);
        view.index.append(QHash<qint64, ISelectable*>());
        view.items.append(ItemIndex());
        p = view.simulationIds.size() - 1;
    }
    QVector<ISelectable*>& list = view.simulationLists[p];
    if (!view.items[p].members.contains(selectable)) {
        // The list counts as ordered only while ids strictly increase. After a last id of 12,
        // adding 9 or another 12 clears the flag, and findInPair then stops using binary search.
        // The flag is not raised again while this slot exists.
        if (!list.isEmpty() && list.last()->getId() >= selectable->getId()) {
            view.ordered[p] = false;
        }
        list.append(selectable);
        // With two selectables of the same id the later one takes over the key, which is why
        // removal checks who owns the entry before dropping it.
        view.index[p].insert(selectable->getId(), selectable);
        view.items[p].add(selectable);
    }
    emit SignalSelectableCreated(selectable);
}

// Takes the selectable out of every view that holds it, and with deleteIt also schedules its
// deletion. Outside a batch the lists shrink at once. Inside one they keep the pointer, while
// members, the id index and the item index drop it immediately.
void CSelectableManager::removeSelectable(ISelectable* selectable, bool deleteIt)
{
    // The hover pointer is dropped first, so no listener called below can reach the selectable
    // through it.
    if (m_pHoveredSelectable == selectable) {
        m_pHoveredSelectable = nullptr;
    }
    // Its drawables go with it: they leave the views before anyone is told,
    // so that no paint from here on draws them, neither one that a listener
    // forces at once (a panel repainting an edit paints the whole window,
    // the views among it) nor the one that follows an undo before the
    // deferred deletion runs.
    if (deleteIt)
        for (IDrawable* drawable : selectable->getDrawableList(false))
            DrawableManager()->removeDrawable(drawable);
    // Listeners and the panel are told while the selectable is still registered and its ids are
    // unchanged, so they can still look it up.
    emit SignalSelectableDeleted(selectable);
    if (IItemPanel* panel = panelOf(selectable)) {
        panel->SlotSelectableDeleted(selectable);
    }
    for (View& view : m_views) {
        if (!view.members.remove(selectable)) {
            continue;
        }
        const bool batched = m_removalDepth > 0;
        if (batched) {
            // Taking k entries out of a list of n one at a time may shift the rest k times. Noting
            // them here lets applyNotedRemovals compact each list in a single pass.
            view.leaving.insert(selectable);
            m_removalsNoted = true;
        } else {
            ++m_nRemovalPasses;
            // Searched from the end: a case's close removes its selectables
            // last first, so that each one leaves its lists without moving
            // the rest.
            const int i = view.selectables.lastIndexOf(selectable);
            view.selectables.remove(i);
            view.ids.remove(i);
        }
        for (int p = view.simulationLists.size() - 1; p >= 0; --p) {
            if (!view.items[p].members.contains(selectable)) {
                continue;
            }
            QVector<ISelectable*>& list = view.simulationLists[p];
            // In a batch the list itself stays untouched, and -1 skips its removal. The two
            // indexes below are updated in either case.
            const int place = batched ? -1 : list.lastIndexOf(selectable);
            if (place >= 0) {
                list.remove(place);
            }
            view.items[p].remove(selectable);
            QHash<qint64, ISelectable*>& index = view.index[p];
            const auto at = index.constFind(selectable->getId());
            if (at != index.constEnd() && at.value() == selectable) {
                // By its key: an erase at an iterator walks the buckets for
                // the next entry, all of them once the index empties.
                index.remove(selectable->getId());
            } else {
                // The key did not lead to this selectable, either because its id changed after
                // registration or because another one with the same id took the key. The entry is
                // then searched by value, so that no pointer to it stays behind.
                const auto found = std::find(index.begin(), index.end(), selectable);
                if (found != index.end()) {
                    index.erase(found);
                }
            }
            // A batched removal leaves the list at its full length, so empty slots are dropped
            // later by applyNotedRemovals.
            if (!batched && view.simulationLists[p].isEmpty()) {
                view.simulationLists.remove(p);
                view.simulationIds.remove(p);
                view.ordered.remove(p);
                view.index.remove(p);
                view.items.remove(p);
            }
            // Within one view a selectable is filed under a single simulation, so the search ends
            // at the first slot that held it. This also keeps p from being used after its slot may
            // have been removed.
            break;
        }
    }
    if (deleteIt) {
        selectable->setIsRegistered(false);
        // Deletion is deferred, so callers further up the stack that still hold the pointer are
        // not left with a destroyed object at once.
        CDeferredDeletes::deleteLater(selectable);
    }
}

// Opens a batch in which list removals are only noted. Batches nest, and each call needs its own
// endRemovals.
void CSelectableManager::beginRemovals()
{
    ++m_removalDepth;
}

void CSelectableManager::endRemovals()
{
    // Only the outermost end applies the removals. The first test keeps an unmatched call from
    // driving the depth below zero.
    if (m_removalDepth > 0 && --m_removalDepth == 0) {
        applyNotedRemovals();
    }
}

// Called by readers that hand out or walk the whole lists, so they do not see entries that have
// left. It does not close the batch: the depth stays as it is, and later removals are noted again.
// The cast allows it in const methods, since it changes only what was already logically removed.
void CSelectableManager::applyRemovals() const
{
    if (m_removalsNoted) {
        const_cast<CSelectableManager*>(this)->applyNotedRemovals();
    }
}

// Compacts every view's lists in one pass, keeping the order of those that stay. The leaving
// pointers are only compared and never followed, because the objects may already be deleted.
void CSelectableManager::applyNotedRemovals()
{
    if (!m_removalsNoted) {
        return;
    }
    m_removalsNoted = false;
    ++m_nRemovalPasses;
    for (View& view : m_views) {
        if (view.leaving.isEmpty()) {
            continue;
        }
        // Moves the set out and leaves the view's own set empty, so that lookups see a view with
        // nothing pending once the lists are compacted.
        const QSet<const ISelectable*> leaving = std::exchange(view.leaving, {});
        int kept = 0;
        for (int i = 0; i < view.selectables.size(); ++i) {
            ISelectable* selectable = view.selectables.at(i);
            if (leaving.contains(selectable)) {
                continue;
            }
            // Writes each survivor down to the next free place. If B leaves A, B, C, then A stays
            // at 0, C moves to 1 and the size becomes 2. ids moves in the same step, so the two
            // arrays stay parallel.
            view.selectables[kept] = selectable;
            view.ids[kept] = view.ids.at(i);
            ++kept;
        }
        view.selectables.resize(kept);
        view.ids.resize(kept);
        // Walked from the back, so that removing slot p does not shift the slots still to be
        // visited.
        for (int p = view.simulationLists.size() - 1; p >= 0; --p) {
            QVector<ISelectable*>& list = view.simulationLists[p];
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [&leaving](ISelectable* selectable) { return leaving.contains(selectable); }),
                       list.end());
            if (list.isEmpty()) {
                view.simulationLists.remove(p);
                view.simulationIds.remove(p);
                view.ordered.remove(p);
                view.index.remove(p);
                view.items.remove(p);
            }
        }
    }
}

// The order matters: removal has to run under the old view id, so that the old view's panel is
// told, and adding has to run under the new one. The selectable is not deleted, and its drawables
// are left alone.
void CSelectableManager::moveSelectable(ISelectable* selectable, qint64 viewId)
{
    removeSelectable(selectable, false);
    selectable->setViewId(viewId);
    addSelectable(selectable);
}

void CSelectableManager::updateSelectable(ISelectable* selectable)
{
    if (IItemPanel* panel = panelOf(selectable)) {
        panel->updateSelectable(selectable);
    }
    emit SignalUpdateSelectable(selectable);
}

void CSelectableManager::highlightChanged(ISelectable* selectable)
{
    if (IItemPanel* panel = panelOf(selectable)) {
        panel->updateHighlight(selectable);
    }
}

bool CSelectableManager::isFound(ISelectable* selectable) const
{
    for (const View& view : m_views) {
        if (view.members.contains(selectable)) {
            return true;
        }
    }
    return false;
}

bool CSelectableManager::isFound(const ISelectable* selectable, qint64 viewId) const
{
    const int v = viewIndex(viewId);
    return v >= 0 && m_views[v].members.contains(selectable);
}

// To be called after the selectable's item id has changed, so that getItemSelectableList finds it
// under the new item. Slots that do not hold the selectable ignore the move.
void CSelectableManager::itemChanged(ISelectable* selectable)
{
    for (View& view : m_views) {
        if (!view.members.contains(selectable)) {
            continue;
        }
        for (ItemIndex& items : view.items) {
            items.move(selectable, selectable->getItemId());
        }
    }
}

ISelectable* CSelectableManager::createItemSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId)
{
    return new CItemSelectable(mask, simulationId, viewId, itemId, true);
}

ISelectable* CSelectableManager::createPointCloudSelectable(qint64 mask, qint64 simulationId, qint64 viewId,
                                                            qint64 itemId, const QVector<DVector3D>& points)
{
    return new CPointCloudSelectable(mask, simulationId, viewId, itemId, points, true);
}

// Has an effect only on a point cloud; another kind of selectable, or null, is ignored by the
// failed cast.
void CSelectableManager::setPointCloudPoints(ISelectable* pointCloud, const QVector<DVector3D>& points)
{
    if (auto* cloud = dynamic_cast<CPointCloudSelectable*>(pointCloud))
        cloud->setXYZList(points);
}

// Resolves the special mask -2 to the mask that the simulation's module gives at present. Without
// a simulation or module it becomes -1, which means no filtering. Other masks pass through
// unchanged.
qint64 CSelectableManager::getUsedMask(qint64 simulationId, qint64 mask) const
{
    if (mask != -2) {
        return mask;
    }
    const ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    const CModuleInterface* module = simulation ? ModuleManager()->getModule(simulation->getModuleType()) : nullptr;
    return module ? module->getMask(simulationId) : -1;
}

// Finds an id in one simulation's list, reading ids from the listed objects themselves. The caller
// must therefore make sure that nothing is pending removal in this view. The two ends are tried
// first, before any search.
ISelectable* CSelectableManager::findInPair(const View& view, int pair, qint64 id) const
{
    const QVector<ISelectable*>& list = view.simulationLists[pair];
    const int n = list.size();
    if (n == 0) {
        return nullptr;
    }
    if (list.first()->getId() == id) {
        return list.first();
    }
    if (list.last()->getId() == id) {
        return list.last();
    }
    // Lists out of id order (moved selectables, helpers registered before
    // their owner) are searched by the index, and scanned when the index
    // misses (an id changed after registration).
    if (!view.ordered[pair]) {
        ISelectable* indexed = view.index[pair].value(id);
        // The index keeps the id from registration, so the hit counts only if the selectable still
        // has that id.
        if (indexed && indexed->getId() == id) {
            return indexed;
        }
        for (ISelectable* selectable : list) {
            if (selectable->getId() == id) {
                return selectable;
            }
        }
        return nullptr;
    }
    // Both ends are already ruled out, so the id can only lie strictly between them, and that
    // takes at least three entries.
    if (n >= 3 && id > list.first()->getId() && id < list.last()->getId()) {
        int lo = 0;
        int hi = n - 1;
        // The id stays strictly between those at lo and hi. For ids 1, 4, 7, 9 and a search for 5,
        // lo moves to 1 and hi to 2; they are then neighbours and the id is absent.
        while (hi - lo > 1) {
            const int mid = (lo + hi) / 2;
            const qint64 midId = list[mid]->getId();
            if (midId == id) {
                return list[mid];
            }
            if (id < midId) {
                hi = mid;
            } else {
                lo = mid;
            }
        }
    }
    return nullptr;
}

// Looks up one selectable without applying pending removals, so it leaves the lists unchanged
// during a batch. A view of -1 tries the views in order and returns the first match; a simulation
// of -1 searches the view's whole list. Returns null when nothing matches.
ISelectable* CSelectableManager::getSelectable(qint64 viewId, qint64 simulationId, qint64 id) const
{
    if (viewId == -1) {
        for (const View& view : m_views) {
            if (ISelectable* found = getSelectable(view.viewId, simulationId, id)) {
                return found;
            }
        }
        return nullptr;
    }
    const int v = viewIndex(viewId);
    if (v < 0) {
        return nullptr;
    }
    const View& view = m_views[v];
    // Those removed inside a batch are still listed: they are not found.
    if (simulationId == -1) {
        // Searches the stored ids rather than the objects, so entries that have left are not
        // touched. The search goes on past a leaving entry, since another selectable with the same
        // id may follow it.
        for (int i = view.ids.indexOf(id); i >= 0; i = view.ids.indexOf(id, i + 1)) {
            if (!view.leaving.contains(view.selectables[i])) {
                return view.selectables[i];
            }
        }
        return nullptr;
    }
    const int p = view.simulationIds.indexOf(simulationId);
    if (p < 0) {
        return nullptr;
    }
    if (view.leaving.isEmpty()) {
        return findInPair(view, p, id);
    }
    // The list's search would look at them (some may be deleted already):
    // the index, which they left, answers, and in a list out of id order
    // (where an id may have changed since) a scan of the others.
    ISelectable* indexed = view.index[p].value(id);
    if (indexed && indexed->getId() == id) {
        return indexed;
    }
    if (view.ordered[p]) {
        return nullptr;
    }
    for (ISelectable* selectable : view.simulationLists[p]) {
        // The leaving test must come first, as it keeps getId from being called on an object that
        // may be gone.
        if (!view.leaving.contains(selectable) && selectable->getId() == id) {
            return selectable;
        }
    }
    return nullptr;
}

QVector<qint64> CSelectableManager::getSelectableMaskList(const QVector<ISelectable*>& list) const
{
    QVector<qint64> masks;
    for (ISelectable* selectable : list) {
        if (!masks.contains(selectable->getMask())) {
            masks.append(selectable->getMask());
        }
    }
    return masks;
}

QVector<qint64> CSelectableManager::convertSelectableToId(const QVector<ISelectable*>& list) const
{
    QVector<qint64> ids;
    ids.reserve(list.size());
    for (ISelectable* selectable : list) {
        ids.append(selectable->getId());
    }
    return ids;
}

// The result has the same length and order as ids: one that is not found gives a null entry, so
// callers must check for it.
QVector<ISelectable*> CSelectableManager::convertIdToSelectable(const QVector<qint64>& ids) const
{
    QVector<ISelectable*> list;
    list.reserve(ids.size());
    for (qint64 id : ids) {
        list.append(getSelectable(-1, -1, id));
    }
    return list;
}

// Returns a reference to the live list, which changes with the next add or remove. Callers that
// may trigger either while walking it should take a copy. Unknown views give the shared empty
// list.
const QVector<ISelectable*>& CSelectableManager::getAllViewSelectableList(qint64 viewId) const
{
    applyRemovals();
    const int v = viewIndex(viewId);
    return v < 0 ? m_emptyList : m_views[v].selectables;
}

const QVector<ISelectable*>& CSelectableManager::getAllSimulationSelectableList(qint64 viewId,
                                                                                 qint64 simulationId) const
{
    applyRemovals();
    const int v = viewIndex(viewId);
    if (v < 0) {
        return m_emptyList;
    }
    if (simulationId == -1) {
        return m_views[v].selectables;
    }
    const int p = m_views[v].simulationIds.indexOf(simulationId);
    return p < 0 ? m_emptyList : m_views[v].simulationLists[p];
}

// Filters the given list with passesList. The mask is used as it is, so -2 is not resolved here.
QVector<ISelectable*> CSelectableManager::getSelectableList(const QVector<ISelectable*>& list, qint64 mask) const
{
    QVector<ISelectable*> found;
    for (ISelectable* selectable : list) {
        if (passesList(selectable->getMask(), mask)) {
            found.append(selectable);
        }
    }
    return found;
}

// With useBaseMask the mask is compared with each selectable's base mask and -2 is not resolved.
// Otherwise -2 becomes the module's mask. A view of -1 joins the results of all views in their
// order.
QVector<ISelectable*> CSelectableManager::getSelectableList(qint64 viewId, qint64 simulationId, qint64 mask,
                                                            bool useBaseMask)
{
    QVector<ISelectable*> found;
    if (viewId == -1) {
        for (int v = 0; v < m_views.size(); ++v) {
            found += getSelectableList(m_views[v].viewId, simulationId, mask, useBaseMask);
        }
        return found;
    }
    const qint64 k = useBaseMask ? mask : getUsedMask(simulationId, mask);
    const QVector<ISelectable*>& all = getAllSimulationSelectableList(viewId, simulationId);
    if (k == -1) {
        return all;
    }
    for (ISelectable* selectable : all) {
        if (passesList(useBaseMask ? selectable->getBaseMask() : selectable->getMask(), k)) {
            found.append(selectable);
        }
    }
    return found;
}

// Goes through the visible drawables rather than the registry lists, so a selectable without a
// visible drawable is left out.
QVector<ISelectable*> CSelectableManager::getVisibleSelectableList(qint64 viewId, qint64 simulationId, qint64 mask)
{
    QVector<ISelectable*> found;
    if (viewId == -1) {
        for (int v = 0; v < m_views.size(); ++v) {
            found += getVisibleSelectableList(m_views[v].viewId, simulationId, mask);
        }
        return found;
    }
    const qint64 k = getUsedMask(simulationId, mask);
    const QVector<IDrawable*> drawables = DrawableManager()->getDrawableItems(viewId, simulationId);
    // Each once, in the drawables' order: a set of those met keeps the walk
    // over thousands of shown blocks linear.
    QSet<ISelectable*> met;
    for (IDrawable* drawable : drawables) {
        if (!drawable->getVisible()) {
            continue;
        }
        for (ISelectable* selectable : drawable->getSelectableList(k, true)) {
            if (!met.contains(selectable)) {
                met.insert(selectable);
                found.append(selectable);
            }
        }
    }
    return found;
}

QVector<ISelectable*> CSelectableManager::getSelectedSelectableList(qint64 viewId, qint64 simulationId, qint64 mask)
{
    QVector<ISelectable*> found;
    if (viewId == -1) {
        for (int v = 0; v < m_views.size(); ++v) {
            found += getSelectedSelectableList(m_views[v].viewId, simulationId, mask);
        }
        return found;
    }
    const qint64 k = getUsedMask(simulationId, mask);
    for (ISelectable* selectable : getAllSimulationSelectableList(viewId, simulationId)) {
        const qint64 own = selectable->getMask();
        // The own mask must lie wholly within k, as in passesList, but here an own mask of 0
        // passes as well.
        if (selectable->getIsSelected() && (k == -1 || (own & k) == own)) {
            found.append(selectable);
        }
    }
    return found;
}

QVector<ISelectable*> CSelectableManager::getItemSelectableList(qint64 viewId, qint64 simulationId, qint64 itemId,
                                                                qint64 mask)
{
    QVector<ISelectable*> found;
    if (viewId == -1) {
        for (int v = 0; v < m_views.size(); ++v) {
            found += getItemSelectableList(m_views[v].viewId, simulationId, itemId, mask);
        }
        return found;
    }
    const qint64 k = getUsedMask(simulationId, mask);
    auto take = [&](ISelectable* selectable) {
        // The item id is checked again because the item index is refreshed only by itemChanged and
        // may lag behind the selectable.
        if (selectable->getItemId() == itemId && (k == -1 || passesList(selectable->getMask(), k))) {
            found.append(selectable);
        }
    };
    const int v = viewIndex(viewId);
    if (v < 0) {
        return found;
    }
    if (simulationId == -1) {
        applyRemovals();
        for (ISelectable* selectable : m_views[v].selectables) {
            take(selectable);
        }
        return found;
    }
    const View& view = m_views[v];
    // The item's own list, kept in the order of the simulation's list.
    const int p = view.simulationIds.indexOf(simulationId);
    if (p < 0) {
        return found;
    }
    // Pending removals need no applying here, because removeSelectable takes a selectable out of
    // the item index at once, even in a batch.
    const auto at = view.items[p].byItem.constFind(itemId);
    if (at != view.items[p].byItem.constEnd()) {
        for (ISelectable* selectable : at.value()) {
            take(selectable);
        }
    }
    return found;
}

QVector<ISelectable*> CSelectableManager::getDataFilterSelectableList(qint64 viewId, qint64 simulationId,
                                                                      qint64 dataFilterType)
{
    QVector<ISelectable*> found;
    if (viewId == -1) {
        for (int v = 0; v < m_views.size(); ++v) {
            found += getDataFilterSelectableList(m_views[v].viewId, simulationId, dataFilterType);
        }
        return found;
    }
    for (ISelectable* selectable : getSelectableList(viewId, simulationId, -1, false)) {
        if (selectable->getAnalyzeDataFilterList().contains(dataFilterType)) {
            found.append(selectable);
        }
    }
    return found;
}

// Joins the colormap ranges, x being the low end and y the high end: (2, 5) and (1, 4) give (1,
// 5). An empty list gives the inverted range (kLargest, -kLargest), which callers can recognise by
// x being greater than y.
QPointF CSelectableManager::getSelectableRange(const QVector<ISelectable*>& list, bool dataRange) const
{
    QPointF range(kLargest, -kLargest);
    for (ISelectable* selectable : list) {
        const QPointF own = selectable->getColormapRange(dataRange);
        range.setX(qMin(range.x(), own.x()));
        range.setY(qMax(range.y(), own.y()));
    }
    return range;
}

// Corner of the joined bounding box, taken per axis. Unknown ids are skipped; if none is found,
// all three components stay at kLargest. getSelectableMaxXYZ mirrors this with -kLargest.
DVector3D CSelectableManager::getSelectableMinXYZ(const QVector<qint64>& ids) const
{
    DVector3D low(kLargest, kLargest, kLargest);
    for (qint64 id : ids) {
        if (const ISelectable* selectable = getSelectable(-1, -1, id)) {
            const DVector3D own = selectable->getXYZMinimum();
            for (int k = 0; k < 3; ++k) {
                low[k] = qMin(low[k], own[k]);
            }
        }
    }
    return low;
}

DVector3D CSelectableManager::getSelectableMaxXYZ(const QVector<qint64>& ids) const
{
    DVector3D high(-kLargest, -kLargest, -kLargest);
    for (qint64 id : ids) {
        if (const ISelectable* selectable = getSelectable(-1, -1, id)) {
            const DVector3D own = selectable->getXYZMaximum();
            for (int k = 0; k < 3; ++k) {
                high[k] = qMax(high[k], own[k]);
            }
        }
    }
    return high;
}

// Each variable id once, in the order first met. An id of -1 is left out.
QVector<qint64> CSelectableManager::getSelectableVariableIdList(const QVector<ISelectable*>& list) const
{
    QVector<qint64> ids;
    for (ISelectable* selectable : list) {
        for (qint64 id : selectable->getVariableIdList()) {
            if (id != -1 && !ids.contains(id)) {
                ids.append(id);
            }
        }
    }
    return ids;
}

// Asks each distinct variable once, however many selectables share it, and joins the ranges as
// getSelectableRange does, with the same inverted result when there is none.
QPointF CSelectableManager::getSelectableVariableRange(qint64 viewId, qint64 simulationId,
                                                       const QVector<ISelectable*>& list) const
{
    QPointF range(kLargest, -kLargest);
    for (qint64 id : getSelectableVariableIdList(list)) {
        if (IVariable* variable = VariableManager()->getVariable(id)) {
            const QPointF own = variable->getRange(viewId, simulationId, -1);
            range.setX(qMin(range.x(), own.x()));
            range.setY(qMax(range.y(), own.y()));
        }
    }
    return range;
}

// Common last step of the selection methods, run once after all flags are set, so that view and
// panel are not updated for each selectable.
void CSelectableManager::refreshAfterSelection(qint64 viewId, qint64 simulationId)
{
    WidgetManager()->refreshView(viewId, false, true);
    if (IItemPanel* panel = SimulationManager()->getItemPanel(viewId, simulationId)) {
        panel->updateSelection();
    }
}

void CSelectableManager::selectAll(qint64 viewId, qint64 simulationId)
{
    // Only what is visible and passes the module's mask gets selected. Hidden selectables keep the
    // state they had, whereas deselectAll clears them too.
    const QVector<ISelectable*> list = getVisibleSelectableList(viewId, simulationId, -2);
    if (list.isEmpty()) {
        return;
    }
    for (ISelectable* selectable : list) {
        selectable->setIsSelected(true);
    }
    refreshAfterSelection(viewId, simulationId);
}

void CSelectableManager::deselectAll(qint64 viewId, qint64 simulationId)
{
    const QVector<ISelectable*> list = getAllSimulationSelectableList(viewId, simulationId);
    if (list.isEmpty()) {
        return;
    }
    for (ISelectable* selectable : list) {
        selectable->setIsSelected(false);
    }
    refreshAfterSelection(viewId, simulationId);
}

void CSelectableManager::toggleAll(qint64 viewId, qint64 simulationId)
{
    const QVector<ISelectable*> list = getVisibleSelectableList(viewId, simulationId, -2);
    if (list.isEmpty()) {
        return;
    }
    for (ISelectable* selectable : list) {
        // Relies on getVisibleSelectableList giving each selectable once: one listed twice would
        // be flipped back to where it started.
        selectable->setIsSelected(!selectable->getIsSelected());
    }
    refreshAfterSelection(viewId, simulationId);
}

void CSelectableManager::selectOnly(qint64 viewId, qint64 simulationId, ISelectable* selectable)
{
    selectOnly(viewId, simulationId, QVector<ISelectable*>{selectable});
}

void CSelectableManager::selectOnly(qint64 viewId, qint64 simulationId, QVector<ISelectable*> selectables)
{
    // An empty list changes nothing here; deselectAll is the way to clear the selection.
    if (selectables.isEmpty()) {
        return;
    }
    // A copy, so the walk does not depend on the live list. Everything in the simulation is
    // visited, which deselects whatever was not asked for.
    const QVector<ISelectable*> all = getAllSimulationSelectableList(viewId, simulationId);
    for (ISelectable* selectable : all) {
        selectable->setIsSelected(selectables.contains(selectable));
    }
    refreshAfterSelection(viewId, simulationId);
}

void CSelectableManager::selectOnly(qint64 viewId, qint64 simulationId, const QVector<qint64>& itemIds)
{
    const QVector<ISelectable*> all = getAllSimulationSelectableList(viewId, simulationId);
    for (ISelectable* selectable : all) {
        // Of an item's selectables only the main ones are selected. An empty itemIds therefore
        // deselects everything, unlike the overload that takes selectables.
        selectable->setIsSelected(selectable->getIsMainSelectable() && itemIds.contains(selectable->getItemId()));
    }
    refreshAfterSelection(viewId, simulationId);
}

// Writes the count and then five fields per id: mask, view id, simulation identification, item
// identification and the selectable's own. readIdentification must read the same fields in the
// same order.
QByteArray CSelectableManager::saveSelectableIdentification(QVector<qint64> ids) const
{
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    stream << qint64(ids.size());
    for (qint64 id : ids) {
        const ISelectable* selectable = id == -1 ? nullptr : getSelectable(-1, -1, id);
        if (!selectable) {
            // An id that cannot be resolved still gets a full record, so the count stays true. Its
            // empty last field makes the reader skip it.
            stream << qint64(0) << qint64(-1) << QByteArray() << QByteArray() << QByteArray();
            continue;
        }
        QByteArray simulationBytes;
        QByteArray itemBytes;
        if (const ISimulation* simulation = SimulationManager()->getSimulation(selectable->getSimulationId())) {
            simulationBytes = simulation->saveIdentification();
            const CItem* item =
                selectable->getItemId() == -1 ? nullptr : simulation->getItem(selectable->getItemId(), -1);
            if (item) {
                itemBytes = item->saveIdentification();
            }
        }
        stream << selectable->getMask() << selectable->getViewId() << simulationBytes << itemBytes
               << selectable->saveIdentification();
    }
    return bytes;
}

// Turns stored records back into ids of present selectables. Without oldViewIds all records are
// matched in the given view and simulation. With it, each record's view is translated and its
// simulation searched by its identification. Records without a match add nothing, so the result
// can be shorter than the list that was saved.
QVector<qint64> CSelectableManager::readIdentification(QByteArray bytes, const QVector<qint64>* oldViewIds,
                                                       const QVector<qint64>* newViewIds, qint64 viewId,
                                                       qint64 simulationId) const
{
    QVector<qint64> found;
    CStoredStream stream(bytes);
    qint64 count = 0;
    stream >> count;
    // The count is only a claim: the records end where the bytes do.
    for (qint64 r = 0; r < count && stream.status() == QDataStream::Ok && !stream.atEnd(); ++r) {
        qint64 mask = 0;
        qint64 storedView = -1;
        QByteArray simulationBytes;
        QByteArray itemBytes;
        QByteArray ownBytes;
        stream >> mask >> storedView >> simulationBytes >> itemBytes >> ownBytes;
        // A record cut off in the middle is dropped, while those read before it are kept.
        if (stream.status() != QDataStream::Ok) {
            break;
        }
        qint64 view = viewId;
        qint64 simulation = simulationId;
        if (oldViewIds) {
            const int at = oldViewIds->indexOf(storedView);
            // The two lists correspond by position: with old ids 10, 11 and new ids 20, 21, a
            // stored 11 becomes 21. A view that is not listed, or has no counterpart, becomes -1.
            view = (at >= 0 && at < newViewIds->size()) ? newViewIds->at(at) : -1;
            simulation = view == -1 ? -1 : SimulationManager()->searchSimulation(simulationBytes);
        }
        const ISimulation* owner = SimulationManager()->getSimulation(simulation);
        const qint64 itemId = owner ? owner->searchItem(itemBytes) : -1;
        if (ownBytes.isEmpty()) {
            continue;
        }
        for (ISelectable* candidate :
             const_cast<CSelectableManager*>(this)->getItemSelectableList(view, simulation, itemId, mask)) {
            if (candidate->isMatchIdentification(ownBytes)) {
                found.append(candidate->getId());
                // At most one id per record: the first candidate that matches wins.
                break;
            }
        }
    }
    return found;
}

QVector<qint64> CSelectableManager::getSelectableFromIdentification(QByteArray bytes, qint64 viewId,
                                                                    qint64 simulationId) const
{
    return readIdentification(bytes, nullptr, nullptr, viewId, simulationId);
}

QVector<qint64> CSelectableManager::getSelectableFromIdentification(QByteArray bytes, QVector<qint64> oldViewIds,
                                                                    QVector<qint64> newViewIds) const
{
    return readIdentification(bytes, &oldViewIds, &newViewIds, -1, -1);
}
