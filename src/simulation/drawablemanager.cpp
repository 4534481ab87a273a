// CDrawableManager keeps the drawables of every view and simulation in
// parallel lists, with hash indexes so that lookups by id need no scan.
#include "simulation/drawablemanager.h"

#include "simulation/drawable.h"

#include <algorithm>

CDrawableManager::CDrawableManager() = default;

CDrawableManager::~CDrawableManager()
{
    // The registry owns no drawable: forget them all, delete nothing.
    m_viewIdList.clear();
    m_viewDrawableList.clear();
    m_viewDrawableSet.clear();
    m_viewSimulationIdList.clear();
    m_pairDrawableList.clear();
    m_pairDrawableIdList.clear();
    m_drawableIdList.clear();
    m_drawableList.clear();
    m_viewIndex.clear();
    m_viewSimulationIndex.clear();
    m_pairDrawableIndex.clear();
    m_drawableIndex.clear();
    m_viewRemovals.clear();
    m_removals.clear();
    m_registrations.clear();
}

// The result is a position shared by all the per-view lists, or -1 for an unknown view. Views are
// appended and never taken out, even when their last drawable goes, so a position stays valid as
// long as the manager lives.
int CDrawableManager::viewIndex(qint64 viewId) const
{
    return m_viewIndex.value(viewId, -1);
}

// The view must be a valid position, so callers test viewIndex() first. Unlike views, simulations
// do leave the lists, so a position found here must not be kept across a removal.
int CDrawableManager::simulationIndex(int view, qint64 simulationId) const
{
    return m_viewSimulationIndex.at(view).value(simulationId, -1);
}

// Appending keeps the drawables that share an id in registration order, which firstIndexed() and
// unindexDrawable() both rely on.
void CDrawableManager::indexDrawable(DrawableIndex& index, qint64 drawableId, IDrawable* drawable)
{
    index[drawableId].append(drawable);
}

void CDrawableManager::unindexDrawable(DrawableIndex& index, qint64 drawableId, IDrawable* drawable)
{
    // The index lists the entries with one id in list order, so the first
    // occurrence of the drawable there is the entry just removed from the list.
    const auto it = index.find(drawableId);
    if (it == index.end()) {
        return;
    }
    // Taking out one entry keeps the order of the others: if id 5 maps to A and B, removing A
    // makes B the answer for id 5.
    const int at = it->indexOf(drawable);
    if (at >= 0) {
        it->remove(at);
    }
    if (it->isEmpty()) {
        // By its key: an erase at an iterator walks the buckets for the
        // next entry, all of them once the index empties.
        index.remove(drawableId);
    }
}

// Calling first() needs no emptiness check because unindexDrawable() drops an id together with its
// last drawable.
IDrawable* CDrawableManager::firstIndexed(const DrawableIndex& index, qint64 drawableId)
{
    const auto it = index.constFind(drawableId);
    return it == index.constEnd() ? nullptr : it->first();
}

// Opens a batch in which removeDrawable() only notes what goes, so that many removals share one
// walk through the lists. Batches nest, and each call needs its own endRemovals().
void CDrawableManager::beginRemovals()
{
    ++m_removalDepth;
}

void CDrawableManager::endRemovals()
{
    // Only the outermost end applies the notes; with depth 2 the inner call just lowers it to 1.
    // An end without a begin does nothing.
    if (m_removalDepth > 0 && --m_removalDepth == 0) {
        applyNotedRemovals();
    }
}

// Each lookup and addDrawable() call this before touching the lists, so nobody sees a drawable
// whose removal is still only noted. It is const because the const lookups need it. An open batch
// stays open, and later removals are noted afresh.
void CDrawableManager::applyRemovals() const
{
    if (m_removalsNoted) {
        const_cast<CDrawableManager*>(this)->applyNotedRemovals();
    }
}

