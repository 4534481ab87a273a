// CFlatGridTree: the point-location tree's nodes in search order.
#include "model/flatgridtree.h"

#include "core/workerthreads.h"
#include "model/gridnode.h"

#include <algorithm>
#include <limits>
#include <new>

CFlatGridTree::CFlatGridTree(const CGridNode& root, unsigned threads)
{
    const qint64 nodes = CGridNode::subtreeNodes(root.getLower(), root.getUpper());
    if (nodes > std::numeric_limits<qint32>::max())
        throw std::bad_alloc();
    m_nodes.resize(size_t(nodes));
    m_leaves.resize(size_t((nodes + 1) / 2));
    int parallelDepth = 0;
    while ((1u << parallelDepth) < threads)
        ++parallelDepth;
    layOut(root, 0, 0, parallelDepth);
}

// Pre-order, first child first: the order the search visits nodes in. A
// subtree of n nodes, (n + 1) / 2 of them leaves as every inner node has two
// children, takes the places from its first node's on, so the halves of the
// top levels are laid out at once.
CFlatGridTree::SEnd CFlatGridTree::layOut(const CGridNode& node, qint32 at, qint32 leafAt, int parallelDepth)
{
    SNode& flat = m_nodes[size_t(at)];
    for (int b = 0; b < 6; ++b)
        flat.box[b] = node.getBox()[b];
    if (node.isLeaf()) {
        SLeaf& leaf = m_leaves[size_t(leafAt)];
        leaf.node = &node;
        const IVector3D lower = node.getLower(), upper = node.getUpper();
        for (int a = 0; a < 3; ++a) {
            leaf.lower[a] = lower[a];
            leaf.count[a] = qint32(std::max<qint64>(upper[a] - lower[a], 1));
        }
        // A leaf without its boxes offers no cell.
        const qint64 cells = qint64(leaf.count[0]) * leaf.count[1] * leaf.count[2];
        if (node.getCellBoxCount() < groupedSize(cells))
            leaf.count[0] = leaf.count[1] = leaf.count[2] = 0;
        flat.leaf = leafAt;
        flat.next = at + 1;
        return {at + 1, leafAt + 1};
    }
    const CGridNode& first = *node.getFirstChild();
    SEnd end;
    if (parallelDepth > 0) {
        const qint32 firstNodes = qint32(CGridNode::subtreeNodes(first.getLower(), first.getUpper()));
        CWorkerThreads::runBoth([&] { layOut(first, at + 1, leafAt, parallelDepth - 1); },
                                [&] {
                                    end = layOut(*node.getSecondChild(), at + 1 + firstNodes,
                                                 leafAt + (firstNodes + 1) / 2, parallelDepth - 1);
                                });
    } else {
        const SEnd firstEnd = layOut(first, at + 1, leafAt, 0);
        end = layOut(*node.getSecondChild(), firstEnd.node, firstEnd.leaf, 0);
    }
    flat.next = end.node;
    return end;
}

qint64 CFlatGridTree::getMemoryBytes() const
{
    return qint64(sizeof(*this) + m_nodes.capacity() * sizeof(SNode) + m_leaves.capacity() * sizeof(SLeaf));
}

