// CWorkTableItem: the mirror of a chart's data sources, name and format.
#include "analysis/worktableitem.h"

#include "analysis/analyzeitemmanager.h"
#include "analysis/tableitemwidget.h"
#include "core/storedstream.h"

namespace {
// Keeps a table in step with one linked item. The constructor subscribes to the manager's signals;
// each slot first checks that the signal concerns the linked item, then copies the name, sources,
// data or number format, or redraws the table's widgets. The linked item is known by id and looked
// up at each use, so a null result has to be handled wherever it is needed.
bool hasProperty(const CDataPropertyPack* pack, const QString& key)
{
    return !pack->getDataPropertyCopy(key).getName().isEmpty();
}
} // namespace

// Sets the kind and properties before registering, and connects after that. Signals report later
// changes only, so the last two calls fetch the name and the sources that the linked item has
// already.
CWorkTableItem::CWorkTableItem(qint64 linkedItemId) : CTableItem(false), m_nLinkedItemId(linkedItemId)
{
    m_eAnalyzeItemType = ANALYZEITEM_WORK_TABLE;
    // An empty list: the table accepts no filters of its own, as its sources come from the linked
    // item.
    setSupportedDataFilterTypeList({});
    CWorkTableItem::initializeProperties();
    AnalyzeItemManager()->addItem(this, -1);
    CAnalyzeItemManager* manager = AnalyzeItemManager();
    using M = CAnalyzeItemManager;
    using W = CWorkTableItem;
    connect(manager, &M::SignalAnalyzeItemDeleted, this, &W::SlotAnalyzeItemDeleted);
    connect(manager, &M::SignalAnalyzeItemNameChanged, this, &W::SlotAnalyzeItemNameChanged);
    connect(manager, &M::SignalAnalyzeItemDataSourceCountChanged, this, &W::SlotAnalyzeItemDataSourceCountChanged);
    connect(manager, &M::SignalAnalyzeItemDataSourceDataIdChanged, this, &W::SlotDataSourceDataIdChanged);
    connect(manager, &M::SignalAnalyzeItemPropertyParameterChanged, this,
            &W::SlotAnalyzeItemPropertyParameterChanged);
    connect(manager, &M::SignalDataSourcePropertyParameterChanged, this, &W::SlotDataSourcePropertyParameterChanged);
    SlotAnalyzeItemNameChanged(m_nLinkedItemId);
    syncDataSourceFilters(m_nLinkedItemId);
}

CWorkTableItem::~CWorkTableItem() = default;

CAnalyzeItem* CWorkTableItem::linkedItem() const
{
    return AnalyzeItemManager()->getAnalyzeItem(m_nLinkedItemId);
}

// Starts from the base's properties and takes over the linked item's number format, the y axis
// first. With YDigits 3 and XDigits 4, Digits becomes 3; if neither is there, the base's value
// stays.
void CWorkTableItem::initializeProperties()
{
    CTableItem::initializeProperties();
    const CAnalyzeItem* linked = linkedItem();
    if (!linked)
        return;
    // A property that the linked item lacks, or that holds no value, reads
    // as -1 and passes the turn to the x axis.
    const auto follow = [&](const QString& own, const QString& y, const QString& x) {
        qint64 value = linked->getPropertyValueInt(y, -1);
        if (value == -1)
            value = linked->getPropertyValueInt(x, -1);
        if (value != -1)
            setPropertyValue(own, value);
    };
    follow(QStringLiteral("Format"), QStringLiteral("YFormat"), QStringLiteral("XFormat"));
    follow(QStringLiteral("Digits"), QStringLiteral("YDigits"), QStringLiteral("XDigits"));
}

qint64 CWorkTableItem::linkedKey() const
{
    const CAnalyzeItem* linked = linkedItem();
    return linked ? linked->getIdentificationKey() : -1;
}

// Writes the kind and then the linked item's key, both as qint64. isMatchIdentification reads them
// in this order and width, so the two must change together.
QByteArray CWorkTableItem::saveIdentification() const
{
    QByteArray bytes;
    CStoredStream out(&bytes, QIODevice::WriteOnly);
    out << qint64(ANALYZEITEM_WORK_TABLE) << linkedKey();
    return bytes;
}

bool CWorkTableItem::isMatchIdentification(QByteArray bytes) const
{
    CStoredStream in(bytes);
    qint64 kind = -1;
    in >> kind;
    // The linked item must exist: without one linkedKey() is -1 and would match a stored -1.
    if (in.status() != QDataStream::Ok || kind != ANALYZEITEM_WORK_TABLE || !linkedItem())
        return false;
    qint64 key = -1;
    in >> key;
    // The status is tested again, so bytes that end after the kind do not match.
    return in.status() == QDataStream::Ok && key == linkedKey();
}

