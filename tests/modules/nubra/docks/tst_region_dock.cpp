// The region dock on real Nubra cases: corners typed (open sides, letters,
// "nan", untouched editors keeping their stored digits) and picked, binding
// and names, its kill and revive tables, and the input-file block that the
// edits leave.
#include "dialogs/iddragpayload.h"
#include "dialogs/lineedit.h"
#include "dialogs/tablewidget.h"
#include "io/dataservices.h"
#include "modules/nubra/items/ellipsephantom.h"
#include "modules/nubra/docks/phantoms/regiondatadock.h"
#include "modules/nubra/items/regionphantom.h"
#include "modules/nubra/docks/phantoms/phantomdatadockform.h"
#include "modules/nubra/docks/phantoms/regiondatadockform.h"
#include "modules/nubra/items/vertex.h"
#include "selectables/selectablemanager.h"
#include "simulation/widgetmanager.h"
#include "support/documentguirecorder.h"
#include "support/nubracase.h"
#include "support/phantomdockcase.h"
#include "support/selectioncase.h"
#include "support/testsimulation.h"
#include "views/checklist.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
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

namespace tst_region_dock {

using namespace phantomdockcase;
using namespace selectioncase;

// The source directory arrives as a string literal from the build and is joined at compile time,
// so the expected text is read from the source tree wherever the test runs. The trailing slash is
// needed because goldenBlock appends a bare file name.
const QString kDataDir = QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/nubra/data/");
// The number stored for an open side. An emptied corner editor has to leave exactly this value in
// the phantom, which is why it can be compared with ==.
const double kOpen = CPhantom::UnsetValue;

// Drives the dock mostly by direct calls: double-clicks, drops and picked points go straight to
// its handlers, and the outcome is read from the phantom, the editors and the undo count.
// initTestCase sets up the services once; init and cleanup give each test function, and each data
// row, a dock of its own; newCase then supplies a simulation in a new view.
class TestRegionDock : public QObject
{
    Q_OBJECT

    // Answers the case's questions Yes.
    CDocumentGuiRecorder m_answers;

    // Holds the receiver of the next picked point as a raw pointer to the dock, so it must be
    // cleared before the dock is destroyed.
    CPickWindow m_window;
    std::unique_ptr<CRegionDataDock> m_dock;
    // Filled once by writeRow and handed to rowZone by later tests, so it has to last for the
    // whole run.
    QTemporaryDir m_dir;
    // View of the newest case. newCase counts up before use, so the first case gets 9101;
    // selectableOf and open look in this view.
    qint64 m_view = 9100;

