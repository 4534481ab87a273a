// CFlatGridTree: the point-location tree's nodes in search order.
#include "model/flatgridtree.h"

#include "core/workerthreads.h"
#include "model/gridnode.h"

#include <algorithm>
#include <limits>
#include <new>

CFlatGridTree::CFlatGridTree(const CGridNode& root, unsigned threads) : m_pRoot(&root)
{
    const SEnd entries = count(root);
    if (entries.deferred > 0) {
        // The top levels of a large block: few entries, laid out here.
        m_nodes.resize(size_t(entries.node));
        m_leaves.resize(size_t(entries.leaf));
        m_deferredCount = entries.deferred;
        m_deferred.reset(new SDeferred[size_t(entries.deferred)]);
        layOutWithDeferred(root, SEnd());
        return;
    }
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

CFlatGridTree::~CFlatGridTree()
{
    for (qint32 s = 0; s < m_deferredCount; ++s)
        delete m_deferred[size_t(s)].flat.load(std::memory_order_relaxed);
}

CFlatGridTree::SEnd CFlatGridTree::count(const CGridNode& node) const
{
    if (standsDeferred(node))
        return {1, 0, 1};
    if (node.isLeaf())
        return {1, 1, 0};
    const SEnd first = count(*node.getFirstChild()), second = count(*node.getSecondChild());
    const qint64 nodes = 1 + qint64(first.node) + second.node;
    if (nodes > std::numeric_limits<qint32>::max())
        throw std::bad_alloc();
    return {qint32(nodes), first.leaf + second.leaf, first.deferred + second.deferred};
}

CFlatGridTree::SEnd CFlatGridTree::layOutWithDeferred(const CGridNode& node, SEnd at)
{
    if (node.isLeaf()) {
        const SEnd end = layOut(node, at.node, at.leaf, 0);
        return {end.node, end.leaf, at.deferred};
    }
    SNode& flat = m_nodes[size_t(at.node)];
    for (int b = 0; b < 6; ++b)
        flat.box[b] = node.getBox()[b];
    if (standsDeferred(node)) {
        m_deferred[size_t(at.deferred)].node = &node;
        flat.leaf = -2 - at.deferred;
        flat.next = at.node + 1;
        return {at.node + 1, at.leaf, at.deferred + 1};
    }
    const SEnd firstEnd = layOutWithDeferred(*node.getFirstChild(), {at.node + 1, at.leaf, at.deferred});
    const SEnd end = layOutWithDeferred(*node.getSecondChild(), firstEnd);
    flat.next = end.node;
    return end;
}

const CFlatGridTree& CFlatGridTree::deferredTree(qint32 s) const
{
    SDeferred& deferred = m_deferred[size_t(s)];
    if (const CFlatGridTree* flat = deferred.flat.load(std::memory_order_acquire))
        return *flat;
    // The one laying it out publishes it with the release; a thread that
    // finds none waits in call_once for it.
    std::call_once(deferred.once, [this, &deferred] {
        // Searches that have entered many subtrees (points all over the
        // block) will enter most leaves of this one as well: its leaves are
        // filled as it is built, while their points are at hand, instead of
        // each read again on its first search. Those that entered few (the
        // seeds and stray points of streamlines) leave them to their first
        // search.
        const bool many = m_deferredLaidOut.fetch_add(1, std::memory_order_relaxed) >= m_deferredCount / 8;
        deferred.node->buildSubtree(many);
        deferred.flat.store(new CFlatGridTree(*deferred.node, 1), std::memory_order_release);
    });
    return *deferred.flat.load(std::memory_order_acquire);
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
    // The deferred subtrees counted as if laid out, each as its own tree.
    qint64 deferred = 0;
    for (qint32 s = 0; s < m_deferredCount; ++s) {
        const CGridNode& node = *m_deferred[size_t(s)].node;
        const qint64 nodes = CGridNode::subtreeNodes(node.getLower(), node.getUpper());
        deferred += qint64(sizeof(CFlatGridTree)) + nodes * qint64(sizeof(SNode)) + (nodes + 1) / 2 * qint64(sizeof(SLeaf));
    }
    return qint64(sizeof(*this) + m_nodes.capacity() * sizeof(SNode) + m_leaves.capacity() * sizeof(SLeaf)) + deferred;
}

