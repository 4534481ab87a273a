// The force overlap dock on Nubra cases of zones on Plot3D blocks, with
// overlaps made from selected faces: binding one or several overlaps per
// case, the four whole-overlap settings in common, faces and their index
// directions, ranges, the zone chooser, swapping, colour and display of one
// side, deletions, switching and an analysed run.
#include "core/preferences.h"
#include "dialogs/lineedit.h"
#include "dialogs/listdialog.h"
#include "io/dataservices.h"
#include "modules/nubra/docks/forcingdatadock.h"
#include "modules/nubra/docks/forcingdatadockform.h"
#include "modules/nubra/items/forcing.h"
#include "modules/nubra/selectables/nubraforcingselectable.h"
#include "render/surfacedrawable.h"
#include "selectables/selectablemanager.h"
#include "simulation/widgetmanager.h"
#include "support/documentguirecorder.h"
#include "support/modalsteps.h"
#include "support/selectioncase.h"
#include "support/stubmainwindow.h"
#include "support/testsimulation.h"
#include "widgets/rangeslider.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace tst_forcing_dock {

using namespace selectioncase;

// The point counts of blocks 0, 1 and 2 of the grid file. Each size differs in all three
// directions, so a mix-up of I, J and K shows in the ranges; the last has a single point in K.
const IVector3D kSmall(10, 20, 5);
const IVector3D kLarge(33, 17, 9);
const IVector3D kFlat(4, 3, 1);

// A main window whose active view is whatever the test sets. It is -1 until newCase() stores the
// view of the new case.
class CViewWindow : public CStubMainWindow
{
public:
    qint64 m_nActiveView = -1;
    qint64 getActiveViewId() const override { return m_nActiveView; }
};

class TestForcingDataDock : public QObject
{
    Q_OBJECT

    // Answers the case's questions Yes.
    CDocumentGuiRecorder m_answers;

    QTemporaryDir m_dir;
    CViewWindow m_window;
    std::unique_ptr<CForcingDataDock> m_dock;
    qint64 m_view = 9100;
    // The case and zones that threeZones() made last. A second call replaces these pointers but
    // leaves the earlier case registered, so a test that needs both must keep the first pointer
    // itself.
    CNubraSimulation* m_case = nullptr;
    CZone* m_a = nullptr;
    CZone* m_b = nullptr;
    CZone* m_flat = nullptr;

