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

    bool has3DDisplay() const override;
    QVector<qint64> getDataIdList() const override;
};
