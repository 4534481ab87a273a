// Plane cuts: structured blocks cut cell by cell (points with their edge ends
// and factors, polygons, triangles and the edge point list), the polygon
// ordering of many-point cells, cuts of unstructured cells and boundary faces
// of cgnslib-written grids, and agreement with VTK's vtkCutter on a curved
// Plot3D O-grid, on the blunt-fin Plot3D file and on warped hexahedra and
// tetrahedra.
#include "cgnsfixtures.h"
#include "support/planecuts.h"
#include "support/testgrids.h"

#include "io/dataservices.h"
#include "io/memorymanager.h"
#include "model/cutbricks.h"
#include "model/griddoubleprecision.h"
#include "model/gridcgns.h"
#include "model/gridsingleprecision.h"
#include "model/planecut.h"

#include "support/peers.h"

#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <cgnslib.h>

#include <cmath>
#include <memory>
#include <type_traits>
#include <vector>

namespace {

using BlockGrid = CFormulaGrid<CGrid>;

// A storage grid (coordinates in arrays, so it is cut on several threads
// when large) holding formula(i, j, k) at every node.
template <class Grid, class Formula>
bool fillStoredGrid(Grid& stored, const IVector3D& dims, const Formula& formula)
{
    stored.setData(QStringLiteral("stored"), 0, dims, IVector3D(1, 1, 1), true);
    if (!stored.allocateMemory(dims.x * dims.y * dims.z))
        return false;
    qint64 n = 0;
    for (qint64 k = 1; k <= dims.z; ++k)
        for (qint64 j = 1; j <= dims.y; ++j)
            for (qint64 i = 1; i <= dims.x; ++i)
                stored.setP(n++, formula(i, j, k));
    return true;
}

// The first output in which two cuts differ (values or order), or empty.
QString cutDifference(const SCut& a, const SCut& b)
{
    if (a.returned != b.returned)
        return QStringLiteral("returned %1 against %2").arg(a.returned).arg(b.returned);
    if (a.points != b.points)
        return QStringLiteral("points");
    if (a.firstEnds != b.firstEnds)
        return QStringLiteral("first edge ends");
    if (a.secondEnds != b.secondEnds)
        return QStringLiteral("second edge ends");
    if (a.factors != b.factors)
        return QStringLiteral("factors");
    if (a.triangles != b.triangles)
        return QStringLiteral("triangles");
    if (a.polygons != b.polygons)
        return QStringLiteral("polygons");
    if (a.edgePointList != b.edgePointList)
        return QStringLiteral("edge point list");
    return QString();
}

#define QVERIFY_SAME_CUT(a, b)                                                                                        \
    do {                                                                                                               \
        const QString difference = cutDifference(a, b);                                                                \
        QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("the cuts differ in their ") + difference));         \
    } while (false)

double planeValue(const double* plane, const DVector3D& p)
{
    return plane[0] * p.x + plane[1] * p.y + plane[2] * p.z + plane[3];
}

double dot(const DVector3D& a, const DVector3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

DVector3D cross(const DVector3D& a, const DVector3D& b)
{
    return DVector3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// Every point lies on the plane and between the ends of its edge.
void verifyPointsOnEdges(const SCut& cut, IGrid* grid, const double* plane, bool unstructured)
{
    for (int n = 0; n < cut.points.size(); ++n) {
        const DVector3D a = unstructured ? grid->getP(cut.firstEnds[n].x) : grid->getP(cut.firstEnds[n]);
        const DVector3D b = unstructured ? grid->getP(cut.secondEnds[n].x) : grid->getP(cut.secondEnds[n]);
        const double t = cut.factors[n];
        QVERIFY2(t >= 0.0 && t <= 1.0, qPrintable(QString::number(t)));
        const DVector3D expected = a * t + b * (1.0 - t);
        QVERIFY2((cut.points[n] - expected).length() < 1e-12,
                 qPrintable(QStringLiteral("point %1 lies %2 off its edge").arg(n).arg((cut.points[n] - expected).length())));
        QVERIFY(std::fabs(planeValue(plane, cut.points[n])) < 1e-9);
    }
}

// Coordinates of an O-grid around the Z axis: I around (the last I equals
// the first), J outward, K along the axis with a slight twist.
DVector3D oGridPoint(int i, int j, int k, int ni, int nj)
{
    const double pi = 3.141592653589793;
    const int around = i == ni ? 0 : i - 1;
    const double theta = 2.0 * pi * around / (ni - 1) + 0.05 * (k - 1);
    const double r = 1.0 + std::pow(double(j - 1) / (nj - 1), 1.5) * 1.5;
    return DVector3D(r * std::cos(theta), 0.8 * r * std::sin(theta), 0.2 * (k - 1) + 0.03 * r * r);
}

// A multi-block C binary Plot3D grid of one block, double precision.
bool writeOGrid(const QString& path, int ni, int nj, int nk)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const int32_t header[4] = {1, ni, nj, nk};
    file.write(reinterpret_cast<const char*>(header), sizeof(header));
    for (int axis = 0; axis < 3; ++axis)
        for (int k = 1; k <= nk; ++k)
            for (int j = 1; j <= nj; ++j)
                for (int i = 1; i <= ni; ++i) {
                    const double v = oGridPoint(i, j, k, ni, nj)[axis];
                    file.write(reinterpret_cast<const char*>(&v), sizeof(v));
                }
    return true;
}

// A unit cube of n^3 hexahedra with smoothly warped points, or the same
// cells each split into six tetrahedra around its main diagonal.
cgnsfixtures::SMeshZone warpedCube(int n, bool tetrahedra, bool warp)
{
    cgnsfixtures::SMeshZone mesh = cgnsfixtures::cubeZone(n, 0.0, {});
    if (warp) {
        for (int p = 0; p < mesh.x.size(); ++p) {
            const double x = mesh.x[p], y = mesh.y[p], z = mesh.z[p];
            mesh.x[p] = x + 0.06 * std::sin(3.0 * y + 1.0) * z;
            mesh.y[p] = y + 0.05 * std::cos(2.0 * z) * x;
            mesh.z[p] = z + 0.04 * std::sin(2.5 * x + y);
        }
    }
    if (!tetrahedra)
        return mesh;
    const QVector<int> hexes = mesh.sections[0].connectivity;
    cgnsfixtures::SElementSection tets{"Cells", CGNS_ENUMV(TETRA_4), 0, {}};
    // Hexahedron nodes 0-7 in CGNS order; the six tetrahedra share 0 and 6.
    const int split[6][4] = {{0, 1, 2, 6}, {0, 2, 3, 6}, {0, 3, 7, 6}, {0, 7, 4, 6}, {0, 4, 5, 6}, {0, 5, 1, 6}};
    for (int h = 0; h + 8 <= hexes.size(); h += 8)
        for (const auto& t : split) {
            tets.connectivity << hexes[h + t[0]] << hexes[h + t[1]] << hexes[h + t[2]] << hexes[h + t[3]];
            ++tets.elements;
        }
    mesh.sections[0] = tets;
    mesh.cells = tets.elements;
    return mesh;
}

std::unique_ptr<CGridCGNS> loadCgns(const QString& path)
{
    auto grid = std::make_unique<CGridCGNS>();
    grid->setData(path, 1, IVector3D(1, 1, 1), IVector3D(1, 1, 1), false);
    return grid;
}

// VTK's (area, distinct point count) of the cut of a file.
bool vtkCut(const QString& path, const double* plane, double& area, int& points, QString& error)
{
    QProcess vtk;
    QStringList args{QStringLiteral(ORVEL_SOURCE_DIR "/tests/model/vtk_plane_cut.py"), path};
    for (int n = 0; n < 4; ++n)
        args << QString::number(plane[n], 'g', 17);
    vtk.start(QStringLiteral("/usr/bin/python3"), args);
    if (!vtk.waitForFinished(120000) || vtk.exitCode() != 0) {
        error = QString::fromUtf8(vtk.readAllStandardError());
        return false;
    }
    const QStringList words = QString::fromUtf8(vtk.readAllStandardOutput()).split(QLatin1Char(' '));
    area = words.value(0).toDouble();
    points = words.value(1).trimmed().toInt();
    return true;
}

int distinctPoints(const SCut& cut)
{
    QSet<QString> seen;
    for (const DVector3D& p : cut.points)
        seen.insert(QStringLiteral("%1 %2 %3").arg(p.x, 0, 'g', 12).arg(p.y, 0, 'g', 12).arg(p.z, 0, 'g', 12));
    return seen.size();
}

} // namespace

