// Keyboard, mouse, picking and selection of a 3D view inside the real main
// window under Xvfb: events go through the window's QWindow as the window
// system delivers them, picks run on the picking trees of real block
// surfaces (Plot3D grids on disk), and the status bar, the terminal output
// and the signals of the view are read back from the window.
#include "app/mainwindow.h"
#include "core/preferences.h"
#include "io/dataservices.h"
#include "render/drawable.h"
#include "render/linedrawable.h"
#include "render/shadermanager.h"
#include "render/support/surfacescene.h"
#include "render/surfacedrawable.h"
#include "selectables/selectablemanager.h"
#include "selectables/surfaceselectable.h"
#include "simulation/drawablemanager.h"
#include "simulation/modulemanager.h"
#include "simulation/support/stubmodule.h"
#include "support/modulekinds.h"
#include "support/peers.h"
#include "support/xdotool.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "views/oglviewer.h"
#include "views/support/showingselectable.h"
#include "views/opengldrawer.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QDockWidget>
#include <QInputDialog>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest>

#include <cfloat>
#include <memory>

namespace tst_gl_viewinput {

using namespace surfacescene;

namespace
{
// Room between the widget's lower left corner and the world origin, in pixels.
constexpr int kMargin = 100;
// A world coordinate nudged towards the pointer by far less than a pixel, so
// that a point exactly t pixels away stays on the inner side of the pick
// square's border whatever the last bit of the mapping does.
constexpr double kNudge = 1e-6;

// A 5 × 5 node patch in the plane z = 0, nodes 10 apart, from (x0, y0).
PointFunction patch(double x0, double y0)
{
    // Node indices start at 1, so node (1, 1) lies on (x0, y0) and node (5, 5) on (x0 + 40, y0 +
    // 40). For patch(60, 0), node (3, 2) is at (80, 10, 0). The expected IJK values in the cases
    // below come from this: i = (x - x0) / 10 + 1, and the same for j.
    return [x0, y0](qint64 i, qint64 j, qint64) { return DVector3D(x0 + 10.0 * double(i - 1), y0 + 10.0 * double(j - 1), 0); };
}

// A module whose display mask admits the block surfaces (mask 1).
class CSurfaceMaskModule : public CStubModule
{
public:
    using CStubModule::CStubModule;
    // The argument is ignored, so whatever is asked about, the answer is mask 1. init() checks
    // that this value has reached WidgetManager() before a case runs.
    qint64 getMask(qint64) const override { return 1; }
};

// A drawable of one pickable point that describes it as it is told: cell
// indices, variable, value and value text, as the drawables of other kinds
// do (markers without indices, item-id variables with a text).
class CProbeDrawable : public CDrawable
{
public:
    // Builds a drawable with a single pick point and no geometry to paint. Corner and far corner
    // of its bounds are the same point, and the point is registered with pick indices (0, 0, 0).
    // What the status bar says about it comes from the public members below, which a case may fill
    // in after construction, because getGLIdPoint() reads them at pick time.
    CProbeDrawable(qint64 simulationId, qint64 viewId, const DVector3D& point)
        : CDrawable(SHADER_SURFACE, simulationId, viewId, -1), m_point(point)
    {
        const double xyz[3] = {point.x, point.y, point.z};
        const qint64 pick[3] = {0, 0, 0};
        m_glNode.setBounds(xyz, xyz);
        addGLPoint(xyz, pick, CTransform(), 999999.0, false);
        setVisible(true);
    }
    // Painting and limits are left empty on purpose: the probe takes part in picking but shows
    // nothing and adds nothing to the extents of the view.
    void Draw(bool) override {}
    void getDrawLimits(double*, double*, const QMatrix4x4&) const override {}
    // Hands out the stored members and ignores the picked CGLPoint, since the probe has one point.
    // The reported position is therefore m_point itself, not the place of the pointer.
    void getGLIdPoint(CGLPoint*, DVector3D& position, IVector3D& index, QString& label, double& value,
                      QString& valueLabel) override
    {
        position = m_point;
        index = m_index;
        label = m_label;
        value = m_value;
        valueLabel = m_valueLabel;
    }

    DVector3D m_point;
    IVector3D m_index{0, 0, 0};
    QString m_label;
    // DBL_MAX marks "no value": with it the status text ends after the label, even when a value
    // text is set, as the third row of describedPointTexts_data() shows.
    double m_value = DBL_MAX;
    QString m_valueLabel;
};
} // namespace

// QtTest runs the private slots as cases, with init() and cleanup() around each data row. The main
// window and its drawer are made once and shared by all cases; the scene, the surfaces and the
// probes are made anew. The helpers contain QCOMPARE and QVERIFY, which on failure return from the
// helper alone: the case is marked as failed but its next lines still run.
class TestViewInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // Keyboard, cursor and hover cycling.
    void escapeLeavesZoomBox();
    void heldKeys();
    void editAndDelete_data();
    void editAndDelete();
    void periodFocusesRotation();
    void screenRotation_data();
    void screenRotation();
    void customRotation_data();
    void customRotation();
    void cursor_data();
    void cursor();
    void missingCursorImageGivesArrow();
    void hoverCycling();
    void deletingHighlightedFirstEntry();

    // Picking and selection.
    void pickDistance_data();
    void pickDistance();
    void selectedDrawablesFirst();
    void statusTexts();
    void describedPointTexts_data();
    void describedPointTexts();
    void missClearsThePoint();
    void hoverCandidateStays();
    void closedCaseTakesItsStatus();
    void clickSelection();
    void onBoxWithControlAdds();
    void inBox_data();
    void inBox();
    void boxMaskFollowsDisplay_data();
    void boxMaskFollowsDisplay();

    // Mouse.
    void measurement();
    void legendDragReleaseDoesNothingElse();
    void zoomBoxSize_data();
    void zoomBoxSize();
    void pointMode();
    void popupMenuSelectsFirst();
    void wheel_data();
    void wheel();
    void dragPanStep();
    void doubleClickInInactivePane();

