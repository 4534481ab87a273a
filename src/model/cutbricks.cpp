// CCutBricks: the cut's division of a box, the bounds of its bricks' points
// and the bricks a plane may cross.
#include "model/cutbricks.h"

#include "core/workerthreads.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace {

float floatDown(double v)
{
    const float f = float(v);
    return double(f) > v ? std::nextafter(f, -std::numeric_limits<float>::infinity()) : f;
}

float floatUp(double v)
{
    const float f = float(v);
    return double(f) < v ? std::nextafter(f, std::numeric_limits<float>::infinity()) : f;
}

// Widens box (lower x, y, z, upper x, y, z) by the points from to last of
// a row of coordinates. A coordinate that is not a number is passed over:
// a cell with such a corner is cut only by its other corners' values.
template <class T>
void widenByRowScalar(const T* x, const T* y, const T* z, qint64 from, qint64 last, double* box)
{
    double lx = box[0], ly = box[1], lz = box[2], hx = box[3], hy = box[4], hz = box[5];
    for (qint64 i = from; i <= last; ++i) {
        const double px = double(x[i]), py = double(y[i]), pz = double(z[i]);
        lx = px < lx ? px : lx;
        ly = py < ly ? py : ly;
        lz = pz < lz ? pz : lz;
        hx = px > hx ? px : hx;
        hy = py > hy ? py : hy;
        hz = pz > hz ? pz : hz;
    }
    box[0] = lx;
    box[1] = ly;
    box[2] = lz;
    box[3] = hx;
    box[4] = hy;
    box[5] = hz;
}

template <class T>
void widenByRow(const T* x, const T* y, const T* z, qint64 from, qint64 last, double* box)
{
    widenByRowScalar(x, y, z, from, last, box);
}

#ifdef __SSE2__
// Two points at a time (the same comparisons, so the same bounds).
template <>
void widenByRow<double>(const double* x, const double* y, const double* z, qint64 from, qint64 last, double* box)
{
    __m128d lx = _mm_set1_pd(box[0]), ly = _mm_set1_pd(box[1]), lz = _mm_set1_pd(box[2]);
    __m128d hx = _mm_set1_pd(box[3]), hy = _mm_set1_pd(box[4]), hz = _mm_set1_pd(box[5]);
    qint64 i = from;
    for (; i + 1 <= last; i += 2) {
        const __m128d px = _mm_loadu_pd(x + i), py = _mm_loadu_pd(y + i), pz = _mm_loadu_pd(z + i);
        // min(a, b) is a < b ? a : b, max(a, b) a > b ? a : b.
        lx = _mm_min_pd(px, lx);
        ly = _mm_min_pd(py, ly);
        lz = _mm_min_pd(pz, lz);
        hx = _mm_max_pd(px, hx);
        hy = _mm_max_pd(py, hy);
        hz = _mm_max_pd(pz, hz);
    }
    double l[2][3], h[2][3];
    _mm_storel_pd(&l[0][0], lx);
    _mm_storeh_pd(&l[1][0], lx);
    _mm_storel_pd(&l[0][1], ly);
    _mm_storeh_pd(&l[1][1], ly);
    _mm_storel_pd(&l[0][2], lz);
    _mm_storeh_pd(&l[1][2], lz);
    _mm_storel_pd(&h[0][0], hx);
    _mm_storeh_pd(&h[1][0], hx);
    _mm_storel_pd(&h[0][1], hy);
    _mm_storeh_pd(&h[1][1], hy);
    _mm_storel_pd(&h[0][2], hz);
    _mm_storeh_pd(&h[1][2], hz);
    for (int a = 0; a < 3; ++a) {
        box[a] = l[1][a] < l[0][a] ? l[1][a] : l[0][a];
        box[3 + a] = h[1][a] > h[0][a] ? h[1][a] : h[0][a];
    }
    if (i <= last)
        widenByRowScalar(x, y, z, i, last, box);
}
#endif

