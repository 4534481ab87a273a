// CForceDistributionChartItem is the force and moment distribution chart: its
// data come from force-distribution filters that it builds itself.
#pragma once

#include "analysis/analyzeitem.h"

class CForceDistributionChartItem : public CAnalyzeItem
{
    Q_OBJECT

public:
    // Sets the kind and accepted filter kinds, builds the properties and
    // registers with the item manager.
    CForceDistributionChartItem();
    ~CForceDistributionChartItem() override;

    QPoint getDataCountRange() const override;
    // The kind builds its own filters; dropped selections add nothing here.
    void addSelectableIdList(QVector<qint64> selectableIds, DataFilterType_e kind) override;
    void dataSourceCountChanged() override;
};
