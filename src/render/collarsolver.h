// CCollarSolver works on a collar grid: it cuts the grid lines of the second
// grid's range into segments, narrows them down against the first grid's
// range by bounding boxes, and inspects which collar points are still unset.
// The step that would place collar points at the leaves of the narrowing is
// not designed yet, so a run marks every collar point unset and reports so.
#pragma once

#include "core/dvector3d.h"
#include "model/collargrid.h"

#include <QtGlobal>

class IGrid;

class CCollarSolver
{
public:
    // Results of Load.
    enum Status_e
    {
        STATUS_DONE = 0,         // every collar point was set
        STATUS_NO_MEMORY = 2,    // the points or segments could not be allocated
        STATUS_SEGMENTS = 3,     // the segments built differ from the collar's segment amount
        STATUS_UNSET = 4,        // collar points are still unset after the narrowing
        STATUS_INVALID = 5       // no point storage, unknown grids or ranges outside them
    };

    CCollarSolver() = default;

    // The whole run over a collar grid whose points live in the grid object
    // itself (a collar storage grid); the status above.
    int Load(CCollarGrid* collarGrid);

    // Narrows the first active segments against the index box lower..upper
    // (inclusive) of grid, splitting across the collar direction until a
    // single cell face is left. Segments that miss a box move behind the
    // active ones.
    void CalculateCollarPoints(IGrid* grid, IGrid* grid2, qint64 direction, const qint64* lower,
                               const qint64* upper, CCollarGrid::Segment* segments, qint64 active,
                               double tolerance);
    // The collar-point step at a leaf of the narrowing: not designed, empty.
    void CalculateCollarPointsFinal(IGrid* grid, IGrid* grid2, qint64 direction, const qint64* lower,
                                    const qint64* upper, CCollarGrid::Segment* segments, qint64 active,
                                    double tolerance);
    // Bounding box of the grid points on the six faces of the index box.
    void GetEdgesRange(IGrid* grid, qint64 i0, qint64 i1, qint64 j0, qint64 j1, qint64 k0, qint64 k1,
                       double* lower, double* upper);
    // The segment p0-p1 crosses the triangle t0, t1, t2 within the tolerance
    // (in the segment and the triangle's parameters); out receives the
    // crossing point, and is left alone for a segment parallel to the plane.
    bool IntersectSegmentTriangle(const DVector3D& p0, const DVector3D& p1, const DVector3D& t0,
                                  const DVector3D& t1, const DVector3D& t2, double tolerance, DVector3D& out);

    // 2b - a: the next point after a and b on their line.
    DVector3D Extrap2(const DVector3D& a, const DVector3D& b) const;
    // a - 3b + 3c: the next point after a, b, c with a constant second difference.
    DVector3D Extrap3(const DVector3D& a, const DVector3D& b, const DVector3D& c) const;
    DVector3D Interp2(const DVector3D& a, const DVector3D& b) const;
};
