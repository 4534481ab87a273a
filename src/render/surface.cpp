// The surface drawable's arrays, preparation steps, contours, uploads,
// display lists, drawing, draw limits and probing.
#include "render/surface.h"

#include "core/disposer.h"
#include "core/preferences.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "model/solution.h"
#include "model/solutionmanager.h"
#include "render/buffersize.h"
#include "render/glpoint.h"
#include "render/internal/surfacehelpers.h"
#include "render/phantomdrawable.h"
#include "render/shadermanager.h"
#include "render/surfacerawmodel.h"
#include "render/surfaceshaderprogram.h"
#include "simulation/item.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "variables/threshold.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"

#include <QGenericMatrix>
#include <QOpenGLContext>
#include <QOpenGLFunctions_2_1>

#include <cfloat>
#include <cmath>
#include <optional>

namespace
{
using namespace render_internal;

QOpenGLFunctions_2_1* legacy() { return legacyGL(); }

bool sameTime(double a, double b) { return sameTimeCode(a, b); }

// The index range that fetchSolution asks for when its wholeBlock argument is set.
const IVector3D kWholeBlockMin(1, 1, 1);
const IVector3D kWholeBlockMax(32000, 32000, 32000);

// Averages the normals of the cell's two triangles. Where one triangle has no area, as in a cell
// with two corners on a pole, its zero normal is replaced by the other's, so the cell still gets a
// usable direction.
DVector3D cellNormal(const DVector3D& a, const DVector3D& b, const DVector3D& c, const DVector3D& d)
{
    double pa[3] = {a.x, a.y, a.z}, pb[3] = {b.x, b.y, b.z}, pc[3] = {c.x, c.y, c.z}, pd[3] = {d.x, d.y, d.z};
    double nA[3], nB[3];
    DVector3D::normalFromPoints(pa, pb, pc, nA);
    // Taken in the order d, c, b this triangle turns the same way as a, b, c; in another order the
    // two normals of a flat cell would cancel.
    DVector3D::normalFromPoints(pd, pc, pb, nB);
    const bool zeroA = nA[0] == 0.0 && nA[1] == 0.0 && nA[2] == 0.0;
    if (zeroA)
        for (int k = 0; k < 3; ++k)
            nA[k] = nB[k];
    const bool zeroB = nB[0] == 0.0 && nB[1] == 0.0 && nB[2] == 0.0;
    if (zeroB)
        for (int k = 0; k < 3; ++k)
            nB[k] = nA[k];
    // The sum is zero when both triangles are degenerate or their normals are opposite, and such a
    // vector cannot be normalised.
    const DVector3D sum(nA[0] + nB[0], nA[1] + nB[1], nA[2] + nB[2]);
    return sum.length() > 0.0 ? sum.normalized() : DVector3D();
}

CSurfaceShaderProgram* programOf(Shader_e kind) { return surfaceProgramOf(kind); }

void beginList(QOpenGLFunctions_2_1* gl, qint32& stored) { beginDisplayList(gl, stored); }

// The last line list stamp given out (outline or wireframe).
quint64 g_nLastOutlineStamp = 0;
} // namespace

CSurface::CSurface(qint64 simulationId, qint64 viewId, qint64 itemId)
    : CDrawable(SHADER_SURFACE, simulationId, viewId, itemId)
{
}

// Tests the models first, so that a surface which never made one is destroyed without asking for a
// GL context.
CSurface::~CSurface()
{
    if (!(m_vectorModel.made() || m_contourModel.made() || m_surfaceModel.made()))
        return;
    runWithGLContext([this] {
        m_vectorModel.reset();
        m_contourModel.reset();
        m_surfaceModel.reset();
    });
}

CSurface::CRawModelOnUse::CRawModelOnUse() = default;
CSurface::CRawModelOnUse::~CRawModelOnUse() = default;
void CSurface::CRawModelOnUse::reset() { m_model.reset(); }

// Makes the model on first use, even through a const surface. Until then the destructor finds
// nothing to release.
CSurfaceRawModel& CSurface::CRawModelOnUse::get() const
{
    if (!m_model)
        m_model = std::make_unique<CSurfaceRawModel>();
    return *m_model;
}

// ---- Preparation control --------------------------------------------------

bool CSurface::isSurfaceWanted() const { return surfaceWanted(*this); }


// Tells whether a raw model that is shown has to be made anew. Display lists answer first, so that
// in that mode the raw models are not touched.
bool CSurface::isReCreate() const
{
    if (useDisplayLists())
        return false;
    return (isSurfaceWanted() && m_surfaceModel->IsReCreate()) || (vectorsShown(*this) && m_vectorModel->IsReCreate())
           || (contoursShown(*this) && m_contourModel->IsReCreate());
}

// These flags say that the data has reached a display list or a raw model, not that the arrays are
// filled. The draw's list builds and uploads set them; the prepare methods leave them alone.
bool CSurface::isSurfaceUpToDate() const
{
    return m_bGeometryPrepared && m_bSolutionPrepared && m_bThresholdPrepared;
}

bool CSurface::isVectorsUpToDate() const { return isSurfaceUpToDate() && m_bVectorsPrepared; }

// A bit mask of what is shown: 1 for the surface, 2 for vectors, 4 for contours, so surface and
// contours together give 5. m_nArraysMadeFor keeps the mask the arrays were made for.
int CSurface::shownParts() const
{
    return (isSurfaceWanted() ? 1 : 0) | (vectorsShown(*this) ? 2 : 0) | (contoursShown(*this) ? 4 : 0);
}

// The mask from shownParts lies between 0 and 7, so -1 matches none of them and the next
// isPrepareArrays has to look at the flags again. The other invalidate methods do the same before
// they call the base class.
void CSurface::invalidateGeometry()
{
    m_nArraysMadeFor = -1;
    CDrawable::invalidateGeometry();
}

void CSurface::invalidateSolution()
{
    m_nArraysMadeFor = -1;
    CDrawable::invalidateSolution();
}

void CSurface::invalidateThreshold()
{
    m_nArraysMadeFor = -1;
    CDrawable::invalidateThreshold();
}

void CSurface::invalidateVectors()
{
    m_nArraysMadeFor = -1;
    CDrawable::invalidateVectors();
}

void CSurface::invalidateContours()
{
    m_nArraysMadeFor = -1;
    CDrawable::invalidateContours();
}

bool CSurface::isPrepareArrays() const
{
    const bool surface = isSurfaceWanted();
    const double time = SimulationManager()->getSimulationTimeCode(m_nViewId, m_nSimulationId, false);
    // A change of time comes before every other test, since the arrays hold the values of
    // m_dTimeCode whatever the flags say.
    if (!sameTime(time, m_dTimeCode))
        return true;
    // The arrays made since the last change stand: the draw makes its lists
    // from them, or uploads all of them into a model it has to make anew.
    if (m_nArraysMadeFor == shownParts())
        return false;
    if (isReCreate())
        return true;
    // The first part shown, in the order surface, vectors, contours, decides alone.
    if (surface)
        return !isSurfaceUpToDate();
    if (vectorsShown(*this))
        return !isVectorsUpToDate();
    if (contoursShown(*this))
        return !(m_bContoursPrepared && m_bSolutionPrepared && m_bGeometryPrepared);
    return false;
}

bool CSurface::getHasNothingToDraw() const
{
    if (getHasEmptyPreparedBox())
        return true;
    // Lines and nodes cover pixels even on a face without area, so the test below holds only for a
    // surface that draws none of them.
    if (m_ePreparedPipeline != PIPELINE_SURFACE || m_bDrawWireframe || m_bDrawNodes || m_bDrawOutlines)
        return false;
    // Shaded alone, a face without area draws no pixel: one of a single row
    // of points (a boundary range along an edge), or one whose points all
    // lie on a line along an axis or on one point (a face collapsed onto an
    // axis or a pole).
    const DVector3D extent = m_boxMaximum - m_boxMinimum;
    // Counts the axes along which the box has no extent. A box of (5, 3, 0) has one and is a flat
    // face to draw; (5, 0, 0) has two and is a line.
    const int flat = int(extent.x == 0.0) + int(extent.y == 0.0) + int(extent.z == 0.0);
    return m_triangleIndices.isEmpty() || flat >= 2;
}

bool CSurface::hasListsToBuild() const
{
    if (!useDisplayLists())
        return false;
    // Contours need only their own flag here, because buildContourList looks at nothing else.
    return (isSurfaceWanted() && !isSurfaceUpToDate()) || (vectorsShown(*this) && !isVectorsUpToDate())
           || (contoursShown(*this) && !m_bContoursPrepared);
}

