// CTimeHistoryDataFilter: the kind's identity, properties and data ids.
#include "simulation/timehistorydatafilter.h"

CTimeHistoryDataFilter::CTimeHistoryDataFilter(qint64 simulationId, qint64 viewId)
    : CPlainDataFilter(DATAFILTER_TIME_HISTORY, simulationId, viewId, -1)
{
    finishConstruction(true);
}

CTimeHistoryDataFilter::CTimeHistoryDataFilter(qint64 selectableId, bool registerFilter)
    : CPlainDataFilter(DATAFILTER_TIME_HISTORY, selectableSimulationId(selectableId), selectableViewId(selectableId),
                       -1)
{
    finishConstruction(registerFilter);
}

CTimeHistoryDataFilter::~CTimeHistoryDataFilter() = default;

bool CTimeHistoryDataFilter::has3DDisplay() const
{
    return true;
}

QVector<qint64> CTimeHistoryDataFilter::getDataIdList() const
{
    return {DataId::FilterType, DataId::Time, DataId::PointIndex, DataId::SeriesIndex};
}

bool CTimeHistoryDataFilter::isDataIdNumber(qint64 dataId) const
{
    Q_UNUSED(dataId);
    return true;
}
