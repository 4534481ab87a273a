// Background tasks: loading one item and lists of items on the thread pool,
// results and their precedence, progress, aborting, task lifetimes, and
// computations waited for inside a window command's scope.
#include "support/testmemoryitem.h"

#include "io/computationtask.h"
#include "io/dataservices.h"
#include "io/loaddatatask.h"
#include "io/loadmemoryitemtask.h"
#include "io/memorymanager.h"
#include "io/taskmanager.h"
#include "io/taskprogress.h"
#include "io/taskrun.h"

#include <QEventLoop>
#include <QPointer>
#include <QScopeGuard>
#include <QThreadPool>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <mutex>
#include <vector>

using Items = std::vector<std::unique_ptr<CTestMemoryItem>>;

namespace {

class CRecorder : public CTaskCreator
{
public:
    void TaskFinished(qint64 nTaskId, TaskStatus_e eStatus) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ends.append({nTaskId, eStatus});
    }
    QVector<QPair<qint64, TaskStatus_e>> ends()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_ends;
    }

private:
    std::mutex m_mutex;
    QVector<QPair<qint64, TaskStatus_e>> m_ends;
};

// The busy window of the tasks, in place of the program's dialog: it keeps
// its texts, runs a local event loop while shown, and aborts its task when
// told to as the dialog's button would.
class CTestProgress : public QObject, public ITaskProgress
{
public:
    explicit CTestProgress(const std::function<void()>& abort) : m_abort(abort) { created().append(this); }

    static QList<QPointer<CTestProgress>>& created()
    {
        static QList<QPointer<CTestProgress>> windows;
        return windows;
    }

    // The button of the window.
    void clickAbort()
    {
        if (m_abort)
            m_abort();
    }

    void setCancelButtonText(const QString& text) override { m_cancelText = text; }
    void setLabelText(const QString& text) override { m_label = text; }
    void setRange(int minimum, int maximum) override
    {
        m_minimum = minimum;
        m_maximum = maximum;
    }
    int maximum() const override { return m_maximum; }
    void setMaximum(int maximum) override { m_maximum = maximum; }
    int value() const override { return m_value; }
    void setValue(int value) override { m_value = value; }
    void exec() override
    {
        if (!m_finished)
            m_loop.exec();
    }
    void show() override { m_shown = true; }
    void finish() override
    {
        m_finished = true;
        m_abort = nullptr;
        m_loop.quit();
        deleteLater();
    }

    QString m_cancelText;
    QString m_label;
    int m_minimum = -1;
    int m_maximum = -1;
    int m_value = 0;
    bool m_finished = false;
    bool m_shown = false;

private:
    std::function<void()> m_abort;
    QEventLoop m_loop;
};

// Progress as a task reports it, from whichever thread does the work.
class CProgressLog
{
public:
    void watch(CTask* task)
    {
        QObject::connect(task, &CTask::ProgressChanged, task, [this](qint64 done, qint64 total) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done.append(int(done));
            m_totals.append(int(total));
        }, Qt::DirectConnection);
    }
    QVector<int> done()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_done;
    }
    QVector<int> totals()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_totals;
    }

private:
    std::mutex m_mutex;
    QVector<int> m_done;
    QVector<int> m_totals;
};

// After QCoreApplication::exit every event loop of the thread ends at once
// until the application's own loop has run again: it runs for a moment.
void endTheQuit()
{
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

QVector<CMemoryItem*> itemList(const Items& items)
{
    QVector<CMemoryItem*> list;
    for (const auto& item : items)
        list.append(item.get());
    return list;
}

} // namespace

class TestTasks : public QObject
{
    Q_OBJECT

    long long m_liveTasks = 0;

private slots:
    void initTestCase()
    {
        installDataServices();
        ITaskProgress::installFactory(
            [](const std::function<void()>& abort) -> ITaskProgress* { return new CTestProgress(abort); });
    }
    void cleanupTestCase() { ITaskProgress::installFactory({}); }
    void init() { m_liveTasks = CTask::getLiveTaskCount(); }
    void cleanup()
    {
        // Every task is destroyed once its end has been handled.
        QTRY_COMPARE_WITH_TIMEOUT(CTask::getLiveTaskCount(), m_liveTasks, 20000);
        QCOMPARE(MemoryManager()->getMemoryUsageTotal(), 0LL);
    }

