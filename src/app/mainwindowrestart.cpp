// CMainWindow's restart files (one simulation, or the whole workspace with
// its pane layout), the display-state export and the screenshot command.
#include "app/mainwindow.h"

#include "analysis/analyzeitemmanager.h"
#include "analysis/analyzeitemviewer.h"
#include "core/filerefusal.h"
#include "dialogs/filebrowser.h"
#include "dialogs/screenshotdialog.h"
#include "simulation/displaystate/displaystatefile.h"
#include "simulation/filters/datafiltermanager.h"
#include "simulation/loadcommand.h"
#include "simulation/moduleinterface.h"
#include "simulation/modulemanager.h"
#include "simulation/restartfile.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "simulation/viewidbytes.h"
#include "views/oglviewer.h"

#include <QAction>
#include <QDateTime>
#include <QMessageBox>
#include <QSplitter>

#include <limits>

namespace
{

// Each title heads the file chooser and the message boxes of its kind of file, and names its
// import to CLoadCommand::run.
const QString g_simulationTitle = QStringLiteral("Simulation Restart File");
const QString g_completeTitle = QStringLiteral("Complete Restart File");

// The path with the suffix appended unless it ends with it exactly.
QString withSuffix(const QString& path, const QString& suffix)
{
    // The comparison minds upper and lower case: "a.srst" stays as it is, while "a.SRST" becomes
    // "a.SRST.srst".
    return path.endsWith(suffix) ? path : QStringLiteral("%1%2").arg(path, suffix);
}

// Judges the chosen file from its head before it is read whole (a file of
// another kind, however large, is refused in its own terms); true when it
// opens a restart file of the kind.
bool headAccepted(const QString& title, const QString& path, bool complete)
{
    // An empty text means the head was accepted; any other text is the reason, which the warning
    // shows together with the path. The user is told here, so callers just return on false.
    const QString refusal = CRestartFile::headRefusal(path, complete);
    if (refusal.isEmpty())
        return true;
    QMessageBox::warning(nullptr, title,
                         CFileRefusal::describe(QStringLiteral("The selected file is not %1 and was not read")
                                                    .arg(CRestartFile::kindText(complete)),
                                                path, refusal));
    return false;
}

// Used by both imports for READ_DAMAGED: the head was accepted, but the whole contents could not
// be taken apart.
void warnDamaged(const QString& title, const QString& path)
{
    QMessageBox::warning(nullptr, title,
                         QStringLiteral("The selected file is damaged or incomplete and was not read:\n%1").arg(path));
}

} // namespace

// ---------------------------------------------------------------------------
// Simulation restart

void CMainWindow::SlotExportSimulationRestart()
{
    ISimulation* simulation = getActiveSimulation(-1);
    if (!simulation || !getOglViewer(m_nActiveViewIndex))
        return;
    // Only the id is carried across the chooser; a pointer kept from before it could point to a
    // simulation that has gone.
    const qint64 simulationId = simulation->getId();
    const QString chosen = CFileBrowser::getSaveFileName(this, g_simulationTitle, QString(),
                                                         QStringLiteral("Simulation Restart Files (*.srst)"));
    if (chosen.isEmpty())
        return;
    // The chooser's event loop may have let the case go.
    simulation = SimulationManager()->getSimulation(simulationId);
    // The active pane is looked up again as well, so the view whose display is saved and the pane
    // whose bytes are saved belong together even if another pane became active meanwhile.
    COglViewer* pane = getOglViewer(m_nActiveViewIndex);
    if (!simulation || !pane)
        return;
    const QString path = withSuffix(chosen, QStringLiteral(".srst"));
    // These are the parts importSimulationRestart uses one by one: the module type finds the
    // loader, the identification loads the case, the display goes to the active view and the pane
    // bytes to the active pane.
    SSimulationRestart contents;
    contents.moduleType = simulation->getModuleType();
    contents.identification = simulation->saveIdentification();
    contents.display = simulation->saveDispToByteArray(pane->m_nViewId);
    contents.pane = pane->saveToByteArray();
    QString reason;
    if (!CRestartFile::writeFile(path, CRestartFile::writeSimulation(contents), &reason))
        QMessageBox::critical(
            nullptr, g_simulationTitle,
            CFileRefusal::describe(QStringLiteral("Failed to write simulation restart file %1").arg(path), path, reason));
}

