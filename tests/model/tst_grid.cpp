// The structured block base shared by every grid: index arithmetic, counts,
// cell centres and faces, coordinate ranges, handedness and identification,
// checked on grids whose points are a formula of their IJK.
#include "support/testgrids.h"

#include <QtTest>

#include <cfloat>

using Grid = CFormulaGrid<CGrid>;

// Lets a face be a data column, including the value 6 that names no face.
Q_DECLARE_METATYPE(Face_e)

class TestGrid : public QObject
{
    Q_OBJECT

private slots:
    void freshGrid();
    void indexArithmetic_data();
    void indexArithmetic();
    void cellCentre_data();
    void cellCentre();
    void cellFace_data();
    void cellFace();
    void rangesReadOnlyTheFaces();
    void handedness_data();
    void handedness();
    void identification();
};

// A grid without points must answer each query with a neutral value and not evaluate its formula,
// which the read counter confirms at the end.
void TestGrid::freshGrid()
{
    Grid grid(IVector3D(0, 0, 0));
    QCOMPARE(grid.getId(), -1LL);
    QCOMPARE(grid.getOffset(), IVector3D(1, 1, 1));
    QCOMPARE(grid.getDimension(), IVector3D(0, 0, 0));
    QCOMPARE(grid.getNodeCount(), 0LL);
    QCOMPARE(grid.getPrecision(), PRECISION_DOUBLE);
    QCOMPARE(grid.getGridKind(), 0);
    QVERIFY(grid.isInitialized());
    QCOMPARE(grid.getConcreteGrid(), static_cast<IGrid*>(&grid));
    QCOMPARE(grid.getUsedGrids(), QVector<IGrid*>{&grid});
    for (Axis_e axis : {AXIS_X, AXIS_Y, AXIS_Z}) {
        // Minimum above maximum marks a range not yet computed. Any real point compared with it
        // replaces both ends.
        QCOMPARE(grid.Range(axis, false), RangePair(DBL_MAX, -DBL_MAX));
        QCOMPARE(grid.MinIJK(axis), IVector3D(1, 1, 1));
        QCOMPARE(grid.MaxIJK(axis), IVector3D(1, 1, 1));
    }
    QVERIFY(!grid.isInsideRange(1, 1, 1));
    // With a dimension of zero there is nothing to divide by, so any index yields the first
    // corner.
    QCOMPARE(grid.extractIJK(7), IVector3D(1, 1, 1));
    QCOMPARE(grid.getCell(1, 1, 1, 0.0), DVector3D(0, 0, 0));
    QCOMPARE(grid.reads, 0LL);
}

void TestGrid::indexArithmetic_data()
{
    QTest::addColumn<IVector3D>("dimension");
    QTest::addColumn<IVector3D>("offset");
    QTest::addColumn<bool>("is2D");
    QTest::addColumn<IVector3D>("cellDimension");
    QTest::addColumn<qint64>("edges");
    QTest::addColumn<qint64>("faces");
    // A planar block counts as one cell deep in K, and the edges and faces follow from that: 4*4 +
    // 5*3 + 5*4 = 51 edges, the last 20 along K, and 5*3 + 4*4 + 4*3 = 43 faces.
    QTest::newRow("5x4x1 planar block") << IVector3D(5, 4, 1) << IVector3D(1, 1, 1) << true << IVector3D(4, 3, 1)
                                        << 51LL << 43LL;
    QTest::newRow("3x3x3 block") << IVector3D(3, 3, 3) << IVector3D(1, 1, 1) << false << IVector3D(2, 2, 2) << 54LL
                                 << 36LL;
    // The counts depend on the dimension and not on the offset: 3*3*2 + 4*2*2 + 4*3*1 = 46 edges
    // and 4*2*1 + 3*3*1 + 3*2*2 = 29 faces.
    QTest::newRow("4x3x2 sub-block at (2,3,4)") << IVector3D(4, 3, 2) << IVector3D(2, 3, 4) << false
                                                << IVector3D(3, 2, 1) << 46LL << 29LL;
}

