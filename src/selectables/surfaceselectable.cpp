// The surface selectable: construction, range changes that tell the
// manager, faces, node and cell display, adjacency, the sweep animation and
// identification.
#include "selectables/surfaceselectable.h"

#include "core/disposer.h"
#include "core/storedstream.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "model/heldsolutionvalues.h"
#include "render/surfacedrawable.h"
#include "selectables/internal/fieldreader.h"
#include "selectables/itemselectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/item.h"
#include "simulation/planeintersector.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

// Represents one layer of a structured block: a constant direction, an index along it and an i, j,
// k range, all held by the drawable, with setters that pass changes on to it. The sweep animation
// moves that index, and a list shared by the surfaces names those being swept. Extremes and plane
// cuts are computed directly from the grid of the asked time. Integrals take two steps: a prepare
// method fetches grid and fields into a work object that keeps them alive, and the work then reads
// whole layers once and sums over their faces, testing a stop flag as it goes. The integrate
// methods do both steps in one call.
QVector<CSurfaceSelectable*> CSurfaceSelectable::s_animatingSurfaces;

namespace
{
// A missing simulation or item gives (0, 0, 0); found, which may be null, lets the caller tell
// that case apart.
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

// Writes three 64-bit values in x, y, z order; readVector has to match it.
void writeVector(QDataStream& stream, const IVector3D& v) { stream << qint64(v.x) << qint64(v.y) << qint64(v.z); }

IVector3D readVector(QDataStream& stream)
{
    // The zeros remain when the data ends early, so the caller has to test the stream's status
    // before it trusts the vector.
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
    // -1 means that no face was set explicitly; getFace then works it out from the patch.
    m_nFace = -1;
    if (addToManager)
        SelectableManager()->addSelectable(this);
}

CSurfaceSelectable::CSurfaceSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId, Face_e face,
                                       bool addToManager)
    : CSelectable(mask, simulationId, viewId, itemId, false)
{
    const IVector3D dimension = dimensionOf(simulationId, itemId, nullptr);
    // Faces are numbered in pairs per direction, the even one at index 1 and the odd one at the
    // last index. Face 3 gives d = 1 with constant[1] = dimension[1]; face 2 gives the same
    // direction at index 1.
    const Direction_e d = Direction_e(int(face) / 2);
    IVector3D constant(1, 1, 1);
    if (int(face) % 2 == 1)
        constant[d] = dimension[d];
    initialise(new CSurfaceDrawable(simulationId, viewId, itemId, d, constant, IVector3D(1, 1, 1), dimension));
    setMask(mask);
    setAnalyzeDataFilterList({0});
    // Left at -1 although the face is known, so that getFace follows the patch when its index is
    // moved later.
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

// Shared by the three constructors. It sets m_pDrawable, which the patch getters and setters use
// without a test, so it has to run before any of them.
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
    // The shared list holds plain pointers, so the surface has to leave it before it is gone, or a
    // later walk over the list would reach a destroyed object.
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
    // Unlike the range setters below, this has no test for an unchanged value and notifies each
    // time; advanceAnimByFrames makes that test itself.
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
    // An unchanged value ends here, which spares the manager and its listeners an update.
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
    // The fraction is cut off towards zero, not rounded: 3.9 becomes 3. The test for an unchanged
    // value in setIJKMin then sees the cut number.
    setIJKMin(IVector3D(qint64(std::trunc(value.x)), qint64(std::trunc(value.y)), qint64(std::trunc(value.z))));
}

void CSurfaceSelectable::setXYZMax(DVector3D value)
{
    setIJKMax(IVector3D(qint64(std::trunc(value.x)), qint64(std::trunc(value.y)), qint64(std::trunc(value.z))));
}

// ---- Faces -------------------------------------------------------------------