    // End to end: the X server's own input, as xdotool makes it.
    void endToEndWithXdotool();

private:
    // Widget pixel of a world point of the plane z = 0 (exact in x; in y up
    // to the last bit of the division by the height).
    QPoint pixel(double x, double y) const { return QPoint(int(x) + m_left, m_drawer->height() - (int(y) + m_bottom)); }
    QWindow* window() const { return m_window->windowHandle(); }
    // QTest sends events to the QWindow of the main window, so widget positions of the drawer have
    // to be shifted into the coordinates of that window first.
    QPoint inWindow(QPoint p) const { return m_drawer->mapTo(m_window.get(), p); }
    // Places the world origin m_left pixels from the left and m_bottom above the bottom, one unit a pixel.
    void placeCamera(int left = kMargin, int bottom = kMargin);
    // Puts the pointer on a widget position and lets the hover follow. The second parameter has no
    // name in the definition and no effect.
    void moveTo(QPoint p, Qt::MouseButtons = Qt::NoButton);
    void press(QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void release(QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void click(QPoint p, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Presses a key without releasing it. The key stays in the drawer's list of held keys until
    // keyUp() or until the drawer forgets it, which is how the cases make combinations such as
    // Page Down with 9.
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void keyUp(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // A registered surface K = 1 over a new 5 × 5 patch from (x0, y0), prepared.
    CSurfaceSelectable* addSurface(double x0, double y0, DisplayType_e type = DISPLAY_SHADED);
    QString status() const { return m_window->statusBar()->currentMessage(); }
    QVector<ISelectable*> selected() const
    {
        // The list comes back in an order the cases compare as well, so an expected {a, b} does
        // not match {b, a}.
        return SelectableManager()->getSelectedSelectableList(CSurfaceScene::kView, m_scene->simulationId(), -1);
    }
    void releaseEverything();
    bool xdotool(const QStringList& arguments) { return xdotool::run(arguments); }
    // Returns the xdotool arguments that move the pointer to p and runs nothing itself. The caller
    // appends further commands with << and passes the whole list to xdotool() in one go.
    QStringList at(QPoint p) const { return xdotool::moveTo(m_drawer, p); }
    void saveView(const QString& name);
    // Closes any pop-up menu the window opens while it runs.
    void closeMenus(QTimer& closer)
    {
        // Polling is needed because a menu may run its own event loop, in which case the call that
        // opened it does not return until the menu closes. A timer keeps firing inside such a
        // loop. The caller owns the timer, so polling ends when it leaves the scope.
        connect(&closer, &QTimer::timeout, [] {
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        });
        closer.start(20);
    }

    // Both folders are declared before m_window and m_scene. Members are destroyed in reverse
    // order, so the folders are removed after the objects that may still use files in them.
    QTemporaryDir m_config;
    QTemporaryDir m_data;
    std::unique_ptr<CMainWindow> m_window;
    // Not owned: it points into the first pane of m_window and is valid for as long as the window
    // exists.
    COpenGLDrawer* m_drawer = nullptr;
    std::unique_ptr<CSurfaceScene> m_scene;
    std::vector<std::unique_ptr<ISelectable>> m_selectables;
    // Drawables the selectables show; they go after their owners.
    std::vector<std::unique_ptr<CProbeDrawable>> m_probes;
    // The offsets pixel() adds to world coordinates. placeCamera() sets them together with the
    // camera; changing one without the other would send the pointer to the wrong place.
    int m_left = kMargin, m_bottom = kMargin;
    // The time the drawer sees, through the m_clock function installed in initTestCase(). It
    // stands still unless a case sets it, so results that depend on the time do not vary with the
    // speed of the machine.
    qint64 m_now = 1000000;
};

void TestViewInput::initTestCase()
{
    QVERIFY(m_config.isValid() && m_data.isValid());
    // Set before the main window is built, so that configuration paths Qt derives from this
    // variable lead into the temporary folder and the user's own settings neither influence the
    // run nor get overwritten.
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    // Dialogs and menus open and close during the cases; closing what Qt counts as the last window
    // must not end the application in the middle of the run.
    QApplication::setQuitOnLastWindowClosed(false);
    installDataServices();
    // The factories are registered before the window exists. The lambda captures kind by value,
    // because it is kept and called after the loop variable is gone.
    for (const SModuleKind& kind : moduleKinds())
        ModuleManager()->setModuleFactory(kind.type, [kind]() -> CModuleInterface* {
            return new CSurfaceMaskModule(kind.type, QString::fromLatin1(kind.name));
        });
    // The list is filled once per process; the check keeps a second initialisation from running
    // over shaders that are already there.
    if (ShaderManager()->m_shaderList.isEmpty())
        ShaderManager()->initShaders();
    m_window = std::make_unique<CMainWindow>();
    m_window->resize(1000, 760);
    m_window->show();
    // Being exposed is not enough for the keyboard cases: key events are meant for the active
    // window, so activation is requested and waited for separately.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    COglViewer* pane = m_window->getOglViewerList().value(0);
    QVERIFY(pane);
    // value(0) above yields a null pointer for an empty list instead of failing hard, and the
    // QVERIFY stops there before this line would use it. The cases address view kView, so the pane
    // found must carry that id.
    m_drawer = pane->m_pOglDrawer;
    QVERIFY(m_drawer && m_drawer->m_nViewId == CSurfaceScene::kView);
    QVERIFY(m_drawer->width() > 300 && m_drawer->height() > 300);
    // The lambda reads m_now at the time of the call, so a case changes the clock by assigning to
    // m_now, as wheel() does.
    m_drawer->m_clock = [this] { return m_now; };
}

void TestViewInput::init()
{
    // A fresh simulation for the case, made the active one of the view below. addSurface() and
    // selected() take its id, so objects from an earlier case cannot show up in their results.
    m_scene = std::make_unique<CSurfaceScene>(m_data.path());
    m_scene->simulation()->setModuleType(MODULE_PLOT3D);
    SimulationManager()->setActiveSimulationId(CSurfaceScene::kView, m_scene->simulationId());
    *Preferences() = CPreferences();
    // The drawer outlives the cases, and a failed QCOMPARE leaves a case before its own clean-up
    // lines. The fields that cases write or that input changes are therefore put back here by
    // hand. A new case that touches another field of the drawer needs a line here too.
    m_drawer->m_bActive = true;
    m_drawer->SlotMode(OGL_MOUSE_SELECT);
    m_drawer->m_listPressedKeys.clear();
    m_drawer->m_listHoverSelectables.clear();
    m_drawer->m_nHoverIndex = -1;
    // With -1 no measuring point has been set yet, so the first Alt click counts as point 0 and
    // the second as point 1, as measurement() expects.
    m_drawer->m_nMeasurePointIndex = -1;
    m_drawer->m_pMeasureLine->setVisible(false);
    m_drawer->m_bLeftButton = m_drawer->m_bMiddleButton = m_drawer->m_bRightButton = false;
    m_drawer->m_ptPanStep = QPointF(0, 0);
    m_drawer->m_vRotationPivot = DVector3D(0, 0, 0);
    // pixel() assumes that world x runs to the right and world y upwards on the screen. That holds
    // for the identity view only, so a rotation left by an earlier case has to go before
    // placeCamera().
    m_drawer->m_matView.setToIdentity();
    // Keys are sent to the window and reach the widget that has the focus, so the drawer has to
    // hold it before key() can work.
    m_drawer->setFocus();
    placeCamera();
    WidgetManager()->setStatusBar(QString());
    // Confirms that the mask of CSurfaceMaskModule is in force for the active simulation. With
    // another mask the surfaces might not be admitted, and the picking cases would fail for a
    // reason that has nothing to do with picking.
    QCOMPARE(WidgetManager()->getMask(), 1LL);
}

void TestViewInput::cleanup()
{
    // Runs after failed cases as well, which is when a button can still be down.
    releaseEverything();
    // measurement() opens the terminal dock. Closing it gives its room back to the pane, so later
    // cases find the usual height.
    if (auto* terminal = m_window->findChild<QDockWidget*>(QStringLiteral("CTerminalDockWidget")))
        terminal->close();
    // The order matters. The owners of the probes go first because they were given raw pointers to
    // them; then the probes; then the views and the scene whose simulation id the selectables were
    // built with.
    m_selectables.clear();
    m_probes.clear();
    CTestSimulation::removeAllViews();
    m_scene.reset();
}

void TestViewInput::cleanupTestCase()
{
    // After this m_drawer points to nothing valid, so the window goes in the last step of the run.
    m_window.reset();
}

// QGuiApplication::mouseButtons() tells which buttons Qt still believes to be pressed, and a
// release is sent for those alone. Keys need no event here: init() empties the list of held keys.
void TestViewInput::releaseEverything()
{
    // Buttons and keys that a failed case left down.
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        if (QGuiApplication::mouseButtons() & b)
            QTest::mouseRelease(window(), b, Qt::NoModifier, inWindow(QPoint(1, 1)));
}

// The visible size equals the widget size, so a unit is a pixel. The centre is half the widget
// minus the margin: at a width of 800 and left = 100 it is x = 300, the left edge is 300 - 400 =
// -100, and world x = 0 falls on column 100. Call it again after the widget changes its size.
void TestViewInput::placeCamera(int left, int bottom)
{
    m_left = left;
    m_bottom = bottom;
    const double w = m_drawer->width(), h = m_drawer->height();
    SCamera camera;
    camera.viewCenter = QPointF(w / 2 - left, h / 2 - bottom);
    camera.viewSize = QSizeF(w, h);
    camera.rect = QRect(0, 0, int(w), int(h));
    m_drawer->setCamera(camera, 0);
    // The comparison can ask for exact equality: halves and whole numbers of this size have exact
    // doubles, so no rounding enters.
    QCOMPARE(m_drawer->m_dLeft, double(-left));
    QCOMPARE(m_drawer->m_dBottom, double(-bottom));
}

void TestViewInput::moveTo(QPoint p, Qt::MouseButtons)
{
    // The X pointer goes there first (the hover compares with it), and the
    // motion the server reports for that is taken before the test's own
    // events, so that it cannot arrive in the middle of a drag.
    QCursor::setPos(m_drawer->mapToGlobal(p));
    // The wait processes events, which lets the server's report of the new pointer position arrive
    // now. Without it that report could follow the synthetic events below and move the drag back.
    QTest::qWait(20);
    QTest::mouseMove(window(), inWindow(p));
    // Confirms that the event got through to the drawer at the intended position, so a pop-up or
    // another widget over the spot shows up here and not as a puzzling pick result.
    QCOMPARE(m_drawer->m_ptMouse, p);
}

// Does not wait for the server's motion report as moveTo() does. Callers move to p with moveTo()
// first, so the pointer is already there.
void TestViewInput::press(QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    QCursor::setPos(m_drawer->mapToGlobal(p));
    QTest::mousePress(window(), button, modifiers, inWindow(p));
}

void TestViewInput::release(QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    QCursor::setPos(m_drawer->mapToGlobal(p));
    QTest::mouseRelease(window(), button, modifiers, inWindow(p));
}

// The modifiers travel in the two mouse events. No modifier key is pressed, so nothing has to be
// released afterwards.
void TestViewInput::click(QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    moveTo(p);
    QTest::mousePress(window(), button, modifiers, inWindow(p));
    QTest::mouseRelease(window(), button, modifiers, inWindow(p));
}

// Sends the start, a press, a move to the midpoint, a move to the end and the release. The real
// pointer is placed at the start only; the moves are synthetic and follow without waiting, so that
// no server event falls between them.
void TestViewInput::drag(QPoint from, QPoint to, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    moveTo(from);
    QTest::mousePress(window(), button, modifiers, inWindow(from));
    // The band follows from the second move on, once the drag has a direction.
    for (const QPoint& p : {(from + to) / 2, to})
        QTest::mouseMove(window(), inWindow(p));
    QTest::mouseRelease(window(), button, modifiers, inWindow(to));
}

void TestViewInput::key(int k, Qt::KeyboardModifiers modifiers)
{
    QTest::keyPress(window(), Qt::Key(k), modifiers);
}

void TestViewInput::keyUp(int k, Qt::KeyboardModifiers modifiers)
{
    QTest::keyRelease(window(), Qt::Key(k), modifiers);
}

// Adds a block for the patch to the scene, wraps its single K layer (i and j from 1 to 5) in a
// selectable and makes it visible. Surfaces are registered in the order of the calls, and cases
// with coinciding or neighbouring patches depend on that order.
CSurfaceSelectable* TestViewInput::addSurface(double x0, double y0, DisplayType_e type)
{
    const qint64 item = m_scene->addBlock(IVector3D(5, 5, 1), patch(x0, y0));
    auto* surface = new CSurfaceSelectable(1, m_scene->simulationId(), CSurfaceScene::kView, item, DIRECTION_K, 1,
                                           IVector3D(1, 1, 1), IVector3D(5, 5, 1), true);
    // m_selectables takes ownership; the returned pointer is for the case to look at and dies in
    // cleanup() at the latest.
    m_selectables.emplace_back(surface);
    surface->setVisible(true, false);
    surface->setDisplayType(type, false);
    CSurfaceDrawable* drawable = surface->getSurfaceDrawable();
    // Preparing by hand makes the drawable ready for a pick at once, without having to wait until
    // a paint event does it.
    if (drawable->isPrepareArrays())
        drawable->prepareArrays();
    return surface;
}

// ---- Keyboard, cursor and hover cycling ------------------------------------------------

void TestViewInput::escapeLeavesZoomBox()
{
    m_drawer->SlotMode(OGL_MOUSE_ZOOM_BOX);
    // The spy is created after SlotMode(), so that it counts the change made by Escape and not the
    // one that set up the case.
    QSignalSpy modes(m_drawer, &COpenGLDrawer::SignalMode);
    key(Qt::Key_A);
    QCOMPARE(m_drawer->m_listPressedKeys, QVector<int>{Qt::Key_A});
    key(Qt::Key_Escape);
    QCOMPARE(m_drawer->m_eMouseMode, OGL_MOUSE_SELECT);
    QCOMPARE(modes.size(), 1);
    QCOMPARE(modes[0][0].value<OglMouseMode_e>(), OGL_MOUSE_SELECT);
    // Escape forgets the held keys altogether: A, which was not released, is gone, and Escape
    // itself is not entered.
    QVERIFY(m_drawer->m_listPressedKeys.isEmpty());
}

void TestViewInput::heldKeys()
{
    // Modifiers never enter the list; an auto-repeated key keeps one entry;
    // a release forgets the key.
    key(Qt::Key_Shift, Qt::ShiftModifier);
    key(Qt::Key_Control, Qt::ControlModifier);
    QVERIFY(m_drawer->m_listPressedKeys.isEmpty());
    keyUp(Qt::Key_Control);
    keyUp(Qt::Key_Shift);
    key(Qt::Key_Q);
    // The last argument marks the event as an auto-repeat, as the window system sends for a key
    // that stays down. It goes straight to the drawer. If it were entered like a first press, the
    // list would read Q, Q, W below.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"), true);
    QApplication::sendEvent(m_drawer, &repeat);
    key(Qt::Key_W);
    QCOMPARE(m_drawer->m_listPressedKeys, (QVector<int>{Qt::Key_Q, Qt::Key_W}));
    keyUp(Qt::Key_Q);
    QCOMPARE(m_drawer->m_listPressedKeys, QVector<int>{Qt::Key_W});
    keyUp(Qt::Key_W);
}

// In the column "held", 0 means that no other key is down. The two counts say how many edit and
// delete requests the simulation should receive.
void TestViewInput::editAndDelete_data()
{
    QTest::addColumn<int>("held");
    QTest::addColumn<int>("pressed");
    QTest::addColumn<int>("edits");
    QTest::addColumn<int>("deletes");
    QTest::newRow("Return alone edits") << 0 << int(Qt::Key_Return) << 1 << 0;
    QTest::newRow("Enter alone edits") << 0 << int(Qt::Key_Enter) << 1 << 0;
    QTest::newRow("Return with another key held does nothing") << int(Qt::Key_Q) << int(Qt::Key_Return) << 0 << 0;
    QTest::newRow("Delete alone deletes") << 0 << int(Qt::Key_Delete) << 0 << 1;
    QTest::newRow("Backspace alone deletes") << 0 << int(Qt::Key_Backspace) << 0 << 1;
    QTest::newRow("Delete with another key held does nothing") << int(Qt::Key_Q) << int(Qt::Key_Delete) << 0 << 0;
}

void TestViewInput::editAndDelete()
{
    QFETCH(int, held);
    QFETCH(int, pressed);
    QFETCH(int, edits);
    QFETCH(int, deletes);
    // The scene's simulation is a CTestSimulation, which notes the view of each request in
    // m_editedViews and m_deletedViews.
    auto* simulation = static_cast<CTestSimulation*>(m_scene->simulation());
    if (held)
        key(held);
    key(pressed);
    // The constructor makes a list of that many copies of the view id: 1 gives {kView}, 0 gives an
    // empty list. One comparison thus checks the number of requests and the view they were for.
    QCOMPARE(simulation->m_editedViews, QVector<qint64>(edits, CSurfaceScene::kView));
    QCOMPARE(simulation->m_deletedViews, QVector<qint64>(deletes, CSurfaceScene::kView));
    // The request forgets the held keys; otherwise both stay held.
    QCOMPARE(m_drawer->m_listPressedKeys.isEmpty(), edits + deletes > 0);
    keyUp(pressed);
    if (held)
        keyUp(held);
}

void TestViewInput::periodFocusesRotation()
{
    // No point under the pointer: the pivot moves to the centre of the drawables.
    addSurface(0, 0);
    moveTo(pixel(200, 200));
    // A value that is neither the origin set by init() nor the expected centre, so the check fails
    // if the key leaves the pivot alone or merely resets it. The patch spans 0 to 40 in x and y,
    // which puts the centre at (20, 20, 0).
    m_drawer->m_vRotationPivot = DVector3D(-5, -5, -5);
    key(Qt::Key_Period);
    QCOMPARE(m_drawer->m_vRotationPivot, DVector3D(20, 20, 0));
    QVERIFY(m_drawer->m_listPressedKeys.isEmpty());
    keyUp(Qt::Key_Period);
}

void TestViewInput::screenRotation_data()
{
    QTest::addColumn<int>("held");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<double>("angle");
    QTest::newRow("alone: 45 degrees") << 0 << int(Qt::NoModifier) << 45.0;
    QTest::newRow("with Control: 5 degrees") << 0 << int(Qt::ControlModifier) << 5.0;
    QTest::newRow("with Page Down held: -45 degrees") << int(Qt::Key_PageDown) << int(Qt::NoModifier) << -45.0;
}

void TestViewInput::screenRotation()
{
    QFETCH(int, held);
    QFETCH(int, modifiers);
    QFETCH(double, angle);
    // The signal carries the kind of change first and its parameters second; the case reads both
    // and then compares the matrix, so a correct signal with a wrong rotation is noticed too.
    QSignalSpy changes(m_drawer, &COpenGLDrawer::SignalCameraChange);
    if (held)
        key(held);
    const QMatrix4x4 before = m_drawer->m_matView;
    key(Qt::Key_9, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes[0][0].value<CameraOperator_e>(), CAMERA_ROTATE_SCREEN);
    const auto op = changes[0][1].value<SCameraOperator>();
    QCOMPARE(op.screenAxis, AXIS_Z);
    QCOMPARE(op.screenAngle, angle);
    // The view turned about the screen's z axis by that angle.
    QMatrix4x4 expected = before;
    // Row 2 of the view matrix is the screen's z axis in world coordinates. rotate() multiplies
    // from the right, so the turn is applied to world points before the old view, and its axis has
    // to be given in world coordinates for the result to be a turn about the screen axis.
    expected.rotate(float(angle), QVector3D(before(2, 0), before(2, 1), before(2, 2)));
    QVERIFY(qFuzzyCompare(m_drawer->m_matView, expected));
    keyUp(Qt::Key_9, Qt::KeyboardModifiers(modifiers));
    if (held)
        keyUp(held);
}

void TestViewInput::customRotation_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("answered: rotates by the angle entered") << true;
    QTest::newRow("cancelled: rotates nothing") << false;
}

// The 9 key with Page Up held opens a dialog, and the checks right after key() need it to be
// answered by then. So a timer started beforehand looks for the dialog, notes what it offers and
// answers it while the key is still being handled.
void TestViewInput::customRotation()
{
    QFETCH(bool, accept);
    QSignalSpy changes(m_drawer, &COpenGLDrawer::SignalCameraChange);
    QString title, label;
    double offered = 0;
    QPointF range;
    int decimals = 0;
    QTimer answer;
    connect(&answer, &QTimer::timeout, [&] {
        QInputDialog* dialog = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* input = qobject_cast<QInputDialog*>(widget); input && input->isVisible())
                dialog = input;
        // The dialog may not be up at this tick; the timer stays active and looks again 20 ms
        // later.
        if (!dialog)
            return;
        // Stopped before the dialog is touched, so that no later tick reads or answers it a second
        // time.
        answer.stop();
        title = dialog->windowTitle();
        label = dialog->labelText();
        offered = dialog->doubleValue();
        range = QPointF(dialog->doubleMinimum(), dialog->doubleMaximum());
        decimals = dialog->doubleDecimals();
        // Entered in both rows. In the cancelled one this proves that a typed angle is dropped and
        // not applied.
        dialog->setDoubleValue(30.5);
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    });
    answer.start(20);
    key(Qt::Key_PageUp);
    key(Qt::Key_9);
    QCOMPARE(range, QPointF(-360, 360));
    QCOMPARE(decimals, 5);
    QCOMPARE(title, QStringLiteral("Custom Rotation"));
    QCOMPARE(label, QStringLiteral("Angle [deg]"));
    QCOMPARE(offered, 45.0);
    // Page Up and 9 are both forgotten once the dialog has been shown, whether it was accepted or
    // rejected. Their releases further down then find nothing to remove.
    QVERIFY(m_drawer->m_listPressedKeys.isEmpty());
    QCOMPARE(changes.size(), accept ? 1 : 0);
    if (accept)
        QCOMPARE(changes[0][1].value<SCameraOperator>().screenAngle, 30.5);
    keyUp(Qt::Key_9);
    keyUp(Qt::Key_PageUp);
}

// The mode is the raw number of the enum value and the shape that of the cursor shape, with -1 for
// no cursor set. The column "drag" is turned into the sign of the vertical pan step by cursor(): 3
// gives +1, 2 gives -1 and 0 gives no step.
void TestViewInput::cursor_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("left");
    QTest::addColumn<bool>("right");
    QTest::addColumn<int>("drag");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("shape");
    QTest::addColumn<QString>("image");
    // Default key preset: right drag with Shift pans, with Control rotates;
    // a left drag selects on the box, with Shift in the box.
    QTest::newRow("zoom-box mode") << 4 << false << false << 0 << 0 << int(Qt::CrossCursor) << QString();
    QTest::newRow("select in box") << 0 << true << false << 3 << int(Qt::ShiftModifier) << int(Qt::BitmapCursor)
                                   << QStringLiteral(":/Icons/inbox.png");
    QTest::newRow("select on box") << 0 << true << false << 2 << 0 << int(Qt::BitmapCursor)
                                   << QStringLiteral(":/Icons/onbox.png");
    QTest::newRow("panning") << 0 << false << true << 3 << int(Qt::ShiftModifier) << int(Qt::ClosedHandCursor)
                             << QString();
    QTest::newRow("rotate") << 0 << false << true << 2 << int(Qt::ControlModifier) << int(Qt::BitmapCursor)
                            << QStringLiteral(":/Icons/rotatecursor.png");
    QTest::newRow("point search: Alt held, nothing under the pointer")
        << 0 << false << false << 0 << int(Qt::AltModifier) << int(Qt::BitmapCursor)
        << QStringLiteral(":/Icons/pointsearch.png");
    QTest::newRow("nothing active: unset") << 0 << false << false << 0 << 0 << -1 << QString();
}

void TestViewInput::cursor()
{
    QFETCH(int, mode);
    QFETCH(bool, left);
    QFETCH(bool, right);
    QFETCH(int, drag);
    QFETCH(int, modifiers);
    QFETCH(int, shape);
    QFETCH(QString, image);
    // Buttons, mode and pan step are written into the drawer directly instead of being produced by
    // a drag, so that updateCursor() is tested on its own with exactly the state of the row.
    m_drawer->m_eMouseMode = OglMouseMode_e(mode);
    m_drawer->m_bLeftButton = left;
    m_drawer->m_bRightButton = right;
    m_drawer->m_ptPanStep = QPointF(0, drag == 3 ? 1 : drag == 2 ? -1 : 0);
    // Needed by the point search row: it expects the cursor for Alt with no point under the
    // pointer, and an earlier case may have left a hit behind.
    m_drawer->m_bPointUnderMouse = false;
    // The modifiers as the application sees them come from a real event.
    QTest::mouseMove(window(), inWindow(pixel(300, 300)));
    const int modifierKey = modifiers == Qt::ShiftModifier     ? Qt::Key_Shift
                            : modifiers == Qt::ControlModifier ? Qt::Key_Control
                            : modifiers == Qt::AltModifier     ? Qt::Key_Alt
                                                               : 0;
    if (modifierKey)
        key(modifierKey, Qt::KeyboardModifiers(modifiers));
    // Guards the setup: if the key event did not change the modifiers known to the application,
    // the failure is reported here and not as a wrong cursor.
    QCOMPARE(int(QGuiApplication::keyboardModifiers()), modifiers);
    m_drawer->updateCursor();
    // An unset widget cursor still reports a shape, the inherited one. Whether the drawer has a
    // cursor of its own can be told from the attribute, which setCursor() sets and unsetCursor()
    // clears.
    if (shape == -1)
        QVERIFY(!m_drawer->testAttribute(Qt::WA_SetCursor));
    else
        QCOMPARE(int(m_drawer->cursor().shape()), shape);
    if (!image.isEmpty()) {
        // Both images are brought to the same pixel format, since the way a pixmap is stored may
        // differ between the cursor and the file although the pixels agree.
        const QImage expected = QPixmap(image).toImage().convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!expected.isNull());
        QCOMPARE(m_drawer->cursor().pixmap().toImage().convertToFormat(QImage::Format_ARGB32), expected);
    }
    if (modifierKey)
        keyUp(modifierKey);
}

