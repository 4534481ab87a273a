// The "direct-tcpip" channel: asks the server to connect to a host and port
// and reports when it has.
#pragma once

#include "sshtcpiptunnelprivate.h"

#include <QString>

namespace Ssh {
namespace Internal {

class SshDirectTcpIpTunnelPrivate : public SshTcpIpTunnelPrivate
{
    Q_OBJECT
public:
    SshDirectTcpIpTunnelPrivate(quint32 channelId, const QString &originatingHost,
                                quint16 originatingPort, const QString &remoteHost,
                                quint16 remotePort, SshSendFacility &sendFacility);

    // Sends the open request (the channel must be inactive).
    void requestOpen();

signals:
    void initialized();

private:
    void openSuccessHook() override;

    const QString m_originatingHost;
    const quint16 m_originatingPort;
    const QString m_remoteHost;
    const quint16 m_remotePort;
};

} // namespace Internal
} // namespace Ssh
