// The region dock in the program's real main window: a double-click on the
// box opens it beside the view, a click on the start corner's pick button
// and a real click on a grid node in the view set that corner to the node,
// and pictures of the dock beside the edited box and of its "Chimera" page
// with both lists.
#include "app/mainwindow.h"
#include "app/support/caseviewfixture.h"
#include "app/support/windowfixture.h"
#include "dialogs/lineedit.h"
#include "dialogs/tablewidget.h"
#include "docks/dockwidget.h"
#include "modules/nubra/module/nubramodule.h"
#include "modules/nubra/docks/phantoms/regiondatadock.h"
#include "modules/nubra/items/regionphantom.h"
#include "modules/nubra/support/phantomdockcase.h"
#include "modules/nubra/support/selectioncase.h"
#include "modules/nubra/docks/phantoms/phantomdatadockform.h"
#include "modules/nubra/docks/phantoms/regiondatadockform.h"
#include "modules/plot3d/support/drawerfit.h"
#include "selectables/selectable.h"
#include "support/widgetimage.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"

#include <QCursor>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBox>
#include <QtTest>

#include <cmath>
#include <memory>

namespace tst_gl_region_dock_window {

using namespace selectioncase;

// Runs one long scenario in which the steps build on each other: a region phantom in a case with
// three zones is opened in its dock, one limit is typed and one corner is picked in the view. The
// pick makes a round trip: the button registers the dock as the window's click receiver and puts
// the drawer in point mode, clickAt sends the mouse events, the phantom gets the node, and
// receiver and mode go back. clickAt reads the drawer's current matrix and limits, so the camera
// has to be fitted before it.
class TestGlRegionDockWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    CLegendDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_window;

