// The ellipse, ellipsoid and region docks on real Nubra cases. One table of
// the three: the form (name, size, picture) and the input-file block that
// the edits leave. The ellipse's Geometry page: the first fill of wide
// values, boxes left untouched, steps and the angle's limit, the axis ends
// typed and picked, the cleared panel, its drop-only tables. The
// ellipsoid's: B on the first fill, the initial-value editors with the
// check box off, the cleared panel, an A2 pick, a kill row dragged to
// revive. The region's: corners typed (open sides, letters, "nan",
// untouched editors keeping their stored digits) and picked, binding and
// names, its kill and revive tables.
#include "dialogs/iddragpayload.h"
#include "dialogs/lineedit.h"
#include "dialogs/tablewidget.h"
#include "io/dataservices.h"
#include "modules/nubra/docks/phantoms/ellipsedatadock.h"
#include "modules/nubra/docks/phantoms/ellipsedatadockform.h"
#include "modules/nubra/docks/phantoms/ellipsoiddatadock.h"
#include "modules/nubra/docks/phantoms/phantomdatadockform.h"
#include "modules/nubra/docks/phantoms/regiondatadock.h"
#include "modules/nubra/docks/phantoms/regiondatadockform.h"
#include "modules/nubra/items/cylinderphantom.h"
#include "modules/nubra/items/ellipsephantom.h"
#include "modules/nubra/items/ellipsoidphantom.h"
#include "modules/nubra/items/fanphantom.h"
#include "modules/nubra/items/regionphantom.h"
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
#include <QDoubleSpinBox>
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

#include <limits>
#include <memory>

namespace tst_ellipse_and_region_docks {

using namespace phantomdockcase;
using namespace selectioncase;

const QString kDataDir = QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/nubra/data/");
// Stands for a coordinate without a limit. A region's corner editor shows it as an empty field,
// and emptying the field stores it.
const double kOpen = CPhantom::UnsetValue;

// One of the three docks: how to make it, what its form shows, and the edits
// of a phantom in a case with the zones Wing and Tail that leave the golden
// input-file block.
struct SShapeDock
{
    // Returns a new dock that the caller owns; the tests pass it straight to setDock(). The
    // members are plain function pointers, so the lambdas that fill them cannot capture anything.
    CPhantomDataDock* (*make)();
    const char* name;
    QSize size;
    QSize picture;
    CItem* (*create)(CNubraSimulation* simulation);
    // Takes the dock with the phantom already open in it, since the edits go to whatever the dock
    // shows. The simulation id is needed for the payloads of dropped zones.
    void (*edit)(CPhantomDataDock* dock, qint64 simulation, CZone* wing, CZone* tail);
    // A file name below kDataDir.
    const char* golden;
};

// Opens the phantom as a double-click on it would. It needs the view that the phantom's case was
// registered under.
void open(CPhantomDataDock* dock, CItem* phantom, qint64 view)
{
    dock->SlotSelectableDoubleClicked(phantom->getMainSelectable(view));
}

// Builds a payload without selectable ids, unlike dropZones() below. ids and masks run in
// parallel, one category mask for each item id.
CIdDragPayload payloadOf(qint64 tag, qint64 simulation, const QVector<qint64>& ids, const QVector<qint64>& masks)
{
    CIdDragPayload payload;
    payload.m_nSourceTag = tag;
    payload.m_nSimulationId = simulation;
    payload.m_itemIdList = ids;
    payload.m_categoryList = masks;
    payload.m_nListCount = 2;
    return payload;
}

// Table 0 is the kill table and table 1 the revive table. The mime data is owned here and
// destroyed once the dock has handled the drop.
void drop(CPhantomDataDock* dock, qint64 table, const CIdDragPayload& payload)
{
    std::unique_ptr<QMimeData> data(payload.toMimeData());
    dock->handleMimeData(table, data.get());
}

// The zones dropped as the tree drags them: one selectable each.
void dropZones(CPhantomDataDock* dock, qint64 table, qint64 simulation, const QVector<qint64>& ids)
{
    CIdDragPayload drag;
    drag.m_nSimulationId = simulation;
    drag.m_itemIdList = ids;
    // One category and one selectable for each id: two ids give {128, 128} and {0, 0}. Lists of
    // another length would no longer match the items.
    drag.m_categoryList = QVector<qint64>(ids.size(), 128);
    drag.m_selectableIdList = QVector<qint64>(ids.size(), 0);
    drop(dock, table, drag);
}

// The entries follow the order of the struct's members, so the first pair of numbers is the dock's
// size and the second the picture's. The cast in the first lambda gives it the return type that
// the function pointer asks for.
const SShapeDock kEllipse{
    [] { return static_cast<CPhantomDataDock*>(new CEllipseDataDock); }, "CEllipseDataDock", {319, 806}, {200, 90},
    [](CNubraSimulation* simulation) -> CItem* {
        return phantomOf<CEllipsePhantom>(simulation, PHANTOM_TYPE_ELLIPSE, QStringLiteral("Disc"));
    },
    [](CPhantomDataDock* dock, qint64 simulation, CZone* wing, CZone*) {
        Ui_CEllipseDataDock* ui = static_cast<CEllipseDataDock*>(dock)->getForm();
        Ui_CPhantomDataDock* form = dock->getPhantomForm();
        // The two ends use the two accepted ways of writing a point, spaces here and commas below.
        type(ui->m_pA1E, QStringLiteral("-1 0.5 0"));
        type(ui->m_pA2E, QStringLiteral("3,0.5,0"));
        ui->m_pBE->setValue(0.75);
        ui->m_pAngleE->setValue(30);
        // A negative span is within the box's range, which goes down to the lowest double.
        ui->m_pSpanE->setValue(-0.4);
        form->m_pExternalCB->setCurrentIndex(1);
        // The ellipse's block has a kill zone and no revive zone, which is why the last parameter
        // has no name.
        dropZones(dock, 0, simulation, {wing->getItemId()});
        // Ticked before anything is typed into the initial values, whose editors are disabled
        // until then.
        QTest::mouseClick(form->m_pInitialParameterCB, Qt::LeftButton);
        type(form->m_pWE, QStringLiteral("2.5"));
    },
    "ellipse_dock_block.txt"};

const SShapeDock kEllipsoid{
    [] { return static_cast<CPhantomDataDock*>(new CEllipsoidDataDock); }, "CEllipsoidDataDock", {368, 574},
    {200, 137},
    [](CNubraSimulation* simulation) -> CItem* {
        return phantomOf<CEllipsoidPhantom>(simulation, PHANTOM_TYPE_ELLIPSOID, QStringLiteral("Pod"));
    },
    [](CPhantomDataDock* dock, qint64 simulation, CZone* wing, CZone* tail) {
        // The ellipsoid dock uses the ellipse's form type, but its angle and span members are
        // null. These edits therefore keep to the two axis ends and B.
        Ui_CEllipseDataDock* ui = static_cast<CEllipsoidDataDock*>(dock)->getForm();
        Ui_CPhantomDataDock* form = dock->getPhantomForm();
        type(ui->m_pA1E, QStringLiteral("0 -2 1"));
        type(ui->m_pA2E, QStringLiteral("0, 2, 1"));
        ui->m_pBE->setValue(0.6);
        dropZones(dock, 0, simulation, {wing->getItemId()});
        dropZones(dock, 1, simulation, {tail->getItemId()});
        QTest::mouseClick(form->m_pInitialParameterCB, Qt::LeftButton);
        type(form->m_pTE, QStringLiteral("300"));
        type(form->m_pGasFractionE, QStringLiteral("0.2"));
    },
    "ellipsoid_dock_block.txt"};

const SShapeDock kRegion{
    [] { return static_cast<CPhantomDataDock*>(new CRegionDataDock); }, "CRegionDataDock", {362, 815}, {200, 120},
    [](CNubraSimulation* simulation) -> CItem* {
        return phantomOf<CRegionPhantom>(simulation, PHANTOM_TYPE_REGION, QStringLiteral("Box"));
    },
    [](CPhantomDataDock* dock, qint64 simulation, CZone* wing, CZone* tail) {
        Ui_CRegionDataDock* ui = static_cast<CRegionDataDock*>(dock)->getForm();
        Ui_CPhantomDataDock* form = dock->getPhantomForm();
        // On X the start is typed above the end, 4 against -1.5. Ymax and Zmin are left alone, so
        // the block also covers coordinates that were not edited.
        type(ui->m_pXminE, QStringLiteral("4"));
        type(ui->m_pXmaxE, QStringLiteral("-1.5"));
        type(ui->m_pYminE, QStringLiteral("0.25"));
        type(ui->m_pZmaxE, QStringLiteral("1e5"));
        form->m_pExternalCB->setCurrentIndex(1);
        // These zones arrive without selectable ids, so the region's block also covers that kind
        // of payload.
        drop(dock, 0, payloadOf(-1, simulation, {wing->getItemId()}, {128}));
        drop(dock, 1, payloadOf(-1, simulation, {tail->getItemId()}, {128}));
        QTest::mouseClick(form->m_pInitialParameterCB, Qt::LeftButton);
        type(form->m_pVE, QStringLiteral("-3"));
        type(form->m_pPE, QStringLiteral("2e5"));
    },
    "region_dock_block.txt"};

} // namespace tst_ellipse_and_region_docks

