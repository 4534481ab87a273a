// The collar solver: extrapolation helpers, segment and triangle crossing,
// face bounding boxes, the box narrowing of segments, and the whole run,
// which marks collar points unset and reports that they stay so.
#include "model/support/testgrids.h"

#include "io/dataservices.h"
#include "model/collargriddoubleprecision.h"
#include "model/collargridsingleprecision.h"
#include "model/griddoubleprecision.h"
#include "model/gridmanager.h"
#include "render/collarsolver.h"

#include <QtTest>

#include <cfloat>
#include <functional>
#include <memory>

namespace {

// A block registered with the grid registry, points from a formula.
qint64 registeredBlock(const IVector3D& dimension, const std::function<DVector3D(qint64, qint64, qint64)>& formula)
{
    // The collar grids refer to a block by the id that addGrid returns, so the pointer is not kept
    // here.
    auto* grid = new CGridDoublePrecision();
    grid->setData(QStringLiteral("collar-block"), 0, dimension, IVector3D(1, 1, 1), true);
    grid->allocateMemory(dimension.x * dimension.y * dimension.z);
    // The linear index is turned into i, j, k by extractIJK, so the formula does not depend on the
    // storage order. Indices count from 1.
    for (qint64 n = 0; n < dimension.x * dimension.y * dimension.z; ++n) {
        const IVector3D ijk = grid->extractIJK(n);
        grid->setP(n, formula(ijk.x, ijk.y, ijk.z));
    }
    return GridManager()->addGrid(grid);
}

// Node (1, 1, 1) lands on the origin and node (6, 6, 6) on (5, 5, 5), so a block of n nodes spans
// n - 1 units per axis.
DVector3D unitSpacing(qint64 i, qint64 j, qint64 k)
{
    return DVector3D(double(i - 1), double(j - 1), double(k - 1));
}

} // namespace

class TestCollarSolver : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void extrapolation_data();
    void extrapolation();
    void segmentTriangle_data();
    void segmentTriangle();
    void faceBoundingBox_data();
    void faceBoundingBox();
    void narrowingMovesMissingSegmentsBehind();
    void loadStatus_data();
    void loadStatus();
    void loadBuildsTheSegments();

private:
    // Both ids are set once by initTestCase and shared by the two Load tests, which read the
    // blocks and leave them registered.
    qint64 m_first = -1;
    qint64 m_second = -1;
};

// The services go in before the first block, because registeredBlock already calls GridManager().
void TestCollarSolver::initTestCase()
{
    installDataServices();
    m_first = registeredBlock(IVector3D(6, 6, 6), unitSpacing);
    // Overlaps the first block: shifted by (2.5, 0.5, 0.5).
    m_second = registeredBlock(IVector3D(6, 5, 4), [](qint64 i, qint64 j, qint64 k) {
        // With 6 x 5 x 4 nodes this block spans x 2.5 to 7.5, y 0.5 to 4.5 and z 0.5 to 3.5. The
        // first block ends at x = 5, so the two overlap only in part.
        return unitSpacing(i, j, k) + DVector3D(2.5, 0.5, 0.5);
    });
}

void TestCollarSolver::extrapolation_data()
{
    QTest::addColumn<DVector3D>("a");
    QTest::addColumn<DVector3D>("b");
    QTest::addColumn<DVector3D>("c");
    QTest::addColumn<DVector3D>("extrap2");
    QTest::addColumn<DVector3D>("extrap3");
    QTest::addColumn<DVector3D>("interp2");
    // For 0, 1, 4 the line through the first two points gives 2 * 1 - 0 = 2, the quadratic through
    // the three gives 0 - 3 * 1 + 3 * 4 = 9, and the midpoint of the first two is 0.5.
    QTest::newRow("along x") << DVector3D(0, 0, 0) << DVector3D(1, 0, 0) << DVector3D(4, 0, 0) << DVector3D(2, 0, 0)
                             << DVector3D(9, 0, 0) << DVector3D(0.5, 0, 0);
    // Points of t -> (t, t^2, 1 - t) at t = 1, 2, 3: the quadratic continues to t = 4.
    QTest::newRow("parabola") << DVector3D(1, 1, 0) << DVector3D(2, 4, -1) << DVector3D(3, 9, -2)
                              << DVector3D(3, 7, -2) << DVector3D(4, 16, -3) << DVector3D(1.5, 2.5, -0.5);
}

