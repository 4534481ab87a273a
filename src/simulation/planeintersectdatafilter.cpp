// CPlaneIntersectDataFilter: the kind's identity, properties and data ids.
#include "simulation/planeintersectdatafilter.h"

// Builds a filter that keeps the selectables it cuts, reports a 3D display and lists the data it
// offers: type, position, time and arc length.
CPlaneIntersectDataFilter::CPlaneIntersectDataFilter(qint64 simulationId, qint64 viewId, QVector<qint64> selectableIdList, bool registerFilter)
    : CPlainDataFilter(DATAFILTER_PLANE_INTERSECT, simulationId, viewId, -1)
{
    // Set first, so finishConstruction runs on a filter that already has its list.
    m_selectableIdList = selectableIdList;
    finishConstruction(registerFilter);
}

CPlaneIntersectDataFilter::~CPlaneIntersectDataFilter() = default;

bool CPlaneIntersectDataFilter::has3DDisplay() const
{
    return true;
}

QVector<qint64> CPlaneIntersectDataFilter::getDataIdList() const
{
    return {DataId::FilterType, DataId::X, DataId::Y, DataId::Z, DataId::TimeIndex, DataId::TimeStep, DataId::PhysicalTime, DataId::ArcLength};
}
