// ISimulation is the case document: items, byte form, time levels, snapshots
// and undo and redo.
#include "simulation/simulation.h"

#include "core/debugger.h"
#include "core/documentgui.h"
#include "core/eventturns.h"
#include "core/filerefusal.h"
#include "core/preferences.h"
#include "core/storedstream.h"
#include "core/transform.h"
#include "remote/process.h"
#include "simulation/derivedvariablebuilder.h"
#include "simulation/displaystate/displayrecordstream.h"
#include "simulation/drawable.h"
#include "simulation/drawablemanager.h"
#include "simulation/item.h"
#include "simulation/mainwindowbridge.h"
#include "simulation/modulemanager.h"
#include "simulation/selectable.h"
#include "simulation/selectableregistry.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QIODevice>
#include <QProcess>
#include <QSet>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
const char* const kName = "Name";
const char* const kToolTip = "ToolTip";
const char* const kSavedFolder = "SavedFolder";
const char* const kDirectory = "Directory";
const char* const kWorkingDirectory = "Run.WorkingDirectory";

// The clean absolute folder that holds the file: "/cases/a/../b/x.cgns" gives "/cases/b". An empty
// name stays empty, so an unsaved document stores no folder.
QString folderOf(const QString& file)
{
    return file.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(file).absolutePath());
}

// The bound on the undo list, enforced by pushUndoStep(), which drops the oldest entries. The redo
// list needs no bound of its own: a push empties it, and an undo hands it one entry at most while
// taking at least one from the undo list.
const int kUndoLimit = 100;

// Display state copied between items goes through the byte form with this version.
const double kCopyDisplayVersion = 1.7;

// A byte array of the stream form whose length must fit in the bytes left,
// so a damaged length never makes a large allocation.
bool readBytes(QDataStream& stream, QByteArray& out)
{
    quint32 length = 0;
    stream >> length;
    if (stream.status() != QDataStream::Ok) {
        return false;
    }
    // QDataStream writes this length for a null byte array; no bytes follow it, so it must be
    // caught before the length is compared with what is left.
    if (length == 0xFFFFFFFFu) {
        out = QByteArray();
        return true;
    }
    if (static_cast<qint64>(length) > stream.device()->bytesAvailable()) {
        // The status is set as well as the result, so that a caller that tests the stream later
        // sees the failure too.
        stream.setStatus(QDataStream::ReadPastEnd);
        return false;
    }
    out.resize(static_cast<int>(length));
    if (length > 0 && stream.readRawData(out.data(), static_cast<int>(length)) != static_cast<int>(length)) {
        stream.setStatus(QDataStream::ReadPastEnd);
        return false;
    }
    return true;
}

bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    // A null and an empty array count as the same, both having size 0.
    return a.size() == b.size() && a == b;
}

// One item record of the simulation byte form.
struct SItemRecord
{
    // The id as it stands in the bytes; loadFromByteArray() adds the import offset when it looks
    // the item up or makes it.
    qint64 id = 0;
    qint64 dataKey = 0;
    qint64 type = 0;
    qint64 kind = 0;
    QByteArray bytes;
};

// What the user calls an item of the type in a document of the module
// ("zone"); "item" when the module does not say.
QString itemKindName(qint64 moduleType, qint64 itemType)
{
    const CModuleInterface* module = ModuleManager()->getModule(moduleType);
    const QString name = module ? module->getItemTypeName(itemType) : QString();
    // A module's "Unknown" is treated like no answer. The name is put in lower case because it
    // lands in the middle of a refusal's sentence.
    return name.isEmpty() || name == QLatin1String("Unknown") ? QStringLiteral("item") : name.toLower();
}

// The record's place among the records of its item type, counted from 1.
qint64 itemNumber(const QVector<SItemRecord>& records, const SItemRecord& record)
{
    // The record is recognised by its address, so it must be an element of the list and not a
    // copy. With the types 5, 7, 5 the third record gives 2. The walk stops at the record, so
    // those after it, still blank while a file is being read, are not looked at.
    qint64 number = 0;
    for (const SItemRecord& other : records) {
        if (other.type == record.type) {
            ++number;
        }
        if (&other == &record) {
            break;
        }
    }
    return number;
}

// Id, data key, type and kind, then at least a byte array's length.
const qint64 kMinItemRecordSize = 4 * 8 + 4;

// Reads the view part of a state snapshot: view ids, then their display bytes.
bool readViewStates(QDataStream& stream, QVector<qint64>& viewIds, QVector<QByteArray>& displays)
{
    qint32 count = 0;
    stream >> count;
    // Each view takes its 8-byte id and at least a 4-byte length.
    if (stream.status() != QDataStream::Ok || count < 0 || count > stream.device()->bytesAvailable() / 12) {
        return false;
    }
    // The count is now bounded by the bytes left: with 24 of them a count of 2 passes and 3 is
    // refused, so damaged bytes cannot ask for huge lists. The ids stand together ahead of the
    // displays, as saveStateByteArray() writes them.
    viewIds.resize(count);
    for (qint64& id : viewIds) {
        stream >> id;
    }
    displays.resize(count);
    for (QByteArray& display : displays) {
        if (!readBytes(stream, display)) {
            return false;
        }
    }
    // The ids were read without a test of their own; a read past the end stays in the status and
    // is caught here when no display follows.
    return stream.status() == QDataStream::Ok;
}
}  // namespace

ISimulation::ISimulation(qint64 moduleType)
    : m_nModuleType(moduleType)
{
}

// Hands the view legends back to the window that made them, if there still is one, and then
// deletes the items that remain.
ISimulation::~ISimulation()
{
    IDocumentGui* gui = DocumentGui();
    for (CAnnotationColormap* legend : qAsConst(m_viewLegendMap)) {
        if (gui) {
            gui->deleteViewLegend(legend);
        }
    }
    // Items that a document kind left in the list.
    const QVector<CItem*> items = m_itemList;
    // The list is emptied before the first deletion, so that whatever an item's destructor reaches
    // in this document finds an empty list and not pointers to items already deleted.
    m_itemList.clear();
    deleteLastFirst(items);
}

// Pairs items and stored displays by position: the first display belongs to the first item. When
// the counts differ the positions say nothing, and an empty table is returned instead of a wrong
// pairing.
QHash<const CItem*, QByteArray> ISimulation::itemDisplays(const QVector<CItem*>& items,
                                                          const QVector<SStoredItemDisplay>& stored)
{
    QHash<const CItem*, QByteArray> displays;
    if (stored.size() != items.size()) {
        return displays;
    }
    displays.reserve(items.size());
    for (int i = 0; i < items.size(); ++i) {
        displays.insert(items.at(i), stored.at(i).display);
    }
    return displays;
}

// Deletes the items from the back of the list to the front. The caller must have taken them out of
// m_itemList beforehand: with turns set, window events may run between two deletions and must not
// find a deleted item there.
void ISimulation::deleteLastFirst(const QVector<CItem*>& items, bool turns)
{
    // Their drawables leave the registry together when the last item is gone.
    CDrawableManager::CRemovalBatch removals(DrawableManager());
    for (auto it = items.crbegin(); it != items.crend(); ++it) {
        delete *it;
        if (turns)
            CEventTurns::take();
    }
}

// Writes the settings pack, the item count as 64 bits, and then for each item its id, data key,
// type and kind followed by its own bytes. loadFromByteArray() reads the same order, so the two
// must change together. The four numbers ahead of an item's bytes let the reader choose or make
// the item before it loads them.
QByteArray ISimulation::saveToByteArray() const
{
    QByteArray bytes;
    // Snapshots write the whole document twice per editing bracket: room for
    // the size of the last form saves growing the array step by step.
    bytes.reserve(m_nLastByteFormSize);
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    stream << CDataPack::saveToByteArray();
    stream << static_cast<qint64>(m_itemList.size());
    for (CItem* item : m_itemList) {
        stream << item->getItemId() << item->getDataKey() << item->getItemType() << item->getItemKind();
        stream << item->saveToByteArray();
    }
    // Only a hint for the next call's reserve(); a stale size costs time or room but does not
    // alter the bytes.
    m_nLastByteFormSize = bytes.size();
    return bytes;
}

// Works in two phases. The first reads the records into a list and checks them, and a failure
// there leaves the document as it was. The second loads the settings, matches records to existing
// items by id and data key, makes those that are lacking and removes those the bytes do not hold.
// A failure of one item in the second phase is noted and the others still load, so false can also
// mean a document loaded in part.
bool ISimulation::loadFromByteArray(QByteArray bytes, double version)
{
    const qint64 offset = m_nItemIdOffset;

    // The whole form is read and checked first, the simulation's pack and
    // every item's own bytes included: a truncated or damaged one is refused
    // before anything in the document changes.
    CStoredStream stream(bytes);
    QByteArray packBytes;
    if (!readBytes(stream, packBytes)) {
        CFileRefusal::note(CFileRefusal::damaged(QStringLiteral("simulation settings block")));
        return false;
    }
    qint64 count = 0;
    stream >> count;
    // A record takes at least 36 bytes, so a count of 3 needs 108 bytes still to come. The test
    // stands before the list is sized, which keeps a damaged count from allocating for records
    // that cannot exist.
    if (stream.status() != QDataStream::Ok || count < 0 ||
        count > stream.device()->bytesAvailable() / kMinItemRecordSize) {
        CFileRefusal::note(CFileRefusal::damaged(QStringLiteral("item list")));
        return false;
    }
    QVector<SItemRecord> records(static_cast<int>(count));
    for (int r = 0; r < records.size(); ++r) {
        SItemRecord& record = records[r];
        stream >> record.id >> record.dataKey >> record.type >> record.kind;
        if (stream.status() != QDataStream::Ok) {
            CFileRefusal::note(CFileRefusal::damagedItem(QStringLiteral("item"), r + 1));
            return false;
        }
        // A refusal names the item as the user counts them ("zone 3").
        const auto refuse = [&]() {
            CFileRefusal::note(
                CFileRefusal::damagedItem(itemKindName(m_nModuleType, record.type), itemNumber(records, record)));
            return false;
        };
        if (!readBytes(stream, record.bytes)) {
            return refuse();
        }
        // Tests that id plus offset stays within 64 bits without computing the sum, whose overflow
        // would be undefined. With an offset of 10, an id greater than the maximum minus 10 is
        // refused; a negative offset is tested at the other end.
        if ((offset > 0 && record.id > std::numeric_limits<qint64>::max() - offset) ||
            (offset < 0 && record.id < std::numeric_limits<qint64>::min() - offset)) {
            return refuse();
        }
        // The item's bytes must load and name the record's keys, type and
        // kind: an item whose bytes turned it into another kind could not be
        // made again from the saved document.
        qint64 itemId = 0;
        qint64 dataKey = 0;
        qint64 itemType = 0;
        qint64 itemKind = 0;
        if (!checkItemByteArray(record.bytes, version, itemId, dataKey, itemType, itemKind) ||
            itemId != record.id || dataKey != record.dataKey || itemType != record.type ||
            itemKind != record.kind) {
            return refuse();
        }
    }
    // The pack loads whole or not at all: the last check, the first change.
    if (!m_bIsImporting && !CDataPack::loadFromByteArray(packBytes, version)) {
        CFileRefusal::note(CFileRefusal::damaged(QStringLiteral("simulation settings block")));
        return false;
    }
    // Must follow the pack, because the stored folders are among its parameters, and must come
    // before the items load, so that getCaseFileLocator() already answers for this file while they
    // do.
    locateStoredFolders();

    // The keys held before the load, noted now because items made below must not be mistaken for
    // older ones when the leftovers are removed at the end.
    QVector<QPair<qint64, qint64>> present;
    present.reserve(m_itemList.size());
    for (CItem* item : qAsConst(m_itemList)) {
        present.append(qMakePair(item->getItemId(), item->getDataKey()));
    }

    bool ok = true;
    QSet<QPair<qint64, qint64>> loaded;
    for (const SItemRecord& record : qAsConst(records)) {
        const qint64 id = record.id + offset;
        loaded.insert(qMakePair(id, record.dataKey));
        CItem* item = getItem(id, record.dataKey);
        const bool matches = item && item->getItemType() == record.type && item->getItemKind() == record.kind;
        // An item under the same key but of another type or kind cannot take these bytes. It is
        // removed first, so that the new one does not stand beside it under the same id and data
        // key.
        if (!matches) {
            if (item) {
                removeItem(id, record.dataKey);
            }
            // The place is chosen by id, not at the end, because getItemIndex() halves the list
            // and generateItemId() reads its last entry; both depend on ascending ids.
            createItem(record.type, record.kind, false, insertionIndexForId(id), id, record.dataKey);
            item = getItem(id, record.dataKey);
            if (!item) {
                // A type or kind this document does not make: lost, so not a success.
                CFileRefusal::note(QStringLiteral("the item block of %1 %2 holds a kind this module does not make")
                                       .arg(itemKindName(m_nModuleType, record.type))
                                       .arg(itemNumber(records, record)));
                ok = false;
                continue;
            }
        }
        // Checked above; an item kind that refuses bytes its base took keeps
        // the keys of its position.
        if (!item->loadFromByteArray(record.bytes, version) || item->getItemId() != record.id ||
            item->getDataKey() != record.dataKey) {
            // The item keeps its place in the list, so it must carry the id and data key of that
            // place again, whatever the failed load left in it. Otherwise the order by id would
            // break and lookups would miss it.
            item->setItemId(id);
            item->setDataKey(record.dataKey);
            item->setSimulationId(m_nId);
            CFileRefusal::note(
                CFileRefusal::damagedItem(itemKindName(m_nModuleType, record.type), itemNumber(records, record)));
            ok = false;
            continue;
        }
        // The item's bytes hold the id without the offset, which is why the test above compares
        // with record.id. The offset is applied to a new item only now, after its bytes are in:
        // record 3 with offset 100 belongs at id 103.
        if (!matches) {
            item->applyIdOffset(offset);
        }
        item->setSimulationId(m_nId);
        // A case file loaded again (its data folder located) looks afresh.
        if (m_bLoadingCaseFile)
            item->setIssue(-1);
        item->registerGrid();
    }

    // Takes away items that the bytes do not name, as when an undo goes back to before they were
    // made. With offset 0, a document of 1, 2 and 3 loses 2 when the bytes hold 1 and 3. Importing
    // with offset 3 leaves 1 to 3 alone, since their ids do not exceed it.
    for (const QPair<qint64, qint64>& pair : qAsConst(present)) {
        if (pair.first > offset && !loaded.contains(pair)) {
            removeItem(pair.first, pair.second);
        }
    }
    return ok;
}