// The declaration has to stand outside any namespace and before the first addColumn or QFETCH with
// this type, so the namespace is closed for it and opened again below.
Q_DECLARE_METATYPE(const tst_ellipse_and_region_docks::SShapeDock*)

namespace tst_ellipse_and_region_docks {

// There is no init() here: each test chooses its dock through setDock() or makeDock(), and
// cleanup() destroys it. The tests named in pairs with _data run once for each row of their table.
class TestEllipseAndRegionDocks : public QObject
{
    Q_OBJECT

    // Answers the case's questions Yes.
    CDocumentGuiRecorder m_answers;

    CPickWindow m_window;
    // Held as the base class, because the shared tests work on whichever of the three docks they
    // were given. ellipseForm() and regionForm() go back to the real class.
    std::unique_ptr<CPhantomDataDock> m_dock;
    QTemporaryDir m_dir;
    // The view of the latest case, raised by newCase() before use. open() and selectableOf() read
    // it, so a test that goes back to an earlier case has to set it back first.
    qint64 m_view = 9100;

    // The dock a test works on, made new for it and connected as the module
    // connects it.
    void setDock(CPhantomDataDock* dock)
    {
        // Takes ownership. A dock held before is destroyed here, and its connections go with it.
        m_dock.reset(dock);
        // This connection tells the dock that its phantom is gone. The tests of the cleared panel
        // depend on it, since they delete through the simulation and never call the dock.
        connect(SelectableManager(), SIGNAL(SignalSelectableDeleted(ISelectable*)), m_dock.get(),
                SLOT(SlotSelectableDeleted(ISelectable*)));
        // The window keeps the receiver that the dock last announced, null once a pick is over.
        connect(m_dock.get(), &CDockWidget::SignalMouseClickReceiver,
                [this](IMouseClickReceiver* receiver) { m_window.m_pReceiver = receiver; });
    }
    template <class Dock>
    void makeDock()
    {
        setDock(new Dock);
    }
    // Serves the ellipsoid tests as well, so the ellipsoid dock has to count as a CEllipseDataDock
    // for Qt. For a region dock the cast gives null, so this must not be called there.
    Ui_CEllipseDataDock* ellipseForm() const { return qobject_cast<CEllipseDataDock*>(m_dock.get())->getForm(); }
    Ui_CRegionDataDock* regionForm() const { return qobject_cast<CRegionDataDock*>(m_dock.get())->getForm(); }
    Ui_CPhantomDataDock* form() const { return m_dock->getPhantomForm(); }
    // View, active simulation and window are set together, so that a double-click, a deletion and
    // a pick in a test all concern the same case.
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
    CEllipsoidPhantom* ellipsoid(CNubraSimulation* simulation, const QString& name)
    {
        return phantomOf<CEllipsoidPhantom>(simulation, PHANTOM_TYPE_ELLIPSOID, name);
    }
    CRegionPhantom* region(CNubraSimulation* simulation, const QString& name)
    {
        return phantomOf<CRegionPhantom>(simulation, PHANTOM_TYPE_REGION, name);
    }
    ISelectable* selectableOf(CItem* item) const { return item->getMainSelectable(m_view); }
    // The qualified name is needed because this member hides the free function of the same name.
    void open(CItem* phantom) { tst_ellipse_and_region_docks::open(m_dock.get(), phantom, m_view); }
    void dropZones(qint64 table, qint64 simulation, const QVector<qint64>& ids)
    {
        tst_ellipse_and_region_docks::dropZones(m_dock.get(), table, simulation, ids);
    }
    // Sends the signal directly, so leaving a box can be tested without moving the keyboard focus.
    static void leave(QDoubleSpinBox* box) { emit box->editingFinished(); }
    static bool red(const QLineEdit* edit) { return edit->palette().color(QPalette::Text) == QColor(Qt::red); }
    // The six texts in the order Xmin, Ymin, Zmin, Xmax, Ymax, Zmax: corner 0 is the start and
    // corner 1 the end.
    QStringList corners() const
    {
        QStringList texts;
        for (int corner : {0, 1})
            for (CLineEdit* edit : regionForm()->cornerEditors(corner))
                texts << edit->text();
        return texts;
    }

