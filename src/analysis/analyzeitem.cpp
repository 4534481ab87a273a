// CAnalyzeItem: data sources, links to filters, names, byte form, relays.
#include "analysis/analyzeitem.h"

#include "analysis/analyzeitemmanager.h"
#include "analysis/analyzeitemwidget.h"
#include "analysis/datasourcedialog.h"
#include "colormap/colormap.h"
#include "core/namelists.h"
#include "core/preferences.h"
#include "core/storedstream.h"
#include "io/computationtask.h"
#include "dialogs/iddragpayload.h"
#include "selectables/selectablemanager.h"
#include "simulation/analyzeitemblock.h"
#include "simulation/filters/coordinatelinedatafilter.h"
#include "simulation/filters/datafiltermanager.h"
#include "simulation/filters/planeintersectdatafilter.h"
#include "simulation/filters/solutiondatafilter.h"
#include "simulation/filters/subjectdatafilter.h"
#include "simulation/filters/tabulardatafilter.h"
#include "simulation/selectable.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "views/checklist.h"

#include <QCoreApplication>
#include <QCursor>
#include <QHash>
#include <QIcon>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QRandomGenerator>
#include <QSet>

namespace {
// Positions in the colour table of the first nine data sources.
const double kColorPositions[9] = {0, 1, 0.5, 0.25, 0.75, 0.125, 0.875, 0.375, 0.625};

// Tabs and line breaks of a header part become blanks.
QString headerText(QString text)
{
    // Data names are joined with tabs on the one "# " line of an export, so a tab or break inside
    // a name would shift the names against their columns or split the line.
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}
} // namespace

CAnalyzeItem::CAnalyzeItem()
{
    // Every new item starts with a fresh key; loadFromByteArray replaces it with the stored one.
    m_nIdentificationKey = drawKey();
}

CAnalyzeItem::~CAnalyzeItem()
{
    // Each pointer is cleared before its widget is let go, so nothing reaches the widget through
    // the item any more. deleteLater leaves the deletion to the event loop, which lets a widget
    // finish an event handler it may be in.
    for (int place = 0; place < 2; ++place) {
        if (CAnalyzeItemWidget* w = m_pWidget[place]) {
            m_pWidget[place] = nullptr;
            m_bWidgetInitialized[place] = false;
            // Without an application (a process ending) nothing may touch it.
            if (QCoreApplication::instance()) {
                w->setParent(nullptr);
                w->deleteLater();
            }
        }
    }
    // The ids are copied and the list emptied before the filters are told, so whatever a filter
    // sets off finds this item without sources. A filter used by two sources is listed twice and
    // told twice, matching the count appendDataSource added for each.
    QVector<qint64> filterIds;
    for (const CDataSource& source : qAsConst(m_dataSourceList))
        filterIds.append(source.m_nDataFilterId);
    m_dataSourceList.clear();
    for (qint64 id : qAsConst(filterIds))
        if (CDataFilter* filter = DataFilterManager()->getDataFilter(id))
            filter->removeDataSource();
}

qint64 CAnalyzeItem::drawKey()
{
    // Keys are redrawn while an item holds them, so a reload never binds a
    // record or a data source to the wrong item.
    const CAnalyzeItemManager* manager = AnalyzeItemManager();
    for (;;) {
        // The random value has 32 bits and is held in 64, so the product cannot overflow. The
        // shift scales it to 0 through 2147483646: r = 0 gives 0, r = 2147483648 gives 1073741823
        // and the largest r gives 2147483646. A key is thus never negative and fits a signed
        // 32-bit number.
        const quint64 r = QRandomGenerator::global()->generate();
        const qint64 key = qint64((r * 2147483647ULL) >> 32);
        if (!manager->hasIdentificationKey(key))
            return key;
    }
}

void CAnalyzeItem::initializeProperties()
{
    // The property has to be set before the statement below can fetch it by name and mark it.
    setDataProperty(CDataProperty::TextProperty(QString(), QStringLiteral("Name"), QStringLiteral("Name"), false,
                                                QStringLiteral("Default"), QString(), 0));
    getDataProperty(QStringLiteral("Name")).setParameter(QStringLiteral("IsHiddenData"), true, false);
}

QByteArray CAnalyzeItem::saveToByteArray() const
{
    // Sources are written in list order, so a reload gives each one the same position, apart from
    // any it has to skip.
    CAnalyzeItemBlock::SItemParts parts;
    parts.pack = CDataPropertyPack::saveToByteArray();
    parts.key = m_nIdentificationKey;
    parts.kind = qint64(m_eAnalyzeItemType);
    for (const CDataSource& source : m_dataSourceList)
        parts.sources.append(source.saveToByteArray());
    return CAnalyzeItemBlock::writeItem(parts);
}

bool CAnalyzeItem::loadFromByteArray(QByteArray bytes, double version)
{
    // Both the outer block and the property pack must be readable before key, kind, name or
    // sources are touched; a false return leaves those four as they were.
    CAnalyzeItemBlock::SItemParts parts;
    if (!CAnalyzeItemBlock::readItem(bytes, parts) || !CDataPropertyPack::loadFromByteArray(parts.pack, version))
        return false;
    m_nIdentificationKey = parts.key;
    m_eAnalyzeItemType = AnalyzeItem_e(parts.kind);
    // The name travels only as the property's value; an item built anew by
    // a load would otherwise lose it.
    m_sName = getPropertyValueString(QStringLiteral("Name"), QString());
    while (!m_dataSourceList.isEmpty()) {
        // Position 0 is removed each time, and the views drop their display while the source is
        // still in the list.
        forEachWidget([](CAnalyzeItemWidget* w) { w->removeDataSourceDisplay(0); });
        m_dataSourceList.removeFirst();
    }
    for (const QByteArray& sourceBytes : qAsConst(parts.sources)) {
        // The ids are placeholders: the stored bytes fill the source and appendDataSource stamps
        // it with this item. The properties are set up before the bytes are read. A source that is
        // refused or unreadable is skipped and the rest still load.
        CDataSource source(-1, -1);
        if (!initializeDataSourceProperties(source) || !source.loadFromByteArray(sourceBytes, version))
            continue;
        // addDataSource is not used here because it would replace the stored colour with one
        // chosen by position and announce the count for each source.
        appendDataSource(source);
    }
    // Sent without comparing names, since an unnamed item's display name also depends on the
    // sources just loaded.
    emit AnalyzeItemManager()->SignalAnalyzeItemNameChanged(m_nId);
    return true;
}

