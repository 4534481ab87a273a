// CPlaneIntersectDataFilter: properties and reactions, the intersectors per
// time level, samples (each cut point once, line by line), values, arc
// length, byte form and the point cloud.
#include "simulation/filters/planeintersectdatafilter.h"

#include "core/namelists.h"
#include "core/storedstream.h"
#include "simulation/filters/coordinatelinedatafilter.h"
#include "simulation/indexsurface.h"
#include "simulation/internal/cutlineorder.h"
#include "simulation/planeintersector.h"
#include "simulation/selectable.h"
#include "simulation/selectableregistry.h"
#include "simulation/selectableregistrysignals.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"

#include <QPointer>

#include <cmath>

namespace {
constexpr double kNoData = 999999.0;
// Fallback for whole-number properties that are not set. As a first time index it lies beyond
// normal level counts, so the loop over the levels in updateBaseSamples yields nothing.
constexpr qint64 kAbsent = 999999;
const QString kPlaneSource = QStringLiteral("Sample Source");
const QString kPlaneValue = QStringLiteral("Value");

CPlaneIntersectDataFilter::ItemDialogRunner& itemDialogRunner()
{
    // One runner serves all filters of this class. It is created on first use, so it does not
    // depend on the order in which static objects are set up, and it stays empty until
    // setItemDialogRunner is called.
    static CPlaneIntersectDataFilter::ItemDialogRunner runner;
    return runner;
}

// The normal mode of the "Plane Normal" choice: 0 to 2 an axis, 3 custom.
qint64 normalMode(const DVector3D& n)
{
    // The comparison is exact and respects the sign: (1, 0, 0) gives 0, while (-1, 0, 0) or a
    // slightly tilted normal gives 3 and therefore shows the three component fields.
    if (n.x == 1.0 && n.y == 0.0 && n.z == 0.0)
        return 0;
    if (n.x == 0.0 && n.y == 1.0 && n.z == 0.0)
        return 1;
    if (n.x == 0.0 && n.y == 0.0 && n.z == 1.0)
        return 2;
    return 3;
}

QString gText(double value)
{
    // Six significant digits, so 0.123456789 becomes 0.123457. updateBaseSamples reads the plane
    // back from these texts, which makes the rounded number the one that is cut with.
    return QString::number(value, 'g', 6);
}

bool isUsableNormal(const DVector3D& n)
{
    // Rejects infinite and not-a-number components as well as the zero vector, which has no
    // direction to normalize.
    return std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z) && n.length() > 0.0;
}

double planeTimeValue(const ISimulation* simulation, qint64 dataId, double timeCode)
{
    // The physical time is the time code itself and needs no simulation; step and index have to be
    // converted by it. An id other than PhysicalTime and TimeStep is answered as an index, so
    // callers pass time ids.
    if (dataId == DataId::PhysicalTime)
        return timeCode;
    if (!simulation)
        return kNoData;
    return dataId == DataId::TimeStep ? simulation->TimeCodeToTimeStep(timeCode)
                                      : simulation->TimeCodeToTimeIndex(timeCode);
}

double coordinateOf(const DVector3D& p, qint64 dataId)
{
    // Whatever is neither X nor Y yields z, so the caller has to check the id first, as
    // getSampleData does.
    return dataId == DataId::X ? p.x : dataId == DataId::Y ? p.y : p.z;
}

// The intersector's clouds as the line order reads them.
QVector<CCutLineOrder::SCloud> cutClouds(const CPlaneIntersector& intersector)
{
    // The result points into the intersector's own lists and copies no points. It must be used
    // before the intersector refreshes its clouds or is deleted; updateBaseSamples hands it
    // straight to the line ordering.
    QVector<CCutLineOrder::SCloud> clouds;
    // A cloud is appended for each entry of the points list, even if its other data is lacking.
    // Thus position c here is position c there, which samplePoint later relies on.
    for (int c = 0; c < intersector.m_pointsList.size(); ++c) {
        CCutLineOrder::SCloud cloud;
        cloud.points = &intersector.m_pointsList.at(c);
        // The two node lists are passed on as a pair or not at all, because a cut point is
        // described by both.
        if (c < intersector.m_nodeAList.size() && c < intersector.m_nodeBList.size()) {
            cloud.nodeA = &intersector.m_nodeAList.at(c);
            cloud.nodeB = &intersector.m_nodeBList.at(c);
        }
        if (c < intersector.m_polygonsList.size())
            cloud.polygons = &intersector.m_polygonsList.at(c);
        const ISelectable* selectable = c < intersector.getExaminedIdList().size()
                                            ? intersector.findSelectable(intersector.getExaminedIdList().at(c))
                                            : nullptr;
        // A surface that is no longer found is a null pointer, for which dynamic_cast gives null,
        // so it counts as unstructured.
        cloud.structuredSurface = dynamic_cast<const IIndexSurface*>(selectable) != nullptr;
        clouds.append(cloud);
    }
    return clouds;
}
} // namespace

