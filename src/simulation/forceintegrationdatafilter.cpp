// CForceIntegrationDataFilter: the kind's identity, properties and data ids.
#include "simulation/forceintegrationdatafilter.h"

// Sets up the force integration kind with its projection direction and lists the data ids it
// offers. Unlike the distribution filter, it keeps its input ids in its own member, and setting
// them triggers no update.
CForceIntegrationDataFilter::CForceIntegrationDataFilter(qint64 simulationId, qint64 viewId, bool registerFilter)
    : CSubjectDataFilter(DATAFILTER_FORCE_INTEGRATION, simulationId, viewId, -1)
{
    // Runs before construction is finished, so the direction property already exists by then.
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
    QVector<qint64> ids{DataId::Subject, DataId::Area, 3, 4, 5, 7, 8, 9, 11, 12, 13, 23, 24, 25, 27, 28, 29, 31, 32, 33};
    // Appending the time ids keeps the twenty fixed ids at the same positions, with or without
    // time levels.
    if (hasTimeLevels())
        ids << DataId::TimeIndex << DataId::TimeStep << DataId::PhysicalTime;
    return ids;
}
