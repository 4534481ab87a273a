// The main window's edit, camera and display-toolbar commands on a Plot3D
// case imported from real files (two curved blocks of an annular duct with a
// swirling flow in a Q file): undo and redo over a sequence of edits, the
// records the camera commands send to linked panes, the rotation-axis
// preference, the default layout, rainbow colours, typed variables and
// threshold bounds, a threshold turned on after its variable was picked
// cutting the drawn faces, transparency, line thickness and the colormap dialog,
// and the case drawn after "Shaded & Wireframe", a contoured scalar and the
// vector display, against reference images.
#include "app/mainwindow.h"
#include "app/modulefactories.h"
#include "colormap/colormap.h"
#include "core/preferences.h"
#include "dialogs/colormapdialog.h"
#include "dialogs/variabledialog.h"
#include "docks/dockwidget.h"
#include "io/dataservices.h"
#include "modules/plot3d/block.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "modules/plot3d/support/importfixtures.h"
#include "modules/plot3d/support/plot3dfiles.h"
#include "selectables/selectablemanager.h"
#include "simulation/drawable.h"
#include "simulation/selectable.h"
#include "simulation/simulationmanager.h"
#include "support/dockinput.h"
#include "support/ductcase.h"
#include "support/recordingdocumentgui.h"
#include "support/widgetimage.h"
#include "support/windowfixture.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"
#include "widgets/rangeslider.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QToolBar>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>

namespace tst_gl_windowcommands {

using namespace dockinput;
using namespace ductcase;
using namespace plot3dimport;

namespace {

// A swirl in SI units whose speed grows outwards, with a little upwash, its
// pressure rising outwards and upwards.
std::array<double, 5> swirl(const DVector3D& p)
{
    // Takes r above zero, since the velocity divides by it; on the axis it would be 0/0. With p =
    // (1, 0, 0.5): r = 1, speed = 120, so u = 0, v = 120 and w = 20, the density is 1.2 and the
    // pressure 105000.
    const double r = std::hypot(p.x, p.y);
    const double speed = 120.0 * r;
    const double u = -speed * p.y / r;
    const double v = speed * p.x / r;
    const double w = 20.0 * std::sin(M_PI * p.z);
    const double rho = 1.2 + 0.2 * (r - 1.0);
    const double pressure = 1.0e5 * (1.0 + 0.3 * (r - 1.0) * (r - 1.0) + 0.1 * p.z);
    // Energy per volume, pressure / 0.4 plus the kinetic part. For the point above this is 262500
    // + 0.5 * 1.2 * (14400 + 400) = 271380.
    const double energy = pressure / 0.4 + 0.5 * rho * (u * u + v * v + w * w);
    // The conserved values in the order density, three momentum components, energy. The velocity
    // goes in multiplied by the density, so the same point gives {1.2, 0, 144, 24, 271380}.
    return {rho, rho * u, rho * v, rho * w, energy};
}

// Finds the window's action with exactly this text, counting from zero among those that share it,
// or gives nullptr. The text has to be spelled as the action holds it, with "&&" where the user
// sees one ampersand.
QAction* action(CMainWindow& window, const QString& text, int nth = 0)
{
    for (QAction* a : window.getActionList()) {
        // The count goes down on a text match alone, because && skips nth-- otherwise. With nth =
        // 2 two matches are passed over, taking nth to 0, and the third is returned.
        if (a->text() == text && nth-- == 0)
            return a;
    }
    return nullptr;
}

// The line edits of a toolbar in their order.
QVector<QLineEdit*> toolbarEdits(CMainWindow& window, const QString& name)
{
    // An unknown toolbar name gives an empty list, the same as a toolbar without line edits, so
    // callers that index the result compare its size first or use value().
    QVector<QLineEdit*> edits;
    auto* bar = window.findChild<QToolBar*>(name);
    if (!bar)
        return edits;
    // Walks the toolbar's actions and not its child widgets, because the order of the actions is
    // the order on the bar, and the tests address the edits by that index.
    for (QAction* a : bar->actions()) {
        if (auto* edit = qobject_cast<QLineEdit*>(bar->widgetForAction(a)))
            edits << edit;
    }
    return edits;
}

// Runs the handler on the next modal dialog of the type once it is up.
template <typename Dialog>
void handleNextDialog(std::function<void(Dialog*)> handler)
{
    // Has to be called before the command that opens the dialog: a modal dialog blocks its caller,
    // so the timer is what gets code to run inside the dialog's own event loop. One call serves
    // one dialog, so pair it with one command.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, handler]() {
        // With no modal dialog up, or one of another type, the cast gives null and the timer tries
        // again 10 ms later.
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopped before the handler runs, since the handler may spin the event loop and would
        // then be entered a second time. The timer is deleted later because this code is running
        // inside its own signal.
        timer->stop();
        timer->deleteLater();
        handler(dialog);
    });
    timer->start();
}

// Compares entry by entry with an absolute tolerance. A turned view comes back with rounding in
// its float entries, so an exact comparison would be too strict.
bool sameMatrix(const QMatrix4x4& a, const QMatrix4x4& b, double tolerance)
{
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            if (std::abs(double(a(row, column)) - double(b(row, column))) > tolerance)
                return false;
    return true;
}

} // namespace

// One window and one imported case serve the whole run. Qt Test calls the private slots in the
// order they are declared, so the images are taken before the other tests edit the case, and the
// test that splits the window into four panes comes last. What init() does not reset, such as undo
// steps, camera, variables and display types, carries over from test to test; tests therefore
// compare undo counts with a count taken beforehand.
class TestWindowCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls this before each test function, and before each data row of images().
    void init();
    void cleanupTestCase();

    // Qt Test pairs this with images() by its "_data" suffix and runs images() once for each row
    // added here.
    void images_data();
    void images();

    void undoAndRedoFollowTheEdits();
    void duplicateWithoutChangeMakesNoStep();
    void resetTransform();
    void hideWithAndWithoutChildren();
    void zoomAndAlignRecords();
    void fourRollsComeBack();
    void rotationAxisAlwaysRemovesTheKey();
    void defaultViewKeepsHiddenDocksHidden();
    void rainbowColours();
    void typedScalarName();
    void typedThresholdMovesItsHandle();
    void thresholdBoundsKeepTheirDigits();
    void thresholdTurnedOnAfterItsVariable();
    void browseOpensTheVariableDialog();
    void transparencyFallsBackToEverySelectable();
    void lineThicknessProposesThePreference();
    void colormapReusesItsDialog();
    void cameraCommandsOverLinkedPanes();

