// The grid registry: ids and series, time lookups, replacement, removal and
// time ranges, lookups that blend and pack, transforms and flips on a real
// two-block file checked against points mapped by an independent reader,
// duplicates, re-timing and the balance of memory-manager uses.
#include "core/transform.h"
#include "io/dataservices.h"
#include "model/flippedgrid.h"
#include "model/gridmanager.h"
#include "model/gridpack.h"
#include "model/interpgrid.h"
#include "model/itemlookup.h"
#include "model/memoryservice.h"
#include "model/transformgrid.h"
#include "support/testgrids.h"

#include "support/peers.h"

#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

#include <set>

namespace tst_gridregistry {

namespace {

// The shape of both blocks of the test file, 8 * 12 * 12 = 1152 points, and the default shape of
// the grids filed without a file.
const IVector3D kDim(8, 12, 12);
const IVector3D kOne(1, 1, 1);

// Files a lazy grid of a file that is never opened by the table operations.
qint64 fileGrid(qint64 sim, qint64 item, qint64 sub, double t, const IVector3D& dim = kDim,
                const IVector3D& offset = kOne, const QString& name = QStringLiteral("/nowhere/a.xyz"))
{
    // The 0 after the name is the block index. The time code follows it here, while the helper
    // takes it before the shape to keep calls short.
    return GridManager()->addGrid(sim, item, sub, name, 0, t, dim, offset);
}

QString plot3dPath()
{
    return QStringLiteral(ORVEL_TESTDATA_DIR) + QStringLiteral("/plot3d/multi-bin.xyz");
}

// Sub-item ids of document items, standing in for the document layer above.
class CStandInItems : public IItemLookup
{
public:
    // Returns false for an unknown pair and then leaves subItemId as it was.
    bool getItemSubItemId(qint64 simulationId, qint64 itemId, qint64& subItemId) const override
    {
        const auto it = subIds.constFind(qMakePair(simulationId, itemId));
        if (it == subIds.constEnd())
            return false;
        subItemId = it.value();
        return true;
    }
    // Keyed by simulation and item. It is public so that a test can enter the sub-item its
    // duplicates are to be filed under.
    QMap<QPair<qint64, qint64>, qint64> subIds;
};

// Composes one matrix by scaling, rotating and translating in this order, then hands it over
// through setMatrix. With the default scale the result is a rigid motion.
CTransform makeTransform(double angle, const DVector3D& axis, const DVector3D& translation, double scale = 1.0)
{
    DMatrix4x4 m;
    m.Scale(scale);
    m.Rotate(angle, axis);
    m.Translate(translation);
    CTransform t;
    t.setMatrix(m);
    return t;
}

// Writes the matrix row by row. Seventeen significant digits are enough to read a double back
// unchanged, so the reader works with the very same matrix.
QString matrixText(const DMatrix4x4& m)
{
    QStringList values;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            values << QString::number(m(r, c), 'g', 17);
    return values.join(' ');
}

// Points of the file read by the Python reader, flipped and mapped.
QVector<DVector3D> referencePoints(const DMatrix4x4& m, const QVector<int>& flips, const QVector<QVector<int>>& requests)
{
    // Matrix and flips travel as one argument each and every request as one more. QProcess passes
    // the list without a shell, so the spaces inside an argument survive.
    QStringList args{QStringLiteral(ORVEL_SOURCE_DIR) + "/tests/model/support/plot3dreference.py", plot3dPath(),
                     matrixText(m), QStringLiteral("%1 %2 %3").arg(flips[0]).arg(flips[1]).arg(flips[2])};
    for (const QVector<int>& r : requests)
        args << QStringLiteral("%1 %2 %3 %4").arg(r[0]).arg(r[1]).arg(r[2]).arg(r[3]);
    QProcess python;
    python.start("/usr/bin/python3", args);
    python.waitForFinished(60000);
    QVector<DVector3D> points;
    for (const QString& line : QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList v = line.split(' ');
        points.append(DVector3D(v[0].toDouble(), v[1].toDouble(), v[2].toDouble()));
    }
    // Just warns, with the reader's own error text. The caller has to compare the sizes before
    // indexing, because the result may be short or empty.
    if (points.size() != requests.size())
        qWarning("reference reader: %s", python.readAllStandardError().constData());
    return points;
}

// The tolerance grows with the size of a: for coordinates adding up to 9 it is 1e-8, and near the
// origin it stays at 1e-9. A NaN makes the comparisons false and so counts as not close.
bool close(const DVector3D& a, const DVector3D& b)
{
    const double tol = 1e-9 * (1.0 + qAbs(a.x) + qAbs(a.y) + qAbs(a.z));
    return qAbs(a.x - b.x) < tol && qAbs(a.y - b.y) < tol && qAbs(a.z - b.z) < tol;
}

long long usesOf(long long memoryItemId)
{
    return memoryService()->getUsage(memoryItemId);
}

} // namespace

// The tests work on the one registry that GridManager() returns, and keep apart by taking a new
// simulation number each. Most file lazy grids under made-up paths, as the tables of ids, series
// and times need no data. Those that compare points or count memory uses file the real two-block
// file. A grid obtained from getGrid or getTransformGrid is a use of its source and has to be
// returned with Dispose.
class TestGridRegistry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void idsAndSeries();
    void timeLookups_data();
    void timeLookups();
    void equalTimeReplacesOlderGrid();
    void removalKeepsRangesOfWhatRemains();
    void itemsAfterARemovedOneAreFound();
    void listsPutTimedSeriesFirst();
    void lookupsBlendAndPack();
    void transformsAndFlipsOnRealFile_data();
    void transformsAndFlipsOnRealFile();
    void commonTransformDecidesViews();
    void appendAndFlipThroughItem();
    void duplicatesOfOneTime();
    void duplicatesIntoAnotherItemKeepTheirSeries();
    void removedSourceLivesWhileUsed();
    void retiming();
    void fileNames();
    void usesBalanceUnderRandomOperations();

private:
    // The registry is given its address in initTestCase, so it is a member and outlives the
    // individual tests.
    CStandInItems m_items;
    // Taken with ++ by the tests that file grids. Numbers such as 424242 are far from this range
    // and stand for simulations that do not exist.
    qint64 m_nextSim = 100;
};