class TestPlaneCut : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // First: scratch that earlier cuts in this process kept could already
    // hold this cut's output, so it would add nothing.
    void parallelCutScratchIsOnTheMemoryAccount();
    void bricksHoldTheBoundsOfTheirPoints_data();
    void bricksHoldTheBoundsOfTheirPoints();
    void blockCut_data();
    void blockCut();
    void edgePointListHoldsEachGridEdgeOnce();
    void planeBesideBlockLeavesOutputsAlone();
    void storageGridCutEqualsPointByPointCut();
    void storageGridCutThroughNodesEqualsPointByPointCut_data();
    void storageGridCutThroughNodesEqualsPointByPointCut();
    void cutIntoKeptOutputsOfAnyRoom_data();
    void cutIntoKeptOutputsOfAnyRoom();
    void twistedCellCutAcrossAllTwelveEdges();
    void triangulationOrdersPointsAroundThePolygon_data();
    void triangulationOrdersPointsAroundThePolygon();
    void unstructuredCut_data();
    void unstructuredCut();
    void boundaryFaceCut();
    void unstructuredRangeAlongNormal();
    void cutsAgreeWithVtk_data();
    void cutsAgreeWithVtk();

private:
    QTemporaryDir m_dir;
};

void TestPlaneCut::initTestCase()
{
    installDataServices();
    QVERIFY(m_dir.isValid());
}

void TestPlaneCut::blockCut_data()
{
    QTest::addColumn<IVector3D>("dims");
    QTest::addColumn<QVector<double>>("plane");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("polygons");
    QTest::addColumn<int>("triangles");
    QTest::addColumn<int>("listed");
    QTest::addColumn<int>("onPlane");

    // Points are (i, j, k).
    QTest::newRow("2x2x2 box, plane between the K layers") << IVector3D(2, 2, 2) << QVector<double>{0, 0, 1, -1.5}
                                                           << 4 << 1 << 2 << 4 << 0;
    QTest::newRow("corner cut: three points, one triangle") << IVector3D(2, 2, 2) << QVector<double>{1, 1, 1, -3.5}
                                                            << 3 << 1 << 1 << 3 << 0;
    QTest::newRow("oblique plane through a 2x2x2 box: hexagon")
        << IVector3D(2, 2, 2) << QVector<double>{1, 1, 1, -4.5} << 6 << 1 << 4 << 6 << 0;
    QTest::newRow("plane through one grid point only") << IVector3D(2, 2, 2) << QVector<double>{1, 1, 1, -3} << 1
                                                       << 0 << 0 << 0 << 1;
    // The grid point (2, 2, 2) lies on the plane; each of the 8 cells
    // around it yields it once with factor 1, never in the list.
    QTest::newRow("plane through an interior grid point of a 3x3x3 block")
        << IVector3D(3, 3, 3) << QVector<double>{1, 2, 4, -14} << -1 << 6 << -1 << -1 << 8;
    QTest::newRow("plane between layers of a 5x4x6 block") << IVector3D(5, 4, 6) << QVector<double>{0, 0, 1, -3.25}
                                                           << 12 * 4 << 12 << 24 << 20 << 0;
}

void TestPlaneCut::blockCut()
{
    QFETCH(IVector3D, dims);
    QFETCH(QVector<double>, plane);
    QFETCH(int, points);
    QFETCH(int, polygons);
    QFETCH(int, triangles);
    QFETCH(int, listed);
    QFETCH(int, onPlane);

    BlockGrid grid(dims);
    const SCut cut = runCut(&grid, plane.constData(), IVector3D(1, 1, 1), dims);
    // -1: not counted by hand.
    if (points >= 0) {
        QCOMPARE(cut.returned, qint64(points));
        QCOMPARE(cut.points.size(), points);
    }
    QCOMPARE(cut.returned, qint64(cut.points.size()));
    QCOMPARE(cut.polygons.size(), polygons);
    if (triangles >= 0)
        QCOMPARE(cut.triangles.size(), triangles);
    if (listed >= 0)
        QCOMPARE(cut.edgePointList.size(), listed);
    verifyPointsOnEdges(cut, &grid, plane.constData(), false);

    int gridPoints = 0;
    for (int n = 0; n < cut.points.size(); ++n) {
        if (cut.firstEnds[n] == cut.secondEnds[n]) {
            ++gridPoints;
            QCOMPARE(cut.factors[n], 1.0);
            QVERIFY(!cut.edgePointList.contains(n));
        } else {
            // A cut edge joins neighbouring grid points, lower index first.
            const IVector3D step = cut.secondEnds[n] - cut.firstEnds[n];
            QCOMPARE(std::abs(step.x) + std::abs(step.y) + std::abs(step.z), 1LL);
            QVERIFY(step.x >= 0 && step.y >= 0 && step.z >= 0);
        }
    }
    QCOMPARE(gridPoints, onPlane);
    // Every polygon entry is a point number, every triangle from its polygon.
    int polygonEntries = 0;
    for (const auto& polygon : cut.polygons) {
        polygonEntries += polygon.size();
        for (qint64 n : polygon)
            QVERIFY(n >= 0 && n < cut.points.size());
    }
    QCOMPARE(polygonEntries - 2 * cut.polygons.size(), cut.triangles.size());
    if (points == 3)
        QCOMPARE(cut.triangles.first(), IVector3D(0, 1, 2));
}

