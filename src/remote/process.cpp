// CProcess runs one solver command for one simulation, locally or remotely.
#include "remote/process.h"

#include "core/documentgui.h"
#include "core/programexit.h"
#include "remote/botanconnection.h"

#include <QPointer>
#include <mutex>

#include <cstring>

namespace
{
// What the error output says after kill(), in place of the crash the
// killed process reports.
const char kEndedByUser[] = "The run was ended by the user";

QString exitCodeFailure(int exitCode)
{
    return QStringLiteral("The run ended with exit code %1").arg(exitCode);
}

// The signal by its name without "SIG" ("TERM"), or by its number.
QString signalFailure(const QString& signal)
{
    if (signal.isEmpty())
        return QStringLiteral("The run was ended by a signal");
    bool number = false;
    signal.toInt(&number);
    return QStringLiteral("The run ended with signal %1").arg(number ? signal : QStringLiteral("SIG") + signal);
}

// How a remote run ended, when that was not with 0.
QString remoteFailure(const IRemoteConnection::SRunEnd& end)
{
    switch (end.kind) {
    case IRemoteConnection::SRunEnd::EXITED:
        return end.exitCode == 0 ? QString() : exitCodeFailure(end.exitCode);
    case IRemoteConnection::SRunEnd::SIGNALLED:
        return signalFailure(end.signal);
    case IRemoteConnection::SRunEnd::NOT_STARTED:
        return QStringLiteral("The run's command did not start on the remote computer: %1").arg(end.reason);
    case IRemoteConnection::SRunEnd::CONNECTION_LOST:
        return QStringLiteral("The run ended as its connection to the remote computer failed: %1").arg(end.reason);
    case IRemoteConnection::SRunEnd::UNKNOWN:
        break;
    }
    return QString();
}
} // namespace

CProcess::CProcess()
{
    // The state travels in queued connections too (output relayed across threads).
    qRegisterMetaType<QProcess::ProcessState>("QProcess::ProcessState");
    connect(&m_process, &QProcess::stateChanged, this, &CProcess::SlotStateChanged);
    connect(&m_process, &QProcess::readyReadStandardError, this, &CProcess::SlotReadyReadStandardError);
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &CProcess::SlotReadyReadStandardOutput);
    connect(&m_process, &QProcess::errorOccurred, this, &CProcess::SlotErrorOccurred);
    m_pConnection = new CBotanConnection;
    connect(m_pConnection, &IRemoteConnection::SignalRunnerConnectionError, this,
            &CProcess::SlotRunnerConnectionError);
    connect(m_pConnection, &IRemoteConnection::SignalRunnerProcessStarted, this,
            &CProcess::SlotRunnerProcessStarted);
    connect(m_pConnection, &IRemoteConnection::SignalRunnerReadyReadStandardOutput, this,
            &CProcess::SlotRunnerReadyReadStandardOutput);
    connect(m_pConnection, &IRemoteConnection::SignalRunnerReadyReadStandardError, this,
            &CProcess::SlotRunnerReadyReadStandardError);
    connect(m_pConnection, &IRemoteConnection::SignalRunnerProcessClosed, this,
            &CProcess::SlotRunnerProcessClosed);
}

CProcess::~CProcess()
{
    // A start may be waiting for the connection further up the stack: ending
    // the connection lets that wait return, and the object goes later.
    m_pConnection->disconnect(this);
    m_pConnection->endConnection();
    m_pConnection->deleteLater();
    // Our own slots must not run while m_process (a member) ends a local run
    // that is still going during its destruction.
    m_process.disconnect(this);
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

void CProcess::setState(QProcess::ProcessState state)
{
    m_state = state;
    emit SignalStateChanged(m_nId, state);
}

void CProcess::beginStart()
{
    m_bKilled = false;
    m_endFailure.clear();
    if (m_state != QProcess::Starting)
        setState(QProcess::Starting);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_standardError.clear();
    m_standardOutput.clear();
}

void CProcess::start(const QString& command, bool)
{
    beginStart();
    // Split at blanks; double quotes group an argument that contains blanks.
    QStringList parts = QProcess::splitCommand(command);
    if (m_nServerId == -1) {
        m_bLocalRun = true;
        const QString program = parts.isEmpty() ? QString() : parts.takeFirst();
        m_process.start(program, parts, QIODevice::ReadWrite);
    } else {
        // A remote shell gets the command text unchanged.
        startRemote(command, QStringList());
    }
}

void CProcess::start(const QString& program, const QStringList& arguments, bool)
{
    beginStart();
    if (m_nServerId == -1) {
        m_bLocalRun = true;
        m_process.start(program, arguments, QIODevice::ReadWrite);
    } else {
        startRemote(program, arguments);
    }
}

QString CProcess::quoteForShell(const QString& argument)
{
    QString quoted = argument;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

void CProcess::startRemote(const QString& program, const QStringList& arguments)
{
    m_bLocalRun = false;
    QPointer<CProcess> self(this);
    const bool connected = m_pConnection->startConnection(m_nServerId);
    if (!self)
        return; // destroyed while connecting
    if (m_bKilled || CProgramExit::isEnding()) {
        // Killed while connecting (or its case closed), or the program ends:
        // nothing is started, nothing told.
        m_pConnection->endConnection();
        setState(QProcess::NotRunning);
        return;
    }
    if (connected) {
        // The program text goes unchanged; each argument arrives as one word.
        QString line = program;
        for (const QString& argument : arguments)
            line += QLatin1Char(' ') + quoteForShell(argument);
        m_nRunId = m_pConnection->runProcess(line.toUtf8(), false);
        return;
    }
    if (IDocumentGui* gui = DocumentGui())
        gui->showCriticalMessage("Connection", "Failed to connect to remote server");
    else
        qWarning("Connection: Failed to connect to remote server");
    if (self)
        setState(QProcess::NotRunning);
}

void CProcess::kill()
{
    if (m_state == QProcess::NotRunning)
        return;
    m_bKilled = true;
    if (m_bLocalRun) {
        // The crash the process then reports is this kill.
        m_process.kill();
        return;
    }
    if (m_nRunId != -1) {
        // Reports the run closed once the command has ended and its last
        // output is read (or after the connection's wait for it).
        m_pConnection->killRun(m_nRunId);
        return;
    }
    // Still connecting: the wait ends and the start gives up.
    m_pConnection->endConnection();
}

QByteArray CProcess::readAllStandardOutput()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QByteArray out;
    out.swap(m_standardOutput);
    return out;
}

QByteArray CProcess::readAllStandardError()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QByteArray out;
    out.swap(m_standardError);
    return out;
}

