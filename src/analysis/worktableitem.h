// CWorkTableItem is the table that accompanies a chart: it mirrors the data
// sources of the item it is linked to, takes over that item's number format,
// follows its changes and goes when that item goes. Its identification is
// built from the linked item's key, so a reload finds it again right after
// its chart.
#pragma once

#include "analysis/tableitem.h"

class CWorkTableItem : public CTableItem
{
    Q_OBJECT

public:
    // Registers itself and names itself after the linked item.
    explicit CWorkTableItem(qint64 linkedItemId);
    ~CWorkTableItem() override;

    // The table's properties; "Format" and "Digits" from the linked item's
    // y (else x) axis when it has them.
    void initializeProperties() override;
    // Kind 7, then the linked item's key (-1 when it no longer exists).
    QByteArray saveIdentification() const override;
    bool isMatchIdentification(QByteArray bytes) const override;
    qint64 getLinkedItemId() const override { return m_nLinkedItemId; }
    void showMenu() override;
    bool hasFixedDataSourceCount() const override;
    // Dropped or added selectables add nothing.
    void addSelectableIdList(QVector<qint64> selectableIds, DataFilterType_e kind) override;
    void propertyParameterChanged(QString name, QString parameter) override;

public slots:
    void SlotAnalyzeItemDeleted(qint64 nItemId);
    void SlotAnalyzeItemNameChanged(qint64 nItemId);
    void SlotAnalyzeItemDataSourceCountChanged(qint64 nItemId);
    void SlotDataSourceDataIdChanged(qint64 nItemId, qint64 nSourceIndex);
    void SlotAnalyzeItemPropertyParameterChanged(qint64 nItemId, QString sKey, QString sParameter);
    void SlotDataSourcePropertyParameterChanged(qint64 nItemId, qint64 nSourceIndex, QString sKey,
                                                QString sParameter);

private:
    qint64 linkedKey() const;
    CAnalyzeItem* linkedItem() const;
    void redrawSource(qint64 index);

    qint64 m_nLinkedItemId = -1;
};
