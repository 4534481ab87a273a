// CFluxItem: kind, properties, and the surfaces it takes.
#include "analysis/fluxitem.h"

#include "analysis/analyzeitemmanager.h"
#include "simulation/filters/fluxdatafilter.h"
#include "simulation/selectable.h"

// Sets up a table item that gets its data from dropped surfaces, creating a flux filter through
// the factory it hands to addLoadSubjects. The constructor registers the item last, so the manager
// receives it with its kind and properties already set. Drag and drop test the same capability,
// getCanIntegrateScalar; the two predicates must stay equal, or a drag would offer surfaces that
// the drop handles differently.
CFluxItem::CFluxItem() : CTableItem(false)
{
    m_eAnalyzeItemType = ANALYZEITEM_FLUX;
    setSupportedDataFilterTypeList({});
    CFluxItem::initializeProperties();
    AnalyzeItemManager()->addItem(this, -1);
}

CFluxItem::~CFluxItem() = default;

void CFluxItem::initializeProperties()
{
    // The base goes first because hideColumnEditors acts on the properties that it builds.
    CTableItem::initializeProperties();
    hideColumnEditors();
}

bool CFluxItem::initializeDataSourceProperties(CDataSource& source)
{
    return initializeLoadDataSource(source);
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
