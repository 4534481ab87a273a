// ISimulation is the case document: one object per open simulation and the
// base of every module's document kind. It is a parameter pack that owns its
// items, keeps its time levels, has a byte form for the simulation file and
// undo and redo by whole state snapshots.
#pragma once

#include "core/coreenums.h"
#include "core/datapack.h"
#include "core/dvector3d.h"
#include "simulation/casefilelocator.h"

#include <QByteArray>
#include <QHash>
#include <QIcon>
#include <QJsonObject>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

class CAnnotationColormap;
class CDataFilter;
class CItem;
class CProcess;
class CTransform;
class ISelectable;
class IVector3D;
struct SStoredItemDisplay;

class ISimulation : public CDataPack
{
public:
    explicit ISimulation(qint64 moduleType);
    ~ISimulation() override;
    ISimulation(const ISimulation&) = delete;
    ISimulation& operator=(const ISimulation&) = delete;

    QByteArray saveToByteArray() const override;
    // Replaces the document's contents with the bytes (appends them while
    // importing). A truncated or damaged form is refused with false before
    // anything changes; an item whose own bytes do not load also gives false.
    bool loadFromByteArray(QByteArray bytes, double version) override;

    virtual void setId(qint64 id);
    virtual qint64 getId() const;
    virtual void setReservedId(qint64 id);
    virtual qint64 getReservedId() const;
    virtual void setModuleType(qint64 moduleType);
    virtual qint64 getModuleType() const;
    // Stores a changed name and tells the simulation registry.
    virtual void setName(QString name);
    virtual QString getName() const;
    virtual void setToolTip(QString toolTip);
    // The stored tip, or the name when none is stored.
    virtual QString getToolTip() const;
    // The case file; its folder is kept as the parameter "SavedFolder", so
    // that the saved case knows where it was written when it is opened from
    // another place.
    virtual void setFilePath(QString path);
    virtual QString getFilePath() const;
    // Where the simulation lies, which tells apart cases of one name (the
    // copies of a case folder): the folder of its case file, else its tool
    // tip (the data it was made from) unless that is its name; else empty.
    QString getPlace() const;
    // The name in quotes, and the place in brackets after it when there is
    // one ("'wing' (/cases/a)"), as the questions about the case name it.
    QString getQuotedNameAndPlace() const;
    virtual void setSavedSimulationBytes(QByteArray bytes);
    virtual QByteArray getSavedSimulationBytes() const;
    virtual void setSavedDisplayBytes(QByteArray bytes);
    virtual QByteArray getSavedDisplayBytes() const;
    virtual void setDisplayFilePath(QString path);
    virtual QString getDisplayFilePath() const;
    virtual void setCameraBytes(QByteArray bytes);
    virtual QByteArray getCameraBytes() const;
    // The parameter "Directory": the document's project or result folder,
    // or the one file it was read from (a grid imported from a CGNS file).
    QString getDirectory() const;
    // The folder of the document's display files: "Directory", or the folder
    // of the file it names; empty without one.
    virtual QString getDisplayFolder() const;
    // The display backup file the last backup wrote; empty when it wrote none.
    void setBackupFilePath(QString path);
    QString getBackupFilePath() const;
    // A display backup that could not be written: the file it was to be,
    // the system's reason and the bytes it held. Empty when the last backup
    // was written or none was due.
    struct SLostBackup
    {
        QString file;
        QString reason;
        QByteArray bytes;
    };
    void setLostBackup(const SLostBackup& lost) { m_lostBackup = lost; }
    const SLostBackup& getLostBackup() const { return m_lostBackup; }
    virtual QIcon getTabIcon() const;
    virtual qint64 getNodeCount() const;
    virtual qint64 getCellCount() const;
    virtual QByteArray saveIdentification() const;
    virtual bool isMatchIdentification(QByteArray bytes) const;
    virtual void setSaveOnClose(bool save);
    virtual bool getSaveOnClose() const;

