// The point storage grids: memory accounting, point access in both
// precisions, load on demand through the memory manager, freeing and the
// extreme-point scan.
#include "io/dataservices.h"
#include "io/memorymanager.h"
#include "model/gridcgns.h"
#include "model/griddoubleprecision.h"
#include "model/gridsingleprecision.h"
#include "model/gridstarcdascii.h"
#include "support/plot3dfiles.h"
#include "support/testgrids.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cfloat>
#include <memory>

namespace {

// Any kind other than the three tested here yields a CGNS grid, so a mistyped row name gives no
// error; it just tests the wrong class.
std::unique_ptr<IGrid> makeGrid(const QString& kind)
{
    if (kind == "double")
        return std::make_unique<CGridDoublePrecision>();
    if (kind == "single")
        return std::make_unique<CGridSinglePrecision>();
    if (kind == "starcd")
        return std::make_unique<CGridStarCDASCII>();
    return std::make_unique<CGridCGNS>();
}

// Grids given this path can hold only what a test allocates and fills itself; any attempt to load
// from it must fail.
const QString kMissingFile = QStringLiteral("/nonexistent/grid.x");

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table whose rows
// drive the slot of the same name without that suffix.
class TestGridStorage : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the other slots, so the services are in place before any grid
    // is built.
    void initTestCase() { installDataServices(); }
    void memoryAccounting_data();
    void memoryAccounting();
    void pointAccess_data();
    void pointAccess();
    void unloadableFileReadsAsOrigin_data();
    void unloadableFileReadsAsOrigin();
    void freeMemoryKeepsBoundaryLists();
    void extremePointsFromFullScan();
    void registeredWithMemoryManager();
    void loadsOnFirstReadAndAgainAfterFreeing_data();
    void loadsOnFirstReadAndAgainAfterFreeing();
};

void TestGridStorage::memoryAccounting_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<IVector3D>("dimension");
    QTest::addColumn<qint64>("required");
    QTest::addColumn<int>("precision");
    // The required size is points times three coordinates times the size of one value: 8 * 3 * 8 =
    // 192 bytes in double and 8 * 3 * 4 = 96 in single. The last column is the expected
    // getPrecision() value, 1 for the double rows and 0 for single.
    QTest::newRow("double block 2x2x2") << "double" << IVector3D(2, 2, 2) << 192LL << 1;
    QTest::newRow("single block 2x2x2") << "single" << IVector3D(2, 2, 2) << 96LL << 0;
    // These two kinds start from a single point, 1 * 3 * 8 = 24 bytes.
    QTest::newRow("StarCD before its first load") << "starcd" << IVector3D(1, 1, 1) << 24LL << 1;
    QTest::newRow("CGNS before its first load") << "cgns" << IVector3D(1, 1, 1) << 24LL << 1;
}

void TestGridStorage::memoryAccounting()
{
    QFETCH(QString, kind);
    QFETCH(IVector3D, dimension);
    QFETCH(qint64, required);
    QFETCH(int, precision);

    std::unique_ptr<IGrid> grid = makeGrid(kind);
    grid->setData(kMissingFile, 0, dimension, IVector3D(1, 1, 1), kind == "double" || kind == "single");
    QCOMPARE(int(grid->getPrecision()), precision);
    QCOMPARE(grid->MemoryRequired(), required);
    // setData only describes the block: the required size is known while nothing is allocated yet.
    QCOMPARE(grid->MemoryUsage(), 0LL);

    const qint64 points = dimension.x * dimension.y * dimension.z;
    QVERIFY(grid->allocateMemory(points));
    QCOMPARE(grid->MemoryUsage(), required);
    // Already loaded: no reader is asked, so the missing file does not matter.
    QCOMPARE(grid->Load(), 0);
    // A grid with its points in memory still reports TASK_PENDING, so this state must not be read
    // as "not loaded"; MemoryUsage tells that.
    QCOMPARE(grid->getLoadState(), int(TASK_PENDING));

    grid->FreeMemory();
    QCOMPARE(grid->MemoryUsage(), 0LL);
    // Zero points is a valid request that succeeds and uses no memory, while a negative count is
    // refused.
    QVERIFY(grid->allocateMemory(0));
    QCOMPARE(grid->MemoryUsage(), 0LL);
    QVERIFY(!grid->allocateMemory(-1));
}

void TestGridStorage::pointAccess_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("double") << "double";
    QTest::newRow("single") << "single";
}

