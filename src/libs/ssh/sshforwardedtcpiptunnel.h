// A connection that reached a port the SSH server forwards for us (remote port
// forwarding), handed over by the forward server already open.
#pragma once

#include "sshtcpiptunnel.h"

#include <QSharedPointer>

namespace Ssh {

namespace Internal {
class SshChannelManager;
class SshForwardedTcpIpTunnelPrivate;
class SshSendFacility;
} // namespace Internal

class SshForwardedTcpIpTunnel : public SshTcpIpTunnel
{
    Q_OBJECT
    friend class Internal::SshChannelManager;

public:
    using Ptr = QSharedPointer<SshForwardedTcpIpTunnel>;

private:
    SshForwardedTcpIpTunnel(quint32 channelId, Internal::SshSendFacility &sendFacility);
    explicit SshForwardedTcpIpTunnel(Internal::SshForwardedTcpIpTunnelPrivate *channel);

    Internal::SshForwardedTcpIpTunnelPrivate *d;
};

} // namespace Ssh