    // The data files of a case file being opened. Between beginCaseFileLoad
    // and endCaseFileLoad a load takes the stored names from where the case
    // was saved to where it is now (getCaseFileLocator), "Directory" and
    // "Run.WorkingDirectory" included, and records what it cannot read.
    // Other loads (snapshots) keep the names as stored; an import finds them
    // beside the imported file first.
    struct SLoadProblem
    {
        QString file;
        QString reason;
        // The items of the case that the file's absence cost (at least 1).
        qint64 itemCount = 1;
    };
    // searchFolder: a folder the user located for files found nowhere else.
    void beginCaseFileLoad(const QString& searchFolder);
    void endCaseFileLoad();
    bool getIsLoadingCaseFile() const;
    // During a case file's load or an import, the locator of that load;
    // otherwise one for the case file where it is, under which the stored
    // names win.
    CCaseFileLocator getCaseFileLocator() const;
    // Recorded while a case file loads; the list stays until the next open
    // or a successful save.
    void addLoadProblem(const QString& file, const QString& reason, qint64 itemCount);
    QVector<SLoadProblem> getLoadProblems() const;
    qint64 getLostItemCount() const;
    void clearLoadProblems();
    // The data files the document reads, absolute, sorted and each once:
    // here the items' grid files.
    virtual QStringList getDataFileList() const;
    virtual void setOSGroup(QString group);
    virtual QString getOSGroup() const;

    // Display state of the document in a view; each kind has its own.
    virtual QByteArray saveDispToByteArray(qint64 viewId) const = 0;
    virtual bool loadDispFromByteArray(QByteArray bytes, qint64 viewId, double version) = 0;
    // The same load over the view's display as saveDispToByteArray has just
    // given it (`current`, nothing changed since): a kind whose display is
    // made of its items' displays compares each item's bytes with those it
    // had there instead of saving them again. By default the plain load.
    virtual bool loadDispOverByteArray(const QByteArray& bytes, const QByteArray& current, qint64 viewId,
                                       double version);
    virtual QJsonObject saveDispToJson(qint64 viewId) = 0;
    virtual double getDispVersion() const = 0;
    virtual bool backupDisplayToFile(qint64 viewId) = 0;
    virtual bool restoreDisplayFromFile(qint64 viewId) = 0;
    virtual bool importDispFromFile(const QString& path, qint64 viewId) = 0;
    virtual bool openDisplayFilesDialog(qint64 viewId);

    // Refreshes every view that shows the simulation.
    virtual void refreshViews();
    virtual bool allowSelection() const;
    virtual bool allowHighlight() const;
    // Whether snapshots hold the simulation bytes besides the display bytes.
    virtual bool getIsStateIncludingData() const;
    virtual QByteArray saveStateByteArray();
    virtual bool loadStateFromByteArray(QByteArray bytes);
    virtual bool getIsSameStateByteArray(QByteArray bytes);
    // The question to confirm before closing; empty for nothing to ask.
    virtual QString startClosingSimulation();
    virtual void releaseMemory();
    // A case's close, before the simulation is deleted: a kind whose items
    // may go ahead of it deletes them here, the window's events running
    // between them inside the close's turns (CEventTurns) while the
    // simulation is still whole; its list is empty meanwhile. By default
    // they go with the simulation.
    virtual void deleteItemsAhead() {}

    // One more than the id of the last item; 1 for an empty list.
    virtual qint64 generateItemId() const;
    virtual void setItemIdOffset(qint64 offset);
    virtual qint64 getItemIdOffset() const;
    virtual void setIsImporting(bool importing);
    virtual bool getIsImporting() const;
    virtual qint64 getItemCount() const;
    // Position of the item (data key -1: any), -1 when absent.
    virtual qint64 getItemIndex(qint64 id, qint64 dataKey) const;
    virtual CItem* getItem(qint64 id, qint64 dataKey) const;

