// The candidate force overlap dock on real Nubra cases: binding to a view and
// simulation, the distance check and the duration question before a search,
// the zone subset chosen in the check list, and, with candidates put into the
// case's list, the filter, showing selected candidates in the views, creating
// force overlaps from them and dropping candidates whose zones are gone.
#include "dialogs/lineedit.h"
#include "io/dataservices.h"
#include "modules/nubra/items/forcing.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/docks/possibleforceoverlapdock.h"
#include "modules/nubra/docks/possibleforceoverlapdockform.h"
#include "selectables/selectablemanager.h"
#include "simulation/widgetmanager.h"
#include "support/documentguirecorder.h"
#include "support/modalsteps.h"
#include "support/selectioncase.h"
#include "support/stubmainwindow.h"
#include "support/testsimulation.h"
#include "views/checklist.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>

#include <memory>

namespace tst_possible_force_overlap_dock {

using namespace selectioncase;

// Stands in for the main window, reporting the view that newCase() last made active. The test
// object registers it under WIDGET_MAIN_WINDOW for the whole run, so code that looks up the main
// window is led to the same case that the test is working on.
class CActiveWindow : public CStubMainWindow
{
public:
    // Stays -1, meaning no active view, until newCase() sets it.
    qint64 m_nActiveView = -1;
    qint64 getActiveViewId() const override { return m_nActiveView; }
    qint64 getActiveSimulationId(qint64 viewId) const override
    {
        // Asks the manager instead of keeping a second copy, so the answer follows the
        // setActiveSimulationId() call in newCase().
        return SimulationManager()->getActiveSimulationId(viewId);
    }
};

// Qt Test runs all the private slots on this one object, with init() and cleanup() around each
// test function and each data row. Members therefore carry over between tests unless init()
// replaces them: the dock, the case, its zones and m_asked are renewed, while the view counter and
// the temporary directory are shared.
class TestPossibleForceOverlapDock : public QObject
{
    Q_OBJECT

    // Answers the case's questions Yes.
    CDocumentGuiRecorder m_answers;

    // Filled once by initTestCase() and used by every rowZone() call; the directory is deleted
    // along with the test object.
    QTemporaryDir m_dir;
    CActiveWindow m_window;
    std::unique_ptr<CPossibleForceOverlapDock> m_dock;
    // Counted up before use, so the first case gets view 8701. It is never set back, which keeps
    // view ids from repeating across tests.
    qint64 m_view = 8700;
    // The case and zones of the current test. init() sets these pointers, cleanup() removes the
    // views, and nothing here deletes them directly.
    CNubraSimulation* m_case = nullptr;
    CZone* m_a = nullptr;
    CZone* m_b = nullptr;
    CZone* m_c = nullptr;
    // "title|text" of every message box and check list answered.
    QStringList m_asked;

