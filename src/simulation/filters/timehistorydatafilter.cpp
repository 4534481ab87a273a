// CTimeHistoryDataFilter: surface, points, scalars, series, samples, the
// pick, the byte form and the point display.
#include "simulation/filters/timehistorydatafilter.h"

#include "core/disposer.h"
#include "core/namelists.h"
#include "core/storedstream.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "model/solution.h"
#include "model/solutionmanager.h"
#include "simulation/drawable.h"
#include "simulation/drawablekinds.h"
#include "simulation/filters/datafiltermanager.h"
#include "simulation/moduleinterface.h"
#include "simulation/modulemanager.h"
#include "simulation/planeintersector.h"
#include "simulation/selectable.h"
#include "simulation/selectableregistry.h"
#include "simulation/selectableregistrysignals.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"

#include <QSet>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <numeric>

namespace
{
// Stands in for a value that cannot be had: the sampling methods return this number instead of
// reporting an error, so callers have to compare against it before using a result.
constexpr double kNoValue = 999999.0;
const IVector3D kWholeLower(1, 1, 1);
// With kWholeLower, the fixed index range passed with each solution request. It does not depend on
// the pick, so a request differs only in scalar, item and time.
const IVector3D kWholeUpper(32000, 32000, 32000);
// The time code that asks a drawable for its view's current time.
constexpr double kCurrentTime = -DBL_MAX;
// The least bytes of one stored point (three doubles) and of one stored
// scalar (its id and an empty byte array's length).
constexpr qint64 kPointBytes = 24;
constexpr qint64 kScalarBytes = 12;

const QString kPlotSettings = QStringLiteral("Plot Settings");

// Ranks points in the same order as the true distance but saves a square root per node.
// computeInterpolationData takes the root only for the few nodes that it keeps.
double squaredDistance(const DVector3D& a, const DVector3D& b)
{
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// A solution's value at a node: by IJK on a structured solution, by the
// node index in I otherwise.
double nodeScalar(ISolution* solution, const IVector3D& node)
{
    // The solution must not be null: both callers' paths have returned kNoValue before this point.
    // On the unstructured side only node.x is read, and y and z are ignored.
    if (auto* structured = dynamic_cast<IStructredSolution*>(solution))
        return structured->getScalar(node);
    return solution->getScalar(node.x);
}
} // namespace

// The list is built on the first call and shared by all filters. getSeriesColor wraps around its
// size, so colours can be added or removed here without another change.
const QVector<QColor>& CTimeHistoryDataFilter::s_seriesColors()
{
    static const QVector<QColor> colors = {QColor(0x00, 0x72, 0xBD), QColor(0xD9, 0x53, 0x19),
                                           QColor(0xED, 0xB1, 0x20), QColor(0x7E, 0x2F, 0x8E),
                                           QColor(0x77, 0xAC, 0x30), QColor(0x4D, 0xBE, 0xEE),
                                           QColor(0xA2, 0x14, 0x2F), QColor(0x00, 0x80, 0x80),
                                           QColor(0xFF, 0x7F, 0x50), QColor(0x64, 0x95, 0xED)};
    return colors;
}

// Makes a filter without a surface: the item id is -1, and no time codes, properties or nodes are
// set up. loadFromByteArray can supply them later from the stored form.
CTimeHistoryDataFilter::CTimeHistoryDataFilter(qint64 simulationId, qint64 viewId)
    : CPlainDataFilter(DATAFILTER_TIME_HISTORY, simulationId, viewId, -1)
{
    connectSlots();
    finishConstruction(true);
}

// The order of the steps counts. Time codes come before initializeProperties, which writes their
// number into the "TimeInfo" text, and before updateBaseSamples, which makes one sample per time
// code. Registration comes last, when the filter is complete.
CTimeHistoryDataFilter::CTimeHistoryDataFilter(qint64 selectableId, bool registerFilter)
    : CPlainDataFilter(DATAFILTER_TIME_HISTORY, selectableSimulationId(selectableId), selectableViewId(selectableId),
                       selectableItemId(selectableId))
{
    m_nSurfaceSelectableId = selectableId;
    m_nSelectableId = selectableId;
    if (findSelectable(selectableId))
        readTimeCodes();
    initializeProperties();
    connectSlots();
    captureSurface();
    updateBaseSamples();
    finishConstruction(registerFilter);
}

CTimeHistoryDataFilter::~CTimeHistoryDataFilter()
{
    // The drawable unregisters at once and is deleted on the event loop.
    if (m_pPointDisplay)
        m_pPointDisplay->startDelete();
    m_pPointDisplay = nullptr;
}

void CTimeHistoryDataFilter::connectSlots()
{
    // Each connection names this filter as its receiver, so Qt drops it when the filter is
    // destroyed and no slot runs on a deleted object.
    connect(SimulationManager(), &CSimulationManager::SignalSimulationTimeChanged, this,
            &CTimeHistoryDataFilter::SlotSimulationTimeChanged);
    connect(SimulationManager(), &CSimulationManager::SignalSimulationNameChanged, this,
            &CTimeHistoryDataFilter::SlotSimulationNameChanged);
    // The registry's signal object may be absent. The filter then works as usual but does not hear
    // of its surface being deleted.
    if (CSelectableRegistrySignals* registry = SelectableRegistrySignals())
        connect(registry, &CSelectableRegistrySignals::SignalSelectableDeleted, this,
                &CTimeHistoryDataFilter::SlotSelectableDeleted);
}

void CTimeHistoryDataFilter::readTimeCodes()
{
    // Cleared before the lookup, so a simulation that is gone leaves an empty list, and
    // updateBaseSamples then makes zero samples.
    m_timeCodeList.clear();
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    if (!simulation)
        return;
    const qint64 count = simulation->getTimeCodeCount();
    m_timeCodeList.reserve(int(count));
    // Time indices count from 1 while the list counts from 0: sample 0 holds the code of time
    // index 1, and sample 4 that of time index 5.
    for (qint64 i = 1; i <= count; ++i)
        m_timeCodeList.append(simulation->TimeIndexToTimeCode(double(i)));
}

// ---------------------------------------------------------------------------
// Properties

QStringList CTimeHistoryDataFilter::scalarChoiceList() const
{
    // The prompt takes position 0 and pushes each variable up by one, so the first variable is
    // choice 1. propertyParameterChanged subtracts that one again, and refreshDynamicProperties
    // adds it.
    QStringList list{QStringLiteral("-- Select Scalar --")};
    for (qint64 id : VariableManager()->getVariableIdList(m_nSimulationId, false))
        list << variableName(id);
    return list;
}

QString CTimeHistoryDataFilter::variableName(qint64 id) const
{
    // An id of -1 means no variable and is not looked up. Callers test for the empty name to
    // choose a fallback text.
    const IVariable* variable = id == -1 ? nullptr : VariableManager()->getVariable(id);
    return variable ? variable->getName() : QString();
}

QString CTimeHistoryDataFilter::surfaceName() const
{
    const ISelectable* s = findSelectable(m_nSurfaceSelectableId);
    if (!s)
        return QString();
    const QString name = s->getColumnText(0);
    QString category;
    // The category needs both the simulation and its module. If either is missing it stays empty
    // and is left out of the name below.
    if (const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId)) {
        if (const CModuleInterface* module = ModuleManager()->getModule(simulation->getModuleType()))
            category = module->getCategoryName(s->getMask());
    }
    const QString detail = s->getColumnText(1);
    // Only the parts that have text are joined, so no dangling dash appears. The name "Inlet" with
    // category "Boundary" and detail "Velocity" gives "Inlet - Boundary - Velocity"; without the
    // detail it gives "Inlet - Boundary".
    if (!category.isEmpty() && !detail.isEmpty())
        return QStringLiteral("%1 - %2 - %3").arg(name, category, detail);
    if (!category.isEmpty())
        return QStringLiteral("%1 - %2").arg(name, category);
    if (!detail.isEmpty())
        return QStringLiteral("%1 - %2").arg(name, detail);
    return name;
}

