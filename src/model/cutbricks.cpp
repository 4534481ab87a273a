// CCutBricks: the cut's division of a box, the bounds of its bricks' points
// and the bricks a plane may cross.
#include "model/cutbricks.h"

#include "core/largearray.h"
#include "core/workerthreads.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__clang__) || defined(__GNUC__))
#include <immintrin.h>
// The bounds of the columns are read four points at a time on processors
// with AVX2 (chosen when the program runs; the build targets plain x86-64).
#define ORVEL_CUT_BRICKS_AVX2 1
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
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

// The bounds of the columns of a strip of rows: per point of a row, the
// lowest and highest of each coordinate over the rows read so far, six
// arrays of width values (low x, y, z, then high x, y, z). A coordinate
// that is not a number is passed over: a cell with such a corner is cut
// only by its other corners' values.
struct SColumns
{
    std::vector<double> values;
    qint64 width = 0;

    void reset(qint64 columns)
    {
        width = columns;
        values.resize(size_t(6 * columns));
    }
    double* low(int a) { return values.data() + a * width; }
    double* high(int a) { return values.data() + (3 + a) * width; }
};

// Sets the columns of the points from to last of a row (the columns' first
// that of point offset) to the bounds of those points of count rows of
// coordinates (each the next's stride values on), when first, or widens
// them by those points.
template <class T>
void widenColumns(const T* const* rows, qint64 stride, qint64 count, qint64 from, qint64 last, bool first,
                  SColumns& columns, qint64 offset)
{
    for (int a = 0; a < 3; ++a) {
        double* low = columns.low(a) - offset;
        double* high = columns.high(a) - offset;
        if (first) {
            for (qint64 i = from; i <= last; ++i) {
                low[i] = std::numeric_limits<double>::infinity();
                high[i] = -std::numeric_limits<double>::infinity();
            }
        }
        const T* values = rows[a];
        for (qint64 r = 0; r < count; ++r, values += stride) {
            for (qint64 i = from; i <= last; ++i) {
                const double p = double(values[i]);
                low[i] = p < low[i] ? p : low[i];
                high[i] = p > high[i] ? p : high[i];
            }
        }
    }
}

#ifdef ORVEL_CUT_BRICKS_AVX2
// widenColumns<double> four columns at a time, for runs of at least four
// columns: the same comparisons (AVX2 takes the second operand where
// either is not a number, as SSE2 does), so the same bounds.
__attribute__((target("avx2"))) void widenColumnsAvx2(const double* const* rows, qint64 stride, qint64 count,
                                                      qint64 from, qint64 last, bool first, SColumns& columns,
                                                      qint64 offset)
{
    const __m256d inf = _mm256_set1_pd(std::numeric_limits<double>::infinity());
    const __m256d negInf = _mm256_set1_pd(-std::numeric_limits<double>::infinity());
    double* const lx = columns.low(0) - offset;
    double* const ly = columns.low(1) - offset;
    double* const lz = columns.low(2) - offset;
    double* const hx = columns.high(0) - offset;
    double* const hy = columns.high(1) - offset;
    double* const hz = columns.high(2) - offset;
    const double* x = rows[0];
    const double* y = rows[1];
    const double* z = rows[2];
    for (qint64 r = 0; r < count; ++r, x += stride, y += stride, z += stride) {
        const bool fresh = first && r == 0;
        for (qint64 i = from;; i += 4) {
            if (i + 3 > last)
                i = last - 3;
            const __m256d px = _mm256_loadu_pd(x + i), py = _mm256_loadu_pd(y + i), pz = _mm256_loadu_pd(z + i);
            if (fresh) {
                _mm256_storeu_pd(lx + i, _mm256_min_pd(px, inf));
                _mm256_storeu_pd(ly + i, _mm256_min_pd(py, inf));
                _mm256_storeu_pd(lz + i, _mm256_min_pd(pz, inf));
                _mm256_storeu_pd(hx + i, _mm256_max_pd(px, negInf));
                _mm256_storeu_pd(hy + i, _mm256_max_pd(py, negInf));
                _mm256_storeu_pd(hz + i, _mm256_max_pd(pz, negInf));
            } else {
                _mm256_storeu_pd(lx + i, _mm256_min_pd(px, _mm256_loadu_pd(lx + i)));
                _mm256_storeu_pd(ly + i, _mm256_min_pd(py, _mm256_loadu_pd(ly + i)));
                _mm256_storeu_pd(lz + i, _mm256_min_pd(pz, _mm256_loadu_pd(lz + i)));
                _mm256_storeu_pd(hx + i, _mm256_max_pd(px, _mm256_loadu_pd(hx + i)));
                _mm256_storeu_pd(hy + i, _mm256_max_pd(py, _mm256_loadu_pd(hy + i)));
                _mm256_storeu_pd(hz + i, _mm256_max_pd(pz, _mm256_loadu_pd(hz + i)));
            }
            if (i + 3 >= last)
                break;
        }
    }
}

