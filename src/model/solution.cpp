// CSolution: the structured solution base (index rules, lazy ranges, value
// searches, lookup blocks and inverse-distance interpolation).
#include "model/solution.h"

#include "core/vectorstorage.h"
#include "core/workerthreads.h"
#include "model/grid.h"
#include "model/heldsolutionvalues.h"
#include "model/solutionmanager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Relative comparison, with an absolute limit of 1e-12 when either side is zero, where a relative
// one would accept nothing but zero. 1000 and 1000.0000000001 differ by about 1e-10, which scaled
// gives 100, below 1000, so they are equal. A scaled difference that overflows to infinity counts
// as unequal.
bool nearlyEqual(double a, double b)
{
    if (a == 0.0)
        return std::fabs(b) <= 1e-12;
    if (b == 0.0)
        return std::fabs(a) <= 1e-12;
    return std::fabs(a - b) * 1e12 <= std::min(std::fabs(a), std::fabs(b));
}

} // namespace

// Both ends must match: a range with only one end at its unset value counts as computed.
bool isSolutionRangeUnset(const QPair<double, double>& range)
{
    return nearlyEqual(range.first, kSolutionRangeUnsetMin) && nearlyEqual(range.second, kSolutionRangeUnsetMax);
}

void ISolution::Dispose()
{
    SolutionManager()->disposeSolution(this);
}

// Relies on allocateMemory, which refuses in the base interface, so a class without storage of its
// own returns false here. Zero values succeed without asking for a data pointer.
bool ISolution::allocateConstant(long long count, double value)
{
    if (!allocateMemory(count))
        return false;
    if (count == 0)
        return true;
    // Double data is tried only for double precision; without such a pointer the float array is
    // filled, and with neither the call fails.
    if (double* d = getPrecision() == PRECISION_DOUBLE ? getDoubleData() : nullptr) {
        std::fill_n(d, count, value);
        return true;
    }
    if (float* f = getFloatData()) {
        std::fill_n(f, count, float(value));
        return true;
    }
    return false;
}

CSolution::CSolution()
{
    for (auto& r : m_range)
        r = qMakePair(kSolutionRangeUnsetMin, kSolutionRangeUnsetMax);
    for (int c = 0; c < 3; ++c) {
        m_minIJK[c] = IVector3D(1, 1, 1);
        m_maxIJK[c] = IVector3D(1, 1, 1);
    }
}

// The destructor is pure virtual but still needs this body, because every derived destructor calls
// it. Deleting null is harmless when no blocks were built.
CSolution::~CSolution()
{
    delete m_lookupBlocks.load(std::memory_order_acquire);
}

// The scan runs on the first request that asks for it. With compute false the unset pair may come
// back, so callers must test it with isSolutionRangeUnset. An axis outside 0 to 2 is clamped.
QPair<double, double> CSolution::getRange(Axis_e axis, bool compute)
{
    const int c = std::clamp(int(axis), 0, 2);
    if (compute && isSolutionRangeUnset(m_range[c]))
        calculateMinMax();
    return m_range[c];
}

// A range given here no longer equals the unset pair, so getRange returns it without scanning the
// values.
void CSolution::setRange(Axis_e axis, double min, double max)
{
    m_range[std::clamp(int(axis), 0, 2)] = qMakePair(min, max);
}

void CSolution::setData(const QString& file, const long long& fileIndex, const long long& solutionIndex,
                        const IVector3D& dimension, const IVector3D& offset)
{
    m_fileName = file;
    m_fileIndex = fileIndex;
    m_solutionIndex = solutionIndex;
    m_dimension = dimension;
    m_offset = offset;
    m_firstIJK = offset;
    // The last index is inclusive: offset 1 and dimension 5 give 1 to 5. A dimension of 0 puts it
    // below the first, so loops over the box do not run.
    m_lastIJK = offset + dimension - IVector3D(1, 1, 1);
}

