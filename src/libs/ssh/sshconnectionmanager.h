// The process-wide pool of SSH connections: users in one thread share a
// connection with equal parameters while they hold it, and a connection given
// back stays open for a while so that the next request for the same server
// finds it established. Reached through the three free functions below.
#pragma once

#include "sshconnectionparameters.h"

#include <QList>
#include <QObject>
#include <QTimer>

#include <condition_variable>
#include <mutex>

namespace Ssh {

class SshConnection;

// A connection for these parameters, possibly shared and possibly already
// connected; never null. Called in the thread that uses the connection.
SshConnection *acquireConnection(const SshConnectionParameters &sshParams);
// Gives one acquisition back.
void releaseConnection(SshConnection *connection);
// The next acquisition with equal parameters gets a fresh connection.
void forceNewConnection(const SshConnectionParameters &sshParams);

namespace Internal {

class SshConnectionManager : public QObject
{
    Q_OBJECT
public:
    static SshConnectionManager &instance();
    ~SshConnectionManager() override;

    SshConnection *acquireConnection(const SshConnectionParameters &sshParams);
    void releaseConnection(SshConnection *connection);
    void forceNewConnection(const SshConnectionParameters &sshParams);

    // The idle sweep's period (150 s); tests shorten it.
    void setSweepInterval(int ms);

    Q_INVOKABLE void switchToCallerThread(Ssh::SshConnection *connection, QObject *threadObj);

private slots:
    // Run in the manager's thread: the waiting hand-overs, and the
    // connections given up for deletion.
    void serveHandOvers();
    void deleteConnections();

private:
    struct UnacquiredConnection
    {
        SshConnection *connection;
        bool scheduledForRemoval;
        bool operator==(const UnacquiredConnection &o) const { return connection == o.connection; }
    };
    enum HandOver { HandedOver, HasChannels, Broken };
    struct HandOverRequest
    {
        SshConnection *connection;
        QThread *caller;
        HandOver result;
        bool done;
    };

    SshConnectionManager();
    HandOver handOver(SshConnection *connection, QThread *caller);
    void cleanup();
    void removeInactiveConnections();
    void disposeOf(SshConnection *connection);
    void deleteIdle(SshConnection *connection);
    // Deferred deletion in the manager's thread; called with the list lock.
    void deleteLaterLocked(SshConnection *connection);
    bool hasIdleEntry(SshConnection *connection) const;

    QList<UnacquiredConnection> m_unacquiredConnections;
    QList<SshConnection *> m_acquiredConnections;
    QList<SshConnection *> m_deprecatedConnections;
    mutable std::mutex m_listMutex;
    QList<SshConnection *> m_toDelete; // under the list lock
    std::mutex m_handOverMutex;
    std::condition_variable m_handOverDone;
    QList<HandOverRequest *> m_handOverRequests; // under the hand-over lock
    QTimer m_removalTimer;
};

} // namespace Internal
} // namespace Ssh
