// The Nubra body dock on real cases, zones and body selectables: drops built
// as the item panel writes them (and malformed ones), the Delete key, the
// check list and "Select Items", one and two bodies with their names,
// positions and switches over linked occurrences, the open modes, the
// double-click rules, deletions, the memory per simulation, and images.
#include "dialogs/tablewidget.h"
#include "io/dataservices.h"
#include "modules/nubra/items/body.h"
#include "modules/nubra/docks/bodydatadock.h"
#include "modules/nubra/docks/bodydatadockform.h"
#include "simulation/widgetmanager.h"
#include "support/modalsteps.h"
#include "support/selectioncase.h"
#include "support/stubmainwindow.h"
#include "support/testsimulation.h"
#include "support/widgetimage.h"
#include "views/checklist.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <QAction>
#include <QComboBox>
#include <QDataStream>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace tst_body_dock {

using namespace selectioncase;

// The window answers the active view the dock's actions use.
class CViewWindow : public CStubMainWindow
{
public:
    // Stays -1, no view, until init() points it at the view of the case it has just made.
    qint64 m_nActiveView = -1;
    qint64 getActiveViewId() const override { return m_nActiveView; }
};

// A drag out of the item panel as its bytes stand: the source marker, the
// view, the simulation, then the lists of ids, masks and selectable ids.
QMimeData* panelDrag(qint64 marker, qint64 view, qint64 simulation, const QVector<qint64>& ids,
                     const QVector<qint64>& masks, int truncate = 0)
{
    // With one id and one mask the full stream is 60 bytes: 24 for the three leading numbers, then
    // three lists of 12 bytes each, a 4-byte count and one 8-byte value.
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // Version and byte order are pinned so that the bytes stay the same whatever Qt the test is
    // built with.
    stream.setVersion(QDataStream::Qt_5_15);
    stream.setByteOrder(QDataStream::BigEndian);
    stream << marker << view << simulation;
    // The third list, the selectable ids, is always zeros and as long as ids. The masks may differ
    // in length from the ids, which is how a drag with unequal counts is made.
    for (const QVector<qint64>& list : {ids, masks, QVector<qint64>(ids.size(), 0)}) {
        stream << qint32(list.size());
        for (qint64 value : list)
            stream << value;
    }
    auto* data = new QMimeData;
    // truncate cuts bytes off the end only, so the counts written earlier still promise the full
    // lists. Zero leaves the stream whole.
    data->setData(QStringLiteral("application/x-qabstractitemmodeldatalist"), bytes.left(bytes.size() - truncate));
    // The caller owns the result; drop() deletes it after handing it to the dock.
    return data;
}

// The user sets every box of the check list.
void checkEvery(CCheckList* list, Qt::CheckState state)
{
    // The iterator walks the whole tree, children as well as top-level entries, so a state set on
    // a parent is also set on the entries below it.
    for (QTreeWidgetItemIterator it(list->m_pTreeWidget); *it; ++it)
        (*it)->setCheckState(0, state);
}