    void loadOneItem_data()
    {
        QTest::addColumn<bool>("knownId");
        QTest::addColumn<int>("itemResult");
        QTest::addColumn<long long>("heap");
        QTest::addColumn<int>("expected");
        QTest::newRow("loads the item") << true << int(TASK_SUCCESS) << -1LL << int(TASK_SUCCESS);
        QTest::newRow("no item has the id") << false << int(TASK_SUCCESS) << -1LL << int(TASK_FAILED);
        QTest::newRow("the item cannot be loaded") << true << int(TASK_FAILED) << -1LL << int(TASK_FAILED);
        QTest::newRow("no memory for the item") << true << int(TASK_SUCCESS) << 10LL << int(TASK_OUT_OF_MEMORY);
    }
    void loadOneItem()
    {
        QFETCH(bool, knownId);
        QFETCH(int, itemResult);
        QFETCH(long long, heap);
        QFETCH(int, expected);
        CTestHeap testHeap(heap);
        CTestMemoryItem item(100, &testHeap);
        item.setResult(itemResult);
        const long long id = knownId ? item.getMemoryItemId() : item.getMemoryItemId() + 1000000;

        CRecorder recorder;
        auto* task = new CLoadMemoryItemTask(&recorder, id);
        QPointer<CLoadMemoryItemTask> alive(task);
        const long long taskId = task->getTaskId();
        QCOMPARE(TaskManager()->Task(taskId), static_cast<CTask*>(task));
        task->Start();
        QTRY_COMPARE_WITH_TIMEOUT(recorder.ends().size(), 1, 20000);
        QCOMPARE(recorder.ends()[0].first, taskId);
        QCOMPARE(int(recorder.ends()[0].second), expected);
        QCOMPARE(item.isLoaded(), expected == TASK_SUCCESS);
        QCOMPARE(MemoryManager()->getUsage(item.getMemoryItemId()), 0LL);  // its use was given back
        QCOMPARE(TaskManager()->Task(taskId), static_cast<CTask*>(nullptr));
        QTRY_VERIFY(alive.isNull());
    }

    void startWithLocalEventLoop_data()
    {
        QTest::addColumn<bool>("wait");
        QTest::newRow("waiting for the work") << true;
        QTest::newRow("not waiting for the work") << false;
    }
    void startWithLocalEventLoop()
    {
        // Start returns only after the end has been reported.
        QFETCH(bool, wait);
        CTestMemoryItem item(100);
        item.beforeLoad = []() { QThread::msleep(20); };
        CRecorder recorder;
        auto* task = new CLoadMemoryItemTask(&recorder, item.getMemoryItemId());
        task->setUseEventLoop(true);
        task->setWaitForFinished(wait);
        task->Start();
        QCOMPARE(recorder.ends().size(), 1);
        QCOMPARE(recorder.ends()[0].second, TASK_SUCCESS);
        QVERIFY(item.isLoaded());
    }

