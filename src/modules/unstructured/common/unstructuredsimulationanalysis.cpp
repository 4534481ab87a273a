// CUnstructuredSimulation: getting an analysis case on screen (variables,
// selectables and their first display), re-reading its results from the
// result folder, and the refresh that keeps what the user built on top of
// the results (each view's display, the data filters, the analysis items).
#include "core/documentgui.h"
#include "modules/unstructured/common/unstructuredsimulation.h"

#include "analysis/analyzeitemmanager.h"
#include "core/filerefusal.h"
#include "io/cgnschecktask.h"
#include "io/gridio.h"
#include "io/readfilesutils.h"
#include "modules/unstructured/common/unstructuredbcselectable.h"
#include "modules/unstructured/common/unstructuredblock.h"
#include "modules/unstructured/common/unstructuredcellsurfaceselectable.h"
#include "modules/unstructured/cgns/cgnscommon.h"
#include "selectables/selectablemanager.h"
#include "simulation/drawable.h"
#include "simulation/filters/datafiltermanager.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "variables/variablemanager.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr qint64 kFaceKind = 2;
constexpr qint64 kCoordinateKind = 4;
constexpr qint64 kIsoKind = 8;
constexpr qint64 kExtremeKind = 16;
constexpr qint64 kUntouchedKind = 32;
constexpr qint64 kStreamlineKind = 64;

// The version the kept display, filters and analysis items are read back with.
constexpr double kRefreshVersion = 1.7;

} // namespace

// What a result folder holds for a reload: its layouts, else a numbered CGNS
// series, else the one CGNS result to read.
struct CUnstructuredSimulation::SResultSet
{
    QStringList layouts;
    QMap<qint64, QString> series;
    QString single;
};

QString CUnstructuredSimulation::getResultFolder() const
{
    const QString directory = getDirectory();
    if (directory.isEmpty())
        return QString();
    const QFileInfo info(directory);
    if (info.isDir())
        return info.absoluteFilePath();
    if (info.isFile())
        return info.absolutePath();
    return QString();
}

bool CUnstructuredSimulation::findResultSet(const QString& folder, SResultSet& set)
{
    set = SResultSet();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    set.layouts = layoutFilesIn(folder);
    if (!set.layouts.isEmpty())
        return true;
    set.series = detectTransientGridFiles(folder);
    if (!set.series.isEmpty())
        return true;
    // The most recently modified result; of several written in the same
    // instant the first in name order.
    QDateTime newest;
    for (const QString& path : flowResultsIn(folder)) {
        const QDateTime modified = QFileInfo(path).lastModified();
        if (set.single.isEmpty() || modified > newest) {
            set.single = path;
            newest = modified;
        }
    }
    return !set.single.isEmpty();
}

bool CUnstructuredSimulation::reloadSimulationFiles()
{
    const QString folder = getResultFolder();
    SResultSet set;
    if (!findResultSet(folder, set))
        return false;

    if (!set.layouts.isEmpty()) {
        const CGridIO io;
        QSet<QString> names;
        QSet<qint64> gridLevels;
        bool made = false;
        for (const QString& layout : qAsConst(set.layouts)) {
            const QString name = QFileInfo(layout).fileName();
            const qint64 step = layoutTimeIndex(name);
            const QStringList files = ReadFilesUtils::readFvlayout(layout);
            // Every layout has its time level, also one that lists no file.
            addTimeCode(double(step), step);
            if (files.isEmpty())
                continue;
            for (const QString& file : files)
                io.GetBCNamesForUnstructured(file, names);
            if (!made) {
                // The blocks' grid is the layout itself, by its absolute path.
                made = true;
                createBlocksWithBCs(files.first(), layout, names, {});
            }
            // A moving grid keeps a grid per level, as the import made it.
            if (m_bIsMovingGrid && !gridLevels.contains(step)) {
                gridLevels.insert(step);
                registerLevelGrids(layout, double(step));
            }
            updateComputationalData(files, layout, step);
        }
        if (getTimeCodeCount() > 0)
            giveViewsFirstTime();
        return true;
    }

    if (!set.series.isEmpty()) {
        const QString reference = set.series.first();
        createBlocksWithBCs(reference, reference, {}, {});
        for (auto level = set.series.constBegin(); level != set.series.constEnd(); ++level) {
            addTimeCode(double(level.key()), level.key());
            if (m_bIsMovingGrid)
                registerLevelGrids(level.value(), double(level.key()));
            updateComputationalData({level.value()}, level.value(), level.key());
        }
        giveViewsFirstTime();
        return true;
    }

    // A single result has no time level: the views keep what they show.
    createBlocksWithBCs(set.single, set.single, {}, {});
    updateComputationalData({set.single}, set.single, 0);
    return true;
}

