// The streamline selectable: seed store, seed and line display, texts,
// display state, re-integration after a load and the integration calls.
#include "selectables/streamlineselectable.h"

#include "core/documentgui.h"
#include "core/storedstream.h"
#include "render/multilinedrawable.h"
#include "render/pointclouddrawable.h"
#include "selectables/selectablemanager.h"
#include "simulation/planeintersector.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"

#include <QJsonArray>
#include <QTimer>

namespace {

// Keeps numbered seed points in the selectable's parameters and mirrors them into a point cloud,
// next to a second drawable for the lines traced from them. The public calls that add, move or
// remove a seed store it first and then go through seedsChanged, which refreshes the spheres,
// tells the manager and redraws, but does not trace. Tracing is a separate step: integrateSeedList
// returns the lines and updateStreamlineDrawable shows them. The line at place k belongs to the
// k-th id of the seed list, so the order of the ids ties the two together. A display load replaces
// the seeds and sets off a timer chain that traces again once velocity and grid can be used.
const DVector3D kNoPoint(999999, 999999, 999999);
// Both constants stand for "not given". They are the default in the writes as well as in the
// reads, so the two sides have to keep using the same value.
const IVector3D kNoIJK(-1, -1, -1);
// The defaults belonging to these three keys (0, 20000 and 5) are repeated wherever the keys are
// read or written: in both byte state methods, in settings() and in the integration calls.
// Changing one means changing them all.
const QString kDirectionKey = QStringLiteral("IntegratorDirection");
const QString kMaxStepsKey = QStringLiteral("MaxSteps");
const QString kStepsPerCellKey = QStringLiteral("StepsPerCell");

// The suffix brings its own dot: seedKey(3) gives "Seed.3" and seedKey(3, ".IJK") gives
// "Seed.3.IJK", a sub-parameter of the same seed.
QString seedKey(qint64 id, const char* suffix = "")
{
    return QStringLiteral("Seed.%1").arg(id) + QLatin1String(suffix);
}

} // namespace

CStreamlineSelectable::CStreamlineSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId,
                                             bool addToManager)
    : CSelectable(mask, simulationId, viewId, itemId, false)
{
    setColumnCount(2);
    setBaseMask(5);
    setBaseDataDockMask(5);
    setIsSupportAnnotationColormap(true);
    m_pSeedingIntersector = new CPlaneIntersector(simulationId, viewId, getId());
    m_pSeedingIntersector->setTimeCode(SimulationManager()->getSimulationTimeCode(viewId, simulationId, false));
    m_pLineDrawable = new CMultiLineDrawable(simulationId, viewId, itemId);
    m_pLineDrawable->setSelectable(this);
    m_pLineDrawable->m_bHideSelection = true;
    // The line drawable has to come first and the seed drawable second: the byte state is written
    // by walking this list and read back in that fixed order.
    m_drawables.append(m_pLineDrawable);
    m_pLineDrawable->setWireframeColor(QColor(Qt::gray));
    m_pSeedDrawable = new CPointCloudDrawable({}, simulationId, viewId, itemId);
    m_pSeedDrawable->setSelectable(this);
    m_drawables.append(m_pSeedDrawable);
    applySeedAppearance();
    // Registered only now that both drawables exist and have their look, so the manager is handed
    // a fully built selectable.
    if (addToManager)
        SelectableManager()->addSelectable(this);
    connect(SelectableManager(), &CSelectableManager::SignalSelectableDeleted, this,
            &CStreamlineSelectable::SlotSelectableDeleted);
    connect(SelectableManager(), &CSelectableManager::SignalUpdateSelectable, this,
            &CStreamlineSelectable::SlotSelectableChanged);
    connect(SimulationManager(), &CSimulationManager::SignalSimulationTimeChanged, this,
            &CStreamlineSelectable::SlotSimulationTimeChanged);
}

CStreamlineSelectable::~CStreamlineSelectable()
{
    // Done while the intersector and the other members are still alive; the intersector is owned
    // here and goes afterwards.
    unregister();
    delete m_pSeedingIntersector;
    m_pSeedingIntersector = nullptr;
}

// ---- Seeds -----------------------------------------------------------------

