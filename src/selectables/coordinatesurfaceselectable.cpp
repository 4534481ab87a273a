// The coordinate surface: construction of its intersector and drawable,
// their tie, the sweep, identification and display state, texts, subject
// upkeep and the analysis forwarded to the intersector.
#include "selectables/coordinatesurfaceselectable.h"

#include "core/storedstream.h"
#include "render/coordinatesurfacedrawable.h"
#include "selectables/selectablemanager.h"
#include "simulation/item.h"
#include "simulation/planeintersector.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"

#include <QJsonArray>

#include <cstdlib>

// Couples one plane intersector, which holds the plane, its range and the subjects it cuts, with
// one drawable that reads it. The selectable owns the intersector and lends the drawable a plain
// pointer, so construction ties them and destruction must untie them first. Saving, loading,
// duplicating and sweeping all end in setPlane or setSubjectIdList on the intersector, while
// manager signals keep its subjects and time code current. This list is shared by the whole class
// and holds the surfaces now being swept, as plain pointers.
QVector<CCoordinateSurfaceSelectable*> CCoordinateSurfaceSelectable::s_animatingSurfaces;

namespace
{
// Six significant digits: 0.1234567 becomes 0.123457 and 1234567 becomes 1.23457e+06.
QString number(double value) { return QString::number(value, 'g', 6); }

// The first count elements of an array as numbers (0 for non-numbers);
// all zero when the array is shorter.
QVector<double> readNumbers(const QJsonValue& value, int count)
{
    // A value that is no array converts to an empty one and so gives zeros too. For a count of 3,
    // [1, "a", 2] reads as 1, 0, 2, and [1, 2] as 0, 0, 0; elements past the count are ignored.
    const QJsonArray array = value.toArray();
    QVector<double> numbers(count, 0.0);
    if (array.size() < count)
        return numbers;
    for (int k = 0; k < count; ++k)
        numbers[k] = array.at(k).toDouble(0.0);
    return numbers;
}
} // namespace

CCoordinateSurfaceSelectable::CCoordinateSurfaceSelectable(qint64 mask, qint64 simulationId, qint64 viewId,
                                                           qint64 itemId, bool addToManager)
    : CSelectable(mask, simulationId, viewId, itemId, false)
{
    setColumnCount(3);
    // A plane is no grid another plane can cut: a coordinate surface made
    // while this one is selected cuts the blocks instead.
    setCanCalculateScalarExtreme(true);
    setCanIntegrateScalar(true);
    setCanIntegrateForce(true);
    setBaseMask(2);
    setBaseDataDockMask(2);
    setIsSupportAnnotationColormap(true);
    // The simulation may be absent; the filter list then stays as the base class set it.
    if (ISimulation* simulation = SimulationManager()->getSimulation(simulationId)) {
        const qint64 type = simulation->getModuleType();
        if (type == 2 || type == 3 || type == 8)
            setAnalyzeDataFilterList({7});
    }
    m_pIntersector = new CPlaneIntersector(simulationId, viewId, getId());
    m_pIntersector->setTimeCode(SimulationManager()->getSimulationTimeCode(viewId, simulationId, false));
    m_pDrawable = new CCoordinateSurfaceDrawable(simulationId, viewId, itemId);
    // The pointer is lent, not given: the destructor clears it here before deleting the
    // intersector.
    m_pDrawable->m_pIntersector = m_pIntersector;
    m_pDrawable->setSelectable(this);
    m_drawables.append(m_pDrawable);
    if (addToManager)
        SelectableManager()->addSelectable(this);
    // The slots work on the intersector, so they are connected after it has been created.
    connect(SelectableManager(), &CSelectableManager::SignalSelectableDeleted, this,
            &CCoordinateSurfaceSelectable::SlotSelectableDeleted);
    connect(SelectableManager(), &CSelectableManager::SignalUpdateSelectable, this,
            &CCoordinateSurfaceSelectable::SlotSelectableChanged);
    connect(SimulationManager(), &CSimulationManager::SignalSimulationTimeChanged, this,
            &CCoordinateSurfaceSelectable::SlotSimulationTimeChanged);
}

