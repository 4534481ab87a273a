// CUnstructuredSimulation is what the Selka and Dravo case documents share:
// a document whose items are unstructured blocks (type 0) and solver log
// items (type 1) and which owns the solver settings of its solver. It gives
// their identification and byte form (the document bytes, then the
// settings bytes), item creation and removal (telling the settings about
// removed items), the closing question, selection and highlight rules,
// physical time, the selection commands of a view and the display items
// (coordinate surfaces, iso-surfaces, streamlines, extreme points) made in
// it. It also fills a case from files: blocks with their boundary
// conditions and solutions from CGNS results, transient series, the grid
// imports (StarCD, CGNS) and the imports of a run's output (echo file,
// FieldView layouts, CGNS results). The solver documents add their settings
// object, item classes and the entry points that ask the user.
#pragma once

#include "simulation/simulation.h"

#include <QDateTime>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

class CUnstructuredSolverSettings;
class QTextStream;
struct SEchoLogFile;

class CUnstructuredSimulation : public ISimulation
{
public:
    explicit CUnstructuredSimulation(qint64 simulationType);
    ~CUnstructuredSimulation() override;

    // The document bytes and the settings bytes, each as a byte array.
    QByteArray saveToByteArray() const override;
    // Both arrays are read whole and the settings checked before anything
    // changes: refused document bytes or settings that do not load give
    // false with the settings as they were. Then missing grid files are put
    // to the user (issues dialog) and the selectables made in every view.
    bool loadFromByteArray(QByteArray bytes, double version) override;
    // Also stores the id in the settings as "#SimulationId".
    void setId(qint64 id) override;
    QIcon getTabIcon() const override;
    // The simulation type, the simulation file's path and the "Directory".
    QByteArray saveIdentification() const override;
    bool isMatchIdentification(QByteArray bytes) const override;

    // ---- Display state of a view ---------------------------------------------------------
    // The blocks' display (matched by identification), the coordinate
    // surfaces with their planes, the iso-surfaces with the items they cut
    // and the extreme points; view -1 gives the bytes kept from the last
    // save or open.
    QByteArray saveDispToByteArray(qint64 viewId) const override;
    // Empty bytes change nothing. The whole form is checked first: truncated
    // or damaged bytes give false and change nothing. Selectables of each
    // kind are reused by position, made past the end, and the rest removed;
    // streamlines stay. False when a selectable is not found after it was made.
    bool loadDispFromByteArray(QByteArray bytes, qint64 viewId, double version) override;
    // The same over the display saved just before, each block's bytes
    // compared with those it had there.
    bool loadDispOverByteArray(const QByteArray& bytes, const QByteArray& current, qint64 viewId,
                               double version) override;
    // "meshBlocks" (by name), "coordinateSurfaces", "streamlines",
    // "isoSurfaces" (by item names) and "extremePoints".
    QJsonObject saveDispToJson(qint64 viewId) override;
    // The JSON form and its older layouts; blocks by name first, then by
    // Base64 identification. False as the byte reader.
    bool loadDispFromJson(const QJsonObject& object, qint64 viewId, double version);
    double getDispVersion() const override;
    // A dated display file of the view in the result folder (see
    // getResultFolder); nothing without one.
    bool backupDisplayToFile(qint64 viewId) override;
    // The same, dated with the time given.
    bool backupDisplayToFile(qint64 viewId, const QDateTime& time);
    // Offers the display files under the result folder and applies the choice.
    bool restoreDisplayFromFile(qint64 viewId) override;
    bool importDispFromFile(const QString& path, qint64 viewId) override;

