// CSimulationManager is the one registry of open simulation documents and of the
// 3D views that show them. It owns the documents, one solver process per
// document and one item panel per pair of view and simulation, keeps the
// per-view display state that is not stored in a document (time code,
// transient display, extension, mirror and periodic copies) and relays the
// state and output of the solver processes as signals keyed by simulation id.
#pragma once

#include "core/dvector3d.h"
#include "simulation/displaystate/mirrorstate.h"
#include "simulation/displaystate/periodicmirrorstate.h"

#include <QByteArray>
#include <QMap>
#include <QMatrix4x4>
#include <mutex>
#include <QObject>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class CProcess;
class IItemPanel;
class ISimulation;

class CSimulationManager : public QObject
{
    Q_OBJECT

public:
    CSimulationManager();
    ~CSimulationManager() override;

    // Registers the simulation (the registry takes ownership), gives it the next
    // id and shows it in the view. Returns the new id.
    qint64 addSimulation(ISimulation* simulation, qint64 viewId);
    // Shows a registered simulation in a view, copying the selectables of the
    // source view when it is not -1.
    void addSimulation(qint64 simulationId, qint64 viewId, qint64 sourceViewId);
    // Registers nothing; returns -1.
    qint64 addSimulation(const QByteArray& identification, qint64 viewId, double timeCode);
    void addViewId(qint64 viewId);
    void removeView(qint64 viewId);
    // Takes the simulation out of the view; tears it down after its last view.
    void removeSimulation(qint64 simulationId, qint64 viewId);
    // The same for a simulation whose opening failed: it was never shown,
    // so it writes no display backup (nothing lands in its folder).
    void discardSimulation(qint64 simulationId, qint64 viewId);
    // discardSimulation for every simulation of every view.
    void discardAllSimulations();
    // Asks before closing one simulation, or every one for -1: the document's
    // own closing question (unsaved data, a running solver) when it has one
    // and this is its last view, with OK and Cancel; then whether to save its
    // display file under another name ("Save As..." records the chosen file,
    // "Close" nothing). The file dialog opens in the display folder; a file
    // chosen there that is not a display file is refused, named, and the
    // dialog asks again. False as soon as the user cancels; nothing closes then.
    bool startClosingSimulation(qint64 simulationId);
    // Has every shown simulation write a display backup for each view that
    // shows it, in row order with `lastViewId` (the active view) last; no
    // view's backup replaces another's. A simulation backed up here writes
    // no second backup when it then leaves its last view (the teardown that
    // follows the window's close): one backup per view and close.
    void backupDisplay(qint64 lastViewId = -1);
    // Copies each display file recorded by startClosingSimulation: the backup
    // the simulation wrote last, else the newest display file of its folder,
    // onto the chosen file (replacing it as a whole, and only when it is a
    // display file or none is there); for a simulation whose
    // backup could not be written, the display that backup held. A copy that
    // cannot be made is reported. The records are forgotten afterwards.
    void processPendingSaveAs();
    // After backupDisplay, for each simulation whose backup could not be
    // written, whatever refused it (a display only turned in its view is
    // lost as much as a changed one): says that
    // the display could not be kept, where and why, and offers to save it
    // elsewhere (asked until it is saved or the user quits without it) or to
    // quit anyway. False when the user cancels: the window stays open, and
    // the simulations backed up by that backupDisplay back up again when they
    // close. With ids, only those simulations are settled, and the choice
    // is to close them anyway rather than to quit.
    bool settleLostBackups(const QVector<qint64>& simulationIds = QVector<qint64>());
    // Before simulations leave a view with a tab or a pane closed: each
    // writes this view's display backup now (one still shown in another
    // view writes its last view's when that goes), the copy its
    // closing question recorded is made, and a backup that could not be
    // written is settled as settleLostBackups does. False when the user
    // cancels there: nothing may close. A backup written here is not written
    // again when the simulation then leaves the view.
    bool keepDisplaysBeforeLeaving(const QVector<qint64>& simulationIds, qint64 viewId);
    void duplicateSimulation(qint64 simulationId, qint64 sourceViewId, qint64 targetViewId);

