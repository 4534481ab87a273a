// The cloud-surface drawable: refresh rules, the stages that turn the
// owner's clouds into arrays, uniforms, display lists, raw-model uploads,
// draw limits.
#include "render/cloudsurfacedrawable.h"

#include "core/disposer.h"
#include "core/preferences.h"
#include "core/workerthreads.h"
#include "model/solution.h"
#include "model/solutionmanager.h"
#include "render/buffersize.h"
#include "render/glpoint.h"
#include "render/internal/markerhelpers.h"
#include "render/internal/surfacehelpers.h"
#include "simulation/simulationmanager.h"
#include "variables/threshold.h"
#include "variables/variable.h"
#include "variables/internal/pointchunks.h"
#include "variables/variablemanager.h"

#include <QGenericMatrix>
#include <QVector4D>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <limits>
#include <utility>

using namespace render_internal;

namespace
{
const IVector3D kWholeLower(1, 1, 1);
const IVector3D kWholeUpper(32000, 32000, 32000);
// Passes over fewer points stay on one thread; a pass that fans out is cut
// into runs of at least this many points.
std::atomic<qint64> g_fanOutPoints{65536};
constexpr qint64 kRunPoints = 16384;

using SCloud = CCloudSurfaceDrawable::SCloud;

// Visits every point of every entry (or its vector points), entry by entry,
// skipping entries whose id is -1.
template <typename F>
void forEachVisited(const QVector<SCloud>& clouds, bool vectorPoints, F visit)
{
    for (int s = 0; s < clouds.size(); ++s) {
        const SCloud& cloud = clouds.at(s);
        if (cloud.id == -1)
            continue;
        if (vectorPoints && cloud.vectorPoints) {
            for (qint64 p : *cloud.vectorPoints)
                visit(s, int(p));
        } else {
            const int m = cloud.size();
            for (int p = 0; p < m; ++p)
                visit(s, p);
        }
    }
}

qint64 visitedCount(const QVector<SCloud>& clouds, bool vectorPoints)
{
    qint64 n = 0;
    forEachVisited(clouds, vectorPoints, [&](int, int) { ++n; });
    return n;
}
} // namespace

CCloudSurfaceDrawable::CCloudSurfaceDrawable(qint64 simulationId, qint64 viewId, qint64 itemId)
    : CDrawable(SHADER_SURFACE, simulationId, viewId, itemId),
      m_surfaceModel(std::make_unique<CSurfaceRawModel>()),
      m_contourModel(std::make_unique<CSurfaceRawModel>()),
      m_vectorModel(std::make_unique<CSurfaceRawModel>())
{
    refresh();
    m_supportedDisplayTypes.append(DISPLAY_CONTOURS);
    m_supportedDisplayTypes.append(DISPLAY_VECTORS);
    setGLLineWidth();
}

CCloudSurfaceDrawable::~CCloudSurfaceDrawable()
{
    releaseRawModel(m_surfaceModel);
    releaseRawModel(m_contourModel);
    releaseRawModel(m_vectorModel);
}

void CCloudSurfaceDrawable::setGLLineWidth()
{
    if (QOpenGLFunctions_2_1* gl = legacyGL())
        gl->glLineWidth(imageLineWidth(m_dLineThickness));
}

bool CCloudSurfaceDrawable::isSurfaceShown()
{
    return getDrawWireframe() || getDrawShaded() || getDrawOutlines() || getDrawNodes();
}

// ---- Refresh rules --------------------------------------------------------

void CCloudSurfaceDrawable::clearDisplayLists()
{
    CDrawable::clearDisplayLists();
    m_bFacesInBuffer = false;
    m_bLinesInBuffer = false;
}

bool CCloudSurfaceDrawable::isDataRefresh() const
{
    return cloudsChanged();
}

bool CCloudSurfaceDrawable::cloudsChanged() const
{
    // Clouds refreshed by someone else since the arrays were built (an
    // integral over the cut before the paint) are new to them all the same.
    return staleCloudCount() > 0 || cloudRevision() != m_nCloudRevision;
}

bool CCloudSurfaceDrawable::isRecreateNeeded()
{
    if (useDisplayLists())
        return false;
    if (isSurfaceShown())
        return m_surfaceModel->IsReCreate();
    if (isVectorsShown())
        return m_vectorModel->IsReCreate();
    if (isContoursShown())
        return m_contourModel->IsReCreate();
    return false;
}

bool CCloudSurfaceDrawable::getHasNothingToDraw() const { return !hasClouds() || getHasEmptyPreparedBox(); }

bool CCloudSurfaceDrawable::isPrepareArrays() const
{
    auto* self = const_cast<CCloudSurfaceDrawable*>(this);
    const double t = SimulationManager()->getSimulationTimeCode(m_nViewId, m_nSimulationId, false);
    if (t != m_dTimeCode)
        return true;
    if (self->isRecreateNeeded())
        return true;
    if (isDataRefresh())
        return true;
    if (m_nArraysAwaitingDraw != 0 && useDisplayLists() && m_nArraysAwaitingDraw == self->shownGroup())
        return false;
    if (self->isSurfaceShown())
        return !(m_bGeometryPrepared && m_bSolutionPrepared && m_bThresholdPrepared);
    if (self->isVectorsShown())
        return !(m_bGeometryPrepared && m_bSolutionPrepared && m_bThresholdPrepared && m_bVectorsPrepared);
    if (self->isContoursShown())
        return !m_bContoursPrepared;
    return false;
}

void CCloudSurfaceDrawable::prepareArrays()
{
    const double t = SimulationManager()->getSimulationTimeCode(m_nViewId, m_nSimulationId, false);
    setGLLineWidth();
    if (t != m_dTimeCode || cloudsChanged() || isRecreateNeeded()) {
        refresh();
        m_dTimeCode = t;
        refreshClouds();
        m_nCloudRevision = cloudRevision();
    }
    // One group at a time: the groups share the arrays.
    if (isSurfaceShown()) {
        if (!m_bGeometryPrepared)
            prepareSurfaceGeometry();
        if (!m_bSolutionPrepared)
            prepareSurfaceSolution(1, false);
        if (!m_bThresholdPrepared)
            prepareSurfaceThreshold(1, false);
    } else if (isVectorsShown()) {
        if (!m_bGeometryPrepared)
            prepareVectorsGeometry();
        if (!m_bSolutionPrepared)
            prepareSurfaceSolution(5, true);
        if (!m_bThresholdPrepared)
            prepareSurfaceThreshold(5, true);
        if (!m_bVectorsPrepared)
            prepareSurfaceVec(5, true);
    } else if (isContoursShown()) {
        if (!m_bContoursPrepared)
            prepareContoursGeometry();
    }
    m_nArraysAwaitingDraw = useDisplayLists() ? shownGroup() : 0;
}

int CCloudSurfaceDrawable::shownGroup()
{
    if (isSurfaceShown())
        return 1;
    if (isVectorsShown())
        return 2;
    return isContoursShown() ? 3 : 0;
}

void CCloudSurfaceDrawable::invalidateGeometry()
{
    m_nArraysAwaitingDraw = 0;
    CDrawable::invalidateGeometry();
}

void CCloudSurfaceDrawable::invalidateSolution()
{
    m_nArraysAwaitingDraw = 0;
    CDrawable::invalidateSolution();
}

void CCloudSurfaceDrawable::invalidateThreshold()
{
    m_nArraysAwaitingDraw = 0;
    CDrawable::invalidateThreshold();
}

void CCloudSurfaceDrawable::invalidateVectors()
{
    m_nArraysAwaitingDraw = 0;
    CDrawable::invalidateVectors();
}

void CCloudSurfaceDrawable::invalidateContours()
{
    m_nArraysAwaitingDraw = 0;
    CDrawable::invalidateContours();
}

// ---- Solutions --------------------------------------------------------------