// Fills the arrays that the next draw turns into lists or uploads. The prepared flags stay false
// until that draw, so m_nArraysMadeFor is what keeps a second call in between from doing the work
// again.
void CSurface::prepareArrays()
{
    const bool surface = isSurfaceWanted();
    const double time = SimulationManager()->getSimulationTimeCode(m_nViewId, m_nSimulationId, false);
    const int shown = shownParts();
    if (!sameTime(time, m_dTimeCode)) {
        refresh();
        // Stored before any step below, because fetchSolution asks for the solution at
        // m_dTimeCode.
        m_dTimeCode = time;
    } else if (m_nArraysMadeFor == shown) {
        return;
    } else if (isReCreate()) {
        refresh();
    }
    // Stays at -1 until all steps are through, so that a step which throws does not leave
    // half-made arrays marked as made.
    m_nArraysMadeFor = -1;
    if (surface) {
        if (!m_bGeometryPrepared)
            prepareSurfaceGeometry();
        if (!m_bSolutionPrepared)
            prepareSurfaceSolution(1);
        if (!m_bThresholdPrepared)
            prepareSurfaceThreshold(1);
    }
    if (vectorsShown(*this)) {
        if (!m_bGeometryPrepared)
            prepareVectorsGeometry();
        // An arrow has five vertices, and in a raw model each needs its own copy of the point's
        // data. With display lists the prepare methods reduce the 5 to 1.
        if (!m_bSolutionPrepared)
            prepareSurfaceSolution(5);
        if (!m_bThresholdPrepared)
            prepareSurfaceThreshold(5);
        if (!m_bVectorsPrepared)
            prepareSurfaceVec(5);
    }
    if (contoursShown(*this)) {
        // Has to come before the contours: it may move the colour range the levels are taken from,
        // and it writes one value per grid point into m_values, which prepareContoursGeometry then
        // replaces with one per contour vertex.
        if (!m_bSolutionPrepared)
            prepareSurfaceSolution(1);
        if (!(m_bSolutionPrepared && m_bGeometryPrepared && m_bContoursPrepared))
            prepareContoursGeometry();
        if (!m_bThresholdPrepared)
            prepareSurfaceThreshold(1);
    }
    m_nArraysMadeFor = shown;
}

// ---- Shared helpers --------------------------------------------------------

void CSurface::getPointGrid(qint64& nI, qint64& nJ) const
{
    nI = getImax();
    nJ = getJmax();
    // Cells are one fewer than nodes each way: limits of 11 and 5 give 10 by 4 points.
    if (m_bDisplayGridIsCellGrid) {
        --nI;
        --nJ;
    }
    // A limit of 0 in a cell grid would otherwise give -1, and two negative counts would multiply
    // to a positive size.
    nI = qMax<qint64>(nI, 0);
    nJ = qMax<qint64>(nJ, 0);
}

double CSurface::colormapUpperBound() const { return render_internal::colormapUpperBound(m_colormap); }

double CSurface::cellPointTolerance() const
{
    ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    CItem* item = simulation ? simulation->getItem(m_nItemId, -1) : nullptr;
    return item ? item->getParameterDouble(QStringLiteral("#CellPointTolerance"), 0.0) : 0.0;
}

// Returns the structured solution over the whole block or over this face only, or null when there
// is no variable or the solution is of another kind. The disposer takes charge of the solution, so
// the pointer must not be used after the disposer is gone.
IStructredSolution* CSurface::fetchSolution(CDisposer& disposer, qint64 variableId, bool wholeBlock) const
{
    if (variableId == -1)
        return nullptr;
    const IVector3D low = wholeBlock ? kWholeBlockMin : getIJK(1, 1);
    const IVector3D high = wholeBlock ? kWholeBlockMax : getIJK(getImax(), getJmax());
    ISolution* solution =
        SolutionManager()->getSolution(variableId, m_nSimulationId, m_nItemId, m_dTimeCode, low, high);
    disposer << solution;
    return dynamic_cast<IStructredSolution*>(solution);
}

// Null means that no hole test is wanted or possible. With a solution, callers treat any value
// other than 1.0 as a hole.
IStructredSolution* CSurface::fetchHoleSolution(CDisposer& disposer, VariablePosition_e position) const
{
    if (!m_bShowHoles)
        return nullptr;
    IVariable* hole = VariableManager()->getHoleVariable(m_nSimulationId, position);
    if (!hole || hole->getId() == -1)
        return nullptr;
    return fetchSolution(disposer, hole->getId(), false);
}

void CSurface::resetBox()
{
    resetBoundingBox(*this);
}

// Drops the pick state of the earlier geometry. A caller that defers picking has to set
// m_pickHoles and m_bPickingPending after this call, or they are lost.
void CSurface::finishLimits(const CTransform& transform)
{
    // The tree starts empty; whoever prepares geometry fills it or marks it pending.
    m_bPickingPending = false;
    m_pickHoles.clear();
    finishSurfaceLimits(*this, transform);
}

// When outlines are drawn, the preparation loops skip the points inside the border; this gives
// them the first point's entry, so that no element is left unset. On 4 by 5 points it fills i = 2
// to 3 and j = 2 to 4, six points. Below three rows or columns there is no inside.
template <typename T>
void CSurface::fillInterior(QVector<T>& array, qint64 nI, qint64 nJ, qint64 copies) const
{
    if (!m_bDrawOutlines || nI < 3 || nJ < 3 || array.isEmpty())
        return;
    const T first = array[0];
    T* data = array.data();
    for (qint64 i = 2; i < nI; ++i)
        for (qint64 j = 2; j < nJ; ++j) {
            // Points are stored with j running fastest, both counted from 1: with nJ = 5, i = 2
            // and j = 3 give 7. The same formula is used throughout.
            const qint64 p = (i - 1) * nJ + (j - 1);
            for (qint64 c = 0; c < copies; ++c)
                data[p * copies + c] = first;
        }
}

// Gives each point the normal of the cell that starts at it. m_normals must already have its size,
// and m_positions must hold the given number of copies per point.
void CSurface::computeNormals(qint64 nI, qint64 nJ, qint64 copies)
{
    DVector3D* normals = m_normals.data();
    if (nI > 1 && nJ > 1) {
        const DVector3D* positions = m_positions.constData();
        auto at = [&](qint64 r, qint64 c) -> const DVector3D& { return positions[((r - 1) * nJ + (c - 1)) * copies]; };
        for (qint64 i = 1; i <= nI; ++i)
            for (qint64 j = 1; j <= nJ; ++j) {
                // The last row and column start no cell and take the one before: with nI = 4, row
                // 4 uses the cell from row 3 to row 4.
                const qint64 r = qMin(i, nI - 1), c = qMin(j, nJ - 1);
                const DVector3D n = cellNormal(at(r, c), at(r + 1, c), at(r, c + 1), at(r + 1, c + 1));
                const qint64 p = (i - 1) * nJ + (j - 1);
                for (qint64 k = 0; k < copies; ++k)
                    normals[p * copies + k] = n;
            }
    } else {
        // No cell, no direction: a single row or column gets the z axis. prepareSurfaceGeometry
        // passes 1 by 1 to reach this branch on purpose when no faces are drawn.
        for (DVector3D& n : m_normals)
            n = DVector3D(0.0, 0.0, 1.0);
    }
}

// ---- Surface geometry ------------------------------------------------------

