// The item dock frame through the vertex dock, on real Nubra cases and their
// selectables: what each simulation keeps, binding to the active simulation,
// closing, deletions, the open mode, one dock shown at a time, and the vertex
// editors with their undo steps, untouched fields that write nothing, and
// picked points stored exactly.
#include "core/preferences.h"
#include "dialogs/lineedit.h"
#include "io/dataservices.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/docks/vertexdatadockform.h"
#include "modules/nubra/items/vertex.h"
#include "modules/nubra/docks/vertexdatadock.h"
#include "selectables/selectablemanager.h"
#include "selectables/vertexselectable.h"
#include "simulation/widgetmanager.h"
#include "support/documentguirecorder.h"
#include "support/nubracase.h"
#include "support/selectioncase.h"
#include "support/stubmainwindow.h"
#include "support/testsimulation.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace tst_vertex_dock {

using namespace selectioncase;

// The stand-in window keeps the receiver of picked points as the main window does.
class CPickWindow : public CStubMainWindow
{
public:
    // Not owned. The init() handler sets it to whatever the dock announces, null included, and
    // cleanup() nulls it before the dock dies so the window never holds a dangling receiver.
    IMouseClickReceiver* m_pReceiver = nullptr;
    IMouseClickReceiver* getMouseClickReceiver() const override { return m_pReceiver; }
};

// Drives one dock through its public slots and its real editors, then reads the result back from
// the vertex, the case's undo list and the form. init() gives each test function and each data row
// a fresh dock, so kept entries never leak from one to the next.
class TestVertexDataDock : public QObject
{
    Q_OBJECT

    // Answers the case's questions Yes.
    CDocumentGuiRecorder m_answers;

    // Declared before m_dock, so the dock is destroyed first if both are still alive when the test
    // object goes.
    CPickWindow m_window;
    // Every receiver the dock announced, in order.
    QVector<IMouseClickReceiver*> m_announced;
    std::unique_ptr<CVertexDataDock> m_dock;
    // Last view id handed out. It is incremented before use, so the first case gets 8101 and no
    // two cases of the run share a view. It is never reset between tests, and after newCase() it
    // names the newest case's view only.
    qint64 m_view = 8100;

    Ui_CVertexDataDock* ui() const { return m_dock->getForm(); }
    // Registers an empty case in a view of its own and makes it active there. Mode 0 leaves the
    // dock's fields editable; analysedRunShowsDisabled() passes 2 for a case whose fields must be
    // locked.
    CNubraSimulation* newCase(qint64 mode = 0)
    {
        CNubraSimulation* simulation = registeredCase(++m_view);
        simulation->setOpenMode(mode);
        SimulationManager()->setActiveSimulationId(m_view, simulation->getId());
        return simulation;
    }
    // The selectable is created here because pointOf() hands it to the dock's slots. Without a
    // position the vertex sits at the origin.
    CVertex* vertex(CNubraSimulation* simulation, const QString& name, const DVector3D& at = DVector3D())
    {
        auto* v = createItem<CVertex>(simulation, 8, name);
        v->setXYZ(at);
        v->createSelectable(-1);
        return v;
    }
    // The lookup takes the first view listed for the item's simulation, which suffices because
    // newCase() registers each case under a single view. The item must not be null.
    ISelectable* pointOf(CItem* item) const
    {
        return item->getMainSelectable(SimulationManager()->getSimulationViewIdList(item->getSimulationId()).value(0));
    }
    // The user replaces the editor's text by typing and leaves the editor.
    void type(QLineEdit* edit, const QString& text)
    {
        // Old text is removed and new text entered through key events, because setText() would
        // clear the line edit's modified flag and would not emit textEdited. With an empty text
        // the Delete key alone makes the edit.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        // Emitted by hand, so the dock's handler runs without any real focus change and even for
        // text such as "abc".
        emit edit->editingFinished();
    }
    // Setting up a case may already have filled the list, so tests take a starting count and
    // compare against that, not against zero.
    static int undoCount(CNubraSimulation* simulation) { return simulation->getUndoList().size(); }
    // Gives the editor texts, not the stored values: a stored 1000000.5 reads "1e+06" here.
    // Precision has to be checked on the vertex itself.
    QStringList shown() const
    {
        return {ui()->m_pXE->text(), ui()->m_pYE->text(), ui()->m_pZE->text()};
    }

private slots:
    void initTestCase()
    {
        installDataServices();
        installNubraModule();
        // Registering the pointer type lets signals that carry it be queued or recorded by the
        // meta-object system.
        qRegisterMetaType<ISelectable*>();
        // The window is a member of the test object, so cleanupTestCase() has to take it out of
        // the manager again before it is destroyed.
        WidgetManager()->addWidget(&m_window, WIDGET_MAIN_WINDOW);
        m_answers.m_answer = true;
    }
    void cleanupTestCase()
    {
        WidgetManager()->removeWidget(&m_window);
    }
    void init()
    {
        m_dock = std::make_unique<CVertexDataDock>();
        // The dock learns of deleted points through this connection, which deletionsClearOrDrop()
        // depends on. Being string based, a changed signature would show up only as a runtime
        // warning.
        connect(SelectableManager(), SIGNAL(SignalSelectableDeleted(ISelectable*)), m_dock.get(),
                SLOT(SlotSelectableDeleted(ISelectable*)));
        // The lambda stands in for the main window's part and also logs each announcement. The
        // dock is the sender, so the connection ends when cleanup() destroys it.
        connect(m_dock.get(), &CDockWidget::SignalMouseClickReceiver,
                [this](IMouseClickReceiver* receiver) {
                    m_window.m_pReceiver = receiver;
                    m_announced.append(receiver);
                });
    }
    void cleanup()
    {
        // The order matters: the receiver pointer goes first because it may point at the dock,
        // then the dock, and the views last so that tearing down the cases cannot send deletions
        // to it.
        m_window.m_pReceiver = nullptr;
        m_announced.clear();
        m_dock.reset();
        removeAllViews();
    }

