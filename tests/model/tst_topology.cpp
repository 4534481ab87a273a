// Topology of grids: the index arithmetic of structured blocks (lists that
// must agree with each other in both directions) and the cell connectivity
// of unstructured grids.
#include "core/shapetables.h"
#include "model/structuredgrid.h"
#include "model/unstructuredgrid.h"
#include "support/testgrids.h"

#include <QtTest>

#include <algorithm>
#include <functional>

namespace tst_topology {

using Query = qint64 (CStructuredGrid::*)(qint64, qint64*&, qint64&) const;
} // namespace tst_topology

// The metatype specialisation has to be declared at global scope, hence the namespace closed
// before it and reopened after. Without it the member pointer could not be a column type in a
// data-driven test.
Q_DECLARE_METATYPE(tst_topology::Query)

namespace tst_topology {

namespace {

using Structured = CFormulaGrid<CStructuredGrid>;
using Unstructured = CFormulaGrid<CUnstructuredGrid>;

// One list query as a vector.
QVector<qint64> list(const CStructuredGrid& grid, Query query, qint64 index)
{
    // A null buffer with capacity 0 makes the query allocate what it needs, and the caller then
    // owns the array. If nothing is found and the buffer stays null, the range is empty and
    // delete[] does nothing.
    qint64* buffer = nullptr;
    qint64 capacity = 0;
    const qint64 n = (grid.*query)(index, buffer, capacity);
    QVector<qint64> result(buffer, buffer + n);
    delete[] buffer;
    return result;
}

// Zero-based IJK of a point number in a block of the given size.
IVector3D pointIJK(qint64 p, const IVector3D& d)
{
    // Inverse of p = i + d.x * (j + d.y * k). In a 4 x 3 x 2 block, point 17 gives 17 % 4 = 1, 4 %
    // 3 = 1 and 17 / 12 = 1.
    return IVector3D(p % d.x, (p / d.x) % d.y, p / (d.x * d.y));
}

// An unstructured grid whose grouped tables hold one section: a tetrahedron
// group and a group of two hexahedra that share a face.
class CGroupedGrid : public Unstructured
{
public:
    // The connectivity tables point into the id arrays of this same object, so a copy of it would
    // still refer to the arrays of the original. Ids 100-107 belong to the first hexahedron,
    // 108-115 to the second and 200-203 to the tetrahedron, so a result shows which cell and
    // corner it came from.
    CGroupedGrid() : Unstructured(IVector3D(1, 1, 1))
    {
        for (qint64 n = 0; n < 16; ++n)
            m_hexIds[n] = 100 + n;
        for (qint64 n = 0; n < 4; ++n)
            m_tetIds[n] = 200 + n;
        m_sectionList[1] = {0};
        // This group is entered before group 10 although its cells are expected after the
        // tetrahedron: cells are numbered by ascending type key, not by order of entry.
        m_groupCellCount[0][17] = 2;   // HEXA_8, numbered after TETRA_4
        m_groupShapeType[0][17] = SHAPE_HEXAHEDRON;
        m_groupConnectivity[0][17] = m_hexIds;
        m_groupCellCount[0][10] = 1;
        m_groupShapeType[0][10] = SHAPE_TETRAHEDRON;
        m_groupConnectivity[0][10] = m_tetIds;
        // Cells: 0 tetrahedron, 1 and 2 hexahedra. Faces 0-3, 4-9, 10-15.
        m_facePartnerList = QVector<qint64>(16, -1);
        // Partners are entered in both directions, and -1 marks a face without one. Face 5 is
        // local face 1 of the first hexahedron (5 - 4), face 10 is local face 0 of the second (10
        // - 10).
        m_facePartnerList[5] = 10;
        m_facePartnerList[10] = 5;
        // One owner per face in face order: four for the tetrahedron, six for each hexahedron, 16
        // in all, the same length as the partner list.
        m_faceOwnerList = {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2};
    }

