// The coordinate-surface drawable: the intersector's clouds as entries, the
// geometry stage of the cut (outline loops and triangles) and picks.
#include "render/coordinatesurfacedrawable.h"

#include "core/disposer.h"
#include "model/solution.h"
#include "render/buffersize.h"
#include "render/glpoint.h"
#include "simulation/planeintersector.h"
#include "simulation/selectable.h"
#include "simulation/selectableregistry.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"

#include <cfloat>
#include <utility>

CCoordinateSurfaceDrawable::CCoordinateSurfaceDrawable(qint64 simulationId, qint64 viewId, qint64 itemId)
    : CCloudSurfaceDrawable(simulationId, viewId, itemId)
{
}

bool CCoordinateSurfaceDrawable::hasClouds() const { return m_pIntersector != nullptr; }

QVector<CCloudSurfaceDrawable::SCloud> CCoordinateSurfaceDrawable::cloudEntries() const
{
    QVector<SCloud> clouds;
    const CPlaneIntersector* cut = m_pIntersector;
    if (!cut)
        return clouds;
    const int n = cut->m_examinedIdList.size();
    clouds.resize(n);
    for (int s = 0; s < n; ++s) {
        SCloud& cloud = clouds[s];
        cloud.id = cut->m_examinedIdList.at(s);
        cloud.points = &cut->m_pointsList.at(s);
        cloud.nodeA = &cut->m_nodeAList.at(s);
        cloud.nodeB = &cut->m_nodeBList.at(s);
        cloud.weights = &cut->m_factorsList.at(s);
        cloud.triangles = &cut->m_trianglesList.at(s);
        cloud.vectorPoints = &cut->m_uniquePointsList.at(s);
    }
    return clouds;
}

qint64 CCoordinateSurfaceDrawable::staleCloudCount() const
{
    return m_pIntersector ? m_pIntersector->getNotRefreshedPointCloudCount() : 0;
}

void CCoordinateSurfaceDrawable::refreshClouds()
{
    if (m_pIntersector)
        m_pIntersector->refreshPointClouds();
}

quint64 CCoordinateSurfaceDrawable::cloudRevision() const
{
    return m_pIntersector ? m_pIntersector->getPointCloudRevision() : 0;
}

bool CCoordinateSurfaceDrawable::isDataRefresh() const
{
    return !m_pIntersector || CCloudSurfaceDrawable::isDataRefresh();
}

void CCoordinateSurfaceDrawable::prepareArrays()
{
    if (!m_pIntersector)
        return;
    CCloudSurfaceDrawable::prepareArrays();
}

qint64 CCoordinateSurfaceDrawable::entryItemId(int /*entry*/, qint64 id) const
{
    ISelectableRegistry* registry = SelectableRegistry();
    ISelectable* selectable = registry ? registry->getSelectable(m_nViewId, m_nSimulationId, id) : nullptr;
    return selectable ? selectable->getItemId() : -1;
}

CCloudSurfaceDrawable::NodeAccess_e CCoordinateSurfaceDrawable::entryNodeAccess(int /*entry*/, qint64 /*itemId*/,
                                                                                ISolution* solution) const
{
    return dynamic_cast<IStructredSolution*>(solution) ? ACCESS_IJK : ACCESS_NUMBER;
}

qint64 CCoordinateSurfaceDrawable::surfaceHolePosition()
{
    return getDisplayOnNodes() ? POSITION_NODES : POSITION_CELL_CENTERS;
}

DVector3D CCoordinateSurfaceDrawable::unitNormal() const
{
    return m_pIntersector ? m_pIntersector->m_planeNormal.normalized() : DVector3D(0, 0, 1);
}

DVector3D CCoordinateSurfaceDrawable::glyphNormal(const SCloud& /*cloud*/, int /*p*/) const { return unitNormal(); }

DVector3D CCoordinateSurfaceDrawable::contourNormal() const { return unitNormal(); }

double CCoordinateSurfaceDrawable::glyphColumn(int /*entry*/) const { return -1.0; }

