// The base of every channel kind of the client: the pair of channel numbers,
// both flow-control windows, the open and close handshakes, the outgoing
// buffer, the reply timer and the channel requests the server sends.
#pragma once

#include "sshbytequeue.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

namespace Ssh {
namespace Internal {

struct SshChannelExitSignal;
struct SshChannelExitStatus;
class SshIncomingPacket;
class SshSendFacility;

class AbstractSshChannel : public QObject
{
    Q_OBJECT
public:
    enum ChannelState { Inactive = 0, OpenRequested = 1, Open = 2, CloseRequested = 3, Closed = 4 };

    // The window the server may fill, refilled by as much once less than
    // that is left: 16 MiB, unless the kind gives its own.
    static quint32 initialWindowSize() { return 0x1000000; }
    // The largest data packet the server may send: 32 KiB, as OpenSSH's own
    // client asks. OpenSSH's server starts a key re-exchange before a packet
    // whose length in bytes, counted as cipher blocks, would carry it past
    // its rekey limit: packets of megabytes, which a larger maximum lets it
    // send, set off a re-exchange after nearly every one of them.
    static quint32 maxPacketSize() { return 0x8000; }
    static const int ReplyTimeout = 10000;

    ~AbstractSshChannel() override;

    quint32 localChannelId() const { return m_localChannel; }
    quint32 remoteChannelId() const { return m_remoteChannel; }
    ChannelState channelState() const { return m_state; }
    quint32 localWindowSize() const { return m_localWindow; }
    quint32 remoteWindowSize() const { return m_remoteWindow; }
    bool isReplyTimerActive() const { return m_timeoutTimer.isActive(); }

    void setChannelState(ChannelState state);
    void closeChannel();
    // Queued data waits for the server's window.
    bool waitsForWindow() const
    {
        return m_state == Open && quint32(m_sendBuffer.size()) > m_remoteWindow;
    }
    // Of the largest window the server has given, the part it holds: sent
    // to it and not given back yet.
    quint32 windowHeldByServer() const { return m_remoteWindowPeak - m_remoteWindow; }
    // Sends what queueData() left for later, as far as the window allows.
    void flushQueuedData()
    {
        if (m_state == Open && m_sendBuffer.size() > 0)
            flushData();
    }

    // Called by the channel manager, one per server message.
    void handleOpenSuccess(quint32 remoteChannelId, quint32 remoteWindowSize,
                           quint32 remoteMaxPacketSize);
    void handleOpenFailure(const QString &reason);
    void handleWindowAdjust(quint32 bytesToAdd);
    void handleChannelEof();
    void handleChannelClose();
    void handleChannelData(const QByteArray &data);
    void handleChannelExtendedData(quint32 type, const QByteArray &data);
    void handleChannelRequest(const SshIncomingPacket &packet);

    virtual void handleChannelSuccess() = 0;
    virtual void handleChannelFailure() = 0;
    // The connection has ended and no answer will come; a kind whose
    // callers wait for answers ends its work here. 'reason' says why the
    // client ended it, where that is more than the end itself (the
    // server's silence), else it is empty.
    virtual void handleConnectionLost(const QString &reason) { Q_UNUSED(reason) }

signals:
    void timeout();
    void eof();

protected:
    AbstractSshChannel(quint32 channelId, SshSendFacility &sendFacility,
                       quint32 windowSize = initialWindowSize());
    quint32 windowSize() const { return m_windowSize; }

    void openSessionChannel();
    void sendData(const QByteArray &data);
    // Queues data to go out with the next sendData() or flushData(), so
    // that messages made together leave in few full packets.
    void queueData(const QByteArray &data) { m_sendBuffer.append(data); }
    void flushData();
    // Bytes queued or waiting for the server's window.
    int pendingSendSize() const { return m_sendBuffer.size(); }
    // For channels the server opened: confirms the open; on a send failure
    // closes the channel and returns false.
    bool sendOpenConfirmation();
    void ensureChannelActive() const;
    void startReplyTimer() { m_timeoutTimer.start(ReplyTimeout); }
    void stopReplyTimer() { m_timeoutTimer.stop(); }
    // Output the reader has not taken yet counts against the window; a kind
    // that buffers for a reader reports it here and calls
    // updateLocalWindow() once the reader has taken some.
    virtual quint64 unconsumedBytes() const { return 0; }
    void updateLocalWindow();
    // Ends a close that aboutToCloseHook() held.
    void finishClose();

    SshSendFacility &m_sendFacility;

private:
    virtual void openSuccessHook() = 0;
    virtual void openFailureHook(const QString &reason) = 0;
    virtual void dataHook(const QByteArray &data) = 0;
    virtual void handleChannelExtendedDataInternal(quint32 type, const QByteArray &data) = 0;
    virtual void handleExitStatus(const SshChannelExitStatus &exitStatus) = 0;
    virtual void handleExitSignal(const SshChannelExitSignal &signal) = 0;
    virtual void closedHook() = 0;
    // The channel is about to close while open: what queueData() adds now
    // leaves before the end. True when the server is to answer it first:
    // the end then waits for finishClose() (or the server's close, or the
    // reply time), since a server process is ended by the end of its
    // input, or cut off from its output, with requests unanswered.
    virtual bool aboutToCloseHook() { return false; }

    void acceptIncomingData(const QByteArray &data);
    void refillWindowAfterData(ChannelState stateBefore);
    void closeNow();
    void sendPendingData();

    QTimer m_timeoutTimer;
    const quint32 m_localChannel;
    const quint32 m_windowSize;
    quint32 m_remoteChannel = 0xFFFFFFFF;
    quint32 m_localWindow;
    quint32 m_remoteWindow = 0;
    quint32 m_remoteWindowPeak = 0;
    quint32 m_remoteMaxPacketSize = 0;
    ChannelState m_state = Inactive;
    // The server closed the channel: nothing more goes to it.
    bool m_peerClosed = false;
    // A close asked for waits (finishClose).
    bool m_closeOwed = false;
    SshByteQueue m_sendBuffer;
};

} // namespace Internal
} // namespace Ssh