// ---------------------------------------------------------------------------
// Construction

CPlaneIntersectDataFilter::CPlaneIntersectDataFilter(qint64 simulationId, qint64 viewId,
                                                     QVector<qint64> selectableIdList, bool registerFilter)
    : CPlainDataFilter(DATAFILTER_PLANE_INTERSECT, simulationId, viewId, -1)
{
    ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    // At construction an empty list stands for the walls of the view. In setSubjectIdList an empty
    // list is taken literally.
    if (selectableIdList.isEmpty() && simulation)
        selectableIdList = simulation->getWallSelectableIdList(viewId);
    m_subjectIdList = selectableIdList;
    // The first intersector is made by hand because its starting plane comes from the subjects:
    // they must be set before initializeBySubjects is called.
    auto* first = new CPlaneIntersector(simulationId, viewId, -1);
    first->setSubjectIdList(m_subjectIdList);
    first->initializeBySubjects();
    // A usable normal has to be in place before the properties are initialized, since readNormal
    // falls back to this member. Without a direction from the subjects it is the X axis.
    m_planeNormal = first->m_planeNormal.length() > 0.0 ? first->m_planeNormal.normalized() : DVector3D(1, 0, 0);
    m_timeCodeList = {SimulationManager()->getSimulationTimeCode(viewId, simulationId, false)};
    // initializeProperties takes the starting normal, offset and slider range from entry 0 of this
    // list, so it has to be filled before that call.
    m_intersectorList = {first};
    CPlaneIntersectDataFilter::initializeProperties();

    // The registry can be absent, and the filter then gets no news of deleted or changed surfaces.
    // The connections follow the first sampling, so none of these slots runs on a filter without
    // properties.
    if (CSelectableRegistrySignals* registry = SelectableRegistrySignals()) {
        connect(registry, &CSelectableRegistrySignals::SignalSelectableDeleted, this,
                &CPlaneIntersectDataFilter::SlotSelectableDeleted);
        connect(registry, &CSelectableRegistrySignals::SignalUpdateSelectable, this,
                &CPlaneIntersectDataFilter::SlotSelectableUpdated);
    }
    connect(SimulationManager(), &CSimulationManager::SignalSimulationTimeChanged, this,
            &CPlaneIntersectDataFilter::SlotSimulationTimeChanged);
    connect(SimulationManager(), &CSimulationManager::SignalSimulationNameChanged, this,
            &CPlaneIntersectDataFilter::SlotSimulationNameChanged);
    finishConstruction(registerFilter);
}

CPlaneIntersectDataFilter::~CPlaneIntersectDataFilter()
{
    m_pointCloud.remove();
    clearIntersectors();
}

void CPlaneIntersectDataFilter::clearIntersectors()
{
    // The list owns its intersectors through plain pointers. qDeleteAll frees the objects but
    // leaves the pointers in the list, hence the clear that follows.
    qDeleteAll(m_intersectorList);
    m_intersectorList.clear();
}

void CPlaneIntersectDataFilter::setItemDialogRunner(ItemDialogRunner runner)
{
    itemDialogRunner() = std::move(runner);
}

// ---------------------------------------------------------------------------
// Properties

