// CCgnsModule: classifying a CGNS folder and opening it as a structured or
// unstructured CGNS analysis.
#include "modules/unstructured/cgns/cgnsmodule.h"

#include "core/filerefusal.h"
#include "core/heappolicy.h"
#include "core/preferences.h"
#include "dialogs/filebrowser.h"
#include "dialogs/messageboxes.h"
#include "io/cgnschecktask.h"
#include "io/cgnsnodefile.h"
#include "io/loaddatatask.h"
#include "io/taskrun.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "modules/plot3d/misc.h"
#include "modules/unstructured/cgns/cgnscommon.h"
#include "modules/unstructured/cgns/cgnsstructsimulation.h"
#include "modules/unstructured/cgns/cgnsunstructsimulation.h"
#include "modules/unstructured/common/internal/unswaitcursor.h"
#include "simulation/item.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include <memory>

namespace
{
// The memory the open of a structured zone writes on the GUI thread, from
// the import to the first frame (148 MB for 3,000 zones of 5 x 5 x 5
// points past what the heap's reserve holds, and that reserve's 90 MB).
constexpr size_t kPreparedBytesPerZone = size_t(80) << 10;
} // namespace

CCgnsModule::CCgnsModule()
    : CWindowModule(MODULE_CGNS, QStringLiteral("CGNS"))
{
}

void CCgnsModule::showWidgets(qint64)
{
    hideWidgets();
}

bool CCgnsModule::canAnalyzeSimulation() const
{
    return true;
}

qint64 CCgnsModule::startAnalyzeSimulation(QString path, qint64 viewId) const
{
    if (path.isEmpty()) {
        QString start = Preferences()->getRecentDirectory();
        if (!start.isEmpty() && !QFileInfo(start).isDir())
            start.clear();
        path = CFileBrowser::getExistingDirectory(nullptr, tr("Analyze CGNS Folder"), start,
                                                  QFileDialog::ShowDirsOnly);
        if (path.isEmpty())
            return -1;
    }
    clearFileClassificationCaches();
    CgnsCommon::clearCaseFileMetadataCache();

    const QStringList files = CgnsCommon::listCgnsFiles(path);
    const bool hasLayout =
        !QDir(path).entryList(QStringList{QStringLiteral("*.fvlayout")}, QDir::Files).isEmpty();
    bool structured = false;
    QString first;
    // The files passed over for being unreadable, each with its reason.
    QStringList unread;
    if (!hasLayout && !files.isEmpty()) {
        // The first CGNS file that can be read tells the case's kind. The
        // check program reads the files off the GUI thread, under a busy
        // window the user can cancel: the first file alone, then, should it
        // not tell, all the others at once.
        bool zoneless = false;
        for (int n = 0; n < files.size() && first.isEmpty(); ++n) {
            if (n < 2 && !CCgnsCheckTask::checkFiles(n == 0 ? files.mid(0, 1) : files.mid(1)))
                return -1;
            bool decided = false;
            QString refusal;
            const bool kind = CgnsCommon::isStructured(files[n], &decided, &refusal);
            if (decided) {
                first = files[n];
                structured = kind;
                break;
            }
            // A file that cannot be read at all says why; one that opens
            // without zones gets the words for that.
            QString why = CgnsCommon::openRefusal(files[n]);
            if (why.isEmpty())
                why = refusal;
            zoneless = why.isEmpty();
            if (zoneless)
                why = tr("no zones were found in any base");
            unread << CFileRefusal::fileLine(files[n], CFileRefusal::KIND_CGNS, why);
        }
        if (first.isEmpty()) {
            const QString folder = QDir::toNativeSeparators(path);
            CMessageBoxes::critical(
                nullptr, QStringLiteral("CGNS"),
                files.size() == 1 && zoneless
                    ? tr("Could not determine whether '%1' is structured or unstructured - no zones were found "
                         "in any base.")
                          .arg(QFileInfo(files.first()).fileName())
                    : unread.join(QLatin1Char('\n')) + QStringLiteral("\n\n")
                          + (files.size() == 1
                                 ? tr("%1 holds no other CGNS file, so it was not opened.").arg(folder)
                                 : tr("None of the %1 CGNS files of %2 could be read, so it was not opened.")
                                       .arg(files.size())
                                       .arg(folder)));
            return -1;
        }
    }
    if (viewId == -1)
        viewId = getActiveViewId();
    const qint64 id = structured ? analyzeStructured(first, viewId) : analyzeUnstructured(path, viewId);
    if (id != -1 && !unread.isEmpty()) {
        CMessageBoxes::warning(nullptr, QStringLiteral("CGNS"),
                               unread.join(QLatin1Char('\n')) + QStringLiteral("\n\n")
                                   + (unread.size() == 1
                                          ? tr("The folder was opened without this file.")
                                          : tr("The folder was opened without these %1 files.").arg(unread.size())));
    }
    return id;
}