void CSurface::prepareSurfaceGeometry()
{
    // The matrix is kept as a member because sendUniforms applies it at each draw, long after this
    // preparation.
    const CTransform transform = getModelTransform();
    m_modelMatrix = transform.m_shaderMatrix;
    m_bModelIdentity = transform.m_bIdentity;
    resetBox();
    m_ePreparedPipeline = PIPELINE_SURFACE;
    const double tolerance = cellPointTolerance();
    CDisposer disposer;
    IGrid* grid = getDisplayGrid(disposer);
    qint64 nI = 0, nJ = 0;
    getPointGrid(nI, nJ);
    // Clearing the arrays makes the list builders return early, and the raw draw skips each empty
    // index list.
    if (!grid || nI * nJ == 0) {
        clearGeometryLists(m_positions, m_wireframeIndices, m_triangleIndices, &m_outlineIndices);
        m_nVectorVertexCount = 0;
        return;
    }
    // Zero tells getDrawLimits that an entry of m_wireframeIndices is a vertex itself and not an
    // arrow's code.
    m_nVectorVertexCount = 0;
    // Every size is checked before anything is allocated.
    const int n = CBufferSize::count<DVector3D>("surface positions", {nI, nJ});
    CBufferSize::count<unsigned int>("surface shaded indices", {6, nI, nJ});
    CBufferSize::count<unsigned int>("surface wireframe indices", {2, nI, nJ});
    m_positions.resize(n);
    m_normals.resize(n);
    m_vertexIJ.resize(n);
    m_outlineFlags.resize(n);
    IStructredSolution* hole =
        fetchHoleSolution(disposer, m_bDisplayOnNodes ? POSITION_NODES : POSITION_CELL_CENTERS);
    // Hole marks only when there are holes to look up.
    QVector<char> holes;
    // Left empty without holes; addSurfacePickItems sees from the size whether there are marks to
    // read.
    if (hole)
        holes.fill(0, n);
    const bool outlines = m_bDrawOutlines;
    DVector3D* positions = m_positions.data();
    DVector3D* ij = m_vertexIJ.data();
    float* flags = m_outlineFlags.data();
    for (qint64 i = 1; i <= nI; ++i)
        for (qint64 j = 1; j <= nJ; ++j) {
            const bool border = i == 1 || i == nI || j == 1 || j == nJ;
            if (outlines && !border)
                continue;
            const qint64 v = (i - 1) * nJ + (j - 1);
            bool valid = false;
            // The coordinates are written through the address of x, which relies on x, y and z
            // lying next to each other in DVector3D.
            getPoint(&positions[v].x, i, j, valid, grid, tolerance);
            flags[v] = border ? 1.0f : 0.0f;
            const bool inHole = hole && getScalar(i, j, hole) != 1.0;
            if (hole)
                holes[int(v)] = inHole;
            // A point in a hole keeps its place in the arrays, since the index lists count on a
            // full grid, but it does not widen the bounding box.
            if (!inHole)
                addVertex(&positions[v].x);
            // Counted from 1 and used as the pick id, which getGLIdPoint hands to getIJK. The
            // arrows' entries count from 0 instead.
            ij[v] = DVector3D(double(i), double(j), 0.0);
        }
    fillInterior(m_positions, nI, nJ, 1);
    fillInterior(m_outlineFlags, nI, nJ, 1);
    fillInterior(m_vertexIJ, nI, nJ, 1);
    fillInterior(holes, nI, nJ, 1);

    // Normals matter only to faces; without them the cell normals are not worked out.
    if (m_bDrawShaded)
        computeNormals(nI, nJ, 1);
    else
        computeNormals(1, 1, 1);
    fillInterior(m_normals, nI, nJ, 1);

    m_triangleIndices = CPhantomDrawable::shadedIndices(nI, nJ);
    m_wireframeIndices = CPhantomDrawable::wireframeIndices(nI, nJ);
    m_outlineIndices = CPhantomDrawable::outlineIndices(nI, nJ);

    // Must come before the pick state is set below, because it clears that state.
    finishLimits(transform);
    if (!m_pPickTransform)
        m_pPickTransform = std::make_unique<CTransform>();
    *m_pPickTransform = transform;
    // The draw options are copied so that the deferred picking matches the arrays made now, even
    // if an option changes before getGLNode is called.
    m_bPickOutlines = outlines;
    m_bPickWireframe = m_bDrawWireframe;
    m_bPickShaded = m_bDrawShaded;
    m_pickHoles = holes;
    m_bPickingPending = true;
}

// Feeds the arrays of the last preparation to the pick tree: first single points (0), then the
// line strip (3), then the triangles (4), as far as each was drawn. With outlines only border
// points are fed, since the inner ones are mere filler.
void CSurface::addSurfacePickItems()
{
    const int n = m_positions.size();
    // The marks are used only when there is one for each position; an empty array means that no
    // point is in a hole.
    const bool holes = m_pickHoles.size() == n;
    const CTransform identity;
    const CTransform& transform = m_pPickTransform ? *m_pPickTransform : identity;
    auto feed = [&](unsigned int v, unsigned primitive) {
        const DVector3D& p = m_positions[int(v)];
        const DVector3D& id = m_vertexIJ[int(v)];
        const qint64 pickId[3] = {qint64(id.x), qint64(id.y), 0};
        const double xyz[3] = {p.x, p.y, p.z};
        addGLItem(xyz, pickId, primitive, transform, holes && m_pickHoles[int(v)] != 0);
    };
    resetGLItem();
    if (m_bPickOutlines) {
        for (int e = m_outlineIndices.size() - 1; e >= 0; --e)
            feed(m_outlineIndices[e], 0);
    } else {
        for (int v = 0; v < n; ++v)
            feed(unsigned(v), 0);
    }
    if (m_bPickWireframe || m_bPickOutlines) {
        resetGLItem();
        for (unsigned int v : (m_bPickOutlines ? m_outlineIndices : m_wireframeIndices))
            feed(v, 3);
    }
    if (m_bPickShaded) {
        resetGLItem();
        for (unsigned int v : m_triangleIndices)
            feed(v, 4);
    }
}

CGLNode* CSurface::getGLNode()
{
    // The tree is filled on the first request after a preparation, so a surface nobody picks on
    // does not pay for it. The hole marks serve only this step and are released after it.
    if (m_bPickingPending) {
        m_bPickingPending = false;
        addSurfacePickItems();
        m_pickHoles.clear();
    }
    return CDrawable::getGLNode();
}

// ---- Values, thresholds and arrows -----------------------------------------

void CSurface::prepareSurfaceSolution(qint64 copies)
{
    // A display list is given the value with each vertex it emits and reads it by point, so one
    // copy is enough.
    if (useDisplayLists())
        copies = 1;
    // Reversed limits, so that the first value counted replaces both. They stay reversed when no
    // point counts, for instance when all lie in holes.
    m_dMinValue = DBL_MAX;
    m_dMaxValue = -DBL_MAX;
    const double tolerance = cellPointTolerance();
    CDisposer disposer;
    IGrid* grid = getDisplayGrid(disposer);
    qint64 nI = 0, nJ = 0;
    getPointGrid(nI, nJ);
    if (!grid || nI * nJ == 0)
        return;
    m_values.resize(CBufferSize::count<float>("surface values", {nI, nJ, copies}));
    IStructredSolution* scalar = fetchSolution(disposer, m_nScalarVariable, true);
    IStructredSolution* hole =
        fetchHoleSolution(disposer, m_bDisplayOnNodes ? POSITION_NODES : POSITION_CELL_CENTERS);
    float* values = m_values.data();
    for (qint64 i = 1; i <= nI; ++i)
        for (qint64 j = 1; j <= nJ; ++j) {
            // With outlines the minimum and maximum therefore cover the border points only.
            if (m_bDrawOutlines && i > 1 && i < nI && j > 1 && j < nJ)
                continue;
            const qint64 p = (i - 1) * nJ + (j - 1);
            const double value = getScalar(i, j, scalar);
            for (qint64 c = 0; c < copies; ++c)
                values[p * copies + c] = float(value);
            // A point in a hole keeps its value for drawing but takes no part in the minimum and
            // maximum.
            if (hole && getScalar(i, j, hole) != 1.0)
                continue;
            bool valid = false;
            // The comparison is strict, so among equal values the first point in the order of the
            // loops is kept. A NaN fails both tests and never becomes a limit.
            if (value < m_dMinValue) {
                m_dMinValue = value;
                m_minPoint = getPoint(i, j, valid, grid, tolerance);
            }
            if (value > m_dMaxValue) {
                m_dMaxValue = value;
                m_maxPoint = getPoint(i, j, valid, grid, tolerance);
            }
        }
    fillInterior(m_values, nI, nJ, copies);
    m_colormap.m_localRange = QPointF(m_dMinValue, m_dMaxValue);
    // The test keeps the reversed limits of a surface without counted points out of the range that
    // colours are taken from.
    if (m_colormap.m_bBindToLocalRange && m_dMinValue != DBL_MAX)
        m_colormap.setRange(QPointF(m_dMinValue, m_dMaxValue));
}

// Writes three channels per point: x and y hold the values of the first two constraints, z the
// hole value, which is 1.0 where holes are not looked up. sendUniforms fills the columns of its
// matrix in the same order.
void CSurface::prepareSurfaceThreshold(qint64 copies)
{
    if (useDisplayLists())
        copies = 1;
    CDisposer disposer;
    qint64 nI = 0, nJ = 0;
    getPointGrid(nI, nJ);
    if (nI * nJ == 0)
        return;
    m_thresholdValues.resize(CBufferSize::count<DVector3D>("surface threshold values", {nI, nJ, copies}));
    const CThreshold threshold(m_bThresholdEnabled, m_nThresholdVariable, m_thresholdRange);
    // At most two constraints fit, since the third channel belongs to the holes. A threshold that
    // is off fetches nothing.
    const qint64 used = threshold.enabled ? qMin<qint64>(threshold.constraints.size(), 2) : 0;
    IStructredSolution* channel[2] = {nullptr, nullptr};
    for (qint64 k = 0; k < used; ++k)
        channel[k] = fetchSolution(disposer, threshold.constraints[int(k)].variableId, false);
    IStructredSolution* hole =
        fetchHoleSolution(disposer, m_bDisplayOnNodes ? POSITION_NODES : POSITION_CELL_CENTERS);
    DVector3D* out = m_thresholdValues.data();
    for (qint64 i = 1; i <= nI; ++i)
        for (qint64 j = 1; j <= nJ; ++j) {
            if (m_bDrawOutlines && i > 1 && i < nI && j > 1 && j < nJ)
                continue;
            const qint64 p = (i - 1) * nJ + (j - 1);
            const DVector3D value(getScalar(i, j, channel[0]), getScalar(i, j, channel[1]),
                                  hole ? getScalar(i, j, hole) : 1.0);
            for (qint64 c = 0; c < copies; ++c)
                out[p * copies + c] = value;
        }
    fillInterior(m_thresholdValues, nI, nJ, copies);
}

