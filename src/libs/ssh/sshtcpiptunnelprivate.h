// The channel behind both kinds of TCP/IP tunnel: keeps the bytes the server
// sent until the reader takes them, letting the server send more only as the
// reader makes room, and reports the channel's end and errors.
#pragma once

#include "sshchannel.h"

namespace Ssh {
namespace Internal {

class SshTcpIpTunnelPrivate : public AbstractSshChannel
{
    Q_OBJECT
public:
    ~SshTcpIpTunnelPrivate() override;

    void handleChannelSuccess() override;
    void handleChannelFailure() override;

    // The device side of the tunnel: what is there to read, and the reading.
    qint64 receivedSize() const { return m_received.size() - m_readPos; }
    bool receivedContainsLineFeed() const;
    qint64 takeReceived(char *data, qint64 maxlen);
    // Queues bytes to the server; only while the channel is open.
    bool writeToChannel(const char *data, qint64 len);

signals:
    void readyRead();
    void error(const QString &reason);
    void closed();

protected:
    SshTcpIpTunnelPrivate(quint32 channelId, SshSendFacility &sendFacility);

    void openFailureHook(const QString &reason) override;
    void dataHook(const QByteArray &data) override;
    void handleChannelExtendedDataInternal(quint32 type, const QByteArray &data) override;
    void handleExitStatus(const SshChannelExitStatus &exitStatus) override;
    void handleExitSignal(const SshChannelExitSignal &signal) override;
    void closedHook() override;
    quint64 unconsumedBytes() const override { return quint64(receivedSize()); }

private:
    // Read bytes before m_readPos are dropped in bulk, not per read.
    QByteArray m_received;
    int m_readPos = 0;
};

} // namespace Internal
} // namespace Ssh
