// The ellipse dock's Geometry page on real Nubra cases: the first fill of
// wide values, boxes left untouched, steps and the angle's limit, the axis
// ends typed and picked, the cleared panel, its drop-only tables, and the
// input-file block that the edits leave.
#include "dialogs/iddragpayload.h"
#include "dialogs/lineedit.h"
#include "dialogs/tablewidget.h"
#include "io/dataservices.h"
#include "modules/nubra/items/cylinderphantom.h"
#include "modules/nubra/docks/phantoms/ellipsedatadock.h"
#include "modules/nubra/items/ellipsephantom.h"
#include "modules/nubra/items/ellipsoidphantom.h"
#include "modules/nubra/items/fanphantom.h"
#include "modules/nubra/items/regionphantom.h"
#include "modules/nubra/docks/phantoms/ellipsedatadockform.h"
#include "modules/nubra/docks/phantoms/phantomdatadockform.h"
#include "selectables/selectablemanager.h"
#include "simulation/widgetmanager.h"
#include "support/documentguirecorder.h"
#include "support/nubracase.h"
#include "support/phantomdockcase.h"
#include "support/selectioncase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QtTest>

#include <limits>
#include <memory>

namespace tst_ellipse_dock {

using namespace phantomdockcase;
using namespace selectioncase;

// The macro must expand to a string literal, because it is joined to the path text at compile
// time. The golden file is therefore read from the source tree, whatever directory the test runs
// in.
const QString kDataDir = QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/nubra/data/");

// One object serves the whole run, so the window, the temporary folder and the view counter carry
// over from test to test. The dock is rebuilt around each test, and each test that needs a case
// makes its own.
class TestEllipseDock : public QObject
{
    Q_OBJECT

    // Answers the case's questions Yes.
    CDocumentGuiRecorder m_answers;

    // Plays the main window for the dock. Tests set its active view and read back which receiver
    // is waiting for a mouse click.
    CPickWindow m_window;
    std::unique_ptr<CEllipseDataDock> m_dock;
    QTemporaryDir m_dir;
    // Raised before use, so the first case gets view 9401. A fresh number per case keeps one
    // test's view apart from the next.
    qint64 m_view = 9400;

    Ui_CEllipseDataDock* ui() const { return m_dock->getForm(); }
    Ui_CPhantomDataDock* form() const { return m_dock->getPhantomForm(); }
    // Makes a case under a new view and makes it the active one both in the simulation manager and
    // in the window. The counter is raised in the first statement, so the lines after it already
    // use the new view.
    CNubraSimulation* newCase()
    {
        CNubraSimulation* simulation = registeredCase(++m_view);
        SimulationManager()->setActiveSimulationId(m_view, simulation->getId());
        m_window.m_nActiveView = m_view;
        return simulation;
    }
    CEllipsePhantom* ellipse(CNubraSimulation* simulation, const QString& name)
    {
        return phantomOf<CEllipsePhantom>(simulation, PHANTOM_TYPE_ELLIPSE, name);
    }
    ISelectable* selectableOf(CItem* item) const { return item->getMainSelectable(m_view); }
    // Calls the dock's slot directly, so no rendered view or real double click is needed.
    void open(CItem* phantom) { m_dock->SlotSelectableDoubleClicked(selectableOf(phantom)); }
    // Acts like the focus leaving a box whose value was not touched: the signal comes without any
    // change of value.
    static void leave(QDoubleSpinBox* box) { emit box->editingFinished(); }
    static bool red(const QLineEdit* edit) { return edit->palette().color(QPalette::Text) == QColor(Qt::red); }

private slots:
    // The row files must be written before any test calls rowZone, and the window must be
    // registered before a dock is made.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(writeRow(m_dir.path()));
        installDataServices();
        installNubraModule();
        qRegisterMetaType<ISelectable*>();
        WidgetManager()->addWidget(&m_window, WIDGET_MAIN_WINDOW);
        m_answers.m_answer = true;
    }
    void cleanupTestCase()
    {
        // The manager was given the address of a member, so it is taken out before this object is
        // destroyed.
        WidgetManager()->removeWidget(&m_window);
    }
    void init()
    {
        m_dock = std::make_unique<CEllipseDataDock>();
        // This connection is matched by signature text at run time, so a renamed signal or slot
        // still compiles and only prints a warning. It is how the dock hears that the phantom it
        // shows was deleted.
        connect(SelectableManager(), SIGNAL(SignalSelectableDeleted(ISelectable*)), m_dock.get(),
                SLOT(SlotSelectableDeleted(ISelectable*)));
        connect(m_dock.get(), &CDockWidget::SignalMouseClickReceiver,
                [this](IMouseClickReceiver* receiver) { m_window.m_pReceiver = receiver; });
    }
    void cleanup()
    {
        // The receiver can be the dock itself, so it is cleared before the dock goes and leaves no
        // dangling pointer. The views are removed last, when no dock is left to react to them.
        m_window.m_pReceiver = nullptr;
        m_dock.reset();
        removeAllViews();
    }

