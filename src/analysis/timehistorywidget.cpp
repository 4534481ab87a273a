// CTimeHistoryWidget: the controls, the point table and their refreshes.
#include "analysis/timehistorywidget.h"

#include "analysis/analyzeitem.h"
#include "analysis/analyzeitemmanager.h"
#include "analysis/timehistorychart.h"
#include "analysis/timehistoryitem.h"
#include "simulation/filters/datafiltermanager.h"
#include "simulation/filters/timehistorydatafilter.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{
// Builds the controls of a time-history display and keeps them, the point table and the chart in
// step with the filter behind the item's data source 0. A user action enters through a slot, which
// changes the filter and then runs the refreshes it needs; these read the filter back, so the
// filter holds the state. Calls from the item and signals from the manager lead to the same
// refreshes. Filling a combo in code emits the same signals as a user's choice, so m_bUpdating is
// raised around such work and the control slots that would write to the filter return while it is
// set.
const QString kScrollAreaName = QStringLiteral("ScalarCheckboxScrollArea");

// Sets a flag for a scope and puts back what it was: refreshes nest when a
// filter call announces new samples in the middle of one.
class CFlagScope
{
public:
    // The old value is taken before the body sets the flag. If the inner of two nested scopes
    // simply cleared the flag, the outer refresh would go on unguarded; here the inner one finds
    // true and puts back true.
    explicit CFlagScope(bool& flag) : m_flag(flag), m_before(flag) { m_flag = true; }
    ~CFlagScope() { m_flag = m_before; }

private:
    // A reference, so the flag must outlive the scope object.
    bool& m_flag;
    bool m_before;
};

// An id of -1 counts as no variable and is not looked up. The result can be null, and callers pass
// over ids that give none.
const IVariable* knownVariable(qint64 id)
{
    return id == -1 ? nullptr : VariableManager()->getVariable(id);
}
} // namespace

