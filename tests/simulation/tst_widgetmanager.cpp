// Tests of the widget registry: registration rules, requests forwarded to the
// main window or dropped without one, the display mask of the active
// simulation, and the orderly exit with and without a main window.

#include "simulation/mainwindowbridge.h"
#include "simulation/modulemanager.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "support/stubmodule.h"
#include "support/testsimulation.h"

#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <memory>

// The views define the mouse modes; these values are theirs.
enum OglMouseMode_e : qint32
{
    TEST_MODE_SELECT = 0,
    TEST_MODE_ZOOM_BOX = 4
};

namespace tst_widgetmanager {

namespace {

// A main window that writes every request it receives to its log.
class CFakeMainWindow : public QWidget, public IMainWindowBridge
{
public:
    // The flags are logged as 0 or 1, so refreshView(7, false, true) becomes "refresh 7 0 1". The
    // tests compare these texts exactly, so a change of format here has to be matched in the
    // expected logs.
    void refreshView(qint64 viewId, bool immediate, bool updateActions) const override
    {
        m_log << QString("refresh %1 %2 %3").arg(viewId).arg(immediate).arg(updateActions);
    }
    void refreshUndoRedoActions() override { m_log << "undo/redo"; }
    void startExit() override { m_log << "exit"; }
    void setBlockViewDrawing(qint64 viewId, bool block) const override
    {
        m_log << QString("block %1 %2").arg(viewId).arg(block);
    }
    void zoomViewToFit(qint64 viewId) override { m_log << QString("fit %1").arg(viewId); }
    void zoomViewToSimulationMask(qint64 viewId, qint64 simulationId, qint64 mask) override
    {
        m_log << QString("fit %1 to %2 mask %3").arg(viewId).arg(simulationId).arg(mask);
    }
    qint64 getActiveViewId() const override { return m_activeViewId; }
    qint64 getActiveSimulationId(qint64 viewId) const override
    {
        // The check for a negative id matters because m_activeViewId is -1 when no view is active.
        // Without it, asking for view -1 would match and return the stored simulation id.
        return viewId >= 0 && viewId == m_activeViewId ? m_activeSimulationId : -1;
    }
    void refreshDockWidgets() override { m_log << "docks"; }
    void deleteSelection(qint64 viewId, qint64 simulationId) override
    {
        m_log << QString("delete %1 %2").arg(viewId).arg(simulationId);
    }
    void SlotTerminalRun() override { m_log << "terminal"; }
    void SlotOpenSimulation(QString) override {}
    void SlotActiveSimulationChanged() override { m_log << "active"; }
    void SlotUpdatePreferences() override {}
    void SlotShowAnalyzeWindow(bool) override {}
    void setStatusbarText(QString text) override { m_log << "status " + text; }
    void setActivePaneMouseMode(OglMouseMode_e mode) override
    {
        m_log << QString("mode %1").arg(int(mode));
    }
    bool getViewCamera(qint64, SCamera&, DVector3D&) const override { return false; }
    bool setViewCamera(qint64, const SCamera&, const DVector3D&) override { return false; }
    bool saveViewToJson(qint64, QJsonObject&) const override { return false; }
    bool loadViewFromJson(qint64, const QJsonObject&) override { return false; }
    bool loadViewCameraBytes(qint64, const QByteArray&) override { return false; }

    // Mutable because several of the logged requests are const in the interface.
    mutable QStringList m_log;
    qint64 m_activeViewId = -1;
    qint64 m_activeSimulationId = -1;
};

class CTestModule : public CStubModule
{
public:
    CTestModule() : CStubModule(MODULE_PLOT3D, "PLOT3D") {}
    // A mask that tells which simulation it was asked for.
    qint64 getMask(qint64 simulationId) const override { return 0x100 + simulationId; }
};

} // namespace

class TestWidgetManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void registrationRules();
    void withoutMainWindowNothingIsForwarded();
    void requestsReachMainWindow_data();
    void requestsReachMainWindow();
    void maskOfActiveSimulation_data();
    void maskOfActiveSimulation();
    void exitWithoutMainWindow_data();
    void exitWithoutMainWindow();
    void exitWithMainWindow();

private:
    // Registers a simulation of the kind shown in the views, the first view
    // first; returns its id.
    qint64 addSimulation(qint64 moduleType, const QVector<qint64>& viewIds, const QString& displayFile);

    // One window serves all the tests, so its log is cleared after each one. Its active ids are
    // kept, and tests that depend on them set them first.
    CFakeMainWindow m_mainWindow;
};