QVector<qint64> CStreamlineSelectable::getSeedIdList() const
{
    // The order of this list is the seed order that the line indices, getSeedList and the saved
    // zone and cell arrays rest on.
    return getSubParameterIdList(QStringLiteral("Seed"));
}

qint64 CStreamlineSelectable::nextSeedId() const
{
    const QVector<qint64> ids = getSeedIdList();
    // One past the last id, not the count, so a gap stays a gap: ids 1, 2, 5 give 6. This needs
    // the list to end with its highest id.
    return ids.isEmpty() ? 1 : ids.last() + 1;
}

// Writes only, without telling anyone, so that addSeeds can store many points and notify once. The
// caller has to finish with seedsChanged.
void CStreamlineSelectable::storeSeed(qint64 id, const DVector3D& point)
{
    setParameter(seedKey(id, ".Junk"), 1LL, 999999LL);
    setParameter(seedKey(id), point, kNoPoint);
}

void CStreamlineSelectable::refreshSimulationViews() const
{
    // The document may no longer be there, in which case there is nothing to redraw.
    if (ISimulation* simulation = SimulationManager()->getSimulation(getSimulationId()))
        simulation->refreshViews();
}

void CStreamlineSelectable::seedsChanged()
{
    // The spheres are brought up to date before the manager is told, so whoever reacts finds the
    // drawable in step with the stored seeds. The lines are left as they are until an integration
    // replaces them.
    updateSeedDrawable();
    SelectableManager()->updateSelectable(this);
    refreshSimulationViews();
}

void CStreamlineSelectable::addSeed(DVector3D point)
{
    storeSeed(nextSeedId(), point);
    seedsChanged();
}

void CStreamlineSelectable::addSeed(DVector3D point, qint64 zoneId, IVector3D ijk)
{
    const qint64 id = nextSeedId();
    storeSeed(id, point);
    // Zone and cell are stored before the notification, so listeners don't see a seed that is only
    // half written.
    setSeedZoneIJK(id, zoneId, ijk);
    seedsChanged();
}

void CStreamlineSelectable::addSeeds(const QVector<DVector3D>& points)
{
    if (points.isEmpty())
        return;
    // The id is looked up once and then counted on, which keeps the new seeds in the order of the
    // points: three points on an empty set get 1, 2 and 3.
    qint64 id = nextSeedId();
    for (const DVector3D& point : points)
        storeSeed(id++, point);
    seedsChanged();
}

// Neither checks that the seed exists nor redraws, unlike updateSeedAtId; the caller has to pass
// an id taken from the seed list.
void CStreamlineSelectable::setSeedZoneIJK(qint64 seedId, qint64 zoneId, IVector3D ijk)
{
    setParameter(seedKey(seedId, ".ZoneId"), zoneId, -1LL);
    setParameter(seedKey(seedId, ".IJK"), ijk, kNoIJK);
}

void CStreamlineSelectable::updateSeedAtId(qint64 seedId, DVector3D point)
{
    updateSeedAtId(seedId, point, -1, kNoIJK);
}

void CStreamlineSelectable::updateSeedAtId(qint64 seedId, DVector3D point, qint64 zoneId, IVector3D ijk)
{
    // Without this test the writes below would store a point under an id that was never handed
    // out.
    if (!getSeedIdList().contains(seedId))
        return;
    setParameter(seedKey(seedId), point, kNoPoint);
    setSeedZoneIJK(seedId, zoneId, ijk);
    seedsChanged();
}

void CStreamlineSelectable::removeSeedAtId(qint64 seedId)
{
    const int k = getSeedIdList().indexOf(seedId);
    if (k < 0)
        return;
    clearSubParameter(seedKey(seedId));
    // There can be fewer lines than seeds when seeds were added after the last integration; such a
    // seed has no line to take away.
    if (k < m_pLineDrawable->getStreamlines().size())
        m_pLineDrawable->removeStreamline(k);
    seedsChanged();
}

void CStreamlineSelectable::clearSeeds()
{
    // Touches neither drawable and sends no notification; both loads take the new points out of
    // the seed drawable first and notify after storing them.
    for (qint64 id : getSeedIdList())
        clearSubParameter(seedKey(id));
}