void TestGridRegistry::initTestCase()
{
    installDataServices();
    setItemLookup(&m_items);
}

void TestGridRegistry::idsAndSeries()
{
    CGridManager* r = GridManager();
    // A new grid uses up two numbers and a duplicate one: with a = 10 the duplicate gets 12 and b
    // gets 13.
    const qint64 a = r->addGrid(new CFormulaGrid<CGrid>(kDim));
    const qint64 dup = r->addGrid(a, CTransform());
    const qint64 b = r->addGrid(new CFormulaGrid<CGrid>(kDim));
    QCOMPARE(dup, a + 2);
    QCOMPARE(b, a + 3);
    // An unknown source id is refused with -1.
    QCOMPARE(r->addGrid(999999, CTransform()), -1LL);
    QCOMPARE(r->addGrid(new CFormulaGrid<CGrid>(kDim)), b + 2); // a refused duplicate takes no id
    // The uses are those of a itself and of its duplicate; the refused call added none.
    QCOMPARE(r->getSourceUseCount(a), 2LL);

    const qint64 sim = m_nextSim++;
    // Dimension and offset decide the series. The first two calls share one, and the next two
    // differ in offset or dimension, so item 1 ends up with three.
    fileGrid(sim, 1, 0, 0.0);
    fileGrid(sim, 1, 0, 1.0);
    fileGrid(sim, 1, 0, -1.0, kDim, IVector3D(1, 1, 5));
    fileGrid(sim, 1, 0, -1.0, IVector3D(8, 12, 1));
    fileGrid(sim, 2, 0, -1.0, IVector3D(8, 12, 1));
    const CSimulationGrid* table = r->getSimulationGrid(sim);
    QVERIFY(table);
    QCOMPARE(table->getOffsetDataList(1), (QVector<IVector3D>{kOne, IVector3D(1, 1, 5), kOne}));
    QCOMPARE(table->getDimDataList(1), (QVector<IVector3D>{kDim, kDim, IVector3D(8, 12, 1)}));
    QCOMPARE(table->getDimDataList(2).size(), 1);
    // Inner ids 1, 2, 3 in series order (steady series answer in order).
    const QVector<DVector3D> inner = table->getInnerGridIdList(1, -1, -1.0, true);
    QCOMPARE(inner.size(), 3);
    // Item -1 stands for all items. The steady grids at -1 do not pull the start down, so the
    // range is 0 to 1.
    QCOMPARE(table->getTimeRange(-1), qMakePair(0.0, 1.0));
    // An item with steady grids alone and an unknown item both answer (-1, -1).
    QCOMPARE(table->getTimeRange(2), qMakePair(-1.0, -1.0));
    QCOMPARE(table->getTimeRange(7), qMakePair(-1.0, -1.0));
}

void TestGridRegistry::timeLookups_data()
{
    // times: time codes of one series (-1 steady), subs: their sub-item ids;
    // expected: indices of the first and second grid (-1 none) and weight.
    QTest::addColumn<QVector<double>>("times");
    QTest::addColumn<QVector<qint64>>("subs");
    QTest::addColumn<qint64>("sub");
    QTest::addColumn<double>("t");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<QVector<double>>("expected");
    const QVector<double> levels{0, 1, 2, 4};
    const QVector<qint64> zero{0, 0, 0, 0};
    const QVector<double> mixed{-1, 0, 1, 2};
    const QVector<qint64> zero4{0, 0, 0, 0};
    QTest::newRow("before the first level") << levels << zero << -1LL << -0.5 << false << QVector<double>{0, 0, 1};
    QTest::newRow("at the first level") << levels << zero << -1LL << 0.0 << false << QVector<double>{0, 0, 1};
    // A level inside the series is answered as a blend of its predecessor and itself. The weight
    // belongs to the first grid, so 0 means the second one entirely.
    QTest::newRow("at an interior level") << levels << zero << -1LL << 2.0 << false << QVector<double>{1, 2, 0};
    QTest::newRow("half-way") << levels << zero << -1LL << 1.5 << false << QVector<double>{1, 2, 0.5};
    // The weight of the first grid is (4 - 2.5) / (4 - 2) = 0.75.
    QTest::newRow("a quarter into a wide gap") << levels << zero << -1LL << 2.5 << false
                                               << QVector<double>{2, 3, 0.75};
    // From the last level on, the last grid fills both places with weight 1, so nothing is
    // extrapolated.
    QTest::newRow("at the last level") << levels << zero << -1LL << 4.0 << false << QVector<double>{3, 3, 1};
    QTest::newRow("after the last level") << levels << zero << -1LL << 9.0 << false << QVector<double>{3, 3, 1};
    QTest::newRow("steady requested, no steady grid") << levels << zero << -1LL << -1.0 << false
                                                      << QVector<double>{0, 0, 1};
    QTest::newRow("exact, present") << levels << zero << -1LL << 2.0 << true << QVector<double>{2, 2, 1};
    // An exact request neither blends nor clamps; without a steady grid to fall back on, the
    // series gives no entry.
    QTest::newRow("exact, absent, no steady grid") << levels << zero << -1LL << 3.0 << true
                                                   << QVector<double>{-1, -1, -1};
    QTest::newRow("steady requested") << mixed << zero4 << -1LL << -1.0 << false << QVector<double>{0, 0, 1};
    // The steady grid sits at index 0 but is no time level, so a time before the first level
    // clamps to index 1.
    QTest::newRow("interpolation passes the steady grid over") << mixed << zero4 << -1LL << -0.5 << false
                                                               << QVector<double>{1, 1, 1};
    QTest::newRow("exact, absent, falls back to steady") << mixed << zero4 << -1LL << 1.5 << true
                                                         << QVector<double>{0, 0, 1};
    QTest::newRow("exact, sub-item matches") << levels << QVector<qint64>{0, 5, 0, 0} << 5LL << 1.0 << true
                                             << QVector<double>{1, 1, 1};
    // There is a grid at time 1 but its sub-item is 5, not 7. The steady grid has sub-item 7 and
    // still is not used: the fallback is for a missing time, not for a differing sub-item.
    QTest::newRow("exact, sub-item differs, no fallback") << mixed << QVector<qint64>{7, 0, 5, 0} << 7LL << 1.0
                                                          << true << QVector<double>{-1, -1, -1};
    // Sub-item 9 matches none of the grids, yet the blend between 2 and 4 is returned with (4 - 3)
    // / (4 - 2) = 0.5.
    QTest::newRow("interpolation ignores the sub-item") << levels << QVector<qint64>{1, 1, 1, 1} << 9LL << 3.0
                                                        << false << QVector<double>{2, 3, 0.5};
    // A series of one grid answers at any time, even for an exact request that misses its time.
    QTest::newRow("single grid, any time") << QVector<double>{3} << QVector<qint64>{4} << -1LL << 100.0 << true
                                           << QVector<double>{0, 0, 1};
    // The sub-item filter does apply to a single grid, even though the request is not exact.
    QTest::newRow("single grid, sub-item filter") << QVector<double>{3} << QVector<qint64>{4} << 2LL << 3.0
                                                  << false << QVector<double>{-1, -1, -1};
}

