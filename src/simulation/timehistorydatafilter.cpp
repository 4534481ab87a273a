// CTimeHistoryDataFilter: points, scalars, series, samples and the pick.
#include "simulation/timehistorydatafilter.h"

#include "core/disposer.h"
#include "core/namelists.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "model/solution.h"
#include "model/solutionmanager.h"
#include "simulation/datafiltermanager.h"
#include "simulation/moduleinterface.h"
#include "simulation/modulemanager.h"
#include "simulation/selectable.h"
#include "simulation/selectableregistry.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Turns points picked on a surface into curves of scalar values over the time codes of a
// simulation. A sample stands for one time code; a series is a picked point or, in
// multiple-scalars mode, a selected scalar at the first point. Values are computed on request: the
// grid node nearest to the point is found for the time code and the solution is read there, with
// node searches kept in m_nearestCache. Changes of points, scalars or mode rebuild the samples
// before SignalSampleDataChanged goes out, and the time codes must be read before that, since they
// set the sample count.
constexpr double kNoValue = 999999.0;
const IVector3D kWholeLower(1, 1, 1);
const IVector3D kWholeUpper(32000, 32000, 32000);

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// getSeriesColor wraps around the ten entries.
const QVector<QColor>& seriesColors()
{
    static const QVector<QColor> colors = {QColor(0x00, 0x72, 0xBD), QColor(0xD9, 0x53, 0x19),
                                           QColor(0xED, 0xB1, 0x20), QColor(0x7E, 0x2F, 0x8E),
                                           QColor(0x77, 0xAC, 0x30), QColor(0x4D, 0xBE, 0xEE),
                                           QColor(0xA2, 0x14, 0x2F), QColor(0x00, 0x80, 0x80),
                                           QColor(0xFF, 0x7F, 0x50), QColor(0x64, 0x95, 0xED)};
    return colors;
}

// Shared by initializeProperties and refreshDynamicProperties, so that the rewritten scalar combo
// box goes to the same category as the first one.
const QString kPlotSettings = QStringLiteral("Plot Settings");
} // namespace

// A filter without a surface: this constructor itself neither reads time codes nor calls
// initializeProperties.
CTimeHistoryDataFilter::CTimeHistoryDataFilter(qint64 simulationId, qint64 viewId)
    : CPlainDataFilter(DATAFILTER_TIME_HISTORY, simulationId, viewId, -1)
{
    connectSlots();
    finishConstruction(true);
}

// The order of the steps matters. readTimeCodes returns early while the surface id is negative, so
// the id is set first; initializeProperties prints the number of time codes and updateBaseSamples
// sizes the samples by it, so both come after the reading. finishConstruction comes last, when the
// filter is complete.
CTimeHistoryDataFilter::CTimeHistoryDataFilter(qint64 selectableId, bool registerFilter)
    : CPlainDataFilter(DATAFILTER_TIME_HISTORY, selectableSimulationId(selectableId), selectableViewId(selectableId),
                       selectableItemId(selectableId))
{
    m_nSurfaceSelectableId = selectableId;
    m_nSelectableId = selectableId;
    readTimeCodes();
    initializeProperties();
    connectSlots();
    updateBaseSamples();
    finishConstruction(registerFilter);
}

CTimeHistoryDataFilter::~CTimeHistoryDataFilter() = default;

void CTimeHistoryDataFilter::connectSlots()
{
    connect(SimulationManager(), &CSimulationManager::SignalSimulationTimeChanged, this,
            &CTimeHistoryDataFilter::SlotSimulationTimeChanged);
    connect(SimulationManager(), &CSimulationManager::SignalSimulationNameChanged, this,
            &CTimeHistoryDataFilter::SlotSimulationNameChanged);
    // The registry is known here only through its interface, so the signal is looked up by its
    // signature at run time. A registry that is no QObject, or that lacks the signal, is passed
    // over, and the filter then gets no notice of a deleted surface from it.
    if (auto* registry = dynamic_cast<QObject*>(SelectableRegistry())) {
        if (registry->metaObject()->indexOfSignal("SignalSelectableDeleted(ISelectable*)") >= 0)
            connect(registry, SIGNAL(SignalSelectableDeleted(ISelectable*)), this,
                    SLOT(SlotSelectableDeleted(ISelectable*)));
    }
}

