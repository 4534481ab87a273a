// The cell search of a Nubra zone: shared faces, the parametric slack and
// the blocks one cell thick, cells blanked by the "Hole" field, the
// two-dimensional path and ranges that are no cell; random points in a
// warped block and an O-grid annulus against a scan of every cell and,
// away from cell faces, against VTK's vtkCellLocator; and points moved at a
// second time level.
#include "io/dataservices.h"
#include "model/solutionmanager.h"
#include "support/peers.h"
#include "support/zoneblocks.h"
#include "variables/variable.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <cmath>
#include <random>

namespace tst_nubrazonehittest {

using namespace zoneblocks;

namespace {

const double kPi = 3.141592653589793;

// Nodes stand at their own zero-based indices, so the expected cell can be read from a point's
// coordinates: (2.5, 2.5, 1.5) lies in cell (2, 2, 1).
DVector3D cube(qint64, qint64 i, qint64 j, qint64 k) { return DVector3D(double(i), double(j), double(k)); }

// The same block 100 further along x. The two share no point, which lets secondTimeLevel tell by
// the result which grid was read.
DVector3D moved(qint64 b, qint64 i, qint64 j, qint64 k) { return cube(b, i, j, k) + DVector3D(100.0, 0.0, 0.0); }

// Nodes are 0.5 apart in K, so with two points in K the block reaches from z = 0 to z = 0.5.
DVector3D thin(qint64, qint64 i, qint64 j, qint64 k) { return DVector3D(double(i), double(j), 0.5 * double(k)); }

// x also varies with j and y with i, so the cells are skewed quads, while z stays exactly 0 for
// the two-dimensional path.
DVector3D plane(qint64, qint64 i, qint64 j, qint64)
{
    return DVector3D(i + 0.2 * std::sin(1.3 * j), j + 0.2 * std::sin(1.1 * i), 0.0);
}

// Each coordinate is bent by the other indices, so the boxes around neighbouring cells overlap and
// a box alone cannot settle which cell holds a point.
DVector3D warped(qint64, qint64 i, qint64 j, qint64 k)
{
    return DVector3D(i + 0.3 * std::sin(0.9 * j + 0.4 * k), j + 0.25 * std::sin(0.8 * k + 0.5 * i),
                     0.7 * k + 0.2 * std::sin(0.7 * i + 0.3 * j));
}

// Around (i, 17 nodes, the last on the first), out (j) and along (k).
DVector3D annulus(qint64, qint64 i, qint64 j, qint64 k)
{
    // The remainder puts node 16 at the angle of node 0, so both sides of the seam have identical
    // coordinates. An angle of 2 * kPi would leave a rounding error in the sine.
    const double t = 2.0 * kPi * double(i % 16) / 16.0;
    const double r = 1.0 + 0.5 * j;
    return DVector3D(r * std::cos(t), r * std::sin(t), 0.8 * k);
}

struct SShape
{
    const char* file;
    IVector3D n;
    NodeFunction node;
};

// Points, not cells: the block has 5 x 4 x 3 cells. A cell is numbered by its lowest corner with
// the point strides, i + 6 * (j + 5 * k), so cell (0, 1, 0) is 6 and not 5.
const IVector3D kCube(6, 5, 4);

// A Plot3D function file of one variable (Fortran records, doubles).
bool writeFunction(const QString& path, const IVector3D& n, const std::function<double(qint64, qint64, qint64)>& f)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A Fortran record carries its length in bytes before and after the data, and both markers
    // have to agree with the payload.
    auto record = [&file](const void* data, qint64 size) {
        const int32_t marker = int32_t(size);
        file.write(reinterpret_cast<const char*>(&marker), 4);
        file.write(reinterpret_cast<const char*>(data), size);
        return file.write(reinterpret_cast<const char*>(&marker), 4) == 4;
    };
    const int32_t count = 1;
    record(&count, 4);
    // The block's size in points, followed by the number of variables per point.
    const int32_t sizes[4] = {int32_t(n.x), int32_t(n.y), int32_t(n.z), 1};
    record(sizes, 16);
    // Values run with i fastest, then j, then k, as the nodes are numbered. For kCube that makes
    // 120 doubles, a record of 960 bytes.
    QVector<double> values;
    for (qint64 k = 0; k < n.z; ++k)
        for (qint64 j = 0; j < n.y; ++j)
            for (qint64 i = 0; i < n.x; ++i)
                values << f(i, j, k);
    return record(values.constData(), values.size() * 8);
}

// The coordinates of a block as three arrays.
struct SArrays
{
    // Node (i, j, k) is at i + ni * (j + nj * k) in each array, the numbering used by the corner
    // lists of the cells.
    QVector<double> x, y, z;
    qint64 ni = 0, nj = 0, nk = 0;
    // The box starts inside out, so the first node sets both corners.
    DVector3D lo{1e300, 1e300, 1e300}, hi{-1e300, -1e300, -1e300};