CCoordinateSurfaceSelectable::~CCoordinateSurfaceSelectable()
{
    // The shared list holds plain pointers; an entry left behind would dangle once this object is
    // gone.
    s_animatingSurfaces.removeAll(this);
    unregister();
    // The drawable is deleted later on the event loop: it must not read the
    // intersector after it is gone.
    m_pDrawable->m_pIntersector = nullptr;
    delete m_pIntersector;
    // The slots, the sweep and the column texts test this pointer and do nothing, or return an
    // empty text, when it is null.
    m_pIntersector = nullptr;
}

// ---- Identification and display state ------------------------------------

QByteArray CCoordinateSurfaceSelectable::saveIdentification() const
{
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    // The base part comes first and the plane part second; isMatchIdentification has to read them
    // in the same order.
    stream << CSelectable::saveIdentification() << m_pIntersector->saveIdentification();
    return bytes;
}

bool CCoordinateSurfaceSelectable::isMatchIdentification(QByteArray bytes) const
{
    CStoredStream stream(bytes);
    QByteArray base, plane;
    stream >> base;
    // A mismatch in the base part settles the answer before the plane part is read.
    if (!CSelectable::isMatchIdentification(base))
        return false;
    stream >> plane;
    return m_pIntersector->isMatchIdentification(plane);
}

QByteArray CCoordinateSurfaceSelectable::saveDispToByteArray() const
{
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    // Only the base state and the subjects are written. The plane and its range are not, which is
    // why createDuplicate sets them separately.
    stream << CSelectable::saveDispToByteArray()
           << SelectableManager()->saveSelectableIdentification(m_pIntersector->m_subjectIdList);
    return bytes;
}

bool CCoordinateSurfaceSelectable::loadDispFromByteArray(QByteArray bytes, double version)
{
    // Bytes equal to the present state return early, so the subject list is not set again.
    if (bytes == saveDispToByteArray())
        return true;
    CStoredStream stream(bytes);
    QByteArray base, subjects;
    stream >> base;
    // When the base class refuses its part, the subjects stay as they were.
    if (!CSelectable::loadDispFromByteArray(base, version))
        return false;
    stream >> subjects;
    // The subjects are looked up in this surface's own view and simulation, so a duplicate placed
    // in another view searches that view.
    m_pIntersector->setSubjectIdList(
        SelectableManager()->getSelectableFromIdentification(subjects, getViewId(), getSimulationId()));
    return true;
}

QJsonObject CCoordinateSurfaceSelectable::saveDispToJson() const
{
    QJsonObject object;
    object.insert(QStringLiteral("drawables"), saveDrawablesToJson());
    QJsonArray subjects;
    ISimulation* simulation = SimulationManager()->getSimulation(getSimulationId());
    // Subjects are stored by item name and mask instead of by id, and loadDispFromJson turns the
    // pair back into an id. A subject that no longer resolves to an item is left out, and without
    // a simulation the array ends up empty.
    for (qint64 id : qAsConst(m_pIntersector->m_subjectIdList)) {
        const ISelectable* subject = simulation ? SelectableManager()->getSelectable(-1, -1, id) : nullptr;
        CItem* item = subject ? simulation->getItem(subject->getItemId(), -1) : nullptr;
        if (!item)
            continue;
        QJsonObject entry;
        entry.insert(QStringLiteral("name"), item->getName(0));
        entry.insert(QStringLiteral("mask"), double(subject->getMask()));
        subjects.append(entry);
    }
    object.insert(QStringLiteral("subjects"), subjects);
    const DVector3D& n = m_pIntersector->m_planeNormal;
    object.insert(QStringLiteral("planeNormal"), QJsonArray{n.x, n.y, n.z});
    object.insert(QStringLiteral("planeValue"), m_pIntersector->m_dPlaneOffset);
    object.insert(QStringLiteral("planeRange"),
                  QJsonArray{m_pIntersector->m_planeRange.x(), m_pIntersector->m_planeRange.y()});
    return object;
}

