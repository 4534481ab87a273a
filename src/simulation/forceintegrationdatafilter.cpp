// CForceIntegrationDataFilter: the kind and its input ids.
#include "simulation/forceintegrationdatafilter.h"

CForceIntegrationDataFilter::CForceIntegrationDataFilter(qint64 simulationId)
    : CDataFilter(DATAFILTER_FORCE_INTEGRATION, simulationId)
{
}
