// CForceIntegrationDataFilter: its properties and their edits, the pivot
// pick, integration through the subjects, data ids and the projected,
// divided values.
#include "simulation/filters/forceintegrationdatafilter.h"

#include "simulation/internal/forceloads.h"

#include "core/namelists.h"
#include "simulation/selectable.h"
#include "simulation/simulation.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {
// Answer for a data id that names no load component. A missing record is not reported this way:
// scaledValue then computes from an empty record.
constexpr double kNoData = 999999.0;
const QString kOptions = QStringLiteral("Sample Options");
const QString kReference = QStringLiteral("Reference Values");
const QString kPivot = QStringLiteral("PivotPoint");
} // namespace

using forceloads::blockOf;
using forceloads::emptyRecord;

// The properties are set up here and not in the base constructor, because a virtual call made
// there would not yet reach this class's overrides such as addOwnProperties. finishFrame comes
// second, when the properties exist.
CForceIntegrationDataFilter::CForceIntegrationDataFilter(qint64 simulationId, qint64 viewId, bool registerFilter)
    : CSubjectDataFilter(DATAFILTER_FORCE_INTEGRATION, simulationId, viewId)
{
    CForceIntegrationDataFilter::initializeProperties();
    finishFrame(registerFilter);
}

CForceIntegrationDataFilter::~CForceIntegrationDataFilter() = default;

bool CForceIntegrationDataFilter::has3DDisplay() const
{
    return false;
}

QStringList CForceIntegrationDataFilter::coordinatePositionNames() const
{
    // The order is a contract with integrateSubjects, which reads position p through
    // getCoordinateId(p) and passes the six ids on in this order. Moving a name here would label a
    // different input of the integral.
    return {QStringLiteral("Pressure"), QStringLiteral("U"),           QStringLiteral("V"),
            QStringLiteral("W"),        QStringLiteral("Temperature"), QStringLiteral("Factor")};
}

QString CForceIntegrationDataFilter::coordinateDialogTitle() const
{
    return QStringLiteral("Select force coordinates");
}

bool CForceIntegrationDataFilter::isSubjectCandidate(const ISelectable* selectable) const
{
    return selectable->getCanIntegrateForce();
}

// ---------------------------------------------------------------------------
// Properties

void CForceIntegrationDataFilter::addOwnProperties()
{
    setDataProperty(CDataProperty::TextButtonProperty(kOptions, kPivot, QStringLiteral("Pivot Point"),
                                                      QStringLiteral("0, 0, 0"), QStringLiteral(":/Icons/pick.png"),
                                                      QString(), false, 3));
    const char* const labels[] = {"Drag Direction", "Side Direction", "Lift Direction"};
    const char* const axes[] = {"1, 0, 0", "0, 1, 0", "0, 0, 1"};
    // The names end in 0, 1 and 2, and getProjectDirection builds the same names from its index.
    // Each default text is also the axis that method falls back to, so an emptied field behaves
    // like an untouched one.
    for (int d = 0; d < 3; ++d)
        setDataProperty(CDataProperty::TextProperty(kOptions, QStringLiteral("ProjectDirection%1").arg(d),
                                                    QString::fromLatin1(labels[d]), false,
                                                    QString::fromLatin1(axes[d]), QString(), 3));
    setDataProperty(CDataProperty::TextProperty(kOptions, QStringLiteral("StaticPressure"),
                                                QStringLiteral("Static Pressure"), false, QStringLiteral("0"),
                                                QString(), 2));
    // The two reference values are multiplied into one divisor. With both left at 1 the divisor is
    // 1, and the table shows undivided loads.
    setDataProperty(CDataProperty::TextProperty(kReference, QStringLiteral("DynamicPressure"),
                                                QStringLiteral("Dynamic Pressure"), false, QStringLiteral("1"),
                                                QString(), 2));
    setDataProperty(CDataProperty::TextProperty(kReference, QStringLiteral("RefArea"),
                                                QStringLiteral("Reference Area"), false, QStringLiteral("1"),
                                                QString(), 2));
}

void CForceIntegrationDataFilter::modifyProperty(QString name)
{
    // The pivot button starts a pick in the view. The base class is told of the press in either
    // case.
    if (name == kPivot)
        requestMouseClick(kPivot, -1);
    CSubjectDataFilter::modifyProperty(name);
}

