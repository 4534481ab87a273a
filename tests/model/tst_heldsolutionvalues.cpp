// Held solution values: a pass of reads answers what getScalar answers for
// every stored kind, index and (I, J, K), inside the block and clamped into
// it; other solutions are read through getScalar. While the values are
// held, a writer that frees them waits (and readers on other threads keep
// reading them), and the memory manager's eviction leaves them alone.
#include "io/dataservices.h"
#include "model/heldsolutionvalues.h"
#include "model/solutionbytedoubleprecision.h"
#include "model/solutionbytesingleprecision.h"
#include "model/solutiondoubleprecision.h"
#include "model/solutionmask.h"
#include "model/solutionsingleprecision.h"

#include <QtTest>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace
{
enum Kind_e
{
    KIND_DOUBLE,
    KIND_SINGLE,
    KIND_WORDS64,
    KIND_WORDS32,
};

std::unique_ptr<CSolution> makeSolution(int kind)
{
    switch (kind) {
    case KIND_DOUBLE:
        return std::make_unique<CSolutionDoublePrecision>();
    case KIND_SINGLE:
        return std::make_unique<CSolutionSinglePrecision>();
    case KIND_WORDS64:
        return std::make_unique<CSolutionByteDoublePrecision>();
    default:
        return std::make_unique<CSolutionByteSinglePrecision>();
    }
}

// A loaded block whose n-th stored word or value is distinct (words with
// their top bit set, so that a signed reading would show).
void fill(CSolution& s, int kind, const IVector3D& dim, const IVector3D& offset)
{
    s.setData(QStringLiteral("memory"), 0, 0, dim, offset);
    const long long count = dim.x * dim.y * dim.z;
    QVERIFY(s.allocateMemory(count));
    for (long long n = 0; n < count; ++n) {
        if (kind == KIND_DOUBLE) {
            s.getDoubleData()[n] = 0.25 + 3.0 * double(n);
        } else if (kind == KIND_SINGLE) {
            s.getFloatData()[n] = 0.5f + float(n);
        } else if (kind == KIND_WORDS64) {
            const uint64_t word = (uint64_t(1) << 63) + uint64_t(n);
            std::memcpy(s.getDoubleData() + n, &word, sizeof word);
        } else {
            const uint32_t word = 0x80000000u + uint32_t(n);
            std::memcpy(s.getFloatData() + n, &word, sizeof word);
        }
    }
}
} // namespace

