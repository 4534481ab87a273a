// CItem is the base of every item of a case: keys, names, byte form,
// identification bytes, item tree, selectables and depended items.
#include "simulation/item.h"

#include "core/documentgui.h"
#include "core/storedstream.h"
#include "core/transform.h"
#include "simulation/selectable.h"
#include "simulation/selectableregistry.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"

#include <QCoreApplication>
#include <QIODevice>

#include <algorithm>
#include <climits>
#include <cstring>

namespace
{
// These keys name entries of the parameter pack, so what they hold has no field of its own in
// SItemForm and is not written separately by CItem::saveToByteArray.
const char* const kIsContainer = "#IsContainer";
const char* const kDescription = "#Description";
const char* const kGridType = "#GridType";
const char* const kGridTransform = "Grid.Transform";
const char* const kGridConvert = "Grid.Convert";
const char* const kCellPointTolerance = "#CellPointTolerance";
const char* const kIsLinked = "IsLinked";
const char* const kIsSimulationClosing = "IsSimulationClosing";
const char* const kParentId = "#ParentId";
const char* const kChildIdList = "#ChildIdList";
const char* const kDependedItemIdList = "#DependedItemIdList";

// Stored default of the parent id and the cell-point tolerance: storing it
// removes the entry, so -1 stays an explicit parent entry.
const qint64 kUnsetInt = 999999;
// A tolerance of 0.0 differs from this default and so keeps its entry, although
// getCellPointTolerance also answers 0.0 when there is no entry.
const double kUnsetDouble = 999999.0;

// The fields of an item's byte form (CItem::saveToByteArray).
struct SItemForm
{
    // The byte form of the CDataPack base, nested as one array so that it can be lifted out here
    // and parsed later by its own loader.
    QByteArray pack;
    qint64 simulationId = -1, itemId = -1, dataKey = 0, itemType = -1, itemKind = -1, itemMask = 0;
    QStringList names;
    qint64 nameCount = 1;
    IVector3D dimension;
};

// Reads every field; false when the form is damaged or truncated. The pack
// bytes are not checked here.
bool readItemForm(const QByteArray& bytes, SItemForm& form)
{
    // The order and widths of these reads mirror CItem::saveToByteArray; a field added or widened
    // on one side alone would shift everything after it.
    CStoredStream stream(bytes);
    qint32 nameCount = 0;
    stream >> form.pack >> form.simulationId >> form.itemId >> form.dataKey >> form.itemType >> form.itemKind >>
        form.itemMask >> nameCount;
    // Each name takes at least its 4-byte length.
    if (stream.status() != QDataStream::Ok || nameCount < 0 ||
        nameCount > stream.device()->bytesAvailable() / 4) {
        return false;
    }
    // The check above has bounded the count by the bytes left, so a damaged count cannot ask for a
    // huge reservation: with 20 bytes left, at most 5 names pass.
    form.names.reserve(nameCount);
    for (qint32 i = 0; i < nameCount && stream.status() == QDataStream::Ok; ++i) {
        QString name;
        stream >> name;
        form.names.append(name);
    }
    // form.nameCount is the item's own name count, stored apart from the length of the list (the
    // local nameCount); the two may differ.
    stream >> form.nameCount >> form.dimension.x >> form.dimension.y >> form.dimension.z;
    // A failed read leaves the stream's status set, so this one test covers the names and the last
    // four fields together.
    return stream.status() == QDataStream::Ok;
}

// Ids read from a damaged file may lie anywhere; an offset wraps instead of
// overflowing.
qint64 shiftId(qint64 id, qint64 offset)
{
    // Unsigned addition is modulo 2^64: id 12 with offset 100 gives 112, and the largest qint64
    // with offset 1 gives the smallest.
    return static_cast<qint64>(static_cast<quint64>(id) + static_cast<quint64>(offset));
}

// qstrcmp order of byte arrays: unsigned bytewise, a prefix first.
bool byteLess(const QByteArray& a, const QByteArray& b)
{
    const int n = std::min(a.size(), b.size());
    // memcmp compares as unsigned char, so 0x80 sorts after 0x7F; it is not called when either
    // array is empty.
    const int c = n > 0 ? std::memcmp(a.constData(), b.constData(), static_cast<size_t>(n)) : 0;
    // On a common beginning the shorter array comes first: {1, 2} before {1, 2, 0}. Equal arrays
    // give false both ways, which std::upper_bound needs of its ordering.
    return c != 0 ? c < 0 : a.size() < b.size();
}
}  // namespace