void CProcess::SlotStateChanged(QProcess::ProcessState state)
{
    // A run that ran ends: unless the user ended it, anything but 0 is a
    // failure to tell (a program that did not start says so in its
    // error output).
    if (state == QProcess::NotRunning && m_state == QProcess::Running && !m_bKilled && !CProgramExit::isEnding()) {
        if (m_process.exitStatus() == QProcess::CrashExit) {
            // The signal's number, which Qt gives as the code of a crash.
            const int number = m_process.exitCode();
            const char* name = number > 0 ? sigabbrev_np(number) : nullptr;
            m_endFailure = signalFailure(name ? QString::fromLatin1(name) : QString::number(number));
        } else if (m_process.exitCode() != 0) {
            m_endFailure = exitCodeFailure(m_process.exitCode());
        }
    }
    setState(state);
}

void CProcess::SlotReadyReadStandardOutput()
{
    if (m_bLocalRun) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_standardOutput.append(m_process.readAllStandardOutput());
    }
    emit SignalReadyReadStandardOutput(m_nId);
}

void CProcess::SlotReadyReadStandardError()
{
    if (m_bLocalRun) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_standardError.append(m_process.readAllStandardError());
    }
    emit SignalReadyReadStandardError(m_nId);
}

void CProcess::SlotErrorOccurred(QProcess::ProcessError error)
{
    if (m_bLocalRun) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_standardError.append(m_bKilled && error == QProcess::Crashed ? QByteArray(kEndedByUser)
                                                                       : m_process.errorString().toUtf8());
    }
    emit SignalReadyReadStandardError(m_nId);
}

void CProcess::SlotRunnerConnectionError(qint64 runId)
{
    if (runId != m_nRunId)
        return;
    setState(QProcess::NotRunning);
}

void CProcess::SlotRunnerProcessStarted(qint64 runId)
{
    if (runId != m_nRunId)
        return;
    setState(QProcess::Running);
}

void CProcess::SlotRunnerProcessClosed(qint64 runId, int)
{
    if (runId != m_nRunId)
        return;
    // The connection now hands out the whole rest, the last line without its
    // line break too: take it before the run id goes.
    const bool output = takeRemoteOutput(true);
    bool error = takeRemoteOutput(false);
    if (m_bKilled) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_standardError.append(kEndedByUser);
        error = true;
    } else if (!CProgramExit::isEnding()) {
        m_endFailure = remoteFailure(m_pConnection->getRunEnd(runId));
    }
    if (output)
        emit SignalReadyReadStandardOutput(m_nId);
    if (error)
        emit SignalReadyReadStandardError(m_nId);
    if (runId != m_nRunId)
        return; // a new run began while the owner read
    m_nRunId = -1;
    setState(QProcess::NotRunning);
}

bool CProcess::takeRemoteOutput(bool standardOutput)
{
    if (m_bLocalRun || !m_pConnection || m_nRunId == -1)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    const QByteArray bytes = standardOutput ? m_pConnection->readAllStandardOutput(m_nRunId)
                                            : m_pConnection->readAllStandardError(m_nRunId);
    (standardOutput ? m_standardOutput : m_standardError).append(bytes);
    return !bytes.isEmpty();
}

void CProcess::SlotRunnerReadyReadStandardOutput(qint64 runId)
{
    if (runId != m_nRunId)
        return;
    takeRemoteOutput(true);
    emit SignalReadyReadStandardOutput(m_nId);
}

void CProcess::SlotRunnerReadyReadStandardError(qint64 runId)
{
    if (runId != m_nRunId)
        return;
    takeRemoteOutput(false);
    emit SignalReadyReadStandardError(m_nId);
}
