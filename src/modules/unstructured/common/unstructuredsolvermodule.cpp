// CUnstructuredSolverModule: the solver, run, import and export actions, the
// run state and the instruction file.
#include "modules/unstructured/common/unstructuredsolvermodule.h"

#include "core/filerefusal.h"
#include "modules/unstructured/common/internal/unsmodulecast.h"
#include "dialogs/filebrowser.h"
#include "remote/botanconnection.h"
#include "remote/instructionfile.h"
#include "remote/process.h"
#include "simulation/loadcommand.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

CUnstructuredSolverModule::CUnstructuredSolverModule(ModuleType_e type, QString name)
    : CUnstructuredModule(type, std::move(name))
{
}

void CUnstructuredSolverModule::simImportStarCD(ISimulation* simulation)
{
    if (CUnstructuredSimulation* document = unstructuredDocument(simulation))
        document->importStarCDFile();
}

void CUnstructuredSolverModule::simExportInputFile(ISimulation* simulation, QString path)
{
    if (CUnstructuredSimulation* document = unstructuredDocument(simulation))
        document->exportInputFile(path, true);
}

bool CUnstructuredSolverModule::simStartRun(ISimulation* simulation)
{
    CUnstructuredSimulation* document = unstructuredDocument(simulation);
    return document && document->startRun();
}

void CUnstructuredSolverModule::initializeSolverActions()
{
    m_pSolverA = addAction(QStringLiteral(":/Icons/solver.png"), QStringLiteral("Solver..."), QString());
    m_pStartRunA = addAction(QStringLiteral(":/Icons/start.ico"), QStringLiteral("Start Run..."), QString());
    m_pStopRunA = addAction(QStringLiteral(":/Icons/stop.ico"), QStringLiteral("Stop Run"), QString());
    m_pLogFilesA = addAction(QStringLiteral(":/Icons/log.png"), QStringLiteral("Log Files"), QString());
    m_pLogFilesA->setCheckable(true);
    m_pImportStarCDA = addAction(QStringLiteral("STAR CD..."));
    m_pExportInputFileA = addAction(QStringLiteral("Input File..."));
    m_importActionList.prepend(m_pImportStarCDA);
    m_exportActionList << m_pExportInputFileA;

    connect(m_pSolverA, &QAction::triggered, this, &CUnstructuredSolverModule::SlotSolver);
    connect(m_pStartRunA, &QAction::triggered, this, &CUnstructuredSolverModule::SlotStartRun);
    connect(m_pStopRunA, &QAction::triggered, this, &CUnstructuredSolverModule::SlotStopRun);
    connect(m_pImportStarCDA, &QAction::triggered, this, &CUnstructuredSolverModule::SlotImportStarCD);
    connect(m_pExportInputFileA, &QAction::triggered, this, &CUnstructuredSolverModule::SlotExportInputFile);
}

void CUnstructuredSolverModule::initializeSolverMenus()
{
    QMenu* menu = addMenu(QStringLiteral("Simulation"));
    menu->addAction(m_pSolverA);
    menu->addSeparator();
    menu->addAction(m_pStartRunA);
    menu->addAction(m_pStopRunA);
}

void CUnstructuredSolverModule::initializeSolverToolbars()
{
    QToolBar* toolbar = addToolbar(QStringLiteral("Run Toolbar"), Qt::TopToolBarArea, QStringLiteral("Run"));
    toolbar->addAction(m_pStopRunA);
    toolbar->addAction(m_pStartRunA);
}

void CUnstructuredSolverModule::onInitializeData()
{
    connect(SimulationManager(), &CSimulationManager::SignalSimulationProcessStateChanged, this,
            &CUnstructuredSolverModule::SlotSimulationProcessStateChanged);
}

QString CUnstructuredSolverModule::getItemTypeName(qint64 itemType) const
{
    return itemType == getItemTypeLog() ? QStringLiteral("Log") : CUnstructuredModule::getItemTypeName(itemType);
}

QVector<QAction*> CUnstructuredSolverModule::getMaskVisibleActionList(qint64 simulationId) const
{
    QVector<QAction*> list = CUnstructuredModule::getMaskVisibleActionList(simulationId);
    if (!list.isEmpty() && m_pLogFilesA)
        list << m_pLogFilesA;
    return list;
}

QVector<qint64> CUnstructuredSolverModule::getCategoryMaskList(qint64 simulationId) const
{
    QVector<qint64> masks = CUnstructuredModule::getCategoryMaskList(simulationId);
    if (!masks.isEmpty())
        masks << getMaskLog();
    return masks;
}

