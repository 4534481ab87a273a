// CCutBricks: the cut's division of a box, the bounds of its bricks' points
// and the bricks a plane may cross.
#include "model/cutbricks.h"

#include "core/largearray.h"
#include "core/workerthreads.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <new>
#include <utility>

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

// The running bounds of one brick's points, twelve values: per coordinate
// its lowest value so far, then per coordinate its highest, each held as two
// lanes that are joined at the end (lane 0 alone where rows are read one
// point at a time). 16-byte aligned.
constexpr size_t kBoundsSize = 12;

double* lowLanes(double* box, int a)
{
    return box + 2 * a;
}

double* highLanes(double* box, int a)
{
    return box + 6 + 2 * a;
}

// Widens the bounds by the points from to last of a row of coordinates. A
// coordinate that is not a number is passed over: a cell with such a corner
// is cut only by its other corners' values.
template <class T>
void widenByRow(const T* x, const T* y, const T* z, qint64 from, qint64 last, double* box)
{
    double lx = lowLanes(box, 0)[0], ly = lowLanes(box, 1)[0], lz = lowLanes(box, 2)[0];
    double hx = highLanes(box, 0)[0], hy = highLanes(box, 1)[0], hz = highLanes(box, 2)[0];
    for (qint64 i = from; i <= last; ++i) {
        const double px = double(x[i]), py = double(y[i]), pz = double(z[i]);
        lx = px < lx ? px : lx;
        ly = py < ly ? py : ly;
        lz = pz < lz ? pz : lz;
        hx = px > hx ? px : hx;
        hy = py > hy ? py : hy;
        hz = pz > hz ? pz : hz;
    }
    lowLanes(box, 0)[0] = lx;
    lowLanes(box, 1)[0] = ly;
    lowLanes(box, 2)[0] = lz;
    highLanes(box, 0)[0] = hx;
    highLanes(box, 1)[0] = hy;
    highLanes(box, 2)[0] = hz;
}

#ifdef __SSE2__
// Two points at a time, the last pair ending at the row's last point (a
// point read twice changes no bound); the same comparisons, so the same
// bounds.
template <>
void widenByRow<double>(const double* x, const double* y, const double* z, qint64 from, qint64 last, double* box)
{
    if (last == from) {
        // min(a, b) is a < b ? a : b, max(a, b) a > b ? a : b.
        const __m128d px = _mm_load1_pd(x + from), py = _mm_load1_pd(y + from), pz = _mm_load1_pd(z + from);
        _mm_store_pd(lowLanes(box, 0), _mm_min_pd(px, _mm_load_pd(lowLanes(box, 0))));
        _mm_store_pd(lowLanes(box, 1), _mm_min_pd(py, _mm_load_pd(lowLanes(box, 1))));
        _mm_store_pd(lowLanes(box, 2), _mm_min_pd(pz, _mm_load_pd(lowLanes(box, 2))));
        _mm_store_pd(highLanes(box, 0), _mm_max_pd(px, _mm_load_pd(highLanes(box, 0))));
        _mm_store_pd(highLanes(box, 1), _mm_max_pd(py, _mm_load_pd(highLanes(box, 1))));
        _mm_store_pd(highLanes(box, 2), _mm_max_pd(pz, _mm_load_pd(highLanes(box, 2))));
        return;
    }
    __m128d lx = _mm_load_pd(lowLanes(box, 0)), ly = _mm_load_pd(lowLanes(box, 1)), lz = _mm_load_pd(lowLanes(box, 2));
    __m128d hx = _mm_load_pd(highLanes(box, 0)), hy = _mm_load_pd(highLanes(box, 1)), hz = _mm_load_pd(highLanes(box, 2));
    for (qint64 i = from;; i += 2) {
        if (i + 1 > last)
            i = last - 1;
        const __m128d px = _mm_loadu_pd(x + i), py = _mm_loadu_pd(y + i), pz = _mm_loadu_pd(z + i);
        lx = _mm_min_pd(px, lx);
        ly = _mm_min_pd(py, ly);
        lz = _mm_min_pd(pz, lz);
        hx = _mm_max_pd(px, hx);
        hy = _mm_max_pd(py, hy);
        hz = _mm_max_pd(pz, hz);
        if (i + 1 >= last)
            break;
    }
    _mm_store_pd(lowLanes(box, 0), lx);
    _mm_store_pd(lowLanes(box, 1), ly);
    _mm_store_pd(lowLanes(box, 2), lz);
    _mm_store_pd(highLanes(box, 0), hx);
    _mm_store_pd(highLanes(box, 1), hy);
    _mm_store_pd(highLanes(box, 2), hz);
}
#endif

// Whether the box lower..upper is a brick: at most kBrickCells cells, or
// one cell thick along an axis.
bool isBrick(const IVector3D& extent)
{
    const qint64 cells = std::max<qint64>(extent.x, 1) * std::max<qint64>(extent.y, 1) * std::max<qint64>(extent.z, 1);
    return extent.x == 1 || extent.y == 1 || extent.z == 1 || cells <= CCutBricks::kBrickCells;
}


