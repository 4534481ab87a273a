// The Nubra integrator dock on real cases, zones and integrator selectables:
// a new integrator, the type and subtype keys, subjects added through the
// check list with their rows, the M and N limit editors, the face change and
// its undo, deleting subjects, names, the memory per simulation, subjects
// whose zone is gone or is deleted, and an image of the dock.
#include "dialogs/tablewidget.h"
#include "io/dataservices.h"
#include "modules/nubra/docks/integratordatadock.h"
#include "modules/nubra/docks/integratordatadockform.h"
#include "modules/nubra/items/integrator.h"
#include "simulation/widgetmanager.h"
#include "support/modalsteps.h"
#include "support/selectioncase.h"
#include "support/stubmainwindow.h"
#include "support/widgetimage.h"
#include "views/checklist.h"
#include "widgets/rangeslider.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>

#include <memory>

namespace tst_integrator_dock {

using namespace selectioncase;

// Drives one dock without a real main window: a stub registered as the main window answers which
// view is active, and open() hands an item's selectable straight to the dock's slot. init gives
// each test a new case in a new view and a new dock, and cleanup takes both away again. The tests
// work the dock's widgets and read the integrator, or change the integrator and read the dock, and
// several count the case's undo steps to see which edits are joined.
const IVector3D kWide(33, 65, 9);
// Block 1 of the grid file, with equal sides. Block 0, kWide, has a different count in each
// direction, so a label such as I [33] or K [9] shows which index it stands for.
const IVector3D kCube(17, 17, 17);

// Overrides just the active view, which newCase sets; -1 means that no case has been made yet.
class CViewWindow : public CStubMainWindow
{
public:
    qint64 m_nActiveView = -1;
    qint64 getActiveViewId() const override { return m_nActiveView; }
};

class TestIntegratorDock : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Raised before each use, so the first case gets 9701 and no two cases share a view.
    qint64 m_view = 9700;
    CViewWindow m_window;
    // The case made by init. A second newCase in a test moves m_view and the active view on but
    // leaves this pointer alone.
    CNubraSimulation* m_case = nullptr;
    std::unique_ptr<CIntegratorDataDock> m_dock;