    SArrays(const IVector3D& n, const NodeFunction& node) : ni(n.x), nj(n.y), nk(n.z)
    {
        for (qint64 k = 0; k < nk; ++k)
            for (qint64 j = 0; j < nj; ++j)
                for (qint64 i = 0; i < ni; ++i) {
                    const DVector3D p = node(0, i, j, k);
                    x << p.x;
                    y << p.y;
                    z << p.z;
                    lo = DVector3D(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
                    hi = DVector3D(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
                }
    }

    // Every cell that holds the point, tested one by one.
    QVector<qint64> scan(const DVector3D& p) const
    {
        // A point on a shared face, edge or corner, or within the slack of one, belongs to several
        // cells. All are kept, and the caller accepts a search result that is one of them.
        QVector<qint64> found;
        const qint64 nij = ni * nj;
        // The last point of a direction starts no cell. With a single point in K this loop finds
        // nothing, so twoDimensionalBlock scans its quads itself.
        for (qint64 k = 0; k + 1 < nk; ++k)
            for (qint64 j = 0; j + 1 < nj; ++j)
                for (qint64 i = 0; i + 1 < ni; ++i) {
                    const qint64 c = i + ni * (j + nj * k);
                    // Corners go in point order: i fastest, then j, then k. The two-dimensional
                    // test takes its four corners around the quad instead.
                    const qint64 corners[8] = {c, c + 1, c + ni, c + ni + 1, c + nij, c + nij + 1, c + nij + ni,
                                               c + nij + ni + 1};
                    if (CZone::quadHitTest(p.x, p.y, p.z, corners, x.constData(), y.constData(), z.constData(),
                                           1e-4, 1e-4, 1e-4))
                        found << c;
                }
        return found;
    }
};

} // namespace

// QtTest calls initTestCase once, but init and cleanup around each test function and each data
// row. The files are therefore shared, while the case is registered anew, so a test may change its
// zone freely.
class TestNubraZoneHitTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Raised before each use: the first case gets view 2701, and no two test runs share a view id.
    qint64 m_view = 2700;
    CNubraSimulation* m_case = nullptr;

    // The size n has to be the one initTestCase wrote the file with.
    CZone* zoneOf(const QString& file, const IVector3D& n)
    {
        return zoneOnBlock(m_case, file, m_dir.filePath(file), 0, n);
    }

    // The ranges are point indices with both ends included, hence n - 1 as the upper end. A block
    // with one point in K is asked for with 0 to 0.
    static qint64 whole(CZone* zone, const DVector3D& p, double timeCode = -1.0)
    {
        const IVector3D n = zone->getDimension();
        return zone->zoneHitTest(p.x, p.y, p.z, 0, n.x - 1, 0, n.y - 1, 0, n.z - 1, timeCode);
    }

    QVector<DVector3D> randomPoints(const SArrays& a, int count, unsigned seed) const
    {
        std::mt19937 random(seed);
        // Reaches a tenth of the box beyond either side, so misses are tested as well as hits.
        // About 58 percent of the points, (1 / 1.2) cubed, fall inside the box.
        std::uniform_real_distribution<double> unit(-0.1, 1.1);
        QVector<DVector3D> points;
        for (int n = 0; n < count; ++n)
            points << DVector3D(a.lo.x + unit(random) * (a.hi.x - a.lo.x), a.lo.y + unit(random) * (a.hi.y - a.lo.y),
                                a.lo.z + unit(random) * (a.hi.z - a.lo.z));
        return points;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        installNubraModule();
        const QDir dir(m_dir.path());
        QVERIFY(writeGrid(dir.filePath("cube.x"), {kCube}, cube));
        QVERIFY(writeGrid(dir.filePath("moved.x"), {kCube}, moved));
        QVERIFY(writeGrid(dir.filePath("thin.x"), {IVector3D(5, 4, 2)}, thin));
        QVERIFY(writeGrid(dir.filePath("plane.x"), {IVector3D(8, 7, 1)}, plane));
        QVERIFY(writeGrid(dir.filePath("warped.x"), {IVector3D(11, 9, 7)}, warped));
        QVERIFY(writeGrid(dir.filePath("annulus.x"), {IVector3D(17, 4, 3)}, annulus));
        // Hole: every point active but the corners of cell (2, 2, 1).
        QVERIFY(writeFunction(dir.filePath("hole.f"), kCube, [](qint64 i, qint64 j, qint64 k) {
            // These planes meet in exactly the eight corners of the cell. A neighbour shares at
            // most four of them and so keeps active corners.
            return (i == 2 || i == 3) && (j == 2 || j == 3) && (k == 1 || k == 2) ? 0.0 : 1.0;
        }));
    }
    void init() { m_case = registeredCase(++m_view); }
    void cleanup() { removeAllViews(); }

