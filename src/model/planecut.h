// CPlaneCut is the plane-cut engine of structured blocks: it cuts an IJK box
// of a block by a plane into cut points (each on a grid edge, with the
// edge's ends and weight), the triangles and per-cell polygons that join
// them, and the list of points that stand once for each cut edge. Large
// boxes are cut on several threads in two passes; the result is the same,
// in the same order, as that of a cut on one thread.
#pragma once

#include "core/dvector3d.h"
#include "core/ivector3d.h"

#include <QVector>

#include <vector>

class CCutBricks;
class CGrid;
class IGrid;

class CPlaneCut
{
public:
    // Cuts the box lower..upper of block by the plane a x + b y + c z + d = 0
    // as IGrid::calculatePlaneIntersection describes (the outputs, raw write
    // positions and counts are its arguments). source supplies the points:
    // the block itself or a view of it of the same dimension. bricks, when
    // given for this box, are the source's kept bricks of it: the cut then
    // reads only the bricks the plane may cross. Returns the number of
    // points added.
    // Throws std::bad_alloc when memory runs out, on any of its threads.
    static qint64 cutBlock(const CGrid& block, IGrid* source, const double* plane, const CCutBricks* bricks,
                           QVector<DVector3D>& points,
                           QVector<IVector3D>& firstEnds, QVector<IVector3D>& secondEnds, QVector<double>& factors,
                           QVector<IVector3D>& triangles, QVector<QVector<qint64>>& polygons,
                           QVector<qint64>& edgePointList, const qint64* wholeLower, const IVector3D& lower,
                           const IVector3D& upper, qint64& capacity, qint64& count, qint64& listCapacity,
                           qint64& listCount, double*& pointData, qint64*& firstData, qint64*& secondData,
                           double*& factorData, qint64*& listData);

    // Keeps the polygons of a cut its owner has finished with (leaving the
    // list empty): the next cut on several threads writes its polygons into
    // them rather than allocate new ones. Any thread.
    static void recyclePolygons(QVector<QVector<qint64>>& polygons);

    // Orders the count points from number first (flat x, y, z array) of one
    // cut cell about the plane normal into polygon (count numbers).
    static void orderPolygon(const double* xyz, qint64 first, qint64 count, const double* normal, qint64* polygon);

    // Boxes of at least this many points are cut by kept bricks.
    static constexpr qint64 kBrickCutPoints = 32 * 32 * 32;
};
