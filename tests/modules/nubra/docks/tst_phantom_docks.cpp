// What every phantom dock shares, through the cylinder dock on real Nubra
// cases: points typed as text, opening only its kind, the initial values,
// name, position and "Cut Outside" with their undo steps, deletions, picks
// ended by typing and hiding; and the kill and revive tables: drops and
// drags, Delete, the context menu, sorted rows and the check list.
#include "dialogs/iddragpayload.h"
#include "dialogs/lineedit.h"
#include "dialogs/tablewidget.h"
#include "io/dataservices.h"
#include "modules/nubra/items/body.h"
#include "modules/nubra/docks/phantoms/cylinderdatadock.h"
#include "modules/nubra/items/cylinderphantom.h"
#include "modules/nubra/items/ellipsephantom.h"
#include "modules/nubra/docks/phantoms/cylinderdatadockform.h"
#include "modules/nubra/docks/phantoms/phantomdatadockform.h"
#include "modules/nubra/items/vertex.h"
#include "selectables/selectablemanager.h"
#include "simulation/widgetmanager.h"
#include "support/documentguirecorder.h"
#include "support/nubracase.h"
#include "support/phantomdockcase.h"
#include "support/selectioncase.h"
#include "support/testsimulation.h"
#include "views/checklist.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolBox>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>

#include <memory>

namespace tst_phantom_docks {

using namespace phantomdockcase;
using namespace selectioncase;

// The tests act as a user would, typing, clicking, dropping and pressing keys on the dock, and
// then compare three things: the phantom's stored values, the dock's fields or tables, and the
// number of undo steps. newCase() sets the view that the helpers work in; listCase() adds the
// items that the table tests share. The dock lives for one test, the window and the grid directory
// for the whole run.
class TestPhantomDocks : public QObject
{
    Q_OBJECT

    // Answers the case's questions Yes.
    CDocumentGuiRecorder m_answers;

    // Holds the active view, set by newCase(), and the receiver of mouse clicks, set by the lambda
    // in init().
    CPickWindow m_window;
    QVector<IMouseClickReceiver*> m_announced;
    // Rebuilt for each test and each data row.
    std::unique_ptr<CCylinderDataDock> m_dock;
    // The grid written here once by initTestCase() is what rowZone() makes its zones from in all
    // tests.
    QTemporaryDir m_dir;
    // The view of the newest case. newCase() raises it first, so the first view is 8601.
    qint64 m_view = 8600;

