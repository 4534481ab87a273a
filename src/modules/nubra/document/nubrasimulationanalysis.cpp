// CNubraSimulation: opening a run directory for analysis and reloading it.
#include "modules/nubra/document/nubrasimulation.h"

#include "analysis/analyzeitemmanager.h"
#include "modules/nubra/items/logitem.h"
#include "modules/nubra/globallog/logreaderutilities.h"
#include "modules/nubra/globallog/nubralogimport.h"
#include "modules/nubra/items/zone.h"
#include "modules/nubra/selectables/nubrabcselectable.h"
#include "modules/nubra/solver/nubraenums.h"
#include "model/gridmanager.h"
#include "model/simulationgrid.h"
#include "selectables/selectablemanager.h"
#include "simulation/filters/datafiltermanager.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "variables/variablemanager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Kinds the error and warning cells set up themselves.
const qint64 kSolverWarningCells = 0x4000;
const qint64 kInterpolationErrorCells = 0x8000;
const qint64 kUsedInterpolationCells = 0x10000;
// The view loop of loadAnalyzeSimulation compares this with the whole mask by equality, not as a
// bit test, so a selectable with further bits set is not taken for a boundary condition.
const qint64 kBoundaryConditions = 0x10;
const qint64 kLogItemType = 6;
// The display version of the in-memory reloads of a refresh.
const double kRefreshVersion = 1.7;

QString analysisText(const char* text)
{
    return QCoreApplication::translate("CNubraSimulation", text);
}

} // namespace

// The zones are passed in rather than fetched, so the counts describe exactly the list the caller
// gives. Two zones with 3 and 4 conditions end the text with "2 zones and 7 boundary conditions";
// an empty list gives "0 zones and 0 boundary conditions".
QString CNubraSimulation::cutShortLogText(const QString& logPath, const QVector<CItem*>& zones)
{
    qint64 conditions = 0;
    // An item that is not a CZone adds no conditions but still counts in zones.size() below.
    for (CItem* item : zones)
        if (auto* zone = dynamic_cast<CZone*>(item))
            conditions += zone->getBCIdList().size();
    const QString zoneCount = zones.size() == 1 ? analysisText("1 zone") : analysisText("%1 zones").arg(zones.size());
    const QString conditionCount = conditions == 1 ? analysisText("1 boundary condition")
                                                   : analysisText("%1 boundary conditions").arg(conditions);
    return analysisText("The global log %1 ends early: its %2 bytes stop before the end of its header (the \"##### "
                        "Execution #####\" line), so the case holds only what they give, %3 and %4")
        .arg(logPath)
        .arg(QFileInfo(logPath).size())
        .arg(zoneCount, conditionCount);
}

// Builds at most two parts, the cut-short log and the zones without a grid, joined by "; "; with
// neither, the result is empty. It looks at the grids registered so far, so it has to run after
// readSolutionData: before that, zones whose grids come from the output files would be reported as
// lacking one.
QString CNubraSimulation::missingRunParts(const QString& logPath) const
{
    QStringList parts;
    const QVector<CItem*> zones = getItemList(ITEM_TYPE_ZONE);
    if (isGlobalLogCutShort())
        parts << cutShortLogText(logPath, zones);
    const CSimulationGrid* grids = GridManager()->getSimulationGrid(getId());
    QStringList without;
    // The grid files the zone section names for those zones: missing, or
    // holding no block of their sizes.
    QStringList missing;
    QStringList unfit;
    for (CItem* zone : zones) {
        // A zone counts as served once a grid with at least one dimension entry is registered for
        // its id. Without a grid record for the case, every zone falls through to the lists below.
        if (grids && !grids->getDimDataList(zone->getItemId()).isEmpty())
            continue;
        without << zone->getName(0);
        const auto* named = dynamic_cast<CZone*>(zone);
        const QString file = named ? named->getGridAbsoluteFileName() : QString();
        // The zone is already in the list of those without a grid; only its file is skipped here,
        // when it has no name or another zone has brought it up. Ten zones sharing one missing
        // file thus name it once.
        if (file.isEmpty() || missing.contains(file) || unfit.contains(file))
            continue;
        (QFileInfo(file).isFile() ? unfit : missing) << file;
    }
    // The reason is put together first: what the output files gave, then the missing files, then
    // the unfit ones. Both file clauses can appear in one message.
    if (!without.isEmpty()) {
        QString where = extractOutputFileData().isEmpty()
                            ? analysisText("the log declares no output files")
                            : analysisText("none of the log's output files in %1 holds them").arg(getDirectory());
        if (!missing.isEmpty())
            where += (missing.size() == 1 ? analysisText(", and the zone section's grid file %1 is missing")
                                          : analysisText(", and the zone section's grid files %1 are missing"))
                         .arg(missing.join(QStringLiteral(", ")));
        if (!unfit.isEmpty())
            where += (unfit.size() == 1 ? analysisText(", and the zone section's grid file %1 holds no block of "
                                                       "the zones' sizes")
                                        : analysisText(", and the zone section's grid files %1 hold no block of "
                                                       "the zones' sizes"))
                         .arg(unfit.join(QStringLiteral(", ")));
        // Zone names are listed only when some zones did get a grid. With 3 zones, all 3 without
        // one give the general sentence, while 1 of 3 is named.
        const QString text = without.size() == zones.size()
                                 ? analysisText("no grid files were found: %1").arg(where)
                                 : analysisText("no grid file was found for the zones %1: %2")
                                       .arg(without.join(QStringLiteral(", ")), where);
        // Only a text that opens the warning gets a capital; after the cut-short part it follows a
        // semicolon and stays in lower case.
        parts << (parts.isEmpty() ? text.left(1).toUpper() + text.mid(1) : text);
    }
    return parts.join(QStringLiteral("; "));
}