namespace
{
// The cut point's key, the same for every cell's corner on the grid edge
// a..b of entry s: the entry, the edge's lower end and its direction in 63
// bits. -1 (matching nothing) where they do not fit, or for ends that are
// not neighbours along an axis.
qint64 edgeKey(int s, const IVector3D& a, const IVector3D& b)
{
    const IVector3D step = b - a;
    const int axis = step == IVector3D(1, 0, 0) || step == IVector3D(-1, 0, 0)   ? 0
                     : step == IVector3D(0, 1, 0) || step == IVector3D(0, -1, 0) ? 1
                     : step == IVector3D(0, 0, 1) || step == IVector3D(0, 0, -1) ? 2
                                                                                 : -1;
    const IVector3D& low = step.x + step.y + step.z < 0 ? b : a;
    constexpr qint64 kBits = 18, kLargest = (qint64(1) << kBits) - 1;
    if (axis < 0 || s < 0 || s > 127 || low.x < 0 || low.y < 0 || low.z < 0 || low.x > kLargest
        || low.y > kLargest || low.z > kLargest)
        return -1;
    return (((((qint64(s) << kBits | low.x) << kBits) | low.y) << kBits | low.z) << 2) | axis;
}
} // namespace

void CCoordinateSurfaceDrawable::prepareSurfaceGeometry()
{
    const CTransform transform = getModelTransform();
    setGLLineWidth();
    if (!beginGeometry(transform, ARRAYS_SURFACE))
        return;
    CDisposer disposer;
    SEntrySolutions holes;
    if (getShowHoles())
        holes = fetchHoleSolutions(surfaceHolePosition(), disposer);

    const CPlaneIntersector* cut = m_pIntersector;
    const QVector<qint64>& ids = cut->m_examinedIdList;
    qint64 n = 0, l = 0, t = 0;
    for (int s = 0; s < ids.size(); ++s) {
        if (ids.at(s) == -1)
            continue;
        n += cut->m_pointsList.at(s).size();
        for (const QVector<qint64>& loop : cut->m_polygonsList.at(s))
            l += 2 * loop.size();
        t += cut->m_trianglesList.at(s).size();
    }
    m_nVectorVertexCount = 0;
    // Every size is checked before anything is allocated.
    const int vertexCount = CBufferSize::count<DVector3D>("cut vertices", {n});
    const int lineCount = CBufferSize::count<unsigned int>("cut outline indices", {l});
    const int triangleCount = CBufferSize::count<unsigned int>("cut triangle indices", {3, t});
    const int pickCount = CBufferSize::count<qint64>("cut pick numbers", {3, n});
    m_vertexList.resize(vertexCount);
    m_normalList.fill(unitNormal(), vertexCount);
    m_outlineFlagList.fill(0.0f, vertexCount);
    m_lineIndexList.resize(lineCount);
    m_triangleIndexList.resize(triangleCount);
    // The last lists' storage is written anew: every vertex gets its entries.
    QVector<bool> hidden;
    QVector<qint64> pickIds;
    takePendingPickingLists(pickIds, hidden);
    hidden.resize(vertexCount);
    pickIds.resize(pickCount);
    m_pointKeyList.resize(vertexCount);
    qint64* keys = m_pointKeyList.data();

    DVector3D* vertices = m_vertexList.data();
    qint64* picks = pickIds.data();
    bool* hides = hidden.data();
    // The vertices, on threads when there are many (each run of points
    // writes its own vertices and widens a box of its own).
    const QVector<SCloud> clouds = cloudEntries();
    const bool fanOut = mayFanOut(n, {&holes});
    const QVector<SPointRun> runs = pointRuns(clouds, fanOut);
    struct SBox
    {
        DVector3D lower{DBL_MAX, DBL_MAX, DBL_MAX};
        DVector3D upper{-DBL_MAX, -DBL_MAX, -DBL_MAX};
        bool any = false;
    };
    QVector<SBox> boxes(runs.size());
    SBox* box = boxes.data();
    forEachRun(runs, fanOut, [&](int i, const SPointRun& run) {
        const int s = run.entry;
        const QVector<DVector3D>& points = cut->m_pointsList.at(s);
        const QVector<IVector3D>& nodeA = cut->m_nodeAList.at(s);
        const QVector<IVector3D>& nodeB = cut->m_nodeBList.at(s);
        // Widened in a box of the loop's own, which the compiler may keep in
        // registers while the vertices are written.
        SBox own;
        for (int j = run.first; j < run.end; ++j) {
            const qint64 v = run.output + j - run.first;
            vertices[v] = points.at(j);
            picks[3 * v] = s;
            picks[3 * v + 1] = j;
            picks[3 * v + 2] = ids.at(s);
            const bool ends = j < nodeA.size() && j < nodeB.size();
            keys[v] = ends ? edgeKey(s, nodeA.at(j), nodeB.at(j)) : -1;
            const bool hide = ends && isHiddenPoint(holes, s, nodeA.at(j), nodeB.at(j));
            hides[v] = hide;
            if (!hide) {
                widenBox(&vertices[v].x, own.lower, own.upper);
                own.any = true;
            }
        }
        box[i] = own;
    });
    for (const SBox& b : qAsConst(boxes)) {
        if (b.any) {
            addVertex(&b.lower.x);
            addVertex(&b.upper.x);
        }
    }

    unsigned int* lines = m_lineIndexList.data();
    unsigned int* triangles = m_triangleIndexList.data();
    qint64 written = 0, triangleWritten = 0;
    qint64 c = 0;
    for (int s = 0; s < ids.size(); ++s) {
        const QVector<DVector3D>& points = cut->m_pointsList.at(s);
        if (ids.at(s) == -1 || points.isEmpty())
            continue;
        const int m = points.size();
        for (const QVector<qint64>& loop : cut->m_polygonsList.at(s)) {
            const int k = loop.size();
            for (int q = 0; q < k; ++q) {
                lines[written++] = unsigned(c + loop.at(q));
                lines[written++] = unsigned(c + loop.at((q + 1) % k));
            }
        }
        for (const IVector3D& triangle : cut->m_trianglesList.at(s)) {
            triangles[triangleWritten++] = unsigned(c + triangle.x);
            triangles[triangleWritten++] = unsigned(c + triangle.y);
            triangles[triangleWritten++] = unsigned(c + triangle.z);
        }
        c += m;
    }
    m_lineIndexList.resize(int(written));
    m_triangleIndexList.resize(int(triangleWritten));

    addSurfacePickingItems(transform, std::move(pickIds), std::move(hidden));
}

