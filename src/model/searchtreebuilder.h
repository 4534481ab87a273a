// CSearchTreeBuilder builds the point-location tree of a structured block:
// the bounding-box tree of CGridNode over the block's whole index range,
// each leaf with the boxes of its cells in the order a point search visits
// them, all leaves' boxes in one array the root owns. From coordinate arrays
// it builds the tree node for node as CGridNode's own construction would,
// with only the leaves scanning points, and the halves of the top levels
// built on threads of their own; each leaf's place in the array is known
// from the ranges, and the leaf fills it on its first search (a set of
// searches touches few leaves). Below the top levels of a large block, a
// node whose extents are all at most kDeferredExtent intervals gets only its
// box (from its surface's points) and builds its subtree when a search first
// walks into it. A grid whose points are not read from arrays
// gets CGridNode's construction and every leaf's boxes at once.
#pragma once

#include "core/ivector3d.h"

#include <QtGlobal>

#include <memory>

class CGrid;
class CGridNode;
class CPointReader;

class CSearchTreeBuilder
{
public:
    // The tree over the grid's index range, owned by the caller. Throws std::bad_alloc when memory runs out (on any
    // thread); nothing built is kept then.
    static std::unique_ptr<CGridNode> build(CGrid& grid);
    // The threads a tree over the grid is built on (one for a small grid).
    static unsigned threadsFor(const CGrid& grid);
    // Writes the leaf's boxes to out (the leaf's place in the root's store).
    static void fillLeafCellBoxes(CGrid& grid, const CPointReader& reader, const CGridNode* leaf, float* out);
    // The two halves of a node whose subtree is built on use, as the whole
    // build would have made them, their leaves' boxes placed from store on:
    // filled now when fillLeaves is set (the leaves' points are read for
    // their faces anyway), else on each leaf's first search.
    static void buildDeferredHalves(CGrid& grid, const CGridNode& node, float* store,
                                    std::unique_ptr<CGridNode> halves[2], bool fillLeaves = false);
    // The longest extent, in intervals, of a node that builds its subtree on use.
    static constexpr qint64 kDeferredExtent = 32;

private:
    // Per face (I low, I high, J low, ...): lower x, y, z, upper x, y, z.
    using Faces = double[6][6];

    CSearchTreeBuilder(CGrid& grid, const CPointReader& reader, unsigned threads);

    // The subtree over lower..upper, its leaves' cell boxes written from
    // store on.
    std::unique_ptr<CGridNode> buildNode(const IVector3D& lower, const IVector3D& upper, Faces& faces, int depth,
                                         float* store) const;
    // The floats of cell boxes that the leaves of the tree over lower..upper keep.
    static qint64 subtreeFloats(const IVector3D& lower, const IVector3D& upper);
    // The boxes of the valid points of each face, as CalculateMinMax takes them.
    void scanFaces(const IVector3D& lower, const IVector3D& upper, Faces& faces) const;
    static void unite(const Faces& faces, double* box);

    // Gives every leaf under root the boxes of its cells, all in one array
    // the root owns.
    static void addCellBoxes(CGrid& grid, const CPointReader& reader, CGridNode* root);
    static qint64 leafCells(const IVector3D& lower, const IVector3D& upper);

    CGrid& m_grid;
    const CPointReader& m_reader;
    IVector3D m_dimension;
    IVector3D m_offset;
    // Whether every point of the grid's range is valid.
    bool m_everyValid = false;
    // Levels whose halves are built on two threads.
    int m_parallelDepth = 0;
    // Inner nodes below the root whose extents are all at most this many
    // intervals build their subtrees on use; 0 for none.
    qint64 m_deferredExtent = 0;
    // Whether leaves get their cells' boxes as they are built.
    bool m_fillLeaves = false;
};