    void constructedHiddenAndEmpty()
    {
        QVERIFY(!m_dock->isVisible());
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Vertex: Not Selected"));
        QCOMPARE(m_dock->size(), QSize(341, 580));
        QCOMPARE(ui()->m_pPositionE->placeholderText(), QStringLiteral("None"));
        QCOMPARE(ui()->m_pYE->placeholderText(), QStringLiteral("0"));
        QVERIFY(ui()->m_pCloseB->isDefault());
        // Before any binding the current simulation is -1, the same id bindingHidesOrEmpties()
        // passes for no simulation.
        QCOMPARE(m_dock->getCurrentSimulationId(), qint64(-1));
        QVERIFY(m_dock->getSimulationIdList().isEmpty());
    }

    void doubleClickShowsAndKeepsOnePerSimulation()
    {
        CNubraSimulation* first = newCase();
        CVertex* a = vertex(first, QStringLiteral("A"), DVector3D(1, 2, 3));
        CVertex* b = vertex(first, QStringLiteral("B"));
        CNubraSimulation* second = newCase();
        // The third coordinate also covers exponent formatting: 1e-7 must appear as "1e-07".
        CVertex* c = vertex(second, QStringLiteral("C"), DVector3D(-1.5, 0, 1e-7));
        b->setPositionName(QStringLiteral("wing"));

        QSignalSpy closeExcept(m_dock.get(), SIGNAL(SignalCloseExcept(QWidget*)));
        m_dock->SlotSelectableDoubleClicked(pointOf(a));
        QCOMPARE(closeExcept.size(), 1);
        // The signal carries the dock itself, so a receiver can tell whether it is the one that
        // should stay open.
        QCOMPARE(closeExcept.at(0).at(0).value<QWidget*>(), static_cast<QWidget*>(m_dock.get()));
        QVERIFY(!m_dock->isHidden());
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Vertex: A"));
        QCOMPARE(shown(), (QStringList{"1", "2", "3"}));
        QVERIFY(m_dock->isEnabled());

        // The same vertex again is not read again.
        a->setName(QStringLiteral("renamed behind the dock"), 0);
        m_dock->SlotSelectableDoubleClicked(pointOf(a));
        QCOMPARE(ui()->m_pNameE->text(), QStringLiteral("A"));
        // The values are not reloaded, yet the dock still announces itself, so a repeated double
        // click also hides the other docks.
        QCOMPARE(closeExcept.size(), 2);

        // Another vertex of the same case replaces the entry.
        m_dock->SlotSelectableDoubleClicked(pointOf(b));
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Vertex: B @ wing"));
        // The list still has one id after two vertices of the same case: b took the place of a.
        QCOMPARE(m_dock->getSimulationIdList(), QVector<qint64>{first->getId()});
        QCOMPARE(m_dock->getItemIdList(), QVector<qint64>{b->getItemId()});

        // A second case appends a second entry; binding switches between them.
        m_dock->SlotSelectableDoubleClicked(pointOf(c));
        QCOMPARE(m_dock->getSimulationIdList(), (QVector<qint64>{first->getId(), second->getId()}));
        QCOMPARE(shown(), (QStringList{"-1.5", "0", "1e-07"}));
        // Neither -1 here nor 5 below is a view of these cases, whose views start at 8101. The
        // kept entry is found by simulation id alone.
        m_dock->setViewSimulationId(-1, first->getId());
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Vertex: B @ wing"));
        QVERIFY(!m_dock->isHidden());
        m_dock->setViewSimulationId(5, second->getId());
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Vertex: C"));
    }