bool CSolution::getIsInsideRange(long long i, long long j, long long k) const
{
    const IVector3D o = getOffset();
    const IVector3D d = getDimension();
    return i >= o.x && i < o.x + d.x && j >= o.y && j < o.y + d.y && k >= o.z && k < o.z + d.z;
}

long long CSolution::getIndexDelta(Direction_e direction) const
{
    const IVector3D& d = *m_pDimension;
    if (direction == DIRECTION_I)
        return 1;
    if (direction == DIRECTION_J)
        return d.x;
    return d.x * d.y;
}

long long CSolution::getIJKInRangeList(const QPointF& range, QVector<IVector3D>& out)
{
    return getIJKInRangeList(QVector<QPointF>{range}, out);
}

// Counts the matches in a first pass and writes them in a second, so out is resized at most once.
// Range ends are inclusive, NaN matches nothing, and a point lying in several ranges is listed
// once. K varies fastest in the result.
long long CSolution::getIJKInRangeList(const QVector<QPointF>& ranges, QVector<IVector3D>& out)
{
    const IVector3D first = getFirstIJK();
    const IVector3D last = getLastIJK();
    auto matches = [&ranges](double v) {
        for (const QPointF& r : ranges) {
            if (r.x() <= v && v <= r.y())
                return true;
        }
        return false;
    };
    long long count = 0;
    for (int pass = 0; pass < 2; ++pass) {
        long long n = 0;
        for (long long i = first.x; i <= last.x; ++i)
            for (long long j = first.y; j <= last.y; ++j)
                for (long long k = first.z; k <= last.z; ++k) {
                    if (!matches(getScalar(i, j, k)))
                        continue;
                    if (pass == 1)
                        out[int(n)] = IVector3D(i, j, k);
                    ++n;
                }
        if (pass == 0) {
            count = n;
            if (count == 0)
                return 0;
            // The list grows but never shrinks, and without matches it is left untouched. Callers
            // must go by the returned count and not by the size of out.
            if (out.size() < count)
                out.resize(int(count));
        }
    }
    return count;
}

// The position is found by the same scan as the range, so an unset range is what triggers it.
IVector3D CSolution::getMinIJK(Axis_e axis)
{
    const int c = std::clamp(int(axis), 0, 2);
    if (isSolutionRangeUnset(m_range[c]))
        calculateMinMax();
    return m_minIJK[c];
}

IVector3D CSolution::getMaxIJK(Axis_e axis)
{
    const int c = std::clamp(int(axis), 0, 2);
    if (isSolutionRangeUnset(m_range[c]))
        calculateMinMax();
    return m_maxIJK[c];
}

void CSolution::calculateMinMax()
{
    calculateMinMax(false);
}

void CSolution::calculateMinMaxFinite()
{
    calculateMinMax(true);
}

// Scans the whole box once for all three components and stores the ranges only at the end.
// Comparisons are strict, so among equal values the first one met keeps its position, and a NaN
// never replaces a bound. A component without values keeps the offset as its position.
void CSolution::calculateMinMax(bool finiteOnly)
{
    double min[3];
    double max[3];
    for (int c = 0; c < 3; ++c) {
        m_minIJK[c] = m_maxIJK[c] = getOffset();
        min[c] = kSolutionRangeUnsetMin;
        max[c] = kSolutionRangeUnsetMax;
    }
    const IVector3D first = getFirstIJK();
    const IVector3D last = getLastIJK();
    for (long long i = first.x; i <= last.x; ++i)
        for (long long j = first.y; j <= last.y; ++j)
            for (long long k = first.z; k <= last.z; ++k) {
                if (!getIsValid(i, j, k))
                    continue;
                // Zeroed for each point, so a component that getVec does not write counts as 0 and
                // not as the previous point's value.
                double v[3] = {0, 0, 0};
                getVec(i, j, k, v);
                for (int c = 0; c < 3; ++c) {
                    if (finiteOnly && !std::isfinite(v[c]))
                        continue;
                    if (v[c] < min[c]) {
                        min[c] = v[c];
                        m_minIJK[c] = IVector3D(i, j, k);
                    }
                    if (v[c] > max[c]) {
                        max[c] = v[c];
                        m_maxIJK[c] = IVector3D(i, j, k);
                    }
                }
            }
    for (int c = 0; c < 3; ++c) {
        // Without a finite value the bounds are still crossed. The finite variant stores (0, 0),
        // which counts as computed; the plain one stores the unset pair, so the next request scans
        // again.
        if (finiteOnly && max[c] < min[c])
            min[c] = max[c] = 0.0;
        m_range[c] = qMakePair(min[c], max[c]);
    }
}