qint64 CCgnsModule::analyzeUnstructured(const QString& folder, qint64 viewId) const
{
    if (!CCgnsCheckTask::checkFiles(CgnsCommon::listCgnsFiles(folder)))
        return -1;
    CUnsWaitCursor cursor(true);
    auto* simulation = new CCgnsUnstructSimulation;
    simulation->setOpenMode(2);
    const qint64 id = SimulationManager()->addSimulation(simulation, viewId);
    // A close of its tab while it loads waits for the load's end.
    CSimulationManager::CLoadScope loading(id);
    WidgetManager()->blockSimulationViewDrawing(id, true);
    bool imported = simulation->importFvlayoutRootDir(folder, false);
    // The blocks' grids are read on a pool thread with a busy window, not by
    // the display's first measure on this thread (a second or more for tens
    // of millions of cells); cancelling it drops the case, and so does a
    // close of its tab meanwhile.
    WidgetManager()->blockSimulationViewDrawing(id, true);
    imported = imported && !loading.isCancelled() && loadUnstructuredGrids(simulation, folder, loading) != TASK_ABORTED;
    if (imported) {
        simulation->setReferenceState(simulation->readReferenceStateSource(folder));
        simulation->loadAnalyzeSimulation(true, true);
        simulation->loadConvergenceHistories(folder);
        simulation->syncConvergenceItems();
    }
    WidgetManager()->blockSimulationViewDrawing(id, false);
    if (!imported) {
        SimulationManager()->discardSimulation(id, viewId);
        return -1;
    }
    const qint64 finished = finishAnalysis(simulation, false);
    if (SimulationManager()->getSimulation(id))
        simulation->presentImportedGrid();
    return finished;
}

qint64 CCgnsModule::analyzeStructured(const QString& file, qint64 viewId) const
{
    // The files of its series are checked too before the plan reads them.
    if (!CCgnsCheckTask::checkFiles(CMisc::getSeriesFileList(file)))
        return -1;
    CUnsWaitCursor cursor(true);
    const CCgnsStructSimulation::SImportPlan plan = CCgnsStructSimulation::planImportCgnsStructured(file);
    if (!plan.error.isEmpty()) {
        cursor.restore();
        CMessageBoxes::critical(nullptr, QStringLiteral("CGNS (Structured)"), plan.error);
        return -1;
    }
    if (!plan.warning.isEmpty())
        CMessageBoxes::warning(nullptr, QStringLiteral("CGNS (Structured)"), plan.warning);
    bool moving = false;
    if (plan.isTransient) {
        moving = CMessageBoxes::askYesNo(nullptr, IDocumentGui::ICON_QUESTION, tr("Transient Simulation"),
                                         tr("This folder contains a transient simulation with multiple time steps.\n\n"
                                            "Does this simulation use a moving grid?\n\n"
                                            "Select 'Yes' if the mesh changes at each time step.\n"
                                            "Select 'No' if only the solution evolves (static grid) - this will be "
                                            "faster."),
                                         IDocumentGui::DEFAULT_NO);
    }
    // What the import, the blocks' load and the first frame write on this
    // thread, some 90 KB a zone, is made ready beforehand off it: in fresh
    // pages each first write would fault.
    CHeapPolicy::prepareHeap(size_t(plan.gridDimList.size()) * kPreparedBytesPerZone);
    auto* simulation = new CCgnsStructSimulation;
    simulation->loadConvergenceHistories(file);
    const qint64 id = SimulationManager()->addSimulation(simulation, viewId);
    // Its blocks are read on the pool while this thread handles events: a
    // close of its tab meanwhile cancels the read and waits for its end.
    CSimulationManager::CLoadScope loading(id);
    WidgetManager()->blockSimulationViewDrawing(id, true);
    bool imported = simulation->importCgnsStructured(plan, moving);
    // The blocks' grids are read on a pool thread, not by the first paint,
    // with a busy window; cancelling it drops the case. (The import's own
    // update has let the views draw again.)
    WidgetManager()->blockSimulationViewDrawing(id, true);
    // A close of its tab between two slices of the import drops the case
    // before its blocks are read.
    imported = imported && !loading.isCancelled() && loadGrids(simulation, file, loading) != TASK_ABORTED;
    WidgetManager()->blockSimulationViewDrawing(id, false);
    if (!imported) {
        SimulationManager()->discardSimulation(id, viewId);
        return -1;
    }
    return finishAnalysis(simulation, true);
}

