// The formation dock, the candidate force overlap dock, the envelope dock and
// the force overlap dock in the program's real main window: a double-click on
// a formation, an envelope's box or a force overlap shows its dock with every
// other module dock hidden, a pick button makes the formation dock the
// window's receiver of picked points, the active simulation switching between
// two Nubra cases and a Plot3D case binds or hides the docks, and a search
// whose question is answered after the active case changed searches the
// case it asked about; pictures of the docks.
#include "app/mainwindow.h"
#include "app/support/caseviewfixture.h"
#include "app/support/windowfixture.h"
#include "dialogs/support/modalanswer.h"
#include "dialogs/lineedit.h"
#include "docks/dockwidget.h"
#include "modules/nubra/docks/envelopedatadock.h"
#include "modules/nubra/items/forcing.h"
#include "modules/nubra/docks/forcingdatadock.h"
#include "modules/nubra/items/formation.h"
#include "modules/nubra/selectables/nubraenvelopeselectable.h"
#include "modules/nubra/docks/formationdatadock.h"
#include "modules/nubra/module/nubramodule.h"
#include "modules/nubra/docks/possibleforceoverlapdock.h"
#include "modules/nubra/support/selectioncase.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "modules/plot3d/support/importfixtures.h"
#include "selectables/selectable.h"
#include "support/widgetimage.h"
#include "views/checklist.h"

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QTemporaryDir>
#include <QToolBox>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace tst_gl_formation_dock_window {

using namespace selectioncase;

// Finds a dock by its class: the first entry of the module's list that qobject_cast accepts, or
// null when none does. Callers check the pointer before they use it.
template <class Dock>
Dock* moduleDock(CNubraModule* module)
{
    for (CDockWidget* d : module->getDockWidgetList())
        if (auto* dock = qobject_cast<Dock*>(d))
            return dock;
    return nullptr;
}

