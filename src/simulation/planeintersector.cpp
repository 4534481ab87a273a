// The plane intersector: plane and time bookkeeping, examined selectables
// and their lazily refreshed clouds, and the whole-grid cut that selectables
// answer with.
#include "simulation/planeintersector.h"

#include "core/disposer.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "model/unstructuredgrid.h"
#include "simulation/item.h"
#include "simulation/selectable.h"
#include "simulation/selectableregistry.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"

#include <cmath>

namespace
{
bool sameTime(double a, double b) { return a == b; }

// The grid type of an item ("#GridType"), 0 when the item is unknown.
qint64 itemGridType(qint64 simulationId, qint64 itemId)
{
    ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    CItem* item = simulation ? simulation->getItem(itemId, -1) : nullptr;
    return item ? item->getGridType() : 0;
}
} // namespace

CPlaneIntersector::CPlaneIntersector(qint64 simulationId, qint64 viewId, qint64 ownerId)
    : m_nSimulationId(simulationId),
      m_nViewId(viewId),
      m_nOwnerId(ownerId),
      m_dTimeCode(SimulationManager()->getSimulationTimeCode(viewId, simulationId, false))
{
}

CPlaneIntersector::~CPlaneIntersector() = default;

SScalarIntegral CPlaneIntersector::integrateScalar(qint64, qint64, qint64, qint64, double timeCode)
{
    SScalarIntegral result;
    result.time = timeCode;
    return result;
}

QVector<SForceSegment> CPlaneIntersector::integrateForce(DVector3D, QPointF, qint64 count, DVector3D, qint64,
                                                         qint64, qint64, qint64, qint64, qint64, double)
{
    QVector<SForceSegment> segments(int(qMax<qint64>(count - 1, 0)));
    for (SForceSegment& segment : segments)
        segment[SForceSegment::OWNER_ID] = double(m_nOwnerId);
    return segments;
}

SScalarExtreme CPlaneIntersector::getScalarExtreme(qint64) const { return SScalarExtreme(m_nOwnerId); }

void CPlaneIntersector::setTimeCode(double timeCode)
{
    if (sameTime(timeCode, m_dTimeCode))
        return;
    m_dTimeCode = timeCode;
    m_refreshedList.fill(false);
}

void CPlaneIntersector::setPlane(const DVector3D& normal, double offset)
{
    if (normal.x == m_planeNormal.x && normal.y == m_planeNormal.y && normal.z == m_planeNormal.z
        && offset == m_dPlaneOffset)
        return;
    m_planeNormal = normal;
    m_dPlaneOffset = offset;
    m_refreshedList.fill(false);
    if (m_nOwnerId != -1 && SelectableRegistry()) {
        if (ISelectable* owner = findSelectable(m_nOwnerId))
            SelectableRegistry()->updateSelectable(owner);
    }
}

DVector4D CPlaneIntersector::getPlane() const
{
    const double length = m_planeNormal.length();
    const DVector3D n = length > 0 ? m_planeNormal * (1.0 / length) : m_planeNormal;
    return DVector4D(n.x, n.y, n.z, -m_dPlaneOffset);
}

ISelectable* CPlaneIntersector::findSelectable(qint64 id) const
{
    if (id == -1 || !SelectableRegistry())
        return nullptr;
    return SelectableRegistry()->getSelectable(m_nViewId, m_nSimulationId, id);
}

void CPlaneIntersector::addExaminedId(qint64 id)
{
    if (m_examinedIdList.contains(id) || !findSelectable(id))
        return;
    m_examinedIdList.append(id);
    m_refreshedList.append(false);
    m_pointsList.append(QVector<DVector3D>());
    m_uniquePointsList.append(QVector<qint64>());
    m_nodeAList.append(QVector<IVector3D>());
    m_nodeBList.append(QVector<IVector3D>());
    m_factorsList.append(QVector<double>());
    m_trianglesList.append(QVector<IVector3D>());
    m_polygonsList.append(QVector<QVector<qint64>>());
}

void CPlaneIntersector::removeExaminedId(qint64 id)
{
    const int i = m_examinedIdList.indexOf(id);
    if (i < 0)
        return;
    m_examinedIdList.remove(i);
    m_refreshedList.remove(i);
    m_pointsList.remove(i);
    m_uniquePointsList.remove(i);
    m_nodeAList.remove(i);
    m_nodeBList.remove(i);
    m_factorsList.remove(i);
    m_trianglesList.remove(i);
    m_polygonsList.remove(i);
}

