// CNubraModule's simulation files: new, save, open at the interactive and the
// data-only level, the import of another case's items under a matrix, run
// directories opened for analysis, reopening from identification bytes and
// the refresh of an analysed run.
#include "modules/nubra/module/nubramodule.h"

#include "core/dmatrix4x4.h"
#include "core/documentgui.h"
#include "core/filerefusal.h"
#include "core/preferences.h"
#include "core/storedstream.h"
#include "core/transform.h"
#include "dialogs/filebrowser.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/solver/nubraenums.h"
#include "simulation/documentwaitcursor.h"
#include "simulation/item.h"
#include "simulation/simulationfile.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPair>
#include <QWidget>

namespace {

// Handed to CSimulationFile::open as the message for an open and used directly by
// importSimulationItems, so both paths refuse a file in the same words.
const char* const kNotNubra = "The selected file is not a valid Nubra simulation";

// Without a document GUI the message is dropped, so callers still have to report the failure
// through their return value.
void critical(const QString& title, const QString& text)
{
    if (IDocumentGui* gui = DocumentGui())
        gui->showCriticalMessage(title, text);
}

// What an analysed run could not give, over the case it shows.
void warnIncompleteRun(const CNubraSimulation& simulation)
{
    IDocumentGui* gui = DocumentGui();
    if (gui && !simulation.getAnalysisWarning().isEmpty())
        gui->showWarningMessage(QStringLiteral("Analyze Simulation"), simulation.getAnalysisWarning());
}

// The case's items with ids above base: the ones an import added.
QVector<CItem*> itemsAbove(const ISimulation& simulation, qint64 base)
{
    // The bound is exclusive: with base 57 an item with id 57 stays out and 58 is in. The pointers
    // still belong to the case and must not be kept past a removal of its items.
    QVector<CItem*> above;
    for (CItem* item : simulation.getItemList(-1))
        if (item->getItemId() > base)
            above.append(item);
    return above;
}

void tellActiveSimulationChanged()
{
    WidgetManager()->activeSimulationChanged();
}

} // namespace

bool CNubraModule::canStartNewSimulation() const
{
    return true;
}

// Open mode 0 is what enableSaveSimulation and the refresh check test for, so a case started here
// can be saved and edited but not refreshed.
qint64 CNubraModule::startNewSimulation() const
{
    auto* simulation = new CNubraSimulation;
    simulation->setOpenMode(0);
    const qint64 id = SimulationManager()->addSimulation(simulation, getActiveViewId());
    // A new case counts as unchanged.
    simulation->setSavedSimulationBytes(simulation->saveToByteArray());
    // The display is stored apart from the case data and per view, so it is taken for the same
    // active view the case was just added to.
    simulation->setSavedDisplayBytes(simulation->saveDispToByteArray(getActiveViewId()));
    return id;
}

// An unknown id or another module's case gives null from ownSimulation and so false. Analysed runs
// carry open mode 2 and are refused as well.
bool CNubraModule::enableSaveSimulation(qint64 simulationId) const
{
    const CNubraSimulation* simulation = ownSimulation(simulationId);
    return simulation && simulation->getOpenMode() == 0;
}

bool CNubraModule::enableSaveAsSimulation(qint64 simulationId) const
{
    return enableSaveSimulation(simulationId);
}

// Tests the mode again rather than relying on a disabled action, because SlotExportSimulation also
// calls it directly with an id.
bool CNubraModule::startSaveSimulation(QString path, qint64 simulationId) const
{
    if (!enableSaveSimulation(simulationId))
        return false;
    return CSimulationFile::save(path, simulationId, getModuleType(), getModuleName(), getActiveViewId());
}

bool CNubraModule::canOpenSimulation() const
{
    return true;
}

qint64 CNubraModule::startOpenSimulation(QString path, qint64 viewId) const
{
    return startOpenNubraSimulation(path, viewId, NUBRA_LOAD_INTERACTIVE, QString());
}