    // ---- Analysis loading and refresh ------------------------------------------------------
    // The folder "Directory" names: itself when it is a folder, the file's
    // folder when it is a file; empty when neither exists.
    QString getResultFolder() const;
    // Variables, selectables, and their first display in every view (wall
    // faces shown, the rest hidden; display items kept visible on a
    // refresh); with restoreDisplay the display files are offered per view.
    bool loadAnalyzeSimulation(bool initializeVariables, bool restoreDisplay);
    // Re-reads the results of the result folder while the case stays open,
    // keeping each view's display, the data filters and the analysis items.
    // A folder without results changes nothing and says so ("Analyze
    // Error"); false then, or when a view's kept display cannot be applied.
    // A CGNS file of the folder that no longer reads changes nothing either
    // (readableResults).
    bool refreshAnalyzeSimulation();
    // Checks the CGNS files among the paths as an open checks them; true
    // when every one reads. A file that does not (cut short, damaged) is
    // named with its reason in a box, and false: the refresh that asked
    // leaves the case as it was. False too when the user cancels the check.
    static bool readableResults(const QStringList& paths);
    // Blocks, time levels and solutions from the result folder: its layouts,
    // else a numbered CGNS series, else its newest CGNS result. False, with
    // nothing changed, when there is none.
    bool reloadSimulationFiles();

    // Yes while editing; in an analysis as the preferences
    // "Display.HighlightSelectInAnalyze" or "Display.HighlightSelectOutline" say.
    bool allowSelection() const override;
    bool allowHighlight() const override;
    QString startClosingSimulation() override;
    // Drops every item; the settings forget each.
    void releaseMemory() override;
    void clearItemList(qint64 type) override;
    void removeItem(qint64 id, qint64 dataKey) override;
    // Type 0 a block, type 1 a log item, anything else -1. Index -1 places
    // the item where the ids stay ascending (the end for a new id).
    qint64 createItem(qint64 type, qint64 kind, bool createSelectable, qint64 index, qint64 id,
                      qint64 dataKey) override;
    // Block bytes wrap the item bytes with the grid path; log items' are plain.
    bool checkItemByteArray(const QByteArray& bytes, double version, qint64& itemId, qint64& dataKey,
                            qint64& itemType, qint64& itemKind) const override;
    // dt × step with "Steps.TimeStep" (default 0.1) when positive, else the
    // time code of the step.
    double getPhysicalTimeForStep(double step) const override;
    bool getIsTransient() const override;
    bool getIsGradientAvailable() const override;
    bool supportsGradientFunctions() const override;
    void initializeDataFilter(CDataFilter* filter) override;

    // ---- Selection commands and display items of a view ----------------------
    void selectAdjacent(qint64 viewId) override;
    void editSelected(qint64 viewId) override;
    // Selected blocks are removed after a question; with none selected the
    // selected selectables go without one. View -1: every view in turn.
    void deleteSelected(qint64 viewId) override;
    // Copies the selected blocks, coordinate surfaces, iso-surfaces and
    // extreme points.
    void duplicateSelected(qint64 viewId) override;
    void transformSelected(QVector<ISelectable*> selectables, CTransform transform, bool compose) override;
    bool canEditSelected(qint64 viewId) override;
    bool canDeleteSelected(qint64 viewId) override;
    bool canDuplicateSelected(qint64 viewId) override;
    bool canTransformSelected(qint64 viewId) override;
    // Each returns the new selectable's id; interactive prepares, opens and
    // selects it as a user's request does.
    qint64 createCoordinateSurface(qint64 viewId, bool interactive);
    qint64 createISOSurface(qint64 viewId, bool interactive);
    qint64 createStreamline(qint64 viewId, bool interactive);
    qint64 createExtremePoint(qint64 viewId, bool interactive) override;
    // The selected block selectables (mask 1) of the view.
    QVector<ISelectable*> getSelectedItemsSelectables(qint64 viewId);

    // The blocks in item-list order (log items are never part of it).
    QVector<CItem*> getItemListSorted() const;

    // How the case was opened: 0 editing, 2 full analysis.
    void setOpenMode(qint64 mode);
    qint64 getOpenMode() const;
    void setIsTransientGrid(bool transient);
    // Whether the next start continues the previous run (set by the start-run dialog).
    virtual void setIsContinueRun(bool continueRun);
    virtual bool getIsContinueRun() const;