void TestGridRegistry::timeLookups()
{
    QFETCH(QVector<double>, times);
    QFETCH(QVector<qint64>, subs);
    QFETCH(qint64, sub);
    QFETCH(double, t);
    QFETCH(bool, exact);
    QFETCH(QVector<double>, expected);

    const qint64 sim = m_nextSim++;
    // Filled from the last time to the first with prepend, so ids[k] belongs to times[k] whatever
    // order the grids were filed in.
    QVector<qint64> ids;
    // Filed out of order: the series sorts itself.
    for (int k = times.size() - 1; k >= 0; --k)
        ids.prepend(fileGrid(sim, 1, subs[k], times[k]));
    // An entry carries the first id in x, the second in y and the weight of the first in z. The
    // ids are stored as doubles, which is exact up to 2^53.
    const QVector<DVector3D> list = GridManager()->getSimulationGrid(sim)->getGridIdList(1, sub, t, exact);
    // The expected -1 means no entry in the list, not an entry holding -1.
    if (expected[0] == -1) {
        QVERIFY(list.isEmpty());
        return;
    }
    QCOMPARE(list.size(), 1);
    QCOMPARE(qint64(list[0].x), ids[int(expected[0])]);
    QCOMPARE(qint64(list[0].y), ids[int(expected[1])]);
    QCOMPARE(list[0].z, expected[2]);
}

void TestGridRegistry::equalTimeReplacesOlderGrid()
{
    const qint64 sim = m_nextSim++;
    const qint64 early = fileGrid(sim, 1, 0, 1.0);
    const qint64 older = fileGrid(sim, 1, 0, 2.0);
    const qint64 late = fileGrid(sim, 1, 0, 3.0);
    // Same shape, offset and time as older, so it takes that grid's place in the series and the
    // old id stops answering.
    const qint64 newer = fileGrid(sim, 1, 0, 2.0);
    QVERIFY(!GridManager()->getFlippedGridView(older));
    QVERIFY(GridManager()->getFlippedGridView(newer));
    const CSimulationGrid* table = GridManager()->getSimulationGrid(sim);
    // Halfway between 2 and 3 the pair is the new grid and the later one, which shows that the
    // replacement stands at the right place in the time order.
    const DVector3D between = table->getGridIdList(1, -1, 2.5, false).first();
    QCOMPARE(between, DVector3D(double(newer), double(late), 0.5));
    QCOMPARE(table->getGridIdList(1, -1, 2.0, true).first().x, double(newer));
    QCOMPARE(table->getGridIdList(1, -1, 1.0, true).first().x, double(early));
    QCOMPARE(table->getGridIdList(1, -1, 3.0, true).first().x, double(late));
}

void TestGridRegistry::removalKeepsRangesOfWhatRemains()
{
    const qint64 sim = m_nextSim++;
    // Sub-item 1 covers 2 to 8 and sub-item 2 covers 3 to 5. The different shapes put them into
    // separate series.
    fileGrid(sim, 1, 1, 2.0);
    fileGrid(sim, 1, 1, 8.0);
    const qint64 kept = fileGrid(sim, 1, 2, 3.0, IVector3D(2, 2, 2));
    fileGrid(sim, 1, 2, 5.0, IVector3D(2, 2, 2));
    const qint64 other = fileGrid(sim, 2, 1, 9.0);
    CGridManager* r = GridManager();
    QCOMPARE(r->getItemTimeRange(sim, -1), qMakePair(2.0, 9.0));
    // With sub-item 1 gone both ranges have to be worked out afresh: 3 to 5 for the item and 3 to
    // 9 overall, no longer starting at 2.
    r->removeGrid(sim, 1, 1);
    QCOMPARE(r->getItemTimeRange(sim, 1), qMakePair(3.0, 5.0));
    QCOMPARE(r->getItemTimeRange(sim, -1), qMakePair(3.0, 9.0));
    QCOMPARE(r->getSimulationGrid(sim)->getDimDataList(1), QVector<IVector3D>{IVector3D(2, 2, 2)});
    QVERIFY(r->getFlippedGridView(kept));
    // Passing -1 for item and sub-item removes everything filed under the simulation.
    r->removeGrid(sim, -1, -1);
    QVERIFY(!r->getFlippedGridView(kept));
    QVERIFY(!r->getFlippedGridView(other));
    QCOMPARE(r->getItemTimeRange(sim, -1), qMakePair(-1.0, -1.0));
    QVERIFY(r->getSimulationGrid(sim)); // the table stays
    r->removeGrid(kept);                // removing twice does nothing
}