    // The part of the panel that all phantom docks have: name, position, initial values and the
    // two tables. geometry() gives the cylinder's own fields.
    Ui_CPhantomDataDock* form() const { return m_dock->getPhantomForm(); }
    Ui_CCylinderDataDock* geometry() const { return m_dock->getForm(); }
    // Registers the case in a new view, makes it active there and tells the window the same view.
    // The three have to agree, since selectableOf() and the selection helpers all work with
    // m_view.
    CNubraSimulation* newCase()
    {
        CNubraSimulation* simulation = registeredCase(++m_view);
        SimulationManager()->setActiveSimulationId(m_view, simulation->getId());
        m_window.m_nActiveView = m_view;
        return simulation;
    }
    CCylinderPhantom* cylinder(CNubraSimulation* simulation, const QString& name)
    {
        return phantomOf<CCylinderPhantom>(simulation, PHANTOM_TYPE_CYLINDER, name);
    }
    // Looks in the newest view only. After another newCase() the items of the earlier case can no
    // longer be found through it.
    ISelectable* selectableOf(CItem* item) const { return item->getMainSelectable(m_view); }
    // Opens the phantom the way a double click in the view does, so the dock may also refuse it.
    void open(CItem* phantom) { m_dock->SlotSelectableDoubleClicked(selectableOf(phantom)); }
    // Builds what a drag carries: where it came from, the simulation, the item ids and one mask
    // for each. Tests pass wrong tags, ids or masks on purpose, so nothing is checked here.
    static QMimeData* payload(qint64 tag, qint64 simulation, const QVector<qint64>& ids, const QVector<qint64>& masks)
    {
        CIdDragPayload drag;
        drag.m_nSourceTag = tag;
        drag.m_nSimulationId = simulation;
        drag.m_itemIdList = ids;
        drag.m_categoryList = masks;
        // One zero for each item keeps this list as long as the ids.
        drag.m_selectableIdList = QVector<qint64>(ids.size(), 0);
        return drag.toMimeData();
    }
    // Drops the payload on a table of the dock, which takes it over.
    static void drop(CPhantomDataDock* dock, qint64 table, QMimeData* data)
    {
        // The handler gets a plain pointer for the length of the call, and the payload is deleted
        // on return.
        std::unique_ptr<QMimeData> owned(data);
        dock->handleMimeData(table, owned.get());
    }
    // A case with zones A, B, C (with selectables), a body without one, a
    // vertex and a second cylinder; the dock shows the first cylinder.
    struct SListCase
    {
        // None of these pointers owns its item; they are only handles for the tests.
        CNubraSimulation* simulation = nullptr;
        CCylinderPhantom* phantom = nullptr;
        // Serves twice: as an item that a kill list must refuse, and as the target of a drag from
        // the first phantom.
        CCylinderPhantom* other = nullptr;
        CZone* a = nullptr;
        CZone* b = nullptr;
        CZone* c = nullptr;
        // Without a selectable it can be listed in the tables but is not offered in the check
        // list.
        CNubraItem* body = nullptr;
        CVertex* vertex = nullptr;
        // An item of type 5 with mask 1024, which the tables do not take.
        CNubraItem* overlap = nullptr;
    };
    SListCase listCase()
    {
        // The items are made first and the phantom is opened last, so the dock fills from a
        // complete case. Tests that change the phantom directly afterwards have to refresh the
        // tables themselves.
        SListCase lc;
        lc.simulation = newCase();
        lc.a = rowZone(lc.simulation, m_dir.path(), 0, QStringLiteral("A"));
        lc.b = rowZone(lc.simulation, m_dir.path(), 1, QStringLiteral("B"));
        lc.c = rowZone(lc.simulation, m_dir.path(), 2, QStringLiteral("C"));
        lc.body = createItem<CNubraItem>(lc.simulation, 1, QStringLiteral("Hull"));
        lc.vertex = createItem<CVertex>(lc.simulation, 8, QStringLiteral("Tip"));
        lc.overlap = createItem<CNubraItem>(lc.simulation, 5, QStringLiteral("Overlap"));
        lc.phantom = cylinder(lc.simulation, QStringLiteral("Cyl"));
        lc.other = cylinder(lc.simulation, QStringLiteral("Other"));
        open(lc.phantom);
        return lc;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Has to succeed before any zone is made, as the zones read this grid.
        QVERIFY(writeRow(m_dir.path()));
        installDataServices();
        installNubraModule();
        qRegisterMetaType<ISelectable*>();
        // Registered for the whole run; cleanupTestCase() removes it while the member still
        // exists.
        WidgetManager()->addWidget(&m_window, WIDGET_MAIN_WINDOW);
        m_answers.m_answer = true;
    }
    void cleanupTestCase()
    {
        WidgetManager()->removeWidget(&m_window);
    }
    void init()
    {
        m_dock = std::make_unique<CCylinderDataDock>();
        // Without this link the dock would not hear of deletions, which the tests of the shown
        // phantom and of the tables rely on.
        connect(SelectableManager(), SIGNAL(SignalSelectableDeleted(ISelectable*)), m_dock.get(),
                SLOT(SlotSelectableDeleted(ISelectable*)));
        // Keeps the receiver the dock announced last, which is the dock itself while a pick is
        // armed and null once it has ended. The connection goes with the dock, so a new one is
        // made for each test.
        connect(m_dock.get(), &CDockWidget::SignalMouseClickReceiver, [this](IMouseClickReceiver* receiver) {
            m_window.m_pReceiver = receiver;
            m_announced.append(receiver);
        });
    }
    void cleanup()
    {
        // The receiver may still be the dock that is destroyed two lines below, so the pointer is
        // dropped first.
        m_window.m_pReceiver = nullptr;
        m_announced.clear();
        // The dock goes before the views, so that deletions made with them do not reach it.
        m_dock.reset();
        removeAllViews();
    }

    // ---- Points as text -----------------------------------------------------

