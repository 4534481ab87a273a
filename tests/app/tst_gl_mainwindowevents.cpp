// The main window as start-up builds it and as it lives: construction on an
// empty settings store, geometry and state kept across windows, themes, the
// events it answers (close, new simulation, rename, preferences, pop-up
// menu, picked points, view commands), its exit, and the requests the widget
// registry forwards to it, the cameras of display files among them.
#include "analysis/analysiswindow.h"
#include "app/mainwindow.h"
#include "app/tabwidget.h"
#include "core/buildversion.h"
#include "docks/dockwidget.h"
#include "selectables/selectable.h"
#include "selectables/selectablemanager.h"
#include "selectables/support/fakedrawable.h"
#include "simulation/displaystate/displaystatefile.h"
#include "simulation/modulemanager.h"
#include "simulation/simulationmanager.h"
#include "simulation/support/recordingdocumentgui.h"
#include "simulation/support/stubmodule.h"
#include "simulation/support/testsimulation.h"
#include "simulation/widgetmanager.h"
#include "support/modulekinds.h"
#include "support/widgetimage.h"
#include "views/mouseclickreceiver.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"

#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QSplitter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The modules as the window sees them: Nubra, Selka and Dravo start new
// simulations, the others do not; each records its new-simulation calls and
// offers one pop-up entry.
class CEventModule : public CStubModule
{
public:
    // The module type and name go on to the stub. Whether the module may start simulations is
    // fixed here for its whole life.
    CEventModule(ModuleType_e type, QString name, bool canNew) : CStubModule(type, name), m_bNew(canNew) {}
    bool canStartNewSimulation() const override { return m_bNew; }
    // Counts the call before looking at the cancel flag, so a cancelled attempt still shows in the
    // count. newSimulation relies on that to tell "asked and cancelled" from "not asked".
    qint64 startNewSimulation() const override
    {
        ++m_nNewCalls;
        // -1 takes the place of a simulation id, and nothing is created or added.
        if (m_bCancel)
            return -1;
        auto* simulation = new CTestSimulation;
        // Type and name are set before the simulation is added, so whatever the add sets off
        // already finds them in place.
        simulation->setModuleType(m_eModuleType);
        simulation->setName(getModuleName() + " case");
        // View 1 is the view a fresh window starts with, and the id of the new simulation is
        // handed back to the caller.
        return SimulationManager()->addSimulation(simulation, 1);
    }
    void getPopupMenu(QMenu& menu, qint64) override { menu.addAction(getModuleName() + " Entry"); }

    // Mutable because startNewSimulation is const in the interface but still has to count.
    mutable int m_nNewCalls = 0;
    bool m_bCancel = false;

private:
    bool m_bNew;
};

// A drawable that fills the unit cube, for the views to fit to.
class CCubeDrawable : public CFakeDrawable
{
public:
    using CFakeDrawable::CFakeDrawable;
    // Widens the range the caller passes in instead of setting it, so several drawables can be
    // gathered into one box. The caller has to fill both arrays with start values first.
    void getDrawLimits(double* minimum, double* maximum, const QMatrix4x4& matrix) const override
    {
        // The three low bits of the number choose the corner: 5 is binary 101 and gives (1, 0, 1).
        // All eight are mapped, because under a rotation any of them can become the outermost on
        // an axis.
        for (int corner = 0; corner < 8; ++corner) {
            const QVector3D point = matrix.map(QVector3D(corner & 1, (corner >> 1) & 1, (corner >> 2) & 1));
            for (int axis = 0; axis < 3; ++axis) {
                minimum[axis] = qMin(minimum[axis], double(point[axis]));
                maximum[axis] = qMax(maximum[axis], double(point[axis]));
            }
        }
    }
};

// A selectable over a unit cube that records the line thicknesses it is given.
class CThicknessSelectable : public CSelectable
{
public:
    // Builds the cube first and registers last, so the registry gets a selectable that already has
    // something to draw.
    CThicknessSelectable(qint64 simulationId, qint64 viewId) : CSelectable(1, simulationId, viewId, 0, false)
    {
        // The drawable registers itself with the drawable registry.
        auto* cube = new CCubeDrawable(simulationId, viewId, 0);
        // The link is needed both ways: the drawable knows its selectable here, and the selectable
        // lists the drawable on the next line.
        cube->setSelectable(this);
        m_drawables.append(cube);
        SelectableManager()->addSelectable(this);
    }
    ~CThicknessSelectable() override { unregister(); }
    ISelectable* createDuplicate(qint64, qint64) override { return nullptr; }
    // Appends each value instead of keeping the last one, so a test can check how often the call
    // came as well as what it carried. The value goes no further than this list.
    void setLineThickness(const double& thickness, bool withAttached) override
    {
        m_lThicknesses.append(thickness);
        m_bWithAttached = withAttached;
    }
    QVector<double> m_lThicknesses;
    bool m_bWithAttached = false;
};

// Deletes the object at the end of the scope unless something did before.
struct SOwned
{
    // A QPointer turns null when its object is destroyed, whoever destroys it. The delete below is
    // then a delete of null, which does nothing, so the object is not deleted twice.
    QPointer<QObject> object;
    ~SOwned() { delete object.data(); }
};

// A panel waiting for points, as docks and data filters are.
class CPointReceiver : public QObject, public IMouseClickReceiver
{
public:
    // Point and index are appended together, so entries at the same position of the two lists
    // belong to one pick.
    void handleMouseClick(DVector3D point, IVector3D index) override
    {
        m_lPoints.append(point);
        m_lIndexes.append(index);
    }
    QVector<DVector3D> m_lPoints;
    QVector<IVector3D> m_lIndexes;
};

// Puts a menu's top level into one string, so that order, grouping and texts are checked by a
// single comparison. Submenus appear by their title, without their entries.
QString describe(QMenu* menu)
{
    QStringList entries;
    for (QAction* action : menu->actions())
        entries << (action->isSeparator() ? QStringLiteral("—") : action->text());
    return entries.join(",");
}

