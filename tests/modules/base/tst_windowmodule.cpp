// Tests of the base of the modules with widgets: actions and their parents,
// toolbars with their toggle actions kept in step, hiding a module's whole
// interface, and what the module still deletes at the end.

#include "modules/base/windowmodule.h"
#include "simulation/support/stubmodule.h"
#include "simulation/widgetmanager.h"

#include <QAction>
#include <QDockWidget>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <memory>

// The dock base lives above this folder; the module base only needs it to be
// a widget.
class CDockWidget : public QDockWidget
{
};

using CWindowStubModule = CStubModuleOf<CWindowModule>;

namespace {

// A module small enough to check piece by piece. initializeData keeps a raw pointer to what it
// makes, and nothing here deletes the menu, the toolbar or the dock, so a test that calls it has
// to take those three over.
class CTestModule : public CWindowStubModule
{
public:
    CTestModule() : CWindowStubModule(MODULE_PLOT3D, "PLOT3D") {}

    // Everything a module brings to the main window, one of each.
    void initializeData() override
    {
        m_menu = addMenu("Plot3D");
        m_toolbar = addToolbar("Plot3D Toolbar", Qt::LeftToolBarArea, "Plot3D");
        m_action = addAction("Open");
        m_dock = new CDockWidget;
        addDockWidget(m_dock);
        // Children of the module, so QObject deletes them with it if nothing else has done so
        // before.
        m_importActionList.append(new QAction("Import", this));
        m_exportActionList.append(new QAction("Export", this));
    }

    // Shows what hideWidgets hid, the way a module would.
    void showWidgets(qint64) override
    {
        // A menu's entry is shown and hidden through its menuAction; setVisible on the QMenu
        // itself would open it as a popup.
        m_menu->menuAction()->setVisible(true);
        for (QAction* action : m_actionList + m_importActionList + m_exportActionList) {
            action->setVisible(true);
        }
        m_toolbar->setVisible(true);
        m_dock->show();
    }

    // Null until initializeData has run; showWidgets uses the menu, toolbar and dock pointers
    // unchecked, so it must come after.
    QMenu* m_menu = nullptr;
    QToolBar* m_toolbar = nullptr;
    QAction* m_action = nullptr;
    CDockWidget* m_dock = nullptr;
};

} // namespace

// WidgetManager() is shared by all tests in this program, so a main window registered by one test
// would change the action parents seen by the next unless cleanup() takes it out.
class TestWindowModule : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void addAction_data();
    void addAction();
    void actionParentIsRegisteredMainWindow();
    void toolbarAndToggleActionKeptInStep();
    void hideWidgetsHidesEverything();
    void deletionSchedulesOnlyLivingActions();

private:
    // A member and not a local, because a failing QCOMPARE returns from the test at once and
    // cleanup() must still be able to unregister the window. Null in tests that need none.
    std::unique_ptr<QWidget> m_mainWindow;
};

void TestWindowModule::cleanup()
{
    // QtTest calls this after each test and data row, failed ones too. The window is unregistered
    // while it still lives, so the manager isn't left holding a dangling pointer.
    if (m_mainWindow) {
        WidgetManager()->removeWidget(m_mainWindow.get());
        m_mainWindow.reset();
    }
}

void TestWindowModule::addAction_data()
{
    QTest::addColumn<bool>("withIcon");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("expectedToolTip");

    QTest::newRow("icon and tool tip") << true << "Opens a file" << "Opens a file";
    // QAction gives its text as the tool tip when none is set, so "" comes back as "Open".
    QTest::newRow("empty tool tip takes the text") << true << "" << "Open";
    QTest::newRow("no icon path") << false << "Opens a file" << "Opens a file";
}

void TestWindowModule::addAction()
{
    QFETCH(bool, withIcon);
    QFETCH(QString, toolTip);
    QFETCH(QString, expectedToolTip);

    QTemporaryDir dir;
    // A real PNG on disk, so that the row with an icon goes through the actual loading from a
    // path.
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
        // An icon made from an unreadable path can still be non-null, so only a pixel shows that
        // the file was loaded. PNG is lossless, so the red matches exactly.
        QCOMPARE(action->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
    }
    // Without a registered main window the action belongs to the module.
    QCOMPARE(action->parent(), nullptr);
    QCOMPARE(module.addAction("Close")->toolTip(), QString("Close"));
}