qint64 CSurfaceSelectable::getFace() const
{
    // A face given through setFace is returned as it is, without looking at the patch.
    if (m_nFace != -1)
        return m_nFace;
    bool found = false;
    const IVector3D dimension = itemDimension(&found);
    // Without the item the last index is unknown, so no face is reported, not even for index 1.
    if (!found)
        return -1;
    const Direction_e d = getConstantDirection();
    const qint64 v = getConstantValue(d);
    // Index 1 is tested first, so a block one node thick in this direction reports the even face.
    // With d = 2 and 33 nodes, index 33 gives 2 * 2 + 1 = 5, and an index in between gives -1.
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
    // Remembered before the item is looked up: if the item is missing, the face is kept but the
    // patch does not move.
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
    // One cell fewer than nodes, but at least 1 so that a flat direction keeps a valid index: 33 x
    // 17 x 1 nodes give 32 x 16 x 1 cells.
    for (int k = 0; k < 3; ++k)
        cells[k] = qMax<qint64>(nodes[k] - 1, 1);
    const IVector3D& newBound = onNodes ? nodes : cells;
    const IVector3D& oldBound = onNodes ? cells : nodes;
    // Only a component lying exactly on the old upper bound moves with it. Going from 33 nodes to
    // 32 cells, 33 becomes 32, while 1 and 20 stay.
    auto moved = [&](IVector3D v) {
        for (int k = 0; k < 3; ++k)
            if (v[k] == oldBound[k])
                v[k] = newBound[k];
        return v;
    };
    // All three are worked out before the first setter runs, so that no setter's effect on the
    // drawable can enter the others. The drawables switch their display only once the range fits
    // the new bounds.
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
    // Only surfaces on a block's outer faces can be adjacent; an index inside a block ends here.
    if (a == -1 || b == -1)
        return false;
    // The time of this surface's view is used for both grids, so that the two blocks are compared
    // at the same instant.
    const double time = SimulationManager()->getSimulationTimeCode(getViewId(), getSimulationId(), false);
    CDisposer disposer;
    IGrid* g1 = GridManager()->getTransformGrid(getSimulationId(), getItemId(), time);
    disposer << g1;
    IGrid* g2 = GridManager()->getTransformGrid(other->getSimulationId(), other->getItemId(), time);
    disposer << g2;
    if (!g1 || !g2)
        return false;
    // Tries each of the four edges of one face against the four of the other, up to 16 tests, and
    // stops at the first match.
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
    // Besides saving work, this keeps the saved start: a second "on" during a sweep would
    // otherwise overwrite it with the index the sweep has reached.
    if (on == m_bAnimating)
        return;
    m_bAnimating = on;
    if (!on) {
        s_animatingSurfaces.removeAll(this);
        // Ending the sweep puts the surface back at the index it started from, along the direction
        // it had then.
        if (m_bStartSaved) {
            setConstantValue(m_eSavedDirection, m_nSavedIndex);
            m_dSweepPosition = double(m_nSavedIndex);
            m_bStartSaved = false;
        }
        return;
    }
    const Direction_e d = getConstantDirection();
    const qint64 v = getConstantValue(d);
    // The position is kept as a fraction beside the whole index, because one frame may move the
    // surface by less than one index.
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
    // The step per frame is half a percent of the range times the speed: a range of 1 to 101 at
    // speed 1 gives 0.5, so the shown index changes about every second frame.
    const double s = double(M - m) * 0.005 * double(m_nSweepSpeed);
    const Direction_e d = getConstantDirection();
    const qint64 c = getConstantValue(d);
    double p = m_dSweepPosition;
    // Rounding alone keeps position and index within 0.5 of each other. A larger gap means the
    // index was changed from elsewhere, or the range was, so the sweep goes on from the shown
    // index: position 10.5 with index 40 restarts at 40.
    if (p < double(m - 1) || p > double(M + 1) || std::fabs(p - double(c)) > 1.5)
        p = double(c);
    // The direction of motion, +1 or -1. Negative frames run against the stored sweep direction,
    // so a forward sweep with frames = -3 moves down.
    int w = ((frames < 0) != m_bSweepForward) ? 1 : -1;
    const qint64 count = frames < 0 ? -frames : frames;
    for (qint64 f = 0; f < count; ++f) {
        double h = p + double(w) * s;
        // Mode 1 turns back at the ends: with M = 101, a step from 100.8 by 0.5 reaches 101.3, is
        // mirrored to 100.7, and w becomes -1. The test at the lower end follows separately, so a
        // long step mirrored past m is turned there too.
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
            // The other modes wrap round, carrying the excess over: with a range of 1 to 101,
            // 101.3 continues at 1.3.
            h = double(m) + (h - double(M));
        } else if (h < double(m)) {
            h = double(M) - (double(m) - h);
        }
        // One mirror or wrap is not enough for a step longer than the range. With a range of 1 to
        // 11 and a step of 25, 5 goes to 30, wraps to 20 and is held at 11.
        p = h > double(M) ? double(M) : h < double(m) ? double(m) : h;
    }
    m_dSweepPosition = p;
    // The direction of motion of a backward step is against the sweep's
    // direction: only a turn at an end changes the stored direction.
    m_bSweepForward = (w > 0) != (frames < 0);
    // Rounded to the nearest index, with halves going up, and held inside the range.
    const qint64 k = qBound(m, qint64(std::floor(p + 0.5)), M);
    // Several frames often fall on one index; setting it again would notify the manager for
    // nothing.
    if (k != c)
        setConstantValue(d, k);
}

// ---- Texts, duplicates and identification ------------------------------------

QString CSurfaceSelectable::getStatusbarString() const
{
    const Direction_e d = getConstantDirection();
    // The three texts are inserted by a single arg call, so a "%2" that happens to be in the
    // item's own text is not taken for a placeholder.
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
    // The patch is given to the constructor, so the copy is registered with the right layer and
    // range before the remaining data and the display state are carried over.
    auto* duplicate = new CSurfaceSelectable(getMask(), getSimulationId(), viewId, itemId, d, getConstantValue(d),
                                             getIJKMin(), getIJKMax(), true);
    duplicate->copySelectableData(this);
    duplicate->loadDispFromByteArray(saveDispToByteArray(), 1.7);
    return duplicate;
}

QByteArray CSurfaceSelectable::saveIdentification() const
{
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    // The patch is part of the identification, so a surface whose index or range was moved no
    // longer matches bytes saved earlier. The order of the values is the one isMatchIdentification
    // reads.
    stream << CSelectable::saveIdentification() << qint64(getConstantDirection());
    writeVector(stream, getConstantValue());
    writeVector(stream, getIJKMin());
    writeVector(stream, getIJKMax());
    return bytes;
}

