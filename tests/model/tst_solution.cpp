// Structured solutions: index rules, clamped reads, ranges, value searches,
// lookup blocks, the integer kinds, the lazy mask without a file and values
// of one constant that take no memory of their own.
#include "io/dataservices.h"
#include "support/testgrids.h"
#include "model/solutionbytesingleprecision.h"
#include "model/solutiondoubleprecision.h"
#include "model/solutionmask.h"
#include "model/solutionsingleprecision.h"
#include "model/grid.h"
#include "model/heldsolutionvalues.h"

#include <QFile>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

namespace tst_solution {

namespace {

// ThreadSanitizer keeps shadow memory for every byte read, the shared
// read-only block included, so the process's own memory cannot be weighed.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ORVEL_SHADOWED_READS
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define ORVEL_SHADOWED_READS
#endif

// A loaded double block whose value at (i, j, k) is i + 10 j + 100 k.
void fill(CSolution& s, const IVector3D& dim, const IVector3D& offset)
{
    s.setData(QStringLiteral("memory"), 0, 0, dim, offset);
    QVERIFY(s.allocateMemory(dim.x * dim.y * dim.z));
    double* d = s.getDoubleData();
    float* f = s.getFloatData();
    long long n = 0;
    for (long long k = 0; k < dim.z; ++k)
        for (long long j = 0; j < dim.y; ++j)
            for (long long i = 0; i < dim.x; ++i, ++n) {
                const double v = (i + offset.x) + 10.0 * (j + offset.y) + 100.0 * (k + offset.z);
                if (s.getPrecision() == PRECISION_DOUBLE)
                    d[n] = v;
                else
                    f[n] = float(v);
            }
}

double at(long long i, long long j, long long k)
{
    return i + 10.0 * j + 100.0 * k;
}

// The process's anonymous memory in kB (/proc/self/smaps_rollup).
long long anonymousKilobytes()
{
    QFile file(QStringLiteral("/proc/self/smaps_rollup"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("Anonymous:"))
            return line.mid(10).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

} // namespace

class TestSolution : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installDataServices(); }

    // A solution of one value throughout (a grid file's implied iblank)
    // reads that value everywhere, through its arrays and held values too,
    // in both precisions, without memory of its own: reading 8 M values
    // adds next to nothing to the process's anonymous memory. Loading real
    // values afterwards works as before.
    void constantValuesTakeNoMemoryOfTheirOwn()
    {
        const IVector3D dim(256, 256, 128);
        const long long count = dim.x * dim.y * dim.z;
        for (int precision = 0; precision < 2; ++precision) {
            CSolutionSinglePrecision single;
            CSolutionDoublePrecision dbl;
            CSolution& s = precision ? static_cast<CSolution&>(dbl) : single;
            s.setData(QStringLiteral("blank"), 0, 3, dim, IVector3D(1, 1, 1));
            const long long before = anonymousKilobytes();
            QVERIFY(s.allocateConstant(count, 1.0));
            double sum = 0.0;
            {
                const CHeldSolutionValues held(&s);
                QVERIFY(held.isHeld());
                for (long long n = 0; n < count; ++n)
                    sum += held.at(n);
            }
            QCOMPARE(sum, double(count));
            QCOMPARE(s.getScalar(IVector3D(256, 256, 128)), 1.0);
            QCOMPARE(s.getScalar(count / 2), 1.0);
            const long long grown = anonymousKilobytes() - before;
#ifndef ORVEL_SHADOWED_READS
            QVERIFY2(grown < 2048, qPrintable(QStringLiteral("%1 kB").arg(grown)));
#else
            Q_UNUSED(grown);
#endif
            // The other precision is a copy of the caller's own.
            const double* asDouble = precision ? nullptr : s.getDoubleData();
            QVERIFY(precision || (asDouble && asDouble[count - 1] == 1.0));
            // A zero block reads zero; then real values are written as usual.
            QVERIFY(s.allocateConstant(count, 0.0));
            QCOMPARE(s.getScalar(7LL), 0.0);
            fill(s, IVector3D(4, 3, 2), IVector3D(1, 1, 1));
            QCOMPARE(s.getScalar(IVector3D(3, 2, 2)), at(3, 2, 2));
        }
    }

