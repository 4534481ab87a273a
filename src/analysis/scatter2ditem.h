// CScatter2DItem is the custom 2D chart: each data source gives one series of
// (X, Y) points from two data ids of its filter.
#pragma once

#include "analysis/analyzeitem.h"

class CScatter2DItem : public CAnalyzeItem
{
    Q_OBJECT

public:
    // Sets the kind and accepted filter kinds, builds the properties and
    // registers with the item manager when asked.
    explicit CScatter2DItem(bool registerItem = true);
    ~CScatter2DItem() override;

    QPoint getDataCountRange() const override;
    QStringList getDataNameList() const override;
    void dataSourceCountChanged() override;
};
