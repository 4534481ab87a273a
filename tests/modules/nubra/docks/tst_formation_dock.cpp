// The formation dock on real Nubra cases and their selectables: one or
// several formations shown, the reference values with their parsing, the
// picked point, the items inside (drops, the check list, Delete, the context
// menu), the motion stages with their spans, deletions and switching, and the
// formation section the case writes after edits made in the dock.
#include "core/preferences.h"
#include "dialogs/iddragpayload.h"
#include "dialogs/lineedit.h"
#include "dialogs/tablewidget.h"
#include "io/dataservices.h"
#include "modules/nubra/items/body.h"
#include "modules/nubra/items/forcing.h"
#include "modules/nubra/items/formation.h"
#include "modules/nubra/docks/formationdatadock.h"
#include "modules/nubra/items/integrator.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/items/phantom.h"
#include "modules/nubra/docks/formationdatadockform.h"
#include "modules/nubra/items/vertex.h"
#include "selectables/selectablemanager.h"
#include "simulation/widgetmanager.h"
#include "support/documentguirecorder.h"
#include "support/modalsteps.h"
#include "support/nubracase.h"
#include "support/selectioncase.h"
#include "support/stubmainwindow.h"
#include "support/testsimulation.h"
#include "views/checklist.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QToolBox>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>

#include <memory>

