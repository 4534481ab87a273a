// CSolutionDataFilter: construction, properties, data ids, sample access,
// the two samplers, reactions, picks, byte form and the 3D display.
#include "simulation/filters/solutiondatafilter.h"

#include "core/disposer.h"
#include "core/documentgui.h"
#include "core/namelists.h"
#include "core/preferences.h"
#include "core/storedstream.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "model/solution.h"
#include "model/solutionmanager.h"
#include "model/unstructredsolution.h"
#include "simulation/drawable.h"
#include "simulation/drawablekinds.h"
#include "simulation/filters/coordinatelinedatafilter.h"
#include "simulation/internal/surfacecut.h"
#include "simulation/internal/surfacelocator.h"
#include "simulation/item.h"
#include "simulation/planeintersector.h"
#include "simulation/selectable.h"
#include "simulation/selectableregistry.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"

#include <QDebug>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

namespace {
// Samples variables along a straight line between two points, or along the curve where a boundary
// surface meets a coordinate plane. Property changes, clicks and time changes lead to one of two
// samplers, which builds positions and interpolation data for one time level, repeats the
// positions for further levels and ends in finishSampling to refilter and redraw. Values are not
// kept: variableValue fetches a solution when a value is read and weighs its nodes. While
// m_bSuspend is set, property changes the filter writes itself start no sampling. kNoData is
// returned where a value cannot be read.
constexpr double kNoData = 999999.0;
constexpr qint64 kAbsent = 999999;
// The editor's largest "Sample Count".
constexpr qint64 kMaxSampleCount = 10000;
// The time code that stands for the current time of a drawable's view.
constexpr double kCurrentTime = -DBL_MAX;
const IVector3D kWholeLower(1, 1, 1);
const IVector3D kWholeUpper(32000, 32000, 32000);
const QString kSource = QStringLiteral("Sample Source");
const QString kTime = QStringLiteral("Sample Time");
const QString kValue = QStringLiteral("Value");
const QColor kSampleColor(0x00, 0xAA, 0xFF);

// Each component is NaN, so an end that was not set cannot pass for a real position. NaN compares
// unequal even to itself, which is why m_bPoint1Set and m_bPoint2Set, and not the coordinates,
// tell whether an end is there.
DVector3D noPoint()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return DVector3D(nan, nan, nan);
}

// Looks the id up without naming a view or a simulation, as a chosen surface may come from another
// view than the filter's. Gives null for the id -1 or without a registry, so callers test the
// result.
ISelectable* findAnySelectable(qint64 selectableId)
{
    ISelectableRegistry* registry = SelectableRegistry();
    return registry && selectableId != -1 ? registry->getSelectable(-1, -1, selectableId) : nullptr;
}

// The keys whose changes the filter writes itself; they keep a pick pending.
bool isStatisticsKey(const QString& key)
{
    static const QStringList keys{QStringLiteral("TotalSamples"),    QStringLiteral("RemainingSamples"),
                                  QStringLiteral("ExcludedSamples"), QStringLiteral("FilteredSamples"),
                                  QStringLiteral("SelectedSamples"), QStringLiteral("RangeFiltering")};
    return keys.contains(key);
}

// The value of a solution at a node given by its linear index; no data for
// an index the solution does not hold.
double nodeValue(ISolution* solution, qint64 node)
{
    if (!solution || node < 0)
        return kNoData;
    if (auto* unstructured = dynamic_cast<CUnstructredSolution*>(solution)) {
        const qint64 amount = unstructured->getDataAmount();
        if (amount > 0 && node >= amount)
            return kNoData;
    } else if (auto* structured = dynamic_cast<IStructredSolution*>(solution)) {
        const IVector3D n = structured->getDimension();
        // Linear indices run from 0 to one less than the product of the dimensions: with 4 x 3 x 2
        // nodes there are 24, so 23 is the last one read and 24 gives no data.
        if (node >= n.x * n.y * n.z)
            return kNoData;
    }
    return solution->getScalar(node);
}

// A cut point's grid node: (I, J, K) on a structured solution, else the node
// number in the first component.
double cutNodeValue(ISolution* solution, const IVector3D& node)
{
    if (auto* structured = dynamic_cast<IStructredSolution*>(solution)) {
        if (!structured->getIsValid(node.x, node.y, node.z))
            return kNoData;
        return structured->getScalar(node);
    }
    return nodeValue(solution, node.x);
}

// The solutions that one read of values fetches, once per item and time
// code, all released when the read ends.
class CSolutionCache
{
public:
    CSolutionCache(qint64 variableId, qint64 simulationId) : m_nVariable(variableId), m_nSimulation(simulationId) {}
    ISolution* get(qint64 itemId, double timeCode)
    {
        // The time code is compared as an exact double. That works because one read passes the
        // same stored code again and does not compute it anew.
        const auto key = std::make_pair(itemId, timeCode);
        const auto it = m_solutions.find(key);
        if (it != m_solutions.end())
            return it->second;
        ISolution* solution = SolutionManager()->getSolution(m_nVariable, m_nSimulation, itemId, timeCode,
                                                             kWholeLower, kWholeUpper);
        m_disposer << solution;
        // A null result is stored too, so a solution that cannot be had is asked for once per read
        // and not again for each node.
        m_solutions[key] = solution;
        return solution;
    }

private:
    qint64 m_nVariable;
    qint64 m_nSimulation;
    std::map<std::pair<qint64, double>, ISolution*> m_solutions;
    CDisposer m_disposer;
};
} // namespace

// ---------------------------------------------------------------------------
// Construction

CSolutionDataFilter::CSolutionDataFilter(qint64 simulationId, qint64 viewId, qint64 itemId, bool registerFilter)
    : CPlainDataFilter(DATAFILTER_SOLUTION, simulationId, viewId, itemId)
{
    // The qualified name says which version runs: inside a constructor a virtual call does not
    // reach a derived class. The properties have to exist before the slots are connected, because
    // the time slot reads "BindToCurrentTime" and "Type".
    CSolutionDataFilter::initializeProperties();
    connectSlots();
    finishConstruction(registerFilter);
}

CSolutionDataFilter::CSolutionDataFilter(qint64 selectableId, bool registerFilter)
    : CPlainDataFilter(DATAFILTER_SOLUTION, selectableSimulationId(selectableId), selectableViewId(selectableId),
                       selectableItemId(selectableId))
{
    // The id is kept only when it names a selectable. Otherwise the filter goes on without a
    // subject, and the samplers then find no surface to interpolate on.
    if (findSelectable(selectableId))
        m_nSelectableId = selectableId;
    CSolutionDataFilter::initializeProperties();
    connectSlots();
    finishConstruction(registerFilter);
}

CSolutionDataFilter::~CSolutionDataFilter()
{
    // Withdraws an open pick while the filter is still whole, so the listeners of
    // SignalMouseClickReceiver are told before the object goes away.
    if (m_nPickTarget != -1)
        endPick();
    // The drawables unregister at once and are deleted on the event loop.
    for (IDrawable** drawable : {&m_pSampleDisplay, &m_pLineDisplay, &m_pEndPointDisplay, &m_pHighlightMarker}) {
        if (*drawable)
            (*drawable)->startDelete();
        *drawable = nullptr;
    }
}

void CSolutionDataFilter::connectSlots()
{
    // Qt needs the type registered by name to carry it through a queued connection, and
    // SignalSampleSelected has a list of this type among its arguments.
    qRegisterMetaType<QVector<qint64>>("QVector<qint64>");
    connect(SimulationManager(), &CSimulationManager::SignalSimulationTimeChanged, this,
            &CSolutionDataFilter::SlotSimulationTimeChanged);
    // The filter listens to its own signal, so a selection made anywhere through this filter also
    // moves the yellow marker.
    connect(this, &CDataFilter::SignalSampleSelected, this, &CSolutionDataFilter::SlotSampleSelected);
}

// ---------------------------------------------------------------------------
// Properties

