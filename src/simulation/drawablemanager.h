// CDrawableManager is the registry of every drawable the 3D views show, by
// view and by simulation within a view. Drawables register themselves when
// made and leave when their deletion starts; the registry owns none of them.
#pragma once

#include <QHash>
#include <QSet>
#include <QVector>
#include <QtGlobal>

class IDrawable;

class CDrawableManager
{
public:
    CDrawableManager();
    virtual ~CDrawableManager();
    CDrawableManager(const CDrawableManager&) = delete;
    CDrawableManager& operator=(const CDrawableManager&) = delete;

    // Registers the drawable under the view and the simulation. A drawable is
    // registered once; remove it before registering it under other ids.
    void addDrawable(qint64 viewId, qint64 simulationId, IDrawable* drawable);
    // Unregisters the drawable; one that is not registered changes nothing.
    // A view stays known even when its last drawable leaves; a simulation
    // leaves a view with its last drawable there.
    void removeDrawable(IDrawable* drawable);
    // Re-registers the drawable under another view and its own simulation.
    void moveDrawable(IDrawable* drawable, qint64 viewId);

    // Removals made while a batch is open (batches nest) leave the lists
    // together when the outermost one ends, in one pass per list, with the
    // same result as removing them one by one. Any lookup or registration
    // in between first applies the removals noted so far.
    void beginRemovals();
    void endRemovals();
    // Opens a removal batch for its lifetime.
    class CRemovalBatch
    {
    public:
        explicit CRemovalBatch(CDrawableManager* manager) : m_manager(manager) { m_manager->beginRemovals(); }
        ~CRemovalBatch() { m_manager->endRemovals(); }
        CRemovalBatch(const CRemovalBatch&) = delete;
        CRemovalBatch& operator=(const CRemovalBatch&) = delete;

    private:
        CDrawableManager* m_manager;
    };

    // The drawables of the view (simulation -1) or of one simulation in the
    // view, in registration order; an empty list when there are none. The
    // reference points into the registry: copy it before changing the registry.
    const QVector<IDrawable*>& getDrawableItems(qint64 viewId, qint64 simulationId) const;
    // The ids of the drawables of one simulation in the view, parallel to
    // getDrawableItems; empty for simulation -1.
    const QVector<qint64>& getDrawableItemsId(qint64 viewId, qint64 simulationId) const;
    // The first drawable with the id among those of the simulation in the
    // view, or null.
    IDrawable* getDrawable(qint64 viewId, qint64 simulationId, qint64 drawableId) const;
    // The first registered drawable with the id, or null.
    IDrawable* getDrawable(qint64 drawableId) const;
    // The drawables that show the variable as scalar or vector, once per view
    // that shows them.
    QVector<IDrawable*> getVariableDrawables(qint64 variableId) const;
    // Makes every drawable of the view (of every view for -1) rebuild its
    // prepared parts at its next paint.
    void refreshDrawables(qint64 viewId);

    // The walks over the lists that removals took (one per removal outside
    // a batch, one per batch), for the tests to count.
    quint64 m_nRemovalPasses = 0;

    // Counts of the registrations and of the removals (noted or made) so
    // far. While the removals stay as counted, a drawable getDrawable gave
    // for an id is still the one it gives; while both do, so is a null.
    quint64 registrationCount() const { return m_nRegistrationCount; }
    quint64 removalCount() const { return m_nRemovalCount; }

private:
    // Drawables by id in list order, so that the first one with an id is
    // found without walking a list.
    using DrawableIndex = QHash<qint64, QVector<IDrawable*>>;

    int viewIndex(qint64 viewId) const;
    int simulationIndex(int view, qint64 simulationId) const;
    static void indexDrawable(DrawableIndex& index, qint64 drawableId, IDrawable* drawable);
    static void unindexDrawable(DrawableIndex& index, qint64 drawableId, IDrawable* drawable);
    static IDrawable* firstIndexed(const DrawableIndex& index, qint64 drawableId);
    // Takes the noted removals out of the lists; const so that lookups can
    // call it: the registry is never made const itself.
    void applyRemovals() const;
    void applyNotedRemovals();

    const QVector<IDrawable*> m_emptyDrawableList;
    const QVector<qint64> m_emptyIdList;
    // Every view that ever received a drawable, in order of first registration.
    QVector<qint64> m_viewIdList;
    // Per view, same index as m_viewIdList.
    QVector<QVector<IDrawable*>> m_viewDrawableList;
    // The drawables of each view's list, to tell a registered one without a scan.
    QVector<QSet<const IDrawable*>> m_viewDrawableSet;
    QVector<QVector<qint64>> m_viewSimulationIdList;
    // Per view and simulation, same indexes as m_viewSimulationIdList.
    QVector<QVector<QVector<IDrawable*>>> m_pairDrawableList;
    QVector<QVector<QVector<qint64>>> m_pairDrawableIdList;
    // Every registration, parallel lists in registration order.
    QVector<qint64> m_drawableIdList;
    QVector<IDrawable*> m_drawableList;

    // Lookup indexes kept in step with the lists above.
    QHash<qint64, int> m_viewIndex;
    QVector<QHash<qint64, int>> m_viewSimulationIndex;
    QVector<QVector<DrawableIndex>> m_pairDrawableIndex;
    DrawableIndex m_drawableIndex;

    // The open removal batches, and what they removed: per view the drawables
    // that left its set, and how many times each drawable was removed.
    int m_removalDepth = 0;
    bool m_removalsNoted = false;
    QVector<QSet<const IDrawable*>> m_viewRemovals;
    QHash<const IDrawable*, int> m_removals;
    // How many registrations each drawable has: a drawable that has none
    // (one that left before its deletion, as a deleted selectable's do)
    // leaves nothing, without a walk over the lists.
    QHash<const IDrawable*, int> m_registrations;
    quint64 m_nRegistrationCount = 0;
    quint64 m_nRemovalCount = 0;
};

CDrawableManager* DrawableManager();
