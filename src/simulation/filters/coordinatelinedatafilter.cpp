// CCoordinateLineDataFilter: properties and reactions, samples, values, arc
// length, byte form and the point-cloud display.
#include "simulation/filters/coordinatelinedatafilter.h"

#include "core/disposer.h"
#include "core/namelists.h"
#include "core/storedstream.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "model/solution.h"
#include "model/solutionmanager.h"
#include "simulation/indexsurface.h"
#include "simulation/item.h"
#include "simulation/selectable.h"
#include "simulation/selectableregistry.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstring>
#include <vector>

namespace {
// The number handed out where a sample has no value. It is also the default for a missing range
// property, where clampIndex turns it into the largest index allowed.
constexpr double kNoData = 999999.0;
// The default for a missing integer property. It equals no sampling mode and no direction, so
// every comparison with 0, 1 or 2 fails and a missing direction ends collectSamples without
// samples.
constexpr qint64 kAbsent = 999999;
// The index box given to each getSolution call here. One fetched solution can then answer for all
// samples of its time code, whatever their indices, instead of one fetch per sample.
const IVector3D kWholeLower(1, 1, 1);
const IVector3D kWholeUpper(32000, 32000, 32000);
const DVector3D kNoPoint(kNoData, kNoData, kNoData);
const QString kSource = QStringLiteral("Sample Source");
const QString kTime = QStringLiteral("Sample Time");
const QString kValue = QStringLiteral("Value");
const QString kDirections[3] = {QStringLiteral("I"), QStringLiteral("J"), QStringLiteral("K")};

// Builds the name of a per-direction property: directionKey(1, "RangeSpin") gives "JRangeSpin".
// The direction indexes a three-element array unchecked, so the caller must make sure it is 0, 1
// or 2.
QString directionKey(int direction, const char* suffix)
{
    return kDirections[direction] + QLatin1String(suffix);
}

// A stored index read as an integer of 1 … size. Values a panel never
// gives (a stale file, a damaged one) must not make billions of samples.
qint64 clampIndex(double value, qint64 size)
{
    // A size of 0 or less counts as 1, so the result is at least 1 even for an item without
    // extent.
    const double top = double(std::max<qint64>(size, 1));
    // The negated test also catches NaN, which compares false with everything. Both limits are
    // tested before the cast because converting a double outside the integer's range is undefined.
    // With size 10, NaN and -5 give 1, 3.9 gives 3 and 12.7 gives 10.
    if (!(value >= 1.0))
        return 1;
    return value >= top ? qint64(top) : qint64(value);
}

// The first sample of a sample set with given indices and exactly a given
// time code, found through a hash table of sample positions (open
// addressing, one allocation): a rebuild looks up every new sample once.
class CSampleFinder
{
public:
    // Keeps references to both lists and stores positions into them, so the lists must outlive the
    // finder and stay unchanged while it is used. updateBaseSamples therefore lets it go before it
    // replaces the sample lists.
    CSampleFinder(const QVector<IVector3D>& ijk, const QVector<double>& times) : m_ijk(ijk), m_times(times)
    {
        const int count = std::min(ijk.size(), times.size());
        size_t capacity = 16;
        // The capacity is a power of two, so that masking can replace a division, and at least
        // twice the count. At least half the slots stay empty, which is what ends the probe loops
        // here and in find. 100 samples need 200 slots and get 256.
        while (capacity < size_t(count) * 2)
            capacity *= 2;
        m_mask = capacity - 1;
        m_slots.assign(capacity, -1);
        for (int n = 0; n < count; ++n) {
            // A NaN time code equals nothing.
            if (std::isnan(times.at(n)))
                continue;
            size_t slot = hash(ijk.at(n), times.at(n)) & m_mask;
            // Probing stops at an empty slot or at an equal sample. Only an empty slot is filled,
            // so of several equal samples the first keeps its place, as in getSampleIndex.
            while (m_slots[slot] >= 0 && !same(m_slots[slot], ijk.at(n), times.at(n)))
                slot = (slot + 1) & m_mask;
            if (m_slots[slot] < 0)
                m_slots[slot] = n;
        }
    }

    int find(const IVector3D& ijk, double time) const
    {
        if (std::isnan(time))
            return -1;
        size_t slot = hash(ijk, time) & m_mask;
        // An empty slot ends the search: insertion would have used it if the sample were there.
        // This holds because entries are never taken out of the table.
        while (m_slots[slot] >= 0) {
            if (same(m_slots[slot], ijk, time))
                return m_slots[slot];
            slot = (slot + 1) & m_mask;
        }
        return -1;
    }

private:
    static size_t hash(const IVector3D& ijk, double time)
    {
        // -0 and 0 are one time code.
        if (time == 0.0)
            time = 0.0;
        // The time code is hashed by its bit pattern. With NaN kept out and both zeros made one,
        // time codes that compare equal have equal bits, so the hash agrees with the comparison in
        // same.
        quint64 bits = 0;
        std::memcpy(&bits, &time, sizeof(bits));
        quint64 h = quint64(ijk.x) * 0x9E3779B97F4A7C15ULL;
        h = (h ^ (h >> 29)) + quint64(ijk.y) * 0xBF58476D1CE4E5B9ULL;
        h = (h ^ (h >> 31)) + quint64(ijk.z) * 0x94D049BB133111EBULL;
        h = (h ^ (h >> 29)) + bits * 0xD6E8FEB86659FD93ULL;
        return size_t(h ^ (h >> 32));
    }
    bool same(int n, const IVector3D& ijk, double time) const { return m_ijk.at(n) == ijk && m_times.at(n) == time; }

