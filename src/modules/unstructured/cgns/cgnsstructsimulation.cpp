// CCgnsStructSimulation: type, convergence items and case sources of the
// structured CGNS document, the plan and import of structured CGNS files and
// series, their flow solutions, boundary conditions and first display, and
// the refresh.
#include "modules/unstructured/cgns/cgnsstructsimulation.h"

#include "core/debugger.h"
#include "core/documentgui.h"
#include "core/eventturns.h"
#include "core/filerefusal.h"
#include "dialogs/filebrowser.h"
#include "io/cgnschecktask.h"
#include "io/cgnsfile.h"
#include "io/cgnsinventory.h"
#include "io/gridio.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "model/solutionmanager.h"
#include "modules/plot3d/block.h"
#include "modules/plot3d/fvbndpatch.h"
#include "modules/plot3d/misc.h"
#include "selectables/selectablemanager.h"
#include "simulation/selectable.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>

#include <cgnslib.h>

#include <algorithm>
#include <mutex>

namespace {

const QString kStructuredTitle = QStringLiteral("CGNS (Structured)");
constexpr double kUnsetAngle = 999999.0;

// Texts are looked up under the class name as translation context, so free helpers and static
// methods share one set of translations. Changing the context string would detach the existing
// translations.
QString tr(const char* text)
{
    return QCoreApplication::translate("CCgnsStructSimulation", text);
}

// The grid manager and the solution manager each keep a file type of their own for a path, so both
// are set here to keep them in agreement.
void recordStructuredCgns(const QString& path)
{
    GridManager()->setCachedFileType(path, FILETYPE_CGNS_STRUCTURED);
    SolutionManager()->setCachedFileType(path, FILETYPE_CGNS_STRUCTURED);
}

// "2 blocks (5 x 4 x 3, 6 x 5 x 1)": a layout of blocks for a box.
QString layoutText(const QVector<IVector3D>& blocks)
{
    QStringList sizes;
    // Four sizes at most are spelled out and the count in front still tells the full number: six
    // blocks give "6 blocks (a, b, c, d, ...)". This keeps the message box readable for cases with
    // thousands of blocks.
    for (int n = 0; n < blocks.size() && n < 4; ++n)
        sizes << QStringLiteral("%1 x %2 x %3").arg(blocks[n].x).arg(blocks[n].y).arg(blocks[n].z);
    if (blocks.size() > 4)
        sizes << QStringLiteral("...");
    return QStringLiteral("%1 block%2 (%3)")
        .arg(blocks.size())
        .arg(blocks.size() == 1 ? QString() : QStringLiteral("s"))
        .arg(sizes.join(QStringLiteral(", ")));
}

void debugLine(const QString& message)
{
    Debugger()->Debug(message, DebugLevelHigh);
}

// The block ids of the file indices 0 .. count - 1 (-1 where there is none),
// looked up once for all blocks, as getBlockId finds them one at a time.
QVector<qint64> blockIdsOf(const CPlot3DSimulation& simulation, int count)
{
    // The result has exactly count entries whatever the document holds, so callers may index it by
    // zone without a further check. An entry of -1 has to be tested before it is used as an id.
    QVector<qint64> ids(count, -1);
    const QVector<CItem*> items = simulation.getItemList(0);
    // Walking backwards lets the earliest item win when two items carry the same file index,
    // because the later assignment overwrites the earlier one.
    for (int n = items.size() - 1; n >= 0; --n) {
        // An item without the parameter reads as -1 and drops out at the range test below, as does
        // an index at or past count.
        const long long index = items[n]->getParameterInt(QStringLiteral("Grid.FileIndex"), -1);
        if (index >= 0 && index < count)
            ids[int(index)] = items[n]->getItemId();
    }
    return ids;
}

} // namespace

CCgnsStructSimulation::CCgnsStructSimulation() : TCgnsSimulation<CPlot3DSimulation>(7, 1000, 256) {}

bool CCgnsStructSimulation::openDisplayFilesDialog(qint64) { return false; }

CgnsCommon::SReferenceState CCgnsStructSimulation::readReferenceStateSource(const QString& source) const
{
    return CgnsCommon::readReferenceState(source);
}

QVector<CgnsCommon::SConvergenceHistory> CCgnsStructSimulation::readConvergenceHistorySource(
    const QString& source) const
{
    return CgnsCommon::readConvergenceHistory(source);
}

