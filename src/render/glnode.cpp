// CGLNode: split rule, insertion and the rectangle and circle queries.
#include "render/glnode.h"

#include "core/dmatrix4x4.h"
#include "render/glitem.h"
#include "render/intersect.h"

#include <utility>

namespace {

// Sorts picking items into a tree of boxes and answers pick queries by walking it from the root.
// Insertion creates children on demand and updates the flag and kind summaries on its way down;
// queries read those first, then test the box, then single items. The rectangle and circle forms
// share three walks, each given a box test and an item test as function objects. The bounds must
// be set before the first insertion, since children derive their boxes and splits from them. This
// limit caps the low and high steps on a path.
constexpr qint64 kMaxDepth = 10;

bool admitsItem(const CGLItem* item, qint64 mask, bool includeFlagged)
{
    if (item->m_bFlag && !includeFlagged)
        return false;
    // Mask 3 admits points (1) and segments (2) but rejects a triangle, because 4 & ~3 leaves 4.
    return mask < 0 || (qint64(item->m_iKind) & ~mask) == 0;
}

// Uses out as a buffer of which the first used entries count. On entry filled must equal out's
// length, because growth is worked out from it: 0 becomes 16, then 32, then 64. Spare entries past
// used hold no hits.
void record(CGLItem* item, QVector<CGLItem*>& out, qint64& used, qint64& filled)
{
    if (used >= filled) {
        const qint64 length = filled < 16 ? 16 : 2 * filled;
        out.resize(int(length));
        filled = length;
    }
    out[int(used)] = item;
    ++used;
}

} // namespace

CGLNode::CGLNode(qint64 depth) : m_iDepth(depth) {}

CGLNode::~CGLNode()
{
    clearData();
}

void CGLNode::clearData()
{
    // Deleting a child runs its destructor, which clears its own subtree the same way, so the
    // whole tree goes recursively.
    delete m_pLow;
    delete m_pMiddle;
    delete m_pHigh;
    // The node stays usable after clearing, and addItem would follow these pointers if they were
    // left set.
    m_pLow = m_pMiddle = m_pHigh = nullptr;
    for (CGLItem* item : qAsConst(m_items))
        delete item;
    m_items.clear();
    m_pItemData = nullptr;
    m_iItemCount = 0;
    // These are the neutral starting values for the AND and OR that addItem applies.
    m_bAllFlagged = true;
    m_iKinds = 0;
}

// Only the fields of the two roots change hands, so the cost doesn't depend on the tree size.
// Nodes hold no pointer to their parent, so nothing below needs adjusting.
void CGLNode::swap(CGLNode& other)
{
    std::swap(m_iDepth, other.m_iDepth);
    std::swap(m_iSplittable, other.m_iSplittable);
    std::swap(m_bAllFlagged, other.m_bAllFlagged);
    std::swap(m_iKinds, other.m_iKinds);
    std::swap(m_dBox, other.m_dBox);
    std::swap(m_pLow, other.m_pLow);
    std::swap(m_pMiddle, other.m_pMiddle);
    std::swap(m_pHigh, other.m_pHigh);
    std::swap(m_iSplitAxis, other.m_iSplitAxis);
    std::swap(m_dSplitValue, other.m_dSplitValue);
    m_items.swap(other.m_items);
    // The cached pointer must travel with the list, since swapping QVectors exchanges their
    // buffers without moving elements.
    std::swap(m_pItemData, other.m_pItemData);
    std::swap(m_iItemCount, other.m_iItemCount);
}

// The box should enclose all items added later: addItem doesn't widen it, and queries discard
// subtrees by box alone. Children that already exist keep their old boxes, so call this on an
// empty tree.
void CGLNode::setBounds(const double* lower, const double* upper)
{
    for (int a = 0; a < 3; ++a) {
        m_dBox[a] = lower[a];
        m_dBox[3 + a] = upper[a];
    }
    chooseSplit();
}

void CGLNode::chooseSplit()
{
    const double size[3] = {m_dBox[3] - m_dBox[0], m_dBox[4] - m_dBox[1], m_dBox[5] - m_dBox[2]};
    qint64 axis = 0;
    // Axis 1 wins when it is longer or when axis 0 is used up. Ties keep the lower axis: sizes 4,
    // 6, 6 choose axis 1, and a range of 0 to 6 there splits at 3.
    if (m_iSplittable[1] && (size[1] > size[0] || !m_iSplittable[0]))
        axis = 1;
    if (m_iSplittable[2] && (size[2] > size[axis] || !m_iSplittable[axis]))
        axis = 2;
    m_iSplitAxis = axis;
    m_dSplitValue = (m_dBox[axis] + m_dBox[3 + axis]) * 0.5;
}