void CUnstructuredSolverModule::showRunState(bool running)
{
    if (m_pStartRunA)
        m_pStartRunA->setIcon(QIcon(running ? QStringLiteral(":/Icons/running.png") : QStringLiteral(":/Icons/start.ico")));
    if (m_pStopRunA)
        m_pStopRunA->setEnabled(running);
}

void CUnstructuredSolverModule::refreshActions(qint64 viewId, qint64 simulationId)
{
    CUnstructuredModule::refreshActions(viewId, simulationId);
    ISimulation* simulation = ownSimulation(simulationId);
    if (!simulation || !m_pStartRunA)
        return;
    for (QAction* action : {m_pImportStarCDA, m_pExportInputFileA, m_pSolverA, m_pStartRunA})
        action->setEnabled(true);
    showRunState(simulation->getIsRunning());
}

void CUnstructuredSolverModule::SlotSimulationProcessStateChanged(qint64 simulationId, QProcess::ProcessState state)
{
    ISimulation* active = getActiveSimulation();
    if (!active || active->getId() != simulationId || active->getModuleType() != getModuleType())
        return;
    showRunState(state != QProcess::NotRunning);
}

void CUnstructuredSolverModule::SlotSolver()
{
    showSolverDock(getActiveSimulationId());
}

void CUnstructuredSolverModule::SlotStartRun()
{
    ISimulation* simulation = getActiveSimulation();
    if (!simulation || simulation->getIsRunning())
        return;
    const qint64 id = simulation->getId();
    if (!showRunDialog(id))
        return;
    // The dialog runs an event loop of its own: look the simulation up again.
    simulation = SimulationManager()->getSimulation(id);
    if (!simulation || simulation->getIsRunning())
        return;
    if (simStartRun(simulation))
        WidgetManager()->showTerminal();
}

QStringList CUnstructuredSolverModule::stopMenuEntries()
{
    return {QStringLiteral("Kill Run (without saving data)"), QStringLiteral("Stop Run (save data)")};
}

void CUnstructuredSolverModule::SlotStopRun()
{
    ISimulation* simulation = getActiveSimulation();
    if (!simulation || !simulation->getIsRunning())
        return;
    const qint64 id = simulation->getId();
    const QStringList entries = stopMenuEntries();
    const QString chosen = execPopupMenu(entries);
    // The run may have ended, or the simulation closed, while the menu was open.
    simulation = SimulationManager()->getSimulation(id);
    if (!simulation || !simulation->getIsRunning())
        return;
    if (chosen == entries[0])
        simulation->stopRun();
    else if (chosen == entries[1])
        SlotInstructRun({QStringLiteral("stop")});
}

void CUnstructuredSolverModule::SlotInstructRun(QStringList instructions)
{
    ISimulation* simulation = getActiveSimulation();
    if (!simulation || !simulation->getIsRunning() || instructions.isEmpty())
        return;
    CProcess* process = simulation->getProcess();
    if (!process)
        return;
    const QString path = QStringLiteral("%1/%2").arg(process->m_workingDirectory, getInstructionFileName());
    if (process->m_nServerId == -1) {
        QString reason;
        if (!CInstructionFile::writeLocal(path, instructions, &reason))
            showCritical(QStringLiteral("Error"),
                         CFileRefusal::describe(
                             QStringLiteral("Failed to open instruction file for writing (%1)").arg(path), path, reason));
        return;
    }
    CBotanConnection connection;
    if (!connection.startConnection(process->m_nServerId)) {
        showCritical(QStringLiteral("Connection"), QStringLiteral("Failed to connect to remote server"));
        return;
    }
    if (!CInstructionFile::writeRemote(connection, path, instructions))
        showCritical(QStringLiteral("Connection"),
                     connection.withJobError(QStringLiteral("Failed to create remote file %1").arg(path)));
    connection.endConnection();
}

void CUnstructuredSolverModule::SlotImportStarCD()
{
    if (ISimulation* simulation = getActiveSimulation()) {
        simulation->startAction();
        CLoadCommand::run(QStringLiteral("Import ZORI"), QString(), [&] { simImportStarCD(simulation); });
        simulation->endAction(false);
    }
}

void CUnstructuredSolverModule::SlotExportInputFile()
{
    const QString path = CFileBrowser::getSaveFileName(nullptr, QStringLiteral("Save Input File"), QString(),
                                                       QStringLiteral("All Files (*)"), nullptr, {});
    if (path.isEmpty())
        return;
    if (ISimulation* simulation = getActiveSimulation())
        simExportInputFile(simulation, path);
}
