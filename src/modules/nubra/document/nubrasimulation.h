// CNubraSimulation is the case document of the structured overset solver
// Nubra: the solver settings, the items of the case (zones, bodies,
// formations, vertices and the further kinds), the per-run settings, and the
// operations the Nubra module and the views call on a case. A document is an
// editable case (open mode 0) or a run directory loaded for analysis (any
// other open mode), which writes no simulation bytes and asks nothing when
// it is closed.
#pragma once

#include "core/dvector3d.h"
#include "model/gridenums.h"
#include "modules/nubra/solver/globallog.h"
#include "modules/nubra/solver/solver.h"
#include "simulation/simulation.h"

#include <QPair>
#include <QStringList>
#include <QVector>

#include <functional>

class CForcing;
class CLogItem;
class CZone;
class QDateTime;

// Which side of a candidate force overlap becomes side 0: 0 the larger
// range, 1 the smaller.
enum SurfaceResolution_e : qint32
{
    SURFACE_RESOLUTION_0 = 0,
    SURFACE_RESOLUTION_1 = 1
};

// How much of a simulation file is applied when it is opened.
enum NubraLoadSimulationLevel_e : qint64
{
    NUBRA_LOAD_INTERACTIVE = 0, // display state applied, display backups written
    NUBRA_LOAD_DATA_ONLY = 1    // the batch commands' level
};

class CNubraSimulation : public ISimulation
{
public:
    CNubraSimulation();
    ~CNubraSimulation() override;

    // The simulation base's bytes, then the solver settings' bytes; empty in
    // analysis mode.
    QByteArray saveToByteArray() const override;
    // Refuses (false) bytes the base or the solver settings cannot read,
    // before the solver settings change. Then settles the items' grid
    // issues, clamps every item and the solver settings, and creates the
    // selectables in every view.
    bool loadFromByteArray(QByteArray bytes, double version) override;
    void setId(qint64 id) override;
    // ":/Icons/analyze.png" in analysis mode, else ":/Icons/edit.png".
    QIcon getTabIcon() const override;
    // Module type, file path, "Directory" and open mode.
    QByteArray saveIdentification() const override;
    bool isMatchIdentification(QByteArray bytes) const override;
    void setOSGroup(QString group) override;
    QString getOSGroup() const override;

    // ---- Display state of a view (nubrasimulationdisplay.cpp) -------------
    // Zones, phantoms, force overlaps and vertices by identification, then
    // the view's coordinate surfaces, streamlines, iso-surfaces and extreme
    // points by position. View -1 gives the bytes recorded at the last save
    // or open.
    QByteArray saveDispToByteArray(qint64 viewId) const override;
    // True for an empty array. The block is read and checked whole first: a
    // truncated or damaged one answers false and changes nothing. False too
    // when a reused or created selectable cannot be found again.
    bool loadDispFromByteArray(QByteArray bytes, qint64 viewId, double version) override;
    // The same by item name, with each item's and selectable's own JSON.
    QJsonObject saveDispToJson(qint64 viewId) override;
    // Also reads the older entry forms (Base64 identifications and display
    // bytes, "blocks", plane keys beside "selectable", "itemIdentifications").
    bool loadDispFromJson(const QJsonObject& object, qint64 viewId, double version);
    double getDispVersion() const override;
    // A run opened for analysis: its run folder ("Directory"). A case: the
    // folder of its case file, or, not saved yet, of its first grid file.
    QString getDisplayFolder() const override;
    // A display file of the view in the display folder (none below the
    // interactive load level, without a folder or without the view in the
    // main window).
    bool backupDisplayToFile(qint64 viewId) override;
    // Offers the display files under the display folder and applies the
    // chosen one, which becomes the recorded display file.
    bool restoreDisplayFromFile(qint64 viewId) override;
    bool importDispFromFile(const QString& path, qint64 viewId) override;
    // Always in an editable case; in an analysed run only with the
    // "Display.HighlightSelectInAnalyze" or "Display.HighlightSelectOutline"
    // preference on.
    bool allowSelection() const override;
    bool allowHighlight() const override;