void CSolutionDataFilter::initializeProperties()
{
    QString simulationName;
    QString itemName;
    qint64 levels = 1;
    // Without a simulation the names stay empty and the level count stays 1, which hides the time
    // choices further down.
    if (ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId)) {
        simulationName = simulation->getName();
        levels = simulation->getTimeCodeCount();
        if (CItem* item = simulation->getItem(m_nItemId, -1))
            itemName = item->getFullName();
    }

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
    setDataProperty(CDataProperty::ComboBoxProperty(
        kSource, QStringLiteral("Type"), QStringLiteral("Sample Type"),
        {QStringLiteral("Line (2 Points)"), QStringLiteral("BC/Coord Surface Intersection")}, QStringLiteral("0")));
    setDataProperty(CDataProperty::TextButtonProperty(kSource, QStringLiteral("Point1"), QStringLiteral("Point 1"),
                                                      QString(), QStringLiteral(":/Icons/pick.png"), QString(), false,
                                                      3));
    setDataProperty(CDataProperty::TextButtonProperty(kSource, QStringLiteral("Point2"), QStringLiteral("Point 2"),
                                                      QString(), QStringLiteral(":/Icons/pick.png"), QString(), false,
                                                      3));
    setDataProperty(CDataProperty::SpinBoxProperty(kSource, QStringLiteral("NumSamples"),
                                                   QStringLiteral("Sample Count"), QPoint(2, int(kMaxSampleCount)),
                                                   QString(), QStringLiteral("5"), false));
    setDataProperty(CDataProperty::ComboBoxProperty(kSource, QStringLiteral("BCSelection"),
                                                    QStringLiteral("BC Surface"),
                                                    {QStringLiteral("(No BC surfaces)")}, QStringLiteral("0")));
    setDataProperty(CDataProperty::ComboBoxProperty(kSource, QStringLiteral("CoordSurfSelection"),
                                                    QStringLiteral("Coord Surface"),
                                                    {QStringLiteral("(No coordinate surfaces)")},
                                                    QStringLiteral("0")));
    // The type starts as the line, so the two surface choices begin hidden.
    // updateSampleSourceVisibility keeps the same rule once the type changes.
    setPropertyVisible(QStringLiteral("BCSelection"), false);
    setPropertyVisible(QStringLiteral("CoordSurfSelection"), false);

    setPropertyIcon(kTime, QStringLiteral(":/Icons/time.png"));
    setDataProperty(CDataProperty(kTime, QStringLiteral("BindToCurrentTime"), QStringLiteral("Current Time Step"),
                                  PROPERTY_CHECKBOX, QStringLiteral("1")));
    setDataProperty(CDataProperty::SpinBoxProperty(kTime, QStringLiteral("TimeIndexMin"), QStringLiteral("Start Index"),
                                                   QPoint(1, int(levels)), QString(), QStringLiteral("1"), false));
    setDataProperty(CDataProperty::SpinBoxProperty(kTime, QStringLiteral("TimeIndexMax"), QStringLiteral("End Index"),
                                                   QPoint(1, int(levels)), QString(), QString::number(levels), false));
    // With fewer than two levels there is no time to choose, so the three time properties are
    // marked as hidden data.
    for (const char* key : {"BindToCurrentTime", "TimeIndexMin", "TimeIndexMax"})
        getDataProperty(QString::fromLatin1(key)).setParameter(QStringLiteral("IsHiddenData"), levels < 2, false);
    // The index range matters only when the filter is not bound to the current time. The binding
    // starts switched on, and clearing it makes both bounds visible.
    setPropertyVisible(QStringLiteral("TimeIndexMin"), false);
    setPropertyVisible(QStringLiteral("TimeIndexMax"), false);

    // The place of a name in this list gives its data id as -100 minus the place: X is -100, Y is
    // -101, Z is -102 and the first other variable -103. Variables named X, Y or Z are left out
    // below so that a coordinate name has one place and one id.
    m_axisNameList = QStringList{QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")};
    for (const IVariable* variable : VariableManager()->getVariables()) {
        const QString name = variable ? variable->getName() : QString();
        if (!name.isEmpty() && name != QLatin1String("X") && name != QLatin1String("Y") && name != QLatin1String("Z"))
            m_axisNameList.append(name);
    }

    // Both ends start unset. Until each has come from a text or a click, updateSampleDataFromLine
    // produces an empty sample set.
    m_point1 = m_point2 = noPoint();
    m_bPoint1Set = m_bPoint2Set = false;
    m_nRequestedSampleCount = getPropertyValueInt(QStringLiteral("NumSamples"), 100);
}

// ---------------------------------------------------------------------------
// Data ids

bool CSolutionDataFilter::has3DDisplay() const
{
    return true;
}

QVector<qint64> CSolutionDataFilter::getDataIdList() const
{
    QVector<qint64> ids{DataId::X, DataId::Y, DataId::Z, DataId::ArcLength};
    // Time columns are offered from two levels on; with a single level they would hold the same
    // value for every sample.
    if (const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId))
        if (simulation->getTimeCodeCount() >= 2)
            ids << DataId::TimeIndex << DataId::TimeStep << DataId::PhysicalTime;
    // The filter's own columns carry these names.
    static const QStringList own{QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z"), QStringLiteral("R"),
                                 QStringLiteral("R (arc length)")};
    for (long long id : VariableManager()->getVariableIdList(m_nSimulationId, false)) {
        const IVariable* variable = VariableManager()->getVariable(id);
        // The comparison is by name, so a variable called "R" gives way to the arc length column,
        // and coordinate variables give way to the sample positions. An id whose variable cannot
        // be found stays in the list.
        if (variable && own.contains(variable->getName()))
            continue;
        ids << qint64(id);
    }
    ids << DataId::FilterType;
    return ids;
}

bool CSolutionDataFilter::isDataIdNumber(qint64) const
{
    return true;
}

QString CSolutionDataFilter::getDataIdName(qint64 dataId) const
{
    switch (dataId) {
    case DataId::FilterType:
    case DataId::ArcLength:
    case DataId::X:
    case DataId::Y:
    case DataId::Z:
    case DataId::Index:
    case DataId::TimeIndex:
    case DataId::TimeStep:
    case DataId::PhysicalTime:
        return getCommonDataIdName(dataId);
    default:
        break;
    }
    // Ids from 0 up are looked up as variables. Negative ids that the switch did not take, those
    // of the axis-name list among them, give an empty name here.
    const IVariable* variable = dataId >= 0 ? VariableManager()->getVariable(dataId) : nullptr;
    return variable ? variable->getName() : QString();
}

QIcon CSolutionDataFilter::getDataIdIcon(qint64 dataId) const
{
    if (dataId == DataId::FilterType)
        return QIcon(QStringLiteral(":/Icons/Filter.png"));
    if (dataId == DataId::TimeIndex || dataId == DataId::TimeStep || dataId == DataId::PhysicalTime)
        return QIcon(QStringLiteral(":/Icons/time.png"));
    const bool nodes = getPropertyValueString(QStringLiteral("DataPosition"), QStringLiteral("0")) == QLatin1String("0");
    return getVariablePositionIcon(nodes ? VariablePosition_e(1) : VariablePosition_e(2));
}

QByteArray CSolutionDataFilter::convertDataIdToByteArray(qint64 dataId) const
{
    // Ids of -100 and below name entries of the axis-name list.
    const qint64 position = -100 - dataId;
    // For the id -102 the place is 2 and "Z" is stored with it. An id beyond the end of the list
    // is stored with an empty name, as are ids above -100.
    if (dataId <= -100 && position < m_axisNameList.size())
        return dataIdToBytes(dataId, m_axisNameList.at(int(position)));
    return dataIdToBytes(dataId, QString());
}

qint64 CSolutionDataFilter::convertByteArrayToDataId(QByteArray bytes) const
{
    qint64 dataId = -1;
    QString name;
    if (!dataIdFromBytes(bytes, dataId, nullptr, &name))
        return -1;
    // Ids above -100 do not depend on the axis-name list and come back as stored. The lower ones
    // depend on the order of the variables, so for them the stored number is dropped and the name
    // decides: if the name now stands at place 3, the result is -103, whatever was saved. A name
    // that is gone gives -1.
    if (dataId > -100)
        return dataId;
    const int position = m_axisNameList.indexOf(name);
    return position < 0 ? -1 : -100 - position;
}

// ---------------------------------------------------------------------------
// Sample access

double CSolutionDataFilter::getSampleTimeCode(qint64 sampleIndex) const
{
    // Samples lie level after level, with the same number in each. With 5 per level, sample 12
    // belongs to level 12 / 5 = 2 and takes the third time code. The result is -1.0 when no level
    // size is set, the index is negative or the level has no code.
    const qint64 n = m_nSamplesPerTimeLevel;
    if (n <= 0 || sampleIndex < 0)
        return -1.0;
    const qint64 level = sampleIndex / n;
    return level < m_timeCodes.size() ? m_timeCodes.at(int(level)) : -1.0;
}