CItem::CItem() = default;

// The derived part is already gone when this runs, so it works from the base's own id fields and
// the registry and calls no virtual method of the item.
CItem::~CItem()
{
    ISelectableRegistry* registry = SelectableRegistry();
    if (!registry) {
        return;
    }
    // An earlier deletion may already have taken a selectable away, so each one
    // is looked up again by id before it is removed.
    const QVector<qint64> ids =
        registry->convertSelectableToId(registry->getItemSelectableList(-1, m_nSimulationId, m_nItemId, -1));
    for (qint64 id : ids) {
        if (ISelectable* selectable = registry->getSelectable(-1, m_nSimulationId, id)) {
            registry->removeSelectable(selectable, true);
        }
    }
}

// Copies by a round trip through the byte form. Both calls are virtual, so a class that extends
// the form in its overrides copies its additions too; a null source changes nothing.
void CItem::copyData(const CDataPack* source)
{
    if (source) {
        loadFromByteArray(source->saveToByteArray(), -1.0);
    }
}

QByteArray CItem::saveToByteArray() const
{
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    // The qualified call is needed: an unqualified one would come back to this override without
    // end. As a QByteArray the pack is written with its length, which lets readItemForm step over
    // it.
    stream << CDataPack::saveToByteArray();
    stream << m_nSimulationId << m_nItemId << m_nDataKey << m_nItemType << m_nItemKind << m_nItemMask;
    // The count is narrowed to 32 bits because readItemForm reads a qint32 here, unlike the 64-bit
    // fields around it.
    stream << static_cast<qint32>(m_nameList.size());
    for (const QString& name : m_nameList) {
        stream << name;
    }
    // The issue and the two identification caches are not part of the form, so they do not travel
    // with a copy or a stored item.
    stream << m_nNameCount << m_dimension.x << m_dimension.y << m_dimension.z;
    return bytes;
}

bool CItem::loadFromByteArray(QByteArray bytes, double version)
{
    // Everything is read and checked before anything is replaced, so a damaged
    // or truncated form leaves the item as it was.
    SItemForm form;
    // The pack is loaded last because it is the one step here that can change the item: the ||
    // reaches it only once every other field has been read.
    if (!readItemForm(bytes, form) || !CDataPack::loadFromByteArray(form.pack, version)) {
        return false;
    }
    m_nSimulationId = form.simulationId;
    m_nItemId = form.itemId;
    m_nDataKey = form.dataKey;
    m_nItemType = form.itemType;
    m_nItemKind = form.itemKind;
    m_nItemMask = form.itemMask;
    m_nameList = form.names;
    m_nNameCount = form.nameCount;
    m_dimension = form.dimension;
    return true;
}

bool CItem::checkByteArray(const QByteArray& bytes, double version, qint64& itemId, qint64& dataKey)
{
    qint64 itemType = 0;
    qint64 itemKind = 0;
    return checkByteArray(bytes, version, itemId, dataKey, itemType, itemKind);
}

// Goes through the same two steps as loadFromByteArray, but with a scratch pack in place of the
// item, so the two must keep accepting the same bytes.
bool CItem::checkByteArray(const QByteArray& bytes, double version, qint64& itemId, qint64& dataKey,
                           qint64& itemType, qint64& itemKind)
{
    SItemForm form;
    CDataPack pack;
    if (!readItemForm(bytes, form) || !pack.loadFromByteArray(form.pack, version)) {
        return false;
    }
    // The outputs are set only after both checks have passed; on false the caller's variables keep
    // their values.
    itemId = form.itemId;
    dataKey = form.dataKey;
    itemType = form.itemType;
    itemKind = form.itemKind;
    return true;
}

bool CItem::copyItemData(CItem*) { return false; }
QByteArray CItem::getItemData() const { return QByteArray(); }
void CItem::clampData() {}

void CItem::setIsSimulationClosing(bool closing) { setParameter(kIsSimulationClosing, closing, false); }
bool CItem::getIsSimulationClosing() { return getParameterBool(kIsSimulationClosing, false); }