// Appends the parts of the box lower..upper in the order the cut visits
// them: it halves the longest side (I before J before K among equals) until
// a box is one cell thick along an axis.
void divide(std::vector<CCutBricks::SNode>& nodes, const IVector3D& lower, const IVector3D& upper,
            qint64& largest)
{
    if (upper == lower)
        return;
    const IVector3D extent = upper - lower;
    const size_t at = nodes.size();
    nodes.emplace_back();
    CCutBricks::SNode& node = nodes.back();
    for (int a = 0; a < 3; ++a) {
        node.lower[a] = qint32(lower[a]);
        node.upper[a] = qint32(upper[a]);
    }
    const qint64 cells = std::max<qint64>(extent.x, 1) * std::max<qint64>(extent.y, 1) * std::max<qint64>(extent.z, 1);
    if (extent.x == 1 || extent.y == 1 || extent.z == 1 || cells <= CCutBricks::kBrickCells) {
        node.next = qint32(at + 1);
        largest = std::max(largest, (extent.x + 1) * (extent.y + 1) * (extent.z + 1));
        return;
    }
    int direction = 0;
    if (extent.y > extent[direction])
        direction = 1;
    if (extent.z > extent[direction])
        direction = 2;
    const qint64 middle = (lower[direction] + upper[direction]) / 2;
    IVector3D firstUpper = upper;
    firstUpper[direction] = middle;
    IVector3D secondLower = lower;
    secondLower[direction] = middle;
    divide(nodes, lower, firstUpper, largest);
    divide(nodes, secondLower, upper, largest);
    nodes[at].next = qint32(nodes.size());
}

} // namespace

template <class T>
CCutBricks CCutBricks::build(const IVector3D& dimension, const IVector3D& offset, const T* const* xyz,
                             const IVector3D& lower, const IVector3D& upper, unsigned threads)
{
    CCutBricks bricks;
    if (!xyz || !xyz[0] || !xyz[1] || !xyz[2])
        return bricks;
    for (int a = 0; a < 3; ++a) {
        if (lower[a] < offset[a] || upper[a] < lower[a] || upper[a] >= offset[a] + dimension[a]
            || dimension[a] >= std::numeric_limits<qint32>::max())
            return bricks;
    }
    std::vector<SNode> nodes;
    const IVector3D extent = upper - lower;
    nodes.reserve(size_t(4 * std::max<qint64>(extent.x, 1) * std::max<qint64>(extent.y, 1)
                         * std::max<qint64>(extent.z, 1) / kBrickCells + 16));
    qint64 largest = 0;
    divide(nodes, lower, upper, largest);
    if (nodes.size() < 2 || nodes.size() >= size_t(std::numeric_limits<qint32>::max()))
        return bricks;

    // The bricks' bounds, read layer by layer along K so that the
    // coordinates stream through in the order they lie: each thread takes
    // the bricks that start in a range of layers and reads the layers they
    // cover, in each layer row after row, each row for the bricks it
    // crosses.
    std::vector<qint32> leaves;
    for (size_t n = 0; n < nodes.size(); ++n)
        if (nodes[n].next == qint32(n + 1))
            leaves.push_back(qint32(n));
    // Grouped by their first K, each group in the cut's order.
    {
        std::vector<size_t> starts(size_t(upper.z - lower.z + 2), 0);
        for (qint32 n : leaves)
            ++starts[size_t(nodes[size_t(n)].lower[2] - lower.z) + 1];
        for (size_t k = 1; k < starts.size(); ++k)
            starts[k] += starts[k - 1];
        std::vector<qint32> grouped(leaves.size());
        for (qint32 n : leaves)
            grouped[starts[size_t(nodes[size_t(n)].lower[2] - lower.z)]++] = n;
        leaves.swap(grouped);
    }
    std::vector<double> bounds(6 * leaves.size());
    for (size_t b = 0; b < leaves.size(); ++b)
        for (int a = 0; a < 3; ++a) {
            bounds[6 * b + a] = std::numeric_limits<double>::infinity();
            bounds[6 * b + 3 + a] = -std::numeric_limits<double>::infinity();
        }
    const int workers = int(std::max<size_t>(1, std::min<size_t>(std::max(1u, threads), leaves.size() / 64 + 1)));
    // Thread w's bricks: those from shares[w] to shares[w + 1], split where
    // the first K changes.
    std::vector<size_t> shares(size_t(workers) + 1, leaves.size());
    shares[0] = 0;
    for (int w = 1; w < workers; ++w) {
        size_t at = leaves.size() * size_t(w) / size_t(workers);
        while (at > shares[size_t(w) - 1] && at < leaves.size()
               && nodes[size_t(leaves[at])].lower[2] == nodes[size_t(leaves[at - 1])].lower[2])
            ++at;
        shares[size_t(w)] = std::max(at, shares[size_t(w) - 1]);
    }
    const qint64 di = dimension.x, dj = dimension.y;
    const qint64 jFirst = lower.y;
    CWorkerThreads::run(workers, [&](int w) {
        const size_t first = shares[size_t(w)], last = shares[size_t(w) + 1];
        if (first >= last)
            return;
        qint64 kLast = 0;
        for (size_t b = first; b < last; ++b)
            kLast = std::max<qint64>(kLast, nodes[size_t(leaves[b])].upper[2]);
        // The bricks crossing the layer, and per row of it those crossing
        // the row.
        std::vector<size_t> active;
        std::vector<std::vector<size_t>> rows(size_t(upper.y - lower.y + 1));
        size_t next = first;
        for (qint64 k = nodes[size_t(leaves[first])].lower[2]; k <= kLast; ++k) {
            bool changed = false;
            for (; next < last && nodes[size_t(leaves[next])].lower[2] <= k; ++next) {
                active.push_back(next);
                changed = true;
            }
            const size_t kept = active.size();
            active.erase(std::remove_if(active.begin(), active.end(),
                                        [&](size_t b) { return nodes[size_t(leaves[b])].upper[2] < k; }),
                         active.end());
            if (changed || kept != active.size()) {
                for (std::vector<size_t>& row : rows)
                    row.clear();
                for (size_t b : active) {
                    const SNode& node = nodes[size_t(leaves[b])];
                    for (qint64 j = node.lower[1]; j <= node.upper[1]; ++j)
                        rows[size_t(j - jFirst)].push_back(b);
                }
            }
            for (size_t r = 0; r < rows.size(); ++r) {
                const qint64 j = jFirst + qint64(r);
                const qint64 row = -offset.x + di * ((j - offset.y) + dj * (k - offset.z));
                const T* x = xyz[0] + row;
                const T* y = xyz[1] + row;
                const T* z = xyz[2] + row;
                for (size_t b : rows[r]) {
                    const SNode& node = nodes[size_t(leaves[b])];
                    widenByRow(x, y, z, qint64(node.lower[0]), qint64(node.upper[0]), bounds.data() + 6 * b);
                }
            }
        }
    });
    for (size_t b = 0; b < leaves.size(); ++b) {
        SNode& node = nodes[size_t(leaves[b])];
        for (int a = 0; a < 3; ++a) {
            node.low[a] = floatDown(bounds[6 * b + a]);
            node.high[a] = floatUp(bounds[6 * b + 3 + a]);
        }
    }
    // A part's bounds are its halves' (they follow it, so a backward pass
    // meets them first).
    for (size_t n = nodes.size(); n-- > 0;) {
        SNode& node = nodes[n];
        if (node.next == qint32(n + 1))
            continue;
        const SNode& first = nodes[n + 1];
        const SNode& second = nodes[size_t(first.next)];
        for (int a = 0; a < 3; ++a) {
            node.low[a] = std::min(first.low[a], second.low[a]);
            node.high[a] = std::max(first.high[a], second.high[a]);
        }
    }
    bricks.m_lower = lower;
    bricks.m_upper = upper;
    bricks.m_largestBrick = largest;
    nodes.shrink_to_fit();
    bricks.m_nodes = std::move(nodes);
    return bricks;
}