    const QVector<IVector3D>& m_ijk;
    const QVector<double>& m_times;
    std::vector<int> m_slots;
    size_t m_mask = 0;
};

// The level of a time code in the list: the first exact match, -1 when none.
// Samples of one level are contiguous, so the last answer is tried first.
class CLevelFinder
{
public:
    explicit CLevelFinder(const QVector<double>& timeCodes) : m_codes(timeCodes) {}
    // Answers a repeated time code without a search and looks through the list only when the code
    // changes. After a miss m_last is -1, so the next call searches again. The list is held by
    // reference and must not change between calls.
    int operator()(double timeCode)
    {
        // m_last only ever holds a first match, so an equal code there is one.
        if (m_last >= 0 && m_codes.at(m_last) == timeCode)
            return m_last;
        m_last = m_codes.indexOf(timeCode);
        return m_last;
    }

private:
    const QVector<double>& m_codes;
    int m_last = -1;
};

// The structured solution behind a fetched one, or null (kept, so that it is
// disposed of, in the caller's CDisposer).
IStructredSolution* structuredOf(ISolution* solution, CDisposer& disposer)
{
    // The disposer takes the solution before the cast, so one of another type, for which the
    // caller gets null, is still disposed of. The returned pointer is usable only until the
    // disposer releases what it holds.
    disposer << solution;
    return dynamic_cast<IStructredSolution*>(solution);
}

double scalarAt(IStructredSolution* solution, const IVector3D& ijk)
{
    // An index outside the solution (the last node of a cell variable) has no value.
    if (!solution || !solution->getIsValid(ijk.x, ijk.y, ijk.z))
        return kNoData;
    return solution->getScalar(ijk);
}
} // namespace

// ---------------------------------------------------------------------------
// Construction

CCoordinateLineDataFilter::CCoordinateLineDataFilter(qint64 viewId, qint64 simulationId, qint64 itemId,
                                                     bool registerFilter)
    : CPlainDataFilter(DATAFILTER_COORDINATE_LINE, simulationId, viewId, itemId)
{
    // The properties must exist before the registration in finishConstruction, since the samples
    // are built from them. The qualified call names the version that runs here: during
    // construction a virtual call would not reach a further derived class either.
    CCoordinateLineDataFilter::initializeProperties();
    connectSlots();
    finishConstruction(registerFilter);
}

// Takes simulation, view and item from the selectable, and when that is an index surface with base
// mask 1, lays the sampled line along the middle of it. Any other selectable, or none, leaves the
// default line that initializeProperties sets up.
CCoordinateLineDataFilter::CCoordinateLineDataFilter(qint64 selectableId, bool registerFilter)
    : CPlainDataFilter(DATAFILTER_COORDINATE_LINE, selectableSimulationId(selectableId),
                       selectableViewId(selectableId), selectableItemId(selectableId))
{
    const ISelectable* selectable = findSelectable(selectableId);
    if (selectable)
        m_nSelectableId = selectableId;
    CCoordinateLineDataFilter::initializeProperties();
    connectSlots();
    const auto* surface = dynamic_cast<const IIndexSurface*>(selectable);
    if (selectable && selectable->getBaseMask() == 1 && surface) {
        // While this is set, updateBaseSamples and applyFilter return at once. The property writes
        // below would otherwise rebuild the samples from half-set values. The flag must be cleared
        // before the explicit rebuild at the end, or that would return too.
        m_bSuspend = true;
        setPropertyValue(QStringLiteral("DataPosition"), qint64(selectable->getDisplayOnNodes() ? 0 : 1));
        const int u = int(surface->getConstantDirection());
        // u is the surface's constant direction, v and o are the two it spans. For constant K, u
        // is 2, v is 0 and o is 1.
        const int v = (u + 1) % 3, o = (u + 2) % 3;
        const IVector3D lo = surface->getIJKMin(), hi = surface->getIJKMax();
        const int w = hi[v] - lo[v] > hi[o] - lo[o] ? v : o;
        const int p = w == v ? o : v;
        setPropertyValue(QStringLiteral("LineDirection"), qint64(w));
        setPropertyValue(QStringLiteral("RangeDirection"), qint64(u));
        setPropertyValue(directionKey(u, "Value"), QString::number(surface->getConstantValue(Direction_e(u))));
        setPropertyValue(directionKey(w, "Value"), QString::number(lo[w]));
        setPropertyValue(directionKey(p, "Value"), QString::number((lo[p] + hi[p]) / 2));
        // Both controls of a range get the same value, since the reaction that normally copies one
        // to the other should not be relied on for the order of these writes. The constant
        // direction u keeps its full range, which a line does not read there.
        for (int d : {v, o}) {
            const QPointF range{double(lo[d]), double(hi[d])};
            setPropertyValue(directionKey(d, "RangeSpin"), range);
            setPropertyValue(directionKey(d, "RangeSlider"), range);
        }
        m_bSuspend = false;
        updateBaseSamples();
    }
    finishConstruction(registerFilter);
}

CCoordinateLineDataFilter::~CCoordinateLineDataFilter()
{
    // The point cloud is removed in this destructor's body, while the filter's own members still
    // exist.
    m_pointCloud.remove();
}

void CCoordinateLineDataFilter::connectSlots()
{
    // These signals carry the ids of whatever simulation changed, so both slots compare them with
    // this filter's own before they react.
    connect(SimulationManager(), &CSimulationManager::SignalSimulationTimeChanged, this,
            &CCoordinateLineDataFilter::SlotSimulationTimeChanged);
    connect(SimulationManager(), &CSimulationManager::SignalSimulationNameChanged, this,
            &CCoordinateLineDataFilter::SlotSimulationNameChanged);
}

// ---------------------------------------------------------------------------
// Properties