private:
    // Gives nullptr when n is past the last block or the item is not a CBlock.
    CBlock* block(int n) const;
    // The faces of the blocks, the selectables the case shows by default.
    QVector<ISelectable*> faces() const;
    // Asks the window anew at each call, so it follows a select() made in between.
    QVector<ISelectable*> selection() const { return m_pWindow->getSelectedSelectable(-1, -1); }
    void select(const QVector<ISelectable*>& selectables);
    // Edits are judged by how far this moves, since earlier tests leave steps of their own behind.
    qsizetype undoSteps() const { return m_pCase->getUndoList().size(); }
    // The active pane, looked up at each call; activating another pane changes what this returns.
    COglViewer* pane() const { return m_pWindow->getOglViewer(m_pWindow->getActiveViewIndex()); }
    qint64 variable(const QString& name) const;

    // Directory handed to the program modules at start. Like m_dir, which holds the grid and Q
    // files, it is removed when the test object goes.
    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    // Installed by address in initTestCase(), so it has to live until cleanupTestCase() installs
    // null in its place.
    CRecordingDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_pWindow;
    // Handed to the simulation manager after it is made and not deleted here. Valid until
    // cleanupTestCase() removes the views.
    CPlot3DSimulation* m_pCase = nullptr;
    qint64 m_nViewId = -1;
};

void TestWindowCommands::initTestCase()
{
    // Both directories are checked first because everything below writes to or reads from them.
    QVERIFY(m_config.isValid() && m_dir.isValid());
    installProgramModules(m_config.path(), &m_gui);
    m_pWindow = showMainWindow(QSize(1100, 800));
    QVERIFY(QTest::qWaitForWindowExposed(m_pWindow.get()));
    m_nViewId = m_pWindow->getActiveViewId();
    QVERIFY(m_nViewId != -1);

    const QString grid = m_dir.filePath(QStringLiteral("duct.x"));
    const QString q = m_dir.filePath(QStringLiteral("duct.q"));
    // Both files are written from the same dimensions and the same node function, so the flow
    // values in the Q file belong to the nodes of the grid file.
    QVERIFY(plot3dfiles::writeGrid(grid, kDims, ductNode));
    QVERIFY(plot3dfiles::writeQ(q, kDims, ductNode, swirl));
    m_pCase = new CPlot3DSimulation;
    // The case is registered with the view before its data is read; the id used below to make it
    // the active simulation is the one it has there.
    SimulationManager()->addSimulation(m_pCase, m_nViewId);
    QVERIFY(m_pCase->updateComputationalData(gridPack(grid), probed(q), {}, false, false));
    SimulationManager()->setActiveSimulationId(m_nViewId, m_pCase->getId());
    // The manager was changed directly, so the window is told about the new active simulation by
    // calling its slot.
    m_pWindow->SlotActiveSimulationChanged();
    // Two blocks and at least one face are what the tests below index into without asking again.
    QCOMPARE(m_pCase->getItemCount(), 2LL);
    QVERIFY(!faces().isEmpty());
}

void TestWindowCommands::init()
{
    // Tests start with nothing selected; several rely on that to check what a command does without
    // a selection.
    SelectableManager()->deselectAll(m_nViewId, m_pCase->getId());
    // hideWithAndWithoutChildren() leaves this switched on, and a later Hide or Show would then
    // reach further than its test expects.
    action(*m_pWindow, QStringLiteral("Apply to children"))->setChecked(false);
    // Brings back what an earlier test hid. This works on the selectables directly and not through
    // the undo list.
    for (ISelectable* selectable : SelectableManager()->getAllSimulationSelectableList(m_nViewId, m_pCase->getId()))
        selectable->setVisible(true, false);
}

void TestWindowCommands::cleanupTestCase()
{
    // The window goes first, while the views and the case it shows still exist.
    m_pWindow.reset();
    // The list is taken once before the loop, so removing views does not disturb what is being
    // walked.
    const QVector<qint64> views = SimulationManager()->getViewIdList();
    for (qint64 view : views)
        SimulationManager()->removeView(view);
    // m_gui is a member and dies with the test object, so the installed pointer is cleared here.
    IDocumentGui::install(nullptr);
}

CBlock* TestWindowCommands::block(int n) const
{
    const QVector<CItem*> blocks = m_pCase->getItemList(0);
    return n < blocks.size() ? dynamic_cast<CBlock*>(blocks[n]) : nullptr;
}

QVector<ISelectable*> TestWindowCommands::faces() const
{
    return SelectableManager()->getSelectableList(m_nViewId, m_pCase->getId(), 8, false);
}

void TestWindowCommands::select(const QVector<ISelectable*>& selectables)
{
    // Replaces the earlier selection. The manager is changed behind the window's back, so the view
    // is refreshed afterwards. No undo step comes from this: undoAndRedoFollowTheEdits() counts
    // two steps for a select() and two commands.
    SelectableManager()->selectOnly(m_nViewId, m_pCase->getId(), selectables);
    m_pWindow->refreshView(m_nViewId, false, true);
}

qint64 TestWindowCommands::variable(const QString& name) const
{
    // The name has to match with its case here, unlike a name typed in the toolbar. Gives -1 when
    // no variable has it, which is also the value of "no variable" on a selectable.
    for (long long id : VariableManager()->getVariableIdList(m_pCase->getId(), false)) {
        const IVariable* v = VariableManager()->getVariable(id);
        if (v && v->getName() == name)
            return id;
    }
    return -1;
}

void TestWindowCommands::undoAndRedoFollowTheEdits()
{
    QAction* undo = action(*m_pWindow, QStringLiteral("Undo"));
    QAction* redo = action(*m_pWindow, QStringLiteral("Redo"));
    QSignalSpy docks(m_pWindow.get(), &CMainWindow::SignalRefreshDockWidgets);
    // Empties the list of the steps left by earlier tests. Undo can then be seen switching off at
    // the true beginning of the list.
    while (!m_pCase->getUndoList().isEmpty())
        m_pWindow->SlotUndo();
    // Drops the refreshes made by emptying the list, so that the counts below start at zero.
    docks.clear();
    // Nothing to undo: nothing happens, the docks are not asked to refresh.
    m_pWindow->SlotUndo();
    QCOMPARE(docks.count(), 0);
    const qsizetype start = undoSteps();
    QVERIFY(!undo->isEnabled());

    select({faces()[0]});
    action(*m_pWindow, QStringLiteral("Hide"))->trigger();
    QVERIFY(!faces()[0]->getVisible(false));
    action(*m_pWindow, QStringLiteral("Wireframe"))->trigger();
    // Hide and Wireframe leave one step each.
    QCOMPARE(undoSteps(), start + 2);
    QVERIFY(undo->isEnabled() && !redo->isEnabled());

    undo->trigger();
    // Still one refresh in total, so the two edits themselves asked for none; the signal belongs
    // to undo and redo.
    QCOMPARE(docks.count(), 1);
    QVERIFY(undo->isEnabled() && redo->isEnabled());
    // The first undo took back Wireframe, the second takes back Hide, so the face shows again only
    // now.
    undo->trigger();
    QVERIFY(faces()[0]->getVisible(false));
    // After the last step: Undo off, Redo on.
    QVERIFY(!undo->isEnabled() && redo->isEnabled());
    // Redo replays in the order of the edits: Hide first, then Wireframe, after which nothing is
    // left to redo.
    redo->trigger();
    QVERIFY(!faces()[0]->getVisible(false));
    QVERIFY(undo->isEnabled() && redo->isEnabled());
    redo->trigger();
    QVERIFY(undo->isEnabled() && !redo->isEnabled());
    // Two undos and two redos, one refresh each.
    QCOMPARE(docks.count(), 4);
}

