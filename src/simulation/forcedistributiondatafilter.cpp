// CForceDistributionDataFilter: the kind and its input ids.
#include "simulation/forcedistributiondatafilter.h"

CForceDistributionDataFilter::CForceDistributionDataFilter(qint64 simulationId)
    : CDataFilter(DATAFILTER_FORCE_DISTRIBUTION, simulationId)
{
}
