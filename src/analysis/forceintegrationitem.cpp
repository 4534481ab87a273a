// CForceIntegrationItem: kind, accepted filter kinds and the answers of its kind.
#include "analysis/forceintegrationitem.h"

#include "analysis/analyzeitemmanager.h"
#include "simulation/forceintegrationdatafilter.h"
#include "simulation/selectable.h"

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

void CForceIntegrationItem::addSelectableIdList(QVector<qint64> selectableIds, DataFilterType_e)
{
    addLoadSubjects(
        selectableIds, [](const ISelectable* s) { return s->getCanIntegrateForce(); },
        [](qint64 simulationId, qint64 viewId) { return new CForceIntegrationDataFilter(simulationId, viewId, true); });
}

QVector<qint64> CForceIntegrationItem::getDragSelectableIdList(const QMimeData* data) const
{
    return dragSelectables(data, [](const ISelectable* s) { return s->getCanIntegrateForce(); });
}

void CForceIntegrationItem::dataSourceCountChanged() {}
