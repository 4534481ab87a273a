// Cell-shape topology tables: agreement with cgnslib's element type values,
// the element-type table, and the consistency of points, edges and faces that
// the unstructured-grid code relies on.

#include "core/shapetables.h"

#include <QtTest>
#include <cgnslib.h>

#include <set>
#include <utility>

// Checks the cell-shape tables at two moments. The assertions below compare each shape's element
// type with cgnslib while compiling, so a mismatch stops the build. At run time elementTypes looks
// up the reverse table, and topology checks one shape per row: table sizes first, then edges, then
// faces. That order matters, because the later index reads rely on the sizes and ranges already
// checked. Each test function gets its rows from the function of the same name ending in _data,
// which Qt Test calls first.
static_assert(ShapeTypeElementTypes[SHAPE_POINT] == CGNS_ENUMV(NODE), "NODE");
static_assert(ShapeTypeElementTypes[SHAPE_LINE] == CGNS_ENUMV(BAR_2), "BAR_2");
static_assert(ShapeTypeElementTypes[SHAPE_TRIANGLE] == CGNS_ENUMV(TRI_3), "TRI_3");
static_assert(ShapeTypeElementTypes[SHAPE_QUADRILATERAL] == CGNS_ENUMV(QUAD_4), "QUAD_4");
static_assert(ShapeTypeElementTypes[SHAPE_TETRAHEDRON] == CGNS_ENUMV(TETRA_4), "TETRA_4");
static_assert(ShapeTypeElementTypes[SHAPE_PYRAMID] == CGNS_ENUMV(PYRA_5), "PYRA_5");
static_assert(ShapeTypeElementTypes[SHAPE_PRISM] == CGNS_ENUMV(PENTA_6), "PENTA_6");
static_assert(ShapeTypeElementTypes[SHAPE_HEXAHEDRON] == CGNS_ENUMV(HEXA_8), "HEXA_8");

class TestShapeTables : public QObject
{
    Q_OBJECT

private slots:
    void elementTypes_data()
    {
        QTest::addColumn<int>("elementType");
        QTest::addColumn<int>("shape");
        QTest::newRow("NODE") << int(CGNS_ENUMV(NODE)) << int(SHAPE_POINT);
        QTest::newRow("BAR_2") << int(CGNS_ENUMV(BAR_2)) << int(SHAPE_LINE);
        QTest::newRow("TRI_3") << int(CGNS_ENUMV(TRI_3)) << int(SHAPE_TRIANGLE);
        QTest::newRow("QUAD_4") << int(CGNS_ENUMV(QUAD_4)) << int(SHAPE_QUADRILATERAL);
        QTest::newRow("TETRA_4") << int(CGNS_ENUMV(TETRA_4)) << int(SHAPE_TETRAHEDRON);
        QTest::newRow("PYRA_5") << int(CGNS_ENUMV(PYRA_5)) << int(SHAPE_PYRAMID);
        QTest::newRow("PENTA_6") << int(CGNS_ENUMV(PENTA_6)) << int(SHAPE_PRISM);
        QTest::newRow("HEXA_8") << int(CGNS_ENUMV(HEXA_8)) << int(SHAPE_HEXAHEDRON);
        // Higher-order, mixed and polyhedral types have no shape.
        QTest::newRow("TRI_6") << int(CGNS_ENUMV(TRI_6)) << -1;
        QTest::newRow("QUAD_8") << int(CGNS_ENUMV(QUAD_8)) << -1;
        QTest::newRow("HEXA_20") << int(CGNS_ENUMV(HEXA_20)) << -1;
        QTest::newRow("MIXED") << int(CGNS_ENUMV(MIXED)) << -1;
        QTest::newRow("NGON_n") << int(CGNS_ENUMV(NGON_n)) << -1;
        QTest::newRow("NFACE_n") << int(CGNS_ENUMV(NFACE_n)) << -1;
    }

    void elementTypes()
    {
        QFETCH(int, elementType);
        QFETCH(int, shape);
        const QHash<int, int> table = getElementTypeToShapeType();
        // The rows probe only some of the unsupported types. The fixed size shows that no further
        // type is mapped beyond the eight that have a shape.
        QCOMPARE(table.size(), 8);
        // A missing key gives the default -1, which is also what the rows for unsupported types
        // expect.
        QCOMPARE(table.value(elementType, -1), shape);
    }