    void indexGeometry()
    {
        CSolutionDoublePrecision s;
        s.setData(QStringLiteral("x"), 0, 0, IVector3D(10, 5, 3), IVector3D(1, 1, 1));
        QCOMPARE(s.getLastIJK(), IVector3D(10, 5, 3));
        QCOMPARE(s.getIndex(2, 1, 1), 1LL);
        QCOMPARE(s.getIndex(1, 2, 1), 10LL);
        QCOMPARE(s.getIndex(1, 1, 2), 50LL);
        QCOMPARE(s.getIndexDelta(DIRECTION_J), 10LL);
        QCOMPARE(s.getIndexDelta(DIRECTION_K), 50LL);
        s.setData(QStringLiteral("x"), 0, 0, IVector3D(10, 1, 1), IVector3D(5, 1, 1));
        QVERIFY(s.getIsInsideRange(14, 1, 1));
        QVERIFY(!s.getIsInsideRange(15, 1, 1));
        QVERIFY(!s.getIsInsideRange(4, 1, 1));
    }

    void clampedReads_data()
    {
        QTest::addColumn<IVector3D>("offset");
        QTest::addColumn<IVector3D>("asked");
        QTest::addColumn<double>("expected");
        const IVector3D one(1, 1, 1);
        QTest::newRow("inside") << one << IVector3D(3, 2, 2) << at(3, 2, 2);
        QTest::newRow("below every axis") << one << IVector3D(0, 0, 0) << at(1, 1, 1);
        QTest::newRow("beyond k") << one << IVector3D(1, 1, 5) << at(1, 1, 2);
        QTest::newRow("i past the row stays in the array") << one << IVector3D(5, 1, 1) << at(1, 2, 1);
        QTest::newRow("offset block, below") << IVector3D(3, 2, 4) << IVector3D(1, 1, 1) << at(3, 2, 4);
        QTest::newRow("offset block, above") << IVector3D(3, 2, 4) << IVector3D(99, 99, 99) << at(6, 4, 5);
    }
    void clampedReads()
    {
        QFETCH(IVector3D, offset);
        QFETCH(IVector3D, asked);
        QFETCH(double, expected);
        for (int precision = 0; precision < 2; ++precision) {
            CSolutionSinglePrecision single;
            CSolutionDoublePrecision dbl;
            CSolution& s = precision ? static_cast<CSolution&>(dbl) : single;
            fill(s, IVector3D(4, 3, 2), offset);
            QCOMPARE(s.getScalar(asked), expected);
            QCOMPARE(s.getVec(asked).z, expected);
        }
    }

    void linearReads_data()
    {
        QTest::addColumn<long long>("index");
        QTest::addColumn<double>("expected");
        QTest::newRow("inside") << 5LL << at(2, 2, 1);
        QTest::newRow("minus one clamps to the first point") << -1LL << at(1, 1, 1);
        QTest::newRow("amount clamps to (1, 3, 2)") << 24LL << at(1, 3, 2);
    }
    void linearReads()
    {
        QFETCH(long long, index);
        QFETCH(double, expected);
        CSolutionDoublePrecision s;
        fill(s, IVector3D(4, 3, 2), IVector3D(1, 1, 1));
        QCOMPARE(s.getScalar(index), expected);
    }

