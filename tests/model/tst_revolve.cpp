// Revolving a planar block about a coordinate axis: the layers are the block
// turned by equal steps, quarter turns exact, the last layer the block again;
// blocks and step counts that cannot be revolved are refused.
#include "support/testgrids.h"

#include "core/transform.h"

#include <QtTest>

#include <cmath>

namespace {

// The formula is linear, and in the blocks used here no node lies on the axis it is turned about,
// so each layer moves every point: y stays above 1, z is at least 1.3 and x at least 0.5. Node (3,
// 1, 4) gives (1.5, 1.75, 1.6).
DVector3D planarPoint(qint64 i, qint64 j, qint64 k)
{
    return DVector3D(0.5 * double(i), 1.0 + 0.25 * double(j) + 0.125 * double(k), 2.0 - 0.1 * double(k));
}

using PlanarGrid = CFormulaGrid<CGrid>;

// The caller passes the precision that was last generated; the arrays of the other precision are
// null and must not be indexed.
DVector3D revolvedAt(CGrid& grid, const IVector3D& revolved, qint64 i, qint64 j, qint64 k, bool isDouble)
{
    // Indices start at 1 and i runs fastest, then j, then k, over the revolved size and not the
    // block's own. In a (5, 9, 7) result, node (3, 3, 4) is at 2 + 5 * (2 + 9 * 3) = 147.
    const qint64 index = (i - 1) + revolved.x * ((j - 1) + revolved.y * (k - 1));
    if (isDouble)
        return DVector3D(grid.getRevolveDoubleVec(AXIS_X)[index], grid.getRevolveDoubleVec(AXIS_Y)[index],
                         grid.getRevolveDoubleVec(AXIS_Z)[index]);
    return DVector3D(grid.getRevolveFloatVec(AXIS_X)[index], grid.getRevolveFloatVec(AXIS_Y)[index],
                     grid.getRevolveFloatVec(AXIS_Z)[index]);
}

} // namespace

class TestRevolve : public QObject
{
    Q_OBJECT

private slots:
    void layersTurnTheBlock_data();
    void layersTurnTheBlock();
    void precisionChoosesTheArrays();
    void refusesWhatCannotBeRevolved_data();
    void refusesWhatCannotBeRevolved();
};

void TestRevolve::layersTurnTheBlock_data()
{
    QTest::addColumn<IVector3D>("dims");
    QTest::addColumn<int>("axis");
    QTest::addColumn<int>("steps");
    QTest::newRow("J single, about X, 8 steps") << IVector3D(5, 1, 7) << int(AXIS_X) << 8;
    QTest::newRow("J single, about X, 4 steps (quarter turns only)") << IVector3D(5, 1, 7) << int(AXIS_X) << 4;
    QTest::newRow("I single, about Z, 12 steps") << IVector3D(1, 3, 2) << int(AXIS_Z) << 12;
    QTest::newRow("K single, about Y, 16 steps") << IVector3D(2, 3, 1) << int(AXIS_Y) << 16;
}

void TestRevolve::layersTurnTheBlock()
{
    QFETCH(IVector3D, dims);
    QFETCH(int, axis);
    QFETCH(int, steps);
    PlanarGrid grid(dims, planarPoint);
    QVERIFY(grid.GenerateRevolveVec(Axis_e(axis), steps, PRECISION_DOUBLE));
    // The direction with a single point is the one that grows into layers. This choice relies on
    // each data row having exactly one such direction.
    int r = dims.x == 1 ? 0 : (dims.y == 1 ? 1 : 2);
    IVector3D revolved = dims;
    // One layer more than there are steps, because the closing layer is stored as well: (5, 1, 7)
    // with 8 steps becomes (5, 9, 7).
    revolved[r] = steps + 1;
    QVERIFY(grid.getRevolveFloatVec(AXIS_X) == nullptr);

    const double pi = 3.141592653589793;
    for (qint64 k = 1; k <= dims.z; ++k)
        for (qint64 j = 1; j <= dims.y; ++j)
            for (qint64 i = 1; i <= dims.x; ++i) {
                const DVector3D p = planarPoint(i, j, k);
                for (qint64 layer = 1; layer <= steps + 1; ++layer) {
                    IVector3D at(i, j, k);
                    at[r] = layer;
                    const DVector3D v = revolvedAt(grid, revolved, at.x, at.y, at.z, true);
                    // Layer 1 is the unturned block, so the angle counts from layer - 1: with 8
                    // steps, layer 3 is turned by 2 * 2 pi / 8, a quarter turn. The tolerance
                    // allows for rounding in the trigonometry.
                    const DVector3D e = CTransform::Rotate(double(layer - 1) * 2.0 * pi / double(steps), Axis_e(axis), p);
                    QVERIFY2((v - e).length() < 1e-12, qPrintable(QStringLiteral("layer %1").arg(layer)));
                    // Quarter turns are exact; the last layer is the block itself.
                    if ((layer - 1) % (steps / 4) == 0) {
                        DVector3D q = p;
                        // Repeats the quarter turn instead of using an angle. With 8 steps, layers
                        // 1, 3, 5, 7 and 9 take 0, 1, 2, 3 and 4 turns, and four turns bring the
                        // point back to p.
                        for (qint64 t = 0; t < (layer - 1) / (steps / 4); ++t)
                            q = CTransform::Rotate90(Axis_e(axis), q);
                        QCOMPARE(v, q);
                    }
                }
            }
    // A second generation replaces the first (LeakSanitizer sees the rest).
    QVERIFY(grid.GenerateRevolveVec(Axis_e(axis), steps, PRECISION_SINGLE));
    QVERIFY(grid.getRevolveDoubleVec(AXIS_X) == nullptr);
    // Clearing twice in a row checks that a clear with nothing left to release is harmless.
    grid.ClearRevolveVec();
    grid.ClearRevolveVec();
}