void TestPlaneCut::edgePointListHoldsEachGridEdgeOnce()
{
    // An oblique plane through a curved block, cut in parts along I as a
    // caller cutting a range box by box would: every cut grid edge is listed
    // exactly once over the whole range.
    const IVector3D dims(9, 7, 6);
    BlockGrid grid(dims, [](qint64 i, qint64 j, qint64 k) {
        return DVector3D(double(i) + 0.1 * std::sin(double(j)), double(j) + 0.05 * double(i * k), double(k));
    });
    const double plane[4] = {0.31, 0.52, 0.79, -6.113};
    const SCut whole = runCut(&grid, plane, IVector3D(1, 1, 1), dims);
    QSet<QPair<qint64, qint64>> edges;
    auto key = [&](const IVector3D& a, const IVector3D& b) {
        return qMakePair(grid.getCellIndex(a.x, a.y, a.z) * 3 + (b.y != a.y) + 2 * (b.z != a.z), qint64(0));
    };
    for (int n = 0; n < whole.points.size(); ++n)
        edges.insert(key(whole.firstEnds[n], whole.secondEnds[n]));
    QSet<QPair<qint64, qint64>> listed;
    for (qint64 n : whole.edgePointList)
        QVERIFY2(!listed.contains(key(whole.firstEnds[int(n)], whole.secondEnds[int(n)])), "listed twice");
    for (qint64 n : whole.edgePointList)
        listed.insert(key(whole.firstEnds[int(n)], whole.secondEnds[int(n)]));
    QCOMPARE(listed, edges);
    QVERIFY(whole.edgePointList.size() < whole.points.size());
}

void TestPlaneCut::planeBesideBlockLeavesOutputsAlone()
{
    BlockGrid grid(IVector3D(10, 10, 10));
    SCut start;
    start.points = {DVector3D(7, 7, 7)};
    start.firstEnds = {IVector3D(1, 2, 3)};
    start.secondEnds = {IVector3D(4, 5, 6)};
    start.factors = {0.25};
    start.triangles = {IVector3D(0, 0, 0)};
    start.edgePointList = {0};
    const double plane[4] = {1, 0, 0, -100};
    SCut cut = runCut(&grid, plane, IVector3D(1, 1, 1), IVector3D(10, 10, 10), CUT_CELLS, {}, nullptr, start);
    QCOMPARE(cut.returned, qint64(0));
    QCOMPARE(cut.triangles, start.triangles);
    QVERIFY(cut.polygons.isEmpty());
    // Only the boundary of the block was read to reject it.
    QVERIFY(grid.reads <= 6 * 100);
}

// The points of a gently curved and sheared block, large enough to be cut
// on several threads.
static DVector3D skewedPoint(qint64 i, qint64 j, qint64 k)
{
    return DVector3D(0.02 * double(i) + 0.01 * std::sin(0.3 * double(j)), 0.02 * double(j) + 0.0004 * double(i * k),
                     0.02 * double(k) + 0.01 * std::cos(0.2 * double(i + j)));
}

void TestPlaneCut::storageGridCutEqualsPointByPointCut()
{
    // A large storage grid is cut from its arrays, on several threads; a
    // grid of the same points read one by one is cut on one thread. Every
    // output must be the same, in the same order.
    const IVector3D dims(52, 47, 45);
    const auto formula = skewedPoint;
    BlockGrid pointwise(dims, formula);
    CGridDoublePrecision stored;
    QVERIFY(fillStoredGrid(stored, dims, formula));
    for (const auto& plane : {QVector<double>{0.3, 0.5, 0.81, -1.0}, QVector<double>{0, 0, 1, -0.41},
                              QVector<double>{1, -1, 0.2, 0.05}}) {
        const SCut serial = runCut(&pointwise, plane.constData(), IVector3D(1, 1, 1), dims);
        const SCut parallel = runCut(&stored, plane.constData(), IVector3D(1, 1, 1), dims);
        QVERIFY(serial.points.size() > 1000);
        QVERIFY_SAME_CUT(parallel, serial);
    }
    // Single-precision arrays are read as their values widened.
    auto rounded = [&formula](qint64 i, qint64 j, qint64 k) {
        const DVector3D p = formula(i, j, k);
        return DVector3D(double(float(p.x)), double(float(p.y)), double(float(p.z)));
    };
    CGridSinglePrecision single;
    QVERIFY(fillStoredGrid(single, dims, rounded));
    BlockGrid roundedPointwise(dims, rounded);
    const double oblique[4] = {0.3, 0.5, 0.81, -1.0};
    for (int n = 0; n < 2; ++n)
        QVERIFY_SAME_CUT(runCut(&single, oblique, IVector3D(1, 1, 1), dims),
                         runCut(&roundedPointwise, oblique, IVector3D(1, 1, 1), dims));
    // Repeated cuts visit only the bricks the plane may cross; when points
    // move, the next cut sees where they went: a point on the block's face
    // pulled across the plane, far from where it cut.
    const double bulgePlane[4] = {0, 0, 1, -0.5};
    SCut before;
    for (int n = 0; n < 2; ++n) {
        before = runCut(&stored, bulgePlane, IVector3D(1, 1, 1), dims);
        QVERIFY_SAME_CUT(before, runCut(&pointwise, bulgePlane, IVector3D(1, 1, 1), dims));
    }
    auto bulged = [&formula](qint64 i, qint64 j, qint64 k) {
        DVector3D p = formula(i, j, k);
        if (i == 1 && j == 24 && k == 15)
            p.z = 0.6;
        return p;
    };
    stored.setP(dims.x * ((24 - 1) + dims.y * (15 - 1)), bulged(1, 24, 15));
    BlockGrid bulgedPointwise(dims, bulged);
    const SCut after = runCut(&stored, bulgePlane, IVector3D(1, 1, 1), dims);
    QVERIFY_SAME_CUT(after, runCut(&bulgedPointwise, bulgePlane, IVector3D(1, 1, 1), dims));
    QVERIFY(!cutDifference(after, before).isEmpty());
    // The range a sweep asks for at every step is kept between calls, and
    // follows the points as well.
    const DVector3D up(0, 0, 1);
    const RangePair kept = stored.RangePlaneNormal(up, IVector3D(1, 1, 1), dims);
    QCOMPARE(stored.RangePlaneNormal(up, IVector3D(1, 1, 1), dims), kept);
    QCOMPARE(kept, bulgedPointwise.RangePlaneNormal(up, IVector3D(1, 1, 1), dims));
    DVector3D lifted = bulged(1, 24, 15);
    lifted.z = 5.0;
    stored.setP(dims.x * ((24 - 1) + dims.y * (15 - 1)), lifted);
    QCOMPARE(stored.RangePlaneNormal(up, IVector3D(1, 1, 1), dims), RangePair(kept.first, 5.0));
    stored.setP(dims.x * ((24 - 1) + dims.y * (15 - 1)), bulged(1, 24, 15));
    QCOMPARE(stored.RangePlaneNormal(up, IVector3D(1, 1, 1), dims), kept);

    // Two boxes cut one after the other into the same outputs: the second
    // cut's points follow the first's and its indices are renumbered after
    // them, whether it ran on several threads or on one.
    auto cutTwoBoxes = [&dims](IGrid* grid, const double* plane) {
        SCut cut;
        qint64 capacity = 0, count = 0, listCapacity = 0, listCount = 0;
        double* pointData = nullptr;
        qint64* firstData = nullptr;
        qint64* secondData = nullptr;
        double* factorData = nullptr;
        qint64* listData = nullptr;
        const qint64 whole[3] = {1, 1, 1};
        const qint64 boxes[2][2][3] = {{{1, 1, 1}, {26, dims.y, dims.z}}, {{26, 1, 1}, {dims.x, dims.y, dims.z}}};
        for (const auto& box : boxes)
            cut.returned += grid->calculatePlaneIntersection(
                plane, cut.points, cut.firstEnds, cut.secondEnds, cut.factors, cut.triangles, cut.polygons,
                cut.edgePointList, whole, box[0], box[1], capacity, count, listCapacity, listCount, pointData,
                firstData, secondData, factorData, listData);
        cut.points.resize(int(count));
        cut.firstEnds.resize(int(count));
        cut.secondEnds.resize(int(count));
        cut.factors.resize(int(count));
        cut.edgePointList.resize(int(listCount));
        return cut;
    };
    const double plane[4] = {0.3, 0.5, 0.81, -1.0};
    const SCut serial = cutTwoBoxes(&pointwise, plane);
    const SCut parallel = cutTwoBoxes(&stored, plane);
    QVERIFY(serial.returned > 1000 && serial.returned == serial.points.size());
    QVERIFY_SAME_CUT(parallel, serial);
    // The whole block cut at once gives the same cut.
    QCOMPARE(parallel.triangles.size(), runCut(&stored, plane, IVector3D(1, 1, 1), dims).triangles.size());
}