DVector3D CStreamlineSelectable::getSeed(qint64 seedId) const
{
    // An id that is not a seed gives kNoPoint rather than an error, so callers check the id first
    // where it matters.
    return getParameterDVector3D(seedKey(seedId), kNoPoint);
}

IVector3D CStreamlineSelectable::getSeedIJK(qint64 seedId) const
{
    return getParameterIVector3D(seedKey(seedId, ".IJK"), kNoIJK);
}

qint64 CStreamlineSelectable::getSeedZoneId(qint64 seedId) const
{
    return getParameterInt(seedKey(seedId, ".ZoneId"), -1);
}

qint64 CStreamlineSelectable::getSeedCount() const
{
    return getSeedIdList().size();
}

QVector<DVector3D> CStreamlineSelectable::getSeedList() const
{
    QVector<DVector3D> points;
    for (qint64 id : getSeedIdList())
        points << getSeed(id);
    return points;
}

// ---- Display -----------------------------------------------------------------

void CStreamlineSelectable::applySeedAppearance()
{
    // Called at construction and again at the end of both loads, because the drawables' own loaded
    // state may carry another look; this puts back the fixed colour and size and the scales held
    // here.
    m_pSeedDrawable->setWireframeColor(QColor::fromRgba64(0xffff, 0x3232, 0x0000, 0xffff));
    m_pSeedDrawable->m_dPointSize = 8.0;
    m_pSeedDrawable->m_bSphereMode = true;
    m_pSeedDrawable->m_bHideSelection = true;
    m_pSeedDrawable->m_dSphereScale = m_dSeedSphereScale;
    m_pLineDrawable->m_dAnimationSphereScale = m_dAnimSphereScale;
}

void CStreamlineSelectable::updateSeedDrawable()
{
    m_pSeedDrawable->setXYZList(getSeedList());
    // The spheres need both the seed switch and the visibility of the whole set, the same rule as
    // in setVisible.
    m_pSeedDrawable->setVisible(m_bShowSeeds && getVisible(false));
    refreshSimulationViews();
}

void CStreamlineSelectable::updateStreamlineDrawable(const QVector<Line>& lines)
{
    m_pLineDrawable->setStreamlines(lines);
    SelectableManager()->updateSelectable(this);
    refreshSimulationViews();
}

void CStreamlineSelectable::setVisible(bool visible, bool)
{
    m_pLineDrawable->setVisible(visible);
    m_pSeedDrawable->setVisible(visible && m_bShowSeeds);
}

void CStreamlineSelectable::setSeedSphereScale(double scale)
{
    if (scale == m_dSeedSphereScale)
        return;
    m_dSeedSphereScale = scale;
    m_pSeedDrawable->m_dSphereScale = scale;
    refreshSimulationViews();
}

void CStreamlineSelectable::setAnimSphereScale(double scale)
{
    if (scale == m_dAnimSphereScale)
        return;
    m_dAnimSphereScale = scale;
    m_pLineDrawable->m_dAnimationSphereScale = scale;
    refreshSimulationViews();
}

QString CStreamlineSelectable::getColumnText(qint64 column) const
{
    if (column == 0)
        return QStringLiteral("Streamlines");
    if (column == 1)
        return QStringLiteral("Seeds count: %1").arg(getSeedCount());
    return QString();
}

QString CStreamlineSelectable::getStatusbarString() const
{
    return QStringLiteral("Streamlines - %1").arg(getColumnText(1));
}

// ---- Identification and display state ------------------------------------

QByteArray CStreamlineSelectable::saveIdentification() const
{
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    // The base's bytes are nested as one array, so isMatchIdentification has to unwrap them before
    // it hands them to the base class.
    stream << CSelectable::saveIdentification();
    return bytes;
}

bool CStreamlineSelectable::isMatchIdentification(QByteArray bytes) const
{
    CStoredStream stream(bytes);
    QByteArray base;
    stream >> base;
    return CSelectable::isMatchIdentification(base);
}