void TestWidgetManager::initTestCase()
{
    // Only the Plot3D kind gets a module here.
    ModuleManager()->setModuleFactory(MODULE_PLOT3D, [] { return new CTestModule; });
    for (ModuleType_e type : CModuleManager::getCreationOrder()) {
        if (type != MODULE_PLOT3D) {
            // An expected message that does not arrive fails the test, so this also checks that
            // each type without a factory is reported. The expectations have to be in place before
            // createModules runs.
            QTest::ignoreMessage(QtWarningMsg, qPrintable(QString("No module of type %1 could be created").arg(type)));
        }
    }
    ModuleManager()->createModules();
}

void TestWidgetManager::cleanup()
{
    // The tests' clearing hooks point into their own frames.
    WidgetManager()->setClearAnalyzeItems(nullptr);
    // Unregisters the widgets and, if no main window is registered, removes the views as well.
    // With the main window still registered the request goes to it and adds "exit" to the log, so
    // the log is cleared afterwards.
    WidgetManager()->startExit(false);
    m_mainWindow.m_log.clear();
}

qint64 TestWidgetManager::addSimulation(qint64 moduleType, const QVector<qint64>& viewIds,
                                        const QString& displayFile)
{
    auto* simulation = new CTestSimulation;
    simulation->setModuleType(moduleType);
    simulation->setDisplayFilePath(displayFile);
    // The first call registers the new simulation and yields its id, and the loop then shows that
    // same simulation in the other views. The view list must not be empty, since first() needs an
    // element.
    const qint64 id = SimulationManager()->addSimulation(simulation, viewIds.first());
    for (int k = 1; k < viewIds.size(); ++k) {
        SimulationManager()->addSimulation(id, viewIds.at(k), -1);
    }
    return id;
}

void TestWidgetManager::registrationRules()
{
    QWidget first, second;
    CWidgetManager* registry = WidgetManager();
    registry->addWidget(&first, WIDGET_MAIN_WINDOW);
    registry->addWidget(&first, WIDGET_ANALYSIS_WINDOW);
    // A second widget may use a name already taken. The lookup keeps returning the earlier
    // registration until that one is removed, and then finds this one.
    registry->addWidget(&second, WIDGET_MAIN_WINDOW);
    QCOMPARE(registry->getWidget(WIDGET_MAIN_WINDOW), &first);
    // The second registration of the same widget was dropped, name and all.
    QCOMPARE(registry->getWidget(WIDGET_ANALYSIS_WINDOW), nullptr);

    registry->removeWidget(&first);
    QCOMPARE(registry->getWidget(WIDGET_MAIN_WINDOW), &second);
    // Removing a widget that is no longer registered changes nothing, and the entry of the other
    // widget stays.
    registry->removeWidget(&first);
    QCOMPARE(registry->getWidget(WIDGET_MAIN_WINDOW), &second);
    // A main window entry that is no main window forwards nothing.
    QCOMPARE(registry->getMainWindow(), nullptr);
    QCOMPARE(registry->getActiveViewId(), qint64(-1));
    // The widget is a local, so it leaves the registry before it is destroyed.
    registry->removeWidget(&second);
}

void TestWidgetManager::withoutMainWindowNothingIsForwarded()
{
    // Registered under another name, the window is not the main window.
    m_mainWindow.m_activeViewId = 1;
    // The window is given real active ids on purpose. If the registry asked it despite its other
    // name, the queries below would return these values instead of -1.
    m_mainWindow.m_activeSimulationId = addSimulation(MODULE_PLOT3D, {1}, QString());
    CWidgetManager* registry = WidgetManager();
    registry->addWidget(&m_mainWindow, WIDGET_ANALYSIS_WINDOW);

    // Each forwarding request is made once. The simulation has no display file, so the two
    // conditional fits are not held back for that reason and only the missing main window stops
    // them.
    registry->refreshView(-1, true, true);
    registry->blockViewDrawing(1, true);
    registry->blockSimulationViewDrawing(m_mainWindow.m_activeSimulationId, true);
    registry->zoomViewToFit(1);
    registry->zoomSimulationViewsToFitIfNoDisplayLoaded(m_mainWindow.m_activeSimulationId);
    registry->zoomSimulationViewsToMaskIfNoDisplayLoaded(m_mainWindow.m_activeSimulationId, 4);
    registry->refreshDockTitle();
    registry->showTerminal();
    registry->activeSimulationChanged();
    registry->setStatusBar("text");
    registry->setOGLMouseMode(TEST_MODE_ZOOM_BOX);

    QCOMPARE(m_mainWindow.m_log, QStringList());
    QCOMPARE(registry->getWidget(WIDGET_MAIN_WINDOW), nullptr);
    QCOMPARE(registry->getActiveViewId(), qint64(-1));
    QCOMPARE(registry->getActiveSimulationId(), qint64(-1));
    // Without a main window there is no active simulation to ask a module about, so the mask is 0.
    QCOMPARE(registry->getMask(), qint64(0));
}