// Places one arrow glyph at each point, with all its vertices at the base; the direction comes
// from prepareSurfaceVec as an attribute of its own. Each point gets getVectorGlyphDupCount
// copies, and the other arrays must be made with as many.
void CSurface::prepareVectorsGeometry()
{
    const CTransform transform = getModelTransform();
    m_modelMatrix = transform.m_shaderMatrix;
    m_bModelIdentity = transform.m_bIdentity;
    resetBox();
    m_ePreparedPipeline = PIPELINE_VECTORS;
    const double tolerance = cellPointTolerance();
    CDisposer disposer;
    IGrid* grid = getDisplayGrid(disposer);
    qint64 nI = 0, nJ = 0;
    getPointGrid(nI, nJ);
    if (!grid || nI * nJ == 0) {
        clearGeometryLists(m_positions, m_wireframeIndices, m_triangleIndices, &m_outlineIndices);
        m_nVectorVertexCount = 0;
        return;
    }
    IStructredSolution* hole =
        fetchHoleSolution(disposer, m_bDisplayOnNodes ? POSITION_NODES : POSITION_CELL_CENTERS);
    const qint64 copies = getVectorGlyphDupCount();
    // Every size is checked before anything is allocated.
    const int vertices = CBufferSize::count<DVector3D>("arrow vertices", {nI, nJ, copies});
    // Fourteen indices per arrow, drawn as GL_LINES, are seven segments.
    const int wireframe = CBufferSize::count<unsigned int>("arrow wireframe indices", {14, nI, nJ});
    const int n = int(nI * nJ);
    // Kept for getDrawLimits, which multiplies an arrow's number by it to find the arrow's first
    // vertex.
    m_nVectorVertexCount = copies;
    m_positions.resize(vertices);
    m_normals.resize(vertices);
    m_vertexIJ.resize(vertices);
    m_outlineFlags.fill(0.0f, vertices);
    m_wireframeIndices.resize(wireframe);
    QVector<char> holes(n, 0);
    const SVectorGlyphWriter writer = makeVectorGlyphWriter(m_positions, m_vertexIJ, m_wireframeIndices);
    for (qint64 i = 1; i <= nI; ++i)
        for (qint64 j = 1; j <= nJ; ++j) {
            const qint64 a = (i - 1) * nJ + (j - 1);
            bool valid = false;
            const DVector3D base = getPoint(i, j, valid, grid, tolerance);
            holes[int(a)] = hole && getScalar(i, j, hole) != 1.0;
            if (!holes[int(a)])
                addVertex(&base.x);
            addVectorGlyph(writer, a, &base.x, double(i - 1), double(j - 1));
        }
    computeNormals(nI, nJ, copies);
    // Empties the pick tree, so the items have to be added after it. Unlike the surface, the
    // arrows are fed at once.
    finishLimits(transform);
    resetGLItem();
    for (qint64 i = 1; i <= nI; ++i)
        for (qint64 j = 1; j <= nJ; ++j) {
            const qint64 a = (i - 1) * nJ + (j - 1);
            const qint64 pickId[3] = {i, j, 0};
            // Only the first vertex of each arrow can be picked: with five copies the arrow a = 2
            // is represented by vertex 10.
            addGLItem(&m_positions[int(a * copies)].x, pickId, 0, transform, holes[int(a)] != 0);
        }
}

// Stores the vector of each point, repeated for the vertices of its arrow; the copies must match
// those of the positions.
void CSurface::prepareSurfaceVec(qint64 copies)
{
    if (useDisplayLists())
        copies = 1;
    CDisposer disposer;
    qint64 nI = 0, nJ = 0;
    getPointGrid(nI, nJ);
    if (nI * nJ == 0)
        return;
    m_vectors.resize(CBufferSize::count<DVector3D>("surface vectors", {nI, nJ, copies}));
    IStructredSolution* solution = fetchSolution(disposer, m_nVectorVariable, true);
    if (!solution) {
        // Without a solution the arrows have no length: vectors of another
        // time or variable must not stand in for the current ones.
        m_vectors.fill(DVector3D());
        return;
    }
    DVector3D* out = m_vectors.data();
    for (qint64 i = 1; i <= nI; ++i)
        for (qint64 j = 1; j <= nJ; ++j) {
            if (m_bDrawOutlines && i > 1 && i < nI && j > 1 && j < nJ)
                continue;
            const qint64 p = (i - 1) * nJ + (j - 1);
            const DVector3D v = getVec(i, j, solution);
            for (qint64 c = 0; c < copies; ++c)
                out[p * copies + c] = v;
        }
    fillInterior(m_vectors, nI, nJ, copies);
}

// ---- Contours ----------------------------------------------------------------

void CSurface::prepareContoursGeometry()
{
    const CTransform transform = getModelTransform();
    m_modelMatrix = transform.m_shaderMatrix;
    m_bModelIdentity = transform.m_bIdentity;
    resetBox();
    m_nVectorVertexCount = 0;
    m_ePreparedPipeline = PIPELINE_CONTOURS;
    // Emptied before anything can return, so that a face without cells leaves no segments of an
    // earlier time or variable behind.
    m_positions.resize(0);
    m_values.resize(0);
    CDisposer disposer;
    IGrid* grid = getDisplayGrid(disposer);
    qint64 nI = 0, nJ = 0;
    getPointGrid(nI, nJ);
    // Contours run through cells, and a single row or column of points has none.
    if (nI < 2 || nJ < 2)
        return;
    IStructredSolution* scalar = fetchSolution(disposer, m_nScalarVariable, false);
    // Holes at the scalar's own position, whether or not holes are shown.
    IVariable* variable = m_nScalarVariable == -1 ? nullptr : VariableManager()->getVariable(m_nScalarVariable);
    const VariablePosition_e position =
        variable ? VariablePosition_e(variable->getPosition()) : POSITION_NODES;
    IStructredSolution* hole = nullptr;
    if (IVariable* holeVariable = VariableManager()->getHoleVariable(m_nSimulationId, position))
        if (holeVariable->getId() != -1)
            hole = fetchSolution(disposer, holeVariable->getId(), false);
    // A later prepareSurfaceSolution then leaves the range alone, and with it the levels computed
    // from it here.
    m_colormap.m_bBindToLocalRange = false;

    QVector<double> levels;
    const qint64 n = m_nContourCount;
    const double low = m_colormap.m_range.x(), high = m_colormap.m_range.y();
    // The loop includes both ends: a count of 5 over the range 0 to 10 gives the six levels 0, 2,
    // 4, 6, 8 and 10. With a count of 0 the only level is 0 / 0, a NaN, which the test in the cell
    // loop rejects, so no line is made.
    for (qint64 k = 0; k <= n; ++k)
        levels.append(low + (double(k) / double(n)) * (high - low));
    const double firstLevel = levels.isEmpty() ? -DBL_MAX : levels.first();
    const double lastLevel = levels.isEmpty() ? DBL_MAX : levels.last();

    // One corner of a cell, fetched once and shared by neighbouring cells.
    struct SCorner
    {
        DVector3D position;
        double value = 0.0;
        bool usable = false;
    };
    // Without a grid no corner is usable, so the loops run through and add nothing. A corner whose
    // point is not valid or that lies in a hole is not usable either.
    auto corner = [&](qint64 i, qint64 j) {
        SCorner c;
        bool valid = false;
        c.position = grid ? getPoint(i, j, valid, grid, 0.0) : DVector3D();
        c.value = getScalar(i, j, scalar);
        const bool isHole = hole && getScalar(i, j, hole) != 1.0;
        c.usable = grid && valid && !isHole;
        return c;
    };
    QVector<qint64> segmentLevel;
    // Appends one segment as two vertices that both carry the level as their value. Positions and
    // values grow by two and segmentLevel by one, so vertex m belongs to segment m / 2.
    auto addSegment = [&](const DVector3D& a, const DVector3D& b, double level, qint64 k) {
        m_positions << a << b;
        m_values << float(level) << float(level);
        segmentLevel << k;
        addVertex(&a.x);
        addVertex(&b.x);
    };
    for (qint64 i = 1; i < nI; ++i) {
        // The cell's corners 0 (i, j) and 1 (i + 1, j) are the previous
        // cell's corners 3 and 2: each column is fetched once.
        SCorner left[2] = {corner(i, 1), corner(i + 1, 1)};
        for (qint64 j = 1; j < nJ; ++j) {
            const SCorner right[2] = {corner(i, j + 1), corner(i + 1, j + 1)};
            // The corners go round the cell, (i, j), (i + 1, j), (i + 1, j + 1), (i, j + 1), so
            // that edge e joins corner e and corner (e + 1) % 4. The code below depends on this
            // order.
            const SCorner* c[4] = {&left[0], &left[1], &right[1], &right[0]};
            // One unusable corner drops the whole cell, which leaves a gap in the line instead of
            // an interpolation into a hole.
            const bool usable = c[0]->usable && c[1]->usable && c[2]->usable && c[3]->usable;
            if (usable) {
                double cellMin = c[0]->value, cellMax = c[0]->value;
                for (int q = 1; q < 4; ++q) {
                    cellMin = qMin(cellMin, c[q]->value);
                    cellMax = qMax(cellMax, c[q]->value);
                }
                // Leaves out cells that lie wholly below the first or above the last level before
                // looping over the levels.
                if (!(firstLevel > cellMax || cellMin > lastLevel)) {
                    for (qint64 k = 0; k < levels.size(); ++k) {
                        const double L = levels[int(k)];
                        if (!(cellMin <= L && L <= cellMax))
                            continue;
                        int sign[4];
                        // Plus means that the corner's value is at or below the level, so a corner
                        // exactly on the level always falls on the same side. Two corners of
                        // different sign therefore have different values, which keeps the divisor
                        // in crossing from being zero.
                        for (int q = 0; q < 4; ++q)
                            sign[q] = (L - c[q]->value >= 0.0) ? 1 : -1;
                        auto crossing = [&](int e) {
                            const SCorner& a = *c[e];
                            const SCorner& b = *c[(e + 1) % 4];
                            // The fraction of the way from a to b: for values 2 and 6 and level 3
                            // it is 0.25, so the point takes three quarters of a's position and
                            // one quarter of b's.
                            const double t = (L - a.value) / (b.value - a.value);
                            return DVector3D((1 - t) * a.position.x + t * b.position.x,
                                             (1 - t) * a.position.y + t * b.position.y,
                                             (1 - t) * a.position.z + t * b.position.z);
                        };
                        const int plus = (sign[0] > 0) + (sign[1] > 0) + (sign[2] > 0) + (sign[3] > 0);
                        // The level does not pass between the corners. A flat cell with all values
                        // equal to the level has four plus signs and ends here, so it adds no
                        // line.
                        if (plus == 0 || plus == 4)
                            continue;
                        if (plus == 1 || plus == 3) {
                            // The lone corner q: from the edge to the next corner
                            // to the edge from the previous one.
                            int q = 0;
                            // Finds the corner whose sign differs from the other three, be it the
                            // only plus or the only minus. The signs -, +, +, + give q = 0 and a
                            // segment from edge 0 to edge 3.
                            for (int s = 0; s < 4; ++s)
                                if ((plus == 1) == (sign[s] > 0))
                                    q = s;
                            addSegment(crossing(q), crossing((q + 3) % 4), L, k);
                        } else if (sign[0] == sign[2]) {
                            // Saddle: both pairings, a closed quadrilateral.
                            for (int e = 0; e < 4; ++e)
                                addSegment(crossing(e), crossing((e + 1) % 4), L, k);
                        } else {
                            // Two adjacent pairs: the two edges between them.
                            int edges[2], m = 0;
                            // Just two edges change sign here, so the array of two is filled and
                            // not exceeded: +, +, -, - gives edges 1 and 3.
                            for (int e = 0; e < 4; ++e)
                                if (sign[e] != sign[(e + 1) % 4])
                                    edges[m++] = e;
                            addSegment(crossing(edges[0]), crossing(edges[1]), L, k);
                        }
                    }
                }
            }
            // The right column of this cell is the left column of the next; without this step the
            // next cell would join corners that are not neighbours.
            left[0] = right[0];
            left[1] = right[1];
        }
    }
    // Contour vertices are no outline, and their lines are drawn with the light off, so fixed
    // normals are enough.
    m_outlineFlags.fill(0.0f, m_positions.size());
    m_normals.fill(DVector3D(0.0, 0.0, 1.0), m_positions.size());
    finishLimits(transform);
    resetGLItem();
    for (int m = 0; m < m_positions.size(); ++m) {
        // The pick id carries the number of the level, not a grid position: vertices 6 and 7
        // belong to segment 3 and share its level. getGLIdPoint must not turn it into grid
        // indices.
        const qint64 pickId[3] = {segmentLevel[m / 2], 0, 0};
        const double* xyz = &m_positions[m].x;
        addGLItem(xyz, pickId, 1, transform, false);
        // The point also stores the level's value, which getGLIdPoint reads back for contours.
        addGLPoint(xyz, pickId, transform, double(m_values[m]), false);
    }
}