    void loadList_data()
    {
        QTest::addColumn<bool>("wait");
        QTest::addColumn<QVector<int>>("failing");  // item index, result, ...
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("poolThreads");  // 0: the machine's own count
        QTest::newRow("all load") << false << QVector<int>{} << int(TASK_SUCCESS) << 0;
        QTest::newRow("all load, Start waits") << true << QVector<int>{} << int(TASK_SUCCESS) << 0;
        QTest::newRow("all load, pool of one thread") << false << QVector<int>{} << int(TASK_SUCCESS) << 1;
        QTest::newRow("one out of memory") << false << QVector<int>{20, TASK_OUT_OF_MEMORY} << int(TASK_OUT_OF_MEMORY) << 0;
        QTest::newRow("out of memory, then failed")
            << false << QVector<int>{10, TASK_OUT_OF_MEMORY, 30, TASK_FAILED} << int(TASK_FAILED) << 0;
        QTest::newRow("failed, then out of memory")
            << true << QVector<int>{10, TASK_FAILED, 30, TASK_OUT_OF_MEMORY} << int(TASK_FAILED) << 0;
        QTest::newRow("unsupported items pass")
            << false << QVector<int>{7, TASK_NOT_SUPPORTED, 8, TASK_NOT_SUPPORTED} << int(TASK_SUCCESS) << 0;
    }
    void loadList()
    {
        QFETCH(bool, wait);
        QFETCH(QVector<int>, failing);
        QFETCH(int, expected);
        QFETCH(int, poolThreads);
        QThreadPool* pool = QThreadPool::globalInstance();
        const int oldMax = pool->maxThreadCount();
        if (poolThreads > 0) {
            pool->waitForDone();  // no idle threads left over to wake
            pool->setMaxThreadCount(poolThreads);
        }
        auto restorePool = qScopeGuard([&]() { pool->setMaxThreadCount(oldMax); });

        Items items;
        for (int i = 0; i < 50; ++i)
            items.push_back(std::make_unique<CTestMemoryItem>(64, nullptr, i));
        for (int k = 0; k < failing.size(); k += 2)
            items[failing[k]]->setResult(failing[k + 1]);
        for (int i = 45; i < 50; ++i)  // already loaded: not loaded again
            QCOMPARE(MemoryManager()->LoadMemoryItem(items[i].get()), int(TASK_SUCCESS));

        CRecorder recorder;
        auto* task = new CLoadDataTask(&recorder, itemList(items));
        QCOMPARE(task->SubTasksAmountList(itemList(items)), 45LL);
        CTestProgress::created().clear();
        task->EnableProgressDialog();
        QCOMPARE(CTestProgress::created().size(), 1);
        QPointer<CTestProgress> window = CTestProgress::created().first();
        QCOMPARE(window->m_label, QString("Task Progress Dialog"));
        QCOMPARE(window->m_cancelText, QString("Abort"));
        CProgressLog progress;
        progress.watch(task);
        task->setWaitForFinished(wait);
        const long long taskId = task->getTaskId();
        task->Start();

        QTRY_COMPARE_WITH_TIMEOUT(recorder.ends().size(), 1, 30000);
        QTRY_VERIFY(!window); // closed and deleted with the end
        QCOMPARE(recorder.ends()[0].first, taskId);
        QCOMPARE(int(recorder.ends()[0].second), expected);

        // One step per item that had to be loaded.
        QVector<int> steps(46);
        std::iota(steps.begin(), steps.end(), 0);
        QCOMPARE(progress.done(), steps);
        QCOMPARE(progress.totals(), QVector<int>(46, 45));
        if (expected == TASK_SUCCESS)
            for (int i = 0; i < 50; ++i)
                QVERIFY(failing.contains(i) || items[i]->isLoaded());

        // Every item was loaded once, except those that cannot be (a load
        // out of memory may also free the others again).
        for (int i = 0; i < 50; ++i) {
            const bool fails = failing.contains(i) && failing.indexOf(i) % 2 == 0;
            QCOMPARE(items[i]->fills(), fails ? 0 : 1);
            QCOMPARE(MemoryManager()->getUsage(items[i]->getMemoryItemId()), 0LL);
        }
        QCOMPARE(TaskManager()->Task(taskId), static_cast<CTask*>(nullptr));
    }