double CSolutionDataFilter::getSampleData(qint64 sampleIndex, qint64 dataId) const
{
    // The filter type is the same for all samples, so it is answered before the index is checked.
    if (dataId == DataId::FilterType)
        return double(DATAFILTER_SOLUTION);
    if (sampleIndex < 0 || sampleIndex >= m_nSampleCount)
        return kNoData;
    const int a = int(sampleIndex);
    switch (dataId) {
    case DataId::ArcLength: {
        const QVector<double>& arc = ensureArcLengthCache();
        return a < arc.size() ? arc.at(a) : 0.0;
    }
    case DataId::TimeIndex:
    case DataId::TimeStep:
    case DataId::PhysicalTime: {
        const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
        if (!simulation)
            return kNoData;
        // The time code itself is the physical time. The step and the index are worked out from it
        // by the simulation, so these columns agree with the code that variableValue uses to fetch
        // the solution.
        const double t = getSampleTimeCode(sampleIndex);
        if (dataId == DataId::PhysicalTime)
            return t;
        return dataId == DataId::TimeStep ? simulation->TimeCodeToTimeStep(t) : simulation->TimeCodeToTimeIndex(t);
    }
    case DataId::X:
    case DataId::Y:
    case DataId::Z: {
        const DVector3D p = a < m_samplePositions.size() ? m_samplePositions.at(a) : DVector3D(0, 0, 0);
        return dataId == DataId::X ? p.x : dataId == DataId::Y ? p.y : p.z;
    }
    // This is the place within the level and not the overall index: with 5 samples per level,
    // sample 12 gives 2. Samples at the same place on different levels share it.
    case DataId::Index:
        return a < m_sampleLevelIndices.size() ? double(m_sampleLevelIndices.at(a)) : -1.0;
    default:
        break;
    }
    return dataId > 0 ? variableValue(sampleIndex, dataId) : kNoData;
}

QVector<double> CSolutionDataFilter::getSampleData(qint64 dataId, QPoint range, bool visibleOnly) const
{
    return collectSampleData(dataId, range, visibleOnly);
}

// Three sources are tried in order: a point of the intersection curve, the triangle in which the
// sample was located, and the weighted nearest vertices. Which one applies depends on what the
// last sampler left behind, so that sampler has to clear the lists it does not fill. Solutions
// fetched from the cache are released when the method returns.
double CSolutionDataFilter::variableValue(qint64 sampleIndex, qint64 variableId) const
{
    const qint64 n = m_nSamplesPerTimeLevel;
    // Folds the index back onto the first level, since the curve is stored once for all levels.
    // The test for n keeps the remainder from dividing by zero.
    const qint64 d = n < 1 ? sampleIndex : sampleIndex % n;
    const double t = getSampleTimeCode(sampleIndex);
    CSolutionCache solutions(variableId, m_nSimulationId);
    const int a = int(sampleIndex);

    // A point of the cut curve: on an edge of the boundary surface.
    if (d < m_intersectionPolyline.size()) {
        // The nodes of the curve belong to the boundary surface, which may be part of another item
        // than the filter's, so its own item names the solution. The filter's item is used when
        // that surface is gone.
        const ISelectable* bc = findAnySelectable(m_nChosenBCSurfaceId);
        ISolution* solution = solutions.get(bc ? bc->getItemId() : m_nItemId, t);
        if (!solution)
            return kNoData;
        const SIntersectionPoint& p = m_intersectionPolyline.at(int(d));
        // Equal ends mean the point lies on a node, and one read is enough. Otherwise the fraction
        // runs from A to B: with 10 at A, 20 at B and a fraction of 0.25 the value is 10 * 0.75 +
        // 20 * 0.25 = 12.5.
        if (p.nodeA == p.nodeB)
            return nodeValue(solution, p.nodeA);
        return nodeValue(solution, p.nodeA) * (1.0 - p.fraction) + nodeValue(solution, p.nodeB) * p.fraction;
    }

    // Stencils on a coordinate surface read the cut points of its intersector.
    const ISelectable* subject = m_bCoordinateSurfaceSubject ? findAnySelectable(m_nSelectableId) : nullptr;
    IDrawableKinds* kinds = DrawableKinds();
    // The vertices of a coordinate surface are points cut out of grid edges and have no node of
    // their own. m_vertexNodeMap cannot lead to their values, so they go through cutVertexValue.
    const bool throughCut = subject && kinds && kinds->getPlaneIntersector(subject);
    const auto cut = [&](qint64 vertex) { return cutVertexValue(vertex, variableId, t); };

    if (a < m_locationRecords.size() && m_locationRecords.at(a).located) {
        const SSampleLocation& record = m_locationRecords.at(a);
        if (record.triangle >= 0 && record.triangle < m_surfaceTriangles.size()) {
            const SSampleTriangle& tri = m_surfaceTriangles.at(int(record.triangle));
            // The three corner weights are applied to the corner values. For example, weights 0.5,
            // 0.3 and 0.2 on values 10, 20 and 30 give 5 + 6 + 6 = 17.
            if (throughCut)
                return record.w0 * cut(tri.i0) + record.w1 * cut(tri.i1) + record.w2 * cut(tri.i2);
            ISolution* solution = solutions.get(m_nItemId, t);
            const auto nodeOf = [&](qint64 v) {
                return v >= 0 && v < m_vertexNodeMap.size() ? m_vertexNodeMap.at(int(v)) : qint64(-1);
            };
            const qint64 n0 = nodeOf(tri.i0), n1 = nodeOf(tri.i1), n2 = nodeOf(tri.i2);
            // A located sample has no neighbour weights, because the line sampler skips them. If a
            // corner has no node or the solution is missing, the read falls through and ends as no
            // data just below.
            if (solution && n0 >= 0 && n1 >= 0 && n2 >= 0)
                return record.w0 * nodeValue(solution, n0) + record.w1 * nodeValue(solution, n1) +
                       record.w2 * nodeValue(solution, n2);
        }
    }

    if (a >= m_neighbourWeights.size() || m_neighbourWeights.at(a).isEmpty())
        return kNoData;
    const QVector<SSampleWeight>& weights = m_neighbourWeights.at(a);
    const bool exact = a < m_exactVertexFlags.size() && m_exactVertexFlags.at(a);
    if (throughCut) {
        // An exact sample coincides with a vertex, so the value of that vertex is taken as it is
        // and the weight is left out.
        if (exact)
            return cut(weights.first().vertex);
        double sum = 0.0;
        for (const SSampleWeight& w : weights)
            sum += w.weight * cut(w.vertex);
        return sum;
    }
    ISolution* solution = solutions.get(m_nItemId, t);
    if (!solution)
        return kNoData;
    double sum = 0.0;
    for (const SSampleWeight& w : weights) {
        const qint64 node = w.vertex >= 0 && w.vertex < m_vertexNodeMap.size() ? m_vertexNodeMap.at(int(w.vertex)) : -1;
        if (node < 0)
            continue;
        // The first weight whose vertex has a node decides an exact sample, again without its
        // weight.
        if (exact)
            return nodeValue(solution, node);
        sum += w.weight * nodeValue(solution, node);
    }
    // An exact sample whose vertex has no node has no value.
    return exact ? kNoData : sum;
}

// Gives the value at one vertex of a coordinate surface by interpolating between the two grid
// nodes of the cut edge. It relies on the vertices being joined part by part in the order of
// m_pointsList, which is how collectSubjectSurface builds them; changing the order in one place
// requires the same change in the other.
double CSolutionDataFilter::cutVertexValue(qint64 vertex, qint64 variableId, double timeCode) const
{
    const ISelectable* subject = findAnySelectable(m_nSelectableId);
    IDrawableKinds* kinds = DrawableKinds();
    const CPlaneIntersector* cut = subject && kinds ? kinds->getPlaneIntersector(subject) : nullptr;
    if (!cut)
        return kNoData;
    // The surface vertices are the cuts' points one after the other.
    int part = 0;
    qint64 j = vertex;
    qint64 before = 0;
    for (int p = 0; p < cut->m_pointsList.size(); ++p) {
        const qint64 count = cut->m_pointsList.at(p).size();
        // Finds the part that holds the vertex and its place in that part. With parts of 10 and 6
        // points, vertex 12 is point 2 of part 1. A number past the last part leaves part 0 and
        // the full number, which the size check further down turns away.
        if (vertex >= before && vertex < before + count) {
            part = p;
            j = vertex - before;
            break;
        }
        before += count;
    }
    // Each part comes from one examined selectable, and its item names the solution the node
    // numbers refer to. If that selectable cannot be found, the filter's item is used.
    const qint64 id = part < cut->m_examinedIdList.size() ? cut->m_examinedIdList.at(part) : -1;
    ISelectableRegistry* registry = SelectableRegistry();
    const ISelectable* owner = registry && id != -1 ? registry->getSelectable(m_nViewId, m_nSimulationId, id) : nullptr;
    CDisposer disposer;
    ISolution* solution = SolutionManager()->getSolution(variableId, m_nSimulationId,
                                                         owner ? owner->getItemId() : m_nItemId, timeCode,
                                                         kWholeLower, kWholeUpper);
    disposer << solution;
    // The nodes and factors are lists parallel to the points. value() gives an empty list for a
    // part that is not there, so the size comparison also covers a missing part.
    if (!solution || part >= cut->m_pointsList.size() || j < 0 || j >= cut->m_pointsList.at(part).size() ||
        j >= cut->m_nodeAList.value(part).size() || j >= cut->m_nodeBList.value(part).size() ||
        j >= cut->m_factorsList.value(part).size())
        return kNoData;
    // The factor belongs to node A, the reverse of the fraction on the intersection curve, which
    // belongs to node B. With a factor of 0.25, 8 at A and 4 at B the value is 2 + 3 = 5.
    const double w = cut->m_factorsList.at(part).at(int(j));
    return w * cutNodeValue(solution, cut->m_nodeAList.at(part).at(int(j))) +
           (1.0 - w) * cutNodeValue(solution, cut->m_nodeBList.at(part).at(int(j)));
}