    void sharedFaceGivesTheLowerHalf()
    {
        CZone* zone = zoneOf("cube.x", kCube);
        // On the plane I = 3 between cells (2, 2, 1) and (3, 2, 1).
        QCOMPARE(whole(zone, DVector3D(3.0, 2.5, 1.5)), qint64(2 + 6 * (2 + 5 * 1)));
        // On the edge of four cells, and on a corner of eight: the lowest.
        QCOMPARE(whole(zone, DVector3D(3.0, 2.0, 1.5)), qint64(2 + 6 * (1 + 5 * 1)));
        // Eight cells meet here, with i of 2 or 3 and j and k of 1 or 2. The lowest, (2, 1, 1),
        // has number 38.
        QCOMPARE(whole(zone, DVector3D(3.0, 2.0, 2.0)), qint64(2 + 6 * (1 + 5 * 1)));
        QCOMPARE(whole(zone, DVector3D(0.5, 0.5, 0.5)), qint64(0));
        // The last cell of the block in all three directions, number 82.
        QCOMPARE(whole(zone, DVector3D(4.5, 3.5, 2.5)), qint64(4 + 6 * (3 + 5 * 2)));
        QCOMPARE(whole(zone, DVector3D(5.5, 3.5, 2.5)), qint64(-1));
        // A sub-range finds only its own cells; one outside the block is cut.
        QCOMPARE(zone->zoneHitTest(0.5, 0.5, 0.5, 1, 5, 0, 4, 0, 3, -1.0), qint64(-1));
        // Both ends are cut to the block on either side, which leaves the whole block and cell 0.
        QCOMPARE(zone->zoneHitTest(0.5, 0.5, 0.5, -3, 50, -1, 40, 0, 30, -1.0), qint64(0));
    }

    void parametricSlack_data()
    {
        QTest::addColumn<double>("outside");
        QTest::addColumn<double>("slack");
        QTest::addColumn<bool>("hit");
        QTest::newRow("5e-5 outside") << 5e-5 << 1e-4 << true;
        QTest::newRow("2e-4 outside") << 2e-4 << 1e-4 << false;
        // A huge slack lifts the limit in its direction, so a point that fails with 1e-4 is a hit.
        QTest::newRow("2e-4 outside, 2-point direction") << 2e-4 << 1e30 << true;
        QTest::newRow("inside") << -0.5 << 1e-4 << true;
    }
    void parametricSlack()
    {
        QFETCH(double, outside);
        QFETCH(double, slack);
        QFETCH(bool, hit);
        CZone* zone = zoneOf("cube.x", kCube);
        // The last cell in I: x from 4 to 5, one parametric unit is 0.5.
        const qint64 c = 4 + 6 * (1 + 5 * 1);
        // The strides are 1 in I, 6 in J and 6 * 5 = 30 in K; c is 40, and c + 1 is the node at x
        // = 5.
        const qint64 corners[8] = {c, c + 1, c + 6, c + 7, c + 30, c + 31, c + 36, c + 37};
        // This overload takes the coordinates from the zone's own grid. With 2e-4 outside, x is
        // 5.0001 and the parameter 1.0002, past the limit of 1 + 1e-4; with 5e-5 it is 1.00005 and
        // still a hit.
        QCOMPARE(zone->quadHitTest(5.0 + 0.5 * outside, 1.5, 1.5, corners, slack, 1e-4, 1e-4), hit);
    }