namespace tst_formation_dock {

using namespace selectioncase;

// A vector reads as this when the formation holds no value for it. The "emptied" row of
// referenceLengths_data compares against it, and firstUnsetComponentShowsEmpty uses the same
// 999999 in a single component.
const DVector3D kUnsetPoint(999999, 999999, 999999);

// The stand-in window keeps the receiver of picked points and the active view
// as the main window does.
class CPickWindow : public CStubMainWindow
{
public:
    // Not owned. The lambda in init() fills it from the dock's announcements, and it can still
    // point to the dock when a test ends with a pick pending, so cleanup() clears it before the
    // dock is destroyed.
    IMouseClickReceiver* m_pReceiver = nullptr;
    qint64 m_nActiveView = -1;
    IMouseClickReceiver* getMouseClickReceiver() const override { return m_pReceiver; }
    qint64 getActiveViewId() const override { return m_nActiveView; }
    qint64 getActiveSimulationId(qint64 viewId) const override
    {
        // Asked anew at each call, so the active simulation that newCase() sets in the manager
        // shows up here without a copy to keep in step.
        return SimulationManager()->getActiveSimulationId(viewId);
    }
};

// Checks or unchecks the check list's rows of that name.
void setRow(CCheckList* list, const QString& name, bool checked)
{
    // Walks the whole tree, groups included, and sets each row whose first column matches. A name
    // that occurs twice is therefore changed in both places.
    for (QTreeWidgetItemIterator it(list->m_pTreeWidget); *it; ++it)
        if ((*it)->text(0) == name)
            (*it)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

// Lists the rows without children, in tree order, with the check state as a suffix: a checked row
// "A" gives "A+", an unchecked "B" gives "B-". A partly checked row also counts as "-".
QStringList rowNames(CCheckList* list)
{
    QStringList names;
    for (QTreeWidgetItemIterator it(list->m_pTreeWidget); *it; ++it)
        if ((*it)->childCount() == 0)
            names << (*it)->text(0) + ((*it)->checkState(0) == Qt::Checked ? "+" : "-");
    return names;
}

// Tests follow one pattern: newCase() registers a case and makes it active, the item helpers fill
// it, show() hands the formations to the dock, and type(), drop() or a button makes the edit. The
// result is then read from the items, the widgets and the length of the undo list. Each test, and
// each data row, gets its own dock and its own cases.
class TestFormationDataDock : public QObject
{
    Q_OBJECT

    // Answers the case's questions Yes.
    CDocumentGuiRecorder m_answers;

    // Holds the grid that writeRow() puts there once for the whole run; every zone made by zone()
    // refers to it. The path differs between runs, which is why writtenSectionAfterEdits()
    // replaces it before comparing.
    QTemporaryDir m_dir;
    CPickWindow m_window;
    // Every announcement of a receiver in order, null ones included. A completed pick leaves two
    // entries: the dock when the button is pressed, then null when the point has been taken.
    QVector<IMouseClickReceiver*> m_announced;
    std::unique_ptr<CFormationDataDock> m_dock;
    // Raised before each use, so the first case gets view 8401, and never reset, so no two cases
    // of a run share a view. It names the newest case's view only; a test with several cases has
    // to save the earlier number, as deletionsAndSwitching() does.
    qint64 m_view = 8400;

    Ui_CFormationDataDock* ui() const { return m_dock->getForm(); }
    // Registers a case in a view of its own and makes it the active one there, moving the window's
    // active view along. Mode 0 is the editable case; itemsTableContextMenuAndDelete() also uses 2
    // for an analysed run. A second call moves the active view away from the first case.
    CNubraSimulation* newCase(qint64 mode = 0)
    {
        CNubraSimulation* simulation = registeredCase(++m_view);
        simulation->setOpenMode(mode);
        SimulationManager()->setActiveSimulationId(m_view, simulation->getId());
        m_window.m_nActiveView = m_view;
        return simulation;
    }
    // The selectable is created right here because show() and the selection helpers reach an item
    // only through its selectable. An item made without this step has nothing to hand to the dock.
    template <class Item>
    Item* item(CNubraSimulation* simulation, qint64 type, const QString& name)
    {
        auto* made = createItem<Item>(simulation, type, name);
        made->createSelectable(-1);
        return made;
    }
    CFormation* formation(CNubraSimulation* simulation, const QString& name)
    {
        return item<CFormation>(simulation, ITEM_TYPE_FORMATION, name);
    }
    CZone* zone(CNubraSimulation* simulation, qint64 block, const QString& name)
    {
        return rowZone(simulation, m_dir.path(), block, name);
    }
    // Goes through the simulation's own createItem() instead of item(), because a phantom needs
    // its shape given at creation. The new item is then fetched by id, named and given its
    // selectable as item() does.
    CPhantom* phantom(CNubraSimulation* simulation, const QString& name)
    {
        const qint64 id = simulation->createItem(ITEM_TYPE_PHANTOM, PHANTOM_TYPE_CYLINDER, false, -1, -1, 0);
        auto* made = dynamic_cast<CPhantom*>(simulation->getItem(id, 0));
        made->setName(name, 0);
        made->createSelectable(-1);
        return made;
    }
    // Takes the selectable in the first view of the item's simulation, not in the active view, so
    // it also works for a case that is no longer the newest. Each case here is registered in one
    // view, so the first is the right one.
    ISelectable* mainOf(CItem* item) const
    {
        return item->getMainSelectable(SimulationManager()->getSimulationViewIdList(item->getSimulationId()).value(0));
    }
    // Sends all items in one list to the double click slot, since one call stands for one
    // selection. Calling it per item would show each formation in turn, ending with the last
    // alone.
    void show(const QVector<CItem*>& items)
    {
        QVector<ISelectable*> list;
        for (CItem* i : items)
            list << mainOf(i);
        m_dock->SlotSelectableDoubleClicked(list);
    }
    // QLineEdit::setText() does not emit editingFinished, so the signal is sent by hand; without
    // it the dock would not apply the text. Tests that want text typed but not yet applied call
    // setText() alone.
    void type(QLineEdit* edit, const QString& text)
    {
        edit->setText(text);
        emit edit->editingFinished();
    }
    // Compared before and after an edit: one more entry means the edit was written as a single
    // undo step, however many formations it reached, and an equal count means nothing was written.
    static int undoCount(CNubraSimulation* simulation) { return simulation->getUndoList().size(); }
    // Names in the first column, sorted here because the table can be sorted by the user and its
    // row order is not what the tests check.
    QStringList listed() const
    {
        QStringList names;
        for (int row = 0; row < ui()->m_pItemsInsideTable->rowCount(); ++row)
            names << ui()->m_pItemsInsideTable->item(row, 0)->text();
        names.sort();
        return names;
    }
    // Reads the children from the formation itself, so comparing it with listed() shows whether
    // the table follows the case.
    static QStringList childNames(CNubraSimulation* simulation, CItem* parent)
    {
        QStringList names;
        for (qint64 id : parent->getChildIdList(-1, false))
            names << simulation->getItem(id, -1)->getFullName();
        names.sort();
        return names;
    }
    // The dock marks input it refuses by turning the text red; tests read the mark from the
    // palette.
    static bool isRed(const QLineEdit* edit) { return edit->palette().color(QPalette::Text) == QColor(Qt::red); }
    // Builds the payload of a drag and hands it straight to the dock's handler, with no drop event
    // involved. The default tag is the one the dock accepts; drops() passes another to see it
    // refused.
    void drop(CNubraSimulation* simulation, const QVector<qint64>& ids, qint64 tag = CIdDragPayload::kTagItemPanel)
    {
        CIdDragPayload payload;
        payload.m_nSourceTag = tag;
        payload.m_nViewId = m_view;
        payload.m_nSimulationId = simulation->getId();
        payload.m_itemIdList = ids;
        // What the payload claims about the masks does not count.
        payload.m_categoryList = QVector<qint64>(ids.size(), 128);
        payload.m_nListCount = 2;
        // The payload object creates the mime data and the caller owns it. It is freed when this
        // method returns, so the handler has to take what it needs during the call.
        std::unique_ptr<QMimeData> data(payload.toMimeData());
        m_dock->handleMimeData(0, data.get());
    }

private slots:
    // A failed check here makes Qt Test skip all test functions. The grid has to exist before a
    // zone refers to it, and the services and the module are installed before the first case is
    // made.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(writeRow(m_dir.path()));
        installDataServices();
        installNubraModule();
        qRegisterMetaType<ISelectable*>();
        // The window is a member of the test object, so the manager only borrows it;
        // cleanupTestCase() takes it out again before the object goes.
        WidgetManager()->addWidget(&m_window, WIDGET_MAIN_WINDOW);
        // Questions asked by the case, for example before a deletion, are answered at once instead
        // of waiting for a user.
        m_answers.m_answer = true;
    }
    void cleanupTestCase()
    {
        WidgetManager()->removeWidget(&m_window);
    }
    void init()
    {
        m_dock = std::make_unique<CFormationDataDock>();
        // The dock learns of deleted selectables through this connection; deletionsAndSwitching()
        // depends on it to see formations and inside items vanish from the panel.
        connect(SelectableManager(), SIGNAL(SignalSelectableDeleted(ISelectable*)), m_dock.get(),
                SLOT(SlotSelectableDeleted(ISelectable*)));
        // Plays the main window's part: it remembers whoever announces itself as receiver, null
        // included. The connection has no context object, so it lasts until the dock, its sender,
        // is destroyed.
        connect(m_dock.get(), &CDockWidget::SignalMouseClickReceiver, [this](IMouseClickReceiver* receiver) {
            m_window.m_pReceiver = receiver;
            m_announced.append(receiver);
        });
    }
    // Runs after failed tests too, so it must cope with a pick still pending. The receiver is
    // cleared first because it may point to the dock, and the dock goes before the views so that
    // it does not hear of the cases being removed.
    void cleanup()
    {
        m_window.m_pReceiver = nullptr;
        m_announced.clear();
        m_dock.reset();
        removeAllViews();
    }

    void constructedHiddenAndEmpty()
    {
        QVERIFY(m_dock->isHidden());
        QCOMPARE(m_dock->objectName(), QStringLiteral("CFormationDataDock"));
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Formation: Not Selected"));
        QCOMPARE(m_dock->minimumSize(), QSize(265, 248));
        // There is no DockWidgetClosable here, so the title bar offers no close button; closing
        // goes through the dock's own m_pCloseB.
        QCOMPARE(m_dock->features(), QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
        QCOMPARE(ui()->m_pToolBox->count(), 3);
        QCOMPARE(ui()->m_pToolBox->currentIndex(), 0);
        QCOMPARE(ui()->m_pToolBox->itemText(2), QStringLiteral("Motion"));
        QCOMPARE(ui()->m_pStageData->count(), 5);
        QCOMPARE(ui()->m_pStageData->tabText(ui()->m_pStageData->currentIndex()), QStringLiteral("Span"));
        QCOMPARE(ui()->m_pRefLengthE->placeholderText(), QStringLiteral("Default"));
        QVERIFY(ui()->m_pItemsInsideTable->isSortingEnabled());
        // The table passes drops on to its handler, so this pointer is what brings dragged items
        // to the dock's handleMimeData().
        QCOMPARE(ui()->m_pItemsInsideTable->m_pHandler, static_cast<IMimeDataHandler*>(m_dock.get()));
        QVERIFY(m_dock->getSimulationIdList().isEmpty());
    }

    // ---- Selection ---------------------------------------------------------------

    void selectionShowsAndKeepsTypedText()
    {
        CNubraSimulation* simulation = newCase();
        CFormation* f = formation(simulation, QStringLiteral("Stores"));
        f->setPositionName(QStringLiteral("left"));
        CZone* z = zone(simulation, 0, QStringLiteral("Wing"));
        QSignalSpy closeExcept(m_dock.get(), SIGNAL(SignalCloseExcept(QWidget*)));

        // A list mixing a formation with a zone is ignored as a whole.
        show({f, z});
        // The signal that closes the other docks must not go out for an ignored list either, or a
        // useless double click would still change the window.
        QCOMPARE(closeExcept.size(), 0);
        QVERIFY(m_dock->isHidden());
        QVERIFY(m_dock->getSimulationIdList().isEmpty());

        // The single selectable goes through the other overload of the slot and must act like a
        // list of one.
        m_dock->SlotSelectableDoubleClicked(mainOf(f));
        QCOMPARE(closeExcept.size(), 1);
        QVERIFY(!m_dock->isHidden());
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Formation: Stores @ left"));
        QCOMPARE(ui()->m_pNameE->text(), QStringLiteral("Stores"));
        QCOMPARE(ui()->m_pPositionE->text(), QStringLiteral("left"));
        QVERIFY(ui()->m_pNameE->isEnabled());

        // The same formation again keeps what was typed and not yet applied.
        ui()->m_pNameE->setText(QStringLiteral("typed"));
        // Set without editingFinished, so neither text has reached the formation. If the second
        // double click refilled the fields, "typed" would turn back into "Stores".
        ui()->m_pRefAreaE->setText(QStringLiteral("12"));
        m_dock->hide();
        m_dock->SlotSelectableDoubleClicked(mainOf(f));
        // The repeated double click still closes the other docks and shows this one; only the
        // refilling of the fields is left out.
        QCOMPARE(closeExcept.size(), 2);
        QVERIFY(!m_dock->isHidden());
        QCOMPARE(ui()->m_pNameE->text(), QStringLiteral("typed"));
        QCOMPARE(ui()->m_pRefAreaE->text(), QStringLiteral("12"));
    }

    void namesAndPositions()
    {
        CNubraSimulation* simulation = newCase();
        CFormation* f = formation(simulation, QStringLiteral("F"));
        CFormation* g = formation(simulation, QStringLiteral("G"));
        show({f});
        const int steps = undoCount(simulation);
        // The unchanged name and the empty one must both leave the undo list alone: the first
        // would add an empty step, the second would leave the formation without a name.
        type(ui()->m_pNameE, QStringLiteral("F"));
        type(ui()->m_pNameE, QString());
        QCOMPARE(undoCount(simulation), steps);
        type(ui()->m_pNameE, QStringLiteral("Pod"));
        QCOMPARE(f->getName(0), QStringLiteral("Pod"));
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Formation: Pod"));
        QCOMPARE(undoCount(simulation), steps + 1);

        // The position goes to every shown formation; the name needs one.
        show({f, g});
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Formation: Multiple Selection"));
        QVERIFY(!ui()->m_pNameE->isEnabled());
        QCOMPARE(ui()->m_pNameE->text(), QString());
        // One edit reaches both formations yet counts as one undo step: with the rename before it,
        // the total is steps + 2.
        type(ui()->m_pPositionE, QStringLiteral("aft"));
        QCOMPARE(f->getPositionName(), QStringLiteral("aft"));
        QCOMPARE(g->getPositionName(), QStringLiteral("aft"));
        QCOMPARE(undoCount(simulation), steps + 2);
        type(ui()->m_pPositionE, QStringLiteral("aft"));
        QCOMPARE(undoCount(simulation), steps + 2);
        simulation->undoAction();
        // Undo may put another object in the item's place, so the formation is looked up by id
        // again instead of read through g. The full name has lost the "aft" position.
        QCOMPARE(simulation->getItem(g->getItemId(), -1)->getFullName(), QStringLiteral("G"));
    }

    // ---- Reference values --------------------------------------------------------

    void referenceArea()
    {
        CNubraSimulation* simulation = newCase();
        CFormation* f = formation(simulation, QStringLiteral("F"));
        CFormation* g = formation(simulation, QStringLiteral("G"));
        const QString key = QStringLiteral("1D.RefArea");
        f->setParameter(key, 2.0, 999999.0);
        g->setParameter(key, 2.0, 999999.0);
        show({f, g});
        QCOMPARE(ui()->m_pRefAreaE->text(), QStringLiteral("2"));
        QVERIFY(ui()->m_pRefAreaE->isEnabled());
        QVERIFY(ui()->m_pRefPointB->isEnabled());

        g->setParameter(key, 3.0, 999999.0);
        // setParameter() changes the formation behind the dock's back; updateData() makes the dock
        // read the values again. With 2 in f and 3 in g there is no common value to show.
        m_dock->updateData();
        QCOMPARE(ui()->m_pRefAreaE->text(), QStringLiteral("-Multiple-"));
        const int steps = undoCount(simulation);
        // Leaving the field while it reads "-Multiple-" must not be taken as input, or passing
        // through it would overwrite two different values.
        emit ui()->m_pRefAreaE->editingFinished();
        // Qt's number parsing accepts "nan" and "inf", so a conversion that succeeds is not
        // enough; the value must be finite as well. "abc" fails the conversion itself.
        for (const QString& text : {QStringLiteral("nan"), QStringLiteral("inf"), QStringLiteral("abc")})
            type(ui()->m_pRefAreaE, text);
        QCOMPARE(undoCount(simulation), steps);
        QCOMPARE(g->getParameterDouble(key, 0.0), 3.0);

        // Blanks around the number are ignored, and both formations take the value in one undo
        // step.
        type(ui()->m_pRefAreaE, QStringLiteral(" 4.5 "));
        QCOMPARE(f->getParameterDouble(key, 0.0), 4.5);
        QCOMPARE(g->getParameterDouble(key, 0.0), 4.5);
        QCOMPARE(undoCount(simulation), steps + 1);
        // Left again as it is: nothing more.
        emit ui()->m_pRefAreaE->editingFinished();
        QCOMPARE(undoCount(simulation), steps + 1);

        type(ui()->m_pRefAreaE, QString());
        // The fallback -7 comes back, which proves that emptying the field removed the parameter.
        // A stored 999999 would be returned here instead.
        QCOMPARE(f->getParameterDouble(key, -7.0), -7.0);
        QCOMPARE(g->getParameterDouble(key, -7.0), -7.0);
        m_dock->updateData();
        QCOMPARE(ui()->m_pRefAreaE->text(), QString());
    }

    void referenceLengths_data()
    {
        // "written" tells whether the text is accepted, "stored" what both formations then hold.
        // For refused rows "stored" is not used; the test expects the old value there.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("written");
        QTest::addColumn<DVector3D>("stored");
        QTest::newRow("commas") << "1,2,3" << true << DVector3D(1, 2, 3);
        QTest::newRow("commas and blanks") << "1, 2.5, -3" << true << DVector3D(1, 2.5, -3);
        QTest::newRow("single blanks") << " 0.5 2 3e2 " << true << DVector3D(0.5, 2, 300);
        // Missing trailing numbers become 0: "5" is stored as (5, 0, 0) and "5,6" as (5, 6, 0).
        // More than three numbers are refused.
        QTest::newRow("one number") << "5" << true << DVector3D(5, 0, 0);
        QTest::newRow("two numbers") << "5,6" << true << DVector3D(5, 6, 0);
        // A single blank separates numbers, so a second one leaves an empty part between 1 and 2
        // and the text is refused. A blank after a comma, as in "1, 2.5, -3", is accepted.
        QTest::newRow("two blanks in a row") << "1  2 3" << false << DVector3D();
        QTest::newRow("four numbers") << "1 2 3 4" << false << DVector3D();
        QTest::newRow("not a number") << "1 x 3" << false << DVector3D();
        QTest::newRow("nan") << "1 nan 3" << false << DVector3D();
        QTest::newRow("inf") << "inf,1,2" << false << DVector3D();
        // Empty text is valid input: it makes an undo step and takes the value away, unlike the
        // refused rows, which change nothing.
        QTest::newRow("emptied") << "" << true << kUnsetPoint;
    }
    void referenceLengths()
    {
        QFETCH(QString, text);
        QFETCH(bool, written);
        QFETCH(DVector3D, stored);
        CNubraSimulation* simulation = newCase();
        CFormation* f = formation(simulation, QStringLiteral("F"));
        CFormation* g = formation(simulation, QStringLiteral("G"));
        const DVector3D before(7, 8, 9);
        // Both lengths start equal so that the field shows a common value, while the point is set
        // in f only. Every row thus also checks that editing the length leaves the point alone.
        f->setRefLength(before);
        g->setRefLength(before);
        f->setRefPoint(before);
        show({f, g});
        QCOMPARE(ui()->m_pRefLengthE->text(), QStringLiteral("7, 8, 9"));
        // Only f has a point: the two differ.
        QCOMPARE(ui()->m_pRefPointE->text(), QStringLiteral("-Multiple-"));
        const int steps = undoCount(simulation);
        type(ui()->m_pRefLengthE, text);
        QCOMPARE(isRed(ui()->m_pRefLengthE), !written);
        // Refused text stays in the field as typed, in red, so that it can be corrected rather
        // than typed again.
        QCOMPARE(ui()->m_pRefLengthE->text(), text);
        QCOMPARE(undoCount(simulation), steps + (written ? 1 : 0));
        for (CFormation* each : {f, g})
            QCOMPARE(each->getRefLength(), written ? stored : before);
        QCOMPARE(f->getRefPoint(), before);
        if (text.isEmpty()) {
            // getRefLength() returns the unset point both for a missing value and for a stored
            // one; reading the parameter with a fallback of its own tells the two apart and shows
            // it is gone.
            QCOMPARE(f->getParameterDVector3D(QStringLiteral("1D.RefLength"), DVector3D(-7, -7, -7)),
                     DVector3D(-7, -7, -7));
            m_dock->updateData();
            QCOMPARE(ui()->m_pRefLengthE->text(), QString());
        }
    }

    void firstUnsetComponentShowsEmpty()
    {
        CNubraSimulation* simulation = newCase();
        CFormation* f = formation(simulation, QStringLiteral("F"));
        // An unset x is enough for the whole field to show empty, even though y and z hold 2 and
        // 3. An empty field therefore does not mean that nothing is stored, which is why leaving
        // it must not write.
        f->setRefPoint(DVector3D(999999, 2, 3));
        f->setRefLength(DVector3D(0.1, 2, 3.14159265));
        show({f});
        QCOMPARE(ui()->m_pRefPointE->text(), QString());
        // Shown with six significant digits, so 3.14159265 appears as 3.14159 and the text is not
        // an exact copy of the stored value.
        QCOMPARE(ui()->m_pRefLengthE->text(), QStringLiteral("0.1, 2, 3.14159"));
        QVERIFY(!isRed(ui()->m_pRefLengthE));
        // Leaving either field as shown keeps the stored values.
        const int steps = undoCount(simulation);
        emit ui()->m_pRefPointE->editingFinished();
        emit ui()->m_pRefLengthE->editingFinished();
        QCOMPARE(undoCount(simulation), steps);
        QCOMPARE(f->getRefPoint(), DVector3D(999999, 2, 3));
        // Had the dock parsed its own text again on leaving the field, 3.14159 would be stored
        // here; QCOMPARE is strict enough on doubles to notice the difference.
        QCOMPARE(f->getRefLength().z, 3.14159265);
    }

    void pickedPoints()
    {
        CNubraSimulation* simulation = newCase();
        CFormation* f = formation(simulation, QStringLiteral("F"));
        CFormation* g = formation(simulation, QStringLiteral("G"));
        show({f, g});
        // Pressing the button arms the dock: it announces itself as receiver and waits for the
        // next point. Nothing is written until the point arrives.
        QTest::mouseClick(ui()->m_pRefPointB, Qt::LeftButton);
        QCOMPARE(m_announced, QVector<IMouseClickReceiver*>{m_dock.get()});
        const int steps = undoCount(simulation);
        const DVector3D picked(0.1, 2, 3.14159265);
        m_window.m_pReceiver->handleMouseClick(picked, IVector3D(1, 2, 3));
        // A picked point is shown with blanks between the numbers, a typed or stored one with
        // commas; the parser accepts both. The text is rounded, but the formations take the point
        // as picked.
        QCOMPARE(ui()->m_pRefPointE->text(), QStringLiteral("0.1 2 3.14159"));
        QCOMPARE(f->getRefPoint(), picked);
        QCOMPARE(g->getRefPoint(), picked);
        QCOMPARE(undoCount(simulation), steps + 1);
        // One point per press: the dock gave the receiver role back.
        QCOMPARE(m_announced.size(), 2);
        QVERIFY(!m_window.m_pReceiver);
        // Leaving the field afterwards does not round the point.
        emit ui()->m_pRefPointE->editingFinished();
        // The field now reads 3.14159 while 3.14159265 is stored. Since the text was not changed
        // after the pick, it must not be read back.
        QCOMPARE(f->getRefPoint(), picked);

        QTest::mouseClick(ui()->m_pRefLengthB, Qt::LeftButton);
        // The button pressed last decides where the point goes: this one sets the length and
        // leaves the reference point as it was.
        m_dock->handleMouseClick(DVector3D(1, 1, 1), IVector3D());
        QCOMPARE(f->getRefLength(), DVector3D(1, 1, 1));
        QCOMPARE(f->getRefPoint(), picked);

        // A pick armed before hiding is used up without effect.
        QTest::mouseClick(ui()->m_pRefLengthB, Qt::LeftButton);
        m_dock->hideDock();
        // Hiding does not give the receiver role back. The dock stays receiver until the next
        // point arrives, then swallows it and releases the role, so both lengths stay (1, 1, 1).
        QCOMPARE(m_window.m_pReceiver, static_cast<IMouseClickReceiver*>(m_dock.get()));
        m_window.m_pReceiver->handleMouseClick(DVector3D(4, 4, 4), IVector3D());
        QVERIFY(!m_window.m_pReceiver);
        QCOMPARE(f->getRefLength(), DVector3D(1, 1, 1));
        QCOMPARE(g->getRefLength(), DVector3D(1, 1, 1));
    }

    // ---- Items inside ------------------------------------------------------------

    void drops_data()
    {
        // "kind" is the index into the vector built in drops(), except that 10 and 11 select a
        // payload from another simulation or with another source tag.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("added");
        QTest::newRow("zone") << 0 << true;
        QTest::newRow("body") << 1 << true;
        QTest::newRow("phantom") << 2 << true;
        QTest::newRow("vertex") << 3 << true;
        QTest::newRow("another formation") << 4 << true;
        QTest::newRow("the formation itself") << 5 << false;
        QTest::newRow("a formation holding it") << 6 << false;
        QTest::newRow("integrator") << 7 << false;
        QTest::newRow("force overlap") << 8 << false;
        QTest::newRow("another simulation's zone") << 10 << false;
        QTest::newRow("another source tag") << 11 << false;
    }
    void drops()
    {
        QFETCH(int, kind);
        QFETCH(bool, added);
        CNubraSimulation* simulation = newCase();
        CFormation* f = formation(simulation, QStringLiteral("F"));
        CFormation* holder = formation(simulation, QStringLiteral("Holder"));
        // Holder already contains f. Taking it into f would make each the parent of the other, so
        // that drop has to be refused, as is dropping f on itself.
        holder->addChild(f->getItemId(), false);
        CNubraSimulation* other = newCase();
        CZone* foreign = zone(other, 1, QStringLiteral("Foreign"));
        // Creating the second case made that one active; showing f makes the first case the dock's
        // current one before the drop.
        show({f});
        // All candidates are created for every row, though one is dropped, so the refused kinds
        // are tried in the same surroundings as the accepted ones.
        const QVector<CItem*> dropped{zone(simulation, 0, QStringLiteral("Z")),
                                      item<CBody>(simulation, ITEM_TYPE_BODY, QStringLiteral("B")),
                                      phantom(simulation, QStringLiteral("P")),
                                      item<CVertex>(simulation, ITEM_TYPE_VERTEX, QStringLiteral("V")),
                                      formation(simulation, QStringLiteral("G")),
                                      f,
                                      holder,
                                      item<CIntegrator>(simulation, ITEM_TYPE_INTEGRATOR, QStringLiteral("I")),
                                      item<CForcing>(simulation, ITEM_TYPE_FORCING, QStringLiteral("O")),
                                      foreign,
                                      foreign,
                                      f};
        CItem* d = dropped.value(kind);
        if (kind == 10)
            drop(other, {foreign->getItemId()});
        else if (kind == 11)
            drop(simulation, {dropped[0]->getItemId()}, CIdDragPayload::kTagAnalysisData + 5);
        else
            drop(simulation, {d->getItemId()});
        QCOMPARE(f->getChildIdList(-1, false).contains(d->getItemId()), added);
        QCOMPARE(listed(), added ? QStringList{d->getFullName()} : QStringList());
        // In the source tag row d is the formation itself, not the zone that was dropped, so this
        // count and the empty table are what show that the zone stayed out.
        QCOMPARE(f->getChildIdList(-1, false).size(), added ? 1 : 0);
    }

    void itemsTableContextMenuAndDelete_data()
    {
        // Mode 0 allows changes to the items inside; in mode 2 the context menu stays away and
        // Delete has no effect.
        QTest::addColumn<qint64>("mode");
        QTest::newRow("editable case") << qint64(0);
        QTest::newRow("analysed run") << qint64(2);
    }
    void itemsTableContextMenuAndDelete()
    {
        QFETCH(qint64, mode);
        CNubraSimulation* simulation = newCase(mode);
        CFormation* f = formation(simulation, QStringLiteral("F"));
        CZone* a = zone(simulation, 0, QStringLiteral("A"));
        CZone* b = zone(simulation, 1, QStringLiteral("B"));
        f->addChild(a->getItemId(), false);
        f->addChild(b->getItemId(), false);
        show({f});
        QCOMPARE(listed(), (QStringList{"A", "B"}));

        QStringList menu;
        // The menu blocks in its own event loop inside SlotMouseRelease(), so the timer has to be
        // set beforehand. It fires while the menu is open, notes the entries, marks the disabled
        // ones and closes it; otherwise the test would hang.
        QTimer::singleShot(50, [&menu] {
            if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* action : popup->actions())
                    menu << action->text() + (action->isEnabled() ? "" : " (off)");
                popup->close();
            }
        });
        ui()->m_pItemsInsideTable->selectRow(0);
        m_dock->SlotMouseRelease(Qt::RightButton, 0);
        // In the editable case the timer has already fired inside the menu's loop. In an analysed
        // run no menu opens, so the wait of 100 ms lets the 50 ms timer run out and find no popup
        // while the list it captured still exists.
        QTest::qWait(mode == 0 ? 0 : 100);
        QCOMPARE(menu, mode == 0 ? (QStringList{"Select Items", "Modify Items Inside"}) : QStringList());

        // "Select Items" selects exactly the items of the selected rows.
        selectOnly(simulation, m_view, {f->getMainSelectable(m_view)});
        ui()->actionSelect_Items->trigger();
        QCOMPARE(selectedIn(simulation, m_view, 128).size(), 1);
        // The table sorts its rows, so row 0 may be A or B. The name is read here, and the checks
        // below follow from it: if A is in row 0, A gets selected and removed and B remains.
        const QString first = ui()->m_pItemsInsideTable->item(0, 0)->text();
        QCOMPARE(selectedIn(simulation, m_view, 128).value(0)->getItemId(),
                 (first == "A" ? a : b)->getItemId());

        // Delete takes the selected rows out of the formation, in a case only.
        const int steps = undoCount(simulation);
        // Sends the signal the table uses for a deletion, with the cells of the selected row. Only
        // the formation's child list changes; the zone itself stays in the case.
        emit ui()->m_pItemsInsideTable->SignalDeleteItem(ui()->m_pItemsInsideTable->selectedItems(), 0);
        QCOMPARE(childNames(simulation, f), mode == 0 ? QStringList{first == "A" ? "B" : "A"} : (QStringList{"A", "B"}));
        QCOMPARE(listed(), childNames(simulation, f));
        QCOMPARE(undoCount(simulation), steps + (mode == 0 ? 1 : 0));
        // The other editors stay live in an analysed run.
        type(ui()->m_pRefAreaE, QStringLiteral("9"));
        QCOMPARE(f->getParameterDouble(QStringLiteral("1D.RefArea"), 0.0), 9.0);
    }

