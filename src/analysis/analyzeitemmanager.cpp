// CAnalyzeItemManager: ids, creation, relays, removal and the item block.
#include "analysis/analyzeitemmanager.h"

#include "analysis/analyzeitem.h"
#include "analysis/fluxitem.h"
#include "analysis/forcedistributionchartitem.h"
#include "analysis/forcedistributiontableitem.h"
#include "analysis/forceintegrationitem.h"
#include "analysis/scatter2ditem.h"
#include "analysis/tableitem.h"
#include "analysis/timehistoryitem.h"
#include "analysis/worktableitem.h"
#include "simulation/analyzeitemblock.h"
#include "simulation/filters/datafiltermanager.h"

#include <algorithm>

// Holds the live analysis items in one ordered list and is the process-wide place to create, find,
// relay and remove them. Addition gives an item its id and wires it between the filter manager,
// whose sample signals flow into the item, and this manager, which passes the item's own signals
// on. Removal undoes the wiring before the item is deleted. Saving writes one record per item in
// list order; loading matches those records to existing items by identification, creates what it
// can of the rest and drops the items that were not loaded.
CAnalyzeItemManager* AnalyzeItemManager()
{
    static CAnalyzeItemManager manager;
    return &manager;
}

CAnalyzeItemManager::CAnalyzeItemManager()
{
    // The filter manager must outlive this one: items release their filters
    // when they are deleted.
    DataFilterManager();
    IAnalyzeItemRegistry::install(this);
}

CAnalyzeItemManager::~CAnalyzeItemManager()
{
    // The process ends and no event loop runs any more: the items still held
    // are deleted here, each after it left the list.
    const QVector<CAnalyzeItem*> items = m_analyzeItemList;
    // Every item is cut off before the first is deleted. Otherwise a filter signal sent while one
    // item is destroyed would still run slots of the others.
    for (CAnalyzeItem* item : items)
        connectItem(item, false);
    m_analyzeItemList.clear();
    for (CAnalyzeItem* item : items)
        delete item;
    // The registry stays installed until the last item is gone, so item destructors can still
    // reach it.
    IAnalyzeItemRegistry::install(nullptr);
}

// Makes an item of the kind, or null for a kind with no case here, which includes the work table.
// The function does not call addItem itself. Tables, flux and force integration return at once;
// the three chart kinds break out of the switch to get a companion.
CAnalyzeItem* CAnalyzeItemManager::createItem(AnalyzeItem_e kind)
{
    CAnalyzeItem* item = nullptr;
    switch (kind) {
    case ANALYZEITEM_CUSTOM_TABLE:
        return new CTableItem(true);
    case ANALYZEITEM_FLUX:
        return new CFluxItem();
    case ANALYZEITEM_FORCE_INTEGRATION:
        return new CForceIntegrationItem();
    case ANALYZEITEM_FORCE_DISTRIBUTION_TABLE:
        return new CForceDistributionTableItem();
    case ANALYZEITEM_SCATTER_2D:
        item = new CScatter2DItem(true);
        break;
    case ANALYZEITEM_FORCE_DISTRIBUTION_CHART:
        item = new CForceDistributionChartItem();
        break;
    case ANALYZEITEM_TIME_HISTORY:
        item = new CTimeHistoryItem(true);
        break;
    default:
        return nullptr;
    }
    // A chart comes with a work table tied to it by id, so a scatter chart yields two items, of
    // which the chart is returned. The id is read right after construction, so a chart must have
    // its id by the time its constructor returns.
    new CWorkTableItem(item->getId());
    return item;
}

// Takes an item into the list; null and an item already held are ignored. An id of -1 asks for a
// new one, any other is used as given.
void CAnalyzeItemManager::addItem(CAnalyzeItem* item, qint64 id)
{
    if (!item || m_analyzeItemList.contains(item))
        return;
    if (id == -1)
        id = getNewId();
    m_analyzeItemList.append(item);
    // The id is set before the creation signal, so a listener can look the item up at once. The
    // relays are connected only after that signal, so what the item emits until then is not passed
    // on.
    item->setId(id);
    emit SignalAnalyzeItemCreated(id);
    connectItem(item, true);
}

