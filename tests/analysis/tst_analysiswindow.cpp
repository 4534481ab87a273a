// The analysis window with its sub-windows, item tree and property dock, and
// the analysis pane, driven through the real item and filter managers with
// modal questions answered from timers.
#include "analysis/analysisdatadock.h"
#include "analysis/analysiswindow.h"
#include "analysis/analyzeitempropertydock.h"
#include "analysis/analyzeitemviewer.h"
#include "analysis/customdatawidget.h"
#include "analysis/mdisubwindow.h"
#include "analysis/scatter2dchart.h"
#include "analysis/scatter2ditem.h"
#include "analysis/scatter2dwidget.h"
#include "analysis/tableitemwidget.h"
#include "dialogs/tablewidget.h"
#include "dialogs/treewidget.h"
#include "dialogs/support/modalanswer.h"
#include "support/widgetimage.h"
#include "support/windowitems.h"

#include <QDragEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <QtTest>

#include <cerrno>
#include <cstring>

namespace tst_analysiswindow {

namespace
{
const QString kMime = QStringLiteral("application/x-qabstractitemmodeldatalist");

QStringList texts(const QMenu* menu)
{
    QStringList list;
    for (QAction* a : menu->actions())
        list << a->text();
    return list;
}

QStringList topLevelTexts(const QTreeWidget* tree)
{
    QStringList list;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        list << tree->topLevelItem(i)->text(0);
    return list;
}

// Answers the next message box with the button.
std::unique_ptr<CModalAnswer> answerBox(QMessageBox::StandardButton button)
{
    return std::make_unique<CModalAnswer>([button](QWidget* window) {
        if (auto* box = qobject_cast<QMessageBox*>(window))
            box->button(button)->click();
        else
            window->close();
    });
}

QMimeData* itemStream(QVector<qint64> ids, int claimed = INT_MIN)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << qint64(-2) << qint32(claimed == INT_MIN ? ids.size() : claimed);
    for (qint64 id : ids)
        stream << id;
    auto* data = new QMimeData;
    data->setData(kMime, bytes);
    return data;
}

bool paneAccepts(CAnalyzeItemViewer& pane, QMimeData* data)
{
    QDragEnterEvent event(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    event.setAccepted(false);
    QCoreApplication::sendEvent(&pane, &event);
    return event.isAccepted();
}

void dropOn(CAnalyzeItemViewer& pane, QMimeData* data)
{
    QDropEvent event(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&pane, &event);
}

CCustomDataWidget* editor(QTreeWidget* tree, QTreeWidgetItem* row)
{
    return row ? qobject_cast<CCustomDataWidget*>(tree->itemWidget(row, 0)) : nullptr;
}

// A pressure distribution over the chord: x/c (id 1) and Cp (id 2) at nine
// stations, the Cp values shifted by the offset.
CNamedDataFilter* pressureCut(const QString& name, double offset)
{
    auto* filter = new CNamedDataFilter(name, DATAFILTER_COORDINATE_LINE);
    filter->m_names = {{1, "x/c"}, {2, "Cp"}};
    filter->m_b3D = true;
    const QVector<double> x{0, 0.05, 0.1, 0.2, 0.35, 0.5, 0.65, 0.8, 1};
    QVector<double> cp;
    for (double v : x)
        cp << -1.2 * (1 - v) * std::sqrt(v) * 2 + 0.3 * v + offset;
    filter->setSamples(x.size(), {{1, x}, {2, cp}});
    return filter;
}

// Gives the chart a source of Cp over x/c on each cut.
void chartCuts(CAnalyzeItem* chart, const QVector<CNamedDataFilter*>& cuts)
{
    for (const CNamedDataFilter* cut : cuts) {
        CDataSource source(chart->getId(), cut->getId());
        source.setDataIdList({1, 2}, 0);
        chart->addDataSource(source);
    }
}

// A real scatter item (with its work table) charting Cp over x/c of the cuts.
CScatter2DItem* pressureChart(const QVector<CNamedDataFilter*>& cuts)
{
    auto* chart = qobject_cast<CScatter2DItem*>(AnalyzeItemManager()->createItem(ANALYZEITEM_SCATTER_2D));
    chartCuts(chart, cuts);
    return chart;
}

CWorkTableItem* workTableOf(const CAnalyzeItem* chart)
{
    return qobject_cast<CWorkTableItem*>(AnalyzeItemManager()->getAnalyzeItem(chart->getLinkedItemId()));
}

// The cells of the table widget, row by row, tab-separated.
QStringList cells(const QTableWidget* table)
{
    QStringList rows;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < table->columnCount(); ++c)
            row << (table->item(r, c) ? table->item(r, c)->text() : QString());
        rows << row.join(QLatin1Char('\t'));
    }
    return rows;
}

void settleDeletions()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

class TestAnalysisWindow : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        clearAnalysis();
        AnalyzeItemManager()->m_nSelectedItemId = -1;
    }
    void form();
    void createMenu();
    void subWindows();
    void deletingAsks();
    void treeGroups();
    void dragStream();
    void propertyRows();
    void propertyWriteBack();
    void propertyRefreshAndDeletion();
    void dataSourceTable();
    void dataSourceRemoval_data();
    void dataSourceRemoval();
    void pickWithdrawnOnlyWhenOwn();
    void paneMenusAndExpand();
    void paneShowsSwapsAndDrops();
    void paneRefusesDrops();
    void paneClose();
    void paneExport();
    void paneExportPastFileSizeLimit();
    void widgetsOutliveTheirViews();
    void image();
    void chartBesideTableImage();
    void paneSwapsChartAndWorkTable();
    void realChartLifeCycle();
    void chartItemDeletedWhileShown();
    void propertyDockDrivesTheChart();
};

void TestAnalysisWindow::form()
{
    CAnalysisWindow window;
    QCOMPARE(window.objectName(), QString("CAnalysisWindow"));
    QCOMPARE(window.windowTitle(), QString("Analysis Window"));
    QCOMPARE(window.size(), QSize(800, 600));
    QStringList menus;
    for (QAction* entry : window.menuBar()->actions())
        menus << entry->text();
    QCOMPARE(menus, QStringList({"Edit", "Create", "Window"}));
    QMenu* create = window.menuBar()->actions()[1]->menu();
    QCOMPARE(texts(create), QStringList({"Table", "Plot"}));
    QCOMPARE(texts(create->actions()[0]->menu()),
             QStringList({"Custom Table", "Flux Integration", "Force / Moment Integration",
                          "Force / Moment Distribution", "Work Table"}));
    QCOMPARE(texts(create->actions()[1]->menu()),
             QStringList({"Custom 2D", "Force / Moment Distribution", "Time History"}));
    QCOMPARE(window.getCreateActions().size(), 8);

    window.show();
    QCOMPARE(window.getDataDock()->objectName(), QString("AnalysisDataDock"));
    QCOMPARE(window.dockWidgetArea(window.getDataDock()), Qt::LeftDockWidgetArea);
    QVERIFY(window.getDataDock()->isVisible());
    CAnalyzeItemPropertyDock* dock = window.getPropertyDock();
    QCOMPARE(dock->objectName(), QString("ItemPropertyDock"));
    QCOMPARE(window.dockWidgetArea(dock), Qt::RightDockWidgetArea);
    QVERIFY(!dock->isVisible());
    QVERIFY(!dock->getIsSelectableReceiver());
    QVERIFY(!(dock->features() & QDockWidget::DockWidgetClosable));
    QVERIFY(window.close());
}

