// CFluxItem is the flux-integration table: its rows are the samples of flux filters that
// it builds itself, one per view and simulation of the surfaces dropped on it. Its columns are always all
// of its filter's ids, so it hides the editors that choose or name them.
#pragma once

#include "analysis/tableitem.h"

class CFluxItem : public CTableItem
{
    Q_OBJECT

public:
    // Sets the kind, accepts no filter kinds for adding data by hand, builds
    // the properties and registers with the item manager.
    CFluxItem();
    ~CFluxItem() override;

    void initializeProperties() override;
    bool initializeDataSourceProperties(CDataSource& source) override;
    // Each accepted surface becomes a subject of the item's filter for its
    // view and simulation (made on first need); the kind plays no part.
    void addSelectableIdList(QVector<qint64> selectableIds, DataFilterType_e kind) override;
    // The dragged selectables that the item accepts.
    QVector<qint64> getDragSelectableIdList(const QMimeData* data) const override;
};