QByteArray CAnalyzeItem::saveIdentification() const
{
    QByteArray bytes;
    CStoredStream out(&bytes, QIODevice::WriteOnly);
    // Kind first, then key: isMatchIdentification reads them back in this order and width.
    out << qint64(m_eAnalyzeItemType) << m_nIdentificationKey;
    return bytes;
}

bool CAnalyzeItem::isMatchIdentification(QByteArray bytes) const
{
    // The stream status is tested after each read, so bytes that end too early give false instead
    // of a comparison with a value that was never read.
    CStoredStream in(bytes);
    qint64 kind = -1;
    in >> kind;
    if (in.status() != QDataStream::Ok || kind != qint64(m_eAnalyzeItemType))
        return false;
    qint64 key = -1;
    in >> key;
    return in.status() == QDataStream::Ok && key == m_nIdentificationKey;
}

qint64 CAnalyzeItem::getLinkedItemId() const
{
    // The link is looked up from the other side: the first work table whose own getLinkedItemId
    // names this item. The kind is tested first so that only work tables are asked. A work table
    // needs an answer of its own, because through this body the search would come back to itself
    // without end.
    const CAnalyzeItemManager* manager = AnalyzeItemManager();
    for (const CAnalyzeItem* item : manager->getAnalyzeItemList())
        if (item->m_eAnalyzeItemType == ANALYZEITEM_WORK_TABLE && item->getLinkedItemId() == m_nId)
            return item->getId();
    return -1;
}

QWidget* CAnalyzeItem::getWidget(qint64)
{
    return nullptr;
}

void CAnalyzeItem::showMenu()
{
    QMenu menu;
    QAction* remove = menu.addAction(QIcon(QStringLiteral(":/Icons/Delete.png")), tr("Delete"));
    // exec returns null when the menu is dismissed, which differs from the action. The removal is
    // the last statement, so no member is used once the manager has been told to drop the item.
    if (menu.exec(QCursor::pos()) == remove)
        AnalyzeItemManager()->removeItem(m_nId);
}

void CAnalyzeItem::initializeWidget(qint64 nPlace)
{
    // The place is checked before it is used as an index. A place without a widget is not marked,
    // so a later call can still initialize it.
    if (nPlace < 0 || nPlace > 1 || !m_pWidget[nPlace] || m_bWidgetInitialized[nPlace])
        return;
    // Marked before the call, so a request that arrives while the widget initializes itself
    // returns at once.
    m_bWidgetInitialized[nPlace] = true;
    m_pWidget[nPlace]->initialize();
}

void CAnalyzeItem::setSupportedDataFilterTypeList(QVector<qint64> types)
{
    // The kinds are kept as decimal texts in a string list parameter, and
    // getSupportedDataFilterTypeList turns them back into numbers. An empty list makes the item
    // accept no dragged selectable and changes how getDisplayName builds its text.
    QStringList texts;
    for (qint64 t : types)
        texts.append(QString::number(t));
    setParameter(QStringLiteral("SupportedDataFilterTypeList"), texts, QStringList());
}

QVector<qint64> CAnalyzeItem::getSupportedDataFilterTypeList() const
{
    QVector<qint64> types;
    for (const QString& t : getParameterStringList(QStringLiteral("SupportedDataFilterTypeList"), QStringList()))
        types.append(t.toLongLong());
    return types;
}

QStringList CAnalyzeItem::getDataNameList() const
{
    return {};
}

qint64 CAnalyzeItem::getDataGroupCount() const
{
    return 1;
}

QStringList CAnalyzeItem::getDataGroupNameList() const
{
    return {};
}

QPoint CAnalyzeItem::getDataCountRange() const
{
    // The point serves as a pair of numbers, not a position. x is the fewest data ids a source
    // should have: addSelectableSources asks the user when it has found fewer.
    return QPoint(2, -1);
}

bool CAnalyzeItem::hidesDataSourceTable() const
{
    // An item that answers true takes only a single selectable in a drag, and is removed as a
    // whole when the last filter it uses is deleted.
    return false;
}

bool CAnalyzeItem::isChartItem() const
{
    return true;
}

bool CAnalyzeItem::hasFixedDataSourceCount() const
{
    return false;
}

bool CAnalyzeItem::isNumberDataOnly() const
{
    // Handed to the data source dialog when it builds its tree, in askDataIds and
    // askSourceDataIds.
    return true;
}

