// CTableItem: kind, accepted filter kinds and the answers of its kind.
#include "analysis/tableitem.h"

#include "analysis/analyzeitemmanager.h"

CTableItem::CTableItem(bool registerItem)
{
    m_eAnalyzeItemType = ANALYZEITEM_CUSTOM_TABLE;
    setSupportedDataFilterTypeList({DATAFILTER_COORDINATE_LINE, DATAFILTER_PLANE_INTERSECT,
                                    DATAFILTER_FORCE_DISTRIBUTION, DATAFILTER_TABULAR});
    initializeProperties();
    if (registerItem)
        AnalyzeItemManager()->addItem(this, -1);
}

CTableItem::~CTableItem() = default;

QPoint CTableItem::getDataCountRange() const
{
    return QPoint(1, 50);
}

bool CTableItem::isChartItem() const
{
    return false;
}

bool CTableItem::isNumberDataOnly() const
{
    return false;
}

void CTableItem::dataSourceCountChanged() {}
