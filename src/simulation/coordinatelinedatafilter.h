// CCoordinateLineDataFilter is the computational-line filter: samples along one grid index line of an item.
// This form carries the kind's identity, its "LineDirection" and its byte form.
#pragma once

#include "simulation/internal/plaindatafilter.h"

#include <QVector>

class CCoordinateLineDataFilter : public CPlainDataFilter
{
    Q_OBJECT

public:
    CCoordinateLineDataFilter(qint64 viewId, qint64 simulationId, qint64 itemId, bool registerFilter);
    // A line on the selectable's item; on a block surface the line runs
    // along the surface's longer in-plane index direction (the second
    // in-plane direction on a tie).
    CCoordinateLineDataFilter(qint64 selectableId, bool registerFilter);
    ~CCoordinateLineDataFilter() override;

    void initializeProperties() override;
    // The index direction of the line: 0 I, 1 J, 2 K.
    qint64 getLineDirection() const;
    bool has3DDisplay() const override;
    QVector<qint64> getDataIdList() const override;
    bool isDataIdNumber(qint64 dataId) const override;
};