// Create makes items and opens nothing; Work Table makes none; Time History
// needs an active simulation with time levels (none without a main window).
void TestAnalysisWindow::createMenu()
{
    CAnalysisWindow window;
    window.getCreateActions()[ANALYZEITEM_WORK_TABLE]->trigger();
    QVERIFY(AnalyzeItemManager()->getAnalyzeItemList().isEmpty());
    window.getCreateActions()[ANALYZEITEM_CUSTOM_TABLE]->trigger();
    QCOMPARE(AnalyzeItemManager()->getAnalyzeItemList().size(), 1);
    QVERIFY(window.getDataDock()->getItemNode(AnalyzeItemManager()->getAnalyzeItemId(0)));
    QVERIFY(window.getSubWindowItemIds().isEmpty());
    window.getCreateActions()[ANALYZEITEM_TIME_HISTORY]->setEnabled(true);
    emit window.menuBar()->actions()[1]->menu()->aboutToShow();
    QVERIFY(!window.getCreateActions()[ANALYZEITEM_TIME_HISTORY]->isEnabled());
}

void TestAnalysisWindow::subWindows()
{
    CAnalysisWindow window;
    window.show();
    auto* table = new CRecordingTable;
    const qint64 id = table->getId();
    emit table->SignalItemActivated(id);
    emit table->SignalItemActivated(id);
    QCOMPARE(window.getSubWindowItemIds(), QVector<qint64>({id}));
    CMdiSubWindow* sub = window.getSubWindow(id);
    QCOMPARE(sub->size(), QSize(300, 300));
    QVERIFY(!sub->isMaximized() && !sub->isMinimized() && !sub->isFullScreen());
    QCOMPARE(sub->widget(), table->getWidget(1));
    QCOMPARE(table->m_log.count("initialize -1@1"), 1);
    QCOMPARE(window.getPropertyDock()->getAnalyzeItemId(), id);

    // Minimized, it comes back in the state it had before.
    sub->showMaximized();
    sub->showMinimized();
    QVERIFY(sub->isMinimized());
    emit table->SignalItemActivated(id);
    QVERIFY(sub->isMaximized());
    QCOMPARE(sub->m_nShowState, qint64(CMdiSubWindow::StateMaximized));

    table->setName("Renamed");
    QCOMPARE(sub->windowTitle(), table->getDisplayName());

    // A selection from the model activates the sub-window and selects the
    // tree node without being sent back.
    auto* other = new CRecordingTable;
    emit other->SignalItemActivated(other->getId());
    QSignalSpy selected(AnalyzeItemManager(), &CAnalyzeItemManager::SignalAnalyzeItemSelected);
    AnalyzeItemManager()->SlotAnalyzeItemSelected(id);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(window.getMdiArea()->activeSubWindow(), sub);
    QVERIFY(window.getDataDock()->getItemNode(id)->isSelected());

    // Deletion removes the sub-window; the widget survives it until the item goes.
    QPointer<QWidget> widget = table->getWidget(1);
    QPointer<CMdiSubWindow> gone = sub;
    AnalyzeItemManager()->removeItem(id);
    QVERIFY(!window.getSubWindow(id));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!gone);
    QVERIFY(!widget);
}

// Edit > Delete and a sub-window's close box ask; No keeps the item, Yes on
// a work table removes its chart and with it the work table.
void TestAnalysisWindow::deletingAsks()
{
    CAnalysisWindow window;
    window.show();
    auto* chart = new CRecordingTable;
    auto* work = new CRecordingWorkTable(chart->getId());
    const qint64 chartId = chart->getId();
    const qint64 workId = work->getId();
    QCOMPARE(chart->getLinkedItemId(), workId);
    emit chart->SignalItemActivated(chartId);
    emit work->SignalItemActivated(workId);

    auto no = answerBox(QMessageBox::No);
    window.getSubWindow(workId)->close();
    QVERIFY(no->m_answered);
    QVERIFY(AnalyzeItemManager()->getAnalyzeItem(workId));
    QVERIFY(window.getSubWindow(workId)->isVisible());

    AnalyzeItemManager()->SlotAnalyzeItemSelected(chartId);
    auto noAgain = answerBox(QMessageBox::No);
    window.findChild<QAction*>("actionDelete")->trigger();
    QVERIFY(noAgain->m_answered);
    QVERIFY(AnalyzeItemManager()->getAnalyzeItem(chartId));

    auto yes = answerBox(QMessageBox::Yes);
    window.getSubWindow(workId)->close();
    QVERIFY(yes->m_answered);
    QVERIFY(!AnalyzeItemManager()->getAnalyzeItem(chartId));
    QVERIFY(!AnalyzeItemManager()->getAnalyzeItem(workId));
    QVERIFY(window.getSubWindowItemIds().isEmpty());
    QVERIFY(window.getMdiArea()->subWindowList().isEmpty());
}

void TestAnalysisWindow::treeGroups()
{
    CAnalysisDataDock dock;
    QTreeWidget* tree = dock.getExplorerTree();
    // A plot item first: "Table" still comes before "Plot".
    CAnalyzeItem* chart = AnalyzeItemManager()->createItem(ANALYZEITEM_SCATTER_2D);
    QCOMPARE(topLevelTexts(tree), QStringList({"Table", "Plot"}));
    const qint64 workId = chart->getLinkedItemId();
    QCOMPARE(dock.getItemNode(workId)->parent()->text(0), QString("Table"));
    QCOMPARE(dock.getItemNode(chart->getId())->parent()->text(0), QString("Plot"));
    QVERIFY(!(tree->topLevelItem(0)->flags() & Qt::ItemIsSelectable));
    QVERIFY(dock.getItemNode(workId)->flags() & Qt::ItemIsDragEnabled);

    auto* table = new CRecordingTable;
    QCOMPARE(tree->topLevelItem(0)->childCount(), 2);
    AnalyzeItemManager()->removeItem(table->getId());
    QCOMPARE(topLevelTexts(tree), QStringList({"Table", "Plot"}));
    // The chart takes its work table along: both groups go.
    AnalyzeItemManager()->removeItem(chart->getId());
    QVERIFY(topLevelTexts(tree).isEmpty());

    // A table item first, a plot item behind it.
    auto* first = new CRecordingTable;
    QCOMPARE(topLevelTexts(tree), QStringList({"Table"}));
    CAnalyzeItem* plot = AnalyzeItemManager()->createItem(ANALYZEITEM_SCATTER_2D);
    QCOMPARE(topLevelTexts(tree), QStringList({"Table", "Plot"}));

    // Selecting in the tree selects the item; the echo is not sent back.
    QSignalSpy selected(AnalyzeItemManager(), &CAnalyzeItemManager::SignalAnalyzeItemSelected);
    dock.getItemNode(plot->getId())->setSelected(true);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(AnalyzeItemManager()->m_nSelectedItemId, plot->getId());
    AnalyzeItemManager()->SlotAnalyzeItemSelected(first->getId());
    QCOMPARE(selected.count(), 2);
    QVERIFY(dock.getItemNode(first->getId())->isSelected());
    QVERIFY(!dock.getItemNode(plot->getId())->isSelected());

    first->setName("Pressure table");
    QCOMPARE(dock.getItemNode(first->getId())->text(0), first->getDisplayName());
    QSignalSpy activated(AnalyzeItemManager(), &CAnalyzeItemManager::SignalAnalyzeItemActivated);
    emit tree->itemActivated(tree->topLevelItem(0), 0);
    QCOMPARE(activated.count(), 0);
    emit tree->itemActivated(dock.getItemNode(first->getId()), 0);
    QCOMPARE(activated.count(), 1);
}