void CPlaneIntersectDataFilter::initializeProperties()
{
    // Without a simulation the name stays empty and one time level is assumed.
    QString simulationName;
    qint64 levels = 1;
    if (const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId)) {
        simulationName = simulation->getName();
        levels = simulation->getTimeCodeCount();
    }
    const CPlaneIntersector* first = m_intersectorList.value(0, nullptr);
    const DVector3D normal = first ? first->m_planeNormal : DVector3D(1, 0, 0);
    const double offset = first ? first->m_dPlaneOffset : 0.0;
    // A range whose first value exceeds its second means no range, the same sign updatePlaneRange
    // skips on.
    QPair<double, double> range(1.0, 0.0);
    if (first)
        range = first->calculatePlaneRange(normal);
    const qint64 mode = normalMode(normal);

    setPropertyIcon(kPlaneSource, QStringLiteral(":/Icons/coordinatesurface.png"));
    setDataProperty(CDataProperty::TextProperty(kPlaneSource, QStringLiteral("SimulationName"),
                                                QStringLiteral("Simulation"), true, QStringLiteral("Not Set"),
                                                simulationName, 0));
    setDataProperty(CDataProperty::ComboBoxProperty(kPlaneSource, QStringLiteral("PlaneNormalCB"),
                                                    QStringLiteral("Plane Normal"),
                                                    {QStringLiteral("X Plane"), QStringLiteral("Y Plane"),
                                                     QStringLiteral("Z Plane"), QStringLiteral("Custom")},
                                                    QString::number(mode)));
    setDataProperty(CDataProperty::TextProperty(kPlaneSource, QStringLiteral("NormalX"), QStringLiteral("Normal[X]"),
                                                false, QStringLiteral("1"), gText(normal.x), 2));
    setDataProperty(CDataProperty::TextProperty(kPlaneSource, QStringLiteral("NormalY"), QStringLiteral("Normal[Y]"),
                                                false, QStringLiteral("0"), gText(normal.y), 2));
    setDataProperty(CDataProperty::TextProperty(kPlaneSource, QStringLiteral("NormalZ"), QStringLiteral("Normal[Z]"),
                                                false, QStringLiteral("0"), gText(normal.z), 2));
    setDataProperty(CDataProperty::TextProperty(kPlaneSource, QStringLiteral("PlaneValue"), QStringLiteral("Value"),
                                                false, QStringLiteral("0"), gText(offset), 2));
    // The slider receives the offset at full precision, while the text field above holds it
    // rounded by gText.
    setDataProperty(CDataProperty::SingleRangeProperty(kPlaneSource, QStringLiteral("PlaneValueSlider"), QString(),
                                                       QPointF(range.first, range.second), offset, false));
    setDataProperty(CDataProperty::TextButtonProperty(kPlaneSource, QStringLiteral("IntersectedItems"),
                                                      QStringLiteral("Intersected Items"), QStringLiteral("Not Set"),
                                                      QString(), QString::number(m_subjectIdList.size()), true, 0));
    setDataProperty(CDataProperty(kPlaneSource, QStringLiteral("IgnoreHoles"), QStringLiteral("Ignore Holes"),
                                  PROPERTY_CHECKBOX, QStringLiteral("1")));
    // The component fields are shown for the custom normal; with an axis plane their values follow
    // from the choice.
    for (const char* key : {"NormalX", "NormalY", "NormalZ"})
        setPropertyVisible(QString::fromLatin1(key), mode == 3);
    addSampleTimeProperties(levels);

    // Has to come last: it reads back the normal, offset and time properties created above and
    // writes the number of samples into one of them.
    updateBaseSamples();
}

void CPlaneIntersectDataFilter::propertyParameterChanged(QString name, QString parameter)
{
    // Edits of other parameters, such as the slider's Range set by updatePlaneRange, cause no
    // reaction here and just pass to the base class.
    if (parameter == kPlaneValue) {
        bool rangeUpdate = false;
        if (name == QLatin1String("PlaneNormalCB")) {
            const qint64 mode = getPropertyValueInt(name, 0);
            for (const char* key : {"NormalX", "NormalY", "NormalZ"})
                setPropertyVisible(QString::fromLatin1(key), mode == 3);
            // An axis choice writes its unit vector into the component fields, because readNormal
            // looks at those and not at the choice: mode 1 gives 0, 1, 0. Choosing Custom shows
            // the fields and leaves the current plane in place.
            if (mode >= 0 && mode <= 2) {
                setPropertyValue(QStringLiteral("NormalX"), QString::number(mode == 0 ? 1 : 0));
                setPropertyValue(QStringLiteral("NormalY"), QString::number(mode == 1 ? 1 : 0));
                setPropertyValue(QStringLiteral("NormalZ"), QString::number(mode == 2 ? 1 : 0));
                updateBaseSamples();
                rangeUpdate = true;
            }
        } else if (name == QLatin1String("NormalX") || name == QLatin1String("NormalY") ||
                   name == QLatin1String("NormalZ")) {
            // A component that leaves no usable normal (all 0 while one is
            // typed) keeps the last plane as it is.
            const DVector3D typed(getPropertyValueDouble(QStringLiteral("NormalX"), kNoData),
                                  getPropertyValueDouble(QStringLiteral("NormalY"), kNoData),
                                  getPropertyValueDouble(QStringLiteral("NormalZ"), kNoData));
            // Component edits count in custom mode only. Should the three values written by an
            // axis choice arrive here as edits, they therefore cause no further rebuilds, nor any
            // with a half-written normal.
            if (getPropertyValueInt(QStringLiteral("PlaneNormalCB"), kAbsent) == 3 && isUsableNormal(typed)) {
                updateBaseSamples();
                rangeUpdate = true;
            }
        } else if (name == QLatin1String("PlaneValue")) {
            setPropertyValue(QStringLiteral("PlaneValueSlider"), getPropertyValueDouble(name, 0.0));
            updateBaseSamples();
        } else if (name == QLatin1String("PlaneValueSlider")) {
            // The slider passes its value to PlaneValue and rebuilds nothing in this branch.
            // PlaneValue is the property the plane is read from.
            setPropertyValue(QStringLiteral("PlaneValue"), getPropertyValueDouble(name, 0.0));
        } else if (name == QLatin1String("IgnoreHoles")) {
            // Holes affect which samples are visible, not where the plane cuts, so the filter is
            // applied again without a new cut.
            applyFilter(-1, true);
        } else if (name == QLatin1String("IsVisible")) {
            showHide3DDisplay();
        } else if (name == QLatin1String("Color")) {
            m_pointCloud.applyColor();
        } else if (reactToSampleTimeEdit(name)) {
            updateBaseSamples();
        }
        // Comes after the rebuild because updatePlaneRange measures along the normal stored in the
        // intersectors, which updateBaseSamples has just renewed. The flag tells it that the old
        // offset belonged to another direction.
        if (rangeUpdate) {
            m_bNormalEdited = true;
            updatePlaneRange();
        }
    }
    CDataFilter::propertyParameterChanged(name, parameter);
}

