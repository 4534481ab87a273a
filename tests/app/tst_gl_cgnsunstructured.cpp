// An unstructured CGNS case in the real main window under Xvfb, through
// File > Analyze... > CGNS with the folder chooser answered: the case lands
// in the CGNS Unstructured module, whose block and boundary-condition docks
// the window holds hidden, and its item panel lists the convergence history
// under its own category, its block counted as shown; the panel is compared
// with a reference image.
// A double-click on the case's wall face opens the BC dock (60 % transparency
// makes the face 40 % opaque), one on its block the block dock; both docks
// are compared with reference images. The case's open frames its wall
// without building the wall's surface on the window's thread, and its first
// paint builds it on the pool; closing the tab amid that build is safe.
#include "app/itempanel.h"
#include "app/mainwindow.h"
#include "app/tabbar.h"
#include "app/tabwidget.h"
#include "app/modulefactories.h"
#include "dialogs/filebrowser.h"
#include "dialogs/treewidget.h"
#include "io/dataservices.h"
#include "io/memorymanager.h"
#include "model/grid.h"
#include "modules/unstructured/cgns/cgnsunstructmodule.h"
#include "modules/unstructured/cgns/cgnsunstructsimulation.h"
#include "modules/unstructured/selka/selkabcdatadock.h"
#include "modules/unstructured/selka/selkaunsblockdatadock.h"
#include "modules/unstructured/selka/unsblock.h"
#include "render/unsbcdrawable.h"
#include "selectables/selectablemanager.h"
#include "simulation/drawable.h"
#include "simulation/selectable.h"
#include "simulation/modulemanager.h"
#include "simulation/simulationmanager.h"
#include "simulation/support/recordingdocumentgui.h"
#include "support/boxcatcher.h"
#include "support/menuaction.h"
#include "support/runfolders.h"
#include "support/structuredcgnsfiles.h"
#include "support/widgetimage.h"
#include "views/opengldrawer.h"
#include "views/oglviewer.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QScopeGuard>
#include <QLabel>
#include <QSpinBox>
#include <QToolBox>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>
#include <mutex>

namespace tst_gl_cgnsunstructured {

class TestGlCgnsUnstructured : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    CRecordingDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_window;

    // A case of two pieces with a "wall" boundary in a new folder of the
    // name, which it returns (empty when it could not be written).
    QString writeWallCase(const QString& name) const
    {
        const QString folder = QDir(m_dir.path()).filePath(name);
        if (!QDir().mkpath(folder))
            return QString();
        const QStringList pieces = runfolders::writeResult(folder, QStringLiteral("case"), QStringLiteral(".t1"), 2,
                                                           0.0, runfolders::TYPED, {QStringLiteral("wall")});
        return runfolders::writeLayout(folder + QStringLiteral("/case.t1.fvlayout"), pieces) ? folder : QString();
    }

    // The shown BC drawables of a case in the view.
    static QVector<CUnsBCDrawable*> shownWalls(qint64 view, qint64 simulation)
    {
        QVector<CUnsBCDrawable*> walls;
        for (ISelectable* selectable : SelectableManager()->getSelectableList(view, simulation, -1, false))
            for (IDrawable* drawable : selectable->getDrawableList(false))
                if (auto* wall = dynamic_cast<CUnsBCDrawable*>(drawable); wall && wall->getVisible())
                    walls << wall;
        return walls;
    }

    // Waits for the pane's next frame and counts the walls that frame left
    // without a surface and undrawn (-1 when no frame came).
    static int firstPaintLeavesOut(COpenGLDrawer* drawer, const QVector<CUnsBCDrawable*>& walls)
    {
        int leftOut = -1;
        const QMetaObject::Connection connection = QObject::connect(drawer, &QOpenGLWidget::frameSwapped, [&] {
            if (leftOut >= 0)
                return;
            leftOut = 0;
            for (CUnsBCDrawable* wall : walls)
                if (wall->m_positions.isEmpty() && wall->m_nDisplayList[CDrawable::LIST_SHADED] == -1)
                    ++leftOut;
        });
        drawer->update();
        QTest::qWaitFor([&] { return leftOut >= 0; }, 10000);
        QObject::disconnect(connection);
        return leftOut;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid() && m_dir.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        installDataServices();
        installModuleFactories();
        CItemPanel::installItemPanelCreator();
        IDocumentGui::install(&m_gui);
        QApplication::setQuitOnLastWindowClosed(false);
        m_window = std::make_unique<CMainWindow>();
        m_window->resize(900, 700);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanupTestCase()
    {
        CFileBrowser::setAnswerer(nullptr);
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 v : views)
            SimulationManager()->removeView(v);
        m_window.reset();
        IDocumentGui::install(nullptr);
    }