void CAnalyzeItem::syncDataSourceFilters(qint64 linkedItemId)
{
    // Makes this item use the same filters as the linked one. With own filters A, B and linked B,
    // C, first C is appended, giving A, B, C, and then A is removed, leaving B, C. If the linked
    // item does not exist, its filter list stays empty and all sources here are removed.
    const CAnalyzeItem* linked = AnalyzeItemManager()->getAnalyzeItem(linkedItemId);
    QVector<qint64> linkedFilters;
    if (linked)
        for (const CDataSource& s : linked->m_dataSourceList)
            linkedFilters.append(s.m_nDataFilterId);
    QVector<qint64> ownFilters;
    for (const CDataSource& s : qAsConst(m_dataSourceList))
        ownFilters.append(s.m_nDataFilterId);
    // Taken before anything is added. New sources go to the end, so positions below this count
    // still match ownFilters, and the removal loop leaves the new sources alone.
    const int ownCount = m_dataSourceList.size();
    if (linked) {
        // A copy is walked, so a change that an addition sets off in the linked item cannot
        // disturb the loop.
        const QVector<CDataSource> linkedSources = linked->m_dataSourceList;
        addCountedOnce([&] {
            for (const CDataSource& s : linkedSources) {
                if (ownFilters.contains(s.m_nDataFilterId))
                    continue;
                // Not stamped with this item until it is appended: the colour
                // given on the way in must not reach the shared filter.
                CDataSource source(-1, s.m_nDataFilterId);
                source.setDataIdList(s.getDataIdList(0), 0);
                addDataSource(source);
            }
        });
    }
    // Runs from the end, because removing a source moves the ones behind it and would make higher
    // positions in ownFilters wrong.
    for (int i = ownCount - 1; i >= 0; --i)
        if (!linkedFilters.contains(ownFilters.at(i)))
            removeDataSource(i);
}

void CAnalyzeItem::syncDataSourceData(qint64 linkedItemId, qint64 sourceIndex)
{
    const CAnalyzeItem* linked = AnalyzeItemManager()->getAnalyzeItem(linkedItemId);
    if (!linked)
        return;
    // sourceIndex counts in the linked item's list, not in this one, and -1 stands for all of
    // them. Sources are paired by filter, since the two lists may be ordered differently.
    for (int i = 0; i < linked->m_dataSourceList.size(); ++i) {
        if (sourceIndex != -1 && i != sourceIndex)
            continue;
        const CDataSource& theirs = linked->m_dataSourceList.at(i);
        for (int j = 0; j < m_dataSourceList.size(); ++j) {
            if (m_dataSourceList.at(j).m_nDataFilterId != theirs.m_nDataFilterId)
                continue;
            // Only the first own source with that filter takes over the ids of group 0; the break
            // below leaves further ones unchanged.
            m_dataSourceList[j].setDataIdList(theirs.getDataIdList(0), 0);
            forEachWidget([j](CAnalyzeItemWidget* w) { w->updateDataSourceDisplay(j); });
            break;
        }
    }
}

qint64 CAnalyzeItem::getDataSourceCount() const
{
    return m_dataSourceList.size();
}

void CAnalyzeItem::addDataSource(CDataSource source)
{
    if (!initializeDataSourceProperties(source))
        return;
    // Taken before the source is added, because an unnamed item's display name contains the source
    // count and data names.
    const QString before = getDisplayName();
    CColormap colormap;
    colormap.m_eName = ColormapName_e(Preferences()->m_nDefaultColormap);
    // The colour follows from the number of sources already present: the first gets position 0,
    // the second 1, the third 0.5, and the tenth starts again at 0 because 9 % 9 is 0. A colour
    // the source brought along is overwritten.
    source.setPropertyValue(QStringLiteral("Color"),
                            colormap.getColor(kColorPositions[m_dataSourceList.size() % 9]));
    appendDataSource(source);
    // Inside addCountedOnce the change is only noted; the outermost call announces it when all
    // additions are done.
    if (m_bHoldingCountChange)
        m_bCountChangeHeld = true;
    else
        announceDataSourceCount();
    notifyNameChange(before);
}

void CAnalyzeItem::announceDataSourceCount()
{
    // The item's own hook runs before the signal, so listeners find the item already adjusted to
    // the new count.
    dataSourceCountChanged();
    emit SignalItemDataSourceCountChanged(m_nId);
}

void CAnalyzeItem::appendDataSource(CDataSource& source)
{
    // Stamped before it is copied into the list, so both the caller's source and the stored one
    // carry the item id.
    source.m_nAnalyzeItemId = m_nId;
    m_dataSourceList.append(source);
    // The filter counts the sources that use it; removeDataSource and the destructor give this
    // count back.
    if (CDataFilter* filter = DataFilterManager()->getDataFilter(source.m_nDataFilterId))
        ++filter->m_nDataSourceCount;
    const qint64 index = m_dataSourceList.size() - 1;
    // The views come last: they receive only a position, which must already be valid in the list.
    forEachWidget([index](CAnalyzeItemWidget* w) { w->addDataSourceDisplay(index); });
}

void CAnalyzeItem::removeDataSource(qint64 index)
{
    if (index < 0 || index >= m_dataSourceList.size())
        return;
    const QString before = getDisplayName();
    // The views drop their display while the source is still in the list, so the position they are
    // given still names the source that goes.
    forEachWidget([index](CAnalyzeItemWidget* w) { w->removeDataSourceDisplay(index); });
    // Copied now, since the source is gone by the time its filter is told.
    const qint64 filterId = m_dataSourceList.at(int(index)).m_nDataFilterId;
    m_dataSourceList.remove(int(index));
    if (CDataFilter* filter = DataFilterManager()->getDataFilter(filterId))
        filter->removeDataSource();
    // Announced at once even inside addCountedOnce, which holds back additions only.
    dataSourceCountChanged();
    emit SignalItemDataSourceCountChanged(m_nId);
    notifyNameChange(before);
}

bool CAnalyzeItem::initializeDataSourceProperties(CDataSource& source)
{
    // Sets up the buttons before a source joins the item. A false result refuses the source:
    // addDataSource then adds nothing and a load skips it.
    source.setDataProperty(
        CDataProperty::ButtonProperty(QStringLiteral("Data"), QStringLiteral("SelectData"),
                                      QStringLiteral("Select Data"), QString()));
    source.setDataProperty(CDataProperty::ButtonProperty(QStringLiteral("Data"), QStringLiteral("UnifyData"),
                                                         QStringLiteral("Unify Data"),
                                                         QStringLiteral(":/Icons/unify.png")));
    return true;
}

CDataSource CAnalyzeItem::getDataSource(qint64 index) const
{
    // The caller gets a copy, so changing it has no effect on the item until it is handed to
    // setDataSource. A position out of range gives a default source.
    return index >= 0 && index < m_dataSourceList.size() ? m_dataSourceList.at(int(index)) : CDataSource();
}

