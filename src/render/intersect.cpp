// CIntersect: plane and projected forms of the picking tests.
#include "render/intersect.h"

#include "core/dmatrix4x4.h"

#include <cfloat>

namespace {

// A model point mapped into the picking plane (x', y', depth).
struct Mapped
{
    // Map works in place, so the point is copied into v first and the caller's model point stays
    // unchanged.
    Mapped(const DMatrix4x4& matrix, const double* p)
    {
        v[0] = p[0];
        v[1] = p[1];
        v[2] = p[2];
        matrix.Map(v);
    }
    double v[3];
};

// Compares exactly, with no tolerance, and ignores the depth. Two model points that differ only
// along the viewing direction therefore count as the same point here.
bool samePlanePoint(const double* a, const double* b)
{
    return a[0] == b[0] && a[1] == b[1];
}

double squaredPlaneDistance(const double* a, const double* b)
{
    const double dx = a[0] - b[0];
    const double dy = a[1] - b[1];
    return dx * dx + dy * dy;
}

// The eight corners of a box, x slowest and z fastest, mapped.
void mapBoxCorners(const DMatrix4x4& matrix, const double* lower, const double* upper, double corners[8][3],
                   double* min, double* max)
{
    min[0] = min[1] = DBL_MAX;
    max[0] = max[1] = -DBL_MAX;
    for (int n = 0; n < 8; ++n) {
        // The bits of n choose the bounds: 4 for x, 2 for y, 1 for z. For n = 5 the corner is
        // (upper x, lower y, upper z). The corner numbers in kBoxFaces rely on this coding, so the
        // two must change together.
        corners[n][0] = (n & 4) ? upper[0] : lower[0];
        corners[n][1] = (n & 2) ? upper[1] : lower[1];
        corners[n][2] = (n & 1) ? upper[2] : lower[2];
        matrix.Map(corners[n]);
        // Only x and y are bounded, so min and max need two elements each; the mapped depth stays
        // in corners alone.
        for (int a = 0; a < 2; ++a) {
            if (corners[n][a] < min[a])
                min[a] = corners[n][a];
            if (corners[n][a] > max[a])
                max[a] = corners[n][a];
        }
    }
}

// The six faces of a box by their corner numbers, in test order.
constexpr int kBoxFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 4, 6, 2},
                                 {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 6, 7, 3}};

} // namespace

bool CIntersect::PointTriangle2D(const double* p, const double* a, const double* b, const double* c)
{
    // Coinciding corners must be refused before the sign test. With a equal to b, d1 is 0 and d3
    // is the negative of d2, so every point on the endless line through a and c would otherwise
    // pass.
    if (samePlanePoint(a, b) || samePlanePoint(b, c) || samePlanePoint(c, a))
        return false;
    // Each value tells on which side of one edge p lies: a-b, c-a, then b-c. For a = (0,0), b =
    // (4,0), c = (0,4) and p = (1,1) they are -4, -4 and -8, so p is inside. Swapping b and c
    // turns all the signs, which is why both all-positive and all-negative are accepted. A zero
    // fits either case, so points on an edge count.
    const double d1 = (b[1] - a[1]) * (p[0] - a[0]) - (p[1] - a[1]) * (b[0] - a[0]);
    const double d2 = (a[1] - c[1]) * (p[0] - c[0]) - (a[0] - c[0]) * (p[1] - c[1]);
    const double d3 = (c[1] - b[1]) * (p[0] - b[0]) - (c[0] - b[0]) * (p[1] - b[1]);
    return (d1 >= 0.0 && d2 >= 0.0 && d3 >= 0.0) || (d1 <= 0.0 && d2 <= 0.0 && d3 <= 0.0);
}