    void otherSelectablesAreIgnored()
    {
        CNubraSimulation* simulation = newCase();
        CZone* zone = nullptr;
        // Holds the files behind the zone and deletes them at scope exit, so it has to live until
        // the end of the test.
        QTemporaryDir dir;
        QVERIFY(writeRow(dir.path()));
        zone = rowZone(simulation, dir.path(), 0, QStringLiteral("Z"));
        QSignalSpy closeExcept(m_dock.get(), SIGNAL(SignalCloseExcept(QWidget*)));
        m_dock->SlotSelectableDoubleClicked(zone->getMainSelectable(m_view));
        m_dock->SlotSelectableDoubleClicked(nullptr);
        QCOMPARE(closeExcept.size(), 0);
        QVERIFY(m_dock->isHidden());

        // While the dock cannot serve the active simulation it takes nothing.
        CVertex* v = vertex(simulation, QStringLiteral("V"));
        CTestSimulation* other = CTestSimulation::createRegistered(++m_view);
        m_dock->setViewSimulationId(m_view, other->getId());
        // The vertex itself is acceptable; it is refused because the dock is bound to a simulation
        // of another kind.
        m_dock->SlotSelectableDoubleClicked(pointOf(v));
        QCOMPARE(closeExcept.size(), 0);
        QVERIFY(m_dock->getSimulationIdList().isEmpty());
    }

    void bindingHidesOrEmpties_data()
    {
        QTest::addColumn<int>("target"); // 0 Nubra case keeping nothing, 1 other kind, 2 none
        QTest::addColumn<bool>("hidden");
        QTest::newRow("Nubra case without a kept vertex") << 0 << false;
        QTest::newRow("another kind of simulation") << 1 << true;
        QTest::newRow("no simulation") << 2 << true;
    }
    void bindingHidesOrEmpties()
    {
        QFETCH(int, target);
        QFETCH(bool, hidden);
        CNubraSimulation* first = newCase();
        CVertex* a = vertex(first, QStringLiteral("A"));
        m_dock->SlotSelectableDoubleClicked(pointOf(a));
        // Stays -1 for target 2, which is the unbound row.
        qint64 id = -1;
        if (target == 0)
            id = newCase()->getId();
        else if (target == 1)
            id = CTestSimulation::createRegistered(++m_view)->getId();
        m_dock->setViewSimulationId(m_view, id);
        QCOMPARE(m_dock->isHidden(), hidden);
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Vertex: Not Selected"));
        QVERIFY(!m_dock->isEnabled());
        QCOMPARE(ui()->m_pNameE->text(), QString());
        // Binding to a Nubra case keeps every entry; hiding forgets only the
        // current simulation's, which here is none.
        QCOMPARE(m_dock->getSimulationIdList(), QVector<qint64>{first->getId()});
        // Binding back restores vertex A in all three rows, including the two that hid the dock,
        // so the entry outlived the hiding.
        m_dock->setViewSimulationId(m_view, first->getId());
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Vertex: A"));
    }