void CTimeHistoryDataFilter::readTimeCodes()
{
    // Both containers are emptied before the early return, so a missing simulation or surface
    // leaves no time codes or node searches of an earlier state behind.
    m_timeCodeList.clear();
    m_nearestCache.clear();
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    if (!simulation || m_nSurfaceSelectableId < 0)
        return;
    const qint64 count = simulation->getTimeCodeCount();
    m_timeCodeList.reserve(int(count));
    // Time indices count from 1, list positions from 0: sample 0 holds the code of time index 1.
    for (qint64 i = 1; i <= count; ++i)
        m_timeCodeList.append(simulation->TimeIndexToTimeCode(double(i)));
}

// ---------------------------------------------------------------------------
// Properties

QStringList CTimeHistoryDataFilter::scalarChoiceList() const
{
    // The placeholder takes position 0, which moves every variable one place down: the variable at
    // index 4 of the id list is choice 5. refreshDynamicProperties adds this one and
    // propertyParameterChanged subtracts it, so the three must change together.
    QStringList list{QStringLiteral("-- Select Scalar --")};
    for (qint64 id : VariableManager()->getVariableIdList(m_nSimulationId, false))
        list << variableName(id);
    return list;
}

QString CTimeHistoryDataFilter::variableName(qint64 id) const
{
    // Id -1 is answered without asking the manager. It gives an empty name, as does a null
    // variable, and getSeriesName puts a numbered text in its place.
    const IVariable* variable = id == -1 ? nullptr : VariableManager()->getVariable(id);
    return variable ? variable->getName() : QString();
}

// Joins name, category and detail with " - " and leaves out an empty category or detail, so the
// text has no dangling separator: "Wing", "Wall" and an empty detail give "Wing - Wall". The
// category needs both the simulation and its module; if either is null, it is left out. Without
// the selectable the result is empty.
QString CTimeHistoryDataFilter::surfaceName() const
{
    const ISelectable* s = findSelectable(m_nSurfaceSelectableId);
    if (!s)
        return QString();
    const QString name = s->getColumnText(0);
    QString category;
    if (const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId)) {
        if (const CModuleInterface* module = ModuleManager()->getModule(simulation->getModuleType()))
            category = module->getCategoryName(s->getMask());
    }
    const QString detail = s->getColumnText(1);
    if (!category.isEmpty() && !detail.isEmpty())
        return QStringLiteral("%1 - %2 - %3").arg(name, category, detail);
    if (!category.isEmpty())
        return QStringLiteral("%1 - %2").arg(name, category);
    if (!detail.isEmpty())
        return QStringLiteral("%1 - %2").arg(name, detail);
    return name;
}

// Needs m_timeCodeList to be filled already, because the time text is derived from its size here
// and is renewed later only by SlotSimulationTimeChanged.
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
    // The value of a combo box is the position of the choice as text. propertyParameterChanged
    // casts that position straight to the enum, so the order of the choices here has to match the
    // enum values.
    setDataProperty(CDataProperty::ComboBoxProperty(
        kPlotSettings, QStringLiteral("PlotMode"), QStringLiteral("Plot Mode"),
        {QStringLiteral("Multiple Surface Points - One Scalar"), QStringLiteral("One Surface Point - Multiple Scalars")},
        QStringLiteral("0")));
    setDataProperty(CDataProperty::ComboBoxProperty(kPlotSettings, QStringLiteral("SelectedScalar"),
                                                    QStringLiteral("Scalar Variable"), scalarChoiceList(),
                                                    QStringLiteral("0")));
    // Position 2, physical time, is the preset, and propertyParameterChanged falls back to the
    // same position for a value outside 0 to 2.
    setDataProperty(CDataProperty::ComboBoxProperty(
        kPlotSettings, QStringLiteral("TimeVariable"), QStringLiteral("Time Variable"),
        {QStringLiteral("Time Index"), QStringLiteral("Time Step"), QStringLiteral("Physical Time")},
        QStringLiteral("2")));
    setPropertyIcon(points, QStringLiteral(":/Icons/pick.png"));
    setDataProperty(CDataProperty(points, QStringLiteral("AddPoint"), QStringLiteral("Add Point"), PROPERTY_BUTTON,
                                  QStringLiteral(":/Icons/pick.png")));
    setDataProperty(CDataProperty(points, QStringLiteral("ClearPoints"), QStringLiteral("Clear All Points"),
                                  PROPERTY_BUTTON, QStringLiteral(":/Icons/delete.png")));
    setDataProperty(CDataProperty::TextProperty(points, QStringLiteral("PointCount"), QStringLiteral("Point Count"),
                                                true, QStringLiteral("0"), QStringLiteral("0"), 0));
}