    Ui::CIntegratorDataDock* ui() const { return m_dock->getForm(); }
    CNubraSimulation* newCase()
    {
        CNubraSimulation* simulation = registeredCase(++m_view);
        m_window.m_nActiveView = m_view;
        return simulation;
    }
    // Block 0 has the size kWide and any other block kCube, in the order initTestCase writes them.
    // The selectable is made at once, because pickOf needs one to hand to the dock.
    CZone* zone(qint64 block, const QString& name, CNubraSimulation* simulation = nullptr)
    {
        CZone* z = zoneOnBlock(simulation ? simulation : m_case, name,
                               QDir(m_dir.path()).filePath(QStringLiteral("pair.x")), block, block ? kCube : kWide);
        z->createSelectable(-1);
        return z;
    }
    CIntegrator* integrator(const QString& name, CNubraSimulation* simulation = nullptr)
    {
        auto* i = createItem<CIntegrator>(simulation ? simulation : m_case, ITEM_TYPE_INTEGRATOR, name);
        i->createSelectable(-1);
        return i;
    }
    // Looks in the first view of the item's own case and not in m_view, so it also works after a
    // second case has moved m_view on.
    ISelectable* pickOf(CItem* item) const
    {
        return item->getMainSelectable(SimulationManager()->getSimulationViewIdList(item->getSimulationId()).value(0));
    }
    void open(CItem* item) { m_dock->SlotSelectableDoubleClicked(pickOf(item)); }
    QStringList faceCells() const
    {
        QStringList texts;
        for (int r = 0; r < ui()->m_pSubjectTable->rowCount(); ++r) {
            QTableWidgetItem* cell = ui()->m_pSubjectTable->item(r, 1);
            texts << (cell ? cell->text() : QStringLiteral("<empty>"));
        }
        return texts;
    }
    // Adds every zone of the view through the check list.
    void addAllZones()
    {
        // The steps have to be in place before the trigger, since the check list is handled while
        // the action is still running.
        CModalSteps steps({[](QWidget* w) {
            auto* list = qobject_cast<CCheckList*>(w);
            // A window of another kind is closed with nothing ticked, so the later checks fail
            // instead of the test waiting on it.
            if (!list)
                return w->close(), void();
            for (QTreeWidgetItemIterator it(list->m_pTreeWidget); *it; ++it)
                (*it)->setCheckState(0, Qt::Checked);
            list->m_pOKB->click();
        }});
        ui()->actionAdd_Zones->trigger();
    }
    static int undoCount(ISimulation* simulation) { return simulation->getUndoList().size(); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        installNubraModule();
        qRegisterMetaType<ISelectable*>();
        // The order of the sizes fixes the block numbers that zone() relies on: 0 is kWide, 1 is
        // kCube.
        QVERIFY(writeGrid(QDir(m_dir.path()).filePath(QStringLiteral("pair.x")), {kWide, kCube}, boxNodes));
        WidgetManager()->addWidget(&m_window, WIDGET_MAIN_WINDOW);
    }
    void cleanupTestCase() { WidgetManager()->removeWidget(&m_window); }
    void init()
    {
        m_case = newCase();
        m_dock = std::make_unique<CIntegratorDataDock>();
        // The tests that delete zones or selectables, or close a case, depend on the dock getting
        // these reports.
        connect(SelectableManager(), SIGNAL(SignalSelectableDeleted(ISelectable*)), m_dock.get(),
                SLOT(SlotSelectableDeleted(ISelectable*)));
    }
    void cleanup()
    {
        // The dock goes first, which also cuts its connection, so removing the views reports to no
        // dock.
        m_dock.reset();
        removeAllViews();
    }

    void newIntegratorAndTypes()
    {
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Integrator: Not Selected"));
        QCOMPARE(ui()->m_pNameE->text(), QStringLiteral("None"));
        QVERIFY(ui()->m_pLimitW->isHidden());
        CIntegrator* force = integrator("Lift");
        open(force);
        QVERIFY(!m_dock->isHidden());
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Integrator: Lift"));
        QCOMPARE(ui()->m_pTypeCB->currentText(), QStringLiteral("Force"));
        QVERIFY(!ui()->m_pSubTypeCB->isHidden());
        QCOMPARE(ui()->m_pSubTypeCB->currentText(), QStringLiteral("Default"));
        QCOMPARE(ui()->m_pSubjectTable->rowCount(), 0);
        ui()->m_pSubTypeCB->setCurrentIndex(1);
        // The fallback 2 differs from the expected 1, so a key that was not written cannot pass.
        QCOMPARE(force->getParameterInt(QStringLiteral("IntegratorSubType"), 2), 1LL);
        ui()->m_pTypeCB->setCurrentIndex(1);
        QCOMPARE(force->getParameterInt(QStringLiteral("IntegratorType"), -1), 1LL);
        QVERIFY(ui()->m_pSubTypeCB->isHidden());
        QVERIFY(ui()->m_pSubTypeT->isHidden());
        ui()->m_pTypeCB->setCurrentIndex(0);
        // The first type reads back as the fallback -1 and not as 0, while the second type is
        // stored as its index 1.
        QCOMPARE(force->getParameterInt(QStringLiteral("IntegratorType"), -1), -1LL);
        QVERIFY(!ui()->m_pSubTypeCB->isHidden());
        QCOMPARE(ui()->m_pSubTypeCB->currentIndex(), 1);
        // One step each for the subtype and the two type changes.
        QCOMPARE(undoCount(m_case), 3);
        // An empty or unchanged name makes no step.
        ui()->m_pNameE->setText(QString());
        emit ui()->m_pNameE->editingFinished();
        ui()->m_pNameE->setText(QStringLiteral("Lift"));
        emit ui()->m_pNameE->editingFinished();
        QCOMPARE(undoCount(m_case), 3);
        ui()->m_pNameE->setText(QStringLiteral("Drag"));
        emit ui()->m_pNameE->editingFinished();
        QCOMPARE(force->getName(0), QStringLiteral("Drag"));
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Integrator: Drag"));
        // A zone double-click changes nothing.
        m_dock->SlotSelectableDoubleClicked(pickOf(zone(0, "A")));
        QCOMPARE(m_dock->getCurrentIntegratorIdList(), QVector<qint64>{force->getItemId()});
    }