    // The question before closing; empty in analysis mode and for a saved,
    // idle case.
    QString startClosingSimulation() override;
    void releaseMemory() override;
    void clearItemList(qint64 type) override;
    void removeItem(qint64 id, qint64 occurrence) override;
    // Zone bytes hold the item bytes and the grid path, phantom bytes the
    // item bytes and three matrices.
    bool checkItemByteArray(const QByteArray& bytes, double version, qint64& itemId, qint64& occurrence,
                            qint64& itemType, qint64& itemKind) const override;
    // Zones, bodies, phantoms (by kind), formations, force overlaps, log items,
    // integrators and vertices; -1 for any other type or kind.
    qint64 createItem(qint64 type, qint64 kind, bool createSelectable, qint64 index, qint64 id,
                      qint64 occurrence) override;

    void selectAdjacent(qint64 viewId) override;
    void editSelected(qint64 viewId) override;
    void deleteSelected(qint64 viewId) override;
    void duplicateSelected(qint64 viewId) override;
    void transformSelected(QVector<ISelectable*> selectables, CTransform transform, bool preview) override;
    bool canEditSelected(qint64 viewId) override;
    bool canDeleteSelected(qint64 viewId) override;
    bool canDuplicateSelected(qint64 viewId) override;
    bool canTransformSelected(qint64 viewId) override;

    // Gives flux and force filters the case's density, velocity, pressure and
    // temperature variables, and force filters its reference values and its
    // drag, side and lift directions; other filters are left alone.
    void initializeDataFilter(CDataFilter* filter) override;

    bool getIsGradientAvailable() const override;
    bool supportsGradientFunctions() const override;
    // "Flow.Gamma" inside (1, 100), else 1.4.
    double getGasGamma() const override;
    // "Flow.R" inside (0, 100000), else 287.22.
    double getGasConstant() const override;
    bool getIsGasPropertyAssumed() const override;
    // "Flow.Mach" inside (0, 100), else 1.0.
    double getFreeStreamMach() const override;
    bool getIsFreeStreamAssumed() const override;
    // The zone's own hit test over the node window.
    qint64 zoneWindowHitTest(CItem* zone, qint64 i0, qint64 i1, qint64 j0, qint64 j1, qint64 k0, qint64 k1,
                             double x, double y, double z, double timeCode) override;

    // Run settings of the document's pack.
    virtual void setCorePerBoardCount(qint64 count);
    virtual qint64 getCorePerBoardCount() const;
    virtual void setBoardCount(qint64 count);
    virtual qint64 getBoardCount() const;
    // 0 no automatic cropping, 1 to a maximum of points, 2 by board.
    virtual void setCropMethod(qint64 method);
    virtual qint64 getCropMethod() const;
    virtual void setCropMaximumPoints(qint64 points);
    virtual qint64 getCropMaximumPoints() const;
    virtual void setIsContinueRun(bool continueRun);
    virtual bool getIsContinueRun() const;

    // ---- Input file (nubrasimulationexport.cpp) ----------------------------
    // Writes the solver's input file: whole, as a solver or geometry part, or
    // as both parts when the split preference applies; excludedIds leaves
    // items out. The file is replaced only when all of it was written, and
    // the two parts only together.
    bool exportInputFile(QString path, InputFileMode_e mode, QVector<qint64> excludedIds, bool singleFile,
                         bool report);
    // Zones, phantoms, bodies, formations, force overlaps, integrators and
    // vertices, each type in item-list order.
    QVector<CItem*> getItemListSorted() const;
    // Appended ids so that no two items that are written share a name.
    void insureUniqueNames(QVector<qint64> excludedIds) const;
    // The header's version and clock (the program's and the current local
    // time when not set); tests pin them. A failure seam for the file's
    // commit: when it answers true for the file name, the write counts as failed.
    static void setInputFileHeader(const QString& version, const std::function<QDateTime()>& clock);
    static void setInputFileWriteSeam(const std::function<bool(const QString&)>& fails);

    // ---- Automatic cropping (nubrasimulationcrop.cpp) ----------------------
    void applyAutoCropping() const;
    void clearAutoCropping() const;
    void autoCropByBoard() const;

    // ---- Runs (nubrasimulationrun.cpp) -------------------------------------
    // Makes the restart and backup folders and writes input_file in the run
    // folder; with setProcessFolder the process then works there.
    bool prepareRun(bool setProcessFolder);
    // Starts the solver on the local machine; true when it started or was
    // running already.
    bool startRun();
    bool instructRun(QStringList lines);
    const QStringList& getPendingInstructionList() const { return m_pendingInstructionList; }
    // The balance of the board loads (smallest / largest) and the zone count.
    QPair<double, double> evaluateEfficiency() const;

