// CSurfaceLocator: barycentric weights, the bins over the triangles and the
// search of the nearest located point ring by ring around the point's bin.
#include "simulation/internal/surfacelocator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {
// The share compared with this is the squared sine of the angle at a, so edges within about 1e-6
// radians of parallel count as degenerate.
constexpr double kDegenerate = 1e-12;
// The slack on both limits keeps a point on an edge inside despite rounding.
constexpr double kInsideLow = -1e-6;
constexpr double kInsideHigh = 1.000001;
constexpr qint64 kMaxCellsPerAxis = 4096;

double dot(const DVector3D& a, const DVector3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

double squaredDistance(const DVector3D& a, const DVector3D& b)
{
    const DVector3D d = a - b;
    return dot(d, d);
}

bool isFinite(const DVector3D& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}
} // namespace

// Solves p - a = w1 · (b - a) + w2 · (c - a) by least squares, so a point off the plane gets the
// weights of its projection. With a at the origin, b = (1, 0, 0), c = (0, 1, 0) and p = (0.25,
// 0.5, 3), the weights are 0.25, 0.25 and 0.5.
bool CSurfaceLocator::weights(const DVector3D& a, const DVector3D& b, const DVector3D& c, const DVector3D& p,
                              double& w0, double& w1, double& w2)
{
    const DVector3D e0 = c - a;
    const DVector3D e1 = b - a;
    const DVector3D e2 = p - a;
    const double d00 = dot(e0, e0);
    const double d11 = dot(e1, e1);
    const double d01 = dot(e0, e1);
    const double d02 = dot(e0, e2);
    const double d12 = dot(e1, e2);
    const double den = d00 * d11 - d01 * d01;
    // Relative to the edges: a thin sliver is degenerate at any scale, and a
    // small well-shaped triangle is not.
    if (!(std::fabs(den) > 0.0) || std::fabs(den) < kDegenerate * d00 * d11) {
        // The test against zero catches what the relative one cannot: edges of no length, where
        // both sides are 0, and NaN.
        w0 = w1 = w2 = 0.0;
        return false;
    }
    w1 = (d00 * d12 - d01 * d02) / den;
    w2 = (d11 * d02 - d01 * d12) / den;
    w0 = 1.0 - w1 - w2;
    return true;
}

bool CSurfaceLocator::isInside(double w0, double w1, double w2)
{
    return w0 >= kInsideLow && w0 <= kInsideHigh && w1 >= kInsideLow && w1 <= kInsideHigh && w2 >= kInsideLow &&
           w2 <= kInsideHigh;
}

// Moves the weights to the triangle's boundary: the first negative one becomes 0 and the other two
// are rescaled to a sum of 1. From -0.2, 0.9, 0.3 the sum is 1.2, which gives 0, 0.75, 0.25. The
// limits to 0 … 1 matter when a second weight is negative as well.
void CSurfaceLocator::clamp(double& w0, double& w1, double& w2)
{
    if (w0 < 0.0) {
        const double s = w1 + w2;
        w1 = std::min(1.0, std::max(0.0, s > 0.0 ? w1 / s : 0.5));
        w2 = 1.0 - w1;
        w0 = 0.0;
    } else if (w1 < 0.0) {
        const double s = w2 + w0;
        w0 = std::min(1.0, std::max(0.0, s > 0.0 ? w0 / s : 0.5));
        w2 = 1.0 - w0;
        w1 = 0.0;
    } else if (w2 < 0.0) {
        const double s = w1 + w0;
        w0 = std::min(1.0, std::max(0.0, s > 0.0 ? w0 / s : 0.5));
        w1 = 1.0 - w0;
        w2 = 0.0;
    }
}