TaskStatus_e CCgnsModule::loadGrids(CCgnsStructSimulation* simulation, const QString& file,
                                    CSimulationManager::CLoadScope& loading) const
{
    QVector<IGrid*> grids;
    for (CItem* item : simulation->getItemList(0)) {
        if (item->getParameterInt(QStringLiteral("Grid.FileIndex"), -1) < 0)
            continue;
        if (IGrid* grid = GridManager()->getGrid(simulation->getId(), item->getItemId(), -1, -1))
            grids << grid;
    }
    TaskStatus_e status = TASK_SUCCESS;
    {
        // One open of the file for all its zones.
        auto batch = std::make_unique<CCgnsNodeFile::CBatch>(file);
        status = runGridLoad(grids, QFileInfo(file).fileName(), loading);
        // Its close frees what the library read of every zone's nodes (some
        // 50 ms at 3,000 zones): on a pool thread, the window painting
        // meanwhile.
        CCgnsNodeFile::CBatch::endOnPool(std::move(batch), tr("Closing %1...").arg(QFileInfo(file).fileName()),
                                         tr("Cancel"));
    }
    for (IGrid* grid : grids)
        GridManager()->disposeGrid(grid);
    return status;
}

TaskStatus_e CCgnsModule::loadUnstructuredGrids(ISimulation* simulation, const QString& folder,
                                                CSimulationManager::CLoadScope& loading) const
{
    // The grids at the time its views show first, which their first frames draw.
    QVector<double> times;
    for (qint64 view : SimulationManager()->getSimulationViewIdList(simulation->getId())) {
        const double time = SimulationManager()->getSimulationTimeCode(view, simulation->getId(), false);
        if (!times.contains(time))
            times << time;
    }
    QVector<IGrid*> grids;
    for (double time : qAsConst(times))
        for (CItem* item : simulation->getItemList(0))
            if (IGrid* grid = GridManager()->getGrid(simulation->getId(), item->getItemId(), -1, time))
                grids << grid;
    const TaskStatus_e status = runGridLoad(grids, QFileInfo(folder).fileName(), loading);
    for (IGrid* grid : grids)
        GridManager()->disposeGrid(grid);
    return status;
}

TaskStatus_e CCgnsModule::runGridLoad(const QVector<IGrid*>& grids, const QString& name,
                                      CSimulationManager::CLoadScope& loading) const
{
    QVector<CMemoryItem*> items;
    for (IGrid* grid : grids)
        items << grid;
    CTaskRun run;
    loading.setCancel([&run] { run.abort(); });
    const TaskStatus_e status = run.run(new CLoadDataTask(&run, items),
                                        tr("Loading the %1 blocks of %2...").arg(grids.size()).arg(name),
                                        tr("Cancel"));
    loading.setCancel(nullptr);
    return status;
}

qint64 CCgnsModule::finishAnalysis(ISimulation* simulation, bool structured) const
{
    const qint64 id = simulation->getId();
    if (!SimulationManager()->getSimulation(id))
        return id;
    simulation->setName(QStringLiteral("CGNS"));
    // The analysis holds what its files gave: only a change since is worth
    // a question when it closes.
    simulation->setSavedSimulationBytes(simulation->saveToByteArray());
    if (simulation->getTimeCodeCount() >= 2)
        WidgetManager()->activeSimulationChanged();
    if (structured)
        for (qint64 view : SimulationManager()->getSimulationViewIdList(id))
            simulation->restoreDisplayFromFile(view);
    WidgetManager()->zoomSimulationViewsToFitIfNoDisplayLoaded(id);
    // Drawn once it is where it will be shown (a frame drawn before the
    // display and the zoom were settled would be drawn again at once), by
    // the views' next paint rather than inside the command: a case of
    // thousands of walls prepares and draws each of them.
    for (qint64 view : SimulationManager()->getSimulationViewIdList(id))
        WidgetManager()->refreshView(view, false, true);
    return id;
}

void CCgnsModule::refreshActions(qint64, qint64)
{
}

void CCgnsModule::getPopupMenu(QMenu&, qint64)
{
}

QVector<QAction*> CCgnsModule::getMaskActionList() const
{
    return {};
}

QVector<QAction*> CCgnsModule::getMaskVisibleActionList(qint64) const
{
    return {};
}

QVector<qint64> CCgnsModule::getCategoryMaskList(qint64) const
{
    return {};
}

QString CCgnsModule::getCategoryName(qint64) const
{
    return {};
}

QString CCgnsModule::getItemTypeName(qint64) const
{
    return {};
}

QIcon CCgnsModule::getCategoryIcon(qint64) const
{
    return {};
}

qint64 CCgnsModule::getMask(qint64) const
{
    return 0;
}