void TestWindowCommands::duplicateWithoutChangeMakesNoStep()
{
    // init() has just cleared the selection, which is the case this test is about.
    const qsizetype before = undoSteps();
    const qsizetype selectables =
        SelectableManager()->getAllSimulationSelectableList(m_nViewId, m_pCase->getId()).size();
    // Nothing selected: the duplicate changes nothing and leaves no step.
    m_pWindow->SlotDuplicate();
    QCOMPARE(undoSteps(), before);
    QCOMPARE(SelectableManager()->getAllSimulationSelectableList(m_nViewId, m_pCase->getId()).size(), selectables);
}

void TestWindowCommands::resetTransform()
{
    CTransform moved;
    // A scale by 2 about the origin, enough to make the block's grid transform differ from the
    // default matrix.
    moved.appendScale(2.0, DVector3D(0, 0, 0));
    ISelectable* first = block(0)->getMainSelectable(m_nViewId);
    // The selectable is passed to the case directly, so the window's selection stays empty for the
    // next check.
    m_pCase->transformSelected({first}, moved, false);
    QVERIFY(!(block(0)->getGridTransform() == DMatrix4x4()));

    // Nothing selected: nothing moves and no undo step is left.
    const qsizetype before = undoSteps();
    // The transform has to survive this call: the reset looks at the selection and does not fall
    // back to the whole case.
    m_pWindow->SlotResetTransform();
    QCOMPARE(undoSteps(), before);
    QVERIFY(!(block(0)->getGridTransform() == DMatrix4x4()));

    select({first});
    m_pWindow->SlotResetTransform();
    QVERIFY(block(0)->getGridTransform() == DMatrix4x4());
    // A null pointer means the application's stack of override cursors is empty, so the command
    // has left no busy cursor behind.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void TestWindowCommands::hideWithAndWithoutChildren()
{
    // A block surface made on the first block is its attached child.
    ISelectable* parent = block(0)->getMainSelectable(m_nViewId);
    select({parent});
    // The surface is made from the current selection, hence the select() before it.
    m_pCase->createSurface(m_nViewId);
    const QVector<ISelectable*> surfaces =
        SelectableManager()->getItemSelectableList(m_nViewId, m_pCase->getId(), block(0)->getItemId(), 1);
    QCOMPARE(surfaces.size(), 1);
    // The child has to be attached as well as parented, or the second Hide below would say nothing
    // about children.
    ISelectable* child = surfaces.first();
    QCOMPARE(child->getParent(), parent);
    QVERIFY(child->getIsAttachedToParent());
    // Selects the parent alone again, so that Hide acts on it whatever the creation left selected.
    select({parent});

    action(*m_pWindow, QStringLiteral("Hide"))->trigger();
    QVERIFY(!parent->getVisible(false));
    QVERIFY(child->getVisible(false));

    // Brings the parent back, so that the second Hide starts from a visible parent and child and
    // differs from the first by the switch alone.
    action(*m_pWindow, QStringLiteral("Show"))->trigger();
    QVERIFY(parent->getVisible(false));
    action(*m_pWindow, QStringLiteral("Apply to children"))->setChecked(true);
    action(*m_pWindow, QStringLiteral("Hide"))->trigger();
    QVERIFY(!parent->getVisible(false));
    QVERIFY(!child->getVisible(false));
    // The other block is untouched.
    QVERIFY(block(1)->getMainSelectable(m_nViewId)->getVisible(false));
    // Takes the surface out of the case again, so that later tests find the selectables they had
    // before.
    SelectableManager()->removeSelectable(child, true);
}

void TestWindowCommands::zoomAndAlignRecords()
{
    QSignalSpy sent(pane(), &COglViewer::SignalCameraChangeIn);
    // The signal carries the kind of operation first and its record second. Both helpers read the
    // spy at the time of the call, so they stay right after sent.clear().
    auto operation = [&sent](int n) { return sent.at(n).at(0).value<CameraOperator_e>(); };
    auto record = [&sent](int n) { return sent.at(n).at(1).value<SCameraOperator>(); };

    action(*m_pWindow, QStringLiteral("Zoom In"))->trigger();
    action(*m_pWindow, QStringLiteral("Zoom Out"))->trigger();
    action(*m_pWindow, QStringLiteral("Zoom To Fit"))->trigger();
    action(*m_pWindow, QStringLiteral("Zoom To Selection"))->trigger();
    // One record for each of the four commands, in the order they were triggered.
    QCOMPARE(sent.count(), 4);
    QCOMPARE(operation(0), CAMERA_ZOOM);
    // The two zoom commands send the same point and differ in the sign of the steps: +1 goes in,
    // -1 goes out.
    QCOMPARE(record(0).zoomSteps, 1.0);
    QCOMPARE(record(0).zoomPoint, QPointF(999999, 999999));
    QCOMPARE(operation(1), CAMERA_ZOOM);
    QCOMPARE(record(1).zoomSteps, -1.0);
    QCOMPARE(record(1).zoomPoint, QPointF(999999, 999999));
    QCOMPARE(operation(2), CAMERA_ZOOM_FIT);
    QCOMPARE(operation(3), CAMERA_ZOOM_SELECTION);

    // The rows of the matrix are right, up and direction.
    struct SAlign {
        const char* text;
        QVector3D up;
        QVector3D direction;
    };
    const SAlign aligns[] = {{"Z Negative", {0, -1, 0}, {0, 0, -1}},
                             {"X Positive", {0, 0, 1}, {1, 0, 0}},
                             {"Y Negative", {0, 0, 1}, {0, -1, 0}}};
    for (const SAlign& align : aligns) {
        // Cleared on each turn, so index 0 is the record of the command just triggered.
        sent.clear();
        action(*m_pWindow, QLatin1String(align.text))->trigger();
        QCOMPARE(sent.count(), 1);
        QCOMPARE(operation(0), CAMERA_POSITION);
        const QMatrix4x4 m = record(0).matrix;
        QCOMPARE(m.row(1).toVector3D(), align.up);
        QCOMPARE(m.row(2).toVector3D(), align.direction);
        // Right has to be up x direction, or the view would be mirrored. For "Z Negative", (0, -1,
        // 0) x (0, 0, -1) = (1, 0, 0), so X points right.
        QCOMPARE(QVector3D::crossProduct(align.up, align.direction), m.row(0).toVector3D());
    }

    // Reset View: aligned to +Z, then fitted.
    sent.clear();
    action(*m_pWindow, QStringLiteral("Reset View"))->trigger();
    // The two records have to come in this order, the new orientation first and the fit made for
    // it second.
    QCOMPARE(sent.count(), 2);
    QCOMPARE(operation(0), CAMERA_POSITION);
    QCOMPARE(record(0).matrix.row(2).toVector3D(), QVector3D(0, 0, 1));
    QCOMPARE(operation(1), CAMERA_ZOOM_FIT);
}

void TestWindowCommands::fourRollsComeBack()
{
    // A view turned off every axis, so that a roll changes every row.
    SCamera camera = pane()->getCamera();
    camera.viewMatrix.setToIdentity();
    camera.viewMatrix.rotate(35, 1, 0.4, 0.2);
    // Set before the spy is made, so that the records counted below come from the roll commands
    // alone.
    pane()->setCamera(camera, -1);
    // Read back from the drawer and not taken from the local camera, so start and the later
    // matrices come from the same place.
    const QMatrix4x4 start = pane()->m_pOglDrawer->getCamera().viewMatrix;
    QSignalSpy sent(pane(), &COglViewer::SignalCameraChangeIn);

    QAction* roll = action(*m_pWindow, QStringLiteral("+90[deg] Rotation"));
    roll->trigger();
    const QMatrix4x4 once = pane()->m_pOglDrawer->getCamera().viewMatrix;
    // Without this, a command that does nothing would pass the comparisons with the start further
    // down.
    QVERIFY(!sameMatrix(once, start, 1e-3));
    // The viewing axis stays where it was.
    QVERIFY((once.row(2).toVector3D() - start.row(2).toVector3D()).length() < 1e-5);
    // With the first roll these make 4 x 90 = 360 degrees.
    for (int n = 0; n < 3; ++n)
        roll->trigger();
    QCOMPARE(sent.count(), 4);
    QCOMPARE(sent.at(3).at(0).value<CameraOperator_e>(), CAMERA_POSITION);
    // The tolerance is tight for float entries, so a roll that lets rounding build up from turn to
    // turn fails here.
    QVERIFY(sameMatrix(pane()->m_pOglDrawer->getCamera().viewMatrix, start, 1e-6));

    // -90 undoes +90.
    roll->trigger();
    action(*m_pWindow, QStringLiteral("-90[deg] Rotation"))->trigger();
    QVERIFY(sameMatrix(pane()->m_pOglDrawer->getCamera().viewMatrix, start, 1e-6));
}

void TestWindowCommands::rotationAxisAlwaysRemovesTheKey()
{
    const QString key = QStringLiteral("Display.RotationAxisVisibility");
    // Looks for the name in the list of stored parameters. Reading the value would not do, since
    // getParameterInt(key, 1) gives 1 both for a stored 1 and for a missing key.
    auto stored = []() {
        return Preferences()->getIntParameterNameList(QStringLiteral("Display")).contains(
            QStringLiteral("RotationAxisVisibility"));
    };
    action(*m_pWindow, QStringLiteral("Rot. Axis: Hide"))->trigger();
    QVERIFY(stored());
    // The fallback passed is 1, so a 0 here can only come from the stored key.
    QCOMPARE(Preferences()->getParameterInt(key, 1), 0LL);
    QCOMPARE(Preferences()->m_nRotationAxisVisibility, 0);
    action(*m_pWindow, QStringLiteral("Rot. Axis: On Rotation"))->trigger();
    QCOMPARE(Preferences()->getParameterInt(key, 1), 2LL);
    QCOMPARE(Preferences()->m_nRotationAxisVisibility, 2);
    action(*m_pWindow, QStringLiteral("Rot. Axis: Always"))->trigger();
    // "Always" is the value 1, the same as the fallback, and is kept by having no key at all. The
    // live member still has to change to 1.
    QVERIFY(!stored());
    QCOMPARE(Preferences()->m_nRotationAxisVisibility, 1);
}

void TestWindowCommands::defaultViewKeepsHiddenDocksHidden()
{
    const QVector<CDockWidget*> docks = m_pWindow->getDockWidgetList();
    // The test needs one dock to show and another to hide.
    QVERIFY(docks.size() >= 2);
    CDockWidget* shown = docks[0];
    CDockWidget* hidden = docks[1];
    shown->show();
    hidden->hide();
    auto* zoomBar = m_pWindow->findChild<QToolBar*>(QStringLiteral("ZoomToolbar"));
    QVERIFY(zoomBar);
    const Qt::ToolBarArea home = m_pWindow->toolBarArea(zoomBar);
    // Moves the toolbar to an area that is not its home, whichever that is, so the command has
    // something to put back.
    m_pWindow->addToolBar(home == Qt::LeftToolBarArea ? Qt::BottomToolBarArea : Qt::LeftToolBarArea, zoomBar);
    QVERIFY(m_pWindow->toolBarArea(zoomBar) != home);

    action(*m_pWindow, QStringLiteral("Default View"))->trigger();
    QCOMPARE(m_pWindow->toolBarArea(zoomBar), home);
    // The toolbar returns to its place, while the docks keep the state they had: the shown one
    // stays, the hidden one is not brought up.
    QVERIFY(shown->isVisible());
    QVERIFY(!hidden->isVisible());
    shown->hide();
}

void TestWindowCommands::rainbowColours()
{
    // The positions checked below are quarters, so exactly four faces are needed.
    QVector<ISelectable*> four = faces().mid(0, 4);
    QCOMPARE(four.size(), 4);
    select(four);
    const qsizetype before = undoSteps();
    action(*m_pWindow, QStringLiteral("Rainbow Color"))->trigger();
    // Builds the expected colours the long way, from the preferred colormap over the range 0 to 1.
    CColormap colormap;
    colormap.m_eName = ColormapName_e(Preferences()->getParameterInt(QStringLiteral("Display.DefaultColormap"), 17));
    colormap.setRange(QPointF(0, 1));
    // Selectable i of n takes the colour at i / n. With four the third gets 2 / 4 = 0.5, and the
    // end of the range at 1 is not reached.
    const double positions[] = {0.0, 0.25, 0.5, 0.75};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(four[i]->getShadeColor(), colormap.getColor(positions[i]));
        QCOMPARE(four[i]->getWireframeColor(), colormap.getColor(positions[i]));
    }
    // A colormap giving one colour everywhere would satisfy the loop above, so two neighbours are
    // compared as well.
    QVERIFY(four[0]->getShadeColor() != four[1]->getShadeColor());
    // Four selectables are coloured in a single step, so one undo takes the whole command back.
    QCOMPARE(undoSteps(), before + 1);
}