const QVector<double>& CSolutionDataFilter::ensureArcLengthCache() const
{
    // The cache counts as current when its size matches the samples. Positions that change while
    // their number stays the same would go unnoticed, so code that moves samples has to clear the
    // cache, as the samplers do.
    if (m_arcLengthCache.size() == m_samplePositions.size() && !m_samplePositions.isEmpty())
        return m_arcLengthCache;
    QVector<qint64> levels;
    if (m_nSamplesPerTimeLevel > 0) {
        levels.resize(m_samplePositions.size());
        // Tells the computation which samples form one level. With 5 per level, samples 0 to 4 get
        // 0 and samples 5 to 9 get 1. Without a level size the list stays empty.
        for (int i = 0; i < levels.size(); ++i)
            levels[i] = qint64(i) / m_nSamplesPerTimeLevel;
    }
    m_arcLengthCache = computeArcLengthList(m_samplePositions, levels);
    return m_arcLengthCache;
}

void CSolutionDataFilter::updateBaseSamples()
{
    // Skips the rebuild while the filter is writing its own properties.
    if (m_bSuspend)
        return;
    m_arcLengthCache.clear();
    ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    if (!simulation || !simulation->getItem(m_nItemId, -1))
        return;
    CDisposer disposer;
    IGrid* grid = GridManager()->getGrid(m_nSimulationId, m_nItemId, -1, -1.0);
    // The disposer releases the grid when the method returns, so the coordinate arrays read below
    // may be used only until then, and the positions are copied out of them.
    disposer << grid;
    if (!grid)
        return;
    const bool nodes = getPropertyValueInt(QStringLiteral("DataPosition"), 0) == 0;
    const qint64 count = std::max<qint64>(0, nodes ? grid->getNodeCount() : grid->getCellCount());
    m_sampleLevelIndices = QVector<qint64>(int(count), 0);
    m_samplePositions = QVector<DVector3D>(int(count), DVector3D(0, 0, 0));
    const double* x = grid->getDoubleVec(AXIS_X);
    const double* y = grid->getDoubleVec(AXIS_Y);
    const double* z = grid->getDoubleVec(AXIS_Z);
    if (!x || !y || !z)
        return;
    for (qint64 j = 0; j < count; ++j) {
        m_sampleLevelIndices[int(j)] = j;
        if (nodes)
            m_samplePositions[int(j)] = DVector3D(x[j], y[j], z[j]);
    }
    m_sampleVisibleList = QVector<bool>(int(count), true);
    m_sampleSelectedList = QVector<bool>(int(count), false);
    m_nSampleCount = count;
    m_subSampleList.clear();
    setPropertyValue(QStringLiteral("TotalSamples"), QString::number(count));
    // The visible and selected lists have to match the new count before the filter runs over them.
    applyFilter(-1, true);
    emit SignalSampleDataChanged(m_nId);
}

// ---------------------------------------------------------------------------
// Filtering

void CSolutionDataFilter::applyFilter(qint64 sampleLimit, bool notify)
{
    if (m_bSuspend)
        return;
    if (!applyStandardFilter(sampleLimit, notify))
        return;
    // The intersection shows the points it found on every level, whatever
    // count it was resampled to.
    if (m_nTypeCache == 1 && m_nNaturalPointCount > 0) {
        // Written after the standard filter so that these texts are the ones that stay. With 40
        // points found and 3 levels both read 120, even when the user has reduced the curve to 10
        // points per level.
        const QString total =
            QString::number(m_nNaturalPointCount * std::max<qint64>(1, qint64(m_timeCodes.size())));
        setPropertyValue(QStringLiteral("TotalSamples"), total);
        setPropertyValue(QStringLiteral("RemainingSamples"), total);
    }
}

bool CSolutionDataFilter::isRangeFilterApplied() const
{
    return false;
}

// ---------------------------------------------------------------------------
// Sampling

qint64 CSolutionDataFilter::sampleCountCap() const
{
    // A curve may keep all the points it was found with, even above the editor's limit: 15000
    // found points raise the cap to 15000, while 300 leave it at 10000.
    return std::max(kMaxSampleCount, m_nNaturalPointCount);
}

void CSolutionDataFilter::collectTimeCodes()
{
    m_timeCodes.clear();
    ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    if (getPropertyValueBool(QStringLiteral("BindToCurrentTime"), true) || !simulation) {
        // Bound to the current time there is exactly one level, with the code the filter's view
        // shows now. SlotSimulationTimeChanged samples again when that code may have changed.
        m_timeCodes.append(SimulationManager()->getSimulationTimeCode(m_nViewId, m_nSimulationId, false));
        return;
    }
    const qint64 first = getPropertyValueInt(QStringLiteral("TimeIndexMin"), 1);
    const qint64 last = getPropertyValueInt(QStringLiteral("TimeIndexMax"), simulation->getTimeCodeCount());
    // Time indices outside the levels would only repeat the first or last one.
    const qint64 from = std::max<qint64>(first, 1);
    const qint64 to = std::min<qint64>(last, std::max<qint64>(simulation->getTimeCodeCount(), 1));
    // Both ends are included. With 8 levels, a range from 3 to 20 is cut to 3 to 8 and gives six
    // codes; a start beyond the end gives an empty list.
    for (qint64 i = from; i <= to; ++i)
        m_timeCodes.append(simulation->TimeIndexToTimeCode(double(i)));
}

// Both samplers end here, also when they found nothing, so that an empty set is shown and
// announced like a full one. The position list has to be complete by now, since the count and the
// sizes of the other lists are taken from it.
void CSolutionDataFilter::finishSampling()
{
    const qint64 count = m_samplePositions.size();
    m_nSampleCount = count;
    // The old flags belong to the old samples and would not fit the new count, so the samples
    // start out visible and not selected, and applyFilter then decides afresh.
    m_sampleVisibleList = QVector<bool>(int(count), true);
    m_sampleSelectedList = QVector<bool>(int(count), false);
    m_subSampleList.clear();
    m_arcLengthCache.clear();
    setPropertyValue(QStringLiteral("TotalSamples"), QString::number(count));
    applyFilter(-1, true);
    update3DDisplay();
    // The selection is gone with the old samples, and so is its marker.
    updateHighlightedSampleDisplay();
    emit SignalSampleDataChanged(m_nId);
}

// Fills the vertices, their nodes and the triangles from the first drawable of the subject that
// yields vertices. True means that triangles may be searched. False can still leave vertices
// behind, and the line sampler then weighs the nearest ones. The caller has to clear the lists
// first, because parts are appended to them.
bool CSolutionDataFilter::collectSubjectSurface()
{
    const ISelectable* subject = findAnySelectable(m_nSelectableId);
    IDrawableKinds* kinds = DrawableKinds();
    if (!subject || !kinds)
        return false;
    for (IDrawable* drawable : subject->getDrawableList(false)) {
        switch (kinds->getSurfaceKind(drawable)) {
        case IDrawableKinds::SURFACE_POINT_CLOUD:
            m_surfaceVertices = kinds->preparedPoints(drawable);
            if (!m_surfaceVertices.isEmpty())
                return false;
            break;
        case IDrawableKinds::SURFACE_BC: {
            QVector<qint64> nodeIds;
            QVector<unsigned int> indices;
            kinds->buildSurfaceSampleGeometry(drawable, m_surfaceVertices, nodeIds, indices, kCurrentTime);
            if (m_surfaceVertices.isEmpty())
                break;
            // Node ids are taken over only when there is one for each vertex. Otherwise the map
            // stays empty, and the line sampler fills it with the vertex numbers.
            if (nodeIds.size() == m_surfaceVertices.size())
                m_vertexNodeMap = nodeIds;
            if (indices.size() >= 3)
                for (int t = 0; t + 2 < indices.size(); t += 3)
                    m_surfaceTriangles.append(
                        SSampleTriangle{qint64(indices.at(t)), qint64(indices.at(t + 1)), qint64(indices.at(t + 2)), -1});
            return true;
        }
        case IDrawableKinds::SURFACE_COORDINATE: {
            m_bCoordinateSurfaceSubject = true;
            if (CPlaneIntersector* cut = kinds->getPlaneIntersector(subject)) {
                // The cut lists are read right after this call, so it has to come first for them
                // to match the present state of the surface.
                cut->refreshPointClouds();
                for (int p = 0; p < cut->m_pointsList.size(); ++p) {
                    // Triangles count their corners within their own part, so they are shifted by
                    // the number of vertices gathered before it. If the first part has 10 points,
                    // the triangle 0, 1, 2 of the second becomes 10, 11, 12. The offset is taken
                    // before the new points are appended.
                    const qint64 offset = m_surfaceVertices.size();
                    m_surfaceVertices += cut->m_pointsList.at(p);
                    for (const IVector3D& tri : cut->m_trianglesList.value(p))
                        m_surfaceTriangles.append(SSampleTriangle{tri.x + offset, tri.y + offset, tri.z + offset, p});
                }
                if (!m_surfaceVertices.isEmpty())
                    return true;
            }
            // The points of the drawable are a different list from the cut points, so triangle
            // indices gathered for the cuts must not be kept with them.
            m_surfaceTriangles.clear();
            m_surfaceVertices = kinds->preparedPoints(drawable);
            if (!m_surfaceVertices.isEmpty())
                return false;
            break;
        }
        case IDrawableKinds::SURFACE_STRUCTURED:
        case IDrawableKinds::SURFACE_NONE:
            break;
        }
    }
    return false;
}

