// CTimeHistoryDataFilter is the time-history filter: it follows scalar
// values at points picked on one surface of a 3D view (a block surface, a
// boundary-condition surface, a coordinate surface or a point cloud) through
// the time levels of a transient simulation. It gives one series per picked
// point (one scalar) or one per chosen scalar (first point), and the same
// values as samples: sample i is time level i + 1. A point's value is the
// inverse-distance blend of the surface's four nearest nodes, found once
// when the point is picked; on a coordinate surface it is the value at the
// nearest cut point. The picked points are drawn in red in the view.
#pragma once

#include "simulation/internal/plaindatafilter.h"
#include "simulation/pickedpoint.h"

#include <QColor>
#include <QVector>

class CPlaneIntersector;
class IDrawable;
class IGrid;

// What the series stand for.
enum TimeHistoryPlotMode_e : qint64
{
    TIMEHISTORY_MULTIPLE_POINTS = 0, // one series per picked point, one scalar
    TIMEHISTORY_MULTIPLE_SCALARS = 1 // one series per selected scalar, first point
};

// The x values of the series.
enum TimeHistoryTimeVariable_e : qint64
{
    TIMEHISTORY_TIME_INDEX = 0,
    TIMEHISTORY_TIME_STEP = 1,
    TIMEHISTORY_PHYSICAL_TIME = 2
};

class CTimeHistoryDataFilter : public CPlainDataFilter
{
    Q_OBJECT

public:
    // A bare filter, read back from stored bytes by the data-filter manager.
    CTimeHistoryDataFilter(qint64 simulationId, qint64 viewId);
    // A time history on the selectable's surface, simulation and view (a
    // literal view id needs its qint64 type to pick the other constructor).
    CTimeHistoryDataFilter(qint64 selectableId, bool registerFilter);
    ~CTimeHistoryDataFilter() override;

    void initializeProperties() override;
    void refreshDynamicProperties() override;
    bool has3DDisplay() const override;
    QVector<qint64> getDataIdList() const override;
    bool isDataIdNumber(qint64 dataId) const override;
    QString getDataIdName(qint64 dataId) const override;
    QIcon getDataIdIcon(qint64 dataId) const override;
    double getSampleData(qint64 sampleIndex, qint64 dataId) const override;
    QVector<double> getSampleData(qint64 dataId, QPoint range, bool visibleOnly) const override;
    using CDataFilter::getSampleData;
    void modifyProperty(QString name) override;
    void propertyParameterChanged(QString name, QString parameter) override;
    void handleMouseClick(DVector3D point, IVector3D index) override;
    QByteArray saveToByteArray() const override;
    bool loadFromByteArray(QByteArray bytes, double version) override;
    QByteArray convertDataIdToByteArray(qint64 dataId) const override;
    qint64 convertByteArrayToDataId(QByteArray bytes) const override;

    // Recounts the samples (one per time level) and re-applies the filters.
    void updateBaseSamples();
    // Moves the surface nodes to the grid of the view's time (rebuilt on
    // coordinate and block surfaces), then the picked points with them.
    void updateSurfaceNodePositions();
    void updatePickedPointPositions();

    // The surface nodes nearest to the point (at most four, nearest first,
    // an earlier node before a later one at the same distance) and their
    // inverse-distance weights; one node of weight 1 when the point lies
    // within 1e-6 of it.
    void computeInterpolationData(const DVector3D& point, qint64& nearestNode, QVector<qint64>& nodeIndices,
                                  QVector<double>& weights) const;

    // The red point display: made when first shown, following the points.
    void create3DDisplay();
    void update3DDisplay();
    void showHide3DDisplay();
    IDrawable* getPointDisplay() const { return m_pPointDisplay; }

    void addPickedPoint(DVector3D point);
    void removePickedPoint(qint64 index);
    void clearPickedPoints();
    DVector3D getPickedPoint(qint64 index) const;

    void setSelectedScalarId(qint64 id);
    // At most two scalars: a third, or one already listed, changes nothing.
    void addSelectedScalarId(qint64 id);
    void removeSelectedScalarId(qint64 id);
    void setSelectedScalarIdList(QVector<qint64> ids);
    void setPlotMode(TimeHistoryPlotMode_e mode);
    void setTimeVariable(TimeHistoryTimeVariable_e variable);
    QString getTimeVariableName() const;

