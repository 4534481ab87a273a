// The plane intersector: plane and time bookkeeping, examined selectables
// and their lazily refreshed clouds, and the whole-grid cut that selectables
// answer with.
#include "simulation/planeintersector.h"

#include "core/disposer.h"
#include "core/workerthreads.h"
#include "core/memoryshortage.h"
#include "core/storedstream.h"
#include "core/vectorstorage.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "model/heldsolutionvalues.h"
#include "model/memoryservice.h"
#include "model/planecut.h"
#include "model/solution.h"
#include "model/solutionmanager.h"
#include "model/unstructuredgrid.h"
#include "simulation/item.h"
#include "simulation/selectable.h"
#include "simulation/selectableregistry.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <set>

namespace
{
// Holds one plane, one time and a cloud per examined selectable: cut points, the grid nodes A and
// B of each point's edge with a factor f, and the triangles and polygons over them. A new plane or
// time just marks the clouds stale; refreshPointCloud cuts them again. The two integrals bring the
// clouds up to date themselves, while the extremes, scalar clouds and single values read them as
// they stand. Values are not stored with the points but blended from solutions fetched on demand.
// The per-selectable lists run in parallel, so one index means the same selectable in each.
bool sameTime(double a, double b) { return a == b; }

const IVector3D kWholeLower(1, 1, 1);
const IVector3D kWholeUpper(32000, 32000, 32000);
// The answer of getScalar where there is no value.
const double kNoData = 999999.0;

DVector3D cross(const DVector3D& a, const DVector3D& b)
{
    return DVector3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// A zero vector comes back unchanged, because scaling by 1/0 would turn it into NaN.
DVector3D unit(const DVector3D& v)
{
    const double length = v.length();
    return length > 0 ? v * (1.0 / length) : v;
}

// The list when no one else holds it, else an empty one.
template <class T>
QVector<T> ownedOrEmpty(QVector<T>& list)
{
    QVector<T> taken;
    // Writing into a list that someone else still holds would make Qt copy it first. Such a list
    // stays with its holder, and the caller starts from an empty one.
    if (list.isDetached())
        taken.swap(list);
    return taken;
}

// A variable the variable manager knows, or null (also for -1).
IVariable* knownVariable(qint64 id) { return id == -1 ? nullptr : VariableManager()->getVariable(id); }

// One fetched solution of one selectable's item, read at the node IJKs
// recorded in a cloud: structured solutions by IJK, others by the node
// index in the first component.
struct SNodeSolution
{
    ISolution* solution = nullptr;
    bool structured = false;
    // The solution's values held for a pass, when the pass holds them.
    const CHeldSolutionValues* held = nullptr;

    explicit operator bool() const { return solution != nullptr; }
    double at(const IVector3D& node) const
    {
        // Held values are addressed as the solution itself is: by IJK when structured, by the
        // first component otherwise.
        if (held)
            return structured ? held->at(node) : held->at(node.x);
        // The static cast is valid because fetchSolution sets the structured flag from a
        // successful dynamic_cast of the same pointer.
        return structured ? static_cast<IStructredSolution*>(solution)->getScalar(node) : solution->getScalar(node.x);
    }
    // f·q(A) + (1 − f)·q(B).
    double at(const IVector3D& a, const IVector3D& b, double f) const { return f * at(a) + (1.0 - f) * at(b); }
    // A hole where the value at A or at B is not exactly 1.
    bool isHole(const IVector3D& a, const IVector3D& b) const
    {
        // Without a hole solution nothing is a hole. Both ends of the edge count whatever the
        // factor is: flags 1.0 at A and 0.0 at B hide the point even with f = 1, where its value
        // comes from A alone.
        return solution && (at(a) != 1.0 || at(b) != 1.0);
    }
};

SNodeSolution fetchSolution(const IVariable* variable, qint64 simulationId, qint64 itemId, double timeCode,
                            CDisposer& disposer)
{
    // A null variable or an item of -1 gives an empty result, so optional variables such as a
    // velocity component or a force factor can be fetched without a test first. The solution is
    // handed to the caller's disposer, so the result must not be read after that disposer is gone.
    SNodeSolution result;
    if (!variable || itemId == -1)
        return result;
    result.solution =
        SolutionManager()->getSolution(variable->getId(), simulationId, itemId, timeCode, kWholeLower, kWholeUpper);
    disposer << result.solution;
    result.structured = dynamic_cast<IStructredSolution*>(result.solution) != nullptr;
    return result;
}

IVariable* holeVariable(qint64 simulationId, qint64 position)
{
    return VariableManager()->getHoleVariable(simulationId, VariablePosition_e(position));
}

// The grid type of an item ("#GridType"), 0 when the item is unknown.
qint64 itemGridType(qint64 simulationId, qint64 itemId)
{
    ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    CItem* item = simulation ? simulation->getItem(itemId, -1) : nullptr;
    return item ? item->getGridType() : 0;
}
// The solution of the variable (and, when asked, of its hole variable) for
// the selectable of cloud i; false where the cloud has no values: an id of
// -1, a selectable or item that is gone, no transformed grid (when the grid
// is asked for) or no solution.
bool fetchCloudSolutions(const CPlaneIntersector& intersector, int index, const IVariable* variable,
                         bool needGrid, CDisposer& disposer, SNodeSolution& values, SNodeSolution* holes)
{
    const ISelectable* selectable = intersector.findSelectable(intersector.m_examinedIdList.at(index));
    const qint64 itemId = selectable ? selectable->getItemId() : -1;
    if (itemId == -1)
        return false;
    const qint64 simulationId = intersector.m_nSimulationId;
    const double timeCode = intersector.m_dTimeCode;
    // The grid is not read here; it is fetched to learn whether there is one. The extremes and the
    // cloud with points ask for this test, the queries that return bare values do not.
    if (needGrid) {
        IGrid* grid = GridManager()->getTransformGrid(simulationId, itemId, timeCode);
        disposer << grid;
        if (!grid)
            return false;
    }
    values = fetchSolution(variable, simulationId, itemId, timeCode, disposer);
    if (!values)
        return false;
    // A missing hole solution is no failure: holes stays empty, isHole then answers false and the
    // points remain visible.
    if (holes)
        *holes = fetchSolution(holeVariable(simulationId, variable->getPosition()), simulationId, itemId, timeCode,
                               disposer);
    return true;
}
// The cloud of one examined selectable as the integrals read it.
struct SCloud
{
    // These are references into the intersector's own lists, so a cloud view is good while no
    // selectable is added or removed and the cloud is not cut again.
    const QVector<DVector3D>& points;
    const QVector<IVector3D>& a;
    const QVector<IVector3D>& b;
    const QVector<double>& f;

    SCloud(const CPlaneIntersector& intersector, int i)
        : points(intersector.m_pointsList.at(i)),
          a(intersector.m_nodeAList.at(i)),
          b(intersector.m_nodeBList.at(i)),
          f(intersector.m_factorsList.at(i))
    {
    }
    // The mean of the three point values; absent without a solution.
    double mean(const SNodeSolution& q, const IVector3D& t, double absent) const
    {
        // The value used when the variable has no solution depends on its role: callers pass 0 for
        // a scalar, velocity or pressure and 1 for a force factor, which then changes nothing.
        if (!q)
            return absent;
        // Point values 2, 4 and 6 give 4. For a field that is linear over the triangle, this mean
        // times the area is the exact integral.
        double sum = 0.0;
        for (int k = 0; k < 3; ++k)
            sum += q.at(a.at(int(t[k])), b.at(int(t[k])), f.at(int(t[k])));
        return sum / 3.0;
    }
    // Whether the three points of the triangle are grid nodes.
    bool isNodeTriangle(const IVector3D& t) const
    {
        for (int k = 0; k < 3; ++k) {
            const int n = int(t[k]);
            // A point on a grid node is recognised by equal nodes A and B and a factor of exactly
            // 1. One point inside an edge makes the whole triangle an ordinary one.
            if (a.at(n) != b.at(n) || f.at(n) != 1.0)
                return false;
        }
        return true;
    }
    bool isHidden(const SNodeSolution& holes, const IVector3D& t) const
    {
        // One hole point hides the whole triangle; it is not trimmed to its visible part.
        for (int k = 0; k < 3; ++k) {
            if (holes.isHole(a.at(int(t[k])), b.at(int(t[k]))))
                return true;
        }
        return false;
    }
    const DVector3D& point(const IVector3D& t, int k) const { return points.at(int(t[k])); }
    double area(const IVector3D& t) const
    {
        // Passes the address of x as the start of three doubles, so this relies on x, y and z
        // lying next to each other in DVector3D.
        return DVector3D::triangleArea(&point(t, 0).x, &point(t, 1).x, &point(t, 2).x);
    }
};

// Triangles of the cuts that lie in a grid face which the plane contains.
// Every cell beside such a face cuts it, as does a block abutting on it, so
// the same triangle of grid nodes comes from each of them: the integrals take
// it once. Only triangles whose three points are grid nodes on the plane are
// looked at.
class CPlaneFaceTriangles
{
public:
    // Whether the triangle has been counted already (it is noted when not).
    bool isRepeat(const SCloud& cloud, const IVector3D& t)
    {
        if (!cloud.isNodeTriangle(t))
            return false;
        std::array<std::array<double, 3>, 3> corners;
        for (int k = 0; k < 3; ++k) {
            const DVector3D& p = cloud.point(t, k);
            corners[size_t(k)] = {p.x, p.y, p.z};
        }
        // Cells list the corners of a shared face in different orders. Sorting makes (0,0,0),
        // (1,0,0), (0,1,0) and (1,0,0), (0,0,0), (0,1,0) the same key. The coordinates are
        // compared exactly, so corners that differ in the last digit count as two triangles.
        std::sort(corners.begin(), corners.end());
        return !m_seen.insert(corners).second;
    }

private:
    // Must live for a whole integral, across the examined selectables: with one set per cloud, the
    // face shared by two abutting blocks would be counted twice.
    std::set<std::array<std::array<double, 3>, 3>> m_seen;
};

// The item of examined selectable i when its cut enters the integrals (a
// main selectable of an item with a grid, with cut points); -1 otherwise,
// also for a selectable that is gone.
qint64 integratedItemId(const CPlaneIntersector& intersector, int i)
{
    const ISelectable* selectable = intersector.findSelectable(intersector.m_examinedIdList.at(i));
    if (!selectable || !intersector.isIntegrated(selectable) || intersector.m_pointsList.at(i).isEmpty())
        return -1;
    return selectable->getItemId();
}
} // namespace

// Starts with no subjects and takes the time from the view once; later times come through
// setTimeCode or the integrals. An owner id of -1 is allowed and means that changes are announced
// to nobody.
CPlaneIntersector::CPlaneIntersector(qint64 simulationId, qint64 viewId, qint64 ownerId)
    : m_nSimulationId(simulationId),
      m_nViewId(viewId),
      m_nOwnerId(ownerId),
      m_dTimeCode(SimulationManager()->getSimulationTimeCode(viewId, simulationId, false))
{
}

CPlaneIntersector::~CPlaneIntersector()
{
    // Takes back what accountClouds has reported, so the service does not go on counting the
    // clouds of an intersector that is gone.
    if (IMemoryService* service = memoryService())
        service->ReportMemoryUsageDelta(-m_cloudBytes);
}

namespace
{
template <class T>
qint64 bytesOf(const QVector<QVector<T>>& lists)
{
    // Capacity is counted, not size, because a list that was cut down keeps its room: a list with
    // room for 1000 points of 24 bytes that now holds 10 still counts as 24000 bytes.
    qint64 bytes = qint64(lists.capacity()) * qint64(sizeof(QVector<T>));
    for (const QVector<T>& list : lists)
        bytes += qint64(list.capacity()) * qint64(sizeof(T));
    return bytes;
}
} // namespace

void CPlaneIntersector::accountClouds()
{
    qint64 bytes = bytesOf(m_pointsList) + bytesOf(m_uniquePointsList) + bytesOf(m_nodeAList)
                   + bytesOf(m_nodeBList) + bytesOf(m_factorsList) + bytesOf(m_trianglesList);
    for (const QVector<QVector<qint64>>& polygons : m_polygonsList)
        bytes += bytesOf(polygons);
    // The spare lists hold memory too, between one cut and the next, so they belong to the total.
    for (const SSpareCloud& spare : m_spareList) {
        bytes += qint64(spare.points.capacity()) * qint64(sizeof(DVector3D))
               + qint64(spare.uniquePoints.capacity() + spare.factors.capacity()) * 8
               + qint64(spare.nodeA.capacity() + spare.nodeB.capacity() + spare.triangles.capacity())
                     * qint64(sizeof(IVector3D));
        bytes += bytesOf(spare.polygons);
    }
    if (bytes == m_cloudBytes)
        return;
    // The service is told the difference: going from 5000 to 4200 bytes reports -800. The new
    // total is kept afterwards as the base for the next difference and for the destructor.
    if (IMemoryService* service = memoryService())
        service->ReportMemoryUsageDelta(bytes - m_cloudBytes);
    m_cloudBytes = bytes;
}

void CPlaneIntersector::setTimeCode(double timeCode)
{
    if (sameTime(timeCode, m_dTimeCode))
        return;
    m_dTimeCode = timeCode;
    // The old clouds stay in place and readable; just their flags change. Unlike setPlane, a new
    // time is not announced to the owner.
    m_refreshedList.fill(false);
}

void CPlaneIntersector::setPlane(const DVector3D& normal, double offset)
{
    // A zero or non-finite normal would make every cut, range and text NaN.
    if (!std::isfinite(normal.x) || !std::isfinite(normal.y) || !std::isfinite(normal.z)
        || !(normal.length() > 0.0))
        return;
    // The normal is compared as given, not as a direction: (0, 0, 2) after (0, 0, 1) marks the
    // clouds stale although it describes the same plane. Setting the same numbers again costs no
    // new cut.
    if (normal.x == m_planeNormal.x && normal.y == m_planeNormal.y && normal.z == m_planeNormal.z
        && offset == m_dPlaneOffset)
        return;
    m_planeNormal = normal;
    m_dPlaneOffset = offset;
    m_refreshedList.fill(false);
    // The registry is told about the owner, but the owner itself is not asked to refresh.
    announceOwner(false, true);
}

void CPlaneIntersector::announceOwner(bool refresh, bool update) const
{
    if (m_nOwnerId == -1)
        return;
    ISelectable* owner = findSelectable(m_nOwnerId);
    if (!owner)
        return;
    // The owner refreshes before the registry is told, so whatever the registry does next meets
    // the refreshed owner.
    if (refresh)
        owner->refresh();
    if (update && SelectableRegistry())
        SelectableRegistry()->updateSelectable(owner);
}

DVector4D CPlaneIntersector::getPlane() const
{
    const double length = m_planeNormal.length();
    const DVector3D n = length > 0 ? m_planeNormal * (1.0 / length) : m_planeNormal;
    // The offset is a distance along the unit normal and is not scaled with it: normal (0, 0, 2)
    // and offset 3 give (0, 0, 1, -3), the plane z = 3.
    return DVector4D(n.x, n.y, n.z, -m_dPlaneOffset);
}

ISelectable* CPlaneIntersector::findSelectable(qint64 id) const
{
    if (id == -1 || !SelectableRegistry())
        return nullptr;
    // Ids are kept instead of pointers and looked up on each use, so a selectable that has left
    // the registry shows up as null. Callers must test for that.
    return SelectableRegistry()->getSelectable(m_nViewId, m_nSimulationId, id);
}

void CPlaneIntersector::addExaminedId(qint64 id)
{
    // Repeated and unknown ids are ignored, so the list holds no duplicates; setSubjectIdList
    // counts on that when it looks for changes.
    if (m_examinedIdList.contains(id) || !findSelectable(id))
        return;
    // The lists below must grow together, because the same index is used in each of them. The new
    // entry starts stale with an empty cloud, and nothing is cut until the next refresh.
    m_examinedIdList.append(id);
    m_refreshedList.append(false);
    m_pointsList.append(QVector<DVector3D>());
    m_uniquePointsList.append(QVector<qint64>());
    m_nodeAList.append(QVector<IVector3D>());
    m_nodeBList.append(QVector<IVector3D>());
    m_factorsList.append(QVector<double>());
    m_trianglesList.append(QVector<IVector3D>());
    m_polygonsList.append(QVector<QVector<qint64>>());
    m_spareList.emplace_back();
}

void CPlaneIntersector::removeExaminedId(qint64 id)
{
    const int i = m_examinedIdList.indexOf(id);
    if (i < 0)
        return;
    // The same index leaves each of the parallel lists, including the spares. Missing one would
    // pair later selectables with their neighbours' points, nodes or factors.
    m_examinedIdList.remove(i);
    m_refreshedList.remove(i);
    m_pointsList.remove(i);
    m_uniquePointsList.remove(i);
    m_nodeAList.remove(i);
    m_nodeBList.remove(i);
    m_factorsList.remove(i);
    m_trianglesList.remove(i);
    m_polygonsList.remove(i);
    m_spareList.erase(m_spareList.begin() + i);
    // Clouds behind the removed one move down by one, so a cloud index remembered from before may
    // now mean another selectable. The raised revision makes that visible.
    ++m_nPointCloudRevision;
    accountClouds();
}

void CPlaneIntersector::refreshPointCloud(qint64 index)
{
    const int i = int(index);
    // Cut into lists of its own: a cut that runs out of memory leaves the
    // cloud as it was, still stale, and tells what it was cutting. They are
    // the lists of the cut before the present one, where no one else holds
    // them: their memory is written over.
    SSpareCloud spare;
    // The spare is moved out before the cut. If the cut ends in an exception, the slot is left
    // empty and the next cut starts with fresh memory, while the present cloud has not been
    // touched.
    std::swap(spare, m_spareList[size_t(i)]);
    QVector<DVector3D> points = ownedOrEmpty(spare.points);
    QVector<qint64> uniquePoints = ownedOrEmpty(spare.uniquePoints);
    QVector<IVector3D> nodeA = ownedOrEmpty(spare.nodeA), nodeB = ownedOrEmpty(spare.nodeB);
    QVector<IVector3D> triangles = ownedOrEmpty(spare.triangles);
    triangles.resize(0);
    QVector<double> factors = ownedOrEmpty(spare.factors);
    CPlaneCut::recyclePolygons(spare.polygons);
    QVector<QVector<qint64>> polygons;
    const ISelectable* selectable = findSelectable(m_examinedIdList.at(i));
    if (selectable && selectable->getCanCalculatePlaneIntersection()) {
        QString name = selectable->getColumnText(0);
        if (name.isEmpty())
            name = QStringLiteral("selectable %1").arg(selectable->getId());
        CMemoryShortage::naming(QStringLiteral("the plane cut of %1").arg(name), [&] {
            selectable->calculatePlaneIntersection(m_dTimeCode, getPlane(), points, nodeA, nodeB, factors, triangles,
                                                   polygons, uniquePoints);
        });
    }
    // Reached when the cut has returned, and the lists change hands by swaps that copy no points.
    // After them the local lists hold the previous cloud.
    m_pointsList[i].swap(points);
    m_uniquePointsList[i].swap(uniquePoints);
    m_nodeAList[i].swap(nodeA);
    m_nodeBList[i].swap(nodeB);
    m_factorsList[i].swap(factors);
    m_trianglesList[i].swap(triangles);
    m_polygonsList[i].swap(polygons);
    // The previous cloud becomes the spare, so two sets of lists take turns: the first cut fills
    // one, the second fills the other, and the third writes over the first.
    SSpareCloud& kept = m_spareList[size_t(i)];
    kept.points.swap(points);
    kept.uniquePoints.swap(uniquePoints);
    kept.nodeA.swap(nodeA);
    kept.nodeB.swap(nodeB);
    kept.factors.swap(factors);
    kept.triangles.swap(triangles);
    kept.polygons.swap(polygons);
    // Set last: a cut that failed leaves the flag false, and the next refreshPointClouds tries
    // this cloud again.
    m_refreshedList[i] = true;
    ++m_nPointCloudRevision;
    accountClouds();
}

void CPlaneIntersector::refreshPointClouds()
{
    for (int i = 0; i < m_refreshedList.size(); ++i) {
        if (!m_refreshedList.at(i))
            refreshPointCloud(i);
    }
}

qint64 CPlaneIntersector::getNotRefreshedPointCloudCount() const
{
    return m_refreshedList.count(false);
}

qint64 CPlaneIntersector::getIntersectCount() const
{
    qint64 count = 0;
    // Counts the points the clouds hold now, with stale clouds counted as they were last cut.
    for (const QVector<DVector3D>& points : m_pointsList)
        count += points.size();
    return count;
}

QPair<double, double> CPlaneIntersector::calculatePlaneRange(const DVector3D& normal) const
{
    const double length = normal.length();
    const DVector3D n = length > 0 ? normal * (1.0 / length) : normal;
    // A first value above the second stands for an empty range, here and in what the selectables
    // return.
    QPair<double, double> range(1.0, 0.0);
    bool found = false;
    for (qint64 id : m_examinedIdList) {
        const ISelectable* selectable = findSelectable(id);
        if (!selectable)
            continue;
        const QPair<double, double> r = selectable->calculatePlaneNormalRange(n, m_dTimeCode);
        if (r.first > r.second)
            continue;
        // The first real range replaces the start value instead of being merged with it: merging
        // (5, 7) into (1, 0) would give (1, 7). Ranges are joined without regard to gaps, so (0,
        // 2) and (5, 7) give (0, 7).
        if (!found) {
            range = r;
            found = true;
        } else {
            range.first = qMin(range.first, r.first);
            range.second = qMax(range.second, r.second);
        }
    }
    return range;
}

void CPlaneIntersector::cutItemGrid(qint64 simulationId, qint64 itemId, double timeCode, const DVector4D& plane,
                                    QVector<DVector3D>& points, QVector<IVector3D>& nodeA,
                                    QVector<IVector3D>& nodeB, QVector<double>& factors,
                                    QVector<IVector3D>& triangles, QVector<QVector<qint64>>& polygons,
                                    QVector<qint64>& uniquePoints)
{
    const qint64 type = itemGridType(simulationId, itemId);
    if (type == 0)
        return;
    // Declared ahead of the grid and alive until the function returns, so the grid stays in use
    // for the whole cut.
    CDisposer disposer;
    IGrid* grid = GridManager()->getTransformGrid(simulationId, itemId, timeCode);
    disposer << grid;
    if (!grid)
        return;
    // Type 1 is cut by IJK over its full index range. Other types go through the unstructured
    // grid, whose nodes have a single index, and zero bounds are passed in place of a range.
    if (type == 1) {
        cutGrid(grid, grid->getMinIndex(), grid->getMaxIndex(), plane, points, nodeA, nodeB, factors, triangles,
                polygons, uniquePoints);
    } else {
        // The wrapped unstructured grid cuts; the transformed grid supplies
        // the points, so they come out transformed.
        auto* unstructured = dynamic_cast<CUnstructuredGrid*>(grid->getConcreteGrid());
        if (!unstructured)
            return;
        cutGrid(unstructured, IVector3D(0, 0, 0), IVector3D(0, 0, 0), plane, points, nodeA, nodeB, factors,
                triangles, polygons, uniquePoints, grid);
    }
}

void CPlaneIntersector::cutGrid(IGrid* grid, const IVector3D& lower, const IVector3D& upper, const DVector4D& plane,
                                QVector<DVector3D>& points, QVector<IVector3D>& nodeA, QVector<IVector3D>& nodeB,
                                QVector<double>& factors, QVector<IVector3D>& triangles,
                                QVector<QVector<qint64>>& polygons, QVector<qint64>& uniquePoints,
                                IGrid* coordinates)
{
    // The coefficients describe the points p with x·px + y·py + z·pz + w = 0, where getPlane has
    // put the negated offset into w.
    const double coefficients[4] = {plane.x, plane.y, plane.z, plane.w};
    // The grid writes through raw positions into the lists' storage (all
    // the room they have) and grows them by doubling; afterwards the lists
    // are cut to what it wrote.
    points.detach();
    nodeA.detach();
    nodeB.detach();
    factors.detach();
    uniquePoints.detach();
    // The room is taken as the lists' sizes without writing it: the cut
    // writes what it uses and the rest is cut off after it.
    auto takeRoom = [](auto& values, int size) {
        if (!CVectorStorage::extendInPlace(values, size))
            values.resize(size);
    };
    // A cut point has one entry at the same index in all four lists, so the smallest capacity is
    // the usable room: 1000, 800, 900 and 1200 give room for 800 points. The unique points are
    // counted separately and have a room of their own.
    const int common = qMin(qMin(points.capacity(), nodeA.capacity()), qMin(nodeB.capacity(), factors.capacity()));
    takeRoom(points, common);
    takeRoom(nodeA, common);
    takeRoom(nodeB, common);
    takeRoom(factors, common);
    takeRoom(uniquePoints, uniquePoints.capacity());
    qint64 capacity = common, count = 0, listCapacity = uniquePoints.size(), listCount = 0;
    // Taken after the sizes are set, since a resize may move the storage. The casts rely on
    // DVector3D being three packed doubles and IVector3D three packed qint64.
    double* pointData = reinterpret_cast<double*>(points.data());
    qint64* firstData = reinterpret_cast<qint64*>(nodeA.data());
    qint64* secondData = reinterpret_cast<qint64*>(nodeB.data());
    double* factorData = factors.data();
    qint64* listData = uniquePoints.data();
    const qint64 low[3] = {lower.x, lower.y, lower.z};
    const qint64 high[3] = {upper.x, upper.y, upper.z};
    grid->calculatePlaneIntersection(coefficients, points, nodeA, nodeB, factors, triangles, polygons, uniquePoints,
                                     low, low, high, capacity, count, listCapacity, listCount, pointData, firstData,
                                     secondData, factorData, listData, coordinates);
    // Here the sizes come down from the room taken to the number of entries written. Without this,
    // the lists would end in leftovers that look like cut points.
    points.resize(int(count));
    nodeA.resize(int(count));
    nodeB.resize(int(count));
    factors.resize(int(count));
    uniquePoints.resize(int(listCount));
}

QPair<double, double> CPlaneIntersector::itemGridNormalRange(qint64 simulationId, qint64 itemId,
                                                             const DVector3D& normal, double timeCode)
{
    const qint64 type = itemGridType(simulationId, itemId);
    if (type == 0)
        return qMakePair(1.0, 0.0);
    CDisposer disposer;
    IGrid* grid = GridManager()->getTransformGrid(simulationId, itemId, timeCode);
    disposer << grid;
    if (!grid)
        return qMakePair(1.0, 0.0);
    // An unstructured grid whose data is not in memory reports the size
    // (1, 1, 1): it is loaded first.
    if (type == 2 && grid->getDimension() == IVector3D(1, 1, 1) && memoryService()) {
        if (IMemoryItem* memory = memoryService()->getMemoryItem(grid->getMemoryItemId(), false))
            memoryService()->LoadMemoryItem(memory);
    }
    // A grid that still has this size after the attempt to load it has no extent to offer. The
    // empty range then keeps it out of the joined range.
    if (grid->getDimension() == IVector3D(1, 1, 1))
        return qMakePair(1.0, 0.0);
    return grid->RangePlaneNormal(normal, grid->getMinIndex(), grid->getMaxIndex());
}

// ---- Subjects ---------------------------------------------------------------

QVector<qint64> CPlaneIntersector::extractExaminedIdList(qint64 subjectId) const
{
    // A subject that can be cut stands for itself. Otherwise a main selectable stands for the main
    // selectables of its item's children, as far as those can be cut: a group of three blocks, two
    // of them cuttable, gives two ids. Other subjects give none.
    const ISelectable* subject = findSelectable(subjectId);
    if (!subject)
        return {};
    if (subject->getCanCalculatePlaneIntersection())
        return {subjectId};
    if (!subject->getIsMainSelectable())
        return {};
    ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    CItem* item = simulation ? simulation->getItem(subject->getItemId(), -1) : nullptr;
    if (!item)
        return {};
    QVector<qint64> ids;
    for (qint64 childId : item->getChildIdList(-1, true)) {
        const CItem* child = simulation->getItem(childId, -1);
        const ISelectable* main = child ? child->getMainSelectable(m_nViewId) : nullptr;
        if (main && main->getCanCalculatePlaneIntersection())
            ids.append(main->getId());
    }
    return ids;
}

void CPlaneIntersector::addSubjectId(qint64 id)
{
    if (m_subjectIdList.contains(id))
        return;
    const QVector<qint64> examined = extractExaminedIdList(id);
    // A subject with nothing to cut is not added, and the owner hears nothing.
    if (examined.isEmpty())
        return;
    m_subjectIdList.append(id);
    // Two subjects may lead to the same selectable; addExaminedId skips the second, so it is cut
    // once.
    for (qint64 examinedId : examined)
        addExaminedId(examinedId);
    announceOwner(true, true);
}

void CPlaneIntersector::removeSubjectId(qint64 id)
{
    if (!m_subjectIdList.contains(id))
        return;
    QVector<qint64> remaining = m_subjectIdList;
    remaining.removeAll(id);
    m_subjectIdList = remaining;
    // What to examine is worked out again from the remaining subjects instead of dropping the ids
    // of the removed one. If subjects 7 and 9 both lead to selectable 20, removing 7 keeps 20 and
    // its cloud.
    setSubjectIdList(remaining);
    announceOwner(true, true);
}

void CPlaneIntersector::setSubjectIdList(const QVector<qint64>& ids)
{
    QVector<qint64> wanted;
    for (qint64 subject : ids) {
        for (qint64 examined : extractExaminedIdList(subject)) {
            if (!wanted.contains(examined))
                wanted.append(examined);
        }
    }
    // A copy, because removeExaminedId changes the member list during the loop, and because the
    // old state is needed below to detect a change.
    const QVector<qint64> old = m_examinedIdList;
    for (qint64 id : old) {
        if (!wanted.contains(id))
            removeExaminedId(id);
    }
    // Selectables that remain keep their clouds and their order, and new ones go to the end. The
    // cloud order can therefore differ from the order in which the subjects lead to them.
    for (qint64 id : qAsConst(wanted)) {
        if (!m_examinedIdList.contains(id))
            addExaminedId(id);
    }
    // Stored as given, including subjects that currently lead to nothing, which addSubjectId would
    // turn away.
    m_subjectIdList = ids;
    // With no duplicates in either list, equal sizes and each old id still present mean the same
    // set. Going from {1, 2} to {1, 3} keeps the size, but 2 is missing, so it counts as a change.
    bool changed = old.size() != m_examinedIdList.size();
    for (int i = 0; !changed && i < old.size(); ++i)
        changed = !m_examinedIdList.contains(old.at(i));
    if (changed)
        announceOwner(true, false);
}

// ---- Plane ------------------------------------------------------------------

bool CPlaneIntersector::getHasIntersection() const
{
    const DVector3D n = unit(m_planeNormal);
    for (qint64 id : m_examinedIdList) {
        const ISelectable* selectable = findSelectable(id);
        if (!selectable)
            continue;
        // Asks the selectables for their ranges and not the clouds, so the answer needs no cut and
        // holds for the present plane even while clouds are stale.
        const QPair<double, double> r = selectable->calculatePlaneNormalRange(n, m_dTimeCode);
        // The offset must lie strictly inside: for a range of 0 to 5, an offset of 5 touches the
        // end and does not count. One selectable is enough.
        if (r.first <= r.second && r.first < m_dPlaneOffset && m_dPlaneOffset < r.second)
            return true;
    }
    return false;
}

void CPlaneIntersector::initializeBySubjects()
{
    if (m_subjectIdList.isEmpty() || !SelectableRegistry())
        return;
    const double largest = 1.7976931348623157e308;
    // Starts inside out, so the first subject found sets both corners.
    DVector3D low(largest, largest, largest), high(-largest, -largest, -largest);
    for (qint64 id : qAsConst(m_subjectIdList)) {
        const ISelectable* subject = SelectableRegistry()->getSelectable(-1, -1, id);
        if (!subject)
            continue;
        const DVector3D a = subject->getXYZMinimum(), b = subject->getXYZMaximum();
        for (int k = 0; k < 3; ++k) {
            low[k] = qMin(low[k], a[k]);
            high[k] = qMax(high[k], b[k]);
        }
    }
    // If no subject was found, low is still above high and the plane stays as it is.
    if (!(low.x <= high.x))
        return;
    const DVector3D extent = high - low;
    // The normal goes along the longest extent, and ties go to x before y and y before z: (10, 4,
    // 2) and (3, 3, 3) give x, (2, 5, 5) gives y, (2, 3, 5) gives z.
    DVector3D axis(1, 0, 0);
    if (extent.z > qMax(extent.x, extent.y))
        axis = DVector3D(0, 0, 1);
    else if (extent.x < extent.y)
        axis = DVector3D(0, 1, 0);
    // The axis is set before a range is known, so it takes effect even when no selectable has one;
    // the offset then stays. With a range of 2 to 8 the second call moves the plane to 5.
    setPlane(axis, m_dPlaneOffset);
    const QPair<double, double> range = calculatePlaneRange(axis);
    if (range.first <= range.second)
        setPlane(axis, (range.first + range.second) * 0.5);
}

QByteArray CPlaneIntersector::saveIdentification() const
{
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    // isMatchIdentification reads these six numbers back in this order, so both must change
    // together.
    stream << m_planeNormal.x << m_planeNormal.y << m_planeNormal.z << m_dPlaneOffset << m_planeRange.x()
           << m_planeRange.y();
    return bytes;
}

bool CPlaneIntersector::isMatchIdentification(const QByteArray& bytes) const
{
    CStoredStream stream(bytes);
    double x = 0, y = 0, z = 0, offset = 0, low = 0, high = 0;
    stream >> x >> y >> z >> offset >> low >> high;
    // Bytes that are too short do not match. Without this test, the numbers that could not be read
    // would be 0 and might equal a plane through the origin.
    if (stream.status() != QDataStream::Ok)
        return false;
    // The normal and the offset must be equal exactly; the range goes through QPointF's
    // comparison, which tolerates rounding.
    return x == m_planeNormal.x && y == m_planeNormal.y && z == m_planeNormal.z && offset == m_dPlaneOffset
           && QPointF(low, high) == m_planeRange;
}

// ---- Integrals, extremes and values over the cut -----------------------------

bool CPlaneIntersector::isIntegrated(const ISelectable* selectable) const
{
    if (!selectable->getIsMainSelectable())
        return false;
    return itemGridType(m_nSimulationId, selectable->getItemId()) != 0;
}

void CPlaneIntersector::bringCloudsUpToDate(double timeCode)
{
    if (!(timeCode == m_dTimeCode)) {
        // The time stays changed after the integral: later calls to getScalar and the scalar
        // clouds read at this time too. Clouds made stale by a new plane are cut again here even
        // when the time is the same.
        m_dTimeCode = timeCode;
        m_refreshedList.fill(false);
    }
    refreshPointClouds();
}

SScalarIntegral CPlaneIntersector::integrateScalar(qint64 scalarId, qint64 uId, qint64 vId, qint64 wId,
                                                   double timeCode)
{
    bringCloudsUpToDate(timeCode);
    SScalarIntegral result;
    result.time = timeCode;
    const IVariable* scalar = knownVariable(scalarId);
    if (!SimulationManager()->getSimulation(m_nSimulationId) || !scalar)
        return result;
    const IVariable* hole = holeVariable(m_nSimulationId, scalar->getPosition());
    // Velocity ids may be -1 or unknown. The missing component counts as 0 in the flux, while area
    // and integral do not depend on it.
    const IVariable* velocity[3] = {knownVariable(uId), knownVariable(vId), knownVariable(wId)};
    const DVector3D n = unit(m_planeNormal);
    CPlaneFaceTriangles faceTriangles;
    for (int i = 0; i < m_examinedIdList.size(); ++i) {
        // Examined selectables that are gone are passed over: the others
        // still add their share.
        const qint64 itemId = integratedItemId(*this, i);
        if (itemId == -1)
            continue;
        CDisposer disposer;
        SNodeSolution s = fetchSolution(scalar, m_nSimulationId, itemId, m_dTimeCode, disposer);
        // An item without the scalar adds nothing, not even its area, so the area belongs to the
        // same triangles as the integral.
        if (!s)
            continue;
        SNodeSolution holes = fetchSolution(hole, m_nSimulationId, itemId, m_dTimeCode, disposer);
        SNodeSolution uvw[3];
        for (int c = 0; c < 3; ++c)
            uvw[c] = fetchSolution(velocity[c], m_nSimulationId, itemId, m_dTimeCode, disposer);
        // Each solution held for the pass (and let go before the disposer
        // ends its use), its values read straight from its array.
        const CHeldSolutionValues heldValues[5] = {CHeldSolutionValues(s.solution), CHeldSolutionValues(holes.solution),
                                                   CHeldSolutionValues(uvw[0].solution),
                                                   CHeldSolutionValues(uvw[1].solution),
                                                   CHeldSolutionValues(uvw[2].solution)};
        s.held = &heldValues[0];
        // Left null where there is no solution; such a solution is not read, because mean and
        // isHole test for it first.
        holes.held = holes ? &heldValues[1] : nullptr;
        for (int c = 0; c < 3; ++c)
            uvw[c].held = uvw[c] ? &heldValues[2 + c] : nullptr;
        const SCloud cloud(*this, i);
        const QVector<IVector3D>& triangles = m_trianglesList.at(i);
        // A triangle's share: its area, ∫S·n̂ dA and the flux of S.
        auto add = [&](const IVector3D& t, double& area, DVector3D& integral, double& flux) {
            // With area 2, mean S 3, normal (0, 0, 1) and mean velocity (1, 0, 4), the integral
            // grows by (0, 0, 6) and the flux by 3 · 2 · 4 = 24. The flux multiplies the means of
            // S and velocity; it is not the mean of their products.
            const double a = cloud.area(t);
            const double value = cloud.mean(s, t, 0.0);
            const DVector3D v(cloud.mean(uvw[0], t, 0.0), cloud.mean(uvw[1], t, 0.0), cloud.mean(uvw[2], t, 0.0));
            area += a;
            integral += n * (value * a);
            flux += value * a * (v.x * n.x + v.y * n.y + v.z * n.z);
        };
        // The triangles in runs of a fixed length, each summed on its own,
        // then the runs' sums in order: the same sums on any number of
        // threads. Triangles of grid nodes alone may lie in a face the
        // plane contains; they are summed after the runs, in order, each
        // face triangle once.
        constexpr int kRun = 8192;
        struct SRunSum
        {
            double area = 0.0;
            DVector3D integral{0, 0, 0};
            double flux = 0.0;
            std::vector<int> nodeTriangles;
        };
        // Rounded up, so a short last run is included: 20000 triangles make 3 runs, the last one
        // from 16384 to 19999. The run length must not depend on the number of threads, or the
        // rounding of the sums would.
        const int runCount = (triangles.size() + kRun - 1) / kRun;
        std::vector<SRunSum> sums(static_cast<size_t>(runCount));
        std::atomic<int> nextRun{0};
        auto sumRuns = [&](int) {
            // The atomic counter gives each run number to one worker, so a run's sum has a single
            // writer and needs no lock.
            for (int r = nextRun++; r < runCount; r = nextRun++) {
                SRunSum& sum = sums[size_t(r)];
                const int end = std::min(triangles.size(), (r + 1) * kRun);
                for (int k = r * kRun; k < end; ++k) {
                    const IVector3D& t = triangles.at(k);
                    if (cloud.isHidden(holes, t))
                        continue;
                    if (cloud.isNodeTriangle(t)) {
                        // Put off because isRepeat changes a set shared by the runs, and because
                        // which copy of a face triangle counts must not depend on thread timing.
                        sum.nodeTriangles.push_back(k);
                        continue;
                    }
                    add(t, sum.area, sum.integral, sum.flux);
                }
            }
        };
        // Values read from pinned arrays may be read on several threads.
        bool direct = true;
        // One solution that is present but not held is enough to keep the pass on a single worker,
        // since its values are then read through the solution itself.
        for (const SNodeSolution* q : {&s, &holes, &uvw[0], &uvw[1], &uvw[2]})
            direct = direct && (!*q || q->held->isHeld());
        const int workers = direct ? std::min(runCount, int(CGrid::usableThreads())) : 1;
        CWorkerThreads::run(workers, sumRuns);
        for (const SRunSum& sum : sums) {
            result.area += sum.area;
            result.integral += sum.integral;
            result.flux += sum.flux;
        }
        for (const SRunSum& sum : sums)
            for (int k : sum.nodeTriangles) {
                // The set outlives this cloud, so a face triangle already counted for an earlier
                // selectable is left out here too.
                const IVector3D& t = triangles.at(k);
                if (!faceTriangles.isRepeat(cloud, t))
                    add(t, result.area, result.integral, result.flux);
            }
    }
    return result;
}

QVector<SForceSegment> CPlaneIntersector::integrateForce(DVector3D direction, QPointF breakpoints, qint64 count,
                                                         DVector3D pivot, qint64 pressureId, qint64, qint64, qint64,
                                                         qint64, qint64 factorId, double timeCode)
{
    // The four unnamed ids are not used: the force on the cut comes from pressure alone.
    bringCloudsUpToDate(timeCode);
    QVector<SForceSegment> segments = SForceSegment::createList(count, m_nOwnerId);
    if (!SimulationManager()->getSimulation(m_nSimulationId) || segments.isEmpty())
        return segments;
    SForceSegment::SDistribution distribution(direction, breakpoints, count);
    const IVariable* pressure = knownVariable(pressureId);
    const IVariable* factor = knownVariable(factorId);
    const IVariable* hole = holeVariable(m_nSimulationId, POSITION_NODES);
    const DVector3D n = unit(m_planeNormal);
    CPlaneFaceTriangles faceTriangles;
    for (int i = 0; i < m_examinedIdList.size(); ++i) {
        const qint64 itemId = integratedItemId(*this, i);
        if (itemId == -1)
            continue;
        CDisposer disposer;
        const SNodeSolution p = fetchSolution(pressure, m_nSimulationId, itemId, m_dTimeCode, disposer);
        // Without a pressure solution the item adds nothing. With an unknown pressure id that
        // holds for all items, and the segments come back without contributions.
        if (!p)
            continue;
        const SNodeSolution x = fetchSolution(factor, m_nSimulationId, itemId, m_dTimeCode, disposer);
        const SNodeSolution holes = fetchSolution(hole, m_nSimulationId, itemId, m_dTimeCode, disposer);
        const SCloud cloud(*this, i);
        for (const IVector3D& t : m_trianglesList.at(i)) {
            // The hole test comes first, so a hidden triangle is not noted as seen. The same face
            // triangle can then still be counted from a neighbour where it is visible.
            if (cloud.isHidden(holes, t) || faceTriangles.isRepeat(cloud, t))
                continue;
            const DVector3D& p0 = cloud.point(t, 0);
            const DVector3D& p1 = cloud.point(t, 1);
            const DVector3D& p2 = cloud.point(t, 2);
            const DVector3D centre = (p0 + p1 + p2) * (1.0 / 3.0);
            const double factorValue = cloud.mean(x, t, 1.0);
            const double area = cloud.area(t);
            // Pressure pushes against the normal: pressure 100 on area 0.5 with normal (1, 0, 0)
            // and factor 1 gives (-50, 0, 0).
            const DVector3D force = n * (-cloud.mean(p, t, 0.0) * area * factorValue);
            const DVector3D moment = cross(centre - pivot, force);
            // The moment of the area vector, which a static pressure times
            // to turn as its force does.
            const DVector3D areaMoment = cross(centre - pivot, n * (area * factorValue));
            // Splits the triangle's area among the segments along the given direction, one portion
            // for each segment.
            const QVector<double>& portions = distribution.share(area, {&p0, &p1, &p2});
            for (int j = 0; j < segments.size(); ++j) {
                const double portion = portions.at(j);
                // Besides saving work, this keeps a triangle without area, whose portions are 0,
                // from being divided by that area.
                if (portion == 0.0)
                    continue;
                // The fraction of the triangle in this segment: of area 4, portions 1 and 3 give
                // 0.25 and 0.75, so a force of -50 splits into -12.5 and -37.5. The moments are
                // split alike, with the arm to the centre of the whole triangle.
                const double r = portion / area;
                SForceSegment& segment = segments[j];
                // The plain area is summed without the factor, unlike the area vector and the
                // pressure terms.
                segment[SForceSegment::AREA] += portion;
                for (int c = 0; c < 3; ++c) {
                    segment[SForceSegment::AREA_VECTOR + c] += area * n[c] * factorValue * r;
                    segment[SForceSegment::PRESSURE_AREA_MOMENT + c] += areaMoment[c] * r;
                    segment[SForceSegment::PRESSURE_FORCE + c] += force[c] * r;
                    segment[SForceSegment::PRESSURE_MOMENT + c] += moment[c] * r;
                    // An area-weighted sum for now; finishCentroids must run after the last cloud
                    // to turn it into a position.
                    segment[SForceSegment::CENTROID + c] += centre[c] * portion;
                }
            }
        }
    }
    SForceSegment::finishCentroids(segments);
    return segments;
}

SScalarExtreme CPlaneIntersector::getScalarExtreme(qint64 variableId) const
{
    SScalarExtreme result(m_nOwnerId);
    const IVariable* variable = knownVariable(variableId);
    if (!variable)
        return result;
    for (int i = 0; i < m_examinedIdList.size(); ++i) {
        CDisposer disposer;
        SNodeSolution values, holes;
        if (!fetchCloudSolutions(*this, i, variable, true, disposer, values, &holes))
            continue;
        const QVector<DVector3D>& points = m_pointsList.at(i);
        const QVector<IVector3D>& a = m_nodeAList.at(i);
        const QVector<IVector3D>& b = m_nodeBList.at(i);
        const QVector<double>& f = m_factorsList.at(i);
        // Goes through the triangles and not the point list, so a point that no triangle uses
        // cannot become an extreme. A point shared by several triangles is read again for each,
        // which does not change the result.
        for (const IVector3D& triangle : m_trianglesList.at(i)) {
            for (int k = 0; k < 3; ++k) {
                const int t = int(triangle[k]);
                if (holes.isHole(a.at(t), b.at(t)))
                    continue;
                const double v = values.at(a.at(t), b.at(t), f.at(t));
                // The strict comparison keeps the first of equal values. The IJK recorded is that
                // of node A of the cut edge, while the position is the cut point itself.
                if (v < result.minimumValue) {
                    result.minimumValue = v;
                    result.minimumPosition = points.at(t);
                    result.minimumIJK = a.at(t);
                    result.minimumOwnerId = m_examinedIdList.at(i);
                }
                if (v > result.maximumValue) {
                    result.maximumValue = v;
                    result.maximumPosition = points.at(t);
                    result.maximumIJK = a.at(t);
                    result.maximumOwnerId = m_examinedIdList.at(i);
                }
            }
        }
    }
    return result;
}

void CPlaneIntersector::getScalarCloud(qint64 variableId, QVector<DVector3D>& points, QVector<double>& values) const
{
    points.clear();
    values.clear();
    const IVariable* variable = knownVariable(variableId);
    if (!variable)
        return;
    for (int i = 0; i < m_examinedIdList.size(); ++i) {
        CDisposer disposer;
        SNodeSolution solution, holes;
        if (!fetchCloudSolutions(*this, i, variable, true, disposer, solution, &holes))
            continue;
        const QVector<IVector3D>& a = m_nodeAList.at(i);
        const QVector<IVector3D>& b = m_nodeBList.at(i);
        const QVector<double>& f = m_factorsList.at(i);
        for (int t = 0; t < m_pointsList.at(i).size(); ++t) {
            // Hole points are dropped, so an index into these lists is not a point index of the
            // cloud. The two lists still match each other, as they grow together.
            if (holes.isHole(a.at(t), b.at(t)))
                continue;
            points.append(m_pointsList.at(i).at(t));
            values.append(solution.at(a.at(t), b.at(t), f.at(t)));
        }
    }
}

QVector<QVector<double>> CPlaneIntersector::getScalarCloud(qint64 variableId) const
{
    QVector<QVector<double>> clouds;
    const IVariable* variable = knownVariable(variableId);
    if (!variable)
        return clouds;
    for (int i = 0; i < m_examinedIdList.size(); ++i) {
        // Added before the fetch, so a selectable without values leaves an empty list and the
        // outer index remains the cloud index.
        clouds.append(QVector<double>());
        CDisposer disposer;
        SNodeSolution solution;
        if (!fetchCloudSolutions(*this, i, variable, false, disposer, solution, nullptr))
            continue;
        QVector<double>& values = clouds.last();
        values.reserve(m_pointsList.at(i).size());
        // Hole points are kept here, unlike in the form with points, so the inner index is the
        // point index that getScalar takes.
        for (int t = 0; t < m_pointsList.at(i).size(); ++t)
            values.append(solution.at(m_nodeAList.at(i).at(t), m_nodeBList.at(i).at(t), m_factorsList.at(i).at(t)));
    }
    return clouds;
}

double CPlaneIntersector::getScalar(qint64 variableId, qint64 cloudIndex, qint64 pointIndex) const
{
    const IVariable* variable = knownVariable(variableId);
    // The same number answers an unknown variable, a bad index and a missing solution, so a caller
    // cannot tell these apart, nor from a real value of 999999.
    if (!variable || cloudIndex < 0 || cloudIndex >= m_examinedIdList.size())
        return kNoData;
    const int i = int(cloudIndex);
    if (pointIndex < 0 || pointIndex >= m_pointsList.at(i).size())
        return kNoData;
    CDisposer disposer;
    SNodeSolution solution;
    // The solution is fetched anew for each single value; to read many points of a cloud,
    // getScalarCloud fetches it once per selectable.
    if (!fetchCloudSolutions(*this, i, variable, false, disposer, solution, nullptr))
        return kNoData;
    const int t = int(pointIndex);
    return solution.at(m_nodeAList.at(i).at(t), m_nodeBList.at(i).at(t), m_factorsList.at(i).at(t));
}