void CForceIntegrationDataFilter::propertyParameterChanged(QString name, QString parameter)
{
    if (parameter == QLatin1String("Value")) {
        if (name == kPivot) {
            // Every moment is taken about the pivot: all integrate anew.
            invalidateSubjectRecords(-1);
            // The order matters: integrateSubjects skips each record the cache still holds, so the
            // records have to be dropped before the samples are rebuilt.
            updateBaseSamples();
        } else if (name == QLatin1String("StaticPressure") || name.startsWith(QLatin1String("ProjectDirection")) ||
                   name == QLatin1String("DynamicPressure") || name == QLatin1String("RefArea")) {
            // These values enter in scaledValue, after the integral, so the cached records stay
            // valid. Readers just have to fetch the numbers again.
            emit SignalSampleDataChanged(m_nId);
        }
    }
    CSubjectDataFilter::propertyParameterChanged(name, parameter);
}

DVector3D CForceIntegrationDataFilter::getProjectDirection(qint64 index) const
{
    // An index outside 0 to 2 leaves the fallback at zero. The typed length has no effect: "0, 3,
    // 4" has length 5 and is returned as (0, 0.6, 0.8), so a long direction does not enlarge the
    // force.
    DVector3D axis(0.0, 0.0, 0.0);
    if (index >= 0 && index < 3)
        axis[int(index)] = 1.0;
    return getPropertyValueDVector3D(QStringLiteral("ProjectDirection%1").arg(index), axis).normalized();
}

// ---------------------------------------------------------------------------
// Integration

void CForceIntegrationDataFilter::integrateSubjects()
{
    // Runs in two passes. The first prepares a work for each subject and time the cache lacks, so
    // that they can be computed together; the second lets the cache take the results over.
    const DVector3D pivot = getPropertyValueDVector3D(kPivot, DVector3D(0.0, 0.0, 0.0));
    qint64 ids[6];
    for (int p = 0; p < 6; ++p)
        ids[p] = getCoordinateId(p);
    const QVector<double>& codes = getTimeCodeList();
    // The records the cache does not hold, made ready here and integrated
    // as one computation: two planes and no direction, one record for the
    // whole surface.
    std::map<std::pair<int, double>, QVector<SForceSegment>> integrated;
    // Declared after the map on purpose: each work was given the address of a vector inside it,
    // and locals are destroyed in reverse order, so the works go first.
    std::vector<std::unique_ptr<CIntegralWork>> works;
    for (int subject = 0; subject < getSubjectIdList().size(); ++subject) {
        ISelectable* selectable = subjectSelectable(subject);
        for (const double code : codes) {
            // Skipped are subjects that are gone, records already cached, and a time code that
            // occurs twice in the list. The last would otherwise prepare two works writing into
            // the same vector.
            const std::pair<int, double> key(subject, code);
            if (!selectable || m_cache.holds(subject, code) || integrated.count(key))
                continue;
            // The result address stays valid while further keys are added, because a std::map does
            // not move its elements. A container that relocates its values could not be used here.
            works.push_back(selectable->prepareForceIntegral(DVector3D(0.0, 0.0, 0.0), QPointF(0.0, 0.0), 2, pivot,
                                                             ids[0], ids[1], ids[2], ids[3], ids[4], ids[5], code,
                                                             &integrated[key]));
        }
    }
    // If the run does not succeed, the cache is left untouched, so the lacking records are
    // prepared again on the next call and no zeros are stored in their place.
    if (!runIntegrals(works))
        return;
    for (int subject = 0; subject < getSubjectIdList().size(); ++subject) {
        m_cache.refresh(subject, codes, [&](double timeCode) {
            // A subject that is gone gives zeros for the level.
            const auto found = integrated.find(std::make_pair(subject, timeCode));
            // A work that ran but delivered no segment is treated like a subject that is gone:
            // both end in an empty record.
            const bool have = found != integrated.end() && !found->second.isEmpty();
            SForceSegment record = have ? found->second.first() : emptyRecord(timeCode);
            // Set for computed and empty records alike, since sampleTimeCode reads the time of a
            // sample back from its record.
            record[SForceSegment::TIME] = timeCode;
            return record;
        });
    }
}

// ---------------------------------------------------------------------------
// Data ids and values

QVector<qint64> CForceIntegrationDataFilter::getDataIdList() const
{
    QVector<qint64> ids{DataId::Subject, DataId::Area, 3, 4, 5, 7, 8, 9, 11, 12, 13, 23, 24, 25, 27, 28, 29, 31, 32, 33};
    const ISimulation* s = simulation();
    // With a single time level the time columns would hold one repeated value, so they are not
    // offered. isSampleDataId accepts these ids regardless of the number of levels.
    if (s && s->getTimeCodeCount() > 1)
        ids << DataId::TimeIndex << DataId::TimeStep << DataId::PhysicalTime;
    return ids;
}

