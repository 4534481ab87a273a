// CForceDistributionDataFilter is the force and moment distribution filter:
// it cuts a straight line from a segment start to a segment end into N
// segments of equal length and, for every sampled time level, offers the
// pressure, viscous and total loads, the area and the centroid of the parts
// of its evaluated surfaces that lie between the planes normal to the line
// at each segment's ends (one sample per segment, or per surface and
// segment when surfaces are evaluated individually). Its 3D display is a
// point cloud of where the N + 1 segment planes cut the surfaces.
#pragma once

#include "core/dvector3d.h"
#include "simulation/filters/subjectdatafilter.h"
#include "simulation/forcesegment.h"
#include "simulation/internal/subjectrecordcache.h"

#include <QPointF>
#include <QVector>

#include <memory>
#include <vector>

class CPlaneIntersector;

class CForceDistributionDataFilter : public CSubjectDataFilter
{
    Q_OBJECT

public:
    CForceDistributionDataFilter(qint64 simulationId, qint64 viewId = -1, bool registerFilter = false);
    ~CForceDistributionDataFilter() override;

    void initializeProperties() override;
    void modifyProperty(QString name) override;
    void propertyParameterChanged(QString name, QString parameter) override;
    bool loadFromByteArray(QByteArray bytes, double version) override;
    bool has3DDisplay() const override;
    QVector<qint64> getDataIdList() const override;
    QString getDataIdName(qint64 dataId) const override;
    QIcon getDataIdIcon(qint64 dataId) const override;
    double getSampleData(qint64 sampleIndex, qint64 dataId) const override;
    using CSubjectDataFilter::getSampleData;

    // The force coordinates: pressure, U, V, W, temperature and factor, in
    // that order (-1 or missing: not set). A list equal to the current one
    // changes nothing; another integrates every surface anew.
    void setForceDataIdList(const QVector<qint64>& ids) { setCoordinateIdList(ids); }
    const QVector<qint64>& getForceDataIdList() const { return getCoordinateIdList(); }
    // The variables that may be chosen as force coordinates, their names
    // and position icons.
    QVector<qint64> getForceDataCandidateIdList() const { return getCoordinateCandidateIdList(); }
    QString getForceDataIdName(qint64 id) const { return getCoordinateName(id); }
    QIcon getForceDataIdIcon(qint64 id) const { return getCoordinateIcon(id); }
    QStringList getForceDataCandidateNameList() const { return getCoordinateCandidateNameList(); }
    QVector<QIcon> getForceDataCandidateIconList() const { return getCoordinateCandidateIconList(); }
    QByteArray convertForceDataIdToByteArray(qint64 id) const { return variableDataIdToBytes(id); }
    qint64 convertForceByteArrayToDataId(const QByteArray& bytes) const { return variableDataIdFromBytes(bytes); }

    // The requested ends; a coordinate 999999 stands for the minimum
    // (start) or maximum (end) of the evaluated surfaces' box on that axis.
    const DVector3D& getRequestedSegmentStart() const { return m_requestedStart; }
    const DVector3D& getRequestedSegmentEnd() const { return m_requestedEnd; }
    // The ends resolved at the last sample update, and whether they give
    // segments (both ends known, finite and different).
    const DVector3D& getActualSegmentStart() const { return m_actualStart; }
    const DVector3D& getActualSegmentEnd() const { return m_actualEnd; }
    bool getSegmentsValid() const { return m_bSegmentsValid; }
    // Resolves the actual ends from the requested ones and the surfaces' box.
    void updateActualSegmentStartEnd();
    // The unit segment axis; (1, 0, 0) without valid segments.
    DVector3D getPlaneNormal() const;
    // The offsets r of the planes n·x + r = 0 through the actual end and
    // start, (minimum, maximum); (0, 1) without valid segments.
    QPointF getPlaneRange() const;
    // "SegmentCount" within the spin box's 1 to 300.
    qint64 getSegmentCount() const;
    // "ProjectDirection" as a unit vector ((1, 0, 0) when empty, unreadable
    // or not finite; a zero vector stays zero).
    DVector3D getProjectDirection() const;

    // The points where the N + 1 segment planes cut the surfaces, plane by
    // plane from the start to the end; empty without valid segments.
    QVector<DVector3D> getSegmentXYZList();
    void update3DDisplay();
    void showHide3DDisplay();
    void create3DDisplay();
    // The display's selectable id, -1 before it exists.
    qint64 get3DDisplayId() const { return m_n3DDisplayId; }
    // Plane intersectors kept for the display (N + 1 after a computation).
    int getPlaneIntersectorCount() const { return int(m_intersectors.size()); }
    // How often update3DDisplay ran.
    qint64 get3DDisplayUpdateCount() const { return m_n3DDisplayUpdateCount; }
    // The summed records of one time level (P of them).
    QVector<SForceSegment> getSampleRecords(int level) const { return m_samples.value(level); }

protected:
    QStringList coordinatePositionNames() const override;
    QString coordinateDialogTitle() const override;
    bool isSubjectCandidate(const ISelectable* selectable) const override;
    void addOwnProperties() override;
    void addOwnDataProperties() override;
    bool declaresSampleDataCategory() const override { return true; }
    void subjectListChanged() override { update3DDisplay(); }
    void appendSubjectRecords() override { m_cache.appendItem(); }
    void removeSubjectRecords(int subject) override { m_cache.removeItem(subject); }
    void invalidateSubjectRecords(int subject) override { m_cache.invalidate(subject); }
    void integrateSubjects() override;
    qint64 samplesPerTimeLevel() const override { return m_nSamplesPerLevel; }
    bool isSampleDataId(qint64 dataId) const override;
    double sampleTimeCode(int sample, int level) const override;
    double sampleValue(int sample, int level, qint64 dataId) const override;
    void writeOwnBytes(QDataStream& out) const override;
    bool readOwnBytes(QDataStream& in) override;
    void applyOwnBytes() override;

private:
    // The reactions to the segment keys and the direction; false when the
    // stored ends stay as they were (nothing else runs then).
    bool editSegmentPoint(const QString& name);
    bool editSegmentAxis(const QString& name);
    bool editDistributionDirection();
    // Stores new ends, drops every cached record, resamples and redraws.
    void storeSegmentEnds(const DVector3D& start, const DVector3D& end);
    const SForceSegment* sampleRecord(int sample, int level) const;
    ISelectable* findDisplay() const;
    void refreshDisplayView(const ISelectable* display) const;

    DVector3D m_requestedStart{0.0, 999999.0, 0.0};
    DVector3D m_requestedEnd{0.0, 999999.0, 0.0};
    DVector3D m_pendingStart{0.0, 0.0, 0.0};
    DVector3D m_pendingEnd{0.0, 0.0, 0.0};
    DVector3D m_actualStart{0.0, 0.0, 0.0};
    DVector3D m_actualEnd{0.0, 0.0, 0.0};
    bool m_bSegmentsValid = false;
    // N at the last sample update, and P = N or N times the surfaces.
    qint64 m_nSegmentCount = 1;
    qint64 m_nSamplesPerLevel = 0;
    // Per surface and time code: one record per segment.
    CSubjectRecordCache<QVector<SForceSegment>> m_cache;
    // Per sampled time level: P summed records.
    QVector<QVector<SForceSegment>> m_samples;
    std::vector<std::unique_ptr<CPlaneIntersector>> m_intersectors;
    qint64 m_n3DDisplayId = -1;
    qint64 m_n3DDisplayUpdateCount = 0;
};