void CMainWindow::SlotImportSimulationRestart()
{
    // sender() is valid only while the slot runs for a signal, so the answer is taken here and
    // captured by value. The test for null comes first so that a direct call, which has no sender,
    // cannot match an action pointer that is null; it is a full import.
    const bool displayOnly = sender() && sender() == m_pImportSimulationDisplayA;
    CLoadCommand::run(g_simulationTitle, QString(), [this, displayOnly] { importSimulationRestart(displayOnly); });
}

// Reads and judges the file before it touches a simulation or a pane, so a refused file leaves the
// window as it was. With displayOnly the active simulation takes the display of the file;
// otherwise the case is loaded first and becomes the target. From there on both ways are the same.
void CMainWindow::importSimulationRestart(bool displayOnly)
{
    // Without an active simulation there is nothing to put the display on, so no file is asked
    // for. This does not replace the second check after the dialogs.
    if (displayOnly && !getActiveSimulation(-1))
        return;
    const QString path =
        CFileBrowser::getOpenFileName(this, g_simulationTitle, QString(),
                                      QStringLiteral("Simulation Restart Files (*.srst);; All Files (*)"));
    if (path.isEmpty())
        return;
    if (!headAccepted(g_simulationTitle, path, false))
        return;
    QByteArray bytes;
    if (!CRestartFile::readFile(path, bytes))
        return;
    SSimulationRestart contents;
    switch (CRestartFile::readSimulation(bytes, contents)) {
    case CRestartFile::READ_NEWER:
        return;
    case CRestartFile::READ_DAMAGED:
        warnDamaged(g_simulationTitle, path);
        return;
    case CRestartFile::READ_OK:
        break;
    }
    // The module type comes from the file and may be one this program has no module for; the
    // import then ends before anything is loaded.
    const CModuleInterface* module = ModuleManager()->getModule(contents.moduleType);
    if (!module)
        return;

    ISimulation* target = nullptr;
    if (displayOnly) {
        // The dialog may have run long enough for the simulation to close.
        target = getActiveSimulation(-1);
        if (!target)
            return;
        // Only the module types are compared, not the cases: a display saved from one case can be
        // put on another case of the same module.
        if (target->getModuleType() != contents.moduleType) {
            QMessageBox::warning(nullptr, QStringLiteral("Invalid Simulation"),
                                 QStringLiteral("The selected file contains a simulation of a different module than "
                                                "the current active simulation"));
            return;
        }
    } else {
        const qint64 id = module->startLoadSimulation(contents.identification, -1);
        // Success is judged by whether the manager knows the returned id, not by the id's value.
        target = SimulationManager()->getSimulation(id);
        if (!target) {
            QMessageBox::warning(nullptr, QStringLiteral("Invalid Simulation"),
                                 QStringLiteral("Failed to load the data of the selected restart file"));
            return;
        }
    }
    // Asked only now, after the dialogs and the load, so that the view matches the pane looked up
    // below through the active index.
    const qint64 viewId = getActiveViewId();
    target->loadDispFromByteArray(contents.display, viewId, contents.version);
    if (COglViewer* pane = getOglViewer(m_nActiveViewIndex))
        pane->loadFromByteArray(contents.pane);
    // The display and the pane are restored before the target is made active, so the widgets and
    // the refresh that follow already find the restored state.
    SimulationManager()->setActiveSimulationId(viewId, target->getId());
    SlotActiveSimulationChanged();
    refreshView(viewId, true, true);
}

// ---------------------------------------------------------------------------
// Complete restart

