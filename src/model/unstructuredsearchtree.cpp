// UnstructuredSearchTree: cell boxes, corner tables and node access.
#include "model/unstructuredsearchtree.h"

#include "core/shapetables.h"
#include "model/grid.h"
#include "model/unstructuredgrid.h"

#include <algorithm>

namespace {

// Node positions in the cell's list placed at the hexahedron corners, by
// shape number 4 (tetrahedron) to 7 (hexahedron).
const int kCornerTable[4][8] = {
    {0, 1, 2, 2, 3, 3, 3, 3},
    {0, 1, 2, 3, 4, 4, 4, 4},
    {0, 1, 2, 2, 3, 4, 5, 5},
    {0, 1, 2, 3, 4, 5, 6, 7},
};
// The shortest node list each shape's table reads.
const int kNodesNeeded[4] = {4, 5, 6, 8};

} // namespace

// The tree holds one grid reference and gives it up here. After takeGrid the pointer is null, so a
// reference that was handed back is not released a second time.
UnstructuredSearchTree::~UnstructuredSearchTree()
{
    if (grid)
        grid->Dispose();
}

// The cached pointers are cleared with the grid because they were obtained from it and the caller
// now decides how long it lives. With the cell count at 0, cellNodes turns down every index. The
// boxes and the hierarchy are left as built.
IGrid* UnstructuredSearchTree::takeGrid()
{
    IGrid* g = grid;
    grid = nullptr;
    m_pCells = nullptr;
    m_xyz[0] = m_xyz[1] = m_xyz[2] = nullptr;
    m_cellCount = 0;
    m_nodeCount = 0;
    return g;
}

void UnstructuredSearchTree::setGrid(IGrid* g, qint64 id)
{
    // Setting the grid that is already held must not release the reference that stays in use.
    if (grid && grid != g)
        grid->Dispose();
    grid = g;
    itemId = id;
    m_pCells = nullptr;
    m_cellCount = 0;
    m_xyz[0] = m_xyz[1] = m_xyz[2] = nullptr;
    if (!grid)
        return;
    // The node count loads the cells with the points.
    grid->getNodeCount();
    // A grid of another kind leaves the cell pointer null and the count 0, so build produces no
    // boxes and cellCorners returns false.
    m_pCells = dynamic_cast<const CUnstructuredGrid*>(grid->getConcreteGrid());
    if (!m_pCells)
        return;
    m_cellCount = const_cast<CUnstructuredGrid*>(m_pCells)->getCellCount();
    m_nodeCount = const_cast<CUnstructuredGrid*>(m_pCells)->getNodeCount();
    IGrid* concrete = grid->getConcreteGrid();
    for (int a = 0; a < 3; ++a)
        m_xyz[a] = concrete->getDoubleVec(Axis_e(a));
    // The three coordinate arrays are used together or not at all, since nodePoint tests just the
    // first one before reading all three.
    if (!m_xyz[0] || !m_xyz[1] || !m_xyz[2])
        m_xyz[0] = m_xyz[1] = m_xyz[2] = nullptr;
    const QHash<int, int> shapes = getElementTypeToShapeType();
    for (int type = 0; type < 64; ++type) {
        const int shape = shapes.value(type, 0);
        // Other shapes become 0, which cellCorners rejects. Their cells still get a box, because
        // build ignores the shape.
        m_shapeOfElement[type] = shape >= 4 && shape <= 7 ? shape : 0;
    }
}

int UnstructuredSearchTree::cellNodes(qint64 cell, qint64 nodes[32], int& shape) const
{
    shape = 0;
    if (!m_pCells || cell < 0 || cell >= m_cellCount)
        return 0;
    const SCellConnectivity* records = m_pCells->getCellRecords();
    if (!records)
        return 0;
    const SCellConnectivity& record = records[cell];
    if (record.elementType >= 0 && record.elementType < 64)
        shape = m_shapeOfElement[record.elementType];
    if (!record.points || record.pointCount <= 0)
        return 0;
    // The count is capped at 32, the size of the caller's buffer.
    const int n = std::min<int>(record.pointCount, 32);
    // Stored ids are relative to the record's offset: point 5 with offset 100 is node 105.
    for (int q = 0; q < n; ++q)
        nodes[q] = record.points[q] + record.pointOffset;
    return n;
}

bool UnstructuredSearchTree::cellCorners(qint64 cell, qint64 corners[8]) const
{
    qint64 nodes[32];
    int shape = 0;
    const int n = cellNodes(cell, nodes, shape);
    // The length test has to come before the table lookup. A pyramid (shape 5) reads list
    // positions 0 to 4 and so needs five nodes.
    if (shape < 4 || shape > 7 || n < kNodesNeeded[shape - 4])
        return false;
    for (int c = 0; c < 8; ++c) {
        // A tetrahedron with nodes a, b, c, d gives the corners a, b, c, c, d, d, d, d.
        corners[c] = nodes[kCornerTable[shape - 4][c]];
        if (corners[c] < 0 || corners[c] >= m_nodeCount)
            return false;
    }
    return true;
}

// The node id is not range-checked here; build tests it before the call.
void UnstructuredSearchTree::nodePoint(qint64 node, double out[3]) const
{
    if (m_xyz[0]) {
        out[0] = m_xyz[0][node];
        out[1] = m_xyz[1][node];
        out[2] = m_xyz[2][node];
        return;
    }
    grid->getConcreteGrid()->getP(node, out);
}

qint64 UnstructuredSearchTree::adjacentCells(qint64 cell, qint64*& buffer, qint64& capacity) const
{
    if (!m_pCells)
        return 0;
    return m_pCells->getCellAdjCellList(cell, buffer, capacity);
}

void UnstructuredSearchTree::build()
{
    if (!grid)
        return;
    const qint64 n = m_cellCount;
    cellBoxes.resize(int(n));
    const qint64 nodeCount = m_nodeCount;
    CellBox* boxes = cellBoxes.data();
    for (qint64 c = 0; c < n; ++c) {
        CellBox& box = boxes[c];
        // The box starts inverted so that the first point sets both bounds. A cell without a
        // usable node keeps min above max and therefore encloses no point.
        for (int a = 0; a < 3; ++a) {
            box.min[a] = 1e30;
            box.max[a] = -1e30;
        }
        qint64 nodes[32];
        int shape = 0;
        const int count = cellNodes(c, nodes, shape);
        for (int q = 0; q < count; ++q) {
            if (nodes[q] < 0 || nodes[q] >= nodeCount)
                continue;
            double p[3];
            nodePoint(nodes[q], p);
            for (int a = 0; a < 3; ++a) {
                box.min[a] = std::min(box.min[a], p[a]);
                box.max[a] = std::max(box.max[a], p[a]);
            }
        }
    }
    hierarchy.build(cellBoxes);
}
