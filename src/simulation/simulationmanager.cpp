// CSimulationManager: the registry of open simulations and the views that show them.
#include "simulation/simulationmanager.h"

#include "simulation/simulationvariablehost.h"

#include "core/deferreddeletes.h"
#include "core/documentgui.h"
#include "core/eventturns.h"
#include "core/filerefusal.h"
#include "core/transform.h"
#include "remote/process.h"
#include "simulation/displaystate/displaystatefile.h"
#include "simulation/drawablemanager.h"
#include "simulation/itempanel.h"
#include "simulation/modulemanager.h"
#include "simulation/selectable.h"
#include "simulation/selectableregistry.h"
#include "simulation/shownformulavalues.h"
#include "simulation/simulation.h"
#include "simulation/simulationitemlookup.h"
#include "variables/variablemanager.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QSet>
#include <mutex>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cmath>

// Keeps two groups of parallel lists: one row per simulation (document, process, output, view
// count) and one row per view, which holds an entry for each simulation shown there (time code,
// transformations, mirror states, panel). Ids are turned into rows when needed, since rows move
// when something is removed. A simulation enters through addSimulation, is shown in further views
// by duplicateSimulation, and is deleted by removeSimulation with its last view. A close first
// asks in startClosingSimulation; keepDisplaysBeforeLeaving then writes the backups and the copies
// the user asked for, before the removal.
CSimulationManager* SimulationManager()
{
    static CSimulationManager manager;
    return &manager;
}

CSimulationManager::CSimulationManager()
{
    // This call constructs the lookup's function-local static before the manager's own
    // construction ends. Statics are destroyed in the reverse order, so the lookup is still alive
    // when the destructor compares against it.
    setItemLookup(SimulationItemLookup());
    setVariableHost(SimulationVariableHost());
}

CSimulationManager::~CSimulationManager()
{
    // A hook is cleared only while it still points to the object installed by the constructor; one
    // that was installed later by other code stays.
    if (itemLookup() == SimulationItemLookup())
        setItemLookup(nullptr);
    if (variableHost() == SimulationVariableHost())
        setVariableHost(nullptr);
    // Removing a view removes its simulations from it, and a simulation is deleted with its last
    // view, so this loop also frees the documents, their panels and their processes.
    while (!m_viewIdList.isEmpty()) {
        const int before = m_viewIdList.size();
        removeView(m_viewIdList.last());
        if (m_viewIdList.size() == before) // cannot happen; never loop forever
            break;
    }
}

int CSimulationManager::simulationRow(qint64 simulationId) const
{
    return m_simulationIdList.indexOf(simulationId);
}

int CSimulationManager::viewRow(qint64 viewId) const
{
    return m_viewIdList.indexOf(viewId);
}

// Sets v to the view's row and t to the simulation's position inside that view, which is not its
// row in the per-simulation lists. Use them only after true: for an unknown view v is -1 and t
// keeps the caller's value. Both go stale when a pair or view is removed, so callers look again
// after anything that can run events.
bool CSimulationManager::findPair(qint64 viewId, qint64 simulationId, int& v, int& t) const
{
    v = viewRow(viewId);
    if (v < 0)
        return false;
    t = m_viewSimulationIdList[v].indexOf(simulationId);
    return t >= 0;
}

// Takes ownership of the document: removeSimulation deletes it when its last view lets go. Null
// returns -1 and changes nothing.
qint64 CSimulationManager::addSimulation(ISimulation* simulation, qint64 viewId)
{
    if (!simulation)
        return -1;
    // One more than the last id, which keeps the list ascending. With 1, 2 and 3 open the next id
    // is 4; if 3 has been removed, 3 is given again, so an id kept from a closed simulation can
    // later name another one.
    const qint64 id = m_simulationIdList.isEmpty() ? 1 : m_simulationIdList.last() + 1;
    simulation->setId(id);

    auto* process = new CProcess;
    // These seven lists share one row index, and removeSimulation must shorten the same seven. The
    // view count starts at 0 because the call below raises it to 1.
    m_simulationList.append(simulation);
    m_processList.append(process);
    m_processOutputList.append(QStringList());
    m_processLineCountList.append(0);
    m_processByteArrayList.append(QByteArray());
    m_simulationIdList.append(id);
    m_viewCountList.append(0);

    connectSimulationProcess(process, true);
    addSimulation(id, viewId, -1);
    return id;
}

// Shows a registered simulation in a view and creates the view's row if it is new. An unknown
// simulation or a pair that already exists changes nothing, so the view count rises once per pair.
// sourceViewId is handed on to createSelectable: -1 for a new document, the view copied from for a
// duplicate.
void CSimulationManager::addSimulation(qint64 simulationId, qint64 viewId, qint64 sourceViewId)
{
    const int i = simulationRow(simulationId);
    if (i < 0)
        return;
    addViewId(viewId);
    const int v = viewRow(viewId);
    if (m_viewSimulationIdList[v].contains(simulationId))
        return;

    // The lists of a view must keep the same position for the same simulation. A new pair starts
    // with time code -1, transient on, no extension, no mirrors and one identity matrix, which
    // means drawn once, unmoved.
    m_viewSimulationIdList[v].append(simulationId);
    m_timeCodeList[v].append(-1.0);
    m_enableTransientList[v].append(true);
    m_transformationList[v].append(QVector<QMatrix4x4>{QMatrix4x4()});
    m_extensionList[v].append(DVector3D(0.0, 0.0, 0.0));
    m_mirrorStateList[v].append(SMirrorState());
    m_periodicMirrorStateList[v].append(SPeriodicMirrorState());

    IItemPanel* panel = m_itemPanelCreator ? m_itemPanelCreator() : nullptr;
    if (panel) {
        panel->setViewId(viewId);
        panel->setSimulationId(simulationId);
        panel->initializeData();
        panel->connectDeleted(this);
    }
    // A null panel is stored as well, when there is no creator or it gave none, so that the
    // positions in the panel lists still match the others.
    m_itemPanelList[v].append(panel);
    m_itemPanelDeletedList[v].append(false);

    // The pair is counted and complete in the lists before createSelectable runs, so code reached
    // from there can already look it up.
    ++m_viewCountList[i];
    m_simulationList[i]->createSelectable(viewId, sourceViewId);
}

qint64 CSimulationManager::addSimulation(const QByteArray&, qint64, double)
{
    return -1;
}

void CSimulationManager::addViewId(qint64 viewId)
{
    if (m_viewIdList.contains(viewId))
        return;
    // A view's row spans eleven lists, and removeView must drop the row from the same eleven. -1
    // stands for no active simulation.
    m_viewIdList.append(viewId);
    m_viewSimulationIdList.append(QVector<qint64>());
    m_timeCodeList.append(QVector<double>());
    m_enableTransientList.append(QVector<bool>());
    m_extensionList.append(QVector<DVector3D>());
    m_transformationList.append(QVector<QVector<QMatrix4x4>>());
    m_mirrorStateList.append(QVector<SMirrorState>());
    m_periodicMirrorStateList.append(QVector<SPeriodicMirrorState>());
    m_itemPanelList.append(QVector<IItemPanel*>());
    m_itemPanelDeletedList.append(QVector<bool>());
    m_activeSimulationIdList.append(-1);
}

