// The connection pool: acquisition, release, forced renewal, the clean-up of
// idle connections that dropped and the sweep of long-idle ones.
#include "sshconnectionmanager.h"

#include "sshconnection.h"
#include "sshlogging.h"

#include <QCoreApplication>
#include <QThread>

#include <set>

#if defined(ORVEL_THREAD_SANITIZER)
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();
#endif

namespace Ssh {
namespace Internal {

namespace {
const char SshConnectionManagerFile[] = "src/libs/ssh/sshconnectionmanager";

// Held around the pool's calls into Qt that post to the application thread's
// event queue from another thread (a queued call, or an object moved there
// with its pending events). Qt grows and compacts that queue, a vector, under
// a lock of its own that the thread sanitizer cannot see (Qt's futex-based
// mutex, in an uninstrumented library), while the application thread
// delivers its events; the sanitizer sees only the vector's copying and
// freeing, in Qt's code, and reports them as races with the application
// thread's compaction. It is told to ignore this thread's memory accesses
// for the length of these Qt calls alone: none of the pool's own code, nor of
// the connection's, runs inside them, and the synchronisation they do is
// still seen.
class QtEventQueueAccess
{
public:
    QtEventQueueAccess()
    {
#if defined(ORVEL_THREAD_SANITIZER)
        __tsan_ignore_thread_begin();
#endif
    }
    ~QtEventQueueAccess()
    {
#if defined(ORVEL_THREAD_SANITIZER)
        __tsan_ignore_thread_end();
#endif
    }
    QtEventQueueAccess(const QtEventQueueAccess &) = delete;
    QtEventQueueAccess &operator=(const QtEventQueueAccess &) = delete;
};

// Taken before the list lock, by each of the three functions.
std::mutex &instanceMutex()
{
    static std::mutex m;
    return m;
}

SshConnectionManager *s_instance = nullptr;

void destroyInstance()
{
    std::lock_guard<std::mutex> lock(instanceMutex());
    delete s_instance;
    s_instance = nullptr;
}

QThread *applicationThread()
{
    return QCoreApplication::instance() ? QCoreApplication::instance()->thread()
                                        : QThread::currentThread();
}
} // namespace

SshConnectionManager &SshConnectionManager::instance()
{
    // Called with the instance lock held.
    if (!s_instance) {
        s_instance = new SshConnectionManager;
        qAddPostRoutine(destroyInstance);
    }
    return *s_instance;
}

SshConnectionManager::SshConnectionManager()
{
    m_removalTimer.setParent(this);
    {
        QtEventQueueAccess queueAccess;
        moveToThread(applicationThread());
    }
    connect(&m_removalTimer, &QTimer::timeout, this,
            &SshConnectionManager::removeInactiveConnections);
    m_removalTimer.setTimerType(Qt::VeryCoarseTimer);
    m_removalTimer.setInterval(150000);
    const bool inOwnThread = thread() == QThread::currentThread();
    QtEventQueueAccess queueAccess;
    QMetaObject::invokeMethod(&m_removalTimer, QOverload<>::of(&QTimer::start),
                              inOwnThread ? Qt::DirectConnection : Qt::QueuedConnection);
}

SshConnectionManager::~SshConnectionManager()
{
    std::lock_guard<std::mutex> lock(m_listMutex);
    for (const UnacquiredConnection &c : qAsConst(m_unacquiredConnections)) {
        disconnect(c.connection, nullptr, this, nullptr);
        delete c.connection;
    }
    qDeleteAll(m_toDelete);
    SSH_SOFT_ASSERT(m_acquiredConnections.isEmpty(), SshConnectionManagerFile, {});
    SSH_SOFT_ASSERT(m_deprecatedConnections.isEmpty(), SshConnectionManagerFile, {});
}

void SshConnectionManager::setSweepInterval(int ms)
{
    QMetaObject::invokeMethod(
        &m_removalTimer, [this, ms] { m_removalTimer.start(ms); },
        thread() == QThread::currentThread() ? Qt::DirectConnection : Qt::BlockingQueuedConnection);
}

void SshConnectionManager::switchToCallerThread(SshConnection *connection, QObject *threadObj)
{
    connection->moveToThread(qobject_cast<QThread *>(threadObj));
}

// The calling thread waits, holding none of the pool's locks, while the
// manager's thread (where idle connections live, so that their state and
// channels are read by the thread that changes them) checks the connection
// and moves it. The request and its answer pass under a lock of their own
// and a condition variable, which the thread sanitizer sees as well.
SshConnectionManager::HandOver SshConnectionManager::handOver(SshConnection *connection,
                                                              QThread *caller)
{
    HandOverRequest request{connection, caller, Broken, false};
    {
        std::lock_guard<std::mutex> lock(m_handOverMutex);
        m_handOverRequests.append(&request);
    }
    {
        QtEventQueueAccess queueAccess;
        QMetaObject::invokeMethod(this, &SshConnectionManager::serveHandOvers, Qt::QueuedConnection);
    }
    std::unique_lock<std::mutex> lock(m_handOverMutex);
    m_handOverDone.wait(lock, [&request] { return request.done; });
    return request.result;
}

void SshConnectionManager::serveHandOvers()
{
    std::lock_guard<std::mutex> lock(m_handOverMutex);
    for (HandOverRequest *request : qAsConst(m_handOverRequests)) {
        SshConnection *connection = request->connection;
        if (connection->state() != SshConnection::Connected) {
            disconnect(connection, nullptr, this, nullptr);
            connection->deleteLater();
            request->result = Broken;
        } else if (connection->channelCount() != 0) {
            request->result = HasChannels;
        } else {
            switchToCallerThread(connection, request->caller);
            request->result = HandedOver;
        }
        request->done = true;
    }
    m_handOverRequests.clear();
    m_handOverDone.notify_all();
}

void SshConnectionManager::deleteLaterLocked(SshConnection *connection)
{
    m_toDelete.append(connection);
    QtEventQueueAccess queueAccess;
    QMetaObject::invokeMethod(this, &SshConnectionManager::deleteConnections, Qt::QueuedConnection);
}

void SshConnectionManager::deleteConnections()
{
    QList<SshConnection *> doomed;
    {
        std::lock_guard<std::mutex> listLock(m_listMutex);
        doomed.swap(m_toDelete);
    }
    qDeleteAll(doomed);
}

SshConnection *SshConnectionManager::acquireConnection(const SshConnectionParameters &sshParams)
{
    std::unique_lock<std::mutex> instanceLock(instanceMutex(), std::adopt_lock);
    QThread *const caller = QThread::currentThread();
    std::set<SshConnection *> passedOver;
    std::unique_lock<std::mutex> listLock(m_listMutex);

    // Already in use in this thread.
    for (SshConnection *connection : qAsConst(m_acquiredConnections)) {
        if (connection->thread() != caller || m_deprecatedConnections.contains(connection))
            continue;
        if (connection->connectionParameters() != sshParams)
            continue;
        m_acquiredConnections.append(connection);
        return connection;
    }

    // Idle. One of another thread is taken out of the list before both
    // locks are let go, so that no second caller can take it while this one
    // waits for the manager's thread; the wait itself holds no lock.
    for (int i = 0; i < m_unacquiredConnections.size(); ++i) {
        SshConnection *connection = m_unacquiredConnections.at(i).connection;
        if (passedOver.count(connection) || connection->connectionParameters() != sshParams)
            continue;
        if (connection->thread() == caller) {
            if (connection->state() != SshConnection::Connected)
                continue;
        } else if (caller != thread()) {
            m_unacquiredConnections.removeAt(i);
            listLock.unlock();
            instanceLock.unlock();
            const HandOver result = handOver(connection, caller);
            instanceLock.lock();
            listLock.lock();
            if (result == HasChannels) {
                passedOver.insert(connection);
                m_unacquiredConnections.insert(qMin(i, m_unacquiredConnections.size()),
                                               UnacquiredConnection{connection, false});
            }
            if (result != HandedOver) {
                i = -1; // the lists may have changed meanwhile
                continue;
            }
        } else {
            continue;
        }
        m_unacquiredConnections.removeOne(UnacquiredConnection{connection, false});
        m_acquiredConnections.append(connection);
        return connection;
    }

    // A new one, made in the calling thread.
    auto *connection = new SshConnection(sshParams);
    connect(connection, &SshConnection::disconnected, this, &SshConnectionManager::cleanup);
    m_acquiredConnections.append(connection);
    return connection;
}

void SshConnectionManager::disposeOf(SshConnection *connection)
{
    {
        QtEventQueueAccess queueAccess;
        connection->moveToThread(thread());
    }
    disconnect(connection, nullptr, this, nullptr);
    deleteLaterLocked(connection);
}

bool SshConnectionManager::hasIdleEntry(SshConnection *connection) const
{
    return m_unacquiredConnections.contains(UnacquiredConnection{connection, false});
}

void SshConnectionManager::releaseConnection(SshConnection *connection)
{
    std::lock_guard<std::mutex> listLock(m_listMutex);
    const bool wasAcquired = m_acquiredConnections.removeOne(connection);
    SSH_SOFT_ASSERT(wasAcquired, SshConnectionManagerFile, return);
    if (m_acquiredConnections.contains(connection))
        return;

    bool doDelete = false;
    if (m_deprecatedConnections.removeOne(connection)
        || connection->state() != SshConnection::Connected) {
        doDelete = true;
    } else {
        SSH_SOFT_ASSERT(!hasIdleEntry(connection), SshConnectionManagerFile, return);
        for (const UnacquiredConnection &c : qAsConst(m_unacquiredConnections)) {
            if (c.connection->connectionParameters() == connection->connectionParameters()) {
                doDelete = true;
                break;
            }
        }
    }
    if (doDelete) {
        disposeOf(connection);
        return;
    }
    connection->closeAllChannels();
    {
        QtEventQueueAccess queueAccess;
        connection->moveToThread(thread());
    }
    m_unacquiredConnections.append(UnacquiredConnection{connection, false});
}

void SshConnectionManager::deleteIdle(SshConnection *connection)
{
    disconnect(connection, nullptr, this, nullptr);
    deleteLaterLocked(connection);
}

void SshConnectionManager::forceNewConnection(const SshConnectionParameters &sshParams)
{
    std::lock_guard<std::mutex> listLock(m_listMutex);
    for (int i = 0; i < m_unacquiredConnections.size(); ++i) {
        SshConnection *connection = m_unacquiredConnections.at(i).connection;
        if (connection->connectionParameters() == sshParams) {
            m_unacquiredConnections.removeAt(i);
            deleteIdle(connection);
            break;
        }
    }
    for (SshConnection *connection : qAsConst(m_acquiredConnections)) {
        if (connection->connectionParameters() == sshParams
            && !m_deprecatedConnections.contains(connection)) {
            m_deprecatedConnections.append(connection);
        }
    }
}

void SshConnectionManager::cleanup()
{
    std::lock_guard<std::mutex> listLock(m_listMutex);
    auto *connection = qobject_cast<SshConnection *>(sender());
    if (!connection)
        return;
    if (m_unacquiredConnections.removeOne(UnacquiredConnection{connection, false}))
        deleteIdle(connection);
}

void SshConnectionManager::removeInactiveConnections()
{
    std::lock_guard<std::mutex> listLock(m_listMutex);
    for (int i = m_unacquiredConnections.size() - 1; i >= 0; --i) {
        UnacquiredConnection &c = m_unacquiredConnections[i];
        if (c.scheduledForRemoval) {
            SshConnection *connection = c.connection;
            m_unacquiredConnections.removeAt(i);
            deleteIdle(connection);
        } else {
            c.scheduledForRemoval = true;
        }
    }
}

} // namespace Internal

SshConnection *acquireConnection(const SshConnectionParameters &sshParams)
{
    Internal::instanceMutex().lock(); // adopted by the manager, which lets it go while it waits
    return Internal::SshConnectionManager::instance().acquireConnection(sshParams);
}

void releaseConnection(SshConnection *connection)
{
    std::lock_guard<std::mutex> lock(Internal::instanceMutex());
    Internal::SshConnectionManager::instance().releaseConnection(connection);
}

void forceNewConnection(const SshConnectionParameters &sshParams)
{
    std::lock_guard<std::mutex> lock(Internal::instanceMutex());
    Internal::SshConnectionManager::instance().forceNewConnection(sshParams);
}

} // namespace Ssh