    // A point several cells away where the cell's inversion does not
    // converge, its last iterate inside the parameter range: no hit.
    void unconvergedInversionIsNoHit()
    {
        const SArrays a(IVector3D(11, 9, 7), warped);
        // Cell (2, 2, 0), number 24, in a block whose K stride is 11 * 9 = 99. The point tested
        // below lies near i = 6, j = 8.
        const qint64 c = 2 + 11 * 2, nij = 99;
        const qint64 corners[8] = {c, c + 1, c + 11, c + 12, c + nij, c + nij + 1, c + nij + 11, c + nij + 12};
        const double* x = a.x.constData();
        const double* y = a.y.constData();
        const double* z = a.z.constData();
        // The digits give the point to full double precision, since the path of the iteration
        // depends on its exact start data.
        QVERIFY(!CZone::quadHitTest(6.3795325836314785, 8.3490649891916267, 2.315496207745027, corners, x, y, z, 1e-4,
                                    1e-4, 1e-4));
        // The cell's own centre is found.
        DVector3D centre;
        // The mean of the eight corners is where the trilinear map takes the parameters (0, 0, 0),
        // so the inversion must succeed there.
        for (qint64 n : corners)
            centre = centre + DVector3D(x[n], y[n], z[n]) * 0.125;
        QVERIFY(CZone::quadHitTest(centre.x, centre.y, centre.z, corners, x, y, z, 1e-4, 1e-4, 1e-4));
    }

    void oneCellThick()
    {
        CZone* zone = zoneOf("thin.x", IVector3D(5, 4, 2));
        // Far past the K faces of a block of 2 points in K: still found.
        QCOMPARE(whole(zone, DVector3D(1.5, 2.5, 0.25)), qint64(1 + 5 * 2));
        // The cell's half height is 0.25, so z = 0.9 has the K parameter 2.6 and z = -3 has -13.
        // Both are far beyond a slack of 1e-4 and are hits only because K is left unlimited.
        QCOMPARE(whole(zone, DVector3D(1.5, 2.5, 0.9)), qint64(1 + 5 * 2));
        QCOMPARE(whole(zone, DVector3D(1.5, 2.5, -3.0)), qint64(1 + 5 * 2));
        // Not across I, which has more points.
        QCOMPARE(whole(zone, DVector3D(4.001, 2.5, 0.25)), qint64(-1));
    }

    // The same point is searched before and after the field is added, so the result also has to
    // follow a field that arrives after a first search.
    void holeBlankedCell()
    {
        CZone* zone = zoneOf("cube.x", kCube);
        const DVector3D centre(2.5, 2.5, 1.5);
        QCOMPARE(whole(zone, centre), qint64(2 + 6 * (2 + 5 * 1)));
        auto* hole = new IVariable(m_case->getId(), true);
        hole->setName(QStringLiteral("Hole"));
        hole->setPosition(POSITION_NODES);
        hole->setIsHoleVariable(true);
        SolutionManager()->addSolution(m_case->getId(), zone->getItemId(), hole->getId(), m_dir.filePath("hole.f"), 0,
                                       0, -1.0, kCube, IVector3D(1, 1, 1), false);
        // The point still lies in the cell geometrically; the miss comes from its eight zero
        // corners.
        QCOMPARE(whole(zone, centre), qint64(-1));
        // Its neighbours have active corners.
        QCOMPARE(whole(zone, DVector3D(1.5, 2.5, 1.5)), qint64(1 + 6 * (2 + 5 * 1)));
        // Four of this cell's corners, those at k = 1, are zero. A cell is blanked when all its
        // corners are, not when some are.
        QCOMPARE(whole(zone, DVector3D(2.5, 2.5, 0.5)), qint64(2 + 6 * (2 + 5 * 0)));
    }

    void twoDimensionalBlock()
    {
        const IVector3D n(8, 7, 1);
        CZone* zone = zoneOf("plane.x", n);
        const SArrays a(n, plane);
        std::mt19937 random(7u);
        std::uniform_real_distribution<double> ux(a.lo.x - 0.3, a.hi.x + 0.3), uy(a.lo.y - 0.3, a.hi.y + 0.3);
        int found = 0;
        for (int m = 0; m < 2000; ++m) {
            const double x = ux(random), y = uy(random);
            QVector<qint64> expected;
            for (qint64 j = 0; j + 1 < n.y; ++j)
                for (qint64 i = 0; i + 1 < n.x; ++i) {
                    const qint64 c = i + n.x * j;
                    // The corners go around the quad. In the row order of the three-dimensional
                    // lists the outline would cross itself.
                    const qint64 q[4] = {c, c + 1, c + 1 + n.x, c + n.x};
                    if (CZone::quadHitTest2D(x, y, q, a.x.constData(), a.y.constData()))
                        expected << c;
                }
            const qint64 got = whole(zone, DVector3D(x, y, 0.0));
            // On a shared edge the scan finds more than one quad, and any of them is accepted.
            // Where it finds none, the search must return -1.
            QVERIFY2(expected.isEmpty() ? got == -1 : expected.contains(got),
                     qPrintable(QStringLiteral("%1 %2: %3").arg(x).arg(y).arg(got)));
            found += got >= 0;
        }
        // Keeps the test from passing with hardly any hits, as it would if scan and search both
        // found nothing.
        QVERIFY(found > 1000);
        // The box test still holds z to the plane.
        QCOMPARE(whole(zone, DVector3D(2.5, 2.5, 0.1)), qint64(-1));
    }

