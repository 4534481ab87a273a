// CGridNode: construction by halving the longest index extent, point and pair searches.
#include "model/gridnode.h"

#include "core/largearray.h"
#include "model/grid.h"
#include "model/internal/pointreader.h"
#include "model/searchtreebuilder.h"

#include <array>
#include <map>
#include <memory>

namespace {

// Builds and searches a binary tree of boxes over an index range, halving the longest extent until
// no extent reaches 5. The sums here follow the same splitting rule without creating nodes, so
// sizes can be known from the range alone; this struct carries the two weights and the memo of one
// such sum. Children may also be built later through fillDeferred(), which runs its work once
// under a call_once flag. Point searches collect leaves, while pair searches stop earlier, at
// nodes whose m_iKind is 2.
struct SSubtreeSum
{
    qint64 perInner;
    qint64 (*perLeaf)(const IVector3D&);
    std::map<std::array<qint64, 3>, qint64> memo;
};

// Over a range whose lower corner is not negative: its middle lies half its
// extent (rounded down) past the lower end.
qint64 sumOverExtent(const IVector3D& extent, SSubtreeSum& sum)
{
    const int direction = CGridNode::splitDirection(IVector3D(0, 0, 0), extent);
    if (direction < 0)
        return sum.perLeaf(extent);
    // Equal extents give equal subtrees wherever they lie, so each distinct extent is summed only
    // once.
    const std::array<qint64, 3> key{extent.x, extent.y, extent.z};
    const auto found = sum.memo.find(key);
    if (found != sum.memo.end())
        return found->second;
    IVector3D first = extent, second = extent;
    first[direction] = extent[direction] / 2;
    second[direction] = extent[direction] - first[direction];
    const qint64 total = sum.perInner + sumOverExtent(first, sum) + sumOverExtent(second, sum);
    sum.memo.emplace(key, total);
    return total;
}

qint64 sumOverRange(const IVector3D& lower, const IVector3D& upper, SSubtreeSum& sum)
{
    const int direction = CGridNode::splitDirection(lower, upper);
    if (direction < 0)
        return sum.perLeaf(upper - lower);
    // Integer division rounds toward zero, so a negative range may split differently from its
    // extent: -10 to 5 has its middle at -2, giving 8 and 7, while 0 to 15 gives 7 and 8. Such
    // ranges are split by their real corners until the lower corner is non-negative.
    if (lower.x >= 0 && lower.y >= 0 && lower.z >= 0)
        return sumOverExtent(upper - lower, sum);
    const long long mid = (lower[direction] + upper[direction]) / 2;
    IVector3D firstUpper = upper;
    firstUpper[direction] = mid;
    IVector3D secondLower = lower;
    secondLower[direction] = mid;
    return sum.perInner + sumOverRange(lower, firstUpper, sum) + sumOverRange(secondLower, upper, sum);
}

} // namespace

CGridNode::CGridNode(IGrid* grid, const IVector3D& lower, const IVector3D& upper)
{
    for (int a = 0; a < 3; ++a) {
        m_range[a] = lower[a];
        m_range[3 + a] = upper[a];
    }
    grid->CalculateMinMax(m_range, m_range + 3, m_box, m_box + 3, 0.0);

    const int longest = splitDirection(lower, upper);
    if (longest >= 0) {
        // Kind 2 marks an inner node with a longest extent of 5 to 24; it still has children, but
        // the pair search does not descend into them.
        if (upper[longest] - lower[longest] <= 24)
            m_iKind = 2;
        // Both halves keep the middle index, so no cell between them is lost: 0 to 9 becomes 0 to
        // 4 and 4 to 9.
        const long long mid = (lower[longest] + upper[longest]) / 2;
        IVector3D firstUpper = upper;
        firstUpper[longest] = mid;
        IVector3D secondLower = lower;
        secondLower[longest] = mid;
        // A second half that cannot be built frees the first: a constructor
        // that throws runs no destructor.
        std::unique_ptr<CGridNode> first(new CGridNode(grid, lower, firstUpper));
        m_pSecond = new CGridNode(grid, secondLower, upper);
        m_pFirst = first.release();
    }
}

// Takes ownership of the two children, which ClearData() deletes, and copies the six box values,
// minima first, instead of asking the grid.
CGridNode::CGridNode(const IVector3D& lower, const IVector3D& upper, const double* box, CGridNode* first,
                     CGridNode* second)
    : m_pFirst(first), m_pSecond(second)
{
    for (int a = 0; a < 3; ++a) {
        m_range[a] = lower[a];
        m_range[3 + a] = upper[a];
    }
    for (int b = 0; b < 6; ++b)
        m_box[b] = box[b];
    const int longest = splitDirection(lower, upper);
    if (longest >= 0 && upper[longest] - lower[longest] <= 24)
        m_iKind = 2;
}

// Ties go to the lower axis because the comparisons are strict. An extent of 5 still splits, into
// 2 and 3, and 4 does not; the constructors and the sums must share this rule or their trees would
// differ.
int CGridNode::splitDirection(const IVector3D& lower, const IVector3D& upper)
{
    const long long extent[3] = {upper.x - lower.x, upper.y - lower.y, upper.z - lower.z};
    int longest = extent[1] > extent[0] ? 1 : 0;
    if (extent[2] > extent[longest])
        longest = 2;
    return extent[longest] >= 5 ? longest : -1;
}