// The items keep the simulation id themselves, so a change must reach them too, or their lookups
// by simulation would use the old one.
void ISimulation::setId(qint64 id)
{
    m_nId = id;
    for (CItem* item : qAsConst(m_itemList)) {
        item->setSimulationId(id);
    }
}

qint64 ISimulation::getId() const { return m_nId; }
void ISimulation::setReservedId(qint64 id) { m_nReservedId = id; }
qint64 ISimulation::getReservedId() const { return m_nReservedId; }
void ISimulation::setModuleType(qint64 moduleType) { m_nModuleType = moduleType; }
qint64 ISimulation::getModuleType() const { return m_nModuleType; }

void ISimulation::setName(QString name)
{
    // An unchanged name ends here, so that the manager is not told of a change that did not
    // happen.
    if (getName() == name) {
        return;
    }
    setParameter(kName, name, QString());
    SimulationManager()->SlotSimulationNameChanged(getId());
}

QString ISimulation::getName() const { return getParameterString(kName, QString()); }
void ISimulation::setToolTip(QString toolTip) { setParameter(kToolTip, toolTip, QString()); }
// Falls back to the name when no tip is stored; getPlace() recognises that case by comparing the
// two.
QString ISimulation::getToolTip() const { return getParameterString(kToolTip, getName()); }
// Sets the path and the stored folder together. The folder travels in the settings pack and tells
// a later load where the case lay when it was saved, which is how files that moved along with it
// are found.
void ISimulation::setFilePath(QString path)
{
    m_filePath = path;
    setParameter(kSavedFolder, folderOf(path), QString());
}
QString ISimulation::getFilePath() const { return m_filePath; }
// Where the case is, for telling two of the same name apart: the folder of its file, or for a case
// not yet saved its tool tip.
QString ISimulation::getPlace() const
{
    if (!m_filePath.isEmpty())
        return QDir::toNativeSeparators(QFileInfo(m_filePath).absolutePath());
    const QString toolTip = getToolTip();
    // A tip equal to the name adds nothing about the place, so the result is empty.
    return toolTip == getName() ? QString() : toolTip;
}
// Gives, for example, 'wing' (/data/cases), and just 'wing' when no place is known.
QString ISimulation::getQuotedNameAndPlace() const
{
    const QString place = getPlace();
    const QString quoted = QLatin1Char('\'') + getName() + QLatin1Char('\'');
    return place.isEmpty() ? quoted : quoted + QStringLiteral(" (") + place + QLatin1Char(')');
}
void ISimulation::setSavedSimulationBytes(QByteArray bytes) { m_savedSimulationBytes = bytes; }
QByteArray ISimulation::getSavedSimulationBytes() const { return m_savedSimulationBytes; }
void ISimulation::setSavedDisplayBytes(QByteArray bytes) { m_savedDisplayBytes = bytes; }
QByteArray ISimulation::getSavedDisplayBytes() const { return m_savedDisplayBytes; }
void ISimulation::setDisplayFilePath(QString path) { m_displayFilePath = path; }
QString ISimulation::getDisplayFilePath() const { return m_displayFilePath; }
void ISimulation::setCameraBytes(QByteArray bytes) { m_cameraBytes = bytes; }
QByteArray ISimulation::getCameraBytes() const { return m_cameraBytes; }
QString ISimulation::getDirectory() const { return getParameterString("Directory", QString()); }
QString ISimulation::getDisplayFolder() const
{
    const QString directory = getDirectory();
    const QFileInfo info(directory);
    // The directory setting may name a single data file, and then the file's folder is meant. A
    // path that does not exist is not a file either and is returned as it stands.
    return !directory.isEmpty() && info.isFile() ? info.absolutePath() : directory;
}
void ISimulation::setBackupFilePath(QString path) { m_backupFilePath = path; }
QString ISimulation::getBackupFilePath() const { return m_backupFilePath; }
QIcon ISimulation::getTabIcon() const { return QIcon(); }

qint64 ISimulation::getNodeCount() const
{
    qint64 total = 0;
    for (CItem* item : m_itemList) {
        total += item->getNodeCount();
    }
    return total;
}

qint64 ISimulation::getCellCount() const
{
    qint64 total = 0;
    for (CItem* item : m_itemList) {
        total += item->getCellCount();
    }
    return total;
}

// ---- Data files of a saved case ---------------------------------------------

void ISimulation::locateStoredFolders()
{
    if (m_bIsImporting) {
        // The imported items name their files relative to the imported file.
        m_caseFileLocator = CCaseFileLocator(m_filePath, QString());
        return;
    }
    if (!m_bLoadingCaseFile) {
        // A snapshot brings back the folder of the time it was taken, while the case may have been
        // saved elsewhere since, so the present folder is written over it.
        setParameter(kSavedFolder, folderOf(m_filePath), QString());
        return;
    }
    // Read before setParameter() below replaces it: this is the folder the case had when the file
    // was written, and the locator needs both the old and the new one.
    QString saved = getParameterString(kSavedFolder, QString());
    if (saved.isEmpty()) {
        // Written before cases kept their folder: the project folder stands in.
        const QString directory = getDirectory();
        // A case read from one CGNS file names that file.
        const QFileInfo info(directory);
        // The suffix decides only for a path that is not there as a file or a folder: a lost
        // "/old/wing.cgns" gives "/old", while a lost "/old/wing" is taken as the folder itself.
        const bool file = info.isFile()
                          || (!info.isDir() && info.suffix().compare(QLatin1String("cgns"), Qt::CaseInsensitive) == 0);
        saved = file ? folderOf(directory) : directory;
    }
    m_caseFileLocator = CCaseFileLocator(m_filePath, saved);
    m_caseFileLocator.setSearchFolder(m_dataSearchFolder);
    setParameter(kSavedFolder, folderOf(m_filePath), QString());
    const QString directory = getDirectory();
    if (!directory.isEmpty()) {
        // A file (a case read from one CGNS file) or a folder.
        const QString file = m_caseFileLocator.locateFile(directory);
        // The path is tried as a file first, since the setting may be either; an empty answer
        // means no such file, and then it is looked up as a folder.
        setParameter(kDirectory, file.isEmpty() ? m_caseFileLocator.locateFolder(directory) : file, QString());
    }
    // The tip names the data folder or file the case was made from: it
    // follows the case as that does, so that the tab and the next save of a
    // copy name the copy's place, not the original's.
    const QString tip = getParameterString(kToolTip, QString());
    // Only an absolute path is followed. A tip of any other text is left as it is, because looking
    // it up as a file would put a path in its place.
    if (QDir::isAbsolutePath(tip)) {
        const QString file = m_caseFileLocator.locateFile(tip);
        setParameter(kToolTip, file.isEmpty() ? m_caseFileLocator.locateFolder(tip) : file, QString());
    }
    const QString working = getWorkingDirectory();
    if (!working.isEmpty())
        setWorkingDirectory(m_caseFileLocator.locateFolder(working));
}

// Opens the bracket around loading a case file; endCaseFileLoad() closes it. While it is open
// loadFromByteArray() relocates the stored folders and resets the items' issues. Undo and redo
// load through the same method without the bracket and so do neither. The search folder is handed
// to the locator as one more place to look.
void ISimulation::beginCaseFileLoad(const QString& searchFolder)
{
    m_bLoadingCaseFile = true;
    m_dataSearchFolder = searchFolder;
}

void ISimulation::endCaseFileLoad() { m_bLoadingCaseFile = false; }
bool ISimulation::getIsLoadingCaseFile() const { return m_bLoadingCaseFile; }
CCaseFileLocator ISimulation::getCaseFileLocator() const
{
    // During a load or an import the prepared locator is returned. At other times the case is
    // where its paths say, so the locator built below has the same folder as its old and its new
    // place.
    if (m_bLoadingCaseFile || m_bIsImporting)
        return m_caseFileLocator;
    return CCaseFileLocator(m_filePath, folderOf(m_filePath));
}

void ISimulation::addLoadProblem(const QString& file, const QString& reason, qint64 itemCount)
{
    // A problem counts for at least one item: a count of 0 or -1 is stored as 1, so
    // getLostItemCount() is not zero while a problem is listed.
    m_loadProblemList.append(SLoadProblem{file, reason, std::max<qint64>(1, itemCount)});
}