    // ---- Runs ------------------------------------------------------------------------
    // Prepares the run folder and starts the solver through the simulation's
    // process: locally with the arguments N and "--f inputfile" in the
    // working folder, remotely as one shell line. False without a process
    // or when the preparation failed; true at once while a run is going.
    virtual bool startRun();
    // The folders "save", "plot" and "log" in the working folder, the input
    // file and, remotely unless the parallel method is 1, the machine file;
    // false after reporting the first failure.
    virtual bool prepareRun();
    // The file through which the module steers the running solver, in the
    // working folder ("selka.ins", "dravo.ins"); a start removes the one an
    // earlier run left.
    virtual QString instructionFileName() const = 0;
    // The solver's input file: written to a path (showSuccess confirms it),
    // or into a stream.
    virtual bool exportInputFile(const QString& fileName, bool showSuccess) = 0;
    virtual bool exportInputFile(QTextStream& stream) = 0;
    // The box that confirms an exported input file: "The input file was
    // exported successfully <file>", then, when the writer left BCs out for
    // having no type, a line that says how many.
    QString exportedInputFileText(const QString& fileName) const;
    // The remote start line: into the working folder, "pid" and the solver's
    // process id, then the solver with N, "machinefile" and the input
    // argument; both paths quoted for the shell. Each step runs only when the
    // one before succeeded: a working folder the shell cannot enter ends the
    // line with the shell's message on standard error.
    static QString remoteRunCommandLine(const QString& directory, const QString& solver, qint64 processCount,
                                        bool continueRun);
    // "--f inputfile", with " --solve -load.path ./save/" for a continued run.
    static QString inputArgument(bool continueRun);

    virtual CUnstructuredSolverSettings& getSolverSettings() = 0;
    virtual const CUnstructuredSolverSettings& getSolverSettings() const = 0;

    // ---- Blocks, boundary conditions and solutions from result files ----------
    // One block per zone of zonesFile (two or more zones), else one block with
    // bcNames (all boundary names of the file when empty); each takes
    // gridFile as its grid file and gets one BC per boundary name in name
    // order, a wall (type 0) as wallNames say, else when the name holds
    // "WALL" in any case, else unassigned (4). Block id to sub-item id.
    QMap<qint64, qint64> createBlocksWithBCs(const QString& zonesFile, const QString& gridFile,
                                             const QSet<QString>& bcNames, const QMap<QString, bool>& wallNames);
    // Registers "X", "Y", "Z" and the flow fields of the first file as
    // solutions over all files at the time step, under item 1 (variables at
    // nodes made once per name). Always true.
    bool updateComputationalData(QStringList files, QString sourceName, qint64 timeStep);
    // A block of the whole file, named by its base name; its grid registered
    // when the file exists. The item id, or -1.
    qint64 createBlockFromCGNS(QString file);
    // A block of one zone (its sub-item id), named zoneName or
    // "<base name>_Zone<zone>".
    qint64 createBlockFromCGNS(QString file, int zone, QString zoneName);
    // First display of a block's BC faces: walls prepared as walls, the
    // others hidden.
    void DrawBC(QVector<qint64> bcIds, qint64 blockId);
    // True when no name is longer than 32 characters; otherwise lists the
    // long names in an "Invalid BC Names" box.
    static bool validateBCNames(const QSet<QString>& names);
    // Tells the user, in one "Boundary Conditions Left Out" box, which
    // boundary conditions (and polyhedral sections) the grid reader leaves
    // out of the CGNS files and why; each file is told once per case.
    void reportLeftOutBoundaries(const QStringList& files);
    // After a grid import: each view of the case is fitted to every case it
    // shows (one that draws nothing by its grids' box), and where nothing of
    // this case is shown the status bar says how many of its boundary
    // conditions are hidden and how to show them.
    void presentImportedGrid();

    // ---- Reference values from the solver settings' "Flow." keys ------------------------
    // "Flow.Gamma" within (1, 100), else 1.4.
    double getGasGamma() const override;
    // "Flow.R" within (0, 100000), else 287.22.
    double getGasConstant() const override;
    // Either of the two is not accepted and its standard value stands in.
    bool getIsGasPropertyAssumed() const override;
    // "Flow.Pressure" when positive, else 101325.
    double getFreeStreamPressure() const override;
    // Pressure / (gas constant × "Flow.Temperature", 288 unless positive).
    double getFreeStreamDensity() const override;
    // The free-stream velocity ("Vinf"): "Flow.Velocity" when positive, else
    // "Flow.Mach" (0.4 unless positive) times the speed of sound.
    double getFreeStreamMach() const override;
    // Pressure or temperature not positive, or neither velocity nor Mach.
    bool getIsFreeStreamAssumed() const override;

