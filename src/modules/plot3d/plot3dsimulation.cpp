// CPlot3DSimulation: file settings, identification, save and display state,
// selectables, selection editing and the point search of a Plot3D document.
#include "modules/plot3d/plot3dsimulation.h"

#include "analysis/analyzeitemmanager.h"
#include "core/documentgui.h"
#include "core/eventturns.h"
#include "core/preferences.h"
#include "core/storedstream.h"
#include "core/transform.h"
#include "io/gridio.h"
#include "io/solutionio.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "model/solutionmanager.h"
#include "modules/plot3d/block.h"
#include "modules/plot3d/plot3ddialog.h"
#include "modules/plot3d/plot3dmodule.h"
#include "selectables/adjacentfaces.h"
#include "selectables/coordinatesurfaceselectable.h"
#include "selectables/extremepointselectable.h"
#include "selectables/isosurfaceselectable.h"
#include "selectables/selectablemanager.h"
#include "selectables/selectiondeletion.h"
#include "selectables/selectablereconciler.h"
#include "selectables/streamlineselectable.h"
#include "selectables/surfaceselectable.h"
#include "simulation/filters/datafilter.h"
#include "simulation/filters/datafiltermanager.h"
#include "simulation/filters/forcedistributiondatafilter.h"
#include "simulation/filters/forceintegrationdatafilter.h"
#include "simulation/forcedataidsearch.h"
#include "simulation/jsonconversion.h"
#include "simulation/planeintersector.h"
#include "simulation/selectable.h"
#include "simulation/simulationmanager.h"
#include "simulation/structuredhitsearch.h"
#include "simulation/widgetmanager.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QSet>

#include <algorithm>
#include <cmath>

// Holds a Plot3D document as a set of stored file settings plus the blocks and registrations
// derived from them. Loading or refreshing a case probes the stored files through the import
// dialog class and passes the resulting packs to updateComputationalData, which creates the blocks
// and registers their grid and solution files. A display is applied after that, because it refers
// to existing blocks. Two members, m_pRebuildPairs and m_nRebuildFirstFileIndex, tell
// updateComputationalData that it is rebuilding known grid/Q pairs and not importing new ones.
// Selectable kinds appear as single-bit masks, with 16 for the blocks.
const QStringList g_sPlot3DItemNameList = {QStringLiteral("Blocks"), QStringLiteral("All")};
const QStringList g_sPlot3DItemTypeSingleNameList = {QStringLiteral("Block"), QStringLiteral("All")};

// The type is the position in the list: 0 gives "Blocks", 1 gives "All", and a value outside gives
// an empty string.
QString getPlot3DItemTypeName(qint64 type)
{
    return type >= 0 && type < g_sPlot3DItemNameList.size() ? g_sPlot3DItemNameList.at(int(type)) : QString();
}

QString getPlot3DItemTypeSingleName(qint64 type)
{
    return type >= 0 && type < g_sPlot3DItemTypeSingleNameList.size() ? g_sPlot3DItemTypeSingleNameList.at(int(type))
                                                                      : QString();
}

QIcon getPlot3DItemTypeIcon(qint64 type)
{
    return type == 0 ? QIcon(QStringLiteral(":/Icons/zone.ico")) : QIcon();
}

namespace {

// These texts are the keys of the document's parameters. loadFromByteArray looks for the files of
// a stored case under them, so a changed text would no longer find what was saved.
const QString kDirectory = QStringLiteral("Directory");
const QString kGridFile = QStringLiteral("GridFile");
const QString kGridFileList = QStringLiteral("GridFileList");
const QString kGridFileIndexList = QStringLiteral("GridFileIndexList");
const QString kQFile = QStringLiteral("QFile");
const QString kQFileList = QStringLiteral("QFileList");
const QString kFunctionFileList = QStringLiteral("FunctionFileList");
// The names of the function files are stored as one flat list, cut into groups by these counts.
const QString kFunctionVariableCountList = QStringLiteral("FunctionVariableCountList");
const QString kFunctionVariableNameList = QStringLiteral("FunctionVariableNameList");
const QString kIsReadTransient = QStringLiteral("IsReadTransient");
const QString kFreeStreamMach = QStringLiteral("FreeStreamMach");
const QString kAngleOfAttack = QStringLiteral("AngleOfAttack");
// The appended grid/Q pairs, one entry per pair in each list; the block
// indices of all pairs follow each other, cut by the counts.
const QString kAppendedGridFileList = QStringLiteral("AppendedGridFileList");
const QString kAppendedQFileList = QStringLiteral("AppendedQFileList");
const QString kAppendedFirstFileIndexList = QStringLiteral("AppendedFirstFileIndexList");
const QString kAppendedBlockCountList = QStringLiteral("AppendedBlockCountList");
const QString kAppendedBlockIndexList = QStringLiteral("AppendedBlockIndexList");

QVector<ISelectable*> selected(qint64 viewId, qint64 simulationId, qint64 mask)
{
    return SelectableManager()->getSelectedSelectableList(viewId, simulationId, mask);
}

bool readOk(const QDataStream& stream)
{
    return stream.status() == QDataStream::Ok;
}

// The view's selectables of one kind per item, in list order, from one pass.
QHash<qint64, QVector<ISelectable*>> selectablesByItem(qint64 viewId, qint64 simulationId, qint64 type)
{
    QHash<qint64, QVector<ISelectable*>> map;
    for (ISelectable* s : SelectableManager()->getSelectableList(viewId, simulationId, type, false))
        map[s->getItemId()].append(s);
    return map;
}

// The face, surface and boundary surface lists of every block of a view,
// each from one pass, for loading many blocks at once.
struct SBlockLists
{
    QHash<qint64, QVector<ISelectable*>> faces;
    QHash<qint64, QVector<ISelectable*>> surfaces;
    QHash<qint64, QVector<ISelectable*>> boundaries;

    // The lists are a snapshot. Selectables created or deleted later are not reflected, so build
    // this directly before the loop over the blocks.
    SBlockLists(qint64 viewId, qint64 simulationId)
        : faces(selectablesByItem(viewId, simulationId, 8)), surfaces(selectablesByItem(viewId, simulationId, 1)),
          boundaries(selectablesByItem(viewId, simulationId, 128))
    {
    }
    // An item without selectables of a kind gets an empty list for it.
    CBlock::SViewSelectables of(qint64 itemId) const
    {
        return {faces.value(itemId), surfaces.value(itemId), boundaries.value(itemId)};
    }
};

} // namespace

CPlot3DSimulation::CPlot3DSimulation() : CPlot3DSimulation(1) {}

CPlot3DSimulation::CPlot3DSimulation(qint64 moduleType) : ISimulation(moduleType)
{
    m_bSkipDisplayRestore = false;
    m_fieldViewRestartFile.clear();
    setName(QStringLiteral("Plot3D"));
}

// The blocks are deleted while this class is still complete. In the base class destructor, virtual
// calls would no longer reach the overrides here.
CPlot3DSimulation::~CPlot3DSimulation()
{
    destroyItems();
}

void CPlot3DSimulation::destroyItems()
{
    // The list is emptied before the deletion starts, so that code running in an item's destructor
    // finds no items instead of half-deleted ones.
    const QVector<CItem*> items = m_itemList;
    m_itemList.clear();
    deleteLastFirst(items);
}

// Takes the list away in the same manner as destroyItems; the flag to deleteLastFirst is the
// difference.
void CPlot3DSimulation::deleteItemsAhead()
{
    const QVector<CItem*> items = m_itemList;
    m_itemList.clear();
    deleteLastFirst(items, true);
}

// ---- File settings ---------------------------------------------------------

void CPlot3DSimulation::setGridFile(const QString& path) { setParameter(kGridFile, path, QString()); }
QString CPlot3DSimulation::getGridFile() const { return getParameterString(kGridFile, QString()); }
void CPlot3DSimulation::setGridFileList(const QStringList& paths) { setParameter(kGridFileList, paths, QStringList()); }
QStringList CPlot3DSimulation::getGridFileList() const { return getParameterStringList(kGridFileList, QStringList()); }
// The parameter calls take long long vectors, so the indices are copied into one here and back in
// the getter.
void CPlot3DSimulation::setGridFileIndexList(const QVector<qint64>& indices)
{
    setParameter(kGridFileIndexList, QVector<long long>(indices.begin(), indices.end()), QVector<long long>());
}
QVector<qint64> CPlot3DSimulation::getGridFileIndexList() const
{
    const QVector<long long> list = getParameterIntList(kGridFileIndexList, QVector<long long>());
    return QVector<qint64>(list.begin(), list.end());
}
void CPlot3DSimulation::setQFile(const QString& path) { setParameter(kQFile, path, QString()); }
QString CPlot3DSimulation::getQFile() const { return getParameterString(kQFile, QString()); }
void CPlot3DSimulation::setQFileList(const QStringList& paths) { setParameter(kQFileList, paths, QStringList()); }
QStringList CPlot3DSimulation::getQFileList() const { return getParameterStringList(kQFileList, QStringList()); }
void CPlot3DSimulation::setFunctionFileList(const QStringList& paths)
{
    setParameter(kFunctionFileList, paths, QStringList());
}
QStringList CPlot3DSimulation::getFunctionFileList() const
{
    return getParameterStringList(kFunctionFileList, QStringList());
}
void CPlot3DSimulation::setIsReadTransient(bool transient) { setParameter(kIsReadTransient, transient, true); }
// A case without this entry counts as transient.
bool CPlot3DSimulation::getIsReadTransient() const { return getParameterBool(kIsReadTransient, true); }