QByteArray CItem::saveDispToByteArray(qint64) const { return QByteArray(); }
// The base saves no display data, so it has nothing to refuse and reports success whatever it is
// given; loadDispFromJson does the same.
bool CItem::loadDispFromByteArray(QByteArray, qint64, double) { return true; }
QJsonObject CItem::saveDispToJson(qint64) const { return QJsonObject(); }
bool CItem::loadDispFromJson(const QJsonObject&, qint64, double) { return true; }

void CItem::setSimulationId(qint64 id) { m_nSimulationId = id; }
qint64 CItem::getSimulationId() { return m_nSimulationId; }
void CItem::setItemId(qint64 id) { m_nItemId = id; }
qint64 CItem::getItemId() { return m_nItemId; }
void CItem::setDataKey(qint64 key) { m_nDataKey = key; }
qint64 CItem::getDataKey() { return m_nDataKey; }
qint64 CItem::getSubItemId() { return m_nDataKey; }
void CItem::setItemType(qint64 type) { m_nItemType = type; }
qint64 CItem::getItemType() { return m_nItemType; }
void CItem::setItemKind(qint64 kind) { m_nItemKind = kind; }
qint64 CItem::getItemKind() { return m_nItemKind; }
void CItem::setItemMask(qint64 mask) { m_nItemMask = mask; }
qint64 CItem::getItemMask() { return m_nItemMask; }

void CItem::setName(const QString& name, qint64 number)
{
    // The list is indexed by int, and holding entry number takes number + 1 entries, so INT_MAX
    // itself is refused as well.
    if (number < 0 || number >= INT_MAX) {
        return;
    }
    // Naming number 2 on a list of one entry leaves three, with entry 1 empty. The name count is
    // not raised here; getFullName sees further names only after setNameCount.
    while (m_nameList.size() <= number) {
        m_nameList.append(QString());
    }
    m_nameList[static_cast<int>(number)] = name;
}

QString CItem::getName(qint64 number)
{
    if (number < 0 || number >= m_nameList.size()) {
        return QString();
    }
    return m_nameList.at(static_cast<int>(number));
}

void CItem::setNameCount(qint64 count) { m_nNameCount = count; }
qint64 CItem::getNameCount() { return m_nNameCount; }
void CItem::setIsLinked(bool linked) { setParameter(kIsLinked, linked, false); }
bool CItem::getIsLinked() { return getParameterBool(kIsLinked, false); }

QString CItem::getFullName()
{
    // With the names "Wing", "Tip", "", "Left" and a count of 4 the result is "Wing @ Tip": the
    // empty third name hides the fourth. With the initial count of 1 only name 0 is used.
    QString fullName = getName(0);
    // getName answers empty beyond the list, which also ends the walk.
    for (qint64 n = 1; n < m_nNameCount; ++n) {
        const QString name = getName(n);
        if (name.isEmpty()) {
            break;
        }
        // Only the short pattern goes through arg, so a name that itself contains "%1" is appended
        // unchanged.
        fullName += QStringLiteral(" @ %1").arg(name);
    }
    return fullName;
}

bool CItem::isLogItem() { return false; }
QString CItem::getLogFileName() { return QString(); }
QStringList CItem::getLogColumnNameList() { return QStringList(); }
qint64 CItem::getLogSampleCount() { return 0; }
QVector<QStringList> CItem::getLogTextData() { return QVector<QStringList>(); }
QVector<QVector<double>> CItem::getLogNumberData() { return QVector<QVector<double>>(); }
bool CItem::isLogColumnNumber(int) { return true; }

qint64 CItem::getNodeCount() const { return 0; }
qint64 CItem::getCellCount() const { return 0; }

QByteArray CItem::getCompleteIdentification() { return QByteArray(); }