// One more than the largest id in use: an empty list gives 1, and ids 1, 2 and 5 give 6. Gaps are
// not filled, but once item 5 has left the list the next id is 3.
qint64 CAnalyzeItemManager::getNewId() const
{
    qint64 largest = 0;
    for (const CAnalyzeItem* item : m_analyzeItemList)
        largest = std::max(largest, item->getId());
    return largest + 1;
}

// Makes or breaks the links of one item. The two branches must list the same pairs: a link missing
// from the second would keep delivering to an item that has left the list.
void CAnalyzeItemManager::connectItem(CAnalyzeItem* item, bool connect)
{
    if (!item)
        return;
    using I = CAnalyzeItem;
    using M = CAnalyzeItemManager;
    using F = CDataFilterManager;
    CDataFilterManager* filters = DataFilterManager();
    if (connect) {
        // Unique connections make a repeated call harmless, since no signal is then delivered
        // twice.
        const auto u = Qt::UniqueConnection;
        QObject::connect(item, &I::SignalItemDataSourceCountChanged, this, &M::SignalAnalyzeItemDataSourceCountChanged,
                         u);
        QObject::connect(item, &I::SignalDataSourceDataIdChanged, this, &M::SignalAnalyzeItemDataSourceDataIdChanged,
                         u);
        QObject::connect(item, &I::SignalItemActivated, this, &M::SignalAnalyzeItemActivated, u);
        QObject::connect(item, &I::SignalItemPropertyParameterChanged, this,
                         &M::SignalAnalyzeItemPropertyParameterChanged, u);
        QObject::connect(item, &I::SignalDataSourcePropertyParameterChanged, this,
                         &M::SignalDataSourcePropertyParameterChanged, u);
        QObject::connect(filters, &F::SignalDataFilterDeleted, item, &I::SlotDataFilterDeleted, u);
        QObject::connect(filters, &F::SignalSampleCountChanged, item, &I::SlotSampleCountChanged, u);
        QObject::connect(filters, &F::SignalSampleDataChanged, item, &I::SlotSampleDataChanged, u);
        QObject::connect(filters, &F::SignalSampleSelectionChanged, item, &I::SlotSampleSelectionChanged, u);
        QObject::connect(filters, &F::SignalSampleSelected, item, &I::SlotSampleSelected, u);
        // The visibility signal and slot have two forms, one sample or a list of them. qOverload
        // picks each, and both need their own link.
        QObject::connect(filters, qOverload<qint64, qint64>(&F::SignalSampleVisibleChanged), item,
                         qOverload<qint64, qint64>(&I::SlotSampleVisibleChanged), u);
        QObject::connect(filters, qOverload<qint64, QVector<qint64>>(&F::SignalSampleVisibleChanged), item,
                         qOverload<qint64, QVector<qint64>>(&I::SlotSampleVisibleChanged), u);
        // Selection is the one item signal that goes to a slot rather than straight on, so that
        // repeats can be filtered out.
        QObject::connect(item, &I::SignalItemSelected, this, &M::SlotAnalyzeItemSelected, u);
    } else {
        QObject::disconnect(item, &I::SignalItemDataSourceCountChanged, this,
                            &M::SignalAnalyzeItemDataSourceCountChanged);
        QObject::disconnect(item, &I::SignalDataSourceDataIdChanged, this,
                            &M::SignalAnalyzeItemDataSourceDataIdChanged);
        QObject::disconnect(item, &I::SignalItemActivated, this, &M::SignalAnalyzeItemActivated);
        QObject::disconnect(item, &I::SignalItemPropertyParameterChanged, this,
                            &M::SignalAnalyzeItemPropertyParameterChanged);
        QObject::disconnect(item, &I::SignalDataSourcePropertyParameterChanged, this,
                            &M::SignalDataSourcePropertyParameterChanged);
        QObject::disconnect(filters, &F::SignalDataFilterDeleted, item, &I::SlotDataFilterDeleted);
        QObject::disconnect(filters, &F::SignalSampleCountChanged, item, &I::SlotSampleCountChanged);
        QObject::disconnect(filters, &F::SignalSampleDataChanged, item, &I::SlotSampleDataChanged);
        QObject::disconnect(filters, &F::SignalSampleSelectionChanged, item, &I::SlotSampleSelectionChanged);
        QObject::disconnect(filters, &F::SignalSampleSelected, item, &I::SlotSampleSelected);
        QObject::disconnect(filters, qOverload<qint64, qint64>(&F::SignalSampleVisibleChanged), item,
                            qOverload<qint64, qint64>(&I::SlotSampleVisibleChanged));
        QObject::disconnect(filters, qOverload<qint64, QVector<qint64>>(&F::SignalSampleVisibleChanged), item,
                            qOverload<qint64, QVector<qint64>>(&I::SlotSampleVisibleChanged));
        QObject::disconnect(item, &I::SignalItemSelected, this, &M::SlotAnalyzeItemSelected);
    }
}

