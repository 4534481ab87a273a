// CTableItem: properties, column count and names, the data-source buttons and
// the table widgets.
#include "analysis/tableitem.h"

#include "analysis/analyzeitemmanager.h"
#include "analysis/tableitemwidget.h"
#include "simulation/filters/datafiltermanager.h"


namespace {
// Keeps the columns of a custom table: how many are visible, what each is called, and how numbers
// are written on export. The position of an id in list 0 of a source is its column number, and the
// table is as wide as the longest such list. An id equal to kUnset holds its place in the list but
// has no name. After a change to the ids or to the number of sources, updateColumnData must run to
// bring visibility and names back in line; selectData, unifyData and dataSourceCountChanged see to
// that.
const qint64 kUnset = 999999;

// Keys count from 0 while the labels shown count from 1, so "Column0" is the key of the column
// labelled "Column 1". The item and its sources use the same keys.
QString columnKey(qint64 i)
{
    return QStringLiteral("Column%1").arg(i);
}
} // namespace

CTableItem::CTableItem(bool registerItem)
{
    m_eAnalyzeItemType = ANALYZEITEM_CUSTOM_TABLE;
    // The limit must be set before initializeProperties runs, because it bounds the loop that
    // creates the column properties.
    m_nMaxColumnCount = kMaxColumnCount;
    setSupportedDataFilterTypeList({DATAFILTER_COORDINATE_LINE, DATAFILTER_PLANE_INTERSECT,
                                    DATAFILTER_FORCE_DISTRIBUTION, DATAFILTER_TABULAR});
    CTableItem::initializeProperties();
    if (registerItem)
        AnalyzeItemManager()->addItem(this, -1);
}

CTableItem::~CTableItem() = default;

void CTableItem::initializeProperties()
{
    CAnalyzeItem::initializeProperties();
    // A property is made for each possible column at once and starts hidden. A change in width
    // later only switches visibility in updateColumnData; no property is added or removed.
    for (qint64 i = 0; i < m_nMaxColumnCount; ++i) {
        const QString key = columnKey(i);
        setDataProperty(CDataProperty::TextProperty(QStringLiteral("Columns"), key,
                                                    QStringLiteral("Column %1").arg(i + 1), false,
                                                    QStringLiteral("Default"), QString(), 0));
        setPropertyParameter(key, QStringLiteral("IsVisible"), false);
    }
    setDataProperty(CDataProperty(QStringLiteral("Color"), QStringLiteral("BackgroundColor"),
                                  QStringLiteral("Background"), PROPERTY_COLOR, QStringLiteral("#ffffff")));
    setDataProperty(CDataProperty(QStringLiteral("Color"), QStringLiteral("ForegroundColor"), QStringLiteral("Text"),
                                  PROPERTY_COLOR, QStringLiteral("#000000")));
    setDataProperty(
        CDataProperty(QStringLiteral("Display"), QStringLiteral("Font"), QStringLiteral("Font"), PROPERTY_FONT, QString()));
    setDataProperty(CDataProperty::ComboBoxProperty(
        QStringLiteral("Display"), QStringLiteral("Format"), QStringLiteral("Format"),
        {QStringLiteral("Concise"), QStringLiteral("Numerical"), QStringLiteral("Scientific")}, QStringLiteral("0")));
    setDataProperty(CDataProperty::SpinBoxProperty(QStringLiteral("Display"), QStringLiteral("Digits"),
                                                   QStringLiteral("# Of Digits"), QPoint(0, 10), QString(),
                                                   QStringLiteral("5"), false));
    setDataProperty(CDataProperty(QStringLiteral("Display"), QStringLiteral("AutoScrollToSelection"),
                                  QStringLiteral("AutoScroll"), PROPERTY_CHECKBOX, QStringLiteral("1")));
}

QWidget* CTableItem::getWidget(qint64 nPlace)
{
    if (nPlace != 0 && nPlace != 1)
        return nullptr;
    if (!m_pWidget[nPlace])
        m_pWidget[nPlace] = new CTableItemWidget(m_nId, nullptr);
    return m_pWidget[nPlace];
}