void CCoordinateLineDataFilter::initializeProperties()
{
    // These defaults stand when the simulation or the item is not found: empty names, a size of 1
    // in each direction and one time level. The index and time properties made below then still
    // have the valid range 1 to 1.
    QString simulationName;
    QString itemName;
    IVector3D size(1, 1, 1);
    qint64 levels = 1;
    if (ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId)) {
        simulationName = simulation->getName();
        levels = simulation->getTimeCodeCount();
        if (CItem* item = simulation->getItem(m_nItemId, -1)) {
            itemName = item->getFullName();
            size = item->getDimension();
        }
    }
    const qint64 n[3] = {size.x, size.y, size.z};

    setPropertyIcon(kSource, QStringLiteral(":/Icons/surface.png"));
    setDataProperty(CDataProperty::TextProperty(kSource, QStringLiteral("SimulationName"),
                                                QStringLiteral("Simulation"), true, QStringLiteral("Not Set"),
                                                simulationName, 0));
    setDataProperty(CDataProperty::TextProperty(kSource, QStringLiteral("ItemName"), QStringLiteral("Item"), true,
                                                QStringLiteral("Not Set"), itemName, 0));
    setDataProperty(CDataProperty::ComboBoxProperty(kSource, QStringLiteral("DataPosition"),
                                                    QStringLiteral("Data Position"),
                                                    {QStringLiteral("Nodes"), QStringLiteral("Cell Center")},
                                                    QStringLiteral("0")));
    setDataProperty(CDataProperty::ComboBoxProperty(kSource, QStringLiteral("SampleOn"), QStringLiteral("Sample On"),
                                                    {QStringLiteral("Point"), QStringLiteral("Line")},
                                                    QStringLiteral("1")));
    const QStringList directions{kDirections[0], kDirections[1], kDirections[2]};
    setDataProperty(CDataProperty::ComboBoxProperty(kSource, QStringLiteral("LineDirection"),
                                                    QStringLiteral("Line Direction"), directions,
                                                    QStringLiteral("0")));
    setDataProperty(CDataProperty::ComboBoxProperty(kSource, QStringLiteral("RangeDirection"),
                                                    QStringLiteral("Constant Direction"), directions,
                                                    QStringLiteral("0")));
    // The choice between point and line is not shown to the user, but the property stays in force:
    // the visibility rule and collectSamples read it, so a value set by code or loaded takes
    // effect.
    getDataProperty(QStringLiteral("SampleOn")).setParameter(QStringLiteral("IsVisible"), false, true);

    for (int d = 0; d < 3; ++d)
        setDataProperty(CDataProperty::SpinBoxProperty(kSource, directionKey(d, "Value"),
                                                       QStringLiteral("%1 Value").arg(kDirections[d]),
                                                       QPoint(1, int(n[d])), QString(), QStringLiteral("1"), true));
    // Each range has two controls, a spin pair and a slider, and both start at the whole extent.
    // The spin row's label carries the size, such as "I [50]", and the slider's label is blank
    // because it belongs to the row above.
    for (int d = 0; d < 3; ++d) {
        const QPointF range(1.0, double(n[d]));
        setDataProperty(CDataProperty::DoubleRangeProperty(kSource, directionKey(d, "RangeSpin"),
                                                           QStringLiteral("%1 [%2]").arg(kDirections[d]).arg(n[d]),
                                                           range, range, true, true));
        setDataProperty(CDataProperty::DoubleRangeProperty(kSource, directionKey(d, "RangeSlider"),
                                                           QStringLiteral(" "), range, range, true, false));
        setDataProperty(CDataProperty::SpinBoxProperty(kSource, directionKey(d, "SkipValue"),
                                                       QStringLiteral("%1 Skip").arg(kDirections[d]),
                                                       QPoint(1, int(n[d])), QString(), QStringLiteral("1"), false));
    }
    setDataProperty(CDataProperty(kSource, QStringLiteral("IgnoreHoles"), QStringLiteral("Ignore Holes"),
                                  PROPERTY_CHECKBOX, QStringLiteral("1")));

    // What the visibility rule of the reactions gives for a line along I.
    setPropertyVisible(QStringLiteral("RangeDirection"), false);
    setPropertyVisible(QStringLiteral("IValue"), false);
    for (const char* suffix : {"RangeSpin", "RangeSlider", "SkipValue"})
        setPropertyVisible(directionKey(0, suffix), true);
    for (int d = 1; d < 3; ++d)
        for (const char* suffix : {"RangeSpin", "RangeSlider", "SkipValue"})
            setPropertyVisible(directionKey(d, suffix), false);

    setPropertyIcon(kTime, QStringLiteral(":/Icons/time.png"));
    setDataProperty(CDataProperty(kTime, QStringLiteral("BindToCurrentTime"), QStringLiteral("Current Time Step"),
                                  PROPERTY_CHECKBOX, QStringLiteral("1")));
    setDataProperty(CDataProperty::SpinBoxProperty(kTime, QStringLiteral("TimeIndexMin"), QStringLiteral("Start Index"),
                                                   QPoint(1, int(levels)), QString(), QStringLiteral("1"), false));
    setDataProperty(CDataProperty::SpinBoxProperty(kTime, QStringLiteral("TimeIndexMax"), QStringLiteral("End Index"),
                                                   QPoint(1, int(levels)), QString(), QString::number(levels), false));
    // With fewer than two time levels there is nothing to choose, so the three time properties are
    // marked as hidden data. The end index starts at the last level, so that unbinding from the
    // current time first gives all levels.
    for (const char* key : {"BindToCurrentTime", "TimeIndexMin", "TimeIndexMax"})
        getDataProperty(QString::fromLatin1(key)).setParameter(QStringLiteral("IsHiddenData"), levels < 2, false);
    setPropertyVisible(QStringLiteral("TimeIndexMin"), false);
    setPropertyVisible(QStringLiteral("TimeIndexMax"), false);

    // Comes last because collectSamples reads nearly all the properties set up above. The
    // constructor for a selectable may rebuild once more after it has placed the line on the
    // surface.
    updateBaseSamples();
}