// Needs m_timeCodeList and m_nSurfaceSelectableId to be set already, because their texts are taken
// once here. Later changes of time and simulation name are written by the two simulation slots.
void CTimeHistoryDataFilter::initializeProperties()
{
    const QString source = QStringLiteral("Data Source");
    const QString points = QStringLiteral("Points");
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    setPropertyIcon(source, QStringLiteral(":/Icons/surface.png"));
    setDataProperty(CDataProperty::TextProperty(source, QStringLiteral("SimulationName"), QStringLiteral("Simulation"),
                                                true, QStringLiteral("Not Set"),
                                                simulation ? simulation->getName() : QString(), 0));
    setDataProperty(CDataProperty::TextProperty(source, QStringLiteral("SurfaceName"), QStringLiteral("Surface"), true,
                                                QStringLiteral("Not Set"), surfaceName(), 0));
    const QString timeInfo = m_timeCodeList.isEmpty() ? QStringLiteral("No transient data")
                                                      : QStringLiteral("%1 time steps").arg(m_timeCodeList.size());
    setDataProperty(CDataProperty::TextProperty(source, QStringLiteral("TimeInfo"), QStringLiteral("Time Data"), true,
                                                QString(), timeInfo, 0));
    setPropertyIcon(kPlotSettings, QStringLiteral(":/Icons/scatter.png"));
    // The position of a choice is cast straight to TimeHistoryPlotMode_e when the user changes it,
    // so the order of these texts must match the enumerator values.
    setDataProperty(CDataProperty::ComboBoxProperty(
        kPlotSettings, QStringLiteral("PlotMode"), QStringLiteral("Plot Mode"),
        {QStringLiteral("Multiple Surface Points - One Scalar"), QStringLiteral("One Surface Point - Multiple Scalars")},
        QStringLiteral("0")));
    setDataProperty(CDataProperty::ComboBoxProperty(kPlotSettings, QStringLiteral("SelectedScalar"),
                                                    QStringLiteral("Scalar Variable"), scalarChoiceList(),
                                                    QStringLiteral("0")));
    // The same rule holds here: positions 0, 1 and 2 are cast to TimeHistoryTimeVariable_e. The
    // default "2" is physical time, which is also the fallback for a value out of range.
    setDataProperty(CDataProperty::ComboBoxProperty(
        kPlotSettings, QStringLiteral("TimeVariable"), QStringLiteral("Time Variable"),
        {QStringLiteral("Time Index"), QStringLiteral("Time Step"), QStringLiteral("Physical Time")},
        QStringLiteral("2")));
    setPropertyIcon(points, QStringLiteral(":/Icons/pick.png"));
    setDataProperty(CDataProperty(points, QStringLiteral("AddPoint"), QStringLiteral("Add Point"), PROPERTY_BUTTON,
                                  QStringLiteral(":/Icons/pick.png")));
    setDataProperty(CDataProperty(points, QStringLiteral("ClearPoints"), QStringLiteral("Clear All Points"),
                                  PROPERTY_BUTTON, QStringLiteral(":/Icons/delete.png")));
    // loadFromByteArray looks for this property to tell whether the filter has its own properties
    // yet, so renaming it here means changing that test too.
    setDataProperty(CDataProperty::TextProperty(points, QStringLiteral("PointCount"), QStringLiteral("Point Count"),
                                                true, QStringLiteral("0"), QStringLiteral("0"), 0));
}

void CTimeHistoryDataFilter::refreshDynamicProperties()
{
    const CDataPropertyPack& pack = *this;
    // An empty name means that initializeProperties has not run, so there is no choice list to
    // renew.
    if (pack.getDataProperty(QStringLiteral("SelectedScalar")).getName().isEmpty())
        return;
    // indexOf gives -1 for a scalar that is no longer in the list, and adding one turns that into
    // 0, the prompt. A scalar found at index 2 becomes choice 3.
    const qint64 position =
        VariableManager()->getVariableIdList(m_nSimulationId, false).indexOf(m_nSelectedScalarId) + 1;
    setDataProperty(CDataProperty::ComboBoxProperty(kPlotSettings, QStringLiteral("SelectedScalar"),
                                                    QStringLiteral("Scalar Variable"), scalarChoiceList(),
                                                    QString::number(position)));
}

void CTimeHistoryDataFilter::propertyParameterChanged(QString name, QString parameter)
{
    // setPlotMode, setTimeVariable and loadFromByteArray raise m_bWritingProperty while they write
    // a property whose member they have already set. Without this test such a write would resample
    // and signal a second time.
    if (parameter == QLatin1String("Value") && !m_bWritingProperty) {
        if (name == QLatin1String("PlotMode")) {
            // Any value but 1 falls back to mode 0, so an odd property value cannot produce an
            // undefined mode.
            m_ePlotMode = TimeHistoryPlotMode_e(getPropertyValueInt(name, 0) == 1 ? 1 : 0);
            updateBaseSamples();
            emit SignalSampleDataChanged(m_nId);
        } else if (name == QLatin1String("TimeVariable")) {
            const qint64 v = getPropertyValueInt(name, 2);
            m_eTimeVariable = TimeHistoryTimeVariable_e(v >= 0 && v <= 2 ? v : 2);
            emit SignalSampleDataChanged(m_nId);
        } else if (name == QLatin1String("SelectedScalar")) {
            const qint64 b = getPropertyValueInt(name, 0);
            const QVector<long long> ids = VariableManager()->getVariableIdList(m_nSimulationId, false);
            // Choice 0 is the prompt and changes nothing: the earlier scalar stays in use. The id
            // list must be requested with the same arguments as in scalarChoiceList, or the
            // position would point to another variable.
            if (b >= 1 && b <= ids.size()) {
                m_nSelectedScalarId = ids.at(int(b - 1));
                updateBaseSamples();
                emit SignalSampleDataChanged(m_nId);
            }
        } else if (name == QLatin1String("IsVisible")) {
            showHide3DDisplay();
        }
    }
    // The base class is called last, for every property and also for guarded writes, so its own
    // handling finds the members already updated.
    CDataFilter::propertyParameterChanged(name, parameter);
}

void CTimeHistoryDataFilter::modifyProperty(QString name)
{
    if (name == QLatin1String("AddPoint")) {
        // Only arms the pick. The point arrives later through handleMouseClick, once this filter
        // has been announced as the receiver of mouse clicks.
        m_bPickPending = true;
        m_sPendingPickProperty = name;
        emit SignalMouseClickReceiver(this);
    } else if (name == QLatin1String("ClearPoints")) {
        clearPickedPoints();
    } else {
        CPlainDataFilter::modifyProperty(name);
    }
}

