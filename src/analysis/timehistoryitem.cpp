// CTimeHistoryItem: kind, accepted filter kinds and the answers of its kind.
#include "analysis/timehistoryitem.h"

#include "analysis/analyzeitemmanager.h"
#include "analysis/timehistorywidget.h"
#include "core/namelists.h"
#include "dialogs/messageboxes.h"
#include "selectables/coordinatesurfaceselectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/filters/datafiltermanager.h"
#include "simulation/filters/timehistorydatafilter.h"
#include "simulation/moduleinterface.h"
#include "simulation/modulemanager.h"
#include "simulation/planeintersector.h"
#include "simulation/selectable.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"

// Defines the time-history plot item and turns a dropped surface into its single data source. A
// drag is accepted if getDragSelectableIdList finds a suitable surface in it; a drop asks the same
// method again and passes the ids to addSelectableIdList, which replaces the present sources by
// one with a new filter and renames the item. initializeProperties declares the labels, axis
// ranges and display settings that the plot works from, and it runs before the item is registered,
// so the manager receives an item with its properties in place. getWidget makes the views on
// demand.
CTimeHistoryItem::CTimeHistoryItem(bool registerItem)
{
    m_eAnalyzeItemType = ANALYZEITEM_TIME_HISTORY;
    setSupportedDataFilterTypeList({DATAFILTER_TIME_HISTORY});
    initializeProperties();
    if (registerItem)
        AnalyzeItemManager()->addItem(this, -1);
}

CTimeHistoryItem::~CTimeHistoryItem() = default;

void CTimeHistoryItem::initializeProperties()
{
    CAnalyzeItem::initializeProperties();
    const QString labels = QStringLiteral("Labels");
    const QString display = QStringLiteral("Display");
    // The positions match the kinds of CTimeHistoryChart::labelFormat, 0 for %g, 1 for fixed and 2
    // for exponent notation, so the order must stay.
    const QStringList formats = {QStringLiteral("Concise"), QStringLiteral("Numerical"), QStringLiteral("Scientific")};
    setDataProperty(CDataProperty::TextProperty(labels, QStringLiteral("Title"), QStringLiteral("Title"), false,
                                                QStringLiteral("Time History"), QString(), 0));
    setDataProperty(CDataProperty::TextProperty(labels, QStringLiteral("XLabel"), QStringLiteral("X Label"), false,
                                                QStringLiteral("Physical Time"), QString(), 0));
    setDataProperty(CDataProperty::TextProperty(labels, QStringLiteral("YLabel"), QStringLiteral("Y Label"), false,
                                                QStringLiteral("Value"), QString(), 0));
    // Each pass builds its keys from the axis letter: X gives XMin, XMax, XFormat, XDigits and
    // LockX. CTimeHistoryChart reads and writes the Min and Max keys by their literal names, so a
    // rename has to be made in both places.
    for (const QString& axis : {QStringLiteral("X"), QStringLiteral("Y")}) {
        const QString category = QStringLiteral("%1 Axis").arg(axis);
        setDataProperty(CDataProperty::TextProperty(category, axis + QStringLiteral("Min"),
                                                    QStringLiteral("%1[min]").arg(axis), false, QString(),
                                                    QStringLiteral("0"), 1));
        setDataProperty(CDataProperty::TextProperty(category, axis + QStringLiteral("Max"),
                                                    QStringLiteral("%1[max]").arg(axis), false, QString(),
                                                    QStringLiteral("1"), 1));
        setDataProperty(CDataProperty::ComboBoxProperty(category, axis + QStringLiteral("Format"),
                                                        QStringLiteral("Format"), formats, QStringLiteral("0")));
        setDataProperty(CDataProperty::SpinBoxProperty(category, axis + QStringLiteral("Digits"),
                                                       QStringLiteral("# Of Digits"), QPoint(0, 10), QString(),
                                                       QStringLiteral("3"), false));
        setDataProperty(CDataProperty(category, QStringLiteral("Lock") + axis, QStringLiteral("Lock Range"),
                                      PROPERTY_CHECKBOX, QStringLiteral("0")));
    }
    // CTimeHistoryChart::setChartTheme checks its index against this same list and casts it to a
    // chart theme, so the list's order carries meaning.
    setDataProperty(CDataProperty::ComboBoxProperty(display, QStringLiteral("Theme"), QStringLiteral("Theme"),
                                                    getTheme2DNameList(), QString()));
    setDataProperty(CDataProperty(display, QStringLiteral("ShowLegend"), QStringLiteral("Show Legend"),
                                  PROPERTY_CHECKBOX, QStringLiteral("1")));
    setDataProperty(CDataProperty(display, QStringLiteral("ShowGrid"), QStringLiteral("Show Grid"),
                                  PROPERTY_CHECKBOX, QStringLiteral("1")));
    // The point holds the limits, 1 to 10; the default of 2 equals the chart's initial
    // m_nLineWidth.
    setDataProperty(CDataProperty::SpinBoxProperty(display, QStringLiteral("LineWidth"), QStringLiteral("Line Width"),
                                                   QPoint(1, 10), QString(), QStringLiteral("2"), false));
}