CCloudSurfaceDrawable::SEntrySolutions CCloudSurfaceDrawable::fetchSolutions(qint64 variableId, CDisposer& disposer,
                                                                             bool holdValues) const
{
    SEntrySolutions result;
    if (!hasClouds())
        return result;
    const QVector<SCloud> clouds = cloudEntries();
    result.solutions.fill(nullptr, clouds.size());
    result.access.fill(ACCESS_NONE, clouds.size());
    result.values.resize(size_t(clouds.size()));
    if (variableId == -1)
        return result;
    for (int s = 0; s < clouds.size(); ++s) {
        const qint64 id = clouds.at(s).id;
        const qint64 itemId = id == -1 ? -1 : entryItemId(s, id);
        if (itemId == -1)
            continue;
        ISolution* solution =
            SolutionManager()->getSolution(variableId, m_nSimulationId, itemId, m_dTimeCode, kWholeLower, kWholeUpper);
        disposer << solution;
        if (!solution)
            continue;
        const NodeAccess_e access = entryNodeAccess(s, itemId, solution);
        if (access == ACCESS_NONE)
            continue;
        result.solutions[s] = solution;
        result.access[s] = access;
        result.values[size_t(s)] = CHeldSolutionValues(solution, holdValues);
    }
    return result;
}

bool CCloudSurfaceDrawable::allHeld(const SEntrySolutions& list)
{
    for (int s = 0; s < list.solutions.size(); ++s) {
        if (list.solutions.at(s) && !list.values[size_t(s)].isHeld())
            return false;
    }
    return true;
}

void CCloudSurfaceDrawable::setFanOutPoints(qint64 points)
{
    g_fanOutPoints.store(points, std::memory_order_relaxed);
}

bool CCloudSurfaceDrawable::mayFanOut(qint64 count, std::initializer_list<const SEntrySolutions*> lists)
{
    if (count < g_fanOutPoints.load(std::memory_order_relaxed) || !PointChunks::mayRunParallel())
        return false;
    for (const SEntrySolutions* list : lists) {
        if (list && !allHeld(*list))
            return false;
    }
    return true;
}

QVector<CCloudSurfaceDrawable::SPointRun> CCloudSurfaceDrawable::pointRuns(const QVector<SCloud>& clouds, bool fanOut,
                                                                           int alignment)
{
    qint64 total = 0;
    for (const SCloud& cloud : clouds) {
        if (cloud.id != -1)
            total += cloud.size();
    }
    const qint64 pieces = fanOut ? qMax(1, PointChunks::plan(total, 0, kRunPoints).size()) : 1;
    const qint64 a = qMax(1, alignment);
    const qint64 share = qMax(a, ((total + pieces - 1) / pieces + a - 1) / a * a);
    QVector<SPointRun> runs;
    qint64 output = 0;
    for (int s = 0; s < clouds.size(); ++s) {
        const SCloud& cloud = clouds.at(s);
        if (cloud.id == -1)
            continue;
        const int m = cloud.size();
        for (qint64 first = 0; first < m; first += share)
            runs.append(SPointRun{s, int(first), int(qMin<qint64>(first + share, m)), output + first});
        output += m;
    }
    return runs;
}

void CCloudSurfaceDrawable::forEachRun(const QVector<SPointRun>& runs, bool fanOut,
                                       const std::function<void(int, const SPointRun&)>& visit)
{
    const int threads = fanOut ? qMin(runs.size(), CWorkerThreads::usableCount()) : 1;
    if (threads < 2) {
        for (int i = 0; i < runs.size(); ++i)
            visit(i, runs.at(i));
        return;
    }
    std::atomic<int> next(0);
    auto work = [&] {
        for (int i = next++; i < runs.size(); i = next++)
            visit(i, runs.at(i));
    };
    CWorkerThreads::run(threads, [&](int) { work(); });
}

qint64 CCloudSurfaceDrawable::holeVariableId(qint64 position) const
{
    IVariable* hole = VariableManager()->getHoleVariable(m_nSimulationId, VariablePosition_e(position));
    return hole ? hole->getId() : -1;
}

CCloudSurfaceDrawable::SEntrySolutions CCloudSurfaceDrawable::fetchHoleSolutions(qint64 position,
                                                                                 CDisposer& disposer) const
{
    const qint64 id = holeVariableId(position);
    if (id == -1)
        return SEntrySolutions();
    return fetchSolutions(id, disposer);
}

double CCloudSurfaceDrawable::nodeScalar(ISolution* solution, NodeAccess_e access, const IVector3D& node)
{
    if (access == ACCESS_IJK)
        return static_cast<IStructredSolution*>(solution)->getScalar(node);
    return solution->getScalar(node.x);
}

double CCloudSurfaceDrawable::nodeScalar(const CHeldSolutionValues& values, NodeAccess_e access,
                                         const IVector3D& node)
{
    if (access == ACCESS_IJK)
        return values.at(node);
    return values.at(node.x);
}

DVector3D CCloudSurfaceDrawable::nodeVector(ISolution* solution, NodeAccess_e access, const IVector3D& node)
{
    if (access == ACCESS_IJK)
        return static_cast<IStructredSolution*>(solution)->getVec(node);
    return solution->getVec(node.x);
}

bool CCloudSurfaceDrawable::isHiddenPoint(const SEntrySolutions& holes, int s, const IVector3D& a,
                                          const IVector3D& b)
{
    if (!holes.has(s))
        return false;
    const CHeldSolutionValues& values = holes.values[size_t(s)];
    // The all-visible iblank of a grid without one hides nothing.
    if (values.isUniform())
        return !isAllVisible(values);
    const NodeAccess_e access = holes.access.at(s);
    if (nodeScalar(values, access, a) != 1.0)
        return true;
    return nodeScalar(values, access, b) != 1.0;
}

double CCloudSurfaceDrawable::pointValue(const SEntrySolutions& list, int s, const IVector3D& a, const IVector3D& b,
                                         double w, double fallback)
{
    if (!list.has(s))
        return fallback;
    const CHeldSolutionValues& values = list.values[size_t(s)];
    if (values.isUniform())
        return values.uniformValue();
    const NodeAccess_e access = list.access.at(s);
    return nodeScalar(values, access, a) * w + nodeScalar(values, access, b) * (1.0 - w);
}

// ---- Stages -----------------------------------------------------------------

void CCloudSurfaceDrawable::resetPickingRoot(const CTransform& transform)
{
    double lower[3] = {m_boxMinimum.x, m_boxMinimum.y, m_boxMinimum.z};
    double upper[3] = {m_boxMaximum.x, m_boxMaximum.y, m_boxMaximum.z};
    updateLimit(transform, lower, upper);
    m_boxMinimum = DVector3D(lower[0], lower[1], lower[2]);
    m_boxMaximum = DVector3D(upper[0], upper[1], upper[2]);
    m_glNode.clearData();
    m_glNode.setBounds(lower, upper);
    m_pendingPicking = SPendingPicking();
}

CGLNode* CCloudSurfaceDrawable::getGLNode()
{
    if (m_pendingPicking.pending) {
        SPendingPicking picking = std::move(m_pendingPicking);
        m_pendingPicking = SPendingPicking();
        if (m_eArrayContent == ARRAYS_SURFACE)
            addSurfaceItems(picking.transform, picking.pickIds, picking.hidden, picking.lines, picking.faces);
    }
    return CDrawable::getGLNode();
}

