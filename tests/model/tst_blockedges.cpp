// Block face edges: their cached points, normals, inward vectors and boxes,
// the mapping of points onto polylines, the adjacency of two blocks' face
// edges (continuing, stacked, at right angles under the angle limit,
// reversed, partly overlapping, apart) and the normals around a grid point.
#include "support/testgrids.h"

#include "core/preferences.h"

#include <QtTest>

#include <cmath>

namespace {

using BlockGrid = CFormulaGrid<CGrid>;
using Formula = std::function<DVector3D(qint64, qint64, qint64)>;

// In radians, equal to 30 degrees: the 20 degree row of adjacency_data() falls below it and the
// right angles above.
const double kDefaultLimit = 0.5235987755982988;

// A 5 x 5 x 3 block over x, y in [0, 4] starting at z = 0, moved by 'shift'.
Formula flatBlock(const DVector3D& shift)
{
    // The shift is captured by value because the formula outlives this call. The block's size
    // comes from the grid's dimension, not from here.
    return [shift](qint64 i, qint64 j, qint64 k) {
        return DVector3D(double(i - 1), double(j - 1), double(k - 1)) + shift;
    };
}

} // namespace

// Lets a Formula be a test data column. It has to stand at global scope and before the first
// addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(Formula)

class TestBlockEdges : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after every data row. The angle limit lives in shared preferences, so
    // without the reset a limit set by one adjacency() row would carry over to later tests.
    void cleanup() { Preferences()->setParameter(QStringLiteral("Data.AngleLimit"), kDefaultLimit, kDefaultLimit); }
    void edgesOfTheKMinimumFace_data();
    void edgesOfTheKMinimumFace();
    void edgeOfAnIMaximumFaceOnACurvedBlock();
    void edgesStayUntilCleared();
    void mapPointToPolyline_data();
    void mapPointToPolyline();
    void adjacency_data();
    void adjacency();
    void normalsAroundPoint_data();
    void normalsAroundPoint();
};

void TestBlockEdges::edgesOfTheKMinimumFace_data()
{
    QTest::addColumn<int>("edge");
    QTest::addColumn<DVector3D>("first");
    QTest::addColumn<DVector3D>("last");
    // Unit vector from the edge into the face: for edge 0 at J = 1 that is +Y, for edge 2 at the
    // last J it is -Y.
    QTest::addColumn<DVector3D>("out");
    QTest::addColumn<double>("normalZ");
    // Points (i - 1, j - 1, k - 1) of a 5 x 4 x 3 block. The normal comes
    // from the face cell's diagonals taken along, then across the edge, so
    // it turns over with the edge's direction.
    QTest::newRow("edge 0: along I at J = 1") << 0 << DVector3D(0, 0, 0) << DVector3D(4, 0, 0) << DVector3D(0, 1, 0)
                                              << 1.0;
    // Along is +Y and across is +X here, and Y x X points to -Z; edge 0 has X x Y, which points to
    // +Z.
    QTest::newRow("edge 1: along J at I = 1") << 1 << DVector3D(0, 0, 0) << DVector3D(0, 3, 0) << DVector3D(1, 0, 0)
                                              << -1.0;
    QTest::newRow("edge 2: along I at the last J") << 2 << DVector3D(0, 3, 0) << DVector3D(4, 3, 0)
                                                   << DVector3D(0, -1, 0) << 1.0;
    QTest::newRow("edge 3: along J at the last I") << 3 << DVector3D(4, 0, 0) << DVector3D(4, 3, 0)
                                                   << DVector3D(-1, 0, 0) << -1.0;
}

void TestBlockEdges::edgesOfTheKMinimumFace()
{
    QFETCH(int, edge);
    QFETCH(DVector3D, first);
    QFETCH(DVector3D, last);
    QFETCH(DVector3D, out);
    QFETCH(double, normalZ);
    BlockGrid grid(IVector3D(5, 4, 3), flatBlock(DVector3D(0, 0, 0)));
    const QVector<DVector3D> points = grid.Edge(FACE_KMIN, edge);
    const QVector<DVector3D> normals = grid.EdgeNormal(FACE_KMIN, edge);
    const QVector<DVector3D> outs = grid.EdgeOut(FACE_KMIN, edge);
    const int n = edge % 2 == 0 ? 5 : 4;
    QCOMPARE(points.size(), n);
    QCOMPARE(normals.size(), n);
    QCOMPARE(outs.size(), n);
    QCOMPARE(points.first(), first);
    QCOMPARE(points.last(), last);
    for (int v = 0; v < n; ++v) {
        QCOMPARE(outs[v], out);
        QCOMPARE(normals[v], DVector3D(0, 0, normalZ));
    }
    // Each of these edges is parallel to an axis and runs towards rising coordinates, so its first
    // and last points are also the corners of its box.
    QCOMPARE(grid.EdgeMin(FACE_KMIN, edge), first);
    QCOMPARE(grid.EdgeMax(FACE_KMIN, edge), last);
}

