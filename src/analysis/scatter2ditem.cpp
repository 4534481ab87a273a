// CScatter2DItem: properties of the chart and of its series, the two data
// buttons and the scatter widgets.
#include "analysis/scatter2ditem.h"

#include "analysis/analyzeitemmanager.h"
#include "analysis/analyzeitemwidget.h"
#include "analysis/scatter2dwidget.h"
#include "core/namelists.h"
#include "simulation/filters/datafiltermanager.h"

#include <QColor>

// Builds the properties of a 2D scatter item and of its data sources, and keeps the X and Y names
// of a source in step with its stored data ids. A press on a data button arrives in
// modifyDataSourceProperty, which runs selectData or unifyData. Both write the ids to list 0 of
// the source, then the X and Y texts that coordinateNames derives from them, and only then have
// the widgets redraw the source. The ids decide what is plotted; the texts merely name them, so
// code that changes the ids has to rewrite the texts as well.
CScatter2DItem::CScatter2DItem(bool registerItem)
{
    m_eAnalyzeItemType = ANALYZEITEM_SCATTER_2D;
    setSupportedDataFilterTypeList({DATAFILTER_COORDINATE_LINE, DATAFILTER_PLANE_INTERSECT,
                                    DATAFILTER_FORCE_DISTRIBUTION, DATAFILTER_TABULAR, DATAFILTER_SOLUTION});
    // Virtual dispatch stops at the class under construction, so an override in a subclass would
    // not run from here; the qualified name makes that plain.
    CScatter2DItem::initializeProperties();
    // Registration comes last, so the manager receives an item whose type, filter kinds and
    // properties are already set.
    if (registerItem)
        AnalyzeItemManager()->addItem(this, -1);
}

CScatter2DItem::~CScatter2DItem() = default;

void CScatter2DItem::initializeProperties()
{
    CAnalyzeItem::initializeProperties();
    const QString labels = QStringLiteral("Labels");
    const QString placeHolder = QStringLiteral("Default");
    setDataProperty(CDataProperty::TextProperty(labels, QStringLiteral("Title"), QStringLiteral("Title"), false,
                                                placeHolder, QString(), 0));
    setDataProperty(CDataProperty::TextProperty(labels, QStringLiteral("XLabel"), QStringLiteral("X Label"), false,
                                                placeHolder, QString(), 0));
    setDataProperty(CDataProperty::TextProperty(labels, QStringLiteral("YLabel"), QStringLiteral("Y Label"), false,
                                                placeHolder, QString(), 0));
    const QStringList formats = {QStringLiteral("Concise"), QStringLiteral("Numerical"),
                                 QStringLiteral("Scientific")};
    const auto check = [this](const QString& category, const QString& key, const QString& label) {
        setDataProperty(CDataProperty(category, key, label, PROPERTY_CHECKBOX, QStringLiteral("0")));
    };
    // The axis letter is built into the category and the keys: "X" gives the category "X Axis"
    // with XMin, XMax, XFormat, XDigits, NormalizeX, LockX and FlipX. Code that looks up a value
    // must form the same key, so renaming one here breaks its readers.
    const auto axis = [&](const QString& a, const QString& formatValue) {
        const QString category = a + QStringLiteral(" Axis");
        setDataProperty(CDataProperty::TextProperty(category, a + QStringLiteral("Min"), a + QStringLiteral("[min]"),
                                                    false, QString(), QStringLiteral("0"), 1));
        setDataProperty(CDataProperty::TextProperty(category, a + QStringLiteral("Max"), a + QStringLiteral("[max]"),
                                                    false, QString(), QStringLiteral("1"), 1));
        setDataProperty(CDataProperty::ComboBoxProperty(category, a + QStringLiteral("Format"),
                                                        QStringLiteral("Format"), formats, formatValue));
        setDataProperty(CDataProperty::SpinBoxProperty(category, a + QStringLiteral("Digits"),
                                                       QStringLiteral("# Of Digits"), QPoint(0, 10), QString(),
                                                       QStringLiteral("3"), false));
        check(category, QStringLiteral("Normalize") + a, QStringLiteral("Normalize Values"));
        check(category, QStringLiteral("Lock") + a, QStringLiteral("Lock Range"));
        check(category, QStringLiteral("Flip") + a, QStringLiteral("Flip Direction"));
    };
    axis(QStringLiteral("X"), QStringLiteral("0"));
    axis(QStringLiteral("Y"), QString());
    setDataProperty(CDataProperty::ComboBoxProperty(QStringLiteral("Display"), QStringLiteral("Theme"),
                                                    QStringLiteral("Theme"), getTheme2DNameList(), QString()));
    setDataProperty(CDataProperty(QStringLiteral("Display"), QStringLiteral("SelectColor"),
                                  QStringLiteral("Selection Color"), PROPERTY_COLOR, QColor(Qt::red).name()));
}

QPair<QString, QString> CScatter2DItem::coordinateNames(const QVector<qint64>& ids, const CDataFilter* filter)
{
    if (!filter)
        return {};
    // The size checks guard at(), which must not be given an index outside the vector. With the
    // single id 4, X gets the name of 4 and Y stays empty; ids after the second are ignored.
    return {ids.size() > 0 ? filter->getDataIdName(ids.at(0)) : QString(),
            ids.size() > 1 ? filter->getDataIdName(ids.at(1)) : QString()};
}