    // The table behind both forms() and goldenBlocks(). The rows hold addresses of constants at
    // namespace level, which outlive the tests that fetch them.
    static void shapeDocks()
    {
        QTest::addColumn<const SShapeDock*>("shape");
        QTest::newRow("ellipse") << &kEllipse;
        QTest::newRow("ellipsoid") << &kEllipsoid;
        QTest::newRow("region") << &kRegion;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Fills the temporary folder whose path the later tests hand to rowZone(). If it fails,
        // QVERIFY leaves this function at once and the set-up below does not run.
        QVERIFY(writeRow(m_dir.path()));
        installDataServices();
        installNubraModule();
        qRegisterMetaType<ISelectable*>();
        WidgetManager()->addWidget(&m_window, WIDGET_MAIN_WINDOW);
        m_answers.m_answer = true;
    }
    void cleanupTestCase()
    {
        WidgetManager()->removeWidget(&m_window);
    }
    void cleanup()
    {
        // The window lets go of the dock before the dock is destroyed, and the views are removed
        // after it.
        m_window.m_pReceiver = nullptr;
        m_dock.reset();
        removeAllViews();
    }

    // ---- What the three share -----------------------------------------------

    void forms_data() { shapeDocks(); }
    void forms()
    {
        QFETCH(const SShapeDock*, shape);
        setDock(shape->make());
        QCOMPARE(m_dock->objectName(), QLatin1String(shape->name));
        QCOMPARE(m_dock->size(), shape->size);
        // Found by name, because the three docks have no common form type that holds the picture.
        auto* picture = m_dock->findChild<QLabel*>(QStringLiteral("m_pPic"));
        QVERIFY(picture);
        QCOMPARE(picture->size(), shape->picture);
        QVERIFY(!picture->pixmap(Qt::ReturnByValue).isNull());
    }

    void goldenBlocks_data() { shapeDocks(); }
    void goldenBlocks()
    {
        QFETCH(const SShapeDock*, shape);
        setDock(shape->make());
        CNubraSimulation* simulation = newCase();
        CZone* wing = rowZone(simulation, m_dir.path(), 0, QStringLiteral("Wing"));
        CZone* tail = rowZone(simulation, m_dir.path(), 1, QStringLiteral("Tail"));
        // The create functions return the general CItem, while the export belongs to CPhantom. A
        // failed cast gives null, which the next line catches.
        auto* phantom = dynamic_cast<CPhantom*>(shape->create(simulation));
        QVERIFY(phantom);
        // The phantom has to be open before the edits, since they reach it only through the dock.
        open(phantom);
        shape->edit(m_dock.get(), simulation->getId(), wing, tail);

        simulation->setInputFileNumber(3, 2001);
        QString text;
        QTextStream stream(&text);
        QVERIFY(phantom->exportInputFile(stream, {}));
        stream.flush();
        QFile golden(kDataDir + QLatin1String(shape->golden));
        QVERIFY(golden.open(QIODevice::ReadOnly | QIODevice::Text));
        // The whole text is compared, so a change in the order of lines or in spacing fails as
        // well as a wrong value.
        QCOMPARE(text, QString::fromUtf8(golden.readAll()));
    }

    // ---- The ellipse --------------------------------------------------------

    void ellipseFormAndTexts()
    {
        makeDock<CEllipseDataDock>();
        QCOMPARE(ellipseForm()->m_pAngleT->text(), QStringLiteral("Angle [deg]"));
        QCOMPARE(ellipseForm()->m_pA1E->placeholderText(), QStringLiteral("Not Set"));
        // Two full turns in total, from -360 to 360. ellipseStepsAndAngleLimit() checks what
        // happens at the upper end.
        QCOMPARE(ellipseForm()->m_pAngleE->minimum(), -360.0);
        QCOMPARE(ellipseForm()->m_pAngleE->maximum(), 360.0);
        for (QDoubleSpinBox* box : {ellipseForm()->m_pBE, ellipseForm()->m_pAngleE, ellipseForm()->m_pSpanE}) {
            QCOMPARE(box->decimals(), 6);
            QVERIFY(!box->keyboardTracking());
        }
        // The ellipse's tables take drops but start no drag. The ellipsoid's tables allow both, so
        // a row can be moved between them.
        for (CTableWidget* table : {form()->m_pKillTable, form()->m_pReviveTable})
            QCOMPARE(table->dragDropMode(), QAbstractItemView::DropOnly);
        // The point fields turn red exactly when the text is not a point.
        const QList<QPair<QString, bool>> texts{{"1 2 3", false}, {"1,2,3", false}, {"4", false},
                                                {"1 2 3 4", true},  {"a b c", true},  {"nan 0 0", true}};
        // One to three numbers make a point, with the absent ones taken as 0, so "4" is accepted.
        // Four numbers, letters and "nan" are refused.
        for (const auto& text : texts) {
            // Setting the text is enough to change the colour: no editing-finished is sent and no
            // phantom is open.
            ellipseForm()->m_pA1E->setText(text.first);
            QVERIFY2(red(ellipseForm()->m_pA1E) == text.second, qPrintable(text.first));
        }
    }

    void ellipseFirstFillAndUntouchedBoxes()
    {
        makeDock<CEllipseDataDock>();
        CNubraSimulation* simulation = newCase();
        CEllipsePhantom* phantom = ellipse(simulation, QStringLiteral("E"));
        // 150 and -2 lie outside the 0 to 99.99 that a QDoubleSpinBox has by default. They show
        // whole only if the ranges are widened before the values are set.
        phantom->setB(150);
        phantom->setSpan(-2);
        phantom->setA2(DVector3D(1.23456789, 0, 0));
        open(phantom);
        QCOMPARE(ellipseForm()->m_pBE->value(), 150.0);
        QCOMPARE(ellipseForm()->m_pSpanE->value(), -2.0);
        QCOMPARE(ellipseForm()->m_pSpanE->minimum(), std::numeric_limits<double>::lowest());
        // B steps by a tenth of its value, so 150 gives 15.
        QCOMPARE(ellipseForm()->m_pBE->singleStep(), 15.0);
        QCOMPARE(ellipseForm()->m_pA1E->text(), QStringLiteral("0 0 0"));
        const int steps = undoCount(simulation);
        for (QDoubleSpinBox* box : {ellipseForm()->m_pBE, ellipseForm()->m_pAngleE, ellipseForm()->m_pSpanE})
            leave(box);
        // The point that A1 already has, and A2's field left as shown.
        type(ellipseForm()->m_pA1E, QStringLiteral("0,0,0"));
        // The field shows 1.23457. Storing that text would lose the last digits of 1.23456789.
        emit ellipseForm()->m_pA2E->editingFinished();
        QCOMPARE(phantom->getA2().x, 1.23456789);
        QCOMPARE(undoCount(simulation), steps);

        // A stored B with more digits than the box shows stays.
        CEllipsePhantom* fine = ellipse(simulation, QStringLiteral("Fine"));
        fine->setB(0.1234567);
        open(fine);
        QCOMPARE(ellipseForm()->m_pBE->text(), QStringLiteral("0.123457"));
        leave(ellipseForm()->m_pBE);
        QCOMPARE(fine->getB(), 0.1234567);
        // The count is still the one from before the second ellipse was made, so making it,
        // setting its B and opening it must add no undo step either.
        QCOMPARE(undoCount(simulation), steps);
    }

