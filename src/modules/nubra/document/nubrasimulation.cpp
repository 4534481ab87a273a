// CNubraSimulation: construction, identity, saved bytes, items, closing,
// flow values, run settings and derived display objects of a Nubra case.
#include "modules/nubra/document/nubrasimulation.h"

#include "core/documentgui.h"
#include "core/filerefusal.h"
#include "core/storedstream.h"
#include "dialogs/issuesdialog.h"
#include "io/gridio.h"
#include "io/solutionio.h"
#include "model/gridmanager.h"
#include "model/solution.h"
#include "model/solutionmanager.h"
#include "modules/nubra/globallog/logreaderutilities.h"
#include "modules/nubra/internal/nubraresources.h"
#include "modules/nubra/items/body.h"
#include "modules/nubra/items/forcing.h"
#include "modules/nubra/items/formation.h"
#include "modules/nubra/items/integrator.h"
#include "modules/nubra/items/logitem.h"
#include "modules/nubra/items/phantom.h"
#include "modules/nubra/items/vertex.h"
#include "modules/nubra/items/zone.h"
#include "modules/nubra/module/nubramodule.h"
#include "modules/nubra/solver/forcepolygonreader.h"
#include "modules/nubra/solver/itemtables.h"
#include "selectables/cellpackselectable.h"
#include "selectables/coordinatesurfaceselectable.h"
#include "selectables/isosurfaceselectable.h"
#include "selectables/polygonpackselectable.h"
#include "selectables/selectablemanager.h"
#include "selectables/streamlineselectable.h"
#include "simulation/filters/fluxdatafilter.h"
#include "simulation/filters/forcedistributiondatafilter.h"
#include "simulation/filters/forceintegrationdatafilter.h"
#include "simulation/forcedataidsearch.h"
#include "simulation/item.h"
#include "simulation/moduleinterface.h"
#include "simulation/planeintersector.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"

#include <QApplication>
#include <QCursor>
#include <QColor>
#include <QMap>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <algorithm>
#include <memory>

namespace {

// Unlike the other keys here, this one is kept in the solver settings, where setId and
// loadFromByteArray both write it. The rest are parameters of the simulation itself.
const QString kSimulationId = QStringLiteral("#SimulationId");
const QString kDirectory = QStringLiteral("Directory");
const QString kSolverPath = QStringLiteral("Run.SolverPath");
const QString kOSGroup = QStringLiteral("OSGroup");
const QString kCorePerBoardCount = QStringLiteral("Run.CorePerBoardCount");
const QString kBoardCount = QStringLiteral("Run.BoardCount");
const QString kCropMethod = QStringLiteral("Run.CropMethod");
const QString kCropMaximumPoints = QStringLiteral("Run.CropMaximumPoints");
const QString kIsBatchMode = QStringLiteral("IsBatchMode");

const qint64 kBodyMask = 256;
const qint64 kStreamlineMask = 524288;

// A QDataStream keeps its first failure until it is reset, so one check after several reads covers
// them all.
bool readOk(const QDataStream& stream)
{
    return stream.status() == QDataStream::Ok;
}

// The value when it lies strictly inside (low, high).
bool inside(double value, double low, double high)
{
    // The bounds themselves are refused, so a gamma of exactly 1.0 is not inside (1.0, 100.0). NaN
    // fails both comparisons and is refused too.
    return value > low && value < high;
}

} // namespace

CNubraSimulation::CNubraSimulation()
    : ISimulation(MODULE_NUBRA)
{
    m_solver.initializeData();
    m_dragDirection = DVector3D(1.0, 0.0, 0.0);
    m_sideDirection = DVector3D(0.0, 1.0, 0.0);
    m_liftDirection = DVector3D(0.0, 0.0, 1.0);
    // Nine counters, one per item type from 0 to 8. takeInputFileNumber and setInputFileNumber
    // check the type against this size, so a larger type number needs a longer list.
    m_inputFileNumberList = QVector<qint64>(9, 0);
    setName(QStringLiteral("NUBRA"));
    m_nLoadLevel = NUBRA_LOAD_INTERACTIVE;
    m_nOpenMode = 0;
    m_bIsContinueRun = false;
    setParameter(kSolverPath, CNubraModule::getDefaultNubraExectuable(), QString());
}

CNubraSimulation::~CNubraSimulation()
{
    // The solver settings are not told here because they go away with this object. releaseMemory
    // passes true because the object lives on and its settings must not keep entries of deleted
    // items.
    destroyItems(false);
    qDeleteAll(m_possibleForcingList);
}

// Deletes the items in the list, and with tellSolver also has the solver settings drop what they
// hold under each item's id.
void CNubraSimulation::destroyItems(bool tellSolver)
{
    // The list is copied and the member emptied before the first delete, so code reached from an
    // item's destructor finds no half-deleted list in m_itemList.
    const QVector<CItem*> items = m_itemList;
    m_itemList.clear();
    // Last first: each zone leaves the grid tables from their end, so a case
    // of many zones is not shifted down once for each of them.
    for (auto at = items.crbegin(); at != items.crend(); ++at) {
        // The id is read from the item, so this has to come before the delete.
        if (tellSolver)
            m_solver.itemIdDeleted((*at)->getItemId());
        delete *at;
    }
}

// ---- Identity --------------------------------------------------------------

void CNubraSimulation::setId(qint64 id)
{
    ISimulation::setId(id);
    // The solver settings hold their own copy of the id, which must follow the simulation's.
    // loadFromByteArray writes it again after it replaces those settings.
    m_solver.setParameter(kSimulationId, static_cast<long long>(id), -1LL);
}

