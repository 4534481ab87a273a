// CSelectable is the base of every selectable kind: identity, tree links,
// owned drawables, data properties, bytes and the drawables' display properties.
#include "selectables/selectable.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "selectables/internal/fieldreader.h"
#include "selectables/internal/storedextremes.h"

#include "core/eventturns.h"
#include "core/storedstream.h"
#include "selectables/selectablemanager.h"
#include "simulation/drawablemanager.h"
#include "simulation/item.h"
#include "simulation/planeintersector.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"

#include <QIODevice>
#include <QJsonObject>

#include <cmath>
#include <limits>

// Carries out what the selectable kinds share, mostly by passing requests on to drawables. Setters
// walk the flat list from getDrawableList, so a group reaches its children's drawables at any
// depth; getters let the first drawable speak or merge them all, with special values for "none"
// and "mixed". Tree links are two-sided: setParent and addChild call each other and stop once the
// link is in place. Flags and texts without a field of their own live in named parameters. The
// counter here numbers the objects as they are constructed; it is a plain integer, so construction
// must stay on one thread.
qint64 g_nSelectableId = 0;

namespace
{
// Start value when looking for a smallest number; its negative, the lowest finite double, starts
// the search for a largest. The limits' min() would not do there, as it is the smallest positive
// number.
constexpr double kLargest = std::numeric_limits<double>::max();

// Tri-state of the drawables' flag: 0 off everywhere, 1 mixed, 2 on everywhere.
template <typename Get>
qint64 mergeFlags(const QVector<IDrawable*>& drawables, Get get)
{
    if (drawables.isEmpty()) {
        return 0;
    }
    const bool first = get(drawables.first());
    for (IDrawable* drawable : drawables) {
        if (get(drawable) != first) {
            return 1;
        }
    }
    return first ? 2 : 0;
}

// -1 for no drawables, -2 when they differ, else the common id.
template <typename Get>
qint64 mergeIds(const QVector<IDrawable*>& drawables, Get get)
{
    if (drawables.isEmpty()) {
        return -1;
    }
    const qint64 first = get(drawables.first());
    for (IDrawable* drawable : drawables) {
        if (get(drawable) != first) {
            return -2;
        }
    }
    // A common id of -1 cannot be told from an empty list.
    return first;
}

// Merges ids that may themselves be merged: 999999 stands for "nothing seen yet", and a -2 from
// one selectable makes the whole result -2. Ids 7, 7 give 7; 7, 8 give -2; a single -2 gives -2;
// an empty list gives -1.
template <typename Get>
qint64 mergeListIds(const QVector<ISelectable*>& list, Get get)
{
    qint64 running = 999999;
    for (ISelectable* selectable : list) {
        const qint64 id = get(selectable);
        if (running == 999999) {
            running = id;
        }
        if (id != running || running == -2) {
            return -2;
        }
    }
    return running == 999999 ? -1 : running;
}

// Merges the tri-states of several selectables into one. States 2, 2 give 2; 2, 0 give 1; and one
// selectable that is mixed in itself (1) makes the whole mixed, whatever the others say. An empty
// list counts as off.
template <typename Get>
qint64 mergeListFlags(const QVector<ISelectable*>& list, Get get)
{
    if (list.isEmpty()) {
        return 0;
    }
    const qint64 first = get(list.first());
    for (ISelectable* selectable : list) {
        const qint64 state = get(selectable);
        if (state != first || first == 1) {
            return 1;
        }
    }
    return first;
}

ISelectableRegistry* manager() { return SelectableManager(); }
}  // namespace

// A derived kind passes false and registers at the end of its own constructor: registering from
// here would show the manager an object whose derived part does not exist yet, with virtual calls
// still ending in this class.
CSelectable::CSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId, bool addToManager)
    : m_nSimulationId(simulationId), m_nViewId(viewId), m_nItemId(itemId), m_nId(g_nSelectableId++), m_nMask(mask)
{
    if (addToManager) {
        SelectableManager()->addSelectable(this);
    }
}

// Leaves the registry first, then cuts the links to parents and children, then gives up the
// drawables. Children are not deleted; they stay behind without a parent.
CSelectable::~CSelectable()
{
    unregister();
    if (ISelectable* parent = m_pParent) {
        // Cleared before the parent is called: its removeChild calls back setParent(nullptr),
        // which then finds nothing to change and returns at once.
        m_pParent = nullptr;
        parent->removeChild(this);
    }
    while (!m_possibleParents.isEmpty()) {
        // Taking the entry out before the call makes the loop end whatever the other side does;
        // the two loops over children rely on the same order.
        m_possibleParents.takeLast()->removeChild(this);
    }
    while (!m_children.isEmpty()) {
        m_children.takeLast()->setParent(nullptr, false);
    }
    while (!m_attachedChildren.isEmpty()) {
        m_attachedChildren.takeLast()->setParent(nullptr, true);
    }
    for (IDrawable* drawable : qAsConst(m_drawables)) {
        // Drawables are handed over through startDelete rather than deleted here, so they must not
        // be touched afterwards.
        drawable->startDelete();
    }
    m_drawables.clear();
}

// May be called more than once. Derived destructors call it first, while their overrides still
// answer virtual calls; by the time the base destructor calls it, the cleared flag makes it do
// nothing.
void CSelectable::unregister()
{
    if (m_bRegistered) {
        SelectableManager()->removeSelectable(this, false);
        m_bRegistered = false;
    }
}

// Records the state only and does not itself add or remove anything in the manager. The destructor
// and setParent go by this flag, so it has to match the registry.
void CSelectable::setIsRegistered(bool registered) { m_bRegistered = registered; }

