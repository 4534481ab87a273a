// The boundary-condition surface: BC lookup, the split preparation (serial
// head, concurrent geometry step, serial tail), arrows, sample geometry,
// display lists, raw models, drawing, limits and probing.
#include "render/unsbcdrawable.h"

#include "core/debugger.h"
#include "core/disposer.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "model/solution.h"
#include "model/solutionmanager.h"
#include "model/unstructredsolution.h"
#include "render/buffersize.h"
#include "render/glline.h"
#include "render/glnode.h"
#include "render/glpoint.h"
#include "render/gltriangle.h"
#include "render/internal/surfacehelpers.h"
#include "render/surface.h"
#include "simulation/item.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "variables/threshold.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"

#include <QCoreApplication>
#include <QGenericMatrix>
#include <QRunnable>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <initializer_list>
#include <vector>

#if defined(ORVEL_THREAD_SANITIZER)
// Entry points of the thread sanitizer's own runtime, declared by hand. They bracket the one
// queued post in prepareArraysAside and must stay paired there, since accesses between them go
// unwatched.
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();
#endif

using namespace render_internal;

qint64 CUnsBCDrawable::vertexLimit() const
{
    // Positions, normals and vectors hold three doubles per vertex, the widest element of the
    // per-vertex arrays, so a vertex count within this bound also fits the arrays of node numbers
    // and floats. Index lists grow differently and are sized by CBufferSize::count.
    return CBufferSize::limit<DVector3D>();
}

namespace
{
const IVector3D kWholeMin(1, 1, 1);
const IVector3D kWholeMax(32000, 32000, 32000);
// The surface model's index slot of the segments, after its three lists.
constexpr qint64 kSegmentSlot = 3;
// The display lists of the surface, compiled when first drawn.
constexpr unsigned kSurfaceLists = (1u << CDrawable::LIST_POINTS) | (1u << CDrawable::LIST_WIREFRAME)
                                   | (1u << CDrawable::LIST_SHADED) | (1u << CDrawable::LIST_OUTLINE);

// Polygon (a, b, c) normal: (b - a) x (c - a) normalised, zero when degenerate.
DVector3D faceNormal(const DVector3D& a, const DVector3D& b, const DVector3D& c)
{
    // The first three nodes alone decide the normal of a polygon, however many it has; when they
    // lie on one line the whole polygon gets the zero vector. For a = (0,0,0), b = (2,0,0), c =
    // (0,3,0) the cross product is (0,0,6), its length 6, the result (0,0,1). Reversing the node
    // order flips the sign.
    const DVector3D u(b.x - a.x, b.y - a.y, b.z - a.z), v(c.x - a.x, c.y - a.y, c.z - a.z);
    const DVector3D n(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x);
    const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    return length > 0.0 ? DVector3D(n.x / length, n.y / length, n.z / length) : DVector3D(0.0, 0.0, 0.0);
}

// Reads node positions from the grid's double arrays, or through getP.
struct SNodeReader
{
    // Grid and arrays are borrowed, so a reader must not outlive the disposer that holds the grid.
    IGrid* grid = nullptr;
    const double* x = nullptr;
    const double* y = nullptr;
    const double* z = nullptr;
    qint64 nodeCount = 0;

    // All three axes must have an array; with one missing, every read goes through getP.
    bool direct() const { return x && y && z; }
    DVector3D at(qint64 id) const
    {
        // An id outside the grid reads as the origin, so a stray id gives a vertex at (0,0,0) and
        // no access past the arrays. The vertex still counts, which keeps the numbering of the
        // others intact.
        if (id < 0 || id >= nodeCount)
            return DVector3D(0.0, 0.0, 0.0);
        if (direct())
            return DVector3D(x[id], y[id], z[id]);
        DVector3D p;
        grid->getP(id, p);
        return p;
    }
};

// Asking for the double arrays can make a single-precision grid build them, so the first call for
// a grid belongs on the GUI thread or under preparationMutex. Later calls find them made.
SNodeReader nodeReader(IGrid* grid)
{
    SNodeReader reader;
    reader.grid = grid;
    reader.x = grid->getDoubleVec(AXIS_X);
    reader.y = grid->getDoubleVec(AXIS_Y);
    reader.z = grid->getDoubleVec(AXIS_Z);
    reader.nodeCount = grid->getNodeCount();
    return reader;
}

// Calls f(first vertex, node count, polygon) for each polygon of at least
// the given number of nodes, in vertex order: faces and segments (two), or
// faces alone (three).
template <typename F>
void forEachPolygon(const SBCPolygons& bc, int leastNodes, F f)
{
    // Skipped polygons take no vertex numbers, so the numbering depends on leastNodes. For
    // polygons of 4, 2 and 3 nodes, a limit of two starts them at 0, 4 and 6, while a limit of
    // three starts the two faces at 0 and 4. Arrays filled with one limit must not be indexed with
    // numbers from the other.
    qint64 s = 0;
    for (const QVector<qint64>& polygon : *bc.polygons) {
        if (polygon.size() < leastNodes)
            continue;
        f(s, qint64(polygon.size()), polygon);
        s += polygon.size();
    }
}

// Faces and the segments of a two-dimensional grid's boundary are drawn;
// a single node is not.
constexpr int kDrawnNodes = 2;
constexpr int kFaceNodes = 3;

// A polygon's edges: one for a segment, else one per node, the last closing it.
inline qint64 edgeCount(qint64 nodes) { return nodes == 2 ? 1 : nodes; }

// Keeps the first number met for each key (an edge's two nodes, stored as
// the edge's number) in a flat open-addressing table, sized once for every
// vertex: the caller hashes a key and tells whether a stored number stands
// for the same key. A number is below 2^31 (the vertex limit), so the top
// bit of a slot marks a key met more than once.
class CFirstEdgeTable
{
public:
    // The capacity is a power of two and at least twice the number of keys: 100 keys give 256
    // slots. At least half the slots therefore stay empty, which is what ends the probe loop in
    // add; adding more keys than announced could fill the table and make that loop endless.
    explicit CFirstEdgeTable(qint64 keys)
    {
        size_t capacity = 16;
        while (capacity < size_t(keys) * 2)
            capacity <<= 1;
        // With a power of two as capacity, masking with capacity - 1 replaces the remainder and
        // also wraps a probe from the last slot to the first.
        m_mask = capacity - 1;
        m_slots.assign(capacity, kEmpty);
    }

    static quint64 hash(qint64 low, qint64 high)
    {
        // The two arguments are not interchangeable, so the caller has to pass an edge's nodes in
        // a fixed order. The arithmetic is unsigned and may wrap. The shift folds upper bits into
        // the lower ones, which are the ones the mask in add keeps.
        quint64 h = quint64(low) * 0x9E3779B97F4A7C15ULL ^ (quint64(high) + 0x632BE59BD9B4E019ULL);
        return h ^ (h >> 29);
    }

    // Stores number v for the key unless a number for which same(number)
    // holds is stored already; true when v was stored.
    template <typename Same>
    bool add(quint64 hash, unsigned int v, Same same)
    {
        // Linear probing: from the hashed slot onwards until the key or an empty slot turns up.
        // Nothing is ever removed, so an empty slot proves that the key was not stored.
        for (size_t slot = size_t(hash) & m_mask;; slot = (slot + 1) & m_mask) {
            quint32& entry = m_slots[slot];
            // This test has to come before same: the empty marker without its top bit is
            // 0x7FFFFFFF, which the caller would take for an edge number and use to index its
            // wireframe.
            if (entry == kEmpty) {
                entry = v;
                return true;
            }
            // The mark is stripped before the comparison, so a key already met twice is still
            // recognised. Setting the bit again on a third meeting changes nothing, and such an
            // edge stays out of singles.
            if (same(entry & ~kRepeated)) {
                entry |= kRepeated;
                return false;
            }
        }
    }