    Ui_CForcingDataDock* ui() const { return m_dock->getForm(); }
    QString gridFile() const { return QDir(m_dir.path()).filePath(QStringLiteral("pair.x")); }
    // Each case gets a view number not used before, which becomes active in both the simulation
    // manager and the window. The tests use mode 2 for an analysed run and 0 for an editable case.
    CNubraSimulation* newCase(qint64 mode = 0)
    {
        CNubraSimulation* simulation = registeredCase(++m_view);
        simulation->setOpenMode(mode);
        SimulationManager()->setActiveSimulationId(m_view, simulation->getId());
        m_window.m_nActiveView = m_view;
        return simulation;
    }
    CZone* zone(CNubraSimulation* simulation, qint64 block, const QString& name)
    {
        // The block number is also the index into this array, so it must be 0, 1 or 2 and the
        // order must match the one given to writeGrid().
        const IVector3D sizes[3] = {kSmall, kLarge, kFlat};
        CZone* made = zoneOnBlock(simulation, name, gridFile(), block, sizes[block]);
        made->createSelectable(-1);
        return made;
    }
    // Zones A (10 x 20 x 5), B (33 x 17 x 9) and Flat (4 x 3 x 1) in a new case.
    void threeZones(qint64 mode = 0)
    {
        m_case = newCase(mode);
        m_a = zone(m_case, 0, QStringLiteral("A"));
        m_b = zone(m_case, 1, QStringLiteral("B"));
        m_flat = zone(m_case, 2, QStringLiteral("Flat"));
    }
    // An overlap made from the two zones' selected faces; creating it
    // double-clicks it, which the dock does not hear here.
    CForcing* overlap(CZone* keep, Face_e keepFace, CZone* remove, Face_e removeFace)
    {
        // createForcing() works on the selection in the view, so the two faces must be the only
        // things selected. It returns an id, and the cast gives null if that id does not lead to
        // an overlap.
        selectOnly(m_case, m_view, {faceOf(keep, m_view, keepFace), faceOf(remove, m_view, removeFace)});
        return dynamic_cast<CForcing*>(m_case->getItem(m_case->createForcing(m_view), -1));
    }
    ISelectable* mainOf(CItem* item) const { return item->getMainSelectable(m_view); }
    // Hands the dock all the selectables in one call and in the given order, taken from the newest
    // view. Items of an earlier case need viewOf() instead.
    void show(const QVector<CItem*>& items)
    {
        QVector<ISelectable*> list;
        for (CItem* i : items)
            list << mainOf(i);
        m_dock->SlotSelectableDoubleClicked(list);
    }
    static int undoCount(CNubraSimulation* simulation) { return simulation->getUndoList().size(); }
    // Side 0 or 1 as "caption start-end caption start-end".
    QString rangeText(qint64 side) const
    {
        const bool one = side == 0;
        QLabel* m = one ? ui()->m_pMDirection1T : ui()->m_pMDirection2T;
        QLabel* n = one ? ui()->m_pNDirection1T : ui()->m_pNDirection2T;
        QSpinBox* ms = one ? ui()->m_pMDirectionStart1E : ui()->m_pMDirectionStart2E;
        QSpinBox* me = one ? ui()->m_pMDirectionEnd1E : ui()->m_pMDirectionEnd2E;
        QSpinBox* ns = one ? ui()->m_pNDirectionStart1E : ui()->m_pNDirectionStart2E;
        QSpinBox* ne = one ? ui()->m_pNDirectionEnd1E : ui()->m_pNDirectionEnd2E;
        // The number after "of" is the maximum of the end box, the size of the zone in that
        // direction. The start box would not do, since its maximum follows the chosen end.
        return QStringLiteral("%1 %2-%3 of %4 %5 %6-%7 of %8")
            .arg(m->text()).arg(ms->value()).arg(me->value()).arg(me->maximum())
            .arg(n->text()).arg(ns->value()).arg(ne->value()).arg(ne->maximum());
    }
    // The zone names of both sides, sorted: a selection lists its two faces
    // in the manager's order, which decides the sides.
    QStringList sideNames() const
    {
        QStringList names{ui()->m_pName1TB->text(), ui()->m_pName2TB->text()};
        names.sort();
        return names;
    }
    void finishLmax(const QString& text, bool typed = true)
    {
        // setText() clears the modified flag of a line edit, so the flag must be set after it.
        // With typed false the call stands for leaving the field untouched, which the dock has to
        // tell apart from an edit.
        ui()->m_pLmaxE->setText(text);
        ui()->m_pLmaxE->setModified(typed);
        emit ui()->m_pLmaxE->editingFinished();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(writeGrid(gridFile(), {kSmall, kLarge, kFlat}, boxNodes));
        installDataServices();
        installNubraModule();
        qRegisterMetaType<ISelectable*>();
        WidgetManager()->addWidget(&m_window, WIDGET_MAIN_WINDOW);
        m_answers.m_answer = true;
        Preferences()->setParameter(QStringLiteral("Data.DefaultFace"), 4LL, 4LL);
    }
    void cleanupTestCase()
    {
        WidgetManager()->removeWidget(&m_window);
    }
    void init()
    {
        m_dock = std::make_unique<CForcingDataDock>();
        connect(SelectableManager(), SIGNAL(SignalSelectableDeleted(ISelectable*)), m_dock.get(),
                SLOT(SlotSelectableDeleted(ISelectable*)));
    }
    void cleanup()
    {
        // The dock is destroyed before the views, so the deletions that follow do not reach it.
        m_dock.reset();
        removeAllViews();
    }