void TestCollarSolver::extrapolation()
{
    QFETCH(DVector3D, a);
    QFETCH(DVector3D, b);
    QFETCH(DVector3D, c);
    QFETCH(DVector3D, extrap2);
    QFETCH(DVector3D, extrap3);
    QFETCH(DVector3D, interp2);
    // The solver is const, so the three helpers have to remain const members for this to compile.
    const CCollarSolver solver;
    QCOMPARE(solver.Extrap2(a, b), extrap2);
    QCOMPARE(solver.Extrap3(a, b, c), extrap3);
    QCOMPARE(solver.Interp2(a, b), interp2);
}

void TestCollarSolver::segmentTriangle_data()
{
    QTest::addColumn<DVector3D>("p0");
    QTest::addColumn<DVector3D>("p1");
    QTest::addColumn<double>("tolerance");
    QTest::addColumn<bool>("crosses");
    // The crossing point when there is one; else what out holds afterwards.
    QTest::addColumn<DVector3D>("out");
    // The triangle is (0, 0, 0), (2, 0, 0), (0, 2, 0) in every row; out starts at (7, 7, 7).
    const DVector3D untouched(7, 7, 7);
    // The rows separate three outcomes: a crossing, a plane point outside the triangle, which is
    // still written to out, and no usable plane point, which leaves out alone.
    QTest::newRow("through the inside") << DVector3D(0.5, 0.5, -1) << DVector3D(0.5, 0.5, 1) << 0.0 << true
                                        << DVector3D(0.5, 0.5, 0);
    QTest::newRow("slanted through the inside") << DVector3D(0, 0, -2) << DVector3D(1, 1, 2) << 0.0 << true
                                                << DVector3D(0.5, 0.5, 0);
    QTest::newRow("ending exactly on the triangle") << DVector3D(0.5, 0.25, 3) << DVector3D(0.5, 0.25, 0) << 0.0
                                                    << true << DVector3D(0.5, 0.25, 0);
    // (1, 1, 0) lies on the slanted edge x + y = 2, so the border of the triangle counts as part
    // of it.
    QTest::newRow("through an edge") << DVector3D(1, 1, -1) << DVector3D(1, 1, 1) << 0.0 << true
                                     << DVector3D(1, 1, 0);
    // The plane is met at (1.5, 1.5, 0), where x + y = 3 exceeds 2. The answer is false although
    // out has been overwritten, so callers must go by the return value.
    QTest::newRow("through the plane beside the triangle") << DVector3D(1.5, 1.5, -1) << DVector3D(1.5, 1.5, 1)
                                                           << 0.0 << false << DVector3D(1.5, 1.5, 0);
    QTest::newRow("beside the first edge, u below zero") << DVector3D(-0.5, 0.5, -1) << DVector3D(-0.5, 0.5, 1)
                                                         << 0.0 << false << DVector3D(-0.5, 0.5, 0);
    // From z = 2 to z = 1 the plane would be reached only at twice the segment's length, so out
    // keeps its start value.
    QTest::newRow("stopping short of the plane") << DVector3D(0.5, 0.5, 2) << DVector3D(0.5, 0.5, 1) << 0.0 << false
                                                 << untouched;
    // The segment ends 0.001 above the plane. The tolerance lets it cross, and the point reported
    // is the one on the plane, not the segment's end.
    QTest::newRow("stopping short, within the tolerance") << DVector3D(0.5, 0.5, 2) << DVector3D(0.5, 0.5, 0.001)
                                                          << 0.01 << true << DVector3D(0.5, 0.5, 0);
    // A segment lying in the plane has no single crossing point. The tolerance of 0.1 must not
    // turn it into one, even though the segment runs over the triangle.
    QTest::newRow("in the triangle's plane") << DVector3D(-1, 0.5, 0) << DVector3D(3, 0.5, 0) << 0.1 << false
                                             << untouched;
    QTest::newRow("parallel above the plane") << DVector3D(-1, 0.5, 1) << DVector3D(3, 0.5, 1) << 0.1 << false
                                              << untouched;
}

