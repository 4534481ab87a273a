// The solution index: bracketing of a time by a block's series, insertion and
// replacement, the order of an item's triples, one display time per request,
// time ranges and removal.
#include "io/dataservices.h"
#include "model/innersolution.h"
#include "model/simulationsolution.h"
#include "model/solutiondoubleprecision.h"
#include "model/solutionmanager.h"
#include "model/solutionvariablelookup.h"
#include "support/testgrids.h"

#include <QtTest>

namespace tst_solutionindex {

namespace {

// A series [(-1, 1), (10, 2), (20, 3), (30, 4)]: a steady entry and three times.
CInnerSolution steadyAndThreeTimes()
{
    // Entries go in out of time order (20, -1, 30, 10), so a sorted series proves that insertion
    // does the ordering. The ids 1 to 4 follow the times.
    CInnerSolution series;
    series.addSolution(3, 20);
    series.addSolution(1, -1);
    series.addSolution(4, 30);
    series.addSolution(2, 10);
    return series;
}

using Range = QPair<double, double>;

// Variable 1 is a native scalar, 2 a native vector, 3 a derived scalar.
class CThreeVariables : public ISolutionVariableLookup
{
public:
    // An unknown id returns false and leaves info as the caller set it. Variables 2 and 3 each
    // fail a different condition, one by its type and the other by not being native, so the
    // registry test can tell the two apart.
    bool getVariableInfo(long long variableId, SSolutionVariableInfo& info) const override
    {
        if (variableId < 1 || variableId > 3)
            return false;
        info.valid = true;
        info.native = variableId != 3;
        info.type = variableId == 2 ? 1 : 0;
        return true;
    }
};

} // namespace

} // namespace tst_solutionindex

// Qt needs this declaration at global scope, which is why the namespace is closed and opened again
// around it. Without it the series could not be a test data column.
Q_DECLARE_METATYPE(CInnerSolution)