void TestRevolve::precisionChoosesTheArrays()
{
    PlanarGrid grid(IVector3D(5, 1, 7), planarPoint);
    QVERIFY(grid.GenerateRevolveVec(AXIS_X, 8, PRECISION_SINGLE));
    for (int a = 0; a < 3; ++a) {
        QVERIFY(grid.getRevolveFloatVec(Axis_e(a)) != nullptr);
        QVERIFY(grid.getRevolveDoubleVec(Axis_e(a)) == nullptr);
    }
    const IVector3D revolved(5, 9, 7);
    const DVector3D p = planarPoint(3, 1, 4);
    const DVector3D quarter = CTransform::Rotate90(AXIS_X, p);
    // The expected values are narrowed to float first, since the arrays hold floats: a coordinate
    // such as 1.6 changes in that step and would not match the double result.
    const float fx = float(quarter.x), fy = float(quarter.y), fz = float(quarter.z);
    // Layer 3 of 8 steps is the quarter turn, so the expected point needs no angle.
    const DVector3D v = revolvedAt(grid, revolved, 3, 3, 4, false);
    QCOMPARE(v.x, double(fx));
    QCOMPARE(v.y, double(fy));
    QCOMPARE(v.z, double(fz));
}

void TestRevolve::refusesWhatCannotBeRevolved_data()
{
    QTest::addColumn<IVector3D>("dims");
    QTest::addColumn<IVector3D>("offset");
    QTest::addColumn<int>("steps");
    QTest::newRow("offset other than (1, 1, 1)") << IVector3D(5, 1, 7) << IVector3D(2, 1, 1) << 8;
    QTest::newRow("no single-point direction") << IVector3D(3, 2, 2) << IVector3D(1, 1, 1) << 8;
    QTest::newRow("two single-point directions") << IVector3D(3, 1, 1) << IVector3D(1, 1, 1) << 8;
    // With 6 steps a quarter turn would fall between two layers, at step 1.5.
    QTest::newRow("steps not a multiple of 4") << IVector3D(5, 1, 7) << IVector3D(1, 1, 1) << 6;
    // Zero and -4 both divide evenly by 4, so these two rows need a check of the sign as well as
    // of the remainder.
    QTest::newRow("no steps") << IVector3D(5, 1, 7) << IVector3D(1, 1, 1) << 0;
    QTest::newRow("negative steps") << IVector3D(5, 1, 7) << IVector3D(1, 1, 1) << -4;
}

void TestRevolve::refusesWhatCannotBeRevolved()
{
    QFETCH(IVector3D, dims);
    QFETCH(IVector3D, offset);
    QFETCH(int, steps);
    PlanarGrid grid(dims, planarPoint);
    grid.setOffset(offset);
    QVERIFY(!grid.GenerateRevolveVec(AXIS_X, steps, PRECISION_DOUBLE));
    // A refusal must leave no arrays behind in either precision, so that a caller can tell from
    // the null pointers that there is nothing to draw on.
    for (int a = 0; a < 3; ++a) {
        QVERIFY(grid.getRevolveDoubleVec(Axis_e(a)) == nullptr);
        QVERIFY(grid.getRevolveFloatVec(Axis_e(a)) == nullptr);
    }
    // The grid's read count is still 0, so the refusal has to come before any point is fetched.
    QCOMPARE(grid.reads, 0LL);
}

QTEST_GUILESS_MAIN(TestRevolve)
#include "tst_revolve.moc"