// Fills the controls first and connects their signals afterwards, so the build itself triggers no
// slot; initialize() then loads the item's settings. The row order of the plot mode and time
// combos matters, because their indexes are converted to and from the filter's enums.
CTimeHistoryWidget::CTimeHistoryWidget(qint64 nItemId, QWidget* parent) : CAnalyzeItemWidget(nItemId, parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(splitter);

    auto* scroll = new QScrollArea();
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setMaximumWidth(300);
    auto* container = new QWidget();
    container->setMaximumWidth(300);
    auto* column = new QVBoxLayout(container);
    column->setContentsMargins(4, 4, 4, 4);

    auto* plotModeBox = new QGroupBox(tr("Plot Mode"));
    auto* plotModeLayout = new QVBoxLayout(plotModeBox);
    m_pPlotModeCombo = new QComboBox();
    // Rows 0 and 1 correspond to plot modes 0 and 1: updateScalarUI sets the row from the filter's
    // mode and SlotPlotModeChanged casts the row back.
    m_pPlotModeCombo->addItems({tr("Multiple Surface Points - One Scalar"), tr("One Surface Point - Multiple Scalars")});
    plotModeLayout->addWidget(m_pPlotModeCombo);
    column->addWidget(plotModeBox);

    auto* scalarBox = new QGroupBox(tr("Scalar Variable"));
    auto* scalarLayout = new QVBoxLayout(scalarBox);
    m_pScalarCombo = new QComboBox();
    scalarLayout->addWidget(m_pScalarCombo);
    auto* checkScroll = new QScrollArea();
    // No member points to this area; updateScalarUI finds it again by this name.
    checkScroll->setObjectName(kScrollAreaName);
    checkScroll->setWidgetResizable(true);
    checkScroll->setMaximumHeight(150);
    auto* checkHolder = new QWidget();
    auto* checkLayout = new QVBoxLayout(checkHolder);
    checkLayout->setContentsMargins(0, 0, 0, 0);
    checkScroll->setWidget(checkHolder);
    // Stays hidden until updateScalarUI meets a filter in the mode that plots several scalars.
    checkScroll->hide();
    scalarLayout->addWidget(checkScroll);
    column->addWidget(scalarBox);

    auto* timeBox = new QGroupBox(tr("Time Variable"));
    auto* timeLayout = new QVBoxLayout(timeBox);
    m_pTimeVariableCombo = new QComboBox();
    m_pTimeVariableCombo->addItems({tr("Time Index"), tr("Time Step"), tr("Physical Time")});
    // Row 2, physical time, is also what SlotTimeVariableChanged falls back to for an index out of
    // range.
    m_pTimeVariableCombo->setCurrentIndex(2);
    timeLayout->addWidget(m_pTimeVariableCombo);
    column->addWidget(timeBox);

    auto* pointsBox = new QGroupBox(tr("Picked Points"));
    auto* pointsLayout = new QVBoxLayout(pointsBox);
    auto* buttons = new QHBoxLayout();
    m_pAddPointB = new QPushButton(QIcon(QStringLiteral(":/Icons/pick.png")), tr("Add Point"));
    m_pRemovePointB = new QPushButton(QIcon(QStringLiteral(":/Icons/Delete.png")), tr("Remove"));
    m_pClearPointsB = new QPushButton(tr("Clear All"));
    buttons->addWidget(m_pAddPointB);
    buttons->addWidget(m_pRemovePointB);
    buttons->addWidget(m_pClearPointsB);
    pointsLayout->addLayout(buttons);
    m_pPointTable = new QTableWidget(0, 4);
    m_pPointTable->setHorizontalHeaderLabels({QStringLiteral("#"), QStringLiteral("X"), QStringLiteral("Y"),
                                              QStringLiteral("Z")});
    m_pPointTable->horizontalHeader()->setStretchLastSection(true);
    m_pPointTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    // SlotRemovePointClicked relies on single selection: it looks at the first selected range and
    // its top row alone.
    m_pPointTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pPointTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pPointTable->setMinimumHeight(100);
    pointsLayout->addWidget(m_pPointTable);
    column->addWidget(pointsBox, 1);

    scroll->setWidget(container);
    splitter->addWidget(scroll);
    // Made without a parent; the splitter takes ownership when the chart is added to it.
    m_pTimeHistoryChart = new CTimeHistoryChart(nullptr);
    m_pTimeHistoryChart->m_nItemId = nItemId;
    splitter->addWidget(m_pTimeHistoryChart);
    splitter->setSizes({250, 550});

    connect(m_pPlotModeCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CTimeHistoryWidget::SlotPlotModeChanged);
    connect(m_pScalarCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CTimeHistoryWidget::SlotScalarChanged);
    connect(m_pTimeVariableCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CTimeHistoryWidget::SlotTimeVariableChanged);
    connect(m_pAddPointB, &QPushButton::clicked, this, &CTimeHistoryWidget::SlotAddPointClicked);
    connect(m_pRemovePointB, &QPushButton::clicked, this, &CTimeHistoryWidget::SlotRemovePointClicked);
    connect(m_pClearPointsB, &QPushButton::clicked, this, &CTimeHistoryWidget::SlotClearPointsClicked);
    connect(m_pPointTable, &QTableWidget::itemSelectionChanged, this,
            &CTimeHistoryWidget::SlotPointTableSelectionChanged);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &CTimeHistoryWidget::SlotCustomContextMenuRequested);
    // Both manager signals carry an item id, and the slots drop those that concern another item.
    connect(AnalyzeItemManager(), &CAnalyzeItemManager::SignalAnalyzeItemPropertyParameterChanged, this,
            &CTimeHistoryWidget::SlotAnalyzeItemPropertyParameterChanged);
    connect(AnalyzeItemManager(), &CAnalyzeItemManager::SignalDataSourcePropertyParameterChanged, this,
            &CTimeHistoryWidget::SlotDataSourcePropertyParameterChanged);
    initialize();
}

// Runs before the base destructor deletes the child widgets. A deleted box removes itself from its
// parent, so it is not deleted a second time there.
CTimeHistoryWidget::~CTimeHistoryWidget()
{
    clearScalarCheckboxes(true);
}

