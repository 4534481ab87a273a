// The allocator's policy: after the huge-page reserve, memory the GUI thread
// allocates and writes comes in huge pages (a handful of page faults for
// megabytes, where small pages take one per 4 KB), also once the data layer
// has set its own policy for freed buffers, a block at the heap's top was
// freed and a block's coordinate arrays are held (which must not take the
// reserve); the reserve's pages, and memory prepared for work to come, take
// no faults when they are written once made present; and what is written
// there reads back; and the thread that makes pages present, which holds
// the kernel's lock on the process's mappings meanwhile, is never put off
// behind other work while the GUI thread waits for that lock.
#include "core/heappolicy.h"

#include "core/largearray.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <malloc.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

class TestHeapPolicy : public QObject
{
    Q_OBJECT

private slots:
    void reservedHeapTakesFewFaults();
    void reserveIsPreparedWhenAsked();
    void preparedHeapTakesNoFaults();
    void preparingThreadKeepsTheCallersWeight();
};

namespace {

long minorFaults()
{
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return use.ru_minflt;
}

// Whether the kernel gives huge pages to memory advised for them.
bool hugePagesOnAdvice()
{
    QFile policy(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    return policy.open(QIODevice::ReadOnly) && !policy.readAll().contains("[never]");
}

// The kernel's count of faults in memory advised for huge pages that it
// served with small pages, having none whole to give (memory fragmented
// by the machine's other work); -1 when unreadable.
long hugePageFallbacks()
{
    QFile stats(QStringLiteral("/proc/vmstat"));
    if (!stats.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : stats.readAll().split('\n')) {
        if (line.startsWith("thp_fault_fallback "))
            return line.mid(int(sizeof("thp_fault_fallback ")) - 1).toLong();
    }
    return -1;
}

// A thread's scheduling class and nice value, from /proc (the fields after
// its name: the 19th is its nice value, the 41st its class); false when
// unreadable.
bool schedulingOf(const QString& task, int& policy, int& nice)
{
    QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(task));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 39)
        return false;
    nice = fields[16].toInt();
    policy = fields[38].toInt();
    return true;
}

} // namespace

void TestHeapPolicy::reservedHeapTakesFewFaults()
{
    // Under the sanitizers there is no reserve; the blocks must still read back.
    // Its pages left to the writes, which then fault them in (the next case
    // prepares part of them).
    QCOMPARE(CHeapPolicy::reserveHugePages(CHeapPolicy::kDefaultReserve, false), CHeapPolicy::kReservable);
    QVERIFY2(!CHeapPolicy::reserveHugePages(), "a second reserve is refused");
    // What the data layer sets when its services are installed, then a free
    // at the heap's top: neither may give the reserve back.
    CHeapPolicy::keepFreedBuffers();
    std::free(std::malloc(size_t(4) << 20));
    // A loaded block's three coordinate arrays, 120 MB in all, held while
    // the first frame allocates. The heap's free top would have room for
    // them, and they would leave the first frame's blocks small pages: they
    // are mapped on their own instead.
    const long long coordinates = 5LL * 1000 * 1000;
    const size_t heapBefore = mallinfo2().uordblks;
    std::vector<double*> grid;
    for (int axis = 0; axis < 3; ++axis) {
        grid.push_back(CLargeArray::allocate<double>(coordinates));
        QVERIFY(grid.back());
        std::fill_n(grid.back(), coordinates, double(axis));
    }
    QVERIFY2(mallinfo2().uordblks - heapBefore < (size_t(1) << 20),
             qPrintable(QStringLiteral("the heap grew by %1 MB").arg((mallinfo2().uordblks - heapBefore) >> 20)));

    // Blocks of the sizes the first frame allocates: 1 MB vertex arrays
    // and a 20 MB framebuffer, written at once as they are.
    const size_t sizes[] = {size_t(1) << 20, size_t(1) << 20, size_t(3) << 20, size_t(20) << 20};
    size_t total = 0;
    std::vector<unsigned char*> blocks;
    const long before = minorFaults();
    const long fallbacksBefore = hugePageFallbacks();
    for (size_t size : sizes) {
        auto* block = static_cast<unsigned char*>(std::malloc(size));
        QVERIFY(block);
        std::memset(block, int(blocks.size() + 1), size);
        blocks.push_back(block);
        total += size;
    }
    const long faults = minorFaults() - before;
    // 25 MB in small pages would be 6,400 faults; in huge pages some
    // fifteen, with room for the test's own. A machine with transparent huge
    // pages off gives small pages whatever the advice, and one whose memory
    // is too fragmented to give a huge page meanwhile says so in its count
    // of fallbacks: the advice was taken, the kernel had none to give.
    const bool kernelHadNone = fallbacksBefore >= 0 && hugePageFallbacks() > fallbacksBefore;
    if (CHeapPolicy::kReservable && hugePagesOnAdvice() && !kernelHadNone)
        QVERIFY2(faults < long(total / 4096 / 10),
                 qPrintable(QStringLiteral("%1 faults for %2 MB").arg(faults).arg(total >> 20)));
    for (size_t b = 0; b < blocks.size(); ++b) {
        QCOMPARE(int(blocks[b][0]), int(b + 1));
        QCOMPARE(int(blocks[b][sizes[b] - 1]), int(b + 1));
        std::free(blocks[b]);
    }
    for (int axis = 0; axis < 3; ++axis) {
        QCOMPARE(grid[axis][0], double(axis));
        QCOMPARE(grid[axis][coordinates - 1], double(axis));
        CLargeArray::release(grid[axis]);
    }
}