// The drag stream of the tree, read by a decoder written from the byte layout.
void TestAnalysisWindow::dragStream()
{
    CAnalysisDataDock dock;
    auto* table = new CRecordingTable;
    std::unique_ptr<QMimeData> data(
        dock.supplyTreeMimeData(-1, {dock.getItemNode(table->getId()), dock.getExplorerTree()->topLevelItem(0)}));
    QTemporaryDir dir;
    QFile file(dir.filePath("drag.bin"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data->data(kMime));
    file.close();
    QProcess python;
    python.start("python3", {"-c",
                             "import struct,sys\n"
                             "b=open(sys.argv[1],'rb').read()\n"
                             "m,n=struct.unpack_from('>qi',b,0)\n"
                             "ids=struct.unpack_from('>%dq'%n,b,12)\n"
                             "assert len(b)==12+8*n\n"
                             "print(m,n,*ids)",
                             file.fileName()});
    QVERIFY(python.waitForFinished(20000));
    QCOMPARE(python.exitCode(), 0);
    QCOMPARE(QString::fromLatin1(python.readAllStandardOutput()).trimmed(),
             QString("-2 2 %1 -1").arg(table->getId()));
}

void TestAnalysisWindow::propertyRows()
{
    CAnalyzeItemPropertyDock dock;
    auto* item = new CPropertyTable;
    dock.SlotAnalyzeItemActivated(item->getId());
    QVERIFY(dock.isVisible());
    QTreeWidget* tree = dock.m_pItemTree;
    const QStringList categories = topLevelTexts(tree);
    QCOMPARE(categories, QStringList({"Columns", "Color", "Display", "Chart", "Axis", ""}));
    QVERIFY(!dock.getPropertyNameList(PROPERTY_PACK_ANALYZE_ITEM).contains("Secret"));
    QVERIFY(!dock.getPropertyNameList(PROPERTY_PACK_ANALYZE_ITEM).contains("Name"));
    QTreeWidgetItem* later = dock.getPropertyItem(PROPERTY_PACK_ANALYZE_ITEM, "Later");
    QVERIFY(later && later->isHidden());
    QCOMPARE(later->parent()->text(0), QString("Axis"));
    QCOMPARE(dock.getPropertyItem(PROPERTY_PACK_ANALYZE_ITEM, "Loose")->parent(), nullptr);
    QCOMPARE(dock.m_pTabWidget->tabText(1), QString("Table"));
    // An item without sources has an empty data tree.
    QCOMPARE(dock.getDataSourceIndex(), qint64(-1));
    QCOMPARE(dock.m_pDataTree->topLevelItemCount(), 0);

    // "IsVisible" shows the row without a rebuild.
    item->setPropertyParameter("Later", "IsVisible", true);
    QVERIFY(!later->isHidden());

    // A collapsed "Display" stays collapsed for the data tree and later items.
    auto display = [](QTreeWidget* t) {
        for (int i = 0; i < t->topLevelItemCount(); ++i)
            if (t->topLevelItem(i)->text(0) == "Display")
                return t->topLevelItem(i);
        return static_cast<QTreeWidgetItem*>(nullptr);
    };
    display(tree)->setExpanded(false);
    dock.updateData();
    QVERIFY(!display(dock.m_pItemTree)->isExpanded());
    auto* filter = new CPickFilter("Cut");
    filter->setDataProperty(CDataProperty(QStringLiteral("Display"), QStringLiteral("Shade"), QStringLiteral("Shade"),
                                          PROPERTY_CHECKBOX, QString()));
    addSource(item, filter);
    QVERIFY(display(dock.m_pDataTree) && !display(dock.m_pDataTree)->isExpanded());
    auto* next = new CPropertyTable;
    dock.SlotAnalyzeItemActivated(next->getId());
    QVERIFY(!display(dock.m_pItemTree)->isExpanded());
    QVERIFY(display(dock.m_pItemTree)->childCount() > 0);
}

void TestAnalysisWindow::propertyWriteBack()
{
    CAnalyzeItemPropertyDock dock;
    auto* item = new CPropertyTable;
    dock.SlotAnalyzeItemActivated(item->getId());
    QSignalSpy changed(AnalyzeItemManager(), &CAnalyzeItemManager::SignalAnalyzeItemPropertyParameterChanged);
    const QStringList names = dock.getPropertyNameList(PROPERTY_PACK_ANALYZE_ITEM);
    const QPoint title(PROPERTY_PACK_ANALYZE_ITEM, names.indexOf("Title"));
    const QPoint xmin(PROPERTY_PACK_ANALYZE_ITEM, names.indexOf("XMin"));

    // Typed into the editor, the title reaches the item.
    auto* titleEditor = editor(dock.m_pItemTree, dock.getPropertyItem(PROPERTY_PACK_ANALYZE_ITEM, "Title"));
    QCOMPARE(titleEditor->getAddress(), title);
    auto* line = titleEditor->findChild<QLineEdit*>();
    QVERIFY(line);
    line->setText("Lift over span");
    emit line->editingFinished();
    QCOMPARE(item->getPropertyValueString("Title", QString()), QString("Lift over span"));
    QVERIFY(changed.count() >= 1);

    dock.SlotTextChanged(xmin, "1.5");
    QCOMPARE(item->getPropertyValueString("XMin", QString()), QString("1.5"));
    dock.SlotTextChanged(xmin, "abc");
    QCOMPARE(item->getPropertyValueString("XMin", QString()), QString("1.5"));

    // Two-value editors keep a bound reported as 999999.
    item->setDataProperty(CDataProperty(QStringLiteral("Axis"), QStringLiteral("Range"), QStringLiteral("Range"),
                                        PROPERTY_CHECKBOX, QString()));
    item->setPropertyValue("Range", QPointF(-2, 7));
    dock.updateData();
    const QPoint range(PROPERTY_PACK_ANALYZE_ITEM, dock.getPropertyNameList(PROPERTY_PACK_ANALYZE_ITEM).indexOf("Range"));
    dock.SlotQPointFChanged(range, QPointF(999999, 3));
    QCOMPARE(item->getPropertyValueQPointF("Range", QPointF()), QPointF(-2, 3));

    // During a rebuild (the filter's dynamic properties are refreshed inside
    // it) a check box is still written, a text is not.
    auto* filter = new CPickFilter("Cut");
    addSource(item, filter);
    dock.updateData();
    const QPoint check(PROPERTY_PACK_ANALYZE_ITEM, dock.getPropertyNameList(PROPERTY_PACK_ANALYZE_ITEM).indexOf("Loose"));
    item->setPropertyValue("Title", QString("Before"));
    filter->m_onRefresh = [&] {
        dock.SlotCheckboxChanged(check, false);
        dock.SlotTextChanged(title, "During rebuild");
    };
    dock.updateData();
    filter->m_onRefresh = nullptr;
    QVERIFY(!item->getPropertyValueBool("Loose", true));
    QCOMPARE(item->getPropertyValueString("Title", QString()), QString("Before"));
}

void TestAnalysisWindow::propertyRefreshAndDeletion()
{
    CAnalyzeItemPropertyDock dock;
    auto* item = new CPropertyTable;
    auto* other = new CPropertyTable;
    dock.SlotAnalyzeItemActivated(item->getId());
    // A value written elsewhere shows in the editor.
    item->setPropertyValue("Title", QString("From elsewhere"));
    auto* line = editor(dock.m_pItemTree, dock.getPropertyItem(PROPERTY_PACK_ANALYZE_ITEM, "Title"))
                     ->findChild<QLineEdit*>();
    QCOMPARE(line->text(), QString("From elsewhere"));
    // Activating the active item changes nothing; after Close it shows again.
    dock.on_m_pCloseB_clicked();
    QVERIFY(!dock.isVisible());
    dock.SlotAnalyzeItemActivated(item->getId());
    QVERIFY(dock.isVisible());
    dock.SlotAnalyzeItemActivated(12345);
    QCOMPARE(dock.getAnalyzeItemId(), item->getId());

    AnalyzeItemManager()->removeItem(other->getId());
    QVERIFY(dock.isVisible());
    AnalyzeItemManager()->removeItem(item->getId());
    QVERIFY(!dock.isVisible());
    QCOMPARE(dock.getAnalyzeItemId(), qint64(-1));
    QCOMPARE(dock.m_pItemTree->topLevelItemCount(), 0);
    QCOMPARE(dock.m_pDataTree->topLevelItemCount(), 0);
}

void TestAnalysisWindow::dataSourceTable()
{
    CAnalyzeItemPropertyDock dock;
    dock.show();
    auto* item = new CRecordingTable;
    auto* plane = new CPickFilter("Cut");
    plane->setPropertyValue("IsVisible", true);
    auto* flux = new CNamedDataFilter("Flux", DATAFILTER_FLUX);
    addSource(item, plane);
    addSource(item, flux);
    addSource(item, plane);
    // A source whose filter is gone.
    CDataSource orphan(item->getId(), 987654);
    orphan.setDataIdList({0}, 0);
    item->addDataSource(orphan);
    dock.SlotAnalyzeItemActivated(item->getId());
    QTableWidget* table = dock.m_pDataSourceTable;
    QCOMPARE(table->rowCount(), 4);
    QCOMPARE(table->item(0, 2)->text(), QString("Cut"));
    QVERIFY(table->item(0, 1)->flags() & Qt::ItemIsEnabled);
    QCOMPARE(table->item(1, 1)->flags(), Qt::NoItemFlags);

    // A deleted filter shows "-" and a disabled eye.
    QCOMPARE(table->item(3, 2)->text(), QString("-"));
    QCOMPARE(table->item(3, 1)->flags(), Qt::NoItemFlags);

    // The eye toggles the plane filter; the flux filter's eye does nothing.
    dock.on_m_pDataSourceTable_itemClicked(table->item(0, 1));
    QVERIFY(!plane->getPropertyValueBool("IsVisible", true));
    dock.on_m_pDataSourceTable_itemClicked(table->item(0, 1));
    QVERIFY(plane->getPropertyValueBool("IsVisible", true));
    const bool fluxShown = flux->getPropertyValueBool("IsVisible", true);
    dock.on_m_pDataSourceTable_itemClicked(table->item(1, 1));
    QCOMPARE(flux->getPropertyValueBool("IsVisible", true), fluxShown);

    // A new colour of a filter recolours every row bound to it.
    plane->setPropertyValue("Color", QColor(Qt::red));
    QCOMPARE(table->item(0, 0)->background().color(), QColor(Qt::red));
    QCOMPARE(table->item(2, 0)->background().color(), QColor(Qt::red));
    QVERIFY(table->item(1, 0)->background().color() != QColor(Qt::red));

    // Renaming through the cell renames the filter and its other rows.
    table->item(0, 2)->setText("Mid-span cut");
    QCOMPARE(plane->getName(), QString("Mid-span cut"));
    QCOMPARE(table->item(2, 2)->text(), QString("Mid-span cut"));

    // Without a main window there is no active simulation: no menu.
    CModalAnswer menu([](QWidget* w) { w->close(); }, true);
    dock.on_m_pAddDataB_clicked();
    QTest::qWait(100);
    QVERIFY(!menu.m_answered);
}

void TestAnalysisWindow::dataSourceRemoval_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("selected");
    QTest::newRow("row 2 of 4 selects the row above") << 4 << 2 << 1;
    QTest::newRow("row 0 keeps row 0") << 3 << 0 << 0;
    QTest::newRow("the last source leaves none") << 1 << 0 << -1;
}

