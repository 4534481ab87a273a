// UnstructuredSearchTree finds the cells of an unstructured grid that may
// contain a point: the bounding box of every cell and a box hierarchy over
// them. It also reads a cell as the eight corners of a trilinear hexahedron
// (tetrahedra, pyramids and prisms by repeating nodes), the form the
// streamline tracer samples in.
#pragma once

#include "model/cellboxtree.h"

#include <QVector>
#include <QtGlobal>

class CUnstructuredGrid;
class IGrid;

class UnstructuredSearchTree
{
public:
    UnstructuredSearchTree() = default;
    // Releases the grid reference.
    ~UnstructuredSearchTree();
    UnstructuredSearchTree(const UnstructuredSearchTree&) = delete;
    UnstructuredSearchTree& operator=(const UnstructuredSearchTree&) = delete;

    // Takes over a grid reference (released with the tree) and the id of the
    // item that owns it. Call before build, on the thread that will build.
    void setGrid(IGrid* grid, qint64 itemId);
    // Hands the grid reference back without releasing it.
    IGrid* takeGrid();
    // Computes the cell boxes, then the hierarchy; nothing without a grid.
    void build();

    // The eight corner nodes of a cell in hexahedron order; false for an
    // unsupported shape or a node list shorter than the shape needs.
    bool cellCorners(qint64 cell, qint64 corners[8]) const;
    // A node's coordinates.
    void nodePoint(qint64 node, double out[3]) const;
    // The cell's neighbours across its faces (negative entries: none), into
    // the caller's buffer; the number written.
    qint64 adjacentCells(qint64 cell, qint64*& buffer, qint64& capacity) const;
    qint64 cellCount() const { return m_cellCount; }

    IGrid* grid = nullptr;
    qint64 itemId = -1;
    QVector<CellBox> cellBoxes;
    CellBoxTree hierarchy;

private:
    // The cell's node ids into the caller's buffer; the count (0: none).
    int cellNodes(qint64 cell, qint64 nodes[32], int& shape) const;

    const CUnstructuredGrid* m_pCells = nullptr;
    const double* m_xyz[3] = {nullptr, nullptr, nullptr};
    qint64 m_cellCount = 0;
    qint64 m_nodeCount = 0;
    // Hexahedron shape number (4 to 7, else 0) by CGNS element type.
    int m_shapeOfElement[64] = {};
};