    void closeForgetsTheCurrentEntry()
    {
        CNubraSimulation* first = newCase();
        CVertex* a = vertex(first, QStringLiteral("A"));
        CNubraSimulation* second = newCase();
        CVertex* b = vertex(second, QStringLiteral("B"));
        m_dock->SlotSelectableDoubleClicked(pointOf(a));
        // The second case is now the current one, so the close button must drop b's entry and
        // leave a's.
        m_dock->SlotSelectableDoubleClicked(pointOf(b));
        QTest::mouseClick(ui()->m_pCloseB, Qt::LeftButton);
        QVERIFY(m_dock->isHidden());
        QCOMPARE(m_dock->getSimulationIdList(), QVector<qint64>{first->getId()});
        m_dock->setViewSimulationId(m_view, second->getId());
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Vertex: Not Selected"));
        m_dock->setViewSimulationId(m_view, first->getId());
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Vertex: A"));
    }

    void showingOneDockHidesTheOthers()
    {
        CVertexDataDock other;
        // The docks are wired to each other only, so each one hides on the other's announcement
        // and never receives its own.
        connect(m_dock.get(), SIGNAL(SignalCloseExcept(QWidget*)), &other, SLOT(SlotCloseExcept(QWidget*)));
        connect(&other, SIGNAL(SignalCloseExcept(QWidget*)), m_dock.get(), SLOT(SlotCloseExcept(QWidget*)));
        CNubraSimulation* simulation = newCase();
        CVertex* a = vertex(simulation, QStringLiteral("A"));
        other.SlotSelectableDoubleClicked(pointOf(a));
        QVERIFY(!other.isHidden());
        m_dock->SlotSelectableDoubleClicked(pointOf(a));
        QVERIFY(other.isHidden());
        QVERIFY(!m_dock->isHidden());
        // Being hidden by another dock forgets the current entry just as the close button does.
        QVERIFY(other.getSimulationIdList().isEmpty());
    }

    void deletionsClearOrDrop()
    {
        CNubraSimulation* first = newCase();
        CVertex* a = vertex(first, QStringLiteral("A"));
        // Saved now because the next newCase() moves m_view on, and deleting in the first case
        // needs its own view.
        const qint64 firstView = m_view;
        CNubraSimulation* second = newCase();
        CVertex* b = vertex(second, QStringLiteral("B"));
        m_dock->SlotSelectableDoubleClicked(pointOf(a));
        m_dock->SlotSelectableDoubleClicked(pointOf(b));

        // A kept vertex of the other case only drops its entry.
        const qint64 aId = a->getItemId();
        selectOnly(first, firstView, {pointOf(a)});
        first->deleteSelected(firstView);
        QVERIFY(!first->getItem(aId, -1));
        QCOMPARE(m_dock->getSimulationIdList(), QVector<qint64>{second->getId()});
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Vertex: B"));

        // Deleting another vertex of the shown case changes nothing.
        CVertex* c = vertex(second, QStringLiteral("C"));
        selectOnly(second, m_view, {pointOf(c)});
        second->deleteSelected(m_view);
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Vertex: B"));

        // The shown vertex: the panel is cleared and disabled.
        selectOnly(second, m_view, {pointOf(b)});
        second->deleteSelected(m_view);
        QVERIFY(m_dock->getSimulationIdList().isEmpty());
        QCOMPARE(m_dock->getCurrentItemId(), qint64(-1));
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Vertex: Not Selected"));
        QCOMPARE(shown(), (QStringList{"", "", ""}));
        QVERIFY(!m_dock->isEnabled());
        // Unlike closing, losing the shown vertex leaves the dock open, only empty and disabled.
        QVERIFY(!m_dock->isHidden());
    }

    void analysedRunShowsDisabled()
    {
        // Mode 2 must still fill the title and coordinates; only editing is blocked.
        CNubraSimulation* simulation = newCase(2);
        CVertex* a = vertex(simulation, QStringLiteral("A"), DVector3D(4, 5, 6));
        m_dock->SlotSelectableDoubleClicked(pointOf(a));
        QCOMPARE(shown(), (QStringList{"4", "5", "6"}));
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Vertex: A"));
        QVERIFY(!m_dock->isEnabled());
    }