void TestAnalysisWindow::dataSourceRemoval()
{
    QFETCH(int, count);
    QFETCH(int, removed);
    QFETCH(int, selected);
    CAnalyzeItemPropertyDock dock;
    dock.show();
    auto* item = new CRecordingTable;
    for (int i = 0; i < count; ++i)
        addSource(item, new CNamedDataFilter(QString("Filter %1").arg(i)));
    dock.SlotAnalyzeItemActivated(item->getId());
    dock.m_pDataSourceTable->selectRow(removed);
    QCOMPARE(dock.getDataSourceIndex(), qint64(removed));
    dock.on_m_pRemoveDataB_clicked();
    QCOMPARE(item->getDataSourceCount(), qint64(count - 1));
    QCOMPARE(dock.m_pDataSourceTable->rowCount(), count - 1);
    QCOMPARE(dock.getDataSourceIndex(), qint64(selected));
    const QList<QTableWidgetItem*> cells = dock.m_pDataSourceTable->selectedItems();
    QCOMPARE(cells.isEmpty() ? -1 : cells.first()->row(), selected);
    if (selected >= 0)
        QCOMPARE(dock.m_pDataTree->topLevelItemCount() > 0, true);
    else
        QCOMPARE(dock.m_pDataTree->topLevelItemCount(), 0);
}