// Folds the children's identifications into one array, depth first through their own overrides,
// and caches it. The base adds no bytes of its own, so an item without children answers empty
// unless its class overrides this.
QByteArray CItem::getEntityIdentification()
{
    // An empty cache means not computed yet, so an item that yields nothing is worked out again at
    // each call. A call that returns here through a cycle gets the empty cache and is skipped by
    // its caller.
    if (!m_entityIdentificationCache.isEmpty() || m_bComputingEntityIdentification) {
        return m_entityIdentificationCache;
    }
    const QVector<qint64> children = getChildIdList(-1, false);
    if (children.isEmpty()) {
        return m_entityIdentificationCache;
    }
    ISimulation* simulation = findSimulation();
    if (!simulation) {
        return m_entityIdentificationCache;
    }
    // Set only after the early returns above, so that none of them can leave the flag standing and
    // block later calls.
    m_bComputingEntityIdentification = true;
    QVector<QByteArray> sorted;
    for (qint64 id : children) {
        CItem* child = simulation->getItem(id, -1);
        if (!child) {
            continue;
        }
        const QByteArray identification = child->getEntityIdentification();
        if (identification.isEmpty()) {
            continue;
        }
        // Equal arrays keep the order in which they came.
        auto at = std::upper_bound(sorted.begin(), sorted.end(), identification, byteLess);
        // Inserting in sorted place makes the result independent of child order: children giving
        // B, A and children giving A, B produce the same bytes.
        sorted.insert(at, identification);
    }
    m_bComputingEntityIdentification = false;
    if (!sorted.isEmpty()) {
        // The number of arrays goes first and each array carries its length, so different
        // groupings of the same bytes stay distinct.
        CStoredStream stream(&m_entityIdentificationCache, QIODevice::WriteOnly);
        stream << static_cast<qint32>(sorted.size());
        for (const QByteArray& identification : sorted) {
            stream << identification;
        }
    }
    return m_entityIdentificationCache;
}

// Drops this item's caches only; a parent that has folded the old bytes into its own cache keeps
// that until it is cleared too.
void CItem::clearIdentificationCache()
{
    m_completeIdentificationCache.clear();
    m_entityIdentificationCache.clear();
}

QByteArray CItem::saveIdentification() const
{
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    // isMatchIdentification reads these three in the same order. The cast is there because
    // getFullName is not const.
    stream << m_nItemId << m_nItemType << const_cast<CItem*>(this)->getFullName();
    return bytes;
}

bool CItem::isMatchIdentification(QByteArray bytes, qint64 idOffset) const
{
    CStoredStream stream(bytes);
    qint64 id = -1;
    stream >> id;
    // The stored id is moved by the import's offset before comparing: a reference saved for item
    // 12 matches item 112 under offset 100.
    if (stream.status() != QDataStream::Ok || shiftId(id, idOffset) != m_nItemId) {
        return false;
    }
    qint64 type = -1;
    stream >> type;
    if (stream.status() != QDataStream::Ok || type != m_nItemType) {
        return false;
    }
    QString name;
    stream >> name;
    // The whole name must agree, so renaming an item, or changing its name count so that the full
    // name differs, ends the match with references saved before.
    return stream.status() == QDataStream::Ok && name == const_cast<CItem*>(this)->getFullName();
}

bool CItem::getIsContainer() { return getParameterBool(kIsContainer, false); }
void CItem::setIsContainer(bool container) { setParameter(kIsContainer, container, false); }
QString CItem::getDescription() { return getParameterString(kDescription, QString()); }
void CItem::setDescription(QString description) { setParameter(kDescription, description, QString()); }
IVector3D CItem::getDimension() { return m_dimension; }
void CItem::setDimension(IVector3D dimension) { m_dimension = dimension; }
qint64 CItem::getIssue() { return m_nIssue; }
void CItem::setIssue(qint64 issue) { m_nIssue = issue; }
void CItem::registerGrid() {}
// The source is not used here. registerGrid is virtual, so a class that overrides only that one
// also gets its copies registered.
void CItem::registerCopyOf(CItem*) { registerGrid(); }
qint64 CItem::getGridType() { return getParameterInt(kGridType, 0); }

QString CItem::getGridRemoteFileName() const
{
    return getParameterString(QStringLiteral("Grid.RemoteFileName"), QString());
}

void CItem::setGridRemoteFileName(const QString& path)
{
    setParameter(QStringLiteral("Grid.RemoteFileName"), path, QString());
}
void CItem::setGridType(qint64 type) { setParameter(kGridType, type, static_cast<qint64>(0)); }
DMatrix4x4 CItem::getGridTransform() { return getParameterMatrix4x4(kGridTransform, DMatrix4x4()); }
void CItem::setGridTransform(DMatrix4x4 matrix) { setParameter(kGridTransform, matrix, DMatrix4x4()); }

void CItem::setConvert(IVector3D flags, bool apply)
{
    // The new flags replace the stored ones and are not compared with them, so a second call with
    // the same flags and apply calls flipDirection again for the same directions.
    setParameter(kGridConvert, flags, IVector3D());
    if (!apply) {
        return;
    }
    for (int direction = 0; direction < 3; ++direction) {
        // Flags (1, 0, 2) flip direction 0 only, though all three values are stored.
        if (flags[direction] == 1) {
            flipDirection(direction);
        }
    }
}