void CPlaneIntersectDataFilter::modifyProperty(QString name)
{
    if (name != QLatin1String("IntersectedItems")) {
        CDataFilter::modifyProperty(name);
        return;
    }
    // Works on a copy, so replacing the shared runner while the dialog is open does not affect the
    // call in progress. Without a runner the button does nothing.
    const ItemDialogRunner runner = itemDialogRunner();
    if (!runner)
        return;
    QVector<qint64> chosen;
    // The dialog runs a modal loop, during which this filter may be deleted.
    QPointer<CPlaneIntersectDataFilter> guard(this);
    const bool accepted = runner(m_nSimulationId, m_nViewId, m_subjectIdList, chosen);
    // The guard turns null if the filter was deleted during the dialog, so this test must precede
    // any use of a member. A cancelled dialog leaves the items as they were.
    if (!guard || !accepted)
        return;
    setSubjectIdList(chosen);
    CDataFilter::modifyProperty(name);
}

// ---------------------------------------------------------------------------
// Samples

DVector3D CPlaneIntersectDataFilter::readNormal() const
{
    // The typed length does not matter: 1, 1, 0 is used as about (0.7071, 0.7071, 0).
    const DVector3D n(getPropertyValueDouble(QStringLiteral("NormalX"), kNoData),
                      getPropertyValueDouble(QStringLiteral("NormalY"), kNoData),
                      getPropertyValueDouble(QStringLiteral("NormalZ"), kNoData));
    // A normal of length 0 (met while a custom one is typed) cuts nothing
    // sensible: the last valid one stays.
    return isUsableNormal(n) ? n.normalized() : m_planeNormal;
}

void CPlaneIntersectDataFilter::setSubjectIdList(const QVector<qint64>& ids)
{
    m_subjectIdList = ids;
    setPropertyValue(QStringLiteral("IntersectedItems"), QString::number(ids.size()));
    // The samples come first: updateBaseSamples hands the new items to the intersectors, and the
    // range is then calculated from them.
    updateBaseSamples();
    updatePlaneRange();
}

