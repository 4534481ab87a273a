// CSolutionPack: several blocks read as one, with the per-axis block lookup.
#include "model/solutionpack.h"

#include "model/internal/parentsolutions.h"

#include <algorithm>
#include <limits>

namespace {

// Above this many positions along an axis the slab is found by binary search
// instead of a table.
constexpr long long kMaxSlabTable = 1 << 16;

} // namespace

// Turns a position on one axis into a row number of the lookup. Slab s covers cuts[s] up to but
// not including cuts[s + 1]. With cuts 1, 11, 21, position 11 gives slab 1, while 0 and 21 are
// outside and give 2, the extra row after the last slab.
int CSolutionPack::SAxisSlabs::slab(long long position) const
{
    const int outside = int(cuts.size()) - 1;
    // Without cuts there is just one row, so the -1 from an empty list is raised to 0.
    if (cuts.size() < 2 || position < cuts.front() || position >= cuts.back())
        return std::max(outside, 0);
    if (!slabOfPosition.empty())
        return slabOfPosition[size_t(position - cuts.front())];
    // upper_bound finds the first cut beyond the position, so the slab starts one cut earlier. The
    // range check above ensures that such a cut exists on both sides.
    return int(std::upper_bound(cuts.begin(), cuts.end(), position) - cuts.begin()) - 1;
}

// The pack takes over one use of each block in the list and gives it back in its destructor. Its
// own extent is the box around all blocks, gaps included: blocks at offset 1 with 10 positions and
// at offset 12 with 4 give first 1, last 15 and dimension 15. A position inside that box may
// therefore belong to no block.
CSolutionPack::CSolutionPack(QVector<IStructredSolution*> blocks) : m_blockList(std::move(blocks))
{
    m_blockCount = m_blockList.size();
    if (m_blockCount > 0) {
        IVector3D first(std::numeric_limits<long long>::max(), std::numeric_limits<long long>::max(),
                        std::numeric_limits<long long>::max());
        IVector3D last(std::numeric_limits<long long>::min(), std::numeric_limits<long long>::min(),
                       std::numeric_limits<long long>::min());
        for (IStructredSolution* block : qAsConst(m_blockList)) {
            const IVector3D o = block->getOffset();
            const IVector3D d = block->getDimension();
            first = IVector3D(std::min(first.x, o.x), std::min(first.y, o.y), std::min(first.z, o.z));
            last = IVector3D(std::max(last.x, o.x + d.x - 1), std::max(last.y, o.y + d.y - 1),
                             std::max(last.z, o.z + d.z - 1));
        }
        m_offset = first;
        m_dimension = IVector3D(last.x - first.x + 1, last.y - first.y + 1, last.z - first.z + 1);
        m_firstIJK = m_offset;
        m_lastIJK = last;
    }
    m_precision = PRECISION_SINGLE;
    // One double block makes the whole pack double.
    for (IStructredSolution* block : qAsConst(m_blockList)) {
        if (block->getPrecision() == PRECISION_DOUBLE) {
            m_precision = PRECISION_DOUBLE;
            break;
        }
    }
    // Taken last: a non-const use of a shared list would detach it.
    m_pBlocks = m_blockList.constData();
    buildLookup();
}

CSolutionPack::~CSolutionPack()
{
    // The copy keeps the pointers alive for the loop after the members are cleared. A block listed
    // twice is disposed twice, once per entry.
    const QVector<IStructredSolution*> blocks = m_blockList;
    m_blockList.clear();
    m_pBlocks = nullptr;
    m_blockCount = 0;
    for (IStructredSolution* block : blocks)
        block->Dispose();
}