    // Linked items. A match is an item of the type whose complete
    // identification equals the bytes; an occurrence one whose entity
    // identification does (an item is an occurrence of itself). Lists are in
    // list order; empty bytes give empty lists.
    virtual QVector<CItem*> getItemMatchList(qint64 type, QByteArray identification) const;
    // The item alone when its complete identification is empty.
    virtual QVector<CItem*> getItemMatchList(qint64 id) const;
    virtual QVector<CItem*> getItemOccurrencesList(qint64 type, QByteArray identification,
                                                   bool linkedOnly) const;
    // The item alone when it has no entity identification, or when only
    // linked occurrences are asked and it is not linked.
    virtual QVector<CItem*> getItemOccurrencesList(qint64 id, bool linkedOnly) const;
    // Sets the linked flags; before linking items whose data differs from
    // their group it asks the user how to unify them. False when the user
    // cancelled, and then no flag changes.
    virtual bool linkItems(const QVector<qint64>& ids, bool link);
    // Whether no listed item differs in item data from an occurrence that is
    // linked or listed.
    virtual bool isItemDataUnified(const QVector<qint64>& ids) const;
    // Links the linked ones among the items again, unlinking them when the
    // user cancels the unification; without ids, every link group.
    virtual void unlinkOrUnifyItems(const QVector<qint64>& ids);
    virtual void unlinkOrUnifyItems();
    // Copies item data inside the occurrences of the listed items: from the
    // existing link group onto the listed items (toGroup), or from the first
    // listed item of each entity onto the group and the other listed items.
    // Listed linked items lead only where no unlinked item of their entity is
    // listed; then the group is the linked occurrences that are not listed.
    virtual void unifyItems(const QVector<qint64>& ids, bool toGroup) const;
    // Copies the item's data to every occurrence, linked or not.
    virtual void unifyAllToItem(qint64 id) const;
    // Items of a type (-1: all) in list order, and their ids and keys.
    virtual QVector<CItem*> getItemList(qint64 type) const;
    virtual QVector<qint64> getItemIdList(qint64 type) const;
    virtual QVector<QPair<qint32, qint32>> getItemIdDataList(qint64 type) const;
    // Deletes the items of a type (-1: all) and tells the remaining ones.
    virtual void clearItemList(qint64 type);
    // Deletes one item; the others are told when no item keeps the id.
    virtual void removeItem(qint64 id, qint64 dataKey);
    // Deletes the items of the ids (one each, as removeItem), the others
    // told once after of all the ids that went.
    void removeItems(const QVector<qint64>& ids);
    // The id of the first item that identification bytes name, -1 when none.
    virtual qint64 searchItem(QByteArray identification) const;
    // Makes an item of a type and kind at an index (-1: append) with an id
    // (-1: generated); returns its id, -1 for a pair the kind does not make.
    virtual qint64 createItem(qint64 type, qint64 kind, bool createSelectable, qint64 index, qint64 id,
                              qint64 dataKey) = 0;
    // Whether an item's saved bytes would load, with the keys, type and kind
    // they hold; kinds whose items wrap the item bytes unwrap them first.
    virtual bool checkItemByteArray(const QByteArray& bytes, double version, qint64& itemId, qint64& dataKey,
                                    qint64& itemType, qint64& itemKind) const;
    // Copies an item with its subtree and display state; returns the copy's id or -1.
    virtual qint64 duplicateItem(qint64 id, bool keepParent);

    // Names and parameters across several items: getters answer the common
    // value, or the mixed marker when the items differ.
    virtual void setItemName(const QVector<qint64>& ids, qint64 number, QString name);
    virtual void setItemParameter(const QVector<qint64>& ids, QString key, QString value,
                                  QString defaultValue) const;
    virtual void setItemParameter(const QVector<qint64>& ids, QString key, double value,
                                  double defaultValue) const;
    virtual void setItemParameter(const QVector<qint64>& ids, QString key, qint64 value,
                                  qint64 defaultValue) const;
    virtual void setItemParameter(const QVector<qint64>& ids, QString key, bool value,
                                  bool defaultValue) const;
    virtual QString getItemName(const QVector<qint64>& ids, qint64 number);
    virtual QString getItemParameterString(const QVector<qint64>& ids, QString key, QString defaultValue,
                                           QString mixedValue) const;
    virtual qint64 getItemParameterInt(const QVector<qint64>& ids, QString key, qint64 defaultValue,
                                       qint64 mixedValue) const;
    virtual double getItemParameterDouble(const QVector<qint64>& ids, QString key, double defaultValue,
                                          double mixedValue) const;
    virtual Qt::CheckState getItemParameterBool(const QVector<qint64>& ids, QString key,
                                                bool defaultValue) const;
    virtual DVector3D getItemParameterDVector3D(const QVector<qint64>& ids, QString key,
                                                DVector3D defaultValue, DVector3D mixedValue) const;

