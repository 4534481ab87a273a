// CGeometry: plane coordinates, diagonal triangulation, turn signs and slab areas.
#include "model/geometry.h"

#include <algorithm>
#include <cmath>

namespace {

// The z component of the result is positive when b lies counter-clockwise from a in the x-y plane.
DVector3D cross(const DVector3D& a, const DVector3D& b)
{
    return DVector3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

double dot(const DVector3D& a, const DVector3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

qint64 signOf(double value)
{
    // The sign bit is read instead of comparing with zero, so 0.0 gives 1 and -0.0 gives -1; there
    // is no third answer.
    return std::signbit(value) ? -1 : 1;
}

double dot3(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The slab of a point: 0 to n - 2 between the planes, -1 before the first,
// n - 1 beyond the last.
qint64 slabIndex(qint64 n, const double* normal, const double* offsets, const double* p)
{
    const double d = dot3(normal, p);
    const double first = d + offsets[0];
    const double last = d + offsets[n - 1];
    // A point exactly on an outer plane is counted into the slab inside it, so a triangle lying in
    // that plane is not dropped as outside.
    if (first == 0.0)
        return 0;
    if (last == 0.0)
        return n - 2;
    // Opposite signs at the outer planes mean the point lies between them, whether the offsets
    // rise or fall.
    if ((first > 0.0) != (last > 0.0)) {
        if (n < 3)
            return 0;
        qint64 low = 0;
        qint64 high = n - 1;
        double atHigh = last;
        // The planes low and high keep opposite signs throughout, so the point stays between them
        // until they are neighbours. A point exactly on an inner plane k belongs to slab k.
        while (low < high - 1) {
            const qint64 mid = (low + high) / 2;
            const double atMid = d + offsets[mid];
            if (atMid == 0.0)
                return mid;
            if ((atMid > 0.0) == (atHigh > 0.0)) {
                high = mid;
                atHigh = atMid;
            } else {
                low = mid;
            }
        }
        return low;
    }
    // Outside the family both distances have the same sign, and the nearer outer plane tells on
    // which side the point lies.
    return std::fabs(last) <= std::fabs(first) ? n - 1 : -1;
}

// The point where the edge a-b meets plane k.
DVector3D cutEdge(const double* normal, double offset, const DVector3D& a, const DVector3D& b)
{
    // The coordinates are read through the address of x, which relies on x, y and z lying next to
    // each other.
    const double fa = dot3(normal, &a.x) + offset;
    const double fb = dot3(normal, &b.x) + offset;
    // Ends at equal distance from the plane give no crossing to divide by; the first end stands
    // in. This also covers an edge whose two ends are the same point.
    if (fb == fa)
        return a;
    return (a * fb - b * fa) * (1.0 / (fb - fa));
}

double triangleArea(const DVector3D& a, const DVector3D& b, const DVector3D& c)
{
    return DVector3D::triangleArea(&a.x, &b.x, &c.x);
}

double quadArea(const DVector3D& a, const DVector3D& b, const DVector3D& c, const DVector3D& d)
{
    return DVector3D::faceArea(&a.x, &b.x, &c.x, &d.x);
}

} // namespace

QVector<DVector3D> CGeometry::convertPolygonTo2D(const QVector<DVector3D>& points)
{
    if (points.size() < 3)
        return points;
    // The first three points alone fix the plane, so they must not be collinear. For (0,0,5),
    // (3,0,5), (3,4,5) the axes are (1,0,0) and (0,1,0), and the third point becomes (3,4,0).
    const DVector3D e1 = points[1] - points[0];
    const DVector3D e2 = points[2] - points[1];
    const DVector3D u = e1.normalized();
    const DVector3D v = cross(cross(e1, e2).normalized(), u);
    QVector<DVector3D> plane;
    plane.reserve(points.size());
    for (const DVector3D& p : points) {
        const DVector3D w = p - points[0];
        plane.append(DVector3D(dot(w, u), dot(w, v), 0.0));
    }
    return plane;
}

qint64 CGeometry::getSegmentSign(const DVector3D& a, const DVector3D& b, const DVector3D& c)
{
    return signOf((b.y - c.y) * (a.x - c.x) - (a.y - c.y) * (b.x - c.x));
}

bool CGeometry::isConvex2DPolygon(const QVector<DVector3D>& points)
{
    const int n = points.size();
    if (n <= 3)
        return true;
    qint64 previous = 0;
    // Running to n with wrapped indices also tests the turn at point 0, which needs the last point
    // and point 1.
    for (int i = 1; i <= n; ++i) {
        const qint64 sign = getSegmentSign(points[(i + 1) % n], points[i - 1], points[i % n]);
        if (i > 1 && sign != previous)
            return false;
        previous = sign;
    }
    return true;
}

QVector<qint64> CGeometry::triangulate2DPolygon(const QVector<DVector3D>& points, QVector<qint64> ids)
{
    const int n = points.size();
    if (n < 3)
        return {};
    if (ids.size() > n)
        ids.resize(n);
    for (int i = ids.size(); i < n; ++i)
        ids.append(i);
    if (n == 3) {
        // A triangle with two coinciding corners has no area and is left out, so the result can
        // hold fewer than n - 2 triangles.
        if (points[0] == points[1] || points[1] == points[2] || points[2] == points[0])
            return {};
        return ids;
    }

    // The leftmost vertex, the lowest of several, is a convex corner of a simple polygon, so its
    // triangle with both neighbours lies on the inner side there.
    int c = 0;
    for (int i = 1; i < n; ++i) {
        if (points[i].x < points[c].x || (points[i].x == points[c].x && points[i].y < points[c].y))
            c = i;
    }
    const int prev = (c + n - 1) % n;
    const int next = (c + 1) % n;
    const DVector3D& A = points[prev];
    const DVector3D& B = points[c];
    const DVector3D& C = points[next];
    const DVector3D dir = (C - A).normalized();

    int kept = -1;
    double keptDistance = 0.0;
    for (int j = 0; j < n; ++j) {
        if (j == c || j == prev || j == next)
            continue;
        const DVector3D& P = points[j];
        const qint64 s1 = signOf((A.y - B.y) * (P.x - B.x) - (P.y - B.y) * (A.x - B.x));
        const qint64 s2 = signOf((B.y - C.y) * (P.x - C.x) - (P.y - C.y) * (B.x - C.x));
        const qint64 s3 = signOf((C.y - A.y) * (P.x - A.x) - (C.x - A.x) * (P.y - A.y));
        const DVector3D w = P - A;
        const DVector3D off = w - dir * dot(w, dir);
        const double distance = dot(off, off);
        const bool inside = s1 == s2 && s2 == s3;
        if (!inside && !(distance <= 1e-10))
            continue;
        // Of the vertices in the corner's triangle, the one farthest from the line A-C is kept: no
        // other such vertex is then in the way of the diagonal from B to it. Equal distances go to
        // the later vertex.
        if (kept < 0 || !(distance < keptDistance)) {
            kept = j;
            keptDistance = distance;
        }
    }

    // The two parts, each as positions into the point list.
    QVector<int> first;
    QVector<int> second;
    if (kept < 0) {
        // With nothing in the way the corner is cut off. The square (0,0), (1,0), (1,1), (0,1) has
        // its corner at 0 and gives {3, 0, 1} and {1, 2, 3}.
        first = {prev, c, next};
        for (int i = next;; i = (i + 1) % n) {
            second.append(i);
            if (i == prev)
                break;
        }
    } else {
        // Both parts hold both ends of the diagonal. As the kept vertex is no neighbour of the
        // corner, each part has at least 3 and fewer than n points, so the recursion ends.
        for (int i = c;; i = (i + 1) % n) {
            first.append(i);
            if (i == kept)
                break;
        }
        for (int i = kept;; i = (i + 1) % n) {
            second.append(i);
            if (i == c)
                break;
        }
    }
    QVector<qint64> triangles;
    for (const QVector<int>* part : {&first, &second}) {
        QVector<DVector3D> partPoints;
        QVector<qint64> partIds;
        partPoints.reserve(part->size());
        partIds.reserve(part->size());
        for (int i : *part) {
            partPoints.append(points[i]);
            partIds.append(ids[i]);
        }
        triangles += triangulate2DPolygon(partPoints, partIds);
    }
    return triangles;
}

void CGeometry::calculateAreaBetweenPlanes(qint64 n, const double* normal, const double* offsets, double* areas,
                                           const double* p0, const double* p1, const double* p2)
{
    if (n < 2)
        return;
    const DVector3D p[3] = {DVector3D(p0), DVector3D(p1), DVector3D(p2)};
    const qint64 index[3] = {slabIndex(n, normal, offsets, p0), slabIndex(n, normal, offsets, p1),
                             slabIndex(n, normal, offsets, p2)};
    // A triangle within one slab needs no cutting. If that slab is -1 or n - 1 it lies wholly
    // outside and adds nothing.
    if (index[0] == index[1] && index[1] == index[2]) {
        if (index[0] >= 0 && index[0] < n - 1)
            areas[index[0]] += triangleArea(p[0], p[1], p[2]);
        return;
    }

    const qint64 lowest = std::min(index[0], std::min(index[1], index[2]));
    QVector<DVector3D> lowGroup;
    QVector<DVector3D> highGroup;
    QVector<qint64> highIndex;
    for (int v = 0; v < 3; ++v) {
        if (index[v] == lowest) {
            lowGroup.append(p[v]);
        } else {
            highGroup.append(p[v]);
            highIndex.append(index[v]);
        }
    }
    // One corner on either side is doubled, so the sweep below always works on two edges, L0-H0
    // and L1-H1, that bound the part of the triangle still to be measured.
    if (lowGroup.size() == 1)
        lowGroup.append(lowGroup[0]);
    if (highGroup.size() == 1) {
        highGroup.append(highGroup[0]);
        highIndex.append(highIndex[0]);
    }
    DVector3D L0 = lowGroup[0], L1 = lowGroup[1];
    DVector3D H0 = highGroup[0], H1 = highGroup[1];
    qint64 h0 = highIndex[0], h1 = highIndex[1];

    qint64 k = lowest;
    // Slabs are handled upwards from the lowest corner. With corners in slabs 0, 1 and 2, slab 0
    // gets a piece up to plane 1, slab 1 a triangle at its corner and then a piece up to plane 2,
    // and slab 2 the rest.
    while (k < std::max(h0, h1)) {
        // The end of the first edge lies in this slab: the triangle up to it is measured, and the
        // edge goes on from there to the other high corner. k stays, as the slab may hold more
        // area.
        if (h0 == k) {
            if (k >= 0)
                areas[k] += triangleArea(L0, L1, H0);
            L0 = H0;
            H0 = H1;
            h0 = h1;
        } else if (h1 == k) {
            if (k >= 0)
                areas[k] += triangleArea(L0, L1, H1);
            L1 = H1;
            H1 = H0;
            h1 = h0;
        } else {
            const DVector3D cut0 = cutEdge(normal, offsets[k + 1], L0, H0);
            const DVector3D cut1 = cutEdge(normal, offsets[k + 1], L1, H1);
            // Slab -1 is cut like the others so that the edges move up to plane 0, but it has no
            // entry in areas.
            if (k >= 0)
                areas[k] += quadArea(L0, cut0, cut1, L1);
            L0 = cut0;
            L1 = cut1;
            ++k;
        }
    }
    // Both edges end in this slab. Where their ends have become the same point, the quadrilateral
    // is in fact a triangle.
    if (k >= 0 && k < n - 1)
        areas[k] += quadArea(L0, H0, H1, L1);
}
