// CFlatGridTree is a block's point-location tree (CGridNode) laid out flat
// for searching: its nodes in one array in the order a search visits them,
// each with the place where its subtree ends, so a search walks the array
// instead of chasing pointers. The leaves' cell boxes stay with the leaves,
// in groups of eight cells coordinate by coordinate, and are tested a group
// at a time without branching. A point visits the same leaves and the same
// cells, in the same order, as a search down the CGridNode tree. A node
// that builds its subtree on use stands as one entry; the first search that
// enters it lays that subtree out as a flat tree of its own, once.
#pragma once

#include "core/dvector3d.h"
#include "core/ivector3d.h"

#include <QtGlobal>

#include "model/gridnode.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

class CFlatGridTree
{
public:
    // Cells per group of a leaf's boxes.
    static constexpr int kGroup = 8;

    // Lays out the tree, whose nodes are split as CGridNode::splitDirection
    // says (as both ways of building one do), its top levels' halves on up
    // to threads threads. Its leaves' cell boxes are read where they stand
    // (cells in the order a leaf's cells are searched: I outer, then J, then
    // K), so the tree must outlive this one.
    explicit CFlatGridTree(const CGridNode& root, unsigned threads = 1);
    ~CFlatGridTree();
    CFlatGridTree(const CFlatGridTree&) = delete;
    CFlatGridTree& operator=(const CFlatGridTree&) = delete;

    // A leaf keeps its cells' boxes (lower x, y, z, upper x, y, z each) in
    // groups of kGroup cells: per group kGroup lower x, then lower y, lower
    // z, upper x, y, z; the last group filled up with empty boxes. The
    // floats a leaf of this many cells keeps:
    static qint64 groupedSize(qint64 cells) { return (cells + kGroup - 1) / kGroup * 6 * kGroup; }
    // The place of coordinate b (0 to 5) of cell c among a leaf's floats.
    static qint64 groupedPlace(qint64 c, int b) { return c / kGroup * 6 * kGroup + b * kGroup + c % kGroup; }

    // The first cell, in search order, whose box holds the point and for
    // which inside(i, j, k) holds; (-1, -1, -1) when there is none.
    template <class Inside>
    IVector3D find(const DVector3D& point, Inside inside) const;

    qint64 getMemoryBytes() const;

    // The float at or below the double, and at or above it (a NaN stays
    // NaN): what std::nextafter gives after rounding the wrong way, without
    // its call.
    static float floatBelow(double v)
    {
        const float f = float(v);
        return double(f) > v ? nextFloat(f, false) : f;
    }
    static float floatAbove(double v)
    {
        const float f = float(v);
        return double(f) < v ? nextFloat(f, true) : f;
    }

private:
    struct SNode
    {
        double box[6];       // lower x, y, z, upper x, y, z
        qint32 next = 0;     // the node after this one's subtree
        qint32 leaf = -1;    // its leaf, or -1; -2 - s for subtree s built on use
    };
    struct SLeaf
    {
        const CGridNode* node;  // the leaf, which holds its cells' boxes, grouped
        qint64 lower[3];     // the first cell
        qint32 count[3];     // cells along I, J, K
    };

    // A node that builds its subtree on use, and that subtree laid out once
    // a search enters it.
    struct SDeferred
    {
        const CGridNode* node = nullptr;
        std::once_flag once;
        std::atomic<CFlatGridTree*> flat{nullptr};
    };