// ---- Uniforms ----------------------------------------------------------------

void CSurface::applyModelMatrix(CSurfaceShaderProgram* program, const QMatrix4x4& model, bool identity, bool)
{
    // The qualified name is needed: inside the class the plain name finds this method and hides
    // the shared helper. The same goes for the line and face state below.
    render_internal::applyModelMatrix(program, model, identity);
}

void CSurface::setUniformData()
{
    if (CSurfaceShaderProgram* program = programOf(getShader()))
        sendUniforms(program);
}

// Sends everything that applies to the whole surface. Each column of the matrix is one channel of
// m_thresholdValues; its rows are a switch, the minimum and the maximum.
void CSurface::sendUniforms(CSurfaceShaderProgram* program)
{
    setCommonSurfaceUniforms(program, *this);

    QMatrix3x3 channels;
    // QMatrix3x3 starts as the identity, whose first element would switch the first channel on.
    channels.fill(0.0f);
    // The threshold's constraints only when it is on: most surfaces of a
    // case have none, and each draw would make the list to find that out.
    if (m_bThresholdEnabled) {
        CDisposer disposer;
        const CThreshold threshold(m_bThresholdEnabled, m_nThresholdVariable, m_thresholdRange);
        const qint64 used = qMin<qint64>(threshold.constraints.size(), 2);
        for (qint64 k = 0; k < used; ++k) {
            const SThresholdConstraint& constraint = threshold.constraints[int(k)];
            // The solution is fetched only to learn whether it exists. A constraint without data
            // leaves its channel off.
            if (fetchSolution(disposer, constraint.variableId, false)) {
                channels(0, int(k)) = 1.0f;
                channels(1, int(k)) = float(constraint.minimum);
                channels(2, int(k)) = float(constraint.maximum);
            }
        }
    }
    {
        CDisposer disposer;
        if (fetchHoleSolution(disposer, m_bDisplayOnNodes ? POSITION_NODES : POSITION_CELL_CENTERS)) {
            // Minimum and maximum are both 1, so a hole value of 0 lies outside the range.
            channels(0, 2) = 1.0f;
            channels(1, 2) = 1.0f;
            channels(2, 2) = 1.0f;
        }
    }
    program->setThresholdMatrix(channels);
    applyModelMatrix(program, m_modelMatrix, m_bModelIdentity, false);
}

void CSurface::setLineState(CSurfaceShaderProgram* program) { render_internal::setLineState(program, *this); }

void CSurface::setFaceState(CSurfaceShaderProgram* program) { render_internal::setFaceState(program, *this); }

// ---- Display lists -----------------------------------------------------------

void CSurface::updatePointDisplayList()
{
    // Without the functions, the program or any positions nothing is compiled, and the stored list
    // number stays as it was.
    QOpenGLFunctions_2_1* gl = legacy();
    CSurfaceShaderProgram* program = programOf(getShader());
    if (!gl || !program || m_positions.isEmpty())
        return;
    beginList(gl, m_nDisplayList[LIST_POINTS]);
    // The value for vertices that bring none of their own; emitIndexedVertices overrides it where
    // m_values covers all positions.
    program->setValueAttribute(qQNaN());
    gl->glVertexAttrib1f(ATTRIBUTE_OUTLINE, 0.0f);
    gl->glVertexAttrib3f(ATTRIBUTE_NORMAL, 0.0f, 0.0f, 1.0f);
    const QVector<unsigned int>& list = m_bDrawOutlines ? m_outlineIndices : m_wireframeIndices;
    // The outline marks are left out, so that nodes on the border keep the 0 set above and not the
    // outline colour.
    emitIndexedVertices(program, GL_POINTS, list, false, nodeIndexCount());
    gl->glEndList();
}

// The wireframe strip may name a point twice: its size is checked for two entries per point. The
// limit keeps the node draw to one entry per position, at most 20 of 40 on a grid of 4 by 5
// points.
qint64 CSurface::nodeIndexCount() const
{
    if (m_bDrawOutlines)
        return m_outlineIndices.size();
    return qMin<qint64>(m_wireframeIndices.size(), m_positions.size());
}

// Emits the indexed vertices with the attributes that are there: values and thresholds are sent
// only if their array covers all positions, so a short or empty one is never read past its end. A
// negative count means all indices.
void CSurface::emitIndexedVertices(CSurfaceShaderProgram* program, unsigned int mode,
                                   const QVector<unsigned int>& indices, bool outlineFlags, qint64 count)
{
    QOpenGLFunctions_2_1* gl = legacy();
    const bool thresholds = m_thresholdValues.size() >= m_positions.size();
    const bool values = m_values.size() >= m_positions.size();
    const qint64 emitted = count >= 0 ? qMin<qint64>(count, indices.size()) : indices.size();
    emitBatches(gl, GLenum(mode), emitted, [&](qint64 e) {
        const int v = int(indices[int(e)]);
        if (values)
            program->setValueAttribute(m_values[v]);
        if (outlineFlags)
            gl->glVertexAttrib1f(ATTRIBUTE_OUTLINE, m_outlineFlags[v]);
        if (thresholds)
            glAttribute3(gl, ATTRIBUTE_THRESHOLD, m_thresholdValues[v]);
        // The position goes last, because in immediate mode it completes the vertex with the
        // attributes set so far.
        glPosition(gl, m_positions[v]);
    });
}

