// One remote run through a pooled connection.
#include "sshremoteprocessrunner.h"

#include "sshconnection.h"
#include "sshconnectionmanager.h"
#include "sshlogging.h"

namespace Ssh {

namespace {
const char SshRemoteProcessRunnerFile[] = "src/libs/ssh/sshremoteprocessrunner";
} // namespace

struct SshRemoteProcessRunner::Private
{
    SshRemoteProcess::Ptr process;
    SshConnection *connection = nullptr;
    bool runInTerminal = false;
    SshPseudoTerminal terminal;
    QByteArray command;
    SshError lastConnectionError = SshErrorNone;
    QString lastConnectionErrorString;
    SshRemoteProcess::ExitStatus exitStatus = SshRemoteProcess::FailedToStart;
    SshRemoteProcess::Signal exitSignal = SshRemoteProcess::NoSignal;
    QByteArray stdOut;
    QByteArray stdErr;
    int exitCode = -1;
    QString processErrorString;
    State state = RunnerInactive;
};

SshRemoteProcessRunner::SshRemoteProcessRunner(QObject *parent)
    : QObject(parent), d(new Private)
{
}

SshRemoteProcessRunner::~SshRemoteProcessRunner()
{
    disconnect();
    setState(RunnerInactive);
    delete d;
}

void SshRemoteProcessRunner::run(const QByteArray &command, const SshConnectionParameters &sshParams)
{
    SSH_SOFT_ASSERT(d->state == RunnerInactive, SshRemoteProcessRunnerFile, return);
    d->runInTerminal = false;
    runInternal(command, sshParams);
}

void SshRemoteProcessRunner::runInTerminal(const QByteArray &command,
                                           const SshPseudoTerminal &terminal,
                                           const SshConnectionParameters &sshParams)
{
    SSH_SOFT_ASSERT(d->state == RunnerInactive, SshRemoteProcessRunnerFile, return);
    d->terminal = terminal;
    d->runInTerminal = true;
    runInternal(command, sshParams);
}

void SshRemoteProcessRunner::runInternal(const QByteArray &command,
                                         const SshConnectionParameters &sshParams)
{
    setState(RunnerConnecting);
    d->lastConnectionError = SshErrorNone;
    d->lastConnectionErrorString.clear();
    d->processErrorString.clear();
    d->exitSignal = SshRemoteProcess::NoSignal;
    d->exitCode = -1;
    d->command = command;
    d->connection = acquireConnection(sshParams);
    connect(d->connection, &SshConnection::error, this, &SshRemoteProcessRunner::handleConnectionError);
    connect(d->connection, &SshConnection::disconnected, this,
            &SshRemoteProcessRunner::handleDisconnected);
    if (d->connection->state() == SshConnection::Connected) {
        handleConnected();
    } else {
        connect(d->connection, &SshConnection::connected, this,
                &SshRemoteProcessRunner::handleConnected);
        if (d->connection->state() == SshConnection::Unconnected)
            d->connection->connectToHost();
    }
}

void SshRemoteProcessRunner::handleConnected()
{
    SSH_SOFT_ASSERT(d->state == RunnerConnecting, SshRemoteProcessRunnerFile, return);
    setState(RunnerConnected);
    d->process = d->connection->createRemoteProcess(d->command);
    connect(d->process.data(), &SshRemoteProcess::started, this,
            &SshRemoteProcessRunner::handleProcessStarted);
    connect(d->process.data(), &SshRemoteProcess::closed, this,
            &SshRemoteProcessRunner::handleProcessFinished);
    connect(d->process.data(), &SshRemoteProcess::readyReadStandardOutput, this,
            &SshRemoteProcessRunner::handleStdout);
    connect(d->process.data(), &SshRemoteProcess::readyReadStandardError, this,
            &SshRemoteProcessRunner::handleStderr);
    if (d->runInTerminal)
        d->process->requestTerminal(d->terminal);
    d->process->start();
}

void SshRemoteProcessRunner::handleConnectionError(SshError error)
{
    d->lastConnectionError = error;
    d->lastConnectionErrorString = d->connection ? d->connection->errorString() : QString();
    handleDisconnected();
    emit connectionError();
}

void SshRemoteProcessRunner::handleDisconnected()
{
    SSH_SOFT_ASSERT(d->state == RunnerConnecting || d->state == RunnerConnected
                        || d->state == RunnerProcessRunning,
                    SshRemoteProcessRunnerFile, return);
    setState(RunnerInactive);
}

void SshRemoteProcessRunner::handleProcessStarted()
{
    SSH_SOFT_ASSERT(d->state == RunnerConnected, SshRemoteProcessRunnerFile, return);
    setState(RunnerProcessRunning);
    emit processStarted();
}

void SshRemoteProcessRunner::handleProcessFinished(int exitStatus)
{
    d->exitStatus = SshRemoteProcess::ExitStatus(exitStatus);
    switch (exitStatus) {
    case SshRemoteProcess::FailedToStart:
        SSH_SOFT_ASSERT(d->state == RunnerConnected, SshRemoteProcessRunnerFile, return);
        break;
    case SshRemoteProcess::CrashExit:
        SSH_SOFT_ASSERT(d->state == RunnerProcessRunning, SshRemoteProcessRunnerFile, return);
        d->exitSignal = d->process->exitSignal();
        break;
    case SshRemoteProcess::NormalExit:
        SSH_SOFT_ASSERT(d->state == RunnerProcessRunning, SshRemoteProcessRunnerFile, return);
        d->exitCode = d->process->exitCode();
        break;
    default:
        Q_UNREACHABLE();
    }
    d->processErrorString = d->process->errorString();
    setState(RunnerInactive);
    emit processClosed(exitStatus);
}

void SshRemoteProcessRunner::handleStdout()
{
    d->stdOut += d->process->readAllStandardOutput();
    emit readyReadStandardOutput();
}

void SshRemoteProcessRunner::handleStderr()
{
    d->stdErr += d->process->readAllStandardError();
    emit readyReadStandardError();
}

void SshRemoteProcessRunner::setState(State newState)
{
    if (d->state == newState)
        return;
    d->state = newState;
    if (newState != RunnerInactive)
        return;
    if (d->process) {
        disconnect(d->process.data(), nullptr, this, nullptr);
        d->process->close();
        d->process.clear();
    }
    if (d->connection) {
        disconnect(d->connection, nullptr, this, nullptr);
        releaseConnection(d->connection);
        d->connection = nullptr;
    }
}

QByteArray SshRemoteProcessRunner::command() const { return d->command; }
SshError SshRemoteProcessRunner::lastConnectionError() const { return d->lastConnectionError; }
QString SshRemoteProcessRunner::lastConnectionErrorString() const
{
    return d->lastConnectionErrorString;
}

bool SshRemoteProcessRunner::isProcessRunning() const
{
    return d->process && d->process->isRunning();
}

SshRemoteProcess::ExitStatus SshRemoteProcessRunner::processExitStatus() const
{
    SSH_SOFT_ASSERT(!isProcessRunning(), SshRemoteProcessRunnerFile, {});
    return d->exitStatus;
}

SshRemoteProcess::Signal SshRemoteProcessRunner::processExitSignal() const
{
    SSH_SOFT_ASSERT(!isProcessRunning(), SshRemoteProcessRunnerFile, {});
    SSH_SOFT_ASSERT(processExitStatus() == SshRemoteProcess::CrashExit,
                    SshRemoteProcessRunnerFile, {});
    return d->exitSignal;
}

int SshRemoteProcessRunner::processExitCode() const
{
    SSH_SOFT_ASSERT(!isProcessRunning(), SshRemoteProcessRunnerFile, {});
    SSH_SOFT_ASSERT(processExitStatus() == SshRemoteProcess::NormalExit,
                    SshRemoteProcessRunnerFile, {});
    return d->exitCode;
}

QString SshRemoteProcessRunner::processErrorString() const { return d->processErrorString; }

QByteArray SshRemoteProcessRunner::readAllStandardOutput()
{
    const QByteArray data = d->stdOut;
    d->stdOut.clear();
    return data;
}

QByteArray SshRemoteProcessRunner::readAllStandardError()
{
    const QByteArray data = d->stdErr;
    d->stdErr.clear();
    return data;
}

void SshRemoteProcessRunner::writeDataToProcess(const QByteArray &data)
{
    SSH_SOFT_ASSERT(isProcessRunning(), SshRemoteProcessRunnerFile, return);
    d->process->write(data);
}

void SshRemoteProcessRunner::sendSignalToProcess(SshRemoteProcess::Signal signal)
{
    SSH_SOFT_ASSERT(isProcessRunning(), SshRemoteProcessRunnerFile, return);
    d->process->sendSignal(signal);
}

void SshRemoteProcessRunner::cancel()
{
    setState(RunnerInactive);
}

} // namespace Ssh