void CSimulationManager::removeView(qint64 viewId)
{
    int v = viewRow(viewId);
    if (v < 0)
        return;
    // A copy, because removeSimulation takes entries out of the list that would be walked here.
    const QVector<qint64> simulations = m_viewSimulationIdList[v];
    for (qint64 simulationId : simulations)
        removeSimulation(simulationId, viewId);

    // The row is looked up again because events may run inside removeSimulation, and another view
    // that went meanwhile shifts the rows.
    v = viewRow(viewId);
    m_viewIdList.removeAt(v);
    m_viewSimulationIdList.removeAt(v);
    m_timeCodeList.removeAt(v);
    m_enableTransientList.removeAt(v);
    m_extensionList.removeAt(v);
    m_transformationList.removeAt(v);
    m_mirrorStateList.removeAt(v);
    m_periodicMirrorStateList.removeAt(v);
    m_itemPanelList.removeAt(v);
    m_itemPanelDeletedList.removeAt(v);
    m_activeSimulationIdList.removeAt(v);
}

// Takes a simulation out of one view and deletes it if that was the last one. The order matters:
// save and back up while the document is still whole and registered, drop the pair from the view's
// lists, delete the panel, remove the view's selectables, and last tear down the document with its
// process and row. An unknown pair returns at once.
void CSimulationManager::removeSimulation(qint64 simulationId, qint64 viewId)
{
    int v = -1;
    int t = -1;
    if (!findPair(viewId, simulationId, v, t))
        return;

    const int i = simulationRow(simulationId);
    ISimulation* simulation = i >= 0 ? m_simulationList[i] : nullptr;
    bool tearDown = false;
    if (i >= 0) {
        // With two views the count goes from 2 to 1 and the document lives on; the next removal
        // takes it to 0 and sets tearDown.
        --m_viewCountList[i];
        if (m_viewCountList[i] <= 0 && simulation) {
            // The save is given a path and an id, not the document, so it has to start while the
            // id can still be looked up.
            if (simulation->getSaveOnClose() && !simulation->getFilePath().isEmpty()) {
                if (CModuleInterface* module = ModuleManager()->getModule(simulation->getModuleType()))
                    module->startSaveSimulation(simulation->getFilePath(), simulation->getId());
            }
            // A close that has just backed the simulation up already holds
            // its display.
            if (!m_backedUpIdList.removeOne(simulationId))
                simulation->backupDisplayToFile(viewId);
            tearDown = true;
        }
    }

    // The stored pointer is not reset when a panel is deleted elsewhere; the flag set by
    // SlotItemPanelDeleted is what tells that it dangles and must not be touched.
    IItemPanel* panel = m_itemPanelList[v].takeAt(t);
    const bool panelDeleted = m_itemPanelDeletedList[v].takeAt(t);
    if (m_activeSimulationIdList[v] == simulationId)
        m_activeSimulationIdList[v] = -1;
    m_viewSimulationIdList[v].removeAt(t);
    m_timeCodeList[v].removeAt(t);
    m_enableTransientList[v].removeAt(t);
    m_transformationList[v].removeAt(t);
    m_extensionList[v].removeAt(t);
    m_mirrorStateList[v].removeAt(t);
    m_periodicMirrorStateList[v].removeAt(t);
    // The panel goes once the view's lists no longer hold the pair: taking
    // it out of the window's tabs changes the current tab, and the window
    // reads these lists while it answers.
    if (panel && !panelDeleted) {
        // Disconnected before the delete, so that this deletion does not come back through
        // SlotItemPanelDeleted.
        QObject* object = panel->getItemPanelObject();
        // Its SignalDeleted, its one connection to the registry.
        disconnect(object, nullptr, this, nullptr);
        delete object;
    }
    if (i < 0)
        return;

    // The drawables of the selectables and items that go leave the registry
    // together once they all have gone, before the window turns again; the
    // selectables and drawables are deleted by one deferred deletion.
    const CDeferredDeletes::CScope deletes;
    CDrawableManager::CRemovalBatch drawableRemovals(DrawableManager());
    // Remove the simulation's selectables of this view, looking each up again
    // (removing one can remove others), last first: each one leaves the
    // registry's lists from their end instead of moving every later entry.
    // Inside a close's turns (CEventTurns) the window's events may run
    // between two of them, and between two of its items below.
    if (ISelectableRegistry* selectables = SelectableRegistry()) {
        // Ids are collected instead of pointers: the id of a selectable that went along with an
        // earlier one finds null below and is skipped, where a pointer would dangle.
        const QVector<qint64> ids = selectables->convertSelectableToId(
            selectables->getSelectableList(viewId, simulationId, -1, false));
        for (auto it = ids.crbegin(); it != ids.crend(); ++it) {
            const qint64 selectableId = *it;
            if (ISelectable* selectable = selectables->getSelectable(viewId, simulationId, selectableId))
                selectables->removeSelectable(selectable, true);
            CEventTurns::take();
        }
    }

    if (!tearDown)
        return;
    // Its process says nothing more to a case that goes.
    CProcess* process = m_processList[simulationRow(simulationId)];
    // The kill further down changes the process's state. With the signals still connected,
    // SlotProcessStateChanged would run for a row whose document is already deleted.
    connectSimulationProcess(process, false);
    VariableManager()->clearSimulationVariables(simulationId);
    simulation->deleteItemsAhead();
    delete simulation;
    // Other cases may have come or gone while the window turned.
    const int row = simulationRow(simulationId);
    // Until the row itself is removed, a lookup of this id now gives null and not the deleted
    // document. Loops over the list therefore have to test for null.
    m_simulationList[row] = nullptr;

    // A solver still running is killed with its case. The process object is deleted later, from
    // the event loop, which also holds when this removal was reached from one of its own signals.
    if (process->m_state != QProcess::NotRunning)
        process->kill();
    process->deleteLater();

    {
        // The output getters look up the row and read the lists under this mutex, so they cannot
        // meet lists of which some are already shortened and others not.
        std::lock_guard<std::mutex> lock(m_processMutex);
        m_simulationList.removeAt(row);
        m_processList.removeAt(row);
        m_processOutputList.removeAt(row);
        m_processLineCountList.removeAt(row);
        m_processByteArrayList.removeAt(row);
        m_viewCountList.removeAt(row);
        m_simulationIdList.removeAt(row);
    }
    // Sent last, when the id no longer finds anything and the lock is released.
    emit SignalSimulationRemoved(simulationId);
}

// Counts a load that begins; the first one creates the entry. Several loads of one simulation
// share the entry, and a cancel function given by a later one replaces the earlier, while an empty
// one leaves it as it is.
void CSimulationManager::beginSimulationLoad(qint64 simulationId, std::function<void()> cancel)
{
    SLoads& loads = m_loads[simulationId];
    ++loads.count;
    if (cancel)
        loads.cancel = std::move(cancel);
}