    Ui_CRegionDataDock* ui() const { return m_dock->getForm(); }
    Ui_CPhantomDataDock* form() const { return m_dock->getPhantomForm(); }
    // Each call moves m_view on. A test that returns to an earlier case must keep that view's id
    // itself, as bindingAndNames does with firstView.
    CNubraSimulation* newCase()
    {
        CNubraSimulation* simulation = registeredCase(++m_view);
        SimulationManager()->setActiveSimulationId(m_view, simulation->getId());
        m_window.m_nActiveView = m_view;
        return simulation;
    }
    CRegionPhantom* region(CNubraSimulation* simulation, const QString& name)
    {
        return phantomOf<CRegionPhantom>(simulation, PHANTOM_TYPE_REGION, name);
    }
    // The lookup goes by m_view and not by the item's own case, so after a second newCase an item
    // of the first case needs m_view set back.
    ISelectable* selectableOf(CItem* item) const { return item->getMainSelectable(m_view); }
    void open(CItem* phantom) { m_dock->SlotSelectableDoubleClicked(selectableOf(phantom)); }
    // Gives the six texts as start x, y, z and then end x, y, z, the order that the expected lists
    // in the tests use.
    QStringList corners() const
    {
        QStringList texts;
        for (int corner : {0, 1})
            for (CLineEdit* edit : ui()->cornerEditors(corner))
                texts << edit->text();
        return texts;
    }
    // Table 0 is the kill list and table 1 the revive list. The mime data is freed when this
    // returns, so it serves for one drop only.
    static void drop(CPhantomDataDock* dock, qint64 table, const CIdDragPayload& payload)
    {
        std::unique_ptr<QMimeData> data(payload.toMimeData());
        dock->handleMimeData(table, data.get());
    }
    // The two lists are parallel: the mask at a position describes the id at the same position. In
    // these tests 128 goes with zones, 256 with the body, 4096 with the vertex and 32 with a
    // phantom.
    static CIdDragPayload payloadOf(qint64 tag, qint64 simulation, const QVector<qint64>& ids,
                                    const QVector<qint64>& masks)
    {
        CIdDragPayload payload;
        payload.m_nSourceTag = tag;
        payload.m_nSimulationId = simulation;
        payload.m_itemIdList = ids;
        payload.m_categoryList = masks;
        payload.m_nListCount = 2;
        return payload;
    }

private slots:
    // A failed check here makes QtTest skip the test functions, so none of them runs without the
    // services or the row files.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(writeRow(m_dir.path()));
        installDataServices();
        installNubraModule();
        // Lets Qt copy this pointer type as a signal argument when a delivery is queued.
        qRegisterMetaType<ISelectable*>();
        WidgetManager()->addWidget(&m_window, WIDGET_MAIN_WINDOW);
        m_answers.m_answer = true;
    }
    void cleanupTestCase()
    {
        // The window was registered by address and is a member of the test object, so it is taken
        // out before that object goes.
        WidgetManager()->removeWidget(&m_window);
    }
    void init()
    {
        // A new dock starts without a phantom or a pending pick, so no test inherits what an
        // earlier one opened.
        m_dock = std::make_unique<CRegionDataDock>();
        // This connection lets the dock hear of deleted items; the last part of bindingAndNames,
        // where the shown phantom is deleted, depends on it.
        connect(SelectableManager(), SIGNAL(SignalSelectableDeleted(ISelectable*)), m_dock.get(),
                SLOT(SlotSelectableDeleted(ISelectable*)));
        // Records who wants the next point, or null when a pick ends. The connection has no
        // context object and ends with its sender, the dock.
        connect(m_dock.get(), &CDockWidget::SignalMouseClickReceiver,
                [this](IMouseClickReceiver* receiver) { m_window.m_pReceiver = receiver; });
    }
    void cleanup()
    {
        // The order matters: the pointer to the dock is dropped first, then the dock, and the
        // views go last. QtTest calls this after a failed test too.
        m_window.m_pReceiver = nullptr;
        m_dock.reset();
        removeAllViews();
    }

    void formAndTexts()
    {
        QCOMPARE(m_dock->objectName(), QStringLiteral("CRegionDataDock"));
        QCOMPARE(m_dock->size(), QSize(362, 815));
        // The title of a dock that has not been given a phantom yet.
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Phantom: NONAME"));
        QCOMPARE(form()->m_pToolBox->currentIndex(), 0);
        // An open side shows as an empty editor, and the placeholder then reads as minus or plus
        // infinity.
        QCOMPARE(ui()->m_pXminE->placeholderText(), QString::fromUtf8("-\u221e"));
        QCOMPARE(ui()->m_pZmaxE->placeholderText(), QString::fromUtf8("\u221e"));
        QCOMPARE(ui()->m_pPic->size(), QSize(200, 120));
        QVERIFY(!ui()->m_pPic->pixmap(Qt::ReturnByValue).isNull());
        QVERIFY(ui()->m_pEndB->isFlat());
    }

    // ---- Corners ------------------------------------------------------------