// Cuts each axis at the block borders and stores, per slab, a bit set of the blocks that cover it.
// Extents are read here once, from the constructor, and Initialize() does not refresh them, so
// blocks must report their final offset and dimension by then. Cuts are appended without clearing,
// so the method is meant to run once per pack.
void CSolutionPack::buildLookup()
{
    // Rounds up to whole 64-bit words: 64 blocks need one, 65 need two, and none gives 0, which
    // getSolution() tests for.
    m_wordCount = int((m_blockCount + 63) / 64);
    std::vector<bool> bounded(static_cast<size_t>(m_blockCount));
    std::vector<IVector3D> lower(static_cast<size_t>(m_blockCount));
    std::vector<IVector3D> upper(static_cast<size_t>(m_blockCount)); // one past the last position
    for (long long b = 0; b < m_blockCount; ++b) {
        IStructredSolution* block = m_pBlocks[b];
        bounded[size_t(b)] = block->getHasIJKExtent();
        lower[size_t(b)] = block->getOffset();
        const IVector3D d = block->getDimension();
        // A negative dimension counts as empty, so the upper end does not fall below the lower
        // one.
        upper[size_t(b)] = IVector3D(lower[size_t(b)].x + std::max(d.x, 0LL), lower[size_t(b)].y + std::max(d.y, 0LL),
                                     lower[size_t(b)].z + std::max(d.z, 0LL));
    }
    for (int axis = 0; axis < 3; ++axis) {
        auto component = [axis](const IVector3D& v) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); };
        SAxisSlabs& slabs = m_axis[axis];
        for (long long b = 0; b < m_blockCount; ++b) {
            // Blocks without an IJK extent have no borders to cut at, and blocks empty on this
            // axis cover no position.
            if (!bounded[size_t(b)] || component(lower[size_t(b)]) >= component(upper[size_t(b)]))
                continue;
            slabs.cuts.push_back(component(lower[size_t(b)]));
            slabs.cuts.push_back(component(upper[size_t(b)]));
        }
        std::sort(slabs.cuts.begin(), slabs.cuts.end());
        slabs.cuts.erase(std::unique(slabs.cuts.begin(), slabs.cuts.end()), slabs.cuts.end());
        const size_t slabCount = slabs.cuts.size() > 1 ? slabs.cuts.size() - 1 : 0;
        // One row more than there are slabs: the last serves positions outside all cuts.
        slabs.rows.assign((slabCount + 1) * size_t(m_wordCount), 0);
        for (long long b = 0; b < m_blockCount; ++b) {
            // Block 70, for example, is bit 6 of word 1.
            const uint64_t bit = uint64_t(1) << (b % 64);
            const size_t word = size_t(b / 64);
            if (!bounded[size_t(b)]) {
                // The loop includes the outside row, because a block without an extent can be
                // ruled out nowhere and must answer through its own getIsValid().
                for (size_t s = 0; s <= slabCount; ++s)
                    slabs.rows[s * size_t(m_wordCount) + word] |= bit;
                continue;
            }
            const long long lo = component(lower[size_t(b)]);
            const long long hi = component(upper[size_t(b)]);
            // The block gets no bit on this axis, so the AND in getSolution() drops it whatever
            // the other axes say.
            if (lo >= hi)
                continue;
            // Both ends are cuts themselves, so lower_bound hits them exactly. Blocks 1 to 10 and
            // 6 to 15 give cuts 1, 6, 11, 16; the first fills slabs 0 and 1, the second 1 and 2.
            const size_t first = size_t(std::lower_bound(slabs.cuts.begin(), slabs.cuts.end(), lo) - slabs.cuts.begin());
            const size_t end = size_t(std::lower_bound(slabs.cuts.begin(), slabs.cuts.end(), hi) - slabs.cuts.begin());
            for (size_t s = first; s < end; ++s)
                slabs.rows[s * size_t(m_wordCount) + word] |= bit;
        }
        // The table holds one entry per position, so its size follows the span of the axis and not
        // the number of blocks. When it stays empty, slab() searches the cuts instead.
        if (slabCount > 0 && slabs.cuts.back() - slabs.cuts.front() <= kMaxSlabTable) {
            slabs.slabOfPosition.resize(size_t(slabs.cuts.back() - slabs.cuts.front()));
            for (size_t s = 0; s < slabCount; ++s)
                for (long long p = slabs.cuts[s]; p < slabs.cuts[s + 1]; ++p)
                    slabs.slabOfPosition[size_t(p - slabs.cuts.front())] = int(s);
        }
    }
}

// Intersects the rows of the three axes, which leaves the blocks whose boxes hold the position,
// then asks those in list order. Where blocks overlap, the earliest valid one in the list wins, so
// the order given to the constructor matters. Returns null when no block accepts the position; the
// block returned carries no added use.
IStructredSolution* CSolutionPack::getSolution(const long long& i, const long long& j, const long long& k) const
{
    if (m_wordCount == 0)
        return nullptr;
    const uint64_t* rowI = &m_axis[0].rows[size_t(m_axis[0].slab(i)) * size_t(m_wordCount)];
    const uint64_t* rowJ = &m_axis[1].rows[size_t(m_axis[1].slab(j)) * size_t(m_wordCount)];
    const uint64_t* rowK = &m_axis[2].rows[size_t(m_axis[2].slab(k)) * size_t(m_wordCount)];
    for (int w = 0; w < m_wordCount; ++w) {
        uint64_t candidates = rowI[w] & rowJ[w] & rowK[w];
        while (candidates) {
            const int bit = __builtin_ctzll(candidates);
            IStructredSolution* block = m_pBlocks[w * 64 + bit];
            // The bits only speak for the box. The block can still reject a position within it,
            // and then the next candidate is tried.
            if (block->getIsValid(i, j, k))
                return block;
            // Clears the lowest set bit: 0110 becomes 0100, so bit 2 follows bit 1.
            candidates &= candidates - 1;
        }
    }
    return nullptr;
}

IStructredSolution* CSolutionPack::getSolution(const IVector3D& ijk) const { return getSolution(ijk.x, ijk.y, ijk.z); }

IStructredSolution* CSolutionPack::getSolution(const long long* ijk) const
{
    return getSolution(ijk[0], ijk[1], ijk[2]);
}