void TestWindowCommands::typedScalarName()
{
    const qint64 pressure = variable(QStringLiteral("P[Q]"));
    QVERIFY(pressure != -1);
    const QVector<QLineEdit*> edits = toolbarEdits(*m_pWindow, QStringLiteral("AnalyzeToolbar"));
    // The first edit is the scalar, the second the vector; images() uses them by the same
    // positions.
    QCOMPARE(edits.size(), 2);
    QLineEdit* scalar = edits[0];
    select(faces().mid(0, 2));

    typeInto(scalar, QStringLiteral("p[q]"));   // names match without case
    for (ISelectable* selected : selection())
        QCOMPARE(selected->getScalarVariable(), pressure);

    QString box;
    // Queued before typing, because the message box opens while typeInto() is still running and
    // would block it. For the same reason box is filled by the time typeInto() returns.
    handleNextDialog<QMessageBox>([&box](QMessageBox* message) {
        box = message->windowTitle() + QStringLiteral(": ") + message->text();
        message->accept();
    });
    typeInto(scalar, QStringLiteral("Pressure of nothing"));
    QCOMPARE(box, QStringLiteral("Invalid Value: This is not a valid value for the scalar."));
    // The refused name leaves the variable chosen before in place.
    for (ISelectable* selected : selection())
        QCOMPARE(selected->getScalarVariable(), pressure);
    // The edit has to keep sending its signals after the message, or the next name typed would go
    // unnoticed.
    QVERIFY(!scalar->signalsBlocked());
}