CDataSource* CAnalyzeItem::getDataSourceAt(qint64 index)
{
    // The pointer leads into the vector's own storage, so it must not be kept across adding or
    // removing a source.
    return index >= 0 && index < m_dataSourceList.size() ? &m_dataSourceList[int(index)] : nullptr;
}

CDataSource* CAnalyzeItem::getDataSourcePointer(qint64 index)
{
    return getDataSourceAt(index);
}

CDataPropertyPack* CAnalyzeItem::getDataSourcePack(qint64 index)
{
    // The same object as from getDataSourceAt, seen as its property pack; the limits on keeping
    // the pointer are the same.
    return getDataSourceAt(index);
}

void CAnalyzeItem::setDataSource(qint64 index, const CDataSource& source)
{
    if (index < 0 || index >= m_dataSourceList.size())
        return;
    // Replaced in place, so number and order of sources stay and the views refresh just this one
    // display; no signal is sent.
    m_dataSourceList[int(index)] = source;
    forEachWidget([index](CAnalyzeItemWidget* w) { w->updateDataSourceDisplay(index); });
}

void CAnalyzeItem::setDataSourceFilterId(qint64 index, qint64 filterId)
{
    if (index < 0 || index >= m_dataSourceList.size())
        return;
    m_dataSourceList[int(index)].m_nDataFilterId = filterId;
    forEachWidget([index](CAnalyzeItemWidget* w) { w->updateDataSourceDisplay(index); });
}

qint64 CAnalyzeItem::getDataSourceFilterId(qint64 index) const
{
    return index >= 0 && index < m_dataSourceList.size() ? m_dataSourceList.at(int(index)).m_nDataFilterId : -1;
}

qint64 CAnalyzeItem::getDataSourceIndex(const CDataSource* source) const
{
    // Sources are compared by address, not by content, so a copy of one of the item's sources
    // gives -1. dataSourcePropertyParameterChanged relies on this to tell stored sources from
    // those still being set up.
    for (int i = 0; i < m_dataSourceList.size(); ++i)
        if (&m_dataSourceList.at(i) == source)
            return i;
    return -1;
}

QString CAnalyzeItem::exportStringData() const
{
    const int n = m_dataSourceList.size();
    if (n == 0)
        return QString();
    // A single source is exported without asking; with several the user ticks the ones wanted, and
    // cancelling ends the export.
    QVector<qint64> chosen;
    if (n == 1) {
        chosen.append(0);
    } else {
        // One name for each source, in list order, so that a ticked position is also a source
        // position. The dash for a source without a filter keeps the two in step.
        QStringList names;
        for (const CDataSource& source : m_dataSourceList) {
            const CDataFilter* filter = DataFilterManager()->getDataFilter(source.m_nDataFilterId);
            names.append(filter ? filter->getName() : QStringLiteral("-"));
        }
        CCheckList dialog(nullptr);
        dialog.initializeList(true, names, QVector<bool>(), tr("Select datasource to export"));
        dialog.setWindowTitle(tr("Export Data"));
        dialog.setWindowIcon(QIcon(QStringLiteral(":/Icons/Export.png")));
        if (dialog.exec() != QDialog::Accepted)
            return QString();
        chosen = dialog.m_checkedIdList;
    }
    QString text(QLatin1String(""));
    const QString itemName = headerText(m_sName);
    for (qint64 position : qAsConst(chosen)) {
        if (position < 0 || position >= n)
            continue;
        const CDataSource& source = m_dataSourceList.at(int(position));
        const CDataFilter* filter = DataFilterManager()->getDataFilter(source.m_nDataFilterId);
        // Only data group 0 is exported. A source without a filter or without ids is left out
        // altogether, header included.
        const QVector<qint64> ids = source.getDataIdList(0);
        if (!filter || ids.isEmpty())
            continue;
        // Names and columns grow together, so the name at position c of the header stands above
        // column c.
        QVector<QStringList> columns;
        QStringList names;
        for (qint64 id : ids) {
            columns.append(exportColumn(filter, id));
            names.append(headerText(filter->getDataIdName(id)));
        }
        // The break comes before each block but the first, so the text ends without one.
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        // One pass over the pattern: a name holding "%2" stays as written.
        text += QStringLiteral("# ") + itemName + QStringLiteral(" | ") + headerText(filter->getName()) +
                QStringLiteral(" : ") + names.join(QLatin1Char('\t')) + QLatin1Char('\n');
        // The first column sets the number of rows; ids is not empty, so it exists. With columns
        // of 3 and 2 samples the last row reads value, tab, dash; with 2 and 3 the third sample of
        // the second column is not written.
        const int rows = columns.first().size();
        for (int r = 0; r < rows; ++r) {
            if (r > 0)
                text += QLatin1Char('\n');
            for (int c = 0; c < columns.size(); ++c) {
                if (c > 0)
                    text += QLatin1Char('\t');
                text += r < columns.at(c).size() ? columns.at(c).at(r) : QStringLiteral("-");
            }
        }
    }
    return text;
}

QStringList CAnalyzeItem::exportColumn(const CDataFilter* filter, qint64 dataId) const
{
    return filter->getAllSampleStringData(dataId, true);
}

void CAnalyzeItem::modifyProperty(QString) {}

void CAnalyzeItem::propertyParameterChanged(QString name, QString parameter)
{
    emit SignalItemPropertyParameterChanged(m_nId, name, parameter);
}

