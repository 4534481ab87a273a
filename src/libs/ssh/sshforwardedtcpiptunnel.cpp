// Construction of a forwarded tunnel; the rest is the shared tunnel device.
#include "sshforwardedtcpiptunnel.h"

#include "sshforwardedtcpiptunnelprivate.h"

namespace Ssh {

SshForwardedTcpIpTunnel::SshForwardedTcpIpTunnel(quint32 channelId,
                                                 Internal::SshSendFacility &sendFacility)
    : SshForwardedTcpIpTunnel(new Internal::SshForwardedTcpIpTunnelPrivate(channelId, sendFacility))
{
}

SshForwardedTcpIpTunnel::SshForwardedTcpIpTunnel(Internal::SshForwardedTcpIpTunnelPrivate *channel)
    : SshTcpIpTunnel(channel), d(channel)
{
}

} // namespace Ssh
