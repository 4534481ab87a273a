// CStreamlineSelectable stands for one set of streamlines in a 3D view: it
// keeps the seeds (points with an optional zone and cell) in its parameter
// pack, shows them as spheres, shows the lines its tracer integrates from
// them (with spheres running along them), persists the seeds and scales in
// the display state and integrates again after a load, once the velocity
// and a grid are there.
#pragma once

#include "selectables/selectable.h"
#include "simulation/streamlinetracer.h"

#include <QJsonObject>

class CMultiLineDrawable;
class CPlaneIntersector;
class CPointCloudDrawable;

class CStreamlineSelectable : public CSelectable
{
    Q_OBJECT

public:
    using StructuredContext = CStreamlineTracer::StructuredContext;
    using UnstructuredContext = CStreamlineTracer::UnstructuredContext;
    using Line = CStreamlineTracer::Line;

    CStreamlineSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId, bool addToManager);
    ~CStreamlineSelectable() override;

    // Seeds. Ids count up from the last seed's id (1 for the first).
    void addSeed(DVector3D point);
    void addSeed(DVector3D point, qint64 zoneId, IVector3D ijk);
    // One seed per point with consecutive ids; one redraw; nothing when empty.
    void addSeeds(const QVector<DVector3D>& points);
    void setSeedZoneIJK(qint64 seedId, qint64 zoneId, IVector3D ijk);
    // Moving or removing an id that is not a seed does nothing. A moved seed
    // forgets its zone and cell unless they are given.
    void updateSeedAtId(qint64 seedId, DVector3D point);
    void updateSeedAtId(qint64 seedId, DVector3D point, qint64 zoneId, IVector3D ijk);
    // Removes the seed and its line.
    void removeSeedAtId(qint64 seedId);
    DVector3D getSeed(qint64 seedId) const;
    IVector3D getSeedIJK(qint64 seedId) const;
    qint64 getSeedZoneId(qint64 seedId) const;
    qint64 getSeedCount() const;
    QVector<qint64> getSeedIdList() const;
    QVector<DVector3D> getSeedList() const;

    void updateSeedDrawable();
    void updateStreamlineDrawable(const QVector<Line>& lines);
    void setSeedSphereScale(double scale);
    void setAnimSphereScale(double scale);
    void applySeedAppearance();
    void setVisible(bool visible, bool withAttached) override;

    QByteArray saveIdentification() const override;
    bool isMatchIdentification(QByteArray bytes) const override;
    QByteArray saveDispToByteArray() const override;
    // Replaces the seeds with those of the state and schedules integration.
    bool loadDispFromByteArray(QByteArray bytes, double version) override;
    QJsonObject saveDispToJson() const;
    bool loadDispFromJson(const QJsonObject& object, double version);
    QString getStatusbarString() const override;
    QString getColumnText(qint64 column) const override;
    ISelectable* createDuplicate(qint64 viewId, qint64 itemId) override;

    // Integration after a display load: the first attempt on the next turn
    // of the event loop, then up to `attempts` more 50 ms apart while the
    // velocity or a usable grid is missing.
    void scheduleReintegrateAfterLoad();
    void reintegrateAfterLoadAttempt(int attempts);
    void scheduleReintegrateRetry(int attempts);

    // Every seed with the given direction, one line per seed in seed order;
    // shows a message when the velocity or the search tree is missing.
    QVector<Line> integrateSeedList(int direction);
    // One seed again with the stored direction; its line is replaced.
    bool reintegrateSeedAtId(qint64 seedId);
    void prebuildUnstructuredTree();

    CPlaneIntersector* m_pSeedingIntersector = nullptr;
    CPointCloudDrawable* m_pSeedDrawable = nullptr;
    CMultiLineDrawable* m_pLineDrawable = nullptr;
    bool m_bShowSeeds = true;
    double m_dSeedSphereScale = 1.0;
    double m_dAnimSphereScale = 1.0;
    CStreamlineTracer m_tracer;
    // Attempts made by the re-integration after the last load.
    int m_nReintegrateAttempts = 0;

public slots:
    void SlotSelectableDeleted(ISelectable* selectable);
    void SlotSelectableChanged(ISelectable* selectable);
    void SlotSimulationTimeChanged(qint64 viewId, qint64 simulationId);

private:
    CStreamlineTracer::Settings settings() const;
    qint64 nextSeedId() const;
    void storeSeed(qint64 id, const DVector3D& point);
    void seedsChanged();
    void refreshSimulationViews() const;
    // Removes every seed (a display load replaces them).
    void clearSeeds();
};