// Spreads the samples evenly from the first point to the second and stores with each how to
// interpolate on the subject's surface: a triangle with corner weights, or else weighted nearest
// vertices. The work is done for one level and copied to the others. If either end is unset, the
// sample set becomes empty.
void CSolutionDataFilter::updateSampleDataFromLine()
{
    m_arcLengthCache.clear();
    if (!m_bPoint1Set || !m_bPoint2Set) {
        m_samplePositions.clear();
        m_sampleLevelIndices.clear();
        m_surfaceTriangles.clear();
        m_locationRecords.clear();
        m_neighbourWeights.clear();
        m_exactVertexFlags.clear();
        m_intersectionPolyline.clear();
        finishSampling();
        return;
    }
    const qint64 n = std::min(getPropertyValueInt(QStringLiteral("NumSamples"), 100), sampleCountCap());
    m_nRequestedSampleCount = n;
    collectTimeCodes();

    m_samplePositions.clear();
    m_sampleLevelIndices.clear();
    m_surfaceVertices.clear();
    m_vertexNodeMap.clear();
    m_surfaceTriangles.clear();
    m_locationRecords.clear();
    m_neighbourWeights.clear();
    m_exactVertexFlags.clear();
    // An empty curve is what makes variableValue pass over its first branch, so a curve left from
    // the other sample type must not survive.
    m_intersectionPolyline.clear();
    m_bCoordinateSurfaceSubject = false;

    const bool withTriangles = collectSubjectSurface();
    const qint64 vertexCount = m_surfaceVertices.size();
    if (m_vertexNodeMap.size() != vertexCount) {
        // Without usable node ids each vertex is taken to be the node of the same number.
        m_vertexNodeMap.resize(int(vertexCount));
        for (qint64 v = 0; v < vertexCount; ++v)
            m_vertexNodeMap[int(v)] = v;
    }

    const int count = int(std::max<qint64>(n, 0));
    // The lists are given their full length at once because a sample fills either its location or
    // its weights. The other entry keeps its default, not located or empty, and variableValue goes
    // by that.
    m_locationRecords = QVector<SSampleLocation>(count);
    m_neighbourWeights = QVector<QVector<SSampleWeight>>(count);
    m_exactVertexFlags = QVector<bool>(count, false);
    const bool search = withTriangles && !m_surfaceTriangles.isEmpty();
    const CSurfaceLocator locator(m_surfaceVertices, m_surfaceTriangles);
    // The triangle found for one sample is handed to the search for the next. Neighbours on the
    // line often lie in the same triangle or close to it.
    qint64 cached = -1;
    for (int i = 0; i < count; ++i) {
        // Five samples get t = 0, 0.25, 0.5, 0.75 and 1, so the first and last lie on the two
        // ends. A single sample would divide by zero and is put on the first point.
        const double t = count >= 2 ? double(i) / double(count - 1) : 0.0;
        const DVector3D p = m_point1 * (1.0 - t) + m_point2 * t;
        m_samplePositions.append(p);
        m_sampleLevelIndices.append(i);
        if (search) {
            const SSampleLocation located = locator.locate(p, cached);
            if (located.located) {
                m_locationRecords[i] = located;
                cached = located.triangle;
                continue;
            }
        }
        // Reached by samples in no triangle and by surfaces that have none. Without vertices the
        // weights stay empty, and the sample reads as no data.
        if (vertexCount >= 1) {
            bool exact = false;
            m_neighbourWeights[i] =
                CSurfaceLocator::nearestVertexWeights(m_surfaceVertices, p, int(m_nNeighbourCount), exact);
            m_exactVertexFlags[i] = exact;
        }
    }
    // The level size is taken before the copies are added; afterwards the list holds the samples
    // of all levels.
    m_nSamplesPerTimeLevel = m_samplePositions.size();

    for (int level = 1; level < m_timeCodes.size() && m_timeCodes.size() >= 2; ++level)
        for (int i = 0; i < count; ++i) {
            // The per-sample lists grow together, so one overall index fits them all: 5 samples on
            // 3 levels give 15 entries in each. The copies share their position and weights, and
            // only the time code of the solution tells them apart.
            m_samplePositions.append(m_samplePositions.at(i));
            m_sampleLevelIndices.append(m_sampleLevelIndices.at(i));
            m_locationRecords.append(m_locationRecords.at(i));
            m_neighbourWeights.append(m_neighbourWeights.at(i));
            m_exactVertexFlags.append(m_exactVertexFlags.at(i));
        }
    finishSampling();
}

// When the user edits the count, the number of points originally found is left as it was. Other
// causes find a new curve, renew that number and set the count to it. Loading calls
// runIntersection directly, because it needs the stored count and a new found number together.
void CSolutionDataFilter::updateSampleDataFromBCCoordIntersection(bool fromSampleCount)
{
    runIntersection(fromSampleCount, !fromSampleCount);
}