void CPlaneIntersectDataFilter::updateBaseSamples()
{
    // ensureArcLengthCache recognizes a stale cache by its size alone. A new cut with the same
    // number of points would keep the old lengths if the cache were not emptied here.
    m_arcLengthCache.clear();
    ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    if (!simulation)
        return;
    // Stored so that the next unusable normal falls back to this one.
    m_planeNormal = readNormal();
    const double offset = getPropertyValueDouble(QStringLiteral("PlaneValue"), 0.0);

    QVector<double> timeCodes;
    if (getPropertyValueBool(QStringLiteral("BindToCurrentTime"), true)) {
        timeCodes.append(SimulationManager()->getSimulationTimeCode(m_nViewId, m_nSimulationId, false));
    } else {
        // Time indices count from 1 and both ends are included. With 20 levels, a stored 0 to 500
        // becomes 1 to 20. A first index above the last gives no time codes, hence no intersectors
        // and no samples.
        const qint64 first = getPropertyValueInt(QStringLiteral("TimeIndexMin"), kAbsent);
        const qint64 last = getPropertyValueInt(QStringLiteral("TimeIndexMax"), kAbsent);
        // Stored indices beyond the levels would make as many intersectors.
        const qint64 levels = std::max<qint64>(1, simulation->getTimeCodeCount());
        for (qint64 i = std::max<qint64>(first, 1); i <= std::min(last, levels); ++i)
            timeCodes.append(simulation->TimeIndexToTimeCode(double(i)));
    }
    m_timeCodeList = timeCodes;
    // Existing intersectors are reused and the difference is added or deleted at the end.
    // Afterwards entry k of both lists belongs together, which the loop below and the reading of
    // values depend on.
    while (m_intersectorList.size() > m_timeCodeList.size())
        delete m_intersectorList.takeLast();
    while (m_intersectorList.size() < m_timeCodeList.size())
        m_intersectorList.append(new CPlaneIntersector(m_nSimulationId, m_nViewId, -1));

    // Four parallel lists describe a sample: its time level, its cloud, the point in that cloud
    // and its cut line. They must grow and shrink together, as each is read with the same sample
    // index.
    m_sampleLevelList.clear();
    m_sampleCloudList.clear();
    m_samplePointList.clear();
    m_sampleLineList.clear();
    qint64 lines = 0;
    for (int k = 0; k < m_intersectorList.size(); ++k) {
        CPlaneIntersector* intersector = m_intersectorList.at(k);
        // Items, time and plane are the inputs of the cut and are all set before the clouds are
        // refreshed.
        intersector->setSubjectIdList(m_subjectIdList);
        intersector->setTimeCode(m_timeCodeList.at(k));
        intersector->setPlane(m_planeNormal, offset);
        intersector->refreshPointClouds();
        // Each cut point once; a surface's cut line by line, along each.
        const QVector<CCutLineOrder::SSample> order = CCutLineOrder::order(cutClouds(*intersector));
        const int count = m_sampleLevelList.size() + order.size();
        m_sampleLevelList.reserve(count);
        m_sampleCloudList.reserve(count);
        m_samplePointList.reserve(count);
        m_sampleLineList.reserve(count);
        for (const CCutLineOrder::SSample& sample : order) {
            m_sampleLevelList.append(k);
            m_sampleCloudList.append(sample.cloud);
            m_samplePointList.append(sample.point);
            m_sampleLineList.append(lines + sample.group);
        }
        if (!order.isEmpty())
            lines += order.last().group + 1;
    }
    const qint64 total = m_sampleLevelList.size();
    // The count and the per-sample flags are brought to the new size before applyFilter works on
    // them. Selections are dropped, because an old index now means a different point.
    m_nSampleCount = total;
    m_sampleVisibleList.resize(int(total));
    m_sampleSelectedList.fill(false, int(total));
    m_subSampleList.clear();
    setPropertyValue(QStringLiteral("TotalSamples"), QString::number(total));
    applyFilter(0, true);
    // Sent after filtering, so that whoever reads the data in response finds lists, count and
    // visibility that match.
    emit SignalSampleDataChanged(m_nId);
}

void CPlaneIntersectDataFilter::updatePlaneRange()
{
    // The flag is copied and cleared at once, so an edit recentres the plane a single time, even
    // if setting the slider below leads back into this method.
    const bool normalEdited = m_bNormalEdited;
    m_bNormalEdited = false;
    for (const CPlaneIntersector* intersector : qAsConst(m_intersectorList)) {
        const QPair<double, double> range = intersector->calculatePlaneRange(intersector->m_planeNormal);
        // An inverted range means this level offers none, so the next one is tried. The first
        // usable range decides and ends the loop; if there is none, slider and plane stay
        // unchanged.
        if (range.first > range.second)
            continue;
        getDataProperty(QStringLiteral("PlaneValueSlider"))
            .setParameter(QStringLiteral("Range"), QPointF(range.first, range.second), QPointF(kNoData, kNoData));
        // The user's plane stays where it is while it still cuts the range
        // and the normal is the one it was placed along.
        const double value = getPropertyValueDouble(QStringLiteral("PlaneValue"), 0.0);
        // With a range of 0 to 10, a value of 4 stays and 12 moves to the middle, 5. After an edit
        // of the normal even 4 becomes 5. The negated form also catches a value that is not a
        // number, since both comparisons are then false.
        if (normalEdited || !(value >= range.first && value <= range.second))
            setPropertyValue(QStringLiteral("PlaneValueSlider"), (range.first + range.second) / 2.0);
        return;
    }
}

// ---------------------------------------------------------------------------
// Filtering

void CPlaneIntersectDataFilter::applyFilter(qint64 sampleLimit, bool notify)
{
    applyStandardFilter(sampleLimit, notify);
    // The cloud is updated after the filter has decided which samples are visible.
    update3DDisplay();
}

