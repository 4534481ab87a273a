// The connection layer of a connection's client side: numbers the channels,
// creates the channel objects behind the connection's factories, routes the
// server's channel and global-request messages to them, refuses channel
// opens the client never asked for and closes every channel when the
// connection ends.
#pragma once

#include "sshx11displayinfo.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSharedPointer>

namespace Ssh {

class SshDirectTcpIpTunnel;
class SftpChannel;
class SshRemoteProcess;
class SshTcpIpForwardServer;

namespace Internal {

class AbstractSshChannel;
class SshIncomingPacket;
struct SshChannelOpenGeneric;
class SshRemoteProcessPrivate;
class SshSendFacility;

class SshChannelManager : public QObject
{
    Q_OBJECT
public:
    enum CloseAllMode { CloseOnly = 0, CloseAndReset = 1 };

    SshChannelManager(SshSendFacility &sendFacility, QObject *parent);
    ~SshChannelManager() override;

    QSharedPointer<SshRemoteProcess> createRemoteProcess(const QByteArray &command);
    QSharedPointer<SshRemoteProcess> createRemoteShell();
    QSharedPointer<SshDirectTcpIpTunnel> createDirectTunnel(const QString &originatingHost,
                                                            quint16 originatingPort,
                                                            const QString &remoteHost,
                                                            quint16 remotePort);
    QSharedPointer<SshTcpIpForwardServer> createForwardServer(const QString &remoteHost,
                                                              quint16 remotePort);
    QSharedPointer<SftpChannel> createSftpChannel();

    // 'reason' is what CloseAndReset tells the channels of the end.
    int closeAllChannels(CloseAllMode mode, const QString &reason = QString());
    // Sends what channels queued while the server's packets were handled.
    void flushQueuedData();
    // Some channel's queued data waits for the server's window while the
    // server holds at least 'held' bytes of that window.
    bool waitsForWindow(quint32 held) const;
    int channelCount() const { return m_channels.size(); }
    quint32 nextLocalChannelId() const { return m_nextLocalChannelId; }
    QString x11DisplayName() const { return m_x11DisplayInfo.displayName; }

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
    // Strict lookups fail for an unknown id; tolerant ones return null.
    AbstractSshChannel *lookupChannel(quint32 channelId, bool allowNotFound);
    void insertChannel(AbstractSshChannel *priv, const QSharedPointer<QObject> &pub);
    void removeChannel(AbstractSshChannel *priv);
    void sendOpenFailure(quint32 remoteChannel, quint32 reason);
    void handleForwardedTcpIpOpen(const SshChannelOpenGeneric &channelOpen);
    void handleX11Open(const SshChannelOpenGeneric &channelOpen);
    void handleForwardServerStateChanged(const QSharedPointer<SshTcpIpForwardServer> &server,
                                         int state);
    void failX11Requests(const QString &message);
    void requestX11Forwarding(SshRemoteProcessPrivate *process, const QString &displayName);

    SshSendFacility &m_sendFacility;
    QHash<quint32, AbstractSshChannel *> m_channels;
    QHash<AbstractSshChannel *, QSharedPointer<QObject>> m_sessions;
    quint32 m_nextLocalChannelId = 0;
    // Forward servers awaiting the answer to a global request, oldest first,
    // and those the server confirmed.
    QList<QSharedPointer<SshTcpIpForwardServer>> m_waitingForwardServers;
    QList<QSharedPointer<SshTcpIpForwardServer>> m_listeningForwardServers;
    // Processes waiting for the X11 display information (not owned).
    QList<SshRemoteProcessPrivate *> m_x11ForwardingRequests;
    X11DisplayInfo m_x11DisplayInfo;
};

} // namespace Internal
} // namespace Ssh