void CDrawableManager::applyNotedRemovals()
{
    if (!m_removalsNoted) {
        return;
    }
    m_removalsNoted = false;
    // Counts walks through the lists, not drawables: 1000 removals in one batch with no lookup or
    // addition between them raise m_nRemovalCount by 1000 and this by one.
    ++m_nRemovalPasses;

    for (int view = 0; view < m_viewRemovals.size(); ++view) {
        QSet<const IDrawable*>& removed = m_viewRemovals[view];
        if (removed.isEmpty()) {
            continue;
        }
        QVector<IDrawable*>& viewDrawables = m_viewDrawableList[view];
        // The view's list holds a drawable once, however many simulations it is registered under,
        // so dropping every match equals a single removal.
        viewDrawables.erase(std::remove_if(viewDrawables.begin(), viewDrawables.end(),
                                           [&removed](IDrawable* d) { return removed.contains(d); }),
                            viewDrawables.end());

        // As one removal does: the last simulation of the view that holds the
        // drawable loses its first entry of it.
        QVector<QVector<IDrawable*>>& pairs = m_pairDrawableList[view];
        bool simulationLeft = false;
        // Runs from the back so that taking out an emptied simulation does not shift those still
        // to be visited, and stops once every noted drawable has been found.
        for (int simulation = pairs.size() - 1; simulation >= 0 && !removed.isEmpty(); --simulation) {
            QVector<IDrawable*>& drawables = pairs[simulation];
            QVector<qint64>& ids = m_pairDrawableIdList[view][simulation];
            const int count = drawables.size();
            int kept = 0;
            for (int k = 0; k < count; ++k) {
                IDrawable* d = drawables.at(k);
                // Removing the drawable from the set as it is matched limits the loss to one
                // entry; a second entry of it, here or in an earlier simulation, is kept.
                if (removed.remove(d)) {
                    // The index loses only the entries that go: rebuilt, it
                    // freed and made again the lists of every drawable left.
                    unindexDrawable(m_pairDrawableIndex[view][simulation], ids.at(k), d);
                    continue;
                }
                // Closes the gaps in place, moving drawables and ids together so that they stay
                // parallel. With A, B, C and B removed, C moves from slot 2 to slot 1 and the
                // lists are cut to kept = 2.
                if (kept != k) {
                    drawables[kept] = d;
                    ids[kept] = ids.at(k);
                }
                ++kept;
            }
            if (kept == count) {
                continue;
            }
            if (kept > 0) {
                drawables.resize(kept);
                ids.resize(kept);
                continue;
            }
            // An emptied simulation must leave all four per-simulation lists at the same position,
            // or the later simulations would be paired with the wrong drawables.
            m_viewSimulationIdList[view].remove(simulation);
            pairs.remove(simulation);
            m_pairDrawableIdList[view].remove(simulation);
            m_pairDrawableIndex[view].remove(simulation);
            simulationLeft = true;
        }
        removed.clear();
        // Simulations behind a removed one have moved down, so their stored positions are stale.
        // If 7, 9, 12 loses 9, then 12 is now at 1 instead of 2. One rebuild covers all the
        // simulations lost in this view.
        if (simulationLeft) {
            QHash<qint64, int>& simulations = m_viewSimulationIndex[view];
            simulations.clear();
            const QVector<qint64>& ids = m_viewSimulationIdList.at(view);
            for (int k = 0; k < ids.size(); ++k) {
                simulations.insert(ids.at(k), k);
            }
        }
    }

    // Each removal takes the first remaining registration of the drawable.
    const int count = m_drawableList.size();
    int kept = 0;
    for (int k = 0; k < count; ++k) {
        IDrawable* d = m_drawableList.at(k);
        const auto it = m_removals.find(d);
        // The count is the number of noted removals: a drawable registered three times with a
        // count of 2 loses its first two entries and keeps the third. A spent count stays in the
        // hash at zero, hence the test.
        if (it != m_removals.end() && it.value() > 0) {
            --it.value();
            // The registrations of an id are indexed in list order: the
            // first one of the drawable there is this one.
            unindexDrawable(m_drawableIndex, m_drawableIdList.at(k), d);
            continue;
        }
        if (kept != k) {
            m_drawableList[kept] = d;
            m_drawableIdList[kept] = m_drawableIdList.at(k);
        }
        ++kept;
    }
    m_removals.clear();
    if (kept != count) {
        m_drawableList.resize(kept);
        m_drawableIdList.resize(kept);
    }
}