namespace {

// Value marking a point without a value: it never enters a block's range.
constexpr double kNoValue = 999999.0;
// Blocks over fewer points are built on the calling thread.
constexpr long long kParallelLookupPoints = 32 * 32 * 32;

// The blocks' grid: nI + 1 by nJ + 1 by nK + 1 blocks of step + 1 points
// (neighbours share a layer), the last of each row possibly empty.
struct SBlockGrid
{
    // o and last are the first and last points of the box, both inclusive.
    IVector3D o, last, step;
    long long nI = 0, nJ = 0, nK = 0;

    IVector3D lower(long long bI, long long bJ, long long bK) const
    {
        return o + IVector3D(bI * step.x, bJ * step.y, bK * step.z);
    }
    // Clamping to the last point makes end blocks shorter or empty. With offset 1 and step 4,
    // dimension 8 gives blocks 1 to 5, 5 to 8 and 9 to 8, the last one empty; dimension 9 gives 1
    // to 5, 5 to 9 and 9 to 9.
    IVector3D upper(const IVector3D& lo) const
    {
        return IVector3D(std::min(lo.x + step.x, last.x), std::min(lo.y + step.y, last.y),
                         std::min(lo.z + step.z, last.z));
    }
};

// Folds a row into the lowest and highest values met at each of its
// places (NaN and the marker left out), place by place so that the loop
// runs over whole vectors of values.
template <class Real>
void foldRow(const Real* __restrict row, long long count, double* __restrict smallest, double* __restrict largest)
{
    for (long long i = 0; i < count; ++i) {
        // 999999 is exact in float as well, so the marker is recognised in either precision.
        const double v = double(row[i]);
        // The marker folds in as the extreme number of the other side, which
        // changes nothing; a NaN compares false and leaves them as they are.
        const double low = v == kNoValue ? std::numeric_limits<double>::max() : v;
        const double high = v == kNoValue ? -std::numeric_limits<double>::max() : v;
        smallest[i] = low < smallest[i] ? low : smallest[i];
        largest[i] = largest[i] < high ? high : largest[i];
    }
}

// The blocks of layer bK of an array of values: their corners, and the
// range of each block that holds a value (min 1, max 0 for the others).
// The layer's planes of points are read whole, one after another; each row
// is folded place by place into the row of blocks it belongs to (and into
// the one below, which shares it), then each block takes the lowest and
// highest of its stretch. smallest and largest hold a row of places for
// every row of blocks.
template <class Real>
void scanLayer(const Real* values, const IVector3D& dimension, const SBlockGrid& g, long long bK,
               std::vector<double>& smallest, std::vector<double>& largest, IVector3D* blockLower,
               IVector3D* blockUpper, double* blockMin, double* blockMax)
{
    const long long rowBlocks = g.nI + 1;
    const long long rowLength = g.last.x - g.o.x + 1;
    const long long rows = g.last.y - g.o.y + 1;
    // The buffers are reused from layer to layer, so the extremes of the previous layer must be
    // wiped first.
    std::fill(smallest.begin(), smallest.end(), std::numeric_limits<double>::max());
    std::fill(largest.begin(), largest.end(), -std::numeric_limits<double>::max());
    const IVector3D layerLower = g.lower(0, 0, bK);
    const IVector3D layerUpper = g.upper(layerLower);
    for (long long k = layerLower.z; k <= layerUpper.z; ++k) {
        // Indexes count from the box's offset: the array's first value belongs to point o.
        const Real* plane = values + (k - g.o.z) * dimension.y * dimension.x;
        for (long long j = 0; j < rows; ++j) {
            const long long bJ = j / g.step.y;
            const Real* row = plane + j * dimension.x;
            foldRow(row, rowLength, smallest.data() + bJ * rowLength, largest.data() + bJ * rowLength);
            // A row on a block boundary belongs to two rows of blocks. With step 4, row 4 is
            // folded into block row 1 and again into block row 0, whose upper edge it is.
            if (bJ > 0 && j == bJ * g.step.y)
                foldRow(row, rowLength, smallest.data() + (bJ - 1) * rowLength,
                        largest.data() + (bJ - 1) * rowLength);
        }
    }
    for (long long bJ = 0; bJ <= g.nJ; ++bJ) {
        const double* rowSmallest = smallest.data() + bJ * rowLength;
        const double* rowLargest = largest.data() + bJ * rowLength;
        const long long b0 = (bK * (g.nJ + 1) + bJ) * rowBlocks;
        for (long long bI = 0; bI < rowBlocks; ++bI) {
            const IVector3D lo = g.lower(bI, bJ, bK);
            const IVector3D hi = g.upper(lo);
            blockLower[b0 + bI] = lo;
            blockUpper[b0 + bI] = hi;
            double low = std::numeric_limits<double>::max();
            double high = -std::numeric_limits<double>::max();
            // An empty block leaves low above high, as does a block with nothing but markers and
            // NaN, and both end up with min 1 and max 0.
            if (lo.y <= hi.y && lo.z <= hi.z) {
                for (long long i = lo.x - g.o.x; i <= hi.x - g.o.x; ++i) {
                    low = std::min(low, rowSmallest[i]);
                    high = std::max(high, rowLargest[i]);
                }
            }
            blockMin[b0 + bI] = low <= high ? low : 1.0;
            blockMax[b0 + bI] = low <= high ? high : 0.0;
        }
    }
}

// Divides by the step, so each of its components must be at least 1; prepareLookupStructure checks
// this before either way of building.
SBlockGrid blockGrid(const IVector3D& dimension, const IVector3D& offset, const IVector3D& step)
{
    SBlockGrid g;
    g.o = offset;
    g.last = offset + dimension - IVector3D(1, 1, 1);
    g.step = step;
    g.nI = dimension.x / step.x;
    g.nJ = dimension.y / step.y;
    g.nK = dimension.z / step.z;
    return g;
}

} // namespace