    // The stored numbers whose key was met exactly once, ascending.
    std::vector<unsigned int> singles() const
    {
        // Slots lie in hash order, so the numbers are sorted to give the caller edges in the order
        // it added them, whatever the table's size.
        std::vector<unsigned int> out;
        for (quint32 entry : m_slots)
            if (entry != kEmpty && !(entry & kRepeated))
                out.push_back(entry);
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    static constexpr quint32 kEmpty = 0xFFFFFFFFu;
    // An entry is the number in the lower 31 bits plus this mark. Number 0x7FFFFFFF, once marked,
    // would equal kEmpty, so stored numbers have to stay below it.
    static constexpr quint32 kRepeated = 0x80000000u;
    std::vector<quint32> m_slots;
    size_t m_mask = 0;
};
} // namespace

// ---- Node walker ---------------------------------------------------------------

CPassNodeWalker::CPassNodeWalker(const SBCPolygons& polygons, const QVector<qint64>& nodes, bool useNodes)
    : m_polygons(polygons), m_nodes(nodes), m_bUseNodes(useNodes),
      m_nCount(useNodes ? nodes.size() : polygons.vertexCount)
{
}

// Gives the node of the next entry: from the node list when arrows are prepared, else from the
// polygons in the order in which forEachPolygon numbers vertices with kDrawnNodes. That shared
// order is what makes entry e of the value arrays belong to vertex e. The end is not tested, so
// callers must call it at most count() times.
qint64 CPassNodeWalker::next()
{
    if (m_bUseNodes)
        return m_nodes[int(m_nEntry++)];
    const QVector<QVector<qint64>>& list = *m_polygons.polygons;
    // A loop and not a single test, since several polygons in a row can be too short to draw. It
    // also steps over a polygon whose last node was given by the previous call.
    while (m_nPolygon < list.size() && (list[m_nPolygon].size() < kDrawnNodes || m_nNode >= list[m_nPolygon].size())) {
        ++m_nPolygon;
        m_nNode = 0;
    }
    return list[m_nPolygon][m_nNode++];
}

// ---- Construction ----------------------------------------------------------------

CUnsBCDrawable::CUnsBCDrawable(qint64 simulationId, qint64 viewId, qint64 itemId, QString bcName)
    : CDrawable(SHADER_SURFACE, simulationId, viewId, itemId),
      m_disposer(std::make_unique<CDisposer>()),
      m_surfaceModel(std::make_unique<CSurfaceRawModel>()),
      m_contourModel(std::make_unique<CSurfaceRawModel>()),
      m_vectorModel(std::make_unique<CSurfaceRawModel>()),
      m_bcName(std::move(bcName))
{
    // The list is replaced, not extended, so these seven types are all that this drawable offers.
    m_supportedDisplayTypes.clear();
    m_supportedDisplayTypes << DISPLAY_OUTLINE << DISPLAY_SHADED << DISPLAY_WIREFRAME
                            << DISPLAY_SHADED_WIREFRAME << DISPLAY_NODES << DISPLAY_CONTOURS << DISPLAY_VECTORS;
}

CUnsBCDrawable::~CUnsBCDrawable()
{
    // This comes first because a pool thread may still be writing into the build; the call waits
    // until it has ended. The grids of both builds are let go before the drawable's own disposer
    // is emptied.
    dropAsideBuild();
    m_pAdoptedBuild.reset();
    // The raw models stand for GL buffers, so they are destroyed inside runWithGLContext and not
    // by the member destructors that run after this body.
    runWithGLContext([this] {
        m_vectorModel.reset();
        m_contourModel.reset();
        m_surfaceModel.reset();
    });
    m_disposer->disposeSelf();
}

// One mutex for all drawables of this class, since their geometry steps can run at the same time
// and reach the same managers and grids. It is taken around those calls alone; most of a build
// runs without it.
std::mutex& CUnsBCDrawable::preparationMutex()
{
    static std::mutex mutex;
    return mutex;
}

CTransform CUnsBCDrawable::getModelTransform() const
{
    return GridManager()->getTransform(m_nSimulationId, m_nItemId, m_dTimeCode);
}

// ---- Preparation control -----------------------------------------------------------

bool CUnsBCDrawable::isReCreate() const
{
    // Display lists use none of the raw models, so nothing needs recreating there. Otherwise a
    // model is asked only while its display is shown, and a hidden one forces no preparation.
    if (useDisplayLists())
        return false;
    return (surfaceWanted(*this) && m_surfaceModel->IsReCreate())
           || (vectorsShown(*this) && m_vectorModel->IsReCreate())
           || (contoursShown(*this) && m_contourModel->IsReCreate());
}

bool CUnsBCDrawable::isSurfaceUpToDate() const
{
    // In this class the three flags rise in Draw, when the arrays have been uploaded or the lists
    // marked for compiling, and not when the arrays are filled. A second preparation before the
    // next draw therefore fills them again.
    return m_bGeometryPrepared && m_bSolutionPrepared && m_bThresholdPrepared;
}

bool CUnsBCDrawable::isPrepareArrays() const
{
    const double time = SimulationManager()->getSimulationTimeCode(m_nViewId, m_nSimulationId, false);
    // A new time or a lost model makes everything stale, whatever the flags say, so this is tested
    // before them.
    if (!sameTimeCode(time, m_dTimeCode) || isReCreate())
        return true;
    // The first display that applies answers alone, in the order surface, arrows, contours. The
    // arrows also depend on the surface flags, because they share the position, value and
    // threshold arrays.
    if (surfaceWanted(*this))
        return !isSurfaceUpToDate();
    if (vectorsShown(*this))
        return !(isSurfaceUpToDate() && m_bVectorsPrepared);
    if (contoursShown(*this))
        return !m_bContoursPrepared;
    return false;
}

bool CUnsBCDrawable::getHasNothingToDraw() const { return getHasEmptyPreparedBox(); }

// Runs the three steps in a row for a caller that does not split them. The head resolves the
// polygons, the middle step reads them and the tail lets them go, so the order is fixed and no
// step may be left out.
void CUnsBCDrawable::prepareArrays()
{
    prepareArraysSerialHead();
    prepareArraysConcurrent();
    prepareArraysSerialTail();
}

void CUnsBCDrawable::prepareArraysSerialHead()
{
    // Lets Draw work again after abandonConcurrentPrepare.
    m_bAbandoned = false;
    const bool geometry = surfaceWanted(*this);
    const double time = SimulationManager()->getSimulationTimeCode(m_nViewId, m_nSimulationId, false);
    // The time is taken over here, once per preparation. The steps that follow read m_dTimeCode
    // for solutions and the transform, so geometry and values belong to the same moment.
    if (!sameTimeCode(time, m_dTimeCode) || isReCreate()) {
        m_bGeometryPrepared = m_bSolutionPrepared = m_bThresholdPrepared = false;
        m_bVectorsPrepared = m_bContoursPrepared = false;
        m_dTimeCode = time;
    }
    m_bGeometryWanted = geometry;
    const bool surfaceNeeded = geometry && !isSurfaceUpToDate();
    const bool arrowsNeeded = vectorsShown(*this) && !(isSurfaceUpToDate() && m_bVectorsPrepared);
    // Releases a grid that an earlier preparation may have left held. The polygon set points into
    // that grid, so it is emptied at once and not left dangling.
    m_disposer->disposeSelf();
    m_bcPolygons = SBCPolygons();
    // The polygon set stays empty here, yet the arrays survive: the flags of what is shown are
    // then up, and the tail skips the steps that would clear arrays on an empty set.
    if (!surfaceNeeded && !arrowsNeeded)
        return;
    // The grid goes to the member disposer because the next two steps still read through it.
    m_bcPolygons = resolveBCPolygons(*m_disposer, m_dTimeCode);
    if (m_bcPolygons.isValid()) {
        // A single-precision grid builds its double arrays here, on the GUI
        // thread, before the geometry steps read them.
        m_bcPolygons.grid->getDoubleVec(AXIS_X);
        m_bcPolygons.grid->getDoubleVec(AXIS_Y);
        m_bcPolygons.grid->getDoubleVec(AXIS_Z);
    }
}

void CUnsBCDrawable::prepareArraysConcurrent()
{
    // The order of the tests matters: adoption is tried only when geometry is really due, and
    // building here is what remains when there was no matching build to adopt. An exception from
    // either goes to the caller.
    if (m_bGeometryWanted && !m_bGeometryPrepared && !adoptAsideBuild())
        prepareSurfaceGeometry(m_bcPolygons);
}

void CUnsBCDrawable::prepareArraysSerialTail()
{
    // Surface values are filled with one copy per vertex, walking the polygons, so they line up
    // with m_positions as the geometry step numbered it.
    if (m_bGeometryWanted) {
        if (!m_bSolutionPrepared)
            prepareSurfaceSolution(m_bcPolygons, 1, false);
        if (!m_bThresholdPrepared)
            prepareSurfaceThreshold(m_bcPolygons, 1, false);
    }
    // The arrow geometry has to come first, as it fills m_vectorNodes, which the three following
    // steps walk. Five copies give each of an arrow's five vertices the value of its node; with
    // display lists the steps reduce this to one.
    if (vectorsShown(*this)) {
        if (!m_bGeometryPrepared)
            prepareVectorsGeometry(m_bcPolygons);
        if (!m_bSolutionPrepared)
            prepareSurfaceSolution(m_bcPolygons, 5, true);
        if (!m_bThresholdPrepared)
            prepareSurfaceThreshold(m_bcPolygons, 5, true);
        if (!m_bVectorsPrepared)
            prepareSurfaceVec(m_bcPolygons, 5, true);
    }
    // The borrowed pointers go before the grid they point into. The adopted build goes last; it
    // holds its own reference to a grid, along with the arrays that were swapped out of the
    // drawable.
    m_bcPolygons = SBCPolygons();
    m_disposer->disposeSelf();
    m_pAdoptedBuild.reset();
}

// Ends a preparation without its tail. The geometry is emptied and both grids are released, and
// Draw then returns early until the next serial head clears the flag.
void CUnsBCDrawable::abandonConcurrentPrepare()
{
    m_pAdoptedBuild.reset();
    resetGeometryArrays();
    m_bcPolygons = SBCPolygons();
    m_disposer->disposeSelf();
    m_bAbandoned = true;
}

// ---- BC lookup -------------------------------------------------------------------

SBCPolygons CUnsBCDrawable::resolveBCPolygons(CDisposer& disposer, double timeCode) const
{
    SBCPolygons result;
    // The grid is handed to the disposer before any check, so every return path leaves its release
    // to the caller's disposer. The result only borrows grid and polygons, and is usable as long
    // as that disposer holds them.
    IGrid* grid = GridManager()->getGrid(m_nSimulationId, m_nItemId, -1, timeCode);
    disposer << grid;
    if (m_nItemId == -1 || !grid)
        return result;
    // The names and the polygon lists run in parallel, so the position of the name selects the
    // list. Of equal names the first one wins.
    const int index = grid->getBCNameList(true).indexOf(m_bcName);
    if (index < 0)
        return result;
    const BCPolygonList& lists = grid->getBCPolygonList(true);
    // Covers a grid whose polygon lists are fewer than its names; the result is then empty, as for
    // an unknown name.
    if (index >= lists.size())
        return result;
    result.grid = grid;
    result.polygons = &lists[index];
    result.countPolygons();
    return result;
}

void SBCPolygons::countPolygons()
{
    polygonCount = vertexCount = triangleCount = segmentCount = 0;
    if (!polygons)
        return;
    // Counts every polygon, unlike the other three, which leave out single nodes. Polygons of 4,
    // 3, 2 and 1 nodes give polygonCount 4, vertexCount 9, triangleCount 2 + 1 = 3 and
    // segmentCount 1.
    polygonCount = polygons->size();
    for (const QVector<qint64>& polygon : *polygons) {
        if (polygon.size() < kDrawnNodes)
            continue;
        vertexCount += polygon.size();
        if (polygon.size() < kFaceNodes)
            ++segmentCount;
        else
            triangleCount += polygon.size() - 2;
    }
}

// ---- Surface geometry ---------------------------------------------------------------

void CUnsBCDrawable::resetGeometryArrays()
{
    // Empty positions are what the drawing and limit code tests, so clearing these arrays is
    // enough to show nothing. Normals, outline flags and values keep their old contents and must
    // not be read without checking the positions.
    m_positions.clear();
    m_wireframeIndices.clear();
    m_triangleIndices.clear();
    m_segmentIndices.clear();
    m_outlineIndices.clear();
    m_vertexNodes.clear();
    m_nVectorVertexCount = 0;
}

// One build of the surface's geometry: what it reads, gathered on the
// thread that starts it, and what it makes, taken into the drawable by its
// preparation. One that runs aside holds its grid (an item's grid outlives
// its case while a holder keeps it) until the drawable takes or drops it.
struct CUnsBCDrawable::SSurfaceBuild
{
    // Filled for a build that runs aside. A build made in place leaves it empty, because the
    // drawable's own disposer already holds the grid.
    CDisposer disposer;
    SBCPolygons bc;
    CTransform transform;
    bool present = false;
    // Copies of the drawable's switches from when the build started. The picking items depend on
    // them, so a build whose switches no longer match the drawable's is dropped and not adopted.
    bool drawShaded = false;
    bool drawWireframe = false;
    bool drawOutlines = false;
    qint64 limit = 0;
    qint64 drawableId = 0;
    QString bcName;
    double timeCode = 0.0;

