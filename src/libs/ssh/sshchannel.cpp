// Handshakes, flow control and server requests common to all channel kinds.
#include "sshchannel.h"

#include "sshexception.h"
#include "sshincomingpacket.h"
#include "sshlogging.h"
#include "sshsendfacility.h"

#include <botan/exceptn.h>

#include <algorithm>

namespace Ssh {
namespace Internal {

namespace {
const char SshChannelFile[] = "src/libs/ssh/sshchannel";
const quint32 NoChannel = 0xFFFFFFFF;
const QByteArray EndOfWriteType("eow@openssh.com");
} // namespace

AbstractSshChannel::AbstractSshChannel(quint32 channelId, SshSendFacility &sendFacility, quint32 windowSize)
    : m_sendFacility(sendFacility), m_localChannel(channelId), m_windowSize(windowSize), m_localWindow(windowSize)
{
    m_timeoutTimer.setTimerType(Qt::VeryCoarseTimer);
    m_timeoutTimer.setSingleShot(true);
    connect(&m_timeoutTimer, &QTimer::timeout, this, &AbstractSshChannel::timeout);
}

AbstractSshChannel::~AbstractSshChannel() = default;

void AbstractSshChannel::setChannelState(ChannelState state)
{
    m_state = state;
    if (state == Closed) {
        m_closeOwed = false;
        // Nothing more can answer: a timer left running would end the
        // whole connection for a channel that is gone.
        m_timeoutTimer.stop();
        closedHook();
    }
}

void AbstractSshChannel::openSessionChannel()
{
    try {
        m_sendFacility.sendSessionOpenPacket(m_localChannel, m_windowSize, maxPacketSize());
        setChannelState(OpenRequested);
        startReplyTimer();
    } catch (const Botan::Exception &e) {
        qCWarningSsh("Botan error: %s", e.what());
        closeChannel();
    }
}

void AbstractSshChannel::sendData(const QByteArray &data)
{
    try {
        m_sendBuffer.append(data);
        sendPendingData();
    } catch (const Botan::Exception &e) {
        qCWarningSsh("Botan error: %s", e.what());
        closeChannel();
    }
}

void AbstractSshChannel::flushData()
{
    try {
        sendPendingData();
    } catch (const Botan::Exception &e) {
        qCWarningSsh("Botan error: %s", e.what());
        closeChannel();
    }
}

bool AbstractSshChannel::sendOpenConfirmation()
{
    try {
        m_sendFacility.sendChannelOpenConfirmationPacket(m_remoteChannel, m_localChannel,
                                                         m_windowSize, maxPacketSize());
        return true;
    } catch (const Botan::Exception &e) {
        qCWarningSsh("Botan error: %s", e.what());
        closeChannel();
        return false;
    }
}

void AbstractSshChannel::sendPendingData()
{
    for (;;) {
        const quint32 n = std::min({quint32(m_sendBuffer.size()), m_remoteWindow,
                                    m_remoteMaxPacketSize});
        if (n == 0)
            return;
        m_sendFacility.sendChannelDataPacket(m_remoteChannel, m_sendBuffer, int(n));
        m_sendBuffer.skip(int(n));
        m_remoteWindow -= n;
    }
}

void AbstractSshChannel::ensureChannelActive() const
{
    if (m_state == Inactive || m_state == Closed)
        throw SSH_SERVER_EXCEPTION(SSH_DISCONNECT_PROTOCOL_ERROR, "Channel not open.");
}

void AbstractSshChannel::handleOpenSuccess(quint32 remoteChannelId, quint32 remoteWindowSize,
                                           quint32 remoteMaxPacketSize)
{
    const ChannelState oldState = m_state;
    if (oldState != OpenRequested && oldState != CloseRequested) {
        throw SSH_SERVER_EXCEPTION(SSH_DISCONNECT_PROTOCOL_ERROR,
                                   "Unexpected SSH_MSG_CHANNEL_OPEN_CONFIRMATION packet.");
    }
    // No data could ever go out on such a channel.
    if (remoteMaxPacketSize == 0) {
        throw SSH_SERVER_EXCEPTION(SSH_DISCONNECT_PROTOCOL_ERROR,
                                   "Server announced a maximum packet size of 0.");
    }
    m_timeoutTimer.stop();
    qCDebugSsh("Channel opened. remote channel id: %u, remote window size: %u, "
               "remote max packet size: %u",
               remoteChannelId, remoteWindowSize, remoteMaxPacketSize);
    m_remoteChannel = remoteChannelId;
    m_remoteWindow = remoteWindowSize;
    m_remoteWindowPeak = remoteWindowSize;
    m_remoteMaxPacketSize = remoteMaxPacketSize;
    setChannelState(Open);
    if (oldState == CloseRequested)
        closeChannel();
    else
        openSuccessHook();
}

void AbstractSshChannel::handleOpenFailure(const QString &reason)
{
    switch (m_state) {
    case OpenRequested:
        m_timeoutTimer.stop();
        qCDebugSsh("Channel open request failed for channel %u", m_localChannel);
        openFailureHook(reason);
        break;
    case CloseRequested:
        break; // a late answer to a channel already given up
    default:
        throw SSH_SERVER_EXCEPTION(SSH_DISCONNECT_PROTOCOL_ERROR,
                                   "Unexpected SSH_MSG_CHANNEL_OPEN_FAILURE packet.");
    }
}

void AbstractSshChannel::handleWindowAdjust(quint32 bytesToAdd)
{
    ensureChannelActive();
    const quint64 newValue = quint64(m_remoteWindow) + bytesToAdd;
    if (newValue > 0xFFFFFFFFu) {
        throw SSH_SERVER_EXCEPTION(SSH_DISCONNECT_PROTOCOL_ERROR,
                                   "Illegal window size requested.");
    }
    m_remoteWindow = quint32(newValue);
    m_remoteWindowPeak = std::max(m_remoteWindowPeak, m_remoteWindow);
    // Nothing goes after the end of data.
    if (m_state == CloseRequested && !m_closeOwed)
        return;
    // Among a burst of the server's packets, what the window lets go now
    // leaves after the burst, with what its other packets let go, in one
    // batch (SshChannelManager::flushQueuedData): one write of the socket
    // instead of one per packet, and the server woken once for them.
    if (m_state == Open && m_sendFacility.isHandlingIncoming())
        return;
    sendPendingData();
}

void AbstractSshChannel::finishClose()
{
    if (m_closeOwed && m_state == CloseRequested)
        closeNow();
}

void AbstractSshChannel::closeNow()
{
    m_closeOwed = false;
    try {
        m_sendFacility.sendChannelEofPacket(m_remoteChannel);
        m_sendFacility.sendChannelClosePacket(m_remoteChannel);
    } catch (const Botan::Exception &e) {
        qCWarningSsh("Botan error: %s", e.what());
    }
}

void AbstractSshChannel::handleChannelData(const QByteArray &data)
{
    acceptIncomingData(data);
    const ChannelState state = m_state;
    dataHook(data);
    refillWindowAfterData(state);
}

void AbstractSshChannel::handleChannelExtendedData(quint32 type, const QByteArray &data)
{
    acceptIncomingData(data);
    const ChannelState state = m_state;
    handleChannelExtendedDataInternal(type, data);
    refillWindowAfterData(state);
}

void AbstractSshChannel::acceptIncomingData(const QByteArray &data)
{
    ensureChannelActive();
    if (quint32(data.size()) > m_localWindow) {
        throw SSH_SERVER_EXCEPTION(SSH_DISCONNECT_PROTOCOL_ERROR,
                                   "Server sent more data than the channel's window allows.");
    }
    m_localWindow -= quint32(data.size());
}

// After the hook has taken the data, so that a kind which keeps it for a
// reader counts it as unread. Not when the hook has closed the channel.
void AbstractSshChannel::refillWindowAfterData(ChannelState stateBefore)
{
    if (m_state != stateBefore)
        return;
    if (quint64(m_localWindow) + unconsumedBytes() < m_windowSize) {
        m_localWindow += m_windowSize;
        m_sendFacility.sendWindowAdjustPacket(m_remoteChannel, m_windowSize);
    }
}

void AbstractSshChannel::updateLocalWindow()
{
    if (m_state != Open)
        return;
    if (quint64(m_localWindow) + unconsumedBytes() >= m_windowSize)
        return;
    try {
        m_localWindow += m_windowSize;
        m_sendFacility.sendWindowAdjustPacket(m_remoteChannel, m_windowSize);
    } catch (const Botan::Exception &e) {
        qCWarningSsh("Botan error: %s", e.what());
        closeChannel();
    }
}

void AbstractSshChannel::handleChannelRequest(const SshIncomingPacket &packet)
{
    ensureChannelActive();
    const QByteArray requestType = packet.extractChannelRequestType();
    if (requestType == SshIncomingPacket::ExitStatusType) {
        handleExitStatus(packet.extractChannelExitStatus());
    } else if (requestType == SshIncomingPacket::ExitSignalType) {
        handleExitSignal(packet.extractChannelExitSignal());
    } else if (requestType != EndOfWriteType) {
        qCWarningSsh("Ignoring unknown request type '%s'", requestType.constData());
        // RFC 4254 section 5.4: a request the client does not know is
        // refused when the server waits for the answer (OpenSSH's
        // keep-alive does, and gives up on a silent client).
        if (packet.extractChannelRequestWantReply() && m_remoteChannel != NoChannel)
            m_sendFacility.sendChannelFailurePacket(m_remoteChannel);
    }
}

void AbstractSshChannel::handleChannelEof()
{
    if (m_state == Inactive || m_state == Closed) {
        throw SSH_SERVER_EXCEPTION(SSH_DISCONNECT_PROTOCOL_ERROR,
                                   "Unexpected SSH_MSG_CHANNEL_EOF message.");
    }
    m_localWindow = 0;
    emit eof();
}

void AbstractSshChannel::handleChannelClose()
{
    qCDebugSsh("Receiving CLOSE for channel %u", m_localChannel);
    if (m_state == Inactive || m_state == Closed) {
        throw SSH_SERVER_EXCEPTION(SSH_DISCONNECT_PROTOCOL_ERROR,
                                   "Unexpected SSH_MSG_CHANNEL_CLOSE message.");
    }
    m_peerClosed = true;
    closeChannel();
    setChannelState(Closed);
}

void AbstractSshChannel::closeChannel()
{
    switch (m_state) {
    case Inactive:
        setChannelState(Closed);
        break;
    case OpenRequested:
        setChannelState(CloseRequested);
        break;
    case Open:
    {
        SSH_SOFT_ASSERT(m_remoteChannel != NoChannel, SshChannelFile, return);
        const bool serverFinishes = !m_peerClosed && aboutToCloseHook();
        // What the window takes of the queued data goes before the end.
        try {
            sendPendingData();
        } catch (const Botan::Exception &e) {
            qCWarningSsh("Botan error: %s", e.what());
        }
        setChannelState(CloseRequested);
        if (!serverFinishes) {
            m_sendFacility.sendChannelEofPacket(m_remoteChannel);
            m_sendFacility.sendChannelClosePacket(m_remoteChannel);
            break;
        }
        // The end waits for the answers to what the kind asked last
        // (finishClose), as the server's window lets it go, or for the
        // server's own close; a server that takes too long is closed on.
        m_closeOwed = true;
        QTimer::singleShot(ReplyTimeout, this, [this] {
            if (m_closeOwed)
                closeNow();
        });
        break;
    }
    case CloseRequested:
        m_timeoutTimer.stop();
        if (m_closeOwed)
            closeNow();
        break;
    case Closed:
        break;
    }
}

} // namespace Internal
} // namespace Ssh