// Cuts the triangles of the boundary surface with the plane of the coordinate surface, chains the
// crossing segments into one curve, resamples it if another count is wanted and repeats its
// positions for each further level. Each curve point keeps its two nodes and a fraction, which
// variableValue uses in place of triangles and vertex weights.
void CSolutionDataFilter::runIntersection(bool fromSampleCount, bool setNaturalCount)
{
    // A run can cause another one, through a property it writes or through the event loop of the
    // message box. The inner call returns here and leaves the lists of the outer one alone.
    if (m_bBusy)
        return;
    m_bBusy = true;
    struct SLower
    {
        bool& flag;
        // Lowering the flag in a destructor covers every return below; a flag left up would stop
        // later intersections.
        ~SLower() { flag = false; }
    } lower{m_bBusy};

    m_arcLengthCache.clear();
    m_samplePositions.clear();
    m_sampleLevelIndices.clear();
    m_surfaceVertices.clear();
    m_vertexNodeMap.clear();
    m_surfaceTriangles.clear();
    m_locationRecords.clear();
    m_neighbourWeights.clear();
    m_exactVertexFlags.clear();
    m_intersectionPolyline.clear();
    m_bCoordinateSurfaceSubject = false;

    IDrawableKinds* kinds = DrawableKinds();
    const ISelectable* coordinate = findAnySelectable(m_nChosenCoordSurfaceId);
    CPlaneIntersector* plane = coordinate && kinds ? kinds->getPlaneIntersector(coordinate) : nullptr;
    const ISelectable* bc = findAnySelectable(m_nChosenBCSurfaceId);
    IDrawable* bcDrawable = nullptr;
    if (bc && kinds)
        for (IDrawable* drawable : bc->getDrawableList(false))
            if (kinds->getSurfaceKind(drawable) == IDrawableKinds::SURFACE_BC) {
                // The first boundary drawable of the surface is the one that is cut.
                bcDrawable = drawable;
                break;
            }
    QVector<DVector3D> vertices;
    QVector<qint64> nodeIds;
    QVector<unsigned int> indices;
    if (bcDrawable)
        kinds->buildSurfaceSampleGeometry(bcDrawable, vertices, nodeIds, indices, kCurrentTime);
    // A surface that is not chosen or has no triangles leads to an empty sample set without a
    // message. The warning below is kept for two usable surfaces that do not meet.
    if (!plane || vertices.isEmpty() || indices.isEmpty()) {
        finishSampling();
        return;
    }

    // The plane the coordinate surface shows: unit normal · p = offset.
    const DVector3D normal = plane->m_planeNormal.normalized();
    const QVector<SCrossingSegment> segments =
        CSurfaceCut::crossTriangles(vertices, nodeIds, indices, normal, plane->m_dPlaneOffset);
    if (segments.isEmpty()) {
        finishSampling();
        // Told before the box: its event loop may take the filter away.
        emit SignalSampleDataChanged(m_nId);
        if (IDocumentGui* gui = DocumentGui())
            gui->showWarningMessage(
                QStringLiteral("No Intersection"),
                QStringLiteral("No intersection found between the selected BC surface and coordinate surface."));
        return;
    }
    QVector<SIntersectionPoint> polyline = CSurfaceCut::chain(segments);
    collectTimeCodes();

    const qint64 natural = polyline.size();
    // The editor may go from 2 up to the number of points found. One point still gives the range 2
    // to 2, so the bounds do not cross, and INT_MAX keeps the upper one within QPoint.
    setPropertyParameter(QStringLiteral("NumSamples"), QStringLiteral("Range"),
                         QPoint(2, int(std::min<qint64>(std::max<qint64>(natural, 2), INT_MAX))));
    if (setNaturalCount)
        m_nNaturalPointCount = natural;
    if (fromSampleCount) {
        // If "NumSamples" gives no number, the found points are all wanted. An equal count skips
        // the resampling below and keeps the points exactly as they were cut.
        const qint64 wanted =
            std::min(getPropertyValueInt(QStringLiteral("NumSamples"), natural), sampleCountCap());
        m_nRequestedSampleCount = wanted;
        if (wanted != natural) {
            // A count below 3 asks for two points. The number that comes back is recorded in place
            // of the wish, because the samples are built from what the resampling delivers.
            polyline = CSurfaceCut::resample(polyline, wanted < 3 ? 2 : wanted);
            m_nRequestedSampleCount = polyline.size();
        }
    } else {
        // Writing the count would otherwise start the reaction to "NumSamples" and a second
        // sampling. The earlier state is put back, not simply false, since a caller may have
        // suspended the filter itself.
        const bool suspended = m_bSuspend;
        m_bSuspend = true;
        setPropertyValue(QStringLiteral("NumSamples"), QString::number(natural));
        m_bSuspend = suspended;
        m_nRequestedSampleCount = natural;
    }
    m_intersectionPolyline = polyline;

    m_surfaceVertices = vertices;
    m_vertexNodeMap.resize(vertices.size());
    // Vertices without a given node id stand for the node of their own number.
    for (int j = 0; j < vertices.size(); ++j)
        m_vertexNodeMap[j] = !nodeIds.isEmpty() && j < nodeIds.size() ? nodeIds.at(j) : qint64(j);

    for (int j = 0; j < polyline.size(); ++j) {
        m_samplePositions.append(polyline.at(j).position);
        m_sampleLevelIndices.append(j);
    }
    // The level size equals the length of the curve. variableValue depends on this: the folded
    // index of a sample then lies within the curve on each level.
    m_nSamplesPerTimeLevel = polyline.size();
    for (int level = 1; level < m_timeCodes.size() && m_timeCodes.size() >= 2; ++level)
        for (int j = 0; j < polyline.size(); ++j) {
            // Positions are repeated for each level, but the curve with its nodes is not, since
            // variableValue folds the index back onto it.
            m_samplePositions.append(polyline.at(j).position);
            m_sampleLevelIndices.append(j);
        }
    finishSampling();
}

void CSolutionDataFilter::updateSampleData()
{
    // The type is read afresh, so the cached one cannot lag behind the property. A type other than
    // 0 or 1 leaves the samples as they are.
    m_nTypeCache = int(getPropertyValueInt(QStringLiteral("Type"), 0));
    m_arcLengthCache.clear();
    if (m_nTypeCache == 1)
        updateSampleDataFromBCCoordIntersection(false);
    else if (m_nTypeCache == 0)
        updateSampleDataFromLine();
}

void CSolutionDataFilter::updateSampleSourceVisibility()
{
    const qint64 type = getPropertyValueInt(QStringLiteral("Type"), 0);
    setPropertyVisible(QStringLiteral("Point1"), type == 0);
    setPropertyVisible(QStringLiteral("Point2"), type == 0);
    setPropertyVisible(QStringLiteral("NumSamples"), type == 0 || type == 1);
    setPropertyVisible(QStringLiteral("BCSelection"), type == 1);
    setPropertyVisible(QStringLiteral("CoordSurfSelection"), type == 1);
}

// ---------------------------------------------------------------------------
// Choice lists

namespace {
// The candidates of the mask in the view, else in every view with a warning.
QVector<ISelectable*> candidatesOf(qint64 viewId, qint64 simulationId, qint64 mask, const char* warning)
{
    ISelectableRegistry* registry = SelectableRegistry();
    if (!registry)
        return {};
    // Candidates from the filter's own view come first. The other views serve when that view has
    // none, so a choice can point to a surface shown elsewhere.
    QVector<ISelectable*> candidates = registry->getSelectableList(viewId, simulationId, mask, false);
    if (candidates.isEmpty()) {
        candidates = registry->getSelectableList(-1, simulationId, mask, false);
        if (!candidates.isEmpty())
            qWarning().noquote() << warning << viewId << "for sim" << simulationId << "- falling back to all views ("
                                 << candidates.size() << "found)";
    }
    return candidates;
}

// Replaces the entries when they differ and puts the choice back to the first one. That reset is a
// property change like one by the user, so callers suspend the filter around it and sample once
// afterwards. They also have to read a stored choice beforehand if they want to keep it.
void setChoices(CSolutionDataFilter& filter, const QString& key, const QStringList& entries)
{
    CDataProperty& property = filter.getDataProperty(key);
    if (property.getParameterStringList(QStringLiteral("PossibleValues"), QStringList()) != entries) {
        property.setParameter(QStringLiteral("PossibleValues"), entries, QStringList());
        filter.propertyParameterChanged(key, QStringLiteral("PossibleValues"));
    }
    filter.setPropertyValue(key, QStringLiteral("0"));
}
} // namespace

void CSolutionDataFilter::populateBCComboBox()
{
    // The ids run parallel to the entries, so the number chosen in the box is also the place of
    // its id. With no candidates the box shows a placeholder while the id list stays empty, and
    // the chosen surface becomes -1.
    m_bcChoiceIds.clear();
    const ISelectable* subject = findAnySelectable(m_nSelectableId);
    const qint64 view = subject ? subject->getViewId() : m_nViewId;
    QStringList entries;
    for (ISelectable* candidate :
         candidatesOf(view, m_nSimulationId, 2, "CSolutionDataFilter::populateBCComboBox: no BCs in view")) {
        // A surface without a text is shown by its id, so that its entry is not blank.
        const QString text = candidate->getColumnText(0);
        entries.append(text.isEmpty() ? QStringLiteral("BC %1").arg(candidate->getId()) : text);
        m_bcChoiceIds.append(candidate->getId());
    }
    if (entries.isEmpty())
        entries.append(QStringLiteral("(No BC surfaces)"));
    setChoices(*this, QStringLiteral("BCSelection"), entries);
    m_nChosenBCSurfaceId = m_bcChoiceIds.value(0, -1);
}

void CSolutionDataFilter::populateCoordSurfComboBox()
{
    m_coordSurfChoiceIds.clear();
    const ISelectable* subject = findAnySelectable(m_nSelectableId);
    const qint64 view = subject ? subject->getViewId() : m_nViewId;
    IDrawableKinds* kinds = DrawableKinds();
    QStringList entries;
    for (ISelectable* candidate : candidatesOf(view, m_nSimulationId, 4,
                                               "CSolutionDataFilter::populateCoordSurfComboBox: no coord surfaces "
                                               "in view")) {
        // The candidates may include selectables that are not coordinate surfaces. Skipping them
        // before both lists are extended keeps entries and ids parallel.
        if (!kinds || !kinds->isCoordinateSurface(candidate))
            continue;
        // Both texts are copies, because replace() changes the string it is called on. The columns
        // "A,B" and "C" become the entry "A;B  C".
        QString first = candidate->getColumnText(0);
        QString second = candidate->getColumnText(1);
        entries.append(first.replace(QLatin1Char(','), QLatin1Char(';')) + QStringLiteral("  ") +
                       second.replace(QLatin1Char(','), QLatin1Char(';')));
        m_coordSurfChoiceIds.append(candidate->getId());
    }
    if (entries.isEmpty())
        entries.append(QStringLiteral("(No coordinate surfaces)"));
    setChoices(*this, QStringLiteral("CoordSurfSelection"), entries);
    m_nChosenCoordSurfaceId = m_coordSurfChoiceIds.value(0, -1);
}

// ---------------------------------------------------------------------------
// Reactions