void TestCollarSolver::segmentTriangle()
{
    QFETCH(DVector3D, p0);
    QFETCH(DVector3D, p1);
    QFETCH(double, tolerance);
    QFETCH(bool, crosses);
    QFETCH(DVector3D, out);
    CCollarSolver solver;
    // The start value is one that no row expects as a crossing, so an untouched result can be told
    // from a written one.
    DVector3D result(7, 7, 7);
    QCOMPARE(solver.IntersectSegmentTriangle(p0, p1, DVector3D(0, 0, 0), DVector3D(2, 0, 0), DVector3D(0, 2, 0),
                                             tolerance, result),
             crosses);
    // The point is compared in the failing rows too, which pins down when out may change. The
    // small margin leaves room for rounding in the division along the segment.
    QVERIFY2((result - out).length() < 1e-14, qPrintable(QTest::toString(result)));
}

void TestCollarSolver::faceBoundingBox_data()
{
    QTest::addColumn<IVector3D>("lower");
    QTest::addColumn<IVector3D>("upper");
    QTest::addColumn<DVector3D>("boxLower");
    QTest::addColumn<DVector3D>("boxUpper");
    // The bump at (3, 3, 3) lies inside the whole block, on a face of smaller boxes.
    QTest::newRow("whole block: the inner bump is left out") << IVector3D(1, 1, 1) << IVector3D(5, 5, 5)
                                                            << DVector3D(0, 0, 0) << DVector3D(4, 4, 4);
    // Here i = 3 is the lower i face, so the bump at node (3, 3, 3) counts and lifts the upper z
    // from 4 to 2 + 10 = 12.
    QTest::newRow("box with the bump on its face") << IVector3D(3, 1, 1) << IVector3D(5, 5, 5) << DVector3D(2, 0, 0)
                                                   << DVector3D(4, 4, 12);
    // With k running from 3 to 3 the whole box is a face, so no node is interior and the bump is
    // included.
    QTest::newRow("flat box through the bump") << IVector3D(1, 1, 3) << IVector3D(5, 5, 3) << DVector3D(0, 0, 2)
                                               << DVector3D(4, 4, 12);
    QTest::newRow("single point") << IVector3D(2, 4, 5) << IVector3D(2, 4, 5) << DVector3D(1, 3, 4)
                                  << DVector3D(1, 3, 4);
    QTest::newRow("one cell thick") << IVector3D(1, 2, 1) << IVector3D(5, 3, 2) << DVector3D(0, 1, 0)
                                    << DVector3D(4, 2, 1);
}

void TestCollarSolver::faceBoundingBox()
{
    QFETCH(IVector3D, lower);
    QFETCH(IVector3D, upper);
    QFETCH(DVector3D, boxLower);
    QFETCH(DVector3D, boxUpper);
    CFormulaGrid<CGrid> grid(IVector3D(5, 5, 5), [](qint64 i, qint64 j, qint64 k) {
        DVector3D p = unitSpacing(i, j, k);
        // One node is raised far above its neighbours, so a box that includes it shows 12 as its
        // upper z and a box that leaves it out stays at 4.
        if (i == 3 && j == 3 && k == 3)
            p.z += 10;
        return p;
    });
    CCollarSolver solver;
    DVector3D lo;
    DVector3D hi;
    // The results are written through pointers to the first component, which relies on x, y and z
    // lying next to each other in DVector3D.
    solver.GetEdgesRange(&grid, lower.x, upper.x, lower.y, upper.y, lower.z, upper.z, &lo.x, &hi.x);
    QCOMPARE(lo, boxLower);
    QCOMPARE(hi, boxUpper);
}

