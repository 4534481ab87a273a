// Tests of the module base: mask indices, actions and their parents, toolbars
// with their toggle actions kept in step, hiding a module's whole interface,
// and what the module still deletes at the end.

#include "model/gridmanager.h"
#include "model/solutionmanager.h"
#include "simulation/moduleinterface.h"
#include "simulation/widgetmanager.h"
#include "support/stubmodule.h"

#include <QAction>
#include <QDockWidget>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <limits>
#include <memory>

// The dock base lives above the simulation folder; the module base only
// needs it to be a widget.
class CDockWidget : public QDockWidget
{
};

namespace {

class CTestModule : public CStubModule
{
public:
    CTestModule() : CStubModule(MODULE_PLOT3D, "PLOT3D") {}

    // Everything a module brings to the main window, one of each.
    void initializeData() override
    {
        m_menu = addMenu("Plot3D");
        m_toolbar = addToolbar("Plot3D Toolbar", Qt::LeftToolBarArea, "Plot3D");
        m_action = addAction("Open");
        m_dock = new CDockWidget;
        addDockWidget(m_dock);
        m_importActionList.append(new QAction("Import", this));
        m_exportActionList.append(new QAction("Export", this));
    }

    // Shows what hideWidgets hid, the way a module would.
    void showWidgets(qint64) override
    {
        m_menu->menuAction()->setVisible(true);
        for (QAction* action : m_actionList + m_importActionList + m_exportActionList) {
            action->setVisible(true);
        }
        m_toolbar->setVisible(true);
        m_dock->show();
    }

    QMenu* m_menu = nullptr;
    QToolBar* m_toolbar = nullptr;
    QAction* m_action = nullptr;
    CDockWidget* m_dock = nullptr;
};

} // namespace

class TestModuleInterface : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void getMaskIndex_data();
    void getMaskIndex();
    void addAction_data();
    void addAction();
    void actionParentIsRegisteredMainWindow();
    void toolbarAndToggleActionKeptInStep();
    void hideWidgetsHidesEverything();
    void deletionSchedulesOnlyLivingActions();
    void defaultsOfTheContract();
    void clearsBothFileClassificationCaches();

private:
    std::unique_ptr<QWidget> m_mainWindow;
};

void TestModuleInterface::cleanup()
{
    if (m_mainWindow) {
        WidgetManager()->removeWidget(m_mainWindow.get());
        m_mainWindow.reset();
    }
}

void TestModuleInterface::getMaskIndex_data()
{
    QTest::addColumn<qint64>("mask");
    QTest::addColumn<qint64>("index");

    QTest::newRow("1") << qint64(1) << qint64(0);
    QTest::newRow("2") << qint64(2) << qint64(1);
    QTest::newRow("128") << qint64(128) << qint64(7);
    QTest::newRow("2^62") << (qint64(1) << 62) << qint64(62);
    QTest::newRow("0") << qint64(0) << qint64(-1);
    QTest::newRow("3, two bits") << qint64(3) << qint64(-1);
    QTest::newRow("-4, negative") << qint64(-4) << qint64(-1);
    QTest::newRow("2^62 + 1") << (qint64(1) << 62) + 1 << qint64(-1);
    QTest::newRow("largest 64-bit value") << std::numeric_limits<qint64>::max() << qint64(-1);
}

void TestModuleInterface::getMaskIndex()
{
    QFETCH(qint64, mask);
    QFETCH(qint64, index);
    CTestModule module;
    QCOMPARE(module.getMaskIndex(mask), index);
}

void TestModuleInterface::addAction_data()
{
    QTest::addColumn<bool>("withIcon");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("expectedToolTip");

    QTest::newRow("icon and tool tip") << true << "Opens a file" << "Opens a file";
    QTest::newRow("empty tool tip takes the text") << true << "" << "Open";
    QTest::newRow("no icon path") << false << "Opens a file" << "Opens a file";
}

void TestModuleInterface::addAction()
{
    QFETCH(bool, withIcon);
    QFETCH(QString, toolTip);
    QFETCH(QString, expectedToolTip);

    QTemporaryDir dir;
    const QString iconPath = dir.filePath("open.png");
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(iconPath));

    CTestModule module;
    QAction* action = module.addAction(withIcon ? iconPath : QString(), "Open", toolTip);
    QCOMPARE(action->text(), QString("Open"));
    QCOMPARE(action->toolTip(), expectedToolTip);
    QCOMPARE(action->icon().isNull(), !withIcon);
    if (withIcon) {
        QCOMPARE(action->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
    }
    // Without a registered main window the action belongs to the module.
    QCOMPARE(action->parent(), nullptr);
    QCOMPARE(module.addAction("Close")->toolTip(), QString("Close"));
}

void TestModuleInterface::actionParentIsRegisteredMainWindow()
{
    CTestModule module;
    QAction* before = module.addAction("Before");
    m_mainWindow = std::make_unique<QWidget>();
    QWidget analysis;
    WidgetManager()->addWidget(&analysis, WIDGET_ANALYSIS_WINDOW);
    WidgetManager()->addWidget(m_mainWindow.get(), WIDGET_MAIN_WINDOW);
    QAction* after = module.addAction("After");
    WidgetManager()->removeWidget(&analysis);

    QCOMPARE(before->parent(), nullptr);
    QCOMPARE(after->parent(), m_mainWindow.get());
}