    void severalFormationsHaveNoItemsTable()
    {
        CNubraSimulation* simulation = newCase();
        CFormation* f = formation(simulation, QStringLiteral("F"));
        CFormation* g = formation(simulation, QStringLiteral("G"));
        CZone* a = zone(simulation, 0, QStringLiteral("A"));
        f->addChild(a->getItemId(), false);
        // With f alone this stage would enable the stage controls, so finding them disabled below
        // is due to the second formation and not to an empty stage list.
        f->createStage();
        show({f});
        QCOMPARE(listed(), QStringList{"A"});
        ui()->m_pItemsInsideTable->selectRow(0);
        const QList<QTableWidgetItem*> cells = ui()->m_pItemsInsideTable->selectedItems();
        show({f, g});
        QCOMPARE(ui()->m_pItemsInsideTable->rowCount(), 0);
        QVERIFY(!ui()->m_pItemsInsideTable->isEnabled());
        // The casts give all four pointers one common type, which the braced list needs in order
        // to be looped over.
        for (QWidget* w : {static_cast<QWidget*>(ui()->m_pStagesE), static_cast<QWidget*>(ui()->m_pStageAddB),
                           static_cast<QWidget*>(ui()->m_pStageRemoveB), static_cast<QWidget*>(ui()->m_pStageData)})
            QVERIFY(!w->isEnabled());
        QVERIFY(ui()->m_pDryRunBox->isEnabled());
        const int steps = undoCount(simulation);
        // With two formations shown there is no single one to remove from or add to, so both the
        // deletion and the drop end without a change or an undo step.
        m_dock->SlotDeleteItem(cells, 0);
        drop(simulation, {g->getItemId()});
        QCOMPARE(childNames(simulation, f), QStringList{"A"});
        QCOMPARE(undoCount(simulation), steps);
    }