// With now set the boxes die at once; otherwise deletion waits for the event loop. The delayed
// form is needed when SlotScalarCheckboxToggled leads here through updateScalarUI, since the box
// whose signal is still being delivered is in the list. Either way the list is empty afterwards
// and holds no dangling pointers.
void CTimeHistoryWidget::clearScalarCheckboxes(bool now)
{
    for (QCheckBox* box : m_pScalarCheckboxList) {
        if (now)
            delete box;
        else
            box->deleteLater();
    }
    m_pScalarCheckboxList.clear();
}

// Looks the filter up through the item on each call instead of keeping a pointer, so a filter that
// was replaced or removed is noticed. Null means no item, no data source, or a source whose filter
// is of another kind; callers must test for it.
CTimeHistoryDataFilter* CTimeHistoryWidget::getDataFilter() const
{
    const CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(getItemId());
    if (!item || item->getDataSourceCount() == 0)
        return nullptr;
    return dynamic_cast<CTimeHistoryDataFilter*>(
        DataFilterManager()->getDataFilter(item->getDataSourceFilterId(0)));
}

// The chart keeps its own copy of the item id, so both must change before initialize() reloads
// from the new item.
void CTimeHistoryWidget::setItemId(qint64 nItemId)
{
    CAnalyzeItemWidget::setItemId(nItemId);
    m_pTimeHistoryChart->m_nItemId = nItemId;
    initialize();
}

qint64 CTimeHistoryWidget::getItemId() const
{
    return CAnalyzeItemWidget::getItemId();
}

// Copies the item's properties to the chart, then refreshes from data source 0 if there is one.
// Without an item nothing changes. The flag stays up for the whole method, including the nested
// refresh, so property changes made on the way do not come back through
// SlotAnalyzeItemPropertyParameterChanged.
void CTimeHistoryWidget::initialize()
{
    CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(getItemId());
    if (!item)
        return;
    CFlagScope updating(m_bUpdating);
    if (dynamic_cast<CTimeHistoryItem*>(item)) {
        CTimeHistoryChart* chart = m_pTimeHistoryChart;
        chart->setChartTheme(item->getPropertyValueInt(QStringLiteral("Theme"), 0));
        chart->setTitle(item->getPropertyValueString(QStringLiteral("Title"), QStringLiteral("Time History")));
        chart->setXAxisLabel(item->getPropertyValueString(QStringLiteral("XLabel"), QStringLiteral("Time")));
        chart->setYAxisLabel(item->getPropertyValueString(QStringLiteral("YLabel"), QStringLiteral("Value")));
        // Format and digit count go to the chart as a pair, here and whenever either of them
        // changes later.
        chart->setXAxisFormat(item->getPropertyValueInt(QStringLiteral("XFormat"), 0),
                              item->getPropertyValueInt(QStringLiteral("XDigits"), 3));
        chart->setYAxisFormat(item->getPropertyValueInt(QStringLiteral("YFormat"), 0),
                              item->getPropertyValueInt(QStringLiteral("YDigits"), 3));
        chart->m_bLockX = item->getPropertyValueBool(QStringLiteral("LockX"), true);
        chart->m_bLockY = item->getPropertyValueBool(QStringLiteral("LockY"), true);
        chart->setShowLegend(item->getPropertyValueBool(QStringLiteral("ShowLegend"), true));
        chart->setShowGrid(item->getPropertyValueBool(QStringLiteral("ShowGrid"), true));
        chart->setLineWidth(item->getPropertyValueInt(QStringLiteral("LineWidth"), 2));
    }
    if (item->getDataSourceCount() > 0)
        updateDataSourceDisplay(0);
}