// Applies only the keys that are present and leaves the rest of the state alone. The order
// matters: the range clamps the offset then in force, so the stored value follows it. Subjects
// that cannot be found are dropped without making the load fail.
bool CCoordinateSurfaceSelectable::loadDispFromJson(const QJsonObject& object, double version)
{
    loadDrawablesFromJson(object.value(QStringLiteral("drawables")).toArray(), version);
    const QJsonValue subjects = object.value(QStringLiteral("subjects"));
    // Two forms are read: an array of name and mask entries, as saveDispToJson writes it, or a
    // base64 string of identification bytes. Any other value, or a missing key, keeps the current
    // subjects.
    if (subjects.isArray()) {
        ISimulation* simulation = SimulationManager()->getSimulation(getSimulationId());
        QVector<qint64> ids;
        for (const QJsonValue& element : subjects.toArray()) {
            const QJsonObject entry = element.toObject();
            const QString name = entry.value(QStringLiteral("name")).toString();
            const qint64 mask = qint64(entry.value(QStringLiteral("mask")).toDouble(-1.0));
            if (name.isEmpty() || !simulation)
                continue;
            for (ISelectable* candidate :
                 SelectableManager()->getSelectableList(getViewId(), getSimulationId(), mask, false)) {
                CItem* item = simulation->getItem(candidate->getItemId(), -1);
                // The first selectable of that mask whose item bears the name is taken, so an
                // entry yields at most one id.
                if (item && item->getName(0) == name) {
                    ids.append(candidate->getId());
                    break;
                }
            }
        }
        m_pIntersector->setSubjectIdList(ids);
    } else if (subjects.isString()) {
        const QByteArray bytes = QByteArray::fromBase64(subjects.toString().toLatin1());
        m_pIntersector->setSubjectIdList(
            SelectableManager()->getSelectableFromIdentification(bytes, getViewId(), getSimulationId()));
    }
    if (object.contains(QStringLiteral("planeNormal"))) {
        const QVector<double> n = readNumbers(object.value(QStringLiteral("planeNormal")), 3);
        // The current offset is passed along because setPlane takes normal and offset together.
        m_pIntersector->setPlane(DVector3D(n[0], n[1], n[2]), m_pIntersector->m_dPlaneOffset);
    }
    if (object.contains(QStringLiteral("planeRange"))) {
        const QVector<double> r = readNumbers(object.value(QStringLiteral("planeRange")), 2);
        applyRange(QPointF(r[0], r[1]));
    }
    // The value reaches setPlane without applyRange's clamp. With an offset of 5, a stored range
    // of 0 to 2 and a stored value of 3, the range step passes 2 and this one then passes 3.
    if (object.contains(QStringLiteral("planeValue")))
        m_pIntersector->setPlane(m_pIntersector->m_planeNormal,
                                 object.value(QStringLiteral("planeValue")).toDouble(0.0));
    return true;
}

// Stores the range, then moves the plane into it if the offset lies outside; x is the lower end
// and y the upper.
void CCoordinateSurfaceSelectable::applyRange(QPointF range)
{
    m_pIntersector->m_planeRange = range;
    // For a range of 0 to 10, an offset of 12 becomes 10 and one of -3 becomes 0. If x is greater
    // than y, the result is x.
    const double offset = qMax(qMin(m_pIntersector->m_dPlaneOffset, range.y()), range.x());
    m_pIntersector->setPlane(m_pIntersector->m_planeNormal, offset);
}

// ---- Texts and duplicates ----------------------------------------------------

QString CCoordinateSurfaceSelectable::getStatusbarString() const
{
    return QStringLiteral("Coordinate Surface: %1 %2").arg(getColumnText(0), getColumnText(1));
}