void CAnalyzeItem::dataSourcePropertyParameterChanged(CDataSource* source, QString name, QString parameter)
{
    // A source that is not (yet) one of the item's, such as one being set up
    // before it is added, touches neither the filter nor the views.
    const qint64 index = getDataSourceIndex(source);
    if (index < 0)
        return;
    // Colour and visibility are passed on to a filter that is displayed in 3D, so that display
    // follows the data source. The colour travels as its name text, with black and visible as the
    // defaults. If two sources share the filter, the latest change counts.
    if (parameter == QLatin1String("Value") &&
        (name == QLatin1String("Color") || name == QLatin1String("IsVisible"))) {
        CDataFilter* filter = DataFilterManager()->getDataFilter(source->m_nDataFilterId);
        if (filter && filter->has3DDisplay()) {
            if (name == QLatin1String("Color"))
                filter->setPropertyValue(name, source->getPropertyValueColor(name, Qt::black).name());
            else
                filter->setPropertyValue(name, source->getPropertyValueBool(name, true));
        }
    }
    // Listeners get the position rather than the pointer, which would not outlive a change of the
    // list.
    emit SignalDataSourcePropertyParameterChanged(m_nId, index, name, parameter);
}

void CAnalyzeItem::modifyDataSourceProperty(qint64, QString) {}

bool CAnalyzeItem::dragEnterEvent(const QMimeData* data)
{
    const QVector<qint64> ids = getDragSelectableIdList(data);
    if (ids.isEmpty())
        return false;
    // Several selectables at once are taken only by an item that shows its data source table.
    return ids.size() == 1 || !hidesDataSourceTable();
}

void CAnalyzeItem::dropEvent(const QMimeData* data)
{
    // The surfaces of a load item are integrated while the window paints.
    const CComputationTask::CScope computing(CSubjectDataFilter::integratingLabel());
    // The value 9 is the kind for which addSelectableSources gathers two or more
    // plane-intersecting selectables into one filter.
    addSelectableIdList(getDragSelectableIdList(data), DataFilterType_e(9));
}

QVector<qint64> CAnalyzeItem::getDragSelectableIdList(const QMimeData* data) const
{
    // A selectable is taken as soon as one of the filter kinds it offers is supported, the same
    // condition under which addSelectableSources finds a kind for it.
    const QVector<qint64> supported = getSupportedDataFilterTypeList();
    return dragSelectables(data, [&](const ISelectable* selectable) {
        const QVector<qint64> kinds = selectable->getAnalyzeDataFilterList();
        return std::any_of(kinds.begin(), kinds.end(), [&](qint64 k) { return supported.contains(k); });
    });
}

QVector<qint64> CAnalyzeItem::dragSelectables(const QMimeData* data,
                                              const std::function<bool(const ISelectable*)>& accept)
{
    QVector<qint64> accepted;
    CIdDragPayload payload;
    // The tests run from left to right, so the payload is read only after it was decoded. Missing
    // data, another format, a drag from elsewhere than the item panel or an empty item list all
    // give an empty result.
    if (!data || !CIdDragPayload::fromMimeData(data, payload) ||
        payload.m_nSourceTag != CIdDragPayload::kTagItemPanel || payload.m_itemIdList.isEmpty())
        return accepted;
    // Keeps the order of the drag and drops repeats: 4, 7, 4 becomes 4, 7 if both are accepted.
    // accept is never called with null.
    QSet<qint64> seen;
    for (qint64 id : qAsConst(payload.m_selectableIdList)) {
        const ISelectable* selectable =
            SelectableManager()->getSelectable(payload.m_nViewId, payload.m_nSimulationId, id);
        if (selectable && !seen.contains(id) && accept(selectable)) {
            seen.insert(id);
            accepted.append(id);
        }
    }
    return accepted;
}

void CAnalyzeItem::setId(qint64 id)
{
    m_nId = id;
    // Each source holds its own copy of the item id, so the copies have to change together with
    // it.
    for (CDataSource& source : m_dataSourceList)
        source.m_nAnalyzeItemId = id;
}

void CAnalyzeItem::setName(const QString& name)
{
    // An unchanged name ends here. Since m_sName is set before the property, a call that comes
    // back with the same name ends here too.
    if (name == m_sName)
        return;
    m_sName = name;
    // The property is what gets saved, so it must stay equal to m_sName.
    setPropertyValue(QStringLiteral("Name"), name);
    emit AnalyzeItemManager()->SignalAnalyzeItemNameChanged(m_nId);
}

QString CAnalyzeItem::getDisplayName() const
{
    // A given name is used as it is; the text below is composed only for an item without one.
    if (!m_sName.isEmpty())
        return m_sName;
    const QString category = getAnalyzeCategoryNameList().value(int(getAnalyzeItemCategory(m_eAnalyzeItemType)));
    const QString count = QString::number(m_dataSourceList.size());
    if (getSupportedDataFilterTypeList().isEmpty())
        return QStringLiteral("%1: %2 [%3 Items]")
            .arg(category, getAnalyzeItemNameList().value(int(m_eAnalyzeItemType)), count);
    QStringList names;
    for (const CDataSource& source : m_dataSourceList) {
        const QVector<qint64> ids = source.getDataIdList(0);
        const CDataFilter* filter = DataFilterManager()->getDataFilter(source.m_nDataFilterId);
        // Names are filled by position, and a later source adds only positions the earlier ones
        // did not reach. If the first source has two ids and the second has three, the third name
        // comes from the second source.
        while (names.size() < ids.size()) {
            const qint64 id = ids.at(names.size());
            names.append(filter ? filter->getDataIdName(id) : QStringLiteral("-"));
        }
    }
    QString middle;
    // With two names the second is put first: ids for X and P read "P vs X". Three or more are
    // listed in their order.
    if (names.isEmpty())
        middle = QStringLiteral("No Data");
    else if (names.size() == 1)
        middle = names.first();
    else if (names.size() == 2)
        middle = names.at(1) + QStringLiteral(" vs ") + names.at(0);
    else
        middle = names.join(QStringLiteral(", "));
    // All three parts are inserted in one pass, so a data name that contains "%3" is not replaced.
    return QStringLiteral("%1: %2 [%3 Items]").arg(category, middle, count);
}

