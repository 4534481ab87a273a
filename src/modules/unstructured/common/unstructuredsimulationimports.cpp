// CUnstructuredSimulation: the imports that fill a case from files, the
// grid imports (a StarCD grid, an unstructured CGNS grid) and the imports of
// a run's output (its echo file, its FieldView layouts or its CGNS result),
// with the log items of the solver's log files.
#include "modules/unstructured/common/unstructuredsimulation.h"

#include "core/documentgui.h"
#include "core/filerefusal.h"
#include "core/preferences.h"
#include "dialogs/filebrowser.h"
#include "io/cgnschecktask.h"
#include "io/gridio.h"
#include "io/readfilesutils.h"
#include "model/gridmanager.h"
#include "modules/unstructured/cgns/cgnscommon.h"
#include "modules/unstructured/common/unstructuredblock.h"
#include "modules/unstructured/common/unstructuredlogitem.h"
#include "remote/echofileparser.h"
#include "selectables/selectablemanager.h"
#include "simulation/mainwindowbridge.h"
#include "simulation/selectable.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>

namespace {

// The display-mask bits of a block and of its boundary-condition faces.
constexpr qint64 kBlockMask = 1;
constexpr qint64 kFaceMask = 2;

const QString kAnalyzeError = QStringLiteral("Analyze Error");

void analyzeError(const QString& text)
{
    if (IDocumentGui* gui = DocumentGui())
        gui->showCriticalMessage(kAnalyzeError, text);
}

void importError(const QString& title, const QString& text)
{
    if (IDocumentGui* gui = DocumentGui())
        gui->showCriticalMessage(title, text);
}

// Remembers the folder the user imports from, at once in the settings store.
void storeRecentDirectory(const QString& folder)
{
    Preferences()->setRecentDirectory(folder);
    Preferences()->savePreferences(QStringLiteral("Tamrix"), QStringLiteral("Orvel"));
}

// Why each CGNS file of the folder is no flow result, a line per file: that
// it cannot be read, or that it holds a grid alone, with the import that
// reads such a grid.
QString noResultReasons(const QString& folder)
{
    const QDir dir(folder);
    QStringList names = dir.entryList({QStringLiteral("*.cgns")}, QDir::Files, QDir::NoSort);
    std::sort(names.begin(), names.end());
    QStringList lines;
    for (const QString& name : qAsConst(names)) {
        const QString path = dir.absoluteFilePath(name);
        QString reason = CgnsCommon::openRefusal(path);
        if (reason.isEmpty() && CGridIO::getFileType(path, false, true) == FILETYPE_CGNS_UNSTRUCTURED)
            reason = QStringLiteral("it holds a grid without a flow solution; File > Import > CGNS... of a Selka "
                                    "or Dravo case reads such a grid");
        if (!reason.isEmpty())
            lines << CFileRefusal::fileLine(path, CFileRefusal::KIND_CGNS, reason);
    }
    return lines.isEmpty() ? QString() : QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
}

} // namespace

QStringList CUnstructuredSimulation::flowResultsIn(const QString& folder)
{
    const QDir dir(folder);
    QStringList names = dir.entryList({QStringLiteral("*.cgns")}, QDir::Files, QDir::NoSort);
    std::sort(names.begin(), names.end());
    const CGridIO io;
    QStringList results;
    for (const QString& name : qAsConst(names)) {
        const QString path = dir.absoluteFilePath(name);
        if (io.HasFlowSolution(path))
            results.append(path);
    }
    return results;
}

// ---- Grid imports -----------------------------------------------------------------------