    // A real click through the X pointer on the pixel the point projects to.
    void clickAt(COpenGLDrawer* drawer, const DVector3D& point)
    {
        // From here on the point is in view coordinates, where the drawer's limits apply. No
        // division by depth follows, so the projection is taken as parallel.
        const QVector3D eye = drawer->m_matView.map(QVector3D(float(point.x), float(point.y), float(point.z)));
        // The share of the width left of the point: with limits -2 and 6, a width of 800 and x at
        // 0, this is 2 / 8 * 800 = 200.
        const double x = (eye.x() - drawer->m_dLeft) / (drawer->m_dRight - drawer->m_dLeft) * drawer->width();
        // Widget rows count downwards while the view's y grows upwards, hence 1 minus the share:
        // limits 0 and 4, a height of 400 and y at 1 give 0.75 * 400 = 300.
        const double y =
            (1.0 - (eye.y() - drawer->m_dBottom) / (drawer->m_dTop - drawer->m_dBottom)) * drawer->height();
        const QPoint pixel(int(std::lround(x)), int(std::lround(y)));
        QWindow* window = m_window->windowHandle();
        // The events go to the native window, so they need the pixel in main window coordinates,
        // while the cursor below needs it in screen coordinates.
        const QPoint inWindow = drawer->mapTo(m_window.get(), pixel);
        QCursor::setPos(drawer->mapToGlobal(pixel));
        QTest::qWait(20);
        QTest::mouseMove(window, inWindow);
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, inWindow);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, inWindow);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid() && m_dir.isValid());
        qRegisterMetaType<ISelectable*>();
        QVERIFY(writeRow(m_dir.path()));
        installProgramModules(m_config.path(), &m_gui);
        m_window = showMainWindow(QSize(1200, 760));
    }
    void cleanupTestCase()
    {
        if (m_window)
            closeProgramWindow(m_window);
    }

    void regionDockInTheWindow()
    {
        const qint64 view = m_window->getActiveViewId();
        CNubraSimulation* simulation = registeredCase(view);
        CZone* a = rowZone(simulation, m_dir.path(), 0, QStringLiteral("A"));
        CZone* b = rowZone(simulation, m_dir.path(), 1, QStringLiteral("B"));
        CZone* c = rowZone(simulation, m_dir.path(), 2, QStringLiteral("C"));
        auto* phantom =
            phantomdockcase::phantomOf<CRegionPhantom>(simulation, PHANTOM_TYPE_REGION, QStringLiteral("Box"));
        phantom->setStartPoint(DVector3D(4, 0.2, 0.2));
        phantom->setEndPoint(DVector3D(7, 1.5, 1.2));
        // Two zones are killed and one is revived, so both lists on the third page have rows.
        phantom->setSubjectAction(a->getItemId(), PHANTOM_ACTION_KILL);
        phantom->setSubjectAction(c->getItemId(), PHANTOM_ACTION_KILL);
        phantom->setSubjectAction(b->getItemId(), PHANTOM_ACTION_REVIVE);
        SimulationManager()->setActiveSimulationId(view, simulation->getId());
        m_window->SlotActiveSimulationChanged();

        auto* module = dynamic_cast<CNubraModule*>(ModuleManager()->getModule(MODULE_NUBRA));
        QVERIFY(module);
        CRegionDataDock* dock = nullptr;
        for (CDockWidget* d : module->getDockWidgetList())
            if (auto* r = qobject_cast<CRegionDataDock*>(d))
                dock = r;
        QVERIFY(dock);
        auto* selectable = dynamic_cast<CSelectable*>(phantom->getMainSelectable(view));
        QVERIFY(selectable);
        selectable->doubleClicked();
        QTest::qWait(300);
        QVERIFY(dock->isVisible());
        QCOMPARE(m_window->dockWidgetArea(dock), Qt::RightDockWidgetArea);
        QCOMPARE(dock->windowTitle(), QStringLiteral("Phantom: Box"));
        dock->getPhantomForm()->m_pToolBox->setCurrentIndex(1);
        Ui_CRegionDataDock* ui = dock->getForm();
        // Only the y of the end corner may change: (7, 1.5, 1.2) becomes (7, 2, 1.2).
        phantomdockcase::type(ui->m_pYmaxE, QStringLiteral("2"));
        QCOMPARE(phantom->getEndPoint(), DVector3D(7, 2, 1.2));

        // The start corner from a real click on a node of zone A.
        COglViewer* pane = m_window->getOglViewerList().value(0);
        QVERIFY(pane && pane->m_pOglDrawer);
        COpenGLDrawer* drawer = pane->m_pOglDrawer;
        QTest::mouseClick(ui->m_pStartB, Qt::LeftButton);
        QApplication::processEvents();
        QCOMPARE(m_window->getMouseClickReceiver(), static_cast<IMouseClickReceiver*>(dock));
        QCOMPARE(drawer->m_eMouseMode, OGL_MOUSE_POINT);
        // A fixed camera keeps the projection independent of how the view stood before. Each
        // rotate multiplies from the right, so points turn by -20 degrees about y first and then
        // by 25 degrees about x.
        QMatrix4x4 camera;
        camera.rotate(25.0f, 1.0f, 0.0f, 0.0f);
        camera.rotate(-20.0f, 0.0f, 1.0f, 0.0f);
        drawerfit::fitToBox(*drawer, camera, DVector3D(-0.5, -0.5, -0.5), DVector3D(9.5, 2.5, 2.0));
        const DVector3D node = rowNode(0, 3, 2, 2);
        clickAt(drawer, node);
        // The click may take effect in the event loop, so the comparison is retried. It compares
        // with the node's own coordinates, not with a position worked out from the clicked pixel.
        QTRY_COMPARE(phantom->getStartPoint(), node);
        QCOMPARE(phantom->getEndPoint(), DVector3D(7, 2, 1.2));
        QCOMPARE(ui->m_pXminE->text(), QString::number(node.x, 'g', 6));
        // One pick ends the mode: the dock no longer receives clicks and the drawer is back to
        // selecting.
        QVERIFY(!m_window->getMouseClickReceiver());
        QCOMPARE(drawer->m_eMouseMode, OGL_MOUSE_SELECT);

        m_window->refreshView(view, true, true);
        QTest::qWait(300);
        QString failure = checkWidgetImage(settledGrab(m_window), QStringLiteral("modules/nubra"),
                                           QStringLiteral("region-dock-window"), 24, 3000);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        dock->getPhantomForm()->m_pToolBox->setCurrentIndex(2);
        // Fixes the row order of A and C for the picture; the revive list has just B and needs no
        // sorting.
        dock->getPhantomForm()->m_pKillTable->sortItems(0);
        QTest::qWait(100);
        failure = checkWidgetImage(settledGrab(dock), QStringLiteral("modules/nubra"),
                                   QStringLiteral("region-dock-chimera"), 24, 300);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        QTest::mouseClick(dock->getPhantomForm()->m_pCloseB, Qt::LeftButton);
        QVERIFY(!dock->isVisible());
        // Removed here, since the case is local to this test and cleanupTestCase knows just the
        // window.
        SimulationManager()->removeSimulation(simulation->getId(), view);
    }
};

} // namespace tst_gl_region_dock_window

using tst_gl_region_dock_window::TestGlRegionDockWindow;
QTEST_MAIN(TestGlRegionDockWindow)
#include "tst_gl_region_dock_window.moc"
