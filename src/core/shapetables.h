// Topology of the eight unstructured cell shapes (points, edges and faces of
// each, numbered as the CGNS standard numbers an element's nodes, less one)
// and the table from CGNS element types to these shapes. Process-wide
// constants, built on first use and only read afterwards, from any thread.
#pragma once

#include <QHash>
#include <QVector>

enum ShapeType_e
{
    SHAPE_POINT = 0,
    SHAPE_LINE = 1,
    SHAPE_TRIANGLE = 2,
    SHAPE_QUADRILATERAL = 3,
    SHAPE_TETRAHEDRON = 4,
    SHAPE_PYRAMID = 5,
    SHAPE_PRISM = 6,
    SHAPE_HEXAHEDRON = 7
};

constexpr int ShapeTypeCount = 8;

// The CGNS ElementType_t value of each shape: NODE, BAR_2, TRI_3, QUAD_4,
// TETRA_4, PYRA_5, PENTA_6, HEXA_8.
constexpr int ShapeTypeElementTypes[ShapeTypeCount] = {2, 3, 5, 7, 10, 12, 14, 17};

// CGNS element type -> ShapeType_e, exactly the eight linear types above.
QHash<int, int> getElementTypeToShapeType();

// Per shape: number of points, edges and faces.
const long long* getShapeTypePointCountList();
const long long* getShapeTypeEdgeCountList();
const long long* getShapeTypeFaceCountList();

// Per shape, edge e joins the points at positions 2e and 2e+1.
const QVector<QVector<long long>>& getShapeTypeEdgePointIndexList();
// Per shape, the point count of each face and the position of its first entry
// in the two flat lists below.
const QVector<QVector<long long>>& getShapeTypeFacePointCountList();
const QVector<QVector<long long>>& getShapeTypeFacePointOffsetList();
// Per shape, the faces' points one face after the other, and with the same
// layout each face's edges: edge k of a face joins its points k and k+1.
const QVector<QVector<long long>>& getShapeTypeFacePointIndexList();
const QVector<QVector<long long>>& getShapeTypeFaceEdgeIndexList();