// The number of parts of boxes and all their parts, kept per extent: from
// a first point of no negative index, a box's division follows from its
// extent alone (the first half takes the lower half of the longest side,
// rounded down), and the boxes of one level of a division share a few
// extents.
class CPartCounts
{
public:
    qint64 of(const IVector3D& lower, const IVector3D& upper)
    {
        if (upper == lower)
            return 0;
        if (isBrick(upper - lower))
            return 1;
        const bool byExtent = lower.x >= 0 && lower.y >= 0 && lower.z >= 0;
        const IVector3D extent = upper - lower;
        if (byExtent) {
            for (const auto& known : m_known)
                if (known.first == extent)
                    return known.second;
        }
        IVector3D firstUpper, secondLower;
        CCutBricks::halve(lower, upper, firstUpper, secondLower);
        const qint64 count = 1 + of(lower, firstUpper) + of(secondLower, upper);
        if (byExtent)
            m_known.emplace_back(extent, count);
        return count;
    }

private:
    std::vector<std::pair<IVector3D, qint64>> m_known;
};

// Writes the box lower..upper and its parts from index at on, in the order
// the cut visits them; returns the index past them. largest grows to the
// points of the largest brick.
qint64 divide(CCutBricks::SNode* nodes, qint64 at, const IVector3D& lower, const IVector3D& upper, qint64& largest)
{
    if (upper == lower)
        return at;
    CCutBricks::SNode& node = nodes[at];
    for (int a = 0; a < 3; ++a) {
        node.lower[a] = qint32(lower[a]);
        node.upper[a] = qint32(upper[a]);
    }
    const IVector3D extent = upper - lower;
    if (isBrick(extent)) {
        node.next = qint32(at + 1);
        largest = std::max(largest, (extent.x + 1) * (extent.y + 1) * (extent.z + 1));
        return at + 1;
    }
    IVector3D firstUpper, secondLower;
    CCutBricks::halve(lower, upper, firstUpper, secondLower);
    const qint64 end = divide(nodes, divide(nodes, at + 1, lower, firstUpper, largest), secondLower, upper, largest);
    node.next = qint32(end);
    return end;
}

// A box whose parts one thread writes, from index at on.
struct SDivision
{
    qint64 at;
    IVector3D lower, upper;
};

// Writes the top levels of the division of lower..upper from index at on
// and leaves the boxes below them, with where their parts go, to divisions;
// returns the index past the whole division.
qint64 planDivision(CCutBricks::SNode* nodes, qint64 at, const IVector3D& lower, const IVector3D& upper, int depth,
                    CPartCounts& counts, std::vector<SDivision>& divisions)
{
    if (upper == lower)
        return at;
    if (depth == 0 || isBrick(upper - lower)) {
        divisions.push_back(SDivision{at, lower, upper});
        return at + counts.of(lower, upper);
    }
    CCutBricks::SNode& node = nodes[at];
    for (int a = 0; a < 3; ++a) {
        node.lower[a] = qint32(lower[a]);
        node.upper[a] = qint32(upper[a]);
    }
    IVector3D firstUpper, secondLower;
    CCutBricks::halve(lower, upper, firstUpper, secondLower);
    const qint64 middle = planDivision(nodes, at + 1, lower, firstUpper, depth - 1, counts, divisions);
    const qint64 end = planDivision(nodes, middle, secondLower, upper, depth - 1, counts, divisions);
    node.next = qint32(end);
    return end;
}

// Writes the division of lower..upper from index 0 on, on up to threads
// threads; returns the points of the largest brick.
qint64 divideOnThreads(CCutBricks::SNode* nodes, const IVector3D& lower, const IVector3D& upper, unsigned threads,
                       CPartCounts& counts)
{
    // Levels of the division written before its boxes go to the threads.
    constexpr int kPlannedLevels = 5;
    std::vector<SDivision> divisions;
    planDivision(nodes, 0, lower, upper, kPlannedLevels, counts, divisions);
    std::vector<qint64> largestOf(divisions.size(), 0);
    std::atomic<size_t> next{0};
    const int dividers = int(std::max<size_t>(1, std::min<size_t>(std::max(1u, threads), divisions.size())));
    CWorkerThreads::run(dividers, [&](int) {
        for (size_t d = next++; d < divisions.size(); d = next++)
            divide(nodes, divisions[d].at, divisions[d].lower, divisions[d].upper, largestOf[d]);
    });
    return largestOf.empty() ? 0 : *std::max_element(largestOf.begin(), largestOf.end());
}

} // namespace