void TestViewInput::missingCursorImageGivesArrow()
{
    // An image that cannot be loaded gives the arrow, and the hot spot passed with it plays no
    // part in the check. An existing image keeps the hot spot it is given.
    QCOMPARE(COpenGLDrawer::cursorFromImage(QStringLiteral(":/Icons/absent.png"), 3, 3).shape(), Qt::ArrowCursor);
    const QCursor hover = COpenGLDrawer::cursorFromImage(QStringLiteral(":/Icons/pointhover.png"), 9, 9);
    QCOMPARE(hover.shape(), Qt::BitmapCursor);
    QCOMPARE(hover.hotSpot(), QPoint(9, 9));
    QCOMPARE(hover.pixmap().size(), QSize(32, 32));
}

// Fills the hover list by hand and starts at the last entry, so that Space has to wrap round: from
// index 2 of three entries to 0. The highlight must leave C, reach A and pass over B, and the
// status bar must follow to A.
void TestViewInput::hoverCycling()
{
    CSurfaceSelectable* a = addSurface(0, 0);
    CSurfaceSelectable* b = addSurface(60, 0);
    CSurfaceSelectable* c = addSurface(120, 0);
    m_drawer->m_listHoverSelectables = {a, b, c};
    m_drawer->m_nHoverIndex = 2;
    c->setIsHighlighted(true);
    key(Qt::Key_Space);
    keyUp(Qt::Key_Space);
    QCOMPARE(m_drawer->m_nHoverIndex, 0LL);
    QVERIFY(a->getIsHighlighted());
    QVERIFY(!b->getIsHighlighted() && !c->getIsHighlighted());
    QCOMPARE(status(), a->getStatusbarString());
    // With one entry nothing changes.
    m_drawer->m_listHoverSelectables = {b};
    m_drawer->m_nHoverIndex = 0;
    key(Qt::Key_Space);
    keyUp(Qt::Key_Space);
    QCOMPARE(m_drawer->m_nHoverIndex, 0LL);
    QVERIFY(!b->getIsHighlighted());
}

