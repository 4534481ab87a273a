// The fan dock on real Nubra cases: a new fan and its point marker, choosing,
// typing, picking, adding and removing points, the span, the points file
// (every fixture's points or message, one undo step or none), the marker's
// view, and the input-file block that the edits leave.
#include "dialogs/dvectorlineedit.h"
#include "dialogs/filebrowser.h"
#include "dialogs/iddragpayload.h"
#include "dialogs/tablewidget.h"
#include "io/dataservices.h"
#include "modules/nubra/items/ellipsephantom.h"
#include "modules/nubra/docks/phantoms/fandatadock.h"
#include "modules/nubra/items/fanphantom.h"
#include "modules/nubra/docks/phantoms/fandatadockform.h"
#include "modules/nubra/docks/phantoms/phantomdatadockform.h"
#include "render/pointdrawable.h"
#include "selectables/selectablemanager.h"
#include "simulation/drawablemanager.h"
#include "simulation/widgetmanager.h"
#include "support/logdump.h"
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
#include <QSpinBox>
#include <QtTest>

#include <cmath>
#include <memory>

namespace tst_fan_dock {

using namespace phantomdockcase;
using namespace selectioncase;

const QString kDataDir = QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/nubra/data/");
// The corners of a unit square in the plane z = 0, without a count line. The rows of
// pointsFile_data() put a count in front, and the last newline lets a row append another point.
const QString kSquare = QStringLiteral("0 0 0\n1 0 0\n1 1 0\n0 1 0\n");

// Qt Test runs init() and cleanup() around each slot and each row of pointsFile(), so a test gets
// its own dock and makes its own case. The window, the recorder, the folder and the view counter
// live through the whole run.
class TestFanDock : public QObject
{
    Q_OBJECT

    CPickWindow m_window;
    logdump::CRecordingGui m_gui;
    std::unique_ptr<CFanDataDock> m_dock;
    QTemporaryDir m_dir;
    // Raised before use, so the first case has view 9801. The helpers read it when they are called
    // and thus act on the view made last.
    qint64 m_view = 9800;

