// The "forwarded-tcpip" channel the server opens for a connection that reached
// a forwarded port: confirmed at once by the client.
#pragma once

#include "sshtcpiptunnelprivate.h"

namespace Ssh {
namespace Internal {

class SshForwardedTcpIpTunnelPrivate : public SshTcpIpTunnelPrivate
{
    Q_OBJECT
public:
    SshForwardedTcpIpTunnelPrivate(quint32 channelId, SshSendFacility &sendFacility);

private:
    void openSuccessHook() override;
};

} // namespace Internal
} // namespace Ssh