bool CSolutionDataFilter::readPointText(int which)
{
    const QString key = which == 0 ? QStringLiteral("Point1") : QStringLiteral("Point2");
    // An empty text is not a point. The stored end and its flag stay as they are, and the result
    // false tells the caller not to sample.
    if (getPropertyValueString(key, QString()).isEmpty())
        return false;
    const DVector3D fallback = which == 0 ? DVector3D(0, 0, 0) : DVector3D(1, 0, 0);
    (which == 0 ? m_point1 : m_point2) = getPropertyValueDVector3D(key, fallback);
    (which == 0 ? m_bPoint1Set : m_bPoint2Set) = true;
    return true;
}

void CSolutionDataFilter::endPick()
{
    // The pick is cleared before the signal goes out, so a listener that calls back finds no pick
    // open.
    m_nPickTarget = -1;
    m_sPendingPickProperty.clear();
    emit SignalMouseClickReceiver(nullptr);
}

// Reacts to a changed value by sampling again or by adjusting the display, and then passes the
// change on to the base class. While the filter is suspended the change is only passed on, which
// is what lets the filter write its own properties without starting itself again.
void CSolutionDataFilter::propertyParameterChanged(QString name, QString parameter)
{
    if (m_bSuspend) {
        CDataFilter::propertyParameterChanged(name, parameter);
        return;
    }
    // Changing some other property gives up an open pick. The picked property itself is exempt,
    // because the click writes it, and so are the statistics that sampling rewrites.
    if (m_nPickTarget != -1 && name != m_sPendingPickProperty && !isStatisticsKey(name))
        endPick();
    if (parameter == kValue) {
        if (name == QLatin1String("Type")) {
            m_nTypeCache = int(getPropertyValueInt(name, 0));
            if (m_nTypeCache == 1) {
                // Filling the boxes resets both choices, and each reset would run the intersection
                // with a half-made selection. With the reactions held back it runs once, after
                // both lists are ready.
                m_bSuspend = true;
                populateBCComboBox();
                populateCoordSurfComboBox();
                m_bSuspend = false;
            }
            updateSampleSourceVisibility();
            updateSampleData();
            emit SignalSampleDataChanged(m_nId);
        } else if (name == QLatin1String("Point1") || name == QLatin1String("Point2")) {
            if (readPointText(name == QLatin1String("Point1") ? 0 : 1)) {
                updateSampleDataFromLine();
                emit SignalSampleDataChanged(m_nId);
            }
        } else if (name == QLatin1String("NumSamples")) {
            m_nRequestedSampleCount = getPropertyValueInt(name, 100);
            m_nTypeCache = int(getPropertyValueInt(QStringLiteral("Type"), 0));
            // Passing true keeps the count the user has just entered; with false the sampler would
            // set it back to the number of points found.
            if (m_nTypeCache == 1)
                updateSampleDataFromBCCoordIntersection(true);
            else if (m_nTypeCache == 0)
                updateSampleDataFromLine();
            emit SignalSampleDataChanged(m_nId);
        } else if (name == QLatin1String("BCSelection") || name == QLatin1String("CoordSurfSelection")) {
            const bool bc = name == QLatin1String("BCSelection");
            // Turns the entry number into a surface id. The placeholder entry has no id and gives
            // -1, which ends in an empty sample set. A new surface means a new curve, so the count
            // starts again from its own number of points.
            const qint64 i = getPropertyValueInt(name, 0);
            const QVector<qint64>& choices = bc ? m_bcChoiceIds : m_coordSurfChoiceIds;
            (bc ? m_nChosenBCSurfaceId : m_nChosenCoordSurfaceId) =
                i >= 0 && i < choices.size() ? choices.at(int(i)) : -1;
            updateSampleDataFromBCCoordIntersection(false);
            emit SignalSampleDataChanged(m_nId);
        } else if (name == QLatin1String("BindToCurrentTime")) {
            const bool bound = getPropertyValueBool(name, true);
            setPropertyVisible(QStringLiteral("TimeIndexMin"), !bound);
            setPropertyVisible(QStringLiteral("TimeIndexMax"), !bound);
            updateSampleData();
            emit SignalSampleDataChanged(m_nId);
        } else if (name == QLatin1String("TimeIndexMin") || name == QLatin1String("TimeIndexMax")) {
            const bool minimum = name == QLatin1String("TimeIndexMin");
            const qint64 v = getPropertyValueInt(name, kAbsent);
            const QString partner = minimum ? QStringLiteral("TimeIndexMax") : QStringLiteral("TimeIndexMin");
            // Each bound limits the range of the other, so that the start cannot be moved past the
            // end. With indices 1 to 8, a start of 3 lets the end go from 3 to 8, and an end of 6
            // lets the start go from 1 to 6.
            const QPoint range =
                getPropertyParameterQPoint(partner, QStringLiteral("Range"), QPoint(int(kAbsent), int(kAbsent)));
            setPropertyParameter(partner, QStringLiteral("Range"),
                                 minimum ? QPoint(int(v), range.y()) : QPoint(range.x(), int(v)));
            updateSampleData();
            emit SignalSampleDataChanged(m_nId);
        } else if (name == QLatin1String("IsVisible")) {
            showHide3DDisplay();
        } else if (name == QLatin1String("Color")) {
            // The sample cloud takes the new colour.
            if (m_pSampleDisplay) {
                const QColor color(getPropertyValueString(name, kSampleColor.name()));
                m_pSampleDisplay->setShadeColor(color);
                m_pSampleDisplay->setWireframeColor(color);
                m_pSampleDisplay->refresh();
                refreshView();
            }
        }
    }
    // The base class comes last, so whatever it does with the change finds the samples already
    // rebuilt.
    CDataFilter::propertyParameterChanged(name, parameter);
}

void CSolutionDataFilter::modifyProperty(QString name)
{
    const qint64 target = name == QLatin1String("Point1") ? 0 : name == QLatin1String("Point2") ? 1 : -1;
    if (target == -1) {
        CDataFilter::modifyProperty(name);
        return;
    }
    // A second press for the same point ends the pick. A press for the other point moves the pick
    // there, as the target is simply replaced.
    if (m_nPickTarget == target) {
        endPick();
        return;
    }
    m_nPickTarget = target;
    requestMouseClick(name, -1);
}

void CSolutionDataFilter::handleMouseClick(DVector3D point, IVector3D)
{
    if (const ISelectable* subject = findAnySelectable(m_nSelectableId)) {
        const DVector3D low = subject->getXYZMinimum();
        const DVector3D high = subject->getXYZMaximum();
        // A subject with nothing drawn has no box to hold the point to.
        const bool boxed = low.x <= high.x && low.y <= high.y && low.z <= high.z;
        // The click may miss the subject's box by 1% of its longest side. A box of 10 x 2 x 1
        // gives 0.1 on each axis, so x may run from -0.1 to 10.1. The negated comparison also
        // turns away a NaN coordinate. A rejected click changes nothing and leaves the pick open
        // for another try.
        const double h = 0.01 * std::max({high.x - low.x, high.y - low.y, high.z - low.z});
        for (int axis = 0; axis < 3 && boxed; ++axis)
            if (!(point[axis] >= low[axis] - h && point[axis] <= high[axis] + h))
                return;
    }
    const QString text = QStringLiteral("%1, %2, %3")
                             .arg(point.x, 0, 'f', 5)
                             .arg(point.y, 0, 'f', 5)
                             .arg(point.z, 0, 'f', 5);
    if (m_nPickTarget == 1) {
        // The text has five decimals, and the reaction to it reads that rounded point back.
        // Assigning the clicked point afterwards restores its full precision, so the two steps
        // must stay in this order.
        setPropertyValue(QStringLiteral("Point2"), text);
        m_point2 = point;
        m_bPoint2Set = true;
    } else if (m_nPickTarget == 0) {
        // The first point follows the same order: text first, then the exact position.
        setPropertyValue(QStringLiteral("Point1"), text);
        m_point1 = point;
        m_bPoint1Set = true;
    }
    m_nPickTarget = -1;
    emit SignalMouseClickReceiver(nullptr);
    m_sPendingPickProperty.clear();
    // Samples again from the exact point, after the reaction to the text may have done so from the
    // rounded one.
    updateSampleDataFromLine();
    emit SignalSampleDataChanged(m_nId);
}

void CSolutionDataFilter::SlotSimulationTimeChanged(qint64, qint64 nSimulationId)
{
    // Samples taken from a fixed index range do not depend on the time a view shows, so they stay.
    if (nSimulationId != m_nSimulationId || !getPropertyValueBool(QStringLiteral("BindToCurrentTime"), true))
        return;
    if (getPropertyValueInt(QStringLiteral("Type"), 0) == 1) {
        const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
        // On a transient simulation the curve is cut again for the new time. Otherwise the samples
        // are kept, and the signal makes listeners read the values anew.
        if (simulation && simulation->getIsTransient())
            updateSampleData();
        else
            emit SignalSampleDataChanged(m_nId);
        return;
    }
    updateSampleData();
}

