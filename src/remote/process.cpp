// CProcess runs one solver command for one simulation, locally or remotely.
#include "remote/process.h"

#include <QApplication>
#include <QMessageBox>
#include <mutex>

CProcess::CProcess()
{
    // The state travels in queued connections too (output relayed across threads).
    qRegisterMetaType<QProcess::ProcessState>("QProcess::ProcessState");
    connect(&m_process, &QProcess::stateChanged, this, &CProcess::SlotStateChanged);
    connect(&m_process, &QProcess::readyReadStandardError, this, &CProcess::SlotReadyReadStandardError);
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &CProcess::SlotReadyReadStandardOutput);
    connect(&m_process, &QProcess::errorOccurred, this, &CProcess::SlotErrorOccurred);
    // The remote connection is created and wired here once it exists; until
    // then m_pConnection stays null and remote starts fail as unreachable.
}

CProcess::~CProcess()
{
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

void CProcess::startRemote(const QString&, const QStringList&)
{
    m_bLocalRun = false;
    // No remote connection is available in this build: the computer counts as
    // unreachable.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QMessageBox::critical(nullptr, "Connection", "Failed to connect to remote server");
    setState(QProcess::NotRunning);
}

void CProcess::kill()
{
    if (m_bLocalRun)
        m_process.kill();
    // A remote run is stopped through the connection's killRun, which reports
    // the run closed (SlotRunnerProcessClosed).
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

void CProcess::SlotErrorOccurred(QProcess::ProcessError)
{
    if (m_bLocalRun) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_standardError.append(m_process.errorString().toUtf8());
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
    m_nRunId = -1;
    setState(QProcess::NotRunning);
}
