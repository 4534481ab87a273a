// The analysis window, its property dock and the analysis panes in the real
// main window on a Plot3D series of ten time levels: the Time History entries
// that follow the active document, picks that another dock or this dock's
// own filter started, adding a plane cut and cancelling its data choice, the
// sources a plot's "+" offers, and a tab split into a 3D view and an analysis
// pane against a reference image.
#include "analysis/analysiswindow.h"
#include "analysis/analyzeitempropertydock.h"
#include "analysis/analyzeitemviewer.h"
#include "analysis/mdisubwindow.h"
#include "analysis/support/windowitems.h"
#include "dialogs/support/modalanswer.h"
#include "docks/translatedatadock.h"
#include "support/recordingdocumentgui.h"
#include "support/timeseries.h"
#include "support/widgetimage.h"
#include "support/windowfixture.h"

#include <QDockWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace timeseries;

// Drives the analysis window and its docks inside one main window that is shared by all the tests,
// on a series imported once in initTestCase. Each test makes its own analysis items and cleanup()
// takes them away again, so a test that changes the active document or hides docks has to restore
// that itself. Menus and dialogs that would wait for a user are met by CModalAnswer objects, which
// must exist before the click that opens the window. Picks are followed through the main window's
// mouse click receiver, which is compared with the filter or dock that should hold it.
class TestAnalysisWindowInMain : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void timeHistoryFollowsTheActiveDocument();
    void translateDockKeepsItsFirstPick();
    void ownPickEndsWhenTheDockHides();
    void planeCutCancelledLeavesNoFilter();
    void addDataOffersWhatItCanAdd();
    void paneAndSubWindowGiveTheWidgetBack();
    void tabImage();

private:
    CAnalyzeItemPropertyDock* dock() const { return m_pWindow->findChild<CAnalyzeItemPropertyDock*>(); }

    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    CRecordingDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_pWindow;
    qint64 m_nViewId = -1;
    qint64 m_nSimulationId = -1;
    QVector<qint64> m_documents;
};

void TestAnalysisWindowInMain::initTestCase()
{
    QVERIFY(m_config.isValid() && m_dir.isValid());
    installProgramModules(m_config.path(), &m_gui);
    // First 10, step 10, count 10: the files run from flow10.q to flow100.q. Their place in the
    // list, not their number, sets the density, from x + 10y in flow10.q to 10x + y in flow100.q.
    QVERIFY(writeSeries(m_dir.filePath(QStringLiteral("tens")), QStringLiteral("flow"), numbers(10, 10, 10)));
    m_pWindow = showMainWindow(QSize(1100, 760));
    m_nViewId = m_pWindow->getActiveViewId();
    QVERIFY(m_nViewId != -1);
    // The document's id enters m_documents before the files are read, so cleanupTestCase removes
    // the document even when the import fails.
    CPlot3DSimulation* simulation =
        importSeries(*m_pWindow, m_nViewId, m_dir.filePath(QStringLiteral("tens")), QStringLiteral("flow10.q"),
                     m_documents);
    QVERIFY(simulation);
    QCOMPARE(simulation->getTimeCodeCount(), qint64(10));
    m_nSimulationId = simulation->getId();
}

void TestAnalysisWindowInMain::cleanup()
{
    // The receiver is let go first, so that the window does not hold a test's filter as its pick
    // target while the analysis items are being cleared.
    m_pWindow->SlotMouseClickReceiver(nullptr);
    clearAnalysis();
}

void TestAnalysisWindowInMain::cleanupTestCase()
{
    // The documents go while the window still stands, then the window, and the views it leaves in
    // the registry last.
    for (qint64 id : qAsConst(m_documents))
        SimulationManager()->removeSimulation(id, m_nViewId);
    m_pWindow.reset();
    const QVector<qint64> views = SimulationManager()->getViewIdList();
    for (qint64 view : views)
        SimulationManager()->removeView(view);
    IDocumentGui::install(nullptr);
}