namespace tst_solutionindex {

class TestSolutionIndex : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installDataServices(); }

    // A triple holds the lower id, the upper id and the weight of the lower one. The matched
    // column is the time the series reports back; 99 there means that the call left the caller's
    // value alone.
    void bracketing_data()
    {
        QTest::addColumn<CInnerSolution>("series");
        QTest::addColumn<double>("time");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<DVector3D>("triple");
        QTest::addColumn<double>("matched");
        const CInnerSolution four = steadyAndThreeTimes();
        QTest::newRow("between two levels") << four << 15.0 << false << DVector3D(2, 3, 0.5) << 15.0;
        QTest::newRow("before the first level clamps") << four << 5.0 << false << DVector3D(2, 2, 1) << 10.0;
        QTest::newRow("after the last level clamps") << four << 40.0 << false << DVector3D(4, 4, 1) << 30.0;
        QTest::newRow("at the last level") << four << 30.0 << false << DVector3D(4, 4, 1) << 30.0;
        QTest::newRow("at the first level") << four << 10.0 << false << DVector3D(2, 2, 1) << 10.0;
        // Time 20 is taken as the end of the bracket from 10 to 20, not the start of the next: ids
        // 2 and 3 with weight 0 on the lower, which gives all of id 3.
        QTest::newRow("inner level blends with weight 0") << four << 20.0 << false << DVector3D(2, 3, 0) << 20.0;
        // -1 marks a steady entry and is not a time to clamp. Time 5 goes to the level at 10,
        // whereas -1 selects id 1.
        QTest::newRow("time -1 asks for the steady entry") << four << -1.0 << false << DVector3D(1, 1, 1) << -1.0;
        QTest::newRow("exact at a level") << four << 20.0 << true << DVector3D(3, 3, 1) << 20.0;
        QTest::newRow("exact between levels falls back to steady") << four << 15.0 << true << DVector3D(1, 1, 1)
                                                                    << -1.0;
        CInnerSolution timed;
        timed.addSolution(7, 10);
        timed.addSolution(8, 20);
        QTest::newRow("exact without a match or a steady entry") << timed << 15.0 << true << DVector3D(-1, -1, -1)
                                                                 << 99.0;
        // The weight belongs to the lower id: (20 - 17.5) / (20 - 10) = 0.25.
        QTest::newRow("two levels, three quarters") << timed << 17.5 << false << DVector3D(7, 8, 0.25) << 17.5;
        CInnerSolution one;
        one.addSolution(5, 7);
        QTest::newRow("one entry answers every time") << one << 100.0 << false << DVector3D(5, 5, 1) << 7.0;
        // A series of one entry answers with it even when an exact time is asked for and does not
        // match; the caller learns of the difference only through the matched time, 7 instead of
        // 3.
        QTest::newRow("one entry, exact elsewhere") << one << 3.0 << true << DVector3D(5, 5, 1) << 7.0;
        QTest::newRow("empty series") << CInnerSolution() << 3.0 << false << DVector3D(-1, -1, -1) << 99.0;
    }
    void bracketing()
    {
        QFETCH(CInnerSolution, series);
        QFETCH(double, time);
        QFETCH(bool, exact);
        QFETCH(DVector3D, triple);
        QFETCH(double, matched);
        // Preset to a value that is in none of the series, so that a call that finds nothing can
        // be seen to leave it unchanged.
        double matchedTime = 99.0;
        const DVector3D got = series.getSolutionId(time, matchedTime, exact);
        QCOMPARE(got.x, triple.x);
        QCOMPARE(got.y, triple.y);
        QCOMPARE(got.z, triple.z);
        QCOMPARE(matchedTime, matched);
    }

    void insertionKeepsTimeOrderAndReplacesEqualTimes()
    {
        const CInnerSolution series = steadyAndThreeTimes();
        QCOMPARE(series.getTimeList(), QVector<double>({-1, 10, 20, 30}));
        QCOMPARE(series.getSolutionIdList(), QVector<long long>({1, 2, 3, 4}));
        // The steady entry is skipped in the minimum: the list starts with -1, yet the earliest
        // time is 10.
        QCOMPARE(series.getMinTime(), 10.0);
        QCOMPARE(series.getMaxTime(), 30.0);

        // The replaced solution is registered: replacing it drops the
        // registry's only reference, which deletes it.
        auto* older = new CSolutionDoublePrecision;
        const long long olderId = SolutionManager()->addSolution(older);
        CInnerSolution replaced;
        replaced.addSolution(olderId, 3);
        // Only the id matters to the series; no solution is registered under this one here. The
        // equal time 3 makes it take the place of the first entry.
        replaced.addSolution(olderId + 1000, 3);
        QCOMPARE(replaced.getSolutionIdList(), QVector<long long>({olderId + 1000}));
        QVERIFY(!SolutionManager()->getRegisteredSolution(olderId));

        CInnerSolution steady;
        steady.addSolution(1, -1);
        steady.addSolution(2, -1);
        QCOMPARE(steady.getSolutionIdList(), QVector<long long>({2}));
        // With nothing but a steady entry the minimum is -1, since there is no real time to
        // report.
        QCOMPARE(steady.getMinTime(), -1.0);
    }

    void itemTriplesPutTimedBlocksFirst()
    {
        CItemSolution item;
        const IVector3D dim(4, 3, 2);
        // Inner ids count from 1 in the order in which blocks are first asked for. Size and offset
        // identify the block, so asking again for the first one gives 1 and adds nothing.
        QCOMPARE(item.getInnerId(5, dim, IVector3D(1, 1, 1)), 1LL);
        QCOMPARE(item.getInnerId(5, dim, IVector3D(4, 1, 1)), 2LL);
        QCOMPARE(item.getInnerId(5, dim, IVector3D(1, 1, 1)), 1LL);
        item.addSolution(5, dim, IVector3D(1, 1, 1), 11, 10);   // block 1, timed
        item.addSolution(5, dim, IVector3D(4, 1, 1), 21, -1);   // block 2, steady
        item.addSolution(5, dim, IVector3D(7, 1, 1), 31, 10);   // block 3, timed
        item.addSolution(6, dim, IVector3D(1, 1, 1), 41, 10);   // another variable
        item.addSolution(5, 99, 51, 10);                         // unknown inner id: ignored
        const QVector<DVector3D> triples = item.getSolutionIdList(5, 10, false);
        QVector<double> first;
        for (const DVector3D& t : triples)
            first.append(t.x);
        // The order is what comes of putting each timed block in front and each steady one at the
        // end: 11, then 11 21, then 31 11 21. Blocks of the same kind are therefore not in inner
        // id order.
        QCOMPARE(first, QVector<double>({31, 11, 21}));
        // Variable -1 stands for all variables: three blocks of variable 5 and one of variable 6.
        QCOMPARE(item.getSolutionIdList(-1, 10, false).size(), 4);
        QCOMPARE(item.getSolutionIdList(7, 10, false).size(), 0);
        QVERIFY(item.hasSolution(6));
        QVERIFY(!item.hasSolution(7));
    }

    void displayTimeOfARequest()
    {
        CItemSolution item;
        item.addSolution(1, IVector3D(2, 2, 2), IVector3D(1, 1, 1), 11, 10);
        item.addSolution(1, IVector3D(2, 2, 2), IVector3D(1, 1, 1), 12, 20);
        item.addSolution(1, IVector3D(2, 2, 2), IVector3D(3, 1, 1), 21, 12);
        item.addSolution(1, IVector3D(2, 2, 2), IVector3D(3, 1, 1), 22, 20);
        bool consistent = true;
        // The blocks clamp to different times, and the later one is returned with the flag
        // cleared.
        QCOMPARE(item.getTime(1, 5, consistent), 12.0); // clamped to 10 and to 12
        QVERIFY(!consistent);
        // Time 15 lies inside both series, 10 to 20 and 12 to 20, so neither block clamps. The
        // flag was false from the call before, which shows that each request sets it anew.
        QCOMPARE(item.getTime(1, 15, consistent), 15.0);
        QVERIFY(consistent);

        CSimulationSolution simulation;
        simulation.addSolution(100, 1, IVector3D(2, 2, 2), IVector3D(1, 1, 1), 31, 10);
        simulation.addSolution(200, 1, IVector3D(2, 2, 2), IVector3D(1, 1, 1), 41, 12);
        simulation.addSolution(300, 1, IVector3D(2, 2, 2), IVector3D(1, 1, 1), 51, -1);
        QCOMPARE(simulation.setTime(1, 5, 100, consistent), 10.0);
        QVERIFY(consistent);
        // Item -1 asks every item: 100 clamps to 10 and 200 to 12, while the steady item 300 does
        // not pull the result down to -1.
        QCOMPARE(simulation.setTime(1, 5, -1, consistent), 12.0);
        QVERIFY(!consistent);
        // An unknown item gives -1 and sets the flag back to true, so the flag alone does not tell
        // that something was found.
        QCOMPARE(simulation.setTime(1, 5, 999, consistent), -1.0);
        QVERIFY(consistent);
    }

    void timeRanges()
    {
        CSimulationSolution simulation;
        simulation.addSolution(100, 1, IVector3D(2, 2, 2), IVector3D(1, 1, 1), 1, -1);
        // The arguments are item and variable, with -1 for all of them. A simulation with only
        // steady entries has the range (-1, -1).
        QCOMPARE(simulation.getTimeRange(-1, -1), Range(-1, -1));
        QCOMPARE(simulation.getTimeRange(-1, 1), Range(-1, -1));

        simulation.addSolution(100, 1, IVector3D(2, 2, 2), IVector3D(1, 1, 1), 2, 10);
        simulation.addSolution(100, 2, IVector3D(2, 2, 2), IVector3D(1, 1, 1), 3, 40);
        simulation.addSolution(200, 1, IVector3D(2, 2, 2), IVector3D(1, 1, 1), 4, 25);
        // The steady entry added first no longer counts once there are real times; otherwise the
        // range would start at -1.
        QCOMPARE(simulation.getTimeRange(-1, -1), Range(10, 40));
        QCOMPARE(simulation.getTimeRange(-1, 1), Range(10, 25));
        QCOMPARE(simulation.getTimeRange(100, -1), Range(10, 40));
        QCOMPARE(simulation.getTimeRange(100, 1), Range(10, 10));
        // Item 200 exists but has no variable 2. The answer is the same as for an unknown item or
        // steady data, so callers cannot tell these cases apart by the range.
        QCOMPARE(simulation.getTimeRange(200, 2), Range(-1, -1));
        QCOMPARE(simulation.getTimeRange(999, -1), Range(-1, -1));

        // Removing variable 2 of every item drops its simulation entry too.
        simulation.removeSolution(-1, 2);
        QCOMPARE(simulation.getVariableIdList(), QVector<long long>({1}));
        // The upper end falls from 40 to 25, because 40 belonged to variable 2 alone.
        QCOMPARE(simulation.getTimeRange(-1, -1), Range(10, 25));
        // Removing one item's variable keeps the simulation's variable entry.
        simulation.removeSolution(200, 1);
        // Item 200 had only variable 1, so the item goes with it, and the range shrinks to the one
        // time of item 100.
        QCOMPARE(simulation.getItemIdList(), QVector<long long>({100}));
        QCOMPARE(simulation.getTimeRange(-1, 1), Range(10, 10));
        simulation.removeSolution(-1, -1);
        QVERIFY(simulation.getItemIdList().isEmpty());
        QVERIFY(simulation.getVariableIdList().isEmpty());
    }

    // The first of three blocks leaves: the others still answer their own
    // solutions, and a block registered again comes last.
    void blocksAfterARemovedOneAreFound()
    {
        CSimulationSolution simulation;
        simulation.addSolution(100, 1, IVector3D(2, 2, 2), IVector3D(1, 1, 1), 1, 10);
        simulation.addSolution(200, 1, IVector3D(2, 2, 2), IVector3D(1, 1, 1), 2, 20);
        simulation.addSolution(300, 1, IVector3D(2, 2, 2), IVector3D(1, 1, 1), 3, 30);
        simulation.removeSolution(100, -1);
        QCOMPARE(simulation.getItemIdList(), QVector<long long>({200, 300}));
        QVERIFY(!simulation.getItemSolution(100));
        // Items 200 and 300 have each moved up a place in the list, so a position remembered from
        // before the removal would give the wrong item. Each item has its own time and id to make
        // such a mix-up visible.
        QCOMPARE(simulation.getTimeRange(300, 1), Range(30, 30));
        QCOMPARE(simulation.getSolutionIdList(200, 1, 20, true).first().x, 2.0);
        simulation.addSolution(100, 1, IVector3D(2, 2, 2), IVector3D(1, 1, 1), 4, 40);
        QCOMPARE(simulation.getItemIdList(), QVector<long long>({200, 300, 100}));
        QCOMPARE(simulation.getTimeRange(100, 1), Range(40, 40));
        QCOMPARE(simulation.getTimeRange(300, 1), Range(30, 30));
    }

    void removingOneIdDropsEmptyBlocksAndVariables()
    {
        CSimulationSolution simulation;
        simulation.addSolution(100, 1, IVector3D(2, 2, 2), IVector3D(1, 1, 1), 1, 10);
        simulation.addSolution(100, 1, IVector3D(2, 2, 2), IVector3D(3, 1, 1), 2, 20);
        simulation.addSolution(100, 2, IVector3D(2, 2, 2), IVector3D(1, 1, 1), 3, 30);
        QVERIFY(simulation.removeSolutionId(2));
        // The second call finds nothing to remove and says so by returning false.
        QVERIFY(!simulation.removeSolutionId(2));
        // This pointer is used again after the next removal. Item 100 still holds id 1 then, so it
        // stays in the index.
        const CItemSolution* item = simulation.getItemSolution(100);
        QVERIFY(item);
        // Id 2 was the only solution of the second block, so that block is dropped and one
        // remains.
        QCOMPARE(item->getInnerSolutionList(1).size(), 1);
        QCOMPARE(simulation.getTimeRange(100, -1), Range(10, 30));
        QVERIFY(simulation.removeSolutionId(3));
        // Id 3 was the only solution of variable 2, so the variable leaves the item and its time
        // 30 leaves the range.
        QCOMPARE(item->getVariableIdList(), QVector<long long>({1}));
        QCOMPARE(simulation.getTimeRange(-1, -1), Range(10, 10));
    }

    // A simulation has an index once a file solution of it is accepted; the
    // index holds exactly the items registered under that simulation.
    void simulationIndexOfTheRegistry_data()
    {
        QTest::addColumn<long long>("variable");
        QTest::addColumn<bool>("indexed");
        QTest::newRow("native scalar is indexed") << 1LL << true;
        QTest::newRow("native vector is refused") << 2LL << false;
        QTest::newRow("derived scalar is refused") << 3LL << false;
        QTest::newRow("unknown variable is refused") << 9LL << false;
        QTest::newRow("no variable is refused") << -1LL << false;
    }

    void simulationIndexOfTheRegistry()
    {
        QFETCH(long long, variable);
        QFETCH(bool, indexed);
        static CThreeVariables lookup;
        setSolutionVariableLookup(&lookup);
        // A failed QCOMPARE or QVERIFY returns from the function at once, so the lookup is taken
        // out in a destructor and not in a last statement that might be skipped.
        struct SUninstall
        {
            ~SUninstall() { setSolutionVariableLookup(nullptr); }
        } uninstall;

        // The registry's index refers back to the process-wide registry, so
        // each row uses simulations of its own there and drops them after.
        static long long base = 1000;
        // The rows share one registry, so the simulation ids move on by ten: 1010 and 1011 in the
        // first row, 1020 and 1021 in the second.
        base += 10;
        const long long a = base, b = base + 1;
        CSolutionManager& manager = *SolutionManager();
        struct SDrop
        {
            long long a, b;
            ~SDrop()
            {
                SolutionManager()->removeSolution(a, -1, -1);
                SolutionManager()->removeSolution(b, -1, -1);
            }
        } drop{a, b};
        const IVector3D size(2, 2, 2), corner(1, 1, 1);
        manager.addSolution(a, 100, variable, "/nonexistent/a.q", 0, 0, -1, size, corner, false);
        manager.addSolution(a, 200, variable, "/nonexistent/a.q", 1, 0, -1, size, corner, false);
        // Simulation b uses the accepted variable 1 in every row. It shows that a refusal in a
        // comes from the variable and not from the setup.
        manager.addSolution(b, 300, 1, "/nonexistent/b.q", 0, 0, 10, size, corner, false);

        const CSimulationSolution* index = manager.getSimulationSolution(a);
        // An index must be there exactly when the row expects one. After this check passes, the
        // block below runs only for the accepted variable.
        QCOMPARE(index != nullptr, indexed);
        if (index) {
            QCOMPARE(index->getItemIdList(), QVector<long long>({100, 200}));
            QVERIFY(index->hasSolution(variable));
        }
        const CSimulationSolution* other = manager.getSimulationSolution(b);
        QVERIFY(other);
        QCOMPARE(other->getItemIdList(), QVector<long long>({300}));
        // No solution was added under this id, and asking for its index must not bring one into
        // being.
        QVERIFY(!manager.getSimulationSolution(base + 2));
    }
};

} // namespace tst_solutionindex

using tst_solutionindex::TestSolutionIndex;

QTEST_GUILESS_MAIN(TestSolutionIndex)
#include "tst_solutionindex.moc"