// Turns a changed value into the least work that brings the filter up to date: a rebuild of the
// samples, a new filtering of the same samples, or a change to the display alone. Changes of
// parameters other than the value go straight to the base class.
void CCoordinateLineDataFilter::propertyParameterChanged(QString name, QString parameter)
{
    if (parameter == kValue) {
        const qint64 sampleOn = getPropertyValueInt(QStringLiteral("SampleOn"), kAbsent);
        const qint64 lineDirection = getPropertyValueInt(QStringLiteral("LineDirection"), kAbsent);
        const qint64 rangeDirection = getPropertyValueInt(QStringLiteral("RangeDirection"), kAbsent);
        setPropertyVisible(QStringLiteral("LineDirection"), sampleOn == 1);
        setPropertyVisible(QStringLiteral("RangeDirection"), sampleOn == 2);
        for (int d = 0; d < 3; ++d) {
            const bool valueShown = sampleOn == 0 || (sampleOn == 1 && lineDirection != d) ||
                                    (sampleOn == 2 && rangeDirection == d);
            setPropertyVisible(directionKey(d, "Value"), valueShown);
            const bool rangeShown = (sampleOn == 1 && lineDirection == d) || (sampleOn == 2 && rangeDirection != d);
            for (const char* suffix : {"RangeSpin", "RangeSlider", "SkipValue"})
                setPropertyVisible(directionKey(d, suffix), rangeShown);
        }

        if (name == QLatin1String("SampleOn") || name == QLatin1String("DataPosition")) {
            updateBaseSamples();
        } else if (name == QLatin1String("LineDirection") || name == QLatin1String("RangeDirection")) {
            // A single point is placed by its three values alone, so a change of either direction
            // leaves its samples as they are.
            if (sampleOn != 0)
                updateBaseSamples();
        } else if (name == QLatin1String("IValue") || name == QLatin1String("JValue") ||
                   name == QLatin1String("KValue")) {
            // On a surface only the constant direction's value places the samples.
            const bool constant = rangeDirection >= 0 && rangeDirection <= 2 &&
                                  name == directionKey(int(rangeDirection), "Value");
            if (sampleOn != 2 || constant)
                updateBaseSamples();
        } else if (name.endsWith(QLatin1String("RangeSpin")) || name.endsWith(QLatin1String("RangeSlider"))) {
            const bool spin = name.endsWith(QLatin1String("RangeSpin"));
            // 9 and 11 are the lengths of "RangeSpin" and "RangeSlider", so "JRangeSlider" leaves
            // "J". The check that follows keeps a property that merely ends the same way from
            // writing to a partner that does not exist.
            const QString direction = name.left(name.size() - (spin ? 9 : 11));
            if (direction == kDirections[0] || direction == kDirections[1] || direction == kDirections[2]) {
                const QPointF value = getPropertyValueQPointF(name, QPointF(kNoData, kNoData));
                // The partner is written before the rebuild because collectSamples reads only the
                // slider's range. Rebuilding first after a change of the spin pair would build the
                // samples from the old range.
                setPropertyValue(direction + (spin ? QLatin1String("RangeSlider") : QLatin1String("RangeSpin")),
                                 value);
                updateBaseSamples();
            }
        } else if (name.contains(QLatin1String("SkipValue"))) {
            updateBaseSamples();
        } else if (name == QLatin1String("IgnoreHoles")) {
            // Which samples exist does not depend on holes, only which of them pass the filter.
            // Filtering again is therefore enough, and the arc lengths and the selection stay as
            // they are.
            applyFilter(-1, true);
        } else if (name == QLatin1String("IsVisible")) {
            showHide3DDisplay();
        } else if (name == QLatin1String("Color")) {
            m_pointCloud.applyColor();
        } else if (name == QLatin1String("BindToCurrentTime")) {
            const bool bound = getPropertyValueBool(name, true);
            // The start and end index count only while the filter is not bound to the current
            // time, so they show only then. The samples are rebuilt because their time codes
            // change from one to a range, or back.
            setPropertyVisible(QStringLiteral("TimeIndexMin"), !bound);
            setPropertyVisible(QStringLiteral("TimeIndexMax"), !bound);
            updateBaseSamples();
        } else if (name == QLatin1String("TimeIndexMin") || name == QLatin1String("TimeIndexMax")) {
            // Start and end limit each other: the new value becomes the lower or upper bound of
            // the other one's range. With 10 levels, a start of 4 gives the end index the range 4
            // to 10, and an end of 7 gives the start index the range 1 to 7.
            const bool first = name == QLatin1String("TimeIndexMin");
            const QString other = first ? QStringLiteral("TimeIndexMax") : QStringLiteral("TimeIndexMin");
            const qint64 v = getPropertyValueInt(name, kAbsent);
            const QPoint range = getPropertyParameterQPoint(other, QStringLiteral("Range"), QPoint(kAbsent, kAbsent));
            // QPoint holds int, so the 64-bit value is cut to the int range first instead of
            // wrapping around to an unrelated bound.
            const int bound = int(std::max<qint64>(INT_MIN, std::min<qint64>(INT_MAX, v)));
            setPropertyParameter(other, QStringLiteral("Range"),
                                 first ? QPoint(bound, range.y()) : QPoint(range.x(), bound));
            updateBaseSamples();
        }
    }
    // The base class sees each change, of the value or of any other parameter, after the reactions
    // above, so the samples have been rebuilt by then if the change asked for it.
    CDataFilter::propertyParameterChanged(name, parameter);
}

// ---------------------------------------------------------------------------
// Samples

bool CCoordinateLineDataFilter::isNodePosition() const
{
    // Choice 0 is the nodes. A missing property counts as nodes as well.
    return getPropertyValueInt(QStringLiteral("DataPosition"), 0) == 0;
}