void TestWindowModule::actionParentIsRegisteredMainWindow()
{
    // The parent is looked up when addAction runs: "Before" stays without one although a main
    // window is registered later. The analysis window is registered first, to show that the lookup
    // goes by the widget's role and not by order.
    CTestModule module;
    QAction* before = module.addAction("Before");
    m_mainWindow = std::make_unique<QWidget>();
    QWidget analysis;
    WidgetManager()->addWidget(&analysis, WIDGET_ANALYSIS_WINDOW);
    WidgetManager()->addWidget(m_mainWindow.get(), WIDGET_MAIN_WINDOW);
    QAction* after = module.addAction("After");
    // Done ahead of the checks, as a failing one would return and leave the manager pointing at a
    // destroyed local.
    WidgetManager()->removeWidget(&analysis);

    QCOMPARE(before->parent(), nullptr);
    QCOMPARE(after->parent(), m_mainWindow.get());
}

void TestWindowModule::toolbarAndToggleActionKeptInStep()
{
    CTestModule module;
    QToolBar* toolbar = module.addToolbar("Create Toolbar", Qt::TopToolBarArea, "Create");
    // The toolbar has no parent and the module doesn't delete it, so the test owns it. Declared
    // after the module, it is destroyed first.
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
    // Now the other direction, the action driving the toolbar. Setting a state that already holds
    // emits no toggled signal, so the two can follow each other without looping.
    toggle->setChecked(true);
    QVERIFY(toolbar->isVisible());
    toggle->setChecked(false);
    QVERIFY(!toolbar->isVisible());
    toolbar->show();
    QVERIFY(toggle->isChecked());
}

void TestWindowModule::hideWidgetsHidesEverything()
{
    CTestModule module;
    module.initializeData();
    // With no main window registered these have no other owner here; being declared after the
    // module, they go before it.
    std::unique_ptr<QMenu> menu(module.m_menu);
    std::unique_ptr<QToolBar> toolbar(module.m_toolbar);
    std::unique_ptr<CDockWidget> dock(module.m_dock);
    // A toolbar or dock that was not shown yet counts as invisible, so without this the checks
    // after hideWidgets would pass for nothing.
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

void TestWindowModule::deletionSchedulesOnlyLivingActions()
{
    auto module = std::make_unique<CTestModule>();
    // QPointer turns null when its object is destroyed, which is how the test sees who is gone and
    // when.
    QPointer<QAction> own = module->addAction("Own");
    QPointer<QToolBar> toolbar = module->addToolbar("Toolbar", Qt::TopToolBarArea, "Toggle");
    QPointer<QAction> toggle = module->getToolbarToggleActionList().first();
    m_mainWindow = std::make_unique<QWidget>();
    WidgetManager()->addWidget(m_mainWindow.get(), WIDGET_MAIN_WINDOW);
    // Made once the window is registered, so it is the window's child, unlike "Own" and the toggle
    // action.
    QPointer<QAction> windows = module->addAction("Window's");

    // The main window goes first at exit and takes its children along.
    WidgetManager()->removeWidget(m_mainWindow.get());
    m_mainWindow.reset();
    QVERIFY(windows.isNull());

    module.reset();
    // The module's end only schedules the deletion, so the action still lives here. Deferred
    // deletes wait for an event loop, and as none runs in the test they are sent by hand.
    QVERIFY(!own.isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(own.isNull());
    QVERIFY(toggle.isNull());
    // Toolbars are not the module's to delete.
    QVERIFY(!toolbar.isNull());
    delete toolbar.data();
}

// The class with Q_OBJECT sits in this source file, so its moc output has to be included after it.
QTEST_MAIN(TestWindowModule)
#include "tst_windowmodule.moc"