    void ellipseStepsAndAngleLimit()
    {
        makeDock<CEllipseDataDock>();
        CNubraSimulation* simulation = newCase();
        CEllipsePhantom* phantom = ellipse(simulation, QStringLiteral("E"));
        phantom->setB(2);
        open(phantom);
        int steps = undoCount(simulation);
        ellipseForm()->m_pBE->setValue(3);
        QCOMPARE(phantom->getB(), 3.0);
        // The step follows the new value at once, from B = 3 to 0.3.
        QCOMPARE(ellipseForm()->m_pBE->singleStep(), 0.3);
        QCOMPARE(undoCount(simulation), ++steps);
        ellipseForm()->m_pAngleE->setValue(45);
        QCOMPARE(phantom->getAngleDeg(), 45.0);
        // The angle keeps a step of one degree at 45, where a tenth of the value would be 4.5.
        QCOMPARE(ellipseForm()->m_pAngleE->singleStep(), 1.0);
        const double spanStep = ellipseForm()->m_pSpanE->singleStep();
        ellipseForm()->m_pSpanE->setValue(-5);
        QCOMPARE(phantom->getSpan(), -5.0);
        // The span's step stays what it was before the edit, unlike B's.
        QCOMPARE(ellipseForm()->m_pSpanE->singleStep(), spanStep);
        steps += 2;
        QCOMPARE(undoCount(simulation), steps);

        // The up arrow at 360 changes nothing; at 359.5 it stores 360.
        ellipseForm()->m_pAngleE->setValue(360);
        // Counted again, because setting 360 was an edit of its own.
        steps = undoCount(simulation);
        ellipseForm()->m_pAngleE->stepUp();
        QCOMPARE(undoCount(simulation), steps);
        ellipseForm()->m_pAngleE->setValue(359.5);
        steps = undoCount(simulation);
        // The step of 1 would lead to 360.5. The box stops at its maximum of 360 and does not wrap
        // round, and since the value did change, that is one undo step.
        ellipseForm()->m_pAngleE->stepUp();
        QCOMPARE(phantom->getAngleDeg(), 360.0);
        QCOMPARE(undoCount(simulation), steps + 1);
    }

    void ellipsePointsPicked()
    {
        makeDock<CEllipseDataDock>();
        CNubraSimulation* simulation = newCase();
        CEllipsePhantom* phantom = ellipse(simulation, QStringLiteral("E"));
        open(phantom);
        const int steps = undoCount(simulation);
        QTest::mouseClick(ellipseForm()->m_pA1B, Qt::LeftButton);
        // The second button takes over the pending pick. Target 0, the first end, is dropped for
        // target 1, so the click below moves A2 and leaves A1 alone.
        QTest::mouseClick(ellipseForm()->m_pA2B, Qt::LeftButton);
        QCOMPARE(m_dock->getPickTarget(), qint64(1));
        QCOMPARE(m_window.m_pReceiver, static_cast<IMouseClickReceiver*>(m_dock.get()));
        m_dock->handleMouseClick(DVector3D(4, 1.23456789, -2), IVector3D(1, 1, 1));
        QCOMPARE(ellipseForm()->m_pA2E->text(), QStringLiteral("4 1.23457 -2"));
        QCOMPARE(ellipseForm()->m_pA1E->text(), QStringLiteral("0 0 0"));
        QCOMPARE(phantom->getA2().y, 1.23456789);
        QCOMPARE(phantom->getA1().x, 0.0);
        // One picked point is one undo step, although it sets three coordinates.
        QCOMPARE(undoCount(simulation), steps + 1);
        // -1 means that no pick is waiting. The receiver has to go at the same time, or the next
        // click in the view would still reach the dock.
        QCOMPARE(m_dock->getPickTarget(), qint64(-1));
        QVERIFY(!m_window.m_pReceiver);
        // Typed A1 with commas; letters store nothing.
        type(ellipseForm()->m_pA1E, QStringLiteral("-1,0.5"));
        // Two numbers were typed, so z becomes 0.
        QVERIFY(phantom->getA1() == DVector3D(-1, 0.5, 0));
        type(ellipseForm()->m_pA1E, QStringLiteral("x y z"));
        QVERIFY(phantom->getA1() == DVector3D(-1, 0.5, 0));
        // The pick and the first typed point make two steps; "x y z" adds none.
        QCOMPARE(undoCount(simulation), steps + 2);
    }

    void ellipseOtherKindsAndClearedPanel()
    {
        makeDock<CEllipseDataDock>();
        CNubraSimulation* simulation = newCase();
        CEllipsePhantom* phantom = ellipse(simulation, QStringLiteral("E"));
        open(phantom);
        // One phantom of each other kind in the same case. A double-click on any of them must
        // leave the dock on the ellipse it already shows.
        const QList<CItem*> others{phantomOf<CCylinderPhantom>(simulation, PHANTOM_TYPE_CYLINDER, "C"),
                                   phantomOf<CEllipsoidPhantom>(simulation, PHANTOM_TYPE_ELLIPSOID, "S"),
                                   phantomOf<CFanPhantom>(simulation, PHANTOM_TYPE_FAN, "F"),
                                   phantomOf<CRegionPhantom>(simulation, PHANTOM_TYPE_REGION, "R")};
        for (CItem* other : others) {
            open(other);
            QCOMPARE(m_dock->getCurrentItemId(), phantom->getItemId());
            QCOMPARE(m_dock->windowTitle(), QStringLiteral("Phantom: E"));
        }
        // Moves B away from 1, so that the 1 found after the deletion has to come from clearing
        // the panel and not from the last value shown.
        ellipseForm()->m_pBE->setValue(4);
        // deleteSelected() works on the selection of the view, so the phantom is selected first.
        // The dock then hears of the deletion through the connection made in setDock().
        selectOnly(simulation, m_view, {selectableOf(phantom)});
        simulation->deleteSelected(m_view);
        QCOMPARE(ellipseForm()->m_pA1E->text(), QString());
        QCOMPARE(ellipseForm()->m_pA2E->text(), QString());
        QCOMPARE(ellipseForm()->m_pBE->value(), 1.0);
        QCOMPARE(ellipseForm()->m_pAngleE->value(), 0.0);
        QCOMPARE(ellipseForm()->m_pSpanE->value(), 1.0);
        for (QWidget* widget : ellipseForm()->editors())
            QVERIFY2(!widget->isEnabled(), qPrintable(widget->objectName()));
        // The picture is not one of editors() and stays enabled when they are switched off.
        QVERIFY(ellipseForm()->m_pPic->isEnabled());
    }