void CSolutionDataFilter::SlotSampleSelected(qint64 nId, QVector<qint64> nSampleIndexList, qint64)
{
    if (nId == m_nId && !nSampleIndexList.isEmpty())
        updateHighlightedSampleDisplay();
}

// ---------------------------------------------------------------------------
// Byte form

QByteArray CSolutionDataFilter::saveToByteArray() const
{
    QByteArray bytes;
    appendFilterForm(bytes, true);
    // The second stream appends, so the form written before it stays in front. Loading reads in
    // the same order, the form as one byte array and then the trailer.
    CStoredStream out(&bytes, QIODevice::WriteOnly | QIODevice::Append);
    writeRangeFilterTrailer(out);
    return bytes;
}

bool CSolutionDataFilter::loadFromByteArray(QByteArray bytes, double version)
{
    CStoredStream in(&bytes, QIODevice::ReadOnly);
    QByteArray base;
    in >> base;
    // Data that cannot be read, or that the base class refuses, ends the load before anything is
    // sampled.
    if (in.status() != QDataStream::Ok || !CDataFilter::loadFromByteArray(base, version))
        return false;
    readRangeFilterTrailer(in);

    // The stored settings bring the samples back: the points from their
    // texts, the chosen surfaces from the stored entries, and the sampler of
    // the stored type.
    m_nTypeCache = int(getPropertyValueInt(QStringLiteral("Type"), 0));
    // Both points are read whatever the type is, so that a later switch to the line finds its
    // ends.
    readPointText(0);
    readPointText(1);
    if (m_nTypeCache == 1) {
        // The stored choices have to be read now, because filling the boxes puts both back to the
        // first entry.
        const qint64 bcEntry = getPropertyValueInt(QStringLiteral("BCSelection"), 0);
        const qint64 coordinateEntry = getPropertyValueInt(QStringLiteral("CoordSurfSelection"), 0);
        m_bSuspend = true;
        populateBCComboBox();
        populateCoordSurfComboBox();
        // The stored entry is a place in the list as it is filled now. If the list has become
        // shorter and the place no longer exists, the first surface stays chosen.
        if (bcEntry >= 0 && bcEntry < m_bcChoiceIds.size()) {
            setPropertyValue(QStringLiteral("BCSelection"), QString::number(bcEntry));
            m_nChosenBCSurfaceId = m_bcChoiceIds.at(int(bcEntry));
        }
        if (coordinateEntry >= 0 && coordinateEntry < m_coordSurfChoiceIds.size()) {
            setPropertyValue(QStringLiteral("CoordSurfSelection"), QString::number(coordinateEntry));
            m_nChosenCoordSurfaceId = m_coordSurfChoiceIds.at(int(coordinateEntry));
        }
        m_bSuspend = false;
    }
    updateSampleSourceVisibility();
    // The intersection runs with both flags set, so the stored sample count is kept and the number
    // of points found is still recorded for the statistics and the cap. A type that is neither 0
    // nor 1 takes the nodes or cells of the grid as samples.
    if (m_nTypeCache == 0)
        updateSampleDataFromLine();
    else if (m_nTypeCache == 1)
        runIntersection(true, true);
    else
        updateBaseSamples();
    return true;
}

// ---------------------------------------------------------------------------
// Display

void CSolutionDataFilter::refreshView() const
{
    WidgetManager()->refreshView(m_nViewId, false, true);
}

void CSolutionDataFilter::create3DDisplay()
{
    IDrawableKinds* kinds = DrawableKinds();
    if (m_pSampleDisplay || !kinds)
        return;
    QColor color;
    color.setNamedColor(getPropertyValueString(QStringLiteral("Color"), kSampleColor.name()));
    m_pSampleDisplay = createPointCloudDisplay(m_samplePositions, color, m_nSimulationId, m_nViewId, m_nItemId);
    // The green line and the red end markers belong to the line type; an intersection shows its
    // sample points alone.
    if (getPropertyValueInt(QStringLiteral("Type"), 0) == 0) {
        m_pLineDisplay = kinds->createLineDrawable(m_nSimulationId, m_nViewId, m_nItemId);
        kinds->setLinePoint(m_pLineDisplay, 0, m_point1);
        kinds->setLinePoint(m_pLineDisplay, 1, m_point2);
        m_pLineDisplay->setWireframeColor(QColor(Qt::green));
        m_pLineDisplay->setShadeColor(QColor(Qt::green));
        m_pLineDisplay->setLineThickness(3.0);
        m_pLineDisplay->setDisplayType(DISPLAY_WIREFRAME);
        m_pLineDisplay->setVisible(true);
        m_pLineDisplay->prepareArrays();
        m_pLineDisplay->refresh();
        m_pEndPointDisplay = createPointCloudDisplay({m_point1, m_point2}, QColor(Qt::red), m_nSimulationId,
                                                     m_nViewId, m_nItemId);
        // The first and last samples lie on the ends and are drawn first:
        // larger markers show around them.
        kinds->setPointSize(m_pEndPointDisplay, double(Preferences()->m_nPointSize + 3));
    }
    refreshView();
}

void CSolutionDataFilter::update3DDisplay()
{
    if (!getPropertyValueBool(QStringLiteral("IsVisible"), true))
        return;
    IDrawableKinds* kinds = DrawableKinds();
    if (!kinds)
        return;
    // Newly made drawables already hold the current samples and ends, so there is nothing more to
    // update.
    if (!m_pSampleDisplay) {
        create3DDisplay();
        return;
    }
    kinds->setPointCloudPoints(m_pSampleDisplay, m_samplePositions);
    m_pSampleDisplay->refresh();
    const qint64 type = getPropertyValueInt(QStringLiteral("Type"), 0);
    if (type == 1) {
        // The line and its markers are hidden and not deleted, so they can be used again when the
        // type goes back to the line.
        for (IDrawable* drawable : {m_pLineDisplay, m_pEndPointDisplay})
            if (drawable)
                drawable->setVisible(false);
    } else if (type == 0) {
        if (m_pLineDisplay) {
            kinds->setLinePoint(m_pLineDisplay, 0, m_point1);
            kinds->setLinePoint(m_pLineDisplay, 1, m_point2);
            // Back from the other type the line shows again.
            m_pLineDisplay->setVisible(true);
            m_pLineDisplay->refresh();
        }
        if (m_pEndPointDisplay) {
            kinds->setPointCloudPoints(m_pEndPointDisplay, {m_point1, m_point2});
            m_pEndPointDisplay->setVisible(true);
            m_pEndPointDisplay->refresh();
        }
    }
    refreshView();
}

void CSolutionDataFilter::showHide3DDisplay()
{
    const bool visible = getPropertyValueBool(QStringLiteral("IsVisible"), true);
    // The drawables are made when they are first shown, so a filter that starts hidden does
    // without them until then.
    if (visible && !m_pSampleDisplay)
        create3DDisplay();
    for (IDrawable* drawable : {m_pSampleDisplay, m_pLineDisplay, m_pEndPointDisplay, m_pHighlightMarker})
        if (drawable)
            drawable->setVisible(visible);
    refreshView();
}

// Puts one yellow marker on the selected sample with the lowest index: if samples 7 and 3 are
// selected, it stands on 3. finishSampling calls this after clearing the selection, which takes a
// marker of the old samples away.
void CSolutionDataFilter::updateHighlightedSampleDisplay()
{
    IDrawableKinds* kinds = DrawableKinds();
    qint64 first = -1;
    for (qint64 a = 0; a < m_nSampleCount; ++a)
        if (getSampleIsSelected(a)) {
            first = a;
            break;
        }
    if (first >= 0 && first < m_samplePositions.size() && kinds) {
        // The marker is made once and then moved. It is drawn larger than the normal point size so
        // that it shows around the sample it covers.
        if (!m_pHighlightMarker) {
            m_pHighlightMarker = kinds->createPointDrawable(m_nSimulationId, m_nViewId, m_nItemId);
            m_pHighlightMarker->setShadeColor(QColor(Qt::yellow));
            m_pHighlightMarker->setWireframeColor(QColor(Qt::yellow));
            kinds->setPointSize(m_pHighlightMarker, double(Preferences()->m_nPointSize + 5));
            m_pHighlightMarker->setDisplayType(DISPLAY_NODES);
        }
        kinds->setPointPosition(m_pHighlightMarker, m_samplePositions.at(int(first)));
        m_pHighlightMarker->setVisible(true);
        m_pHighlightMarker->refresh();
        refreshView();
        return;
    }
    // The view is redrawn only if a marker was showing, so a call without a selection costs
    // nothing more than the search.
    if (m_pHighlightMarker && m_pHighlightMarker->getVisible()) {
        m_pHighlightMarker->setVisible(false);
        refreshView();
    }
}