void CTimeHistoryDataFilter::handleMouseClick(DVector3D point, IVector3D)
{
    // Clicks that arrive when no pick was asked for are ignored.
    if (!m_bPickPending)
        return;
    // In this mode getSeriesData plots point 0 only, so a second point is refused. The pick is
    // still ended, or the filter would go on holding the mouse.
    if (m_ePlotMode == TIMEHISTORY_MULTIPLE_SCALARS && !m_pickedPointList.isEmpty()) {
        endPick();
        return;
    }
    // A surface that cannot be found skips the box test, and the click is then accepted where it
    // is.
    if (const ISelectable* s = findSelectable(m_nSurfaceSelectableId)) {
        const DVector3D lo = s->getXYZMinimum();
        const DVector3D hi = s->getXYZMaximum();
        // The margin is one percent of the longest side, added on all three axes. A flat surface
        // of 10 by 4 by 0 gets 0.1, so a click slightly off its plane still counts although the
        // box has no thickness.
        const double margin = 0.01 * std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
        const bool outside = point.x < lo.x - margin || point.x > hi.x + margin || point.y < lo.y - margin ||
                             point.y > hi.y + margin || point.z < lo.z - margin || point.z > hi.z + margin;
        if (outside)
            return; // still waiting for a pick on the surface
    }
    // The pick is closed before the point is added, so whoever reacts to SignalSampleDataChanged
    // finds no pick pending.
    endPick();
    addPickedPoint(point);
}

void CTimeHistoryDataFilter::endPick()
{
    m_bPickPending = false;
    emit SignalMouseClickReceiver(nullptr);
    m_sPendingPickProperty = QString();
}

void CTimeHistoryDataFilter::SlotSelectableDeleted(ISelectable* pSelectable)
{
    // The filter cannot outlive its surface. A negative surface id means that none is set and
    // matches no deleted object.
    if (pSelectable && m_nSurfaceSelectableId >= 0 && pSelectable->getId() == m_nSurfaceSelectableId)
        DataFilterManager()->removeDataFilter(m_nId); // deletes this filter: nothing may follow
}

void CTimeHistoryDataFilter::SlotSimulationTimeChanged(qint64, qint64 nSimulationId)
{
    if (nSimulationId != m_nSimulationId || !SimulationManager()->getSimulation(nSimulationId))
        return;
    // The steps depend on each other. Fresh time codes set the sample count used at the end, and
    // on a structured surface the picked points look up their nodes in the IJK list that
    // updateSurfaceNodePositions has just rebuilt.
    readTimeCodes();
    setPropertyValue(QStringLiteral("TimeInfo"), m_timeCodeList.isEmpty()
                                                     ? QStringLiteral("No transient data")
                                                     : QStringLiteral("%1 time steps").arg(m_timeCodeList.size()));
    updateSurfaceNodePositions();
    updatePickedPointPositions();
    updateBaseSamples();
}

void CTimeHistoryDataFilter::SlotSimulationNameChanged(qint64 nSimulationId)
{
    if (nSimulationId != m_nSimulationId)
        return;
    if (const ISimulation* simulation = SimulationManager()->getSimulation(nSimulationId))
        setPropertyValue(QStringLiteral("SimulationName"), simulation->getName());
}

// ---------------------------------------------------------------------------
// Points, scalars and modes

void CTimeHistoryDataFilter::announce()
{
    updateBaseSamples();
    emit SignalSampleDataChanged(m_nId);
}

void CTimeHistoryDataFilter::writePointCount()
{
    setPropertyValue(QStringLiteral("PointCount"), QString::number(m_pickedPointList.size()));
}

void CTimeHistoryDataFilter::pointsChanged()
{
    // The signal goes last, so listeners that read back at once find the count, the samples and
    // the display in step with the point list.
    writePointCount();
    updateBaseSamples();
    update3DDisplay();
    emit SignalSampleDataChanged(m_nId);
}

void CTimeHistoryDataFilter::addPickedPoint(DVector3D point)
{
    // The two lists run in parallel: entry i of the first is the position that is drawn and named,
    // entry i of the second says how to sample it. Each change must be made to both.
    m_pickedPointList.append(point);
    m_pickedPointRecords.append(buildPickedPoint(point));
    pointsChanged();
}

void CTimeHistoryDataFilter::removePickedPoint(qint64 index)
{
    // An index out of range changes nothing and sends no signal.
    if (index < 0 || index >= m_pickedPointList.size())
        return;
    // Later points move down by one, and their series numbers, names and colours move with them.
    // After removing index 0 of three points, the former "Point 2" is "Point 1".
    m_pickedPointList.remove(int(index));
    if (index < m_pickedPointRecords.size())
        m_pickedPointRecords.remove(int(index));
    pointsChanged();
}

void CTimeHistoryDataFilter::clearPickedPoints()
{
    m_pickedPointList.clear();
    m_pickedPointRecords.clear();
    pointsChanged();
}

DVector3D CTimeHistoryDataFilter::getPickedPoint(qint64 index) const
{
    // An index out of range yields a default point, which looks like any other result, so callers
    // should check the index against the point count first.
    return index >= 0 && index < m_pickedPointList.size() ? m_pickedPointList.at(int(index)) : DVector3D();
}

void CTimeHistoryDataFilter::setSelectedScalarId(qint64 id)
{
    m_nSelectedScalarId = id;
    announce();
}

void CTimeHistoryDataFilter::addSelectedScalarId(qint64 id)
{
    // This method keeps the list to two scalars without duplicates. A refused id is dropped
    // silently and no signal is sent.
    if (m_selectedScalarIdList.size() >= 2 || m_selectedScalarIdList.contains(id))
        return;
    m_selectedScalarIdList.append(id);
    announce();
}

void CTimeHistoryDataFilter::removeSelectedScalarId(qint64 id)
{
    const int at = m_selectedScalarIdList.indexOf(id);
    if (at < 0)
        return;
    m_selectedScalarIdList.remove(at);
    announce();
}

void CTimeHistoryDataFilter::setSelectedScalarIdList(QVector<qint64> ids)
{
    m_selectedScalarIdList = ids;
    announce();
}

void CTimeHistoryDataFilter::setPlotMode(TimeHistoryPlotMode_e mode)
{
    // Setting the current mode again is ignored, so listeners are not made to redraw for nothing.
    if (mode == m_ePlotMode)
        return;
    m_ePlotMode = mode;
    // The member is already set, so the flag keeps propertyParameterChanged from handling the
    // write as a user's choice. announce then does the resampling and sends the one signal.
    m_bWritingProperty = true;
    setPropertyValue(QStringLiteral("PlotMode"), qint64(mode));
    m_bWritingProperty = false;
    announce();
}

void CTimeHistoryDataFilter::setTimeVariable(TimeHistoryTimeVariable_e variable)
{
    if (variable == m_eTimeVariable)
        return;
    m_eTimeVariable = variable;
    m_bWritingProperty = true;
    setPropertyValue(QStringLiteral("TimeVariable"), qint64(variable));
    m_bWritingProperty = false;
    // The samples stay; only their time values change.
    emit SignalSampleDataChanged(m_nId);
}

QString CTimeHistoryDataFilter::getTimeVariableName() const
{
    switch (m_eTimeVariable) {
    case TIMEHISTORY_TIME_INDEX:
        return QStringLiteral("Time Index");
    case TIMEHISTORY_TIME_STEP:
        return QStringLiteral("Time Step");
    // Physical time falls under the default, as it does in getTimeValueForIndex.
    default:
        return QStringLiteral("Physical Time");
    }
}