    Ui_CFanDataDock* ui() const { return m_dock->getForm(); }
    Ui_CPhantomDataDock* form() const { return m_dock->getPhantomForm(); }
    CNubraSimulation* newCase()
    {
        CNubraSimulation* simulation = registeredCase(++m_view);
        SimulationManager()->setActiveSimulationId(m_view, simulation->getId());
        m_window.m_nActiveView = m_view;
        return simulation;
    }
    CFanPhantom* fan(CNubraSimulation* simulation, const QString& name)
    {
        return phantomOf<CFanPhantom>(simulation, PHANTOM_TYPE_FAN, name);
    }
    ISelectable* selectableOf(CItem* item) const { return item->getMainSelectable(m_view); }
    void open(CItem* phantom) { m_dock->SlotSelectableDoubleClicked(selectableOf(phantom)); }
    DVector3D marker() const { return m_dock->getMarker()->m_position; }
    // The views under which the marker is registered.
    QVector<qint64> markerViews(qint64 simulation) const
    {
        // Looks from 9800 to one past the newest view. A view is listed once per registration, so
        // a marker registered twice in view 9801 would give {9801, 9801} and fail the comparison
        // with one entry.
        QVector<qint64> views;
        for (qint64 view = 9800; view <= m_view + 1; ++view)
            for (IDrawable* drawable : DrawableManager()->getDrawableItems(view, simulation))
                if (drawable == m_dock->getMarker())
                    views << view;
        return views;
    }
    // Points that coincide or lie on one line give a plane normal of length zero, and dividing by
    // that length gives nan. This finds such a coordinate.
    static bool finite(const QVector<DVector3D>& points)
    {
        for (const DVector3D& p : points)
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
                return false;
        return true;
    }
    // Imports the text through the import button as the chosen file.
    void import(const QString& name, const QByteArray& content)
    {
        const QString path = m_dir.filePath(name);
        // A null array means that no file is written, so the import meets a missing path; an empty
        // array that is not null still makes an empty file. The file object ends with this block,
        // so its content is on disk before the click.
        if (!content.isNull()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        // Must be set before the click, which asks for the path. It is taken back afterwards, so a
        // later request does not get this file.
        CFileBrowser::setAnswerer([path](const QString&, const QString&) { return path; });
        QTest::mouseClick(ui()->m_pImportB, Qt::LeftButton);
        CFileBrowser::setAnswerer(nullptr);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(writeRow(m_dir.path()));
        installDataServices();
        installNubraModule();
        qRegisterMetaType<ISelectable*>();
        WidgetManager()->addWidget(&m_window, WIDGET_MAIN_WINDOW);
        m_gui.m_askAnswer = true;
        IDocumentGui::install(&m_gui);
    }
    void cleanupTestCase()
    {
        IDocumentGui::install(nullptr);
        WidgetManager()->removeWidget(&m_window);
    }
    void init()
    {
        m_gui.m_messages = QJsonArray();
        m_dock = std::make_unique<CFanDataDock>();
        // Carries deletions to the dock, on which importCancelledAndDeletedFan() depends. SIGNAL
        // and SLOT are matched as text at run time, so the argument types must stay spelled alike.
        connect(SelectableManager(), SIGNAL(SignalSelectableDeleted(ISelectable*)), m_dock.get(),
                SLOT(SlotSelectableDeleted(ISelectable*)));
        connect(m_dock.get(), &CDockWidget::SignalMouseClickReceiver,
                [this](IMouseClickReceiver* receiver) { m_window.m_pReceiver = receiver; });
    }
    void cleanup()
    {
        // The receiver may be the dock itself, so it is cleared before the dock is destroyed. The
        // dock goes before the views and so cannot react to their removal.
        m_window.m_pReceiver = nullptr;
        m_dock.reset();
        removeAllViews();
    }

    void formAndNewFan()
    {
        QCOMPARE(m_dock->objectName(), QStringLiteral("CFanDataDock"));
        QCOMPARE(m_dock->minimumSize(), QSize(265, 294));
        QVERIFY(ui()->m_pPointSB->wrapping());
        QCOMPARE(ui()->m_pXYZE->placeholderText(), QStringLiteral("Not Set"));
        QCOMPARE(ui()->m_pSpanE->minimum(), -1000.0);
        QCOMPARE(ui()->m_pImportB->size(), QSize(22, 22));
        QCOMPARE(ui()->m_pPic->size(), QSize(200, 131));
        QVERIFY(!ui()->m_pPic->pixmap(Qt::ReturnByValue).isNull());
        for (CTableWidget* table : {form()->m_pKillTable, form()->m_pReviveTable})
            QCOMPARE(table->dragDropMode(), QAbstractItemView::DropOnly);
        QVERIFY(!m_dock->getMarker()->getVisible());

        CNubraSimulation* simulation = newCase();
        CFanPhantom* phantom = fan(simulation, QStringLiteral("F"));
        // Other kinds leave the dock as it was.
        open(phantomOf<CEllipsePhantom>(simulation, PHANTOM_TYPE_ELLIPSE, QStringLiteral("E")));
        QCOMPARE(m_dock->getCurrentItemId(), qint64(-1));
        open(phantom);
        QCOMPARE(ui()->m_pPointSB->value(), 1);
        // The box counts points from 1 and the fan from 0, so box value 4 stands for getPoint(3).
        QCOMPARE(ui()->m_pPointSB->maximum(), 4);
        QCOMPARE(ui()->m_pXYZE->text(), QStringLiteral("0 0 0"));
        QCOMPARE(ui()->m_pSpanE->value(), 1.0);
        QVERIFY(m_dock->getMarker()->getVisible());
        QVERIFY(marker() == DVector3D(0, 0, 0));
        QCOMPARE(markerViews(simulation->getId()), QVector<qint64>{m_view});

        // The spin box wraps and moves the marker; nothing is stored.
        const int steps = undoCount(simulation);
        ui()->m_pPointSB->setValue(4);
        QCOMPARE(ui()->m_pXYZE->text(), QStringLiteral("0 1 0"));
        QVERIFY(marker() == DVector3D(0, 1, 0));
        ui()->m_pPointSB->stepUp();
        QCOMPARE(ui()->m_pPointSB->value(), 1);
        QVERIFY(marker() == DVector3D(0, 0, 0));
        QCOMPARE(undoCount(simulation), steps);

        // Opened again in another view: registered once, under that view.
        const qint64 firstView = m_view;
        SimulationManager()->addSimulation(simulation->getId(), ++m_view, firstView);
        if (!selectableOf(phantom))
            phantom->createSelectable(m_view);
        open(phantom);
        QCOMPARE(markerViews(simulation->getId()), QVector<qint64>{m_view});
        // Moved by a switch of view.
        m_dock->setViewSimulationId(firstView, simulation->getId());
        // The switch must take the marker out of the second view as well as put it into the first,
        // otherwise both views would be listed.
        QCOMPARE(markerViews(simulation->getId()), QVector<qint64>{firstView});
        QVERIFY(m_dock->getMarker()->getVisible());
    }

    void pointsTyped()
    {
        CNubraSimulation* simulation = newCase();
        CFanPhantom* phantom = fan(simulation, QStringLiteral("F"));
        open(phantom);
        int steps = undoCount(simulation);
        ui()->m_pPointSB->setValue(2);
        type(ui()->m_pXYZE, QStringLiteral("2,0,0"));
        QVERIFY(phantom->getPoint(1) == DVector3D(2, 0, 0));
        // The expected count is raised inside the comparison, so steps keeps up with the undo list
        // and the next check can ask for no further step.
        QCOMPARE(undoCount(simulation), ++steps);
        type(ui()->m_pXYZE, QStringLiteral("2 0 0"));
        QCOMPARE(undoCount(simulation), steps);
        // Four numbers store nothing and the text stays; two give z 0.
        type(ui()->m_pXYZE, QStringLiteral("1 2 3 4"));
        QCOMPARE(ui()->m_pXYZE->text(), QStringLiteral("1 2 3 4"));
        QCOMPARE(undoCount(simulation), steps);
        type(ui()->m_pXYZE, QStringLiteral("2.5 0.5"));
        QVERIFY(phantom->getPoint(1) == DVector3D(2.5, 0.5, 0));
        // Point 4 is kept in the plane of the first three, and shown so.
        ui()->m_pPointSB->setValue(4);
        // The first three points are now (0, 0, 0), (2.5, 0.5, 0) and (1, 1, 0), all in z = 0, so
        // the typed (2, 2, 5) becomes (2, 2, 0). The field and the marker must show the stored
        // point, not the typed one.
        type(ui()->m_pXYZE, QStringLiteral("2 2 5"));
        QVERIFY(phantom->getPoint(3) == DVector3D(2, 2, 0));
        QCOMPARE(ui()->m_pXYZE->text(), QStringLiteral("2 2 0"));
        QVERIFY(marker() == DVector3D(2, 2, 0));
        // Point 2 typed equal to point 1: no plane, every coordinate finite.
        ui()->m_pPointSB->setValue(2);
        // With points 1 and 2 equal, the cross product that would give the normal is zero. Point 4
        // must then stay at (2, 2, 0).
        type(ui()->m_pXYZE, QStringLiteral("0 0 0"));
        QVERIFY(finite(phantom->getPointList()));
        QVERIFY(phantom->getPoint(3) == DVector3D(2, 2, 0));
    }

    void addRemoveAndPick()
    {
        CNubraSimulation* simulation = newCase();
        const qint64 id = fan(simulation, QStringLiteral("F"))->getItemId();
        // Fetches the fan by its id at each use, so no pointer is kept across undoAction().
        auto phantom = [&] { return static_cast<CFanPhantom*>(simulation->getItem(id, 0)); };
        open(phantom());
        ui()->m_pPointSB->setValue(2);
        int steps = undoCount(simulation);
        // Point 2 is current, yet the new point goes to the end of the list and copies the last
        // point, (0, 1, 0), not the current (1, 0, 0). The box then moves to point 5.
        QTest::mouseClick(ui()->m_pPointAddB, Qt::LeftButton);
        QCOMPARE(phantom()->getPointCount(), qint64(5));
        QVERIFY(phantom()->getPoint(4) == DVector3D(0, 1, 0));
        QCOMPARE(ui()->m_pPointSB->value(), 5);
        QCOMPARE(ui()->m_pXYZE->text(), QStringLiteral("0 1 0"));
        QCOMPARE(undoCount(simulation), ++steps);
        simulation->undoAction();
        QCOMPARE(phantom()->getPointCount(), qint64(4));
        QTest::mouseClick(ui()->m_pPointAddB, Qt::LeftButton);
        ui()->m_pPointSB->setValue(2);
        type(ui()->m_pXYZE, QStringLiteral("1 -1 0"));

        // Removing point 1 of five: the former point 2 is now point 1.
        ui()->m_pPointSB->setValue(1);
        // The box shows 1 before and after, so a refresh that hung only on its change of value
        // would leave the old text standing.
        QTest::mouseClick(ui()->m_pPointRemoveB, Qt::LeftButton);
        QCOMPARE(phantom()->getPointCount(), qint64(4));
        QCOMPARE(ui()->m_pPointSB->value(), 1);
        QCOMPARE(ui()->m_pPointSB->maximum(), 4);
        QCOMPARE(ui()->m_pXYZE->text(), QStringLiteral("1 -1 0"));
        QTest::mouseClick(ui()->m_pPointRemoveB, Qt::LeftButton);
        QCOMPARE(phantom()->getPointCount(), qint64(3));
        steps = undoCount(simulation);
        // Three points are the least the button leaves: five became four, then three, and this
        // click does nothing. A points file with a count of 3 is refused all the same.
        QTest::mouseClick(ui()->m_pPointRemoveB, Qt::LeftButton);
        QCOMPARE(phantom()->getPointCount(), qint64(3));
        QCOMPARE(undoCount(simulation), steps);

        // A pick ended by a typed point; a later click fills nothing.
        QTest::mouseClick(ui()->m_pXYZB, Qt::LeftButton);
        QCOMPARE(m_window.m_pReceiver, static_cast<IMouseClickReceiver*>(m_dock.get()));
        type(ui()->m_pXYZE, QStringLiteral("0.5 0.5 0"));
        // -1 means that no field waits for a click. The click below goes straight to the dock,
        // past the window's cleared receiver, so the dock itself must ignore it.
        QCOMPARE(m_dock->getPickTarget(), qint64(-1));
        QVERIFY(!m_window.m_pReceiver);
        m_dock->handleMouseClick(DVector3D(9, 9, 9), IVector3D());
        QCOMPARE(ui()->m_pXYZE->text(), QStringLiteral("0.5 0.5 0"));
        QVERIFY(phantom()->getPoint(0) == DVector3D(0.5, 0.5, 0));
        // A pick stores the exact point.
        QTest::mouseClick(ui()->m_pXYZB, Qt::LeftButton);
        m_dock->handleMouseClick(DVector3D(0.123456789, 0.5, 0), IVector3D(1, 2, 3));
        QCOMPARE(ui()->m_pXYZE->text(), QStringLiteral("0.123457 0.5 0"));
        // The field shows six significant digits, but the fan must hold all of them. A point
        // stored by way of the text would be 0.123457, which is well outside the tolerance of
        // QCOMPARE for doubles.
        QCOMPARE(phantom()->getPoint(0).x, 0.123456789);
        QVERIFY(marker() == phantom()->getPoint(0));
    }

    void span()
    {
        CNubraSimulation* simulation = newCase();
        CFanPhantom* phantom = fan(simulation, QStringLiteral("F"));
        phantom->setSpan(2);
        open(phantom);
        // The arrow step is a tenth of the span without its sign: 0.2 for 2 and 0.3 for -3. At 0
        // the former 0.3 stays, since a tenth of 0 would leave the arrows without effect.
        QCOMPARE(ui()->m_pSpanE->singleStep(), 0.2);
        int steps = undoCount(simulation);
        ui()->m_pSpanE->setValue(-3);
        QCOMPARE(phantom->getSpan(), -3.0);
        QCOMPARE(ui()->m_pSpanE->singleStep(), 0.3);
        ui()->m_pSpanE->setValue(0);
        QCOMPARE(phantom->getSpan(), 0.0);
        QCOMPARE(ui()->m_pSpanE->singleStep(), 0.3);
        QCOMPARE(undoCount(simulation), steps + 2);
        form()->m_pExternalCB->setCurrentIndex(1);
        QCOMPARE(undoCount(simulation), steps + 3);

        // A stored span beyond the box's range shows whole and stays.
        CFanPhantom* wide = fan(simulation, QStringLiteral("Wide"));
        wide->setSpan(1500);
        open(wide);
        // QDoubleSpinBox clamps a value to its range, so the range has to be widened before 1500
        // can be shown.
        QCOMPARE(ui()->m_pSpanE->value(), 1500.0);
        steps = undoCount(simulation);
        // Stands for leaving the field without a change, which must not write a clamped value
        // back.
        emit ui()->m_pSpanE->editingFinished();
        QCOMPARE(wide->getSpan(), 1500.0);
        QCOMPARE(undoCount(simulation), steps);
    }

    // A count of 0 means that the fan must stay as it was, otherwise it is the number of points
    // afterwards. An empty message means that none may be shown; the two are independent, as "no
    // point lines" shows.
    void pointsFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("message");
        const QByteArray square = kSquare.toUtf8();
        const QString unknown = QStringLiteral("Unknown points file type");
        QTest::newRow("four") << "4\n" + square << 4 << QString();
        // Five valid lines against a count of 4 refuse the whole file; it is not cut to four
        // points.
        QTest::newRow("a fifth point line") << "4\n" + square + "2 2 0\n" << 0 << unknown;
        QTest::newRow("count 3") << QByteArray("3\n0 0 0\n1 0 0\n1 1 0\n") << 0 << unknown;
        // Fewer lines than the count are accepted, so the count acts as an upper limit.
        QTest::newRow("count 5, four lines") << "5\n" + square << 4 << QString();
        // Lines without exactly three fields are skipped, here two blank ones, one of two fields
        // and one of four. Four points remain.
        QTest::newRow("other lines ignored")
            << QByteArray("4\n0 0 0\n\n1 2\n1 0 0 7\n1 0 0\n  \n1 1 0\n0 1 0\n") << 4 << QString();
        // A line of three fields is taken as a point, so one bad number in it refuses the file
        // instead of skipping the line.
        QTest::newRow("a field not a number") << QByteArray("4\n0 0 0\n1 x 0\n1 1 0\n0 1 0\n") << 0 << unknown;
        QTest::newRow("CRLF") << QByteArray("4\r\n0 0 0\r\n1 0 0\r\n1 1 0\r\n0 1 0\r\n") << 4 << QString();
        // Qt's conversion from text to double accepts nan and inf, so a successful conversion is
        // not enough to take a coordinate.
        QTest::newRow("nan") << QByteArray("4\n0 0 0\nnan 0 0\n1 1 0\n0 1 0\n") << 0 << unknown;
        QTest::newRow("inf") << QByteArray("4\n0 0 0\n1 inf 0\n1 1 0\n0 1 -inf\n") << 0 << unknown;
        QTest::newRow("beyond the doubles") << QByteArray("4\n0 0 1e400\n1 0 0\n1 1 0\n0 1 0\n") << 0 << unknown;
        // One more than the largest signed 32-bit integer: the count needs a wider type, and as an
        // upper limit it admits the four lines.
        QTest::newRow("count 2147483648") << "2147483648\n" + square << 4 << QString();
        QTest::newRow("count x") << "x\n" + square << 0 << unknown;
        QTest::newRow("count 4.0") << "4.0\n" + square << 0 << unknown;
        QTest::newRow("empty") << QByteArray("") << 0 << unknown;
        QTest::newRow("no point lines") << QByteArray("4\n\n") << 0 << QString();
        QTest::newRow("tabs and exponents") << QByteArray("4\n0\t0 0\n1e0 0 0\n1 1 0\n0 1 0\n") << 4 << QString();
        // The first three points lie on the x axis and set no plane into which (3, 1, 2) could be
        // moved. The coordinates must still come out finite.
        QTest::newRow("collinear first points")
            << QByteArray("4\n0 0 0\n1 0 0\n2 0 0\n3 1 2\n") << 4 << QString();
        QTest::newRow("missing file") << QByteArray() << 0 << QStringLiteral("Failed to open file %1");
    }
    void pointsFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, count);
        QFETCH(QString, message);
        CNubraSimulation* simulation = newCase();
        CFanPhantom* phantom = fan(simulation, QStringLiteral("F"));
        // These points differ from those in the rows, so a wrongly accepted import is noticed. Box
        // value 3 likewise tells a reset to 1 from no change.
        phantom->setPointList({{5, 5, 0}, {6, 5, 0}, {6, 6, 0}, {5, 6, 0}, {5, 5.5, 0}});
        open(phantom);
        ui()->m_pPointSB->setValue(3);
        const QVector<DVector3D> before = phantom->getPointList();
        const int steps = undoCount(simulation);
        // Each row has a file name of its own, such as count_3.dat, so the row for the missing
        // file cannot find one written earlier.
        const QString name = QStringLiteral("%1.dat").arg(QTest::currentDataTag()).replace(' ', '_');
        import(name, content);
        if (count == 0) {
            QVERIFY(phantom->getPointList() == before);
            QCOMPARE(undoCount(simulation), steps);
            QCOMPARE(ui()->m_pPointSB->value(), 3);
        } else {
            QCOMPARE(phantom->getPointList().size(), count);
            QVERIFY(finite(phantom->getPointList()));
            QCOMPARE(undoCount(simulation), steps + 1);
            QCOMPARE(ui()->m_pPointSB->value(), 1);
            QCOMPARE(ui()->m_pPointSB->maximum(), count);
        }
        if (message.isEmpty()) {
            QCOMPARE(m_gui.m_messages.size(), 0);
        } else {
            QCOMPARE(m_gui.m_messages.size(), 1);
            const QJsonArray shown = m_gui.m_messages.at(0).toArray();
            QCOMPARE(shown.at(1).toString(), QStringLiteral("Read Error"));
            QCOMPARE(shown.at(2).toString(), message.arg(m_dir.filePath(name)));
        }
    }

    void importCancelledAndDeletedFan()
    {
        CNubraSimulation* simulation = newCase();
        CFanPhantom* phantom = fan(simulation, QStringLiteral("F"));
        open(phantom);
        const int steps = undoCount(simulation);
        CFileBrowser::setAnswerer([](const QString&, const QString&) { return QString(); });
        QTest::mouseClick(ui()->m_pImportB, Qt::LeftButton);
        QCOMPARE(undoCount(simulation), steps);

        // The deleted fan: cleared, disabled, marker hidden; import stays
        // enabled and asks for nothing.
        selectOnly(simulation, m_view, {selectableOf(phantom)});
        // The dock is not called here; it hears of the deletion through the connection made in
        // init().
        simulation->deleteSelected(m_view);
        QVERIFY(!m_dock->getMarker()->getVisible());
        QCOMPARE(ui()->m_pXYZE->text(), QString());
        QCOMPARE(ui()->m_pPointSB->maximum(), 1);
        QCOMPARE(ui()->m_pSpanE->value(), 0.0);
        for (QWidget* widget : ui()->editors())
            QVERIFY2(!widget->isEnabled(), qPrintable(widget->objectName()));
        QVERIFY(ui()->m_pImportB->isEnabled());
        bool asked = false;
        // The flag is captured by reference, so the answerer has to be removed before the function
        // returns.
        CFileBrowser::setAnswerer([&asked](const QString&, const QString&) {
            asked = true;
            return QString();
        });
        QTest::mouseClick(ui()->m_pImportB, Qt::LeftButton);
        CFileBrowser::setAnswerer(nullptr);
        QVERIFY(!asked);
    }

    // Leads a fan through import, typing, a drop and a change of span, then compares the exported
    // block with a stored text. A change of spacing, order or number format is enough to fail it.
    void goldenBlock()
    {
        CNubraSimulation* simulation = newCase();
        CZone* wing = rowZone(simulation, m_dir.path(), 0, QStringLiteral("Wing"));
        CFanPhantom* phantom = fan(simulation, QStringLiteral("Rotor"));
        open(phantom);
        import(QStringLiteral("pentagon.dat"), "5\n0 0 0\n2 0 0\n2.5 1.5 0\n1 2.5 0\n-0.5 1.5 0\n");
        ui()->m_pPointSB->setValue(3);
        type(ui()->m_pXYZE, QStringLiteral("2.5, 1.25, 0"));
        ui()->m_pSpanE->setValue(0.35);
        CIdDragPayload drag;
        drag.m_nSimulationId = simulation->getId();
        drag.m_itemIdList = {wing->getItemId()};
        drag.m_categoryList = {128};
        drag.m_selectableIdList = {0};
        std::unique_ptr<QMimeData> data(drag.toMimeData());
        m_dock->handleMimeData(0, data.get());
        QTest::mouseClick(form()->m_pInitialParameterCB, Qt::LeftButton);
        type(form()->m_pUE, QStringLiteral("40"));

        simulation->setInputFileNumber(3, 2001);
        QString text;
        QTextStream stream(&text);
        QVERIFY(phantom->exportInputFile(stream, {}));
        stream.flush();
        QFile golden(kDataDir + QStringLiteral("fan_dock_block.txt"));
        // Text mode turns CRLF into LF, so the line ends of the stored file do not matter.
        QVERIFY(golden.open(QIODevice::ReadOnly | QIODevice::Text));
        QCOMPARE(text, QString::fromUtf8(golden.readAll()));
    }
};

} // namespace tst_fan_dock

using tst_fan_dock::TestFanDock;
QTEST_MAIN(TestFanDock)
#include "tst_fan_dock.moc"