// Works the samples out from the properties into the caller's lists and leaves the filter's own
// lists alone. updateBaseSamples can so still compare with the previous samples, and
// loadFromByteArray can see what the stored settings give. Without the item or a usable direction
// all three lists come back empty.
void CCoordinateLineDataFilter::collectSamples(QVector<double>& timeCodes, QVector<IVector3D>& ijk,
                                               QVector<double>& times) const
{
    timeCodes.clear();
    ijk.clear();
    times.clear();
    ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    CItem* item = simulation ? simulation->getItem(m_nItemId, -1) : nullptr;
    if (!item)
        return;
    const IVector3D dimension = item->getDimension();
    const qint64 size[3] = {dimension.x, dimension.y, dimension.z};

    // Stored indices are read within 1 … size before they become integers.
    const auto value = [this, &size](int d) {
        const QString key = directionKey(d, "Value");
        const CDataPropertyPack& pack = *this;
        // A missing value reads as 999999 and so becomes the last index of its direction; a size
        // of 50 gives 50.
        return clampIndex(pack.getDataProperty(key).getParameterDouble(kValue, double(kAbsent)), size[d]);
    };
    const auto range = [this, &size](int d, qint64& lo, qint64& hi) {
        // The slider's range is the one that counts, the spin pair being its mirror. If it is
        // missing, both ends become the last index, which gives one sample in this direction.
        const QPointF r = getPropertyValueQPointF(directionKey(d, "RangeSlider"), QPointF(kNoData, kNoData));
        lo = clampIndex(r.x(), size[d]);
        hi = clampIndex(r.y(), size[d]);
    };
    qint64 lo[3] = {0, 0, 0};
    qint64 hi[3] = {0, 0, 0};
    const qint64 sampleOn = getPropertyValueInt(QStringLiteral("SampleOn"), kAbsent);
    if (sampleOn == 0) {
        for (int d = 0; d < 3; ++d)
            lo[d] = hi[d] = value(d);
    } else if (sampleOn == 1 || sampleOn == 2) {
        const qint64 along = getPropertyValueInt(sampleOn == 1 ? QStringLiteral("LineDirection")
                                                               : QStringLiteral("RangeDirection"),
                                                 kAbsent);
        if (along < 0 || along > 2)
            return;
        const int a = int(along);
        for (int d = 0; d < 3; ++d) {
            // A line fixes the two directions it does not run along, a surface only its constant
            // one. The property read into along is the free direction for a line and the fixed one
            // for a surface.
            const bool fixed = sampleOn == 1 ? d != a : d == a;
            if (fixed)
                lo[d] = hi[d] = value(d);
            else
                range(d, lo[d], hi[d]);
        }
    }
    qint64 step[3];
    for (int d = 0; d < 3; ++d) {
        hi[d] = std::min(hi[d], size[d]);
        // A reversed range shrinks to its upper end: 8 to 3 becomes 3 to 3. The difference used
        // for the count is then not negative and the loops run at least once per direction.
        lo[d] = std::min(lo[d], hi[d]);
        // A stored step below 1 is taken as 1.
        step[d] = std::max<qint64>(1, getPropertyValueInt(directionKey(d, "SkipValue"), 1));
    }

    // Bound to the current time there is exactly one time code, the one the view shows for the
    // simulation. Otherwise each level from start to end adds its own, both ends included, and a
    // start after the end gives no time codes and so no samples.
    if (getPropertyValueBool(QStringLiteral("BindToCurrentTime"), true)) {
        timeCodes.append(SimulationManager()->getSimulationTimeCode(m_nViewId, m_nSimulationId, false));
    } else {
        const qint64 levels = std::max<qint64>(1, simulation->getTimeCodeCount());
        const qint64 first = clampIndex(double(getPropertyValueInt(QStringLiteral("TimeIndexMin"), kAbsent)), levels);
        const qint64 last = clampIndex(double(getPropertyValueInt(QStringLiteral("TimeIndexMax"), kAbsent)), levels);
        for (qint64 t = first; t <= last; ++t)
            timeCodes.append(simulation->TimeIndexToTimeCode(double(t)));
    }

    qint64 count[3];
    // Counts the steps that fit, plus the first index: 1 to 10 in steps of 4 gives 9 / 4 + 1 = 3,
    // for the indices 1, 5 and 9. The product is used to reserve the lists once before they are
    // filled.
    for (int d = 0; d < 3; ++d)
        count[d] = (hi[d] - lo[d]) / step[d] + 1;
    const qint64 total = count[0] * count[1] * count[2] * timeCodes.size();
    ijk.reserve(int(total));
    times.reserve(int(total));
    // Time is the outermost loop, so the samples of one level stand together. CLevelFinder is
    // quick because of that, and computeArcLengthList needs it, as it restarts where the level
    // changes. Within a level K runs fastest, then J, then I.
    for (double t : qAsConst(timeCodes))
        for (qint64 i = lo[0]; i <= hi[0]; i += step[0])
            for (qint64 j = lo[1]; j <= hi[1]; j += step[1])
                for (qint64 k = lo[2]; k <= hi[2]; k += step[2]) {
                    ijk.append(IVector3D(i, j, k));
                    times.append(t);
                }
}

// Replaces the samples with those the properties now give, carries the selection over, filters and
// then tells the listeners. When the simulation or the item is gone, the previous samples stay and
// only the arc lengths are dropped.
void CCoordinateLineDataFilter::updateBaseSamples()
{
    if (m_bSuspend)
        return;
    // Must be cleared by hand: ensureArcLengthCache tells a current cache by its size alone, so a
    // line moved to another place with the same number of samples would keep its old lengths.
    m_arcLengthCache.clear();
    ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    if (!simulation || !simulation->getItem(m_nItemId, -1))
        return;
    QVector<double> timeCodes;
    QVector<IVector3D> ijk;
    QVector<double> times;
    collectSamples(timeCodes, ijk, times);

    // The selection of the previous samples, found again by indices and
    // exact time code (the first of equal samples counts).
    QVector<bool> selected(ijk.size(), false);
    // With nothing selected the hash table is not built at all, which spares the usual rebuild the
    // cost of looking up every sample.
    const bool anySelected = std::any_of(m_sampleSelectedList.cbegin(), m_sampleSelectedList.cend(),
                                         [](bool b) { return b; });
    if (anySelected && !m_sampleIJKList.isEmpty()) {
        // The finder's positions index the previous selection flags, so this must happen while the
        // member lists still hold the previous samples. A sample that was not there before starts
        // unselected.
        const CSampleFinder previous(m_sampleIJKList, m_sampleTimeList);
        for (int n = 0; n < ijk.size(); ++n) {
            const int at = previous.find(ijk.at(n), times.at(n));
            selected[n] = at >= 0 && getSampleIsSelected(at);
        }
    }

    // From here the lists are replaced together: index n must mean the same sample in the indices,
    // times, visible flags and selection. No lookup by sample index may come between these lines.
    m_timeCodeList = timeCodes;
    m_sampleIJKList = ijk;
    m_sampleTimeList = times;
    m_sampleVisibleList.resize(ijk.size());
    m_sampleSelectedList = selected;
    m_nSampleCount = ijk.size();
    m_subSampleList.clear();
    setPropertyValue(QStringLiteral("TotalSamples"), QString::number(m_nSampleCount));
    // Filtering needs the new lists and count in place, and the signal comes last, so that a
    // listener that reads the samples at once finds the new ones already filtered.
    applyFilter(0, true);
    emit SignalSampleDataChanged(m_nId);
}

// Walks the list for a single lookup and gives the first match, or -1. Time codes are compared
// exactly, so the caller should pass one taken from the samples or from the simulation, not one
// rounded for display.
qint64 CCoordinateLineDataFilter::getSampleIndex(IVector3D indices, double timeCode) const
{
    for (int n = 0; n < m_sampleIJKList.size(); ++n)
        if (m_sampleIJKList.at(n) == indices && n < m_sampleTimeList.size() && m_sampleTimeList.at(n) == timeCode)
            return n;
    return -1;
}

// ---------------------------------------------------------------------------
// Filtering

void CCoordinateLineDataFilter::applyFilter(qint64 sampleLimit, bool notify)
{
    if (m_bSuspend)
        return;
    // The display is updated only when the standard filtering reports true, so a call that it
    // turns down costs no drawing work.
    if (applyStandardFilter(sampleLimit, notify))
        update3DDisplay();
}