// Samples are time levels: one per time code, however many points or scalars are plotted. Each
// call makes all of them visible and drops the selection before the inherited filters are applied
// again.
void CTimeHistoryDataFilter::updateBaseSamples()
{
    setSampleCount(m_timeCodeList.size());
    std::fill(m_sampleVisibleList.begin(), m_sampleVisibleList.end(), true);
    std::fill(m_sampleSelectedList.begin(), m_sampleSelectedList.end(), false);
    m_subSampleList.clear();
    applyFilter(-1, true);
}

// ---------------------------------------------------------------------------
// Values

// ---------------------------------------------------------------------------
// Surface

CPlaneIntersector* CTimeHistoryDataFilter::coordinateIntersector() const
{
    const ISelectable* s = findSelectable(m_nSurfaceSelectableId);
    const IDrawableKinds* kinds = DrawableKinds();
    // Null is the answer for every surface that is not a coordinate surface, so callers need only
    // one test before they use the cuts.
    if (!s || !kinds || !kinds->isCoordinateSurface(s))
        return nullptr;
    CPlaneIntersector* intersector = kinds->getPlaneIntersector(s);
    // The clouds are cut lazily: bring the stale ones up to date first.
    if (intersector)
        intersector->refreshPointClouds();
    return intersector;
}

void CTimeHistoryDataFilter::captureSurface()
{
    const ISelectable* s = findSelectable(m_nSurfaceSelectableId);
    IDrawableKinds* kinds = DrawableKinds();
    if (!s || !kinds)
        return;
    // The first drawable whose kind is known decides how the surface is sampled, and the search
    // ends there. Drawables of kind SURFACE_NONE are passed over.
    for (IDrawable* drawable : s->getDrawableList(false)) {
        if (!drawable)
            continue;
        switch (kinds->getSurfaceKind(drawable)) {
        case IDrawableKinds::SURFACE_COORDINATE:
            // Set before the intersector is asked for, so a surface without one is still treated
            // as a coordinate surface by the later updates.
            m_bCoordinateSurface = true;
            if (CPlaneIntersector* intersector = coordinateIntersector())
                readCoordinateSurfaceNodes(intersector);
            return;
        case IDrawableKinds::SURFACE_BC: {
            QVector<DVector3D> vertices;
            QVector<qint64> nodeIds;
            QVector<unsigned int> triangles;
            kinds->buildSurfaceSampleGeometry(drawable, vertices, nodeIds, triangles, kCurrentTime);
            // The geometry repeats a node once per polygon corner: each grid
            // node is one candidate, or four nearest corners could all be one node.
            QSet<qint64> seen;
            // The loop stops at the shorter list, so each vertex kept has its grid node id. The
            // first corner at which a node appears supplies the position.
            for (int v = 0; v < vertices.size() && v < nodeIds.size(); ++v) {
                if (seen.contains(nodeIds.at(v)))
                    continue;
                seen.insert(nodeIds.at(v));
                m_surfaceNodeList.append(vertices.at(v));
                m_surfaceNodeIdList.append(nodeIds.at(v));
            }
            return;
        }
        case IDrawableKinds::SURFACE_STRUCTURED: {
            m_bStructuredSurface = true;
            IVector3D constant;
            kinds->getStructuredSurfacePatch(drawable, m_nConstantDirection, constant, m_ijkMin, m_ijkMax);
            // Clamped to 0, 1 or 2 before it is used, because it indexes the components of
            // constant here and of the IJK triples in readStructuredSurfaceNodes.
            m_nConstantDirection = std::max(0, std::min(2, m_nConstantDirection));
            m_nConstantIndex = constant[m_nConstantDirection];
            CDisposer disposer;
            IGrid* grid = GridManager()->getGrid(m_nSimulationId, m_nItemId, -1, -1.0);
            disposer << grid;
            readStructuredSurfaceNodes(grid);
            return;
        }
        case IDrawableKinds::SURFACE_POINT_CLOUD:
            m_surfaceNodeList = kinds->preparedPoints(drawable);
            // The points come without node ids, so they are numbered from 0 in their own order.
            m_surfaceNodeIdList.resize(m_surfaceNodeList.size());
            std::iota(m_surfaceNodeIdList.begin(), m_surfaceNodeIdList.end(), qint64(0));
            return;
        case IDrawableKinds::SURFACE_NONE:
            break;
        }
    }
}

void CTimeHistoryDataFilter::readCoordinateSurfaceNodes(CPlaneIntersector* intersector)
{
    m_surfaceNodeList.clear();
    m_surfaceNodeIdList.clear();
    // The id restarts at 0 in each cut, so it does not name a point by itself. Picks on a
    // coordinate surface do not use these lists: they store the cut and the position within it.
    for (const QVector<DVector3D>& cut : qAsConst(intersector->m_pointsList)) {
        for (int j = 0; j < cut.size(); ++j) {
            m_surfaceNodeList.append(cut.at(j));
            m_surfaceNodeIdList.append(j);
        }
    }
}

void CTimeHistoryDataFilter::readStructuredSurfaceNodes(IGrid* grid)
{
    // The three lists are rebuilt together, because a node's position in one is its index in the
    // others. Without a grid they all stay empty.
    m_surfaceNodeList.clear();
    m_surfaceNodeIdList.clear();
    m_surfaceNodeIJKList.clear();
    if (!grid)
        return;
    // The patch's own order: the first free direction (after the constant
    // one, cyclically) runs fastest, as the block surface lays out its nodes.
    const int d = m_nConstantDirection, a = (d + 1) % 3, b = (d + 2) % 3;
    // Both limits are inclusive. With the constant direction 1, a is 2 and b is 0; a range of 1 to
    // 5 along a and 3 to 4 along b gives 5 by 2, at most 10 nodes.
    const qint64 imax = m_ijkMax[a] - m_ijkMin[a] + 1;
    const qint64 jmax = m_ijkMax[b] - m_ijkMin[b] + 1;
    for (qint64 j = 1; j <= jmax; ++j) {
        for (qint64 i = 1; i <= imax; ++i) {
            IVector3D ijk;
            ijk[d] = m_nConstantIndex;
            // i counts from 1, so one is taken off to start exactly at the patch's minimum: with a
            // minimum of 3, i = 1 gives 3.
            ijk[a] = i + m_ijkMin[a] - 1;
            ijk[b] = j + m_ijkMin[b] - 1;
            // A skipped node is missing from both lists, so positions still match. The consecutive
            // ids below number only the nodes that were kept.
            if (!grid->isValid(ijk.x, ijk.y, ijk.z))
                continue;
            m_surfaceNodeList.append(grid->getP(ijk));
            m_surfaceNodeIJKList.append(ijk);
        }
    }
    m_surfaceNodeIdList.resize(m_surfaceNodeList.size());
    std::iota(m_surfaceNodeIdList.begin(), m_surfaceNodeIdList.end(), qint64(0));
}