// Rebuilds the scalar combo and check boxes from the simulation's variables and sets the mode and
// time combos from the filter. It is not purely a display step: when the filter has no scalar
// selected yet, it selects the first one, which is why the full refreshes call it before
// updateChart.
void CTimeHistoryWidget::updateScalarUI()
{
    CTimeHistoryDataFilter* filter = getDataFilter();
    if (!filter)
        return;
    // Clearing and refilling the combos emits index changes; without the flag SlotScalarChanged
    // would write each passing row back to the filter as a choice.
    CFlagScope updating(m_bUpdating);
    m_pPlotModeCombo->setCurrentIndex(int(filter->getPlotMode()));

    m_pScalarCombo->clear();
    const QVector<long long> ids = VariableManager()->getVariableIdList(filter->getSimulationId(), false);
    // Ids without a variable get no combo row, so a row number is an index into comboIds and not
    // into ids. With ids 4, 7, 9 and no variable for 7, the rows are 4 and 9, and row 1 means id
    // 9.
    QVector<qint64> comboIds;
    for (qint64 id : ids) {
        if (const IVariable* variable = knownVariable(id)) {
            m_pScalarCombo->addItem(variable->getName());
            comboIds << id;
        }
    }
    const int current = comboIds.indexOf(filter->getSelectedScalarId());
    // A selected scalar that is not in the list shows as row 0, and an empty list as no row.
    m_pScalarCombo->setCurrentIndex(current >= 0 ? current : (comboIds.isEmpty() ? -1 : 0));

    // An id of 0 or below is taken as no choice yet. The first variable's name then becomes the y
    // label of both the chart and the item, so that the stored property agrees with the display.
    if (filter->getSelectedScalarId() <= 0 && !ids.isEmpty()) {
        filter->setSelectedScalarId(ids.first());
        if (const IVariable* variable = knownVariable(ids.first())) {
            m_pTimeHistoryChart->setYAxisLabel(variable->getName());
            if (CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(getItemId()))
                item->setPropertyValue(QStringLiteral("YLabel"), variable->getName());
        }
        if (m_pScalarCombo->count() > 0)
            m_pScalarCombo->setCurrentIndex(0);
    }
    // The property counts from 1 within ids, not within the combo rows: for ids 4, 7, 9 and
    // selected id 9 it is 2 + 1 = 3. A scalar that is not in ids gives -1 + 1 = 0.
    filter->setPropertyValue(QStringLiteral("SelectedScalar"),
                             qint64(ids.indexOf(filter->getSelectedScalarId()) + 1));

    // Delayed deletion, because this may run inside the toggled signal of one of these boxes.
    clearScalarCheckboxes(false);
    if (auto* area = findChild<QScrollArea*>(kScrollAreaName)) {
        const QVector<qint64>& selected = filter->getSelectedScalarIdList();
        for (qint64 id : ids) {
            const IVariable* variable = knownVariable(id);
            if (!variable)
                continue;
            auto* box = new QCheckBox(variable->getName());
            // SlotScalarCheckboxToggled reads the id back from this property, so it does not
            // depend on the box's position or text.
            box->setProperty("VariableId", QVariant::fromValue<qint64>(id));
            box->setChecked(selected.contains(id));
            // At most two scalars can be ticked. With 4 and 9 selected, those two boxes stay
            // enabled so that they can be unticked, and the others are disabled; with one
            // selected, all are enabled.
            box->setEnabled(!(selected.size() >= 2 && !selected.contains(id)));
            connect(box, &QCheckBox::toggled, this, &CTimeHistoryWidget::SlotScalarCheckboxToggled);
            area->widget()->layout()->addWidget(box);
            m_pScalarCheckboxList << box;
        }
        // One scalar is chosen in the combo, several in the check boxes, so just one of the two is
        // shown.
        const bool modeZero = filter->getPlotMode() == TIMEHISTORY_MULTIPLE_POINTS;
        m_pScalarCombo->setVisible(modeZero);
        area->setVisible(!modeZero);
    }
    m_pTimeVariableCombo->setCurrentIndex(int(filter->getTimeVariable()));
}

// Writes one row per picked point, with row i holding point i. SlotRemovePointClicked depends on
// that match when it passes a row number to the filter as a point index.
void CTimeHistoryWidget::updatePointTable()
{
    CTimeHistoryDataFilter* filter = getDataFilter();
    if (!filter) {
        m_pPointTable->setRowCount(0);
        m_pAddPointB->setEnabled(true);
        return;
    }
    const QVector<DVector3D>& points = filter->getPickedPointList();
    m_pPointTable->setRowCount(points.size());
    for (int i = 0; i < points.size(); ++i) {
        // A lightened form of series colour i tints the row, which ties the row to its curve while
        // the text stays readable.
        const QBrush brush(filter->getSeriesColor(i).lighter(180));
        const QStringList texts = {QString::number(i + 1), QString::number(points[i].x, 'f', 4),
                                   QString::number(points[i].y, 'f', 4), QString::number(points[i].z, 'f', 4)};
        for (int c = 0; c < 4; ++c) {
            auto* cell = new QTableWidgetItem(texts[c]);
            cell->setData(Qt::BackgroundRole, brush);
            // The table owns the cell from here on and deletes the one it replaces.
            m_pPointTable->setItem(i, c, cell);
        }
    }
    m_pPointTable->resizeColumnsToContents();
    // With several scalars plotted there is room for a single point, so adding is blocked once one
    // exists. SlotAddPointClicked tests the same condition.
    m_pAddPointB->setEnabled(!(filter->getPlotMode() == TIMEHISTORY_MULTIPLE_SCALARS && !points.isEmpty()));
}