    void cornerEdits_data()
    {
        // Stored corners: start (1, 2, 3), end (4, 5, 0.123456789).
        QTest::addColumn<QStringList>("typed"); // editor index and text, pairs
        // Editors 0 to 2 are the start corner's x, y and z, editors 3 to 5 those of the end
        // corner.
        QTest::addColumn<DVector3D>("start");
        QTest::addColumn<DVector3D>("end");
        // Whether the phantom still lists a "Start" parameter after the edits; it is gone once all
        // three start coordinates are open.
        QTest::addColumn<bool>("startKey");
        // Undo steps added by the whole row. An edit that is refused or changes nothing must add
        // none.
        QTest::addColumn<int>("undoSteps");
        // The end corner's z stays 0.123456789 although its editor shows 0.123457: writing x must
        // not read the neighbours back from their texts.
        QTest::newRow("empty Xmin, Xmax 5") << QStringList{"0", "", "3", "5"} << DVector3D(kOpen, 2, 3)
                                            << DVector3D(5, 5, 0.123456789) << true << 2;
        QTest::newRow("three empty start editors")
            << QStringList{"0", "", "1", "", "2", ""} << DVector3D(kOpen, kOpen, kOpen)
            << DVector3D(4, 5, 0.123456789) << false << 3;
        // The letters are refused without a step and the 7 is stored with one, so the row as a
        // whole adds one.
        QTest::newRow("letters in Ymax keep Y") << QStringList{"4", "abc", "3", "7"} << DVector3D(1, 2, 3)
                                                << DVector3D(7, 5, 0.123456789) << true << 1;
        // Start x becomes 10 with end x at 4; the corners are neither swapped nor refused.
        QTest::newRow("start above end as typed") << QStringList{"0", "10"} << DVector3D(10, 2, 3)
                                                  << DVector3D(4, 5, 0.123456789) << true << 1;
        QTest::newRow("1e5") << QStringList{"1", "1e5"} << DVector3D(1, 100000, 3) << DVector3D(4, 5, 0.123456789)
                             << true << 1;
        // "nan" and "-inf" can be read as floating-point numbers, so refusing them takes more than
        // a failed conversion.
        QTest::newRow("nan in Zmax") << QStringList{"5", "nan"} << DVector3D(1, 2, 3) << DVector3D(4, 5, 0.123456789)
                                     << true << 0;
        QTest::newRow("inf in Zmin") << QStringList{"2", "-inf"} << DVector3D(1, 2, 3)
                                     << DVector3D(4, 5, 0.123456789) << true << 0;
        // The typed text equals the rounded one on show. Storing it would turn 0.123456789 into
        // 0.123457, so it must count as no change.
        QTest::newRow("the shown text typed again") << QStringList{"5", "0.123457"} << DVector3D(1, 2, 3)
                                                    << DVector3D(4, 5, 0.123456789) << true << 0;
    }
    void cornerEdits()
    {
        QFETCH(QStringList, typed);
        QFETCH(DVector3D, start);
        QFETCH(DVector3D, end);
        QFETCH(bool, startKey);
        QFETCH(int, undoSteps);
        CNubraSimulation* simulation = newCase();
        CRegionPhantom* phantom = region(simulation, QStringLiteral("Box"));
        phantom->setStartPoint(DVector3D(1, 2, 3));
        phantom->setEndPoint(DVector3D(4, 5, 0.123456789));
        open(phantom);
        // Corner editors show six significant digits, so only the last coordinate differs from its
        // stored value.
        QCOMPARE(corners(), (QStringList{"1", "2", "3", "4", "5", "0.123457"}));
        // Taken after the corners are set, so that only the typed edits are counted.
        const int steps = undoCount(simulation);
        QList<CLineEdit*> editors = ui()->cornerEditors(0) + ui()->cornerEditors(1);
        // Walks the pairs: an editor index, then the text for it. The bound leaves out an index
        // without a text.
        for (int i = 0; i + 1 < typed.size(); i += 2)
            type(editors.at(typed.at(i).toInt()), typed.at(i + 1));
        // Leaving an untouched editor writes nothing either.
        emit ui()->m_pYminE->editingFinished();
        QCOMPARE(phantom->getStartPoint(), start);
        QCOMPARE(phantom->getEndPoint(), end);
        QCOMPARE(phantom->getDVector3DParameterNameList(QString()).contains(QStringLiteral("Start")), startKey);
        QCOMPARE(undoCount(simulation), steps + undoSteps);
        // The texts stay as typed until the next fill.
        for (int i = 0; i + 1 < typed.size(); i += 2)
            QCOMPARE(editors.at(typed.at(i).toInt())->text(), typed.at(i + 1));
        // A refill reads the phantom again; an open side must then come out as an empty text and
        // not as the stored marker number.
        m_dock->updateData();
        if (start.x == kOpen)
            QCOMPARE(ui()->m_pXminE->text(), QString());
    }

