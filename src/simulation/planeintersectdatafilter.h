// CPlaneIntersectDataFilter is the plane-intersection filter: cuts selectables with one plane.
// This form carries the kind's identity, the cut selectables and its byte form.
#pragma once

#include "simulation/internal/plaindatafilter.h"

#include <QVector>

class CPlaneIntersectDataFilter : public CPlainDataFilter
{
    Q_OBJECT

public:
    CPlaneIntersectDataFilter(qint64 simulationId, qint64 viewId, QVector<qint64> selectableIdList, bool registerFilter);
    ~CPlaneIntersectDataFilter() override;

    const QVector<qint64>& getSelectableIdList() const { return m_selectableIdList; }
    bool has3DDisplay() const override;
    QVector<qint64> getDataIdList() const override;

private:
    QVector<qint64> m_selectableIdList;
};