// Removes the last listed item with the id; an unknown id does nothing.
void CAnalyzeItemManager::removeItem(qint64 id)
{
    for (int i = m_analyzeItemList.size() - 1; i >= 0; --i) {
        CAnalyzeItem* item = m_analyzeItemList.at(i);
        if (item->getId() != id)
            continue;
        connectItem(item, false);
        // The item leaves the list before the deletion signal, so listeners that look up the id no
        // longer find it.
        m_analyzeItemList.remove(i);
        emit SignalAnalyzeItemDeleted(id);
        // Deletion waits for the event loop, so an item may be removed from within one of its own
        // calls.
        item->deleteLater();
        return;
    }
}

void CAnalyzeItemManager::clearItems()
{
    // Works on a copy because removeItem changes the list. The membership test comes before the
    // item is used, as listeners to an earlier removal may have removed it already.
    const QVector<CAnalyzeItem*> copy = m_analyzeItemList;
    for (CAnalyzeItem* item : copy)
        if (m_analyzeItemList.contains(item))
            removeItem(item->getId());
}

// The first item in list order that accepts the identification wins; null when none does.
CAnalyzeItem* CAnalyzeItemManager::searchAnalyzeItem(QByteArray identification) const
{
    for (CAnalyzeItem* item : m_analyzeItemList)
        if (item->isMatchIdentification(identification))
            return item;
    return nullptr;
}

CAnalyzeItem* CAnalyzeItemManager::getAnalyzeItem(qint64 id) const
{
    const qint64 index = getAnalyzeItemIndex(id);
    return index < 0 ? nullptr : m_analyzeItemList.at(int(index));
}

qint64 CAnalyzeItemManager::getAnalyzeItemIndex(qint64 id) const
{
    // -1 stands for no item and is never searched for. The search runs from the end, like
    // removeItem, so both pick the same item for an id.
    if (id == -1)
        return -1;
    for (int i = m_analyzeItemList.size() - 1; i >= 0; --i)
        if (m_analyzeItemList.at(i)->getId() == id)
            return i;
    return -1;
}

qint64 CAnalyzeItemManager::getAnalyzeItemId(qint64 index) const
{
    return index >= 0 && index < m_analyzeItemList.size() ? m_analyzeItemList.at(int(index))->getId() : -1;
}

// ANALYZEITEM_NONE acts as a wildcard and gives the ids of all items, in list order.
QVector<qint64> CAnalyzeItemManager::getAnalyzeItemIdList(AnalyzeItem_e kind) const
{
    QVector<qint64> ids;
    for (const CAnalyzeItem* item : m_analyzeItemList)
        if (kind == ANALYZEITEM_NONE || item->getAnalyzeItemType() == kind)
            ids.append(item->getId());
    return ids;
}

bool CAnalyzeItemManager::hasIdentificationKey(qint64 key) const
{
    return std::any_of(m_analyzeItemList.begin(), m_analyzeItemList.end(),
                       [key](const CAnalyzeItem* item) { return item->getIdentificationKey() == key; });
}

void CAnalyzeItemManager::SlotAnalyzeItemSelected(qint64 nItemId)
{
    if (nItemId == m_nSelectedItemId)
        return;
    // The new id is stored before the signal, so a listener that selects the same item again ends
    // at the test above instead of looping.
    m_nSelectedItemId = nItemId;
    emit SignalAnalyzeItemSelected(nItemId);
}

