// CMainWindow: the File menu's commands. The window never reads or writes a
// simulation's contents itself: it picks the module that owns or can read
// the simulation, asks for files, keeps the ".orvel" suffix rule and the
// recent-files list, and brings its widgets up to date afterwards.
#include "app/mainwindow.h"

#include "core/documentgui.h"
#include "core/filerefusal.h"
#include "core/preferences.h"
#include "dialogs/filebrowser.h"
#include "dialogs/preferencesdialog.h"
#include "io/cgnsfilecheck.h"
#include "io/gridio.h"
#include "simulation/loadcommand.h"
#include "simulation/moduleinterface.h"
#include "simulation/modulemanager.h"
#include "simulation/simulation.h"
#include "simulation/simulationfile.h"
#include "simulation/simulationmanager.h"

#include <QAction>
#include <QCursor>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QToolButton>

namespace {

const QString kSuffix = QStringLiteral(".orvel");
const int kRecentFileCount = 10;

// The module kinds in the order opening tries them.
const qint64 g_openModuleTypes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};

// The suffix test is case-sensitive: "case.ORVEL" becomes "case.ORVEL.orvel".
QString withSuffix(const QString& path)
{
    return path.endsWith(kSuffix) ? path : QStringLiteral("%1.orvel").arg(path);
}

void savePreferencesNow()
{
    Preferences()->savePreferences(QStringLiteral("Tamrix"), QStringLiteral("Orvel"));
}

// The refusal with the file and the reason after the text, through the
// documents' dialogs, which also tell a run that no one watches.
void showOpenFailure(const QString& text, const QString& path, const QString& reason,
                     CFileRefusal::Kind_e kind = CFileRefusal::KIND_CASE)
{
    const QString title = QStringLiteral("Open Simulation");
    const QString message = CFileRefusal::describe(text, path, kind, reason);
    if (IDocumentGui* gui = DocumentGui())
        gui->showCriticalMessage(title, message);
    else
        QMessageBox::critical(nullptr, title, message, QMessageBox::Ok);
}

// The module that wrote a simulation file: the lowest module kind that opens
// files and carries exactly the name at the file's head.
CModuleInterface* moduleNamed(const QString& name)
{
    for (qint64 type : g_openModuleTypes) {
        CModuleInterface* module = ModuleManager()->getModule(type);
        if (module && module->canOpenSimulation() && module->getModuleName() == name)
            return module;
    }
    return nullptr;
}

} // namespace

void CMainWindow::saveActiveSimulation(bool alwaysAsk)
{
    ISimulation* simulation = getActiveSimulation(-1);
    if (!simulation)
        return;
    CModuleInterface* module = ModuleManager()->getModule(simulation->getModuleType());
    if (!module)
        return;
    // Kept by id: the chooser's event loop may let the case go.
    const qint64 simulationId = simulation->getId();
    QString path = alwaysAsk ? QString() : simulation->getFilePath();
    if (path.isEmpty()) {
        // The chooser opens where the case is: at its file, else in its folder.
        QString start = simulation->getFilePath();
        if (start.isEmpty())
            start = simulation->getDisplayFolder();
        path = CFileBrowser::getSaveFileName(nullptr, QStringLiteral("Save Simulation"), start,
                                             QStringLiteral("Simulation File (*.orvel)"), nullptr,
                                             QFileDialog::Options());
        if (path.isEmpty())
            return;
    }
    path = withSuffix(path);
    if (!module->startSaveSimulation(path, simulationId))
        return;
    addRecentFile(path);
    // The case may lie somewhere else now: its tab and the title say where.
    SlotSimulationNameChanged(simulationId);
}

void CMainWindow::SlotSaveSimulation()
{
    saveActiveSimulation(false);
}

void CMainWindow::SlotSaveAsSimulation()
{
    saveActiveSimulation(true);
}

void CMainWindow::SlotOpenAskedSimulation()
{
    SlotOpenSimulation();
}

void CMainWindow::SlotOpenSimulation(QString sFileName)
{
    CLoadCommand::run(QStringLiteral("Open Simulation"), sFileName, [this, sFileName] { openSimulation(sFileName); });
}

