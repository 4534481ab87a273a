// CForceIntegrationItem: kind, accepted filter kinds and the answers of its kind.
#include "analysis/forceintegrationitem.h"

#include "analysis/analyzeitemmanager.h"

CForceIntegrationItem::CForceIntegrationItem()
{
    m_eAnalyzeItemType = ANALYZEITEM_FORCE_INTEGRATION;
    setSupportedDataFilterTypeList({});
    initializeProperties();
    AnalyzeItemManager()->addItem(this, -1);
}

CForceIntegrationItem::~CForceIntegrationItem() = default;

QPoint CForceIntegrationItem::getDataCountRange() const
{
    return QPoint(1, 50);
}

bool CForceIntegrationItem::isChartItem() const
{
    return false;
}

bool CForceIntegrationItem::isNumberDataOnly() const
{
    return false;
}

void CForceIntegrationItem::addSelectableIdList(QVector<qint64>, DataFilterType_e) {}

void CForceIntegrationItem::dataSourceCountChanged() {}