void TestPlaneCut::storageGridCutThroughNodesEqualsPointByPointCut_data()
{
    QTest::addColumn<QVector<double>>("plane");
    QTest::addColumn<bool>("roomInOutputs");
    const QVector<double> across{1, 0, 0, -2.5}, oblique{1, 1, 1, -10}, collapsed{0, 1, 0, 0};
    QTest::newRow("plane along a node layer, fresh outputs") << across << false;
    QTest::newRow("oblique plane through nodes, fresh outputs") << oblique << false;
    QTest::newRow("oblique plane through nodes, outputs with room") << oblique << true;
    QTest::newRow("plane along the collapsed face, fresh outputs") << collapsed << false;
    QTest::newRow("plane along the collapsed face, outputs with room") << collapsed << true;
}

void TestPlaneCut::storageGridCutThroughNodesEqualsPointByPointCut()
{
    // Exact coordinates, so the planes pass through nodes: cells give
    // corners on the plane (once per place), one or two points without a
    // polygon, or polygons of many points. The face I = 1 is collapsed onto
    // y = 0, so its cells are wedges with corners at one place. The storage
    // grid is cut on several threads, the point-by-point grid on one.
    QFETCH(QVector<double>, plane);
    QFETCH(bool, roomInOutputs);
    const IVector3D dims(40, 36, 34);
    auto formula = [](qint64 i, qint64 j, qint64 k) {
        return DVector3D(0.25 * double(i - 1), i == 1 ? 0.0 : 0.25 * double(j - 1), 0.25 * double(k - 1));
    };
    BlockGrid pointwise(dims, formula);
    CGridDoublePrecision stored;
    QVERIFY(fillStoredGrid(stored, dims, formula));
    // Outputs with room are written in place; their earlier triangles and
    // polygons stay in front.
    SCut start;
    if (roomInOutputs) {
        start.points.resize(100000);
        start.firstEnds.resize(100000);
        start.secondEnds.resize(100000);
        start.factors.resize(100000);
        start.edgePointList.resize(100000);
        start.triangles = {IVector3D(7, 8, 9)};
        start.polygons = {{7, 8, 9}};
    }
    const SCut serial = runCut(&pointwise, plane.constData(), IVector3D(1, 1, 1), dims, CUT_CELLS, {}, nullptr, start);
    const SCut parallel = runCut(&stored, plane.constData(), IVector3D(1, 1, 1), dims, CUT_CELLS, {}, nullptr, start);
    QVERIFY(serial.points.size() > 1000);
    QVERIFY(!serial.triangles.isEmpty());
    QVERIFY_SAME_CUT(parallel, serial);
    if (roomInOutputs)
        QCOMPARE(parallel.polygons.first(), QVector<qint64>({7, 8, 9}));
}

void TestPlaneCut::cutIntoKeptOutputsOfAnyRoom_data()
{
    // The room of the outputs given to the cut, as a share of the points the
    // cut gives (every other output with room in the same share): written as
    // their sizes, or held as storage beyond their sizes.
    QTest::addColumn<double>("share");
    QTest::addColumn<bool>("beyondSize");
    QTest::newRow("a quarter: new storage") << 0.25 << false;
    QTest::newRow("one point short: the last bricks wait for more room") << -1.0 << false;
    QTest::newRow("one point short, beyond the sizes") << -1.0 << true;
    QTest::newRow("exactly enough") << 1.0 << false;
    QTest::newRow("twice enough, beyond the sizes") << 2.0 << true;
}

