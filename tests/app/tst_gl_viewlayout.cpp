// The main window's view layout: splits of every kind with the numbers,
// cameras and simulations of the new pane, expanding, closing with the
// renumbering, activation and cameras that follow, and the layout bytes of
// complete restart files, damaged ones refused with nothing changed.
#include "analysis/analyzeitempropertydock.h"
#include "analysis/analyzeitemviewer.h"
#include "app/mainwindow.h"
#include "core/documentgui.h"
#include "simulation/layoutbytes.h"
#include "simulation/modulemanager.h"
#include "simulation/simulationmanager.h"
#include "simulation/support/recordingdocumentgui.h"
#include "simulation/support/stubmodule.h"
#include "simulation/support/testsimulation.h"
#include "support/windowfixture.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"

#include <QAction>

#include <QDataStream>
#include <QSplitter>
#include <QtTest>

#include <memory>

namespace tst_gl_viewlayout {

namespace {

// A camera no pane starts with; `turn` tells several apart.
SCamera oddCamera(float turn)
{
    // Between calls only the rotation differs, and it ends up in `viewMatrix`, the one field
    // `sameView` looks at. Two cameras made with different `turn` values therefore compare as
    // different.
    SCamera camera;
    camera.viewMatrix.rotate(turn, 0, 1, 0);
    camera.viewMatrix.translate(1, 2, -7);
    camera.projectionMatrix.ortho(-3, 3, -2, 2, -50, 50);
    camera.rect = QRect(0, 0, 400, 300);
    camera.viewCenter = QPointF(0.25, -0.5);
    camera.viewSize = QSizeF(6, 4);
    return camera;
}

// One pane reduced to its numbers. The tests compare these as text through `describe`, so a
// mismatch prints the whole layout instead of one differing field.
struct SPane
{
    qint64 kind; // 0 3D, 1 analysis
    qint64 viewIndex;
    qint64 viewId;
    qint64 nameId; // -1 for analysis panes
    bool operator==(const SPane& o) const
    {
        return kind == o.kind && viewIndex == o.viewIndex && viewId == o.viewId && nameId == o.nameId;
    }
};

// Writes each pane as kind:viewIndex/viewId/nameId. A 3D pane with index 2 that is an instance of
// view 1 with name 1 becomes "3D:2/1/1"; an analysis pane with index 3 and view id 2 becomes
// "A:3/2/-1".
QString describe(const QVector<SPane>& panes)
{
    QStringList parts;
    for (const SPane& pane : panes)
        parts << QStringLiteral("%1:%2/%3/%4").arg(pane.kind ? "A" : "3D").arg(pane.viewIndex).arg(pane.viewId).arg(pane.nameId);
    return parts.join(' ');
}

// The panes of the tree in depth-first order with their numbers.
QVector<SPane> panes(CMainWindow& window)
{
    // The order comes from the window's own `getSplitterWidgets`, so comparing this list also
    // tests that walk, including for panes that are expanded. Widgets that are neither kind of
    // viewer are skipped.
    QVector<SPane> found;
    for (QWidget* widget : window.getSplitterWidgets(window.getViewSplitter())) {
        if (auto* viewer = qobject_cast<COglViewer*>(widget))
            found.append({0, viewer->m_nViewIndex, viewer->m_nViewId, viewer->m_nNameId});
        else if (auto* analysis = qobject_cast<CAnalyzeItemViewer*>(widget))
            found.append({1, analysis->m_nViewIndex, analysis->m_nViewId, -1});
    }
    return found;
}

// Lets the splitters lay out what a change of the tree gave them.
void settle()
{
    // Handling one layout request can post further events, which only the next round picks up,
    // hence more than one pass.
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
}

COglViewer* viewer(CMainWindow& window, qint64 viewIndex)
{
    return window.getOglViewer(viewIndex);
}

// Compares the view matrix alone, with a tolerance for float rounding. Panes of different size or
// projection still count as showing the same view.
bool sameView(const SCamera& a, const SCamera& b)
{
    return qFuzzyCompare(a.viewMatrix, b.viewMatrix);
}

// Collects the warnings Qt prints while it lives, passing them on as well.
class CWarningCapture
{
public:
    // Qt takes a plain function as handler, so the state is static and belongs to all instances.
    // Keep one alive at a time: a second would store `handle` itself as the previous handler, and
    // `handle` would then call itself without end.
    CWarningCapture() { s_previous = qInstallMessageHandler(&CWarningCapture::handle); }
    ~CWarningCapture() { qInstallMessageHandler(s_previous); }
    // Plain substring match over everything collected so far; an empty result means that no
    // warning contained the text.
    QStringList matching(const QString& text) const { return s_warnings.filter(text); }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        // Only warnings are collected. Debug, info and critical messages just go on to the
        // previous handler.
        if (type == QtWarningMsg)
            s_warnings.append(message);
        if (s_previous)
            s_previous(type, context, message);
    }
    static inline QtMessageHandler s_previous = nullptr;
    // Nothing empties this list, so a later instance in the same process would also find the
    // warnings of an earlier one.
    static inline QStringList s_warnings;
};

} // namespace