// QtTest runs the private slots of one object: initTestCase() once, then init() and cleanup()
// around every test function and every data row. Members therefore outlive a single test, and what
// must be fresh, the case and the dock, is replaced in init().
class TestBodyDock : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Id of the view made last. It only counts up and is not reset between tests, so each case
    // gets a view id of its own, the first being 9501.
    qint64 m_view = 9500;
    CViewWindow m_window;
    // Points at the case init() registered with the simulation manager; the test object does not
    // delete it. A test that removes the case must not use this pointer afterwards.
    CNubraSimulation* m_case = nullptr;
    // Replaced by init() for each run and released in cleanup() before the views go.
    std::unique_ptr<CBodyDataDock> m_dock;

    Ui::CBodyDataDock* ui() const { return m_dock->getForm(); }
    CNubraSimulation* newCase(qint64 mode = 0)
    {
        // The counter moves before the case is registered, so m_view is the new case's view as
        // soon as this returns. The window's active view does not follow by itself.
        CNubraSimulation* simulation = registeredCase(++m_view);
        simulation->setOpenMode(mode);
        return simulation;
    }
    CZone* zone(qint64 block, const QString& name, CNubraSimulation* simulation = nullptr)
    {
        // Without a simulation the zone goes into m_case. The block picks the part of the row data
        // in m_dir, so two zones made with the same block share it.
        return rowZone(simulation ? simulation : m_case, m_dir.path(), block, name);
    }
    CBody* body(const QString& name, CNubraSimulation* simulation = nullptr)
    {
        CBody* b = createItem<CBody>(simulation ? simulation : m_case, ITEM_TYPE_BODY, name);
        // open() and zonesDrag() reach an item through its main selectable, so the body is given
        // one here before any test uses it.
        b->createSelectable(-1);
        return b;
    }
    ISelectable* pickOf(CItem* item) const
    {
        // Takes the first view that shows the item's simulation; value(0) falls back to id 0
        // instead of reading past an empty list.
        return item->getMainSelectable(SimulationManager()->getSimulationViewIdList(item->getSimulationId()).value(0));
    }
    void open(const QVector<CItem*>& items)
    {
        QVector<ISelectable*> list;
        for (CItem* item : items)
            list << pickOf(item);
        // Goes through the list form of the slot even for one item, as a double-click on a
        // selection would; doubleClickRules() also calls the form for a single selectable.
        m_dock->SlotSelectableDoubleClicked(list);
    }
    void drop(QMimeData* data)
    {
        // The handler is called directly, with no drag and drop events. The data is deleted right
        // after the call, whether or not the dock accepted it.
        m_dock->handleMimeData(0, data);
        delete data;
    }
    QMimeData* zonesDrag(const QVector<CItem*>& items, CNubraSimulation* simulation = nullptr)
    {
        QVector<qint64> ids, masks;
        for (CItem* item : items) {
            ids << item->getItemId();
            masks << pickOf(item)->getMask();
        }
        // The drag names m_view, the view of the case made last. For the ids to fit that view,
        // call this before a further case is made, or pass that newest case as simulation.
        return panelDrag(-1, m_view, (simulation ? simulation : m_case)->getId(), ids, masks);
    }
    QStringList rows() const
    {
        // Names come in the order the table shows them, which need not be the order in which the
        // zones were added.
        QStringList names;
        for (int r = 0; r < ui()->m_pItemsInsideTable->rowCount(); ++r)
            names << ui()->m_pItemsInsideTable->item(r, 0)->text();
        return names;
    }
    void type(QLineEdit* edit, const QString& text)
    {
        // QLineEdit::setText() does not send editingFinished(), so it is sent by hand; otherwise
        // the dock would see new text but no finished edit.
        edit->setText(text);
        emit edit->editingFinished();
    }
    // Tests compare this count to tell one undoable step from none. Setup calls such as
    // addChild(id, false) leave it at 0.
    static int undoCount(ISimulation* simulation) { return simulation->getUndoList().size(); }

