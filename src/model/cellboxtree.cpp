// CellBoxTree: Morton ordering, the sixteen-way levels and the stack search.
#include "model/cellboxtree.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// Cells are ordered by the Morton code of their box centres, so that neighbours in space tend to
// share a leaf and a point search can drop whole groups with one box test. build writes the leaves
// first and then each level above them, which makes the root the last node; findCandidates walks
// down from it. sortedCells and sortedBoxes run in parallel and leaves refer to positions in them,
// so nodes, root and both lists fit together only as one build left them.
constexpr int kFanOut = 16;
// Lower limit of an axis extent, since mortonCode divides by it. If all boxes lie flat at one z,
// centre minus lower is 0 and z adds no bits.
constexpr double kExtentFloor = 2.220446049250313e-16;

// Spreads the low 21 bits of v so that bit b lands on bit 3b.
quint64 spread(quint64 v)
{
    // Each shift copies the bits upwards and the mask keeps one copy of each: 3 (binary 11) ends
    // as 9 (binary 1001).
    v &= 0x1fffff;
    v = (v | (v << 32)) & 0x1f00000000ffffULL;
    v = (v | (v << 16)) & 0x1f0000ff0000ffULL;
    v = (v | (v << 8)) & 0x100f00f00f00f00fULL;
    v = (v | (v << 4)) & 0x10c30c30c30c30c3ULL;
    v = (v | (v << 2)) & 0x1249249249249249ULL;
    return v;
}

void unite(CellBox& into, const CellBox& box)
{
    for (int a = 0; a < 3; ++a) {
        into.min[a] = std::min(into.min[a], box.min[a]);
        into.max[a] = std::max(into.max[a], box.max[a]);
    }
}

// The start value for unite: inverted, so that uniting it with a box of ordinary coordinates gives
// just that box.
CellBox emptyBox()
{
    CellBox box;
    for (int a = 0; a < 3; ++a) {
        box.min[a] = 1e30;
        box.max[a] = -1e30;
    }
    return box;
}

} // namespace

quint64 CellBoxTree::mortonCode(const CellBox& box, const double lower[3], const double extent[3])
{
    quint64 code = 0;
    for (int a = 0; a < 3; ++a) {
        const double centre = 0.5 * (box.min[a] + box.max[a]);
        const double scaled = (centre - lower[a]) / extent[a] * 2097151.0;
        // Inverted (empty) boxes give centres far outside; keep them in range.
        const quint64 q = scaled > 0.0 ? quint64(std::min(scaled, 2097151.0)) & 0x1fffff : 0;
        // The axes interleave, x lowest: quantised steps (1, 0, 1) give code 5, and the top bit of
        // z lands on bit 62.
        code |= spread(q) << a;
    }
    return code;
}

void CellBoxTree::build(const QVector<CellBox>& boxes)
{
    nodes.clear();
    sortedCells.clear();
    sortedBoxes.clear();
    root = 0;
    const qint64 n = boxes.size();
    if (n == 0)
        return;
    double lower[3] = {1e300, 1e300, 1e300};
    double upper[3] = {-1e300, -1e300, -1e300};
    for (const CellBox& box : qAsConst(boxes))
        for (int a = 0; a < 3; ++a) {
            lower[a] = std::min(lower[a], box.min[a]);
            upper[a] = std::max(upper[a], box.max[a]);
        }
    double extent[3];
    for (int a = 0; a < 3; ++a) {
        extent[a] = upper[a] - lower[a];
        // Also catches the negative extent left when every box is inverted: 1e30 to -1e30 gives
        // -2e30.
        if (!(extent[a] >= kExtentFloor))
            extent[a] = kExtentFloor;
    }
    const CellBox* input = boxes.constData();
    std::vector<std::pair<quint64, qint64>> codes(static_cast<size_t>(n));
    for (qint64 c = 0; c < n; ++c)
        codes[size_t(c)] = {mortonCode(input[c], lower, extent), c};
    // Cells with equal codes may come in either order; that can change the order of hits, not
    // which cells are found.
    std::sort(codes.begin(), codes.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    sortedCells.resize(int(n));
    sortedBoxes.resize(int(n));
    qint64* cellData = sortedCells.data();
    CellBox* boxData = sortedBoxes.data();
    for (qint64 p = 0; p < n; ++p) {
        cellData[p] = codes[size_t(p)].second;
        boxData[p] = input[codes[size_t(p)].second];
    }
    const qint64 leaves = (n + kFanOut - 1) / kFanOut;
    // Room for all levels at once: 17 leaves give 286 / 15 = 19, plus 1 is 20, matching 17 + 2 + 1
    // nodes.
    nodes.reserve(int((leaves * kFanOut + kFanOut - 2) / (kFanOut - 1)) + 1);
    QVector<quint32> level;
    level.reserve(int(leaves));
    for (qint64 p = 0; p < n; p += kFanOut) {
        CellBoxNode node;
        node.first = quint32(p);
        node.end = quint32(std::min<qint64>(p + kFanOut, n));
        node.leaf = true;
        node.box = emptyBox();
        for (quint32 q = node.first; q < node.end; ++q)
            unite(node.box, boxData[q]);
        level.append(quint32(nodes.size()));
        nodes.append(node);
    }
    // 300 cells make 19 leaves, then 2 nodes, then 1, so the root is node 21. Up to 16 cells make
    // a single leaf, which is itself the root.
    while (level.size() >= 2) {
        QVector<quint32> next;
        next.reserve((level.size() + kFanOut - 1) / kFanOut);
        for (int r = 0; r < level.size(); r += kFanOut) {
            const int last = std::min(r + kFanOut, level.size()) - 1;
            CellBoxNode node;
            node.first = level[r];
            // A level's nodes are appended without a gap, so two indices are enough to name all
            // children.
            node.end = level[last] + 1;
            node.leaf = false;
            node.box = emptyBox();
            for (int q = r; q <= last; ++q)
                unite(node.box, nodes[int(level[q])].box);
            next.append(quint32(nodes.size()));
            nodes.append(node);
        }
        level = std::move(next);
    }
    root = level.first();
}

void CellBoxTree::findCandidates(const double point[3], QVector<qint64>& cells) const
{
    cells.clear();
    if (nodes.isEmpty())
        return;
    quint32 stack[128];
    int top = 0;
    stack[top++] = root;
    const CellBoxNode* nodeData = nodes.constData();
    while (top > 0) {
        const CellBoxNode& node = nodeData[stack[--top]];
        if (!node.box.contains(point))
            continue;
        if (node.leaf) {
            for (quint32 q = node.first; q < node.end; ++q)
                if (sortedBoxes[int(q)].contains(point))
                    cells.append(sortedCells[int(q)]);
        } else {
            // A popped inner node is replaced by at most 16 children, a net 15 per level. Cell
            // counts that fit an int need at most seven inner levels, so the stack holds no more
            // than 1 + 7 * 15 = 106 entries.
            for (quint32 child = node.first; child < node.end && top < 128; ++child)
                stack[top++] = child;
        }
    }
}