void CCloudSurfaceDrawable::prepareSurfaceSolution(qint64 repeat, bool vectorPoints)
{
    const qint64 r = useDisplayLists() ? 1 : repeat;
    m_dMinValue = DBL_MAX;
    m_dMaxValue = -DBL_MAX;
    if (!hasClouds())
        return;
    CDisposer disposer;
    const SEntrySolutions solutions = fetchSolutions(getColorVariable(), disposer);
    SEntrySolutions holes;
    if (getShowHoles())
        holes = fetchHoleSolutions(surfaceHolePosition(), disposer);
    const double fallback = getColormapRange().y();
    const QVector<SCloud> clouds = cloudEntries();
    const qint64 count = visitedCount(clouds, vectorPoints);
    m_valueList.resize(CBufferSize::count<float>("cut values", {count, r}));
    float* out = m_valueList.data();
    // The lowest and highest shown value met first, and where.
    struct SRange
    {
        double minimum = DBL_MAX, maximum = -DBL_MAX;
        DVector3D minimumPoint, maximumPoint;
    };
    auto visit = [&](int s, int p, float* o, SRange& range) {
        const IVector3D& a = clouds.at(s).nodeA->at(p);
        const IVector3D& b = clouds.at(s).nodeB->at(p);
        const double v = pointValue(solutions, s, a, b, clouds.at(s).weights->at(p), fallback);
        for (qint64 k = 0; k < r; ++k)
            o[k] = float(v);
        if (v == DBL_MAX || isHiddenPoint(holes, s, a, b))
            return;
        if (v < range.minimum) {
            range.minimum = v;
            range.minimumPoint = clouds.at(s).points->at(p);
        }
        if (v > range.maximum) {
            range.maximum = v;
            range.maximumPoint = clouds.at(s).points->at(p);
        }
    };
    QVector<SRange> ranges;
    if (vectorPoints) {
        ranges.resize(1);
        qint64 written = 0;
        forEachVisited(clouds, true, [&](int s, int p) {
            visit(s, p, out + written, ranges[0]);
            written += r;
        });
    } else {
        const bool fanOut = mayFanOut(count, {&solutions, &holes});
        const QVector<SPointRun> runs = pointRuns(clouds, fanOut);
        ranges.resize(runs.size());
        SRange* found = ranges.data();
        forEachRun(runs, fanOut, [&](int i, const SPointRun& run) {
            for (int p = run.first; p < run.end; ++p)
                visit(run.entry, p, out + (run.output + p - run.first) * r, found[i]);
        });
    }
    for (const SRange& range : qAsConst(ranges)) {
        if (range.minimum < m_dMinValue) {
            m_dMinValue = range.minimum;
            m_minPoint = range.minimumPoint;
        }
        if (range.maximum > m_dMaxValue) {
            m_dMaxValue = range.maximum;
            m_maxPoint = range.maximumPoint;
        }
    }
    applyValueRange();
}

void CCloudSurfaceDrawable::applyValueRange()
{
    m_colormap.m_localRange = QPointF(m_dMinValue, m_dMaxValue);
    if (m_colormap.m_bBindToLocalRange && m_dMinValue != DBL_MAX)
        m_colormap.m_range = QPointF(m_dMinValue, m_dMaxValue);
}

void CCloudSurfaceDrawable::prepareSurfaceThreshold(qint64 repeat, bool vectorPoints)
{
    const qint64 r = useDisplayLists() ? 1 : repeat;
    if (!hasClouds())
        return;
    const CThreshold threshold(m_bThresholdEnabled, m_nThresholdVariable, m_thresholdRange);
    const int k = threshold.enabled ? qMin(2, threshold.constraints.size()) : 0;
    CDisposer disposer;
    SEntrySolutions lists[3];
    for (int c = 0; c < k; ++c)
        lists[c] = fetchSolutions(threshold.constraints.at(c).variableId, disposer);
    if (getShowHoles())
        lists[2] = fetchHoleSolutions(surfaceHolePosition(), disposer);
    const double fallback = getColormapRange().y();
    const QVector<SCloud> clouds = cloudEntries();
    const qint64 count = visitedCount(clouds, vectorPoints);
    m_thresholdList.resize(CBufferSize::count<DVector3D>("cut threshold values", {count, r}));
    DVector3D* out = m_thresholdList.data();
    // An entry whose channels are all unset or uniform (no thresholds, the
    // all-visible iblank) has the same triple at every point.
    std::vector<char> uniform(size_t(clouds.size()), 0);
    std::vector<DVector3D> uniformTriple(size_t(clouds.size()));
    for (int s = 0; s < clouds.size(); ++s) {
        auto constant = [s](const SEntrySolutions& list) { return !list.has(s) || list.values[size_t(s)].isUniform(); };
        if (!constant(lists[0]) || !constant(lists[1]) || !constant(lists[2]))
            continue;
        // What pointValue gives at every point of the entry.
        auto value = [s, fallback](const SEntrySolutions& list) {
            return list.has(s) ? list.values[size_t(s)].uniformValue() : fallback;
        };
        uniform[size_t(s)] = 1;
        uniformTriple[size_t(s)] = DVector3D(value(lists[0]), value(lists[1]), value(lists[2]));
    }
    auto visit = [&](int s, int p, DVector3D* o) {
        DVector3D triple = uniformTriple[size_t(s)];
        if (!uniform[size_t(s)]) {
            const IVector3D& a = clouds.at(s).nodeA->at(p);
            const IVector3D& b = clouds.at(s).nodeB->at(p);
            const double w = clouds.at(s).weights->at(p);
            triple = DVector3D(pointValue(lists[0], s, a, b, w, fallback), pointValue(lists[1], s, a, b, w, fallback),
                               pointValue(lists[2], s, a, b, w, fallback));
        }
        for (qint64 q = 0; q < r; ++q)
            o[q] = triple;
    };
    if (vectorPoints) {
        qint64 written = 0;
        forEachVisited(clouds, true, [&](int s, int p) {
            visit(s, p, out + written);
            written += r;
        });
        return;
    }
    const bool fanOut = mayFanOut(count, {&lists[0], &lists[1], &lists[2]});
    forEachRun(pointRuns(clouds, fanOut), fanOut, [&](int, const SPointRun& run) {
        for (int p = run.first; p < run.end; ++p)
            visit(run.entry, p, out + (run.output + p - run.first) * r);
    });
}

void CCloudSurfaceDrawable::prepareSurfaceVec(qint64 repeat, bool vectorPoints)
{
    const qint64 r = useDisplayLists() ? 1 : repeat;
    // The value range stays as the value stage found it, for the range
    // queries of the selectables.
    if (!hasClouds())
        return;
    CDisposer disposer;
    const SEntrySolutions solutions = fetchSolutions(getVectorVariable(), disposer);
    const QVector<SCloud> clouds = cloudEntries();
    m_vectorList.resize(CBufferSize::count<DVector3D>("cut vectors", {visitedCount(clouds, vectorPoints), r}));
    DVector3D* out = m_vectorList.data();
    qint64 written = 0;
    forEachVisited(clouds, vectorPoints, [&](int s, int p) {
        DVector3D v(0, 0, 0);
        if (solutions.has(s)) {
            ISolution* solution = solutions.solutions.at(s);
            const NodeAccess_e access = solutions.access.at(s);
            const double w = clouds.at(s).weights->at(p);
            v = nodeVector(solution, access, clouds.at(s).nodeA->at(p)) * w
                + nodeVector(solution, access, clouds.at(s).nodeB->at(p)) * (1.0 - w);
        }
        for (qint64 q = 0; q < r; ++q)
            out[written++] = v;
    });
}

bool CCloudSurfaceDrawable::beginGeometry(const CTransform& transform, ArrayContent_e content)
{
    m_modelMatrix = transform.m_shaderMatrix;
    resetMeasuredBox();
    m_eArrayContent = content;
    m_pointKeyList.clear();
    if (hasClouds())
        return true;
    clearGeometryLists(m_vertexList, m_lineIndexList, m_triangleIndexList, nullptr);
    m_nVectorVertexCount = 0;
    return false;
}

void CCloudSurfaceDrawable::addSurfacePickingItems(const CTransform& transform, QVector<qint64> pickIds,
                                                   QVector<bool> hidden)
{
    resetPickingRoot(transform);
    m_pendingPicking.transform = transform;
    m_pendingPicking.pickIds = std::move(pickIds);
    m_pendingPicking.hidden = std::move(hidden);
    m_pendingPicking.lines = getDrawWireframe() || getDrawOutlines();
    m_pendingPicking.faces = getDrawShaded();
    m_pendingPicking.pending = true;
}