// Each begin needs its own end. After two begins the first end leaves the count at 1 and the
// simulation still loading; the second erases the entry, together with its cancelled mark, and
// sends the signal. An end without a begin does nothing.
void CSimulationManager::endSimulationLoad(qint64 simulationId)
{
    auto it = m_loads.find(simulationId);
    if (it == m_loads.end())
        return;
    if (--it->count > 0)
        return;
    // Erased before the signal, so that a receiver asking isSimulationLoading gets false and may
    // begin a new load.
    m_loads.erase(it);
    emit SignalSimulationLoadEnded(simulationId);
}

bool CSimulationManager::isSimulationLoading(qint64 simulationId) const
{
    return m_loads.contains(simulationId);
}

QVector<qint64> CSimulationManager::getLoadingSimulationIdList() const
{
    const QList<qint64> ids = m_loads.keys();
    return QVector<qint64>(ids.begin(), ids.end());
}

// Sets the mark first, so a load that polls CLoadScope::isCancelled stops even when no cancel
// function was given. The entry stays until the loads end by themselves.
void CSimulationManager::cancelSimulationLoads(qint64 simulationId)
{
    auto it = m_loads.find(simulationId);
    if (it != m_loads.end())
        it->cancelled = true;
    if (it != m_loads.end() && it->cancel) {
        // Called once: what it stops reports its own end.
        const std::function<void()> cancel = std::move(it->cancel);
        // The function is moved out before it is called because it may end the load and erase the
        // entry that stored it. A moved-from std::function has no specified content, so it is set
        // to null to keep a second cancel from calling it.
        it->cancel = nullptr;
        cancel();
    }
}

// Counts a load for as long as the object lives, so an early return or an exception in the loading
// code still ends it.
CSimulationManager::CLoadScope::CLoadScope(qint64 simulationId) : m_nSimulationId(simulationId)
{
    SimulationManager()->beginSimulationLoad(simulationId);
}

CSimulationManager::CLoadScope::~CLoadScope()
{
    SimulationManager()->endSimulationLoad(m_nSimulationId);
}

// The mark belongs to the simulation's entry, not to one scope, so nested scopes of the same
// simulation get the same answer. Without an entry the answer is false.
bool CSimulationManager::CLoadScope::isCancelled() const
{
    const auto it = SimulationManager()->m_loads.constFind(m_nSimulationId);
    return it != SimulationManager()->m_loads.constEnd() && it->cancelled;
}

// Replaces whatever function the entry holds; an empty one withdraws it, and a cancel then only
// sets the mark.
void CSimulationManager::CLoadScope::setCancel(std::function<void()> cancel)
{
    auto it = SimulationManager()->m_loads.find(m_nSimulationId);
    if (it != SimulationManager()->m_loads.end())
        it->cancel = std::move(cancel);
}

// Removes the simulation from the view without a display backup. The mark makes removeSimulation
// take the display as already kept, and a teardown uses the mark up. It does not hold back the
// save on close, which removeSimulation decides separately.
void CSimulationManager::discardSimulation(qint64 simulationId, qint64 viewId)
{
    if (!m_backedUpIdList.contains(simulationId))
        m_backedUpIdList.append(simulationId);
    removeSimulation(simulationId, viewId);
    // Still shown in another view: the mark must not keep its later backup.
    if (getSimulation(simulationId))
        m_backedUpIdList.removeOne(simulationId);
}

void CSimulationManager::discardAllSimulations()
{
    // The views and their simulations are walked as copies with the row looked up each time,
    // because a discard shortens the lists and may let events run. The views themselves stay
    // registered.
    const QVector<qint64> views = m_viewIdList;
    for (qint64 viewId : views) {
        const int v = viewRow(viewId);
        const QVector<qint64> simulations = v < 0 ? QVector<qint64>() : m_viewSimulationIdList[v];
        for (qint64 simulationId : simulations)
            discardSimulation(simulationId, viewId);
    }
}

void CSimulationManager::backupDisplay(qint64 lastViewId)
{
    // This list remembers which marks the current closing adds to m_backedUpIdList, so that
    // settleLostBackups can take back just those when the user cancels.
    m_closingBackupIdList.clear();
    // Each view's display of a simulation gets a backup of its own; the view
    // the user last worked in is written last, so that its backup is the
    // newest and the one offered first when the case opens again.
    QVector<qint64> views = m_viewIdList;
    // With views 1, 2, 3 and lastViewId 1 the order becomes 2, 3, 1. An id that is not a view
    // leaves the order alone.
    if (views.removeOne(lastViewId))
        views.append(lastViewId);
    QVector<qint64> handled;
    // A simulation holds one lost backup record, which the backup of its next view may replace, so
    // the first failure that left bytes is copied here and put back after all views are done.
    QHash<qint64, ISimulation::SLostBackup> lost;
    QSet<qint64> failed;
    for (qint64 viewId : qAsConst(views)) {
        const int v = viewRow(viewId);
        if (v < 0)
            continue;
        const QVector<qint64> simulations = m_viewSimulationIdList[v];
        for (qint64 simulationId : simulations) {
            ISimulation* simulation = getSimulation(simulationId);
            if (!simulation)
                continue;
            const bool written = simulation->backupDisplayToFile(viewId);
            if (!written && !lost.contains(simulationId) && !simulation->getLostBackup().bytes.isEmpty())
                lost.insert(simulationId, simulation->getLostBackup());
            if (!written)
                failed.insert(simulationId);
            if (!handled.contains(simulationId))
                handled.append(simulationId);
        }
    }
    // If one of three views failed and left bytes, its record is set again and the user will be
    // asked about it. A failure without bytes only skips keepDisplayState; that call is made when
    // all the views' backups were written.
    for (qint64 simulationId : qAsConst(handled)) {
        ISimulation* simulation = getSimulation(simulationId);
        // A view whose backup could not be written is told, whatever the
        // other views' backups did.
        if (lost.contains(simulationId))
            simulation->setLostBackup(lost.value(simulationId));
        else if (!failed.contains(simulationId))
            simulation->keepDisplayState();
        // A mark that was there before is not added to the closing list, since a cancel of this
        // closing must not remove it.
        if (!m_backedUpIdList.contains(simulationId)) {
            m_backedUpIdList.append(simulationId);
            m_closingBackupIdList.append(simulationId);
        }
    }
}