bool CAnalyzeItem::getIsLinkedToDataFilter(qint64 filterId) const
{
    for (const CDataSource& source : m_dataSourceList)
        if (source.m_nDataFilterId == filterId)
            return true;
    return false;
}

QVector<qint64> CAnalyzeItem::getDataSourceList(qint64 filterId) const
{
    // The highest position comes first, so a caller can remove sources in this order without
    // moving those still to come. With filters A, B, A the result for A is 2, 0.
    QVector<qint64> positions;
    for (int i = m_dataSourceList.size() - 1; i >= 0; --i)
        if (m_dataSourceList.at(i).m_nDataFilterId == filterId)
            positions.append(i);
    return positions;
}

void CAnalyzeItem::notifyDataSourceDataIdChanged(qint64 index)
{
    emit SignalDataSourceDataIdChanged(m_nId, index);
}

void CAnalyzeItem::notifyNameChange(const QString& before)
{
    // The caller takes the old text before its change. An item with a given name gives the same
    // text both times, so no signal goes out.
    if (getDisplayName() != before)
        emit AnalyzeItemManager()->SignalAnalyzeItemNameChanged(m_nId);
}

void CAnalyzeItem::SlotDataFilterDeleted(qint64 nFilterId)
{
    const QVector<qint64> positions = getDataSourceList(nFilterId);
    // Only an item that loses every one of its sources goes as a whole; one
    // without sources (a fresh time history) stays.
    if (!m_dataSourceList.isEmpty() && positions.size() == m_dataSourceList.size() && hidesDataSourceTable()) {
        // The return follows at once, so the item's sources are not touched after the manager was
        // told to remove it.
        AnalyzeItemManager()->removeItem(m_nId);
        return;
    }
    // The positions come highest first, so each one is still right when its turn comes.
    for (qint64 position : positions)
        removeDataSource(position);
}

void CAnalyzeItem::SlotSampleCountChanged(qint64 nFilterId, qint64 nSampleCount)
{
    // The filter's notices, here and in the slots below, are turned into source positions, because
    // that is how the views address their displays. A filter used by two sources updates both; one
    // this item does not use updates nothing.
    for (qint64 p : getDataSourceList(nFilterId))
        forEachWidget([=](CAnalyzeItemWidget* w) { w->updateDataSourceSampleCount(p, nSampleCount); });
}

void CAnalyzeItem::SlotSampleDataChanged(qint64 nFilterId)
{
    for (qint64 p : getDataSourceList(nFilterId))
        forEachWidget([=](CAnalyzeItemWidget* w) { w->updateDataSourceSampleData(p); });
}

void CAnalyzeItem::SlotSampleSelectionChanged(qint64 nFilterId, qint64 nSampleIndex, qint64 nSourceItemId)
{
    // The source item id is handed on unchanged, in this slot and in the one for a list of
    // samples.
    for (qint64 p : getDataSourceList(nFilterId))
        forEachWidget([=](CAnalyzeItemWidget* w) { w->updateDataSourceSelection(p, nSampleIndex, nSourceItemId); });
}

void CAnalyzeItem::SlotSampleSelected(qint64 nFilterId, QVector<qint64> nSampleIndexList, qint64 nSourceItemId)
{
    for (qint64 p : getDataSourceList(nFilterId))
        forEachWidget(
            [&](CAnalyzeItemWidget* w) { w->updateDataSourceSelection(p, nSampleIndexList, nSourceItemId); });
}

void CAnalyzeItem::SlotSampleVisibleChanged(qint64 nFilterId, qint64 nSampleIndex)
{
    for (qint64 p : getDataSourceList(nFilterId))
        forEachWidget([=](CAnalyzeItemWidget* w) { w->updateDataSourceVisibility(p, nSampleIndex); });
}

void CAnalyzeItem::SlotSampleVisibleChanged(qint64 nFilterId, QVector<qint64> nSampleIndexList)
{
    for (qint64 p : getDataSourceList(nFilterId))
        forEachWidget([&](CAnalyzeItemWidget* w) { w->updateDataSourceVisibility(p, nSampleIndexList); });
}