// The entry is read with the series active, then with no active document, both in the Create menu
// and in the split menus of a pane.
void TestAnalysisWindowInMain::timeHistoryFollowsTheActiveDocument()
{
    CAnalysisWindow* analysis = m_pWindow->getAnalysisWindow();
    QMenu* create = analysis->menuBar()->actions()[1]->menu();
    QAction* history = analysis->getCreateActions()[ANALYZEITEM_TIME_HISTORY];
    CAnalyzeItemViewer pane(m_nViewId, 99, nullptr);
    // Emitting aboutToShow stands in for opening the menu, so its entries can be read without a
    // popup that waits for input.
    emit create->aboutToShow();
    QVERIFY(history->isEnabled());
    emit pane.getSplitMenu(0)->aboutToShow();
    QVERIFY(pane.getSplitKindActions(0)[ANALYZEITEM_TIME_HISTORY]->isEnabled());
    QVERIFY(pane.getSplitKindActions(1)[ANALYZEITEM_TIME_HISTORY]->isEnabled());

    SimulationManager()->setActiveSimulationId(m_nViewId, -1);
    m_pWindow->SlotActiveSimulationChanged();
    emit create->aboutToShow();
    QVERIFY(!history->isEnabled());
    // Menu 1 is announced but the entry of menu 0 is read: its state must be right whichever of
    // the two was opened.
    emit pane.getSplitMenu(1)->aboutToShow();
    QVERIFY(!pane.getSplitKindActions(0)[ANALYZEITEM_TIME_HISTORY]->isEnabled());
    // The series becomes active again because the tests that follow work on it in the same window.
    SimulationManager()->setActiveSimulationId(m_nViewId, m_nSimulationId);
    m_pWindow->SlotActiveSimulationChanged();
}

// The translate dock announces itself and then hides every other dock; the
// property dock must not take that pick away.
void TestAnalysisWindowInMain::translateDockKeepsItsFirstPick()
{
    auto* item = new CRecordingTable;
    addSource(item, new CPickFilter("Cut", DATAFILTER_PLANE_INTERSECT, m_nSimulationId));
    dock()->SlotAnalyzeItemActivated(item->getId());
    // The dock has to be visible at this point, or the translate dock would have nothing to hide
    // and the test would prove nothing.
    QVERIFY(dock()->isVisible());
    m_pWindow->SlotTranslate();
    auto* translate = m_pWindow->findChild<CTranslateDataDock*>();
    QVERIFY(!dock()->isVisible());
    // The cast turns the dock into the interface type the window returns, so that both sides of
    // the comparison are the same kind of pointer.
    QCOMPARE(m_pWindow->getMouseClickReceiver(), static_cast<IMouseClickReceiver*>(translate));
    translate->on_m_pCancelB_clicked();
}

// A pick started by a filter's own button must end in two cases: when the dock is hidden, and when
// another source is selected.
void TestAnalysisWindowInMain::ownPickEndsWhenTheDockHides()
{
    auto* item = new CRecordingTable;
    auto* filter = new CPickFilter("Cut", DATAFILTER_PLANE_INTERSECT, m_nSimulationId);
    addSource(item, filter);
    auto* properties = dock();
    properties->SlotAnalyzeItemActivated(item->getId());
    // The point is a pair rather than a position: x is the property pack and y the row of the
    // button in it. Looking the row up by name keeps the test working when properties are added
    // before it.
    const QPoint button(PROPERTY_PACK_DATA_FILTER,
                        properties->getPropertyNameList(PROPERTY_PACK_DATA_FILTER).indexOf("AddPoint"));
    properties->SlotButtonPressed(button);
    QCOMPARE(m_pWindow->getMouseClickReceiver(), static_cast<IMouseClickReceiver*>(filter));
    properties->hideDock();
    QCOMPARE(m_pWindow->getMouseClickReceiver(), nullptr);

    // Selecting another row ends the pick of the row selected until then.
    addSource(item, new CPickFilter("Other", DATAFILTER_PLANE_INTERSECT, m_nSimulationId));
    // Activating the item again brings the new source into the table, with "Cut" in row 0 and
    // "Other" in row 1.
    properties->SlotAnalyzeItemActivated(item->getId());
    // The row is chosen explicitly so that the button acts on "Cut", whichever row the dock
    // selected when it was filled.
    properties->m_pDataSourceTable->selectRow(0);
    properties->SlotButtonPressed(button);
    QCOMPARE(m_pWindow->getMouseClickReceiver(), static_cast<IMouseClickReceiver*>(filter));
    properties->m_pDataSourceTable->selectRow(1);
    // The pick ends and is not handed on to "Other", which would have to start its own.
    QCOMPARE(m_pWindow->getMouseClickReceiver(), nullptr);
}

