// CCollarSolver: segment building, box narrowing and the collar-point passes.
#include "render/collarsolver.h"

#include "core/disposer.h"
#include "model/grid.h"
#include "model/gridenums.h"
#include "model/gridmanager.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

namespace {

DVector3D crossProduct(const DVector3D& a, const DVector3D& b)
{
    return DVector3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

double dotProduct(const DVector3D& a, const DVector3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Both corners must lie in the grid; the box between them is then indexed freely by the later
// reads. A grid of kind 2 is refused before its range is asked about.
bool rangeInside(IGrid* grid, const IVector3D& lower, const IVector3D& upper)
{
    return grid->getGridKind() != 2 && grid->isInsideRange(lower.x, lower.y, lower.z)
           && grid->isInsideRange(upper.x, upper.y, upper.z);
}

// The box is the two ends' extent widened by the tolerance on every side: ends at x 3 and 1 with
// tolerance 0.1 give 0.9 to 3.1. The narrowing passes compare this box as it is and add no
// tolerance of their own. The ends keep their order; the two positions are only carried along.
CCollarGrid::Segment makeSegment(const DVector3D& a, const DVector3D& b, double tolerance, qint64 position1,
                                 qint64 position2)
{
    CCollarGrid::Segment segment;
    segment.a = a;
    segment.b = b;
    for (int n = 0; n < 3; ++n) {
        segment.boxMin[n] = std::min(a[n], b[n]) - tolerance;
        segment.boxMax[n] = std::max(a[n], b[n]) + tolerance;
    }
    segment.solverData[0] = position1;
    segment.solverData[1] = position2;
    return segment;
}

// The collar points as read and written through their storage grid.
class CollarPoints
{
public:
    CollarPoints(IGrid* storage, const IVector3D& dimension) : m_storage(storage), m_dimension(dimension)
    {
        // The largest finite value the storage keeps.
        const double largest = storage->getPrecision() == PRECISION_SINGLE ? double(FLT_MAX) : DBL_MAX;
        // The mark must read back equal to what was written, as isUnset() compares the two.
        // DBL_MAX would not survive storage in single precision, hence a mark chosen by precision.
        m_unset = DVector3D(largest, largest, largest);
    }

    qint64 count() const { return m_dimension.x * m_dimension.y * m_dimension.z; }
    // The first component runs fastest. In a 4 x 3 x 2 collar, (1, 2, 1) is 1 + 4 * (2 + 3 * 1) =
    // 21, out of 24 points.
    qint64 index(const IVector3D& p) const { return p.x + m_dimension.x * (p.y + m_dimension.y * p.z); }
    void markUnset(qint64 n) { m_storage->setP(n, m_unset); }
    bool isUnset(qint64 n) { return m_storage->getP(n) == m_unset; }
    DVector3D point(const IVector3D& p) { return m_storage->getP(index(p)); }
    // A point inside the collar that is set.
    bool isSet(const IVector3D& p)
    {
        // The range test has to come before index(), which would fold an outside position onto
        // another point: with 4 points along x, (4, 0, 0) has the same index as (0, 1, 0).
        for (int a = 0; a < 3; ++a) {
            if (p[a] < 0 || p[a] >= m_dimension[a])
                return false;
        }
        return !isUnset(index(p));
    }
    const IVector3D& dimension() const { return m_dimension; }

private:
    IGrid* m_storage;
    IVector3D m_dimension;
    DVector3D m_unset;
};

// The position is taken by value, so the caller's loop variable stays where it is.
IVector3D stepped(IVector3D p, int axis, qint64 step)
{
    p[axis] += step;
    return p;
}

} // namespace

// Checks the input, marks every collar point unset, cuts the second range's lines into segments,
// then lets CalculateCollarPoints() narrow those against the first range. The answer tells which
// step stopped it, or whether points remain unset at the end.
int CCollarSolver::Load(CCollarGrid* collarGrid)
{
    // The collar is its own point storage, reached through its grid interface. A null collar or
    // one without that interface ends here, before any member is read.
    IGrid* storage = dynamic_cast<IGrid*>(collarGrid);
    if (!storage)
        return STATUS_INVALID;
    CDisposer disposer;
    // Each grid goes to the disposer as soon as it is fetched, so every return further down is
    // covered.
    IGrid* first = GridManager()->getGrid(collarGrid->m_iFirstGridId);
    disposer.append(first);
    IGrid* second = GridManager()->getGrid(collarGrid->m_iSecondGridId);
    disposer.append(second);
    const int d0 = collarGrid->m_eDirection0;
    const int d1 = collarGrid->m_eDirection1;
    const int d2 = collarGrid->m_eDirection2;
    const int direction = collarGrid->m_eFirstDirection;
    const IVector3D dimension = collarGrid->CollarDimension();
    // The null tests must stay first, since rangeInside() calls the grids. The three second-grid
    // directions must differ from each other, and the range along d0 must hold at least one cell,
    // because the extensions read the point next to each end.
    if (!first || !second || !rangeInside(first, collarGrid->m_firstMin, collarGrid->m_firstMax)
        || !rangeInside(second, collarGrid->m_secondMin, collarGrid->m_secondMax) || d0 == d1 || d0 == d2
        || d1 == d2 || direction < 0 || direction > 2 || dimension.x <= 0 || dimension.y <= 0
        || dimension.z <= 0 || collarGrid->m_secondMax[d0] <= collarGrid->m_secondMin[d0])
        return STATUS_INVALID;

    // Every collar point starts unset.
    CollarPoints points(storage, dimension);
    if (!storage->allocateMemory(points.count()))
        return STATUS_NO_MEMORY;
    for (qint64 n = 0; n < points.count(); ++n)
        points.markUnset(n);

    // Segments along the second range's lines; a positive extension adds one
    // continuing each line's first and last cell outward.
    const IVector3D& lo = collarGrid->m_secondMin;
    const IVector3D& hi = collarGrid->m_secondMax;
    const double extension = collarGrid->m_dExtension;
    // Both bounds are included across the lines, whereas cells lie between points along them.
    // Ranges 0..4 along d0, 0..2 along d1 and 0..1 along d2 give 3 * 2 = 6 lines of 4 cells: 24
    // segments, or 36 with an extension at both ends.
    const qint64 lines = (hi[d1] - lo[d1] + 1) * (hi[d2] - lo[d2] + 1);
    const qint64 cells = hi[d0] - lo[d0];
    const qint64 built = lines * (cells + (extension > 0.0 ? 2 : 0));
    // The loops below write exactly this many entries without checking a bound, so a count that
    // differs from the collar's own is refused before the segments are allocated.
    if (built != collarGrid->SegmentAmount())
        return STATUS_SEGMENTS;
    if (!collarGrid->AllocateSegments())
        return STATUS_NO_MEMORY;
    const double tolerance = collarGrid->m_dTolerance;
    CCollarGrid::Segment* segments = collarGrid->m_pSegments;
    qint64 s = 0;
    for (qint64 p2 = lo[d2]; p2 <= hi[d2]; ++p2) {
        for (qint64 p1 = lo[d1]; p1 <= hi[d1]; ++p1) {
            IVector3D ijk;
            ijk[d1] = p1;
            ijk[d2] = p2;
            // Sets only the d0 component; d1 and d2 keep the line chosen by the two loops.
            auto at = [&](qint64 p0) {
                ijk[d0] = p0;
                return second->getP(ijk);
            };
            // Positions count from 1 within the range: with lo[d1] = 5, the line at 5 gets 1 and
            // the line at 7 gets 3.
            const qint64 position1 = p1 - lo[d1] + 1;
            const qint64 position2 = p2 - lo[d2] + 1;
            if (extension > 0.0) {
                const DVector3D start = at(lo[d0]);
                const DVector3D end = at(lo[d0] + 1);
                // The negative factor turns the cell's direction outward. A first cell from x = 10
                // to 12 with extension 0.5 gives a segment from 10 to 9, so the extension is a
                // fraction of the cell's length.
                segments[s++] = makeSegment(start, start + (end - start) * (-extension), tolerance, position1,
                                            position2);
            }
            for (qint64 p0 = lo[d0]; p0 < hi[d0]; ++p0)
                segments[s++] = makeSegment(at(p0), at(p0 + 1), tolerance, position1, position2);
            if (extension > 0.0) {
                // Here the last cell is read backwards, from its outer point inward, so that the
                // same formula again points outward.
                const DVector3D start = at(hi[d0]);
                const DVector3D end = at(hi[d0] - 1);
                segments[s++] = makeSegment(start, start + (end - start) * (-extension), tolerance, position1,
                                            position2);
            }
        }
    }

    // The corners are passed as pointers to their first component and indexed 0 to 2, which relies
    // on x, y and z lying next to each other as qint64. The call reorders the segment array.
    CalculateCollarPoints(first, second, direction, &collarGrid->m_firstMin.x, &collarGrid->m_firstMax.x,
                          segments, s, tolerance);

    // A single point that still holds the mark is enough for STATUS_UNSET.
    qint64 unset = 0;
    for (qint64 n = 0; n < points.count(); ++n)
        unset += points.isUnset(n) ? 1 : 0;

    if (unset > 0) {
        // Fill passes from the best-supported points down. What a point with
        // as many candidates as the pass number receives is not settled, so
        // the passes gather the candidates and place nothing.
        for (qint64 pass = 15; pass >= 1; --pass) {
            IVector3D p;
            for (p.z = 0; p.z < dimension.z; ++p.z) {
                for (p.y = 0; p.y < dimension.y; ++p.y) {
                    for (p.x = 0; p.x < dimension.x; ++p.x) {
                        if (!points.isUnset(points.index(p)))
                            continue;
                        DVector3D sum;
                        qint64 candidates = 0;
                        for (int a = 0; a < 3; ++a) {
                            for (qint64 side : {-1, 1}) {
                                const IVector3D n1 = stepped(p, a, side);
                                const IVector3D n2 = stepped(p, a, 2 * side);
                                const IVector3D n3 = stepped(p, a, 3 * side);
                                if (points.isSet(n1) && points.isSet(n2)) {
                                    sum += Extrap2(points.point(n2), points.point(n1));
                                    ++candidates;
                                    if (points.isSet(n3)) {
                                        sum += Extrap3(points.point(n3), points.point(n2), points.point(n1));
                                        ++candidates;
                                    }
                                }
                            }
                            const IVector3D below = stepped(p, a, -1);
                            const IVector3D above = stepped(p, a, 1);
                            if (points.isSet(below) && points.isSet(above)) {
                                sum += Interp2(points.point(below), points.point(above));
                                ++candidates;
                            }
                        }
                        Q_UNUSED(sum);
                        Q_UNUSED(candidates);
                    }
                }
            }
        }
    }
    return unset > 0 ? STATUS_UNSET : STATUS_DONE;
}

// Halves the box of the first grid recursively, keeping at the front of the array the segments
// whose boxes meet it. The direction axis is never split, so each box keeps its full extent there.
void CCollarSolver::CalculateCollarPoints(IGrid* grid, IGrid* grid2, qint64 direction, const qint64* lower,
                                          const qint64* upper, CCollarGrid::Segment* segments, qint64 active,
                                          double tolerance)
{
    const qint64 extent[3] = {upper[0] - lower[0], upper[1] - lower[1], upper[2] - lower[2]};
    // The two axes across the direction, in cyclic order: direction 1 gives a = 2 and b = 0.
    const int a = int((direction + 1) % 3);
    const int b = int((direction + 2) % 3);
    // A box without cells across the collar, or a single cell face, is a leaf.
    if (extent[a] <= 0 || extent[b] <= 0 || (extent[a] == 1 && extent[b] == 1))
        return;

    double boxLower[3];
    double boxUpper[3];
    GetEdgesRange(grid, lower[0], upper[0], lower[1], upper[1], lower[2], upper[2], boxLower, boxUpper);
    qint64 s = 0;
    while (s < active) {
        const CCollarGrid::Segment& segment = segments[s];
        bool apart = false;
        // Boxes that merely touch are kept; a gap on one axis is enough to drop a segment.
        for (int n = 0; n < 3 && !apart; ++n)
            apart = segment.boxMax[n] < boxLower[n] || segment.boxMin[n] > boxUpper[n];
        if (apart) {
            // A dropped segment is swapped behind the active ones, not erased. s stays put,
            // because the segment swapped in has not been tested yet.
            std::swap(segments[s], segments[active - 1]);
            --active;
        } else {
            ++s;
        }
    }
    if (active == 0)
        return;

    // The longer side is split, b on a tie. Past the leaf test it has at least two cells, so mid
    // lies strictly inside and both halves are smaller, which ends the recursion.
    const int axis = extent[a] > extent[b] ? a : b;
    const qint64 mid = (lower[axis] + upper[axis]) / 2;
    qint64 halfUpper[3] = {upper[0], upper[1], upper[2]};
    qint64 halfLower[3] = {lower[0], lower[1], lower[2]};
    // Both halves share the points at mid, so no cell is lost between them: 3..8 splits into 3..5
    // and 5..8.
    halfUpper[axis] = mid;
    halfLower[axis] = mid;
    // active is passed by value and the callee only permutes the first active entries. The second
    // call therefore still finds the same set of segments there, though perhaps in another order.
    CalculateCollarPoints(grid, grid2, direction, lower, halfUpper, segments, active, tolerance);
    CalculateCollarPoints(grid, grid2, direction, halfLower, upper, segments, active, tolerance);
}

void CCollarSolver::CalculateCollarPointsFinal(IGrid*, IGrid*, qint64, const qint64*, const qint64*,
                                               CCollarGrid::Segment*, qint64, double)
{
}

// Bounds the points on the six faces of the index box; points inside it are not read. Each lower
// index must not exceed its upper one.
void CCollarSolver::GetEdgesRange(IGrid* grid, qint64 i0, qint64 i1, qint64 j0, qint64 j1, qint64 k0, qint64 k1,
                                  double* lower, double* upper)
{
    double p[3];
    // Starting from a real corner point spares an artificial start value for the minimum and
    // maximum.
    grid->getP(i0, j0, k0, p);
    for (int n = 0; n < 3; ++n)
        lower[n] = upper[n] = p[n];
    auto widen = [&](qint64 i, qint64 j, qint64 k) {
        grid->getP(i, j, k, p);
        for (int n = 0; n < 3; ++n) {
            lower[n] = std::min(lower[n], p[n]);
            upper[n] = std::max(upper[n], p[n]);
        }
    };
    // Each face pair once; a direction of extent below 1 has one face.
    const qint64 iFaces[2] = {i0, i1};
    const qint64 jFaces[2] = {j0, j1};
    const qint64 kFaces[2] = {k0, k1};
    for (int f = 0; f < (i1 != i0 ? 2 : 1); ++f)
        for (qint64 k = k0; k <= k1; ++k)
            for (qint64 j = j0; j <= j1; ++j)
                widen(iFaces[f], j, k);
    for (int f = 0; f < (j1 != j0 ? 2 : 1); ++f)
        for (qint64 k = k0; k <= k1; ++k)
            for (qint64 i = i0; i <= i1; ++i)
                widen(i, jFaces[f], k);
    for (int f = 0; f < (k1 != k0 ? 2 : 1); ++f)
        for (qint64 j = j0; j <= j1; ++j)
            for (qint64 i = i0; i <= i1; ++i)
                widen(i, j, kFaces[f]);
}

// Meets the segment's line with the triangle's plane, then tests the meeting point in the
// triangle's own coordinates. The tolerance applies to these parameters, as a fraction of the
// segment or edge, not as a length.
bool CCollarSolver::IntersectSegmentTriangle(const DVector3D& p0, const DVector3D& p1, const DVector3D& t0,
                                             const DVector3D& t1, const DVector3D& t2, double tolerance,
                                             DVector3D& out)
{
    const DVector3D e1 = t1 - t0;
    const DVector3D e2 = t2 - t0;
    const DVector3D n = crossProduct(e1, e2);
    const DVector3D d = p1 - p0;
    const double nd = dotProduct(n, d);
    // Catches a segment parallel to the plane, and also a triangle without area, whose normal is
    // zero. That keeps such triangles from the division by D below, as D equals minus the squared
    // length of n.
    if (std::fabs(nd) < 2.220446049250313e-16)
        return false;
    // Solves n · (p0 + s * d - t0) = 0. From z = 2 to z = -2 through a triangle at z = 0 with
    // normal (0, 0, 1): nd = -4 and s = -2 / -4 = 0.5.
    const double s = -dotProduct(n, p0 - t0) / nd;
    if (s < -tolerance || s > 1.0 + tolerance)
        return false;
    // Written before the triangle test, so out may have changed even when the answer is false.
    out = p0 + d * s;
    const DVector3D w = out - t0;
    const double uu = dotProduct(e1, e1);
    const double uv = dotProduct(e1, e2);
    const double vv = dotProduct(e2, e2);
    const double wu = dotProduct(w, e1);
    const double wv = dotProduct(w, e2);
    const double D = uv * uv - uu * vv;
    // u and v express w as u * e1 + v * e2. With e1 = (2, 0, 0), e2 = (0, 2, 0) and w = (1, 0.5,
    // 0), D = -16, u = -8 / -16 = 0.5 and v = -4 / -16 = 0.25.
    const double u = (uv * wv - vv * wu) / D;
    const double v = (uv * wu - uu * wv) / D;
    if (u < -tolerance || u > 1.0 + tolerance)
        return false;
    // v needs no upper test of its own, since the bound on u + v limits it once u has passed.
    return v >= -tolerance && u + v <= 1.0 + tolerance;
}

// Continues the straight line one step past b, with a the farther point: 1 and 2 give 3.
DVector3D CCollarSolver::Extrap2(const DVector3D& a, const DVector3D& b) const
{
    return b * 2.0 - a;
}

// Continues the parabola through three evenly spaced points one step past c; the order is farthest
// first. 1, 4, 9 give 1 - 12 + 27 = 16.
DVector3D CCollarSolver::Extrap3(const DVector3D& a, const DVector3D& b, const DVector3D& c) const
{
    return a - b * 3.0 + c * 3.0;
}

DVector3D CCollarSolver::Interp2(const DVector3D& a, const DVector3D& b) const
{
    return (a + b) * 0.5;
}
