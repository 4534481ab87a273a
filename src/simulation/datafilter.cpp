// CDataFilter: kind, simulation and point-valued properties.
#include "simulation/datafilter.h"

namespace {
// Both the setter and the getter below pass this as the default, so they have to keep agreeing on
// it.
const DVector3D kNoPoint(999999.0, 999999.0, 999999.0);
}

CDataFilter::CDataFilter(DataFilterType_e type, qint64 simulationId) : m_eType(type), m_nSimulationId(simulationId)
{
}

CDataFilter::~CDataFilter() = default;

void CDataFilter::setPropertyPointValue(const QString& property, const DVector3D& value)
{
    // A property called Start is kept under the key Start.Value; the getter builds the same key.
    setParameter(property + QStringLiteral(".Value"), value, kNoPoint);
}

DVector3D CDataFilter::getPropertyPointValue(const QString& property) const
{
    return getParameterDVector3D(property + QStringLiteral(".Value"), kNoPoint);
}
