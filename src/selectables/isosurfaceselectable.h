// CISOSurfaceSelectable holds one iso-surface: the grid blocks (base items)
// it spans, one point cloud per base item with its refresh flag, and the
// drawable that keeps the iso variable and value and shows the surface. A
// cloud is recomputed only while its flag is false.
#pragma once

#include "render/isosurfacecutter.h"
#include "render/pointcloudsource.h"
#include "selectables/selectable.h"

#include <memory>
#include <vector>

class CISOSurface;

class CISOSurfaceSelectable : public CSelectable, public IPointCloudSource
{
    Q_OBJECT

public:
    CISOSurfaceSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId, bool addToManager);
    ~CISOSurfaceSelectable() override;

    // A registered copy in another view with the same items, clouds, flags
    // and display state (iso variable and value included); nothing is
    // recomputed.
    ISelectable* createDuplicate(qint64 viewId, qint64 itemId) override;

    // "ISO Surface: variable = value".
    QString getStatusbarString() const override;
    // The iso variable's name (or "Not Set") and the iso value.
    QString getColumnText(qint64 column) const override;
    // The extremes of a variable over the clouds' vertices, each carried
    // from its edge ends; a vertex on an edge with a hole end is left out.
    SScalarExtreme getScalarExtreme(qint64 variableId) const override;

    // A known id changes nothing; a new one comes with a stale, empty cloud.
    void addBaseItemId(qint64 id);
    void removeBaseItemId(qint64 id);

    // The items the user chose; each brings itself and its descendants
    // that have a grid as base items (once each).
    void addItemId(qint64 id);
    void setItemIdList(const QVector<qint64>& ids);
    // Base items no remaining item brings go; those of an item the
    // simulation no longer knows stay.
    void removeItemId(qint64 id);
    const QVector<qint64>& getItemIdList() const { return m_itemIdList; }

    // A different variable or value marks every cloud stale and tells the
    // drawable and the selectable manager.
    virtual void setISOVariable(qint64 variableId);
    virtual qint64 getISOVariable() const;
    virtual void setISOValue(double value);
    virtual double getISOValue() const;

    qint64 getNotRefreshedPointCloudCount() const override;
    void refreshPointClouds() override;
    quint64 getPointCloudRevision() const override { return m_nPointCloudRevision; }
    // Recomputes cloud index (marked current first, so that missing data
    // leaves it current and empty).
    void refreshPointCloud(qint64 index);

    const QVector<qint64>& getBaseItemIdList() const override { return m_baseItemIdList; }
    const QVector<QVector<DVector3D>>& getPointsList() const override { return m_pointsList; }
    const QVector<QVector<IVector3D>>& getNodeAList() const override { return m_nodeAList; }
    const QVector<QVector<IVector3D>>& getNodeBList() const override { return m_nodeBList; }
    const QVector<QVector<double>>& getWeightsList() const override { return m_weightsList; }

    CISOSurface* getDrawable() const { return m_pDrawable; }

    CISOSurface* m_pDrawable = nullptr;
    QVector<qint64> m_baseItemIdList;
    QVector<qint64> m_itemIdList;
    QVector<bool> m_refreshedList;
    quint64 m_nPointCloudRevision = 0;
    QVector<QVector<DVector3D>> m_pointsList;
    QVector<QVector<IVector3D>> m_nodeAList;
    QVector<QVector<IVector3D>> m_nodeBList;
    QVector<QVector<double>> m_weightsList;

public slots:
    // A time change of this selectable's view and simulation marks every
    // cloud stale.
    void SlotSimulationTimeChanged(qint64 viewId, qint64 simulationId);

private:
    void markAllStale();
    // Per base item, the computed solution its cuts read, evaluated once.
    std::vector<std::unique_ptr<CISOSurfaceCutter::SKeptSolution>> m_keptSolutions;
    // The item and its descendants that have a grid, in that order.
    QVector<qint64> baseItemsOf(qint64 itemId) const;
};
