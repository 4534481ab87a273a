// The cylinder dock's Geometry page on real Nubra cases: the defaults, the
// radius boxes' ranges, steps and undo steps, centres typed and picked, and
// the input-file block that the edits leave.
#include "dialogs/iddragpayload.h"
#include "dialogs/lineedit.h"
#include "io/dataservices.h"
#include "modules/nubra/docks/phantoms/cylinderdatadock.h"
#include "modules/nubra/items/cylinderphantom.h"
#include "modules/nubra/docks/phantoms/cylinderdatadockform.h"
#include "modules/nubra/docks/phantoms/phantomdatadockform.h"
#include "simulation/widgetmanager.h"
#include "support/nubracase.h"
#include "support/phantomdockcase.h"
#include "support/selectioncase.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QtTest>

#include <limits>
#include <memory>

namespace tst_cylinder_dock {

using namespace phantomdockcase;
using namespace selectioncase;

// The macro has to expand to a string literal, because it is joined with the path behind it at
// compile time.
const QString kDataDir = QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/nubra/data/");

// The window, the folder and the view counter last for the whole run, while the dock is made anew
// by init() and destroyed by cleanup(). A test usually calls newCase(), makes a phantom, opens it
// in the dock and then compares the phantom and the undo count with what the widgets were given.
class TestCylinderDock : public QObject
{
    Q_OBJECT

    CPickWindow m_window;
    std::unique_ptr<CCylinderDataDock> m_dock;
    QTemporaryDir m_dir;
    // The last view id handed out. newCase() raises it first, so the first case gets 8801 and no
    // two cases of the run share a view.
    qint64 m_view = 8800;

    Ui_CCylinderDataDock* ui() const { return m_dock->getForm(); }
    // Registers a case under a fresh view, makes it the active simulation there and points the
    // window at the same view. The three have to agree, since open() asks phantoms for their
    // selectable in m_view.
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
    // Works for phantoms of the latest case, because the selectable is looked up in the current
    // m_view.
    void open(CItem* phantom) { m_dock->SlotSelectableDoubleClicked(phantom->getMainSelectable(m_view)); }
    // The user leaves the box after setting the value.
    static void leave(QDoubleSpinBox* box) { emit box->editingFinished(); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(writeRow(m_dir.path()));
        installDataServices();
        installNubraModule();
        qRegisterMetaType<ISelectable*>();
        WidgetManager()->addWidget(&m_window, WIDGET_MAIN_WINDOW);
    }
    // The registered window is a member of this test object, so it is taken out of the manager
    // before the object goes away.
    void cleanupTestCase() { WidgetManager()->removeWidget(&m_window); }
    void init()
    {
        m_dock = std::make_unique<CCylinderDataDock>();
        // Records whom the dock names as receiver of mouse clicks. A null receiver is recorded
        // too, which is how the tests see that a pick has ended.
        connect(m_dock.get(), &CDockWidget::SignalMouseClickReceiver,
                [this](IMouseClickReceiver* receiver) { m_window.m_pReceiver = receiver; });
    }
    void cleanup()
    {
        // The receiver is cleared before the dock is destroyed, so the window never holds a
        // pointer to a dead dock. The views go last, after the dock that was showing their items.
        m_window.m_pReceiver = nullptr;
        m_dock.reset();
        removeAllViews();
    }

    void form()
    {
        QCOMPARE(m_dock->objectName(), QStringLiteral("CCylinderDataDock"));
        QCOMPARE(m_dock->size(), QSize(322, 591));
        QCOMPARE(m_dock->minimumSize(), QSize(265, 573));
        QVERIFY(!(m_dock->features() & QDockWidget::DockWidgetClosable));
        QCOMPARE(ui()->m_pFace2T->text(), QStringLiteral("Face 2"));
        QVERIFY(ui()->m_pFace1T->font().bold());
        QCOMPARE(ui()->m_pOuter1E->decimals(), 6);
        // Without keyboard tracking the box reports a typed number once it is finished, not after
        // each key, so half-typed numbers do not become edits.
        QVERIFY(!ui()->m_pOuter1E->keyboardTracking());
        QCOMPARE(ui()->m_pCenter2B->size(), QSize(22, 22));
        QCOMPARE(ui()->m_pPic->size(), QSize(200, 137));
        QVERIFY(!ui()->m_pPic->pixmap(Qt::ReturnByValue).isNull());
    }

