// The surface dock in the real main window on a Plot3D case of two blocks
// imported from real files: the clipping rows per constant direction, nodes
// and cell centres, transparency on release and at once, one undo step per
// recorded edit, binding per simulation, deletion; the sweep animation with
// its range, Loop arithmetic, Pause and Play in both scopes, the step
// buttons, two views advanced by one tick, a deleted animating surface; and
// the dock against a reference image.
#include "docks/surfacedatadock.h"
#include "selectables/selectablemanager.h"
#include "support/recordingdocumentgui.h"
#include "support/sweepcase.h"
#include "support/widgetimage.h"
#include "support/windowfixture.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"
#include "widgets/singleslider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace
{

// Counts the paints of a widget.
// Counts a view's frames that a change asked for: a paint that goes on
// building the display lists the frame before left for later (a slow
// machine's frame keeps to its budget) is not a frame of its own.
class CPaintCounter : public QObject
{
public:
    // The counter holds a bare pointer and installs itself on the view, so the view has to be
    // alive when it is built. Qt drops a destroyed filter by itself, which lets a test keep
    // counters as locals.
    explicit CPaintCounter(COpenGLDrawer* view) : m_pView(view) { view->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The filter runs before the view handles the paint, so hasListsLeft() still tells what
        // the previous frame left over. A paint that starts with such a backlog only continues
        // that frame and is not counted.
        if (event->type() == QEvent::Paint && !m_pView->hasListsLeft())
            ++m_nPaints;
        // Returning false lets the event go on to the view; returning true would swallow the paint
        // and nothing would be drawn.
        return false;
    }
    COpenGLDrawer* m_pView;
    int m_nPaints = 0;
};

} // namespace

class TestSurfaceDock : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test runs init() and cleanup() around each data row too, so the three rows of
    // clippingRows each get a fresh surface, while window, case and dock are shared by the whole
    // run. Whatever a test changes in the dock stays changed until something resets it.
    void init();
    void cleanup();
    void cleanupTestCase();

    void clippingRows_data();
    void clippingRows();
    void cellCentres();
    void transparency();
    void undoSteps();
    void lineThicknessFromTheWindow();
    void bindingPerSimulation();
    void deletingTheBoundSurface();
    void sweepRange();
    void loopArithmetic();
    void pauseAndPlay();
    void stepButtons();
    void twoViewsOneTick();
    void deletedAnimatingSurface();
    void dockImage();

private:
    // Tests compare two readings of this size rather than an absolute number, because earlier
    // tests leave their own steps in the list.
    qint64 undoCount() const { return m_pCase->getUndoList().size(); }
    // Reads the alpha from the first drawable instead of from the dock, so it shows what has
    // really been applied. The list must not be empty, since first() needs an element.
    double opacity() const { return m_pSurface->getDrawableList(false).first()->getAlphaValue(); }

    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    CRecordingDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_pWindow;
    // Belongs to the main window, found through findChild(); it must not be used once
    // cleanupTestCase() has reset the window.
    CSurfaceDataDock* m_pDock = nullptr;
    CPlot3DSimulation* m_pCase = nullptr;
    qint64 m_nViewId = -1;
    qint64 m_nDensity = -1;
    CSurfaceSelectable* m_pSurface = nullptr; // block 0, constant K = 5
};

void TestSurfaceDock::initTestCase()
{
    // The temporary folders come first, since the program modules take their configuration path
    // from one and the case files go into the other.
    QVERIFY(m_config.isValid() && m_dir.isValid());
    installProgramModules(m_config.path(), &m_gui);
    m_pWindow = showMainWindow(QSize(1100, 800));
    m_nViewId = m_pWindow->getActiveViewId();
    m_pCase = sweepcase::openCase(*m_pWindow, m_nViewId, m_dir.filePath(QStringLiteral("case")));
    QVERIFY(m_pCase);
    m_nDensity = sweepcase::densityVariable(m_pCase);
    QVERIFY(m_nDensity >= 0);
    m_pDock = m_pWindow->findChild<CSurfaceDataDock*>();
    QVERIFY(m_pDock);
    // Holds only while no surface has been double-clicked, so it is checked before the first
    // init() binds one.
    QCOMPARE(m_pDock->windowTitle(), QStringLiteral("Surface: Not Selected"));
}