void TestGridRegistry::itemsAfterARemovedOneAreFound()
{
    // The first of three items leaves: the others still answer with their
    // own grids, and the item filed again comes last.
    const qint64 sim = m_nextSim++;
    fileGrid(sim, 1, 0, -1.0, IVector3D(2, 2, 2));
    const qint64 second = fileGrid(sim, 2, 0, -1.0, IVector3D(3, 3, 3));
    const qint64 third = fileGrid(sim, 3, 0, -1.0, IVector3D(4, 4, 4));
    CGridManager* r = GridManager();
    r->removeGrid(sim, 1, -1);
    // This pointer is used again after item 1 is filed anew, so the table has to stay the same
    // object through removals and additions.
    const CSimulationGrid* table = r->getSimulationGrid(sim);
    QCOMPARE(table->getItemIdList(), QVector<qint64>({2, 3}));
    QVERIFY(table->getDimDataList(1).isEmpty());
    QCOMPARE(table->getDimDataList(3), QVector<IVector3D>{IVector3D(4, 4, 4)});
    QCOMPARE(table->getGridIdList(2, -1, -1.0, false).first().x, double(second));
    QCOMPARE(table->getGridIdList(3, -1, -1.0, false).first().x, double(third));
    fileGrid(sim, 1, 0, -1.0, IVector3D(5, 5, 5));
    // The order is that of filing. The lookups after it check that the items still lead to their
    // own series now that their positions have shifted.
    QCOMPARE(table->getItemIdList(), QVector<qint64>({2, 3, 1}));
    QCOMPARE(table->getDimDataList(1), QVector<IVector3D>{IVector3D(5, 5, 5)});
    QCOMPARE(table->getDimDataList(3), QVector<IVector3D>{IVector3D(4, 4, 4)});
    // The registry outlives the test, so the grids are taken out again.
    r->removeGrid(sim, -1, -1);
}

void TestGridRegistry::listsPutTimedSeriesFirst()
{
    const qint64 sim = m_nextSim++;
    const qint64 steady1 = fileGrid(sim, 1, 0, -1.0, IVector3D(1, 1, 1));
    const qint64 timed2 = fileGrid(sim, 1, 0, 0.0, IVector3D(2, 1, 1));
    const qint64 steady3 = fileGrid(sim, 1, 0, -1.0, IVector3D(3, 1, 1));
    const qint64 timed4 = fileGrid(sim, 1, 0, 0.0, IVector3D(4, 1, 1));
    QVector<double> order;
    for (const DVector3D& e : GridManager()->getSimulationGrid(sim)->getGridIdList(1, -1, 0.0, true))
        order << e.x;
    // Timed series come first with the latest filed in front, and steady ones follow in the order
    // of filing. Code that takes the first or last entry of a list depends on this.
    QCOMPARE(order, (QVector<double>{double(timed4), double(timed2), double(steady1), double(steady3)}));
}

void TestGridRegistry::lookupsBlendAndPack()
{
    const qint64 sim = m_nextSim++;
    const IVector3D d2(2, 2, 2);
    fileGrid(sim, 1, 0, 0.0);
    fileGrid(sim, 1, 0, 1.0);
    fileGrid(sim, 1, 0, 2.0);
    fileGrid(sim, 1, 0, 0.0, d2);
    fileGrid(sim, 1, 0, 1.0, d2);
    fileGrid(sim, 1, 0, 2.0, d2);
    // The one grid of item 2, so it answers at any time without a blend.
    const qint64 single = fileGrid(sim, 2, 0, 5.0);
    CGridManager* r = GridManager();

    // Describes a lookup result in text so that one comparison covers its structure: whether it is
    // a pack, and for each part whether it is a blend and with what first weight.
    auto kinds = [&](IGrid* g) {
        QStringList k;
        // The cast gives null for a grid that is no pack, and the grid is then treated as a list
        // of one.
        auto* pack = dynamic_cast<CGridPack*>(g);
        for (IGrid* part : pack ? pack->getGridList() : QVector<IGrid*>{g}) {
            auto* blend = dynamic_cast<CInterpGrid*>(part);
            k << (blend ? QStringLiteral("blend %1").arg(blend->getFirstWeight()) : QStringLiteral("grid"));
        }
        return (pack ? QStringLiteral("pack: ") : QString()) + k.join(", ");
    };
    struct Case
    {
        qint64 item;
        double t;
        QString expected;
    };
    // Time 1.0 is an interior level and comes as a blend with weight 0, while the end levels 0.0
    // and 2.0 come as plain grids. For all items at 0.25 both series of item 1 blend with weight
    // 0.75, and the single grid of item 2 follows.
    const Case cases[] = {
        {1, 0.5, "pack: blend 0.5, blend 0.5"},
        {1, 1.0, "pack: blend 0, blend 0"},
        {1, 0.0, "pack: grid, grid"},
        {1, 2.0, "pack: grid, grid"},
        {2, 77.0, "grid"},
        {-1, 0.25, "pack: blend 0.75, blend 0.75, grid"},
    };
    for (const Case& c : cases) {
        IGrid* g = r->getGrid(sim, c.item, -1, c.t);
        QVERIFY(g);
        QCOMPARE(kinds(g), c.expected);
        // Returns the use taken by getGrid; it is called after the comparison because g must not
        // be read afterwards.
        g->Dispose();
    }
    IGrid* g = r->getGrid(sim, 2, -1, 0.0);
    QCOMPARE(g->getId(), single);
    g->Dispose();

    // An item, a simulation or an item of another simulation without grids:
    // none, silently.
    QVERIFY(!r->getGrid(sim, 9, -1, 0.0));
    QVERIFY(!r->getGrid(424242, 1, -1, 0.0));
    const qint64 other = m_nextSim++;
    fileGrid(other, 2, 0, 1.0);
    // Item 1 has grids in the first simulation but not in this one, so finding it here would mean
    // that the simulations are mixed up.
    QVERIFY(!r->getGrid(other, 1, -1, 0.5));
    QVERIFY(!r->getTransformGrid(424242, 1, 0.0));
}

void TestGridRegistry::transformsAndFlipsOnRealFile_data()
{
    QTest::addColumn<QVector<int>>("flips");
    QTest::addColumn<bool>("transformed");
    QTest::newRow("untouched") << QVector<int>{0, 0, 0} << false;
    QTest::newRow("moved and turned") << QVector<int>{0, 0, 0} << true;
    QTest::newRow("J flipped") << QVector<int>{0, 1, 0} << false;
    QTest::newRow("I and K flipped, moved and turned") << QVector<int>{1, 0, 1} << true;
}

