// CTimeHistoryItem is the time-history chart: it shows the series of one
// time-history filter, so it takes the data of one selectable at a time.
#pragma once

#include "analysis/analyzeitem.h"

class CTimeHistoryItem : public CAnalyzeItem
{
    Q_OBJECT

public:
    // Sets the kind and accepted filter kinds, builds the properties and
    // registers with the item manager when asked.
    explicit CTimeHistoryItem(bool registerItem = true);
    ~CTimeHistoryItem() override;

    QPoint getDataCountRange() const override;
    QStringList getDataNameList() const override;
    bool hidesDataSourceTable() const override;
    // The kind builds its own filters; dropped selections add nothing here.
    void addSelectableIdList(QVector<qint64> selectableIds, DataFilterType_e kind) override;
    void dataSourceCountChanged() override;
};