void TestBlockEdges::edgeOfAnIMaximumFaceOnACurvedBlock()
{
    // A quarter ring: I outward, J around, K up. The I-maximum face is the
    // outer cylinder r = 2; its edge 0 runs around (along J) at K = 1.
    const double pi = 3.141592653589793;
    BlockGrid grid(IVector3D(3, 7, 2), [pi](qint64 i, qint64 j, qint64 k) {
        // i = 1, 2, 3 gives r = 1, 1.5, 2, and j = 1 to 7 gives angles from 0 to 90 degrees in
        // steps of 15.
        const double r = 1.0 + 0.5 * double(i - 1);
        const double t = 0.5 * pi * double(j - 1) / 6.0;
        return DVector3D(r * std::cos(t), r * std::sin(t), double(k - 1));
    });
    const QVector<DVector3D> points = grid.Edge(FACE_IMAX, 0);
    const QVector<DVector3D> normals = grid.EdgeNormal(FACE_IMAX, 0);
    const QVector<DVector3D> outs = grid.EdgeOut(FACE_IMAX, 0);
    QCOMPARE(points.size(), 7);
    for (int v = 0; v < 7; ++v) {
        QVERIFY(std::fabs(points[v].length() - 2.0) < 1e-12);
        QCOMPARE(points[v].z, 0.0);
        // The edge lies at K = 1, so the way into the face is straight up, however the cylinder
        // bends.
        QCOMPARE(outs[v], DVector3D(0, 0, 1));
        // The face normal is radial (either way) and of unit length.
        const DVector3D radial = DVector3D(points[v].x, points[v].y, 0).normalized();
        // Dot product with the radius; the sign is left open below because the normal may point
        // inward or outward.
        const double along = normals[v].x * radial.x + normals[v].y * radial.y + normals[v].z * radial.z;
        // The tolerance allows for flat cells on a round face. A cell spans 15 degrees, so its
        // normal can be 7.5 degrees off the radius at its ends, and 1 - cos(7.5 degrees) is about
        // 0.0086.
        QVERIFY2(std::fabs(std::fabs(along) - 1.0) < 0.02, qPrintable(QString::number(along)));
    }
    // The arc runs from (2,0) to (0,2), so its box reaches 2 in both x and y and starts at x = 0.
    // The cosine of 90 degrees is not exactly 0 in doubles, hence a tolerance instead of equality.
    QVERIFY(std::fabs(grid.EdgeMax(FACE_IMAX, 0).x - 2.0) < 1e-12);
    QVERIFY(std::fabs(grid.EdgeMax(FACE_IMAX, 0).y - 2.0) < 1e-12);
    QVERIFY(std::fabs(grid.EdgeMin(FACE_IMAX, 0).x) < 1e-12);
}

void TestBlockEdges::edgesStayUntilCleared()
{
    double scale = 1.0;
    // scale is captured by reference, so changing it moves the points without the grid being told.
    // Only a fresh read can notice.
    BlockGrid grid(IVector3D(3, 3, 3), [&scale](qint64 i, qint64 j, qint64 k) {
        return DVector3D(scale * double(i), double(j), double(k));
    });
    // This first call fills the cache. Edge 0 of the J-minimum face runs along K at I = 1, so it
    // ends at IJK (1,1,3).
    QCOMPARE(grid.Edge(FACE_JMIN, 0).last(), DVector3D(1, 1, 3));
    scale = 2.0;
    // Taken after the cache is filled, so that later growth can only come from new reads.
    const qint64 reads = grid.reads;
    QCOMPARE(grid.Edge(FACE_JMIN, 0).last(), DVector3D(1, 1, 3));
    // The box has to agree with the cached points, and asking for it must not read the grid
    // either.
    QCOMPARE(grid.EdgeMax(FACE_JMIN, 0), DVector3D(1, 1, 3));
    QCOMPARE(grid.reads, reads);
    grid.ClearEdgeData();
    // After clearing, the same point is read with scale 2, so its x is 2 * 1 = 2.
    QCOMPARE(grid.Edge(FACE_JMIN, 0).last(), DVector3D(2, 1, 3));
    QVERIFY(grid.reads > reads);
}