    void names()
    {
        CNubraSimulation* simulation = newCase();
        CVertex* a = vertex(simulation, QStringLiteral("A"));
        m_dock->SlotSelectableDoubleClicked(pointOf(a));
        const int steps = undoCount(simulation);

        // The keys really change the field, but the final text equals the stored name, so no undo
        // step may appear.
        type(ui()->m_pNameE, QStringLiteral("A"));
        QCOMPARE(undoCount(simulation), steps);
        // An empty name is refused and the old one stays. An empty position name, tested further
        // down, is accepted and removes the " @ wing" part of the title.
        type(ui()->m_pNameE, QString());
        QCOMPARE(a->getName(0), QStringLiteral("A"));
        QCOMPARE(undoCount(simulation), steps);

        type(ui()->m_pNameE, QStringLiteral("Tip"));
        QCOMPARE(a->getName(0), QStringLiteral("Tip"));
        QCOMPARE(undoCount(simulation), steps + 1);
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Vertex: Tip"));

        type(ui()->m_pPositionE, QStringLiteral("wing"));
        QCOMPARE(a->getPositionName(), QStringLiteral("wing"));
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Vertex: Tip @ wing"));
        QCOMPARE(undoCount(simulation), steps + 2);
        type(ui()->m_pPositionE, QString());
        QCOMPARE(a->getPositionName(), QString());
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Vertex: Tip"));
        QCOMPARE(undoCount(simulation), steps + 3);

        // The newest step cleared the position name, so a single undo brings back "wing" and not
        // the empty name the vertex began with.
        simulation->undoAction();
        QCOMPARE(dynamic_cast<CVertex*>(simulation->getItem(a->getItemId(), -1))->getPositionName(), QStringLiteral("wing"));
    }

    void coordinates_data()
    {
        QTest::addColumn<QString>("y");
        QTest::addColumn<double>("stored");
        QTest::newRow("number") << "-2.5e3" << -2500.0;
        QTest::newRow("not a number") << "abc" << 2.0;
        QTest::newRow("nan") << "nan" << 2.0;
        QTest::newRow("inf") << "inf" << 2.0;
        QTest::newRow("-inf") << "-inf" << 2.0;
        QTest::newRow("emptied") << "" << 2.0;
    }
    void coordinates()
    {
        QFETCH(QString, y);
        QFETCH(double, stored);
        CNubraSimulation* simulation = newCase();
        // The z of 3.0000001 is shown as "3"; storing the shown text would lose the last digit,
        // which the check on p.z would catch.
        CVertex* a = vertex(simulation, QStringLiteral("A"), DVector3D(1, 2, 3.0000001));
        m_dock->SlotSelectableDoubleClicked(pointOf(a));
        type(ui()->m_pXE, QStringLiteral("7"));
        type(ui()->m_pYE, y);
        const DVector3D p = a->getXYZ();
        QCOMPARE(p.x, 7.0);
        QCOMPARE(p.y, stored);
        // Z, shown as "3" but not edited, keeps its stored value.
        QCOMPARE(ui()->m_pZE->text(), QStringLiteral("3"));
        QCOMPARE(p.z, 3.0000001);
        // Rejected text stays in the editor as typed, while the vertex keeps its old value.
        QCOMPARE(ui()->m_pYE->text(), y);
        // The point selectable moved with the vertex.
        auto* point = dynamic_cast<CVertexSelectable*>(pointOf(a));
        QVERIFY(point);
        QCOMPARE(point->getXYZ().y, stored);
        // In the "number" row this takes y from -2500 back to 2. In the other rows y wrote no
        // step, so the undo reverts the x edit and y is 2 already.
        simulation->undoAction();
        auto* restored = dynamic_cast<CVertex*>(simulation->getItem(a->getItemId(), -1));
        QVERIFY(restored);
        QCOMPARE(restored->getXYZ().y, 2.0);
    }