void TestViewInput::deletingHighlightedFirstEntry()
{
    CSurfaceSelectable* a = addSurface(0, 0);
    CSurfaceSelectable* b = addSurface(60, 0);
    m_drawer->m_listHoverSelectables = {a, b};
    m_drawer->m_nHoverIndex = 0;
    // Resetting the pointer deletes the surface but keeps its empty slot in the vector, so the
    // loop is not disturbed. The drawer has to drop the dead pointer from its hover list by
    // itself; the index that referred to it becomes -1, which means no candidate, and does not
    // pass to B.
    for (auto& owned : m_selectables)
        if (owned.get() == a)
            owned.reset();
    QCOMPARE(m_drawer->m_listHoverSelectables, QVector<ISelectable*>{b});
    QCOMPARE(m_drawer->m_nHoverIndex, -1LL);
}

// ---- Picking and selection ----------------------------------------------------------------

void TestViewInput::pickDistance_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<bool>("picked");
    QTest::newRow("4 pixels left and above: picked") << 4 << true;
    QTest::newRow("5 pixels left and above: missed") << 5 << false;
}

// The node sits at (0.000001, -0.000001). With offset 4 the pointer is at world (4, -4), so the
// node is 3.999999 away in both directions and is hit; with offset 5 it is 4.999999 away and is
// missed. Without the nudge the first distance would be exactly 4 and depend on rounding.
void TestViewInput::pickDistance()
{
    QFETCH(int, offset);
    QFETCH(bool, picked);
    // The node (0, 0) of a patch nudged towards the pointer; nothing else near.
    addSurface(kNudge, -kNudge);
    const QPoint node = pixel(0, 0);
    moveTo(node + QPoint(offset, offset));
    m_drawer->updatePointUnderMouse();
    QCOMPARE(m_drawer->m_bPointUnderMouse, picked);
    if (picked) {
        // The hit reports the node itself: its indices and its stored x, not the position of the
        // pointer 4 pixels further on.
        QCOMPARE(m_drawer->m_vIJKUnderMouse, IVector3D(1, 1, 1));
        QCOMPARE(m_drawer->m_vPointUnderMouse.x, kNudge);
    }
}