    void modifyItemsInside()
    {
        CNubraSimulation* simulation = newCase();
        CFormation* f = formation(simulation, QStringLiteral("F"));
        CZone* a = zone(simulation, 0, QStringLiteral("A"));
        CZone* b = zone(simulation, 1, QStringLiteral("B"));
        CBody* body = item<CBody>(simulation, ITEM_TYPE_BODY, QStringLiteral("Hull"));
        CVertex* v = item<CVertex>(simulation, ITEM_TYPE_VERTEX, QStringLiteral("Tip"));
        CFormation* nested = formation(simulation, QStringLiteral("Nested"));
        // Two kinds that the check list offers, a zone and a body, and two that it does not, a
        // vertex and a nested formation. B stays outside so that there is an unchecked row as
        // well.
        for (CItem* inside : QVector<CItem*>{a, body, v, nested})
            f->addChild(inside->getItemId(), false);
        show({f});
        const QStringList all{"A", "Hull", "Nested", "Tip"};
        QCOMPARE(listed(), all);

        // Cancel changes nothing.
        QStringList offered;
        QString title;
        const int steps = undoCount(simulation);
        {
            // trigger() does not return until the dialog is closed, so the answer must be in place
            // first. The braces end its life with the dialog, before the next answer is set up. A
            // is unchecked before Cancel so that there is a change to throw away.
            CModalSteps answer({[&](QWidget* w) {
                auto* list = qobject_cast<CCheckList*>(w);
                title = w->windowTitle();
                offered = rowNames(list);
                setRow(list, "A", false);
                list->m_pCancelB->click();
            }});
            ui()->actionModify_Items_Inside->trigger();
        }
        QCOMPARE(title, QStringLiteral("Formation: F"));
        // Tip and Nested are missing from the offer because the list holds zones and bodies only.
        // The dock therefore cannot treat "not checked" as "remove" for every child.
        QCOMPARE(offered, (QStringList{"A+", "B-", "Hull+"}));
        QCOMPARE(childNames(simulation, f), all);
        QCOMPARE(undoCount(simulation), steps);

        // OK without a change keeps everything, the vertex and formation too.
        {
            // Replacing the children by the checked rows would lose Tip and Nested here. Only
            // differences between the list and the formation may be applied, and no difference
            // means no undo step.
            CModalSteps answer({[](QWidget* w) { qobject_cast<CCheckList*>(w)->m_pOKB->click(); }});
            ui()->actionModify_Items_Inside->trigger();
        }
        QCOMPARE(childNames(simulation, f), all);
        QCOMPARE(listed(), all);
        QCOMPARE(undoCount(simulation), steps);

        // A unchecked and B checked: only those two change.
        {
            CModalSteps answer({[](QWidget* w) {
                auto* list = qobject_cast<CCheckList*>(w);
                setRow(list, "A", false);
                setRow(list, "B", true);
                list->m_pOKB->click();
            }});
            ui()->actionModify_Items_Inside->trigger();
        }
        QCOMPARE(childNames(simulation, f), (QStringList{"B", "Hull", "Nested", "Tip"}));
        QCOMPARE(listed(), childNames(simulation, f));
        // Taking out A and adding B come from one OK and count as one undo step together.
        QCOMPARE(undoCount(simulation), steps + 1);
        QCOMPARE(b->getParentId(), f->getItemId());
    }