// Hands the filter to the chart, then brings the item's axis labels and the data ids of source 0
// in line with it. A null filter is passed on too, so that the chart does not keep an old one.
void CTimeHistoryWidget::updateChart()
{
    CTimeHistoryDataFilter* filter = getDataFilter();
    m_pTimeHistoryChart->setDataFilter(filter);
    if (!filter)
        return;
    CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(getItemId());
    if (item) {
        const QString timeName = filter->getTimeVariableName();
        // Written only when different, so that a plain redraw causes no property change. The same
        // holds for the y label below.
        if (item->getPropertyValueString(QStringLiteral("XLabel"), QStringLiteral("Physical Time")) != timeName)
            item->setPropertyValue(QStringLiteral("XLabel"), timeName);
    }
    const qint64 scalar = filter->getSelectedScalarId();
    const IVariable* variable = scalar >= 0 ? knownVariable(scalar) : nullptr;
    if (variable && item) {
        if (item->getPropertyValueString(QStringLiteral("YLabel"), QStringLiteral("Value")) != variable->getName())
            item->setPropertyValue(QStringLiteral("YLabel"), variable->getName());
    }
    if (!item)
        return;
    if (item->getDataSourceCount() > 0) {
        QVector<qint64> ids = filter->getDataIdList();
        // The trailing FilterType entry is left out of what the source receives: a list of 4, 9,
        // FilterType becomes 4, 9.
        if (!ids.isEmpty() && ids.last() == DataId::FilterType)
            ids.removeLast();
        CDataSource* source = item->getDataSourceAt(0);
        // The ids are stored and announced only if they differ, so repeated refreshes with the
        // same choice send no notice.
        if (source && source->getDataIdList(0) != ids) {
            source->setDataIdList(ids, 0);
            item->notifyDataSourceDataIdChanged(0);
        }
    }
}

// The index plays no part, since the widget works with data source 0 alone.
void CTimeHistoryWidget::addDataSourceDisplay(qint64)
{
    updateScalarUI();
    updatePointTable();
    updateChart();
}

void CTimeHistoryWidget::removeDataSourceDisplay(qint64)
{
    m_pTimeHistoryChart->clearSeries();
    // The source's filter may go with it: the chart must not keep it.
    m_pTimeHistoryChart->setDataFilter(nullptr);
    m_pPointTable->setRowCount(0);
    // Clearing the combo emits an index change, which the flag keeps from being taken as a user's
    // choice.
    CFlagScope updating(m_bUpdating);
    m_pScalarCombo->clear();
    clearScalarCheckboxes(true);
}

void CTimeHistoryWidget::updateDataSourceDisplay(qint64)
{
    updateScalarUI();
    updatePointTable();
    updateChart();
}

// Redraws the chart alone; new sample data, in contrast, refreshes the controls and the table as
// well.
void CTimeHistoryWidget::updateDataSourceSampleCount(qint64, qint64)
{
    updateChart();
}

void CTimeHistoryWidget::updateDataSourceSampleData(qint64 nIndex)
{
    updateDataSourceDisplay(nIndex);
}

// Neither selection overload does anything: selected samples have no display of their own here.
void CTimeHistoryWidget::updateDataSourceSelection(qint64, qint64, qint64) {}

void CTimeHistoryWidget::updateDataSourceSelection(qint64, QVector<qint64>, qint64) {}

void CTimeHistoryWidget::updateDataSourceVisibility(qint64, qint64)
{
    updateChart();
}

