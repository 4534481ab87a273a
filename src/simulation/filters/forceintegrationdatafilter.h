// CForceIntegrationDataFilter is the force and moment integration of the
// analysis: for every subject surface and sampled time level it keeps the
// surface's loads as the surface integrates them about a pivot point
// (pressure, velocity, temperature and a weight per face as the force
// coordinates), and offers the total, pressure and viscous forces along
// three directions (drag, side, lift) and the moments about them (roll,
// pitch, yaw), divided by a dynamic pressure times a reference area, with
// the area, the surface and the time. Directions, reference values and the
// static pressure apply when a value is read, so editing them integrates
// nothing.
#pragma once

#include "simulation/filters/subjectdatafilter.h"
#include "simulation/forcesegment.h"
#include "simulation/internal/subjectrecordcache.h"

#include <QVector>

class CForceIntegrationDataFilter : public CSubjectDataFilter
{
    Q_OBJECT

public:
    CForceIntegrationDataFilter(qint64 simulationId, qint64 viewId = -1, bool registerFilter = false);
    ~CForceIntegrationDataFilter() override;

    bool has3DDisplay() const override;
    QVector<qint64> getDataIdList() const override;
    QString getDataIdName(qint64 dataId) const override;
    QIcon getDataIdIcon(qint64 dataId) const override;
    void modifyProperty(QString name) override;
    void propertyParameterChanged(QString name, QString parameter) override;

    // The force coordinates: pressure, U, V, W, temperature and factor, in
    // that order (-1 or missing: not set). A list equal to the current one
    // changes nothing; another integrates every subject anew.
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
    // "ProjectDirection<index>" as a unit vector (a zero vector stays
    // zero); the axis of the index when the text is empty or unreadable.
    DVector3D getProjectDirection(qint64 index) const;
    // The values of an id over the range, the filter's scales read once for
    // all of them rather than once a sample.
    QVector<double> getSampleData(qint64 dataId, QPoint range, bool visibleOnly) const override;
    using CSubjectDataFilter::getSampleData;

protected:
    QStringList coordinatePositionNames() const override;
    QString coordinateDialogTitle() const override;
    bool isSubjectCandidate(const ISelectable* selectable) const override;
    void addOwnProperties() override;
    bool declaresSampleDataCategory() const override { return true; }
    void appendSubjectRecords() override { m_cache.appendItem(); }
    void removeSubjectRecords(int subject) override { m_cache.removeItem(subject); }
    void invalidateSubjectRecords(int subject) override { m_cache.invalidate(subject); }
    void integrateSubjects() override;
    bool isSampleDataId(qint64 dataId) const override;
    double sampleTimeCode(int subject, int level) const override;
    double sampleValue(int subject, int level, qint64 dataId) const override;

private:
    // What turns a record's loads into the table's numbers: the static
    // pressure taken off, the divisor and the three projection directions.
    struct SScales
    {
        double staticPressure = 0.0;
        double divisor = 1.0;
        DVector3D directions[3];
    };
    SScales scales() const;
    double scaledValue(int subject, int level, qint64 dataId, const SScales& scales) const;

    CSubjectRecordCache<SForceSegment> m_cache;
};