void CTimeHistoryDataFilter::updateSurfaceNodePositions()
{
    // The time code that the view shows now, not that of a sample: these positions serve picking
    // and display.
    const double t = SimulationManager()->getSimulationTimeCode(m_nViewId, m_nSimulationId, false);
    if (m_bCoordinateSurface) {
        // If there is no intersector the earlier nodes are kept, just as a missing grid below
        // leaves them unchanged.
        if (CPlaneIntersector* intersector = coordinateIntersector())
            readCoordinateSurfaceNodes(intersector);
        return;
    }
    CDisposer disposer;
    IGrid* grid = GridManager()->getGrid(m_nSimulationId, m_nItemId, -1, t);
    if (!grid)
        return;
    disposer << grid;
    // Read again in full instead of moved node by node, since the nodes are addressed by IJK and
    // not by the grid ids used below.
    if (m_bStructuredSurface) {
        if (findSelectable(m_nSurfaceSelectableId))
            readStructuredSurfaceNodes(grid);
        return;
    }
    for (int i = 0; i < m_surfaceNodeList.size() && i < m_surfaceNodeIdList.size(); ++i) {
        // getP writes the new position straight into the list entry, so order and ids stay as they
        // were and the indices stored in picked points remain valid.
        if (m_surfaceNodeIdList.at(i) >= 0)
            grid->getP(m_surfaceNodeIdList.at(i), m_surfaceNodeList[i]);
    }
}

// Lets the points follow a moving grid. Their records stay fixed, and only the positions are
// worked out again from the nodes or cut points named there.
void CTimeHistoryDataFilter::updatePickedPointPositions()
{
    if (m_pickedPointList.isEmpty())
        return;
    const double t = SimulationManager()->getSimulationTimeCode(m_nViewId, m_nSimulationId, false);
    if (m_bCoordinateSurface) {
        CPlaneIntersector* intersector = coordinateIntersector();
        if (!intersector)
            return;
        for (int p = 0; p < m_pickedPointList.size() && p < m_pickedPointRecords.size(); ++p) {
            const SPickedPoint& r = m_pickedPointRecords.at(p);
            // A cut can have fewer points at the new time. A pick whose stored indices no longer
            // fit keeps its last position.
            if (r.subjectIndex >= 0 && r.subjectIndex < intersector->m_pointsList.size() && r.pointIndex >= 0 &&
                r.pointIndex < intersector->m_pointsList.at(int(r.subjectIndex)).size())
                m_pickedPointList[p] = intersector->m_pointsList.at(int(r.subjectIndex)).at(int(r.pointIndex));
        }
        update3DDisplay();
        return;
    }
    CDisposer disposer;
    IGrid* grid = GridManager()->getGrid(m_nSimulationId, m_nItemId, -1, t);
    if (!grid)
        return;
    disposer << grid;
    for (int p = 0; p < m_pickedPointList.size() && p < m_pickedPointRecords.size(); ++p) {
        const SPickedPoint& r = m_pickedPointRecords.at(p);
        // A record without nodes, built when the surface had none, has nothing to follow, so its
        // position stays.
        if (r.nodeIndices.isEmpty())
            continue;
        // The new position is the weighted mean of the nodes. With weights 0.75 and 0.25 on nodes
        // at x = 0 and x = 4, the point goes to x = 1.
        DVector3D moved;
        for (int m = 0; m < r.nodeIndices.size() && m < r.weights.size(); ++m) {
            const qint64 n = r.nodeIndices.at(m);
            if (m_bStructuredSurface) {
                if (n >= 0 && n < m_surfaceNodeIJKList.size())
                    moved = moved + grid->getP(m_surfaceNodeIJKList.at(int(n))) * r.weights.at(m);
            } else if (n >= 0 && n < m_surfaceNodeIdList.size() && m_surfaceNodeIdList.at(int(n)) >= 0) {
                moved = moved + grid->getP(m_surfaceNodeIdList.at(int(n))) * r.weights.at(m);
            }
        }
        m_pickedPointList[p] = moved;
    }
    update3DDisplay();
}

// ---------------------------------------------------------------------------
// Interpolation and values

void CTimeHistoryDataFilter::computeInterpolationData(const DVector3D& point, qint64& nearestNode,
                                                      QVector<qint64>& nodeIndices, QVector<double>& weights) const
{
    nearestNode = -1;
    nodeIndices.clear();
    weights.clear();
    const int count = m_surfaceNodeList.size();
    if (count == 0)
        return;
    // One pass keeping the k nearest in ascending order: a node enters only
    // when strictly nearer than the farthest kept, and goes behind the kept
    // ones at its own distance, so that an earlier node wins a tie.
    const int k = int(std::min<qint64>(std::max<qint64>(m_nNearestNodeCount, 1), count));
    QVector<QPair<qint64, double>> kept;
    kept.reserve(k + 1);
    for (int i = 0; i < count; ++i) {
        const double d2 = squaredDistance(m_surfaceNodeList.at(i), point);
        // The last entry is the farthest one kept, so once the list is full a single comparison
        // rejects most candidates on a large surface.
        if (kept.size() == k && !(d2 < kept.last().second))
            continue;
        int at = kept.size();
        while (at > 0 && d2 < kept.at(at - 1).second)
            --at;
        // For k = 2 and squared distances 9, 4, 4, 1 the list goes from [9] to [4, 9], then [4, 4]
        // with the earlier node in front, and last [1, 4], where the later of the two equal nodes
        // has dropped out.
        kept.insert(at, qMakePair(qint64(i), d2));
        if (kept.size() > k)
            kept.removeLast();
    }
    nearestNode = kept.first().first;
    // The limit is on the squared distance, so it means closer than 1e-6. Such a point takes the
    // node's value alone, which also avoids a division by zero in the weights.
    if (kept.first().second < 1e-12) {
        nodeIndices = {nearestNode};
        weights = {1.0};
        return;
    }
    double sum = 0.0;
    for (const QPair<qint64, double>& pair : qAsConst(kept)) {
        // Nearer nodes count more, by the inverse distance. Distances 1 and 3 give 1 and 1/3;
        // divided by their sum of 4/3, the weights are 0.75 and 0.25.
        const double w = 1.0 / std::sqrt(pair.second);
        nodeIndices.append(pair.first);
        weights.append(w);
        sum += w;
    }
    // After this the weights add up to one, so a field that is constant over the nodes is
    // reproduced unchanged apart from rounding.
    if (sum > 0.0)
        for (double& w : weights)
            w /= sum;
}

// Works out once, at pick time, where the point lies on the surface. getScalarAtPointTime then
// needs only this record for each time level, without another search.
SPickedPoint CTimeHistoryDataFilter::buildPickedPoint(const DVector3D& point) const
{
    SPickedPoint record;
    if (m_bCoordinateSurface) {
        CPlaneIntersector* intersector = coordinateIntersector();
        if (!intersector || intersector->m_pointsList.isEmpty())
            return record;
        double best = std::numeric_limits<double>::max();
        for (int c = 0; c < intersector->m_pointsList.size(); ++c) {
            const QVector<DVector3D>& cut = intersector->m_pointsList.at(c);
            for (int d = 0; d < cut.size(); ++d) {
                const double d2 = squaredDistance(cut.at(d), point);
                // The strict comparison lets the first of several equally near cut points win.
                if (d2 < best) {
                    best = d2;
                    record.subjectIndex = c;
                    record.pointIndex = d;
                }
            }
        }
        if (record.subjectIndex >= 0) {
            const int c = int(record.subjectIndex), d = int(record.pointIndex);
            // value returns a default for an index out of range, so a cut without matching node or
            // factor entries gives default fields and no invalid access.
            record.firstNode = intersector->m_nodeAList.value(c).value(d);
            record.secondNode = intersector->m_nodeBList.value(c).value(d);
            record.factor = intersector->m_factorsList.value(c).value(d);
            record.exact = true;
        }
        return record;
    }
    computeInterpolationData(point, record.nearestNode, record.nodeIndices, record.weights);
    // True for a pick right on a node, and also when only one neighbour was used, since its weight
    // divided by itself is one. Sampling can then read the node directly.
    record.exact = record.nodeIndices.size() == 1 && record.weights.size() == 1 && record.weights.first() == 1.0;
    return record;
}

