// CUnstructuredSimulation: the preparation and start of a solver run, the
// same for Selka and Dravo apart from the input file each writes.
#include "modules/unstructured/unstructuredsimulation.h"

#include "remote/botanconnection.h"
#include "remote/process.h"
#include "simulation/documentgui.h"
#include "simulation/simulationmanager.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTextStream>

namespace
{
// A critical box without parent and with a single OK button.
void reportRunFailure(const QString& title, const QString& text)
{
    if (IDocumentGui* gui = DocumentGui())
        gui->showCriticalMessage(title, text);
    else
        QMessageBox::critical(nullptr, title, text, QMessageBox::Ok);
}
} // namespace

// One connection, opened here for a remote run, carries the folders, the input file and the
// machine file, and it ends with this method. Each failure is reported before false is returned,
// so startRun adds no message of its own.
bool CUnstructuredSimulation::prepareRun()
{
    const bool remote = getParameterBool(QStringLiteral("Run.IsRemoteServer"), false);
    const QString directory = getWorkingDirectory();
    CBotanConnection connection;
    if (remote && !connection.startConnection(getMainRemoteServerId())) {
        reportRunFailure(QStringLiteral("Connection"), QStringLiteral("Failed to connect to remote server"));
        return false;
    }
    for (const QString& name : {QStringLiteral("save"), QStringLiteral("plot"), QStringLiteral("log")}) {
        const QString folder = QStringLiteral("%1/%2").arg(directory, name);
        // Just the last level is made, so the working directory itself must already exist. A
        // folder left by an earlier run counts as made: createDirectory answers true for it, while
        // QDir::mkdir would answer false, hence the isDir test before it.
        const bool made = remote ? connection.createDirectory(folder, false)
                                 : QFileInfo(folder).isDir() || QDir().mkdir(folder);
        if (!made) {
            reportRunFailure(QStringLiteral("Create Directory"), QStringLiteral("Failed to create directory %1").arg(folder));
            return false;
        }
    }
    const QString inputFile = QStringLiteral("%1/inputfile").arg(directory);
    if (!remote) {
        // A local run gets no machine file.
        if (exportInputFile(inputFile, false))
            return true;
        reportRunFailure(QStringLiteral("Input File"), QStringLiteral("Failed to create input file %1").arg(inputFile));
        return false;
    }
    // A remote input file is written in memory and uploaded from there, without a local copy. The
    // text stream buffers what it gets, so it is flushed and gone before the bytes are read.
    QByteArray input;
    bool written = false;
    {
        QTextStream stream(&input, QIODevice::WriteOnly);
        written = exportInputFile(stream);
        stream.flush();
    }
    // The upload answers 0 on failure and -1 without a connection.
    if (!written || connection.uploadData(input, inputFile) != 1) {
        reportRunFailure(QStringLiteral("Input File"), QStringLiteral("Failed to create input file %1").arg(inputFile));
        return false;
    }
    // With parallel method 1 the preparation ends here and no machine file is uploaded. Otherwise
    // an empty machine list fails the run just as a failed upload does.
    if (getParameterInt(QStringLiteral("Run.ParallelMethod"), 0) == 1)
        return true;
    const QString machineFile = QStringLiteral("%1/machinefile").arg(directory);
    const QByteArray machines = getMachineFileData();
    if (machines.isEmpty() || connection.uploadData(machines, machineFile) != 1) {
        reportRunFailure(QStringLiteral("Machine File"), QStringLiteral("Failed to create machine file %1").arg(machineFile));
        return false;
    }
    return true;
}

// For directory /w, solver /s, 4 processes and a fresh run this gives, apart from the quoting of
// the two paths: cd /w; echo pid $$; exec /s 4 machinefile '--f inputfile'. The single quotes keep
// the input argument one word, as it is one list entry in a local start.
QString CUnstructuredSimulation::remoteRunCommandLine(const QString& directory, const QString& solver,
                                                      qint64 processCount, bool continueRun)
{
    // The shell is replaced by the solver: the pid echoed is the solver's.
    return QStringLiteral("cd %1; echo pid $$; exec %2 %3 machinefile '%4'")
        .arg(CProcess::quoteForShell(directory), CProcess::quoteForShell(solver))
        .arg(processCount)
        .arg(inputArgument(continueRun));
}

QString CUnstructuredSimulation::inputArgument(bool continueRun)
{
    // Both paths are relative and hold because the solver starts in the working directory: the
    // remote line changes to it first, and startRun sets it on a local process.
    return continueRun ? QStringLiteral("--f inputfile --solve -load.path ./save/") : QStringLiteral("--f inputfile");
}

bool CUnstructuredSimulation::startRun()
{
    CProcess* process = getProcess();
    if (!process)
        return false;
    // A run already going counts as started, and its files are not written again.
    if (getIsRunning())
        return true;
    if (!prepareRun())
        return false;
    const bool remote = getParameterBool(QStringLiteral("Run.IsRemoteServer"), false);
    // A local run carries the server id -1.
    process->m_nServerId = remote ? getMainRemoteServerId() : -1;
    const QString directory = getWorkingDirectory();
    process->m_workingDirectory = directory;
    process->m_process.setWorkingDirectory(directory);
    const qint64 processCount =
        remote ? getRemoteServerProcessCount() : getParameterInt(QStringLiteral("Run.ProcessCount"), 1);
    const bool continueRun = getIsContinueRun();
    // A fresh run starts with an empty terminal; a continued one appends.
    if (!continueRun)
        SimulationManager()->clearProcessData(getId());
    // The remote line goes as one command with an empty argument list; a local solver gets its two
    // arguments as separate entries.
    if (remote)
        process->start(remoteRunCommandLine(directory, getSolverPath(), processCount, continueRun), QStringList(),
                       false);
    else
        process->start(getSolverPath(), {QString::number(processCount), inputArgument(continueRun)}, false);
    return true;
}