// The first build stays for the life of the solution: a later call returns at once, even with
// another step. The held array is tried first, and single reads are the fallback.
void CSolution::prepareLookupStructure(const IVector3D& step)
{
    if (lookupBlocks())
        return;
    if (step.x < 1 || step.y < 1 || step.z < 1)
        return;
    auto blocks = std::make_unique<SLookupBlocks>();
    // A refusal comes before anything is written to blocks, so the fallback starts from empty
    // lists. It sets the corners and marks every block as without values, then reads the points.
    if (!buildLookupBlocksFromArray(*blocks, step)) {
        const SBlockGrid g = blockGrid(getDimension(), getOffset(), step);
        const int count = int((g.nI + 1) * (g.nJ + 1) * (g.nK + 1));
        blocks->minIJK.resize(count);
        blocks->maxIJK.resize(count);
        blocks->min.fill(1.0, count);
        blocks->max.fill(0.0, count);
        int b = 0;
        for (long long bK = 0; bK <= g.nK; ++bK)
            for (long long bJ = 0; bJ <= g.nJ; ++bJ)
                for (long long bI = 0; bI <= g.nI; ++bI, ++b) {
                    blocks->minIJK[b] = g.lower(bI, bJ, bK);
                    blocks->maxIJK[b] = g.upper(blocks->minIJK[b]);
                }
        buildLookupBlocksThroughReads(*blocks);
    }
    // Published complete; a concurrent build that published first wins.
    SLookupBlocks* expected = nullptr;
    // On success the solution owns the blocks and the unique_ptr must let go of them. On failure
    // another thread's blocks are in place and these are freed on return.
    if (m_lookupBlocks.compare_exchange_strong(expected, blocks.get(), std::memory_order_acq_rel))
        blocks.release();
}

