// CUnstructuredSimulation: the preparation and start of a solver run, the
// same for Selka and Dravo apart from the input file each writes.
#include "modules/unstructured/common/unstructuredsimulation.h"

#include "core/filerefusal.h"
#include "core/programexit.h"
#include "modules/unstructured/common/unstructuredmodule.h"
#include "remote/botanconnection.h"
#include "remote/instructionfile.h"
#include "remote/process.h"
#include "simulation/simulationmanager.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

bool CUnstructuredSimulation::prepareRun()
{
    // The connection waits in event loops of its own, during which the user
    // may close the case or the program's window: after each wait the case
    // is looked up again by its id, and once it has gone, or the program is
    // ending (its waits then come back at once), nothing more is done or told.
    const qint64 id = getId();
    const auto closed = [this, id]() {
        return SimulationManager()->getSimulation(id) != this || CProgramExit::isEnding();
    };
    const bool remote = getParameterBool(QStringLiteral("Run.IsRemoteServer"), false);
    const QString directory = getWorkingDirectory();
    CBotanConnection connection;
    if (remote) {
        const bool connected = connection.startConnection(getMainRemoteServerId());
        if (closed())
            return false;
        if (!connected) {
            CUnstructuredModule::showCritical(QStringLiteral("Connection"), QStringLiteral("Failed to connect to remote server"));
            return false;
        }
    }
    // A "stop" left from the run before would end the new one at once, and
    // it would save over the restart data it was to continue from. It goes
    // before anything is written, so that a start refused for it leaves the
    // folder as it was.
    const QString instructions = QStringLiteral("%1/%2").arg(directory, instructionFileName());
    QString reason;
    const bool cleared = remote ? CInstructionFile::removeRemote(connection, instructions)
                                : CInstructionFile::removeLocal(instructions, &reason);
    if (remote && closed())
        return false;
    if (!cleared) {
        // The path once: in the text, or on the line of the reason.
        const QString text =
            reason.isEmpty()
                ? QStringLiteral("Failed to remove the instruction file %1 of the previous run").arg(instructions)
                : CFileRefusal::describe(QStringLiteral("Failed to remove the instruction file of the previous run"),
                                         instructions, reason);
        CUnstructuredModule::showCritical(QStringLiteral("Instruction File"), text);
        return false;
    }
    for (const QString& name : {QStringLiteral("save"), QStringLiteral("plot"), QStringLiteral("log")}) {
        const QString folder = QStringLiteral("%1/%2").arg(directory, name);
        const bool made = remote ? connection.createDirectory(folder, false)
                                 : QFileInfo(folder).isDir() || QDir().mkdir(folder);
        if (remote && closed())
            return false;
        if (!made) {
            CUnstructuredModule::showCritical(QStringLiteral("Create Directory"), QStringLiteral("Failed to create directory %1").arg(folder));
            return false;
        }
    }
    const QString inputFile = QStringLiteral("%1/inputfile").arg(directory);
    if (!remote) {
        // A local run gets no machine file.
        if (exportInputFile(inputFile, false))
            return true;
        CUnstructuredModule::showCritical(QStringLiteral("Input File"), QStringLiteral("Failed to create input file %1").arg(inputFile));
        return false;
    }
    QByteArray input;
    bool written = false;
    {
        QTextStream stream(&input, QIODevice::WriteOnly);
        written = exportInputFile(stream);
        stream.flush();
    }
    const bool methodOne = getParameterInt(QStringLiteral("Run.ParallelMethod"), 0) == 1;
    const QString machineFile = QStringLiteral("%1/machinefile").arg(directory);
    const QByteArray machines = methodOne ? QByteArray() : getMachineFileData();
    // The upload answers 0 on failure and -1 without a connection.
    const bool uploaded = written && connection.uploadData(input, inputFile) == 1;
    if (closed())
        return false;
    if (!uploaded) {
        const QString message = QStringLiteral("Failed to create input file %1").arg(inputFile);
        CUnstructuredModule::showCritical(QStringLiteral("Input File"), written ? connection.withJobError(message) : message);
        return false;
    }
    if (methodOne)
        return true;
    const bool machinesUploaded = !machines.isEmpty() && connection.uploadData(machines, machineFile) == 1;
    if (closed())
        return false;
    if (!machinesUploaded) {
        const QString message = QStringLiteral("Failed to create machine file %1").arg(machineFile);
        CUnstructuredModule::showCritical(QStringLiteral("Machine File"),
                                          machines.isEmpty() ? message : connection.withJobError(message));
        return false;
    }
    return true;
}

QString CUnstructuredSimulation::remoteRunCommandLine(const QString& directory, const QString& solver,
                                                      qint64 processCount, bool continueRun)
{
    // One substitution: a "%1" inside a path stays as it is. "--" keeps a
    // folder named like an option a folder; the shell is replaced by the
    // solver, so the pid echoed is the solver's.
    return QStringLiteral("cd -- %1 && echo pid $$ && exec %2 %3 machinefile '%4'")
        .arg(CProcess::quoteForShell(directory), CProcess::quoteForShell(solver), QString::number(processCount),
             inputArgument(continueRun));
}

QString CUnstructuredSimulation::inputArgument(bool continueRun)
{
    return continueRun ? QStringLiteral("--f inputfile --solve -load.path ./save/") : QStringLiteral("--f inputfile");
}

bool CUnstructuredSimulation::startRun()
{
    CProcess* process = getProcess();
    if (!process)
        return false;
    if (getIsRunning())
        return true;
    if (!prepareRun())
        return false;
    const bool remote = getParameterBool(QStringLiteral("Run.IsRemoteServer"), false);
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
    if (remote)
        process->start(remoteRunCommandLine(directory, getSolverPath(), processCount, continueRun), QStringList(),
                       false);
    else
        process->start(getSolverPath(), {QString::number(processCount), inputArgument(continueRun)}, false);
    return true;
}