// Writes the number of own drawables and then one byte array per drawable, in list order.
// Children's drawables are not included. The order matters, because loading pairs the arrays with
// drawables by position.
QByteArray CSelectable::saveDispToByteArray() const
{
    QVector<QByteArray> own;
    own.reserve(m_drawables.size());
    // Counts the bytes ahead so that the buffer grows once: 8 for the count, then a length of 4
    // and the content per drawable. Two drawables with 100 and 60 bytes need 8 + 104 + 64 = 176.
    int size = 8;
    for (IDrawable* drawable : m_drawables) {
        own.append(drawable->saveDispToByteArray());
        size += 4 + own.last().size();
    }
    QByteArray bytes;
    bytes.reserve(size);
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    stream << qint64(m_drawables.size());
    for (const QByteArray& drawable : qAsConst(own)) {
        stream << drawable;
    }
    return bytes;
}

bool CSelectable::loadDispFromByteArray(QByteArray bytes, double version)
{
    // Bytes equal to the present state are accepted without touching a drawable, at the price of
    // one save.
    if (bytes == saveDispToByteArray()) {
        return true;
    }
    CStoredStream stream(bytes);
    qint64 count = 0;
    stream >> count;
    // A differing number of drawables is refused before anything is changed.
    if (count != m_drawables.size()) {
        return false;
    }
    bool accepted = true;
    for (IDrawable* drawable : qAsConst(m_drawables)) {
        QByteArray own;
        stream >> own;
        accepted = drawable->loadDispFromByteArray(own, version);
        // Stops at the first refusal; the drawables before it keep the state they have just
        // loaded.
        if (!accepted) {
            break;
        }
    }
    return accepted;
}

// Loads only what differs between the two states, drawable by drawable. The caller vouches that
// current is the state the drawables have now: where both parts are equal the drawable is skipped
// without being asked.
bool CSelectable::loadDispOverByteArray(const QByteArray& bytes, const QByteArray& current, double version)
{
    // Each drawable's bytes, in the form saveDispToByteArray writes.
    const auto split = [this](const QByteArray& from, QVector<QByteArray>& parts) {
        CStoredStream stream(from);
        qint64 count = 0;
        stream >> count;
        // Both arrays must hold as many parts as there are drawables, or the parts could not be
        // paired by index.
        if (stream.status() != QDataStream::Ok || count != m_drawables.size()) {
            return false;
        }
        parts.resize(m_drawables.size());
        for (QByteArray& part : parts) {
            stream >> part;
        }
        return stream.status() == QDataStream::Ok;
    };
    QVector<QByteArray> own;
    QVector<QByteArray> had;
    if (!split(bytes, own) || !split(current, had)) {
        // If either array cannot be split, the plain load decides, including whether the bytes are
        // refused.
        return loadDispFromByteArray(bytes, version);
    }
    for (int i = 0; i < own.size(); ++i) {
        if (own.at(i) != had.at(i) && !m_drawables.at(i)->loadDispOverByteArray(own.at(i), had.at(i), version)) {
            return false;
        }
    }
    return true;
}

// Describes the selectable by its mask and its item's own description instead of by ids. Without
// an item, or when it is not found, the second part stays empty.
QByteArray CSelectable::saveIdentification() const
{
    QByteArray itemBytes;
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    const CItem* item = (simulation && m_nItemId != -1) ? simulation->getItem(m_nItemId, -1) : nullptr;
    if (item) {
        itemBytes = item->saveIdentification();
    }
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    stream << getMask() << itemBytes;
    return bytes;
}

bool CSelectable::isMatchIdentification(QByteArray bytes) const
{
    CStoredStream stream(bytes);
    qint64 mask = 0;
    stream >> mask;
    if (mask != getMask()) {
        return false;
    }
    QByteArray itemBytes;
    stream >> itemBytes;
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    // Empty item bytes stand for "no item" and give -1, so they match just a selectable whose item
    // id is -1. Otherwise the simulation searches for the described item, and the id found must be
    // this one's.
    const qint64 found = (simulation && !itemBytes.isEmpty()) ? simulation->searchItem(itemBytes) : -1;
    return found == m_nItemId;
}

void CSelectable::copySelectableData(const ISelectable* source)
{
    setIsMainSelectable(source->getIsMainSelectable());
    // The getter is virtual, so this stores the text the source composes at this moment. A kind
    // that overrides the getter goes on composing its own text and does not read the stored one.
    setStatusbarString(source->getStatusbarString());
    setIsSupportAnnotationColormap(source->getIsSupportAnnotationColormap());
    // What the copy can be asked for: an item sets these on its main
    // selectable after making it, and a copy for another view (a view split
    // as a copy) is not made again by its item, so without them its blocks
    // could not be cut by a plane nor searched for extremes.
    setCanCalculatePlaneIntersection(source->getCanCalculatePlaneIntersection());
    setCanCalculateISOSurface(source->getCanCalculateISOSurface());
    setCanCalculateScalarExtreme(source->getCanCalculateScalarExtreme());
    setCanIntegrateScalar(source->getCanIntegrateScalar());
    setCanIntegrateForce(source->getCanIntegrateForce());
    // Signals a mask change only if the masks differ; a copy constructed with the source's mask
    // stays quiet.
    setMask(source->getMask());
}

ISelectable* CSelectable::getParent() const { return m_pParent; }

// Moves this selectable under another parent, or under none for null, and keeps both sides in
// step. Naming the present parent again returns at once, which ends the mutual calls with addChild
// but also means that the attached flag cannot be changed this way.
void CSelectable::setParent(ISelectable* parent, bool attached)
{
    if (parent == this || parent == m_pParent) {
        return;
    }
    setIsAttachedToParent(attached);
    if (ISelectable* old = m_pParent) {
        // Cleared before the old parent is told: its removeChild calls setParent(nullptr, false),
        // which would otherwise run in full and overwrite the attached flag set just above.
        m_pParent = nullptr;
        old->removeChild(this);
    }
    // Has to be set before addChild, which calls setParent again with the same parent and relies
    // on the early return.
    m_pParent = parent;
    if (parent) {
        parent->addChild(this, attached);
    }
    // One handed over for deletion, or being deleted, was announced gone:
    // its parent's going (thousands of blocks with their walls deleted
    // together) tells nobody of it.
    if (m_bRegistered) {
        manager()->updateSelectable(this);
    }
}

