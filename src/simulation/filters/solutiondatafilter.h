// CSolutionDataFilter is the solution points filter: it samples the solution
// of one item at points in space, either evenly spaced on the segment
// between two points and located on the surface of the selectable it was
// made on ("Line (2 Points)"), or along the cut of a boundary-condition
// surface by the plane of a coordinate surface ("BC/Coord Surface
// Intersection"). It keeps positions and interpolation stencils, not values:
// a value is computed from the solution of the sample's time level when it
// is asked for. It shows its samples, its line and a highlighted sample in
// its 3D view, takes its two points from picks in a view, and keeps its
// settings in its properties.
#pragma once

#include "simulation/internal/plaindatafilter.h"
#include "simulation/samplerecords.h"

#include <QVector>

class IDrawable;
class IStructredSolution;

class CSolutionDataFilter : public CPlainDataFilter
{
    Q_OBJECT

public:
    // A filter on the item (loading a saved filter); registered with the
    // data filter manager when asked.
    CSolutionDataFilter(qint64 simulationId, qint64 viewId, qint64 itemId, bool registerFilter);
    // A filter on the selectable's simulation, view and item, with the
    // selectable as its subject. An id that names no selectable leaves
    // view, simulation, item and subject -1.
    CSolutionDataFilter(qint64 selectableId, bool registerFilter);
    // Ends a pending pick and deletes the display drawables.
    ~CSolutionDataFilter() override;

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

    // The time code of the sample's level, -1 when it has none.
    double getSampleTimeCode(qint64 sampleIndex) const;
    // The arc length of every sample along the samples of its time level,
    // built when the samples changed.
    const QVector<double>& ensureArcLengthCache() const;
    // One sample per grid node (or cell) of the item, for a sample type
    // that neither sampler knows.
    void updateBaseSamples();

    // Runs the sampler of "Type".
    void updateSampleData();
    // Shows the editors that "Type" uses and hides the others.
    void updateSampleSourceVisibility();
    // The line sampler: "NumSamples" points from Point1 to Point2, located
    // on the subject's surface, repeated for every sampled time level.
    void updateSampleDataFromLine();
    // The intersection sampler: the cut of the chosen boundary surface by
    // the chosen coordinate surface's plane; with fromSampleCount the curve
    // is resampled to "NumSamples" points, else "NumSamples" becomes its
    // natural point count.
    void updateSampleDataFromBCCoordIntersection(bool fromSampleCount);
    // Fill the choices of "BCSelection" and "CoordSurfSelection".
    void populateBCComboBox();
    void populateCoordSurfComboBox();

    // The display: sample cloud, line and end markers, highlighted sample.
    void create3DDisplay();
    void update3DDisplay();
    void showHide3DDisplay();
    void updateHighlightedSampleDisplay();

