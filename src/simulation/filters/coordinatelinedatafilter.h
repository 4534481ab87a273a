// CCoordinateLineDataFilter is the computational-line filter: it samples one
// structured item of a simulation at grid indices (one point, one line along
// an index direction or one constant-index surface) over the time level its
// view shows or a range of time levels. Per sample it offers the indices, the
// position, the arc length along the samples, the time and the value of every
// variable, and it shows the visible samples as a point cloud in its view.
#pragma once

#include "simulation/filters/samplepointcloud.h"
#include "simulation/internal/plaindatafilter.h"

#include <QVector>

class CCoordinateLineDataFilter : public CPlainDataFilter
{
    Q_OBJECT

public:
    // A filter on the item; registered with the data filter manager when asked.
    CCoordinateLineDataFilter(qint64 viewId, qint64 simulationId, qint64 itemId, bool registerFilter);
    // A filter on the selectable's item. On a block surface the line lies in
    // the surface's plane, across its longer in-plane index direction (the
    // second in-plane direction on a tie), halfway along the shorter one.
    // An id that names no selectable leaves view, simulation and item -1.
    CCoordinateLineDataFilter(qint64 selectableId, bool registerFilter);
    // Removes the point cloud from the selectable registry.
    ~CCoordinateLineDataFilter() override;

    void initializeProperties() override;
    QByteArray saveToByteArray() const override;
    bool loadFromByteArray(QByteArray bytes, double version) override;
    bool has3DDisplay() const override;
    void applyFilter(qint64 sampleLimit, bool notify) override;
    QVector<qint64> getDataIdList() const override;
    bool isDataIdNumber(qint64 dataId) const override;
    QString getDataIdName(qint64 dataId) const override;
    QIcon getDataIdIcon(qint64 dataId) const override;
    double getSampleData(qint64 sampleIndex, qint64 dataId) const override;
    QVector<double> getSampleData(qint64 dataId, QPoint range, bool visibleOnly) const override;
    using CDataFilter::getSampleData;
    QByteArray convertDataIdToByteArray(qint64 dataId) const override;
    qint64 convertByteArrayToDataId(QByteArray bytes) const override;
    void propertyParameterChanged(QString name, QString parameter) override;

    // Rebuilds the time levels and the samples from the properties, keeps the
    // selection of samples with the same indices and time code, and filters.
    void updateBaseSamples();
    // The arc length of every sample, computed when the samples changed.
    const QVector<double>& ensureArcLengthCache() const;
    // The positions of the visible samples, in sample order.
    QVector<DVector3D> getSampleXYZ() const;
    // The first sample with these indices and exactly this time code, or -1.
    qint64 getSampleIndex(IVector3D indices, double timeCode) const;

    const QVector<double>& getTimeCodeList() const { return m_timeCodeList; }
    const QVector<IVector3D>& getSampleIJKList() const { return m_sampleIJKList; }
    const QVector<double>& getSampleTimeList() const { return m_sampleTimeList; }
    qint64 getDisplaySelectableId() const { return m_pointCloud.id(); }

    // The point cloud: made on the first update while "IsVisible" is on,
    // given the visible samples on each update, shown or hidden with
    // "IsVisible".
    void create3DDisplay();
    void update3DDisplay();
    void showHide3DDisplay();

public slots:
    void SlotSimulationTimeChanged(qint64 nViewId, qint64 nSimulationId);
    void SlotSimulationNameChanged(qint64 nSimulationId);

protected:
    // Samples whose hole value at their level is not 1, while "IgnoreHoles" is on.
    void removeHoleSamples(QVector<qint64>& candidates) const override;

private:
    // The samples the properties ask for: the time codes, then per sample
    // its indices and time code, in sample order.
    void collectSamples(QVector<double>& timeCodes, QVector<IVector3D>& ijk, QVector<double>& times) const;
    void connectSlots();
    bool isNodePosition() const;

    bool m_bSuspend = false;
    QVector<double> m_timeCodeList;
    QVector<IVector3D> m_sampleIJKList;
    QVector<double> m_sampleTimeList;
    mutable QVector<double> m_arcLengthCache;
    CSamplePointCloud m_pointCloud{*this, true, [this] { return getSampleXYZ(); }};
};

// The arc length at each point: the straight distances between consecutive
// points added up, restarting at 0 wherever the level changes (no levels:
// one level). Empty when there are no points or the lists differ in length.
QVector<double> computeArcLengthList(const QVector<DVector3D>& points, const QVector<qint64>& levels);