bool CUnstructuredSimulation::loadAnalyzeSimulation(bool initializeVariables, bool restoreDisplay)
{
    if (initializeVariables) {
        initializeQBaseVariables(QString());
        initializeQBaseVariablesFromNativeScalars();
    }
    createSelectable(-1, -1);

    const qint64 simulationId = getId();
    for (qint64 viewId : SimulationManager()->getSimulationViewIdList(simulationId)) {
        const QVector<ISelectable*> selectables =
            SelectableManager()->getAllSimulationSelectableList(viewId, simulationId);
        for (ISelectable* s : selectables) {
            const qint64 kind = s->getMask();
            if (kind == kUntouchedKind || (kind == kStreamlineKind && !restoreDisplay))
                continue;
            s->setDisplayType(DISPLAY_SHADED, true);
            s->setDrawContours(false, true);
            if (kind == kFaceKind) {
                auto* face = dynamic_cast<CUnstructuredBCSelectable*>(s);
                auto* block = dynamic_cast<CUnstructuredBlock*>(getItem(s->getItemId(), -1));
                if (!face || !block) {
                    s->setVisible(false, false);
                    continue;
                }
                const bool wall = block->getBCType(face->getBCId()) == 0;
                s->setVisible(wall, false);
                if (wall)
                    DrawinginitializeWall(s);
                continue;
            }
            // The cells of a block without boundary conditions stay shown.
            if (dynamic_cast<CUnstructuredCellSurfaceSelectable*>(s)) {
                s->setVisible(true, false);
                continue;
            }
            const bool displayItem = kind == kCoordinateKind || kind == kIsoKind || kind == kExtremeKind;
            if (restoreDisplay || !displayItem)
                s->setVisible(false, false);
        }
        if (restoreDisplay)
            restoreDisplayFromFile(viewId);
    }
    return true;
}

bool CUnstructuredSimulation::readableResults(const QStringList& paths)
{
    QStringList cgns;
    for (const QString& path : paths)
        if (path.endsWith(QLatin1String(".cgns"), Qt::CaseInsensitive))
            cgns << path;
    if (cgns.isEmpty())
        return true;
    if (!CCgnsCheckTask::checkFiles(cgns))
        return false;
    QStringList unread;
    for (const QString& file : qAsConst(cgns)) {
        const QString why = CgnsCommon::openRefusal(file);
        if (!why.isEmpty())
            unread << CFileRefusal::fileLine(file, CFileRefusal::KIND_CGNS, why);
    }
    if (unread.isEmpty())
        return true;
    TellUser(IDocumentGui::ICON_CRITICAL, QStringLiteral("Refresh Simulation"),
             QStringLiteral("The simulation was not refreshed and keeps what it held.\n")
                 + unread.join(QLatin1Char('\n')));
    return false;
}

bool CUnstructuredSimulation::refreshAnalyzeSimulation()
{
    // The CGNS files of the folder are checked as the open checks them: one
    // that no longer reads is named, and the case keeps what it holds.
    const QString folder = getResultFolder();
    if (!folder.isEmpty() && !readableResults(CgnsCommon::listCgnsFiles(folder)))
        return false;

    // Nothing is thrown away before the folder is known to hold results.
    SResultSet set;
    if (!findResultSet(getResultFolder(), set)) {
        TellUser(IDocumentGui::ICON_WARNING, QStringLiteral("Analyze Error"),
                 QStringLiteral("Failed to refresh simulation. No fvlayout files, CGNS series or CGNS "
                                "files with Flow Solution found in '%1'")
                     .arg(getDirectory()));
        return false;
    }

    const qint64 simulationId = getId();
    const QVector<qint64> views = SimulationManager()->getSimulationViewIdList(simulationId);
    QVector<QByteArray> kept;
    for (qint64 viewId : views)
        kept.append(saveDispToByteArray(viewId));
    QByteArray filters = DataFilterManager()->saveToByteArray();
    const QByteArray analyzeItems = AnalyzeItemManager()->saveToByteArray();

    CSelectableManager* manager = SelectableManager();
    for (qint64 viewId : views)
        for (qint64 kind : {kCoordinateKind, kIsoKind, kExtremeKind})
            for (ISelectable* s : manager->getSelectableList(viewId, simulationId, kind, false))
                manager->removeSelectable(s, true);
    clearItemList(-1);
    m_timeCodeList.clear();
    m_timeStepList.clear();

    WidgetManager()->blockSimulationViewDrawing(simulationId, true);
    reloadSimulationFiles();
    loadAnalyzeSimulation(true, false);
    WidgetManager()->blockSimulationViewDrawing(simulationId, false);

    VariableManager()->clearUnusedVariables(simulationId);

    const QVector<qint64> allViews = SimulationManager()->getViewIdList();
    DataFilterManager()->loadFromByteArray(filters, allViews, allViews, kRefreshVersion);
    AnalyzeItemManager()->loadFromByteArray(analyzeItems, kRefreshVersion);

    for (int n = 0; n < views.size(); ++n)
        if (!loadDispFromByteArray(kept[n], views[n], kRefreshVersion))
            return false;
    return true;
}