QPoint CTableItem::getDataCountRange() const
{
    // A source takes at least one data id and at most as many as there are column properties.
    return QPoint(1, int(m_nMaxColumnCount));
}

bool CTableItem::isChartItem() const
{
    return false;
}

// Data that is not numeric is accepted too; exportColumn has a separate path for it.
bool CTableItem::isNumberDataOnly() const
{
    return false;
}

void CTableItem::dataSourceCountChanged()
{
    // A source that comes or goes can change the longest id list and with it the number of visible
    // columns.
    updateColumnData();
}

bool CTableItem::initializeDataSourceProperties(CDataSource& source)
{
    const bool result = CAnalyzeItem::initializeDataSourceProperties(source);
    // The source gets the same column keys as the item, hidden as well until updateColumnData
    // shows those in use.
    for (qint64 i = 0; i < m_nMaxColumnCount; ++i) {
        const QString key = columnKey(i);
        source.setDataProperty(CDataProperty::TextProperty(QStringLiteral("Data"), key,
                                                           QStringLiteral("Column %1").arg(i + 1), true,
                                                           QStringLiteral("Not Set"), sourceColumnName(source, i), 0));
        source.setPropertyParameter(key, QStringLiteral("IsVisible"), false);
    }
    return result;
}

void CTableItem::modifyDataSourceProperty(qint64 index, QString name)
{
    // selectData and unifyData index the source list directly and depend on this check.
    if (index < 0 || index >= m_dataSourceList.size())
        return;
    if (name == QLatin1String("SelectData"))
        selectData(index);
    else if (name == QLatin1String("UnifyData"))
        unifyData(index);
}

void CTableItem::hideColumnEditors()
{
    // The editors are hidden through IsHiddenData and not through IsVisible, because
    // updateColumnData rewrites IsVisible on each run and would bring them back.
    for (qint64 i = 0; i < m_nMaxColumnCount; ++i)
        getDataProperty(columnKey(i)).setParameter(QStringLiteral("IsHiddenData"), true, false);
}

bool CTableItem::initializeLoadDataSource(CDataSource& source)
{
    const bool result = CTableItem::initializeDataSourceProperties(source);
    const CDataFilter* filter = DataFilterManager()->getDataFilter(source.m_nDataFilterId);
    // The source takes all data ids of its filter instead of a choice by the user; without a
    // filter the list is empty and the source adds no columns.
    source.setDataIdList(filter ? filter->getDataIdList() : QVector<qint64>(), 0);
    // As the ids are taken from the filter, the buttons that would change them are hidden along
    // with the column texts.
    QStringList keys = {QStringLiteral("SelectData"), QStringLiteral("UnifyData")};
    for (qint64 i = 0; i < m_nMaxColumnCount; ++i)
        keys.append(columnKey(i));
    for (const QString& key : qAsConst(keys))
        source.getDataProperty(key).setParameter(QStringLiteral("IsHiddenData"), true, false);
    return result;
}

QVector<CTableItemWidget*> CTableItem::tableWidgets() const
{
    QVector<CTableItemWidget*> widgets;
    // qobject_cast gives null both for an empty place and for a widget of another class, so
    // callers can use the returned pointers without a check.
    for (const auto& w : m_pWidget)
        if (auto* table = qobject_cast<CTableItemWidget*>(w.data()))
            widgets.append(table);
    return widgets;
}

void CTableItem::selectData(qint64 index)
{
    QVector<qint64> ids;
    if (!askSourceDataIds(index, ids))
        return;
    // The old name has to be read before the ids change, since notifyNameChange is called with it
    // at the end.
    const QString before = getDisplayName();
    m_dataSourceList[int(index)].setDataIdList(ids, 0);
    // Column names and visibility are brought up to date first, so the widgets redraw the source
    // with the new columns in place.
    updateColumnData();
    for (CTableItemWidget* w : tableWidgets())
        w->updateDataSourceDisplay(index);
    notifyNameChange(before);
}