QByteArray CStreamlineSelectable::saveDispToByteArray() const
{
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    // The count goes first so that a load can refuse a state with another number of drawables
    // before it has changed anything.
    stream << qint64(m_drawables.size());
    for (IDrawable* drawable : m_drawables)
        stream << drawable->saveDispToByteArray();
    // The load reads these in the same order and tests for the end of the data in between, so a
    // further value can only be appended at the end.
    stream << m_bShowSeeds << m_dSeedSphereScale << m_dAnimSphereScale;
    // The integration settings, so that a change of them is a change of the
    // display state (and so an undo step); older states end before them.
    stream << qint64(getParameterInt(kDirectionKey, 0)) << qint64(getParameterInt(kMaxStepsKey, 20000))
           << qint64(getParameterInt(kStepsPerCellKey, 5));
    return bytes;
}

bool CStreamlineSelectable::loadDispFromByteArray(QByteArray bytes, double version)
{
    // A state equal to the present one changes nothing: the seeds keep their ids, zones and cells,
    // and no integration is scheduled.
    if (bytes == saveDispToByteArray())
        return true;
    CStoredStream stream(bytes);
    qint64 count = 0;
    stream >> count;
    if (count != m_drawables.size())
        return false;
    QByteArray lineBytes, seedBytes;
    stream >> lineBytes;
    if (!m_pLineDrawable->loadDispFromByteArray(lineBytes, version))
        return false;
    stream >> seedBytes;
    if (!m_pSeedDrawable->loadDispFromByteArray(seedBytes, version))
        return false;
    bool showSeeds = m_bShowSeeds;
    stream >> showSeeds;
    if (!stream.atEnd())
        stream >> m_dSeedSphereScale;
    if (!stream.atEnd())
        stream >> m_dAnimSphereScale;
    if (!stream.atEnd()) {
        qint64 direction = 0, maxSteps = 20000, stepsPerCell = 5;
        stream >> direction >> maxSteps >> stepsPerCell;
        // The three settings are read into locals and stored only when all of them arrived, so a
        // state cut short leaves the present settings alone.
        if (stream.status() == QDataStream::Ok) {
            setParameter(kDirectionKey, static_cast<long long>(direction), 0LL);
            setParameter(kMaxStepsKey, static_cast<long long>(maxSteps), 20000LL);
            setParameter(kStepsPerCellKey, static_cast<long long>(stepsPerCell), 5LL);
        }
    }
    m_bShowSeeds = showSeeds;
    // The state's seeds replace those present (a reused selectable would
    // otherwise gain a copy of them with every reload).
    const QVector<DVector3D> loaded = m_pSeedDrawable->getXYZList();
    // This state carries the seeds as bare points, so they are numbered afresh: seeds saved with
    // ids 1, 2, 5 come back as 1, 2, 3.
    clearSeeds();
    addSeeds(loaded);
    // addSeeds returns without notifying when it gets no points, so clearing the last seeds has to
    // be announced here.
    if (loaded.isEmpty())
        seedsChanged();
    applySeedAppearance();
    scheduleReintegrateAfterLoad();
    return true;
}

QJsonObject CStreamlineSelectable::saveDispToJson() const
{
    QJsonObject object;
    if (!m_drawables.isEmpty())
        object.insert(QStringLiteral("streamlineDrawable"), m_pLineDrawable->saveDispToJson());
    if (m_drawables.size() >= 2)
        object.insert(QStringLiteral("seedDrawable"), m_pSeedDrawable->saveDispToJson());
    object.insert(QStringLiteral("showSeeds"), m_bShowSeeds);
    object.insert(QStringLiteral("seedSphereScale"), m_dSeedSphereScale);
    object.insert(QStringLiteral("animSphereScale"), m_dAnimSphereScale);
    // Zone ids and cells go into two parallel arrays in seed order, while the points are in the
    // seed drawable's object; the load pairs them by place alone.
    QJsonArray zones, ijks;
    for (qint64 id : getSeedIdList()) {
        zones.append(double(getSeedZoneId(id)));
        const IVector3D ijk = getSeedIJK(id);
        ijks.append(QJsonArray{double(ijk.x), double(ijk.y), double(ijk.z)});
    }
    object.insert(QStringLiteral("seedZoneIds"), zones);
    object.insert(QStringLiteral("seedIJKs"), ijks);
    return object;
}

