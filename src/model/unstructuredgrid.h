// CUnstructuredGrid is the base of the unstructured grid variants: on top of
// the point coordinates it keeps the cell-to-point connectivity read from the
// file (flat blocks of point ids plus one record per cell), answers each
// cell's points and shape, and the grouped topology queries.
#pragma once

#include "model/cellconnectivity.h"
#include "model/grid.h"

class CUnstructuredGrid : public CGrid
{
public:
    // Number of CGNS ElementType_t values.
    static constexpr int ELEMENT_TYPE_COUNT = 57;

    CUnstructuredGrid();
    ~CUnstructuredGrid() override;

    int getGridKind() const override { return 2; }
    bool is2D() const override { return false; }
    qint64 getNodeCount() override { return m_nodeCount; }
    qint64 getEdgeCount() const override { return m_edgeCount; }
    qint64 getFaceCount() const override { return m_faceCount; }
    qint64 getCellCount() override { return m_cellCount; }

    // Topology lists: (index, buffer, capacity) -> entries written. A query
    // that needs more room releases the buffer and allocates one of the
    // needed size; the caller owns the buffer. getCellPointList differs: it
    // always hands out a new array (the one passed in is not released).
    virtual qint64 getCellPointList(qint64 cell, qint64*& buffer, qint64& count) const;
    virtual int getCellShapeType(qint64 cell) const;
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

    // Plane cut of the faces of one boundary condition (each face its grid
    // point numbers in order around it), with the outputs of a block cut.
    // Only grids that know their faces cut them; this base answers false.
    virtual bool calculatePlaneIntersectionOnBc(const double* plane, QVector<DVector3D>& points,
                                                QVector<IVector3D>& firstEnds, QVector<IVector3D>& secondEnds,
                                                QVector<double>& factors, QVector<IVector3D>& triangles,
                                                QVector<QVector<qint64>>& polygons, QVector<qint64>& edgePointList,
                                                const QVector<QVector<qint64>>& faces, qint64& capacity,
                                                qint64& count, qint64& listCapacity, qint64& listCount,
                                                double*& pointData, qint64*& firstData, qint64*& secondData,
                                                double*& factorData, qint64*& listData, IGrid* coordinates = nullptr)
    {
        return false;
    }

    // The name under which a grid none of whose boundaries could be read
    // keeps the surface of its cells among its boundary polygons; no CGNS
    // node can bear it (names hold no slash).
    static QString cellSurfaceName();
    // The surface of the cells as polygons of grid point indices: the cell
    // faces that belong to one cell alone, each in its cell's order; a 2D
    // cell (a triangle or quadrilateral) is a face of the surface itself.
    // Cells of no known shape add nothing.
    QVector<QVector<qint64>> cellSurface() const;

    // Connectivity storage, filled by the unstructured readers.
    qint64* allocateCellsConnectivityBlock(qint64 n);
    void freeCellsConnectivity();
    // Allocates zeroed records for count cells and makes count the cell
    // count; null (and no records) for a count below 1.
    SCellConnectivity* allocateCellRecords(qint64 count);
    SCellConnectivity* getCellRecords() const { return m_pCells; }
    void setCellCount(qint64 count) { m_cellCount = count; }
    qint64* getCurrentConnectivityBlock() const { return m_pCurrentBlock; }
    qint64 getConnectivityBlockCount() const { return m_connectivityBlockList.size(); }

protected:
    // Where a cell, edge or face slot lies in the grouped tables.
    struct SGroupSlot
    {
        qint64 section = -1;
        int elementType = 0;
        int shape = 0;
        qint64 cellInGroup = 0;   // position of the owning cell within its group
        qint64 local = 0;         // local edge or face number (0 for cells)
        qint64 cellNumber = 0;    // global number of the owning cell
        qint64 edgeBase = 0;      // first edge slot of the group
        qint64 faceBase = 0;      // first face slot of the group
    };
    enum SlotKind_e { SLOT_CELL, SLOT_EDGE, SLOT_FACE };
    bool findGroupSlot(SlotKind_e kind, qint64 number, SGroupSlot& slot) const;
    const qint64* groupCellPoints(const SGroupSlot& slot) const;
    qint64 facePartner(qint64 face) const;
    qint64 faceOwner(qint64 face) const;

    qint64* m_pCurrentBlock = nullptr;
    SCellConnectivity* m_pCells = nullptr;
    QVector<qint64*> m_connectivityBlockList;
    qint64 m_nodeCount = 0;
    qint64 m_edgeCount = 0;
    qint64 m_faceCount = 0;
    qint64 m_cellCount = 0;
    QVector<QVector<qint64>> m_sectionList;
    QVector<QVector<qint64>> m_groupCellCount;
    QVector<QVector<qint64>> m_groupShapeType;
    QVector<QVector<qint64*>> m_groupConnectivity;
    QVector<qint64> m_facePartnerList;
    QVector<qint64> m_faceOwnerList;
};
