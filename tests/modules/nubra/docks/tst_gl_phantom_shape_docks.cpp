// The ellipse, ellipsoid and fan docks in the program's real main window: a
// double-click on each phantom in the view opens its dock beside the view;
// pictures of the ellipse's and the ellipsoid's Geometry page, and of the fan
// dock beside the fan with its point marker on point 3.
#include "app/mainwindow.h"
#include "app/support/caseviewfixture.h"
#include "app/support/windowfixture.h"
#include "docks/dockwidget.h"
#include "modules/nubra/docks/phantoms/ellipsedatadock.h"
#include "modules/nubra/items/ellipsephantom.h"
#include "modules/nubra/docks/phantoms/ellipsoiddatadock.h"
#include "modules/nubra/items/ellipsoidphantom.h"
#include "modules/nubra/docks/phantoms/fandatadock.h"
#include "modules/nubra/items/fanphantom.h"
#include "modules/nubra/module/nubramodule.h"
#include "modules/nubra/support/phantomdockcase.h"
#include "modules/nubra/support/selectioncase.h"
#include "modules/nubra/docks/phantoms/fandatadockform.h"
#include "modules/nubra/docks/phantoms/phantomdatadockform.h"
#include "render/pointdrawable.h"
#include "selectables/selectable.h"
#include "support/widgetimage.h"

#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolBox>
#include <QtTest>

#include <memory>

namespace tst_gl_phantom_shape_docks {

using namespace selectioncase;

// Drives phantom docks through one main window, one registered case and one view, all built once
// in initTestCase and shared by both tests. Each test gives a phantom its geometry, finds the
// matching dock with dock() and passes both to openIn, which double-clicks the phantom and turns
// to the page that is then pictured. The order of the tests matters: the first deletes its two
// phantoms at the end, so the fan's picture of the whole window holds neither of them.
class TestGlPhantomShapeDocks : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    CLegendDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_window;
    // Held as a plain pointer: the case is taken out through SimulationManager in cleanupTestCase
    // and not deleted here.
    CNubraSimulation* m_simulation = nullptr;
    qint64 m_view = -1;

    // Walks the module's docks and compares the meta-object as well, because qobject_cast also
    // accepts a subclass: a dock derived from Dock is passed over and just the exact class is
    // returned. Null means no such dock or no module, and the callers check for it before use.
    template <class Dock>
    Dock* dock() const
    {
        auto* module = dynamic_cast<CNubraModule*>(ModuleManager()->getModule(MODULE_NUBRA));
        for (CDockWidget* d : module ? module->getDockWidgetList() : QVector<CDockWidget*>())
            if (auto* found = qobject_cast<Dock*>(d))
                if (found->metaObject() == &Dock::staticMetaObject)
                    return found;
        return nullptr;
    }
    // A real double-click on the phantom's selectable opens its dock alone,
    // on the right, with the Geometry page shown.
    void openIn(CItem* phantom, CPhantomDataDock* expected)
    {
        auto* selectable = dynamic_cast<CSelectable*>(phantom->getMainSelectable(m_view));
        QVERIFY(selectable);
        selectable->doubleClicked();
        QTest::qWait(200);
        QVERIFY(expected->isVisible());
        QCOMPARE(m_window->dockWidgetArea(expected), Qt::RightDockWidgetArea);
        QCOMPARE(expected->windowTitle(), QStringLiteral("Phantom: %1").arg(phantom->getName(0)));
        // Pages count from 0, so this is the second one; it must be shown before the caller grabs
        // the dock.
        expected->getPhantomForm()->m_pToolBox->setCurrentIndex(1);
        QTest::qWait(100);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        qRegisterMetaType<ISelectable*>();
        installProgramModules(m_config.path(), &m_gui);
        m_window = showMainWindow(QSize(1400, 760));
        m_view = m_window->getActiveViewId();
        m_gui.m_askAnswer = true;
        m_simulation = registeredCase(m_view);
        // The id is set before the slot runs, because the slot takes no argument that could name
        // the case.
        SimulationManager()->setActiveSimulationId(m_view, m_simulation->getId());
        m_window->SlotActiveSimulationChanged();
    }
    // Runs also when initTestCase stopped at a failed check, so either pointer can still be null.
    // The case goes while the window is still there.
    void cleanupTestCase()
    {
        if (m_simulation)
            SimulationManager()->removeSimulation(m_simulation->getId(), m_view);
        if (m_window)
            closeProgramWindow(m_window);
    }