// Returns the id that CSimulationFile::open gives, whatever it is. For an id that names no case of
// this module ownSimulation returns null, and the group step below is skipped.
qint64 CNubraModule::startOpenNubraSimulation(QString path, qint64 viewId, NubraLoadSimulationLevel_e level,
                                              QString osGroup) const
{
    const qint64 id = CSimulationFile::open(
        path, viewId, *this,
        [level]() -> ISimulation* {
            auto* simulation = new CNubraSimulation;
            simulation->setOpenMode(0);
            simulation->setLoadLevel(level);
            return simulation;
        },
        // The data-only level lays neither the file's display nor its camera
        // over the views; the camera is still kept in the case.
        [level](ISimulation*) { return level == NUBRA_LOAD_DATA_ONLY; }, QString::fromLatin1(kNotNubra));
    // The group given wins over the one the file's settings bring; the case
    // still counts as unchanged.
    CNubraSimulation* simulation = ownSimulation(id);
    // If the file brings group "A" and the caller passes "B", the case switches to "B" and its
    // saved bytes are taken again. Without the second step the switch would make a freshly opened
    // case differ from its saved state.
    if (simulation && simulation->getOSGroup() != osGroup) {
        simulation->setOSGroup(osGroup);
        simulation->setSavedSimulationBytes(simulation->saveToByteArray());
    }
    return id;
}

// The import as the user sees it, always wrapped in one undo action. Callers that need no undo
// step use importSimulationItems with undoable set to false.
bool CNubraModule::startImportSimulationFile(qint64 simulationId, QString path, bool loadDisplay,
                                             const DMatrix4x4& matrix) const
{
    return importSimulationItems(simulationId, path, loadDisplay, matrix, true);
}