void CSurface::updateOutlineDisplayList()
{
    QOpenGLFunctions_2_1* gl = legacy();
    CSurfaceShaderProgram* program = programOf(getShader());
    if (!gl || !program || m_positions.isEmpty() || !m_bDrawOutlines)
        return;
    beginList(gl, m_nDisplayList[LIST_OUTLINE]);
    program->setValueAttribute(qQNaN());
    gl->glVertexAttrib3f(ATTRIBUTE_NORMAL, 0.0f, 0.0f, 1.0f);
    // The whole strip is outline, so one mark serves all vertices and none is sent with each of
    // them.
    gl->glVertexAttrib1f(ATTRIBUTE_OUTLINE, 1.0f);
    emitIndexedVertices(program, GL_LINE_STRIP, m_outlineIndices, false);
    gl->glEndList();
    // The counter is shared by all surfaces and by both kinds of line list, so each compiled list
    // gets a stamp of its own. Zero, set by clearDisplayLists, means that there is no list.
    m_nOutlineStamp = ++g_nLastOutlineStamp;
}

// Returns the line list that is all this surface would draw in the given pass, or -1. Only then
// can its segments be drawn together with those of other surfaces: nodes, faces, a preview,
// arrows, contours or arrays still to be prepared rule it out.
int CSurface::joinableLineList(bool secondPass) const
{
    // As Draw and drawSurfaceLists choose what to call.
    if ((m_bDrawNodes || m_bNodeVisible) || (m_bDrawShaded && !secondPass) || m_bShowTransformPreview
        || !useDisplayLists() || !isSurfaceWanted() || !isSurfaceUpToDate() || vectorsShown(*this)
        || contoursShown(*this) || isPrepareArrays())
        return -1;
    if (m_bDrawOutlines)
        return m_nDisplayList[LIST_OUTLINE] != -1 && m_nOutlineStamp != 0 ? LIST_OUTLINE : -1;
    // A wireframe list still to be made is made by the surface's own draw.
    if ((secondPass && m_bDrawShaded) || m_bDrawWireframe)
        return !m_bWireframeListPending && m_nDisplayList[LIST_WIREFRAME] != -1 && m_nWireframeStamp != 0
                   ? LIST_WIREFRAME
                   : -1;
    return -1;
}

// Sets the uniforms and line state this surface would draw its outline with, but draws nothing.
// Null tells the caller that there is no program or no GL to draw with.
CSurfaceShaderProgram* CSurface::setOutlineDrawState()
{
    CSurfaceShaderProgram* program = programOf(getShader());
    if (!program || !legacy())
        return nullptr;
    sendUniforms(program);
    setLineState(program);
    return program;
}

bool CSurface::outlineHasValues() const { return m_values.size() >= m_positions.size(); }

bool CSurface::outlineHasThresholds() const { return m_thresholdValues.size() >= m_positions.size(); }

// Has to be called between glBegin(GL_LINES) and glEnd. The caller passes the same counter for
// each surface, so that the limit applies to the whole primitive and not to one surface.
void CSurface::emitLineSegments(QOpenGLFunctions_2_1* gl, int list, bool values, bool marks, qint64& emitted,
                                qint64 limit, const SegmentSeen& seen) const
{
    // The strip, segment by segment: separate lines cover the samples the
    // strip covers (each segment leaves out its last pixel in both), so
    // that the lines of many surfaces can go into one primitive.
    const bool wireframe = list == LIST_WIREFRAME;
    const QVector<unsigned int>& indices = wireframe ? m_wireframeIndices : m_outlineIndices;
    const bool own = outlineHasValues(), thresholds = outlineHasThresholds();
    const float nan = qQNaN();
    // Neighbouring indices form a segment: five indices give four segments, one index or none
    // gives nothing.
    for (int k = 0; k + 1 < indices.size(); ++k) {
        if (seen) {
            const int from = int(indices[k]), to = int(indices[k + 1]);
            // When the callback returns true the segment is left out. It gets null for the
            // thresholds when the surface has none.
            if (seen(m_positions[from], m_positions[to], thresholds ? &m_thresholdValues[from] : nullptr,
                     thresholds ? &m_thresholdValues[to] : nullptr))
                continue;
        }
        // Splits only between segments, as a primitive must not end with half a line. With a limit
        // of 6, three segments fill it and the fourth starts a new primitive.
        if (emitted + 2 > limit) {
            gl->glEnd();
            gl->glBegin(GL_LINES);
            emitted = 0;
        }
        for (int end = 0; end < 2; ++end) {
            const int v = int(indices[k + end]);
            // When values are asked for, a surface without any sends NaN, or its vertices would
            // keep the last value of the surface before it.
            if (values)
                gl->glVertexAttrib1f(ATTRIBUTE_VALUE, own ? m_values[v] : nan);
            if (marks)
                gl->glVertexAttrib1f(ATTRIBUTE_OUTLINE, wireframe ? m_outlineFlags[v] : 1.0f);
            if (thresholds)
                glAttribute3(gl, ATTRIBUTE_THRESHOLD, m_thresholdValues[v]);
            glPosition(gl, m_positions[v]);
        }
        emitted += 2;
    }
}

void CSurface::updateWireframeDisplayList()
{
    QOpenGLFunctions_2_1* gl = legacy();
    CSurfaceShaderProgram* program = programOf(getShader());
    // Shaded surfaces need this list too, because their second pass draws it over the faces.
    if (!gl || !program || m_positions.isEmpty() || !(m_bDrawShaded || m_bDrawWireframe))
        return;
    beginList(gl, m_nDisplayList[LIST_WIREFRAME]);
    program->setValueAttribute(qQNaN());
    gl->glVertexAttrib3f(ATTRIBUTE_NORMAL, 0.0f, 0.0f, 1.0f);
    // Here the marks are sent with each vertex, as the strip runs over border and inner points
    // alike.
    emitIndexedVertices(program, GL_LINE_STRIP, m_wireframeIndices, true);
    gl->glEndList();
    m_nWireframeStamp = ++g_nLastOutlineStamp;
}

void CSurface::updateShadedDisplayList()
{
    QOpenGLFunctions_2_1* gl = legacy();
    CSurfaceShaderProgram* program = programOf(getShader());
    if (!gl || !program || m_positions.isEmpty() || !m_bDrawShaded)
        return;
    beginList(gl, m_nDisplayList[LIST_SHADED]);
    program->setValueAttribute(qQNaN());
    gl->glVertexAttrib1f(ATTRIBUTE_OUTLINE, 0.0f);
    const bool thresholds = m_thresholdValues.size() >= m_positions.size();
    const bool values = m_values.size() >= m_positions.size();
    // Lives outside the callback and carries over from vertex to vertex and from batch to batch,
    // so the indices have to come in ascending order.
    double cellMinimum = 1.0;
    emitBatches(gl, GL_TRIANGLES, m_triangleIndices.size(), [&](qint64 e) {
        // Each cell is six indices, two triangles, so this is its first vertex. All six then get
        // the smallest hole value among the corners: with 1, 1, 0 and 1 each vertex sends 0.
        if (thresholds && e % 6 == 0) {
            // A cell with any hole corner goes whole.
            cellMinimum = DBL_MAX;
            for (qint64 q = e; q < e + 6 && q < m_triangleIndices.size(); ++q)
                cellMinimum = qMin(cellMinimum, m_thresholdValues[int(m_triangleIndices[int(q)])].z);
        }
        const int v = int(m_triangleIndices[int(e)]);
        if (values)
            program->setValueAttribute(m_values[v]);
        glAttribute3(gl, ATTRIBUTE_NORMAL, m_normals[v]);
        if (thresholds) {
            const DVector3D& t = m_thresholdValues[v];
            glAttribute3(gl, ATTRIBUTE_THRESHOLD, DVector3D(t.x, t.y, cellMinimum));
        }
        glPosition(gl, m_positions[v]);
    });
    gl->glEndList();
}