void CMainWindow::SlotExportCompleteRestart()
{
    // A file that cannot bring every shown case back is not written.
    QStringList refusals;
    // Panes split as instances share a view id, so the same simulations come up once per pane.
    // With two panes on one view of three cases, six ids are visited but three are judged, and no
    // refusal is listed twice.
    QVector<qint64> seen;
    for (const COglViewer* viewer : qAsConst(m_lOglViewers))
        for (qint64 simulationId : SimulationManager()->getSimulationsIdList(viewer->m_nViewId)) {
            ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
            const CModuleInterface* module =
                simulation ? ModuleManager()->getModule(simulation->getModuleType()) : nullptr;
            if (!module || seen.contains(simulationId))
                continue;
            seen.append(simulationId);
            // The question is asked with the same kind of identification a restart file stores; an
            // empty answer means the case can be loaded from it.
            const QString refusal = module->getLoadRefusal(simulation->saveIdentification());
            if (!refusal.isEmpty())
                refusals << QStringLiteral("'%1': %2").arg(simulation->getName(), refusal);
        }
    if (!refusals.isEmpty()) {
        QMessageBox::warning(nullptr, g_completeTitle,
                             QStringLiteral("A complete restart file could not bring back:\n%1\nSave each case as "
                                            "a case file first; no file was written.")
                                 .arg(refusals.join(QLatin1Char('\n'))));
        return;
    }
    const QString chosen = CFileBrowser::getSaveFileName(this, g_completeTitle, QString(),
                                                         QStringLiteral("Complete Restart Files (*.crst)"));
    if (chosen.isEmpty())
        return;
    const QString path = withSuffix(chosen, QStringLiteral(".crst"));

    SCompleteRestart contents;
    contents.filters = DataFilterManager()->saveToByteArray();
    contents.items = AnalyzeItemManager()->saveToByteArray();
    // Saved because splits number new panes from this counter: after an import the next pane must
    // not get an index that the restored layout already uses.
    contents.nextPaneIndex = m_nNextViewIndex;
    contents.layout = saveSplitterList(m_pViewSplitter);
    QVector<COglViewer*> viewers;
    QVector<CAnalyzeItemViewer*> analyses;
    // Panes are taken in the order of the tree, not of the member lists, because the import
    // matches bytes to panes by position and loadSplitterList fills the lists in tree order. Split
    // pane 0, then pane 0 again: the list holds 0, 1, 2, but the tree reads 0, 2, 1, and so must
    // the pane bytes.
    for (QWidget* widget : getSplitterWidgets(m_pViewSplitter)) {
        if (auto* viewer = qobject_cast<COglViewer*>(widget); viewer && m_lOglViewers.contains(viewer))
            viewers.append(viewer);
        else if (auto* analysis = qobject_cast<CAnalyzeItemViewer*>(widget);
                 analysis && m_lAnalyzeItemViewers.contains(analysis))
            analyses.append(analysis);
    }
    for (const COglViewer* viewer : viewers) {
        // viewIds and viewBytes grow together, one entry per view, while paneBytes gets one per
        // pane. Two instance panes of view 3 give one view entry and two pane entries.
        if (!contents.viewIds.contains(viewer->m_nViewId)) {
            contents.viewIds.append(viewer->m_nViewId);
            contents.viewBytes.append(saveViewIdToByteArray(viewer->m_nViewId));
        }
        contents.paneBytes.append(viewer->saveToByteArray());
    }
    // The item's identification is stored instead of its id; the import searches the loaded items
    // for it to find the id valid then.
    for (const CAnalyzeItemViewer* analysis : analyses)
        contents.analysisItems.append(AnalyzeItemManager()->saveAnalyzeItemIdentification(analysis->getAnalyzeItemId()));

    QString reason;
    if (!CRestartFile::writeFile(path, CRestartFile::writeComplete(contents), &reason))
        QMessageBox::critical(
            nullptr, g_completeTitle,
            CFileRefusal::describe(QStringLiteral("Failed to write complete restart file %1").arg(path), path, reason));
}

void CMainWindow::SlotImportCompleteRestart()
{
    const bool displayOnly = sender() && sender() == m_pImportCompleteDisplayA;
    CLoadCommand::run(g_completeTitle, QString(), [this, displayOnly] { importCompleteRestart(displayOnly); });
}