// Without a main window no receiver is current, so hiding the dock withdraws
// nothing; the main-window cases run in the application tests.
void TestAnalysisWindow::pickWithdrawnOnlyWhenOwn()
{
    CAnalyzeItemPropertyDock dock;
    auto* item = new CRecordingTable;
    auto* filter = new CPickFilter("Picker");
    addSource(item, filter);
    dock.SlotAnalyzeItemActivated(item->getId());
    QVector<IMouseClickReceiver*> receiver;
    connect(filter, &CDataFilter::SignalMouseClickReceiver, [&](IMouseClickReceiver* r) { receiver.append(r); });
    const QPoint button(PROPERTY_PACK_DATA_FILTER,
                        dock.getPropertyNameList(PROPERTY_PACK_DATA_FILTER).indexOf("AddPoint"));
    QVERIFY(button.y() >= 0);
    dock.SlotButtonPressed(button);
    QCOMPARE(receiver.count(), 1);
    QCOMPARE(receiver.first(), static_cast<IMouseClickReceiver*>(filter));
    int withdrawn = 0;
    connect(&dock, &CAnalyzeItemPropertyDock::SignalMouseClickReceiver, [&] { ++withdrawn; });
    dock.hideDock();
    QCOMPARE(withdrawn, 0);
}

void TestAnalysisWindow::paneMenusAndExpand()
{
    CAnalyzeItemViewer pane(7, 3, nullptr);
    QCOMPARE(pane.getViewNameLabel()->text(), QString("Not Data"));
    QVERIFY(pane.m_pSwapB->isHidden());
    struct SSplit
    {
        qint64 pane;
        Qt::Orientation orientation;
        ViewSplit_e split;
        qint64 kind;
    };
    QVector<SSplit> split;
    connect(&pane, &CAnalyzeItemViewer::SignalSplit, [&](qint64 p, Qt::Orientation o, ViewSplit_e e, qint64 k) {
        split.append({p, o, e, k});
    });
    for (int which : {0, 1}) {
        QMenu* menu = pane.getSplitMenu(which);
        QCOMPARE(texts(menu), QStringList({"Empty", "Analyze"}));
        QMenu* analyze = menu->actions()[1]->menu();
        QCOMPARE(texts(analyze), QStringList({"Table", "Plot"}));
        QCOMPARE(texts(analyze->actions()[1]->menu()),
                 QStringList({"Custom 2D", "Force / Moment Distribution", "Time History"}));
        pane.getSplitKindActions(which)[ANALYZEITEM_SCATTER_2D]->trigger();
        QCOMPARE(split.last().pane, qint64(3));
        QCOMPARE(split.last().orientation, which == 0 ? Qt::Horizontal : Qt::Vertical);
        QCOMPARE(split.last().split, VIEW_SPLIT_PLOTTER);
        QCOMPARE(split.last().kind, qint64(4));
        // No active simulation in the pane's view: no time history.
        emit menu->aboutToShow();
        QVERIFY(!pane.getSplitKindActions(which)[ANALYZEITEM_TIME_HISTORY]->isEnabled());
    }
    QCOMPARE(pane.m_pSplitHB->menu(), pane.getSplitMenu(0));
    pane.findChild<QAction*>("actionHEmpty")->trigger();
    QCOMPARE(split.last().split, VIEW_SPLIT_EMPTY);
    QCOMPARE(split.last().orientation, Qt::Horizontal);

    QSignalSpy expand(&pane, &CAnalyzeItemViewer::SignalExpand);
    auto shows = [&pane](const char* icon) {
        const QImage expected = QIcon(icon).pixmap(20).toImage();
        return !expected.isNull() && pane.m_pExpandViewB->icon().pixmap(20).toImage() == expected;
    };
    pane.m_pExpandViewB->click();
    QVERIFY(shows(":/Icons/collapsewindow.ico"));
    pane.m_pExpandViewB->click();
    QVERIFY(shows(":/Icons/expandwindow.ico"));
    QCOMPARE(expand.count(), 2);
    QCOMPARE(expand.at(0).at(1).toBool(), true);
    QCOMPARE(expand.at(1).at(1).toBool(), false);
    QVERIFY(!pane.m_bExpanded);
}

void TestAnalysisWindow::paneShowsSwapsAndDrops()
{
    auto* chart = new CRecordingTable;
    auto* work = new CRecordingWorkTable(chart->getId());
    CAnalyzeItemViewer first(7, 1, nullptr);
    CAnalyzeItemViewer second(7, 2, nullptr);
    first.setAnalyzeItemId(chart->getId(), true, true);
    QCOMPARE(first.getItemWidget(), chart->getWidget(0));
    QCOMPARE(chart->getWidget(0)->parentWidget(), first.m_pFrame);
    QVERIFY(first.m_pSwapB->isEnabled());

    QSignalSpy loaded(&first, &CAnalyzeItemViewer::SignalAnalyzeItemLoaded);
    first.m_pSwapB->click();
    QCOMPARE(first.getAnalyzeItemId(), work->getId());
    QCOMPARE(loaded.last().at(1).toLongLong(), work->getId());
    QVERIFY(!chart->getWidget(0)->parentWidget());
    first.m_pSwapB->click();
    QCOMPARE(first.getAnalyzeItemId(), chart->getId());

    // A -2 drop moves the item: the main window then empties the first pane.
    QSignalSpy secondLoaded(&second, &CAnalyzeItemViewer::SignalAnalyzeItemLoaded);
    std::unique_ptr<QMimeData> data(itemStream({chart->getId()}));
    QVERIFY(paneAccepts(second, data.get()));
    dropOn(second, data.get());
    QCOMPARE(secondLoaded.count(), 1);
    QCOMPARE(chart->getWidget(0)->parentWidget(), second.m_pFrame);
    first.setAnalyzeItemId(-1, false, true);
    QCOMPARE(first.getViewNameLabel()->text(), QString("Not Data"));
    QCOMPARE(chart->getWidget(0)->parentWidget(), second.m_pFrame);

    // The item's deletion empties the pane; the item deletes its widget.
    QPointer<QWidget> widget = chart->getWidget(0);
    AnalyzeItemManager()->removeItem(chart->getId());
    QCOMPARE(second.getAnalyzeItemId(), qint64(-1));
    QVERIFY(!second.m_pSwapB->isEnabled());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!widget);
}

void TestAnalysisWindow::paneRefusesDrops()
{
    auto* a = new CRecordingTable;
    auto* b = new CRecordingTable;
    CAnalyzeItemViewer pane(7, 1, nullptr);
    std::unique_ptr<QMimeData> two(itemStream({a->getId(), b->getId()}));
    QVERIFY(!paneAccepts(pane, two.get()));
    dropOn(pane, two.get());
    QCOMPARE(pane.getAnalyzeItemId(), qint64(-1));
    // Short streams, and counts beyond the bytes, are refused.
    std::unique_ptr<QMimeData> lying(itemStream({a->getId()}, 1000000));
    QVERIFY(!paneAccepts(pane, lying.get()));
    std::unique_ptr<QMimeData> negative(itemStream({a->getId()}, -1));
    QVERIFY(!paneAccepts(pane, negative.get()));
    QByteArray cut = itemStream({a->getId()})->data(kMime);
    cut.chop(3);
    QMimeData shortData;
    shortData.setData(kMime, cut);
    QVERIFY(!paneAccepts(pane, &shortData));
    dropOn(pane, &shortData);
    QCOMPARE(pane.getAnalyzeItemId(), qint64(-1));
    // A foreign drag on an empty pane.
    QMimeData text;
    text.setText("not ids");
    QVERIFY(!paneAccepts(pane, &text));
    QMimeData empty;
    empty.setData(kMime, QByteArray());
    QVERIFY(!paneAccepts(pane, &empty));
}

