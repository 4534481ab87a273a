// A byte stream through the SSH server to a host and port it can reach
// (local port forwarding): made by the connection, opened with initialize(),
// then read and written like a socket.
#pragma once

#include "sshtcpiptunnel.h"

#include <QSharedPointer>

namespace Ssh {

namespace Internal {
class SshChannelManager;
class SshDirectTcpIpTunnelPrivate;
class SshSendFacility;
} // namespace Internal

class SshDirectTcpIpTunnel : public SshTcpIpTunnel
{
    Q_OBJECT
    friend class Internal::SshChannelManager;

public:
    using Ptr = QSharedPointer<SshDirectTcpIpTunnel>;

    // Opens the device and asks the server for the connection.
    void initialize();

signals:
    void initialized();

private:
    SshDirectTcpIpTunnel(quint32 channelId, const QString &originatingHost, quint16 originatingPort,
                         const QString &remoteHost, quint16 remotePort,
                         Internal::SshSendFacility &sendFacility);
    explicit SshDirectTcpIpTunnel(Internal::SshDirectTcpIpTunnelPrivate *channel);

    Internal::SshDirectTcpIpTunnelPrivate *d;
};

} // namespace Ssh
