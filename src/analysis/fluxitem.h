// CFluxItem is the flux-integration table: its data come from flux filters
// that it builds itself, not from dropped selections.
#pragma once

#include "analysis/analyzeitem.h"

class CFluxItem : public CAnalyzeItem
{
    Q_OBJECT

public:
    // Sets the kind and accepted filter kinds, builds the properties and
    // registers with the item manager.
    CFluxItem();
    ~CFluxItem() override;

    QPoint getDataCountRange() const override;
    bool isChartItem() const override;
    bool isNumberDataOnly() const override;
    // The kind builds its own filters; dropped selections add nothing here.
    void addSelectableIdList(QVector<qint64> selectableIds, DataFilterType_e kind) override;
    void dataSourceCountChanged() override;
};
