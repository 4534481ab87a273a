// The Selka BC and block docks in the real main window under Xvfb: a new
// Selka case with a cgnslib cube block; a real double-click on the wall face
// in the 3D view opens the BC dock; 60 % transparency makes the face 40 %
// opaque. The view beside the filled dock (docked), the floating dock with
// its title label, and the block dock opened by a double-click on the block
// are compared with reference images.
#include "app/itempanel.h"
#include "app/mainwindow.h"
#include "app/modulefactories.h"
#include "io/dataservices.h"
#include "modules/unstructured/selka/selkabcdatadock.h"
#include "modules/unstructured/selka/selkasimulation.h"
#include "modules/unstructured/selka/selkaunsblockdatadock.h"
#include "modules/unstructured/selka/unsblock.h"
#include "modules/unstructured/support/unscase.h"
#include "selectables/selectablemanager.h"
#include "simulation/drawable.h"
#include "simulation/modulemanager.h"
#include "simulation/selectable.h"
#include "simulation/simulationmanager.h"
#include "simulation/support/recordingdocumentgui.h"
#include "support/boxcatcher.h"
#include "support/caseviewfixture.h"
#include "support/faceclick.h"
#include "support/menuaction.h"
#include "support/widgetimage.h"

#include <QAction>
#include <QLabel>
#include <QSpinBox>
#include <QToolBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace tst_gl_selka_bc_dock_window {