template CCutBricks CCutBricks::build<double>(const IVector3D&, const IVector3D&, const double* const*,
                                              const IVector3D&, const IVector3D&, unsigned);
template CCutBricks CCutBricks::build<float>(const IVector3D&, const IVector3D&, const float* const*,
                                             const IVector3D&, const IVector3D&, unsigned);

void CCutBricks::reached(const double* plane, std::vector<qint32>& bricks) const
{
    bricks.clear();
    // The cut's value (a x + b y) + c z + d of a point rounds by a few
    // units of the largest term; the bound keeps clear of that by far.
    const double epsilon = 16.0 * std::numeric_limits<double>::epsilon();
    const size_t count = m_nodes.size();
    for (size_t n = 0; n < count;) {
        const SNode& node = m_nodes[n];
        double low = plane[3], high = plane[3], size = std::fabs(plane[3]);
        for (int a = 0; a < 3; ++a) {
            const double c = plane[a], lo = double(node.low[a]), hi = double(node.high[a]);
            low += c >= 0.0 ? c * lo : c * hi;
            high += c >= 0.0 ? c * hi : c * lo;
            size += std::fabs(c) * std::max(std::fabs(lo), std::fabs(hi));
        }
        const double margin = epsilon * size;
        // Not a number (open bounds times a zero coefficient) reaches.
        if (low > margin || high < -margin) {
            n = size_t(node.next);
            continue;
        }
        if (node.next == qint32(n + 1))
            bricks.push_back(qint32(n));
        ++n;
    }
}