void TestGrid::indexArithmetic()
{
    QFETCH(IVector3D, dimension);
    QFETCH(IVector3D, offset);
    QFETCH(bool, is2D);
    QFETCH(IVector3D, cellDimension);
    QFETCH(qint64, edges);
    QFETCH(qint64, faces);

    Grid grid(dimension);
    grid.setOffset(offset);
    QCOMPARE(grid.is2D(), is2D);
    QCOMPARE(grid.is3D(), !is2D);
    QCOMPARE(grid.getCellDimension(), cellDimension);
    QCOMPARE(grid.getCellCount(), cellDimension.x * cellDimension.y * cellDimension.z);
    QCOMPARE(grid.getEdgeCount(), edges);
    QCOMPARE(grid.getFaceCount(), faces);
    const qint64 n = grid.getNodeCount();
    QCOMPARE(n, dimension.x * dimension.y * dimension.z);
    QCOMPARE(grid.getMinIndex(), offset);
    // Both ends are inclusive: (2,3,4) + (4,3,2) - (1,1,1) = (5,5,5).
    QCOMPARE(grid.getMaxIndex(), offset + dimension - IVector3D(1, 1, 1));
    QCOMPARE(grid.extractIJK(0), grid.getMinIndex());
    QCOMPARE(grid.extractIJK(n - 1), grid.getMaxIndex());
    // Linear indices count from 0 at the block's own corner, whereas IJK keeps the offset.
    QCOMPARE(grid.getCellIndex(offset.x, offset.y, offset.z), 0LL);

    // Every point: inside, and its linear index (I fastest) converts back.
    qint64 index = 0;
    for (qint64 k = offset.z; k < offset.z + dimension.z; ++k)
        for (qint64 j = offset.y; j < offset.y + dimension.y; ++j)
            for (qint64 i = offset.x; i < offset.x + dimension.x; ++i) {
                QVERIFY(grid.isValid(i, j, k));
                QCOMPARE(grid.extractIJK(index++), IVector3D(i, j, k));
            }
    const IVector3D last = grid.getMaxIndex();
    QVERIFY(!grid.isInsideRange(last.x + 1, last.y, last.z));
    QVERIFY(!grid.isInsideRange(last.x, offset.y - 1, last.z));
    if (offset == IVector3D(1, 1, 1)) {
        for (int d = 0; d < 3; ++d) {
            // Flipping swaps the ends of a direction, 1 and 5 for five points. A direction with
            // one point maps to itself.
            QCOMPARE(grid.FlipIndex(Direction_e(d), offset[d]), last[d]);
            QCOMPARE(grid.FlipIndex(Direction_e(d), last[d]), offset[d]);
        }
    }
}

void TestGrid::cellCentre_data()
{
    QTest::addColumn<IVector3D>("cell");
    QTest::addColumn<double>("tolerance");
    QTest::addColumn<DVector3D>("centre");
    // The unit lattice with its I = 2 layer flattened onto K = 1; the point
    // (2,1,2) lands 0.05 away from (2,1,1).
    QTest::newRow("seven distinct corners") << IVector3D(1, 1, 1) << 0.0
                                            << DVector3D(10.05 / 7, 10.0 / 7, 9.0 / 7);
    // The point at x = 2.05 is within 0.1 of (2,1,1) and is dropped, not averaged in: the x sum is
    // 4 * 1 + 2 * 2 = 8 over six corners.
    QTest::newRow("collapsed cell: six distinct corners within tolerance")
        << IVector3D(1, 1, 1) << 0.1 << DVector3D(8.0 / 6, 1.5, 8.0 / 6);
    // The corners at I = 4 do not exist, so the mean is taken over the four at I = 3.
    QTest::newRow("cell on the last layer: outside corners skipped")
        << IVector3D(3, 2, 2) << 0.0 << DVector3D(3, 2.5, 2.5);
    // No corner is left to average; the result is zero instead of a division by zero.
    QTest::newRow("cell outside the grid") << IVector3D(5, 5, 5) << 0.0 << DVector3D(0, 0, 0);
}

void TestGrid::cellCentre()
{
    QFETCH(IVector3D, cell);
    QFETCH(double, tolerance);
    QFETCH(DVector3D, centre);

    // In layer I = 2, K = 1 and K = 2 fall together. Cell (1,1,1) thus has one exact duplicate, at
    // J = 2, and one near duplicate, at J = 1, which only a tolerance above 0.05 merges.
    Grid grid(IVector3D(3, 3, 3), [](qint64 i, qint64 j, qint64 k) {
        if (i == 2)
            return DVector3D(2 + (j == 1 && k == 2 ? 0.05 : 0.0), double(j), 1);
        return DVector3D(double(i), double(j), double(k));
    });
    const DVector3D c = grid.getCell(cell, tolerance);
    QVERIFY2(qAbs(c.x - centre.x) < 1e-12 && qAbs(c.y - centre.y) < 1e-12 && qAbs(c.z - centre.z) < 1e-12,
             qPrintable(c.toString(QStringLiteral(", "))));
    // The form that writes to an array has to give the same centre as the one that returns it.
    double out[3];
    grid.getCell(cell.x, cell.y, cell.z, out, tolerance);
    QCOMPARE(DVector3D(out[0], out[1], out[2]), c);
}

