// CWorkTableItem is the table that accompanies a chart: it mirrors the data
// sources of the item it is linked to, follows that item's changes and goes
// when that item goes. Its identification is built from the linked item's
// key, so a reload finds it again right after its chart.
#pragma once

#include "analysis/analyzeitem.h"

class CWorkTableItem : public CAnalyzeItem
{
    Q_OBJECT

public:
    explicit CWorkTableItem(qint64 linkedItemId);
    ~CWorkTableItem() override;

    // Kind 7, then the linked item's key (-1 when it no longer exists).
    QByteArray saveIdentification() const override;
    bool isMatchIdentification(QByteArray bytes) const override;
    qint64 getLinkedItemId() const override { return m_nLinkedItemId; }
    QPoint getDataCountRange() const override;
    bool isChartItem() const override;
    bool hasFixedDataSourceCount() const override;
    bool isNumberDataOnly() const override;
    void addSelectableIdList(QVector<qint64> selectableIds, DataFilterType_e kind) override;
    void dataSourceCountChanged() override;

public slots:
    void SlotAnalyzeItemDeleted(qint64 nItemId);
    void SlotDataSourceCountChanged(qint64 nItemId);
    void SlotDataSourceDataIdChanged(qint64 nItemId, qint64 nSourceIndex);

private:
    qint64 linkedKey() const;

    qint64 m_nLinkedItemId = -1;
};