IVector3D CItem::getConvert() { return getParameterIVector3D(kGridConvert, IVector3D()); }

void CItem::setCellPointTolerance(double tolerance)
{
    setParameter(kCellPointTolerance, tolerance, kUnsetDouble);
}

double CItem::getCellPointTolerance() { return getParameterDouble(kCellPointTolerance, 0.0); }

void CItem::transformItem(const CTransform& transform, bool preview)
{
    // A damaged file can hold a cycle of children: an item already being
    // transformed further up the walk is not moved twice.
    if (m_bTransforming) {
        return;
    }
    const QVector<qint64> children = getChildIdList(-1, false);
    ISimulation* simulation = findSimulation();
    if (!simulation) {
        return;
    }
    // Raised after the early return for a missing simulation, so it cannot stay set, and lowered
    // right after the walk, before the selectables are refreshed.
    m_bTransforming = true;
    for (qint64 id : children) {
        if (CItem* child = simulation->getItem(id, -1)) {
            // The call is virtual, so each child moves its own data and refreshes its selectables
            // before this item's selectables are refreshed below.
            child->transformItem(transform, preview);
        }
    }
    m_bTransforming = false;
    if (ISelectableRegistry* registry = SelectableRegistry()) {
        for (ISelectable* selectable : registry->getItemSelectableList(-1, m_nSimulationId, m_nItemId, -1)) {
            selectable->refresh();
            // What is cut from or found on the item is looked for again.
            registry->updateSelectable(selectable);
        }
    }
}

void CItem::flipDirection(qint64) {}

// Gives the first of the item's selectables in the view that is flagged as main; null when there
// is none or no registry exists.
ISelectable* CItem::getMainSelectable(qint64 viewId) const
{
    ISelectableRegistry* registry = SelectableRegistry();
    if (!registry) {
        return nullptr;
    }
    for (ISelectable* selectable : registry->getItemSelectableList(viewId, m_nSimulationId, m_nItemId, -1)) {
        if (selectable->getIsMainSelectable()) {
            return selectable;
        }
    }
    return nullptr;
}

void CItem::setSelected(qint64 viewId) const
{
    if (ISelectable* selectable = getMainSelectable(viewId)) {
        selectable->setIsSelected(true);
    }
}

void CItem::createSelectable(qint64 viewId) const
{
    if (viewId == -1) {
        for (qint64 view : SimulationManager()->getSimulationViewIdList(m_nSimulationId)) {
            // -1 stands for all views here, so passing a -1 from the list on would start the same
            // loop again without end.
            if (view != -1) {
                createSelectable(view);
            }
        }
        return;
    }
    ISelectableRegistry* registry = SelectableRegistry();
    if (!registry) {
        return;
    }
    // An item that already has its main selectable in the view gets no second one; its selectables
    // are updated instead, in all views and for any mask.
    if (getMainSelectable(viewId)) {
        updateSelectableInItemPanel(-1);
    } else if (ISelectable* selectable =
                   registry->createItemSelectable(m_nItemMask, m_nSimulationId, viewId, m_nItemId)) {
        // The flag must be set before the connecting step, which finds the selectable through
        // getMainSelectable.
        selectable->setIsMainSelectable(true);
    }
    // Links are made upwards and downwards, and for an existing selectable too, so parent and
    // children may get their selectables in either order.
    connectParentChildSelectable(viewId);
}

void CItem::deleteSelectable(qint64 viewId) const
{
    if (viewId == -1) {
        for (qint64 view : SimulationManager()->getSimulationViewIdList(m_nSimulationId)) {
            if (view != -1) {
                deleteSelectable(view);
            }
        }
        return;
    }
    ISelectableRegistry* registry = SelectableRegistry();
    if (!registry) {
        return;
    }
    const QVector<ISelectable*> selectables =
        registry->getItemSelectableList(viewId, m_nSimulationId, m_nItemId, -1);
    QVector<ISelectable*> hanging;
    // Roots go before the selectables that hang under them.
    for (ISelectable* selectable : selectables) {
        if (selectable->getParent()) {
            // The parent may belong to another item: a main selectable hung under that of the
            // item's parent in the tree is held back here as well.
            hanging.append(selectable);
        } else {
            registry->removeSelectable(selectable, true);
        }
    }
    for (ISelectable* selectable : hanging) {
        registry->removeSelectable(selectable, true);
    }
}