    void ellipseAndEllipsoidPages()
    {
        auto* ellipse = phantomdockcase::phantomOf<CEllipsePhantom>(m_simulation, PHANTOM_TYPE_ELLIPSE,
                                                                   QStringLiteral("Disc"));
        // The shape is set before the dock opens, so the dock is opened on these values and not on
        // the defaults.
        ellipse->setA2(DVector3D(2, 0, 0));
        ellipse->setB(0.5);
        ellipse->setAngleDeg(30);
        auto* ellipseDock = dock<CEllipseDataDock>();
        QVERIFY(ellipseDock);
        openIn(ellipse, ellipseDock);
        QString failure = checkWidgetImage(settledGrab(ellipseDock), QStringLiteral("modules/nubra"),
                                           QStringLiteral("ellipse-dock-geometry"), 24, 300);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        auto* ellipsoid = phantomdockcase::phantomOf<CEllipsoidPhantom>(m_simulation, PHANTOM_TYPE_ELLIPSOID,
                                                                       QStringLiteral("Pod"));
        ellipsoid->setA1(DVector3D(0, 2, 0));
        ellipsoid->setA2(DVector3D(3, 2, 0));
        auto* ellipsoidDock = dock<CEllipsoidDataDock>();
        QVERIFY(ellipsoidDock);
        openIn(ellipsoid, ellipsoidDock);
        // The second dock takes the place of the first instead of opening next to it.
        QVERIFY(!ellipseDock->isVisible());
        failure = checkWidgetImage(settledGrab(ellipsoidDock), QStringLiteral("modules/nubra"),
                                   QStringLiteral("ellipsoid-dock-geometry"), 24, 300);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QTest::mouseClick(ellipsoidDock->getPhantomForm()->m_pCloseB, Qt::LeftButton);
        // Only the fan stays for its picture.
        selectOnly(m_simulation, m_view, {ellipse->getMainSelectable(m_view), ellipsoid->getMainSelectable(m_view)});
        // deleteSelected works on the selection, so selectOnly has to come first; neither phantom
        // pointer may be used after it.
        m_simulation->deleteSelected(m_view);
    }

    void fanWithItsMarker()
    {
        auto* fan = phantomdockcase::phantomOf<CFanPhantom>(m_simulation, PHANTOM_TYPE_FAN, QStringLiteral("Rotor"));
        fan->setPointList({{0, 0, 0}, {2, 0, 0}, {2.5, 1.5, 0}, {1, 2.5, 0}, {-0.5, 1.5, 0}});
        fan->setSpan(0.5);
        auto* fanDock = dock<CFanDataDock>();
        QVERIFY(fanDock);
        m_window->zoomViewToFit(m_view);
        openIn(fan, fanDock);
        // Points count from 1 here: 3 is the third entry of the list, (2.5, 1.5, 0), where a count
        // from 0 would give (1, 2.5, 0).
        fanDock->getForm()->m_pPointSB->setValue(3);
        QVERIFY(fanDock->getMarker()->getVisible());
        QVERIFY(fanDock->getMarker()->m_position == DVector3D(2.5, 1.5, 0));
        QCOMPARE(fanDock->getMarker()->getViewId(), m_view);
        QTest::qWait(200);
        // Fitted again, because the dock has opened since the first fit and now shares the window
        // with the view.
        m_window->zoomViewToFit(m_view);
        m_window->refreshView(m_view, true, true);
        QTest::qWait(300);
        const QString failure = checkWidgetImage(settledGrab(m_window), QStringLiteral("modules/nubra"),
                                                 QStringLiteral("fan-dock-window"), 24, 3000);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QTest::mouseClick(fanDock->getPhantomForm()->m_pCloseB, Qt::LeftButton);
        // Closing the dock must also take the marker out of the view.
        QVERIFY(!fanDock->getMarker()->getVisible());
    }
};

} // namespace tst_gl_phantom_shape_docks

using tst_gl_phantom_shape_docks::TestGlPhantomShapeDocks;
QTEST_MAIN(TestGlPhantomShapeDocks)
#include "tst_gl_phantom_shape_docks.moc"