    // ---- Stages ------------------------------------------------------------------

    void stagesAddAndRemove()
    {
        CNubraSimulation* simulation = newCase();
        CFormation* f = formation(simulation, QStringLiteral("F"));
        for (int n = 0; n < 3; ++n)
            f->createStage();
        // Stages get the ids 1, 2 and 3; removing 2 leaves 1 and 3. From here on position and id
        // differ: position 2 in the box is the stage with id 3, at index 1 of the formation.
        f->deleteStage(2);
        f->setStageSpanMin(3, 0.5);
        f->setStageSpanMax(3, 1.5);
        show({f});
        QCOMPARE(ui()->m_pStagesE->maximum(), 2);
        // Showing a formation selects its last stage, so the span fields show the values set for
        // id 3.
        QCOMPARE(ui()->m_pStagesE->value(), 2);
        QCOMPARE(ui()->m_pSpanStartE->text(), QStringLiteral("0.5"));

        QTest::mouseClick(ui()->m_pStageAddB, Qt::LeftButton);
        // Removed ids are not used again: the new stage gets 4, not the free 2. The box moves on
        // to it, and its unset span shows as empty text.
        QCOMPARE(f->getStageId(2), qint64(4));
        QCOMPARE(ui()->m_pStagesE->minimum(), 1);
        QCOMPARE(ui()->m_pStagesE->maximum(), 3);
        QCOMPARE(ui()->m_pStagesE->value(), 3);
        QCOMPARE(ui()->m_pSpanStartE->text(), QString());

        // Position 1 is the stage with id 1. Once it is removed, ids 3 and 4 move up, the box
        // stays at 1, and that position now means id 3, whose span end of 1.5 appears.
        ui()->m_pStagesE->setValue(1);
        QTest::mouseClick(ui()->m_pStageRemoveB, Qt::LeftButton);
        QCOMPARE(f->getStageCount(), qint64(2));
        QCOMPARE(f->getStageId(0), qint64(3));
        QCOMPARE(f->getStageId(1), qint64(4));
        QCOMPARE(ui()->m_pStagesE->value(), 1);
        QCOMPARE(ui()->m_pStagesE->maximum(), 2);
        QCOMPARE(ui()->m_pSpanEndE->text(), QStringLiteral("1.5"));

        simulation->undoAction();
        // Fetched by id again, as undo may have replaced the object that f points to.
        auto* restored = dynamic_cast<CFormation*>(simulation->getItem(f->getItemId(), -1));
        QCOMPARE(restored->getStageCount(), qint64(3));
    }