void CCloudSurfaceDrawable::takePendingPickingLists(QVector<qint64>& pickIds, QVector<bool>& hidden)
{
    pickIds = std::move(m_pendingPicking.pickIds);
    hidden = std::move(m_pendingPicking.hidden);
    m_pendingPicking = SPendingPicking();
}

void CCloudSurfaceDrawable::addSurfaceItems(const CTransform& transform, const QVector<qint64>& pickIds,
                                            const QVector<bool>& hidden, bool lines, bool faces)
{
    const DVector3D* vertices = m_vertexList.constData();
    const qint64 n = m_vertexList.size();
    resetGLItem();
    for (qint64 v = 0; v < n; ++v)
        addGLItem(&vertices[v].x, &pickIds[int(3 * v)], 0, transform, hidden.at(int(v)));
    if (lines) {
        resetGLItem();
        for (unsigned int e : qAsConst(m_lineIndexList))
            addGLItem(&vertices[e].x, &pickIds[int(3 * e)], 1, transform, hidden.at(int(e)));
    }
    if (!faces)
        return;
    resetGLItem();
    if (m_bTriangleSoup) {
        for (qint64 v = 0; v < n - n % 3; ++v)
            addGLItem(&vertices[v].x, &pickIds[int(3 * v)], 4, transform, hidden.at(int(v)));
        return;
    }
    for (unsigned int e : qAsConst(m_triangleIndexList))
        addGLItem(&vertices[e].x, &pickIds[int(3 * e)], 4, transform, hidden.at(int(e)));
}

void CCloudSurfaceDrawable::prepareVectorsGeometry()
{
    const CTransform transform = getModelTransform();
    if (!beginGeometry(transform, ARRAYS_VECTORS))
        return;
    CDisposer disposer;
    SEntrySolutions holes;
    if (getShowHoles())
        holes = fetchHoleSolutions(surfaceHolePosition(), disposer);
    const QVector<SCloud> clouds = cloudEntries();
    const qint64 g = visitedCount(clouds, true);
    const qint64 d = getVectorGlyphDupCount();
    // Every size is checked before anything is allocated.
    const int vertexCount = CBufferSize::count<DVector3D>("arrow vertices", {g, d});
    const int lineCount =
        CBufferSize::count<unsigned int>("arrow wireframe indices", {g, getVectorGlyphWireframeList().size()});
    const int pickCount = CBufferSize::count<qint64>("arrow pick numbers", {3, g});
    m_nVectorVertexCount = d;
    m_vertexList.resize(vertexCount);
    m_glyphCornerList.resize(vertexCount);
    // No glyph: the lists become empty and the picking tree forgets the
    // last glyphs' items.
    m_normalList.resize(vertexCount);
    m_outlineFlagList.fill(0.0f, vertexCount);
    m_lineIndexList.resize(lineCount);
    const SVectorGlyphWriter writer = makeVectorGlyphWriter(m_vertexList, m_glyphCornerList, m_lineIndexList);
    QVector<bool> hidden(int(g), false);
    QVector<qint64> pickIds(pickCount, 0);
    qint64 j = 0;
    int lastSubject = -1;
    qint64 k = 0;
    forEachVisited(clouds, true, [&](int s, int p) {
        if (s != lastSubject) {
            lastSubject = s;
            k = 0;
        }
        const DVector3D& position = clouds.at(s).points->at(p);
        addVectorGlyph(writer, j, &position.x, glyphColumn(s), double(k));
        const DVector3D normal = glyphNormal(clouds.at(s), p);
        for (qint64 c = 0; c < d; ++c)
            m_normalList[int(j * d + c)] = normal;
        pickIds[int(3 * j)] = s;
        pickIds[int(3 * j + 1)] = p;
        pickIds[int(3 * j + 2)] = clouds.at(s).id;
        const bool hide = isHiddenPoint(holes, s, clouds.at(s).nodeA->at(p), clouds.at(s).nodeB->at(p));
        hidden[int(j)] = hide;
        if (!hide)
            addVertex(&position.x);
        ++j;
        ++k;
    });
    resetPickingRoot(transform);
    resetGLItem();
    for (qint64 q = 0; q < g; ++q)
        addGLItem(&m_vertexList.at(int(q * d)).x, &pickIds[int(3 * q)], 0, transform, hidden.at(int(q)));
}

QVector<double> CCloudSurfaceDrawable::getContourLevels()
{
    const qint64 count = getContourCount();
    const QPointF range = getColormapRange();
    QVector<double> levels;
    if (count < 0)
        return levels;
    // A count of 0 gives the one level at the range's minimum.
    if (count == 0)
        return {range.x()};
    levels.reserve(int(count + 1));
    for (qint64 i = 0; i <= count; ++i)
        levels.append(double(i) / double(count) * (range.y() - range.x()) + range.x());
    return levels;
}

void CCloudSurfaceDrawable::prepareContoursGeometry()
{
    const CTransform transform = getModelTransform();
    m_modelMatrix = transform.m_shaderMatrix;
    resetMeasuredBox();
    m_dMinValue = DBL_MAX;
    m_dMaxValue = -DBL_MAX;
    m_nVectorVertexCount = 0;
    m_vertexList.resize(0);
    m_valueList.resize(0);
    m_eArrayContent = ARRAYS_CONTOURS;
    if (!hasClouds())
        return;
    CDisposer disposer;
    const qint64 colorVariable = getColorVariable();
    const SEntrySolutions solutions = fetchSolutions(colorVariable, disposer);
    IVariable* variable = colorVariable == -1 ? nullptr : VariableManager()->getVariable(colorVariable);
    // Holes hide contours only while they are shown, as they hide the surface.
    SEntrySolutions holes;
    if (getShowHoles())
        holes = fetchHoleSolutions(variable ? variable->getPosition() : POSITION_NODES, disposer);
    const QVector<double> levels = getContourLevels();
    const double first = levels.isEmpty() ? -DBL_MAX : levels.first();
    const double last = levels.isEmpty() ? DBL_MAX : levels.last();
    const double fallback = getColormapRange().y();
    const QVector<SCloud> clouds = cloudEntries();
    QVector<qint64> segmentIds;
    QVector<double> vertexLevels;

    for (int s = 0; s < clouds.size(); ++s) {
        const SCloud& cloud = clouds.at(s);
        if (cloud.id == -1)
            continue;
        const QVector<DVector3D>& points = *cloud.points;
        const QVector<IVector3D>& nodeA = *cloud.nodeA;
        const QVector<IVector3D>& nodeB = *cloud.nodeB;
        const QVector<double>& factors = *cloud.weights;
        const int triangleCount = cloud.triangles ? cloud.triangles->size() : points.size() / 3;
        for (int q = 0; q < triangleCount; ++q) {
            const IVector3D triangle = cloud.triangles ? cloud.triangles->at(q) : IVector3D(3 * q, 3 * q + 1, 3 * q + 2);
            const qint64 corner[3] = {triangle.x, triangle.y, triangle.z};
            double v[3];
            bool anyHidden = false;
            for (int c = 0; c < 3; ++c) {
                const int p = int(corner[c]);
                v[c] = pointValue(solutions, s, nodeA.at(p), nodeB.at(p), factors.at(p), fallback);
                anyHidden = anyHidden || isHiddenPoint(holes, s, nodeA.at(p), nodeB.at(p));
            }
            if (anyHidden)
                continue;
            int lowest = 0, highest = 0;
            for (int c = 1; c < 3; ++c) {
                if (v[c] < v[lowest])
                    lowest = c;
                if (v[c] > v[highest])
                    highest = c;
            }
            const double vmin = v[lowest], vmax = v[highest];
            if (vmin != DBL_MAX && vmin < m_dMinValue) {
                m_dMinValue = vmin;
                m_minPoint = points.at(int(corner[lowest]));
            }
            if (vmax > m_dMaxValue) {
                m_dMaxValue = vmax;
                m_maxPoint = points.at(int(corner[highest]));
            }
            if (vmax < first || vmin > last)
                continue;
            // The levels are ascending: start at the first one not below vmin.
            for (auto it = std::lower_bound(levels.begin(), levels.end(), vmin); it != levels.end() && *it <= vmax;
                 ++it) {
                const double level = *it;
                int sign[3];
                for (int c = 0; c < 3; ++c) {
                    const double difference = level - v[c];
                    sign[c] = (difference < 0 || (difference == 0 && std::signbit(difference))) ? -1 : 1;
                }
                // All corners on one side (the level at the highest corner):
                // the triangle holds no segment of this level.
                if (sign[0] == sign[1] && sign[1] == sign[2])
                    continue;
                const int odd = sign[0] == sign[1] ? 2 : (sign[1] == sign[2] ? 0 : 1);
                const int others[3][2] = {{1, 2}, {2, 0}, {0, 1}};
                const DVector3D& po = points.at(int(corner[odd]));
                for (int x : others[odd]) {
                    const DVector3D& px = points.at(int(corner[x]));
                    const double tau = (level - v[x]) / (v[odd] - v[x]);
                    const DVector3D end = px + (po - px) * tau;
                    addVertex(&end.x);
                    m_vertexList.append(end);
                    m_valueList.append(float(level));
                    vertexLevels.append(level);
                }
                segmentIds << qint64(s) << corner[0] << cloud.id;
            }
        }
    }
    const int n = m_vertexList.size();
    m_outlineFlagList.fill(0.0f, n);
    m_normalList.fill(contourNormal(), n);
    resetPickingRoot(transform);
    resetGLItem();
    for (int j = 0; j < n; ++j) {
        const qint64* pickId = &segmentIds[3 * (j / 2)];
        addGLItem(&m_vertexList.at(j).x, pickId, 1, transform, false);
        addGLPoint(&m_vertexList.at(j).x, pickId, transform, vertexLevels.at(j), false);
    }
}