    void defaultsAndWideRadii()
    {
        CNubraSimulation* simulation = newCase();
        CCylinderPhantom* wide = cylinder(simulation, QStringLiteral("Wide"));
        // A radius pair is stored as a point: x is the inner radius and y the outer. Here that is
        // 20 and 150, and 150 lies above the 99.99 at which a QDoubleSpinBox ends by default.
        QVERIFY(wide->setR0(QPointF(20, 150), false));
        CCylinderPhantom* fresh = cylinder(simulation, QStringLiteral("New"));
        // The first fill widens the range before the value: 150 shows whole.
        open(wide);
        QCOMPARE(ui()->m_pOuter1E->value(), 150.0);
        QCOMPARE(ui()->m_pInner1E->value(), 20.0);
        // The two boxes limit each other: the inner one ends at the outer value and the outer one
        // starts at the inner value. With 20 and 150 the inner box runs up to 150 and the outer
        // box from 20.
        QCOMPARE(ui()->m_pInner1E->maximum(), 150.0);
        QCOMPARE(ui()->m_pOuter1E->minimum(), 20.0);
        QCOMPARE(ui()->m_pOuter1E->maximum(), std::numeric_limits<double>::max());
        open(fresh);
        QCOMPARE(ui()->m_pCenter1E->text(), QStringLiteral("0 0 0"));
        QCOMPARE(ui()->m_pCenter2E->text(), QStringLiteral("1 0 0"));
        for (QDoubleSpinBox* inner : {ui()->m_pInner1E, ui()->m_pInner2E}) {
            QCOMPARE(inner->value(), 0.0);
            // The step is a tenth of the value, so a radius of 0 has a step of 0, while the outer
            // 0.5 below has 0.05.
            QCOMPARE(inner->singleStep(), 0.0);
        }
        for (QDoubleSpinBox* outer : {ui()->m_pOuter1E, ui()->m_pOuter2E}) {
            QCOMPARE(outer->value(), 0.5);
            QCOMPARE(outer->singleStep(), 0.05);
        }
    }

    void radiusSteps()
    {
        CNubraSimulation* simulation = newCase();
        CCylinderPhantom* phantom = cylinder(simulation, QStringLiteral("C"));
        open(phantom);
        // Counts are compared with this starting value, so whatever making the phantom added does
        // not matter.
        const int steps = undoCount(simulation);
        // Each step is a tenth of the value, each one an undo step.
        ui()->m_pOuter1E->stepUp();
        QCOMPARE(phantom->getR0().y(), 0.55);
        ui()->m_pOuter1E->stepUp();
        // The step has followed the value: 0.55 gives a step of 0.055 and so 0.605. The comparison
        // is fuzzy because sums of such decimals are not exact in binary.
        QVERIFY(qFuzzyCompare(phantom->getR0().y(), 0.605));
        for (int i = 0; i < 3; ++i)
            ui()->m_pOuter1E->stepUp();
        QCOMPARE(undoCount(simulation), steps + 5);
        // The editing-finished after the steps finds the value stored.
        leave(ui()->m_pOuter1E);
        QCOMPARE(undoCount(simulation), steps + 5);
        // Inner 0: its step is 0, the arrows change nothing; typing works.
        ui()->m_pInner2E->stepUp();
        QCOMPARE(phantom->getR1().x(), 0.0);
        QCOMPARE(undoCount(simulation), steps + 5);
        ui()->m_pInner2E->setValue(0.5);
        // 0.5 equals the outer radius, so this also shows that the two may be equal. It is the
        // sixth undo step.
        QCOMPARE(phantom->getR1(), QPointF(0.5, 0.5));
        QCOMPARE(ui()->m_pOuter2E->minimum(), 0.5);
        // Never above the outer radius; stepping the outer down stops at the inner.
        ui()->m_pInner2E->setValue(0.7);
        // The box cuts 0.7 down to its maximum of 0.5, which it already shows, so nothing changes
        // and nothing is stored.
        QCOMPARE(phantom->getR1(), QPointF(0.5, 0.5));
        ui()->m_pOuter2E->stepDown();
        QCOMPARE(phantom->getR1(), QPointF(0.5, 0.5));
        // Five steps up and the one typed inner radius make six. The cut-off 0.7 and the blocked
        // step down added none.
        QCOMPARE(undoCount(simulation), steps + 6);
    }

    void storedDigitsKeptWhenLeftUnchanged()
    {
        CNubraSimulation* simulation = newCase();
        CCylinderPhantom* phantom = cylinder(simulation, QStringLiteral("C"));
        // Seven decimals, one more than the box shows. If leaving the box stored what it displays,
        // 0.1234567 would become 0.123457.
        QVERIFY(phantom->setR0(QPointF(0.1234567, 0.5), false));
        phantom->setP1(DVector3D(1.23456789, 0, 0));
        open(phantom);
        QCOMPARE(ui()->m_pInner1E->text(), QStringLiteral("0.123457"));
        const int steps = undoCount(simulation);
        leave(ui()->m_pInner1E);
        emit ui()->m_pCenter2E->editingFinished();
        QCOMPARE(phantom->getR0().x(), 0.1234567);
        QCOMPARE(phantom->getP1().x, 1.23456789);
        QCOMPARE(undoCount(simulation), steps);
    }

