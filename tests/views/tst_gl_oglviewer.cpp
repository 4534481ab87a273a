// The 3D pane in a real window under Xvfb: its headline and flags, the split
// menus and the signals their entries send, the "Time History" entries
// against the view's simulation, the relays of the drawing surface, and the
// camera bytes (checked against a hex fixture decoded by a Python struct
// reader) and camera JSON with their refusals of damaged input.
#include "core/preferences.h"
#include "io/dataservices.h"
#include "render/shadermanager.h"
#include "simulation/simulationmanager.h"
#include "support/peers.h"
#include "support/testsimulation.h"
#include "support/viewsetup.h"
#include "support/widgetimage.h"
#include "views/opengldrawer.h"
#include "views/oglviewer.h"

#include <QApplication>
#include <QCursor>
#include <QDataStream>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>

namespace
{
// The macro must expand to a string literal, as it is joined to the rest of the path at compile
// time. The fixture thus lies in the source tree, where cameraBytesGolden can rewrite it and the
// decoder script can open it.
const char* kFixture = ORVEL_SOURCE_DIR "/tests/views/fixtures/pane_camera.hex";

// QIcon has no equality operator, so both icons are rendered at 20 × 20 and their pixels compared.
// Two icons that render nothing would also be equal; newPane therefore gains from checking
// link.ico against unlink.ico as well.
bool sameIcon(const QIcon& icon, const QString& path)
{
    return icon.pixmap(20, 20).toImage() == QIcon(path).pixmap(20, 20).toImage();
}

// The entries of a menu as "text" or "text>" for a submenu.
QStringList entries(const QMenu* menu)
{
    // The list keeps the menu's order, so comparing it with an expected list checks the order of
    // the entries as well as their texts.
    QStringList list;
    for (QAction* action : menu->actions())
        list << (action->menu() ? action->text() + ">" : action->text());
    return list;
}

// The entry at a path of texts joined by "|" ("Plot|Time History").
QAction* find(const QMenu* menu, const QString& path)
{
    // For "Plot|Time History" the first level matches "Plot" and the call repeats on its submenu
    // with "Time History". An entry named before a "|" must have a submenu, since its menu is
    // searched next. The first entry with a matching text decides the result, and no match gives
    // nullptr.
    const QStringList parts = path.split('|');
    for (QAction* action : menu->actions())
        if (action->text() == parts[0])
            return parts.size() == 1 ? action : find(action->menu(), parts.mid(1).join('|'));
    return nullptr;
}

QMatrix4x4 sampleViewMatrix()
{
    // The matrix is not symmetric and has a translation, so a reader or writer that swaps rows and
    // columns yields a different matrix. Qt multiplies from the right: points are translated
    // first, then rotated.
    QMatrix4x4 view;
    view.rotate(30, 1, 1, 0);
    view.translate(0.5f, -0.25f, 2.0f);
    return view;
}

bool sameMatrix(const QMatrix4x4& a, const QMatrix4x4& b)
{
    // The comparison is exact, without a tolerance, because the matrices are expected to pass
    // through bytes and JSON unchanged. A NaN element makes two matrices differ, even a matrix and
    // its own copy.
    for (int k = 0; k < 16; ++k)
        if (a.constData()[k] != b.constData()[k])
            return false;
    return true;
}

template <typename T>
T* child(const QWidget* pane, const char* name)
{
    // The search goes by object name through the whole tree below the pane and yields nullptr if
    // nothing fits. T also matches derived classes, so asking for a QFrame would find a QLabel of
    // that name.
    return pane->findChild<T*>(QString::fromLatin1(name));
}

template <typename T, typename P>
T* child(const std::unique_ptr<P>& pane, const char* name)
{
    // A unique_ptr does not convert to a raw pointer, so this overload lets tests pass what pane()
    // returns. P is deduced, and only T has to be written out.
    return child<T>(pane.get(), name);
}

QByteArray hexFixture()
{
    QFile file(QString::fromLatin1(kFixture));
    // An unreadable fixture gives an empty array, which fails the comparison with the 332 camera
    // bytes instead of passing unnoticed. The line breaks in the file are dropped before decoding.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QByteArray::fromHex(file.readAll().simplified().replace(' ', ""));
}
} // namespace

// QtTest runs the private slots in order of declaration and calls each one that has a "_data"
// partner once per row of it. The tests build their own panes and share the view counter, but the
// pointer position and the preferences outlast a single test.
class TestGlOglViewer : public QObject
{
    Q_OBJECT

private:
    // Handed out by pane() when no view is named, and taken directly by timeHistoryEnabled, so
    // that simulations registered for one test's view do not show up in another's.
    qint64 m_nextView = 20;