void TestGridRegistry::transformsAndFlipsOnRealFile()
{
    QFETCH(QVector<int>, flips);
    QFETCH(bool, transformed);
    REQUIRE_TEST_DATA("plot3d/multi-bin.xyz");

    const qint64 sim = m_nextSim++;
    CGridManager* r = GridManager();
    const qint64 b0 = r->addGrid(sim, 1, 0, plot3dPath(), 0, -1.0, kDim, kOne);
    // Equal dimensions and offsets: the blocks go to two items, as one
    // series holds one steady grid.
    const qint64 b1 = r->addGrid(sim, 2, 0, plot3dPath(), 1, -1.0, kDim, kOne);
    // The factor 1.5 makes the map more than a rotation and shift. The plain rows use an identity
    // transform.
    const CTransform t = transformed ? makeTransform(0.6, DVector3D(1, 2, 3), DVector3D(0.5, -1, 2), 1.5)
                                     : CTransform();
    // Block 0 is flipped through its item and block 1 through its id, so that both ways are
    // compared with the reader.
    for (int d = 0; d < 3; ++d) {
        if (flips[d]) {
            r->flipGridDirection(sim, 1, d);
            r->flipGridDirection(b1, d);
        }
    }
    r->setGridTransform(sim, 1, t);
    r->setGridTransform(sim, 2, t);

    // A request is block, I, J, K, with the indices counted from 1. The list holds corners and
    // inner points of both blocks, so a flip about the wrong index would show.
    const QVector<QVector<int>> requests{{0, 1, 1, 1}, {0, 8, 12, 12}, {0, 3, 7, 2}, {1, 5, 1, 9}, {1, 8, 12, 1}};
    const QVector<DVector3D> expected = referencePoints(t.m_matrix, flips, requests);
    // Guards the indexing below: a reader that failed returns fewer points.
    QCOMPARE(expected.size(), requests.size());

    for (int n = 0; n < requests.size(); ++n) {
        const QVector<int>& q = requests[n];
        const qint64 id = q[0] == 0 ? b0 : b1;
        IGrid* g = r->getTransformGrid(id);
        QVERIFY(g);
        const DVector3D p = g->getP(IVector3D(q[1], q[2], q[3]));
        QVERIFY2(close(p, expected[n]), qPrintable(QString("request %1").arg(n)));
        // The coordinate arrays show the same points.
        const qint64 index = (q[1] - 1) + 8 * ((q[2] - 1) + 12 * (q[3] - 1));
        QVERIFY(close(DVector3D(g->getDoubleVec(AXIS_X)[index], g->getDoubleVec(AXIS_Y)[index],
                                g->getDoubleVec(AXIS_Z)[index]),
                      expected[n]));
        g->Dispose();
    }
    // The item's grid comes untransformed, with the transform to apply.
    QCOMPARE(r->getTransform(sim, 1, 0.0).getIdentification(), t.getIdentification());
    IGrid* g = r->getGrid(sim, 1, -1, 0.0);
    QVERIFY(g);
    // The same point as request 2, already flipped but not yet mapped. Applying the matrix by hand
    // must lead to the reader's result.
    const DVector3D raw = g->getP(IVector3D(3, 7, 2));
    QVERIFY(close(t.m_matrix.Map(raw), expected[2]));
    g->Dispose();
}

void TestGridRegistry::commonTransformDecidesViews()
{
    const qint64 sim = m_nextSim++;
    CGridManager* r = GridManager();
    const qint64 a = fileGrid(sim, 1, 0, -1.0, IVector3D(2, 2, 2));
    const qint64 b = fileGrid(sim, 1, 0, -1.0, IVector3D(3, 3, 3));
    const CTransform t = makeTransform(0.3, DVector3D(0, 0, 1), DVector3D(1, 1, 1));
    // Just one of the two grids is moved, so the item has no common transform. getTransform then
    // reports the identity, and the pack has to carry the moved part itself.
    r->setGridTransform(a, t);
    QVERIFY(!r->isSameTransform(r->getSimulationGrid(sim)->getGridIdList(1, -1, 0.0, false)));
    QVERIFY(r->getTransform(sim, 1, 0.0).m_bIdentity);
    auto* pack = dynamic_cast<CGridPack*>(r->getGrid(sim, 1, -1, 0.0));
    QVERIFY(pack);
    // The first part resolves to a's transform view, so the points read from the pack are already
    // mapped for that grid.
    QCOMPARE(pack->getGridList().first()->getConcreteGrid(), static_cast<IGrid*>(r->getTransformGridView(a)));
    pack->Dispose();

    // Now both grids share the transform. It is reported for the item and the parts come unmapped;
    // handing out mapped parts as well would apply it twice.
    r->setGridTransform(sim, 1, t);
    QCOMPARE(r->getTransform(sim, 1, 0.0).getIdentification(), t.getIdentification());
    QCOMPARE(r->getTransform(b).getIdentification(), t.getIdentification());
    pack = dynamic_cast<CGridPack*>(r->getGrid(sim, 1, -1, 0.0));
    QVERIFY(pack);
    for (IGrid* part : pack->getGridList())
        QVERIFY(!dynamic_cast<CTransformGrid*>(part));
    pack->Dispose();
}