// ---- Uniforms ---------------------------------------------------------------

void CCloudSurfaceDrawable::setUniformData()
{
    CSurfaceShaderProgram* program = surfaceProgramOf(getShader());
    if (!program)
        return;
    QOpenGLFunctions_2_1* gl = legacyGL();
    const bool selected = getIsSelected(true);
    const bool highlighted = getIsHighlighted(true);
    program->setSelected(selected ? 1.0f : 0.0f);
    program->setHighlighted(highlighted ? 1.0f : 0.0f);
    program->setHighlightOutlineOnly(0.0f);
    program->setAlphaValue((selected || highlighted) && m_bOpaqueWhenMarked ? 1.0f : float(m_dAlpha));
    if (gl)
        gl->glPointSize(float(double(Preferences()->m_nPointSize) * Preferences()->m_dImageScale));
    program->setVecPlane(float(m_nVectorPlane));
    program->setVecHeadScale(float(m_dVectorHeadScale * 0.25));
    program->setVecBodyScale(float(m_dVectorBodyScale * 0.001));
    program->setVecSkip(float(m_nVectorSkip));
    if (gl)
        gl->glLineWidth(imageLineWidth(m_dLineThickness));
    const bool bySolution = isColoredBySolution();
    const QPointF range = getColormapRange();
    program->setColorMap(bySolution ? 1.0f : 0.0f, float(range.x()), float(range.y()));
    if (bySolution && gl)
        render_internal::loadColormapTexture(gl, m_colormap.getTexture());
    if (!hasClouds())
        return;

    QMatrix3x3 threshold;
    threshold.fill(0.0f);
    CDisposer disposer;
    // Entries whose id is -1 are not drawn: they need no solution.
    const QVector<SCloud> clouds = cloudEntries();
    auto everySubjectHas = [&clouds](const SEntrySolutions& list) {
        for (int s = 0; s < list.solutions.size(); ++s) {
            if (!list.solutions.at(s) && s < clouds.size() && clouds.at(s).id != -1)
                return false;
        }
        return true;
    };
    const CThreshold description(m_bThresholdEnabled, m_nThresholdVariable, m_thresholdRange);
    const int k = description.enabled ? qMin(2, description.constraints.size()) : 0;
    for (int c = 0; c < k; ++c) {
        const SThresholdConstraint& constraint = description.constraints.at(c);
        if (constraint.variableId == -1
            || !everySubjectHas(fetchSolutions(constraint.variableId, disposer, false)))
            continue;
        threshold(0, c) = 1.0f;
        threshold(1, c) = float(constraint.minimum);
        threshold(2, c) = float(constraint.maximum);
    }
    if (getShowHoles()) {
        const qint64 hole = holeVariableId(surfaceHolePosition());
        const SEntrySolutions holes = hole == -1 ? SEntrySolutions() : fetchSolutions(hole, disposer);
        // The all-visible iblank of grids without one would discard nothing.
        const bool allVisible =
            std::all_of(holes.values.cbegin(), holes.values.cend(),
                        [](const CHeldSolutionValues& v) { return !v.solution() || isAllVisible(v); });
        if (hole != -1 && everySubjectHas(holes) && !allVisible) {
            threshold(0, 2) = 1.0f;
            threshold(1, 2) = 1.0f;
            threshold(2, 2) = 1.0f;
        }
    }
    program->setThresholdMatrix(threshold);
    program->setModelMatrix(m_modelMatrix);
    sendNormalMatrix(program, m_modelMatrix);
}

// ---- Display lists ----------------------------------------------------------

namespace
{
// Walks count list entries in begin/end blocks of at most the strip limit
// (plus one) entries, as the display-list builders do.
template <typename F>
void emitBlocks(QOpenGLFunctions_2_1* gl, GLenum mode, qint64 count, F send)
{
    const qint64 m = g_nMaxStrip > 0 ? g_nMaxStrip : 1;
    for (qint64 b = 0; b <= count / m; ++b) {
        const qint64 start = b * m;
        const qint64 end = qMin((b + 1) * m + 1, count);
        if (start >= end)
            continue;
        gl->glBegin(mode);
        for (qint64 e = start; e < end; ++e)
            send(e);
        gl->glEnd();
    }
}

inline void sendVertex(QOpenGLFunctions_2_1* gl, const DVector3D& p)
{
    gl->glVertex3f(float(p.x), float(p.y), float(p.z));
}

// a_value, sent only when it differs from the last one in the same list.
struct SValueSender
{
    QOpenGLFunctions_2_1* gl;
    float last = std::numeric_limits<float>::quiet_NaN();
    void send(float value)
    {
        if (value == last)
            return;
        gl->glVertexAttrib1f(ATTRIBUTE_VALUE, value);
        last = value;
    }
};

// A three-component attribute, sent only when it differs from the last one
// in the same list (flat normals repeat for a triangle's three corners,
// threshold triples over whole regions).
struct SAttribute3Sender
{
    QOpenGLFunctions_2_1* gl;
    GLuint index;
    bool sent = false;
    float last[3] = {0, 0, 0};
    void send(const DVector3D& v)
    {
        const float x = float(v.x), y = float(v.y), z = float(v.z);
        if (sent && x == last[0] && y == last[1] && z == last[2])
            return;
        gl->glVertexAttrib3f(index, x, y, z);
        last[0] = x;
        last[1] = y;
        last[2] = z;
        sent = true;
    }
};
} // namespace

void CCloudSurfaceDrawable::callList(qint32 list)
{
    QOpenGLFunctions_2_1* gl = legacyGL();
    if (list == -1 || !gl)
        return;
    gl->glCallList(GLuint(list));
    // The list left its last a_value behind: the program's cached copy no
    // longer tells what GL holds.
    if (CSurfaceShaderProgram* program = surfaceProgramOf(getShader()))
        program->setValueAttribute(std::numeric_limits<float>::quiet_NaN());
}