QVector<ISimulation::SLoadProblem> ISimulation::getLoadProblems() const { return m_loadProblemList; }

qint64 ISimulation::getLostItemCount() const
{
    qint64 count = 0;
    for (const SLoadProblem& problem : m_loadProblemList)
        count += problem.itemCount;
    return count;
}

void ISimulation::clearLoadProblems() { m_loadProblemList.clear(); }

QStringList ISimulation::getDataFileList() const
{
    QStringList files;
    for (CItem* item : m_itemList) {
        const QString file = item->getParameterString(QStringLiteral("Grid.AbsoluteFileName"), QString());
        // Paths are made absolute and cleaned before they are compared, so that two spellings of
        // one path, such as "a/../b.dat" and "b.dat", fall together when duplicates are dropped. A
        // thousand blocks of one file then give one entry.
        if (!file.isEmpty())
            files.append(QDir::cleanPath(QFileInfo(file).absoluteFilePath()));
    }
    files.sort();
    files.removeDuplicates();
    return files;
}

QByteArray ISimulation::saveIdentification() const { return QByteArray(); }
bool ISimulation::isMatchIdentification(QByteArray) const { return false; }
void ISimulation::setSaveOnClose(bool save) { m_bSaveOnClose = save; }
bool ISimulation::getSaveOnClose() const { return m_bSaveOnClose; }
void ISimulation::setOSGroup(QString group) { m_osGroup = group; }
QString ISimulation::getOSGroup() const { return m_osGroup; }
bool ISimulation::openDisplayFilesDialog(qint64) { return false; }

void ISimulation::refreshViews()
{
    for (qint64 view : viewIds()) {
        WidgetManager()->refreshView(view, true, true);
    }
}

// Looks at an item's bytes without making an item and reports the keys, type and kind they hold.
// loadFromByteArray() relies on this to refuse a damaged file while the document is still
// untouched.
bool ISimulation::checkItemByteArray(const QByteArray& bytes, double version, qint64& itemId, qint64& dataKey,
                                     qint64& itemType, qint64& itemKind) const
{
    return CItem::checkByteArray(bytes, version, itemId, dataKey, itemType, itemKind);
}

bool ISimulation::allowSelection() const { return true; }
bool ISimulation::allowHighlight() const { return true; }
bool ISimulation::getIsStateIncludingData() const { return true; }

// The state kept for undo: the document's data or the items' placements, then the view count, the
// view ids and the display bytes. walkState() reads it back in this order.
QByteArray ISimulation::saveStateByteArray()
{
    QByteArray bytes;
    // The state saved at the end of an editing bracket is about as long as the one kept at its
    // start, so that length is reserved in advance.
    bytes.reserve(m_keptSnapshot.size());
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    // Without the data, the items' placements: a transform is an editing
    // step as much as a colour.
    stream << (getIsStateIncludingData() ? saveToByteArray() : saveItemPlacements());
    // The list is fetched once for both loops, since ids and displays are matched by position when
    // they are read.
    const QVector<qint64> views = viewIds();
    stream << static_cast<qint32>(views.size());
    for (qint64 view : views) {
        stream << view;
    }
    for (qint64 view : views) {
        stream << saveDispToByteArray(view);
    }
    return bytes;
}

bool ISimulation::loadStateFromByteArray(QByteArray bytes)
{
    return walkState(bytes, true);
}

bool ISimulation::getIsSameStateByteArray(QByteArray bytes)
{
    return walkState(bytes, false);
}

// One walk serves both loading and comparing. With load set, it applies the parts of the state
// that differ and returns false when one cannot be loaded. Without it, nothing is changed and the
// first difference gives false. The optional current bytes are the state the document is in now;
// displays found there need not be saved again just to be compared, which saves much time with
// many blocks.
bool ISimulation::walkState(const QByteArray& bytes, bool load, const QByteArray* current)
{
    // The displays of the current state, where it is given.
    QVector<qint64> currentViews;
    QVector<QByteArray> currentDisplays;
    QByteArray currentData;
    if (current) {
        CStoredStream saved(*current);
        // Unreadable current bytes are no failure: with the view list empty, the displays are
        // saved afresh below.
        if (!readBytes(saved, currentData) || !readViewStates(saved, currentViews, currentDisplays)) {
            currentViews.clear();
        }
    }
    CStoredStream stream(bytes);
    QByteArray data;
    if (!readBytes(stream, data)) {
        return false;
    }
    // A state with data is loaded whole, without a comparison first. A state without it holds
    // placements, which are cheap to save, so they are compared first and loaded only when they
    // differ.
    if (getIsStateIncludingData()) {
        if (load ? !loadFromByteArray(data, -1.0) : !sameBytes(saveToByteArray(), data)) {
            return false;
        }
    } else if (!sameBytes(saveItemPlacements(), data) && (!load || !loadItemPlacements(data))) {
        return false;
    }
    // What was loaded before the displays may have changed them: they are
    // taken from the given state only when nothing was.
    if ((load && getIsStateIncludingData()) || !sameBytes(currentData, data)) {
        currentViews.clear();
    }
    // Asked after the data was loaded, so that the displays go to the views that show the
    // simulation now.
    const QVector<qint64> shown = viewIds();
    QVector<qint64> savedViews;
    QVector<QByteArray> savedDisplays;
    if (!readViewStates(stream, savedViews, savedDisplays)) {
        return false;
    }
    // Saved views that no longer show the simulation are passed over.
    for (int i = 0; i < savedViews.size(); ++i) {
        const qint64 view = savedViews.at(i);
        if (!shown.contains(view)) {
            continue;
        }
        const int at = currentViews.indexOf(view);
        const QByteArray now = at >= 0 ? currentDisplays.at(at) : saveDispToByteArray(view);
        // An equal display is skipped, so a step that changed one view does not load the others
        // again.
        if (sameBytes(now, savedDisplays.at(i))) {
            continue;
        }
        if (!load || !loadDispOverByteArray(savedDisplays.at(i), now, view, -1.0)) {
            return false;
        }
    }
    return true;
}

bool ISimulation::loadDispOverByteArray(const QByteArray& bytes, const QByteArray&, qint64 viewId, double version)
{
    // The whole display is loaded, so the bytes of the current one, which would let a loader apply
    // just the differences, are not needed here.
    return loadDispFromByteArray(bytes, viewId, version);
}

QByteArray ISimulation::saveItemPlacements() const
{
    // Only the items that were moved: a case of thousands of blocks keeps
    // a few bytes per step for them.
    QVector<QPair<qint64, DMatrix4x4>> moved;
    for (CItem* item : m_itemList) {
        const DMatrix4x4 matrix = item->getGridTransform();
        // A default matrix stands for an item that was not moved. loadItemPlacements() makes the
        // same assumption for ids it does not find, so leaving the item out loses nothing.
        if (matrix != DMatrix4x4()) {
            moved.append({item->getItemId(), matrix});
        }
    }
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    stream << static_cast<qint32>(moved.size());
    for (const auto& placement : qAsConst(moved)) {
        stream << placement.first;
        for (int n = 0; n < 16; ++n) {
            stream << placement.second.m[n];
        }
    }
    return bytes;
}

bool ISimulation::loadItemPlacements(const QByteArray& bytes)
{
    CStoredStream stream(bytes);
    qint32 count = 0;
    stream >> count;
    // The count needs no upper bound here, because nothing is sized by it: the loop below ends at
    // the first read past the end.
    if (count < 0 || stream.status() != QDataStream::Ok) {
        return false;
    }
    QHash<qint64, DMatrix4x4> placements;
    for (qint32 i = 0; i < count; ++i) {
        qint64 id = -1;
        DMatrix4x4 matrix;
        stream >> id;
        for (int n = 0; n < 16; ++n) {
            stream >> matrix.m[n];
        }
        if (stream.status() != QDataStream::Ok) {
            return false;
        }
        // The whole list is read before an item moves, so bytes that end early leave the
        // placements as they were.
        placements.insert(id, matrix);
    }
    // An item moves its children with it: a child placed before its parent
    // is placed again once the parent has moved. An item not listed was not moved.
    const QVector<CItem*> items = m_itemList;
    // For example, a child at position 1 with its parent at position 2: the first pass places the
    // child and then shifts it by moving the parent, and the second pass finds the child off its
    // target and places it again. Items already on their target are skipped, so the second pass
    // usually does little.
    for (int pass = 0; pass < 2; ++pass) {
        for (CItem* item : items) {
            const DMatrix4x4 target = placements.value(item->getItemId(), DMatrix4x4());
            if (item->getGridTransform() == target) {
                continue;
            }
            CTransform transform;
            transform.setMatrix(target);
            item->transformItem(transform, false);
        }
    }
    return true;
}

QString ISimulation::startClosingSimulation() { return QString(); }
void ISimulation::releaseMemory() {}

// One more than the last id, which is the highest because the list is ordered by id: 1, 2 and 7
// give 8. Gaps are not filled, but the id of a removed last item is given out again.
qint64 ISimulation::generateItemId() const
{
    if (m_itemList.isEmpty()) {
        return 1;
    }
    // Wraps rather than overflows on an id read from a damaged file.
    return static_cast<qint64>(static_cast<quint64>(m_itemList.last()->getItemId()) + 1u);
}

void ISimulation::setItemIdOffset(qint64 offset) { m_nItemIdOffset = offset; }
qint64 ISimulation::getItemIdOffset() const { return m_nItemIdOffset; }
void ISimulation::setIsImporting(bool importing) { m_bIsImporting = importing; }
bool ISimulation::getIsImporting() const { return m_bIsImporting; }
qint64 ISimulation::getItemCount() const { return m_itemList.size(); }

// Finds an item by halving the list, which must be in ascending order of id. Items of the same id
// with different data keys stand next to each other, and a data key of -1 accepts whichever of
// them is met. A caller that needs the first of them must step back from the result, as
// searchItem() does.
qint64 ISimulation::getItemIndex(qint64 id, qint64 dataKey) const
{
    const qint64 count = m_itemList.size();
    if (count == 0) {
        return -1;
    }
    auto idAt = [this](qint64 i) { return m_itemList.at(static_cast<int>(i))->getItemId(); };
    auto keyAt = [this](qint64 i) { return m_itemList.at(static_cast<int>(i))->getDataKey(); };
    const qint64 first = idAt(0);
    const qint64 last = idAt(count - 1);
    if (id < first || id > last) {
        return -1;
    }
    // The two ends are settled before the search, so that inside the loop the id lies strictly
    // between those at lo and hi.
    if (id == first) {
        if (dataKey == -1) {
            return 0;
        }
        for (qint64 i = 0; i < count && idAt(i) == id; ++i) {
            if (keyAt(i) == dataKey) {
                return i;
            }
        }
        return -1;
    }
    if (id == last) {
        if (dataKey == -1) {
            return count - 1;
        }
        for (qint64 i = count - 1; i >= 0 && idAt(i) == id; --i) {
            if (keyAt(i) == dataKey) {
                return i;
            }
        }
        return -1;
    }
    qint64 lo = 0;
    qint64 hi = count - 1;
    qint64 mid = -1;
    bool found = false;
    // With the ids 1, 3, 5, 9 and a search for 5, mid is 1 (id 3, too small), then 2, which is
    // found. Once lo and hi are neighbours no position is left between them and the id is not in
    // the list.
    while (hi - lo >= 2) {
        mid = (lo + hi) / 2;
        const qint64 midId = idAt(mid);
        if (midId < id) {
            lo = mid;
        } else if (midId > id) {
            hi = mid;
        } else {
            found = true;
            break;
        }
    }
    if (!found) {
        return -1;
    }
    if (dataKey == -1) {
        return mid;
    }
    // The search may land in the middle of a run of equal ids, so the data key is sought first
    // towards the front and then towards the back, stopping where the id changes.
    for (qint64 i = mid; i >= lo && idAt(i) == id; --i) {
        if (keyAt(i) == dataKey) {
            return i;
        }
    }
    for (qint64 i = mid + 1; i <= hi && idAt(i) == id; ++i) {
        if (keyAt(i) == dataKey) {
            return i;
        }
    }
    return -1;
}

