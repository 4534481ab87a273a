// Start requests, output buffers and the end of a remote process.
#include "sshremoteprocessprivate.h"

#include "sshexception.h"
#include "sshincomingpacket.h"
#include "sshlogging.h"
#include "sshsendfacility.h"

namespace Ssh {
namespace Internal {

namespace {
// Runs a process's life as a state machine: openSuccessHook() leads to sendStartRequests(), the
// server's answer moves StartRequested to Running or StartFailed, and an exit message leads to
// Exited. Output is queued per stream and announced by signals. A failed start emits closed() at
// once; for a process that ran, closed() waits until the channel itself has closed, so output that
// follows the exit message is still delivered.
const quint32 SSH_EXTENDED_DATA_STDERR = 1;
} // namespace

SshRemoteProcessPrivate::SshRemoteProcessPrivate(const QByteArray &command, quint32 channelId,
                                                 SshSendFacility &sendFacility,
                                                 SshRemoteProcess *proc)
    : AbstractSshChannel(channelId, sendFacility), m_command(command), m_isShell(false),
      m_useTerminal(false), m_proc(proc)
{
}

// A shell gets a terminal by default, a command after requestTerminal().
SshRemoteProcessPrivate::SshRemoteProcessPrivate(quint32 channelId, SshSendFacility &sendFacility,
                                                 SshRemoteProcess *proc)
    : AbstractSshChannel(channelId, sendFacility), m_isShell(true), m_useTerminal(true),
      m_proc(proc)
{
}

void SshRemoteProcessPrivate::setProcState(ProcessState newState)
{
    qCDebugSsh("channel: old state = %d,new state = %d", int(m_procState), int(newState));
    m_procState = newState;
    // Exited does not pass through here: the exit handlers set it directly, and closedHook()
    // reports the end later.
    if (newState == StartFailed) {
        emit closed(SshRemoteProcess::FailedToStart);
    } else if (newState == Running) {
        // Stays true after the state becomes Exited; closedHook() needs it to tell a process that
        // ran from one that did not.
        m_wasRunning = true;
        emit started();
    }
}

SshByteQueue &SshRemoteProcessPrivate::data()
{
    return m_readChannel == QProcess::StandardOutput ? m_stdout : m_stderr;
}

quint64 SshRemoteProcessPrivate::unconsumedBytes() const
{
    // Both streams count, whichever one is being read, because they share the channel's one
    // flow-control window.
    return quint64(m_stdout.size()) + quint64(m_stderr.size());
}

void SshRemoteProcessPrivate::openSuccessHook()
{
    // With a display name set, the start requests wait until sendStartRequests() brings the
    // display's cookie, or failStart() ends the attempt.
    if (m_x11DisplayName.isEmpty())
        sendStartRequests(X11DisplayInfo());
    else
        emit x11ForwardingRequested(m_x11DisplayName);
}

void SshRemoteProcessPrivate::openFailureHook(const QString &reason)
{
    failStart(reason);
}

void SshRemoteProcessPrivate::failStart(const QString &reason)
{
    if (m_procState != NotStarted)
        return;
    m_proc->setErrorString(reason);
    setProcState(StartFailed);
}

void SshRemoteProcessPrivate::sendStartRequests(const X11DisplayInfo &x11Info)
{
    if (m_procState != NotStarted)
        return;
    // The environment, X11 and terminal requests go first because "exec" or "shell" starts the
    // program, which takes its surroundings as they are at that moment.
    for (const auto &envVar : qAsConst(m_env))
        m_sendFacility.sendEnvPacket(remoteChannelId(), envVar.first, envVar.second);
    if (!m_x11DisplayName.isEmpty()) {
        m_sendFacility.sendX11RequestPacket(remoteChannelId(), x11Info.protocol,
                                            x11Info.randomCookie.toHex(), 0);
    }
    if (m_useTerminal)
        m_sendFacility.sendPtyRequestPacket(remoteChannelId(), m_terminal);
    if (m_isShell)
        m_sendFacility.sendShellPacket(remoteChannelId());
    else
        m_sendFacility.sendExecPacket(remoteChannelId(), m_command);
    setProcState(StartRequested);
    // One answer is awaited: handleChannelSuccess(), handleChannelFailure() or closedHook() stops
    // the timer.
    startReplyTimer();
}

void SshRemoteProcessPrivate::handleChannelSuccess()
{
    if (m_procState != StartRequested) {
        throw SSH_SERVER_EXCEPTION(SSH_DISCONNECT_PROTOCOL_ERROR,
                                   "Unexpected SSH_MSG_CHANNEL_SUCCESS message.");
    }
    stopReplyTimer();
    setProcState(Running);
}

void SshRemoteProcessPrivate::handleChannelFailure()
{
    if (m_procState != StartRequested) {
        throw SSH_SERVER_EXCEPTION(SSH_DISCONNECT_PROTOCOL_ERROR,
                                   "Unexpected SSH_MSG_CHANNEL_FAILURE message.");
    }
    stopReplyTimer();
    // Emits closed(FailedToStart). closedHook() later finds m_wasRunning false and stays silent,
    // so the end is announced once.
    setProcState(StartFailed);
    closeChannel();
}

void SshRemoteProcessPrivate::dataHook(const QByteArray &data)
{
    // Queued before the signals, so that a reader they wake finds the bytes. readyRead() concerns
    // just the current read channel.
    m_stdout.append(data);
    emit readyReadStandardOutput();
    if (m_readChannel == QProcess::StandardOutput)
        emit readyRead();
}

void SshRemoteProcessPrivate::handleChannelExtendedDataInternal(quint32 type,
                                                                const QByteArray &data)
{
    if (type != SSH_EXTENDED_DATA_STDERR) {
        qCWarningSsh("Unknown extended data type %u", type);
        return;
    }
    m_stderr.append(data);
    emit readyReadStandardError();
    if (m_readChannel == QProcess::StandardError)
        emit readyRead();
}

void SshRemoteProcessPrivate::handleExitStatus(const SshChannelExitStatus &exitStatus)
{
    qCDebugSsh("Process exiting with exit code %d", int(exitStatus.exitStatus));
    m_exitCode = int(exitStatus.exitStatus);
    m_procState = Exited;
}

void SshRemoteProcessPrivate::handleExitSignal(const SshChannelExitSignal &signal)
{
    qCDebugSsh("Exit due to signal %s", signal.signal.constData());
    // A name that matches nothing leaves NoSignal in place, and m_crashed alone marks the crash;
    // "TERM" ends the loop at i = 10.
    m_signal = SshRemoteProcess::NoSignal;
    for (int i = 0; i < SshRemoteProcess::NoSignal; ++i) {
        const auto value = SshRemoteProcess::Signal(i);
        if (SshRemoteProcess::signalName(value) == signal.signal) {
            m_signal = value;
            break;
        }
    }
    // A name outside RFC 4254's list (OpenSSH sends "SIG@openssh.com" for
    // SIGBUS, SIGXCPU and others) is still a crash of this one process.
    m_crashed = true;
    m_procState = Exited;
    m_proc->setErrorString(SshRemoteProcess::tr("Process killed by signal"));
}

void SshRemoteProcessPrivate::closedHook()
{
    if (m_procState == StartRequested) {
        // The server closed the channel before answering "exec" or "shell":
        // the process never ran.
        stopReplyTimer();
        m_proc->setErrorString(SshRemoteProcess::tr("The server closed the channel before the process started."));
        setProcState(StartFailed);
        return;
    }
    // After a failed start m_wasRunning is false and closed() has already been emitted. An exit
    // code of 3 still gives NormalExit, since CrashExit stands for an end by signal.
    if (m_wasRunning)
        emit closed(m_crashed ? SshRemoteProcess::CrashExit : SshRemoteProcess::NormalExit);
}

} // namespace Internal
} // namespace Ssh
