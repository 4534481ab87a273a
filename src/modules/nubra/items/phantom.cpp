// CPhantom: subject lists, initial values, transforms, bytes, display state
// and the phantom block of the input file.
#include "modules/nubra/items/phantom.h"

#include "core/datapack.h"
#include "core/documentgui.h"
#include "core/storedstream.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/items/cylinderphantom.h"
#include "modules/nubra/items/ellipsephantom.h"
#include "modules/nubra/items/ellipsoidphantom.h"
#include "modules/nubra/items/fanphantom.h"
#include "modules/nubra/items/regionphantom.h"
#include "modules/nubra/solver/bctables.h"
#include "modules/nubra/solver/inputfiletext.h"
#include "modules/nubra/solver/nubraenums.h"
#include "modules/nubra/items/zone.h"
#include "selectables/selectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/drawable.h"
#include "simulation/simulationmanager.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace {

// The constructor puts this mask on the item and viewSelectables filters by it; the two must stay
// equal or the display state finds no selectables.
const qint64 kPhantomMask = 32;
const QString kExternal = QStringLiteral("External");
const QString kIsShape = QStringLiteral("IsShape");
const QString kA1 = QStringLiteral("A1");
const QString kA2 = QStringLiteral("A2");
const QString kB = QStringLiteral("B");

// The initial values in the order they are written.
const char* const kInitialValueNames[] = {"Vx",          "Vy",          "Vz",           "Pressure",
                                          "Temperature", "GasFraction", "VaporFraction"};

// One flag per list and item: item 42 in the revive list has the key "Subject.1.42.Data".
// getSubjectIdList and applyIdOffset address the same layout by prefix and pattern, so all three
// change together.
QString subjectKey(qint64 kind, qint64 itemId)
{
    return QStringLiteral("Subject.%1.%2.Data").arg(kind).arg(itemId);
}

// A QDataStream keeps its first error status, so one check after several reads covers all of them.
bool readOk(const QDataStream& stream) { return stream.status() == QDataStream::Ok; }

// The drawables keep the placement they were prepared with: a moved shape
// whose own values stayed the same needs them prepared again.
void refreshDrawables(ISelectable* selectable)
{
    for (IDrawable* drawable : selectable->getDrawableList(false))
        drawable->refresh();
}

} // namespace

CPhantom::CPhantom()
{
    setItemType(ITEM_TYPE_PHANTOM);
    setItemMask(kPhantomMask);
}

CPhantom::~CPhantom() = default;

CPhantom* CPhantom::createShape(qint64 kind)
{
    switch (kind) {
    case PHANTOM_TYPE_REGION: return new CRegionPhantom;
    case PHANTOM_TYPE_ELLIPSE: return new CEllipsePhantom;
    case PHANTOM_TYPE_ELLIPSOID: return new CEllipsoidPhantom;
    case PHANTOM_TYPE_CYLINDER: return new CCylinderPhantom;
    case PHANTOM_TYPE_FAN: return new CFanPhantom;
    default: return nullptr;
    }
}

// ---- Bytes -------------------------------------------------------------------

QByteArray CPhantom::saveToByteArray() const
{
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    // The order must match loadFromByteArray. The base item's bytes go in as one length-prefixed
    // array, so their size may change without shifting the matrices behind them.
    stream << CNubraItem::saveToByteArray() << m_displayTransform.m_matrix << m_shapeTransform.m_matrix
           << m_phantomTransform.m_matrix;
    return bytes;
}

bool CPhantom::loadFromByteArray(QByteArray bytes, double version)
{
    // Everything is read before anything changes: bytes cut short inside the
    // matrices leave the phantom as it was.
    CStoredStream stream(bytes);
    QByteArray itemBytes;
    DMatrix4x4 display, shape, phantom;
    stream >> itemBytes >> display >> shape >> phantom;
    // The stream is tested first, so the base part is not touched when a matrix is missing. The
    // base load is the last step that can fail, and the matrices are set only after it.
    if (!readOk(stream) || !CNubraItem::loadFromByteArray(itemBytes, version))
        return false;
    // The display matrix is restored as saved rather than recomposed, because setGridTransform can
    // make it differ from the product of the other two.
    m_displayTransform.setMatrix(display);
    m_shapeTransform.setMatrix(shape);
    m_phantomTransform.setMatrix(phantom);
    return true;
}