void CCutBricks::halve(const IVector3D& lower, const IVector3D& upper, IVector3D& firstUpper, IVector3D& secondLower)
{
    const IVector3D extent = upper - lower;
    int direction = 0;
    if (extent.y > extent[direction])
        direction = 1;
    if (extent.z > extent[direction])
        direction = 2;
    const qint64 middle = (lower[direction] + upper[direction]) / 2;
    firstUpper = upper;
    firstUpper[direction] = middle;
    secondLower = lower;
    secondLower[direction] = middle;
}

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
    CPartCounts counts;
    const qint64 nodeCount = counts.of(lower, upper);
    if (nodeCount < 2 || nodeCount >= std::numeric_limits<qint32>::max())
        return bricks;
    // The parts are written on the threads (their pages first touched
    // there): the top levels here, the boxes below them each by one thread.
    std::unique_ptr<SNode, SRelease> nodeStore(CLargeArray::allocate<SNode>(nodeCount));
    if (!nodeStore)
        throw std::bad_alloc();
    SNode* const nodes = nodeStore.get();
    const qint64 largest = divideOnThreads(nodes, lower, upper, threads, counts);

    // The bricks' bounds, read layer by layer along K so that the
    // coordinates stream through in the order they lie: each thread takes
    // the bricks that start in a range of layers and reads the layers they
    // cover, in each layer row after row, each row for the bricks it
    // crosses.
    std::vector<qint32> leaves;
    for (qint64 n = 0; n < nodeCount; ++n)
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
    // Each thread sets and reads the bounds of its own bricks (the storage
    // is 16-byte aligned, and a box is a whole number of 16-byte pairs).
    const std::unique_ptr<double, void (*)(void*)> bounds(
        CLargeArray::allocate<double>(qint64(kBoundsSize * leaves.size())), &CLargeArray::release);
    if (!bounds)
        throw std::bad_alloc();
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
        for (size_t b = first; b < last; ++b) {
            kLast = std::max<qint64>(kLast, nodes[size_t(leaves[b])].upper[2]);
            for (int l = 0; l < 6; ++l) {
                bounds.get()[kBoundsSize * b + size_t(l)] = std::numeric_limits<double>::infinity();
                bounds.get()[kBoundsSize * b + 6 + size_t(l)] = -std::numeric_limits<double>::infinity();
            }
        }
        // The bricks crossing the layer, and per row of it the stretches of
        // the row that those crossing it cover, from its start to its end.
        struct SStretch
        {
            qint64 from, last;
            double* box;
        };
        std::vector<size_t> active;
        std::vector<std::vector<SStretch>> rows(size_t(upper.y - lower.y + 1));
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
                // Taken in the order of their first I, the bricks leave
                // every row's stretches in that order too.
                std::sort(active.begin(), active.end(), [&](size_t a, size_t b) {
                    return nodes[size_t(leaves[a])].lower[0] < nodes[size_t(leaves[b])].lower[0];
                });
                for (std::vector<SStretch>& row : rows)
                    row.clear();
                for (size_t b : active) {
                    const SNode& node = nodes[size_t(leaves[b])];
                    for (qint64 j = node.lower[1]; j <= node.upper[1]; ++j)
                        rows[size_t(j - jFirst)].push_back(
                            SStretch{node.lower[0], node.upper[0], bounds.get() + kBoundsSize * b});
                }
            }
            for (size_t r = 0; r < rows.size(); ++r) {
                const qint64 j = jFirst + qint64(r);
                const qint64 row = -offset.x + di * ((j - offset.y) + dj * (k - offset.z));
                const T* x = xyz[0] + row;
                const T* y = xyz[1] + row;
                const T* z = xyz[2] + row;
                for (const SStretch& stretch : rows[r])
                    widenByRow(x, y, z, stretch.from, stretch.last, stretch.box);
            }
        }
        for (size_t b = first; b < last; ++b) {
            SNode& node = nodes[size_t(leaves[b])];
            for (int a = 0; a < 3; ++a) {
                const double* low = bounds.get() + kBoundsSize * b + 2 * a;
                const double* high = low + 6;
                node.low[a] = floatDown(low[1] < low[0] ? low[1] : low[0]);
                node.high[a] = floatUp(high[1] > high[0] ? high[1] : high[0]);
            }
        }
    });
    // A part's bounds are its halves' (they follow it, so a backward pass
    // meets them first).
    for (size_t n = size_t(nodeCount); n-- > 0;) {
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
    bricks.m_nodes = std::move(nodeStore);
    bricks.m_nodeCount = size_t(nodeCount);
    return bricks;
}

template CCutBricks CCutBricks::build<double>(const IVector3D&, const IVector3D&, const double* const*,
                                              const IVector3D&, const IVector3D&, unsigned);
template CCutBricks CCutBricks::build<float>(const IVector3D&, const IVector3D&, const float* const*,
                                             const IVector3D&, const IVector3D&, unsigned);

qint64 CCutBricks::getMemoryBytes() const
{
    return m_nodeCount == 0 ? 0 : qint64(CLargeArray::allocatedBytes(m_nodeCount * sizeof(SNode)));
}

void CCutBricks::SRelease::operator()(SNode* nodes) const
{
    CLargeArray::release(nodes);
}

void CCutBricks::reached(const double* plane, std::vector<qint32>& bricks) const
{
    bricks.clear();
    // The cut's value (a x + b y) + c z + d of a point rounds by a few
    // units of the largest term; the bound keeps clear of that by far.
    const double epsilon = 16.0 * std::numeric_limits<double>::epsilon();
    const size_t count = m_nodeCount;
    for (size_t n = 0; n < count;) {
        const SNode& node = m_nodes.get()[n];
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
