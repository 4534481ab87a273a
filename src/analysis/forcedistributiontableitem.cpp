// CForceDistributionTableItem: kind, accepted filter kinds and the answers of its kind.
#include "analysis/forcedistributiontableitem.h"

#include "analysis/analyzeitemmanager.h"

CForceDistributionTableItem::CForceDistributionTableItem()
{
    m_eAnalyzeItemType = ANALYZEITEM_FORCE_DISTRIBUTION_TABLE;
    setSupportedDataFilterTypeList({});
    initializeProperties();
    AnalyzeItemManager()->addItem(this, -1);
}

CForceDistributionTableItem::~CForceDistributionTableItem() = default;

QPoint CForceDistributionTableItem::getDataCountRange() const
{
    return QPoint(1, 50);
}

bool CForceDistributionTableItem::isChartItem() const
{
    return false;
}

bool CForceDistributionTableItem::isNumberDataOnly() const
{
    return false;
}

void CForceDistributionTableItem::addSelectableIdList(QVector<qint64>, DataFilterType_e) {}

void CForceDistributionTableItem::dataSourceCountChanged() {}