    // Creates the items' selectables in a view (-1: every view), as copies of
    // the source view's when it is not -1.
    virtual void createSelectable(qint64 viewId, qint64 sourceViewId);

    // Selection editing of each document kind.
    virtual void selectAdjacent(qint64 viewId) = 0;
    virtual void editSelected(qint64 viewId) = 0;
    virtual void deleteSelected(qint64 viewId) = 0;
    virtual void duplicateSelected(qint64 viewId) = 0;
    virtual void transformSelected(QVector<ISelectable*> selectables, CTransform transform, bool preview) = 0;
    virtual bool canEditSelected(qint64 viewId) = 0;
    virtual bool canDeleteSelected(qint64 viewId) = 0;
    virtual bool canDuplicateSelected(qint64 viewId) = 0;
    virtual bool canTransformSelected(qint64 viewId) = 0;
    virtual QVector<qint64> getWallSelectableIdList(qint64 viewId);

    // Time levels: codes ascending, each with its solver step; index k + 1
    // addresses position k and may lie between two levels; -1 means no time.
    virtual qint64 getTimeCodeCount() const;
    virtual void addTimeCode(double code, qint64 step);
    virtual void addTimeCode(const double& code, const qint64& step, const qint64& first, const qint64& last);
    virtual double TimeIndexToTimeCode(double index) const;
    virtual double TimeIndexToTimeStep(double index) const;
    virtual double TimeCodeToTimeStep(double code) const;
    virtual double TimeCodeToTimeIndex(double code) const;
    virtual double TimeStepToTimeCode(double step) const;
    virtual double TimeStepToTimeIndex(double step) const;
    virtual double getPhysicalTimeForStep(double step) const;
    // Whether the grid changes between time levels (a time series of grids
    // was loaded); false here.
    virtual bool getIsTransient() const;
    virtual QPair<double, double> getTimeCodeRange() const;

    // The zone item (type 0) containing a point at a time code, or null; cell
    // receives the 0-based offset i + j·ni + k·ni·nj of the containing cell's
    // lowest node (-1 when none). With a hint zone (and a hinted cell) the
    // search starts there, widening by radius cells, before every other zone.
    // Streamline tasks call it from pool threads under CHitTestLock only.
    // This base finds nothing.
    virtual CItem* zoneHitTest(qint64 radius, double x, double y, double z, CItem* hintZone, qint64& cell,
                               double timeCode);
    // The same search inside one zone's node window [i0, i1] x [j0, j1] x
    // [k0, k1] (0-based, inclusive): the 0-based offset of the containing
    // cell's lowest node, or -1. This base finds nothing.
    virtual qint64 zoneWindowHitTest(CItem* zone, qint64 i0, qint64 i1, qint64 j0, qint64 j1, qint64 k0,
                                     qint64 k1, double x, double y, double z, double timeCode);

    virtual qint64 createExtremePoint(qint64 viewId, bool create);
    virtual void initializeDataFilter(CDataFilter* filter);
    virtual bool getIsGradientAvailable() const;
    virtual double getGasGamma() const;
    virtual double getGasConstant() const;
    virtual bool getIsGasPropertyAssumed() const;
    virtual double getFreeStreamPressure() const;
    virtual double getFreeStreamDensity() const;
    virtual double getFreeStreamMach() const;
    virtual bool getIsFreeStreamAssumed() const;
    // Whether formulas of this simulation may use grad, div and curl; every
    // concrete simulation kind answers true.
    virtual bool supportsGradientFunctions() const;