// Both patches offer the same node at (10, 10), so distance cannot decide. The case moves the
// selection between them: nobody, the second one, then the parent of the second one while the
// second itself is not selected.
void TestViewInput::selectedDrawablesFirst()
{
    // Two patches over each other: the first drawable wins unless the second
    // (or its parent) is selected.
    CSurfaceSelectable* first = addSurface(0, 0);
    CSurfaceSelectable* second = addSurface(0, 0);
    moveTo(pixel(10, 10));
    m_drawer->updatePointUnderMouse();
    QVERIFY(m_drawer->m_bPointUnderMouse);
    QCOMPARE(SelectableManager()->m_pHoveredSelectable, static_cast<ISelectable*>(first));
    second->setIsSelected(true);
    m_drawer->updatePointUnderMouse();
    QCOMPARE(SelectableManager()->m_pHoveredSelectable, static_cast<ISelectable*>(second));
    second->setIsSelected(false);
    auto* parent = new CShowingSelectable(m_scene->simulationId(), CSurfaceScene::kView);
    m_selectables.emplace_back(parent);
    second->setParent(parent, false);
    parent->setIsSelected(true);
    m_drawer->updatePointUnderMouse();
    QCOMPARE(SelectableManager()->m_pHoveredSelectable, static_cast<ISelectable*>(second));
    // The link is undone before cleanup(), so that neither parent nor child is destroyed while the
    // other still refers to it.
    second->setParent(nullptr, false);
}

void TestViewInput::statusTexts()
{
    CSurfaceSelectable* surface = addSurface(0, 0);
    const QString owner = surface->getStatusbarString();
    // Without a shown variable there is no value: no value text.
    moveTo(pixel(10, 20));
    // World (10, 20) is node i = 10 / 10 + 1 = 2, j = 20 / 10 + 1 = 3. The five spaces after the
    // coordinates are part of the text even when no variable follows.
    m_drawer->updatePointUnderMouse();
    QCOMPARE(status(), owner + QStringLiteral(" IJK: (2, 3, 1), XYZ: (10, 20, 0)     "));

    // A scalar shown: its name and value, 10 significant digits.
    const qint64 pressure = m_scene->addVariable(QStringLiteral("Pressure"));
    // The value at a node is i + j / 3. Node (2, 3) gives 2 + 1 = 3, shown without decimals; node
    // (2, 2) gives 2.666..., which at 10 significant digits reads 2.666666667.
    QVERIFY(m_scene->addField(surface->getItemId(), pressure,
                              [](qint64 i, qint64 j, qint64) { return double(i) + double(j) / 3.0; }));
    surface->setScalarVariable(pressure, false);
    surface->getSurfaceDrawable()->setGeometricColor(false);
    // Showing a variable changes what the drawable has to hold, so its arrays are prepared again
    // before the next pick asks for a value.
    surface->getSurfaceDrawable()->prepareArrays();
    m_drawer->updatePointUnderMouse();
    QCOMPARE(status(),
             owner + QStringLiteral(" IJK: (2, 3, 1), XYZ: (10, 20, 0)     Pressure: 3"));
    moveTo(pixel(10, 10));
    m_drawer->updatePointUnderMouse();
    QCOMPARE(status(),
             owner + QStringLiteral(" IJK: (2, 2, 1), XYZ: (10, 10, 0)     Pressure: 2.666666667"));
}

// The expected texts show two rules of the format. The IJK part is left out when all three indices
// are 0 but stays when one of them is not. A value text is put directly behind the label, so it
// brings its own colon, whereas the colon and space before a number are added for it.
void TestViewInput::describedPointTexts_data()
{
    QTest::addColumn<IVector3D>("index");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("valueText");
    QTest::addColumn<QString>("expected");
    QTest::newRow("IJK (0, 0, 0) is never shown")
        << IVector3D(0, 0, 0) << 1.5 << QString() << QStringLiteral("Probe XYZ: (10, 20, 0)     T: 1.5");
    QTest::newRow("other indices are")
        << IVector3D(0, 0, 7) << 1.5 << QString() << QStringLiteral("Probe IJK: (0, 0, 7), XYZ: (10, 20, 0)     T: 1.5");
    QTest::newRow("the largest double is no value")
        << IVector3D(0, 0, 0) << DBL_MAX << QStringLiteral(": ignored") << QStringLiteral("Probe XYZ: (10, 20, 0)     T");
    QTest::newRow("a value text replaces the number")
        << IVector3D(0, 0, 0) << 3.0 << QStringLiteral(": Wing [3]") << QStringLiteral("Probe XYZ: (10, 20, 0)     T: Wing [3]");
}

// The probe is stored in m_probes before its owner shows it, since the owner gets a bare pointer.
// The members are filled in afterwards, in time for the pick that reads them.
void TestViewInput::describedPointTexts()
{
    QFETCH(IVector3D, index);
    QFETCH(double, value);
    QFETCH(QString, valueText);
    QFETCH(QString, expected);
    auto* owner = new CShowingSelectable(m_scene->simulationId(), CSurfaceScene::kView);
    m_selectables.emplace_back(owner);
    owner->setStatusbarString(QStringLiteral("Probe"));
    m_probes.push_back(
        std::make_unique<CProbeDrawable>(m_scene->simulationId(), CSurfaceScene::kView, DVector3D(10, 20, 0)));
    CProbeDrawable* probe = m_probes.back().get();
    owner->show(probe);
    probe->m_index = index;
    probe->m_label = QStringLiteral("T");
    probe->m_value = value;
    probe->m_valueLabel = valueText;
    moveTo(pixel(10, 20));
    m_drawer->updatePointUnderMouse();
    QCOMPARE(status(), expected);
}

// The first pick must succeed, or the empty results after the second would prove nothing. After a
// miss the point and its indices are zero, so m_bPointUnderMouse is what tells a miss from a hit
// at the origin.
void TestViewInput::missClearsThePoint()
{
    addSurface(0, 0);
    moveTo(pixel(20, 20));
    m_drawer->updatePointUnderMouse();
    QVERIFY(m_drawer->m_bPointUnderMouse);
    moveTo(pixel(300, 300));
    m_drawer->updatePointUnderMouse();
    QVERIFY(!m_drawer->m_bPointUnderMouse);
    QCOMPARE(m_drawer->m_vPointUnderMouse, DVector3D(0, 0, 0));
    QCOMPARE(m_drawer->m_vIJKUnderMouse, IVector3D(0, 0, 0));
    QVERIFY(m_drawer->m_sSelectableStatusUnder.isEmpty());
    QVERIFY(status().isEmpty());
    QCOMPARE(SelectableManager()->m_pHoveredSelectable, nullptr);
}

void TestViewInput::hoverCandidateStays()
{
    // Patch A ends at x = 40, patch B starts at x = 46.
    CSurfaceSelectable* a = addSurface(0, 0);
    CSurfaceSelectable* b = addSurface(46, 0);
    moveTo(pixel(36, 20));
    // No call to updatePointUnderMouse() here: the move alone has to refill the hover list and set
    // the highlight.
    QCOMPARE(m_drawer->m_listHoverSelectables, QVector<ISelectable*>{a});
    QVERIFY(a->getIsHighlighted());
    QCOMPARE(status(), a->getStatusbarString());
    // B enters the pick square; A stays the candidate.
    moveTo(pixel(42, 20));
    // At x = 42 the right edge of A at 40 is 2 pixels away and the left edge of B at 46 is 4, so
    // both are in reach. At x = 36 B was 10 away, and at x = 50 A will be.
    QCOMPARE(m_drawer->m_listHoverSelectables, (QVector<ISelectable*>{a, b}));
    QCOMPARE(m_drawer->m_nHoverIndex, 0LL);
    QVERIFY(a->getIsHighlighted() && !b->getIsHighlighted());
    QCOMPARE(m_drawer->cursor().pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
             QPixmap(":/Icons/multiple.png").toImage().convertToFormat(QImage::Format_ARGB32));
    // A leaves: B is the candidate.
    moveTo(pixel(50, 20));
    QCOMPARE(m_drawer->m_listHoverSelectables, QVector<ISelectable*>{b});
    QVERIFY(!a->getIsHighlighted() && b->getIsHighlighted());
}