bool CCloudSurfaceDrawable::prepareFaces()
{
    if (m_bSurfaceListPending[2]) {
        m_bSurfaceListPending[2] = false;
        const int n = m_vertexList.size();
        const qint64 count = n - n % 3;
        m_bFacesInBuffer = m_bBufferedFaces && m_bTriangleSoup && count > 0 && surfaceProgramOf(getShader())
                           && CFaceBuffer::fits(count, m_vertexList, m_normalList, m_valueList, m_thresholdList)
                           && m_faceBuffer.upload(count, m_vertexList, m_normalList, m_valueList, m_thresholdList);
        if (!m_bFacesInBuffer)
            updateShadedDisplayList();
    }
    return m_bFacesInBuffer ? m_faceBuffer.vertexCount() > 0 : m_nDisplayList[LIST_SHADED] != -1;
}

void CCloudSurfaceDrawable::drawFaces()
{
    if (!m_bFacesInBuffer) {
        callList(m_nDisplayList[LIST_SHADED]);
        return;
    }
    m_faceBuffer.draw();
    // The last vertex's a_value stays behind, as after a list.
    if (CSurfaceShaderProgram* program = surfaceProgramOf(getShader()))
        program->setValueAttribute(std::numeric_limits<float>::quiet_NaN());
}

bool CCloudSurfaceDrawable::prepareLines()
{
    // Over faces, the second coat of a segment (its depth rounded apart)
    // shows at a few pixels; a translucent line would show it where the
    // depth test is off.
    const bool merge = m_dAlpha == 1.0 && !getDrawShaded() && !m_pointKeyList.isEmpty()
                       && m_pointKeyList.size() == m_vertexList.size();
    // Made translucent or shaded since, the lines want their second coat back.
    if (m_bLinesInBuffer && m_bLinesMerged && !merge)
        m_bSurfaceListPending[1] = true;
    // Chords made for a smaller scale than the one drawn now, or lines that
    // take their colours from the vertices again, want the segments back.
    // A larger scale keeps them (drawn finer than needed) until the arrays
    // change, so that panes at different zooms do not remake them in turn.
    // So do chords made under other thresholds.
    double tolerance = merge ? chordTolerance() : 0.0;
    const CSurfaceShaderProgram* program = surfaceProgramOf(getShader());
    const QMatrix3x3 threshold = program ? program->getThresholdMatrix() : QMatrix3x3();
    if (m_bLinesInBuffer && m_dChordTolerance > 0.0
        && (tolerance < m_dChordTolerance || !std::equal(threshold.constData(), threshold.constData() + 9,
                                                          m_chordThreshold.constData())))
        m_bSurfaceListPending[1] = true;
    if (m_bSurfaceListPending[1]) {
        m_bSurfaceListPending[1] = false;
        m_bLinesMerged = merge;
        if (tolerance > 0.0 && !passesThresholds(threshold))
            tolerance = 0.0;
        m_dChordTolerance = tolerance;
        m_chordThreshold = threshold;
        m_bLinesInBuffer = m_bBufferedLines && (getDrawShaded() || getDrawWireframe() || getDrawOutlines())
                           && !m_lineIndexList.isEmpty() && surfaceProgramOf(getShader())
                           && CFaceBuffer::fitsLines(m_lineIndexList, m_vertexList, m_valueList, m_thresholdList)
                           && m_lineBuffer.uploadLines(m_lineIndexList, m_vertexList, m_valueList, m_thresholdList,
                                                       merge ? &m_pointKeyList : nullptr, tolerance);
        if (!m_bLinesInBuffer) {
            m_dChordTolerance = 0.0;
            updateWireframeDisplayList();
        }
    }
    return m_bLinesInBuffer ? m_lineBuffer.vertexCount() > 0 : m_nDisplayList[LIST_WIREFRAME] != -1;
}

bool CCloudSurfaceDrawable::passesThresholds(const QMatrix3x3& threshold) const
{
    const int n = m_vertexList.size();
    for (int c = 0; c < 3; ++c) {
        const float enabled = threshold(0, c);
        if (enabled == 0.0f)
            continue;
        if (!(enabled == 1.0f) || m_thresholdList.size() < n)
            return false;
        const double low = threshold(1, c), high = threshold(2, c);
        const DVector3D* t = m_thresholdList.constData();
        // Compared as the fragment shader compares them, in single precision.
        for (int i = 0; i < n; ++i) {
            const float value = float(t[i][c]);
            if (!(value >= float(low) && value <= float(high)))
                return false;
        }
    }
    return true;
}

double CCloudSurfaceDrawable::chordTolerance()
{
    CSurfaceShaderProgram* program = surfaceProgramOf(getShader());
    QOpenGLFunctions_2_1* gl = legacyGL();
    if (!program || !gl || isColoredBySolution())
        return 0.0;
    GLint viewport[4] = {0, 0, 0, 0};
    gl->glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] < 1 || viewport[3] < 1 || m_boxMinimum.x > m_boxMaximum.x)
        return 0.0;
    const QMatrix4x4 m = program->getProjectionMatrix() * program->getViewMatrix() * program->getModelMatrix();
    auto length = [&m](int row) {
        const QVector4D r = m.row(row);
        return std::sqrt(double(r.x()) * r.x() + double(r.y()) * r.y() + double(r.z()) * r.z());
    };
    // The clip w is affine in the position: its least over the box is at a corner.
    double nearest = std::numeric_limits<double>::max();
    for (int c = 0; c < 8; ++c) {
        const QVector4D corner(float(c & 1 ? m_boxMaximum.x : m_boxMinimum.x),
                               float(c & 2 ? m_boxMaximum.y : m_boxMinimum.y),
                               float(c & 4 ? m_boxMaximum.z : m_boxMinimum.z), 1.0f);
        nearest = std::min(nearest, double(QVector4D::dotProduct(m.row(3), corner)));
    }
    if (!(nearest > 0.0) || !std::isfinite(nearest))
        return 0.0;
    // A window coordinate moves by at most (|row| + |w row|) half-sizes per
    // clip w for a unit step of the position, where it is drawn at all.
    const double perUnit = std::max(0.5 * viewport[2] * (length(0) + length(3)),
                                    0.5 * viewport[3] * (length(1) + length(3)))
                           / nearest;
    constexpr double kChordPixels = 0.125;
    return perUnit > 0.0 && std::isfinite(perUnit) ? kChordPixels / perUnit : 0.0;
}

void CCloudSurfaceDrawable::drawLines()
{
    if (!m_bLinesInBuffer) {
        callList(m_nDisplayList[LIST_WIREFRAME]);
        return;
    }
    CSurfaceShaderProgram* program = surfaceProgramOf(getShader());
    if (!program) {
        m_lineBuffer.draw();
        return;
    }
    // A cut's mesh lines cover much of the view: in one colour, unlit, they
    // go through a variant of the program without those stages (the buffer
    // draws no outline vertices).
    program->drawUnlit([this] { m_lineBuffer.draw(); }, false);
    program->setValueAttribute(std::numeric_limits<float>::quiet_NaN());
}

void CCloudSurfaceDrawable::updatePointDisplayList()
{
    QOpenGLFunctions_2_1* gl = legacyGL();
    if (m_vertexList.isEmpty() || !surfaceProgramOf(getShader()) || !gl)
        return;
    const GLuint list = gl->glGenLists(1);
    m_nDisplayList[LIST_POINTS] = qint32(list);
    gl->glNewList(list, GL_COMPILE);
    gl->glVertexAttrib1f(ATTRIBUTE_OUTLINE, 0.0f);
    gl->glVertexAttrib3f(ATTRIBUTE_NORMAL, 0.0f, 0.0f, 1.0f);
    SValueSender value{gl};
    SAttribute3Sender threshold{gl, ATTRIBUTE_THRESHOLD};
    emitBlocks(gl, GL_POINTS, m_vertexList.size(), [&](qint64 e) {
        const int i = int(e);
        if (i < m_valueList.size())
            value.send(m_valueList.at(i));
        if (i < m_thresholdList.size())
            threshold.send(m_thresholdList.at(i));
        sendVertex(gl, m_vertexList.at(i));
    });
    gl->glEndList();
}