    void picks()
    {
        CNubraSimulation* simulation = newCase();
        CRegionPhantom* phantom = region(simulation, QStringLiteral("Box"));
        // More digits than the editor shows, so a pick that wrote the start back from its text
        // would be noticed.
        phantom->setStartPoint(DVector3D(0.123456789, 0, 0));
        open(phantom);
        const int steps = undoCount(simulation);
        // The click only arms the pick; the dock announces itself as receiver and waits for a
        // point.
        QTest::mouseClick(ui()->m_pEndB, Qt::LeftButton);
        QCOMPARE(m_window.m_pReceiver, static_cast<IMouseClickReceiver*>(m_dock.get()));
        m_dock->handleMouseClick(DVector3D(1000000.5, 1.23456789, -3), IVector3D(1, 2, 3));
        QCOMPARE(phantom->getEndPoint(), DVector3D(1000000.5, 1.23456789, -3));
        QCOMPARE(phantom->getStartPoint(), DVector3D(0.123456789, 0, 0));
        // The same point, rounded for display: 1000000.5 reads 1e+06 and 1.23456789 reads 1.23457,
        // while the phantom keeps all digits.
        QCOMPARE(corners(), (QStringList{"0.123457", "0", "0", "1e+06", "1.23457", "-3"}));
        QCOMPARE(undoCount(simulation), steps + 1);
        // A pick is good for one point, after which the receiver is null again.
        QVERIFY(!m_window.m_pReceiver);
        // A second point does not reach the dock; an edit of the start keeps
        // the picked end exact.
        m_dock->handleMouseClick(DVector3D(7, 7, 7), IVector3D());
        QCOMPARE(phantom->getEndPoint().x, 1000000.5);
        type(ui()->m_pZminE, QStringLiteral("-1"));
        QCOMPARE(phantom->getEndPoint(), DVector3D(1000000.5, 1.23456789, -3));
        QCOMPARE(phantom->getStartPoint(), DVector3D(0.123456789, 0, -1));

        // Typing into a corner ends a pending pick, and so does Close.
        QTest::mouseClick(ui()->m_pStartB, Qt::LeftButton);
        // Target 0 is the start corner, and -1 means that no pick is pending.
        QCOMPARE(m_dock->getPickTarget(), qint64(0));
        // The text goes into the end corner while the start is being picked: an edit of either
        // corner cancels.
        type(ui()->m_pXmaxE, QStringLiteral("2"));
        QCOMPARE(m_dock->getPickTarget(), qint64(-1));
        QVERIFY(!m_window.m_pReceiver);
        QTest::mouseClick(ui()->m_pStartB, Qt::LeftButton);
        QTest::mouseClick(form()->m_pCloseB, Qt::LeftButton);
        QVERIFY(!m_window.m_pReceiver);
        QVERIFY(m_dock->isHidden());

        // Without a phantom the point shows and nothing is stored.
        const QByteArray before = phantom->saveToByteArray();
        QTest::mouseClick(ui()->m_pStartB, Qt::LeftButton);
        m_dock->handleMouseClick(DVector3D(9, 8, 7), IVector3D());
        QCOMPARE(ui()->m_pXminE->text(), QStringLiteral("9"));
        // Comparing the saved bytes covers the whole phantom, not just its corners.
        QCOMPARE(phantom->saveToByteArray(), before);
        QVERIFY(!m_window.m_pReceiver);
    }

    // ---- Binding and names --------------------------------------------------