bool CNubraSimulation::loadAnalyzeSimulation(bool initializeDerived)
{
    // The log readers take the run's file names in the global log's folder.
    const QString directory = getDirectory();
    const QString path = QStringLiteral("%1/global.log").arg(directory);
    // Cleared before the first check, so a load that returns early leaves no warning from the
    // previous run.
    m_analysisWarning.clear();
    const QFileInfo log(path);
    if (!log.isFile()) {
        reportAnalyzeError(analysisText("Failed to analyze simulation. File %1 not found").arg(path));
        return false;
    }
    if (log.size() == 0) {
        reportAnalyzeError(analysisText("Failed to analyze simulation. File %1 is empty").arg(path));
        return false;
    }
    // Comes after the two file checks, so a missing or empty log leaves the loaded case untouched.
    // A failure from here on returns without putting the former contents back.
    releaseMemory();
    CNubraLogImport reader(*this);
    if (!readGlobalLogLocally(path)) {
        // A log that could not be opened was reported by the reader.
        QFile readable(path);
        // readGlobalLogLocally answers false both for a file it cannot open and for one without a
        // kept line. Opening it again tells the two apart, so that the user gets one message, not
        // two.
        if (readable.open(QIODevice::ReadOnly))
            reportAnalyzeError(analysisText("Failed to analyze simulation. File %1 holds no header of a Nubra run (no "
                                  "comment line of one)")
                                   .arg(path));
        return false;
    }
    // Only the zones can stop the load; the readers after them run without their outcome being
    // checked.
    if (!reader.readZoneData(false))
        return false;
    reader.readBodyData();
    reader.readFormationData();
    reader.readEnvelopeData();
    reader.readForcingData();
    reader.readVertexData();
    reader.readPhantomData();
    reader.readTransformationData(true);
    reader.readLegendData();
    reader.readSolverData();
    reader.readDragSideLiftDirection();
    readSolutionData(path, 0);
    if (initializeDerived) {
        initializeQBaseVariables(QString());
        initializeQBaseVariables(QStringLiteral("DOVIDEZ-"));
    }
    // The selectables must exist before the view loop below, which only sets up those it finds.
    createSelectable(-1, -1);
    readPolygonData(path);
    createErrorWarningPack();
    for (CItem* item : getItemList(kLogItemType))
        if (auto* log = dynamic_cast<CLogItem*>(item))
            log->readLogFile();

    const qint64 simulationId = getId();
    for (qint64 viewId : SimulationManager()->getSimulationViewIdList(simulationId)) {
        for (ISelectable* s : SelectableManager()->getAllSimulationSelectableList(viewId, simulationId)) {
            const qint64 kind = s->getMask();
            // These cells keep the visibility createErrorWarningPack gave them. Without the skip
            // the loop would hide the interpolation errors too, since they are not wall
            // conditions.
            if (kind == kSolverWarningCells || kind == kInterpolationErrorCells || kind == kUsedInterpolationCells)
                continue;
            s->setDisplayType(DISPLAY_SHADED, true);
            s->setDrawContours(false, true);
            auto* bc = kind == kBoundaryConditions ? dynamic_cast<CNubraBCSelectable*>(s) : nullptr;
            const bool wall = bc && bc->getBCType() == NUBRA_BC_WALL;
            s->setVisible(wall, false);
            if (wall)
                DrawinginitializeWall(s);
        }
        // Runs after the defaults are set, so a chosen display file overrides them; if none is
        // applied, the view keeps showing the walls alone.
        restoreDisplayFromFile(viewId);
    }
    m_analysisWarning = missingRunParts(path);
    return true;
}

// Saves the displays, filters and analysis items in memory, clears and reloads the case, then puts
// them back. The saving has to come first, because clearing the items takes away what the displays
// describe.
bool CNubraSimulation::refreshAnalyzeSimulation()
{
    const qint64 simulationId = getId();
    const QVector<qint64> views = SimulationManager()->getSimulationViewIdList(simulationId);
    // Runs parallel to views: kept[n] holds the display of views[n], and the last loop relies on
    // that pairing.
    QVector<QByteArray> kept;
    for (qint64 viewId : views)
        kept.append(saveDispToByteArray(viewId));
    QByteArray filters = DataFilterManager()->saveToByteArray();
    const QByteArray analyzeItems = AnalyzeItemManager()->saveToByteArray();

    clearItemList(-1);
    m_timeCodeList.clear();
    m_timeStepList.clear();

    WidgetManager()->blockSimulationViewDrawing(simulationId, true);
    const bool loaded = loadAnalyzeSimulation(true);
    // Lifted before the result is tested, so a failed load does not leave the views blocked.
    WidgetManager()->blockSimulationViewDrawing(simulationId, false);

    VariableManager()->clearUnusedVariables(simulationId);
    const QVector<qint64> allViews = SimulationManager()->getViewIdList();
    // Filters and analysis items are put back even when the load failed, hence before the early
    // return.
    DataFilterManager()->loadFromByteArray(filters, allViews, allViews, kRefreshVersion);
    AnalyzeItemManager()->loadFromByteArray(analyzeItems, kRefreshVersion);
    if (!loaded)
        return false;
    // The kept display goes over what the load set, including a display file chosen during it. The
    // first failure ends the loop: if the second of three views fails, the first is restored and
    // the third stays as the load left it.
    for (int n = 0; n < views.size(); ++n)
        if (!loadDispFromByteArray(kept[n], views[n], kRefreshVersion))
            return false;
    return true;
}