void TestHeapPolicy::reserveIsPreparedWhenAsked()
{
    // The reserve made without its pages, as the program's start makes it:
    // asked later (once its window is shown), they are made present, once.
    QCOMPARE(CHeapPolicy::prepareReserve(), CHeapPolicy::kReservable);
    QVERIFY2(!CHeapPolicy::prepareReserve(), "the reserve is prepared once");
    const bool present = CHeapPolicy::waitForPreparedPages();
    QCOMPARE(present, CHeapPolicy::kReservable && present);
    // Small objects written into the reserve take no faults then.
    std::vector<unsigned char*> blocks;
    const long before = minorFaults();
    for (int n = 0; n < 4096; ++n) {
        auto* block = static_cast<unsigned char*>(std::malloc(4096));
        QVERIFY(block);
        std::memset(block, n % 200 + 1, 4096);
        blocks.push_back(block);
    }
    const long faults = minorFaults() - before;
    if (present)
        QVERIFY2(faults <= 4, qPrintable(QStringLiteral("%1 faults").arg(faults)));
    for (size_t b = 0; b < blocks.size(); ++b) {
        QCOMPARE(int(blocks[b][4095]), int(b % 200 + 1));
        std::free(blocks[b]);
    }
}

void TestHeapPolicy::preparedHeapTakesNoFaults()
{
    // Made ready before an import, say, that then writes it in small
    // objects: in fresh small pages 36 MB take 9,000 faults, in huge pages
    // some 18; prepared, none.
    const size_t bytes = size_t(48) << 20;
    QCOMPARE(CHeapPolicy::prepareHeap(bytes), CHeapPolicy::kReservable);
    const bool present = CHeapPolicy::waitForPreparedPages();
    QCOMPARE(present, CHeapPolicy::kReservable && present);
    std::vector<unsigned char*> blocks;
    const long before = minorFaults();
    for (size_t written = 0; written < bytes / 4 * 3; written += 4096) {
        auto* block = static_cast<unsigned char*>(std::malloc(4096));
        QVERIFY(block);
        std::memset(block, int(blocks.size() % 200 + 1), 4096);
        blocks.push_back(block);
    }
    const long faults = minorFaults() - before;
    // Where the kernel cannot make pages present (before Linux 5.14), they
    // come with the writes as without the preparation.
    if (present)
        QVERIFY2(faults <= 4, qPrintable(QStringLiteral("%1 faults").arg(faults)));
    for (size_t b = 0; b < blocks.size(); ++b) {
        QCOMPARE(int(blocks[b][0]), int(b % 200 + 1));
        QCOMPARE(int(blocks[b][4095]), int(b % 200 + 1));
        std::free(blocks[b]);
    }
}

void TestHeapPolicy::preparingThreadKeepsTheCallersWeight()
{
    // The pages are made present under the kernel's lock on the process's
    // mappings, which every mapping, unmapping and growth of the heap on the
    // GUI thread waits for. A thread of the idle class (or of a higher nice
    // value) is put off for as long as every processor is busy, in the
    // middle of a call too: beside busy processes a case's open then held
    // the window seconds. The preparing thread runs as the caller does, or
    // in the batch class at its nice value.
    CHeapPolicy::reserveHugePages(CHeapPolicy::kDefaultReserve, false);
    QCOMPARE(CHeapPolicy::prepareHeap(size_t(8) << 20), CHeapPolicy::kReservable);
    CHeapPolicy::waitForPreparedPages();
    const QString caller = QString::number(gettid());
    int callerPolicy = -1, callerNice = 0;
    QVERIFY(schedulingOf(caller, callerPolicy, callerNice));
    int preparers = 0;
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        int policy = -1, nice = 0;
        if (task == caller || !name.open(QIODevice::ReadOnly) || name.readAll().trimmed() != "heap pages"
            || !schedulingOf(task, policy, nice))
            continue;
        ++preparers;
        QVERIFY2((policy == callerPolicy || policy == SCHED_BATCH) && nice == callerNice,
                 qPrintable(QStringLiteral("class %1, nice %2; the caller's: class %3, nice %4")
                                .arg(policy).arg(nice).arg(callerPolicy).arg(callerNice)));
    }
    // One thread serves every preparation; under the sanitizers none is made.
    QCOMPARE(preparers, CHeapPolicy::kReservable ? 1 : 0);
}

QTEST_APPLESS_MAIN(TestHeapPolicy)
#include "tst_heappolicy.moc"