void TestGrid::cellFace_data()
{
    QTest::addColumn<Face_e>("face");
    QTest::addColumn<QVector<DVector3D>>("corners");
    using P = DVector3D;
    QTest::newRow("I min") << FACE_IMIN << QVector<P>{P(1, 1, 1), P(1, 2, 1), P(1, 1, 2), P(1, 2, 2)};
    QTest::newRow("I max") << FACE_IMAX << QVector<P>{P(2, 1, 1), P(2, 2, 1), P(2, 1, 2), P(2, 2, 2)};
    QTest::newRow("J min") << FACE_JMIN << QVector<P>{P(1, 1, 1), P(1, 1, 2), P(2, 1, 1), P(2, 1, 2)};
    QTest::newRow("J max") << FACE_JMAX << QVector<P>{P(1, 2, 1), P(1, 2, 2), P(2, 2, 1), P(2, 2, 2)};
    QTest::newRow("K min") << FACE_KMIN << QVector<P>{P(1, 1, 1), P(2, 1, 1), P(1, 2, 1), P(2, 2, 1)};
    QTest::newRow("K max") << FACE_KMAX << QVector<P>{P(1, 1, 2), P(2, 1, 2), P(1, 2, 2), P(2, 2, 2)};
    QTest::newRow("no such face: the first point four times")
        << Face_e(6) << QVector<P>{P(1, 1, 1), P(1, 1, 1), P(1, 1, 1), P(1, 1, 1)};
}

void TestGrid::cellFace()
{
    QFETCH(Face_e, face);
    QFETCH(QVector<DVector3D>, corners);

    Grid grid(IVector3D(3, 3, 3));
    DVector3D p[4];
    grid.CellFace(IVector3D(1, 1, 1), face, p[0], p[1], p[2], p[3]);
    for (int n = 0; n < 4; ++n)
        QCOMPARE(p[n], corners[n]);
}

void TestGrid::rangesReadOnlyTheFaces()
{
    // An interior point far outside the faces' range is never looked at.
    bool interiorRead = false;
    // The lambda refers to interiorRead, so the flag is declared before the grid and outlives it.
    // The centre point would widen both X and Y if it were taken in.
    Grid grid(IVector3D(3, 3, 3), [&](qint64 i, qint64 j, qint64 k) {
        if (i == 2 && j == 2 && k == 2) {
            interiorRead = true;
            return DVector3D(-100, 100, 0);
        }
        return DVector3D(double(i), double(j), double(k));
    });
    // With false the range is only looked up, and nothing has been computed yet; true computes it
    // when needed.
    QCOMPARE(grid.Range(AXIS_X, false), RangePair(DBL_MAX, -DBL_MAX));
    QCOMPARE(grid.Range(AXIS_X, true), RangePair(1, 3));
    // One walk fills all three axes: Z is known now although only X was asked for.
    QCOMPARE(grid.Range(AXIS_Z, false), RangePair(1, 3));
    QVERIFY(!interiorRead);
    // Ties: the first point of the face walk wins (I faces first, K innermost).
    QCOMPARE(grid.MinIJK(AXIS_X), IVector3D(1, 1, 1));
    QCOMPARE(grid.MaxIJK(AXIS_X), IVector3D(3, 1, 1));
    QCOMPARE(grid.MaxIJK(AXIS_Y), IVector3D(1, 3, 1));
    QCOMPARE(grid.MaxIJK(AXIS_Z), IVector3D(1, 1, 3));

    grid.setRange(AXIS_Y, -5, 5);
    // A range set by hand stands, even when the caller allows computing.
    QCOMPARE(grid.Range(AXIS_Y, true), RangePair(-5, 5));

    double min[3], max[3];
    const qint64 whole[2][3] = {{1, 1, 1}, {3, 3, 3}};
    // The last argument widens the box on each side, 1 - 0.5 and 3 + 0.5. The range set for Y
    // above has no influence here.
    grid.CalculateMinMax(whole[0], whole[1], min, max, 0.5);
    QCOMPARE(DVector3D(min[0], min[1], min[2]), DVector3D(0.5, 0.5, 0.5));
    QCOMPARE(DVector3D(max[0], max[1], max[2]), DVector3D(3.5, 3.5, 3.5));
    QVERIFY(!interiorRead);
    // In this smaller box the point (2,2,2) is a corner, so it lies on the box's faces and has to
    // be read.
    const qint64 upper[2][3] = {{2, 2, 2}, {3, 3, 3}};
    grid.CalculateMinMax(upper[0], upper[1], min, max, 0.0);
    QVERIFY(interiorRead);
    QCOMPARE(DVector3D(min[0], min[1], min[2]), DVector3D(-100, 2, 0));
    QCOMPARE(DVector3D(max[0], max[1], max[2]), DVector3D(3, 100, 3));

    // The range of the dot product with the normal: 1 + 1 = 2 at the first corner and 3 + 3 = 6 at
    // the last.
    QCOMPARE(grid.RangePlaneNormal(DVector3D(1, 1, 0), IVector3D(1, 1, 1), IVector3D(3, 3, 1)), RangePair(2, 6));
}

