// Received-data buffer, window refill and unexpected messages of the tunnels.
#include "sshtcpiptunnelprivate.h"

#include "sshexception.h"
#include "sshincomingpacket.h"
#include "sshlogging.h"

#include <cstring>

namespace Ssh {
namespace Internal {

namespace {
// Holds the server's bytes between dataHook(), which appends them and signals, and takeReceived(),
// which copies them out from m_readPos and then updates the window. A failed open and the server's
// EOF both close the channel. Success and failure replies throw, while extended data and exit
// messages are only logged.
const char SshTcpIpTunnelFile[] = "src/libs/ssh/sshtcpiptunnel";
} // namespace

SshTcpIpTunnelPrivate::SshTcpIpTunnelPrivate(quint32 channelId, SshSendFacility &sendFacility)
    : AbstractSshChannel(channelId, sendFacility)
{
    // The server's EOF ends the tunnel from our side too.
    connect(this, &AbstractSshChannel::eof, this, &AbstractSshChannel::closeChannel);
}

SshTcpIpTunnelPrivate::~SshTcpIpTunnelPrivate() = default;

void SshTcpIpTunnelPrivate::handleChannelSuccess()
{
    throw SSH_SERVER_EXCEPTION(SSH_DISCONNECT_PROTOCOL_ERROR,
                               "Unexpected SSH_MSG_CHANNEL_SUCCESS message.");
}

void SshTcpIpTunnelPrivate::handleChannelFailure()
{
    throw SSH_SERVER_EXCEPTION(SSH_DISCONNECT_PROTOCOL_ERROR,
                               "Unexpected SSH_MSG_CHANNEL_FAILURE message.");
}

bool SshTcpIpTunnelPrivate::receivedContainsLineFeed() const
{
    // The search starts at m_readPos, so a line feed already read but not yet dropped does not
    // count.
    return m_received.indexOf('\n', m_readPos) >= 0;
}

qint64 SshTcpIpTunnelPrivate::takeReceived(char *data, qint64 maxlen)
{
    const qint64 n = qMin(receivedSize(), maxlen);
    if (n <= 0)
        return 0;
    std::memcpy(data, m_received.constData() + m_readPos, size_t(n));
    m_readPos += int(n);
    // Of 100 bytes, a read of 40 only moves m_readPos to 40. A further 20 put it at 60, past half,
    // so those 60 bytes are dropped and the other 40 start at 0 again.
    if (m_readPos == m_received.size()) {
        m_received.clear();
        m_readPos = 0;
    } else if (m_readPos > m_received.size() / 2) {
        m_received.remove(0, m_readPos);
        m_readPos = 0;
    }
    updateLocalWindow(); // the reader made room: let the server send on
    return n;
}

bool SshTcpIpTunnelPrivate::writeToChannel(const char *data, qint64 len)
{
    // Outside the Open state nothing is sent, and the device reports 0 bytes written.
    SSH_SOFT_ASSERT(channelState() == Open, SshTcpIpTunnelFile, return false);
    sendData(QByteArray(data, int(len)));
    return true;
}

void SshTcpIpTunnelPrivate::openFailureHook(const QString &reason)
{
    // The reason goes out before the close, so the device's queued error handler is ahead of its
    // closing.
    emit error(reason);
    closeChannel();
}

void SshTcpIpTunnelPrivate::dataHook(const QByteArray &data)
{
    m_received += data;
    emit readyRead();
}

void SshTcpIpTunnelPrivate::handleChannelExtendedDataInternal(quint32 type, const QByteArray &data)
{
    // The content is the server's and may be anything: only its size is told.
    qCWarningSsh("%s: Unexpected extended channel data. Type is %u, length is %d.",
                 Q_FUNC_INFO, type, data.size());
}

void SshTcpIpTunnelPrivate::handleExitStatus(const SshChannelExitStatus &exitStatus)
{
    qCWarningSsh("%s: Unexpected exit status %d.", Q_FUNC_INFO, int(exitStatus.exitStatus));
}

void SshTcpIpTunnelPrivate::handleExitSignal(const SshChannelExitSignal &signal)
{
    qCWarningSsh("%s: Unexpected exit signal %s.", Q_FUNC_INFO, signal.signal.constData());
}

void SshTcpIpTunnelPrivate::closedHook()
{
    // The device answers this signal with another closeChannel(), so that call has to bear being
    // repeated.
    emit closed();
}

} // namespace Internal
} // namespace Ssh