    // A load that uses the simulation from another thread while this one
    // handles events (its blocks read on the pool): while it runs the
    // simulation must stay. A close asked for meanwhile cancels the load
    // (cancel, which may be empty) and waits for its end, told by
    // SignalSimulationLoadEnded. Loads nest; each begin has its end.
    void beginSimulationLoad(qint64 simulationId, std::function<void()> cancel = {});
    void endSimulationLoad(qint64 simulationId);
    bool isSimulationLoading(qint64 simulationId) const;
    // The simulations with a load running, in id order.
    QVector<qint64> getLoadingSimulationIdList() const;
    // Asks each running load of the simulation to stop.
    void cancelSimulationLoads(qint64 simulationId);
    // beginSimulationLoad and endSimulationLoad as a scope; setCancel gives
    // the way to stop what runs now.
    class CLoadScope
    {
    public:
        explicit CLoadScope(qint64 simulationId);
        ~CLoadScope();
        CLoadScope(const CLoadScope&) = delete;
        CLoadScope& operator=(const CLoadScope&) = delete;
        void setCancel(std::function<void()> cancel);
        // Whether a close asked the load to stop, also between two of its
        // steps (its case built in slices while the window handles events).
        bool isCancelled() const;

    private:
        qint64 m_nSimulationId;
    };

    bool getIsSimulationInsideView(qint64 viewId, qint64 simulationId) const;
    const QVector<qint64>& getSimulationsIdList(qint64 viewId) const;
    // Ids of the views that show the simulation, ascending.
    QVector<qint64> getSimulationViewIdList(qint64 simulationId) const;
    const QVector<qint64>& getViewIdList() const;
    ISimulation* getSimulation(qint64 simulationId) const;
    // The ids of the registered simulations in registration order.
    const QVector<qint64>& getSimulationIdList() const { return m_simulationIdList; }
    CProcess* getSimulationProcess(qint64 simulationId) const;
    qint64 searchSimulation(const QByteArray& identification) const;

    void setActiveSimulationId(qint64 viewId, qint64 simulationId);
    // The active simulation of the view; -1 for none or an unknown view.
    qint64 getActiveSimulationId(qint64 viewId) const;

    // The item panel of the pair; null when the pair is not registered, no
    // panel was created or the panel has been destroyed by its owner.
    IItemPanel* getItemPanel(qint64 viewId, qint64 simulationId) const;
    // Installed by the main window: creates an empty item panel (with its
    // connections to the selectable registry and its font). Without a creator
    // (batch runs, tests) pairs get no panel.
    void setItemPanelCreator(std::function<IItemPanel*()> creator);

    // Copies of a simulation in a view. The lists start with the identity;
    // a state asking for more than MaxTransformCount copies builds an empty
    // list, which the setters refuse to store.
    static constexpr qint64 MaxTransformCount = 16384;
    // The number of copies the states ask for, saturated just above the limit.
    static qint64 getTransformCount(const SMirrorState& mirror, const SPeriodicMirrorState& periodic);
    QVector<QMatrix4x4> buildMirrorTransformList(const SMirrorState& state) const;
    QVector<QMatrix4x4> buildPeriodicMirrorTransformList(const SMirrorState& mirrorState,
                                                         const SPeriodicMirrorState& periodicState) const;
    void setViewSimulationMirrorState(qint64 viewId, qint64 simulationId, const SMirrorState& state);
    SMirrorState getViewSimulationMirrorState(qint64 viewId, qint64 simulationId) const;
    void setViewSimulationPeriodicMirrorState(qint64 viewId, qint64 simulationId,
                                              const SPeriodicMirrorState& state);
    SPeriodicMirrorState getViewSimulationPeriodicMirrorState(qint64 viewId, qint64 simulationId) const;
    // (kind, axis, value): kind 1 mirrors about the plane at value on the
    // axis, kind 2 rotates into value sectors about it; the states reset.
    void setViewSimulationExtension(qint64 viewId, qint64 simulationId, DVector3D extension);
    DVector3D getViewSimulationExtension(qint64 viewId, qint64 simulationId) const;
    void setViewSimulationTransformationList(qint64 viewId, qint64 simulationId,
                                             const QVector<QMatrix4x4>& list);
    QVector<QMatrix4x4> getViewSimulationTransformationList(qint64 viewId, qint64 simulationId) const;

    // Shows the view's time code (true) or the steady data (false), the
    // formula colours evaluated first as for a new time code: when the user
    // stops them the view stays as it was.
    void setSimulationEnableTransient(qint64 viewId, qint64 simulationId, bool enable);
    bool getSimulationEnableTransient(qint64 viewId, qint64 simulationId) const;
    // Shows the time code in the view: the formula colours of the shown
    // blocks at that code are evaluated first (IShownFormulaValues), and
    // when the user stops that, the view stays on its time code and this
    // returns false.
    bool setSimulationTimeCode(qint64 viewId, qint64 simulationId, double timeCode);
    double getSimulationTimeCode(qint64 viewId, qint64 simulationId, bool force) const;