    void subjectsAndLimits()
    {
        CZone* wide = zone(0, "Wide");
        CZone* cube = zone(1, "Cube");
        CIntegrator* lift = integrator("Lift");
        open(lift);
        addAllZones();
        QCOMPARE(undoCount(m_case), 1);
        const QVector<qint64> subjects = lift->getSubjectIdList();
        QCOMPARE(subjects.size(), 2);
        QCOMPARE(lift->getSubjectZoneId(subjects[0]), wide->getItemId());
        // A new subject covers its zone: from 1 up to the node count in each direction.
        QCOMPARE(lift->getSubjectIJKMin(subjects[0]), IVector3D(1, 1, 1));
        QCOMPARE(lift->getSubjectIJKMax(subjects[0]), kWide);
        QCOMPARE(lift->getSubjectIJKMax(subjects[1]), kCube);
        // No face reads back yet, only the fallback; the table shows Kmin all the same, so Kmin is
        // what a missing face means.
        QCOMPARE(lift->getParameterInt(QStringLiteral("Subject.%1.Face").arg(subjects[0]), -1), -1LL);
        QCOMPARE(faceCells(), (QStringList{"Kmin ", "Kmin "}));
        QCOMPARE(ui()->m_pSubjectTable->item(0, 0)->text(), QStringLiteral("Wide"));
        Q_UNUSED(cube);

        ui()->m_pSubjectTable->setCurrentCell(0, 0);
        QVERIFY(!ui()->m_pLimitW->isHidden());
        QCOMPARE(ui()->m_pFaceCB->currentText(), QStringLiteral("Kmin"));
        QCOMPARE(ui()->m_pMDirectionT->text(), QStringLiteral("I [33]"));
        QCOMPARE(ui()->m_pNDirectionT->text(), QStringLiteral("J [65]"));
        QCOMPARE(ui()->m_pMDirectionStartE->minimum(), 1);
        QCOMPARE(ui()->m_pMDirectionStartE->maximum(), 33);
        QCOMPARE(ui()->m_pMDirectionStartE->value(), 1);
        QCOMPARE(ui()->m_pMDirectionEndE->minimum(), 1);
        QCOMPARE(ui()->m_pMDirectionEndE->value(), 33);
        QCOMPARE(ui()->m_pMDirectionSlider->m_dMax, 33.0);

        ui()->m_pMDirectionStartE->setValue(5);
        QCOMPARE(lift->getSubjectIJKMin(subjects[0]), IVector3D(5, 1, 1));
        // The start bounds the end: once it is 5, the end editor cannot go below 5 and the range
        // cannot turn round.
        QCOMPARE(ui()->m_pMDirectionEndE->minimum(), 5);
        QCOMPARE(faceCells().value(0), QStringLiteral("Kmin i = 5, 33 "));
        QCOMPARE(undoCount(m_case), 2);

        // On a J face M is K and N is I. The limits are kept by I, J and K, so the 5 stays with I,
        // which now belongs to N instead of M.
        ui()->m_pFaceCB->setCurrentIndex(FACE_JMIN);
        QCOMPARE(lift->getSubjectFace(subjects[0]), qint64(FACE_JMIN));
        QCOMPARE(lift->getSubjectIJKMin(subjects[0]), IVector3D(5, 1, 1));
        QCOMPARE(lift->getSubjectIJKMax(subjects[0]), kWide);
        QCOMPARE(ui()->m_pMDirectionT->text(), QStringLiteral("K [9]"));
        QCOMPARE(ui()->m_pNDirectionT->text(), QStringLiteral("I [33]"));
        QCOMPARE(faceCells().value(0), QStringLiteral("Jmin i = 5, 33 "));
        // The face change joins the step of the limit edit before it, so the count stays 2 and one
        // undo takes back both: the face is Kmin again and the start is 1.
        QCOMPARE(undoCount(m_case), 2);
        m_case->undoAction();
        lift = dynamic_cast<CIntegrator*>(m_case->getItem(lift->getItemId(), -1));
        QCOMPARE(lift->getSubjectFace(subjects[0]), qint64(FACE_KMIN));
        QCOMPARE(lift->getSubjectIJKMin(subjects[0]), IVector3D(1, 1, 1));

        // A slider handle at 10.7 stores 10.
        m_dock->updateData();
        ui()->m_pSubjectTable->setCurrentCell(1, 1);
        // On Kmin N is J, so the end changes from 17 to 10 in the second place. The value is cut
        // and not rounded, which would give 11.
        m_dock->SlotNMaxChanged(10.7);
        QCOMPARE(lift->getSubjectIJKMax(subjects[1]), IVector3D(17, 10, 17));
        QCOMPARE(ui()->m_pNDirectionEndE->value(), 10);
        QCOMPARE(ui()->m_pNDirectionStartE->maximum(), 10);

        // Both cells of a row: one subject, one step.
        const int before = undoCount(m_case);
        m_dock->SlotDeleteItem({ui()->m_pSubjectTable->item(0, 0), ui()->m_pSubjectTable->item(0, 1)}, 0);
        QCOMPARE(lift->getSubjectIdList(), QVector<qint64>{subjects[1]});
        QCOMPARE(undoCount(m_case), before + 1);
        QCOMPARE(ui()->m_pSubjectTable->rowCount(), 1);
    }

