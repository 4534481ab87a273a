// Routing of the server's connection-layer messages.
#include "sshchannelmanager.h"

#include "sshexception.h"
#include "sshincomingpacket.h"
#include "sshlogging.h"
#include "sshsendfacility.h"

#include <botan/exceptn.h>

namespace Ssh {
namespace Internal {

namespace {
const quint32 SSH_OPEN_ADMINISTRATIVELY_PROHIBITED = 1;
const quint32 SSH_OPEN_UNKNOWN_CHANNEL_TYPE = 3;
} // namespace

SshChannelManager::SshChannelManager(SshSendFacility &sendFacility, QObject *parent)
    : QObject(parent), m_sendFacility(sendFacility)
{
}

SshChannelManager::~SshChannelManager() = default;

QObject *SshChannelManager::lookupChannel(quint32 channelId, bool allowNotFound)
{
    QObject *channel = m_channels.value(channelId);
    if (!channel && !allowNotFound) {
        throw SshServerException(SSH_DISCONNECT_PROTOCOL_ERROR, "Invalid channel id.",
                                 tr("Invalid channel id %1").arg(channelId));
    }
    return channel;
}

int SshChannelManager::closeAllChannels(CloseAllMode mode)
{
    const int count = m_channels.size();
    if (mode == CloseAndReset)
        m_channels.clear();
    return count;
}

void SshChannelManager::handleRequestSuccess(const SshIncomingPacket &)
{
    throw SSH_SERVER_EXCEPTION(SSH_DISCONNECT_PROTOCOL_ERROR, "Unexpected request success packet.");
}

void SshChannelManager::handleRequestFailure(const SshIncomingPacket &)
{
    throw SSH_SERVER_EXCEPTION(SSH_DISCONNECT_PROTOCOL_ERROR, "Unexpected request failure packet.");
}

void SshChannelManager::handleChannelOpen(const SshIncomingPacket &packet)
{
    const SshChannelOpenGeneric channelOpen = packet.extractChannelOpen();
    // No forward server listens and no X11 display is forwarded yet.
    const quint32 reason = channelOpen.channelType == SshIncomingPacket::ForwardedTcpIpType
        ? SSH_OPEN_ADMINISTRATIVELY_PROHIBITED
        : SSH_OPEN_UNKNOWN_CHANNEL_TYPE;
    if (channelOpen.channelType == "x11") {
        throw SshServerException(SSH_DISCONNECT_PROTOCOL_ERROR,
                                 "Server attempted to open an unrequested X11 channel.",
                                 QCoreApplication::translate(
                                     "SshConnection",
                                     "Server attempted to open an unrequested X11 channel."));
    }
    try {
        m_sendFacility.sendChannelOpenFailurePacket(channelOpen.commonData[0], reason, QByteArray());
    } catch (const Botan::Exception &e) {
        qCWarningSsh("Botan error: %s", e.what());
    }
}

void SshChannelManager::handleChannelOpenConfirmation(const SshIncomingPacket &packet)
{
    lookupChannel(packet.extractChannelOpenConfirmation().localChannel, false);
}

void SshChannelManager::handleChannelOpenFailure(const SshIncomingPacket &packet)
{
    lookupChannel(packet.extractChannelOpenFailure().localChannel, false);
}

void SshChannelManager::handleChannelWindowAdjust(const SshIncomingPacket &packet)
{
    lookupChannel(packet.extractWindowAdjust().localChannel, false);
}

void SshChannelManager::handleChannelData(const SshIncomingPacket &packet)
{
    lookupChannel(packet.extractChannelData().localChannel, false);
}

void SshChannelManager::handleChannelExtendedData(const SshIncomingPacket &packet)
{
    lookupChannel(packet.extractChannelExtendedData().localChannel, false);
}

void SshChannelManager::handleChannelEof(const SshIncomingPacket &packet)
{
    lookupChannel(packet.extractRecipientChannel(), true);
}

void SshChannelManager::handleChannelClose(const SshIncomingPacket &packet)
{
    lookupChannel(packet.extractRecipientChannel(), true);
}

void SshChannelManager::handleChannelRequest(const SshIncomingPacket &packet)
{
    lookupChannel(packet.extractRecipientChannel(), false);
}

void SshChannelManager::handleChannelSuccess(const SshIncomingPacket &packet)
{
    lookupChannel(packet.extractRecipientChannel(), false);
}

void SshChannelManager::handleChannelFailure(const SshIncomingPacket &packet)
{
    lookupChannel(packet.extractRecipientChannel(), false);
}

} // namespace Internal
} // namespace Ssh