    // State read by tests and views.
    bool isPickPending() const { return m_nPickTarget != -1; }
    qint64 getPickTarget() const { return m_nPickTarget; }
    const DVector3D& getPoint1() const { return m_point1; }
    const DVector3D& getPoint2() const { return m_point2; }
    bool isPoint1Set() const { return m_bPoint1Set; }
    bool isPoint2Set() const { return m_bPoint2Set; }
    qint64 getSamplesPerTimeLevel() const { return m_nSamplesPerTimeLevel; }
    qint64 getNaturalPointCount() const { return m_nNaturalPointCount; }
    qint64 getChosenBCSurfaceId() const { return m_nChosenBCSurfaceId; }
    qint64 getChosenCoordSurfaceId() const { return m_nChosenCoordSurfaceId; }
    const QVector<qint64>& getBCChoiceIds() const { return m_bcChoiceIds; }
    const QVector<qint64>& getCoordSurfChoiceIds() const { return m_coordSurfChoiceIds; }
    const QVector<DVector3D>& getSamplePositions() const { return m_samplePositions; }
    const QVector<qint64>& getSampleLevelIndices() const { return m_sampleLevelIndices; }
    const QVector<double>& getTimeCodeList() const { return m_timeCodes; }
    const QVector<DVector3D>& getSurfaceVertices() const { return m_surfaceVertices; }
    const QVector<qint64>& getVertexNodeMap() const { return m_vertexNodeMap; }
    const QVector<SSampleTriangle>& getSurfaceTriangles() const { return m_surfaceTriangles; }
    const QVector<SSampleLocation>& getLocationRecords() const { return m_locationRecords; }
    const QVector<QVector<SSampleWeight>>& getNeighbourWeights() const { return m_neighbourWeights; }
    const QVector<bool>& getExactVertexFlags() const { return m_exactVertexFlags; }
    const QVector<SIntersectionPoint>& getIntersectionPolyline() const { return m_intersectionPolyline; }
    bool isCoordinateSurfaceSubject() const { return m_bCoordinateSurfaceSubject; }
    const QStringList& getAxisNameList() const { return m_axisNameList; }
    IDrawable* getSampleDisplay() const { return m_pSampleDisplay; }
    IDrawable* getLineDisplay() const { return m_pLineDisplay; }
    IDrawable* getEndPointDisplay() const { return m_pEndPointDisplay; }
    IDrawable* getHighlightMarker() const { return m_pHighlightMarker; }

public slots:
    void SlotSimulationTimeChanged(qint64 nViewId, qint64 nSimulationId);
    void SlotSampleSelected(qint64 nId, QVector<qint64> nSampleIndexList, qint64 nSourceItemId);
    void handleMouseClick(DVector3D point, IVector3D index) override;
    void modifyProperty(QString name) override;

protected:
    // The range filters of this kind hide nothing; their number is shown.
    bool isRangeFilterApplied() const override;

private:
    void connectSlots();
    void endPick();
    // The common end of both samplers: counts, flags, filtering, display
    // and the signal.
    void finishSampling();
    // The sampled time levels as both samplers read them.
    void collectTimeCodes();
    // The surface of the subject for the line sampler; whether triangles
    // came with it.
    bool collectSubjectSurface();
    // The intersection run; the natural point count is set when asked.
    void runIntersection(bool fromSampleCount, bool setNaturalCount);
    // Point1 or Point2 from its text, when the text is not empty.
    bool readPointText(int which);
    // The value of a variable at sample a (Algorithms of the sample access).
    double variableValue(qint64 sampleIndex, qint64 variableId) const;
    double cutVertexValue(qint64 vertex, qint64 variableId, double timeCode) const;
    qint64 sampleCountCap() const;
    void refreshView() const;

    bool m_bSuspend = false;
    bool m_bBusy = false;
    QVector<qint64> m_sampleLevelIndices;
    QVector<DVector3D> m_samplePositions;
    mutable QVector<double> m_arcLengthCache;
    bool m_bCoordinateSurfaceSubject = false;
    QVector<DVector3D> m_surfaceVertices;
    QVector<qint64> m_vertexNodeMap;
    QVector<SSampleTriangle> m_surfaceTriangles;
    QVector<SSampleLocation> m_locationRecords;
    qint64 m_nNeighbourCount = 4;
    QVector<QVector<SSampleWeight>> m_neighbourWeights;
    QVector<bool> m_exactVertexFlags;
    QStringList m_axisNameList;
    QVector<double> m_timeCodes;
    qint64 m_nSamplesPerTimeLevel = 0;
    int m_nTypeCache = 0;
    DVector3D m_point1;
    DVector3D m_point2;
    bool m_bPoint1Set = false;
    bool m_bPoint2Set = false;
    qint64 m_nRequestedSampleCount = 100;
    qint64 m_nNaturalPointCount = 0;
    qint64 m_nPickTarget = -1;
    qint64 m_nChosenBCSurfaceId = -1;
    qint64 m_nChosenCoordSurfaceId = -1;
    QVector<qint64> m_bcChoiceIds;
    QVector<qint64> m_coordSurfChoiceIds;
    QVector<SIntersectionPoint> m_intersectionPolyline;
    IDrawable* m_pSampleDisplay = nullptr;
    IDrawable* m_pLineDisplay = nullptr;
    IDrawable* m_pEndPointDisplay = nullptr;
    IDrawable* m_pHighlightMarker = nullptr;
};