// Each test builds its own window and works on that. What outlives a test are the installed stub
// modules, the managers and `m_gui`, which is why `init` and `cleanup` reset the parts that could
// leak from one test into the next. Functions ending in `_data` supply the rows for the test of
// the same name.
class TestViewLayout : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this once before all tests and `cleanupTestCase` once after them, while `init`
    // and `cleanup` run around every single data row.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void splits_data();
    void splits();
    void expandedPaneStaysWhole();
    void closeRenumbersAndActivates_data();
    void closeRenumbersAndActivates();
    void closeKeepsTheLastPanes();
    void closeOfInstances();
    void refusedCloseChangesNothing();
    void camerasComeBackAfterClose();
    void analysisPanes();
    void zoomBoxFollowsTheActivePane();
    void layoutBytesRoundTrip();
    void damagedLayoutBytesChangeNothing_data();
    void damagedLayoutBytesChangeNothing();

private:
    // A fixed size gives all windows the same room to divide between their panes.
    std::unique_ptr<CMainWindow> makeWindow() { return showMainWindow(QSize(1000, 700)); }
    // Registered by address in `initTestCase`. It must stay alive until `cleanupTestCase` has
    // withdrawn it.
    CRecordingDocumentGui m_gui;
};

void TestViewLayout::initTestCase()
{
    installStubModules();
    IDocumentGui::install(&m_gui);
    // Tests close their window and the next one opens another. With the default setting, closing
    // the last window could make the application quit in between.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestViewLayout::init()
{
    // Set here because the window is created later, inside the test body, and should find the same
    // splitter width each time.
    Preferences()->setParameter(QStringLiteral("GUI.SplitterWidth"), 2LL, 2LL);
    // Drops an answer that a previous test queued but did not use up; otherwise it would answer
    // the first question of the next test.
    m_gui.m_closeAnswers.clear();
}

void TestViewLayout::cleanup()
{
    // QtTest calls this even when a check has failed and returned early. By then the test's local
    // window is already destroyed, so the views are removed with no pane showing them.
    CTestSimulation::removeAllViews();
}

void TestViewLayout::cleanupTestCase()
{
    // Withdraws the pointer before `m_gui` is destroyed together with the test object.
    IDocumentGui::install(nullptr);
}

void TestViewLayout::splits_data()
{
    // The raw numbers are cast back in `splits`: `split` to `ViewSplit_e`, `orientation` to
    // `Qt::Orientation`, where 1 is horizontal and 2 vertical.
    QTest::addColumn<int>("split");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QString>("panesAfter");
    QTest::addColumn<bool>("cameraCopied");
    QTest::addColumn<bool>("simulationsCopied");
    QTest::newRow("copy side by side: new view with the documents") << 0 << 1 << "3D:1/1/1 3D:2/2/2" << true << true;
    QTest::newRow("instance side by side: same view and number") << 1 << 1 << "3D:1/1/1 3D:2/1/1" << true << false;
    QTest::newRow("empty one above the other: new view, start camera") << 2 << 2 << "3D:1/1/1 3D:2/2/2" << false << false;
    QTest::newRow("plotter: analysis pane with a fresh view id") << 3 << 1 << "3D:1/1/1 A:2/2/-1" << false << false;
}

void TestViewLayout::splits()
{
    QFETCH(int, split);
    QFETCH(int, orientation);
    QFETCH(QString, panesAfter);
    QFETCH(bool, cameraCopied);
    QFETCH(bool, simulationsCopied);

    auto window = makeWindow();
    COglViewer* first = viewer(*window, 1);
    // Taken before the camera is changed, as the reference for the row in which the new pane
    // starts with a default camera.
    const SCamera start = first->getCamera();
    first->setCamera(oddCamera(30), 1);
    // Read back from the pane, so later comparisons use what it really holds and not what was
    // passed in.
    const SCamera odd = first->getCamera();
    CTestSimulation* a = CTestSimulation::createRegistered(1);
    CTestSimulation* b = CTestSimulation::createRegistered(1);
    // Makes the active simulation a known one, so that the copied view can be checked for the same
    // choice as well as for the same list.
    SimulationManager()->setActiveSimulationId(1, b->getId());

    window->SlotViewerSplit(1, Qt::Orientation(orientation), ViewSplit_e(split), 0);

    QCOMPARE(describe(panes(*window)), panesAfter);
    QSplitter* root = window->getViewSplitter();
    QCOMPARE(root->count(), 2);
    QCOMPARE(int(root->orientation()), orientation);
    // A split wraps both halves: the root holds one nested splitter for the old pane and one for
    // the new, not the viewers directly.
    QVERIFY(qobject_cast<QSplitter*>(root->widget(0)) && qobject_cast<QSplitter*>(root->widget(1)));
    QCOMPARE(window->getNextViewIndex(), 3);
    QVERIFY(sameView(first->getCamera(), odd));
    // The checks below look up 3D pane 2, which does not exist when the new pane is an analysis
    // pane.
    if (split == VIEW_SPLIT_PLOTTER) {
        QCOMPARE(window->getActiveViewIndex(), 1); // an analysis pane does not take the active index
        return;
    }
    QCOMPARE(window->getActiveViewIndex(), 2);
    QVERIFY(viewer(*window, 2)->m_bActive);
    QVERIFY(!first->m_bActive);
    QVERIFY(sameView(viewer(*window, 2)->getCamera(), cameraCopied ? odd : start));
    // For an instance this is 1 again. It shares the simulations of the first pane, so neither
    // branch below applies: nothing was copied, and the list is rightly not empty.
    const qint64 newView = viewer(*window, 2)->m_nViewId;
    if (simulationsCopied) {
        QCOMPARE(SimulationManager()->getSimulationsIdList(newView), (QVector<qint64>{a->getId(), b->getId()}));
        QCOMPARE(SimulationManager()->getActiveSimulationId(newView), b->getId());
    } else if (newView != 1) {
        QVERIFY(SimulationManager()->getSimulationsIdList(newView).isEmpty());
    }
}

void TestViewLayout::expandedPaneStaysWhole()
{
    auto window = makeWindow();
    // The two splits give [1 | [2 / A3]]: a 3D pane on the left, and a 3D pane above an analysis
    // pane on the right.
    window->SlotViewerSplit(1, Qt::Horizontal, VIEW_SPLIT_EMPTY, 0);
    window->SlotViewerSplit(2, Qt::Vertical, VIEW_SPLIT_PLOTTER, 0);
    settle();
    // The bytes contain the splitter sizes, so they are taken after `settle`. Before that the
    // sizes could still change and the comparisons below would fail for no real reason.
    const QByteArray collapsed = window->saveSplitterList(window->getViewSplitter());
    const QString panesBefore = describe(panes(*window));

    COglViewer* second = viewer(*window, 2);
    second->toggleExpand(); // the pane's own button: flag, then the window's slot
    QVERIFY(second->m_bExpanded);
    // The checks in this test show the values: 0 while a 3D pane is expanded, 1 for an analysis
    // pane, 2 when nothing is expanded.
    QCOMPARE(window->getExpendedViewType(), 0);
    QVERIFY(window->getViewSplitter()->isHidden());
    settle();

    // Counted where it came from by every walk of the tree.
    QCOMPARE(window->saveSplitterList(window->getViewSplitter()).toHex(), collapsed.toHex());
    QCOMPARE(describe(panes(*window)), panesBefore);
    // Two cameras for three panes, as an analysis pane contributes none.
    QCOMPARE(window->getSplitterCameraList(window->getViewSplitter()).size(), 2);

    // An expanded pane does not split.
    window->SlotViewerSplit(2, Qt::Horizontal, VIEW_SPLIT_INSTANCE, 0);
    QCOMPARE(describe(panes(*window)), panesBefore);

    second->toggleExpand();
    settle();
    QVERIFY(!window->getViewSplitter()->isHidden());
    QCOMPARE(window->getExpendedViewType(), 2);
    QCOMPARE(window->saveSplitterList(window->getViewSplitter()).toHex(), collapsed.toHex());

    // Closing an expanded pane collapses it first.
    CAnalyzeItemViewer* analysis = window->getAnalyzeItemViewer(3);
    QVERIFY(analysis);
    analysis->toggleExpand();
    QCOMPARE(window->getExpendedViewType(), 1);
    window->SlotViewerClose(3);
    QVERIFY(!window->getViewSplitter()->isHidden());
    QCOMPARE(describe(panes(*window)), QString("3D:1/1/1 3D:2/2/2"));
}

void TestViewLayout::closeRenumbersAndActivates_data()
{
    // `active` and `closed` are indexes before the close, `activeAfter` is one after the
    // renumbering. View ids never change. Closing pane 2 turns 3/3/3 into 2/3/2: index and name
    // move down by one, while view 3 remains view 3.
    QTest::addColumn<qint64>("active");
    QTest::addColumn<qint64>("closed");
    QTest::addColumn<QString>("panesAfter");
    QTest::addColumn<qint64>("activeAfter");
    // Panes 1, 2, 3 show views 1, 2, 3 numbered 1, 2, 3.
    QTest::newRow("active 2 closed: the former 3 takes over") << 2LL << 2LL << "3D:1/1/1 3D:2/3/2" << 2LL;
    QTest::newRow("active 3 closed: 2 takes over") << 3LL << 3LL << "3D:1/1/1 3D:2/2/2" << 2LL;
    // Closing pane 1 shifts both others: 2/2/2 becomes 1/2/1 and 3/3/3 becomes 2/3/2. The active
    // pane stays the same one, but its index drops from 3 to 2.
    QTest::newRow("inactive 1 closed: active 3 renumbered") << 3LL << 1LL << "3D:1/2/1 3D:2/3/2" << 2LL;
    QTest::newRow("unknown index: nothing") << 2LL << 9LL << "3D:1/1/1 3D:2/2/2 3D:3/3/3" << 2LL;
}

void TestViewLayout::closeRenumbersAndActivates()
{
    QFETCH(qint64, active);
    QFETCH(qint64, closed);
    QFETCH(QString, panesAfter);
    QFETCH(qint64, activeAfter);

    auto window = makeWindow();
    window->SlotViewerSplit(1, Qt::Horizontal, VIEW_SPLIT_EMPTY, 0);
    window->SlotViewerSplit(2, Qt::Vertical, VIEW_SPLIT_EMPTY, 0);
    QCOMPARE(describe(panes(*window)), QString("3D:1/1/1 3D:2/2/2 3D:3/3/3"));
    // Needed because each split into a 3D pane activates the new one, so pane 3 would be active
    // here in every row.
    window->SlotViewerActivated(active, false);

    window->SlotViewerClose(closed);
    QCOMPARE(describe(panes(*window)), panesAfter);
    QCOMPARE(window->getActiveViewIndex(), activeAfter);
    // The flag in each pane and the index in the window are separate records of the same fact and
    // have to agree, with exactly one pane active.
    for (COglViewer* pane : window->getOglViewerList())
        QCOMPARE(pane->m_bActive, pane->m_nViewIndex == activeAfter);
    // Indexes stay without gaps from 1, so the next free one is the number of panes plus one: 3
    // after a close, 4 when nothing was closed.
    QCOMPARE(window->getNextViewIndex(), qint64(panes(*window).size() + 1));
    // `closed` can serve as a view id only because pane n shows view n here. The row with index 9
    // closes nothing and has no view to check.
    if (closed <= 3)
        QVERIFY(!SimulationManager()->getViewIdList().contains(closed));
}

void TestViewLayout::closeKeepsTheLastPanes()
{
    auto window = makeWindow();
    window->SlotViewerClose(1);
    QCOMPARE(describe(panes(*window)), QString("3D:1/1/1"));

    // The last 3D pane stays while an analysis pane remains.
    window->SlotViewerSplit(1, Qt::Horizontal, VIEW_SPLIT_PLOTTER, 0);
    window->SlotViewerClose(1);
    QCOMPARE(describe(panes(*window)), QString("3D:1/1/1 A:2/2/-1"));
    // The analysis pane closes; the root holds the 3D pane's content again.
    window->SlotViewerClose(2);
    QCOMPARE(describe(panes(*window)), QString("3D:1/1/1"));
    // No empty second half is left behind by the closed pane.
    QCOMPARE(window->getViewSplitter()->count(), 1);
    QCOMPARE(window->getAnalyzeItemViewerList().size(), 0);
}

void TestViewLayout::closeOfInstances()
{
    // Panes split without events in between pass through top-level windows
    // of their own and get new GL contexts; the GL objects of the old ones
    // and of the closed panes go with their context current.
    CWarningCapture warnings;
    auto window = makeWindow();
    // 1: view 1 (name 1), 2: view 2 (name 2), 3: instance of view 2, 4: view 3 (name 3).
    window->SlotViewerSplit(1, Qt::Horizontal, VIEW_SPLIT_EMPTY, 0);
    window->SlotViewerSplit(2, Qt::Vertical, VIEW_SPLIT_INSTANCE, 0);
    window->SlotViewerSplit(3, Qt::Horizontal, VIEW_SPLIT_EMPTY, 0);
    QCOMPARE(describe(panes(*window)), QString("3D:1/1/1 3D:2/2/2 3D:3/2/2 3D:4/3/3"));
    // No events in between: the close redraws panes that have not been shown yet.
    CTestSimulation* shown = CTestSimulation::createRegistered(2);

    window->SlotViewerClose(2); // one of two instances: view and names stay, nothing asked
    // The former pane 3 moves up to index 2 and still shows view 2. Name 2 therefore stays in use,
    // and the last pane keeps name 3 although its index drops from 4 to 3.
    QCOMPARE(describe(panes(*window)), QString("3D:1/1/1 3D:2/2/2 3D:3/3/3"));
    QVERIFY(SimulationManager()->getIsSimulationInsideView(2, shown->getId()));
    QVERIFY(m_gui.m_asked.isEmpty());

    // Queued beforehand, since the question is asked and answered inside `SlotViewerClose`.
    m_gui.m_closeAnswers = {IDocumentGui::CLOSE_CLOSE};
    window->SlotViewerClose(2); // the last instance: view gone, higher names lowered
    // Now name 2 is free, so 3/3/3 becomes 2/3/2.
    QCOMPARE(describe(panes(*window)), QString("3D:1/1/1 3D:2/3/2"));
    QVERIFY(!SimulationManager()->getViewIdList().contains(2));
    QCOMPARE(viewer(*window, 2)->m_nNameId, 2);
    // The window goes before the check, so that warnings printed while it destroys its GL objects
    // are counted too.
    window.reset();
    QCOMPARE(warnings.matching(QStringLiteral("QOpenGLTexture")), QStringList());
}

void TestViewLayout::refusedCloseChangesNothing()
{
    auto window = makeWindow();
    window->SlotViewerSplit(1, Qt::Horizontal, VIEW_SPLIT_EMPTY, 0);
    CTestSimulation::createRegistered(2)->changeDisplay();
    const QByteArray before = window->saveSplitterList(window->getViewSplitter());
    m_gui.m_closeAnswers = {IDocumentGui::CLOSE_CANCEL};
    window->SlotViewerClose(2);
    // The bytes cover orientation and sizes besides the pane numbers, so even a partly rebuilt
    // tree would show up.
    QCOMPARE(window->saveSplitterList(window->getViewSplitter()).toHex(), before.toHex());
    QCOMPARE(window->getActiveViewIndex(), 2);
    QVERIFY(SimulationManager()->getViewIdList().contains(2));
}

void TestViewLayout::camerasComeBackAfterClose()
{
    auto window = makeWindow();
    // root: [1 | [2 / [A3 | 4]]]; closing 1 merges the right side into the root.
    window->SlotViewerSplit(1, Qt::Horizontal, VIEW_SPLIT_EMPTY, 0);
    window->SlotViewerSplit(2, Qt::Vertical, VIEW_SPLIT_PLOTTER, 0);
    window->SlotViewerSplit(3, Qt::Horizontal, VIEW_SPLIT_EMPTY, 0);
    // Analysis pane 3 and 3D pane 4 both carry view id 3: the id given to an analysis pane does
    // not use up a number for the 3D views.
    QCOMPARE(describe(panes(*window)), QString("3D:1/1/1 3D:2/2/2 A:3/3/-1 3D:4/3/3"));
    // Set after all splits, with clearly different angles, so that two cameras handed back in the
    // wrong order would be noticed.
    viewer(*window, 2)->setCamera(oddCamera(20), 1);
    viewer(*window, 4)->setCamera(oddCamera(70), 1);
    const SCamera second = viewer(*window, 2)->getCamera();
    const SCamera fourth = viewer(*window, 4)->getCamera();
    // Three cameras for four panes. Position in this list is not the pane index: the camera of
    // pane 4 is the third entry.
    QCOMPARE(window->getSplitterCameraList(window->getViewSplitter()).size(), 3);

    m_gui.m_closeAnswers = {IDocumentGui::CLOSE_CLOSE};
    window->SlotViewerClose(1);
    QCOMPARE(describe(panes(*window)), QString("3D:1/2/1 A:2/3/-1 3D:3/3/2"));
    // The root was horizontal. It takes over the orientation of the right side that was merged
    // into it.
    QCOMPARE(window->getViewSplitter()->orientation(), Qt::Vertical);
    // Indexes have moved by one: the former pane 2 is now 1 and the former 4 is now 3, each with
    // the camera it had.
    QVERIFY(sameView(viewer(*window, 1)->getCamera(), second));
    QVERIFY(sameView(viewer(*window, 3)->getCamera(), fourth));
    QCOMPARE(window->getActiveViewIndex(), 3); // the former 4, split last
}

void TestViewLayout::analysisPanes()
{
    auto window = makeWindow();
    window->SlotViewerSplit(1, Qt::Horizontal, VIEW_SPLIT_PLOTTER, 0);
    // This splits the analysis pane itself, which works like splitting a 3D pane.
    window->SlotViewerSplit(2, Qt::Vertical, VIEW_SPLIT_PLOTTER, 0);
    CAnalyzeItemViewer* second = window->getAnalyzeItemViewer(2);
    CAnalyzeItemViewer* third = window->getAnalyzeItemViewer(3);
    QVERIFY(second && third);
    QCOMPARE(second->getViewerType(), 1);
    // Each pane made by a split shows a new item of the kind asked for.
    const qint64 item = second->getAnalyzeItemId();
    // An id of -1 means that the pane shows no item.
    QVERIFY(item != -1);
    QVERIFY(third->getAnalyzeItemId() != -1 && third->getAnalyzeItemId() != item);

    // Activating an analysis pane shows its item's properties; the active 3D view stays.
    auto* dock = window->findChild<CAnalyzeItemPropertyDock*>();
    QVERIFY(dock);
    second->Activate();
    QCOMPARE(dock->getAnalyzeItemId(), item);
    QCOMPARE(window->getActiveViewIndex(), 1);

    // An item is shown by one pane at most: the one that loaded it last.
    third->setAnalyzeItemId(item, true, true);
    // The window learns of the loaded item through this signal. The test emits it by hand with the
    // index of the pane and the item, after which the other pane showing that item is emptied.
    emit third->SignalAnalyzeItemLoaded(3, item);
    QCOMPARE(second->getAnalyzeItemId(), -1);
    QCOMPARE(third->getAnalyzeItemId(), item);

    // Closing a pane disconnects it and renumbers the one after it.
    emit second->SignalClose(2);
    QCOMPARE(describe(panes(*window)), QString("3D:1/1/1 A:2/2/-1"));
    // `third` is the same object as before with a lower index, not a replacement. `second` is not
    // used any more after its close.
    QCOMPARE(third->m_nViewIndex, 2);
}

void TestViewLayout::zoomBoxFollowsTheActivePane()
{
    auto window = makeWindow();
    // The action is found by its visible text, so renaming it or running with a translation would
    // make the check below fail.
    QAction* zoomBox = nullptr;
    for (QAction* action : window->getActionList()) {
        if (action->text() == QLatin1String("Zoom Box"))
            zoomBox = action;
    }
    QVERIFY(zoomBox);
    emit viewer(*window, 1)->SignalModeIn(OGL_MOUSE_ZOOM_BOX);
    window->SlotMouseModeChanged(OGL_MOUSE_SELECT); // the argument is not what counts
    QVERIFY(zoomBox->isChecked());

    window->SlotViewerSplit(1, Qt::Horizontal, VIEW_SPLIT_EMPTY, 0); // the new pane selects
    QVERIFY(!zoomBox->isChecked());
    // Pane 1 kept its zoom box mode while it was inactive, and the action shows it again as soon
    // as the pane is active.
    window->SlotViewerActivated(1, false);
    QVERIFY(zoomBox->isChecked());
}

void TestViewLayout::layoutBytesRoundTrip()
{
    // Declared outside the block so that the bytes outlive the window that wrote them and are
    // loaded into a fresh one.
    QByteArray bytes;
    {
        auto window = makeWindow();
        window->SlotViewerSplit(1, Qt::Horizontal, VIEW_SPLIT_INSTANCE, 0);
        window->SlotViewerSplit(2, Qt::Vertical, VIEW_SPLIT_PLOTTER, 0);
        // An arbitrary id that is easy to recognise in the bytes; it comes back below as
        // `lastValue` of the third leaf.
        window->getAnalyzeItemViewer(3)->setAnalyzeItemId(42, true, true);
        bytes = window->saveSplitterList(window->getViewSplitter());
        QVERIFY(CMainWindow::checkSplitterList(bytes));
        SLayoutNode tree;
        QVERIFY(CLayoutBytes::read(bytes, tree));
        QCOMPARE(tree.orientation, qint64(Qt::Horizontal));
        QCOMPARE(CLayoutBytes::panes(tree).size(), 3);
        // In the bytes an analysis pane has kind 2, unlike the 1 used by `SPane` in this test.
        QCOMPARE(CLayoutBytes::panes(tree).at(2).kind, 2);
        QCOMPARE(CLayoutBytes::panes(tree).at(2).lastValue, 42);
    }

    // The complete restart's order: the first pane alone, the tree cleared.
    auto window = makeWindow();
    // Kept to prove by address that loading reuses the existing pane instead of making a new one
    // in its place.
    COglViewer* first = viewer(*window, 1);
    // Has to be false before the call. `loadSplitterList` sets it once the pane that already
    // exists has been given a place in the tree.
    bool firstPaneUsed = false;
    QVERIFY(window->loadSplitterList(bytes, window->getViewSplitter(), firstPaneUsed));
    QVERIFY(firstPaneUsed);
    // One pane reused and one created. Had the first not been reused, there would be three.
    QCOMPARE(window->getOglViewerList().size(), 2);
    QCOMPARE(window->getOglViewerList().first(), first);
    QCOMPARE(describe(panes(*window)), QString("3D:1/1/1 3D:2/1/1 A:3/2/-1"));
    // Only the length is compared: it follows from the structure of the tree, while the pixel
    // sizes inside may differ between two windows.
    QCOMPARE(window->saveSplitterList(window->getViewSplitter()).size(), bytes.size());

    // A single-pane layout reuses the first pane and creates none.
    auto single = makeWindow();
    const QByteArray one = single->saveSplitterList(single->getViewSplitter());
    auto target = makeWindow();
    // The source window is gone before its bytes are loaded, so the layout cannot depend on
    // anything in it.
    single.reset();
    target->clearSplitterList(target->getViewSplitter());
    firstPaneUsed = false;
    QVERIFY(target->loadSplitterList(one, target->getViewSplitter(), firstPaneUsed));
    QCOMPARE(target->getOglViewerList().size(), 1);
    QCOMPARE(target->getViewSplitter()->count(), 1);
}

void TestViewLayout::damagedLayoutBytesChangeNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    SLayoutNode leaf;
    leaf.sizes = {100};
    leaf.leaves = {{0, 1, 1, 1}};
    // Each round puts the tree so far beside a new leaf, 100 levels in all. The added leaves get
    // indexes 2 to 101, so no index repeats and the depth is the only reason for refusing this
    // tree.
    SLayoutNode deep = leaf;
    for (int level = 0; level < 100; ++level) {
        SLayoutNode node;
        node.sizes = {1, 1};
        SLayoutNode other = leaf;
        other.leaves[0].viewIndex = level + 2;
        node.children = {other, deep};
        deep = node;
    }
    SLayoutNode duplicate;
    duplicate.sizes = {1, 1};
    // The same leaf twice gives two panes with one view index. The bytes are otherwise complete,
    // and the truncated row is cut from them.
    duplicate.children = {leaf, leaf};
    const QByteArray whole = CLayoutBytes::write(duplicate);

    QByteArray hugeSizes;
    {
        QDataStream out(&hugeSizes, QIODevice::WriteOnly);
        // Announces 4294967280 sizes but supplies one. A reader that reserved memory by the count
        // before looking at the remaining bytes would ask for many gigabytes.
        out << qint64(1) << quint32(0xfffffff0) << qint64(1);
    }
    QByteArray hugeChildren;
    {
        QDataStream out(&hugeChildren, QIODevice::WriteOnly);
        // No sizes, then a count of 2 to the power of 40 children followed by only four numbers. A
        // loop or an allocation that believed the count would practically not end.
        out << qint64(1) << quint32(0) << qint64(Q_INT64_C(1) << 40) << qint64(0) << qint64(1) << qint64(1) << qint64(1);
    }
    QTest::newRow("huge size count") << hugeSizes;
    QTest::newRow("huge child count") << hugeChildren;
    QTest::newRow("100-deep nesting") << CLayoutBytes::write(deep);
    QTest::newRow("truncated") << whole.left(whole.size() - 3);
    QTest::newRow("duplicate view indexes") << whole;
}