void TestSurfaceDock::init()
{
    // K = 5 is the middle of the block's 1 .. 9, which leaves room to move both ways. Several
    // tests count from it, such as 5 + 3 = 8 in stepButtons.
    m_pSurface = sweepcase::addSurface(m_pCase, m_nViewId, 0, DIRECTION_K, 5, m_nDensity);
    QVERIFY(m_pSurface);
    // The double click is what binds the surface to the dock; adding it to the view is not enough.
    m_pSurface->doubleClicked();
    QCOMPARE(m_pDock->getBoundSurfaceSelectable(), m_pSurface);
    QVERIFY(m_pDock->isVisible() && m_pDock->isEnabled());
}

void TestSurfaceDock::cleanup()
{
    // Back to the scope of one surface, as tests that switch to all animating surfaces do not
    // switch back themselves.
    m_pDock->m_pAnimRecScopeCB->setCurrentIndex(0);
    m_pDock->getAnimTimer()->stop();
    // The loop walks a copy, so changes to the static list while setAnimating(false) runs cannot
    // disturb it.
    const QVector<CSurfaceSelectable*> animating = CSurfaceSelectable::s_animatingSurfaces;
    for (CSurfaceSelectable* surface : animating)
        surface->setAnimating(false);
    // Tests that delete the surface set the pointer to null, and the manager is asked as well, so
    // a surface already gone is not removed twice.
    if (m_pSurface && SelectableManager()->isFound(m_pSurface))
        SelectableManager()->removeSelectable(m_pSurface, true);
    m_pSurface = nullptr;
}

void TestSurfaceDock::cleanupTestCase()
{
    // The window goes before the views, so that no viewer or dock is still showing a view while it
    // is removed.
    m_pWindow.reset();
    const QVector<qint64> views = SimulationManager()->getViewIdList();
    for (qint64 view : views)
        SimulationManager()->removeView(view);
    // The installed pointer refers to the member m_gui, so it is cleared before the test object
    // and the member with it are destroyed.
    IDocumentGui::install(nullptr);
}

void TestSurfaceDock::clippingRows_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("value");
    QTest::newRow("I: J over K") << 0 << QStringLiteral("J [17] / K [9]") << QStringLiteral("1..33");
    QTest::newRow("J: K over I") << 1 << QStringLiteral("K [9] / I [33]") << QStringLiteral("1..17");
    QTest::newRow("K: I over J") << 2 << QStringLiteral("I [33] / J [17]") << QStringLiteral("1..9");
}

void TestSurfaceDock::clippingRows()
{
    QFETCH(int, direction);
    QFETCH(QString, rows);
    QFETCH(QString, value);
    // A combo box reports only a change of index. The surface starts at K (index 2), so the K row
    // first goes to I; otherwise selecting K again would do nothing and the test would prove
    // nothing.
    m_pDock->m_pConstDirectionCB->setCurrentIndex(direction == 2 ? 0 : 2);
    m_pDock->m_pConstDirectionCB->setCurrentIndex(direction);
    QCOMPARE(int(m_pSurface->getConstantDirection()), direction);
    QCOMPARE(m_pDock->m_pMDirectionT->text() + " / " + m_pDock->m_pNDirectionT->text(), rows);
    QCOMPARE(QStringLiteral("%1..%2").arg(m_pDock->m_pConstValueE->minimum()).arg(m_pDock->m_pConstValueE->maximum()),
             value);
    // The sweep follows the direction over its whole range.
    QCOMPARE(m_pDock->m_pAnimDirectionCB->currentIndex(), direction);
    QCOMPARE(QStringLiteral("%1..%2").arg(m_pDock->m_pAnimMinE->value()).arg(m_pDock->m_pAnimMaxE->value()), value);
    // A start can never pass its end: each bounds the other.
    QCOMPARE(m_pDock->m_pMDirectionStartE->maximum(), m_pDock->m_pMDirectionEndE->value());
    // Lowering the end must lower the start's maximum with it, as the next line checks; the
    // surface's own limit follows at once.
    m_pDock->m_pMDirectionEndE->setValue(4);
    QCOMPARE(m_pDock->m_pMDirectionStartE->maximum(), 4);
    const int m = (direction + 1) % 3;
    QCOMPARE(m_pSurface->getIJKMax()[m], qint64(4));
    // 9 lies above the new maximum of 4, so the spin box clamps it. Start and end then meet at 4,
    // a strip one node wide, which is still a valid range.
    m_pDock->m_pMDirectionStartE->setValue(9);
    QCOMPARE(m_pDock->m_pMDirectionStartE->value(), 4);
    QCOMPARE(m_pSurface->getIJKMin()[m], qint64(4));
}

