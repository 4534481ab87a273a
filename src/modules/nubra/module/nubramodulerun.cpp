// CNubraModule's run commands: start a run through the start-run dialog,
// kill it or ask it to stop with restart data, hand it instructions through
// "nubra.ins" in its working folder, keep the run actions in step with the
// solver process, unify the data of an item's occurrences and write a
// parameter sweep of the case.
#include "modules/nubra/module/nubramodule.h"

#include "core/filerefusal.h"
#include "dialogs/messageboxes.h"
#include "modules/nubra/dialogs/instructiondialog.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/dialogs/startrundialog.h"
#include "modules/nubra/dialogs/sweepsimulationdialog.h"
#include "remote/instructionfile.h"
#include "remote/process.h"
#include "selectables/selectablemanager.h"
#include "simulation/item.h"
#include "simulation/mainwindowbridge.h"
#include "simulation/selectable.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"

#include <QAction>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QMenu>

// Starts, stops and instructs the solver run of the active case, and also unifies item data and
// opens the sweep dialog. Commands that open a dialog or menu keep the case's id rather than trust
// the pointer, and look the case up again afterwards, since it may have been closed meanwhile. A
// gentle stop is an ordinary instruction: SlotStopRun hands "stop" to SlotInstructRun, which
// writes it to a file in the process's working folder. The solver's state changes come back
// through SlotSimulationProcessStateChanged, which sets the run actions.
void CNubraModule::SlotStartRun()
{
    CNubraSimulation* simulation = activeNubraSimulation();
    if (!simulation || simulation->getOpenMode() != 0 || simulation->getIsRunning())
        return;
    if (simulation->getFilePath().isEmpty()) {
        CMessageBoxes::critical(nullptr, QStringLiteral("Simulation Not Saved"),
                                QStringLiteral("Please save the simulation before starting a run"));
        return;
    }
    const qint64 id = simulation->getId();
    CStartRunDialog dialog(nullptr);
    dialog.setSimulationId(id);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog ran an event loop of its own: look the case up again.
    simulation = ownSimulation(id);
    // A run may also have begun while the dialog was open; without the second test the case could
    // be started twice.
    if (!simulation || simulation->getIsRunning())
        return;
    // The terminal is brought up only for a run that startRun reports as started.
    if (simulation->startRun())
        WidgetManager()->showTerminal();
}

void CNubraModule::SlotStopRun()
{
    CNubraSimulation* simulation = activeNubraSimulation();
    if (!simulation || !simulation->getIsRunning())
        return;
    const qint64 id = simulation->getId();
    QMenu menu;
    QAction* kill = menu.addAction(QStringLiteral("Kill Run (without saving data)"));
    QAction* stop = menu.addAction(QStringLiteral("Stop Run (save restart)"));
    // Gives null when the menu is dismissed without a choice. The menu owns both actions, so the
    // comparisons below hold only while it is in scope.
    QAction* chosen = menu.exec(QCursor::pos());
    // The run may have ended, or the case closed, while the menu was open.
    simulation = ownSimulation(id);
    if (!chosen || !simulation || !simulation->getIsRunning())
        return;
    // Killing acts on the run directly, while stopping only leaves a request in the instruction
    // file. SlotInstructRun then repeats its own checks, open mode 0 among them, on the active
    // case.
    if (chosen == kill)
        simulation->stopRun();
    else if (chosen == stop)
        SlotInstructRun({QStringLiteral("stop")});
}

