// CGridNode is a bounding-box tree over the index range of a structured
// block: each node keeps the box of the grid points of its IJK range and is
// split at the middle of its longest index extent until leaves span at most
// 4 intervals. It finds the leaves whose box contains a point and the pairs
// of overlapping nodes of two trees. A finished tree is only read, so several
// threads may search it at once; a leaf's cell boxes may be written on its
// first search, once, before any searching thread reads them, and a node
// may leave its subtree to be built when it is first walked into (its box
// is known already), once, whichever threads walk in.
#pragma once

#include "core/dvector3d.h"
#include "core/ivector3d.h"

#include <QVector>

#include <atomic>
#include <mutex>

class CGrid;
class IGrid;

class CGridNode
{
public:
    // Builds the subtree over the inclusive index range lower..upper.
    CGridNode(IGrid* grid, const IVector3D& lower, const IVector3D& upper);
    // A node whose box (lower x, y, z, upper x, y, z) and halves are made
    // already: null halves for a leaf, as splitDirection decides. It takes
    // the halves.
    CGridNode(const IVector3D& lower, const IVector3D& upper, const double* box, CGridNode* first,
              CGridNode* second);
    // The direction the node over lower..upper is halved along (at the middle
    // index), or -1 for a leaf.
    static int splitDirection(const IVector3D& lower, const IVector3D& upper);
    // The nodes of the tree over lower..upper, itself included.
    static qint64 subtreeNodes(const IVector3D& lower, const IVector3D& upper);
    // The sum over the tree over lower..upper of perInner for each inner
    // node and perLeaf(upper - lower) for each leaf. The tree's shape
    // depends on the extents alone, so each shape is summed once.
    static qint64 sumOverSubtree(const IVector3D& lower, const IVector3D& upper, qint64 perInner,
                                 qint64 (*perLeaf)(const IVector3D& extent));
    CGridNode(const CGridNode&) = delete;
    CGridNode& operator=(const CGridNode&) = delete;
    ~CGridNode();

    // Deletes both children with their subtrees; box and range stay.
    void ClearData();

    // Whether the point lies in the box, bounds included.
    bool isIntersect(const DVector3D& point) const
    {
        return !(point.x < m_box[0] || point.x > m_box[3] || point.y < m_box[1] || point.y > m_box[4]
                 || point.z < m_box[2] || point.z > m_box[5]);
    }
    // Appends every leaf whose box contains the point, first child first.
    void searchIntersect(const DVector3D& point, QVector<CGridNode*>& out);
    // Appends the pairs of overlapping nodes of this tree and another, one
    // to each list; pairs stop at nodes of kind 2 or at leaves.
    void searchIntersect(CGridNode* other, QVector<CGridNode*>& outSelf, QVector<CGridNode*>& outOther);
    qint64 getLeafCount() const;
    // Bytes the subtree holds: its nodes and, at the root, the store of its
    // leaves' cell boxes.
    qint64 getMemoryBytes() const;

    bool isLeaf() const { return !m_bSubtreeOnUse && m_pFirst == nullptr; }
    // 2 for an inner node whose longest index extent is at most 24, else 1.
    qint64 getKind() const { return m_iKind; }
    const double* getBox() const { return m_box; }
    IVector3D getLower() const { return IVector3D(m_range); }
    IVector3D getUpper() const { return IVector3D(m_range + 3); }
    // Builds the subtree of a node that builds it on use, if it is not yet,
    // with every leaf's cell boxes filled at once when fillLeaves is set
    // (else on each leaf's first search).
    void buildSubtree(bool fillLeaves) const
    {
        if (m_bSubtreeOnUse && !m_deferredDone.load(std::memory_order_acquire))
            fillDeferred(fillLeaves);
    }
    // The halves, built first if the node builds its subtree on use.
    CGridNode* getFirstChild() const
    {
        if (m_bSubtreeOnUse)
            ensureDeferred();
        return m_pFirst;
    }
    CGridNode* getSecondChild() const
    {
        if (m_bSubtreeOnUse)
            ensureDeferred();
        return m_pSecond;
    }

    // An inner node (box known) whose subtree is built from the grid's
    // points on the first getFirstChild or getSecondChild, on whichever
    // thread asks first (CSearchTreeBuilder::buildDeferredHalves); its
    // leaves' cell boxes go to their places from store on. A search walks
    // into few of these.
    void setSubtreeBuiltOnUse(float* store, CGrid* grid)
    {
        m_cellBoxes = store;
        m_pDeferredGrid = grid;
        m_bSubtreeOnUse = true;
    }
    // Whether the subtree is built on use, built or not yet.
    bool buildsSubtreeOnUse() const { return m_bSubtreeOnUse; }

    // A leaf's cells' boxes (CFlatGridTree::groupedSize's layout, cells in
    // the order a point search visits them): count floats at boxes, which lie
    // in the cell-box store of the tree's root; none until the grid adds
    // them. Boxes set filled are set before the tree is shared with
    // searching threads.
    void setCellBoxes(float* boxes, qint64 count)
    {
        m_cellBoxes = boxes;
        m_cellBoxCount = count;
        m_deferredDone.store(true, std::memory_order_relaxed);
    }
    // The leaf's place for its boxes, filled from the grid's points on the
    // first getCellBoxes (CSearchTreeBuilder::fillLeafCellBoxes), on
    // whichever thread asks first: a search touches few of the leaves.
    void setCellBoxesFilledOnUse(float* boxes, qint64 count, CGrid* grid)
    {
        m_cellBoxes = boxes;
        m_cellBoxCount = count;
        m_pDeferredGrid = grid;
    }
    // The leaf's boxes, filled first if they are not yet; several threads
    // may ask at once, and every one of them gets them complete.
    const float* getCellBoxes() const
    {
        if (!m_deferredDone.load(std::memory_order_acquire))
            fillDeferred();
        return m_cellBoxes;
    }
    qint64 getCellBoxCount() const { return m_cellBoxCount; }
    // Makes this node (the root) own the array of count floats that holds
    // every leaf's cell boxes, allocated by CLargeArray; it is released with
    // the node.
    void adoptCellBoxStore(float* store, qint64 count);

private:
    bool overlaps(const CGridNode* other) const;
    // Fills the leaf's boxes, or builds the inner node's subtree, once,
    // whichever threads ask.
    void fillDeferred(bool fillLeaves = false) const;
    void ensureDeferred() const
    {
        if (!m_deferredDone.load(std::memory_order_acquire))
            fillDeferred();
    }

    double m_box[6];          // lower x, y, z, then upper x, y, z
    long long m_range[6];     // lower I, J, K, then upper I, J, K (inclusive)
    // Written once by the builder of a subtree built on use.
    mutable CGridNode* m_pFirst = nullptr;
    mutable CGridNode* m_pSecond = nullptr;
    qint64 m_iKind = 1;
    // A leaf's boxes; for a subtree built on use, where its leaves' go.
    float* m_cellBoxes = nullptr;
    qint64 m_cellBoxCount = 0;
    // The grid whose points fill the boxes or build the subtree on first
    // use, or null.
    CGrid* m_pDeferredGrid = nullptr;
    bool m_bSubtreeOnUse = false;
    mutable std::once_flag m_deferredOnce;
    mutable std::atomic<bool> m_deferredDone{false};
    float* m_cellBoxStore = nullptr;
    qint64 m_cellBoxStoreCount = 0;
};
