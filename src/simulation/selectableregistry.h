// ISelectableRegistry is the selectable registry as documents and items see
// it: lookups of the selectables of an item or a simulation in a view, their
// removal and panel updates, and the creation of an item's main selectable
// and of the point clouds that show where data filters sample.
// The selectable manager implements it and installs itself at start-up;
// until then SelectableRegistry() is null and items keep no selectables.
#pragma once

#include "core/dvector3d.h"

#include <QByteArray>
#include <QPointF>
#include <QVector>

class CSelectableRegistrySignals;
class ISelectable;

class ISelectableRegistry
{
public:
    virtual ~ISelectableRegistry();

    // View -1 gathers every view; mask -1 takes every category.
    virtual QVector<ISelectable*> getItemSelectableList(qint64 viewId, qint64 simulationId, qint64 itemId,
                                                        qint64 mask) = 0;
    // View -1 searches every view, simulation -1 matches any simulation.
    virtual ISelectable* getSelectable(qint64 viewId, qint64 simulationId, qint64 selectableId) const = 0;
    virtual QVector<ISelectable*> getSelectableList(qint64 viewId, qint64 simulationId, qint64 mask,
                                                    bool exactMask) = 0;
    virtual QVector<qint64> convertSelectableToId(const QVector<ISelectable*>& selectables) const = 0;
    // The selectables the ids name in the view and simulation, in the ids'
    // order, leaving out those that are gone: what a caller that kept ids
    // across an event loop (a question, a dialog, a repaint) looks up after it.
    QVector<ISelectable*> findSelectables(qint64 viewId, qint64 simulationId, const QVector<qint64>& ids) const;
    // The selectables of the simulation in the view whose drawables are
    // visible; mask -2 is the mask the simulation's module uses now.
    virtual QVector<ISelectable*> getVisibleSelectableList(qint64 viewId, qint64 simulationId, qint64 mask) = 0;
    // The union of the selectables' colormap ranges, or with dataRange of the
    // value ranges of the data they show; (DBL_MAX, -DBL_MAX) for none.
    virtual QPointF getSelectableRange(const QVector<ISelectable*>& list, bool dataRange) const = 0;
    // The union of the whole value ranges, in the view and simulation, of
    // the scalar variables the selectables show; (DBL_MAX, -DBL_MAX) for none.
    virtual QPointF getSelectableVariableRange(qint64 viewId, qint64 simulationId,
                                               const QVector<ISelectable*>& list) const = 0;
    // Unregisters the selectable, telling its handlers and item panel, and
    // deletes it when asked.
    virtual void removeSelectable(ISelectable* selectable, bool deleteIt) = 0;
    // Makes the item panel renew the selectable's row.
    virtual void updateSelectable(ISelectable* selectable) = 0;
    // Removals made while a batch is open (batches nest) are told and leave
    // the lookups at once, and the registry's lists together when the
    // outermost batch ends, in one pass per list, with the same result as
    // removing them one by one. A registry without batches removes each at once.
    virtual void beginRemovals() {}
    virtual void endRemovals() {}
    // A new registered item selectable (a CItemSelectable) for a whole item.
    virtual ISelectable* createItemSelectable(qint64 mask, qint64 simulationId, qint64 viewId,
                                              qint64 itemId) = 0;
    // A new registered point-cloud selectable (a CPointCloudSelectable) that
    // draws the points, and the replacement of the points of one.
    virtual ISelectable* createPointCloudSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId,
                                                    const QVector<DVector3D>& points) = 0;
    virtual void setPointCloudPoints(ISelectable* pointCloud, const QVector<DVector3D>& points) = 0;
    // References to selectables that survive a save and a load: the bytes of
    // the listed ones, and the ids of the selectables of a view and
    // simulation that such bytes name, in the stored order (entries that
    // match nothing left out).
    virtual QByteArray saveSelectableIdentification(QVector<qint64> ids) const = 0;
    virtual QVector<qint64> getSelectableFromIdentification(QByteArray bytes, qint64 viewId,
                                                            qint64 simulationId) const = 0;

    // The registry's notifications that code below the selectables follows;
    // null where it gives none.
    virtual CSelectableRegistrySignals* getSignals() { return nullptr; }

    // Makes the registry reachable through SelectableRegistry(); null removes it.
    static void install(ISelectableRegistry* registry);
};

// The installed selectable registry, or null.
ISelectableRegistry* SelectableRegistry();

// Opens a removal batch of the installed registry, if any, for its lifetime.
class CSelectableRemovalBatch
{
public:
    CSelectableRemovalBatch() : m_registry(SelectableRegistry())
    {
        if (m_registry)
            m_registry->beginRemovals();
    }
    ~CSelectableRemovalBatch()
    {
        if (m_registry)
            m_registry->endRemovals();
    }
    CSelectableRemovalBatch(const CSelectableRemovalBatch&) = delete;
    CSelectableRemovalBatch& operator=(const CSelectableRemovalBatch&) = delete;

private:
    ISelectableRegistry* m_registry;
};
// The installed registry's notifications, or null.
CSelectableRegistrySignals* SelectableRegistrySignals();