void CCgnsStructSimulation::setIsMovingGrid(bool moving) { m_bIsMovingGrid = moving; }
bool CCgnsStructSimulation::getIsMovingGrid() const { return m_bIsMovingGrid; }

// Only the five conserved quantities are renamed; another field keeps its CGNS name, so "Density"
// becomes "R" while "Pressure" stays "Pressure".
QString CCgnsStructSimulation::variableNameOfField(const QString& field)
{
    static const QHash<QString, QString> names = {{QStringLiteral("Density"), QStringLiteral("R")},
                                                  {QStringLiteral("MomentumX"), QStringLiteral("RU")},
                                                  {QStringLiteral("MomentumY"), QStringLiteral("RV")},
                                                  {QStringLiteral("MomentumZ"), QStringLiteral("RW")},
                                                  {QStringLiteral("EnergyStagnationDensity"), QStringLiteral("RE")}};
    return names.value(field, field);
}

// Drops a leading "BC" and puts a space before a capital that follows a character other than a
// capital. "BCDegenerateLine" becomes "DegenerateLine" and then "Degenerate Line"; a run of
// capitals stays together.
QString CCgnsStructSimulation::boundaryTypeLabel(const QString& typeName)
{
    QString name = typeName;
    if (name.startsWith(QLatin1String("BC")))
        name = name.mid(2);
    QString label;
    for (int i = 0; i < name.size(); ++i) {
        if (i > 0 && name[i].isUpper() && !name[i - 1].isUpper())
            label += QLatin1Char(' ');
        label += name[i];
    }
    return label.trimmed();
}

// ---- Plan -------------------------------------------------------------------