    void onlyStageRemovedDisablesTheControls()
    {
        CNubraSimulation* simulation = newCase();
        CFormation* f = formation(simulation, QStringLiteral("F"));
        show({f});
        // Without stages there is nothing to choose or edit, but adding must remain possible, or
        // the formation could never get its first stage.
        QVERIFY(!ui()->m_pStagesE->isEnabled());
        QVERIFY(ui()->m_pStageAddB->isEnabled());
        QTest::mouseClick(ui()->m_pStageAddB, Qt::LeftButton);
        QVERIFY(ui()->m_pStagesE->isEnabled() && ui()->m_pStageData->isEnabled() && ui()->m_pStageRemoveB->isEnabled());
        QCOMPARE(ui()->m_pStagesE->value(), 1);
        QTest::mouseClick(ui()->m_pStageRemoveB, Qt::LeftButton);
        QCOMPARE(f->getStageCount(), qint64(0));
        // With no stage left the box goes back to the range 0 to 0; its minimum is 1 only while
        // there are stages. Keeping 1 would leave it on a position without a stage.
        QCOMPARE(ui()->m_pStagesE->minimum(), 0);
        QCOMPARE(ui()->m_pStagesE->maximum(), 0);
        QVERIFY(!ui()->m_pStagesE->isEnabled());
        QVERIFY(!ui()->m_pStageData->isEnabled());
        QVERIFY(!ui()->m_pStageRemoveB->isEnabled());
    }

