// CPlot3DModule: the commands behind the module's actions. Each acts on the
// main window's active view and simulation, brackets the user's change for
// undo and asks the questions the command needs; the Plot3D document does
// the work.
#include "modules/plot3d/plot3dmodule.h"

#include "dialogs/listdialog.h"
#include "dialogs/messageboxes.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "selectables/selectablemanager.h"
#include "simulation/displaystate/displaystatefile.h"
#include "simulation/item.h"
#include "simulation/loadcommand.h"
#include "simulation/mainwindowbridge.h"
#include "simulation/selectable.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"

#include <QFileInfo>

// Carries out the commands behind the actions on whatever view and simulation are active at the
// moment. The create slots and the export cast the simulation through plot3d and do nothing when
// it is of another kind. Changes run through bracketed, which puts the work between startAction
// and endAction. Commands that ask a question keep the simulation's id and look it up again
// afterwards, because the pointer may have become invalid meanwhile.
template <class Work>
void CPlot3DModule::bracketed(ISimulation* simulation, Work work)
{
    simulation->startAction();
    work();
    simulation->endAction(false);
}

namespace {

// Null for no simulation and for one of another class, so a single test in the slot covers both.
CPlot3DSimulation* plot3d(ISimulation* simulation)
{
    return dynamic_cast<CPlot3DSimulation*>(simulation);
}

} // namespace

void CPlot3DModule::SlotCreateSurface()
{
    const qint64 view = getActiveViewId();
    // Unlike the other create calls this one takes no flag, because it works from the selected
    // blocks and faces alone.
    if (CPlot3DSimulation* simulation = plot3d(getActiveSimulation()))
        bracketed(simulation, [&] { simulation->createSurface(view); });
}

void CPlot3DModule::SlotCreateCoordinateSurface()
{
    const qint64 view = getActiveViewId();
    // The flag asks for the set-up of a user's command: the subjects are filled in, and the new
    // surface gets a double click and becomes the selection.
    if (CPlot3DSimulation* simulation = plot3d(getActiveSimulation()))
        bracketed(simulation, [&] { simulation->createCoordinateSurface(view, true); });
}

void CPlot3DModule::SlotCreateISOSurface()
{
    const qint64 view = getActiveViewId();
    if (CPlot3DSimulation* simulation = plot3d(getActiveSimulation()))
        bracketed(simulation, [&] { simulation->createISOSurface(view, true); });
}

void CPlot3DModule::SlotCreateExtremePoint()
{
    const qint64 view = getActiveViewId();
    // With the flag set, an empty selection makes the new point search the view's blocks.
    if (CPlot3DSimulation* simulation = plot3d(getActiveSimulation()))
        bracketed(simulation, [&] { simulation->createExtremePoint(view, true); });
}

void CPlot3DModule::SlotCreateStreamline()
{
    const qint64 view = getActiveViewId();
    if (CPlot3DSimulation* simulation = plot3d(getActiveSimulation()))
        bracketed(simulation, [&] { simulation->createStreamline(view, true); });
}

void CPlot3DModule::SlotModify()
{
    // No undo brackets here: for a Plot3D document editSelected changes nothing itself and just
    // emits the double click signal for the selection.
    if (ISimulation* simulation = getActiveSimulation())
        simulation->editSelected(getActiveViewId());
}

void CPlot3DModule::SlotUnifyData()
{
    ISimulation* simulation = getActiveSimulation();
    if (!simulation)
        return;
    // Kept as a plain number because the pointer cannot be relied on after the question.
    const qint64 simulationId = simulation->getId();
    const QVector<ISelectable*> selected =
        SelectableManager()->getSelectedSelectableList(getActiveViewId(), simulationId, -1);
    if (selected.size() != 1)
        return;
    const qint64 itemId = selected.first()->getItemId();
    CItem* item = simulation->getItem(itemId, -1);
    if (!item)
        return;
    // The list includes the item itself, so fewer than two entries leave nothing to unify. For the
    // same reason the question counts one less: three entries are announced as 2 occurrences.
    const QVector<CItem*> occurrences = simulation->getItemOccurrencesList(itemId, false);
    if (occurrences.size() < 2)
        return;
    const bool unify =
        CMessageBoxes::askYesNo(nullptr, IDocumentGui::ICON_WARNING, QStringLiteral("Unify Data"),
                                QStringLiteral("Would you like to unify the data of '%1' with its %2 occurrence(s)?")
                                    .arg(item->getFullName())
                                    .arg(occurrences.size() - 1),
                                IDocumentGui::DEFAULT_NO);
    // The question's event loop may have let the case go.
    simulation = SimulationManager()->getSimulation(simulationId);
    if (!unify || !simulation)
        return;
    // Works by item id, since item and occurrences were fetched before the question and may point
    // to deleted blocks.
    bracketed(simulation, [&] { simulation->unifyAllToItem(itemId); });
    simulation->refreshViews();
    // There may be no main window, in which case the panels need no refresh.
    if (IMainWindowBridge* window = WidgetManager()->getMainWindow())
        window->refreshDockWidgets();
}