bool hasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

#ifdef __SSE2__
// Two columns at a time, the last pair of a run ending at its last column
// (a column widened twice by the same points is unchanged), row after row,
// the three coordinates together: the rows of a strip lie one after the
// other, so each coordinate array is read as one stream. The same
// comparisons, so the same bounds: min(a, b) is a < b ? a : b, max(a, b)
// a > b ? a : b.
template <>
void widenColumns<double>(const double* const* rows, qint64 stride, qint64 count, qint64 from, qint64 last,
                          bool first, SColumns& columns, qint64 offset)
{
    if (last == from) {
        for (int a = 0; a < 3; ++a) {
            double* low = columns.low(a) + (from - offset);
            double* high = columns.high(a) + (from - offset);
            if (first) {
                low[0] = std::numeric_limits<double>::infinity();
                high[0] = -std::numeric_limits<double>::infinity();
            }
            const double* values = rows[a] + from;
            for (qint64 r = 0; r < count; ++r, values += stride) {
                low[0] = *values < low[0] ? *values : low[0];
                high[0] = *values > high[0] ? *values : high[0];
            }
        }
        return;
    }
#ifdef ORVEL_CUT_BRICKS_AVX2
    if (last - from >= 3 && hasAvx2()) {
        widenColumnsAvx2(rows, stride, count, from, last, first, columns, offset);
        return;
    }
#endif
    const __m128d inf = _mm_set1_pd(std::numeric_limits<double>::infinity());
    const __m128d negInf = _mm_set1_pd(-std::numeric_limits<double>::infinity());
    double* const lx = columns.low(0) - offset;
    double* const ly = columns.low(1) - offset;
    double* const lz = columns.low(2) - offset;
    double* const hx = columns.high(0) - offset;
    double* const hy = columns.high(1) - offset;
    double* const hz = columns.high(2) - offset;
    const double* x = rows[0];
    const double* y = rows[1];
    const double* z = rows[2];
    for (qint64 r = 0; r < count; ++r, x += stride, y += stride, z += stride) {
        const bool fresh = first && r == 0;
        for (qint64 i = from;; i += 2) {
            if (i + 1 > last)
                i = last - 1;
            const __m128d px = _mm_loadu_pd(x + i), py = _mm_loadu_pd(y + i), pz = _mm_loadu_pd(z + i);
            if (fresh) {
                _mm_storeu_pd(lx + i, _mm_min_pd(px, inf));
                _mm_storeu_pd(ly + i, _mm_min_pd(py, inf));
                _mm_storeu_pd(lz + i, _mm_min_pd(pz, inf));
                _mm_storeu_pd(hx + i, _mm_max_pd(px, negInf));
                _mm_storeu_pd(hy + i, _mm_max_pd(py, negInf));
                _mm_storeu_pd(hz + i, _mm_max_pd(pz, negInf));
            } else {
                _mm_storeu_pd(lx + i, _mm_min_pd(px, _mm_loadu_pd(lx + i)));
                _mm_storeu_pd(ly + i, _mm_min_pd(py, _mm_loadu_pd(ly + i)));
                _mm_storeu_pd(lz + i, _mm_min_pd(pz, _mm_loadu_pd(lz + i)));
                _mm_storeu_pd(hx + i, _mm_max_pd(px, _mm_loadu_pd(hx + i)));
                _mm_storeu_pd(hy + i, _mm_max_pd(py, _mm_loadu_pd(hy + i)));
                _mm_storeu_pd(hz + i, _mm_max_pd(pz, _mm_loadu_pd(hz + i)));
            }
            if (i + 1 >= last)
                break;
        }
    }
}
#endif

