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
#include "variables/internal/pointchunks.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"

#include <algorithm>
#include <cfloat>
#include <utility>
#include <vector>

// Turns the clouds of a plane intersector into vertex, outline and triangle lists for drawing, and
// turns a pick on them back into a scalar name and value. The small overrides hand the base class
// the intersector's lists, revision and normal, with neutral answers while m_pIntersector is null.
// prepareSurfaceGeometry numbers the drawn entries in one sequence, sizes the lists, then fills
// them in runs that may go on threads. The entry, point and id it stores with each vertex are what
// getGLIdPoint later checks against the intersector, so entry numbers must stay positions in
// m_examinedIdList throughout.
CCoordinateSurfaceDrawable::CCoordinateSurfaceDrawable(qint64 simulationId, qint64 viewId, qint64 itemId)
    : CCloudSurfaceDrawable(simulationId, viewId, itemId)
{
}

bool CCoordinateSurfaceDrawable::hasClouds() const { return m_pIntersector != nullptr; }

// The clouds hold pointers into the intersector's lists, not copies, so use them only while those
// lists stay unchanged. An entry with id -1 still gets its place here, which keeps cloud index and
// entry number equal.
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

// prepareSurfaceGeometry reads the intersector without a check of its own, so this guard has to
// come before the base class run.
void CCoordinateSurfaceDrawable::prepareArrays()
{
    if (!m_pIntersector)
        return;
    CCloudSurfaceDrawable::prepareArrays();
}

// Answers -1 when there is no registry or when it no longer knows the id in this view and
// simulation.
qint64 CCoordinateSurfaceDrawable::entryItemId(int /*entry*/, qint64 id) const
{
    ISelectableRegistry* registry = SelectableRegistry();
    ISelectable* selectable = registry ? registry->getSelectable(m_nViewId, m_nSimulationId, id) : nullptr;
    return selectable ? selectable->getItemId() : -1;
}

// A null solution fails the cast too and so gives ACCESS_NUMBER.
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
    // The edge (3,4,5)-(2,4,5) has step (-1,0,0) and the reversed edge has (1,0,0). Both give axis
    // 0, and a diagonal or zero step gives -1.
    const IVector3D step = b - a;
    const int axis = step == IVector3D(1, 0, 0) || step == IVector3D(-1, 0, 0)   ? 0
                     : step == IVector3D(0, 1, 0) || step == IVector3D(0, -1, 0) ? 1
                     : step == IVector3D(0, 0, 1) || step == IVector3D(0, 0, -1) ? 2
                                                                                 : -1;
    // A negative component sum means that b is the lower end, so both orders of the ends pack the
    // same node. For the edge above, that is (2,4,5) either way.
    const IVector3D& low = step.x + step.y + step.z < 0 ? b : a;
    constexpr qint64 kBits = 18, kLargest = (qint64(1) << kBits) - 1;
    // The entry takes 7 bits, each coordinate 18 and the axis 2. These limits keep the fields from
    // running into each other and the sign bit clear, so a real key can't equal -1.
    if (axis < 0 || s < 0 || s > 127 || low.x < 0 || low.y < 0 || low.z < 0 || low.x > kLargest
        || low.y > kLargest || low.z > kLargest)
        return -1;
    // With s = 0, the edge (0,0,1)-(0,0,2) packs to 1 << 2 | 2 = 6.
    return (((((qint64(s) << kBits | low.x) << kBits) | low.y) << kBits | low.z) << 2) | axis;
}
} // namespace