void CTimeHistoryWidget::updateDataSourceVisibility(qint64, QVector<qint64>)
{
    updateChart();
}

void CTimeHistoryWidget::SlotCustomContextMenuRequested(QPoint) {}

// Passes a changed item property to the chart. Changes made during a refresh are skipped, as are
// parameters other than the value itself. Keys without a branch, such as the labels that
// updateChart writes, have no effect here.
void CTimeHistoryWidget::SlotAnalyzeItemPropertyParameterChanged(qint64 nItemId, QString sKey, QString sParameter)
{
    if (nItemId != getItemId() || m_bUpdating || sParameter != QLatin1String("Value"))
        return;
    CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(nItemId);
    if (!item)
        return;
    CTimeHistoryChart* chart = m_pTimeHistoryChart;
    if (sKey == QLatin1String("Theme")) {
        chart->setChartTheme(item->getPropertyValueInt(sKey, 0));
    } else if (sKey == QLatin1String("XFormat") || sKey == QLatin1String("XDigits")) {
        // Either key rereads both values, because the chart takes them together: when XDigits goes
        // from 3 to 5, the call carries the current XFormat and 5.
        chart->setXAxisFormat(item->getPropertyValueInt(QStringLiteral("XFormat"), 0),
                              item->getPropertyValueInt(QStringLiteral("XDigits"), 3));
    } else if (sKey == QLatin1String("YFormat") || sKey == QLatin1String("YDigits")) {
        chart->setYAxisFormat(item->getPropertyValueInt(QStringLiteral("YFormat"), 0),
                              item->getPropertyValueInt(QStringLiteral("YDigits"), 3));
    } else if (sKey == QLatin1String("XMin") || sKey == QLatin1String("XMax") || sKey == QLatin1String("YMin") ||
               sKey == QLatin1String("YMax")) {
        // No value is passed; the chart is just told to work out its ranges again.
        chart->updateAxesRange();
    } else if (sKey == QLatin1String("LockX")) {
        chart->m_bLockX = item->getPropertyValueBool(sKey, true);
    } else if (sKey == QLatin1String("LockY")) {
        chart->m_bLockY = item->getPropertyValueBool(sKey, true);
    } else if (sKey == QLatin1String("ShowLegend")) {
        chart->setShowLegend(item->getPropertyValueBool(sKey, true));
    } else if (sKey == QLatin1String("ShowGrid")) {
        chart->setShowGrid(item->getPropertyValueBool(sKey, true));
    } else if (sKey == QLatin1String("LineWidth")) {
        chart->setLineWidth(item->getPropertyValueInt(sKey, 2));
    }
}

// Refreshes everything whichever property changed. It does not test m_bUpdating, so it can run in
// the middle of another refresh; CFlagScope then keeps the outer guard in place.
void CTimeHistoryWidget::SlotDataSourcePropertyParameterChanged(qint64 nItemId, qint64 nIndex, QString, QString)
{
    if (nItemId == getItemId())
        updateDataSourceDisplay(nIndex);
}

void CTimeHistoryWidget::SlotAddPointClicked()
{
    CTimeHistoryDataFilter* filter = getDataFilter();
    if (!filter)
        return;
    if (filter->getPlotMode() == TIMEHISTORY_MULTIPLE_SCALARS && !filter->getPickedPointList().isEmpty())
        return;
    // Only hands the request to the filter. The table and chart are not refreshed here, as no
    // point has been added by this code yet.
    filter->modifyProperty(QStringLiteral("AddPoint"));
}

void CTimeHistoryWidget::SlotClearPointsClicked()
{
    CTimeHistoryDataFilter* filter = getDataFilter();
    if (!filter)
        return;
    filter->clearPickedPoints();
    updatePointTable();
    updateChart();
}

void CTimeHistoryWidget::SlotRemovePointClicked()
{
    CTimeHistoryDataFilter* filter = getDataFilter();
    if (!filter)
        return;
    const QList<QTableWidgetSelectionRange> ranges = m_pPointTable->selectedRanges();
    if (ranges.isEmpty())
        return;
    // The row number is the point index: the row labelled 3 is row 2 and removes point 2. Later
    // points move up, so the table is rebuilt as a whole.
    filter->removePickedPoint(ranges.first().topRow());
    updatePointTable();
    updateChart();
}

