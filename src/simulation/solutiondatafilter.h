// CSolutionDataFilter is the solution-point filter: samples the solution at chosen points.
// This form carries the kind's identity and its byte form.
#pragma once

#include "simulation/internal/plaindatafilter.h"

#include <QVector>

class CSolutionDataFilter : public CPlainDataFilter
{
    Q_OBJECT

public:
    CSolutionDataFilter(qint64 simulationId, qint64 viewId, qint64 itemId, bool registerFilter);
    // Points on the selectable's simulation, view and item.
    CSolutionDataFilter(qint64 selectableId, bool registerFilter);
    ~CSolutionDataFilter() override;

    bool has3DDisplay() const override;
    QVector<qint64> getDataIdList() const override;
    bool isDataIdNumber(qint64 dataId) const override;
};