    void abortList_data()
    {
        QTest::addColumn<bool>("failFirst");
        QTest::addColumn<int>("expected");
        QTest::newRow("aborted") << false << int(TASK_ABORTED);
        QTest::newRow("aborted after a failure") << true << int(TASK_FAILED);
    }
    void abortList()
    {
        // The dialog's abort button stops the loads that have not started.
        QFETCH(bool, failFirst);
        QFETCH(int, expected);
        Items items;
        for (int i = 0; i < 50; ++i) {
            items.push_back(std::make_unique<CTestMemoryItem>(64, nullptr, i));
            items.back()->beforeLoad = []() { QThread::msleep(10); };
        }
        if (failFirst)
            items[0]->setResult(TASK_FAILED);

        CRecorder recorder;
        auto* task = new CLoadDataTask(&recorder, itemList(items));
        CTestProgress::created().clear();
        task->EnableProgressDialog();
        task->setLabelText("Loading");
        task->setCancelButtonText("Stop");
        QCOMPARE(CTestProgress::created().size(), 1);
        QPointer<CTestProgress> window = CTestProgress::created().first();
        QCOMPARE(window->m_label, QString("Loading"));
        QCOMPARE(window->m_cancelText, QString("Stop"));
        QTimer::singleShot(150, window, &CTestProgress::clickAbort);
        task->setWaitForFinished(false);
        task->Start();

        QTRY_COMPARE_WITH_TIMEOUT(recorder.ends().size(), 1, 30000);
        QCOMPARE(int(recorder.ends()[0].second), expected);
        int loaded = 0;
        for (const auto& item : items)
            loaded += item->isLoaded() ? 1 : 0;
        QVERIFY2(loaded < 49, qPrintable(QString("%1 items loaded").arg(loaded)));
    }