void TestViewLayout::damagedLayoutBytesChangeNothing()
{
    QFETCH(QByteArray, bytes);
    auto window = makeWindow();
    // Two panes, so that there is a real tree to lose if loading cleared it before noticing the
    // damage.
    window->SlotViewerSplit(1, Qt::Horizontal, VIEW_SPLIT_EMPTY, 0);
    const QByteArray before = window->saveSplitterList(window->getViewSplitter());
    // A static check that judges the bytes without a window. The load below is tried regardless,
    // as it has to refuse them on its own.
    QVERIFY(!CMainWindow::checkSplitterList(bytes));
    bool firstPaneUsed = false;
    QVERIFY(!window->loadSplitterList(bytes, window->getViewSplitter(), firstPaneUsed));
    // Still false: the existing pane was not taken out of its place for a layout that was then
    // refused.
    QVERIFY(!firstPaneUsed);
    QCOMPARE(window->saveSplitterList(window->getViewSplitter()).toHex(), before.toHex());
    QCOMPARE(window->getOglViewerList().size(), 2);
}

} // namespace tst_gl_viewlayout

using tst_gl_viewlayout::TestViewLayout;

// The macro creates the application and runs the test object. The moc output is included after it
// because the `Q_OBJECT` class is defined in this source file and not in a header.
QTEST_MAIN(TestViewLayout)
#include "tst_gl_viewlayout.moc"