CItem* ISimulation::getItem(qint64 id, qint64 dataKey) const
{
    // As an unsigned number, the -1 for "not found" becomes larger than a list can be, so one
    // comparison covers it.
    const quint64 index = static_cast<quint64>(getItemIndex(id, dataKey));
    return index < static_cast<quint64>(m_itemList.size()) ? m_itemList.at(static_cast<int>(index)) : nullptr;
}

QVector<CItem*> ISimulation::getItemMatchList(qint64 type, QByteArray identification) const
{
    QVector<CItem*> matches;
    // An empty identification matches nothing; otherwise the items that have none would count as
    // matches of one another.
    if (identification.isEmpty()) {
        return matches;
    }
    for (CItem* item : m_itemList) {
        if (item->getItemType() == type && item->getCompleteIdentification() == identification) {
            matches.append(item);
        }
    }
    return matches;
}

QVector<CItem*> ISimulation::getItemMatchList(qint64 id) const
{
    CItem* item = getItem(id, -1);
    if (!item) {
        return QVector<CItem*>();
    }
    const QByteArray identification = item->getCompleteIdentification();
    // Without an identification the item cannot be compared with others, and it is its own only
    // match.
    if (identification.isEmpty()) {
        return QVector<CItem*>{item};
    }
    return getItemMatchList(item->getItemType(), identification);
}

QVector<CItem*> ISimulation::getItemOccurrencesList(qint64 type, QByteArray identification,
                                                    bool linkedOnly) const
{
    QVector<CItem*> occurrences;
    if (identification.isEmpty()) {
        return occurrences;
    }
    // The cheap tests go first; the identification bytes are asked last.
    for (CItem* item : m_itemList) {
        if (item->getItemType() == type && (!linkedOnly || item->getIsLinked()) &&
            item->getEntityIdentification() == identification) {
            occurrences.append(item);
        }
    }
    return occurrences;
}

QVector<CItem*> ISimulation::getItemOccurrencesList(qint64 id, bool linkedOnly) const
{
    CItem* item = getItem(id, -1);
    if (!item) {
        return QVector<CItem*>();
    }
    // An item that is not linked has no link group, so it stands alone even when linked
    // occurrences of the same entity exist.
    if (linkedOnly && !item->getIsLinked()) {
        return QVector<CItem*>{item};
    }
    const QByteArray identification = item->getEntityIdentification();
    if (identification.isEmpty()) {
        return QVector<CItem*>{item};
    }
    return getItemOccurrencesList(item->getItemType(), identification, linkedOnly);
}

// Sets or clears the link flag of the items. Linking needs equal data among the occurrences, so
// when the data differs the user chooses which side to copy, or cancels, in which case the flags
// stay unchanged and false is returned. Clearing the flag does not ask.
bool ISimulation::linkItems(const QVector<qint64>& ids, bool link)
{
    if (link && !isItemDataUnified(ids)) {
        CItem* first = ids.isEmpty() ? nullptr : getItem(ids.first(), -1);
        const QString windowTitle = QStringLiteral("Link Items: %1").arg(first ? first->getName(0) : QString());
        const QString title =
            QStringLiteral("The data between the linked items must match. What would you like to do?");
        const QStringList options{QStringLiteral("Cancel link"), QStringLiteral("Unify items to group"),
                                  QStringLiteral("Unify group to items")};
        // The answer is a position in the options: 1 copies the group's data to the items and 2
        // the items' data to the group. The start value -1, like 0, means cancel, so without a
        // window to ask nothing is overwritten.
        qint64 answer = -1;
        if (IDocumentGui* gui = DocumentGui()) {
            answer = gui->chooseOption(windowTitle, QStringLiteral(":/Icons/linked_item.png"), title, options);
        } else {
            qWarning("%s: no user to ask; the link is cancelled", qPrintable(windowTitle));
        }
        if (answer == 1) {
            unifyItems(ids, true);
        } else if (answer == 2) {
            unifyItems(ids, false);
        } else {
            return false;
        }
    }
    // The flags change after the data was unified, because unifyItems() uses them to tell the
    // group from the items that join it. The ids are looked up again, as items may have gone while
    // the question was open.
    for (CItem* item : existingItems(ids)) {
        item->setIsLinked(link);
    }
    return true;
}

// Tells whether the listed items could be linked as they are: each is compared with the
// occurrences of its entity that are linked already or listed too. Occurrences that are neither
// take no part in the link and may differ.
bool ISimulation::isItemDataUnified(const QVector<qint64>& ids) const
{
    const QVector<CItem*> listed = existingItems(ids);
    for (CItem* first : listed) {
        const QVector<CItem*> occurrences = sharedOccurrences(first);
        if (occurrences.isEmpty()) {
            continue;
        }
        const QByteArray data = first->getItemData();
        // An item that gives no data has nothing to compare and does not stand in the way.
        if (data.isEmpty()) {
            continue;
        }
        for (CItem* occurrence : occurrences) {
            if (occurrence == first || !(occurrence->getIsLinked() || listed.contains(occurrence))) {
                continue;
            }
            if (occurrence->getItemData() != data) {
                return false;
            }
        }
    }
    return true;
}

// For linked items whose data may have drifted apart: linkItems() asks how to unify them, and when
// that is cancelled they lose their link, so that linked items do not stay behind with different
// data.
void ISimulation::unlinkOrUnifyItems(const QVector<qint64>& ids)
{
    QVector<qint64> linked;
    for (CItem* item : existingItems(ids)) {
        if (item->getIsLinked()) {
            linked.append(item->getItemId());
        }
    }
    // An empty list counts as unified, so nothing is asked when none of the ids is linked.
    if (!linkItems(linked, true)) {
        for (CItem* item : existingItems(linked)) {
            item->setIsLinked(false);
        }
    }
}

void ISimulation::unlinkOrUnifyItems()
{
    const QVector<CItem*> items = m_itemList;
    QSet<CItem*> seen;
    for (CItem* item : items) {
        if (seen.contains(item)) {
            continue;
        }
        // For an unlinked item this is the item alone, which the size test below passes over.
        const QVector<CItem*> group = getItemOccurrencesList(item->getItemId(), true);
        QVector<qint64> ids;
        for (CItem* member : group) {
            // The whole group is marked, so that its other members do not raise the same question
            // again.
            seen.insert(member);
            ids.append(member->getItemId());
        }
        if (group.size() > 1) {
            unlinkOrUnifyItems(ids);
        }
    }
}

void ISimulation::unifyItems(const QVector<qint64>& ids, bool toGroup) const
{
    const QVector<CItem*> listed = existingItems(ids);
    // Holds the occurrences already settled. Without it a second listed item of the same entity
    // would start another round with itself as the source.
    QSet<CItem*> handled;
    // Unlinked listed items lead: a linked item is reached as their occurrence.
    for (CItem* first : listed) {
        if (!handled.contains(first) && !first->getIsLinked()) {
            unifyOccurrences(first, listed, toGroup, handled);
        }
    }
    // Then the entities of which only linked items are listed, as when a link
    // group was edited in place: otherwise no source would ever be found.
    for (CItem* first : listed) {
        if (!handled.contains(first) && first->getIsLinked()) {
            unifyOccurrences(first, listed, toGroup, handled);
        }
    }
}

// Settles one entity: picks the item whose data counts and copies it to the others that take part.
// Say item 4 is listed and not linked, while 7 and 9 are linked. With toGroup the data of the
// first linked one goes to 4, and to the other linked one if it differs; without it the data of 4
// goes to 7 and 9.
void ISimulation::unifyOccurrences(CItem* first, const QVector<CItem*>& listed, bool toGroup,
                                   QSet<CItem*>& handled) const
{
    const QVector<CItem*> occurrences = sharedOccurrences(first);
    if (occurrences.isEmpty()) {
        return;
    }
    CItem* source = first;
    if (first->getIsLinked()) {
        // A listed unlinked occurrence leads its entity instead.
        for (CItem* occurrence : occurrences) {
            if (!occurrence->getIsLinked() && listed.contains(occurrence)) {
                return;
            }
        }
        // The group is the linked occurrences that are not listed.
        if (toGroup) {
            for (CItem* occurrence : occurrences) {
                if (occurrence->getIsLinked() && !listed.contains(occurrence)) {
                    source = occurrence;
                    break;
                }
            }
        }
    } else if (toGroup) {
        for (CItem* occurrence : occurrences) {
            if (occurrence->getIsLinked()) {
                source = occurrence;
                break;
            }
        }
    }
    const QByteArray data = source->getItemData();
    if (data.isEmpty()) {
        return;
    }
    for (CItem* occurrence : occurrences) {
        // Occurrences that are neither linked nor listed keep their own data.
        if (!(occurrence->getIsLinked() || listed.contains(occurrence))) {
            continue;
        }
        // The source is marked as well, so that it does not lead a round of its own later.
        handled.insert(occurrence);
        if (occurrence != source && occurrence->getItemData() != data) {
            copyItemDataTo(occurrence, source);
        }
    }
}

// Copies the item's data to the other occurrences of its entity whether they are linked or not,
// unlike unifyItems(). Occurrences that already hold equal data are left alone, which spares
// rebuilding their selectables.
void ISimulation::unifyAllToItem(qint64 id) const
{
    CItem* item = getItem(id, -1);
    const QVector<CItem*> occurrences = getItemOccurrencesList(id, false);
    if (!item || occurrences.size() <= 1) {
        return;
    }
    const QByteArray data = item->getItemData();
    if (data.isEmpty()) {
        return;
    }
    for (CItem* occurrence : occurrences) {
        if (occurrence != item && occurrence->getItemData() != data) {
            copyItemDataTo(occurrence, item);
        }
    }
}

// The occurrences of the item's entity, itself included, linked or not. The list is empty when the
// item is the only one, so callers need just one test for "nothing to share".
QVector<CItem*> ISimulation::sharedOccurrences(CItem* item) const
{
    const QByteArray identification = item->getEntityIdentification();
    if (identification.isEmpty()) {
        return QVector<CItem*>();
    }
    const QVector<CItem*> occurrences = getItemOccurrencesList(item->getItemType(), identification, false);
    return occurrences.size() > 1 ? occurrences : QVector<CItem*>();
}

// The items in the order of the ids. Ids without an item are left out, so the result may be
// shorter than the list and positions need not agree.
QVector<CItem*> ISimulation::existingItems(const QVector<qint64>& ids) const
{
    QVector<CItem*> items;
    for (qint64 id : ids) {
        if (CItem* item = getItem(id, -1)) {
            items.append(item);
        }
    }
    return items;
}

void ISimulation::copyItemDataTo(CItem* target, CItem* source) const
{
    target->copyItemData(source);
    // Selectables are made for the new data in the views first; the refresh that follows then
    // reaches them along with the older ones.
    target->createSelectable(-1);
    if (ISelectableRegistry* registry = SelectableRegistry()) {
        for (ISelectable* selectable : registry->getItemSelectableList(-1, m_nId, target->getItemId(), -1)) {
            selectable->refresh();
        }
    }
}