QString CCoordinateSurfaceSelectable::getColumnText(qint64 column) const
{
    if (!m_pIntersector)
        return QString();
    const DVector3D& n = m_pIntersector->m_planeNormal;
    if (column == 0)
        return QStringLiteral("Normal: %1, %2, %3").arg(number(n.x), number(n.y), number(n.z));
    if (column == 1)
        return QStringLiteral("Value: %1").arg(number(m_pIntersector->m_dPlaneOffset));
    // Columns past the second stay blank, including the third one counted in the constructor.
    return QString();
}

ISelectable* CCoordinateSurfaceSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    // The duplicate is registered at once, before the plane, range and subjects are copied into
    // it.
    auto* duplicate = new CCoordinateSurfaceSelectable(getMask(), getSimulationId(), viewId, itemId, true);
    duplicate->copySelectableData(this);
    CPlaneIntersector* target = duplicate->m_pIntersector;
    target->setPlane(m_pIntersector->m_planeNormal, target->m_dPlaneOffset);
    target->setPlane(target->m_planeNormal, m_pIntersector->m_dPlaneOffset);
    // The range comes after the offset because applyRange clamps whatever offset the duplicate
    // holds at that moment.
    duplicate->applyRange(m_pIntersector->m_planeRange);
    duplicate->loadDispFromByteArray(saveDispToByteArray(), 1.7);
    return duplicate;
}

DVector3D CCoordinateSurfaceSelectable::getXYZ() const
{
    return getParameterDVector3D(QStringLiteral("XYZ"), DVector3D(0.0, 0.0, 0.0));
}

// ---- Sweep --------------------------------------------------------------------

void CCoordinateSurfaceSelectable::setAnimating(bool on)
{
    // Without this return, a second switch-on during a sweep would overwrite the saved offset with
    // a passing one.
    if (on == m_bAnimating)
        return;
    m_bAnimating = on;
    if (on) {
        if (m_pIntersector) {
            m_dSavedOffset = m_pIntersector->m_dPlaneOffset;
            m_bOffsetSaved = true;
        }
        if (!s_animatingSurfaces.contains(this))
            s_animatingSurfaces.append(this);
        return;
    }
    s_animatingSurfaces.removeAll(this);
    // Only the offset is restored; a normal changed during the sweep is kept.
    if (m_bOffsetSaved && m_pIntersector)
        m_pIntersector->setPlane(m_pIntersector->m_planeNormal, m_dSavedOffset);
    m_bOffsetSaved = false;
}

// Moves the offset by a signed number of frames within the sweep limits, one step at a time so
// that each turn or wrap is met in order. Mode 1 bounces between the ends; any other mode wraps
// round to the far end. An empty or reversed range moves nothing.
void CCoordinateSurfaceSelectable::advanceAnimByFrames(qint64 frames)
{
    const double low = m_dSweepMin, high = m_dSweepMax;
    if (!m_pIntersector || frames == 0 || low >= high)
        return;
    // A speed of 1 covers 0.5 percent of the range per frame: limits of 0 and 10 give a step of
    // 0.05, or 200 frames from end to end.
    const double step = double(m_nSweepSpeed) * (high - low) * 0.005;
    // The offset rises when a forward sweep is stepped ahead or a backward sweep is stepped back,
    // and falls in the other two cases.
    double direction = ((frames < 0) != m_bSweepForward) ? 1.0 : -1.0;
    double v = m_pIntersector->m_dPlaneOffset;
    for (qint64 n = std::llabs(frames); n > 0; --n) {
        double h = v + direction * step;
        if (m_nSweepMode == 1) {
            if (h >= high) {
                // The overshoot is folded back: from 9.98 with a step of 0.05, 10.03 becomes 9.97
                // and the motion turns downward.
                h = high - (h - high);
                direction = -1.0;
            }
            if (h <= low) {
                h = low + (low - h);
                direction = 1.0;
            }
        } else if (h > high) {
            // The overshoot carries on from the other end: with limits of 0 and 10, 10.03 becomes
            // 0.03, and below, -0.02 becomes 9.98.
            h = low + (h - high);
        } else if (h < low) {
            h = high - (low - h);
        }
        // One fold or wrap is not enough for a step longer than the range or a start far outside
        // it. With limits of 0 and 10, wrapping 24 gives 14, which is held at 10.
        v = h > high ? high : (h <= low ? low : h);
    }
    // The direction of motion of a backward step is against the sweep's
    // direction: only a turn at an end changes the stored direction.
    m_bSweepForward = (direction > 0) != (frames < 0);
    // The plane is set once after the loop, however many frames were stepped.
    m_pIntersector->setPlane(m_pIntersector->m_planeNormal, v);
}