// Walks down in a loop until a node may store the item. The walk ends because a low or high step
// raises the depth and a middle step uses up one of the three axes.
void CGLNode::addItem(CGLItem* item)
{
    CGLNode* node = this;
    for (;;) {
        // Updated on every node of the path, not just the last, so that a query can reject a
        // subtree at its top.
        node->m_bAllFlagged = node->m_bAllFlagged && item->m_bFlag;
        node->m_iKinds |= qint64(item->m_iKind);
        if (node->m_iDepth == kMaxDepth
            || (!node->m_iSplittable[0] && !node->m_iSplittable[1] && !node->m_iSplittable[2])) {
            node->m_items.append(item);
            // Appending may move the list's buffer, so the cached pointer has to be taken again.
            node->m_pItemData = node->m_items.constData();
            node->m_iItemCount = node->m_items.size();
            return;
        }
        const double side = item->getSplitSide(node->m_iSplitAxis, node->m_dSplitValue);
        CGLNode** child = side < 0.0 ? &node->m_pLow : (side > 0.0 ? &node->m_pHigh : &node->m_pMiddle);
        if (!*child) {
            const bool middle = child == &node->m_pMiddle;
            // A middle child keeps the depth because its box is no smaller; it gives up an axis
            // instead.
            auto* made = new CGLNode(middle ? node->m_iDepth : node->m_iDepth + 1);
            for (int a = 0; a < 3; ++a)
                made->m_iSplittable[a] = node->m_iSplittable[a];
            for (int a = 0; a < 6; ++a)
                made->m_dBox[a] = node->m_dBox[a];
            // With a range of 0 to 8 split at 4, the low child gets 0 to 4 and the high child 4 to
            // 8, while the middle child keeps 0 to 8.
            if (middle)
                made->m_iSplittable[node->m_iSplitAxis] = 0;
            else if (child == &node->m_pLow)
                made->m_dBox[3 + node->m_iSplitAxis] = node->m_dSplitValue;
            else
                made->m_dBox[node->m_iSplitAxis] = node->m_dSplitValue;
            // Has to follow the changes to box and axes, as it reads both.
            made->chooseSplit();
            *child = made;
        }
        node = *child;
    }
}

// Flags and kinds are summarised separately, so a pass means only that an admitted item is
// possible. A hidden point beside a visible triangle passes for mask 1 without flagged items,
// though neither is admitted.
bool CGLNode::admitsNode(qint64 mask, bool includeFlagged) const
{
    if (!includeFlagged && m_bAllFlagged)
        return false;
    return mask < 0 || (mask & m_iKinds) != 0;
}

CGLItem* CGLNode::getFirstItem(qint64 mask, bool includeFlagged) const
{
    // Subtrees where nothing can be admitted hold no admitted item.
    if (!admitsNode(mask, includeFlagged))
        return nullptr;
    // Nodes that store items don't get children, so either this loop or the next one finds work.
    for (qint64 n = 0; n < m_iItemCount; ++n) {
        if (admitsItem(m_pItemData[n], mask, includeFlagged))
            return m_pItemData[n];
    }
    for (const CGLNode* child : {m_pLow, m_pMiddle, m_pHigh}) {
        if (child) {
            if (CGLItem* item = child->getFirstItem(mask, includeFlagged))
                return item;
        }
    }
    return nullptr;
}

void CGLNode::appendAllItems(QVector<CGLItem*>& out, qint64& used, qint64& filled, qint64 mask,
                             bool includeFlagged) const
{
    if (!admitsNode(mask, includeFlagged))
        return;
    for (qint64 n = 0; n < m_iItemCount; ++n) {
        if (admitsItem(m_pItemData[n], mask, includeFlagged))
            record(m_pItemData[n], out, used, filled);
    }
    for (const CGLNode* child : {m_pLow, m_pMiddle, m_pHigh}) {
        if (child)
            child->appendAllItems(out, used, filled, mask, includeFlagged);
    }
}

// Returns the first hit in traversal order, which need not be the one nearest the viewer. The
// summaries are checked before the box test to spare its geometry.
template <class BoxTest, class ItemTest>
CGLItem* CGLNode::firstHit(const BoxTest& boxTest, const ItemTest& itemTest, qint64 mask,
                           bool includeFlagged) const
{
    if (!admitsNode(mask, includeFlagged))
        return nullptr;
    const CIntersect::BoxContact_e contact = boxTest(m_dBox, m_dBox + 3);
    if (contact == CIntersect::BOX_OUTSIDE)
        return nullptr;
    // A null result ends only this subtree; the calling level goes on to its next child.
    if (contact == CIntersect::BOX_INSIDE)
        return getFirstItem(mask, includeFlagged);
    for (qint64 n = 0; n < m_iItemCount; ++n) {
        CGLItem* item = m_pItemData[n];
        if (admitsItem(item, mask, includeFlagged) && itemTest(item))
            return item;
    }
    for (const CGLNode* child : {m_pLow, m_pMiddle, m_pHigh}) {
        if (child) {
            if (CGLItem* item = child->firstHit(boxTest, itemTest, mask, includeFlagged))
                return item;
        }
    }
    return nullptr;
}