    void pointTexts_data()
    {
        // For refused texts the point column is only a filler; the test then expects the phantom's
        // old point.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<DVector3D>("point");
        // All three spellings of the separator must give the same point, with signs and exponents
        // read: 3e2 is 300.
        QTest::newRow("single blanks") << "1 -2.5 3e2" << true << DVector3D(1, -2.5, 300);
        QTest::newRow("commas") << "1,-2.5,3e2" << true << DVector3D(1, -2.5, 300);
        QTest::newRow("comma and blank") << "1, -2.5, 3e2" << true << DVector3D(1, -2.5, 300);
        // Blanks are not merged: the second one makes an empty part between the numbers, and the
        // text is refused. A comma followed by one blank does count as a single separator.
        QTest::newRow("two blanks") << "1  -2.5 3e2" << false << DVector3D();
        // Missing coordinates become 0, so "4" means (4, 0, 0), while a fourth number is refused
        // and not dropped.
        QTest::newRow("one number") << "4" << true << DVector3D(4, 0, 0);
        // Blanks around the whole text do no harm.
        QTest::newRow("two numbers") << " 4 5 " << true << DVector3D(4, 5, 0);
        QTest::newRow("four numbers") << "1 2 3 4" << false << DVector3D();
        QTest::newRow("empty") << "" << false << DVector3D();
        QTest::newRow("letters") << "1 a 3" << false << DVector3D();
        // These words can be read as floating-point values, but a point needs finite coordinates.
        QTest::newRow("nan") << "nan 0 0" << false << DVector3D();
        QTest::newRow("inf") << "1,inf,0" << false << DVector3D();
        // Larger than the largest double, about 1.8e308, so it has no finite value and is refused
        // as well.
        QTest::newRow("beyond the doubles") << "1e400 0 0" << false << DVector3D();
    }
    void pointTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, taken);
        QFETCH(DVector3D, point);
        CNubraSimulation* simulation = newCase();
        CCylinderPhantom* phantom = cylinder(simulation, QStringLiteral("C"));
        // A start that no row uses: a refused text that still wrote zeros would differ from (7, 8,
        // 9).
        phantom->setP0(DVector3D(7, 8, 9));
        open(phantom);
        // Counted after opening, so that only the typing is measured.
        const int steps = undoCount(simulation);
        type(geometry()->m_pCenter1E, text);
        const DVector3D expected = taken ? point : DVector3D(7, 8, 9);
        QCOMPARE(phantom->getP0().x, expected.x);
        QCOMPARE(phantom->getP0().y, expected.y);
        QCOMPARE(phantom->getP0().z, expected.z);
        // A text that is taken makes exactly one undo step, a refused one makes none.
        QCOMPARE(undoCount(simulation), steps + (taken ? 1 : 0));
        // Text that is refused stays in the field.
        QCOMPARE(geometry()->m_pCenter1E->text(), text);
        // For refused text ok starts as true, so the check below passes only if extractPoint()
        // itself sets it to false.
        bool ok = !taken;
        m_dock->extractPoint(text, QStringLiteral(","), ok);
        QVERIFY(!ok || taken);
    }

    // ---- Opening, binding, deletion -----------------------------------------

    void opensOnlyCylindersOfNubraCases()
    {
        // The title of a dock that has not shown a phantom yet; the refused ellipse has to leave
        // it as it is.
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Phantom: NONAME"));
        QCOMPARE(form()->m_pToolBox->count(), 4);
        QCOMPARE(form()->m_pToolBox->itemText(2), QStringLiteral("Chimera"));
        CNubraSimulation* simulation = newCase();
        // A phantom too, but of another kind. No close signal, a hidden dock and the old title
        // together show that it was ignored completely.
        auto* ellipse = phantomOf<CEllipsePhantom>(simulation, PHANTOM_TYPE_ELLIPSE, QStringLiteral("E"));
        QSignalSpy closeExcept(m_dock.get(), SIGNAL(SignalCloseExcept(QWidget*)));
        open(ellipse);
        QCOMPARE(closeExcept.size(), 0);
        QVERIFY(m_dock->isHidden());
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Phantom: NONAME"));

        CCylinderPhantom* phantom = cylinder(simulation, QStringLiteral("Cyl"));
        phantom->setPositionName(QStringLiteral("aft"));
        open(phantom);
        QCOMPARE(closeExcept.size(), 1);
        QVERIFY(!m_dock->isHidden());
        // A position name is added to the title after " @ "; namePositionAndCutOutside() checks
        // the form without one.
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Phantom: Cyl @ aft"));
        QCOMPARE(form()->m_pNameE->text(), QStringLiteral("Cyl"));
        QCOMPARE(form()->m_pPosNameE->text(), QStringLiteral("aft"));
        QVERIFY(form()->m_pNameE->isEnabled());

        // Another kind of simulation hides the dock; the Nubra case refills it.
        CTestSimulation* other = CTestSimulation::createRegistered(++m_view);
        // The other simulation is bound in a view of its own, and the dock hides because the
        // phantom pages have no meaning for it.
        m_dock->setViewSimulationId(m_view, other->getId());
        QVERIFY(m_dock->isHidden());
    }

    void deletingTheShownPhantomClearsAndDisables()
    {
        CNubraSimulation* simulation = newCase();
        CCylinderPhantom* phantom = cylinder(simulation, QStringLiteral("Gone"));
        CZone* zone = rowZone(simulation, m_dir.path(), 0, QStringLiteral("Z"));
        // Puts one row into the kill table, so that the later count of 0 proves that the table was
        // emptied.
        phantom->setSubjectAction(zone->getItemId(), PHANTOM_ACTION_KILL);
        open(phantom);
        QCOMPARE(rows(form()->m_pKillTable), QStringList{"Z"});
        // deleteSelected() removes what is selected in the view, so the phantom has to be the only
        // selected item; the zone stays.
        selectOnly(simulation, m_view, {selectableOf(phantom)});
        simulation->deleteSelected(m_view);
        // The id -1 stands for no item, and the case is gone from the dock's list as well.
        QCOMPARE(m_dock->getCurrentItemId(), qint64(-1));
        QVERIFY(m_dock->getSimulationIdList().isEmpty());
        QCOMPARE(form()->m_pNameE->text(), QString());
        QCOMPARE(geometry()->m_pCenter1E->text(), QString());
        QCOMPARE(form()->m_pKillTable->rowCount(), 0);
        // The editors of both forms and the tables are disabled, since there is nothing left to
        // write to. Close has to stay usable, or the panel could not be dismissed.
        QVERIFY(!form()->m_pNameE->isEnabled());
        QVERIFY(!geometry()->m_pOuter1E->isEnabled());
        QVERIFY(!form()->m_pKillTable->isEnabled());
        QVERIFY(form()->m_pCloseB->isEnabled());
        // The title is not reset with the fields and keeps the name of the deleted phantom.
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Phantom: Gone"));
    }

    // ---- Description, chimera and initial-value pages -----------------------

    void namePositionAndCutOutside()
    {
        CNubraSimulation* simulation = newCase();
        CCylinderPhantom* phantom = cylinder(simulation, QStringLiteral("Cyl"));
        phantom->setPositionName(QStringLiteral("aft"));
        open(phantom);
        // Raised with ++ at each edit that should count, so every comparison also proves that the
        // edits before it made no extra step.
        int steps = undoCount(simulation);
        // A phantom must keep a name: the empty text is refused, and typing the same name again is
        // no change. Neither makes an undo step.
        type(form()->m_pNameE, QString());
        QCOMPARE(phantom->getName(0), QStringLiteral("Cyl"));
        type(form()->m_pNameE, QStringLiteral("Cyl"));
        QCOMPARE(undoCount(simulation), steps);
        type(form()->m_pNameE, QStringLiteral("Core"));
        QCOMPARE(phantom->getName(0), QStringLiteral("Core"));
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Phantom: Core @ aft"));
        QCOMPARE(undoCount(simulation), ++steps);
        // Unlike the name, the position may be empty; the " @ aft" then leaves the title.
        type(form()->m_pPosNameE, QString());
        QCOMPARE(phantom->getPositionName(), QString());
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Phantom: Core"));
        QCOMPARE(undoCount(simulation), ++steps);

        // Index 1 is the entry that sets the external flag.
        form()->m_pExternalCB->setCurrentIndex(1);
        QVERIFY(phantom->getIsExternal());
        QCOMPARE(undoCount(simulation), ++steps);
        // Filling sets the box from the stored value and writes nothing.
        m_dock->updateData();
        // Setting the box from code must not be taken for a choice by the user, which would add an
        // undo step at each refill.
        QCOMPARE(form()->m_pExternalCB->currentIndex(), 1);
        QCOMPARE(undoCount(simulation), steps);
    }

    void initialValues()
    {
        CNubraSimulation* simulation = newCase();
        CCylinderPhantom* phantom = cylinder(simulation, QStringLiteral("Cyl"));
        // More digits than the field shows, so a value that was read back from the field by
        // mistake can be told from the stored one.
        phantom->setInitialValue(QStringLiteral("Pressure"), 101325.123456789);
        phantom->setInitialValue(QStringLiteral("Vx"), 12.5);
        phantom->setIsShape(true);
        open(phantom);
        // The field shows a shortened text, 101325.12, while the phantom keeps 101325.123456789.
        QCOMPARE(form()->m_pPE->text(), QStringLiteral("101325.12"));
        QCOMPARE(form()->m_pUE->text(), QStringLiteral("12.5"));
        // A value that was never set leaves its field empty, so that the placeholder can be seen.
        QCOMPARE(form()->m_pTE->text(), QString());
        QCOMPARE(form()->m_pTE->placeholderText(), QStringLiteral("Not Set"));
        QVERIFY(form()->m_pInitialParameterCB->isChecked());
        QVERIFY(form()->m_pPE->isEnabled());
        int steps = undoCount(simulation);

        // Left as filled: the stored value keeps its digits.
        emit form()->m_pPE->editingFinished();
        // Leaving the field without a change must not write the shown 101325.12 back and lose the
        // other digits.
        QCOMPARE(phantom->getInitialValue(QStringLiteral("Pressure")), 101325.123456789);
        QCOMPARE(undoCount(simulation), steps);
        // Not numbers: nothing written, the text stays.
        for (const char* text : {"abc", "nan", "inf"}) {
            // Here "nan" and "inf" are refused although they can be read as doubles. The stored
            // 12.5 is compared after each text.
            type(form()->m_pUE, QString::fromLatin1(text));
            QCOMPARE(phantom->getInitialValue(QStringLiteral("Vx")), 12.5);
            QCOMPARE(form()->m_pUE->text(), QString::fromLatin1(text));
        }
        QCOMPARE(undoCount(simulation), steps);
        type(form()->m_pTE, QStringLiteral("288.15"));
        QCOMPARE(phantom->getInitialValue(QStringLiteral("Temperature")), 288.15);
        QCOMPARE(undoCount(simulation), ++steps);
        // 999999 unsets.
        type(form()->m_pTE, QStringLiteral("999999"));
        // The typed number works as a mark for unset and is not kept as a temperature.
        QCOMPARE(phantom->getInitialValue(QStringLiteral("Temperature")), CPhantom::UnsetValue);
        // The name has to leave the parameter list as well, or the value would still count as
        // present.
        QVERIFY(!phantom->getSubParameterNameList(QStringLiteral("Parameter")).contains(QStringLiteral("Temperature")));
        m_dock->updateData();
        QCOMPARE(form()->m_pTE->text(), QString());
        // Emptied (as the clear button does) and left: unset as well.
        type(form()->m_pUE, QString());
        QCOMPARE(phantom->getInitialValue(QStringLiteral("Vx")), CPhantom::UnsetValue);

        // Unchecking disables the editors and keeps the values.
        steps = undoCount(simulation);
        // The steps are counted afresh just above, because the two unset edits before were not
        // added to the counter. Only the flag changes here; the stored values are not touched.
        QTest::mouseClick(form()->m_pInitialParameterCB, Qt::LeftButton);
        QVERIFY(!phantom->getIsShape());
        QCOMPARE(undoCount(simulation), steps + 1);
        QVERIFY(!form()->m_pPE->isEnabled());
        QVERIFY(!form()->m_pPT->isEnabled());
        QCOMPARE(phantom->getInitialValue(QStringLiteral("Pressure")), 101325.123456789);
        // Checking the box again enables the editors, and they show the value that was kept in the
        // meantime.
        QTest::mouseClick(form()->m_pInitialParameterCB, Qt::LeftButton);
        QVERIFY(phantom->getIsShape());
        QVERIFY(form()->m_pPE->isEnabled());
        QCOMPARE(form()->m_pPE->text(), QStringLiteral("101325.12"));
    }

    void picksEndedByTypingAndHiding()
    {
        CNubraSimulation* simulation = newCase();
        CCylinderPhantom* phantom = cylinder(simulation, QStringLiteral("Cyl"));
        open(phantom);
        // Arms the pick for the first face, which is target 0, and the dock announces itself as
        // the receiver of clicks.
        QTest::mouseClick(geometry()->m_pCenter1B, Qt::LeftButton);
        QCOMPARE(m_dock->getPickTarget(), qint64(0));
        // The cast gives both sides the same pointer type, which QCOMPARE asks for, and converts
        // the dock to its receiver base.
        QCOMPARE(m_window.m_pReceiver, static_cast<IMouseClickReceiver*>(m_dock.get()));
        // Typing into the other face's field leaves the pick armed.
        type(geometry()->m_pCenter2E, QStringLiteral("5 0 0"));
        QCOMPARE(m_dock->getPickTarget(), qint64(0));
        // Typing the point that was to be picked settles it, so the pick ends: target -1 and no
        // receiver.
        type(geometry()->m_pCenter1E, QStringLiteral("0 1 0"));
        QCOMPARE(m_dock->getPickTarget(), qint64(-1));
        QVERIFY(!m_window.m_pReceiver);
        // A click that still arrives after the end must not overwrite the typed point (0, 1, 0)
        // with the nines.
        m_dock->handleMouseClick(DVector3D(9, 9, 9), IVector3D());
        QCOMPARE(phantom->getP0().y, 1.0);
        QCOMPARE(phantom->getP1().x, 5.0);

        // The same again for the second face, this time ended by hiding. A hidden dock must not go
        // on changing the phantom, so the late click leaves the typed 5.
        QTest::mouseClick(geometry()->m_pCenter2B, Qt::LeftButton);
        QCOMPARE(m_window.m_pReceiver, static_cast<IMouseClickReceiver*>(m_dock.get()));
        m_dock->hideDock();
        QCOMPARE(m_dock->getPickTarget(), qint64(-1));
        QVERIFY(!m_window.m_pReceiver);
        m_dock->handleMouseClick(DVector3D(9, 9, 9), IVector3D());
        QCOMPARE(phantom->getP1().x, 5.0);
    }

    // ---- The kill and revive tables -----------------------------------------

    void dragsAndDrops()
    {
        SListCase lc = listCase();
        // Makes sure the overlap really has the mask given for it in the payload; otherwise its
        // refusal would prove nothing.
        QVERIFY(lc.overlap && lc.overlap->getItemMask() == 1024);
        const qint64 sim = lc.simulation->getId();
        int steps = undoCount(lc.simulation);
        // Six items in one drop: the zones A and B and the body are taken, while the vertex, the
        // other cylinder and the overlap are left out. The ones taken are one undo step together,
        // not three.
        drop(m_dock.get(), 0,
             payload(-1, sim, {lc.a->getItemId(), lc.b->getItemId(), lc.vertex->getItemId(), lc.other->getItemId(),
                               lc.overlap->getItemId(), lc.body->getItemId()},
                     {128, 128, 4096, 32, 1024, 256}));
        QCOMPARE(undoCount(lc.simulation), ++steps);
        QCOMPARE(lc.phantom->getSubjectIdList(PHANTOM_ACTION_KILL),
                 (QVector<qint64>{lc.a->getItemId(), lc.b->getItemId(), lc.body->getItemId()}));
        // Sorted first, so that the names can be compared in a fixed order.
        form()->m_pKillTable->sortItems(0, Qt::AscendingOrder);
        QCOMPARE(rows(form()->m_pKillTable), (QStringList{"A", "B", "Hull"}));

        // Items the list holds already: no undo step.
        drop(m_dock.get(), 0, payload(-1, sim, {lc.a->getItemId()}, {128}));
        QCOMPARE(undoCount(lc.simulation), steps);

        // A kill row dragged onto the revive table moves it, in one step.
        std::unique_ptr<QMimeData> dragged(
            m_dock->supplyTableMimeData(0, selectRows(form()->m_pKillTable, {"B"})));
        // Reads the drag back as a receiving table would, to check the format from both ends.
        CIdDragPayload read;
        QVERIFY(CIdDragPayload::fromMimeData(dragged.get(), read));
        // The tag is the number of the table the rows left: 0 for kill, 1 for revive. The value -1
        // marks a drag that did not start in one of these tables.
        QCOMPARE(read.m_nSourceTag, qint64(0));
        QCOMPARE(read.m_nListCount, 2);
        QCOMPARE(read.m_itemIdList, QVector<qint64>{lc.b->getItemId()});
        QCOMPARE(read.m_categoryList, QVector<qint64>{128});
        // Source 0 on table 1 of the same phantom is a move: B leaves the kill table and enters
        // the revive table.
        m_dock->handleMimeData(1, dragged.get());
        QCOMPARE(undoCount(lc.simulation), ++steps);
        QCOMPARE(rows(form()->m_pKillTable), (QStringList{"A", "Hull"}));
        QCOMPARE(rows(form()->m_pReviveTable), QStringList{"B"});

        // The same rows dropped on another phantom's table list there too.
        CCylinderDataDock second;
        // A second dock on the other cylinder, so that the two kill tables belong to different
        // phantoms.
        second.SlotSelectableDoubleClicked(selectableOf(lc.other));
        std::unique_ptr<QMimeData> rowsOut(
            m_dock->supplyTableMimeData(0, selectRows(form()->m_pKillTable, {"A", "Hull"})));
        // The tag alone would look like a drop of table 0 on itself. Since the phantoms differ,
        // the items are added to the target.
        second.handleMimeData(0, rowsOut.get());
        QCOMPARE(lc.other->getSubjectIdList(PHANTOM_ACTION_KILL),
                 (QVector<qint64>{lc.a->getItemId(), lc.body->getItemId()}));
        // The source keeps its rows: between two phantoms the drag copies and does not move.
        QCOMPARE(lc.phantom->getSubjectIdList(PHANTOM_ACTION_KILL),
                 (QVector<qint64>{lc.a->getItemId(), lc.body->getItemId()}));

        // Another simulation's items are ignored.
        CNubraSimulation* otherCase = newCase();
        CZone* foreign = rowZone(otherCase, m_dir.path(), 0, QStringLiteral("F"));
        // newCase() has made the new case's view the active one; this goes back to the view of the
        // first case, whose number is one lower.
        m_window.m_nActiveView = m_view - 1;
        steps = undoCount(lc.simulation);
        // The id names a real zone, but of a simulation the phantom does not belong to, so only
        // the simulation id in the payload gives it away.
        drop(m_dock.get(), 0, payload(-1, otherCase->getId(), {foreign->getItemId()}, {128}));
        QCOMPARE(undoCount(lc.simulation), steps);
        QCOMPARE(lc.phantom->getSubjectIdList(PHANTOM_ACTION_KILL).size(), 2);
    }

    void craftedPayloadsChangeNothing_data()
    {
        QTest::addColumn<int>("form"); // 0 garbage, 1 unequal counts, 2 source tag, 3 ghost id, 4 vertex as zone
        // Each row is a payload that an ordinary drag of this dock would not produce. All of them
        // must leave the phantom and the undo list as they were.
        QTest::newRow("bytes that do not read") << 0;
        QTest::newRow("more ids than masks") << 1;
        QTest::newRow("source tag 5") << 2;
        QTest::newRow("an id naming nothing") << 3;
        QTest::newRow("a vertex claiming the zone mask") << 4;
        QTest::newRow("marker -2") << 5;
    }
    void craftedPayloadsChangeNothing()
    {
        QFETCH(int, form);
        SListCase lc = listCase();
        const qint64 sim = lc.simulation->getId();
        // The whole saved state is kept, so a change in any value of the phantom would be noticed,
        // not only one in the lists.
        const QByteArray before = lc.phantom->saveToByteArray();
        const int steps = undoCount(lc.simulation);
        QMimeData* data = nullptr;
        if (form == 0) {
            data = new QMimeData;
            data->setData(CIdDragPayload::mimeType(), QByteArray("\xff\xff\xff\xff\xff\xff\xff\xff\x01", 9));
        } else if (form == 1) {
            data = payload(-1, sim, {lc.a->getItemId()}, {128});
            QByteArray bytes = data->data(CIdDragPayload::mimeType());
            CIdDragPayload p;
            p.m_nSimulationId = sim;
            p.m_itemIdList = {lc.a->getItemId(), lc.b->getItemId()};
            p.m_categoryList = {128};
            p.m_nListCount = 2;
            // Written by hand: the writer keeps counts equal.
            QDataStream stream(&bytes, QIODevice::WriteOnly);
            stream.setByteOrder(QDataStream::BigEndian);
            // Two ids are followed by a single mask, so the second item would have no mask to be
            // checked against.
            stream << qint64(-1) << qint64(-1) << sim << qint32(2) << lc.a->getItemId() << lc.b->getItemId()
                   << qint32(1) << qint64(128);
            data->setData(CIdDragPayload::mimeType(), bytes);
        } else if (form == 2) {
            // The item is a proper zone; only the tag is wrong, as 5 is neither a table nor the -1
            // of an outside drag.
            data = payload(5, sim, {lc.a->getItemId()}, {128});
        } else if (form == 3) {
            data = payload(-1, sim, {987654}, {128});
        } else if (form == 4) {
            // The mask in the payload claims a zone, but the item is a vertex. The claim must not
            // be enough to list it.
            data = payload(-1, sim, {lc.vertex->getItemId()}, {128});
        } else {
            CIdDragPayload p;
            p.m_nSourceTag = CIdDragPayload::kTagAnalysisData;
            p.m_itemIdList = {lc.a->getItemId()};
            data = p.toMimeData();
        }
        // All forms are dropped on the revive table, which listCase() leaves empty, so any row
        // there would come from the payload.
        drop(m_dock.get(), 1, data);
        QCOMPARE(lc.phantom->saveToByteArray(), before);
        QCOMPARE(undoCount(lc.simulation), steps);
        QVERIFY(lc.phantom->getSubParameterIdList(QStringLiteral("Subject.1")).isEmpty());
    }

    void deleteKeyAndSortedRows()
    {
        SListCase lc = listCase();
        for (CItem* item : {static_cast<CItem*>(lc.a), static_cast<CItem*>(lc.b), static_cast<CItem*>(lc.c)})
            lc.phantom->setSubjectAction(item->getItemId(), PHANTOM_ACTION_REVIVE);
        // One item in the other table, to show that deleting revive rows does not touch it.
        lc.phantom->setSubjectAction(lc.body->getItemId(), PHANTOM_ACTION_KILL);
        // setSubjectAction() changes the phantom without the dock; the slot fills the tables from
        // it.
        m_dock->SlotRefreshRelativeLists();
        CTableWidget* revive = form()->m_pReviveTable;
        // Turns the rows round to C, B, A, against the order in which they were set. Code that
        // took a row number for a place in the stored list would now hit the wrong item.
        revive->horizontalHeader()->setSortIndicator(0, Qt::DescendingOrder);
        QCOMPARE(rows(revive), (QStringList{"C", "B", "A"}));
        int steps = undoCount(lc.simulation);

        // Without a selection the key does nothing.
        revive->clearSelection();
        // No selected row means nothing to remove, and also no empty undo step.
        QTest::keyClick(revive, Qt::Key_Delete);
        QCOMPARE(undoCount(lc.simulation), steps);
        QCOMPARE(revive->rowCount(), 3);

        // The top row after the reversed sort is C.
        revive->item(0, 0)->setSelected(true);
        QCOMPARE(m_window.m_nActiveView, m_view);
        m_dock->show();
        m_announced.clear();
        // Backspace removes like Delete. It must take C, the item of the selected top row, and not
        // A, which was listed first.
        QTest::keyClick(revive, Qt::Key_Backspace);
        QCOMPARE(undoCount(lc.simulation), ++steps);
        QCOMPARE(rows(revive), (QStringList{"B", "A"}));
        QCOMPARE(rows(form()->m_pKillTable), QStringList{"Hull"});

        // A drag takes the selected rows' items.
        std::unique_ptr<QMimeData> dragged(m_dock->supplyTableMimeData(1, selectRows(revive, {"B"})));
        CIdDragPayload read;
        QVERIFY(CIdDragPayload::fromMimeData(dragged.get(), read));
        // The same rule for drags: B is found by its row in the sorted table, and the payload
        // carries B's id.
        QCOMPARE(read.m_itemIdList, QVector<qint64>{lc.b->getItemId()});
        QCOMPARE(read.m_nSourceTag, qint64(1));

        // Select Items picks the selected rows' items in the view.
        selectRows(revive, {"A"});
        form()->actionSelect_Revive_Items->trigger();
        // The selection in the view holds just A; 128 is the mask of zones.
        QCOMPARE(selectedIn(lc.simulation, m_view, 128), QVector<ISelectable*>{selectableOf(lc.a)});

        // Two rows in one step; a deleted zone drops its row, not its id.
        selectRows(revive, {"A", "B"});
        QTest::keyClick(revive, Qt::Key_Delete);
        // Both rows leave in a single step, so one undo brings them back together.
        QCOMPARE(undoCount(lc.simulation), ++steps);
        QCOMPARE(revive->rowCount(), 0);
        // C was taken off the revive list earlier and is now killed, which gives the table a row
        // beside Hull.
        lc.phantom->setSubjectAction(lc.c->getItemId(), PHANTOM_ACTION_KILL);
        m_dock->SlotRefreshRelativeLists();
        const qint64 cId = lc.c->getItemId();
        selectOnly(lc.simulation, m_view, {selectableOf(lc.c)});
        lc.simulation->deleteSelected(m_view);
        // Deleting the zone in the case updates the open table through the signal connected in
        // init(). Hull has no part in the deletion and stays.
        QCOMPARE(rows(form()->m_pKillTable), QStringList{"Hull"});
        Q_UNUSED(cId);
    }

    void contextMenuEnabling()
    {
        SListCase lc = listCase();
        lc.phantom->setSubjectAction(lc.a->getItemId(), PHANTOM_ACTION_KILL);
        m_dock->SlotRefreshRelativeLists();
        QStringList texts;
        QVector<bool> enabled;
        // Notes the text and state of each entry of the open menu and then closes it, so that the
        // call that opened it can return. The lists are only added to, so they are cleared between
        // the menus.
        auto record = [&](QMenu* menu) {
            for (QAction* action : menu->actions()) {
                texts << action->text();
                enabled << action->isEnabled();
            }
            menu->close();
        };
        // Select Items needs selected rows and is disabled without them; the entry for modifying
        // the list is available either way.
        form()->m_pKillTable->clearSelection();
        answerNext<QMenu>(record, [&] { m_dock->SlotMouseRelease(Qt::RightButton, 0); });
        QCOMPARE(texts, (QStringList{"Select Items", "Modify Killed Items"}));
        QCOMPARE(enabled, (QVector<bool>{false, true}));
        texts.clear();
        enabled.clear();
        selectRows(form()->m_pKillTable, {"A"});
        answerNext<QMenu>(record, [&] { m_dock->SlotMouseRelease(Qt::RightButton, 0); });
        // With A selected both entries can be used.
        QCOMPARE(enabled, (QVector<bool>{true, true}));
        texts.clear();
        answerNext<QMenu>(record, [&] { m_dock->SlotMouseRelease(Qt::RightButton, 1); });
        // Table 1 has its own text for the second entry.
        QCOMPARE(texts, (QStringList{"Select Items", "Modify Revive Items"}));
        // Left buttons and other table ids open nothing.
        m_dock->SlotMouseRelease(Qt::LeftButton, 0);
        m_dock->SlotMouseRelease(Qt::RightButton, 2);
    }

    void checkListDialog()
    {
        SListCase lc = listCase();
        // The start: A, B and Hull are revived and C is killed. The dialog can then show a
        // removal, a move between the lists and an item that it does not offer.
        lc.phantom->setSubjectAction(lc.a->getItemId(), PHANTOM_ACTION_REVIVE);
        lc.phantom->setSubjectAction(lc.b->getItemId(), PHANTOM_ACTION_REVIVE);
        lc.phantom->setSubjectAction(lc.body->getItemId(), PHANTOM_ACTION_REVIVE);
        lc.phantom->setSubjectAction(lc.c->getItemId(), PHANTOM_ACTION_KILL);
        m_dock->SlotRefreshRelativeLists();
        int steps = undoCount(lc.simulation);

        // Cancel: nothing.
        answerNext<CCheckList>([](CCheckList* dialog) { dialog->m_pCancelB->click(); },
                               [&] { form()->actionModify_Revive_Items->trigger(); });
        // Cancel must not write the list back, not even an unchanged one, as that would cost an
        // undo step.
        QCOMPARE(undoCount(lc.simulation), steps);

        // Uncheck A, check C (on the kill list); the body has no selectable,
        // is not offered and stays.
        QString title;
        QString headline;
        QStringList offered;
        answerNext<CCheckList>(
            [&](CCheckList* dialog) {
                // Copied out while the dialog is open, so the checks can be made after it has
                // closed.
                title = dialog->windowTitle();
                headline = dialog->m_pHeadlineT->text();
                for (QTreeWidgetItemIterator it(dialog->m_pTreeWidget); *it; ++it) {
                    // Entries with children only group others; the items are the leaves.
                    if ((*it)->childCount() > 0)
                        continue;
                    // The state is noted before the lines below change it, so "A+" and "C-"
                    // describe the dialog as it opened.
                    offered << (*it)->text(0) + ((*it)->checkState(0) == Qt::Checked ? "+" : "-");
                    if ((*it)->text(0) == QLatin1String("A"))
                        (*it)->setCheckState(0, Qt::Unchecked);
                    if ((*it)->text(0) == QLatin1String("C"))
                        (*it)->setCheckState(0, Qt::Checked);
                }
                dialog->m_pOKB->click();
            },
            [&] { form()->actionModify_Revive_Items->trigger(); });
        QCOMPARE(title, QStringLiteral("Phantom: Cyl"));
        QCOMPARE(headline, QStringLiteral("Check Phantom Cyl Items"));
        // The order in the tree is not part of this check, so the names are sorted.
        offered.sort();
        QCOMPARE(offered, (QStringList{"A+", "B+", "C-"}));
        // Removing A and taking C over from the kill list are one step.
        QCOMPARE(undoCount(lc.simulation), ++steps);
        // B, C and Hull. The body was not offered, so its absence from the dialog must not be read
        // as unchecked.
        QCOMPARE(lc.phantom->getSubjectIdList(PHANTOM_ACTION_REVIVE).size(), 3);
        QVERIFY(lc.phantom->getSubjectIdList(PHANTOM_ACTION_REVIVE).contains(lc.body->getItemId()));
        QVERIFY(lc.phantom->getSubjectIdList(PHANTOM_ACTION_REVIVE).contains(lc.c->getItemId()));
        QVERIFY(!lc.phantom->getSubjectIdList(PHANTOM_ACTION_REVIVE).contains(lc.a->getItemId()));
        // An item has one action at a time, so reviving C takes it off the kill list.
        QVERIFY(lc.phantom->getSubjectIdList(PHANTOM_ACTION_KILL).isEmpty());
        form()->m_pReviveTable->sortItems(0);
        QCOMPARE(rows(form()->m_pReviveTable), (QStringList{"B", "C", "Hull"}));
        QCOMPARE(form()->m_pKillTable->rowCount(), 0);

        // OK without a change: the unoffered body still stays.
        answerNext<CCheckList>([](CCheckList* dialog) { dialog->m_pOKB->click(); },
                               [&] { form()->actionModify_Revive_Items->trigger(); });
        // OK on an unchanged list is no edit, and the three items are still there.
        QCOMPARE(undoCount(lc.simulation), steps);
        QCOMPARE(lc.phantom->getSubjectIdList(PHANTOM_ACTION_REVIVE).size(), 3);
    }
};

} // namespace tst_phantom_docks

using tst_phantom_docks::TestPhantomDocks;
// Supplies main() with a QApplication for the widgets; the moc include below belongs to the
// Q_OBJECT class defined in this source file.
QTEST_MAIN(TestPhantomDocks)
#include "tst_phantom_docks.moc"
