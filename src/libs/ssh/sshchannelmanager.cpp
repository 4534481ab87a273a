// Channel numbering, creation and routing of the server's connection-layer
// messages.
#include "sshchannelmanager.h"

#include "sshdirecttcpiptunnel.h"
#include "sshdirecttcpiptunnelprivate.h"
#include "sftpchannel.h"
#include "sftpchannelprivate.h"
#include "sshexception.h"
#include "sshforwardedtcpiptunnel.h"
#include "sshforwardedtcpiptunnelprivate.h"
#include "sshincomingpacket.h"
#include "sshlogging.h"
#include "sshremoteprocess.h"
#include "sshremoteprocessprivate.h"
#include "sshsendfacility.h"
#include "sshtcpipforwardserver.h"
#include "sshx11channel.h"
#include "sshx11inforetriever.h"

#include <botan/exceptn.h>

namespace Ssh {
namespace Internal {

namespace {
const char SshChannelManagerFile[] = "src/libs/ssh/sshchannelmanager";
const quint32 SSH_OPEN_ADMINISTRATIVELY_PROHIBITED = 1;
const quint32 SSH_OPEN_UNKNOWN_CHANNEL_TYPE = 3;
} // namespace

SshChannelManager::SshChannelManager(SshSendFacility &sendFacility, QObject *parent)
    : QObject(parent), m_sendFacility(sendFacility)
{
}

SshChannelManager::~SshChannelManager() = default;

AbstractSshChannel *SshChannelManager::lookupChannel(quint32 channelId, bool allowNotFound)
{
    AbstractSshChannel *channel = m_channels.value(channelId);
    if (!channel && !allowNotFound) {
        throw SshServerException(SSH_DISCONNECT_PROTOCOL_ERROR, "Invalid channel id.",
                                 tr("Invalid channel id %1").arg(channelId));
    }
    return channel;
}

void SshChannelManager::insertChannel(AbstractSshChannel *priv, const QSharedPointer<QObject> &pub)
{
    connect(priv, &AbstractSshChannel::timeout, this, &SshChannelManager::timeout);
    m_channels.insert(priv->localChannelId(), priv);
    m_sessions.insert(priv, pub);
}

void SshChannelManager::removeChannel(AbstractSshChannel *priv)
{
    const auto it = m_channels.find(priv->localChannelId());
    if (it == m_channels.end() || it.value() != priv) {
        throw SshClientException(SshErrorInternal,
                                 tr("Internal error: Unexpected channel lookup failure"));
    }
    const int removeCount = m_sessions.remove(priv);
    if (removeCount != 1) {
        throw SshClientException(SshErrorInternal,
                                 tr("Internal error: Unexpected session count %1 for channel.")
                                     .arg(removeCount));
    }
    m_channels.erase(it);
}

QSharedPointer<SshRemoteProcess> SshChannelManager::createRemoteProcess(const QByteArray &command)
{
    QSharedPointer<SshRemoteProcess> proc(
        new SshRemoteProcess(command, m_nextLocalChannelId++, m_sendFacility));
    SshRemoteProcessPrivate *priv = proc->d;
    connect(priv, &QObject::destroyed, this,
            [this, priv] { m_x11ForwardingRequests.removeOne(priv); });
    connect(priv, &SshRemoteProcessPrivate::x11ForwardingRequested, this,
            [this, priv](const QString &display) { requestX11Forwarding(priv, display); });
    insertChannel(priv, proc);
    return proc;
}

// One connection forwards to one display; its information is fetched once and
// shared by every process that asks for it.
void SshChannelManager::requestX11Forwarding(SshRemoteProcessPrivate *process,
                                             const QString &displayName)
{
    if (!m_x11DisplayInfo.displayName.isEmpty()) {
        if (m_x11DisplayInfo.displayName != displayName) {
            process->failStart(tr("Cannot forward to display %1 on SSH connection that is "
                                  "already forwarding to display %2.")
                                   .arg(displayName, m_x11DisplayInfo.displayName));
            return;
        }
        if (!m_x11DisplayInfo.cookie.isEmpty())
            process->sendStartRequests(m_x11DisplayInfo);
        else
            m_x11ForwardingRequests << process;
        return;
    }
    m_x11DisplayInfo.displayName = displayName;
    m_x11ForwardingRequests << process;
    auto *retriever = new SshX11InfoRetriever(displayName, this);
    connect(retriever, &SshX11InfoRetriever::failure, this, &SshChannelManager::failX11Requests);
    connect(retriever, &SshX11InfoRetriever::success, this,
            [this](const X11DisplayInfo &info) {
                m_x11DisplayInfo = info;
                const QList<SshRemoteProcessPrivate *> waiting = m_x11ForwardingRequests;
                m_x11ForwardingRequests.clear();
                for (SshRemoteProcessPrivate *p : waiting)
                    p->sendStartRequests(m_x11DisplayInfo);
            });
    qCDebugSsh("starting x11 info retriever");
    retriever->start();
}

void SshChannelManager::failX11Requests(const QString &message)
{
    // The next request for the display starts a new retrieval.
    m_x11DisplayInfo = X11DisplayInfo();
    const QList<SshRemoteProcessPrivate *> waiting = m_x11ForwardingRequests;
    m_x11ForwardingRequests.clear();
    for (SshRemoteProcessPrivate *p : waiting)
        p->failStart(message);
}

QSharedPointer<SshDirectTcpIpTunnel>
SshChannelManager::createDirectTunnel(const QString &originatingHost, quint16 originatingPort,
                                      const QString &remoteHost, quint16 remotePort)
{
    QSharedPointer<SshDirectTcpIpTunnel> tunnel(
        new SshDirectTcpIpTunnel(m_nextLocalChannelId++, originatingHost, originatingPort,
                                 remoteHost, remotePort, m_sendFacility));
    insertChannel(tunnel->d, tunnel);
    return tunnel;
}

QSharedPointer<SshTcpIpForwardServer> SshChannelManager::createForwardServer(const QString &remoteHost,
                                                                             quint16 remotePort)
{
    QSharedPointer<SshTcpIpForwardServer> server(
        new SshTcpIpForwardServer(remoteHost, remotePort, m_sendFacility));
    // A weak reference: the server's own connection must not keep it alive.
    const QWeakPointer<SshTcpIpForwardServer> weak = server;
    connect(server.data(), &SshTcpIpForwardServer::stateChanged, this,
            [this, weak](SshTcpIpForwardServer::State state) {
                handleForwardServerStateChanged(weak.toStrongRef(), state);
            });
    return server;
}

void SshChannelManager::handleForwardServerStateChanged(
    const QSharedPointer<SshTcpIpForwardServer> &server, int state)
{
    if (!server)
        return;
    if (state == SshTcpIpForwardServer::ServerRequesting) {
        m_waitingForwardServers << server;
    } else if (state == SshTcpIpForwardServer::ServerCancelling) {
        m_listeningForwardServers.removeOne(server);
        m_waitingForwardServers << server;
    }
}

QSharedPointer<SshRemoteProcess> SshChannelManager::createRemoteShell()
{
    QSharedPointer<SshRemoteProcess> proc(new SshRemoteProcess(m_nextLocalChannelId++, m_sendFacility));
    insertChannel(proc->d, proc);
    return proc;
}

QSharedPointer<SftpChannel> SshChannelManager::createSftpChannel()
{
    QSharedPointer<SftpChannel> sftp(new SftpChannel(m_nextLocalChannelId++, m_sendFacility));
    insertChannel(sftp->d, sftp);
    return sftp;
}

int SshChannelManager::closeAllChannels(CloseAllMode mode, const QString &reason)
{
    int count = 0;
    const QList<AbstractSshChannel *> channels = m_channels.values();
    for (AbstractSshChannel *channel : channels) {
        SSH_SOFT_ASSERT(channel->channelState() != AbstractSshChannel::Closed,
                        SshChannelManagerFile, {});
        if (channel->channelState() != AbstractSshChannel::CloseRequested) {
            channel->closeChannel();
            ++count;
        }
    }
    if (mode == CloseAndReset) {
        // The public objects stay alive until every channel has ended.
        const QHash<AbstractSshChannel *, QSharedPointer<QObject>> sessions = m_sessions;
        m_channels.clear();
        m_sessions.clear();
        for (AbstractSshChannel *channel : channels)
            channel->handleConnectionLost(reason);
    }
    return count;
}

// What the channels queued while the server's packets were handled leaves
// in one batch: no receiver's code runs meanwhile.
void SshChannelManager::flushQueuedData()
{
    struct Batch
    {
        explicit Batch(SshSendFacility &f) : facility(f) { facility.beginBatch(); }
        ~Batch() { facility.endBatch(); }
        SshSendFacility &facility;
    } batch(m_sendFacility);
    for (AbstractSshChannel *channel : qAsConst(m_channels))
        channel->flushQueuedData();
}

bool SshChannelManager::waitsForWindow(quint32 held) const
{
    for (const AbstractSshChannel *channel : qAsConst(m_channels)) {
        if (channel->waitsForWindow() && channel->windowHeldByServer() >= held)
            return true;
    }
    return false;
}

// Answers to global requests come in request order (RFC 4254 section 4):
// each belongs to the oldest waiting forward server.
void SshChannelManager::handleRequestSuccess(const SshIncomingPacket &packet)
{
    if (m_waitingForwardServers.isEmpty())
        throw SSH_SERVER_EXCEPTION(SSH_DISCONNECT_PROTOCOL_ERROR, "Unexpected request success packet.");
    const QSharedPointer<SshTcpIpForwardServer> server = m_waitingForwardServers.takeFirst();
    switch (server->state()) {
    case SshTcpIpForwardServer::ServerCancelling:
        server->setClosed();
        break;
    case SshTcpIpForwardServer::ServerRequesting: {
        quint16 port = server->port();
        if (port == 0)
            port = quint16(packet.extractRequestSuccess());
        server->setListening(port);
        m_listeningForwardServers << server;
        break;
    }
    default:
        SSH_SOFT_ASSERT(false, SshChannelManagerFile, {});
        break;
    }
}

void SshChannelManager::handleRequestFailure(const SshIncomingPacket &)
{
    if (m_waitingForwardServers.isEmpty())
        throw SSH_SERVER_EXCEPTION(SSH_DISCONNECT_PROTOCOL_ERROR, "Unexpected request failure packet.");
    m_waitingForwardServers.takeFirst()->setClosed();
}

void SshChannelManager::sendOpenFailure(quint32 remoteChannel, quint32 reason)
{
    try {
        m_sendFacility.sendChannelOpenFailurePacket(remoteChannel, reason, QByteArray());
    } catch (const Botan::Exception &e) {
        qCWarningSsh("Botan error: %s", e.what());
    }
}

void SshChannelManager::handleChannelOpen(const SshIncomingPacket &packet)
{
    const SshChannelOpenGeneric channelOpen = packet.extractChannelOpen();
    if (channelOpen.channelType == SshIncomingPacket::ForwardedTcpIpType)
        handleForwardedTcpIpOpen(channelOpen);
    else if (channelOpen.channelType == "x11")
        handleX11Open(channelOpen);
    else
        sendOpenFailure(channelOpen.commonData[0], SSH_OPEN_UNKNOWN_CHANNEL_TYPE);
}

void SshChannelManager::handleForwardedTcpIpOpen(const SshChannelOpenGeneric &channelOpen)
{
    const SshChannelOpenForwardedTcpIp fwd =
        SshIncomingPacket::extractChannelOpenForwardedTcpIp(channelOpen);
    QSharedPointer<SshTcpIpForwardServer> server;
    for (const auto &s : qAsConst(m_listeningForwardServers)) {
        if (s->port() == fwd.remotePort && s->bindAddress().toUtf8() == fwd.remoteAddress) {
            server = s;
            break;
        }
    }
    // The server may spell the address differently from us.
    if (!server) {
        for (const auto &s : qAsConst(m_listeningForwardServers)) {
            if (s->port() == fwd.remotePort) {
                server = s;
                break;
            }
        }
    }
    if (!server) {
        sendOpenFailure(fwd.remoteChannel, SSH_OPEN_ADMINISTRATIVELY_PROHIBITED);
        return;
    }
    QSharedPointer<SshForwardedTcpIpTunnel> tunnel(
        new SshForwardedTcpIpTunnel(m_nextLocalChannelId++, m_sendFacility));
    tunnel->d->handleOpenSuccess(fwd.remoteChannel, fwd.remoteWindowSize, fwd.remoteMaxPacketSize);
    tunnel->open(QIODevice::ReadWrite);
    server->setNewConnection(tunnel);
    insertChannel(tunnel->d, tunnel);
}

void SshChannelManager::handleX11Open(const SshChannelOpenGeneric &channelOpen)
{
    qCDebugSsh("incoming X11 channel open request");
    const SshChannelOpenX11 x11 = SshIncomingPacket::extractChannelOpenX11(channelOpen);
    if (m_x11DisplayInfo.cookie.isEmpty()) {
        throw SSH_SERVER_EXCEPTION(SSH_DISCONNECT_PROTOCOL_ERROR,
                                   "Server attempted to open an unrequested X11 channel.");
    }
    auto *channel = new SshX11Channel(m_x11DisplayInfo, m_nextLocalChannelId++, m_sendFacility);
    channel->setParent(this);
    channel->handleOpenSuccess(x11.remoteChannel, x11.remoteWindowSize, x11.remoteMaxPacketSize);
    insertChannel(channel, QSharedPointer<QObject>());
}

void SshChannelManager::handleChannelOpenConfirmation(const SshIncomingPacket &packet)
{
    const SshChannelOpenConfirmation msg = packet.extractChannelOpenConfirmation();
    lookupChannel(msg.localChannel, false)
        ->handleOpenSuccess(msg.remoteChannel, msg.remoteWindowSize, msg.remoteMaxPacketSize);
}

void SshChannelManager::handleChannelOpenFailure(const SshIncomingPacket &packet)
{
    const SshChannelOpenFailure msg = packet.extractChannelOpenFailure();
    AbstractSshChannel *channel = lookupChannel(msg.localChannel, false);
    try {
        channel->handleOpenFailure(msg.reasonString);
    } catch (...) {
        removeChannel(channel);
        throw;
    }
    removeChannel(channel);
}

void SshChannelManager::handleChannelWindowAdjust(const SshIncomingPacket &packet)
{
    const SshChannelWindowAdjust msg = packet.extractWindowAdjust();
    lookupChannel(msg.localChannel, false)->handleWindowAdjust(msg.bytesToAdd);
}

void SshChannelManager::handleChannelData(const SshIncomingPacket &packet)
{
    const SshChannelData msg = packet.extractChannelData();
    lookupChannel(msg.localChannel, false)->handleChannelData(msg.data);
}

void SshChannelManager::handleChannelExtendedData(const SshIncomingPacket &packet)
{
    const SshChannelExtendedData msg = packet.extractChannelExtendedData();
    lookupChannel(msg.localChannel, false)->handleChannelExtendedData(msg.type, msg.data);
}

void SshChannelManager::handleChannelEof(const SshIncomingPacket &packet)
{
    if (AbstractSshChannel *channel = lookupChannel(packet.extractRecipientChannel(), true))
        channel->handleChannelEof();
}

void SshChannelManager::handleChannelClose(const SshIncomingPacket &packet)
{
    if (AbstractSshChannel *channel = lookupChannel(packet.extractRecipientChannel(), true)) {
        channel->handleChannelClose();
        removeChannel(channel);
    }
}

void SshChannelManager::handleChannelRequest(const SshIncomingPacket &packet)
{
    lookupChannel(packet.extractRecipientChannel(), false)->handleChannelRequest(packet);
}

void SshChannelManager::handleChannelSuccess(const SshIncomingPacket &packet)
{
    lookupChannel(packet.extractRecipientChannel(), false)->handleChannelSuccess();
}

void SshChannelManager::handleChannelFailure(const SshIncomingPacket &packet)
{
    lookupChannel(packet.extractRecipientChannel(), false)->handleChannelFailure();
}

} // namespace Internal
} // namespace Ssh