namespace
{
// The newest plain "*.disp" file of a folder by modification time; empty for
// an empty folder name or a folder without one.
QString newestDisplayFile(const QString& folder)
{
    // An empty path would make QDir search the program's current directory.
    if (folder.isEmpty())
        return QString();
    const QFileInfoList files =
        QDir(folder).entryInfoList(QStringList{QStringLiteral("*.disp")}, QDir::Files, QDir::Time);
    return files.isEmpty() ? QString() : files.first().filePath();
}

// target is the file the user chose, file the one that caused the failure: the source when reading
// failed, the target when writing did. Without a GUI the message goes to the log.
void reportCopyFailure(const QString& target, const QString& file, const QString& reason)
{
    const QString title = QStringLiteral("Save Display File");
    const QString text =
        CFileRefusal::describe(QStringLiteral("Failed to save the display file:\n%1").arg(target), file, reason);
    if (IDocumentGui* gui = DocumentGui())
        gui->showCriticalMessage(title, text);
    else
        qWarning("%s: %s", qPrintable(title), qPrintable(text));
}
} // namespace

// Asks all questions of a close before anything is removed; false means the close must not go on.
// An id asks for that simulation, -1 for all of them. Save As answers are only noted here, and
// processPendingSaveAs writes the copies once the backups exist.
bool CSimulationManager::startClosingSimulation(qint64 simulationId)
{
    // Answers left by an earlier close that was cancelled halfway must not be carried out by this
    // one.
    m_pendingSaveAsMap.clear();
    IDocumentGui* gui = DocumentGui();
    // Dialogs may run events in which simulations come or go, so the ids are copied and the row of
    // each is looked up when its turn comes.
    const QVector<qint64> ids = m_simulationIdList;
    for (qint64 id : ids) {
        if (simulationId != -1 && id != simulationId)
            continue;
        const int i = simulationRow(id);
        ISimulation* simulation = i >= 0 ? m_simulationList[i] : nullptr;
        if (!simulation)
            continue;
        // Tested inside the loop, so that a close with no matching simulation succeeds even
        // without a GUI.
        if (!gui)
            return false; // nobody to ask: nothing may be lost unasked
        // All views close for -1; otherwise only the last view takes the data with it.
        const QString question = simulation->startClosingSimulation();
        if (!question.isEmpty() && (simulationId == -1 || m_viewCountList[i] <= 1)
            && !gui->confirm(QCoreApplication::translate("CSimulationManager", "Close Simulation"), question))
            return false;
        // Only a display changed since it was saved or backed up is worth
        // a file of another name.
        if (!simulation->getIsDisplayChangedSinceKept())
            continue;
        // Cancelling here, or leaving the file dialog without a name, stops the whole close,
        // including the simulations already answered for.
        switch (gui->askCloseSimulation(simulation->getName())) {
        case IDocumentGui::CLOSE_CANCEL:
            return false;
        case IDocumentGui::CLOSE_SAVE_AS: {
            // The dialog opens in the folder, with no name of a data file
            // filled in; a file that is not a display file is not given up
            // for the copy, and the dialog asks again.
            const QString directory = simulation->getDisplayFolder();
            QString chosen;
            for (;;) {
                chosen = gui->getSaveDisplayFileName(directory);
                if (chosen.isEmpty())
                    return false;
                const QString refusal = CDisplayStateFile::replaceRefusal(chosen);
                if (refusal.isEmpty())
                    break;
                reportCopyFailure(chosen, chosen, refusal);
            }
            m_pendingSaveAsMap.insert(id, qMakePair(directory, chosen));
            break;
        }
        case IDocumentGui::CLOSE_CLOSE:
            break;
        }
    }
    return true;
}


// Writes the copies noted by startClosingSimulation. It has to run after the closing's backups,
// because it takes the display from the first source that exists: the bytes of a backup that could
// not be written, the backup file, or the newest display file in the noted folder. A failed copy
// is reported and the next one is tried.
void CSimulationManager::processPendingSaveAs()
{
    for (auto it = m_pendingSaveAsMap.cbegin(); it != m_pendingSaveAsMap.cend(); ++it) {
        const QString& folder = it.value().first;
        const QString& target = it.value().second;
        // The backup this closing has just written carries the current
        // display; one that could not be written left its bytes.
        QString source;
        ISimulation* simulation = getSimulation(it.key());
        if (simulation && !simulation->getLostBackup().bytes.isEmpty()) {
            QString reason;
            if (CDisplayStateFile::writeCopy(target, simulation->getLostBackup().bytes, &reason)) {
                // The display now exists in the chosen file, so the record is cleared and
                // settleLostBackups does not ask about it again.
                simulation->setLostBackup(ISimulation::SLostBackup());
                simulation->keepDisplayState();
            } else {
                reportCopyFailure(target, target, reason);
            }
            continue;
        }
        if (simulation)
            source = simulation->getBackupFilePath();
        if (source.isEmpty() || !QFileInfo(source).isFile())
            source = newestDisplayFile(folder);
        QFile file(source);
        if (source.isEmpty()) {
            if (folder.isEmpty())
                reportCopyFailure(target, target, QStringLiteral("the case has no folder that holds a display file"));
            else
                reportCopyFailure(target, folder, QStringLiteral("the folder holds no display file"));
            continue;
        }
        if (!file.open(QIODevice::ReadOnly)) {
            reportCopyFailure(target, source, CFileRefusal::systemReason(file));
            continue;
        }
        const QByteArray bytes = file.readAll();
        // readAll returns whatever bytes it got, so a read that broke off shows only in the error
        // state, and such bytes are not copied. The reason is fetched before close, which can
        // clear the error.
        const bool read = file.error() == QFileDevice::NoError;
        const QString readReason = read ? QString() : CFileRefusal::systemReason(file);
        file.close();
        QString reason;
        if (!read)
            reportCopyFailure(target, source, readReason);
        else if (!CDisplayStateFile::writeCopy(target, bytes, &reason))
            reportCopyFailure(target, target, reason);
    }
    m_pendingSaveAsMap.clear();
}

// Keeps the displays of simulations that are about to leave a view: backups first, then the noted
// copies, then the questions about backups that failed. False means that the user cancelled.
bool CSimulationManager::keepDisplaysBeforeLeaving(const QVector<qint64>& simulationIds, qint64 viewId)
{
    m_closingBackupIdList.clear();
    for (qint64 id : simulationIds) {
        const int i = simulationRow(id);
        ISimulation* simulation = i >= 0 ? m_simulationList[i] : nullptr;
        // A mark means that the display has been dealt with already, so a second backup is not
        // written.
        if (!simulation || m_backedUpIdList.contains(id))
            continue;
        // Still shown in another view: this view's display is kept in a
        // backup of its own, and the simulation's last view writes its own
        // when it goes.
        if (m_viewCountList[i] > 1) {
            simulation->backupDisplayToFile(viewId);
            continue;
        }
        if (simulation->backupDisplayToFile(viewId))
            simulation->keepDisplayState();
        // Marked even when the backup failed: the failure is asked about below, and
        // removeSimulation should not repeat the same write.
        m_backedUpIdList.append(id);
        m_closingBackupIdList.append(id);
    }
    // After the backups, because it copies from them, and before the questions, because a copy
    // that succeeds settles a lost backup.
    processPendingSaveAs();
    return settleLostBackups(simulationIds);
}