// Checks the whole file before touching the case, then loads its items beside the existing ones. A
// failed load is rolled back in one of two ways: from the kept state when undoable, otherwise by
// removing the items that arrived. Returns true only when everything asked for was loaded.
bool CNubraModule::importSimulationItems(qint64 simulationId, const QString& path, bool loadDisplay,
                                         const DMatrix4x4& matrix, bool undoable) const
{
    CNubraSimulation* simulation = ownSimulation(simulationId);
    if (!simulation)
        return false;
    const QString title = QStringLiteral("Import Simulation Items");
    CSimulationFile::SContents contents;
    QString reason;
    // A file cut short is refused whole, before the case changes.
    if (!CSimulationFile::readFile(path, contents, &reason)) {
        critical(title, CFileRefusal::describe(QStringLiteral("Failed to open the selected file"), path,
                                               CFileRefusal::KIND_CASE, reason));
        return false;
    }
    // The file is readable at this point but may belong to another module, whose simulation block
    // must not reach loadFromByteArray.
    if (contents.moduleName != getModuleName()) {
        critical(title, CFileRefusal::describe(QString::fromLatin1(kNotNubra), path, CFileRefusal::KIND_CASE,
                                               CSimulationFile::foreignReason(contents.moduleName)));
        return false;
    }

    // The cursor lasts until the method returns. Processing events lets the window repaint before
    // the long load, at the price that the simulation pointer fetched above can no longer be used.
    CDocumentWaitCursor waitCursor;
    QCoreApplication::processEvents();
    // The repaint's event loop may have let the case go.
    simulation = ownSimulation(simulationId);
    if (!simulation)
        return false;

    // The items read get ids above every id the case holds, so the ones
    // added are those above this one.
    const qint64 base = simulation->generateItemId() - 1;
    // The case carries the imported file's path only while loading, so its own path is kept here
    // and put back whatever the result.
    const QString keptPath = simulation->getFilePath();
    QByteArray keptState;
    if (undoable) {
        // The state has to be captured before the importing flag, the id offset and the foreign
        // path are set, or a rollback would bring those back too.
        keptState = simulation->saveStateByteArray();
        simulation->startAction();
    }
    simulation->setIsImporting(true);
    // If the next free id is 58, base is 57, and ids from 58 up mark what the import added. The
    // same base is later passed to itemsAbove, so offset and filter must stay equal.
    simulation->setItemIdOffset(base);
    simulation->setFilePath(path);

    // Has to exist before the load starts, because the reasons noted while loading are read from
    // it afterwards with reason().
    CFileRefusal refusal;
    bool loaded = simulation->loadFromByteArray(contents.simulationBytes, contents.dataVersion);
    // The display block is tried only after the simulation block has loaded, and a failure in it
    // fails the whole import, items included.
    if (loaded && loadDisplay
        && !simulation->loadDispFromByteArray(contents.displayBytes, getActiveViewId(), contents.displayVersion)) {
        CFileRefusal::note(CFileRefusal::damaged(QStringLiteral("display block")));
        loaded = false;
    }

    // These resets serve success and failure alike. Do not return between the setters above and
    // this point, or the case would stay in importing mode with a shifted id offset and the wrong
    // path.
    simulation->setFilePath(keptPath);
    simulation->setItemIdOffset(0);
    simulation->setIsImporting(false);

    // Collected even after a failed load, since a load that stops midway can already have added
    // items that need removing.
    const QVector<CItem*> added = itemsAbove(*simulation, base);
    if (!loaded) {
        if (undoable) {
            // The action is closed first, with true on this path and false on success, and only
            // then is the earlier state loaded and the views redrawn.
            simulation->endAction(true);
            simulation->loadStateFromByteArray(keptState);
            simulation->refreshViews();
        } else {
            // An import leaves the case's settings and own items alone: taking
            // the added items away puts the case back.
            for (CItem* item : added)
                simulation->removeItem(item->getItemId(), item->getDataKey());
        }
        // Prefers the reason noted during the load. If nothing was noted, the simulation block is
        // named as the damaged part, so the message is never without a cause.
        const QString why = refusal.reason();
        critical(title, CFileRefusal::describe(QStringLiteral("Failed to open the selected file"), path,
                                               CFileRefusal::KIND_CASE,
                                               why.isEmpty() ? CFileRefusal::damaged(QStringLiteral("simulation block"))
                                                             : why));
        return false;
    }
    // Only imported zones are moved; the case's own zones are not in the added list. This happens
    // before endAction, so placing the zones belongs to the same undo step as adding them.
    if (!matrix.isIdentity()) {
        CTransform transform;
        transform.setMatrix(matrix);
        for (CItem* item : added)
            if (item->getItemType() == ITEM_TYPE_ZONE)
                item->transformItem(transform, true);
    }
    if (undoable)
        simulation->endAction(false);
    if (loadDisplay)
        simulation->refreshViews();
    return true;
}

bool CNubraModule::canAnalyzeSimulation() const
{
    return true;
}

// Asks for a directory when the path is empty and returns -1 on cancel, on a failed load or when
// the case vanishes. The case is added to the manager before it is loaded, so a failed load has to
// discard it again.
qint64 CNubraModule::startAnalyzeSimulation(QString path, qint64 viewId) const
{
    QString start = Preferences()->getRecentDirectory();
    // The remembered directory may have been deleted or renamed since, in which case the chooser
    // gets no start directory.
    if (!start.isEmpty() && !QFileInfo(start).isDir())
        start.clear();
    if (path.isEmpty())
        path = CFileBrowser::getExistingDirectory(nullptr, QStringLiteral("Select NUBRA solution directory"), start,
                                                  QFileDialog::ShowDirsOnly);
    if (path.isEmpty())
        return -1;
    // Cleared before reading, so that the files of this run are classified afresh and not from an
    // earlier look at them.
    clearFileClassificationCaches();

    auto* simulation = new CNubraSimulation;
    simulation->setOpenMode(2);
    simulation->setParameter(QStringLiteral("Directory"), path, QString());
    // For a path ending in "case7" the name becomes "case7-Nubra".
    simulation->setName(QDir(path).dirName() + QStringLiteral("-Nubra"));
    simulation->setToolTip(path);

    const qint64 view = viewId == -1 ? getActiveViewId() : viewId;
    const qint64 id = SimulationManager()->addSimulation(simulation, view);
    CDocumentWaitCursor waitCursor;
    QCoreApplication::processEvents();
    // The repaint's event loop may have let the new case go.
    if (!ownSimulation(id))
        return -1;
    // Keeps the views from drawing a half-loaded run. Drawing is released before the result is
    // tested, so the failure path does not leave it blocked.
    WidgetManager()->blockSimulationViewDrawing(id, true);
    const bool loaded = simulation->loadAnalyzeSimulation(true);
    WidgetManager()->blockSimulationViewDrawing(id, false);
    if (!loaded) {
        SimulationManager()->discardSimulation(id, view);
        return -1;
    }
    simulation->refreshViews();
    WidgetManager()->zoomSimulationViewsToFitIfNoDisplayLoaded(id);
    // Reached only after a successful load, so a directory that could not be analysed does not
    // become the next starting point.
    Preferences()->setRecentDirectory(path);
    Preferences()->savePreferences(QStringLiteral("Tamrix"), QStringLiteral("Orvel"));
    warnIncompleteRun(*simulation);
    return id;
}