// The three test functions share one window, one view and one set of docks. Each registers its own
// cases in m_view and removes them as its last step, so that the next begins without them.
class TestGlFormationDockWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    CLegendDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_window;
    // Borrowed from ModuleManager() in initTestCase, where the view id below is also read from the
    // window; null and -1 mean not set yet.
    CNubraModule* m_module = nullptr;
    qint64 m_view = -1;

    // Makes a case of either kind, Nubra or Plot3D, the active one of m_view. The slot is called
    // by hand and takes no argument, so the id must be stored first; in the other order the window
    // would still find the previous case.
    void activate(ISimulation* simulation)
    {
        SimulationManager()->setActiveSimulationId(m_view, simulation->getId());
        m_window->SlotActiveSimulationChanged();
    }
    // Checks only that the other docks are hidden; whether the given dock is visible is the
    // caller's check. A failed QVERIFY2 leaves just this helper, so the caller runs on although
    // the test is recorded as failed. The object name in the message tells which dock was in the
    // way.
    void onlyVisible(CDockWidget* dock)
    {
        for (CDockWidget* d : m_module->getDockWidgetList())
            QVERIFY2(d == dock || !d->isVisible(), qPrintable(d->objectName()));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid() && m_dir.isValid());
        qRegisterMetaType<ISelectable*>();
        QVERIFY(writeRow(m_dir.path()));
        installProgramModules(m_config.path(), &m_gui);
        m_window = showMainWindow(QSize(1280, 760));
        m_module = dynamic_cast<CNubraModule*>(ModuleManager()->getModule(MODULE_NUBRA));
        QVERIFY(m_module);
        m_view = m_window->getActiveViewId();
        QVERIFY(m_view >= 0);
    }
    void cleanupTestCase()
    {
        if (m_window)
            closeProgramWindow(m_window);
    }

    // Takes one formation through the stages of its dock: opened by double-click, fed a picked
    // point, emptied and refilled by case changes, replaced by the candidate dock and finally kept
    // hidden under a Plot3D case. Each stage builds on the state left by the one before, so their
    // order matters.
    void docksInTheWindow()
    {
        auto* formationDock = moduleDock<CFormationDataDock>(m_module);
        auto* overlapDock = moduleDock<CPossibleForceOverlapDock>(m_module);
        QVERIFY(formationDock && overlapDock);

        CNubraSimulation* first = registeredCase(m_view);
        CZone* wing = rowZone(first, m_dir.path(), 0, QStringLiteral("Wing"));
        CZone* flap = rowZone(first, m_dir.path(), 1, QStringLiteral("Flap"));
        // Slat stays outside the formation. The table count of 2 checked below therefore shows
        // members, not the three zones of the case.
        rowZone(first, m_dir.path(), 2, QStringLiteral("Slat"));
        auto* stores = createItem<CFormation>(first, ITEM_TYPE_FORMATION, QStringLiteral("Stores"));
        stores->setPositionName(QStringLiteral("left"));
        stores->setParameter(QStringLiteral("1D.RefArea"), 0.75, 999999.0);
        stores->setRefLength(DVector3D(1.5, 2, 0.25));
        stores->addChild(wing->getItemId(), false);
        stores->addChild(flap->getItemId(), false);
        stores->createSelectable(-1);
        activate(first);
        m_window->zoomViewToFit(m_view);

        // A double-click on the formation shows its dock alone.
        auto* selectable = dynamic_cast<CSelectable*>(stores->getMainSelectable(m_view));
        QVERIFY(selectable);
        selectable->doubleClicked();
        QTest::qWait(200);
        QVERIFY(formationDock->isVisible());
        QCOMPARE(m_window->dockWidgetArea(formationDock), Qt::RightDockWidgetArea);
        QCOMPARE(formationDock->windowTitle(), QStringLiteral("Formation: Stores @ left"));
        onlyVisible(formationDock);
        auto* table = formationDock->findChild<QTableWidget*>(QStringLiteral("m_pItemsInsideTable"));
        QCOMPARE(table->rowCount(), 2);
        // The module's category icon of each item.
        QVERIFY(!table->item(0, 0)->icon().isNull());
        auto* pick = formationDock->findChild<QPushButton*>(QStringLiteral("m_pRefPointB"));
        QTest::mouseClick(pick, Qt::LeftButton);
        // The cast turns the dock into its receiver interface, since QCOMPARE wants both sides of
        // one type.
        QCOMPARE(m_window->getMouseClickReceiver(), static_cast<IMouseClickReceiver*>(formationDock));
        // The point is handed over directly in place of a click in the view. Its third coordinate
        // has eight decimals, so a value cut to a few digits by the dock, say 3.14, would fail the
        // comparison. After one point the receiver has to be gone again.
        m_window->getMouseClickReceiver()->handleMouseClick(DVector3D(0.1, 2, 3.14159265), IVector3D());
        QCOMPARE(stores->getRefPoint(), DVector3D(0.1, 2, 3.14159265));
        QVERIFY(!m_window->getMouseClickReceiver());
        m_window->zoomViewToFit(m_view);
        m_window->refreshView(m_view, true, true);
        QTest::qWait(300);
        QString failure = checkWidgetImage(settledGrab(m_window), QStringLiteral("modules/nubra"),
                                           QStringLiteral("formation-dock-window"), 24, 3000);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        // A second case: the dock keeps nothing for it and empties; back on
        // the first it shows the formation again.
        CNubraSimulation* second = registeredCase(m_view);
        rowZone(second, m_dir.path(), 3, QStringLiteral("Far"));
        activate(second);
        // Another Nubra case leaves the dock open but empty, unlike the Plot3D case further down,
        // under which it must be hidden.
        QVERIFY(formationDock->isVisible());
        QCOMPARE(formationDock->windowTitle(), QStringLiteral("Formation: Not Selected"));
        // No new double-click is made here, so the formation has to come back from the change of
        // case alone.
        activate(first);
        QCOMPARE(formationDock->windowTitle(), QStringLiteral("Formation: Stores @ left"));

        // The candidate dock, opened by its operation, with two candidates.
        for (int n = 0; n < 2; ++n) {
            auto* candidate = new CForcing;
            candidate->setItemId(9100 + n);
            candidate->setSimulationId(first->getId());
            // The index ranges match the faces: 1,1,1 to 4,3,1 holds K at 1 for FACE_KMIN, and
            // 1,1,1 to 4,1,3 holds J at 1 for FACE_JMIN. For n = 0 side 0 is Wing and side 1 Flap;
            // for n = 1 they trade places, so the two candidates, ids 9100 and 9101, differ.
            candidate->setZoneId(0, n == 0 ? wing->getItemId() : flap->getItemId(), FACE_KMIN, IVector3D(1, 1, 1),
                                 IVector3D(4, 3, 1));
            candidate->setZoneId(1, n == 0 ? flap->getItemId() : wing->getItemId(), FACE_JMIN, IVector3D(1, 1, 1),
                                 IVector3D(4, 1, 3));
            candidate->setIsSuggest(true);
            first->addPossibleForcing(candidate);
            candidate->createSelectable(-1);
        }
        // The candidates were put straight into the case without a search, so the dock is told to
        // read them before it is shown.
        overlapDock->SlotRefreshData();
        overlapDock->showPossibleForceOverlap();
        QTest::qWait(200);
        QVERIFY(overlapDock->isVisible());
        onlyVisible(overlapDock);
        auto* list = overlapDock->findChild<QTreeWidget*>(QStringLiteral("m_pForcingList"));
        QCOMPARE(list->topLevelItemCount(), 2);
        list->topLevelItem(0)->setSelected(true);
        m_window->refreshView(m_view, true, true);
        QTest::qWait(300);
        failure = checkWidgetImage(settledGrab(m_window), QStringLiteral("modules/nubra"),
                                   QStringLiteral("possible-force-overlap-dock-window"), 24, 3000);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        // A Plot3D case hides both docks.
        auto* plot3d = new CPlot3DSimulation;
        SimulationManager()->addSimulation(plot3d, m_view);
        QVERIFY(plot3d->updateComputationalData(plot3dimport::gridPack(QDir(m_dir.path()).filePath(QStringLiteral("row.x"))),
                                                CDataPack(), {}, false, false));
        activate(plot3d);
        QVERIFY(!overlapDock->isVisible());
        QVERIFY(!formationDock->isVisible());
        // -1 means the dock is bound to no case; the qint64 keeps both sides of QCOMPARE the same
        // type.
        QCOMPARE(overlapDock->getCurrentSimulationId(), qint64(-1));
        for (ISimulation* s : QVector<ISimulation*>{plot3d, second, first})
            SimulationManager()->removeSimulation(s->getId(), m_view);
    }

    // Search on the candidate dock with a subset of zones: while the
    // question about the search's duration waits for its answer, the active
    // case changes (the dock follows it); the answer Yes searches the case
    // it was asked for, over the zones chosen for it.
    void searchRunsOnTheCaseAskedAbout()
    {
        auto* overlapDock = moduleDock<CPossibleForceOverlapDock>(m_module);
        QVERIFY(overlapDock);
        // A case that notes the searches it is given.
        struct SSearchedCase : CNubraSimulation
        {
            // Records the zones of each call and searches nothing, so the number of entries in
            // m_searches is the number of searches asked for. The two numbers before the zones are
            // dropped.
            void searchPossibleForcing(double, double, const QVector<qint64>& zoneIds) override
            {
                m_searches << zoneIds;
            }
            QVector<QVector<qint64>> m_searches;
        };
        auto* asked = new SSearchedCase;
        registeredCase(m_view, asked);
        const QVector<qint64> zones{rowZone(asked, m_dir.path(), 0, QStringLiteral("Wing"))->getItemId(),
                                    rowZone(asked, m_dir.path(), 1, QStringLiteral("Flap"))->getItemId()};
        auto* other = new SSearchedCase;
        registeredCase(m_view, other);
        // One different zone here makes a search of the wrong case or over the wrong zones show
        // up.
        rowZone(other, m_dir.path(), 2, QStringLiteral("Slat"));
        activate(asked);
        overlapDock->showPossibleForceOverlap();
        QTest::qWait(100);
        QCOMPARE(overlapDock->getCurrentSimulationId(), asked->getId());

        // The subset: every zone of the case, as the check list offers them.
        auto* subset = overlapDock->findChild<QCheckBox*>(QStringLiteral("m_pZonesSubSetCB"));
        QVERIFY(subset);
        // Has to exist before the click, because a modal dialog holds mouseClick until it is
        // closed; the callback receives the dialog meanwhile. A failed QVERIFY inside leaves only
        // the lambda.
        CModalAnswer chooser([](QWidget* window) {
            auto* list = qobject_cast<CCheckList*>(window);
            QVERIFY(list);
            list->m_pOKB->click();
        });
        QTest::mouseClick(subset, Qt::LeftButton);
        QVERIFY(chooser.m_answered);

        QString question;
        CModalAnswer answer([&](QWidget* window) {
            auto* box = qobject_cast<QMessageBox*>(window);
            QVERIFY(box);
            question = box->windowTitle();
            // Switching before the Yes click is the heart of the test: a dock that looked up the
            // active case only after the answer would search other instead of asked.
            activate(other);
            box->button(QMessageBox::Yes)->click();
        });
        QTest::mouseClick(overlapDock->findChild<QPushButton*>(QStringLiteral("m_pSearchB")), Qt::LeftButton);
        QVERIFY(answer.m_answered);
        QCOMPARE(question, QStringLiteral("Search Duration"));
        QCOMPARE(overlapDock->getCurrentSimulationId(), other->getId());
        // Exactly one search, holding Wing and then Flap, although the dock already shows the
        // other case.
        QCOMPARE(asked->m_searches, QVector<QVector<qint64>>{zones});
        QVERIFY(other->m_searches.isEmpty());
        // overrideCursor() is null only when each override cursor set was restored, so a leftover
        // busy cursor fails here.
        QVERIFY(QApplication::overrideCursor() == nullptr);
        for (ISimulation* s : QVector<ISimulation*>{other, asked})
            SimulationManager()->removeSimulation(s->getId(), m_view);
    }

    // Builds an envelope and a force overlap through the case's own create calls, which are given
    // just the view and work from the selection. So the selection is set before each of them: Wing
    // alone for the envelope, then two faces for the overlap.
    void envelopeAndForceOverlapDocks()
    {
        auto* envelopeDock = moduleDock<CEnvelopeDataDock>(m_module);
        auto* forcingDock = moduleDock<CForcingDataDock>(m_module);
        QVERIFY(envelopeDock && forcingDock);
        const QString grid = QDir(m_dir.path()).filePath(QStringLiteral("pair.x"));
        QVERIFY(writeGrid(grid, {IVector3D(10, 20, 5), IVector3D(33, 17, 9)}, boxNodes));

        CNubraSimulation* simulation = registeredCase(m_view);
        // The sizes repeat those written to pair.x, block by block: 10 x 20 x 5 is block 0, 33 x
        // 17 x 9 is block 1.
        CZone* wing = zoneOnBlock(simulation, QStringLiteral("Wing"), grid, 0, IVector3D(10, 20, 5));
        CZone* tail = zoneOnBlock(simulation, QStringLiteral("Tail"), grid, 1, IVector3D(33, 17, 9));
        wing->createSelectable(-1);
        tail->createSelectable(-1);
        activate(simulation);
        selectOnly(simulation, m_view, {wing->getMainSelectable(m_view)});
        simulation->createEnvelope(m_view);
        // The id is read back from the zone, and value(0, -1) yields -1 when its list is empty,
        // which the next check catches.
        const qint64 envelope = wing->getEnvelopeIdList().value(0, -1);
        QVERIFY(envelope != -1);
        wing->setEnvelopeLimits(envelope, IVector3D(2, 3, 1), IVector3D(8, 15, 4));
        wing->setEnvelopeUsage(envelope, 1);
        wing->addEnvelopeSubject(envelope, tail->getItemId());
        // Wing's face comes first and Tail's second, the order in which the dock's two name
        // buttons are expected to show them.
        selectOnly(simulation, m_view, {faceOf(wing, m_view, FACE_KMIN), faceOf(tail, m_view, FACE_KMAX)});
        auto* overlap = dynamic_cast<CForcing*>(simulation->getItem(simulation->createForcing(m_view), -1));
        QVERIFY(overlap);
        overlap->setParameter(QStringLiteral("Lmax"), 0.25, 999999.0);
        // Clears the selection, so that the two faces do not stay selected for the pictures and
        // the double-clicks start from nothing.
        SelectableManager()->selectOnly(m_view, simulation->getId(), QVector<ISelectable*>());
        m_window->zoomViewToFit(m_view);

        // A double-click on the box shows the envelope dock alone.
        auto* box = dynamic_cast<CSelectable*>(wing->getEnvelopeSelectable(m_view, envelope).value(0));
        QVERIFY(box);
        box->doubleClicked();
        QTest::qWait(200);
        QVERIFY(envelopeDock->isVisible());
        onlyVisible(envelopeDock);
        QCOMPARE(m_window->dockWidgetArea(envelopeDock), Qt::RightDockWidgetArea);
        QCOMPARE(envelopeDock->windowTitle(), QStringLiteral("Envelope: [Zone Wing]"));
        // The label shows the size of the zone, not the 2,3,1 to 8,15,4 limits of the envelope.
        QCOMPARE(envelopeDock->findChild<QLabel*>(QStringLiteral("m_pDimensionE"))->text(),
                 QStringLiteral("10 x 20 x 5"));
        m_window->refreshView(m_view, true, true);
        QTest::qWait(300);
        QString failure = checkWidgetImage(settledGrab(m_window), QStringLiteral("modules/nubra"),
                                           QStringLiteral("envelope-dock-window"), 24, 3000);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        // A double-click on the force overlap swaps the docks.
        auto* overlapSelectable = dynamic_cast<CSelectable*>(overlap->getMainSelectable(m_view));
        QVERIFY(overlapSelectable);
        overlapSelectable->doubleClicked();
        QTest::qWait(200);
        QVERIFY(forcingDock->isVisible());
        onlyVisible(forcingDock);
        QCOMPARE(forcingDock->findChild<QToolButton*>(QStringLiteral("m_pName1TB"))->text(), QStringLiteral("Wing"));
        QCOMPARE(forcingDock->findChild<QToolButton*>(QStringLiteral("m_pName2TB"))->text(), QStringLiteral("Tail"));
        m_window->refreshView(m_view, true, true);
        QTest::qWait(300);
        failure = checkWidgetImage(settledGrab(m_window), QStringLiteral("modules/nubra"),
                                   QStringLiteral("forcing-dock-window"), 24, 3000);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        // A Plot3D case hides the dock; back on the case it shows its overlap.
        auto* plot3d = new CPlot3DSimulation;
        SimulationManager()->addSimulation(plot3d, m_view);
        QVERIFY(plot3d->updateComputationalData(plot3dimport::gridPack(grid), CDataPack(), {}, false, false));
        activate(plot3d);
        QVERIFY(!forcingDock->isVisible());
        QVERIFY(!envelopeDock->isVisible());
        activate(simulation);
        // Activating the case is enough to bind the dock to its overlap again; no second
        // double-click is made.
        QCOMPARE(forcingDock->getCurrentItemIds(), QVector<qint64>{overlap->getItemId()});
        for (ISimulation* s : QVector<ISimulation*>{plot3d, simulation})
            SimulationManager()->removeSimulation(s->getId(), m_view);
    }
};

} // namespace tst_gl_formation_dock_window

using tst_gl_formation_dock_window::TestGlFormationDockWindow;
// Supplies main() with the application object; the moc include that follows is needed because the
// Q_OBJECT class lives in this .cpp.
QTEST_MAIN(TestGlFormationDockWindow)
#include "tst_gl_formation_dock_window.moc"