void CSurface::updateVectorDisplayList()
{
    QOpenGLFunctions_2_1* gl = legacy();
    CSurfaceShaderProgram* program = programOf(getShader());
    if (!gl || !program || m_positions.isEmpty())
        return;
    beginList(gl, m_nDisplayList[LIST_VECTORS]);
    program->setValueAttribute(qQNaN());
    const int count = m_positions.size();
    const bool thresholds = m_thresholdValues.size() >= count;
    const bool values = m_values.size() >= count;
    const bool vectors = m_vectors.size() >= count;
    emitBatches(gl, GL_LINES, m_wireframeIndices.size(), [&](qint64 e) {
        const unsigned int t = m_wireframeIndices[int(e)];
        // An index holds the arrow's number times five plus the vertex within the arrow: 13 is
        // vertex 3 of arrow 2. The arrays have one entry per point in this mode, so the arrow's
        // number finds its data directly.
        const int a = int(t / 5);
        if (a >= count)
            return;
        if (values)
            program->setValueAttribute(m_values[a]);
        glAttribute3(gl, ATTRIBUTE_NORMAL, m_normals[a]);
        glAttribute3(gl, ATTRIBUTE_VECTOR, vectors ? m_vectors[a] : DVector3D());
        const DVector3D& ij = m_vertexIJ[a];
        // The third component tells which of the five vertices this is, the only thing that sets
        // the vertices of one arrow apart.
        gl->glVertexAttrib3f(ATTRIBUTE_IJ, float(ij.x), float(ij.y), float(t % 5));
        if (thresholds)
            glAttribute3(gl, ATTRIBUTE_THRESHOLD, m_thresholdValues[a]);
        glPosition(gl, m_positions[a]);
    });
    gl->glEndList();
}

void CSurface::updateContourDisplayList()
{
    QOpenGLFunctions_2_1* gl = legacy();
    CSurfaceShaderProgram* program = programOf(getShader());
    if (!gl || !program || m_positions.isEmpty())
        return;
    beginList(gl, m_nDisplayList[LIST_CONTOURS]);
    program->setValueAttribute(qQNaN());
    gl->glVertexAttrib1f(ATTRIBUTE_OUTLINE, 0.0f);
    gl->glVertexAttrib3f(ATTRIBUTE_NORMAL, 0.0f, 0.0f, 1.0f);
    const bool values = m_values.size() >= m_positions.size();
    // Contours have no index list; the positions already come in pairs, one for each segment.
    emitBatches(gl, GL_LINES, m_positions.size(), [&](qint64 e) {
        if (values)
            program->setValueAttribute(m_values[int(e)]);
        glPosition(gl, m_positions[int(e)]);
    });
    gl->glEndList();
}

// ---- Uploads -----------------------------------------------------------------

void CSurface::updateSurfaceGeometry()
{
    uploadSurfaceGroup(*m_surfaceModel, m_positions, m_normals, m_outlineFlags, m_wireframeIndices,
                       m_triangleIndices, m_outlineIndices);
    // Set only after the upload, since it marks the model, and not just the arrays, as current.
    // The other update methods work the same way.
    m_bGeometryPrepared = true;
}

void CSurface::updateVectorsGeometry()
{
    uploadArrowGroup(*m_vectorModel, m_positions, m_normals, m_outlineFlags, m_vertexIJ, m_wireframeIndices);
    m_bGeometryPrepared = true;
}

void CSurface::updateContoursGeometry()
{
    CSurfaceRawModel& model = *m_contourModel;
    if (uploadVertexArrays(model, m_positions, m_normals, m_outlineFlags)) {
        // In contour mode m_values holds one level per contour vertex, so it belongs to the
        // geometry and goes up with it.
        uploadAttribute(model, ATTRIBUTE_VALUE, m_values);
        // The contour draw disables every threshold channel; one zero per
        // contour vertex keeps the attribute within its data.
        const qint64 n = m_positions.size();
        // Three floats per vertex match the 12-byte stride below.
        const QVector<float> zeros(int(3 * n), 0.0f);
        model.setVertexData(ATTRIBUTE_THRESHOLD, 3, 12, n, zeros.constData(), GL_FLOAT, GL_STATIC_DRAW);
    }
    m_bContoursPrepared = true;
}

void CSurface::updateSurfaceSolution(CSurfaceRawModel& model)
{
    uploadAttribute(model, ATTRIBUTE_VALUE, m_values);
    m_bSolutionPrepared = true;
}

void CSurface::updateSurfaceThreshold(CSurfaceRawModel& model)
{
    uploadAttribute(model, ATTRIBUTE_THRESHOLD, m_thresholdValues);
    m_bThresholdPrepared = true;
}

void CSurface::updateSurfaceVec(CSurfaceRawModel& model)
{
    uploadAttribute(model, ATTRIBUTE_VECTOR, m_vectors);
    m_bVectorsPrepared = true;
}

void CSurface::composePreviewTransform(CTransform& transform, const CTransform& preview)
{
    // The preview's matrix stands on the left, so it acts on points that the surface's own
    // transform has already placed. The GL matrix and the identity mark are derived from the
    // product and must be renewed after it.
    transform.m_matrix = preview.m_matrix * transform.m_matrix;
    transform.updateGLMatrix();
    transform.m_bIdentity = transform.m_matrix.isIdentity();
}

// ---- Drawing -----------------------------------------------------------------

void CSurface::clearDisplayLists()
{
    // A stamp that outlived its list would let joinableLineList offer lines that are gone.
    m_nOutlineStamp = m_nWireframeStamp = 0;
    m_bPointListPending = m_bWireframeListPending = false;
    CDrawable::clearDisplayLists();
}

// Draws the surface's lists for one pass. Nodes, and lines that are asked for, go in both passes;
// faces only in the first; the lines over a shaded surface only in the second.
void CSurface::drawSurfaceLists(bool secondPass, CSurfaceShaderProgram* program)
{
    QOpenGLFunctions_2_1* gl = legacy();
    auto call = [gl](qint32 list) {
        if (list != -1)
            gl->glCallList(GLuint(list));
    };
    if (m_bDrawNodes || m_bNodeVisible) {
        // The node and wireframe lists are compiled when first drawn, so a surface that shows
        // neither does not spend time or memory on them.
        if (m_bPointListPending) {
            m_bPointListPending = false;
            updatePointDisplayList();
        }
        setLineState(program);
        call(m_nDisplayList[LIST_POINTS]);
    }
    if ((secondPass && m_bDrawShaded) || m_bDrawWireframe || m_bDrawOutlines) {
        if (!m_bDrawOutlines && m_bWireframeListPending) {
            m_bWireframeListPending = false;
            updateWireframeDisplayList();
        }
        setLineState(program);
        // An outline takes the place of the wireframe.
        call(m_nDisplayList[m_bDrawOutlines ? LIST_OUTLINE : LIST_WIREFRAME]);
    }
    if (m_bDrawShaded && !secondPass) {
        setFaceState(program);
        call(m_nDisplayList[LIST_SHADED]);
    }
}

void CSurface::drawSurfaceRaw(bool secondPass, CSurfaceShaderProgram* program, bool testNodes)
{
    CSurfaceRawModel& model = *m_surfaceModel;
    model.Prepare();
    const bool onOutline = m_bDrawOutlines;
    // Has to be the same choice as in nodeIndexCount, whose result limits the points drawn from
    // this list.
    const QVector<unsigned int>& nodeList = onOutline ? m_outlineIndices : m_wireframeIndices;
    // The model's outline marks colour only its lines: nodes and faces read
    // a_isOutline 0, as in the display lists, or a patch whose vertices all
    // lie on its border would be filled with the outline colour.
    if ((m_bDrawNodes || m_bNodeVisible) && (!testNodes || !nodeList.isEmpty())) {
        setLineState(program);
        CPhantomDrawable::drawWithoutOutlineMarks(
            &model, [&] {
                model.drawPoints(onOutline ? SURFACE_INDICES_OUTLINE : SURFACE_INDICES_WIREFRAME, nodeIndexCount());
            });
    }
    if (m_bDrawOutlines) {
        setLineState(program);
        if (!m_outlineIndices.isEmpty())
            model.drawOutlines();
    }
    if ((secondPass && m_bDrawShaded) || m_bDrawWireframe) {
        setLineState(program);
        if (!m_wireframeIndices.isEmpty())
            model.drawWireframe(GL_LINE_STRIP);
    }
    if (m_bDrawShaded && !secondPass) {
        setFaceState(program);
        if (!m_triangleIndices.isEmpty())
            CPhantomDrawable::drawWithoutOutlineMarks(&model, [&] { model.drawShaded(); });
    }
    model.Finish();
}

void CSurface::buildSurfaceLists()
{
    if (isSurfaceUpToDate())
        return;
    // A higher revision tells that the content drawn has changed; it rises once for each rebuild
    // and not for each draw.
    ++m_nRevision;
    clearDisplayLists();
    updateOutlineDisplayList();
    updateShadedDisplayList();
    // Has to follow clearDisplayLists, which resets both marks.
    m_bPointListPending = m_bWireframeListPending = true;
    // From here on the lists hold the data, and hasListsToBuild answers false for the surface.
    m_bGeometryPrepared = m_bSolutionPrepared = m_bThresholdPrepared = true;
}

void CSurface::buildVectorList()
{
    if (isVectorsUpToDate())
        return;
    ++m_nRevision;
    clearDisplayLists();
    updateVectorDisplayList();
    m_bGeometryPrepared = m_bSolutionPrepared = m_bThresholdPrepared = m_bVectorsPrepared = true;
}

void CSurface::buildContourList()
{
    if (m_bContoursPrepared)
        return;
    ++m_nRevision;
    clearDisplayLists();
    updateContourDisplayList();
    // Contours are built from all of these at once, so all are marked, which is also what
    // isPrepareArrays asks for.
    m_bContoursPrepared = m_bThresholdPrepared = m_bGeometryPrepared = m_bSolutionPrepared = true;
}

