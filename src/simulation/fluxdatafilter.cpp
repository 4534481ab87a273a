// CFluxDataFilter: the kind's identity, properties and data ids.
#include "simulation/fluxdatafilter.h"

// Gives the flux filter its kind, its stored input ids and its list of data ids, leaving the rest
// to the subject filter base. A changed input list triggers a sample update.
CFluxDataFilter::CFluxDataFilter(qint64 simulationId, qint64 viewId, bool registerFilter)
    : CSubjectDataFilter(DATAFILTER_FLUX, simulationId, viewId, -1)
{
    finishConstruction(registerFilter);
}

CFluxDataFilter::~CFluxDataFilter() = default;

void CFluxDataFilter::setFluxDataIdList(const QVector<qint64>& ids)
{
    // The comparison includes order, so the same ids rearranged count as a change.
    if (ids == m_fluxDataIdList)
        return;
    // Stored first, so the update already runs with the new list.
    m_fluxDataIdList = ids;
    updateBaseSamples();
}

bool CFluxDataFilter::has3DDisplay() const
{
    return false;
}

QVector<qint64> CFluxDataFilter::getDataIdList() const
{
    QVector<qint64> ids{DataId::Subject, DataId::Flux, DataId::Area, DataId::IntSNx, DataId::IntSNy, DataId::IntSNz};
    // Time ids go last: six ids without time levels, nine with them.
    if (hasTimeLevels())
        ids << DataId::TimeIndex << DataId::TimeStep << DataId::PhysicalTime;
    return ids;
}