// A camera without symmetry: a different value on each axis and a turned view, so that a lost,
// swapped or default field shows up after a round trip.
SCamera oddCamera()
{
    SCamera camera;
    // Qt multiplies each step on from the right, so a point is moved by (1, 2, -7) first and
    // turned by 30 degrees about the y axis after that.
    camera.viewMatrix.rotate(30, 0, 1, 0);
    camera.viewMatrix.translate(1, 2, -7);
    // The box runs from -3 to 3 and from -2 to 2, which is 6 by 4 and agrees with the view size
    // set below.
    camera.projectionMatrix.ortho(-3, 3, -2, 2, -50, 50);
    camera.rect = QRect(0, 0, 400, 300);
    camera.viewCenter = QPointF(0.25, -0.5);
    camera.viewSize = QSizeF(6, 4);
    return camera;
}

// Notes the view's paint count when it gets a resize, once watching.
class CResizeWatch : public QObject
{
public:
    // The watch only filters the view's events and does not own the view. Qt drops the filter by
    // itself when the watch is destroyed.
    explicit CResizeWatch(COpenGLDrawer* view) : m_pView(view) { view->installEventFilter(this); }
    // An event filter runs before the view handles the event, so the count noted here leaves out
    // any paint the resize itself causes.
    bool eventFilter(QObject* /*object*/, QEvent* event) override
    {
        if (m_bWatching && event->type() == QEvent::Resize)
            m_nPaintsAtResize = m_pView->m_nPaintCount;
        // False lets the event go on to the view; true would swallow the resize.
        return false;
    }

    COpenGLDrawer* m_pView;
    bool m_bWatching = false;
    // -1 means that no resize has been seen since watching began. A later resize overwrites the
    // count of an earlier one.
    qint64 m_nPaintsAtResize = -1;
};

} // namespace

// QtTest runs the private slots in the order of their declaration, with init and cleanup around
// each case and around each row of a _data function. The recording GUI, the module list and the
// settings folder are shared by the cases, so what a case changes in global state has to be put
// back by init or cleanup.
class TestMainWindowEvents : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void firstStart();
    void settingsRoundTrip();
    void maximisedReturnsMaximised();
    void refusedCloseWritesNothing();
    void savedWindowedRect_data();
    void savedWindowedRect();
    void themes_data();
    void themes();
    void darkThemeImage();
    void newSimulation();
    void renameFollowsTheSignal();
    void preferencesChange_data();
    void preferencesChange();
    void popupMenu();
    void pickedPoints();
    void receiverDeletedWhileWaiting();
    void viewCommands();
    void paneLookups();
    void startExit();
    void closedWindowLeavesLaterLoopsRunning();
    void bridge_data();
    void bridge();
    void displayFileCameraComesBack();
    void viewPaintsOncePerFrame();

private:
    // The window is built but not shown. Cases that need exposure, frames or visible children show
    // it themselves.
    std::unique_ptr<CMainWindow> makeWindow()
    {
        auto window = std::make_unique<CMainWindow>();
        return window;
    }
    // value(0) gives a null pointer on an empty list, where indexing would assert.
    COglViewer* pane(CMainWindow* window) const { return window->getOglViewerList().value(0); }
    // Looks the tab list up by its object name, so renaming the object in the window makes this
    // return null.
    CTabWidget* tabs(CMainWindow* window) const { return window->findChild<CTabWidget*>("m_pSimulationTabList"); }
    // Opens the user's store afresh on each call. The two names have to match those the window
    // uses, since the cases read the window's keys and plant values for it through this object.
    QSettings settings() const
    {
        return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Tamrix", "Orvel");
    }

    // The folder is removed together with this test object, so it outlasts each window that writes
    // to the store.
    QTemporaryDir m_config;
    CRecordingDocumentGui m_gui;
    // Filled by the module factories as they run. The list notes the pointers for counting and
    // does not delete them.
    QVector<CEventModule*> m_lModules;
};