QIcon CNubraSimulation::getTabIcon() const
{
    // The icon paths below point into the module's Qt resources, which have to be registered
    // before QIcon can find them.
    registerNubraResources();
    return QIcon(isAnalysis() ? QStringLiteral(":/Icons/analyze.png") : QStringLiteral(":/Icons/edit.png"));
}

// Writes module type, file path, directory parameter and open mode, in that order.
// isMatchIdentification reads them back in the same order and widths, so a change here needs the
// same change there.
QByteArray CNubraSimulation::saveIdentification() const
{
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    stream << static_cast<qint64>(getModuleType()) << getFilePath() << getParameterString(kDirectory, QString())
           << static_cast<qint64>(m_nOpenMode);
    return bytes;
}

// Compares field by field and stops at the first difference. Each read is checked before its value
// is used, so bytes that end early give false instead of matching on a default value such as an
// openMode of 0.
bool CNubraSimulation::isMatchIdentification(QByteArray bytes) const
{
    CStoredStream stream(bytes);
    qint64 moduleType = 0;
    stream >> moduleType;
    if (!readOk(stream) || moduleType != getModuleType())
        return false;
    QString text;
    stream >> text;
    if (!readOk(stream) || text != getFilePath())
        return false;
    stream >> text;
    if (!readOk(stream) || text != getParameterString(kDirectory, QString()))
        return false;
    qint64 openMode = 0;
    stream >> openMode;
    return readOk(stream) && openMode == m_nOpenMode;
}

void CNubraSimulation::setOSGroup(QString group) { setParameter(kOSGroup, group, QString()); }
QString CNubraSimulation::getOSGroup() const { return getParameterString(kOSGroup, QString()); }

// ---- Saved bytes -----------------------------------------------------------

QByteArray CNubraSimulation::saveToByteArray() const
{
    // An analysis has no saved form and yields empty bytes. startClosingSimulation leaves early
    // for the same case, so an analysis is closed without a question.
    if (isAnalysis())
        return QByteArray();
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    // Two nested blocks, the base simulation's first and the solver settings' second. Each is a
    // byte array with its own length, so loadFromByteArray can take both out before it interprets
    // either.
    stream << ISimulation::saveToByteArray() << m_solver.saveToByteArray();
    return bytes;
}

// Works in stages: split the two blocks, try the solver block on a scratch object, let the base
// load the items, then take over the solver settings and settle the items. The first three can
// return false; after them the load succeeds.
bool CNubraSimulation::loadFromByteArray(QByteArray bytes, double version)
{
    CStoredStream stream(bytes);
    QByteArray simulationBytes;
    QByteArray solverBytes;
    stream >> simulationBytes >> solverBytes;
    if (!readOk(stream)) {
        CFileRefusal::note(CFileRefusal::damaged(QStringLiteral("simulation block")));
        return false;
    }
    // Bytes the solver settings refuse are found before the document changes;
    // the base refuses its own damaged bytes before it changes anything.
    CSolver check;
    if (!check.loadFromByteArray(solverBytes, version)) {
        CFileRefusal::note(CFileRefusal::damaged(QStringLiteral("solver settings block")));
        return false;
    }
    if (!ISimulation::loadFromByteArray(simulationBytes, version))
        return false;
    // An import adds items to a case that already has its own solver settings. The incoming solver
    // block has been checked above but is not taken over, so the case keeps its own settings and
    // id.
    if (!getIsImporting()) {
        m_solver.loadFromByteArray(solverBytes, version);
        // The block just loaded can carry the id the case had when it was saved, so the present id
        // is written over it.
        m_solver.setParameter(kSimulationId, static_cast<long long>(getId()), -1LL);
    }

    settleGridIssues();

    // An import settles only the items it added (ids above the offset): the
    // case's own were settled when they came, and a join of many files
    // would go over them again for each file.
    const bool importing = getIsImporting();
    // With an offset of 40, an imported item with id 41 is settled, while items with ids up to 40
    // are taken out of the list below.
    const qint64 base = getItemIdOffset();
    QVector<CItem*> settled = getItemList(-1);
    if (importing)
        settled.erase(std::remove_if(settled.begin(), settled.end(),
                                     [base](CItem* item) { return item->getItemId() <= base; }),
                      settled.end());
    // Items and solver settings are clamped before any display object is made, so those are built
    // from values already brought into range.
    for (CItem* item : settled)
        item->clampData();
    m_solver.clampData(-1);
    // A full load creates the display objects through the simulation. An import asks just the
    // added items, which leaves those of the existing items as they are.
    if (!importing)
        createSelectable(-1, -1);
    else
        for (CItem* item : settled)
            item->createSelectable(-1);
    return true;
}

void CNubraSimulation::settleGridIssues()
{
    CIssuesDialog::settleGridIssues(getId(), false);
}

double CNubraSimulation::getDispVersion() const { return 1.0; }

// ---- Closing ---------------------------------------------------------------

QString CNubraSimulation::startClosingSimulation()
{
    // An empty string means the case can be closed without asking; any other result is the
    // question to put to the user.
    if (isAnalysis())
        return QString();
    const QByteArray current = saveToByteArray();
    const QByteArray saved = getSavedSimulationBytes();
    // Saved is judged by comparing serialized bytes, not by a changed flag. An edit that is undone
    // so that the same bytes result therefore counts as saved.
    const bool isSaved = current.size() == saved.size() && current == saved;
    const bool running = getIsRunning();
    if (isSaved && !running)
        return QString();
    // Named with its folder: copies of one case are told apart.
    const QString name = getQuotedNameAndPlace();
    // A saved case that is not running has already returned, so a saved case that gets here is
    // running and only its run is at stake.
    if (isSaved)
        return QStringLiteral("Closing simulation %1 will terminate its run. Continue?").arg(name);
    if (running)
        return QStringLiteral("Simulation %1 data is not saved. Closing the simulation will also terminate its "
                              "run. Continue?")
            .arg(name);
    return QStringLiteral("Simulation %1 data is not saved. Continue?").arg(name);
}

