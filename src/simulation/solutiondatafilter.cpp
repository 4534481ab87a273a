// CSolutionDataFilter: the kind's identity, properties and data ids.
#include "simulation/solutiondatafilter.h"

// Both constructors fix the filter's kind and call finishConstruction as their last step, after
// the base has its ids, while the overrides answer with constants that depend on no state.
CSolutionDataFilter::CSolutionDataFilter(qint64 simulationId, qint64 viewId, qint64 itemId, bool registerFilter)
    : CPlainDataFilter(DATAFILTER_SOLUTION, simulationId, viewId, itemId)
{
    finishConstruction(registerFilter);
}

// Splits the selectable's id into simulation, view and item, then does the same as the constructor
// above.
CSolutionDataFilter::CSolutionDataFilter(qint64 selectableId, bool registerFilter)
    : CPlainDataFilter(DATAFILTER_SOLUTION, selectableSimulationId(selectableId), selectableViewId(selectableId),
                       selectableItemId(selectableId))
{
    finishConstruction(registerFilter);
}

CSolutionDataFilter::~CSolutionDataFilter() = default;

bool CSolutionDataFilter::has3DDisplay() const
{
    return true;
}

QVector<qint64> CSolutionDataFilter::getDataIdList() const
{
    return {DataId::FilterType, DataId::Index, DataId::X, DataId::Y, DataId::Z, DataId::TimeIndex, DataId::TimeStep, DataId::PhysicalTime, DataId::ArcLength};
}

// The answer holds for ids outside getDataIdList too, as the argument is not looked at.
bool CSolutionDataFilter::isDataIdNumber(qint64 dataId) const
{
    Q_UNUSED(dataId);
    return true;
}