// Widens the bounds box by the columns from to last (the columns' first
// at column offset).
void widenByColumns(SColumns& columns, qint64 offset, qint64 from, qint64 last, double* box)
{
#ifdef __SSE2__
    if (last > from) {
        for (int a = 0; a < 3; ++a) {
            const double* low = columns.low(a) - offset;
            const double* high = columns.high(a) - offset;
            __m128d l = _mm_load_pd(lowLanes(box, a)), h = _mm_load_pd(highLanes(box, a));
            for (qint64 i = from;; i += 2) {
                if (i + 1 > last)
                    i = last - 1;
                l = _mm_min_pd(_mm_loadu_pd(low + i), l);
                h = _mm_max_pd(_mm_loadu_pd(high + i), h);
                if (i + 1 >= last)
                    break;
            }
            _mm_store_pd(lowLanes(box, a), l);
            _mm_store_pd(highLanes(box, a), h);
        }
        return;
    }
#endif
    for (int a = 0; a < 3; ++a) {
        const double* low = columns.low(a) - offset;
        const double* high = columns.high(a) - offset;
        double& l = lowLanes(box, a)[0];
        double& h = highLanes(box, a)[0];
        for (qint64 i = from; i <= last; ++i) {
            l = low[i] < l ? low[i] : l;
            h = high[i] > h ? high[i] : h;
        }
    }
}

// A brick whose points are being read: its node and where it lies (its
// first row and point of a row, its last point of a row, its rows and its
// last layer).
struct SReading
{
    qint32 node;
    qint32 j, i, lastI, rows, lastK;

    bool operator<(const SReading& other) const { return j != other.j ? j < other.j : i < other.i; }
};

// Bricks of the same first layer, first row and rows being read, in the
// order of their first point of a row, with the bounds of the columns of
// their points read so far.
struct SGroup
{
    std::vector<SReading> bricks;
    // The runs of points along I the bricks cover (those that touch or
    // overlap joined), the first of them, where the columns start.
    std::vector<std::pair<qint64, qint64>> runs;
    qint64 spanFrom = 0;
    qint32 j = 0, rows = 0;
    // The next last layer of one of its bricks.
    qint32 nextEnd = 0;
    // Whether no layer has been read into the columns yet.
    bool fresh = true;
    SColumns columns;