void TestViewInput::closedCaseTakesItsStatus()
{
    // A second case in the view, its patch under the real pointer: the
    // status bar names the patch until the case closes.
    CSurfaceScene other(m_data.filePath(QStringLiteral("other")));
    QVERIFY(QDir().mkpath(m_data.filePath(QStringLiteral("other"))));
    other.simulation()->setModuleType(MODULE_PLOT3D);
    const qint64 item = other.addBlock(IVector3D(5, 5, 1), patch(0, 0));
    auto* surface = new CSurfaceSelectable(1, other.simulationId(), CSurfaceScene::kView, item, DIRECTION_K, 1,
                                           IVector3D(1, 1, 1), IVector3D(5, 5, 1), true);
    surface->setVisible(true, false);
    surface->setDisplayType(DISPLAY_SHADED, false);
    if (surface->getSurfaceDrawable()->isPrepareArrays())
        surface->getSurfaceDrawable()->prepareArrays();
    // The guard runs when the function is left, also by a failing check. It is declared after
    // other, so it is executed before that scene is destroyed: the view goes back to the scene of
    // this case and the pointer leaves the patch.
    const auto restore = qScopeGuard([this] {
        SimulationManager()->setActiveSimulationId(CSurfaceScene::kView, m_scene->simulationId());
        moveTo(pixel(300, 300));
    });
    SimulationManager()->setActiveSimulationId(CSurfaceScene::kView, other.simulationId());
    moveTo(pixel(20, 20));
    const QString named = surface->getStatusbarString();
    QVERIFY(!named.isEmpty());
    QCOMPARE(status(), named);
    // Closing the case must clear the text that named one of its surfaces, although the pointer
    // has not moved. The second half below is the counterpart: "Saved." belongs to no case and has
    // to survive the closing of one.
    SimulationManager()->removeSimulation(other.simulationId(), CSurfaceScene::kView);
    QCOMPARE(status(), QString());
    // A text about no case stays when one closes.
    CSurfaceScene third(m_data.filePath(QStringLiteral("third")));
    WidgetManager()->setStatusBar(QStringLiteral("Saved."));
    SimulationManager()->removeSimulation(third.simulationId(), CSurfaceScene::kView);
    QCOMPARE(status(), QStringLiteral("Saved."));
}

void TestViewInput::clickSelection()
{
    CSurfaceSelectable* a = addSurface(0, 0);
    CSurfaceSelectable* b = addSurface(60, 0);
    // A plain click on a surface must announce the change once, not separately for deselecting the
    // old objects and selecting the new one.
    QSignalSpy changed(SelectableManager(), &CSelectableManager::SignalSelectionChanged);
    click(pixel(20, 20));
    QCOMPARE(selected(), QVector<ISelectable*>{a});
    QCOMPARE(changed.size(), 1);
    click(pixel(80, 20), Qt::LeftButton, Qt::ControlModifier);
    QCOMPARE(selected(), (QVector<ISelectable*>{a, b}));
    click(pixel(80, 20), Qt::LeftButton, Qt::ControlModifier);
    QCOMPARE(selected(), QVector<ISelectable*>{a});
    // Control-click on empty space changes nothing; a plain one deselects all.
    click(pixel(300, 300), Qt::LeftButton, Qt::ControlModifier);
    QCOMPARE(selected(), QVector<ISelectable*>{a});
    click(pixel(300, 300));
    QVERIFY(selected().isEmpty());
}

void TestViewInput::onBoxWithControlAdds()
{
    CSurfaceSelectable* a = addSurface(0, 0);
    CSurfaceSelectable* b = addSurface(60, 0);
    CSurfaceSelectable* c = addSurface(120, 0);
    QSignalSpy modes(m_drawer, &COpenGLDrawer::SignalMode);
    // A is selected without the mouse, so that it is the selection the Control drag has to keep.
    // The band covers x from 70 to 90 and lies inside B, which spans 60 to 100.
    a->setIsSelected(true);
    // The band touches B only.
    drag(pixel(70, 30), pixel(90, 10), Qt::LeftButton, Qt::ControlModifier);
    QCOMPARE(selected(), (QVector<ISelectable*>{a, b}));
    QVERIFY(!modes.isEmpty());
    QCOMPARE(modes.last()[0].value<OglMouseMode_e>(), OGL_MOUSE_SELECT);
    // Without Control the band's selection replaces the old one.
    drag(pixel(130, 30), pixel(110, 10));
    // The band runs leftwards here, from x = 130 to 110. It overlaps C, which starts at 120, and
    // stays clear of B, which ends at 100.
    QCOMPARE(selected(), QVector<ISelectable*>{c});
    // Moves that arrive as one (a busy machine merges them) still end the
    // band where the button comes up.
    moveTo(pixel(-10, 50));
    // The events are sent singly because drag() makes two moves. The band from (-10, 50) to (50,
    // -10) encloses A and stops 10 short of B.
    QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, inWindow(pixel(-10, 50)));
    QTest::mouseMove(window(), inWindow(pixel(50, -10)));
    QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, inWindow(pixel(50, -10)));
    QCOMPARE(selected(), QVector<ISelectable*>{a});
}

// A band is given as two corner points rather than a size: bottomRight() of such a QRect returns
// the second point unchanged, so the last column and row are exactly the ones written here.
void TestViewInput::inBox_data()
{
    QTest::addColumn<QPoint>("origin");
    QTest::addColumn<QRect>("band");
    QTest::addColumn<bool>("kept");
    // The patch covers widget columns origin.x .. origin.x + 40 and rows
    // (height - origin.y - 40) .. (height - origin.y); bands in widget pixels
    // relative to the patch's top left corner.
    QTest::newRow("band around the patch") << QPoint(100, 100) << QRect(QPoint(-5, -5), QPoint(45, 45)) << true;
    QTest::newRow("band over part of the patch") << QPoint(100, 100) << QRect(QPoint(-5, -5), QPoint(30, 45)) << false;
    QTest::newRow("patch on the band's right column") << QPoint(100, 100) << QRect(QPoint(-5, -5), QPoint(40, 45))
                                                      << false;
    QTest::newRow("patch on the band's bottom row") << QPoint(100, 100) << QRect(QPoint(-5, -5), QPoint(45, 40))
                                                    << false;
    QTest::newRow("patch on the band's left column") << QPoint(100, 100) << QRect(QPoint(0, -5), QPoint(45, 45))
                                                     << true;
    // The strips left of and above the band are empty: nothing is dropped for them.
    QTest::newRow("band from column 0 and row 0") << QPoint(0, -1) << QRect(QPoint(0, 0), QPoint(45, 45)) << true;
}

