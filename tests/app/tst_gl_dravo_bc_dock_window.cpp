// The Dravo BC and block docks in the real main window under Xvfb: a new
// Dravo case with a cgnslib cube block; a real double-click on the wall face
// in the 3D view opens the BC dock; 60 % transparency makes the face 40 %
// opaque. The view beside the filled dock (docked), the floating dock with
// its title label, and the block dock opened by a double-click on the block
// are compared with reference images.
#include "app/itempanel.h"
#include "app/mainwindow.h"
#include "app/modulefactories.h"
#include "io/dataservices.h"
#include "modules/unstructured/dravo/dravobcdatadock.h"
#include "modules/unstructured/dravo/dravomodule.h"
#include "modules/unstructured/dravo/dravosimulation.h"
#include "modules/unstructured/dravo/dravounsblock.h"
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

namespace tst_gl_dravo_bc_dock_window {

// Drives one main window through a chain of Qt Test slots that run in declaration order and share
// state through the members. initTestCase builds the window, newCase creates the simulation and
// stores the block and the id of its wall, and the two dock slots work on those stored values, so
// neither can run without newCase. Image checks come back as a text that is empty on a match.
// cleanupTestCase takes the views and the window down at the end.
class TestGlDravoBCDockWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    CRecordingDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_window;
    CDravoSimulation* m_simulation = nullptr;
    CDravoUnsBlock* m_block = nullptr;
    // -1 means not found yet; newCase accepts ids from 0 upwards.
    qint64 m_wall = -1;

    COpenGLDrawer* drawer() const { return faceclick::activeDrawer(m_window.get()); }