    Ui_CPossibleForceOverlapDock* ui() const { return m_dock->getForm(); }
    CNubraSimulation* newCase()
    {
        // Gives the case a view of its own and makes it active in both the manager and the stub
        // window, which have to agree. It moves m_view on but leaves m_case alone, so a test that
        // makes a second case must keep the returned pointer and bind the dock itself.
        CNubraSimulation* simulation = registeredCase(++m_view);
        SimulationManager()->setActiveSimulationId(m_view, simulation->getId());
        m_window.m_nActiveView = m_view;
        return simulation;
    }
    // A candidate joining the Kmin faces of a (over 1..upperA) and b (over 1..upperB).
    CForcing* candidate(CZone* a, const IVector3D& upperA, CZone* b, const IVector3D& upperB)
    {
        auto* forcing = new CForcing;
        // The id comes from the list size before the candidate is added: 9000 for the first, 9001
        // for the second. Ids stay unique only while no candidate is removed between two calls.
        forcing->setItemId(9000 + m_case->getPossibleForcingList().size());
        forcing->setSimulationId(m_case->getId());
        forcing->setName(QStringLiteral("candidate"), 0);
        // Both index ranges start at (1, 1, 1), so upperA alone sets the extent: (4, 3, 1) covers
        // i 1..4 and j 1..3 at k = 1, which is 12 points.
        forcing->setZoneId(0, a->getItemId(), FACE_KMIN, IVector3D(1, 1, 1), upperA);
        forcing->setZoneId(1, b->getItemId(), FACE_KMIN, IVector3D(1, 1, 1), upperB);
        forcing->setIsSuggest(true);
        m_case->addPossibleForcing(forcing);
        // The tests look these selectables up by simulation and item id to see whether a candidate
        // is shown in the views.
        forcing->createSelectable(-1);
        return forcing;
    }
    // Renders each row as "first|second", with " (hidden)" added for rows the filter has hidden.
    // Hidden rows are still in the tree, so size() counts them too.
    QStringList rows() const
    {
        QStringList texts;
        for (int row = 0; row < ui()->m_pForcingList->topLevelItemCount(); ++row) {
            QTreeWidgetItem* item = ui()->m_pForcingList->topLevelItem(row);
            texts << item->text(0) + "|" + item->text(1) + (item->isHidden() ? " (hidden)" : "");
        }
        return texts;
    }
    // Answers a message box with the button and records it.
    std::function<void(QWidget*)> answer(QMessageBox::StandardButton button)
    {
        // The step runs later, while the box is open, so the button is captured by value. The box
        // must offer that button, because QMessageBox::button() returns null for one it lacks.
        return [this, button](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            QVERIFY(box);
            // Recorded before the click, since the click closes the box.
            m_asked << box->windowTitle() + "|" + box->text();
            box->button(button)->click();
        };
    }
    void search(QVector<std::function<void(QWidget*)>> steps)
    {
        // The steps must be in place before the click, because the click does not return until the
        // dialogs it opens have been answered. Callers can therefore check m_asked and the list
        // straight after search().
        CModalSteps modal(std::move(steps));
        QTest::mouseClick(ui()->m_pSearchB, Qt::LeftButton);
    }
    // Checks the box and answers the subset dialog: the zones to uncheck, then OK or Cancel.
    void chooseSubset(const QStringList& unchecked, bool ok)
    {
        // Capturing by reference works here because the step runs during the click below, while
        // the arguments are still alive.
        CModalSteps modal({[&](QWidget* w) {
            auto* list = qobject_cast<CCheckList*>(w);
            QVERIFY(list);
            m_asked << list->windowTitle() + "|" + list->m_pHeadlineT->text();
            // The iterator visits nested items as well as top-level ones, so a zone is found at
            // any depth. Names must match the full label, such as "Flap @ inner", and a name that
            // matches nothing is silently ignored.
            for (QTreeWidgetItemIterator it(list->m_pTreeWidget); *it; ++it)
                if (unchecked.contains((*it)->text(0)))
                    (*it)->setCheckState(0, Qt::Unchecked);
            (ok ? list->m_pOKB : list->m_pCancelB)->click();
        }});
        // The click toggles the box, and only checking it opens the dialog, so the box must be
        // unchecked when this helper is called.
        QTest::mouseClick(ui()->m_pZonesSubSetCB, Qt::LeftButton);
    }
    QVector<qint64> zoneIds(const QVector<CZone*>& zones) const
    {
        // Keeps the given order, and QCOMPARE on vectors is order-sensitive, so expected subsets
        // are written in the order the zones were created.
        QVector<qint64> ids;
        for (CZone* zone : zones)
            ids << zone->getItemId();
        return ids;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // A failure in initTestCase() makes Qt Test skip the test functions, so none of them runs
        // without the row files.
        QVERIFY(writeRow(m_dir.path()));
        installDataServices();
        installNubraModule();
        // Lets signals carry ISelectable* through queued connections and signal spies.
        qRegisterMetaType<ISelectable*>();
        WidgetManager()->addWidget(&m_window, WIDGET_MAIN_WINDOW);
        m_answers.m_answer = true;
    }
    void cleanupTestCase()
    {
        // The window is a member of this object, so it is taken out of the manager before it is
        // destroyed.
        WidgetManager()->removeWidget(&m_window);
    }
    void init()
    {
        m_asked.clear();
        m_dock = std::make_unique<CPossibleForceOverlapDock>();
        m_case = newCase();
        m_a = rowZone(m_case, m_dir.path(), 0, QStringLiteral("Wing"));
        m_b = rowZone(m_case, m_dir.path(), 1, QStringLiteral("Flap"));
        m_c = rowZone(m_case, m_dir.path(), 2, QStringLiteral("Slat"));
        // The position name becomes part of the label: this zone is listed as "Flap @ inner",
        // while the other two show their plain names.
        m_b->setPositionName(QStringLiteral("inner"));
        // Bound only once the three zones exist, then shown, so each test starts with a visible
        // dock on a complete case.
        m_dock->setViewSimulationId(m_view, m_case->getId());
        m_dock->showPossibleForceOverlap();
    }
    void cleanup()
    {
        // The dock goes first, so that it is no longer bound to a case when the views are removed.
        m_dock.reset();
        removeAllViews();
    }