void TestSurfaceDock::cellCentres()
{
    // Writing the fields directly tells the dock nothing, so updateData() has to follow before its
    // widgets are read.
    m_pSurface->m_nSweepMax = 9;
    m_pSurface->m_bSweepRangeSet = true;
    m_pDock->updateData();
    QCOMPARE(m_pDock->m_pDimensionE->text(), QStringLiteral("33 x 17 x 9 [nodes]"));
    // Cells are one fewer than nodes in each direction, so 33 x 17 x 9 nodes become 32 x 16 x 8
    // cells. The constant value and both ends of the sweep have to respect the smaller limit.
    m_pDock->m_pDisplayOnCB->setCurrentIndex(1);
    QVERIFY(!m_pSurface->getDisplayOnNodes());
    QCOMPARE(m_pDock->m_pDimensionE->text(), QStringLiteral("32 x 16 x 8 [cells]"));
    QCOMPARE(m_pDock->m_pMDirectionT->text() + " / " + m_pDock->m_pNDirectionT->text(), QStringLiteral("I [32] / J [16]"));
    QCOMPARE(m_pDock->m_pConstValueE->maximum(), 8);
    // A sweep range beyond the cells is cut down to them.
    QCOMPARE(m_pSurface->m_nSweepMax, qint64(8));
    QCOMPARE(m_pDock->m_pAnimMaxE->maximum(), 8);
    // Switched back elsewhere: the dock follows at once.
    m_pSurface->setDisplayOnNodes(true, false);
    QCOMPARE(m_pDock->m_pDimensionE->text(), QStringLiteral("33 x 17 x 9 [nodes]"));
    QCOMPARE(m_pDock->m_pDisplayOnCB->currentIndex(), 0);
}

void TestSurfaceDock::transparency()
{
    QCOMPARE(m_pDock->m_pTransparencySpinBox->value(), 0);
    // Dragged: shown, applied on release.
    m_pDock->m_pTransparencySlider->setSliderDown(true);
    m_pDock->m_pTransparencySlider->setValue(40);
    QCOMPARE(m_pDock->m_pTransparencySpinBox->value(), 40);
    QCOMPARE(opacity(), 1.0);
    m_pDock->m_pTransparencySlider->setSliderDown(false);
    QCOMPARE(opacity(), 0.6);
    // Typed: applied at once.
    m_pDock->m_pTransparencySpinBox->setValue(25);
    QCOMPARE(m_pDock->m_pTransparencySlider->value(), 25);
    QCOMPARE(opacity(), 0.75);
    // A refill must neither reset nor shift the value through the conversion between percent and
    // alpha.
    m_pDock->updateData();
    QCOMPARE(m_pDock->m_pTransparencySpinBox->value(), 25);
    // Contours below 1 show 16.
    m_pSurface->setContourCount(0, false);
    m_pDock->updateData();
    QCOMPARE(m_pDock->m_pContoursE->value(), 16);
    m_pDock->m_pContoursE->setValue(24);
    QCOMPARE(m_pSurface->getContourCount(), qint64(24));
}