double CTimeHistoryDataFilter::getScalarAtPointTime(qint64 pointIndex, qint64 scalarId, double timeCode) const
{
    // Scalar ids start above zero here, so the "none selected" value of -1 ends in kNoValue
    // without a request.
    if (pointIndex < 0 || scalarId <= 0 || pointIndex >= m_pickedPointRecords.size())
        return kNoValue;
    const SPickedPoint& r = m_pickedPointRecords.at(int(pointIndex));
    CDisposer disposer;
    // Every solution obtained goes to the disposer declared above, which lives until the method
    // returns, so the pointer can be read throughout.
    const auto fetch = [&](qint64 itemId) {
        ISolution* solution =
            SolutionManager()->getSolution(scalarId, m_nSimulationId, itemId, timeCode, kWholeLower, kWholeUpper);
        disposer << solution;
        return solution;
    };
    if (m_bCoordinateSurface) {
        const ISelectable* s = findSelectable(m_nSurfaceSelectableId);
        const IDrawableKinds* kinds = DrawableKinds();
        // Fetched without the refresh that coordinateIntersector does: only the list of examined
        // ids is read here, while the nodes and the factor come from the record.
        const CPlaneIntersector* intersector = s && kinds && kinds->isCoordinateSurface(s)
                                                   ? kinds->getPlaneIntersector(s)
                                                   : nullptr;
        if (!intersector || r.subjectIndex < 0 || r.pointIndex < 0 ||
            r.subjectIndex >= intersector->m_examinedIdList.size())
            return kNoValue;
        const ISelectableRegistry* registry = SelectableRegistry();
        // subjectIndex names the cut, and the examined id at the same position names the object
        // that was cut. The solution has to come from that object's item, not from the surface's
        // own.
        const ISelectable* subject =
            registry ? registry->getSelectable(m_nViewId, m_nSimulationId,
                                               intersector->m_examinedIdList.at(int(r.subjectIndex)))
                     : nullptr;
        if (!subject || subject->getItemId() < 0)
            return kNoValue;
        ISolution* solution = fetch(subject->getItemId());
        if (!solution)
            return kNoValue;
        // The factor is the first node's share along the cut edge. With a factor of 0.25 and
        // values of 100 and 200 the result is 25 + 150 = 175.
        return r.factor * nodeScalar(solution, r.firstNode) + (1.0 - r.factor) * nodeScalar(solution, r.secondNode);
    }
    if (r.nodeIndices.isEmpty())
        return kNoValue;
    ISolution* solution = fetch(m_nItemId);
    if (!solution)
        return kNoValue;
    if (m_bStructuredSurface) {
        auto* structured = dynamic_cast<IStructredSolution*>(solution);
        if (!structured)
            return kNoValue;
        // Turns a position in the surface node list into grid indices. The list may have become
        // shorter since the pick, hence the range test.
        const auto ijkOf = [this](qint64 n, IVector3D& ijk) {
            if (n < 0 || n >= m_surfaceNodeIJKList.size())
                return false;
            ijk = m_surfaceNodeIJKList.at(int(n));
            return true;
        };
        IVector3D ijk;
        if (r.exact)
            return ijkOf(r.nodeIndices.first(), ijk) ? structured->getScalar(ijk) : kNoValue;
        double value = 0.0;
        for (int m = 0; m < r.nodeIndices.size() && m < r.weights.size(); ++m) {
            // One node that cannot be resolved makes the whole value unavailable on a structured
            // surface.
            if (!ijkOf(r.nodeIndices.at(m), ijk))
                return kNoValue;
            value += structured->getScalar(ijk) * r.weights.at(m);
        }
        return value;
    }
    // Turns a position in the surface node list into the grid's node id, with -1 for a position
    // outside the list.
    const auto idOf = [this](qint64 n) {
        return n >= 0 && n < m_surfaceNodeIdList.size() ? m_surfaceNodeIdList.at(int(n)) : qint64(-1);
    };
    if (r.exact && idOf(r.nodeIndices.first()) >= 0)
        return solution->getScalar(idOf(r.nodeIndices.first()));
    double value = 0.0;
    for (int m = 0; m < r.nodeIndices.size() && m < r.weights.size(); ++m) {
        const qint64 id = idOf(r.nodeIndices.at(m));
        if (id >= 0)
            value += solution->getScalar(id) * r.weights.at(m);
    }
    return value;
}

double CTimeHistoryDataFilter::getTimeValueForIndex(qint64 sampleIndex) const
{
    if (sampleIndex < 0 || sampleIndex >= m_timeCodeList.size())
        return kNoValue;
    const double t = m_timeCodeList.at(int(sampleIndex));
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    // Without the simulation no conversion is possible, and the plain time code is returned
    // instead.
    if (!simulation)
        return t;
    switch (m_eTimeVariable) {
    case TIMEHISTORY_TIME_INDEX:
        return simulation->TimeCodeToTimeIndex(t);
    case TIMEHISTORY_TIME_STEP:
        return simulation->TimeCodeToTimeStep(t);
    default:
        // Physical time is reached in two steps: the time code gives the time step, and the step
        // gives the time.
        return simulation->getPhysicalTimeForStep(simulation->TimeCodeToTimeStep(t));
    }
}

qint64 CTimeHistoryDataFilter::getSeriesCount() const
{
    // Without a point there is nothing to sample, so even selected scalars give no series.
    if (m_pickedPointList.isEmpty())
        return 0;
    return m_ePlotMode == TIMEHISTORY_MULTIPLE_SCALARS ? m_selectedScalarIdList.size() : m_pickedPointList.size();
}

QString CTimeHistoryDataFilter::getSeriesName(qint64 series) const
{
    if (m_ePlotMode == TIMEHISTORY_MULTIPLE_SCALARS) {
        if (series < 0 || series >= m_selectedScalarIdList.size())
            return QString();
        const QString name = variableName(m_selectedScalarIdList.at(int(series)));
        // A variable without a name is shown by its position counted from 0, while points below
        // are counted from 1.
        return name.isEmpty() ? QStringLiteral("Scalar %1").arg(series) : name;
    }
    if (series < 0 || series >= m_pickedPointList.size())
        return QString();
    const DVector3D& p = m_pickedPointList.at(int(series));
    // Series 0 at (1, 2.5, 0) reads "Point 1 (1.000, 2.500, 0.000)". The text follows the current
    // position, so it changes when the grid moves.
    return QStringLiteral("Point %1 (%2, %3, %4)")
        .arg(series + 1)
        .arg(p.x, 0, 'f', 3)
        .arg(p.y, 0, 'f', 3)
        .arg(p.z, 0, 'f', 3);
}

QColor CTimeHistoryDataFilter::getSeriesColor(qint64 series) const
{
    if (series < 0)
        return QColor(Qt::blue);
    // Colours repeat after the end of the list: with ten colours, series 10 has the colour of
    // series 0 again.
    return s_seriesColors().at(int(series % s_seriesColors().size()));
}

