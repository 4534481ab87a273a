// Asks the SSH server to listen on a port of its side and hands over every
// connection that reaches it as a forwarded tunnel, much like a TCP server
// (remote port forwarding). Made by the connection.
#pragma once

#include "sshforwardedtcpiptunnel.h"

#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QTimer>

namespace Ssh {

namespace Internal {
class SshChannelManager;
class SshSendFacility;
} // namespace Internal

class SshTcpIpForwardServer : public QObject
{
    Q_OBJECT
    friend class Internal::SshChannelManager;

public:
    using Ptr = QSharedPointer<SshTcpIpForwardServer>;
    enum State { ServerInactive = 0, ServerRequesting = 1, ServerListening = 2, ServerCancelling = 3 };
    Q_ENUM(State)

    ~SshTcpIpForwardServer() override;

    // Requests the forwarding.
    void initialize();
    // Cancels it.
    void close();

    QString bindAddress() const { return m_bindAddress; }
    // The port asked for; once listening, the port the server bound.
    quint16 port() const { return m_bindPort; }
    State state() const { return m_state; }
    // The oldest connection not yet taken, or null.
    SshForwardedTcpIpTunnel::Ptr nextPendingConnection();

signals:
    void error(const QString &reason);
    void newConnection();
    void stateChanged(Ssh::SshTcpIpForwardServer::State state);

private:
    SshTcpIpForwardServer(const QString &bindAddress, quint16 bindPort,
                          Internal::SshSendFacility &sendFacility);

    // For the channel manager: the server's answers and new connections.
    void setListening(quint16 port);
    void setClosed();
    void setNewConnection(const SshForwardedTcpIpTunnel::Ptr &connection);

    void setState(State state);
    // Sends a global request for our address and port and awaits the answer.
    void sendRequest(void (Internal::SshSendFacility::*send)(const QByteArray &, quint32));

    Internal::SshSendFacility &m_sendFacility;
    QTimer m_timeoutTimer;
    const QString m_bindAddress;
    quint16 m_bindPort;
    State m_state = ServerInactive;
    QList<SshForwardedTcpIpTunnel::Ptr> m_pendingConnections;
};

} // namespace Ssh