void TestSurfaceDock::undoSteps()
{
    // One edit with the number of undo steps it should add. Geometry edits are recorded, while
    // appearance edits such as line thickness, contours and transparency add none.
    struct SEdit
    {
        const char* name;
        std::function<void()> apply;
        int steps;
    };
    // The order matters. The first edit turns the surface to constant I, so the value 7 lands on
    // I, and the clipping end of 5 applies to K. Each edit must also really change its widget, or
    // no signal is sent and no step counted.
    const QVector<SEdit> edits = {
        {"constant direction", [this] { m_pDock->m_pConstDirectionCB->setCurrentIndex(0); }, 1},
        {"constant value", [this] { m_pDock->m_pConstValueE->setValue(7); }, 1},
        {"clipping", [this] { m_pDock->m_pNDirectionEndE->setValue(5); }, 1},
        {"display on", [this] { m_pDock->m_pDisplayOnCB->setCurrentIndex(1); }, 1},
        {"line thickness", [this] { m_pDock->m_pLineThicknessSurfaceE->setValue(3.5); }, 0},
        {"contours", [this] { m_pDock->m_pContoursE->setValue(30); }, 0},
        {"transparency", [this] { m_pDock->m_pTransparencySpinBox->setValue(10); }, 0},
    };
    for (const SEdit& edit : edits) {
        const qint64 before = undoCount();
        edit.apply();
        // The name is printed on failure, as the line number alone would not tell which edit in
        // the table went wrong.
        QVERIFY2(undoCount() - before == edit.steps, edit.name);
    }
    // Switching to cells and the later edits must leave the slice where it was put; 7 is also
    // within the 32 cells of I.
    QCOMPARE(m_pSurface->getConstantValue(DIRECTION_I), qint64(7));
    QCOMPARE(m_pSurface->getLineThickness(), 3.5);
}

void TestSurfaceDock::lineThicknessFromTheWindow()
{
    m_pSurface->setLineThickness(3.5, false);
    // The main window reaches the dock by the method's name.
    QVERIFY(QMetaObject::invokeMethod(m_pDock, "UpdateLineThicknessInSurfaceDataDock"));
    QCOMPARE(m_pDock->m_pLineThicknessSurfaceE->value(), 3.5);
}

void TestSurfaceDock::bindingPerSimulation()
{
    // Opening the second case makes it the active one of the same view, so the dock switches to a
    // pair of view and simulation that has no binding yet.
    CPlot3DSimulation* second = sweepcase::openCase(*m_pWindow, m_nViewId, m_dir.filePath(QStringLiteral("second")));
    QVERIFY(second);
    // A pair that never had a double click: empty and disabled.
    QVERIFY(!m_pDock->getBoundSurfaceSelectable());
    QVERIFY(!m_pDock->isEnabled());
    QCOMPARE(m_pDock->windowTitle(), QStringLiteral("Surface: Not Selected"));
    // Block 1 of the second case has 9 x 9 x 9 nodes, so the dimension text also proves that the
    // dock was filled from this surface and not from block 0.
    CSurfaceSelectable* other = sweepcase::addSurface(second, m_nViewId, 1, DIRECTION_J, 2, -1);
    other->doubleClicked();
    QCOMPARE(m_pDock->getBoundSurfaceSelectable(), other);
    QCOMPARE(m_pDock->m_pDimensionE->text(), QStringLiteral("9 x 9 x 9 [nodes]"));
    // Back to the first document, then to the second again.
    SimulationManager()->setActiveSimulationId(m_nViewId, m_pCase->getId());
    m_pWindow->SlotActiveSimulationChanged();
    QCOMPARE(m_pDock->getBoundSurfaceSelectable(), m_pSurface);
    QVERIFY(m_pDock->windowTitle().startsWith(QStringLiteral("Surface: [Zone ")));
    SimulationManager()->setActiveSimulationId(m_nViewId, second->getId());
    m_pWindow->SlotActiveSimulationChanged();
    QCOMPARE(m_pDock->getBoundSurfaceSelectable(), other);
    // Removing the second simulation also ends its surface, so the first one is made active and
    // bound again to leave the shared dock as init() set it up.
    SimulationManager()->removeSimulation(second->getId(), m_nViewId);
    SimulationManager()->setActiveSimulationId(m_nViewId, m_pCase->getId());
    m_pWindow->SlotActiveSimulationChanged();
    m_pSurface->doubleClicked();
    QCOMPARE(m_pDock->getBoundSurfaceSelectable(), m_pSurface);
}

void TestSurfaceDock::deletingTheBoundSurface()
{
    SelectableManager()->removeSelectable(m_pSurface, true);
    // The object is gone after removal; null keeps cleanup() from touching it.
    m_pSurface = nullptr;
    QVERIFY(!m_pDock->getBoundSurfaceSelectable());
    QVERIFY(m_pDock->isHidden());
    QCOMPARE(m_pDock->windowTitle(), QStringLiteral("Surface: Not Selected"));
}