bool CSolution::buildLookupBlocksFromArray(SLookupBlocks& blocks, const IVector3D& step)
{
    const CHeldSolutionValues held(this);
    const CHeldSolutionValues::SLayout& layout = held.layout();
    const IVector3D d = getDimension();
    // The array can be read by position only if it covers exactly this solution's box and has a
    // value for every point of it; otherwise the offsets in scanLayer would reach other points or
    // run past the end.
    if (!held.isHeld() || layout.dimension != d || layout.offset != getOffset()
        || layout.count < d.x * d.y * d.z)
        return false;
    if (layout.kind != CHeldSolutionValues::SLayout::KIND_DOUBLE
        && layout.kind != CHeldSolutionValues::SLayout::KIND_FLOAT)
        return false;
    const SBlockGrid g = blockGrid(d, getOffset(), step);
    const long long layers = g.nK + 1;
    const long long count = (g.nI + 1) * (g.nJ + 1) * layers;
    // Every block is written by the thread of its layer, which first
    // touches the pages of its part.
    CVectorStorage::grow(blocks.minIJK, 0, count, count);
    CVectorStorage::grow(blocks.maxIJK, 0, count, count);
    CVectorStorage::grow(blocks.min, 0, count, count);
    CVectorStorage::grow(blocks.max, 0, count, count);
    // Below 32768 values a single worker is used.
    const unsigned threads = layout.count >= kParallelLookupPoints ? CGrid::usableThreads() : 1u;
    // The pointers are taken after the last resize and before the workers start: data() on a
    // shared QVector may detach, which must not happen while others write.
    IVector3D* blockLower = blocks.minIJK.data();
    IVector3D* blockUpper = blocks.maxIJK.data();
    double* blockMin = blocks.min.data();
    double* blockMax = blocks.max.data();
    // Layers of blocks handed out one at a time: each writes its own blocks.
    std::atomic<long long> next(0);
    // More workers than layers would have nothing to do, since a layer is the smallest unit handed
    // out.
    CWorkerThreads::run(int(std::min<long long>(threads, layers)), [&](int) {
        // Each worker has its own row buffers, one row of places for each row of blocks, and
        // reuses them for all its layers.
        const size_t places = size_t((g.nJ + 1) * d.x);
        std::vector<double> smallest(places);
        std::vector<double> largest(places);
        // next++ returns the value before the increment, so no two workers get the same layer and
        // no lock is needed.
        for (long long bK = next++; bK < layers; bK = next++) {
            if (layout.kind == CHeldSolutionValues::SLayout::KIND_DOUBLE)
                scanLayer(static_cast<const double*>(layout.values), d, g, bK, smallest, largest, blockLower,
                          blockUpper, blockMin, blockMax);
            else
                scanLayer(static_cast<const float*>(layout.values), d, g, bK, smallest, largest, blockLower,
                          blockUpper, blockMin, blockMax);
        }
    });
    return true;
}

// Any other solution: one value at a time through getScalar, on this thread.
void CSolution::buildLookupBlocksThroughReads(SLookupBlocks& blocks)
{
    const int count = blocks.min.size();
    for (int b = 0; b < count; ++b) {
        const IVector3D lo = blocks.minIJK[b];
        const IVector3D hi = blocks.maxIJK[b];
        // An empty block keeps the min 1 and max 0 it was prepared with.
        if (lo.x > hi.x || lo.y > hi.y || lo.z > hi.z)
            continue;
        double smallest = std::numeric_limits<double>::max();
        double largest = -std::numeric_limits<double>::max();
        for (long long k = lo.z; k <= hi.z; ++k)
            for (long long j = lo.y; j <= hi.y; ++j)
                for (long long i = lo.x; i <= hi.x; ++i) {
                    const double v = getScalar(i, j, k);
                    if (v == kNoValue)
                        continue;
                    // The running value must stay the first argument: std::min and std::max return
                    // the first one when the comparison is false, so a NaN leaves both bounds
                    // unchanged.
                    smallest = std::min(smallest, v);
                    largest = std::max(largest, v);
                }
        if (smallest <= largest) {
            blocks.min[b] = smallest;
            blocks.max[b] = largest;
        }
    }
}

