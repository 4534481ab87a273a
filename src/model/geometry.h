// CGeometry gathers static polygon and area operations: it lays a planar 3D
// polygon into its own plane, triangulates a simple polygon, tests turn
// direction and convexity, and distributes the area of a triangle over the
// slabs between a family of parallel planes.
#pragma once

#include "core/dvector3d.h"

#include <QVector>
#include <QtGlobal>

class CGeometry
{
public:
    CGeometry() = delete;

    // The polygon in its own plane coordinates (z = 0): the first point at
    // the origin, the second on the positive first axis, the turn of the
    // first three counter-clockwise. Fewer than 3 points come back unchanged.
    static QVector<DVector3D> convertPolygonTo2D(const QVector<DVector3D>& points);
    // Triangles of a simple polygon by recursive diagonals from its
    // lower-left vertex, three ids per triangle. Point i takes ids[i], or i
    // where the list is shorter; ids beyond the point count are unused.
    // A vertex within 1e-10 (squared) of the line through the lower-left
    // vertex's neighbours is taken as a diagonal end even outside their
    // triangle.
    static QVector<qint64> triangulate2DPolygon(const QVector<DVector3D>& points, QVector<qint64> ids);
    // +1 or -1 by the sign bit of the z component of (a - c) x (b - c), so
    // collinear points give the sign of the zero the arithmetic produces.
    static qint64 getSegmentSign(const DVector3D& a, const DVector3D& b, const DVector3D& c);
    // Every vertex turns the same way; 3 points or fewer are convex.
    static bool isConvex2DPolygon(const QVector<DVector3D>& points);
    // Adds the area of the triangle p0, p1, p2 into areas[k] for each slab k
    // (0 to n - 2) between plane k and plane k + 1 that it crosses; plane k
    // is normal . x + offsets[k] = 0, offsets monotonic in k. Parts before
    // the first plane and beyond the last are dropped.
    static void calculateAreaBetweenPlanes(qint64 n, const double* normal, const double* offsets, double* areas,
                                           const double* p0, const double* p1, const double* p2);
};