void CCoordinateLineDataFilter::removeHoleSamples(QVector<qint64>& candidates) const
{
    if (!getPropertyValueBool(QStringLiteral("IgnoreHoles"), true))
        return;
    // Holes are kept as a variable of their own for nodes and for cells, so the one that fits the
    // data position is taken: position 1 for nodes, 2 for cell centers.
    const VariablePosition_e position = isNodePosition() ? VariablePosition_e(1) : VariablePosition_e(2);
    const IVariable* hole = VariableManager()->getHoleVariable(m_nSimulationId, position);
    const qint64 holeId = hole ? hole->getId() : -1;
    CDisposer disposer;
    // One solution per time code, at the same index as in m_timeCodeList, so that the level found
    // for a sample picks its solution. A null takes its place in the list too, or later levels
    // would shift.
    QVector<IStructredSolution*> solutions;
    for (double t : m_timeCodeList)
        solutions.append(structuredOf(
            SolutionManager()->getSolution(holeId, m_nSimulationId, m_nItemId, t, kWholeLower, kWholeUpper),
            disposer));
    CLevelFinder levelOf(m_timeCodeList);
    const auto inHole = [&](qint64 index) {
        if (index >= m_sampleIJKList.size() || index >= m_sampleTimeList.size())
            return false;
        const int level = levelOf(m_sampleTimeList.at(int(index)));
        IStructredSolution* solution = level >= 0 ? solutions.at(level) : nullptr;
        // A sample stays only if its hole value is exactly 1. An index outside the solution reads
        // as 999999 and is therefore removed. Where a time code has no solution nothing is known
        // about holes, and its samples stay.
        return solution && scalarAt(solution, m_sampleIJKList.at(int(index))) != 1.0;
    };
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(), inHole), candidates.end());
    // The solutions are released after the last candidate has been tested, because the predicate
    // reads them through plain pointers.
    disposer.disposeSelf();
}

// ---------------------------------------------------------------------------
// Data ids and values

bool CCoordinateLineDataFilter::has3DDisplay() const
{
    return true;
}

QVector<qint64> CCoordinateLineDataFilter::getDataIdList() const
{
    QVector<qint64> ids;
    // The time columns are offered only when there are at least two time levels; with one they
    // would hold the same value for each sample.
    if (const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId))
        if (simulation->getTimeCodeCount() >= 2)
            ids << DataId::TimeIndex << DataId::TimeStep << DataId::PhysicalTime;
    ids << DataId::X << DataId::Y << DataId::Z << DataId::I << DataId::J << DataId::K << DataId::ArcLength;
    for (long long id : VariableManager()->getVariableIdList(m_nSimulationId, false))
        ids << qint64(id);
    ids << DataId::FilterType;
    return ids;
}

bool CCoordinateLineDataFilter::isDataIdNumber(qint64 dataId) const
{
    return dataId != DataId::FilterType;
}

QString CCoordinateLineDataFilter::getDataIdName(qint64 dataId) const
{
    switch (dataId) {
    case DataId::FilterType:
    case DataId::I:
    case DataId::J:
    case DataId::K:
    case DataId::X:
    case DataId::Y:
    case DataId::Z:
    case DataId::ArcLength:
    case DataId::TimeIndex:
    case DataId::TimeStep:
    case DataId::PhysicalTime:
        return getCommonDataIdName(dataId);
    default:
        break;
    }
    // The remaining ids from 0 up are taken as variables. Other negative ids, and variables that
    // no longer exist, give an empty name.
    const IVariable* variable = dataId >= 0 ? VariableManager()->getVariable(dataId) : nullptr;
    return variable ? variable->getName() : QString();
}

QIcon CCoordinateLineDataFilter::getDataIdIcon(qint64 dataId) const
{
    switch (dataId) {
    case DataId::FilterType:
        return QIcon(QStringLiteral(":/Icons/Filter.png"));
    case DataId::I:
    case DataId::J:
    case DataId::K:
    case DataId::X:
    case DataId::Y:
    case DataId::Z:
    case DataId::ArcLength:
        // Coordinates, indices and arc length belong to no variable, so their icon follows where
        // the samples are taken, nodes or cell centers.
        return getVariablePositionIcon(isNodePosition() ? VariablePosition_e(1) : VariablePosition_e(2));
    case DataId::TimeIndex:
    case DataId::TimeStep:
    case DataId::PhysicalTime:
        return QIcon(QStringLiteral(":/Icons/time.png"));
    default:
        break;
    }
    if (dataId < 0)
        return QIcon();
    const IVariable* variable = VariableManager()->getVariable(dataId);
    // A variable that is not found gets the icon of position 1, the same as node data, and a
    // negative id has already returned an empty icon.
    return getVariablePositionIcon(variable ? VariablePosition_e(variable->getPosition()) : VariablePosition_e(1));
}

namespace {
// The coordinates of one sample: from the grid's point for nodes, from its cell for cell centers.
// Without a grid each coordinate is 999999, so whatever component is read from it means no value.
DVector3D positionIn(IGrid* grid, const IVector3D& ijk, bool nodes)
{
    if (!grid)
        return kNoPoint;
    if (!nodes)
        return grid->getCell(ijk.x, ijk.y, ijk.z, 0.0);
    DVector3D p;
    grid->getP(ijk.x, ijk.y, ijk.z, p);
    return p;
}

// Anything other than X or Y gives Z, so callers must have checked the id first. timeValue and
// indexComponent fall through to their last case in the same way.
double component(const DVector3D& p, qint64 dataId)
{
    return dataId == DataId::X ? p.x : dataId == DataId::Y ? p.y : p.z;
}

double timeValue(const ISimulation* simulation, qint64 dataId, double timeCode)
{
    if (dataId == DataId::PhysicalTime)
        return timeCode;
    if (dataId == DataId::TimeStep)
        return simulation->TimeCodeToTimeStep(timeCode);
    return simulation->TimeCodeToTimeIndex(timeCode);
}

qint64 indexComponent(const IVector3D& ijk, qint64 dataId)
{
    return dataId == DataId::I ? ijk.x : dataId == DataId::J ? ijk.y : ijk.z;
}
} // namespace