    void formAndBinding()
    {
        // A second dock that is never bound shows the defaults, untouched by what init() did to
        // m_dock.
        CPossibleForceOverlapDock fresh;
        QVERIFY(fresh.isHidden());
        QCOMPARE(fresh.size(), QSize(347, 570));
        QCOMPARE(fresh.windowTitle(), QStringLiteral("Possible Force Overlap"));
        QCOMPARE(fresh.getCurrentSimulationId(), qint64(-1));
        QCOMPARE(fresh.getForm()->m_pForcingList->headerItem()->text(0), QStringLiteral("Force Overlap"));
        QCOMPARE(fresh.getForm()->m_pForcingList->selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(fresh.getForm()->m_pAngleToleranceE->value(), 30.0);
        QCOMPARE(fresh.getForm()->m_pAngleToleranceE->suffix(), QStringLiteral("[deg]"));
        QCOMPARE(fresh.getForm()->m_pDistanceToleranceE->placeholderText(), QStringLiteral("1e-3"));

        QVERIFY(!m_dock->isHidden());
        QCOMPARE(m_dock->getCurrentViewId(), m_view);
        // Until a subset is chosen, the zone subset is every zone of the case.
        QCOMPARE(m_dock->getZoneSubset(), zoneIds({m_a, m_b, m_c}));
        QVERIFY(ui()->m_pSearchB->isEnabled());
        QVERIFY(rows().isEmpty());

        // Another kind of simulation, or none, hides and unbinds.
        CTestSimulation* other = CTestSimulation::createRegistered(++m_view);
        m_dock->setViewSimulationId(m_view, other->getId());
        QVERIFY(m_dock->isHidden());
        QVERIFY(!m_dock->getIsUsable());
        QCOMPARE(m_dock->getCurrentSimulationId(), qint64(-1));
    }

    // Made as the main window makes it, the dock builds its form when first
    // shown, listing the candidates of the case it was bound to meanwhile.
    void builtLateListsTheBoundCase()
    {
        candidate(m_a, IVector3D(4, 3, 1), m_b, IVector3D(4, 3, 1));
        {
            // Only docks constructed inside this scope put off building their form; the calls
            // after it act on a dock that has no widgets yet.
            CDockWidget::CDeferWidgetsScope defer;
            m_dock = std::make_unique<CPossibleForceOverlapDock>();
        }
        m_dock->setViewSimulationId(m_view, m_case->getId());
        // The binding, refresh and hide calls have to work without a form. The case is bound again
        // after hideDock() so that the dock has one when it is finally shown.
        m_dock->SlotRefreshData();
        m_dock->hideDock();
        m_dock->setViewSimulationId(m_view, m_case->getId());
        QVERIFY(m_dock->hasPendingWidgets());
        QCOMPARE(m_dock->getCurrentSimulationId(), m_case->getId());
        QCOMPARE(m_dock->getZoneSubset(), zoneIds({m_a, m_b, m_c}));
        m_dock->showPossibleForceOverlap();
        QVERIFY(!m_dock->hasPendingWidgets());
        QCOMPARE(m_dock->getCurrentViewId(), m_view);
        QCOMPARE(m_dock->getZoneSubset(), zoneIds({m_a, m_b, m_c}));
        // The candidate was added before the form existed, so this row shows that building the
        // form also fills the list.
        QCOMPARE(rows().size(), 1);
        QVERIFY(ui()->m_pSearchB->isEnabled());
        // Create depends on a selected row, and a newly filled list has none.
        QVERIFY(!ui()->m_pCreateB->isEnabled());
        QCOMPARE(ui()->m_pForcingList->headerItem()->text(0), QStringLiteral("Force Overlap"));
    }

    void distanceTolerance_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("empty: the placeholder's 1e-3") << "" << true;
        QTest::newRow("zero") << "0" << true;
        QTest::newRow("negative") << "-1" << false;
        QTest::newRow("not a number") << "abc" << false;
        QTest::newRow("infinite") << "inf" << false;
    }
    void distanceTolerance()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        ui()->m_pDistanceToleranceE->setText(text);
        // A valid distance leads on to the duration question, answered No so that no search runs.
        // An invalid one gets a single OK box, and the count of one below shows that the question
        // does not follow it.
        search({answer(valid ? QMessageBox::No : QMessageBox::Ok)});
        QCOMPARE(m_asked.size(), 1);
        QCOMPARE(m_asked.at(0),
                 valid ? QStringLiteral("Search Duration|This action might require a significant amount of "
                                        "time\nContinue?")
                       : QStringLiteral("Invalid Data|The entered distance tolerance is not valid"));
    }