// Stores the mode in the filter and refreshes all three parts after the flag is restored.
// Switching to several scalars keeps the first picked point and drops the rest.
void CTimeHistoryWidget::SlotPlotModeChanged(int mode)
{
    if (m_bUpdating)
        return;
    CTimeHistoryDataFilter* filter = getDataFilter();
    if (!filter)
        return;
    {
        CFlagScope updating(m_bUpdating);
        filter->setPlotMode(TimeHistoryPlotMode_e(mode == 1 ? 1 : 0));
        if (mode == 1) {
            // Removes from the end, so point 0 survives: with four points, indexes 3, 2 and 1 go
            // in turn. The list is read again on each pass because it shrinks.
            while (filter->getPickedPointList().size() > 1)
                filter->removePickedPoint(filter->getPickedPointList().size() - 1);
        }
    }
    updateScalarUI();
    updatePointTable();
    updateChart();
}

// Turns a combo row into a variable id, stores it in the filter and redraws. An index of -1, as an
// emptied combo reports, is ignored.
void CTimeHistoryWidget::SlotScalarChanged(int index)
{
    if (m_bUpdating)
        return;
    CTimeHistoryDataFilter* filter = getDataFilter();
    if (!filter || index < 0 || index >= m_pScalarCombo->count())
        return;
    const QVector<long long> ids = VariableManager()->getVariableIdList(filter->getSimulationId(), false);
    // Must skip the same ids as updateScalarUI does, or rows and ids would drift apart.
    QVector<qint64> comboIds;
    for (qint64 id : ids) {
        if (knownVariable(id))
            comboIds << id;
    }
    // The variables may have changed since the combo was filled, so the row is checked against the
    // list built just now.
    if (index >= comboIds.size())
        return;
    const qint64 id = comboIds.at(index);
    {
        CFlagScope updating(m_bUpdating);
        filter->setSelectedScalarId(id);
        filter->setPropertyValue(QStringLiteral("SelectedScalar"), qint64(ids.indexOf(id) + 1));
        if (const IVariable* variable = knownVariable(id))
            m_pTimeHistoryChart->setYAxisLabel(variable->getName());
    }
    updateChart();
    if (CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(getItemId())) {
        // Sent whether or not updateChart found different ids and sent its own notice.
        if (item->getDataSourceCount() > 0)
            item->notifyDataSourceDataIdChanged(0);
    }
}

// Adds or removes the scalar of the box that sent the signal. The refresh that follows replaces
// all the boxes, the sender among them, which works because updateScalarUI deletes them late.
void CTimeHistoryWidget::SlotScalarCheckboxToggled(bool checked)
{
    if (m_bUpdating)
        return;
    auto* box = qobject_cast<QCheckBox*>(sender());
    CTimeHistoryDataFilter* filter = getDataFilter();
    if (!box || !filter)
        return;
    const qint64 id = box->property("VariableId").value<qint64>();
    {
        CFlagScope updating(m_bUpdating);
        if (checked) {
            if (filter->getSelectedScalarIdList().size() >= 2) {
                // A third tick is taken back. Unticking emits toggled again, but the flag makes
                // that nested call return at once, and leaving the block restores the flag.
                box->setChecked(false);
                return;
            }
            filter->addSelectedScalarId(id);
        } else {
            filter->removeSelectedScalarId(id);
        }
    }
    updateScalarUI();
    updateChart();
}

void CTimeHistoryWidget::SlotTimeVariableChanged(int index)
{
    if (m_bUpdating)
        return;
    if (CTimeHistoryDataFilter* filter = getDataFilter()) {
        // An index outside 0 to 2, such as -1, is stored as 2.
        filter->setTimeVariable(TimeHistoryTimeVariable_e(index >= 0 && index <= 2 ? index : 2));
        updateChart();
    }
}

void CTimeHistoryWidget::SlotPointTableSelectionChanged()
{
    m_pRemovePointB->setEnabled(!m_pPointTable->selectedRanges().isEmpty());
}