    void start(const SReading* from, const SReading* to)
    {
        bricks.assign(from, to);
        runs.clear();
        nextEnd = std::numeric_limits<qint32>::max();
        for (const SReading& brick : bricks) {
            if (!runs.empty() && brick.i <= runs.back().second + 1)
                runs.back().second = std::max<qint64>(runs.back().second, brick.lastI);
            else
                runs.emplace_back(brick.i, brick.lastI);
            nextEnd = std::min(nextEnd, brick.lastK);
        }
        spanFrom = bricks.front().i;
        j = bricks.front().j;
        rows = bricks.front().rows;
        fresh = true;
    }
};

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
    // coordinates stream through about in the order they lie: each thread
    // takes the bricks that start in a range of layers and reads the layers
    // they cover. In a layer it reads the rows of each group of bricks
    // (those of one first layer, first row and rows) one after the other,
    // each row once for all the group's bricks, into the bounds of the
    // group's columns; a brick's bounds come from its columns at its last
    // layer.
    std::vector<qint32> leaves;
    for (qint64 n = 0; n < nodeCount; ++n)
        if (nodes[n].next == qint32(n + 1))
            leaves.push_back(qint32(n));
    // Grouped by their first K.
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
    CWorkerThreads::run(workers, [&](int w) {
        const size_t first = shares[size_t(w)], last = shares[size_t(w) + 1];
        if (first >= last)
            return;
        // The bricks being read, in groups of those with the same first
        // layer, first row and rows: a group's columns hold the bounds of
        // its bricks' points read so far (every layer from its first, its
        // rows, its runs of points along I), and a brick takes its bounds
        // from them at its last layer. Groups in the order of their first
        // row, so that a layer is read about in the order it lies.
        std::vector<std::unique_ptr<SGroup>> active, spare;
        std::vector<SReading> starting;
        size_t next = first;
        for (qint64 k = nodes[size_t(leaves[first])].lower[2]; next < last || !active.empty(); ++k) {
            // Layers no brick of the thread crosses are passed over.
            if (active.empty())
                k = nodes[size_t(leaves[next])].lower[2];
            if (next < last && nodes[size_t(leaves[next])].lower[2] == k) {
                starting.clear();
                for (; next < last && nodes[size_t(leaves[next])].lower[2] == k; ++next) {
                    const SNode& node = nodes[size_t(leaves[next])];
                    starting.emplace_back();
                    SReading& added = starting.back();
                    added.node = leaves[next];
                    added.j = node.lower[1];
                    added.i = node.lower[0];
                    added.lastI = node.upper[0];
                    added.rows = node.upper[1] - node.lower[1] + 1;
                    added.lastK = node.upper[2];
                }
                std::sort(starting.begin(), starting.end());
                for (size_t from = 0; from < starting.size();) {
                    size_t to = from + 1;
                    while (to < starting.size() && starting[to].j == starting[from].j
                           && starting[to].rows == starting[from].rows)
                        ++to;
                    std::unique_ptr<SGroup> group;
                    if (spare.empty()) {
                        group = std::make_unique<SGroup>();
                        group->columns.reset(di);
                    } else {
                        group = std::move(spare.back());
                        spare.pop_back();
                    }
                    group->start(starting.data() + from, starting.data() + to);
                    active.push_back(std::move(group));
                    from = to;
                }
                std::stable_sort(active.begin(), active.end(),
                                 [](const std::unique_ptr<SGroup>& p, const std::unique_ptr<SGroup>& q) {
                                     return p->j < q->j;
                                 });
            }
            const qint64 layer = -offset.x + di * (-offset.y + dj * (k - offset.z));
            bool ending = false;
            for (const auto& group : active) {
                const qint64 row = layer + di * group->j;
                const T* const rowStart[3] = {xyz[0] + row, xyz[1] + row, xyz[2] + row};
                for (const auto& run : group->runs)
                    widenColumns(rowStart, di, group->rows, run.first, run.second, group->fresh, group->columns,
                                 group->spanFrom);
                group->fresh = false;
                ending = ending || group->nextEnd == k;
            }
            if (!ending)
                continue;
            // The bricks read to their last layer get their bounds; groups
            // with none left go.
            for (auto& group : active) {
                if (group->nextEnd != k)
                    continue;
                qint32 nextEnd = std::numeric_limits<qint32>::max();
                for (const SReading& brick : group->bricks) {
                    if (brick.lastK > k) {
                        nextEnd = std::min(nextEnd, brick.lastK);
                        continue;
                    }
                    if (brick.lastK != k)
                        continue;
                    alignas(16) double box[kBoundsSize];
                    for (int l = 0; l < 6; ++l) {
                        box[l] = std::numeric_limits<double>::infinity();
                        box[6 + l] = -std::numeric_limits<double>::infinity();
                    }
                    widenByColumns(group->columns, group->spanFrom, brick.i, brick.lastI, box);
                    SNode& node = nodes[size_t(brick.node)];
                    for (int a = 0; a < 3; ++a) {
                        const double* low = box + 2 * a;
                        const double* high = low + 6;
                        node.low[a] = floatDown(low[1] < low[0] ? low[1] : low[0]);
                        node.high[a] = floatUp(high[1] > high[0] ? high[1] : high[0]);
                    }
                }
                group->nextEnd = nextEnd;
                if (nextEnd == std::numeric_limits<qint32>::max())
                    spare.push_back(std::move(group));
            }
            active.erase(std::remove(active.begin(), active.end(), nullptr), active.end());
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