void TestPlaneCut::cutIntoKeptOutputsOfAnyRoom()
{
    // A sweep cuts into the outputs of the cut before: whatever room they
    // have, short or long, in their sizes or past them, the cut on several
    // threads gives the one-thread cut exactly, and so do the next cuts of
    // the sweep into what it leaves.
    QFETCH(double, share);
    QFETCH(bool, beyondSize);
    const IVector3D dims(52, 47, 45);
    const auto formula = skewedPoint;
    BlockGrid pointwise(dims, formula);
    CGridDoublePrecision stored;
    QVERIFY(fillStoredGrid(stored, dims, formula));
    const double plane[4] = {0.3, 0.5, 0.81, -1.0};
    const SCut serial = runCut(&pointwise, plane, IVector3D(1, 1, 1), dims);
    const int points = serial.points.size();
    QVERIFY(points > 1000);
    const int room = share < 0 ? points - 1 : int(share * points);
    SCut kept;
    // Storage of exactly the room either way.
    auto giveRoom = [&](auto& values, int size) {
        using Vector = std::decay_t<decltype(values)>;
        if (beyondSize) {
            values.reserve(size);
            values.resize(1);
        } else {
            values = Vector(size);
        }
    };
    giveRoom(kept.points, room);
    giveRoom(kept.firstEnds, room);
    giveRoom(kept.secondEnds, room);
    giveRoom(kept.factors, room);
    giveRoom(kept.edgePointList, room);
    kept.triangles.reserve(room);
    SCut cut = runCut(&stored, plane, IVector3D(1, 1, 1), dims, CUT_CELLS, {}, nullptr, kept);
    QVERIFY_SAME_CUT(cut, serial);
    // The next planes of a sweep, into the outputs left (their polygons
    // written over), one of them beside the block: a polygon of the cut
    // before that the caller still holds keeps what it held.
    for (double d : {-1.02, -0.6, 5.0, -1.3, -1.1}) {
        const double next[4] = {0.3, 0.5, 0.81, d};
        const QVector<qint64> held = cut.polygons.value(7);
        const std::vector<qint64> heldNumbers(held.begin(), held.end());
        cut.triangles.resize(0);
        CPlaneCut::recyclePolygons(cut.polygons);
        cut = runCut(&stored, next, IVector3D(1, 1, 1), dims, CUT_CELLS, {}, nullptr, std::move(cut));
        QVERIFY_SAME_CUT(cut, runCut(&pointwise, next, IVector3D(1, 1, 1), dims));
        QCOMPARE(std::vector<qint64>(held.begin(), held.end()), heldNumbers);
    }
}

void TestPlaneCut::parallelCutScratchIsOnTheMemoryAccount()
{
    // What the threads of a cut keep for the next cut (what their bricks
    // gave before it was copied out) counts against the memory limit when
    // it grows, and only then: a cut larger than any before adds to the
    // account; many more of the same cut leave it within four times the
    // cut's output (vectors grown by doubling) or, where shares move
    // between the threads from cut to cut (a loaded machine, whose threads
    // start late), within twice the output for each thread, a thread that
    // did most of one cut keeping its room for the cuts after it; counting
    // each cut's scratch anew would pass forty times. The block's bricks are kept with the grid and
    // counted too.
    const IVector3D dims(96, 96, 96);
    CGridDoublePrecision stored;
    QVERIFY(fillStoredGrid(stored, dims, [](qint64 i, qint64 j, qint64 k) {
        return DVector3D(0.01 * double(i) + 0.002 * std::sin(0.2 * double(j)), 0.01 * double(j), 0.01 * double(k));
    }));
    const double plane[4] = {0.3, 0.5, 0.81, -0.9};
    const long long base = MemoryManager()->getMemoryUsageTotal();
    const SCut first = runCut(&stored, plane, IVector3D(1, 1, 1), dims);
    // A generic plane: every cut cell gives a polygon.
    const qint64 cells = first.polygons.size();
    QVERIFY(cells > 10000);
    QCOMPARE(first.points.size(), first.triangles.size() + 2 * first.polygons.size());
    QVERIFY(MemoryManager()->getMemoryUsageTotal() > base);
    for (int r = 0; r < 40; ++r)
        QCOMPARE(runCut(&stored, plane, IVector3D(1, 1, 1), dims).triangles.size(), first.triangles.size());
    const double* arrays[3] = {stored.getDoubleVec(AXIS_X), stored.getDoubleVec(AXIS_Y), stored.getDoubleVec(AXIS_Z)};
    const long long bricks =
        CCutBricks::build(dims, IVector3D(1, 1, 1), arrays, IVector3D(1, 1, 1), dims, 1).getMemoryBytes();
    // Per point three coordinates, two edge ends and a factor, a list entry
    // and a polygon entry; per triangle three numbers; per polygon its size.
    const long long output = 80LL * first.points.size() + 8LL * first.edgePointList.size()
                           + 24LL * first.triangles.size() + 8LL * (first.points.size() + cells);
    const long long scratch = MemoryManager()->getMemoryUsageTotal() - base - bricks;
    const long long bound = std::max(4LL, 2LL * CGrid::usableThreads()) * output;
    QVERIFY2(scratch >= 0 && scratch <= bound, qPrintable(QStringLiteral("%1 of %2").arg(scratch).arg(output)));
    // One thread cuts straight into the outputs.
    if (CGrid::usableThreads() > 1)
        QVERIFY(scratch > 0);
}

void TestPlaneCut::bricksHoldTheBoundsOfTheirPoints_data()
{
    QTest::addColumn<bool>("single");
    QTest::addColumn<IVector3D>("lower");
    QTest::addColumn<IVector3D>("upper");
    QTest::addColumn<unsigned>("threads");
    QTest::addColumn<bool>("notANumber");
    const IVector3D whole(41, 33, 29);
    QTest::newRow("whole block, one thread") << false << IVector3D(1, 1, 1) << whole << 1u << false;
    QTest::newRow("inner box, three threads") << false << IVector3D(3, 2, 4) << IVector3D(40, 31, 27) << 3u << false;
    QTest::newRow("single precision") << true << IVector3D(3, 2, 4) << IVector3D(40, 31, 27) << 3u << false;
    QTest::newRow("box two cells thick") << false << IVector3D(1, 1, 9) << IVector3D(41, 33, 11) << 3u << false;
    QTest::newRow("a coordinate not a number") << false << IVector3D(1, 1, 1) << whole << 3u << true;
}