bool CUnstructuredSimulation::importStarCDFile()
{
    const QString chosen = CFileBrowser::getOpenFileName(nullptr, QStringLiteral("Select Star CD file"), QString(),
                                                         QStringLiteral("Star CD File (*.inp *.vrt);; All Files (*)"));
    if (chosen.isEmpty())
        return false;
    const QString title = QStringLiteral("Import ZORI");
    const QString failed = QStringLiteral("Failed to open the selected file");
    // A STAR CD grid is files of one name: the input file names the boundary
    // regions, the vertex file holds the points and the boundary file the
    // faces. A chosen vertex (or other) file is read through its input file
    // and drawn through its boundary file: without them it is refused.
    const QFileInfo info(chosen);
    const QString stem = QDir(info.absolutePath()).filePath(info.completeBaseName());
    const bool inputChosen = info.suffix().compare(QLatin1String("inp"), Qt::CaseInsensitive) == 0;
    QStringList missing;
    for (const char* suffix : {".inp", ".bnd"})
        if (!inputChosen && !QFileInfo(stem + QLatin1String(suffix)).isFile())
            missing << QFileInfo(stem + QLatin1String(suffix)).fileName();
    if (!missing.isEmpty()) {
        importError(title, CFileRefusal::describe(failed, chosen, CFileRefusal::KIND_STARCD,
                                                  CFileRefusal::missingCompanions(missing)));
        return false;
    }
    const QString path = inputChosen ? chosen : stem + QStringLiteral(".inp");
    const QString vertices = stem + QStringLiteral(".vrt");
    // Judged from their heads before anything is read whole: a file of
    // another kind, however large, is refused in its own terms.
    const QString vertexRefusal = QFileInfo::exists(vertices) ? CGridIO::starCDVertexRefusal(vertices) : QString();
    if (!vertexRefusal.isEmpty()) {
        importError(title, CFileRefusal::describe(failed, vertices, CFileRefusal::KIND_STARCD, vertexRefusal));
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        importError(title,
                    CFileRefusal::describe(failed, path, CFileRefusal::KIND_STARCD, CFileRefusal::systemReason(file)));
        return false;
    }
    if (file.peek(4096).contains('\0')) {
        importError(title, CFileRefusal::describe(failed, path, CFileRefusal::KIND_STARCD,
                                                  QStringLiteral("it is not a text file (it holds zero bytes)")));
        return false;
    }
    // The boundary regions: the last field of each "RDEF" line, once each.
    // Lines are taken in bounded pieces: the rest of a longer one is no
    // region's.
    QStringList names;
    bool lineStart = true;
    while (!file.atEnd()) {
        const QByteArray piece = file.readLine(4096);
        if (piece.isEmpty())
            break;
        const bool starts = lineStart;
        lineStart = piece.endsWith('\n');
        if (!starts || !piece.startsWith("RDEF"))
            continue;
        QString line = QString::fromLocal8Bit(piece);
        if (line.endsWith(QLatin1Char('\n')))
            line.chop(1);
        const QString name = line.split(QLatin1Char(','), Qt::KeepEmptyParts).last();
        if (!names.contains(name))
            names.append(name);
    }
    file.close();
    auto* block = dynamic_cast<CUnstructuredBlock*>(getItem(createBlock(path), -1));
    if (!block)
        return false;
    for (const QString& name : qAsConst(names))
        block->createBC(name, 4, false);
    block->createSelectable(-1);
    presentImportedGrid();
    return true;
}

qint64 CUnstructuredSimulation::createBlock(QString inpFile)
{
    const qint64 id = createItem(0, -1, false, -1, -1, 0);
    CItem* block = getItem(id, -1);
    if (!block)
        return -1;
    const QFileInfo info(inpFile);
    const QString vertices = QStringLiteral("%1.vrt").arg(
        QStringLiteral("%1/%2").arg(info.absolutePath(), info.completeBaseName()));
    block->setParameter(QStringLiteral("Grid.AbsoluteFileName"), vertices, QString());
    block->setName(info.baseName(), 0);
    if (QFileInfo::exists(vertices))
        GridManager()->addUnsGrid(getId(), id, block->getSubItemId(), vertices, IVector3D(1, 1, 1),
                                  IVector3D(1, 1, 1), -1.0);
    return id;
}