void CDrawableManager::addDrawable(qint64 viewId, qint64 simulationId, IDrawable* drawable)
{
    // Noted removals go first, since they are matched by pointer: a drawable removed and added
    // again within a batch would otherwise lose its new entry too.
    applyRemovals();
    // The id is read once and stored beside the drawable. Removal works from the stored id, so it
    // finds the index entry even if the drawable's id has changed since, and it never calls into
    // the drawable.
    const qint64 drawableId = drawable->getId();

    int view = viewIndex(viewId);
    if (view < 0) {
        view = m_viewIdList.size();
        m_viewIdList.append(viewId);
        m_viewDrawableList.append(QVector<IDrawable*>());
        m_viewDrawableSet.append(QSet<const IDrawable*>());
        m_viewSimulationIdList.append(QVector<qint64>());
        m_pairDrawableList.append(QVector<QVector<IDrawable*>>());
        m_pairDrawableIdList.append(QVector<QVector<qint64>>());
        m_viewIndex.insert(viewId, view);
        m_viewSimulationIndex.append(QHash<qint64, int>());
        m_pairDrawableIndex.append(QVector<DrawableIndex>());
        m_viewRemovals.append(QSet<const IDrawable*>());
    }

    // A drawable registered under several simulations of a view appears once in the view's own
    // list, but once per registration in the lists below.
    if (!m_viewDrawableSet[view].contains(drawable)) {
        m_viewDrawableSet[view].insert(drawable);
        m_viewDrawableList[view].append(drawable);
    }

    int simulation = simulationIndex(view, simulationId);
    if (simulation < 0) {
        simulation = m_viewSimulationIdList[view].size();
        m_viewSimulationIdList[view].append(simulationId);
        m_pairDrawableList[view].append(QVector<IDrawable*>());
        m_pairDrawableIdList[view].append(QVector<qint64>());
        m_viewSimulationIndex[view].insert(simulationId, simulation);
        m_pairDrawableIndex[view].append(DrawableIndex());
    }

    m_pairDrawableList[view][simulation].append(drawable);
    m_pairDrawableIdList[view][simulation].append(drawableId);
    indexDrawable(m_pairDrawableIndex[view][simulation], drawableId, drawable);

    m_drawableList.append(drawable);
    m_drawableIdList.append(drawableId);
    indexDrawable(m_drawableIndex, drawableId, drawable);
    ++m_registrations[drawable];
    ++m_nRegistrationCount;
}

void CDrawableManager::removeDrawable(IDrawable* drawable)
{
    // Each removal takes one registration; without any, nothing is listed.
    const auto registered = m_registrations.find(drawable);
    if (registered == m_registrations.end()) {
        return;
    }
    if (--registered.value() == 0) {
        m_registrations.erase(registered);
    }
    ++m_nRemovalCount;
    const int viewCount = m_viewIdList.size();
    if (m_removalDepth > 0) {
        for (int view = 0; view < viewCount; ++view) {
            // The set is updated at once while the list waits for the pass, so a view notes the
            // drawable only if it still held it.
            if (m_viewDrawableSet[view].remove(drawable)) {
                m_viewRemovals[view].insert(drawable);
            }
        }
        ++m_removals[drawable];
        m_removalsNoted = true;
        return;
    }
    ++m_nRemovalPasses;
    for (int view = 0; view < viewCount; ++view) {
        if (!m_viewDrawableSet[view].remove(drawable)) {
            continue;
        }
        m_viewDrawableList[view].removeOne(drawable);

        QVector<QVector<IDrawable*>>& pairs = m_pairDrawableList[view];
        for (int simulation = pairs.size() - 1; simulation >= 0; --simulation) {
            const int at = pairs[simulation].indexOf(drawable);
            if (at < 0) {
                continue;
            }
            // The stored id must be read before the entry is removed, because the index entry is
            // found by it.
            const qint64 drawableId = m_pairDrawableIdList[view][simulation].at(at);
            pairs[simulation].remove(at);
            m_pairDrawableIdList[view][simulation].remove(at);
            unindexDrawable(m_pairDrawableIndex[view][simulation], drawableId, drawable);

            if (pairs[simulation].isEmpty()) {
                // The simulation leaves the view with its last drawable;
                // the simulations after it move down by one.
                m_viewSimulationIdList[view].remove(simulation);
                pairs.remove(simulation);
                m_pairDrawableIdList[view].remove(simulation);
                m_pairDrawableIndex[view].remove(simulation);
                QHash<qint64, int>& simulations = m_viewSimulationIndex[view];
                simulations.clear();
                const QVector<qint64>& ids = m_viewSimulationIdList.at(view);
                for (int k = 0; k < ids.size(); ++k) {
                    simulations.insert(ids.at(k), k);
                }
            }
            break;
        }
    }

    const int at = m_drawableList.indexOf(drawable);
    if (at >= 0) {
        const qint64 drawableId = m_drawableIdList.at(at);
        m_drawableList.remove(at);
        m_drawableIdList.remove(at);
        unindexDrawable(m_drawableIndex, drawableId, drawable);
    }
}