void TestCollarSolver::narrowingMovesMissingSegmentsBehind()
{
    CFormulaGrid<CGrid> grid(IVector3D(9, 9, 9), unitSpacing);
    // The box is the plain span of the two ends with no padding, so whether a segment touches the
    // block depends on its coordinates alone.
    auto segment = [](const DVector3D& a, const DVector3D& b, qint64 tag) {
        CCollarGrid::Segment s;
        s.a = a;
        s.b = b;
        for (int n = 0; n < 3; ++n) {
            s.boxMin[n] = std::min(a[n], b[n]);
            s.boxMax[n] = std::max(a[n], b[n]);
        }
        // The tag travels with the segment and identifies it after the array has been reordered.
        s.solverData[0] = tag;
        return s;
    };
    // Inside the block, touching its face box, and outside it.
    QVector<CCollarGrid::Segment> segments{
        segment(DVector3D(20, 0, 0), DVector3D(21, 0, 0), 0), segment(DVector3D(1, 1, 1), DVector3D(2, 2, 2), 1),
        segment(DVector3D(-3, 4, 4), DVector3D(-1, 4, 4), 2), segment(DVector3D(8, 8, 8), DVector3D(9, 9, 9), 3),
        segment(DVector3D(4, 4, -5), DVector3D(4, 4, -0.5), 4), segment(DVector3D(3, 3, 3), DVector3D(5, 3, 3), 5)};
    CCollarSolver solver;
    const qint64 lower[3] = {1, 1, 1};
    const qint64 upper[3] = {9, 9, 9};
    // The array is rearranged in place. The block spans 0 to 8 on each axis, and the segments
    // tagged 1, 3 and 5 reach it.
    solver.CalculateCollarPoints(&grid, &grid, 2, lower, upper, segments.data(), segments.size(), 0.0);
    // Order within the two halves is left open, so the tags are compared as sets: the first three
    // places against the rest.
    QSet<qint64> front;
    QSet<qint64> back;
    for (int n = 0; n < segments.size(); ++n)
        (n < 3 ? front : back).insert(segments[n].solverData[0]);
    // Segment 3 starts at the corner (8, 8, 8) and leaves the block from there, so touching the
    // box is enough to stay in front.
    QCOMPARE(front, QSet<qint64>({1, 3, 5}));
    QCOMPARE(back, QSet<qint64>({0, 2, 4}));
}

void TestCollarSolver::loadStatus_data()
{
    QTest::addColumn<bool>("single");
    QTest::addColumn<double>("extension");
    QTest::addColumn<bool>("knownSecond");
    QTest::addColumn<bool>("rangeInside");
    QTest::addColumn<int>("status");
    QTest::newRow("overlapping blocks: every point stays unset") << false << 0.0 << true << true << 4;
    QTest::newRow("overlapping blocks, extended lines") << false << 0.5 << true << true << 4;
    QTest::newRow("overlapping blocks, single precision") << true << 0.0 << true << true << 4;
    // A negative extension gives status 3 instead of 4, yet the points are expected to be marked
    // unset just the same.
    QTest::newRow("negative extension: segment count mismatch") << false << -0.5 << true << true << 3;
    QTest::newRow("second grid unknown") << false << 0.0 << false << true << 5;
    // The upper k becomes 7 on a block with 6 nodes along K.
    QTest::newRow("range beyond the first grid") << false << 0.0 << true << false << 5;
}

void TestCollarSolver::loadStatus()
{
    QFETCH(bool, single);
    QFETCH(double, extension);
    QFETCH(bool, knownSecond);
    QFETCH(bool, rangeInside);
    QFETCH(int, status);
    // Both pointers refer to one object: storage owns it and reads the points, collar sets the
    // collar fields and goes to the solver.
    std::unique_ptr<IGrid> storage;
    CCollarGrid* collar = nullptr;
    if (single) {
        auto* grid = new CCollarGridSinglePrecision();
        storage.reset(grid);
        collar = grid;
    } else {
        auto* grid = new CCollarGridDoublePrecision();
        storage.reset(grid);
        collar = grid;
    }
    collar->m_iFirstGridId = m_first;
    collar->m_firstMin = IVector3D(1, 1, 1);
    collar->m_firstMax = rangeInside ? IVector3D(6, 6, 6) : IVector3D(6, 6, 7);
    collar->m_eFirstDirection = DIRECTION_K;
    collar->m_iSecondGridId = knownSecond ? m_second : 999999;
    collar->m_secondMin = IVector3D(1, 1, 1);
    collar->m_secondMax = IVector3D(6, 5, 4);
    collar->m_dExtension = extension;
    // The collar's size follows from the ranges set above, so it has to be asked for after them
    // and before Load.
    storage->setDimension(collar->CollarDimension());

    CCollarSolver solver;
    QCOMPARE(solver.Load(collar), status);
    // Status 5 means the input was refused, and nothing is expected of the points then.
    if (status == 5)
        return;
    // Every collar point is marked with the largest value its storage keeps.
    const double unset = single ? double(FLT_MAX) : DBL_MAX;
    const IVector3D dimension = collar->CollarDimension();
    const qint64 count = dimension.x * dimension.y * dimension.z;
    QCOMPARE(count, qint64(4 * 3 * 2));
    // The 24 points are two fewer per axis than the second range of 6 x 5 x 4. FLT_MAX widens to
    // double without loss, so it can be compared directly.
    for (qint64 n = 0; n < count; ++n)
        QCOMPARE(storage->getP(n), DVector3D(unset, unset, unset));
}

