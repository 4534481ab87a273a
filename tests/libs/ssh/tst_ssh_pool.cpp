// The connection pool against a real sshd: sharing in one thread, new
// connections for other threads, release into the idle list or deletion,
// the idle sweep with a short period, forced renewal, a dropped idle
// connection, and the hand-over of an idle connection to other threads while
// the application thread takes the pool's locks itself.
#include "support/sshdfixture.h"
#include "support/sshdsession.h"

#include <libs/ssh/sshconnection.h>
#include <libs/ssh/sshconnectionmanager.h>
#include <libs/ssh/sshremoteprocess.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tst_ssh_pool {

using namespace Ssh;
using SshdSession::waitFor;

namespace {

const char PoolAssert[] = "Soft assert at src/libs/ssh/sshconnectionmanager:\\d+";

SshConnection *connected(const SshConnectionParameters &p)
{
    SshConnection *c = acquireConnection(p);
    if (c->state() == SshConnection::Unconnected)
        c->connectToHost();
    waitFor([c] { return c->state() == SshConnection::Connected || c->errorState() != SshErrorNone; }, 60000);
    return c;
}

// Aborts the test program when a step hangs (a deadlock would otherwise
// hold the whole suite until its time limit).
class Watchdog
{
public:
    explicit Watchdog(int seconds)
        : m_thread([this, seconds] {
              std::unique_lock<std::mutex> lock(m_mutex);
              if (!m_done.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_finished; }))
                  qFatal("Watchdog: the pool hand-over did not finish in %d s", seconds);
          })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_thread;
};

// Runs f in a thread of its own while this thread's events are processed
// (the pool's hand-over needs them), then joins it.
void runInThread(const std::function<void()> &f)
{
    std::atomic<bool> finished{false};
    std::thread t([&] {
        f();
        finished = true;
    });
    waitFor([&] { return finished.load(); }, 120000);
    t.join();
}

} // namespace

class SshPoolTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void sharedInOneThreadIdleAfterLastRelease();
    void otherThreadGetsItsOwn();
    void releaseOfUnacquiredIsIgnored();
    void releaseDeletesBrokenKeepsConnected();
    void duplicateIsDeletedAtRelease();
    void sweepDeletesAfterSecondPass();
    void forceNewConnection();
    void droppedIdleConnectionIsDeleted();
    void handOverToOtherThreads();

private:
    SshConnectionParameters params() const { return SshdSession::parameters(*m_sshd); }
    std::unique_ptr<SshdFixture> m_sshd;
    QString m_error;
};

void SshPoolTest::initTestCase()
{
    REQUIRE_SSHD();
    m_sshd.reset(new SshdFixture);
    QVERIFY2(SshdSession::start(*m_sshd, &m_error), qPrintable(m_error));
}

void SshPoolTest::init()
{
    if (m_sshd)
        Ssh::forceNewConnection(params()); // no idle connection from the test before
    Internal::SshConnectionManager::instance().setSweepInterval(150000);
    QTest::qWait(50);
}

void SshPoolTest::cleanupTestCase()
{
    if (m_sshd)
        Ssh::forceNewConnection(params());
    m_sshd.reset();
}

void SshPoolTest::sharedInOneThreadIdleAfterLastRelease()
{
    SshConnection *a = connected(params());
    SshConnection *b = acquireConnection(params());
    QCOMPARE(b, a);
    releaseConnection(a);
    // Still held once: another thread must not be handed it.
    SshConnection *fromThread = nullptr;
    runInThread([&] {
        fromThread = acquireConnection(params());
        releaseConnection(fromThread);
    });
    QVERIFY(fromThread != a);
    releaseConnection(b);
    // Idle now, and connected: the next acquisition takes it again.
    SshConnection *again = acquireConnection(params());
    QCOMPARE(again, a);
    QCOMPARE(int(again->state()), int(SshConnection::Connected));
    releaseConnection(again);
}

void SshPoolTest::otherThreadGetsItsOwn()
{
    SshConnection *mine = acquireConnection(params());
    SshConnection *theirs = nullptr;
    bool ownThread = false;
    runInThread([&] {
        theirs = acquireConnection(params());
        ownThread = theirs->thread() == QThread::currentThread();
        releaseConnection(theirs); // unconnected: deleted
    });
    QVERIFY(ownThread);
    QVERIFY(theirs && theirs != mine);
    releaseConnection(mine);
}

void SshPoolTest::releaseOfUnacquiredIsIgnored()
{
    SshConnection stranger(params());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(PoolAssert));
    releaseConnection(&stranger);
    SshConnection *c = acquireConnection(params());
    QVERIFY(c != &stranger);
    releaseConnection(c);
}

void SshPoolTest::releaseDeletesBrokenKeepsConnected()
{
    QPointer<SshConnection> unconnected = acquireConnection(params());
    releaseConnection(unconnected);
    QVERIFY(waitFor([&] { return unconnected.isNull(); }, 5000));

    QPointer<SshConnection> c = connected(params());
    const auto proc = c->createRemoteProcess("cat"); // ends at the EOF of the close
    QSignalSpy started(proc.data(), &SshRemoteProcess::started);
    proc->start();
    QVERIFY(started.wait(30000));
    QCOMPARE(c->channelCount(), 1);
    releaseConnection(c);
    QVERIFY(waitFor([&] { return c->channelCount() == 0; }, 10000)); // closed, the server agreed
    QVERIFY(!c.isNull());
    QCOMPARE(int(c->state()), int(SshConnection::Connected));
    QCOMPARE(acquireConnection(params()), c.data());
    releaseConnection(c);
}