void CNubraSimulation::releaseMemory() { destroyItems(true); }

// ---- Items -----------------------------------------------------------------

void CNubraSimulation::clearItemList(qint64 type)
{
    // The solver is told before the base class clears the list, because the ids are read from the
    // items that are about to go.
    for (CItem* item : getItemList(type))
        m_solver.itemIdDeleted(item->getItemId());
    ISimulation::clearItemList(type);
}

void CNubraSimulation::removeItem(qint64 id, qint64 occurrence)
{
    // The removal comes first here, unlike in clearItemList, because an id can have several
    // occurrences. If id 7 has occurrences 0 and 1, removing 0 still leaves a match for id 7, and
    // the solver keeps its data until the last one is gone.
    ISimulation::removeItem(id, occurrence);
    if (getItemIndex(id, -1) == -1)
        m_solver.itemIdDeleted(id);
}

// Tries the zone, phantom and plain layouts in turn and accepts one only when the item type inside
// agrees with it. A failed attempt may already have written to the output arguments, so they have
// meaning only when the result is true.
bool CNubraSimulation::checkItemByteArray(const QByteArray& bytes, double version, qint64& itemId,
                                          qint64& occurrence, qint64& itemType, qint64& itemKind) const
{
    // A zone wraps its item bytes with its grid path, a phantom with its
    // three matrices; the other items do not wrap them.
    CStoredStream stream(bytes);
    QByteArray inner;
    QString path;
    stream >> inner >> path;
    if (readOk(stream) && CItem::checkByteArray(inner, version, itemId, occurrence, itemType, itemKind) &&
        itemType == ITEM_TYPE_ZONE)
        return true;
    // A second stream starts again at the first byte, since the zone attempt has already moved
    // through the other one and may have left it in a failed state.
    CStoredStream phantomStream(bytes);
    DMatrix4x4 display, shape, phantom;
    phantomStream >> inner >> display >> shape >> phantom;
    if (readOk(phantomStream) && CItem::checkByteArray(inner, version, itemId, occurrence, itemType, itemKind) &&
        itemType == ITEM_TYPE_PHANTOM)
        return true;
    // A zone or phantom type found without its wrapping is refused, because its path or matrices
    // would be missing.
    return CItem::checkByteArray(bytes, version, itemId, occurrence, itemType, itemKind) &&
           itemType != ITEM_TYPE_ZONE && itemType != ITEM_TYPE_PHANTOM;
}

// Makes an item, gives it its identity, places it in the list and returns its id. The result is
// -1, with the list unchanged, for an unknown type or a phantom kind that createShape does not
// make.
qint64 CNubraSimulation::createItem(qint64 type, qint64 kind, bool createSelectable, qint64 index, qint64 id,
                                    qint64 occurrence)
{
    CItem* item = nullptr;
    switch (type) {
    case ITEM_TYPE_ZONE:
        item = new CZone;
        break;
    case ITEM_TYPE_BODY:
        item = new CBody;
        break;
    case ITEM_TYPE_PHANTOM:
        // This is the one type for which kind decides which object is made, and the one where
        // creation can yield null.
        item = CPhantom::createShape(kind);
        if (!item)
            return -1;
        break;
    case ITEM_TYPE_FORMATION:
        item = new CFormation;
        break;
    case ITEM_TYPE_FORCING:
        item = new CForcing;
        break;
    case ITEM_TYPE_VERTEX:
        item = new CVertex;
        break;
    case ITEM_TYPE_LOG:
        item = new CLogItem;
        break;
    case ITEM_TYPE_INTEGRATOR:
        item = new CIntegrator;
        break;
    default:
        return -1;
    }
    if (id == -1)
        id = generateItemId();
    item->setItemId(id);
    item->setDataKey(occurrence);
    item->setSimulationId(getId());
    // An index outside the list means append. With three items, -1, 3 and 5 all put the new one
    // last, while 1 puts it before the present second item.
    if (index < 0 || index > m_itemList.size())
        index = m_itemList.size();
    m_itemList.insert(static_cast<int>(index), item);
    // Display objects come last, when the item has its id, occurrence and simulation id and can be
    // found in the list.
    if (createSelectable)
        item->createSelectable(-1);
    return id;
}

// ---- Run files -------------------------------------------------------------

namespace {

// One zone's block in the data files of an output definition.
struct SZoneBlock
{
    // start is the lowest ijk index of the zone that was written out, and size counts the points
    // from there, both ends included. A block's place in the list is also its block number in the
    // data file.
    qint64 zoneId;
    IVector3D start;
    IVector3D size;
};

// A file matches when each block it holds has its zone's size.
bool blocksMatch(const QVector<IVector3D>& dimensions, const QVector<SZoneBlock>& blocks)
{
    // Compares pairs up to the shorter of the two lists, the same limit the registering loops use.
    // A difference in the number of blocks alone does not refuse a file.
    for (int z = 0; z < blocks.size() && z < dimensions.size(); ++z)
        if (dimensions.at(z) != blocks.at(z).size)
            return false;
    return true;
}

// readSolutionData gives the error variable this one spelling, whatever case the names file uses,
// so that createErrorWarningPack can find it by exact name.
const QString kErrorVariable = QStringLiteral("ORVEL.ERR");

} // namespace

