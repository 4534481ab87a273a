// The channel side of a remote process: sends the environment, terminal,
// X11 and start requests, buffers both output streams for the reader and
// turns the server's exit messages into the process's end.
#pragma once

#include "sshbytequeue.h"
#include "sshchannel.h"
#include "sshpseudoterminal.h"
#include "sshremoteprocess.h"
#include "sshx11displayinfo.h"

#include <QList>
#include <QPair>
#include <QProcess>

namespace Ssh {
namespace Internal {

class SshRemoteProcessPrivate : public AbstractSshChannel
{
    Q_OBJECT
    friend class Ssh::SshRemoteProcess;

public:
    enum ProcessState { NotStarted = 0, StartRequested = 1, StartFailed = 2, Running = 3, Exited = 4 };

    // The channel behind a process (the manager registers it).
    static SshRemoteProcessPrivate *channelOf(const SshRemoteProcess *process) { return process->d; }

    ProcessState processState() const { return m_procState; }
    void failStart(const QString &reason);
    void sendStartRequests(const X11DisplayInfo &x11Info);

    void handleChannelSuccess() override;
    void handleChannelFailure() override;

signals:
    void started();
    void readyRead();
    void readyReadStandardOutput();
    void readyReadStandardError();
    void closed(int exitStatus);
    void x11ForwardingRequested(const QString &display);

private:
    SshRemoteProcessPrivate(const QByteArray &command, quint32 channelId,
                            SshSendFacility &sendFacility, SshRemoteProcess *proc);
    SshRemoteProcessPrivate(quint32 channelId, SshSendFacility &sendFacility,
                            SshRemoteProcess *proc);

    void openSuccessHook() override;
    void openFailureHook(const QString &reason) override;
    void dataHook(const QByteArray &data) override;
    void handleChannelExtendedDataInternal(quint32 type, const QByteArray &data) override;
    void handleExitStatus(const SshChannelExitStatus &exitStatus) override;
    void handleExitSignal(const SshChannelExitSignal &signal) override;
    void closedHook() override;
    quint64 unconsumedBytes() const override;

    void init();
    void setProcState(ProcessState newState);
    SshByteQueue &data();

    QProcess::ProcessChannel m_readChannel = QProcess::StandardOutput;
    ProcessState m_procState = NotStarted;
    bool m_wasRunning = false;
    bool m_crashed = false; // ended by a signal, named or not
    SshRemoteProcess::Signal m_signal = SshRemoteProcess::NoSignal;
    int m_exitCode = 0;
    const QByteArray m_command;
    const bool m_isShell;
    QList<QPair<QByteArray, QByteArray>> m_env;
    bool m_useTerminal;
    SshPseudoTerminal m_terminal;
    QString m_x11DisplayName;
    SshByteQueue m_stdout;
    SshByteQueue m_stderr;
    SshRemoteProcess *m_proc;
};

} // namespace Internal
} // namespace Ssh
