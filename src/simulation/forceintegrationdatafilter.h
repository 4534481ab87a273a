// CForceIntegrationDataFilter is the force and moment integration filter: it reads
// pressure, velocity, temperature and a factor over walls of a simulation.
// This form keeps the data ids of those six inputs, the projection direction
// and the kind's byte form.
#pragma once

#include "simulation/subjectdatafilter.h"

#include <QVector>

class CForceIntegrationDataFilter : public CSubjectDataFilter
{
    Q_OBJECT

public:
    CForceIntegrationDataFilter(qint64 simulationId, qint64 viewId = -1, bool registerFilter = false);
    ~CForceIntegrationDataFilter() override;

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
