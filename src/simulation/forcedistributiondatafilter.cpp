// CForceDistributionDataFilter: the kind's identity, properties and data ids.
#include "simulation/forcedistributiondatafilter.h"

#include "simulation/selectable.h"
#include "simulation/simulation.h"

// Sets up the force distribution kind on top of the subject filter base, which holds its six input
// ids as a coordinate list. The overrides here supply the names, dialog title, subject test and
// data ids for that base.
CForceDistributionDataFilter::CForceDistributionDataFilter(qint64 simulationId, qint64 viewId, bool registerFilter)
    : CSubjectDataFilter(DATAFILTER_FORCE_DISTRIBUTION, simulationId, viewId)
{
    // A virtual call made while the base is being constructed can't reach this override, so the
    // property is set here, before construction is finished.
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
    const ISimulation* s = simulation();
    // A null simulation or a single time code gives eleven ids; two or more time codes put the
    // three time ids in front, making fourteen and shifting the position of the others.
    if (s && s->getTimeCodeCount() > 1)
        ids << DataId::TimeIndex << DataId::TimeStep << DataId::PhysicalTime;
    ids << DataId::SegmentIndex << DataId::X << DataId::Y << DataId::Z << 3 << 7 << 11 << 23 << 27 << 31
        << DataId::Area;
    return ids;
}

QString CForceDistributionDataFilter::getDataIdName(qint64 dataId) const
{
    // An empty component name means the id is no force component, so the common names apply.
    const QString component = forceComponentName(dataId);
    return component.isEmpty() ? getCommonDataIdName(dataId) : component;
}

QStringList CForceDistributionDataFilter::coordinatePositionNames() const
{
    // The order must match the id list: index 0 is pressure and index 5 the factor.
    return {QStringLiteral("Pressure"), QStringLiteral("U"),           QStringLiteral("V"),
            QStringLiteral("W"),        QStringLiteral("Temperature"), QStringLiteral("Factor")};
}

QString CForceDistributionDataFilter::coordinateDialogTitle() const
{
    return QStringLiteral("Select force coordinates");
}

bool CForceDistributionDataFilter::isSubjectCandidate(const ISelectable* selectable) const
{
    // The pointer is used unchecked, so callers must pass a selectable that exists.
    return selectable->getCanIntegrateForce();
}