bool CStreamlineSelectable::loadDispFromJson(const QJsonObject& object, double version)
{
    // The keys are optional. A missing one, or a switch or scale of the wrong type, leaves the
    // present value, and the result is true either way.
    if (object.contains(QStringLiteral("streamlineDrawable")) && !m_drawables.isEmpty())
        m_pLineDrawable->loadDispFromJson(object.value(QStringLiteral("streamlineDrawable")).toObject(), version);
    const bool seedsGiven = object.contains(QStringLiteral("seedDrawable")) && m_drawables.size() >= 2;
    if (seedsGiven)
        m_pSeedDrawable->loadDispFromJson(object.value(QStringLiteral("seedDrawable")).toObject(), version);
    const QJsonValue show = object.value(QStringLiteral("showSeeds"));
    if (show.isBool())
        m_bShowSeeds = show.toBool();
    const QJsonValue seedScale = object.value(QStringLiteral("seedSphereScale"));
    if (seedScale.isDouble())
        m_dSeedSphereScale = seedScale.toDouble();
    const QJsonValue animScale = object.value(QStringLiteral("animSphereScale"));
    if (animScale.isDouble())
        m_dAnimSphereScale = animScale.toDouble();
    // Loaded seed points replace those present; without them the seeds stay.
    qint64 first = getSeedCount();
    if (seedsGiven) {
        const QVector<DVector3D> loaded = m_pSeedDrawable->getXYZList();
        clearSeeds();
        first = 0;
        addSeeds(loaded);
        if (loaded.isEmpty())
            seedsChanged();
    }
    const QJsonArray zones = object.value(QStringLiteral("seedZoneIds")).toArray();
    const QJsonArray ijks = object.value(QStringLiteral("seedIJKs")).toArray();
    if (!zones.isEmpty() || !ijks.isEmpty()) {
        const QVector<qint64> ids = getSeedIdList();
        // Counts the seeds this load brought in. With three loaded points first is 0 and added is
        // 3; without seed points first equals the seed count, added is 0 and the arrays are
        // ignored.
        const int added = ids.size() - int(first);
        const int m = std::min({zones.size(), ijks.size(), added});
        for (int i = 0; i < m; ++i) {
            const QJsonValue zone = zones.at(i);
            const qint64 zoneId = zone.isDouble() ? qint64(zone.toDouble()) : -1;
            const QJsonValue ijkValue = ijks.at(i);
            const QJsonArray ijk = ijkValue.toArray();
            // A malformed cell skips this seed only; the index i still runs on, so the later
            // entries stay paired with their own seeds.
            if (!ijkValue.isArray() || ijk.size() != 3)
                continue;
            auto component = [&ijk](int n) { return ijk.at(n).isDouble() ? qint64(ijk.at(n).toDouble()) : -1; };
            setSeedZoneIJK(ids[int(first) + i], zoneId, IVector3D(component(0), component(1), component(2)));
        }
    }
    applySeedAppearance();
    scheduleReintegrateAfterLoad();
    return true;
}

ISelectable* CStreamlineSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    auto* copy = new CStreamlineSelectable(getMask(), getSimulationId(), viewId, itemId, true);
    copy->copySelectableData(this);
    copy->loadDispFromByteArray(saveDispToByteArray(), 1.7);
    return copy;
}

// ---- Integration -------------------------------------------------------------

CStreamlineTracer::Settings CStreamlineSelectable::settings() const
{
    CStreamlineTracer::Settings s;
    s.stepsPerCell = getParameterInt(kStepsPerCellKey, 5);
    s.maxSteps = getParameterInt(kMaxStepsKey, 20000);
    return s;
}

QVector<CStreamlineSelectable::Line> CStreamlineSelectable::integrateSeedList(int direction)
{
    CStreamlineTracer::Failure_e failure = CStreamlineTracer::FAILURE_NONE;
    const QVector<Line> lines =
        m_tracer.integrateSeedList(getSimulationId(), getViewId(), getSeedList(), direction, settings(), &failure);
    QString problem;
    if (failure == CStreamlineTracer::FAILURE_NO_VELOCITY)
        problem = QStringLiteral("Streamline integration requires velocity values (U, V, W) at grid nodes.");
    else if (failure == CStreamlineTracer::FAILURE_NO_SEARCH_TREE)
        problem = QStringLiteral("Failed to build spatial index for unstructured streamlines.");
    // With no user interface to show a box, the text goes to the log. The tracer's lines are
    // returned in either case.
    if (!problem.isEmpty()) {
        if (IDocumentGui* gui = DocumentGui())
            gui->showCriticalMessage(tr("Error"), problem);
        else
            qWarning("%s: %s", qPrintable(tr("Error")), qPrintable(problem));
    }
    return lines;
}