QVector<QStringList> CPlot3DSimulation::getFunctionVariableNameList() const
{
    const QVector<long long> counts = getParameterIntList(kFunctionVariableCountList, QVector<long long>());
    const QStringList names = getParameterStringList(kFunctionVariableNameList, QStringList());
    QVector<QStringList> groups;
    // Runs on across the groups and is not reset between them.
    int next = 0;
    // With the counts {2, 1} and the names a, b, c the groups are {a, b} and {c}. A zero or
    // negative count gives an empty group, which keeps the later groups at their positions.
    for (long long count : counts) {
        QStringList group;
        // A count larger than the names gives empty names; it is bounded by
        // what a list can hold.
        for (long long n = 0; n < count && n < (1 << 24); ++n, ++next)
            group.append(next < names.size() ? names.at(next) : QString());
        groups.append(group);
    }
    return groups;
}

// Puts the five parallel lists together again, the counterpart of setAppendedPairList.
QVector<CPlot3DSimulation::SAppendedPair> CPlot3DSimulation::getAppendedPairList() const
{
    const QStringList grids = getParameterStringList(kAppendedGridFileList, QStringList());
    const QStringList qs = getParameterStringList(kAppendedQFileList, QStringList());
    const QVector<long long> firsts = getParameterIntList(kAppendedFirstFileIndexList, QVector<long long>());
    const QVector<long long> counts = getParameterIntList(kAppendedBlockCountList, QVector<long long>());
    const QVector<long long> indices = getParameterIntList(kAppendedBlockIndexList, QVector<long long>());
    QVector<SAppendedPair> pairs;
    int next = 0;
    // The grid list decides how many pairs there are. Shorter lists are read with value(), so a
    // missing entry becomes an empty Q file, a first index of -1 or a count of 0.
    for (int n = 0; n < grids.size(); ++n) {
        SAppendedPair pair;
        pair.gridFile = grids.at(n);
        pair.qFile = qs.value(n);
        pair.firstFileIndex = firsts.value(n, -1);
        const long long count = counts.value(n, 0);
        // With the counts {2, 3} and the indices {0, 1, 0, 1, 2} the first pair gets {0, 1} and
        // the second {0, 1, 2}. The position advances even for a pair that is dropped below, which
        // keeps the following pairs aligned.
        for (long long k = 0; k < count && next < indices.size(); ++k)
            pair.blockIndices.append(indices.at(next++));
        // A pair whose record is cut short cannot be placed again.
        if (pair.firstFileIndex >= 0)
            pairs.append(pair);
    }
    return pairs;
}

// Writes the five lists together so that they stay in step. An empty vector clears the record.
void CPlot3DSimulation::setAppendedPairList(const QVector<SAppendedPair>& pairs)
{
    QStringList grids;
    QStringList qs;
    QVector<long long> firsts;
    QVector<long long> counts;
    QVector<long long> indices;
    for (const SAppendedPair& pair : pairs) {
        grids << pair.gridFile;
        qs << pair.qFile;
        firsts << pair.firstFileIndex;
        // Without the count the reader could not tell where one pair's indices end in the flat
        // list.
        counts << pair.blockIndices.size();
        indices += pair.blockIndices;
    }
    setParameter(kAppendedGridFileList, grids, QStringList());
    setParameter(kAppendedQFileList, qs, QStringList());
    setParameter(kAppendedFirstFileIndexList, firsts, QVector<long long>());
    setParameter(kAppendedBlockCountList, counts, QVector<long long>());
    setParameter(kAppendedBlockIndexList, indices, QVector<long long>());
}

// The index is the one createBlock stores, which for an appended block includes the offset of its
// pair. The search is linear and gives -1 when no block has the index; loops over many blocks use
// a map instead.
qint64 CPlot3DSimulation::getBlockId(qint64 fileIndex) const
{
    for (CItem* item : getItemList(0))
        if (item->getParameterInt(QStringLiteral("Grid.FileIndex"), -1) == fileIndex)
            return item->getItemId();
    return -1;
}

QVector<CItem*> CPlot3DSimulation::getItemListSorted() const { return getItemList(0); }

// ---- Small operations ------------------------------------------------------

QIcon CPlot3DSimulation::getTabIcon() const { return QIcon(QStringLiteral(":/Icons/analyze.png")); }

bool CPlot3DSimulation::allowSelection() const
{
    return Preferences()->m_bHighlightSelectInAnalyze || Preferences()->m_bHighlightSelectOutline;
}

bool CPlot3DSimulation::allowHighlight() const { return allowSelection(); }
double CPlot3DSimulation::getDispVersion() const { return 1.0; }
bool CPlot3DSimulation::getIsStateIncludingData() const { return false; }
QString CPlot3DSimulation::startClosingSimulation() { return QString(); }
bool CPlot3DSimulation::getIsGradientAvailable() const { return true; }
bool CPlot3DSimulation::supportsGradientFunctions() const { return true; }

// A missing value, zero, a negative number, 100 or more and NaN fail the range test and give 1.0.
// A stored 0.8 comes back unchanged.
double CPlot3DSimulation::getFreeStreamMach() const
{
    const double mach = getParameterDouble(kFreeStreamMach, 0.0);
    return (mach > 0.0 && mach < 100.0) ? mach : 1.0;
}

// The range has to match the one in getFreeStreamMach, since this tells whether that method fell
// back to 1.0.
bool CPlot3DSimulation::getIsFreeStreamAssumed() const
{
    const double mach = getParameterDouble(kFreeStreamMach, 0.0);
    return !(mach > 0.0 && mach < 100.0);
}

// Deletes the blocks but leaves the file settings, so the data can be built again from them.
void CPlot3DSimulation::releaseMemory() { destroyItems(); }

// Rebuilds from whatever the probe found, without a refusal. Loading uses this and records the
// blocks that were lost afterwards, whereas refreshFromFiles checks before it touches anything.
bool CPlot3DSimulation::refreshComputationalDomain()
{
    const QVector<SAppendedPair> pairs = getAppendedPairList();
    CPlot3DDialog dialog(nullptr);
    probeStoredFiles(dialog, pairs);
    rebuildFrom(dialog, pairs);
    return true;
}

bool CPlot3DSimulation::refreshFromFiles()
{
    const QVector<SAppendedPair> pairs = getAppendedPairList();
    CPlot3DDialog dialog(nullptr);
    // The probe fills just the dialog object. The document is unchanged until rebuildFrom, so a
    // refusal can return here with nothing to restore.
    probeStoredFiles(dialog, pairs);
    QString title;
    const QString refusal = dialog.storedFilesRefusal(&title);
    if (!refusal.isEmpty()) {
        TellUser(IDocumentGui::ICON_CRITICAL, QStringLiteral("Refresh Simulation"),
                 QStringLiteral("The simulation was not refreshed and keeps what it held.\n%1").arg(refusal));
        return false;
    }
    rebuildFrom(dialog, pairs);
    return true;
}

void CPlot3DSimulation::probeStoredFiles(CPlot3DDialog& dialog, const QVector<SAppendedPair>& pairs) const
{
    // Entry 0 is the case's own grid and Q file, and the pair n follows at n + 1. rebuildFrom
    // counts on this offset when it picks the packs.
    QStringList grids = {getGridFile()};
    QStringList qs = {getQFile()};
    for (const SAppendedPair& pair : pairs) {
        grids << pair.gridFile;
        qs << pair.qFile;
    }
    // Without pairs the single-file form of setData is used, and rebuildFrom makes the same
    // distinction when it reads the packs back.
    if (pairs.isEmpty())
        dialog.setData(getGridFile(), getGridFileIndexList(), getQFile(), getFunctionFileList(),
                       getFunctionVariableNameList(), getIsReadTransient());
    else
        dialog.setData(grids, getGridFileIndexList(), qs, getFunctionFileList(), getFunctionVariableNameList(),
                       getIsReadTransient());
}

// Registers the case's own files first, as a replacement, and then each appended pair on top, in
// recorded order. The pairs have to come second because the first call resets the file lists and
// time codes that they extend.
void CPlot3DSimulation::rebuildFrom(const CPlot3DDialog& dialog, const QVector<SAppendedPair>& pairs)
{
    const bool transient = dialog.getIsTransient();
    const QVector<CDataPack> gridPacks = dialog.getGridInfoList();
    const QVector<CDataPack> qPacks = dialog.getQInfoList();
    // With pairs the first pair's own packs: the dialog's combined pack
    // would list every grid file for the first pair's blocks.
    m_pRebuildPairs = &pairs;
    updateComputationalData(pairs.isEmpty() ? dialog.getPlot3DInfo() : gridPacks.value(0),
                            pairs.isEmpty() ? dialog.getQInfo() : qPacks.value(0), dialog.getFunctionInfoList(),
                            transient, false);
    // Cleared right after the call. A later import would otherwise be taken for a rebuild and keep
    // the old pairs' record, and the pointer refers to the caller's vector.
    m_pRebuildPairs = nullptr;
    for (int n = 0; n < pairs.size(); ++n) {
        // Pack 0 belongs to the case's own files, hence the offset.
        CDataPack grid = gridPacks.value(n + 1);
        // An absent pack is an empty default one without a file name, so a grid that was not found
        // is passed over here.
        if (grid.getParameterString(QStringLiteral("FileName"), QString()).isEmpty())
            continue;
        // The recorded indices replace the pack's own, so that the pair comes back with the blocks
        // it was imported with.
        grid.setParameter(QStringLiteral("FileIndexList"), pairs[n].blockIndices, QVector<long long>());
        // Switches updateComputationalData to reusing blocks. With a first index of 10 and the
        // indices {0, 2} it looks for the blocks numbered 10 and 12.
        m_nRebuildFirstFileIndex = pairs[n].firstFileIndex;
        updateComputationalData(grid, qPacks.value(n + 1), {}, transient, true);
        // Back to -1, so that the next append is treated as a new pair.
        m_nRebuildFirstFileIndex = -1;
    }
    // Pairs whose grid file is gone are not registered, and stay recorded.
    setAppendedPairList(pairs);
}