    void searchKeepsOrEmptiesTheList()
    {
        candidate(m_a, IVector3D(4, 3, 1), m_b, IVector3D(4, 3, 1));
        m_dock->SlotRefreshData();
        QCOMPARE(rows().size(), 1);
        // No: nothing happens.
        search({answer(QMessageBox::No)});
        QCOMPARE(rows().size(), 1);
        QCOMPARE(m_case->getPossibleForcingList().size(), 1);
        // The search suggests nothing: with no candidates the list stays empty.
        CNubraSimulation* fresh = newCase();
        // This case has no zones, so the search has nothing to pair.
        m_dock->setViewSimulationId(m_view, fresh->getId());
        search({answer(QMessageBox::Yes)});
        // One question from the declined search and one from this accepted one.
        QCOMPARE(m_asked.size(), 2);
        QVERIFY(rows().isEmpty());
        QTest::mouseClick(ui()->m_pCreateB, Qt::LeftButton);
        QVERIFY(fresh->getItemList(ITEM_TYPE_FORCING).isEmpty());
        // A null pointer means that any wait cursor set during the search has been restored.
        QVERIFY(!QApplication::overrideCursor());
    }

    void zoneSubset()
    {
        chooseSubset({QStringLiteral("Flap @ inner")}, true);
        QCOMPARE(m_asked, QStringList{"Possible Force Overlap|Select Zones' Subset To Examine"});
        QVERIFY(m_dock->getIsZoneSubset());
        QCOMPARE(m_dock->getZoneSubset(), zoneIds({m_a, m_c}));

        // Unchecking keeps the subset for the next time.
        QTest::mouseClick(ui()->m_pZonesSubSetCB, Qt::LeftButton);
        // No modal steps were set up for this click, as unchecking the box opens no dialog.
        QVERIFY(!ui()->m_pZonesSubSetCB->isChecked());
        // The flag and the stored ids are separate: with the flag off, getZoneSubset() still
        // returns the two zones chosen earlier, so the ids alone do not tell whether a subset is
        // in force.
        QVERIFY(!m_dock->getIsZoneSubset());
        QCOMPARE(m_dock->getZoneSubset(), zoneIds({m_a, m_c}));

        // Cancelled: the box stays checked and the old subset holds.
        chooseSubset({QStringLiteral("Wing")}, false);
        QVERIFY(ui()->m_pZonesSubSetCB->isChecked());
        QVERIFY(m_dock->getIsZoneSubset());
        // Wing was unchecked in the cancelled dialog yet is still in the subset, so the edits were
        // dropped.
        QCOMPARE(m_dock->getZoneSubset(), zoneIds({m_a, m_c}));
    }

