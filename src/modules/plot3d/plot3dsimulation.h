// CPlot3DSimulation is the document of one imported Plot3D set shown as blocks
// (CBlock items): the files it was made of, its identification and save
// bytes, its display state per view, the selectables a user adds and the
// editing of the selection, and the search for the cell containing a point.
#pragma once

#include "core/datapack.h"
#include "core/ivector3d.h"
#include "model/gridenums.h"
#include "modules/plot3d/plot3ddisplayrecord.h"
#include "simulation/displaystate/displaystatefile.h"
#include "simulation/simulation.h"

#include <QIcon>
#include <QJsonObject>
#include <QStringList>
#include <QVector>

#include <functional>

class CBlock;
class CPlot3DDialog;
struct SPlot3DImportChoice;

// Item types of the Plot3D documents: 0 blocks, 1 all.
enum PLOT3DItemType_e : qint64
{
    PLOT3D_ITEM_BLOCK = 0,
    PLOT3D_ITEM_ALL = 1
};

extern const QStringList g_sPlot3DItemNameList;
extern const QStringList g_sPlot3DItemTypeSingleNameList;
// The entry of the list; empty for a negative or too large type.
QString getPlot3DItemTypeName(qint64 type);
QString getPlot3DItemTypeSingleName(qint64 type);
// The block icon for type 0, an empty icon otherwise.
QIcon getPlot3DItemTypeIcon(qint64 type);

class CPlot3DSimulation : public ISimulation
{
public:
    CPlot3DSimulation();
    explicit CPlot3DSimulation(qint64 moduleType);
    ~CPlot3DSimulation() override;

    QByteArray saveToByteArray() const override;
    bool loadFromByteArray(QByteArray bytes, double version) override;
    QIcon getTabIcon() const override;
    QByteArray saveIdentification() const override;
    bool isMatchIdentification(QByteArray bytes) const override;

    // Display state of one view. Bytes and JSON are checked whole before the
    // view changes: a truncated or damaged form gives false and changes nothing.
    QByteArray saveDispToByteArray(qint64 viewId) const override;
    bool loadDispFromByteArray(QByteArray bytes, qint64 viewId, double version) override;
    bool loadDispOverByteArray(const QByteArray& bytes, const QByteArray& current, qint64 viewId,
                               double version) override;
    QJsonObject saveDispToJson(qint64 viewId) override;
    double getDispVersion() const override;
    bool loadDispFromJson(const QJsonObject& disp, qint64 viewId, double version);

    // Display files of the document's folder: the backup when the main
    // window closes, the restore offered after an open (nothing when the
    // import has just applied display state) and the import of a file.
    bool backupDisplayToFile(qint64 viewId) override;
    bool restoreDisplayFromFile(qint64 viewId) override;
    bool importDispFromFile(const QString& path, qint64 viewId) override;
    // Runs the Plot3D import; true whatever it did.
    bool openDisplayFilesDialog(qint64 viewId) override;

    bool allowSelection() const override;
    bool allowHighlight() const override;
    bool getIsStateIncludingData() const override;
    QString startClosingSimulation() override;
    void releaseMemory() override;
    void deleteItemsAhead() override;
    // Block bytes hold the item bytes and the grid path.
    bool checkItemByteArray(const QByteArray& bytes, double version, qint64& itemId, qint64& dataKey,
                            qint64& itemType, qint64& itemKind) const override;
    qint64 createItem(qint64 type, qint64 parentKey, bool withSelectable, qint64 index, qint64 itemId,
                      qint64 subItemId) override;

    void selectAdjacent(qint64 viewId) override;
    void editSelected(qint64 viewId) override;
    void deleteSelected(qint64 viewId) override;
    void duplicateSelected(qint64 viewId) override;
    void transformSelected(QVector<ISelectable*> selectables, CTransform transform, bool compose) override;
    bool canEditSelected(qint64 viewId) override;
    bool canDeleteSelected(qint64 viewId) override;
    bool canDuplicateSelected(qint64 viewId) override;
    bool canTransformSelected(qint64 viewId) override;

    qint64 createExtremePoint(qint64 viewId, bool initialize) override;
    void initializeDataFilter(CDataFilter* filter) override;
    bool getIsGradientAvailable() const override;
    bool supportsGradientFunctions() const override;
    double getFreeStreamMach() const override;
    bool getIsFreeStreamAssumed() const override;
    CItem* zoneHitTest(qint64 radius, double x, double y, double z, CItem* hintZone, qint64& cell,
                       double timeCode) override;
    qint64 zoneWindowHitTest(CItem* zone, qint64 i0, qint64 i1, qint64 j0, qint64 j1, qint64 k0, qint64 k1,
                             double x, double y, double z, double timeCode) override;

