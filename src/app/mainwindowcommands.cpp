// CMainWindow: the Edit menu's commands (undo and redo, duplicate, delete,
// the transform docks, reset transform, selection, angle limit, show and
// hide) and the View menu's camera commands (zoom, align, roll, stored
// camera positions, the rotation-axis triad, the default layout, about).
// The window never moves a camera itself: it sends a camera operation to the
// active 3D pane and the panes linked to it.
#include "app/mainwindow.h"

#include "app/internal/slicedstep.h"
#include "app/internal/waitcursor.h"
#include "app/itempanel.h"
#include "core/deferreddeletes.h"
#include "core/eventturns.h"
#include "core/transform.h"
#include "dialogs/aboutdialog.h"
#include "dialogs/anglelimitdialog.h"
#include "docks/dockwidget.h"
#include "selectables/selectablemanager.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "views/oglmousemode.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"

#include <QAction>

// ---------------------------------------------------------------------------
// Undo and redo

void CMainWindow::stepUndoList(bool redo)
{
    ISimulation* simulation = getActiveSimulation(-1);
    // Nor while a step of the case is taken between turns of the window: a
    // move then would walk the lists the step saves or loads.
    if (m_bExiting || !simulation || CSlicedStep::isRunning(simulation->getId())
        || (redo ? simulation->getRedoList() : simulation->getUndoList()).isEmpty())
        return;
    const qint64 simulationId = simulation->getId();
    {
        // The state left and the one reached (the displays of thousands of
        // blocks) are saved and loaded in slices, the window's events (not
        // the user's input) running between them; Undo and Redo are
        // disabled meanwhile, and the views keep their picture.
        const CSlicedStep step(simulation, false);
        const CEventTurns::CScope turns;
        if (redo)
            simulation->redoAction();
        else
            simulation->undoAction();
        // The docks show the state reached before the step's last turn,
        // not between it and the frame.
        emit SignalRefreshDockWidgets();
    }
    // The views draw the state reached at their next paints, which build
    // the display lists of thousands of blocks over frames, not at once
    // inside the command.
    for (const COglViewer* viewer : m_lOglViewers)
        if (SimulationManager()->getSimulationsIdList(viewer->m_nViewId).contains(simulationId))
            refreshViewAfterStep(viewer->m_nViewId);
    refreshUndoRedoActions();
}

void CMainWindow::SlotUndo() { stepUndoList(false); }
void CMainWindow::SlotRedo() { stepUndoList(true); }

// ---------------------------------------------------------------------------
// Editing the selection

void CMainWindow::SlotDuplicate()
{
    ISimulation* simulation = getActiveSimulation(-1);
    if (m_bExiting || !simulation || CSlicedStep::isRunning(simulation->getId()))
        return;
    // Thousands of blocks are copied block by block, the window's events
    // (not the user's input) running between the slices, the undo step
    // taken in slices too, Undo and Redo disabled and the views keeping
    // their picture meanwhile; they draw the copies at their next paint.
    // The turns' scope outlives the step, whose end (the panels' rows
    // selected again, the undo bracket closed) goes on with the last slice.
    const CEventTurns::CScope turns;
    const CSlicedStep step(simulation);
    const CItemPanel::CRowsHold rows;
    simulation->duplicateSelected(getActiveViewId());
}

void CMainWindow::SlotDelete()
{
    const qint64 viewId = getActiveViewId();
    deleteSelection(viewId, getActiveSimulationId(viewId));
}