    void viewSwitchResetsAndRebindingDropsStale()
    {
        candidate(m_a, IVector3D(4, 3, 1), m_b, IVector3D(4, 3, 1));
        candidate(m_b, IVector3D(4, 3, 1), m_c, IVector3D(4, 3, 1));
        m_dock->SlotRefreshData();
        chooseSubset({QStringLiteral("Wing")}, true);
        ui()->m_pFilterE->setText(QStringLiteral("slat"));
        // "slat" matches only the second candidate, so the first row is hidden but stays in the
        // list.
        QCOMPARE(rows(), (QStringList{"Wing|Flap @ inner (hidden)", "Flap @ inner|Slat"}));

        // The same view and simulation again: only stale candidates go.
        const qint64 slatId = m_c->getItemId();
        // Deletion works on the selection, so Slat must be the only thing selected. Its id was
        // saved beforehand because the item is gone afterwards.
        selectOnly(m_case, m_view, {m_c->getMainSelectable(m_view)});
        m_case->deleteSelected(m_view);
        QVERIFY(!m_case->getItem(slatId, -1));
        m_dock->setViewSimulationId(m_view, m_case->getId());
        // The candidate joining Flap and Slat has lost a zone and is dropped from the case itself,
        // not just from the tree. The one joining Wing and Flap stays, still hidden by the filter
        // that was kept.
        QCOMPARE(m_case->getPossibleForcingList().size(), 1);
        QCOMPARE(rows(), QStringList{"Wing|Flap @ inner (hidden)"});
        QCOMPARE(ui()->m_pFilterE->text(), QStringLiteral("slat"));
        QVERIFY(m_dock->getIsZoneSubset());

        // Another view of another case: filter, list and subset are reset.
        CNubraSimulation* other = newCase();
        CZone* z = rowZone(other, m_dir.path(), 3, QStringLiteral("Far"));
        m_dock->setViewSimulationId(m_view, other->getId());
        QCOMPARE(ui()->m_pFilterE->text(), QString());
        QVERIFY(rows().isEmpty());
        QVERIFY(!ui()->m_pZonesSubSetCB->isChecked());
        QVERIFY(!m_dock->getIsZoneSubset());
        QCOMPARE(m_dock->getZoneSubset(), zoneIds({z}));
    }