void TestWidgetManager::requestsReachMainWindow_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QStringList>("log");

    // Simulation "shown" is in views 3 and 1 (the registry lists them
    // ascending), "loaded" in view 2 with a display file imported; "gone" is
    // not registered.
    QTest::newRow("refresh view") << "refresh" << QStringList{"refresh 7 0 1"};
    // The view id -1 is passed on unchanged and not expanded into a list of views.
    QTest::newRow("block one view") << "block view" << QStringList{"block -1 1"};
    QTest::newRow("block a simulation's views") << "block simulation"
                                                << QStringList{"block 1 0", "block 3 0"};
    QTest::newRow("fit one view") << "fit view" << QStringList{"fit 2"};
    QTest::newRow("fit a simulation's views") << "fit shown" << QStringList{"fit 1", "fit 3"};
    QTest::newRow("display loaded: no fit") << "fit loaded" << QStringList();
    QTest::newRow("unregistered: fits what the registry lists") << "fit gone" << QStringList();
    // The simulation id is known only at run time, so S stands for it here and the test replaces
    // it before comparing.
    QTest::newRow("fit to mask") << "mask shown" << QStringList{"fit 1 to S mask 6", "fit 3 to S mask 6"};
    QTest::newRow("display loaded: no mask fit") << "mask loaded" << QStringList();
    QTest::newRow("dock titles") << "docks" << QStringList{"docks"};
    QTest::newRow("terminal") << "terminal" << QStringList{"terminal"};
    QTest::newRow("active simulation") << "active" << QStringList{"active"};
    QTest::newRow("status bar") << "status" << QStringList{"status Reading grid"};
    QTest::newRow("mouse mode") << "mode" << QStringList{"mode 4"};
}

void TestWidgetManager::requestsReachMainWindow()
{
    QFETCH(QString, request);
    QFETCH(QStringList, log);

    // The views are given as 3, 1 while the expected logs name 1 before 3, so the rows also check
    // that the order comes from the registry and not from the order of adding.
    const qint64 shown = addSimulation(MODULE_PLOT3D, {3, 1}, QString());
    // The display path is what sets this simulation apart from "shown" for the conditional fits:
    // because it is not empty, they are skipped.
    const qint64 loaded = addSimulation(MODULE_PLOT3D, {2}, "/tmp/case~display.disp");
    const qint64 gone = loaded + 1000;
    CWidgetManager* registry = WidgetManager();
    // The window is registered after the simulations are added, so the log can hold only what the
    // request below causes.
    registry->addWidget(&m_mainWindow, WIDGET_MAIN_WINDOW);

    if (request == "refresh") {
        registry->refreshView(7, false, true);
    } else if (request == "block view") {
        registry->blockViewDrawing(-1, true);
    } else if (request == "block simulation") {
        registry->blockSimulationViewDrawing(shown, false);
    } else if (request == "fit view") {
        registry->zoomViewToFit(2);
    } else if (request == "fit shown") {
        registry->zoomSimulationViewsToFitIfNoDisplayLoaded(shown);
    } else if (request == "fit loaded") {
        registry->zoomSimulationViewsToFitIfNoDisplayLoaded(loaded);
    } else if (request == "fit gone") {
        registry->zoomSimulationViewsToFitIfNoDisplayLoaded(gone);
    } else if (request == "mask shown") {
        registry->zoomSimulationViewsToMaskIfNoDisplayLoaded(shown, 6);
    } else if (request == "mask loaded") {
        registry->zoomSimulationViewsToMaskIfNoDisplayLoaded(loaded, 6);
    } else if (request == "docks") {
        registry->refreshDockTitle();
    } else if (request == "terminal") {
        registry->showTerminal();
    } else if (request == "active") {
        registry->activeSimulationChanged();
    } else if (request == "status") {
        registry->setStatusBar("Reading grid");
    } else if (request == "mode") {
        registry->setOGLMouseMode(TEST_MODE_ZOOM_BOX);
    }
    // The spaces around S keep the replacement from touching other text. With id 12, "fit 1 to S
    // mask 6" becomes "fit 1 to 12 mask 6".
    log.replaceInStrings(" S ", QString(" %1 ").arg(shown));
    QCOMPARE(m_mainWindow.m_log, log);
}

void TestWidgetManager::maskOfActiveSimulation_data()
{
    QTest::addColumn<qint64>("moduleType");
    QTest::addColumn<bool>("registered");
    QTest::addColumn<bool>("activeView");
    QTest::addColumn<bool>("expectMask");

    QTest::newRow("module of the simulation's kind answers") << qint64(MODULE_PLOT3D) << true << true << true;
    // Only the Plot3D kind got a module in initTestCase, so a registered and active simulation of
    // this kind still has nobody to answer for its mask.
    QTest::newRow("no module of that kind") << qint64(MODULE_NUBRA) << true << true << false;
    QTest::newRow("active id not registered") << qint64(MODULE_PLOT3D) << false << true << false;
    QTest::newRow("no active simulation") << qint64(MODULE_PLOT3D) << true << false << false;
}