CSurfaceLocator::CSurfaceLocator(const QVector<DVector3D>& vertices, const QVector<SSampleTriangle>& triangles)
    : m_vertices(vertices), m_triangles(triangles)
{
    const qint64 v = vertices.size();
    const qint64 t = triangles.size();
    m_usable.assign(size_t(t), 0);
    m_seen.assign(size_t(t), 0);
    double lower[3] = {0, 0, 0};
    double upper[3] = {0, 0, 0};
    for (qint64 n = 0; n < t; ++n) {
        const SSampleTriangle& tri = triangles.at(int(n));
        if (tri.i0 < 0 || tri.i1 < 0 || tri.i2 < 0 || tri.i0 >= v || tri.i1 >= v || tri.i2 >= v)
            continue;
        const DVector3D& a = vertices.at(int(tri.i0));
        const DVector3D& b = vertices.at(int(tri.i1));
        const DVector3D& c = vertices.at(int(tri.i2));
        double w0, w1, w2;
        // Called only for its verdict on the triangle's shape; the point passed does not matter.
        if (!isFinite(a) || !isFinite(b) || !isFinite(c) || !weights(a, b, c, a, w0, w1, w2))
            continue;
        m_usable[size_t(n)] = 1;
        for (const DVector3D* q : {&a, &b, &c})
            for (int axis = 0; axis < 3; ++axis) {
                const double x = (*q)[axis];
                // The first usable triangle's first corner sets the box, so the initial zeros do
                // not stretch it. This relies on the count rising only after the corners are done.
                if (m_nUsable == 0 && q == &a) {
                    lower[axis] = upper[axis] = x;
                } else {
                    lower[axis] = std::min(lower[axis], x);
                    upper[axis] = std::max(upper[axis], x);
                }
            }
        ++m_nUsable;
    }
    // No bins exist in this case, and locate returns before it would use them.
    if (m_nUsable == 0)
        return;
    m_lower = DVector3D(lower[0], lower[1], lower[2]);
    m_upper = DVector3D(upper[0], upper[1], upper[2]);

    // About one bin per triangle, spread over the axes the surface extends along.
    double extent[3];
    double largest = 0.0;
    for (int axis = 0; axis < 3; ++axis) {
        extent[axis] = upper[axis] - lower[axis];
        largest = std::max(largest, extent[axis]);
    }
    // Nearly flat axes stay out of the product; otherwise a plane sheet would drive it, and with
    // it the bin width, to about zero.
    double product = 1.0;
    int dimensions = 0;
    for (int axis = 0; axis < 3; ++axis)
        if (extent[axis] > 1e-9 * largest) {
            product *= extent[axis];
            ++dimensions;
        }
    // A flat sheet of 8 by 2 with 4 usable triangles gives the root of 16 / 4, so a width of 2,
    // and then 5 by 2 by 1 bins.
    const double cell = dimensions > 0 ? std::pow(product / double(m_nUsable), 1.0 / dimensions) : 1.0;
    for (int axis = 0; axis < 3; ++axis) {
        const bool active = cell > 0.0 && extent[axis] > 1e-9 * largest;
        const double bins = active ? std::floor(extent[axis] / cell) + 1.0 : 1.0;
        m_count[axis] = qint64(std::min(double(kMaxCellsPerAxis), std::max(1.0, bins)));
        // The width is fitted again so that the bins together span the extent; in that example 8 /
        // 5 = 1.6.
        m_size[axis] = m_count[axis] > 1 ? extent[axis] / double(m_count[axis]) : 1.0;
    }

    const qint64 cells = m_count[0] * m_count[1] * m_count[2];
    // Counts are stored one place further on, so that summing them turns entry c into the start of
    // cell c and entry c + 1 into its end. Counts of 2, 0, 3 are held as 0, 2, 0, 3 and become 0,
    // 2, 2, 5.
    m_cellStart.assign(size_t(cells + 1), 0);
    // Two passes: count the entries of every cell, then place them.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<qint64> next;
        if (pass == 1) {
            for (qint64 c = 0; c < cells; ++c)
                m_cellStart[size_t(c + 1)] += m_cellStart[size_t(c)];
            m_cellTriangles.resize(size_t(m_cellStart[size_t(cells)]));
            // The second pass advances a copy of the starts, because the search needs the
            // originals.
            next.assign(m_cellStart.begin(), m_cellStart.end() - 1);
        }
        for (qint64 n = 0; n < t; ++n) {
            if (!m_usable[size_t(n)])
                continue;
            const SSampleTriangle& tri = triangles.at(int(n));
            qint64 from[3], to[3];
            for (int axis = 0; axis < 3; ++axis) {
                const double a = vertices.at(int(tri.i0))[axis];
                const double b = vertices.at(int(tri.i1))[axis];
                const double c = vertices.at(int(tri.i2))[axis];
                // A triangle is entered in every cell its bounding box overlaps, so it can be
                // listed several times.
                from[axis] = cellOf(axis, std::min(a, std::min(b, c)));
                to[axis] = cellOf(axis, std::max(a, std::max(b, c)));
            }
            for (qint64 z = from[2]; z <= to[2]; ++z)
                for (qint64 y = from[1]; y <= to[1]; ++y)
                    for (qint64 x = from[0]; x <= to[0]; ++x) {
                        const qint64 c = (z * m_count[1] + y) * m_count[0] + x;
                        if (pass == 0)
                            ++m_cellStart[size_t(c + 1)];
                        else
                            m_cellTriangles[size_t(next[size_t(c)]++)] = n;
                    }
        }
    }
}

