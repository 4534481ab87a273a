// CForceDistributionChartItem: kind, accepted filter kinds and the answers of its kind.
#include "analysis/forcedistributionchartitem.h"

#include "analysis/analyzeitemmanager.h"
#include "selectables/selectablemanager.h"
#include "simulation/filters/datafiltermanager.h"
#include "simulation/filters/forcedistributiondatafilter.h"
#include "simulation/selectable.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"

#include <QPointer>

// Turns dropped surfaces into chart series, each with its own force-distribution filter and data
// source. A drop first collects the settings of the series already present, then creates and
// configures one filter per surface, and recomputes the new filters only after the last surface is
// handled. Choosing ids can run a dialog in the middle of this, so filters are held by guarded
// pointers or looked up again by id.
CForceDistributionChartItem::CForceDistributionChartItem() : CScatter2DItem(false)
{
    m_eAnalyzeItemType = ANALYZEITEM_FORCE_DISTRIBUTION_CHART;
    setSupportedDataFilterTypeList({});
    initializeProperties();
    AnalyzeItemManager()->addItem(this, -1);
}

CForceDistributionChartItem::~CForceDistributionChartItem() = default;

void CForceDistributionChartItem::addSelectableIdList(QVector<qint64> selectableIds, DataFilterType_e)
{
    if (selectableIds.isEmpty())
        return;
    // Settings that a new series can copy; the filter pointer turns null if its filter is deleted,
    // and such an entry is then passed over.
    struct SSeries
    {
        QPointer<CForceDistributionDataFilter> filter;
        QVector<qint64> dataIds;
        QVector<qint64> forceIds;
    };
    QVector<SSeries> known;
    for (const CDataSource& source : qAsConst(m_dataSourceList)) {
        auto* filter = dynamic_cast<CForceDistributionDataFilter*>(
            DataFilterManager()->getDataFilter(source.m_nDataFilterId));
        // Several sources may share a filter; the first one met supplies its ids. Sources whose
        // filter is missing or of another kind fail the cast and are left out.
        if (filter && std::none_of(known.begin(), known.end(), [&](const SSeries& k) { return k.filter == filter; }))
            known.append({filter, source.getDataIdList(0), filter->getForceDataIdList()});
    }
    // The dialog's event loop may see filters go; the lists hold guarded pointers.
    QVector<QPointer<CForceDistributionDataFilter>> recompute;
    for (qint64 id : qAsConst(selectableIds)) {
        const ISelectable* selectable = SelectableManager()->getSelectable(-1, -1, id);
        if (!selectable || !selectable->getCanIntegrateForce())
            continue;
        // All that is needed from the selectable is copied here, before a dialog can run;
        // afterwards only its id is used.
        const qint64 simulationId = selectable->getSimulationId();
        const qint64 viewId = selectable->getViewId();
        const QString name = QStringLiteral("%1 %2").arg(selectable->getColumnText(0), selectable->getColumnText(1));
        QVector<qint64> dataIds, forceIds;
        // The search runs backwards so that the newest matching series wins. With an empty chart
        // and surfaces A and B of one view and C of another, A asks for ids, B copies A's answer,
        // and C asks again.
        for (int k = known.size() - 1; k >= 0; --k)
            if (known.at(k).filter && known.at(k).filter->getViewId() == viewId && known.at(k).filter->getSimulationId() == simulationId) {
                dataIds = known.at(k).dataIds;
                forceIds = known.at(k).forceIds;
                break;
            }
        const qint64 filterId = (new CForceDistributionDataFilter(simulationId, viewId, true))->getId();
        const bool asked = dataIds.isEmpty();
        if (asked)
            askDataIds(filterId, dataIds);
        // The dialog's event loop may have removed the new filter: it is
        // looked up again by its id, and a surface whose filter went is
        // skipped.
        QPointer<CForceDistributionDataFilter> filter =
            dynamic_cast<CForceDistributionDataFilter*>(DataFilterManager()->getDataFilter(filterId));
        // No ids or no filter means no series. The filter is removed by id, so one made for an
        // abandoned choice does not stay behind, and the loop goes on to the next surface.
        if (dataIds.isEmpty() || !filter) {
            DataFilterManager()->removeDataFilter(filterId);
            continue;
        }
        // Remembering the answer lets later surfaces of the same view and simulation in this drop
        // reuse it. Its force ids are empty here, so those filters keep the force inputs they
        // already have.
        if (asked)
            known.append({filter, dataIds, forceIds});
        if (ISimulation* simulation = SimulationManager()->getSimulation(simulationId))
            simulation->initializeDataFilter(filter);
        if (!forceIds.isEmpty())
            filter->setForceDataIdList(forceIds);
        CDataSource source(m_nId, filterId);
        source.setDataIdList(dataIds, 0);
        addDataSource(source);
        filter->addSubjectId(id);
        filter->setName(name);
        recompute.append(filter);
    }
    for (const QPointer<CForceDistributionDataFilter>& filter : qAsConst(recompute))
        if (filter) {
            // The guarded pointer is tested again after the recompute, because a filter deleted
            // while it ran would read as null.
            filter->updateBaseSamples();
            // A recompute the user stopped adds nothing of the drop.
            if (filter && filter->wasStopped())
                removeFilterSources(filter->getId());
            else if (filter)
                filter->update3DDisplay();
        }
}

QVector<qint64> CForceDistributionChartItem::getDragSelectableIdList(const QMimeData* data) const
{
    return dragSelectables(data, [](const ISelectable* s) { return s->getCanIntegrateForce(); });
}