bool CStreamlineSelectable::reintegrateSeedAtId(qint64 seedId)
{
    const int index = getSeedIdList().indexOf(seedId);
    // A seed beyond the end of the lines has not been traced with the others yet, so there is no
    // line to replace.
    if (!m_pLineDrawable || index < 0 || index >= m_pLineDrawable->getStreamlines().size())
        return false;
    ISimulation* simulation = SimulationManager()->getSimulation(getSimulationId());
    if (!simulation)
        return false;
    Line line;
    const int direction = int(getParameterInt(kDirectionKey, 0));
    // On failure the method leaves before the list is touched, and the old line stays on show.
    if (!m_tracer.integrateSingle(getSimulationId(), getViewId(), getSeed(seedId), direction, settings(), line))
        return false;
    QVector<Line> lines = m_pLineDrawable->getStreamlines();
    lines[index] = line;
    m_pLineDrawable->setStreamlines(lines);
    SelectableManager()->updateSelectable(this);
    simulation->refreshViews();
    return true;
}

void CStreamlineSelectable::prebuildUnstructuredTree()
{
    m_tracer.prebuildUnstructuredTree(getSimulationId());
}

void CStreamlineSelectable::scheduleReintegrateAfterLoad()
{
    if (getSeedCount() == 0)
        return;
    // The selectable is the timer's context, so a pending call is dropped when it is destroyed.
    // The count 20 allows 21 attempts in all, the last about one second (20 times 50 ms) after the
    // first.
    QTimer::singleShot(0, Qt::PreciseTimer, this, [this] { reintegrateAfterLoadAttempt(20); });
}

void CStreamlineSelectable::scheduleReintegrateRetry(int attempts)
{
    if (attempts <= 0)
        return;
    QTimer::singleShot(50, Qt::PreciseTimer, this, [this, attempts] { reintegrateAfterLoadAttempt(attempts - 1); });
}

void CStreamlineSelectable::reintegrateAfterLoadAttempt(int attempts)
{
    // Seeds and document are looked up again at each attempt, since either may have gone while the
    // timer ran; then the chain ends without a further try.
    if (getSeedCount() == 0)
        return;
    ISimulation* simulation = SimulationManager()->getSimulation(getSimulationId());
    if (!simulation)
        return;
    ++m_nReintegrateAttempts;
    IVector4D ids;
    bool usable = false;
    // Asked before integrating because integrateSeedList reports missing velocity to the user,
    // which would otherwise happen at each attempt while the data is still loading.
    if (CStreamlineTracer::resolveVelocity(getSimulationId(), ids))
        usable = CStreamlineTracer::hasUsableGrid(simulation, getSimulationId());
    if (usable) {
        updateStreamlineDrawable(integrateSeedList(int(getParameterInt(kDirectionKey, 0))));
        return;
    }
    scheduleReintegrateRetry(attempts);
}

// ---- Slots ---------------------------------------------------------------------

void CStreamlineSelectable::SlotSelectableDeleted(ISelectable* selectable)
{
    if (selectable && selectable->getId() != getId())
        WidgetManager()->refreshView(getViewId(), false, true);
}

void CStreamlineSelectable::SlotSelectableChanged(ISelectable*)
{
    WidgetManager()->refreshView(getViewId(), false, true);
}

void CStreamlineSelectable::SlotSimulationTimeChanged(qint64 viewId, qint64 simulationId)
{
    // Having no lines means nothing has been traced so far, and a time change must not be what
    // starts it.
    if (viewId != getViewId() || simulationId != getSimulationId() || m_pLineDrawable->getStreamlines().isEmpty())
        return;
    updateStreamlineDrawable(integrateSeedList(int(getParameterInt(kDirectionKey, 0))));
}
