// CFlatGridTree: the point-location tree's nodes in search order.
#include "model/flatgridtree.h"

#include "model/gridnode.h"

#include <algorithm>
#include <limits>

CFlatGridTree::CFlatGridTree(const CGridNode& root)
{
    layOut(root);
}

// Pre-order, first child first: the order the search visits nodes in. A
// node's subtree ends at the size the list has once its children are laid out.
void CFlatGridTree::layOut(const CGridNode& node)
{
    const size_t at = m_nodes.size();
    SNode flat;
    for (int b = 0; b < 6; ++b)
        flat.box[b] = node.getBox()[b];
    if (node.isLeaf()) {
        SLeaf leaf;
        leaf.boxes = node.getCellBoxes().data();
        const IVector3D lower = node.getLower(), upper = node.getUpper();
        for (int a = 0; a < 3; ++a) {
            leaf.lower[a] = lower[a];
            leaf.count[a] = qint32(std::max<qint64>(upper[a] - lower[a], 1));
        }
        // A leaf without its boxes offers no cell.
        const qint64 cells = qint64(leaf.count[0]) * leaf.count[1] * leaf.count[2];
        if (qint64(node.getCellBoxes().size()) < groupedSize(cells))
            leaf.count[0] = leaf.count[1] = leaf.count[2] = 0;
        flat.leaf = qint32(m_leaves.size());
        m_leaves.push_back(leaf);
    }
    m_nodes.push_back(flat);
    if (!node.isLeaf()) {
        layOut(*node.getFirstChild());
        layOut(*node.getSecondChild());
    }
    m_nodes[at].next = qint32(m_nodes.size());
}

std::vector<float> CFlatGridTree::groupedBoxes(const std::vector<float>& boxes)
{
    const qint64 cells = qint64(boxes.size() / 6);
    std::vector<float> grouped(size_t(groupedSize(cells)));
    const float inf = std::numeric_limits<float>::infinity();
    for (qint64 c = 0; c < (cells + kGroup - 1) / kGroup * kGroup; ++c) {
        float* group = grouped.data() + size_t(c / kGroup) * 6 * kGroup;
        for (int b = 0; b < 6; ++b)
            group[b * kGroup + c % kGroup] = c < cells ? boxes[size_t(6 * c + b)] : (b < 3 ? inf : -inf);
    }
    return grouped;
}

qint64 CFlatGridTree::getMemoryBytes() const
{
    return qint64(sizeof(*this) + m_nodes.capacity() * sizeof(SNode) + m_leaves.capacity() * sizeof(SLeaf));
}