// Removal takes the drawable out of its old place before it is entered under the new view and its
// current simulation. Inside a batch the removal is only noted, and addDrawable() applies it
// before adding.
void CDrawableManager::moveDrawable(IDrawable* drawable, qint64 viewId)
{
    removeDrawable(drawable);
    drawable->setViewId(viewId);
    addDrawable(viewId, drawable->getSimulationId(), drawable);
}

// A simulationId of -1 asks for the whole view. The reference is to the registry's own list, so a
// caller that may add or remove drawables while iterating must take a copy.
const QVector<IDrawable*>& CDrawableManager::getDrawableItems(qint64 viewId, qint64 simulationId) const
{
    applyRemovals();
    const int view = viewIndex(viewId);
    if (view < 0) {
        return m_emptyDrawableList;
    }
    if (simulationId == -1) {
        return m_viewDrawableList.at(view);
    }
    const int simulation = simulationIndex(view, simulationId);
    return simulation < 0 ? m_emptyDrawableList : m_pairDrawableList.at(view).at(simulation);
}

const QVector<qint64>& CDrawableManager::getDrawableItemsId(qint64 viewId, qint64 simulationId) const
{
    applyRemovals();
    const int view = viewIndex(viewId);
    // Ids are kept only per simulation, so -1 gives an empty list here, not the ids of the whole
    // view.
    if (view < 0 || simulationId == -1) {
        return m_emptyIdList;
    }
    const int simulation = simulationIndex(view, simulationId);
    return simulation < 0 ? m_emptyIdList : m_pairDrawableIdList.at(view).at(simulation);
}

IDrawable* CDrawableManager::getDrawable(qint64 viewId, qint64 simulationId, qint64 drawableId) const
{
    applyRemovals();
    const int view = viewIndex(viewId);
    if (view < 0 || simulationId == -1) {
        return nullptr;
    }
    const int simulation = simulationIndex(view, simulationId);
    if (simulation < 0) {
        return nullptr;
    }
    return firstIndexed(m_pairDrawableIndex.at(view).at(simulation), drawableId);
}

// Searches all views and simulations; when several drawables share the id, the one registered
// first is returned, and null when there is none.
IDrawable* CDrawableManager::getDrawable(qint64 drawableId) const
{
    applyRemovals();
    return firstIndexed(m_drawableIndex, drawableId);
}

QVector<IDrawable*> CDrawableManager::getVariableDrawables(qint64 variableId) const
{
    applyRemovals();
    QVector<IDrawable*> result;
    for (const QVector<IDrawable*>& drawables : m_viewDrawableList) {
        for (IDrawable* drawable : drawables) {
            // One match among the three roles is enough, so a drawable is added once per view even
            // if it uses the variable twice. Passing -1 finds drawables with at least one role
            // unset.
            if (drawable->getScalarVariable() == variableId || drawable->getVectorVariable() == variableId
                || drawable->getThresholdVariable() == variableId) {
                result.append(drawable);
            }
        }
    }
    return result;
}

void CDrawableManager::refreshDrawables(qint64 viewId)
{
    applyRemovals();
    for (int view = 0; view < m_viewIdList.size(); ++view) {
        // A viewId of -1 refreshes every view.
        if (viewId != -1 && m_viewIdList.at(view) != viewId) {
            continue;
        }
        // A drawable may change the registry while it invalidates.
        const QVector<IDrawable*> drawables = m_viewDrawableList.at(view);
        for (IDrawable* drawable : drawables) {
            drawable->refresh();
        }
    }
}

CDrawableManager* DrawableManager()
{
    static CDrawableManager manager;
    return &manager;
}