    // Rebuilds the registered grids, solutions and variables from the stored
    // file settings; false when that is not possible.
    virtual bool refreshComputationalDomain();
    // Refresh Simulation: the stored files probed as an open probes them
    // and, when every one still reads as its kind and fits its grid, the
    // data rebuilt from them (refreshComputationalDomain). A file that no
    // longer reads (cut short, replaced, gone) is named with its reason in a
    // box, and the case keeps its data, variables and drawn items as they
    // were: false then.
    virtual bool refreshFromFiles();
    // The grid, Q and function files of the first pair and of the appended ones.
    QStringList getDataFileList() const override;

    // Makes the data model (blocks, registered grids and solutions, their
    // variables) equal to the files of the packs (full mode), or adds the
    // grid file's chosen blocks as new blocks (append mode). Files are only
    // registered, read later on demand. True.
    bool updateComputationalData(CDataPack gridPack, CDataPack qPack, QVector<CDataPack> functionPacks,
                                 bool isTransient, bool isAppend);
    // A block item for the grid file's block; its grid is registered when the
    // path is not empty. Its id, or -1.
    qint64 createBlock(QString path, long long fileIndex, IVector3D dimension);
    // Stores one list of names per function file.
    void setFunctionVariableNameList(const QVector<QStringList>& names);

    // A grid/Q pair added in append mode, kept so that a rebuild registers
    // its blocks' files again: the files, the blocks chosen in the grid file
    // and the "Grid.FileIndex" of its block 0.
    struct SAppendedPair
    {
        QString gridFile;
        QString qFile;
        QVector<long long> blockIndices;
        long long firstFileIndex = 0;
    };
    QVector<SAppendedPair> getAppendedPairList() const;
    void setAppendedPairList(const QVector<SAppendedPair>& pairs);

    // The Plot3D import of the files the user picks; false when nothing was imported.
    bool importPlot3D(qint64 viewId);
    // Its two halves, for a caller that looks the case up again after the
    // dialog's wait: what the user chose in the import dialog (the case is
    // not touched once the dialog runs, so it may go meanwhile), and the
    // import of that choice.
    SPlot3DImportChoice askImportChoice() const;
    bool applyImportChoice(const SPlot3DImportChoice& choice);

    // ---- Plot3D export ----
    // Writes the blocks selected in the view (all blocks when none is
    // selected or selectedOnly is false) to a Fortran unformatted, double
    // precision 3D grid file, transformed; asks for the file when the path is
    // empty, and a path without extension gets ".x". False when nothing was
    // written.
    bool exportPlot3D(long long viewId, QString path, bool selectedOnly);
    // Writes the grids of the block items at the time code, with their
    // transforms when asked. Refuses a target that is one of the document's
    // own data files (they are read lazily and would change under the
    // blocks) and writes nothing when no item has a grid.
    bool exportPlot3D(QString path, QVector<long long> itemIds, FileType_e fileType, double timeCode,
                      bool transformed);
    // Why the last export wrote nothing; empty after a written file, a
    // cancelled file dialog or an export without blocks, so that a command
    // reports a failure and stays quiet on a cancel.
    QString getExportFailure() const { return m_exportFailure; }
    // Whether the path names one of the files the document's data is read from.
    bool isOwnDataFile(const QString& path) const;

    // ---- Import driver, boundary files and display files ----
    // Shows the import dialog filled by the import and answers what the user
    // chose. Tests put a runner of their own in its place; an empty runner
    // restores the modal dialog.
    using ImportDialogRunner = std::function<SPlot3DImportChoice(CPlot3DDialog& dialog)>;
    static void setImportDialogRunner(ImportDialogRunner runner);
    // Reads the boundary files, attaches their patches to the blocks they
    // name (patches a block has already are not added twice) and creates the
    // blocks' boundary surfaces; the number of patches attached.
    qint64 loadBoundaryFiles(const QStringList& files);
    bool hasBoundaryPatches() const;
    // Registers the data files a display file's root names, found again by
    // file name beside the display file (path) or in the "Directory" when
    // moved; only into a document without grid files.
    void loadDataFilesFromDispRoot(const QJsonObject& root, const QString& path);
    // The "dataFiles." override keys naming the document's files; the
    // function files also when there are none when asked.
    QJsonObject dataFileOverrides(bool withEmptyFunctionFiles) const;

    // Selectables a user adds in a view.
    void createSurface(qint64 viewId);
    qint64 createCoordinateSurface(qint64 viewId, bool initialize);
    qint64 createISOSurface(qint64 viewId, bool initialize);
    qint64 createStreamline(qint64 viewId, bool initialize);
    QVector<ISelectable*> getSelectedItemsSelectables(qint64 viewId);
    void duplicateSelectedSurfaces(qint64 viewId);

    // The block containing the point (null when none) and its cell, searched
    // from the hinted cell and its neighbourhood of radius cells, then the
    // hint block, then every other block.
    CBlock* allHitTest(qint64 radius, double x, double y, double z, CBlock* hint, qint64* cell, double timeCode);