bool CSelectable::getIsAttachedToParent() const { return m_bAttachedToParent; }
void CSelectable::setIsAttachedToParent(bool attached) { m_bAttachedToParent = attached; }
QVector<ISelectable*> CSelectable::getPossibleParentList() const { return m_possibleParents; }

// Besides being remembered as possible, the parent gets this selectable as an unattached child.
// Its addChild calls back setParent, so the parent added last also becomes the current one.
void CSelectable::addPossibleParent(ISelectable* parent)
{
    if (m_possibleParents.contains(parent)) {
        return;
    }
    m_possibleParents.append(parent);
    parent->addChild(this, false);
}

void CSelectable::removePossibleParent(ISelectable* parent)
{
    if (m_possibleParents.removeOne(parent)) {
        parent->removeChild(this);
    }
}

QVector<ISelectable*> CSelectable::getChildList() const { return m_children; }

// Can start a link by itself or be called from setParent. The child is listed before it is called
// back, so when its setParent comes here again the contains test ends the exchange.
void CSelectable::addChild(ISelectable* child, bool attached)
{
    if (child == this) {
        return;
    }
    QVector<ISelectable*>& list = attached ? m_attachedChildren : m_children;
    if (list.contains(child)) {
        return;
    }
    list.append(child);
    child->setParent(this, attached);
}

// Looks in both lists, since the caller does not say how the child was attached. The child leaves
// the list before it is called, so its own call back to removeChild finds nothing.
void CSelectable::removeChild(ISelectable* child)
{
    if (m_children.removeOne(child)) {
        child->setParent(nullptr, false);
    }
    if (m_attachedChildren.removeOne(child)) {
        child->setParent(nullptr, false);
    }
}

// Collects this selectable and its ancestors that fit the mask, nearest first. An attached one
// stops at itself unless climbAttached is set; the parents above are asked with true, so only the
// starting point can stop the climb.
QVector<ISelectable*> CSelectable::getSelectableAbove(qint64 mask, bool climbAttached)
{
    QVector<ISelectable*> list;
    // Fits when the own mask has no bit outside the given one: with mask 6, an own mask of 2 fits
    // and one of 10 (8 + 2) does not. An own mask of 0 fits any.
    if (mask == -1 || (getMask() & ~mask) == 0) {
        list.append(this);
    }
    if (climbAttached || !m_bAttachedToParent) {
        if (m_pParent) {
            list += m_pParent->getSelectableAbove(mask, true);
        }
        // Possible parents are added without their ancestors. One that is also the current parent
        // is then listed twice.
        if (mask == -1) {
            list += m_possibleParents;
        }
    }
    return list;
}

// Lists depth first with the own drawables ahead of the children's. The getters that ask the first
// drawable depend on this order: a group with drawables of its own answers from those, a group
// without them from its first child that has some.
QVector<IDrawable*> CSelectable::getDrawableList(bool withAttached) const
{
    QVector<IDrawable*> list = m_drawables;
    for (ISelectable* child : m_children) {
        list += child->getDrawableList(withAttached);
    }
    if (withAttached) {
        for (ISelectable* child : m_attachedChildren) {
            list += child->getDrawableList(true);
        }
    }
    return list;
}

// Asks the whole subtree, attached children included, and ends at the first hit. A drawable that
// is visible but has no content does not count, unlike in getVisible.
bool CSelectable::getDrawsAnything() const
{
    for (IDrawable* drawable : m_drawables)
        if (drawable->getVisible() && !drawable->getHasNothingToDraw())
            return true;
    for (const QVector<ISelectable*>* children : {&m_children, &m_attachedChildren})
        for (const ISelectable* child : *children)
            if (child->getDrawsAnything())
                return true;
    return false;
}

bool CSelectable::getIsMainSelectable() const { return getParameterBool(QStringLiteral("IsMainSelectable"), false); }
void CSelectable::setIsMainSelectable(bool main) { setParameter(QStringLiteral("IsMainSelectable"), main, false); }
bool CSelectable::getIsSelected() const { return m_bSelected; }
void CSelectable::setIsSelected(bool selected) { m_bSelected = selected; }
bool CSelectable::getIsHighlighted() const { return m_bHighlighted; }

void CSelectable::setIsHighlighted(bool highlighted)
{
    // The manager hears of real changes only; setting the same state again costs nothing.
    if (highlighted != m_bHighlighted) {
        m_bHighlighted = highlighted;
        SelectableManager()->highlightChanged(this);
    }
}

void CSelectable::doubleClicked() { emit SelectableManager()->SignalSelectableDoubleClicked(this); }
// Without a stored order the item id serves as the order.
qint64 CSelectable::getItemOrder() const { return getParameterInt(QStringLiteral("ItemOrder"), m_nItemId); }
void CSelectable::setItemOrder(qint64 order) { setParameter(QStringLiteral("ItemOrder"), order, m_nItemId); }
QString CSelectable::getStatusbarString() const { return getParameterString(QStringLiteral("StatusbarString"), QString()); }
void CSelectable::setStatusbarString(QString text) { setParameter(QStringLiteral("StatusbarString"), text, QString()); }
void CSelectable::setColumnCount(qint64 count) { setParameter(QStringLiteral("ColumnCount"), count, 1LL); }
qint64 CSelectable::getColumnCount() const { return getParameterInt(QStringLiteral("ColumnCount"), 1); }
qint64 CSelectable::getMask() const { return m_nMask; }