bool CPlot3DSimulation::openDisplayFilesDialog(qint64 viewId)
{
    // The case's own dialog, as File > Import > Plot3D... opens it.
    CPlot3DModule::importPlot3DCommand(this, viewId);
    return true;
}

bool CPlot3DSimulation::checkItemByteArray(const QByteArray& bytes, double version, qint64& itemId,
                                           qint64& dataKey, qint64& itemType, qint64& itemKind) const
{
    CStoredStream stream(bytes);
    QByteArray inner;
    QString path;
    // The path is read just to confirm that the bytes are complete; the item data lies in the
    // inner array.
    stream >> inner >> path;
    return readOk(stream) && CItem::checkByteArray(inner, version, itemId, dataKey, itemType, itemKind);
}

// Block items are the one kind this document creates; another type gives -1. An item id of -1 asks
// for a fresh id, and an index outside the list appends the block at its end.
qint64 CPlot3DSimulation::createItem(qint64 type, qint64, bool withSelectable, qint64 index, qint64 itemId,
                                     qint64 subItemId)
{
    if (type != 0)
        return -1;
    auto* block = new CBlock;
    if (itemId == -1)
        itemId = generateItemId();
    block->setItemId(itemId);
    block->setDataKey(subItemId);
    block->setSimulationId(getId());
    if (index < 0 || index > m_itemList.size())
        index = m_itemList.size();
    m_itemList.insert(int(index), block);
    // Comes after the ids are set and the block is in the list, so the selectable is made for a
    // block that can be looked up.
    if (withSelectable)
        block->createSelectable(-1);
    return itemId;
}

// ---- Identification and save bytes ----------------------------------------

void CPlot3DSimulation::writeIdentification(QDataStream& stream) const
{
    // The field order is a contract. CPlot3DModule reads the first two fields, type and path, to
    // find the case file, and isMatchIdentification reads the whole sequence. A field inserted or
    // moved here has to change in those readers too.
    stream << qint64(getModuleType()) << getFilePath() << getParameterString(kDirectory, QString()) << getGridFile();
    const QVector<qint64> indices = getGridFileIndexList();
    // A list is preceded by its length as a 32-bit number, which the matching code compares before
    // it reads the entries.
    stream << qint32(indices.size());
    for (qint64 v : indices)
        stream << qint64(v);
    stream << getQFile();
    const QStringList functions = getFunctionFileList();
    stream << qint32(functions.size());
    for (const QString& f : functions)
        stream << f;
    const QVector<QStringList> groups = getFunctionVariableNameList();
    stream << qint32(groups.size());
    for (const QStringList& group : groups) {
        stream << qint32(group.size());
        for (const QString& name : group)
            stream << name;
    }
    stream << quint8(getIsReadTransient() ? 1 : 0);
}

QByteArray CPlot3DSimulation::saveIdentification() const
{
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    writeIdentification(stream);
    return bytes;
}

bool CPlot3DSimulation::isMatchIdentification(QByteArray bytes) const
{
    // Field by field: the first difference or unreadable field ends the match.
    CStoredStream stream(bytes);
    // Advances the stream by one string. After a mismatch the stream position no longer matters,
    // since the callers return at once.
    auto sameString = [&](const QString& current) {
        QString stored;
        stream >> stored;
        return readOk(stream) && stored == current;
    };
    qint64 moduleType = 0;
    stream >> moduleType;
    if (!readOk(stream) || moduleType != getModuleType())
        return false;
    // The operands stand in the order in which the fields were written, and evaluation stops at
    // the first mismatch.
    if (!sameString(getFilePath()) || !sameString(getParameterString(kDirectory, QString())) ||
        !sameString(getGridFile()))
        return false;
    const QVector<qint64> indices = getGridFileIndexList();
    qint32 count = 0;
    stream >> count;
    // The stored count is compared with the present one before the loop, which then runs over the
    // present list. A damaged count therefore cannot drive the reading.
    if (!readOk(stream) || count != indices.size())
        return false;
    for (qint64 v : indices) {
        qint64 stored = 0;
        stream >> stored;
        if (!readOk(stream) || stored != v)
            return false;
    }
    if (!sameString(getQFile()))
        return false;
    const QStringList functions = getFunctionFileList();
    stream >> count;
    if (!readOk(stream) || count != functions.size())
        return false;
    for (const QString& f : functions)
        if (!sameString(f))
            return false;
    const QVector<QStringList> groups = getFunctionVariableNameList();
    stream >> count;
    if (!readOk(stream) || count != groups.size())
        return false;
    for (const QStringList& group : groups) {
        stream >> count;
        if (!readOk(stream) || count != group.size())
            return false;
        for (const QString& name : group)
            if (!sameString(name))
                return false;
    }
    quint8 transient = 0;
    stream >> transient;
    return readOk(stream) && transient == (getIsReadTransient() ? 1 : 0);
}

QByteArray CPlot3DSimulation::saveToByteArray() const
{
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    // The base class bytes are stored as one array with its length, which loadFromByteArray takes
    // out whole before it hands them back to the base class.
    stream << ISimulation::saveToByteArray();
    return bytes;
}

// Restores the parameters, builds the data from the files they name and then looks for a display.
// The order matters: the blocks do not exist until refreshComputationalDomain has run.
bool CPlot3DSimulation::loadFromByteArray(QByteArray bytes, double version)
{
    CStoredStream stream(bytes);
    QByteArray inner;
    stream >> inner;
    if (!readOk(stream) || !ISimulation::loadFromByteArray(inner, version))
        return false;
    createSelectable(-1, -1);
    // Comes before the paths are read below, so that the rest of the load works with the locations
    // it settled on.
    locateCaseDataFiles();
    // A case without a directory takes the folder of its grid file.
    if (getParameterString(kDirectory, QString()).isEmpty() && !getGridFile().isEmpty())
        setParameter(kDirectory, QFileInfo(getGridFile()).absolutePath(), QString());
    // The data first, so that a display chosen below finds every block with
    // its grid; the function files keep their stored names.
    m_bDisplayRestoredOnLoad = false;
    // Copies of the stored settings. The rebuild overwrites them with what it really found, for
    // instance without the indices of missing blocks, and recordLostBlocks needs the earlier
    // values to compare.
    const QString storedGrid = getGridFile();
    const QVector<qint64> storedBlocks = getGridFileIndexList();
    const QVector<SAppendedPair> storedPairs = getAppendedPairList();
    if (!refreshComputationalDomain())
        return false;
    recordLostBlocks(storedGrid, storedBlocks, storedPairs);
    loadCompanionBoundaryFiles();
    // A case that lost data has no display to choose yet: that comes when
    // the user has located its files.
    if (getIsLoadingCaseFile() && !getLoadProblems().isEmpty())
        return true;
    // The first view for which a display is restored ends the search. The flag is what
    // startOpenSimulation hands to the file code, so that this display is kept.
    for (qint64 view : SimulationManager()->getSimulationViewIdList(getId())) {
        if (restoreDisplayFromFile(view)) {
            m_bDisplayRestoredOnLoad = true;
            break;
        }
    }
    return true;
}

// ---- Data filters ----------------------------------------------------------

void CPlot3DSimulation::initializeDataFilter(CDataFilter* filter)
{
    if (!filter)
        return;
    const DataFilterType_e type = filter->getDataFilterType();
    // Filters other than the two force filters are left as they are.
    if (type != DATAFILTER_FORCE_DISTRIBUTION && type != DATAFILTER_FORCE_INTEGRATION)
        return;
    const QVector<qint64> ids = searchForceDataIdList(getId());
    if (auto* integration = dynamic_cast<CForceIntegrationDataFilter*>(filter)) {
        integration->setForceDataIdList(ids);
    } else if (auto* distribution = dynamic_cast<CForceDistributionDataFilter*>(filter)) {
        distribution->setForceDataIdList(ids);
        // The angle is stored in radians. Zero gives the direction (0, 0, 1), and a quarter turn
        // gives (-1, 0, 0).
        const double a = getParameterDouble(kAngleOfAttack, 0.0);
        distribution->setPropertyPointValue(QStringLiteral("ProjectDirection"),
                                            DVector3D(-std::sin(a), 0.0, std::cos(a)));
    }
}

// ---- Display state in bytes ------------------------------------------------

