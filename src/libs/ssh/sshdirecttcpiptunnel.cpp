// The opening of a direct tunnel.
#include "sshdirecttcpiptunnel.h"

#include "sshdirecttcpiptunnelprivate.h"
#include "sshlogging.h"

namespace Ssh {

namespace {
const char SshDirectTcpIpTunnelFile[] = "src/libs/ssh/sshdirecttcpiptunnel";
} // namespace

SshDirectTcpIpTunnel::SshDirectTcpIpTunnel(quint32 channelId, const QString &originatingHost,
                                           quint16 originatingPort, const QString &remoteHost,
                                           quint16 remotePort,
                                           Internal::SshSendFacility &sendFacility)
    : SshDirectTcpIpTunnel(new Internal::SshDirectTcpIpTunnelPrivate(
          channelId, originatingHost, originatingPort, remoteHost, remotePort, sendFacility))
{
}

SshDirectTcpIpTunnel::SshDirectTcpIpTunnel(Internal::SshDirectTcpIpTunnelPrivate *channel)
    : SshTcpIpTunnel(channel), d(channel)
{
    connect(d, &Internal::SshDirectTcpIpTunnelPrivate::initialized, this,
            &SshDirectTcpIpTunnel::initialized, Qt::QueuedConnection);
}

void SshDirectTcpIpTunnel::initialize()
{
    SSH_SOFT_ASSERT(d->channelState() == Internal::AbstractSshChannel::Inactive,
                    SshDirectTcpIpTunnelFile, return);
    QIODevice::open(QIODevice::ReadWrite);
    d->requestOpen();
}

} // namespace Ssh
