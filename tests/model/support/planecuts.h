// Runs plane cuts the way their callers do (vectors whose sizes are the
// capacities, counts from 0, raw write positions, final resize to the
// counts) and measures what they produced, for the plane-cut tests.
#pragma once

#include "model/grid.h"
#include "model/unstructuredgrid.h"

#include <QVector>

#include <cmath>

// Runs one plane cut through a grid and keeps its outputs together so a test can measure them.
// runCut() takes a start SCut whose vector sizes act as the capacities, passes the vectors and raw
// pointers into them to the cell cut or the face cut, then trims the vectors to the counts that
// come back. The triangles index into points, which is what area() relies on.
struct SCut
{
    QVector<DVector3D> points;
    QVector<IVector3D> firstEnds;
    QVector<IVector3D> secondEnds;
    QVector<double> factors;
    QVector<IVector3D> triangles;
    QVector<QVector<qint64>> polygons;
    QVector<qint64> edgePointList;
    // The cut's own return value, or -999 when runCut() finds that a raw pointer and its vector
    // have parted.
    qint64 returned = 0;

    double area() const
    {
        // Each triangle adds half the length of its edge cross product, so winding does not matter
        // and overlapping triangles add up. Points (0,0,0), (1,0,0), (0,1,0) give c = (0,0,1) and
        // 0.5; no triangles give 0.
        double sum = 0.0;
        for (const IVector3D& t : triangles) {
            const DVector3D a = points[int(t.y)] - points[int(t.x)];
            const DVector3D b = points[int(t.z)] - points[int(t.x)];
            const DVector3D c(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
            sum += 0.5 * c.length();
        }
        return sum;
    }
};

enum CutKind_e
{
    CUT_CELLS,
    CUT_FACES
};

inline SCut runCut(IGrid* grid, const double plane[4], const IVector3D& lower, const IVector3D& upper,
                   CutKind_e kind = CUT_CELLS, const QVector<QVector<qint64>>& faces = {},
                   IGrid* coordinates = nullptr, SCut start = SCut())
{
    SCut cut = std::move(start);
    qint64 capacity = cut.points.size();
    qint64 count = 0;
    qint64 listCapacity = cut.edgePointList.size();
    qint64 listCount = 0;
    // Take these pointers only after the move into cut: data() also detaches a shared buffer, so
    // they address the storage the cut fills.
    double* pointData = reinterpret_cast<double*>(cut.points.data());
    qint64* firstData = reinterpret_cast<qint64*>(cut.firstEnds.data());
    qint64* secondData = reinterpret_cast<qint64*>(cut.secondEnds.data());
    double* factorData = cut.factors.data();
    qint64* listData = cut.edgePointList.data();
    const qint64 whole[3] = {lower.x, lower.y, lower.z};
    const qint64 from[3] = {lower.x, lower.y, lower.z};
    const qint64 to[3] = {upper.x, upper.y, upper.z};
    if (kind == CUT_CELLS) {
        cut.returned = grid->calculatePlaneIntersection(plane, cut.points, cut.firstEnds, cut.secondEnds, cut.factors,
                                                        cut.triangles, cut.polygons, cut.edgePointList, whole, from,
                                                        to, capacity, count, listCapacity, listCount, pointData,
                                                        firstData, secondData, factorData, listData, coordinates);
    } else {
        // CUT_FACES needs a CUnstructuredGrid; this path takes its region from faces and ignores
        // lower and upper.
        auto* unstructured = dynamic_cast<CUnstructuredGrid*>(grid);
        cut.returned = unstructured->calculatePlaneIntersectionOnBc(
            plane, cut.points, cut.firstEnds, cut.secondEnds, cut.factors, cut.triangles, cut.polygons,
            cut.edgePointList, faces, capacity, count, listCapacity, listCount, pointData, firstData, secondData,
            factorData, listData, coordinates);
    }
    // The raw positions must still point into the vectors.
    if (count > 0 && (pointData != reinterpret_cast<double*>(cut.points.data()) || factorData != cut.factors.data()))
        cut.returned = -999;
    cut.points.resize(int(count));
    cut.firstEnds.resize(int(count));
    cut.secondEnds.resize(int(count));
    cut.factors.resize(int(count));
    // Only a cell cut trims the list to listCount; after a face cut it keeps the size the call
    // left.
    if (kind == CUT_CELLS)
        cut.edgePointList.resize(int(listCount));
    return cut;
}