void CPlot3DModule::importPlot3DCommand(CPlot3DSimulation* simulation, qint64 viewId)
{
    // The load command sits inside the brackets, so that endAction is still reached after a
    // failure it has told the user about.
    bracketed(simulation, [&] {
        CLoadCommand::run(QStringLiteral("Import Plot3D"), QString(), [&] { simulation->importPlot3D(viewId); });
    });
}

void CPlot3DModule::SlotImportPlot3D()
{
    if (CPlot3DSimulation* simulation = plot3d(getActiveSimulation()))
        importPlot3DCommand(simulation, getActiveViewId());
}

void CPlot3DModule::SlotImportAnalyzeDisp()
{
    ISimulation* simulation = getActiveSimulation();
    if (!simulation)
        return;
    const qint64 simulationId = simulation->getId();
    // The display files written for the case's data files, newest first.
    const QStringList paths = CDisplayStateFile::findDisplayFilesFor(simulation, simulation->getDisplayFolder());
    if (paths.isEmpty() || !SimulationManager()->getSimulation(simulationId))
        return;
    // The names are in the order of paths, so a row of the list is at the same time the index into
    // paths.
    QStringList names;
    for (const QString& path : paths)
        names << QFileInfo(path).fileName();

    CListDialog dialog(nullptr);
    dialog.setWindowTitle(QStringLiteral("Import Analyze Display"));
    dialog.setHeadline(QStringLiteral("Available Display Files"));
    dialog.setSelectionMode(QAbstractItemView::SingleSelection);
    dialog.addCheckBox(QStringLiteral("Read Data (Refresh)"), false);
    dialog.setItems(names, 0, false);
    // Row 0 is the newest file.
    dialog.setSelectedItems({0});
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QVector<qint64> rows = dialog.getSelectedItems();
    // The row is checked against the list before it is used as an index.
    if (rows.isEmpty() || rows.first() < 0 || rows.first() >= paths.size())
        return;
    const QString path = paths.at(int(rows.first()));
    const bool refresh = dialog.getCheckBoxState();
    const qint64 view = getActiveViewId();
    // The list's event loop may have let the case go.
    simulation = SimulationManager()->getSimulation(simulationId);
    if (!simulation)
        return;
    // The display is imported first and the data read again afterwards if the box was ticked.
    CDisplayStateFile::importAsStep(simulation, path, view);
    if (refresh)
        startRefreshSimulation(getActiveSimulationId());
}

// An active case of this module takes the import itself. With no active case, or one of another
// module, a new case is added to the view, made active and filled.
void CPlot3DModule::SlotImportFieldViewRestart()
{
    const qint64 view = getActiveViewId();
    ISimulation* active = getActiveSimulation();
    if (active && active->getModuleType() == getModuleType()) {
        if (CPlot3DSimulation* simulation = plot3d(active))
            importPlot3DCommand(simulation, view);
        // Returns even when the cast failed, so that no second case is created beside an active
        // one of this type.
        return;
    }
    auto* simulation = new CPlot3DSimulation(getModuleType());
    const qint64 id = SimulationManager()->addSimulation(simulation, view);
    // The new case is made active and announced before the import starts, so the window already
    // follows it while the import runs.
    SimulationManager()->setActiveSimulationId(view, id);
    WidgetManager()->activeSimulationChanged();
    bool imported = false;
    bracketed(simulation, [&] { imported = simulation->importPlot3D(view); });
    // A cancelled import leaves no empty case behind.
    if (imported || !simulation->getIsImportCancelled() || simulation->hasGridData())
        return;
    SimulationManager()->removeSimulation(id, view);
    // Announced a second time, so that the window lets go of the case just removed.
    WidgetManager()->activeSimulationChanged();
}

void CPlot3DModule::SlotExportPlot3D()
{
    CPlot3DSimulation* simulation = plot3d(getActiveSimulation());
    if (!simulation)
        return;
    // A cancelled file dialog or a document without blocks ends quietly; a
    // refused target or a failed write is told.
    if (!simulation->exportPlot3D(getActiveViewId(), QString(), true) && !simulation->getExportFailure().isEmpty())
        CMessageBoxes::critical(nullptr, QStringLiteral("Export Plot3D"), simulation->getExportFailure());
}
