// CFluxItem: kind, accepted filter kinds and the answers of its kind.
#include "analysis/fluxitem.h"

#include "analysis/analyzeitemmanager.h"
#include "simulation/fluxdatafilter.h"
#include "simulation/selectable.h"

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

void CFluxItem::addSelectableIdList(QVector<qint64> selectableIds, DataFilterType_e)
{
    addLoadSubjects(
        selectableIds, [](const ISelectable* s) { return s->getCanIntegrateScalar(); },
        [](qint64 simulationId, qint64 viewId) { return new CFluxDataFilter(simulationId, viewId, true); });
}

QVector<qint64> CFluxItem::getDragSelectableIdList(const QMimeData* data) const
{
    return dragSelectables(data, [](const ISelectable* s) { return s->getCanIntegrateScalar(); });
}

void CFluxItem::dataSourceCountChanged() {}
