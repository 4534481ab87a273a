// CForceDistributionChartItem: kind, accepted filter kinds and the answers of its kind.
#include "analysis/forcedistributionchartitem.h"

#include "analysis/analyzeitemmanager.h"

CForceDistributionChartItem::CForceDistributionChartItem()
{
    m_eAnalyzeItemType = ANALYZEITEM_FORCE_DISTRIBUTION_CHART;
    setSupportedDataFilterTypeList({});
    initializeProperties();
    AnalyzeItemManager()->addItem(this, -1);
}

CForceDistributionChartItem::~CForceDistributionChartItem() = default;

QPoint CForceDistributionChartItem::getDataCountRange() const
{
    return QPoint(2, 2);
}

void CForceDistributionChartItem::addSelectableIdList(QVector<qint64>, DataFilterType_e) {}

void CForceDistributionChartItem::dataSourceCountChanged() {}
