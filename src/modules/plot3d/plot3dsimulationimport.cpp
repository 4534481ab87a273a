// CPlot3DSimulation: the interactive Plot3D import (the import dialog, the
// registration of its grid/Q pairs, the boundary files beside the grid files,
// a FieldView restart set turned into a display file, a chosen display file).
#include "modules/plot3d/plot3dsimulation.h"

#include "core/documentgui.h"
#include "core/filerefusal.h"
#include "modules/plot3d/block.h"
#include "modules/plot3d/fvbndparser.h"
#include "modules/plot3d/plot3ddialog.h"
#include "modules/plot3d/plot3dimportchoice.h"
#include "selectables/selectablemanager.h"
#include "simulation/selectable.h"
#include "simulation/simulationmanager.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>

namespace {

const QString kFieldViewDisplayName = QStringLiteral("fieldview-import~analyze.disp");

// A static inside the function exists from the first call on, whatever the order in which other
// statics are set up. It is shared by all simulations and stays empty until a runner is set.
CPlot3DSimulation::ImportDialogRunner& dialogRunner()
{
    static CPlot3DSimulation::ImportDialogRunner runner;
    return runner;
}

void importWarning(const QString& title, const QString& text)
{
    // Without a user interface the warning goes to the log, so an import that runs without windows
    // does not wait for an answer.
    if (IDocumentGui* gui = DocumentGui())
        gui->showWarningMessage(title, text);
    else
        qWarning("%s: %s", qPrintable(title), qPrintable(text));
}

QString packFileName(const CDataPack& pack)
{
    return pack.getParameterString(QStringLiteral("FileName"), QString());
}

} // namespace

// The runner replaces the dialog's own run for every simulation. Passing an empty one brings back
// SPlot3DImportChoice::fromDialog in askImportChoice.
void CPlot3DSimulation::setImportDialogRunner(ImportDialogRunner runner)
{
    dialogRunner() = std::move(runner);
}

bool CPlot3DSimulation::hasGridData() const
{
    return !getGridFile().isEmpty() || !getGridFileList().isEmpty();
}

bool CPlot3DSimulation::importPlot3D(qint64)
{
    return applyImportChoice(askImportChoice());
}

SPlot3DImportChoice CPlot3DSimulation::askImportChoice() const
{
    CPlot3DDialog dialog(nullptr);
    const QStringList grids = getGridFileList();
    const QStringList qs = getQFileList();
    // The single-file form serves at most one grid and one Q file. One grid with two Q files
    // already needs the list form, or the second Q file would not be shown.
    if (grids.size() <= 1 && qs.size() < 2)
        dialog.setData(getGridFile(), getGridFileIndexList(), getQFile(), getFunctionFileList(),
                       getFunctionVariableNameList(), getIsReadTransient());
    else
        dialog.setData(grids, getGridFileIndexList(), qs, getFunctionFileList(), getFunctionVariableNameList(),
                       getIsReadTransient());
    dialog.setLoadedFiles(getDisplayFilePath(), m_fieldViewRestartFile);
    // From here on the case may be gone: only the dialog is read.
    return dialogRunner() ? dialogRunner()(dialog) : SPlot3DImportChoice::fromDialog(dialog);
}