void CTimeHistoryDataFilter::refreshDynamicProperties()
{
    const CDataPropertyPack& pack = *this;
    // An empty name means that the property has not been set up, so there is nothing to refresh.
    if (pack.getDataProperty(QStringLiteral("SelectedScalar")).getName().isEmpty())
        return;
    // indexOf gives -1 for an id that is not in the list, and adding 1 turns this into 0, the
    // placeholder. A scalar that has left the simulation's list therefore shows as not selected,
    // though m_nSelectedScalarId keeps its id.
    const qint64 position =
        VariableManager()->getVariableIdList(m_nSimulationId, false).indexOf(m_nSelectedScalarId) + 1;
    setDataProperty(CDataProperty::ComboBoxProperty(kPlotSettings, QStringLiteral("SelectedScalar"),
                                                    QStringLiteral("Scalar Variable"), scalarChoiceList(),
                                                    QString::number(position)));
}

void CTimeHistoryDataFilter::propertyParameterChanged(QString name, QString parameter)
{
    // setPlotMode and setTimeVariable raise m_bWritingProperty while they write the property.
    // Without this test, their own write could come back here and rebuild and announce the samples
    // a second time.
    if (parameter == QLatin1String("Value") && !m_bWritingProperty) {
        if (name == QLatin1String("PlotMode")) {
            m_ePlotMode = TimeHistoryPlotMode_e(getPropertyValueInt(name, 0) == 1 ? 1 : 0);
            updateBaseSamples();
            emit SignalSampleDataChanged(m_nId);
        } else if (name == QLatin1String("TimeVariable")) {
            const qint64 v = getPropertyValueInt(name, 2);
            // Only the time values depend on this choice, so the signal goes out without a rebuild
            // of the samples.
            m_eTimeVariable = TimeHistoryTimeVariable_e(v >= 0 && v <= 2 ? v : 2);
            emit SignalSampleDataChanged(m_nId);
        } else if (name == QLatin1String("SelectedScalar")) {
            const qint64 b = getPropertyValueInt(name, 0);
            const QVector<long long> ids = VariableManager()->getVariableIdList(m_nSimulationId, false);
            // Position 0 is the placeholder and keeps the scalar chosen before; position 3 picks
            // ids.at(2). The upper bound guards against a list that has become shorter than the
            // combo box.
            if (b >= 1 && b <= ids.size()) {
                m_nSelectedScalarId = ids.at(int(b - 1));
                updateBaseSamples();
                emit SignalSampleDataChanged(m_nId);
            }
        }
    }
    // Runs for every property and parameter, also for the values written under m_bWritingProperty.
    CDataFilter::propertyParameterChanged(name, parameter);
}