    // Derived display objects of a view; with show set, the new object is
    // filled, opened in its dock and selected alone. Their selectable ids.
    qint64 createCoordinateSurface(qint64 viewId, bool show);
    qint64 createStreamline(qint64 viewId, bool show);
    qint64 createISOSurface(qint64 viewId, bool show);

    CSolver& getSolver() { return m_solver; }
    const CSolver& getSolver() const { return m_solver; }
    void setOpenMode(qint64 mode) { m_nOpenMode = mode; }
    qint64 getOpenMode() const { return m_nOpenMode; }
    void setLoadLevel(NubraLoadSimulationLevel_e level) { m_nLoadLevel = level; }
    NubraLoadSimulationLevel_e getLoadLevel() const { return m_nLoadLevel; }
    void setIsBatchMode(bool batch);
    bool getIsBatchMode() const;

    // The running numbers the item writers take while the geometry section
    // is written, by item type: the current value, which then grows by one.
    qint64 takeInputFileNumber(qint64 itemType);
    void setInputFileNumber(qint64 itemType, qint64 value);
    const QVector<qint64>& getInputFileNumberList() const { return m_inputFileNumberList; }

    // The lines of the last run of the case's global log, and what the log
    // readers cut from them.
    void setGlobalLogLineList(const QStringList& lines) { m_globalLog.setLineList(lines); }
    const QStringList& getGlobalLogLineList() const { return m_globalLog.getLineList(); }
    QStringList getGlobalLogSection(QString header, QStringList endMarkers, QStringList exceptions) const
    {
        return m_globalLog.getGlobalLogSection(header, endMarkers, exceptions);
    }
    QStringList getGlobalLogSection(QString header, QString endMarker1, QString endMarker2) const
    {
        return m_globalLog.getGlobalLogSection(header, endMarker1, endMarker2);
    }
    QVector<SOutputFileRecord> extractOutputFileData() const { return m_globalLog.extractOutputFileData(); }
    qint64 searchPrefixStartIndex(const QString& prefix, const QStringList& list, const qint64& first,
                                  const qint64& last) const
    {
        return CGlobalLog::searchPrefixStartIndex(prefix, list, first, last);
    }
    // A new log item for each log file of the "###### Out ######" section,
    // its file in the global log's folder; the caller owns them
    // (nubrasimulationlog.cpp).
    QVector<CLogItem*> extractLogItemList() const;
    CTransform getItemTransform(QString kind, QString name) const { return m_globalLog.getItemTransform(kind, name); }
    IVector3D getItemConvert(QString kind, QString name) const { return m_globalLog.getItemConvert(kind, name); }

    // ---- Reading a global log back into the case ----
    // Imports the log into the open case through CNubraLogImport (see there);
    // false, undoing nothing, when the file is missing, keeps no line or the
    // zones fail: the caller restores the case then.
    virtual bool importGlobalLog(QString fileName);
    // Fills the kept lines from the file, read as UTF-8; an empty name reads
    // "global.log" in "Directory". The file's folder becomes the one in which
    // the readers take the log's relative names. True when a line was kept.
    bool readGlobalLogLocally(QString fileName);
    // The absolute folder of the global log read last; empty before one was
    // read from a file (the readers then take names as given).
    const QString& getGlobalLogFolder() const { return m_globalLogFolder; }
    // Whether the log read last ends before its header does (no "#####
    // Execution #####" line after it): cut short, or still being written.
    bool isGlobalLogCutShort() const { return m_bGlobalLogCutShort; }
    // What a log at logPath that ends early gave: "The global log ... ends
    // early: its N bytes stop before the end of its header ..., so the case
    // holds only what they give, Z zones and B boundary conditions", the
    // zones and their conditions counted over the zones given.
    static QString cutShortLogText(const QString& logPath, const QVector<CItem*>& zones);
    // A relative name from the global log as a path in its folder; an
    // absolute one stays as it is.
    QString globalLogPath(const QString& name) const;
    QString getGlobalLogContainLine(QString text) const { return m_globalLog.getGlobalLogContainLine(text); }
    const CGlobalLog& getGlobalLog() const { return m_globalLog; }
    // What the log reader found besides items and settings: the force
    // directions (getDragDirection …) and the legends.
    void setForceDirections(const DVector3D& drag, const DVector3D& side, const DVector3D& lift);
    void setLegends(const QStringList& names, const QVector<double>& values);
    // Takes an item made outside the case (a log item of the log reader):
    // gives it a new id and the case's, and appends it to the items.
    void adoptItem(CItem* item);
    // Shows the issues dialog while items have grid issues; without a main
    // window each issued file goes to the debug log instead.
    void settleGridIssues();