void TestGridRegistry::appendAndFlipThroughItem()
{
    const qint64 sim = m_nextSim++;
    CGridManager* r = GridManager();
    const qint64 id = fileGrid(sim, 1, 0, -1.0);
    const CTransform rot = makeTransform(0.4, DVector3D(1, 0, 0), DVector3D());
    const CTransform shift = makeTransform(0, DVector3D(0, 0, 1), DVector3D(3, 0, 0));
    r->setGridTransform(id, rot);
    r->appendGridTransform(sim, 1, shift);
    CTransform expected;
    // The appended transform stands on the left of the product, so the shift acts after the
    // rotation.
    expected.setMatrix(shift.m_matrix * rot.m_matrix);
    QCOMPARE(r->getTransform(id).getIdentification(), expected.getIdentification());
    // Appending an identity must leave the identification as it is, since that is what transforms
    // are compared by.
    r->appendGridTransform(id, CTransform());
    QCOMPARE(r->getTransform(id).getIdentification(), expected.getIdentification());

    // The view is fetched once and read after several flips, so flipping has to change it in
    // place.
    CFlippedGrid* flip = r->getFlippedGridView(id);
    r->flipGridDirection(sim, 1, 0);
    r->flipGridDirection(id, 1);
    QVERIFY(flip->isFlipped() && flip->getFlip(DIRECTION_I) && flip->getFlip(DIRECTION_J));
    // A second flip of the same direction undoes the first, whether it comes by id or by item.
    r->flipGridDirection(id, 1);
    r->flipGridDirection(sim, 1, 0);
    QVERIFY(!flip->isFlipped());

    // A transient item with no grid at time 0 and no steady grid has no base grids.
    const qint64 late = fileGrid(sim, 2, 0, 1.0);
    fileGrid(sim, 2, 0, 2.0);
    // Calls for an item act on its base grids. This item has two levels, so the rule that a single
    // grid answers at any time does not help, and both calls leave it unchanged.
    r->setGridTransform(sim, 2, rot);
    r->flipGridDirection(sim, 2, 2);
    QVERIFY(r->getTransform(late).m_bIdentity);
    QVERIFY(!r->getFlippedGridView(late)->isFlipped());
}

void TestGridRegistry::duplicatesOfOneTime()
{
    const qint64 sim = m_nextSim++;
    CGridManager* r = GridManager();
    // The duplicates are filed under the sub-item reported by the lookup, and the exact query for
    // sub-item 6 below depends on it.
    m_items.subIds[qMakePair(sim, qint64(1))] = 6;
    const qint64 a0 = fileGrid(sim, 1, 6, 0.0);
    const qint64 b0 = fileGrid(sim, 1, 6, 0.0, IVector3D(2, 2, 2));
    // Gives the second series a level at time 1. The duplicates are made from time 0, so this grid
    // must not be copied.
    fileGrid(sim, 1, 6, 1.0, IVector3D(2, 2, 2));
    r->flipGridDirection(a0, 2);
    const CTransform t = makeTransform(0, DVector3D(0, 0, 1), DVector3D(0, 5, 0));

    // Copies the grids of item 1 at time 0 to time 3, with t as their transform. One copy per
    // series is expected, hence two.
    r->duplicateGrid(sim, 1, 0.0, t, 3.0);
    const QVector<DVector3D> at3 = r->getSimulationGrid(sim)->getGridIdList(1, 6, 3.0, true);
    QCOMPARE(at3.size(), 2);
    for (const DVector3D& e : at3) {
        const qint64 id = qint64(e.x);
        QVERIFY(id != a0 && id != b0);
        QCOMPARE(r->getTransform(id).getIdentification(), t.getIdentification());
    }
    // The duplicate of a0 carries a0's flip; a0 now shares its source.
    QCOMPARE(r->getSourceUseCount(a0), 2LL);
    QCOMPARE(r->getItemTimeRange(sim, 1), qMakePair(0.0, 3.0));

    // At the same time code the duplicates take their sources' places.
    r->duplicateGrid(sim, 1, 0.0, CTransform(), 0.0);
    QVERIFY(!r->getFlippedGridView(a0));
    QVERIFY(!r->getFlippedGridView(b0));
    // Both series again have exactly one grid each at time 0, now the duplicates.
    const QVector<DVector3D> at0 = r->getSimulationGrid(sim)->getGridIdList(1, -1, 0.0, true);
    QCOMPARE(at0.size(), 2);
    for (const DVector3D& e : at0) {
        CFlippedGrid* flip = r->getFlippedGridView(qint64(e.x));
        QVERIFY(flip);
        QVERIFY(flip->getSourceGrid()); // the source lives on for the duplicate
    }
}

void TestGridRegistry::duplicatesIntoAnotherItemKeepTheirSeries()
{
    const qint64 sim = m_nextSim++;
    CGridManager* r = GridManager();
    // Sub-item 3 for the receiving item, which the query for the copies asks for.
    m_items.subIds[qMakePair(sim, qint64(2))] = 3;
    const IVector3D d1(2, 2, 2), d2(3, 3, 3), d3(4, 4, 4);
    // A steady series, a series answered by its only (timed) grid, a series
    // with no grid at time 0 and none steady, and a series timed at 0.
    const qint64 s1 = fileGrid(sim, 1, 0, -1.0, d1);
    const qint64 s2 = fileGrid(sim, 1, 0, 4.0, d2);
    fileGrid(sim, 1, 0, 1.0, d3);
    fileGrid(sim, 1, 0, 2.0, d3);
    const qint64 s4 = fileGrid(sim, 1, 0, 0.0, d1, IVector3D(1, 1, 2));
    fileGrid(sim, 1, 0, 5.0, d1, IVector3D(1, 1, 2));

    r->duplicateGrid(sim, 1, 2);
    const CSimulationGrid* table = r->getSimulationGrid(sim);
    const QVector<DVector3D> copies = table->getGridIdList(2, 3, -1.0, true);
    // Three copies from four series: the one with levels 1 and 2 has nothing to offer at time 0.
    QCOMPARE(copies.size(), 3);
    // The expected shape and offset for each source. s1 and s4 have equal dimensions and are told
    // apart by their offsets.
    QMap<qint64, IVector3D> dimOfSource{{s1, d1}, {s2, d2}, {s4, d1}};
    QMap<qint64, IVector3D> offsetOfSource{{s1, kOne}, {s2, kOne}, {s4, IVector3D(1, 1, 2)}};
    std::set<IGrid*> sources;
    for (const DVector3D& e : copies) {
        const qint64 id = qint64(e.x);
        // A duplicate shares the source of its original, so comparing source pointers finds where
        // a copy came from without relying on the order of the list.
        IGrid* source = r->getFlippedGridView(id)->getSourceGrid();
        sources.insert(source);
        qint64 from = -1;
        for (qint64 s : {s1, s2, s4}) {
            if (r->getFlippedGridView(s)->getSourceGrid() == source)
                from = s;
        }
        QVERIFY(from != -1);
        IVector3D dim, offset;
        QVERIFY(table->getGridSeries(2, id, dim, offset));
        QCOMPARE(dim, dimOfSource[from]);
        QCOMPARE(offset, offsetOfSource[from]);
        QCOMPARE(r->getTransformGridView(id)->getDimension(), dim);
    }
    // Three different sources for three copies, so no series was copied twice in place of another.
    QCOMPARE(int(sources.size()), 3);
    // The copies are filed as steady although two of the originals were timed.
    QCOMPARE(r->getItemTimeRange(sim, 2), qMakePair(-1.0, -1.0));
}