void CTimeHistoryDataFilter::modifyProperty(QString name)
{
    if (name == QLatin1String("AddPoint")) {
        // The pending flag is set before the signal, because handleMouseClick drops any click that
        // arrives while it is false. The pick stays open until endPick clears the flag.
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
    if (!m_bPickPending)
        return;
    // In multiple-scalars mode the series use only the point at position 0, so once there is one,
    // a further pick is closed without adding a point. ClearPoints has to come first to choose
    // another.
    if (m_ePlotMode == TIMEHISTORY_MULTIPLE_SCALARS && !m_pickedPointList.isEmpty()) {
        endPick();
        return;
    }
    if (const ISelectable* s = findSelectable(m_nSurfaceSelectableId)) {
        const DVector3D lo = s->getXYZMinimum();
        const DVector3D hi = s->getXYZMaximum();
        // The bounding box is widened on all sides by one percent of its longest edge: a box of 10
        // x 4 x 0 gets a margin of 0.1, so a click slightly off a flat surface still counts. If
        // the selectable is not found, the test is skipped and any click is accepted.
        const double margin = 0.01 * std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
        const bool outside = point.x < lo.x - margin || point.x > hi.x + margin || point.y < lo.y - margin ||
                             point.y > hi.y + margin || point.z < lo.z - margin || point.z > hi.z + margin;
        if (outside)
            return; // still waiting for a pick on the surface
    }
    // The pick is closed before the point is added, since adding it emits SignalSampleDataChanged;
    // a click that a listener causes meanwhile finds no pending pick and is ignored.
    endPick();
    addPickedPoint(point);
}

void CTimeHistoryDataFilter::endPick()
{
    // Cleared before the signal, so a click delivered while the receiver is being released is
    // already ignored. The null receiver undoes the registration made in modifyProperty.
    m_bPickPending = false;
    emit SignalMouseClickReceiver(nullptr);
    m_sPendingPickProperty = QString();
}

void CTimeHistoryDataFilter::SlotSelectableDeleted(ISelectable* pSelectable)
{
    // The id test keeps a filter without a surface from reacting to the deletion of any
    // selectable.
    if (pSelectable && m_nSurfaceSelectableId >= 0 && pSelectable->getId() == m_nSurfaceSelectableId)
        DataFilterManager()->removeDataFilter(m_nId); // deletes this filter: nothing may follow
}

void CTimeHistoryDataFilter::SlotSimulationTimeChanged(qint64, qint64 nSimulationId)
{
    if (nSimulationId != m_nSimulationId || !SimulationManager()->getSimulation(nSimulationId))
        return;
    // Has to come first: the text and the samples below take their count from the new list. It
    // also drops the cached node searches, which belong to the grids of the old time levels.
    readTimeCodes();
    setPropertyValue(QStringLiteral("TimeInfo"), m_timeCodeList.isEmpty()
                                                     ? QStringLiteral("No transient data")
                                                     : QStringLiteral("%1 time steps").arg(m_timeCodeList.size()));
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
    // The samples are rebuilt before the signal, so a listener that reads the filter at once sees
    // the new state.
    updateBaseSamples();
    emit SignalSampleDataChanged(m_nId);
}

void CTimeHistoryDataFilter::writePointCount()
{
    setPropertyValue(QStringLiteral("PointCount"), QString::number(m_pickedPointList.size()));
}

void CTimeHistoryDataFilter::addPickedPoint(DVector3D point)
{
    // The cache may stay: a point appended at the end gets a position that no earlier point holds,
    // and the positions of the others do not change.
    m_pickedPointList.append(point);
    writePointCount();
    announce();
}

void CTimeHistoryDataFilter::removePickedPoint(qint64 index)
{
    if (index < 0 || index >= m_pickedPointList.size())
        return;
    // Removing point 0 of three moves points 1 and 2 to positions 0 and 1, where entries of other
    // points may already be cached.
    m_pickedPointList.remove(int(index));
    // The cache is keyed by point position in the list.
    m_nearestCache.clear();
    writePointCount();
    announce();
}

void CTimeHistoryDataFilter::clearPickedPoints()
{
    m_pickedPointList.clear();
    m_nearestCache.clear();
    writePointCount();
    announce();
}

DVector3D CTimeHistoryDataFilter::getPickedPoint(qint64 index) const
{
    return index >= 0 && index < m_pickedPointList.size() ? m_pickedPointList.at(int(index)) : DVector3D();
}

void CTimeHistoryDataFilter::setSelectedScalarId(qint64 id)
{
    m_nSelectedScalarId = id;
    announce();
}

void CTimeHistoryDataFilter::addSelectedScalarId(qint64 id)
{
    // Here the list takes at most two scalars. A third id or a repeated one is dropped without a
    // rebuild or a signal.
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
    // Setting the mode it already has costs nothing: no property write, no rebuild, no signal.
    if (mode == m_ePlotMode)
        return;
    m_ePlotMode = mode;
    // The flag spans just the property write, so propertyParameterChanged leaves the change alone
    // and announce below does the rebuild and the signal once. It must be lowered again before
    // returning, or later edits by the user would be ignored.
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
    default:
        return QStringLiteral("Physical Time");
    }
}

void CTimeHistoryDataFilter::updateBaseSamples()
{
    // One sample for each time code, whatever the number of points or scalars. Visibility and
    // selection start afresh, so an earlier selection is lost on each rebuild; the filter runs
    // last, on lists that have their final size.
    setSampleCount(m_timeCodeList.size());
    std::fill(m_sampleVisibleList.begin(), m_sampleVisibleList.end(), true);
    std::fill(m_sampleSelectedList.begin(), m_sampleSelectedList.end(), false);
    m_subSampleList.clear();
    applyFilter(-1, true);
}

// ---------------------------------------------------------------------------
// Values

QVector<qint64> CTimeHistoryDataFilter::surfaceItemIds() const
{
    if (m_nItemId >= 0)
        return {m_nItemId};
    // A surface of no single item (a cut through several blocks): every
    // block of the simulation is a candidate.
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    return simulation ? simulation->getItemIdList(-1) : QVector<qint64>();
}