void CTableItem::unifyData(qint64 index)
{
    // The ids are copied before the loop, so writing to the sources cannot change what the
    // remaining ones receive.
    const QVector<qint64> ids = m_dataSourceList.at(int(index)).getDataIdList(0);
    const QString before = getDisplayName();
    for (qint64 i : unifiableSourceList(index)) {
        m_dataSourceList[int(i)].setDataIdList(ids, 0);
        for (CTableItemWidget* w : tableWidgets())
            w->updateDataSourceDisplay(i);
        notifyNameChange(before);
    }
    // One run after the loop is enough, because it works out the width and the names of all
    // sources anew.
    updateColumnData();
    notifyNameChange(before);
}

void CTableItem::updateColumnData()
{
    // The width is that of the whole table, not of one source. With sources of 2 and 3 ids, n is 3
    // and Column0 to Column2 are shown for both; Column2 of the first source is visible with an
    // empty name.
    const qint64 n = getColumnCount();
    for (qint64 i = 0; i < m_nMaxColumnCount; ++i) {
        const QString key = columnKey(i);
        setPropertyParameter(key, QStringLiteral("IsVisible"), i < n);
        for (int j = 0; j < m_dataSourceList.size(); ++j) {
            CDataSource* source = getDataSourcePointer(j);
            source->setPropertyValue(key, sourceColumnName(*source, i));
            source->setPropertyParameter(key, QStringLiteral("IsVisible"), i < n);
        }
    }
    // The widgets are told last, when the names and visibility of all columns are settled.
    for (CTableItemWidget* w : tableWidgets())
        w->updateColumnNames();
}

QStringList CTableItem::exportColumn(const CDataFilter* filter, qint64 dataId) const
{
    // Data without numbers is left to the base class. Numbers go through the table widget's own
    // formatValue with the item's Format and Digits. The filter is used without a check, so the
    // caller must pass one that exists.
    if (!filter->isDataIdNumber(dataId))
        return CAnalyzeItem::exportColumn(filter, dataId);
    const qint64 format = getPropertyValueInt(QStringLiteral("Format"), 999999);
    const qint64 digits = getPropertyValueInt(QStringLiteral("Digits"), 999999);
    QStringList texts;
    for (double value : filter->getAllSampleData(dataId, true))
        texts.append(CTableItemWidget::formatValue(value, format, digits));
    return texts;
}

qint64 CTableItem::getColumnCount() const
{
    qint64 count = 0;
    for (const CDataSource& source : m_dataSourceList)
        count = qMax<qint64>(count, source.getDataIdList(0).size());
    return count;
}

QString CTableItem::getColumnName(qint64 column) const
{
    // A title typed by the user wins, then the first source that can name the column, then a
    // numbered default. For column 1 without a title, a first source with one id is passed over
    // and a second one with the ids 3 and 7 supplies the name of 7; if no source can, the result
    // is "Column 2".
    const QString own = getPropertyValueString(columnKey(column), QString());
    if (!own.isEmpty())
        return own;
    for (const CDataSource& source : m_dataSourceList) {
        const QVector<qint64> ids = source.getDataIdList(0);
        if (column < 0 || column >= ids.size() || ids.at(int(column)) == kUnset)
            continue;
        // A source whose filter is not found does not end the search; the next source is tried.
        if (const CDataFilter* filter = DataFilterManager()->getDataFilter(source.m_nDataFilterId))
            return filter->getDataIdName(ids.at(int(column)));
    }
    return QStringLiteral("Column %1").arg(column + 1);
}

QString CTableItem::sourceColumnName(const CDataSource& source, qint64 column)
{
    const QVector<qint64> ids = source.getDataIdList(0);
    // The range is tested before at() is reached. Unlike getColumnName this gives no numbered
    // default: an unset column, one past the end or a missing filter leaves the text empty.
    if (column < 0 || column >= ids.size() || ids.at(int(column)) == kUnset)
        return QString();
    const CDataFilter* filter = DataFilterManager()->getDataFilter(source.m_nDataFilterId);
    return filter ? filter->getDataIdName(ids.at(int(column))) : QString();
}