CCgnsStructSimulation::SImportPlan CCgnsStructSimulation::planImportCgnsStructured(const QString& path)
{
    // The checks run from cheap to costly, and the first that fails returns with the error set and
    // the rest of the plan unfilled. Callers therefore have to test error before they use a list
    // of the plan.
    SImportPlan plan;
    plan.path = path;
    const QFileInfo chosen(path);
    if (!chosen.exists() || !chosen.isFile()) {
        plan.error = tr("The selected CGNS file does not exist.");
        return plan;
    }
    const SCgnsStructuredInfo summary = CGridIO::getCgnsStructuredInfo(path);
    // A cell dimension below 1 means the summary has no dimension to judge, so such a file passes
    // on to the probe. With a known dimension both values must reach 3: a surface grid with cell
    // dimension 2 in physical dimension 3 is refused.
    if (summary.cellDimension >= 1 && !(summary.cellDimension >= 3 && summary.physicalDimension >= 3)) {
        plan.error = tr("This CGNS file is %1-D (CellDimension %1, PhysicalDimension %2). The structured CGNS "
                        "reader supports 3-D grids only.")
                         .arg(summary.cellDimension)
                         .arg(summary.physicalDimension);
        return plan;
    }
    // A file the library could not open is left to the probe, which then
    // reports it unreadable rather than empty.
    if (summary.isOpened)
        recordStructuredCgns(path);

    plan.fileInfo = CMisc::getFileInfo(path);
    if (!plan.fileInfo.getParameterBool(QStringLiteral("IsValid"), true)) {
        // The kind goes in as CGNS and refusalReason may replace it through the pointer. That call
        // stands in a statement of its own because the order in which arguments are evaluated is
        // not fixed, and describe needs the final kind.
        CFileRefusal::Kind_e kind = CFileRefusal::KIND_CGNS;
        const QString reason = CGridIO::refusalReason(path, &kind);
        plan.error = CFileRefusal::describe(tr("Failed to read the structured CGNS grid."), path, kind, reason);
        return plan;
    }
    plan.gridDimList = plan.fileInfo.getParameterIVector3DList(QStringLiteral("GridDimList"), {});
    if (plan.gridDimList.isEmpty()) {
        plan.error = tr("The structured CGNS file has no zones.");
        return plan;
    }
    // Every zone is asked for, by its position: three zones give the indices 0, 1, 2. blockIdsOf
    // later searches for blocks in this same zero-based range.
    QVector<long long> indices;
    for (int n = 0; n < plan.gridDimList.size(); ++n)
        indices.append(n);
    plan.fileInfo.setParameter(QStringLiteral("FileIndexList"), indices, QVector<long long>());

    // The series is narrowed to the files that can share the blocks and the solution layout of the
    // chosen file. File and time code are taken pairwise from two lists, so the loop ends with the
    // shorter one.
    if (plan.fileInfo.getParameterBool(QStringLiteral("IsTransient"), true)) {
        const QStringList files = plan.fileInfo.getParameterStringList(QStringLiteral("TransientFileList"), {});
        const QVector<long long> codes =
            plan.fileInfo.getParameterIntList(QStringLiteral("TransientTimeCodeList"), {});
        const QString chosenPath = chosen.absoluteFilePath();
        QStringList otherFields;
        for (int i = 0; i < files.size() && i < codes.size(); ++i) {
            const QString& file = files[i];
            // The chosen file is the reference for sizes and fields and is accepted without a
            // comparison. It is recognised by the path as given or by its absolute form, so a
            // relative path still matches its entry in the series.
            if (file != path && QFileInfo(file).absoluteFilePath() != chosenPath) {
                GridManager()->setCachedFileType(file, FILETYPE_CGNS_STRUCTURED);
                const SCgnsStructuredInfo other = CGridIO::getCgnsStructuredInfo(file);
                // Zone count, order and sizes must all agree, since the solutions of each file are
                // registered with the chosen file's block sizes. Such a file is left out without a
                // warning.
                if (other.zoneSizeList != plan.gridDimList)
                    continue;
                // The order of the fields counts as well as their names. registerCgnsFlowSolution
                // takes a field's position from the first file and uses it for the whole series,
                // so a file with another order would deliver the wrong quantity.
                if (other.fieldNameList != summary.fieldNameList) {
                    otherFields << QFileInfo(file).fileName();
                    continue;
                }
            }
            plan.fileList << file;
            plan.timeCodeList << codes[i];
        }
        if (!otherFields.isEmpty()) {
            // The file name and the joined list go into one arg call, which fills both places in a
            // single pass. A file name that itself contains a percent marker is then not filled in
            // by a later call.
            plan.warning = tr("%1 file(s) in this time series were skipped because their FlowSolution field list "
                              "differs from '%2': %3.")
                               .arg(otherFields.size())
                               .arg(chosen.fileName(), otherFields.join(QStringLiteral(", ")));
            Debugger()->Debug(QStringLiteral("CGNS (Structured): %1").arg(plan.warning), DebugLevelLow);
        }
    }
    // One accepted file is no series. The lists then become the chosen path with time code -1,
    // which also covers a file that has no series at all, so a plan without an error holds at
    // least one file and one code for each file.
    plan.isTransient = plan.fileList.size() > 1;
    if (!plan.isTransient) {
        plan.fileList = QStringList{path};
        plan.timeCodeList = QVector<qint64>{-1};
    }
    return plan;
}

// ---- Import -----------------------------------------------------------------