QVector<CItem*> ISimulation::getItemList(qint64 type) const
{
    QVector<CItem*> items;
    for (CItem* item : m_itemList) {
        if (type == -1 || item->getItemType() == type) {
            items.append(item);
        }
    }
    return items;
}

QVector<qint64> ISimulation::getItemIdList(qint64 type) const
{
    QVector<qint64> ids;
    for (CItem* item : getItemList(type)) {
        ids.append(item->getItemId());
    }
    return ids;
}

QVector<QPair<qint32, qint32>> ISimulation::getItemIdDataList(qint64 type) const
{
    QVector<QPair<qint32, qint32>> pairs;
    for (CItem* item : getItemList(type)) {
        pairs.append(qMakePair(static_cast<qint32>(item->getItemId()), static_cast<qint32>(item->getDataKey())));
    }
    return pairs;
}

void ISimulation::clearItemList(qint64 type)
{
    QVector<qint64> removed;
    // Runs backwards, so that taking an entry out does not shift those still to be visited.
    for (int i = m_itemList.size() - 1; i >= 0; --i) {
        CItem* item = m_itemList.at(i);
        if (type == -1 || item->getItemType() == type) {
            removed.append(item->getItemId());
            m_itemList.remove(i);
            delete item;
        }
    }
    // The remaining items hear of the deletions once, after the loop, when the list holds no
    // deleted item. With type -1 nobody is left to tell.
    tellItemIdsDeleted(removed);
}

void ISimulation::tellItemIdsDeleted(const QVector<qint64>& ids)
{
    if (ids.isEmpty())
        return;
    // Each item looks up the few ids it holds, not every id deleted.
    QHash<qint64, int> order;
    // Maps an id to its position in the list: 8 and 5 give 8 at 0 and 5 at 1. An item can then
    // test an id it holds without searching the list.
    order.reserve(ids.size());
    for (int i = 0; i < ids.size(); ++i)
        order.insert(ids.at(i), i);
    for (CItem* item : qAsConst(m_itemList))
        item->itemIdsDeleted(ids, order);
}

void ISimulation::removeItem(qint64 id, qint64 dataKey)
{
    const qint64 index = getItemIndex(id, dataKey);
    if (index < 0) {
        return;
    }
    CItem* item = m_itemList.at(static_cast<int>(index));
    // The item leaves the list before it is deleted, so that lookups made from its destructor do
    // not return it.
    m_itemList.remove(static_cast<int>(index));
    delete item;
    // Another item with this id but a different data key is still there, so references to the id
    // remain valid and nobody is told.
    if (getItemIndex(id, -1) >= 0) {
        return;
    }
    // Inside removeItems() the id is just collected; that method tells the remaining items once
    // for the whole set.
    if (m_pDeletedIds) {
        m_pDeletedIds->append(id);
        return;
    }
    tellItemIdsDeleted(QVector<qint64>{id});
}

// Removes many items at the cost of one round of notices. The ids gather in a local list that
// removeItem() reaches through m_pDeletedIds, and the remaining items are told at the end instead
// of after each removal.
void ISimulation::removeItems(const QVector<qint64>& ids)
{
    // The selectables and drawables of the items leave the registries'
    // lists together once every item has gone.
    const CSelectableRemovalBatch selectables;
    CDrawableManager::CRemovalBatch drawables(DrawableManager());
    QVector<qint64> deleted;
    // A call made while another is running collects into its own list and hands the ids to the
    // outer one, so that the outermost call tells of them together.
    QVector<qint64>* outer = m_pDeletedIds;
    m_pDeletedIds = &deleted;
    // Inside a command's turns (CEventTurns) the window's events may run
    // between two items.
    for (qint64 id : ids) {
        removeItem(id, -1);
        CEventTurns::take();
    }
    // Put back before anyone is told, because the pointer refers to a local list and a removal
    // made in answer to the notice must not be collected there.
    m_pDeletedIds = outer;
    if (outer)
        *outer += deleted;
    else
        tellItemIdsDeleted(deleted);
}

// Returns the id of the item that the identification bytes name, or -1. The offset is what an
// import added to the ids, so bytes written before the import still find their item under its new
// id.
qint64 ISimulation::searchItem(QByteArray identification) const
{
    const qint64 offset = getItemIdOffset();
    // The bytes begin with the item's id: only the items of that id (next to
    // each other in the list, which is ordered by id) can match, and a
    // display state of thousands of blocks looks each one up so.
    CStoredStream stream(identification);
    qint64 id = -1;
    stream >> id;
    if (stream.status() == QDataStream::Ok) {
        // Added as unsigned numbers, so that a damaged id wraps around instead of overflowing; the
        // result then simply finds no item.
        const qint64 target = static_cast<qint64>(static_cast<quint64>(id) + static_cast<quint64>(offset));
        qint64 index = getItemIndex(target, -1);
        // getItemIndex() may return a place in the middle of the items that share the id, so the
        // walk goes back to the first of them. An index of -1 passes through this loop and the
        // next one without a step.
        while (index > 0 && m_itemList.at(static_cast<int>(index - 1))->getItemId() == target)
            --index;
        for (; index >= 0 && index < m_itemList.size() && m_itemList.at(static_cast<int>(index))->getItemId() == target;
             ++index) {
            CItem* item = m_itemList.at(static_cast<int>(index));
            if (item->isMatchIdentification(identification, offset))
                return item->getItemId();
        }
    }
    // A list out of order (read from a damaged file) is searched whole.
    for (CItem* item : m_itemList) {
        // This also runs when the quick way found nothing, so bytes that match no item cost a walk
        // through the whole list.
        if (item->isMatchIdentification(identification, offset)) {
            return item->getItemId();
        }
    }
    return -1;
}

// Copies the item together with its children and returns the new id, or -1 when the item is not
// there or cannot be made again. With keepParent the copy hangs under the source's parent,
// otherwise it stands at the top.
qint64 ISimulation::duplicateItem(qint64 id, bool keepParent)
{
    QVector<qint64> visited;
    return duplicateItemTree(id, keepParent, visited);
}

qint64 ISimulation::duplicateItemTree(qint64 id, bool keepParent, QVector<qint64>& visited)
{
    CItem* source = getItem(id, -1);
    if (!source) {
        return -1;
    }
    // A damaged file can hold a cycle of children; each source is copied once.
    visited.append(id);
    // The new item gets the data key 0, whatever the source has, and is looked up with that key
    // just below.
    const qint64 newId = createItem(source->getItemType(), source->getItemKind(), false, -1, -1, 0);
    CItem* copy = newId == -1 ? nullptr : getItem(newId, 0);
    if (!copy) {
        return -1;
    }
    copy->copyData(source);
    // Set after copyData(), so that the copy carries its new id whatever the copied data held.
    copy->setItemId(newId);
    copy->registerCopyOf(source);

    if (keepParent) {
        // The parent id came over with the data, so the copy already names the source's parent;
        // what remains is to make that parent list it as a child.
        const qint64 parentId = copy->getParentId();
        CItem* parent = parentId == -1 ? nullptr : getItem(parentId, -1);
        if (parent) {
            parent->addChild(newId, false);
        }
    } else {
        copy->setParentId(-1, false);
    }

    // The copied list still names the source's children. It is read, emptied and filled again with
    // copies: if item 5 with children 6 and 7 becomes 8, then 8 ends up with two new children
    // while 6 and 7 stay with 5.
    const QVector<qint64> children = copy->getChildIdList(-1, false);
    copy->removeAllChildren(true);
    for (qint64 child : children) {
        if (visited.contains(child)) {
            continue;
        }
        // The children are copied without their parent, since addChild() below gives them the new
        // one; keeping it would attach them to the source as well.
        const qint64 childCopy = duplicateItemTree(child, false, visited);
        if (childCopy != -1) {
            copy->addChild(childCopy, false);
        }
    }

    // The selectables come before the displays, so that the display bytes loaded below have
    // something to apply to.
    copy->createSelectable(-1);
    for (qint64 view : viewIds()) {
        copy->loadDispFromByteArray(source->saveDispToByteArray(view), view, kCopyDisplayVersion);
    }
    return newId;
}

void ISimulation::setItemName(const QVector<qint64>& ids, qint64 number, QString name)
{
    for (qint64 id : ids) {
        if (CItem* item = getItem(id, -1)) {
            item->setName(name, number);
        }
    }
}

void ISimulation::setItemParameter(const QVector<qint64>& ids, QString key, QString value,
                                   QString defaultValue) const
{
    for (qint64 id : ids) {
        if (CItem* item = getItem(id, -1)) {
            item->setParameter(key, value, defaultValue);
        }
    }
}

void ISimulation::setItemParameter(const QVector<qint64>& ids, QString key, double value,
                                   double defaultValue) const
{
    for (qint64 id : ids) {
        if (CItem* item = getItem(id, -1)) {
            item->setParameter(key, value, defaultValue);
        }
    }
}

void ISimulation::setItemParameter(const QVector<qint64>& ids, QString key, qint64 value,
                                   qint64 defaultValue) const
{
    for (qint64 id : ids) {
        if (CItem* item = getItem(id, -1)) {
            item->setParameter(key, value, defaultValue);
        }
    }
}

void ISimulation::setItemParameter(const QVector<qint64>& ids, QString key, bool value, bool defaultValue) const
{
    for (qint64 id : ids) {
        if (CItem* item = getItem(id, -1)) {
            item->setParameter(key, value, defaultValue);
        }
    }
}

namespace
{
// The value all found items share, or the mixed value at the first difference.
template <typename T, typename Read>
T commonItemValue(const ISimulation& simulation, const QVector<qint64>& ids, const T& defaultValue,
                  const T& mixedValue, Read read)
{
    // The default stands when none of the ids has an item; ids without one do not count as a
    // difference.
    T reference = defaultValue;
    bool first = true;
    for (qint64 id : ids) {
        CItem* item = simulation.getItem(id, -1);
        if (!item) {
            continue;
        }
        const T value = read(item);
        if (first) {
            reference = value;
            first = false;
        }
        // Needs no more than operator== of the type. The values 2, 2, 5 give the mixed value at
        // the third. A NaN differs even from itself and so gives the mixed value at once.
        if (!(value == reference)) {
            return mixedValue;
        }
    }
    return reference;
}
}  // namespace

QString ISimulation::getItemName(const QVector<qint64>& ids, qint64 number)
{
    return commonItemValue<QString>(*this, ids, QString(), QStringLiteral("-Multiple-"),
                                    [number](CItem* item) { return item->getName(number); });
}

QString ISimulation::getItemParameterString(const QVector<qint64>& ids, QString key, QString defaultValue,
                                            QString mixedValue) const
{
    return commonItemValue<QString>(*this, ids, defaultValue, mixedValue, [&](CItem* item) {
        return item->getParameterString(key, defaultValue);
    });
}

qint64 ISimulation::getItemParameterInt(const QVector<qint64>& ids, QString key, qint64 defaultValue,
                                        qint64 mixedValue) const
{
    return commonItemValue<qint64>(*this, ids, defaultValue, mixedValue, [&](CItem* item) {
        return static_cast<qint64>(item->getParameterInt(key, defaultValue));
    });
}

double ISimulation::getItemParameterDouble(const QVector<qint64>& ids, QString key, double defaultValue,
                                           double mixedValue) const
{
    return commonItemValue<double>(*this, ids, defaultValue, mixedValue, [&](CItem* item) {
        return item->getParameterDouble(key, defaultValue);
    });
}

