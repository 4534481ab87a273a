// The surface selectable: construction, range changes that tell the
// manager, faces, node and cell display, adjacency, the sweep animation and
// identification.
#include "selectables/surfaceselectable.h"

#include "core/disposer.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "render/surfacedrawable.h"
#include "selectables/itemselectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/item.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"

#include <QDataStream>

#include <cmath>

QVector<CSurfaceSelectable*> CSurfaceSelectable::s_animatingSurfaces;

namespace
{
IVector3D dimensionOf(qint64 simulationId, qint64 itemId, bool* found)
{
    ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    CItem* item = simulation ? simulation->getItem(itemId, -1) : nullptr;
    if (found)
        *found = item != nullptr;
    return item ? item->getDimension() : IVector3D(0, 0, 0);
}

QString directionLetter(Direction_e direction)
{
    return direction == DIRECTION_I ? QStringLiteral("I") : direction == DIRECTION_J ? QStringLiteral("J")
                                                                                      : QStringLiteral("K");
}

void writeVector(QDataStream& stream, const IVector3D& v) { stream << qint64(v.x) << qint64(v.y) << qint64(v.z); }

IVector3D readVector(QDataStream& stream)
{
    qint64 x = 0, y = 0, z = 0;
    stream >> x >> y >> z;
    return IVector3D(x, y, z);
}
} // namespace

CSurfaceSelectable::CSurfaceSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId,
                                       bool addToManager)
    : CSelectable(mask, simulationId, viewId, itemId, false)
{
    initialise(new CSurfaceDrawable(simulationId, viewId, itemId));
    setAnalyzeDataFilterList({0});
    m_nFace = -1;
    if (addToManager)
        SelectableManager()->addSelectable(this);
}

CSurfaceSelectable::CSurfaceSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId, Face_e face,
                                       bool addToManager)
    : CSelectable(mask, simulationId, viewId, itemId, false)
{
    const IVector3D dimension = dimensionOf(simulationId, itemId, nullptr);
    const Direction_e d = Direction_e(int(face) / 2);
    IVector3D constant(1, 1, 1);
    if (int(face) % 2 == 1)
        constant[d] = dimension[d];
    initialise(new CSurfaceDrawable(simulationId, viewId, itemId, d, constant, IVector3D(1, 1, 1), dimension));
    setMask(mask);
    setAnalyzeDataFilterList({0});
    m_nFace = -1;
    if (addToManager)
        SelectableManager()->addSelectable(this);
}

CSurfaceSelectable::CSurfaceSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId,
                                       Direction_e direction, qint64 index, IVector3D ijkMin, IVector3D ijkMax,
                                       bool addToManager)
    : CSelectable(mask, simulationId, viewId, itemId, false)
{
    IVector3D constant(1, 1, 1);
    constant[direction] = index;
    initialise(new CSurfaceDrawable(simulationId, viewId, itemId, direction, constant, ijkMin, ijkMax));
    setMask(mask);
    setAnalyzeDataFilterList({0});
    m_nFace = -1;
    if (addToManager)
        SelectableManager()->addSelectable(this);
}

void CSurfaceSelectable::initialise(CSurfaceDrawable* drawable)
{
    setUnifyType(0);
    setColumnCount(3);
    setCanCalculatePlaneIntersection(true);
    setCanCalculateScalarExtreme(true);
    setCanIntegrateForce(true);
    setCanIntegrateScalar(true);
    setBaseMask(1);
    setBaseDataDockMask(1);
    setIsSupportAnnotationColormap(true);
    m_pDrawable = drawable;
    drawable->setSelectable(this);
    m_drawables.append(drawable);
}

CSurfaceSelectable::~CSurfaceSelectable()
{
    s_animatingSurfaces.removeAll(this);
    unregister();
}

IVector3D CSurfaceSelectable::itemDimension(bool* found) const
{
    return dimensionOf(getSimulationId(), getItemId(), found);
}

// ---- Patch -------------------------------------------------------------------

void CSurfaceSelectable::setConstantDirection(Direction_e direction) { m_pDrawable->setConstantDirection(direction); }
Direction_e CSurfaceSelectable::getConstantDirection() const { return m_pDrawable->m_eConstantDirection; }

void CSurfaceSelectable::setConstantValue(Direction_e direction, qint64 value)
{
    m_pDrawable->setConstantValue(direction, value);
    SelectableManager()->updateSelectable(this);
}

void CSurfaceSelectable::setConstantValue(IVector3D value)
{
    m_pDrawable->setConstantValue(value);
    SelectableManager()->updateSelectable(this);
}

IVector3D CSurfaceSelectable::getConstantValue() const { return m_pDrawable->m_constantValue; }

qint64 CSurfaceSelectable::getConstantValue(Direction_e direction) const
{
    return m_pDrawable->m_constantValue[direction];
}