    void rangesOfStoredKinds()
    {
        CSolutionDoublePrecision s;
        fill(s, IVector3D(4, 3, 2), IVector3D(2, 1, 1));
        QVERIFY(isSolutionRangeUnset(s.getRange(AXIS_X, false)));
        QCOMPARE(s.getRange(AXIS_Y, true), qMakePair(at(2, 1, 1), at(5, 3, 2)));
        QCOMPARE(s.getMinIJK(AXIS_Z), IVector3D(2, 1, 1));
        QCOMPARE(s.getMaxIJK(AXIS_X), IVector3D(5, 3, 2));

        // Compared in single precision: the first of two equal floats wins.
        CSolutionDoublePrecision near;
        near.setData(QStringLiteral("m"), 0, 0, IVector3D(2, 1, 1), IVector3D(1, 1, 1));
        QVERIFY(near.allocateMemory(2));
        near.getDoubleData()[0] = 1.0000000001;
        near.getDoubleData()[1] = 1.0;
        near.calculateMinMax();
        QCOMPARE(near.getRange(AXIS_X, false), qMakePair(1.0, 1.0));
        QCOMPARE(near.getMaxIJK(AXIS_X), IVector3D(1, 1, 1));
    }

    void integerWordsAreUnsigned()
    {
        CSolutionByteSinglePrecision s;
        s.setData(QStringLiteral("err"), 0, 0, IVector3D(3, 1, 1), IVector3D(1, 1, 1));
        QVERIFY(s.allocateMemory(3));
        const uint32_t words[3] = {0xffffffffu, 7u, 0u};
        std::memcpy(s.getFloatData(), words, sizeof(words));
        QCOMPARE(s.getScalar(1, 1, 1), 4294967295.0);
        QCOMPARE(s.getScalar(2, 1, 1), 7.0);
        const long long ijk[3] = {2, 1, 1};
        QCOMPARE(s.getByteScalar(ijk), 7LL);
        QCOMPARE(s.getRange(AXIS_X, true), qMakePair(0.0, 4294967295.0));
        QCOMPARE(s.getMinIJK(AXIS_X), IVector3D(3, 1, 1));
        QVector<IVector3D> out;
        QCOMPARE(s.getIJKInRangeList(QPointF(5, 10), out), 1LL);
        QCOMPARE(out.first(), IVector3D(2, 1, 1));
    }

    void valueSearches()
    {
        CSolutionSinglePrecision s;
        s.setData(QStringLiteral("m"), 0, 0, IVector3D(5, 1, 1), IVector3D(1, 1, 1));
        QVERIFY(s.allocateMemory(5));
        const float v[5] = {0.f, 1.f, 1.5f, 5.f, 6.f};
        std::memcpy(s.getFloatData(), v, sizeof(v));
        QVector<IVector3D> out;
        QCOMPARE(s.getIJKInRangeList(QVector<QPointF>{QPointF(0, 1), QPointF(5, 6)}, out), 4LL);
        QCOMPARE(out, (QVector<IVector3D>{{1, 1, 1}, {2, 1, 1}, {4, 1, 1}, {5, 1, 1}}));
        QVector<IVector3D> untouched{{9, 9, 9}};
        QCOMPARE(s.getIJKInRangeList(QPointF(100, 200), untouched), 0LL);
        QCOMPARE(untouched.size(), 1);
    }

    void lookupBlocks()
    {
        CSolutionDoublePrecision s;
        fill(s, IVector3D(11, 11, 11), IVector3D(1, 1, 1));
        s.getDoubleData()[0] = 999999.0;
        s.prepareLookupStructure(IVector3D(5, 5, 5));
        QCOMPARE(s.getBlockMinIJK(2), IVector3D(11, 1, 1));
        QCOMPARE(s.getBlockMaxIJK(2), IVector3D(11, 6, 6));
        QCOMPARE(s.getBlockMaxIJK(27), IVector3D(0, 0, 0));
        QCOMPARE(s.getBlockMinIJK(-1), IVector3D(1, 1, 1));
        // The marker value never enters a range: block 0 starts at 2.
        QCOMPARE(s.getBlockList(at(1, 1, 1)), QVector<long long>{});
        QCOMPARE(s.getBlockList(at(11, 1, 1)), (QVector<long long>{0, 1, 2}));

        CSolutionDoublePrecision even;
        fill(even, IVector3D(10, 10, 10), IVector3D(1, 1, 1));
        even.prepareLookupStructure(IVector3D(5, 5, 5));
        QCOMPARE(even.getBlockMinIJK(2), IVector3D(11, 1, 1));
        for (long long b : even.getBlockList(at(10, 10, 10)))
            QVERIFY(even.getBlockMinIJK(int(b)).x <= 10);
    }