private slots:
    void initTestCase()
    {
        // Checked first because the row data is written into this folder further down.
        QVERIFY(m_dir.isValid());
        installDataServices();
        installNubraModule();
        // Makes the pointer type known to the meta-object system by name, which queued connections
        // and signal spies need to carry it as an argument.
        qRegisterMetaType<ISelectable*>();
        // Written once for the whole run; zone() hands the same folder to rowZone() for each zone
        // it makes.
        QVERIFY(writeRow(m_dir.path()));
        // The window is a member, not a heap object, so cleanupTestCase() takes it out of the
        // manager again before the test object ends.
        WidgetManager()->addWidget(&m_window, WIDGET_MAIN_WINDOW);
    }
    void cleanupTestCase() { WidgetManager()->removeWidget(&m_window); }
    void init()
    {
        m_case = newCase();
        // Set after newCase(), which moves m_view. Tests that make a second case leave the active
        // view on this first one.
        m_window.m_nActiveView = m_view;
        m_dock = std::make_unique<CBodyDataDock>();
        // The test makes this connection itself, so that deleting a selectable during a test
        // reaches the dock.
        connect(SelectableManager(), SIGNAL(SignalSelectableDeleted(ISelectable*)), m_dock.get(),
                SLOT(SlotSelectableDeleted(ISelectable*)));
    }
    void cleanup()
    {
        // The dock goes first, so it no longer exists while the views and their cases are being
        // removed.
        m_dock.reset();
        removeAllViews();
    }

    void constructedHiddenAndEmpty()
    {
        QVERIFY(m_dock->isHidden());
        QCOMPARE(m_dock->objectName(), QStringLiteral("CBodyDataDock"));
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Body: Not Selected"));
        QCOMPARE(m_dock->size(), QSize(294, 638));
        QCOMPARE(ui()->m_pPositionE->placeholderText(), QStringLiteral("None"));
        QCOMPARE(ui()->m_pItemsInsideTable->horizontalHeaderItem(0)->text(), QStringLiteral("Zones Inside"));
        QVERIFY(ui()->m_pItemsInsideTable->isSortingEnabled());
        // The cast gives both sides the same type, as QCOMPARE needs, and turns the dock's address
        // into that of its handler base, which may differ.
        QCOMPARE(ui()->m_pItemsInsideTable->m_pHandler, static_cast<IMimeDataHandler*>(m_dock.get()));
    }

    void dropsAddZonesInStreamOrder()
    {
        CBody* wing = body("Wing");
        CBody* tail = body("Tail");
        CZone* a = zone(0, "A");
        CZone* b = zone(1, "B");
        CZone* c = zone(2, "C");
        // C starts in Tail, so the last drop can show that a zone changes bodies instead of ending
        // up in both.
        tail->addChild(c->getItemId(), false);
        open({wing});
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Body: Wing"));
        // B is dragged before A, against both name and block order, so the expected list {B, A}
        // can only come from the order in the stream.
        drop(zonesDrag({b, a}));
        QCOMPARE(wing->getChildIdList(-1, false), (QVector<qint64>{b->getItemId(), a->getItemId()}));
        QCOMPARE(m_dock->getRowZoneIdList(), (QVector<qint64>{b->getItemId(), a->getItemId()}));
        // Two zones in one drop make a single undo step.
        QCOMPARE(undoCount(m_case), 1);
        // A zone of another body moves here.
        drop(zonesDrag({c}));
        QCOMPARE(wing->getChildIdList(-1, false).size(), 3);
        QVERIFY(tail->getChildIdList(-1, false).isEmpty());
        QCOMPARE(rows().size(), 3);
    }

    void dropsThatAddNothing_data()
    {
        // Kinds 0 to 2 are well-formed drags of things that must not be added; kinds 3 to 7 differ
        // in marker, counts, length or format. Each row runs with its own case and dock.
        QTest::addColumn<int>("kind");
        QTest::newRow("a body") << 0;
        QTest::newRow("a zone already inside") << 1;
        QTest::newRow("zones of another simulation") << 2;
        QTest::newRow("another source marker") << 3;
        QTest::newRow("unequal counts") << 4;
        QTest::newRow("a count past the bytes") << 5;
        QTest::newRow("a broken stream") << 6;
        QTest::newRow("no data") << 7;
    }
    void dropsThatAddNothing()
    {
        QFETCH(int, kind);
        CBody* wing = body("Wing");
        CBody* other = body("Other");
        CZone* a = zone(0, "A");
        CZone* b = zone(1, "B");
        wing->addChild(a->getItemId(), false);
        open({wing});
        // A is already inside, so the list to compare with is not empty: a refused drop must
        // neither add a zone nor lose the present one.
        const QVector<qint64> before = wing->getChildIdList(-1, false);
        const qint64 sim = m_case->getId();
        switch (kind) {
        case 0: drop(zonesDrag({other})); break;
        case 1: drop(zonesDrag({a})); break;
        case 2: {
            CNubraSimulation* second = newCase();
            CZone* foreign = zone(1, "foreign", second);
            drop(zonesDrag({foreign}, second));
            // The first drag holds a zone that belongs to the second case. This one names the
            // second case too but carries the id of B from the first, so a matching id alone must
            // not be enough.
            drop(panelDrag(-1, m_view, second->getId(), {b->getItemId()}, {128}));
            break;
        }
        // Only the marker differs from a good drag: -2 in place of the -1 that zonesDrag() writes.
        case 3: drop(panelDrag(-2, m_view, sim, {b->getItemId()}, {128})); break;
        // One id against two masks; the stream itself is complete.
        case 4: drop(panelDrag(-1, m_view, sim, {b->getItemId()}, {128, 128})); break;
        // 56 of 60 bytes remain: the last list still announces one value, but only 4 of its 8
        // bytes are there.
        case 5: drop(panelDrag(-1, m_view, sim, {b->getItemId()}, {128}, 4)); break;
        // 30 of 60 bytes remain: the 24 leading bytes, the 4-byte count of the ids and 2 bytes of
        // the first id, so reading fails inside the first list.
        case 6: drop(panelDrag(-1, m_view, sim, {b->getItemId()}, {128}, 30)); break;
        // Carries no format at all, so the handler finds nothing to read.
        case 7: drop(new QMimeData); break;
        }
        QCOMPARE(wing->getChildIdList(-1, false), before);
        QCOMPARE(undoCount(m_case), 0);
    }

    void deleteKeyInModes_data()
    {
        QTest::addColumn<qint64>("mode");
        QTest::newRow("editable case") << qint64(0);
        QTest::newRow("analysed run") << qint64(2);
    }
    void deleteKeyInModes()
    {
        QFETCH(qint64, mode);
        // Set before the body is opened, since the dock enables its fields according to the mode:
        // the multiblock box is on only in mode 0, while name and table are on in both.
        m_case->setOpenMode(mode);
        CBody* wing = body("Wing");
        CZone* a = zone(0, "A");
        CZone* b = zone(1, "B");
        CZone* c = zone(2, "C");
        for (CZone* z : {a, b, c})
            wing->addChild(z->getItemId(), false);
        open({wing});
        QCOMPARE(ui()->m_pMultiblockCB->isEnabled(), mode == 0);
        QVERIFY(ui()->m_pNameE->isEnabled());
        QVERIFY(ui()->m_pItemsInsideTable->isEnabled());
        // Rows 0 and 2, A and C, are not neighbours. Once A is gone C would stand at row 1, so a
        // deletion that kept using the old row numbers would miss it.
        const QList<QTableWidgetItem*> chosen = {ui()->m_pItemsInsideTable->item(0, 0),
                                                 ui()->m_pItemsInsideTable->item(2, 0)};
        m_dock->SlotDeleteItem(chosen, 0);
        if (mode == 0) {
            QCOMPARE(wing->getChildIdList(-1, false), QVector<qint64>{b->getItemId()});
            QCOMPARE(rows(), QStringList{"B"});
            QCOMPARE(undoCount(m_case), 1);
        } else {
            // In mode 2 the key removes nothing, so all three zones are still there and the drop
            // below brings the list to four.
            QCOMPARE(wing->getChildIdList(-1, false).size(), 3);
            // Drops still add in an analysed run.
            CZone* d = zone(3, "D");
            drop(zonesDrag({d}));
            QCOMPARE(wing->getChildIdList(-1, false).size(), 4);
        }
    }

    void modifyZonesInside()
    {
        CBody* wing = body("Wing");
        CZone* a = zone(0, "A");
        CZone* b = zone(1, "B");
        wing->addChild(a->getItemId(), false);
        open({wing});
        QString title;
        {
            // The step is set up before trigger(), which does not return until the dialog is
            // closed. Any dialog other than the check list is closed as well, so the test cannot
            // hang on it.
            CModalSteps steps({[&title](QWidget* w) {
                title = w->windowTitle();
                auto* list = qobject_cast<CCheckList*>(w);
                if (list)
                    list->m_pCancelB->click();
                else
                    w->close();
            }});
            ui()->actionModify_Zones_Inside->trigger();
        }
        QCOMPARE(title, QStringLiteral("Body: Wing"));
        QCOMPARE(wing->getChildIdList(-1, false), QVector<qint64>{a->getItemId()});
        // Cancel leaves the zones as they were and records no undo step.
        QCOMPARE(undoCount(m_case), 0);
        {
            CModalSteps steps({[](QWidget* w) {
                auto* list = qobject_cast<CCheckList*>(w);
                if (!list)
                    return w->close(), void();
                // Unchecking everything and pressing OK takes out the one zone inside, as a single
                // undo step.
                checkEvery(list, Qt::Unchecked);
                list->m_pOKB->click();
            }});
            ui()->actionModify_Zones_Inside->trigger();
        }
        QVERIFY(wing->getChildIdList(-1, false).isEmpty());
        QVERIFY(rows().isEmpty());
        QCOMPARE(undoCount(m_case), 1);
        {
            CModalSteps steps({[](QWidget* w) {
                auto* list = qobject_cast<CCheckList*>(w);
                if (!list)
                    return w->close(), void();
                checkEvery(list, Qt::Checked);
                list->m_pOKB->click();
            }});
            ui()->actionModify_Zones_Inside->trigger();
        }
        // Starting from an empty body, checking every box yields both zones. B was never in Wing,
        // so the list must offer the zones of the case and not just those inside.
        QCOMPARE(wing->getChildIdList(-1, false).size(), 2);
        QVERIFY(wing->getChildIdList(-1, false).contains(b->getItemId()));
    }

    // The body or the case taken away while the check list is open: OK
    // then changes nothing and reads nothing freed (the sanitizer build tells).
    void modifyZonesInsideOfABodyThatGoes_data()
    {
        QTest::addColumn<bool>("closeCase");
        QTest::newRow("the body goes") << false;
        QTest::newRow("the case closes") << true;
    }
    void modifyZonesInsideOfABodyThatGoes()
    {
        QFETCH(bool, closeCase);
        CBody* wing = body("Wing");
        zone(0, "A");
        open({wing});
        const qint64 id = m_case->getId();
        // The ids are kept because both pointers may dangle once the dialog step has run; the
        // checks afterwards look things up by id.
        const qint64 wingId = wing->getItemId();
        {
            CModalSteps steps({[&](QWidget* w) {
                auto* list = qobject_cast<CCheckList*>(w);
                if (!list)
                    return w->close(), void();
                // Zone A is outside the body, so with everything checked OK would have a change to
                // make. That gives the undo count of 0 below its meaning.
                checkEvery(list, Qt::Checked);
                if (closeCase)
                    SimulationManager()->removeSimulation(id, m_view);
                else
                    m_case->removeItem(wingId, -1);
                list->m_pOKB->click();
            }});
            ui()->actionModify_Zones_Inside->trigger();
        }
        if (closeCase) {
            QVERIFY(!SimulationManager()->getSimulation(id));
            // The case is gone, so the pointer is cleared and the test returns before the checks
            // that read m_case.
            m_case = nullptr;
            return;
        }
        QVERIFY(!m_case->getItem(wingId, -1));
        QCOMPARE(undoCount(m_case), 0);
    }

    void selectItems()
    {
        CBody* wing = body("Wing");
        CZone* a = zone(0, "A");
        CZone* b = zone(1, "B");
        CZone* c = zone(2, "C");
        for (CZone* z : {a, b, c})
            wing->addChild(z->getItemId(), false);
        open({wing});
        // With A, B and C inside, row 1 is B.
        ui()->m_pItemsInsideTable->selectRow(1);
        ui()->actionSelect_Zones_Items->trigger();
        QVector<qint64> selected;
        // Ids are gathered once each, so an item with several selected selectables still counts as
        // one.
        for (ISelectable* s : selectedIn(m_case, m_view))
            if (!selected.contains(s->getItemId()))
                selected << s->getItemId();
        QCOMPARE(selected, QVector<qint64>{b->getItemId()});
    }

    void twoBodies()
    {
        CBody* wing = body("Wing");
        CBody* tail = body("Tail");
        CBody* twin = body("Twin");
        wing->setPositionName("left");
        wing->setParameter(QStringLiteral("1D.External"), false, true);
        twin->setParameter(QStringLiteral("1D.External"), false, true);
        // Linked occurrences of one body: zones on the same block give both
        // the same identification.
        wing->setIsLinked(true);
        twin->setIsLinked(true);
        CZone* a = zone(0, "A");
        wing->addChild(a->getItemId(), false);
        // Twin is never opened in the dock. It gets its own zone on block 0, the block of Wing's
        // zone, to become the linked occurrence of Wing.
        twin->addChild(zone(0, "A twin")->getItemId(), false);
        open({wing, tail});
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Body: Multiple Selection"));
        QCOMPARE(ui()->m_pNameE->text(), QStringLiteral("-Multiple-"));
        QCOMPARE(ui()->m_pPositionE->text(), QStringLiteral("-Multiple-"));
        // The bodies disagree on this switch, so no entry is chosen. The two boxes below show an
        // entry because the bodies agree there.
        QCOMPARE(ui()->m_pExternalCB->currentIndex(), -1);
        QCOMPARE(ui()->m_pMultiblockCB->currentIndex(), 0);
        QCOMPARE(ui()->m_pCutZonesCB->currentIndex(), 1);
        QCOMPARE(ui()->m_pItemsInsideTable->rowCount(), 0);
        QVERIFY(!ui()->m_pItemsInsideTable->isEnabled());
        // Leaving the fields unchanged renames nothing.
        emit ui()->m_pNameE->editingFinished();
        emit ui()->m_pPositionE->editingFinished();
        QCOMPARE(wing->getName(0), QStringLiteral("Wing"));
        QCOMPARE(undoCount(m_case), 0);
        // Drops do nothing with two bodies.
        drop(zonesDrag({zone(1, "B")}));
        QCOMPARE(wing->getChildIdList(-1, false).size(), 1);
        // "No" reaches both and the linked occurrence.
        ui()->m_pExternalCB->setCurrentIndex(0);
        // One undo step covers all the bodies changed together. The name and the position add one
        // each, which makes 3 at the end.
        QCOMPARE(undoCount(m_case), 1);
        for (CBody* b : {wing, tail, twin})
            QCOMPARE(b->getIsExternal(), false);
        type(ui()->m_pNameE, QStringLiteral("Fuselage"));
        QCOMPARE(wing->getName(0), QStringLiteral("Fuselage"));
        QCOMPARE(tail->getName(0), QStringLiteral("Fuselage"));
        // Unlike the switch, a name stays with the bodies that are open: the linked occurrence
        // keeps its own.
        QCOMPARE(twin->getName(0), QStringLiteral("Twin"));
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Multiple Selection"));
        type(ui()->m_pPositionE, QString());
        QCOMPARE(wing->getPositionName(), QString());
        QCOMPARE(undoCount(m_case), 3);
    }

    void doubleClickRules()
    {
        CBody* wing = body("Wing");
        CZone* a = zone(0, "A");
        QSignalSpy closeExcept(m_dock.get(), SIGNAL(SignalCloseExcept(QWidget*)));
        // Neither a zone alone nor a body together with a zone opens the dock, and neither sends
        // the signal that closes the others.
        m_dock->SlotSelectableDoubleClicked(pickOf(a));
        open({wing, a});
        QVERIFY(m_dock->isHidden());
        QCOMPARE(closeExcept.size(), 0);
        m_dock->SlotSelectableDoubleClicked(pickOf(wing));
        QVERIFY(!m_dock->isHidden());
        QCOMPARE(closeExcept.size(), 1);
        // The same bodies again: no refill.
        wing->setName("Renamed", 0);
        open({wing});
        QCOMPARE(ui()->m_pNameE->text(), QStringLiteral("Wing"));
        QCOMPARE(closeExcept.size(), 2);
    }

    // Made as the main window makes it, the dock builds its form when first
    // shown: the bodies it was given meanwhile fill the fields then.
    void builtLateShowsTheBodiesTaken()
    {
        CBody* wing = body("Wing");
        wing->addChild(zone(0, "A")->getItemId(), false);
        {
            CDockWidget::CDeferWidgetsScope defer;
            // The deferral counts while the dock is constructed, so the scope ends right after.
            // This dock replaces the one from init(), which was built with its form at once.
            m_dock = std::make_unique<CBodyDataDock>();
        }
        QVERIFY(m_dock->hasPendingWidgets());
        m_dock->setViewSimulationId(m_view, m_case->getId());
        // Neither the simulation nor a refresh may build the form; only showing the dock does,
        // which open() brings about.
        m_dock->SlotRefreshAll();
        QVERIFY(m_dock->hasPendingWidgets());
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Body: Not Selected"));
        open({wing});
        QVERIFY(!m_dock->hasPendingWidgets());
        QVERIFY(m_dock->isVisible());
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Body: %1").arg(wing->getFullName()));
        QCOMPARE(ui()->m_pNameE->text(), QStringLiteral("Wing"));
        QCOMPARE(ui()->m_pItemsInsideTable->rowCount(), 1);
        QCOMPARE(m_dock->getCurrentBodyIdList(), QVector<qint64>{wing->getItemId()});
        QCOMPARE(ui()->m_pItemsInsideTable->m_pHandler, static_cast<IMimeDataHandler*>(m_dock.get()));
    }

    void deletionsAndMemory()
    {
        CBody* wing = body("Wing");
        CZone* a = zone(0, "A");
        wing->addChild(a->getItemId(), false);
        // Moves m_view on to the second case, while the window's active view stays with the first.
        CNubraSimulation* other = newCase();
        CBody* hull = body("Hull", other);
        open({wing});
        open({hull});
        QCOMPARE(m_dock->getSimulationIdList().size(), 2);
        // Switching back brings up the body last opened in that case, although Hull was opened
        // after it.
        m_dock->setSimulationId(m_case->getId());
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Body: Wing"));
        QCOMPARE(rows(), QStringList{"A"});
        m_dock->setSimulationId(other->getId());
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Body: Hull"));
        // Deleting the last kept body of the current simulation empties the dock.
        m_dock->SlotSelectableDeleted(pickOf(hull));
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Body: Not Selected"));
        QCOMPARE(m_dock->getCurrentSimulationId(), qint64(-1));
        QVERIFY(!m_dock->isHidden());
        QCOMPARE(m_dock->getSimulationIdList(), QVector<qint64>{m_case->getId()});
        // Another module hides the dock; Close drops the current case's memory.
        auto* plot3d = new CTestSimulation;
        SimulationManager()->addSimulation(plot3d, ++m_view);
        m_dock->setSimulationId(plot3d->getId());
        QVERIFY(m_dock->isHidden());
        // While the other simulation is current, even a double-click on a body does not bring the
        // dock back.
        m_dock->SlotSelectableDoubleClicked(pickOf(wing));
        QVERIFY(m_dock->isHidden());
        // Hiding did not clear the memory: Wing returns with its case. Close, by contrast, forgets
        // the case, and as it is the last one kept the list ends empty.
        m_dock->setSimulationId(m_case->getId());
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Body: Wing"));
        ui()->m_pCloseB->click();
        QVERIFY(m_dock->isHidden());
        QVERIFY(m_dock->getSimulationIdList().isEmpty());
    }

    void pictures()
    {
        CBody* wing = body("Wing");
        wing->setPositionName("left");
        for (int b = 0; b < 3; ++b)
            wing->addChild(zone(b, QStringLiteral("Zone %1").arg(b + 1))->getItemId(), false);
        // Stays outside the body, so the check list picture has a zone that is not inside next to
        // three that are.
        zone(3, "Far");
        open({wing});
        // Without focus the name field shows no text cursor, which would otherwise make the
        // picture vary from run to run.
        ui()->m_pNameE->clearFocus();
        m_dock->resize(294, 638);
        // Lets the resize and the repaints it causes finish before the picture is taken.
        QCoreApplication::processEvents();
        QString failure =
            checkWidgetImage(settledGrab(m_dock), QStringLiteral("modules/nubra"), QStringLiteral("body-dock"), 24, 2000);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        CModalSteps steps({[&failure](QWidget* w) {
            if (auto* list = qobject_cast<CCheckList*>(w))
                list->m_pTreeWidget->expandAll();
            QCoreApplication::processEvents();
            // The result is only stored here and checked after trigger(): QVERIFY2 returns from
            // the function it stands in, which here would skip the close() and leave the dialog
            // open.
            failure = checkWidgetImage(settledGrab(w), QStringLiteral("modules/nubra"),
                                       QStringLiteral("body-dock-check-list"), 24, 2000);
            w->close();
        }});
        ui()->actionModify_Zones_Inside->trigger();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
};

} // namespace tst_body_dock

using tst_body_dock::TestBodyDock;
// Creates the application object the widgets need and runs the test class. The moc include is
// needed because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestBodyDock)
#include "tst_body_dock.moc"