    // ---- Imports that ask the user ---------------------------------------------------------
    // Asks for a run folder (starting in the recent folder) and imports its
    // output; false when cancelled.
    bool importFvlayoutRootFile(bool useEchoFile = true);
    // Asks for an unstructured CGNS grid file and imports it.
    bool importCgnsFiles();

    // ---- Grid imports ------------------------------------------------------------------
    // Asks for a StarCD ".inp" file and makes its block (grid: the ".vrt"
    // file beside it) with one unassigned BC per "RDEF" name.
    bool importStarCDFile();
    // The block of a StarCD grid, named by the ".inp" file's base name; the
    // item id, or -1.
    qint64 createBlock(QString inpFile);
    // An unstructured CGNS grid file: names the case after it, checks the BC
    // names zone by zone and makes the blocks.
    bool importCgnsFile(const QString& path);

    // ---- Transient series ----------------------------------------------------------
    // The numbered CGNS files ("<case>.t<n>.cgns" or "<case>-t<n>.cgns") of
    // a folder, index to absolute path: the files of the one case that has
    // two or more of them; empty when no case or several cases have.
    static QMap<qint64, QString> detectTransientGridFiles(const QString& folder);
    // Blocks from the first file, a time level per file, grids per level when
    // the grid moves, solutions per level. True when blocks were made.
    bool loadTransientGridSimulation(const QMap<qint64, QString>& series, bool movingGrid,
                                     const QMap<QString, bool>& wallNames);
    // The levels of "Directory" written after the last known one; true when
    // one was added. New CGNS files that do not read add nothing
    // (readableResults).
    bool loadAdditionalTransientData();
    // Whether each level has a grid of its own (the answer of the import).
    bool getIsMovingGrid() const;

    // ---- Run-output imports ------------------------------------------------------------
    // A run folder: its echo file (when asked), else its layout files, else
    // its CGNS result. The folder becomes the working folder.
    bool importFvlayoutRootDir(const QString& folder, bool useEchoFile);
    bool importFromEchoFile(const QString& echoFile);
    bool importFromFvlayoutFiles(const QString& folder);
    bool importFromSingleCgns(const QString& folder);
    // A log item for the file, named name, its table read; its id or -1.
    qint64 createLogItem(const QString& name, const QString& fileName);

protected:
    // New items of the solver's classes.
    virtual CItem* newBlock() const = 0;
    virtual CItem* newLogItem() const = 0;
    // What follows the folder's or file's name in the name of an imported
    // case ("-Selka", "-Dravo").
    virtual QString importNameSuffix() const = 0;
    // Empties the item list and deletes its items, in list order.
    void deleteItems();
    // The layout files of a folder in name order, as absolute paths.
    static QStringList layoutFilesIn(const QString& folder);
    // The time index of a layout file ("…[.-]t<n>.fvlayout"), else 0.
    static qint64 layoutTimeIndex(const QString& fileName);

private:
    // What a result folder holds for a reload, found without changing anything.
    struct SResultSet;
    static bool findResultSet(const QString& folder, SResultSet& set);
    // The folder's CGNS files that hold a flow solution, as absolute paths in
    // name order.
    static QStringList flowResultsIn(const QString& folder);
    // Reads the layouts (absolute paths, in name order) into time levels,
    // blocks from the first, grids and solutions; the echo variant takes the
    // wall map and fails without blocks.
    bool importLayouts(const QStringList& layouts, bool echo, const QMap<QString, bool>& wallNames);
    // Registers the grid file of a time level for every block (its zone for
    // a zone block).
    void registerLevelGrids(const QString& file, double timeCode);
    // Views showing the simulation without a time get its first time code.
    void giveViewsFirstTime();
    void createEchoLogItems(const QVector<SEchoLogFile>& logs);
    // The moving-grid question in its echo or folder wording.
    static bool askMovingGrid(bool echo);

    qint64 m_nOpenMode = 0;
    bool m_bIsTransientGrid = false;
    bool m_bIsContinueRun = false;
    bool m_bIsMovingGrid = false;
    // The files whose left-out boundary conditions the user was told of.
    QSet<QString> m_leftOutTold;
};