    void centresTypedAndPicked()
    {
        CNubraSimulation* simulation = newCase();
        CCylinderPhantom* phantom = cylinder(simulation, QStringLiteral("C"));
        open(phantom);
        int steps = undoCount(simulation);
        type(ui()->m_pCenter1E, QStringLiteral("0.5,-1,2"));
        QCOMPARE(phantom->getP0().y, -1.0);
        QCOMPARE(undoCount(simulation), ++steps);
        type(ui()->m_pCenter1E, QStringLiteral("0.5 -1 2"));
        // Spaces in place of commas give the same point, and a point equal to the stored one adds
        // no undo step.
        QCOMPARE(undoCount(simulation), steps);

        QTest::mouseClick(ui()->m_pCenter2B, Qt::LeftButton);
        // The cast gives both sides the interface's type, which QCOMPARE needs and which also
        // adjusts the address to that base.
        QCOMPARE(m_window.m_pReceiver, static_cast<IMouseClickReceiver*>(m_dock.get()));
        // The numbers are chosen to lose digits in the field's six significant digits: 1000000.5
        // shows as 1e+06 and 1.23456789 as 1.23457. The phantom has to get the exact point, not
        // the text.
        m_dock->handleMouseClick(DVector3D(1000000.5, 1.23456789, -3), IVector3D(2, 1, 1));
        QCOMPARE(ui()->m_pCenter2E->text(), QStringLiteral("1e+06 1.23457 -3"));
        QCOMPARE(phantom->getP1().x, 1000000.5);
        QCOMPARE(phantom->getP1().y, 1.23456789);
        QCOMPARE(undoCount(simulation), ++steps);
        QVERIFY(!m_window.m_pReceiver);
        // A second point reaches nothing; leaving the field keeps the exact point.
        m_dock->handleMouseClick(DVector3D(7, 7, 7), IVector3D());
        // Reading the shown text back would store 1000000 in place of 1000000.5.
        emit ui()->m_pCenter2E->editingFinished();
        QCOMPARE(phantom->getP1().x, 1000000.5);
        QCOMPARE(ui()->m_pCenter1E->text(), QStringLiteral("0.5 -1 2"));
        QCOMPARE(undoCount(simulation), steps);
    }

    void goldenBlock()
    {
        CNubraSimulation* simulation = newCase();
        CZone* wing = rowZone(simulation, m_dir.path(), 0, QStringLiteral("Wing"));
        CZone* fin = rowZone(simulation, m_dir.path(), 1, QStringLiteral("Fin"));
        CZone* tail = rowZone(simulation, m_dir.path(), 2, QStringLiteral("Tail"));
        CCylinderPhantom* phantom = cylinder(simulation, QStringLiteral("Duct"));
        open(phantom);
        type(ui()->m_pCenter1E, QStringLiteral("0.5, 0.25, -1"));
        type(ui()->m_pCenter2E, QStringLiteral("4.5 0.25 -1"));
        ui()->m_pOuter1E->setValue(1.25);
        ui()->m_pInner1E->setValue(0.4);
        // Face 2 still has its default outer radius of 0.5, so one step makes it 0.55.
        ui()->m_pOuter2E->stepUp();
        CIdDragPayload drag;
        drag.m_nSimulationId = simulation->getId();
        // The three lists run in parallel: the category and selectable at an index belong to the
        // item at that index, so they must have equal lengths.
        drag.m_itemIdList = {wing->getItemId(), fin->getItemId()};
        drag.m_categoryList = {128, 128};
        drag.m_selectableIdList = {0, 0};
        // toMimeData() hands over a new object. It is owned here and only lent to the dock for the
        // drop.
        std::unique_ptr<QMimeData> kills(drag.toMimeData());
        m_dock->handleMimeData(0, kills.get());
        drag.m_itemIdList = {tail->getItemId()};
        drag.m_categoryList = {128};
        drag.m_selectableIdList = {0};
        std::unique_ptr<QMimeData> revives(drag.toMimeData());
        m_dock->handleMimeData(1, revives.get());
        auto* form = m_dock->getPhantomForm();
        // The check box comes first, because the initial-value editors are disabled while it is
        // off.
        QTest::mouseClick(form->m_pInitialParameterCB, Qt::LeftButton);
        type(form->m_pUE, QStringLiteral("12.5"));
        type(form->m_pPE, QStringLiteral("101325"));
        type(form->m_pTE, QStringLiteral("288.15"));

        simulation->setInputFileNumber(3, 2001);
        QString text;
        QTextStream stream(&text);
        QVERIFY(phantom->exportInputFile(stream, {}));
        stream.flush();
        QFile golden(kDataDir + QStringLiteral("cylinder_dock_block.txt"));
        // Text mode turns the platform's line ends into a plain newline, so the file compares
        // equal to the exported string on every system.
        QVERIFY(golden.open(QIODevice::ReadOnly | QIODevice::Text));
        QCOMPARE(text, QString::fromUtf8(golden.readAll()));
    }
};

} // namespace tst_cylinder_dock

using tst_cylinder_dock::TestCylinderDock;
QTEST_MAIN(TestCylinderDock)
#include "tst_cylinder_dock.moc"