// Compiles ahead of time what Draw would compile for this pass, so that the draw itself only
// replays. It needs a GL context and changes nothing when the lists are current.
void CSurface::buildLists(bool secondPass)
{
    if (!useDisplayLists() || !programOf(getShader()) || !legacy())
        return;
    // In the order Draw compiles them, with the lists that drawSurfaceLists
    // compiles when it first draws them.
    if (isSurfaceWanted()) {
        buildSurfaceLists();
        if ((m_bDrawNodes || m_bNodeVisible) && m_bPointListPending) {
            m_bPointListPending = false;
            updatePointDisplayList();
        }
        // The same condition as in drawSurfaceLists; a list that is missed here is still compiled
        // by the first draw that needs it.
        if (((secondPass && m_bDrawShaded) || m_bDrawWireframe) && !m_bDrawOutlines && m_bWireframeListPending) {
            m_bWireframeListPending = false;
            updateWireframeDisplayList();
        }
    }
    if (vectorsShown(*this))
        buildVectorList();
    if (contoursShown(*this))
        buildContourList();
}

// Brings the lists or raw models up to date from the arrays and draws them. prepareArrays has to
// run before it, since nothing is fetched into the arrays here.
void CSurface::Draw(bool secondPass)
{
    CSurfaceShaderProgram* program = programOf(getShader());
    if (!program || !legacy())
        return;
    setUniformData();
    const bool surface = isSurfaceWanted();
    const bool vectors = vectorsShown(*this);
    const bool contours = contoursShown(*this);

    // The preview's matrix only when the preview is drawn: the model
    // transform is looked up in the grid manager.
    std::optional<CTransform> preview;
    if (m_bShowTransformPreview) {
        preview.emplace();
        preview->m_matrix = getModelTransform().m_matrix;
        composePreviewTransform(*preview, previewTransform());
    }

    if (useDisplayLists()) {
        if (surface) {
            buildSurfaceLists();
            drawSurfaceLists(secondPass, program);
        }
        if (vectors) {
            buildVectorList();
            setLineState(program);
            if (m_nDisplayList[LIST_VECTORS] != -1)
                legacy()->glCallList(GLuint(m_nDisplayList[LIST_VECTORS]));
        }
        if (contours) {
            buildContourList();
            // Contours are lines of one colour without light or threshold. These settings replace
            // the ones setUniformData sent above.
            program->setConstColor(m_wireframeColor);
            program->clearThresholdMatrix();
            program->setEnableLight(0.0f);
            if (m_nDisplayList[LIST_CONTOURS] != -1)
                legacy()->glCallList(GLuint(m_nDisplayList[LIST_CONTOURS]));
        }
        // Draws the surface a second time at the place the preview would move it to, then switches
        // the preview off and restores the matrix, so that later draws are not affected.
        if (surface && m_bShowTransformPreview) {
            applyModelMatrix(program, preview->m_shaderMatrix, preview->m_bIdentity, false);
            program->setPreview(1.0f);
            drawSurfaceLists(secondPass, program);
            program->setPreview(0.0f);
            applyModelMatrix(program, m_modelMatrix, m_bModelIdentity, false);
        }
        return;
    }

    // Raw models: uploads first.
    if (surface) {
        // Asked before the upload, because the upload sets the flags this test reads.
        if (!isSurfaceUpToDate())
            ++m_nRevision;
        if (!uploadStaleGroups(*this, *m_surfaceModel, false))
            return;
    }
    if (vectors) {
        if (!isVectorsUpToDate())
            ++m_nRevision;
        if (!uploadStaleGroups(*this, *m_vectorModel, true))
            return;
    }
    if (contours) {
        if (!m_bContoursPrepared)
            ++m_nRevision;
        // A model made anew has empty buffers, so everything is uploaded again even when the flags
        // say it is current.
        const bool fresh = m_contourModel->ReCreate();
        if (fresh || !m_bContoursPrepared)
            updateContoursGeometry();
        if (fresh || !m_bSolutionPrepared)
            updateSurfaceSolution(*m_contourModel);
        // Contours use no threshold data, so there is nothing to upload before this can be marked
        // as done.
        m_bThresholdPrepared = true;
        if (!m_contourModel->m_bReady)
            return;
    }

    if (surface) {
        drawSurfaceRaw(secondPass, program, true);
        if (m_bShowTransformPreview) {
            applyModelMatrix(program, preview->m_shaderMatrix, preview->m_bIdentity, false);
            program->setPreview(1.0f);
            drawSurfaceRaw(secondPass, program, false);
            program->setPreview(0.0f);
            applyModelMatrix(program, m_modelMatrix, m_bModelIdentity, false);
        }
    } else if (vectors) {
        m_vectorModel->Prepare();
        setLineState(program);
        if (!m_wireframeIndices.isEmpty())
            m_vectorModel->drawWireframe(GL_LINES);
        m_vectorModel->Finish();
    } else if (contours) {
        m_contourModel->Prepare();
        program->setConstColor(m_wireframeColor);
        program->clearThresholdMatrix();
        program->setEnableLight(0.0f);
        // No index list is used: each two vertices in turn are one segment.
        m_contourModel->DrawArrays(GL_LINES);
        m_contourModel->Finish();
    }
}

// ---- Limits and probing ------------------------------------------------------

void CSurface::getDrawLimits(double* lower, double* upper, const QMatrix4x4& matrix) const
{
    // A point passes through the surface's own transform first and through the caller's matrix
    // after it. The limits are only widened, so the caller has to set them before the first call.
    const QMatrix4x4 M = matrix * getModelTransform().m_shaderMatrix;
    if (m_positions.isEmpty())
        return;
    auto widen = [&](const DVector3D& v) {
        const QVector3D p = M.map(QVector3D(float(v.x), float(v.y), float(v.z)));
        for (int k = 0; k < 3; ++k) {
            lower[k] = qMin(lower[k], double(p[k]));
            upper[k] = qMax(upper[k], double(p[k]));
        }
    };
    if (m_ePreparedPipeline == PIPELINE_CONTOURS) {
        // Contour segments never cross a hole; every end point counts.
        for (const DVector3D& v : m_positions)
            widen(v);
        return;
    }
    // Hole values are read only where the threshold array covers all positions.
    const bool holeTest = m_bShowHoles && m_thresholdValues.size() >= m_positions.size();
    const qint64 d = m_nVectorVertexCount;
    for (unsigned int t : m_wireframeIndices) {
        // For arrows the index is a code of arrow and vertex: with five copies, 13 belongs to
        // arrow 2, whose first vertex is 10. With one copy it would be vertex 2, and for a surface
        // the index is used as it is.
        const qint64 v = d > 0 ? d * qint64(t / 5) : qint64(t);
        if (v >= m_positions.size())
            continue;
        if (holeTest && m_thresholdValues[int(v)].z == 0.0)
            continue;
        widen(m_positions[int(v)]);
    }
}

// Turns a picked point into position, grid indices, variable name and value. DBL_MAX stays in
// value when there is none to show. Without a point, position and ijk keep what the caller had in
// them.
void CSurface::getGLIdPoint(CGLPoint* point, DVector3D& position, IVector3D& ijk, QString& variableName,
                            double& value, QString& text)
{
    const bool contourPick = contoursShown(*this);
    variableName.clear();
    text.clear();
    value = DBL_MAX;
    if (!point)
        return;
    position = DVector3D(point->m_dPosition[0], point->m_dPosition[1], point->m_dPosition[2]);
    const qint64 i = point->m_iPickId[0], j = point->m_iPickId[1];
    // A contour's pick id holds a level, so ijk is left as it was.
    if (!contourPick)
        ijk = getIJK(i, j);
    // A surface that is not coloured by a scalar has no value to report and ends with position and
    // indices.
    if (!contourPick && !(m_nScalarVariable != -1 && !m_bGeometricColor))
        return;
    IVariable* variable = m_nScalarVariable == -1 ? nullptr : VariableManager()->getVariable(m_nScalarVariable);
    if (variable)
        variableName = variable->getName();
    if (contourPick) {
        value = point->m_dValue;
    } else {
        CDisposer disposer;
        // The range from ijk to ijk asks for the one picked point only.
        ISolution* solution =
            SolutionManager()->getSolution(m_nScalarVariable, m_nSimulationId, m_nItemId, m_dTimeCode, ijk, ijk);
        disposer << solution;
        value = getScalar(i, j, dynamic_cast<IStructredSolution*>(solution));
    }
    if (variable && variable->getIsItemId()) {
        ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
        // The value is a number of an item stored as a floating-point one; sign and fraction are
        // dropped, so -12.7 looks up item 12.
        CItem* item = simulation ? simulation->getItem(qint64(std::floor(std::fabs(value))), -1) : nullptr;
        if (item)
            text = QStringLiteral(": %1 [%2]").arg(item->getFullName()).arg(value, 0, 'g', 6);
        else
            text = QStringLiteral(": None");
    }
}