template <class BoxTest, class ItemTest>
bool CGLNode::anyHit(const BoxTest& boxTest, const ItemTest& itemTest, qint64 mask, bool includeFlagged) const
{
    if (!admitsNode(mask, includeFlagged))
        return false;
    const CIntersect::BoxContact_e contact = boxTest(m_dBox, m_dBox + 3);
    if (contact == CIntersect::BOX_OUTSIDE)
        return false;
    if (contact == CIntersect::BOX_INSIDE)
        return true;
    for (qint64 n = 0; n < m_iItemCount; ++n) {
        CGLItem* item = m_pItemData[n];
        if (admitsItem(item, mask, includeFlagged) && itemTest(item))
            return true;
    }
    for (const CGLNode* child : {m_pLow, m_pMiddle, m_pHigh}) {
        if (child && child->anyHit(boxTest, itemTest, mask, includeFlagged))
            return true;
    }
    return false;
}

// Visits every subtree that can contribute instead of stopping at a hit. An item is stored in a
// single node, so one query records it once.
template <class BoxTest, class ItemTest>
void CGLNode::allHits(const BoxTest& boxTest, const ItemTest& itemTest, QVector<CGLItem*>& out, qint64& used,
                      qint64& filled, qint64 mask, bool includeFlagged) const
{
    if (!admitsNode(mask, includeFlagged))
        return;
    const CIntersect::BoxContact_e contact = boxTest(m_dBox, m_dBox + 3);
    if (contact == CIntersect::BOX_OUTSIDE)
        return;
    if (contact == CIntersect::BOX_INSIDE) {
        appendAllItems(out, used, filled, mask, includeFlagged);
        // The subtree is already recorded in full; going on would add its items again.
        return;
    }
    for (qint64 n = 0; n < m_iItemCount; ++n) {
        CGLItem* item = m_pItemData[n];
        if (admitsItem(item, mask, includeFlagged) && itemTest(item))
            record(item, out, used, filled);
    }
    for (const CGLNode* child : {m_pLow, m_pMiddle, m_pHigh}) {
        if (child)
            child->allHits(boxTest, itemTest, out, used, filled, mask, includeFlagged);
    }
}

namespace {

// The function objects refer to the caller's matrix and corners without copying them, so they
// serve only for the duration of one query.
struct RectBox
{
    const DMatrix4x4& matrix;
    const double* lower;
    const double* upper;
    CIntersect::BoxContact_e operator()(const double* boxLower, const double* boxUpper) const
    {
        return CIntersect::RectCube(matrix, lower, upper, boxLower, boxUpper);
    }
};

struct RectItem
{
    const DMatrix4x4& matrix;
    const double* lower;
    const double* upper;
    bool operator()(const CGLItem* item) const { return item->intersectRect(matrix, lower, upper); }
};

struct CircleBox
{
    const DMatrix4x4& matrix;
    const double* centre;
    double radius;
    CIntersect::BoxContact_e operator()(const double* boxLower, const double* boxUpper) const
    {
        return CIntersect::CircleCube(matrix, centre, radius, boxLower, boxUpper);
    }
};

struct CircleItem
{
    const DMatrix4x4& matrix;
    const double* centre;
    double squaredRadius;
    bool operator()(const CGLItem* item) const { return item->intersectCircle(matrix, centre, &squaredRadius); }
};

} // namespace

bool CGLNode::IsIntersect(const DMatrix4x4& matrix, const double* lower, const double* upper, qint64 mask,
                          bool includeFlagged) const
{
    return anyHit(RectBox{matrix, lower, upper}, RectItem{matrix, lower, upper}, mask, includeFlagged);
}

CGLItem* CGLNode::Intersect(const DMatrix4x4& matrix, const double* lower, const double* upper, qint64 mask,
                            bool includeFlagged) const
{
    return firstHit(RectBox{matrix, lower, upper}, RectItem{matrix, lower, upper}, mask, includeFlagged);
}

// Doesn't reset used: hits follow the entries already counted, so start from zero for a fresh
// result.
void CGLNode::Intersect(const DMatrix4x4& matrix, const double* lower, const double* upper,
                        QVector<CGLItem*>& out, qint64& used, qint64& filled, qint64 mask,
                        bool includeFlagged) const
{
    allHits(RectBox{matrix, lower, upper}, RectItem{matrix, lower, upper}, out, used, filled, mask,
            includeFlagged);
}

bool CGLNode::IsIntersect(const DMatrix4x4& matrix, const double* centre, double radius, qint64 mask,
                          bool includeFlagged) const
{
    // The box test takes the plain radius and the item test its square, computed once per query:
    // radius 3 passes 3 and 9.
    return anyHit(CircleBox{matrix, centre, radius}, CircleItem{matrix, centre, radius * radius}, mask,
                  includeFlagged);
}

CGLItem* CGLNode::Intersect(const DMatrix4x4& matrix, const double* centre, double radius, qint64 mask,
                            bool includeFlagged) const
{
    return firstHit(CircleBox{matrix, centre, radius}, CircleItem{matrix, centre, radius * radius}, mask,
                    includeFlagged);
}

void CGLNode::Intersect(const DMatrix4x4& matrix, const double* centre, double radius, QVector<CGLItem*>& out,
                        qint64& used, qint64& filled, qint64 mask, bool includeFlagged) const
{
    allHits(CircleBox{matrix, centre, radius}, CircleItem{matrix, centre, radius * radius}, out, used, filled,
            mask, includeFlagged);
}