    void ellipseDropsOnDropOnlyTables()
    {
        makeDock<CEllipseDataDock>();
        CNubraSimulation* simulation = newCase();
        CZone* wing = rowZone(simulation, m_dir.path(), 0, QStringLiteral("Wing"));
        CZone* fin = rowZone(simulation, m_dir.path(), 1, QStringLiteral("Fin"));
        CEllipsePhantom* phantom = ellipse(simulation, QStringLiteral("E"));
        open(phantom);
        dropZones(0, simulation->getId(), {wing->getItemId()});
        dropZones(1, simulation->getId(), {fin->getItemId()});
        // Each zone must land in the table it was dropped on, 0 for kill and 1 for revive, and not
        // in both.
        QCOMPARE(rows(form()->m_pKillTable), QStringList{"Wing"});
        QCOMPARE(rows(form()->m_pReviveTable), QStringList{"Fin"});
        QCOMPARE(phantom->getSubjectIdList(PHANTOM_ACTION_REVIVE), QVector<qint64>{fin->getItemId()});
    }

    // ---- The ellipsoid ------------------------------------------------------

    void ellipsoidFormAndKinds()
    {
        makeDock<CEllipsoidDataDock>();
        // The form type is shared with the ellipse, and null members mark what an ellipsoid does
        // not have. Code that serves both docks has to test these two before using them.
        QVERIFY(!ellipseForm()->m_pAngleE);
        QVERIFY(!ellipseForm()->m_pSpanE);
        QCOMPARE(ellipseForm()->m_pA1E->placeholderText(), QString());
        QCOMPARE(form()->m_pKillTable->dragDropMode(), QAbstractItemView::DragDrop);

        // An ellipse leaves the ellipsoid dock as it was, and the other way round.
        CNubraSimulation* simulation = newCase();
        CEllipsoidPhantom* phantom = ellipsoid(simulation, QStringLiteral("S"));
        auto* flat = phantomOf<CEllipsePhantom>(simulation, PHANTOM_TYPE_ELLIPSE, QStringLiteral("E"));
        open(phantom);
        open(flat);
        QCOMPARE(m_dock->getCurrentItemId(), phantom->getItemId());
        // A second dock beside m_dock, made without setDock(), so it is connected neither to the
        // selectable manager nor to the window. It is destroyed when this test returns, before
        // cleanup() removes the views.
        CEllipseDataDock ellipseDock;
        ellipseDock.SlotSelectableDoubleClicked(selectableOf(flat));
        // The ellipse dock is already bound to the ellipse and has to stay with it when the
        // ellipsoid is double-clicked.
        ellipseDock.SlotSelectableDoubleClicked(selectableOf(phantom));
        QCOMPARE(ellipseDock.getCurrentItemId(), flat->getItemId());
    }

    void ellipsoidFillParametersAndClear()
    {
        makeDock<CEllipsoidDataDock>();
        CNubraSimulation* simulation = newCase();
        CEllipsoidPhantom* phantom = ellipsoid(simulation, QStringLiteral("S"));
        phantom->setB(500);
        open(phantom);
        QCOMPARE(ellipseForm()->m_pBE->value(), 500.0);
        // A tenth of 500, the same rule as in the ellipse's dock.
        QCOMPARE(ellipseForm()->m_pBE->singleStep(), 50.0);
        const int steps = undoCount(simulation);
        emit ellipseForm()->m_pBE->editingFinished();
        // The box was filled but not edited, so leaving it must not store anything.
        QCOMPARE(undoCount(simulation), steps);
        // With "Initialize Parameters" off all seven editors are disabled.
        QVERIFY(!form()->m_pInitialParameterCB->isChecked());
        for (QWidget* edit : {form()->m_pGasFractionE, form()->m_pVaporFractionE, form()->m_pUE})
            QVERIFY(!edit->isEnabled());
        QTest::mouseClick(form()->m_pInitialParameterCB, Qt::LeftButton);
        QVERIFY(form()->m_pGasFractionE->isEnabled());
        QVERIFY(form()->m_pVaporFractionE->isEnabled());

        // Selected first, because the deletion takes whatever is selected in the view.
        selectOnly(simulation, m_view, {selectableOf(phantom)});
        simulation->deleteSelected(m_view);
        QCOMPARE(ellipseForm()->m_pA1E->text(), QString());
        QCOMPARE(ellipseForm()->m_pA2E->text(), QString());
        QCOMPARE(ellipseForm()->m_pBE->value(), 1.0);
        for (QWidget* widget : ellipseForm()->editors())
            QVERIFY2(!widget->isEnabled(), qPrintable(widget->objectName()));
    }

    void ellipsoidPickAndDrag()
    {
        makeDock<CEllipsoidDataDock>();
        CNubraSimulation* simulation = newCase();
        CZone* wing = rowZone(simulation, m_dir.path(), 0, QStringLiteral("Wing"));
        CEllipsoidPhantom* phantom = ellipsoid(simulation, QStringLiteral("S"));
        open(phantom);
        int steps = undoCount(simulation);
        QTest::mouseClick(ellipseForm()->m_pA2B, Qt::LeftButton);
        m_dock->handleMouseClick(DVector3D(2.5, 0.123456789, 1), IVector3D(0, 0, 0));
        QCOMPARE(ellipseForm()->m_pA2E->text(), QStringLiteral("2.5 0.123457 1"));
        // The field shows 0.123457, but the phantom gets the coordinate as it was clicked.
        QCOMPARE(phantom->getA2().y, 0.123456789);
        QCOMPARE(undoCount(simulation), ++steps);
        QCOMPARE(m_dock->getPickTarget(), qint64(-1));
        QVERIFY(!m_window.m_pReceiver);

        dropZones(0, simulation->getId(), {wing->getItemId()});
        // Counted again, because the drop of the zone was an edit too.
        steps = undoCount(simulation);
        // Stands for the start of a drag from the kill table: the selected row becomes mime data
        // owned by the test. It can be null, hence the check before it is dropped.
        std::unique_ptr<QMimeData> dragged(m_dock->supplyTableMimeData(0, selectRows(form()->m_pKillTable, {"Wing"})));
        QVERIFY(dragged);
        m_dock->handleMimeData(1, dragged.get());
        // The zone leaves one list and enters the other as one undo step, so a single undo covers
        // the whole move.
        QCOMPARE(undoCount(simulation), steps + 1);
        QVERIFY(phantom->getSubjectIdList(PHANTOM_ACTION_KILL).isEmpty());
        QCOMPARE(phantom->getSubjectIdList(PHANTOM_ACTION_REVIVE), QVector<qint64>{wing->getItemId()});
        QCOMPARE(rows(form()->m_pReviveTable), QStringList{"Wing"});
    }