bool CCgnsStructSimulation::importCgnsStructured(const SImportPlan& plan, bool movingGrid)
{
    // The order below matters: the ids of the old selectables are taken before the build,
    // solutions and patches need the built blocks, and the default display needs the selectables
    // that the patches create.
    if (!plan.error.isEmpty())
        return false;
    // Thousands of blocks are built in slices, the window's events running
    // between them.
    const CEventTurns::CScope turns;
    // A moving grid needs at least two files, so a plan with a single file clears the flag
    // whatever the caller asked for.
    m_bIsMovingGrid = movingGrid && plan.isTransient;

    CDataPack gridPack = plan.fileInfo;
    // The grid pack describes the grids only. For files with codes 10, 20 and 30 and a fixed grid
    // it names just the chosen file with code -1; a moving grid passes all three files and codes.
    gridPack.setParameter(QStringLiteral("IsTransient"), m_bIsMovingGrid, true);
    QVector<long long> codes;
    for (qint64 code : plan.timeCodeList)
        codes << code;
    gridPack.setParameter(QStringLiteral("TransientFileList"),
                          m_bIsMovingGrid ? plan.fileList : QStringList{plan.path}, QStringList());
    gridPack.setParameter(QStringLiteral("TransientTimeCodeList"),
                          m_bIsMovingGrid ? codes : QVector<long long>{-1}, QVector<long long>());
    // While planning, the other files of the series were recorded with the grid manager only. Here
    // the solution manager learns their type too, before their solutions are registered.
    for (const QString& file : plan.fileList)
        recordStructuredCgns(file);

    // The refresh starts from this path, and blockDimensions takes its number of blocks from the
    // index list set below. Both have to describe the same file.
    setGridFile(plan.path);
    setGridFileList(QStringList{plan.path});
    QVector<qint64> indices;
    for (int n = 0; n < plan.gridDimList.size(); ++n)
        indices << n;
    setGridFileIndexList(indices);

    setReferenceState(readReferenceStateSource(plan.path));
    // The parameter is written only if the file gives an angle; otherwise whatever the document
    // already holds stays in place.
    if (m_referenceState.hasAngleOfAttack)
        setParameter(QStringLiteral("AngleOfAttack"), m_referenceState.angleOfAttack, kUnsetAngle);

    // The solution pack is marked invalid on purpose: the flow fields do not come in through
    // updateComputationalData but are registered afterwards by registerCgnsFlowSolution.
    CDataPack solutionPack;
    solutionPack.setParameter(QStringLiteral("IsValid"), false, true);
    loadConvergenceHistories(plan.path);

    // These ids have to be collected before the build. Afterwards old and new selectables could no
    // longer be told apart, and a refresh would hide faces the user had made visible.
    QSet<qint64> existing;
    for (qint64 view : SimulationManager()->getSimulationViewIdList(getId()))
        for (ISelectable* selectable : SelectableManager()->getAllSimulationSelectableList(view, getId()))
            existing.insert(selectable->getId());

    const bool ok = updateComputationalData(gridPack, solutionPack, {}, m_bIsMovingGrid, false);
    if (ok) {
        // The views draw the case once it is whole, not between two slices.
        WidgetManager()->blockSimulationViewDrawing(getId(), true);
        // With a fixed grid the pack above carried no time levels, so the codes of the series are
        // added to the document here. For a moving grid they went in with the grid pack.
        if (plan.isTransient && !m_bIsMovingGrid) {
            for (qint64 code : plan.timeCodeList)
                addTimeCode(double(code), code);
            const double first = TimeIndexToTimeCode(0);
            // Only a view whose time code is still -1 is moved to the first level. A view that
            // already shows a level keeps it through a refresh.
            for (qint64 view : SimulationManager()->getSimulationViewIdList(getId()))
                if (SimulationManager()->getSimulationTimeCode(view, getId(), true) == -1.0)
                    SimulationManager()->setSimulationTimeCode(view, getId(), first);
            SimulationManager()->SlotSimulationTransientChanged(getId());
        }
        registerCgnsFlowSolution(plan.fileList, plan.timeCodeList, plan.gridDimList);
        readStructuredCgnsBoundaryConditions(plan.path);
        applyDefaultBoundaryDisplay(existing);
        syncConvergenceItems();
        // This releases the block set at the top of the branch. A return added in between would
        // leave the views of this simulation blocked from drawing.
        WidgetManager()->blockSimulationViewDrawing(getId(), false);
    }
    setName(QStringLiteral("CGNS"));
    return ok;
}

void CCgnsStructSimulation::registerCgnsFlowSolution(const QStringList& files, const QVector<qint64>& timeCodes,
                                                     const QVector<IVector3D>& blockDims)
{
    // The two lists are read by one index, so unequal lengths register nothing rather than pair a
    // file with the wrong time.
    if (files.isEmpty() || files.size() != timeCodes.size())
        return;
    // What the first file's check read of it.
    const std::shared_ptr<const CCgnsInventory> inventory = CCgnsFile::inventory(files.first().trimmed());
    if (!inventory)
        return;
    // These references point into the inventory; the shared pointer above keeps it alive until the
    // method ends.
    const QStringList& fileFields = inventory->structuredFieldNames();
    const QVector<SCgnsStructuredZone>& zones = inventory->structuredZones();
    // Each zone's own fields are listed because a zone may hold fewer than the file as a whole. A
    // block past the file's zones gets an empty list and therefore no solutions.
    QVector<QStringList> zoneFields;
    for (int i = 0; i < blockDims.size(); ++i)
        zoneFields << (i < zones.size() ? CCgnsInventory::fieldNames(*inventory->zone(zones[i].base, zones[i].zone))
                                        : QStringList());
    if (fileFields.isEmpty())
        return;

    const IVector3D unitStride(1, 1, 1);
    const QVector<qint64> blockIds = blockIdsOf(*this, blockDims.size());
    for (int i = 0; i < blockDims.size(); ++i) {
        const qint64 blockId = blockIds[i];
        if (blockId < 0 || zoneFields[i].isEmpty())
            continue;
        // The position j counts in the field list of the whole file, not in that of the zone. A
        // zone lacking the second field still registers the third one at j = 2, which is passed on
        // as 5.
        for (int j = 0; j < fileFields.size(); ++j) {
            if (!zoneFields[i].contains(fileFields[j]))
                continue;
            const qint64 variable = nodeVariableId(variableNameOfField(fileFields[j]));
            // One solution is added for each file, so two zones with five fields each over three
            // files make 2 x 5 x 3 = 30 entries. The zone, field position and sizes are the same
            // for all files, which is why the plan accepts only matching ones.
            for (int k = 0; k < files.size(); ++k)
                SolutionManager()->addSolution(getId(), blockId, variable, files[k], i, j + 3, double(timeCodes[k]),
                                               blockDims[i], unitStride, false);
        }
    }
    initializeQBaseVariables(QString());
    SimulationManager()->SlotSimulationTransientChanged(getId());
}