    // ---- Analysis of a run directory (nubrasimulationanalysis.cpp) --------
    // Makes "Directory" the current folder and rebuilds the case from its
    // "global.log": items, solutions (with the derived variables of both
    // file sets when asked), selectables, force polygons, error cells and
    // log files; then each view shows only the wall conditions and offers
    // its display files. False when the log is missing, empty or holds no
    // header (after an "Analyze Error" message), unreadable or its zones
    // fail. A log cut short, or zones without a grid file, leave their
    // warning in getAnalysisWarning.
    bool loadAnalyzeSimulation(bool initializeDerived);
    // What the last load of the run could not give, in one line: the log
    // ends early, no grid file was found for zones. Empty when it gave all.
    const QString& getAnalysisWarning() const { return m_analysisWarning; }
    // Reloads the directory keeping each view's display, the data filters
    // and the analysis items; false when the load or a view's display fails.
    bool refreshAnalyzeSimulation();

    // Finds the grid, Q and function files of the output definitions of the
    // global log in the run directory (that of path, else "Directory") and
    // registers them by zone and time level; files of steps below
    // minimumStep are left out. Always true.
    bool readSolutionData(QString path, qint64 minimumStep);
    // Turns the per-cell flag words of "ORVEL.ERR" into cell packs per zone,
    // flag and view: interpolation errors (red, shown), solver warnings
    // (yellow) and used interpolation (blue), the last two hidden.
    void createErrorWarningPack();
    // Reads each zone's force polygons from "<run directory>/<zone>.force",
    // else from the text form beside it ("<zone>.force.fmt"), into one hidden
    // polygon pack per view. path is the run's global log. Always true.
    bool readPolygonData(QString path);

    DVector3D getDragDirection() const { return m_dragDirection; }
    DVector3D getSideDirection() const { return m_sideDirection; }
    DVector3D getLiftDirection() const { return m_liftDirection; }
    // The legends of the analysed log: labels and values at the same positions.
    QStringList getLegendNameList() const { return m_legendNameList; }
    QVector<double> getLegendValueList() const { return m_legendValueList; }

    // ---- Selection editing, creation from the selection, Plot3D exchange,
    // point location -------------------------------------------------------
    // The selectable ids of the view's Wall conditions, selected or not.
    QVector<qint64> getWallSelectableIdList(qint64 viewId) override;
    // The selected items of the view: kinds 32, 128, 256, 512, 1024, 2048
    // and 4096, not display selectables, conditions or envelopes.
    QVector<ISelectable*> getSelectedItemsSelectables(qint64 viewId);
    void deleteSelectedBC(qint64 viewId);
    void deleteSelectedEnvelope(qint64 viewId);
    void duplicateSelectedSurfaces(qint64 viewId);
    void duplicateSelectedBC(qint64 viewId);
    void duplicateSelectedEnvelope(qint64 viewId);
    void duplicateSelectedCoordinateSurfaces(qint64 viewId);

    // Surfaces on the selected zones (their "Data.DefaultFace"), zone faces
    // and conditions; conditions on the selected zones and faces, in every
    // linked occurrence; whole-zone envelopes on the selected zones.
    void createSurface(qint64 viewId);
    void createBC(qint64 viewId, NubraBCType_e type);
    void createEnvelope(qint64 viewId);
    qint64 createExtremePoint(qint64 viewId, bool interactive) override;