    // Solver process relay.
    void connectSimulationProcess(CProcess* process, bool connect);
    QStringList getSimulationProcessOutput(qint64 simulationId) const;
    QByteArray getSimulationProcessByteArray(qint64 simulationId) const;
    qint64 getSimulationProcessLineCount(qint64 simulationId) const;
    void clearProcessData(qint64 simulationId);
    // Appends one line of the program's own to the simulation's output.
    void addIdGroupEntry(qint64 simulationId, const QString& line);

signals:
    void SignalSimulationTimeChanged(qint64 viewId, qint64 simulationId);
    void SignalSimulationNameChanged(qint64 simulationId);
    void SignalSimulationTransientChanged(qint64 simulationId);
    void SignalSimulationProcessStateChanged(qint64 simulationId, QProcess::ProcessState state);
    void SignalSimulationProcessDataChanged(qint64 simulationId);
    void SignalSimulationProcessReadyReadStandardError(qint64 simulationId);
    void SignalSimulationProcessReadyReadStandardOutput(qint64 simulationId);
    // A simulation left the registry and was deleted; the next registration
    // may give its id to another simulation, so what is kept per id goes now.
    void SignalSimulationRemoved(qint64 simulationId);
    // The last load that used the simulation has ended.
    void SignalSimulationLoadEnded(qint64 simulationId);

public slots:
    void SlotItemPanelDeleted(qint64 viewId, qint64 simulationId);
    void SlotSimulationNameChanged(qint64 simulationId);
    void SlotSimulationTransientChanged(qint64 simulationId);
    // Relays a run's state; a run that ended other than with 0 by itself
    // is told to the user (CProcess::getEndFailure) right after.
    void SlotProcessStateChanged(qint64, QProcess::ProcessState state);
    void SlotProcessReadyReadStandardError(qint64);
    void SlotProcessReadyReadStandardOutput(qint64);

private:
    int simulationRow(qint64 simulationId) const;
    int viewRow(qint64 viewId) const;
    // Row of the view and position of the simulation in it; false when the
    // view is unknown or does not show the simulation.
    bool findPair(qint64 viewId, qint64 simulationId, int& v, int& t) const;
    int senderProcessRow() const;
    void relayOutput(bool standardError);

    mutable std::mutex m_processMutex;
    QVector<qint64> m_simulationIdList;
    QVector<ISimulation*> m_simulationList;
    QVector<CProcess*> m_processList;
    QVector<QStringList> m_processOutputList;
    QVector<QByteArray> m_processByteArrayList;
    QVector<qint64> m_processLineCountList;
    QVector<qint64> m_viewCountList;
    QVector<qint64> m_viewIdList;
    QVector<qint64> m_activeSimulationIdList;
    QMap<qint64, QPair<QString, QString>> m_pendingSaveAsMap;
    // Simulations whose display backupDisplay has written and that have not
    // left their last view since.
    QVector<qint64> m_backedUpIdList;
    // Running loads per simulation: how many, and how to stop the latest.
    struct SLoads
    {
        int count = 0;
        std::function<void()> cancel;
        // Asked to stop, even before its load had a way to stop.
        bool cancelled = false;
    };
    QMap<qint64, SLoads> m_loads;
    // Those that the last backupDisplay put there.
    QVector<qint64> m_closingBackupIdList;
    QVector<QVector<qint64>> m_viewSimulationIdList;
    QVector<QVector<double>> m_timeCodeList;
    QVector<QVector<bool>> m_enableTransientList;
    QVector<QVector<DVector3D>> m_extensionList;
    QVector<QVector<QVector<QMatrix4x4>>> m_transformationList;
    QVector<QVector<SMirrorState>> m_mirrorStateList;
    QVector<QVector<SPeriodicMirrorState>> m_periodicMirrorStateList;
    QVector<QVector<IItemPanel*>> m_itemPanelList;
    QVector<QVector<bool>> m_itemPanelDeletedList;
    QVector<qint64> m_emptyIdList;

    std::function<IItemPanel*()> m_itemPanelCreator;
};

CSimulationManager* SimulationManager();