    // The CGNS Unstructured module's docks: a block dock, then a boundary-
    // condition dock, each added to the window at the right and hidden.
    void selkaDocksInTheWindow()
    {
        CModuleInterface* module = ModuleManager()->getModule(MODULE_CGNS_UNSTRUCTURED);
        QVERIFY(module);
        const QVector<CDockWidget*> docks = module->getDockWidgetList();
        QCOMPARE(docks.size(), 2);
        QVERIFY(qobject_cast<CSelkaUnsBlockDataDock*>(docks[0]));
        QVERIFY(qobject_cast<CSelkaBCDataDock*>(docks[1]));
        QCOMPARE(docks[0]->objectName(), QStringLiteral("CSelkaUnsBlockDataDock"));
        QCOMPARE(docks[1]->objectName(), QStringLiteral("CSelkaBCDataDock"));
        QCOMPARE(docks[0]->windowTitle(), QStringLiteral("DockWidget"));
        QCOMPARE(docks[1]->windowTitle(), QStringLiteral("Boundary: SYM"));
        for (CDockWidget* dock : docks) {
            QVERIFY(m_window->getDockWidgetList().contains(dock));
            QCOMPARE(dock->parentWidget(), static_cast<QWidget*>(m_window.get()));
            QCOMPARE(m_window->dockWidgetArea(dock), Qt::RightDockWidgetArea);
            QVERIFY(!dock->isVisible());
        }
        // The Selka module keeps docks of its own: block, boundary condition and solver.
        CModuleInterface* selka = ModuleManager()->getModule(MODULE_SELKA);
        QVERIFY(selka);
        QCOMPARE(selka->getDockWidgetList().size(), 3);
        QVERIFY(!selka->getDockWidgetList().contains(docks[0]));
    }

