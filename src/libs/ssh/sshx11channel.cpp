// Relaying of a forwarded X11 channel.
#include "sshx11channel.h"

#include "sshincomingpacket.h"
#include "sshlogging.h"
#include "sshx11setupreader.h"
#include "x11socket.h"

namespace Ssh {
namespace Internal {

// Relays bytes between an SSH channel and an X11 socket, with a gate at the start. The server's
// bytes collect in m_pendingData until SshX11SetupReader accepts the set-up and the cookie is
// swapped, and they leave once the socket is connected. Either can happen first, so dataHook() and
// handleSocketConnected() both lead to processPendingData(). Bytes from the socket go straight
// back while the channel is open.
SshX11Channel::SshX11Channel(const X11DisplayInfo &displayInfo, quint32 channelId,
                             SshSendFacility &sendFacility)
    : AbstractSshChannel(channelId, sendFacility), m_x11Socket(new X11Socket(this)),
      m_displayInfo(displayInfo)
{
    // The server opened the channel; the manager confirms it at once.
    setChannelState(OpenRequested);
}

void SshX11Channel::handleChannelSuccess()
{
    qCWarningSsh("unexpected channel success message for X11 channel");
}

void SshX11Channel::handleChannelFailure()
{
    qCWarningSsh("unexpected channel failure message for X11 channel");
}

void SshX11Channel::openSuccessHook()
{
    if (!sendOpenConfirmation())
        return;
    // The signals are connected before connectToDisplay(), so a result reported during that call
    // is not missed.
    connect(m_x11Socket, &X11Socket::connected, this, &SshX11Channel::handleSocketConnected);
    connect(m_x11Socket, &X11Socket::error, this, &SshX11Channel::handleSocketError);
    connect(m_x11Socket, &X11Socket::dataAvailable, this, &SshX11Channel::handleSocketData);
    m_x11Socket->connectToDisplay(m_displayInfo);
}

void SshX11Channel::openFailureHook(const QString &reason)
{
    qCWarningSsh("unexpected channel open failure message for X11 channel: %s",
                 qPrintable(reason));
}

void SshX11Channel::dataHook(const QByteArray &data)
{
    // Nothing would take these bytes out of the queue any more, so they are dropped instead of
    // piling up.
    if (m_x11Socket->hasSocketError() || m_rejected)
        return;
    qCDebugSsh("received %d bytes from remote side in x11 channel %u", data.size(),
               localChannelId());
    m_pendingData += data;
    processPendingData();
}

void SshX11Channel::processPendingData()
{
    // Until the set-up is accepted, each call checks the queue again from its first byte. After
    // that, data passes without a check.
    if (!m_cookieReplaced) {
        int cookieOffset = 0;
        switch (SshX11SetupReader::read(m_pendingData, m_displayInfo.protocol,
                                        m_displayInfo.randomCookie, &cookieOffset)) {
        case SshX11SetupReader::NeedMore:
            qCDebugSsh("x11 connection set-up incomplete, queueing data");
            return;
        case SshX11SetupReader::Rejected:
            reject();
            return;
        case SshX11SetupReader::Accepted:
            // Both cookies must have the same length, as the set-up's length field is not
            // rewritten: 16 random bytes give way to 16 real ones and the bytes behind them stay
            // in place. SshX11InfoRetriever sizes the random cookie to match.
            m_pendingData.replace(cookieOffset, m_displayInfo.cookie.size(), m_displayInfo.cookie);
            m_cookieReplaced = true;
            qCDebugSsh("found and replaced random cookie");
            break;
        }
    }
    if (!m_x11Socket->isSocketConnected()) {
        qCDebugSsh("x11 socket not yet connected, queueing data");
        return;
    }
    qCDebugSsh("forwarding data to x11 socket");
    m_x11Socket->send(m_pendingData);
    m_pendingData.clear();
}

// Not the client we gave the cookie to, or not an X11 client at all: nothing
// of it reaches the X server.
void SshX11Channel::reject()
{
    qCWarningSsh("X11 channel %u: the remote client's connection set-up does not carry "
                 "this connection's cookie; closing the channel", localChannelId());
    // Set before the socket and the channel are closed, so data or a connect signal that still
    // arrives finds the flag and forwards nothing.
    m_rejected = true;
    m_pendingData.clear();
    m_x11Socket->disconnectSocket();
    closeChannel();
}

void SshX11Channel::handleChannelExtendedDataInternal(quint32 type, const QByteArray &data)
{
    qCWarningSsh("unexpected extended data for X11 channel (type %u, %d bytes)", type,
                 data.size());
}

void SshX11Channel::handleExitStatus(const SshChannelExitStatus &exitStatus)
{
    qCWarningSsh("unexpected exit status message on X11 channel %d", int(exitStatus.exitStatus));
    closeChannel();
}

void SshX11Channel::handleExitSignal(const SshChannelExitSignal &signal)
{
    qCWarningSsh("unexpected exit signal message on X11 channel %s", qPrintable(signal.error));
    closeChannel();
}

void SshX11Channel::closedHook()
{
    // The signals are cut first, so closing the socket cannot call back into this channel.
    m_x11Socket->disconnect(this);
    m_x11Socket->disconnectSocket();
}

void SshX11Channel::handleSocketConnected()
{
    qCDebugSsh("x11 socket connected for channel %u", localChannelId());
    // The queue is empty when the socket connects before the client's first bytes; dataHook() then
    // does the forwarding.
    if (!m_pendingData.isEmpty() && !m_rejected)
        processPendingData();
}

void SshX11Channel::handleSocketError(const QString &message)
{
    emit error(tr("X11 socket error: %1").arg(message));
}

void SshX11Channel::handleSocketData(const QByteArray &data)
{
    qCDebugSsh("sending %d bytes from x11 socket to remote side in channel %u", data.size(),
               localChannelId());
    // Socket bytes that come outside the Open state are dropped, not queued.
    if (channelState() == Open)
        sendData(data);
}

} // namespace Internal
} // namespace Ssh