bool CPlot3DSimulation::applyImportChoice(const SPlot3DImportChoice& choice)
{
    // This lets a caller tell a dialog that was cancelled from an import that failed, as both
    // return false.
    m_bImportCancelled = !choice.accepted;
    if (!choice.accepted)
        return false;
    // Remembered before the checks below, so the next dialog shows the restart file even if this
    // import goes no further.
    if (choice.isFieldViewLoaded)
        m_fieldViewRestartFile = choice.fieldViewFile;

    // A display without data needs a grid that is already loaded. The check comes before either
    // kind of display is applied, so nothing has changed when it fails.
    if (choice.isNoDataRead && !hasGridData() && (choice.isFieldViewLoaded || !choice.displayFile.isEmpty())) {
        importWarning(QStringLiteral("No Data Read"),
             QStringLiteral("The simulation has no data loaded.\n\n'No Data Read' applies a display on top of "
                            "existing data \u2014 load data first, or uncheck 'No Data Read'."));
        return false;
    }
    // If a restart and a display file are both given without data, the restart alone is applied.
    // When data are read, both are applied further down, the display file last.
    if (choice.isNoDataRead && choice.isFieldViewLoaded)
        return applyFieldViewDisplayFile(choice, true);
    if (choice.isNoDataRead && !choice.displayFile.isEmpty()) {
        applyDisplayFileToViews(choice.displayFile);
        // The display just applied would otherwise be replaced by the stored one at the next
        // restoreDisplayFromFile.
        m_bSkipDisplayRestore = true;
        return true;
    }

    // The first grid must have a file name, because the simulation's name and tool tip are made
    // from its folder.
    if (choice.gridInfoList.isEmpty() || packFileName(choice.gridInfoList.first()).isEmpty())
        return false;
    const QFileInfo firstGrid(packFileName(choice.gridInfoList.first()));
    const QString folder = firstGrid.absolutePath();
    // A grid in /data/wing gives the name "wing-Plot3D".
    setName(QFileInfo(folder).fileName() + QStringLiteral("-Plot3D"));
    setToolTip(folder);

    // There may be fewer Q packs than grids; a grid without one gets an empty pack, which keeps
    // the pairs matched by position.
    const auto qPack = [&choice](int n) { return n < choice.qInfoList.size() ? choice.qInfoList[n] : CDataPack(); };
    updateComputationalData(choice.gridInfoList.first(), qPack(0), choice.functionInfoList, choice.isTransient,
                            false);
    for (int n = 1; n < choice.gridInfoList.size(); ++n)
        if (!packFileName(choice.gridInfoList[n]).isEmpty())
            updateComputationalData(choice.gridInfoList[n], qPack(n), {}, choice.isTransient, true);

    // The patches are attached to blocks found by their index in the file, so every grid has to be
    // registered first. The displays come afterwards.
    loadCompanionBoundaryFiles();

    if (choice.isFieldViewLoaded)
        applyFieldViewDisplayFile(choice, false);
    if (!choice.displayFile.isEmpty() && QFileInfo::exists(choice.displayFile)) {
        applyDisplayFileToViews(choice.displayFile);
        m_bSkipDisplayRestore = true;
    }
    return true;
}

bool CPlot3DSimulation::applyFieldViewDisplayFile(const SPlot3DImportChoice& choice, bool noData)
{
    // A copy, since the choice is const and the parser is changed by the two calls below.
    CFieldViewRestartParser parser = choice.fieldViewParser;
    // The grid file is set first, because turning seeds given as grid indices into coordinates
    // depends on a grid.
    parser.setGridFile(getGridFile());
    parser.convertSeedIJKtoXYZ();

    QStringList names;
    for (CItem* item : getItemList(PLOT3D_ITEM_BLOCK))
        names << item->getName(0);
    QJsonObject document = parser.buildDispJson(1.0, names);
    QJsonObject overrides = document.value(QStringLiteral("userCustomSettings")).toObject();
    // After data were read, an empty function file list is written too. The loop below replaces
    // keys of the same name from the parser, so the document names the files now loaded.
    const QJsonObject keys = dataFileOverrides(!noData);
    for (auto it = keys.begin(); it != keys.end(); ++it)
        overrides.insert(it.key(), it.value());
    document.insert(QStringLiteral("userCustomSettings"), overrides);

    QString folder = getDirectory();
    // Without data a document that has no folder yet gets the display file beside the grid file.
    if (noData && folder.isEmpty())
        folder = QFileInfo(getGridFile()).absolutePath();
    const QString path = QStringLiteral("%1%2%3").arg(folder, QDir::separator(), kFieldViewDisplayName);
    QString reason;
    // The views load the display from this file, so a failed write ends here with a warning and no
    // view is touched.
    if (!CDisplayStateFile::writeFile(path, QJsonDocument(document).toJson(QJsonDocument::Indented), &reason)) {
        importWarning(QStringLiteral("FieldView Restart"),
                      CFileRefusal::describe(QStringLiteral("Failed to save display file:\n%1").arg(path), path, reason));
        return false;
    }

    // Each view gets an action of its own, ended whether or not the import worked. The first view
    // that fails stops the loop.
    for (qint64 view : SimulationManager()->getSimulationViewIdList(getId())) {
        startAction();
        const bool loaded = importDispFromFile(path, view);
        // After a fresh read the view's blocks are hidden once the display is in. Without data
        // their visibility is left as the import set it.
        if (loaded && !noData)
            for (ISelectable* block : SelectableManager()->getSelectableList(view, getId(), 16, false))
                block->setVisible(false, true);
        endAction(false);
        if (!loaded)
            break;
    }
    m_bSkipDisplayRestore = true;
    return true;
}