// ---- Subject upkeep -----------------------------------------------------------

void CCoordinateSurfaceSelectable::redrawView() const
{
    if (WidgetManager())
        WidgetManager()->refreshView(getViewId(), false, true);
}

void CCoordinateSurfaceSelectable::SlotSelectableDeleted(ISelectable* selectable)
{
    // Deleting a selectable that this plane does not cut leaves the surface alone and causes no
    // redraw.
    if (!m_pIntersector || !selectable || !m_pIntersector->m_subjectIdList.contains(selectable->getId()))
        return;
    m_pIntersector->removeSubjectId(selectable->getId());
    redrawView();
}

void CCoordinateSurfaceSelectable::SlotSelectableChanged(ISelectable* selectable)
{
    if (!m_pIntersector || !selectable)
        return;
    const int k = m_pIntersector->m_examinedIdList.indexOf(selectable->getId());
    if (k < 0)
        return;
    // The examined ids and the refreshed flags are matched by position, so both lists must keep
    // the same order and length.
    m_pIntersector->m_refreshedList[k] = false;
    redrawView();
}

void CCoordinateSurfaceSelectable::SlotSimulationTimeChanged(qint64 viewId, qint64 simulationId)
{
    // The signal reaches the surfaces of all views; one from another view or simulation must not
    // move this surface's time.
    if (!m_pIntersector || viewId != getViewId() || simulationId != getSimulationId())
        return;
    // The signal carries only ids, so the new time code is fetched from the manager.
    m_pIntersector->setTimeCode(SimulationManager()->getSimulationTimeCode(viewId, simulationId, false));
}

// ---- Analysis ---------------------------------------------------------------------

SScalarIntegral CCoordinateSurfaceSelectable::integrateScalar(qint64 scalarId, qint64 uId, qint64 vId, qint64 wId,
                                                              double timeCode) const
{
    return m_pIntersector->integrateScalar(scalarId, uId, vId, wId, timeCode);
}

QVector<SForceSegment> CCoordinateSurfaceSelectable::integrateForce(DVector3D direction, QPointF breakpoints,
                                                                    qint64 count, DVector3D pivot, qint64 pressureId,
                                                                    qint64 uId, qint64 vId, qint64 wId,
                                                                    qint64 temperatureId, qint64 factorId,
                                                                    double timeCode)
{
    return m_pIntersector->integrateForce(direction, breakpoints, count, pivot, pressureId, uId, vId, wId,
                                          temperatureId, factorId, timeCode);
}

SScalarExtreme CCoordinateSurfaceSelectable::getScalarExtreme(qint64 variableId) const
{
    return m_pIntersector->getScalarExtreme(variableId);
}

// Leaves all output lists untouched: a caller that passes empty lists gets no intersection.
void CCoordinateSurfaceSelectable::calculatePlaneIntersection(double, DVector4D, QVector<DVector3D>&,
                                                              QVector<IVector3D>&, QVector<IVector3D>&,
                                                              QVector<double>&, QVector<IVector3D>&,
                                                              QVector<QVector<qint64>>&, QVector<qint64>&) const
{
}

QPair<double, double> CCoordinateSurfaceSelectable::calculatePlaneNormalRange(DVector3D, double) const
{
    // The first bound lies above the second, so no value falls between them.
    return qMakePair(1.0, 0.0);
}