void CSurfaceSelectable::setIJKMin(IVector3D value)
{
    if (value == m_pDrawable->m_ijkMin)
        return;
    m_pDrawable->setIJKMin(value);
    SelectableManager()->updateSelectable(this);
}

void CSurfaceSelectable::setIJKMin(Direction_e direction, qint64 value)
{
    if (value == m_pDrawable->m_ijkMin[direction])
        return;
    m_pDrawable->setIJKMin(direction, value);
    SelectableManager()->updateSelectable(this);
}

IVector3D CSurfaceSelectable::getIJKMin() const { return m_pDrawable->m_ijkMin; }

void CSurfaceSelectable::setIJKMax(IVector3D value)
{
    if (value == m_pDrawable->m_ijkMax)
        return;
    m_pDrawable->setIJKMax(value);
    SelectableManager()->updateSelectable(this);
}

void CSurfaceSelectable::setIJKMax(Direction_e direction, qint64 value)
{
    if (value == m_pDrawable->m_ijkMax[direction])
        return;
    m_pDrawable->setIJKMax(direction, value);
    SelectableManager()->updateSelectable(this);
}

IVector3D CSurfaceSelectable::getIJKMax() const { return m_pDrawable->m_ijkMax; }

DVector3D CSurfaceSelectable::getXYZ() const
{
    return getParameterDVector3D(QStringLiteral("XYZ"), DVector3D(0.0, 0.0, 0.0));
}

void CSurfaceSelectable::setXYZMin(DVector3D value)
{
    setIJKMin(IVector3D(qint64(std::trunc(value.x)), qint64(std::trunc(value.y)), qint64(std::trunc(value.z))));
}

void CSurfaceSelectable::setXYZMax(DVector3D value)
{
    setIJKMax(IVector3D(qint64(std::trunc(value.x)), qint64(std::trunc(value.y)), qint64(std::trunc(value.z))));
}

// ---- Faces -------------------------------------------------------------------

qint64 CSurfaceSelectable::getFace() const
{
    if (m_nFace != -1)
        return m_nFace;
    bool found = false;
    const IVector3D dimension = itemDimension(&found);
    if (!found)
        return -1;
    const Direction_e d = getConstantDirection();
    const qint64 v = getConstantValue(d);
    if (v == 1)
        return 2 * qint64(d);
    if (v == dimension[d])
        return 2 * qint64(d) + 1;
    return -1;
}

void CSurfaceSelectable::setFace(qint64 face)
{
    if (face < 0 || face > 5)
        return;
    m_nFace = face;
    bool found = false;
    const IVector3D dimension = itemDimension(&found);
    if (!found)
        return;
    const Direction_e d = Direction_e(face / 2);
    setConstantDirection(d);
    setConstantValue(d, face % 2 == 1 ? dimension[d] : 1);
    SelectableManager()->updateSelectable(this);
}

// ---- Node and cell display ---------------------------------------------------

void CSurfaceSelectable::setDisplayOnNodes(bool onNodes, bool withAttached)
{
    bool found = false;
    const IVector3D nodes = itemDimension(&found);
    if (!found || onNodes == getDisplayOnNodes())
        return;
    IVector3D cells;
    for (int k = 0; k < 3; ++k)
        cells[k] = qMax<qint64>(nodes[k] - 1, 1);
    const IVector3D& newBound = onNodes ? nodes : cells;
    const IVector3D& oldBound = onNodes ? cells : nodes;
    auto moved = [&](IVector3D v) {
        for (int k = 0; k < 3; ++k)
            if (v[k] == oldBound[k])
                v[k] = newBound[k];
        return v;
    };
    const IVector3D low = moved(getIJKMin()), high = moved(getIJKMax()), constant = moved(getConstantValue());
    setIJKMin(low);
    setIJKMax(high);
    setConstantValue(constant);
    for (IDrawable* drawable : getDrawableList(withAttached))
        drawable->setDisplayOnNodes(onNodes);
    emit SelectableManager()->SignalSelectableDisplayOnNodes(this);
}

// ---- Adjacency and search tree -----------------------------------------------

bool CSurfaceSelectable::isAdjacent(CSurfaceSelectable* other)
{
    if (!other)
        return false;
    const qint64 a = getFace(), b = other->getFace();
    if (a == -1 || b == -1)
        return false;
    const double time = SimulationManager()->getSimulationTimeCode(getViewId(), getSimulationId(), false);
    CDisposer disposer;
    IGrid* g1 = GridManager()->getTransformGrid(getSimulationId(), getItemId(), time);
    disposer << g1;
    IGrid* g2 = GridManager()->getTransformGrid(other->getSimulationId(), other->getItemId(), time);
    disposer << g2;
    if (!g1 || !g2)
        return false;
    for (qint64 i = 0; i < 4; ++i)
        for (qint64 j = 0; j < 4; ++j)
            if (g1->EdgeAdjacent(Face_e(a), i, g2, Face_e(b), j))
                return true;
    return false;
}

