// Collar grids: the sizes derived from the description, the segment
// buffer, the validity check against the grid registry, and the load, which
// without a collar solver gets its memory, gives it back and fails.
#include "support/testgrids.h"

#include "io/dataservices.h"
#include "model/collargriddoubleprecision.h"
#include "model/collargridsingleprecision.h"
#include "model/griddoubleprecision.h"
#include "model/gridmanager.h"

#include <QtTest>

#include <memory>

// Checks a collar grid's description in stages: the sizes that follow from it, the segment buffer,
// the validity check, and last a load that has to end with nothing held. initTestCase() registers
// two small grids once, and the validity and load tests share them through the ids in m_first and
// m_second; the size and buffer tests need no registered grid. The load test covers both precision
// classes through one IGrid pointer and one CCollarGrid pointer to the same object. Directions
// travel as data columns, so their enum has to be a metatype.
Q_DECLARE_METATYPE(Direction_e)

namespace {

// Returns the id under which the grid manager knows a new grid of 2 x 2 x 2 points; the 8 passed
// to allocateMemory() is the product of that dimension. The pointer is handed to the manager and
// not kept, so the tests reach the grid through its id.
qint64 registeredGrid()
{
    auto* grid = new CGridDoublePrecision();
    grid->setData(QStringLiteral("registered"), 0, IVector3D(2, 2, 2), IVector3D(1, 1, 1), true);
    grid->allocateMemory(8);
    return GridManager()->addGrid(grid);
}

// First range 1..6 along K, second range (1,1,1)-(5,4,3), both grids known.
template <class Collar>
void describe(Collar& collar, qint64 first, qint64 second)
{
    // Only the ids and the upper corners are set. Directions, extension and lower corners keep
    // their construction values unless a test changes them afterwards.
    collar.m_iFirstGridId = first;
    collar.m_firstMax = IVector3D(1, 1, 6);
    collar.m_iSecondGridId = second;
    collar.m_secondMax = IVector3D(5, 4, 3);
}

} // namespace

class TestCollarGrid : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once, before the other slots. The data services are installed ahead of the
    // first GridManager() call, which registeredGrid() makes.
    void initTestCase()
    {
        installDataServices();
        m_first = registeredGrid();
        m_second = registeredGrid();
    }
    void sizes_data();
    void sizes();
    void segmentBuffer();
    void validity_data();
    void validity();
    void loadWithoutSolver_data();
    void loadWithoutSolver();

private:
    qint64 m_first = -1;
    qint64 m_second = -1;
};

// The segment counts equal (n0 - 1) * n1 * n2, where n0, n1, n2 are the second range's sizes along
// the three directions: (5,4,3) gives 4 * 4 * 3 = 48 along I J K and 2 * 5 * 4 = 40 along K I J.
// An extension adds two segments per line, 6 * 4 * 3 = 72. The last two dimensions are n1 - 2 and
// n2 - 2; the first is -1 in these rows whatever the second range is.
void TestCollarGrid::sizes_data()
{
    QTest::addColumn<IVector3D>("secondMax");
    QTest::addColumn<Direction_e>("d0");
    QTest::addColumn<Direction_e>("d1");
    QTest::addColumn<Direction_e>("d2");
    QTest::addColumn<double>("extension");
    QTest::addColumn<IVector3D>("dimension");
    QTest::addColumn<qint64>("segments");
    QTest::newRow("construction values") << IVector3D(1, 1, 1) << DIRECTION_I << DIRECTION_J << DIRECTION_K << 0.0
                                         << IVector3D(-1, -1, -1) << qint64(0);
    QTest::newRow("(5,4,3), I J K") << IVector3D(5, 4, 3) << DIRECTION_I << DIRECTION_J << DIRECTION_K << 0.0
                                    << IVector3D(-1, 2, 1) << qint64(48);
    QTest::newRow("(5,4,3), I J K, extension") << IVector3D(5, 4, 3) << DIRECTION_I << DIRECTION_J << DIRECTION_K
                                               << 0.5 << IVector3D(-1, 2, 1) << qint64(72);
    QTest::newRow("(5,4,3), segments along K") << IVector3D(5, 4, 3) << DIRECTION_K << DIRECTION_I << DIRECTION_J
                                               << 0.0 << IVector3D(-1, 3, 2) << qint64(40);
}

void TestCollarGrid::sizes()
{
    QFETCH(IVector3D, secondMax);
    QFETCH(Direction_e, d0);
    QFETCH(Direction_e, d1);
    QFETCH(Direction_e, d2);
    QFETCH(double, extension);
    QFETCH(IVector3D, dimension);
    QFETCH(qint64, segments);
    CCollarGrid collar;
    collar.m_secondMax = secondMax;
    collar.m_eDirection0 = d0;
    collar.m_eDirection1 = d1;
    collar.m_eDirection2 = d2;
    collar.m_dExtension = extension;
    QCOMPARE(collar.CollarDimension(), dimension);
    QCOMPARE(collar.SegmentAmount(), segments);
    // The sizes can be asked for although the description is not valid: no grid ids are set here.
    QVERIFY(!collar.IsValid());
}