// Asks about each lost backup until the display is saved elsewhere or given up. Without a GUI
// nothing is asked and the result is true.
bool CSimulationManager::settleLostBackups(const QVector<qint64>& simulationIds)
{
    IDocumentGui* gui = DocumentGui();
    // An empty list stands for all open simulations and for quitting the program, which also
    // changes the wording of the question.
    const QVector<qint64> ids = simulationIds.isEmpty() ? m_simulationIdList : simulationIds;
    for (qint64 id : ids) {
        ISimulation* simulation = getSimulation(id);
        // Every backup that failed is told, whatever refused it: a view only
        // turned is lost as much as a display changed.
        if (!gui || !simulation || simulation->getLostBackup().bytes.isEmpty())
            continue;
        const ISimulation::SLostBackup lost = simulation->getLostBackup();
        const bool quitting = simulationIds.isEmpty();
        // The four strings go into one arg call, which fills the markers in a single pass. With
        // chained calls a "%2" inside a name or path would be replaced too.
        const QString text = QStringLiteral("The display of '%1' could not be kept:\n%2: %3\nSave it elsewhere, or "
                                            "%4 without it?")
                                 .arg(simulation->getName(), lost.file, lost.reason,
                                      quitting ? QStringLiteral("quit") : QStringLiteral("close the case"));
        // A file dialog left without a name or a copy that failed leaves kept false, so the same
        // question comes again.
        for (bool kept = false; !kept;) {
            switch (gui->askLostDisplay(text, quitting)) {
            case IDocumentGui::LOST_CANCEL:
                // The simulations stay open and their displays can still change. Without the
                // marks, their next close writes fresh backups.
                for (qint64 backedUp : qAsConst(m_closingBackupIdList))
                    m_backedUpIdList.removeOne(backedUp);
                m_closingBackupIdList.clear();
                return false;
            case IDocumentGui::LOST_QUIT:
                kept = true;
                break;
            case IDocumentGui::LOST_SAVE_ELSEWHERE: {
                const QString chosen = gui->getSaveDisplayFileName(QDir::homePath());
                if (chosen.isEmpty())
                    break;
                const QString target = CDisplayStateFile::exportPathWithSuffix(chosen);
                QString reason;
                if (!CDisplayStateFile::writeCopy(target, lost.bytes, &reason)) {
                    reportCopyFailure(target, target, reason);
                    break;
                }
                simulation->setLostBackup(ISimulation::SLostBackup());
                simulation->keepDisplayState();
                kept = true;
                break;
            }
            }
        }
    }
    return true;
}

// Both views share the one document; nothing of it is copied. The new pair gets its own panel and
// starts with default time code and mirrors, not those of the source view. Nothing happens when
// the source view does not show the simulation.
void CSimulationManager::duplicateSimulation(qint64 simulationId, qint64 sourceViewId, qint64 targetViewId)
{
    if (getIsSimulationInsideView(sourceViewId, simulationId))
        addSimulation(simulationId, targetViewId, sourceViewId);
}

bool CSimulationManager::getIsSimulationInsideView(qint64 viewId, qint64 simulationId) const
{
    int v = -1;
    int t = -1;
    return findPair(viewId, simulationId, v, t);
}

// The reference points into the registry, and adding or removing simulations or views changes or
// moves what it refers to. A caller that does so while walking the list needs a copy, as in
// removeView.
const QVector<qint64>& CSimulationManager::getSimulationsIdList(qint64 viewId) const
{
    const int v = viewRow(viewId);
    return v < 0 ? m_emptyIdList : m_viewSimulationIdList[v];
}

QVector<qint64> CSimulationManager::getSimulationViewIdList(qint64 simulationId) const
{
    QVector<qint64> views;
    for (int v = 0; v < m_viewIdList.size(); ++v) {
        if (m_viewSimulationIdList[v].contains(simulationId))
            views.append(m_viewIdList[v]);
    }
    // Sorted by id, so the result does not depend on the order in which the views were added.
    std::sort(views.begin(), views.end());
    return views;
}

const QVector<qint64>& CSimulationManager::getViewIdList() const
{
    return m_viewIdList;
}

// Null for an unknown id, and also for the moment in a teardown when the document is deleted but
// its row still stands.
ISimulation* CSimulationManager::getSimulation(qint64 simulationId) const
{
    const int i = simulationRow(simulationId);
    return i < 0 ? nullptr : m_simulationList[i];
}

// The process belongs to the registry and goes with its simulation, so the pointer must not be
// kept beyond that.
CProcess* CSimulationManager::getSimulationProcess(qint64 simulationId) const
{
    const int i = simulationRow(simulationId);
    return i < 0 ? nullptr : m_processList[i];
}

// The first match in order of registration wins; -1 when none matches.
qint64 CSimulationManager::searchSimulation(const QByteArray& identification) const
{
    for (ISimulation* simulation : m_simulationList) {
        if (simulation && simulation->isMatchIdentification(identification))
            return simulation->getId();
    }
    return -1;
}

// Accepts -1 to clear the choice and refuses a simulation the view does not show. As
// removeSimulation resets the entry, the active id is either -1 or a simulation of that view.
void CSimulationManager::setActiveSimulationId(qint64 viewId, qint64 simulationId)
{
    const int v = viewRow(viewId);
    if (v < 0 || m_activeSimulationIdList[v] == simulationId)
        return;
    if (simulationId != -1 && !m_viewSimulationIdList[v].contains(simulationId))
        return;
    m_activeSimulationIdList[v] = simulationId;
}

qint64 CSimulationManager::getActiveSimulationId(qint64 viewId) const
{
    const int v = viewRow(viewId);
    return v < 0 ? -1 : m_activeSimulationIdList[v];
}

// Null for an unknown pair, for a pair without a panel and for a panel that was deleted elsewhere.
IItemPanel* CSimulationManager::getItemPanel(qint64 viewId, qint64 simulationId) const
{
    int v = -1;
    int t = -1;
    if (!findPair(viewId, simulationId, v, t) || m_itemPanelDeletedList[v][t])
        return nullptr;
    return m_itemPanelList[v][t];
}

// Has to be set before simulations are added: the creator is asked once, when a pair is made, and
// pairs made earlier keep their null panel.
void CSimulationManager::setItemPanelCreator(std::function<IItemPanel*()> creator)
{
    m_itemPanelCreator = std::move(creator);
}

// With time code 2.5 stored, turning transient on prepares the formula values for 2.5 and turning
// it off prepares them for -1, the code that getSimulationTimeCode reports while transient is off.
void CSimulationManager::setSimulationEnableTransient(qint64 viewId, qint64 simulationId, bool enable)
{
    int v = -1;
    int t = -1;
    if (!findPair(viewId, simulationId, v, t) || m_enableTransientList[v][t] == enable)
        return;
    // The formula colours at the time code the view then shows, first; the
    // view stays as it is when the user stopped them.
    if (IShownFormulaValues* formulaValues = ShownFormulaValues();
        formulaValues
        && !formulaValues->prepareFormulaValues(viewId, simulationId, enable ? m_timeCodeList[v][t] : -1.0))
        return;
    // The computation may have run events that removed or moved the pair; the old v and t could
    // then point to another pair or past the end.
    if (!findPair(viewId, simulationId, v, t))
        return;
    m_enableTransientList[v][t] = enable;
    emit SignalSimulationTimeChanged(viewId, simulationId);
    if (ISimulation* simulation = getSimulation(simulationId))
        simulation->refreshViews();
}