void CTimeHistoryDataFilter::getSeriesData(qint64 series, QVector<double>& x, QVector<double>& y) const
{
    x.clear();
    y.clear();
    // This test also covers the access to m_selectedScalarIdList below, since in that mode the
    // series count is the size of that list.
    if (m_pickedPointList.isEmpty() || series < 0 || series >= getSeriesCount())
        return;
    qint64 scalar = m_nSelectedScalarId;
    // With no scalar chosen, the first variable of the simulation is plotted, so a new point shows
    // a curve at once.
    if (scalar <= 0) {
        const QVector<long long> ids = VariableManager()->getVariableIdList(m_nSimulationId, false);
        if (!ids.isEmpty())
            scalar = ids.first();
    }
    qint64 point = series;
    // Here the series number selects the scalar and the point is fixed to the first one. In the
    // other mode it selects the point and the scalar is shared.
    if (m_ePlotMode == TIMEHISTORY_MULTIPLE_SCALARS) {
        scalar = m_selectedScalarIdList.at(int(series));
        point = 0;
    }
    x.reserve(m_timeCodeList.size());
    y.reserve(m_timeCodeList.size());
    for (int i = 0; i < m_timeCodeList.size(); ++i) {
        // Each time level adds one entry to x and one to y, with kNoValue for a gap, so both have
        // the same length and entry i belongs to sample i.
        x.append(getTimeValueForIndex(i));
        const bool sampled = point < m_pickedPointList.size() && scalar > 0;
        y.append(sampled ? getScalarAtPointTime(point, scalar, m_timeCodeList.at(i)) : kNoValue);
    }
}

// ---------------------------------------------------------------------------
// Samples and data ids

bool CTimeHistoryDataFilter::has3DDisplay() const
{
    return true;
}

QVector<qint64> CTimeHistoryDataFilter::getDataIdList() const
{
    QVector<qint64> ids{DataId::Time};
    // The varying number goes into the scalar place in one mode and into the point place in the
    // other; the fixed place is 0. getDataIdName and getSampleData take the ids apart in the same
    // way.
    if (m_ePlotMode == TIMEHISTORY_MULTIPLE_SCALARS) {
        for (int s = 0; s < m_selectedScalarIdList.size(); ++s)
            ids << DataId::timeHistorySeries(0, s);
    } else {
        for (int p = 0; p < m_pickedPointList.size(); ++p)
            ids << DataId::timeHistorySeries(p, 0);
    }
    ids << DataId::FilterType;
    return ids;
}

bool CTimeHistoryDataFilter::isDataIdNumber(qint64) const
{
    return true;
}

QString CTimeHistoryDataFilter::getDataIdName(qint64 dataId) const
{
    switch (dataId) {
    case DataId::FilterType:
        return QStringLiteral("Filter Type");
    case DataId::SeriesIndex:
        return QStringLiteral("Series Index");
    case DataId::PointIndex:
        return QStringLiteral("Point Index");
    case DataId::Time:
        return QStringLiteral("Time");
    default:
        break;
    }
    // Ids from -10000 downwards carry a point and a scalar position. For -12003 the remainder is
    // 2003, so the point is 2 and the scalar is 3. The point is shown counted from 1, as 3.
    if (dataId < -9999) {
        const qint64 p = (-dataId - 10000) / 1000;
        const qint64 s = (-dataId - 10000) % 1000;
        QString scalar;
        if (m_ePlotMode == TIMEHISTORY_MULTIPLE_SCALARS) {
            // An id may be older than the last change to the scalar list. A position past its end
            // gets a name without a scalar.
            if (s >= m_selectedScalarIdList.size())
                return QStringLiteral("Data Point %1").arg(p + 1);
            scalar = variableName(m_selectedScalarIdList.at(int(s)));
            if (scalar.isEmpty())
                scalar = QStringLiteral("Scalar %1").arg(s);
        } else {
            scalar = variableName(m_nSelectedScalarId);
            if (scalar.isEmpty())
                scalar = QStringLiteral("Value");
        }
        return QStringLiteral("%1 Point %2").arg(scalar).arg(p + 1);
    }
    return variableName(dataId);
}

QIcon CTimeHistoryDataFilter::getDataIdIcon(qint64 dataId) const
{
    if (dataId == DataId::Time)
        return QIcon(QStringLiteral(":/Icons/time.png"));
    if (dataId == DataId::FilterType)
        return QIcon(QStringLiteral(":/Icons/Filter.png"));
    return getVariablePositionIcon(VariablePosition_e(1));
}

double CTimeHistoryDataFilter::getSampleData(qint64 sampleIndex, qint64 dataId) const
{
    // Answered before the range test because the filter type does not depend on the sample.
    if (dataId == DataId::FilterType)
        return double(DATAFILTER_TIME_HISTORY);
    if (sampleIndex < 0 || sampleIndex >= m_nSampleCount || m_timeCodeList.isEmpty())
        return kNoValue;
    if (dataId == DataId::PointIndex || dataId == DataId::SeriesIndex)
        return 0.0;
    if (dataId == DataId::Time)
        return getTimeValueForIndex(sampleIndex);
    if (dataId < -9999 && sampleIndex < m_timeCodeList.size()) {
        const double t = m_timeCodeList.at(int(sampleIndex));
        // A negative time code marks a level that cannot be sampled here, so no solution is
        // requested for it.
        if (t < 0)
            return kNoValue;
        const qint64 p = (-dataId - 10000) / 1000;
        const qint64 s = (-dataId - 10000) % 1000;
        qint64 scalar = m_nSelectedScalarId;
        if (m_ePlotMode == TIMEHISTORY_MULTIPLE_SCALARS) {
            if (s >= m_selectedScalarIdList.size())
                return kNoValue;
            scalar = m_selectedScalarIdList.at(int(s));
        }
        // Without a valid scalar or point the method falls through to kNoValue.
        if (scalar > 0 && p < m_pickedPointList.size())
            return getScalarAtPointTime(p, scalar, t);
    }
    return kNoValue;
}

QVector<double> CTimeHistoryDataFilter::getSampleData(qint64 dataId, QPoint range, bool visibleOnly) const
{
    return collectSampleData(dataId, range, visibleOnly);
}

bool CTimeHistoryDataFilter::isRangeFilterApplied() const
{
    // Range filters are stored and counted, never applied to time levels.
    return false;
}

QByteArray CTimeHistoryDataFilter::convertDataIdToByteArray(qint64 dataId) const
{
    // A variable is stored by its name (a null text for anything else).
    return dataIdToBytes(dataId, dataId == -1 ? QString() : variableName(dataId));
}

qint64 CTimeHistoryDataFilter::convertByteArrayToDataId(QByteArray bytes) const
{
    qint64 dataId = -1;
    QString name;
    if (!dataIdFromBytes(bytes, dataId, nullptr, &name))
        return -1;
    if (name.isEmpty())
        return dataId;
    // The name is tried before the stored id, so a variable is found again even if it has another
    // id now. The first match wins, and if no name fits the stored id is returned as it was.
    for (qint64 id : VariableManager()->getVariableIdList(m_nSimulationId, false))
        if (variableName(id) == name)
            return id;
    return dataId;
}

// ---------------------------------------------------------------------------
// Byte form