    // Position 1 is used below as the BC dock and 0 as the block dock, so the order of the
    // module's list matters. value() gives a null pointer for a position outside the list.
    CDockWidget* dock(int position) const
    {
        return ModuleManager()->getModule(MODULE_DRAVO)->getDockWidgetList().value(position);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid() && m_dir.isValid());
        // QSettings takes its user path from this variable on Linux, so it is set before the
        // window is built; the user's own settings then neither affect the images nor get
        // overwritten.
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        installDataServices();
        installModuleFactories();
        CItemPanel::installItemPanelCreator();
        IDocumentGui::install(&m_gui);
        QApplication::setQuitOnLastWindowClosed(false);
        m_window = std::make_unique<CMainWindow>();
        m_window->resize(1500, 800);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanupTestCase()
    {
        // The ids are held in a local vector, so removing views does not disturb the loop. The
        // views go while the window still exists, and the document GUI is uninstalled only after
        // the window is gone.
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 v : views)
            SimulationManager()->removeView(v);
        m_window.reset();
        IDocumentGui::install(nullptr);
    }

    void newCase()
    {
        QAction* create = visibleMenuAction(m_window.get(), {"File", "New Simulation...", "Dravo"});
        QVERIFY(create);
        {
            // The inner scope limits the catcher to the trigger call. Any box text caught there
            // fails the test and is printed as the reason.
            CBoxCatcher boxes;
            create->trigger();
            QVERIFY2(boxes.m_texts.isEmpty(), qPrintable(boxes.m_texts.join(QLatin1Char('\n'))));
        }
        m_simulation = dynamic_cast<CDravoSimulation*>(m_window->getActiveSimulation(m_window->getActiveViewId()));
        QVERIFY(m_simulation);
        const QString cube = unscase::writeCube(m_dir.path(), QStringLiteral("cube.cgns"), 2, 0.0);
        QVERIFY(!cube.isEmpty());
        m_block = dynamic_cast<CDravoUnsBlock*>(unscase::addBlock(m_simulation, cube, QStringLiteral("cube")));
        QVERIFY(m_block);
        // The loop has no break, so if several conditions were named "wall" the last one would
        // win.
        for (qint64 id : m_block->getBCIdList())
            if (m_block->getBCName(id) == QLatin1String("wall"))
                m_wall = id;
        QVERIFY(m_wall >= 0);
        m_block->setBCSubType(m_wall, 3);
        m_block->setBCParameter(m_wall, QStringLiteral("Pressure"), 101325.0);
        m_block->setBCParameter(m_wall, QStringLiteral("TInf"), 300.0);
        m_block->setBCParameter(m_wall, QStringLiteral("Conv"), 25.5);
        m_simulation->refreshViews();
        QVERIFY(drawer());
        // The returned image is dropped; the call is made only for the settling of the view before
        // the next slot picks a pixel in it.
        settledImage(drawer());
    }

    void doubleClickOnTheWall()
    {
        const qint64 view = m_window->getActiveViewId();
        const QVector<ISelectable*> faces = m_block->getBCSelectable(view, m_wall);
        QVERIFY(!faces.isEmpty());
        // A negative x means that no pixel was found. The point is relative to the drawer, while
        // the click goes to the top-level window, hence the mapTo below.
        const QPoint at = faceclick::pixelOf(m_window.get(), drawer(), faces.first());
        QVERIFY2(at.x() >= 0, "no pixel of the view shows the wall face");
        QTest::mouseDClick(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier, drawer()->mapTo(m_window.get(), at));
        auto* bcDock = qobject_cast<CDravoBCDataDock*>(dock(1));
        QVERIFY(bcDock);
        QTRY_VERIFY(bcDock->isVisible());
        QCOMPARE(bcDock->getTitleLabel()->text(), QStringLiteral("Boundary: wall"));
        QCOMPARE(bcDock->getViewId(), view);
        // The spin box holds percent and the drawable an opacity: 60 gives 1 - 60 / 100 = 0.4.
        // Child widgets are looked up by object name, so renaming them breaks this slot.
        bcDock->findChild<QSpinBox*>(QStringLiteral("m_pTransparencySpinBox"))->setValue(60);
        QCOMPARE(faces.first()->getDrawableList(false).first()->getAlphaValue(), 0.4);
        SelectableManager()->selectOnly(view, m_simulation->getId(), nullptr);
        // A fixed dock width keeps the grab comparable with its reference. It also changes the
        // room left for the view, so the view image is taken afterwards.
        m_window->resizeDocks({bcDock}, {455}, Qt::Horizontal);
        // The filled parameter page of the convection wall.
        bcDock->findChild<QToolBox*>(QStringLiteral("m_pToolBox"))->setCurrentIndex(1);
        const QImage viewImage = settledImage(drawer());
        const QString docked = checkWidgetImage(faceclick::beside(viewImage, bcDock->grab().toImage()), "app",
                                                "dravo-bc-dock-window-docked", 16, 400);
        QVERIFY2(docked.isEmpty(), qPrintable(docked));
        bcDock->setFloating(true);
        bcDock->resize(455, 509);
        QVERIFY(QTest::qWaitForWindowExposed(bcDock));
        QTest::qWait(100);
        // The result is kept and checked only after the dock is docked again, because QVERIFY2
        // leaves the slot on failure and blockDock would then start with a floating dock.
        const QString floating =
            checkWidgetImage(settledGrab(bcDock), "app", "dravo-bc-dock-floating", 16, 200);
        bcDock->setFloating(false);
        QVERIFY2(floating.isEmpty(), qPrintable(floating));
    }

    void blockDock()
    {
        const qint64 view = m_window->getActiveViewId();
        m_block->setScale(2.5);
        // The signal is emitted directly, without a mouse event or pixel search. Visibility is
        // tested right after it without polling, so the dock has to open within this call.
        emit SelectableManager()->SignalSelectableDoubleClicked(m_block->getMainSelectable(view));
        CDockWidget* blockDock = dock(0);
        QVERIFY(blockDock && blockDock->isVisible());
        // The previous slot leaves the BC dock open and nothing here hides it, so this checks that
        // opening the block dock closes it.
        QVERIFY(!dock(1)->isVisible());
        QCOMPARE(blockDock->windowTitle(), QStringLiteral("Block: cube"));
        m_window->resizeDocks({blockDock}, {271}, Qt::Horizontal);
        QTest::qWait(100);
        const QString image = checkWidgetImage(settledGrab(blockDock), "app", "dravo-block-dock-docked", 16, 200);
        QVERIFY2(image.isEmpty(), qPrintable(image));
        blockDock->hideDock();
    }
};

} // namespace tst_gl_dravo_bc_dock_window

using tst_gl_dravo_bc_dock_window::TestGlDravoBCDockWindow;

// QTEST_MAIN supplies main() with a QApplication. The moc include has to follow the class, since a
// Q_OBJECT class defined in a .cpp file needs its generated code in the same file.
QTEST_MAIN(TestGlDravoBCDockWindow)
#include "tst_gl_dravo_bc_dock_window.moc"
