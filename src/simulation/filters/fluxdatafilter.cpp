// CFluxDataFilter: flux coordinates, integration through the subjects,
// data ids and values.
#include "simulation/filters/fluxdatafilter.h"

#include "core/namelists.h"
#include "simulation/selectable.h"
#include "simulation/simulation.h"

#include <map>
#include <utility>

namespace {
// The answer of sampleValue for a data id that has no value in the integral record.
constexpr double kNoData = 999999.0;
} // namespace

CFluxDataFilter::CFluxDataFilter(qint64 simulationId, qint64 viewId, bool registerFilter)
    : CSubjectDataFilter(DATAFILTER_FLUX, simulationId, viewId)
{
    // Called here and not left to a base constructor, because while a base is being built, virtual
    // calls do not yet reach the overrides of this class.
    CFluxDataFilter::initializeProperties();
    finishFrame(registerFilter);
}

CFluxDataFilter::~CFluxDataFilter() = default;

bool CFluxDataFilter::has3DDisplay() const
{
    return false;
}

QStringList CFluxDataFilter::coordinatePositionNames() const
{
    // The order is binding: integrateSubjects reads coordinate 0 as the scalar and 1 to 3 as the
    // velocity.
    return {QStringLiteral("Scalar"), QStringLiteral("U"), QStringLiteral("V"), QStringLiteral("W")};
}

QString CFluxDataFilter::coordinateDialogTitle() const
{
    return QStringLiteral("Select flux coordinates");
}

bool CFluxDataFilter::isSubjectCandidate(const ISelectable* selectable) const
{
    return selectable->getCanIntegrateScalar();
}

// Works in three steps: prepares an integral for each subject and time code the cache lacks, runs
// them all together, then refreshes the cache subject by subject from the results.
void CFluxDataFilter::integrateSubjects()
{
    const qint64 scalar = getCoordinateId(0), u = getCoordinateId(1), v = getCoordinateId(2),
                 w = getCoordinateId(3);
    const QVector<double>& codes = getTimeCodeList();
    // The records the cache does not hold, made ready here and integrated
    // as one computation.
    std::map<std::pair<int, double>, SScalarIntegral> integrated;
    std::vector<std::unique_ptr<CIntegralWork>> works;
    for (int subject = 0; subject < getSubjectIdList().size(); ++subject) {
        const ISelectable* selectable = subjectSelectable(subject);
        for (const double code : codes) {
            const std::pair<int, double> key(subject, code);
            // The count test keeps a time code that occurs twice in the list from being prepared
            // twice for one subject.
            if (!selectable || m_cache.holds(subject, code) || integrated.count(key))
                continue;
            // The work is given the address of its map element, where the result is looked up
            // later. A std::map does not move its elements on insertion; a container that does
            // would leave earlier works with dangling addresses.
            works.push_back(selectable->prepareScalarIntegral(scalar, u, v, w, code, &integrated[key]));
        }
    }
    // When the run answers false, the cache is not refreshed and the partial results are dropped
    // with the map.
    if (!runIntegrals(works))
        return;
    for (int subject = 0; subject < getSubjectIdList().size(); ++subject) {
        m_cache.refresh(subject, codes, [&](double timeCode) {
            // A subject that is gone gives zeros for the level.
            const auto found = integrated.find(std::make_pair(subject, timeCode));
            SScalarIntegral record = found != integrated.end() ? found->second : SScalarIntegral();
            // Set for found and default records alike, so that a level of zeros still carries its
            // time code for sampleTimeCode.
            record.time = timeCode;
            return record;
        });
    }
}

QVector<qint64> CFluxDataFilter::getDataIdList() const
{
    QVector<qint64> ids{DataId::Subject, DataId::Flux, DataId::Area, DataId::IntSNx, DataId::IntSNy, DataId::IntSNz};
    const ISimulation* s = simulation();
    // With a single time code, or without a simulation, the table has only the six subject and
    // flux columns.
    if (s && s->getTimeCodeCount() > 1)
        ids << DataId::TimeIndex << DataId::TimeStep << DataId::PhysicalTime;
    return ids;
}

// Tests a plain range, so it relies on the ids being contiguous: -11 (Flux) passes, -5 (X) and -18
// (ArcLength) do not. Time ids pass even when getDataIdList leaves them out.
bool CFluxDataFilter::isSampleDataId(qint64 dataId) const
{
    // The flux ids and the time ids: -16 to -8.
    return dataId >= DataId::Subject && dataId <= DataId::TimeIndex;
}

QString CFluxDataFilter::getDataIdName(qint64 dataId) const
{
    // Ids outside the range, except the filter type, get an empty name.
    return isSampleDataId(dataId) || dataId == DataId::FilterType ? getCommonDataIdName(dataId) : QString();
}

QIcon CFluxDataFilter::getDataIdIcon(qint64 dataId) const
{
    switch (dataId) {
    case DataId::FilterType:
        return QIcon(QStringLiteral(":/Icons/Filter.png"));
    case DataId::Subject:
        return QIcon();
    case DataId::Area:
        return getVariablePositionIcon(POSITION_NODES);
    case DataId::TimeIndex:
    case DataId::TimeStep:
    case DataId::PhysicalTime:
        return QIcon(QStringLiteral(":/Icons/time.png"));
    // Serves the flux and the three normal integrals, and also ids this filter does not know.
    default:
        return QIcon(QStringLiteral(":/Icons/flux.png"));
    }
}

double CFluxDataFilter::sampleTimeCode(int subject, int level) const
{
    const SScalarIntegral* record = m_cache.record(subject, level);
    return record ? record->time : 0.0;
}

double CFluxDataFilter::sampleValue(int subject, int level, qint64 dataId) const
{
    const SScalarIntegral* found = m_cache.record(subject, level);
    // A missing record is replaced by a default one, so the flux, area and integral ids still get
    // a record's values, not kNoData.
    const SScalarIntegral record = found ? *found : SScalarIntegral();
    switch (dataId) {
    case DataId::Flux:
        return record.flux;
    case DataId::Area:
        return record.area;
    case DataId::IntSNx:
        return record.integral.x;
    case DataId::IntSNy:
        return record.integral.y;
    case DataId::IntSNz:
        return record.integral.z;
    // Ids that are not part of the integral, such as the subject and the time ids, end here.
    default:
        return kNoData;
    }
}
