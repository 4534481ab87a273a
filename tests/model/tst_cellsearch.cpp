// The cell search of streamline tracing: the box hierarchy against a brute
// force search, the trilinear inversion of twisted, flat and collapsed
// hexahedra, and the corner tables of the unstructured search tree.
#include "model/cellboxtree.h"
#include "model/trilinearhex.h"
#include "model/unstructuredgrid.h"
#include "model/unstructuredsearchtree.h"
#include "support/testgrids.h"

#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {

using Unstructured = CFormulaGrid<CUnstructuredGrid>;

// An in-memory unstructured grid whose node n lies at the formula's point.
class CMemoryCells : public Unstructured
{
public:
    CMemoryCells(qint64 nodes, std::function<DVector3D(qint64)> node)
        : Unstructured(IVector3D(nodes, 1, 1), [node](qint64 i, qint64, qint64) { return node(i - 1); })
    {
        m_nodeCount = nodes;
    }
    void Dispose() override {}
};

CellBox randomBox(QRandomGenerator& random, bool flat)
{
    CellBox box;
    for (int a = 0; a < 3; ++a) {
        const double lo = random.bounded(10.0);
        const double size = flat && a == 2 ? 0.0 : random.bounded(0.8);
        box.min[a] = flat && a == 2 ? 1.5 : lo;
        box.max[a] = box.min[a] + size;
    }
    return box;
}

// The hexahedron of the unit cube, optionally with its top face turned
// about the z axis and its corners moved a little.
TrilinearHex cube(double twistDegrees, double jitter, quint32 seed)
{
    QRandomGenerator random(seed);
    double corners[8][3];
    const double t = twistDegrees * M_PI / 180.0;
    for (int c = 0; c < 8; ++c) {
        double x = 0.5 * TrilinearHex::kSign[c][0];
        double y = 0.5 * TrilinearHex::kSign[c][1];
        const double z = 0.5 * TrilinearHex::kSign[c][2];
        if (z > 0) {
            const double rx = x * std::cos(t) - y * std::sin(t);
            y = x * std::sin(t) + y * std::cos(t);
            x = rx;
        }
        corners[c][0] = x + jitter * (random.generateDouble() - 0.5);
        corners[c][1] = y + jitter * (random.generateDouble() - 0.5);
        corners[c][2] = z + jitter * (random.generateDouble() - 0.5);
    }
    TrilinearHex hex;
    hex.setCorners(corners);
    return hex;
}

} // namespace