QByteArray CPlot3DSimulation::saveDispToByteArray(qint64 viewId) const
{
    // No view means the display bytes kept with the document and not a fresh record.
    if (viewId == -1)
        return getSavedDisplayBytes();
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    const qint64 simulationId = getId();
    const QVector<CItem*> blocks = getItemList(0);
    // The record is a fixed sequence: blocks, coordinate surfaces, ISO surfaces, extreme points,
    // streamlines, with no tags between the sections. CPlot3DDisplayRecord::parse reads it back,
    // so the order and the number of fields must stay in agreement with it.
    stream << qint64(blocks.size());
    for (CItem* block : blocks) {
        stream << block->saveIdentification() << block->saveDispToByteArray(viewId);
        // In a scope of turns the window's events run between two slices.
        CEventTurns::take();
    }
    CSelectableManager* manager = SelectableManager();
    const QVector<ISelectable*> coordinates = manager->getSelectableList(viewId, simulationId, 2, false);
    stream << qint64(coordinates.size());
    for (ISelectable* s : coordinates) {
        auto* surface = dynamic_cast<CCoordinateSurfaceSelectable*>(s);
        CPlaneIntersector* cut = surface ? surface->getIntersector() : nullptr;
        // A selectable without a cutting plane still writes the same number of fields, here with
        // the normal (1, 0, 0), offset 0 and range -1 to 1. Leaving them out would shift
        // everything that follows.
        const DVector3D n = cut ? cut->m_planeNormal : DVector3D(1, 0, 0);
        // The components are rounded to float precision but written as doubles, so 0.1 is stored
        // as about 0.10000000149.
        stream << double(float(n.x)) << double(float(n.y)) << double(float(n.z));
        stream << (cut ? cut->m_dPlaneOffset : 0.0);
        stream << (cut ? cut->m_planeRange.x() : -1.0) << (cut ? cut->m_planeRange.y() : 1.0);
        stream << s->saveDispToByteArray();
    }
    QVector<SStoredIsoSurface> isos;
    for (ISelectable* s : manager->getSelectableList(viewId, simulationId, 4, false))
        isos.append(CSelectableReconciler::saveIsoSurface(s, [this](qint64 id) { return getItem(id, -1); }));
    DisplayRecordStream::writeIsoSurfaces(stream, isos);
    // Extreme points (32) go before streamlines (64).
    for (qint64 type : {32, 64}) {
        const QVector<ISelectable*> list = manager->getSelectableList(viewId, simulationId, type, false);
        stream << qint64(list.size());
        for (ISelectable* s : list)
            stream << s->saveDispToByteArray();
    }
    return bytes;
}

// Empty bytes mean that there is nothing to apply and count as success. The whole record is parsed
// before anything changes, so an unreadable one leaves the view as it was.
bool CPlot3DSimulation::loadDispFromByteArray(QByteArray bytes, qint64 viewId, double version)
{
    if (bytes.isEmpty())
        return true;
    CPlot3DDisplayRecord state;
    if (!CPlot3DDisplayRecord::parse(bytes, state))
        return false;
    return applyDisplayState(state, viewId, version);
}

// Does the same as loadDispFromByteArray, but the caller supplies the view's present display as
// well. The comparison per block can then use those bytes and need not save every block again.
bool CPlot3DSimulation::loadDispOverByteArray(const QByteArray& bytes, const QByteArray& current, qint64 viewId,
                                              double version)
{
    if (bytes.isEmpty())
        return true;
    CPlot3DDisplayRecord state;
    CPlot3DDisplayRecord now;
    if (!CPlot3DDisplayRecord::parse(bytes, state))
        return false;
    // Unreadable present bytes are no failure: the blocks then fall back to saving their display
    // for the comparison.
    if (!CPlot3DDisplayRecord::parse(current, now))
        now.blocks.clear();
    return applyDisplayState(state, viewId, version, itemDisplays(getItemList(0), now.blocks));
}

// Applies the blocks first and then the free selectables of the view, kind by kind. A false result
// comes from the later part, when the blocks may already have taken on the new display.
bool CPlot3DSimulation::applyDisplayState(const CPlot3DDisplayRecord& state, qint64 viewId, double version,
                                          const QHash<const CItem*, QByteArray>& current)
{
    const qint64 simulationId = getId();
    const SBlockLists lists(viewId, simulationId);
    for (const CPlot3DDisplayRecord::SBlock& b : state.blocks) {
        // A recorded block that no longer exists in the document is passed over, and the rest of
        // the record still applies.
        CItem* item = getItem(searchItem(b.identification), -1);
        if (!item)
            continue;
        const auto had = current.constFind(item);
        // A block whose display is unchanged is skipped, so in a case of thousands of blocks the
        // work is limited to those that differ.
        if (b.display == (had != current.constEnd() ? *had : item->saveDispToByteArray(viewId)))
            continue;
        if (auto* block = dynamic_cast<CBlock*>(item))
            block->loadDispFromByteArray(b.display, viewId, version, lists.of(block->getItemId()),
                                         had != current.constEnd() ? *had : QByteArray());
        else
            item->loadDispFromByteArray(b.display, viewId, version);
        // In a scope of turns (an undo's load of thousands of blocks) the
        // window's events run between two slices.
        CEventTurns::take();
    }

    // Goes through the view's present coordinate surfaces in order and reuses them for the
    // recorded ones, creating a new one where they run out.
    CSelectableReconciler coordinates(viewId, simulationId, 2);
    for (int n = 0; n < state.coordinates.size(); ++n) {
        auto* surface = dynamic_cast<CCoordinateSurfaceSelectable*>(coordinates.reuseOrCreate(n, [&]() {
            return (new CCoordinateSurfaceSelectable(2, simulationId, viewId, -1, true))->getId();
        }));
        if (!surface)
            return false;
        const CPlot3DDisplayRecord::SCoordinate& c = state.coordinates[n];
        // The plane is set before the surface's own display bytes are loaded.
        CSelectableReconciler::loadCoordinatePlane(surface->getIntersector(), c.normal, c.value, c.rangeMin, c.rangeMax);
        surface->loadDispFromByteArray(c.display, version);
    }
    // With three surfaces in the view and two in the record, the third is removed here.
    coordinates.removeRest();

    CSelectableReconciler isos(viewId, simulationId, 4);
    if (!isos.loadIsoSurfaces(state.isos, version,
                              [this](const QByteArray& identification) { return searchItem(identification); }))
        return false;

    CSelectableReconciler extremes(viewId, simulationId, 32);
    extremes.loadExtremePoints(state.extremes, version, [&]() { return createExtremePoint(viewId, false); });

    // A record without a streamline section says nothing about them, so the view's streamlines
    // stay. An empty section is different and goes through the reconciler.
    if (!state.hasStreamlines)
        return true;
    CSelectableReconciler streamlines(viewId, simulationId, 64);
    return streamlines.loadStreamlines(state.streamlines, version, [&]() { return newStreamline(viewId); });
}

// Used by both ways of loading a display. It creates the streamline without the double click and
// the selection that a user's command adds.
qint64 CPlot3DSimulation::newStreamline(qint64 viewId)
{
    const qint64 id = (new CStreamlineSelectable(64, getId(), viewId, -1, true))->getId();
    refreshViews();
    return id;
}

// ---- Display state in JSON -------------------------------------------------

QJsonObject CPlot3DSimulation::saveDispToJson(qint64 viewId)
{
    const qint64 simulationId = getId();
    QJsonObject disp;
    QJsonArray blocks;
    for (CItem* block : getItemList(0)) {
        // The block's name is what loadDispFromJson searches for, so of two blocks with the same
        // name the first one found receives both entries.
        blocks.append(QJsonObject{{QStringLiteral("blockName"), block->getName(0)},
                                  {QStringLiteral("disp"), block->saveDispToJson(viewId)}});
        // In a scope of turns the window's events run between two slices.
        CEventTurns::take();
    }
    disp.insert(QStringLiteral("meshBlocks"), blocks);
    CSelectableReconciler::saveViewSelectablesJson(disp, viewId, simulationId, {2, 64, 4, 32},
                                                   [this](qint64 id) { return getItem(id, -1); });
    return disp;
}

CItem* CPlot3DSimulation::firstItemNamed(const QString& name) const
{
    // Goes through items of every type in list order, so the first of several equal names wins.
    for (CItem* item : getItemList(-1))
        if (item->getName(0) == name)
            return item;
    return nullptr;
}