void CPlaneIntersectDataFilter::removeHoleSamples(QVector<qint64>& candidates) const
{
    if (!getPropertyValueBool(QStringLiteral("IgnoreHoles"), true))
        return;
    // Without a hole variable nothing can be told apart, and the candidates stay as they are.
    const IVariable* hole = VariableManager()->getHoleVariable(m_nSimulationId, VariablePosition_e(1));
    if (!hole || hole->getId() == -1)
        return;
    // Values are fetched for hidden samples too, so that a sample index is also the position in
    // this list.
    const QVector<double> values = getSampleData(hole->getId(), false);
    // Goes backwards, since removing an entry shifts the ones behind it, and those have been
    // checked already.
    for (int n = candidates.size() - 1; n >= 0; --n) {
        const qint64 index = candidates.at(n);
        // A value of 1 keeps the sample, and so does kNoData, which says nothing about a hole.
        // Other values, such as 0 or 0.5, remove it.
        if (index < values.size() && values.at(int(index)) != kNoData && values.at(int(index)) != 1.0)
            candidates.remove(n);
    }
}

// ---------------------------------------------------------------------------
// Data ids and values

bool CPlaneIntersectDataFilter::has3DDisplay() const
{
    return true;
}

QVector<qint64> CPlaneIntersectDataFilter::getDataIdList() const
{
    QVector<qint64> ids{DataId::X, DataId::Y, DataId::Z, DataId::ArcLength};
    if (const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId))
        if (simulation->getTimeCodeCount() >= 2)
            ids << DataId::TimeIndex << DataId::TimeStep << DataId::PhysicalTime;
    for (long long id : VariableManager()->getVariableIdList(m_nSimulationId, false))
        ids << qint64(id);
    ids << DataId::FilterType;
    return ids;
}

