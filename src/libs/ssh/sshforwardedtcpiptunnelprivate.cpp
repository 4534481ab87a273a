// The confirmation of a forwarded tunnel.
#include "sshforwardedtcpiptunnelprivate.h"

#include "sshlogging.h"

namespace Ssh {
namespace Internal {

namespace {
const char SshForwardedTcpIpTunnelFile[] = "src/libs/ssh/sshforwardedtcpiptunnel";
} // namespace

SshForwardedTcpIpTunnelPrivate::SshForwardedTcpIpTunnelPrivate(quint32 channelId,
                                                               SshSendFacility &sendFacility)
    : SshTcpIpTunnelPrivate(channelId, sendFacility)
{
    // The server asked; the open success that follows completes it.
    setChannelState(OpenRequested);
}

void SshForwardedTcpIpTunnelPrivate::openSuccessHook()
{
    SSH_SOFT_ASSERT(channelState() == Open, SshForwardedTcpIpTunnelFile, return);
    sendOpenConfirmation();
}

} // namespace Internal
} // namespace Ssh