bool CSurfaceSelectable::createBinaryTree()
{
    const qint64 face = getFace();
    if (face == -1)
        return false;
    const double time = SimulationManager()->getSimulationTimeCode(getViewId(), getSimulationId(), false);
    CDisposer disposer;
    IGrid* grid = GridManager()->getTransformGrid(getSimulationId(), getItemId(), time);
    disposer << grid;
    return grid && grid->CreateBinaryTree(Face_e(face));
}

// ---- Sweep animation ---------------------------------------------------------

void CSurfaceSelectable::setAnimating(bool on)
{
    if (on == m_bAnimating)
        return;
    m_bAnimating = on;
    if (!on) {
        s_animatingSurfaces.removeAll(this);
        if (m_bStartSaved) {
            setConstantValue(m_eSavedDirection, m_nSavedIndex);
            m_dSweepPosition = double(m_nSavedIndex);
            m_bStartSaved = false;
        }
        return;
    }
    const Direction_e d = getConstantDirection();
    const qint64 v = getConstantValue(d);
    m_dSweepPosition = double(v);
    m_eSavedDirection = d;
    m_nSavedIndex = v;
    m_bStartSaved = true;
    if (!s_animatingSurfaces.contains(this))
        s_animatingSurfaces.append(this);
}

void CSurfaceSelectable::advanceAnimByFrames(qint64 frames)
{
    const qint64 m = m_nSweepMin, M = m_nSweepMax;
    if (frames == 0 || M <= m)
        return;
    const double s = double(M - m) * 0.005 * double(m_nSweepSpeed);
    const Direction_e d = getConstantDirection();
    const qint64 c = getConstantValue(d);
    double p = m_dSweepPosition;
    if (p < double(m - 1) || p > double(M + 1) || std::fabs(p - double(c)) > 1.5)
        p = double(c);
    int w = ((frames < 0) != m_bSweepForward) ? 1 : -1;
    const qint64 count = frames < 0 ? -frames : frames;
    for (qint64 f = 0; f < count; ++f) {
        double h = p + double(w) * s;
        if (m_nSweepMode == 1) {
            if (h >= double(M)) {
                h = double(M) - (h - double(M));
                w = -1;
            }
            if (h <= double(m)) {
                h = double(m) + (double(m) - h);
                w = 1;
            }
        } else if (h > double(M)) {
            h = double(m) + (h - double(M));
        } else if (h < double(m)) {
            h = double(M) - (double(m) - h);
        }
        p = h > double(M) ? double(M) : h < double(m) ? double(m) : h;
    }
    m_dSweepPosition = p;
    m_bSweepForward = w > 0;
    const qint64 k = qBound(m, qint64(std::floor(p + 0.5)), M);
    if (k != c)
        setConstantValue(d, k);
}

// ---- Texts, duplicates and identification ------------------------------------

QString CSurfaceSelectable::getStatusbarString() const
{
    const Direction_e d = getConstantDirection();
    return QStringLiteral("Surface %2 = %3 [%1]")
        .arg(CItemSelectable::getItemStatusbarString(getSimulationId(), getItemId()), directionLetter(d),
             QString::number(getConstantValue(d)));
}

QString CSurfaceSelectable::getColumnText(qint64 column) const
{
    const Direction_e d = getConstantDirection();
    switch (column) {
    case 0:
        return CItemSelectable::getItemColumnText(getSimulationId(), getItemId(), 0, getColumnCount());
    case 1:
        return directionLetter(d);
    case 2:
        return QString::number(getConstantValue(d));
    default:
        return QStringLiteral(" ");
    }
}

ISelectable* CSurfaceSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    const Direction_e d = getConstantDirection();
    auto* duplicate = new CSurfaceSelectable(getMask(), getSimulationId(), viewId, itemId, d, getConstantValue(d),
                                             getIJKMin(), getIJKMax(), true);
    duplicate->copySelectableData(this);
    duplicate->loadDispFromByteArray(saveDispToByteArray(), 1.7);
    return duplicate;
}

QByteArray CSurfaceSelectable::saveIdentification() const
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << CSelectable::saveIdentification() << qint64(getConstantDirection());
    writeVector(stream, getConstantValue());
    writeVector(stream, getIJKMin());
    writeVector(stream, getIJKMax());
    return bytes;
}

bool CSurfaceSelectable::isMatchIdentification(QByteArray bytes) const
{
    QDataStream stream(bytes);
    QByteArray base;
    stream >> base;
    if (!CSelectable::isMatchIdentification(base))
        return false;
    qint64 direction = -1;
    stream >> direction;
    const IVector3D constant = readVector(stream);
    const IVector3D low = readVector(stream);
    const IVector3D high = readVector(stream);
    return stream.status() == QDataStream::Ok && direction == qint64(getConstantDirection())
           && constant == getConstantValue() && low == getIJKMin() && high == getIJKMax();
}