// The patch's top left corner is its world point (0, 40), and the band is laid out from there.
// With origin (100, 100) the band to (40, 45) ends on the column of x = 40, which counts as not
// enclosing the patch; one that starts on column 0 of the patch still encloses it.
void TestViewInput::inBox()
{
    QFETCH(QPoint, origin);
    QFETCH(QRect, band);
    QFETCH(bool, kept);
    // y -1: the patch's top row is the widget's row 0.
    placeCamera(origin.x(), origin.y() == -1 ? m_drawer->height() - 40 : origin.y());
    // Nudged below its bottom row, so that the strip under the band surely reaches it.
    CSurfaceSelectable* patch = addSurface(0, origin.y() == -1 ? 0 : -kNudge);
    // Lies well outside the bands, so it shows whether the selection reaches beyond the box.
    CSurfaceSelectable* other = addSurface(200, 0);
    const QPoint corner = pixel(0, 40);
    if (origin.y() == -1)
        QCOMPARE(corner, QPoint(0, 0));
    drag(corner + band.topLeft(), corner + band.bottomRight(), Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(selected().contains(patch), kept);
    QVERIFY(!selected().contains(other));
}

// The three flags say whether a small band selects the surface when it lies within one cell,
// crosses one grid line, or covers one node. The display type decides what there is to touch.
void TestViewInput::boxMaskFollowsDisplay_data()
{
    QTest::addColumn<int>("display");
    QTest::addColumn<bool>("insideCell");
    QTest::addColumn<bool>("acrossEdge");
    QTest::addColumn<bool>("overNode");
    QTest::newRow("shaded: triangles count") << int(DISPLAY_SHADED) << true << true << true;
    QTest::newRow("wireframe: lines and points") << int(DISPLAY_WIREFRAME) << false << true << true;
    QTest::newRow("node: points only") << int(DISPLAY_NODES) << false << false << true;
}

void TestViewInput::boxMaskFollowsDisplay()
{
    QFETCH(int, display);
    QFETCH(bool, insideCell);
    QFETCH(bool, acrossEdge);
    QFETCH(bool, overNode);
    CSurfaceSelectable* surface = addSurface(0, 0, DisplayType_e(display));
    // Cells are 10 wide. The first band, 12 to 18 in x and y, lies within one cell. The second, 8
    // to 12 in x and 12 to 18 in y, crosses the line x = 10 between two nodes. The third, 8 to 12
    // in both, contains node (10, 10).
    const struct
    {
        QPoint from, to;
        bool touched;
    } bands[] = {
        {pixel(12, 18), pixel(18, 12), insideCell},
        {pixel(8, 18), pixel(12, 12), acrossEdge},
        {pixel(8, 12), pixel(12, 8), overNode},
    };
    for (const auto& b : bands) {
        drag(b.from, b.to);
        QCOMPARE(selected().contains(surface), b.touched);
    }
}

// ---- Mouse -----------------------------------------------------------------------------------

void TestViewInput::measurement()
{
    CSurfaceSelectable* surface = addSurface(0, 0);
    const QString owner = surface->getStatusbarString();
    QSignalSpy changed(SelectableManager(), &CSelectableManager::SignalSelectionChanged);
    const QString u = QStringLiteral("\u0394");
    // The click shows the terminal; open from the start, it takes no room from
    // the pane while the pointer is down.
    auto* terminal = m_window->findChild<QDockWidget*>(QStringLiteral("CTerminalDockWidget"));
    QVERIFY(terminal);
    // Opened before the first press: a dock that appeared between press and release would shrink
    // the pane, and the release would no longer fall on the same world point.
    m_window->SlotTerminalRun();
    QVERIFY(terminal->isVisible());
    QTest::qWait(100);
    // The drawer keeps its own height, which follows the widget's after the layout has settled.
    // The camera is placed again once they agree, because the margin below the origin was worked
    // out for the old height.
    QTRY_COMPARE(m_drawer->m_nHeight, qint64(m_drawer->height()));
    placeCamera();
    moveTo(pixel(0, 0));
    press(pixel(0, 0), Qt::LeftButton, Qt::AltModifier);
    QCOMPARE(status(), QStringLiteral("Distance: 0 [%1X 0 , %1Y 0 , %1Z 0]").arg(u));
    QVERIFY(m_drawer->m_pMeasureLine->getVisible());
    // The first click puts both ends of the line on the picked point, which is why the distance
    // and the three differences are 0.
    QCOMPARE(m_drawer->m_nMeasurePointIndex, 0LL);
    QCOMPARE(m_drawer->m_pMeasureLine->getPoint(0), DVector3D(0, 0, 0));
    QCOMPARE(m_drawer->m_pMeasureLine->getPoint(1), DVector3D(0, 0, 0));
    release(pixel(0, 0), Qt::LeftButton, Qt::AltModifier);
    QCOMPARE(SimulationManager()->getSimulationProcessOutput(m_scene->simulationId()),
             QStringList{owner + QStringLiteral(" IJK: (1, 1, 1), XYZ: (0, 0, 0), Distance from prev. point: 0 "
                                                "[%1X 0 , %1Y 0 , %1Z 0]")
                                     .arg(u)});
    QVERIFY(terminal->isVisible());

    // The second click drops the other end on its point: the line runs from it.
    moveTo(pixel(30, 40));
    press(pixel(30, 40), Qt::LeftButton, Qt::AltModifier);
    QCOMPARE(m_drawer->m_nMeasurePointIndex, 1LL);
    // The differences run from the new point to the previous one: 0 - 30 = -30 and 0 - 40 = -40.
    // The length is the root of 900 + 1600, which is 50.
    QCOMPARE(status(), QStringLiteral("Distance: 50 [%1X -30 , %1Y -40 , %1Z 0]").arg(u));
    release(pixel(30, 40), Qt::LeftButton, Qt::AltModifier);
    // value(1) is the line added by the second click. If it is absent, value() returns an empty
    // string and the comparison fails in an orderly way.
    QCOMPARE(SimulationManager()->getSimulationProcessOutput(m_scene->simulationId()).value(1),
             owner + QStringLiteral(" IJK: (4, 5, 1), XYZ: (30, 40, 0), Distance from prev. point: 50 "
                                    "[%1X -30 , %1Y -40 , %1Z 0]")
                         .arg(u));
    // Clicks with Alt measure and leave the selection alone, even though they hit a surface.
    QVERIFY(changed.isEmpty());
}

void TestViewInput::legendDragReleaseDoesNothingElse()
{
    CSurfaceSelectable* surface = addSurface(0, 0);
    CAnnotationColormap* legend = surface->getSurfaceDrawable()->getAnnotationColormap();
    QVERIFY(legend);
    legend->m_bVisible = true;
    legend->m_bEnabled = true;
    legend->setPosition(QPoint(300, 40));
    legend->m_size = QSize(60, 120);
    QVERIFY(legend->isVisible());
    // Kept from before the drag and used again for the right click. The drag moves the legend by
    // (20, 10), so the spot (30, 20) inside the old rectangle is (10, 10) inside the new one and
    // still hits the legend.
    const QRect rect = legend->getRect();
    QVERIFY(rect.contains(QPoint(310, 60)));
    QSignalSpy menus(m_drawer, &COpenGLDrawer::SignalPopupMenu);
    QSignalSpy changed(SelectableManager(), &CSelectableManager::SignalSelectionChanged);
    QTimer closer;
    // No menu is expected. Should one open all the same, the timer closes it and the case fails at
    // its check instead of waiting in the menu.
    closeMenus(closer);
    const QPoint start = rect.topLeft() + QPoint(5, 5);
    moveTo(start);
    press(start, Qt::LeftButton);
    QCOMPARE(m_drawer->m_pDraggedAnnotation, legend);
    // The real pointer and the synthetic move go to the same place without the wait of moveTo(),
    // since the button is down. The legend has to shift by exactly the distance moved: (300, 40)
    // becomes (320, 50).
    QCursor::setPos(m_drawer->mapToGlobal(start + QPoint(20, 10)));
    QTest::mouseMove(window(), inWindow(start + QPoint(20, 10)));
    QCOMPARE(legend->getPosition(), QPoint(320, 50));
    release(start + QPoint(20, 10), Qt::LeftButton);
    QCOMPARE(m_drawer->m_pDraggedAnnotation, nullptr);
    // A right click on the legend: no menu either.
    click(rect.topLeft() + QPoint(30, 20), Qt::RightButton);
    QVERIFY(menus.isEmpty());
    QVERIFY(changed.isEmpty());
    legend->m_bVisible = false;
}

void TestViewInput::zoomBoxSize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("zooms");
    // Both sides count: 4 by 4 is large enough, while 3 by 40 is refused for its width alone and
    // leaves the drawer in zoom-box mode for another try.
    QTest::newRow("4 x 4 zooms") << QSize(4, 4) << true;
    QTest::newRow("3 x 40 stays in zoom-box mode") << QSize(3, 40) << false;
}

void TestViewInput::zoomBoxSize()
{
    QFETCH(QSize, size);
    QFETCH(bool, zooms);
    m_drawer->SlotMode(OGL_MOUSE_ZOOM_BOX);
    QSignalSpy changes(m_drawer, &COpenGLDrawer::SignalCameraChange);
    const double width = m_drawer->m_dRight - m_drawer->m_dLeft;
    const QPoint from(200, 200);
    // The band's second corner is the last pointer position: w = x2 - x1 + 1.
    drag(from, from + QPoint(size.width() - 1, size.height() - 1));
    QCOMPARE(m_drawer->m_eMouseMode, zooms ? OGL_MOUSE_SELECT : OGL_MOUSE_ZOOM_BOX);
    QCOMPARE(changes.size(), zooms ? 1 : 0);
    if (zooms) {
        QCOMPARE(changes[0][0].value<CameraOperator_e>(), CAMERA_ZOOM_BOX);
        // The pane is more than 300 pixels wide and the band 4, so the visible width must drop
        // sharply. The bound of a tenth is loose enough for a zoom that has to fit the band into
        // the pane's proportions.
        QVERIFY(m_drawer->m_dRight - m_drawer->m_dLeft < width / 10);
    }
}

void TestViewInput::pointMode()
{
    addSurface(0, 0);
    m_drawer->SlotMode(OGL_MOUSE_POINT);
    QSignalSpy points(m_drawer, &COpenGLDrawer::SignalPointSelected);
    // A click that hits nothing emits no point and leaves the mode on, so the next click can still
    // pick.
    click(pixel(300, 300));
    QVERIFY(points.isEmpty());
    click(pixel(20, 30));
    QCOMPARE(points.size(), 1);
    // The signal carries the node's position and its indices: 20 / 10 + 1 = 3 and 30 / 10 + 1 = 4.
    QCOMPARE(points[0][0].value<DVector3D>(), DVector3D(20, 30, 0));
    QCOMPARE(points[0][1].value<IVector3D>(), IVector3D(3, 4, 1));
    QCOMPARE(m_drawer->m_eMouseMode, OGL_MOUSE_POINT);
}

void TestViewInput::popupMenuSelectsFirst()
{
    CSurfaceSelectable* a = addSurface(0, 0);
    CSurfaceSelectable* b = addSurface(60, 0);
    QSignalSpy menus(m_drawer, &COpenGLDrawer::SignalPopupMenu);
    QTimer closer;
    closeMenus(closer);
    // With A selected, a right click on the unselected B first replaces the selection and then
    // asks for the menu. The second round adds A back, so that B is clicked as one of two selected
    // objects and both have to remain.
    a->setIsSelected(true);
    click(pixel(80, 20), Qt::RightButton);
    QCOMPARE(selected(), QVector<ISelectable*>{b});
    QCOMPARE(menus.size(), 1);
    // Over a selected object the selection stays.
    a->setIsSelected(true);
    click(pixel(80, 20), Qt::RightButton);
    QCOMPARE(selected(), (QVector<ISelectable*>{a, b}));
    QCOMPARE(menus.size(), 2);
}

// The column "steps" is the signed zoom step: positive zooms in. A delta of 0 counts as zooming in
// and is not reversed by the flip preference.
void TestViewInput::wheel_data()
{
    QTest::addColumn<int>("delta");
    QTest::addColumn<bool>("flip");
    QTest::addColumn<bool>("onMouse");
    QTest::addColumn<int>("steps");
    QTest::newRow("up: in") << 120 << false << true << 1;
    QTest::newRow("down: out") << -120 << false << true << -1;
    QTest::newRow("down, flipped: in") << -120 << true << true << 1;
    QTest::newRow("zero delta: in") << 0 << false << true << 1;
    QTest::newRow("zero delta, flipped: in") << 0 << true << true << 1;
    QTest::newRow("zoom about the centre") << 120 << false << false << 1;
}