    void formAndStart()
    {
        QVERIFY(m_dock->isHidden());
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Force Overlap"));
        // The closable flag is absent, so the title bar has no close button and the dock's own
        // Close button does that work.
        QCOMPARE(m_dock->features(), QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
        QStringList methods;
        for (int i = 0; i < ui()->m_pOverlapMethodCB->count(); ++i)
            methods << ui()->m_pOverlapMethodCB->itemText(i);
        QCOMPARE(methods, (QStringList{"None", "Overlap", "Project", "Seek"}));
        QCOMPARE(ui()->m_pFace2CB->itemText(5), QStringLiteral("Kmax"));
        QCOMPARE(ui()->m_pLogiE->specialValueText(), QStringLiteral("None"));
        QCOMPARE(ui()->m_pLmaxE->placeholderText(), QStringLiteral("Default"));
        QCOMPARE(ui()->m_pName1TB->text(), QStringLiteral("None"));
        QCOMPARE(ui()->m_pName2TB->actions(), QList<QAction*>{ui()->actionChoose2});
        QCOMPARE(ui()->m_pDisplay1B->defaultAction(), ui()->actionOutline1);
        QCOMPARE(ui()->m_pDisplay2B->menu()->actions().size(), 4);
        QCOMPARE(ui()->m_pZoneToSubtractT->text(), QStringLiteral("Zone To Remove"));
        QVERIFY(ui()->m_pZoneToKeepT->font().bold());
        // -1 must be within the range because the box shows it when the bound overlaps have
        // different priorities.
        QCOMPARE(ui()->m_pPriorityE->minimum(), -1);
    }

    // ---- Binding -------------------------------------------------------------------

    void bindingSwitchingAndDeletion()
    {
        threeZones();
        CForcing* one = overlap(m_a, FACE_KMIN, m_b, FACE_KMIN);
        CForcing* two = overlap(m_a, FACE_JMIN, m_flat, FACE_KMIN);
        QVERIFY(one && two);
        QSignalSpy closeExcept(m_dock.get(), SIGNAL(SignalCloseExcept(QWidget*)));

        // A list with another kind in it changes nothing.
        m_dock->SlotSelectableDoubleClicked(QVector<ISelectable*>{mainOf(one), mainOf(m_a)});
        QVERIFY(m_dock->isHidden());
        QCOMPARE(closeExcept.size(), 0);
        show({one});
        QVERIFY(m_dock->isVisible());
        QCOMPARE(ui()->m_pName1TB->text(), QStringLiteral("A"));
        QCOMPARE(ui()->m_pName2TB->text(), QStringLiteral("B"));
        // The same overlap again only shows the dock: the widgets are not refilled.
        ui()->m_pName1TB->setText(QStringLiteral("typed"));
        show({one});
        QCOMPARE(ui()->m_pName1TB->text(), QStringLiteral("typed"));
        // One signal for each of the two accepted double-clicks, including the one that only shows
        // the dock again.
        QCOMPARE(closeExcept.size(), 2);

        // Switching away and back shows each case's overlaps again.
        show({one, two});
        CNubraSimulation* first = m_case;
        // Makes a second case with zones of the same names and moves m_case, m_a, m_b, m_flat and
        // m_view to it. The pointer to the first case was saved just before.
        threeZones();
        CForcing* three = overlap(m_b, FACE_KMAX, m_a, FACE_KMIN);
        show({three});
        m_dock->setViewSimulationId(-1, first->getId());
        QCOMPARE(m_dock->getCurrentItemIds(), (QVector<qint64>{one->getItemId(), two->getItemId()}));
        // With two overlaps bound there is no single zone or face to show, so the sides are
        // disabled and the face box is blank.
        QVERIFY(!ui()->m_pName1TB->isEnabled());
        QCOMPARE(ui()->m_pFace1CB->currentIndex(), -1);
        m_dock->setViewSimulationId(-1, m_case->getId());
        QCOMPARE(m_dock->getCurrentItemIds(), QVector<qint64>{three->getItemId()});
        QCOMPARE(sideNames(), (QStringList{"A", "B"}));
        // Close forgets the shown case's binding only.
        ui()->m_pCloseB->click();
        QVERIFY(m_dock->isHidden());
        QCOMPARE(m_dock->getSimulationIdList(), QVector<qint64>{first->getId()});

        // Deleting one of two leaves the other alone, fully editable.
        m_dock->setViewSimulationId(-1, first->getId());
        m_case = first;
        // m_view belongs to the second case by now, so mainOf() would look in the wrong view.
        // viewOf() finds the view of the overlap's own case.
        selectOnly(first, viewOf(one), {one->getMainSelectable(viewOf(one))});
        first->deleteSelected(viewOf(one));
        QCOMPARE(m_dock->getCurrentItemIds(), QVector<qint64>{two->getItemId()});
        QVERIFY(ui()->m_pName1TB->isEnabled());
        QCOMPARE(sideNames(), (QStringList{"A", "Flat"}));
        // Deleting the only one leaves the dock bound to nothing.
        selectOnly(first, viewOf(two), {two->getMainSelectable(viewOf(two))});
        first->deleteSelected(viewOf(two));
        QVERIFY(m_dock->getCurrentItemIds().isEmpty());
        QCOMPARE(m_dock->getCurrentSimulationId(), -1LL);
        QCOMPARE(m_dock->getSimulationIdList(), QVector<qint64>());
        QCOMPARE(ui()->m_pName1TB->text(), QStringLiteral("None"));
    }

    void otherModulesAndClosedCases()
    {
        threeZones();
        CForcing* one = overlap(m_a, FACE_KMIN, m_b, FACE_KMIN);
        show({one});
        CTestSimulation* other = CTestSimulation::createRegistered(++m_view);
        // A simulation of another kind hides the dock but does not drop the binding, so the case
        // can be shown again later.
        m_dock->setViewSimulationId(-1, other->getId());
        QVERIFY(m_dock->isHidden());
        QCOMPARE(m_dock->getSimulationIdList(), QVector<qint64>{m_case->getId()});
        show({one});
        QVERIFY(m_dock->isHidden());
        m_dock->setViewSimulationId(-1, -1);
        QVERIFY(m_dock->isHidden());
        // A closed case's binding goes with it.
        m_dock->setViewSimulationId(-1, m_case->getId());
        SimulationManager()->removeSimulation(m_case->getId(), viewOf(one));
        QVERIFY(m_dock->getSimulationIdList().isEmpty());
        QVERIFY(m_dock->getCurrentItemIds().isEmpty());
    }

    // ---- Whole-overlap settings ----------------------------------------------------

    void commonSettings()
    {
        threeZones();
        CForcing* one = overlap(m_a, FACE_KMIN, m_b, FACE_KMIN);
        CForcing* two = overlap(m_a, FACE_JMIN, m_flat, FACE_KMIN);
        const QString priority = QStringLiteral("Priority");
        one->setParameter(priority, 3LL, 0LL);
        two->setParameter(priority, 5LL, 0LL);
        one->setParameter(QStringLiteral("OverlapMethod"), 1LL, 2LL);
        two->setParameter(QStringLiteral("OverlapMethod"), 3LL, 2LL);
        show({one, two});
        // Counted after the settings above, so that only edits made through the dock add to it.
        int steps = undoCount(m_case);

        // Priorities 3 and 5: -1, and leaving unchanged writes nothing; 4 goes to both.
        QCOMPARE(ui()->m_pPriorityE->value(), -1);
        // The -1 on show is only a mark for differing values. Leaving the field must not store it,
        // or both priorities would be lost.
        emit ui()->m_pPriorityE->editingFinished();
        QCOMPARE(undoCount(m_case), steps);
        ui()->m_pPriorityE->setValue(4);
        emit ui()->m_pPriorityE->editingFinished();
        QCOMPARE(one->getPriority(), 4LL);
        QCOMPARE(two->getPriority(), 4LL);
        // Both overlaps change in a single undo step, so one undo takes the edit back as a whole.
        QCOMPARE(undoCount(m_case), ++steps);

        // Methods 1 and 3 show "None"; "Seek" goes to both.
        QCOMPARE(ui()->m_pOverlapMethodCB->currentText(), QStringLiteral("None"));
        ui()->m_pOverlapMethodCB->setCurrentIndex(3);
        QCOMPARE(one->getOverlapMethod(), 3LL);
        QCOMPARE(two->getOverlapMethod(), 3LL);
        QCOMPARE(undoCount(m_case), ++steps);

        // Lmax: unset, common, differing, cleared.
        QCOMPARE(ui()->m_pLmaxE->text(), QString());
        one->setParameter(QStringLiteral("Lmax"), 0.5, 999999.0);
        two->setParameter(QStringLiteral("Lmax"), 0.5, 999999.0);
        // The values were set on the overlaps directly, so the dock is told to read them again
        // before its text is checked.
        m_dock->updateData();
        QCOMPARE(ui()->m_pLmaxE->text(), QStringLiteral("0.5"));
        two->setParameter(QStringLiteral("Lmax"), 0.75, 999999.0);
        m_dock->updateData();
        QCOMPARE(ui()->m_pLmaxE->text(), QStringLiteral("-Multiple-"));
        steps = undoCount(m_case);
        // The three texts come in as typed and none may be stored: the first is only the mark for
        // differing values, and inf and nan are not finite, though Qt's conversion to double
        // accepts them.
        finishLmax(QStringLiteral("-Multiple-"));
        finishLmax(QStringLiteral("inf"));
        finishLmax(QStringLiteral("nan"));
        QCOMPARE(two->getLmax(), 0.75);
        QCOMPARE(undoCount(m_case), steps);
        QVERIFY(!ui()->m_pLmaxE->isValid());
        finishLmax(QString());
        QCOMPARE(one->getLmax(), 999999.0);
        QCOMPARE(two->getLmax(), 999999.0);
        // Clearing removes the entry instead of storing 999999: the read falls back on the -1
        // passed here, while getLmax() falls back on its own default.
        QCOMPARE(one->getParameterDouble(QStringLiteral("Lmax"), -1.0), -1.0);
        QCOMPARE(undoCount(m_case), steps + 1);

        // Logi goes to both.
        ui()->m_pLogiE->setValue(2);
        QCOMPARE(one->getLogi(), 2LL);
        QCOMPARE(two->getLogi(), 2LL);
    }

    void untouchedLmaxWritesNothing()
    {
        threeZones();
        CForcing* one = overlap(m_a, FACE_KMIN, m_b, FACE_KMIN);
        one->setParameter(QStringLiteral("Lmax"), 0.123456789, 999999.0);
        show({one});
        QCOMPARE(ui()->m_pLmaxE->text(), QStringLiteral("0.123457"));
        const int steps = undoCount(m_case);
        // The field holds 0.123457, a rounded form of the stored 0.123456789. Writing it back on
        // leaving would lose digits, so an unmodified text must be ignored.
        finishLmax(ui()->m_pLmaxE->text(), false);
        QCOMPARE(one->getLmax(), 0.123456789);
        QCOMPARE(undoCount(m_case), steps);
        finishLmax(QStringLiteral("2.5"));
        QCOMPARE(one->getLmax(), 2.5);
        QCOMPARE(undoCount(m_case), steps + 1);
    }

    // ---- Sides -----------------------------------------------------------------------

    void facesAndRanges()
    {
        threeZones();
        CForcing* one = overlap(m_a, FACE_KMIN, m_flat, FACE_KMIN);
        // Entries above the zone's dimensions, as after a grid change.
        one->setParameter(QStringLiteral("Zone.0.IJKMax"), IVector3D(10, 25, 8), IVector3D(1, 1, 1));
        show({one});
        QCOMPARE(rangeText(0), QStringLiteral("I 1-10 of 10 J 1-20 of 20"));
        // The refresh stored the clamped J; K is normal to the face and stays.
        QCOMPARE(one->getZoneIJKMax(0), IVector3D(10, 20, 8));
        const int steps = undoCount(m_case);
        ui()->m_pFace1CB->setCurrentIndex(FACE_IMIN);
        QCOMPARE(int(one->getZoneFace(0)), int(FACE_IMIN));
        QCOMPARE(rangeText(0), QStringLiteral("J 1-20 of 20 K 1-5 of 5"));
        QCOMPARE(one->getZoneIJKMax(0), IVector3D(10, 20, 5));
        QCOMPARE(undoCount(m_case), steps + 1);
        QCOMPARE(dynamic_cast<CNubraForcingSelectable*>(mainOf(one))->getFace(0), FACE_IMIN);

        // The range through the spin boxes and the sliders.
        ui()->m_pNDirectionEnd1E->setValue(3);
        QCOMPARE(one->getZoneIJKMax(0), IVector3D(10, 20, 3));
        // The start cannot pass the end: with the end at 3, the start box goes no higher, and the
        // upper slider handle follows.
        QCOMPARE(ui()->m_pNDirectionStart1E->maximum(), 3);
        QCOMPARE(ui()->m_pNDirection1Slider->getHandleValue(1), 3.0);
        // The slider gives fractions and the index drops them, so 4.8 becomes 4 and not 5. In the
        // Imin face the first direction is J, hence (1, 4, 1).
        emit ui()->m_pMDirection1Slider->MinValueChanged(4.8);
        QCOMPARE(one->getZoneIJKMin(0), IVector3D(1, 4, 1));
        QCOMPARE(ui()->m_pMDirectionStart1E->value(), 4);
        QCOMPARE(ui()->m_pMDirectionEnd1E->minimum(), 4);
        // The face, the end of K and the start of J make one step each. The boxes and sliders that
        // follow an edit must not write a second one.
        QCOMPARE(undoCount(m_case), steps + 3);

        // A side one point thick in K: Imin spans J and K, K limited to 1;
        // the slider keeps its former range.
        ui()->m_pFace2CB->setCurrentIndex(FACE_IMIN);
        QCOMPARE(rangeText(1), QStringLiteral("J 1-3 of 3 K 1-1 of 1"));
        QCOMPARE(ui()->m_pNDirectionStart2E->maximum(), 1);
        QVERIFY(ui()->m_pNDirection2Slider->m_dMax > 1.0);
        // Kmax gives the directions of Kmin.
        ui()->m_pFace2CB->setCurrentIndex(FACE_KMAX);
        QCOMPARE(rangeText(1), QStringLiteral("I 1-4 of 4 J 1-3 of 3"));
    }

    void zoneChooserAndSwap()
    {
        threeZones();
        CForcing* one = overlap(m_a, FACE_KMIN, m_flat, FACE_KMIN);
        show({one});
        const int steps = undoCount(m_case);
        QStringList offered;
        QString title;
        {
            // trigger() does not return until the dialog closes, so the answer must be prepared
            // before it. The block ends the helper before the next dialog needs another answer.
            CModalSteps answer({[&](QWidget* w) {
                auto* dialog = qobject_cast<CListDialog*>(w);
                title = w->windowTitle();
                for (int row = 0; row < dialog->m_pTable->rowCount(); ++row)
                    offered << dialog->m_pTable->item(row, 0)->text();
                dialog->m_pCancelB->click();
            }});
            ui()->actionChoose2->trigger();
        }
        QCOMPARE(title, QStringLiteral("Choose zone to remove"));
        // Zone A is offered although it is already the zone to keep.
        QCOMPARE(offered, (QStringList{"A", "B", "Flat"}));
        QCOMPARE(undoCount(m_case), steps);
        // The zone the side has already writes nothing.
        {
            CModalSteps answer({[&](QWidget* w) {
                auto* dialog = qobject_cast<CListDialog*>(w);
                dialog->m_pTable->selectRow(2);
                dialog->m_pOKB->click();
            }});
            ui()->actionChoose2->trigger();
        }
        QCOMPARE(undoCount(m_case), steps);
        // B: the whole zone on the side's face.
        {
            CModalSteps answer({[&](QWidget* w) {
                auto* dialog = qobject_cast<CListDialog*>(w);
                // Row 1 is B in the order checked above. The side keeps its Kmin face but takes
                // the full range of B, 33 by 17, in place of the 4 by 3 of Flat.
                dialog->m_pTable->selectRow(1);
                dialog->m_pOKB->click();
            }});
            ui()->actionChoose2->trigger();
        }
        QCOMPARE(one->getZoneId(1), m_b->getItemId());
        QCOMPARE(one->getZoneIJKMax(1), kLarge);
        QCOMPARE(ui()->m_pName2TB->text(), QStringLiteral("B"));
        QCOMPARE(rangeText(1), QStringLiteral("I 1-33 of 33 J 1-17 of 17"));
        QCOMPARE(undoCount(m_case), steps + 1);

        ui()->m_pSwapB->click();
        QCOMPARE(one->getZoneId(0), m_b->getItemId());
        QCOMPARE(one->getZoneId(1), m_a->getItemId());
        QCOMPARE(ui()->m_pName1TB->text(), QStringLiteral("B"));
        QCOMPARE(ui()->m_pName2TB->text(), QStringLiteral("A"));
        QCOMPARE(undoCount(m_case), steps + 2);

        // A zone taken away while the chooser is open is not set.
        const qint64 flat = m_flat->getItemId();
        {
            CModalSteps answer({[&](QWidget* w) {
                auto* dialog = qobject_cast<CListDialog*>(w);
                // The table was filled before the removal, so row 2 still offers Flat and OK
                // returns an id that leads to nothing. The dock has to look the zone up again
                // after the dialog closes.
                m_case->removeItem(flat, -1);
                dialog->m_pTable->selectRow(2);
                dialog->m_pOKB->click();
            }});
            ui()->actionChoose1->trigger();
        }
        QVERIFY(!m_case->getItem(flat, -1));
        QCOMPARE(one->getZoneId(0), m_b->getItemId());
        QCOMPARE(undoCount(m_case), steps + 2);
    }

    void colourAndDisplayOfOneSide()
    {
        threeZones();
        CForcing* one = overlap(m_a, FACE_KMIN, m_b, FACE_KMIN);
        show({one});
        auto* selectable = dynamic_cast<CNubraForcingSelectable*>(mainOf(one));
        QVERIFY(selectable);
        const QColor before = selectable->getSideDrawable(0, FACE_KMIN)->getShadeColor();
        {
            CModalSteps answer({[](QWidget* w) {
                auto* dialog = qobject_cast<QColorDialog*>(w);
                // The colour must be set before accept(), which closes the dialog with the current
                // one.
                dialog->setCurrentColor(QColor(10, 200, 30));
                dialog->accept();
            }});
            ui()->m_pColor2B->click();
        }
        // The widgets number the sides from 1 and the selectable from 0, so the second colour
        // button changes side 1 and must leave side 0 alone.
        QCOMPARE(selectable->getSideDrawable(1, FACE_KMIN)->getShadeColor(), QColor(10, 200, 30));
        QCOMPARE(selectable->getSideDrawable(0, FACE_KMIN)->getShadeColor(), before);

        ui()->actionShaded1->trigger();
        QCOMPARE(int(selectable->getSideDrawable(0, FACE_KMIN)->getDisplayType()), int(DISPLAY_SHADED));
        QVERIFY(selectable->getSideDrawable(1, FACE_KMIN)->getDisplayType() != DISPLAY_SHADED);
        // Sent by hand, as a choice from the button's menu would send it. The chosen action
        // becomes the default, so a plain click on the button repeats it.
        emit ui()->m_pDisplay1B->triggered(ui()->actionShaded1);
        QCOMPARE(ui()->m_pDisplay1B->defaultAction(), ui()->actionShaded1);
    }

    void analysedRun()
    {
        threeZones(2);
        CForcing* one = overlap(m_a, FACE_KMIN, m_b, FACE_KMIN);
        show({one});
        // The casts give the braced list one common type, without which the loop could not deduce
        // it.
        for (QWidget* w : {static_cast<QWidget*>(ui()->m_pPriorityE), static_cast<QWidget*>(ui()->m_pLmaxE),
                           static_cast<QWidget*>(ui()->m_pName1TB), static_cast<QWidget*>(ui()->m_pFace2CB),
                           static_cast<QWidget*>(ui()->m_pMDirectionEnd1E), static_cast<QWidget*>(ui()->m_pColor1B)})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        QVERIFY(ui()->m_pSwapB->isEnabled());
        QVERIFY(ui()->m_pDisplay2B->isEnabled());
        ui()->actionWireframe2->trigger();
        auto* selectable = dynamic_cast<CNubraForcingSelectable*>(mainOf(one));
        QCOMPARE(int(selectable->getSideDrawable(1, FACE_KMIN)->getDisplayType()), int(DISPLAY_WIREFRAME));
        // Swapping stays possible in an analysed run even though the zones, faces and ranges are
        // locked.
        ui()->m_pSwapB->click();
        QCOMPARE(one->getZoneId(0), m_b->getItemId());
    }

private:
    qint64 viewOf(CItem* item) const
    {
        // Takes the first view of the item's case, or 0 if it has none. It does not depend on
        // m_view, which moves on with each new case.
        return SimulationManager()->getSimulationViewIdList(item->getSimulationId()).value(0);
    }
};

} // namespace tst_forcing_dock

using tst_forcing_dock::TestForcingDataDock;
// Creates the QApplication that the widgets need and runs the slots. The moc output is included
// below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestForcingDataDock)
#include "tst_forcing_dock.moc"
