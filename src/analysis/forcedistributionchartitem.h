// CForceDistributionChartItem is the force and moment distribution chart: its
// data come from force-distribution filters that it builds itself.
#pragma once

#include "analysis/scatter2ditem.h"

class CForceDistributionChartItem : public CScatter2DItem
{
    Q_OBJECT

public:
    // The scatter item's properties under kind 5, with no filter kind to
    // add by hand; registers with the item manager.
    CForceDistributionChartItem();
    ~CForceDistributionChartItem() override;

    // One new series (filter and data source) per accepted surface. Its x
    // and y ids and force inputs come from the latest series of the same
    // view and simulation; without one the user picks the ids, once per
    // pair in a call. Each new filter is recomputed and its segments shown
    // in the 3D view at the end. The kind plays no part.
    void addSelectableIdList(QVector<qint64> selectableIds, DataFilterType_e kind) override;
    // The dragged selectables that can integrate forces.
    QVector<qint64> getDragSelectableIdList(const QMimeData* data) const override;
};