void CWorkTableItem::showMenu() {}

bool CWorkTableItem::hasFixedDataSourceCount() const
{
    return true;
}

// Does nothing, because data reaches the table only from the linked item.
void CWorkTableItem::addSelectableIdList(QVector<qint64>, DataFilterType_e) {}

void CWorkTableItem::propertyParameterChanged(QString name, QString parameter)
{
    if (name == QLatin1String("LinkData")) {
        // Switching LinkData on catches up with the linked item's data at once; switching it off
        // leaves the table as it is.
        if (parameter == QLatin1String("Value") && getPropertyValueBool(name, true))
            syncDataSourceData(m_nLinkedItemId, -1);
        return;
    }
    CAnalyzeItem::propertyParameterChanged(name, parameter);
}

void CWorkTableItem::redrawSource(qint64 index)
{
    for (CTableItemWidget* w : tableWidgets())
        w->updateDataSourceDisplay(index);
}

void CWorkTableItem::SlotAnalyzeItemDeleted(qint64 nItemId)
{
    // The test for -1 keeps a table that has no link from removing itself. The removal comes last,
    // so nothing here uses the object afterwards.
    if (nItemId == m_nLinkedItemId && nItemId != -1)
        AnalyzeItemManager()->removeItem(m_nId);
}

void CWorkTableItem::SlotAnalyzeItemNameChanged(qint64 nItemId)
{
    if (nItemId != m_nLinkedItemId)
        return;
    const CAnalyzeItem* linked = linkedItem();
    // Also covers a table without a linked item, which is then named "Work Table: None".
    setName(QStringLiteral("Work Table: %1").arg(linked ? linked->getDisplayName() : QStringLiteral("None")));
}

void CWorkTableItem::SlotAnalyzeItemDataSourceCountChanged(qint64 nItemId)
{
    if (nItemId == m_nLinkedItemId && nItemId != -1)
        syncDataSourceFilters(m_nLinkedItemId);
}

void CWorkTableItem::SlotDataSourceDataIdChanged(qint64 nItemId, qint64 nSourceIndex)
{
    if (nItemId == m_nLinkedItemId && nItemId != -1)
        syncDataSourceData(m_nLinkedItemId, nSourceIndex);
}

// Format and digit changes are copied into the table's own properties; a change to another
// property that the linked item has redraws every source.
void CWorkTableItem::SlotAnalyzeItemPropertyParameterChanged(qint64 nItemId, QString sKey, QString sParameter)
{
    const CAnalyzeItem* linked = linkedItem();
    if (nItemId != m_nLinkedItemId || sParameter != QLatin1String("Value") || !linked)
        return;
    const auto follow = [&](const QString& own, const QString& y, const QString& x, qint64 def) {
        // The y axis wins whichever axis changed: if XDigits becomes 6 while YDigits is 3, Digits
        // is set to 3. The x axis counts only for items without the y property.
        setPropertyValue(own, hasProperty(linked, y) ? linked->getPropertyValueInt(y, def)
                                                     : linked->getPropertyValueInt(x, def));
    };
    if (sKey == QLatin1String("XFormat") || sKey == QLatin1String("YFormat"))
        follow(QStringLiteral("Format"), QStringLiteral("YFormat"), QStringLiteral("XFormat"), 0);
    else if (sKey == QLatin1String("XDigits") || sKey == QLatin1String("YDigits"))
        follow(QStringLiteral("Digits"), QStringLiteral("YDigits"), QStringLiteral("XDigits"), 5);
    else if (hasProperty(linked, sKey))
        for (qint64 i = 0; i < getDataSourceCount(); ++i)
            redrawSource(i);
}

void CWorkTableItem::SlotDataSourcePropertyParameterChanged(qint64 nItemId, qint64 nSourceIndex, QString,
                                                            QString)
{
    const CAnalyzeItem* linked = linkedItem();
    if (nItemId != m_nLinkedItemId || !linked || nSourceIndex < 0 || nSourceIndex >= linked->getDataSourceCount())
        return;
    // Matches by filter id and not by position, since the index belongs to the linked item's list.
    // If its source 1 uses the filter of the table's source 0, source 0 is redrawn, and the search
    // stops at the first match.
    const qint64 filterId = linked->getDataSourceFilterId(nSourceIndex);
    for (qint64 i = 0; i < getDataSourceCount(); ++i)
        if (getDataSourceFilterId(i) == filterId) {
            redrawSource(i);
            break;
        }
}