// Works view by view, because a selectable hangs under the parent item's selectable of the same
// view. Where the new parent is null or has none in that view, the selectable is left without a
// parent.
void CItem::updateSelectableParent(CItem* newParent) const
{
    for (qint64 view : SimulationManager()->getSimulationViewIdList(m_nSimulationId)) {
        if (ISelectable* selectable = getMainSelectable(view)) {
            selectable->setParent(newParent ? newParent->getMainSelectable(view) : nullptr, false);
        }
    }
}

void CItem::connectParentChildSelectable(qint64 viewId) const
{
    ISimulation* simulation = findSimulation();
    ISelectable* selectable = getMainSelectable(viewId);
    if (!simulation || !selectable) {
        return;
    }
    // Unlike updateSelectableParent, this leaves an existing link alone when the parent item has
    // no selectable in the view.
    if (CItem* parent = simulation->getItem(getParentId(), -1)) {
        if (ISelectable* parentSelectable = parent->getMainSelectable(viewId)) {
            selectable->setParent(parentSelectable, false);
        }
    }
    for (qint64 id : getChildIdList(-1, false)) {
        CItem* child = simulation->getItem(id, -1);
        if (ISelectable* childSelectable = child ? child->getMainSelectable(viewId) : nullptr) {
            selectable->addChild(childSelectable, false);
        }
    }
}

void CItem::updateSelectableInItemPanel(qint64 mask) const
{
    ISelectableRegistry* registry = SelectableRegistry();
    if (!registry) {
        return;
    }
    for (ISelectable* selectable : registry->getItemSelectableList(-1, m_nSimulationId, m_nItemId, mask)) {
        registry->updateSelectable(selectable);
    }
}

// -1 means no parent, whether it is stored as such or the entry is absent.
qint64 CItem::getParentId() const { return getParameterInt(kParentId, -1); }

// Changes the child's side of the link and takes the item out of the old parent's list, but does
// not enter it in the new parent's list; addChild does that and then calls this.
void CItem::setParentId(qint64 parentId, bool storeOnly)
{
    const qint64 current = getParentId();
    // This early return also ends the calls that setParentId and removeChild make to each other.
    if (parentId == current) {
        return;
    }
    if (storeOnly) {
        // Only the item's own entry is written; the parents' lists and the selectables stay as
        // they are.
        setParameter(kParentId, parentId, kUnsetInt);
        return;
    }
    ISimulation* simulation = findSimulation();
    if (!simulation) {
        reportNotInSimulation();
        return;
    }
    if (current != -1) {
        CItem* oldParent = simulation->getItem(current, -1);
        // Cleared before the old parent is told. Moving item 7 from 3 to 5: 7's parent becomes -1,
        // 3.removeChild(7) calls back setParentId(-1), which finds nothing to change, and then 5
        // is stored.
        setParameter(kParentId, static_cast<qint64>(-1), kUnsetInt);
        if (oldParent) {
            oldParent->removeChild(m_nItemId);
        }
    }
    CItem* newParent = simulation->getItem(parentId, -1);
    updateSelectableParent(newParent);
    // When the lookup finds no item for the id, -1 is stored, so this path leaves no parent id
    // that names nothing.
    setParameter(kParentId, newParent ? parentId : static_cast<qint64>(-1), kUnsetInt);
}

// Goes through the parent, which edits its list and then resets this item's parent id.
void CItem::removeFromParent()
{
    ISimulation* simulation = findSimulation();
    if (!simulation) {
        reportNotInSimulation();
        return;
    }
    if (CItem* parent = simulation->getItem(getParentId(), -1)) {
        parent->removeChild(m_nItemId);
    }
}

// With recursive set, the result begins with this item itself if its type fits, then goes depth
// first; without it, only direct children appear. Type -1 takes every type.
QVector<qint64> CItem::getChildIdList(qint64 itemType, bool recursive) const
{
    QVector<qint64> result;
    QVector<qint64> visited;
    collectChildIds(itemType, recursive, result, visited);
    return result;
}