void TestWindowCommands::typedThresholdMovesItsHandle()
{
    const qint64 pressure = variable(QStringLiteral("P[Q]"));
    select(faces().mid(0, 2));
    // The variable comes before the switch, so there is a range to read once the threshold is on.
    m_pWindow->setSelectableVariableId(VARIABLE_THRESHOLD, pressure);
    m_pWindow->SlotThresholdEnable(true);
    const QVector<QLineEdit*> edits = toolbarEdits(*m_pWindow, QStringLiteral("ThresholdToolbar"));
    QCOMPARE(edits.size(), 3);
    // The bounds are the second and third edits of this toolbar. On the slider, handle 0 is the
    // minimum and handle 1 the maximum.
    QLineEdit* minimum = edits[1];
    QLineEdit* maximum = edits[2];
    auto* slider = m_pWindow->findChild<QToolBar*>(QStringLiteral("ThresholdToolbar"))->findChild<CRangeSlider*>();
    QVERIFY(slider);
    const QPointF range = selection().first()->getThresholdRange();
    QVERIFY(range.x() < range.y());
    QCOMPARE(slider->getHandleValue(1), range.y());

    QSignalSpy minMoved(slider, &CRangeSlider::MinValueChanged);
    QSignalSpy maxMoved(slider, &CRangeSlider::MaxValueChanged);
    const qsizetype before = undoSteps();
    // A quarter of the way up: for a range of 100000 to 112000 this is 103000. Any value strictly
    // inside would show the handle moving.
    const double typed = range.x() + 0.25 * (range.y() - range.x());
    typeInto(minimum, QString::number(typed, 'g', 12));
    QCOMPARE(slider->getHandleValue(0), typed);
    // Typed with 12 digits but shown with 5: 103125.5 would read 1.0313e+05. The handle and the
    // range keep the typed value, not the shown one.
    QCOMPARE(minimum->text(), QString::number(typed, 'g', 5));
    for (ISelectable* selected : selection())
        QCOMPARE(selected->getThresholdRange(), QPointF(typed, range.y()));
    QCOMPARE(undoSteps(), before + 1);
    // The handle was moved by the program here, so the slider sends no signal of its own; one
    // would risk a second update of the range.
    QCOMPARE(minMoved.count(), 0);

    // A minimum above the maximum stops at the maximum: the handle's signal
    // comes, but makes no second range update.
    typeInto(minimum, QString::number(range.y() + 1.0));
    QCOMPARE(slider->getHandleValue(0), range.y());
    QCOMPARE(minimum->text(), QString::number(range.y(), 'g', 5));
    for (ISelectable* selected : selection())
        QCOMPARE(selected->getThresholdRange(), QPointF(range.y(), range.y()));
    // One more step in total, although both the edit and the handle's signal took part.
    QCOMPARE(undoSteps(), before + 2);

    // A handle moved by the user writes its edit and updates once.
    minMoved.clear();
    // Placing the handle and then emitting the signal by hand plays the part of a user's drag.
    slider->setHandleValue(0, range.x());
    emit slider->MinValueChanged(range.x());
    QCOMPARE(minimum->text(), QString::number(range.x(), 'g', 5));
    QCOMPARE(selection().first()->getThresholdRange(), QPointF(range.x(), range.y()));
    QCOMPARE(undoSteps(), before + 3);
    // Not cleared since the start, so nothing done to the minimum has set off the other handle.
    QCOMPARE(maxMoved.count(), 0);

    // Text that is no number changes nothing.
    typeInto(maximum, QStringLiteral("high"));
    QCOMPARE(maximum->text(), QStringLiteral("high"));
    QCOMPARE(undoSteps(), before + 3);
    m_pWindow->SlotThresholdEnable(false);
}