void TestAnalysisWindow::paneClose()
{
    auto* chart = new CRecordingTable;
    auto* work = new CRecordingWorkTable(chart->getId());
    const qint64 chartId = chart->getId();
    const qint64 workId = work->getId();
    QPointer<QWidget> widget = work->getWidget(0);
    {
        CAnalyzeItemViewer pane(7, 1, nullptr);
        pane.setAnalyzeItemId(workId, true, true);
        QSignalSpy closed(&pane, &CAnalyzeItemViewer::SignalClose);
        auto no = answerBox(QMessageBox::No);
        pane.m_pCloseViewB->click();
        QVERIFY(no->m_answered);
        QCOMPARE(closed.count(), 1);
        QVERIFY(AnalyzeItemManager()->getAnalyzeItem(workId));
    }
    // The pane gave the widget back to its item.
    QVERIFY(widget);
    QVERIFY(!widget->parentWidget());

    CAnalyzeItemViewer pane(7, 1, nullptr);
    pane.setAnalyzeItemId(workId, true, true);
    QSignalSpy closed(&pane, &CAnalyzeItemViewer::SignalClose);
    auto yes = answerBox(QMessageBox::Yes);
    pane.m_pCloseViewB->click();
    QVERIFY(yes->m_answered);
    QCOMPARE(closed.count(), 1);
    QVERIFY(!AnalyzeItemManager()->getAnalyzeItem(chartId));
    QVERIFY(!AnalyzeItemManager()->getAnalyzeItem(workId));
    QCOMPARE(pane.getViewNameLabel()->text(), QString("Not Data"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!widget);
}

namespace
{
// A table item with one source of two columns.
CAnalyzeItem* exportableItem()
{
    auto* item = new CRecordingTable;
    addWakeCut(item);
    return item;
}

// Exports through the pane's button into the path, answering the file dialog
// (and its question whether to replace a file) as a user would; returns the
// "title: text" of the message box that followed, empty when none came.
QString exportAnsweringBox(CAnalyzeItemViewer& pane, const QString& path)
{
    QString box;
    bool sawDialog = false;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* window = QApplication::activeModalWidget();
        if (auto* files = qobject_cast<QFileDialog*>(window)) {
            if (!sawDialog) {
                sawDialog = true;
                selectFileAsTyped(files, path);
                QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
            }
        } else if (auto* message = qobject_cast<QMessageBox*>(window)) {
            if (qobject_cast<QFileDialog*>(message->parentWidget())) {
                message->button(QMessageBox::Yes)->click();
            } else {
                box = message->windowTitle() + QStringLiteral(": ") + message->text();
                message->close();
            }
        }
    });
    timer.start();
    pane.m_pExportB->click();
    return sawDialog ? box : QStringLiteral("no file dialog");
}
} // namespace

void TestAnalysisWindow::paneExport()
{
    CAnalyzeItem* item = exportableItem();
    CAnalyzeItemViewer pane(7, 1, nullptr);
    pane.setAnalyzeItemId(item->getId(), true, true);
    QTemporaryDir dir;
    const QString path = dir.filePath("cut.txt");
    {
        auto answer = answerFileDialog(path);
        pane.m_pExportB->click();
        QVERIFY(answer->m_answered);
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    file.close();
    QCOMPARE(written, item->exportStringData().toUtf8());
    QProcess awk;
    awk.start("awk", {"-F\t", "!/^#/ { s += $2 } END { printf \"%d %.3f\", NR, s }", path});
    QVERIFY(awk.waitForFinished(20000));
    QCOMPARE(QString::fromLatin1(awk.readAllStandardOutput()), QString("4 0.375"));

    // An unwritable place shows the box; the file written before stays.
    // (/proc takes no new files, also not from root.)
    const QString boxText = exportAnsweringBox(pane, "/proc/orvel-export.txt");
    QCOMPARE(boxText, QString("Export Data: Failed to open the selected file for writing\n/proc/orvel-export.txt: No "
                              "such file or directory"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), written);

    // An empty pane exports nothing and asks nothing.
    CAnalyzeItemViewer empty(7, 2, nullptr);
    CModalAnswer none([](QWidget* w) { w->close(); });
    empty.m_pExportB->click();
    QTest::qWait(100);
    QVERIFY(!none.m_answered);
}

// A write past the file-size limit: this test binary runs itself under
// "ulimit -f" with SIGXFSZ ignored and the child exports into a file that
// already holds data; the box shows with the system's reason ("File too
// large") and the old file stays.
void TestAnalysisWindow::paneExportPastFileSizeLimit()
{
    const QByteArray target = qgetenv("ORVEL_EXPORT_LIMIT_TARGET");
    if (!target.isEmpty()) {
        // Many samples: the export goes far past the one-block limit.
        auto* item = new CRecordingTable;
        auto* filter = new CNamedDataFilter("Long cut");
        QVector<double> values(20000);
        for (int i = 0; i < values.size(); ++i)
            values[i] = i * 0.001;
        filter->setSamples(values.size(), {{0, values}, {1, values}});
        CDataSource source(item->getId(), filter->getId());
        source.setDataIdList({0, 1}, 0);
        item->addDataSource(source);
        CAnalyzeItemViewer pane(7, 1, nullptr);
        pane.setAnalyzeItemId(item->getId(), true, true);
        QCOMPARE(exportAnsweringBox(pane, QString::fromLocal8Bit(target)),
                 "Export Data: Failed to open the selected file for writing\n" + QString::fromLocal8Bit(target)
                     + ": " + QString::fromLocal8Bit(std::strerror(EFBIG)));
        return;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("old.txt");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("previous export\n");
    old.close();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ORVEL_EXPORT_LIMIT_TARGET", path);
    child.setProcessEnvironment(env);
    child.start("/bin/sh", {"-c", "trap '' XFSZ; ulimit -f 1; exec \"$0\" paneExportPastFileSizeLimit",
                            QCoreApplication::applicationFilePath()});
    QVERIFY(child.waitForFinished(60000));
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             child.readAllStandardOutput().constData());
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("previous export\n"));
}