void TestPlaneCut::bricksHoldTheBoundsOfTheirPoints()
{
    // Every part of the division holds the bounds of its points' coordinates
    // rounded outward to the nearest floats: a cut leaves out no brick the
    // plane crosses, and reads none it could have left out. A coordinate
    // that is not a number is passed over.
    QFETCH(bool, single);
    QFETCH(IVector3D, lower);
    QFETCH(IVector3D, upper);
    QFETCH(unsigned, threads);
    QFETCH(bool, notANumber);
    const IVector3D dims(41, 33, 29);
    std::vector<double> values[3];
    std::vector<float> rounded[3];
    for (qint64 k = 1; k <= dims.z; ++k)
        for (qint64 j = 1; j <= dims.y; ++j)
            for (qint64 i = 1; i <= dims.x; ++i) {
                const DVector3D p = skewedPoint(i, j, k);
                for (int a = 0; a < 3; ++a) {
                    const double v = single ? double(float(p[a])) : p[a];
                    values[a].push_back(v);
                    rounded[a].push_back(float(v));
                }
            }
    // A point inside the box whose x is not a number, where the row asks.
    const qint64 odd = (20 - 1) + dims.x * ((17 - 1) + dims.y * (15 - 1));
    if (notANumber)
        values[0][size_t(odd)] = std::numeric_limits<double>::quiet_NaN();
    const double* arrays[3] = {values[0].data(), values[1].data(), values[2].data()};
    const float* floats[3] = {rounded[0].data(), rounded[1].data(), rounded[2].data()};
    const CCutBricks bricks = single ? CCutBricks::build(dims, IVector3D(1, 1, 1), floats, lower, upper, threads)
                                     : CCutBricks::build(dims, IVector3D(1, 1, 1), arrays, lower, upper, threads);
    QVERIFY(!bricks.isEmpty());
    const qint32 count = bricks.node(0).next;
    qint32 leaves = 0;
    for (qint32 n = 0; n < count; ++n) {
        const CCutBricks::SNode& node = bricks.node(n);
        leaves += node.next == n + 1 ? 1 : 0;
        for (int a = 0; a < 3; ++a) {
            double low = std::numeric_limits<double>::infinity(), high = -low;
            for (qint64 k = node.lower[2]; k <= node.upper[2]; ++k)
                for (qint64 j = node.lower[1]; j <= node.upper[1]; ++j)
                    for (qint64 i = node.lower[0]; i <= node.upper[0]; ++i) {
                        const double v = values[a][size_t((i - 1) + dims.x * ((j - 1) + dims.y * (k - 1)))];
                        if (v == v) {
                            low = std::min(low, v);
                            high = std::max(high, v);
                        }
                    }
            const float up = std::nextafter(node.low[a], std::numeric_limits<float>::infinity());
            const float down = std::nextafter(node.high[a], -std::numeric_limits<float>::infinity());
            QVERIFY2(double(node.low[a]) <= low && double(up) > low && double(node.high[a]) >= high
                         && double(down) < high,
                     qPrintable(QStringLiteral("part %1 along %2: %3..%4 for points in %5..%6")
                                    .arg(n).arg(a).arg(double(node.low[a]), 0, 'g', 17)
                                    .arg(double(node.high[a]), 0, 'g', 17).arg(low, 0, 'g', 17)
                                    .arg(high, 0, 'g', 17)));
        }
    }
    QVERIFY(leaves >= 8);
    QCOMPARE(bricks.node(count - 1).next, count);
}

void TestPlaneCut::twistedCellCutAcrossAllTwelveEdges()
{
    // The corners alternate above and below z = 0 like a checkerboard, so
    // the plane crosses every one of the cell's 12 edges.
    BlockGrid grid(IVector3D(2, 2, 2), [](qint64 i, qint64 j, qint64 k) {
        const bool odd = (i + j + k) % 2 == 1;
        return DVector3D(double(i) + 0.1 * double(k), double(j) - 0.1 * double(k), odd ? 1.0 : -1.0);
    });
    const double plane[4] = {0, 0, 1, 0};
    const SCut cut = runCut(&grid, plane, IVector3D(1, 1, 1), IVector3D(2, 2, 2));
    QCOMPARE(cut.points.size(), 12);
    QCOMPARE(cut.polygons.size(), 1);
    QVector<qint64> sorted = cut.polygons.first();
    std::sort(sorted.begin(), sorted.end());
    QVector<qint64> all;
    for (qint64 n = 0; n < 12; ++n)
        all << n;
    QCOMPARE(sorted, all);
    QCOMPARE(cut.triangles.size(), 10);
    QCOMPARE(cut.edgePointList.size(), 12);
}

void TestPlaneCut::triangulationOrdersPointsAroundThePolygon_data()
{
    QTest::addColumn<int>("corners");
    QTest::addColumn<QVector<double>>("normal");
    QTest::newRow("square in z = 0, shuffled") << 4 << QVector<double>{0, 0, 1};
    QTest::newRow("hexagon in z = 0, shuffled") << 6 << QVector<double>{0, 0, 1};
    QTest::newRow("14-gon in an oblique plane, shuffled") << 14 << QVector<double>{1, 2, 2};
    QTest::newRow("square, normal pointing down") << 4 << QVector<double>{0, 0, -1};
}

void TestPlaneCut::triangulationOrdersPointsAroundThePolygon()
{
    QFETCH(int, corners);
    QFETCH(QVector<double>, normal);
    const DVector3D n = DVector3D(normal[0], normal[1], normal[2]).normalized();
    DVector3D u = cross(n, DVector3D(0.3, 0.1, 0.7)).normalized();
    const DVector3D v = cross(n, u);
    const double pi = 3.141592653589793;
    // A regular polygon; the points are handed over in a scrambled order.
    QVector<DVector3D> ring;
    for (int c = 0; c < corners; ++c)
        ring << DVector3D(1, 2, 3) + u * std::cos(2 * pi * c / corners) + v * std::sin(2 * pi * c / corners);
    QVector<int> order;
    for (int c = 0; c < corners; ++c)
        order << (c * 5 + 3) % corners;
    if (corners % 5 == 0)
        std::reverse(order.begin(), order.end());
    QVector<double> xyz(3 * (corners + 2), 99.0);   // two unrelated points first
    for (int c = 0; c < corners; ++c)
        for (int a = 0; a < 3; ++a)
            xyz[3 * (c + 2) + a] = ring[order[c]][a];

    BlockGrid grid(IVector3D(2, 2, 2));
    QVector<IVector3D> triangles;
    QVector<QVector<qint64>> polygons;
    grid.triangulatePoints(xyz.constData(), 2, corners, normal.constData(), triangles, polygons);
    QCOMPARE(polygons.size(), 1);
    const QVector<qint64> polygon = polygons.first();
    QCOMPARE(polygon.size(), corners);
    QCOMPARE(triangles.size(), corners - 2);
    // Neighbours in the polygon are neighbours on the ring.
    const double side = (ring[1] - ring[0]).length();
    for (int c = 0; c < corners; ++c) {
        const qint64 a = polygon[c], b = polygon[(c + 1) % corners];
        QVERIFY(a >= 2 && a < corners + 2);
        const DVector3D pa(xyz[3 * a], xyz[3 * a + 1], xyz[3 * a + 2]);
        const DVector3D pb(xyz[3 * b], xyz[3 * b + 1], xyz[3 * b + 2]);
        QVERIFY2(std::fabs((pb - pa).length() - side) < 1e-9, qPrintable(QStringLiteral("entry %1").arg(c)));
    }
    // The fan covers the polygon's area once.
    double area = 0.0;
    for (const IVector3D& t : triangles) {
        auto p = [&](qint64 m) { return DVector3D(xyz[3 * m], xyz[3 * m + 1], xyz[3 * m + 2]); };
        area += 0.5 * cross(p(t.y) - p(t.x), p(t.z) - p(t.x)).length();
    }
    QVERIFY(std::fabs(area - 0.5 * corners * std::sin(2 * pi / corners)) < 1e-9);
}