void CMainWindow::openSimulation(QString path)
{
    if (path.isEmpty()) {
        path = CFileBrowser::getOpenFileName(nullptr, QStringLiteral("Open Simulation"), QString(),
                                             QStringLiteral("Simulation File (*.orvel);; All Files (*)"), nullptr,
                                             QFileDialog::Options());
        if (path.isEmpty())
            return;
    }

    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            showOpenFailure(QStringLiteral("Failed to open the selected file"), path, CFileRefusal::systemReason(file));
            return;
        }
    }
    // The name is read with its length checked against the file, so that a
    // file of another kind cannot ask for a huge string.
    CFileRefusal refusal;
    const QString name = CSimulationFile::readModuleName(path);
    CModuleInterface* module = moduleNamed(name);
    // A case cut short while a save wrote over it in place (empty, say)
    // names no module: the whole copy the save kept beside it does, and
    // that module's refusal names the copy and offers to open it.
    for (const QString& copy : module ? QStringList() : CSimulationFile::leftoverSaveFiles(path)) {
        CFileRefusal copyRefusal;
        module = moduleNamed(CSimulationFile::readModuleName(copy));
        if (module)
            break;
    }
    if (!module) {
        // Said rather than ignored: a user who picked a file would otherwise
        // see nothing happen. A CGNS file is told as one: one that cannot be
        // read with the reason every reader gives for it.
        const QString text = QStringLiteral("The selected file is not a simulation file that any module of this "
                                            "program opens");
        if (CCgnsFileCheck::announcesCgns(path)) {
            const QString damage = CGridIO::cgnsRefusal(path);
            if (!damage.isEmpty())
                showOpenFailure(text, path, damage, CFileRefusal::KIND_CGNS);
            else
                showOpenFailure(text, path, CFileRefusal::otherKind(QStringLiteral("a CGNS file"),
                                                                    QStringLiteral("a case file")));
            return;
        }
        showOpenFailure(text, path,
                        refusal.reason().isEmpty() ? CSimulationFile::foreignReason(name) : refusal.reason());
        return;
    }
    const qint64 simulationId = module->startOpenSimulation(path, -1);
    if (simulationId == -1)
        return;
    SimulationManager()->setActiveSimulationId(getActiveViewId(), simulationId);
    SlotActiveSimulationChanged();
    addRecentFile(path);
    menuBar()->repaint();
}

void CMainWindow::SlotOpenRecentFiles()
{
    const int index = m_lRecentFileActions.indexOf(qobject_cast<QAction*>(sender()));
    const int position = index < 0 ? kRecentFileCount : index;
    const QStringList files = Preferences()->getRecentFiles();
    if (position < files.size() && !files.at(position).isEmpty())
        SlotOpenSimulation(files.at(position));
}

void CMainWindow::SlotClearRecentFiles()
{
    Preferences()->setRecentFiles(QStringList());
    savePreferencesNow();
    updateRecentFiles();
}

void CMainWindow::addRecentFile(const QString& path)
{
    QStringList files = Preferences()->getRecentFiles();
    files.prepend(path);
    const int repeated = files.indexOf(path, 1);
    if (repeated > 0)
        files.removeAt(repeated);
    if (files.size() > kRecentFileCount)
        files.removeLast();
    Preferences()->setRecentFiles(files);
    savePreferencesNow();
    updateRecentFiles();
}

void CMainWindow::SlotAnalyzeSimulation()
{
    QObject* from = sender();
    CLoadCommand::run(QStringLiteral("Analyze Simulation"), QString(), [this, from] { analyzeSimulation(from); });
}

void CMainWindow::analyzeSimulation(QObject* from)
{
    CModuleInterface* chosen =
        getToolButtonModule(m_pAnalyzeSimulationB, from, &CModuleInterface::canAnalyzeSimulation);
    if (!chosen)
        return;
    const qint64 simulationId = chosen->startAnalyzeSimulation(QString(), -1);
    // No id: nothing was made, or what the module made for a cancelled
    // analysis has gone again; the window shows what is left.
    if (simulationId != -1)
        SimulationManager()->setActiveSimulationId(getActiveViewId(), simulationId);
    SlotActiveSimulationChanged();
}

void CMainWindow::SlotImport()
{
    m_pImportMenu->exec(QCursor::pos());
}

void CMainWindow::SlotExport()
{
    m_pExportMenu->exec(QCursor::pos());
}

void CMainWindow::SlotPreferences()
{
    m_cPreferences = *Preferences();
    CPreferencesDialog dialog(nullptr);
    if (dialog.exec())
        SlotUpdatePreferences();
}

void CMainWindow::SlotExit()
{
    close();
}
