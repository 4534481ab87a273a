// CForceDistributionTableItem: kind, properties, and the surfaces it takes.
#include "analysis/forcedistributiontableitem.h"

#include "analysis/analyzeitemmanager.h"
#include "simulation/filters/forcedistributiondatafilter.h"
#include "simulation/selectable.h"

// Sets up a table item whose force-distribution filters come from dropped surfaces, through the
// factory it hands to addLoadSubjects. Kind and properties are set before the item is registered,
// so the manager does not receive a half-built one. The same getCanIntegrateForce test serves the
// drag query and the drop, and both must change together.
CForceDistributionTableItem::CForceDistributionTableItem() : CTableItem(false)
{
    m_eAnalyzeItemType = ANALYZEITEM_FORCE_DISTRIBUTION_TABLE;
    setSupportedDataFilterTypeList({});
    CForceDistributionTableItem::initializeProperties();
    AnalyzeItemManager()->addItem(this, -1);
}

CForceDistributionTableItem::~CForceDistributionTableItem() = default;

void CForceDistributionTableItem::initializeProperties()
{
    // The base must build its properties before the column editors among them can be hidden.
    CTableItem::initializeProperties();
    hideColumnEditors();
}

bool CForceDistributionTableItem::initializeDataSourceProperties(CDataSource& source)
{
    return initializeLoadDataSource(source);
}

void CForceDistributionTableItem::addSelectableIdList(QVector<qint64> selectableIds, DataFilterType_e)
{
    // The predicate decides which surfaces qualify, and the factory is given the simulation and
    // view ids that a new filter belongs to.
    addLoadSubjects(
        selectableIds, [](const ISelectable* s) { return s->getCanIntegrateForce(); },
        [](qint64 simulationId, qint64 viewId) { return new CForceDistributionDataFilter(simulationId, viewId, true); });
}

QVector<qint64> CForceDistributionTableItem::getDragSelectableIdList(const QMimeData* data) const
{
    return dragSelectables(data, [](const ISelectable* s) { return s->getCanIntegrateForce(); });
}
