// The envelope dock on Nubra cases of zones on Plot3D blocks, with envelopes
// made from a selection: binding per case and switching, Close and closed
// cases, a deleted box, the index box through spin boxes and sliders, the
// kill and revive roles, the cut items (drops, Delete, the check list, the
// context menu and selecting in the view) and an analysed run.
#include "dialogs/iddragpayload.h"
#include "dialogs/tablewidget.h"
#include "io/dataservices.h"
#include "modules/nubra/docks/envelopedatadock.h"
#include "modules/nubra/docks/envelopedatadockform.h"
#include "modules/nubra/items/body.h"
#include "modules/nubra/items/vertex.h"
#include "modules/nubra/selectables/nubraenvelopeselectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/widgetmanager.h"
#include "support/documentguirecorder.h"
#include "support/modalsteps.h"
#include "support/selectioncase.h"
#include "support/stubmainwindow.h"
#include "support/testsimulation.h"
#include "views/checklist.h"
#include "widgets/rangeslider.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>

#include <memory>

namespace tst_envelope_dock {

using namespace selectioncase;

// The blocks of "pair.x": two zones and one a single point thick in K.
const IVector3D kSmall(10, 20, 5);
const IVector3D kLarge(33, 17, 9);
const IVector3D kFlat(4, 3, 1);

// Stands in for the main window and reports whichever view the test has set as active; -1 until
// the first newCase().
class CViewWindow : public CStubMainWindow
{
public:
    qint64 m_nActiveView = -1;
    qint64 getActiveViewId() const override { return m_nActiveView; }
};

// Matches the text of column 0 and sets each row that has it, so names must differ within a list.
// An unknown name changes nothing and gives no error. The state is set in code, which also works
// on a row the user could not tick; checkList() uses this for the zone's own row.
void setRow(CCheckList* list, const QString& name, bool checked)
{
    for (QTreeWidgetItemIterator it(list->m_pTreeWidget); *it; ++it)
        if ((*it)->text(0) == name)
            (*it)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

// Lists the leaves in tree order and skips rows with children, which are group headings. A checked
// row reads "Hull+", one in any other state "A-".
QStringList rowNames(CCheckList* list)
{
    QStringList names;
    for (QTreeWidgetItemIterator it(list->m_pTreeWidget); *it; ++it)
        if ((*it)->childCount() == 0)
            names << (*it)->text(0) + ((*it)->checkState(0) == Qt::Checked ? "+" : "-");
    return names;
}

// Most tests start from boundCase(), which builds a case with zone A on block 0, makes an envelope
// on it and binds the dock by calling its double-click slot. They then act through the form or the
// dock's slots and check three places: the widgets, the envelope data stored in the zone, and the
// number of undo steps. The dock is new for each test; the window, the grid file and the view
// counter are shared.
class TestEnvelopeDataDock : public QObject
{
    Q_OBJECT

    // Answers the case's questions Yes.
    CDocumentGuiRecorder m_answers;

    QTemporaryDir m_dir;
    CViewWindow m_window;
    std::unique_ptr<CEnvelopeDataDock> m_dock;
    // Incremented before use, also for the foreign case in bindingPerCaseAndClose(), so view ids
    // do not repeat within the run.
    qint64 m_view = 8800;

    Ui_CEnvelopeDataDock* ui() const { return m_dock->getForm(); }
    QString gridFile() const { return QDir(m_dir.path()).filePath(QStringLiteral("pair.x")); }
    // The open mode is set before the case becomes active, so the dock does not see it change
    // afterwards. The default is 0; analysedRunIsReadOnly() passes 2.
    CNubraSimulation* newCase(qint64 mode = 0)
    {
        CNubraSimulation* simulation = registeredCase(++m_view);
        simulation->setOpenMode(mode);
        SimulationManager()->setActiveSimulationId(m_view, simulation->getId());
        m_window.m_nActiveView = m_view;
        return simulation;
    }
    // The block number, 0 to 2, indexes the sizes here and the blocks of the grid file. The order
    // must therefore match the list given to writeGrid() in initTestCase().
    CZone* zone(CNubraSimulation* simulation, qint64 block, const QString& name)
    {
        const IVector3D sizes[3] = {kSmall, kLarge, kFlat};
        CZone* made = zoneOnBlock(simulation, name, gridFile(), block, sizes[block]);
        // Gives the zone its presence in the view. Without it there would be nothing to select
        // there, as with the Hidden body in checkList().
        made->createSelectable(-1);
        return made;
    }
    // Asks for the view of the item's own case instead of using m_view, because
    // bindingPerCaseAndClose() works with two cases and m_view belongs to the later one. With no
    // view the result is 0.
    qint64 viewOf(CItem* item) const
    {
        return SimulationManager()->getSimulationViewIdList(item->getSimulationId()).value(0);
    }
    // A whole-zone envelope made from the zone's selection in its view.
    CNubraEnvelopeSelectable* envelopeOf(CNubraSimulation* simulation, CZone* z)
    {
        // The new envelope's id is found by comparing the zone's list before and after the call:
        // if the list grew, the last entry is the new one. If it did not grow, or the view has no
        // selectable for it, the result is null.
        const QVector<qint64> before = z->getEnvelopeIdList();
        // createEnvelope() works from the selection of the view, so the zone must be the only
        // thing selected there.
        selectOnly(simulation, viewOf(z), {z->getMainSelectable(viewOf(z))});
        simulation->createEnvelope(viewOf(z));
        const QVector<qint64> after = z->getEnvelopeIdList();
        return after.size() > before.size() ? z->getEnvelopeSelectable(viewOf(z), after.last()).value(0) : nullptr;
    }
    // Fills both reference arguments and leaves the dock showing the new envelope. Zone A lies on
    // block 0, so the box starts at 1, 1, 1 and ends at 10, 20, 5; the numbers in the tests build
    // on that.
    CNubraEnvelopeSelectable* boundCase(CNubraSimulation*& simulation, CZone*& a, qint64 mode = 0)
    {
        simulation = newCase(mode);
        a = zone(simulation, 0, QStringLiteral("A"));
        CNubraEnvelopeSelectable* box = envelopeOf(simulation, a);
        m_dock->SlotSelectableDoubleClicked(box);
        return box;
    }
    // The template type and the type constant must name the same kind of item. The selectable puts
    // the item in the view, where the check list and the selection can find it.
    template <class Item>
    Item* item(CNubraSimulation* simulation, qint64 type, const QString& name)
    {
        auto* made = createItem<Item>(simulation, type, name);
        made->createSelectable(-1);
        return made;
    }
    // Sorted, so a comparison says which items the table shows but nothing about their order.
    // Expected lists must be in alphabetical order.
    QStringList listed() const
    {
        QStringList names;
        for (int row = 0; row < ui()->m_pCutHolesTable->rowCount(); ++row)
            names << ui()->m_pCutHolesTable->item(row, 0)->text();
        names.sort();
        return names;
    }
    // Tests take this count after the setup and compare differences, so steps made while building
    // the case do not matter.
    static int undoCount(CNubraSimulation* simulation) { return simulation->getUndoList().size(); }
    // Keeps the stored order, unlike listed(), so expected lists must follow the order in which
    // items were added. Each stored id must still belong to an item of the case, since the result
    // is used without a check.
    static QStringList cutNames(CNubraSimulation* simulation, CZone* z, qint64 envelope)
    {
        QStringList names;
        for (qint64 id : z->getEnvelopeSubjectIdList(envelope))
            names << simulation->getItem(id, -1)->getFullName();
        return names;
    }
    // The kinds are given apart from the ids, and entry i of one belongs to entry i of the other.
    // The case id is a parameter too, so that a test can drop items of a case the dock is not
    // showing.
    void drop(qint64 simulationId, const QVector<qint64>& ids, const QVector<qint64>& kinds)
    {
        CIdDragPayload payload;
        payload.m_nViewId = m_view;
        payload.m_nSimulationId = simulationId;
        payload.m_itemIdList = ids;
        payload.m_categoryList = kinds;
        payload.m_selectableIdList = QVector<qint64>(ids.size(), -1);
        std::unique_ptr<QMimeData> data(payload.toMimeData());
        m_dock->handleMimeData(-1, data.get());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The order of the blocks fixes the block numbers that zone() uses.
        QVERIFY(writeGrid(gridFile(), {kSmall, kLarge, kFlat}, boxNodes));
        installDataServices();
        installNubraModule();
        qRegisterMetaType<ISelectable*>();
        WidgetManager()->addWidget(&m_window, WIDGET_MAIN_WINDOW);
        m_answers.m_answer = true;
    }
    void cleanupTestCase()
    {
        // The manager holds the address of a member, so the window is withdrawn before this object
        // goes.
        WidgetManager()->removeWidget(&m_window);
    }
    void init()
    {
        m_dock = std::make_unique<CEnvelopeDataDock>();
        // Deleted selectables reach the dock through this connection.
        // deletedBoxClearsAndDisables() relies on it both for a cut item that goes and for the
        // envelope itself.
        connect(SelectableManager(), SIGNAL(SignalSelectableDeleted(ISelectable*)), m_dock.get(),
                SLOT(SlotSelectableDeleted(ISelectable*)));
    }
    // With the dock destroyed first, removing the views cannot call into it while its cases are
    // being taken down.
    void cleanup()
    {
        m_dock.reset();
        removeAllViews();
    }

    void formAndStart()
    {
        QVERIFY(m_dock->isHidden());
        QCOMPARE(m_dock->objectName(), QStringLiteral("CEnvelopeDataDock"));
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Envelope: Not Selected"));
        QCOMPARE(m_dock->minimumSize(), QSize(265, 113));
        QCOMPARE(m_dock->features(), QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
        QCOMPARE(ui()->m_pKillRegionCB->text(), QStringLiteral("Act as kill region"));
        QCOMPARE(ui()->m_pReviveRegionCB->text(), QStringLiteral("Act as revive region"));
        QCOMPARE(ui()->m_pCutHolesTable->horizontalHeaderItem(0)->text(), QStringLiteral("Cut Holes In"));
        // Items can be dropped on this table, but its rows cannot be dragged out.
        QCOMPARE(ui()->m_pCutHolesTable->dragDropMode(), QAbstractItemView::DropOnly);
        QCOMPARE(ui()->m_pCutHolesTable->m_pHandler, static_cast<IMimeDataHandler*>(m_dock.get()));
        QCOMPARE(ui()->actionModify_Cutted_Items->text(), QStringLiteral("Modify Cut Items"));
        // qt_metacast() returns the address of the interface part of the dock. The expected
        // pointer is cast to the interface first and to void* afterwards, because a direct cast of
        // the dock could give a different address.
        QCOMPARE(m_dock->qt_metacast("IMimeDataHandler"), static_cast<void*>(static_cast<IMimeDataHandler*>(m_dock.get())));
        QCOMPARE(ui()->m_pDimensionE->text(), QString());
    }

    // ---- Binding -------------------------------------------------------------------

    void bindingPerCaseAndClose()
    {
        CNubraSimulation* first = newCase();
        CZone* a = zone(first, 0, QStringLiteral("A"));
        CNubraEnvelopeSelectable* boxA = envelopeOf(first, a);
        CNubraSimulation* second = newCase();
        CZone* b = zone(second, 1, QStringLiteral("B"));
        CNubraEnvelopeSelectable* boxB = envelopeOf(second, b);
        QVERIFY(boxA && boxB);
        // Counts the requests to close other docks. Two are expected below, one for each envelope,
        // so the zone's own selectable must not cause one.
        QSignalSpy closeExcept(m_dock.get(), SIGNAL(SignalCloseExcept(QWidget*)));

        // A zone's own selectable does not bind.
        m_dock->SlotSelectableDoubleClicked(b->getMainSelectable(viewOf(b)));
        QVERIFY(m_dock->isHidden());
        m_dock->SlotSelectableDoubleClicked(boxA);
        m_dock->SlotSelectableDoubleClicked(boxB);
        QCOMPARE(closeExcept.size(), 2);
        QVERIFY(m_dock->isVisible());
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Envelope: [Zone B]"));
        QCOMPARE(ui()->m_pDimensionE->text(), QStringLiteral("33 x 17 x 9"));

        // Two rounds, so that each case is shown again after the other has been. A binding or a
        // value left over from the other case would show in the title, the dimensions or the end
        // indices.
        for (int round = 0; round < 2; ++round) {
            m_dock->setViewSimulationId(-1, first->getId());
            QCOMPARE(m_dock->windowTitle(), QStringLiteral("Envelope: [Zone A]"));
            QCOMPARE(ui()->m_pDimensionE->text(), QStringLiteral("10 x 20 x 5"));
            QCOMPARE(ui()->m_pKEE->value(), 5);
            m_dock->setViewSimulationId(-1, second->getId());
            QCOMPARE(m_dock->windowTitle(), QStringLiteral("Envelope: [Zone B]"));
            QCOMPARE(ui()->m_pIEE->value(), 33);
        }

        // Close forgets the shown case's envelope only.
        ui()->m_pCloseB->click();
        QVERIFY(m_dock->isHidden());
        // The list holds the cases that have an envelope bound, so closing B's envelope leaves A's
        // case alone in it.
        QCOMPARE(m_dock->getSimulationIdList(), QVector<qint64>{first->getId()});
        m_dock->setSimulationId(second->getId());
        // Going back to the closed case finds no envelope: the id is -1 and the dock is disabled.
        QCOMPARE(m_dock->getCurrentEnvelopeId(), -1LL);
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Envelope: Not Selected"));
        QVERIFY(!m_dock->isEnabled());

        // A case of another module hides the dock and keeps the bindings.
        m_dock->SlotSelectableDoubleClicked(boxA);
        // A simulation of a different type. While it is current the dock counts as not usable, and
        // even a double click on a known envelope does not bring it back.
        CTestSimulation* other = CTestSimulation::createRegistered(++m_view);
        m_dock->setSimulationId(other->getId());
        QVERIFY(m_dock->isHidden());
        QVERIFY(!m_dock->getIsUsable());
        QCOMPARE(m_dock->getSimulationIdList(), QVector<qint64>{first->getId()});
        m_dock->SlotSelectableDoubleClicked(boxA);
        QVERIFY(m_dock->isHidden());
    }

    void closedCaseForgotten()
    {
        CNubraSimulation* simulation = nullptr;
        CZone* a = nullptr;
        boundCase(simulation, a);
        // The id and the view are copied first, because the simulation must not be used once it
        // has been removed.
        const qint64 id = simulation->getId();
        const qint64 view = m_view;
        SimulationManager()->removeSimulation(id, view);
        // The test makes no call on the dock here; it has to learn of the removal by itself and
        // drop both the binding and the current case.
        QVERIFY(m_dock->getSimulationIdList().isEmpty());
        QCOMPARE(m_dock->getCurrentSimulationId(), -1LL);
        QVERIFY(!m_dock->isEnabled());
        // A new case that takes the old id shows nothing of the old one.
        CNubraSimulation* next = newCase();
        zone(next, 0, QStringLiteral("A"));
        m_dock->setSimulationId(next->getId());
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Envelope: Not Selected"));
    }

    void deletedBoxClearsAndDisables()
    {
        CNubraSimulation* simulation = nullptr;
        CZone* a = nullptr;
        CNubraEnvelopeSelectable* box = boundCase(simulation, a);
        // Copied now, as the box is gone after deleteEnvelope() and its id is still needed until
        // then.
        const qint64 envelope = box->getEnvelopeId();
        CBody* hull = item<CBody>(simulation, ITEM_TYPE_BODY, QStringLiteral("Hull"));
        // This changes the zone directly, past the dock, so the table shows the new entry only
        // after updateData().
        a->addEnvelopeSubject(envelope, hull->getItemId());
        m_dock->updateData();
        QCOMPARE(listed(), QStringList{"Hull"});

        // Deleting a cut item refreshes the table when its selectable goes.
        const qint64 hullId = hull->getItemId();
        selectOnly(simulation, m_view, {hull->getMainSelectable(m_view)});
        simulation->deleteSelected(m_view);
        QVERIFY(!simulation->getItem(hullId, -1));
        QCOMPARE(listed(), QStringList());

        a->deleteEnvelope(envelope);
        // Losing the envelope disables the dock but leaves it open, whereas the Close button hides
        // it.
        QVERIFY(m_dock->isVisible());
        QVERIFY(!m_dock->isEnabled());
        QVERIFY(m_dock->getSimulationIdList().isEmpty());
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Envelope: Not Selected"));
        QCOMPARE(ui()->m_pDimensionE->text(), QString());
    }

    // ---- Box and role ------------------------------------------------------------

    void limits()
    {
        CNubraSimulation* simulation = nullptr;
        CZone* a = nullptr;
        const qint64 envelope = boundCase(simulation, a)->getEnvelopeId();
        const int steps = undoCount(simulation);

        // A new J end of 12 is stored, becomes the upper bound of the J start box and moves the
        // slider's second handle.
        ui()->m_pJEE->setValue(12);
        QCOMPARE(a->getEnvelopeIJKMax(envelope), IVector3D(10, 12, 5));
        QCOMPARE(ui()->m_pJSE->maximum(), 12);
        QCOMPARE(ui()->m_pJSlider->getHandleValue(1), 12.0);
        // The slider moves a spin box, truncated, which stores the start.
        emit ui()->m_pJSlider->MinValueChanged(7.9);
        // 7.9 is cut to 7, not rounded to 8. The new start then becomes the lower bound of the J
        // end box, so the two spin boxes cannot cross.
        QCOMPARE(ui()->m_pJSE->value(), 7);
        QCOMPARE(a->getEnvelopeIJKMin(envelope), IVector3D(1, 7, 1));
        QCOMPARE(ui()->m_pJEE->minimum(), 7);
        emit ui()->m_pKSlider->MaxValueChanged(3.5);
        QCOMPARE(a->getEnvelopeIJKMax(envelope), IVector3D(10, 12, 3));
        // Three edits, three steps: the J end, the J start and the K end, where 3.5 became 3. The
        // two slider moves count once each although they pass through a spin box.
        QCOMPARE(undoCount(simulation), steps + 3);

        // A start above the end is not stored; an end is stored as it comes.
        m_dock->changeLimit(DIRECTION_I, true, 11);
        // The direct call gets past the spin box ranges. A start of 11 lies above the end of 10,
        // so the stored 1 stays and the editor shows it again.
        QCOMPARE(a->getEnvelopeIJKMin(envelope), IVector3D(1, 7, 1));
        QCOMPARE(ui()->m_pISE->value(), 1);
        m_dock->changeLimit(DIRECTION_J, false, 4);
        // The J end of 4 is stored although the J start is 7. Only the start is checked against
        // the other limit, so code reading the box cannot assume start <= end.
        QCOMPARE(a->getEnvelopeIJKMax(envelope), IVector3D(10, 4, 3));
        // The box's selectable follows.
        QCOMPARE(a->getEnvelopeSelectable(m_view, envelope).value(0)->getIJKMax(), IVector3D(10, 4, 3));
    }

    // The role is one number: 0 for none, 1 for kill and 2 for revive. The two check boxes are two
    // views of it, so ticking one has to clear the other.
    void usageIsExclusive()
    {
        CNubraSimulation* simulation = nullptr;
        CZone* a = nullptr;
        const qint64 envelope = boundCase(simulation, a)->getEnvelopeId();
        const QString key = QStringLiteral("Envelope.%1.Usage").arg(envelope);
        const int steps = undoCount(simulation);
        ui()->m_pReviveRegionCB->click();
        QCOMPARE(a->getEnvelopeUsage(envelope), 2LL);
        // Going straight from revive to kill is one step, not a clearing followed by a setting;
        // the three clicks of this test make three steps in all.
        ui()->m_pKillRegionCB->click();
        QCOMPARE(a->getEnvelopeUsage(envelope), 1LL);
        QVERIFY(ui()->m_pKillRegionCB->isChecked());
        QVERIFY(!ui()->m_pReviveRegionCB->isChecked());
        ui()->m_pKillRegionCB->click();
        QVERIFY(!ui()->m_pKillRegionCB->isChecked() && !ui()->m_pReviveRegionCB->isChecked());
        // An explicit 0, which keeps the envelope.
        QCOMPARE(a->getParameterInt(key, -5), 0LL);
        QCOMPARE(a->getEnvelopeIdIndex(envelope), 0LL);
        QCOMPARE(undoCount(simulation), steps + 3);
        // A refresh shows the stored role.
        a->setEnvelopeUsage(envelope, 2);
        // The role was changed in the zone and not through the form, so the check boxes follow
        // only after a refresh.
        m_dock->SlotRefreshAll();
        QVERIFY(ui()->m_pReviveRegionCB->isChecked());
    }

    // ---- Cut items -----------------------------------------------------------------

    void drops()
    {
        CNubraSimulation* simulation = nullptr;
        CZone* a = nullptr;
        const qint64 envelope = boundCase(simulation, a)->getEnvelopeId();
        CZone* b = zone(simulation, 1, QStringLiteral("B"));
        CBody* hull = item<CBody>(simulation, ITEM_TYPE_BODY, QStringLiteral("Hull"));
        CVertex* tip = item<CVertex>(simulation, ITEM_TYPE_VERTEX, QStringLiteral("Tip"));
        const qint64 sim = simulation->getId();
        const int steps = undoCount(simulation);

        // The own zone, a vertex and a body claimed as a zone add nothing of theirs.
        drop(sim, {a->getItemId(), b->getItemId(), tip->getItemId(), hull->getItemId()}, {128, 128, 4096, 256});
        // Of the four dropped items two are stored: zone B with kind 128 and Hull with kind 256.
        // Zone A is the envelope's own zone, and the vertex is not taken as a cut item.
        QCOMPARE(cutNames(simulation, a, envelope), (QStringList{"B", "Hull"}));
        QCOMPARE(listed(), (QStringList{"B", "Hull"}));
        // The whole drop is one undo step, however many items it adds.
        QCOMPARE(undoCount(simulation), steps + 1);
        // A cut item again stays one entry.
        drop(sim, {b->getItemId()}, {128});
        QCOMPARE(cutNames(simulation, a, envelope), (QStringList{"B", "Hull"}));
        // A drop that adds nothing leaves no undo step either.
        QCOMPARE(undoCount(simulation), steps + 1);

        // Another case's items and drops while no envelope is shown change nothing.
        CNubraSimulation* other = newCase();
        // newCase() makes the other case active, but the dock still shows the first one, so this
        // drop carries a case id that does not match the shown envelope.
        CZone* c = zone(other, 0, QStringLiteral("C"));
        drop(other->getId(), {c->getItemId()}, {128});
        QCOMPARE(cutNames(simulation, a, envelope), (QStringList{"B", "Hull"}));
        // Now the dock shows the other case, which has no envelope. The same drop matches the case
        // but has nothing to add to.
        m_dock->setSimulationId(other->getId());
        QCOMPARE(m_dock->getCurrentEnvelopeId(), -1LL);
        drop(other->getId(), {c->getItemId()}, {128});
        // Compared with 0 and not with an earlier count: making a zone directly records no step,
        // and neither drop may add one.
        QCOMPARE(undoCount(other), 0);
    }

    void deleteRowsInOneStep()
    {
        CNubraSimulation* simulation = nullptr;
        CZone* a = nullptr;
        const qint64 envelope = boundCase(simulation, a)->getEnvelopeId();
        CZone* b = zone(simulation, 1, QStringLiteral("B"));
        CBody* hull = item<CBody>(simulation, ITEM_TYPE_BODY, QStringLiteral("Hull"));
        CBody* keel = item<CBody>(simulation, ITEM_TYPE_BODY, QStringLiteral("Keel"));
        // The element type is spelled out because the list mixes zone and body pointers, from
        // which no common type could be deduced.
        for (CItem* cut : QVector<CItem*>{b, hull, keel})
            a->addEnvelopeSubject(envelope, cut->getItemId());
        m_dock->updateData();
        const int steps = undoCount(simulation);
        CTableWidget* table = ui()->m_pCutHolesTable;
        QList<QTableWidgetItem*> cells;
        for (int row = 0; row < table->rowCount(); ++row)
            if (table->item(row, 0)->text() != QLatin1String("Hull"))
                cells << table->item(row, 0);
        // Emitting the signal stands in for the Delete key. The cells of B and Keel go in one
        // call, and both removals must form a single undo step.
        emit table->SignalDeleteItem(cells, 0);
        QCOMPARE(cutNames(simulation, a, envelope), QStringList{"Hull"});
        QCOMPARE(listed(), QStringList{"Hull"});
        QCOMPARE(undoCount(simulation), steps + 1);
    }

    void checkList()
    {
        CNubraSimulation* simulation = nullptr;
        CZone* a = nullptr;
        const qint64 envelope = boundCase(simulation, a)->getEnvelopeId();
        CZone* b = zone(simulation, 1, QStringLiteral("B"));
        CZone* flat = zone(simulation, 2, QStringLiteral("Flat"));
        CBody* hull = item<CBody>(simulation, ITEM_TYPE_BODY, QStringLiteral("Hull"));
        // A cut item the view does not show is not listed and must stay.
        auto* hidden = createItem<CBody>(simulation, ITEM_TYPE_BODY, QStringLiteral("Hidden"));
        for (CItem* cut : QVector<CItem*>{b, hull, hidden})
            a->addEnvelopeSubject(envelope, cut->getItemId());
        m_dock->updateData();
        // In the order the items were added, since cutNames() does not sort.
        const QStringList all{"B", "Hull", "Hidden"};
        const int steps = undoCount(simulation);

        QStringList offered;
        QString title;
        {
            // Must exist before the action is triggered: trigger() does not return until the modal
            // dialog closes, and this step is what closes it. The inner block ends the helper
            // before the next dialog gets its own.
            CModalSteps answer({[&](QWidget* w) {
                auto* list = qobject_cast<CCheckList*>(w);
                offered = rowNames(list);
                title = list->m_pHeadlineT->text();
                // Unticking B before Cancel shows that a change made in the dialog is dropped, not
                // merely that an untouched dialog does nothing.
                setRow(list, "B", false);
                list->m_pCancelB->click();
            }});
            ui()->actionModify_Cutted_Items->trigger();
        }
        // The body comes before the zones. Cut items are ticked, Flat and the envelope's own zone
        // A are not, and Hidden is missing because it has no selectable in the view.
        QCOMPARE(offered, (QStringList{"Hull+", "A-", "B+", "Flat-"}));
        QCOMPARE(title, QStringLiteral("Check Envelope Cut Items"));
        QCOMPARE(cutNames(simulation, a, envelope), all);
        QCOMPARE(undoCount(simulation), steps);

        // OK without a change keeps the unlisted item.
        {
            CModalSteps answer({[](QWidget* w) { qobject_cast<CCheckList*>(w)->m_pOKB->click(); }});
            ui()->actionModify_Cutted_Items->trigger();
        }
        // Hidden is cut but was not offered. Taking the ticked rows as the whole new list would
        // lose it, so the dialog's result may change only rows that were listed.
        QCOMPARE(cutNames(simulation, a, envelope), all);
        QCOMPARE(undoCount(simulation), steps);

        // B out, Flat in, and the own zone (fixed) never: one step, removals first.
        {
            CModalSteps answer({[](QWidget* w) {
                auto* list = qobject_cast<CCheckList*>(w);
                setRow(list, "B", false);
                setRow(list, "Flat", true);
                // Ticks the envelope's own zone in code, past the fixed row, to show that the dock
                // itself keeps A out of the cut items.
                setRow(list, "A", true);
                list->m_pOKB->click();
            }});
            ui()->actionModify_Cutted_Items->trigger();
        }
        // Traced from B, Hull, Hidden: B is removed first, which leaves Hull, Hidden, and Flat is
        // then added at the end. The removal and the addition share one undo step.
        QCOMPARE(cutNames(simulation, a, envelope), (QStringList{"Hull", "Hidden", "Flat"}));
        QCOMPARE(listed(), (QStringList{"Flat", "Hidden", "Hull"}));
        QCOMPARE(undoCount(simulation), steps + 1);
        // The zone is reached by its name in the list, so the variable itself is not used; this
        // keeps the compiler quiet.
        Q_UNUSED(flat);
    }

    void contextMenuAndSelecting()
    {
        CNubraSimulation* simulation = nullptr;
        CZone* a = nullptr;
        const qint64 envelope = boundCase(simulation, a)->getEnvelopeId();
        CZone* b = zone(simulation, 1, QStringLiteral("B"));
        CBody* hull = item<CBody>(simulation, ITEM_TYPE_BODY, QStringLiteral("Hull"));
        a->addEnvelopeSubject(envelope, b->getItemId());
        a->addEnvelopeSubject(envelope, hull->getItemId());
        m_dock->updateData();

        auto menuOf = [this](bool selectRow) {
            QStringList menu;
            // Started before the mouse release because the popup menu blocks the call that opens
            // it. The timer fires inside the menu's own event loop, notes the entries and closes
            // the menu, which lets the call return. The captured list is still alive at that
            // point. If no menu is open when it fires, the list stays empty and the comparison
            // fails.
            QTimer::singleShot(30, [&menu] {
                if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                    for (QAction* action : popup->actions())
                        menu << action->text() + (action->isEnabled() ? "" : " (off)");
                    popup->close();
                }
            });
            ui()->m_pCutHolesTable->clearSelection();
            if (selectRow)
                ui()->m_pCutHolesTable->selectRow(0);
            m_dock->SlotMouseRelease(Qt::LeftButton, 0);
            m_dock->SlotMouseRelease(Qt::RightButton, 0);
            return menu;
        };
        // Without a selected row there is nothing to select in the view, so that entry is off,
        // while changing the cut items stays possible.
        QCOMPARE(menuOf(false), (QStringList{"Select Items (off)", "Modify Cut Items"}));
        QCOMPARE(menuOf(true), (QStringList{"Select Items", "Modify Cut Items"}));

        // The selected row's item becomes the only selection of the view.
        selectOnly(simulation, m_view, {a->getMainSelectable(m_view)});
        ui()->m_pCutHolesTable->selectRow(0);
        // Which item is in the first row is not assumed; its name decides below whether B or Hull
        // is expected.
        const QString first = ui()->m_pCutHolesTable->item(0, 0)->text();
        ui()->actionSelect_Items->trigger();
        const QVector<ISelectable*> selected = selectedIn(simulation, m_view);
        // Also guards the next line: on a mismatch the test returns before first() is called on an
        // empty list.
        QCOMPARE(selected.size(), 1);
        // One branch is cast to CItem* because zone and body pointers have no common type of their
        // own in a conditional expression.
        QCOMPARE(selected.first()->getItemId(), (first == "B" ? static_cast<CItem*>(b) : hull)->getItemId());
    }

    void analysedRunIsReadOnly()
    {
        CNubraSimulation* simulation = nullptr;
        CZone* a = nullptr;
        boundCase(simulation, a, 2);
        QVERIFY(m_dock->isVisible());
        QVERIFY(!m_dock->isEnabled());
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Envelope: [Zone A]"));
        QCOMPARE(ui()->m_pIEE->value(), 10);
    }
};

} // namespace tst_envelope_dock

using tst_envelope_dock::TestEnvelopeDataDock;
QTEST_MAIN(TestEnvelopeDataDock)
#include "tst_envelope_dock.moc"