void TestCollarGrid::segmentBuffer()
{
    CCollarGrid collar;
    collar.m_secondMax = IVector3D(5, 4, 3);
    collar.m_dExtension = 1.0;
    QVERIFY(collar.AllocateSegments());
    // An extension of 1.0 needs 72 segments, as 0.5 does in sizes_data(): its length does not
    // change the count.
    QCOMPARE(collar.m_iSegmentCount, qint64(72));
    QVERIFY(collar.m_pSegments);
    // The last of the 72 entries is zero, so the buffer is cleared when allocated.
    QCOMPARE(collar.m_pSegments[71].boxMax, DVector3D(0, 0, 0));
    CCollarGrid::Segment* larger = collar.m_pSegments;
    // A smaller need keeps the larger buffer.
    collar.m_dExtension = 0.0;
    QVERIFY(collar.AllocateSegments());
    QCOMPARE(collar.m_pSegments, larger);
    // The count tells the buffer's size, not the present need, which is 48 here.
    QCOMPARE(collar.m_iSegmentCount, qint64(72));
    // A larger need replaces it.
    collar.m_secondMax = IVector3D(9, 4, 3);
    QVERIFY(collar.AllocateSegments());
    // 8 * 4 * 3 = 96, more than the 72 held.
    QCOMPARE(collar.m_iSegmentCount, qint64(96));
    collar.FreeSegments();
    QCOMPARE(collar.m_iSegmentCount, qint64(0));
    QVERIFY(!collar.m_pSegments);
    // A second call with nothing allocated must do no harm.
    collar.FreeSegments();
}

void TestCollarGrid::validity_data()
{
    QTest::addColumn<bool>("knownFirst");
    QTest::addColumn<bool>("knownSecond");
    QTest::addColumn<Direction_e>("d1");
    QTest::addColumn<bool>("valid");
    QTest::newRow("both grids known, I J K") << true << true << DIRECTION_J << true;
    QTest::newRow("equal directions I I K") << true << true << DIRECTION_I << false;
    QTest::newRow("first grid unknown") << false << true << DIRECTION_J << false;
    QTest::newRow("second grid unknown") << true << false << DIRECTION_J << false;
}

void TestCollarGrid::validity()
{
    QFETCH(bool, knownFirst);
    QFETCH(bool, knownSecond);
    QFETCH(Direction_e, d1);
    QFETCH(bool, valid);
    CCollarGrid collar;
    // The ids 999999 and 999998 stand for grids the manager does not know.
    describe(collar, knownFirst ? m_first : 999999, knownSecond ? m_second : 999998);
    collar.m_eDirection1 = d1;
    IGrid* first = GridManager()->getGrid(m_first);
    // getGrid() has already taken a use for this test, so the count is read after it; the
    // Dispose() at the end gives that use back.
    const long long uses = first->getUsageCount();
    QCOMPARE(collar.IsValid(), valid);
    // The grids fetched for the check are given back.
    QCOMPARE(first->getUsageCount(), uses);
    first->Dispose();
}

void TestCollarGrid::loadWithoutSolver_data()
{
    QTest::addColumn<bool>("single");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("load");
    QTest::addColumn<int>("result");
    // Load() returns 5 for an invalid description, 3 when there is no solver, and 0 when loading
    // is switched off, which is no failure but leaves the grid just as empty.
    QTest::newRow("double, invalid description") << false << false << true << 5;
    QTest::newRow("double, loading off") << false << true << false << 0;
    QTest::newRow("double, no collar solver") << false << true << true << 3;
    QTest::newRow("single, invalid description") << true << false << true << 5;
    QTest::newRow("single, no collar solver") << true << true << true << 3;
}

void TestCollarGrid::loadWithoutSolver()
{
    QFETCH(bool, single);
    QFETCH(bool, valid);
    QFETCH(bool, load);
    QFETCH(int, result);
    // The unique_ptr owns the grid; collar points to the same object and is only borrowed. Both
    // are set from the concrete pointer.
    std::unique_ptr<IGrid> grid;
    CCollarGrid* collar = nullptr;
    if (single) {
        auto* g = new CCollarGridSinglePrecision();
        grid.reset(g);
        collar = g;
    } else {
        auto* g = new CCollarGridDoublePrecision();
        grid.reset(g);
        collar = g;
    }
    describe(*collar, m_first, valid ? m_second : 999998);
    collar->m_bLoad = load;
    // The dimension does not depend on the ids being known, so this works in the invalid rows too.
    grid->setDimension(collar->CollarDimension());
    QCOMPARE(grid->Load(), result);
    // Nothing is held that would pass for computed points.
    QCOMPARE(grid->MemoryUsage(), 0LL);
    QVERIFY(!collar->m_pSegments);
    QCOMPARE(collar->m_iSegmentCount, qint64(0));

    // Freeing releases the segments along with the points.
    QVERIFY(grid->allocateMemory(4));
    // The described second range needs segments, so the null check after FreeMemory() has a real
    // buffer to see released.
    QVERIFY(collar->AllocateSegments());
    grid->FreeMemory();
    QCOMPARE(grid->MemoryUsage(), 0LL);
    QVERIFY(!collar->m_pSegments);
}

QTEST_GUILESS_MAIN(TestCollarGrid)
#include "tst_collargrid.moc"
