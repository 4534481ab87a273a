// Memory manager: eviction order, loading under a byte limit and under
// allocation failures, failed loads, the byte account, and free-memory text.
#include "support/testmemoryitem.h"

#include "core/preferences.h"
#include "io/dataservices.h"
#include "io/memorymanager.h"
#include "model/gridmanager.h"
#include "model/solutionmanager.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <numeric>
#include <thread>
#include <vector>

using Items = std::vector<std::unique_ptr<CTestMemoryItem>>;

namespace {

// A limit of 0 switches the byte limit off. The setting outlives a single test, which is why init
// and cleanup both put it back to 0.
void setLimit(long long bytes)
{
    Preferences()->setParameter("Data.MemoryLimitByte", bytes, 0LL);
}

// Adds up what the items themselves report, independently of the manager's account, so the two can
// be compared. An item that is not loaded has to report 0 for that comparison to hold.
long long heldBytes(const Items& items)
{
    long long sum = 0;
    for (const auto& item : items)
        sum += item->MemoryUsage();
    return sum;
}

// Uses the item the way registries do: a counted use around the load.
int useItem(CTestMemoryItem* item)
{
    // The count is above zero while the load runs, so a load that has to free memory cannot pick
    // this very item. Once the count is dropped the item stays loaded but may be evicted.
    CMemoryManager* manager = MemoryManager();
    manager->AddUsage(item->getMemoryItemId());
    const int result = manager->LoadMemoryItem(item);
    manager->RemoveUsage(item->getMemoryItemId());
    return result;
}

// n passes over neighbours, swapping whenever the later stamp is not greater.
QVector<int> bubblePassOrder(const QVector<long long>& stamps)
{
    // Slow reference for EvictionOrder. Equal stamps swap too, so ties rotate. With {4, 4, 4, 4} a
    // pass carries the first index to the end, and four passes restore 0, 1, 2, 3. With {0, 0, 5,
    // 0} the first pass gives 1, 0, 3, 2, and the three zeros then rotate three times, back to 1,
    // 0, 3.
    QVector<int> order(stamps.size());
    std::iota(order.begin(), order.end(), 0);
    const int n = order.size();
    for (int pass = 0; pass < n; ++pass)
        for (int i = 0; i + 1 < n; ++i)
            if (stamps[order[i + 1]] <= stamps[order[i]])
                std::swap(order[i], order[i + 1]);
    return order;
}

// The tags come in vector order, not in order of use or loading. The tests give each item its
// index as its tag, so the expected lists are ascending.
QVector<int> loadedTags(const Items& items)
{
    QVector<int> tags;
    for (const auto& item : items)
        if (item->isLoaded())
            tags.append(item->tag());
    return tags;
}

} // namespace