void TestWindowCommands::thresholdBoundsKeepTheirDigits()
{
    // A range whose ends the edits show to five digits only.
    select(faces().mid(0, 2));
    m_pWindow->setSelectableVariableId(VARIABLE_THRESHOLD, variable(QStringLiteral("P[Q]")));
    m_pWindow->SlotThresholdEnable(true);
    // Both ends lose digits when shown: 1234.5678 becomes 1234.6. If a bound were read back from
    // its edit, the range would shift, and the test would see it.
    const QPointF exact(0.000123456, 1234.5678);
    m_pWindow->setSelectableThresholdRange(exact);
    // The range was set past the toolbar; this brings the edits up to date with it.
    m_pWindow->updatePossibleActions();
    const QVector<QLineEdit*> edits = toolbarEdits(*m_pWindow, QStringLiteral("ThresholdToolbar"));
    QCOMPARE(edits.size(), 3);
    QLineEdit* minimum = edits[1];
    QLineEdit* maximum = edits[2];
    QCOMPARE(minimum->text(), QStringLiteral("0.00012346"));
    QCOMPARE(maximum->text(), QStringLiteral("1234.6"));
    QVERIFY(minimum->isEnabled() && maximum->isEnabled());
    // The range shared by the selected faces, or (-1, -1) when they differ. That pair cannot be
    // taken for a good result, as the ranges used here are positive.
    const auto applied = [this] {
        const QPointF range = selection().first()->getThresholdRange();
        for (ISelectable* selected : selection())
            if (selected->getThresholdRange() != range)
                return QPointF(-1, -1);
        return range;
    };
    QCOMPARE(applied(), exact);
    const qsizetype before = undoSteps();

    // Return in an edit left as shown, and focus moved out of one, keep the
    // exact ends and make no step.
    auto leave = [](QLineEdit* edit) {
        // The event is sent straight to the edit, so the check does not depend on which widget the
        // platform has given the focus.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(edit, &out);
    };
    // The two keys differ, Return on the main keyboard and Enter on the keypad, and both have to
    // count as no change.
    QTest::keyClick(minimum, Qt::Key_Return);
    QTest::keyClick(maximum, Qt::Key_Enter);
    leave(minimum);
    leave(maximum);
    QCOMPARE(applied(), exact);
    QCOMPARE(undoSteps(), before);
    QCOMPARE(minimum->text(), QStringLiteral("0.00012346"));

    // A typed end is applied with every digit typed, shown to five, and
    // leaving its edit afterwards keeps it.
    minimum->selectAll();
    // Chosen to show the same 0.00012346 as the old bound, so the text cannot tell the two apart
    // and the applied range has to.
    QTest::keyClicks(minimum, QStringLiteral("0.000123456789"));
    QTest::keyClick(minimum, Qt::Key_Return);
    QCOMPARE(applied(), QPointF(0.000123456789, exact.y()));
    QCOMPARE(minimum->text(), QStringLiteral("0.00012346"));
    QCOMPARE(undoSteps(), before + 1);
    // The edit now shows fewer digits than were typed; leaving it must not apply the shorter
    // number.
    leave(minimum);
    maximum->selectAll();
    QTest::keyClicks(maximum, QStringLiteral("1000.00049"));
    // This bound is applied by losing the focus, the one before by Return; both ways have to work.
    leave(maximum);
    QCOMPARE(applied(), QPointF(0.000123456789, 1000.00049));
    // Five digits of 1000.00049 are 1000.0, and the 'g' format drops the trailing zero.
    QCOMPARE(maximum->text(), QStringLiteral("1000"));
    QTest::keyClick(maximum, Qt::Key_Return);
    QCOMPARE(applied(), QPointF(0.000123456789, 1000.00049));
    // One step for each typed bound. The Return and the focus changes after them added none.
    QCOMPARE(undoSteps(), before + 2);
    m_pWindow->SlotThresholdEnable(false);
}

void TestWindowCommands::thresholdTurnedOnAfterItsVariable()
{
    // The shaded faces seen from above, drawn once without a threshold.
    select(faces());
    // Kept by position, to be put back at the end after "Shaded" has changed them.
    QVector<DisplayType_e> displays;
    for (ISelectable* face : faces())
        displays << face->getDisplayType();
    action(*m_pWindow, QStringLiteral("Shaded"))->trigger();
    SCamera camera = pane()->getCamera();
    camera.viewMatrix.setToIdentity();
    // Set from the identity, so the picture does not depend on where earlier tests left the
    // camera.
    camera.viewMatrix.rotate(-50, 1, 0, 0);
    pane()->setCamera(camera, -1);
    m_pWindow->SlotZoomToFit();
    COpenGLDrawer* drawer = pane()->m_pOglDrawer;
    // A first grab prepares the drawables; its picture is not used.
    drawer->grabFramebuffer();
    // With the faces hidden a grab gives the bare background, against which drawn pixels are told
    // apart.
    for (ISelectable* face : faces())
        face->setVisible(false, false);
    const QImage background = drawer->grabFramebuffer();
    for (ISelectable* face : faces())
        face->setVisible(true, false);
    // Counts the pixels that differ from the background. The camera and the pane's size must stay
    // as they are between the grabs, or the counts could not be compared.
    const auto drawnPixels = [&background](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) != background.pixel(x, y) ? 1 : 0;
        return count;
    };
    const int whole = drawnPixels(drawer->grabFramebuffer());
    // Guards the later comparisons, which would mean little on a nearly empty picture.
    QVERIFY2(whole > 1000, qPrintable(QString::number(whole)));

    // X picked from the toolbar's Browse, then the threshold turned on with
    // its check box and its minimum typed halfway: the faces on the lower
    // half of X go, the others stay.
    auto* toolbar = m_pWindow->findChild<QToolBar*>(QStringLiteral("ThresholdToolbar"));
    QVERIFY(toolbar);
    // Queued before Browse is triggered, since the dialog blocks inside that trigger.
    handleNextDialog<CVariableDialog>([](CVariableDialog* dialog) {
        auto* tree = dialog->findChild<QTreeWidget*>(QStringLiteral("m_pVariableTree"));
        tree->setCurrentItem(tree->findItems(QStringLiteral("X"), Qt::MatchExactly | Qt::MatchRecursive).value(0));
        dialog->findChild<QPushButton*>(QStringLiteral("m_pOKB"))->click();
    });
    // Searches this toolbar's own actions, as an action of the same text on another toolbar could
    // otherwise be the one found.
    for (QAction* browse : toolbar->actions())
        if (browse->text() == QLatin1String("Browse"))
            browse->trigger();
    for (ISelectable* selected : selection())
        QCOMPARE(selected->getThresholdVariable(), variable(QStringLiteral("X")));
    // A variable by itself cuts nothing while the threshold is off, so the picture keeps its
    // count.
    QCOMPARE(drawnPixels(drawer->grabFramebuffer()), whole);
    auto* enable = toolbar->findChild<QCheckBox*>();
    QVERIFY(enable);
    QTest::mouseClick(enable, Qt::LeftButton);
    QCOMPARE(selection().first()->getThresholdEnabled(), 2LL);
    // The range has to have some width, or its midpoint would be no cut at all.
    const QPointF range = selection().first()->getThresholdRange();
    QVERIFY(range.x() < range.y());
    typeInto(toolbarEdits(*m_pWindow, QStringLiteral("ThresholdToolbar")).value(1),
             QString::number(0.5 * (range.x() + range.y()), 'g', 12));
    // The cut has to take some faces and leave others, with a margin on both sides: of 50000
    // pixels, more than 5000 and fewer than 45000 have to remain. The exact count is left open.
    const int cut = drawnPixels(drawer->grabFramebuffer());
    QVERIFY2(cut > whole / 10 && cut < whole * 9 / 10,
             qPrintable(QStringLiteral("%1 of %2 pixels").arg(cut).arg(whole)));

    m_pWindow->SlotThresholdEnable(false);
    // Turning the threshold off brings back the very same count, so the cut changed nothing for
    // good.
    QCOMPARE(drawnPixels(drawer->grabFramebuffer()), whole);
    const QVector<ISelectable*> all = faces();
    // Puts back the display type each face had before "Shaded"; init() does not do this.
    for (int n = 0; n < all.size(); ++n)
        all[n]->setDisplayType(displays.value(n), false);
    m_pWindow->SlotZoomToFit();
}