// One item open in the window and in a pane: the pane closes (No), the
// sub-window's close is refused (No), then the item goes and takes both
// widgets along; every widget is deleted once, by its item (the sanitizer
// build watches this).
void TestAnalysisWindow::widgetsOutliveTheirViews()
{
    auto window = std::make_unique<CAnalysisWindow>();
    window->show();
    auto* item = new CRecordingTable;
    const qint64 id = item->getId();
    QPointer<QWidget> inPane = item->getWidget(0);
    QPointer<QWidget> inWindow = item->getWidget(1);
    auto* pane = new CAnalyzeItemViewer(7, 1, nullptr);
    pane->setAnalyzeItemId(id, true, true);
    emit item->SignalItemActivated(id);
    QCOMPARE(window->getSubWindow(id)->widget(), inWindow.data());

    connect(pane, &CAnalyzeItemViewer::SignalClose, pane, &QObject::deleteLater);
    {
        auto no = answerBox(QMessageBox::No);
        pane->m_pCloseViewB->click();
        QVERIFY(no->m_answered);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(inPane && !inPane->parentWidget());
    {
        auto no = answerBox(QMessageBox::No);
        window->getSubWindow(id)->close();
        QVERIFY(no->m_answered);
    }
    AnalyzeItemManager()->removeItem(id);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!inPane && !inWindow);

    // A second item still open when the window goes: the window lets go of
    // the widget, the item deletes it later.
    auto* kept = new CRecordingTable;
    emit kept->SignalItemActivated(kept->getId());
    QPointer<QWidget> keptWidget = kept->getWidget(1);
    window.reset();
    QVERIFY(keptWidget && !keptWidget->parentWidget());
    AnalyzeItemManager()->removeItem(kept->getId());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!keptWidget);
}

