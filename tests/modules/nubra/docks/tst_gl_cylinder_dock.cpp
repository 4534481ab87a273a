// The cylinder dock in the program's real main window: a double-click on the
// cylinder in the view opens it beside the view, its edits redraw the
// cylinder there, a pick button makes it the window's point receiver; and
// pictures of the dock beside the edited cylinder and of its "Chimera" page
// with both lists.
#include "app/mainwindow.h"
#include "app/support/caseviewfixture.h"
#include "app/support/windowfixture.h"
#include "dialogs/tablewidget.h"
#include "docks/dockwidget.h"
#include "modules/nubra/docks/phantoms/cylinderdatadock.h"
#include "modules/nubra/items/cylinderphantom.h"
#include "modules/nubra/module/nubramodule.h"
#include "modules/nubra/support/phantomdockcase.h"
#include "modules/nubra/support/selectioncase.h"
#include "modules/nubra/docks/phantoms/cylinderdatadockform.h"
#include "modules/nubra/docks/phantoms/phantomdatadockform.h"
#include "selectables/selectable.h"
#include "support/widgetimage.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBox>
#include <QtTest>

#include <memory>

namespace tst_gl_cylinder_dock {

using namespace selectioncase;

// One main window serves the whole class. The test drives the dock's widgets and its click
// receiver, then reads the result back from the phantom, so each checked edit has to pass from
// dock to item.
class TestGlCylinderDock : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    CLegendDocumentGui m_gui;
    // Members are destroyed in reverse order, so a window still held here goes before m_gui, and
    // the temporary directories are removed last.
    std::unique_ptr<CMainWindow> m_window;

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid() && m_dir.isValid());
        qRegisterMetaType<ISelectable*>();
        QVERIFY(writeRow(m_dir.path()));
        installProgramModules(m_config.path(), &m_gui);
        m_window = showMainWindow(QSize(1400, 760));
    }
    void cleanupTestCase()
    {
        // m_window is still null when initTestCase fails before showMainWindow, and Qt Test runs
        // this clean-up even then.
        if (m_window)
            closeProgramWindow(m_window);
    }

    void cylinderDockInTheWindow()
    {
        const qint64 view = m_window->getActiveViewId();
        CNubraSimulation* simulation = registeredCase(view);
        CZone* a = rowZone(simulation, m_dir.path(), 0, QStringLiteral("A"));
        CZone* b = rowZone(simulation, m_dir.path(), 1, QStringLiteral("B"));
        CZone* c = rowZone(simulation, m_dir.path(), 2, QStringLiteral("C"));
        auto* phantom = phantomdockcase::phantomOf<CCylinderPhantom>(simulation, PHANTOM_TYPE_CYLINDER,
                                                                     QStringLiteral("Duct"));
        // Both end points share y 0.6 and z 0.7, so the cylinder runs along x from 1 to 5.
        phantom->setP0(DVector3D(1, 0.6, 0.7));
        phantom->setP1(DVector3D(5, 0.6, 0.7));
        // Two kills and one revive give both lists of the last picture an entry, and the kill list
        // two rows to sort.
        phantom->setSubjectAction(a->getItemId(), PHANTOM_ACTION_KILL);
        phantom->setSubjectAction(b->getItemId(), PHANTOM_ACTION_KILL);
        phantom->setSubjectAction(c->getItemId(), PHANTOM_ACTION_REVIVE);
        // The slot takes no argument, so the new id has to be in the manager before it is called.
        SimulationManager()->setActiveSimulationId(view, simulation->getId());
        m_window->SlotActiveSimulationChanged();
        m_window->zoomViewToFit(view);

        auto* module = dynamic_cast<CNubraModule*>(ModuleManager()->getModule(MODULE_NUBRA));
        QVERIFY(module);
        CCylinderDataDock* dock = nullptr;
        for (CDockWidget* d : module->getDockWidgetList())
            if (auto* cylinder = qobject_cast<CCylinderDataDock*>(d))
                dock = cylinder;
        QVERIFY(dock);
        // The double-click is sent to the selectable itself, so the test does not depend on where
        // the cylinder lands on the screen. A null from getMainSelectable would stay null through
        // the cast and stop at the check.
        auto* selectable = dynamic_cast<CSelectable*>(phantom->getMainSelectable(view));
        QVERIFY(selectable);
        selectable->doubleClicked();
        QTest::qWait(300);
        QVERIFY(dock->isVisible());
        QCOMPARE(m_window->dockWidgetArea(dock), Qt::RightDockWidgetArea);
        QCOMPARE(dock->windowTitle(), QStringLiteral("Phantom: Duct"));
        for (CDockWidget* d : module->getDockWidgetList())
            QVERIFY(d == dock || !d->isVisible());

        // Edits through the Geometry page: a wider face 2, a moved centre.
        Ui_CCylinderDataDock* ui = dock->getForm();
        dock->getPhantomForm()->m_pToolBox->setCurrentIndex(1);
        ui->m_pOuter2E->setValue(1.2);
        ui->m_pInner1E->setValue(0.2);
        phantomdockcase::type(ui->m_pCenter2E, QStringLiteral("6, 0.6, 0.7"));
        // The widgets number the faces from 1 and the phantom from 0: outer radius 1.2 of face 2
        // arrives as y of getR1(), while x stays 0 because the 0.2 went to the inner radius of
        // face 1.
        QCOMPARE(phantom->getR1(), QPointF(0, 1.2));
        QCOMPARE(phantom->getP1().x, 6.0);

        // The pick button makes the dock the window's receiver, for one point.
        QTest::mouseClick(ui->m_pCenter1B, Qt::LeftButton);
        QCOMPARE(m_window->getMouseClickReceiver(), static_cast<IMouseClickReceiver*>(dock));
        m_window->getMouseClickReceiver()->handleMouseClick(DVector3D(0.5, 0.6, 0.7), IVector3D(1, 1, 1));
        QCOMPARE(phantom->getP0().x, 0.5);
        QVERIFY(!m_window->getMouseClickReceiver());

        // The edits stretched the cylinder from x 1..5 to 0.5..6, so the view is fitted again
        // before the picture.
        m_window->zoomViewToFit(view);
        m_window->refreshView(view, true, true);
        QTest::qWait(300);
        QString failure = checkWidgetImage(settledGrab(m_window), QStringLiteral("modules/nubra"),
                                           QStringLiteral("cylinder-dock-window"), 24, 3000);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        dock->getPhantomForm()->m_pToolBox->setCurrentIndex(2);
        // Sorting by the first column fixes the row order, so the picture does not depend on the
        // order in which the zones were listed.
        dock->getPhantomForm()->m_pKillTable->sortItems(0);
        QTest::qWait(100);
        failure = checkWidgetImage(settledGrab(dock), QStringLiteral("modules/nubra"),
                                   QStringLiteral("cylinder-dock-lists"), 24, 300);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        QTest::mouseClick(dock->getPhantomForm()->m_pCloseB, Qt::LeftButton);
        QVERIFY(!dock->isVisible());
        SimulationManager()->removeSimulation(simulation->getId(), view);
    }
};

} // namespace tst_gl_cylinder_dock

using tst_gl_cylinder_dock::TestGlCylinderDock;
// QTEST_MAIN supplies main() with the application object; the moc file is included after it
// because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestGlCylinderDock)
#include "tst_gl_cylinder_dock.moc"