void CCloudSurfaceDrawable::updateWireframeDisplayList()
{
    QOpenGLFunctions_2_1* gl = legacyGL();
    if (!(getDrawShaded() || getDrawWireframe() || getDrawOutlines()))
        return;
    if (m_vertexList.isEmpty() || !surfaceProgramOf(getShader()) || !gl)
        return;
    const GLuint list = gl->glGenLists(1);
    m_nDisplayList[LIST_WIREFRAME] = qint32(list);
    gl->glNewList(list, GL_COMPILE);
    gl->glVertexAttrib1f(ATTRIBUTE_OUTLINE, 0.0f);
    gl->glVertexAttrib3f(ATTRIBUTE_NORMAL, 0.0f, 0.0f, 1.0f);
    SValueSender value{gl};
    SAttribute3Sender threshold{gl, ATTRIBUTE_THRESHOLD};
    const int n = m_vertexList.size();
    emitBlocks(gl, GL_LINES, m_lineIndexList.size(), [&](qint64 e) {
        const int i = int(m_lineIndexList.at(int(e)));
        if (i >= n)
            return;
        if (i < m_valueList.size())
            value.send(m_valueList.at(i));
        if (i < m_thresholdList.size())
            threshold.send(m_thresholdList.at(i));
        sendVertex(gl, m_vertexList.at(i));
    });
    gl->glEndList();
}

void CCloudSurfaceDrawable::updateShadedDisplayList()
{
    QOpenGLFunctions_2_1* gl = legacyGL();
    if (!getDrawShaded() || m_vertexList.isEmpty() || !surfaceProgramOf(getShader()) || !gl)
        return;
    const GLuint list = gl->glGenLists(1);
    m_nDisplayList[LIST_SHADED] = qint32(list);
    gl->glNewList(list, GL_COMPILE);
    gl->glVertexAttrib1f(ATTRIBUTE_OUTLINE, 0.0f);
    SValueSender value{gl};
    SAttribute3Sender normalSender{gl, ATTRIBUTE_NORMAL};
    SAttribute3Sender threshold{gl, ATTRIBUTE_THRESHOLD};
    const int n = m_vertexList.size();
    const qint64 count = m_bTriangleSoup ? n - n % 3 : m_triangleIndexList.size();
    emitBlocks(gl, GL_TRIANGLES, count, [&](qint64 e) {
        const int i = m_bTriangleSoup ? int(e) : int(m_triangleIndexList.at(int(e)));
        if (i >= n)
            return;
        if (i < m_valueList.size())
            value.send(m_valueList.at(i));
        normalSender.send(i < m_normalList.size() ? m_normalList.at(i) : DVector3D(0, 0, 1));
        if (i < m_thresholdList.size())
            threshold.send(m_thresholdList.at(i));
        sendVertex(gl, m_vertexList.at(i));
    });
    gl->glEndList();
}

void CCloudSurfaceDrawable::updateVectorDisplayList()
{
    QOpenGLFunctions_2_1* gl = legacyGL();
    if (m_vertexList.isEmpty() || !hasClouds() || !surfaceProgramOf(getShader()) || !gl)
        return;
    const GLuint list = gl->glGenLists(1);
    m_nDisplayList[LIST_VECTORS] = qint32(list);
    gl->glNewList(list, GL_COMPILE);
    gl->glVertexAttrib1f(ATTRIBUTE_OUTLINE, 0.0f);
    SValueSender value{gl};
    const qint64 d = m_nVectorVertexCount > 0 ? m_nVectorVertexCount : 1;
    const int n = m_vertexList.size();
    emitBlocks(gl, GL_LINES, m_lineIndexList.size(), [&](qint64 e) {
        const qint64 index = m_lineIndexList.at(int(e));
        const qint64 glyph = index / 5;
        const qint64 corner = index - 5 * glyph;
        const int i = int(glyph * d);
        if (i >= n)
            return;
        if (i < m_valueList.size())
            value.send(m_valueList.at(i));
        const DVector3D& normal = i < m_normalList.size() ? m_normalList.at(i) : DVector3D(0, 0, 1);
        gl->glVertexAttrib3f(ATTRIBUTE_NORMAL, float(normal.x), float(normal.y), float(normal.z));
        if (i < m_vectorList.size()) {
            const DVector3D& v = m_vectorList.at(i);
            gl->glVertexAttrib3f(ATTRIBUTE_VECTOR, float(v.x), float(v.y), float(v.z));
        }
        if (i < m_thresholdList.size()) {
            const DVector3D& t = m_thresholdList.at(i);
            gl->glVertexAttrib3f(ATTRIBUTE_THRESHOLD, float(t.x), float(t.y), float(t.z));
        }
        const DVector3D& ij = m_glyphCornerList.at(i);
        gl->glVertexAttrib3f(ATTRIBUTE_IJ, float(ij.x), float(ij.y), float(corner));
        sendVertex(gl, m_vertexList.at(i));
    });
    gl->glEndList();
}

void CCloudSurfaceDrawable::updateContourDisplayList()
{
    QOpenGLFunctions_2_1* gl = legacyGL();
    if (m_vertexList.isEmpty() || !surfaceProgramOf(getShader()) || !gl)
        return;
    gl->glLineWidth(imageLineWidth(m_dLineThickness));
    const GLuint list = gl->glGenLists(1);
    m_nDisplayList[LIST_CONTOURS] = qint32(list);
    gl->glNewList(list, GL_COMPILE);
    gl->glVertexAttrib1f(ATTRIBUTE_OUTLINE, 0.0f);
    gl->glVertexAttrib3f(ATTRIBUTE_NORMAL, 0.0f, 0.0f, 1.0f);
    SValueSender value{gl};
    emitBlocks(gl, GL_LINES, m_vertexList.size(), [&](qint64 e) {
        const int i = int(e);
        if (i < m_valueList.size())
            value.send(m_valueList.at(i));
        sendVertex(gl, m_vertexList.at(i));
    });
    gl->glEndList();
}

// ---- Raw-model uploads ------------------------------------------------------

void CCloudSurfaceDrawable::updateSurfaceGeometry()
{
    CSurfaceRawModel& model = *m_surfaceModel;
    if (QOpenGLFunctions_2_1* gl = legacyGL())
        gl->glLineWidth(imageLineWidth(m_dLineThickness));
    if (uploadVertexArrays(model, m_vertexList, m_normalList, m_outlineFlagList)) {
        uploadIndexList(model, m_lineIndexList, SURFACE_INDICES_WIREFRAME);
        uploadIndexList(model, m_triangleIndexList, SURFACE_INDICES_SHADED);
    }
    m_bGeometryPrepared = true;
}

void CCloudSurfaceDrawable::updateVectorsGeometry()
{
    CSurfaceRawModel& model = *m_vectorModel;
    if (uploadVertexArrays(model, m_vertexList, m_normalList, m_outlineFlagList)) {
        uploadAttribute(model, ATTRIBUTE_IJ, m_glyphCornerList);
        uploadIndexList(model, m_lineIndexList, SURFACE_INDICES_WIREFRAME);
    }
    m_bGeometryPrepared = true;
}

void CCloudSurfaceDrawable::updateContoursGeometry()
{
    CSurfaceRawModel& model = *m_contourModel;
    if (uploadVertexArrays(model, m_vertexList, m_normalList, m_outlineFlagList))
        uploadAttribute(model, ATTRIBUTE_VALUE, m_valueList);
    model.m_nVertexCount = m_vertexList.size();
    m_bContoursPrepared = true;
}