QString CPlaneIntersectDataFilter::getDataIdName(qint64 dataId) const
{
    switch (dataId) {
    case DataId::FilterType:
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
    // Negative ids are not variables and are not looked up. They, like unknown variables, get an
    // empty name.
    const IVariable* variable = dataId >= 0 ? VariableManager()->getVariable(dataId) : nullptr;
    return variable ? variable->getName() : QString();
}

QIcon CPlaneIntersectDataFilter::getDataIdIcon(qint64 dataId) const
{
    if (dataId == DataId::FilterType)
        return QIcon(QStringLiteral(":/Icons/Filter.png"));
    if (dataId == DataId::TimeIndex || dataId == DataId::TimeStep || dataId == DataId::PhysicalTime)
        return QIcon(QStringLiteral(":/Icons/time.png"));
    const IVariable* variable = dataId >= 0 ? VariableManager()->getVariable(dataId) : nullptr;
    return getVariablePositionIcon(variable ? VariablePosition_e(variable->getPosition()) : VariablePosition_e(1));
}

DVector3D CPlaneIntersectDataFilter::samplePoint(qint64 sampleIndex) const
{
    // The index must be that of an existing sample, as the level list is read unchecked. Cloud and
    // point are checked against the intersector's present clouds, and a mismatch gives three times
    // kNoData, which ensureArcLengthCache looks for.
    const CPlaneIntersector* intersector = m_intersectorList.value(int(m_sampleLevelList.at(int(sampleIndex))), nullptr);
    const qint64 c = m_sampleCloudList.at(int(sampleIndex));
    const qint64 j = m_samplePointList.at(int(sampleIndex));
    if (!intersector || c < 0 || c >= intersector->m_pointsList.size() || j < 0 ||
        j >= intersector->m_pointsList.at(int(c)).size())
        return DVector3D(kNoData, kNoData, kNoData);
    return intersector->m_pointsList.at(int(c)).at(int(j));
}

double CPlaneIntersectDataFilter::getSampleData(qint64 sampleIndex, qint64 dataId) const
{
    if (dataId == DataId::None)
        return kNoData;
    // Answered before the index is checked, because the type is the same for the filter as a whole
    // and needs no sample.
    if (dataId == DataId::FilterType)
        return double(DATAFILTER_PLANE_INTERSECT);
    if (sampleIndex < 0 || sampleIndex >= m_sampleLevelList.size())
        return kNoData;
    const qint64 k = m_sampleLevelList.at(int(sampleIndex));
    const double timeCode = m_timeCodeList.value(int(k), kNoData);
    // Time ids depend on the level alone, so neither cloud nor point is consulted.
    if (dataId == DataId::PhysicalTime || dataId == DataId::TimeIndex || dataId == DataId::TimeStep)
        return planeTimeValue(SimulationManager()->getSimulation(m_nSimulationId), dataId, timeCode);
    if (dataId >= 0) {
        const CPlaneIntersector* intersector = m_intersectorList.value(int(k), nullptr);
        return intersector ? intersector->getScalar(dataId, m_sampleCloudList.at(int(sampleIndex)),
                                                    m_samplePointList.at(int(sampleIndex)))
                           : kNoData;
    }
    if (dataId == DataId::ArcLength) {
        // The length of one sample depends on the points before it on its line, so the lengths of
        // all samples are computed together and kept.
        const QVector<double>& arc = ensureArcLengthCache();
        return sampleIndex < arc.size() ? arc.at(int(sampleIndex)) : 0.0;
    }
    if (dataId == DataId::X || dataId == DataId::Y || dataId == DataId::Z)
        return coordinateOf(samplePoint(sampleIndex), dataId);
    return kNoData;
}

QVector<double> CPlaneIntersectDataFilter::getSampleData(qint64 dataId, QPoint range, bool visibleOnly) const
{
    QVector<double> values;
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    // Without a simulation the result is empty and does not contain a kNoData per sample.
    if (dataId == DataId::None || !simulation)
        return values;
    const bool variable = dataId >= 0 && dataId != DataId::FilterType;
    const QVector<double>* arc = dataId == DataId::ArcLength ? &ensureArcLengthCache() : nullptr;
    // The clouds of a variable are fetched once per run of samples of one level.
    qint64 cloudsLevel = -1;
    QVector<QVector<double>> clouds;
    // The end of the range is included: -5 to 200 with 50 samples reads 0 to 49.
    const qint64 last = std::min<qint64>(range.y(), qint64(m_sampleLevelList.size()) - 1);
    for (qint64 i = std::max<qint64>(range.x(), 0); i <= last; ++i) {
        // Hidden samples are passed over before the clouds are fetched, so a level without visible
        // samples costs no fetch.
        if (visibleOnly && !getSampleIsVisible(i))
            continue;
        if (!variable) {
            values.append(arc ? (i < arc->size() ? arc->at(int(i)) : 0.0) : getSampleData(i, dataId));
            continue;
        }
        const qint64 k = m_sampleLevelList.at(int(i));
        // Samples were appended level by level, so a change of level occurs once per level and
        // each cloud set is fetched at most once.
        if (k != cloudsLevel) {
            cloudsLevel = k;
            const CPlaneIntersector* intersector = m_intersectorList.value(int(k), nullptr);
            clouds = intersector ? intersector->getScalarCloud(dataId) : QVector<QVector<double>>();
        }
        const qint64 c = m_sampleCloudList.at(int(i));
        const qint64 j = m_samplePointList.at(int(i));
        const bool inside = c >= 0 && c < clouds.size() && j >= 0 && j < clouds.at(int(c)).size();
        // A sample whose point has no value still adds kNoData, which keeps the list aligned with
        // the samples asked for.
        values.append(inside ? clouds.at(int(c)).at(int(j)) : kNoData);
    }
    return values;
}

// ---------------------------------------------------------------------------
// Arc length and positions

const QVector<double>& CPlaneIntersectDataFilter::ensureArcLengthCache() const
{
    // Equal size counts as valid, which holds because updateBaseSamples empties the cache at each
    // rebuild. The returned reference should not be kept across such a rebuild.
    if (m_arcLengthCache.size() == m_sampleLevelList.size() && !m_sampleLevelList.isEmpty())
        return m_arcLengthCache;
    if (m_sampleLevelList.isEmpty()) {
        m_arcLengthCache.clear();
        return m_arcLengthCache;
    }
    QVector<DVector3D> points(m_sampleLevelList.size());
    for (int i = 0; i < points.size(); ++i) {
        const DVector3D p = samplePoint(i);
        // Points without a position are put at the origin. Left at 999999 in each coordinate, they
        // would add enormous steps to the arc length.
        points[i] = p.x == kNoData && p.y == kNoData && p.z == kNoData ? DVector3D(0, 0, 0) : p;
    }
    // Along each cut line from its first point; a line never spans two levels.
    m_arcLengthCache = computeArcLengthList(points, m_sampleLineList);
    return m_arcLengthCache;
}

QVector<DVector3D> CPlaneIntersectDataFilter::getSampleXYZ() const
{
    QVector<DVector3D> points;
    // Hidden samples are left out, so a position in the result is not a sample index.
    for (qint64 i = 0; i < m_nSampleCount && i < m_sampleLevelList.size(); ++i)
        if (getSampleIsVisible(i))
            points.append(samplePoint(i));
    return points;
}

// ---------------------------------------------------------------------------
// Byte form

QByteArray CPlaneIntersectDataFilter::convertDataIdToByteArray(qint64 dataId) const
{
    return variableDataIdToBytes(dataId);
}

qint64 CPlaneIntersectDataFilter::convertByteArrayToDataId(QByteArray bytes) const
{
    return variableDataIdFromBytes(bytes);
}

QByteArray CPlaneIntersectDataFilter::saveToByteArray() const
{
    QByteArray bytes;
    appendFilterForm(bytes, true);
    // The stream continues behind the filter form already in the array; Append keeps that part
    // from being overwritten. loadFromByteArray reads the pieces in the same order: form, trailer,
    // items.
    CStoredStream out(&bytes, QIODevice::WriteOnly | QIODevice::Append);
    writeRangeFilterTrailer(out);
    const ISelectableRegistry* registry = SelectableRegistry();
    // The items are stored as an identification, not as bare ids, and resolved again for the view
    // and simulation on loading. Without a registry an empty array is written, so the reader still
    // finds the field.
    out << (registry ? registry->saveSelectableIdentification(m_subjectIdList) : QByteArray());
    return bytes;
}

bool CPlaneIntersectDataFilter::loadFromByteArray(QByteArray bytes, double version)
{
    CStoredStream in(&bytes, QIODevice::ReadOnly);
    QByteArray base;
    in >> base;
    // A base form that cannot be read ends the loading before the items are touched.
    if (in.status() != QDataStream::Ok || !CDataFilter::loadFromByteArray(base, version))
        return false;
    readRangeFilterTrailer(in);
    QByteArray identification;
    in >> identification;
    const ISelectableRegistry* registry = SelectableRegistry();
    QVector<qint64> ids;
    // If the identification cannot be read or there is no registry, the list stays empty. Loading
    // still succeeds, with the stored plane and no items.
    if (in.status() == QDataStream::Ok && registry)
        ids = registry->getSelectableFromIdentification(identification, m_nViewId, m_nSimulationId);
    // The stored plane came with the properties: the items must not move it.
    m_bNormalEdited = false;
    setSubjectIdList(ids);
    // setSubjectIdList adjusts the range after its own rebuild and may move the offset in doing
    // so. This rebuild reads the properties as they stand at the end.
    updateBaseSamples();
    return true;
}

// ---------------------------------------------------------------------------
// Point cloud

void CPlaneIntersectDataFilter::create3DDisplay()
{
    m_pointCloud.create();
}

void CPlaneIntersectDataFilter::update3DDisplay()
{
    m_pointCloud.update();
}

void CPlaneIntersectDataFilter::showHide3DDisplay()
{
    m_pointCloud.showHide();
}

// ---------------------------------------------------------------------------
// Slots

void CPlaneIntersectDataFilter::SlotSelectableDeleted(ISelectable* pSelectable)
{
    if (!pSelectable)
        return;
    // Works on a copy, so the member changes in setSubjectIdList, which also renews the displayed
    // count, the samples and the range.
    QVector<qint64> ids = m_subjectIdList;
    const int at = ids.indexOf(pSelectable->getId());
    // The signal is sent for any deleted surface; those this filter does not cut need no new
    // samples.
    if (at < 0)
        return;
    ids.remove(at);
    setSubjectIdList(ids);
}

void CPlaneIntersectDataFilter::SlotSelectableUpdated(ISelectable* pSelectable)
{
    if (!pSelectable || !m_subjectIdList.contains(pSelectable->getId()))
        return;
    // The same order as in setSubjectIdList: the cut is renewed first, then the range is taken
    // from the refreshed intersectors.
    updateBaseSamples();
    updatePlaneRange();
}

void CPlaneIntersectDataFilter::SlotSimulationTimeChanged(qint64 nViewId, qint64 nSimulationId)
{
    // With a fixed range of time indices the samples do not depend on the current time, so a
    // change of it is ignored. The range of the slider is left as it is.
    if (nViewId == m_nViewId && nSimulationId == m_nSimulationId &&
        getPropertyValueBool(QStringLiteral("BindToCurrentTime"), true))
        updateBaseSamples();
}

void CPlaneIntersectDataFilter::SlotSimulationNameChanged(qint64 nSimulationId)
{
    if (nSimulationId != m_nSimulationId)
        return;
    // The name is for display, so no sample has to be rebuilt.
    if (const ISimulation* simulation = SimulationManager()->getSimulation(nSimulationId))
        setPropertyValue(QStringLiteral("SimulationName"), simulation->getName());
}