    void deleteInAnalysedRun()
    {
        // The mode is set before the dock opens. In it the type box is locked and a delete request
        // leaves the subject in place.
        m_case->setOpenMode(2);
        zone(0, "Wide");
        CIntegrator* lift = integrator("Lift");
        lift->setSubjectZoneId(lift->createSubject(), m_case->getItemIdList(0).value(0));
        open(lift);
        QVERIFY(!ui()->m_pTypeCB->isEnabled());
        m_dock->SlotDeleteItem({ui()->m_pSubjectTable->item(0, 0)}, 0);
        QCOMPARE(lift->getSubjectIdList().size(), 1);
    }

    void memoryAndClose()
    {
        CIntegrator* a = integrator("A");
        CNubraSimulation* second = newCase();
        CIntegrator* b = integrator("B", second);
        open(a);
        open(b);
        m_dock->setSimulationId(m_case->getId());
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Integrator: A"));
        m_dock->setSimulationId(second->getId());
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Integrator: B"));
        // Closing forgets the integrator of the case now shown, the second one. The first stays
        // remembered, and switching to it fills the dock without showing it.
        ui()->m_pCloseB->click();
        QVERIFY(m_dock->isHidden());
        QCOMPARE(m_dock->getSimulationIdList(), QVector<qint64>{m_case->getId()});
        m_dock->setSimulationId(m_case->getId());
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Integrator: A"));
        QVERIFY(m_dock->isHidden());
    }

