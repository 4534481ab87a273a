// CGLNode is the picking tree of a drawable: a tree of axis-aligned boxes in
// model space that owns the drawable's picking items and answers which item a
// pick rectangle or pick circle touches first, whether it touches any, and
// which items it touches.
#pragma once

#include <QVector>
#include <QtGlobal>

class CGLItem;
class DMatrix4x4;

// A node splits its box at the middle of its longest splittable axis into a
// low and a high child; items across the split plane go to a middle child
// with the node's box that may no longer split along that axis. Items are
// stored at depth 10 (counted in low and high steps) or where no axis is left.
//
// Queries take a kind mask (negative: every kind; else an item is admitted
// when all its kind bits lie within the mask) and whether flagged items are
// admitted. Whole subtrees are skipped when nothing in them can be admitted.
// A node box wholly inside the pick shape yields its subtree without item
// tests; the yes-or-no forms then answer true without looking at the items.
//
// Not locked: a tree must not be queried while its owner rebuilds it.
class CGLNode
{
public:
    explicit CGLNode(qint64 depth = 0);
    CGLNode(const CGLNode&) = delete;
    CGLNode& operator=(const CGLNode&) = delete;
    ~CGLNode();

    // Deletes the children and items; box, split and flags stay.
    void clearData();
    // Sets the box (lower and upper corner) and chooses the split.
    void setBounds(const double* lower, const double* upper);
    // Inserts an item; the tree takes ownership.
    void addItem(CGLItem* item);
    // Exchanges the whole trees (boxes, splits, flags, children and items)
    // of two roots: a tree built aside takes the place of the one in use.
    void swap(CGLNode& other);

    // Pick rectangle (lower and upper corner in the picking plane).
    bool IsIntersect(const DMatrix4x4& matrix, const double* lower, const double* upper, qint64 mask,
                     bool includeFlagged) const;
    CGLItem* Intersect(const DMatrix4x4& matrix, const double* lower, const double* upper, qint64 mask,
                       bool includeFlagged) const;
    // Writes every hit at out[used] and counts used up; out is lengthened
    // (and filled, its length as the caller tracks it, with it) when full.
    void Intersect(const DMatrix4x4& matrix, const double* lower, const double* upper, QVector<CGLItem*>& out,
                   qint64& used, qint64& filled, qint64 mask, bool includeFlagged) const;

    // Pick circle (centre with depth, plain radius).
    bool IsIntersect(const DMatrix4x4& matrix, const double* centre, double radius, qint64 mask,
                     bool includeFlagged) const;
    CGLItem* Intersect(const DMatrix4x4& matrix, const double* centre, double radius, qint64 mask,
                       bool includeFlagged) const;
    void Intersect(const DMatrix4x4& matrix, const double* centre, double radius, QVector<CGLItem*>& out,
                   qint64& used, qint64& filled, qint64 mask, bool includeFlagged) const;

    // Traversal order: the node's own items, then the low, middle and high subtrees.
    CGLItem* getFirstItem(qint64 mask, bool includeFlagged) const;
    void appendAllItems(QVector<CGLItem*>& out, qint64& used, qint64& filled, qint64 mask,
                        bool includeFlagged) const;

    qint64 m_iDepth;
    qint64 m_iSplittable[3] = {1, 1, 1};
    // True while every item inserted through this node is flagged.
    bool m_bAllFlagged = true;
    // Kind bits of every item inserted through this node.
    qint64 m_iKinds = 0;
    // Lower corner, then upper corner.
    double m_dBox[6] = {0, 0, 0, 0, 0, 0};
    CGLNode* m_pLow = nullptr;
    CGLNode* m_pMiddle = nullptr;
    CGLNode* m_pHigh = nullptr;
    qint64 m_iSplitAxis = 0;
    double m_dSplitValue = 0.0;
    QVector<CGLItem*> m_items;
    // The item list's first element and length, refreshed at every insertion.
    CGLItem* const* m_pItemData = nullptr;
    qint64 m_iItemCount = 0;

private:
    void chooseSplit();
    bool admitsNode(qint64 mask, bool includeFlagged) const;
    template <class BoxTest, class ItemTest>
    CGLItem* firstHit(const BoxTest& boxTest, const ItemTest& itemTest, qint64 mask, bool includeFlagged) const;
    template <class BoxTest, class ItemTest>
    bool anyHit(const BoxTest& boxTest, const ItemTest& itemTest, qint64 mask, bool includeFlagged) const;
    template <class BoxTest, class ItemTest>
    void allHits(const BoxTest& boxTest, const ItemTest& itemTest, QVector<CGLItem*>& out, qint64& used,
                 qint64& filled, qint64 mask, bool includeFlagged) const;
};