// Accepts what saveDispToJson writes and also a second form, in which blocks are found by
// identification and displays are byte arrays in base64. Blocks come first, then the free
// selectables of the view.
bool CPlot3DSimulation::loadDispFromJson(const QJsonObject& disp, qint64 viewId, double version)
{
    const qint64 simulationId = getId();
    // One pass over the items for every name lookup of the load.
    const QHash<QString, CItem*> byName = CSelectableReconciler::firstItemByName(getItemList(-1));
    const SBlockLists lists(viewId, simulationId);
    // saveDispToJson writes "meshBlocks"; "blocks" is read when that key is absent.
    const QString blocksKey = disp.contains(QStringLiteral("meshBlocks")) ? QStringLiteral("meshBlocks")
                                                                          : QStringLiteral("blocks");
    for (const QJsonValue& value : disp.value(blocksKey).toArray()) {
        const QJsonObject element = value.toObject();
        CItem* item = nullptr;
        if (element.contains(QStringLiteral("blockName")))
            item = byName.value(element.value(QStringLiteral("blockName")).toString(), nullptr);
        // The identification is tried when there is no name or when the name finds no block.
        if (!item && element.contains(QStringLiteral("identification"))) {
            const QByteArray identification = QByteArray::fromBase64(
                element.value(QStringLiteral("identification")).toString().toLatin1());
            item = getItem(searchItem(identification), -1);
        }
        if (!item)
            continue;
        const QJsonValue blockDisp = element.value(QStringLiteral("disp"));
        auto* block = dynamic_cast<CBlock*>(item);
        const CBlock::SViewSelectables selectables =
            block ? lists.of(block->getItemId()) : CBlock::SViewSelectables();
        // An object is the readable form of the display. Anything else is taken as base64 text of
        // the byte form.
        if (blockDisp.isObject()) {
            if (block)
                block->loadDispFromJson(blockDisp.toObject(), viewId, version, selectables);
            else
                item->loadDispFromJson(blockDisp.toObject(), viewId, version);
        } else {
            const QByteArray bytes = QByteArray::fromBase64(blockDisp.toString().toLatin1());
            // As with the byte record, an unchanged block is skipped.
            if (bytes == item->saveDispToByteArray(viewId))
                continue;
            if (block)
                block->loadDispFromByteArray(bytes, viewId, version, selectables);
            else
                item->loadDispFromByteArray(bytes, viewId, version);
        }
        // Thousands of blocks take a while: in a scope of turns the window's
        // events run between two slices.
        CEventTurns::take();
    }

    CSelectableReconciler coordinates(viewId, simulationId, 2);
    const QJsonArray coordinateArray = disp.value(QStringLiteral("coordinateSurfaces")).toArray();
    for (int n = 0; n < coordinateArray.size(); ++n) {
        const QJsonObject element = coordinateArray.at(n).toObject();
        auto* surface = dynamic_cast<CCoordinateSurfaceSelectable*>(coordinates.reuseOrCreate(n, [&]() {
            return (new CCoordinateSurfaceSelectable(2, simulationId, viewId, -1, true))->getId();
        }));
        if (!surface)
            return false;
        CPlaneIntersector* cut = surface->getIntersector();
        // The parts of the plane depend on each other, so they are applied in the order normal,
        // range, value. Without a normal the range and the value are not looked at, and the plane
        // stays as it is.
        if (element.contains(QStringLiteral("planeNormal"))) {
            cut->setPlane(jsonArrayToVector(element.value(QStringLiteral("planeNormal")).toArray()),
                          cut->m_dPlaneOffset);
            if (element.contains(QStringLiteral("planeRange"))) {
                const QPointF range = pointFromJson(element.value(QStringLiteral("planeRange")).toArray());
                cut->m_planeRange = range;
                // Brings the old offset into the new range. With the range -1 to 1 and an offset
                // of 3, min gives 1 and max keeps it at 1.
                cut->setPlane(cut->m_planeNormal,
                              std::max(range.x(), std::min(range.y(), cut->m_dPlaneOffset)));
            }
            // An explicit value comes last and replaces the offset that was fitted to the range.
            if (element.contains(QStringLiteral("planeValue")))
                cut->setPlane(cut->m_planeNormal, element.value(QStringLiteral("planeValue")).toDouble(0.0));
        }
        surface->loadDispFromJson(element.value(QStringLiteral("selectable")).toObject(), version);
        // A surface that names no subjects cuts the blocks of the view.
        if (cut->m_subjectIdList.isEmpty()) {
            cut->setSubjectIdList(blockMainSelectableIds(viewId));
        }
    }
    coordinates.removeRest();

    CSelectableReconciler streamlines(viewId, simulationId, 64);
    if (!streamlines.loadStreamlinesJson(disp.value(QStringLiteral("streamlines")).toArray(), version,
                                         [&]() { return newStreamline(viewId); }))
        return false;

    CSelectableReconciler isos(viewId, simulationId, 4);
    if (!isos.loadIsoSurfacesJson(disp.value(QStringLiteral("isoSurfaces")).toArray(), version, byName,
                                  [this](const QByteArray& identification) { return searchItem(identification); }))
        return false;

    CSelectableReconciler extremes(viewId, simulationId, 32);
    extremes.loadExtremePointsJson(disp.value(QStringLiteral("extremePoints")).toArray(), version,
                                   [&]() { return createExtremePoint(viewId, false); });
    return true;
}

// ---- Selectables a user adds -----------------------------------------------

QVector<qint64> CPlot3DSimulation::blockMainSelectableIds(qint64 viewId) const
{
    // One pass over the view's block selectables, in block order.
    const QHash<qint64, QVector<ISelectable*>> mains = selectablesByItem(viewId, getId(), 16);
    QVector<qint64> ids;
    // Follows the order of the items and not that of the selectables. A block without a selectable
    // in this view adds nothing.
    for (qint64 itemId : getItemIdList(0)) {
        const QVector<ISelectable*> list = mains.value(itemId);
        // The first selectable stands for the block.
        if (!list.isEmpty())
            ids.append(list.first()->getId());
    }
    return ids;
}

// Makes a list of item and face pairs from the selection and creates one surface for each valid
// pair. A selected block contributes the preferred face, and a selected face contributes itself.
void CPlot3DSimulation::createSurface(qint64 viewId)
{
    const qint64 simulationId = getId();
    const qint64 face0 = Preferences()->getParameterInt(QStringLiteral("Data.DefaultFace"), 4);
    QVector<QPair<qint64, qint64>> pairs;
    for (ISelectable* block : selected(viewId, simulationId, 16))
        pairs.append(qMakePair(block->getItemId(), face0));
    for (ISelectable* s : selected(viewId, simulationId, 8)) {
        auto* face = dynamic_cast<CSurfaceSelectable*>(s);
        if (!face)
            continue;
        const QPair<qint64, qint64> pair(face->getItemId(), face->getFace());
        // Avoids two surfaces in one place: a selected block 5 with preferred face 4, together
        // with its selected face 4, gives one pair.
        if (!pairs.contains(pair))
            pairs.append(pair);
    }
    QVector<ISelectable*> created;
    for (const auto& pair : qAsConst(pairs)) {
        // The face may come from the preferences, so it is checked before the cast to the
        // enumeration. A value outside the range gives no surface.
        if (pair.second < FACE_IMIN || pair.second > FACE_KMAX)
            continue;
        auto* surface = new CSurfaceSelectable(1, simulationId, viewId, pair.first, Face_e(pair.second), true);
        CItem* item = getItem(pair.first, -1);
        ISelectable* main = item ? item->getMainSelectable(viewId) : nullptr;
        // The surface hangs under its block's main selectable where the view has one.
        if (main)
            surface->setParent(main, true);
        surface->setDisplayType(DisplayType_e(1), false);
        created.append(surface);
    }
    // The new surfaces become the selection together, but just the last one gets the double click.
    // If nothing was created, the old selection stays.
    if (!created.isEmpty()) {
        SelectableManager()->selectOnly(viewId, simulationId, created);
        created.last()->doubleClicked();
    }
    WidgetManager()->refreshView(viewId, false, true);
}

qint64 CPlot3DSimulation::createCoordinateSurface(qint64 viewId, bool initialize)
{
    const qint64 simulationId = getId();
    auto* surface = new CCoordinateSurfaceSelectable(2, simulationId, viewId, -1, true);
    if (initialize) {
        // The selected objects that can be cut become the subjects. If there are none, the blocks
        // of the view are taken.
        QVector<qint64> subjects;
        for (ISelectable* s : selected(viewId, simulationId, -1))
            if (s->getCanAddToCoordinateSurface())
                subjects.append(s->getId());
        if (subjects.isEmpty())
            subjects = blockMainSelectableIds(viewId);
        surface->getIntersector()->setSubjectIdList(subjects);
        // Needs the subject list, so it comes after setSubjectIdList.
        surface->getIntersector()->initializeBySubjects();
        surface->doubleClicked();
        SelectableManager()->selectOnly(viewId, simulationId, static_cast<ISelectable*>(surface));
        refreshViews();
    }
    return surface->getId();
}

qint64 CPlot3DSimulation::createISOSurface(qint64 viewId, bool initialize)
{
    auto* iso = new CISOSurfaceSelectable(4, getId(), viewId, -1, true);
    if (initialize) {
        // A new ISO surface starts on all blocks, whatever is selected.
        iso->setItemIdList(getItemIdList(0));
        iso->doubleClicked();
        SelectableManager()->selectOnly(viewId, getId(), static_cast<ISelectable*>(iso));
        refreshViews();
    }
    return iso->getId();
}

qint64 CPlot3DSimulation::createStreamline(qint64 viewId, bool initialize)
{
    auto* streamline = new CStreamlineSelectable(64, getId(), viewId, -1, true);
    if (initialize) {
        streamline->doubleClicked();
        SelectableManager()->selectOnly(viewId, getId(), static_cast<ISelectable*>(streamline));
    }
    // Refreshes in both cases, unlike the coordinate and ISO surfaces, which refresh just when
    // they are initialized.
    refreshViews();
    return streamline->getId();
}

qint64 CPlot3DSimulation::createExtremePoint(qint64 viewId, bool initialize)
{
    const qint64 simulationId = getId();
    CSelectableManager* manager = SelectableManager();
    // The sum 19 selects blocks (16), surfaces (1) and coordinate surfaces (2) as subjects.
    QVector<qint64> subjects = manager->convertSelectableToId(selected(viewId, simulationId, 16 + 1 + 2));
    // The fallback to the view's blocks belongs to the user's command. When a display is loaded
    // the list may stay empty, since the record is applied afterwards.
    if (subjects.isEmpty() && initialize)
        subjects = manager->convertSelectableToId(manager->getSelectableList(viewId, simulationId, 16, false));
    auto* extreme = new CExtremePointSelectable(32, simulationId, viewId, -1, true);
    extreme->setSubjectIdList(subjects);
    if (initialize) {
        extreme->doubleClicked();
        manager->selectOnly(viewId, simulationId, static_cast<ISelectable*>(extreme));
    }
    refreshViews();
    return extreme->getId();
}