// Values outside the box fall into the nearest outer bin, so a query point anywhere gets a valid
// bin to start from.
qint64 CSurfaceLocator::cellOf(int axis, double value) const
{
    if (m_count[axis] <= 1)
        return 0;
    const double cell = std::floor((value - m_lower[axis]) / m_size[axis]);
    if (!(cell >= 0.0))
        return 0;
    // The comparison is made before the cast, so a huge value cannot overflow the integer.
    return cell >= double(m_count[axis] - 1) ? m_count[axis] - 1 : qint64(cell);
}

// Gives the squared distance from p to the point its weights describe on the triangle. When it
// returns false, d2 is not set.
bool CSurfaceLocator::measure(qint64 t, const DVector3D& p, double& d2, double& w0, double& w1, double& w2) const
{
    if (t < 0 || t >= qint64(m_usable.size()) || !m_usable[size_t(t)])
        return false;
    const SSampleTriangle& tri = m_triangles.at(int(t));
    const DVector3D& a = m_vertices.at(int(tri.i0));
    const DVector3D& b = m_vertices.at(int(tri.i1));
    const DVector3D& c = m_vertices.at(int(tri.i2));
    if (!weights(a, b, c, p, w0, w1, w2))
        return false;
    if (!isInside(w0, w1, w2))
        clamp(w0, w1, w2);
    d2 = squaredDistance(a * w0 + b * w1 + c * w2, p);
    return true;
}

SSampleLocation CSurfaceLocator::locate(const DVector3D& p, qint64 cachedTriangle) const
{
    SSampleLocation result;
    if (m_nUsable == 0 || !isFinite(p))
        return result;
    // Each query has its own number, and a triangle carrying it has been handled, so nothing needs
    // clearing between queries. When the counter wraps to 0, old marks could match again and are
    // wiped. These members are written although the method is const, so calls on one locator must
    // not overlap.
    if (++m_nQuery == 0) {
        std::fill(m_seen.begin(), m_seen.end(), 0);
        m_nQuery = 1;
    }
    qint64 best = -1;
    double bestD2 = std::numeric_limits<double>::infinity();
    double bw0 = 0, bw1 = 0, bw2 = 0;
    const auto consider = [&](qint64 t) {
        if (m_seen[size_t(t)] == m_nQuery)
            return;
        m_seen[size_t(t)] = m_nQuery;
        double d2, w0, w1, w2;
        if (!measure(t, p, d2, w0, w1, w2))
            return;
        // Equal distances keep the cached triangle, else go to the lower index.
        const bool better = d2 < bestD2 || (d2 == bestD2 && best != cachedTriangle && t < best);
        // The first measured triangle is taken without a comparison, so the comparison with t only
        // matters once there is a best.
        if (better || best < 0) {
            best = t;
            bestD2 = d2;
            bw0 = w0;
            bw1 = w1;
            bw2 = w2;
        }
    };
    // Measuring the cached triangle first gives an early distance that rules out far cells. An
    // index out of range or an unusable triangle is ignored.
    if (cachedTriangle >= 0 && cachedTriangle < qint64(m_usable.size()) && m_usable[size_t(cachedTriangle)])
        consider(cachedTriangle);

    qint64 centre[3];
    for (int axis = 0; axis < 3; ++axis)
        centre[axis] = cellOf(axis, p[axis]);
    const auto visit = [&](qint64 x, qint64 y, qint64 z) {
        const qint64 c = (z * m_count[1] + y) * m_count[0] + x;
        if (m_cellStart[size_t(c)] == m_cellStart[size_t(c + 1)])
            return;
        // A triangle nearer than the best has a part in a cell nearer than
        // the best: farther cells are passed over.
        if (best >= 0) {
            const qint64 index[3] = {x, y, z};
            double d2 = 0.0;
            for (int axis = 0; axis < 3; ++axis) {
                // An axis with a single bin has a nominal size of 1, not its real extent, so the
                // faces of the box are used.
                const bool whole = m_count[axis] <= 1;
                const double margin = 1e-9 * m_size[axis];
                const double low = whole ? m_lower[axis] : m_lower[axis] + double(index[axis]) * m_size[axis];
                const double high = whole ? m_upper[axis] : low + m_size[axis];
                const double out = std::max(0.0, std::max(low - margin - p[axis], p[axis] - high - margin));
                d2 += out * out;
            }
            // Only strictly farther cells are passed over: one at the same distance may hold a
            // triangle with a lower index.
            if (d2 > bestD2)
                return;
        }
        for (qint64 e = m_cellStart[size_t(c)]; e < m_cellStart[size_t(c + 1)]; ++e)
            consider(m_cellTriangles[size_t(e)]);
    };
    for (qint64 r = 0;; ++r) {
        qint64 lo[3], hi[3];
        for (int axis = 0; axis < 3; ++axis) {
            lo[axis] = std::max<qint64>(0, centre[axis] - r);
            hi[axis] = std::min(m_count[axis] - 1, centre[axis] + r);
        }
        // The cells at ring distance r: the whole z range where x or y is on
        // the ring, else only the two z layers of the ring.
        for (qint64 x = lo[0]; x <= hi[0]; ++x)
            for (qint64 y = lo[1]; y <= hi[1]; ++y) {
                const bool edge = std::abs(x - centre[0]) == r || std::abs(y - centre[1]) == r;
                if (edge) {
                    for (qint64 z = lo[2]; z <= hi[2]; ++z)
                        visit(x, y, z);
                } else {
                    if (centre[2] - r >= 0)
                        visit(x, y, centre[2] - r);
                    if (r > 0 && centre[2] + r < m_count[2])
                        visit(x, y, centre[2] + r);
                }
            }
        // Cells not visited lie beyond a side of the visited block that is
        // not the side of the bins; the nearest such side bounds their distance.
        double bound = std::numeric_limits<double>::infinity();
        // With a lower face at 0, bins of width 2 and p at 7.5 in bin 3, the block after ring 1
        // covers bins 2 to 4. Its sides are 3.5 and 2.5 away, so the bound is 2.5.
        for (int axis = 0; axis < 3; ++axis) {
            // A margin for the rounding of bin numbers at the faces.
            const double margin = 1e-9 * m_size[axis];
            if (lo[axis] > 0)
                bound = std::min(bound, p[axis] - (m_lower[axis] + double(lo[axis]) * m_size[axis]) - margin);
            if (hi[axis] < m_count[axis] - 1)
                bound = std::min(bound, m_lower[axis] + double(hi[axis] + 1) * m_size[axis] - p[axis] - margin);
        }
        // No side is left open, so every bin has been reached; this ends the search even when
        // nothing was found.
        if (std::isinf(bound))
            break;
        // With a bound of 2.5 the best squared distance must be below 6.25. Equality goes on, as a
        // tie with a lower index may lie further out.
        if (best >= 0 && bound > 0.0 && bestD2 < bound * bound)
            break;
    }
    if (best < 0)
        return result;
    result.triangle = best;
    result.w0 = bw0;
    result.w1 = bw1;
    result.w2 = bw2;
    result.located = true;
    return result;
}