void TestGridRegistry::removedSourceLivesWhileUsed()
{
    REQUIRE_TEST_DATA("plot3d/multi-bin.xyz");
    CGridManager* r = GridManager();
    const qint64 sim = m_nextSim++;
    const qint64 a = r->addGrid(sim, 1, 0, plot3dPath(), 0, -1.0, kDim, kOne);
    const qint64 dup = r->addGrid(a, CTransform());
    IGrid* held = r->getGrid(a);
    const long long mid = held->getMemoryItemId();
    QVERIFY(mid != -1);
    // Two ids refer to the source but it has one use: uses count the grids handed out, not the
    // ids.
    QCOMPARE(usesOf(mid), 1LL);
    const DVector3D p = held->getP(IVector3D(3, 4, 5));

    // The first id goes; the duplicate keeps the source, and the use taken
    // through the removed id is still returned.
    r->removeGrid(a);
    // Must reach the source although the id it was obtained through no longer exists.
    held->Dispose();
    QCOMPARE(usesOf(mid), 0LL);

    // The last id goes while a holder reads: the source outlives it and is
    // released at the holder's last use.
    held = r->getGrid(dup);
    // No id is left, but held still has its use, so the memory item and the points have to remain
    // until it is returned.
    r->removeGrid(dup);
    QVERIFY(memoryService()->getMemoryItem(mid, false));
    QCOMPARE(held->getP(IVector3D(3, 4, 5)), p);
    held->Dispose();
    // The last Dispose has released the source, so held must not be touched any more.
    QVERIFY(!memoryService()->getMemoryItem(mid, false));

    // Without a holder, removal deletes the source at once.
    const qint64 b = r->addGrid(sim, 1, 0, plot3dPath(), 1, -1.0, kDim, kOne);
    IGrid* g = r->getGrid(b);
    const long long midB = g->getMemoryItemId();
    g->Dispose();
    r->removeGrid(b);
    QVERIFY(!memoryService()->getMemoryItem(midB, false));
}

void TestGridRegistry::retiming()
{
    const qint64 sim = m_nextSim++;
    CGridManager* r = GridManager();
    const qint64 t1 = fileGrid(sim, 1, 4, 1.0, kDim, kOne, "/nowhere/t1.xyz");
    const qint64 t2 = fileGrid(sim, 1, 4, 2.0, kDim, kOne, "/nowhere/t2.xyz");
    const qint64 t3 = fileGrid(sim, 1, 4, 3.0, kDim, kOne, "/nowhere/t3.xyz");
    const qint64 u1 = fileGrid(sim, 1, 4, 1.0, IVector3D(2, 2, 2), kOne, "/nowhere/u1.xyz");
    const qint64 u2 = fileGrid(sim, 1, 4, 2.0, IVector3D(2, 2, 2), kOne, "/nowhere/u2.xyz");
    const qint64 gone = fileGrid(sim, 2, 4, 1.0, IVector3D(3, 3, 3), kOne, "/nowhere/v.xyz");
    r->setGridTransform(t1, makeTransform(0.2, DVector3D(0, 1, 0), DVector3D()));

    // Paths and times are parallel lists. The files of t1 and t3 change their order, those of u1
    // and u2 get the same time, and t2 is listed under another name, so its old path is missing,
    // as is the file of item 2.
    r->updateSimulationGrids(sim,
                             {"/nowhere/t3.xyz", "/nowhere/t1.xyz", "/nowhere/u2.xyz", "/nowhere/u1.xyz",
                              "/nowhere/t2-renamed.xyz"},
                             {10, 20, 7, 7, 1});
    const CSimulationGrid* table = r->getSimulationGrid(sim);
    // Two series answer here. The one left with u1 alone answers at any time and comes first,
    // being the later filed, so last() picks the series of t1 and t3.
    QCOMPARE(table->getGridIdList(1, 4, 10.0, true).last().x, double(t3));
    QCOMPARE(table->getGridIdList(1, 4, 20.0, true).last().x, double(t1));
    QVERIFY(!r->getFlippedGridView(t2));
    // u1 stood earlier in its series: it keeps time 7.
    QVERIFY(r->getFlippedGridView(u1));
    QVERIFY(!r->getFlippedGridView(u2));
    // The other series has levels 10 and 20 and no steady grid, so just u1 answers at 7.
    QCOMPARE(table->getGridIdList(1, 4, 7.0, true).first().x, double(u1));
    QVERIFY(!r->getTransform(t1).m_bIdentity); // kept ids keep their views
    // Its file is not in the list, so the grid is removed and item 2 is left without a series.
    QVERIFY(!r->getFlippedGridView(gone));
    QCOMPARE(table->getDimDataList(2), QVector<IVector3D>{});
    QCOMPARE(r->getItemTimeRange(sim, -1), qMakePair(7.0, 20.0));

    // A steady file set: every file at -1.
    r->updateSimulationGrids(sim, {"/nowhere/t1.xyz"}, {-1});
    // t1 is the one grid left and answers for both places with weight 1 at any time. The table
    // pointer from before the second update is still in use.
    QCOMPARE(table->getGridIdList(1, -1, 5.0, false), QVector<DVector3D>{DVector3D(double(t1), double(t1), 1)});
    QCOMPARE(r->getItemTimeRange(sim, -1), qMakePair(-1.0, -1.0));
    r->updateSimulationGrids(424242, {}, {}); // an absent simulation is left alone
}