bool CScatter2DItem::initializeDataSourceProperties(CDataSource& source)
{
    // The base class alone decides the result; nothing below changes it, not even a missing
    // filter.
    const bool result = CAnalyzeItem::initializeDataSourceProperties(source);
    CDataFilter* filter = DataFilterManager()->getDataFilter(source.m_nDataFilterId);
    const QPair<QString, QString> names = coordinateNames(source.getDataIdList(0), filter);
    const QString data = QStringLiteral("Data");
    source.setDataProperty(CDataProperty::TextProperty(data, QStringLiteral("X"), QStringLiteral("X Coordinate"),
                                                       true, QStringLiteral("Not Set"), names.first, 0));
    source.setDataProperty(CDataProperty::TextProperty(data, QStringLiteral("Y"), QStringLiteral("Y Coordinate"),
                                                       true, QStringLiteral("Not Set"), names.second, 0));
    source.setPropertyValue(QStringLiteral("IsVisible"), true);
    // These two values go to the filter itself and not to the source, so whatever else uses the
    // same filter sees the new colour and visibility too. A filter that is not found is skipped,
    // and the X and Y names are then empty.
    if (filter && filter->has3DDisplay()) {
        filter->setPropertyValue(QStringLiteral("Color"), QColor(0, 170, 255).name());
        filter->setPropertyValue(QStringLiteral("IsVisible"), true);
    }
    source.setDataProperty(CDataProperty::SpinBoxProperty(QStringLiteral("Display"), QStringLiteral("MarkerSize"),
                                                          QStringLiteral("Marker Size"), QPoint(1, 100), QString(),
                                                          QStringLiteral("7"), false));
    return result;
}

QWidget* CScatter2DItem::getWidget(qint64 nPlace)
{
    // The place is used directly as an index into m_pWidget, so other values have to be turned
    // away first.
    if (nPlace != 0 && nPlace != 1)
        return nullptr;
    // A later request for the same place returns the widget made here. It gets the item id of this
    // moment and no parent, so the caller has to put it into a window or layout.
    if (!m_pWidget[nPlace])
        m_pWidget[nPlace] = new CScatter2DWidget(m_nId, nullptr);
    return m_pWidget[nPlace];
}

void CScatter2DItem::showMenu() {}

QPoint CScatter2DItem::getDataCountRange() const
{
    // The x value is the lowest and the y value the highest number of data ids for a source. Both
    // are 2 because a point needs exactly one X and one Y.
    return QPoint(2, 2);
}

QStringList CScatter2DItem::getDataNameList() const
{
    return {QStringLiteral("X"), QStringLiteral("Y")};
}

void CScatter2DItem::dataSourceCountChanged() {}

void CScatter2DItem::modifyProperty(QString) {}

void CScatter2DItem::propertyParameterChanged(QString name, QString parameter)
{
    CAnalyzeItem::propertyParameterChanged(name, parameter);
}

void CScatter2DItem::dataSourcePropertyParameterChanged(CDataSource* source, QString name, QString parameter)
{
    // A change in a source that is not found in this item's list stops here, before the base class
    // handles it.
    if (getDataSourceIndex(source) == -1)
        return;
    CAnalyzeItem::dataSourcePropertyParameterChanged(source, name, parameter);
}

void CScatter2DItem::modifyDataSourceProperty(qint64 index, QString name)
{
    // The two actions index m_dataSourceList without a range check of their own and rely on this
    // one. A name other than the two below has no effect.
    if (index < 0 || index >= m_dataSourceList.size())
        return;
    if (name == QLatin1String("SelectData"))
        selectData(index);
    else if (name == QLatin1String("UnifyData"))
        unifyData(index);
}

void CScatter2DItem::refreshSource(qint64 index)
{
    // The scatter widget answers this call by rebuilding the source's points and asking for a zoom
    // to fit, so a refresh may also move the axes.
    forEachWidget([index](CAnalyzeItemWidget* w) { w->updateDataSourceDisplay(index); });
}

void CScatter2DItem::selectData(qint64 index)
{
    QVector<qint64> ids;
    // Without an answer the function ends before anything is written, so the old ids, names and
    // points stay.
    if (!askSourceDataIds(index, ids))
        return;
    // notifyNameChange is given the name from before the change, so it has to be read before the
    // new ids are stored.
    const QString before = getDisplayName();
    CDataSource& source = m_dataSourceList[int(index)];
    source.setDataIdList(ids, 0);
    const QPair<QString, QString> names =
        coordinateNames(ids, DataFilterManager()->getDataFilter(source.m_nDataFilterId));
    source.setPropertyValue(QStringLiteral("X"), names.first);
    source.setPropertyValue(QStringLiteral("Y"), names.second);
    // The widgets are told only the index, so the ids must already be in the source when they
    // redraw it.
    refreshSource(index);
    notifyNameChange(before);
    // The signal goes out last, so its receivers find the new ids, names and points in place.
    emit SignalDataSourceDataIdChanged(m_nId, index);
}

void CScatter2DItem::unifyData(qint64 index)
{
    // The ids are held in a local copy, so the loop can write to the list's sources without
    // disturbing what it hands out. The names are looked up once, under the filter of the source
    // at the index, and each target gets the same two texts.
    const QVector<qint64> ids = m_dataSourceList.at(int(index)).getDataIdList(0);
    const QPair<QString, QString> names =
        coordinateNames(ids, DataFilterManager()->getDataFilter(m_dataSourceList.at(int(index)).m_nDataFilterId));
    for (qint64 i : unifiableSourceList(index)) {
        CDataSource& source = m_dataSourceList[int(i)];
        source.setDataIdList(ids, 0);
        source.setPropertyValue(QStringLiteral("X"), names.first);
        source.setPropertyValue(QStringLiteral("Y"), names.second);
        refreshSource(i);
    }
}