Qt::CheckState ISimulation::getItemParameterBool(const QVector<qint64>& ids, QString key,
                                                 bool defaultValue) const
{
    // Runs on int because the answer has three states: items that disagree show as partially
    // checked, which a bool could not carry.
    const int state = commonItemValue<int>(*this, ids, defaultValue ? Qt::Checked : Qt::Unchecked,
                                           Qt::PartiallyChecked, [&](CItem* item) {
                                               return item->getParameterBool(key, defaultValue) ? Qt::Checked
                                                                                                : Qt::Unchecked;
                                           });
    return static_cast<Qt::CheckState>(state);
}

DVector3D ISimulation::getItemParameterDVector3D(const QVector<qint64>& ids, QString key,
                                                 DVector3D defaultValue, DVector3D mixedValue) const
{
    return commonItemValue<DVector3D>(*this, ids, defaultValue, mixedValue, [&](CItem* item) {
        return item->getParameterDVector3D(key, defaultValue);
    });
}

// Makes the selectables of a view anew, either from the items or, with a source view, as copies of
// that view's selectables, so that the new view looks the same. View -1 stands for the views that
// show the simulation.
void ISimulation::createSelectable(qint64 viewId, qint64 sourceViewId)
{
    if (viewId == -1) {
        for (qint64 view : viewIds()) {
            // A view id of -1 in the list would start this same branch again without end.
            if (view != -1) {
                createSelectable(view, sourceViewId);
            }
        }
        return;
    }
    if (sourceViewId == -1) {
        for (CItem* item : qAsConst(m_itemList)) {
            item->createSelectable(viewId);
        }
        return;
    }
    ISelectableRegistry* registry = SelectableRegistry();
    if (!registry) {
        return;
    }
    // The view is cleared first, so that the copies do not stand beside older selectables of the
    // same items. The list is the registry's answer by value, so removing entries while walking it
    // is no problem.
    for (ISelectable* selectable : registry->getSelectableList(viewId, m_nId, -1, true)) {
        registry->removeSelectable(selectable, true);
    }
    // From each original to its copy. The tree can be rebuilt only when all copies exist, because
    // a child may come before its parent in the list.
    QHash<ISelectable*, ISelectable*> copies;
    for (ISelectable* selectable : registry->getSelectableList(sourceViewId, m_nId, -1, true)) {
        if (ISelectable* copy = selectable->createDuplicate(viewId, selectable->getItemId())) {
            copies.insert(selectable, copy);
        }
        CEventTurns::take();
    }
    // The copies hang in the view's tree as their originals do (a block's
    // faces under the block), so that what a parent draws counts its children.
    for (auto it = copies.cbegin(); it != copies.cend(); ++it) {
        // An original without a parent, or whose parent was not copied, gives null here, and its
        // copy is left where it is.
        ISelectable* parent = copies.value(it.key()->getParent());
        if (parent && it.value()->getParent() != parent) {
            parent->addChild(it.value(), it.key()->getIsAttachedToParent());
        }
        CEventTurns::take();
    }
    for (CItem* item : qAsConst(m_itemList)) {
        item->connectParentChildSelectable(viewId);
        CEventTurns::take();
    }
}

QVector<qint64> ISimulation::getWallSelectableIdList(qint64) { return QVector<qint64>(); }

qint64 ISimulation::getTimeCodeCount() const { return m_timeCodeList.size(); }

void ISimulation::addTimeCode(double code, qint64 step)
{
    // A NaN code has no place in the order (the search could not end).
    if (code == -1.0 || std::isnan(code)) {
        return;
    }
    // Searches the whole list. For an empty one the range is 0 to -1, and the overload handles
    // that before it looks at the range.
    addTimeCode(code, step, 0, getTimeCodeCount() - 1);
}

// Puts a time code in its place and its step at the same position of the parallel list, keeping
// the codes ascending and without duplicates; a code already there just takes the new step. A
// narrower range saves searching, but the code must belong inside it or right beside it, since it
// is inserted at the edge of the range otherwise.
void ISimulation::addTimeCode(const double& code, const qint64& step, const qint64& firstIndex,
                              const qint64& lastIndex)
{
    const qint64 count = getTimeCodeCount();
    if (count == 0) {
        m_timeCodeList.append(code);
        m_timeStepList.append(step);
        return;
    }
    // A range outside the lists searches all of them.
    qint64 first = firstIndex;
    qint64 last = lastIndex;
    if (first < 0 || last >= count || first > last) {
        first = 0;
        last = count - 1;
    }
    auto insertAt = [this, &code, &step](qint64 at) {
        m_timeCodeList.insert(static_cast<int>(at), code);
        m_timeStepList.insert(static_cast<int>(at), step);
    };
    for (;;) {
        const double codeFirst = m_timeCodeList.at(static_cast<int>(first));
        const double codeLast = m_timeCodeList.at(static_cast<int>(last));
        if (code == codeFirst) {
            m_timeStepList[static_cast<int>(first)] = step;
            return;
        }
        if (code == codeLast) {
            m_timeStepList[static_cast<int>(last)] = step;
            return;
        }
        if (code < codeFirst) {
            insertAt(first);
            return;
        }
        if (code > codeLast) {
            insertAt(last + 1);
            return;
        }
        // No position is left between the two, and the code lies strictly between theirs. Adding 3
        // to 0, 1, 2, 4 narrows the range to 2 and 4 and inserts at position 3, giving 0, 1, 2, 3,
        // 4.
        if (last <= first + 1) {
            insertAt(last);
            return;
        }
        const qint64 mid = (first + last) / 2;
        // An equal code in the middle becomes the upper end, where the next turn's comparison
        // finds it and replaces the step.
        if (m_timeCodeList.at(static_cast<int>(mid)) >= code) {
            last = mid;
        } else {
            first = mid;
        }
    }
}

// Reads the list at a position counted from 1 that may lie between two entries. With the values
// 10, 20, 40, index 2.5 gives 30, halfway between the second and the third. Indices off either end
// give the first or the last value, and an empty list gives -1.
double ISimulation::interpolateAtIndex(const QVector<double>& values, double index) const
{
    const qint64 count = values.size();
    const double t = index - 1.0;
    if (std::isnan(t)) {
        return -1.0;
    }
    // Clamping before the conversion keeps huge indices defined; the result
    // is the same as clamping the converted positions.
    const double bounded = qBound(-1.0, t, static_cast<double>(count));
    auto clampPosition = [count](qint64 p) { return std::max<qint64>(std::min<qint64>(p, count - 1), 0); };
    const qint64 lo = clampPosition(static_cast<qint64>(std::floor(bounded)));
    const qint64 hi = clampPosition(static_cast<qint64>(std::ceil(bounded)));
    // The test matters for the empty list, where the clamped position is 0 and there is no value
    // to read.
    auto valueAt = [&values, count](qint64 p) { return p < count ? values.at(static_cast<int>(p)) : -1.0; };
    if (lo == hi) {
        return valueAt(lo);
    }
    // The two positions differ only when t lies between them inside the list, so the weight stays
    // between 0 and 1 and the division is by 1.
    const double w = (t - static_cast<double>(lo)) / static_cast<double>(hi - lo);
    return valueAt(lo) * (1.0 - w) + valueAt(hi) * w;
}

// The way back from a value to a position counted from 1, with fractions between entries: in 10,
// 20, 40 the value 25 gives 2 + 5 / 20 = 2.25. An empty list gives -1.
double ISimulation::indexOfValue(const QVector<double>& values, double value) const
{
    const int count = values.size();
    if (count == 0) {
        return -1.0;
    }
    // The value -1 stands for "no time" and goes to the first entry. A list of one entry has no
    // other position to offer.
    if (value == -1.0 || value == values.first() || count == 1) {
        return 1.0;
    }
    for (int i = 1; i < count; ++i) {
        const double below = values.at(i - 1);
        const double above = values.at(i);
        if (value == above) {
            return i + 1;
        }
        // Both comparisons are strict, so the two values differ and the division below cannot be
        // by zero.
        if (below < value && value < above) {
            return i + (value - below) / (above - below);
        }
    }
    return count;
}

QVector<double> ISimulation::timeStepsAsDouble() const
{
    QVector<double> steps;
    steps.reserve(m_timeStepList.size());
    for (qint64 step : m_timeStepList) {
        steps.append(static_cast<double>(step));
    }
    return steps;
}

double ISimulation::TimeIndexToTimeCode(double index) const { return interpolateAtIndex(m_timeCodeList, index); }
double ISimulation::TimeIndexToTimeStep(double index) const
{
    return interpolateAtIndex(timeStepsAsDouble(), index);
}
// Goes through the index that both lists share. With the codes 0, 0.5, 1.5 and the steps 100, 200,
// 400, the code 1.0 lies at index 2.5 and gives step 300.
double ISimulation::TimeCodeToTimeStep(double code) const { return TimeIndexToTimeStep(TimeCodeToTimeIndex(code)); }
double ISimulation::TimeCodeToTimeIndex(double code) const { return indexOfValue(m_timeCodeList, code); }
double ISimulation::TimeStepToTimeCode(double step) const { return TimeIndexToTimeCode(TimeStepToTimeIndex(step)); }
double ISimulation::TimeStepToTimeIndex(double step) const { return indexOfValue(timeStepsAsDouble(), step); }
double ISimulation::getPhysicalTimeForStep(double step) const { return TimeStepToTimeCode(step); }
bool ISimulation::getIsTransient() const { return false; }


QPair<double, double> ISimulation::getTimeCodeRange() const
{
    // The indices count from 1, so these are the first and the last code. Without time codes both
    // ends are -1.
    return qMakePair(TimeIndexToTimeCode(1.0), TimeIndexToTimeCode(static_cast<double>(getTimeCodeCount())));
}

CItem* ISimulation::zoneHitTest(qint64, double, double, double, CItem*, qint64& cell, double)
{
    // The base document hits nothing. The cell is set too, so that the caller does not go on with
    // the value it passed in.
    cell = -1;
    return nullptr;
}

qint64 ISimulation::zoneWindowHitTest(CItem*, qint64, qint64, qint64, qint64, qint64, qint64, double, double,
                                      double, double)
{
    return -1;
}

qint64 ISimulation::createExtremePoint(qint64, bool) { return -1; }
void ISimulation::initializeDataFilter(CDataFilter*) {}
bool ISimulation::getIsGradientAvailable() const { return false; }
double ISimulation::getGasGamma() const { return 1.4; }
double ISimulation::getGasConstant() const { return 287.22; }
bool ISimulation::getIsGasPropertyAssumed() const { return false; }
// With density 1 this makes the speed of sound 1, as the square root of gamma times pressure over
// density: 1.4 * (1 / 1.4) / 1 = 1. It is taken from getGasGamma() so that the two stay
// consistent.
double ISimulation::getFreeStreamPressure() const { return 1.0 / getGasGamma(); }
double ISimulation::getFreeStreamDensity() const { return 1.0; }
double ISimulation::getFreeStreamMach() const { return 1.0; }
bool ISimulation::getIsFreeStreamAssumed() const { return false; }
bool ISimulation::supportsGradientFunctions() const { return false; }

void ISimulation::initializeQBaseVariables(QString prefix)
{
    CDerivedVariableBuilder(this).buildFromConservedVariables(prefix);
}

