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
    // Each accepted surface becomes a subject of the item's filter for its
    // view and simulation (made on first need); the kind plays no part.
    void addSelectableIdList(QVector<qint64> selectableIds, DataFilterType_e kind) override;
    // The dragged selectables that can be integrated over.
    QVector<qint64> getDragSelectableIdList(const QMimeData* data) const override;
    void dataSourceCountChanged() override;
};