void TestPlaneCut::unstructuredCut_data()
{
    QTest::addColumn<QString>("mesh");
    QTest::addColumn<QVector<double>>("plane");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("polygons");
    QTest::addColumn<int>("triangles");
    QTest::addColumn<int>("listed");
    QTest::addColumn<int>("gridPoints");

    // cubeZone(2): 8 hexahedra over the unit cube, points 0, 0.5, 1.
    QTest::newRow("hexahedra cut parallel to two faces") << "hexa" << QVector<double>{0, 0, 1, -0.25} << 16 << 4
                                                         << 8 << 9 << 0;
    // Cells above z = 0.5 yield their 4 bottom points (factor 1 or 0);
    // cells below have their other ends below the plane and yield none.
    QTest::newRow("plane through grid points shared by cells") << "hexa" << QVector<double>{0, 0, 1, -0.5} << 16 << 4
                                                               << 8 << 9 << 16;
    QTest::newRow("one hexahedron, oblique plane") << "hexa1" << QVector<double>{1, 1, 1, -1.5} << 6 << 1 << 4 << 6
                                                   << 0;
    // Six tetrahedra around the diagonal from (0,0,0): a plane near that
    // corner crosses three edges of each.
    QTest::newRow("tetrahedra cut across three edges each") << "tetra1" << QVector<double>{1, 1, 1, -0.3} << 18 << 6
                                                            << 6 << 7 << 0;
    QTest::newRow("plane beside the grid") << "hexa" << QVector<double>{1, 0, 0, 5} << 0 << 0 << 0 << 0 << 0;
}

void TestPlaneCut::unstructuredCut()
{
    QFETCH(QString, mesh);
    QFETCH(QVector<double>, plane);
    QFETCH(int, points);
    QFETCH(int, polygons);
    QFETCH(int, triangles);
    QFETCH(int, listed);
    QFETCH(int, gridPoints);

    const QString path = m_dir.filePath(mesh + ".cgns");
    if (!QFile::exists(path)) {
        const int n = mesh == "hexa" ? 2 : 1;
        QVERIFY(cgnsfixtures::writeMesh(path, {warpedCube(n, mesh.startsWith("tetra"), false)}));
    }
    auto grid = loadCgns(path);

    // The caller's vectors start with stale contents and capacity.
    SCut start;
    start.points.resize(7);
    start.firstEnds.resize(7);
    start.secondEnds.resize(7);
    start.factors.resize(7);
    start.edgePointList = {5, 5, 5};
    qint64 capacity = 7, count = 3, listCapacity = 3, listCount = 3;
    double* pointData = reinterpret_cast<double*>(start.points.data());
    qint64* firstData = reinterpret_cast<qint64*>(start.firstEnds.data());
    qint64* secondData = reinterpret_cast<qint64*>(start.secondEnds.data());
    double* factorData = start.factors.data();
    qint64* listData = start.edgePointList.data();
    const qint64 box[3] = {1, 1, 1};
    SCut cut = start;
    QCOMPARE(grid->calculatePlaneIntersection(plane.constData(), cut.points, cut.firstEnds, cut.secondEnds,
                                              cut.factors, cut.triangles, cut.polygons, cut.edgePointList, box, box,
                                              box, capacity, count, listCapacity, listCount, pointData, firstData,
                                              secondData, factorData, listData),
             qint64(0));
    // Every array holds what was written, and the counts and positions say so.
    QCOMPARE(count, qint64(points));
    QCOMPARE(capacity, count);
    for (int size : {cut.points.size(), cut.firstEnds.size(), cut.secondEnds.size(), cut.factors.size()})
        QCOMPARE(size, points);
    QCOMPARE(listCount, qint64(cut.edgePointList.size()));
    QCOMPARE(listCount, qint64(listed));
    if (points > 0) {
        QCOMPARE(pointData, reinterpret_cast<double*>(cut.points.data()));
        QCOMPARE(factorData, cut.factors.data());
    }
    QCOMPARE(cut.polygons.size(), polygons);
    QCOMPARE(cut.triangles.size(), triangles);
    verifyPointsOnEdges(cut, grid.get(), plane.constData(), true);

    int atGridPoints = 0;
    for (double t : cut.factors)
        atGridPoints += (t == 0.0 || t == 1.0) ? 1 : 0;
    QCOMPARE(atGridPoints, gridPoints);
    // Each polygon runs counter-clockwise about the normal.
    const DVector3D normal(plane[0], plane[1], plane[2]);
    for (const auto& polygon : cut.polygons) {
        for (int m = 1; m + 1 < polygon.size(); ++m) {
            const DVector3D p0 = cut.points[int(polygon[0])];
            const double turn = dot(cross(cut.points[int(polygon[m])] - p0, cut.points[int(polygon[m + 1])] - p0),
                                    normal);
            QVERIFY2(turn > 0.0, qPrintable(QStringLiteral("turn %1 at %2").arg(turn).arg(m)));
        }
    }
}

void TestPlaneCut::boundaryFaceCut()
{
    const QString path = m_dir.filePath(QStringLiteral("faces.cgns"));
    QVERIFY(cgnsfixtures::writeMesh(path, {warpedCube(2, false, false)}));
    auto grid = loadCgns(path);
    // Two quadrilaterals of the y = 0 side (points numbered x fastest, 3 per
    // row and 9 per layer), one crossed by x = 0.3, and one face only
    // touching the plane at a corner that lies above it.
    const QVector<QVector<qint64>> faces{{0, 1, 10, 9}, {1, 2, 11, 10}, {3, 4, 13, 12}};
    const double plane[4] = {1, 0, 0, -0.3};
    SCut cut = runCut(grid.get(), plane, IVector3D(1, 1, 1), IVector3D(1, 1, 1), CUT_FACES, faces);
    QCOMPARE(cut.returned, qint64(0));
    QCOMPARE(cut.polygons.size(), 2);
    QCOMPARE(cut.polygons[0].size(), 2);
    QCOMPARE(cut.polygons[1].size(), 2);
    QVERIFY(cut.triangles.isEmpty());
    QCOMPARE(cut.points.size(), 4);
    verifyPointsOnEdges(cut, grid.get(), plane, true);

    // A plane through a face's corner whose other points lie above it gives
    // that corner once; a face not reached gives nothing.
    const double corner[4] = {1, 0, 0, 0};
    cut = runCut(grid.get(), corner, IVector3D(1, 1, 1), IVector3D(1, 1, 1), CUT_FACES, {{0, 1, 10, 9}, {1, 2, 11, 10}});
    QCOMPARE(cut.polygons.size(), 1);
    QCOMPARE(cut.polygons[0].size(), 2);
    QCOMPARE(cut.factors[0], 1.0);
}