    void subjectsOfMissingAndDeletedZones()
    {
        CZone* wide = zone(0, "Wide");
        CZone* cube = zone(1, "Cube");
        CZone* third = zone(1, "Third");
        CIntegrator* lift = integrator("Lift");
        const qint64 s1 = lift->createSubject();
        lift->setSubjectZoneId(s1, wide->getItemId());
        const qint64 s2 = lift->createSubject();
        lift->setSubjectZoneId(s2, cube->getItemId());
        const qint64 s3 = lift->createSubject();
        lift->setSubjectZoneId(s3, third->getItemId());
        // A zone gone while another integrator was shown: no row for it, one
        // empty row at the end.
        lift->setParameter(QStringLiteral("Subject.%1.ZoneId").arg(s2), 424242LL, -1LL);
        open(lift);
        QCOMPARE(faceCells(), (QStringList{"Kmin ", "Kmin ", "<empty>"}));
        // One entry per cell, with two columns a row: s1 and s3 appear twice, s2 and the empty row
        // not at all.
        QCOMPARE(m_dock->getCellSubjectIdList(), (QVector<qint64>{s1, s1, s3, s3}));
        lift->setSubjectZoneId(s2, cube->getItemId());
        m_dock->updateData();

        // A display rebuilt keeps every subject.
        wide->createSelectable(-1);
        // The selectables go while the zone itself stays, so the dock has to tell a rebuilt
        // display from a deleted zone.
        for (ISelectable* s : SelectableManager()->getItemSelectableList(m_view, m_case->getId(), cube->getItemId(), 128))
            SelectableManager()->removeSelectable(s, true);
        QCoreApplication::processEvents();
        QCOMPARE(lift->getSubjectIdList().size(), 3);

        // Deleting a zone removes its subject once; undo brings both back.
        const qint64 cubeId = cube->getItemId();
        m_dock->updateData();
        // The bracket makes the removal one action, so a single undoAction brings back both the
        // zone and its subject.
        m_case->startAction();
        m_case->removeItem(wide->getItemId(), -1);
        m_case->endAction(false);
        QCoreApplication::processEvents();
        QCOMPARE(lift->getSubjectIdList(), (QVector<qint64>{s2, s3}));
        m_case->undoAction();
        auto* restored = dynamic_cast<CIntegrator*>(m_case->getItem(lift->getItemId(), -1));
        QVERIFY(restored);
        QCOMPARE(restored->getSubjectIdList().size(), 3);
        QVERIFY(m_case->getItem(cubeId, -1));
    }

    void closingACaseDeletesNoSubject()
    {
        CZone* wide = zone(0, "Wide");
        CIntegrator* lift = integrator("Lift");
        lift->setSubjectZoneId(lift->createSubject(), wide->getItemId());
        open(lift);
        // The zone's selectables go with the case: the reports (and the look
        // once back in the event loop) must reach no freed item, and the
        // integrator's own report clears the panel.
        SimulationManager()->removeView(m_view);
        // The dock is still alive here, so work it put off until the event loop runs after the
        // case is gone. From removeView on, wide and lift must not be used.
        QCoreApplication::processEvents();
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Integrator: Not Selected"));
        QVERIFY(m_dock->getCellSubjectIdList().isEmpty());
    }

    void picture()
    {
        zone(0, "Wide");
        zone(1, "Cube");
        CIntegrator* lift = integrator("Lift");
        for (qint64 zoneId : m_case->getItemIdList(0))
            lift->setSubjectZoneId(lift->createSubject(), zoneId);
        lift->setSubjectLimit(lift->getSubjectIdList().first(), IVector3D(4, 2, 1), IVector3D(30, 60, 1));
        open(lift);
        // Selecting a row opens the limit editors, which the picture has to include.
        ui()->m_pSubjectTable->setCurrentCell(0, 0);
        ui()->m_pSubjectTable->setFocus();
        m_dock->resize(288, 450);
        QCoreApplication::processEvents();
        const QString failure = checkWidgetImage(settledGrab(m_dock), QStringLiteral("modules/nubra"),
                                                 QStringLiteral("integrator-dock"), 24, 2000);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
};

} // namespace tst_integrator_dock

using tst_integrator_dock::TestIntegratorDock;
// Supplies main() with a QApplication, without which no widget can be built.
QTEST_MAIN(TestIntegratorDock)
#include "tst_integrator_dock.moc"