// Returns the variable with this name and position, creating it on first use, so files of many
// steps share one variable. listed and hole take effect only on creation; an existing variable is
// returned as it is.
qint64 CNubraSimulation::fileVariableId(const QString& name, qint64 position, bool listed, bool hole)
{
    const long long found = VariableManager()->searchVariable(getId(), name, VariablePosition_e(position));
    if (found != -1)
        return found;
    auto* variable = new IVariable(getId(), true); // the variable registry owns it
    variable->setName(name);
    variable->setPosition(qint32(position));
    variable->setIsHoleVariable(hole);
    variable->setIsUserDefined(false);
    variable->setIsNative(true);
    variable->setIsListed(listed);
    return variable->getId();
}

// Scans the run directory for the files of each output definition and registers their grids and
// solutions without reading the solution values here. path may name any file in the directory, and
// an empty path means the case's own. Files of steps below minimumStep are passed over, while
// files without a step number are kept.
bool CNubraSimulation::readSolutionData(QString path, qint64 minimumStep)
{
    const QString directory = path.isEmpty() ? getDirectory() : QFileInfo(path).path();
    // The order matters: a suffix's position becomes the kind that registerRunFile switches on, so
    // 0 is nam, 1 is q, 2 is xyzb and 3 is xyz.
    static const QStringList suffixes = {QStringLiteral("nam"), QStringLiteral("q"), QStringLiteral("xyzb"),
                                         QStringLiteral("xyz")};
    QStringList filters;
    for (const QString& suffix : suffixes)
        filters << QStringLiteral("*.%1").arg(suffix);
    QFileInfoList files = QDir(directory).entryInfoList(filters, QDir::Files, QDir::Name);
    // Ordered by base name, so that the prefix search sees a sorted list.
    std::stable_sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
        // The two orders differ: as file names, out-1.q comes before out.q because '-' sorts below
        // '.', while as base names out comes before out-1. Equal base names fall back to the file
        // name, which keeps the order fixed.
        const int base = QString::compare(a.completeBaseName(), b.completeBaseName(), Qt::CaseSensitive);
        return base != 0 ? base < 0 : QString::compare(a.fileName(), b.fileName(), Qt::CaseSensitive) < 0;
    });
    // Runs parallel to files: index i in one belongs to index i in the other, so neither may be
    // filtered or sorted on its own from here on.
    QStringList baseNames;
    for (const QFileInfo& file : qAsConst(files))
        baseNames << file.completeBaseName();

    const QVector<CItem*> zones = getItemList(ITEM_TYPE_ZONE);
    // Registers the blocks a data file holds of the definition's zones.
    auto registerBlocks = [&](const QString& file, const QVector<IVector3D>& dimensions,
                              const QVector<SZoneBlock>& blocks, qint64 variableId, qint64 solutionIndex,
                              double timeCode, bool integer) {
        // z is the block's number inside the file and solutionIndex the variable's place within a
        // block. Together with the file name they say where the data lies.
        for (int z = 0; z < blocks.size() && z < dimensions.size(); ++z)
            SolutionManager()->addSolution(getId(), blocks.at(z).zoneId, variableId, file, z, solutionIndex, timeCode,
                                           blocks.at(z).size, blocks.at(z).start, integer);
    };
    auto registerGrid = [&](const QString& file, const QString& prefix, qint64 position,
                            const QVector<SZoneBlock>& blocks, double timeCode) {
        // A grid file whose blocks are not the zones' (another run's, one
        // still being written) is left out, as its solutions are.
        const QVector<IVector3D> dimensions = CGridIO::getGridDimensionList(file);
        if (!blocksMatch(dimensions, blocks))
            return;
        const QStringList names = {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z"), QStringLiteral("Hole")};
        for (int index = 0; index < names.size(); ++index) {
            // Index 3 is Hole, the one variable here marked as a hole variable.
            const qint64 variableId = fileVariableId(prefix + names.at(index), position, true, index == 3);
            registerBlocks(file, dimensions, blocks, variableId, index, timeCode, false);
            // The grid and the zone are the same for all four variables, so the part below runs
            // once per file, on the pass for X.
            if (index != 0)
                continue;
            for (int z = 0; z < blocks.size() && z < dimensions.size(); ++z) {
                const SZoneBlock& block = blocks.at(z);
                GridManager()->addGrid(getId(), block.zoneId, 0, file, z, timeCode, block.size, block.start);
                CItem* zone = getItem(block.zoneId, -1);
                if (!zone)
                    continue;
                // A matching grid has now been found, so issue values 0 and 1 are reset to -1.
                // Other issue values stay.
                if (zone->getIssue() == 0 || zone->getIssue() == 1)
                    zone->setIssue(-1);
                // A zone whose dimension differs from the block takes the block's size, and its
                // grid file and block number change with it, so the three describe the same grid.
                if (zone->getDimension() != block.size) {
                    zone->setDimension(block.size);
                    if (auto* nubraZone = dynamic_cast<CZone*>(zone)) {
                        nubraZone->setGridAbsoluteFileName(file);
                        nubraZone->setGridFileIndex(z);
                    }
                }
            }
        }
    };
    auto registerRunFile = [&](const QFileInfo& info, int kind, const QString& prefix, const QString& base,
                               const QString& fullName, const QString& stepText, const SOutputFileRecord& record,
                               const QVector<SZoneBlock>& blocks, double timeCode) {
        const QString file = info.absoluteFilePath();
        if (kind == 2 || kind == 3) {
            registerGrid(file, prefix, record.position, blocks, timeCode);
        } else if (kind == 1) {
            const QVector<IVector3D> dimensions = CSolutionIO::getGridDimensionList(file);
            if (!blocksMatch(dimensions, blocks))
                return;
            // The order is that of the variables in the file, since the list index is passed on as
            // the solution index.
            const QStringList names = {QStringLiteral("R"), QStringLiteral("RU"), QStringLiteral("RV"),
                                       QStringLiteral("RW"), QStringLiteral("RE")};
            for (int index = 0; index < names.size(); ++index)
                registerBlocks(file, dimensions, blocks,
                               fileVariableId(prefix + names.at(index), record.position, true, false), index,
                               timeCode, false);
        } else if (kind == 0) {
            // A definition with a contain list that is not combined writes one file per listed
            // function, so the file's base name must be built from one of those names.
            if (record.hasContainList && !record.isCombined) {
                bool named = false;
                for (const QString& contained : record.functionFileNames) {
                    const QString head = fullName + QLatin1Char('-') + contained;
                    // With fullName out, contained cp and step 100, head is out-cp. Both out-cp
                    // and out-cp-100 pass, the latter because 6 + 1 + 3 is its length of 10. The
                    // length test keeps out-cpx-100, which also starts with out-cp, from being
                    // taken for cp.
                    if (base == head
                        || (!stepText.isEmpty() && base.size() == head.size() + 1 + stepText.size()
                            && base.startsWith(head))) {
                        named = true;
                        break;
                    }
                }
                if (!named)
                    return;
            }
            QFile names(file);
            if (!names.open(QIODevice::ReadOnly))
                return;
            QStringList lines = QString::fromUtf8(names.readAll()).split(QLatin1Char('\n'));
            // A file that ends in a line feed yields one empty piece after the split, which would
            // otherwise be registered as an extra variable.
            if (!lines.isEmpty() && lines.last().isEmpty())
                lines.removeLast();
            // A carriage return before the line feed ends the name too.
            for (QString& line : lines)
                if (line.endsWith(QLatin1Char('\r')))
                    line.chop(1);
            // The nam file holds just the names, one per line. The values are in the .f file with
            // the same base name, and without it there is nothing to register.
            const QString functions = QStringLiteral("%1%2%3.f").arg(info.absolutePath(), QDir::separator(), base);
            if (!QFileInfo::exists(functions))
                return;
            const QVector<IVector3D> dimensions = CSolutionIO::getGridDimensionList(functions);
            if (!blocksMatch(dimensions, blocks))
                return;
            for (int index = 0; index < lines.size(); ++index) {
                // Error flags are registered under the shared error name, unlisted and as integer
                // data. Other names are taken from the file as they stand and registered as
                // listed, non-integer variables.
                const bool error = lines.at(index).contains(QLatin1String("orvel.err"), Qt::CaseInsensitive);
                const qint64 variableId = error ? fileVariableId(prefix + kErrorVariable, record.position, false, false)
                                                : fileVariableId(prefix + lines.at(index), record.position, true, false);
                registerBlocks(functions, dimensions, blocks, variableId, index, timeCode, error);
            }
        }
    };
    for (const SOutputFileRecord& record : extractOutputFileData()) {
        QVector<SZoneBlock> blocks;
        for (int k = 0; k < record.zoneNames.size(); ++k) {
            for (CItem* item : zones) {
                auto* zone = dynamic_cast<CNubraItem*>(item);
                if (!zone || zone->getAnalyzeName() != record.zoneNames.at(k))
                    continue;
                // The range includes both ends, so 0 to 32 gives a size of 33. A range such as 5
                // to 3 gives -1 and is left out, as is a negative start.
                const IVector3D start = record.ijkMinList.at(k);
                const IVector3D end = record.ijkMaxList.at(k);
                const IVector3D size(end.x - start.x + 1, end.y - start.y + 1, end.z - start.z + 1);
                if (start.x >= 0 && start.y >= 0 && start.z >= 0 && size.x >= 0 && size.y >= 0 && size.z >= 0)
                    blocks.append({zone->getItemId(), start, size});
                // The first zone with the name settles the search, even when its range was
                // unusable.
                break;
            }
        }
        if (blocks.isEmpty())
            continue;
        const bool combinedContain = record.hasContainList && record.isCombined;
        // Every definition is looked up under its plain name and again with this prefix. The
        // prefix also goes into the variable names, which keeps the two sets of results apart.
        for (const QString& prefix : {QString(), QStringLiteral("DOVIDEZ-")}) {
            const QString fullName = prefix + record.name;
            const int length = fullName.size();
            // Names that share a prefix lie next to each other in the sorted list, so the walk
            // starts at the first match and stops at the first name without the prefix.
            for (qint64 i = searchPrefixStartIndex(fullName, baseNames, 0, baseNames.size() - 1);
                 i < baseNames.size() && baseNames.at(int(i)).startsWith(fullName); ++i) {
                const QString& base = baseNames.at(int(i));
                const QFileInfo& file = files.at(int(i));
                const int dash = base.indexOf(QLatin1Char('-'), length);
                // The name must end here or go on with a dash. For wing, both wing and wing-200
                // pass, while wing2 has no dash and wing2-200 has its dash at 5 instead of 4.
                if (dash < 0 ? base != fullName : dash != length)
                    continue;
                // Walks back over trailing digits, never into the definition's own name, so a
                // definition called case12 does not yield step 12. For wing-200 this stops at 5
                // and leaves 200 as the step text.
                int digits = base.size();
                while (digits > length && base.at(digits - 1).isDigit())
                    --digits;
                const QString stepText = base.mid(digits);
                bool ok = true;
                const qint64 step = stepText.isEmpty() ? -1 : stepText.toLongLong(&ok);
                // ok turns false when the digits do not fit a 64-bit number, and such a file is
                // skipped. A name without a step has -1 and passes whatever the minimum is.
                if (!ok || (step != -1 && step < minimumStep))
                    continue;
                const double timeCode = step == -1 ? -1.0 : double(step);
                // Exact means the bare name, or the name followed by a dash and at most a step:
                // wing and wing-200, but not wing-cp-200. Names with a middle part are taken only
                // for nam files of definitions that are not a combined contain list.
                const bool exact = base == fullName || digits == length + 1;
                const int kind = suffixes.indexOf(file.suffix());
                if (!exact && !(kind == 0 && !combinedContain))
                    continue;
                if (step != -1)
                    addTimeCode(timeCode, step);
                registerRunFile(file, kind, prefix, base, fullName, stepText, record, blocks, timeCode);
            }
        }
    }

    // Taken after the scan, since the scan adds time codes. Views still at -1.0 move to the first
    // time code, and a view already set to another time stays there.
    const double first = TimeIndexToTimeCode(0);
    for (qint64 view : SimulationManager()->getSimulationViewIdList(getId()))
        if (SimulationManager()->getSimulationTimeCode(view, getId(), true) == -1.0)
            SimulationManager()->setSimulationTimeCode(view, getId(), first);
    return true;
}

