// The connection layer of a connection's client side: numbers the channels,
// routes the server's channel and global-request messages to them, refuses
// channel opens the client never asked for and closes every channel when the
// connection ends. It holds no channel kinds yet: every channel message then
// names an unknown channel.
#pragma once

#include <QHash>
#include <QObject>
#include <QSharedPointer>

namespace Ssh {
namespace Internal {

class SshIncomingPacket;
class SshSendFacility;

class SshChannelManager : public QObject
{
    Q_OBJECT
public:
    enum CloseAllMode { CloseOnly = 0, CloseAndReset = 1 };

    SshChannelManager(SshSendFacility &sendFacility, QObject *parent);
    ~SshChannelManager() override;

    int closeAllChannels(CloseAllMode mode);
    int channelCount() const { return m_channels.size(); }
    quint32 nextLocalChannelId() const { return m_nextLocalChannelId; }

    void handleRequestSuccess(const SshIncomingPacket &packet);
    void handleRequestFailure(const SshIncomingPacket &packet);
    void handleChannelOpen(const SshIncomingPacket &packet);
    void handleChannelOpenConfirmation(const SshIncomingPacket &packet);
    void handleChannelOpenFailure(const SshIncomingPacket &packet);
    void handleChannelWindowAdjust(const SshIncomingPacket &packet);
    void handleChannelData(const SshIncomingPacket &packet);
    void handleChannelExtendedData(const SshIncomingPacket &packet);
    void handleChannelEof(const SshIncomingPacket &packet);
    void handleChannelClose(const SshIncomingPacket &packet);
    void handleChannelRequest(const SshIncomingPacket &packet);
    void handleChannelSuccess(const SshIncomingPacket &packet);
    void handleChannelFailure(const SshIncomingPacket &packet);

signals:
    // A channel's reply timer expired.
    void timeout();

private:
    // Strict lookups fail for an unknown id; tolerant ones return false.
    QObject *lookupChannel(quint32 channelId, bool allowNotFound);

    SshSendFacility &m_sendFacility;
    QHash<quint32, QObject *> m_channels;
    quint32 m_nextLocalChannelId = 0;
};

} // namespace Internal
} // namespace Ssh