QByteArray CTimeHistoryDataFilter::saveToByteArray() const
{
    QByteArray bytes;
    // The base form comes first, and the stream is opened with Append so that it writes behind it.
    // loadFromByteArray reads the fields in exactly this order, so a new field belongs at the end.
    appendFilterForm(bytes, true);
    CStoredStream out(&bytes, QIODevice::WriteOnly | QIODevice::Append);
    out << qint64(m_pickedPointList.size());
    for (const DVector3D& p : m_pickedPointList)
        out << p.x << p.y << p.z;
    out << qint64(m_ePlotMode);
    // The bare id is followed by the form that holds the variable's name. On loading, the second
    // one decides.
    out << m_nSelectedScalarId << convertDataIdToByteArray(m_nSelectedScalarId);
    out << qint64(m_selectedScalarIdList.size());
    for (qint64 id : m_selectedScalarIdList)
        out << id << convertDataIdToByteArray(id);
    out << qint64(m_eTimeVariable);
    // The surface, so that a history read back samples it again.
    const ISelectableRegistry* registry = SelectableRegistry();
    // A surface that no longer exists is stored as empty bytes, and loading then leaves the
    // filter's current surface alone.
    out << (registry && findSelectable(m_nSurfaceSelectableId)
                ? registry->saveSelectableIdentification({m_nSurfaceSelectableId})
                : QByteArray());
    return bytes;
}

bool CTimeHistoryDataFilter::loadFromByteArray(QByteArray bytes, double version)
{
    // Every field is read and checked before anything is applied: a stream
    // that fails or ends inside a field changes nothing.
    CStoredStream in(&bytes, QIODevice::ReadOnly);
    const auto ok = [&in] { return in.status() == QDataStream::Ok; };
    // The unread bytes put an upper limit on the stored counts before memory is reserved for them.
    const auto left = [&in, &bytes] { return qint64(bytes.size()) - in.device()->pos(); };
    QByteArray base;
    in >> base;
    qint64 count = -1;
    in >> count;
    // With 100 bytes left, at most 4 points of 24 bytes can follow, so a count of 5 is rejected
    // before the vector is allocated.
    if (!ok() || count < 0 || count > left() / kPointBytes)
        return false;
    QVector<DVector3D> points(static_cast<int>(count));
    for (DVector3D& p : points)
        in >> p.x >> p.y >> p.z;
    qint64 mode = 0, scalarId = -1, scalars = -1;
    QByteArray scalarBytes;
    in >> mode >> scalarId >> scalarBytes >> scalars;
    if (!ok() || scalars < 0 || scalars > left() / kScalarBytes)
        return false;
    QVector<QByteArray> scalarList(static_cast<int>(scalars));
    for (QByteArray& entry : scalarList) {
        // The bare id is read only to move past it. The entry's bytes are resolved to a current
        // variable further down.
        qint64 raw = -1;
        in >> raw >> entry;
    }
    if (!ok())
        return false;
    // Bytes written before the time variable, or before the surface, end early.
    qint64 timeVariable = TIMEHISTORY_PHYSICAL_TIME;
    if (!in.atEnd())
        in >> timeVariable;
    QByteArray surface;
    if (ok() && !in.atEnd())
        in >> surface;
    if (!ok())
        return false;
    // The members of this class are still untouched here, so a base form that fails to load leaves
    // points, scalars and surface as they were.
    if (!CDataFilter::loadFromByteArray(base, version))
        return false;
    // The pack keeps only stored properties that it has: a bare filter
    // takes its own first, then the stored values again over them.
    const CDataPropertyPack& pack = *this;
    if (pack.getDataProperty(QStringLiteral("PointCount")).getName().isEmpty()) {
        initializeProperties();
        CDataFilter::loadFromByteArray(base, version);
    }

    if (ISelectableRegistry* registry = SelectableRegistry(); registry && !surface.isEmpty()) {
        const QVector<qint64> ids = registry->getSelectableFromIdentification(surface, m_nViewId, m_nSimulationId);
        const ISelectable* s = ids.isEmpty() ? nullptr : registry->getSelectable(m_nViewId, m_nSimulationId, ids.first());
        // If the identification leads to no object in this view and simulation, the present
        // surface and its nodes stay in use.
        if (s) {
            m_nSurfaceSelectableId = s->getId();
            m_nSelectableId = m_nSurfaceSelectableId;
            m_nItemId = s->getItemId();
            // captureSurface only sets these flags and, for some kinds, appends to the lists, so
            // traces of the former surface must be removed first.
            m_bCoordinateSurface = m_bStructuredSurface = false;
            m_surfaceNodeList.clear();
            m_surfaceNodeIdList.clear();
            m_surfaceNodeIJKList.clear();
            readTimeCodes();
            captureSurface();
        }
    }
    m_pickedPointList = points;
    m_pickedPointRecords.clear();
    // Records are not stored but built again from the positions. This has to follow
    // captureSurface, because they hold indices into the surface's current nodes or cuts.
    for (const DVector3D& p : qAsConst(points))
        m_pickedPointRecords.append(buildPickedPoint(p));
    m_ePlotMode = TimeHistoryPlotMode_e(qint32(mode) == 1 ? 1 : 0);
    m_nSelectedScalarId = convertByteArrayToDataId(scalarBytes);
    m_selectedScalarIdList.clear();
    for (const QByteArray& entry : qAsConst(scalarList)) {
        const qint64 id = convertByteArrayToDataId(entry);
        // A scalar whose stored form yields no id is left out, so the list can be shorter than the
        // one saved.
        if (id != -1)
            m_selectedScalarIdList.append(id);
    }
    m_eTimeVariable = TimeHistoryTimeVariable_e(timeVariable >= 0 && timeVariable <= 2 ? timeVariable : 2);
    writePointCount();
    // Both members are already set, so the properties only have to show them. The guard keeps
    // propertyParameterChanged from treating these writes as a user's changes.
    m_bWritingProperty = true;
    setPropertyValue(QStringLiteral("PlotMode"), qint64(m_ePlotMode));
    setPropertyValue(QStringLiteral("TimeVariable"), qint64(m_eTimeVariable));
    m_bWritingProperty = false;
    // Comes after the time codes and all members are in place, since the number of samples is
    // taken from the codes.
    updateBaseSamples();
    update3DDisplay();
    return true;
}

// ---------------------------------------------------------------------------
// Point display

void CTimeHistoryDataFilter::create3DDisplay()
{
    // A filter has one display at most, and later changes of the points go into it through
    // update3DDisplay.
    if (m_pPointDisplay)
        return;
    m_pPointDisplay =
        createPointCloudDisplay(m_pickedPointList, QColor(Qt::red), m_nSimulationId, m_nViewId, m_nItemId);
    // Creation may yield nothing. The pointer then stays null and the next update tries again.
    if (m_pPointDisplay)
        WidgetManager()->refreshView(m_nViewId, false, true);
}

void CTimeHistoryDataFilter::update3DDisplay()
{
    // No display is created for a filter that is not visible. showHide3DDisplay makes one when the
    // filter is shown and has none.
    if (!getPropertyValueBool(QStringLiteral("IsVisible"), true))
        return;
    // A new display is created from the current points, so there is nothing more to pass to it.
    if (!m_pPointDisplay) {
        create3DDisplay();
        return;
    }
    if (IDrawableKinds* kinds = DrawableKinds())
        kinds->setPointCloudPoints(m_pPointDisplay, m_pickedPointList);
    m_pPointDisplay->refresh();
    WidgetManager()->refreshView(m_nViewId, false, true);
}

void CTimeHistoryDataFilter::showHide3DDisplay()
{
    const bool visible = getPropertyValueBool(QStringLiteral("IsVisible"), true);
    // Hiding a filter that has no display creates none; only showing it does.
    if (visible && !m_pPointDisplay)
        create3DDisplay();
    if (m_pPointDisplay)
        m_pPointDisplay->setVisible(visible);
    WidgetManager()->refreshView(m_nViewId, false, true);
}