void TestWindowCommands::browseOpensTheVariableDialog()
{
    const qint64 pressure = variable(QStringLiteral("P[Q]"));
    select(faces().mid(0, 2));
    // Picks the row of the name, or "None" for an empty name.
    auto pick = [](const QString& name, QStringList* offered, bool* none) {
        // The name is copied into the handler, but offered and none are pointers, so both have to
        // live until the dialog has closed.
        handleNextDialog<CVariableDialog>([name, offered, none](CVariableDialog* dialog) {
            auto* tree = dialog->findChild<QTreeWidget*>(QStringLiteral("m_pVariableTree"));
            // The iterator goes through the whole tree, so rows below a group are collected too.
            // Names are appended, which is why offered is cleared between commands.
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                *offered << (*it)->text(0);
            auto* noneButton = dialog->findChild<QPushButton*>(QStringLiteral("m_pNoneB"));
            *none = noneButton && noneButton->isVisible();
            if (name.isEmpty()) {
                // The handler stops here, because this button has already answered the dialog.
                noneButton->click();
                return;
            }
            const QList<QTreeWidgetItem*> rows = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
            tree->setCurrentItem(rows.value(0));
            dialog->findChild<QPushButton*>(QStringLiteral("m_pOKB"))->click();
        });
    };
    QStringList offered;
    bool none = false;
    pick(QStringLiteral("P[Q]"), &offered, &none);
    m_pWindow->SlotBrowseThreshold();
    QVERIFY(!none);
    QVERIFY(offered.contains(QStringLiteral("P[Q]")));
    for (ISelectable* selected : selection())
        QCOMPARE(selected->getThresholdVariable(), pressure);

    // The scalar command alone offers "None", which clears the choice.
    offered.clear();
    // Sets a scalar first, so that the -1 found afterwards is the work of "None" and not a choice
    // that was never made.
    m_pWindow->setSelectableVariableId(VARIABLE_SCALAR, pressure);
    pick(QString(), &offered, &none);
    m_pWindow->SlotBrowseScalar();
    QVERIFY(none);
    for (ISelectable* selected : selection())
        QCOMPARE(selected->getScalarVariable(), -1LL);

    // The vector command lists vectors only.
    offered.clear();
    // Queued before the command, like the other picks, because the slot does not return until its
    // dialog closes.
    pick(QStringLiteral("Velocity"), &offered, &none);
    m_pWindow->SlotBrowseVector();
    QVERIFY(!offered.contains(QStringLiteral("P[Q]")));
    QVERIFY(offered.contains(QStringLiteral("Velocity")));
    for (ISelectable* selected : selection())
        QCOMPARE(selected->getVectorVariable(), variable(QStringLiteral("Velocity")));
}

void TestWindowCommands::transparencyFallsBackToEverySelectable()
{
    const QVector<ISelectable*> all =
        SelectableManager()->getAllSimulationSelectableList(m_nViewId, m_pCase->getId());
    // The precondition of the fallback: with something selected the command would not reach the
    // whole case.
    QVERIFY(selection().isEmpty());
    const qsizetype before = undoSteps();
    int start = -1;
    handleNextDialog<QDialog>([&start](QDialog* dialog) {
        auto* slider = dialog->findChild<QSlider*>();
        auto* spin = dialog->findChild<QSpinBox*>();
        start = slider->value();
        slider->setValue(40);
        // Slider and spin box show one value, so moving the first has to move the second.
        QCOMPARE(spin->value(), 40);
        dialog->findChild<QPushButton*>()->click();
    });
    // Index 1 takes the second action with this text.
    action(*m_pWindow, QStringLiteral("Transparency"), 1)->trigger();
    QCOMPARE(start, 0);
    for (ISelectable* selectable : all) {
        // A transparency of 40 percent leaves an alpha of 1 - 0.4 = 0.6.
        for (IDrawable* drawable : selectable->getDrawableList(false))
            QCOMPARE(drawable->getAlphaValue(), 0.6);
    }
    // No step is left by the change, so undo cannot take it back and the loop below resets the
    // alpha directly.
    QCOMPARE(undoSteps(), before);
    for (ISelectable* selectable : all)
        selectable->setAlphaValue(100, false);
}

void TestWindowCommands::lineThicknessProposesThePreference()
{
    // Drawables take the preference's thickness when they are made.
    ISelectable* face = faces()[0];
    select({face});
    const double preference = Preferences()->getParameterDouble(QStringLiteral("Display.LineThickness"), 2.0);
    // Pins the preference to 2.0, so the 3.5 set below is a real change.
    QCOMPARE(preference, 2.0);
    QCOMPARE(face->getLineThickness(), preference);
    const qsizetype before = undoSteps();
    double proposed = 0;
    handleNextDialog<QInputDialog>([&proposed](QInputDialog* dialog) {
        proposed = dialog->doubleValue();
        // Cancelling must leave the undo list alone, though the dialog has already offered the
        // current thickness.
        dialog->reject();
    });
    m_pWindow->SlotLineThickness();
    QCOMPARE(proposed, 2.0);
    QCOMPARE(undoSteps(), before);

    handleNextDialog<QInputDialog>([](QInputDialog* dialog) {
        dialog->setDoubleValue(3.5);
        dialog->accept();
    });
    m_pWindow->SlotLineThickness();
    QCOMPARE(face->getLineThickness(), 3.5);
    QCOMPARE(undoSteps(), before + 1);
    // Set back directly, so later tests find the thickness the preference gives.
    face->setLineThickness(preference, false);
}

void TestWindowCommands::colormapReusesItsDialog()
{
    select(faces().mid(0, 1));
    // No dialog may be left over, or the counts below would not show what the command did.
    QVERIFY(m_pWindow->findChildren<CColormapDialog*>().isEmpty());
    action(*m_pWindow, QStringLiteral("Colormap"))->trigger();
    const QList<CColormapDialog*> opened = m_pWindow->findChildren<CColormapDialog*>();
    QCOMPARE(opened.size(), 1);
    QVERIFY(opened.first()->isVisible());
    action(*m_pWindow, QStringLiteral("Colormap"))->trigger();
    // Compares the pointers, not just their number: the second command has to come back to the
    // same dialog.
    QCOMPARE(m_pWindow->findChildren<CColormapDialog*>(), opened);

    // Closed, it deletes itself and the next command opens a new one.
    QPointer<CColormapDialog> first = opened.first();
    first->reject();
    // Waits in the event loop, since a dialog that deletes itself on closing may do so only after
    // reject() has returned.
    QTRY_VERIFY(!first);
    action(*m_pWindow, QStringLiteral("Colormap"))->trigger();
    QCOMPARE(m_pWindow->findChildren<CColormapDialog*>().size(), 1);
    m_pWindow->findChildren<CColormapDialog*>().first()->reject();
    QTRY_VERIFY(m_pWindow->findChildren<CColormapDialog*>().isEmpty());
}