    TimeHistoryPlotMode_e getPlotMode() const { return m_ePlotMode; }
    TimeHistoryTimeVariable_e getTimeVariable() const { return m_eTimeVariable; }
    qint64 getSelectedScalarId() const { return m_nSelectedScalarId; }
    const QVector<qint64>& getSelectedScalarIdList() const { return m_selectedScalarIdList; }
    const QVector<DVector3D>& getPickedPointList() const { return m_pickedPointList; }
    const QVector<double>& getTimeCodeList() const { return m_timeCodeList; }
    qint64 getSurfaceSelectableId() const { return m_nSurfaceSelectableId; }
    const QVector<SPickedPoint>& getPickedPointRecords() const { return m_pickedPointRecords; }
    const QVector<DVector3D>& getSurfaceNodeList() const { return m_surfaceNodeList; }
    const QVector<qint64>& getSurfaceNodeIdList() const { return m_surfaceNodeIdList; }
    bool isCoordinateSurface() const { return m_bCoordinateSurface; }
    bool isStructuredSurface() const { return m_bStructuredSurface; }
    bool isPickPending() const { return m_bPickPending; }

    // The series the chart draws (virtual so that a chart can be shown
    // other series).
    virtual qint64 getSeriesCount() const;
    virtual QString getSeriesName(qint64 series) const;
    QColor getSeriesColor(qint64 series) const;
    // The ten series colours, made on first use.
    static const QVector<QColor>& s_seriesColors();
    // One (time, value) pair per time level; 999999 where there is no value.
    virtual void getSeriesData(qint64 series, QVector<double>& x, QVector<double>& y) const;

    // The x value of sample i as the time variable gives it; 999999 outside.
    double getTimeValueForIndex(qint64 sampleIndex) const;
    // The scalar at a picked point at a time code, from its interpolation
    // nodes; 999999 where there is none.
    double getScalarAtPointTime(qint64 pointIndex, qint64 scalarId, double timeCode) const;

public slots:
    void SlotSelectableDeleted(ISelectable* pSelectable);
    void SlotSimulationTimeChanged(qint64 nViewId, qint64 nSimulationId);
    void SlotSimulationNameChanged(qint64 nSimulationId);

protected:
    bool isRangeFilterApplied() const override;

private:
    void readTimeCodes();
    void connectSlots();
    void endPick();
    QStringList scalarChoiceList() const;
    QString surfaceName() const;
    QString variableName(qint64 id) const;
    void writePointCount();
    void announce();
    // The point list changed: count, samples, display and signal.
    void pointsChanged();

    // Reads the surface of the surface selectable's first drawable of a
    // known kind into the node lists.
    void captureSurface();
    void readCoordinateSurfaceNodes(CPlaneIntersector* intersector);
    void readStructuredSurfaceNodes(IGrid* grid);
    // The surface selectable's plane intersector, its clouds brought up to
    // date; null when the selectable is gone or no coordinate surface.
    CPlaneIntersector* coordinateIntersector() const;
    SPickedPoint buildPickedPoint(const DVector3D& point) const;

    qint64 m_nSurfaceSelectableId = -1;
    bool m_bCoordinateSurface = false;
    bool m_bStructuredSurface = false;
    IVector3D m_ijkMin;
    IVector3D m_ijkMax;
    // Direction held constant on a block surface (0 I, 1 J, 2 K) and its index.
    int m_nConstantDirection = 0;
    qint64 m_nConstantIndex = 1;
    // The interpolation candidates and one id per node: the grid node on a
    // boundary-condition surface, the position in the list on block
    // surfaces and point clouds, the position in its cut on coordinate
    // surfaces. A block surface also keeps each node's IJK.
    QVector<DVector3D> m_surfaceNodeList;
    QVector<qint64> m_surfaceNodeIdList;
    QVector<IVector3D> m_surfaceNodeIJKList;
    QVector<DVector3D> m_pickedPointList;
    QVector<SPickedPoint> m_pickedPointRecords;
    qint64 m_nSelectedScalarId = -1;
    QVector<qint64> m_selectedScalarIdList;
    QVector<double> m_timeCodeList;
    TimeHistoryPlotMode_e m_ePlotMode = TIMEHISTORY_MULTIPLE_POINTS;
    TimeHistoryTimeVariable_e m_eTimeVariable = TIMEHISTORY_PHYSICAL_TIME;
    bool m_bPickPending = false;
    // Set while the filter writes its own mode properties.
    bool m_bWritingProperty = false;
    IDrawable* m_pPointDisplay = nullptr;
    qint64 m_nNearestNodeCount = 4;
};