// ---- Selection editing -----------------------------------------------------

void CPlot3DSimulation::selectAdjacent(qint64 viewId)
{
    // An empty chain leaves the selection as it is.
    const QVector<ISelectable*> chain = collectAdjacentFaces(viewId, getId(), 8);
    if (!chain.isEmpty())
        SelectableManager()->selectOnly(viewId, getId(), chain);
}

// A single object can be edited unless it is a face, and several can be edited together when they
// are all blocks. Two blocks give true; a block with a surface, or two ISO surfaces, give false.
bool CPlot3DSimulation::canEditSelected(qint64 viewId)
{
    const QVector<ISelectable*> list = selected(viewId, getId(), -1);
    if (list.isEmpty())
        return false;
    const qint64 first = list.first()->getMask();
    for (ISelectable* s : list) {
        if (s->getMask() == 8)
            return false;
        if (list.size() > 1 && s->getMask() != 16)
            return false;
        if (s->getMask() != first)
            return false;
    }
    return true;
}

void CPlot3DSimulation::editSelected(qint64 viewId)
{
    const QVector<ISelectable*> list = selected(viewId, getId(), -1);
    // The test is repeated here because the method can be called without asking canEditSelected
    // first.
    if (list.isEmpty() || !canEditSelected(viewId))
        return;
    emit SelectableManager()->SignalSelectableDoubleClicked(list);
}

// The selection must be of one kind and must not be faces. Three streamlines can be deleted
// together, a streamline and a block cannot.
bool CPlot3DSimulation::canDeleteSelected(qint64 viewId)
{
    const QVector<ISelectable*> list = selected(viewId, getId(), -1);
    if (list.isEmpty() || list.first()->getMask() == 8)
        return false;
    const qint64 first = list.first()->getMask();
    return std::all_of(list.begin(), list.end(), [&](ISelectable* s) { return s->getMask() == first; });
}

bool CPlot3DSimulation::canDuplicateSelected(qint64 viewId)
{
    // The sum covers surfaces, ISO surfaces, coordinate surfaces and extreme points. One such
    // object in the selection is enough.
    return !selected(viewId, getId(), 1 + 4 + 2 + 32).isEmpty();
}

bool CPlot3DSimulation::canTransformSelected(qint64 viewId) { return !selected(viewId, getId(), 16).isEmpty(); }

QVector<ISelectable*> CPlot3DSimulation::getSelectedItemsSelectables(qint64 viewId)
{
    return selected(viewId, getId(), 16);
}

namespace {

// A warning with Yes and No through the user interface; true for Yes, No
// where none is installed.
bool askDeletion(const QString& title, const QString& text)
{
    IDocumentGui* gui = DocumentGui();
    return gui
           && gui->askQuestion(IDocumentGui::SQuestion{IDocumentGui::ICON_WARNING, title, text, QString(), false,
                                                       IDocumentGui::DEFAULT_UNSET});
}

} // namespace

// Selected blocks take precedence: they are removed after a question and the method ends there.
// Otherwise the rest of the selection goes, with a question just when boundary surfaces are in it.
void CPlot3DSimulation::deleteSelected(qint64 viewId)
{
    // Without a view the deletion runs for each view of the case in turn, with its own question
    // where one is needed.
    if (viewId == -1) {
        for (qint64 view : SimulationManager()->getSimulationViewIdList(getId()))
            deleteSelected(view);
        return;
    }
    // After either question the code uses local values and no members, since the case itself may
    // have been closed.
    const qint64 simulationId = getId();
    // The question runs an event loop, in which a timer or a run's refresh
    // may take blocks away or close the case: the blocks are kept by item id.
    QVector<qint64> blocks;
    for (ISelectable* s : getSelectedItemsSelectables(viewId))
        blocks.append(s->getItemId());
    if (!blocks.isEmpty()) {
        if (!askDeletion(
                QStringLiteral("Delete Items"),
                QStringLiteral("Would you like to delete the selected items from the simulation? [%1 items selected]")
                    .arg(blocks.size())))
            return;
        SelectionDeletion::removeItems(simulationId, blocks);
        return;
    }
    const QVector<ISelectable*> boundaries = selected(viewId, simulationId, 128);
    if (!boundaries.isEmpty()) {
        if (!askDeletion(QStringLiteral("Delete Boundary Surfaces"),
                         QStringLiteral("Would you like to delete the selected boundary surfaces? [%1 items selected]")
                             .arg(boundaries.size())))
            return;
    }
    SelectionDeletion::removeSelected(viewId, simulationId);
}

void CPlot3DSimulation::duplicateSelected(qint64 viewId)
{
    // When blocks are selected, just they are duplicated. The surfaces get their turn when there
    // is no block in the selection.
    const QVector<qint64> ids = getCompactItemIdList(getSelectedItemsSelectables(viewId));
    if (ids.isEmpty()) {
        duplicateSelectedSurfaces(viewId);
        return;
    }
    // Between two blocks the window may take a turn (Edit > Duplicate of
    // thousands); each is looked up by id again.
    for (qint64 id : ids) {
        duplicateItem(id, false);
        CEventTurns::take();
    }
}

void CPlot3DSimulation::duplicateSelectedSurfaces(qint64 viewId)
{
    const QVector<ISelectable*> list = selected(viewId, getId(), 1);
    if (list.isEmpty())
        return;
    ISelectable* copy = nullptr;
    for (ISelectable* s : list)
        copy = s->createDuplicate(viewId, s->getItemId());
    // A single copy gets a double click and becomes the selection. With several, copy holds the
    // last one and the selection stays as it was.
    if (list.size() == 1 && copy) {
        copy->doubleClicked();
        SelectableManager()->selectOnly(viewId, getId(), copy);
    }
    WidgetManager()->refreshView(viewId, false, true);
}

void CPlot3DSimulation::transformSelected(QVector<ISelectable*> selectables, CTransform transform, bool compose)
{
    for (qint64 id : getCompactItemIdList(selectables))
        if (CItem* item = getItem(id, -1))
            item->transformItem(transform, compose);
    refreshViews();
}

// ---- Point search ----------------------------------------------------------

CBlock* CPlot3DSimulation::allHitTest(qint64 radius, double x, double y, double z, CBlock* hint, qint64* cell,
                                      double timeCode)
{
    // The cast filters the items, so the search works on a plain list of blocks.
    QVector<CBlock*> blocks;
    for (CItem* item : getItemList(0))
        if (auto* block = dynamic_cast<CBlock*>(item))
            blocks.append(block);
    // The search passes index windows as lower and upper triples in i, j, k. The lambda reorders
    // them into the alternating lower and upper arguments that blockHitTest takes.
    return searchStructuredZones(blocks, hint, radius, cell, [&](CBlock* block, const qint64* lo, const qint64* hi) {
        return block->blockHitTest(x, y, z, lo[0], hi[0], lo[1], hi[1], lo[2], hi[2], timeCode);
    });
}

CItem* CPlot3DSimulation::zoneHitTest(qint64 radius, double x, double y, double z, CItem* hintZone, qint64& cell,
                                      double timeCode)
{
    // A hint that is null or not a block becomes null and is passed on as no hint.
    return allHitTest(radius, x, y, z, dynamic_cast<CBlock*>(hintZone), &cell, timeCode);
}

qint64 CPlot3DSimulation::zoneWindowHitTest(CItem* zone, qint64 i0, qint64 i1, qint64 j0, qint64 j1, qint64 k0,
                                            qint64 k1, double x, double y, double z, double timeCode)
{
    const auto* block = dynamic_cast<const CBlock*>(zone);
    // A zone that is not a block gives -1.
    return block ? block->blockHitTest(x, y, z, i0, i1, j0, j1, k0, k1, timeCode) : -1;
}

// ---- Registration of the computational data -------------------------------

namespace {

const QString kGridAbsoluteFileName = QStringLiteral("Grid.AbsoluteFileName");
// getBlockId uses the same text as a literal, so the two must agree.
const QString kGridFileIndex = QStringLiteral("Grid.FileIndex");
constexpr double kUnset = 999999.0;

// The files of a grid or Q pack and their time codes: the numbered series
// when it is read as one, else the pack's file list or its one file at -1.
// A series with fewer time codes than files keeps the common length.
void packFiles(const CDataPack& pack, bool transient, bool useFileNameList, QStringList& files,
               QVector<long long>& codes)
{
    files.clear();
    codes.clear();
    // Both the caller and the pack have to agree before the files are read as a series; one false
    // is enough for the single-set path below.
    if (transient && pack.getParameterBool(QStringLiteral("IsTransient"), true)) {
        files = pack.getParameterStringList(QStringLiteral("TransientFileList"), QStringList());
        codes = pack.getParameterIntList(QStringLiteral("TransientTimeCodeList"), QVector<long long>());
        // Five files with three time codes leave three of each, so a file is never left without
        // its code.
        const int common = std::min(files.size(), codes.size());
        files = files.mid(0, common);
        codes.resize(common);
        return;
    }
    // Grid and Q packs may name several files. The function packs are passed with false and
    // contribute their one file name.
    if (useFileNameList)
        files = pack.getParameterStringList(QStringLiteral("FileNameList"), QStringList());
    if (files.isEmpty())
        files << pack.getParameterString(QStringLiteral("FileName"), QString());
    // Makes the codes as long as the files, which the registration loops rely on when they index
    // both with the same counter.
    codes.fill(-1, files.size());
}

// One function pack resolved. The vectors files and codes run in parallel, while names may be
// shorter than count, in which case a name is made up when the variable is registered.
struct SFunctionFiles
{
    QStringList files;
    QVector<long long> codes;
    long long count = 0;
    QStringList names;
    QString fileName;
};

// The order counts as well as the sizes: the same blocks in another order are a different
// structure.
bool sameStructure(const QVector<IVector3D>& a, const QVector<IVector3D>& b)
{
    if (a.size() != b.size())
        return false;
    for (int n = 0; n < a.size(); ++n)
        if (a[n].x != b[n].x || a[n].y != b[n].y || a[n].z != b[n].z)
            return false;
    return true;
}

} // namespace