void TestPlaneCut::unstructuredRangeAlongNormal()
{
    const QString path = m_dir.filePath(QStringLiteral("range.cgns"));
    QVERIFY(cgnsfixtures::writeMesh(path, {warpedCube(3, false, true)}));
    auto grid = loadCgns(path);
    double zMin = DBL_MAX, zMax = -DBL_MAX;
    for (qint64 p = 0; p < grid->getNodeCount(); ++p) {
        zMin = std::min(zMin, grid->getP(p).z);
        zMax = std::max(zMax, grid->getP(p).z);
    }
    QCOMPARE(grid->RangePlaneNormal(DVector3D(0, 0, 1), IVector3D(1, 1, 1), IVector3D(1, 1, 1)),
             RangePair(zMin, zMax));
    CGridCGNS empty;
    QCOMPARE(empty.RangePlaneNormal(DVector3D(0, 0, 1), IVector3D(1, 1, 1), IVector3D(1, 1, 1)),
             RangePair(DBL_MAX, -DBL_MAX));
}

void TestPlaneCut::cutsAgreeWithVtk_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QVector<double>>("plane");
    QTest::newRow("curved Plot3D O-grid, oblique plane") << "ogrid" << QVector<double>{0.3, 0.5, 0.81, -0.37};
    QTest::newRow("curved Plot3D O-grid, plane across the axis") << "ogrid" << QVector<double>{0.05, 1, 0.1, 0.2};
    QTest::newRow("blunt fin, big-endian single precision, oblique plane")
        << "bluntfin" << QVector<double>{0.3, 0.5, 0.81, -4.0};
    QTest::newRow("blunt fin, plane across the fin's collapsed edge") << "bluntfin" << QVector<double>{0, 0.2, 1, -1.3};
    QTest::newRow("warped hexahedra, oblique plane") << "hexa" << QVector<double>{0.4, -0.6, 0.7, -0.18};
    QTest::newRow("warped tetrahedra, oblique plane") << "tetra" << QVector<double>{0.4, -0.6, 0.7, -0.18};
    // Hundreds of thousands of cells are scanned for the plane in ranges on
    // several threads, the ranges' cells joined in order.
    QTest::newRow("many warped tetrahedra, oblique plane")
        << "tetra-many" << QVector<double>{0.4, -0.6, 0.7, -0.18};
}

void TestPlaneCut::cutsAgreeWithVtk()
{
    QFETCH(QString, kind);
    QFETCH(QVector<double>, plane);
    REQUIRE_PYTHON_MODULES("vtk");

    SCut cut;
    QString path;
    std::unique_ptr<IGrid> grid;
    if (kind == "ogrid") {
        const int ni = 49, nj = 11, nk = 9;
        path = m_dir.filePath(QStringLiteral("ogrid.xyz"));
        QVERIFY(writeOGrid(path, ni, nj, nk));
        grid = std::make_unique<CGridDoublePrecision>();
        grid->setData(path, 0, IVector3D(ni, nj, nk), IVector3D(1, 1, 1), true);
        cut = runCut(grid.get(), plane.constData(), IVector3D(1, 1, 1), IVector3D(ni, nj, nk));
    } else if (kind == "bluntfin") {
        REQUIRE_TEST_DATA("plot3d/bluntfinxyz.bin");
        path = QStringLiteral(ORVEL_TESTDATA_DIR "/plot3d/bluntfinxyz.bin");
        const IVector3D dims(40, 32, 32);
        grid = std::make_unique<CGridSinglePrecision>();
        grid->setData(path, 0, dims, IVector3D(1, 1, 1), true);
        cut = runCut(grid.get(), plane.constData(), IVector3D(1, 1, 1), dims);
        // The block is large enough to be cut from its arrays on several
        // threads; the same points read one by one are cut on one thread.
        IGrid* stored = grid.get();
        BlockGrid pointwise(dims, [stored](qint64 i, qint64 j, qint64 k) { return stored->getP(i, j, k); });
        const SCut serial = runCut(&pointwise, plane.constData(), IVector3D(1, 1, 1), dims);
        QVERIFY_SAME_CUT(cut, serial);
        verifyPointsOnEdges(serial, &pointwise, plane.constData(), false);
    } else {
        path = m_dir.filePath(kind + "-warped.cgns");
        QVERIFY(cgnsfixtures::writeMesh(path, {warpedCube(kind == "tetra-many" ? 42 : 6, kind != "hexa", true)}));
        grid = loadCgns(path);
        cut = runCut(grid.get(), plane.constData(), IVector3D(1, 1, 1), IVector3D(1, 1, 1));
    }
    QVERIFY(cut.points.size() > 50);
    verifyPointsOnEdges(cut, grid.get(), plane.constData(), kind == "hexa" || kind.startsWith("tetra"));

    double vtkArea = 0.0;
    int vtkPoints = 0;
    QString error;
    QVERIFY2(vtkCut(path, plane.constData(), vtkArea, vtkPoints, error), qPrintable(error));
    // Cells twisted out of shape can give a cut polygon that is not convex;
    // its points are the same, but joined by a sliver's difference.
    // VTK keeps the cut points of a single-precision grid in single
    // precision.
    const double tolerance = kind == "bluntfin" ? 1e-6 : kind == "ogrid" ? 1e-7 : 1e-9;
    QVERIFY2(std::fabs(cut.area() - vtkArea) <= tolerance * vtkArea,
             qPrintable(QStringLiteral("area %1, VTK %2").arg(cut.area(), 0, 'g', 15).arg(vtkArea, 0, 'g', 15)));
    QCOMPARE(distinctPoints(cut), vtkPoints);
    // One list entry per cut grid edge; only the O-grid's seam and the
    // fin's collapsed edges have two grid edges at the same place.
    if (kind == "ogrid" || kind == "bluntfin")
        QVERIFY(cut.edgePointList.size() >= vtkPoints);
    else
        QCOMPARE(cut.edgePointList.size(), vtkPoints);
}

QTEST_GUILESS_MAIN(TestPlaneCut)
#include "tst_planecut.moc"
