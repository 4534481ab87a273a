// CTestBlockItem is the block item of the test document kind: an item with a
// grid of its own dimension, a display state per view, item data that linked
// blocks share (the text parameter "Test.Data"), and a record of the calls the
// document makes on it.
#pragma once

#include "simulation/item.h"

#include <QMap>
#include <QPair>

class CTestBlockItem : public CItem
{
public:
    static constexpr qint64 kType = 0;

    CTestBlockItem();

    bool copyItemData(CItem* source) override;
    QByteArray getItemData() const override;
    void setData(const QString& data);
    QString getData() const;

    QByteArray saveDispToByteArray(qint64 viewId) const override;
    bool loadDispFromByteArray(QByteArray bytes, qint64 viewId, double version) override;
    qint64 getNodeCount() const override;
    qint64 getCellCount() const override;
    // The dimension, so that blocks of equal size are one entity.
    QByteArray getEntityIdentification() override;
    void registerGrid() override;
    void flipDirection(qint64 direction) override;
    // Told of every id deleted, held or not (the ids it records).
    void itemIdDeleted(qint64 itemId) override;
    void itemIdsDeleted(const QVector<qint64>& ids, const QHash<qint64, int>& order) override;
    void depandedChanged(qint64 sourceItemId, DependChange_e change) override;

    // The display state in a view is a free byte array here.
    QMap<qint64, QByteArray> m_display;
    double m_lastDisplayVersion = 0.0;
    int m_registerGridCount = 0;
    QVector<qint64> m_flippedDirections;
    QVector<qint64> m_deletedIds;
    int m_copyItemDataCount = 0;
    // (source item id, change) of each depended-item notice.
    QVector<QPair<qint64, int>> m_dependNotices;
};
