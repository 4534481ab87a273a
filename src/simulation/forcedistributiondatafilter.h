// CForceDistributionDataFilter is the force and moment distribution filter: it reads
// pressure, velocity, temperature and a factor over walls of a simulation.
// This form keeps the data ids of those six inputs, the projection direction
// and the kind's byte form.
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
    // in that order, -1 for a missing one.
    void setForceDataIdList(const QVector<qint64>& ids) { m_forceDataIdList = ids; }
    const QVector<qint64>& getForceDataIdList() const { return m_forceDataIdList; }
    bool has3DDisplay() const override;
    QVector<qint64> getDataIdList() const override;

private:
    QVector<qint64> m_forceDataIdList;
};