    // ---- The region ---------------------------------------------------------

    void regionFormAndTexts()
    {
        makeDock<CRegionDataDock>();
        // The title of a dock that has no phantom yet.
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Phantom: NONAME"));
        QCOMPARE(form()->m_pToolBox->currentIndex(), 0);
        // An empty corner editor means that this side has no limit, and the infinity sign shown in
        // it says so: minus for a start, plus for an end.
        QCOMPARE(regionForm()->m_pXminE->placeholderText(), QString::fromUtf8("-\u221e"));
        QCOMPARE(regionForm()->m_pZmaxE->placeholderText(), QString::fromUtf8("\u221e"));
        QVERIFY(regionForm()->m_pEndB->isFlat());
    }

    void regionCornerEdits_data()
    {
        // Stored corners: start (1, 2, 3), end (4, 5, 0.123456789).
        QTest::addColumn<QStringList>("typed"); // editor index and text, pairs
        QTest::addColumn<DVector3D>("start");
        QTest::addColumn<DVector3D>("end");
        // Whether the phantom still lists a "Start" parameter. It stays as long as one coordinate
        // of the start is set and goes when all three are open.
        QTest::addColumn<bool>("startKey");
        // One step for each editor whose text changes the stored value; refused texts and
        // unchanged values add none.
        QTest::addColumn<int>("undoSteps");
        // Editor 0 is Xmin and editor 3 is Xmax. Emptying the first opens the start's X, the
        // second sets the end's X to 5, and that makes two steps. The other four coordinates stay.
        QTest::newRow("empty Xmin, Xmax 5") << QStringList{"0", "", "3", "5"} << DVector3D(kOpen, 2, 3)
                                            << DVector3D(5, 5, 0.123456789) << true << 2;
        // With X, Y and Z all open the start has nothing left to store, so its parameter goes.
        // Each emptied editor is still a step of its own, three in total.
        QTest::newRow("three empty start editors")
            << QStringList{"0", "", "1", "", "2", ""} << DVector3D(kOpen, kOpen, kOpen)
            << DVector3D(4, 5, 0.123456789) << false << 3;
        QTest::newRow("letters in Ymax keep Y") << QStringList{"4", "abc", "3", "7"} << DVector3D(1, 2, 3)
                                                << DVector3D(7, 5, 0.123456789) << true << 1;
        // The corners are neither swapped nor limited by each other: 10 is kept as the start
        // although the end is at 4.
        QTest::newRow("start above end as typed") << QStringList{"0", "10"} << DVector3D(10, 2, 3)
                                                  << DVector3D(4, 5, 0.123456789) << true << 1;
        QTest::newRow("1e5") << QStringList{"1", "1e5"} << DVector3D(1, 100000, 3) << DVector3D(4, 5, 0.123456789)
                             << true << 1;
        QTest::newRow("nan in Zmax") << QStringList{"5", "nan"} << DVector3D(1, 2, 3) << DVector3D(4, 5, 0.123456789)
                                     << true << 0;
        // An infinite number is refused like letters are. A side is opened by emptying its editor,
        // not by typing infinity.
        QTest::newRow("inf in Zmin") << QStringList{"2", "-inf"} << DVector3D(1, 2, 3)
                                     << DVector3D(4, 5, 0.123456789) << true << 0;
        // The text equals what the editor already shows for 0.123456789, so the stored digits stay
        // and no step is added.
        QTest::newRow("the shown text typed again") << QStringList{"5", "0.123457"} << DVector3D(1, 2, 3)
                                                    << DVector3D(4, 5, 0.123456789) << true << 0;
    }
    void regionCornerEdits()
    {
        makeDock<CRegionDataDock>();
        QFETCH(QStringList, typed);
        QFETCH(DVector3D, start);
        QFETCH(DVector3D, end);
        QFETCH(bool, startKey);
        QFETCH(int, undoSteps);
        CNubraSimulation* simulation = newCase();
        CRegionPhantom* phantom = region(simulation, QStringLiteral("Box"));
        // The corners are set before the dock opens the phantom, because an open phantom is not
        // read again by itself.
        phantom->setStartPoint(DVector3D(1, 2, 3));
        phantom->setEndPoint(DVector3D(4, 5, 0.123456789));
        open(phantom);
        QCOMPARE(corners(), (QStringList{"1", "2", "3", "4", "5", "0.123457"}));
        const int steps = undoCount(simulation);
        // The same order as corners(), so the indices of the data rows run from 0 for Xmin to 5
        // for Zmax.
        QList<CLineEdit*> editors = regionForm()->cornerEditors(0) + regionForm()->cornerEditors(1);
        for (int i = 0; i + 1 < typed.size(); i += 2)
            type(editors.at(typed.at(i).toInt()), typed.at(i + 1));
        // Leaving an untouched editor writes nothing either.
        emit regionForm()->m_pYminE->editingFinished();
        // The whole corner is compared, so an edit of one coordinate that disturbed its neighbours
        // would show. In the rows that leave the end's Z alone it must still be 0.123456789, not
        // the shown 0.123457.
        QCOMPARE(phantom->getStartPoint(), start);
        QCOMPARE(phantom->getEndPoint(), end);
        QCOMPARE(phantom->getDVector3DParameterNameList(QString()).contains(QStringLiteral("Start")), startKey);
        QCOMPARE(undoCount(simulation), steps + undoSteps);
        // The texts stay as typed until the next fill.
        for (int i = 0; i + 1 < typed.size(); i += 2)
            QCOMPARE(editors.at(typed.at(i).toInt())->text(), typed.at(i + 1));
        // Fills the editors again from the phantom. An open side must then show an empty field,
        // not the number that stands for it.
        m_dock->updateData();
        if (start.x == kOpen)
            QCOMPARE(regionForm()->m_pXminE->text(), QString());
    }