    void spans_data()
    {
        // "stored" is the expected span start of the first stage. Refused texts leave the old 7,
        // while empty text is accepted and turns the value into 999999, which stands for unset.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("red");
        QTest::addColumn<double>("stored");
        QTest::newRow("number") << "-2.5e-3" << false << -2.5e-3;
        QTest::newRow("emptied") << "" << false << 999999.0;
        QTest::newRow("not a number") << "abc" << true << 7.0;
        QTest::newRow("nan") << "nan" << true << 7.0;
        QTest::newRow("inf") << "-inf" << true << 7.0;
    }
    void spans()
    {
        QFETCH(QString, text);
        QFETCH(bool, red);
        QFETCH(double, stored);
        CNubraSimulation* simulation = newCase();
        CFormation* f = formation(simulation, QStringLiteral("F"));
        const qint64 first = f->createStage();
        const qint64 second = f->createStage();
        f->setStageSpanMin(first, 7.0);
        f->setStageSpanMax(first, 7.0);
        show({f});
        // The box starts on the last stage, so position 1 has to be chosen first; otherwise the
        // edit would go to the second stage.
        ui()->m_pStagesE->setValue(1);
        QCOMPARE(ui()->m_pSpanStartE->text(), QStringLiteral("7"));
        const int steps = undoCount(simulation);
        // Leaving the field with its text unchanged writes nothing and adds no undo step.
        emit ui()->m_pSpanStartE->editingFinished();
        QCOMPARE(undoCount(simulation), steps);
        type(ui()->m_pSpanStartE, text);
        QCOMPARE(isRed(ui()->m_pSpanStartE), red);
        QCOMPARE(f->getStageSpanMin(first), stored);
        // The start is edited alone: the end of the same stage keeps 7, and the second stage keeps
        // its unset start.
        QCOMPARE(f->getStageSpanMax(first), 7.0);
        QCOMPARE(f->getStageSpanMin(second), 999999.0);
        QCOMPARE(undoCount(simulation), steps + (red ? 0 : 1));
    }

    // ---- Deletion and switching --------------------------------------------------