bool CSurfaceSelectable::isMatchIdentification(QByteArray bytes) const
{
    CStoredStream stream(bytes);
    QByteArray base;
    stream >> base;
    if (!CSelectable::isMatchIdentification(base))
        return false;
    qint64 direction = -1;
    stream >> direction;
    const IVector3D constant = readVector(stream);
    const IVector3D low = readVector(stream);
    const IVector3D high = readVector(stream);
    // The status counts as much as the values: data that ends early leaves zeros in the vectors,
    // which must not be compared as if they had been read.
    return stream.status() == QDataStream::Ok && direction == qint64(getConstantDirection())
           && constant == getConstantValue() && low == getIJKMin() && high == getIJKMax();
}

// ---- Cuts, extremes and integrals ---------------------------------------------

namespace
{
DVector3D crossProduct(const DVector3D& a, const DVector3D& b)
{
    return DVector3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

double dotProduct(const DVector3D& a, const DVector3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The places of a surface at constant index t along d: place(a, b) has a
// along e1 = (d + 1) mod 3 and b along e2 = (d + 2) mod 3.
struct SLayer
{
    // d, e1, e2 are in cyclic order, so going from e1 to e2 turns the same way about d for each
    // direction. With d = 1, e1 is 2 and e2 is 0, and place(a, b) is (b, t, a).
    int d, e1, e2;
    qint64 t;
    IVector3D place(qint64 a, qint64 b, qint64 layer) const
    {
        IVector3D ijk;
        ijk[d] = layer;
        ijk[e1] = a;
        ijk[e2] = b;
        return ijk;
    }
    IVector3D place(qint64 a, qint64 b) const { return place(a, b, t); }
};

// One layer of node points of a surface, read from the grid once: the
// places (a, b) of a from low[e1] to high[e1] and b from low[e2] to high[e2]
// at one index along d.
struct SLayerPoints
{
    // nb is the row length of the flat array. With a0 = b0 = 1 and nb = 5, place (3, 2) is at 2 *
    // 5 + 1 = 11.
    qint64 a0 = 0, b0 = 0, nb = 0;
    std::vector<DVector3D> points;

    // False when stop was set meanwhile.
    bool read(const SLayer& layer, qint64 index, const IVector3D& low, const IVector3D& high, IGrid* grid,
              const std::atomic<bool>& stop)
    {
        a0 = low[layer.e1];
        b0 = low[layer.e2];
        // A range whose end lies before its start counts as empty instead of giving a negative
        // size.
        const qint64 na = std::max<qint64>(0, high[layer.e1] - a0 + 1);
        nb = std::max<qint64>(0, high[layer.e2] - b0 + 1);
        points.assign(size_t(na * nb), DVector3D(0.0, 0.0, 0.0));
        for (qint64 a = 0; a < na; ++a) {
            // Tested once per row, which keeps the test cheap and still ends the read soon.
            // Relaxed order is enough, as the flag announces no other data.
            if (stop.load(std::memory_order_relaxed))
                return false;
            for (qint64 b = 0; b < nb; ++b)
                points[size_t(a * nb + b)] = grid->getP(layer.place(a0 + a, b0 + b, index));
        }
        return true;
    }
    // Makes no range test: only places inside the range passed to read may be asked for. A face
    // needs i + 1 and k + 1, which is why the face loops stop one before the upper bound.
    const DVector3D& at(qint64 a, qint64 b) const { return points[size_t((a - a0) * nb + (b - b0))]; }
};

// A fetched field's values held for the length of one integral (read from
// an array where the solution keeps one), at grid places as SFieldReader
// reads them.
struct SHeldField
{
    // Held by reference, so the reader has to outlive this object; in the integrals it is a copy
    // stored in the work function.
    const SFieldReader& reader;
    CHeldSolutionValues values;

    explicit SHeldField(const SFieldReader& fetched) : reader(fetched), values(fetched.solution) {}
    explicit operator bool() const { return bool(reader); }
    qint64 position() const { return reader.position; }
    // Values that are not structured have a single running index, which is carried in the x
    // component.
    double at(const IVector3D& ijk) const { return reader.structured ? values.at(ijk) : values.at(ijk.x); }
    // Any value other than exactly 1.0 is a hole, NaN included. Without a hole field no place is
    // one.
    bool isHole(const IVector3D& ijk) const { return reader && at(ijk) != 1.0; }
};

// One field's values over a layer of a surface, each read once (a formula's
// evaluated there alone): at the nodes of the layer, or at the cells
// between them for a field at cell centres (a from low[e1] to high[e1] - 1,
// b likewise). Absent fields read nothing.
struct SLayerValues
{
    qint64 a0 = 0, b0 = 0, nb = 0;
    std::vector<double> values;

    // False when stop was set meanwhile.
    bool read(const SHeldField& field, const SLayer& layer, qint64 index, const IVector3D& low, const IVector3D& high,
              const std::atomic<bool>& stop)
    {
        // An absent field counts as success, since false is kept for a stop. Nothing has been read
        // then, so at() must not be called, and users test the field first.
        if (!field)
            return true;
        // Between n nodes lie n - 1 cells: for a from 1 to 5 this leaves 5 rows of node values or
        // 4 rows of cell values, so that cell (i, k) has the same indices as face (i, k).
        const qint64 cut = field.position() == POSITION_NODES ? 0 : 1;
        a0 = low[layer.e1];
        b0 = low[layer.e2];
        const qint64 na = std::max<qint64>(0, high[layer.e1] - a0 + 1 - cut);
        nb = std::max<qint64>(0, high[layer.e2] - b0 + 1 - cut);
        values.assign(size_t(na * nb), 0.0);
        for (qint64 a = 0; a < na; ++a) {
            if (stop.load(std::memory_order_relaxed))
                return false;
            for (qint64 b = 0; b < nb; ++b)
                values[size_t(a * nb + b)] = field.at(layer.place(a0 + a, b0 + b, index));
        }
        return true;
    }
    double at(qint64 a, qint64 b) const { return values[size_t((a - a0) * nb + (b - b0))]; }
};

// One quadrilateral face (i, k) of a layer: its corners P(i, k), P(i + 1,
// k), P(i + 1, k + 1), P(i, k + 1) at the given layer index, their points,
// area, unit normal ((P1 - P3) x (P2 - P0), zero when degenerate) and centre.
struct SFace
{
    IVector3D corner[4];
    DVector3D p[4];
    double area = 0.0;
    DVector3D normal;
    DVector3D centre;

    // The corners run round the face rather than row by row, which makes corners 0 and 2 and
    // corners 1 and 3 its diagonals, as the normal needs. Swapping two neighbours would spoil both
    // area and normal.
    SFace(const SLayer& layer, qint64 i, qint64 k, qint64 index, const SLayerPoints& points)
        : corner{layer.place(i, k, index), layer.place(i + 1, k, index), layer.place(i + 1, k + 1, index),
                 layer.place(i, k + 1, index)},
          p{points.at(i, k), points.at(i + 1, k), points.at(i + 1, k + 1), points.at(i, k + 1)}
    {
        area = DVector3D::faceArea(&p[0].x, &p[1].x, &p[2].x, &p[3].x);
        DVector3D::normalFromPoints(&p[0].x, &p[1].x, &p[2].x, &p[3].x, &normal.x);
        centre = (p[0] + p[1] + p[2] + p[3]) * 0.25;
    }
    bool hasHole(const SHeldField& holes) const
    {
        // One hole among the corners is enough to drop the whole face.
        return holes.isHole(corner[0]) || holes.isHole(corner[1]) || holes.isHole(corner[2])
               || holes.isHole(corner[3]);
    }
    // The mean of the corner values, the layer's values read at (i, k).
    static double mean(const SLayerValues& q, qint64 i, qint64 k)
    {
        return (q.at(i, k) + q.at(i + 1, k) + q.at(i + 1, k + 1) + q.at(i, k + 1)) * 0.25;
    }
};

// The hole solutions at nodes and at cell centres of an item.
void fetchHoles(qint64 simulationId, qint64 itemId, double timeCode, CDisposer& disposer, SFieldReader& nodes,
                SFieldReader& cells)
{
    nodes = SFieldReader::fetch(SFieldReader::holeVariable(simulationId, POSITION_NODES), simulationId, itemId,
                                timeCode, disposer);
    cells = SFieldReader::fetch(SFieldReader::holeVariable(simulationId, POSITION_CELL_CENTERS), simulationId, itemId,
                                timeCode, disposer);
}

// Sutherland's law.
double viscosity(double temperature) { return 1.458e-06 * std::pow(temperature, 1.5) / (temperature + 110.3); }

// The sign that turns the faces' corner-order normals of the wall at node
// layer t towards the fluid, whose side is the node layer of the fluid
// points (none: fluid empty): +1 at the first index of a right-handed block,
// -1 at its last, and the opposite on a left-handed block. The handedness
// is that of the wall's first layer of cells (the area-weighted sum of
// n . (c' - c) over the faces, c' the centre of the face of the fluid-side
// layer), which also holds where the block's own sample test cannot tell
// (an offset block, a collapsed cell at its sample point); without such a
// layer the block's test decides.
double towardFluid(const SLayer& layer, qint64 fluidLayer, const IVector3D& low, const IVector3D& high,
                   const SLayerPoints& wallPoints, const SLayerPoints* fluidPoints, bool rightHanded)
{
    const double sideFactor = layer.t == 1 ? 1.0 : -1.0;
    double sum = 0.0;
    if (fluidPoints) {
        for (qint64 i = low[layer.e1]; i < high[layer.e1]; ++i)
            for (qint64 k = low[layer.e2]; k < high[layer.e2]; ++k) {
                // The wall face and the face at the same (i, k) one layer into the fluid form a
                // pair; the line between their centres shows which side the fluid is on. Weighting
                // by area keeps tiny distorted faces from deciding the sign.
                const SFace wall(layer, i, k, layer.t, wallPoints);
                const SFace fluid(layer, i, k, fluidLayer, *fluidPoints);
                sum += wall.area * dotProduct(wall.normal, fluid.centre - wall.centre);
            }
    }
    // A positive sum means the normals already point to the fluid. A sum of zero or one spoilt by
    // NaN decides nothing, and the block's own handedness is used.
    if (std::isfinite(sum) && sum != 0.0)
        return sum > 0.0 ? 1.0 : -1.0;
    return rightHanded ? sideFactor : -sideFactor;
}

} // namespace

// Narrows the range to the layer itself: with d = 2, constant 5 and a range of (1, 1, 1) to (33,
// 17, 9), it gives (1, 1, 5) to (33, 17, 5). The grid calls then work on this one layer whatever
// range is stored along d.
void CSurfaceSelectable::layerRange(IVector3D& lower, IVector3D& upper) const
{
    const int d = int(getConstantDirection());
    lower = getIJKMin();
    upper = getIJKMax();
    lower[d] = upper[d] = getConstantValue(Direction_e(d));
}

void CSurfaceSelectable::calculatePlaneIntersection(double timeCode, DVector4D plane, QVector<DVector3D>& points,
                                                    QVector<IVector3D>& nodeA, QVector<IVector3D>& nodeB,
                                                    QVector<double>& factors, QVector<IVector3D>& triangles,
                                                    QVector<QVector<qint64>>& polygons,
                                                    QVector<qint64>& uniquePoints) const
{
    CDisposer disposer;
    IGrid* grid = GridManager()->getTransformGrid(getSimulationId(), getItemId(), timeCode);
    disposer << grid;
    // Without a grid the output lists are left exactly as the caller passed them in.
    if (!grid)
        return;
    IVector3D lower, upper;
    layerRange(lower, upper);
    CPlaneIntersector::cutGrid(grid, lower, upper, plane, points, nodeA, nodeB, factors, triangles, polygons,
                               uniquePoints);
}

QPair<double, double> CSurfaceSelectable::calculatePlaneNormalRange(DVector3D normal, double timeCode) const
{
    CDisposer disposer;
    IGrid* grid = GridManager()->getTransformGrid(getSimulationId(), getItemId(), timeCode);
    disposer << grid;
    // A minimum above the maximum marks the range as empty, so the caller can tell it from a real
    // one.
    if (!grid)
        return qMakePair(1.0, 0.0);
    IVector3D lower, upper;
    layerRange(lower, upper);
    return grid->RangePlaneNormal(normal, lower, upper);
}

SScalarExtreme CSurfaceSelectable::getScalarExtreme(qint64 variableId) const
{
    // Returned untouched when the variable, grid or values are missing, so a caller finds the
    // initial values and this surface's id.
    SScalarExtreme result(getId());
    const IVariable* variable = SFieldReader::variable(variableId);
    if (!variable)
        return result;
    const qint64 simulationId = getSimulationId(), itemId = getItemId();
    const double timeCode = SimulationManager()->getSimulationTimeCode(getViewId(), simulationId, false);
    CDisposer disposer;
    IGrid* grid = GridManager()->getTransformGrid(simulationId, itemId, timeCode);
    disposer << grid;
    // The values of the surface's places alone: a formula's evaluated at
    // once over them (an evaluation the user stopped finds nothing).
    const IVector3D low = getIJKMin(), high = getIJKMax();
    const SFieldReader values = SFieldReader::fetch(variable, simulationId, itemId, timeCode, disposer, low, high);
    if (!grid || !values || !values.evaluate())
        return result;
    // Fetched at the same position as the values, nodes or cells, so that one index means the same
    // place in both.
    const SFieldReader holes = SFieldReader::fetch(SFieldReader::holeVariable(simulationId, values.position),
                                                   simulationId, itemId, timeCode, disposer);
    const int d = int(getConstantDirection());
    const SLayer layer{d, (d + 1) % 3, (d + 2) % 3, getConstantValue(Direction_e(d))};
    // This loop includes the upper bound, because it visits places; the integrals visit the faces
    // between them and stop one earlier.
    for (qint64 a = low[layer.e1]; a <= high[layer.e1]; ++a)
        for (qint64 b = low[layer.e2]; b <= high[layer.e2]; ++b) {
            const IVector3D ijk = layer.place(a, b);
            if (holes.isHole(ijk))
                continue;
            const double v = values.at(ijk);
            // Two separate tests, since the first value found may be both minimum and maximum. NaN
            // fails both and is passed over, and of equal values the first one met is kept.
            if (v < result.minimumValue) {
                result.minimumValue = v;
                result.minimumPosition = grid->getP(ijk);
                result.minimumIJK = ijk;
            }
            if (v > result.maximumValue) {
                result.maximumValue = v;
                result.maximumPosition = grid->getP(ijk);
                result.maximumIJK = ijk;
            }
        }
    return result;
}

SScalarIntegral CSurfaceSelectable::integrateScalar(qint64 scalarId, qint64 uId, qint64 vId, qint64 wId,
                                                    double timeCode) const
{
    SScalarIntegral result;
    const std::unique_ptr<CIntegralWork> work = prepareScalarIntegral(scalarId, uId, vId, wId, timeCode, &result);
    // A flag that stays false, so this call runs to the end. The work stays alive meanwhile, as it
    // holds the grid and fields being read.
    const std::atomic<bool> never{false};
    work->run(never);
    return result;
}

std::unique_ptr<CIntegralWork> CSurfaceSelectable::prepareScalarIntegral(qint64 scalarId, qint64 uId, qint64 vId,
                                                                         qint64 wId, double timeCode,
                                                                         SScalarIntegral* out) const
{
    auto work = std::make_unique<CIntegralWork>();
    *out = SScalarIntegral();
    // The result is reset and gets its time before anything can fail, so each early return leaves
    // a zero integral for the right time.
    out->time = timeCode;
    const qint64 simulationId = getSimulationId(), itemId = getItemId();
    const IVariable* scalar = SFieldReader::variable(scalarId);
    if (!scalar)
        return work;
    // The disposer belongs to the work, not to this method, so grid and fields stay valid until
    // the work is destroyed.
    CDisposer& disposer = work->disposer();
    IGrid* grid = GridManager()->getTransformGrid(simulationId, itemId, timeCode);
    disposer << grid;
    const SFieldReader s = SFieldReader::fetch(scalar, simulationId, itemId, timeCode, disposer);
    if (!grid || !s)
        return work;
    // The velocity is optional: an absent component counts as 0 in the flux, while area and
    // integral don't depend on it.
    const SFieldReader u = SFieldReader::fetch(uId, simulationId, itemId, timeCode, disposer),
                       v = SFieldReader::fetch(vId, simulationId, itemId, timeCode, disposer),
                       w = SFieldReader::fetch(wId, simulationId, itemId, timeCode, disposer);
    SFieldReader nodeHoles, cellHoles;
    fetchHoles(simulationId, itemId, timeCode, disposer, nodeHoles, cellHoles);
    const int d = int(getConstantDirection());
    const SLayer layer{d, (d + 1) % 3, (d + 2) % 3, getConstantValue(Direction_e(d))};
    // The cells on the two sides of the surface.
    const qint64 lastCell = s.structured ? s.structured->getLastIJK()[d] : layer.t;
    // For cell values on an inner layer the two sides differ: t = 5 lies between cells 4 and 5. At
    // the ends both fall on the one cell there: with 32 cells, t = 1 gives 1 and 1, and t = 33
    // gives 32 and 32, so the mean is that cell's value.
    const qint64 lowerLayer = qMax<qint64>(1, layer.t - 1), upperLayer = qMin(layer.t, lastCell);
    const IVector3D low = getIJKMin(), high = getIJKMax();
    // Captures patch, readers and grid pointer by value and not the surface, so moving the surface
    // later doesn't affect a prepared work. The result behind out is written directly and has to
    // live until the work has run.
    work->setWork([=](const std::atomic<bool>& stop) {
        SLayerPoints points;
        if (!points.read(layer, layer.t, low, high, grid, stop))
            return false;
        const SHeldField values(s), nodeHole(nodeHoles), cellHole(cellHoles);
        const SHeldField velocity[3] = {SHeldField(u), SHeldField(v), SHeldField(w)};
        // The values at the surface's nodes, each read once.
        SLayerValues onNodes[4];
        const SHeldField* fields[4] = {&values, &velocity[0], &velocity[1], &velocity[2]};
        // Only node fields are read ahead, because the faces share their nodes. Cell values are
        // read face by face from the two layers found above.
        for (int f = 0; f < 4; ++f)
            if (fields[f]->position() == POSITION_NODES
                && !onNodes[f].read(*fields[f], layer, layer.t, low, high, stop))
                return false;
        for (qint64 i = low[layer.e1]; i < high[layer.e1]; ++i) {
            // After a stop, out holds the sums of the rows done so far; the false result tells
            // that they are incomplete.
            if (stop.load(std::memory_order_relaxed))
                return false;
            for (qint64 k = low[layer.e2]; k < high[layer.e2]; ++k) {
                const SFace face(layer, i, k, layer.t, points);
                if (face.hasHole(nodeHole))
                    continue;
                IVector3D below = layer.place(i, k, lowerLayer), above = layer.place(i, k, upperLayer);
                if (cellHole) {
                    const bool belowHole = cellHole.isHole(below), aboveHole = cellHole.isHole(above);
                    // When one side is a hole, the other cell is used for both, so the mean below
                    // becomes the value of the cell that counts.
                    if (belowHole && !aboveHole)
                        below = above;
                    else if (aboveHole && !belowHole)
                        above = below;
                }
                auto onFace = [&](int f) {
                    const SHeldField& q = *fields[f];
                    if (!q)
                        return 0.0;
                    return q.position() == POSITION_NODES ? SFace::mean(onNodes[f], i, k)
                                                          : (q.at(below) + q.at(above)) * 0.5;
                };
                const double value = onFace(0);
                const DVector3D flow(onFace(1), onFace(2), onFace(3));
                out->area += face.area;
                // The normal follows the corner order and is not turned towards a fluid side as in
                // the force integral, so the signs of integral and flux depend on how the block is
                // indexed.
                out->integral += face.normal * (value * face.area);
                out->flux += value * face.area * dotProduct(flow, face.normal);
            }
        }
        return true;
    });
    return work;
}

QVector<SForceSegment> CSurfaceSelectable::integrateForce(DVector3D direction, QPointF breakpoints, qint64 count,
                                                          DVector3D pivot, qint64 pressureId, qint64 uId,
                                                          qint64 vId, qint64 wId, qint64 temperatureId,
                                                          qint64 factorId, double timeCode)
{
    QVector<SForceSegment> segments;
    const std::unique_ptr<CIntegralWork> work =
        prepareForceIntegral(direction, breakpoints, count, pivot, pressureId, uId, vId, wId, temperatureId, factorId,
                             timeCode, &segments);
    const std::atomic<bool> never{false};
    // Runs the prepared work to the end in the calling thread; the segments outlive the work that
    // fills them.
    work->run(never);
    return segments;
}

std::unique_ptr<CIntegralWork> CSurfaceSelectable::prepareForceIntegral(DVector3D direction, QPointF breakpoints,
                                                                        qint64 count, DVector3D pivot,
                                                                        qint64 pressureId, qint64 uId, qint64 vId,
                                                                        qint64 wId, qint64 temperatureId,
                                                                        qint64 factorId, double timeCode,
                                                                        QVector<SForceSegment>* out)
{
    auto work = std::make_unique<CIntegralWork>();
    *out = SForceSegment::createList(count, getId());
    // With no segments there is nowhere to add a force, so nothing is fetched.
    if (out->isEmpty())
        return work;
    const qint64 simulationId = getSimulationId(), itemId = getItemId();
    CDisposer& disposer = work->disposer();
    IGrid* grid = GridManager()->getTransformGrid(simulationId, itemId, timeCode);
    disposer << grid;
    if (!grid)
        return work;

    const int d = int(getConstantDirection());
    const SLayer layer{d, (d + 1) % 3, (d + 2) % 3, getConstantValue(Direction_e(d))};
    // The fluid-side node layer, the adjacent cell layer and the wall's side
    // factor: the normals it turns point into the fluid, so that the
    // pressure force is the fluid's push on the wall whatever the block's
    // handedness.
    const qint64 fluidLayer = layer.t == 1 ? 2 : layer.t - 1;
    // The index differs from the fluid node layer only at the start of the block: t = 1 has its
    // fluid at node layer 2 and cell layer 1, while t = 33 has both at 32. An inner surface takes
    // the side of the lower index.
    const qint64 cellLayer = layer.t == 1 ? 1 : layer.t - 1;
    // A block with a single node layer along d has no fluid layer: for t = 1 the wanted layer 2
    // lies beyond its last index. Pressure is still integrated then, but no shear.
    const bool fluidInBlock = fluidLayer >= grid->getMinIndex()[d] && fluidLayer <= grid->getMaxIndex()[d];
    const bool rightHanded = grid->getIsRightHand();
    const IVector3D low = getIJKMin(), high = getIJKMax();
    // Each field goes into the work's disposer. An id without a field gives a reader that tests
    // false, and the face loop puts a default in its place.
    auto fetch = [&](qint64 id) { return SFieldReader::fetch(id, simulationId, itemId, timeCode, disposer); };
    const SFieldReader pressure = fetch(pressureId), factor = fetch(factorId);
    const SFieldReader u = fetch(uId), v = fetch(vId), w = fetch(wId);
    const SFieldReader temperature = fetch(temperatureId);
    SFieldReader nodeHoles, cellHoles;
    fetchHoles(simulationId, itemId, timeCode, disposer, nodeHoles, cellHoles);
    const bool viscous = bool(temperature) && fluidInBlock;

    work->setWork([=](const std::atomic<bool>& stop) {
        SLayerPoints wallPoints, fluidPoints;
        const bool fluidSide = fluidInBlock && fluidLayer != layer.t;
        if (!wallPoints.read(layer, layer.t, low, high, grid, stop)
            || (fluidSide && !fluidPoints.read(layer, fluidLayer, low, high, grid, stop)))
            return false;
        const SHeldField p(pressure), x(factor), t(temperature), nodeHole(nodeHoles), cellHole(cellHoles);
        const SHeldField velocity[3] = {SHeldField(u), SHeldField(v), SHeldField(w)};
        // Each value read once: the pressure and the factor at the wall, the
        // temperature and velocity on the fluid side (at nodes), or all of
        // them at the adjacent cells.
        enum { PRESSURE, FACTOR, TEMPERATURE, U, V, W, FIELDS };
        // The order has to match the enum above, since each entry is found by its number.
        // Temperature and velocity come last, so that a single comparison can skip them when there
        // is no shear to compute.
        const SHeldField* fields[FIELDS] = {&p, &x, &t, &velocity[0], &velocity[1], &velocity[2]};
        SLayerValues layers[FIELDS];
        for (int f = 0; f < FIELDS; ++f) {
            const bool atWall = f == PRESSURE || f == FACTOR;
            if (f >= TEMPERATURE && !viscous)
                continue;
            // A cell field is read next to the wall whatever it holds. A node field is read on the
            // wall itself for pressure and factor, and one layer into the fluid for temperature
            // and velocity, whose wall values would not give the shear.
            const qint64 index = fields[f]->position() != POSITION_NODES ? cellLayer : atWall ? layer.t : fluidLayer;
            if (!layers[f].read(*fields[f], layer, index, low, high, stop))
                return false;
        }
        // One sign for the whole wall, so a single distorted face can't turn its own force against
        // that of its neighbours.
        const double sigma =
            towardFluid(layer, fluidLayer, low, high, wallPoints, fluidSide ? &fluidPoints : nullptr, rightHanded);
        SForceSegment::SDistribution distribution(direction, breakpoints, count);
        QVector<SForceSegment>& segments = *out;
        for (qint64 i = low[layer.e1]; i < high[layer.e1]; ++i) {
            if (stop.load(std::memory_order_relaxed))
                return false;
            for (qint64 k = low[layer.e2]; k < high[layer.e2]; ++k) {
                const SFace face(layer, i, k, layer.t, wallPoints);
                const IVector3D cell = layer.place(i, k, cellLayer);
                if (face.hasHole(nodeHole) || cellHole.isHole(cell))
                    continue;
                const DVector3D n = face.normal * sigma;
                // A value on a face: the mean of the corners at nodes, else
                // the adjacent cell's.
                auto onFace = [&](int f, double absent) {
                    if (!*fields[f])
                        return absent;
                    return fields[f]->position() == POSITION_NODES ? SFace::mean(layers[f], i, k) : layers[f].at(i, k);
                };
                const double scale = onFace(FACTOR, 1.0);
                // Negative because n points into the fluid and pressure pushes the wall away from
                // it: pressure 2 on area 3 with n = (0, 0, 1) and scale 1 gives (0, 0, -6).
                const DVector3D force = n * (-onFace(PRESSURE, 0.0) * face.area * scale);

                DVector3D viscousForce(0, 0, 0);
                if (viscous) {
                    const SFace fluid(layer, i, k, fluidLayer, fluidPoints);
                    // The distance between the centres of the wall face and its partner in the
                    // fluid layer, used as the wall distance in the velocity gradient.
                    const double delta = (fluid.centre - face.centre).length();
                    const double temperatureThere = onFace(TEMPERATURE, 0.0);
                    // A collapsed first layer (delta 0) has no defined
                    // shear, and Sutherland's law needs a positive
                    // temperature: such faces add their pressure force and
                    // area only.
                    if (delta > 0.0 && std::isfinite(temperatureThere) && temperatureThere > 0.0) {
                        const DVector3D flow(onFace(U, 0.0), onFace(V, 0.0), onFace(W, 0.0));
                        // Takes out the part of the velocity along the normal, as only motion
                        // along the wall shears it: (3, 4, 0) with n = (0, 1, 0) leaves (3, 0, 0).
                        const DVector3D tangential = flow - n * dotProduct(flow, n);
                        // Viscosity times velocity over distance, times the area. Only the fluid's
                        // velocity enters, so the wall is taken to be at rest.
                        viscousForce = tangential * (viscosity(temperatureThere) * face.area * scale / delta);
                    }
                }

                // Splits the face's area among the segments, one portion for each, so a face lying
                // across a breakpoint adds to more than one.
                const QVector<double>& portions =
                    distribution.share(face.area, {&face.p[0], &face.p[1], &face.p[2], &face.p[3]});
                // The whole face acts at its centre, so the portions of a divided face share one
                // moment arm.
                const DVector3D arm = face.centre - pivot;
                const DVector3D moment = crossProduct(arm, force);
                const DVector3D viscousMoment = crossProduct(arm, viscousForce);
                // The moment of the area vector, which a static pressure
                // times to turn as its force does.
                const DVector3D areaMoment = crossProduct(arm, n * (face.area * scale));
                for (int j = 0; j < segments.size(); ++j) {
                    const double portion = portions.at(j);
                    // Passes over the segments this face does not touch, and also avoids dividing
                    // 0 by 0 on a face without area.
                    if (portion == 0.0)
                        continue;
                    // The share of the face in this segment: a portion of 1 from an area of 4
                    // gives 0.25. The forces and moments were computed for the whole face and are
                    // scaled by it.
                    const double r = portion / face.area;
                    SForceSegment& segment = segments[j];
                    segment[SForceSegment::AREA] += portion * scale;
                    for (int c = 0; c < 3; ++c) {
                        segment[SForceSegment::AREA_VECTOR + c] += face.area * n[c] * scale * r;
                        segment[SForceSegment::PRESSURE_AREA_MOMENT + c] += areaMoment[c] * r;
                        segment[SForceSegment::PRESSURE_FORCE + c] += force[c] * r;
                        segment[SForceSegment::VISCOUS_FORCE + c] += viscousForce[c] * r;
                        segment[SForceSegment::PRESSURE_MOMENT + c] += moment[c] * r;
                        segment[SForceSegment::VISCOUS_MOMENT + c] += viscousMoment[c] * r;
                        // Only a weighted sum so far, with the same portion * scale that is added
                        // to AREA.
                        segment[SForceSegment::CENTROID + c] += face.centre[c] * portion * scale;
                    }
                }
            }
        }
        // Has to come once, after the last face, because until then the centroid entries hold sums
        // and not positions.
        SForceSegment::finishCentroids(segments);
        return true;
    });
    return work;
}
