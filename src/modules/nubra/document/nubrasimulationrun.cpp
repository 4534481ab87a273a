// CNubraSimulation: run preparation and start, pending instructions and the
// estimate of how evenly a parallel run's cells spread over its boards.
#include "modules/nubra/document/nubrasimulation.h"

#include "core/documentgui.h"
#include "core/filerefusal.h"
#include "modules/nubra/inputfile/boardcropping.h"
#include "modules/nubra/items/zone.h"
#include "remote/instructionfile.h"
#include "remote/process.h"
#include "simulation/simulationmanager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString kRunSolverPath = QStringLiteral("Run.SolverPath");

bool ensureRunFolder(const QString& path)
{
    return QFileInfo(path).isDir() || QDir().mkpath(path);
}

} // namespace

bool CNubraSimulation::prepareRun(bool setProcessFolder)
{
    const QString used = getUsedWorkingDirectory();
    if (used.isEmpty())
        return false;
    const QString folder = QDir(used).absolutePath();
    const QString separator = QDir::separator();
    if (!ensureRunFolder(folder + separator + QStringLiteral("restart")))
        return false;
    if (!ensureRunFolder(folder + separator + QStringLiteral("backup")))
        return false;
    const bool written =
        exportInputFile(folder + separator + QStringLiteral("input_file"), INPUT_FILE_WHOLE, {}, true, false);
    CProcess* process = getProcess();
    if (setProcessFolder && written && process) {
        process->m_workingDirectory = folder;
        process->m_process.setWorkingDirectory(folder);
    }
    return written;
}

bool CNubraSimulation::startRun()
{
    CProcess* process = getProcess();
    if (!process)
        return false;
    if (getIsRunning())
        return true;
    if (getFilePath().isEmpty())
        return false;
    process->m_nServerId = -1;
    const QString solver = getParameterString(kRunSolverPath, QString());
    if (solver.isEmpty() || !QFileInfo::exists(solver))
        return false;
    const qint64 cores = getCorePerBoardCount();
    const qint64 boards = getBoardCount();
    if (solver.contains(QLatin1Char(' '))) {
        const QString title = QStringLiteral("Invalid Path");
        const QString text = QStringLiteral("The entered NUBRA solver path should not contain any spaces");
        if (IDocumentGui* gui = DocumentGui())
            gui->showCriticalMessage(title, text);
        return false;
    }
    // A "stop" the run before left would end the new one at once, and it
    // would save over the restart data it was to continue from; the next
    // stop would then look to the solver like the one it had read. It goes
    // before the run's folders and input file are written, so that a start
    // refused for it leaves the folder as it was.
    const QString used = getUsedWorkingDirectory();
    if (used.isEmpty())
        return false;
    const QString instructions = QDir(used).absolutePath() + QDir::separator() + QStringLiteral("nubra.ins");
    QString reason;
    if (!CInstructionFile::removeLocal(instructions, &reason)) {
        const QString title = QStringLiteral("Instruction File");
        const QString text = CFileRefusal::describe(
            QStringLiteral("Failed to remove the instruction file of the previous run"), instructions, reason);
        if (IDocumentGui* gui = DocumentGui())
            gui->showCriticalMessage(title, text);
        return false;
    }
    if (!prepareRun(true))
        return false;
    const bool continued = getIsContinueRun();
    // The words of "SOLVER -f input_file[ -sim load ./restart/] -parallel
    // BOARDS CORES", each handed over as it is: the path is never split
    // again, whatever quotes or blanks it holds.
    QStringList arguments{QStringLiteral("-f"), QStringLiteral("input_file")};
    if (continued)
        arguments << QStringLiteral("-sim") << QStringLiteral("load") << QStringLiteral("./restart/");
    arguments << QStringLiteral("-parallel") << QString::number(boards) << QString::number(cores);
    if (!continued)
        SimulationManager()->clearProcessData(getId());
    process->start(solver, arguments, false);
    return true;
}

bool CNubraSimulation::instructRun(QStringList lines)
{
    m_pendingInstructionList.append(lines);
    return true;
}

QPair<double, double> CNubraSimulation::evaluateEfficiency() const
{
    const qint64 boardCount = getBoardCount();
    QVector<CZone*> zones;
    for (CItem* item : m_itemList)
        if (auto* zone = dynamic_cast<CZone*>(item))
            zones.append(zone);
    if (boardCount <= 1 || zones.isEmpty())
        return {1.0, double(zones.size())};
    applyAutoCropping();
    QVector<qint64> loads(int(boardCount), 0);
    QVector<qint64> unassigned;
    for (CZone* zone : qAsConst(zones)) {
        const QVector<IVector3D> starts = zone->getCropStartList();
        const QVector<IVector3D> ends = zone->getCropEndList();
        const QVector<qint64> boards = zone->getCropBoardList();
        QVector<qint64> counts;
        if (zone->getCropCount() > 1)
            for (int p = 0; p < starts.size(); ++p)
                counts.append(boardPieceCellCount(starts.at(p), ends.at(p)));
        else
            counts.append(zone->getCellCount());
        for (int p = 0; p < counts.size(); ++p) {
            const qint64 board = p < boards.size() ? boards.at(p) : -1;
            if (board == -1)
                unassigned.append(counts.at(p));
            else if (board >= 0 && board < boardCount)
                loads[int(board)] += counts.at(p);
        }
    }
    clearAutoCropping();
    loads = distributeBoardLoads(loads, unassigned);
    const auto range = std::minmax_element(loads.begin(), loads.end());
    const double balance = *range.second == 0 ? 1.0 : double(*range.first) / double(*range.second);
    return {balance, double(zones.size())};
}