    void deletionsAndSwitching()
    {
        CNubraSimulation* first = newCase();
        // Saved because the next newCase() raises m_view, which from then on is the second case's
        // view.
        const qint64 firstView = m_view;
        CFormation* f = formation(first, QStringLiteral("F"));
        CFormation* g = formation(first, QStringLiteral("G"));
        g->setPositionName(QStringLiteral("rear"));
        CZone* a = zone(first, 0, QStringLiteral("A"));
        g->addChild(a->getItemId(), false);
        CNubraSimulation* second = newCase();
        CFormation* h = formation(second, QStringLiteral("H"));
        CFormation* k = formation(second, QStringLiteral("K"));
        // The dock keeps one list of formations per simulation, in the order in which the
        // simulations were first shown. The second simulation comes first in the list, although
        // the first one is current at the end.
        show({h, k});
        show({f, g});
        QCOMPARE(m_dock->getSimulationIdList(), (QVector<qint64>{second->getId(), first->getId()}));

        // A formation of the simulation that is not current: only its list shortens.
        selectOnly(second, m_view, {mainOf(h)});
        second->deleteSelected(m_view);
        // Index 0 is the second simulation's list, now without h. The panel still shows f and g,
        // so its title stays as it was.
        QCOMPARE(m_dock->getFormationIdLists().value(0), QVector<qint64>{k->getItemId()});
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Formation: Multiple Selection"));

        // One of the two shown: the other is shown alone.
        selectOnly(first, firstView, {mainOf(f)});
        first->deleteSelected(firstView);
        // With f gone the dock treats g as a single selection: the title carries its name and
        // position, the name can be edited again and the items table fills.
        QCOMPARE(m_dock->getEditedIdList(), QVector<qint64>{g->getItemId()});
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Formation: G @ rear"));
        QCOMPARE(listed(), QStringList{"A"});
        QVERIFY(ui()->m_pNameE->isEnabled());

        // An item inside deleted from the case leaves the table.
        selectOnly(first, firstView, {mainOf(a)});
        first->deleteSelected(firstView);
        QCOMPARE(listed(), QStringList());

        // A simulation for which the dock keeps no list clears the panel.
        CNubraSimulation* third = newCase();
        // The dock has never shown a formation of the third simulation, so it has no current
        // simulation and its fields are emptied and disabled. It stays visible, and the other
        // lists are kept for going back.
        m_dock->setViewSimulationId(m_view, third->getId());
        QCOMPARE(m_dock->getCurrentSimulationId(), qint64(-1));
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Formation: Not Selected"));
        QCOMPARE(ui()->m_pNameE->text(), QString());
        QVERIFY(!ui()->m_pRefAreaE->isEnabled());
        QVERIFY(!m_dock->isHidden());
        m_dock->setViewSimulationId(firstView, first->getId());
        // The list kept for the first simulation brings g back without another double click.
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Formation: G @ rear"));

        // Another kind of simulation hides; the dock held no list for it, so
        // every list stays.
        CTestSimulation* other = CTestSimulation::createRegistered(++m_view);
        m_dock->setViewSimulationId(m_view, other->getId());
        QVERIFY(m_dock->isHidden());
        QCOMPARE(m_dock->getSimulationIdList(), (QVector<qint64>{second->getId(), first->getId()}));
        // Close while a case is current forgets its list.
        m_dock->setViewSimulationId(firstView, first->getId());
        QTest::mouseClick(ui()->m_pCloseB, Qt::LeftButton);
        QVERIFY(m_dock->isHidden());
        QCOMPARE(m_dock->getSimulationIdList(), QVector<qint64>{second->getId()});

        // A closed case's list goes with it, shown or not: a case that later
        // takes its id shows none of its formations.
        const qint64 secondId = second->getId();
        m_dock->setViewSimulationId(SimulationManager()->getSimulationViewIdList(secondId).value(0), secondId);
        // Makes sure that the simulation about to be removed is the one shown; otherwise the
        // checks after the removal would not show that the panel is cleared too.
        QCOMPARE(m_dock->getCurrentSimulationId(), secondId);
        SimulationManager()->removeSimulation(secondId, SimulationManager()->getSimulationViewIdList(secondId).value(0));
        QCOMPARE(m_dock->getSimulationIdList(), QVector<qint64>());
        QCOMPARE(m_dock->getCurrentSimulationId(), qint64(-1));
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Formation: Not Selected"));
    }

    // ---- The written section -----------------------------------------------------

    void writtenSectionAfterEdits()
    {
        CNubraSimulation* simulation = newCase();
        CFormation* f = formation(simulation, QStringLiteral("Stores"));
        CZone* a = zone(simulation, 0, QStringLiteral("Pylon"));
        f->addChild(a->getItemId(), false);
        // From here on every value is entered through the dock, so the exported text depends on
        // its parsing, its picking and its choice of stage.
        show({f});
        type(ui()->m_pRefAreaE, QStringLiteral("0.75"));
        type(ui()->m_pRefLengthE, QStringLiteral("1.5, 2, 0.25"));
        QTest::mouseClick(ui()->m_pRefPointB, Qt::LeftButton);
        m_dock->handleMouseClick(DVector3D(0.1, -2, 3.14159265), IVector3D());
        // A new stage becomes the chosen one, so the two texts that follow go to it: the first
        // stage spans from 0 to 2.5. A start of 0 is a set value and must not be confused with an
        // empty one.
        QTest::mouseClick(ui()->m_pStageAddB, Qt::LeftButton);
        type(ui()->m_pSpanStartE, QStringLiteral("0"));
        type(ui()->m_pSpanEndE, QStringLiteral("2.5"));
        QTest::mouseClick(ui()->m_pStageAddB, Qt::LeftButton);
        // After the second stage is added only its end is entered, so the section also covers a
        // span whose start is unset.
        type(ui()->m_pSpanEndE, QStringLiteral("10"));

        QString text;
        QTextStream stream(&text);
        QVERIFY(f->exportInputFile(stream, {}));
        stream.flush();
        // Item ids and the grid's folder change from run to run.
        text.replace(QRegularExpression(QStringLiteral("\\(\\d+\\)")), QStringLiteral("(id)"));
        text.replace(m_dir.path(), QStringLiteral("<dir>"));
        const QString golden = QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/nubra/data/formation_section.txt");
        // With the variable set to 1 the file is first written from the present output and then
        // read back, so the comparison passes in that run. The new file has to be checked by eye.
        // Leaving the block closes it, which puts its content on disk before it is opened for
        // reading.
        if (qEnvironmentVariableIntValue("ORVEL_UPDATE_REFERENCES") == 1) {
            QFile out(golden);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(text.toUtf8());
        }
        QFile in(golden);
        QVERIFY2(in.open(QIODevice::ReadOnly), qPrintable(golden));
        QCOMPARE(text, QString::fromUtf8(in.readAll()));
    }
};

} // namespace tst_formation_dock

using tst_formation_dock::TestFormationDataDock;
// Supplies main() with a QApplication, which the widgets need. As the class with Q_OBJECT is
// declared in a source file, its moc output has to be included after it; without that the build
// fails when linking.
QTEST_MAIN(TestFormationDataDock)
#include "tst_formation_dock.moc"