void CNubraModule::SlotInstructRun(QStringList instructions)
{
    CNubraSimulation* simulation = activeNubraSimulation();
    if (!simulation || simulation->getOpenMode() != 0 || !simulation->getIsRunning())
        return;
    const qint64 id = simulation->getId();
    // An empty list means the user is to be asked. A cancelled dialog leaves it empty, and the
    // test further down then ends the command without writing.
    if (instructions.isEmpty()) {
        CInstructionDialog dialog(nullptr);
        if (dialog.exec() == QDialog::Accepted)
            instructions = dialog.getInstructionList();
        // Looked up again even after a cancel, because the pointer is used below either way.
        simulation = ownSimulation(id);
        if (!simulation || !simulation->getIsRunning())
            return;
    }
    CProcess* process = simulation->getProcess();
    if (instructions.isEmpty() || !process)
        return;
    // Both parts go in with one arg call, so a percent sign in the folder's name is not taken for
    // a place marker. A folder "/runs/a" gives "/runs/a/nubra.ins" where the separator is a slash.
    const QString path = QStringLiteral("%1%2nubra.ins").arg(process->m_workingDirectory, QDir::separator());
    // Set beforehand for the case of an empty folder: the && then skips writeLocal, which would
    // otherwise be given "/nubra.ins" in the root of the file system.
    QString reason = QStringLiteral("the run has no working folder");
    const bool written =
        !process->m_workingDirectory.isEmpty() && CInstructionFile::writeLocal(path, instructions, &reason);
    if (!written)
        CMessageBoxes::critical(
            nullptr, QStringLiteral("Error"),
            CFileRefusal::describe(QStringLiteral("Failed to open instruction file for writing (%1)").arg(path), path,
                                   reason));
}

// Only the active case is shown by the run actions, so a change in another case's process is
// passed over.
void CNubraModule::SlotSimulationProcessStateChanged(qint64 simulationId, QProcess::ProcessState state)
{
    ISimulation* simulation = getActiveSimulation();
    if (!simulation || simulation->getId() != simulationId || simulation->getModuleType() != getModuleType()
        || !m_pStartRunA)
        return;
    // QProcess::Starting counts as running too, so the stop and instruct actions are enabled
    // before the process is fully up.
    const bool running = state != QProcess::NotRunning;
    setRunIcon(running);
    m_pStopRunA->setEnabled(running);
    m_pInstructRunA->setEnabled(running);
}

void CNubraModule::SlotUnifyData()
{
    CNubraSimulation* simulation = activeNubraSimulation();
    if (!simulation || simulation->getOpenMode() != 0)
        return;
    const QVector<ISelectable*> selected =
        SelectableManager()->getSelectedSelectableList(getActiveViewId(), simulation->getId(), -1);
    // Unifying needs one source item, so an empty or multiple selection ends quietly.
    if (selected.size() != 1)
        return;
    const qint64 itemId = selected.first()->getItemId();
    CItem* item = simulation->getItem(itemId, -1);
    if (!item)
        return;
    const QVector<CItem*> occurrences = simulation->getItemOccurrencesList(itemId, false);
    if (occurrences.size() < 2)
        return;
    const qint64 id = simulation->getId();
    // The list counts the item itself, so three occurrences are announced as 2 others, and a list
    // of one has already returned above. The default answer is No.
    const bool unify =
        CMessageBoxes::askYesNo(nullptr, IDocumentGui::ICON_WARNING, tr("Unify Data"),
                                QStringLiteral("Would you like to unify the data of '%1' with its %2 occurrence(s)?")
                                    .arg(item->getName(0))
                                    .arg(occurrences.size() - 1),
                                IDocumentGui::DEFAULT_NO);
    simulation = ownSimulation(id);
    if (!unify || !simulation)
        return;
    // The item goes in by id because the pointer fetched before the question may be stale by now.
    // The start and end calls bracket the change as one undo step.
    simulation->startAction();
    simulation->unifyAllToItem(itemId);
    simulation->endAction(false);
    simulation->refreshViews();
    if (IMainWindowBridge* window = WidgetManager()->getMainWindow())
        window->refreshDockWidgets();
}

void CNubraModule::SlotSweepSimulation()
{
    // The dialog copes without a case: its Create then writes nothing.
    CSweepSimulationDialog dialog(getActiveSimulationId(), nullptr);
    // The five lists are matched by position and must keep the same length: the first entries give
    // Mach, its path Flow.Mach, 0.4, CHECK_UNCHANGED and 0.
    dialog.setParameterList({QStringLiteral("Mach"), QStringLiteral("Alpha"), QStringLiteral("Beta"),
                             QStringLiteral("Height")},
                            {QStringLiteral("Flow.Mach"), QStringLiteral("Flow.Alpha"), QStringLiteral("Flow.Beta"),
                             QStringLiteral("Flow.Height")},
                            {0.4, 0.0, 0.0, 0.0}, {CHECK_UNCHANGED, CHECK_UNCHANGED, CHECK_UNCHANGED, CHECK_TRUE},
                            {0, -1, -1, -1});
    dialog.exec();
}
