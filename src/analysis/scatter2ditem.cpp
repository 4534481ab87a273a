// CScatter2DItem: kind, accepted filter kinds and the answers of its kind.
#include "analysis/scatter2ditem.h"

#include "analysis/analyzeitemmanager.h"

CScatter2DItem::CScatter2DItem(bool registerItem)
{
    m_eAnalyzeItemType = ANALYZEITEM_SCATTER_2D;
    setSupportedDataFilterTypeList({DATAFILTER_COORDINATE_LINE, DATAFILTER_PLANE_INTERSECT,
                                    DATAFILTER_FORCE_DISTRIBUTION, DATAFILTER_TABULAR, DATAFILTER_SOLUTION});
    initializeProperties();
    if (registerItem)
        AnalyzeItemManager()->addItem(this, -1);
}

CScatter2DItem::~CScatter2DItem() = default;

QPoint CScatter2DItem::getDataCountRange() const
{
    return QPoint(2, 2);
}

QStringList CScatter2DItem::getDataNameList() const
{
    return {QStringLiteral("X"), QStringLiteral("Y")};
}

void CScatter2DItem::dataSourceCountChanged() {}