    // The shape number is the index into the table lists. The faceEntries column is the sum of the
    // point counts over the faces: a pyramid has four triangles and one quadrilateral, 4 * 3 + 4 =
    // 16, and a prism has 2 * 3 + 3 * 4 = 18.
    void topology_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("edges");
        QTest::addColumn<int>("faces");
        QTest::addColumn<int>("faceEntries");
        QTest::newRow("point") << 0 << 1 << 0 << 0 << 0;
        QTest::newRow("line") << 1 << 2 << 1 << 0 << 0;
        QTest::newRow("triangle") << 2 << 3 << 3 << 1 << 3;
        QTest::newRow("quadrilateral") << 3 << 4 << 4 << 1 << 4;
        QTest::newRow("tetrahedron") << 4 << 4 << 6 << 4 << 12;
        QTest::newRow("pyramid") << 5 << 5 << 8 << 5 << 16;
        QTest::newRow("prism") << 6 << 6 << 9 << 5 << 18;
        QTest::newRow("hexahedron") << 7 << 8 << 12 << 6 << 24;
    }

    void topology()
    {
        QFETCH(int, shape);
        QFETCH(int, points);
        QFETCH(int, edges);
        QFETCH(int, faces);
        QFETCH(int, faceEntries);

        QCOMPARE(getShapeTypePointCountList()[shape], points);
        QCOMPARE(getShapeTypeEdgeCountList()[shape], edges);
        QCOMPARE(getShapeTypeFaceCountList()[shape], faces);

        // Faces are stored flat: face f takes counts[f] entries from offsets[f] on, in facePoints
        // and faceEdges alike.
        const QVector<long long>& edgePoints = getShapeTypeEdgePointIndexList()[shape];
        const QVector<long long>& counts = getShapeTypeFacePointCountList()[shape];
        const QVector<long long>& offsets = getShapeTypeFacePointOffsetList()[shape];
        const QVector<long long>& facePoints = getShapeTypeFacePointIndexList()[shape];
        const QVector<long long>& faceEdges = getShapeTypeFaceEdgeIndexList()[shape];

        // A failed QCOMPARE returns from the test function, so the loops below run only when the
        // arrays have the lengths they index.
        QCOMPARE(edgePoints.size(), 2 * edges);
        QCOMPARE(counts.size(), faces);
        QCOMPARE(offsets.size(), faces);
        QCOMPARE(facePoints.size(), faceEntries);
        QCOMPARE(faceEdges.size(), faceEntries);

        // Every edge joins two different existing points, and no edge repeats.
        std::set<std::pair<long long, long long>> edgeSet;
        for (int e = 0; e < edges; ++e) {
            const long long a = edgePoints[2 * e], b = edgePoints[2 * e + 1];
            QVERIFY(a >= 0 && a < points && b >= 0 && b < points && a != b);
            // The smaller point goes first, so 1-3 and 3-1 count as the same edge. The second
            // member of the insert result is false when the edge was already there.
            QVERIFY(edgeSet.insert({std::min(a, b), std::max(a, b)}).second);
        }

        long long running = 0;
        std::set<std::set<long long>> faceSets;
        std::multiset<std::pair<long long, long long>> directed;
        for (int f = 0; f < faces; ++f) {
            // Offsets must be the running sum of the counts, with no gap or overlap. Faces of 4, 3
            // and 3 points, for example, need offsets 0, 4 and 7.
            QCOMPARE(offsets[f], running);
            running += counts[f];
            std::set<long long> facePointSet;
            for (int k = 0; k < counts[f]; ++k) {
                const long long p = facePoints[offsets[f] + k];
                // The modulo closes the polygon: in a face of 4 points, k = 3 gives (3 + 1) % 4 =
                // 0, the first point again.
                const long long q = facePoints[offsets[f] + (k + 1) % counts[f]];
                const long long e = faceEdges[offsets[f] + k];
                QVERIFY(p >= 0 && p < points);
                QVERIFY(e >= 0 && e < edges);
                // The named edge joins exactly the face's points k and k+1.
                const std::set<long long> edgeEnds = {edgePoints[2 * e], edgePoints[2 * e + 1]};
                // Compared as sets, because the edge table may list the two ends in the opposite
                // order to the face.
                QCOMPARE(edgeEnds, (std::set<long long>{p, q}));
                facePointSet.insert(p);
                // Keeps the walking direction for the check on solids. A multiset is needed, since
                // a plain set would hide an edge walked twice the same way.
                directed.insert({p, q});
            }
            // A smaller set would mean that the face names a point twice.
            QCOMPARE(int(facePointSet.size()), int(counts[f]));
            QVERIFY2(faceSets.insert(facePointSet).second, "faces are distinct");
        }
        QCOMPARE(running, faceEntries);

        // Solids: the faces close the cell and are oriented alike, so every
        // edge is walked once in each direction.
        if (shape >= SHAPE_TETRAHEDRON) {
            // edgeSet holds each edge with the smaller point first, so the pair and its swap are
            // the two directions. Two faces that meet at an edge walk it in opposite directions
            // when both are seen from the same side of the cell.
            for (const auto& edge : edgeSet) {
                QCOMPARE(int(directed.count(edge)), 1);
                QCOMPARE(int(directed.count({edge.second, edge.first})), 1);
            }
            // Each edge belongs to two faces; a hexahedron has 24 face entries for its 12 edges.
            QCOMPARE(int(directed.size()), 2 * edges);
        }
    }
};

// Supplies a main() with a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestShapeTables)
#include "tst_shapetables.moc"