    void formAndTexts()
    {
        QCOMPARE(m_dock->objectName(), QStringLiteral("CEllipseDataDock"));
        QCOMPARE(m_dock->size(), QSize(319, 806));
        QCOMPARE(ui()->m_pAngleT->text(), QStringLiteral("Angle [deg]"));
        QCOMPARE(ui()->m_pA1E->placeholderText(), QStringLiteral("Not Set"));
        QCOMPARE(ui()->m_pAngleE->minimum(), -360.0);
        QCOMPARE(ui()->m_pAngleE->maximum(), 360.0);
        for (QDoubleSpinBox* box : {ui()->m_pBE, ui()->m_pAngleE, ui()->m_pSpanE}) {
            QCOMPARE(box->decimals(), 6);
            // With tracking off, typing 150 reports one value at the end, not 1, 15 and 150 in
            // turn.
            QVERIFY(!box->keyboardTracking());
        }
        QCOMPARE(ui()->m_pPic->size(), QSize(200, 90));
        QVERIFY(!ui()->m_pPic->pixmap(Qt::ReturnByValue).isNull());
        for (CTableWidget* table : {form()->m_pKillTable, form()->m_pReviveTable})
            QCOMPARE(table->dragDropMode(), QAbstractItemView::DropOnly);
        // The point fields turn red exactly when the text is not a point.
        const QList<QPair<QString, bool>> texts{{"1 2 3", false}, {"1,2,3", false}, {"4", false},
                                                {"1 2 3 4", true},  {"a b c", true},  {"nan 0 0", true}};
        // Commas and spaces both separate, and a single number is enough. Four numbers are too
        // many, and "nan" is refused although Qt can read it as a double.
        for (const auto& text : texts) {
            ui()->m_pA1E->setText(text.first);
            QVERIFY2(red(ui()->m_pA1E) == text.second, qPrintable(text.first));
        }
    }

    void firstFillAndUntouchedBoxes()
    {
        CNubraSimulation* simulation = newCase();
        CEllipsePhantom* phantom = ellipse(simulation, QStringLiteral("E"));
        // A spin box clamps what it is given to its range, so 150 and -2 read back whole only if
        // the range is wide enough when the value is filled in.
        phantom->setB(150);
        phantom->setSpan(-2);
        phantom->setA2(DVector3D(1.23456789, 0, 0));
        open(phantom);
        QCOMPARE(ui()->m_pBE->value(), 150.0);
        QCOMPARE(ui()->m_pSpanE->value(), -2.0);
        // lowest() is the most negative double; min() would be the smallest positive one.
        QCOMPARE(ui()->m_pSpanE->minimum(), std::numeric_limits<double>::lowest());
        // B's step is a tenth of its value: 150 gives 15.
        QCOMPARE(ui()->m_pBE->singleStep(), 15.0);
        QCOMPARE(ui()->m_pA1E->text(), QStringLiteral("0 0 0"));
        const int steps = undoCount(simulation);
        for (QDoubleSpinBox* box : {ui()->m_pBE, ui()->m_pAngleE, ui()->m_pSpanE})
            leave(box);
        // The point that A1 already has, and A2's field left as shown.
        type(ui()->m_pA1E, QStringLiteral("0,0,0"));
        // A2's field shows a rounded number. Reading it back on leaving would replace 1.23456789
        // with the shorter text, so an unedited field must store nothing.
        emit ui()->m_pA2E->editingFinished();
        QCOMPARE(phantom->getA2().x, 1.23456789);
        QCOMPARE(undoCount(simulation), steps);

        // A stored B with more digits than the box shows stays.
        CEllipsePhantom* fine = ellipse(simulation, QStringLiteral("Fine"));
        fine->setB(0.1234567);
        open(fine);
        // Six decimals turn 0.1234567 into 0.123457, so storing the shown value would change B
        // without an edit.
        QCOMPARE(ui()->m_pBE->text(), QStringLiteral("0.123457"));
        leave(ui()->m_pBE);
        QCOMPARE(fine->getB(), 0.1234567);
        // The count was taken before this second phantom was made, so making it, setting its B
        // directly and opening it must add no undo step either.
        QCOMPARE(undoCount(simulation), steps);
    }