    // Same buffer handling as list() above, for the member pointers of the unstructured class.
    QVector<qint64> query(qint64 (CUnstructuredGrid::*q)(qint64, qint64*&, qint64&) const, qint64 index) const
    {
        qint64* buffer = nullptr;
        qint64 capacity = 0;
        const qint64 n = (this->*q)(index, buffer, capacity);
        QVector<qint64> result(buffer, buffer + n);
        delete[] buffer;
        return result;
    }

    qint64 m_hexIds[16];
    qint64 m_tetIds[4];
};

} // namespace

// The structured cases use a 3 x 3 x 3 block where results are written out by hand and a 4 x 3 x 2
// block where relations are checked in loops. The unstructured cases fill cell records or grouped
// tables themselves.
class TestTopology : public QObject
{
    Q_OBJECT

private slots:
    void structuredLists_data();
    void structuredLists();
    void structuredFamiliesAndCounts();
    void structuredIncidenceAgreesBothWays();
    void structuredBufferRule();
    void faceEdgePointConversions();
    void connectivityBlocks();
    void cellPointsAndShapes();
    void freshUnstructuredGridHasNoGroupedTopology();
    void groupedTopologyNumbering();
};

void TestTopology::structuredLists_data()
{
    // Qt Test checks the type of each streamed value against its column, hence the explicit Query
    // casts and the LL suffixes in the rows.
    QTest::addColumn<Query>("query");
    QTest::addColumn<qint64>("index");
    QTest::addColumn<QVector<qint64>>("expected");
    using C = CStructuredGrid;
    using V = QVector<qint64>;
    // A block of 3 x 3 x 3 points: I-edges 0-17, J-edges 18-35, K-edges
    // 36-53; I-faces 0-11, J-faces 12-23, K-faces 24-35.
    QTest::newRow("cell 0: corner points") << Query(&C::getCellPointList) << 0LL << V{0, 1, 4, 3, 9, 10, 13, 12};
    QTest::newRow("cell 0: neighbour cells") << Query(&C::getCellAdjCellList) << 0LL << V{1, 2, 4};
    // The four I-edges come first, then the J- and K-edges. I-edges have 2 per row and 6 per
    // layer, so those of cell 0 are 0, 2, 2 + 6 = 8 and 6. J-edges have 3 per row and 6 per layer,
    // which puts the one above edge 18 at 24.
    QTest::newRow("cell 0: edges") << Query(&C::getCellEdgeList) << 0LL
                                   << V{0, 2, 8, 6, 18, 24, 25, 19, 36, 37, 40, 39};
    // Faces come in pairs, low side then high side, for I, J and K. The J pair is 12 and 14
    // because J-faces have 2 per row, the K pair 24 and 28 because a K layer holds 4 faces.
    QTest::newRow("cell 0: faces") << Query(&C::getCellFaceList) << 0LL << V{0, 1, 12, 14, 24, 28};
    QTest::newRow("corner point: three neighbours") << Query(&C::getPointAdjPointList) << 0LL << V{1, 3, 9};
    QTest::newRow("corner point: three edges") << Query(&C::getPointEdgeList) << 0LL << V{0, 18, 36};
    QTest::newRow("corner point: one cell") << Query(&C::getPointCellList) << 0LL << V{0};
    // Point 13 is the middle of the block, (1, 1, 1). The eight cells follow the same
    // round-the-layer order as cell corners, so 3 comes before 2.
    QTest::newRow("centre point: eight cells") << Query(&C::getPointCellList) << 13LL << V{0, 1, 3, 2, 4, 5, 7, 6};
    QTest::newRow("boundary face: one cell") << Query(&C::getFaceCellList) << 0LL << V{0};
    QTest::newRow("inner I-face: both cells") << Query(&C::getFaceCellList) << 1LL << V{0, 1};
    QTest::newRow("first J-edge: its points") << Query(&C::getEdgePointList) << 18LL << V{0, 3};
    QTest::newRow("K-face: its points") << Query(&C::getFacePointList) << 24LL << V{0, 1, 4, 3};
}

void TestTopology::structuredLists()
{
    QFETCH(Query, query);
    QFETCH(qint64, index);
    QFETCH(QVector<qint64>, expected);

    Structured grid(IVector3D(3, 3, 3));
    QCOMPARE(list(grid, query, index), expected);
}

void TestTopology::structuredFamiliesAndCounts()
{
    Structured grid(IVector3D(3, 3, 3));
    QCOMPARE(grid.getGridKind(), 1);
    // Each direction has 2 * 3 * 3 = 18 edges, so the direction changes at 18 and 36; 54 is the
    // first number past the end and gives -1.
    QCOMPARE(grid.getEdgeDirection(17), 0LL);
    QCOMPARE(grid.getEdgeDirection(18), 1LL);
    QCOMPARE(grid.getEdgeDirection(53), 2LL);
    QCOMPARE(grid.getEdgeDirection(54), -1LL);
    QCOMPARE(grid.getFaceDirection(35), 2LL);
    QCOMPARE(grid.getFaceDirection(36), -1LL);
    QCOMPARE(grid.getNodeCount(), 27LL);
    QCOMPARE(grid.getEdgeCount(), 54LL);
    // Each direction has 3 * 2 * 2 = 12 faces, 36 in all.
    QCOMPARE(grid.getFaceCount(), 36LL);
    QCOMPARE(grid.getCellCount(), 8LL);
    // A block with a single layer of points in one direction counts as two-dimensional.
    QVERIFY(Structured(IVector3D(3, 1, 3)).is2D());
}

void TestTopology::structuredIncidenceAgreesBothWays()
{
    // Unequal sizes, so that a mixed-up stride shows.
    using C = CStructuredGrid;
    const IVector3D size(4, 3, 2);
    // This block has 24 points, 18 + 16 + 12 = 46 edges, 8 + 9 + 12 = 29 faces and 3 * 2 * 1 = 6
    // cells.
    Structured grid(size);
    const qint64 points = grid.getNodeCount();
    const qint64 edges = grid.getEdgeCount();
    const qint64 faces = grid.getFaceCount();
    const qint64 cells = grid.getCellCount();

    // a in forward(x) exactly when x in backward(a), for every pair.
    auto agree = [&](Query forward, qint64 forwardCount, Query backward, qint64 backwardCount) {
        // The first pass catches entries that the backward list lacks, the second those that the
        // forward list lacks. The range is checked before a is used as an index. A failing QVERIFY
        // returns from the lambda alone, so the calls after it still run.
        for (qint64 x = 0; x < forwardCount; ++x)
            for (qint64 a : list(grid, forward, x)) {
                QVERIFY2(a >= 0 && a < backwardCount, qPrintable(QString::number(a)));
                QVERIFY2(list(grid, backward, a).contains(x), qPrintable(QStringLiteral("%1 / %2").arg(x).arg(a)));
            }
        for (qint64 a = 0; a < backwardCount; ++a)
            for (qint64 x : list(grid, backward, a))
                QVERIFY(list(grid, forward, x).contains(a));
    };
    agree(&C::getCellPointList, cells, &C::getPointCellList, points);
    agree(&C::getCellEdgeList, cells, &C::getEdgeCellList, edges);
    agree(&C::getCellFaceList, cells, &C::getFaceCellList, faces);
    agree(&C::getFaceEdgeList, faces, &C::getEdgeFaceList, edges);
    agree(&C::getEdgePointList, edges, &C::getPointEdgeList, points);
    agree(&C::getFacePointList, faces, &C::getPointFaceList, points);
    // With the same query on both sides this checks symmetry: if x lists a as a neighbour, a must
    // list x.
    agree(&C::getCellAdjCellList, cells, &C::getCellAdjCellList, cells);
    agree(&C::getPointAdjPointList, points, &C::getPointAdjPointList, points);
    agree(&C::getEdgeAdjEdgeList, edges, &C::getEdgeAdjEdgeList, edges);
    agree(&C::getFaceAdjFaceList, faces, &C::getFaceAdjFaceList, faces);

    // Geometry: an edge joins two points one step apart in its direction, and
    // a cell's corners span one step in every direction.
    for (qint64 e = 0; e < edges; ++e) {
        const QVector<qint64> ends = list(grid, &C::getEdgePointList, e);
        QCOMPARE(ends.size(), 2);
        IVector3D step(0, 0, 0);
        step[int(grid.getEdgeDirection(e))] = 1;
        // The signed difference also fixes the order of the ends: the lower point comes first, and
        // it is the one convertEdgeToPoint returns.
        QCOMPARE(pointIJK(ends[1], size) - pointIJK(ends[0], size), step);
        QCOMPARE(grid.convertEdgeToPoint(e), ends[0]);
    }
    QSet<qint64> cellEdges;
    for (qint64 c = 0; c < cells; ++c) {
        const QVector<qint64> corners = list(grid, &C::getCellPointList, c);
        QCOMPARE(corners.size(), 8);
        // Corners 0 and 6 are diagonally opposite. In the 3 x 3 x 3 block, cell 0 has points 0 and
        // 13 there.
        QCOMPARE(pointIJK(corners[6], size) - pointIJK(corners[0], size), IVector3D(1, 1, 1));
        QCOMPARE(grid.convertCellToPoint(c), corners[0]);
        // A point converts to the cell on its low side, the one whose far corner it is, so the
        // trip back starts from corner 6 and not from corner 0.
        QCOMPARE(grid.convertPointToCell(corners[6]), c);
        const QVector<qint64> cellEdgeList = list(grid, &C::getCellEdgeList, c);
        QCOMPARE(cellEdgeList.size(), 12);
        for (qint64 e : cellEdgeList)
            cellEdges.insert(e);
        for (qint64 d = 0; d < 3; ++d) {
            QVERIFY(cellEdgeList.contains(grid.convertCellToEdge(c, d)));
            QVERIFY(list(grid, &C::getCellFaceList, c).contains(grid.convertCellToFace(c, d)));
            // The cell converts to its low-side face, and a face converts to the cell before it,
            // one stride back: 1, 3 or 6 for 3 x 2 x 1 cells. This is plain arithmetic without a
            // boundary check: cell 0 in direction 0 gives -1.
            QCOMPARE(grid.convertFaceToCell(grid.convertCellToFace(c, d)), c - (d == 0 ? 1 : d == 1 ? 3 : 6));
        }
        // An I-edge converts to the cell one step back in both J and K, so the result is 3 + 6
        // lower and negative for these cells.
        QCOMPARE(grid.convertEdgeToCell(grid.convertCellToEdge(c, 0)), c - 3 - 6);
    }
    // The set drops edges shared by several cells, so its size reaches 46 when each edge of the
    // block belongs to at least one cell.
    QCOMPARE(qint64(cellEdges.size()), edges);
    for (qint64 p = 0; p < points; ++p)
        for (qint64 d = 0; d < 3; ++d) {
            // A point converts to the edge that ends at it, not the one that starts there. At
            // index 0 in that direction there is no such edge, so the result is not checked.
            const qint64 e = grid.convertPointToEdge(p, d);
            // value(1) gives 0 for a list that is too short. That cannot pass by accident, as p is
            // above 0 whenever one of its indices is.
            if (pointIJK(p, size)[int(d)] > 0)
                QCOMPARE(list(grid, &C::getEdgePointList, e).value(1), p);
        }
}

void TestTopology::structuredBufferRule()
{
    Structured grid(IVector3D(3, 3, 3));
    // The array has to come from new[], since the test releases whichever array the variable ends
    // up holding with delete[]. Two entries are too few for 8 corners, so the query has to put a
    // larger array in place and raise the capacity to 8.
    qint64* buffer = new qint64[2];
    qint64 capacity = 2;
    QCOMPARE(grid.getCellPointList(0, buffer, capacity), 8LL);
    QCOMPARE(capacity, 8LL);
    qint64* kept = buffer;
    // Three entries fit into the capacity of 8, so the same array has to be used again.
    QCOMPARE(grid.getPointAdjPointList(0, buffer, capacity), 3LL);
    QCOMPARE(buffer, kept);
    delete[] buffer;
}

void TestTopology::faceEdgePointConversions()
{
    using C = CStructuredGrid;
    const IVector3D size(4, 3, 2);
    Structured grid(size);
    // Distance in point numbers of one step in I, J and K: 1, 4 and 12 for this block.
    const qint64 step[3] = {1, size.x, qint64(size.x) * size.y};
    auto others = [](qint64 d, qint64& a, qint64& b) {
        // The two remaining directions in cyclic order: for d = 1 they are 2 and 0.
        a = (d + 1) % 3;
        b = (d + 2) % 3;
    };

    for (qint64 f = 0; f < grid.getFaceCount(); ++f) {
        const QVector<qint64> corners = list(grid, &C::getFacePointList, f);
        // A step in any direction raises the point number, so the smallest number is the corner
        // with the lowest indices.
        const qint64 lowest = *std::min_element(corners.begin(), corners.end());
        QCOMPARE(grid.convertFaceToPoint(f), lowest);
        const qint64 fd = grid.getFaceDirection(f);
        qint64 a = 0, b = 0;
        others(fd, a, b);
        // The edges that start at the lowest corner along the face lie on it.
        for (qint64 d : {a, b}) {
            const qint64 e = grid.convertFaceToEdge(f, d);
            QCOMPARE(grid.getEdgeDirection(e), d);
            QCOMPARE(grid.convertEdgeToPoint(e), lowest);
            QVERIFY(list(grid, &C::getFaceEdgeList, f).contains(e));
        }
    }

    for (qint64 e = 0; e < grid.getEdgeCount(); ++e) {
        const qint64 ed = grid.getEdgeDirection(e);
        const qint64 start = grid.convertEdgeToPoint(e);
        const IVector3D at = pointIJK(start, size);
        for (qint64 d = 0; d < 3; ++d) {
            if (d == ed)
                continue;
            // The directions 0, 1 and 2 add up to 3, so this is the third one: d = 0 and ed = 1
            // give 2.
            const qint64 o = 3 - d - ed;
            if (at[int(o)] == 0)
                continue;
            // One step back in the direction that is neither d nor the edge's:
            // the edge is that face's far side.
            const qint64 f = grid.convertEdgeToFace(e, d);
            QCOMPARE(grid.getFaceDirection(f), d);
            QCOMPARE(grid.convertFaceToPoint(f), start - step[o]);
            QVERIFY(list(grid, &C::getFaceEdgeList, f).contains(e));
        }
    }

    for (qint64 p = 0; p < grid.getNodeCount(); ++p) {
        const IVector3D at = pointIJK(p, size);
        for (qint64 d = 0; d < 3; ++d) {
            qint64 a = 0, b = 0;
            others(d, a, b);
            if (at[int(a)] == 0 || at[int(b)] == 0)
                continue;
            // One step back in both other directions: the point is the
            // face's far corner.
            const qint64 f = grid.convertPointToFace(p, d);
            QCOMPARE(grid.getFaceDirection(f), d);
            QCOMPARE(grid.convertFaceToPoint(f), p - step[a] - step[b]);
            QVERIFY(list(grid, &C::getFacePointList, f).contains(p));
        }
    }
}

void TestTopology::connectivityBlocks()
{
    Unstructured grid(IVector3D(1, 1, 1));
    QCOMPARE(grid.getGridKind(), 2);
    QVERIFY(!grid.is2D());
    // A size of zero or below gives null and leaves the current block as it was: unset here, still
    // the first one after the request for -3.
    QVERIFY(!grid.allocateCellsConnectivityBlock(0));
    QVERIFY(!grid.getCurrentConnectivityBlock());
    qint64* first = grid.allocateCellsConnectivityBlock(5);
    QVERIFY(first);
    QCOMPARE(grid.getCurrentConnectivityBlock(), first);
    QVERIFY(!grid.allocateCellsConnectivityBlock(-3));
    QCOMPARE(grid.getCurrentConnectivityBlock(), first);
    qint64* second = grid.allocateCellsConnectivityBlock(3);
    QCOMPARE(grid.getCurrentConnectivityBlock(), second);
    // A new block becomes the current one without replacing the earlier one, so pointers into the
    // first stay usable until the connectivity is freed.
    QCOMPARE(grid.getConnectivityBlockCount(), 2LL);
    QVERIFY(grid.allocateCellRecords(2));

    // Frees the cell records together with the blocks, so first and second must not be used from
    // here on. The second call checks that freeing an already empty grid changes nothing.
    grid.freeCellsConnectivity();
    QCOMPARE(grid.getConnectivityBlockCount(), 0LL);
    QVERIFY(!grid.getCurrentConnectivityBlock());
    QVERIFY(!grid.getCellRecords());
    grid.freeCellsConnectivity();
    QVERIFY(!grid.getCellRecords());
}

void TestTopology::cellPointsAndShapes()
{
    Unstructured grid(IVector3D(1, 1, 1));
    // The block holds 0, 1, 2 for the triangle and then 0 to 7 for the hexahedron. The records
    // below point into it, so it has to outlive them.
    qint64* ids = grid.allocateCellsConnectivityBlock(11);
    for (qint64 n = 0; n < 11; ++n)
        ids[n] = n < 3 ? n : n - 3;
    SCellConnectivity* cells = grid.allocateCellRecords(4);
    QCOMPARE(grid.getCellCount(), 4LL);
    // The last entry is added to each id when the points are read, so the ids 0, 1, 2 come out as
    // 1000, 1001, 1002.
    cells[0] = {ids, 3, 5, 1000};       // TRI_3 in a zone after 1000 points
    cells[1] = {ids + 3, 0, 17, 0};     // no points
    cells[2] = {ids + 3, 8, 17, 0};     // HEXA_8
    cells[3] = {ids, 3, 99, 0};         // a type without a shape

    // Unlike the structured query, this one hands out a new array instead of filling the one
    // passed in, and the count is a pure result. The array passed in is on the stack, so the query
    // must neither free it nor write to it.
    qint64 caller[1] = {42};
    qint64* buffer = caller;
    qint64 count = 1;
    QCOMPARE(grid.getCellPointList(0, buffer, count), 3LL);
    QVERIFY(buffer != caller);
    QCOMPARE(QVector<qint64>(buffer, buffer + count), (QVector<qint64>{1000, 1001, 1002}));
    delete[] buffer;
    QCOMPARE(caller[0], 42LL);

    // Even without points the query has to replace the pointer: the array it receives was released
    // just before, and the result is deleted again below.
    QCOMPARE(grid.getCellPointList(1, buffer, count), 0LL);
    QCOMPARE(count, 0LL);
    delete[] buffer;
    QCOMPARE(grid.getCellPointList(2, buffer, count), 8LL);
    QCOMPARE(QVector<qint64>(buffer, buffer + count), (QVector<qint64>{0, 1, 2, 3, 4, 5, 6, 7}));
    delete[] buffer;

    QCOMPARE(grid.getCellShapeType(0), 2);
    QCOMPARE(grid.getCellShapeType(2), 7);
    QCOMPARE(grid.getCellShapeType(3), 0);
    // Four records exist, so 4 is the first index past the end; it gives 0, the same answer as a
    // type without a shape.
    QCOMPARE(grid.getCellShapeType(4), 0);
}

void TestTopology::freshUnstructuredGridHasNoGroupedTopology()
{
    Unstructured grid(IVector3D(1, 1, 1));
    qint64 caller[2] = {5, 6};
    qint64* buffer = caller;
    qint64 capacity = 2;
    using U = CUnstructuredGrid;
    // The member pointers share one signature, so they can run through a single loop.
    // getCellPointList is not among them, as it reads the cell records and not the grouped tables.
    for (auto query : {&U::getCellAdjCellList, &U::getCellEdgeList, &U::getCellFaceList, &U::getFacePointList,
                       &U::getFaceEdgeList, &U::getFaceAdjFaceList, &U::getFaceCellList, &U::getEdgePointList,
                       &U::getEdgeAdjEdgeList, &U::getEdgeFaceList, &U::getEdgeCellList, &U::getPointAdjPointList,
                       &U::getPointEdgeList, &U::getPointFaceList, &U::getPointCellList}) {
        QCOMPARE((grid.*query)(0, buffer, capacity), 0LL);
        // Without grouped tables the queries must return before they touch buffer or capacity. The
        // buffer is a stack array, so replacing it by way of delete[] would be undefined.
        QCOMPARE(buffer, static_cast<qint64*>(caller));
        QCOMPARE(capacity, 2LL);
    }
    QCOMPARE(caller[0], 5LL);
}

void TestTopology::groupedTopologyNumbering()
{
    using U = CUnstructuredGrid;
    CGroupedGrid grid;
    // Each cell has edge numbers of its own, even where cells touch: 0-5 for the tetrahedron, 6-17
    // and 18-29 for the hexahedra.
    QCOMPARE(grid.query(&U::getCellEdgeList, 0), (QVector<qint64>{0, 1, 2, 3, 4, 5}));
    QVector<qint64> secondHexEdges;
    for (qint64 e = 18; e < 30; ++e)
        secondHexEdges << e;
    QCOMPARE(grid.query(&U::getCellEdgeList, 2), secondHexEdges);
    QCOMPARE(grid.query(&U::getCellFaceList, 1), (QVector<qint64>{4, 5, 6, 7, 8, 9}));
    // Cell 3 is the first number past the three cells and gives an empty list.
    QVERIFY(grid.query(&U::getCellFaceList, 3).isEmpty());

    // Edge 7 is local edge 1 of the first hexahedron; edge 20 local edge 2 of
    // the second, whose ids start eight entries further in the group.
    const auto& pairs = getShapeTypeEdgePointIndexList()[SHAPE_HEXAHEDRON];
    QCOMPARE(grid.query(&U::getEdgePointList, 7), (QVector<qint64>{100 + pairs[2], 100 + pairs[3]}));
    QCOMPARE(grid.query(&U::getEdgePointList, 20), (QVector<qint64>{108 + pairs[4], 108 + pairs[5]}));
    QCOMPARE(grid.query(&U::getEdgePointList, 3), (QVector<qint64>{200 + 0, 200 + 3}));

    // Face 11 is local face 1 of the second hexahedron.
    const qint64 offset = getShapeTypeFacePointOffsetList()[SHAPE_HEXAHEDRON][1];
    const auto& facePoints = getShapeTypeFacePointIndexList()[SHAPE_HEXAHEDRON];
    const auto& faceEdges = getShapeTypeFaceEdgeIndexList()[SHAPE_HEXAHEDRON];
    QVector<qint64> points, edges;
    for (qint64 q = 0; q < 4; ++q) {
        points << 108 + facePoints[offset + q];
        // Local edge numbers are shifted by 18, the first edge of the second hexahedron, just as
        // local corners are shifted to id 108.
        edges << 18 + faceEdges[offset + q];
    }
    QCOMPARE(grid.query(&U::getFacePointList, 11), points);
    QCOMPARE(grid.query(&U::getFaceEdgeList, 11), edges);

    // The shared face: each side sees the other and both cells.
    QCOMPARE(grid.query(&U::getFaceAdjFaceList, 5), QVector<qint64>{10});
    // The owner of the queried face comes first and the cell across it second, so the order flips
    // for face 10.
    QCOMPARE(grid.query(&U::getFaceCellList, 5), (QVector<qint64>{1, 2}));
    QCOMPARE(grid.query(&U::getFaceCellList, 10), (QVector<qint64>{2, 1}));
    // Face 2 has no partner, so its owner is the single entry.
    QCOMPARE(grid.query(&U::getFaceCellList, 2), QVector<qint64>{0});
    // One entry per local face, with -1 where nothing adjoins, so the position tells which face
    // leads to the neighbour: face 5 is local face 1. The structured list instead leaves missing
    // neighbours out.
    QCOMPARE(grid.query(&U::getCellAdjCellList, 1), (QVector<qint64>{-1, 2, -1, -1, -1, -1}));
    QCOMPARE(grid.query(&U::getCellAdjCellList, 0), (QVector<qint64>{-1, -1, -1, -1}));
    QVERIFY(grid.query(&U::getFaceAdjFaceList, 16).isEmpty());
}

} // namespace tst_topology

using tst_topology::TestTopology;

// The macro defines main and so stands outside the namespace; the using-declaration above lets it
// name the class directly.
QTEST_GUILESS_MAIN(TestTopology)
#include "tst_topology.moc"
