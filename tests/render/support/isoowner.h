// A stand-in owner of an iso-surface drawable: a selectable that keeps one
// cloud per item, recomputed by the real iso-surface cutter when stale, and
// that counts its refreshes. Header-only.
#pragma once

#include "render/isosurface.h"
#include "render/isosurfacecutter.h"
#include "render/pointcloudsource.h"
#include "simulation/simulationmanager.h"
#include "support/standinselectable.h"

class CIsoOwner : public CStandInSelectable, public IPointCloudSource
{
public:
    CIsoOwner(qint64 simulationId, qint64 viewId) : CStandInSelectable(nullptr, simulationId, viewId, -1, 9000) {}

    void addItem(qint64 itemId)
    {
        m_ids.append(itemId);
        m_refreshed.append(false);
        m_points.append(QVector<DVector3D>());
        m_nodeA.append(QVector<IVector3D>());
        m_nodeB.append(QVector<IVector3D>());
        m_weights.append(QVector<double>());
    }
    void markStale() { m_refreshed.fill(false); }

    qint64 getNotRefreshedPointCloudCount() const override { return m_refreshed.count(false); }
    quint64 getPointCloudRevision() const override { return quint64(m_refreshCount); }
    void refreshPointClouds() override
    {
        for (int i = 0; i < m_ids.size(); ++i) {
            if (m_refreshed.at(i) || m_ids.at(i) == -1)
                continue;
            m_refreshed[i] = true;
            ++m_refreshCount;
            CISOSurfaceCutter::SCloud cloud;
            const double t = SimulationManager()->getSimulationTimeCode(m_viewId, m_simulationId, false);
            CISOSurfaceCutter::cutItem(m_simulationId, m_ids.at(i), m_drawable->getISOVariable(),
                                       m_drawable->getISOValue(), t, cloud);
            m_points[i] = cloud.points;
            m_nodeA[i] = cloud.nodeA;
            m_nodeB[i] = cloud.nodeB;
            m_weights[i] = cloud.weights;
        }
    }
    const QVector<qint64>& getBaseItemIdList() const override { return m_ids; }
    const QVector<QVector<DVector3D>>& getPointsList() const override { return m_points; }
    const QVector<QVector<IVector3D>>& getNodeAList() const override { return m_nodeA; }
    const QVector<QVector<IVector3D>>& getNodeBList() const override { return m_nodeB; }
    const QVector<QVector<double>>& getWeightsList() const override { return m_weights; }

    CISOSurface* m_drawable = nullptr;
    QVector<qint64> m_ids;
    QVector<bool> m_refreshed;
    QVector<QVector<DVector3D>> m_points;
    QVector<QVector<IVector3D>> m_nodeA;
    QVector<QVector<IVector3D>> m_nodeB;
    QVector<QVector<double>> m_weights;
    int m_refreshCount = 0;
};

// A drawable owned by a stand-in owner over the items, showing the iso
// variable at the value.
struct SIsoScene
{
    std::unique_ptr<CIsoOwner> owner;
    std::unique_ptr<CISOSurface> drawable;

    // The drawable, when given, is a new one of the simulation and view that
    // the scene takes over.
    SIsoScene(qint64 simulationId, qint64 viewId, const QVector<qint64>& items, qint64 isoVariable, double isoValue,
              CISOSurface* given = nullptr)
        : owner(new CIsoOwner(simulationId, viewId)),
          drawable(given ? given : new CISOSurface(simulationId, viewId, -1))
    {
        for (qint64 item : items)
            owner->addItem(item);
        owner->m_drawable = drawable.get();
        drawable->setSelectable(owner.get());
        drawable->setISOVariable(isoVariable);
        drawable->setISOValue(isoValue);
    }
    ~SIsoScene()
    {
        if (drawable)
            drawable->setSelectable(nullptr);
    }
};