    // Blocks built from the array on several threads (a block large enough
    // to be split), for both precisions and uneven steps, against each
    // block's range found point by point; NaN and the marker never count.
    void lookupBlocksFromArray_data()
    {
        QTest::addColumn<bool>("single");
        QTest::addColumn<IVector3D>("step");
        QTest::addColumn<IVector3D>("offset");
        QTest::newRow("double, cubes of 5") << false << IVector3D(5, 5, 5) << IVector3D(1, 1, 1);
        QTest::newRow("float, steps 3 4 7, offset") << true << IVector3D(3, 4, 7) << IVector3D(2, 5, 1);
        QTest::newRow("double, one block across I") << false << IVector3D(60, 2, 9) << IVector3D(1, 1, 1);
    }
    void lookupBlocksFromArray()
    {
        QFETCH(bool, single);
        QFETCH(IVector3D, step);
        QFETCH(IVector3D, offset);
        const IVector3D dim(41, 37, 33);
        CSolutionDoublePrecision d;
        CSolutionSinglePrecision f;
        CSolution& s = single ? static_cast<CSolution&>(f) : d;
        fill(s, dim, offset);
        const long long count = dim.x * dim.y * dim.z;
        // Scrambled values with holes, so that blocks differ in range.
        for (long long n = 0; n < count; ++n) {
            double v = std::fmod(n * 7919.0, 1009.0) - 500.0;
            if (n % 97 == 3)
                v = std::numeric_limits<double>::quiet_NaN();
            else if (n % 89 == 5)
                v = 999999.0;
            if (single)
                f.getFloatData()[n] = float(v);
            else
                d.getDoubleData()[n] = v;
        }
        s.prepareLookupStructure(step);
        const int blocks = int((dim.x / step.x + 1) * (dim.y / step.y + 1) * (dim.z / step.z + 1));
        QCOMPARE(s.getBlockMaxIJK(blocks), IVector3D(0, 0, 0));
        const IVector3D last = offset + dim - IVector3D(1, 1, 1);
        int b = 0;
        for (long long bK = 0; bK <= dim.z / step.z; ++bK)
            for (long long bJ = 0; bJ <= dim.y / step.y; ++bJ)
                for (long long bI = 0; bI <= dim.x / step.x; ++bI, ++b) {
                    const IVector3D lo = offset + IVector3D(bI * step.x, bJ * step.y, bK * step.z);
                    const IVector3D hi(std::min(lo.x + step.x, last.x), std::min(lo.y + step.y, last.y),
                                       std::min(lo.z + step.z, last.z));
                    QCOMPARE(s.getBlockMinIJK(b), lo);
                    QCOMPARE(s.getBlockMaxIJK(b), hi);
                    double lowest = std::numeric_limits<double>::max();
                    double highest = -lowest;
                    for (long long k = lo.z; k <= hi.z; ++k)
                        for (long long j = lo.y; j <= hi.y; ++j)
                            for (long long i = lo.x; i <= hi.x; ++i) {
                                const double v = s.getScalar(i, j, k);
                                if (std::isnan(v) || v == 999999.0)
                                    continue;
                                lowest = std::min(lowest, v);
                                highest = std::max(highest, v);
                            }
                    // The block is listed exactly for values inside its range.
                    const bool empty = lowest > highest;
                    for (double probe : {lowest, highest, lowest - 0.25, highest + 0.25}) {
                        if (empty)
                            continue;
                        const bool inside = lowest <= probe && probe <= highest;
                        QCOMPARE(s.getBlockList(probe).contains(b), inside);
                    }
                    if (empty)
                        QVERIFY(!s.getBlockList(0.0).contains(b));
                }
    }