// The slots run in the order they are declared and hand their results on through the members.
// newCase creates the case and fills m_simulation, m_block and m_wall. doubleClickOnTheWall uses
// them to open and compare the BC dock, and blockDock then checks that the block dock takes its
// place. A later slot run alone would find null pointers and a wall id of -1.
class TestGlSelkaBCDockWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    // Holds the cube grid that newCase writes. The folder is removed with the test object, after
    // cleanupTestCase has closed the window.
    QTemporaryDir m_dir;
    // Installed by address, so cleanupTestCase has to install null before this member is
    // destroyed.
    CRecordingDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_window;
    CSelkaSimulation* m_simulation = nullptr;
    CUnsBlock* m_block = nullptr;
    // Stays -1 until newCase finds a BC named "wall"; ids from 0 up count as found.
    qint64 m_wall = -1;

    COpenGLDrawer* drawer() const { return faceclick::activeDrawer(m_window.get()); }

    // The Selka and CGNS Unstructured modules each hold these docks, and
    // both serve Selka cases: the one that took the double-click last shows,
    // having hidden the other. That visible one, else the Selka module's.
    template <typename T>
    T* dock() const
    {
        // A fallback for when no dock of type T is visible. MODULE_SELKA is searched first, so its
        // dock wins then. The result is null when neither module holds a T.
        T* first = nullptr;
        for (ModuleType_e type : {MODULE_SELKA, MODULE_CGNS_UNSTRUCTURED})
            for (CDockWidget* candidate : ModuleManager()->getModule(type)->getDockWidgetList())
                if (auto* found = qobject_cast<T*>(candidate)) {
                    if (found->isVisible())
                        return found;
                    if (!first)
                        first = found;
                }
        return first;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid() && m_dir.isValid());
        // Set before the services and the window exist, so that settings kept under the user's
        // configuration folder go to the temporary one.
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        installDataServices();
        installModuleFactories();
        CItemPanel::installItemPanelCreator();
        IDocumentGui::install(&m_gui);
        // Otherwise Qt could ask the application to quit once the last window closes, which would
        // disturb event loops still to come.
        QApplication::setQuitOnLastWindowClosed(false);
        m_window = std::make_unique<CMainWindow>();
        m_window->resize(1500, 800);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanupTestCase()
    {
        // The ids are copied first, because removeView changes the set being walked.
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 v : views)
            SimulationManager()->removeView(v);
        m_window.reset();
        IDocumentGui::install(nullptr);
    }

    void newCase()
    {
        QAction* create = visibleMenuAction(m_window.get(), {"File", "New Simulation...", "Selka"});
        QVERIFY(create);
        {
            // Lives just for the trigger. A message box raised while the case is created fails the
            // test with the box's own text.
            CBoxCatcher boxes;
            create->trigger();
            QVERIFY2(boxes.m_texts.isEmpty(), qPrintable(boxes.m_texts.join(QLatin1Char('\n'))));
        }
        m_simulation = dynamic_cast<CSelkaSimulation*>(m_window->getActiveSimulation(m_window->getActiveViewId()));
        QVERIFY(m_simulation);
        const QString cube = unscase::writeCube(m_dir.path(), QStringLiteral("cube.cgns"), 2, 0.0);
        QVERIFY(!cube.isEmpty());
        m_block = dynamic_cast<CUnsBlock*>(unscase::addBlock(m_simulation, cube, QStringLiteral("cube")));
        QVERIFY(m_block);
        // There is no break, so of several BCs named "wall" the last id is kept.
        for (qint64 id : m_block->getBCIdList())
            if (m_block->getBCName(id) == QLatin1String("wall"))
                m_wall = id;
        QVERIFY(m_wall >= 0);
        m_block->setBCSubType(m_wall, 4);
        m_block->setBCParameter(m_wall, QStringLiteral("Pressure"), 101325.0);
        m_block->setBCParameter(m_wall, QStringLiteral("Temperature"), 288.15);
        m_simulation->refreshViews();
        QVERIFY(drawer());
        // The image is dropped; the call lets the view finish drawing before the next slot looks
        // for the wall's pixels.
        settledImage(drawer());
    }

    void doubleClickOnTheWall()
    {
        const qint64 view = m_window->getActiveViewId();
        const QVector<ISelectable*> faces = m_block->getBCSelectable(view, m_wall);
        QVERIFY(!faces.isEmpty());
        const QPoint at = faceclick::pixelOf(m_window.get(), drawer(), faces.first());
        QVERIFY2(at.x() >= 0, "no pixel of the view shows the wall face");
        // The event goes to the native window and through Qt's normal dispatch, so the point must
        // be in main window coordinates; hence mapTo.
        QTest::mouseDClick(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier, drawer()->mapTo(m_window.get(), at));
        // The dock may open some events later. The macro repeats the whole expression, so each try
        // looks again for the dock that is visible by then.
        QTRY_VERIFY(dock<CSelkaBCDataDock>()->isVisible());
        auto* bcDock = dock<CSelkaBCDataDock>();
        QCOMPARE(bcDock->getTitleLabel()->text(), QStringLiteral("Boundary: wall"));
        QCOMPARE(bcDock->getViewId(), view);
        bcDock->findChild<QSpinBox*>(QStringLiteral("m_pTransparencySpinBox"))->setValue(60);
        QCOMPARE(faces.first()->getDrawableList(false).first()->getAlphaValue(), 0.4);
        SelectableManager()->selectOnly(view, m_simulation->getId(), nullptr);
        // The width is fixed at 376, as in the floating resize below, so that the picture doesn't
        // depend on the layout's own choice.
        m_window->resizeDocks({bcDock}, {376}, Qt::Horizontal);
        // The filled flow-condition page of the wall.
        bcDock->findChild<QToolBox*>(QStringLiteral("m_pToolBox"))->setCurrentIndex(1);
        const QImage viewImage = settledImage(drawer());
        const QString docked = checkWidgetImage(faceclick::beside(viewImage, bcDock->grab().toImage()), "app",
                                                "selka-bc-dock-window-docked", 16, 400);
        QVERIFY2(docked.isEmpty(), qPrintable(docked));
        bcDock->setFloating(true);
        bcDock->resize(376, 509);
        QVERIFY(QTest::qWaitForWindowExposed(bcDock));
        QTest::qWait(100);
        // The result is kept as text and checked after the dock is docked again. QVERIFY2 leaves
        // the slot on failure, and blockDock would then start with a floating dock.
        const QString floating =
            checkWidgetImage(settledGrab(bcDock), "app", "selka-bc-dock-floating", 16, 200);
        bcDock->setFloating(false);
        QVERIFY2(floating.isEmpty(), qPrintable(floating));
    }

    void blockDock()
    {
        const qint64 view = m_window->getActiveViewId();
        m_block->setGridScale(2.5);
        // The double-click is announced through the manager's signal instead of the mouse, so no
        // free pixel of the block has to be found.
        emit SelectableManager()->SignalSelectableDoubleClicked(m_block->getMainSelectable(view));
        CDockWidget* blockDock = dock<CSelkaUnsBlockDataDock>();
        QVERIFY(blockDock && blockDock->isVisible());
        // dock() prefers a visible dock of either module, so a hidden result proves that both BC
        // docks are hidden.
        QVERIFY(!dock<CSelkaBCDataDock>()->isVisible());
        QCOMPARE(blockDock->windowTitle(), QStringLiteral("Block: cube"));
        // Docked, it is compared by the CGNS Unstructured window test; here floating.
        blockDock->setFloating(true);
        blockDock->resize(271, 429);
        QVERIFY(QTest::qWaitForWindowExposed(blockDock));
        QTest::qWait(100);
        const QString image = checkWidgetImage(settledGrab(blockDock), "app", "selka-block-dock-floating", 16, 200);
        blockDock->setFloating(false);
        QVERIFY2(image.isEmpty(), qPrintable(image));
        blockDock->hideDock();
    }
};

} // namespace tst_gl_selka_bc_dock_window

using tst_gl_selka_bc_dock_window::TestGlSelkaBCDockWindow;

QTEST_MAIN(TestGlSelkaBCDockWindow)
#include "tst_gl_selka_bc_dock_window.moc"