void ISimulation::initializeQBaseVariablesFromNativeScalars()
{
    CDerivedVariableBuilder(this).buildFromNativeScalars();
}

void ISimulation::createGradientScalarVariables(const QString& prefix, VariablePosition_e position,
                                                const IVector3D& velocityIds)
{
    CDerivedVariableBuilder(this).createGradientScalarVariables(prefix, position, velocityIds);
}

void ISimulation::ensureGasPropertyVariables()
{
    CDerivedVariableBuilder(this).ensureGasPropertyVariables();
}

void ISimulation::ensureFreeStreamVariables()
{
    CDerivedVariableBuilder(this).ensureFreeStreamVariables();
}

// Runs, remote computers and file groups ---------------------------------------

CProcess* ISimulation::getProcess() const
{
    return SimulationManager()->getSimulationProcess(getId());
}

void ISimulation::DrawinginitializeWall(ISelectable* selectable) const
{
    const CItem* item = getItem(selectable->getItemId(), -1);
    const bool flat = item && item->getParameterBool("Is2D", false);
    // A flat item is shown by its lines and others shaded. A selectable whose item is not found
    // counts as not flat.
    selectable->setDisplayType(flat ? DISPLAY_WIREFRAME : DISPLAY_SHADED, false);
}

bool ISimulation::getIsRunning() const
{
    const CProcess* process = getProcess();
    // There may be no process for this simulation, which counts as not running; stopRun() relies
    // on that before it uses the pointer.
    return process && process->m_state != QProcess::NotRunning;
}

bool ISimulation::stopRun()
{
    if (getIsRunning()) {
        getProcess()->kill();
    }
    // True whether or not there was a run to stop.
    return true;
}

// The folder a run would really use, as opposed to getWorkingDirectory(), which returns the
// setting as stored. A setting that names no existing folder is passed over in favour of the
// folder of the case file, and the result is empty when that is not there either.
QString ISimulation::getUsedWorkingDirectory() const
{
    const QString directory = getParameterString("Run.WorkingDirectory", QString());
    if (!directory.isEmpty() && QFileInfo(directory).isDir()) {
        return directory;
    }
    const QString filePath = getFilePath();
    if (filePath.isEmpty()) {
        return QString();
    }
    const QDir folder = QFileInfo(filePath).absoluteDir();
    return folder.exists() ? folder.absolutePath() : QString();
}

QString ISimulation::getWorkingDirectory() const
{
    return getParameterString(QStringLiteral("Run.WorkingDirectory"), QString());
}

void ISimulation::setWorkingDirectory(const QString& directory)
{
    setParameter(QStringLiteral("Run.WorkingDirectory"), directory, QString());
}

QString ISimulation::getSolverPath() const
{
    return getParameterString(QStringLiteral("Run.SolverPath"), QString());
}

void ISimulation::setSolverPath(const QString& path)
{
    setParameter(QStringLiteral("Run.SolverPath"), path, QString());
}

QVector<qint64> ISimulation::getRemoteServerIdList() const
{
    return getParameterIntList(QStringLiteral("Run.RemoteServerIdList"), {});
}

void ISimulation::setRemoteServerIdList(const QVector<qint64>& ids)
{
    setParameter(QStringLiteral("Run.RemoteServerIdList"), ids, QVector<long long>());
}

QVector<qint64> ISimulation::getRemoteServerProcessCountList() const
{
    return getParameterIntList(QStringLiteral("Run.RemoteServerProcessCountList"), {});
}

void ISimulation::setRemoteServerProcessCountList(const QVector<qint64>& counts)
{
    setParameter(QStringLiteral("Run.RemoteServerProcessCountList"), counts, QVector<long long>());
}

namespace
{
// The run's chosen remote computers that are still configured, in list order,
// each with its process count (a position without a count counts 0).
QVector<QPair<qint64, qint64>> configuredRunServers(const ISimulation& simulation)
{
    const QVector<long long> configured = Preferences()->getSubParameterIdList("Remote");
    const QVector<long long> ids = simulation.getParameterIntList("Run.RemoteServerIdList", {});
    const QVector<long long> counts = simulation.getParameterIntList("Run.RemoteServerProcessCountList", {});
    QVector<QPair<qint64, qint64>> servers;
    for (int i = 0; i < ids.size(); ++i) {
        // The count is taken at the position in the stored list, not in the result, so that
        // leaving out a computer does not shift the others' counts. With the ids 3, 5, 8, the
        // counts 4, 2 and 5 no longer configured, the result is 3 with 4 and 8 with 0.
        if (configured.contains(ids[i])) {
            servers.append({ids[i], i < counts.size() ? counts[i] : 0});
        }
    }
    return servers;
}

// Runs one file-group command to its end. A failure (a group that does not
// exist, a file system without groups) is not the user's to hear of: it is
// traced in the debug log when its level asks for more than errors.
void runFileGroupCommand(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Waits without a time limit, so the caller goes on only when the command has ended. False
    // here also covers a program that could not be started.
    const bool finished = process.waitForFinished(-1);
    if (finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0) {
        return;
    }
    // An exit code means something only after a normal end; for a crash or a failed start the
    // process's own error text is used.
    const QString reason = finished && process.exitStatus() == QProcess::NormalExit
                               ? QString("exit code %1").arg(process.exitCode())
                               : process.errorString();
    Debugger()->Debug(QString("setFileOSGroup: %1 %2 failed (%3): %4")
                          .arg(program, arguments.join(' '), reason,
                               QString::fromLocal8Bit(process.readAllStandardError()).trimmed()),
                      DebugLevelMedium);
}
} // namespace

qint64 ISimulation::getMainRemoteServerId() const
{
    const QVector<QPair<qint64, qint64>> servers = configuredRunServers(*this);
    // The first chosen computer that is still configured leads the run; -1 means there is none.
    return servers.isEmpty() ? -1 : servers.first().first;
}

qint64 ISimulation::getRemoteServerProcessCount() const
{
    qint64 total = 0;
    for (const QPair<qint64, qint64>& server : configuredRunServers(*this)) {
        total += server.second;
    }
    return total;
}

// One line per computer with its process count, such as "node1 slots=4". A computer with a count
// of 0 is left out.
QByteArray ISimulation::getMachineFileData() const
{
    QByteArray data;
    QTextStream stream(&data, QIODevice::WriteOnly);
    for (const QPair<qint64, qint64>& server : configuredRunServers(*this)) {
        if (server.second != 0) {
            stream << QString("%1 slots=%2\n").arg(Preferences()->getRemoteServerName(server.first)).arg(server.second);
        }
    }
    // The text stream buffers what it is given, so the bytes must be flushed into the array before
    // it is returned.
    stream.flush();
    return data;
}

// Returns false only for a path that does not exist. No group to set, a file of another owner and
// a command that fails all give true, because the group is an extra that must not make a save
// fail.
bool ISimulation::setFileOSGroup(const QString& path, const QString& group)
{
    if (group.isEmpty()) {
        return true;
    }
    const QFileInfo info(path);
    if (!info.exists()) {
        return false;
    }
    QString user = QString::fromUtf8(qgetenv("USER"));
    // USER is the usual variable on Unix systems and USERNAME the one on Windows.
    if (user.isEmpty()) {
        user = QString::fromUtf8(qgetenv("USERNAME"));
    }
    // The commands are run for the user's own files, and not when the group is right already,
    // which saves starting two processes each time.
    if (info.owner() == user && info.group() != group) {
        // Argument lists, never a shell; "--" ends the options so that a
        // group or path beginning with "-" stays an operand.
        runFileGroupCommand("chown", {"-R", "--", ":" + group, path});
        // Gives the owner and the group full access and others none. Unlike the group change, it
        // applies to the path itself and not to what lies below it.
        runFileGroupCommand("chmod", {"770", "--", path});
    }
    return true;
}

// Moves the items under the parent. An id that names no item means no parent, so the target
// becomes -1 and the items are just taken from their present one.
void ISimulation::setItemsParentId(const QVector<qint64>& ids, qint64 parentId)
{
    CItem* parent = getItem(parentId, -1);
    const qint64 target = parent ? parentId : -1;
    for (qint64 id : ids) {
        CItem* item = getItem(id, -1);
        if (!item || item->getParentId() == target) {
            continue;
        }
        // The old parent lets go of the item before the new one takes it, so that it is not listed
        // under both.
        if (CItem* current = getItem(item->getParentId(), -1)) {
            current->removeChild(id);
        }
        if (parent) {
            parent->addChild(id, false);
        }
    }
}

// Several selectables may belong to one item, so each item id is taken once, at its first place,
// before the list is reduced.
QVector<qint64> ISimulation::getCompactItemIdList(const QVector<ISelectable*>& selectables) const
{
    QVector<qint64> ids;
    for (ISelectable* selectable : selectables) {
        const qint64 id = selectable->getItemId();
        if (!ids.contains(id)) {
            ids.append(id);
        }
    }
    return getCompactItemIdList(ids, 0);
}

// Leaves out ids that occur twice, ids without an item and items that have an ancestor in the
// list, so that an action on a parent is not applied to its children a second time. With 7, 3, 5
// and 5 a child of 3, the first pass gives 3, 7 and the second 7, 3.
QVector<qint64> ISimulation::getCompactItemIdList(const QVector<qint64>& ids, qint64 pass) const
{
    QVector<qint64> result;
    for (qint64 id : ids) {
        if (result.contains(id)) {
            continue;
        }
        CItem* item = getItem(id, -1);
        if (!item) {
            continue;
        }
        bool hasAncestorInList = false;
        qint64 ancestor = item->getParentId();
        // At most one step per item, so a cycle of parents ends the walk.
        for (qint64 steps = 0; steps < m_itemList.size(); ++steps) {
            CItem* ancestorItem = getItem(ancestor, -1);
            if (!ancestorItem) {
                break;
            }
            // The test is against the list given, not the result so far, so it does not matter
            // whether the ancestor comes before or after, or how many levels up it is.
            if (ids.contains(ancestor)) {
                hasAncestorInList = true;
                break;
            }
            ancestor = ancestorItem->getParentId();
        }
        if (!hasAncestorInList) {
            result.prepend(id);
        }
    }
    // The front insertion reverses the order; a second pass restores it.
    return pass == 0 ? getCompactItemIdList(result, 1) : result;
}

// Items that have no main selectable in the view are left out, so positions in the result need not
// match those of the ids.
QVector<qint64> ISimulation::getSelectableIdFromItemIdList(const QVector<qint64>& ids, qint64 viewId) const
{
    QVector<qint64> selectableIds;
    for (qint64 id : ids) {
        CItem* item = getItem(id, -1);
        if (ISelectable* selectable = item ? item->getMainSelectable(viewId) : nullptr) {
            selectableIds.append(selectable->getId());
        }
    }
    return selectableIds;
}

QVector<qint64> ISimulation::getItemIdFromSelectableIdList(const QVector<qint64>& ids, qint64 viewId) const
{
    QVector<qint64> itemIds;
    ISelectableRegistry* registry = SelectableRegistry();
    if (!registry) {
        return itemIds;
    }
    for (qint64 id : ids) {
        if (ISelectable* selectable = registry->getSelectable(viewId, m_nId, id)) {
            // Two selectables of the same item give its id twice; getCompactItemIdList() is the
            // way to a list without repeats.
            itemIds.append(selectable->getItemId());
        }
    }
    return itemIds;
}