    // A shown pane whose surface is exactly w × h pixels.
    std::unique_ptr<COglViewer> pane(int w = 320, int h = 240, qint64 viewId = -1, qint64 index = 3)
    {
        // A negative view id takes the next free number. The 7 is what the headline shows as the
        // pane's name, and the true makes the pane start active.
        auto p = std::make_unique<COglViewer>(viewId < 0 ? m_nextView++ : viewId, index, 7, true, nullptr, nullptr);
        // The size is fixed on the surface and not on the pane, so the layout cannot stretch it
        // and the camera boxes expected by the tests come out exactly. The extra 40 × 60 pixels of
        // the pane leave room for the frame and the headline.
        p->m_pOglDrawer->setFixedSize(w, h);
        p->resize(w + 40, h + 60);
        p->show();
        // QVERIFY cannot be used in a function that returns a value, so a window that never
        // appears is reported as null. Callers must check the pointer before they use it.
        if (!QTest::qWaitForWindowExposed(p.get()))
            return nullptr;
        return p;
    }

    // A camera of centre (1, 2) and size 8 × 6 on a 320 × 240 surface.
    static void setSampleCamera(COglViewer& p)
    {
        // The box of 8 × 6 has the 4:3 shape of a 320 × 240 surface, so it is kept as it is. On a
        // surface of another shape the box would be refitted and the numbers expected by the tests
        // would no longer hold.
        SCamera c;
        c.viewCenter = QPointF(1, 2);
        c.viewSize = QSizeF(8, 6);
        c.rect = QRect(0, 0, 320, 240);
        c.viewMatrix = sampleViewMatrix();
        p.setCamera(c, -1);
        // The rotation pivot is held by the surface and is not part of SCamera, so it has to be
        // set separately. It is likewise saved behind the camera record and not inside it.
        p.m_pOglDrawer->m_vRotationPivot = DVector3D(0.25, -1.5, 3);
    }

private slots:
    void initTestCase()
    {
        setUpViewTests();
    }

    void cleanupTestCase() { CTestSimulation::removeAllViews(); }