// Weights the k nearest vertices by the inverse of their distance; k beyond the number of vertices
// uses them all. The result is empty without vertices or with k below 1.
QVector<SSampleWeight> CSurfaceLocator::nearestVertexWeights(const QVector<DVector3D>& vertices, const DVector3D& p,
                                                             int k, bool& exact)
{
    exact = false;
    QVector<SSampleWeight> result;
    const int count = vertices.size();
    if (count < 1 || k < 1)
        return result;
    std::vector<std::pair<double, int>> pairs(static_cast<size_t>(count));
    for (int v = 0; v < count; ++v)
        pairs[size_t(v)] = {squaredDistance(vertices.at(v), p), v};
    const int kept = std::min(k, count);
    // The kept ones only are ordered; equal distances by vertex index.
    std::partial_sort(pairs.begin(), pairs.begin() + kept, pairs.end());
    double sum = 0.0;
    for (int n = 0; n < kept; ++n) {
        const double d2 = pairs[size_t(n)].first;
        // A vertex closer than 1e-6 takes the whole weight, which also avoids dividing by a
        // distance near zero. The nearest comes first, so it is tested before any weight is added.
        if (d2 < 1e-12) {
            exact = true;
            result = {SSampleWeight{pairs[size_t(n)].second, 1.0}};
            return result;
        }
        const double w = 1.0 / std::sqrt(d2);
        result.append(SSampleWeight{pairs[size_t(n)].second, w});
        sum += w;
    }
    // Scales the weights to a sum of 1: distances 1 and 3 give 1 and 1 / 3, and then 0.75 and
    // 0.25.
    if (sum > 0.0)
        for (SSampleWeight& w : result)
            w.weight /= sum;
    return result;
}