// Finds the node variable by name before creating one, so the same name in several files or blocks
// leads to one variable.
qint64 CPlot3DSimulation::nodeVariableId(const QString& name)
{
    const long long found = VariableManager()->searchVariable(getId(), name, POSITION_NODES);
    if (found >= 0)
        return found;
    auto* variable = new IVariable(getId(), true);   // the variable registry owns it
    variable->setName(name);
    variable->setPosition(POSITION_NODES);
    variable->setIsHoleVariable(name == QLatin1String("Hole"));
    variable->setIsUserDefined(false);
    variable->setIsNative(true);
    return variable->getId();
}

// The counterpart of getFunctionVariableNameList. The groups {a, b}, {} and {c} become the counts
// {2, 0, 1} and the names a, b, c, so a file without names keeps its place.
void CPlot3DSimulation::setFunctionVariableNameList(const QVector<QStringList>& names)
{
    QVector<long long> counts;
    QStringList all;
    for (const QStringList& group : names) {
        counts.append(group.size());
        all += group;
    }
    setParameter(kFunctionVariableCountList, counts, QVector<long long>());
    setParameter(kFunctionVariableNameList, all, QStringList());
}

// Creates the block and notes where it comes from. updateComputationalData passes an empty path,
// because it registers the grid files itself with their time codes.
qint64 CPlot3DSimulation::createBlock(QString path, long long fileIndex, IVector3D dimension)
{
    // No selectable yet: updateComputationalData creates those at the end, when the files are
    // registered.
    const qint64 id = createItem(PLOT3D_ITEM_BLOCK, -1, false, -1, -1, 0);
    CItem* item = getItem(id, -1);
    if (!item)
        return -1;
    item->setParameter(kGridAbsoluteFileName, path, QString());
    // The key by which a later rebuild finds this block again.
    item->setParameter(kGridFileIndex, fileIndex, -1LL);
    item->setDimension(dimension);
    // A block of 33 by 17 by 9 points is described as "(33 x 17 x 9)".
    item->setDescription(QStringLiteral("(%1 x %2 x %3)").arg(dimension.x).arg(dimension.y).arg(dimension.z));
    if (!path.isEmpty())
        GridManager()->addGrid(getId(), id, item->getSubItemId(), path, fileIndex, -1.0, dimension,
                               IVector3D(1, 1, 1));
    return id;
}

