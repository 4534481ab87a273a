// The open request of a direct tunnel.
#include "sshdirecttcpiptunnelprivate.h"

#include "sshlogging.h"
#include "sshsendfacility.h"

#include <botan/exceptn.h>

namespace Ssh {
namespace Internal {

SshDirectTcpIpTunnelPrivate::SshDirectTcpIpTunnelPrivate(quint32 channelId,
                                                         const QString &originatingHost,
                                                         quint16 originatingPort,
                                                         const QString &remoteHost,
                                                         quint16 remotePort,
                                                         SshSendFacility &sendFacility)
    : SshTcpIpTunnelPrivate(channelId, sendFacility), m_originatingHost(originatingHost),
      m_originatingPort(originatingPort), m_remoteHost(remoteHost), m_remotePort(remotePort)
{
}

void SshDirectTcpIpTunnelPrivate::requestOpen()
{
    try {
        m_sendFacility.sendDirectTcpIpOpenPacket(localChannelId(), windowSize(),
                                                 maxPacketSize(), m_remoteHost.toUtf8(),
                                                 m_remotePort, m_originatingHost.toUtf8(),
                                                 m_originatingPort);
        setChannelState(OpenRequested);
        startReplyTimer();
    } catch (const Botan::Exception &e) {
        qCWarningSsh("Botan error: %s", e.what());
        closeChannel();
    }
}

void SshDirectTcpIpTunnelPrivate::openSuccessHook()
{
    emit initialized();
}

} // namespace Internal
} // namespace Ssh