void TestGridStorage::pointAccess()
{
    QFETCH(QString, kind);

    std::unique_ptr<IGrid> grid = makeGrid(kind);
    grid->setData(kMissingFile, 0, IVector3D(2, 2, 2), IVector3D(1, 1, 1), true);
    QVERIFY(grid->allocateMemory(8));
    for (qint64 p = 0; p < 8; ++p)
        grid->setP(p, DVector3D(p + 0.1, -p * 1.0e-3, 1.0 / 3.0));
    // Writes just outside 0..7 must be dropped. The check of point 7 further down would show 7, 7,
    // 7 if index 8 were clamped to the last point.
    grid->setP(8, DVector3D(7, 7, 7));
    grid->setP(-1, DVector3D(7, 7, 7));

    const bool single = kind == "single";
    // The single grid rounds on storing, so expected values take the same trip through float; 5.1
    // and 1/3 have no exact binary form and would differ otherwise.
    auto stored = [single](double v) { return single ? double(float(v)) : v; };
    // Point 5 is (2, 1, 2).
    const DVector3D expected(stored(5.1), stored(-5.0e-3), stored(1.0 / 3.0));
    // Indices count from 1 with i running fastest: (2-1) + (1-1)*2 + (2-1)*4 = 5.
    QCOMPARE(grid->getP(qint64(2), qint64(1), qint64(2)), expected);
    QCOMPARE(grid->getP(IVector3D(2, 1, 2)), expected);
    QCOMPARE(grid->getP(qint64(5)), expected);
    double out[3];
    grid->getP(IVector3D(2, 1, 2), out);
    QCOMPARE(DVector3D(out[0], out[1], out[2]), expected);
    DVector3D ref;
    grid->getP(qint64(5), ref);
    QCOMPARE(ref, expected);
    QCOMPARE(grid->getP(qint64(7)), DVector3D(stored(7.1), stored(-7.0e-3), stored(1.0 / 3.0)));

    // Both precisions are available; the other one is converted once.
    const double* x = grid->getDoubleVec(AXIS_X);
    const float* y = grid->getFloatVec(AXIS_Y);
    QVERIFY(x && y);
    QCOMPARE(x[5], expected.x);
    QCOMPARE(y[5], float(expected.y));
    // Pointers are compared here, not values: a second request must hand back the same array, not
    // a new conversion.
    QCOMPARE(grid->getDoubleVec(AXIS_X), x);
    QCOMPARE(grid->getFloatVec(AXIS_Y), y);

    // The expected warning has to be announced before the call that raises it, and the test fails
    // if it never arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Invalid Index"));
    QCOMPARE(grid->getP(qint64(8)), DVector3D(0, 0, 0));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Invalid Index"));
    // k = 3 lies past the last layer and maps to index 0 + 0 + 2*4 = 8, one past the end.
    QCOMPARE(grid->getP(qint64(1), qint64(1), qint64(3)), DVector3D(0, 0, 0));

    grid->clearExtraVec();
    grid->FreeMemory();
    // With the points freed and no file to read them from, both getters give null.
    QVERIFY(!grid->getDoubleVec(AXIS_X));
    QVERIFY(!grid->getFloatVec(AXIS_Y));
}

void TestGridStorage::unloadableFileReadsAsOrigin_data()
{
    pointAccess_data();
}

void TestGridStorage::unloadableFileReadsAsOrigin()
{
    QFETCH(QString, kind);

    std::unique_ptr<IGrid> grid = makeGrid(kind);
    grid->setData(kMissingFile, 0, IVector3D(2, 2, 2), IVector3D(1, 1, 1), true);
    // The reader writes its reason to the debug log.
    QCOMPARE(grid->getP(qint64(1), qint64(1), qint64(1)), DVector3D(0, 0, 0));
    QCOMPARE(grid->getLoadState(), int(TASK_FAILED));
    // Marked failed: later reads give the origin without another attempt.
    double out[3] = {9, 9, 9};
    // The array starts at 9, so zeros afterwards prove that getP wrote the origin into it.
    grid->getP(qint64(0), out);
    QCOMPARE(DVector3D(out[0], out[1], out[2]), DVector3D(0, 0, 0));
    QVERIFY(!grid->getDoubleVec(AXIS_X));
    grid->CalculateMinMax();
    // With no points the range stays inverted, minimum above maximum, which marks it as empty.
    QCOMPARE(grid->Range(AXIS_X, false), RangePair(DBL_MAX, -DBL_MAX));
}