// ---- Display state -------------------------------------------------------------

QVector<ISelectable*> CPhantom::viewSelectables(qint64 viewId) const
{
    // Saved states carry no id of their selectable: both load methods pair them by position in
    // this list, so they depend on its order and length.
    return SelectableManager()->getItemSelectableList(viewId, m_nSimulationId, m_nItemId, kPhantomMask);
}

QByteArray CPhantom::saveDispToByteArray(qint64 viewId) const
{
    if (viewId == -1)
        return QByteArray();
    const QVector<ISelectable*> selectables = viewSelectables(viewId);
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    stream << qint64(selectables.size());
    for (ISelectable* selectable : selectables)
        stream << selectable->saveDispToByteArray();
    return bytes;
}

bool CPhantom::loadDispFromByteArray(QByteArray bytes, qint64 viewId, double version)
{
    const QVector<ISelectable*> selectables = viewSelectables(viewId);
    CStoredStream stream(bytes);
    qint64 count = 0;
    stream >> count;
    // Empty bytes fail here as well, since not even the count can be read. No selectable has
    // changed yet at this point.
    if (!readOk(stream) || count != selectables.size())
        return false;
    for (ISelectable* selectable : selectables) {
        QByteArray own;
        stream >> own;
        // Selectables ahead of the refusing one keep the state they have just loaded; there is no
        // rollback.
        if (!readOk(stream) || !selectable->loadDispFromByteArray(own, version))
            return false;
    }
    return true;
}

QJsonObject CPhantom::saveDispToJson(qint64 viewId) const
{
    if (viewId == -1)
        return QJsonObject();
    QJsonArray list;
    for (ISelectable* selectable : viewSelectables(viewId)) {
        auto* own = dynamic_cast<CSelectable*>(selectable);
        // An empty array stands in for a selectable that is not a CSelectable, so later entries
        // keep their positions.
        list.append(own ? own->saveDrawablesToJson() : QJsonArray());
    }
    QJsonObject object;
    object.insert(QStringLiteral("selectables"), list);
    return object;
}

bool CPhantom::loadDispFromJson(const QJsonObject& object, qint64 viewId, double version)
{
    if (viewId == -1)
        return false;
    const QVector<ISelectable*> selectables = viewSelectables(viewId);
    // A missing "selectables" entry reads as an empty array, which passes the size test only for a
    // view that has no selectables.
    const QJsonArray list = object.value(QStringLiteral("selectables")).toArray();
    if (list.size() != selectables.size())
        return false;
    for (int i = 0; i < selectables.size(); ++i) {
        auto* own = dynamic_cast<CSelectable*>(selectables.at(i));
        if (!own || !own->loadDrawablesFromJson(list.at(i).toArray(), version))
            return false;
    }
    return true;
}

// ---- Transforms ----------------------------------------------------------------

DMatrix4x4 CPhantom::getGridTransform() { return m_displayTransform.m_matrix; }
// Replaces the product only. The phantom and shape transforms stay as they are, so the next
// recomposeDisplayTransform overwrites this matrix.
void CPhantom::setGridTransform(DMatrix4x4 matrix) { m_displayTransform.setMatrix(matrix); }

void CPhantom::transformItem(const CTransform& transform, bool compose)
{
    // The factor on the left applies last. With a current shift of (1, 0, 0) and a new scaling by
    // 2, the point (1, 0, 0) goes to (2, 0, 0) and then (4, 0, 0); the other order would give (3,
    // 0, 0).
    if (compose)
        m_phantomTransform.setMatrix(transform.m_matrix * m_phantomTransform.m_matrix);
    else
        m_phantomTransform.setMatrix(transform.m_matrix);
    // This has to come before updateSelectable, because the drawables are prepared again with the
    // placement found then.
    recomposeDisplayTransform();
    // The drawables take the new placement, and the ellipse the side of its
    // span, at once.
    updateSelectable();
    CNubraItem::transformItem(transform, compose);
}