// ---- Boundary conditions ----------------------------------------------------

namespace {

// The test works on the type's name and ignores case, so that every kind of wall counts,
// "BCWallViscous" as well as "BCWallInviscid", without a list of the enumeration's values.
bool containsWall(const char* typeName)
{
    return QString::fromLatin1(typeName).contains(QLatin1String("Wall"), Qt::CaseInsensitive);
}

} // namespace

void CCgnsStructSimulation::readStructuredCgnsBoundaryConditions(const QString& path)
{
    // What the file's check read of its families and boundary conditions.
    const CCgnsFile::SAdmission admitted = CCgnsFile::admission(path);
    if (!admitted.inventory)
        return;
    const CCgnsInventory& inventory = *admitted.inventory;

    // Cell dimensions and family types are gathered per base first. Family names are unique only
    // within their base, so a zone has to look its family up under its own base number.
    QHash<int, int> cellDimensions;
    QHash<int, QHash<QString, bool>> familyWalls;
    for (const CCgnsInventory::SBase& base : inventory.bases()) {
        cellDimensions.insert(base.number, base.cellDimension);
        for (const CCgnsInventory::SFamily& family : base.families) {
            // A family with a negative type gives no boundary type. Leaving it out of the table
            // lets the type of the boundary condition itself decide below.
            if (family.bcType < 0)
                continue;
            familyWalls[base.number].insert(QString::fromLatin1(family.name),
                                            containsWall(cg_BCTypeName(CGNS_ENUMT(BCType_t)(family.bcType))));
        }
    }

    const QVector<SCgnsStructuredZone>& zones = inventory.structuredZones();
    const QVector<qint64> blockIds = blockIdsOf(*this, zones.size());
    for (int i = 0; i < zones.size(); ++i) {
        const SCgnsStructuredZone& zone = zones[i];
        const int cellDimension = cellDimensions.value(zone.base, 3);
        // An item that is not a Plot3D block makes the cast null, and the zone's boundary
        // conditions are passed over.
        auto* block = dynamic_cast<CBlock*>(getItem(blockIds[i], -1));
        if (!block)
            continue;
        const long long nodes[3] = {zone.size.x, zone.size.y, zone.size.z};
        QVector<SFvbndPatch> patches;
        for (const CCgnsInventory::SBoundary& boundary : inventory.zone(zone.base, zone.zone)->boundaries) {
            const CGNS_ENUMT(BCType_t) type = CGNS_ENUMT(BCType_t)(boundary.type);
            const CGNS_ENUMT(PointSetType_t) pointSet = CGNS_ENUMT(PointSetType_t)(boundary.pointSet);
            const QString bcName = QString::fromLatin1(boundary.name);
            // Only a point range describes a box of nodes, and it does so by exactly two corner
            // points. Point lists and other forms cannot be expressed by the patch's minimum and
            // maximum bounds, so they are reported and skipped.
            if (pointSet != CGNS_ENUMV(PointRange) || boundary.points != 2
                || (cellDimension != 2 && cellDimension != 3)) {
                debugLine(QStringLiteral("CGNS boundary condition '%1' of zone %2 uses an unsupported point set (%3, "
                                         "%4 points, index dimension %5) and was skipped.")
                              .arg(bcName)
                              .arg(zone.zone)
                              .arg(QString::fromLatin1(cg_PointSetTypeName(pointSet)))
                              .arg(qint64(boundary.points))
                              .arg(cellDimension));
                continue;
            }
            // Normals the file cannot hold, and a range the check could not
            // read, make no patch.
            if ((boundary.normalSize > 0 && !admitted.canHold(boundary.normalSize * 3, 4))
                || std::all_of(std::begin(boundary.range), std::end(boundary.range),
                               [](long long r) { return r == 0; }))
                continue;
            // The first corner fills the first cellDimension values and the second corner follows
            // directly. In 3-D the second corner starts at range[3], in 2-D at range[2].
            const long long* range = boundary.range;

            bool wall = containsWall(cg_BCTypeName(type));
            // A known family type overrides the condition's own type in both directions: it can
            // make a wall of a condition whose type name says nothing of one, and it can take the
            // wall away again.
            if (!boundary.family.isEmpty()) {
                const auto found = familyWalls.value(zone.base).constFind(QString::fromLatin1(boundary.family));
                if (found != familyWalls.value(zone.base).constEnd())
                    wall = found.value();
            }

            // Each direction's bounds in ascending order; K is 1 to 1 in 2-D.
            long long low[3] = {1, 1, 1};
            long long high[3] = {1, 1, 1};
            // The two corners may be given in either order. The range 9, 1, 1, 1, 1, 5 gives low
            // 1, 1, 1 and high 9, 1, 5.
            for (int d = 0; d < cellDimension; ++d) {
                low[d] = std::min<long long>(range[d], range[cellDimension + d]);
                high[d] = std::max<long long>(range[d], range[cellDimension + d]);
            }
            // Bounds are one-based and inclusive, so a direction with 9 nodes accepts 1 to 9. A
            // patch past them would address nodes the block does not have.
            bool inside = true;
            for (int d = 0; d < 3; ++d)
                inside = inside && low[d] >= 1 && high[d] <= nodes[d];
            if (!inside) {
                debugLine(QStringLiteral("CGNS boundary condition '%1' of zone %2 reaches past the zone's node "
                                         "counts (%3 x %4 x %5) and was skipped.")
                              .arg(bcName)
                              .arg(zone.zone)
                              .arg(nodes[0])
                              .arg(nodes[1])
                              .arg(nodes[2]));
                continue;
            }

            // A face is flat in one direction, and the first flat one in the order I, J, K
            // decides. Bounds I 1 to 9, J 1 to 1, K 1 to 5 are flat in J at 1 and give FACE_JMIN;
            // flat at J = 7 of 7 nodes gives FACE_JMAX.
            int face = -1;
            if (low[0] == high[0])
                face = low[0] < 2 ? FACE_IMIN : FACE_IMAX;
            else if (low[1] == high[1])
                face = low[1] < 2 ? FACE_JMIN : FACE_JMAX;
            else if (cellDimension == 3 && low[2] == high[2])
                face = low[2] < 2 ? FACE_KMIN : FACE_KMAX;
            // No flat direction means that the range spans a volume, or in 2-D an area, which is
            // no boundary face.
            if (face < 0) {
                debugLine(QStringLiteral("CGNS boundary condition '%1' of zone %2 does not lie on a single block face "
                                         "and was skipped.")
                              .arg(bcName)
                              .arg(zone.zone));
                continue;
            }

            SFvbndPatch patch;
            patch.typeIndex = 0;
            // Patches number their grids from 1 while i counts from 0, so the first zone is grid
            // 1.
            patch.grid = i + 1;
            patch.iMin = low[0];
            patch.iMax = high[0];
            patch.jMin = low[1];
            patch.jMax = high[1];
            patch.kMin = low[2];
            patch.kMax = high[2];
            patch.face = face;
            patch.resolved = true;
            patch.name = bcName;
            patch.bcName = bcName;
            patch.isWall = wall;
            // The label follows the condition's own type even where the family decided about the
            // wall. A condition may thus read "Family Specified" and still be a wall.
            patch.bcType = boundaryTypeLabel(QString::fromLatin1(cg_BCTypeName(type)));
            patches << patch;
        }
        // A block that already has patches keeps them, so a repeated import does not add the same
        // ones a second time.
        if (patches.isEmpty() || !block->getBoundaryPatchList().isEmpty())
            continue;
        for (const SFvbndPatch& patch : qAsConst(patches))
            block->addBoundaryPatch(patch);
        // The selectables are made once per block, after all of its patches are in place.
        block->createBoundarySelectables(-1);
        CEventTurns::take();
    }
}