// Reads module type, path, directory and open mode in that order, which must match the order they
// were written in. The type comes first so that another module's bytes are turned down before the
// rest is interpreted.
qint64 CNubraModule::startLoadSimulation(QByteArray bytes, qint64 viewId) const
{
    if (bytes.isEmpty())
        return -1;
    CStoredStream stream(bytes);
    qint64 moduleType = -1;
    stream >> moduleType;
    if (stream.status() != QDataStream::Ok || moduleType != getModuleType())
        return -1;
    QString path;
    QString directory;
    qint64 openMode = 0;
    stream >> path >> directory >> openMode;
    if (stream.status() != QDataStream::Ok)
        return -1;
    // Mode 0 reopens from the file path, any other mode from the directory. An empty stored
    // directory makes startAnalyzeSimulation bring up its chooser.
    return openMode == 0 ? startOpenSimulation(path, viewId) : startAnalyzeSimulation(directory, viewId);
}

bool CNubraModule::canRefreshSimulation(qint64 simulationId) const
{
    const CNubraSimulation* simulation = ownSimulation(simulationId);
    return simulation && simulation->getOpenMode() != 0;
}

bool CNubraModule::startRefreshSimulation(qint64 simulationId) const
{
    if (!canRefreshSimulation(simulationId))
        return false;
    CNubraSimulation* simulation = ownSimulation(simulationId);
    clearFileClassificationCaches();

    bool additional = false;
    // With fewer than two time codes there is no choice to offer, and the run is reloaded
    // completely without a menu.
    if (simulation->getTimeCodeCount() >= 2) {
        QMenu menu;
        QAction* more = menu.addAction(QStringLiteral("Load additional transient data"));
        QAction* all = menu.addAction(QStringLiteral("Reload all simulations' data"));
        QAction* chosen = menu.exec(QCursor::pos());
        // A dismissed menu gives null, which matches neither entry, so the refresh ends before any
        // data is touched.
        if (chosen != more && chosen != all)
            return false;
        additional = chosen == more;
    }

    CDocumentWaitCursor waitCursor;
    QCoreApplication::processEvents();
    // The menu's and the repaint's event loops may have let the case go.
    simulation = ownSimulation(simulationId);
    if (!simulation)
        return false;
    if (additional) {
        // Additional data continues from the upper end of the loaded range: for time codes 100 to
        // 400 the reading is given 400. The full reload takes no starting point.
        simulation->readGlobalLogLocally(QString());
        simulation->readSolutionData(QString(), qint64(simulation->getTimeCodeRange().second));
    } else {
        simulation->refreshAnalyzeSimulation();
    }
    // The count is asked again because the load can change it, for example from one time code to
    // two.
    if (simulation->getTimeCodeCount() > 1)
        tellActiveSimulationChanged();
    simulation->refreshViews();
    if (!additional)
        warnIncompleteRun(*simulation);
    return true;
}