    // An impossible request gives -1 or false. The one-layer range below would be valid in
    // plane.x, where K has a single point, but here it describes a face and not a cell.
    void rangesThatAreNoCell()
    {
        CZone* zone = zoneOf("cube.x", kCube);
        // Spans (1, 1, 0) in a block of more than one K layer.
        QCOMPARE(zone->zoneHitTest(0.5, 0.5, 0.0, 0, 1, 0, 1, 0, 0, -1.0), qint64(-1));
        // No grid registered, or outside any case.
        CZone* bare = createItem<CZone>(m_case, ITEM_TYPE_ZONE, QStringLiteral("bare"));
        bare->setDimension(kCube);
        QCOMPARE(whole(bare, DVector3D(0.5, 0.5, 0.5)), qint64(-1));
        // Valid node numbers of cell 0 for the size set above, so the refusal is due to the absent
        // coordinates and not to the indices.
        const qint64 corners[8] = {0, 1, 6, 7, 30, 31, 36, 37};
        QVERIFY(!bare->quadHitTest(0.5, 0.5, 0.5, corners, 1e-4, 1e-4, 1e-4));
        CZone loose;
        QCOMPARE(loose.zoneHitTest(0.5, 0.5, 0.5, 0, 5, 0, 4, 0, 3, -1.0), qint64(-1));
    }

    void triangleTest_data()
    {
        QTest::addColumn<QVector<double>>("triangle");
        QTest::addColumn<double>("px");
        QTest::addColumn<double>("py");
        QTest::addColumn<bool>("inside");
        // Three x, y pairs each. The first two hold the same triangle in opposite directions, and
        // the third has its corners on the line y = x and no area.
        const QVector<double> ccw{0, 0, 1, 0, 0, 1}, cw{0, 0, 0, 1, 1, 0}, flat{0, 0, 1, 1, 2, 2};
        QTest::newRow("inside") << ccw << 0.2 << 0.2 << true;
        QTest::newRow("inside, clockwise") << cw << 0.2 << 0.2 << true;
        QTest::newRow("on an edge") << ccw << 0.5 << 0.0 << true;
        QTest::newRow("on the hypotenuse") << ccw << 0.5 << 0.5 << true;
        QTest::newRow("a vertex") << cw << 1.0 << 0.0 << true;
        // The sum 0.6 + 0.6 is above 1, so the point is past the hypotenuse although both
        // coordinates are within 0 and 1.
        QTest::newRow("outside") << ccw << 0.6 << 0.6 << false;
        QTest::newRow("outside, clockwise") << cw << -0.01 << 0.5 << false;
        QTest::newRow("degenerate: on its line") << flat << 0.5 << 0.5 << true;
        QTest::newRow("degenerate: off its line") << flat << 0.5 << 0.7 << false;
    }
    void triangleTest()
    {
        QFETCH(QVector<double>, triangle);
        QFETCH(double, px);
        QFETCH(double, py);
        QFETCH(bool, inside);
        const QVector<double>& t = triangle;
        QCOMPARE(CZone::pointInTriangle(px, py, t[0], t[1], t[2], t[3], t[4], t[5]), inside);
    }

