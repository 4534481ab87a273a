// CUnstructuredSimulation: blocks with their boundary conditions and the
// solutions of unstructured CGNS results, the boundary-name check, and the
// transient series (a numbered CGNS file or a layout file per time level).
#include "modules/unstructured/common/unstructuredsimulation.h"

#include "core/coreenums.h"
#include "core/documentgui.h"
#include "core/filerefusal.h"
#include "core/ivector3d.h"
#include "io/gridio.h"
#include "io/readfilesutils.h"
#include "model/gridmanager.h"
#include "model/solutionmanager.h"
#include "modules/unstructured/common/unstructuredblock.h"
#include "modules/unstructured/dravo/dravovocabulary.h"
#include "simulation/selectable.h"
#include "simulation/simulationmanager.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The limit is inclusive: a name of 32 characters passes and one of 33 is refused. QString counts
// UTF-16 units, so a character outside the basic plane counts as two.
constexpr int kBCNameLimit = 32;
const IVector3D kUnit(1, 1, 1);

// Plain UTF-16 order, upper case before lower case.
QStringList sortedNames(const QSet<QString>& names)
{
    QStringList sorted = names.values();
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// The time mark of a numbered CGNS file: the name before it and its index.
bool cgnsTimeMark(const QString& fileName, QString& caseName, qint64& index)
{
    static const QRegularExpression pattern(QStringLiteral("^(.*)[-.]t(\\d+)\\.cgns$"),
                                            QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = pattern.match(fileName);
    if (!match.hasMatch())
        return false;
    caseName = match.captured(1);
    bool ok = false;
    index = match.captured(2).toLongLong(&ok);
    // The pattern admits only digits, so the conversion fails only when the number overflows; the
    // file then counts as level 0.
    if (!ok)
        index = 0;
    return true;
}

} // namespace

// ---- Blocks and boundary conditions ------------------------------------------------

QMap<qint64, qint64> CUnstructuredSimulation::createBlocksWithBCs(const QString& zonesFile, const QString& gridFile,
                                                                  const QSet<QString>& bcNames,
                                                                  const QMap<QString, bool>& wallNames)
{
    QMap<qint64, qint64> made;
    const CGridIO io;
    const QMap<int, QString> zones = io.GetZoneNamesForUnstructured(zonesFile);
    reportLeftOutBoundaries({zonesFile});

    // Finishes one block. The boundary conditions are created before createSelectable, and DrawBC
    // comes after it because it sets the visibility of the faces' selectables. A failed block id
    // is left out of the returned map.
    const auto addBCs = [&](qint64 blockId, const QSet<QString>& names) {
        auto* block = dynamic_cast<CUnstructuredBlock*>(getItem(blockId, -1));
        if (!block)
            return false;
        QVector<qint64> bcIds;
        for (const QString& name : sortedNames(names))
            // Selka's wall and unassigned types share Dravo's values.
            bcIds.append(block->createBC(name, getDravoBCTypeForBCName(wallNames, name), false));
        block->createSelectable(-1);
        DrawBC(bcIds, blockId);
        // A block without boundary conditions shows its cells, shaded with
        // their edges.
        for (ISelectable* surface : block->getCellSurfaceSelectable(-1))
            surface->setDisplayType(DISPLAY_SHADED_WIREFRAME, false);
        made.insert(blockId, block->getSubItemId());
        return true;
    };

    // With no zone or a single one, the file becomes one block without a zone number. Names passed
    // by the caller are used here as given, which lets importLayouts hand over the names it
    // gathered from all files of the first layout; an empty set means they are read from the file.
    if (zones.size() < 2) {
        QSet<QString> names = bcNames;
        if (names.isEmpty())
            io.GetBCNamesForUnstructured(zonesFile, names);
        addBCs(createBlockFromCGNS(gridFile), names);
        return made;
    }
    // With several zones, each becomes a block of its own and reads its own names; bcNames is not
    // used, since it does not say which zone a name belongs to.
    for (auto zone = zones.constBegin(); zone != zones.constEnd(); ++zone) {
        QSet<QString> names;
        io.GetBCNamesForUnstructuredZone(zonesFile, zone.key(), names);
        addBCs(createBlockFromCGNS(gridFile, zone.key(), zone.value()), names);
    }
    return made;
}

// Makes the block for a whole file, which may also be a layout. The time code -1.0 marks the grid
// as untimed; registerLevelGrids adds the timed ones. If the file does not exist, the block is
// still created and named but has no grid.
qint64 CUnstructuredSimulation::createBlockFromCGNS(QString file)
{
    const qint64 id = createItem(0, -1, false, -1, -1, 0);
    CItem* block = getItem(id, -1);
    if (!block)
        return -1;
    block->setParameter(QStringLiteral("Grid.AbsoluteFileName"), file, QString());
    block->setName(QFileInfo(file).baseName(), 0);
    if (QFileInfo::exists(file))
        GridManager()->addUnsGrid(getId(), id, block->getSubItemId(), file, kUnit, kUnit, -1.0);
    return id;
}

// The zone number is also the block's sub-item id. registerLevelGrids reads it back from there to
// find the same zone in the file of a later level, so the two must stay equal. An unnamed zone 3
// of "wing.cgns" is called "wing_Zone3".
qint64 CUnstructuredSimulation::createBlockFromCGNS(QString file, int zone, QString zoneName)
{
    const qint64 id = createItem(0, -1, false, -1, -1, zone);
    CItem* block = getItem(id, -1);
    if (!block)
        return -1;
    block->setParameter(QStringLiteral("Grid.AbsoluteFileName"), file, QString());
    block->setName(zoneName.isEmpty() ? QStringLiteral("%1_Zone%2").arg(QFileInfo(file).baseName()).arg(zone)
                                      : zoneName,
                   0);
    if (QFileInfo::exists(file))
        GridManager()->addUnsGridWithZone(getId(), id, zone, file, zone, kUnit, kUnit, -1.0);
    return id;
}

// Sets how the faces first appear: those of a boundary condition of type 0 are set up as walls and
// the others are hidden. The types must therefore be assigned before this runs.
void CUnstructuredSimulation::DrawBC(QVector<qint64> bcIds, qint64 blockId)
{
    auto* block = dynamic_cast<CUnstructuredBlock*>(getItem(blockId, -1));
    if (!block)
        return;
    for (qint64 bcId : qAsConst(bcIds)) {
        for (ISelectable* face : block->getBCSelectable(-1, bcId)) {
            if (block->getBCType(bcId) == 0)
                DrawinginitializeWall(face);
            else
                face->setVisible(false, false);
        }
    }
}

// Tells the user once per file and simulation which parts of a grid were not read. Files with
// another suffix, such as layouts, are skipped.
void CUnstructuredSimulation::reportLeftOutBoundaries(const QStringList& files)
{
    const CGridIO io;
    QStringList lines;
    for (const QString& file : files) {
        if (m_leftOutTold.contains(file) || !file.endsWith(QLatin1String(".cgns"), Qt::CaseInsensitive))
            continue;
        // The file is noted before it is examined, so it is read for this purpose only once, even
        // when nothing was left out. importLayouts depends on this: it reports the files of the
        // first layout, and createBlocksWithBCs then passes the first of them again.
        m_leftOutTold.insert(file);
        const QString leftOut = io.GetLeftOutForUnstructured(file);
        if (!leftOut.isEmpty())
            lines << CFileRefusal::fileLine(file, CFileRefusal::KIND_CGNS, leftOut);
    }
    // All files of the call share one message, so a layout of many pieces does not open a box for
    // each.
    if (lines.isEmpty())
        return;
    const QString title = QStringLiteral("Boundary Conditions Left Out");
    const QString text = QStringLiteral("These parts of the grid cannot be read and were left out; the rest of it is "
                                        "read and drawn:\n")
                         + lines.join(QLatin1Char('\n'));
    if (IDocumentGui* gui = DocumentGui())
        gui->showWarningMessage(title, text);
    else
        qWarning("%s: %s", qPrintable(title), qPrintable(text));
}

// Collects every name over the limit before speaking, so that the user can rename them all in one
// go. A false result means the message has been shown and the caller should stop without another.
bool CUnstructuredSimulation::validateBCNames(const QSet<QString>& names)
{
    QStringList tooLong;
    for (const QString& name : names)
        if (name.size() > kBCNameLimit)
            tooLong.append(name);
    if (tooLong.isEmpty())
        return true;
    QString text =
        QStringLiteral("The following BC names exceed %1 characters and are not valid:\n\n").arg(kBCNameLimit);
    for (const QString& name : qAsConst(tooLong))
        text += QStringLiteral("\u2022 \"%1\" (%2 characters)\n").arg(name).arg(name.size());
    text += QStringLiteral("\nPlease rename these boundary conditions in Pointwise or your mesh generation tool to be "
                           "%1 characters or less, then re-import the grid.")
                .arg(kBCNameLimit);
    TellUser(IDocumentGui::ICON_CRITICAL, QStringLiteral("Invalid BC Names"), text);
    return false;
}

// ---- Solutions --------------------------------------------------------------------------

bool CUnstructuredSimulation::updateComputationalData(QStringList files, QString sourceName, qint64 timeStep)
{
    if (files.isEmpty())
        return true;
    // The position in this list is passed on as the field index, so the order matters: X, Y and Z
    // are 0 to 2 and the first scalar of the file is 3. The scalar names come from the first file
    // alone and stand for all pieces.
    QStringList fields{QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")};
    fields += CGridIO().GetScalarNamesForUnstructured(files.first());
    const qint64 simulationId = getId();
    for (int index = 0; index < fields.size(); ++index) {
        const QString& name = fields.at(index);
        // A variable is looked up by name first, so a later level adds its solution to the
        // variable made by the first level instead of creating a second one of the same name.
        long long variableId = VariableManager()->searchVariable(simulationId, name, POSITION_NODES);
        if (variableId < 0) {
            // A native field of the solver, backed by solution data; the
            // variable registry owns it.
            auto* variable = new IVariable(simulationId, true);
            variable->setName(name);
            variable->setPosition(POSITION_NODES);
            variable->setIsUserDefined(false);
            variable->setIsNative(true);
            variableId = variable->getId();
        }
        SolutionManager()->addUnstructredSolution(simulationId, 1, variableId, files, sourceName, 0, index,
                                                  double(timeStep), kUnit, kUnit, false);
    }
    return true;
}

// ---- Transient series -------------------------------------------------------------------

QMap<qint64, QString> CUnstructuredSimulation::detectTransientGridFiles(const QString& folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    const QDir dir(folder);
    QStringList files = dir.entryList({QStringLiteral("*.cgns")}, QDir::Files, QDir::NoSort);
    std::sort(files.begin(), files.end());
    // The numbered files of each case, by the name before the time mark:
    // two cases in one folder are never mixed into one series.
    QMap<QString, QMap<qint64, QString>> cases;
    for (const QString& file : qAsConst(files)) {
        QString caseName;
        qint64 index = 0;
        // Two files of one case with the same index share an entry and the later name wins:
        // "wing.t1.cgns" replaces "wing.t01.cgns".
        if (cgnsTimeMark(file, caseName, index))
            cases[caseName].insert(index, dir.absoluteFilePath(file));
    }
    QMap<qint64, QString> series;
    for (const QMap<qint64, QString>& levels : qAsConst(cases)) {
        if (levels.size() < 2)
            continue;
        if (!series.isEmpty())
            return {};
        series = levels;
    }
    return series;
}

// Builds the blocks from the level with the lowest index and then adds each level's solution. With
// a static grid, the later files contribute only solutions; with a moving one, each also registers
// its grid.
bool CUnstructuredSimulation::loadTransientGridSimulation(const QMap<qint64, QString>& series, bool movingGrid,
                                                          const QMap<QString, bool>& wallNames)
{
    if (series.isEmpty())
        return false;
    setIsTransientGrid(true);
    m_bIsMovingGrid = movingGrid;
    const qint64 first = series.firstKey();
    const QString reference = series.first();
    const CGridIO io;
    if (io.GetZoneNamesForUnstructured(reference).isEmpty()) {
        QSet<QString> names;
        io.GetBCNamesForUnstructured(reference, names);
        if (!validateBCNames(names))
            return false;
    }
    // The blocks must exist before the loop below, because registerLevelGrids goes through them to
    // attach the grids.
    if (createBlocksWithBCs(reference, reference, {}, wallNames).isEmpty())
        return false;
    addTimeCode(double(first), first);
    for (auto level = series.constBegin(); level != series.constEnd(); ++level) {
        if (level.key() != first)
            addTimeCode(double(level.key()), level.key());
        // Every level of a moving grid has its own, the first one included:
        // the registry passes over the untimed grid once timed ones exist.
        if (movingGrid)
            registerLevelGrids(level.value(), double(level.key()));
        updateComputationalData({level.value()}, level.value(), level.key());
    }
    // Runs after the time codes are added, since it asks for the first of them.
    giveViewsFirstTime();
    return true;
}

// Picks up levels that a run has written since the import. Returns true only if at least one was
// added, and false also when the folder is gone or a new file cannot be read.
bool CUnstructuredSimulation::loadAdditionalTransientData()
{
    const QString folder = getDirectory();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    const qint64 count = getTimeCodeCount();
    // With no time codes yet, -1 lets level 0 count as new. The value is fixed before the loops,
    // so the order in which files are visited cannot change which are taken: with last at 20 and
    // levels 10, 20 and 30, only 30 is added.
    const qint64 last = count == 0 ? -1 : qint64(TimeIndexToTimeCode(double(count)));
    bool added = false;
    const QStringList layouts = layoutFilesIn(folder);
    if (layouts.isEmpty()) {
        const QMap<qint64, QString> series = detectTransientGridFiles(folder);
        // The new levels' files are checked before any is added.
        QStringList fresh;
        for (auto level = series.constBegin(); level != series.constEnd(); ++level)
            if (level.key() > last)
                fresh << level.value();
        // Checked for all new files together, so an unreadable one leaves the simulation as it
        // was, with no level half added.
        if (!readableResults(fresh))
            return false;
        for (auto level = series.constBegin(); level != series.constEnd(); ++level) {
            if (level.key() <= last)
                continue;
            addTimeCode(double(level.key()), level.key());
            if (m_bIsMovingGrid)
                registerLevelGrids(level.value(), double(level.key()));
            updateComputationalData({level.value()}, level.value(), level.key());
            added = true;
        }
        return added;
    }
    // Layouts take precedence over numbered CGNS files, as in the import. The pieces of all new
    // layouts are gathered first so that they can be checked in one call.
    QStringList fresh;
    for (const QString& layout : layouts)
        if (layoutTimeIndex(QFileInfo(layout).fileName()) > last)
            fresh += ReadFilesUtils::readFvlayout(layout);
    if (!readableResults(fresh))
        return false;
    for (const QString& layout : layouts) {
        const QString name = QFileInfo(layout).fileName();
        const qint64 index = layoutTimeIndex(name);
        if (index <= last)
            continue;
        const QStringList files = ReadFilesUtils::readFvlayout(layout);
        // A layout that lists no files is passed over before its time code is added, so no empty
        // level appears; a later call can still take it up.
        if (files.isEmpty())
            continue;
        addTimeCode(double(index), index);
        if (m_bIsMovingGrid)
            registerLevelGrids(layout, double(index));
        updateComputationalData(files, layout, index);
        added = true;
    }
    return added;
}

bool CUnstructuredSimulation::getIsMovingGrid() const { return m_bIsMovingGrid; }

// Gives every existing block its grid for one time level. The file is a CGNS file or a layout, and
// the same one serves all blocks: a sub-item id above 0 selects the zone in it, while 0 stands for
// a block made from the whole file.
void CUnstructuredSimulation::registerLevelGrids(const QString& file, double timeCode)
{
    for (CItem* block : getItemList(0)) {
        const qint64 zone = block->getSubItemId();
        if (zone > 0)
            GridManager()->addUnsGridWithZone(getId(), block->getItemId(), zone, file, zone, kUnit, kUnit, timeCode);
        else
            GridManager()->addUnsGrid(getId(), block->getItemId(), zone, file, kUnit, kUnit, timeCode);
    }
}

// A time code of -1.0 means the view has none for this simulation yet. Views that already show a
// time keep it.
void CUnstructuredSimulation::giveViewsFirstTime()
{
    const double first = TimeIndexToTimeCode(0.0);
    const qint64 simulationId = getId();
    for (qint64 view : SimulationManager()->getSimulationViewIdList(simulationId))
        if (SimulationManager()->getSimulationTimeCode(view, simulationId, true) == -1.0)
            SimulationManager()->setSimulationTimeCode(view, simulationId, first);
}

// The order is that of the names as text, not of the time index: "run.t10.fvlayout" comes before
// "run.t2.fvlayout" unless the numbers are padded with zeros. importLayouts builds the blocks from
// the first entry.
QStringList CUnstructuredSimulation::layoutFilesIn(const QString& folder)
{
    const QDir dir(folder);
    QStringList names = dir.entryList({QStringLiteral("*.fvlayout")}, QDir::Files, QDir::NoSort);
    std::sort(names.begin(), names.end());
    QStringList paths;
    for (const QString& name : qAsConst(names))
        paths.append(dir.absoluteFilePath(name));
    return paths;
}

// "run.t0050.fvlayout" gives 50. A name without a mark, such as "run.fvlayout", gives 0, so a
// single steady layout becomes level 0; a number too large for an int gives 0 as well.
qint64 CUnstructuredSimulation::layoutTimeIndex(const QString& fileName)
{
    static const QRegularExpression pattern(QStringLiteral("^.*[-.]t(\\d+)\\.fvlayout$"),
                                            QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = pattern.match(fileName);
    if (!match.hasMatch())
        return 0;
    bool ok = false;
    const int index = match.captured(1).toInt(&ok);
    return ok ? index : 0;
}