QByteArray CAnalyzeItemManager::saveToByteArray() const
{
    QVector<CAnalyzeItemBlock::SRecord> records;
    for (const CAnalyzeItem* item : m_analyzeItemList)
        records.append({qint64(item->getAnalyzeItemType()), item->saveIdentification(), item->saveToByteArray()});
    return CAnalyzeItemBlock::writeBlock(records);
}

bool CAnalyzeItemManager::checkByteArray(const QByteArray& bytes)
{
    return CAnalyzeItemBlock::checkByteArray(bytes);
}

// Answers false only for an unreadable block, before any item is touched. True does not mean that
// each record was used: single records can be skipped or fail.
bool CAnalyzeItemManager::loadFromByteArray(QByteArray bytes, double version)
{
    QVector<CAnalyzeItemBlock::SRecord> records;
    if (!CAnalyzeItemBlock::checkByteArray(bytes) || !CAnalyzeItemBlock::readBlock(bytes, records)) {
        qWarning("The analysis item block is corrupt (%d bytes); the items are left as they are", int(bytes.size()));
        return false;
    }
    QVector<CAnalyzeItem*> kept;
    for (const CAnalyzeItemBlock::SRecord& record : qAsConst(records)) {
        // An existing item that matches is loaded in place and keeps its id. With items A and B
        // present and a block holding B and C, B is reloaded, C is created and A is removed at the
        // end.
        CAnalyzeItem* item = searchAnalyzeItem(record.identification);
        // Only kinds below ANALYZEITEM_WORK_TABLE are created. A work table comes into being with
        // its chart in createItem, so its record must find a match or is skipped.
        if (!item && record.kind >= 0 && record.kind < ANALYZEITEM_WORK_TABLE)
            item = createItem(AnalyzeItem_e(record.kind));
        if (!item)
            continue;
        if (item->loadFromByteArray(record.itemBytes, version))
            kept.append(item);
        else
            removeItem(item->getId());
    }
    // The copy is taken after loading, so it also covers items created on the way, such as a
    // companion work table that no record matched.
    const QVector<CAnalyzeItem*> copy = m_analyzeItemList;
    for (CAnalyzeItem* item : copy)
        if (!kept.contains(item) && m_analyzeItemList.contains(item))
            removeItem(item->getId());
    return true;
}

// The pointers lead to the item's own sources, so use them at once and do not keep them across
// adding or removing sources. An unknown id gives an empty list.
QVector<CDataSource*> CAnalyzeItemManager::getAnalyzeItemDataSourceList(qint64 itemId)
{
    QVector<CDataSource*> sources;
    if (CAnalyzeItem* item = getAnalyzeItem(itemId))
        for (qint64 i = 0; i < item->getDataSourceCount(); ++i)
            sources.append(item->getDataSourcePointer(i));
    return sources;
}

QByteArray CAnalyzeItemManager::saveAnalyzeItemIdentification(qint64 itemId) const
{
    const CAnalyzeItem* item = getAnalyzeItem(itemId);
    return item ? item->saveIdentification() : QByteArray();
}

qint64 CAnalyzeItemManager::searchAnalyzeItemId(const QByteArray& identification) const
{
    const CAnalyzeItem* item = searchAnalyzeItem(identification);
    return item ? item->getId() : -1;
}

// The source names its owner through its stamped item id, and the item turns the pointer into the
// index it works with. A null source, an unknown owner or an index of -1 ends the call without
// effect.
void CAnalyzeItemManager::modifyDataSourceProperty(CDataSource* source, const QString& name)
{
    CAnalyzeItem* item = source ? getAnalyzeItem(source->m_nAnalyzeItemId) : nullptr;
    const qint64 index = item ? item->getDataSourceIndex(source) : -1;
    if (index != -1)
        item->modifyDataSourceProperty(index, name);
}

void CAnalyzeItemManager::dataSourcePropertyParameterChanged(CDataSource* source, const QString& name,
                                                             const QString& parameter)
{
    if (CAnalyzeItem* item = source ? getAnalyzeItem(source->m_nAnalyzeItemId) : nullptr)
        item->dataSourcePropertyParameterChanged(source, name, parameter);
}
