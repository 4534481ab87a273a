// CTestBlockItem is the block item of the test document kind.
#include "testblockitem.h"

#include <QDataStream>
#include <QIODevice>

// Keeps the shared text as an item parameter and the display bytes in a map by view, derives the
// node and cell counts and the entity identification from the dimension, and logs calls in public
// counters and lists for the tests to read.
CTestBlockItem::CTestBlockItem()
{
    setItemType(kType);
    setItemKind(0);
    setItemMask(1);
    setGridType(1);
}

bool CTestBlockItem::copyItemData(CItem* source)
{
    // The cast gives null for a null source as well as for another item class; both leave before
    // the counter moves, so it counts completed copies.
    auto* block = dynamic_cast<CTestBlockItem*>(source);
    if (!block) {
        return false;
    }
    ++m_copyItemDataCount;
    setData(block->getData());
    return true;
}

QByteArray CTestBlockItem::getItemData() const
{
    return getData().toUtf8();
}

void CTestBlockItem::setData(const QString& data)
{
    setParameter(QStringLiteral("Test.Data"), data, QString());
}

QString CTestBlockItem::getData() const
{
    return getParameterString(QStringLiteral("Test.Data"), QString());
}

QByteArray CTestBlockItem::saveDispToByteArray(qint64 viewId) const
{
    return m_display.value(viewId);
}

bool CTestBlockItem::loadDispFromByteArray(QByteArray bytes, qint64 viewId, double version)
{
    m_display.insert(viewId, bytes);
    m_lastDisplayVersion = version;
    return true;
}

qint64 CTestBlockItem::getNodeCount() const
{
    return m_dimension.x * m_dimension.y * m_dimension.z;
}

qint64 CTestBlockItem::getCellCount() const
{
    // Without this test a dimension of 0 x 0 x 5 would give (-1) * (-1) * 4 = 4 cells. With it, 3
    // x 3 x 2 nodes give 2 * 2 * 1 = 4 and a flat 5 x 5 x 1 gives 0.
    if (m_dimension.x < 2 || m_dimension.y < 2 || m_dimension.z < 2) {
        return 0;
    }
    return (m_dimension.x - 1) * (m_dimension.y - 1) * (m_dimension.z - 1);
}

QByteArray CTestBlockItem::getEntityIdentification()
{
    if (m_dimension == IVector3D()) {
        return CItem::getEntityIdentification();
    }
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << m_dimension.x << m_dimension.y << m_dimension.z;
    return bytes;
}

void CTestBlockItem::registerGrid()
{
    ++m_registerGridCount;
}

void CTestBlockItem::flipDirection(qint64 direction)
{
    m_flippedDirections.append(direction);
}

void CTestBlockItem::itemIdDeleted(qint64 itemId)
{
    m_deletedIds.append(itemId);
    CItem::itemIdDeleted(itemId);
}

void CTestBlockItem::itemIdsDeleted(const QVector<qint64>& ids, const QHash<qint64, int>&)
{
    // Goes through the single-id method so that each id is both recorded and passed to the base
    // class.
    for (qint64 id : ids)
        itemIdDeleted(id);
}

void CTestBlockItem::depandedChanged(qint64 sourceItemId, DependChange_e change)
{
    m_dependNotices.append(qMakePair(sourceItemId, static_cast<int>(change)));
}