// The window as a user sees it with a table open beside the item tree and
// the property dock.
void TestAnalysisWindow::image()
{
    CAnalysisWindow window;
    window.show();
    CAnalyzeItem* item = AnalyzeItemManager()->createItem(ANALYZEITEM_CUSTOM_TABLE);
    addWakeCut(item);
    emit item->SignalItemActivated(item->getId());
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(50);
    const QString failure = checkWidgetImage(settledGrab(&window), "analysis", "analysiswindow", 24, 60);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// The window with a real scatter chart of two cuts (points selected on one)
// tiled beside a table.
void TestAnalysisWindow::chartBesideTableImage()
{
    CAnalysisWindow window;
    window.resize(1240, 620);
    window.show();
    // Opened first, then given data, as a user fills a new chart.
    CScatter2DItem* chart = pressureChart({});
    CAnalyzeItem* table = AnalyzeItemManager()->createItem(ANALYZEITEM_CUSTOM_TABLE);
    emit chart->SignalItemActivated(chart->getId());
    emit table->SignalItemActivated(table->getId());
    CNamedDataFilter* upper = pressureCut("Upper", 0);
    chartCuts(chart, {upper, pressureCut("Lower", 0.6)});
    chart->setPropertyValue(QStringLiteral("Title"), QStringLiteral("Cp over the chord"));
    upper->setSampleIsSelected(QVector<qint64>{2, 3}, -1);
    addWakeCut(table);
    window.getMdiArea()->tileSubWindows();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(100);
    auto* widget = qobject_cast<CScatter2DWidget*>(chart->getWidget(1));
    QCOMPARE(window.getSubWindow(chart->getId())->widget(), widget);
    QCOMPARE(widget->chart()->getSeries(1)->count(), 9);
    const QString failure = checkWidgetImage(settledGrab(&window), "analysis", "analysiswindow-chart", 24, 150);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// A pane shows the chart, swaps to its work table, whose rows mirror the
// chart's sources as they change, and back; both faces against references.
void TestAnalysisWindow::paneSwapsChartAndWorkTable()
{
    CNamedDataFilter* upper = pressureCut("Upper", 0);
    CScatter2DItem* chart = pressureChart({upper});
    CWorkTableItem* work = workTableOf(chart);
    QVERIFY(work);
    CAnalyzeItemViewer pane(7, 1, nullptr);
    pane.resize(560, 380);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    pane.setAnalyzeItemId(chart->getId(), true, true);
    QVERIFY(pane.m_pSwapB->isEnabled());
    QTest::qWait(50);
    QString failure = checkWidgetImage(settledGrab(&pane), "analysis", "pane-chart", 24, 120);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    pane.m_pSwapB->click();
    QCOMPARE(pane.getAnalyzeItemId(), work->getId());
    auto* tableWidget = qobject_cast<CTableItemWidget*>(pane.getItemWidget());
    QVERIFY(tableWidget);
    QCOMPARE(tableWidget->parentWidget(), pane.m_pFrame);
    QVERIFY(!chart->getWidget(0)->parentWidget());
    QCOMPARE(tableWidget->table()->rowCount(), 9);
    QTest::qWait(50);
    failure = checkWidgetImage(settledGrab(&pane), "analysis", "pane-worktable", 24, 120);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    // A second cut on the chart shows in the table, and its x/y choice too.
    CNamedDataFilter* lower = pressureCut("Lower", 0.6);
    CDataSource source(chart->getId(), lower->getId());
    source.setDataIdList({1, 2}, 0);
    chart->addDataSource(source);
    QCOMPARE(work->getDataSourceCount(), qint64(2));
    QCOMPARE(work->getDataSourceFilterId(1), lower->getId());
    const QStringList before = cells(tableWidget->table());
    chart->getDataSourcePointer(1)->setDataIdList({2, 1}, 0);
    chart->notifyDataSourceDataIdChanged(1);
    QCOMPARE(work->getDataSource(1).getDataIdList(0), QVector<qint64>({2, 1}));
    QVERIFY(cells(tableWidget->table()) != before);
    chart->removeDataSource(0);
    QCOMPARE(work->getDataSourceCount(), qint64(1));
    QCOMPARE(work->getDataSourceFilterId(0), lower->getId());

    pane.m_pSwapB->click();
    QCOMPARE(pane.getAnalyzeItemId(), chart->getId());
    QCOMPARE(chart->getWidget(0)->parentWidget(), pane.m_pFrame);
    QVERIFY(!tableWidget->parentWidget());
    QCOMPARE(qobject_cast<CScatter2DWidget*>(chart->getWidget(0))->chart()->getSeries(0)->count(), 9);
}

// The real chart and its work table through panes and sub-windows: closed
// with No (kept, widgets handed back), with Yes (both items go, every widget
// deleted once by its item), notifications after the deletion, the window
// closed and destroyed with a chart still open.
void TestAnalysisWindow::realChartLifeCycle()
{
    auto window = std::make_unique<CAnalysisWindow>();
    window->show();
    CNamedDataFilter* upper = pressureCut("Upper", 0);
    // A table keeps the filter alive after the chart's sources on it go.
    addSource(new CRecordingTable, upper);
    CScatter2DItem* chart = pressureChart({upper});
    CWorkTableItem* work = workTableOf(chart);
    const qint64 chartId = chart->getId();
    const qint64 workId = work->getId();
    auto* chartPane = new CAnalyzeItemViewer(7, 1, nullptr);
    chartPane->setAnalyzeItemId(chartId, true, true);
    CAnalyzeItemViewer workPane(7, 2, nullptr);
    workPane.setAnalyzeItemId(workId, true, true);
    emit chart->SignalItemActivated(chartId);
    emit work->SignalItemActivated(workId);
    QPointer<QWidget> widgets[4] = {chart->getWidget(0), chart->getWidget(1), work->getWidget(0),
                                    work->getWidget(1)};
    for (const QPointer<QWidget>& w : widgets)
        QVERIFY(w);
    QCOMPARE(window->getSubWindow(chartId)->widget(), widgets[1].data());
    // The chart's own size does not widen its sub-window.
    QCOMPARE(window->getSubWindow(chartId)->size(), QSize(300, 300));
    QCOMPARE(widgets[0]->parentWidget(), chartPane->m_pFrame);

    // No on the pane: the pane goes, the chart stays with its widget.
    connect(chartPane, &CAnalyzeItemViewer::SignalClose, chartPane, &QObject::deleteLater);
    {
        auto no = answerBox(QMessageBox::No);
        chartPane->m_pCloseViewB->click();
        QVERIFY(no->m_answered);
    }
    settleDeletions();
    QVERIFY(widgets[0] && !widgets[0]->parentWidget());
    // No on the chart's sub-window: all stays.
    {
        auto no = answerBox(QMessageBox::No);
        window->getSubWindow(chartId)->close();
        QVERIFY(no->m_answered);
    }
    QVERIFY(AnalyzeItemManager()->getAnalyzeItem(chartId) && window->getSubWindow(chartId));

    // The chart shown again in a pane, then Yes on its sub-window: chart and
    // work table go, the work table's pane empties.
    CAnalyzeItemViewer again(7, 3, nullptr);
    again.setAnalyzeItemId(chartId, true, true);
    QCOMPARE(widgets[0]->parentWidget(), again.m_pFrame);
    {
        auto yes = answerBox(QMessageBox::Yes);
        window->getSubWindow(chartId)->close();
        QVERIFY(yes->m_answered);
    }
    QVERIFY(!AnalyzeItemManager()->getAnalyzeItem(chartId));
    QVERIFY(!AnalyzeItemManager()->getAnalyzeItem(workId));
    QVERIFY(!window->getSubWindow(chartId) && !window->getSubWindow(workId));
    QCOMPARE(again.getAnalyzeItemId(), qint64(-1));
    QCOMPARE(workPane.getAnalyzeItemId(), qint64(-1));
    QCOMPARE(workPane.getViewNameLabel()->text(), QString("Not Data"));
    for (const QPointer<QWidget>& w : widgets)
        QVERIFY(!w || !w->parentWidget());
    // Notifications that still name the deleted chart or its filter, before
    // and after the widgets are gone, reach nothing.
    const auto notify = [&] {
        emit AnalyzeItemManager()->SignalAnalyzeItemPropertyParameterChanged(chartId, "Title", "Value");
        emit AnalyzeItemManager()->SignalDataSourcePropertyParameterChanged(chartId, 0, "Color", "Value");
        upper->setSamples(9, upper->m_values);
        upper->setSampleIsSelected(QVector<qint64>{1}, -1);
    };
    notify();
    settleDeletions();
    for (const QPointer<QWidget>& w : widgets)
        QVERIFY(!w);
    QVERIFY(window->getMdiArea()->subWindowList().isEmpty());
    notify();

    // The window closed (hidden) and then destroyed with a chart open in it:
    // the chart's widget is let go and deleted later by its item alone.
    CScatter2DItem* kept = pressureChart({upper});
    emit kept->SignalItemActivated(kept->getId());
    QPointer<QWidget> keptWidget = kept->getWidget(1);
    window->close();
    QVERIFY(!window->isVisible());
    QVERIFY(AnalyzeItemManager()->getAnalyzeItem(kept->getId()));
    window.reset();
    QVERIFY(keptWidget && !keptWidget->parentWidget());
    notify();
    AnalyzeItemManager()->removeItem(kept->getId());
    settleDeletions();
    QVERIFY(!keptWidget);
}

// The chart deleted from outside (not through a close box) while a pane and
// a sub-window show it and its work table.
void TestAnalysisWindow::chartItemDeletedWhileShown()
{
    CAnalysisWindow window;
    window.show();
    CScatter2DItem* chart = pressureChart({pressureCut("Upper", 0)});
    CWorkTableItem* work = workTableOf(chart);
    CAnalyzeItemViewer pane(7, 1, nullptr);
    pane.show();
    pane.setAnalyzeItemId(work->getId(), true, true);
    emit chart->SignalItemActivated(chart->getId());
    emit work->SignalItemActivated(work->getId());
    QPointer<QWidget> shown[3] = {work->getWidget(0), chart->getWidget(1), work->getWidget(1)};
    QTest::qWait(20);
    AnalyzeItemManager()->removeItem(chart->getId());
    QCOMPARE(pane.getAnalyzeItemId(), qint64(-1));
    QVERIFY(window.getSubWindowItemIds().isEmpty());
    QTest::qWait(20);
    settleDeletions();
    for (const QPointer<QWidget>& w : shown)
        QVERIFY(!w);
    QVERIFY(window.getMdiArea()->subWindowList().isEmpty());
}

// The property dock on a real chart: the typed title becomes the chart's,
// a typed axis limit moves the axis, a text that is no number is dropped.
void TestAnalysisWindow::propertyDockDrivesTheChart()
{
    CScatter2DItem* chart = pressureChart({pressureCut("Upper", 0)});
    chart->setPropertyValue(QStringLiteral("LockX"), false);
    auto* widget = qobject_cast<CScatter2DWidget*>(chart->getWidget(1));
    chart->initializeWidget(1);
    CAnalyzeItemPropertyDock dock;
    dock.SlotAnalyzeItemActivated(chart->getId());
    const QStringList names = dock.getPropertyNameList(PROPERTY_PACK_ANALYZE_ITEM);
    QVERIFY(names.contains("Title") && names.contains("XMin"));

    auto* titleEditor = editor(dock.m_pItemTree, dock.getPropertyItem(PROPERTY_PACK_ANALYZE_ITEM, "Title"));
    QVERIFY(titleEditor);
    auto* line = titleEditor->findChild<QLineEdit*>();
    QVERIFY(line);
    line->setText("Suction side");
    emit line->editingFinished();
    QCOMPARE(widget->chart()->title(), QString("Suction side"));

    QtCharts::QValueAxis* x = widget->chart()->getAxisX();
    const QPoint xmin(PROPERTY_PACK_ANALYZE_ITEM, names.indexOf("XMin"));
    const QPoint xmax(PROPERTY_PACK_ANALYZE_ITEM, names.indexOf("XMax"));
    dock.SlotTextChanged(xmax, "4");
    QCOMPARE(x->max(), 4.0);
    dock.SlotTextChanged(xmin, "1.5");
    QCOMPARE(chart->getPropertyValueString("XMin", QString()).toDouble(), 1.5);
    QCOMPARE(x->min(), 1.5);
    QCOMPARE(x->max(), 4.0);
    dock.SlotTextChanged(xmin, "abc");
    QCOMPARE(chart->getPropertyValueString("XMin", QString()).toDouble(), 1.5);
    QCOMPARE(x->min(), 1.5);
}

} // namespace tst_analysiswindow

using tst_analysiswindow::TestAnalysisWindow;

QTEST_MAIN(TestAnalysisWindow)
#include "tst_analysiswindow.moc"