void CCoordinateSurfaceDrawable::getGLIdPoint(CGLPoint* point, DVector3D& position, IVector3D& /*ijk*/,
                                              QString& name, double& value, QString& valueText)
{
    if (!point)
        return;
    const bool contours = isContoursShown() && m_eArrayContent == ARRAYS_CONTOURS;
    position = DVector3D(point->m_dPosition[0], point->m_dPosition[1], point->m_dPosition[2]);
    name.clear();
    valueText.clear();
    value = DBL_MAX;
    if (!m_pIntersector)
        return;
    const qint64 a = point->m_iPickId[0];
    const qint64 b = point->m_iPickId[1];
    const qint64 c = point->m_iPickId[2];
    const QVector<qint64>& ids = m_pIntersector->m_examinedIdList;
    if (a < 0 || a >= ids.size() || ids.at(int(a)) != c)
        return;
    if (m_nScalarVariable == -1)
        return;
    IVariable* variable = VariableManager()->getVariable(m_nScalarVariable);
    name = variable ? variable->getName() : QString();
    if (contours) {
        value = point->m_dValue;
        return;
    }
    const int s = int(a);
    const QVector<DVector3D>& points = m_pIntersector->m_pointsList.at(s);
    if (b < 0 || b >= points.size())
        return;
    CDisposer disposer;
    const SEntrySolutions solutions = fetchSolutions(getColorVariable(), disposer);
    if (!solutions.has(s))
        return;
    const int p = int(b);
    value = pointValue(solutions, s, m_pIntersector->m_nodeAList.at(s).at(p), m_pIntersector->m_nodeBList.at(s).at(p),
                       m_pIntersector->m_factorsList.at(s).at(p), DBL_MAX);
}
