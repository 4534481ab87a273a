// Device operations and signal relays of the TCP/IP tunnels.
#include "sshtcpiptunnel.h"

#include "sshlogging.h"
#include "sshtcpiptunnelprivate.h"

namespace Ssh {

using Internal::SshTcpIpTunnelPrivate;

// Gives the channel object the face of a QIODevice: reads drain the channel's buffer and writes go
// to the channel. The channel's signals are connected as queued, so closing, readyRead and errors
// are handled from the event loop and not inside the channel's own message handling.
SshTcpIpTunnel::SshTcpIpTunnel(SshTcpIpTunnelPrivate *channel) : m_channel(channel)
{
    connect(channel, &SshTcpIpTunnelPrivate::closed, this, &SshTcpIpTunnel::close,
            Qt::QueuedConnection);
    connect(channel, &SshTcpIpTunnelPrivate::readyRead, this, &QIODevice::readyRead,
            Qt::QueuedConnection);
    connect(channel, &SshTcpIpTunnelPrivate::error, this,
            [this](const QString &reason) {
                setErrorString(reason);
                emit error(reason);
            },
            Qt::QueuedConnection);
}

SshTcpIpTunnel::~SshTcpIpTunnel()
{
    // An exception leaving a destructor would end the program, so it is logged and the channel is
    // still deleted.
    try {
        m_channel->closeChannel();
    } catch (const std::exception &e) {
        qCWarningSsh("%s", e.what());
    }
    delete m_channel;
}

void SshTcpIpTunnel::close()
{
    m_channel->closeChannel();
    QIODevice::close();
}

bool SshTcpIpTunnel::atEnd() const
{
    return QIODevice::atEnd() && m_channel->receivedSize() == 0;
}

qint64 SshTcpIpTunnel::bytesAvailable() const
{
    // Unread bytes can sit in both buffers: 10 in QIODevice's and 20 in the channel's make 30.
    return QIODevice::bytesAvailable() + m_channel->receivedSize();
}

bool SshTcpIpTunnel::canReadLine() const
{
    return QIODevice::canReadLine() || m_channel->receivedContainsLineFeed();
}

qint64 SshTcpIpTunnel::readData(char *data, qint64 maxlen)
{
    return m_channel->takeReceived(data, maxlen);
}

qint64 SshTcpIpTunnel::writeData(const char *data, qint64 len)
{
    return m_channel->writeToChannel(data, len) ? len : 0;
}

} // namespace Ssh