// Scans all nodes and compares squared distances, which orders them like the distances without a
// square root. The strict comparison keeps the lowest node index on a tie and skips nodes whose
// distance is not a number. If no node qualifies, node keeps its initial value and distance2 stays
// infinite.
CTimeHistoryDataFilter::SNearestNode CTimeHistoryDataFilter::nearestNode(IGrid* grid, qint64 itemId,
                                                                         const DVector3D& point) const
{
    SNearestNode best;
    best.itemId = itemId;
    best.distance2 = std::numeric_limits<double>::infinity();
    const qint64 count = grid->getNodeCount();
    DVector3D p;
    for (qint64 n = 0; n < count; ++n) {
        grid->getP(n, p);
        const double dx = p.x - point.x, dy = p.y - point.y, dz = p.z - point.z;
        const double d2 = dx * dx + dy * dy + dz * dz;
        if (d2 < best.distance2) {
            best.distance2 = d2;
            best.node = n;
        }
    }
    return best;
}

// Takes the value at the nearest node and does not interpolate between nodes. The search covers
// the grids of all candidate items at this time code, then only the winning item's solution is
// requested. An invalid point or scalar, no usable grid or no solution gives kNoValue.
double CTimeHistoryDataFilter::getScalarAtPointTime(qint64 pointIndex, qint64 scalarId, double timeCode) const
{
    if (pointIndex < 0 || pointIndex >= m_pickedPointList.size() || scalarId <= 0)
        return kNoValue;
    const DVector3D& point = m_pickedPointList.at(int(pointIndex));
    // Collects the grids and the solution. bestGrid is still needed after the loop to translate
    // the node index, so a grid must not be released inside the loop.
    CDisposer disposer;
    SNearestNode best;
    IGrid* bestGrid = nullptr;
    for (qint64 itemId : surfaceItemIds()) {
        IGrid* grid = GridManager()->getGrid(m_nSimulationId, itemId, -1, timeCode);
        if (!grid)
            continue;
        disposer << grid;
        const QPair<qint64, qint64> key(grid->getId(), pointIndex);
        auto found = m_nearestCache.constFind(key);
        SNearestNode candidate;
        // The key holds the grid id and the point's position in the list; the item id stored in
        // the entry has to match as well before the search is reused. As long as the same grid id
        // comes back for several time codes, one scan serves them all.
        if (found != m_nearestCache.constEnd() && found->itemId == itemId) {
            candidate = *found;
        } else {
            candidate = nearestNode(grid, itemId, point);
            m_nearestCache.insert(key, candidate);
        }
        // The first candidate with a node is taken whatever its distance, later ones only if they
        // are strictly closer, so on a tie between blocks the earlier item wins.
        if (candidate.node >= 0 && (!bestGrid || candidate.distance2 < best.distance2)) {
            best = candidate;
            bestGrid = grid;
        }
    }
    if (!bestGrid)
        return kNoValue;
    ISolution* solution =
        SolutionManager()->getSolution(scalarId, m_nSimulationId, best.itemId, timeCode, kWholeLower, kWholeUpper);
    if (!solution)
        return kNoValue;
    disposer << solution;
    // A structured solution is addressed by I, J and K, so the linear node index is translated by
    // the very grid in which it was found. Other solutions take the index as it is.
    if (auto* structured = dynamic_cast<IStructredSolution*>(solution))
        return structured->getScalar(bestGrid->extractIJK(best.node));
    return solution->getScalar(best.node);
}

double CTimeHistoryDataFilter::getTimeValueForIndex(qint64 sampleIndex) const
{
    if (sampleIndex < 0 || sampleIndex >= m_timeCodeList.size())
        return kNoValue;
    const double t = m_timeCodeList.at(int(sampleIndex));
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    // Without the simulation no conversion is possible, and the raw time code is returned.
    if (!simulation)
        return t;
    switch (m_eTimeVariable) {
    case TIMEHISTORY_TIME_INDEX:
        return simulation->TimeCodeToTimeIndex(t);
    case TIMEHISTORY_TIME_STEP:
        return simulation->TimeCodeToTimeStep(t);
    default:
        // Physical time is looked up by time step, so the code is converted in two stages: code to
        // step, then step to time.
        return simulation->getPhysicalTimeForStep(simulation->TimeCodeToTimeStep(t));
    }
}