PhantomType_e CPhantom::getPhantomType() { return PhantomType_e(getItemKind()); }
CTransform CPhantom::getShapeTransform() const { return m_shapeTransform; }
CTransform CPhantom::getPhantomTransform() const { return m_phantomTransform; }

// Unlike transformItem, this does not call the base class's transformItem, so only the phantom
// itself and its selectables are updated.
void CPhantom::setPhantomTransform(const CTransform& transform)
{
    m_phantomTransform.setMatrix(transform.m_matrix);
    recomposeDisplayTransform();
    updateSelectable();
}

void CPhantom::updateData() {}

// The selectables are not refreshed here; a shape that changes its frame calls updateSelectable or
// pushToSelectables itself when the views should follow.
void CPhantom::setShapeTransform(const CTransform& transform)
{
    m_shapeTransform.setMatrix(transform.m_matrix);
    recomposeDisplayTransform();
}

void CPhantom::recomposeDisplayTransform()
{
    // A point of the shape's own frame is placed by the shape transform first and moved by the
    // phantom transform afterwards, so swapping the factors would apply the phantom's placement
    // inside the shape's frame.
    m_displayTransform.setMatrix(m_phantomTransform.m_matrix * m_shapeTransform.m_matrix);
}

CTransform CPhantom::axisFrame(const DVector3D& from, const DVector3D& to, double angle)
{
    // Turn the axis into the XY plane about Y, read its angle there, and
    // build the frame back: translation(from) x Rx(-angle) x Ry(-phi) x Rz(theta).
    const DVector3D d = to - from;
    // For d = (0, 3, 4), phi is 90 degrees, the turned vector is (4, 3, 0) and theta is about 36.9
    // degrees. Equal points give d = 0, where atan2 returns 0 for both angles, so the axis stays
    // along +X instead of failing.
    const double phi = std::atan2(d.z, d.x);
    const DVector3D inPlane = CTransform::Rotate(phi, AXIS_Y, d);
    const double theta = std::atan2(inPlane.y, inPlane.x);
    CTransform frame;
    frame.appendRotation(AXIS_Z, theta);
    frame.appendRotation(AXIS_Y, -phi);
    if (angle != 0.0)
        frame.appendRotation(AXIS_X, -angle);
    DMatrix4x4 placed = frame.m_matrix;
    placed.Translate(from);
    frame.setMatrix(placed);
    return frame;
}

void CPhantom::setShownAxis(DVector3D shown, Axis_e axis, double value,
                            const std::function<void(const DVector3D&)>& set)
{
    // `shown` is a copy, so the caller's point stays unchanged. The comparison is exact, which
    // keeps an edit that re-enters the current number from reaching the setter. Setting Y to 5 on
    // (1, 2, 3) hands (1, 5, 3) over as a whole point.
    if (shown[axis] == value)
        return;
    shown[axis] = value;
    set(shown);
}