    void stepsAndAngleLimit()
    {
        CNubraSimulation* simulation = newCase();
        CEllipsePhantom* phantom = ellipse(simulation, QStringLiteral("E"));
        phantom->setB(2);
        open(phantom);
        int steps = undoCount(simulation);
        ui()->m_pBE->setValue(3);
        QCOMPARE(phantom->getB(), 3.0);
        // The step follows the new value, 3 / 10 = 0.3. QCOMPARE compares doubles with a
        // tolerance, so the rounding of the product does not matter.
        QCOMPARE(ui()->m_pBE->singleStep(), 0.3);
        QCOMPARE(undoCount(simulation), ++steps);
        ui()->m_pAngleE->setValue(45);
        QCOMPARE(phantom->getAngleDeg(), 45.0);
        // Unlike B, the angle keeps a fixed step: 45 still gives 1, not 4.5.
        QCOMPARE(ui()->m_pAngleE->singleStep(), 1.0);
        // Read before the edit, to show that the span's step does not follow its value as B's
        // does.
        const double spanStep = ui()->m_pSpanE->singleStep();
        ui()->m_pSpanE->setValue(-5);
        QCOMPARE(phantom->getSpan(), -5.0);
        QCOMPARE(ui()->m_pSpanE->singleStep(), spanStep);
        // One undo step for the angle and one for the span.
        steps += 2;
        QCOMPARE(undoCount(simulation), steps);

        // The up arrow at 360 changes nothing; at 359.5 it stores 360.
        ui()->m_pAngleE->setValue(360);
        // Counted again because the setup edit to 360 adds to the history itself.
        steps = undoCount(simulation);
        ui()->m_pAngleE->stepUp();
        QCOMPARE(undoCount(simulation), steps);
        ui()->m_pAngleE->setValue(359.5);
        steps = undoCount(simulation);
        // 359.5 + 1 = 360.5 is clamped to 360. The value still changes, so exactly one undo step
        // is due.
        ui()->m_pAngleE->stepUp();
        QCOMPARE(phantom->getAngleDeg(), 360.0);
        QCOMPARE(undoCount(simulation), steps + 1);
    }

    void pointsPicked()
    {
        CNubraSimulation* simulation = newCase();
        CEllipsePhantom* phantom = ellipse(simulation, QStringLiteral("E"));
        open(phantom);
        const int steps = undoCount(simulation);
        QTest::mouseClick(ui()->m_pA1B, Qt::LeftButton);
        // The second button takes the pick over from the first, so the click below must fill A2
        // and leave A1 alone.
        QTest::mouseClick(ui()->m_pA2B, Qt::LeftButton);
        QCOMPARE(m_dock->getPickTarget(), qint64(1));
        QCOMPARE(m_window.m_pReceiver, static_cast<IMouseClickReceiver*>(m_dock.get()));
        m_dock->handleMouseClick(DVector3D(4, 1.23456789, -2), IVector3D(1, 1, 1));
        // The field shows six significant digits, while the phantom keeps the picked 1.23456789 in
        // full.
        QCOMPARE(ui()->m_pA2E->text(), QStringLiteral("4 1.23457 -2"));
        QCOMPARE(ui()->m_pA1E->text(), QStringLiteral("0 0 0"));
        QCOMPARE(phantom->getA2().y, 1.23456789);
        QCOMPARE(phantom->getA1().x, 0.0);
        QCOMPARE(undoCount(simulation), steps + 1);
        // One click ends the pick: the target returns to -1 and the window's receiver is released.
        QCOMPARE(m_dock->getPickTarget(), qint64(-1));
        QVERIFY(!m_window.m_pReceiver);
        // Typed A1 with commas; letters store nothing.
        type(ui()->m_pA1E, QStringLiteral("-1,0.5"));
        // Two numbers are enough, and the missing z becomes 0.
        QVERIFY(phantom->getA1() == DVector3D(-1, 0.5, 0));
        type(ui()->m_pA1E, QStringLiteral("x y z"));
        QVERIFY(phantom->getA1() == DVector3D(-1, 0.5, 0));
        // One step for the pick and one for the typed A1; the letters add none.
        QCOMPARE(undoCount(simulation), steps + 2);
    }