void CCoordinateSurfaceDrawable::prepareSurfaceGeometry()
{
    const CTransform transform = getModelTransform();
    setGLLineWidth();
    if (!beginGeometry(transform, ARRAYS_SURFACE))
        return;
    // Declared ahead of holes and kept to the end of the method, because the point runs below
    // still read the fetched solutions.
    CDisposer disposer;
    SEntrySolutions holes;
    if (getShowHoles())
        holes = fetchHoleSolutions(surfaceHolePosition(), disposer);

    const CPlaneIntersector* cut = m_pIntersector;
    const QVector<qint64>& ids = cut->m_examinedIdList;
    // The entries drawn, each with its first vertex, polygon and triangle in
    // the whole cut's numbering.
    struct SEntryStart
    {
        int entry;
        qint64 vertex, polygon, triangle;
    };
    std::vector<SEntryStart> drawn;
    qint64 n = 0, polygons = 0, t = 0;
    for (int s = 0; s < ids.size(); ++s) {
        // A skipped entry adds nothing to any of the three totals, so its polygons and triangles
        // are left out along with its points.
        const int m = cut->m_pointsList.at(s).size();
        if (ids.at(s) == -1 || m == 0)
            continue;
        drawn.push_back(SEntryStart{s, n, polygons, t});
        n += m;
        polygons += cut->m_polygonsList.at(s).size();
        t += cut->m_trianglesList.at(s).size();
    }
    // The end mark carries the totals, so that the last real entry also finds its end in the next
    // element. Entries with 4 points, 1 polygon, 2 triangles and 3 points, 1 polygon, 1 triangle
    // give the starts (0,0,0) and (4,1,2) and the end mark (7,2,3).
    drawn.push_back(SEntryStart{-1, n, polygons, t});
    // The polygons' outline segments, counted in shares of the polygons (and
    // of the triangles) on threads for large cuts, each polygon a list of its
    // own to read, and later written by the same shares from where the
    // shares before end.
    const bool fanOut = mayFanOut(n, {&holes});
    const QVector<PointChunks::Chunk> shares = PointChunks::plan(std::max(polygons, t), fanOut ? 0 : 1, 8192);
    // Each share ends where the next begins, so nothing is lost or done twice: 10 items in 4
    // shares split at 0, 2, 5, 7 and 10. A share is empty when there are fewer items than shares.
    auto shareOf = [&shares](qint64 total, int c) {
        return std::make_pair(total * c / shares.size(), total * (c + 1) / shares.size());
    };
    // Calls visit with the entry's first vertex and the loop, for the polygons first up to but not
    // including end. The empty range must return early: with nothing drawn, the step back from the
    // search result would leave the vector.
    auto forEachPolygon = [&](qint64 first, qint64 end, auto visit) {
        if (first >= end)
            return;
        // The drawn entry holding polygon first, then on through the entries.
        auto at = std::upper_bound(drawn.cbegin(), drawn.cend() - 1, first,
                                   [](qint64 p, const SEntryStart& e) { return p < e.polygon; });
        // The search finds the first entry starting after the polygon, so one step back gives its
        // holder. With the starts 0, 1, 1 and polygon 1 this is the third entry, as the second has
        // no polygons.
        for (--at; first < end; ++at) {
            const QVector<QVector<qint64>>& loops = cut->m_polygonsList.at(at->entry);
            // For an entry without polygons stop equals first, so the loop just passes on to the
            // next one.
            const qint64 stop = std::min(end, (at + 1)->polygon);
            for (qint64 p = first; p < stop; ++p)
                visit(at->vertex, loops.at(int(p - at->polygon)));
            first = stop;
        }
    };
    std::vector<qint64> segmentsBefore(size_t(shares.size()) + 1, 0);
    PointChunks::runChunks(shares, [&](int c, qint64, qint64) {
        const auto [first, end] = shareOf(polygons, c);
        qint64 segments = 0;
        forEachPolygon(first, end, [&](qint64, const QVector<qint64>& loop) { segments += loop.size(); });
        // Share c writes slot c + 1 only, so threads never meet in a slot and slot 0 stays zero
        // for the running sum.
        segmentsBefore[size_t(c) + 1] = segments;
    });
    // Counts of 5, 3 and 4 segments become 0, 5, 8, 12: each share's starting segment, with the
    // total at the end. At two indices a segment, that makes 24 line indices.
    for (int c = 0; c < shares.size(); ++c)
        segmentsBefore[size_t(c) + 1] += segmentsBefore[size_t(c)];
    const qint64 l = 2 * segmentsBefore.back();
    m_nVectorVertexCount = 0;
    // Every size is checked before anything is allocated.
    const int vertexCount = CBufferSize::count<DVector3D>("cut vertices", {n});
    const int lineCount = CBufferSize::count<unsigned int>("cut outline indices", {l});
    const int triangleCount = CBufferSize::count<unsigned int>("cut triangle indices", {3, t});
    const int pickCount = CBufferSize::count<qint64>("cut pick numbers", {3, n});
    // Every vertex gets its entries in each list below, so that their
    // storage (kept from the last cut) is written once.
    m_vertexList.resize(vertexCount);
    m_normalList.resize(vertexCount);
    m_outlineFlagList.resize(vertexCount);
    m_lineIndexList.resize(lineCount);
    m_triangleIndexList.resize(triangleCount);
    QVector<bool> hidden;
    QVector<qint64> pickIds;
    takePendingPickingLists(pickIds, hidden);
    hidden.resize(vertexCount);
    pickIds.resize(pickCount);
    m_pointKeyList.resize(vertexCount);

    // The vertices, on threads when there are many (each run of points
    // writes its own vertices and widens a box of its own).
    struct SOut
    {
        DVector3D* vertices;
        DVector3D* normals;
        float* flags;
        qint64* picks;
        qint64* keys;
        bool* hides;
    };
    // The pointers are taken once, before the runs start, since data() on a non-const QVector may
    // detach and must not be called from several threads at once.
    const SOut out{m_vertexList.data(), m_normalList.data(), m_outlineFlagList.data(),
                   pickIds.data(),      m_pointKeyList.data(), hidden.data()};
    const DVector3D normal = unitNormal();
    const QVector<SCloud> clouds = cloudEntries();
    // The output numbers of the runs have to agree with the vertex starts in drawn, because the
    // index lists below address vertices by those starts.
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
        const qint64 id = ids.at(s);
        const DVector3D* points = cut->m_pointsList.at(s).constData();
        const QVector<IVector3D>& nodeA = cut->m_nodeAList.at(s);
        const QVector<IVector3D>& nodeB = cut->m_nodeBList.at(s);
        // Points beyond the shorter of the two node lists have no known edge. They get the key -1
        // and are not hidden.
        const int ends = std::min(nodeA.size(), nodeB.size());
        const IVector3D* a = nodeA.constData();
        const IVector3D* b = nodeB.constData();
        // Through locals, which the compiler may keep in registers while the
        // vertices are written.
        const SOut o = out;
        SBox own;
        for (int j = run.first; j < run.end; ++j) {
            // A run with first 20 and output 100 puts point 23 at vertex 103.
            const qint64 v = run.output + j - run.first;
            const DVector3D p = points[j];
            o.vertices[v] = p;
            o.normals[v] = normal;
            o.flags[v] = 0.0f;
            // getGLIdPoint reads this triple back in the same order: entry, point within the
            // entry, and the id that shows whether the entry still holds the same subject.
            o.picks[3 * v] = s;
            o.picks[3 * v + 1] = j;
            o.picks[3 * v + 2] = id;
            const bool hasEnds = j < ends;
            o.keys[v] = hasEnds ? edgeKey(s, a[j], b[j]) : -1;
            const bool hide = hasEnds && isHiddenPoint(holes, s, a[j], b[j]);
            o.hides[v] = hide;
            // A hidden point keeps its vertex, so the numbering is unaffected, but it does not
            // widen the box.
            if (!hide) {
                widenBox(&p.x, own.lower, own.upper);
                own.any = true;
            }
        }
        box[i] = own;
    });
    // The boxes are merged here, after the runs, so that the drawable's own box is touched by one
    // thread. Two opposite corners carry the whole extent. A run without visible points still
    // holds the inverted DBL_MAX corners and must be left out.
    for (const SBox& b : qAsConst(boxes)) {
        if (b.any) {
            addVertex(&b.lower.x);
            addVertex(&b.upper.x);
        }
    }

    // The outlines' segments and the triangles, by the same shares.
    unsigned int* lines = m_lineIndexList.data();
    unsigned int* triangles = m_triangleIndexList.data();
    PointChunks::runChunks(shares, [&](int c, qint64, qint64) {
        const auto [first, end] = shareOf(polygons, c);
        // The starting place is right only if this pass visits the same polygons per share as the
        // counting pass, so both must keep using shareOf and forEachPolygon alike.
        unsigned int* written = lines + 2 * segmentsBefore[size_t(c)];
        forEachPolygon(first, end, [&](qint64 base, const QVector<qint64>& loop) {
            const int k = loop.size();
            const qint64* corner = loop.constData();
            // Writes one segment per corner, the last one back to the first corner. The loop 0, 1,
            // 2 of an entry starting at vertex 4 gives 4-5, 5-6 and 6-4.
            for (int q = 0; q < k; ++q) {
                *written++ = unsigned(base + corner[q]);
                *written++ = unsigned(base + corner[q + 1 < k ? q + 1 : 0]);
            }
        });
        const auto [firstTriangle, endTriangle] = shareOf(t, c);
        // The entry after the one holding triangle f.
        auto after = std::upper_bound(drawn.cbegin(), drawn.cend() - 1, firstTriangle,
                                      [](qint64 f, const SEntryStart& e) { return f < e.triangle; });
        for (qint64 f = firstTriangle; f < endTriangle; ++f) {
            // Steps over entries without triangles as well, and the end mark stops it because its
            // start is the total. With the starts 0 and 2 and the total 3, triangle 2 moves after
            // to the end mark, so e is the second entry and the triangle is its number 0.
            while (after->triangle <= f)
                ++after;
            const SEntryStart& e = *(after - 1);
            const IVector3D& triangle = cut->m_trianglesList.at(e.entry).at(int(f - e.triangle));
            triangles[3 * f] = unsigned(e.vertex + triangle.x);
            triangles[3 * f + 1] = unsigned(e.vertex + triangle.y);
            triangles[3 * f + 2] = unsigned(e.vertex + triangle.z);
        }
    });

    // Both lists are moved away, so this has to follow the last write through the pointers in out.
    addSurfacePickingItems(transform, std::move(pickIds), std::move(hidden));
}

void CCoordinateSurfaceDrawable::getGLIdPoint(CGLPoint* point, DVector3D& position, IVector3D& /*ijk*/,
                                              QString& name, double& value, QString& valueText)
{
    if (!point)
        return;
    // Both conditions count: while contours are switched on but the arrays still hold another
    // stage, the pick is read as a surface pick.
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
    // The cut may have been refreshed since the pick was stored. If the entry is gone or now
    // belongs to another id, only the position is answered.
    if (a < 0 || a >= ids.size() || ids.at(int(a)) != c)
        return;
    if (m_nScalarVariable == -1)
        return;
    IVariable* variable = VariableManager()->getVariable(m_nScalarVariable);
    name = variable ? variable->getName() : QString();
    // A contour pick carries its level in the point, so the point number and the solutions are not
    // needed.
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
    // Without a solution for this entry the name is still answered, while the value stays DBL_MAX.
    if (!solutions.has(s))
        return;
    const int p = int(b);
    value = pointValue(solutions, s, m_pIntersector->m_nodeAList.at(s).at(p), m_pIntersector->m_nodeBList.at(s).at(p),
                       m_pIntersector->m_factorsList.at(s).at(p), DBL_MAX);
}