void TestWindowCommands::images_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("scalar");
    QTest::addColumn<QString>("vector");
    // "&&" is how Qt writes a plain ampersand in an action's text, and action() compares the text
    // as stored.
    QTest::newRow("shaded and wireframe") << "case_shaded_wireframe" << "Shaded && Wireframe" << "" << "";
    QTest::newRow("pressure contours") << "case_pressure_contour" << "Contour" << "P[Q]" << "";
    QTest::newRow("velocity vectors") << "case_velocity_vectors" << "Vector" << "" << "Velocity";
}

void TestWindowCommands::images()
{
    QFETCH(QString, name);
    QFETCH(QString, command);
    QFETCH(QString, scalar);
    QFETCH(QString, vector);
    select(faces());
    const QVector<QLineEdit*> edits = toolbarEdits(*m_pWindow, QStringLiteral("AnalyzeToolbar"));
    // A row names a variable only where its picture needs one. Variables set by an earlier row
    // stay on the faces, as init() does not clear them, so the order of the rows matters.
    if (!scalar.isEmpty())
        typeInto(edits[0], scalar);
    if (!vector.isEmpty())
        typeInto(edits[1], vector);
    action(*m_pWindow, command)->trigger();
    // The command needed a selection, the picture should not show one.
    SelectableManager()->deselectAll(m_nViewId, m_pCase->getId());
    // Looking down on the duct from the side of its open ends.
    SCamera camera = pane()->getCamera();
    camera.viewMatrix.setToIdentity();
    // rotate() multiplies from the right, so a point is turned by -20 degrees about Z first and
    // then by -50 about X. Swapping the two lines gives another view.
    camera.viewMatrix.rotate(-50, 1, 0, 0);
    camera.viewMatrix.rotate(-20, 0, 0, 1);
    pane()->setCamera(camera, -1);
    m_pWindow->SlotZoomToFit();
    COpenGLDrawer* drawer = pane()->m_pOglDrawer;
    drawer->grabFramebuffer();   // prepares the drawables
    // Fitted again now that the drawables are prepared, then taken one step out to leave room
    // around the case.
    m_pWindow->SlotZoomToFit();
    m_pWindow->SlotZoomOut();
    const QImage image = drawer->grabFramebuffer();
    // An empty text means the picture matched its reference; otherwise it says what went wrong and
    // becomes the failure message.
    const QString failure = checkWidgetImage(image, QStringLiteral("app"), name, 16, 300);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TestWindowCommands::cameraCommandsOverLinkedPanes()
{
    // Three more panes on the same view; the last one unlinked.
    for (int n = 0; n < 3; ++n)
        m_pWindow->SlotViewerSplit(1, Qt::Horizontal, VIEW_SPLIT_INSTANCE, 0);
    // The new panes may take a few turns of the event loop to appear, hence the waiting
    // comparisons here and for their sizes.
    QTRY_COMPARE(m_pWindow->getOglViewerList().size(), 4);
    const QVector<COglViewer*> panes = m_pWindow->getOglViewerList();
    for (COglViewer* viewer : panes)
        QTRY_VERIFY(viewer->m_pOglDrawer->width() > 0 && viewer->m_pOglDrawer->height() > 0);
    COglViewer* unlinked = panes.last();
    unlinked->setLink(false);
    // Commands start from the active pane, so a linked one is made active, and pane() gives that
    // one from here on.
    m_pWindow->SlotViewerActivated(panes.first()->m_nViewIndex);
    QCOMPARE(pane(), panes.first());
    // Three of the four: the pane itself counts as linked, the one unlinked above does not.
    QCOMPARE(m_pWindow->getLinkedViewList(pane()).size(), 3);

    // A QSignalSpy can be neither copied nor moved, so the vector holds pointers to them.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (COglViewer* viewer : panes)
        spies.push_back(std::make_unique<QSignalSpy>(viewer, &COglViewer::SignalCameraChangeIn));
    action(*m_pWindow, QStringLiteral("Zoom To Fit"))->trigger();
    action(*m_pWindow, QStringLiteral("Y Positive"))->trigger();
    for (int n = 0; n < 3; ++n)
        QCOMPARE(spies[size_t(n)]->count(), 2);
    // The spies follow the order of the panes, so the last belongs to the unlinked one.
    QCOMPARE(spies[3]->count(), 0);

    // A stored position: "Load" waits for its "Save", then reaches the
    // linked panes only.
    // The third camera slot ("Save" 0 is the file command's).
    QAction* save = action(*m_pWindow, QStringLiteral("Save"), 3);
    // Counted from zero among the actions of that text: 2 is the third "Load", the partner of
    // "Save" 3, where the file command takes up one place.
    QAction* load = action(*m_pWindow, QStringLiteral("Load"), 2);
    QVERIFY(!load->isEnabled());
    SCamera stored = pane()->getCamera();
    stored.viewMatrix.setToIdentity();
    stored.viewMatrix.rotate(60, 0, 1, 0);
    pane()->setCamera(stored, -1);
    // Read back after setting, so the comparison uses the camera the pane really has.
    stored = pane()->getCamera();
    save->trigger();
    QVERIFY(load->isEnabled());
    // Kept for the last check: neither the alignment nor the load may move this pane.
    const QMatrix4x4 unlinkedBefore = unlinked->getCamera().viewMatrix;
    action(*m_pWindow, QStringLiteral("Z Positive"))->trigger();
    // Makes sure the panes have left the stored position; otherwise a "Load" that does nothing
    // would pass.
    QVERIFY(!sameMatrix(panes[1]->getCamera().viewMatrix, stored.viewMatrix, 1e-6));
    load->trigger();
    for (int n = 0; n < 3; ++n)
        QVERIFY(sameMatrix(panes[n]->getCamera().viewMatrix, stored.viewMatrix, 1e-6));
    QVERIFY(sameMatrix(unlinked->getCamera().viewMatrix, unlinkedBefore, 1e-6));
}

} // namespace tst_gl_windowcommands

using tst_gl_windowcommands::TestWindowCommands;

// QTEST_MAIN makes the QApplication that the widgets need. The moc file is included below it
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestWindowCommands)
#include "tst_gl_windowcommands.moc"
