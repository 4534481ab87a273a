// The worker threads: every share of a run exactly once, from callers on
// several threads at once and from runs nested in others' shares (the
// parked threads handed from run to run), back-to-back runs handing their
// data to threads that had not gone to sleep, the first exception of a run
// carried back once all its shares have ended, and the thread count from
// the CPUs the process may run on.
#include "core/workerthreads.h"

#include <QThreadPool>
#include <QtTest>

#include <sched.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace tst_workerthreads {

class TestWorkerThreads : public QObject
{
    Q_OBJECT

private slots:
    void everyShareOnceFromRacingCallers();
    void backToBackRunsSeeTheirCallersData();
    void firstExceptionCarriedBackAfterEveryShare();
    void countFollowsTheAffinityMask();
};

void TestWorkerThreads::everyShareOnceFromRacingCallers()
{
    // Eight callers at once, each making runs of 1 to 12 shares; every odd
    // share makes a run of three of its own. More shares are asked for than
    // threads are kept, so runs also start threads of their own.
    constexpr int kCallers = 8;
    constexpr int kRuns = 150;
    std::atomic<int> wrong{0};
    std::atomic<long> shares{0};
    std::vector<std::thread> callers;
    for (int c = 0; c < kCallers; ++c)
        callers.emplace_back([&, c] {
            for (int r = 0; r < kRuns; ++r) {
                const int count = 1 + (c + r) % 12;
                std::unique_ptr<std::atomic<int>[]> hits(new std::atomic<int>[size_t(count)]());
                CWorkerThreads::run(count, [&](int index) {
                    hits[size_t(index)]++;
                    ++shares;
                    if (index % 2 == 1) {
                        std::atomic<int> inner{0};
                        CWorkerThreads::run(3, [&](int) { ++inner; });
                        if (inner != 3)
                            ++wrong;
                    }
                });
                for (int i = 0; i < count; ++i)
                    if (hits[size_t(i)] != 1)
                        ++wrong;
            }
        });
    for (std::thread& caller : callers)
        caller.join();
    QCOMPARE(wrong.load(), 0);
    long expected = 0;
    for (int c = 0; c < kCallers; ++c)
        for (int r = 0; r < kRuns; ++r)
            expected += 1 + (c + r) % 12;
    QCOMPARE(shares.load(), expected);
}

void TestWorkerThreads::backToBackRunsSeeTheirCallersData()
{
    // Runs that follow each other at once find their threads still looking
    // for work rather than asleep: each share reads what the caller wrote
    // before the run and writes what it reads after, with no atomics of
    // their own.
    for (int r = 0; r < 2000; ++r) {
        std::vector<int> in(4, r);
        std::vector<int> out(4, -1);
        CWorkerThreads::run(4, [&](int index) { out[size_t(index)] = in[size_t(index)] + index; });
        for (int index = 0; index < 4; ++index)
            if (out[size_t(index)] != r + index)
                QFAIL(qPrintable(QStringLiteral("run %1, share %2: %3").arg(r).arg(index).arg(out[size_t(index)])));
    }
}

void TestWorkerThreads::firstExceptionCarriedBackAfterEveryShare()
{
    for (int round = 0; round < 20; ++round) {
        std::atomic<int> ended{0};
        QString caught;
        try {
            CWorkerThreads::run(6, [&](int index) {
                // The throwing shares end at once, while the others still run.
                if (index == 2 || index == 4) {
                    ++ended;
                    throw std::runtime_error("share " + std::to_string(index));
                }
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                ++ended;
            });
        } catch (const std::runtime_error& error) {
            caught = QString::fromLatin1(error.what());
        }
        QCOMPARE(ended.load(), 6);
        QVERIFY2(caught == QLatin1String("share 2") || caught == QLatin1String("share 4"), qPrintable(caught));
    }
    // The threads go on working after a failed run.
    std::atomic<int> after{0};
    CWorkerThreads::run(4, [&](int) { ++after; });
    QCOMPARE(after.load(), 4);
}

void TestWorkerThreads::countFollowsTheAffinityMask()
{
    cpu_set_t all;
    QCOMPARE(sched_getaffinity(0, sizeof(all), &all), 0);
    QCOMPARE(CWorkerThreads::usableCount(), CPU_COUNT(&all));
    // Pinned to one CPU (the first the process may use), then to two.
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &all))
            cpus.push_back(cpu);
    for (size_t pinned = 1; pinned <= std::min<size_t>(2, cpus.size()); ++pinned) {
        cpu_set_t some;
        CPU_ZERO(&some);
        for (size_t n = 0; n < pinned; ++n)
            CPU_SET(cpus[n], &some);
        QCOMPARE(sched_setaffinity(0, sizeof(some), &some), 0);
        QCOMPARE(CWorkerThreads::usableCount(), int(pinned));
        CWorkerThreads::fitGlobalPool();
        QCOMPARE(QThreadPool::globalInstance()->maxThreadCount(), int(pinned));
    }
    QCOMPARE(sched_setaffinity(0, sizeof(all), &all), 0);
    CWorkerThreads::fitGlobalPool();
    QCOMPARE(QThreadPool::globalInstance()->maxThreadCount(), CPU_COUNT(&all));
}

} // namespace tst_workerthreads

using tst_workerthreads::TestWorkerThreads;

QTEST_GUILESS_MAIN(TestWorkerThreads)
#include "tst_workerthreads.moc"