class TestCellSearch : public QObject
{
    Q_OBJECT

private slots:
    void hierarchyMatchesBruteForce_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("flat");
        QTest::newRow("one box") << 1 << false;
        QTest::newRow("sixteen boxes, one leaf") << 16 << false;
        QTest::newRow("5000 random boxes") << 5000 << false;
        QTest::newRow("3000 boxes of zero thickness on one plane") << 3000 << true;
    }
    void hierarchyMatchesBruteForce()
    {
        QFETCH(int, count);
        QFETCH(bool, flat);
        QRandomGenerator random(7 + quint32(count));
        QVector<CellBox> boxes;
        for (int c = 0; c < count; ++c)
            boxes << randomBox(random, flat);
        CellBoxTree tree;
        tree.build(boxes);
        QCOMPARE(tree.sortedCells.size(), count);
        // Every node's box holds what lies below it.
        for (const CellBoxNode& node : tree.nodes)
            for (quint32 q = node.first; q < node.end; ++q) {
                const CellBox& inner = node.leaf ? tree.sortedBoxes[int(q)] : tree.nodes[int(q)].box;
                for (int a = 0; a < 3; ++a)
                    QVERIFY(node.box.min[a] <= inner.min[a] && inner.max[a] <= node.box.max[a]);
            }
        QVector<qint64> found;
        for (int query = 0; query < 2000; ++query) {
            double p[3] = {random.bounded(10.5), random.bounded(10.5), flat ? 1.5 : random.bounded(10.5)};
            if (query % 4 == 0) {
                // A corner of a box: the inclusive bounds must count.
                const CellBox& box = boxes[random.bounded(count)];
                for (int a = 0; a < 3; ++a)
                    p[a] = a == 1 ? box.max[a] : box.min[a];
            }
            QVector<qint64> expected;
            for (int c = 0; c < count; ++c)
                if (boxes[c].contains(p))
                    expected << c;
            tree.findCandidates(p, found);
            std::sort(found.begin(), found.end());
            QCOMPARE(found, expected);
        }
    }

    void emptyHierarchyFindsNothing()
    {
        CellBoxTree tree;
        tree.build({});
        QVector<qint64> found{3};
        const double p[3] = {0, 0, 0};
        tree.findCandidates(p, found);
        QVERIFY(found.isEmpty());
        QVERIFY(tree.nodes.isEmpty());
    }

    void inversionOfTwistedHexahedra_data()
    {
        QTest::addColumn<double>("twist");
        QTest::addColumn<double>("jitter");
        QTest::newRow("unit cube") << 0.0 << 0.0;
        QTest::newRow("top turned 40 degrees") << 40.0 << 0.0;
        QTest::newRow("top turned 25 degrees, corners moved") << 25.0 << 0.2;
    }
    void inversionOfTwistedHexahedra()
    {
        QFETCH(double, twist);
        QFETCH(double, jitter);
        const TrilinearHex hex = cube(twist, jitter, 11);
        QRandomGenerator random(3);
        for (int n = 0; n < 200; ++n) {
            // Interior points and points on a face (one coordinate at +-1).
            double local[3];
            for (double& l : local)
                l = 2.0 * random.generateDouble() - 1.0;
            if (n % 3 == 0)
                local[n % 3] = n % 2 ? 1.0 : -1.0;
            double p[3];
            hex.evaluate(local[0], local[1], local[2], p);
            double weights[8];
            double xi = 0, eta = 0, zeta = 0;
            QVERIFY(hex.invert(p, weights, xi, eta, zeta));
            QVERIFY(std::fabs(xi - local[0]) < 1e-6 && std::fabs(eta - local[1]) < 1e-6
                    && std::fabs(zeta - local[2]) < 1e-6);
            // The weights reproduce the point and sum to one.
            double sum = 0, q[3] = {0, 0, 0};
            for (int c = 0; c < 8; ++c) {
                sum += weights[c];
                for (int a = 0; a < 3; ++a)
                    q[a] += weights[c] * hex.corners[c][a];
            }
            QVERIFY(std::fabs(sum - 1.0) < 1e-12);
            for (int a = 0; a < 3; ++a)
                QVERIFY(std::fabs(q[a] - p[a]) < 1e-9);
        }
    }

    // Just outside a face counts as inside within 0.001, with weights on the
    // face; further out it does not, and the solution still says which side.
    void pointsOutsideAFace_data()
    {
        QTest::addColumn<double>("distance");
        QTest::addColumn<bool>("inside");
        QTest::newRow("0.0009 outside") << 0.0009 << true;
        QTest::newRow("0.0011 outside") << 0.0011 << false;
        QTest::newRow("0.3 outside") << 0.3 << false;
    }
    void pointsOutsideAFace()
    {
        QFETCH(double, distance);
        QFETCH(bool, inside);
        const TrilinearHex hex = cube(30.0, 0.0, 1);
        // The face x = +0.5 of the bottom layer is planar at z = -0.5.
        const double p[3] = {0.5 + distance, 0.1, -0.5};
        double weights[8] = {};
        double xi = 0, eta = 0, zeta = 0;
        QCOMPARE(hex.invert(p, weights, xi, eta, zeta), inside);
        QVERIFY(xi > 1.0);
        if (inside) {
            double q[3] = {0, 0, 0};
            for (int c = 0; c < 8; ++c)
                for (int a = 0; a < 3; ++a)
                    q[a] += weights[c] * hex.corners[c][a];
            QVERIFY(std::fabs(q[0] - 0.5) < 1e-9);
        }
    }

    // A start where the Jacobian is singular must not pass for a hit: the
    // apex of a tetrahedron seen as a hexahedron, and a cell collapsed to a
    // point.
    void singularStartsAreRefused()
    {
        double tet[8][3];
        const double nodes[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        const int table[8] = {0, 1, 2, 2, 3, 3, 3, 3};
        for (int c = 0; c < 8; ++c)
            for (int a = 0; a < 3; ++a)
                tet[c][a] = nodes[table[c]][a];
        TrilinearHex hex;
        hex.setCorners(tet);
        double weights[8];
        const double far[3] = {5.0, 5.0, 5.0};
        double xi = 0.0, eta = 0.0, zeta = 1.0;
        QVERIFY(!hex.invert(far, weights, xi, eta, zeta));
        QCOMPARE(zeta, 1.0);
        // From the centre the same tetrahedron finds an interior point.
        const double inner[3] = {0.2, 0.2, 0.2};
        xi = eta = zeta = 0.0;
        QVERIFY(hex.invert(inner, weights, xi, eta, zeta));

        double point[8][3];
        for (auto& corner : point)
            corner[0] = corner[1] = corner[2] = 1.0;
        hex.setCorners(point);
        const double beside[3] = {1.5, 1.0, 1.0};
        xi = eta = zeta = 0.0;
        QVERIFY(!hex.invert(beside, weights, xi, eta, zeta));
    }

    // Corner tables by shape, unusable cells, and the cell boxes.
    void cornerTablesAndBoxes()
    {
        CMemoryCells grid(10, [](qint64 n) { return DVector3D(double(n), double(n % 3), double(n % 2)); });
        qint64* ids = grid.allocateCellsConnectivityBlock(40);
        for (qint64 n = 0; n < 40; ++n)
            ids[n] = n % 10;
        SCellConnectivity* cells = grid.allocateCellRecords(7);
        cells[0] = {ids, 4, 10, 0};      // TETRA_4
        cells[1] = {ids, 5, 12, 0};      // PYRA_5
        cells[2] = {ids, 6, 14, 0};      // PENTA_6
        cells[3] = {ids, 8, 17, 0};      // HEXA_8
        cells[4] = {ids, 3, 5, 0};       // TRI_3: not a volume shape
        cells[5] = {ids, 5, 17, 0};      // a hexahedron with a short node list
        cells[6] = {ids, 0, 17, 0};      // no nodes
        UnstructuredSearchTree tree;
        tree.setGrid(&grid, 9);
        tree.build();
        const QVector<QVector<qint64>> expected = {
            {0, 1, 2, 2, 3, 3, 3, 3}, {0, 1, 2, 3, 4, 4, 4, 4}, {0, 1, 2, 2, 3, 4, 5, 5}, {0, 1, 2, 3, 4, 5, 6, 7}};
        for (int c = 0; c < 7; ++c) {
            qint64 corners[8];
            const bool usable = tree.cellCorners(c, corners);
            QCOMPARE(usable, c < 4);
            if (usable)
                QCOMPARE(QVector<qint64>(corners, corners + 8), expected[c]);
        }
        QCOMPARE(tree.cellBoxes.size(), 7);
        QCOMPARE(tree.cellBoxes[3].min[0], 0.0);
        QCOMPARE(tree.cellBoxes[3].max[0], 7.0);
        QCOMPARE(tree.cellBoxes[3].max[1], 2.0);
        // The cell without nodes keeps a box that holds no point.
        QVERIFY(tree.cellBoxes[6].min[0] > tree.cellBoxes[6].max[0]);
        tree.takeGrid();
    }
};

QTEST_APPLESS_MAIN(TestCellSearch)
#include "tst_cellsearch.moc"