// For 0 to 9 along one axis with smaller other extents, the halves are 4 and 5, and the 5 splits
// into 2 and 3: two inner nodes and three leaves make 5.
qint64 CGridNode::subtreeNodes(const IVector3D& lower, const IVector3D& upper)
{
    return sumOverSubtree(lower, upper, 1, [](const IVector3D&) { return qint64(1); });
}

qint64 CGridNode::sumOverSubtree(const IVector3D& lower, const IVector3D& upper, qint64 perInner,
                                 qint64 (*perLeaf)(const IVector3D& extent))
{
    // The memo lives for one call only, since its totals depend on these weights.
    SSubtreeSum sum{perInner, perLeaf, {}};
    return sumOverRange(lower, upper, sum);
}

CGridNode::~CGridNode()
{
    ClearData();
    CLargeArray::release(m_cellBoxStore);
}

// The node owns the store from here on and releases it in its destructor; a null store resets the
// count to 0.
void CGridNode::adoptCellBoxStore(float* store, qint64 count)
{
    CLargeArray::release(m_cellBoxStore);
    m_cellBoxStore = store;
    m_cellBoxStoreCount = store ? count : 0;
}

void CGridNode::fillDeferred(bool fillLeaves) const
{
    // The filler's writes are published by the release below; a thread that
    // finds the flag unset waits in call_once for the one filling. A build
    // that throws leaves the flag unset, and the next call tries again.
    std::call_once(m_deferredOnce, [this, fillLeaves] {
        if (m_bSubtreeOnUse) {
            // The halves stay in local owners until the build returns, so a throw frees them and
            // leaves the node's child pointers unchanged.
            std::unique_ptr<CGridNode> halves[2];
            CSearchTreeBuilder::buildDeferredHalves(*m_pDeferredGrid, *this, m_cellBoxes, halves, fillLeaves);
            m_pFirst = halves[0].release();
            m_pSecond = halves[1].release();
        } else if (m_pDeferredGrid && m_cellBoxes) {
            CSearchTreeBuilder::fillLeafCellBoxes(*m_pDeferredGrid, CPointReader(m_pDeferredGrid), this, m_cellBoxes);
        }
        m_deferredDone.store(true, std::memory_order_release);
    });
}

void CGridNode::ClearData()
{
    delete m_pFirst;
    delete m_pSecond;
    m_pFirst = nullptr;
    m_pSecond = nullptr;
}

// Appends to out without clearing it, and several leaves may be added because neighbouring boxes
// can share a face.
void CGridNode::searchIntersect(const DVector3D& point, QVector<CGridNode*>& out)
{
    if (!isIntersect(point))
        return;
    if (isLeaf()) {
        out.append(this);
        return;
    }
    getFirstChild()->searchIntersect(point, out);
    getSecondChild()->searchIntersect(point, out);
}

// Only this box's flatness counts, so the order matters: a flat 1 to 1 overlaps 1 to 2, but 1 to 2
// does not overlap the flat one.
bool CGridNode::overlaps(const CGridNode* other) const
{
    for (int a = 0; a < 3; ++a) {
        const double lo = m_box[a], hi = m_box[3 + a];
        const double otherLo = other->m_box[a], otherHi = other->m_box[3 + a];
        if (hi < otherLo || lo > otherHi)
            return false;
        // Boxes that only touch do not overlap, unless this box is flat there.
        if (hi - lo != 0.0 && (hi == otherLo || lo == otherHi))
            return false;
    }
    return true;
}

// Descends this tree first, then the other, keeping this node on the left of every overlap test.
// The lists grow together: entries at the same position form a pair, and a node may occur in
// several pairs.
void CGridNode::searchIntersect(CGridNode* other, QVector<CGridNode*>& outSelf, QVector<CGridNode*>& outOther)
{
    if (!overlaps(other))
        return;
    if (!isLeaf() && m_iKind != 2) {
        getFirstChild()->searchIntersect(other, outSelf, outOther);
        getSecondChild()->searchIntersect(other, outSelf, outOther);
    } else if (!other->isLeaf() && other->m_iKind != 2) {
        searchIntersect(other->getFirstChild(), outSelf, outOther);
        searchIntersect(other->getSecondChild(), outSelf, outOther);
    } else {
        outSelf.append(this);
        outOther.append(other);
    }
}

qint64 CGridNode::getLeafCount() const
{
    if (isLeaf())
        return 1;
    return getFirstChild()->getLeafCount() + getSecondChild()->getLeafCount();
}

// Counts the full subtree from the index range, whether or not deferred children exist yet, and
// adds only this node's own store.
qint64 CGridNode::getMemoryBytes() const
{
    const qint64 store = m_cellBoxStoreCount * qint64(sizeof(float));
    if (isLeaf())
        return qint64(sizeof(CGridNode)) + store;
    return qint64(sizeof(CGridNode)) * subtreeNodes(getLower(), getUpper()) + store;
}