bool CIntersect::PointTriangle2DFactor(const double* p, const double* a, const double* b, const double* c,
                                       double* out)
{
    // Solves w = g * u + h * v, where u and v are the edges from a to b and from a to c, and w
    // leads from a to p. The factor of a is what g and h leave of 1.
    const double ux = b[0] - a[0], uy = b[1] - a[1];
    const double vx = c[0] - a[0], vy = c[1] - a[1];
    const double wx = p[0] - a[0], wy = p[1] - a[1];
    // These are the cases in which an edge has no length or both edges run along the same axis, so
    // there is no single solution. It also ensures that the divisors in the four axis-parallel
    // branches below are not zero. On this return out is left unwritten.
    if ((ux == 0.0 && uy == 0.0) || (vx == 0.0 && vy == 0.0) || (ux == 0.0 && vx == 0.0)
        || (uy == 0.0 && vy == 0.0))
        return false;
    double g;
    double h;
    if (ux == 0.0) {
        h = wx / vx;
        g = (wy - vy * h) / uy;
    } else if (uy == 0.0) {
        // For a = (0,0), b = (4,0), c = (0,4) and p = (1,2), uy is 0, so h = 2 / 4 = 0.5 and g =
        // (1 - 0) / 4 = 0.25. The factors written are 0.25, 0.25 and 0.5.
        h = wy / vy;
        g = (wx - vx * h) / ux;
    } else if (vx == 0.0) {
        g = wx / ux;
        h = (wy - uy * g) / vy;
    } else if (vy == 0.0) {
        g = wy / uy;
        h = (wx - ux * g) / vx;
    } else {
        // General case by elimination: g is removed from the second equation, and e is what
        // remains as the factor of h. It is zero when the two edges are parallel.
        const double e = vy - uy * vx / ux;
        if (e == 0.0)
            return false;
        h = (wy - (uy / ux) * wx) / e;
        g = (wx - vx * h) / ux;
    }
    // The factors are written even when p lies outside, where some are negative or above 1. A
    // false result alone does not tell whether out was filled.
    out[0] = 1.0 - (g + h);
    out[1] = g;
    out[2] = h;
    return g >= 0.0 && g <= 1.0 && h >= 0.0 && h <= 1.0 && g + h <= 1.0;
}

bool CIntersect::PointTriangle(const DMatrix4x4& matrix, const double* p, const double* a, const double* b,
                               const double* c)
{
    const Mapped ma(matrix, a), mb(matrix, b), mc(matrix, c);
    return PointTriangle2D(p, ma.v, mb.v, mc.v);
}

bool CIntersect::PointTriangleFactor(const DMatrix4x4& matrix, const double* p, const double* a,
                                     const double* b, const double* c, double* out)
{
    const Mapped ma(matrix, a), mb(matrix, b), mc(matrix, c);
    return PointTriangle2DFactor(p, ma.v, mb.v, mc.v, out);
}

bool CIntersect::XPlaneLine2D(double x, double low, double high, const double* a, const double* b)
{
    const double da = a[0] - x;
    const double db = b[0] - x;
    // A positive product means both ends lie strictly on the same side. An end exactly on the line
    // gives 0 and goes on, so touching counts as crossing.
    if (da * db > 0.0)
        return false;
    // Both ends on the line: no single crossing.
    if (b[0] == a[0])
        return false;
    // For x = 2, a = (0,0) and b = (4,8), t = 0.5 and the crossing lies at y = 4. The test above
    // has already excluded a zero divisor.
    const double t = (x - a[0]) / (b[0] - a[0]);
    const double y = (1.0 - t) * a[1] + t * b[1];
    return y >= low && y <= high;
}

bool CIntersect::YPlaneLine2D(double y, double low, double high, const double* a, const double* b)
{
    const double da = a[1] - y;
    const double db = b[1] - y;
    if (da * db > 0.0)
        return false;
    // After the sign test, equal ordinates mean that the segment lies on the line. Returning here
    // also keeps the division below from having a zero divisor.
    if (b[1] == a[1])
        return false;
    const double t = (y - a[1]) / (b[1] - a[1]);
    const double x = (1.0 - t) * a[0] + t * b[0];
    return x >= low && x <= high;
}

bool CIntersect::CirclePoint2D(const double* centre, double squaredRadius, const double* p)
{
    return squaredPlaneDistance(p, centre) <= squaredRadius;
}

bool CIntersect::CirclePoint(const DMatrix4x4& matrix, const double* centre, double squaredRadius,
                             const double* p)
{
    const Mapped mp(matrix, p);
    return CirclePoint2D(centre, squaredRadius, mp.v);
}

