// CPlaneIntersectDataFilter is the plane-intersection filter: it samples a
// simulation where one plane cuts a chosen set of selectables (the
// intersected items), for the time level its view shows or a range of
// levels. Per sample it offers the cut point, its arc length along the cut,
// the time of its level and the value of every variable there, and it shows
// the visible samples as a point cloud in its view. Each cut point is one
// sample; where the plane cuts surfaces the samples follow each cut line,
// and the arc length runs along the line from its first point.
#pragma once

#include "simulation/filters/samplepointcloud.h"
#include "simulation/internal/plaindatafilter.h"

#include <QVector>

#include <functional>

class CPlaneIntersector;

class CPlaneIntersectDataFilter : public CPlainDataFilter
{
    Q_OBJECT

public:
    // An empty item list takes the simulation's wall selectables of the view;
    // the plane starts across the items' largest extent, at mid-range.
    CPlaneIntersectDataFilter(qint64 simulationId, qint64 viewId, QVector<qint64> selectableIdList, bool registerFilter);
    // Removes the point cloud and deletes the intersectors.
    ~CPlaneIntersectDataFilter() override;

    void initializeProperties() override;
    QByteArray saveToByteArray() const override;
    bool loadFromByteArray(QByteArray bytes, double version) override;
    bool has3DDisplay() const override;
    void applyFilter(qint64 sampleLimit, bool notify) override;
    QVector<qint64> getDataIdList() const override;
    QString getDataIdName(qint64 dataId) const override;
    QIcon getDataIdIcon(qint64 dataId) const override;
    double getSampleData(qint64 sampleIndex, qint64 dataId) const override;
    QVector<double> getSampleData(qint64 dataId, QPoint range, bool visibleOnly) const override;
    using CDataFilter::getSampleData;
    QByteArray convertDataIdToByteArray(qint64 dataId) const override;
    qint64 convertByteArrayToDataId(QByteArray bytes) const override;
    void modifyProperty(QString name) override;
    void propertyParameterChanged(QString name, QString parameter) override;

    // The intersected items, kept by the filter and handed to every
    // intersector at each rebuild.
    const QVector<qint64>& getSubjectIdList() const { return m_subjectIdList; }
    // Replaces them, shows their number, rebuilds and updates the plane range.
    void setSubjectIdList(const QVector<qint64>& ids);
    // Rebuilds the time levels, the intersectors and the samples from the properties.
    void updateBaseSamples();
    // Gives the slider the range of the first intersector that has one. The
    // plane moves to the middle only when its value lies outside that range
    // or the user has just changed the normal.
    void updatePlaneRange();
    // The cut points of the visible samples, in sample order.
    QVector<DVector3D> getSampleXYZ() const;
    // The arc length of every sample along its cut line, computed when the
    // samples changed.
    const QVector<double>& ensureArcLengthCache() const;

    const QVector<double>& getTimeCodeList() const { return m_timeCodeList; }
    const QVector<CPlaneIntersector*>& getIntersectorList() const { return m_intersectorList; }
    qint64 getDisplaySelectableId() const { return m_pointCloud.id(); }
    // The unit normal the last rebuild cut with.
    DVector3D getPlaneNormal() const { return m_planeNormal; }

    // The point cloud: made on the first update while "IsVisible" is on,
    // given the visible samples on each update, shown or hidden with "IsVisible".
    void create3DDisplay();
    void update3DDisplay();
    void showHide3DDisplay();

    // The "Intersecting Items" dialog of the windows above this folder: the
    // selectables of the simulation and view whose base mask is 1, the
    // current items ticked. True when accepted, with the ticked ids.
    using ItemDialogRunner = std::function<bool(qint64 simulationId, qint64 viewId, const QVector<qint64>& ticked,
                                                QVector<qint64>& chosen)>;
    static void setItemDialogRunner(ItemDialogRunner runner);

public slots:
    void SlotSelectableDeleted(ISelectable* pSelectable);
    void SlotSelectableUpdated(ISelectable* pSelectable);
    void SlotSimulationTimeChanged(qint64 nViewId, qint64 nSimulationId);
    void SlotSimulationNameChanged(qint64 nSimulationId);

protected:
    // Samples whose node hole value is neither 1 nor missing, while "IgnoreHoles" is on.
    void removeHoleSamples(QVector<qint64>& candidates) const override;

private:
    // The normal the properties give, or the last valid one when they give
    // one of length 0 or with a non-finite component.
    DVector3D readNormal() const;
    DVector3D samplePoint(qint64 sampleIndex) const;
    void clearIntersectors();

    QVector<qint64> m_subjectIdList;
    QVector<double> m_timeCodeList;
    QVector<CPlaneIntersector*> m_intersectorList;
    QVector<qint64> m_sampleLevelList;
    QVector<qint64> m_sampleCloudList;
    QVector<qint64> m_samplePointList;
    // The cut line of each sample, numbered over all levels.
    QVector<qint64> m_sampleLineList;
    mutable QVector<double> m_arcLengthCache;
    DVector3D m_planeNormal{1, 0, 0};
    // Set by an edit of the normal; the next range update re-centres the plane.
    bool m_bNormalEdited = false;
    CSamplePointCloud m_pointCloud{*this, false, [this] { return getSampleXYZ(); }};
};