    // Threads asking for the blocks of one solution at once all see the
    // same complete blocks (run under ThreadSanitizer).
    void lookupBlocksRacingThreads()
    {
        CSolutionDoublePrecision s;
        fill(s, IVector3D(40, 40, 40), IVector3D(1, 1, 1));
        std::vector<QVector<long long>> lists(4);
        std::vector<std::thread> threads;
        for (size_t t = 0; t < lists.size(); ++t)
            threads.emplace_back([&s, &lists, t] {
                s.prepareLookupStructure(IVector3D(5, 5, 5));
                lists[t] = s.getBlockList(at(20, 20, 20));
                if (!s.getBlockMinIJKList() || !s.getBlockMaxIJKList())
                    lists[t].clear();
            });
        for (std::thread& t : threads)
            t.join();
        QVERIFY(!lists[0].isEmpty());
        for (const QVector<long long>& list : lists)
            QCOMPARE(list, lists[0]);
    }

    void finiteRanges()
    {
        CSolutionDoublePrecision s;
        s.setData(QStringLiteral("m"), 0, 0, IVector3D(3, 1, 1), IVector3D(1, 1, 1));
        QVERIFY(s.allocateMemory(3));
        s.getDoubleData()[0] = std::numeric_limits<double>::quiet_NaN();
        s.getDoubleData()[1] = std::numeric_limits<double>::infinity();
        s.getDoubleData()[2] = -std::numeric_limits<double>::infinity();
        s.calculateMinMaxFinite();
        QCOMPARE(s.getRange(AXIS_X, false), qMakePair(0.0, 0.0));
    }

    void maskWithoutFile()
    {
        CSolutionMask mask;
        mask.setData(QStringLiteral("/nonexistent/solution.q"), 0, 0, IVector3D(2, 2, 2), IVector3D(1, 1, 1));
        QVERIFY(!mask.getIsInitialized());
        QCOMPARE(mask.getRange(AXIS_X, true), qMakePair(0.0, 1.0));
        QCOMPARE(mask.getMemoryItemId(), -1LL);
        mask.Initialize();
        QVERIFY(mask.getIsInitialized());
        QVERIFY(mask.getActualSolution() != &mask);
        QCOMPARE(mask.getPrecision(), PRECISION_SINGLE);
        // The load fails: reads give 0, the failure is recorded and the
        // range stays unset.
        QCOMPARE(mask.getScalar(1, 1, 1), 0.0);
        auto* inner = static_cast<CSolution*>(mask.getActualSolution());
        QCOMPARE(inner->getLoadState(), int(TASK_FAILED));
        QVERIFY(isSolutionRangeUnset(inner->getRange(AXIS_X, true)));
    }

    // Inverse-distance interpolation over the nodes around a cell corner, on
    // a grid whose node (i, j, k) lies at (i, j, k).
    void interpolatedScalar()
    {
        CFormulaGrid<CGrid> grid(IVector3D(3, 3, 3));
        CSolutionDoublePrecision s;
        fill(s, IVector3D(3, 3, 3), IVector3D(1, 1, 1));
        // A point on a neighbouring node takes that node's value, not the
        // corner's it was looked up from.
        QCOMPARE(s.getInterpolatedScalar(DVector3D(3, 2, 2), IVector3D(2, 2, 2), &grid), at(3, 2, 2));
        QCOMPARE(s.getInterpolatedScalar(DVector3D(2, 2, 2), IVector3D(2, 2, 2), &grid), at(2, 2, 2));
        // Between nodes: a weighted mean of the 27 nodes around (2, 2, 2),
        // pulled towards the nearer of the two.
        const double mid = s.getInterpolatedScalar(DVector3D(2.4, 2, 2), IVector3D(2, 2, 2), &grid);
        QVERIFY(mid > at(1, 1, 1) && mid < at(3, 3, 3));
        QVERIFY(mid < s.getInterpolatedScalar(DVector3D(2.6, 2, 2), IVector3D(2, 2, 2), &grid));
        QVERIFY(std::isnan(s.getInterpolatedScalar(DVector3D(2, 2, 2), IVector3D(2, 2, 2), nullptr)));
    }
};

} // namespace tst_solution

using tst_solution::TestSolution;

QTEST_GUILESS_MAIN(TestSolution)
#include "tst_solution.moc"