class TestHeldSolutionValues : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installDataServices(); }

    void readsAsGetScalar_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<IVector3D>("offset");
        QTest::newRow("doubles") << int(KIND_DOUBLE) << IVector3D(1, 1, 1);
        QTest::newRow("singles, offset block") << int(KIND_SINGLE) << IVector3D(3, 2, 4);
        QTest::newRow("64-bit integer words") << int(KIND_WORDS64) << IVector3D(1, 1, 1);
        QTest::newRow("32-bit integer words, offset block") << int(KIND_WORDS32) << IVector3D(2, 5, 1);
    }
    void readsAsGetScalar()
    {
        QFETCH(int, kind);
        QFETCH(IVector3D, offset);
        const IVector3D dim(4, 3, 2);
        std::unique_ptr<CSolution> s = makeSolution(kind);
        fill(*s, kind, dim, offset);
        const CHeldSolutionValues held(s.get());
        QVERIFY(held.isHeld());
        QCOMPARE(held.count(), 24LL);
        // Every index, and indices before and past the array (clamped).
        for (long long n = -30; n < 60; ++n)
            QCOMPARE(held.at(n), s->getScalar(n));
        // Every (I, J, K) of the block and two layers around it.
        for (long long k = offset.z - 2; k < offset.z + dim.z + 2; ++k)
            for (long long j = offset.y - 2; j < offset.y + dim.y + 2; ++j)
                for (long long i = offset.x - 2; i < offset.x + dim.x + 2; ++i)
                    QCOMPARE(held.at(IVector3D(i, j, k)), s->getScalar(i, j, k));
    }

    // A constant block (the all-visible iblank of a grid without one) holds
    // as uniform and reads its value everywhere getScalar does; once real
    // values replace it, a new hold reads them.
    void constantBlockHoldsUniform_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("doubles") << int(KIND_DOUBLE);
        QTest::newRow("singles") << int(KIND_SINGLE);
    }
    void constantBlockHoldsUniform()
    {
        QFETCH(int, kind);
        const IVector3D dim(4, 3, 2), offset(2, 1, 3);
        std::unique_ptr<CSolution> s = makeSolution(kind);
        s->setData(QStringLiteral("blank"), 0, 3, dim, offset);
        QVERIFY(s->allocateConstant(24, 1.0));
        {
            const CHeldSolutionValues held(s.get());
            QVERIFY(held.isHeld());
            QVERIFY(held.isUniform());
            QCOMPARE(held.uniformValue(), 1.0);
            for (long long n = -5; n < 30; ++n)
                QCOMPARE(held.at(n), s->getScalar(n));
            for (long long k = offset.z - 1; k < offset.z + dim.z + 1; ++k)
                for (long long i = offset.x - 1; i < offset.x + dim.x + 1; ++i)
                    QCOMPARE(held.at(IVector3D(i, 2, k)), 1.0);
        }
        fill(*s, kind, dim, offset);
        const CHeldSolutionValues held(s.get());
        QVERIFY(!held.isUniform());
        for (long long n = 0; n < 24; ++n)
            QCOMPARE(held.at(n), s->getScalar(n));
        QVERIFY(held.at(23) != held.at(0));
    }

    // A lazy stand-in holds the storage it created; one without values
    // holds nothing and reads what getScalar reads.
    void standInsAndNothingToHold()
    {
        CSolutionMask mask;
        mask.setData(QStringLiteral("/nonexistent/solution.q"), 0, 0, IVector3D(2, 2, 2), IVector3D(1, 1, 1));
        mask.Initialize();
        auto* inner = static_cast<CSolution*>(mask.getActualSolution());
        {
            const CHeldSolutionValues unloadable(&mask);
            QVERIFY(!unloadable.isHeld());
            QCOMPARE(unloadable.at(IVector3D(1, 1, 1)), 0.0);
            QCOMPARE(unloadable.at(3), 0.0);
        }
        fill(*inner, KIND_SINGLE, IVector3D(2, 2, 2), IVector3D(1, 1, 1));
        const CHeldSolutionValues held(&mask);
        QVERIFY(held.isHeld());
        QCOMPARE(held.at(IVector3D(2, 2, 2)), mask.getScalar(2, 2, 2));

        const CHeldSolutionValues none(nullptr);
        QVERIFY(!none.isHeld());
        QCOMPARE(none.at(IVector3D(1, 1, 1)), 0.0);
    }

    // A moved hold keeps one pin: it is released once, by the last owner.
    void movedHoldsPinOnce()
    {
        CSolutionDoublePrecision s;
        fill(s, KIND_DOUBLE, IVector3D(3, 1, 1), IVector3D(1, 1, 1));
        std::vector<CHeldSolutionValues> holds;
        holds.emplace_back(&s);
        holds.emplace_back(&s);
        CHeldSolutionValues moved = std::move(holds.front());
        holds.clear();
        s.FreeMemory();
        QCOMPARE(s.MemoryUsage(), 3LL * 8);
        QCOMPARE(moved.at(2), s.getScalar(2));
        moved = CHeldSolutionValues();
        // A reader that does not hold reads through getScalar and pins nothing.
        const CHeldSolutionValues unheld(&s, false);
        QVERIFY(!unheld.isHeld());
        QCOMPARE(unheld.at(IVector3D(2, 1, 1)), s.getScalar(2, 1, 1));
        s.FreeMemory();
        QCOMPARE(s.MemoryUsage(), 0LL);
    }

    // While one thread holds the values and others read through the hold,
    // a writer replacing the values waits; the memory manager's eviction
    // gives up. Once the hold ends the writer goes on.
    void writerWaitsWhileHeld()
    {
        const long long count = 1 << 16;
        CSolutionDoublePrecision s;
        fill(s, KIND_DOUBLE, IVector3D(count, 1, 1), IVector3D(1, 1, 1));
        auto held = std::make_unique<CHeldSolutionValues>(&s);
        QVERIFY(held->isHeld());

        s.FreeMemory();
        QCOMPARE(s.MemoryUsage(), count * 8);

        std::atomic<bool> writerDone{false};
        std::atomic<bool> stop{false};
        std::thread writer([&] {
            s.allocateMemory(count);   // frees the held values first
            writerDone = true;
        });
        std::atomic<long long> wrong{0};
        std::atomic<long long> reads{0};
        std::vector<std::thread> readers;
        for (int r = 0; r < 2; ++r) {
            readers.emplace_back([&] {
                while (!stop) {
                    for (long long n = 0; n < count; n += 97) {
                        if (held->at(n) != 0.25 + 3.0 * double(n))
                            ++wrong;
                    }
                    ++reads;
                }
            });
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        while (std::chrono::steady_clock::now() < until || reads < 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        QVERIFY(!writerDone);
        stop = true;
        for (std::thread& reader : readers)
            reader.join();
        QCOMPARE(wrong.load(), 0LL);

        held.reset();
        writer.join();
        QVERIFY(writerDone);
        QCOMPARE(s.MemoryUsage(), count * 8);
        s.FreeMemory();
        QCOMPARE(s.MemoryUsage(), 0LL);
    }
};

QTEST_GUILESS_MAIN(TestHeldSolutionValues)
#include "tst_heldsolutionvalues.moc"