// The filter is made before its data is chosen, so cancelling the choice has to take it back: with
// n filters at the start there are n + 1 while the dialog is open and n afterwards.
void TestAnalysisWindowInMain::planeCutCancelledLeavesNoFilter()
{
    CAnalyzeItem* item = AnalyzeItemManager()->createItem(ANALYZEITEM_CUSTOM_TABLE);
    auto* properties = dock();
    properties->SlotAnalyzeItemActivated(item->getId());
    properties->m_pTabWidget->setCurrentIndex(0);
    QVERIFY(properties->m_pAddDataB->isVisible());
    // Counted against what is there already, so the test does not depend on the list being empty.
    const int filters = DataFilterManager()->getDataFilterList().size();
    QStringList offered;
    bool dialogSeen = false;
    // Declared out here because the answer is created inside the menu's handler but is still
    // needed after the menu's click has been passed on.
    std::unique_ptr<CModalAnswer> dialog;
    CModalAnswer menu(
        [&](QWidget* window) {
            auto* popup = qobject_cast<QMenu*>(window);
            QAction* plane = nullptr;
            for (QAction* action : popup->actions()) {
                offered << action->text();
                if (action->text() == QLatin1String("Intersecting Plane"))
                    plane = action;
            }
            // Set up before the entry is clicked, since the dialog opens as a result of that click
            // and would otherwise find nobody to close it.
            dialog = std::make_unique<CModalAnswer>([&](QWidget* modal) {
                dialogSeen = true;
                QCOMPARE(DataFilterManager()->getDataFilterList().size(), filters + 1);
                modal->close();
            });
            // A menu entry is no widget of its own, so the click goes to the popup at the middle
            // of the entry's rectangle.
            QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, popup->actionGeometry(plane).center());
        },
        true);
    // By the time this returns, the menu and the dialog have both come and gone, and the checks
    // can follow directly.
    properties->m_pAddDataB->click();
    QVERIFY(menu.m_answered);
    QVERIFY(offered.contains("Intersecting Plane"));
    QVERIFY(dialogSeen);
    QCOMPARE(item->getDataSourceCount(), qint64(0));
    QCOMPARE(DataFilterManager()->getDataFilterList().size(), filters);
}

// A custom 2D plot's "+" lists only the sources it can add, each named; on
// this Plot3D case, which has nothing to give tabular data, "Tabular Data"
// says so in a box instead of an empty list.
void TestAnalysisWindowInMain::addDataOffersWhatItCanAdd()
{
    CAnalyzeItem* item = AnalyzeItemManager()->createItem(ANALYZEITEM_SCATTER_2D);
    auto* properties = dock();
    properties->SlotAnalyzeItemActivated(item->getId());
    properties->m_pTabWidget->setCurrentIndex(0);
    QVERIFY(properties->m_pAddDataB->isVisible());
    QStringList offered;
    QString title, text;
    bool listShown = false;
    std::unique_ptr<CModalAnswer> box;
    CModalAnswer menu(
        [&](QWidget* window) {
            auto* popup = qobject_cast<QMenu*>(window);
            QAction* tabular = nullptr;
            for (QAction* action : popup->actions()) {
                offered << action->text();
                if (action->text() == QLatin1String("Tabular Data"))
                    tabular = action;
            }
            // Either window is closed, but only a message box leaves its title and text behind;
            // they are copied because the box is gone when they are compared. Anything else counts
            // as the list that should not appear.
            box = std::make_unique<CModalAnswer>([&](QWidget* modal) {
                if (auto* message = qobject_cast<QMessageBox*>(modal)) {
                    title = message->windowTitle();
                    text = message->text();
                } else {
                    listShown = true;
                }
                modal->close();
            });
            QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, popup->actionGeometry(tabular).center());
        },
        true);
    properties->m_pAddDataB->click();
    QVERIFY(menu.m_answered);
    // The whole list is compared, so an extra entry, one without a name or a different order fails
    // as well.
    QCOMPARE(offered, (QStringList{"Computational Line", "Intersecting Plane", "Force / Moment Distribution",
                                   "Tabular Data"}));
    QVERIFY(!listShown);
    QCOMPARE(title, QStringLiteral("Create Tabular Data"));
    QCOMPARE(text, QStringLiteral("The active simulation has no items with Tabular Data."));
    QCOMPARE(item->getDataSourceCount(), qint64(0));
}