    // File settings of the document.
    void setGridFile(const QString& path);
    QString getGridFile() const;
    // Whether a grid file was registered: the case holds data to show.
    bool hasGridData() const;
    // Whether the user cancelled the last import dialog.
    bool getIsImportCancelled() const { return m_bImportCancelled; }
    void setGridFileList(const QStringList& paths);
    QStringList getGridFileList() const;
    void setGridFileIndexList(const QVector<qint64>& indices);
    QVector<qint64> getGridFileIndexList() const;
    void setQFile(const QString& path);
    QString getQFile() const;
    void setQFileList(const QStringList& paths);
    QStringList getQFileList() const;
    void setFunctionFileList(const QStringList& paths);
    QStringList getFunctionFileList() const;
    void setIsReadTransient(bool transient);
    bool getIsReadTransient() const;
    // The function-file variable names grouped per file.
    QVector<QStringList> getFunctionVariableNameList() const;
    // The item id of the first block read from the grid file's block index; -1 when none.
    qint64 getBlockId(qint64 fileIndex) const;
    QVector<CItem*> getItemListSorted() const;

    // Whether the last load of bytes restored a display file the user chose,
    // which the simulation file's own display must then not replace.
    bool getIsDisplayRestoredOnLoad() const { return m_bDisplayRestoredOnLoad; }

    void setSkipDisplayRestore(bool skip) { m_bSkipDisplayRestore = skip; }
    bool getSkipDisplayRestore() const { return m_bSkipDisplayRestore; }
    void setFieldViewRestartFile(const QString& path) { m_fieldViewRestartFile = path; }
    QString getFieldViewRestartFile() const { return m_fieldViewRestartFile; }

protected:
    // The id of the simulation's node variable of the name, created as a
    // native variable when there is none.
    qint64 nodeVariableId(const QString& name);

    bool m_bSkipDisplayRestore = false;
    QString m_exportFailure;
    QString m_fieldViewRestartFile;
    bool m_bImportCancelled = false;
    // The patch revision (CBlock::boundaryPatchRevision) at which no block
    // had patches; asked again only after a change.
    mutable quint64 m_nNoPatchesAtRevision = ~quint64(0);

private:
    // A dialog, never shown, given the stored files to probe, as an import
    // would: the first pair with the function files, then every appended pair.
    void probeStoredFiles(CPlot3DDialog& dialog, const QVector<SAppendedPair>& pairs) const;
    // Rebuilds the data from the packs of the dialog probeStoredFiles filled.
    void rebuildFrom(const CPlot3DDialog& dialog, const QVector<SAppendedPair>& pairs);

    // Each block's display loaded where its bytes differ from those it has,
    // which `current` gives when known (itemDisplays) and a save otherwise.
    bool applyDisplayState(const CPlot3DDisplayRecord& state, qint64 viewId, double version,
                           const QHash<const CItem*, QByteArray>& current = {});
    void writeIdentification(QDataStream& stream) const;
    // Ids of the items whose names (JSON) or identification bytes were stored.
    QVector<qint64> itemIdsFromNames(const QJsonArray& names) const;
    CItem* firstItemNamed(const QString& name) const;
    // A registered streamline of the view, the views refreshed; its id.
    qint64 newStreamline(qint64 viewId);
    // The first block item selectable of each block in the view, in block order.
    QVector<qint64> blockMainSelectableIds(qint64 viewId) const;
    void destroyItems();
    // The FieldView display file: written into the folder and offered to
    // every view; false when it could not be written.
    bool applyFieldViewDisplayFile(const SPlot3DImportChoice& choice, bool noData);
    // Offers a display file to every view until one refuses it.
    void applyDisplayFileToViews(const QString& path);
    // The display-file readers' hooks: the view's display JSON, and the data
    // files a display file names.
    CDisplayStateFile::JsonLoader displayLoader();
    CDisplayStateFile::OverridesReader dataFilesReader();
    // Reads the newest boundary file beside each grid file of the document
    // (the first pair's and the appended pairs'), each file once.
    void loadCompanionBoundaryFiles();
    // While a case file loads: every stored data file name taken to where
    // the case finds it now; the ones found nowhere are recorded as load
    // problems and keep their names.
    void locateCaseDataFiles();
    // After the rebuild of a case file's load: the blocks of the stored
    // settings (the first pair's grid file and block indices, the appended
    // pairs) that did not come back from a grid file that exists, recorded
    // against that file.
    void recordLostBlocks(const QString& gridFile, const QVector<qint64>& blockIndices,
                          const QVector<SAppendedPair>& pairs);

    bool m_bDisplayRestoredOnLoad = false;
    // While a rebuild runs: the appended pairs whose blocks full mode keeps,
    // then, per pair, the "Grid.FileIndex" of its block 0 (-1 otherwise).
    const QVector<SAppendedPair>* m_pRebuildPairs = nullptr;
    long long m_nRebuildFirstFileIndex = -1;
};