    void filter_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("none") << "" << QStringList{"Wing|Flap @ inner", "Slat|Wing"};
        QTest::newRow("first column, other case") << "sLA" << QStringList{"Slat|Wing"};
        QTest::newRow("second column") << "INNER" << QStringList{"Wing|Flap @ inner"};
        QTest::newRow("either column") << "wing" << QStringList{"Wing|Flap @ inner", "Slat|Wing"};
        QTest::newRow("neither") << "tail" << QStringList{};
    }
    void filter()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, shown);
        candidate(m_a, IVector3D(4, 3, 1), m_b, IVector3D(4, 3, 1));
        candidate(m_c, IVector3D(4, 3, 1), m_a, IVector3D(4, 3, 1));
        m_dock->SlotRefreshData();
        // Selected before the filter is set. For "sLA" and "tail" this row ends up hidden and must
        // still be selected.
        ui()->m_pForcingList->topLevelItem(0)->setSelected(true);
        ui()->m_pFilterE->setText(filter);
        QStringList visible;
        for (const QString& row : rows())
            if (!row.endsWith(" (hidden)"))
                visible << row;
        QCOMPARE(visible, shown);
        // The filter leaves the selection alone.
        QVERIFY(ui()->m_pForcingList->topLevelItem(0)->isSelected());
    }

    void selectAndCreate()
    {
        // The index boxes differ in size on purpose. Here Wing has 4 x 3 = 12 points and Flap 2 x
        // 2 = 4, so creating the overlap swaps the sides. In the second candidate Flap has 2 x 3 =
        // 6 against 12 for Slat, so the order stays.
        CForcing* first = candidate(m_a, IVector3D(4, 3, 1), m_b, IVector3D(2, 2, 1));
        CForcing* second = candidate(m_b, IVector3D(2, 3, 1), m_c, IVector3D(4, 3, 1));
        m_dock->SlotRefreshData();
        QVERIFY(!ui()->m_pCreateB->isEnabled());
        // Counts the candidate's selectables that are both visible and selected. The conditional
        // binds more loosely than the && before it, so each selectable adds 1 only when both hold.
        auto shownOf = [this](CForcing* forcing) {
            int shown = 0;
            for (ISelectable* s :
                 SelectableManager()->getItemSelectableList(-1, m_case->getId(), forcing->getItemId(), -1))
                shown += s->getVisible(false) && s->getIsSelected() ? 1 : 0;
            return shown;
        };
        // Makes sure there are selectables to count, so that the zero expected for this candidate
        // below means hidden rather than absent.
        QVERIFY(!SelectableManager()->getItemSelectableList(-1, m_case->getId(), first->getItemId(), -1).isEmpty());

        ui()->m_pForcingList->topLevelItem(1)->setSelected(true);
        QVERIFY(ui()->m_pCreateB->isEnabled());
        QCOMPARE(shownOf(first), 0);
        QVERIFY(shownOf(second) > 0);
        ui()->m_pForcingList->selectAll();
        QVERIFY(shownOf(first) > 0);

        // Taken as a baseline because the setup may already have left undo steps. Creating the
        // overlaps must leave the count unchanged.
        const int steps = m_case->getUndoList().size();
        QTest::mouseClick(ui()->m_pCreateB, Qt::LeftButton);
        QVERIFY(m_case->getPossibleForcingList().isEmpty());
        QVERIFY(rows().isEmpty());
        const QVector<CItem*> made = m_case->getItemList(ITEM_TYPE_FORCING);
        QCOMPARE(made.size(), 2);
        // The side with the smaller index box comes first.
        QCOMPARE(dynamic_cast<CForcing*>(made[0])->getZoneId(0), m_b->getItemId());
        QCOMPARE(dynamic_cast<CForcing*>(made[1])->getZoneId(0), m_b->getItemId());
        QCOMPARE(dynamic_cast<CForcing*>(made[1])->getZoneId(1), m_c->getItemId());
        // The candidates carried the suggestion mark; the created overlaps do not.
        QVERIFY(!dynamic_cast<CForcing*>(made[0])->getIsSuggest());
        QCOMPARE(m_case->getUndoList().size(), steps);
    }

    void rowCountMismatchDisablesCreate()
    {
        candidate(m_a, IVector3D(4, 3, 1), m_b, IVector3D(4, 3, 1));
        // Built by hand because candidate() needs two real zones, while this one names a zone id
        // that the case does not have.
        auto* orphan = new CForcing;
        orphan->setItemId(9500);
        orphan->setSimulationId(m_case->getId());
        orphan->setZoneId(0, m_a->getItemId(), FACE_KMIN, IVector3D(1, 1, 1), IVector3D(4, 3, 1));
        orphan->setZoneId(1, 424242, FACE_KMIN, IVector3D(1, 1, 1), IVector3D(4, 3, 1));
        m_case->addPossibleForcing(orphan);
        m_dock->SlotRefreshData();
        // Two candidates but one row: the refresh leaves out the one with the unknown zone without
        // removing it from the case. Row numbers then no longer match positions in the candidate
        // list, so nothing may be created.
        QCOMPARE(rows().size(), 1);
        ui()->m_pForcingList->selectAll();
        QVERIFY(!ui()->m_pCreateB->isEnabled());
        // A disabled button ignores clicks, so it is forced on to show that the create action
        // itself also refuses.
        ui()->m_pCreateB->setEnabled(true);
        QTest::mouseClick(ui()->m_pCreateB, Qt::LeftButton);
        QVERIFY(m_case->getItemList(ITEM_TYPE_FORCING).isEmpty());
        QCOMPARE(m_case->getPossibleForcingList().size(), 2);
    }

    void hidingHidesTheShownCandidates()
    {
        CForcing* first = candidate(m_a, IVector3D(4, 3, 1), m_b, IVector3D(4, 3, 1));
        m_dock->SlotRefreshData();
        ui()->m_pForcingList->selectAll();
        QTest::mouseClick(ui()->m_pCloseB, Qt::LeftButton);
        QVERIFY(m_dock->isHidden());
        // Closing also unbinds the dock, so the loop below takes the simulation id from m_case.
        QCOMPARE(m_dock->getCurrentSimulationId(), qint64(-1));
        for (ISelectable* s : SelectableManager()->getItemSelectableList(-1, m_case->getId(), first->getItemId(), -1))
            QVERIFY(!s->getVisible(false) && !s->getIsSelected());
    }
};

} // namespace tst_possible_force_overlap_dock

using tst_possible_force_overlap_dock::TestPossibleForceOverlapDock;
// Supplies main() with a QApplication that exists before the test object and its widgets are
// built. The .moc include after it is needed because the Q_OBJECT class is defined in a source
// file.
QTEST_MAIN(TestPossibleForceOverlapDock)
#include "tst_possible_force_overlap_dock.moc"