qint64 CTimeHistoryDataFilter::getSeriesCount() const
{
    // Without a point there is nothing to sample, so the count is 0 even when scalars are
    // selected.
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
        return name.isEmpty() ? QStringLiteral("Scalar %1").arg(series) : name;
    }
    if (series < 0 || series >= m_pickedPointList.size())
        return QString();
    const DVector3D& p = m_pickedPointList.at(int(series));
    // Series 0 at (0.5, 1.25, 2) reads "Point 1 (0.500, 1.250, 2.000)": positions count from 0,
    // the shown number from 1.
    return QStringLiteral("Point %1 (%2, %3, %4)")
        .arg(series + 1)
        .arg(p.x, 0, 'f', 3)
        .arg(p.y, 0, 'f', 3)
        .arg(p.z, 0, 'f', 3);
}

QColor CTimeHistoryDataFilter::getSeriesColor(qint64 series) const
{
    // A negative series would give a negative remainder and an index outside the palette, so it is
    // answered beforehand. From the eleventh series on the colors repeat: series 12 has the color
    // of series 2.
    if (series < 0)
        return QColor(Qt::blue);
    return seriesColors().at(int(series % seriesColors().size()));
}

// Fills x and y with one entry for each time code, so they always have equal length. A time
// without a value stays in y as kNoValue, and the caller has to recognize it. Every y entry can
// cost a grid and a solution request, which makes long histories expensive.
void CTimeHistoryDataFilter::getSeriesData(qint64 series, QVector<double>& x, QVector<double>& y) const
{
    x.clear();
    y.clear();
    if (m_pickedPointList.isEmpty() || series < 0 || series >= getSeriesCount())
        return;
    qint64 scalar = m_nSelectedScalarId;
    // With no scalar chosen, the first variable of the simulation is plotted; if there is none,
    // every y is kNoValue.
    if (scalar <= 0) {
        const QVector<long long> ids = VariableManager()->getVariableIdList(m_nSimulationId, false);
        if (!ids.isEmpty())
            scalar = ids.first();
    }
    // The meaning of series depends on the mode: it is the point's position with one common
    // scalar, or the scalar's position with the point fixed at 0.
    qint64 point = series;
    if (m_ePlotMode == TIMEHISTORY_MULTIPLE_SCALARS) {
        scalar = m_selectedScalarIdList.at(int(series));
        point = 0;
    }
    x.reserve(m_timeCodeList.size());
    y.reserve(m_timeCodeList.size());
    for (int i = 0; i < m_timeCodeList.size(); ++i) {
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

// Time comes first and the filter type last, with one id for each series between them. The series
// ids carry both point and scalar position, but only one of the two varies in each mode, so the
// list has to be fetched again after a change of mode, points or scalars.
QVector<qint64> CTimeHistoryDataFilter::getDataIdList() const
{
    QVector<qint64> ids{DataId::Time};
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
    // getSampleData answers every id with a double, the filter type included.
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
    if (dataId < -9999) {
        // Splits a series id into point and scalar position: -10001 gives 1, hence point 0 and
        // scalar 1; -12000 gives 2000, hence point 2 and scalar 0. getSampleData splits ids the
        // same way, so both must change together. The scalar part has room for 0 to 999.
        const qint64 p = (-dataId - 10000) / 1000;
        const qint64 s = (-dataId - 10000) % 1000;
        QString scalar;
        if (m_ePlotMode == TIMEHISTORY_MULTIPLE_SCALARS) {
            // An id can outlive its scalar, for instance after removeSelectedScalarId; the name
            // then tells only the point.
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
    // Any other id is taken for a variable id; an unknown one gives an empty name.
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
    // Answered before the range test, because the filter type does not depend on a sample and is
    // valid even when there are none.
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
        // A negative time code is not passed on to the grid and solution requests.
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
        // Needs only the upper bound: ids below -9999 give p and s of at least 0. In the
        // one-scalar mode s is not used.
        if (scalar > 0 && p < m_pickedPointList.size())
            return getScalarAtPointTime(p, scalar, t);
    }
    // Also reached by variable ids: getDataIdName can name them, but samples have scalar values
    // only under the series ids.
    return kNoValue;
}

QVector<double> CTimeHistoryDataFilter::getSampleData(qint64 dataId, QPoint range, bool visibleOnly) const
{
    return collectSampleData(dataId, range, visibleOnly);
}
