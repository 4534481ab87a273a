// The ellipsoid dock on real Nubra cases: its form, B on the first fill, the
// initial-value editors with the check box off, the cleared panel, an A2
// pick, a kill row dragged to revive, and the input-file block that the
// edits leave.
#include "dialogs/iddragpayload.h"
#include "dialogs/lineedit.h"
#include "dialogs/tablewidget.h"
#include "io/dataservices.h"
#include "modules/nubra/docks/phantoms/ellipsedatadock.h"
#include "modules/nubra/items/ellipsephantom.h"
#include "modules/nubra/docks/phantoms/ellipsoiddatadock.h"
#include "modules/nubra/items/ellipsoidphantom.h"
#include "modules/nubra/docks/phantoms/ellipsedatadockform.h"
#include "modules/nubra/docks/phantoms/phantomdatadockform.h"
#include "selectables/selectablemanager.h"
#include "simulation/widgetmanager.h"
#include "support/documentguirecorder.h"
#include "support/nubracase.h"
#include "support/phantomdockcase.h"
#include "support/selectioncase.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace tst_ellipsoid_dock {

using namespace phantomdockcase;
using namespace selectioncase;

// The macro must expand to a string literal, since it is joined at compile time with the path
// after it. The golden file is thus found whatever the working directory is.
const QString kDataDir = QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/nubra/data/");

// Each test starts with a fresh dock from init() and opens cases of its own through newCase(). The
// window, the directory and the view counter live for the whole run. The usual path is newCase(),
// ellipsoid(), open(), then edits through the form's widgets and checks on both the phantom and
// the undo count.
class TestEllipsoidDock : public QObject
{
    Q_OBJECT

    // Answers the case's questions Yes.
    CDocumentGuiRecorder m_answers;

    CPickWindow m_window;
    std::unique_ptr<CEllipsoidDataDock> m_dock;
    QTemporaryDir m_dir;
    // Incremented before use, so the first case gets view 9601 and no two cases of this run share
    // a view id.
    qint64 m_view = 9600;

    Ui_CEllipseDataDock* ui() const { return m_dock->getForm(); }
    Ui_CPhantomDataDock* form() const { return m_dock->getPhantomForm(); }
    // The case is made active for its view and the window reports that same view, so both must be
    // set together. Calling this again moves m_view on, after which selectableOf() looks in the
    // new view.
    CNubraSimulation* newCase()
    {
        CNubraSimulation* simulation = registeredCase(++m_view);
        SimulationManager()->setActiveSimulationId(m_view, simulation->getId());
        m_window.m_nActiveView = m_view;
        return simulation;
    }
    CEllipsoidPhantom* ellipsoid(CNubraSimulation* simulation, const QString& name)
    {
        return phantomOf<CEllipsoidPhantom>(simulation, PHANTOM_TYPE_ELLIPSOID, name);
    }
    // Looks in the view of the latest case, so it suits items of that case and not of an earlier
    // one.
    ISelectable* selectableOf(CItem* item) const { return item->getMainSelectable(m_view); }
    void open(CItem* phantom) { m_dock->SlotSelectableDoubleClicked(selectableOf(phantom)); }
    // Table 0 is the kill table and table 1 the revive table. The three lists run in parallel:
    // entry i of each describes the same item, so they must have equal length. The payload passes
    // through real mime data, which the test owns and the dock only reads during the call.
    void drop(qint64 table, qint64 simulation, const QVector<qint64>& ids)
    {
        CIdDragPayload drag;
        drag.m_nSimulationId = simulation;
        drag.m_itemIdList = ids;
        drag.m_categoryList = QVector<qint64>(ids.size(), 128);
        drag.m_selectableIdList = QVector<qint64>(ids.size(), 0);
        std::unique_ptr<QMimeData> data(drag.toMimeData());
        m_dock->handleMimeData(table, data.get());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Writes the grid data that rowZone() later takes from the same directory, so it has to
        // come before any test. A failure here makes QtTest skip the test functions.
        QVERIFY(writeRow(m_dir.path()));
        installDataServices();
        installNubraModule();
        qRegisterMetaType<ISelectable*>();
        WidgetManager()->addWidget(&m_window, WIDGET_MAIN_WINDOW);
        m_answers.m_answer = true;
    }
    void cleanupTestCase()
    {
        // The manager was given the address of a member, so the window is taken out before this
        // object is destroyed.
        WidgetManager()->removeWidget(&m_window);
    }
    void init()
    {
        m_dock = std::make_unique<CEllipsoidDataDock>();
        // Passes deletions on to the dock. fillParametersAndClear() deletes the shown phantom and
        // expects the panel to empty without a further call.
        connect(SelectableManager(), SIGNAL(SignalSelectableDeleted(ISelectable*)), m_dock.get(),
                SLOT(SlotSelectableDeleted(ISelectable*)));
        // Keeps the receiver the dock asks for, so that a test can see a pick end as a null
        // pointer. The connection ends with the dock, which cleanup() destroys while this object
        // still lives.
        connect(m_dock.get(), &CDockWidget::SignalMouseClickReceiver,
                [this](IMouseClickReceiver* receiver) { m_window.m_pReceiver = receiver; });
    }
    // The receiver is cleared first because it may point at the dock. The dock goes before the
    // views, so taking down the cases no longer reaches its slots.
    void cleanup()
    {
        m_window.m_pReceiver = nullptr;
        m_dock.reset();
        removeAllViews();
    }