void CPlot3DSimulation::applyDisplayFileToViews(const QString& path)
{
    for (qint64 view : SimulationManager()->getSimulationViewIdList(getId()))
        if (!CDisplayStateFile::importAsStep(this, path, view))
            break;
}

// Adds the patches of the given files to the blocks and returns how many were added. The blocks
// must exist already; with no files or no usable block the result is 0.
qint64 CPlot3DSimulation::loadBoundaryFiles(const QStringList& files)
{
    if (files.isEmpty())
        return 0;
    QHash<long long, qint64> blockIds;
    QHash<long long, IVector3D> sizes;
    for (CItem* item : getItemList(PLOT3D_ITEM_BLOCK)) {
        // A block without an index in its file cannot be matched to a patch and is left out of
        // both tables.
        const long long index = item->getParameterInt(QStringLiteral("Grid.FileIndex"), -1);
        if (index < 0)
            continue;
        blockIds.insert(index, item->getItemId());
        sizes.insert(index, item->getDimension());
    }
    if (blockIds.isEmpty())
        return 0;

    qint64 count = 0;
    QVector<qint64> touched;
    QStringList unread;
    for (const QString& file : files) {
        CFvbndParser parser;
        // An unreadable file is noted and the rest are still loaded; one warning at the end lists
        // all of them.
        if (!parser.parse(file)) {
            unread << CFileRefusal::fileLine(file, CFileRefusal::KIND_FIELDVIEW_BOUNDARY, parser.errorMessage);
            continue;
        }
        // The block sizes have to be known before patches can be resolved; a patch that stays
        // unresolved is skipped below.
        parser.resolveDimensions(sizes);
        for (const SFvbndPatch& patch : parser.patches) {
            if (!patch.resolved || patch.grid < 1)
                continue;
            // Patches count grids from 1 and the table from 0, so a patch of grid 3 belongs to the
            // block with index 2. The test for grid < 1 above keeps the key from going negative.
            const auto found = blockIds.constFind(patch.grid - 1);
            if (found == blockIds.constEnd())
                continue;
            auto* block = dynamic_cast<CBlock*>(getItem(found.value(), -1));
            if (!block || !block->addBoundaryPatch(patch))
                continue;
            // Each block is listed once, however many patches it got, so that its selectables are
            // created once, after all files are read.
            if (!touched.contains(block->getItemId()))
                touched << block->getItemId();
            ++count;
        }
    }
    for (qint64 id : touched)
        if (auto* block = dynamic_cast<CBlock*>(getItem(id, -1)))
            block->createBoundarySelectables(-1);
    if (!unread.isEmpty())
        importWarning(QStringLiteral("FieldView Boundary File"),
                      QStringLiteral("The grid is shown without the patches of these boundary files:\n")
                          + unread.join(QLatin1Char('\n')));
    return count;
}

// Looks for a boundary file beside the main grid file and beside each appended one, and loads what
// it finds in one call.
void CPlot3DSimulation::loadCompanionBoundaryFiles()
{
    QStringList grids = {getGridFile()};
    for (const SAppendedPair& pair : getAppendedPairList())
        grids << pair.gridFile;
    QStringList boundaryFiles;
    for (const QString& grid : qAsConst(grids)) {
        if (grid.isEmpty())
            continue;
        const QString found = CFvbndParser::findLatestCompanionFile(grid);
        // Two grids may lead to the same boundary file; loading it twice would offer its patches
        // to the blocks twice.
        if (!found.isEmpty() && !boundaryFiles.contains(found, Qt::CaseSensitive))
            boundaryFiles << found;
    }
    loadBoundaryFiles(boundaryFiles);
}

bool CPlot3DSimulation::hasBoundaryPatches() const
{
    // A case without patches stays without until some block gets one; the
    // item panel asks once for every face of thousands of blocks.
    const quint64 revision = CBlock::boundaryPatchRevision();
    if (m_nNoPatchesAtRevision == revision)
        return false;
    // Scanned in place: a list of the blocks made for each question would
    // cost as much as the blocks are many, where the first block with a
    // patch answers.
    for (CItem* item : m_itemList)
        if (item->getItemType() == PLOT3D_ITEM_BLOCK)
            if (auto* block = dynamic_cast<CBlock*>(item); block && !block->getBoundaryPatchList().isEmpty())
                return true;
    // Just the answer "no" is remembered, with the revision read before the scan. A changed
    // revision brings a new scan, while a "yes" is found again each time at the first block with a
    // patch.
    m_nNoPatchesAtRevision = revision;
    return false;
}