// Everything that can refuse the file comes before the first change to the window. Then the order
// matters: expanded pane back, panes out of the tree, tree down, old views removed, new tree
// built, views filled, pane states, filters and analysis items, and last the active pane.
void CMainWindow::importCompleteRestart(bool displayOnly)
{
    const QString path =
        CFileBrowser::getOpenFileName(this, g_completeTitle, QString(),
                                      QStringLiteral("Complete Restart Files (*.crst);; All Files (*)"));
    if (path.isEmpty())
        return;
    if (!headAccepted(g_completeTitle, path, true))
        return;
    QByteArray bytes;
    if (!CRestartFile::readFile(path, bytes))
        return;
    SCompleteRestart contents;
    switch (CRestartFile::readComplete(bytes, contents)) {
    case CRestartFile::READ_NEWER:
        return;
    case CRestartFile::READ_DAMAGED:
        warnDamaged(g_completeTitle, path);
        return;
    case CRestartFile::READ_OK:
        break;
    }
    // The workspace comes down only for a file that can bring its cases back.
    if (!displayOnly) {
        // A display-only import skips this check because it loads no cases from the file. Equal
        // texts from several views are listed once.
        QStringList refusals;
        for (const QByteArray& view : qAsConst(contents.viewBytes))
            for (const QString& refusal : CViewIdBytes::loadRefusals(view))
                if (!refusals.contains(refusal))
                    refusals << refusal;
        if (!refusals.isEmpty()) {
            QMessageBox::warning(nullptr, g_completeTitle,
                                 QStringLiteral("The complete restart file %1 cannot bring back:\n%2\nNothing was "
                                                "changed.")
                                     .arg(path, refusals.join(QLatin1Char('\n'))));
            return;
        }
    }

    // The index carries over, not the pane: if pane 2 was active, whichever 3D pane has index 2 in
    // the new layout becomes active.
    const qint64 activeIndex = m_nActiveViewIndex;
    // An expanded pane goes back into its splitter before the tree comes down.
    if (QWidget* expanded = getExpandedPane()) {
        qint64 index = -1;
        if (auto* viewer = qobject_cast<COglViewer*>(expanded)) {
            index = viewer->m_nViewIndex;
            // SlotViewerExpand does not clear this flag itself. If the pane is the surviving one,
            // a flag left set would make SlotViewerSplit refuse it in the new layout.
            viewer->m_bExpanded = false;
        } else if (auto* analysis = qobject_cast<CAnalyzeItemViewer*>(expanded)) {
            index = analysis->m_nViewIndex;
            analysis->m_bExpanded = false;
        }
        // Without this the view splitter would stay hidden and outside the central layout, and
        // m_pExpandedSplitter would keep pointing to a splitter that is about to be deleted.
        SlotViewerExpand(index, false);
    }
    m_nNextViewIndex = contents.nextPaneIndex;

    // Take the old layout down; only the first 3D pane survives.
    QVector<qint64> oldViews;
    // Panes are parked before the splitters go, since a splitter deletes its child widgets with it
    // and the first pane would be lost. The others are disconnected at once because deleteLater
    // lets them live until the event loop runs again.
    for (int i = 0; i < m_lOglViewers.size(); ++i) {
        COglViewer* viewer = m_lOglViewers.at(i);
        if (!oldViews.contains(viewer->m_nViewId))
            oldViews.append(viewer->m_nViewId);
        parkWidget(viewer);
        if (i > 0) {
            connectOglViewer(viewer, false);
            viewer->deleteLater();
        }
    }
    for (CAnalyzeItemViewer* analysis : qAsConst(m_lAnalyzeItemViewers)) {
        connectAnalyzeItemViewer(analysis, false);
        parkWidget(analysis);
        analysis->deleteLater();
    }
    // qMin keeps an empty list empty; resizing it to 1 would add a null pane.
    m_lOglViewers.resize(qMin(1, m_lOglViewers.size()));
    m_lAnalyzeItemViewers.clear();
    // The root splitter itself stays, emptied, as the target for loadSplitterList.
    clearSplitterList(m_pViewSplitter);

    // Display only: the open simulations wait in a view of their own while
    // the old views go, and only they are shown again.
    const qint64 holdingView = std::numeric_limits<qint64>::max();
    if (displayOnly) {
        for (qint64 viewId : oldViews) {
            for (qint64 simulationId : SimulationManager()->getSimulationsIdList(viewId))
                SimulationManager()->addSimulation(simulationId, holdingView, -1);
        }
    }
    // Must come after the holding view is filled: until then the old views are the ones that hold
    // the open simulations.
    for (qint64 viewId : oldViews)
        SimulationManager()->removeView(viewId);

    // Passed by reference: the first 3D leaf of the layout takes the surviving pane and sets this
    // to true, and the later leaves get new panes.
    bool firstPaneUsed = false;
    loadSplitterList(contents.layout, m_pViewSplitter, firstPaneUsed);
    for (int i = 0; i < contents.viewIds.size(); ++i) {
        const qint64 viewId = contents.viewIds.at(i);
        SimulationManager()->addViewId(viewId);
        CViewIdBytes::load(viewId, contents.viewBytes.at(i), contents.version, !displayOnly);
    }
    // Only now, when the views of the file have been loaded, may the holding view go; the open
    // simulations had to be there for them.
    if (displayOnly)
        SimulationManager()->removeView(holdingView);
    // Position i means the same pane in both lists, see the export. The double bound leaves
    // surplus entries alone: with three pane entries and two panes, the third entry is ignored.
    for (int i = 0; i < contents.paneBytes.size() && i < m_lOglViewers.size(); ++i)
        m_lOglViewers.at(i)->loadFromByteArray(contents.paneBytes.at(i));

    DataFilterManager()->loadFromByteArray(contents.filters, contents.viewIds, contents.viewIds, contents.version);
    // The items must be loaded before the loop below, which looks them up by their identification.
    AnalyzeItemManager()->loadFromByteArray(contents.items, contents.version);
    for (int i = 0; i < contents.analysisItems.size() && i < m_lAnalyzeItemViewers.size(); ++i) {
        const qint64 itemId = AnalyzeItemManager()->searchAnalyzeItemId(contents.analysisItems.at(i));
        m_lAnalyzeItemViewers.at(i)->setAnalyzeItemId(itemId, true, true);
    }
    // The pane the user worked in stays the active one when the new layout
    // has it; the first one becomes active otherwise.
    if (getOglViewer(activeIndex))
        SlotViewerActivated(activeIndex, true);
    else if (!m_lOglViewers.isEmpty())
        SlotViewerActivated(m_lOglViewers.first()->m_nViewIndex, true);
    refreshView(-1, true, false);
}