void CSelectable::setMask(qint64 mask)
{
    if (mask != getMask()) {
        // Sent after the new mask is stored, so a receiver that asks for the mask gets the new
        // one.
        m_nMask = mask;
        emit SelectableManager()->SignalSelectableMaskChanged(this);
    }
}

qint64 CSelectable::getBaseMask() const { return getParameterInt(QStringLiteral("BaseMask"), 0); }
void CSelectable::setBaseMask(qint64 mask) { setParameter(QStringLiteral("BaseMask"), mask, 0LL); }
void CSelectable::setUnifyType(qint64 type) { setParameter(QStringLiteral("UnifyType"), type, -1LL); }
qint64 CSelectable::getUnifyType() const { return getParameterInt(QStringLiteral("UnifyType"), -1); }

// Copies the display settings onto another selectable and its unattached children. Threshold and
// colormap range settings are not part of it.
void CSelectable::copyPropertiesTo(ISelectable* target) const
{
    target->setVisible(getVisible(false), false);
    target->setDisplayType(getDisplayType(), false);
    target->setScalarVariable(getScalarVariable(), false);
    // The vector settings are copied only while vectors are shown; otherwise the target keeps its
    // own.
    if (getDisplayType() == DISPLAY_VECTORS) {
        target->setVectorVariable(getVectorVariable(), false);
        target->setVectorHeadScale(getVectorHeadScale(), false);
        target->setVectorBodyScale(getVectorBodyScale(), false);
        target->setVectorPlane(getVectorPlane(), false);
        target->setVectorSkip(getVectorSkip(), false);
    }
    target->setColormap(getColormap(), false);
    target->setWireframeColor(getWireframeColor(), false);
    target->setShadeColor(getShadeColor(), false);
    target->setGeometricColor(getGeometricColor(), false);
    target->setLineThickness(getLineThickness(), false);
    target->setContourCount(getContourCount(), false);
    if (!m_drawables.isEmpty()) {
        // The drawable keeps a fraction while the setter takes whole percent. Rounding is needed
        // because 0.29 * 100.0 comes out just below 29 and a plain cast would give 28. Only an own
        // drawable is asked, so a pure group leaves the target's alpha as it is.
        target->setAlphaValue(qint64(std::round(m_drawables.first()->getAlphaValue() * 100.0)), false);
    }
}

// Gives this selectable's settings to those with the same mask in the same view and simulation,
// then refreshes the views once at the end instead of once per target.
void CSelectable::unifyToSelectable() const
{
    const QVector<ISelectable*> list = SelectableManager()->getSelectableList(m_nViewId, m_nSimulationId, getMask(), false);
    for (ISelectable* selectable : list) {
        if (selectable != this) {
            copyPropertiesTo(selectable);
            // In a scope of turns (the window's unify over thousands of
            // blocks) the window's events run between two slices.
            CEventTurns::take();
        }
    }
    if (ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId)) {
        simulation->refreshViews();
    }
}

qint64 CSelectable::getBaseDataDockMask() const { return getParameterInt(QStringLiteral("BaseDataDockMask"), 0); }
void CSelectable::setBaseDataDockMask(qint64 mask) { setParameter(QStringLiteral("BaseDataDockMask"), mask, 0LL); }
qint64 CSelectable::getSimulationId() const { return m_nSimulationId; }
void CSelectable::setSimulationId(qint64 simulationId) { m_nSimulationId = simulationId; }
qint64 CSelectable::getViewId() const { return m_nViewId; }

void CSelectable::setViewId(qint64 viewId)
{
    if (viewId == m_nViewId) {
        return;
    }
    m_nViewId = viewId;
    // The drawables of unattached children move along with the own ones; those of attached
    // children stay out.
    for (IDrawable* drawable : getDrawableList(false)) {
        DrawableManager()->moveDrawable(drawable, viewId);
    }
}

qint64 CSelectable::getItemId() const { return m_nItemId; }
void CSelectable::setItemId(qint64 itemId)
{
    if (itemId == m_nItemId) {
        return;
    }
    // Stored before the manager is told, so that it reads the new id. An unregistered selectable
    // changes its id silently.
    m_nItemId = itemId;
    if (m_bRegistered) {
        SelectableManager()->itemChanged(this);
    }
}
qint64 CSelectable::getId() const { return m_nId; }
void CSelectable::setId(qint64 id) { m_nId = id; }
bool CSelectable::getIsMarked() const { return m_bMarked; }
void CSelectable::setIsMarked(bool marked) { m_bMarked = marked; }
QIcon CSelectable::getIcon() const { return QIcon(); }

void CSelectable::refresh()
{
    for (IDrawable* drawable : getDrawableList(false)) {
        drawable->refresh();
    }
}

// The first drawable speaks for all; without drawables the answer is false.
bool CSelectable::getVisible(bool withAttached) const
{
    const QVector<IDrawable*> list = getDrawableList(withAttached);
    return !list.isEmpty() && list.first()->getVisible();
}

// Makes a setter that hands the value to the drawables of the whole subtree. They are called
// directly, so a child selectable's own override of the same setter is not run.
#define ORVEL_FORWARD(setter, type, call)                                                                    \
    void CSelectable::setter(type value, bool withAttached)                                                 \
    {                                                                                                        \
        for (IDrawable* drawable : getDrawableList(withAttached)) {                                          \
            drawable->call(value);                                                                           \
        }                                                                                                    \
    }

