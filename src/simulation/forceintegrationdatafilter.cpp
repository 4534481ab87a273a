// CForceIntegrationDataFilter: the kind's identity, properties and data ids.
#include "simulation/forceintegrationdatafilter.h"

CForceIntegrationDataFilter::CForceIntegrationDataFilter(qint64 simulationId, qint64 viewId, bool registerFilter)
    : CSubjectDataFilter(DATAFILTER_FORCE_INTEGRATION, simulationId, viewId, -1)
{
    CForceIntegrationDataFilter::initializeProperties();
    finishConstruction(registerFilter);
}

CForceIntegrationDataFilter::~CForceIntegrationDataFilter() = default;

void CForceIntegrationDataFilter::initializeProperties()
{
    setDataProperty(CDataProperty::TextProperty(QStringLiteral("Force"), QStringLiteral("ProjectDirection"),
                                                QStringLiteral("Project Direction"), false,
                                                QStringLiteral("1, 0, 0"), QString(), 3));
}

bool CForceIntegrationDataFilter::has3DDisplay() const
{
    return false;
}

QVector<qint64> CForceIntegrationDataFilter::getDataIdList() const
{
    return {DataId::FilterType, DataId::Subject, DataId::TimeIndex, DataId::TimeStep, DataId::PhysicalTime, DataId::Area};
}