// Unfolds a flat index over the pack's box with i running fastest. With offset 1, 1, 1 and
// dimension 10, 5, 2, index 67 gives i = 1 + 7, j = 1 + 6 % 5 = 2 and k = 1 + 67 / 50 = 2. The
// lower limit of 1 prevents a division by zero for an empty pack.
IVector3D CSolutionPack::ijkOfIndex(long long index) const
{
    const long long di = std::max(m_dimension.x, 1LL);
    const long long dj = std::max(m_dimension.y, 1LL);
    return IVector3D(m_offset.x + index % di, m_offset.y + (index / di) % dj, m_offset.z + index / (di * dj));
}

IStructredSolution* CSolutionPack::getSolution(const long long& index) const { return getSolution(ijkOfIndex(index)); }

// There is no use count here: a single call ends the pack, which must have been created with new,
// and its destructor then releases the blocks.
void CSolutionPack::Dispose() { delete this; }

void CSolutionPack::Initialize()
{
    for (long long b = 0; b < m_blockCount; ++b)
        m_pBlocks[b]->Initialize();
}

bool CSolutionPack::getIsInitialized()
{
    for (long long b = 0; b < m_blockCount; ++b)
        if (!m_pBlocks[b]->getIsInitialized())
            return false;
    // Also the answer for a pack without blocks.
    return true;
}

void CSolutionPack::getVec(const long long& index, double* out) { getVec(ijkOfIndex(index), out); }
DVector3D CSolutionPack::getVec(const long long& index) { return getVec(ijkOfIndex(index)); }
double CSolutionPack::getScalar(const long long& index) { return getScalar(ijkOfIndex(index)); }

bool CSolutionPack::getIsValid(long long i, long long j, long long k) const { return getSolution(i, j, k) != nullptr; }

void CSolutionPack::getVec(long long i, long long j, long long k, double* out)
{
    // In a gap between blocks the output array keeps its old content, whereas the overloads that
    // return a vector give zeros.
    if (IStructredSolution* block = getSolution(i, j, k))
        block->getVec(i, j, k, out);
}

void CSolutionPack::getVec(const IVector3D& ijk, double* out) { getVec(ijk.x, ijk.y, ijk.z, out); }
void CSolutionPack::getVec(const long long* ijk, double* out) { getVec(ijk[0], ijk[1], ijk[2], out); }

DVector3D CSolutionPack::getVec(long long i, long long j, long long k)
{
    IStructredSolution* block = getSolution(i, j, k);
    return block ? block->getVec(i, j, k) : DVector3D(0, 0, 0);
}

DVector3D CSolutionPack::getVec(const IVector3D& ijk) { return getVec(ijk.x, ijk.y, ijk.z); }
DVector3D CSolutionPack::getVec(const long long* ijk) { return getVec(ijk[0], ijk[1], ijk[2]); }

double CSolutionPack::getScalar(long long i, long long j, long long k)
{
    IStructredSolution* block = getSolution(i, j, k);
    // A gap reads as 0.0, which looks like a real value; getIsValid() tells the two apart.
    return block ? block->getScalar(i, j, k) : 0.0;
}

double CSolutionPack::getScalar(const IVector3D& ijk) { return getScalar(ijk.x, ijk.y, ijk.z); }
double CSolutionPack::getScalar(const long long* ijk) { return getScalar(ijk[0], ijk[1], ijk[2]); }

// Merges the blocks' own ranges instead of visiting the values. For ranges 2 to 9 and 1 to 9, the
// minimum and its position come from the second block, the maximum from the first, since the
// strict comparisons keep the earlier block on a tie. Without blocks the range stays at its unset
// limits and both positions at the pack's offset.
void CSolutionPack::calculateMinMax()
{
    for (int c = 0; c < 3; ++c) {
        const Axis_e axis = Axis_e(c);
        QPair<double, double> range(kSolutionRangeUnsetMin, kSolutionRangeUnsetMax);
        IVector3D minIJK = m_offset;
        IVector3D maxIJK = m_offset;
        for (long long b = 0; b < m_blockCount; ++b) {
            IStructredSolution* block = m_pBlocks[b];
            // The range is requested with the compute flag set before the block is asked for the
            // positions of its extremes.
            const QPair<double, double> blockRange = block->getRange(axis, true);
            const IVector3D blockMin = block->getMinIJK(axis);
            const IVector3D blockMax = block->getMaxIJK(axis);
            if (blockRange.first < range.first) {
                range.first = blockRange.first;
                minIJK = blockMin;
            }
            if (blockRange.second > range.second) {
                range.second = blockRange.second;
                maxIJK = blockMax;
            }
        }
        m_range[c] = range;
        m_minIJK[c] = minIJK;
        m_maxIJK[c] = maxIJK;
    }
}

QVector<IStructredSolution*> CSolutionPack::getParentSolutionList() { return collectParentSolutions(m_blockList); }