    void regionPicks()
    {
        makeDock<CRegionDataDock>();
        CNubraSimulation* simulation = newCase();
        CRegionPhantom* phantom = region(simulation, QStringLiteral("Box"));
        // A start that the editors cannot show in full, so a pick of the end that stored the start
        // from its text would be noticed.
        phantom->setStartPoint(DVector3D(0.123456789, 0, 0));
        open(phantom);
        const int steps = undoCount(simulation);
        QTest::mouseClick(regionForm()->m_pEndB, Qt::LeftButton);
        QCOMPARE(m_window.m_pReceiver, static_cast<IMouseClickReceiver*>(m_dock.get()));
        m_dock->handleMouseClick(DVector3D(1000000.5, 1.23456789, -3), IVector3D(1, 2, 3));
        QCOMPARE(phantom->getEndPoint(), DVector3D(1000000.5, 1.23456789, -3));
        QCOMPARE(phantom->getStartPoint(), DVector3D(0.123456789, 0, 0));
        // The start's texts are unchanged, and the end is shown with six significant digits,
        // 1000000.5 as 1e+06.
        QCOMPARE(corners(), (QStringList{"0.123457", "0", "0", "1e+06", "1.23457", "-3"}));
        QCOMPARE(undoCount(simulation), steps + 1);
        QVERIFY(!m_window.m_pReceiver);
        // A second point does not reach the dock; an edit of the start keeps
        // the picked end exact.
        m_dock->handleMouseClick(DVector3D(7, 7, 7), IVector3D());
        QCOMPARE(phantom->getEndPoint().x, 1000000.5);
        type(regionForm()->m_pZminE, QStringLiteral("-1"));
        QCOMPARE(phantom->getEndPoint(), DVector3D(1000000.5, 1.23456789, -3));
        // Only Z has changed. X keeps the digits that its editor does not show, so the edit does
        // not read all three fields back.
        QCOMPARE(phantom->getStartPoint(), DVector3D(0.123456789, 0, -1));

        // Typing into a corner ends a pending pick, and so does Close.
        QTest::mouseClick(regionForm()->m_pStartB, Qt::LeftButton);
        QCOMPARE(m_dock->getPickTarget(), qint64(0));
        // The pick was waiting for the start and the text goes to the end, so typing in either
        // corner ends it.
        type(regionForm()->m_pXmaxE, QStringLiteral("2"));
        QCOMPARE(m_dock->getPickTarget(), qint64(-1));
        QVERIFY(!m_window.m_pReceiver);
        QTest::mouseClick(regionForm()->m_pStartB, Qt::LeftButton);
        QTest::mouseClick(form()->m_pCloseB, Qt::LeftButton);
        QVERIFY(!m_window.m_pReceiver);
        QVERIFY(m_dock->isHidden());

        // Without a phantom the point shows and nothing is stored.
        const QByteArray before = phantom->saveToByteArray();
        // Close has left the dock without a phantom, yet the button still starts a pick.
        QTest::mouseClick(regionForm()->m_pStartB, Qt::LeftButton);
        m_dock->handleMouseClick(DVector3D(9, 8, 7), IVector3D());
        QCOMPARE(regionForm()->m_pXminE->text(), QStringLiteral("9"));
        // The saved bytes stand for the whole phantom, so a change of any saved value would be
        // found, not just one of a corner.
        QCOMPARE(phantom->saveToByteArray(), before);
        QVERIFY(!m_window.m_pReceiver);
    }

    void regionBindingAndNames()
    {
        makeDock<CRegionDataDock>();
        CNubraSimulation* first = newCase();
        // Kept because newCase() moves m_view on, and the test returns to this view later.
        const qint64 firstView = m_view;
        CRegionPhantom* phantom = region(first, QStringLiteral("Box"));
        phantom->setInitialValue(QStringLiteral("Vx"), 0.123456789);
        phantom->setEndPoint(DVector3D(0.123456789, kOpen, kOpen));
        auto* ellipse = phantomOf<CEllipsePhantom>(first, PHANTOM_TYPE_ELLIPSE, QStringLiteral("E"));
        // The region dock must ignore a phantom of another kind: it neither opens nor binds to it.
        open(ellipse);
        QVERIFY(m_dock->isHidden());
        QCOMPARE(m_dock->getCurrentItemId(), qint64(-1));

        open(phantom);
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Phantom: Box"));
        // Initial values show eight significant digits, while the corner below shows the same
        // number with six.
        QCOMPARE(form()->m_pUE->text(), QStringLiteral("0.12345679"));
        QCOMPARE(regionForm()->m_pXmaxE->text(), QStringLiteral("0.123457"));
        QCOMPARE(regionForm()->m_pYmaxE->text(), QString());

        // The phantom already shown is not filled again.
        regionForm()->m_pXmaxE->setText(QStringLiteral("typed"));
        // The text set by hand serves as a marker. If a double-click on the phantom already shown
        // filled the form again, it would be replaced by 0.123457.
        open(phantom);
        QCOMPARE(regionForm()->m_pXmaxE->text(), QStringLiteral("typed"));

        // Another Nubra case empties and disables; back again refills; another
        // kind of simulation closes.
        CNubraSimulation* second = newCase();
        // The view now belongs to a case that has no phantom in this dock. The dock stays open
        // with its corner editors disabled, while the pick button keeps working.
        m_dock->setViewSimulationId(m_view, second->getId());
        QVERIFY(!m_dock->isHidden());
        QVERIFY(!regionForm()->m_pXminE->isEnabled());
        QVERIFY(regionForm()->m_pStartB->isEnabled());
        QCOMPARE(form()->m_pNameE->text(), QString());
        // The dock remembers which phantom it showed for each simulation, so returning to the
        // first case brings "Box" back without a double-click.
        m_dock->setViewSimulationId(firstView, first->getId());
        QCOMPARE(form()->m_pNameE->text(), QStringLiteral("Box"));
        QVERIFY(regionForm()->m_pXminE->isEnabled());
        // Not a Nubra simulation, and registered under a further view id so that it does not
        // replace one of the two cases.
        CTestSimulation* other = CTestSimulation::createRegistered(++m_view);
        m_dock->setViewSimulationId(m_view, other->getId());
        QVERIFY(m_dock->isHidden());
        m_dock->setViewSimulationId(firstView, first->getId());

        // Close forgets, a double-click refills.
        m_view = firstView;
        // m_view is back at the first case's view, because open() asks the phantom for its
        // selectable there.
        open(phantom);
        QTest::mouseClick(form()->m_pCloseB, Qt::LeftButton);
        // Closing also drops the remembered phantom, so the next double-click is not taken for one
        // on the phantom already shown and fills the form again.
        QVERIFY(m_dock->getSimulationIdList().isEmpty());
        open(phantom);
        QCOMPARE(regionForm()->m_pXmaxE->text(), QStringLiteral("0.123457"));

        // Position: cleared, the title has no " @ ".
        type(form()->m_pPosNameE, QStringLiteral("aft"));
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Phantom: Box @ aft"));
        type(form()->m_pPosNameE, QString());
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Phantom: Box"));

        // The shown phantom deleted: empty, disabled, open, forgotten.
        selectOnly(first, firstView, {selectableOf(phantom)});
        // Unlike Close, a deletion leaves the dock open, but the binding is forgotten in both
        // cases.
        first->deleteSelected(firstView);
        QVERIFY(!m_dock->isHidden());
        QVERIFY(!form()->m_pNameE->isEnabled());
        QCOMPARE(corners(), (QStringList{"", "", "", "", "", ""}));
        QVERIFY(m_dock->getSimulationIdList().isEmpty());
    }