// Answers for one sample, cheapest cases first: indices and arc length come from the filter's own
// lists and work without the simulation. Coordinates and variables fetch a grid or a solution on
// each call, so for many samples the overload with a range is the better choice.
double CCoordinateLineDataFilter::getSampleData(qint64 sampleIndex, qint64 dataId) const
{
    if (dataId == DataId::None)
        return kNoData;
    if (dataId == DataId::FilterType)
        return double(DATAFILTER_COORDINATE_LINE);
    const bool inside = sampleIndex >= 0 && sampleIndex < m_sampleIJKList.size();
    // An index outside the list is not an error: it gives -1 for I, J and K, 0 for the arc length
    // and -1 as the time code.
    const IVector3D ijk = inside ? m_sampleIJKList.at(int(sampleIndex)) : IVector3D(-1, -1, -1);
    if (dataId == DataId::I || dataId == DataId::J || dataId == DataId::K)
        return double(indexComponent(ijk, dataId));
    if (dataId == DataId::ArcLength) {
        const QVector<double>& arc = ensureArcLengthCache();
        return sampleIndex >= 0 && sampleIndex < arc.size() ? arc.at(int(sampleIndex)) : 0.0;
    }
    const double timeCode =
        sampleIndex >= 0 && sampleIndex < m_sampleTimeList.size() ? m_sampleTimeList.at(int(sampleIndex)) : -1.0;
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    if (!simulation)
        return kNoData;
    if (dataId == DataId::PhysicalTime || dataId == DataId::TimeStep || dataId == DataId::TimeIndex)
        return timeValue(simulation, dataId, timeCode);
    CDisposer disposer;
    if (dataId == DataId::X || dataId == DataId::Y || dataId == DataId::Z) {
        IGrid* grid = GridManager()->getTransformGrid(m_nSimulationId, m_nItemId, timeCode);
        disposer << grid;
        return grid ? component(positionIn(grid, ijk, isNodePosition()), dataId) : kNoData;
    }
    if (dataId < 0)
        return kNoData;
    return scalarAt(structuredOf(SolutionManager()->getSolution(dataId, m_nSimulationId, m_nItemId, timeCode,
                                                                kWholeLower, kWholeUpper),
                                 disposer),
                    ijk);
}

// Gives the values for an inclusive range of samples, fetching each grid or solution once per time
// code. With visibleOnly the hidden samples are left out instead of filled in, so positions in the
// result no longer match sample indices.
QVector<double> CCoordinateLineDataFilter::getSampleData(qint64 dataId, QPoint range, bool visibleOnly) const
{
    QVector<double> values;
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    if (dataId == DataId::None || !simulation)
        return values;
    const bool position = dataId == DataId::X || dataId == DataId::Y || dataId == DataId::Z;
    const bool arc = dataId == DataId::ArcLength;
    const bool time = dataId == DataId::PhysicalTime || dataId == DataId::TimeStep || dataId == DataId::TimeIndex;
    const bool index = dataId == DataId::I || dataId == DataId::J || dataId == DataId::K;
    const bool variable = !position && !arc && !time && !index && dataId != DataId::FilterType &&
                          !(dataId >= DataId::PhysicalTime && dataId <= DataId::I);

    CDisposer disposer;
    QVector<IGrid*> grids;
    QVector<IStructredSolution*> solutions;
    QVector<double> arcLengths;
    if (position) {
        for (double t : m_timeCodeList) {
            IGrid* grid = GridManager()->getTransformGrid(m_nSimulationId, m_nItemId, t);
            disposer << grid;
            grids.append(grid);
        }
    } else if (arc) {
        arcLengths = ensureArcLengthCache();
    } else if (variable) {
        // A negative id adds a null per time code instead of asking for a solution. The list keeps
        // one entry per level, and each sample then reads 999999.
        for (double t : m_timeCodeList)
            solutions.append(dataId < 0 ? nullptr
                                        : structuredOf(SolutionManager()->getSolution(dataId, m_nSimulationId,
                                                                                      m_nItemId, t, kWholeLower,
                                                                                      kWholeUpper),
                                                       disposer));
    }
    const bool nodes = isNodePosition();
    CLevelFinder levelOf(m_timeCodeList);
    const qint64 first = range.x();
    const qint64 last = range.y();
    // The reservation is limited by the sample count, so a caller may pass a very large end to
    // mean all samples. With 40 samples, 5 to 1000000 yields the 35 values of samples 5 to 39.
    if (last >= first)
        values.reserve(int(std::min<qint64>(last - first + 1, m_nSampleCount)));
    for (qint64 i = std::max<qint64>(first, 0); i <= last && i < std::max<qint64>(m_nSampleCount, 0); ++i) {
        if (visibleOnly && !getSampleIsVisible(i))
            continue;
        const bool inside = i < m_sampleIJKList.size();
        const IVector3D ijk = inside ? m_sampleIJKList.at(int(i)) : IVector3D(-1, -1, -1);
        const double t = i < m_sampleTimeList.size() ? m_sampleTimeList.at(int(i)) : -1.0;
        if (dataId == DataId::FilterType) {
            values.append(double(DATAFILTER_COORDINATE_LINE));
        } else if (index) {
            values.append(double(indexComponent(ijk, dataId)));
        } else if (time) {
            values.append(timeValue(simulation, dataId, t));
        } else if (arc) {
            values.append(i < arcLengths.size() ? arcLengths.at(int(i)) : 0.0);
        } else {
            const int level = levelOf(t);
            if (position) {
                IGrid* grid = level >= 0 && level < grids.size() ? grids.at(level) : nullptr;
                values.append(component(positionIn(grid, ijk, nodes), dataId));
            } else {
                // A time code that is not in the list has level -1. It leads to a null solution
                // and so to no value, and the result still has an entry for the sample.
                values.append(scalarAt(level >= 0 && level < solutions.size() ? solutions.at(level) : nullptr, ijk));
            }
        }
    }
    return values;
}

// ---------------------------------------------------------------------------
// Arc length and positions

QVector<double> computeArcLengthList(const QVector<DVector3D>& points, const QVector<qint64>& levels)
{
    QVector<double> out;
    if (points.isEmpty() || (!levels.isEmpty() && levels.size() != points.size()))
        return out;
    out.resize(points.size());
    out[0] = 0.0;
    for (int i = 1; i < points.size(); ++i) {
        const bool sameLevel = levels.isEmpty() || levels.at(i) == levels.at(i - 1);
        out[i] = sameLevel ? out.at(i - 1) + (points.at(i) - points.at(i - 1)).length() : 0.0;
    }
    return out;
}