void TestCollarSolver::loadBuildsTheSegments()
{
    CCollarGridDoublePrecision collar;
    collar.m_iFirstGridId = m_first;
    collar.m_firstMax = IVector3D(6, 6, 6);
    collar.m_iSecondGridId = m_second;
    // The range starts at i = 2, so a position within the range and a node index differ by one,
    // which the keys below depend on.
    collar.m_secondMin = IVector3D(2, 1, 1);
    collar.m_secondMax = IVector3D(6, 5, 4);
    // Segments run along J; positions count along K, then I.
    collar.m_eDirection0 = DIRECTION_J;
    collar.m_eDirection1 = DIRECTION_K;
    collar.m_eDirection2 = DIRECTION_I;
    collar.m_dExtension = 0.25;
    collar.m_dTolerance = 0.125;
    collar.setDimension(collar.CollarDimension());
    CCollarSolver solver;
    QCOMPARE(solver.Load(&collar), 4);
    // Four cells along J plus two extensions, on 4 x 5 lines.
    QCOMPARE(collar.SegmentAmount(), qint64(120));
    // The loop below reads the first 120 segments, so the count has to reach that far; a larger
    // one is accepted.
    QVERIFY(collar.m_iSegmentCount >= 120);

    IGrid* second = GridManager()->getGrid(m_second);
    QVERIFY(second);
    QSet<QString> expected;
    for (qint64 i = 2; i <= 6; ++i) {
        for (qint64 k = 1; k <= 4; ++k) {
            // A key holds both ends in order, then the k position and the i position counted from
            // the range start, so i = 2 becomes 1. The coordinates are short decimals, which the
            // default number format prints in full.
            auto key = [&](const DVector3D& a, const DVector3D& b) {
                return QStringLiteral("%1 %2 %3 | %4 %5 %6 | %7 %8")
                    .arg(a.x).arg(a.y).arg(a.z).arg(b.x).arg(b.y).arg(b.z).arg(k).arg(i - 1);
            };
            for (qint64 j = 1; j < 5; ++j)
                expected.insert(key(second->getP(i, j, k), second->getP(i, j + 1, k)));
            // At j = 1 y is 0.5 and the next node is at 1.5, so the factor -0.25 leads to 0.25. At
            // the other end 4.5 continues to 4.75. Both extensions start at the block's own end
            // node.
            const DVector3D first = second->getP(i, 1, k);
            const DVector3D last = second->getP(i, 5, k);
            // The first and last cells continued outward by a quarter.
            expected.insert(key(first, first + (second->getP(i, 2, k) - first) * -0.25));
            expected.insert(key(last, last + (second->getP(i, 4, k) - last) * -0.25));
        }
    }
    second->Dispose();
    // A set drops duplicates, so its size shows that the 120 expected keys differ from one
    // another.
    QCOMPARE(expected.size(), 120);
    QSet<QString> built;
    for (qint64 n = 0; n < 120; ++n) {
        const CCollarGrid::Segment& s = collar.m_pSegments[n];
        built.insert(QStringLiteral("%1 %2 %3 | %4 %5 %6 | %7 %8")
                         .arg(s.a.x).arg(s.a.y).arg(s.a.z).arg(s.b.x).arg(s.b.y).arg(s.b.z)
                         .arg(s.solverData[0]).arg(s.solverData[1]));
        // The tolerance widens the box on both sides: a segment from y = 0.25 to y = 0.5 gets a
        // box from 0.125 to 0.625.
        for (int a = 0; a < 3; ++a) {
            QCOMPARE(s.boxMin[a], std::min(s.a[a], s.b[a]) - 0.125);
            QCOMPARE(s.boxMax[a], std::max(s.a[a], s.b[a]) + 0.125);
        }
    }
    // Only 120 segments were read, so equality with 120 distinct keys also rules out a repeated
    // segment. Their order is free.
    QCOMPARE(built, expected);
}

QTEST_GUILESS_MAIN(TestCollarSolver)
#include "tst_collarsolver.moc"
