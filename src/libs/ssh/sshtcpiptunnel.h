// The device both public tunnel kinds are: the bytes the server relayed are
// read, writes go out while the channel is open, closing closes the channel.
// The channel's signals reach the device one turn of the event loop later.
#pragma once

#include <QIODevice>

namespace Ssh {

namespace Internal {
class SshTcpIpTunnelPrivate;
} // namespace Internal

class SshTcpIpTunnel : public QIODevice
{
    Q_OBJECT
public:
    // Closes the channel, then deletes it.
    ~SshTcpIpTunnel() override;

    void close() override;
    bool isSequential() const override { return true; }
    bool atEnd() const override;
    qint64 bytesAvailable() const override;
    bool canReadLine() const override;

signals:
    void error(const QString &reason);

protected:
    // Takes the channel.
    explicit SshTcpIpTunnel(Internal::SshTcpIpTunnelPrivate *channel);

    qint64 readData(char *data, qint64 maxlen) override;
    qint64 writeData(const char *data, qint64 len) override;

private:
    Internal::SshTcpIpTunnelPrivate *m_channel;
};

} // namespace Ssh