    // Layout files beside a structured file with a convergence history: an
    // unstructured case whose panel shows "Convergence History".
    void convergenceCategory()
    {
        const QString folder = QDir(m_dir.path()).filePath(QStringLiteral("layouts"));
        QVERIFY(QDir().mkpath(folder));
        structuredcgnsfiles::SFileSpec withHistory{{structuredcgnsfiles::SZoneSpec{IVector3D(3, 3, 2), {}}}};
        withHistory.history = true;
        QVERIFY(structuredcgnsfiles::writeFile(folder + QStringLiteral("/s.cgns"), withHistory));
        const QStringList pieces = runfolders::writeResult(folder, QStringLiteral("case"), QStringLiteral(".t1"), 2,
                                                           0.0, runfolders::TYPED, {QStringLiteral("wall")});
        QCOMPARE(pieces.size(), 2);
        QVERIFY(runfolders::writeLayout(folder + QStringLiteral("/case.t1.fvlayout"), pieces));

        CFileBrowser::setAnswerer([&](const QString& caption, const QString&) {
            return caption == QLatin1String("Analyze CGNS Folder") ? folder : QString();
        });
        QAction* cgns = visibleMenuAction(m_window.get(), {"File", "Analyze...", "CGNS"});
        QVERIFY(cgns);
        {
            CBoxCatcher boxes;
            cgns->trigger();
            QVERIFY2(boxes.m_texts.isEmpty(), qPrintable(boxes.m_texts.join(QLatin1Char('\n'))));
        }
        const qint64 view = m_window->getActiveViewId();
        auto* simulation = dynamic_cast<CCgnsUnstructSimulation*>(m_window->getActiveSimulation(view));
        QVERIFY(simulation);
        QVERIFY(simulation->getHasConvergenceHistory());

        auto* panel = dynamic_cast<CItemPanel*>(SimulationManager()->getItemPanel(view, simulation->getId()));
        QVERIFY(panel);
        CTreeWidget* tree = panel->m_pCategoryTreeList;
        QStringList categories;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            categories << tree->topLevelItem(i)->text(0);
        QVERIFY2(categories.filter(QStringLiteral("Convergence History")).size() == 1,
                 qPrintable(categories.join(QLatin1Char(','))));
        tree->expandAll();
        QDockWidget* items = nullptr;
        for (QDockWidget* dock : m_window->findChildren<QDockWidget*>())
            if (dock->windowTitle() == QLatin1String("Simulations' Items"))
                items = dock;
        QVERIFY(items && items->isVisible());
        // The block's grid is drawn, through its boundary face: it counts
        // as shown.
        QTRY_COMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Unstructured Blocks (1 / 1)"));
        QTest::qWait(100);
        const QString mismatch = checkWidgetImage(settledGrab(items), "app", "cgns-unstructured-convergence", 16,
                                                  120);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // The blocks' grids of an unstructured case are read on a pool thread
    // as it opens, not by the display's first measure on the window's
    // thread, which held the window a second or more for tens of millions
    // of cells: every grid load the open makes happens off this thread.
    void gridsReadOffTheWindowThread()
    {
        const QString folder = QDir(m_dir.path()).filePath(QStringLiteral("pieces"));
        QVERIFY(QDir().mkpath(folder));
        const QStringList pieces = runfolders::writeResult(folder, QStringLiteral("case"), QStringLiteral(".t1"), 2,
                                                           0.0, runfolders::TYPED, {QStringLiteral("wall")});
        QCOMPARE(pieces.size(), 2);
        QVERIFY(runfolders::writeLayout(folder + QStringLiteral("/case.t1.fvlayout"), pieces));
        CFileBrowser::setAnswerer([&](const QString& caption, const QString&) {
            return caption == QLatin1String("Analyze CGNS Folder") ? folder : QString();
        });
        std::mutex mutex;
        int gridLoads = 0;
        int gridLoadsHere = 0;
        const QThread* window = QThread::currentThread();
        const QMetaObject::Connection watch = connect(
            MemoryManager(), &CMemoryManager::MemoryItemLoaded, this,
            [&](IMemoryItem* item, qint64) {
                if (!dynamic_cast<IGrid*>(item))
                    return;
                std::lock_guard<std::mutex> lock(mutex);
                ++gridLoads;
                if (QThread::currentThread() == window)
                    ++gridLoadsHere;
            },
            Qt::DirectConnection);
        QAction* cgns = visibleMenuAction(m_window.get(), {"File", "Analyze...", "CGNS"});
        QVERIFY(cgns);
        {
            CBoxCatcher boxes;
            cgns->trigger();
            QVERIFY2(boxes.m_texts.isEmpty(), qPrintable(boxes.m_texts.join(QLatin1Char('\n'))));
        }
        // Its first frames, which draw the wall from the grids.
        QTest::qWait(300);
        disconnect(watch);
        const qint64 view = m_window->getActiveViewId();
        auto* simulation = dynamic_cast<CCgnsUnstructSimulation*>(m_window->getActiveSimulation(view));
        QVERIFY(simulation);
        std::lock_guard<std::mutex> lock(mutex);
        QVERIFY(gridLoads >= 1);
        QCOMPARE(gridLoadsHere, 0);
        SimulationManager()->removeSimulation(simulation->getId(), view);
    }

    // The zoom to fit of an unstructured case as it opens frames its wall
    // by the box of the wall's nodes in the grid read on the pool, without
    // building the wall's surface on the window's thread (which its first
    // paint builds anyway): once the open is done, before any paint, the
    // wall holds no surface and the camera is the one a later Zoom To Fit
    // of the drawn wall gives.
    void wallFittedWithoutItsSurface()
    {
        CUnsBCDrawable::setAsideVertexCount(1);
        auto restore = qScopeGuard([] { CUnsBCDrawable::setAsideVertexCount(0); });
        const QString folder = writeWallCase(QStringLiteral("fitted"));
        QVERIFY(!folder.isEmpty());
        CFileBrowser::setAnswerer([folder](const QString& caption, const QString&) {
            return caption == QLatin1String("Analyze CGNS Folder") ? folder : QString();
        });
        {
            CBoxCatcher boxes;
            visibleMenuAction(m_window.get(), {"File", "Analyze...", "CGNS"})->trigger();
            QVERIFY2(boxes.m_texts.isEmpty(), qPrintable(boxes.m_texts.join(QLatin1Char('\n'))));
        }
        CFileBrowser::setAnswerer(nullptr);
        const qint64 view = m_window->getActiveViewId();
        ISimulation* simulation = m_window->getActiveSimulation(view);
        QVERIFY(simulation);
        QVector<CUnsBCDrawable*> walls;
        for (ISelectable* selectable : SelectableManager()->getSelectableList(view, simulation->getId(), -1, false))
            for (IDrawable* drawable : selectable->getDrawableList(false))
                if (auto* wall = dynamic_cast<CUnsBCDrawable*>(drawable); wall && wall->getVisible())
                    walls << wall;
        QVERIFY(!walls.isEmpty());
        for (CUnsBCDrawable* wall : walls)
            QVERIFY(wall->m_positions.isEmpty());
        COglViewer* pane = m_window->getOglViewerList().value(0);
        QVERIFY(pane);
        const SCamera opened = pane->getCamera();

        // The window's first paint leaves the wall out while its surface is
        // built on the pool, then the view is drawn again with it, as the
        // shaded faces alone: the nodes' and the edges' lists wait until a
        // pass draws them.
        QCOMPARE(firstPaintLeavesOut(pane->m_pOglDrawer, walls), walls.size());
        QTRY_VERIFY_WITH_TIMEOUT(walls.first()->m_nDisplayList[CDrawable::LIST_SHADED] != -1, 10000);
        QVERIFY(!walls.first()->m_positions.isEmpty());
        QCOMPARE(walls.first()->m_nDisplayList[CDrawable::LIST_POINTS], -1);
        QCOMPARE(walls.first()->m_nDisplayList[CDrawable::LIST_WIREFRAME], -1);
        visibleMenuAction(m_window.get(), {"View", "Zoom", "Zoom To Fit"})->trigger();
        const SCamera fitted = pane->getCamera();
        const double size = std::max(fitted.viewSize.width(), fitted.viewSize.height());
        QVERIFY(size > 0);
        QVERIFY2(std::abs(opened.viewCenter.x() - fitted.viewCenter.x()) < 1e-6 * size
                     && std::abs(opened.viewCenter.y() - fitted.viewCenter.y()) < 1e-6 * size
                     && std::abs(opened.viewSize.width() - fitted.viewSize.width()) < 1e-6 * size
                     && std::abs(opened.viewSize.height() - fitted.viewSize.height()) < 1e-6 * size,
                 qPrintable(QStringLiteral("opened at (%1, %2) size %3 x %4, fitted at (%5, %6) size %7 x %8")
                                .arg(opened.viewCenter.x()).arg(opened.viewCenter.y())
                                .arg(opened.viewSize.width()).arg(opened.viewSize.height())
                                .arg(fitted.viewCenter.x()).arg(fitted.viewCenter.y())
                                .arg(fitted.viewSize.width()).arg(fitted.viewSize.height())));
        SimulationManager()->removeSimulation(simulation->getId(), view);
    }

    // The case's tab closed as the user closes it right after the first
    // paint, while the wall's surface is built on the pool: the window lives
    // on and the same case opened again draws its wall (under the address
    // sanitizer, the build reads nothing freed).
    void tabClosedAmidTheWallsBuild()
    {
        CUnsBCDrawable::setAsideVertexCount(1);
        auto restore = qScopeGuard([] { CUnsBCDrawable::setAsideVertexCount(0); });
        const QString folder = writeWallCase(QStringLiteral("closed"));
        QVERIFY(!folder.isEmpty());
        CFileBrowser::setAnswerer([folder](const QString& caption, const QString&) {
            return caption == QLatin1String("Analyze CGNS Folder") ? folder : QString();
        });
        auto* tabs = m_window->findChild<CTabWidget*>(QStringLiteral("m_pSimulationTabList"));
        QVERIFY(tabs);
        const qint64 view = m_window->getActiveViewId();
        COglViewer* pane = m_window->getOglViewerList().value(0);
        QVERIFY(pane);
        for (int round = 0; round < 2; ++round) {
            {
                CBoxCatcher boxes;
                visibleMenuAction(m_window.get(), {"File", "Analyze...", "CGNS"})->trigger();
                QVERIFY2(boxes.m_texts.isEmpty(), qPrintable(boxes.m_texts.join(QLatin1Char('\n'))));
            }
            ISimulation* simulation = m_window->getActiveSimulation(view);
            QVERIFY(simulation);
            const qint64 id = simulation->getId();
            const QVector<CUnsBCDrawable*> walls = shownWalls(view, id);
            QVERIFY(!walls.isEmpty());
            QCOMPARE(firstPaintLeavesOut(pane->m_pOglDrawer, walls), walls.size());
            if (round == 0) {
                m_gui.m_closeAnswers = {IDocumentGui::CLOSE_CLOSE};
                emit tabs->tabCloseRequested(tabs->m_pTabBar->m_listSimulationId.indexOf(id));
                m_gui.m_closeAnswers.clear();
                QVERIFY(!SimulationManager()->getSimulation(id));
                // The view is drawn again once the build is done.
                QTest::qWait(200);
                continue;
            }
            QTRY_VERIFY_WITH_TIMEOUT(walls.first()->m_nDisplayList[CDrawable::LIST_SHADED] != -1, 10000);
            SimulationManager()->removeSimulation(id, view);
        }
        CFileBrowser::setAnswerer(nullptr);
    }

    // The case's "wall" face opened through the selectable manager's
    // double-click signal: the CGNS Unstructured BC dock shows it, every
    // other dock hidden; 60 % transparency makes the face 40 % opaque; the
    // filled dock is compared with a reference image.
    void bcDockInTheWindow()
    {
        const qint64 view = m_window->getActiveViewId();
        auto* simulation = dynamic_cast<CCgnsUnstructSimulation*>(m_window->getActiveSimulation(view));
        QVERIFY(simulation);
        CUnsBlock* block = nullptr;
        qint64 wall = -1;
        for (CItem* item : simulation->getItemList(0)) {
            auto* candidate = dynamic_cast<CUnsBlock*>(item);
            for (qint64 id : candidate ? candidate->getBCIdList() : QVector<qint64>())
                if (candidate->getBCName(id) == QLatin1String("wall") && !block) {
                    block = candidate;
                    wall = id;
                }
        }
        QVERIFY(block);
        block->setBCParameter(wall, QStringLiteral("Pressure"), 101325.0);
        const QVector<ISelectable*> faces = block->getBCSelectable(view, wall);
        QVERIFY(!faces.isEmpty());
        emit SelectableManager()->SignalSelectableDoubleClicked(faces.first());
        CSelkaBCDataDock* dock = qobject_cast<CSelkaBCDataDock*>(
            ModuleManager()->getModule(MODULE_CGNS_UNSTRUCTURED)->getDockWidgetList().value(1));
        QVERIFY(dock && dock->isVisible());
        // The form's own width (376), at which the flow rows fit unclipped.
        m_window->resizeDocks({dock}, {376}, Qt::Horizontal);
        QCOMPARE(dock->getTitleLabel()->text(), QStringLiteral("Boundary: wall"));
        dock->findChild<QSpinBox*>(QStringLiteral("m_pTransparencySpinBox"))->setValue(60);
        QCOMPARE(faces.first()->getDrawableList(false).first()->getAlphaValue(), 0.4);
        QTest::qWait(100);
        const QString mismatch = checkWidgetImage(settledGrab(dock), "app", "selka-bc-dock-docked", 16, 200);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        // The flow condition with the stored pressure; the other rows empty.
        dock->findChild<QToolBox*>(QStringLiteral("m_pToolBox"))->setCurrentIndex(1);
        QTest::qWait(100);
        const QString flow = checkWidgetImage(settledGrab(dock), "app", "selka-bc-dock-flow", 16, 200);
        QVERIFY2(flow.isEmpty(), qPrintable(flow));
        // The block dock: opening it hides the BC dock.
        block->setGridScale(2.5);
        emit SelectableManager()->SignalSelectableDoubleClicked(block->getMainSelectable(view));
        CDockWidget* blockDock = ModuleManager()->getModule(MODULE_CGNS_UNSTRUCTURED)->getDockWidgetList().value(0);
        QVERIFY(blockDock->isVisible());
        QVERIFY(!dock->isVisible());
        m_window->resizeDocks({blockDock}, {271}, Qt::Horizontal);
        QTest::qWait(100);
        const QString blockImage =
            checkWidgetImage(settledGrab(blockDock), "app", "selka-block-dock-docked", 16, 200);
        QVERIFY2(blockImage.isEmpty(), qPrintable(blockImage));
        blockDock->hideDock();
    }
};

} // namespace tst_gl_cgnsunstructured

using tst_gl_cgnsunstructured::TestGlCgnsUnstructured;

QTEST_MAIN(TestGlCgnsUnstructured)
#include "tst_gl_cgnsunstructured.moc"