    // Derived flow variables of the simulation in the variable registry.
    // Derives velocities, pressure, temperature, Mach number, total state,
    // energies and Cp from the conserved variables "<prefix>R", "RU", "RV",
    // "RW" (optional) and "RE" at nodes and at cell centres; the prefix goes
    // in front of the inputs' and the derived variables' names. A later call
    // finds what an earlier one made and rewrites it in place.
    virtual void initializeQBaseVariables(QString prefix);
    // The same family from the stored mean-flow primitive variables ("u",
    // "v", "w", "mach", "p", "T", "r" with a mean-flow source).
    virtual void initializeQBaseVariablesFromNativeScalars();
    // Creates or re-targets the six velocity-gradient variables at nodes over
    // the velocity component ids (-1 where missing).
    void createGradientScalarVariables(const QString& prefix, VariablePosition_e position,
                                       const IVector3D& velocityIds);
    // Create the reference constants "gamma", "Rgas" and "Pinf", "Rhoinf",
    // "Vinf" that the simulation lacks, from the values above.
    void ensureGasPropertyVariables();
    void ensureFreeStreamVariables();

    // Gives a wall selectable its first display type: wireframe for an item
    // marked "Is2D", shaded otherwise (also when the item is unknown).
    virtual void DrawinginitializeWall(ISelectable* selectable) const;

    // Runs. The solver process is the one the simulation registry keeps for
    // the simulation's id; starting or running both count as running.
    virtual bool getIsRunning() const;
    virtual CProcess* getProcess() const;
    // Kills a running process; always true.
    virtual bool stopRun();
    // "Run.WorkingDirectory" when it names an existing folder, else the folder
    // of the simulation file, else empty.
    virtual QString getUsedWorkingDirectory() const;
    // The run settings as stored ("Run.WorkingDirectory", "Run.SolverPath",
    // "Run.RemoteServerIdList", "Run.RemoteServerProcessCountList"; empty by
    // default, a value equal to the default removes the key).
    QString getWorkingDirectory() const;
    void setWorkingDirectory(const QString& directory);
    QString getSolverPath() const;
    void setSolverPath(const QString& path);
    QVector<qint64> getRemoteServerIdList() const;
    void setRemoteServerIdList(const QVector<qint64>& ids);
    QVector<qint64> getRemoteServerProcessCountList() const;
    void setRemoteServerProcessCountList(const QVector<qint64>& counts);

    // Remote computers of a parallel run ("Run.RemoteServerIdList" with
    // "Run.RemoteServerProcessCountList"); computers no longer configured in
    // the preferences are left out.
    qint64 getMainRemoteServerId() const;
    qint64 getRemoteServerProcessCount() const;
    // The MPI machine file: one line "name slots=count" per chosen computer
    // that is configured and has processes.
    QByteArray getMachineFileData() const;
    // Gives a file or folder the operating-system group with group access
    // (chown -R, chmod 770) when the current user owns it and it is in
    // another group. False only when nothing exists at the path.
    static bool setFileOSGroup(const QString& path, const QString& group);

    // Item operations that need no virtual slot.
    // Moves the items under a parent (top level when no item has that id).
    void setItemsParentId(const QVector<qint64>& ids, qint64 parentId);
    // The distinct item ids behind the selectables that have no ancestor
    // among them, in order of first appearance.
    QVector<qint64> getCompactItemIdList(const QVector<ISelectable*>& selectables) const;
    QVector<qint64> getCompactItemIdList(const QVector<qint64>& ids, qint64 pass) const;
    QVector<qint64> getSelectableIdFromItemIdList(const QVector<qint64>& ids, qint64 viewId) const;
    QVector<qint64> getItemIdFromSelectableIdList(const QVector<qint64>& ids, qint64 viewId) const;