ORVEL_FORWARD(setVisible, bool, setVisible)
ORVEL_FORWARD(setNodeVisible, bool, setNodeVisible)
ORVEL_FORWARD(setDisplayType, DisplayType_e, setDisplayType)
ORVEL_FORWARD(setDrawContours, bool, setDrawContours)
ORVEL_FORWARD(setContourCount, qint64, setContourCount)
ORVEL_FORWARD(setVectorVariable, qint64, setVectorVariable)
ORVEL_FORWARD(setVectorPlane, qint64, setVectorPlane)
ORVEL_FORWARD(setVectorSkip, qint64, setVectorSkip)
ORVEL_FORWARD(setVectorHeadScale, double, setVectorHeadScale)
ORVEL_FORWARD(setVectorBodyScale, double, setVectorBodyScale)
ORVEL_FORWARD(setThresholdEnabled, bool, setThresholdEnabled)
ORVEL_FORWARD(setThresholdVariable, qint64, setThresholdVariable)
ORVEL_FORWARD(setThresholdRange, QPointF, setThresholdRange)
ORVEL_FORWARD(setGeometricColor, bool, setGeometricColor)
ORVEL_FORWARD(setShowHoles, bool, setShowHoles)
ORVEL_FORWARD(setShadeColor, const QColor&, setShadeColor)
ORVEL_FORWARD(setWireframeColor, const QColor&, setWireframeColor)
ORVEL_FORWARD(setLineThickness, const double&, setLineThickness)
ORVEL_FORWARD(setColormap, const CColormap&, setColormap)
ORVEL_FORWARD(setColormapRange, QPointF, setColormapRange)
ORVEL_FORWARD(setBindColormapToLocalRange, bool, setBindColormapToLocalRange)
ORVEL_FORWARD(setShowTransformPreview, bool, setShowTransformPreview)
#undef ORVEL_FORWARD

void CSelectable::setDisplayOnNodes(bool, bool) {}

void CSelectable::setAlphaValue(qint64 percent, bool withAttached)
{
    for (IDrawable* drawable : getDrawableList(withAttached)) {
        // Whole percent become a fraction: 40 gives 0.4.
        drawable->setAlphaValue(double(percent) / 100.0);
    }
}

// Written out rather than made by the macro because the manager has to be told as well, once,
// after the drawables have the new variable.
void CSelectable::setScalarVariable(qint64 variableId, bool withAttached)
{
    for (IDrawable* drawable : getDrawableList(withAttached)) {
        drawable->setScalarVariable(variableId);
    }
    manager()->updateSelectable(this);
}

void CSelectable::setTransformPreview(CTransform transform)
{
    for (IDrawable* drawable : getDrawableList(false)) {
        drawable->setTransformPreview(transform);
    }
}

void CSelectable::backupColormap()
{
    for (IDrawable* drawable : getDrawableList(false)) {
        drawable->backupColormap();
    }
}

void CSelectable::restoreColormap()
{
    for (IDrawable* drawable : getDrawableList(false)) {
        drawable->restoreColormap();
    }
}

// Makes a getter that asks the first drawable and ignores the others, so differing values go
// unnoticed. The last argument is the answer when there are no drawables.
#define ORVEL_FIRST(getter, type, call, empty)                                                               \
    type CSelectable::getter() const                                                                         \
    {                                                                                                        \
        const QVector<IDrawable*> list = getDrawableList(false);                                             \
        return list.isEmpty() ? type(empty) : type(list.first()->call());                                   \
    }

ORVEL_FIRST(getDisplayOnNodes, bool, getDisplayOnNodes, true)
ORVEL_FIRST(getGeometricColor, bool, getGeometricColor, false)
ORVEL_FIRST(getVectorPlane, qint64, getVectorPlane, -1)
ORVEL_FIRST(getVectorSkip, qint64, getVectorSkip, -1)
ORVEL_FIRST(getVectorHeadScale, double, getVectorHeadScale, -1.0)
ORVEL_FIRST(getVectorBodyScale, double, getVectorBodyScale, -1.0)
ORVEL_FIRST(getShadeColor, QColor, getShadeColor, QColor(0, 0, 0))
ORVEL_FIRST(getWireframeColor, QColor, getWireframeColor, QColor(0, 0, 0))
ORVEL_FIRST(getLineThickness, double, getLineThickness, -1.0)
ORVEL_FIRST(getColormap, CColormap, getColormap, CColormap())
ORVEL_FIRST(getColormapName, ColormapName_e, getColormapName, COLORMAP_RGB_LINEAR)
#undef ORVEL_FIRST

CAnnotationColormap* CSelectable::getAnnotationColormap() const
{
    const QVector<IDrawable*> list = getDrawableList(false);
    return list.isEmpty() ? nullptr : list.first()->getAnnotationColormap();
}

DisplayType_e CSelectable::getDisplayType() const
{
    const QVector<IDrawable*> list = getDrawableList(false);
    return (list.isEmpty() || !list.first()) ? DISPLAY_WIREFRAME : list.first()->getDisplayType();
}

qint64 CSelectable::getDrawContours() const
{
    return mergeFlags(getDrawableList(false), [](IDrawable* d) { return d->getDrawContours(); });
}

qint64 CSelectable::getThresholdEnabled() const
{
    return mergeFlags(getDrawableList(false), [](IDrawable* d) { return d->getThresholdEnabled(); });
}

qint64 CSelectable::getBindColormapToLocalRange() const
{
    return mergeFlags(getDrawableList(false), [](IDrawable* d) { return d->getBindColormapToLocalRange(); });
}

// Differing counts give -1 and no drawables give 0, so a caller has to check for -1 before using
// the result as a count.
qint64 CSelectable::getContourCount() const
{
    const QVector<IDrawable*> list = getDrawableList(false);
    if (list.isEmpty()) {
        return 0;
    }
    const qint64 first = list.first()->getContourCount();
    for (IDrawable* drawable : list) {
        if (drawable->getContourCount() != first) {
            return -1;
        }
    }
    return first;
}