void CMainWindow::deleteSelection(qint64 viewId, qint64 simulationId)
{
    ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    if (m_bExiting || !simulation || CSlicedStep::isRunning(simulationId))
        return;
    // The panels select once after the rows of every block deleted left.
    const CItemPanel::CSelectionHold hold;
    // The display saved before (thousands of blocks) and the blocks deleted
    // (under the deletion's own wait cursor, after its question) take turns
    // of the window's events, Undo and Redo disabled and the views keeping
    // their picture meanwhile; they draw what is left at their next paint.
    const CSlicedStep step(simulation);
    const CEventTurns::CScope turns;
    // Then, their views still held, the rows of the selectables deleted
    // leave the panels, and the selectables and their drawables go a slice
    // at a time, rather than in one piece with the frame after the command.
    const CDeferredDeletes::CInTurns deletes;
    simulation->deleteSelected(viewId);
    CItemPanel::CSelectionHold::takeRowsNow();
    CEventTurns::takeNow();
}

void CMainWindow::SlotResetTransform()
{
    if (m_bExiting || !getActiveSimulation(-1))
        return;
    CWaitCursor wait;
    // Taken after the event loop ran, which may have closed the simulation.
    ISimulation* simulation = getActiveSimulation(-1);
    if (!simulation)
        return;
    CTransform identity;
    identity.setMatrix(DMatrix4x4());
    // The whole display (thousands of blocks) is saved before and after the
    // reset: the undo step is taken in slices, the window's events running
    // between them, Undo and Redo disabled and the views keeping their
    // picture meanwhile; they draw the blocks moved at their next paint.
    const CSlicedStep step(simulation);
    simulation->transformSelected(getSelectedSelectable(-1, -1), identity, false);
}

void CMainWindow::SlotSelectAll()
{
    const qint64 viewId = getActiveViewId();
    SelectableManager()->selectAll(viewId, getActiveSimulationId(viewId));
    refreshView(viewId, true, true);
}

void CMainWindow::SlotDeselectAll()
{
    const qint64 viewId = getActiveViewId();
    SelectableManager()->deselectAll(viewId, getActiveSimulationId(viewId));
    refreshView(viewId, true, true);
}

void CMainWindow::SlotToggleSelection()
{
    const qint64 viewId = getActiveViewId();
    SelectableManager()->toggleAll(viewId, getActiveSimulationId(viewId));
    refreshView(viewId, true, true);
}

void CMainWindow::SlotSelectAdjacent()
{
    if (m_bExiting || !getActiveSimulation(-1))
        return;
    CWaitCursor wait;
    if (ISimulation* simulation = getActiveSimulation(-1))
        simulation->selectAdjacent(getActiveViewId());
}

void CMainWindow::SlotAngleLimit()
{
    CAngleLimitDialog dialog(nullptr);
    dialog.exec();
}

// ---------------------------------------------------------------------------
// Camera operations

void CMainWindow::SlotZoomIn()
{
    SCameraOperator zoom;
    zoom.zoomSteps = 1.0;
    zoom.zoomPoint = QPointF(999999, 999999);
    applyCameraOperator(CAMERA_ZOOM, zoom);
}

void CMainWindow::SlotZoomOut()
{
    SCameraOperator zoom;
    zoom.zoomSteps = -1.0;
    zoom.zoomPoint = QPointF(999999, 999999);
    applyCameraOperator(CAMERA_ZOOM, zoom);
}

void CMainWindow::SlotZoomToFit()
{
    applyCameraOperator(CAMERA_ZOOM_FIT, SCameraOperator());
}

void CMainWindow::SlotZoomToSelection()
{
    applyCameraOperator(CAMERA_ZOOM_SELECTION, SCameraOperator());
}

void CMainWindow::SlotZoomBox(bool bChecked)
{
    WidgetManager()->setOGLMouseMode(bChecked ? OGL_MOUSE_ZOOM_BOX : OGL_MOUSE_SELECT);
}

void CMainWindow::alignViewToAxis(Axis_e axis, AxisSign_e sign)
{
    SCameraOperator align;
    align.AlignAxis(axis, sign);
    applyCameraOperator(CAMERA_POSITION, align);
}

void CMainWindow::SlotResetView()
{
    alignViewToAxis(AXIS_Z, AXIS_SIGN_POSITIVE);
    applyCameraOperator(CAMERA_ZOOM_FIT, SCameraOperator());
}