void CCgnsStructSimulation::applyDefaultBoundaryDisplay(const QSet<qint64>& existingSelectableIds)
{
    // Each view is handled in two passes: visibility is settled for all of its selectables first,
    // then all are refreshed, the old ones included. New selectables with mask 8 or 16 start
    // hidden, others keep their state.
    for (qint64 view : SimulationManager()->getSimulationViewIdList(getId())) {
        const QVector<ISelectable*> selectables = SelectableManager()->getAllSimulationSelectableList(view, getId());
        for (ISelectable* selectable : selectables) {
            const qint64 mask = selectable->getMask();
            if ((mask == 8 || mask == 16) && !existingSelectableIds.contains(selectable->getId()))
                selectable->setVisible(false, false);
            CEventTurns::take();
        }
        for (ISelectable* selectable : selectables) {
            selectable->refresh();
            CEventTurns::take();
        }
    }
}

// ---- Refresh ----------------------------------------------------------------

QVector<IVector3D> CCgnsStructSimulation::blockDimensions() const
{
    // The result is complete or empty. One block without an id or a grid empties it, so that the
    // refresh never compares a partial layout with a file.
    QVector<IVector3D> sizes;
    const QVector<qint64> ids = blockIdsOf(*this, getGridFileIndexList().size());
    for (qint64 id : ids) {
        const IGrid* grid = id < 0 ? nullptr : GridManager()->getGrid(getId(), id, -1, -1);
        if (!grid)
            return {};
        sizes << grid->getDimension();
    }
    return sizes;
}

