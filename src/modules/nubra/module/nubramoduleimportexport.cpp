// CNubraModule's import and export commands on the active Nubra case: Plot3D
// grids in and out, the solver's global log read into the case (one undo
// step, or no trace at all when the reader refuses it), a display file of
// the case's folder tree, and the solver input file.
#include "modules/nubra/module/nubramodule.h"

#include "core/filerefusal.h"
#include "dialogs/filebrowser.h"
#include "dialogs/listdialog.h"
#include "dialogs/messageboxes.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "simulation/item.h"
#include "simulation/displaystate/displaystatefile.h"
#include "simulation/loadcommand.h"
#include "simulation/mainwindowbridge.h"
#include "simulation/widgetmanager.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QObject>
#include <QString>
#include <QStringList>

void CNubraModule::SlotImportPlot3D()
{
    CNubraSimulation* simulation = activeNubraSimulation();
    if (!simulation)
        return;
    const qint64 simulationId = simulation->getId();
    simulation->startAction();
    bool imported = false;
    CLoadCommand::run(QStringLiteral("Import Plot3D"), QString(),
                      [simulation, &imported] { imported = simulation->importPlot3D(); });
    simulation->endAction(false);
    // The zones imported are framed, as a grid opened or imported into any
    // other case is, unless a display file chose the camera.
    if (imported && ownSimulation(simulationId))
        WidgetManager()->zoomSimulationViewsToFitIfNoDisplayLoaded(simulationId);
}

void CNubraModule::SlotImportGlobalLog()
{
    const qint64 simulationId = getActiveSimulationId();
    CNubraSimulation* simulation = ownSimulation(simulationId);
    if (!simulation || simulation->getOpenMode() != 0)
        return;
    const QString path = CFileBrowser::getOpenFileName(nullptr, QStringLiteral("Import Global Log"), QString(),
                                                       QStringLiteral("Global Log File (*.log);; All Files (*)"));
    if (path.isEmpty())
        return;
    const QString title = QStringLiteral("Import Global Log");
    const auto refuse = [&title, &path](const QString& reason) {
        CMessageBoxes::critical(nullptr, title,
                                CFileRefusal::describe(QStringLiteral("Failed to open the selected file"), path, reason));
    };
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            refuse(CFileRefusal::systemReason(file));
            return;
        }
        // An empty log gives no case: nothing to read, said before anything changes.
        if (CFileRefusal::isEmptyFile(path)) {
            refuse(CFileRefusal::empty());
            return;
        }
    }
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    QCoreApplication::processEvents();
    // The case may have gone while the chooser was open or the wait cursor
    // was painted.
    simulation = ownSimulation(simulationId);
    if (!simulation) {
        QApplication::restoreOverrideCursor();
        return;
    }

    const QByteArray before = simulation->saveStateByteArray();
    simulation->startAction();
    // Items with ids above the offset are the ones this import creates.
    simulation->setIsImporting(true);
    simulation->setItemIdOffset(simulation->generateItemId() - 1);

    const qint64 offset = simulation->getItemIdOffset();
    const bool ok = simulation->importGlobalLog(path);
    // A log without one comment line of a run's header gives the reader
    // nothing to refuse with a message of its own.
    const bool noHeader = !ok && simulation->getGlobalLogLineList().isEmpty();
    QVector<CItem*> imported;
    for (CItem* item : simulation->getItemList(ITEM_TYPE_ZONE))
        if (item->getItemId() > offset)
            imported.append(item);
    const QString cutShort =
        ok && simulation->isGlobalLogCutShort() ? CNubraSimulation::cutShortLogText(path, imported) : QString();

    simulation->setItemIdOffset(0);
    simulation->setIsImporting(false);
    if (ok) {
        simulation->endAction(false);
    } else {
        // A refused log leaves no trace: no undo step, the case as before.
        simulation->endAction(true);
        simulation->loadStateFromByteArray(before);
    }
    simulation->refreshViews();
    // The open docks show the values the import has just replaced.
    if (IMainWindowBridge* window = WidgetManager()->getMainWindow())
        window->refreshDockWidgets();
    QApplication::restoreOverrideCursor();
    if (noHeader) {
        refuse(QStringLiteral("it holds no header of a Nubra run (no comment line of one)"));
    } else if (!cutShort.isEmpty()) {
        // What the log held is in the case; that it is not the whole run is said.
        CMessageBoxes::warning(nullptr, title, cutShort);
    }
}

void CNubraModule::SlotImportAnalyzeDisp()
{
    const qint64 simulationId = getActiveSimulationId();
    CNubraSimulation* simulation = ownSimulation(simulationId);
    if (!simulation)
        return;
    // The display files written for the case's data files, newest first; an
    // empty display folder searches nothing and links are not followed.
    const QStringList paths = CDisplayStateFile::findDisplayFilesFor(simulation, simulation->getDisplayFolder());
    if (paths.isEmpty() || !ownSimulation(simulationId))
        return;
    bool refresh = false;
    const QString path = CListDialog::chooseAnalyzeDisplay(paths, simulation->getDisplayFilePath(), &refresh);
    if (path.isEmpty())
        return;
    // The case may have gone while the list was open.
    simulation = ownSimulation(simulationId);
    if (!simulation)
        return;
    CDisplayStateFile::importAsStep(simulation, path, getActiveViewId());
    if (refresh)
        startRefreshSimulation(simulationId);
}

void CNubraModule::SlotExportPlot3D()
{
    CNubraSimulation* simulation = activeNubraSimulation();
    if (!simulation)
        return;
    // A cancelled chooser or a case without zones ends quietly; a refused
    // target or a failed write is told.
    if (!simulation->exportPlot3D(getActiveViewId(), QString(), true) && !simulation->getExportFailure().isEmpty())
        CMessageBoxes::critical(nullptr, QStringLiteral("Export Plot3D"), simulation->getExportFailure());
}

void CNubraModule::SlotExportInputFile()
{
    const QString path = CFileBrowser::getSaveFileName(nullptr, QObject::tr("Save Input File"), QString(),
                                                       QObject::tr("All Files (*)"));
    if (path.isEmpty())
        return;
    CNubraSimulation* simulation = activeNubraSimulation();
    if (!simulation)
        return;
    // The whole file for every item, split into the solver and geometry
    // parts when the preference asks for it; the case reports the outcome.
    simulation->exportInputFile(path, INPUT_FILE_WHOLE, QVector<qint64>(), false, true);
}

void CNubraModule::SlotExportPartialInputFile()
{
}
