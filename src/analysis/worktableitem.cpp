// CWorkTableItem: the mirror of a chart's data sources.
#include "analysis/worktableitem.h"

#include "analysis/analyzeitemmanager.h"

#include <QDataStream>

CWorkTableItem::CWorkTableItem(qint64 linkedItemId) : m_nLinkedItemId(linkedItemId)
{
    m_eAnalyzeItemType = ANALYZEITEM_WORK_TABLE;
    setSupportedDataFilterTypeList({});
    initializeProperties();
    AnalyzeItemManager()->addItem(this, -1);
    CAnalyzeItemManager* manager = AnalyzeItemManager();
    connect(manager, &CAnalyzeItemManager::SignalAnalyzeItemDeleted, this, &CWorkTableItem::SlotAnalyzeItemDeleted);
    connect(manager, &CAnalyzeItemManager::SignalAnalyzeItemDataSourceCountChanged, this,
            &CWorkTableItem::SlotDataSourceCountChanged);
    connect(manager, &CAnalyzeItemManager::SignalAnalyzeItemDataSourceDataIdChanged, this,
            &CWorkTableItem::SlotDataSourceDataIdChanged);
    syncDataSourceFilters(m_nLinkedItemId);
}

CWorkTableItem::~CWorkTableItem() = default;

qint64 CWorkTableItem::linkedKey() const
{
    const CAnalyzeItem* linked = AnalyzeItemManager()->getAnalyzeItem(m_nLinkedItemId);
    return linked ? linked->getIdentificationKey() : -1;
}

QByteArray CWorkTableItem::saveIdentification() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << qint64(ANALYZEITEM_WORK_TABLE) << linkedKey();
    return bytes;
}

bool CWorkTableItem::isMatchIdentification(QByteArray bytes) const
{
    QDataStream in(bytes);
    qint64 kind = -1;
    in >> kind;
    if (in.status() != QDataStream::Ok || kind != ANALYZEITEM_WORK_TABLE)
        return false;
    qint64 key = -1;
    in >> key;
    return in.status() == QDataStream::Ok && key == linkedKey();
}

QPoint CWorkTableItem::getDataCountRange() const
{
    return QPoint(1, 50);
}

bool CWorkTableItem::isChartItem() const
{
    return false;
}

bool CWorkTableItem::hasFixedDataSourceCount() const
{
    return true;
}

bool CWorkTableItem::isNumberDataOnly() const
{
    return false;
}

void CWorkTableItem::addSelectableIdList(QVector<qint64>, DataFilterType_e) {}

void CWorkTableItem::dataSourceCountChanged() {}

void CWorkTableItem::SlotAnalyzeItemDeleted(qint64 nItemId)
{
    if (nItemId == m_nLinkedItemId && nItemId != -1)
        AnalyzeItemManager()->removeItem(m_nId);
}

void CWorkTableItem::SlotDataSourceCountChanged(qint64 nItemId)
{
    if (nItemId == m_nLinkedItemId && nItemId != -1)
        syncDataSourceFilters(m_nLinkedItemId);
}

void CWorkTableItem::SlotDataSourceDataIdChanged(qint64 nItemId, qint64 nSourceIndex)
{
    if (nItemId == m_nLinkedItemId && nItemId != -1)
        syncDataSourceData(m_nLinkedItemId, nSourceIndex);
}