    void bindingAndNames()
    {
        CNubraSimulation* first = newCase();
        // Kept because newCase moves m_view on.
        const qint64 firstView = m_view;
        CRegionPhantom* phantom = region(first, QStringLiteral("Box"));
        phantom->setInitialValue(QStringLiteral("Vx"), 0.123456789);
        phantom->setEndPoint(DVector3D(0.123456789, kOpen, kOpen));
        auto* ellipse = phantomOf<CEllipsePhantom>(first, PHANTOM_TYPE_ELLIPSE, QStringLiteral("E"));
        // A phantom of another kind is ignored: the dock stays hidden and bound to nothing.
        open(ellipse);
        QVERIFY(m_dock->isHidden());
        QCOMPARE(m_dock->getCurrentItemId(), qint64(-1));

        open(phantom);
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Phantom: Box"));
        // This editor shows eight significant digits of 0.123456789, the corner editors six.
        QCOMPARE(form()->m_pUE->text(), QStringLiteral("0.12345679"));
        QCOMPARE(ui()->m_pXmaxE->text(), QStringLiteral("0.123457"));
        QCOMPARE(ui()->m_pYmaxE->text(), QString());

        // The phantom already shown is not filled again.
        ui()->m_pXmaxE->setText(QStringLiteral("typed"));
        open(phantom);
        // A second fill would have replaced the marker text by 0.123457.
        QCOMPARE(ui()->m_pXmaxE->text(), QStringLiteral("typed"));

        // Another Nubra case empties and disables; back again refills; another
        // kind of simulation closes.
        CNubraSimulation* second = newCase();
        m_dock->setViewSimulationId(m_view, second->getId());
        QVERIFY(!m_dock->isHidden());
        QVERIFY(!ui()->m_pXminE->isEnabled());
        // The pick button stays usable without a phantom; picks tests what a point does then.
        QVERIFY(ui()->m_pStartB->isEnabled());
        QCOMPARE(form()->m_pNameE->text(), QString());
        m_dock->setViewSimulationId(firstView, first->getId());
        QCOMPARE(form()->m_pNameE->text(), QStringLiteral("Box"));
        QVERIFY(ui()->m_pXminE->isEnabled());
        CTestSimulation* other = CTestSimulation::createRegistered(++m_view);
        m_dock->setViewSimulationId(m_view, other->getId());
        QVERIFY(m_dock->isHidden());
        m_dock->setViewSimulationId(firstView, first->getId());

        // Close forgets, a double-click refills.
        m_view = firstView;
        // m_view is back on the first view by now, which selectableOf needs to find the phantom's
        // selectable.
        open(phantom);
        QTest::mouseClick(form()->m_pCloseB, Qt::LeftButton);
        // The list holds the simulations for which the dock remembers a phantom; Close empties it,
        // so the next open fills again.
        QVERIFY(m_dock->getSimulationIdList().isEmpty());
        open(phantom);
        QCOMPARE(ui()->m_pXmaxE->text(), QStringLiteral("0.123457"));

        // Position: cleared, the title has no " @ ".
        type(form()->m_pPosNameE, QStringLiteral("aft"));
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Phantom: Box @ aft"));
        type(form()->m_pPosNameE, QString());
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Phantom: Box"));

        // The shown phantom deleted: empty, disabled, open, forgotten.
        selectOnly(first, firstView, {selectableOf(phantom)});
        // Deletes what selectOnly has just selected; the dock is expected to learn of it through
        // the connection made in init.
        first->deleteSelected(firstView);
        QVERIFY(!m_dock->isHidden());
        QVERIFY(!form()->m_pNameE->isEnabled());
        QCOMPARE(corners(), (QStringList{"", "", "", "", "", ""}));
        QVERIFY(m_dock->getSimulationIdList().isEmpty());
    }

    // ---- The lists ----------------------------------------------------------