qint64 CSelectable::getScalarVariable() const
{
    return mergeIds(getDrawableList(false), [](IDrawable* d) { return d->getScalarVariable(); });
}

qint64 CSelectable::getVectorVariable() const
{
    return mergeIds(getDrawableList(false), [](IDrawable* d) { return d->getVectorVariable(); });
}

qint64 CSelectable::getThresholdVariable() const
{
    return mergeIds(getDrawableList(false), [](IDrawable* d) { return d->getThresholdVariable(); });
}

// Two inverted ranges serve as marks: (1, 0) for no drawables and (2, 0) for drawables that
// differ. Both have x above y, so a properly ordered range is not mistaken for them.
QPointF CSelectable::getThresholdRange() const
{
    const QVector<IDrawable*> list = getDrawableList(false);
    if (list.isEmpty()) {
        return QPointF(1, 0);
    }
    const QPointF first = list.first()->getThresholdRange();
    for (IDrawable* drawable : list) {
        if (drawable->getThresholdRange() != first) {
            return QPointF(2, 0);
        }
    }
    return first;
}

// Lists the scalar variables in use once each, in drawable order. An id of -1 is listed like any
// other.
QVector<qint64> CSelectable::getVariableIdList() const
{
    QVector<qint64> ids;
    for (IDrawable* drawable : getDrawableList(false)) {
        const qint64 id = drawable->getScalarVariable();
        if (!ids.contains(id)) {
            ids.append(id);
        }
    }
    return ids;
}

// Joins the drawables' ranges. One with x above y holds no values and is skipped: (2, 5), (1, 0)
// and (3, 9) give (2, 9). If none is left, valid stays false and the returned (0, 0) means
// nothing.
QPointF CSelectable::getVariableRange(bool& valid) const
{
    valid = false;
    QPointF range(0, 0);
    for (IDrawable* drawable : getDrawableList(false)) {
        const QPointF own = drawable->getVariableRange();
        if (own.x() > own.y()) {
            continue;
        }
        if (!valid) {
            range = own;
            valid = true;
        } else {
            range.setX(qMin(range.x(), own.x()));
            range.setY(qMax(range.y(), own.y()));
        }
    }
    return range;
}

// Finds the smallest of the drawables' minima and its position. On equal values the earlier
// drawable keeps the place, and a NaN is not taken since it compares false. Without a find, value
// stays at kLargest and must not be used as data.
DVector3D CSelectable::getMinimum(double& value) const
{
    DVector3D position;
    value = kLargest;
    for (IDrawable* drawable : getDrawableList(false)) {
        double own = 0;
        const DVector3D at = drawable->getMinimum(own);
        if (own < value) {
            value = own;
            position = at;
        }
    }
    return position;
}

// Mirrors getMinimum; here -kLargest in value means that nothing was found.
DVector3D CSelectable::getMaximum(double& value) const
{
    DVector3D position;
    value = -kLargest;
    for (IDrawable* drawable : getDrawableList(false)) {
        double own = 0;
        const DVector3D at = drawable->getMaximum(own);
        if (own > value) {
            value = own;
            position = at;
        }
    }
    return position;
}

// Lower corner of the box around the visible drawables. With none visible all three coordinates
// stay at kLargest, and getXYZMaximum gives -kLargest: an inverted box that leaves others
// unchanged when merged by minimum and maximum.
DVector3D CSelectable::getXYZMinimum() const
{
    DVector3D low(kLargest, kLargest, kLargest);
    for (IDrawable* drawable : getDrawableList(false)) {
        if (drawable->getVisible()) {
            const DVector3D own = drawable->getXYZMinimum();
            for (int k = 0; k < 3; ++k) {
                low[k] = qMin(low[k], own[k]);
            }
        }
    }
    return low;
}

DVector3D CSelectable::getXYZMaximum() const
{
    DVector3D high(-kLargest, -kLargest, -kLargest);
    for (IDrawable* drawable : getDrawableList(false)) {
        if (drawable->getVisible()) {
            const DVector3D own = drawable->getXYZMaximum();
            for (int k = 0; k < 3; ++k) {
                high[k] = qMax(high[k], own[k]);
            }
        }
    }
    return high;
}

// Joins the ranges of visible drawables that have a scalar variable: the range of the prepared
// data if dataRange is set, otherwise that of the colormap. If none qualifies, the inverted start
// range comes back, so callers have to check that x is not above y.
QPointF CSelectable::getColormapRange(bool dataRange) const
{
    QPointF range(kLargest, -kLargest);
    for (IDrawable* drawable : getDrawableList(false)) {
        if (!drawable->getVisible() || drawable->getScalarVariable() == -1) {
            continue;
        }
        const QPointF own = dataRange ? drawable->getPreparedVariableRange() : drawable->getColormapRange();
        range.setX(qMin(range.x(), own.x()));
        range.setY(qMax(range.y(), own.y()));
    }
    return range;
}

bool CSelectable::getIsSupportAnnotationColormap() const
{
    return getParameterBool(QStringLiteral("IsSupportAnnotationColormap"), false);
}

void CSelectable::setIsSupportAnnotationColormap(bool support)
{
    setParameter(QStringLiteral("IsSupportAnnotationColormap"), support, false);
}

QVector<qint64> CSelectable::getAnalyzeDataFilterList() const
{
    return getParameterIntList(QStringLiteral("AnalyzeDataFilterList"), QVector<long long>());
}

void CSelectable::setAnalyzeDataFilterList(QVector<qint64> types)
{
    setParameter(QStringLiteral("AnalyzeDataFilterList"), types, QVector<long long>());
}