DVector3D CPhantom::crossProduct(const DVector3D& a, const DVector3D& b)
{
    return DVector3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

double CPhantom::dotProduct(const DVector3D& a, const DVector3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

DVector3D CPhantom::shownPoint(const DVector3D& stored) const
{
    // Without a placement the stored numbers are returned untouched, with no rounding from a
    // matrix product.
    return m_phantomTransform.m_bIdentity ? stored : m_phantomTransform.m_matrix.Map(stored);
}

DVector3D CPhantom::writtenPoint(const DVector3D& stored) const
{
    // The order matters: the phantom transform goes first and the item transform on top of it. The
    // views use only the former, the input file both.
    const DVector3D shown = shownPoint(stored);
    return m_transform.m_bIdentity ? shown : m_transform.m_matrix.Map(shown);
}

bool CPhantom::getIsRightHand() const
{
    const DMatrix4x4& m = m_phantomTransform.m_matrix;
    // Subtracting the mapped origin removes the translation, which leaves the images of the three
    // unit axes. Their triple product is the signed volume: a mirror in X gives -1 and so false, a
    // uniform scaling by 2 gives 8 and so true.
    const DVector3D origin = m.Map(DVector3D(0.0, 0.0, 0.0));
    const double mapped =
        dotProduct(m.Map(DVector3D(1.0, 0.0, 0.0)) - origin,
                   crossProduct(m.Map(DVector3D(0.0, 1.0, 0.0)) - origin, m.Map(DVector3D(0.0, 0.0, 1.0)) - origin));
    // The unmapped unit points span a positive volume; a zero counts as positive.
    return mapped >= 0.0;
}

// ---- Axis of the ellipse and the ellipsoid -------------------------------------------

DVector3D CPhantom::storedAxisEnd(int end) const
{
    // Every value of `end` other than 1 means end 2. The defaults must equal those in
    // storeAxisEnd; with both ends unset the axis runs from (0, 0, 0) to (1, 0, 0).
    return end == 1 ? getParameterDVector3D(kA1, DVector3D(0.0, 0.0, 0.0))
                    : getParameterDVector3D(kA2, DVector3D(1.0, 0.0, 0.0));
}

void CPhantom::storeAxisEnd(int end, const DVector3D& point)
{
    if (end == 1)
        setParameter(kA1, point, DVector3D(0.0, 0.0, 0.0));
    else
        setParameter(kA2, point, DVector3D(1.0, 0.0, 0.0));
}

double CPhantom::halfAxis() const
{
    // Measured after the phantom transform: the default ends give 0.5, or 1 when that transform
    // scales by 2.
    return 0.5 * (shownPoint(storedAxisEnd(2)) - shownPoint(storedAxisEnd(1))).length();
}

double CPhantom::acrossAxis() const { return getParameterDouble(kB, 0.25); }

bool CPhantom::storeHalfAxis(double a, const QString& refusal)
{
    // Returning false tells the caller that nothing was stored, so it has nothing to update; an
    // unchanged value does so without a message, a negative one with the refusal.
    if (a == halfAxis())
        return false;
    if (a < 0.0) {
        reportInputError(refusal);
        return false;
    }
    const DVector3D p1 = shownPoint(storedAxisEnd(1));
    const DVector3D p2 = shownPoint(storedAxisEnd(2));
    // Equal ends have no direction to normalize, hence the fallback. A half length of 0 is
    // accepted and puts both ends on the centre, after which the earlier direction is lost and the
    // next length grows along +X.
    const DVector3D direction = p1 == p2 ? DVector3D(1.0, 0.0, 0.0) : (p2 - p1).normalized();
    const DVector3D centre = (p1 + p2) * 0.5;
    // With an identity phantom transform, the default ends and a = 2, the centre is (0.5, 0, 0)
    // and the ends become (-1.5, 0, 0) and (2.5, 0, 0).
    storeAxisEnd(1, centre - direction * a);
    storeAxisEnd(2, centre + direction * a);
    return true;
}

bool CPhantom::storeAcrossAxis(double b, const QString& refusal)
{
    if (b == acrossAxis())
        return false;
    if (b < 0.0) {
        reportInputError(refusal);
        return false;
    }
    // The default 0.25 has to match the one in acrossAxis. Zero is allowed; only negative values
    // are refused above.
    setParameter(kB, b, 0.25);
    return true;
}

// ---- Subjects and initial values --------------------------------------------------

void CPhantom::setSubjectAction(qint64 itemId, PhantomAction_e kind)
{
    setParameter(subjectKey(kind, itemId), true, false);
    // (kind + 1) % 2 swaps 0 and 1, so an item set here never stands in both lists. This holds
    // only while there are exactly two actions.
    clearSubjectAction(itemId, PhantomAction_e((kind + 1) % 2));
}

void CPhantom::clearSubjectAction(qint64 itemId, PhantomAction_e kind)
{
    setParameter(subjectKey(kind, itemId), false, false);
}

QVector<qint64> CPhantom::getSubjectIdList(PhantomAction_e kind) const
{
    // No list is kept as a field: the ids are read back from the parameter keys below
    // "Subject.<kind>".
    QVector<qint64> ids;
    for (long long id : getSubParameterIdList(QStringLiteral("Subject.%1").arg(int(kind))))
        ids.append(id);
    return ids;
}

double CPhantom::getInitialValue(const QString& name) const
{
    // UnsetValue is also the default, so 999999.0 itself can't serve as a real initial value.
    return getParameterDouble(QStringLiteral("Parameter.%1").arg(name), UnsetValue);
}

void CPhantom::setInitialValue(const QString& name, double value)
{
    setParameter(QStringLiteral("Parameter.%1").arg(name), value, UnsetValue);
}

bool CPhantom::getIsExternal() const { return getParameterBool(kExternal, false); }
void CPhantom::setIsExternal(bool external) { setParameter(kExternal, external, false); }
bool CPhantom::getIsShape() const { return getParameterBool(kIsShape, false); }
void CPhantom::setIsShape(bool shape) { setParameter(kIsShape, shape, false); }

// ---- Identity and editing ----------------------------------------------------------

void CPhantom::itemIdDeleted(qint64 itemId)
{
    // Both lists are cleared without asking which one holds the item; for an item in neither, this
    // just stores the default again.
    clearSubjectAction(itemId, PHANTOM_ACTION_REVIVE);
    clearSubjectAction(itemId, PHANTOM_ACTION_KILL);
    CNubraItem::itemIdDeleted(itemId);
}

void CPhantom::applyIdOffset(qint64 offset)
{
    // The two wildcards stand for the list and the item id, so one call covers both lists: with an
    // offset of 100, "Subject.1.42.Data" becomes "Subject.1.142.Data".
    applySubParameterOffset(QStringLiteral("Subject.*.*"), offset);
    CNubraItem::applyIdOffset(offset);
}

// ---- Selectables ---------------------------------------------------------------------

void CPhantom::createShapeSelectable(qint64 viewId, const std::function<bool(ISelectable*)>& push,
                                     const std::function<ISelectable*(qint64)>& make) const
{
    if (viewId == -1) {
        // Each real view comes back through the shape's createSelectable with its own id. Skipping
        // -1 keeps that call from entering this branch again without end.
        for (qint64 view : SimulationManager()->getSimulationViewIdList(m_nSimulationId))
            if (view != -1)
                createSelectable(view);
        return;
    }
    if (ISelectable* main = getMainSelectable(viewId)) {
        // The drawables are refreshed only if `push` took the selectable; they would otherwise
        // keep the placement they were prepared with.
        if (push(main))
            refreshDrawables(main);
        updateSelectableInItemPanel(-1);
    } else {
        // Only a view without a main selectable gets here, so repeated calls refresh the existing
        // one instead of adding a second. The result of `make` is used at once and must not be
        // null.
        make(viewId)->setIsMainSelectable(true);
    }
    connectParentChildSelectable(viewId);
}

void CPhantom::pushToSelectables(const std::function<bool(ISelectable*)>& push) const
{
    // The mask is -1 here, not the phantom mask that viewSelectables uses, so selectables of the
    // item are not filtered by kind.
    for (ISelectable* selectable : SelectableManager()->getItemSelectableList(-1, m_nSimulationId, m_nItemId, -1))
        if (push(selectable))
            refreshDrawables(selectable);
}

// ---- Input file ------------------------------------------------------------------------

QString CPhantom::headerCommand(PhantomHeader_e kind)
{
    // Kill and revive share the "-phantom" command; what tells them apart in the file is the label
    // and the "-revive" that headerEnd adds.
    return kind == PHANTOM_HEADER_SHAPE ? QStringLiteral("-shape") : QStringLiteral("-phantom");
}

QString CPhantom::headerLabel(PhantomHeader_e kind)
{
    // Indexed by PhantomHeader_e, so the order must follow the enum. A phantom named "Fin1" in the
    // file gets "kill_Fin1", "revive_Fin1" and "shape_Fin1".
    static const char* const words[] = {"kill", "revive", "shape"};
    return QStringLiteral("%1_%2").arg(QLatin1String(words[kind]), getNameInFile(-1));
}

QString CPhantom::sideWord() const
{
    return getIsExternal() ? QStringLiteral("outside") : QStringLiteral("inside");
}

QString CPhantom::headerEnd(PhantomHeader_e kind)
{
    return kind == PHANTOM_HEADER_REVIVE ? QStringLiteral("-revive\n") : QString();
}

void CPhantom::writeVertex(QTextStream& stream, const QString& name, const DVector3D& point, const QString& indent)
{
    stream << indent
           << QStringLiteral("-vertex %1 %2 %3 %4\n")
                  .arg(name, nubraNumber(point.x, 15), nubraNumber(point.y, 15), nubraNumber(point.z, 15));
}

void CPhantom::reportInputError(const QString& text)
{
    const QString title = QCoreApplication::translate("CPhantom", "Input Error");
    // Without a document window the message goes to the log, so a refused value is still reported.
    // The text is passed as an argument, not as the format, so a percent sign in it does no harm.
    if (IDocumentGui* gui = DocumentGui())
        gui->showCriticalMessage(title, text);
    else
        qWarning("%s: %s", qPrintable(title), qPrintable(text));
}

QVector<qint64> CPhantom::remainingSubjects(PhantomAction_e kind, const QVector<qint64>& excludedIds) const
{
    QVector<qint64> ids;
    for (qint64 id : getSubjectIdList(kind))
        if (!excludedIds.contains(id))
            ids.append(id);
    return ids;
}

QString CPhantom::initialValueLine(const CNubraSimulation& simulation) const
{
    // The solver settings decide which fractions are written. A fraction whose equation is not
    // solved stays stored in the phantom and appears again once the setting is turned on.
    const CSolver& solver = simulation.getSolver();
    const bool gas = solver.getParameterBool(QStringLiteral("Flow.SolveGas"), false);
    const bool vapor = solver.getParameterBool(QStringLiteral("Flow.SolveVapor"), false);
    QString line;
    for (const char* name : kInitialValueNames) {
        const QString key = QLatin1String(name);
        const double value = getInitialValue(key);
        if (value == UnsetValue)
            continue;
        if ((key == QLatin1String("GasFraction") && !gas) || (key == QLatin1String("VaporFraction") && !vapor))
            continue;
        // A value without a word in the input file is left out silently.
        const QString word = getBCParameterNameInFile(key);
        if (word.isEmpty())
            continue;
        const QString item = QStringLiteral("%1 = %2").arg(word, nubraNumber(value));
        // The first value opens the line and later ones are joined by commas, as in "-init a = 1,
        // b = 2". The line stays empty if nothing qualifies, and writeBlock then writes no shape
        // header.
        line = line.isEmpty() ? QStringLiteral("-init %1").arg(item) : QStringLiteral("%1, %2").arg(line, item);
    }
    return line;
}

bool CPhantom::exportInputFile(QTextStream& stream, const QVector<qint64>& excludedIds)
{
    // There is just one set of headers, so the set number is ignored. A shape that needs several
    // sets calls writeBlock with its own count and uses the number.
    return writeBlock(stream, excludedIds, 1,
                      [this, &stream](PhantomHeader_e kind, qint64) { return exportHeader(stream, kind); });
}

bool CPhantom::writeBlock(QTextStream& stream, const QVector<qint64>& excludedIds, qint64 headerCount,
                          const std::function<bool(PhantomHeader_e, qint64)>& writeHeader)
{
    // Fails for an unregistered simulation and for one of another class alike, before anything
    // reaches the stream.
    auto* simulation = dynamic_cast<CNubraSimulation*>(findSimulation());
    if (!simulation)
        return false;
    // Both values go into one arg() call, which fills the places in a single pass, so a "%2"
    // within the name is not replaced by the number.
    stream << QStringLiteral("# Phantom: %1 (%2)\n")
                  .arg(nubraLineText(getFullName()),
                       QString::number(simulation->takeInputFileNumber(ITEM_TYPE_PHANTOM)));

    // The exclusions count before the decision: a phantom whose kill subjects are all excluded
    // writes no kill header, rather than one with an empty list.
    const bool kills = !remainingSubjects(PHANTOM_ACTION_KILL, excludedIds).isEmpty();
    const bool revives = !remainingSubjects(PHANTOM_ACTION_REVIVE, excludedIds).isEmpty();
    const QString line = initialValueLine(*simulation);
    bool verticesWritten = false;
    bool status = true;
    // The vertices go once, before the first header that refers to them.
    auto vertices = [&]() {
        if (verticesWritten)
            return;
        // Set before writing, so a failed attempt is not repeated, and the fallback at the end
        // stays out as well.
        verticesWritten = true;
        if (status)
            status = writeVertices(stream);
    };
    auto subjects = [&](PhantomHeader_e header, PhantomAction_e list, qint64 set) {
        vertices();
        // The subject list belongs to the header just above it in the file, so it is written only
        // if that header succeeded.
        if (status)
            status = writeHeader(header, set) && exportSubjectList(stream, list, excludedIds);
    };
    // Each set repeats the same subjects and the same initial values. With two sets and only kill
    // subjects, the file gets the vertices, kill header 0 with its list, then kill header 1 with
    // its list.
    for (qint64 set = 0; set < headerCount; ++set) {
        if (kills)
            subjects(PHANTOM_HEADER_KILL, PHANTOM_ACTION_KILL, set);
        if (revives)
            subjects(PHANTOM_HEADER_REVIVE, PHANTOM_ACTION_REVIVE, set);
        if (!line.isEmpty()) {
            vertices();
            status = status && writeHeader(PHANTOM_HEADER_SHAPE, set);
            stream << line << "\n";
        }
    }
    // Nothing to cut and nothing to set: the shape alone, as a kill block.
    if (!verticesWritten && status) {
        // This calls exportHeader directly, not writeHeader, so the shape is written once whatever
        // headers a caller's function would produce.
        status = writeVertices(stream) && exportHeader(stream, PHANTOM_HEADER_KILL) &&
                 exportSubjectList(stream, PHANTOM_ACTION_KILL, excludedIds);
    }
    return status;
}

bool CPhantom::exportSubjectList(QTextStream& stream, PhantomAction_e kind, const QVector<qint64>& excludedIds)
{
    ISimulation* simulation = findSimulation();
    if (!simulation)
        return false;
    // Cutting is switched off for all first and then switched on per subject, so this line has to
    // lead. It is also written for an empty list.
    stream << "-chimera do.not.cut.holes.in all\n";
    for (qint64 id : remainingSubjects(kind, excludedIds)) {
        auto* item = dynamic_cast<CNubraItem*>(simulation->getItem(id, -1));
        // A subject that no longer resolves to a Nubra item is passed over, and the export goes
        // on.
        if (!item)
            continue;
        // A zone cut into crop pieces is named piece by piece; a zone of one
        // piece is written whole under its own name, as the zone is.
        auto* zone = item->getItemType() == ITEM_TYPE_ZONE ? dynamic_cast<CZone*>(item) : nullptr;
        // Pieces are counted from 0 here but named from 1: a zone of three pieces gives names
        // ending in "_Crop1", "_Crop2" and "_Crop3". These must be the names getNameInFile gives
        // the pieces elsewhere, or the cut lines refer to nothing.
        if (zone && zone->getIsCropped()) {
            for (qint64 piece = 0; piece < zone->getCropCount(); ++piece)
                stream << QStringLiteral("\t-chimera cut.holes.in %1\n").arg(item->getNameInFile(piece));
        } else {
            stream << QStringLiteral("\t-chimera cut.holes.in %1\n").arg(item->getNameInFile(-1));
        }
    }
    return true;
}