void CNubraSimulation::createErrorWarningPack()
{
    // readSolutionData registers this variable when a names file lists the error flags, so it has
    // to run first. Without the variable no packs are made.
    const qint64 variableId = VariableManager()->searchVariable(getId(), kErrorVariable, POSITION_CELL_CENTERS);
    if (variableId == -1)
        return;
    // The flags examined, in the order their packs are made, with their group.
    struct SGroup
    {
        QVector<qint32> codes;
        qint64 mask;
        QColor colour;
        bool visible;
    };
    // Just the first group starts visible; the packs of the other two are created hidden.
    const SGroup groups[] = {
        {{3}, 0x8000, Qt::red, true},
        {{1, 2, 4, 5, 6, 7, 15, 17, 19}, 0x4000, Qt::yellow, false},
        {{8, 9, 10, 11, 12, 18}, 0x10000, Qt::blue, false},
    };
    // Each flag's place in the word, taken once.
    quint32 shift[32] = {};
    // Both tables are indexed by the flag's code, so a code added to a group must stay below 32.
    quint32 bits[32] = {};
    for (const SGroup& group : groups)
        for (qint32 code : group.codes) {
            shift[code] = quint32(getNubraVariableBitStart(NUBRAVariable_e(code)));
            const qint64 amount = getNubraVariableBitAmount(NUBRAVariable_e(code));
            // An amount of 3 gives the mask 7. The full width is handled apart because shifting a
            // 32-bit value by 32 is undefined in C++.
            bits[code] = amount >= 32 ? 0xffffffffu : (1u << amount) - 1u;
        }
    const QVector<qint64> views = SimulationManager()->getSimulationViewIdList(getId());
    QVector<ISolution*> asked;
    for (qint64 zoneId : getItemIdList(ITEM_TYPE_ZONE)) {
        ISolution* solution = SolutionManager()->getSolution(variableId, getId(), zoneId, -1.0, IVector3D(1, 1, 1),
                                                             IVector3D(32000, 32000, 32000));
        if (!solution)
            continue;
        // Noted before the cast is tested, so a solution of another type is still handed back at
        // the end.
        asked.append(solution);
        auto* cells = dynamic_cast<IStructredSolution*>(solution);
        if (!cells)
            continue;
        QMap<qint32, QVector<IVector3D>> lists;
        const IVector3D first = cells->getFirstIJK();
        const IVector3D last = cells->getLastIJK();
        for (long long i = first.x; i <= last.x; ++i)
            for (long long j = first.y; j <= last.y; ++j)
                for (long long k = first.z; k <= last.z; ++k) {
                    const long long ijk[3] = {i, j, k};
                    // One word holds all flags of a cell. A flag counts when its field equals
                    // exactly 1: with shift 4 and mask 7, the word 0x10 gives 1 and the cell is
                    // listed, while 0x20 gives 2 and is not.
                    const quint32 word = quint32(cells->getByteScalar(ijk));
                    for (const SGroup& group : groups)
                        for (qint32 code : group.codes)
                            if (((word >> shift[code]) & bits[code]) == 1u)
                                lists[code].append(IVector3D(i, j, k));
                }
        for (const SGroup& group : groups)
            for (qint32 code : group.codes) {
                // Flags that no cell of the zone carries get no pack.
                if (lists.value(code).isEmpty())
                    continue;
                for (qint64 view : views) {
                    auto* pack = new CCellPackSelectable(group.mask, getId(), view, zoneId, lists.value(code), -1,
                                                         QString());
                    pack->setWireframeColor(group.colour, false);
                    pack->setVisible(group.visible, false);
                }
            }
    }
    // The solutions are given back after the last zone is done, once nothing here reads from them
    // any more.
    for (ISolution* solution : asked)
        SolutionManager()->disposeSolution(solution);
}