    // Random points: the search agrees with a scan of every cell, and VTK
    // finds the same cells away from cell faces.
    void randomPoints_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<IVector3D>("n");
        QTest::addColumn<int>("shape");
        // The last column picks the node function, which has to be the one the file was written
        // with; it also separates the seeds and the names of the point files.
        QTest::newRow("warped block") << "warped.x" << IVector3D(11, 9, 7) << 0;
        QTest::newRow("O-grid annulus") << "annulus.x" << IVector3D(17, 4, 3) << 1;
    }
    void randomPoints()
    {
        QFETCH(QString, file);
        QFETCH(IVector3D, n);
        QFETCH(int, shape);
        CZone* zone = zoneOf(file, n);
        const SArrays a(n, shape == 0 ? NodeFunction(warped) : NodeFunction(annulus));
        const QVector<DVector3D> points = randomPoints(a, 10000, 31u + unsigned(shape));
        QVector<qint64> got;
        int found = 0;
        for (const DVector3D& p : points) {
            const qint64 cell = whole(zone, p);
            const QVector<qint64> expected = a.scan(p);
            QVERIFY2(expected.isEmpty() ? cell == -1 : expected.contains(cell),
                     qPrintable(QStringLiteral("(%1, %2, %3): %4, scan %5")
                                    .arg(p.x, 0, 'g', 17)
                                    .arg(p.y, 0, 'g', 17)
                                    .arg(p.z, 0, 'g', 17)
                                    .arg(cell)
                                    .arg(expected.isEmpty() ? -1 : expected.first())));
            got << cell;
            found += cell >= 0;
        }
        // A search and a scan that both miss would agree too, so a good number of real hits is
        // required.
        QVERIFY(found > 2000);

        // The comparison with the scan is complete at this point; what follows needs Python with
        // VTK.
        REQUIRE_PYTHON_MODULES("vtk");
        QFile list(m_dir.filePath(QStringLiteral("points%1.txt").arg(shape)));
        QVERIFY(list.open(QIODevice::WriteOnly));
        QTextStream out(&list);
        // 17 significant digits bring back the same double, so VTK locates the very points
        // searched above.
        out.setRealNumberPrecision(17);
        for (const DVector3D& p : points)
            out << p.x << ' ' << p.y << ' ' << p.z << '\n';
        out.flush();
        list.close();
        QProcess vtk;
        vtk.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/plot3d/vtk_locate_cells.py"), m_dir.filePath(file),
                   list.fileName()});
        QVERIFY(vtk.waitForFinished(300000));
        QVERIFY2(vtk.exitCode() == 0, vtk.readAllStandardError().constData());
        // The script answers with a line per point in the order of the list. The count is checked
        // first because lines and points are paired by position.
        const QStringList lines = QString::fromLatin1(vtk.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), points.size());
        int compared = 0;
        for (int m = 0; m < points.size(); ++m) {
            const qint64 vtkCell = lines[m].section(' ', 0, 0).toLongLong();
            const double margin = lines[m].section(' ', 1, 1).toDouble();
            // Points VTK places in no cell are passed over, and so are those close to a face,
            // where the neighbouring cell is an equally good answer.
            if (vtkCell < 0 || margin < 0.01)
                continue;
            // The numbers are compared directly, so the script has to print them with point
            // strides: in warped.x cell (0, 1, 0) is 11, not 10.
            QCOMPARE(got[m], vtkCell);
            ++compared;
        }
        QVERIFY2(compared > 1000, qPrintable(QString::number(compared)));
    }

    // A grid whose points move with time: the search reads the grid of the
    // asked time level.
    void secondTimeLevel()
    {
        CZone* zone = createItem<CZone>(m_case, ITEM_TYPE_ZONE, QStringLiteral("moving"));
        zone->setDimension(kCube);
        GridManager()->addGrid(m_case->getId(), zone->getItemId(), 0, m_dir.filePath("cube.x"), 0, 0.0, kCube,
                               IVector3D(1, 1, 1));
        // Same zone and block index as above, with another file and time 1.0, which makes it a
        // second time level of one grid.
        GridManager()->addGrid(m_case->getId(), zone->getItemId(), 0, m_dir.filePath("moved.x"), 0, 1.0, kCube,
                               IVector3D(1, 1, 1));
        const DVector3D p(2.5, 1.5, 0.5), q(102.5, 1.5, 0.5);
        const qint64 cell = 2 + 6 * 1;
        QCOMPARE(whole(zone, p, 0.0), cell);
        QCOMPARE(whole(zone, q, 0.0), qint64(-1));
        // Each point is asked at both times. A search that kept the coordinates of the first level
        // would fail here and find p again below.
        QCOMPARE(whole(zone, q, 1.0), cell);
        QCOMPARE(whole(zone, p, 1.0), qint64(-1));
    }
};

} // namespace tst_nubrazonehittest

using tst_nubrazonehittest::TestNubraZoneHitTest;
QTEST_MAIN(TestNubraZoneHitTest)
#include "tst_nubrazonehittest.moc"