void SshPoolTest::duplicateIsDeletedAtRelease()
{
    QPointer<SshConnection> first = connected(params());
    // A second connected one with equal parameters, made and given back by another thread.
    QPointer<SshConnection> second;
    runInThread([&] {
        SshConnection *c = acquireConnection(params());
        second = c;
        {
            QEventLoop loop;
            QObject::connect(c, &SshConnection::connected, &loop, &QEventLoop::quit);
            QObject::connect(c, &SshConnection::error, &loop, &QEventLoop::quit);
            c->connectToHost();
            loop.exec();
        }
        releaseConnection(c); // goes idle, in the application thread
    });
    QVERIFY(!second.isNull());
    QCOMPARE(int(second->state()), int(SshConnection::Connected));
    QVERIFY(second->thread() == QThread::currentThread());
    releaseConnection(first); // an idle one with equal parameters exists
    QVERIFY(waitFor([&] { return first.isNull(); }, 5000));
    QCOMPARE(acquireConnection(params()), second.data());
    releaseConnection(second);
}

void SshPoolTest::sweepDeletesAfterSecondPass()
{
    QPointer<SshConnection> c = connected(params());
    releaseConnection(c);
    Internal::SshConnectionManager::instance().setSweepInterval(300);
    QVERIFY(!c.isNull());
    QVERIFY(waitFor([&] { return c.isNull(); }, 5000));
}

void SshPoolTest::forceNewConnection()
{
    QPointer<SshConnection> idle = connected(params());
    releaseConnection(idle);
    QPointer<SshConnection> held = acquireConnection(params());
    QCOMPARE(held.data(), idle.data());
    QPointer<SshConnection> other = connected(SshdSession::parameters(*m_sshd)); // same: shared
    QCOMPARE(other.data(), held.data());
    releaseConnection(other);

    // One idle, one held: make the idle one first.
    QPointer<SshConnection> idle2;
    runInThread([&] {
        SshConnection *c = acquireConnection(params());
        idle2 = c;
        {
            QEventLoop loop;
            QObject::connect(c, &SshConnection::connected, &loop, &QEventLoop::quit);
            QObject::connect(c, &SshConnection::error, &loop, &QEventLoop::quit);
            c->connectToHost();
            loop.exec();
        }
        releaseConnection(c);
    });
    QVERIFY(!idle2.isNull());

    Ssh::forceNewConnection(params());
    QVERIFY(waitFor([&] { return idle2.isNull(); }, 5000));
    SshConnection *fresh = acquireConnection(params());
    QVERIFY(fresh != held.data());
    releaseConnection(fresh);
    releaseConnection(held); // deprecated: deleted instead of going idle
    QVERIFY(waitFor([&] { return held.isNull(); }, 5000));
}

void SshPoolTest::droppedIdleConnectionIsDeleted()
{
    QPointer<SshConnection> c = connected(params());
    releaseConnection(c);
    QCOMPARE(int(c->state()), int(SshConnection::Connected));
    QVERIFY(SshdSession::killSessionServers(*m_sshd) > 0);
    // The servers are killed with their process groups, so that a session
    // process forked during the scan of /proc goes as well (killed alone, its
    // parent would leave it serving the connection, out of reach of a later
    // scan); they are killed again every two seconds until the connection
    // has gone.
    QElapsedTimer sinceKill;
    sinceKill.start();
    QVERIFY(waitFor(
        [&] {
            if (c.isNull())
                return true;
            if (sinceKill.elapsed() > 2000) {
                SshdSession::killSessionServers(*m_sshd);
                sinceKill.restart();
            }
            return false;
        },
        60000));
}

// Threads ask for the idle connection at once while the application thread
// takes and gives back connections itself: exactly one thread gets it, moved
// to its thread, and nobody waits for ever.
void SshPoolTest::handOverToOtherThreads()
{
    for (int round = 0; round < 3; ++round) {
        Watchdog watchdog(90);
        SshConnection *idle = connected(params());
        QCOMPARE(int(idle->state()), int(SshConnection::Connected));
        releaseConnection(idle);

        const int threads = 4;
        std::atomic<int> gotIdle{0};
        std::atomic<int> done{0};
        std::atomic<int> holding{0};
        std::atomic<bool> wrongThread{false};
        std::vector<std::thread> workers;
        for (int i = 0; i < threads; ++i) {
            workers.emplace_back([&] {
                SshConnection *c = acquireConnection(params());
                if (c->thread() != QThread::currentThread())
                    wrongThread = true;
                if (c == idle)
                    ++gotIdle;
                // All hold theirs at once before any gives one back.
                ++holding;
                while (holding.load() < threads)
                    QThread::msleep(1);
                releaseConnection(c);
                ++done;
            });
        }
        // Meanwhile this thread takes the pool's locks as well (for other
        // parameters, so as not to take the idle connection itself).
        SshConnectionParameters others = params();
        others.timeout = 99;
        while (done.load() < threads) {
            SshConnection *mine = acquireConnection(others);
            QTest::qWait(1);
            releaseConnection(mine);
        }
        for (std::thread &w : workers)
            w.join();
        QCOMPARE(gotIdle.load(), 1);
        QVERIFY(!wrongThread);
        QTest::qWait(100);
    }
}

} // namespace tst_ssh_pool

using tst_ssh_pool::SshPoolTest;

QTEST_GUILESS_MAIN(SshPoolTest)
#include "tst_ssh_pool.moc"
