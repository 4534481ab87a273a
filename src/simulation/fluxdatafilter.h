// CFluxDataFilter is the flux filter: integrates a flux over surfaces of a simulation.
// This form carries the kind's identity and its byte form.
#pragma once

#include "simulation/subjectdatafilter.h"

#include <QVector>

class CFluxDataFilter : public CSubjectDataFilter
{
    Q_OBJECT

public:
    CFluxDataFilter(qint64 simulationId, qint64 viewId, bool registerFilter);
    ~CFluxDataFilter() override;

    // Variable ids of density, U, V and W in that order, -1 for a missing
    // one; new ids rebuild the data columns.
    void setFluxDataIdList(const QVector<qint64>& ids);
    const QVector<qint64>& getFluxDataIdList() const { return m_fluxDataIdList; }
    bool has3DDisplay() const override;
    QVector<qint64> getDataIdList() const override;

private:
    QVector<qint64> m_fluxDataIdList;
};
