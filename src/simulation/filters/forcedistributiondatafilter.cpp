// CForceDistributionDataFilter: properties and their edits, the segment
// ends, integration per segment with its cache, the summed samples, data
// ids and values, the segment-plane display and the byte form.
#include "simulation/filters/forcedistributiondatafilter.h"

#include "simulation/internal/forceloads.h"
#include "simulation/planeintersector.h"
#include "simulation/selectable.h"
#include "simulation/selectableregistry.h"
#include "simulation/simulation.h"
#include "simulation/widgetmanager.h"

#include <QDataStream>
#include <QPointer>

#include <cfloat>
#include <cmath>
#include <map>
#include <utility>

namespace {
// The two constants share a number but not a role: kNoData is what a read returns when there is no
// value, kNotSet marks a segment end coordinate that is still to be taken from the surfaces' box.
// A coordinate typed as exactly 999999 therefore counts as not set.
constexpr double kNoData = 999999.0;
constexpr double kNotSet = 999999.0;
// Bounds the spin box and, in getSegmentCount, the stored value, so both limits change together.
constexpr qint64 kMaxSegments = 300;
const QString kSource = QStringLiteral("Sample Source");
const QString kOptions = QStringLiteral("Sample Options");
const QString kData = QStringLiteral("Sample Data");
const QString kValue = QStringLiteral("Value");
const QString kPivot = QStringLiteral("PivotPoint");
const QString kDirection = QStringLiteral("DistributionDirection");
const QString kPick = QStringLiteral(":/Icons/pick.png");
// Indexed by the value of the direction property, 0 to 3. The empty fourth entry stands for
// "Custom" and produces the keys without a letter.
const char* const kAxisLetters[] = {"X", "Y", "Z", ""};

// DBL_MAX passes this test, as does kNotSet, so neither an empty box nor an unresolved coordinate
// is caught here.
bool isFinite(const DVector3D& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

QString startKey(int direction)
{
    // Direction 0 gives "SegmentXStart" and direction 3 gives "SegmentStart". The index is not
    // checked, so callers pass 0 to 3.
    return QStringLiteral("Segment%1Start").arg(QLatin1String(kAxisLetters[direction]));
}

QString endKey(int direction)
{
    return QStringLiteral("Segment%1End").arg(QLatin1String(kAxisLetters[direction]));
}

// The axis (0 to 2) an axis key names, -1 for any other key.
int axisKeyComponent(const QString& name)
{
    // Stops before 3 on purpose: the whole-point keys hold three components and must yield -1, so
    // that they are not handled as a single coordinate.
    for (int d = 0; d < 3; ++d)
        if (name == startKey(d) || name == endKey(d))
            return d;
    return -1;
}
} // namespace

using forceloads::blockOf;
using forceloads::dot;

CForceDistributionDataFilter::CForceDistributionDataFilter(qint64 simulationId, qint64 viewId, bool registerFilter)
    : CSubjectDataFilter(DATAFILTER_FORCE_DISTRIBUTION, simulationId, viewId)
{
    // Virtual dispatch does not reach derived classes during construction; the qualified name
    // makes plain that this class's version is the one that runs.
    CForceDistributionDataFilter::initializeProperties();
    // Segments that cut no surface have no area: left out by default.
    setRangeFilter(DataId::Area, QPointF(1e-20, DBL_MAX));
    finishFrame(registerFilter);
}

// The header only forward-declares CPlaneIntersector, so the destructor has to be defined here,
// where the type is complete and the unique_ptr members can delete it.
CForceDistributionDataFilter::~CForceDistributionDataFilter()
{
    // The display is looked up by id instead of through a kept pointer, so one that was never
    // created or has already left the registry gives null and there is nothing to remove.
    if (ISelectable* display = findDisplay())
        SelectableRegistry()->removeSelectable(display, true);
    m_n3DDisplayId = -1;
}

// ---------------------------------------------------------------------------
// Properties

void CForceDistributionDataFilter::initializeProperties()
{
    // Of the four pairs of segment keys only Y's is left out of the list below, which matches the
    // default direction "1" and the default requested ends (0, 999999, 0). Changing one of the
    // three means changing the others.
    CSubjectDataFilter::initializeProperties();
    // Time binding starts on, the direction at Y, and surfaces are always
    // summed in the editor's view of the filter.
    for (const QString& key : {QStringLiteral("TimeIndexMin"), QStringLiteral("TimeIndexMax"), startKey(0), endKey(0),
                               startKey(2), endKey(2), startKey(3), endKey(3),
                               QStringLiteral("EvaluateIndividually")})
        setPropertyVisible(key, false);
    // As long as no valid segments are resolved, getSegmentXYZList returns no points and a display
    // created here starts as an empty cloud.
    update3DDisplay();
}

void CForceDistributionDataFilter::addOwnProperties()
{
    setDataProperty(CDataProperty(kSource, QStringLiteral("EvaluateIndividually"),
                                  QStringLiteral("Evaluate Individually"), PROPERTY_CHECKBOX, QStringLiteral("0")));
    // The stored value is the position in this list. It is used directly as an index into
    // kAxisLetters and as a vector component, so the order X, Y, Z, Custom must stay.
    setDataProperty(CDataProperty::ComboBoxProperty(kSource, kDirection, QStringLiteral("Distribution Direction"),
                                                    {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z"),
                                                     QStringLiteral("Custom")},
                                                    QStringLiteral("1")));
    for (int d = 0; d < 3; ++d) {
        const QString letter = QLatin1String(kAxisLetters[d]);
        // An emptied axis key is stored as kNotSet and later replaced by the box's minimum or
        // maximum, which is what the texts "Minimum" and "Maximum" refer to.
        setDataProperty(CDataProperty::TextButtonProperty(kSource, startKey(d), QStringLiteral("%1 Start").arg(letter),
                                                          QStringLiteral("Minimum"), kPick, QString(), false, 2));
        setDataProperty(CDataProperty::TextButtonProperty(kSource, endKey(d), QStringLiteral("%1 End").arg(letter),
                                                          QStringLiteral("Maximum"), kPick, QString(), false, 2));
    }
    setDataProperty(CDataProperty::TextButtonProperty(kSource, startKey(3), QStringLiteral("Segment Start"),
                                                      QStringLiteral("0, 0, 0"), kPick, QString(), false, 3));
    setDataProperty(CDataProperty::TextButtonProperty(kSource, endKey(3), QStringLiteral("Segment End"),
                                                      QStringLiteral("1, 0, 0"), kPick, QString(), false, 3));
    setDataProperty(CDataProperty::SpinBoxProperty(kSource, QStringLiteral("SegmentCount"),
                                                   QStringLiteral("Segment Count"), QPoint(1, int(kMaxSegments)),
                                                   QString(), QStringLiteral("5"), false));
    setDataProperty(CDataProperty::TextButtonProperty(kOptions, kPivot, QStringLiteral("Pivot Point"),
                                                      QStringLiteral("0, 0, 0"), kPick, QString(), false, 3));
    setDataProperty(CDataProperty::TextProperty(kOptions, QStringLiteral("ProjectDirection"),
                                                QStringLiteral("Project Direction"), false, QStringLiteral("1, 0, 0"),
                                                QString(), 3));
    setDataProperty(CDataProperty::TextProperty(kOptions, QStringLiteral("StaticPressure"),
                                                QStringLiteral("Static Pressure"), false, QStringLiteral("0"),
                                                QString(), 2));
}

void CForceDistributionDataFilter::addOwnDataProperties()
{
    setDataProperty(CDataProperty(kData, QStringLiteral("NormalizeByArea"), QStringLiteral("Normalize By Area"),
                                  PROPERTY_CHECKBOX, QStringLiteral("0")));
}

void CForceDistributionDataFilter::modifyProperty(QString name)
{
    // Keys that hold a whole point pass -1; the axis keys below pass the component they hold, 0 to
    // 2.
    if (name == kPivot || name == startKey(3) || name == endKey(3)) {
        requestMouseClick(name, -1);
        return;
    }
    const int axis = axisKeyComponent(name);
    if (axis >= 0) {
        requestMouseClick(name, axis);
        return;
    }
    CSubjectDataFilter::modifyProperty(name);
}

// Sorts edits by what they make stale: the display's look, the values read, the sums, or the
// integrated records themselves. Picking too weak a reaction leaves old numbers in the cache, too
// strong a one repeats costly integrals. Parameters other than the value go straight to the base.
void CForceDistributionDataFilter::propertyParameterChanged(QString name, QString parameter)
{
    if (parameter == kValue) {
        if (name == QLatin1String("Color")) {
            update3DDisplay();
        } else if (name == QLatin1String("IsVisible")) {
            showHide3DDisplay();
        } else if (name == QLatin1String("StaticPressure") || name == QLatin1String("ProjectDirection") ||
                   name == QLatin1String("NormalizeByArea")) {
            // These enter only the values read: nothing integrates again.
            emit SignalSampleDataChanged(m_nId);
        } else if (name == startKey(3) || name == endKey(3)) {
            if (!editSegmentPoint(name))
                return;
        } else if (axisKeyComponent(name) >= 0) {
            if (!editSegmentAxis(name))
                return;
        } else if (name == kDirection) {
            if (!editDistributionDirection())
                return;
        } else if (name == QLatin1String("EvaluateIndividually")) {
            // The cache holds one set of records per surface in either mode, so only the summing
            // changes and nothing is invalidated.
            updateBaseSamples();
        } else if (name == kPivot) {
            // The pivot is an input of the integrals, so the cached records no longer fit. The
            // segment planes do not depend on it, and the display is left alone.
            invalidateSubjectRecords(-1);
            updateBaseSamples();
        } else if (name == QLatin1String("SegmentCount")) {
            // Each cached entry has one record per segment, so a new count makes all of them
            // unusable. The redraw comes last because it reads m_nSegmentCount, which
            // integrateSubjects sets.
            invalidateSubjectRecords(-1);
            updateBaseSamples();
            update3DDisplay();
        }
    }
    // The time keys and the base's handling.
    CSubjectDataFilter::propertyParameterChanged(name, parameter);
}

void CForceDistributionDataFilter::storeSegmentEnds(const DVector3D& start, const DVector3D& end)
{
    // Cache entries are found by surface and time code, not by segment ends. Without this call the
    // update below would take records cut by the former planes as current.
    invalidateSubjectRecords(-1);
    // Callers may pass m_requestedStart or m_requestedEnd themselves by reference. This works
    // because each argument can alias only the member it is assigned to; a caller that swapped the
    // two would need copies.
    m_requestedStart = start;
    m_requestedEnd = end;
    updateBaseSamples();
    // Must follow the sample update, since the planes are drawn from the actual ends and not from
    // the requested ones.
    update3DDisplay();
}

bool CForceDistributionDataFilter::editSegmentPoint(const QString& name)
{
    const bool start = name == startKey(3);
    const DVector3D stored = start ? m_requestedStart : m_requestedEnd;
    const QString text = getPropertyValueString(name, QString());
    // Text that cannot be read falls back to the stored point, so it compares equal below and
    // counts as no edit.
    const DVector3D point = text.isEmpty() ? DVector3D(0.0, 0.0, 0.0) : getPropertyValueDVector3D(name, stored);
    if (point == stored)
        return false;
    storeSegmentEnds(start ? point : m_requestedStart, start ? m_requestedEnd : point);
    return true;
}

bool CForceDistributionDataFilter::editSegmentAxis(const QString& name)
{
    // The component written is the current direction's; under "Custom" or
    // a damaged direction there is none, and the edit changes nothing.
    const qint64 d = getPropertyValueInt(kDirection, 999999);
    if (d < 0 || d > 2)
        return false;
    // Axis keys end in either "Start" or "End", so the suffix alone tells which end is meant.
    const bool start = name.endsWith(QLatin1String("Start"));
    DVector3D point = start ? m_requestedStart : m_requestedEnd;
    const QString text = getPropertyValueString(name, QString());
    // With direction Y and "2.5" in SegmentYStart, the requested start goes from (0, 999999, 0) to
    // (0, 2.5, 0). Empty text brings 999999 back.
    const double value = text.isEmpty() ? kNotSet : getPropertyValueDouble(name, point[int(d)]);
    if (value == point[int(d)])
        return false;
    point[int(d)] = value;
    storeSegmentEnds(start ? point : m_requestedStart, start ? m_requestedEnd : point);
    return true;
}

bool CForceDistributionDataFilter::editDistributionDirection()
{
    const qint64 d = getPropertyValueInt(kDirection, 999999);
    // Checked before anything is hidden: with a value outside 0 to 3 the loop below would hide all
    // four pairs.
    if (d < 0 || d > 3)
        return false;
    for (int k = 0; k < 4; ++k) {
        setPropertyVisible(startKey(k), k == d);
        setPropertyVisible(endKey(k), k == d);
    }
    const QString first = startKey(int(d)), last = endKey(int(d));
    const QString firstText = getPropertyValueString(first, QString());
    const QString lastText = getPropertyValueString(last, QString());
    // Components off the chosen axis stay 0. For direction X with "1" as start and an empty end
    // this gives (1, 0, 0) and (999999, 0, 0). The planes are unbounded across the axis, so the
    // line need not pass through the surfaces.
    DVector3D start(0.0, 0.0, 0.0), end(0.0, 0.0, 0.0);
    if (d < 3) {
        start[int(d)] = firstText.isEmpty() ? kNotSet : getPropertyValueDouble(first, 0.0);
        end[int(d)] = lastText.isEmpty() ? kNotSet : getPropertyValueDouble(last, 0.0);
    } else {
        // An empty custom key means the origin, not a box corner. With both keys empty the ends
        // coincide, and updateActualSegmentStartEnd then reports no valid segments.
        if (!firstText.isEmpty())
            start = getPropertyValueDVector3D(first, start);
        if (!lastText.isEmpty())
            end = getPropertyValueDVector3D(last, end);
    }
    if (start == m_requestedStart && end == m_requestedEnd)
        return false;
    storeSegmentEnds(start, end);
    return true;
}

qint64 CForceDistributionDataFilter::getSegmentCount() const
{
    // A stored count outside the spin box's range (a damaged pack) would
    // divide by zero or size lists negative.
    return qBound<qint64>(1, getPropertyValueInt(QStringLiteral("SegmentCount"), 1), kMaxSegments);
}

DVector3D CForceDistributionDataFilter::getProjectDirection() const
{
    const DVector3D axis(1.0, 0.0, 0.0);
    const DVector3D d = getPropertyValueDVector3D(QStringLiteral("ProjectDirection"), axis);
    // Tested before the length is taken, because NaN or infinity would otherwise spread into every
    // projected value.
    if (!isFinite(d))
        return axis;
    // A zero vector has no direction to normalize; kept as it is, it makes the projected loads in
    // sampleValue read 0.
    return d.length() == 0.0 ? d : d.normalized();
}

// ---------------------------------------------------------------------------
// Segments and samples

void CForceDistributionDataFilter::updateActualSegmentStartEnd()
{
    // Starts from valid and is only ever cleared below; one coordinate that cannot be resolved is
    // enough to give up all segments.
    m_bSegmentsValid = true;
    m_actualStart = m_requestedStart;
    m_actualEnd = m_requestedEnd;
    bool haveLow = false, haveHigh = false;
    DVector3D low(DBL_MAX, DBL_MAX, DBL_MAX), high(-DBL_MAX, -DBL_MAX, -DBL_MAX);
    const ISelectableRegistry* registry = SelectableRegistry();
    // Joins the boxes of the surfaces still in the registry and returns one corner. If none is
    // found, the corner keeps its starting value of plus or minus DBL_MAX, which the callers test
    // for.
    auto box = [&](bool lowCorner) {
        DVector3D corner = lowCorner ? low : high;
        for (qint64 id : getSubjectIdList()) {
            const ISelectable* selectable = registry ? registry->getSelectable(-1, -1, id) : nullptr;
            if (!selectable)
                continue;
            const DVector3D own = lowCorner ? selectable->getXYZMinimum() : selectable->getXYZMaximum();
            for (int k = 0; k < 3; ++k)
                corner[k] = lowCorner ? qMin(corner[k], own[k]) : qMax(corner[k], own[k]);
        }
        return corner;
    };
    for (int k = 0; k < 3; ++k) {
        // With requested ends (0, 999999, 0) and surfaces reaching from y = -2 to y = 3, the
        // actual ends become (0, -2, 0) and (0, 3, 0).
        if (m_actualStart[k] == kNotSet) {
            // The corner is worked out on first need and reused for the other axes, since each
            // call walks all surfaces. Ends given in full never look at the box.
            if (!haveLow) {
                low = box(true);
                haveLow = true;
            }
            m_actualStart[k] = low[k];
            // DBL_MAX is a finite number, so the isFinite test further down would let an empty box
            // through.
            if (std::fabs(low[k]) == DBL_MAX)
                m_bSegmentsValid = false;
        }
        if (m_actualEnd[k] == kNotSet) {
            if (!haveHigh) {
                high = box(false);
                haveHigh = true;
            }
            m_actualEnd[k] = high[k];
            if (std::fabs(high[k]) == DBL_MAX)
                m_bSegmentsValid = false;
        }
    }
    // A coordinate that is not finite (damaged bytes) gives no planes.
    if (!isFinite(m_actualStart) || !isFinite(m_actualEnd))
        m_bSegmentsValid = false;
    // Equal ends have no direction, and getPlaneNormal would normalize a zero vector. This also
    // covers surfaces that are flat along the chosen axis when both ends come from the box.
    if (m_bSegmentsValid && m_actualStart == m_actualEnd)
        m_bSegmentsValid = false;
}

DVector3D CForceDistributionDataFilter::getPlaneNormal() const
{
    return m_bSegmentsValid ? (m_actualEnd - m_actualStart).normalized() : DVector3D(1.0, 0.0, 0.0);
}

QPointF CForceDistributionDataFilter::getPlaneRange() const
{
    if (!m_bSegmentsValid)
        return QPointF(0.0, 1.0);
    const DVector3D n = getPlaneNormal();
    // The normal points from start to end, so the end has the smaller offset. For ends at y = -2
    // and y = 3 the normal is (0, 1, 0), a is 2, b is -3 and the range is (-3, 2).
    const double a = -dot(n, m_actualStart), b = -dot(n, m_actualEnd);
    return QPointF(qMin(a, b), qMax(a, b));
}

void CForceDistributionDataFilter::integrateSubjects()
{
    // Has to come first: validity, normal and range below are all derived from the ends resolved
    // here.
    updateActualSegmentStartEnd();
    const QVector<double>& codes = getTimeCodeList();
    const qint64 n = getSegmentCount();
    const bool individually = getPropertyValueBool(QStringLiteral("EvaluateIndividually"), true);
    const int items = getSubjectIdList().size();
    if (!m_bSegmentsValid) {
        // The count is stored even without samples, because sampleValue and getSegmentXYZList
        // divide by it. getSegmentCount never returns less than 1.
        m_nSegmentCount = n;
        m_samples.clear();
        m_nSamplesPerLevel = 0;
        return;
    }
    const DVector3D pivot = getPropertyValueDVector3D(kPivot, DVector3D(0.0, 0.0, 0.0));
    const DVector3D normal = getPlaneNormal();
    const QPointF range = getPlaneRange();
    qint64 ids[6];
    // Positions 0 to 5 follow coordinatePositionNames: pressure, U, V, W, temperature, factor.
    // Both orders must stay the same.
    for (int p = 0; p < 6; ++p)
        ids[p] = getCoordinateId(p);

    // The records the cache does not hold, made ready here and integrated
    // as one computation; a surface that is gone keeps its cache and adds
    // nothing.
    std::map<std::pair<int, double>, QVector<SForceSegment>> integrated;
    // Declared after the map on purpose: the works hold pointers into its entries, and locals are
    // destroyed in reverse order, so the works go first.
    std::vector<std::unique_ptr<CIntegralWork>> works;
    for (int item = 0; item < items; ++item) {
        ISelectable* selectable = subjectSelectable(item);
        if (!selectable)
            continue;
        for (const double code : codes) {
            const std::pair<int, double> key(item, code);
            // The second test covers a time code that occurs twice in the list: the same surface
            // and code are integrated once, and both levels read the result.
            if (m_cache.holds(item, code) || integrated.count(key))
                continue;
            // N segments are bounded by N + 1 planes. The address of the map entry stays valid
            // while further entries are added because std::map never moves its nodes; a vector or
            // a hash that relocates its values could not be used here.
            works.push_back(selectable->prepareForceIntegral(normal, range, n + 1, pivot, ids[0], ids[1], ids[2],
                                                             ids[3], ids[4], ids[5], code, &integrated[key]));
        }
    }
    // The sample members are replaced only below this point, so when the integrals do not
    // complete, the former samples stay together with the count they were laid out for.
    if (!runIntegrals(works))
        return;

    m_nSegmentCount = n;
    m_samples.clear();
    // Surfaces that are gone still take up their N places, which keeps a sample's index tied to
    // the surface's position in the list. With 5 segments and 3 surfaces there are 15 samples per
    // level.
    m_nSamplesPerLevel = individually ? n * items : n;
    // Every sample starts as an empty record made for its level's time code, so levels have their
    // full size even where no surface adds anything.
    for (const double code : codes)
        m_samples.append(QVector<SForceSegment>(int(m_nSamplesPerLevel), forceloads::emptyRecord(code)));
    for (int item = 0; item < items; ++item) {
        if (!subjectSelectable(item))
            continue;
        // Hands over what was just integrated. A code that was not integrated in this run yields
        // an empty list, which adds nothing in the loop below.
        m_cache.refresh(item, codes, [&](double timeCode) {
            const auto found = integrated.find(std::make_pair(item, timeCode));
            return found != integrated.end() ? found->second : QVector<SForceSegment>();
        });
        for (int level = 0; level < codes.size(); ++level) {
            const QVector<SForceSegment>* records = m_cache.record(item, level);
            // The records may be missing or shorter than N, so both are checked on each step
            // instead of relying on the count.
            for (qint64 j = 0; j < n && records && j < records->size(); ++j) {
                const SForceSegment& record = records->at(int(j));
                // Segment 4 of surface 2 with N = 5 goes to sample 4 + 5 * 2 = 14 when evaluated
                // individually, and to sample 4 otherwise, where all surfaces add up.
                SForceSegment& sum = m_samples[level][int(individually ? j + item * n : j)];
                for (int v = 0; v < SForceSegment::CENTROID; ++v)
                    sum[v] += record[v];
                const double area = record[SForceSegment::AREA];
                // Centroids cannot simply be added. They are summed weighted by area here and
                // divided by the total area at the end: areas 2 and 6 with x at 1 and 5 give (2 +
                // 30) / 8 = 4.
                for (int c = 0; c < 3; ++c)
                    sum[SForceSegment::CENTROID + c] += record[SForceSegment::CENTROID + c] * area;
                sum[SForceSegment::AREA] += area;
            }
        }
    }
    // Runs after all surfaces are summed, as the division needs the total area. Samples without
    // area are skipped, which avoids dividing by zero; the default range on Area leaves them out.
    for (QVector<SForceSegment>& level : m_samples)
        for (SForceSegment& sample : level)
            if (sample[SForceSegment::AREA] != 0.0)
                for (int c = 0; c < 3; ++c)
                    sample[SForceSegment::CENTROID + c] *= 1.0 / sample[SForceSegment::AREA];
}

// ---------------------------------------------------------------------------
// Data ids and values

bool CForceDistributionDataFilter::has3DDisplay() const
{
    return true;
}

QVector<qint64> CForceDistributionDataFilter::getDataIdList() const
{
    QVector<qint64> ids;
    const ISimulation* s = simulation();
    // With a single time level these ids would not tell samples apart, so they are not offered.
    // isSampleDataId accepts them regardless.
    if (s && s->getTimeCodeCount() > 1)
        ids << DataId::TimeIndex << DataId::TimeStep << DataId::PhysicalTime;
    ids << DataId::SegmentIndex << DataId::X << DataId::Y << DataId::Z << 3 << 7 << 11 << 23 << 27 << 31
        << DataId::Area;
    return ids;
}

bool CForceDistributionDataFilter::isSampleDataId(qint64 dataId) const
{
    // Accepts any id that blockOf places in a load block, not just the few offered by
    // getDataIdList.
    int offset = 0;
    if (blockOf(dataId, offset) >= 0)
        return true;
    switch (dataId) {
    case DataId::SegmentIndex:
    case DataId::X:
    case DataId::Y:
    case DataId::Z:
    case DataId::TimeIndex:
    case DataId::TimeStep:
    case DataId::PhysicalTime:
    case DataId::Area:
        return true;
    default:
        return false;
    }
}

QString CForceDistributionDataFilter::getDataIdName(qint64 dataId) const
{
    // Indexed by the block number from blockOf, the same number that selects the load in
    // sampleValue, so the order is fixed. Ids that differ only in their offset within a block
    // share one name.
    static const char* const kNames[] = {"Force [Total]",  "Force [Pressure]",  "Force [Viscous]",
                                         "Moment [Total]", "Moment [Pressure]", "Moment [Viscous]"};
    int offset = 0;
    const int block = blockOf(dataId, offset);
    if (block >= 0)
        return QString::fromLatin1(kNames[block]);
    return isSampleDataId(dataId) || dataId == DataId::FilterType ? getCommonDataIdName(dataId) : QString();
}

QIcon CForceDistributionDataFilter::getDataIdIcon(qint64 dataId) const
{
    return loadDataIdIcon(dataId);
}

double CForceDistributionDataFilter::getSampleData(qint64 sampleIndex, qint64 dataId) const
{
    // The frame's subject column is not one of this filter's ids.
    if (dataId == DataId::Subject || m_nSamplesPerLevel == 0)
        return kNoData;
    return CSubjectDataFilter::getSampleData(sampleIndex, dataId);
}

const SForceSegment* CForceDistributionDataFilter::sampleRecord(int sample, int level) const
{
    // The pointer returned below leads into m_samples and is valid only until the next
    // integrateSubjects, which rebuilds that list.
    if (level < 0 || level >= m_samples.size() || sample < 0 || sample >= m_samples.at(level).size())
        return nullptr;
    return &m_samples.at(level).at(sample);
}

double CForceDistributionDataFilter::sampleTimeCode(int sample, int level) const
{
    const SForceSegment* record = sampleRecord(sample, level);
    return record ? (*record)[SForceSegment::TIME] : 0.0;
}

double CForceDistributionDataFilter::sampleValue(int sample, int level, qint64 dataId) const
{
    const SForceSegment* found = sampleRecord(sample, level);
    // A sample that does not exist is read as an empty record, so the code below needs no null
    // checks.
    const SForceSegment record = found ? *found : forceloads::emptyRecord(0.0);
    switch (dataId) {
    case DataId::SegmentIndex:
        // Individual samples run surface after surface, so the remainder gives the segment: sample
        // 14 with N = 5 is segment 4. The count stored with the samples is used, not the property,
        // which may already have changed.
        return double(qint64(sample) % m_nSegmentCount);
    case DataId::X:
    case DataId::Y:
    case DataId::Z:
        // Relies on the ids of Y and Z lying one and two below that of X, so that the difference
        // gives component 0, 1 or 2.
        return record[SForceSegment::CENTROID + int(DataId::X - dataId)];
    case DataId::Area:
        return record[SForceSegment::AREA];
    default:
        break;
    }
    int offset = 0;
    const int block = blockOf(dataId, offset);
    if (block < 0)
        return kNoData;
    // Static pressure is applied on reading and is not part of the cached records, which is why
    // changing it needs no new integration.
    const DVector3D load =
        forceloads::load(record, block, getPropertyValueDouble(QStringLiteral("StaticPressure"), 0.0));
    // Offsets 0 and 2 project on the direction, 1 and 3 give the length.
    double value = offset % 2 == 0 ? dot(load, getProjectDirection()) : load.length();
    // The area is the sample's own, summed over its surfaces. A load of 12 on an area of 4 reads 3
    // when normalized; without area the value stays undivided.
    const double a = record[SForceSegment::AREA];
    if (a != 0.0 && getPropertyValueBool(QStringLiteral("NormalizeByArea"), false))
        value /= a;
    return value;
}

// ---------------------------------------------------------------------------
// Segment-plane display

QVector<DVector3D> CForceDistributionDataFilter::getSegmentXYZList()
{
    QVector<DVector3D> points;
    if (!m_bSegmentsValid)
        return points;
    // Uses the count and ends of the last sample update, so the planes shown are those the samples
    // were made with.
    const qint64 n = m_nSegmentCount;
    const DVector3D normal = getPlaneNormal();
    const QVector<double>& codes = getTimeCodeList();
    for (qint64 k = 0; k <= n; ++k) {
        // k = 0 gives the start and k = n the end. Between y = -2 and y = 3 with n = 5, plane 2
        // lies at y = 0.
        const DVector3D p = m_actualStart + (m_actualEnd - m_actualStart) * (double(k) / double(n));
        // Intersectors are kept between calls and added as needed. Since k rises by one from 0,
        // the list is never more than one short here.
        if (qint64(m_intersectors.size()) == k)
            m_intersectors.push_back(std::make_unique<CPlaneIntersector>(m_nSimulationId, m_nViewId, -1));
        CPlaneIntersector& cut = *m_intersectors.at(size_t(k));
        // The cloud shows one moment only, the first sampled time level, even when the samples
        // cover several.
        cut.setTimeCode(codes.isEmpty() ? -1.0 : codes.first());
        // The plane is given by n·p, the opposite sign of the offsets in getPlaneRange.
        cut.setPlane(normal, dot(normal, p));
        cut.setSubjectIdList(getSubjectIdList());
        // Comes after time, plane and surfaces are set, because the points read below are to
        // belong to these settings.
        cut.refreshPointClouds();
        for (const QVector<DVector3D>& cloud : qAsConst(cut.m_pointsList))
            points += cloud;
    }
    // Drops what a larger earlier count left over: going from 10 to 5 segments keeps 6 of 11
    // intersectors. The loop has already filled n + 1 places, so this never adds null entries.
    m_intersectors.resize(size_t(n + 1));
    return points;
}

ISelectable* CForceDistributionDataFilter::findDisplay() const
{
    const ISelectableRegistry* registry = SelectableRegistry();
    return m_n3DDisplayId != -1 && registry ? registry->getSelectable(-1, -1, m_n3DDisplayId) : nullptr;
}

void CForceDistributionDataFilter::refreshDisplayView(const ISelectable* display) const
{
    if (CWidgetManager* widgets = WidgetManager())
        widgets->refreshView(display->getViewId(), false, true);
}

void CForceDistributionDataFilter::create3DDisplay()
{
    ISelectableRegistry* registry = SelectableRegistry();
    // A set id means a display was already made, so repeated calls do not create a second one.
    if (m_n3DDisplayId != -1 || !registry)
        return;
    ISelectable* display = registry->createPointCloudSelectable(0, m_nSimulationId, m_nViewId, -1, getSegmentXYZList());
    // The id is still -1 here, so a later update tries to create the display again.
    if (!display)
        return;
    display->setWireframeColor(getPropertyValueColor(QStringLiteral("Color"), QColor(Qt::black)), false);
    display->setVisible(true, false);
    // From here on the display is reached through this id by the updates, by showing and hiding,
    // and by the destructor.
    m_n3DDisplayId = display->getId();
    refreshDisplayView(display);
}

void CForceDistributionDataFilter::update3DDisplay()
{
    // Counted before the visibility test, so calls made while the display is hidden count too.
    ++m_n3DDisplayUpdateCount;
    // Cutting the surfaces with N + 1 planes is the costly part and is not done while the display
    // is hidden.
    if (!getPropertyValueBool(QStringLiteral("IsVisible"), true))
        return;
    if (m_n3DDisplayId == -1) {
        create3DDisplay();
        return;
    }
    if (ISelectable* display = findDisplay()) {
        SelectableRegistry()->setPointCloudPoints(display, getSegmentXYZList());
        display->setWireframeColor(getPropertyValueColor(QStringLiteral("Color"), QColor(Qt::black)), false);
        refreshDisplayView(display);
    }
}

void CForceDistributionDataFilter::showHide3DDisplay()
{
    const bool visible = getPropertyValueBool(QStringLiteral("IsVisible"), true);
    // Hiding a display that was never made creates nothing; the first showing does.
    if (visible && m_n3DDisplayId == -1)
        create3DDisplay();
    if (ISelectable* display = findDisplay()) {
        display->setVisible(visible, false);
        refreshDisplayView(display);
    }
}

// ---------------------------------------------------------------------------
// Byte form

void CForceDistributionDataFilter::writeOwnBytes(QDataStream& out) const
{
    // Only the requested ends are written: the actual ones follow from them and the surfaces. The
    // order of the six numbers must match readOwnBytes.
    out << m_requestedStart.x << m_requestedStart.y << m_requestedStart.z;
    out << m_requestedEnd.x << m_requestedEnd.y << m_requestedEnd.z;
}

bool CForceDistributionDataFilter::readOwnBytes(QDataStream& in)
{
    in >> m_pendingStart.x >> m_pendingStart.y >> m_pendingStart.z;
    in >> m_pendingEnd.x >> m_pendingEnd.y >> m_pendingEnd.z;
    // The values go into the pending members first, so bytes that end too early leave the
    // requested ends untouched. applyOwnBytes takes them over in a separate step.
    return in.status() == QDataStream::Ok;
}

void CForceDistributionDataFilter::applyOwnBytes()
{
    m_requestedStart = m_pendingStart;
    m_requestedEnd = m_pendingEnd;
}

bool CForceDistributionDataFilter::loadFromByteArray(QByteArray bytes, double version)
{
    // Guards against the filter being deleted while the base loads: the pointer then turns null
    // and no member is touched afterwards.
    const QPointer<CForceDistributionDataFilter> self(this);
    if (!CSubjectDataFilter::loadFromByteArray(bytes, version))
        return false;
    // The redraw waits for the base to finish loading, so that it does not work from half-loaded
    // state.
    if (self)
        update3DDisplay();
    return true;
}

// ---------------------------------------------------------------------------
// The frame's questions

QStringList CForceDistributionDataFilter::coordinatePositionNames() const
{
    // The position in this list is the index passed to getCoordinateId in integrateSubjects, so
    // names cannot be reordered on their own.
    return {QStringLiteral("Pressure"), QStringLiteral("U"),           QStringLiteral("V"),
            QStringLiteral("W"),        QStringLiteral("Temperature"), QStringLiteral("Factor")};
}

QString CForceDistributionDataFilter::coordinateDialogTitle() const
{
    return QStringLiteral("Select force coordinates");
}

bool CForceDistributionDataFilter::isSubjectCandidate(const ISelectable* selectable) const
{
    // The pointer is used without a test, so callers must pass an existing selectable.
    return selectable->getCanIntegrateForce();
}
