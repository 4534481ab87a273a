// CGridNode is a bounding-box tree over the index range of a structured
// block: each node keeps the box of the grid points of its IJK range and is
// split at the middle of its longest index extent until leaves span at most
// 4 intervals. It finds the leaves whose box contains a point and the pairs
// of overlapping nodes of two trees. A finished tree is only read, so several
// threads may search it at once; a leaf's cell boxes may be written on its
// first search, once, before any searching thread reads them.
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

    bool isLeaf() const { return m_pFirst == nullptr; }
    // 2 for an inner node whose longest index extent is at most 24, else 1.
    qint64 getKind() const { return m_iKind; }
    const double* getBox() const { return m_box; }
    IVector3D getLower() const { return IVector3D(m_range); }
    IVector3D getUpper() const { return IVector3D(m_range + 3); }
    CGridNode* getFirstChild() const { return m_pFirst; }
    CGridNode* getSecondChild() const { return m_pSecond; }

    // A leaf's cells' boxes (CFlatGridTree::groupedSize's layout, cells in
    // the order a point search visits them): count floats at boxes, which lie
    // in the cell-box store of the tree's root; none until the grid adds
    // them. Boxes set filled are set before the tree is shared with
    // searching threads.
    void setCellBoxes(float* boxes, qint64 count)
    {
        m_cellBoxes = boxes;
        m_cellBoxCount = count;
        m_cellBoxesFilled.store(true, std::memory_order_relaxed);
    }
    // The leaf's place for its boxes, filled from the grid's points on the
    // first getCellBoxes (CSearchTreeBuilder::fillLeafCellBoxes), on
    // whichever thread asks first: a search touches few of the leaves.
    void setCellBoxesFilledOnUse(float* boxes, qint64 count, CGrid* grid)
    {
        m_cellBoxes = boxes;
        m_cellBoxCount = count;
        m_pCellBoxGrid = grid;
    }
    // The leaf's boxes, filled first if they are not yet; several threads
    // may ask at once, and every one of them gets them complete.
    const float* getCellBoxes() const
    {
        if (!m_cellBoxesFilled.load(std::memory_order_acquire))
            fillCellBoxes();
        return m_cellBoxes;
    }
    qint64 getCellBoxCount() const { return m_cellBoxCount; }
    // Makes this node (the root) own the array of count floats that holds
    // every leaf's cell boxes, allocated by CLargeArray; it is released with
    // the node.
    void adoptCellBoxStore(float* store, qint64 count);

private:
    bool overlaps(const CGridNode* other) const;
    // Fills the leaf's boxes once, whichever threads ask.
    void fillCellBoxes() const;

    double m_box[6];          // lower x, y, z, then upper x, y, z
    long long m_range[6];     // lower I, J, K, then upper I, J, K (inclusive)
    CGridNode* m_pFirst = nullptr;
    CGridNode* m_pSecond = nullptr;
    qint64 m_iKind = 1;
    float* m_cellBoxes = nullptr;
    qint64 m_cellBoxCount = 0;
    // The grid whose points fill the boxes on first use, or null.
    CGrid* m_pCellBoxGrid = nullptr;
    mutable std::once_flag m_cellBoxesOnce;
    mutable std::atomic<bool> m_cellBoxesFilled{false};
    float* m_cellBoxStore = nullptr;
    qint64 m_cellBoxStoreCount = 0;
};