bool CIntersect::CircleLine2D(const double* centre, double squaredRadius, const double* a, const double* b)
{
    // Three components are read from centre, a and b, so a two-element array is not enough here,
    // unlike in CirclePoint2D.
    const double s[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double lengthSquared = s[0] * s[0] + s[1] * s[1] + s[2] * s[2];
    if (lengthSquared == 0.0)
        return squaredPlaneDistance(a, centre) <= squaredRadius;
    // Projects the centre onto the segment. With centre (2,1,0), a = (0,0,0) and b = (4,0,0), t =
    // 8 / 16 = 0.5 and the closest point is (2,0). Its squared distance is 1, so a squared radius
    // of 1 still touches.
    double t = ((centre[0] - a[0]) * s[0] + (centre[1] - a[1]) * s[1] + (centre[2] - a[2]) * s[2])
               / lengthSquared;
    // Clamping turns the endless line into the segment: beyond either end, the end itself is the
    // closest point.
    if (t < 0.0)
        t = 0.0;
    else if (t > 1.0)
        t = 1.0;
    const double closest[2] = {a[0] + t * s[0], a[1] + t * s[1]};
    return squaredPlaneDistance(closest, centre) <= squaredRadius;
}

bool CIntersect::CircleLine(const DMatrix4x4& matrix, const double* centre, double squaredRadius,
                            const double* a, const double* b)
{
    const Mapped ma(matrix, a), mb(matrix, b);
    return CircleLine2D(centre, squaredRadius, ma.v, mb.v);
}

bool CIntersect::CircleTriangle2D(const double* centre, double squaredRadius, const double* a,
                                  const double* b, const double* c)
{
    // PointTriangle2D finds a circle lying wholly inside the triangle, which reaches no edge or
    // corner. The corner tests use plane distance alone, so a corner within the circle counts
    // whatever the depths do to the parameter in CircleLine2D.
    return PointTriangle2D(centre, a, b, c) || CirclePoint2D(centre, squaredRadius, a)
           || CirclePoint2D(centre, squaredRadius, b) || CirclePoint2D(centre, squaredRadius, c)
           || CircleLine2D(centre, squaredRadius, a, b) || CircleLine2D(centre, squaredRadius, b, c)
           || CircleLine2D(centre, squaredRadius, c, a);
}

bool CIntersect::CircleTriangle(const DMatrix4x4& matrix, const double* centre, double squaredRadius,
                                const double* a, const double* b, const double* c)
{
    const Mapped ma(matrix, a), mb(matrix, b), mc(matrix, c);
    return CircleTriangle2D(centre, squaredRadius, ma.v, mb.v, mc.v);
}

bool CIntersect::CircleQuad2D(const double* centre, double squaredRadius, const double* a, const double* b,
                              const double* c, const double* d)
{
    // The quadrilateral is split along the diagonal a-c, and its edges are a-b, b-c, c-d and d-a.
    // The corners must therefore be passed in order around the outline.
    return PointTriangle2D(centre, a, b, c) || PointTriangle2D(centre, a, d, c)
           || CirclePoint2D(centre, squaredRadius, a) || CirclePoint2D(centre, squaredRadius, b)
           || CirclePoint2D(centre, squaredRadius, c) || CirclePoint2D(centre, squaredRadius, d)
           || CircleLine2D(centre, squaredRadius, a, b) || CircleLine2D(centre, squaredRadius, b, c)
           || CircleLine2D(centre, squaredRadius, c, d) || CircleLine2D(centre, squaredRadius, d, a);
}

bool CIntersect::CircleQuad(const DMatrix4x4& matrix, const double* centre, double squaredRadius,
                            const double* a, const double* b, const double* c, const double* d)
{
    const Mapped ma(matrix, a), mb(matrix, b), mc(matrix, c), md(matrix, d);
    return CircleQuad2D(centre, squaredRadius, ma.v, mb.v, mc.v, md.v);
}

CIntersect::BoxContact_e CIntersect::CircleCube(const DMatrix4x4& matrix, const double* centre, double radius,
                                                const double* lower, const double* upper)
{
    double corners[8][3];
    double min[2];
    double max[2];
    mapBoxCorners(matrix, lower, upper, corners, min, max);
    // Quick rejection by the square around the circle. It can let a near miss through: with centre
    // (0,0), radius 1 and a box starting at (0.9, 0.9), the square overlaps but the squared
    // distance is 1.62. The face tests then settle it.
    if (!(min[0] <= centre[0] + radius && centre[0] - radius <= max[0] && min[1] <= centre[1] + radius
          && centre[1] - radius <= max[1]))
        return BOX_OUTSIDE;
    const double squaredRadius = radius * radius;
    // A disc is convex, so when all eight mapped corners lie in it, the whole outline of the box
    // does too.
    bool allInside = true;
    for (int n = 0; n < 8 && allInside; ++n)
        allInside = squaredPlaneDistance(corners[n], centre) <= squaredRadius;
    if (allInside)
        return BOX_INSIDE;
    // Each face lists its corners around its outline, as CircleQuad2D needs. The first face that
    // touches ends the search.
    for (const auto& face : kBoxFaces) {
        if (CircleQuad2D(centre, squaredRadius, corners[face[0]], corners[face[1]], corners[face[2]],
                         corners[face[3]]))
            return BOX_PARTIAL;
    }
    return BOX_OUTSIDE;
}

bool CIntersect::RectPoint2D(const double* lo, const double* hi, const double* p)
{
    // Expects lo not above hi on either axis; with swapped bounds no point passes.
    return lo[0] <= p[0] && p[0] <= hi[0] && lo[1] <= p[1] && p[1] <= hi[1];
}

bool CIntersect::RectPoint(const DMatrix4x4& matrix, const double* lo, const double* hi, const double* p)
{
    const Mapped mp(matrix, p);
    return RectPoint2D(lo, hi, mp.v);
}

bool CIntersect::RectLine2D(const double* lo, const double* hi, const double* a, const double* b)
{
    // The end points come first because a segment wholly inside the rectangle crosses none of its
    // sides. A segment running along a side is refused by the test for that side but found by the
    // others: for the rectangle (0,0)-(2,2) and the segment (0,-1)-(0,3), the line y = 0 is
    // crossed at x = 0.
    return RectPoint2D(lo, hi, a) || RectPoint2D(lo, hi, b) || XPlaneLine2D(lo[0], lo[1], hi[1], a, b)
           || XPlaneLine2D(hi[0], lo[1], hi[1], a, b) || YPlaneLine2D(lo[1], lo[0], hi[0], a, b)
           || YPlaneLine2D(hi[1], lo[0], hi[0], a, b);
}

bool CIntersect::RectLine(const DMatrix4x4& matrix, const double* lo, const double* hi, const double* a,
                          const double* b)
{
    const Mapped ma(matrix, a), mb(matrix, b);
    return RectLine2D(lo, hi, ma.v, mb.v);
}

namespace {

// A rectangle corner, in the order lower-left, upper-left, upper-right,
// lower-right, lies in the triangle (false for coinciding corners).
bool rectCornerInTriangle(const double* lo, const double* hi, const double* a, const double* b,
                          const double* c)
{
    // Two values per corner suffice because PointTriangle2D reads only x and y of its point.
    const double corners[4][2] = {{lo[0], lo[1]}, {lo[0], hi[1]}, {hi[0], hi[1]}, {hi[0], lo[1]}};
    for (const auto& corner : corners) {
        if (CIntersect::PointTriangle2D(corner, a, b, c))
            return true;
    }
    return false;
}

} // namespace

bool CIntersect::RectTriangle2D(const double* lo, const double* hi, const double* a, const double* b,
                                const double* c)
{
    // The corner test finds a rectangle wholly inside the triangle, which no edge reaches. A
    // triangle wholly inside the rectangle is found by the end points in RectLine2D.
    return rectCornerInTriangle(lo, hi, a, b, c) || RectLine2D(lo, hi, a, b) || RectLine2D(lo, hi, b, c)
           || RectLine2D(lo, hi, c, a);
}

bool CIntersect::RectTriangle(const DMatrix4x4& matrix, const double* lo, const double* hi, const double* a,
                              const double* b, const double* c)
{
    const Mapped ma(matrix, a), mb(matrix, b), mc(matrix, c);
    return RectTriangle2D(lo, hi, ma.v, mb.v, mc.v);
}

bool CIntersect::RectQuad2D(const double* lo, const double* hi, const double* a, const double* b,
                            const double* c, const double* d)
{
    // The triangles a-b-c and c-d-a share the diagonal a-c, so the corners must follow the outline
    // here as well.
    return rectCornerInTriangle(lo, hi, a, b, c) || rectCornerInTriangle(lo, hi, c, d, a)
           || RectPoint2D(lo, hi, a) || RectPoint2D(lo, hi, b) || RectPoint2D(lo, hi, c)
           || RectPoint2D(lo, hi, d) || RectLine2D(lo, hi, a, b) || RectLine2D(lo, hi, b, c)
           || RectLine2D(lo, hi, c, d) || RectLine2D(lo, hi, d, a);
}

bool CIntersect::RectQuad(const DMatrix4x4& matrix, const double* lo, const double* hi, const double* a,
                          const double* b, const double* c, const double* d)
{
    const Mapped ma(matrix, a), mb(matrix, b), mc(matrix, c), md(matrix, d);
    return RectQuad2D(lo, hi, ma.v, mb.v, mc.v, md.v);
}

CIntersect::BoxContact_e CIntersect::RectCube(const DMatrix4x4& matrix, const double* lo, const double* hi,
                                              const double* lower, const double* upper)
{
    double corners[8][3];
    double min[2];
    double max[2];
    mapBoxCorners(matrix, lower, upper, corners, min, max);
    if (!(min[0] <= hi[0] && lo[0] <= max[0] && min[1] <= hi[1] && lo[1] <= max[1]))
        return BOX_OUTSIDE;
    // The bounds alone decide full containment, since the pick rectangle is parallel to the axes.
    // CircleCube has to look at each corner instead.
    if (lo[0] <= min[0] && max[0] <= hi[0] && lo[1] <= min[1] && max[1] <= hi[1])
        return BOX_INSIDE;
    // Overlapping bounds do not prove contact: a box seen at an angle leaves the corners of its
    // bounding rectangle empty. A pick rectangle lying there passes the first test and ends as
    // BOX_OUTSIDE.
    for (const auto& face : kBoxFaces) {
        if (RectQuad2D(lo, hi, corners[face[0]], corners[face[1]], corners[face[2]], corners[face[3]]))
            return BOX_PARTIAL;
    }
    return BOX_OUTSIDE;
}
