// Runs one remote command from start to end for a caller that has only
// connection parameters: takes a pooled connection, connects it if needed,
// starts the process (in a pseudo terminal when asked), collects both output
// streams and reports the start, new output, the end and connection errors.
#pragma once

#include "sshconnectionparameters.h"
#include "ssherrors.h"
#include "sshpseudoterminal.h"
#include "sshremoteprocess.h"

#include <QObject>

namespace Ssh {

class SshConnection;

class SshRemoteProcessRunner : public QObject
{
    Q_OBJECT
public:
    enum State { RunnerInactive = 0, RunnerConnecting = 1, RunnerConnected = 2,
                 RunnerProcessRunning = 3 };

    explicit SshRemoteProcessRunner(QObject *parent = nullptr);
    ~SshRemoteProcessRunner() override;

    void run(const QByteArray &command, const SshConnectionParameters &sshParams);
    void runInTerminal(const QByteArray &command, const SshPseudoTerminal &terminal,
                       const SshConnectionParameters &sshParams);
    QByteArray command() const;

    SshError lastConnectionError() const;
    QString lastConnectionErrorString() const;

    bool isProcessRunning() const;
    void writeDataToProcess(const QByteArray &data);
    void sendSignalToProcess(SshRemoteProcess::Signal signal);
    void cancel();
    SshRemoteProcess::ExitStatus processExitStatus() const;
    SshRemoteProcess::Signal processExitSignal() const;
    int processExitCode() const;
    QString processErrorString() const;
    QByteArray readAllStandardOutput();
    QByteArray readAllStandardError();

signals:
    void connectionError();
    void processStarted();
    void readyReadStandardOutput();
    void readyReadStandardError();
    void processClosed(int exitStatus);

private:
    void handleConnected();
    void handleConnectionError(Ssh::SshError error);
    void handleDisconnected();
    void handleProcessStarted();
    void handleProcessFinished(int exitStatus);
    void handleStdout();
    void handleStderr();
    void runInternal(const QByteArray &command, const SshConnectionParameters &sshParams);
    void setState(State newState);

    struct Private;
    Private *d;
};

} // namespace Ssh