void TestBlockEdges::mapPointToPolyline_data()
{
    QTest::addColumn<DVector3D>("point");
    // The 0-based number of the segment that holds the point, or -1 when none does.
    QTest::addColumn<qint64>("index");
    // The polyline (0,0,0) (1,0,0) (2,0,0) (3,1,0) (3,2,0).
    QTest::newRow("midpoint of the oblique segment 2-3") << DVector3D(2.5, 0.5, 0) << qint64(2);
    // The offset (7e-11, -7e-11) is at right angles to the segment's direction (1,1,0) and about
    // 9.9e-11 long, so it stays just below 1e-10.
    QTest::newRow("1e-10 beside the oblique segment 2-3") << DVector3D(2.7 + 7e-11, 0.7 - 7e-11, 0) << qint64(2);
    // Vertex 1 ends segment 0 and starts segment 1; the lower number is expected.
    QTest::newRow("a vertex") << DVector3D(1, 0, 0) << qint64(0);
    // The last vertex lies on the last segment, found first.
    QTest::newRow("the last vertex") << DVector3D(3, 2, 0) << qint64(3);
    // A hundred times the distance accepted above: close to the eye, but a miss.
    QTest::newRow("1e-8 beside segment 0-1") << DVector3D(0.5, 1e-8, 0) << qint64(-1);
    QTest::newRow("within 1e-10 of segment 3-4") << DVector3D(3 + 1e-10, 1.5, 0) << qint64(3);
    // The point is exactly in line with segment 3-4 but past its end at y = 2, so distance to the
    // infinite line is not enough.
    QTest::newRow("on the line beyond the end") << DVector3D(3, 2.5, 0) << qint64(-1);
}

void TestBlockEdges::mapPointToPolyline()
{
    QFETCH(DVector3D, point);
    QFETCH(qint64, index);
    const QVector<DVector3D> polyline{DVector3D(0, 0, 0), DVector3D(1, 0, 0), DVector3D(2, 0, 0), DVector3D(3, 1, 0),
                                      DVector3D(3, 2, 0)};
    BlockGrid grid(IVector3D(2, 2, 2));
    QCOMPARE(grid.MapPointToVector(point, polyline), index);
    // An empty polyline has no segments, so each point must give -1.
    QCOMPARE(grid.MapPointToVector(point, {}), qint64(-1));
}

void TestBlockEdges::adjacency_data()
{
    QTest::addColumn<Formula>("other");
    // Faces are passed as int and cast back to Face_e in adjacency().
    QTest::addColumn<int>("otherFace");
    QTest::addColumn<int>("otherEdge");
    QTest::addColumn<double>("limit");
    QTest::addColumn<bool>("adjacent");

    // This block: x, y in [0, 4], its K-minimum face at z = 0; its edge 3
    // runs along J at x = 4.
    const Formula continuing = flatBlock(DVector3D(4, 0, 0));
    // The same place as this block: edge 3 is shared, but both faces extend to the same side of
    // it, so neither continues the other.
    const Formula stacked = flatBlock(DVector3D(0, 0, 0));
    // K-minimum face in the plane x = 4, standing up from z = 0.
    const Formula upright = [](qint64 i, qint64 j, qint64 k) {
        return DVector3D(4.0 + double(k - 1), double(j - 1), double(i - 1));
    };
    // Leaning back by 20 degrees from the continuing plane.
    const Formula bent = [](qint64 i, qint64 j, qint64 k) {
        // For s = 1 the point moves about 0.94 in x and 0.34 in z, which puts the K-minimum face
        // 20 degrees out of the plane z = 0.
        const double a = 20.0 * 3.141592653589793 / 180.0;
        const double s = double(i - 1);
        return DVector3D(4.0 + s * std::cos(a), double(j - 1), s * std::sin(a) + double(k - 1));
    };
    const Formula reversed = [](qint64 i, qint64 j, qint64 k) {
        return DVector3D(8.0 - double(i - 1), double(j - 1), double(k - 1));
    };
    // Starts at y = 2, so the two edges have only y from 2 to 4 in common.
    const Formula shifted = flatBlock(DVector3D(4, 2, 0));
    const Formula uprightShifted = [](qint64 i, qint64 j, qint64 k) {
        return DVector3D(4.0 + double(k - 1), 2.0 + double(j - 1), double(i - 1));
    };
    const Formula apart = flatBlock(DVector3D(4.5, 0, 0));

    QTest::newRow("whole edge shared, faces continue in one plane") << continuing << 4 << 1 << kDefaultLimit << true;
    QTest::newRow("same face on top of itself") << stacked << 4 << 3 << kDefaultLimit << false;
    QTest::newRow("right angle, default limit") << upright << 4 << 1 << kDefaultLimit << false;
    // 1.6 radians is just above a right angle, which is about 1.5708.
    QTest::newRow("right angle, limit above 90 degrees") << upright << 4 << 1 << 1.6 << true;
    QTest::newRow("20 degrees, default limit") << bent << 4 << 1 << kDefaultLimit << true;
    // 0.2618 radians is 15 degrees. The geometry is that of the row before, so only the limit
    // changes the answer.
    QTest::newRow("20 degrees, limit 15 degrees") << bent << 4 << 1 << 0.2618 << false;
    QTest::newRow("other block's I reversed: normals opposite") << reversed << 4 << 3 << kDefaultLimit << true;
    QTest::newRow("edges overlapping in part, continuing") << shifted << 4 << 1 << kDefaultLimit << true;
    QTest::newRow("edges overlapping in part, right angle") << uprightShifted << 4 << 1 << kDefaultLimit << false;
    QTest::newRow("edges apart by 0.5") << apart << 4 << 1 << kDefaultLimit << false;
    // Edge 3 of the continuing block lies at x = 8, away from this block's edge at x = 4.
    QTest::newRow("wrong edge of the continuing block") << continuing << 4 << 3 << kDefaultLimit << false;
}