void CCloudSurfaceDrawable::updateSurfaceSolution(CSurfaceRawModel& model)
{
    uploadAttribute(model, ATTRIBUTE_VALUE, m_valueList);
    m_bSolutionPrepared = true;
}

void CCloudSurfaceDrawable::updateSurfaceThreshold(CSurfaceRawModel& model)
{
    // Every vertex gets its threshold triple, also when the stage found none.
    m_thresholdList.resize(m_vertexList.size());
    uploadAttribute(model, ATTRIBUTE_THRESHOLD, m_thresholdList);
    m_bThresholdPrepared = true;
}

void CCloudSurfaceDrawable::updateSurfaceVec(CSurfaceRawModel& model)
{
    uploadAttribute(model, ATTRIBUTE_VECTOR, m_vectorList);
    m_bVectorsPrepared = true;
}

// ---- Drawing ----------------------------------------------------------------

void CCloudSurfaceDrawable::Draw(bool secondPass)
{
    if (secondPass && !m_bSecondPassLines)
        return;
    CSurfaceShaderProgram* program = surfaceProgramOf(getShader());
    if (!program)
        return;
    setUniformData();
    const bool surface = isSurfaceShown();
    const bool vectors = !surface && isVectorsShown();
    const bool contours = !surface && !vectors && isContoursShown();
    const bool points = getDrawNodes() || getNodeVisible();
    const bool lines = (secondPass && getDrawShaded()) || getDrawWireframe() || getDrawOutlines();
    const bool faces = getDrawShaded() && !secondPass;
    auto facePass = [&] {
        program->setSelected(0.0f);
        program->setHighlighted(0.0f);
        program->setAlphaValue(float(m_dAlpha));
        program->setConstColor(m_shadeColor);
        program->setEnableLight(1.0f);
    };
    auto linePass = [&] {
        program->setConstColor(m_wireframeColor);
        program->setEnableLight(0.0f);
    };

    if (useDisplayLists()) {
        if (surface) {
            if (!(m_bGeometryPrepared && m_bSolutionPrepared && m_bThresholdPrepared)) {
                ++m_nRevision;
                clearDisplayLists();
                // Each list is compiled from these arrays when it is first
                // called: a shaded surface never pays for its point and
                // line lists. The arrays stay as they are until the next
                // stage runs, which brings the drawing back here.
                for (bool& pending : m_bSurfaceListPending)
                    pending = true;
                m_bGeometryPrepared = m_bSolutionPrepared = m_bThresholdPrepared = true;
                m_nArraysAwaitingDraw = 0;
            }
            auto compiled = [this](int slot, DisplayList_e list, void (CCloudSurfaceDrawable::*compile)()) {
                if (m_bSurfaceListPending[slot]) {
                    m_bSurfaceListPending[slot] = false;
                    (this->*compile)();
                }
                return m_nDisplayList[list] != -1;
            };
            if (points && compiled(0, LIST_POINTS, &CCloudSurfaceDrawable::updatePointDisplayList)) {
                linePass();
                callList(m_nDisplayList[LIST_POINTS]);
            }
            if (lines && prepareLines()) {
                linePass();
                drawLines();
            }
            if (faces && prepareFaces()) {
                facePass();
                drawFaces();
            }
        } else if (vectors) {
            if (!(m_bGeometryPrepared && m_bSolutionPrepared && m_bThresholdPrepared && m_bVectorsPrepared)) {
                ++m_nRevision;
                clearDisplayLists();
                forgetSurfaceLists();
                updateVectorDisplayList();
                m_bGeometryPrepared = m_bSolutionPrepared = m_bThresholdPrepared = m_bVectorsPrepared = true;
                m_nArraysAwaitingDraw = 0;
            }
            linePass();
            callList(m_nDisplayList[LIST_VECTORS]);
        } else if (contours) {
            if (!m_bContoursPrepared) {
                ++m_nRevision;
                clearDisplayLists();
                forgetSurfaceLists();
                updateContourDisplayList();
                m_bContoursPrepared = true;
                m_nArraysAwaitingDraw = 0;
            }
            program->setConstColor(m_wireframeColor);
            program->clearThresholdMatrix();
            program->setEnableLight(0.0f);
            callList(m_nDisplayList[LIST_CONTOURS]);
        }
        return;
    }

    CSurfaceRawModel* prepared = nullptr;
    if (surface) {
        if (!(m_bGeometryPrepared && m_bSolutionPrepared && m_bThresholdPrepared))
            ++m_nRevision;
        m_surfaceModel->ReCreate();
        if (!m_bGeometryPrepared)
            updateSurfaceGeometry();
        if (!m_bSolutionPrepared)
            updateSurfaceSolution(*m_surfaceModel);
        if (!m_bThresholdPrepared)
            updateSurfaceThreshold(*m_surfaceModel);
        if (!m_surfaceModel->m_bReady)
            return;
        prepared = m_surfaceModel.get();
        prepared->Prepare();
        if (points && m_bTriangleSoup) {
            linePass();
            prepared->DrawArrays(GL_POINTS);
        } else if (points && !m_lineIndexList.isEmpty()) {
            linePass();
            prepared->drawPoints(SURFACE_INDICES_WIREFRAME);
        }
        if (lines && !m_lineIndexList.isEmpty()) {
            linePass();
            prepared->drawWireframe(GL_LINES);
        }
        if (faces && m_bTriangleSoup) {
            facePass();
            prepared->DrawArrays(GL_TRIANGLES);
        } else if (faces && !m_triangleIndexList.isEmpty()) {
            facePass();
            prepared->drawShaded();
        }
    } else if (vectors) {
        if (!(m_bGeometryPrepared && m_bSolutionPrepared && m_bThresholdPrepared && m_bVectorsPrepared))
            ++m_nRevision;
        m_vectorModel->ReCreate();
        if (!m_bGeometryPrepared)
            updateVectorsGeometry();
        if (!m_bSolutionPrepared)
            updateSurfaceSolution(*m_vectorModel);
        if (!m_bThresholdPrepared)
            updateSurfaceThreshold(*m_vectorModel);
        if (!m_bVectorsPrepared)
            updateSurfaceVec(*m_vectorModel);
        if (!m_vectorModel->m_bReady)
            return;
        prepared = m_vectorModel.get();
        prepared->Prepare();
        linePass();
        if (!m_lineIndexList.isEmpty())
            prepared->drawWireframe(GL_LINES);
    } else if (contours) {
        if (!m_bContoursPrepared)
            ++m_nRevision;
        m_contourModel->ReCreate();
        if (!m_bContoursPrepared)
            updateContoursGeometry();
        if (!m_contourModel->m_bReady)
            return;
        prepared = m_contourModel.get();
        prepared->Prepare();
        program->setConstColor(m_wireframeColor);
        program->clearThresholdMatrix();
        program->setEnableLight(0.0f);
        prepared->DrawArrays(GL_LINES);
    }
    if (prepared)
        prepared->Finish();
}

void CCloudSurfaceDrawable::getDrawLimits(double* lower, double* upper, const QMatrix4x4& view) const
{
    const QMatrix4x4 m = view * getModelTransform().m_shaderMatrix;
    const int n = m_vertexList.size();
    if (n == 0)
        return;
    // Contour vertices are not named by the line index list: take them all.
    if (m_eArrayContent == ARRAYS_CONTOURS) {
        for (const DVector3D& p : m_vertexList)
            widenLimits(m, p, lower, upper);
        return;
    }
    const bool hideHoles = const_cast<CCloudSurfaceDrawable*>(this)->getShowHoles()
                           && m_thresholdList.size() >= n;
    const qint64 d = m_nVectorVertexCount;
    for (unsigned int e : m_lineIndexList) {
        const qint64 i = d > 0 ? d * (qint64(e) / 5) : qint64(e);
        if (i >= n)
            continue;
        if (hideHoles && m_thresholdList.at(int(i)).z == 0.0)
            continue;
        widenLimits(m, m_vertexList.at(int(i)), lower, upper);
    }
}
