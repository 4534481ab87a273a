// CForceDistributionDataFilter is the force and moment distribution filter: it reads
// pressure, velocity, temperature and a factor over walls of a simulation.
// This form keeps the data ids of those six inputs.
#pragma once

#include "simulation/datafilter.h"

#include <QVector>

class CForceDistributionDataFilter : public CDataFilter
{
public:
    explicit CForceDistributionDataFilter(qint64 simulationId);

    // Variable ids for "Pressure", "U", "V", "W", "Temperature" and "Factor"
    // in that order, -1 for a missing one.
    void setForceDataIdList(const QVector<qint64>& ids) { m_forceDataIdList = ids; }
    const QVector<qint64>& getForceDataIdList() const { return m_forceDataIdList; }

private:
    QVector<qint64> m_forceDataIdList;
};