    // A new pane: numbered, active, linked, not expanded, its surface on the
    // pane's view, a 3D pane by IViewer.
    void newPane()
    {
        // View 42, index 5 and name 7 all differ, so a pane that confuses them fails the checks
        // below.
        auto p = pane(320, 240, 42, 5);
        QVERIFY(p);
        QCOMPARE(p->m_nViewId, qint64(42));
        QCOMPARE(p->m_nViewIndex, qint64(5));
        QCOMPARE(p->m_pOglDrawer->m_nViewId, qint64(42));
        QCOMPARE(p->m_pOglDrawer->parentWidget(), child<QFrame>(p, "m_pFrame"));
        QCOMPARE(child<QLabel>(p, "m_pViewName")->text(), QStringLiteral("7"));
        QVERIFY(p->m_bLinked);
        QVERIFY(!p->m_bExpanded);
        QVERIFY(p->m_bActive && p->m_pOglDrawer->m_bActive);
        QVERIFY(child<QLabel>(p, "m_pActiveWindowMarker")->isVisible());
        QCOMPARE(child<QFrame>(p, "m_pFrame")->lineWidth(), 3);
        QVERIFY(child<QFrame>(p, "m_pHeadlineFrame")->styleSheet().contains("#8aafee"));
        QVERIFY(sameIcon(child<QPushButton>(p, "m_pLinkViewB")->icon(), ":/Icons/link.ico"));
        QVERIFY(!sameIcon(child<QPushButton>(p, "m_pLinkViewB")->icon(), ":/Icons/unlink.ico"));
        // With this policy the layout disregards the width hint of the pane, so its headline does
        // not keep the pane from being made narrow.
        QCOMPARE(p->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
        QCOMPARE(p->getViewerType(), qint64(0));
        // The interface must be reachable by name and by qobject_cast, and both must give the same
        // address as the compiler's own conversion. The comparison matters because an interface
        // that is a second base class lies at another address than the QObject.
        QCOMPARE(static_cast<IViewer*>(p->qt_metacast("IViewer")), static_cast<IViewer*>(p.get()));
        QCOMPARE(qobject_cast<IViewer*>(static_cast<QObject*>(p.get())), static_cast<IViewer*>(p.get()));
        // The surface lies below the headline, which keeps its 34-pixel limit.
        QVERIFY(child<QFrame>(p, "m_pHeadlineFrame")->geometry().bottom() < p->m_pOglDrawer->geometry().top());
        QVERIFY(child<QFrame>(p, "m_pHeadlineFrame")->height() <= 34);
        p->setNameId(12);
        QCOMPARE(child<QLabel>(p, "m_pViewName")->text(), QStringLiteral("12"));
        // Changing the view id must reach the surface too, which keeps its own copy in m_nViewId.
        p->setId(43);
        QCOMPARE(p->m_pOglDrawer->m_nViewId, qint64(43));
    }

    void splitMenus()
    {
        auto p = pane();
        QVERIFY(p);
        const QStringList top{"Empty", "Instance", "Copy", "Table>", "Plot>"};
        const QStringList table{"Custom Table", "Flux Integration", "Force / Moment Integration",
                                "Force / Moment Distribution", "Work Table"};
        const QStringList plot{"Custom 2D", "Force / Moment Distribution", "Time History"};
        for (QMenu* menu : {p->m_pSplitHMenu, p->m_pSplitVMenu}) {
            QCOMPARE(entries(menu), top);
            QCOMPARE(entries(find(menu, "Table")->menu()), table);
            QCOMPARE(entries(find(menu, "Plot")->menu()), plot);
            QVERIFY(menu->styleSheet().contains("#8aafee"));
            // styleSheet() returns what was set on that very widget and nothing inherited, so the
            // submenu must have been given the style itself.
            QVERIFY(find(menu, "Plot")->menu()->styleSheet().contains("#8aafee"));
        }
        QCOMPARE(child<QToolButton>(p, "m_pSplitHB")->menu(), p->m_pSplitHMenu);
        QCOMPARE(child<QToolButton>(p, "m_pSplitVB")->menu(), p->m_pSplitVMenu);
        QCOMPARE(child<QToolButton>(p, "m_pSplitHB")->popupMode(), QToolButton::InstantPopup);
        // One list holds the entries of both the Table and the Plot submenu. For the entries
        // checked here the position in it is also the item type sent by SignalSplit: 6 for "Time
        // History" and 7 for "Work Table".
        QCOMPARE(int(p->m_listPlotterHActions.size()), 8);
        QCOMPARE(p->m_listPlotterVActions[6], find(p->m_pSplitVMenu, "Plot|Time History"));
        QCOMPARE(p->m_listPlotterHActions[7], find(p->m_pSplitHMenu, "Table|Work Table"));
    }

    // Each entry sends SignalSplit(index, orientation, kind, item type).
    void splitSignals_data()
    {
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("split");
        QTest::addColumn<qint64>("type");
        // Orientation 1 is Qt::Horizontal and 2 is Qt::Vertical. The kinds are 0 for a copy, 1 for
        // an instance, 2 for an empty pane and 3 for a table or plot.
        QTest::newRow("horizontal empty") << true << "Empty" << 1 << 2 << qint64(0);
        QTest::newRow("vertical empty") << false << "Empty" << 2 << 2 << qint64(0);
        QTest::newRow("horizontal instance") << true << "Instance" << 1 << 1 << qint64(0);
        QTest::newRow("vertical instance") << false << "Instance" << 2 << 1 << qint64(0);
        QTest::newRow("horizontal copy") << true << "Copy" << 1 << 0 << qint64(0);
        QTest::newRow("vertical copy") << false << "Copy" << 2 << 0 << qint64(0);
        QTest::newRow("vertical Time History") << false << "Plot|Time History" << 2 << 3 << qint64(6);
        // The item type 0 is a real type here, whereas the rows above with 0 have none. A receiver
        // has to look at the kind, 3, before it reads the type.
        QTest::newRow("horizontal Custom Table") << true << "Table|Custom Table" << 1 << 3 << qint64(0);
        // "Force / Moment Distribution" occurs in both submenus. The path picks the one under
        // Plot, which must send type 5.
        QTest::newRow("vertical second Force / Moment Distribution")
            << false << "Plot|Force / Moment Distribution" << 2 << 3 << qint64(5);
        QTest::newRow("horizontal Work Table") << true << "Table|Work Table" << 1 << 3 << qint64(7);
    }

    void splitSignals()
    {
        QFETCH(bool, horizontal);
        QFETCH(QString, entry);
        auto p = pane(320, 240, -1, 9);
        QVERIFY(p);
        QSignalSpy spy(p.get(), &COglViewer::SignalSplit);
        QAction* action = find(horizontal ? p->m_pSplitHMenu : p->m_pSplitVMenu, entry);
        QVERIFY(action);
        action->trigger();
        QCOMPARE(spy.size(), 1);
        // The signal names the pane by its index, 9, and not by its view id.
        QCOMPARE(spy[0][0].value<qint64>(), qint64(9));
        // QTEST needs the same type as the data column, which is int, hence the conversion from
        // the enumeration.
        QTEST(int(spy[0][1].value<Qt::Orientation>()), "orientation");
        QTEST(int(spy[0][2].value<ViewSplit_e>()), "split");
        QTEST(spy[0][3].value<qint64>(), "type");
    }

    // "Time History" needs an active simulation with two or more time codes.
    void timeHistoryEnabled_data()
    {
        QTest::addColumn<int>("timeCodes");
        QTest::addColumn<bool>("simulation");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("no simulation") << 0 << false << false;
        QTest::newRow("no time code") << 0 << true << false;
        QTest::newRow("one time code") << 1 << true << false;
        QTest::newRow("two time codes") << 2 << true << true;
        QTest::newRow("three time codes") << 3 << true << true;
    }

    void timeHistoryEnabled()
    {
        QFETCH(int, timeCodes);
        QFETCH(bool, simulation);
        QFETCH(bool, enabled);
        const qint64 view = m_nextView++;
        // The view is made known even for the row without a simulation, so that row tests a view
        // that exists but has nothing active.
        SimulationManager()->addViewId(view);
        if (simulation) {
            CTestSimulation* s = CTestSimulation::createRegistered(view);
            for (int k = 0; k < timeCodes; ++k)
                s->addTimeCode(double(k), qint64(k));
            // Registering a simulation is followed by making it the active one of the view, since
            // the entry depends on the active simulation.
            SimulationManager()->setActiveSimulationId(view, s->getId());
        }
        auto p = pane(320, 240, view);
        QVERIFY(p);
        for (QMenu* menu : {p->m_pSplitHMenu, p->m_pSplitVMenu}) {
            // Start from the opposite state: the menu must set it each time.
            p->m_listPlotterHActions[6]->setEnabled(!enabled);
            p->m_listPlotterVActions[6]->setEnabled(!enabled);
            // Emitting the signal by hand runs the pane's update without opening a popup. Either
            // menu must update the entry in both, which is why the two checks below do not depend
            // on which menu was about to show.
            emit menu->aboutToShow();
            QCOMPARE(find(p->m_pSplitHMenu, "Plot|Time History")->isEnabled(), enabled);
            QCOMPARE(find(p->m_pSplitVMenu, "Plot|Time History")->isEnabled(), enabled);
            QVERIFY(find(menu, "Plot|Custom 2D")->isEnabled());
        }
    }

    // Unlinked, camera operations of the surface are not passed on, while
    // those coming in still reach it; the link button flips the flag and icon.
    void linkToggle()
    {
        auto p = pane(320, 240, -1, 4);
        QVERIFY(p);
        QSignalSpy out(p.get(), &COglViewer::SignalCameraChangeOut);
        SCameraOperator op;
        op.deltaX = 0.5;
        // Emitting the surface's signal stands in for a mouse action. The pane puts its index, 4,
        // in front and passes the operation and its data on unchanged.
        emit p->m_pOglDrawer->SignalCameraChange(CAMERA_TRANSLATE, op);
        QCOMPARE(out.size(), 1);
        QCOMPARE(out[0][0].value<qint64>(), qint64(4));
        QCOMPARE(out[0][1].value<CameraOperator_e>(), CAMERA_TRANSLATE);
        QCOMPARE(out[0][2].value<SCameraOperator>().deltaX, 0.5);

        QTest::mouseClick(child<QPushButton>(p, "m_pLinkViewB"), Qt::LeftButton);
        QVERIFY(!p->m_bLinked);
        QVERIFY(sameIcon(child<QPushButton>(p, "m_pLinkViewB")->icon(), ":/Icons/unlink.ico"));
        emit p->m_pOglDrawer->SignalCameraChange(CAMERA_TRANSLATE, op);
        // The count is still 1: the second operation was held back because the pane is unlinked.
        QCOMPARE(out.size(), 1);
        SCameraOperator position;
        position.matrix = sampleViewMatrix();
        // The link flag governs the outgoing direction alone, so a matrix sent in while unlinked
        // must still arrive at the surface.
        emit p->SignalCameraChangeIn(CAMERA_POSITION, position);
        QVERIFY(sameMatrix(p->m_pOglDrawer->m_matView, sampleViewMatrix()));

        QTest::mouseClick(child<QPushButton>(p, "m_pLinkViewB"), Qt::LeftButton);
        QVERIFY(p->m_bLinked);
        QVERIFY(sameIcon(child<QPushButton>(p, "m_pLinkViewB")->icon(), ":/Icons/link.ico"));
        emit p->m_pOglDrawer->SignalCameraChange(CAMERA_ZOOM, op);
        QCOMPARE(out.size(), 2);
    }

    void expandToggle()
    {
        auto p = pane(320, 240, -1, 6);
        QVERIFY(p);
        QSignalSpy spy(p.get(), &COglViewer::SignalExpand);
        QTest::mouseClick(child<QPushButton>(p, "m_pExpandViewB"), Qt::LeftButton);
        QVERIFY(p->m_bExpanded);
        // The icon shows what the next click will do, so an expanded pane carries the collapse
        // icon.
        QVERIFY(sameIcon(child<QPushButton>(p, "m_pExpandViewB")->icon(), ":/Icons/collapsewindow.ico"));
        QTest::mouseClick(child<QPushButton>(p, "m_pExpandViewB"), Qt::LeftButton);
        QVERIFY(!p->m_bExpanded);
        QVERIFY(sameIcon(child<QPushButton>(p, "m_pExpandViewB")->icon(), ":/Icons/expandwindow.ico"));
        QCOMPARE(spy.size(), 2);
        // The signal carries the state after the click, true first and then false. The outer
        // parentheses keep the commas inside the braces from being taken as separators of macro
        // arguments.
        QCOMPARE(spy[0], (QList<QVariant>{qint64(6), true}));
        QCOMPARE(spy[1], (QList<QVariant>{qint64(6), false}));
    }

    void activeState()
    {
        auto p = pane();
        QVERIFY(p);
        // With false as the second argument everything follows: the flags of pane and surface, the
        // marker, the frame width and the headline colour.
        p->setActive(false, false);
        QVERIFY(!p->m_bActive && !p->m_pOglDrawer->m_bActive);
        QVERIFY(!child<QLabel>(p, "m_pActiveWindowMarker")->isVisible());
        QCOMPARE(child<QFrame>(p, "m_pFrame")->lineWidth(), 0);
        QVERIFY(child<QFrame>(p, "m_pHeadlineFrame")->styleSheet().contains("#ededed"));
        // The style alone leaves the marker and the surface as they were.
        p->setActive(true, true);
        // With true as the second argument the pane's own flag still changes, so pane and surface
        // now disagree on purpose.
        QVERIFY(p->m_bActive && !p->m_pOglDrawer->m_bActive);
        QVERIFY(!child<QLabel>(p, "m_pActiveWindowMarker")->isVisible());
        QCOMPARE(child<QFrame>(p, "m_pFrame")->lineWidth(), 3);
        QVERIFY(child<QFrame>(p, "m_pHeadlineFrame")->styleSheet().contains("#8aafee"));
        // An inactive pane made so from the start.
        COglViewer inactive(m_nextView++, 2, 2, false, nullptr, nullptr);
        // A widget counts as visible only once its window is shown. Without this call the marker
        // check below would pass for an active pane as well.
        inactive.show();
        QVERIFY(!child<QLabel>(&inactive, "m_pActiveWindowMarker")->isVisible());
        QCOMPARE(child<QFrame>(&inactive, "m_pFrame")->lineWidth(), 0);
    }

    // The pane as drawn: the headline with its buttons and marker on the
    // active or inactive gradient above the surface.
    void paneImage_data()
    {
        QTest::addColumn<bool>("active");
        QTest::newRow("active") << true;
        QTest::newRow("inactive") << false;
    }

    void paneImage()
    {
        QFETCH(bool, active);
        // No button under the pointer, which the clicks before left there.
        QCursor::setPos(1200, 1000);
        auto p = pane(240, 120);
        QVERIFY(p);
        p->setActive(active, false);
        // Lets the event loop run so that the pointer move and the style change are handled before
        // the pane is grabbed.
        QTest::qWait(50);
        const QString failure = checkWidgetImage(settledGrab(p), QStringLiteral("views"),
                                                 active ? QStringLiteral("pane_active") : QStringLiteral("pane_inactive"),
                                                 8, 40);
        // The check returns an empty string for a match and otherwise a text that becomes the
        // failure message.
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // The other relays carry the pane's index where they add it, and
    // connectOglDrawer(false) removes every one.
    void relays()
    {
        auto p = pane(320, 240, -1, 8);
        QVERIFY(p);
        COpenGLDrawer* d = p->m_pOglDrawer;
        QSignalSpy activated(p.get(), &COglViewer::SignalActivated);
        QSignalSpy mode(p.get(), &COglViewer::SignalModeOut);
        QSignalSpy popup(p.get(), &COglViewer::SignalPopupMenu);
        QSignalSpy point(p.get(), &COglViewer::SignalPointSelected);
        QSignalSpy close(p.get(), &COglViewer::SignalClose);
        QSignalSpy out(p.get(), &COglViewer::SignalCameraChangeOut);
        // Sends each of the five relayed signals once, so the spies can be compared by simple
        // counts before and after disconnecting.
        auto fire = [&] {
            emit d->SignalActivated();
            emit d->SignalMode(OGL_MOUSE_ZOOM_BOX);
            emit d->SignalPopupMenu();
            emit d->SignalPointSelected(DVector3D(1, 2, 3), IVector3D(4, 5, 6));
            emit d->SignalCameraChange(CAMERA_ZOOM_FIT, SCameraOperator());
        };
        fire();
        // value(0) on an empty spy gives a default value, so a missing signal fails the comparison
        // instead of reading past the end of the list.
        QCOMPARE(activated.value(0).value(0).value<qint64>(), qint64(8));
        QCOMPARE(mode.value(0).value(0).value<OglMouseMode_e>(), OGL_MOUSE_ZOOM_BOX);
        QCOMPARE(popup.size(), 1);
        QCOMPARE(point.value(0).value(0).value<DVector3D>(), DVector3D(1, 2, 3));
        QCOMPARE(point.value(0).value(1).value<IVector3D>(), IVector3D(4, 5, 6));
        QCOMPARE(out.size(), 1);
        emit p->SignalModeIn(OGL_MOUSE_POINT);
        QCOMPARE(d->m_eMouseMode, OGL_MOUSE_POINT);
        QTest::mouseClick(child<QPushButton>(p, "m_pCloseViewB"), Qt::LeftButton);
        QCOMPARE(close.value(0).value(0).value<qint64>(), qint64(8));

        p->connectOglDrawer(false);
        fire();
        emit p->SignalModeIn(OGL_MOUSE_SELECT);
        // The incoming direction is cut too: the mode stays at the point mode set before the
        // disconnection.
        QCOMPARE(d->m_eMouseMode, OGL_MOUSE_POINT);
        // Five is one signal per spy from the first fire(), so the second added nothing. The close
        // spy is left out because that signal comes from the pane's own button.
        QCOMPARE(activated.size() + mode.size() + popup.size() + point.size() + out.size(), 5);
        // Connecting twice relays once.
        p->connectOglDrawer(true);
        p->connectOglDrawer(true);
        emit d->SignalActivated();
        // One from the first fire() and one from now make 2. A doubled connection would have made
        // 3.
        QCOMPARE(activated.size(), 2);
    }

    // The camera bytes of a pane with a known camera equal the checked-in
    // hex fixture, which an independent struct decoder reads as that camera.
    void cameraBytesGolden()
    {
        auto p = pane();
        QVERIFY(p);
        setSampleCamera(*p);
        const QByteArray bytes = p->saveToByteArray();
        // The bytes are a 4-byte length, a record of 304 and a pivot of three doubles: 4 + 304 +
        // 24 = 332. QDataStream writes the length itself in front of a QByteArray.
        QCOMPARE(bytes.size(), 332);
        QCOMPARE(bytes.mid(4, 304), writeViewerStateToByteArray(p->getCamera()));
        // In this mode the fixture is replaced by the current bytes, so the comparison below holds
        // by construction and the decoder is what still checks the content. The file object must
        // go out of scope before hexFixture() reads, since that flushes and closes it.
        if (qEnvironmentVariableIntValue("ORVEL_UPDATE_REFERENCES") == 1) {
            QFile file(QString::fromLatin1(kFixture));
            QVERIFY(file.open(QIODevice::WriteOnly));
            const QByteArray hex = bytes.toHex();
            // 64 digits are 32 bytes a line: the 664 digits of 332 bytes make ten full lines and
            // one of 24.
            for (int k = 0; k < hex.size(); k += 64)
                file.write(hex.mid(k, 64) + "\n");
        }
        QCOMPARE(bytes, hexFixture());

        REQUIRE_PEER(QFileInfo::exists("/usr/bin/python3"), "/usr/bin/python3 decodes the camera bytes");
        QProcess python;
        // The script decodes the fixture and not the bytes in memory; the comparison above has
        // just shown the two to be equal.
        python.start("/usr/bin/python3", {ORVEL_SOURCE_DIR "/tests/views/decode_pane_camera.py", kFixture});
        QVERIFY(python.waitForFinished(60000));
        QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
        const QJsonObject decoded = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
        QCOMPARE(decoded["total"].toInt(), 332);
        QCOMPARE(decoded["recordLength"].toInt(), 304);
        // The box is (-3, 5) × (-1, 5) at depths ±2000: the orthographic
        // matrix row by row, in single precision.
        QMatrix4x4 ortho;
        // The edges are the centre (1, 2) plus and minus half of 8 × 6, so x runs from 1 - 4 to 1
        // + 4 and y from 2 - 3 to 2 + 3.
        ortho.ortho(-3, 5, -1, 5, -2000, 2000);
        const QMatrix4x4 view = sampleViewMatrix();
        const QJsonArray projection = decoded["projectionMatrix"].toArray(), viewRows = decoded["viewMatrix"].toArray();
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) {
                // The stream holds matrices row by row, so element (r, c) is number 4r + c. They
                // are written as doubles, which hold the single-precision values exactly, so an
                // exact comparison is right.
                QCOMPARE(projection[4 * r + c].toDouble(), double(ortho(r, c)));
                QCOMPARE(viewRows[4 * r + c].toDouble(), double(view(r, c)));
            }
        // The first element is 2 / width = 2 / 8, a check that does not rely on Qt's own ortho().
        QCOMPARE(decoded["projectionMatrix"].toArray()[0].toDouble(), double(0.25f));
        // A QRect is streamed as its left, top, right and bottom, and its right edge is left +
        // width - 1: 320 wide from 0 ends at 319.
        QCOMPARE(decoded["rect"].toArray(), (QJsonArray{0, 0, 319, 239}));
        QCOMPARE(decoded["viewCenter"].toArray(), (QJsonArray{1.0, 2.0}));
        QCOMPARE(decoded["viewSize"].toArray(), (QJsonArray{8.0, 6.0}));
        QCOMPARE(decoded["pivot"].toArray(), (QJsonArray{0.25, -1.5, 3.0}));
    }

    // Read into a pane of another shape: the record as written, refitted by
    // aspect, the pivot unchanged; then back out as the same record but the
    // surface's own rectangle and box.
    void cameraBytesRoundTrip()
    {
        auto first = pane();
        QVERIFY(first);
        setSampleCamera(*first);
        const SCamera written = first->getCamera();
        const QByteArray bytes = first->saveToByteArray();
        SCamera record;
        QDataStream stream(bytes);
        QByteArray recordBytes;
        // Reads the length and the record in one step and leaves the stream at the pivot.
        stream >> recordBytes;
        QVERIFY(readViewerStateFromByteArray(recordBytes, record));
        QVERIFY(sameMatrix(record.viewMatrix, written.viewMatrix));
        QVERIFY(sameMatrix(record.projectionMatrix, written.projectionMatrix));
        QCOMPARE(record.rect, written.rect);

        // This surface is 2:1 while the saved box is 4:3. Keeping the width of 8 would leave a
        // height of 4 and cut the box, so the height of 6 is kept and the width becomes 6 × 400 /
        // 200 = 12.
        auto second = pane(400, 200);
        QVERIFY(second);
        QVERIFY(second->loadFromByteArray(bytes));
        const SCamera read = second->getCamera();
        QVERIFY(sameMatrix(read.viewMatrix, sampleViewMatrix()));
        QCOMPARE(read.viewCenter, QPointF(1, 2));
        // The whole saved box shows: a wider surface keeps its height, 12 × 6.
        QCOMPARE(read.viewSize, QSizeF(12, 6));
        QCOMPARE(read.rect, QRect(0, 0, 400, 200));
        QCOMPARE(second->m_pOglDrawer->m_vRotationPivot, DVector3D(0.25, -1.5, 3));
    }

    // Damaged bytes are refused: camera and pivot stay as they were.
    void cameraBytesRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Undamaged bytes of the right layout. The rows below cut or overwrite them, so that the
        // damage named in the row is the reason for the refusal.
        auto good = [] {
            SCamera c;
            c.viewSize = QSizeF(2, 2);
            QByteArray b;
            QDataStream s(&b, QIODevice::WriteOnly);
            s << writeViewerStateToByteArray(c) << DVector3D(1, 1, 1);
            return b;
        };
        auto patched = [&](int offset, const QByteArray& with) {
            QByteArray b = good();
            // Overwrites as many bytes as it is given, so the total stays at 332 and the refusal
            // cannot come from the length.
            b.replace(offset, with.size(), with);
            return b;
        };
        auto bigEndian = [](double v) {
            QByteArray b;
            QDataStream s(&b, QIODevice::WriteOnly);
            // QDataStream writes big-endian doubles of 8 bytes by default, the form in which the
            // record holds its numbers.
            s << v;
            return b;
        };
        // Offsets: record length at 0, record from 4 (view matrix at 132,
        // rectangle 260, centre 276, size 292), pivot from 308.
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("length only") << good().left(4);
        QTest::newRow("record cut short") << good().left(200);
        // The record is complete here, but 320 - 308 leaves 12 of the pivot's 24 bytes. The camera
        // must therefore not be applied before the pivot has been read.
        QTest::newRow("pivot cut short") << good().left(320);
        // 0x12f is 303, one short of the fixed record length.
        QTest::newRow("record length 303") << patched(0, QByteArray::fromHex("0000012f"));
        QTest::newRow("record length beyond the bytes") << patched(0, QByteArray::fromHex("7fffffff"));
        QTest::newRow("NaN in the view matrix") << patched(132, bigEndian(std::nan("")));
        QTest::newRow("infinite centre") << patched(276, bigEndian(std::numeric_limits<double>::infinity()));
        QTest::newRow("zero width") << patched(292, bigEndian(0));
        // The height follows the width of 8 bytes: 292 + 8 = 300.
        QTest::newRow("negative height") << patched(300, bigEndian(-1));
        // 308 + 8 is the pivot's y. As the record before it is valid, this too requires checking
        // everything before changing anything.
        QTest::newRow("NaN pivot") << patched(316, bigEndian(std::nan("")));
    }