    void regionLists()
    {
        makeDock<CRegionDataDock>();
        CNubraSimulation* simulation = newCase();
        const qint64 sim = simulation->getId();
        CZone* a = rowZone(simulation, m_dir.path(), 0, QStringLiteral("A"));
        CZone* b = rowZone(simulation, m_dir.path(), 1, QStringLiteral("B"));
        CZone* c = rowZone(simulation, m_dir.path(), 2, QStringLiteral("C"));
        auto* vertex = createItem<CVertex>(simulation, 8, QStringLiteral("Tip"));
        auto* body = createItem<CNubraItem>(simulation, 1, QStringLiteral("Hull"));
        CRegionPhantom* phantom = region(simulation, QStringLiteral("Box"));
        // A phantom to put into a drop, to show that a region does not take another one as its
        // subject.
        CRegionPhantom* other = region(simulation, QStringLiteral("Other"));
        open(phantom);
        int steps = undoCount(simulation);

        // A zone with a vertex and a phantom adds the zone.
        drop(m_dock.get(), 0,
             payloadOf(-1, sim, {a->getItemId(), vertex->getItemId(), other->getItemId()}, {128, 4096, 32}));
        // A mixed drop is filtered, not refused: of the masks 128, 4096 and 32 the zone's 128 gets
        // through. The result is one undo step.
        QCOMPARE(phantom->getSubjectIdList(PHANTOM_ACTION_KILL), QVector<qint64>{a->getItemId()});
        QCOMPARE(undoCount(simulation), ++steps);
        // Marker -2 and another simulation: nothing.
        CIdDragPayload analysis;
        analysis.m_nSourceTag = CIdDragPayload::kTagAnalysisData;
        analysis.m_itemIdList = {b->getItemId()};
        drop(m_dock.get(), 0, analysis);
        drop(m_dock.get(), 0, payloadOf(-1, sim + 1000, {b->getItemId()}, {128}));
        // The simulation matches here, but no item has this id. The count checked next covers the
        // three refused drops together.
        drop(m_dock.get(), 0, payloadOf(-1, sim, {424242}, {128}));
        QCOMPARE(undoCount(simulation), steps);
        QVERIFY(!phantom->getSubParameterNameList(QStringLiteral("Subject.0")).contains(QStringLiteral("424242")));

        // Kill to revive in one step.
        std::unique_ptr<QMimeData> dragged(m_dock->supplyTableMimeData(0, selectRows(form()->m_pKillTable, {"A"})));
        m_dock->handleMimeData(1, dragged.get());
        // The count goes up by one, although the zone is taken from the kill list and added to the
        // revive list.
        QCOMPARE(undoCount(simulation), ++steps);
        QCOMPARE(phantom->getSubjectIdList(PHANTOM_ACTION_REVIVE), QVector<qint64>{a->getItemId()});
        QVERIFY(phantom->getSubjectIdList(PHANTOM_ACTION_KILL).isEmpty());

        // Three revive rows deleted in one step; the kill table is not rebuilt.
        drop(m_dock.get(), 1, payloadOf(-1, sim, {b->getItemId(), c->getItemId()}, {128, 128}));
        // A body, mask 256, is accepted as a subject as well as a zone.
        drop(m_dock.get(), 0, payloadOf(-1, sim, {body->getItemId()}, {256}));
        steps = undoCount(simulation);
        // Kept for its address alone. If deleting revive rows rebuilt the kill table, the item
        // found at this place afterwards would be another one.
        QTableWidgetItem* killRow = form()->m_pKillTable->item(0, 0);
        // Reversing the order makes the row numbers differ from the order in which the zones were
        // dropped, so the rows have to be matched to items in some other way than by position.
        form()->m_pReviveTable->horizontalHeader()->setSortIndicator(0, Qt::DescendingOrder);
        QCOMPARE(rows(form()->m_pReviveTable), (QStringList{"C", "B", "A"}));
        // The second argument is the table, 1 for revive. The rows go in a single call, and so in
        // a single undo step.
        m_dock->SlotDeleteItem(selectRows(form()->m_pReviveTable, {"A", "B", "C"}), 1);
        QCOMPARE(undoCount(simulation), steps + 1);
        QCOMPARE(form()->m_pReviveTable->rowCount(), 0);
        QCOMPARE(form()->m_pKillTable->item(0, 0), killRow);

        // Sorted rows hit the right items: Select Items after a reversed sort.
        drop(m_dock.get(), 0, payloadOf(-1, sim, {b->getItemId(), c->getItemId()}, {128, 128}));
        form()->m_pKillTable->horizontalHeader()->setSortIndicator(0, Qt::DescendingOrder);
        QCOMPARE(rows(form()->m_pKillTable), (QStringList{"Hull", "C", "B"}));
        // C is in row 1 of the reversed table, where the order of dropping would have B. A lookup
        // by row number would therefore select the wrong zone.
        selectRows(form()->m_pKillTable, {"C"});
        form()->actionSelect_Kill_Items->trigger();
        QCOMPARE(selectedIn(simulation, m_view, 128), QVector<ISelectable*>{selectableOf(c)});

        // A cancelled Modify leaves no step; OK keeps the unoffered body.
        steps = undoCount(simulation);
        // The first lambda acts on the dialog and the second opens it. The answer is passed along
        // with the trigger, so that it is ready when the dialog appears.
        answerNext<CCheckList>([](CCheckList* dialog) { dialog->m_pCancelB->click(); },
                               [&] { form()->actionModify_Killed_Items->trigger(); });
        QCOMPARE(undoCount(simulation), steps);
        answerNext<CCheckList>(
            [](CCheckList* dialog) {
                // Goes through the whole tree, nested entries included, until the iterator yields
                // null.
                for (QTreeWidgetItemIterator it(dialog->m_pTreeWidget); *it; ++it)
                    if ((*it)->text(0) == QLatin1String("B"))
                        (*it)->setCheckState(0, Qt::Unchecked);
                dialog->m_pOKB->click();
            },
            [&] { form()->actionModify_Killed_Items->trigger(); });
        // The change made in the dialog counts as one undo step, taken when OK is clicked.
        QCOMPARE(undoCount(simulation), steps + 1);
        // The table was last sorted downwards, so it is put in ascending order before the rows are
        // compared. B is gone because it was unticked, and Hull remains although the dialog did
        // not list it.
        form()->m_pKillTable->sortItems(0);
        QCOMPARE(rows(form()->m_pKillTable), (QStringList{"C", "Hull"}));
    }

};

} // namespace tst_ellipse_and_region_docks

using tst_ellipse_and_region_docks::TestEllipseAndRegionDocks;
QTEST_MAIN(TestEllipseAndRegionDocks)
#include "tst_ellipse_and_region_docks.moc"