void TestGridRegistry::fileNames()
{
    const qint64 sim = m_nextSim++;
    CGridManager* r = GridManager();
    // Filed before a0 although it is later in time. The list of names must still start with a0,
    // because a series is ordered by time.
    const qint64 a = fileGrid(sim, 1, 0, 1.0, kDim, kOne, "/nowhere/a1.xyz");
    fileGrid(sim, 1, 0, 0.0, kDim, kOne, "/nowhere/a0.xyz");
    fileGrid(sim, 1, 0, -1.0, IVector3D(2, 2, 2), kOne, "/nowhere/b.xyz");
    QCOMPARE(r->getGridFileName(a), QStringLiteral("/nowhere/a1.xyz"));
    // An unknown id gives an empty name, and an unknown item or simulation an empty list.
    QCOMPARE(r->getGridFileName(-5), QString());
    QCOMPARE(r->getItemGridNameList(sim, 1),
             (QStringList{"/nowhere/a0.xyz", "/nowhere/a1.xyz", "/nowhere/b.xyz"}));
    QCOMPARE(r->getItemGridNameList(sim, 8), QStringList());
    QCOMPARE(r->getItemGridNameList(424242, 1), QStringList());
}

// Mixes lookups, releases, duplicates, removals and flips at random, then returns what is still
// held and checks that no source keeps a use or outlives its last id.
void TestGridRegistry::usesBalanceUnderRandomOperations()
{
    REQUIRE_TEST_DATA("plot3d/multi-bin.xyz");
    CGridManager* r = GridManager();
    const qint64 sim = m_nextSim++;
    for (int level = 0; level < 3; ++level) {
        r->addGrid(sim, 1, 0, plot3dPath(), 0, double(level), kDim, kOne);
        r->addGrid(sim, 2, 0, plot3dPath(), 1, double(level), kDim, kOne);
    }
    // The fixed seed gives the same sequence in each run, so a failure can be repeated.
    QRandomGenerator random(20261216);
    QVector<IGrid*> held;
    // Duplicates made by id belong to no simulation, so the table does not list them and they have
    // to be remembered here. Refused duplicates put -1 into the list; liveIds drops them because
    // they have no view.
    QVector<qint64> unfiled;
    std::set<long long> seen;
    // Collects the ids that still exist. Time 3 is asked as well because duplicates may be filed
    // there, and repeats are dropped since a series of one grid answers at all four times.
    auto liveIds = [&] {
        QVector<qint64> ids;
        for (double t : {0.0, 1.0, 2.0, 3.0})
            for (const DVector3D& e : r->getSimulationGrid(sim)->getGridIdList(-1, -1, t, true))
                if (!ids.contains(qint64(e.x)))
                    ids << qint64(e.x);
        for (qint64 id : unfiled)
            if (r->getFlippedGridView(id) && !ids.contains(id))
                ids << id;
        return ids;
    };
    // Keeps a grid for later release. A lookup may find nothing, and a null result must not enter
    // the list.
    auto hold = [&](IGrid* g) {
        if (!g)
            return;
        g->getP(IVector3D(2, 2, 2)); // load the data while in use
        // A pack or blend draws on several sources, so the memory item of each is noted for the
        // checks at the end.
        for (IGrid* used : g->getUsedGrids())
            seen.insert(used->getMemoryItemId());
        held << g;
    };
    const CTransform shift = makeTransform(0, DVector3D(0, 0, 1), DVector3D(1, 0, 0));
    for (int step = 0; step < 400; ++step) {
        const QVector<qint64> ids = liveIds();
        // Without a live id the operations get -1, which they have to accept as an unknown grid.
        const qint64 someId = ids.isEmpty() ? -1 : ids[int(random.bounded(ids.size()))];
        switch (random.bounded(8)) {
        case 0:
            // The item is -1, 0 or 1: all items, one that has no grids, or the first. Times run
            // from -0.5 to just under 2.5, so they fall before the first level as well as between
            // levels.
            hold(r->getGrid(sim, qint64(random.bounded(3)) - 1, -1, random.bounded(3.0) - 0.5));
            break;
        case 1:
            hold(r->getGrid(someId));
            break;
        case 2:
            hold(r->getTransformGrid(someId));
            break;
        case 3:
            // Releases a random entry and not the newest, so uses end in a different order from
            // the one they began in.
            if (!held.isEmpty())
                held.takeAt(int(random.bounded(held.size())))->Dispose();
            break;
        case 4:
            unfiled << r->addGrid(someId, shift);
            break;
        case 5:
            // Keeps at least two ids alive, so the later steps still have grids to work on.
            if (ids.size() > 2)
                r->removeGrid(someId);
            break;
        case 6:
            r->flipGridDirection(someId, random.bounded(3));
            break;
        case 7:
            // Copies from time 0, 1 or 2 to time 0, 1, 2 or 3. When the two are equal the copies
            // displace their own originals, possibly while these are held.
            r->duplicateGrid(sim, 1 + random.bounded(2), double(random.bounded(3)), shift,
                             double(random.bounded(4)));
            break;
        }
    }
    // Without this check the loops below would pass even if no grid had ever been loaded.
    QVERIFY(!seen.empty());
    for (IGrid* g : held)
        g->Dispose();
    // Sources whose ids were removed may be gone by now; those that remain must have no use left.
    for (long long mid : seen) {
        if (memoryService()->getMemoryItem(mid, false))
            QCOMPARE(usesOf(mid), 0LL);
    }
    // Removes what is filed in the simulation. The duplicates without a simulation have to go by
    // id, and ids already removed do no harm there.
    r->removeGrid(sim, -1, -1);
    for (qint64 id : unfiled)
        r->removeGrid(id);
    // Every source is gone: none was left behind in use.
    for (long long mid : seen)
        QVERIFY2(!memoryService()->getMemoryItem(mid, false), qPrintable(QString::number(mid)));
}

} // namespace tst_gridregistry

using tst_gridregistry::TestGridRegistry;

// The macro and the moc include stand outside the namespace, so the using declaration before them
// makes the class name visible here.
QTEST_GUILESS_MAIN(TestGridRegistry)
#include "tst_gridregistry.moc"