// Computes the arc lengths of all samples on first need and keeps them until updateBaseSamples
// clears them. The reference points at the cache itself, so it should not be held across a
// rebuild; the overload with a range takes a copy.
const QVector<double>& CCoordinateLineDataFilter::ensureArcLengthCache() const
{
    if (m_arcLengthCache.size() == m_sampleIJKList.size())
        return m_arcLengthCache;
    if (m_sampleIJKList.isEmpty()) {
        m_arcLengthCache.clear();
        return m_arcLengthCache;
    }
    CDisposer disposer;
    QVector<IGrid*> grids;
    for (double t : m_timeCodeList) {
        IGrid* grid = GridManager()->getTransformGrid(m_nSimulationId, m_nItemId, t);
        disposer << grid;
        grids.append(grid);
    }
    const bool nodes = isNodePosition();
    CLevelFinder levelOf(m_timeCodeList);
    QVector<DVector3D> points(m_sampleIJKList.size());
    QVector<qint64> levels(m_sampleIJKList.size());
    for (int i = 0; i < m_sampleIJKList.size(); ++i) {
        const double t = i < m_sampleTimeList.size() ? m_sampleTimeList.at(i) : -1.0;
        // A sample whose time code is not found is counted to level 0 here, since the level
        // indexes the grids and also marks where the length restarts.
        const int level = std::max(0, levelOf(t));
        IGrid* grid = level < grids.size() ? grids.at(level) : nullptr;
        levels[i] = level;
        // Without a grid all samples of the level are put at the origin, so the distances between
        // them, and their arc lengths, are 0.
        points[i] = grid ? positionIn(grid, m_sampleIJKList.at(i), nodes) : DVector3D(0.0, 0.0, 0.0);
    }
    m_arcLengthCache = computeArcLengthList(points, levels);
    // The points were copied out of the grids, so these can be released before the lengths are
    // used.
    disposer.disposeSelf();
    return m_arcLengthCache;
}

// Gives one point for each visible sample, in sample order. A sample without a grid still adds a
// point, the one of three 999999s, so that the list stays in step with the visible samples.
QVector<DVector3D> CCoordinateLineDataFilter::getSampleXYZ() const
{
    QVector<DVector3D> points;
    CDisposer disposer;
    QVector<IGrid*> grids;
    for (double t : m_timeCodeList) {
        IGrid* grid = GridManager()->getTransformGrid(m_nSimulationId, m_nItemId, t);
        disposer << grid;
        grids.append(grid);
    }
    const bool nodes = isNodePosition();
    CLevelFinder levelOf(m_timeCodeList);
    for (qint64 i = 0; i < m_nSampleCount; ++i) {
        if (!getSampleIsVisible(i))
            continue;
        const double t = i < m_sampleTimeList.size() ? m_sampleTimeList.at(int(i)) : -1.0;
        const int level = levelOf(t);
        IGrid* grid = level >= 0 ? grids.at(level) : nullptr;
        points.append(grid && i < m_sampleIJKList.size() ? positionIn(grid, m_sampleIJKList.at(int(i)), nodes)
                                                         : kNoPoint);
    }
    disposer.disposeSelf();
    return points;
}

// ---------------------------------------------------------------------------
// Byte form

QByteArray CCoordinateLineDataFilter::convertDataIdToByteArray(qint64 dataId) const
{
    return variableDataIdToBytes(dataId);
}

qint64 CCoordinateLineDataFilter::convertByteArrayToDataId(QByteArray bytes) const
{
    return variableDataIdFromBytes(bytes);
}

QByteArray CCoordinateLineDataFilter::saveToByteArray() const
{
    QByteArray bytes;
    // The common filter form goes first and the trailer of this kind of filter after it.
    // loadFromByteArray reads them in the same order, so a change here needs the matching change
    // there.
    appendFilterForm(bytes, true);
    // Append makes the stream continue after the form already in bytes; without it the trailer
    // would be written over the start.
    CStoredStream out(&bytes, QIODevice::WriteOnly | QIODevice::Append);
    writeRangeFilterTrailer(out);
    return bytes;
}

bool CCoordinateLineDataFilter::loadFromByteArray(QByteArray bytes, double version)
{
    CStoredStream in(&bytes, QIODevice::ReadOnly);
    QByteArray base;
    in >> base;
    // If the inner array cannot be read, the base class is not asked to load it. Either failure
    // returns before the samples are rebuilt, so a caller that gets false should not go on using
    // the filter's settings.
    if (in.status() != QDataStream::Ok || !CDataFilter::loadFromByteArray(base, version))
        return false;
    // The trailer must be read before collectSamples runs, so that the samples are worked out
    // after all stored data is in place.
    readRangeFilterTrailer(in);
    // The stored selection belongs to the samples the stored settings give;
    // they become the samples the rebuild finds the selection in.
    QVector<double> timeCodes;
    QVector<IVector3D> ijk;
    QVector<double> times;
    collectSamples(timeCodes, ijk, times);
    // The stored flags carry no indices of their own, so they can be matched to samples only by
    // position, which needs equal counts. If the counts differ, the lists are emptied;
    // updateBaseSamples then finds no previous samples and starts with nothing selected.
    if (ijk.size() == m_nSampleCount) {
        m_sampleIJKList = ijk;
        m_sampleTimeList = times;
    } else {
        m_sampleIJKList.clear();
        m_sampleTimeList.clear();
    }
    updateBaseSamples();
    return true;
}

// ---------------------------------------------------------------------------
// Point cloud

void CCoordinateLineDataFilter::create3DDisplay()
{
    m_pointCloud.create();
}

void CCoordinateLineDataFilter::update3DDisplay()
{
    m_pointCloud.update();
}

void CCoordinateLineDataFilter::showHide3DDisplay()
{
    m_pointCloud.showHide();
}

// ---------------------------------------------------------------------------
// Slots

void CCoordinateLineDataFilter::SlotSimulationTimeChanged(qint64 nViewId, qint64 nSimulationId)
{
    // A filter with its own start and end index does not follow the view's time, so only a bound
    // one rebuilds its samples here.
    if (nViewId == m_nViewId && nSimulationId == m_nSimulationId &&
        getPropertyValueBool(QStringLiteral("BindToCurrentTime"), true))
        updateBaseSamples();
}

void CCoordinateLineDataFilter::SlotSimulationNameChanged(qint64 nSimulationId)
{
    if (nSimulationId != m_nSimulationId)
        return;
    // The name is only shown, as text among the properties. No sample depends on it, so
    // propertyParameterChanged has no rebuild for it.
    if (const ISimulation* simulation = SimulationManager()->getSimulation(nSimulationId))
        setPropertyValue(QStringLiteral("SimulationName"), simulation->getName());
}