void TestSurfaceDock::sweepRange()
{
    QCOMPARE(m_pDock->m_pAnimMaxE->value(), 9);   // K of block 0
    // Raising the minimum first and then lowering the maximum to the same number gives a range of
    // one slice, the narrowest that is allowed.
    m_pDock->m_pAnimMinE->setValue(5);
    m_pDock->m_pAnimMaxE->setValue(5);
    QCOMPARE(m_pSurface->m_nSweepMin, qint64(5));
    QCOMPARE(m_pSurface->m_nSweepMax, qint64(5));
    // Above the maximum (below the minimum) snaps back.
    m_pDock->m_pAnimMinE->setValue(7);
    QCOMPARE(m_pDock->m_pAnimMinE->value(), 5);
    m_pDock->m_pAnimMaxE->setValue(3);
    QCOMPARE(m_pDock->m_pAnimMaxE->value(), 5);
    // 5 .. 5 animates without moving.
    m_pDock->m_pConstValueE->setValue(5);
    m_pDock->m_pAnimateCB->setCurrentIndex(1);
    QVERIFY(m_pSurface->m_bAnimating && m_pDock->getAnimTimer()->isActive());
    // Ticks are called by hand, so the result does not depend on the timer. The step grows with
    // the width of the range, and a width of 0 gives a step of 0.
    for (int tick = 0; tick < 5; ++tick)
        m_pDock->SlotAnimTimerUpdate();
    QCOMPARE(m_pSurface->getConstantValue(DIRECTION_K), qint64(5));
    // Off puts it back and stops the idle timer.
    m_pDock->m_pAnimateCB->setCurrentIndex(0);
    QVERIFY(!m_pSurface->m_bAnimating && !m_pDock->getAnimTimer()->isActive());
    // Speed and mode reach the surface.
    m_pDock->m_pAnimSpeedSB->setValue(25);
    m_pDock->m_pAnimSweepModeCB->setCurrentIndex(1);
    QCOMPARE(m_pSurface->m_nSweepSpeed, qint64(25));
    QCOMPARE(m_pSurface->m_nSweepMode, 1);
}

void TestSurfaceDock::loopArithmetic()
{
    // Loop over 1 .. 101 at speed 25: 12.5 indices a frame, from 101 on to
    // 13.5 past the end; the slice is the rounded position.
    m_pSurface->m_nSweepMin = 1;
    m_pSurface->m_nSweepMax = 101;
    m_pSurface->m_nSweepSpeed = 25;
    m_pSurface->m_nSweepMode = 0;
    m_pSurface->setConstantValue(DIRECTION_K, 101);
    m_pSurface->setAnimating(true);
    m_pSurface->advanceAnimByFrames(1);
    QCOMPARE(m_pSurface->m_dSweepPosition, 13.5);
    QCOMPARE(m_pSurface->getConstantValue(DIRECTION_K), qint64(14));
    QVERIFY(m_pSurface->m_bSweepForward);
    // Ending the animation puts back the slice shown when it began, 101, and not the one last
    // reached.
    m_pSurface->setAnimating(false);
    QCOMPARE(m_pSurface->getConstantValue(DIRECTION_K), qint64(101));
    // Back inside the block before the dock is refilled from the surface.
    m_pSurface->setConstantValue(DIRECTION_K, 5);
    // Ping-Pong turns at the end: the next fill shows Backward.
    m_pSurface->m_nSweepMax = 9;
    m_pSurface->m_nSweepMode = 1;
    m_pSurface->m_nSweepSpeed = 25;
    m_pSurface->setAnimating(true);
    // One frame is 8 x 25 / 200 = 1 index. Four frames go from 5 to the end at 9, so the fifth has
    // to run backward, which the combo box shows as index 2.
    m_pSurface->advanceAnimByFrames(5);
    m_pDock->updateData();
    QCOMPARE(m_pDock->m_pAnimateCB->currentIndex(), 2);
}