bool CUnstructuredSimulation::importCgnsFile(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile()) {
        importError(QStringLiteral("Import CGNS Files Error"),
                    QStringLiteral("The selected file does not exist or is invalid."));
        return false;
    }
    const QString absolute = info.absoluteFilePath();
    // The check program reads the file off the GUI thread first; cancelled,
    // nothing is imported and nothing said.
    if (!CCgnsCheckTask::checkFiles({absolute}))
        return false;
    // A file the unstructured reader cannot take (structured zones, a
    // damaged or no CGNS file) changes nothing, and the box says why.
    const QString refusal = CgnsCommon::unstructuredRefusal(absolute);
    if (!refusal.isEmpty()) {
        importError(QStringLiteral("Import CGNS Files Error"),
                    CFileRefusal::describe(QStringLiteral("The selected file cannot be imported."), absolute,
                                           CFileRefusal::KIND_CGNS, refusal));
        return false;
    }
    storeRecentDirectory(info.absolutePath());
    setName(info.completeBaseName() + importNameSuffix());
    setToolTip(absolute);
    setParameter(QStringLiteral("Directory"), absolute, QString());

    const CGridIO io;
    const QMap<int, QString> zones = io.GetZoneNamesForUnstructured(absolute);
    if (zones.isEmpty()) {
        QSet<QString> names;
        io.GetBCNamesForUnstructured(absolute, names);
        if (!validateBCNames(names))
            return false;
    }
    for (auto zone = zones.constBegin(); zone != zones.constEnd(); ++zone) {
        QSet<QString> names;
        io.GetBCNamesForUnstructuredZone(absolute, zone.key(), names);
        if (!validateBCNames(names))
            return false;
    }
    createBlocksWithBCs(absolute, absolute, {}, {});
    refreshViews();
    presentImportedGrid();
    return true;
}

void CUnstructuredSimulation::presentImportedGrid()
{
    const qint64 id = getId();
    IMainWindowBridge* window = WidgetManager()->getMainWindow();
    bool anyShown = false;
    for (qint64 view : SimulationManager()->getSimulationViewIdList(id)) {
        anyShown = anyShown
                   || !SelectableManager()->getVisibleSelectableList(view, id, kBlockMask + kFaceMask).isEmpty();
        // The view is fitted to every case it shows, this one by what it
        // draws or, drawing nothing, by its grids' box; unless a display
        // file chose the camera.
        if (window && getDisplayFilePath().isEmpty())
            window->zoomViewToFit(view);
    }
    // The blocks and boundary conditions hidden in the active view (or the
    // first): all that keeps the view empty.
    if (!anyShown) {
        const qint64 active = window ? window->getActiveViewId() : -1;
        const auto hidden = [active, id](qint64 mask) {
            qint64 count = 0;
            for (ISelectable* s : SelectableManager()->getSelectableList(active, id, mask, false))
                count += s->getVisible(false) ? 0 : 1;
            return count;
        };
        const qint64 blocks = hidden(kBlockMask);
        const qint64 count = hidden(kFaceMask);
        QString text;
        if (blocks > 0 && count > 0)
            text = QStringLiteral("%1 and %2 %3 are hidden: select them in the items panel and choose Display > "
                                  "Show to draw them.")
                       .arg(blocks == 1 ? QStringLiteral("The block") : QStringLiteral("%1 blocks").arg(blocks),
                            blocks == 1 ? QStringLiteral("its") : QStringLiteral("their"),
                            count == 1 ? QStringLiteral("boundary condition")
                                       : QStringLiteral("%1 boundary conditions").arg(count));
        else if (blocks > 0)
            text = blocks == 1 ? QStringLiteral("The block is hidden: select it in the items panel and choose "
                                                "Display > Show to draw it.")
                               : QStringLiteral("%1 blocks are hidden: select them in the items panel and choose "
                                                "Display > Show to draw them.")
                                     .arg(blocks);
        else if (count > 0)
            text = QStringLiteral("%1 boundary condition%2 hidden: select %3 under the block in the items panel and "
                                  "choose Display > Show to draw %4.")
                       .arg(count)
                       .arg(count == 1 ? QStringLiteral(" is") : QStringLiteral("s are"))
                       .arg(count == 1 ? QStringLiteral("it") : QStringLiteral("them"))
                       .arg(count == 1 ? QStringLiteral("it") : QStringLiteral("them"));
        if (!text.isEmpty())
            WidgetManager()->setStatusBar(text, id);
    }
}

// ---- Run-output imports -------------------------------------------------------------------