    // Force overlaps from two selected surfaces, conditions, faces or zones.
    bool enableForcing(qint64 viewId);
    qint64 createForcing(qint64 viewId);
    // The first force overlap whose sides hold both ranges, in either order.
    CForcing* getCoveringForceOverlap(const qint64& zoneA, const IVector3D& ijkMinA, const IVector3D& ijkMaxA,
                                      const qint64& zoneB, const IVector3D& ijkMinB,
                                      const IVector3D& ijkMaxB) const;
    // Candidate force overlaps: owned by the document, not items. Stale ones
    // (a side's zone gone) are dropped; the search suggests none; chosen
    // ones become items.
    void updatePossibleForcing();
    // The search of the zones given (all for none); a search that finds
    // candidates overrides it.
    virtual void searchPossibleForcing(double angleTolerance, double distanceTolerance,
                                       const QVector<qint64>& zoneIds);
    void createPossibleForcing(const QVector<qint64>& positions, SurfaceResolution_e resolution,
                               NUBRA_OverlapMethod_e method);
    const QVector<CItem*>& getPossibleForcingList() const { return m_possibleForcingList; }
    // Takes a candidate over (the dock's search would fill the list).
    void addPossibleForcing(CForcing* candidate);

    // Zones from the blocks of Plot3D grid files the user picks; false when
    // nothing was imported.
    bool importPlot3D();
    // A zone on block blockIndex of the file, its grid registered; its id.
    qint64 createZone(QString fileName, qint64 blockIndex, IVector3D dimensions);
    // The zones selected in the view (all when none is or selectedOnly is
    // false) to a Fortran unformatted, double-precision 3D file,
    // transformed; asks for the file when the name is empty, and a name
    // without suffix gets ".x".
    bool exportPlot3D(qint64 viewId, QString fileName, bool selectedOnly);
    // Writes the zones' grids in the order of the ids; writes nothing (false)
    // when a zone has no grid, so that block i stays zone i, or when the
    // target is a zone's own grid file.
    bool exportPlot3D(QString fileName, QVector<qint64> itemIds, FileType_e fileType, double timeCode,
                      bool transformed);
    // Why the last export wrote nothing; empty after a written file or a
    // cancelled chooser.
    QString getExportFailure() const { return m_exportFailure; }

    // The zone holding the point and its cell (-1 when none), from the
    // hinted cell and its neighbourhood of radius cells, then the start
    // zone, then every other zone.
    CZone* allHitTest(qint64 radius, double x, double y, double z, CZone* zone, qint64* cell, double timeCode);
    CItem* zoneHitTest(qint64 radius, double x, double y, double z, CItem* hintZone, qint64& cell,
                       double timeCode) override;

    // The block choice of a one-file import goes through this; tests answer
    // it. An empty function restores the list dialog.
    using BlockChooser = std::function<QVector<qint64>(const QString& fileName)>;
    static void setBlockChooser(BlockChooser chooser);

private:
    // The questions of the editing operations: a warning with Yes and No,
    // No the default, through the document's user interface; true for Yes.
    static bool ask(const QString& title, const QString& text);
    // The file a part of the input file goes to (partial: items left out).
    QString inputFileName(const QString& path, InputFileMode_e mode, bool partial) const;
    // One part's text; false when the solver section could not be written.
    bool writeInputFileText(QTextStream& stream, const QString& fileName, InputFileMode_e mode,
                            const QVector<qint64>& excludedIds);
    static QVector<qint64> chooseBlocks(const QString& fileName);
    QString m_exportFailure;

private:
    bool isAnalysis() const { return m_nOpenMode != 0; }
    // The analysis warning of a run whose log at logPath was read.
    QString missingRunParts(const QString& logPath) const;
    // The first selectable of each body in the view, bodies in item order.
    QVector<qint64> bodySubjectIds(qint64 viewId) const;
    void destroyItems(bool tellSolver);
    // The id of the case's variable of that name and position, made as a
    // file variable when there is none.
    qint64 fileVariableId(const QString& name, qint64 position, bool listed, bool hole);

    QStringList m_legendNameList;
    QVector<double> m_legendValueList;
    qint64 m_nOpenMode = 0;
    NubraLoadSimulationLevel_e m_nLoadLevel = NUBRA_LOAD_INTERACTIVE;
    QVector<qint64> m_inputFileNumberList;
    QVector<CItem*> m_possibleForcingList;
    CSolver m_solver;
    CGlobalLog m_globalLog;
    QString m_globalLogFolder;
    bool m_bGlobalLogCutShort = false;
    QString m_analysisWarning;
    DVector3D m_dragDirection;
    DVector3D m_sideDirection;
    DVector3D m_liftDirection;
    QStringList m_pendingInstructionList;
    bool m_bIsContinueRun = false;
};

// The number of blocks in a Plot3D grid file (0 when it cannot be read).
qint64 getGridBlockCount(QString path);
