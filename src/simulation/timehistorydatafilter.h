// CTimeHistoryDataFilter is the time-history filter: follows values at points through the time steps.
// This form carries the kind's identity and its byte form.
#pragma once

#include "simulation/internal/plaindatafilter.h"

#include <QVector>

class CTimeHistoryDataFilter : public CPlainDataFilter
{
    Q_OBJECT

public:
    CTimeHistoryDataFilter(qint64 simulationId, qint64 viewId);
    // A time history on the selectable's simulation and view (a literal
    // view id needs its qint64 type to pick the other constructor).
    CTimeHistoryDataFilter(qint64 selectableId, bool registerFilter);
    ~CTimeHistoryDataFilter() override;

    bool has3DDisplay() const override;
    QVector<qint64> getDataIdList() const override;
    bool isDataIdNumber(qint64 dataId) const override;
};
