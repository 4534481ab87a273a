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
    void setForceDataIdList(const QVector<qint64>& ids);
    const QVector<qint64>& getForceDataIdList() const { return m_forceDataIdList; }
    // Refreshes the segment display in the 3D view; for now the request is
    // only counted.
    void update3DDisplay();
    qint64 get3DDisplayUpdateCount() const { return m_n3DDisplayUpdateCount; }
    bool has3DDisplay() const override;
    QVector<qint64> getDataIdList() const override;

private:
    QVector<qint64> m_forceDataIdList;
    qint64 m_n3DDisplayUpdateCount = 0;
};