// Places 0 and 1 each get a widget of their own, made at the first request and handed out again
// later. It is built with m_nId, so the item needs its id by then.
QWidget* CTimeHistoryItem::getWidget(qint64 nPlace)
{
    if (nPlace != 0 && nPlace != 1)
        return nullptr;
    if (!m_pWidget[nPlace])
        m_pWidget[nPlace] = new CTimeHistoryWidget(m_nId, nullptr);
    return m_pWidget[nPlace];
}

void CTimeHistoryItem::showMenu() {}

bool CTimeHistoryItem::initializeDataSourceProperties(CDataSource& source)
{
    // The base class runs first and its result is returned in either case; a source with a filter
    // of another kind gets only the base setup.
    const bool result = CAnalyzeItem::initializeDataSourceProperties(source);
    auto* filter = dynamic_cast<CTimeHistoryDataFilter*>(DataFilterManager()->getDataFilter(source.m_nDataFilterId));
    if (!filter)
        return result;
    for (const QString& key : {QStringLiteral("Name"), QStringLiteral("SelectData"), QStringLiteral("UnifyData")})
        source.getDataProperty(key).setParameter(QStringLiteral("IsHiddenData"), true, false);
    // Visibility is set on the source and on its filter, as each holds an IsVisible property of
    // its own.
    source.setPropertyValue(QStringLiteral("IsVisible"), true);
    // The colour is stored as text, here #00aaff.
    filter->setPropertyValue(QStringLiteral("Color"), QColor(0, 170, 255).name());
    filter->setPropertyValue(QStringLiteral("IsVisible"), true);
    return result;
}

void CTimeHistoryItem::modifyProperty(QString) {}

void CTimeHistoryItem::propertyParameterChanged(QString name, QString parameter)
{
    CAnalyzeItem::propertyParameterChanged(name, parameter);
}

void CTimeHistoryItem::dataSourcePropertyParameterChanged(CDataSource* source, QString name, QString parameter)
{
    // A source that is not in this item's list is ignored, and the base class is not told.
    if (getDataSourceIndex(source) == -1)
        return;
    CAnalyzeItem::dataSourcePropertyParameterChanged(source, name, parameter);
}

void CTimeHistoryItem::modifyDataSourceProperty(qint64, QString) {}

QPoint CTimeHistoryItem::getDataCountRange() const
{
    // The point holds the least and the greatest count: exactly two data, matching the two names
    // of getDataNameList.
    return QPoint(2, 2);
}

QStringList CTimeHistoryItem::getDataNameList() const
{
    return {QStringLiteral("Time"), QStringLiteral("Value")};
}

bool CTimeHistoryItem::hidesDataSourceTable() const
{
    return true;
}