// All tests share the one manager that MemoryManager() returns, along with its use counter and its
// step state. A test therefore has to end the steps it begins and must not rely on absolute ids or
// stamps left by an earlier one.
class TestMemoryManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        installDataServices();
        // QCOMPARE needs both sides to have the same type, hence the cast to the interface.
        QCOMPARE(memoryService(), static_cast<IMemoryService*>(MemoryManager()));
    }
    void init() { setLimit(0); }
    // Runs after each test function and each data row, when the locals of the test are already
    // destroyed.
    void cleanup()
    {
        setLimit(0);
        // Every test destroys its items: nothing may be left on the account.
        QCOMPARE(MemoryManager()->getMemoryUsageTotal(), 0LL);
    }

    void evictionOrder_data()
    {
        QTest::addColumn<QVector<long long>>("stamps");
        QTest::addColumn<QVector<int>>("expected");
        QTest::newRow("least recently used first") << QVector<long long>{5, 0, 7} << QVector<int>{1, 0, 2};
        QTest::newRow("distinct stamps ascend") << QVector<long long>{3, 1, 2} << QVector<int>{1, 2, 0};
        QTest::newRow("all equal keep registry order") << QVector<long long>{4, 4, 4, 4} << QVector<int>{0, 1, 2, 3};
        // Three zeros take part in four passes. The first pass only moves the 5 to the end, and
        // the other three turn the zeros one full round, so they keep registry order.
        QTest::newRow("unused items behind a used one") << QVector<long long>{0, 5, 0, 0} << QVector<int>{0, 2, 3, 1};
        // The same stamps as in the row above with the 5 one place later, and yet the zeros do not
        // keep registry order. A plain stable sort by stamp would return 0, 1, 3, 2 and fail here.
        QTest::newRow("unused run broken by a used one") << QVector<long long>{0, 0, 5, 0} << QVector<int>{1, 0, 3, 2};
        // The zeros end as 1, 3, 4 and the ones as 2, 0: the order inside a group of ties depends
        // on how many passes are left once the group has come together.
        QTest::newRow("ties at 0 and 1 after a counter reset")
            << QVector<long long>{1, 0, 1, 0, 0} << QVector<int>{1, 3, 4, 2, 0};
        QTest::newRow("ties mixed with recent uses")
            << QVector<long long>{9, 1, 1, 0, 8, 1} << QVector<int>{3, 1, 5, 2, 4, 0};
    }
    void evictionOrder()
    {
        QFETCH(QVector<long long>, stamps);
        QFETCH(QVector<int>, expected);
        QCOMPARE(CMemoryManager::EvictionOrder(stamps), expected);

        // The same order through the manager: free everything and watch.
        CFreeLog log;
        // Declared after the log so that it is destroyed first: the items hold a pointer to the
        // log until they are gone.
        Items items;
        for (int i = 0; i < stamps.size(); ++i) {
            items.push_back(std::make_unique<CTestMemoryItem>(10, nullptr, i));
            QCOMPARE(MemoryManager()->LoadMemoryItem(items.back().get()), int(TASK_SUCCESS));
            // Set after the load so that the stamp under test is the one in force when memory is
            // freed. The items are registered in index order, which makes the index the position
            // that EvictionOrder works with.
            items.back()->setUsageStamp(stamps[i]);
            items.back()->freeLog = &log;
        }
        // The request equals the sum of all items, ten bytes each, so the last one has to go as
        // well and the log shows the complete order.
        QVERIFY(MemoryManager()->FreeMemory(10 * stamps.size(), true));
        QCOMPARE(log.take(), expected);
    }

    void evictionOrderEqualsBubblePasses()
    {
        // Equal stamps occur at 0 (never used) and 1 (after a counter reset);
        // small value ranges also give ties among larger stamps.
        QRandomGenerator random(20261216);
        // The fixed seed makes the rounds repeat from run to run. Lengths run from 0 to 69, so the
        // empty and the one-element list are covered too.
        for (int round = 0; round < 3000; ++round) {
            const int n = random.bounded(0, 70);
            const int range = round % 3 == 0 ? 4 : 1000;
            QVector<long long> stamps(n);
            long long next = 2;
            for (long long& stamp : stamps) {
                const int kind = random.bounded(3);
                // Two thirds of the stamps are 0 or 1 on average. The rest are drawn from 0 to 3
                // in every third round, and otherwise count up from 2 without repeats.
                stamp = kind < 2 ? kind : (range == 4 ? random.bounded(range) : next++);
            }
            // Even rounds keep the larger unique stamps ascending in registry order; odd rounds
            // mix them.
            if (round % 2)
                std::shuffle(stamps.begin(), stamps.end(), std::mt19937(round));
            QCOMPARE(CMemoryManager::EvictionOrder(stamps), bubblePassOrder(stamps));
        }
    }

    void freeMemorySparesItemsInUse()
    {
        CFreeLog log;
        Items items;
        for (int i = 0; i < 4; ++i) {
            items.push_back(std::make_unique<CTestMemoryItem>(100, nullptr, i));
            items.back()->freeLog = &log;
            QCOMPARE(MemoryManager()->LoadMemoryItem(items.back().get()), int(TASK_SUCCESS));
        }
        // Loading alone does not count as a use, so items 0 and 2 remain free to go while 1 and 3
        // are held.
        MemoryManager()->AddUsage(items[1]->getMemoryItemId());
        MemoryManager()->AddUsage(items[3]->getMemoryItemId());

        // A request for zero or fewer bytes frees nothing and answers false.
        QVERIFY(!MemoryManager()->FreeMemory(0, true));
        QVERIFY(!MemoryManager()->FreeMemory(-50, true));
        QVERIFY(log.take().isEmpty());

        // More than the unused items hold: they go, the used ones stay.
        QVERIFY(MemoryManager()->FreeMemory(1000, true));
        QCOMPARE(log.take(), (QVector<int>{0, 2}));
        QCOMPARE(loadedTags(items), (QVector<int>{1, 3}));
        QVERIFY(!MemoryManager()->FreeMemory(1000, true));
        QCOMPARE(MemoryManager()->getMemoryUsageTotal(), 200LL);

        // One byte frees exactly one item.
        MemoryManager()->RemoveUsage(items[1]->getMemoryItemId());
        MemoryManager()->RemoveUsage(items[3]->getMemoryItemId());
        // Items are freed whole, so a request for 1 byte gives back 100 and stops there.
        QVERIFY(MemoryManager()->FreeMemory(1, true));
        QCOMPARE(log.take().size(), 1);
    }

    // A failure is remembered in the load state. The second call returns the stored result without
    // calling Load and without a second signal.
    void failedLoadStaysFailed()
    {
        CTestMemoryItem item(64);
        item.setResult(TASK_FAILED);
        QSignalSpy loaded(MemoryManager(), &CMemoryManager::MemoryItemLoaded);
        QCOMPARE(MemoryManager()->LoadMemoryItem(&item), int(TASK_FAILED));
        QCOMPARE(item.getLoadState(), int(TASK_FAILED));
        // Even once the source would work again, the item is not retried.
        item.setResult(TASK_SUCCESS);
        QCOMPARE(MemoryManager()->LoadMemoryItem(&item), int(TASK_FAILED));
        QCOMPARE(item.loads(), 1);
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(loaded[0][0].value<IMemoryItem*>(), static_cast<IMemoryItem*>(&item));
        QCOMPARE(loaded[0][1].toLongLong(), qint64(TASK_FAILED));
        QCOMPARE(MemoryManager()->getMemoryUsageTotal(), 0LL);
    }

    // Null fails at once, and an item of zero bytes succeeds without its Load being called. Of the
    // four calls in this test only one leads to a signal, although the unsupported item is loaded
    // twice.
    void earlyReturnsCountNothing()
    {
        QSignalSpy loaded(MemoryManager(), &CMemoryManager::MemoryItemLoaded);
        QCOMPARE(MemoryManager()->LoadMemoryItem(nullptr), int(TASK_FAILED));
        CTestMemoryItem nothingToLoad(0);
        QCOMPARE(MemoryManager()->LoadMemoryItem(&nothingToLoad), int(TASK_SUCCESS));
        QCOMPARE(nothingToLoad.loads(), 0);
        CTestMemoryItem unsupported(64);
        unsupported.setResult(TASK_NOT_SUPPORTED);
        QCOMPARE(MemoryManager()->LoadMemoryItem(&unsupported), int(TASK_NOT_SUPPORTED));
        QCOMPARE(MemoryManager()->LoadMemoryItem(&unsupported), int(TASK_NOT_SUPPORTED));
        QCOMPARE(unsupported.loads(), 2);  // not marked as failed
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(MemoryManager()->getMemoryUsageTotal(), 0LL);
    }

    void limitEvictsLeastRecentlyUsedAndReloads()
    {
        QSignalSpy loaded(MemoryManager(), &CMemoryManager::MemoryItemLoaded);
        Items items;
        for (int i = 0; i < 6; ++i)
            items.push_back(std::make_unique<CTestMemoryItem>(100, nullptr, i));

        // Without a limit everything stays.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(useItem(items[i].get()), int(TASK_SUCCESS));
        QCOMPARE(loadedTags(items), (QVector<int>{0, 1, 2, 3}));

        // A limit below the working set: each load first frees the oldest.
        setLimit(350);
        // The four loaded items already hold 400 bytes when the limit becomes 350. Over these five
        // uses 0, 1, 2 and 4 are evicted, while 3 is still there when its turn comes. Items 0 and
        // 1 are therefore filled a second time.
        for (int i : {4, 5, 0, 3, 1}) {
            QCOMPARE(useItem(items[i].get()), int(TASK_SUCCESS));
            QCOMPARE(MemoryManager()->getMemoryUsageTotal(), heldBytes(items));
            // Room is made before the load, and the new item's bytes come on top, so the total may
            // pass the limit by one item.
            QVERIFY(MemoryManager()->getMemoryUsageTotal() <= 350 + 100);
        }
        // Uses: 0 1 2 3 4 5 0 3 1 -> the four most recent remain.
        QCOMPARE(loadedTags(items), (QVector<int>{0, 1, 3, 5}));
        QCOMPARE(items[0]->fills(), 2);
        QCOMPARE(items[1]->fills(), 2);
        QCOMPARE(items[3]->fills(), 1);  // still loaded when used again

        // Each item announced once, at its first load, in the order of use.
        QVector<int> announced;
        // Items 0 and 1 were loaded twice but appear once, because a reload after an eviction is
        // not announced. The downcast is valid since only test items were loaded.
        for (const QList<QVariant>& signal : loaded) {
            auto* item = static_cast<CTestMemoryItem*>(signal[0].value<IMemoryItem*>());
            QCOMPARE(signal[1].toLongLong(), qint64(TASK_SUCCESS));
            announced.append(item->tag());
        }
        QCOMPARE(announced, (QVector<int>{0, 1, 2, 3, 4, 5}));
    }

    void outOfMemoryFreesAndRetries()
    {
        // The heap and the log must outlive the items that point to them, so they are declared
        // first.
        CTestHeap heap(300);
        CFreeLog log;
        Items items;
        for (int i = 0; i < 5; ++i) {
            items.push_back(std::make_unique<CTestMemoryItem>(100, &heap, i));
            items.back()->freeLog = &log;
        }
        for (int i = 0; i < 3; ++i)
            QCOMPARE(useItem(items[i].get()), int(TASK_SUCCESS));

        // The heap is full: the oldest item makes room, then as much again.
        QCOMPARE(useItem(items[3].get()), int(TASK_SUCCESS));
        QCOMPARE(log.take(), (QVector<int>{0, 1}));
        QCOMPARE(loadedTags(items), (QVector<int>{2, 3}));
        QCOMPARE(MemoryManager()->getMemoryUsageTotal(), heap.used());

        // When every loaded item is in use nothing can be freed: 2 stays.
        QCOMPARE(useItem(items[0].get()), int(TASK_SUCCESS));
        // These counts keep the three loaded items, which fill the heap, from being freed. They
        // are taken back at the end of the test.
        for (int i : {0, 2, 3})
            MemoryManager()->AddUsage(items[i]->getMemoryItemId());
        QCOMPARE(useItem(items[4].get()), int(TASK_OUT_OF_MEMORY));
        QCOMPARE(log.take(), (QVector<int>{}));
        QVERIFY(!items[4]->isLoaded());
        // Running out of memory leaves the item pending, unlike a failed load, so a later call may
        // try again.
        QCOMPARE(items[4]->getLoadState(), int(TASK_PENDING));
        QCOMPARE(MemoryManager()->getMemoryUsageTotal(), heap.used());
        for (int i : {0, 2, 3})
            MemoryManager()->RemoveUsage(items[i]->getMemoryItemId());
    }

    void outOfMemoryEndsTheStep()
    {
        // A reader asks the item that does not fit for each of its values:
        // its Load runs once in the step, the next step tries again.
        CTestHeap heap(100);
        // The second item needs 200 bytes from a heap of 100, so it cannot fit even when the heap
        // is empty. Each count of its loads below is therefore a count of real attempts.
        CTestMemoryItem fits(100, &heap, 0);
        CTestMemoryItem tooBig(200, &heap, 1);
        MemoryManager()->beginStep();
        QCOMPARE(useItem(&fits), int(TASK_SUCCESS));
        // Keeps the first item from being freed, so that the shortage cannot be relieved within
        // the step.
        MemoryManager()->AddUsage(fits.getMemoryItemId());
        QVERIFY(!MemoryManager()->takeStepShortage());
        for (int value = 0; value < 1000; ++value)
            QCOMPARE(MemoryManager()->LoadMemoryItem(&tooBig), int(TASK_OUT_OF_MEMORY));
        QCOMPARE(tooBig.loads(), 1);
        QCOMPARE(tooBig.getLoadState(), int(TASK_PENDING));

        // Told once: the GUI thread's load ran short.
        QVERIFY(MemoryManager()->takeStepShortage());
        QVERIFY(!MemoryManager()->takeStepShortage());

        // Memory freed within the step (a batch run has no steps): tried again.
        MemoryManager()->RemoveUsage(fits.getMemoryItemId());
        QVERIFY(MemoryManager()->FreeMemory(100, true));
        QVERIFY(!fits.isLoaded());
        // Freeing memory lifts the block for one new attempt. It fails again and restores the
        // block, so the call after it does not reach Load.
        QCOMPARE(MemoryManager()->LoadMemoryItem(&tooBig), int(TASK_OUT_OF_MEMORY));
        QCOMPARE(tooBig.loads(), 2);
        QCOMPARE(MemoryManager()->LoadMemoryItem(&tooBig), int(TASK_OUT_OF_MEMORY));
        QCOMPARE(tooBig.loads(), 2);
        // The next step tries again.
        MemoryManager()->beginStep();
        QCOMPARE(MemoryManager()->LoadMemoryItem(&tooBig), int(TASK_OUT_OF_MEMORY));
        QCOMPARE(tooBig.loads(), 3);
        // A shortage off the GUI thread is the computation's to tell.
        MemoryManager()->beginStep();
        // Joined before the check, so the load is finished when the shortage is read.
        std::thread([&] { MemoryManager()->LoadMemoryItem(&tooBig); }).join();
        QVERIFY(!MemoryManager()->takeStepShortage());
        // Unless the thread computes for a command that waits for it.
        MemoryManager()->beginStep();
        std::thread([&] {
            // The object has to be named: it marks the thread's work as belonging to the step for
            // as long as it lives, and a temporary would be gone before the load.
            const CMemoryManager::CStepWork forTheStep;
            MemoryManager()->LoadMemoryItem(&tooBig);
        }).join();
        QVERIFY(MemoryManager()->takeStepShortage());
        // Starts a fresh step so that the remembered shortage does not reach the next test.
        MemoryManager()->beginStep();
    }

    void loadInsideLoadDoesNotDeadlock()
    {
        // An item's Load that uses the manager (another item, use counts)
        // while the manager is freeing memory for it.
        CTestHeap heap(200);
        Items items;
        for (int i = 0; i < 4; ++i)
            items.push_back(std::make_unique<CTestMemoryItem>(100, &heap, i));
        // Items 0 and 1 fill the heap of 200 bytes, so loading item 3 needs memory freed, and so
        // does the helper that it loads on the way.
        QCOMPARE(useItem(items[0].get()), int(TASK_SUCCESS));
        QCOMPARE(useItem(items[1].get()), int(TASK_SUCCESS));
        CTestMemoryItem* helper = items[2].get();
        items[3]->beforeLoad = [helper]() {
            CMemoryManager* manager = MemoryManager();
            // The lookup with true counts a use of the helper, which the RemoveUsage below takes
            // back.
            IMemoryItem* item = manager->getMemoryItem(helper->getMemoryItemId(), true);
            manager->LoadMemoryItem(item);
            manager->RemoveUsage(helper->getMemoryItemId());
            manager->getUsage(helper->getMemoryItemId());
        };

        std::atomic<int> result{-1};
        // Loads on its own thread while this one polls for up to 20 seconds, so a deadlock shows
        // up as a failed check. The value -1 means not finished yet.
        std::thread loader([&]() { result = useItem(items[3].get()); });
        QTRY_VERIFY_WITH_TIMEOUT(result.load() != -1, 20000);
        loader.join();
        QCOMPARE(result.load(), int(TASK_SUCCESS));
        QCOMPARE(MemoryManager()->getMemoryUsageTotal(), heldBytes(items));
    }

    void accountMatchesHeldBytes()
    {
        // Loads, reloads of loaded items, frees, evictions and removals in
        // random order, from several threads, under a limit and a small heap.
        CTestHeap heap(3000);
        Items items;
        // Sizes run from 50 to 110 bytes and add up to 4740. That is more than the heap of 3000
        // and the limit of 2000, so both evictions and failed allocations can occur.
        for (int i = 0; i < 60; ++i)
            items.push_back(std::make_unique<CTestMemoryItem>(50 + 10 * (i % 7), &heap, i));
        setLimit(2000);

        // The workers only read the vector and make no checks. The account is compared after all
        // of them are joined, when nothing changes it any more.
        auto work = [&items](quint32 seed) {
            QRandomGenerator random(seed);
            for (int step = 0; step < 2000; ++step) {
                CTestMemoryItem* item = items[random.bounded(int(items.size()))].get();
                switch (random.bounded(4)) {
                case 0: useItem(item); break;
                case 1: MemoryManager()->LoadMemoryItem(item); break;
                case 2: MemoryManager()->FreeMemory(random.bounded(1, 400), true); break;
                // Calls the item directly, so the manager does not learn of the new bytes at this
                // moment.
                default: item->Load(); break;  // loaded behind the manager's back
                }
            }
        };
        std::vector<std::thread> threads;
        for (quint32 t = 0; t < 4; ++t)
            threads.emplace_back(work, 100 + t);
        for (std::thread& thread : threads)
            thread.join();

        // Items loaded behind the manager's back are counted at their next
        // load or free; after a final pass over all the account is exact.
        for (const auto& item : items)
            MemoryManager()->LoadMemoryItem(item.get());
        QCOMPARE(MemoryManager()->getMemoryUsageTotal(), heldBytes(items));

        // Removing items takes exactly their bytes off.
        for (int i = 0; i < 30; ++i)
            items.pop_back();
        QCOMPARE(MemoryManager()->getMemoryUsageTotal(), heldBytes(items));
        // The workers' use counts are balanced, so no item is in use here and everything can go,
        // down to an empty heap.
        MemoryManager()->FreeAllMemory();
        QCOMPARE(MemoryManager()->getMemoryUsageTotal(), 0LL);
        QCOMPARE(heap.used(), 0LL);
    }

    void freeAllSparesItemsInUse()
    {
        Items items;
        for (int i = 0; i < 3; ++i) {
            items.push_back(std::make_unique<CTestMemoryItem>(40, nullptr, i));
            QCOMPARE(MemoryManager()->LoadMemoryItem(items.back().get()), int(TASK_SUCCESS));
        }
        // Only this item is in use, so its 40 bytes are what remains on the account after
        // everything else is freed.
        MemoryManager()->AddUsage(items[1]->getMemoryItemId());
        QTemporaryDir dir;
        const QString grid = dir.filePath("case.x");
        const QString solution = dir.filePath("case.q");
        for (const QString& file : {grid, solution})
            QVERIFY(QFile(file).open(QIODevice::WriteOnly));
        GridManager()->setCachedFileType(grid, FILETYPE_CGNS_STRUCTURED);
        SolutionManager()->setCachedFileType(solution, FILETYPE_CGNS_STRUCTURED);
        FileType_e type = FILETYPE_NONE;
        // Shows that the entry was there before, so that its absence after FreeAllMemory means
        // something.
        QVERIFY(GridManager()->getCachedFileType(grid, type));
        MemoryManager()->FreeAllMemory();
        QCOMPARE(loadedTags(items), (QVector<int>{1}));
        // The files are classified afresh after freeing everything.
        QVERIFY(!GridManager()->getCachedFileType(grid, type));
        QVERIFY(!SolutionManager()->getCachedFileType(solution, type));
        QCOMPARE(MemoryManager()->getMemoryUsageTotal(), 40LL);
        MemoryManager()->RemoveUsage(items[1]->getMemoryItemId());
    }

    void itemsReportingTheirOwnBytes()
    {
        class CSelfReporting : public CTestMemoryItem
        {
        public:
            using CTestMemoryItem::CTestMemoryItem;
            // With true the manager leaves this item's bytes to ReportMemoryUsageDelta and does
            // not add them itself when it is loaded.
            bool ReportsOwnUsage() const override { return true; }
        };
        CSelfReporting item(500);
        // Load is called directly and the 500 bytes are reported by hand, as such an item would
        // do. The LoadMemoryItem that follows finds it loaded and must leave the total at 500.
        QCOMPARE(item.Load(), int(TASK_SUCCESS));
        MemoryManager()->ReportMemoryUsageDelta(500);
        QCOMPARE(MemoryManager()->LoadMemoryItem(&item), int(TASK_SUCCESS));
        QCOMPARE(MemoryManager()->getMemoryUsageTotal(), 500LL);  // not counted twice
        QVERIFY(MemoryManager()->FreeMemory(1, true));
        QCOMPARE(MemoryManager()->getMemoryUsageTotal(), 0LL);

        MemoryManager()->ReportMemoryUsageDelta(-800);  // never below 0
        QCOMPARE(MemoryManager()->getMemoryUsageTotal(), 0LL);
    }

    void usesAndUnknownIds()
    {
        CTestMemoryItem item(8);
        const long long id = item.getMemoryItemId();
        QVERIFY(id >= 1);
        CTestMemoryItem second(8);
        QCOMPARE(second.getMemoryItemId(), id + 1);

        MemoryManager()->AddUsage(id);
        const long long stamp = item.getUsageStamp();
        // The lookup with true counts a use and sets the next stamp, just as AddUsage does. The
        // lookup with false changes neither.
        QCOMPARE(MemoryManager()->getMemoryItem(id, true), static_cast<IMemoryItem*>(&item));
        QCOMPARE(MemoryManager()->getUsage(id), 2LL);
        QCOMPARE(item.getUsageStamp(), stamp + 1);
        QCOMPARE(MemoryManager()->getMemoryItem(id, false), static_cast<IMemoryItem*>(&item));
        QCOMPARE(MemoryManager()->getUsage(id), 2LL);

        // Ids are handed out in sequence, so this one is far beyond those in use. Adding a use to
        // it must not create an entry, and the count stays 0.
        const long long unknown = id + 1000000;
        MemoryManager()->AddUsage(unknown);
        MemoryManager()->RemoveUsage(unknown);
        QCOMPARE(MemoryManager()->getUsage(unknown), 0LL);
        QCOMPARE(MemoryManager()->getMemoryItem(unknown, true), static_cast<IMemoryItem*>(nullptr));
    }

    void usageCounterWraps()
    {
        // The counter starts at 1 and grows per stamped use; past 9,999,999
        // every stamp becomes 1 and new uses outrank them all.
        CTestMemoryItem old(8), recent(8);
        const long long id = recent.getMemoryItemId();
        long long stamp = 0;
        // Earlier tests have already moved the shared counter, so the loop runs until the stamp
        // reaches the last value before the wrap, whatever it started from.
        while (stamp < 9999999) {
            MemoryManager()->getMemoryItem(id, true);  // counts without wrapping
            stamp = recent.getUsageStamp();
        }
        // The wrap resets the stamps of all items to 1, including the one being used, and the next
        // use gets 2. That is where ties at 1 come from in the eviction order.
        MemoryManager()->AddUsage(old.getMemoryItemId());  // stamps 10,000,000
        QCOMPARE(old.getUsageStamp(), 1LL);
        QCOMPARE(recent.getUsageStamp(), 1LL);
        MemoryManager()->AddUsage(id);
        QCOMPARE(recent.getUsageStamp(), 2LL);
    }

    void proxyRemovalKeepsWrappedItem()
    {
        // A proxy answers the id of the item it wraps; removing the proxy
        // must not unregister the wrapped item.
        class CProxy : public CMemoryItem
        {
        public:
            // The pointer is set before the registration, because the id is answered through it.
            explicit CProxy(IMemoryItem* wrapped) : m_wrapped(wrapped) { MemoryManager()->AddMemoryItem(this); }
            // Unregisters here and not in a base class: once this destructor is done, a virtual
            // call for the id no longer reaches the override.
            ~CProxy() override { MemoryManager()->RemoveMemoryItem(this); }
            long long getMemoryItemId() const override { return m_wrapped->getMemoryItemId(); }
            long long MemoryUsage() const override { return m_wrapped->MemoryUsage(); }

        private:
            IMemoryItem* m_wrapped;
        };
        CTestMemoryItem wrapped(128);
        QCOMPARE(MemoryManager()->LoadMemoryItem(&wrapped), int(TASK_SUCCESS));
        {
            // The inner block destroys the proxy before the checks, while the wrapped item is
            // still alive and loaded with its 128 bytes.
            CProxy proxy(&wrapped);
        }
        QCOMPARE(MemoryManager()->getMemoryItem(wrapped.getMemoryItemId(), false), static_cast<IMemoryItem*>(&wrapped));
        QCOMPARE(MemoryManager()->getMemoryUsageTotal(), 128LL);
    }

    void freeMemoryText_data()
    {
        QTest::addColumn<bool>("vmStat");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<long long>("freeBytes");
        const QByteArray vmStat =
            "Mach Virtual Memory Statistics: (page size of 16384 bytes)\n"
            "Pages free:                               12345.\n"
            "Pages active:                            400123.\n"
            "Pages inactive:\t                        398000.\n";
        // Page size times free pages: 16384 * 12345 = 202,260,480 bytes. The LL keeps the value a
        // long long, which the column type requires.
        QTest::newRow("vm_stat") << true << vmStat << true << 16384LL * 12345;
        // The text is copied first because replace changes the array it is called on, and the
        // other rows need the original.
        QTest::newRow("vm_stat without free pages")
            << true << QByteArray(vmStat).replace("Pages free:", "Pages gone:") << false << 0LL;
        QTest::newRow("vm_stat without page size")
            << true << QByteArray(vmStat).replace("(page size of ", "(pages of ") << false << 0LL;
        // Two lines with the marker are refused instead of one of them being picked.
        QTest::newRow("vm_stat with the marker twice")
            << true << vmStat + "Pages free: 7.\n" << false << 0LL;
        QTest::newRow("vm_stat empty") << true << QByteArray() << false << 0LL;
        // The figure comes from MemAvailable, not from MemFree, and one kB counts as 1024 bytes:
        // 9876543 * 1024 = 10,113,580,032, more than 32 bits can hold.
        QTest::newRow("meminfo")
            << false << QByteArray("MemTotal:       16314208 kB\nMemFree:         1021024 kB\n"
                                   "MemAvailable:    9876543 kB\nBuffers:          123 kB\n")
            << true << 9876543LL * 1024;
        QTest::newRow("meminfo without MemAvailable") << false << QByteArray("MemFree: 10 kB\n") << false << 0LL;
        QTest::newRow("meminfo garbled") << false << QByteArray("MemAvailable: lots\n") << false << 0LL;
    }
    void freeMemoryText()
    {
        QFETCH(bool, vmStat);
        QFETCH(QByteArray, text);
        QFETCH(bool, ok);
        QFETCH(long long, freeBytes);
        long long parsed = 0;
        QCOMPARE(vmStat ? CMemoryManager::ParseVmStat(text, parsed) : CMemoryManager::ParseMemInfo(text, parsed), ok);
        // After a failed parse only the return value is checked, so the content of parsed is left
        // open.
        if (ok)
            QCOMPARE(parsed, freeBytes);
    }

    void memoryInfoOfThisMachine()
    {
        CTestMemoryItem item(256);
        QCOMPARE(MemoryManager()->LoadMemoryItem(&item), int(TASK_SUCCESS));
        const IVector3D info = MemoryManager()->getMemoryInfo();
        QCOMPARE(info.x, 0LL);
        // This value depends on the machine the test runs on, so it is only required to be
        // positive. The z value is the manager's own account, here the one loaded item.
        QVERIFY(info.y > 0);
        QCOMPARE(info.z, 256LL);
    }
};

// Runs the tests with a QCoreApplication and without a GUI. The moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestMemoryManager)
#include "tst_memorymanager.moc"