void TestSurfaceDock::pauseAndPlay()
{
    // This surface only: Pause puts the surface back to where it started.
    m_pDock->m_pAnimateCB->setCurrentIndex(1);
    for (int tick = 0; tick < 3; ++tick)
        m_pDock->SlotAnimTimerUpdate();
    QVERIFY(m_pSurface->getConstantValue(DIRECTION_K) != 5);
    // The dock's own field follows the moving slice on each tick, although no one typed in it.
    QCOMPARE(m_pDock->m_pConstValueE->value(), int(m_pSurface->getConstantValue(DIRECTION_K)));
    m_pDock->m_pAnimPauseB->click();
    QCOMPARE(m_pSurface->getConstantValue(DIRECTION_K), qint64(5));
    QVERIFY(!m_pSurface->m_bAnimating);
    QCOMPARE(m_pDock->m_pAnimateCB->currentIndex(), 0);
    QVERIFY(!m_pDock->getAnimTimer()->isActive());
    // Play starts it again in the direction shown before.
    m_pDock->m_pAnimPlayB->click();
    QVERIFY(m_pSurface->m_bAnimating && m_pDock->getAnimTimer()->isActive());
    QCOMPARE(m_pDock->m_pAnimateCB->currentIndex(), 1);
    // All animating: Pause freezes in place, Play goes on from there.
    m_pDock->m_pAnimRecScopeCB->setCurrentIndex(1);
    // Two ticks move the surface off its start, so that freezing in place can be told apart from
    // going back to 5.
    m_pDock->SlotAnimTimerUpdate();
    m_pDock->SlotAnimTimerUpdate();
    const qint64 frozen = m_pSurface->getConstantValue(DIRECTION_K);
    m_pDock->m_pAnimPauseB->click();
    // In this scope the surface stays marked as animating while the timer stands still; the combo
    // box nevertheless shows Off until Play.
    QVERIFY(m_pSurface->m_bAnimating);
    QCOMPARE(m_pSurface->getConstantValue(DIRECTION_K), frozen);
    QVERIFY(!m_pDock->getAnimTimer()->isActive());
    QCOMPARE(m_pDock->m_pAnimateCB->currentIndex(), 0);
    m_pDock->m_pAnimPlayB->click();
    QVERIFY(m_pDock->getAnimTimer()->isActive());
    QCOMPARE(m_pDock->m_pAnimateCB->currentIndex(), 1);
    QCOMPARE(m_pSurface->getConstantValue(DIRECTION_K), frozen);
}

void TestSurfaceDock::stepButtons()
{
    // Sweep K 1 .. 9 at speed 25: one frame is 1 index; Frame Skip 3.
    m_pSurface->m_nSweepSpeed = 25;
    m_pDock->m_pAnimRecSkipSB->setValue(3);
    // One press moves by Frame Skip times the step of one frame: 5 + 3 x 1 = 8. Two presses back
    // then give 8 - 6 = 2.
    m_pDock->m_pAnimForwardB->click();
    QCOMPARE(m_pSurface->getConstantValue(DIRECTION_K), qint64(8));
    QVERIFY(!m_pSurface->m_bAnimating);   // moves even when not animating
    m_pDock->m_pAnimBackB->click();
    m_pDock->m_pAnimBackB->click();
    QCOMPARE(m_pSurface->getConstantValue(DIRECTION_K), qint64(2));
    QCOMPARE(m_pDock->m_pConstValueE->value(), 2);
    // All animating: every animating surface steps, the timer stops.
    CSurfaceSelectable* other = sweepcase::addSurface(m_pCase, m_nViewId, 1, DIRECTION_I, 1, m_nDensity);
    other->m_nSweepMax = 9;
    other->m_nSweepSpeed = 25;
    other->setAnimating(true);
    m_pDock->m_pAnimRecScopeCB->setCurrentIndex(1);
    // Play is pressed only to have the timer running, so that the step button can be seen to stop
    // it.
    m_pDock->m_pAnimPlayB->click();
    QVERIFY(m_pDock->getAnimTimer()->isActive());
    m_pDock->m_pAnimForwardB->click();
    QVERIFY(!m_pDock->getAnimTimer()->isActive());
    QCOMPARE(other->getConstantValue(DIRECTION_I), qint64(4));
    QCOMPARE(m_pSurface->getConstantValue(DIRECTION_K), qint64(2));   // not animating
    SelectableManager()->removeSelectable(other, true);
}