void TestMainWindowEvents::initTestCase()
{
    QVERIFY(m_config.isValid());
    // Qt looks for user settings below this variable on Unix desktops. It is set before the first
    // settings() call, so clearing the store in init touches the temporary folder and not the
    // user's own settings.
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    // What start-up does before the first window.
    CBuildVersion::install();
    for (const SModuleKind& kind : moduleKinds()) {
        // The factory is called later than this loop runs, so it takes its own copy of the kind; a
        // reference would point at a loop variable that is gone.
        ModuleManager()->setModuleFactory(kind.type, [this, kind]() -> CModuleInterface* {
            auto* module = new CEventModule(kind.type, QString::fromLatin1(kind.name), kind.canStartNew);
            m_lModules.append(module);
            return module;
        });
    }
    // Questions the program would put to the user now go to the recorder, so a case does not hang
    // on a dialog waiting for a click.
    IDocumentGui::install(&m_gui);
    // Closing the windows here must not end the event loops to come.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestMainWindowEvents::init()
{
    // Every case starts on an empty settings store and default preferences.
    settings().clear();
    // Writes the emptied store out at once instead of at some later turn of the event loop.
    settings().sync();
    // The preferences live longer than a case: themes and darkThemeImage leave another theme
    // behind and preferencesChange another thickness. Theme 0 and thickness 2.0 are the values the
    // cases count from.
    Preferences()->setParameter(QStringLiteral("GUI.Theme"), 0LL, 0LL);
    Preferences()->setParameter(QStringLiteral("Display.LineThickness"), 2.0, 2.0);
    // An answer queued for one case must not be used up by the next. With the list empty, a
    // question about closing counts as refused, which refusedCloseWritesNothing builds on.
    m_gui.m_closeAnswers.clear();
}

void TestMainWindowEvents::cleanup()
{
    // Runs after the case has returned, so the windows it held as locals are already destroyed.
    CTestSimulation::removeAllViews();
}

void TestMainWindowEvents::cleanupTestCase()
{
    // The recorder is a member of this object, so it is taken out before it is destroyed.
    IDocumentGui::install(nullptr);
}

// With an empty store, whatever is seen here comes from the window's own defaults. The later cases
// take this picture as given, above all the single view with index, id and name id 1.
void TestMainWindowEvents::firstStart()
{
    auto window = makeWindow();
    window->showInitial();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    // The size used when no rectangle is stored. savedWindowedRect expects the same size when the
    // stored one is rejected.
    QCOMPARE(window->size(), QSize(1093, 659));
    QVERIFY(!window->isMaximized());
    QCOMPARE(window->windowTitle(), QStringLiteral("Orvel ") + CBuildVersion::text());
    QCOMPARE(ModuleManager()->getModule(MODULE_NUBRA)->getModuleName(), QString("Nubra"));
    // Each factory run appends one module, so seven entries means seven modules were built up to
    // this point.
    QCOMPARE(m_lModules.size(), 7);

    QStringList menus;
    for (QAction* action : window->menuBar()->actions())
        menus << action->text();
    QCOMPARE(menus, (QStringList{"File", "Edit", "View", "Selection", "Display", "Help"}));
    // Counts the toolbars that are visible; a hidden one would be found by findChildren but adds
    // 0.
    int toolbars = 0;
    for (QToolBar* toolbar : window->findChildren<QToolBar*>())
        toolbars += toolbar->isVisible() ? 1 : 0;
    QCOMPARE(toolbars, 9);

    QCOMPARE(window->getOglViewerList().size(), 1);
    COglViewer* viewer = pane(window.get());
    QCOMPARE(viewer->m_nViewIndex, qint64(1));
    QCOMPARE(viewer->m_nViewId, qint64(1));
    QCOMPARE(viewer->m_nNameId, qint64(1));
    QVERIFY(viewer->m_bActive);
    QVERIFY(viewer->isVisible());
    QCOMPARE(window->getActiveViewId(), qint64(1));
    QCOMPARE(window->getOglViewer(1), viewer);
    // An id without a view gives null, not the nearest or the active view.
    QCOMPARE(window->getOglViewer(2), nullptr);
    // With view 1 as the only view, the next free id is 2.
    QCOMPARE(window->getNextViewId(), qint64(2));

    CTabWidget* tabList = tabs(window.get());
    QCOMPARE(tabList->count(), 1);
    QCOMPARE(tabList->tabText(0), QString("No Simulation"));
    auto* emptyPanel = window->findChild<QWidget*>("m_pEmptyItemPanel");
    QVERIFY(emptyPanel && !emptyPanel->isEnabled());
    // The docks exist from the start but stay hidden; the object name in the message tells which
    // one broke the rule.
    for (CDockWidget* dock : window->getDockWidgetList())
        QVERIFY2(!dock->isVisible(), qPrintable(dock->objectName()));
    QVERIFY(!window->getAnalysisWindow()->isVisible());
    // The registry holds the window as a bridge pointer, so the window is cast to that base before
    // the addresses are compared.
    QVERIFY(WidgetManager()->getMainWindow() == static_cast<IMainWindowBridge*>(window.get()));
}

void TestMainWindowEvents::settingsRoundTrip()
{
    const QRect placed(120, 90, 900, 560);
    QByteArray state;
    {
        // The inner scope destroys this window before the second one is built, so the second can
        // take its placement only from the store.
        auto window = makeWindow();
        window->showInitial();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->setGeometry(placed);
        QToolBar* toolbar = window->findChildren<QToolBar*>().first();
        // A hidden toolbar makes the saved state differ from the default one, so restoring it can
        // be told from doing nothing.
        toolbar->hide();
        // The window system may apply a geometry late. Closing before it has arrived could store
        // the earlier rectangle.
        QTRY_COMPARE(window->geometry(), placed);
        QVERIFY(window->close());
        // Taken after the close and before the window goes, to compare it byte for byte with what
        // the close wrote.
        state = window->saveState(0);
    }
    QCOMPARE(settings().value("mainwindowwindowedrect").toRect(), placed);
    QCOMPARE(settings().value("mainwindowstate").toByteArray(), state);
    auto window = makeWindow();
    window->showInitial();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTRY_COMPARE(window->geometry(), placed);
    // Both windows build their toolbars in the same order, so the first one here is the
    // counterpart of the one hidden above.
    QVERIFY(!window->findChildren<QToolBar*>().first()->isVisible());
}

void TestMainWindowEvents::maximisedReturnsMaximised()
{
    const QRect placed(60, 70, 800, 500);
    {
        auto window = makeWindow();
        window->showInitial();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->setGeometry(placed);
        // The windowed placement must have settled before maximising, because it is the rectangle
        // the store is expected to hold afterwards.
        QTRY_COMPARE(window->geometry(), placed);
        window->showMaximized();
        QTRY_VERIFY(window->isMaximized());
        QVERIFY(window->close());
    }
    // The stored rectangle is the one from before maximising, not the size of the screen.
    QCOMPARE(settings().value("mainwindowwindowedrect").toRect(), placed);
    auto window = makeWindow();
    window->showInitial();
    QTRY_VERIFY(window->isMaximized());
    // Leaving the maximised state has to bring back the stored rectangle, which shows that the
    // second window took over both the state and the placement.
    window->showNormal();
    QTRY_COMPARE(window->geometry(), placed);
}

void TestMainWindowEvents::refusedCloseWritesNothing()
{
    auto window = makeWindow();
    window->showInitial();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    CTestSimulation* kept = CTestSimulation::createRegistered(1);
    kept->setName("kept");
    // The changed display gives the window something to ask about before it closes.
    kept->changeDisplay();
    // No answer is queued, so the question ends in a refusal and close() returns false.
    QVERIFY(!window->close());
    QVERIFY(window->isVisible());
    QVERIFY(m_gui.m_asked.contains("close:kept"));
    // The store was emptied in init, so one of these keys being present would mean that the window
    // wrote before it knew the outcome of the question.
    QVERIFY(!settings().contains("mainwindowgeometry"));
    QVERIFY(!settings().contains("mainwindowstate"));
    QVERIFY(!settings().contains("mainwindowwindowedrect"));
    QVERIFY(SimulationManager()->getSimulationsIdList(1).size() == 1);
}

void TestMainWindowEvents::savedWindowedRect_data()
{
    QTest::addColumn<QRect>("saved");
    QTest::addColumn<bool>("used");
    QTest::newRow("on the screen") << QRect(40, 50, 700, 450) << true;
    // Valid in itself but outside the screens: a window placed there could not be seen or reached.
    QTest::newRow("far beyond every screen") << QRect(50000, 40000, 700, 450) << false;
    // The rectangle is 700 wide, so it ends at about -4300 and no part of it reaches a screen that
    // starts at 0.
    QTest::newRow("left of every screen") << QRect(-5000, 100, 700, 450) << false;
    // The corners are swapped: the width comes out as 100 - 300 + 1 = -199, so QRect counts it as
    // invalid.
    QTest::newRow("invalid") << QRect(QPoint(300, 300), QPoint(100, 100)) << false;
}

void TestMainWindowEvents::savedWindowedRect()
{
    QFETCH(QRect, saved);
    QFETCH(bool, used);
    // Stored before the window is built. The case does not show the window, so the rectangle has
    // to be applied during construction.
    settings().setValue("mainwindowwindowedrect", saved);
    settings().sync();
    auto window = makeWindow();
    if (used) {
        QCOMPARE(window->geometry(), saved);
    } else {
        QCOMPARE(window->size(), QSize(1093, 659));
        // For a rejected rectangle the exact position is left open; the window only has to overlap
        // the primary screen.
        QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().intersects(window->geometry()));
    }
}

