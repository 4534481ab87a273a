// CGridCGNS holds the points and cells of an unstructured CGNS zone in double precision, loaded from
// its file on first use. It cuts its cells, or the faces of one boundary condition, by a plane with
// the outputs of a block cut, and measures its extent along a direction over all its points.
#pragma once

#include "model/internal/gridpointstorage.h"
#include "model/intersectedpoint.h"
#include "model/unstructuredgrid.h"

class CGridCGNS : public CGridPointStorage<CUnstructuredGrid, double, GRIDLOADER_CGNS>
{
public:
    CGridCGNS();
    ~CGridCGNS() override;

    // Cuts every cell by the plane a x + b y + c z + d = 0 (the IJK triples
    // are ignored). Points are numbered from 0; every output array is sized
    // to what it holds, the counts and capacities say so and the raw
    // positions point into the arrays. The edge point list holds each cut
    // grid edge (or grid point on the plane) once. Returns 0.
    qint64 calculatePlaneIntersection(const double* plane, QVector<DVector3D>& points,
                                      QVector<IVector3D>& firstEnds, QVector<IVector3D>& secondEnds,
                                      QVector<double>& factors, QVector<IVector3D>& triangles,
                                      QVector<QVector<qint64>>& polygons, QVector<qint64>& edgePointList,
                                      const qint64* wholeLower, const qint64* lower, const qint64* upper,
                                      qint64& capacity, qint64& count, qint64& listCapacity, qint64& listCount,
                                      double*& pointData, qint64*& firstData, qint64*& secondData,
                                      double*& factorData, qint64*& listData, IGrid* coordinates = nullptr) override;
    // The same over the faces of one boundary condition; each crossed face
    // gives a polygon of its cut points (usually the two ends of a segment).
    // The edge point list is left alone. Returns false.
    bool calculatePlaneIntersectionOnBc(const double* plane, QVector<DVector3D>& points,
                                        QVector<IVector3D>& firstEnds, QVector<IVector3D>& secondEnds,
                                        QVector<double>& factors, QVector<IVector3D>& triangles,
                                        QVector<QVector<qint64>>& polygons, QVector<qint64>& edgePointList,
                                        const QVector<QVector<qint64>>& faces, qint64& capacity, qint64& count,
                                        qint64& listCapacity, qint64& listCount, double*& pointData,
                                        qint64*& firstData, qint64*& secondData, double*& factorData,
                                        qint64*& listData, IGrid* coordinates = nullptr) override;
    // (min, max) of normal . P over all points; the IJK box is ignored.
    RangePair RangePlaneNormal(const DVector3D& normal, IVector3D from, IVector3D to) override;

    // Appends the cut point of edge (A, B) with plane values fA and fB.
    static void getIntersectionPointFrom(const QPair<qint64, qint64>& edge, QVector<IntersectedPoint>& out,
                                         double fA, double fB, const DVector3D& pA, const DVector3D& pB);
    // Keeps the first point and orders the others counter-clockwise about
    // the normal seen from its tip, by their angle about the points' centre.
    static void sortPointsCounterClockwise(QVector<IntersectedPoint>& points, const DVector3D& normal);
    // The fan of triangles of a polygon (none below 3 entries).
    static void insertTrianglesForSahded(const QVector<qint64>& polygon, QVector<IVector3D>& triangles);
    static bool isOnPlane(double v) { return v <= 1e-9 && v >= -1e-9; }
    static bool isOneOfEndsOnPlaneButNotBoth(double vA, double vB) { return isOnPlane(vA) != isOnPlane(vB); }
    // Whether the sign bits differ (negative zero counts as negative).
    static bool isEdgeNotWithSameSign(double vA, double vB);
    static bool isTriangle(const QVector<qint64>& list) { return list.size() == 3; }
    static bool comparePoints(const IntersectedPoint& a, const IntersectedPoint& b, const DVector3D& p0,
                              const DVector3D& normal);
    // Appends the grid point pairs of the local edges (flat pairs) that the
    // plane crosses or touches at exactly one end; values and map are by
    // local point number.
    static void getIntersectedEdgesFrom(const QVector<qint64>& edges, QVector<QPair<qint64, qint64>>& out,
                                        const QVector<double>& values, const QVector<qint64>& map);

private:
    // The cut points of one cell or face from its edges (pairs of grid
    // point numbers), under the rules for ends on the plane.
    static void cutEdges(const qint64* edgeEnds, int edgeCount, const QVector<double>& values, IGrid* source,
                         QVector<IntersectedPoint>& out, QVector<qint64>& used);
    // Plane value of every grid point read through source; false without points.
    bool planeValues(const double* plane, IGrid* source, QVector<double>& values);
};