void CTimeHistoryItem::addSelectableIdList(QVector<qint64> selectableIds, DataFilterType_e)
{
    if (selectableIds.isEmpty())
        return;
    // Only the first id is used. If it leads to no selectable or no simulation, the call ends
    // without a message.
    const qint64 selectableId = selectableIds.first();
    const ISelectable* selectable = SelectableManager()->getSelectable(-1, -1, selectableId);
    ISimulation* simulation = selectable ? SimulationManager()->getSimulation(selectable->getSimulationId()) : nullptr;
    if (!simulation)
        return;
    // Checked before anything is removed, so a refused surface leaves the present plot and name as
    // they are.
    if (simulation->getTimeCodeCount() < 2) {
        CMessageBoxes::warning(nullptr, tr("Time History Plot"),
                               tr("This simulation does not have transient data.\nTime History Plot requires multiple "
                                  "time steps."));
        return;
    }
    const QString surfaceName = selectable->getColumnText(0);
    const qint64 mask = selectable->getMask();
    CDataFilterManager* filters = DataFilterManager();
    // Our own old filter goes with its source; that must not remove the item.
    const bool connected =
        disconnect(filters, &CDataFilterManager::SignalDataFilterDeleted, this, &CAnalyzeItem::SlotDataFilterDeleted);
    // The loop relies on removeDataSource lowering the count each time. Nothing may return between
    // the disconnect above and the connect below, or the item would miss later filter deletions.
    while (getDataSourceCount() > 0)
        removeDataSource(0);
    // Restored only if it existed before, so an item that was not listening does not start to.
    if (connected)
        connect(filters, &CDataFilterManager::SignalDataFilterDeleted, this, &CAnalyzeItem::SlotDataFilterDeleted,
            Qt::UniqueConnection);

    auto* filter = new CTimeHistoryDataFilter(selectableId, true);
    CDataSource source(-1, -1);
    source.m_nDataFilterId = filter->getId();
    QVector<qint64> dataIds = filter->getDataIdList();
    // Only a trailing FilterType entry is dropped; the ids before it keep their order.
    if (!dataIds.isEmpty() && dataIds.last() == DataId::FilterType)
        dataIds.removeLast();
    source.setDataIdList(dataIds, 0);
    // The source gets its filter id and data ids first, so it is complete when the item takes it
    // in.
    addDataSource(source);

    // An unknown module or an empty category shortens the name: a surface called Wing gives "Time
    // History - Wing", with nothing after it.
    const CModuleInterface* module = ModuleManager()->getModule(simulation->getModuleType());
    const QString category = module ? module->getCategoryName(mask) : QString();
    setName(category.isEmpty() ? QStringLiteral("Time History - %1").arg(surfaceName)
                               : QStringLiteral("Time History - %1 - %2").arg(surfaceName, category));
    simulation->refreshViews();
}

bool CTimeHistoryItem::dragEnterEvent(const QMimeData* data)
{
    return !getDragSelectableIdList(data).isEmpty();
}

void CTimeHistoryItem::dropEvent(const QMimeData* data)
{
    const QVector<qint64> ids = getDragSelectableIdList(data);
    if (!ids.isEmpty())
        addSelectableIdList(ids, DATAFILTER_TIME_HISTORY);
}

QVector<qint64> CTimeHistoryItem::getDragSelectableIdList(const QMimeData* data) const
{
    // Applies to each dragged selectable the same minimum of two time steps as
    // addSelectableIdList, so a steady simulation is turned away during the drag, before its
    // warning box could appear.
    return dragSelectables(data, [](const ISelectable* s) {
        const ISimulation* simulation = SimulationManager()->getSimulation(s->getSimulationId());
        if (!simulation || simulation->getTimeCodeCount() < 2)
            return false;
        // The mask bit counts only for module type 0; selectables of other modules that carry it
        // go on to the tests below.
        if (simulation->getModuleType() == 0 && (s->getMask() & 0x80))
            return false;
        // A coordinate surface is judged by its intersector alone: it needs one with at least one
        // examined id, and its drawables are not asked for.
        if (const auto* cut = dynamic_cast<const CCoordinateSurfaceSelectable*>(s))
            return cut->getIntersector() && !cut->getIntersector()->getExaminedIdList().isEmpty();
        return !s->getDrawableList(false).isEmpty();
    });
}

void CTimeHistoryItem::dataSourceCountChanged() {}