// Looks next to path for a force polygon file per zone and shows its polygons in each view. A zone
// whose file is missing, cannot be opened or holds no polygons is skipped, and the result is true
// in all cases.
bool CNubraSimulation::readPolygonData(QString path)
{
    const QVector<qint64> views = SimulationManager()->getSimulationViewIdList(getId());
    const QString directory = QFileInfo(path).absolutePath();
    for (CItem* item : getItemList(ITEM_TYPE_ZONE)) {
        auto* zone = dynamic_cast<CNubraItem*>(item);
        if (!zone)
            continue;
        const QString binaryPath = QStringLiteral("%1/%2.force").arg(directory, zone->getAnalyzeName());
        // The zone's name comes from the log: it must not lead out of the run.
        if (!CGlobalLog::staysInside(binaryPath, directory))
            continue;
        const QString textPath = QStringLiteral("%1.fmt").arg(binaryPath);
        // The binary file wins when both exist; the .fmt text file is the fallback.
        const bool binary = QFileInfo::exists(binaryPath);
        if (!binary && !QFileInfo::exists(textPath))
            continue;
        QFile file(binary ? binaryPath : textPath);
        if (!file.open(binary ? QIODevice::ReadOnly : QIODevice::ReadOnly | QIODevice::Text)) {
            if (DocumentGui())
                DocumentGui()->showCriticalMessage(QObject::tr("Read File"),
                                                   QObject::tr("Failed to open file %1 for reading").arg(file.fileName()));
            continue;
        }
        QVector<QVector<DVector3D>> polygons;
        QStringList labels;
        if (binary)
            CForcePolygonReader::readBinary(file, polygons, labels);
        else
            CForcePolygonReader::readText(file, polygons, labels);
        file.close();
        if (polygons.isEmpty() || views.isEmpty())
            continue;
        QVector<QVector<qint64>> triangles;
        // Triangles are worked out once per zone, outside the loop over views, because they depend
        // on the polygons alone.
        triangles.reserve(polygons.size());
        for (const QVector<DVector3D>& polygon : qAsConst(polygons))
            triangles.append(triangulatePolygon(polygon));
        for (qint64 view : views) {
            auto* pack =
                new CPolygonPackSelectable(0x20000, getId(), view, zone->getItemId(), polygons, triangles, labels);
            pack->setVisible(false, false);
        }
    }
    return true;
}