    void formAndKinds()
    {
        QCOMPARE(m_dock->objectName(), QStringLiteral("CEllipsoidDataDock"));
        QCOMPARE(m_dock->size(), QSize(368, 574));
        // The form type is shared with the ellipse dock. Here the angle and span editors are null
        // pointers, so shared code has to test them before use.
        QVERIFY(!ui()->m_pAngleE);
        QVERIFY(!ui()->m_pSpanE);
        QCOMPARE(ui()->m_pA1E->placeholderText(), QString());
        QCOMPARE(ui()->m_pPic->size(), QSize(200, 137));
        QVERIFY(!ui()->m_pPic->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(form()->m_pKillTable->dragDropMode(), QAbstractItemView::DragDrop);

        // An ellipse leaves the ellipsoid dock as it was, and the other way round.
        CNubraSimulation* simulation = newCase();
        CEllipsoidPhantom* phantom = ellipsoid(simulation, QStringLiteral("S"));
        auto* flat = phantomOf<CEllipsePhantom>(simulation, PHANTOM_TYPE_ELLIPSE, QStringLiteral("E"));
        open(phantom);
        open(flat);
        QCOMPARE(m_dock->getCurrentItemId(), phantom->getItemId());
        // This second dock is local and is destroyed on return, before cleanup() removes the views
        // and their selectables.
        CEllipseDataDock ellipseDock;
        ellipseDock.SlotSelectableDoubleClicked(selectableOf(flat));
        ellipseDock.SlotSelectableDoubleClicked(selectableOf(phantom));
        QCOMPARE(ellipseDock.getCurrentItemId(), flat->getItemId());
    }

    void fillParametersAndClear()
    {
        CNubraSimulation* simulation = newCase();
        CEllipsoidPhantom* phantom = ellipsoid(simulation, QStringLiteral("S"));
        // Set before the dock opens, so the 500 in the editor can only come from the first fill.
        // The step follows the value: 50 is a tenth of 500.
        phantom->setB(500);
        open(phantom);
        QCOMPARE(ui()->m_pBE->value(), 500.0);
        QCOMPARE(ui()->m_pBE->singleStep(), 50.0);
        const int steps = undoCount(simulation);
        // Leaving the editor without a change must not add an undo step.
        emit ui()->m_pBE->editingFinished();
        QCOMPARE(undoCount(simulation), steps);
        // With "Initialize Parameters" off all seven editors are disabled.
        QVERIFY(!form()->m_pInitialParameterCB->isChecked());
        for (QWidget* edit : {form()->m_pGasFractionE, form()->m_pVaporFractionE, form()->m_pUE})
            QVERIFY(!edit->isEnabled());
        QTest::mouseClick(form()->m_pInitialParameterCB, Qt::LeftButton);
        QVERIFY(form()->m_pGasFractionE->isEnabled());
        QVERIFY(form()->m_pVaporFractionE->isEnabled());

        // deleteSelected() works on the selection of the view, so the phantom has to be selected
        // first.
        selectOnly(simulation, m_view, {selectableOf(phantom)});
        simulation->deleteSelected(m_view);
        QCOMPARE(ui()->m_pA1E->text(), QString());
        QCOMPARE(ui()->m_pA2E->text(), QString());
        // The cleared panel shows 1 for B, not 0 and not the 500 of the deleted phantom.
        QCOMPARE(ui()->m_pBE->value(), 1.0);
        for (QWidget* widget : ui()->editors())
            QVERIFY2(!widget->isEnabled(), qPrintable(widget->objectName()));
    }

    void pickAndDrag()
    {
        CNubraSimulation* simulation = newCase();
        CZone* wing = rowZone(simulation, m_dir.path(), 0, QStringLiteral("Wing"));
        CEllipsoidPhantom* phantom = ellipsoid(simulation, QStringLiteral("S"));
        open(phantom);
        int steps = undoCount(simulation);
        // The button arms a pick for A2, and the next click handed to the dock supplies the point.
        QTest::mouseClick(ui()->m_pA2B, Qt::LeftButton);
        m_dock->handleMouseClick(DVector3D(2.5, 0.123456789, 1), IVector3D(0, 0, 0));
        // The editor shows six significant digits, 0.123457, while the phantom keeps the full
        // 0.123456789. The text must therefore not be read back as the stored value.
        QCOMPARE(ui()->m_pA2E->text(), QStringLiteral("2.5 0.123457 1"));
        QCOMPARE(phantom->getA2().y, 0.123456789);
        QCOMPARE(undoCount(simulation), ++steps);
        // One click ends the pick: the target returns to -1 and the receiver is released.
        QCOMPARE(m_dock->getPickTarget(), qint64(-1));
        QVERIFY(!m_window.m_pReceiver);

        drop(0, simulation->getId(), {wing->getItemId()});
        // Counted again after the drop, so that only the drag from kill to revive is measured.
        steps = undoCount(simulation);
        std::unique_ptr<QMimeData> dragged(m_dock->supplyTableMimeData(0, selectRows(form()->m_pKillTable, {"Wing"})));
        QVERIFY(dragged);
        m_dock->handleMimeData(1, dragged.get());
        // Moving the row takes the zone out of one role and puts it in the other, yet undo sees a
        // single step.
        QCOMPARE(undoCount(simulation), steps + 1);
        QVERIFY(phantom->getSubjectIdList(PHANTOM_ACTION_KILL).isEmpty());
        QCOMPARE(phantom->getSubjectIdList(PHANTOM_ACTION_REVIVE), QVector<qint64>{wing->getItemId()});
        QCOMPARE(rows(form()->m_pReviveTable), QStringList{"Wing"});
    }

    void goldenBlock()
    {
        CNubraSimulation* simulation = newCase();
        CZone* wing = rowZone(simulation, m_dir.path(), 0, QStringLiteral("Wing"));
        CZone* tail = rowZone(simulation, m_dir.path(), 1, QStringLiteral("Tail"));
        CEllipsoidPhantom* phantom = ellipsoid(simulation, QStringLiteral("Pod"));
        open(phantom);
        // The two points are typed with different separators, spaces here and commas below, and
        // both must be accepted.
        type(ui()->m_pA1E, QStringLiteral("0 -2 1"));
        type(ui()->m_pA2E, QStringLiteral("0, 2, 1"));
        ui()->m_pBE->setValue(0.6);
        drop(0, simulation->getId(), {wing->getItemId()});
        drop(1, simulation->getId(), {tail->getItemId()});
        // Has to come before the values below, because their editors take input only while the box
        // is on.
        QTest::mouseClick(form()->m_pInitialParameterCB, Qt::LeftButton);
        type(form()->m_pTE, QStringLiteral("300"));
        type(form()->m_pGasFractionE, QStringLiteral("0.2"));

        simulation->setInputFileNumber(3, 2001);
        QString text;
        QTextStream stream(&text);
        QVERIFY(phantom->exportInputFile(stream, {}));
        stream.flush();
        // The whole block is compared, so any change to the exported text, spacing included, needs
        // this file changed as well. Text mode turns Windows line ends into plain newlines before
        // the comparison.
        QFile golden(kDataDir + QStringLiteral("ellipsoid_dock_block.txt"));
        QVERIFY(golden.open(QIODevice::ReadOnly | QIODevice::Text));
        QCOMPARE(text, QString::fromUtf8(golden.readAll()));
    }
};

} // namespace tst_ellipsoid_dock

using tst_ellipsoid_dock::TestEllipsoidDock;
// Supplies main() with a QApplication, which the widgets need. The .moc include below it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestEllipsoidDock)
#include "tst_ellipsoid_dock.moc"
