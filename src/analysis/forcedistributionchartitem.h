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
    QStringList getDataNameList() const override;
    // One new series (filter and data source) per accepted surface. Its x
    // and y ids and force inputs come from the latest series of the same
    // view and simulation; without one the user picks the ids, once per
    // pair in a call. The kind plays no part.
    void addSelectableIdList(QVector<qint64> selectableIds, DataFilterType_e kind) override;
    // The dragged selectables that can integrate forces.
    QVector<qint64> getDragSelectableIdList(const QMimeData* data) const override;
    void dataSourceCountChanged() override;
};