    // The colour-bar legend of the simulation in a view, created on request.
    CAnnotationColormap* getViewGlobalLegend(qint64 viewId, bool create);

    // Editing brackets: the outermost pair keeps a snapshot and pushes it on
    // the undo list when the state changed; discard drops it. Where the
    // snapshots hold no data, a bracket that added or removed items (Edit >
    // Delete of blocks) cannot be taken back, and the steps below it name
    // items that are gone or lack ones that came: it clears both lists.
    void startAction();
    void endAction(bool discard);
    // Drawables by id, each with a visible flag.
    using VisibleFlags = QVector<QPair<qint64, bool>>;
    // Pushes on the undo list a step that did nothing but set the visible
    // flags of drawables of this simulation, each given with the flag it
    // had before (Display > Show and Hide): the entry keeps those flags
    // instead of a snapshot of the whole state, which for thousands of
    // blocks takes longer than the command. Undo and redo set them back and
    // forth; such entries lie on top of the lists only, and become
    // snapshots before a snapshot is pushed over them or one is restored.
    // Inside an open bracket, or with no flag, nothing: the bracket's
    // snapshot holds the state before. The caller makes sure the flags are
    // all the step changed (ISelectable::getIsVisibleInDrawables).
    void addVisibilityStep(const VisibleFlags& before);
    void undoAction();
    void redoAction();
    const QVector<QByteArray>& getUndoList() const;
    const QVector<QByteArray>& getRedoList() const;

    // Keeps the present state as the one last saved, opened or backed up.
    void keepDisplayState();
    // Whether editing steps, undone or redone, have left another state than
    // the one kept; false before the first step. The drawables' prepared
    // value ranges, which painting renews, count as no change.
    bool getIsDisplayChangedSinceKept() const;

    // The variable the simulation keeps for each view (view id to variable id).
    QMap<qint64, qint64> m_viewVariableMap;

protected:
    // Deletes the items, the last first: each item takes its rows out of the
    // grid and solution tables, which then lose their last row, where the
    // first would move every row after it (thousands of blocks a case).
    // With 'turns', the window's events may run between two of them inside
    // the caller's turns (CEventTurns): never from a destructor.
    static void deleteLastFirst(const QVector<CItem*>& items, bool turns = false);
    // The display bytes each of the items had in a view's display saved
    // just before, whose entries list the items in their order; empty when
    // the counts differ.
    static QHash<const CItem*, QByteArray> itemDisplays(const QVector<CItem*>& items,
                                                       const QVector<SStoredItemDisplay>& stored);

