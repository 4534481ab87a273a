// A test solver module on the unstructured solver module base in the real
// main window under Xvfb, a new case of it made through the window's New
// button: its Create and Simulation menus, its File Import and Export
// entries, the Create and Run toolbars (Stop Run left of Start Run) and the
// run state shown for an idle case; the window compared with a reference
// image.
#include "app/itempanel.h"
#include "app/mainwindow.h"
#include "app/modulefactories.h"
#include "core/imageconverter.h"
#include "io/dataservices.h"
#include "modules/unstructured/support/testunsmodules.h"
#include "simulation/modulemanager.h"
#include "simulation/simulationmanager.h"
#include "simulation/support/recordingdocumentgui.h"
#include "support/menuaction.h"
#include "support/widgetimage.h"

#include <QAction>
#include <QMenuBar>
#include <QPainter>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace tst_gl_unstructuredsolvermodule {

using namespace testunsmodules;

QStringList texts(const QList<QAction*>& actions)
{
    QStringList out;
    for (QAction* action : actions)
        if (action->isSeparator())
            out << QStringLiteral("|");
        else if (action->isVisible())
            out << action->text();
    return out;
}

class TestGlUnstructuredSolverModule : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    CRecordingDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_window;

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        installDataServices();
        installModuleFactories();
        // The Dravo place in the module list goes to the test module.
        ModuleManager()->setModuleFactory(MODULE_DRAVO, [] {
            return new CTestSolverModule(MODULE_DRAVO, QStringLiteral("Tessel"));
        });
        CItemPanel::installItemPanelCreator();
        IDocumentGui::install(&m_gui);
        QApplication::setQuitOnLastWindowClosed(false);
        m_window = std::make_unique<CMainWindow>();
        m_window->resize(1260, 720);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanupTestCase()
    {
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 v : views)
            SimulationManager()->removeView(v);
        m_window.reset();
        IDocumentGui::install(nullptr);
    }

    void menusAndToolbars()
    {
        auto* module = dynamic_cast<CTestSolverModule*>(ModuleManager()->getModule(MODULE_DRAVO));
        QVERIFY(module);
        // No case of the module yet: its menus and toolbars are hidden.
        QVERIFY(!visibleMenuAction(m_window.get(), {"Simulation"}));
        const QVector<QToolBar*> bars = module->getToolbarList();
        QCOMPARE(bars.size(), 2);
        for (QToolBar* bar : bars) {
            QCOMPARE(bar->parentWidget(), static_cast<QWidget*>(m_window.get()));
            QVERIFY(!bar->isVisible());
        }

        QAction* tessel = nullptr;
        for (QToolButton* button : m_window->findChildren<QToolButton*>())
            for (QAction* action : button->actions())
                if (action->text() == QLatin1String("Tessel") && button->toolTip() == QLatin1String("New Simulation..."))
                    tessel = action;
        QVERIFY(tessel);
        tessel->trigger();
        ISimulation* simulation = m_window->getActiveSimulation(m_window->getActiveViewId());
        QVERIFY(simulation);
        QCOMPARE(simulation->getModuleType(), MODULE_DRAVO);
        QVERIFY(m_gui.m_messages.isEmpty());

        QAction* create = visibleMenuAction(m_window.get(), {"Create"});
        QAction* run = visibleMenuAction(m_window.get(), {"Simulation"});
        QVERIFY(create && create->menu() && run && run->menu());
        QCOMPARE(texts(create->menu()->actions()),
                 (QStringList{"Coordinate Surface", "ISO Surface", "Extreme Point", "Streamlines"}));
        QCOMPARE(texts(run->menu()->actions()), (QStringList{"Solver...", "|", "Start Run...", "Stop Run"}));
        QAction* import = visibleMenuAction(m_window.get(), {"File", "Import"});
        QAction* exportMenu = visibleMenuAction(m_window.get(), {"File", "Export"});
        QVERIFY(import && import->menu() && exportMenu && exportMenu->menu());
        const QStringList imports = texts(import->menu()->actions());
        QVERIFY2(imports.join(',').contains(QStringLiteral("STAR CD...,CGNS...,Analyze Display...")),
                 qPrintable(imports.join(',')));
        QVERIFY(texts(exportMenu->menu()->actions()).contains(QStringLiteral("Input File...")));

        QToolBar* createBar = bars[0];
        QToolBar* runBar = bars[1];
        QCOMPARE(createBar->windowTitle(), QStringLiteral("Create Toolbar"));
        QCOMPARE(runBar->windowTitle(), QStringLiteral("Run Toolbar"));
        QCOMPARE(m_window->toolBarArea(runBar), Qt::TopToolBarArea);
        QVERIFY(createBar->isVisible() && runBar->isVisible());
        QCOMPARE(texts(runBar->actions()), (QStringList{"Stop Run", "Start Run..."}));
        QVERIFY(!module->getStopRunAction()->isEnabled());
        QVERIFY(module->getStartRunAction()->isEnabled());

        // The picture: the module's two toolbars moved to a row of their
        // own, as a user drags them there, and the Create and Simulation
        // menus drawn open below the menu bar, side by side.
        m_window->addToolBarBreak(Qt::TopToolBarArea);
        m_window->addToolBar(Qt::TopToolBarArea, createBar);
        m_window->addToolBar(Qt::TopToolBarArea, runBar);
        createBar->show();
        runBar->show();
        QTest::qWait(100);
        QImage picture = CImageConverter::convert(m_window->grab().toImage(), QImage::Format_RGB32);
        {
            QPainter painter(&picture);
            QMenuBar* bar = m_window->menuBar();
            int right = 0;
            for (QAction* title : {create, run}) {
                QMenu* menu = title->menu();
                menu->ensurePolished();
                menu->adjustSize();
                const QImage image = menu->grab().toImage();
                QPoint at = bar->mapTo(m_window.get(), bar->actionGeometry(title).bottomLeft() + QPoint(0, 1));
                at.setX(qMax(at.x(), right + 8));
                painter.drawImage(at, image);
                right = at.x() + image.width();
            }
        }
        const QString failure = checkWidgetImage(picture, "app", "unstructured_solver_module_window", 24, 300);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
};

} // namespace tst_gl_unstructuredsolvermodule

using tst_gl_unstructuredsolvermodule::TestGlUnstructuredSolverModule;
QTEST_MAIN(TestGlUnstructuredSolverModule)
#include "tst_gl_unstructuredsolvermodule.moc"