bool CSimulationManager::getSimulationEnableTransient(qint64 viewId, qint64 simulationId) const
{
    int v = -1;
    int t = -1;
    return findPair(viewId, simulationId, v, t) && m_enableTransientList[v][t];
}

// False means only that the formula values were not prepared and the old step stays. True covers a
// step taken, but also an unchanged time code and a pair that does not exist or has gone.
bool CSimulationManager::setSimulationTimeCode(qint64 viewId, qint64 simulationId, double timeCode)
{
    int v = -1;
    int t = -1;
    if (!findPair(viewId, simulationId, v, t) || m_timeCodeList[v][t] == timeCode)
        return true;

    // The wait cursor needs a GUI application; batch tools run without one.
    const bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    // Override cursors form a stack, so each return from here on has to restore exactly once.
    if (gui)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    // The new step's formula colours, before anything shows the step; the
    // step is not taken when the user stopped them.
    IShownFormulaValues* formulaValues = ShownFormulaValues();
    // With transient off the view reports -1 whatever is stored, so no values are prepared. The
    // new code is stored all the same and takes effect when transient is turned on.
    if (formulaValues && m_enableTransientList[v][t]
        && !formulaValues->prepareFormulaValues(viewId, simulationId, timeCode)) {
        if (gui)
            QGuiApplication::restoreOverrideCursor();
        return false;
    }
    // The pair may have gone while the computation painted.
    if (!findPair(viewId, simulationId, v, t)) {
        if (gui)
            QGuiApplication::restoreOverrideCursor();
        return true;
    }
    m_timeCodeList[v][t] = timeCode;
    // Pending events run with the new code already stored. They may remove the pair, so v and t
    // are not used after this; the simulation is looked up again by its id.
    QCoreApplication::processEvents();
    emit SignalSimulationTimeChanged(viewId, simulationId);
    if (ISimulation* simulation = getSimulation(simulationId))
        simulation->refreshViews();
    if (gui)
        QGuiApplication::restoreOverrideCursor();
    return true;
}

// With 3.0 stored and transient off, the answer is -1 without force and 3.0 with it. An unknown
// pair gives -1 either way.
double CSimulationManager::getSimulationTimeCode(qint64 viewId, qint64 simulationId, bool force) const
{
    int v = -1;
    int t = -1;
    if (!findPair(viewId, simulationId, v, t))
        return -1.0;
    if (!force && !m_enableTransientList[v][t])
        return -1.0;
    return m_timeCodeList[v][t];
}

void CSimulationManager::SlotItemPanelDeleted(qint64 viewId, qint64 simulationId)
{
    int v = -1;
    int t = -1;
    if (!findPair(viewId, simulationId, v, t))
        return;
    // The panel is inside its own destructor: only its QObject part is used
    // (its SignalDeleted, its one connection to the registry).
    if (QObject* object = sender())
        disconnect(object, nullptr, this, nullptr);
    // The pointer keeps its place, so the positions in the view's lists do not shift. The mark
    // makes getItemPanel answer null and keeps removeSimulation from deleting the panel a second
    // time.
    m_itemPanelDeletedList[v][t] = true;
}

void CSimulationManager::SlotSimulationNameChanged(qint64 simulationId)
{
    emit SignalSimulationNameChanged(simulationId);
}

void CSimulationManager::SlotSimulationTransientChanged(qint64 simulationId)
{
    emit SignalSimulationTransientChanged(simulationId);
}

// Solver process relay ---------------------------------------------------------

void CSimulationManager::connectSimulationProcess(CProcess* process, bool connectIt)
{
    if (!process)
        return;
    // Both branches must name the same connections: one missing from the second would go on
    // reporting to a case that is being torn down.
    if (connectIt) {
        connect(process, &CProcess::SignalStateChanged, this, &CSimulationManager::SlotProcessStateChanged);
        connect(process, &CProcess::SignalReadyReadStandardError, this,
                &CSimulationManager::SlotProcessReadyReadStandardError);
        connect(process, &CProcess::SignalReadyReadStandardOutput, this,
                &CSimulationManager::SlotProcessReadyReadStandardOutput);
    } else {
        disconnect(process, &CProcess::SignalStateChanged, this,
                   &CSimulationManager::SlotProcessStateChanged);
        disconnect(process, &CProcess::SignalReadyReadStandardError, this,
                   &CSimulationManager::SlotProcessReadyReadStandardError);
        disconnect(process, &CProcess::SignalReadyReadStandardOutput, this,
                   &CSimulationManager::SlotProcessReadyReadStandardOutput);
    }
}

// Returns a copy taken under the lock, so the caller can go on reading it while relayOutput
// appends.
QStringList CSimulationManager::getSimulationProcessOutput(qint64 simulationId) const
{
    std::lock_guard<std::mutex> lock(m_processMutex);
    const int i = simulationRow(simulationId);
    return i < 0 ? QStringList() : m_processOutputList[i];
}

QByteArray CSimulationManager::getSimulationProcessByteArray(qint64 simulationId) const
{
    std::lock_guard<std::mutex> lock(m_processMutex);
    const int i = simulationRow(simulationId);
    return i < 0 ? QByteArray() : m_processByteArrayList[i];
}

// The count rises with each appended line and goes back to 0 in clearProcessData, so it equals the
// length of the output list and spares the caller a copy of it.
qint64 CSimulationManager::getSimulationProcessLineCount(qint64 simulationId) const
{
    std::lock_guard<std::mutex> lock(m_processMutex);
    const int i = simulationRow(simulationId);
    return i < 0 ? 0 : m_processLineCountList[i];
}

// The inner block releases the mutex before the signal. A receiver that reads the output locks the
// same mutex, and std::mutex cannot be locked twice by one thread. The signal is sent for an
// unknown id too.
void CSimulationManager::clearProcessData(qint64 simulationId)
{
    {
        std::lock_guard<std::mutex> lock(m_processMutex);
        const int i = simulationRow(simulationId);
        if (i >= 0) {
            m_processByteArrayList[i].clear();
            m_processOutputList[i].clear();
            m_processLineCountList[i] = 0;
        }
    }
    emit SignalSimulationProcessDataChanged(simulationId);
}

// Adds a line to the stored output beside what the process itself wrote: as UTF-8 with a newline
// to the bytes, without one to the line list. An unknown id returns without a signal.
void CSimulationManager::addIdGroupEntry(qint64 simulationId, const QString& line)
{
    {
        std::lock_guard<std::mutex> lock(m_processMutex);
        const int i = simulationRow(simulationId);
        if (i < 0)
            return;
        m_processByteArrayList[i].append(line.toUtf8()).append('\n');
        m_processOutputList[i].append(line);
        ++m_processLineCountList[i];
    }
    emit SignalSimulationProcessDataChanged(simulationId);
}