// A pane and a sub-window both show the item; the pane closes, the sub-window
// goes with the item: each widget is deleted once, by its item.
void TestAnalysisWindowInMain::paneAndSubWindowGiveTheWidgetBack()
{
    m_pWindow->SlotViewerSplit(m_pWindow->getActiveViewIndex(), Qt::Horizontal, VIEW_SPLIT_PLOTTER,
                               ANALYZEITEM_CUSTOM_TABLE);
    QCOMPARE(m_pWindow->getAnalyzeItemViewerList().size(), 1);
    CAnalyzeItemViewer* pane = m_pWindow->getAnalyzeItemViewerList().first();
    const qint64 id = pane->getAnalyzeItemId();
    CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(id);
    QVERIFY(item);
    CAnalysisWindow* analysis = m_pWindow->getAnalysisWindow();
    QVERIFY(analysis->getSubWindow(id));
    // A QPointer turns null when its widget is deleted, which lets the checks below tell a living
    // widget from a deleted one. Widget 0 is the one in the pane, widget 1 the one in the
    // sub-window.
    QPointer<QWidget> paneWidget = item->getWidget(0);
    QPointer<QWidget> windowWidget = item->getWidget(1);
    QVERIFY(paneWidget && windowWidget);

    {
        // Closing the pane raises a question, and No is clicked in it. The answer lives only in
        // this block, so it cannot catch a later window.
        auto no = std::make_unique<CModalAnswer>([](QWidget* w) {
            if (auto* box = qobject_cast<QMessageBox*>(w))
                box->button(QMessageBox::No)->click();
        });
        pane->m_pCloseViewB->click();
        QVERIFY(no->m_answered);
    }
    // Objects given to deleteLater() wait for the event loop, which does not run between these
    // lines; sending the events by hand carries the deletions out now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(m_pWindow->getAnalyzeItemViewerList().isEmpty());
    // The widget must be alive and without a parent: had it stayed a child of the pane, Qt would
    // have deleted it together with the pane.
    QVERIFY(paneWidget && !paneWidget->parentWidget());

    AnalyzeItemManager()->removeItem(id);
    QVERIFY(!analysis->getSubWindow(id));
    // The second pass takes care of a deletion that is still queued after the first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!paneWidget && !windowWidget);
    QVERIFY(analysis->getMdiArea()->subWindowList().isEmpty());
}

// A tab split into the 3D view and an analysis pane that shows a table.
void TestAnalysisWindowInMain::tabImage()
{
    m_pWindow->SlotViewerSplit(m_pWindow->getActiveViewIndex(), Qt::Horizontal, VIEW_SPLIT_PLOTTER,
                               ANALYZEITEM_CUSTOM_TABLE);
    CAnalyzeItemViewer* pane = m_pWindow->getAnalyzeItemViewerList().first();
    CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(pane->getAnalyzeItemId());
    addWakeCut(item);
    // Every dock hidden: the tab takes the window's width.
    QVector<QDockWidget*> shown;
    // Only docks that are visible are noted, so those that were hidden before the test stay hidden
    // after it.
    for (QDockWidget* dockWidget : m_pWindow->findChildren<QDockWidget*>())
        if (dockWidget->isVisible()) {
            shown << dockWidget;
            dockWidget->hide();
        }
    QTest::qWait(500);
    // The result is kept instead of being checked here, because a failing QVERIFY2 leaves the
    // function at once and would skip closing the pane and showing the docks again.
    const QString failure =
        checkWidgetImage(settledGrab(m_pWindow->getViewSplitter()), "app", "analysis-tab", 24, 400);
    m_pWindow->SlotViewerClose(pane->m_nViewIndex);
    for (QDockWidget* dockWidget : qAsConst(shown))
        dockWidget->show();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

QTEST_MAIN(TestAnalysisWindowInMain)
#include "tst_gl_analysiswindow.moc"