void CAnalyzeItem::addLoadSubjects(
    const QVector<qint64>& selectableIds, const std::function<bool(const ISelectable*)>& accept,
    const std::function<CSubjectDataFilter*(qint64 simulationId, qint64 viewId)>& create)
{
    if (selectableIds.isEmpty())
        return;
    // The item keeps one subject filter for each pair of view and simulation, so selectables first
    // join filters it already has. Filters of other kinds are left out by the cast.
    QVector<CSubjectDataFilter*> known;
    for (const CDataSource& source : qAsConst(m_dataSourceList)) {
        auto* filter = dynamic_cast<CSubjectDataFilter*>(DataFilterManager()->getDataFilter(source.m_nDataFilterId));
        if (filter && !known.contains(filter))
            known.append(filter);
    }
    // Guarded pointers, because a filter may be deleted while an update runs; they then turn null
    // instead of dangling.
    QVector<QPointer<CSubjectDataFilter>> recompute;
    // These two lists are the record for undoing a stopped computation: filters made by this call,
    // and subjects newly put into each filter.
    QVector<qint64> created;
    QHash<qint64, QVector<qint64>> added;
    // A drop's selectables are of one view and simulation: each is looked
    // up there first, not among all the selectables of every view.
    qint64 lastView = -1, lastSimulation = -1;
    for (qint64 id : selectableIds) {
        const ISelectable* selectable =
            lastView != -1 ? SelectableManager()->getSelectable(lastView, lastSimulation, id) : nullptr;
        // The first selectable, and one not found beside the previous one, is looked up among all
        // views and simulations.
        if (!selectable)
            selectable = SelectableManager()->getSelectable(-1, -1, id);
        if (!selectable || !accept(selectable))
            continue;
        lastView = selectable->getViewId();
        lastSimulation = selectable->getSimulationId();
        const qint64 simulationId = selectable->getSimulationId();
        const qint64 viewId = selectable->getViewId();
        const auto found = std::find_if(known.begin(), known.end(), [&](const CSubjectDataFilter* f) {
            return f->getViewId() == viewId && f->getSimulationId() == simulationId;
        });
        CSubjectDataFilter* filter = found != known.end() ? *found : nullptr;
        if (!filter) {
            // create has to return a filter, as the result is used without a test. The filter gets
            // its source before the simulation initializes it, and is noted in known so that the
            // next selectable of the same view and simulation joins it.
            filter = create(simulationId, viewId);
            CDataSource source(m_nId, filter->getId());
            source.setDataIdList(filter->getDataIdList(), 0);
            addDataSource(source);
            known.append(filter);
            created.append(filter->getId());
            if (ISimulation* simulation = SimulationManager()->getSimulation(simulationId))
                simulation->initializeDataFilter(filter);
        }
        // Tested before the subject is added, since afterwards it could not be told from one that
        // was there already.
        if (!filter->isSubject(id))
            added[filter->getId()].append(id);
        filter->addSubjectId(id);
        if (!recompute.contains(filter))
            recompute.append(filter);
    }
    // Computation waits until all subjects are in, so each filter is updated once however many it
    // received.
    for (const QPointer<CSubjectDataFilter>& filter : qAsConst(recompute)) {
        if (!filter)
            continue;
        filter->updateBaseSamples();
        // The pointer is tested again, because the filter may have gone during the update above.
        if (!filter || !filter->wasStopped())
            continue;
        const qint64 filterId = filter->getId();
        // A stopped filter made by this call goes as a whole, while an older one loses only its
        // new subjects. If it held 1 and 2 and the drop brought 2 and 3, only 3 is taken out
        // again.
        if (created.contains(filterId)) {
            removeFilterSources(filterId);
        } else {
            for (qint64 id : added.value(filterId))
                filter->removeSubjectId(id);
        }
    }
}

void CAnalyzeItem::removeFilterSources(qint64 filterId)
{
    const QVector<qint64> positions = getDataSourceList(filterId);
    for (int n = positions.size() - 1; n >= 0; --n)
        removeDataSource(positions.at(n));
    DataFilterManager()->removeDataFilter(filterId);
}

bool CAnalyzeItem::askDataIds(qint64 filterId, QVector<qint64>& dataIds) const
{
    CDataSourceDialog dialog(nullptr);
    dialog.initializeDataFilterTree(filterId, isNumberDataOnly());
    dialog.setTitle(tr("Select data coordinates"));
    // The ids passed in are shown as the selection first and cleared only after that. Cancelling
    // therefore leaves the list empty, which addSelectableSources takes as a reason to drop the
    // filter.
    dialog.selectAnalyzeItemData(m_nId, dataIds);
    dataIds.clear();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dataIds = dialog.getSelectedDataIdList(0);
    return true;
}

bool CAnalyzeItem::askSourceDataIds(qint64 index, QVector<qint64>& dataIds) const
{
    CDataSourceDialog dialog(nullptr);
    // The index must be valid on entry, as it is used without a test.
    dialog.initializeDataFilterTree(m_dataSourceList.at(int(index)).m_nDataFilterId, isNumberDataOnly());
    dialog.setTitle(tr("Select data coordinates"));
    dialog.selectDataSourceData(m_dataSourceList.at(int(index)));
    // The dialog runs its own event loop, in which sources may disappear, so the index is checked
    // again before the result is accepted. Unlike in askDataIds, cancelling leaves dataIds as it
    // was.
    if (dialog.exec() != QDialog::Accepted || index >= m_dataSourceList.size())
        return false;
    dataIds = dialog.getSelectedDataIdList(0);
    return true;
}

QVector<qint64> CAnalyzeItem::unifiableSourceList(qint64 index) const
{
    QVector<qint64> list;
    // The index must be valid. Listed are the other sources whose filters have the same kind and
    // the same simulation as this one's; the source itself is left out, and if its filter is gone
    // the list is empty.
    const CDataFilter* reference = DataFilterManager()->getDataFilter(m_dataSourceList.at(int(index)).m_nDataFilterId);
    if (!reference)
        return list;
    for (int i = 0; i < m_dataSourceList.size(); ++i) {
        const CDataFilter* filter = DataFilterManager()->getDataFilter(m_dataSourceList.at(i).m_nDataFilterId);
        if (i != index && filter && filter->getDataFilterType() == reference->getDataFilterType() &&
            filter->getSimulationId() == reference->getSimulationId())
            list.append(i);
    }
    return list;
}

int CAnalyzeItem::middleExtentAxis(const DVector3D& extents)
{
    const double extent[3] = {extents.x, extents.y, extents.z};
    // Finds the longest axis; on equal lengths the first one stays.
    int m = 0;
    for (int a = 1; a < 3; ++a)
        if (extent[a] > extent[m])
            m = a;
    // The longer of the two remaining axes is the middle one. Extents 10, 2, 5 give m = 0, then
    // compare 2 with 5 and return 2. With three equal extents the result is 1.
    const int next = (m + 1) % 3;
    const int after = (m + 2) % 3;
    return extent[after] > extent[next] ? after : next;
}

void CAnalyzeItem::addSelectableIdList(QVector<qint64> selectableIds, DataFilterType_e kind)
{
    if (selectableIds.isEmpty())
        return;
    // However many sources the selectables bring, their additions are announced once.
    addCountedOnce([&] { addSelectableSources(selectableIds, kind); });
}

void CAnalyzeItem::addCountedOnce(const std::function<void()>& adds)
{
    // The earlier state is remembered, so a nested call neither ends the holding nor announces
    // anything; that is left to the outermost call, and only if a source was really added.
    const bool held = m_bHoldingCountChange;
    m_bHoldingCountChange = true;
    adds();
    m_bHoldingCountChange = held;
    if (!held && m_bCountChangeHeld) {
        // Cleared before the announcement, so additions made in response to it are counted afresh.
        m_bCountChangeHeld = false;
        announceDataSourceCount();
    }
}