// ---- Data filters ----------------------------------------------------------

void CNubraSimulation::initializeDataFilter(CDataFilter* filter)
{
    if (!filter)
        return;
    // Flux filters get their variables and are done. Force integration and force distribution
    // filters share the code further down, and a filter of another type is left untouched.
    if (auto* flux = dynamic_cast<CFluxDataFilter*>(filter)) {
        QVector<qint64> ids;
        for (const char* name : {"R", "U", "V", "W"}) {
            // Node data is preferred and cell-centred data is the fallback. A variable found in
            // neither still adds its -1, so the list keeps four entries in the order R, U, V, W.
            qint64 id = VariableManager()->searchVariable(getId(), QLatin1String(name), POSITION_NODES);
            if (id == -1)
                id = VariableManager()->searchVariable(getId(), QLatin1String(name), POSITION_CELL_CENTERS);
            ids.append(id);
        }
        flux->setFluxDataIdList(ids);
        return;
    }
    auto* integration = dynamic_cast<CForceIntegrationDataFilter*>(filter);
    auto* distribution = dynamic_cast<CForceDistributionDataFilter*>(filter);
    if (!integration && !distribution)
        return;
    const QVector<qint64> ids = searchForceDataIdList(getId());
    // A solver value left at "not set" keeps the filter's own value.
    auto giveSetting = [&](const char* key, const char* property) {
        // The marker is also passed as the default, so a setting that is missing and one stored as
        // not set are treated alike.
        const double value = m_solver.getParameterDouble(QLatin1String(key), CSolver::kNotSet);
        if (value != CSolver::kNotSet)
            filter->setPropertyValue(QLatin1String(property), value);
    };
    giveSetting("Reference.ForceSummationPressure", "StaticPressure");
    if (integration) {
        integration->setForceDataIdList(ids);
        // The order fixes the numbering of the filter's properties: 0 is drag, 1 is side and 2 is
        // lift.
        const DVector3D directions[3] = {m_dragDirection, m_sideDirection, m_liftDirection};
        for (int i = 0; i < 3; ++i)
            filter->setPropertyPointValue(QStringLiteral("ProjectDirection%1").arg(i), directions[i]);
        giveSetting("Flow.DynamicPressure", "DynamicPressure");
        giveSetting("Reference.RefArea", "RefArea");
    } else {
        // integration is null here, so the check above guarantees that distribution is not. This
        // filter takes a single direction, the lift.
        distribution->setForceDataIdList(ids);
        filter->setPropertyPointValue(QStringLiteral("ProjectDirection"), m_liftDirection);
    }
}

// ---- Flow values -----------------------------------------------------------

bool CNubraSimulation::getIsGradientAvailable() const { return true; }
bool CNubraSimulation::supportsGradientFunctions() const { return true; }

double CNubraSimulation::getGasGamma() const
{
    // The default covers a missing value and the range test an unusable one; both end at 1.4.
    const double gamma = m_solver.getParameterDouble(QStringLiteral("Flow.Gamma"), 1.4);
    return inside(gamma, 1.0, 100.0) ? gamma : 1.4;
}

double CNubraSimulation::getGasConstant() const
{
    const double r = m_solver.getParameterDouble(QStringLiteral("Flow.R"), 287.22);
    return inside(r, 0.0, 100000.0) ? r : 287.22;
}

bool CNubraSimulation::getIsGasPropertyAssumed() const
{
    // Repeats the ranges of getGasGamma and getGasConstant, and has to change with them, so that
    // it reports true exactly when one of them replaces a stored value. A setting that is merely
    // missing gives its default, which is in range, and does not count as assumed.
    return !inside(m_solver.getParameterDouble(QStringLiteral("Flow.Gamma"), 1.4), 1.0, 100.0) ||
           !inside(m_solver.getParameterDouble(QStringLiteral("Flow.R"), 287.22), 0.0, 100000.0);
}

double CNubraSimulation::getFreeStreamMach() const
{
    // There are two fallbacks: a missing Mach number gives 0.4, while one out of range gives 1.0.
    // A stored 0 therefore yields 1.0, and getIsFreeStreamAssumed reports true for it.
    const double mach = m_solver.getParameterDouble(QStringLiteral("Flow.Mach"), 0.4);
    return inside(mach, 0.0, 100.0) ? mach : 1.0;
}

bool CNubraSimulation::getIsFreeStreamAssumed() const
{
    return !inside(m_solver.getParameterDouble(QStringLiteral("Flow.Mach"), 0.4), 0.0, 100.0);
}