void CItem::collectChildIds(qint64 itemType, bool recursive, QVector<qint64>& result,
                            QVector<qint64>& visited) const
{
    if (recursive) {
        // A damaged file can hold a cycle; each item is walked once.
        visited.append(m_nItemId);
        if (itemType == -1 || itemType == m_nItemType) {
            result.append(m_nItemId);
        }
    }
    ISimulation* simulation = findSimulation();
    if (!simulation) {
        return;
    }
    for (qint64 id : getParameterIntList(kChildIdList, QVector<long long>())) {
        CItem* child = simulation->getItem(id, -1);
        // Listed ids that have no item in the simulation are left out, so callers see only
        // children that exist.
        if (!child) {
            continue;
        }
        if (recursive) {
            if (!visited.contains(child->m_nItemId)) {
                // The type filters the result, not the walk: if 1 holds 2, 2 holds 3 and only 3
                // has the type, the result is just 3.
                child->collectChildIds(itemType, true, result, visited);
            }
        } else if (itemType == -1 || itemType == child->m_nItemType) {
            result.append(id);
        }
    }
}

void CItem::storeChildIdList(const QVector<qint64>& ids)
{
    setParameter(kChildIdList, QVector<long long>(ids.begin(), ids.end()), QVector<long long>());
}

void CItem::updateContainerDescription(qint64 childCount)
{
    if (getIsContainer()) {
        // Replaces whatever description the container had, so a text set by hand lasts only until
        // the next change of its children.
        setDescription(QStringLiteral("%1 Item(s)").arg(childCount));
    }
}

void CItem::addChild(qint64 childId, bool storeOnly)
{
    QVector<qint64> children = getChildIdList(-1, false);
    if (children.contains(childId)) {
        return;
    }
    ISimulation* simulation = findSimulation();
    if (!simulation) {
        reportNotInSimulation();
        return;
    }
    CItem* child = simulation->getItem(childId, -1);
    // Neither the item itself nor one that holds it, at any depth.
    if (!child || child == this || child->getChildIdList(-1, true).contains(m_nItemId)) {
        // The recursive list includes the child itself. If 1 holds 2 and 2 holds 3, adding 1 to 3
        // is refused, because the walk from 1 gives 1, 2, 3.
        return;
    }
    children.append(childId);
    // The list was read through getChildIdList, so ids without an item drop out of the stored
    // entry here.
    storeChildIdList(children);
    updateContainerDescription(children.size());
    if (!storeOnly) {
        // Called once the list is stored; if the child had another parent, this also takes it out
        // of that parent's list.
        child->setParentId(m_nItemId, false);
        updateSelectableInItemPanel(-1);
        m_entityIdentificationCache.clear();
    }
}

void CItem::removeChild(qint64 childId)
{
    // Reads the stored entry directly, since getChildIdList leaves out ids without an item and the
    // id of a deleted child must still be found here.
    QVector<long long> stored = getParameterIntList(kChildIdList, QVector<long long>());
    const int at = stored.indexOf(childId);
    if (at < 0) {
        return;
    }
    stored.remove(at);
    // Stored before the child is told: the child's setParentId calls removeChild on this item
    // again, and that call must find the id gone and return.
    setParameter(kChildIdList, stored, QVector<long long>());
    updateContainerDescription(stored.size());
    ISimulation* simulation = findSimulation();
    if (!simulation) {
        reportNotInSimulation();
        return;
    }
    if (CItem* child = simulation->getItem(childId, -1)) {
        child->setParentId(-1, false);
    }
    updateSelectableInItemPanel(-1);
    m_entityIdentificationCache.clear();
}

void CItem::removeAllChildren(bool storeOnly)
{
    if (storeOnly) {
        storeChildIdList(QVector<qint64>());
        return;
    }
    // Walks a separate list of ids, since removeChild rewrites the stored one at each step.
    for (qint64 id : getChildIdList(-1, false)) {
        removeChild(id);
    }
}

QVector<qint64> CItem::getDependedItemIdList() const
{
    const QVector<long long> ids = getParameterIntList(kDependedItemIdList, QVector<long long>());
    return QVector<qint64>(ids.begin(), ids.end());
}

void CItem::addDependedItemId(qint64 itemId)
{
    QVector<long long> ids = getParameterIntList(kDependedItemIdList, QVector<long long>());
    // An id is kept once, so notifyDependedItems reaches an item once per change.
    if (!ids.contains(itemId)) {
        ids.append(itemId);
        setParameter(kDependedItemIdList, ids, QVector<long long>());
    }
}

