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
    ~CTimeHistoryDataFilter() override;

    bool has3DDisplay() const override;
    QVector<qint64> getDataIdList() const override;
    bool isDataIdNumber(qint64 dataId) const override;
};
