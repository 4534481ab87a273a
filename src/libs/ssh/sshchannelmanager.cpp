// Channel numbering, creation and routing of the server's connection-layer
// messages.
#include "sshchannelmanager.h"

#include "sftpchannel.h"
#include "sftpchannelprivate.h"
#include "sshexception.h"
#include "sshincomingpacket.h"
#include "sshlogging.h"
#include "sshremoteprocess.h"
#include "sshremoteprocessprivate.h"
#include "sshsendfacility.h"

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
    // X11 forwarding is not set up on this connection: such a process
    // fails to start.
    connect(priv, &SshRemoteProcessPrivate::x11ForwardingRequested, this,
            [priv](const QString &display) {
                priv->failStart(tr("Cannot forward to display %1: X11 forwarding is not "
                                   "available on this connection.").arg(display));
            });
    insertChannel(priv, proc);
    return proc;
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

int SshChannelManager::closeAllChannels(CloseAllMode mode)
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
            channel->handleConnectionLost();
    }
    return count;
}

void SshChannelManager::handleRequestSuccess(const SshIncomingPacket &)
{
    // No forward server ever asks, so no global request is waiting.
    throw SSH_SERVER_EXCEPTION(SSH_DISCONNECT_PROTOCOL_ERROR, "Unexpected request success packet.");
}

void SshChannelManager::handleRequestFailure(const SshIncomingPacket &)
{
    throw SSH_SERVER_EXCEPTION(SSH_DISCONNECT_PROTOCOL_ERROR, "Unexpected request failure packet.");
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
    if (channelOpen.channelType == SshIncomingPacket::ForwardedTcpIpType) {
        // Its own fields must be sound; no forward server listens.
        SshIncomingPacket::extractChannelOpenForwardedTcpIp(channelOpen);
        sendOpenFailure(channelOpen.commonData[0], SSH_OPEN_ADMINISTRATIVELY_PROHIBITED);
    } else if (channelOpen.channelType == "x11") {
        qCDebugSsh("incoming X11 channel open request");
        SshIncomingPacket::extractChannelOpenX11(channelOpen);
        if (m_x11DisplayInfo.cookie.isEmpty()) {
            throw SshServerException(SSH_DISCONNECT_PROTOCOL_ERROR,
                                     "Server attempted to open an unrequested X11 channel.",
                                     QCoreApplication::translate(
                                         "SshConnection",
                                         "Server attempted to open an unrequested X11 channel."));
        }
        sendOpenFailure(channelOpen.commonData[0], SSH_OPEN_ADMINISTRATIVELY_PROHIBITED);
    } else {
        sendOpenFailure(channelOpen.commonData[0], SSH_OPEN_UNKNOWN_CHANNEL_TYPE);
    }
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
