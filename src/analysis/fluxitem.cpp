// CFluxItem: kind, accepted filter kinds and the answers of its kind.
#include "analysis/fluxitem.h"

#include "analysis/analyzeitemmanager.h"

CFluxItem::CFluxItem()
{
    m_eAnalyzeItemType = ANALYZEITEM_FLUX;
    setSupportedDataFilterTypeList({});
    initializeProperties();
    AnalyzeItemManager()->addItem(this, -1);
}

CFluxItem::~CFluxItem() = default;

QPoint CFluxItem::getDataCountRange() const
{
    return QPoint(1, 50);
}

bool CFluxItem::isChartItem() const
{
    return false;
}

bool CFluxItem::isNumberDataOnly() const
{
    return false;
}

void CFluxItem::addSelectableIdList(QVector<qint64>, DataFilterType_e) {}

void CFluxItem::dataSourceCountChanged() {}