    // Leaving fields as the dock filled them writes nothing: the stored
    // values are finer than the 6 digits shown.
    void untouchedFieldsWriteNothing()
    {
        CNubraSimulation* simulation = newCase();
        // Each value loses digits when shown. Writing "1e+06" back, for example, would turn
        // 1000000.5 into 1000000.
        const DVector3D at(1000000.5, 1.23456789, -0.000123456789);
        CVertex* a = vertex(simulation, QStringLiteral("A"), at);
        a->setPositionName(QStringLiteral("tip"));
        m_dock->SlotSelectableDoubleClicked(pointOf(a));
        QCOMPARE(shown(), (QStringList{"1e+06", "1.23457", "-0.000123457"}));
        const int steps = undoCount(simulation);
        // The casts give the braced list a single element type, because the coordinate editors are
        // of a class derived from QLineEdit.
        for (QLineEdit* edit : {ui()->m_pNameE, ui()->m_pPositionE, static_cast<QLineEdit*>(ui()->m_pXE),
                                static_cast<QLineEdit*>(ui()->m_pYE), static_cast<QLineEdit*>(ui()->m_pZE)})
            emit edit->editingFinished();
        // Called directly as well, to show that the write itself skips unedited fields whichever
        // signal leads to it.
        m_dock->updateCoordinate();
        QCOMPARE(a->getXYZ().x, at.x);
        QCOMPARE(a->getXYZ().y, at.y);
        QCOMPARE(a->getXYZ().z, at.z);
        QCOMPARE(a->getFullName(), QStringLiteral("A @ tip"));
        QCOMPARE(undoCount(simulation), steps);

        // Editing one field writes that coordinate only; leaving it again
        // writes nothing more.
        type(ui()->m_pYE, QStringLiteral("4"));
        // Had the edit of y stored all three editors, x would now be 1000000.
        QCOMPARE(a->getXYZ().x, at.x);
        QCOMPARE(a->getXYZ().y, 4.0);
        QCOMPARE(undoCount(simulation), steps + 1);
        emit ui()->m_pYE->editingFinished();
        emit ui()->m_pXE->editingFinished();
        QCOMPARE(a->getXYZ().x, at.x);
        QCOMPARE(undoCount(simulation), steps + 1);
    }

    void picking()
    {
        CNubraSimulation* simulation = newCase();
        CVertex* a = vertex(simulation, QStringLiteral("A"));
        m_dock->SlotSelectableDoubleClicked(pointOf(a));

        // A point that arrives unarmed releases the receiver role.
        m_dock->handleMouseClick(DVector3D(9, 9, 9), IVector3D(0, 0, 0));
        // The one announcement is a null receiver, and the point (9, 9, 9) must not reach the
        // vertex.
        QCOMPARE(m_announced.size(), 1);
        QVERIFY(!m_announced.at(0));
        QCOMPARE(a->getXYZ().x, 0.0);

        QTest::mouseClick(ui()->m_pPickB, Qt::LeftButton);
        QCOMPARE(m_announced.size(), 2);
        // The cast to the interface is needed for the comparison, since with several base classes
        // the interface pointer can differ from the dock's own address.
        QCOMPARE(m_announced.at(1),
                 static_cast<IMouseClickReceiver*>(m_dock.get()));
        const int steps = undoCount(simulation);
        // The editors show 6 digits; the vertex takes the picked point exactly.
        m_dock->handleMouseClick(DVector3D(1.23456789, -0.000123456789, 1000000.5), IVector3D(1, 2, 3));
        QCOMPARE(shown(), (QStringList{"1.23457", "-0.000123457", "1e+06"}));
        QCOMPARE(a->getXYZ().x, 1.23456789);
        QCOMPARE(a->getXYZ().y, -0.000123456789);
        QCOMPARE(a->getXYZ().z, 1000000.5);
        // All three coordinates of a pick go into one undo step, so one undo takes back the whole
        // move.
        QCOMPARE(undoCount(simulation), steps + 1);
        // Leaving an editor the pick filled keeps the exact point.
        emit ui()->m_pZE->editingFinished();
        QCOMPARE(a->getXYZ().z, 1000000.5);
        // Further points keep moving it until the dock is closed.
        m_dock->handleMouseClick(DVector3D(2, 3, 4), IVector3D(0, 0, 0));
        QCOMPARE(a->getXYZ().z, 4.0);
        // No new announcement came with the two points, so the dock remained the receiver
        // throughout.
        QCOMPARE(m_announced.size(), 2);
        // Hiding the dock announces null and ends picking, so the point (5, 5, 5) sent next leaves
        // z at 4.
        m_dock->hideDock();
        QCOMPARE(m_announced.size(), 3);
        QVERIFY(!m_announced.at(2));
        m_dock->handleMouseClick(DVector3D(5, 5, 5), IVector3D(0, 0, 0));
        QCOMPARE(a->getXYZ().z, 4.0);
    }
};

} // namespace tst_vertex_dock

using tst_vertex_dock::TestVertexDataDock;
// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because a Q_OBJECT class defined in a .cpp file needs its meta-object code in the same
// translation unit.
QTEST_MAIN(TestVertexDataDock)
#include "tst_vertex_dock.moc"