void CPlaneIntersector::refreshPointCloud(qint64 index)
{
    const int i = int(index);
    m_refreshedList[i] = true;
    m_pointsList[i].clear();
    m_uniquePointsList[i].clear();
    m_nodeAList[i].clear();
    m_nodeBList[i].clear();
    m_factorsList[i].clear();
    m_trianglesList[i].clear();
    m_polygonsList[i].clear();
    const ISelectable* selectable = findSelectable(m_examinedIdList.at(i));
    if (!selectable || !selectable->getCanCalculatePlaneIntersection())
        return;
    selectable->calculatePlaneIntersection(m_dTimeCode, getPlane(), m_pointsList[i], m_nodeAList[i],
                                           m_nodeBList[i], m_factorsList[i], m_trianglesList[i],
                                           m_polygonsList[i], m_uniquePointsList[i]);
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
    for (const QVector<DVector3D>& points : m_pointsList)
        count += points.size();
    return count;
}

QPair<double, double> CPlaneIntersector::calculatePlaneRange(const DVector3D& normal) const
{
    const double length = normal.length();
    const DVector3D n = length > 0 ? normal * (1.0 / length) : normal;
    QPair<double, double> range(1.0, 0.0);
    bool found = false;
    for (qint64 id : m_examinedIdList) {
        const ISelectable* selectable = findSelectable(id);
        if (!selectable)
            continue;
        const QPair<double, double> r = selectable->calculatePlaneNormalRange(n, m_dTimeCode);
        if (r.first > r.second)
            continue;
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
    CDisposer disposer;
    IGrid* grid = GridManager()->getTransformGrid(simulationId, itemId, timeCode);
    disposer << grid;
    if (!grid)
        return;
    const double coefficients[4] = {plane.x, plane.y, plane.z, plane.w};
    // The grid writes through raw positions into the lists' storage and
    // grows them by doubling; afterwards the lists are cut to what it wrote.
    points.detach();
    nodeA.detach();
    nodeB.detach();
    factors.detach();
    uniquePoints.detach();
    const int common = qMin(qMin(points.size(), nodeA.size()), qMin(nodeB.size(), factors.size()));
    points.resize(common);
    nodeA.resize(common);
    nodeB.resize(common);
    factors.resize(common);
    qint64 capacity = common, count = 0, listCapacity = uniquePoints.size(), listCount = 0;
    double* pointData = reinterpret_cast<double*>(points.data());
    qint64* firstData = reinterpret_cast<qint64*>(nodeA.data());
    qint64* secondData = reinterpret_cast<qint64*>(nodeB.data());
    double* factorData = factors.data();
    qint64* listData = uniquePoints.data();
    if (type == 1) {
        const IVector3D first = grid->getMinIndex();
        const IVector3D last = grid->getMaxIndex();
        const qint64 lower[3] = {first.x, first.y, first.z};
        const qint64 upper[3] = {last.x, last.y, last.z};
        grid->calculatePlaneIntersection(coefficients, points, nodeA, nodeB, factors, triangles, polygons,
                                         uniquePoints, lower, lower, upper, capacity, count, listCapacity,
                                         listCount, pointData, firstData, secondData, factorData, listData);
    } else {
        auto* unstructured = dynamic_cast<CUnstructuredGrid*>(grid->getConcreteGrid());
        if (!unstructured)
            return;
        const qint64 zero[3] = {0, 0, 0};
        unstructured->calculatePlaneIntersection(coefficients, points, nodeA, nodeB, factors, triangles, polygons,
                                                 uniquePoints, zero, zero, zero, capacity, count, listCapacity,
                                                 listCount, pointData, firstData, secondData, factorData,
                                                 listData, grid);
    }
    points.resize(int(count));
    nodeA.resize(int(count));
    nodeB.resize(int(count));
    factors.resize(int(count));
    uniquePoints.resize(int(listCount));
}

QPair<double, double> CPlaneIntersector::itemGridNormalRange(qint64 simulationId, qint64 itemId,
                                                             const DVector3D& normal, double timeCode)
{
    if (itemGridType(simulationId, itemId) == 0)
        return qMakePair(1.0, 0.0);
    CDisposer disposer;
    IGrid* grid = GridManager()->getTransformGrid(simulationId, itemId, timeCode);
    disposer << grid;
    if (!grid || grid->getDimension() == IVector3D(1, 1, 1))
        return qMakePair(1.0, 0.0);
    return grid->RangePlaneNormal(normal, grid->getMinIndex(), grid->getMaxIndex());
}