void CItem::removeDependedItemId(qint64 itemId)
{
    QVector<long long> ids = getParameterIntList(kDependedItemIdList, QVector<long long>());
    const int at = ids.indexOf(itemId);
    if (at >= 0) {
        ids.remove(at);
        setParameter(kDependedItemIdList, ids, QVector<long long>());
    }
}

void CItem::notifyDependedItems(DependChange_e change)
{
    ISimulation* simulation = findSimulation();
    if (!simulation) {
        return;
    }
    // The item's id and the id list are taken before the callbacks, so a callback may change this
    // item's list without disturbing the walk. Each item is looked up only when its turn comes.
    const qint64 self = m_nItemId;
    for (qint64 id : getDependedItemIdList()) {
        if (CItem* item = simulation->getItem(id, -1)) {
            item->depandedChanged(self, change);
        }
    }
}

void CItem::depandedChanged(qint64, DependChange_e) {}

void CItem::itemIdDeleted(qint64 itemId)
{
    removeChild(itemId);
    if (getParentId() == itemId) {
        // The deleted parent may already be missing from the simulation; setParentId then skips
        // the old parent's list and still clears the entry and the selectables' parent.
        setParentId(-1, false);
    }
    removeDependedItemId(itemId);
}

void CItem::itemIdsDeleted(const QVector<qint64>&, const QHash<qint64, int>& order)
{
    // Ids are gathered first with their place in the deletion, because itemIdDeleted edits the
    // very lists they come from.
    QVector<QPair<int, qint64>> held;
    const auto note = [&](qint64 id) {
        const auto at = order.constFind(id);
        if (at != order.constEnd())
            held.append(qMakePair(at.value(), id));
    };
    // The raw entry is used because the children looked for are being deleted, and getChildIdList
    // would leave out those already gone.
    for (long long id : getParameterIntList(kChildIdList, QVector<long long>()))
        note(id);
    note(getParentId());
    for (qint64 id : getDependedItemIdList())
        note(id);
    // Pairs sort by deletion place. With 7 at place 0 and 9 at place 1, children 9 and 4 and
    // depended items 7 and 9 give 7, then 9 once; 4 is not being deleted and was never noted.
    std::sort(held.begin(), held.end());
    held.erase(std::unique(held.begin(), held.end()), held.end());
    for (const auto& id : qAsConst(held))
        itemIdDeleted(id.second);
}

// Rewrites the stored ids directly and looks up no item, so it does not matter in which order the
// items of an import are shifted. Each call shifts again, so an item must get its offset once.
void CItem::applyIdOffset(qint64 offset)
{
    if (offset == 0) {
        return;
    }
    m_nItemId = shiftId(m_nItemId, offset);
    QVector<long long> children = getParameterIntList(kChildIdList, QVector<long long>());
    for (long long& id : children) {
        id = shiftId(id, offset);
    }
    setParameter(kChildIdList, children, QVector<long long>());
    const qint64 parent = getParentId();
    // -1 is a marker and not an id: shifted by 100 it would become 99 and name an item.
    if (parent != -1) {
        setParameter(kParentId, shiftId(parent, offset), kUnsetInt);
    }
    QVector<long long> depended = getParameterIntList(kDependedItemIdList, QVector<long long>());
    for (long long& id : depended) {
        id = shiftId(id, offset);
    }
    setParameter(kDependedItemIdList, depended, QVector<long long>());
}

QString CItem::getNameInFile(qint64) { return getFullName(); }
qint64 CItem::getCropCount() const { return 0; }
bool CItem::getIsCropped() const { return getCropCount() >= 2; }
bool CItem::getCropRange(qint64, IVector3D&, IVector3D&) const { return false; }

ISimulation* CItem::findSimulation() const
{
    // Looked up by id at each call instead of being kept as a pointer, so a changed simulation id
    // takes effect at once.
    return SimulationManager()->getSimulation(m_nSimulationId);
}

void CItem::reportNotInSimulation()
{
    const QString title = QCoreApplication::translate("CItem", "Item Error");
    const QString text = QStringLiteral("Item is not inside any simulation");
    // Without a user interface the message goes to Qt's warning output. Either way control
    // returns, and the caller itself has to stop its work.
    if (IDocumentGui* gui = DocumentGui()) {
        gui->showCriticalMessage(title, text);
    } else {
        qWarning("%s: %s", qPrintable(title), qPrintable(text));
    }
}
