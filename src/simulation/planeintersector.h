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

#include <vector>

class IGrid;
class ISelectable;

class CPlaneIntersector
{
public:
    // The time code starts as the one the view shows for the simulation.
    CPlaneIntersector(qint64 simulationId, qint64 viewId, qint64 ownerId);
    virtual ~CPlaneIntersector();

    // Area, ∫S·n̂ dA and the flux of S carried by (U, V, W) over the cut
    // triangles of the integrated selectables (main selectables of items
    // with a grid), at the time code, which stays stored. Stale clouds are
    // cut first. Triangles with a hole point are left out; a triangle of grid
    // nodes in a face that the plane contains, which each cell and block
    // beside the face cuts, counts once (here and in integrateForce).
    virtual SScalarIntegral integrateScalar(qint64 scalarId, qint64 uId, qint64 vId, qint64 wId,
                                            double timeCode);
    // Pressure force, area vector, moments about the pivot, centroid and
    // area over count - 1 slabs along the direction; the cut has no
    // viscous terms (U, V, W and temperature are not used).
    virtual QVector<SForceSegment> integrateForce(DVector3D direction, QPointF breakpoints, qint64 count,
                                                  DVector3D pivot, qint64 pressureId, qint64 uId, qint64 vId,
                                                  qint64 wId, qint64 temperatureId, qint64 factorId,
                                                  double timeCode);
    // The extremes of the variable over the points of the cut triangles, as
    // the clouds are now (no cut is made).
    virtual SScalarExtreme getScalarExtreme(qint64 variableId) const;
    // The non-hole cut points and their values, over every cloud in order.
    void getScalarCloud(qint64 variableId, QVector<DVector3D>& points, QVector<double>& values) const;
    // One list of values per examined selectable (empty where there is no
    // solution), every point, no hole test.
    QVector<QVector<double>> getScalarCloud(qint64 variableId) const;
    // The value at one point of one cloud; 999999 where there is none.
    double getScalar(qint64 variableId, qint64 cloudIndex, qint64 pointIndex) const;

    // A different time marks every cloud stale.
    void setTimeCode(double timeCode);
    // A different normal or offset (compared exactly, the normal as stored)
    // marks every cloud stale and tells the registry that the owner changed.
    // A normal of length 0 or with a non-finite component is refused: the
    // plane stays as it was.
    void setPlane(const DVector3D& normal, double offset);
    // Whether the current plane passes strictly inside the offset range of
    // an examined selectable.
    bool getHasIntersection() const;
    // An axis-aligned plane (the longest extent of the subjects' box)
    // through the middle of their range along it.
    void initializeBySubjects();

    // Subjects are what the user chose; each stands for the examined
    // selectables that are really cut (itself when it can be cut, else the
    // cuttable main selectables of its item and the item's descendants).
    void addSubjectId(qint64 id);
    void removeSubjectId(qint64 id);
    // Replaces the subjects; examined selectables that stay keep their
    // place and cloud.
    void setSubjectIdList(const QVector<qint64>& ids);
    QVector<qint64> extractExaminedIdList(qint64 subjectId) const;
    // Every selectable examined for the cut, in cloud order.
    const QVector<qint64>& getExaminedIdList() const { return m_examinedIdList; }

    // Normal, offset and offset range as 48 bytes; a match compares the
    // normal and the offset exactly and the range fuzzily.
    QByteArray saveIdentification() const;
    bool isMatchIdentification(const QByteArray& bytes) const;
    // The plane handed to the selectables: (n̂, -offset), n̂ the unit normal.
    DVector4D getPlane() const;

    // Appends a stale, empty cloud for a selectable not examined yet that
    // exists in the view; removes an examined selectable with its cloud.
    void addExaminedId(qint64 id);
    void removeExaminedId(qint64 id);