    void lists()
    {
        CNubraSimulation* simulation = newCase();
        const qint64 sim = simulation->getId();
        CZone* a = rowZone(simulation, m_dir.path(), 0, QStringLiteral("A"));
        CZone* b = rowZone(simulation, m_dir.path(), 1, QStringLiteral("B"));
        CZone* c = rowZone(simulation, m_dir.path(), 2, QStringLiteral("C"));
        auto* vertex = createItem<CVertex>(simulation, 8, QStringLiteral("Tip"));
        auto* body = createItem<CNubraItem>(simulation, 1, QStringLiteral("Hull"));
        CRegionPhantom* phantom = region(simulation, QStringLiteral("Box"));
        CRegionPhantom* other = region(simulation, QStringLiteral("Other"));
        open(phantom);
        // Running count: each later ++steps asks for exactly one more undo step.
        int steps = undoCount(simulation);

        // A zone with a vertex and a phantom adds the zone.
        drop(m_dock.get(), 0,
             payloadOf(-1, sim, {a->getItemId(), vertex->getItemId(), other->getItemId()}, {128, 4096, 32}));
        QCOMPARE(phantom->getSubjectIdList(PHANTOM_ACTION_KILL), QVector<qint64>{a->getItemId()});
        QCOMPARE(undoCount(simulation), ++steps);
        // Marker -2 and another simulation: nothing.
        CIdDragPayload analysis;
        analysis.m_nSourceTag = CIdDragPayload::kTagAnalysisData;
        analysis.m_itemIdList = {b->getItemId()};
        drop(m_dock.get(), 0, analysis);
        // The id belongs to a real zone here, but the payload names another simulation, which
        // alone must stop the drop.
        drop(m_dock.get(), 0, payloadOf(-1, sim + 1000, {b->getItemId()}, {128}));
        drop(m_dock.get(), 0, payloadOf(-1, sim, {424242}, {128}));
        QCOMPARE(undoCount(simulation), steps);
        // Checks that the unknown id has not entered the stored subjects either.
        QVERIFY(!phantom->getSubParameterNameList(QStringLiteral("Subject.0")).contains(QStringLiteral("424242")));

        // Kill to revive in one step.
        std::unique_ptr<QMimeData> dragged(m_dock->supplyTableMimeData(0, selectRows(form()->m_pKillTable, {"A"})));
        // Data taken from the kill table and dropped on the revive table moves the zone: it must
        // leave the first list as it enters the second.
        m_dock->handleMimeData(1, dragged.get());
        QCOMPARE(undoCount(simulation), ++steps);
        QCOMPARE(phantom->getSubjectIdList(PHANTOM_ACTION_REVIVE), QVector<qint64>{a->getItemId()});
        QVERIFY(phantom->getSubjectIdList(PHANTOM_ACTION_KILL).isEmpty());

        // Three revive rows deleted in one step; the kill table is not rebuilt.
        drop(m_dock.get(), 1, payloadOf(-1, sim, {b->getItemId(), c->getItemId()}, {128, 128}));
        drop(m_dock.get(), 0, payloadOf(-1, sim, {body->getItemId()}, {256}));
        steps = undoCount(simulation);
        // Kept as a pointer. A rebuilt table would hold new items, so finding the same one later
        // proves that the kill table was left alone.
        QTableWidgetItem* killRow = form()->m_pKillTable->item(0, 0);
        // Puts the rows in another order than the zones were added, so a deletion by bare row
        // number would hit the wrong ones.
        form()->m_pReviveTable->horizontalHeader()->setSortIndicator(0, Qt::DescendingOrder);
        QCOMPARE(rows(form()->m_pReviveTable), (QStringList{"C", "B", "A"}));
        m_dock->SlotDeleteItem(selectRows(form()->m_pReviveTable, {"A", "B", "C"}), 1);
        QCOMPARE(undoCount(simulation), steps + 1);
        QCOMPARE(form()->m_pReviveTable->rowCount(), 0);
        QCOMPARE(form()->m_pKillTable->item(0, 0), killRow);

        // Sorted rows hit the right items: Select Items after a reversed sort.
        drop(m_dock.get(), 0, payloadOf(-1, sim, {b->getItemId(), c->getItemId()}, {128, 128}));
        form()->m_pKillTable->horizontalHeader()->setSortIndicator(0, Qt::DescendingOrder);
        QCOMPARE(rows(form()->m_pKillTable), (QStringList{"Hull", "C", "B"}));
        // "C" stands in row 1 of the sorted table; the action must select zone c itself, whatever
        // its place in the stored list.
        selectRows(form()->m_pKillTable, {"C"});
        form()->actionSelect_Kill_Items->trigger();
        QCOMPARE(selectedIn(simulation, m_view, 128), QVector<ISelectable*>{selectableOf(c)});

        // A cancelled Modify leaves no step; OK keeps the unoffered body.
        steps = undoCount(simulation);
        // The answer is handed over together with the call that opens the dialog, since the
        // trigger does not return before the dialog is closed.
        answerNext<CCheckList>([](CCheckList* dialog) { dialog->m_pCancelB->click(); },
                               [&] { form()->actionModify_Killed_Items->trigger(); });
        QCOMPARE(undoCount(simulation), steps);
        answerNext<CCheckList>(
            [](CCheckList* dialog) {
                for (QTreeWidgetItemIterator it(dialog->m_pTreeWidget); *it; ++it)
                    if ((*it)->text(0) == QLatin1String("B"))
                        (*it)->setCheckState(0, Qt::Unchecked);
                dialog->m_pOKB->click();
            },
            [&] { form()->actionModify_Killed_Items->trigger(); });
        QCOMPARE(undoCount(simulation), steps + 1);
        // Fixes the row order, so that the check does not depend on how the table was sorted
        // before.
        form()->m_pKillTable->sortItems(0);
        QCOMPARE(rows(form()->m_pKillTable), (QStringList{"C", "Hull"}));
    }