void TestModuleInterface::toolbarAndToggleActionKeptInStep()
{
    CTestModule module;
    QToolBar* toolbar = module.addToolbar("Create Toolbar", Qt::TopToolBarArea, "Create");
    std::unique_ptr<QToolBar> owner(toolbar);

    QCOMPARE(toolbar->windowTitle(), QString("Create Toolbar"));
    QCOMPARE(toolbar->objectName(), QString("CreateToolbar"));
    QCOMPARE(toolbar->parent(), nullptr);
    QCOMPARE(module.getToolbarList(), QVector<QToolBar*>({toolbar}));
    QCOMPARE(module.getToolbarAreaList(), QVector<Qt::ToolBarArea>({Qt::TopToolBarArea}));
    QCOMPARE(module.getToolbarToggleActionList().size(), 1);
    QAction* toggle = module.getToolbarToggleActionList().first();
    QCOMPARE(toggle->text(), QString("Create"));
    QCOMPARE(toggle->toolTip(), QString("Create"));
    QVERIFY(toggle->isCheckable());
    QVERIFY(toggle->isChecked());

    toolbar->show();
    QVERIFY(toggle->isChecked());
    toolbar->hide();
    QVERIFY(!toggle->isChecked());
    toggle->setChecked(true);
    QVERIFY(toolbar->isVisible());
    toggle->setChecked(false);
    QVERIFY(!toolbar->isVisible());
    toolbar->show();
    QVERIFY(toggle->isChecked());
}

void TestModuleInterface::hideWidgetsHidesEverything()
{
    CTestModule module;
    module.initializeData();
    std::unique_ptr<QMenu> menu(module.m_menu);
    std::unique_ptr<QToolBar> toolbar(module.m_toolbar);
    std::unique_ptr<CDockWidget> dock(module.m_dock);
    module.showWidgets(-1);

    const QVector<QAction*> actions = {module.m_menu->menuAction(), module.m_action,
                                       module.getToolbarToggleActionList().first(),
                                       module.getImportActionList().first(),
                                       module.getExportActionList().first()};
    for (QAction* action : actions) {
        QVERIFY2(action->isVisible(), qPrintable(action->text()));
    }
    QVERIFY(toolbar->isVisible());
    QVERIFY(dock->isVisible());
    QCOMPARE(module.getDockWidgetList(), QVector<CDockWidget*>({dock.get()}));

    module.hideWidgets();
    for (QAction* action : actions) {
        QVERIFY2(!action->isVisible(), qPrintable(action->text()));
    }
    QVERIFY(!toolbar->isVisible());
    QVERIFY(!dock->isVisible());

    module.showWidgets(-1);
    for (QAction* action : actions) {
        QVERIFY2(action->isVisible(), qPrintable(action->text()));
    }
    QVERIFY(toolbar->isVisible());
    QVERIFY(dock->isVisible());
}

void TestModuleInterface::deletionSchedulesOnlyLivingActions()
{
    auto module = std::make_unique<CTestModule>();
    QPointer<QAction> own = module->addAction("Own");
    QPointer<QToolBar> toolbar = module->addToolbar("Toolbar", Qt::TopToolBarArea, "Toggle");
    QPointer<QAction> toggle = module->getToolbarToggleActionList().first();
    m_mainWindow = std::make_unique<QWidget>();
    WidgetManager()->addWidget(m_mainWindow.get(), WIDGET_MAIN_WINDOW);
    QPointer<QAction> windows = module->addAction("Window's");

    // The main window goes first at exit and takes its children along.
    WidgetManager()->removeWidget(m_mainWindow.get());
    m_mainWindow.reset();
    QVERIFY(windows.isNull());

    module.reset();
    QVERIFY(!own.isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(own.isNull());
    QVERIFY(toggle.isNull());
    // Toolbars are not the module's to delete.
    QVERIFY(!toolbar.isNull());
    delete toolbar.data();
}

void TestModuleInterface::defaultsOfTheContract()
{
    CTestModule module;
    int argc = 0;
    QCOMPARE(module.startWithArguments(*qApp, argc, nullptr), 1);
    QCOMPARE(module.startNewSimulation(), qint64(-1));
    QCOMPARE(module.startOpenSimulation("x.orvel", -1), qint64(-1));
    QCOMPARE(module.startAnalyzeSimulation("x", -1), qint64(-1));
    QCOMPARE(module.startLoadSimulation(QByteArray("x"), -1), qint64(-1));
    QVERIFY(!module.canStartNewSimulation());
    QVERIFY(!module.canOpenSimulation());
    QVERIFY(!module.canAnalyzeSimulation());
    QVERIFY(!module.startSaveSimulation("x.orvel", 1));
    QVERIFY(!module.hasPreferencesWidget());
    QVERIFY(module.getIsPreferencesWidgetValid(nullptr));
    // No main window is registered: no active view or simulation.
    QCOMPARE(module.getActiveViewId(), qint64(-1));
    QCOMPARE(module.getActiveSimulationId(), qint64(-1));
    QCOMPARE(module.getActiveSimulation(), nullptr);
}

void TestModuleInterface::clearsBothFileClassificationCaches()
{
    const QString gridPath = "/data/case.xyz";
    const QString solutionPath = "/data/case.q";
    GridManager()->setCachedFileType(gridPath, FILETYPE_CGNS_STRUCTURED);
    SolutionManager()->setCachedFileType(solutionPath, FILETYPE_CGNS_STRUCTURED);
    FileType_e type = FILETYPE_NONE;
    QVERIFY(GridManager()->getCachedFileType(gridPath, type));
    QVERIFY(SolutionManager()->getCachedFileType(solutionPath, type));

    CTestModule().clearFileClassificationCaches();
    QVERIFY(!GridManager()->getCachedFileType(gridPath, type));
    QVERIFY(!SolutionManager()->getCachedFileType(solutionPath, type));
}

QTEST_MAIN(TestModuleInterface)
#include "tst_moduleinterface.moc"