// The legend is made on first demand and kept for the view until the destructor gives it back.
// When the window makes none, nothing is stored, and a later call asks again.
CAnnotationColormap* ISimulation::getViewGlobalLegend(qint64 viewId, bool create)
{
    CAnnotationColormap* legend = m_viewLegendMap.value(viewId, nullptr);
    if (legend || !create) {
        return legend;
    }
    IDocumentGui* gui = DocumentGui();
    legend = gui ? gui->createViewLegend() : nullptr;
    if (legend) {
        m_viewLegendMap.insert(viewId, legend);
    }
    return legend;
}

// Opens an editing bracket. Brackets nest, and only the outermost keeps the state, so a command
// made of several smaller ones becomes a single undo step. Each call needs its endAction().
void ISimulation::startAction()
{
    if (m_nStartActionCount == 0) {
        m_keptSnapshot = saveStateByteArray();
        // A state without the data cannot bring back an item, so the keys are noted to let
        // endAction() see whether items came or went. With the data in the snapshot this is not
        // needed.
        m_keptItemKeys = getIsStateIncludingData() ? QVector<QPair<qint64, qint64>>() : itemKeys();
        // The snapshot may be pushed over the visibility steps, whose
        // drawables the steps below may make anew.
        snapshotVisibilitySteps(m_undoList, m_undoFlags);
    }
    ++m_nStartActionCount;
}

// Closes a bracket; closing the outermost one turns the kept state into an undo step if the
// document has changed since. With discard the kept state is dropped, but the document itself is
// not set back.
void ISimulation::endAction(bool discard)
{
    // A call without an open bracket is ignored, so the count does not go below zero.
    if (m_nStartActionCount == 0) {
        return;
    }
    --m_nStartActionCount;
    if (m_nStartActionCount > 0 || m_keptSnapshot.isEmpty()) {
        return;
    }
    const QVector<QPair<qint64, qint64>> keptItems = std::move(m_keptItemKeys);
    m_keptItemKeys.clear();
    // Items were added or removed and the snapshots do not hold the data, so the older steps no
    // longer fit the document either; both lists are emptied along with their flags and numbers.
    if (!discard && !getIsStateIncludingData() && itemKeys() != keptItems) {
        // No snapshot brings the items back or takes them away again.
        m_keptSnapshot.clear();
        m_undoList.clear();
        m_undoFlags.clear();
        m_undoNumbers.clear();
        m_redoList.clear();
        m_redoFlags.clear();
        m_redoNumbers.clear();
        // The document is in a new state although no step leads to it, so it needs a number of its
        // own for getIsDisplayChangedSinceKept().
        m_nStateNumber = ++m_nLastStateNumber;
        if (IMainWindowBridge* mainWindow = WidgetManager()->getMainWindow()) {
            mainWindow->refreshUndoRedoActions();
        }
        return;
    }
    // A bracket in which nothing changed leaves no step, and the redo list survives it.
    if (discard || sameBytes(m_keptSnapshot, saveStateByteArray())) {
        m_keptSnapshot.clear();
        return;
    }
    // Empty flags mark the entry as a snapshot. The lists tell the two sorts of step apart by this
    // alone.
    pushUndoStep(m_keptSnapshot, VisibleFlags());
    m_keptSnapshot.clear();
}

QVector<QPair<qint64, qint64>> ISimulation::itemKeys() const
{
    QVector<QPair<qint64, qint64>> keys;
    keys.reserve(m_itemList.size());
    for (CItem* item : m_itemList) {
        keys.append({item->getItemId(), item->getDataKey()});
    }
    return keys;
}

// A cheap step for a change of visibility: it keeps the flags the drawables had before instead of
// the whole state. Inside a bracket it is not needed, because the snapshot of the bracket covers
// the change.
void ISimulation::addVisibilityStep(const VisibleFlags& before)
{
    if (m_nStartActionCount > 0 || before.isEmpty()) {
        return;
    }
    pushUndoStep(QByteArray(), before);
}

// Adds to the undo list an entry that leads back to the state before the change. Entry, flags and
// number lie at the same position of three lists, so whatever alters one list must alter the
// others. A new step ends the chance to redo, hence the cleared redo lists.
void ISimulation::pushUndoStep(const QByteArray& snapshot, const VisibleFlags& flags)
{
    m_undoList.append(snapshot);
    m_undoFlags.append(flags);
    m_undoNumbers.append(m_nStateNumber);
    m_redoList.clear();
    m_redoFlags.clear();
    m_redoNumbers.clear();
    // Numbers are handed out once and not used again. If the state is 4 and the last number given
    // 6, the entry records 4 and the document moves on to 7, so 5 and 6, dropped with the redo
    // list, cannot be mistaken for it.
    m_nStateNumber = ++m_nLastStateNumber;
    while (m_undoList.size() > kUndoLimit) {
        m_undoList.removeFirst();
        m_undoFlags.removeFirst();
        m_undoNumbers.removeFirst();
    }
    if (IMainWindowBridge* mainWindow = WidgetManager()->getMainWindow()) {
        mainWindow->refreshUndoRedoActions();
    }
}

// Sets the flags and returns those it found, so that applying the result takes the change back.
ISimulation::VisibleFlags ISimulation::setVisibleFlags(const VisibleFlags& flags)
{
    VisibleFlags back;
    back.reserve(flags.size());
    for (const auto& flag : flags) {
        IDrawable* drawable = DrawableManager()->getDrawable(flag.first);
        // The drawable may have been deleted since the step was kept, or its id may belong to
        // another simulation; such entries are also missing from the result, which may therefore
        // be empty.
        if (!drawable || drawable->getSimulationId() != m_nId) {
            continue;
        }
        back.append({flag.first, drawable->getVisibleFlag()});
        drawable->setVisible(flag.second);
    }
    return back;
}

// Drawables that are gone count as agreeing, because setVisibleFlags() would not touch them
// either.
bool ISimulation::getHasVisibleFlags(const VisibleFlags& flags) const
{
    return std::all_of(flags.begin(), flags.end(), [this](const QPair<qint64, bool>& flag) {
        IDrawable* drawable = DrawableManager()->getDrawable(flag.first);
        return !drawable || drawable->getSimulationId() != m_nId || drawable->getVisibleFlag() == flag.second;
    });
}

// Turns the visibility steps at the end of a list into snapshots, since a snapshot loaded later
// may replace the drawables their flags refer to. The walk stops at the newest entry that is a
// snapshot already, as those below it were converted before it was added. It leaves the document
// as it found it.
void ISimulation::snapshotVisibilitySteps(QVector<QByteArray>& list, QVector<VisibleFlags>& flags)
{
    // From the newest down, each step's state reached, kept, and left for
    // the one below; then back up to the current state.
    QVector<VisibleFlags> back;
    for (int i = flags.size() - 1; i >= 0 && !flags.at(i).isEmpty(); --i) {
        back.append(setVisibleFlags(flags.at(i)));
        // Saved while the flags of this step are set, so the snapshot is the state the step would
        // lead to. For the steps V1 and V2, V2's state is saved first, then V1's from there.
        list[i] = saveStateByteArray();
        flags[i].clear();
    }
    // Backwards, so the flags set last are taken back first: V1, then V2.
    for (int i = back.size() - 1; i >= 0; --i) {
        setVisibleFlags(back.at(i));
    }
}

// Undo and redo are the same move with the lists exchanged: the entry is taken from one, and the
// state left behind goes to the other.
void ISimulation::undoAction()
{
    stepBetweenLists(m_undoList, m_undoFlags, m_undoNumbers, m_redoList, m_redoFlags, m_redoNumbers);
}

void ISimulation::redoAction()
{
    stepBetweenLists(m_redoList, m_redoFlags, m_redoNumbers, m_undoList, m_undoFlags, m_undoNumbers);
}

// Takes the newest entry of one list, brings the document to its state and adds to the other list
// what leads back. The numbers move along, so the document again has the number it had when it was
// in that state.
void ISimulation::stepBetweenLists(QVector<QByteArray>& from, QVector<VisibleFlags>& fromFlags,
                                   QVector<qint64>& fromNumbers, QVector<QByteArray>& to,
                                   QVector<VisibleFlags>& toFlags, QVector<qint64>& toNumbers)
{
    if (from.isEmpty()) {
        return;
    }
    // A visibility step sets its flags and leaves the flags it found; a
    // snapshot is restored after the current state is kept.
    VisibleFlags back;
    if (!fromFlags.last().isEmpty()) {
        back = setVisibleFlags(fromFlags.last());
    }
    QByteArray snapshot;
    bool reached = false;
    // No flags found means either a snapshot entry or a visibility step whose drawables have all
    // gone; both go the other way, where the whole present state is kept.
    if (!back.isEmpty()) {
        to.append(QByteArray());
        toFlags.append(back);
        from.removeLast();
    } else {
        // Must come before the present state is saved and the snapshot loaded, while the drawables
        // named by the other list's visibility steps still exist.
        snapshotVisibilitySteps(to, toFlags);
        // The state left, kept for the way back, is the one the snapshot
        // is loaded over: its displays are not saved a second time.
        const QByteArray left = saveStateByteArray();
        to.append(left);
        toFlags.append(VisibleFlags());
        snapshot = from.takeLast();
        // A visibility step that found no drawables has no snapshot to load, and its flags, still
        // in the list here, keep walkState() from being called on an empty one. The comparison
        // below then uses the document itself.
        reached = fromFlags.last().isEmpty() && walkState(snapshot, true, &left);
    }
    fromFlags.removeLast();
    // The number of the state being left goes with its entry, and the number of the state reached
    // is taken over.
    toNumbers.append(m_nStateNumber);
    m_nStateNumber = fromNumbers.takeLast();
    // An entry equal to the state reached is that state. After a snapshot
    // restored whole the entries are compared with the snapshot, which the
    // case restored saves back byte for byte: one equal to it would restore
    // the same state again, and the case (thousands of blocks) is not saved
    // once more to be compared.
    const auto isReached = [&](const QByteArray& entry) {
        return reached ? walkState(entry, false, &snapshot) : getIsSameStateByteArray(entry);
    };
    // Drops further entries that lead to the state just reached, so that the next undo or redo
    // shows a change. Their number is taken over with them, as they stand for the same state.
    while (!from.isEmpty()
           && (fromFlags.last().isEmpty() ? isReached(from.last()) : getHasVisibleFlags(fromFlags.last()))) {
        from.removeLast();
        fromFlags.removeLast();
        m_nStateNumber = fromNumbers.takeLast();
    }
}

const QVector<QByteArray>& ISimulation::getUndoList() const { return m_undoList; }

// Marks the present state as the kept one. Because undo and redo restore the numbers, going back
// to this state counts as unchanged again, however many steps lie between.
void ISimulation::keepDisplayState() { m_nKeptStateNumber = m_nStateNumber; }

bool ISimulation::getIsDisplayChangedSinceKept() const { return m_nStateNumber != m_nKeptStateNumber; }

const QVector<QByteArray>& ISimulation::getRedoList() const { return m_redoList; }

qint64 ISimulation::insertionIndexForId(qint64 id) const
{
    // Before the first item with a greater id.
    auto at = std::upper_bound(m_itemList.begin(), m_itemList.end(), id,
                               [](qint64 value, CItem* item) { return value < item->getItemId(); });
    // Among the ids 1, 3, 3, 5 a new 3 gets position 3, after its equals and before the first
    // greater id, so the list stays in order.
    return static_cast<qint64>(at - m_itemList.begin());
}

QVector<qint64> ISimulation::viewIds() const
{
    return SimulationManager()->getSimulationViewIdList(m_nId);
}