bool CCgnsStructSimulation::refreshComputationalDomain()
{
    QString file = getGridFile();
    if (file.isEmpty() || !QFileInfo::exists(file)) {
        // The dialog opens in the document's directory or, failing that, in the folder of the file
        // that is gone. Cancelling it ends the refresh with the document unchanged.
        QString start = getDirectory();
        if (start.isEmpty() && !file.isEmpty())
            start = QFileInfo(file).absolutePath();
        file = CFileBrowser::getOpenFileName(nullptr, tr("Select CGNS File"), start,
                                             tr("CGNS Files (*.cgns);;All Files (*)"));
        if (file.isEmpty())
            return false;
    }
    // The check program reads the files off the GUI thread first.
    QStringList checked = CMisc::getSeriesFileList(file);
    // A file that belongs to no series yields an empty list; it is then checked alone.
    if (checked.isEmpty())
        checked << file;
    if (!CCgnsCheckTask::checkFiles(checked))
        return false;
    // Planning leaves the document untouched, so a refusal up to the import at the end keeps the
    // blocks and solutions as they were.
    const SImportPlan plan = planImportCgnsStructured(file);
    if (!plan.error.isEmpty()) {
        TellUser(IDocumentGui::ICON_CRITICAL, kStructuredTitle, plan.error);
        return false;
    }
    // The case's blocks are those of the file it was read from: a file that
    // now holds other blocks is no refresh of them, and the case keeps what
    // it holds.
    const QVector<IVector3D> held = blockDimensions();
    // Number, order and sizes of the blocks must agree: 5 x 4 x 3 against 4 x 5 x 3 is already
    // another layout. An empty held list means the layout is unknown, and the comparison is left
    // out.
    if (!held.isEmpty() && held != plan.gridDimList) {
        TellUser(IDocumentGui::ICON_CRITICAL, kStructuredTitle,
                 CFileRefusal::describe(tr("The simulation was not refreshed: its file holds other blocks now."),
                                        file, CFileRefusal::KIND_CGNS,
                                        tr("it holds %1 where the simulation holds %2; File > Analyze... > CGNS "
                                           "opens it as a simulation of its own")
                                            .arg(layoutText(plan.gridDimList), layoutText(held))));
        return false;
    }
    if (!plan.warning.isEmpty())
        TellUser(IDocumentGui::ICON_WARNING, kStructuredTitle, plan.warning);
    return importCgnsStructured(plan, m_bIsMovingGrid);
}
