// CPlaneIntersector cuts a set of selectables of one view by one plane and
// keeps the cut of each as a point cloud: the cut points with the grid edge
// and weight each lies on, the triangles and the per-cell polygons that join
// them, and the points that stand once for each cut edge. Clouds are cut
// lazily: a new plane or time only marks them stale, and a reader refreshes
// the stale ones before it uses them. Owners and filters read the public
// lists directly. GUI thread only.
#pragma once

#include "core/dvector3d.h"
#include "core/dvector4d.h"
#include "core/ivector3d.h"
#include "simulation/forcesegment.h"
#include "simulation/scalarextreme.h"
#include "simulation/scalarintegral.h"

#include <QPair>
#include <QPointF>
#include <QVector>

class ISelectable;

class CPlaneIntersector
{
public:
    // The time code starts as the one the view shows for the simulation.
    CPlaneIntersector(qint64 simulationId, qint64 viewId, qint64 ownerId);
    virtual ~CPlaneIntersector();

    // Analysis over the cut (zero sums, no segments and the initial record
    // of the owner until the cut integration is built).
    virtual SScalarIntegral integrateScalar(qint64 scalarId, qint64 uId, qint64 vId, qint64 wId,
                                            double timeCode);
    virtual QVector<SForceSegment> integrateForce(DVector3D direction, QPointF breakpoints, qint64 count,
                                                  DVector3D pivot, qint64 pressureId, qint64 uId, qint64 vId,
                                                  qint64 wId, qint64 temperatureId, qint64 factorId,
                                                  double timeCode);
    virtual SScalarExtreme getScalarExtreme(qint64 variableId) const;

    // A different time marks every cloud stale.
    void setTimeCode(double timeCode);
    // A different normal or offset (compared exactly, the normal as stored)
    // marks every cloud stale and tells the registry that the owner changed.
    void setPlane(const DVector3D& normal, double offset);
    // The plane handed to the selectables: (n̂, -offset), n̂ the unit normal.
    DVector4D getPlane() const;

    // Appends a stale, empty cloud for a selectable not examined yet that
    // exists in the view; removes an examined selectable with its cloud.
    void addExaminedId(qint64 id);
    void removeExaminedId(qint64 id);

    // Cuts cloud i (a valid index) afresh and marks it current; a selectable
    // that is gone or cannot be cut leaves it empty.
    void refreshPointCloud(qint64 index);
    // Refreshes every stale cloud in index order.
    void refreshPointClouds();
    qint64 getNotRefreshedPointCloudCount() const;
    // Total number of cut points over all clouds.
    qint64 getIntersectCount() const;
    // The range of offsets along the normal that meet an examined selectable;
    // (1, 0) when none does.
    QPair<double, double> calculatePlaneRange(const DVector3D& normal) const;

    // The selectable of an id in the intersector's view and simulation, or null.
    ISelectable* findSelectable(qint64 id) const;

    // The cut of an item's whole grid (structured block or unstructured
    // grid) at a time code, into the seven lists as ISelectable's
    // calculatePlaneIntersection describes; nothing without a grid or for
    // grid type 0.
    static void cutItemGrid(qint64 simulationId, qint64 itemId, double timeCode, const DVector4D& plane,
                            QVector<DVector3D>& points, QVector<IVector3D>& nodeA, QVector<IVector3D>& nodeB,
                            QVector<double>& factors, QVector<IVector3D>& triangles,
                            QVector<QVector<qint64>>& polygons, QVector<qint64>& uniquePoints);
    // The range of normal·x over the item's grid points; (1, 0) without one.
    static QPair<double, double> itemGridNormalRange(qint64 simulationId, qint64 itemId, const DVector3D& normal,
                                                     double timeCode);

    qint64 m_nSimulationId;
    qint64 m_nViewId;
    // The owning selectable, -1 for none.
    qint64 m_nOwnerId;
    double m_dTimeCode;
    // The chosen subjects, in order.
    QVector<qint64> m_subjectIdList;
    // The selectables that are cut, without duplicates; index i of every
    // list below belongs to examined id i.
    QVector<qint64> m_examinedIdList;
    // As set, not normalised.
    DVector3D m_planeNormal{1, 0, 0};
    double m_dPlaneOffset = 0.0;
    // (minimum, maximum) offset kept for the owner.
    QPointF m_planeRange{-1, 1};
    QVector<bool> m_refreshedList;
    // The clouds: cut points, the points standing once per cut edge, the
    // edge ends, the weight of node A, triangles and per-cell polygons.
    QVector<QVector<DVector3D>> m_pointsList;
    QVector<QVector<qint64>> m_uniquePointsList;
    QVector<QVector<IVector3D>> m_nodeAList;
    QVector<QVector<IVector3D>> m_nodeBList;
    QVector<QVector<double>> m_factorsList;
    QVector<QVector<IVector3D>> m_trianglesList;
    QVector<QVector<QVector<qint64>>> m_polygonsList;
};