qint64 CNubraSimulation::zoneWindowHitTest(CItem* zone, qint64 i0, qint64 i1, qint64 j0, qint64 j1, qint64 k0,
                                           qint64 k1, double x, double y, double z, double timeCode)
{
    // The cast gives null for a null item as well as for one that is not a zone, and both return
    // -1.
    const auto* nubraZone = dynamic_cast<const CZone*>(zone);
    return nubraZone ? nubraZone->zoneHitTest(x, y, z, i0, i1, j0, j1, k0, k1, timeCode) : -1;
}

// ---- Run settings ----------------------------------------------------------

void CNubraSimulation::setCorePerBoardCount(qint64 count)
{
    // The last argument is the same default that the getter passes, here 1. The pairs below follow
    // the same rule, so the two sides must be changed together.
    setParameter(kCorePerBoardCount, static_cast<long long>(count), 1LL);
}
qint64 CNubraSimulation::getCorePerBoardCount() const { return getParameterInt(kCorePerBoardCount, 1); }
void CNubraSimulation::setBoardCount(qint64 count) { setParameter(kBoardCount, static_cast<long long>(count), 1LL); }
qint64 CNubraSimulation::getBoardCount() const { return getParameterInt(kBoardCount, 1); }
void CNubraSimulation::setCropMethod(qint64 method) { setParameter(kCropMethod, static_cast<long long>(method), 0LL); }
qint64 CNubraSimulation::getCropMethod() const { return getParameterInt(kCropMethod, 0); }
void CNubraSimulation::setCropMaximumPoints(qint64 points)
{
    setParameter(kCropMaximumPoints, static_cast<long long>(points), 0LL);
}
qint64 CNubraSimulation::getCropMaximumPoints() const { return getParameterInt(kCropMaximumPoints, 0); }
// Held in a plain member that the constructor sets to false, not as a parameter like the settings
// around it.
void CNubraSimulation::setIsContinueRun(bool continueRun) { m_bIsContinueRun = continueRun; }
bool CNubraSimulation::getIsContinueRun() const { return m_bIsContinueRun; }
void CNubraSimulation::setIsBatchMode(bool batch) { setParameter(kIsBatchMode, batch, false); }
bool CNubraSimulation::getIsBatchMode() const { return getParameterBool(kIsBatchMode, false); }

qint64 CNubraSimulation::takeInputFileNumber(qint64 itemType)
{
    if (itemType < 0 || itemType >= m_inputFileNumberList.size())
        return 0;
    // Returns the present number and then raises it, so the first call for a type gives 0 and the
    // next gives 1. A type outside the list gives 0 each time and counts nothing.
    return m_inputFileNumberList[static_cast<int>(itemType)]++;
}

void CNubraSimulation::setInputFileNumber(qint64 itemType, qint64 value)
{
    if (itemType >= 0 && itemType < m_inputFileNumberList.size())
        m_inputFileNumberList[static_cast<int>(itemType)] = value;
}

// ---- Derived display objects -----------------------------------------------

qint64 CNubraSimulation::createCoordinateSurface(qint64 viewId, bool show)
{
    const qint64 simulationId = getId();
    auto* surface = new CCoordinateSurfaceSelectable(2, simulationId, viewId, -1, true);
    // Without show the surface is merely created and its id returned, with no subjects, selection
    // or refresh.
    if (show) {
        QVector<qint64> subjects;
        for (ISelectable* s : SelectableManager()->getSelectedSelectableList(viewId, simulationId, -1))
            if (s->getCanAddToCoordinateSurface())
                subjects.append(s->getId());
        // The user's selection decides what the surface refers to. If nothing suitable is
        // selected, the bodies shown in this view stand in.
        if (subjects.isEmpty())
            subjects = bodySubjectIds(viewId);
        surface->getIntersector()->setSubjectIdList(subjects);
        // Works from the subject list, so it must follow setSubjectIdList.
        surface->getIntersector()->initializeBySubjects();
        surface->doubleClicked();
        SelectableManager()->selectOnly(viewId, simulationId, static_cast<ISelectable*>(surface));
        refreshViews();
    }
    return surface->getId();
}

QVector<qint64> CNubraSimulation::bodySubjectIds(qint64 viewId) const
{
    QVector<qint64> subjects;
    for (qint64 bodyId : getItemIdList(ITEM_TYPE_BODY)) {
        // A body can have several display objects in a view, and the first one stands for it. A
        // body with none is left out, so the result may be shorter than the body list or empty.
        const QVector<ISelectable*> bodies =
            SelectableManager()->getItemSelectableList(viewId, getId(), bodyId, kBodyMask);
        if (!bodies.isEmpty())
            subjects.append(bodies.first()->getId());
    }
    return subjects;
}

qint64 CNubraSimulation::createStreamline(qint64 viewId, bool show)
{
    auto* streamline = new CStreamlineSelectable(kStreamlineMask, getId(), viewId, -1, true);
    if (show) {
        streamline->doubleClicked();
        SelectableManager()->selectOnly(viewId, getId(), static_cast<ISelectable*>(streamline));
    }
    // The views are refreshed whether or not show is set, unlike in the two surface methods.
    refreshViews();
    return streamline->getId();
}

qint64 CNubraSimulation::createISOSurface(qint64 viewId, bool show)
{
    auto* iso = new CISOSurfaceSelectable(4, getId(), viewId, -1, true);
    if (show) {
        // The surface is given all zones before doubleClicked is called, so its item list is
        // already in place by then.
        iso->setItemIdList(getItemIdList(ITEM_TYPE_ZONE));
        iso->doubleClicked();
        SelectableManager()->selectOnly(viewId, getId(), static_cast<ISelectable*>(iso));
        refreshViews();
    }
    return iso->getId();
}