// Passes the identity matrix, so the imported zones stay where their file puts them, and asks for
// the file's display as well.
void CNubraModule::SlotImportSimulation()
{
    const CNubraSimulation* simulation = activeNubraSimulation();
    if (!simulation || simulation->getOpenMode() != 0)
        return;
    // Kept by id: the chooser's event loop may let the case go.
    const qint64 simulationId = simulation->getId();
    const QString path = CFileBrowser::getOpenFileName(nullptr, QStringLiteral("Import Simulation Items"), QString(),
                                                       QStringLiteral("Simulation File (*.orvel);; All Files (*)"));
    if (path.isEmpty())
        return;
    startImportSimulationFile(simulationId, path, true, DMatrix4x4());
}

// For a chosen path ending in "wing" this writes "wing.x" with the grids and "wing.orvel" with a
// case that refers to them. The open case is altered in place for the save and then restored, so
// each step that changes it has a counterpart after the save.
void CNubraModule::SlotExportSimulation()
{
    CNubraSimulation* simulation = activeNubraSimulation();
    if (!simulation)
        return;
    // Kept by id: the chooser's and the save's event loops may let the case
    // or its zones go.
    const qint64 simulationId = simulation->getId();
    const QString path = CFileBrowser::getSaveFileName(nullptr, QStringLiteral("Export Nubra Simulation"), QString(),
                                                       tr("All Files (*)"));
    if (path.isEmpty())
        return;
    simulation = ownSimulation(simulationId);
    if (!simulation)
        return;
    // Nothing in the case has changed yet, so a failed grid export can simply end here.
    if (!simulation->exportPlot3D(getActiveViewId(), path + QStringLiteral(".x"), false))
        return;

    // The written case refers to the blocks of the written grid file; the
    // open case keeps its own grids, file and changed state.
    const QString absoluteKey = QStringLiteral("Grid.AbsoluteFileName");
    const QString relativeKey = QStringLiteral("Grid.RelativeFileName");
    const QString blockKey = QStringLiteral("Grid.FileIndex");
    const QString gridName = QFileInfo(path).fileName() + QStringLiteral(".x");
    const QVector<CItem*> zones = simulation->getItemList(0);
    // Each zone's bytes, so that its grid reference comes back as it was
    // stored, in the same order of keys.
    QVector<QByteArray> kept;
    // Runs parallel to kept: entry i of both belongs to the same zone. Keys are stored and not
    // pointers, because a zone may be gone after the save.
    QVector<QPair<qint64, qint64>> zoneKeys;
    for (int i = 0; i < zones.size(); ++i) {
        CItem* zone = zones.at(i);
        zoneKeys.append(qMakePair(zone->getItemId(), zone->getDataKey()));
        kept.append(zone->saveToByteArray());
        zone->setParameter(absoluteKey, QString(), QString());
        zone->setParameter(relativeKey, gridName, QString());
        // Blocks count from 0 in the order of the zone list, so the third zone refers to block 2.
        zone->setParameter(blockKey, static_cast<long long>(i), -1LL);
        zone->setGridTransform(DMatrix4x4());
    }
    const QString filePath = simulation->getFilePath();
    const QByteArray savedBytes = simulation->getSavedSimulationBytes();
    const QByteArray savedDisplay = simulation->getSavedDisplayBytes();
    // The result is not consulted here, and the restoring below runs whether or not the file was
    // written.
    startSaveSimulation(path + QStringLiteral(".orvel"), simulationId);
    simulation = ownSimulation(simulationId);
    if (!simulation)
        return;
    simulation->setFilePath(filePath);
    simulation->setSavedSimulationBytes(savedBytes);
    simulation->setSavedDisplayBytes(savedDisplay);
    // A zone that no longer exists is skipped, while the others still get back their own bytes
    // through the shared index.
    for (int i = 0; i < zoneKeys.size(); ++i)
        if (CItem* zone = simulation->getItem(zoneKeys.at(i).first, zoneKeys.at(i).second))
            zone->loadFromByteArray(kept.at(i), -1.0);
}
