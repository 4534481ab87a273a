// CForceIntegrationItem is the force and moment integration table: its data
// come from force-integration filters that it builds itself.
#pragma once

#include "analysis/analyzeitem.h"

class CForceIntegrationItem : public CAnalyzeItem
{
    Q_OBJECT

public:
    // Sets the kind and accepted filter kinds, builds the properties and
    // registers with the item manager.
    CForceIntegrationItem();
    ~CForceIntegrationItem() override;

    QPoint getDataCountRange() const override;
    bool isChartItem() const override;
    bool isNumberDataOnly() const override;
    // The kind builds its own filters; dropped selections add nothing here.
    void addSelectableIdList(QVector<qint64> selectableIds, DataFilterType_e kind) override;
    void dataSourceCountChanged() override;
};
