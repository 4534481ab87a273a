// CForceDistributionDataFilter is the force and moment distribution filter: it reads
// pressure, velocity, temperature and a factor over walls of a simulation.
// This form keeps the data ids of those six inputs, the projection direction
// and the kind's byte form, and counts the requests to refresh its segment
// display until it draws segments.
#pragma once

#include "simulation/subjectdatafilter.h"

#include <QVector>

class CForceDistributionDataFilter : public CSubjectDataFilter
{
    Q_OBJECT

public:
    CForceDistributionDataFilter(qint64 simulationId, qint64 viewId = -1, bool registerFilter = false);
    ~CForceDistributionDataFilter() override;

    void initializeProperties() override;
    // Variable ids for "Pressure", "U", "V", "W", "Temperature" and "Factor"
    // in that order, -1 for a missing one. A list equal to the stored one
    // changes nothing; another is stored and the samples are recomputed.
    void setForceDataIdList(const QVector<qint64>& ids) { setCoordinateIdList(ids); }
    const QVector<qint64>& getForceDataIdList() const { return getCoordinateIdList(); }
    // Refreshes the segment display in the 3D view; for now the request is
    // only counted.
    void update3DDisplay();
    qint64 get3DDisplayUpdateCount() const { return m_n3DDisplayUpdateCount; }
    bool has3DDisplay() const override;
    QVector<qint64> getDataIdList() const override;
    QString getDataIdName(qint64 dataId) const override;

protected:
    // Until the segments are integrated: one sample per subject naming it.
    QStringList coordinatePositionNames() const override;
    QString coordinateDialogTitle() const override;
    bool isSubjectCandidate(const ISelectable* selectable) const override;
    void appendSubjectRecords() override {}
    void removeSubjectRecords(int) override {}
    void invalidateSubjectRecords(int) override {}
    void integrateSubjects() override {}
    bool isSampleDataId(qint64 dataId) const override
    {
        return dataId == DataId::Subject || getDataIdList().contains(dataId);
    }
    double sampleTimeCode(int, int) const override { return 0.0; }
    double sampleValue(int, int, qint64) const override { return 999999.0; }

private:
    qint64 m_n3DDisplayUpdateCount = 0;
};