bool CForceIntegrationDataFilter::isSampleDataId(qint64 dataId) const
{
    int component = 0;
    // blockOf gives a negative block for ids that are no load, and those fall through to the plain
    // ids below. Within a block, components 0 to 2 count as sample data.
    if (blockOf(dataId, component) >= 0)
        return component < 3;
    return dataId == DataId::Subject || dataId == DataId::Area || dataId == DataId::TimeIndex ||
           dataId == DataId::TimeStep || dataId == DataId::PhysicalTime;
}

QString CForceIntegrationDataFilter::getDataIdName(qint64 dataId) const
{
    const QString component = forceComponentName(dataId);
    if (!component.isEmpty())
        return component;
    // FilterType has a name although it is no sample data id; an id that is neither gets an empty
    // name.
    return isSampleDataId(dataId) || dataId == DataId::FilterType ? getCommonDataIdName(dataId) : QString();
}

QIcon CForceIntegrationDataFilter::getDataIdIcon(qint64 dataId) const
{
    return loadDataIdIcon(dataId);
}

double CForceIntegrationDataFilter::sampleTimeCode(int subject, int level) const
{
    const SForceSegment* record = m_cache.record(subject, level);
    return record ? (*record)[SForceSegment::TIME] : 0.0;
}

CForceIntegrationDataFilter::SScales CForceIntegrationDataFilter::scales() const
{
    SScales scales;
    scales.staticPressure = getPropertyValueDouble(QStringLiteral("StaticPressure"), 0.0);
    scales.divisor = getPropertyValueDouble(QStringLiteral("DynamicPressure"), 1.0) *
                     getPropertyValueDouble(QStringLiteral("RefArea"), 1.0);
    // A dynamic pressure or area of 0, which can occur while a value is being typed, would divide
    // by zero. The loads are then shown undivided.
    if (scales.divisor == 0.0)
        scales.divisor = 1.0;
    for (int c = 0; c < 3; ++c)
        scales.directions[c] = getProjectDirection(c);
    return scales;
}

double CForceIntegrationDataFilter::scaledValue(int subject, int level, qint64 dataId, const SScales& scales) const
{
    const SForceSegment* found = m_cache.record(subject, level);
    const SForceSegment record = found ? *found : emptyRecord(0.0);
    // The area is neither projected nor divided by the reference values.
    if (dataId == DataId::Area)
        return record[SForceSegment::AREA];
    int component = 0;
    const int block = blockOf(dataId, component);
    if (block < 0 || component > 2)
        return kNoData;
    // The static pressure is the reference taken off the surface pressure.
    const DVector3D load = forceloads::load(record, block, scales.staticPressure);
    // With a load of (30, 40, 0), a direction of (0.6, 0.8, 0) and a divisor of 10 * 2 = 20, the
    // projection is 18 + 32 = 50 and the value 2.5.
    return forceloads::dot(load, scales.directions[component]) / scales.divisor;
}

double CForceIntegrationDataFilter::sampleValue(int subject, int level, qint64 dataId) const
{
    int component = 0;
    // The id is checked before scales() is called, which spares the property reads for ids that
    // have no value here.
    if (dataId != DataId::Area && (blockOf(dataId, component) < 0 || component > 2))
        return kNoData;
    return scaledValue(subject, level, dataId, scales());
}

QVector<double> CForceIntegrationDataFilter::getSampleData(qint64 dataId, QPoint range, bool visibleOnly) const
{
    int component = 0;
    const bool scaled = dataId == DataId::Area || (blockOf(dataId, component) >= 0 && component < 3);
    // Surface, time and other unscaled ids are left to the base class, as is a request without a
    // simulation.
    if (!scaled || !simulation())
        return CSubjectDataFilter::getSampleData(dataId, range, visibleOnly);
    const SScales once = scales();
    const qint64 perLevel = samplesPerTimeLevel();
    QVector<double> values;
    // Both ends of the range are included, and the range is cut to the existing samples.
    for (qint64 i = std::max(0, range.x()); i <= range.y() && i < getSampleCount(); ++i)
        if (!visibleOnly || getSampleIsVisible(i))
            values.append(perLevel > 0 ? scaledValue(int(i % perLevel), int(i / perLevel), dataId, once)
                                       : scaledValue(-1, -1, dataId, once));
    return values;
}