    void cameraBytesRefused()
    {
        QFETCH(QByteArray, bytes);
        auto p = pane();
        QVERIFY(p);
        setSampleCamera(*p);
        // The saved bytes hold both camera and pivot, so comparing them afterwards shows a change
        // in either.
        const QByteArray before = p->saveToByteArray();
        QVERIFY(!p->loadFromByteArray(bytes));
        QCOMPARE(p->saveToByteArray(), before);
    }

    // The camera JSON: keys replace what they hold; short arrays fall back,
    // except a short size, which refuses the camera (and the pivot with it).
    void cameraJson_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("identityView");
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<double>("height");
        QTest::addColumn<DVector3D>("pivot");

        const QJsonArray identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        QJsonArray fifteen = identity;
        fifteen.removeLast();
        // Element 3 is row 0, column 3. The row expects the identity, so a short array must be
        // dropped whole and not read as far as it goes.
        fifteen[3] = 9.0; // would be a translation if read
        // Rows are (0, 1, 0, 0) and (-1, 0, 0, 0) at the top, so a transposed read would swap the
        // signs. The 99 is surplus and must be ignored.
        QJsonArray seventeen{0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 99};
        // Fills in the keys a row does not give, so each row spells out just what it is about. The
        // default size of 4 × 3 fits the surface's shape and keeps its height of 3.
        auto camera = [](QJsonObject o) {
            if (!o.contains("viewSize"))
                o["viewSize"] = QJsonArray{4, 3};
            if (!o.contains("rect"))
                o["rect"] = QJsonArray{0, 0, 320, 240};
            if (!o.contains("viewCenter"))
                o["viewCenter"] = QJsonArray{5, 6};
            return o;
        };
        const DVector3D oldPivot(0.25, -1.5, 3);
        QTest::newRow("pivot only") << QJsonObject{{"rotationPoint", QJsonArray{7, 8, 9}}} << true << false
                                    << QPointF(1, 2) << 6.0 << DVector3D(7, 8, 9);
        // A camera without a view matrix gets the identity; the pane's former matrix is not kept.
        QTest::newRow("camera only") << QJsonObject{{"camera", camera({})}} << true << true << QPointF(5, 6) << 3.0
                                     << oldPivot;
        QTest::newRow("15-number view matrix")
            << QJsonObject{{"camera", camera({{"viewMatrix", fifteen}})}} << true << true << QPointF(5, 6) << 3.0
            << oldPivot;
        QTest::newRow("17-number view matrix reads the first 16")
            << QJsonObject{{"camera", camera({{"viewMatrix", seventeen}})}} << true << false << QPointF(5, 6) << 3.0
            << oldPivot;
        QTest::newRow("short centre is the origin")
            << QJsonObject{{"camera", camera({{"viewCenter", QJsonArray{5}}})}} << true << true << QPointF(0, 0)
            << 3.0 << oldPivot;
        // Without a rectangle the camera keeps its width: 8 × 6 on 320 × 240.
        QTest::newRow("short rectangle")
            << QJsonObject{{"camera", camera({{"rect", QJsonArray{1, 2, 3}}, {"viewSize", QJsonArray{8, 3}}})}}
            << true << true << QPointF(5, 6) << 6.0 << oldPivot;
        // The pivot in the same object is well formed, yet it must not be taken once the camera is
        // refused.
        QTest::newRow("short size refused")
            << QJsonObject{{"camera", camera({{"viewSize", QJsonArray{4}}})}, {"rotationPoint", QJsonArray{7, 8, 9}}}
            << false << false << QPointF(1, 2) << 6.0 << oldPivot;
        QTest::newRow("zero size refused") << QJsonObject{{"camera", camera({{"viewSize", QJsonArray{0, 3}}})}}
                                           << false << false << QPointF(1, 2) << 6.0 << oldPivot;
        QTest::newRow("short pivot is the origin")
            << QJsonObject{{"rotationPoint", QJsonArray{7, 8}}} << true << false << QPointF(1, 2) << 6.0
            << DVector3D(0, 0, 0);
        QTest::newRow("empty object") << QJsonObject{} << true << false << QPointF(1, 2) << 6.0 << oldPivot;
    }

    void cameraJson()
    {
        QFETCH(QJsonObject, json);
        QFETCH(bool, identityView);
        auto p = pane();
        QVERIFY(p);
        setSampleCamera(*p);
        QTEST(p->loadFromJson(json), "accepted");
        const SCamera c = p->getCamera();
        // The sample matrix is not the identity either, so rows that expect false cover both a
        // matrix that was read and one that was left alone.
        QCOMPARE(sameMatrix(c.viewMatrix, QMatrix4x4()), identityView);
        QTEST(c.viewCenter, "centre");
        QTEST(c.viewSize.height(), "height");
        QTEST(p->m_pOglDrawer->m_vRotationPivot, "pivot");
        // This extra check hangs on the row's name beginning with "17"; renaming the row would
        // silently skip it.
        if (QByteArray(QTest::currentDataTag()).startsWith("17")) {
            QCOMPARE(c.viewMatrix(0, 1), 1.0f);
            QCOMPARE(c.viewMatrix(1, 0), -1.0f);
        }
    }

    // saveToJson's object read back by another pane gives the same camera.
    void cameraJsonRoundTrip()
    {
        auto first = pane();
        QVERIFY(first);
        setSampleCamera(*first);
        const QJsonObject json = first->saveToJson();
        QCOMPARE(json.keys(), (QStringList{"camera", "rotationPoint"}));
        // Unlike the bytes, the JSON holds the rectangle as x, y, width and height, hence 320 and
        // 240 and not 319 and 239.
        QCOMPARE(json["camera"].toObject()["rect"].toArray(), (QJsonArray{0, 0, 320, 240}));
        QCOMPARE(json["camera"].toObject()["viewMatrix"].toArray().size(), 16);
        auto second = pane();
        QVERIFY(second);
        // Through text, as display files carry it.
        const QJsonObject reread = QJsonDocument::fromJson(QJsonDocument(json).toJson()).object();
        QVERIFY(second->loadFromJson(reread));
        // Both panes have surfaces of 320 × 240, so nothing is refitted and the bytes must agree
        // in matrices, box and pivot.
        QCOMPARE(second->saveToByteArray(), first->saveToByteArray());
    }
};

int main(int argc, char** argv)
{
    // Qt requires this attribute to be set before the application object is constructed; set
    // later, it would have no effect on context sharing.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    TestGlOglViewer test;
    // The result is non-zero when a test fails, and it becomes the exit code of the process.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gl_oglviewer.moc"