// Without blocks, or for a block number out of range, this gives (1, 1, 1) and getBlockMaxIJK
// gives (0, 0, 0). Together they form an empty box, over which a loop does not run.
IVector3D CSolution::getBlockMinIJK(int block) const
{
    const SLookupBlocks* blocks = lookupBlocks();
    if (!blocks || block < 0 || block >= blocks->minIJK.size())
        return IVector3D(1, 1, 1);
    return blocks->minIJK[block];
}

IVector3D CSolution::getBlockMaxIJK(int block) const
{
    const SLookupBlocks* blocks = lookupBlocks();
    if (!blocks || block < 0 || block >= blocks->maxIJK.size())
        return IVector3D(0, 0, 0);
    return blocks->maxIJK[block];
}

// Null until the blocks are built. Afterwards the pointer holds as long as the solution, because
// published blocks are never replaced.
const IVector3D* CSolution::getBlockMinIJKList() const
{
    const SLookupBlocks* blocks = lookupBlocks();
    return !blocks || blocks->minIJK.isEmpty() ? nullptr : blocks->minIJK.constData();
}

const IVector3D* CSolution::getBlockMaxIJKList() const
{
    const SLookupBlocks* blocks = lookupBlocks();
    return !blocks || blocks->maxIJK.isEmpty() ? nullptr : blocks->maxIJK.constData();
}

// Lists the blocks whose range includes the value, ends included. Neighbours share a layer of
// points, so a value found there can list both. Blocks without values never match, since nothing
// is at least 1 and at most 0. Before prepareLookupStructure the list is empty.
QVector<long long> CSolution::getBlockList(double value) const
{
    QVector<long long> list;
    const SLookupBlocks* blocks = lookupBlocks();
    if (!blocks)
        return list;
    for (int b = 0; b < blocks->min.size(); ++b) {
        if (blocks->min[b] <= value && value <= blocks->max[b])
            list.append(b);
    }
    return list;
}

// Averages the up to 27 nodes around ijk, each weighted by the inverse of its distance to the
// point. Values 10 and 20 at distances 1 and 3 weigh 1 and 1/3 and give 12.5.
double CSolution::getInterpolatedScalar(DVector3D point, IVector3D ijk, IGrid* grid)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (!grid)
        return nan;
    // Node ranges around ijk, kept inside the block's own index range.
    const IVector3D d = getDimension();
    const IVector3D first = getOffset();
    const IVector3D last = first + d - IVector3D(1, 1, 1);
    long long lo[3];
    long long hi[3];
    for (int a = 0; a < 3; ++a) {
        // At a corner of the box only 8 of the 27 nodes remain. An ijk far outside leaves a
        // crossed range and thus no node.
        lo[a] = std::max(ijk[a] - 1, first[a]);
        hi[a] = std::min(ijk[a] + 1, last[a]);
    }
    if (lo[2] > hi[2])
        return nan;
    double weightSum = 0.0;
    double valueSum = 0.0;
    for (long long k = lo[2]; k <= hi[2]; ++k)
        for (long long j = lo[1]; j <= hi[1]; ++j)
            for (long long i = lo[0]; i <= hi[0]; ++i) {
                const DVector3D p = grid->getP(IVector3D(i, j, k));
                const double distance = (point - p).length();
                // On a node: that node's value (which need not be ijk's).
                if (distance <= 0.0)
                    return getScalar(i, j, k);
                const double w = 1.0 / distance;
                weightSum += w;
                valueSum += w * getScalar(i, j, k);
            }
    // No node visited leaves the weight sum at 0 and gives NaN. A NaN distance ends here too,
    // because the comparison with 0 is then false.
    return weightSum > 0.0 ? valueSum / weightSum : nan;
}