void TestBlockEdges::adjacency()
{
    QFETCH(Formula, other);
    QFETCH(int, otherFace);
    QFETCH(int, otherEdge);
    QFETCH(double, limit);
    QFETCH(bool, adjacent);
    // EdgeAdjacent() takes no limit argument, so it is set in the shared preferences before the
    // comparison; cleanup() puts the default back.
    Preferences()->setParameter(QStringLiteral("Data.AngleLimit"), limit, kDefaultLimit);

    // Both grids are new for each row, so no cached edges carry over from the row before.
    BlockGrid mine(IVector3D(5, 5, 3), flatBlock(DVector3D(0, 0, 0)));
    BlockGrid theirs(IVector3D(5, 5, 3), other);
    QCOMPARE(mine.EdgeAdjacent(FACE_KMIN, 3, &theirs, Face_e(otherFace), otherEdge), adjacent);
    // The test is the same seen from the other block.
    QCOMPARE(theirs.EdgeAdjacent(Face_e(otherFace), otherEdge, &mine, FACE_KMIN, 3), adjacent);
}

void TestBlockEdges::normalsAroundPoint_data()
{
    QTest::addColumn<IVector3D>("point");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("normals");
    // Four cells of the K face meet at an interior point, and each gives one normal. A point on a
    // side touches two cells, a corner one.
    QTest::newRow("interior point of a flat K face") << IVector3D(3, 3, 1) << int(DIRECTION_K) << 4;
    QTest::newRow("corner of a K face") << IVector3D(1, 1, 1) << int(DIRECTION_K) << 1;
    QTest::newRow("middle of a K face's side") << IVector3D(3, 1, 1) << int(DIRECTION_K) << 2;
    // IJK starts at 1, so I = 0 is outside and must give an empty list.
    QTest::newRow("outside the grid") << IVector3D(0, 1, 1) << int(DIRECTION_K) << 0;
}

void TestBlockEdges::normalsAroundPoint()
{
    QFETCH(IVector3D, point);
    QFETCH(int, direction);
    QFETCH(int, normals);
    BlockGrid grid(IVector3D(5, 5, 3), flatBlock(DVector3D(0, 0, 0)));
    const QVector<DVector3D> list = grid.NormalAroundPoint(point, Direction_e(direction));
    QCOMPARE(list.size(), normals);
    // The face is flat, so the normals of all cells must agree. With an empty list the loop body,
    // and with it first(), is not reached.
    for (const DVector3D& n : list)
        QCOMPARE(n, list.first());
    // Only the size of z is checked, which leaves the normal's direction open. The guard is for
    // the row outside the grid, because first() needs a non-empty list.
    if (!list.isEmpty())
        QCOMPARE(std::fabs(list.first().z), 1.0);
}

QTEST_GUILESS_MAIN(TestBlockEdges)
#include "tst_blockedges.moc"
