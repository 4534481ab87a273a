// CTableItem is the custom table: it shows the chosen data ids of line, plane,
// force-distribution and tabular filters as columns, at most 50 of them.
#pragma once

#include "analysis/analyzeitem.h"

class CTableItem : public CAnalyzeItem
{
    Q_OBJECT

public:
    // Sets the kind and accepted filter kinds, builds the properties and
    // registers with the item manager when asked.
    explicit CTableItem(bool registerItem = true);
    ~CTableItem() override;

    QPoint getDataCountRange() const override;
    bool isChartItem() const override;
    bool isNumberDataOnly() const override;
    void dataSourceCountChanged() override;
};