void TestGrid::handedness_data()
{
    QTest::addColumn<IVector3D>("dimension");
    QTest::addColumn<IVector3D>("offset");
    QTest::addColumn<bool>("mirror");
    QTest::addColumn<bool>("rightHanded");
    QTest::addColumn<bool>("readsPoints");
    QTest::newRow("lattice") << IVector3D(9, 6, 5) << IVector3D(1, 1, 1) << false << true << true;
    QTest::newRow("lattice mirrored in Z") << IVector3D(9, 6, 5) << IVector3D(1, 1, 1) << true << false << true;
    // Both untested rows are mirrored yet expect right-handed: a planar block or one whose offset
    // is not (1,1,1) gets that answer without a look at its points.
    QTest::newRow("planar block, untested") << IVector3D(5, 4, 1) << IVector3D(1, 1, 1) << true << true << false;
    QTest::newRow("sub-block, untested") << IVector3D(9, 6, 5) << IVector3D(2, 1, 1) << true << true << false;
}

void TestGrid::handedness()
{
    QFETCH(IVector3D, dimension);
    QFETCH(IVector3D, offset);
    QFETCH(bool, mirror);
    QFETCH(bool, rightHanded);
    QFETCH(bool, readsPoints);

    Grid grid(dimension, [mirror](qint64 i, qint64 j, qint64 k) {
        return DVector3D(double(i), double(j), mirror ? -double(k) : double(k));
    });
    // The offset has to be in place before the question, since it decides whether points are read.
    grid.setOffset(offset);
    QCOMPARE(grid.getIsRightHand(), rightHanded);
    QCOMPARE(grid.reads > 0, readsPoints);
}

void TestGrid::identification()
{
    Grid single(IVector3D(1, 1, 1));
    // With one point the five leading entries coincide; they are kept as duplicates, and no
    // lattice follows.
    QCOMPARE(single.getIdentifyDeltaIJKList(), QVector<IVector3D>(5, IVector3D(1, 1, 1)));

    Grid planar(IVector3D(4, 3, 1));
    // The first entry is the neighbour of the first point along the last direction that has more
    // than one: J here, K in the full block below.
    QCOMPARE(planar.getIdentifyDeltaIJKList().first(), IVector3D(1, 2, 1));

    Grid grid(IVector3D(9, 9, 9));
    // After that neighbour come the far ends of the three axes and the opposite corner, then 27
    // lattice points with K innermost. Order matters, as the lists are compared entry by entry.
    QVector<IVector3D> expected{IVector3D(1, 1, 2), IVector3D(9, 1, 1), IVector3D(1, 9, 1), IVector3D(1, 1, 9),
                                IVector3D(9, 9, 9)};
    for (qint64 i : {1, 4, 7})
        for (qint64 j : {1, 4, 7})
            for (qint64 k : {1, 4, 7})
                expected.append(IVector3D(i, j, k));
    QCOMPARE(grid.getIdentifyDeltaIJKList(), expected);
    // First point, middle, last point, and one at a quarter of I, half of J and three quarters of
    // K: 1 + 8/4 = 3, 5, 1 + 3 * 8/4 = 7. Being off the diagonal, it differs in each index.
    QCOMPARE(grid.getIdentifyPointList(),
             (QVector<DVector3D>{DVector3D(1, 1, 1), DVector3D(5, 5, 5), DVector3D(9, 9, 9), DVector3D(3, 5, 7)}));
    // The list has entries 0 to 3; an index beyond them gives the zero point.
    QCOMPARE(grid.getIdentifyPoint(4), DVector3D(0, 0, 0));
}

QTEST_GUILESS_MAIN(TestGrid)
#include "tst_grid.moc"