    // The node, leaf and deferred-subtree numbers after a subtree's.
    struct SEnd
    {
        qint32 node = 0;
        qint32 leaf = 0;
        qint32 deferred = 0;
    };
    // The entries of the subtree laid out from node.
    SEnd count(const CGridNode& node) const;
    // Lays out the subtree from node number at and leaf number leafAt on,
    // with no subtree built on use below it.
    SEnd layOut(const CGridNode& node, qint32 at, qint32 leafAt, int parallelDepth);
    // Lays out the subtree from the numbers in at on, on this thread.
    SEnd layOutWithDeferred(const CGridNode& node, SEnd at);
    // The flat tree of deferred subtree s, laid out on the first call.
    const CFlatGridTree& deferredTree(qint32 s) const;
    // Whether the node stands as one entry here.
    bool standsDeferred(const CGridNode& node) const { return node.buildsSubtreeOnUse() && &node != m_pRoot; }
    bool inBox(const SNode& node, const DVector3D& p) const
    {
        return !(p.x < node.box[0] || p.x > node.box[3] || p.y < node.box[1] || p.y > node.box[4]
                 || p.z < node.box[2] || p.z > node.box[5]);
    }
    // The cells of a group whose boxes hold the point, one bit each: the
    // point as the float intervals around it (below and above per axis).
    static unsigned groupHits(const float* group, const float* below, const float* above);
    // The float next to f (neither NaN nor the infinity it moves towards),
    // up or down.
    static float nextFloat(float f, bool up)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        if (f == 0.0f)
            bits = up ? 0x00000001u : 0x80000001u;
        else if ((bits >> 31) != 0u)
            bits += up ? std::uint32_t(-1) : 1u;
        else
            bits += up ? 1u : std::uint32_t(-1);
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }

    const CGridNode* m_pRoot;
    std::vector<SNode> m_nodes;
    std::vector<SLeaf> m_leaves;
    std::unique_ptr<SDeferred[]> m_deferred;
    qint32 m_deferredCount = 0;
    // Deferred subtrees laid out so far.
    mutable std::atomic<qint32> m_deferredLaidOut{0};
};

inline unsigned CFlatGridTree::groupHits(const float* group, const float* below, const float* above)
{
    unsigned bits = 0;
    for (int c = 0; c < kGroup; ++c) {
        const bool in = (group[c] <= below[0]) & (group[kGroup + c] <= below[1]) & (group[2 * kGroup + c] <= below[2])
                      & (above[0] <= group[3 * kGroup + c]) & (above[1] <= group[4 * kGroup + c])
                      & (above[2] <= group[5 * kGroup + c]);
        bits |= unsigned(in) << c;
    }
    return bits;
}

template <class Inside>
IVector3D CFlatGridTree::find(const DVector3D& point, Inside inside) const
{
    // A double p lies in [lo, hi] of floats exactly when the float at or
    // below it is at least lo and the float at or above it at most hi.
    float below[3], above[3];
    for (int a = 0; a < 3; ++a) {
        below[a] = floatBelow(point[a]);
        above[a] = floatAbove(point[a]);
    }
    const qint32 size = qint32(m_nodes.size());
    for (qint32 n = 0; n < size;) {
        const SNode& node = m_nodes[size_t(n)];
        if (!inBox(node, point)) {
            n = node.next;
            continue;
        }
        ++n;
        if (node.leaf < -1) {
            const IVector3D found = deferredTree(-2 - node.leaf).find(point, inside);
            if (found.x >= 0)
                return found;
            continue;
        }
        if (node.leaf < 0)
            continue;
        const SLeaf& leaf = m_leaves[size_t(node.leaf)];
        const qint32 cells = leaf.count[0] * leaf.count[1] * leaf.count[2];
        if (cells == 0)
            continue;
        const float* group = leaf.node->getCellBoxes();
        for (qint32 first = 0; first < cells; first += kGroup, group += 6 * kGroup) {
            for (unsigned bits = groupHits(group, below, above); bits; bits &= bits - 1) {
                const qint32 c = first + __builtin_ctz(bits);
                const qint32 k = c % leaf.count[2];
                const qint32 ij = c / leaf.count[2];
                const qint32 j = ij % leaf.count[1];
                const qint32 i = ij / leaf.count[1];
                const qint64 at[3] = {leaf.lower[0] + i, leaf.lower[1] + j, leaf.lower[2] + k};
                if (inside(at[0], at[1], at[2]))
                    return IVector3D(at[0], at[1], at[2]);
            }
        }
    }
    return IVector3D(-1, -1, -1);
}