void TestViewInput::wheel()
{
    QFETCH(int, delta);
    QFETCH(bool, flip);
    QFETCH(bool, onMouse);
    QFETCH(int, steps);
    Preferences()->m_bFlipZoomDirection = flip;
    Preferences()->m_bZoomOnMouse = onMouse;
    QSignalSpy changes(m_drawer, &COpenGLDrawer::SignalCameraChange);
    const QPoint at(150, 200);
    const double width = m_drawer->m_dRight - m_drawer->m_dLeft;
    // The turn is given as an angle delta, with an empty pixel delta, and the event goes directly
    // to the drawer with its own position. The real pointer need not be there.
    QWheelEvent event(QPointF(at), QPointF(m_drawer->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Differs from the start value of m_now, so the check of m_nLastWheelTime shows that the
    // drawer took the time from its clock at this event.
    m_now = 5000;
    QApplication::sendEvent(m_drawer, &event);
    QCOMPARE(m_drawer->m_nLastWheelTime, 5000LL);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes[0][0].value<CameraOperator_e>(), CAMERA_ZOOM);
    const auto op = changes[0][1].value<SCameraOperator>();
    QCOMPARE(op.zoomSteps, double(steps));
    // With zooming at the mouse, the operator holds the pointer's world position: x = 150 - 100 =
    // 50 and y = height - 200 - 100. Otherwise it holds the fixed pair (999999, 999999) and not a
    // position in the view.
    const QPointF expected = onMouse ? QPointF(150 - m_left, m_drawer->height() - 200 - m_bottom)
                                     : QPointF(999999, 999999);
    QCOMPARE(op.zoomPoint, expected);
    QVERIFY(steps > 0 ? m_drawer->m_dRight - m_drawer->m_dLeft < width
                      : m_drawer->m_dRight - m_drawer->m_dLeft > width);
}

void TestViewInput::dragPanStep()
{
    const double width = m_drawer->m_dRight - m_drawer->m_dLeft;
    const QPoint from(100, 200);
    const QPoint to = from + QPoint(m_drawer->width() / 10, 0);
    moveTo(from);
    press(from, Qt::MiddleButton);
    QCursor::setPos(m_drawer->mapToGlobal(to));
    QTest::mouseMove(window(), inWindow(to));
    // The step is the visible width times 0.06 times the share of the widget dragged over, times
    // 0.1. For a tenth of the widget that is 0.0006 of the width.
    QCOMPARE(m_drawer->m_ptPanStep.x(), width * (0.06 * (double(to.x() - from.x()) / m_drawer->width())) * 0.1);
    // The drag length is a whole number of pixels, so its share can fall short of a tenth: at a
    // width of 759 it is 75 / 759 = 0.0988, about 1.2 percent less. The tolerance of 2 percent
    // covers that.
    QVERIFY(qAbs(m_drawer->m_ptPanStep.x() - 0.0006 * width) < 1e-12 * width + 0.0006 * width * 0.02);
    QCOMPARE(m_drawer->m_ptPanStep.y(), 0.0);
    QCursor::setPos(m_drawer->mapToGlobal(from));
    QTest::mouseMove(window(), inWindow(from));
    // Back at the starting point the step is zero, so it follows from the distance to the place of
    // the press and not from the last movement.
    QCOMPARE(m_drawer->m_ptPanStep, QPointF(0, 0));
    release(from, Qt::MiddleButton);
}

void TestViewInput::doubleClickInInactivePane()
{
    CSurfaceSelectable* a = addSurface(0, 0);
    m_drawer->m_bActive = false;
    QSignalSpy activated(m_drawer, &COpenGLDrawer::SignalActivated);
    // The hover list is filled in the active pane only: give the pane a candidate.
    m_drawer->m_listHoverSelectables = {a};
    m_drawer->m_nHoverIndex = 0;
    moveTo(pixel(20, 20));
    QCursor::setPos(m_drawer->mapToGlobal(pixel(20, 20)));
    QTest::mouseDClick(window(), Qt::LeftButton, Qt::NoModifier, inWindow(pixel(20, 20)));
    // The double click has two effects in an inactive pane: it asks once for activation and
    // selects the hover candidate given above.
    QCOMPARE(activated.size(), 1);
    QCOMPARE(selected(), QVector<ISelectable*>{a});
}

void TestViewInput::saveView(const QString& name)
{
    // The folder is joined to the build directory at compile time. The pictures are for a person
    // to look at; the case fails if one cannot be saved but does not compare their contents.
    const QString folder = QStringLiteral(QT_TESTCASE_BUILDDIR "/viewinput");
    QDir().mkpath(folder);
    QVERIFY(m_drawer->grabFramebuffer().save(folder + QLatin1Char('/') + name));
}

void TestViewInput::endToEndWithXdotool()
{
    REQUIRE_PEER(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(), "xdotool");
    CSurfaceSelectable* a = addSurface(0, 0);
    CSurfaceSelectable* b = addSurface(60, 0);
    m_drawer->Redraw(true);
    saveView(QStringLiteral("before.png"));
    // The real pointer's and keyboard's events go to the window only when
    // nothing else holds them: no pop-up or dialog left open, and the window
    // active again after the dialogs of earlier cases (no window manager
    // hands the focus back).
    QTRY_VERIFY(!QApplication::activePopupWidget() && !QApplication::activeModalWidget());
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // What is selected, named, so a failure shows it.
    const auto selectedNames = [&] {
        // Names instead of addresses, and "other" for an unexpected object, so that a mismatch can
        // be read in the failure message.
        QStringList names;
        for (ISelectable* s : selected())
            names << (s == a ? QStringLiteral("A") : s == b ? QStringLiteral("B") : QStringLiteral("other"));
        return names.join(QLatin1Char(','));
    };

    // A left drag over A selects what the band touches.
    QStringList box = at(pixel(-10, 50)) << QStringLiteral("mousedown") << QStringLiteral("1");
    // The four steps pass (5, 35), (20, 20), (35, 5) and (50, -10). The pauses of 0.05 s give the
    // window time to see a drag with several moves, and the band ends 10 short of B.
    for (int step = 1; step <= 4; ++step)
        box << at(pixel(-10 + 15 * step, 50 - 15 * step)) << QStringLiteral("sleep") << QStringLiteral("0.05");
    box << QStringLiteral("mouseup") << QStringLiteral("1");
    QVERIFY(xdotool(box));
    // A loaded machine may hand the window the last events much later: each
    // move repaints the view in software first.
    QTRY_COMPARE_WITH_TIMEOUT(selectedNames(), QStringLiteral("A"), 30000);
    QVERIFY(!b->getIsSelected());
    m_drawer->Redraw(true);
    saveView(QStringLiteral("selected.png"));

    // A right drag with Control held rotates while the button is down, a
    // drag straight to the right too: "Rotate" takes a drag in any direction.
    const QMatrix4x4 before = m_drawer->m_matView;
    QStringList rotate = at(pixel(50, 20)) << QStringLiteral("keydown") << QStringLiteral("ctrl")
                                           << QStringLiteral("mousedown") << QStringLiteral("3");
    for (int step = 1; step <= 3; ++step)
        rotate << at(pixel(50 + 70 * step, 20)) << QStringLiteral("sleep") << QStringLiteral("0.05");
    // The pause of 0.5 s comes before the button is released, because the view turns while it is
    // held. Control is released last, so that it covers the whole drag.
    rotate << QStringLiteral("sleep") << QStringLiteral("0.5") << QStringLiteral("mouseup") << QStringLiteral("3")
           << QStringLiteral("keyup") << QStringLiteral("ctrl");
    QVERIFY(xdotool(rotate));
    // The view turned about the screen's up direction: its z axis tilted
    // sideways away from the screen's.
    QTRY_VERIFY_WITH_TIMEOUT(m_drawer->m_matView(2, 2) < 0.999f, 30000);
    // The view starts from the identity of init(), where m_matView(2, 2) is 1. This element is the
    // cosine of the tilt between the two z axes, so falling below 0.999 means a tilt of more than
    // about 2.6 degrees.
    QVERIFY(!qFuzzyCompare(m_drawer->m_matView, before));
    m_drawer->Redraw(true);
    saveView(QStringLiteral("rotated.png"));

    // The wheel turned up zooms in about the pointer.
    const double width = m_drawer->m_dRight - m_drawer->m_dLeft;
    // In X11 a turn of the wheel is a click of a button, and button 4 is the wheel turned up.
    QVERIFY(xdotool(at(pixel(20, 20)) << QStringLiteral("click") << QStringLiteral("4")));
    QTRY_VERIFY_WITH_TIMEOUT(m_drawer->m_dRight - m_drawer->m_dLeft < width, 30000);
    m_drawer->Redraw(true);
    saveView(QStringLiteral("zoomed.png"));
}

} // namespace tst_gl_viewinput

using tst_gl_viewinput::TestViewInput;

// The macro writes a main() that creates the QApplication and runs the slots of the class. It uses
// the plain class name, hence the using declaration above. The included moc file supplies the
// meta-object code, which a class with Q_OBJECT defined in a source file needs.
QTEST_MAIN(TestViewInput)
#include "tst_gl_viewinput.moc"
