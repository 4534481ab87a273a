// CStructuredGrid answers the topology queries of one structured IJK block by
// index arithmetic alone: the points, edges, faces and neighbours of a cell
// and every other pairing of points, edges, faces and cells. All numbers are
// zero-based with I fastest; edges and faces come in three families by
// direction, family I numbered first.
#pragma once

#include "model/grid.h"

class CStructuredGrid : public CGrid
{
public:
    CStructuredGrid();
    ~CStructuredGrid() override;

    int getGridKind() const override { return 1; }
    bool is2D() const override;
    qint64 getNodeCount() override;
    qint64 getEdgeCount() const override;
    qint64 getFaceCount() const override;
    qint64 getCellCount() override;

    // 0, 1 or 2 for the family of an edge or face, -1 beyond the last family.
    qint64 getEdgeDirection(qint64 edge) const;
    qint64 getFaceDirection(qint64 face) const;

    // (index, buffer, capacity) -> entries written; see the class comment.
    virtual qint64 getCellPointList(qint64 cell, qint64*& buffer, qint64& capacity) const;
    virtual qint64 getCellEdgeList(qint64 cell, qint64*& buffer, qint64& capacity) const;
    virtual qint64 getCellFaceList(qint64 cell, qint64*& buffer, qint64& capacity) const;
    virtual qint64 getCellAdjCellList(qint64 cell, qint64*& buffer, qint64& capacity) const;
    virtual qint64 getFacePointList(qint64 face, qint64*& buffer, qint64& capacity) const;
    virtual qint64 getFaceEdgeList(qint64 face, qint64*& buffer, qint64& capacity) const;
    virtual qint64 getFaceAdjFaceList(qint64 face, qint64*& buffer, qint64& capacity) const;
    virtual qint64 getFaceCellList(qint64 face, qint64*& buffer, qint64& capacity) const;
    virtual qint64 getEdgePointList(qint64 edge, qint64*& buffer, qint64& capacity) const;
    virtual qint64 getEdgeAdjEdgeList(qint64 edge, qint64*& buffer, qint64& capacity) const;
    virtual qint64 getEdgeFaceList(qint64 edge, qint64*& buffer, qint64& capacity) const;
    virtual qint64 getEdgeCellList(qint64 edge, qint64*& buffer, qint64& capacity) const;
    virtual qint64 getPointAdjPointList(qint64 point, qint64*& buffer, qint64& capacity) const;
    virtual qint64 getPointEdgeList(qint64 point, qint64*& buffer, qint64& capacity) const;
    virtual qint64 getPointFaceList(qint64 point, qint64*& buffer, qint64& capacity) const;
    virtual qint64 getPointCellList(qint64 point, qint64*& buffer, qint64& capacity) const;

    // Single conversions, without a range check.
    qint64 convertCellToPoint(qint64 cell) const;
    qint64 convertCellToEdge(qint64 cell, qint64 direction) const;
    qint64 convertCellToFace(qint64 cell, qint64 direction) const;
    qint64 convertFaceToPoint(qint64 face) const;
    qint64 convertFaceToEdge(qint64 face, qint64 direction) const;
    qint64 convertFaceToCell(qint64 face) const;
    qint64 convertEdgeToPoint(qint64 edge) const;
    qint64 convertEdgeToFace(qint64 edge, qint64 direction) const;
    qint64 convertEdgeToCell(qint64 edge) const;
    qint64 convertPointToEdge(qint64 point, qint64 direction) const;
    qint64 convertPointToFace(qint64 point, qint64 direction) const;
    qint64 convertPointToCell(qint64 point) const;

private:
    enum Kind_e { KIND_POINT, KIND_CELL, KIND_EDGE, KIND_FACE };

    // Items per direction of a kind (the family d of edges and faces).
    IVector3D sizes(Kind_e kind, int family) const;
    // First global number of a family.
    qint64 familyBase(Kind_e kind, int family) const;
    qint64 familyTotal(Kind_e kind, int family) const;
    // Global number of the item at (i, j, k); -1 outside when checked.
    qint64 number(Kind_e kind, int family, const IVector3D& at, bool checked) const;
    // (i, j, k) and family of a global number; false when out of range.
    bool position(Kind_e kind, qint64 n, IVector3D& at, int& family) const;
};