void CAnalyzeItem::addSelectableSources(const QVector<qint64>& selectableIds, DataFilterType_e kind)
{
    const QVector<qint64> supported = getSupportedDataFilterTypeList();
    CSelectableManager* selectables = SelectableManager();

    // A plane group needs at least two selectables that can be intersected. A single one is not
    // grouped and goes through the loop further down like the others.
    QVector<qint64> planeGroup;
    if (qint64(kind) == 9) {
        for (qint64 id : qAsConst(selectableIds)) {
            const ISelectable* s = selectables->getSelectable(-1, -1, id);
            if (s && s->getCanCalculatePlaneIntersection())
                planeGroup.append(id);
        }
        if (planeGroup.size() < 2)
            planeGroup.clear();
    }

    if (!planeGroup.isEmpty()) {
        // The first selectable of the group supplies simulation and view for the whole filter.
        const ISelectable* first = selectables->getSelectable(-1, -1, planeGroup.first());
        auto* filter = new CPlaneIntersectDataFilter(first->getSimulationId(), first->getViewId(), planeGroup, true);
        const DVector3D lo = selectables->getSelectableMinXYZ(planeGroup);
        const DVector3D hi = selectables->getSelectableMaxXYZ(planeGroup);
        // The group is plotted along the second longest side of its common bounding box.
        const int axis = middleExtentAxis(DVector3D(hi.x - lo.x, hi.y - lo.y, hi.z - lo.z));
        // Axis 0, 1 or 2 becomes X, X - 1 or X - 2, so this relies on the coordinate ids running
        // downwards from X.
        QVector<qint64> dataIds = {DataId::X - axis};
        // The first selectable with a scalar variable supplies the second id. With two ids the
        // default minimum of getDataCountRange is met and no question is asked.
        for (qint64 id : qAsConst(planeGroup)) {
            const ISelectable* s = selectables->getSelectable(-1, -1, id);
            if (s && s->getScalarVariable() > 0) {
                dataIds.append(s->getScalarVariable());
                break;
            }
        }
        const qint64 filterId = filter->getId();
        if (dataIds.size() < getDataCountRange().x())
            askDataIds(filterId, dataIds);
        // No ids means the question was cancelled or nothing was chosen. The filter has no source
        // yet, so it is removed here, and the return also skips the selectables outside the group.
        if (dataIds.isEmpty()) {
            DataFilterManager()->removeDataFilter(filterId);
            return;
        }
        CDataSource source(m_nId, filterId);
        source.setDataIdList(dataIds, 0);
        addDataSource(source);
    }

    // Two parallel lists remember the ids settled for each filter kind, so the user is not asked
    // again for every selectable. An empty entry records a cancelled question, and later
    // selectables of that kind are skipped.
    QVector<qint64> handledKinds;
    QVector<QVector<qint64>> handledIds;
    for (qint64 id : qAsConst(selectableIds)) {
        if (planeGroup.contains(id))
            continue;
        const ISelectable* s = selectables->getSelectable(-1, -1, id);
        if (!s)
            continue;
        // The selectable's own order decides: the first kind it offers that this item supports is
        // used.
        qint64 filterKind = -1;
        for (qint64 k : s->getAnalyzeDataFilterList())
            if (supported.contains(k)) {
                filterKind = k;
                break;
            }
        if (filterKind < 0)
            continue;
        QVector<qint64> dataIds;
        const int handled = handledKinds.indexOf(filterKind);
        if (handled >= 0) {
            dataIds = handledIds.at(handled);
            if (dataIds.isEmpty())
                continue;
        }
        CDataFilter* filter = nullptr;
        switch (filterKind) {
        case DATAFILTER_COORDINATE_LINE:
            filter = new CCoordinateLineDataFilter(id, true);
            break;
        case DATAFILTER_SOLUTION:
            filter = new CSolutionDataFilter(id, true);
            break;
        case DATAFILTER_TABULAR:
            filter = new CTabularDataFilter(id, true);
            break;
        // A supported kind without a case here leaves the filter null, and the selectable is
        // skipped.
        default:
            break;
        }
        if (!filter)
            continue;
        if (filterKind == DATAFILTER_COORDINATE_LINE) {
            // Direction 1 gives J, 2 gives K and everything else, including the default for a
            // missing property, gives I.
            const qint64 direction = filter->getPropertyValueInt(QStringLiteral("LineDirection"), 999999);
            const qint64 coordinate = direction == 1 ? DataId::J : direction == 2 ? DataId::K : DataId::I;
            if (dataIds.isEmpty())
                dataIds.append(coordinate);
            else
                dataIds[0] = coordinate;
            if (dataIds.size() <= 1 && s->getScalarVariable() != -1)
                dataIds.append(s->getScalarVariable());
        }
        const qint64 filterId = filter->getId();
        if (dataIds.size() < getDataCountRange().x())
            askDataIds(filterId, dataIds);
        // Stored before the test for an empty list, so that a cancelled question is remembered as
        // well. Tabular filters are left out, so their ids are settled for each selectable
        // separately.
        if (handled < 0 && filterKind != DATAFILTER_TABULAR) {
            handledKinds.append(filterKind);
            handledIds.append(dataIds);
        }
        if (dataIds.isEmpty()) {
            DataFilterManager()->removeDataFilter(filterId);
            continue;
        }
        // The name is set only on a filter that is kept, from the first two column texts of the
        // selectable, before the source is added and the item's display name is compared.
        filter->setPropertyValue(QStringLiteral("Name"),
                                 QStringLiteral("%1 %2").arg(s->getColumnText(0), s->getColumnText(1)));
        CDataSource source(m_nId, filterId);
        source.setDataIdList(dataIds, 0);
        addDataSource(source);
    }
}