// Finds the process whose signal is being handled, as sender() is set only while a slot runs for a
// signal. A slot called directly, or a process whose row is gone, gives -1 and is ignored by the
// callers.
int CSimulationManager::senderProcessRow() const
{
    const QObject* object = sender();
    if (!object)
        return -1;
    for (int i = 0; i < m_processList.size(); ++i) {
        if (static_cast<const QObject*>(m_processList[i]) == object)
            return i;
    }
    return -1;
}

void CSimulationManager::SlotProcessStateChanged(qint64, QProcess::ProcessState state)
{
    const int i = senderProcessRow();
    if (i < 0)
        return;
    // Id, failure and title are taken before the signal is sent, because a receiver may close the
    // simulation, and the row, process and document are then no longer valid.
    const qint64 simulationId = m_simulationIdList[i];
    const QString failure = state == QProcess::NotRunning ? m_processList[i]->getEndFailure() : QString();
    const ISimulation* simulation = m_simulationList[i];
    const QString title = simulation && !simulation->getName().isEmpty()
                              ? QStringLiteral("Run of %1").arg(simulation->getName())
                              : QStringLiteral("Run");
    emit SignalSimulationProcessStateChanged(simulationId, state);
    // A run that failed is told once its state has come back, from the
    // event loop: the box's own loop must not run inside the process's
    // report, which a case closed meanwhile would take away.
    if (!failure.isEmpty())
        QTimer::singleShot(0, this, [title, failure] { TellUser(IDocumentGui::ICON_WARNING, title, failure); });
}

// Serves both output streams. The chunk is stored under the lock first and the signals follow
// after it, so a receiver finds the new output in the getters.
void CSimulationManager::relayOutput(bool standardError)
{
    const int i = senderProcessRow();
    if (i < 0)
        return;
    const qint64 simulationId = m_simulationIdList[i];
    {
        std::lock_guard<std::mutex> lock(m_processMutex);
        CProcess* process = m_processList[i];
        // Reading takes the bytes out of the process, so later readers get them from the stored
        // lists.
        QByteArray chunk = standardError ? process->readAllStandardError() : process->readAllStandardOutput();
        m_processByteArrayList[i].append(chunk);
        // Lines are split within the chunk: an unterminated tail is a line of its own.
        QTextStream stream(&chunk, QIODevice::ReadOnly);
        // The chunks "ab, newline, cd" and "ef, newline" become the three lines ab, cd and ef,
        // while the byte array holds "cdef" unbroken.
        while (!stream.atEnd()) {
            m_processOutputList[i].append(stream.readLine());
            ++m_processLineCountList[i];
        }
    }
    if (standardError)
        emit SignalSimulationProcessReadyReadStandardError(simulationId);
    else
        emit SignalSimulationProcessReadyReadStandardOutput(simulationId);
    emit SignalSimulationProcessDataChanged(simulationId);
}

void CSimulationManager::SlotProcessReadyReadStandardError(qint64)
{
    relayOutput(true);
}

void CSimulationManager::SlotProcessReadyReadStandardOutput(qint64)
{
    relayOutput(false);
}

namespace {

QMatrix4x4 mirrorMatrix(int axis, double offset)
{
    // T(o e_a) * S_a * T(-o e_a): coordinate a becomes 2 o minus itself.
    DVector3D shift(0.0, 0.0, 0.0);
    // With offset 2, a coordinate of 5 is shifted to 3, mirrored to -3 and shifted back to -1,
    // which is 2 * 2 - 5. The other two coordinates keep their values, as their shift is 0 and
    // their scale 1.
    shift[axis] = offset;
    DMatrix4x4 m;
    m.Translate(-shift);
    DVector3D scale(1.0, 1.0, 1.0);
    scale[axis] = -1.0;
    m.Scale(scale);
    m.Translate(shift);
    // Used for its m_shaderMatrix, the QMatrix4x4 form that the transformation lists hold.
    CTransform transform;
    transform.setMatrix(m);
    return transform.m_shaderMatrix;
}

// Saturating product so that absurd sector counts cannot overflow.
qint64 boundedProduct(qint64 a, qint64 b)
{
    // The cap lies one above the limit, so a capped product still compares as too large. Dividing
    // first finds the excess without multiplying: if the limit were 100, the cap would be 101, and
    // 60 times 2 gives 101 because 60 exceeds 101 / 2 = 50, while 40 times 2 gives 80.
    const qint64 cap = CSimulationManager::MaxTransformCount + 1;
    if (a <= 0 || b <= 0)
        return 0;
    if (a >= cap || b >= cap || a > cap / b)
        return cap;
    return std::min(a * b, cap);
}

} // namespace

// Counts the matrices buildPeriodicMirrorTransformList would make, without building them. A mirror
// doubles the count and a periodic axis multiplies it by its sectors: mirrors in X and Y with 3
// sectors about Z give 2 * 2 * 3 = 12. Fewer than 2 sectors change nothing, and the builder skips
// the same case.
qint64 CSimulationManager::getTransformCount(const SMirrorState& mirror, const SPeriodicMirrorState& periodic)
{
    qint64 count = 1;
    for (bool flag : {mirror.mirrorX, mirror.mirrorY, mirror.mirrorZ}) {
        if (flag)
            count *= 2;
    }
    const bool flags[3] = {periodic.periodicX, periodic.periodicY, periodic.periodicZ};
    const qint64 sectors[3] = {periodic.sectorX, periodic.sectorY, periodic.sectorZ};
    for (int a = 0; a < 3; ++a) {
        if (flags[a] && sectors[a] >= 2)
            count = boundedProduct(count, sectors[a]);
    }
    return count;
}

// Starts from the identity and lets each chosen axis append a mirrored copy of all matrices so
// far. X alone gives two entries; X and Y give four: unchanged, X, Y, and both. Entry 0 remains
// the unmirrored simulation.
QVector<QMatrix4x4> CSimulationManager::buildMirrorTransformList(const SMirrorState& state) const
{
    QVector<QMatrix4x4> list{QMatrix4x4()};
    const bool flags[3] = {state.mirrorX, state.mirrorY, state.mirrorZ};
    const double offsets[3] = {state.offsetX, state.offsetY, state.offsetZ};
    for (int a = 0; a < 3; ++a) {
        if (!flags[a])
            continue;
        const QMatrix4x4 m = mirrorMatrix(a, offsets[a]);
        // Taken before the loop, because the list grows inside it and a test against the growing
        // size would never end.
        const int n = list.size();
        for (int k = 0; k < n; ++k)
            list.append(list[k] * m);
    }
    return list;
}