    bool m_bSaveOnClose = false;
    QString m_osGroup;
    qint64 m_nId = -1;
    qint64 m_nReservedId = -1;
    qint64 m_nModuleType;
    qint64 m_nItemIdOffset = 0;
    bool m_bIsImporting = false;
    // Sorted by item id; items that share an id lie next to each other.
    QVector<CItem*> m_itemList;
    // Tells the items left of ids deleted (in that order).
    void tellItemIdsDeleted(const QVector<qint64>& ids);
    // While removeItems runs, the ids whose last item went, told at its end.
    QVector<qint64>* m_pDeletedIds = nullptr;
    QString m_filePath;
    bool m_bLoadingCaseFile = false;
    QString m_dataSearchFolder;
    CCaseFileLocator m_caseFileLocator;
    QVector<SLoadProblem> m_loadProblemList;
    QByteArray m_savedSimulationBytes;
    QByteArray m_savedDisplayBytes;
    QString m_displayFilePath;
    QByteArray m_cameraBytes;
    QString m_backupFilePath;
    SLostBackup m_lostBackup;
    QVector<double> m_timeCodeList;
    QVector<qint64> m_timeStepList;
    qint64 m_nStartActionCount = 0;
    QByteArray m_keptSnapshot;
    // The items' ids and data keys at the outermost startAction, where the
    // snapshots hold no data.
    QVector<QPair<qint64, qint64>> m_keptItemKeys;
    QVector<QByteArray> m_undoList;
    QVector<QByteArray> m_redoList;
    // Beside each entry of the two lists, the flags of a visibility step
    // (its snapshot then empty), or none for a snapshot.
    QVector<VisibleFlags> m_undoFlags;
    QVector<VisibleFlags> m_redoFlags;
    // Each state an editing step leaves has a number of its own; the undo
    // and redo lists keep the numbers of their entries beside them.
    qint64 m_nStateNumber = 0;
    qint64 m_nLastStateNumber = 0;
    qint64 m_nKeptStateNumber = 0;
    QVector<qint64> m_undoNumbers;
    QVector<qint64> m_redoNumbers;
    QMap<qint64, CAnnotationColormap*> m_viewLegendMap;
    // Size of the last byte form, reserved for the next one.
    mutable int m_nLastByteFormSize = 0;

private:
    // Sets the locator of the load that has just read the pack, and takes
    // "Directory" and "Run.WorkingDirectory" to where the case is now.
    void locateStoredFolders();
    // The value at a time index, blended between neighbouring levels.
    double interpolateAtIndex(const QVector<double>& values, double index) const;
    double indexOfValue(const QVector<double>& values, double value) const;
    QVector<double> timeStepsAsDouble() const;
    // Restores a snapshot (load) or tells whether it equals the current state;
    // `current`, when given, is the current state as saveStateByteArray
    // has just saved it (or a snapshot just restored whole), whose views'
    // displays are not saved again. A load saves each view's display at
    // most once, to be compared with the snapshot's and loaded over.
    bool walkState(const QByteArray& bytes, bool load, const QByteArray* current = nullptr);
    // Sets the drawables' flags (those gone are passed over) and gives the
    // flags they had, which take the state back.
    VisibleFlags setVisibleFlags(const VisibleFlags& flags);
    // Whether every drawable of the flags that still exists has its flag.
    bool getHasVisibleFlags(const VisibleFlags& flags) const;
    // Undo (from the undo list to the redo list) or redo (the other way).
    void stepBetweenLists(QVector<QByteArray>& from, QVector<VisibleFlags>& fromFlags, QVector<qint64>& fromNumbers,
                          QVector<QByteArray>& to, QVector<VisibleFlags>& toFlags, QVector<qint64>& toNumbers);
    // Turns the visibility steps on top of the list into the snapshots of
    // the states they stand for, the current state kept.
    void snapshotVisibilitySteps(QVector<QByteArray>& list, QVector<VisibleFlags>& flags);
    // Appends an entry to the undo list as a new editing step (the redo
    // list cleared, the oldest entries past the limit dropped).
    void pushUndoStep(const QByteArray& snapshot, const VisibleFlags& flags);
    // The id and data key of every item, in the list's order.
    QVector<QPair<qint64, qint64>> itemKeys() const;
    // The id and grid transform of every item moved, for the snapshots that hold no data.
    QByteArray saveItemPlacements() const;
    // Moves each item back to the grid transform the bytes hold (none listed: unmoved).
    bool loadItemPlacements(const QByteArray& bytes);
    qint64 duplicateItemTree(qint64 id, bool keepParent, QVector<qint64>& visited);
    // Every occurrence of the item's entity, linked or not, the item among
    // them; empty when the item has no identification or no other occurrence.
    QVector<CItem*> sharedOccurrences(CItem* item) const;
    // The existing items of the ids, in the order of the ids.
    QVector<CItem*> existingItems(const QVector<qint64>& ids) const;
    // Copies the data of one source among the occurrences of the first item's
    // entity that are linked or listed, and marks them handled.
    void unifyOccurrences(CItem* first, const QVector<CItem*>& listed, bool toGroup,
                          QSet<CItem*>& handled) const;
    // Gives the target the source's item data, with its selectables created
    // or updated in every view and redrawn.
    void copyItemDataTo(CItem* target, CItem* source) const;
    // The position that keeps the list in ascending id order for a new item.
    qint64 insertionIndexForId(qint64 id) const;
    // The views that show the simulation, ascending.
    QVector<qint64> viewIds() const;
};
