// CTimeHistoryItem: kind, accepted filter kinds and the answers of its kind.
#include "analysis/timehistoryitem.h"

#include "analysis/analyzeitemmanager.h"

CTimeHistoryItem::CTimeHistoryItem(bool registerItem)
{
    m_eAnalyzeItemType = ANALYZEITEM_TIME_HISTORY;
    setSupportedDataFilterTypeList({DATAFILTER_TIME_HISTORY});
    initializeProperties();
    if (registerItem)
        AnalyzeItemManager()->addItem(this, -1);
}

CTimeHistoryItem::~CTimeHistoryItem() = default;

QPoint CTimeHistoryItem::getDataCountRange() const
{
    return QPoint(2, 2);
}

QStringList CTimeHistoryItem::getDataNameList() const
{
    return {QStringLiteral("Time"), QStringLiteral("Value")};
}

bool CTimeHistoryItem::hidesDataSourceTable() const
{
    return true;
}

void CTimeHistoryItem::addSelectableIdList(QVector<qint64>, DataFilterType_e) {}

void CTimeHistoryItem::dataSourceCountChanged() {}
