// CForceDistributionDataFilter: the kind's identity, properties and data ids.
#include "simulation/forcedistributiondatafilter.h"

CForceDistributionDataFilter::CForceDistributionDataFilter(qint64 simulationId, qint64 viewId, bool registerFilter)
    : CSubjectDataFilter(DATAFILTER_FORCE_DISTRIBUTION, simulationId, viewId, -1)
{
    CForceDistributionDataFilter::initializeProperties();
    finishConstruction(registerFilter);
}

CForceDistributionDataFilter::~CForceDistributionDataFilter() = default;

void CForceDistributionDataFilter::initializeProperties()
{
    setDataProperty(CDataProperty::TextProperty(QStringLiteral("Force"), QStringLiteral("ProjectDirection"),
                                                QStringLiteral("Project Direction"), false,
                                                QStringLiteral("1, 0, 0"), QString(), 3));
}

void CForceDistributionDataFilter::setForceDataIdList(const QVector<qint64>& ids)
{
    if (ids == m_forceDataIdList)
        return;
    m_forceDataIdList = ids;
    updateBaseSamples();
}

void CForceDistributionDataFilter::update3DDisplay()
{
    ++m_n3DDisplayUpdateCount;
}

bool CForceDistributionDataFilter::has3DDisplay() const
{
    return true;
}

QVector<qint64> CForceDistributionDataFilter::getDataIdList() const
{
    QVector<qint64> ids;
    if (hasTimeLevels())
        ids << DataId::TimeIndex << DataId::TimeStep << DataId::PhysicalTime;
    ids << DataId::SegmentIndex << DataId::X << DataId::Y << DataId::Z << 3 << 7 << 11 << 23 << 27 << 31
        << DataId::Area;
    return ids;
}