    // Cuts cloud i (a valid index) afresh and marks it current; a selectable
    // that is gone or cannot be cut leaves it empty. A cut that runs out of
    // memory throws a CMemoryShortage naming it and leaves the cloud as it
    // was, stale.
    void refreshPointCloud(qint64 index);
    // Refreshes every stale cloud in index order.
    void refreshPointClouds();
    qint64 getNotRefreshedPointCloudCount() const;
    // Goes up each time a cloud is cut afresh or one goes: a drawable that
    // built from an older count draws the clouds again, also when an
    // integral or a filter refreshed them before its paint.
    quint64 getPointCloudRevision() const { return m_nPointCloudRevision; }
    // Total number of cut points over all clouds.
    qint64 getIntersectCount() const;
    // Bytes the clouds hold; they count against the memory limit while kept.
    qint64 getCloudBytes() const { return m_cloudBytes; }
    // The range of offsets along the normal that meet an examined selectable;
    // (1, 0) when none does.
    QPair<double, double> calculatePlaneRange(const DVector3D& normal) const;

    // The selectable of an id in the intersector's view and simulation, or null.
    ISelectable* findSelectable(qint64 id) const;
    // The owner asked to refresh and (when asked) its panel row updated.
    void announceOwner(bool refresh, bool update) const;
    // Whether the cut of an examined selectable enters the integrals: a
    // main selectable of an item with a grid.
    bool isIntegrated(const ISelectable* selectable) const;
    // A new time code (NaN counts as new) marks every cloud stale; then the
    // stale clouds are cut.
    void bringCloudsUpToDate(double timeCode);

    // The cut of an item's whole grid (structured block or unstructured
    // grid) at a time code, into the seven lists as ISelectable's
    // calculatePlaneIntersection describes; nothing without a grid or for
    // grid type 0.
    static void cutItemGrid(qint64 simulationId, qint64 itemId, double timeCode, const DVector4D& plane,
                            QVector<DVector3D>& points, QVector<IVector3D>& nodeA, QVector<IVector3D>& nodeB,
                            QVector<double>& factors, QVector<IVector3D>& triangles,
                            QVector<QVector<qint64>>& polygons, QVector<qint64>& uniquePoints);
    // The cut of the IJK box lower..upper of a grid (lower is also the
    // lowest layer for the unique points); coordinates, when given, supply
    // the points.
    static void cutGrid(IGrid* grid, const IVector3D& lower, const IVector3D& upper, const DVector4D& plane,
                        QVector<DVector3D>& points, QVector<IVector3D>& nodeA, QVector<IVector3D>& nodeB,
                        QVector<double>& factors, QVector<IVector3D>& triangles, QVector<QVector<qint64>>& polygons,
                        QVector<qint64>& uniquePoints, IGrid* coordinates = nullptr);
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
    quint64 m_nPointCloudRevision = 0;
    // The clouds: cut points, the points standing once per cut edge, the
    // edge ends, the weight of node A, triangles and per-cell polygons.
    QVector<QVector<DVector3D>> m_pointsList;
    QVector<QVector<qint64>> m_uniquePointsList;
    QVector<QVector<IVector3D>> m_nodeAList;
    QVector<QVector<IVector3D>> m_nodeBList;
    QVector<QVector<double>> m_factorsList;
    QVector<QVector<IVector3D>> m_trianglesList;
    QVector<QVector<QVector<qint64>>> m_polygonsList;

private:
    // The lists a cloud was cut into before its present ones, kept for its
    // next cut to write into: a sweep's frames then neither allocate nor
    // free them. On the memory account with the clouds.
    struct SSpareCloud
    {
        QVector<DVector3D> points;
        QVector<qint64> uniquePoints;
        QVector<IVector3D> nodeA;
        QVector<IVector3D> nodeB;
        QVector<double> factors;
        QVector<IVector3D> triangles;
        QVector<QVector<qint64>> polygons;
    };

    // Puts the clouds' present bytes on the memory manager's account.
    void accountClouds();
    std::vector<SSpareCloud> m_spareList;
    qint64 m_cloudBytes = 0;
};