// Answers from the own flag first. Failing that, a main selectable asks the main selectables of
// its item's children in the same view, and one yes is enough. The query is the very getter that
// called, so the question goes down the item tree level by level; key and query must therefore
// belong together.
bool CSelectable::canAddTo(const char* key, bool (ISelectable::*query)() const) const
{
    if (getParameterBool(key, false)) {
        return true;
    }
    if (!getIsMainSelectable()) {
        return false;
    }
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    const CItem* item = simulation ? simulation->getItem(m_nItemId, -1) : nullptr;
    if (!item) {
        return false;
    }
    for (qint64 childId : item->getChildIdList(-1, false)) {
        const CItem* child = simulation->getItem(childId, -1);
        // A child item may have no main selectable in this view; it is then passed over.
        const ISelectable* main = child ? child->getMainSelectable(m_nViewId) : nullptr;
        if (main && (main->*query)()) {
            return true;
        }
    }
    return false;
}

bool CSelectable::getCanAddToCoordinateSurface() const
{
    // The same parameter that setCanCalculatePlaneIntersection writes, so setting that flag also
    // makes this getter true.
    return canAddTo("CanCalculatePlaneIntersection", &ISelectable::getCanAddToCoordinateSurface);
}

bool CSelectable::getCanAddToISOSurface() const
{
    return canAddTo("CanCalculateISOSurface", &ISelectable::getCanAddToISOSurface);
}

bool CSelectable::getCanAddToScalarExtreme() const
{
    return canAddTo("CanCalculateScalarExtreme", &ISelectable::getCanAddToScalarExtreme);
}

// Makes a getter and setter pair on one named parameter, so the two cannot drift apart in the key.
// A flag that was not set reads as false.
#define ORVEL_FLAG(getter, setter, key)                                                                      \
    bool CSelectable::getter() const { return getParameterBool(QStringLiteral(key), false); }                \
    void CSelectable::setter(bool can) { setParameter(QStringLiteral(key), can, false); }

ORVEL_FLAG(getCanCalculatePlaneIntersection, setCanCalculatePlaneIntersection, "CanCalculatePlaneIntersection")
ORVEL_FLAG(getCanCalculateISOSurface, setCanCalculateISOSurface, "CanCalculateISOSurface")
ORVEL_FLAG(getCanCalculateScalarExtreme, setCanCalculateScalarExtreme, "CanCalculateScalarExtreme")
ORVEL_FLAG(getCanIntegrateScalar, setCanIntegrateScalar, "CanIntegrateScalar")
ORVEL_FLAG(getCanIntegrateForce, setCanIntegrateForce, "CanIntegrateForce")
#undef ORVEL_FLAG

QJsonArray CSelectable::saveDrawablesToJson() const
{
    // One entry per own drawable in list order; loadDrawablesFromJson pairs them by position.
    QJsonArray array;
    for (IDrawable* drawable : m_drawables) {
        array.append(drawable->saveDispToJson());
    }
    return array;
}

bool CSelectable::loadDrawablesFromJson(const QJsonArray& array, double version)
{
    // As with the byte form, a differing count is refused untouched, while a refusal further on
    // leaves the earlier drawables loaded.
    if (array.size() != m_drawables.size()) {
        return false;
    }
    bool accepted = true;
    for (int i = 0; i < m_drawables.size(); ++i) {
        accepted = m_drawables[i]->loadDispFromJson(array.at(i).toObject(), version);
        if (!accepted) {
            break;
        }
    }
    return accepted;
}

// Each selectable's answer is already merged over its drawables, so a -2 can come from within one
// selectable as well as from a difference between two.
qint64 CSelectable::getScalarVariable(const QVector<ISelectable*>& list)
{
    return mergeListIds(list, [](ISelectable* s) { return s->getScalarVariable(); });
}

qint64 CSelectable::getVectorVariable(const QVector<ISelectable*>& list)
{
    return mergeListIds(list, [](ISelectable* s) { return s->getVectorVariable(); });
}

qint64 CSelectable::getThresholdVariable(const QVector<ISelectable*>& list)
{
    return mergeListIds(list, [](ISelectable* s) { return s->getThresholdVariable(); });
}

qint64 CSelectable::getThresholdEnabled(const QVector<ISelectable*>& list)
{
    return mergeListFlags(list, [](ISelectable* s) { return s->getThresholdEnabled(); });
}

qint64 CSelectable::getBindColormapToLocalRange(const QVector<ISelectable*>& list)
{
    return mergeListFlags(list, [](ISelectable* s) { return s->getBindColormapToLocalRange(); });
}

QPointF CSelectable::getThresholdRange(const QVector<ISelectable*>& list)
{
    const QPointF unset(999999, 999999);
    QPointF running = unset;
    for (ISelectable* selectable : list) {
        const QPointF range = selectable->getThresholdRange();
        if (running == unset) {
            running = range;
        }
        if (range != running) {
            return running;
        }
        if (running == QPointF(2, 0)) {
            return running;
        }
    }
    return running == unset ? QPointF(1, 0) : running;
}

void CSelectable::calculatePlaneIntersection(double timeCode, DVector4D plane, QVector<DVector3D>& points,
                                             QVector<IVector3D>& nodeA, QVector<IVector3D>& nodeB,
                                             QVector<double>& factors, QVector<IVector3D>& triangles,
                                             QVector<QVector<qint64>>& polygons,
                                             QVector<qint64>& uniquePoints) const
{
    // For any other selectable the output lists stay as the caller passed them, so they should
    // come in empty.
    if (!getIsMainSelectable())
        return;
    CPlaneIntersector::cutItemGrid(m_nSimulationId, m_nItemId, timeCode, plane, points, nodeA, nodeB, factors,
                                   triangles, polygons, uniquePoints);
}