    void otherKindsAndClearedPanel()
    {
        CNubraSimulation* simulation = newCase();
        CEllipsePhantom* phantom = ellipse(simulation, QStringLiteral("E"));
        open(phantom);
        const QList<CItem*> others{phantomOf<CCylinderPhantom>(simulation, PHANTOM_TYPE_CYLINDER, "C"),
                                   phantomOf<CEllipsoidPhantom>(simulation, PHANTOM_TYPE_ELLIPSOID, "S"),
                                   phantomOf<CFanPhantom>(simulation, PHANTOM_TYPE_FAN, "F"),
                                   phantomOf<CRegionPhantom>(simulation, PHANTOM_TYPE_REGION, "R")};
        // Opening another kind of phantom must be ignored, so the dock keeps both the id and the
        // title of the ellipse.
        for (CItem* other : others) {
            open(other);
            QCOMPARE(m_dock->getCurrentItemId(), phantom->getItemId());
            QCOMPARE(m_dock->windowTitle(), QStringLiteral("Phantom: E"));
        }
        // Moves B away from 1, so that the 1.0 expected after the deletion cannot be a value left
        // over from the phantom.
        ui()->m_pBE->setValue(4);
        selectOnly(simulation, m_view, {selectableOf(phantom)});
        simulation->deleteSelected(m_view);
        QCOMPARE(ui()->m_pA1E->text(), QString());
        QCOMPARE(ui()->m_pA2E->text(), QString());
        QCOMPARE(ui()->m_pBE->value(), 1.0);
        QCOMPARE(ui()->m_pAngleE->value(), 0.0);
        QCOMPARE(ui()->m_pSpanE->value(), 1.0);
        for (QWidget* widget : ui()->editors())
            QVERIFY2(!widget->isEnabled(), qPrintable(widget->objectName()));
        // A child of a disabled widget counts as disabled too, so this shows that the editors are
        // disabled one by one and not through a common parent.
        QVERIFY(ui()->m_pPic->isEnabled());
    }

    void dropsOnDropOnlyTables()
    {
        CNubraSimulation* simulation = newCase();
        CZone* wing = rowZone(simulation, m_dir.path(), 0, QStringLiteral("Wing"));
        CZone* fin = rowZone(simulation, m_dir.path(), 1, QStringLiteral("Fin"));
        CEllipsePhantom* phantom = ellipse(simulation, QStringLiteral("E"));
        open(phantom);
        // Table 0 is the kill table and gets Wing; table 1 is the revive table and gets Fin.
        // Different zones reveal a drop that lands in the wrong table.
        for (qint64 table : {0, 1}) {
            CIdDragPayload drag;
            drag.m_nSimulationId = simulation->getId();
            drag.m_itemIdList = {(table == 0 ? wing : fin)->getItemId()};
            drag.m_categoryList = {128};
            drag.m_selectableIdList = {0};
            // The test owns the mime data and lends it to the dock for the call only.
            std::unique_ptr<QMimeData> data(drag.toMimeData());
            m_dock->handleMimeData(table, data.get());
        }
        QCOMPARE(rows(form()->m_pKillTable), QStringList{"Wing"});
        QCOMPARE(rows(form()->m_pReviveTable), QStringList{"Fin"});
        // Checks the phantom as well as the table, so a row that is shown but not stored would
        // fail.
        QCOMPARE(phantom->getSubjectIdList(PHANTOM_ACTION_REVIVE), QVector<qint64>{fin->getItemId()});
    }

    // Makes the edits through the dock's widgets and drop handler, then compares the exported text
    // as a whole, so a changed space or digit fails too.
    void goldenBlock()
    {
        CNubraSimulation* simulation = newCase();
        CZone* wing = rowZone(simulation, m_dir.path(), 0, QStringLiteral("Wing"));
        CEllipsePhantom* phantom = ellipse(simulation, QStringLiteral("Disc"));
        open(phantom);
        type(ui()->m_pA1E, QStringLiteral("-1 0.5 0"));
        type(ui()->m_pA2E, QStringLiteral("3,0.5,0"));
        ui()->m_pBE->setValue(0.75);
        ui()->m_pAngleE->setValue(30);
        ui()->m_pSpanE->setValue(-0.4);
        form()->m_pExternalCB->setCurrentIndex(1);
        CIdDragPayload drag;
        drag.m_nSimulationId = simulation->getId();
        drag.m_itemIdList = {wing->getItemId()};
        drag.m_categoryList = {128};
        drag.m_selectableIdList = {0};
        std::unique_ptr<QMimeData> data(drag.toMimeData());
        m_dock->handleMimeData(0, data.get());
        // A click toggles the box, so the result depends on the state that opening the phantom
        // left it in.
        QTest::mouseClick(form()->m_pInitialParameterCB, Qt::LeftButton);
        type(form()->m_pWE, QStringLiteral("2.5"));

        simulation->setInputFileNumber(3, 2001);
        QString text;
        QTextStream stream(&text);
        QVERIFY(phantom->exportInputFile(stream, {}));
        stream.flush();
        // Text mode turns Windows line ends into plain newlines, so the comparison holds however
        // the file was checked out.
        QFile golden(kDataDir + QStringLiteral("ellipse_dock_block.txt"));
        QVERIFY(golden.open(QIODevice::ReadOnly | QIODevice::Text));
        QCOMPARE(text, QString::fromUtf8(golden.readAll()));
    }
};

} // namespace tst_ellipse_dock

using tst_ellipse_dock::TestEllipseDock;
// Supplies main() with one test object. The moc include after it is needed because a class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestEllipseDock)
#include "tst_ellipse_dock.moc"