void TestSurfaceDock::twoViewsOneTick()
{
    m_pWindow->SlotViewerSplit(1, Qt::Horizontal, VIEW_SPLIT_COPY, 0);
    const QVector<COglViewer*> viewers = m_pWindow->getOglViewerList();
    QCOMPARE(viewers.size(), 2);
    const qint64 secondView = viewers[1]->m_nViewId;
    QVERIFY(secondView != m_nViewId);
    CSurfaceSelectable* other = sweepcase::addSurface(m_pCase, secondView, 1, DIRECTION_K, 1, m_nDensity);
    QVERIFY(other);
    for (CSurfaceSelectable* s : {m_pSurface, other}) {
        s->m_nSweepMax = 9;
        s->m_nSweepSpeed = 25;
        s->setAnimating(true);
    }
    // A second moving surface in the first view: both of its changes must end in one frame, not
    // one each.
    CSurfaceSelectable* third = sweepcase::addSurface(m_pCase, m_nViewId, 1, DIRECTION_J, 1, m_nDensity);
    third->m_nSweepMax = 9;
    third->setAnimating(true);
    QTest::qWait(100);
    // Waits until both views have finished building their lists, as the counters ignore paints
    // that work off a backlog. They are installed only afterwards, so the paints of the split do
    // not count.
    for (COglViewer* viewer : viewers)
        QTRY_VERIFY(!viewer->m_pOglDrawer->hasListsLeft());
    CPaintCounter first(viewers[0]->m_pOglDrawer);
    CPaintCounter second(viewers[1]->m_pOglDrawer);
    // The timer was never started in this test, so this call is the single tick. Each slice moves
    // by exactly 1, to 2 and 6.
    m_pDock->SlotAnimTimerUpdate();
    QTest::qWait(100);
    QCOMPARE(first.m_nPaints, 1);
    QCOMPARE(second.m_nPaints, 1);
    QCOMPARE(other->getConstantValue(DIRECTION_K), qint64(2));
    QCOMPARE(m_pSurface->getConstantValue(DIRECTION_K), qint64(6));
    SelectableManager()->removeSelectable(other, true);
    SelectableManager()->removeSelectable(third, true);
    m_pWindow->SlotViewerClose(viewers[1]->m_nViewIndex);
}

void TestSurfaceDock::deletedAnimatingSurface()
{
    m_pDock->m_pAnimateCB->setCurrentIndex(1);
    QVERIFY(m_pDock->getAnimTimer()->isActive());
    m_pDock->m_pKeepAnimOnCloseCB->setChecked(true);
    SelectableManager()->removeSelectable(m_pSurface, true);
    m_pSurface = nullptr;
    // The static list holds plain pointers, so a deleted surface must leave it, or the next tick
    // would use a dead object.
    QVERIFY(CSurfaceSelectable::s_animatingSurfaces.isEmpty());
    // The first tick that finds nothing to animate stops the timer.
    m_pDock->SlotAnimTimerUpdate();
    QVERIFY(!m_pDock->getAnimTimer()->isActive());
    m_pDock->m_pKeepAnimOnCloseCB->setChecked(false);
}

void TestSurfaceDock::dockImage()
{
    // Loop works out the number of frames from the sweep, so the field for typing one is disabled.
    m_pDock->m_pAnimRecLoopCB->setChecked(true);
    QVERIFY(!m_pDock->m_pAnimRecFramesSB->isEnabled());
    // Floating at a fixed size makes the picture independent of the main window's layout; the wait
    // lets layout and painting settle before the grab.
    m_pDock->setFloating(true);
    m_pDock->resize(370, 760);
    QTest::qWait(200);
    const QImage image = m_pDock->grab().toImage();
    // The dock is put back before the comparison, because a failing check returns from the test at
    // once.
    m_pDock->setFloating(false);
    m_pDock->m_pAnimRecLoopCB->setChecked(false);
    const QString failure = checkWidgetImage(image, QStringLiteral("app"), QStringLiteral("surface-dock"), 24, 300);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// The moc output is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_MAIN(TestSurfaceDock)
#include "tst_gl_surfacedock.moc"