void TestMainWindowEvents::themes_data()
{
    QTest::addColumn<qlonglong>("theme");
    QTest::addColumn<QString>("file");
    // An empty file name stands for an empty sheet, and the word "stays" in the rows below for a
    // number without a theme.
    QTest::newRow("0: the platform's look") << 0LL << QString();
    QTest::newRow("1: dark") << 1LL << QString(":/qss/dark.qss");
    QTest::newRow("2: combinear") << 2LL << QString(":/qss/combinear.qss");
    QTest::newRow("3: medize") << 3LL << QString(":/qss/medize.qss");
    QTest::newRow("7: none, the sheet stays") << 7LL << QString("stays");
    QTest::newRow("-1: none, the sheet stays") << -1LL << QString("stays");
}

void TestMainWindowEvents::themes()
{
    QFETCH(qlonglong, theme);
    QFETCH(QString, file);
    auto window = makeWindow();
    const QString before = QStringLiteral("QWidget { color: #123456; }");
    // Only the window gets this sheet by hand. The docks and the analysis window can have it later
    // only if updateStyleSheet passes it on, even for a number that has no theme.
    window->setStyleSheet(before);
    Preferences()->setParameter(QStringLiteral("GUI.Theme"), theme, 0LL);
    window->updateStyleSheet();
    QString expected = before;
    if (file.isEmpty()) {
        expected.clear();
    } else if (file != "stays") {
        QFile sheet(file);
        QVERIFY(sheet.open(QIODevice::ReadOnly));
        expected = QString::fromLatin1(sheet.readAll());
        // Guards against an empty or wrong resource, with which the comparisons below would prove
        // little.
        QVERIFY(expected.contains("QMainWindow"));
    }
    QCOMPARE(window->styleSheet(), expected);
    // Without this check the loop would pass on an empty list.
    QVERIFY(!window->getDockWidgetList().isEmpty());
    for (CDockWidget* dock : window->getDockWidgetList())
        QCOMPARE(dock->styleSheet(), expected);
    QCOMPARE(window->getAnalysisWindow()->styleSheet(), expected);
}