// ---------------------------------------------------------------------------
// Display state and screenshot

void CMainWindow::SlotExportDisplayState()
{
    ISimulation* simulation = getActiveSimulation(-1);
    if (!simulation)
        return;
    const qint64 simulationId = simulation->getId();
    // Fixed before the chooser opens, so the display exported is that of the view active when the
    // command was given.
    const qint64 viewId = getActiveViewId();
    const QString proposed =
        CDisplayStateFile::exportFileName(simulation->getDisplayFolder(), QDateTime::currentDateTime());
    const QString title = QStringLiteral("Export Display State");
    // The question about a file already there is asked of the file written,
    // with its suffix.
    const QString path = CFileBrowser::getSaveFilePath(
        this, title, proposed, QStringLiteral("Display Files (*.disp);; All Files (*)"),
        [](const QString& chosen, const QString&) { return CDisplayStateFile::exportPathWithSuffix(chosen); });
    if (path.isEmpty())
        return;
    // The chooser's event loop may have let the case go.
    simulation = SimulationManager()->getSimulation(simulationId);
    if (!simulation)
        return;
    const QByteArray text = CDisplayStateFile::buildForSimulation(simulation, viewId, false);
    QString reason;
    if (!CDisplayStateFile::writeFile(path, text, &reason)) {
        // Within this block the name hides the display text above; here it is the message.
        const QString text = QStringLiteral("Failed to open file %1 for writing").arg(path);
        QMessageBox::critical(this, title, CFileRefusal::describe(text, path, reason));
        return;
    }
    QMessageBox::information(this, title, QStringLiteral("Display state exported successfully to %1").arg(path));
}

void CMainWindow::SlotExportScreenshot()
{
    // The dialog lives on the stack and exec() returns only when it is closed, so the sizes have
    // to be set before that call.
    CScreenshotDialog dialog(nullptr);
    // The active view's size is that of its drawing surface, which the
    // image shows, without the pane's headline.
    dialog.SetSizes(size(), getActiveViewDrawingSize());
    dialog.exec();
}