    // A computation asked for inside a window command's scope runs on a
    // thread of its own while the application's thread handles its events
    // (one posted before, as a paint is); outside one, or asked for again
    // from those events, it
    // runs in place. A long one shows the busy window with the scope's
    // label; its button stops the computation and the scope's later ones
    // do not start; the program quitting ends the wait only once the
    // computation, which uses its caller's data, has ended.
    void computationsOfAScope_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("outside a scope") << "outside";
        QTest::newRow("in a scope") << "scope";
        QTest::newRow("asked for again while waited for") << "nested";
        QTest::newRow("stopped with the busy window's button") << "stop";
        // What the computation asks for in turn, on its own thread (a
        // formula's values their gradient field), stops with it.
        QTest::newRow("stopped inside a computation it asked for") << "inner";
        QTest::newRow("program quits") << "quit";
    }
    void computationsOfAScope()
    {
        QFETCH(QString, how);
        CTestProgress::created().clear();
        const QThread* application = QThread::currentThread();
        const bool scoped = how != QLatin1String("outside");
        std::unique_ptr<CComputationTask::CScope> scope;
        if (scoped)
            scope = std::make_unique<CComputationTask::CScope>(QStringLiteral("Computing vorticity..."));
        std::atomic<bool> ran{false}, ranElsewhere{false};
        bool eventRan = false, nestedHere = false;
        const bool inner = how == QLatin1String("inner");
        const bool waits = how == QLatin1String("stop") || inner || how == QLatin1String("quit");
        std::atomic<bool> innerStopped{false};
        int written = 0;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [&] {
            eventRan = true;
            if (how == QLatin1String("nested"))
                CComputationTask::run([&](const std::atomic<bool>&) {
                    nestedHere = QThread::currentThread() == application;
                    return true;
                });
        }, Qt::QueuedConnection);
        QTimer watch;
        watch.setInterval(20);
        connect(&watch, &QTimer::timeout, [&] {
            if (CTestProgress::created().isEmpty() || !CTestProgress::created().first())
                return;
            if (how == QLatin1String("stop") || inner)
                CTestProgress::created().first()->clickAbort();
            else if (how == QLatin1String("quit"))
                QCoreApplication::exit(0);
        });
        watch.start();
        const bool result = CComputationTask::run([&](const std::atomic<bool>& stop) {
            ran = true;
            ranElsewhere = QThread::currentThread() != application;
            // A long one runs until it is told to stop (at most 20 s).
            const auto untilStopped = [waits](const std::atomic<bool>& told) {
                for (int n = 0; waits && !told.load() && n < 2000; ++n)
                    QThread::msleep(10);
            };
            if (inner) {
                CComputationTask::run([&](const std::atomic<bool>& innerStop) {
                    untilStopped(innerStop);
                    // As the scope's own checks on this thread see it.
                    innerStopped = innerStop.load() && CComputationTask::CScope::stopped();
                    return !innerStop.load();
                });
                // Once more when stopped: not started.
                bool again = false;
                CComputationTask::run([&](const std::atomic<bool>&) { return again = true; });
                innerStopped = innerStopped && !again;
            }
            untilStopped(stop);
            if (waits)
                QThread::msleep(50);
            written = 1;
            return !stop.load();
        });
        watch.stop();
        QVERIFY(ran.load());
        QCOMPARE(written, 1);
        QCOMPARE(ranElsewhere.load(), scoped);
        QCOMPARE(eventRan, scoped);
        QCOMPARE(result, !waits);
        if (how == QLatin1String("nested"))
            QVERIFY(nestedHere);
        if (waits) {
            QCOMPARE(CTestProgress::created().size(), 1);
            QCOMPARE(CTestProgress::created().first() ? CTestProgress::created().first()->m_label
                                                      : QStringLiteral("Computing vorticity..."),
                     QStringLiteral("Computing vorticity..."));
        }
        if (inner)
            QVERIFY(innerStopped.load());
        if (how == QLatin1String("stop") || inner) {
            QVERIFY(CComputationTask::CScope::stopped());
            bool again = false;
            QVERIFY(!CComputationTask::run([&](const std::atomic<bool>&) { return again = true; }));
            QVERIFY(!again);
        }
        scope.reset();
        QVERIFY(!CComputationTask::CScope::stopped());
        QCoreApplication::processEvents();
        if (how == QLatin1String("quit"))
            endTheQuit();
    }

    // A scope's computations, each shorter than the busy window's moment,
    // all of them longer: one window, shown once they have taken the moment
    // in all and kept from one to the next, with the scope's steps; its
    // button stops the one running and the rest do not start.
    void computationsOfAScopeShareOneWindow_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::newRow("to the end") << false;
        QTest::newRow("stopped with the busy window's button") << true;
    }
    void computationsOfAScopeShareOneWindow()
    {
        QFETCH(bool, stop);
        CTestProgress::created().clear();
        const int count = 12;
        int ran = 0, maximum = -1, value = -1;
        bool shown = false;
        QTimer watch;
        watch.setInterval(10);
        connect(&watch, &QTimer::timeout, [&] {
            if (CTestProgress::created().isEmpty() || !CTestProgress::created().first())
                return;
            CTestProgress* window = CTestProgress::created().first();
            shown = window->m_shown;
            maximum = window->m_maximum;
            value = window->m_value;
            if (stop && value >= 8)
                window->clickAbort();
        });
        watch.start();
        {
            const CComputationTask::CScope scope(QStringLiteral("Computing vorticity..."));
            for (int n = 0; n < count; ++n) {
                CComputationTask::CScope::setSteps(n, count);
                CComputationTask::run([&](const std::atomic<bool>& stopped) {
                    ++ran;
                    for (int t = 0; t < 10 && !stopped.load(); ++t)
                        QThread::msleep(10);
                    return !stopped.load();
                });
            }
            QCOMPARE(CComputationTask::CScope::stopped(), stop);
            QCOMPARE(CTestProgress::created().size(), 1);
            QVERIFY(CTestProgress::created().first());
            QVERIFY(!CTestProgress::created().first()->m_finished);
            QCOMPARE(CTestProgress::created().first()->m_label, QStringLiteral("Computing vorticity..."));
        }
        watch.stop();
        // Closed with the scope.
        QVERIFY(!CTestProgress::created().first() || CTestProgress::created().first()->m_finished);
        QVERIFY(shown);
        QCOMPARE(maximum, count);
        if (stop) {
            QVERIFY2(ran >= 9 && ran < count, qPrintable(QString::number(ran)));
        } else {
            QCOMPARE(ran, count);
            QVERIFY(value >= 5);
        }
    }

    // A task run for a caller that waits: a quick one shows no busy window;
    // a longer one shows it after a moment with the label, the button's text
    // and the work's progress, and closes it at the end; the button aborts
    // the task; and a quit of the program ends the wait, the task asked to
    // stop and its end told no one.
    void runForACaller_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("expected");
        QTest::newRow("quick") << 1 << "" << int(TASK_SUCCESS);
        QTest::newRow("long") << 60 << "" << int(TASK_SUCCESS);
        QTest::newRow("aborted") << 60 << "abort" << int(TASK_ABORTED);
        QTest::newRow("program quits") << 60 << "quit" << int(TASK_ABORTED);
    }
    void runForACaller()
    {
        QFETCH(int, items);
        QFETCH(QString, how);
        QFETCH(int, expected);
        Items list;
        for (int i = 0; i < items; ++i) {
            list.push_back(std::make_unique<CTestMemoryItem>(64, nullptr, i));
            list.back()->beforeLoad = []() { QThread::msleep(10); };
        }
        CTestProgress::created().clear();
        int seenMaximum = 0;
        QString seenTexts;
        QTimer watch;
        watch.setInterval(20);
        connect(&watch, &QTimer::timeout, [&] {
            if (CTestProgress::created().isEmpty() || !CTestProgress::created().first())
                return;
            CTestProgress* window = CTestProgress::created().first();
            seenMaximum = std::max(seenMaximum, window->m_maximum);
            seenTexts = window->m_label + QLatin1Char('|') + window->m_cancelText;
            if (how == QLatin1String("abort"))
                window->clickAbort();
            else if (how == QLatin1String("quit"))
                QCoreApplication::exit(0);
        });
        watch.start();
        TaskStatus_e status = TASK_PENDING;
        {
            CTaskRun run;
            status = run.run(new CLoadDataTask(&run, itemList(list)), QStringLiteral("Loading"),
                             QStringLiteral("Cancel"));
        }
        watch.stop();
        QCOMPARE(int(status), expected);
        if (items == 1) {
            QVERIFY(CTestProgress::created().isEmpty());
            return;
        }
        QCOMPARE(CTestProgress::created().size(), 1);
        QCOMPARE(seenTexts, QStringLiteral("Loading|Cancel"));
        QVERIFY(!CTestProgress::created().first() || CTestProgress::created().first()->m_finished);
        if (how.isEmpty())
            QCOMPARE(seenMaximum, items);
        // The task ends on its own; nothing reports to the run, which is gone.
        QTRY_COMPARE_WITH_TIMEOUT(CTask::getLiveTaskCount(), m_liveTasks, 20000);
        if (how.isEmpty())
            for (const auto& item : list)
                QVERIFY(item->isLoaded());
    }

    void registry()
    {
        CRecorder recorder;
        auto* first = new CLoadMemoryItemTask(&recorder, -1);
        auto* second = new CLoadDataTask(&recorder, {});
        QCOMPARE(second->getTaskId(), first->getTaskId() + 1);
        QCOMPARE(TaskManager()->Task(second->getTaskId()), static_cast<CTask*>(second));
        QCOMPARE(TaskManager()->Task(second->getTaskId() + 100), static_cast<CTask*>(nullptr));
        TaskManager()->AbortTask(second->getTaskId() + 100);

        QPointer<CTask> removed(first);
        const long long firstId = first->getTaskId();
        TaskManager()->RemoveTask(first);
        QVERIFY(removed.isNull());
        QCOMPARE(TaskManager()->Task(firstId), static_cast<CTask*>(nullptr));
        CRecorder notATask;
        TaskManager()->RemoveTask(reinterpret_cast<CTask*>(&notATask));  // compared, never used
        TaskManager()->RemoveTask(second);
        QVERIFY(recorder.ends().isEmpty());

        // A task its owner deletes leaves the registry: no dangling entry to
        // hand out, none to delete again when the program ends.
        auto* owned = new CLoadDataTask(&recorder, {});
        const long long ownedId = owned->getTaskId();
        delete owned;
        QCOMPARE(TaskManager()->Task(ownedId), static_cast<CTask*>(nullptr));
    }
};

QTEST_MAIN(TestTasks)
#include "tst_tasks.moc"