void TestWidgetManager::maskOfActiveSimulation()
{
    QFETCH(qint64, moduleType);
    QFETCH(bool, registered);
    QFETCH(bool, activeView);
    QFETCH(bool, expectMask);

    const qint64 id = addSimulation(moduleType, {5}, QString());
    m_mainWindow.m_activeViewId = activeView ? 5 : -1;
    // The window may report an id that the simulation registry does not know. The offset of 1000
    // produces such an id, and the mask then has to be 0.
    m_mainWindow.m_activeSimulationId = registered ? id : id + 1000;
    WidgetManager()->addWidget(&m_mainWindow, WIDGET_MAIN_WINDOW);

    QCOMPARE(WidgetManager()->getActiveViewId(), m_mainWindow.m_activeViewId);
    // The test module adds the id to 0x100, so for id 4 the expected mask is 0x104. This proves
    // that the active simulation's own id reached the module.
    QCOMPARE(WidgetManager()->getMask(), expectMask ? 0x100 + id : qint64(0));
}

void TestWidgetManager::exitWithoutMainWindow_data()
{
    QTest::addColumn<bool>("quit");
    QTest::addColumn<int>("exitCode");

    // The exit code shows who ended the loop: 7 comes from the fallback timer below, 0 from
    // startExit itself.
    QTest::newRow("batch command: event loop goes on") << false << 7;
    QTest::newRow("quit: event loop ends with 0") << true << 0;
}

void TestWidgetManager::exitWithoutMainWindow()
{
    QFETCH(bool, quit);
    QFETCH(int, exitCode);

    addSimulation(MODULE_PLOT3D, {11, 12}, QString());
    addSimulation(MODULE_NUBRA, {13}, QString());
    // A view without any simulation is added too, since the exit has to remove empty views as well
    // as filled ones.
    SimulationManager()->addViewId(14);
    QWidget analysis;
    WidgetManager()->addWidget(&analysis, WIDGET_ANALYSIS_WINDOW);
    int cleared = 0;
    WidgetManager()->setClearAnalyzeItems([&cleared] { ++cleared; });

    // The exit is queued to run inside the event loop, because a quit requested before exec has
    // started would have no effect on it.
    QTimer::singleShot(0, [quit] { WidgetManager()->startExit(quit); });
    // Ends the loop later unless the exit has ended it already.
    QTimer fallback;
    fallback.setSingleShot(true);
    connect(&fallback, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    // The 200 ms leave the queued exit time to run first. In the quit row the loop ends before
    // that, and the timer is destroyed with this frame, so it cannot end a later loop.
    fallback.start(200);
    QCOMPARE(QCoreApplication::exec(), exitCode);

    QCOMPARE(cleared, 1);
    // With no main window to do it, startExit itself has removed views 11 to 14, whether or not it
    // also ended the loop.
    QCOMPARE(SimulationManager()->getViewIdList(), QVector<qint64>());
    // The exit unregisters the other widgets too. Here the widget is a local that is about to be
    // destroyed, so no pointer to it may remain.
    QCOMPARE(WidgetManager()->getWidget(WIDGET_ANALYSIS_WINDOW), nullptr);
}

void TestWidgetManager::exitWithMainWindow()
{
    addSimulation(MODULE_PLOT3D, {21}, QString());
    QWidget analysis;
    WidgetManager()->addWidget(&analysis, WIDGET_ANALYSIS_WINDOW);
    WidgetManager()->addWidget(&m_mainWindow, WIDGET_MAIN_WINDOW);
    int cleared = 0;
    WidgetManager()->setClearAnalyzeItems([&cleared] { ++cleared; });

    WidgetManager()->startExit(false);
    // The main window removes its views itself.
    QCOMPARE(m_mainWindow.m_log, QStringList{"exit"});
    // View 21 survives this exit. The main window is unregistered by then, so the startExit call
    // in cleanup takes the other path and removes the view.
    QVERIFY(SimulationManager()->getViewIdList().contains(21));
    // The clearing hook runs once on this path too, as it does without a main window.
    QCOMPARE(cleared, 1);
    QCOMPARE(WidgetManager()->getWidget(WIDGET_MAIN_WINDOW), nullptr);
    QCOMPARE(WidgetManager()->getWidget(WIDGET_ANALYSIS_WINDOW), nullptr);
    // After the exit the main window is no longer registered, so this refresh is dropped and the
    // log still holds only "exit".
    WidgetManager()->refreshView(-1, true, true);
    QCOMPARE(m_mainWindow.m_log, QStringList{"exit"});
}

} // namespace tst_widgetmanager

using tst_widgetmanager::TestWidgetManager;

QTEST_MAIN(TestWidgetManager)
#include "tst_widgetmanager.moc"
