// CSelectableManager is the one registry of every selectable by view and
// simulation: lookups, selection commands, references as identification
// bytes, and the signals that panels, views and docks follow.
#pragma once

#include "core/dvector3d.h"
#include "simulation/selectableregistry.h"
#include "simulation/selectableregistrysignals.h"

#include <QHash>
#include <QObject>
#include <QPointF>
#include <QSet>
#include <QVector>

class ISelectable;

class CSelectableManager : public CSelectableRegistrySignals, public ISelectableRegistry
{
    Q_OBJECT

public:
    CSelectableManager();
    ~CSelectableManager() override;

    // Registration and notification.
    void addSelectable(ISelectable* selectable);
    void removeSelectable(ISelectable* selectable, bool deleteIt) override;
    void beginRemovals() override;
    void endRemovals() override;
    void moveSelectable(ISelectable* selectable, qint64 viewId);
    void updateSelectable(ISelectable* selectable) override;
    void highlightChanged(ISelectable* selectable);
    bool isFound(ISelectable* selectable) const;
    // Whether the selectable is registered in the view.
    bool isFound(const ISelectable* selectable, qint64 viewId) const;
    // A registered selectable's item id changed: its place in the lookups by
    // item follows (CSelectable::setItemId calls it).
    void itemChanged(ISelectable* selectable);
    ISelectable* createItemSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId) override;
    ISelectable* createPointCloudSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId,
                                            const QVector<DVector3D>& points) override;
    void setPointCloudPoints(ISelectable* pointCloud, const QVector<DVector3D>& points) override;

    // Masks: -1 tests nothing, -2 is the mask in use (the module's current mask).
    qint64 getUsedMask(qint64 simulationId, qint64 mask) const;
    ISelectable* getSelectable(qint64 viewId, qint64 simulationId, qint64 id) const override;
    QVector<qint64> getSelectableMaskList(const QVector<ISelectable*>& list) const;
    QVector<qint64> convertSelectableToId(const QVector<ISelectable*>& list) const override;
    QVector<ISelectable*> convertIdToSelectable(const QVector<qint64>& ids) const;
    const QVector<ISelectable*>& getAllViewSelectableList(qint64 viewId) const;
    const QVector<ISelectable*>& getAllSimulationSelectableList(qint64 viewId, qint64 simulationId) const;
    QVector<ISelectable*> getSelectableList(const QVector<ISelectable*>& list, qint64 mask) const;
    QVector<ISelectable*> getSelectableList(qint64 viewId, qint64 simulationId, qint64 mask,
                                            bool useBaseMask) override;
    QVector<ISelectable*> getVisibleSelectableList(qint64 viewId, qint64 simulationId, qint64 mask) override;
    QVector<ISelectable*> getSelectedSelectableList(qint64 viewId, qint64 simulationId, qint64 mask);
    QVector<ISelectable*> getItemSelectableList(qint64 viewId, qint64 simulationId, qint64 itemId,
                                                qint64 mask) override;
    QVector<ISelectable*> getDataFilterSelectableList(qint64 viewId, qint64 simulationId, qint64 dataFilterType);
    QPointF getSelectableRange(const QVector<ISelectable*>& list, bool dataRange) const override;
    DVector3D getSelectableMinXYZ(const QVector<qint64>& ids) const;
    DVector3D getSelectableMaxXYZ(const QVector<qint64>& ids) const;
    QVector<qint64> getSelectableVariableIdList(const QVector<ISelectable*>& list) const;
    QPointF getSelectableVariableRange(qint64 viewId, qint64 simulationId,
                                       const QVector<ISelectable*>& list) const override;

    // Selection commands; each refreshes the view and the item panel itself.
    void selectAll(qint64 viewId, qint64 simulationId);
    void deselectAll(qint64 viewId, qint64 simulationId);
    void toggleAll(qint64 viewId, qint64 simulationId);
    void selectOnly(qint64 viewId, qint64 simulationId, ISelectable* selectable);
    void selectOnly(qint64 viewId, qint64 simulationId, QVector<ISelectable*> selectables);
    void selectOnly(qint64 viewId, qint64 simulationId, const QVector<qint64>& itemIds);

    // References that survive a save and a load.
    QByteArray saveSelectableIdentification(QVector<qint64> ids) const override;
    QVector<qint64> getSelectableFromIdentification(QByteArray bytes, qint64 viewId,
                                                    qint64 simulationId) const override;
    QVector<qint64> getSelectableFromIdentification(QByteArray bytes, QVector<qint64> oldViewIds,
                                                    QVector<qint64> newViewIds) const;

    // The selectable under the mouse pointer; the views write it.
    ISelectable* m_pHoveredSelectable = nullptr;
    // The walks over a view's lists that removals took (one per removal
    // outside a batch, one per batch), for the tests to count.
    quint64 m_nRemovalPasses = 0;

    CSelectableRegistrySignals* getSignals() override { return this; }

    // SignalSelectableDeleted and SignalUpdateSelectable are
    // CSelectableRegistrySignals', for the code below the selectables.
signals:
    void SignalSelectableCreated(ISelectable* pSelectable);
    void SignalSelectableMaskChanged(ISelectable* pSelectable);
    void SignalSelectableDoubleClicked(ISelectable* pSelectable);
    void SignalSelectableDoubleClicked(QVector<ISelectable*> pSelectableList);
    void SignalSelectableDisplayOnNodes(ISelectable* pSelectable);
    void SignalSelectionChanged(qint64 nViewId, qint64 nSimulationId);

private:
    // The selectables of one view and simulation by item: each item's list
    // in the order of the pair's list, and each member's place in that order
    // (a number that grows with every registration) with the item it is
    // filed under.
    struct ItemIndex
    {
        struct Member
        {
            quint64 order = 0;
            qint64 itemId = -1;
        };
        QHash<qint64, QVector<ISelectable*>> byItem;
        QHash<const ISelectable*, Member> members;
        quint64 next = 0;

        void add(ISelectable* selectable);
        void remove(ISelectable* selectable);
        void move(ISelectable* selectable, qint64 itemId);
    };

    struct View
    {
        qint64 viewId = -1;
        QVector<ISelectable*> selectables;
        QVector<qint64> ids;
        QVector<qint64> simulationIds;
        QVector<QVector<ISelectable*>> simulationLists;
        // Per pair: whether its ids were appended in ascending order, and
        // its selectables by the id they had when they were added.
        QVector<bool> ordered;
        QVector<QHash<qint64, ISelectable*>> index;
        QVector<ItemIndex> items;
        // Every selectable of the view, for membership tests.
        QSet<const ISelectable*> members;
        // Removed inside a batch: out of the members and the lookups by id
        // and item, still in the lists until the batch ends.
        QSet<const ISelectable*> leaving;
    };

    int viewIndex(qint64 viewId) const;
    // Takes the selectables removed inside the batch out of the lists; const
    // so that lookups can call it: the manager is never made const itself.
    void applyRemovals() const;
    void applyNotedRemovals();
    ISelectable* findInPair(const View& view, int pair, qint64 id) const;
    void refreshAfterSelection(qint64 viewId, qint64 simulationId);
    QVector<qint64> readIdentification(QByteArray bytes, const QVector<qint64>* oldViewIds,
                                       const QVector<qint64>* newViewIds, qint64 viewId,
                                       qint64 simulationId) const;

    const QVector<ISelectable*> m_emptyList;
    QVector<View> m_views;
    int m_removalDepth = 0;
    bool m_removalsNoted = false;
};

// The process-wide selectable manager.
CSelectableManager* SelectableManager();