bool CUnstructuredSimulation::importFvlayoutRootDir(const QString& folder, bool useEchoFile)
{
    storeRecentDirectory(folder);
    // The layouts' CGNS files are taken in the layouts' folder, and every
    // file of the run by its absolute path: the process's current folder
    // is never changed.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        analyzeError(QStringLiteral("Failed to open folder"));
        return false;
    }
    setName(QFileInfo(QDir(folder).absolutePath()).fileName() + importNameSuffix());
    setToolTip(folder);
    setParameter(QStringLiteral("Directory"), folder, QString());
    if (useEchoFile) {
        const QString echoFile = CEchoFileParser::findEchoFile(folder);
        if (!echoFile.isEmpty())
            return importFromEchoFile(echoFile);
    }
    if (layoutFilesIn(folder).isEmpty())
        return importFromSingleCgns(folder);
    return importFromFvlayoutFiles(folder);
}

bool CUnstructuredSimulation::importFromEchoFile(const QString& echoFile)
{
    CEchoFileParser parser;
    if (!parser.parse(echoFile)) {
        QString text = QStringLiteral("Failed to parse echo file: %1").arg(echoFile);
        if (!parser.m_error.isEmpty())
            text += QStringLiteral("\n") + parser.m_error;
        analyzeError(text);
        return false;
    }
    const QString plotFolder = parser.getPlotDirectory();
    if (plotFolder.isEmpty() || !QFileInfo(plotFolder).isDir()) {
        analyzeError(QStringLiteral("Plot directory not found. Echo plot prefix: '%1', resolved to: '%2'")
                         .arg(parser.m_plotPrefix, plotFolder));
        return false;
    }
    QMap<QString, bool> wallNames;
    for (const SEchoBoundaryCondition& bc : qAsConst(parser.m_boundaryConditions))
        wallNames.insert(bc.name, bc.isWall);

    const QStringList layouts = layoutFilesIn(plotFolder);
    if (!layouts.isEmpty()) {
        if (!importLayouts(layouts, true, wallNames))
            return false;
    } else {
        const QStringList results = flowResultsIn(plotFolder);
        if (results.isEmpty()) {
            analyzeError(QStringLiteral("Failed to analyze simulation. No CGNS files with Flow Solution found in "
                                        "plot directory '%1'")
                             .arg(plotFolder)
                         + noResultReasons(plotFolder));
            return false;
        }
        if (results.size() > 1) {
            const QMap<qint64, QString> series = detectTransientGridFiles(plotFolder);
            if (series.isEmpty()) {
                analyzeError(QStringLiteral("Failed to analyze simulation. Multiple CGNS files (%1) with Flow "
                                            "Solution exist in '%2'. Cannot determine which to use.")
                                 .arg(results.size())
                                 .arg(plotFolder));
                return false;
            }
            return loadTransientGridSimulation(series, askMovingGrid(true), wallNames);
        }
        const QString& result = results.first();
        createBlocksWithBCs(result, result, {}, wallNames);
        updateComputationalData({result}, result, 0);
    }
    giveViewsFirstTime();
    createEchoLogItems(parser.m_logFiles);
    return true;
}

bool CUnstructuredSimulation::importFromFvlayoutFiles(const QString& folder)
{
    if (!importLayouts(layoutFilesIn(folder), false, {}))
        return false;
    giveViewsFirstTime();
    return true;
}

bool CUnstructuredSimulation::importFromSingleCgns(const QString& folder)
{
    const QStringList results = flowResultsIn(folder);
    if (results.isEmpty()) {
        analyzeError(QStringLiteral("Failed to analyze simulation. No fvlayout files found and no CGNS files with "
                                    "non-empty Flow Solution in '%1'")
                         .arg(folder)
                     + noResultReasons(folder));
        return false;
    }
    if (results.size() > 1) {
        const QMap<qint64, QString> series = detectTransientGridFiles(folder);
        if (series.isEmpty()) {
            analyzeError(QStringLiteral("Failed to analyze simulation. No fvlayout files found and multiple CGNS "
                                        "files (%1) with Flow Solution exist in '%2'. Cannot determine which to use.")
                             .arg(results.size())
                             .arg(folder));
            return false;
        }
        return loadTransientGridSimulation(series, askMovingGrid(false), {});
    }
    const QString& result = results.first();
    // A result the unstructured reader cannot take is refused, and says why.
    const QString refusal = CgnsCommon::unstructuredRefusal(result);
    if (!refusal.isEmpty()) {
        analyzeError(CFileRefusal::describe(QStringLiteral("Failed to analyze simulation."), result,
                                            CFileRefusal::KIND_CGNS, refusal));
        return false;
    }
    createBlocksWithBCs(result, result, {}, {});
    updateComputationalData({result}, result, 0);
    giveViewsFirstTime();
    return true;
}