QPair<double, double> CSelectable::calculatePlaneNormalRange(DVector3D normal, double timeCode) const
{
    // The inverted pair (1, 0) says that there is no range.
    if (!getIsMainSelectable())
        return qMakePair(1.0, 0.0);
    return CPlaneIntersector::itemGridNormalRange(m_nSimulationId, m_nItemId, normal, timeCode);
}

// Searches the children first and then, if allowed, the own grid, keeping one running result.
// Comparisons are strict, so on equal values the place found first stays. Attached children are
// not asked.
SScalarExtreme CSelectable::getScalarExtreme(qint64 variableId) const
{
    SScalarExtreme result(getId());
    for (const ISelectable* child : m_children) {
        const SScalarExtreme own = child->getScalarExtreme(variableId);
        if (!own.isFound())
            continue;
        if (own.minimumValue < result.minimumValue) {
            result.minimumValue = own.minimumValue;
            result.minimumPosition = own.minimumPosition;
            result.minimumIJK = own.minimumIJK;
            result.minimumNodeIndex = own.minimumNodeIndex;
            // Names the direct child as owner even when the value was found further down in its
            // subtree.
            result.minimumOwnerId = child->getId();
        }
        if (own.maximumValue > result.maximumValue) {
            result.maximumValue = own.maximumValue;
            result.maximumPosition = own.maximumPosition;
            result.maximumIJK = own.maximumIJK;
            result.maximumNodeIndex = own.maximumNodeIndex;
            result.maximumOwnerId = child->getId();
        }
    }

    // From here on each early return hands back what the children found, not an empty result.
    if (!getCanCalculateScalarExtreme())
        return result;
    ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    CItem* item = simulation ? simulation->getItem(m_nItemId, -1) : nullptr;
    // Type 0 means there is nothing to search, type 2 is read by node number, and other types are
    // read as blocks by i, j, k.
    const qint64 type = item ? item->getGridType() : 0;
    const IVariable* variable = SFieldReader::variable(variableId);
    if (type == 0 || !variable)
        return result;
    const double timeCode = SimulationManager()->getSimulationTimeCode(m_nViewId, m_nSimulationId, false);
    // Declared ahead of the readers and therefore destroyed after them, so what is handed to it is
    // still held while they read.
    CDisposer disposer;
    IGrid* grid = GridManager()->getTransformGrid(m_nSimulationId, m_nItemId, timeCode);
    disposer << grid;
    const SFieldReader values = SFieldReader::fetch(variable, m_nSimulationId, m_nItemId, timeCode, disposer);
    if (!grid || !values)
        return result;
    // An evaluation of a formula's values the user stopped finds nothing.
    if (!values.evaluate())
        return result;
    // The hole variable is chosen by the position of the values, so that one index addresses both
    // a value and its hole mark.
    const SFieldReader holes = SFieldReader::fetch(SFieldReader::holeVariable(m_nSimulationId, values.position),
                                                   m_nSimulationId, m_nItemId, timeCode, disposer);
    // Offers one value to both ends. The two tests are independent, because the first value taken
    // may be smallest and largest at once. A node of -1 means the place is given by ijk. The
    // position is looked up only when the value wins, which keeps the scan cheap.
    auto take = [&](double v, IGrid* positions, const IVector3D& ijk, qint64 node) {
        if (v < result.minimumValue) {
            result.minimumValue = v;
            result.minimumPosition = node >= 0 ? positions->getP(node) : positions->getP(ijk);
            // A place found by node number gets a zero ijk, so the node index alone identifies it.
            result.minimumIJK = node >= 0 ? IVector3D(0, 0, 0) : ijk;
            result.minimumNodeIndex = node;
            result.minimumOwnerId = getId();
        }
        if (v > result.maximumValue) {
            result.maximumValue = v;
            result.maximumPosition = node >= 0 ? positions->getP(node) : positions->getP(ijk);
            result.maximumIJK = node >= 0 ? IVector3D(0, 0, 0) : ijk;
            result.maximumNodeIndex = node;
            result.maximumOwnerId = getId();
        }
    };
    if (type == 2) {
        const qint64 count = grid->getNodeCount();
        for (qint64 n = 0; n < count; ++n) {
            // Only a mark of exactly 1.0 lets a node count; without hole data all nodes do.
            if (holes && holes.atIndex(n) != 1.0)
                continue;
            take(values.atIndex(n), grid, IVector3D(0, 0, 0), n);
        }
        return result;
    }
    // Cell values of a block lie at the cell centres of its sub-item 1 grid
    // when there is one.
    IGrid* positions = grid;
    if (values.position == POSITION_CELL_CENTERS) {
        if (IGrid* cells = GridManager()->getGrid(m_nSimulationId, m_nItemId, 1, timeCode)) {
            disposer << cells;
            positions = cells;
        }
    }
    const IVector3D first = grid->getMinIndex(), last = grid->getMaxIndex();
    StoredExtremes::SPlaces places;
    // If the places are already known, just these are offered and the scan is skipped. They still
    // compete with the children's: with children at 1 and 5 and stored extremes 2 and 9, the
    // minimum stays the child's 1 and the maximum becomes 9.
    if (StoredExtremes::find(values, holes, first, last, places)) {
        if (places.hasMinimum)
            take(places.minimum, positions, places.minimumIJK, -1);
        if (places.hasMaximum)
            take(places.maximum, positions, places.maximumIJK, -1);
        return result;
    }
    // Both ends of the index range are included. With k running fastest and strict comparisons,
    // equal values resolve to the lowest i, then j, then k.
    for (qint64 i = first.x; i <= last.x; ++i)
        for (qint64 j = first.y; j <= last.y; ++j)
            for (qint64 k = first.z; k <= last.z; ++k) {
                const IVector3D ijk(i, j, k);
                if (holes.isHole(ijk))
                    continue;
                take(values.at(ijk), positions, ijk, -1);
            }
    return result;
}