// Turns the packs into blocks and file registrations. It resolves the file lists, clears out what
// no longer applies, finds or creates the blocks, registers each file under them, stores the
// settings and finally brings views and filters up to date. It runs in three modes: a replacement,
// an append of a new pair, and an append during a rebuild, which reuses the pair's blocks.
bool CPlot3DSimulation::updateComputationalData(CDataPack gridPack, CDataPack qPack,
                                                QVector<CDataPack> functionPacks, bool isTransient,
                                                bool isAppend)
{
    const qint64 simulationId = getId();
    const IVector3D unitOffset(1, 1, 1);

    // Blocks: indices into the grid file's dimension list; others are skipped.
    const QVector<IVector3D> dims = gridPack.getParameterIVector3DList(QStringLiteral("GridDimList"), {});
    // With three dimensions in the file and the indices {0, 2, 5}, the blocks 0 and 2 remain.
    QVector<long long> blockIndices;
    for (long long b : gridPack.getParameterIntList(QStringLiteral("FileIndexList"), {}))
        if (b >= 0 && b < dims.size())
            blockIndices.append(b);

    const QString gridFileName = gridPack.getParameterString(QStringLiteral("FileName"), QString());
    QStringList gridFiles;
    QVector<long long> gridCodes;
    packFiles(gridPack, isTransient, true, gridFiles, gridCodes);
    const FileType_e gridType = CGridIO::getFileType(gridFileName, true, true);

    const QString qFileName = qPack.getParameterString(QStringLiteral("FileName"), QString());
    // Without a valid Q file the list qFiles stays empty and just the grid is registered.
    const bool qValid = qPack.getParameterBool(QStringLiteral("IsValid"), true) && !qFileName.isEmpty();
    const bool q3D = qValid && CSolutionIO::is3DFile(CSolutionIO::getFileType(qFileName));
    QStringList qFiles;
    QVector<long long> qCodes;
    if (qValid)
        packFiles(qPack, isTransient, true, qFiles, qCodes);

    if (!qFiles.isEmpty()) {
        double values[4] = {0.0, 0.0, 0.0, 0.0};
        // The flow parameters are taken from the first file of the series. Two degrees become
        // about 0.0349 radians.
        if (CSolutionIO::getQParameters(qFiles.first(), 0, values)) {
            // The header gives the angle of attack in degrees; the document keeps radians.
            const double alpha = values[1];
            if (std::isfinite(alpha))
                setParameter(kAngleOfAttack, alpha == kUnset ? kUnset : alpha * M_PI / 180.0, kUnset);
            // Without a positive Mach number in the header the stored value stays.
            if (std::isfinite(values[0]) && values[0] > 0.0)
                setParameter(kFreeStreamMach, values[0], kUnset);
        }
    }

    // The grid files belong in the list of solution files too, because the coordinates are
    // registered as solutions below. Files and codes are joined in the same order so that they
    // stay paired.
    QStringList allFiles = qFiles + gridFiles;
    QVector<long long> allCodes = qCodes + gridCodes;

    QVector<SFunctionFiles> functions;
    for (const CDataPack& pack : functionPacks) {
        SFunctionFiles f;
        f.fileName = pack.getParameterString(QStringLiteral("FileName"), QString());
        packFiles(pack, isTransient, false, f.files, f.codes);
        allFiles += f.files;
        allCodes += f.codes;
        // The number of functions comes from the file, not from the list of names.
        f.count = CSolutionIO::getSolutionCount(f.fileName);
        f.names = pack.getParameterStringList(QStringLiteral("VariableNameList"), QStringList());
        functions.append(f);
    }

    // Slot 3 of a structured CGNS file is its first flow field, no iblank.
    QStringList gridNames = {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")};
    if (getModuleType() != 7 && gridType != FILETYPE_CGNS_STRUCTURED)
        gridNames << QStringLiteral("Hole");
    // The position of a name is its slot in the file. A two-dimensional file has no RW, so RE
    // moves from slot 4 to slot 3.
    const QStringList qNames = q3D ? QStringList{"R", "RU", "RV", "RW", "RE"} : QStringList{"R", "RU", "RV", "RE"};

    // Has to be worked out before the settings are replaced near the end, since it compares the
    // stored grid file with the new dimensions.
    const bool sameGrid = sameStructure(CGridIO::getGridDimensionList(getGridFile()), dims);

    // The analysis state is put aside and re-bound once the data is rebuilt.
    QByteArray filterBytes;
    QByteArray analyzeItemBytes;
    // An append leaves the existing blocks alone, so the filters and analysis items need no
    // saving.
    if (!isAppend) {
        filterBytes = DataFilterManager()->saveToByteArray();
        analyzeItemBytes = AnalyzeItemManager()->saveToByteArray();
    }

    // Keeps the views from drawing blocks that are half registered. No path returns between here
    // and the matching call that allows drawing again.
    WidgetManager()->blockSimulationViewDrawing(simulationId, true);

    if (!isAppend) {
        // The time lists are filled again by addTimeCode in the loop over the blocks.
        m_timeCodeList.clear();
        m_timeStepList.clear();
        // A changed structure drops the blocks, so that they are created anew below. With the same
        // structure they stay, and what refers to them stays valid.
        if (!sameGrid)
            releaseMemory();
        QSet<long long> kept(blockIndices.begin(), blockIndices.end());
        // During a rebuild the appended blocks are still needed by the calls that follow. A pair
        // starting at 10 with the indices {0, 2} protects the blocks 10 and 12 from the removal
        // below.
        if (m_pRebuildPairs)
            for (const SAppendedPair& pair : *m_pRebuildPairs)
                for (long long b : pair.blockIndices)
                    kept.insert(pair.firstFileIndex + b);
        for (CItem* block : getItemList(PLOT3D_ITEM_BLOCK)) {
            if (!kept.contains(block->getParameterInt(kGridFileIndex, -1)))
                removeItem(block->getItemId(), -1);
        }
        // The managers get the new file lists before the known files are collected, so that the
        // names gathered below reflect this step.
        GridManager()->updateSimulationGrids(simulationId, gridFiles, gridCodes);
        SolutionManager()->updateSimulationSolutions(simulationId, allFiles, allCodes);
    }

    // An appended pair that a rebuild registers again reuses its blocks.
    const bool rebuildingPair = isAppend && m_nRebuildFirstFileIndex >= 0;

    // Files the first block (of the pair, in a rebuild) has registered already.
    QSet<QString> knownGrids;
    QSet<QString> knownSolutions;
    qint64 knownBlock = -1;
    // Stops at the first block of the pair that still exists. If there is none, knownBlock stays
    // -1 and the files count as unknown.
    if (rebuildingPair) {
        for (long long b : blockIndices)
            if ((knownBlock = getBlockId(m_nRebuildFirstFileIndex + b)) >= 0)
                break;
    } else if (!getItemIdList(PLOT3D_ITEM_BLOCK).isEmpty()) {
        knownBlock = getItemIdList(PLOT3D_ITEM_BLOCK).first();
    }
    // One block stands for the others here, on the rule that blocks of a set have the same files
    // registered.
    if (knownBlock >= 0) {
        for (const QString& name : GridManager()->getItemGridNameList(simulationId, knownBlock))
            knownGrids.insert(name);
        for (const QString& name : SolutionManager()->getItemSolutionNameList(simulationId, knownBlock))
            knownSolutions.insert(name);
    }

    // New blocks of an append follow every block and every file index in use.
    long long firstNew = 0;
    // firstNew is what is added to a position in the file to get the document's block index. It
    // stays 0 when the case is replaced.
    if (rebuildingPair) {
        firstNew = m_nRebuildFirstFileIndex;
    } else if (isAppend) {
        const QVector<CItem*> blocks = getItemList(PLOT3D_ITEM_BLOCK);
        firstNew = blocks.size();
        // Four blocks numbered 0 to 3 give 4. If blocks were deleted and 0 and 7 remain, the count
        // alone would give 2, and the maximum moves it to 8, so that no index is used twice.
        for (CItem* block : blocks)
            firstNew = std::max(firstNew, block->getParameterInt(kGridFileIndex, -1) + 1);
    }

    QHash<QString, qint64> variables;
    // Looks a name up once and remembers the id, which spares a registry search for each block,
    // file and variable.
    auto variableId = [&](const QString& name) {
        auto it = variables.constFind(name);
        if (it != variables.constEnd())
            return it.value();
        const qint64 id = nodeVariableId(name);
        variables.insert(name, id);
        return id;
    };

    // The blocks by file index, looked up once rather than once a block
    // (a case of thousands of blocks).
    QHash<long long, qint64> blockOfIndex;
    if (rebuildingPair || !isAppend) {
        const QVector<CItem*> items = getItemList(0);
        // Goes backwards because insert overwrites: if two blocks share an index, the first in the
        // list wins, as it does in getBlockId.
        for (int n = items.size() - 1; n >= 0; --n)
            blockOfIndex.insert(items[n]->getParameterInt(kGridFileIndex, -1), items[n]->getItemId());
    }
    for (long long b : blockIndices) {
        const IVector3D dim = dims.at(int(b));
        // A new append gets -1 for each index and therefore new blocks. The other two modes look
        // for an existing block, and the rebuild of a pair adds the pair's offset.
        qint64 blockId = rebuildingPair ? blockOfIndex.value(firstNew + b, -1)
                         : isAppend     ? -1
                                        : blockOfIndex.value(b, -1);
        const bool isNew = blockId < 0;
        if (isNew) {
            // With firstNew 4, position 0 of the new file becomes index 4 and the name "Block 5".
            blockId = createBlock(QString(), b + firstNew, dim);
            CItem* item = getItem(blockId, -1);
            if (!item)
                continue;   // nothing to register the files under
            item->setName(QStringLiteral("Block %1").arg(b + firstNew + 1), 0);
        }
        for (int i = 0; i < gridFiles.size(); ++i) {
            const double code = double(gridCodes[i]);
            // Comes before the test for known files, because the time list was emptied above and
            // needs the codes of files that are skipped too.
            addTimeCode(code, gridCodes[i]);
            // An existing block already has this file registered, and adding it again would give
            // it twice. A new block needs each file.
            if (!isNew && knownGrids.contains(gridFiles[i]))
                continue;
            // Passes b without the offset, since this is the position inside this file and not the
            // document's block index.
            GridManager()->addGrid(simulationId, blockId, 0, gridFiles[i], b, code, dim, unitOffset);
            // The coordinates, and Hole where the file type has it, are registered as variables
            // too, read from the grid file at slot j.
            for (int j = 0; j < gridNames.size(); ++j)
                SolutionManager()->addSolution(simulationId, blockId, variableId(gridNames[j]), gridFiles[i], b, j,
                                               code, dim, unitOffset, false);
        }
        for (int i = 0; i < qFiles.size(); ++i) {
            const double code = double(qCodes[i]);
            addTimeCode(code, qCodes[i]);
            // The known names were collected per file, so a file added to the series is registered
            // even for a block that exists.
            if (!isNew && knownSolutions.contains(qFiles[i]))
                continue;
            for (int j = 0; j < qNames.size(); ++j)
                SolutionManager()->addSolution(simulationId, blockId, variableId(qNames[j]), qFiles[i], b, j, code,
                                               dim, unitOffset, false);
        }
        for (int k = 0; k < functions.size(); ++k) {
            const SFunctionFiles& f = functions[k];
            for (int i = 0; i < f.files.size(); ++i) {
                const double code = double(f.codes[i]);
                addTimeCode(code, f.codes[i]);
                if (!isNew && knownSolutions.contains(f.files[i]))
                    continue;
                // Counts from 1 for the generated names and passes j - 1 as the slot. The third
                // function of the second file without a name is called "F2.3".
                for (long long j = 1; j <= f.count; ++j) {
                    const QString name = j <= f.names.size() ? f.names[int(j - 1)]
                                                             : QStringLiteral("F%1.%2").arg(k + 1).arg(j);
                    SolutionManager()->addSolution(simulationId, blockId, variableId(name), f.files[i], b, j - 1,
                                                   code, dim, unitOffset, false);
                }
            }
        }
        CEventTurns::take();
    }

    // An append extends the file lists, in a rebuild as well, because the replacing call before it
    // reset them to the case's own files.
    if (isAppend) {
        setGridFileList(getGridFileList() + gridFiles);
        setQFileList(getQFileList() + qFiles);
        // A rebuilt pair is already recorded; adding it here would enter it a second time.
        if (!rebuildingPair) {
            SAppendedPair pair;
            pair.gridFile = gridFileName;
            pair.qFile = qValid ? qFileName : QString();
            // The positions within the pair's file are stored, and the offset separately, which is
            // the form rebuildFrom reads.
            pair.blockIndices = blockIndices;
            pair.firstFileIndex = firstNew;
            setAppendedPairList(getAppendedPairList() << pair);
        }
    } else {
        // A new set replaces the appended pairs; a rebuild keeps them.
        if (!m_pRebuildPairs)
            setAppendedPairList({});
        setIsReadTransient(isTransient);
        setGridFile(gridFileName);
        setGridFileList(gridFiles);
        // A directory that is already set is kept, even when the new grid lies elsewhere.
        if (getDirectory().isEmpty())
            setParameter(kDirectory, QFileInfo(gridFileName).absolutePath(), QString());
        // Stores the filtered indices, so blocks that the file does not contain drop out of the
        // settings.
        setGridFileIndexList(QVector<qint64>(blockIndices.begin(), blockIndices.end()));
        setQFile(qFileName);
        setQFileList(qFiles);
        QStringList functionFiles;
        QVector<QStringList> functionNames;
        for (const SFunctionFiles& f : functions) {
            // One entry is added to both lists for each function file, so that names and files
            // stay matched by position.
            functionFiles << f.fileName;
            functionNames << f.names;
        }
        setFunctionFileList(functionFiles);
        setFunctionVariableNameList(functionNames);
    }

    initializeQBaseVariables(QString());

    // Views still at -1 have no time chosen yet and move to the first level. A view that already
    // shows a time keeps it.
    const double firstCode = getTimeCodeCount() > 0 ? TimeIndexToTimeCode(0) : -1.0;
    for (qint64 view : SimulationManager()->getSimulationViewIdList(simulationId))
        if (SimulationManager()->getSimulationTimeCode(view, simulationId, true) == -1.0)
            SimulationManager()->setSimulationTimeCode(view, simulationId, firstCode);

    // Done after the registration, so that the selectables meet blocks with their grids and
    // variables in place.
    for (CItem* block : getItemList(PLOT3D_ITEM_BLOCK)) {
        block->createSelectable(-1);
        CEventTurns::take();
    }
    // Covers every view the manager lists, not just those that show this case.
    const QVector<qint64> views = SimulationManager()->getViewIdList();
    for (qint64 view : views) {
        const QVector<ISelectable*> selectables = SelectableManager()->getAllSimulationSelectableList(view, simulationId);
        for (ISelectable* s : selectables) {
            s->refresh();
            CEventTurns::take();
        }
    }

    WidgetManager()->blockSimulationViewDrawing(simulationId, false);
    // Comes after the registration, when it is settled which variables are still in use.
    VariableManager()->clearUnusedVariables(simulationId);
    if (!isAppend) {
        const QVector<qint64> viewIds = SimulationManager()->getViewIdList();
        // The saved state is loaded once blocks and variables exist again, since filters and
        // analysis items are bound to them.
        DataFilterManager()->loadFromByteArray(filterBytes, viewIds, viewIds, 1.7);
        AnalyzeItemManager()->loadFromByteArray(analyzeItemBytes, 1.7);
    }
    // Comes last, so that whoever reacts to the change finds the finished state.
    SimulationManager()->SlotSimulationTransientChanged(simulationId);
    return true;
}