void TestGridStorage::freeMemoryKeepsBoundaryLists()
{
    CGridStarCDASCII grid;
    grid.setData(kMissingFile, 0, IVector3D(4, 1, 1), IVector3D(1, 1, 1), false);
    QVERIFY(grid.allocateMemory(4));
    grid.getBCNameList(false) << QStringLiteral("wall");
    grid.getBCPolygonList(false).append({{0, 1, 2}});
    QCOMPARE(grid.getNodeCount(), 4LL);

    grid.FreeMemory();
    QCOMPARE(grid.getBCNameList(false), QStringList{"wall"});
    // Freeing leaves the state at pending, so the next access that wants points may try to load.
    QCOMPARE(grid.getLoadState(), int(TASK_PENDING));
    // Asking with load set tries to read the coordinates back first.
    QCOMPARE(grid.getBCPolygonList(true).size(), 1);
    // The load failed, yet the polygon list added by hand is still there.
    QCOMPARE(grid.getLoadState(), int(TASK_FAILED));
}

void TestGridStorage::extremePointsFromFullScan()
{
    CGridDoublePrecision grid;
    grid.setData(kMissingFile, 0, IVector3D(4, 3, 1), IVector3D(1, 1, 1), true);
    grid.CalculateMinMax();
    QCOMPARE(grid.Range(AXIS_X, false), RangePair(DBL_MAX, -DBL_MAX));

    QVERIFY(grid.allocateMemory(12));
    for (qint64 p = 0; p < 12; ++p)
        grid.setP(p, DVector3D(p == 5 || p == 9 ? -1.0 : double(p), 0.0, p == 6 ? 3.0 : 0.0));
    // Index 5 is interior to no face walk; the scan must find it, and keep
    // the earlier of two equal minima.
    QCOMPARE(grid.Range(AXIS_X, true), RangePair(-1, 11));
    // In a 4x3 block, index 5 is 1 + 1*4, so i = 2 and j = 2. Index 9, at (2, 3, 1), holds the
    // same -1 but comes later.
    QCOMPARE(grid.MinIJK(AXIS_X), grid.extractIJK(5));
    QCOMPARE(grid.MinIJK(AXIS_X), IVector3D(2, 2, 1));
    QCOMPARE(grid.MaxIJK(AXIS_X), IVector3D(4, 3, 1));
    QCOMPARE(grid.MaxIJK(AXIS_Z), IVector3D(3, 2, 1));
    // Every y is 0, so the tie goes to the very first point.
    QCOMPARE(grid.MinIJK(AXIS_Y), IVector3D(1, 1, 1));
}

void TestGridStorage::registeredWithMemoryManager()
{
    auto grid = std::make_unique<CGridSinglePrecision>();
    // No setData has been called: construction alone gives the grid its id and registers it.
    const long long id = grid->getMemoryItemId();
    QVERIFY(id > 0);
    QCOMPARE(MemoryManager()->getMemoryItem(id, false), static_cast<IMemoryItem*>(grid.get()));
    grid.reset();
    // Destroying the grid must also remove its entry, or the manager would keep a dangling pointer
    // under this id.
    QVERIFY(!MemoryManager()->getMemoryItem(id, false));
}

void TestGridStorage::loadsOnFirstReadAndAgainAfterFreeing_data()
{
    pointAccess_data();
}

void TestGridStorage::loadsOnFirstReadAndAgainAfterFreeing()
{
    QFETCH(QString, kind);

    QTemporaryDir dir;
    const QString file = dir.filePath(kind + ".x");
    // The file is written in the precision of the grid class that will read it.
    QVERIFY(kind == "double" ? writeSingleBlockGrid<double>(file, 3, 2, 2) : writeSingleBlockGrid<float>(file, 3, 2, 2));
    std::unique_ptr<IGrid> grid = makeGrid(kind);
    grid->setData(file, 0, IVector3D(3, 2, 2), IVector3D(1, 1, 1), true);
    QCOMPARE(grid->MemoryUsage(), 0LL);

    // The first read loads the block through the memory manager.
    QCOMPARE(grid->getP(qint64(3), qint64(2), qint64(1)), DVector3D(1.5, 1.0, 0.5));
    QCOMPARE(grid->MemoryUsage(), grid->MemoryRequired());
    // A successful load also leaves the state at pending, which lets the grid load again after
    // FreeMemory.
    QCOMPARE(grid->getLoadState(), int(TASK_PENDING));
    QCOMPARE(grid->Range(AXIS_X, true), RangePair(0.5, 1.5));

    grid->FreeMemory();
    QCOMPARE(grid->MemoryUsage(), 0LL);
    // Index 11 is 2 + 1*3 + 1*6, the last point (3, 2, 2). Reading it by flat index must trigger
    // the reload just as the i, j, k form triggered the first load.
    QCOMPARE(grid->getP(qint64(11)), DVector3D(1.5, 1.0, 1.0));
    QCOMPARE(grid->MemoryUsage(), grid->MemoryRequired());
}

// The tests need no GUI application object. The moc include below is required because the Q_OBJECT
// class is defined in a source file.
QTEST_GUILESS_MAIN(TestGridStorage)
#include "tst_gridstorage.moc"