    void goldenBlock()
    {
        CNubraSimulation* simulation = newCase();
        CZone* wing = rowZone(simulation, m_dir.path(), 0, QStringLiteral("Wing"));
        CZone* tail = rowZone(simulation, m_dir.path(), 1, QStringLiteral("Tail"));
        CRegionPhantom* phantom = region(simulation, QStringLiteral("Box"));
        open(phantom);
        // Start x lies above end x here as well, so the exported block shows the corners as typed.
        type(ui()->m_pXminE, QStringLiteral("4"));
        type(ui()->m_pXmaxE, QStringLiteral("-1.5"));
        type(ui()->m_pYminE, QStringLiteral("0.25"));
        type(ui()->m_pZmaxE, QStringLiteral("1e5"));
        form()->m_pExternalCB->setCurrentIndex(1);
        drop(m_dock.get(), 0, payloadOf(-1, simulation->getId(), {wing->getItemId()}, {128}));
        drop(m_dock.get(), 1, payloadOf(-1, simulation->getId(), {tail->getItemId()}, {128}));
        QTest::mouseClick(form()->m_pInitialParameterCB, Qt::LeftButton);
        type(form()->m_pVE, QStringLiteral("-3"));
        type(form()->m_pPE, QStringLiteral("2e5"));

        simulation->setInputFileNumber(3, 2001);
        QString text;
        QTextStream stream(&text);
        QVERIFY(phantom->exportInputFile(stream, {}));
        // The stream may still hold text back; without the flush the comparison could see a cut
        // block.
        stream.flush();
        QFile golden(kDataDir + QStringLiteral("region_dock_block.txt"));
        // Text mode turns the platform's line ends into plain newlines, so the comparison does not
        // depend on how the file was checked out.
        QVERIFY(golden.open(QIODevice::ReadOnly | QIODevice::Text));
        // The whole block is compared, so a change of order, spacing or number format fails as
        // well as a wrong value.
        QCOMPARE(text, QString::fromUtf8(golden.readAll()));
    }
};

} // namespace tst_region_dock

using tst_region_dock::TestRegionDock;
// Builds main with an application object and one TestRegionDock. The moc output is included below
// because the Q_OBJECT class lives in this source file.
QTEST_MAIN(TestRegionDock)
#include "tst_region_dock.moc"