    // The arrays were made (not when the item is gone, the BC has no
    // vertex or is past the limit).
    bool built = false;
    // Positions stay in the grid's coordinates, as the shader applies the model matrix. The box
    // and the picking tree below are in transformed coordinates.
    QVector<DVector3D> positions;
    QVector<DVector3D> normals;
    QVector<qint64> vertexNodes;
    QVector<float> outlineFlags;
    QVector<unsigned int> triangleIndices;
    QVector<unsigned int> wireframeIndices;
    QVector<unsigned int> segmentIndices;
    QVector<unsigned int> outlineIndices;
    DVector3D low = DVector3D(DBL_MAX, DBL_MAX, DBL_MAX);
    DVector3D high = DVector3D(-DBL_MAX, -DBL_MAX, -DBL_MAX);
    CGLNode tree{0};

    // A build aside: its thread sets finished (and failure when it threw)
    // under the mutex and touches nothing of the build after.
    std::atomic<bool> cancelled{false};
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::exception_ptr failure;

    bool cancelledNow() const { return cancelled.load(std::memory_order_relaxed); }
};

namespace
{
qint64 g_nAsideVertexCount = 0;
// A surface of fewer vertices builds in a few milliseconds.
constexpr qint64 kDefaultAsideVertexCount = 65536;

// The views of the builds that ended aside, which the GUI thread draws
// again: handed over under a lock of the program's own, not in the queued
// call.
std::mutex& builtViewsMutex()
{
    static std::mutex mutex;
    return mutex;
}

QVector<qint64>& builtViews()
{
    // To be touched with builtViewsMutex held, from whichever thread.
    static QVector<qint64> views;
    return views;
}

void noteBuiltView(qint64 view)
{
    std::lock_guard<std::mutex> lock(builtViewsMutex());
    // A view with several builds is listed once and so drawn again once for all those that ended
    // before the list was taken.
    if (!builtViews().contains(view))
        builtViews().append(view);
}

void redrawBuiltViews()
{
    QVector<qint64> views;
    {
        // The list is swapped out under the lock and worked through without it, so a refresh
        // cannot hold up a pool thread that wants to note its view. When several calls were
        // queued, the first takes all the views and the others find none.
        std::lock_guard<std::mutex> lock(builtViewsMutex());
        views.swap(builtViews());
    }
    if (CWidgetManager* widgets = WidgetManager())
        for (qint64 view : qAsConst(views))
            widgets->refreshView(view, false, false);
}
} // namespace

qint64 CUnsBCDrawable::asideVertexCount()
{
    // Zero or a negative count stands for the default, so setAsideVertexCount(0) restores it.
    return g_nAsideVertexCount > 0 ? g_nAsideVertexCount : kDefaultAsideVertexCount;
}

void CUnsBCDrawable::setAsideVertexCount(qint64 count) { g_nAsideVertexCount = count; }

// The same three stages as a build aside, but all on the calling thread and with nobody to cancel
// it. The build lives on the stack; what it made is swapped into the drawable before it ends.
void CUnsBCDrawable::prepareSurfaceGeometry(const SBCPolygons& bc)
{
    SSurfaceBuild build;
    startSurfaceBuild(build, bc);
    buildSurface(build);
    adoptSurface(build);
}

// Gathers everything that the build reads, so that buildSurface can be static and run while the
// drawable changes.
void CUnsBCDrawable::startSurfaceBuild(SSurfaceBuild& build, const SBCPolygons& polygons)
{
    {
        // Geometry steps of several drawables may arrive here together, so the managers are asked
        // by one thread at a time.
        std::lock_guard<std::mutex> lock(preparationMutex());
        build.transform = getModelTransform();
        ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
        build.present = simulation && simulation->getItem(m_nItemId, -1);
    }
    build.bc = polygons;
    build.drawShaded = m_bDrawShaded;
    build.drawWireframe = m_bDrawWireframe;
    build.drawOutlines = m_bDrawOutlines;
    build.limit = vertexLimit();
    build.drawableId = m_nDrawableId;
    build.bcName = m_bcName;
    build.timeCode = m_dTimeCode;
}

void CUnsBCDrawable::buildSurface(SSurfaceBuild& build)
{
    const SBCPolygons& bc = build.bc;
    // Every early return in this function leaves built false, and adoptSurface then empties the
    // drawable's geometry.
    if (!build.present || !bc.isValid())
        return;
    const qint64 n = bc.vertexCount;
    if (n > build.limit) {
        Debugger()->Debug(QStringLiteral("CUnsBCDrawable: BC '%1' would need %2 vertices, past the %3 a Qt "
                                         "container holds - not drawing it")
                              .arg(build.bcName)
                              .arg(n)
                              .arg(build.limit),
                          DebugLevelLow, false, false);
        return;
    }
    // Every size is checked before anything is allocated.
    const int triangleCount = CBufferSize::count<unsigned int>("BC triangle indices", {3, bc.triangleCount});
    // A segment has one edge, a face one per node.
    const int wireframeCount = CBufferSize::count<unsigned int>("BC wireframe indices", {2, n - bc.segmentCount});
    const int segmentCount = CBufferSize::count<unsigned int>("BC segment indices", {2, bc.segmentCount});
    CBufferSize::count<qint64>("BC vertex nodes", {n});
    build.positions.resize(int(n));
    build.vertexNodes.resize(int(n));
    build.normals.resize(int(n));
    build.outlineFlags.fill(0.0f, int(n));

    {
        // Called for its effect, with the result thrown away: the grid makes its double arrays
        // while other threads are kept out. The call after the lock then only picks up the
        // pointers.
        std::lock_guard<std::mutex> lock(preparationMutex());
        nodeReader(bc.grid);
    }
    const SNodeReader reader = nodeReader(bc.grid);
    {
        // The lock is taken for a grid read through getP and left alone when the arrays can be
        // read directly, so builds over such arrays run side by side.
        std::unique_lock<std::mutex> lock(preparationMutex(), std::defer_lock);
        if (!reader.direct())
            lock.lock();
        DVector3D* positions = build.positions.data();
        qint64* nodes = build.vertexNodes.data();
        qint64 v = 0;
        // Each polygon gets vertices of its own, even for nodes that it shares with its
        // neighbours. This lets every face carry its own flat normal; nodes remembers which grid
        // node a vertex stands for.
        forEachPolygon(bc, kDrawnNodes, [&](qint64, qint64, const QVector<qint64>& polygon) {
            for (qint64 id : polygon) {
                positions[v] = reader.at(id);
                CDrawable::widenBox(&positions[v].x, build.low, build.high);
                nodes[v++] = id;
            }
        });
    }
    // The cancel flag is looked at between the long stages and, further down, at intervals inside
    // the picking loops, so whoever drops the build does not wait for the whole of it.
    if (build.cancelledNow())
        return;

    const DVector3D* positions = build.positions.constData();
    DVector3D* normals = build.normals.data();
    build.triangleIndices.resize(triangleCount);
    build.wireframeIndices.resize(wireframeCount);
    build.segmentIndices.resize(segmentCount);
    unsigned int* triangles = build.triangleIndices.data();
    unsigned int* wireframe = build.wireframeIndices.data();
    unsigned int* segments = build.segmentIndices.data();
    const qint64* vertexNodes = build.vertexNodes.constData();
    // One key per vertex is enough: a face has as many edges as nodes, and a segment has one edge
    // for two nodes.
    CFirstEdgeTable edges(n);
    // The counters differ in unit: t and g count indices, w counts edges, so edge w has its two
    // vertices at 2 * w and 2 * w + 1.
    qint64 t = 0, w = 0, g = 0;
    forEachPolygon(bc, kDrawnNodes, [&](qint64 s, qint64 count, const QVector<qint64>& polygon) {
        // A segment has no face: lit by no normal, shaded faces show it in
        // their colour as it is.
        const DVector3D normal = !build.drawShaded ? DVector3D(0.0, 0.0, 1.0)
                                 : count < kFaceNodes
                                     ? DVector3D(0.0, 0.0, 0.0)
                                     : faceNormal(positions[s], positions[s + 1], positions[s + 2]);
        for (qint64 i = 0; i < count; ++i)
            normals[s + i] = normal;
        // A fan around the first vertex: a quad starting at vertex 4 gives (4, 5, 6) and (4, 6,
        // 7). A segment fails the condition at once and adds no triangle, in agreement with
        // triangleCount.
        for (qint64 i = 1; i + 1 < count; ++i) {
            triangles[t++] = unsigned(s);
            triangles[t++] = unsigned(s + i);
            triangles[t++] = unsigned(s + i + 1);
        }
        // Segments are kept in a list of their own besides the wireframe, because the shaded
        // display has to show them too and has no triangle for them.
        if (count < kFaceNodes) {
            segments[g++] = unsigned(s);
            segments[g++] = unsigned(s + 1);
        }
        for (qint64 i = 0; i < edgeCount(count); ++i, ++w) {
            // The remainder closes the loop: a triangle at vertex 4 has the edges (4, 5), (5, 6)
            // and (6, 4). A segment stops after its first edge, otherwise it would meet itself
            // reversed and drop out of the outline.
            const qint64 j = (i + 1) % count;
            wireframe[2 * w] = unsigned(s + i);
            wireframe[2 * w + 1] = unsigned(s + j);
            // An edge is keyed by its two nodes, the smaller first; a stored
            // edge is known by its number in the wireframe, which holds its
            // two vertices.
            const qint64 low = qMin(polygon[int(i)], polygon[int(j)]), high = qMax(polygon[int(i)], polygon[int(j)]);
            // Edges are compared by grid node, as neighbouring faces share nodes but no vertices.
            // Faces with nodes (1, 2, 3) and (2, 1, 4) give the edges 0 to 5; edge 3 (2-1) meets
            // edge 0 (1-2) again, so 1, 2, 4 and 5 remain as the border. The wireframe pair must
            // be written before the next edge is added, since the comparison reads it back from
            // there.
            edges.add(CFirstEdgeTable::hash(low, high), unsigned(w), [&](unsigned int e) {
                const qint64 a = vertexNodes[wireframe[2 * e]], b = vertexNodes[wireframe[2 * e + 1]];
                return qMin(a, b) == low && qMax(a, b) == high;
            });
        }
    });
    if (build.cancelledNow())
        return;
    // The edges met once, in wireframe order (that of their first vertices):
    // a face's border, and every segment that no other edge repeats.
    const std::vector<unsigned int> border = edges.singles();
    build.outlineIndices.resize(int(2 * border.size()));
    for (size_t e = 0; e < border.size(); ++e) {
        // The outline reuses the wireframe's vertex numbers, so it needs no vertices of its own.
        build.outlineIndices[int(2 * e)] = wireframe[2 * border[e]];
        build.outlineIndices[int(2 * e + 1)] = wireframe[2 * border[e] + 1];
    }

    // The box under the transform is the drawable's limits and the picking
    // tree's root box (as CDrawable::updateLimit maps it).
    const CTransform& transform = build.transform;
    double low[3] = {build.low.x, build.low.y, build.low.z};
    double high[3] = {build.high.x, build.high.y, build.high.z};
    // A box that no vertex widened still holds DBL_MAX as its low corner and is left unmapped, so
    // that it stays recognisable as empty.
    if (low[0] != DBL_MAX)
        CDrawable::mapBox(transform, low, high);
    build.low = DVector3D(low[0], low[1], low[2]);
    build.high = DVector3D(high[0], high[1], high[2]);
    build.tree.setBounds(low, high);

    // The picking items: every vertex as a point, then the primitives shown.
    const qint64 id = build.drawableId;
    // Picking works in transformed coordinates, so the matrix that the shader applies when drawing
    // has to be applied here by hand.
    auto placed = [&](unsigned int v, double* out) {
        out[0] = positions[v].x;
        out[1] = positions[v].y;
        out[2] = positions[v].z;
        if (!transform.m_bIdentity)
            transform.m_matrix.Map(out);
    };
    // The first entry is the grid node, which getGLIdPoint reads back to look up the value; the
    // other two are unused here and set to zero.
    auto pick = [&](unsigned int v, qint64* out) {
        out[0] = vertexNodes[v];
        out[1] = out[2] = 0;
    };
    constexpr qint64 kCancelCheck = 8192;
    for (qint64 v = 0; v < n; ++v) {
        if (v % kCancelCheck == 0 && build.cancelledNow())
            return;
        double p[3];
        qint64 id0[3];
        placed(unsigned(v), p);
        pick(unsigned(v), id0);
        build.tree.addItem(new CGLPoint(id, p, id0, 999999.0, false));
    }
    auto addLines = [&](const QVector<unsigned int>& indices) {
        // e advances by two and 8192 is even, so the flag is read every 4096 lines. The result
        // tells the caller to give up, which leaves built false.
        for (int e = 0; e + 1 < indices.size(); e += 2) {
            if (e % kCancelCheck == 0 && build.cancelledNow())
                return false;
            double a[3], b[3];
            qint64 ia[3], ib[3];
            placed(indices[e], a);
            placed(indices[e + 1], b);
            pick(indices[e], ia);
            pick(indices[e + 1], ib);
            build.tree.addItem(new CGLLine(id, a, b, ia, ib, false));
        }
        return true;
    };
    // Only what is shown becomes pickable, which is why a changed switch calls for a new build
    // even though positions and indices would be the same.
    if (build.drawWireframe && !addLines(build.wireframeIndices))
        return;
    if (build.drawOutlines && !addLines(build.outlineIndices))
        return;
    if (build.drawShaded) {
        const QVector<unsigned int>& indices = build.triangleIndices;
        // e is a multiple of three, so it meets a multiple of 8192 at every 24576th index: the
        // flag is read once per 8192 triangles.
        for (int e = 0; e + 2 < indices.size(); e += 3) {
            if (e % kCancelCheck == 0 && build.cancelledNow())
                return;
            double a[3], b[3], c[3];
            qint64 ia[3], ib[3], ic[3];
            placed(indices[e], a);
            placed(indices[e + 1], b);
            placed(indices[e + 2], c);
            pick(indices[e], ia);
            pick(indices[e + 1], ib);
            pick(indices[e + 2], ic);
            build.tree.addItem(new CGLTriangle(id, a, b, c, ia, ib, ic, false));
        }
        // Segments are drawn with the faces, so they are picked with them as well.
        if (!addLines(build.segmentIndices))
            return;
    }
    // Set last, when all arrays and the tree are complete; a cancellation that arrived after the
    // last check still counts.
    build.built = !build.cancelledNow();
}

void CUnsBCDrawable::adoptSurface(SSurfaceBuild& build)
{
    // The matrix and the empty box are taken over even when nothing was built, so no limits of an
    // earlier surface stay behind.
    m_modelMatrix = build.transform.m_shaderMatrix;
    m_bModelIdentity = build.transform.m_bIdentity;
    resetBoundingBox(*this);
    if (!build.built) {
        resetGeometryArrays();
        return;
    }
    // Zero says that an index is a vertex number, in contrast to the arrow layout; getDrawLimits
    // relies on it.
    m_nVectorVertexCount = 0;
    // Swapping avoids copying large arrays. The drawable's old arrays move into the build and are
    // freed with it.
    m_positions.swap(build.positions);
    m_vertexNodes.swap(build.vertexNodes);
    m_normals.swap(build.normals);
    m_outlineFlags.swap(build.outlineFlags);
    m_triangleIndices.swap(build.triangleIndices);
    m_wireframeIndices.swap(build.wireframeIndices);
    m_segmentIndices.swap(build.segmentIndices);
    m_outlineIndices.swap(build.outlineIndices);
    m_boxMinimum = build.low;
    m_boxMaximum = build.high;
    // The old picking tree leaves with the build in the same way, so picking and drawing change
    // over together.
    m_glNode.swap(build.tree);
}

// Returns true when the preparation may go ahead now, and false while a build aside is still
// running and the caller should come back later. The end of the build asks for a redraw of the
// view; the next call then finds it finished, and prepareArraysConcurrent adopts it.
bool CUnsBCDrawable::prepareArraysAside()
{
    // After a build that failed, the preparations build on the GUI thread,
    // which tells the failure at each paint instead of a build aside at
    // each: its end would ask for the next paint, and so on.
    if (m_bAsideBuildFailed || !getVisible() || !surfaceWanted(*this) || vectorsShown(*this))
        return true;
    const double time = SimulationManager()->getSimulationTimeCode(m_nViewId, m_nSimulationId, false);
    // With the geometry current there is nothing for a pool thread to do: values and thresholds
    // are filled by the serial tail.
    if (sameTimeCode(time, m_dTimeCode) && !isReCreate() && m_bGeometryPrepared)
        return true;
    // A build already running for this time and these switches is kept, and its state is the
    // answer. Any other is out of date and is dropped, which waits for its thread, before a new
    // one starts.
    if (m_pAsideBuild) {
        SSurfaceBuild& build = *m_pAsideBuild;
        if (sameTimeCode(build.timeCode, time) && build.drawShaded == m_bDrawShaded
            && build.drawWireframe == m_bDrawWireframe && build.drawOutlines == m_bDrawOutlines) {
            std::lock_guard<std::mutex> lock(build.mutex);
            return build.finished;
        }
        dropAsideBuild();
    }
    auto build = std::make_unique<SSurfaceBuild>();
    try {
        const SBCPolygons polygons = resolveBCPolygons(build->disposer, time);
        // Small surfaces are left to the ordinary preparation. The unused build and the grid it
        // holds go when the pointer leaves scope.
        if (!polygons.isValid() || polygons.vertexCount < asideVertexCount())
            return true;
        // A single-precision grid builds its double arrays here, as the
        // preparation's head does.
        polygons.grid->getDoubleVec(AXIS_X);
        polygons.grid->getDoubleVec(AXIS_Y);
        polygons.grid->getDoubleVec(AXIS_Z);
        startSurfaceBuild(*build, polygons);
        build->timeCode = time;
    } catch (...) {
        // The preparation meets the failure again, and tells it.
        return true;
    }
    // The task gets a bare pointer and no share in the ownership. This works because the drawable
    // waits for finished, in adoptAsideBuild or dropAsideBuild, before it lets a build go.
    SSurfaceBuild* running = build.get();
    m_pAsideBuild = std::move(build);
    // Copied so that the task needs nothing of the drawable, which may be gone by the time the
    // view is noted.
    const qint64 view = m_nViewId;
    QThreadPool::globalInstance()->start(QRunnable::create([running, view] {
        try {
            buildSurface(*running);
        } catch (...) {
            // An exception must not leave a pool task. It is kept here and thrown again by
            // adoptAsideBuild, on the thread that prepares.
            running->failure = std::current_exception();
        }
        {
            // The waiting side may destroy the build as soon as it sees finished, condition
            // variable included. Notifying while the mutex is still held keeps the waiter from
            // getting that far before notify_all has returned. After this block the task must not
            // use running any more.
            std::lock_guard<std::mutex> lock(running->mutex);
            running->finished = true;
            running->done.notify_all();
        }
        noteBuiltView(view);
        if (QCoreApplication* application = QCoreApplication::instance()) {
            // Qt hands the queued call over under a lock of its own, in an
            // uninstrumented library: the thread sanitizer is told to ignore
            // this thread's accesses inside the post alone (the views pass
            // under the lock above, which it sees).
#if defined(ORVEL_THREAD_SANITIZER)
            __tsan_ignore_thread_begin();
#endif
            // The view has to be noted before this post, or the queued call could find the list
            // empty. Being queued to the application object, it runs in that object's thread and
            // not in the pool's.
            QMetaObject::invokeMethod(application, &redrawBuiltViews, Qt::QueuedConnection);
#if defined(ORVEL_THREAD_SANITIZER)
            __tsan_ignore_thread_end();
#endif
        }
    }));
    return false;
}

// Takes over the build that ran aside and returns true, or returns false when there is none that
// fits, in which case the caller builds the geometry itself.
bool CUnsBCDrawable::adoptAsideBuild()
{
    if (!m_pAsideBuild)
        return false;
    SSurfaceBuild& build = *m_pAsideBuild;
    // By now the serial head has set m_dTimeCode, so this compares the build with the time that is
    // being prepared.
    if (!sameTimeCode(build.timeCode, m_dTimeCode) || build.drawShaded != m_bDrawShaded
        || build.drawWireframe != m_bDrawWireframe || build.drawOutlines != m_bDrawOutlines) {
        dropAsideBuild();
        return false;
    }
    {
        std::unique_lock<std::mutex> lock(build.mutex);
        // Usually finished already, but a preparation that did not wait for prepareArraysAside
        // blocks here until the thread ends. The predicate covers both a notification that came
        // earlier and a spurious wake-up.
        build.done.wait(lock, [&] { return build.finished; });
    }
    // Kept until the tail, which disposes its grid on the GUI thread.
    m_pAdoptedBuild = std::move(m_pAsideBuild);
    // The failure is read after the wait, so the mutex guarantees that the pool thread's write is
    // seen. The flag makes prepareArraysAside start no further builds until invalidateGeometry
    // clears it. The build has already moved to m_pAdoptedBuild, so its grid is released with the
    // rest.
    if (m_pAdoptedBuild->failure) {
        m_bAsideBuildFailed = true;
        std::rethrow_exception(m_pAdoptedBuild->failure);
    }
    adoptSurface(*m_pAdoptedBuild);
    return true;
}

void CUnsBCDrawable::dropAsideBuild()
{
    if (!m_pAsideBuild)
        return;
    SSurfaceBuild& build = *m_pAsideBuild;
    // Cancelling only shortens the wait; the wait itself is required, because the thread uses the
    // build until it has set finished. The caller is blocked for that long.
    build.cancelled.store(true, std::memory_order_relaxed);
    {
        std::unique_lock<std::mutex> lock(build.mutex);
        build.done.wait(lock, [&] { return build.finished; });
    }
    m_pAsideBuild.reset();
}

void CUnsBCDrawable::invalidateGeometry()
{
    // The running build was made from the old geometry and must not be adopted later. A past
    // failure says nothing about the new geometry, so building aside is allowed again.
    dropAsideBuild();
    m_bAsideBuildFailed = false;
    CDrawable::invalidateGeometry();
}

// ---- Values and thresholds -------------------------------------------------------------

ISolution* CUnsBCDrawable::fetchSolution(CDisposer& disposer, qint64 variableId) const
{
    // An id of -1 means that no variable is chosen. Callers treat a null result as a solution
    // without values.
    if (variableId == -1)
        return nullptr;
    ISolution* solution =
        SolutionManager()->getSolution(variableId, m_nSimulationId, m_nItemId, m_dTimeCode, kWholeMin, kWholeMax);
    // The solution lives as long as the caller's disposer, so it must not be kept beyond that.
    disposer << solution;
    return solution;
}

qint64 CUnsBCDrawable::valueNodeLimit(const SBCPolygons& bc, ISolution* solution) const
{
    // The limit is the smaller of the grid's node count and the number of values: with 1000 nodes
    // and 800 values the nodes 800 to 999 count as having none. A solution of another type, or one
    // that still reports no amount after loading, is bounded by the grid alone.
    qint64 limit = bc.grid->getNodeCount();
    if (auto* vertexSolution = dynamic_cast<CUnstructredSolution*>(solution)) {
        if (vertexSolution->getDataAmount() <= 0 && limit > 0)
            vertexSolution->getScalar(0);  // loads it and learns its value count
        if (vertexSolution->getDataAmount() > 0)
            limit = qMin(limit, vertexSolution->getDataAmount());
    }
    return limit;
}

void CUnsBCDrawable::prepareSurfaceSolution(const SBCPolygons& bc, qint64 copies, bool vectorMode)
{
    // Display lists read one entry per node and repeat it while compiling, so copies would only
    // waste memory and put entries out of step.
    if (useDisplayLists())
        copies = 1;
    m_dMinValue = DBL_MAX;
    m_dMaxValue = -DBL_MAX;
    if (!bc.isValid()) {
        m_values.clear();
        return;
    }
    // The walker decides both the number of entries and their order, so vectorMode has to match
    // the geometry that is currently in m_positions.
    CPassNodeWalker walker(bc, m_vectorNodes, vectorMode);
    const qint64 count = walker.count();
    m_values.resize(CBufferSize::count<float>("BC values", {count, copies}));
    CDisposer disposer;
    ISolution* solution = fetchSolution(disposer, m_nScalarVariable);
    const qint64 limit = solution ? valueNodeLimit(bc, solution) : 0;
    const double upper = colormapUpperBound(m_colormap);
    float* values = m_values.data();
    for (qint64 e = 0; e < count; ++e) {
        // Called exactly once per entry, also for nodes without a value; leaving one out would
        // shift all values after it.
        const qint64 id = walker.next();
        const bool inRange = solution && id >= 0 && id < limit;
        // Nodes without a value get the colormap's upper bound as a filler, and the test below
        // keeps that filler out of the minimum and maximum.
        const double value = inRange ? solution->getScalar(id) : upper;
        // The copies of an entry lie side by side: with five copies, entry 2 fills the places 10
        // to 14.
        for (qint64 c = 0; c < copies; ++c)
            values[e * copies + c] = float(value);
        if (!inRange)
            continue;
        // Two separate tests, as the first value has to set both ends. A value that is not a
        // number fails both and leaves the range alone.
        if (value < m_dMinValue) {
            m_dMinValue = value;
            bc.grid->getP(id, m_minPoint);
        }
        if (value > m_dMaxValue) {
            m_dMaxValue = value;
            bc.grid->getP(id, m_maxPoint);
        }
    }
    m_colormap.m_localRange = QPointF(m_dMinValue, m_dMaxValue);
    // When no node had a value the range is still inverted, with DBL_MAX as its minimum, and a
    // bound colormap then keeps the range it had.
    if (m_colormap.m_bBindToLocalRange && m_dMinValue != DBL_MAX)
        m_colormap.setRange(QPointF(m_dMinValue, m_dMaxValue));
}

void CUnsBCDrawable::prepareSurfaceThreshold(const SBCPolygons& bc, qint64 copies, bool vectorMode)
{
    if (!bc.isValid() || (vectorMode && m_vectorNodes.isEmpty())) {
        m_thresholdValues.clear();
        return;
    }
    if (useDisplayLists())
        copies = 1;
    CPassNodeWalker walker(bc, m_vectorNodes, vectorMode);
    const qint64 count = walker.count();
    m_thresholdValues.resize(CBufferSize::count<DVector3D>("BC threshold values", {count, copies}));
    const CThreshold threshold(m_bThresholdEnabled, m_nThresholdVariable, m_thresholdRange);
    // Two channels at most carry a constraint. setUniformData uses the same limit and the same
    // order, so component k of a vertex is tested against column k of the threshold matrix.
    const qint64 used = threshold.enabled ? qMin<qint64>(threshold.constraints.size(), 2) : 0;
    CDisposer disposer;
    ISolution* channel[3] = {nullptr, nullptr, nullptr};
    qint64 limit[3] = {0, 0, 0};
    for (qint64 k = 0; k < used; ++k) {
        // A variable without a solution leaves its channel null: the vertices get the filler, and
        // setUniformData leaves that channel off.
        channel[k] = fetchSolution(disposer, threshold.constraints[int(k)].variableId);
        limit[k] = channel[k] ? valueNodeLimit(bc, channel[k]) : 0;
    }
    const double upper = colormapUpperBound(m_colormap);
    DVector3D* out = m_thresholdValues.data();
    for (qint64 e = 0; e < count; ++e) {
        const qint64 id = walker.next();
        double component[3];
        for (int k = 0; k < 3; ++k)
            component[k] = channel[k] && id >= 0 && id < limit[k] ? channel[k]->getScalar(id) : upper;
        const DVector3D value(component[0], component[1], component[2]);
        for (qint64 c = 0; c < copies; ++c)
            out[e * copies + c] = value;
    }
}

// ---- Arrows --------------------------------------------------------------------------

void CUnsBCDrawable::prepareVectorsGeometry(const SBCPolygons& bc)
{
    // Builds one arrow per distinct node, whereas the surface has one vertex per node of each
    // polygon. Its normal is the average direction of the faces that meet there.
    const CTransform transform = getModelTransform();
    m_modelMatrix = transform.m_shaderMatrix;
    m_bModelIdentity = transform.m_bIdentity;
    resetBoundingBox(*this);
    if (!bc.isValid()) {
        resetGeometryArrays();
        m_vectorNodes.clear();
        return;
    }
    const SNodeReader reader = nodeReader(bc.grid);
    m_vectorNodes.clear();
    m_vectorNodes.reserve(int(qMin<qint64>(bc.vertexCount, vertexLimit())));
    QVector<DVector3D> accumulated;
    accumulated.reserve(m_vectorNodes.capacity());
    // Maps a grid node to the number of its arrow, which is its place in m_vectorNodes and in
    // accumulated. Numbers are given in the order of first appearance.
    QHash<qint64, int> numbers;
    numbers.reserve(int(qMin<qint64>(bc.vertexCount, vertexLimit())));
    forEachPolygon(bc, kDrawnNodes, [&](qint64, qint64, const QVector<qint64>& polygon) {
        // A segment adds no normal: a node on segments alone takes (0, 0, 1),
        // the normal of a two-dimensional grid's plane.
        const DVector3D n = polygon.size() < kFaceNodes
                                ? DVector3D(0.0, 0.0, 0.0)
                                : faceNormal(reader.at(polygon[0]), reader.at(polygon[1]), reader.at(polygon[2]));
        for (qint64 id : polygon) {
            auto found = numbers.constFind(id);
            int number;
            if (found == numbers.constEnd()) {
                number = m_vectorNodes.size();
                numbers.insert(id, number);
                m_vectorNodes.append(id);
                accumulated.append(DVector3D(0.0, 0.0, 0.0));
            } else {
                number = found.value();
            }
            // Unit normals are added, so large and small faces weigh the same. Normals (0,0,1) and
            // (1,0,0) add up to (1,0,1), which the later division by the length 1.414 turns into
            // (0.707, 0, 0.707).
            DVector3D& sum = accumulated[number];
            sum = DVector3D(sum.x + n.x, sum.y + n.y, sum.z + n.z);
        }
    });
    const qint64 copies = getVectorGlyphDupCount();
    const qint64 arrowVertices = qint64(m_vectorNodes.size()) * copies;
    if (arrowVertices > vertexLimit()) {
        Debugger()->Debug(QStringLiteral("CUnsBCDrawable: BC '%1' would need %2 arrow vertices, past the %3 a Qt "
                                         "container holds - not drawing its vectors")
                              .arg(m_bcName)
                              .arg(arrowVertices)
                              .arg(vertexLimit()),
                          DebugLevelLow, false, false);
        // The node list is emptied together with the geometry, so the value steps that walk it
        // find no entries and the arrays stay in step.
        resetGeometryArrays();
        m_vectorNodes.clear();
        return;
    }
    const qint64 nodes = m_vectorNodes.size();
    // An arrow takes 14 indices, that is seven lines between its five vertices.
    const int wireframeCount = CBufferSize::count<unsigned int>("BC arrow wireframe indices", {14, nodes});
    // Nonzero marks the arrow layout and gives the number of stored vertices per arrow, which
    // getDrawLimits and updateVectorDisplayList need to turn an index into a position.
    m_nVectorVertexCount = copies;
    m_positions.resize(int(arrowVertices));
    m_glyphCorners.resize(int(arrowVertices));
    m_normals.resize(int(arrowVertices));
    m_wireframeIndices.resize(wireframeCount);
    m_outlineFlags.fill(0.0f, int(arrowVertices));
    // These belong to the surface layout, whose arrays the arrows share, and would refer to
    // vertices that no longer exist.
    m_vertexNodes.clear();
    m_triangleIndices.clear();
    m_segmentIndices.clear();
    const SVectorGlyphWriter writer = makeVectorGlyphWriter(m_positions, m_glyphCorners, m_wireframeIndices);
    for (qint64 v = 0; v < nodes; ++v) {
        const DVector3D p = reader.at(m_vectorNodes[int(v)]);
        addVectorGlyph(writer, v, &p.x, -1.0, double(v));
        addVertex(&p.x);
        const DVector3D& sum = accumulated[int(v)];
        const double squared = sum.x * sum.x + sum.y * sum.y + sum.z * sum.z;
        const double length = std::sqrt(squared);
        const DVector3D normal =
            squared == 0.0 ? DVector3D(0.0, 0.0, 1.0) : DVector3D(sum.x / length, sum.y / length, sum.z / length);
        for (qint64 c = 0; c < copies; ++c)
            m_normals[int(v * copies + c)] = normal;
    }
    finishSurfaceLimits(*this, transform);
    resetGLItem();
    // One picking point per arrow, at its first stored vertex, with the grid node as its id; the
    // copies at the same node would add nothing.
    for (qint64 v = 0; v < nodes; ++v) {
        const qint64 pickId[3] = {m_vectorNodes[int(v)], 0, 0};
        addGLItem(&m_positions[int(v * copies)].x, pickId, 0, transform, false);
    }
}

void CUnsBCDrawable::prepareSurfaceVec(const SBCPolygons& bc, qint64 copies, bool vectorMode)
{
    if (!bc.isValid()) {
        m_vectors.clear();
        return;
    }
    if (useDisplayLists())
        copies = 1;
    CDisposer disposer;
    ISolution* solution = fetchSolution(disposer, m_nVectorVariable);
    CPassNodeWalker walker(bc, m_vectorNodes, vectorMode);
    const qint64 count = walker.count();
    // Without a solution the array becomes empty, which hasConsistentVectorArrays notices, so Draw
    // leaves the arrows out.
    if (!solution || count == 0) {
        m_vectors.clear();
        return;
    }
    const qint64 limit = valueNodeLimit(bc, solution);
    m_vectors.resize(CBufferSize::count<DVector3D>("BC vectors", {count, copies}));
    DVector3D* out = m_vectors.data();
    for (qint64 e = 0; e < count; ++e) {
        const qint64 id = walker.next();
        // Nodes without a value get a zero vector, so the array keeps its full length.
        const DVector3D v = id >= 0 && id < limit ? solution->getVec(id) : DVector3D(0.0, 0.0, 0.0);
        for (qint64 c = 0; c < copies; ++c)
            out[e * copies + c] = v;
    }
}

bool CUnsBCDrawable::hasConsistentVectorArrays() const
{
    // The drawing code indexes these arrays by position number without testing each one, so none
    // may be shorter than the positions. With no positions at all the answer is true.
    const int a = m_positions.size();
    return m_normals.size() >= a && m_vectors.size() >= a && m_values.size() >= a && m_thresholdValues.size() >= a
           && m_glyphCorners.size() >= a;
}

bool CUnsBCDrawable::checkVectorArraysBeforeDraw()
{
    if (hasConsistentVectorArrays()) {
        m_bVectorArraysWarned = false;
        return true;
    }
    // The message appears once per spell of mismatch, not once per frame, and is armed again when
    // the arrays agree.
    if (!m_bVectorArraysWarned) {
        m_bVectorArraysWarned = true;
        Debugger()->Debug(QStringLiteral("CUnsBCDrawable: vector arrays are out of step with the %1 arrow vertices "
                                         "of BC '%2' - re-preparing them")
                              .arg(m_positions.size())
                              .arg(m_bcName),
                          DebugLevelLow, false, false);
    }
    // Lowering the flag makes isPrepareArrays ask for a new preparation while the arrows are the
    // display shown; this frame goes without them.
    m_bVectorsPrepared = false;
    return false;
}

// Fills caller-owned arrays with the faces of the surface, independent of what the drawable has
// prepared. The outputs are cleared before any check, so a false return leaves them empty.
bool CUnsBCDrawable::buildSurfaceSampleGeometry(QVector<DVector3D>& points, QVector<qint64>& nodeIds,
                                                QVector<unsigned int>& triangles, double timeCode) const
{
    points.clear();
    nodeIds.clear();
    triangles.clear();
    // -DBL_MAX stands for the current time of the view.
    if (timeCode == -DBL_MAX)
        timeCode = SimulationManager()->getSimulationTimeCode(m_nViewId, m_nSimulationId, false);
    CDisposer disposer;
    const SBCPolygons bc = resolveBCPolygons(disposer, timeCode);
    // The faces alone: a segment has no surface to sample.
    const qint64 faceVertices = bc.vertexCount - 2 * bc.segmentCount;
    // A negative product means that the triangle indices would pass the limit. For polygons of 4,
    // 3 and 2 nodes the face vertices are 9 - 2 = 7.
    if (!bc.isValid() || faceVertices < 1 || faceVertices > vertexLimit()
        || CBufferSize::product({3, bc.triangleCount}, CBufferSize::limit<unsigned int>()) < 0)
        return false;
    const SNodeReader reader = nodeReader(bc.grid);
    points.resize(int(faceVertices));
    nodeIds.resize(int(faceVertices));
    triangles.resize(int(3 * bc.triangleCount));
    qint64 t = 0;
    // Walks with kFaceNodes, so segments take no numbers and s fits arrays sized for the face
    // vertices alone.
    forEachPolygon(bc, kFaceNodes, [&](qint64 s, qint64 count, const QVector<qint64>& polygon) {
        for (qint64 i = 1; i + 1 < count; ++i) {
            triangles[int(t++)] = unsigned(s);
            triangles[int(t++)] = unsigned(s + i);
            triangles[int(t++)] = unsigned(s + i + 1);
        }
        for (qint64 i = 0; i < count; ++i) {
            points[int(s + i)] = reader.at(polygon[int(i)]);
            nodeIds[int(s + i)] = polygon[int(i)];
        }
    });
    return !points.isEmpty();
}

// ---- Uniforms and display lists -----------------------------------------------------------

void CUnsBCDrawable::setUniformData()
{
    CSurfaceShaderProgram* program = surfaceProgramOf(getShader());
    if (!program)
        return;
    setCommonSurfaceUniforms(program, *this);
    // Each column is (enable, low, high) of one channel; a zero column is a channel that is off.
    QMatrix3x3 channels;
    channels.fill(0.0f);
    // The threshold's constraints only when it is on (see CSurface).
    if (m_bThresholdEnabled) {
        CDisposer disposer;
        const CThreshold threshold(m_bThresholdEnabled, m_nThresholdVariable, m_thresholdRange);
        const qint64 used = qMin<qint64>(threshold.constraints.size(), 2);
        for (qint64 k = 0; k < used; ++k) {
            const SThresholdConstraint& constraint = threshold.constraints[int(k)];
            // A channel goes on only if its solution exists. Otherwise its vertices hold nothing
            // but the filler, and the test would judge the surface by that.
            if (fetchSolution(disposer, constraint.variableId)) {
                channels(0, int(k)) = 1.0f;
                channels(1, int(k)) = float(constraint.minimum);
                channels(2, int(k)) = float(constraint.maximum);
            }
        }
    }
    program->setThresholdMatrix(channels);
    applyModelMatrix(program, m_modelMatrix, m_bModelIdentity);
}

namespace
{
// One index list of a display list and how it is drawn.
struct SListPart
{
    GLenum mode;
    const QVector<unsigned int>& indices;
};

// Compiles one list over its index lists in turn: constant attributes
// first, then per vertex the value (when it changed), the extra attributes,
// the threshold triple and the position.
template <typename Extra>
void compileList(CUnsBCDrawable& d, qint32& stored, std::initializer_list<SListPart> parts,
                 const std::function<void(QOpenGLFunctions_2_1*)>& constants, Extra extra)
{
    QOpenGLFunctions_2_1* gl = legacyGL();
    CSurfaceShaderProgram* program = surfaceProgramOf(d.getShader());
    if (!gl || !program || d.m_positions.isEmpty())
        return;
    beginDisplayList(gl, stored);
    // A value that is not a number differs from every cached one, so the first real value after it
    // is sent and recorded in the list. Without this, a first value equal to the cached one would
    // be skipped, and the list would take whatever value is current when it is called.
    program->setValueAttribute(qQNaN());
    constants(gl);
    const int n = d.m_positions.size();
    // An array that is too short is left out as a whole, so the list then records nothing for that
    // attribute.
    const bool values = d.m_values.size() >= n, thresholds = d.m_thresholdValues.size() >= n;
    for (const SListPart& part : parts)
        emitBatches(gl, part.mode, part.indices.size(), [&](qint64 e) {
            const int v = int(part.indices[int(e)]);
            if (values)
                program->setValueAttribute(d.m_values[v]);
            extra(gl, v);
            if (thresholds)
                glAttribute3(gl, ATTRIBUTE_THRESHOLD, d.m_thresholdValues[v]);
            // The position comes last because in immediate mode it completes the vertex with the
            // attributes set before it.
            glPosition(gl, d.m_positions[v]);
        });
    gl->glEndList();
}

void flatNormal(QOpenGLFunctions_2_1* gl) { gl->glVertexAttrib3f(ATTRIBUTE_NORMAL, 0.0f, 0.0f, 1.0f); }
} // namespace

void CUnsBCDrawable::updatePointDisplayList()
{
    // The wireframe's indices reach every drawn vertex, segments included, so the points need no
    // index list of their own.
    compileList(*this, m_nDisplayList[LIST_POINTS], {{GL_POINTS, m_wireframeIndices}},
                [](QOpenGLFunctions_2_1* gl) {
                    gl->glVertexAttrib1f(ATTRIBUTE_OUTLINE, 0.0f);
                    flatNormal(gl);
                },
                [](QOpenGLFunctions_2_1*, int) {});
}

void CUnsBCDrawable::updateWireframeDisplayList()
{
    // The shaded display needs this list too: in the second pass drawLists shows the edges in
    // place of the faces.
    if (!(m_bDrawShaded || m_bDrawWireframe))
        return;
    compileList(*this, m_nDisplayList[LIST_WIREFRAME], {{GL_LINES, m_wireframeIndices}}, flatNormal,
                [this](QOpenGLFunctions_2_1* gl, int v) { gl->glVertexAttrib1f(ATTRIBUTE_OUTLINE, m_outlineFlags[v]); });
}

void CUnsBCDrawable::updateShadedDisplayList()
{
    if (!m_bDrawShaded)
        return;
    // The faces, then the segments as lines in the faces' colour.
    compileList(*this, m_nDisplayList[LIST_SHADED], {{GL_TRIANGLES, m_triangleIndices}, {GL_LINES, m_segmentIndices}},
                [](QOpenGLFunctions_2_1* gl) { gl->glVertexAttrib1f(ATTRIBUTE_OUTLINE, 0.0f); },
                [this](QOpenGLFunctions_2_1* gl, int v) { glAttribute3(gl, ATTRIBUTE_NORMAL, m_normals[v]); });
}

void CUnsBCDrawable::updateOutlineDisplayList()
{
    if (!m_bDrawOutlines)
        return;
    compileList(*this, m_nDisplayList[LIST_OUTLINE], {{GL_LINES, m_outlineIndices}}, flatNormal,
                [this](QOpenGLFunctions_2_1* gl, int v) { gl->glVertexAttrib1f(ATTRIBUTE_OUTLINE, m_outlineFlags[v]); });
}

void CUnsBCDrawable::updateVectorDisplayList()
{
    QOpenGLFunctions_2_1* gl = legacyGL();
    CSurfaceShaderProgram* program = surfaceProgramOf(getShader());
    if (!gl || !program || m_positions.isEmpty())
        return;
    // Checked here because the loop below reads five arrays with the same number and tests that
    // number against the positions alone.
    if (!hasConsistentVectorArrays()) {
        Debugger()->Debug(QStringLiteral("CUnsBCDrawable: vector arrays are out of step with the %1 arrow vertices "
                                         "of BC '%2' - not drawing them")
                              .arg(m_positions.size())
                              .arg(m_bcName),
                          DebugLevelLow, false, false);
        return;
    }
    beginDisplayList(gl, m_nDisplayList[LIST_VECTORS]);
    program->setValueAttribute(qQNaN());
    gl->glVertexAttrib1f(ATTRIBUTE_OUTLINE, 0.0f);
    const qint64 copies = qMax<qint64>(m_nVectorVertexCount, 1);
    const qint64 count = m_positions.size();
    emitBatches(gl, GL_LINES, m_wireframeIndices.size(), [&](qint64 e) {
        const unsigned int index = m_wireframeIndices[int(e)];
        // Indices count five corners per arrow, whatever is stored. Index 13 is arrow 2, corner 3;
        // with one stored vertex per arrow its data is at entry 2, and the corner travels to the
        // shader as the third component of ATTRIBUTE_IJ.
        const qint64 g = index / 5, c = index - 5 * g, h = g * copies;
        if (h >= count)
            return;
        program->setValueAttribute(m_values[int(h)]);
        glAttribute3(gl, ATTRIBUTE_NORMAL, m_normals[int(h)]);
        glAttribute3(gl, ATTRIBUTE_VECTOR, m_vectors[int(h)]);
        const DVector3D& corner = m_glyphCorners[int(h)];
        gl->glVertexAttrib3f(ATTRIBUTE_IJ, float(corner.x), float(corner.y), float(c));
        glAttribute3(gl, ATTRIBUTE_THRESHOLD, m_thresholdValues[int(h)]);
        glPosition(gl, m_positions[int(h)]);
    });
    gl->glEndList();
}

// ---- Uploads --------------------------------------------------------------------------------

void CUnsBCDrawable::updateSurfaceGeometry()
{
    uploadSurfaceGroup(*m_surfaceModel, m_positions, m_normals, m_outlineFlags, m_wireframeIndices,
                       m_triangleIndices, m_outlineIndices);
    // Counts the segments only when the model took the arrays, so drawRaw never binds a segment
    // slot that was not filled.
    m_nUploadedSegmentCount = m_surfaceModel->m_bReady ? m_segmentIndices.size() : 0;
    if (m_nUploadedSegmentCount > 0)
        m_surfaceModel->setIndices(m_segmentIndices, kSegmentSlot);
    m_bGeometryPrepared = true;
}

void CUnsBCDrawable::updateVectorsGeometry()
{
    uploadArrowGroup(*m_vectorModel, m_positions, m_normals, m_outlineFlags, m_glyphCorners, m_wireframeIndices);
    m_bGeometryPrepared = true;
}

void CUnsBCDrawable::updateContoursGeometry()
{
    CSurfaceRawModel& model = *m_contourModel;
    if (uploadVertexArrays(model, m_positions, m_normals, m_outlineFlags))
        uploadAttribute(model, ATTRIBUTE_VALUE, m_values);
    m_bContoursPrepared = true;
}

void CUnsBCDrawable::updateSurfaceSolution(CSurfaceRawModel& model)
{
    uploadAttribute(model, ATTRIBUTE_VALUE, m_values);
    m_bSolutionPrepared = true;
}

void CUnsBCDrawable::updateSurfaceThreshold(CSurfaceRawModel& model)
{
    uploadAttribute(model, ATTRIBUTE_THRESHOLD, m_thresholdValues);
    m_bThresholdPrepared = true;
}

void CUnsBCDrawable::updateSurfaceVec(CSurfaceRawModel& model)
{
    uploadAttribute(model, ATTRIBUTE_VECTOR, m_vectors);
    m_bVectorsPrepared = true;
}

// ---- Drawing ----------------------------------------------------------------------------------

void CUnsBCDrawable::drawLists(bool secondPass, CSurfaceShaderProgram* program)
{
    QOpenGLFunctions_2_1* gl = legacyGL();
    auto call = [gl](qint32 list) {
        if (list != -1)
            gl->glCallList(GLuint(list));
    };
    // A list is compiled the first time a pass draws it: a wall of millions
    // of faces shown shaded needs neither its nodes' nor its edges' list
    // until it is shown so or selected, and each costs as much as the faces'.
    auto compiled = [this](int list, void (CUnsBCDrawable::*compile)()) {
        // A list is compiled at most once after it was marked stale. The bit is cleared first, so
        // a compile function that returns early is not tried again in every pass.
        if (m_nStaleLists & (1u << list)) {
            m_nStaleLists &= ~(1u << list);
            (this->*compile)();
        }
        return m_nDisplayList[list];
    };
    setLineState(program, *this);
    if (m_bDrawNodes || m_bNodeVisible)
        call(compiled(LIST_POINTS, &CUnsBCDrawable::updatePointDisplayList));
    if (m_bDrawOutlines)
        call(compiled(LIST_OUTLINE, &CUnsBCDrawable::updateOutlineDisplayList));
    // The second pass leaves out the faces and draws their edges instead, even if the wireframe is
    // switched off.
    if (m_bDrawWireframe || (m_bDrawShaded && secondPass))
        call(compiled(LIST_WIREFRAME, &CUnsBCDrawable::updateWireframeDisplayList));
    if (m_bDrawShaded && !secondPass) {
        // Replaces the line state set at the top, so the faces have to come after the points and
        // lines.
        setFaceState(program, *this);
        call(compiled(LIST_SHADED, &CUnsBCDrawable::updateShadedDisplayList));
    }
}

void CUnsBCDrawable::drawRaw(bool secondPass, CSurfaceShaderProgram* program, bool preview)
{
    CSurfaceRawModel& model = *m_surfaceModel;
    model.Prepare();
    setLineState(program, *this);
    // While the outlines are shown, the points are limited to the outline's vertices; the preview
    // draws them over the whole wireframe.
    if ((m_bDrawNodes || m_bNodeVisible) && !m_wireframeIndices.isEmpty())
        model.drawPoints(m_bDrawOutlines && !preview ? SURFACE_INDICES_OUTLINE : SURFACE_INDICES_WIREFRAME);
    if (m_bDrawOutlines && !m_outlineIndices.isEmpty())
        model.drawOutlines(GL_LINES);
    if ((m_bDrawWireframe || (m_bDrawShaded && secondPass)) && !m_wireframeIndices.isEmpty())
        model.drawWireframe(GL_LINES);
    if (m_bDrawShaded && !secondPass && (!m_triangleIndices.isEmpty() || m_nUploadedSegmentCount > 0)) {
        setFaceState(program, *this);
        if (!m_triangleIndices.isEmpty())
            model.drawShaded();
        // The segments as lines in the faces' colour.
        if (m_nUploadedSegmentCount > 0) {
            // The segments follow the triangles under the same face state, which gives them the
            // same colour. The count is the uploaded one, so it matches what the slot holds.
            model.bindIndices(kSegmentSlot);
            model.DrawElements(GL_LINES, GL_UNSIGNED_INT, m_nUploadedSegmentCount);
        }
    }
    model.Finish();
}

// Sends the uniforms, brings stale lists or buffers up to date and then draws, first in place and
// then, if asked for, as a preview. This is also where the prepared flags rise, so a frame that
// returns early leaves work for the next one.
void CUnsBCDrawable::Draw(bool secondPass)
{
    CSurfaceShaderProgram* program = surfaceProgramOf(getShader());
    if (!program || m_bAbandoned || !legacyGL())
        return;
    setUniformData();
    const bool geometry = surfaceWanted(*this);
    const bool vectors = vectorsShown(*this);
    const bool contours = contoursShown(*this);

    if (useDisplayLists()) {
        if (geometry) {
            if (!isSurfaceUpToDate()) {
                ++m_nRevision;
                // All lists go, since each was recorded from the old arrays. The flags rise
                // although nothing is compiled yet: the stale bits now carry that duty.
                clearDisplayLists();
                m_nStaleLists = kSurfaceLists;
                m_bGeometryPrepared = m_bSolutionPrepared = m_bThresholdPrepared = true;
            }
            drawLists(secondPass, program);
        }
        if (vectors) {
            if (!(isSurfaceUpToDate() && m_bVectorsPrepared)) {
                // Tested before the old lists are cleared, because compiling reads the arrays
                // without further checks.
                if (!checkVectorArraysBeforeDraw())
                    return;
                ++m_nRevision;
                clearDisplayLists();
                m_nStaleLists = 0;
                updateVectorDisplayList();
                m_bGeometryPrepared = m_bSolutionPrepared = m_bThresholdPrepared = m_bVectorsPrepared = true;
            }
            setLineState(program, *this);
            if (m_nDisplayList[LIST_VECTORS] != -1)
                legacyGL()->glCallList(GLuint(m_nDisplayList[LIST_VECTORS]));
        }
        if (contours && !m_bContoursPrepared) {
            ++m_nRevision;
            clearDisplayLists();
            m_nStaleLists = 0;
            m_bContoursPrepared = true;
        }
    } else {
        if (geometry) {
            if (!isSurfaceUpToDate())
                ++m_nRevision;
            // False means that the buffers are not ready, and nothing is drawn from them in this
            // frame.
            if (!uploadStaleGroups(*this, *m_surfaceModel, false))
                return;
        }
        if (vectors) {
            // Runs in every frame and not only after a change, since the draw below relies on the
            // buffers and indices fitting together.
            if (!checkVectorArraysBeforeDraw())
                return;
            if (!(isSurfaceUpToDate() && m_bVectorsPrepared))
                ++m_nRevision;
            if (!uploadStaleGroups(*this, *m_vectorModel, true))
                return;
        }
        if (contours) {
            if (!m_bContoursPrepared)
                ++m_nRevision;
            m_contourModel->ReCreate();
            if (!m_bContoursPrepared)
                updateContoursGeometry();
            if (!m_contourModel->m_bReady)
                return;
        }
        if (!geometry && vectors) {
            m_vectorModel->Prepare();
            setLineState(program, *this);
            if (!m_wireframeIndices.isEmpty())
                m_vectorModel->drawWireframe(GL_LINES);
            m_vectorModel->Finish();
            return;
        }
        if (geometry)
            drawRaw(secondPass, program, false);
    }

    // Draws the same lists or buffers a second time with another model matrix, so a preview costs
    // no new geometry.
    if (geometry && m_bShowTransformPreview) {
        CTransform preview;
        // Starts from the matrix in use, so the previewed change is added to the item's present
        // transform and does not replace it.
        preview.setShaderMatrix(m_modelMatrix);
        CSurface::composePreviewTransform(preview, previewTransform());
        applyModelMatrix(program, preview.m_shaderMatrix, preview.m_bIdentity);
        program->setPreview(1.0f);
        if (useDisplayLists())
            drawLists(secondPass, program);
        else
            drawRaw(secondPass, program, true);
        // Both uniforms are put back, as the program is shared and whatever is drawn next would
        // otherwise appear as a preview or in the wrong place.
        program->setPreview(0.0f);
        applyModelMatrix(program, m_modelMatrix, m_bModelIdentity);
    }
}

// ---- Limits and probing ----------------------------------------------------------------------------

void CUnsBCDrawable::getDrawLimits(double* minimum, double* maximum, const QMatrix4x4& view) const
{
    // The limits are taken in the coordinates of the given view. Minimum and maximum are widened
    // and not set, so the caller has to start them with values of its own.
    const QMatrix4x4 M = view * getModelTransform().m_shaderMatrix;
    if (m_positions.isEmpty())
        return;
    const qint64 d = m_nVectorVertexCount;
    for (unsigned int e : m_wireframeIndices) {
        // In the surface layout an index is a vertex. In the arrow layout index 13 belongs to
        // arrow 2, whose first vertex is at 10 with five stored per arrow and at 2 with one.
        // Arrows thus count with the node they start from and not with their length.
        const qint64 v = d == 0 ? qint64(e) : d * qint64(e / 5);
        if (v >= m_positions.size())
            continue;
        const DVector3D& p = m_positions[int(v)];
        const QVector3D q = M.map(QVector3D(float(p.x), float(p.y), float(p.z)));
        for (int k = 0; k < 3; ++k) {
            minimum[k] = qMin(minimum[k], double(q[k]));
            maximum[k] = qMax(maximum[k], double(q[k]));
        }
    }
}

bool CUnsBCDrawable::getUnpreparedDrawLimits(double* minimum, double* maximum, const QMatrix4x4& view) const
{
    // Works from the grid alone, for a drawable whose arrays are not filled yet; the local
    // disposer releases the grid on return.
    CDisposer disposer;
    const SBCPolygons bc =
        resolveBCPolygons(disposer, SimulationManager()->getSimulationTimeCode(m_nViewId, m_nSimulationId, false));
    if (!bc.isValid())
        return false;
    SNodeReader reader;
    {
        // The first access may make the grid build its double arrays, which a geometry step could
        // be doing at the same moment.
        std::lock_guard<std::mutex> lock(preparationMutex());
        reader = nodeReader(bc.grid);
    }
    DVector3D low(DBL_MAX, DBL_MAX, DBL_MAX), high(-DBL_MAX, -DBL_MAX, -DBL_MAX);
    forEachPolygon(bc, kDrawnNodes, [&](qint64, qint64, const QVector<qint64>& polygon) {
        for (qint64 id : polygon) {
            const DVector3D p = reader.at(id);
            low = DVector3D(qMin(low.x, p.x), qMin(low.y, p.y), qMin(low.z, p.z));
            high = DVector3D(qMax(high.x, p.x), qMax(high.y, p.y), qMax(high.z, p.z));
        }
    });
    // The box is still inverted when no node was read. The answer is true all the same, with the
    // caller's limits unchanged: the BC exists but adds nothing.
    if (!(low.x <= high.x))
        return true;
    const QMatrix4x4 M = view * getModelTransform().m_shaderMatrix;
    // The three bits of c choose low or high per axis: c = 5 is (high x, low y, high z). Mapping
    // the corners costs eight products instead of one per node, but under a rotation the result
    // can be wider than that of getDrawLimits.
    for (int c = 0; c < 8; ++c) {
        const QVector3D q = M.map(QVector3D(float(c & 1 ? high.x : low.x), float(c & 2 ? high.y : low.y),
                                            float(c & 4 ? high.z : low.z)));
        for (int k = 0; k < 3; ++k) {
            minimum[k] = qMin(minimum[k], double(q[k]));
            maximum[k] = qMax(maximum[k], double(q[k]));
        }
    }
    return true;
}

void CUnsBCDrawable::getGLIdPoint(CGLPoint* point, DVector3D& position, IVector3D&, QString& variableName,
                                  double& value, QString& text)
{
    variableName.clear();
    text.clear();
    // DBL_MAX stays in place as the sign that no value was found.
    value = DBL_MAX;
    if (!point)
        return;
    position = DVector3D(point->m_dPosition[0], point->m_dPosition[1], point->m_dPosition[2]);
    const qint64 node = point->m_iPickId[0];
    ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    qint64 variableId = m_nScalarVariable;
    // Without a variable of its own the drawable reports the one that the view shows for this
    // simulation.
    if (variableId == -1 && simulation)
        variableId = simulation->m_viewVariableMap.value(m_nViewId, -1);
    const bool colormapUsed = m_nScalarVariable != -1 && !m_bGeometricColor;
    const bool contours = contoursShown(*this);
    if (!colormapUsed && !contours && variableId == -1)
        return;
    IVariable* variable = variableId == -1 ? nullptr : VariableManager()->getVariable(variableId);
    if (variable)
        variableName = variable->getName();
    // A contour point carries its value with it; other points are looked up through their node.
    if (contours) {
        value = point->m_dValue;
    } else {
        CDisposer disposer;
        ISolution* solution = fetchSolution(disposer, variableId);
        if (solution) {
            // A node the solution does not hold reads nothing.
            CDisposer gridDisposer;
            IGrid* grid = GridManager()->getGrid(m_nSimulationId, m_nItemId, -1, m_dTimeCode);
            gridDisposer << grid;
            // Only the grid is filled in, which is all that valueNodeLimit reads.
            SBCPolygons bc;
            bc.grid = grid;
            const qint64 limit = grid ? valueNodeLimit(bc, solution) : 0;
            if (node >= 0 && node < limit)
                value = solution->getScalar(node);
        }
    }
    if (variable && variable->getIsItemId()) {
        // The sign and the fraction are dropped for the lookup, so -12.4 finds item 12, while the
        // text shows the value as it is.
        CItem* item = simulation ? simulation->getItem(qint64(std::floor(std::fabs(value))), -1) : nullptr;
        text = item ? QStringLiteral(": %1 [%2]").arg(item->getFullName()).arg(value, 0, 'g', 6)
                    : QStringLiteral(": None");
    }
}
