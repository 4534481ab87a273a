// CForceDistributionTableItem: kind, accepted filter kinds and the answers of its kind.
#include "analysis/forcedistributiontableitem.h"

#include "analysis/analyzeitemmanager.h"
#include "simulation/forcedistributiondatafilter.h"
#include "simulation/selectable.h"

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

void CForceDistributionTableItem::addSelectableIdList(QVector<qint64> selectableIds, DataFilterType_e)
{
    addLoadSubjects(
        selectableIds, [](const ISelectable* s) { return s->getCanIntegrateForce(); },
        [](qint64 simulationId, qint64 viewId) { return new CForceDistributionDataFilter(simulationId, viewId, true); });
}

QVector<qint64> CForceDistributionTableItem::getDragSelectableIdList(const QMimeData* data) const
{
    return dragSelectables(data, [](const ISelectable* s) { return s->getCanIntegrateForce(); });
}

void CForceDistributionTableItem::dataSourceCountChanged() {}
