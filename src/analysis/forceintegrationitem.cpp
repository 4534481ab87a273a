// CForceIntegrationItem: kind, properties, and the surfaces it takes.
#include "analysis/forceintegrationitem.h"

#include "analysis/analyzeitemmanager.h"
#include "simulation/filters/forceintegrationdatafilter.h"
#include "simulation/selectable.h"

// Sets up a table item whose force-integration filters come from dropped surfaces, through the
// factory it hands to addLoadSubjects. The constructor fixes the kind and properties before
// registering, so the manager receives a finished item. Drag and drop share the
// getCanIntegrateForce test, so what a drag offers matches what the drop looks for.
CForceIntegrationItem::CForceIntegrationItem() : CTableItem(false)
{
    m_eAnalyzeItemType = ANALYZEITEM_FORCE_INTEGRATION;
    setSupportedDataFilterTypeList({});
    CForceIntegrationItem::initializeProperties();
    AnalyzeItemManager()->addItem(this, -1);
}

CForceIntegrationItem::~CForceIntegrationItem() = default;

void CForceIntegrationItem::initializeProperties()
{
    // Base properties come first, since hiding the column editors works on what the base has
    // built.
    CTableItem::initializeProperties();
    hideColumnEditors();
}

bool CForceIntegrationItem::initializeDataSourceProperties(CDataSource& source)
{
    return initializeLoadDataSource(source);
}

void CForceIntegrationItem::addSelectableIdList(QVector<qint64> selectableIds, DataFilterType_e)
{
    // Only the filter class in the factory sets this drop apart from that of the
    // force-distribution table.
    addLoadSubjects(
        selectableIds, [](const ISelectable* s) { return s->getCanIntegrateForce(); },
        [](qint64 simulationId, qint64 viewId) { return new CForceIntegrationDataFilter(simulationId, viewId, true); });
}

QVector<qint64> CForceIntegrationItem::getDragSelectableIdList(const QMimeData* data) const
{
    return dragSelectables(data, [](const ISelectable* s) { return s->getCanIntegrateForce(); });
}