// Returns an empty list when the count is over the limit, before anything is built. That cannot be
// confused with a result, which holds at least the identity.
QVector<QMatrix4x4> CSimulationManager::buildPeriodicMirrorTransformList(
    const SMirrorState& mirrorState, const SPeriodicMirrorState& periodicState) const
{
    if (getTransformCount(mirrorState, periodicState) > MaxTransformCount)
        return {};
    QVector<QMatrix4x4> list = buildMirrorTransformList(mirrorState);
    const bool flags[3] = {periodicState.periodicX, periodicState.periodicY, periodicState.periodicZ};
    const qint64 sectors[3] = {periodicState.sectorX, periodicState.sectorY, periodicState.sectorZ};
    for (int a = 0; a < 3; ++a) {
        const qint64 n = sectors[a];
        if (!flags[a] || n < 2)
            continue;
        CTransform rotation;
        rotation.appendRotation(static_cast<Axis_e>(a), 2.0 * M_PI / double(n));
        const QMatrix4x4 r = rotation.m_shaderMatrix;
        // The list as it stood before this axis; each step appends it once more, turned by j times
        // 360 / n degrees. Two matrices and 4 sectors give 2 + 3 * 2 = 8, at 0, 90, 180 and 270
        // degrees.
        const QVector<QMatrix4x4> base = list;
        QMatrix4x4 step = r;
        for (qint64 j = 1; j < n; ++j) {
            for (const QMatrix4x4& b : base)
                list.append(b * step);
            step = step * r;
        }
    }
    return list;
}

// When mirrors and sectors are both wanted, set the mirrors first: this method builds the list
// from the mirrors alone, and setViewSimulationPeriodicMirrorState builds on the mirror state
// stored here.
void CSimulationManager::setViewSimulationMirrorState(qint64 viewId, qint64 simulationId, const SMirrorState& state)
{
    int v = -1;
    int t = -1;
    if (!findPair(viewId, simulationId, v, t))
        return;
    const QVector<QMatrix4x4> list = buildMirrorTransformList(state);
    m_mirrorStateList[v][t] = state;
    // An extension and the mirror states are two ways to fill the same transformation list, so
    // setting one clears the other.
    m_extensionList[v][t] = DVector3D(0.0, 0.0, 0.0);
    setViewSimulationTransformationList(viewId, simulationId, list);
}

SMirrorState CSimulationManager::getViewSimulationMirrorState(qint64 viewId, qint64 simulationId) const
{
    int v = -1;
    int t = -1;
    return findPair(viewId, simulationId, v, t) ? m_mirrorStateList[v][t] : SMirrorState();
}

void CSimulationManager::setViewSimulationPeriodicMirrorState(qint64 viewId, qint64 simulationId,
                                                              const SPeriodicMirrorState& state)
{
    int v = -1;
    int t = -1;
    if (!findPair(viewId, simulationId, v, t))
        return;
    // Built before anything is stored, so that a refused state leaves the earlier state, extension
    // and list in agreement.
    const QVector<QMatrix4x4> list = buildPeriodicMirrorTransformList(m_mirrorStateList[v][t], state);
    if (list.isEmpty()) // over the safety limit: store nothing
        return;
    m_periodicMirrorStateList[v][t] = state;
    m_extensionList[v][t] = DVector3D(0.0, 0.0, 0.0);
    setViewSimulationTransformationList(viewId, simulationId, list);
}

SPeriodicMirrorState CSimulationManager::getViewSimulationPeriodicMirrorState(qint64 viewId,
                                                                              qint64 simulationId) const
{
    int v = -1;
    int t = -1;
    return findPair(viewId, simulationId, v, t) ? m_periodicMirrorStateList[v][t] : SPeriodicMirrorState();
}

// The vector packs three settings: x is the kind (1 mirrors, 2 repeats by rotation, another value
// leaves the simulation single), y the axis, and z the mirror offset or the number of sectors.
void CSimulationManager::setViewSimulationExtension(qint64 viewId, qint64 simulationId, DVector3D extension)
{
    // The axis is taken as an integer: a value that is not a number or lies
    // far outside 0..2 has no integer form and is refused.
    if (!(std::fabs(extension.y) < 1e9))
        return;
    const DVector3D stored = getViewSimulationExtension(viewId, simulationId);
    // An unchanged value stops here, before the mirror states are reset and the views are redrawn.
    if (extension.x == stored.x && extension.y == stored.y && extension.z == stored.z)
        return;
    int v = -1;
    int t = -1;
    if (!findPair(viewId, simulationId, v, t))
        return;
    // The conversion drops the fraction, so 1.9 means axis 1. An axis outside 0 to 2 leaves just
    // the identity in the list, and the extension is stored all the same.
    const int axis = int(extension.y);
    QVector<QMatrix4x4> list{QMatrix4x4()};
    if (axis >= 0 && axis <= 2) {
        if (extension.x == 1.0) {
            list.append(mirrorMatrix(axis, extension.z));
        } else if (extension.x == 2.0) {
            // The fraction of a sector count is dropped: 4.7 gives 4 sectors, the identity and
            // three copies. The rotation accumulates in one transform, so they stand at 90, 180
            // and 270 degrees.
            const double value = std::trunc(extension.z);
            if (value >= 2.0 && value <= double(MaxTransformCount)) {
                const qint64 n = qint64(value);
                CTransform rotation;
                for (qint64 k = 1; k < n; ++k) {
                    rotation.appendRotation(static_cast<Axis_e>(axis), 2.0 * M_PI / double(n));
                    list.append(rotation.m_shaderMatrix);
                }
            } else if (value > double(MaxTransformCount)) {
                return; // over the safety limit: store nothing
            }
        }
    }
    m_extensionList[v][t] = extension;
    m_mirrorStateList[v][t] = SMirrorState();
    m_periodicMirrorStateList[v][t] = SPeriodicMirrorState();
    setViewSimulationTransformationList(viewId, simulationId, list);
}

DVector3D CSimulationManager::getViewSimulationExtension(qint64 viewId, qint64 simulationId) const
{
    int v = -1;
    int t = -1;
    return findPair(viewId, simulationId, v, t) ? m_extensionList[v][t] : DVector3D(0.0, 0.0, 0.0);
}

// The last step of the three setters above, which store their states first so that the redraw
// finds them up to date. It leaves mirror states and extension alone, so a list set directly is
// not described by them.
void CSimulationManager::setViewSimulationTransformationList(qint64 viewId, qint64 simulationId,
                                                             const QVector<QMatrix4x4>& list)
{
    int v = -1;
    int t = -1;
    if (!findPair(viewId, simulationId, v, t))
        return;
    m_transformationList[v][t] = list;
    if (ISimulation* simulation = getSimulation(simulationId))
        simulation->refreshViews();
}

// A new pair starts with one identity matrix, so an empty answer means an unknown pair unless an
// empty list was set.
QVector<QMatrix4x4> CSimulationManager::getViewSimulationTransformationList(qint64 viewId,
                                                                            qint64 simulationId) const
{
    int v = -1;
    int t = -1;
    return findPair(viewId, simulationId, v, t) ? m_transformationList[v][t] : QVector<QMatrix4x4>();
}