void CMainWindow::SlotAlignXPositive() { alignViewToAxis(AXIS_X, AXIS_SIGN_POSITIVE); }
void CMainWindow::SlotAlignXNegative() { alignViewToAxis(AXIS_X, AXIS_SIGN_NEGATIVE); }
void CMainWindow::SlotAlignYPositive() { alignViewToAxis(AXIS_Y, AXIS_SIGN_POSITIVE); }
void CMainWindow::SlotAlignYNegative() { alignViewToAxis(AXIS_Y, AXIS_SIGN_NEGATIVE); }
void CMainWindow::SlotAlignZPositive() { alignViewToAxis(AXIS_Z, AXIS_SIGN_POSITIVE); }
void CMainWindow::SlotAlignZNegative() { alignViewToAxis(AXIS_Z, AXIS_SIGN_NEGATIVE); }

void CMainWindow::rollView(int direction)
{
    COglViewer* viewer = getOglViewer(m_nActiveViewIndex);
    if (!viewer || !viewer->m_pOglDrawer)
        return;
    QMatrix4x4 view = viewer->m_pOglDrawer->getCamera().viewMatrix;
    m_sCameraOperator.RotateView(view, direction);
    applyCameraOperator(CAMERA_POSITION, m_sCameraOperator);
}

void CMainWindow::SlotRotatePlus90Deg() { rollView(1); }
void CMainWindow::SlotRotateMinus90Deg() { rollView(-1); }

void CMainWindow::SlotSaveCamera()
{
    const int slot = m_lSaveCameraActions.indexOf(qobject_cast<QAction*>(sender()));
    COglViewer* viewer = getOglViewer(m_nActiveViewIndex);
    if (slot < 0 || !viewer)
        return;
    m_lSavedCameras[slot] = viewer->getCamera();
    m_lLoadCameraActions[slot]->setEnabled(true);
}

void CMainWindow::SlotLoadCamera()
{
    const int slot = m_lLoadCameraActions.indexOf(qobject_cast<QAction*>(sender()));
    COglViewer* viewer = getOglViewer(m_nActiveViewIndex);
    if (slot < 0 || !viewer)
        return;
    for (COglViewer* linked : getLinkedViewList(viewer))
        linked->setCamera(m_lSavedCameras[slot], -1);
}

// ---------------------------------------------------------------------------
// Rotation-axis triad, layout, about

void CMainWindow::setRotationAxisVisibility(int visibility)
{
    // The default (1) is stored as an absent key; the settings store is
    // written with the other preferences, not here.
    Preferences()->setParameter(QStringLiteral("Display.RotationAxisVisibility"), static_cast<long long>(visibility),
                                1LL);
    Preferences()->m_nRotationAxisVisibility = visibility;
    for (COglViewer* viewer : m_lOglViewers) {
        if (viewer->m_pOglDrawer)
            viewer->m_pOglDrawer->update();
    }
}

void CMainWindow::SlotRotationAxisHide() { setRotationAxisVisibility(0); }
void CMainWindow::SlotRotationAxisAlways() { setRotationAxisVisibility(1); }
void CMainWindow::SlotRotationAxisOnRotation() { setRotationAxisVisibility(2); }

void CMainWindow::SlotDefaultView()
{
    QVector<bool> visible;
    for (CDockWidget* dock : m_lDockWidgets)
        visible.append(dock->isVisible());
    restoreState(m_aDefaultState, 0);
    for (int i = 0; i < m_lDockWidgets.size(); ++i)
        m_lDockWidgets[i]->setVisible(visible[i]);
}

void CMainWindow::SlotAbout()
{
    CAboutDialog dialog(this);
    dialog.exec();
}

QString CMainWindow::getActiveViewSystemInfo() const
{
    COglViewer* viewer = getOglViewer(m_nActiveViewIndex);
    return viewer && viewer->m_pOglDrawer ? viewer->m_pOglDrawer->getSystemInfo() : QString();
}