void TestMainWindowEvents::darkThemeImage()
{
    // Set before the window is built, because the case does not call updateStyleSheet itself.
    Preferences()->setParameter(QStringLiteral("GUI.Theme"), 1LL, 0LL);
    auto window = makeWindow();
    window->showInitial();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The view's picture needs its OpenGL context, which exists only some time after the window is
    // exposed.
    QTRY_VERIFY(pane(window.get())->m_pOglDrawer->isValid());
    QTest::qWait(100);
    // The window shown under the pointer, which tests sharing the display
    // leave anywhere: the display's entry on a tool button, told to this
    // program only (the display's own pointer stays where it is for the
    // other tests). The picture is still the one with the pointer outside.
    QToolButton* const button = window->getNewToolButton();
    // Translates the middle of the button into window coordinates; the event below wants that
    // point and its place on the screen.
    const QPoint inWindow = button->mapTo(window.get(), button->rect().center());
    QEnterEvent entered(inWindow, inWindow, window->mapToGlobal(inWindow));
    // Sent to the native window behind the widget, the way an entry from the display arrives, so
    // Qt itself works out which child widget was entered.
    QCoreApplication::sendEvent(window->windowHandle(), &entered);
    QVERIFY(button->underMouse());
    // The check returns an empty text when the picture matches and otherwise the reason, which
    // becomes the failure message.
    const QString failure = checkWidgetImage(settledGrab(window), "app", "mainwindow-dark", 24, 300);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TestMainWindowEvents::newSimulation()
{
    auto window = makeWindow();
    QList<QAction*> actions = window->getNewToolButton()->actions();
    QStringList names;
    for (QAction* action : actions)
        names << action->text();
    QCOMPARE(names, (QStringList{"Nubra", "Selka", "Dravo"}));
    auto* selka = static_cast<CEventModule*>(ModuleManager()->getModule(MODULE_SELKA));
    auto* nubra = static_cast<CEventModule*>(ModuleManager()->getModule(MODULE_NUBRA));
    // Starts both counts at zero, so that the comparisons below do not depend on earlier calls.
    selka->m_nNewCalls = nubra->m_nNewCalls = 0;

    // Index 1 is Selka, as the list of names above has just confirmed. The other count staying 0
    // shows that each action is tied to its own module.
    actions[1]->trigger();
    QCOMPARE(selka->m_nNewCalls, 1);
    QCOMPARE(nubra->m_nNewCalls, 0);
    ISimulation* active = window->getActiveSimulation(-1);
    QVERIFY(active);
    QCOMPARE(active->getName(), QString("Selka case"));

    // A cancelled new simulation leaves the active one as it was.
    nubra->m_bCancel = true;
    actions[0]->trigger();
    // Put back at once, since the module can serve later cases too.
    nubra->m_bCancel = false;
    QCOMPARE(nubra->m_nNewCalls, 1);
    QCOMPARE(window->getActiveSimulation(-1), active);
}

void TestMainWindowEvents::renameFollowsTheSignal()
{
    auto window = makeWindow();
    CTestSimulation* simulation = CTestSimulation::createRegistered(1);
    simulation->setName("before");
    CTabWidget* tabList = tabs(window.get());
    tabList->setTabText(0, "before");
    // Ties tab 0 to the simulation by its id. The simulation was registered directly, so this case
    // sets up the tab's text and id itself.
    tabList->setSimulationIdList({simulation->getId()});
    // Nothing is called on the window here: the new text can reach the tab only through the signal
    // that the rename sets off.
    simulation->setName("after");
    QCOMPARE(tabList->tabText(0), QString("after"));
    // An id without a simulation changes nothing.
    window->SlotSimulationNameChanged(simulation->getId() + 100);
    QCOMPARE(tabList->tabText(0), QString("after"));
}

void TestMainWindowEvents::preferencesChange_data()
{
    QTest::addColumn<qlonglong>("theme");
    QTest::addColumn<double>("thickness");
    QTest::addColumn<bool>("restyled");
    QTest::addColumn<QVector<double>>("given");
    QTest::newRow("theme only") << 1LL << 2.0 << true << QVector<double>();
    // A difference of 0.0000001 counts as rounding, so no selectable is told. The comparison has
    // to allow a tolerance for this row to pass.
    QTest::newRow("2 to 2.0000001 is no change") << 0LL << 2.0000001 << false << QVector<double>();
    QTest::newRow("2 to 3.5") << 0LL << 3.5 << false << QVector<double>{3.5};
}

void TestMainWindowEvents::preferencesChange()
{
    QFETCH(qlonglong, theme);
    QFETCH(double, thickness);
    QFETCH(bool, restyled);
    QFETCH(QVector<double>, given);
    auto window = makeWindow();
    CTestSimulation* simulation = CTestSimulation::createRegistered(1);
    SimulationManager()->setActiveSimulationId(1, simulation->getId());
    auto first = std::make_unique<CThicknessSelectable>(simulation->getId(), 1);
    auto second = std::make_unique<CThicknessSelectable>(simulation->getId(), 1);
    // Belongs to the same simulation but to view 2, which the window does not have. It must not
    // hear of the new thickness.
    auto elsewhere = std::make_unique<CThicknessSelectable>(simulation->getId(), 2);

    // The window's copy holds the values of before the dialog (the defaults here).
    Preferences()->setParameter(QStringLiteral("GUI.Theme"), theme, 0LL);
    Preferences()->setParameter(QStringLiteral("Display.LineThickness"), thickness, 2.0);
    // Compares the preferences with the window's own copy and passes on only what differs.
    window->SlotUpdatePreferences();

    // Theme 0 has an empty sheet, so a sheet with any text shows that the theme was applied.
    QCOMPARE(!window->styleSheet().isEmpty(), restyled);
    // Comparing the whole list checks the count too: for 3.5 there must be one call, not several
    // with the same value.
    QCOMPARE(first->m_lThicknesses, given);
    QCOMPARE(second->m_lThicknesses, given);
    QVERIFY(elsewhere->m_lThicknesses.isEmpty());
    // Applying again without a change gives nothing more.
    window->SlotUpdatePreferences();
    // Still one entry, so the first call must have brought the window's copy up to date.
    QCOMPARE(first->m_lThicknesses, given);
}

void TestMainWindowEvents::popupMenu()
{
    auto window = makeWindow();
    // The caller owns the menu that is returned, hence the smart pointer.
    std::unique_ptr<QMenu> menu(window->buildPopupMenu());
    // Without an active simulation there is no module to ask, and the separator after the module's
    // part is missing as well.
    QCOMPARE(describe(menu.get()), QString("Display,—,Align,—,Transform,—,Show / Hide Legend"));

    auto* simulation = new CTestSimulation;
    simulation->setModuleType(MODULE_DRAVO);
    // The inner call runs first and returns the id, which then becomes the active one of view 1.
    SimulationManager()->setActiveSimulationId(1, SimulationManager()->addSimulation(simulation, 1));
    menu.reset(window->buildPopupMenu());
    QCOMPARE(describe(menu.get()), QString("Dravo Entry,—,Display,—,Align,—,Transform,—,Show / Hide Legend"));
    QStringList display;
    // Entry 0 is the module's own, 1 the separator and 2 the Display submenu.
    for (QAction* action : menu->actions()[2]->menu()->actions())
        if (!action->isSeparator())
            display << action->text();
    QCOMPARE(display.mid(0, 2), (QStringList{"Show", "Hide"}));
}

void TestMainWindowEvents::pickedPoints()
{
    auto window = makeWindow();
    COglViewer* viewer = pane(window.get());
    QSignalSpy modes(viewer, &COglViewer::SignalModeIn);
    CPointReceiver receiver;

    // Nobody is waiting yet, so this pick must not reach the receiver, not even later when it is
    // set.
    emit viewer->SignalPointSelected(DVector3D(9, 9, 9), IVector3D(9, 9, 9));
    window->SlotMouseClickReceiver(&receiver);
    emit viewer->SignalPointSelected(DVector3D(1, 2, 3), IVector3D(4, 5, 6));
    // The receiver stays set after a pick, so a second one arrives without asking again.
    emit viewer->SignalPointSelected(DVector3D(7, 8, 9), IVector3D(1, 1, 1));
    window->SlotMouseClickReceiver(nullptr);
    emit viewer->SignalPointSelected(DVector3D(0, 0, 1), IVector3D(0, 0, 1));

    // Four picks were made, and the two between setting and clearing the receiver count.
    QCOMPARE(receiver.m_lPoints.size(), 2);
    QCOMPARE(receiver.m_lPoints[1].x, 7.0);
    QCOMPARE(receiver.m_lIndexes[0].z, 6LL);
    // One change when the receiver is set, to picking points, and one when it is cleared, back to
    // selecting. The picks themselves do not change the mode.
    QCOMPARE(modes.size(), 2);
    QCOMPARE(modes[0][0].value<OglMouseMode_e>(), OGL_MOUSE_POINT);
    QCOMPARE(modes[1][0].value<OglMouseMode_e>(), OGL_MOUSE_SELECT);
}

void TestMainWindowEvents::receiverDeletedWhileWaiting()
{
    auto window = makeWindow();
    COglViewer* viewer = pane(window.get());
    auto receiver = std::make_unique<CPointReceiver>();
    window->SlotMouseClickReceiver(receiver.get());
    // Created after the receiver was set, so the switch to picking points is not counted and the
    // one entry below comes from the deletion.
    QSignalSpy modes(viewer, &COglViewer::SignalModeIn);
    receiver.reset();
    QCOMPARE(window->getMouseClickReceiver(), nullptr);
    QCOMPARE(modes.size(), 1);
    QCOMPARE(modes[0][0].value<OglMouseMode_e>(), OGL_MOUSE_SELECT);
    // The next pick reaches nobody instead of the deleted panel.
    emit viewer->SignalPointSelected(DVector3D(1, 2, 3), IVector3D(1, 2, 3));
}

void TestMainWindowEvents::viewCommands()
{
    auto window = makeWindow();
    CTestSimulation* simulation = CTestSimulation::createRegistered(1);
    // The exit closes the view's documents, and they may take their selectables along.
    const SOwned cube{new CThicknessSelectable(simulation->getId(), 1)};
    COpenGLDrawer* surface = pane(window.get())->m_pOglDrawer;
    // -1 names no view by id; with one view open it has to reach that one.
    window->setBlockViewDrawing(-1, true);
    QVERIFY(!surface->updatesEnabled());
    // Releasing view 2 must leave view 1 blocked: the block belongs to a view, not to the whole
    // window.
    window->setBlockViewDrawing(2, false);
    QVERIFY(!surface->updatesEnabled());
    window->setBlockViewDrawing(1, false);
    QVERIFY(surface->updatesEnabled());

    const SCamera odd = oddCamera();
    surface->setCamera(odd, 0);
    // Read back from the surface instead of taken from the camera above, so that an adjustment
    // made while setting it is not mistaken for a zoom.
    const QByteArray placed = surface->getCamera().toByteArray();
    // There is no view 2, and the request must not fall back on view 1.
    window->zoomViewToFit(2);
    QCOMPARE(surface->getCamera().toByteArray(), placed);
    // The cube gives the fit its limits; the test camera does not fit it, so the bytes have to
    // change.
    window->zoomViewToFit(1);
    QVERIFY(surface->getCamera().toByteArray() != placed);

    surface->setCamera(odd, 0);
    window->startExit();
    // The surface is still there after startExit, but zoom requests must leave its camera as it
    // was set before the exit.
    window->zoomViewToFit(-1);
    window->zoomViewToSimulationMask(-1, 1, 1);
    QCOMPARE(surface->getCamera().toByteArray(), placed);
}

void TestMainWindowEvents::paneLookups()
{
    auto window = makeWindow();
    COglViewer* first = pane(window.get());
    // A tree by hand: root [a, inner [b, c]], and a splitter with three children.
    QSplitter root;
    auto* a = new QWidget;
    auto* inner = new QSplitter;
    auto* b = new QWidget;
    auto* c = new QWidget;
    root.addWidget(a);
    root.addWidget(inner);
    inner->addWidget(b);
    inner->addWidget(c);
    // The leaves come from left to right and depth first; the inner splitter is replaced by its
    // own children.
    QCOMPARE(window->getSplitterWidgets(&root), (QVector<QWidget*>{a, b, c}));
    QCOMPARE(window->getWidgetSplitter(&root, c), inner);
    // The answer is the splitter that holds the widget directly, so a gives the root and c the
    // inner one.
    QCOMPARE(window->getWidgetSplitter(&root, a), &root);
    // A widget from another tree gives null.
    QCOMPARE(window->getWidgetSplitter(&root, first), nullptr);
    inner->addWidget(new QWidget);
    // With its third child the splitter is no longer a pair, and the answer is an empty list
    // instead of a partial one.
    QVERIFY(window->getSplitterWidgets(inner).isEmpty());

    QCOMPARE(window->getViewId(1), first);
    QCOMPARE(window->getViewId(2), nullptr);
    QCOMPARE(window->getOglViewerInstanceCount(1), qint64(1));
    QCOMPARE(window->getNextNameId(), qint64(2));
    QCOMPARE(window->getLinkedViewList(nullptr), QVector<COglViewer*>());
    // A view that is linked to nothing is still part of its own list.
    QCOMPARE(window->getLinkedViewList(first), QVector<COglViewer*>{first});
    // No view has index 5 or 4, so the search ends at the one view there is, index 1.
    QCOMPARE(window->getPreviousOglViewIndex(5), qint64(1));
    QCOMPARE(window->getExpendedViewType(), qint64(2));
    first->setCamera(oddCamera(), 0);
    // The pane sits directly in a splitter, whose cameras are then collected; with one pane that
    // is one camera.
    auto* viewSplitter = qobject_cast<QSplitter*>(first->parentWidget());
    QVERIFY(viewSplitter);
    const QVector<SCamera> cameras = window->getSplitterCameraList(viewSplitter);
    QCOMPARE(cameras.size(), 1);
    QCOMPARE(cameras[0].viewMatrix, oddCamera().viewMatrix);
}

void TestMainWindowEvents::startExit()
{
    auto window = makeWindow();
    CTabWidget* tabList = tabs(window.get());
    tabList->addTab(new QWidget, "second");
    CTestSimulation::createRegistered(1);
    // The QPointer shows later whether the action still exists.
    QPointer<QAction> action = window->getActionList().first();
    window->startExit();
    QCOMPARE(tabList->count(), 1);
    QCOMPARE(tabList->tabText(0), QString());
    // The tab that is left carries the panel for "no simulation", not one of the pages from
    // before.
    QCOMPARE(tabList->widget(0), window->findChild<QWidget*>("m_pEmptyItemPanel"));
    QVERIFY(tabList->m_pTabBar->m_listSimulationId.isEmpty());
    QVERIFY(!SimulationManager()->getViewIdList().contains(1));
    QCOMPARE(window->getAnalysisWindow(), nullptr);
    // Nothing redraws or zooms once the exit started; the actions go with the next events.
    window->refreshView(-1, true, true);
    // The action is only marked for deletion at this point, so code still using it during the exit
    // does not meet a dead object.
    QVERIFY(action);
    // No event loop runs inside a test function, so the pending deletions are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!action);
}

void TestMainWindowEvents::closedWindowLeavesLaterLoopsRunning()
{
    // The registered window's exit asks the application to quit only from a
    // running event loop: otherwise Qt keeps the request and the next loop
    // (a dialog's, or the program's own) would end at once.
    makeWindow().reset();
    // The registry must not keep the address of a destroyed window.
    QCOMPARE(WidgetManager()->getMainWindow(), nullptr);
    QEventLoop loop;
    // 7 is an arbitrary exit code: a loop ended early by a kept quit request would not return it.
    QTimer::singleShot(10, &loop, [&loop] { loop.exit(7); });
    QCOMPARE(loop.exec(), 7);
}

void TestMainWindowEvents::bridge_data()
{
    QTest::addColumn<int>("row");
    // The position in this list is the case number in the switch of bridge, 0 to 14. A row added
    // in the middle shifts the ones after it, and the switch has to follow.
    const char* rows[] = {"refreshView",       "refreshUndoRedoActions", "startExit",
                          "setBlockViewDrawing", "zoomViewToFit",        "zoomViewToSimulationMask",
                          "getActiveViewId",   "getActiveSimulationId",  "refreshDockWidgets",
                          "SlotTerminalRun",   "setStatusbarText",       "setActivePaneMouseMode",
                          "getViewCamera / setViewCamera", "saveViewToJson / loadViewFromJson",
                          "loadViewCameraBytes"};
    for (int i = 0; i < int(std::size(rows)); ++i)
        QTest::newRow(rows[i]) << i;
}

void TestMainWindowEvents::bridge()
{
    QFETCH(int, row);
    auto window = makeWindow();
    IMainWindowBridge* bridge = WidgetManager()->getMainWindow();
    QVERIFY(bridge == static_cast<IMainWindowBridge*>(window.get()));
    COglViewer* viewer = pane(window.get());
    COpenGLDrawer* surface = viewer->m_pOglDrawer;
    CTestSimulation* simulation = CTestSimulation::createRegistered(1);
    SimulationManager()->setActiveSimulationId(1, simulation->getId());
    // Something to fit to, for the zoom rows only: the view does not paint it.
    const SOwned cube{row == 4 || row == 5 ? new CThicknessSelectable(simulation->getId(), 1) : nullptr};
    const SCamera odd = oddCamera();

    switch (row) {
    case 0: {

        // A hidden view swaps no frames, so the window has to be shown for this row.
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Starts after the exposure, so the frames of the first show that are already done are not
        // counted.
        QSignalSpy swaps(surface, &QOpenGLWidget::frameSwapped);
        WidgetManager()->refreshView(1, true, true);
        QTRY_VERIFY(!swaps.isEmpty());
        break;
    }
    case 1:
        bridge->refreshUndoRedoActions();
        break;
    case 2:
        WidgetManager()->startExit(false);
        QVERIFY(!SimulationManager()->getViewIdList().contains(1));
        // The registry gives the window up as soon as the exit starts, although the object itself
        // lives on to the end of the case.
        QCOMPARE(WidgetManager()->getMainWindow(), nullptr);
        break;
    case 3:
        // Blocks by simulation id and releases by view id: both ways have to end at the same
        // surface.
        WidgetManager()->blockSimulationViewDrawing(simulation->getId(), true);
        QVERIFY(!surface->updatesEnabled());
        WidgetManager()->blockViewDrawing(1, false);
        QVERIFY(surface->updatesEnabled());
        break;
    case 4:
    case 5: {
        surface->setCamera(odd, 0);
        const QByteArray placed = surface->getCamera().toByteArray();
        // Both rows share the check. One goes through the registry, the other calls the bridge
        // directly with the simulation's id.
        if (row == 4)
            WidgetManager()->zoomViewToFit(1);
        else
            bridge->zoomViewToSimulationMask(1, simulation->getId(), -1);
        QVERIFY(surface->getCamera().toByteArray() != placed);
        break;
    }
    case 6:
        QCOMPARE(WidgetManager()->getActiveViewId(), qint64(1));
        break;
    case 7:
        QCOMPARE(WidgetManager()->getActiveSimulationId(), simulation->getId());
        // A view that does not exist has no active simulation, and -1 says so.
        QCOMPARE(bridge->getActiveSimulationId(2), qint64(-1));
        break;
    case 8: {
        QSignalSpy refreshes(window.get(), &CMainWindow::SignalRefreshDockWidgets);
        WidgetManager()->refreshDockTitle();
        QCOMPARE(refreshes.size(), 1);
        break;
    }
    case 9: {
        // A dock counts as visible only while its window is shown too.
        window->show();
        WidgetManager()->showTerminal();
        bool shown = false;
        for (CDockWidget* dock : window->getDockWidgetList())
            shown = shown || (dock->isVisible() && QString(dock->metaObject()->className()) == "CTerminalDockWidget");
        QVERIFY(shown);
        break;
    }
    case 10:
        WidgetManager()->setStatusBar("Reading grid");
        QCOMPARE(window->statusBar()->currentMessage(), QString("Reading grid"));
        break;
    case 11: {
        QSignalSpy modes(viewer, &COglViewer::SignalModeIn);
        WidgetManager()->setOGLMouseMode(OGL_MOUSE_ZOOM_BOX);
        QCOMPARE(modes.size(), 1);
        QCOMPARE(modes[0][0].value<OglMouseMode_e>(), OGL_MOUSE_ZOOM_BOX);
        break;
    }
    case 12: {
        SCamera camera;
        DVector3D pivot;
        // View 2 does not exist: reading and setting both report false instead of using view 1.
        QVERIFY(!bridge->getViewCamera(2, camera, pivot));
        QVERIFY(!bridge->setViewCamera(2, odd, DVector3D(1, 2, 3)));
        QVERIFY(bridge->setViewCamera(1, odd, DVector3D(1, 2, 3)));
        QVERIFY(bridge->getViewCamera(1, camera, pivot));
        QCOMPARE(camera.viewMatrix, odd.viewMatrix);
        QCOMPARE(pivot.z, 3.0);
        break;
    }
    case 13: {
        QJsonObject json;
        QVERIFY(!bridge->saveViewToJson(2, json));
        viewer->setCamera(odd, 0);
        QVERIFY(bridge->saveViewToJson(1, json));
        QVERIFY(json.contains("camera") && json.contains("rotationPoint"));
        // A default camera is set between saving and loading, so the old matrix can come back only
        // from the JSON object.
        viewer->setCamera(SCamera(), 0);
        QVERIFY(bridge->loadViewFromJson(1, json));
        QCOMPARE(viewer->getCamera().viewMatrix, odd.viewMatrix);
        QVERIFY(!bridge->loadViewFromJson(2, json));
        break;
    }
    case 14: {
        viewer->setCamera(odd, 0);
        const QByteArray bytes = viewer->saveToByteArray();
        // The full record. The next load gets its first 100 bytes and has to refuse them, after
        // which the complete one is accepted.
        QCOMPARE(bytes.size(), 332);
        viewer->setCamera(SCamera(), 0);
        QVERIFY(!bridge->loadViewCameraBytes(1, bytes.left(100)));
        QVERIFY(bridge->loadViewCameraBytes(1, bytes));
        QCOMPARE(viewer->getCamera().viewMatrix, odd.viewMatrix);
        QVERIFY(!bridge->loadViewCameraBytes(2, bytes));
        break;
    }
    }
}

void TestMainWindowEvents::displayFileCameraComesBack()
{
    auto window = makeWindow();
    COglViewer* viewer = pane(window.get());
    CTestSimulation* simulation = CTestSimulation::createRegistered(1);
    const SCamera odd = oddCamera();
    viewer->setCamera(odd, 0);
    // The pivot is set apart from the camera, and the bytes taken next serve as the measure for
    // both.
    viewer->m_pOglDrawer->setRotationPivot(DVector3D(4, 5, 6));
    const QByteArray expected = viewer->saveToByteArray();

    QTemporaryDir folder;
    const QString path = folder.filePath("view.disp");
    QVERIFY(CDisplayStateFile::writeFile(path, CDisplayStateFile::buildForSimulation(simulation, 1, false)));
    viewer->setCamera(SCamera(), 0);
    viewer->m_pOglDrawer->setRotationPivot(DVector3D(0, 0, 0));
    // Makes sure that the reset above changed something; otherwise the last comparison would pass
    // without any load.
    QVERIFY(viewer->saveToByteArray() != expected);

    // The import calls this with the display part of the file, and the simulation does the actual
    // loading.
    const auto loadJson = [simulation](const QJsonObject& display, qint64 viewId, double version) {
        return simulation->loadDispFromJson(display, viewId, version);
    };
    QVERIFY(CDisplayStateFile::importIntoSimulation(simulation, path, 1, loadJson, nullptr));
    QCOMPARE(viewer->saveToByteArray(), expected);
}

void TestMainWindowEvents::viewPaintsOncePerFrame()
{
    // Each frame the window shows costs the view one paint: at the first
    // show and after a resize, the paint QOpenGLWidget makes inside the
    // resize is left to the window's repaint, which follows before anything
    // is composed.
    auto window = makeWindow();
    COpenGLDrawer* view = pane(window.get())->m_pOglDrawer;
    // Per swapped frame: the paints so far and those made before the
    // view's last resize that came after the first frame (-1 before it).
    struct SSwap
    {
        qint64 paints;
        qint64 paintsAtResize;
    };
    QVector<SSwap> swaps;
    CResizeWatch resizes(view);
    connect(view, &QOpenGLWidget::frameSwapped, this,
            [&] { swaps.append({view->m_nPaintCount, resizes.m_nPaintsAtResize}); });
    // The connection was made before the window is shown, so the very first frame is in the list
    // as well.
    window->showInitial();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTRY_VERIFY(!swaps.isEmpty());
    QCOMPARE(swaps.first().paints, qint64(1));

    const QSize before = view->size();
    // Watching starts only now, which keeps the resizes of the first show out of the count.
    resizes.m_bWatching = true;
    window->resize(window->size() + QSize(160, 120));
    // Waits for both the new size and a frame with a new paint, since a frame from before the
    // resize may still arrive.
    QTRY_VERIFY(view->size() != before && swaps.last().paints > swaps.first().paints);
    // Leaves time for surplus paints to show up; stopping at the first new frame could miss them.
    QTest::qWait(200);
    for (int i = 1; i < swaps.size(); ++i) {
        const QString at = QString::number(swaps[i].paints);
        // A difference of 0 is allowed, as a frame can be swapped without the view being painted
        // again; 2 would mean a wasted paint.
        QVERIFY2(swaps[i].paints - swaps[i - 1].paints <= 1, qPrintable(at));
        // No frame is composed from the resized framebuffer before it is
        // painted.
        if (swaps[i].paintsAtResize >= 0)
            QVERIFY2(swaps[i].paints > swaps[i].paintsAtResize, qPrintable(at));
    }
}

// Supplies main() with an application object, which the widgets need, and runs the slots above.
QTEST_MAIN(TestMainWindowEvents)
#include "tst_gl_mainwindowevents.moc"