bool CUnstructuredSimulation::importLayouts(const QStringList& layouts, bool echo,
                                            const QMap<QString, bool>& wallNames)
{
    const bool movingGrid = layouts.size() < 2 || askMovingGrid(echo);
    m_bIsMovingGrid = movingGrid;
    const CGridIO io;
    QSet<QString> names;
    QSet<qint64> gridLevels;
    bool first = true;
    for (const QString& layout : layouts) {
        const QString name = QFileInfo(layout).fileName();
        const qint64 index = layoutTimeIndex(name);
        const QStringList files = ReadFilesUtils::readFvlayout(layout);
        addTimeCode(double(index), index);
        if (files.isEmpty())
            return false;
        for (const QString& file : files)
            io.GetBCNamesForUnstructured(file, names);
        if (!validateBCNames(names))
            return false;
        if (first) {
            // The blocks' grid is the layout itself, by its absolute path:
            // the grids load later, when the working folder may be another
            // run's.
            first = false;
            reportLeftOutBoundaries(files);
            if (createBlocksWithBCs(files.first(), layout, names, wallNames).isEmpty() && echo)
                return false;
        }
        // A moving grid has a grid per level, the first one's included (the
        // registry passes over the untimed grid once timed ones exist); the
        // layout lists every piece of the level's grid.
        if (movingGrid && !gridLevels.contains(index)) {
            gridLevels.insert(index);
            registerLevelGrids(layout, double(index));
        }
        // The layout by its absolute path, as the blocks' grid.
        updateComputationalData(files, layout, index);
    }
    return true;
}

bool CUnstructuredSimulation::askMovingGrid(bool echo)
{
    const QString opening = echo ? QStringLiteral("This simulation contains multiple time steps.")
                                 : QStringLiteral("This folder contains a transient simulation with multiple time "
                                                  "steps.");
    const QString text = opening + QStringLiteral("\n\nDoes this simulation use a moving grid?\n\nSelect 'Yes' if the "
                                                  "mesh changes at each time step.\nSelect 'No' if only the solution "
                                                  "evolves (static grid) - this will be faster.");
    IDocumentGui* gui = DocumentGui();
    return gui && gui->ask(QStringLiteral("Transient Simulation"), text);
}

// ---- Log items ---------------------------------------------------------------------------

void CUnstructuredSimulation::createEchoLogItems(const QVector<SEchoLogFile>& logs)
{
    for (const SEchoLogFile& log : logs) {
        if (log.path.isEmpty())
            continue;
        const QFileInfo info(log.path);
        if (info.isFile()) {
            createLogItem(log.name.isEmpty() ? info.baseName() : log.name, info.absoluteFilePath());
            continue;
        }
        // A prefix: every file of its folder whose name begins with it.
        const QDir folder(info.absolutePath());
        if (!folder.exists())
            continue;
        const QString stem = info.fileName();
        QStringList names = folder.entryList(QDir::Files, QDir::NoSort);
        std::sort(names.begin(), names.end());
        for (const QString& name : qAsConst(names)) {
            if (!name.startsWith(stem))
                continue;
            const QFileInfo file(folder.absoluteFilePath(name));
            createLogItem(log.name.isEmpty() ? file.completeBaseName() : log.name, file.absoluteFilePath());
        }
    }
}

qint64 CUnstructuredSimulation::createLogItem(const QString& name, const QString& fileName)
{
    const qint64 id = createItem(1, -1, false, -1, -1, 0);
    auto* item = dynamic_cast<CUnstructuredLogItem*>(getItem(id, -1));
    if (!item)
        return -1;
    item->setName(name, 0);
    item->setParameter(QStringLiteral("LogName"), name, QString());
    item->setParameter(QStringLiteral("FileName"), fileName, QString());
    item->readLogFile();
    item->createSelectable(-1);
    return id;
}
