// COpenGLDrawer: keyboard and mouse input of a 3D view. The handlers keep the
// held keys and buttons, act on the bindings that fire once (zoom steps,
// screen rotation, selection, measurement, menus) and compute the pan and
// rotation steps that the view's timer applies while a binding is held.
#include "views/opengldrawer.h"

#include "colormap/annotationcolormap.h"
#include "core/preferences.h"
#include "render/linedrawable.h"
#include "selectables/selectablemanager.h"
#include "simulation/drawablemanager.h"
#include "simulation/mainwindowbridge.h"
#include "simulation/selectable.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "views/internal/viewsresources.h"

#include <QCursor>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QWheelEvent>

#include <cmath>

namespace
{
// The value that zoomInOut has as its default point, so passing it in both coordinates is the same
// as calling that method without a point.
constexpr double kUnset = 999999;

// Pixels are whole numbers in every handler here; halves go away from zero, so 10.5 becomes 11 and
// -0.5 becomes -1, while -0.4 still counts as pixel 0.
QPoint rounded(const QPointF& point)
{
    return QPoint(int(std::lround(point.x())), int(std::lround(point.y())));
}

// Six significant digits, with an exponent once the integer part needs more: 0.5 gives "0.5",
// 1234567 gives "1.23457e+06".
QString number(double value) { return QString::number(value, 'g', 6); }
} // namespace

// ---- Keyboard, cursor and hover cycling --------------------------------------------

QCursor COpenGLDrawer::cursorFromImage(const QString& path, int hotX, int hotY)
{
    // The registration has to come before the pixmap is loaded: the callers pass resource paths,
    // which can be read only once their resource is registered, and a failed load ends in the
    // arrow below.
    registerViewsResources();
    const QPixmap pixmap(path);
    if (pixmap.isNull())
        return QCursor(Qt::ArrowCursor);
    return QCursor(pixmap, hotX, hotY);
}

// Each event handler of this file asks for this candidate first and offers it the event. When the
// candidate's handler returns true, the view does nothing more with that event. Null means that
// there is no hover candidate or that it leaves input to the view; getHandlesMouse() decides for
// keys as well as for the mouse.
ISelectable* COpenGLDrawer::inputCandidate() const
{
    ISelectable* candidate = hoverCandidate();
    return candidate && candidate->getHandlesMouse() ? candidate : nullptr;
}

bool COpenGLDrawer::isMeasureAxis() const { return isAcceleratorActive(AcceleratorMeasureDistance); }

// Records the key, then tests the bindings one after the other against the updated list, so one
// press can trigger several of them. Steps that may open a dialog or that end a command clear the
// list, and the later tests then see no key held.
void COpenGLDrawer::keyPressEvent(QKeyEvent* event)
{
    if (ISelectable* candidate = inputCandidate())
        if (candidate->handleKeyPress(event))
            return;
    const int key = event->key();
    // Modifiers never enter the list of held keys, so Control with Delete still counts as a single
    // key further down.
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt)
        return;
    int count = 0;
    bool single = false;
    // Escape leaves 'count' at 0 and 'single' false, so the single-key commands below cannot fire,
    // while the bindings are still tested, now against an empty list.
    if (key == Qt::Key_Escape) {
        m_eMouseMode = OGL_MOUSE_SELECT;
        emit SignalMode(OGL_MOUSE_SELECT);
        m_listPressedKeys.clear();
    } else {
        // Auto-repeat delivers the same press again and again; keeping a key once makes the list's
        // size the number of different keys held.
        if (!m_listPressedKeys.contains(key))
            m_listPressedKeys.append(key);
        // A held key's motion starts on the next tick, not up to the idle
        // interval later: a short press still turns or pans the camera.
        if (m_pTimer->interval() != 10)
            m_pTimer->setInterval(10);
        count = m_listPressedKeys.size();
        single = count == 1;
        // Enter counts only when no other recorded key is held. Without an active simulation it
        // falls through and is treated like any other key.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && count == 1) {
            const qint64 active = SimulationManager()->getActiveSimulationId(m_nViewId);
            if (ISimulation* simulation = SimulationManager()->getSimulation(active)) {
                // Cleared before the call, because a release that goes to another window during
                // the edit would otherwise leave Enter in the list.
                m_listPressedKeys.clear();
                simulation->editSelected(m_nViewId);
                return;
            }
        }
    }
    if (isAcceleratorActive(AcceleratorZoomToFit))
        zoomToDrawables();
    if (isAcceleratorActive(AcceleratorZoomToSelection))
        zoomToSelection();
    zoomByBindings();
    // One press turns about one axis at most; when several of these bindings are active, X goes
    // before Y and Y before Z.
    int axis = -1;
    if (isAcceleratorActive(AcceleratorRotateScreenX))
        axis = AXIS_X;
    else if (isAcceleratorActive(AcceleratorRotateScreenY))
        axis = AXIS_Y;
    else if (isAcceleratorActive(AcceleratorRotateScreenZ))
        axis = AXIS_Z;
    if (axis >= 0) {
        // The step is 5 with Control and 45 without. Page Down negates it, so Control with Page
        // Down gives -5; Page Up offers it as the dialog's starting value and takes precedence
        // when both keys are held.
        double angle = (QGuiApplication::keyboardModifiers() & Qt::ControlModifier) ? 5 : 45;
        bool rotate = true;
        if (m_listPressedKeys.contains(Qt::Key_PageUp)) {
            bool accepted = false;
            const double entered = QInputDialog::getDouble(nullptr, QStringLiteral("Custom Rotation"),
                                                           QStringLiteral("Angle [deg]"), angle, -360, 360, 5,
                                                           &accepted);
            // The dialog took the key releases.
            m_listPressedKeys.clear();
            // 'entered' holds a number even after a cancelled dialog, so only the flag tells
            // whether to rotate. A cancel leaves the handler at once, with the camera untouched
            // and nothing sent.
            rotate = accepted;
            angle = entered;
        } else if (m_listPressedKeys.contains(Qt::Key_PageDown)) {
            angle = -angle;
        }
        if (!rotate)
            return;
        // The operator record gets the same axis and angle as the local call, so a receiver of the
        // signal can repeat the rotation.
        m_sCameraOperator.screenAxis = Axis_e(axis);
        m_sCameraOperator.screenAngle = angle;
        rotateScreen(Axis_e(axis), angle);
        emit SignalCameraChange(CAMERA_ROTATE_SCREEN, m_sCameraOperator);
    }
    // 'single' was computed before the rotation dialog could clear the list, so the emptiness test
    // has to precede first(), which needs an element.
    if (single && !m_listPressedKeys.isEmpty()
        && (m_listPressedKeys.first() == Qt::Key_Delete || m_listPressedKeys.first() == Qt::Key_Backspace)) {
        m_listPressedKeys.clear();
        // As Edit > Delete: one editing step (a block deleted clears the undo
        // steps that name it).
        const qint64 active = SimulationManager()->getActiveSimulationId(m_nViewId);
        // The main window does the deletion where there is one; the simulation is asked directly
        // only without it, and with neither nothing is deleted.
        if (IMainWindowBridge* window = WidgetManager()->getMainWindow())
            window->deleteSelection(m_nViewId, active);
        else if (ISimulation* simulation = SimulationManager()->getSimulation(active))
            simulation->deleteSelected(m_nViewId);
        count = 0;
    }
    if (isAcceleratorActive(AcceleratorToggleHover))
        toggleHoverSelectable();
    updateCursor();
    if (isAcceleratorActive(AcceleratorChangeAxis))
        changeAxis();
    // The period key works beside the binding, but only as the single recorded key: 'count' was
    // taken right after the key was added.
    if (isAcceleratorActive(AcceleratorFocusRotation) || (key == Qt::Key_Period && count == 1)) {
        focusOnRotation();
        m_listPressedKeys.clear();
    }
}

void COpenGLDrawer::keyReleaseEvent(QKeyEvent* event)
{
    if (ISelectable* candidate = inputCandidate())
        if (candidate->handleKeyRelease(event))
            return;
    m_bMouseInside = true;
    // The key may be gone already, since several commands clear the list while it is still down;
    // removing an absent key does nothing.
    m_listPressedKeys.removeAll(event->key());
    const bool measure = isMeasureAxis();
    // Acts only when the visibility really changes, so that releasing an unrelated key does not
    // blank the status bar. It works both ways: letting go of an extra key can make the
    // measurement binding active again.
    if (m_pMeasureLine && measure != m_pMeasureLine->getVisible()) {
        m_pMeasureLine->setVisible(measure);
        WidgetManager()->setStatusBar(QString());
        update();
    }
    updateCursor();
}

// The first condition that holds wins, so the order is the priority: zoom box, box selections,
// panning, rotations, and the picking cursors last. With nothing active the widget's own cursor is
// dropped and the parent's shows.
void COpenGLDrawer::updateCursor()
{
    if (m_eMouseMode == OGL_MOUSE_ZOOM_BOX || isAcceleratorActive(AcceleratorZoomBox1)
        || isAcceleratorActive(AcceleratorZoomBox2))
        setCursor(Qt::CrossCursor);
    else if (isAcceleratorActive(AcceleratorSelectInBox) && m_bActive)
        setCursor(cursorFromImage(QStringLiteral(":/Icons/inbox.png"), 0, 0));
    else if (isAcceleratorActive(AcceleratorSelectOnBox) && m_bActive)
        setCursor(cursorFromImage(QStringLiteral(":/Icons/onbox.png"), 0, 0));
    else if (isAcceleratorActive(AcceleratorPanning))
        setCursor(Qt::ClosedHandCursor);
    else if (isAcceleratorActive(AcceleratorRotate))
        setCursor(cursorFromImage(QStringLiteral(":/Icons/rotatecursor.png"), 0, 0));
    else if (isAcceleratorActive(AcceleratorRotateAroundScreen))
        setCursor(cursorFromImage(QStringLiteral(":/Icons/rotatescreencursor.png"), 0, 0));
    else if (isUpdatePointBelow() && m_bPointUnderMouse)
        setCursor(cursorFromImage(QStringLiteral(":/Icons/pointhover.png"), 9, 9));
    else if (isUpdatePointBelow())
        setCursor(cursorFromImage(QStringLiteral(":/Icons/pointsearch.png"), 8, 7));
    else if (isUpdateObjectBelow() && m_listHoverSelectables.size() >= 2)
        setCursor(cursorFromImage(QStringLiteral(":/Icons/multiple.png"), 0, 0));
    else
        unsetCursor();
}

void COpenGLDrawer::toggleHoverSelectable()
{
    // Deleted entries go first, but the index is not adjusted, so it may now lie past the end of
    // the list.
    removeDeletedSelectable();
    const int count = m_listHoverSelectables.size();
    if (count < 2)
        return;
    // The remainder brings a stale index back into range: with 3 entries, -1 goes to 0, 2 goes to
    // 0 and 5 goes to 0.
    m_nHoverIndex = (m_nHoverIndex + 1) % count;
    // In C++ the remainder keeps the sign of the left operand, so an index below -1 could still
    // give a negative result.
    if (m_nHoverIndex < 0)
        m_nHoverIndex += count;
    // Rewrites the flag of every entry that is set, which also takes the highlight off the
    // previous candidate.
    for (int i = 0; i < count; ++i)
        if (m_listHoverSelectables[i])
            m_listHoverSelectables[i]->setIsHighlighted(i == m_nHoverIndex);
    WidgetManager()->refreshView(m_nViewId, false, true);
    if (ISelectable* candidate = hoverCandidate())
        WidgetManager()->setStatusBar(candidate->getStatusbarString(), candidate->getSimulationId());
}

void COpenGLDrawer::changeAxis()
{
    // Picks afresh, because mouse moves refresh the point only while a binding asks for it. A pick
    // that hits nothing leaves the pivot where it was.
    updatePointUnderMouse();
    if (!m_bPointUnderMouse)
        return;
    WidgetManager()->setStatusBar(QString());
    setRotationPivot(m_vPointUnderMouse);
}

// ---- Mouse ------------------------------------------------------------------------------

void COpenGLDrawer::takeButtons(Qt::MouseButtons buttons)
{
    // Qt's buttons() includes the button just pressed in a press event, but no longer the one just
    // released in a release event. The handlers therefore call this before testing bindings on a
    // press and after testing them on a release.
    m_bLeftButton = buttons & Qt::LeftButton;
    m_bRightButton = buttons & Qt::RightButton;
    m_bMiddleButton = buttons & Qt::MiddleButton;
}

// Gives two results, the id and m_pDraggedAnnotation. Simulations are searched in list order, and
// within each the drawables' legends before the global one; the first hit wins, even where legends
// overlap.
qint64 COpenGLDrawer::getAnnotationUnderMouse(QPoint point)
{
    // Reset first, so that a miss leaves no legend from an earlier press to be dragged.
    m_pDraggedAnnotation = nullptr;
    auto hit = [&point](CAnnotation* legend) {
        return legend && legend->isVisible() && legend->m_bEnabled && legend->getRect().contains(point);
    };
    for (qint64 simulationId : SimulationManager()->getSimulationsIdList(m_nViewId)) {
        for (IDrawable* drawable : DrawableManager()->getDrawableItems(m_nViewId, simulationId)) {
            CAnnotationColormap* legend = drawable->getMadeAnnotationColormap();
            if (hit(legend)) {
                m_pDraggedAnnotation = legend;
                return drawable->getId();
            }
        }
        if (ISimulation* simulation = SimulationManager()->getSimulation(simulationId)) {
            CAnnotationColormap* legend = simulation->getViewGlobalLegend(m_nViewId, false);
            if (hit(legend)) {
                m_pDraggedAnnotation = legend;
                // This id comes from the legend, not from a drawable found here, so the pointer is
                // the surer sign of a hit; the move and double-click handlers test that.
                return legend->m_nDrawableId;
            }
        }
    }
    return -1;
}

QString COpenGLDrawer::measureDistanceText(const char* format) const
{
    // The index names the end placed or moved last; the unset value -1 is taken as end 0.
    const int i = int(m_nMeasurePointIndex) == 1 ? 1 : 0;
    // Measures from the current end to the other one, so the differences are other minus current.
    // With end 0 at (0, 0, 0), end 1 at (3, 4, 0) and index 1, the text shows length 5 and
    // differences -3, -4 and 0.
    const DVector3D from = m_pMeasureLine->getPoint(i), to = m_pMeasureLine->getPoint((i + 1) % 2);
    const double dx = to.x - from.x, dy = to.y - from.y, dz = to.z - from.z;
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    return QString::fromUtf8(format).arg(number(length), number(dx), number(dy), number(dz));
}

void COpenGLDrawer::mousePressEvent(QMouseEvent* event)
{
    m_bMouseInside = true;
    setFocus(Qt::OtherFocusReason);
    if (ISelectable* candidate = inputCandidate())
        if (candidate->handleMousePress(event))
            return;
    // The press point is the origin of the drag: the move handler measures pan and rotation steps
    // from it.
    m_ptMouse = m_ptMousePress = rounded(event->localPos());
    m_ptMouseGlobal = rounded(event->screenPos());
    m_ptPanStep = QPointF(0, 0);
    // The flags must be up to date before the measurement binding is tested below, as bindings are
    // checked against the held input.
    takeButtons(event->buttons());
    m_nAnnotationUnderMouse = getAnnotationUnderMouse(m_ptMousePress);
    // A QRect includes its bottom right pixel, so a corner one less than the press point makes an
    // empty band: pressed at (100, 50) it has right 99 and width 0.
    m_rectRubberBand = QRect(m_ptMousePress, QPoint(m_ptMousePress.x() - 1, m_ptMousePress.y() - 1));
    if (!isAcceleratorActive(AcceleratorMeasureDistance))
        return;

    // The measurement click.
    updatePointUnderMouse();
    if (!m_bPointUnderMouse)
        return;
    const DVector3D point = m_vPointUnderMouse;
    // The first point becomes both ends, giving a line of length 0 until one end moves.
    if (m_nMeasurePointIndex == -1) {
        m_pMeasureLine->setPoint(0, point);
        m_pMeasureLine->setPoint(1, point);
        m_nMeasurePointIndex = 0;
    } else {
        // Each further click switches ends. With index 0 the point goes to end 1, which mouse
        // moves then drag while end 0 stays; the next click switches back to end 0.
        m_nMeasurePointIndex = (m_nMeasurePointIndex + 1) % 2;
        m_pMeasureLine->setPoint(int(m_nMeasurePointIndex), point);
    }
    m_pMeasureLine->setVisible(true);
    const QString text = pointText(QString());
    WidgetManager()->setStatusBar(measureDistanceText("Distance: %1 [\u0394X %2 , \u0394Y %3 , \u0394Z %4]"));
    if (IMainWindowBridge* mainWindow = WidgetManager()->getMainWindow()) {
        mainWindow->SlotTerminalRun();
        const qint64 active = WidgetManager()->getActiveSimulationId();
        // With no active simulation (-1) the measurement appears in the status bar only.
        if (active != -1)
            SimulationManager()->addIdGroupEntry(
                active, text + QStringLiteral(", ")
                            + measureDistanceText(
                                "Distance from prev. point: %1 [\u0394X %2 , \u0394Y %3 , \u0394Z %4]"));
    }
    update();
}

void COpenGLDrawer::mouseMoveEvent(QMouseEvent* event)
{
    m_bMouseInside = true;
    setFocus(Qt::OtherFocusReason);
    if (ISelectable* candidate = inputCandidate())
        if (candidate->handleMouseMove(event))
            return;
    takeButtons(event->buttons());
    const QPoint position = rounded(event->localPos());
    // During a drag Qt keeps sending moves from outside the widget. They are dropped here, so
    // m_ptMouse stays the last pixel inside and the pan step keeps its value; a width of 800
    // accepts x from 0 to 799.
    if (position.x() < 0 || position.y() < 0 || position.x() > m_nWidth - 1 || position.y() > m_nHeight - 1)
        return;
    m_ptMouse = position;
    m_ptMouseGlobal = rounded(event->screenPos());

    if (m_pDraggedAnnotation) {
        m_pDraggedAnnotation->setPosition(m_pDraggedAnnotation->getPosition() + (m_ptMouse - m_ptMousePress));
        // The press point follows the pointer, so each move adds only its own distance: from 100
        // to 110 to 115 the legend shifts by 10, then by 5. A fixed press point would add 15 the
        // second time.
        m_ptMousePress = m_ptMouse;
        // When moves have queued up, the cursor is already further on than the event says. Such
        // events shift the legend without painting, and the immediate repaint is kept for the one
        // that has caught up.
        if (QCursor::pos() == m_ptMouseGlobal) {
            m_nRepaintKind = 2;
            repaint();
        }
        return;
    }
    if (isUpdateObjectBelow())
        updateObjectUnderMouse();
    if (isUpdatePointBelow())
        updatePointUnderMouse();
    if (isRubberBandShown()) {
        // The corner may lie left of or above the press point, which gives a band of negative
        // size; the release handler allows for that.
        m_rectRubberBand.setBottomRight(m_ptMouse);
        update();
    }
    if (isAcceleratorActive(AcceleratorMeasureDistance)) {
        updatePointUnderMouse();
        if (m_bPointUnderMouse) {
            // Measuring can start with a move before any click; both ends then begin at the picked
            // point.
            if (m_nMeasurePointIndex == -1) {
                m_pMeasureLine->setPoint(0, m_vPointUnderMouse);
                m_pMeasureLine->setPoint(1, m_vPointUnderMouse);
                m_nMeasurePointIndex = 0;
            } else {
                m_pMeasureLine->setPoint(int(m_nMeasurePointIndex), m_vPointUnderMouse);
            }
            m_pMeasureLine->setVisible(true);
            WidgetManager()->setStatusBar(measureDistanceText("Distance: %1 [\u0394X %2 , \u0394Y %3 , \u0394Z %4]"));
            update();
        } else if (m_pMeasureLine->getVisible()) {
            m_pMeasureLine->setVisible(false);
            WidgetManager()->setStatusBar(QString());
            update();
        }
    } else if (m_pMeasureLine->getVisible()) {
        m_pMeasureLine->setVisible(false);
        WidgetManager()->setStatusBar(QString());
        update();
    }

    // Steps per timer tick, from the distance dragged since the press.
    const double W = m_dRight - m_dLeft, H = m_dTop - m_dBottom;
    const double s = Preferences()->m_dMouseSensitivity;
    // The drag as a fraction of the widget's size. With a box 4 wide, a widget 800 wide and
    // sensitivity 1, a drag of 200 pixels gives 0.25 and a step of 4 * 0.25 * 0.1 = 0.1 per tick.
    // Holding still away from the press point thus keeps the camera moving, faster the further the
    // drag.
    const double fx = double(m_ptMouse.x() - m_ptMousePress.x()) / double(m_nWidth);
    const double fy = double(m_ptMouse.y() - m_ptMousePress.y()) / double(m_nHeight);
    if (m_bLeftButton || m_bMiddleButton || m_bRightButton)
        m_ptPanStep = QPointF(W * (s * fx) * 0.1, H * (fy * s) * 0.1);
    else
        m_ptPanStep = QPointF(0, 0);
    // The record carries the bare fractions, without this view's box size or the sensitivity.
    m_sCameraOperator.deltaX = fx;
    m_sCameraOperator.deltaY = fy;
    if (isAcceleratorActive(AcceleratorRotate)) {
        double angle = 0;
        // Below this distance the angle is 0 and the old axis stays, since a drag of no length
        // would give an axis of no length.
        if (std::abs(fx) + std::abs(fy) >= 1e-5) {
            const float x = float(fx), y = float(fy);
            // Rows 0 and 1 of the view matrix are the screen's right and up directions in world
            // coordinates. A horizontal drag turns about up, a vertical one about right; with an
            // identity view, a drag of (0.1, 0) gives the axis (0, 0.1, 0), which is not
            // normalised.
            m_vRotationAxis = DVector3D(x * m_matView(1, 0) + y * m_matView(0, 0), x * m_matView(1, 1) + y * m_matView(0, 1),
                                        x * m_matView(1, 2) + y * m_matView(0, 2));
            // The angle grows with the square of the distance, for fine control near the press
            // point: at sensitivity 1, a fraction of 0.1 gives 1 and 0.2 gives 4.
            angle = (fx * fx + fy * fy) * s * 100;
        }
        m_dRotationAngle = angle;
        m_sCameraOperator.angle = angle;
    }
    if (isAcceleratorActive(AcceleratorRotateAroundScreen)) {
        // Squaring loses the direction, so copysign restores it: at sensitivity 1, -0.1 gives -1.
        // Vertical movement does not count.
        const double angle = std::abs(fx) < 1e-5 ? 0 : std::copysign(fx * fx * s * 100, fx);
        m_dScreenRotationAngle = angle;
        m_sCameraOperator.screenAngle = angle;
        m_sCameraOperator.screenAxis = AXIS_Z;
    }
    updateCursor();
}

void COpenGLDrawer::mouseReleaseEvent(QMouseEvent* event)
{
    m_bMouseInside = true;
    // Either sign of a legend is enough, as painting may have ended the drag meanwhile. A release
    // that belongs to a legend must not select, zoom or open a menu.
    if (m_nAnnotationUnderMouse != -1 || m_pDraggedAnnotation) {
        m_nAnnotationUnderMouse = -1;
        m_pDraggedAnnotation = nullptr;
        return;
    }
    if (ISelectable* candidate = inputCandidate())
        if (candidate->handleMouseRelease(event))
            return;
    // The band ends where the button comes up. The band follows the pointer
    // only once the drag has a direction, which the first move gives; on a
    // busy machine the moves can arrive as one, and the band would stay a
    // point.
    if (isRubberBandShown()) {
        const QPoint position = rounded(event->localPos());
        if (position.x() >= 0 && position.y() >= 0 && position.x() <= m_nWidth - 1 && position.y() <= m_nHeight - 1)
            m_rectRubberBand.setBottomRight(position);
    }
    // The button flags still show the released button as held, because takeButtons() runs only
    // further down. That is what lets the bindings below, which act on release, count as active.
    if (m_eMouseMode == OGL_MOUSE_SELECT && isAcceleratorActive(AcceleratorSelect))
        selectObjectBelow();
    if (m_eMouseMode == OGL_MOUSE_ZOOM_BOX && m_bLeftButton) {
        const int w = m_rectRubberBand.right() - m_rectRubberBand.left() + 1;
        const int h = m_rectRubberBand.bottom() - m_rectRubberBand.top() + 1;
        // A band dragged up or left has negative sides, hence the absolute values. One of 3 pixels
        // or less on either side counts as a slip: the mode stays on and the user can draw again.
        if (std::abs(w) > 3 && std::abs(h) > 3) {
            m_eMouseMode = OGL_MOUSE_SELECT;
            zoomRubberBand(m_rectRubberBand);
            m_sCameraOperator.rubberBand = m_rectRubberBand;
            emit SignalCameraChange(CAMERA_ZOOM_BOX, m_sCameraOperator);
        }
        m_ptPanStep = QPointF(0, 0);
        takeButtons(event->buttons());
        updateCursor();
        update();
        return;
    }
    if (m_eMouseMode == OGL_MOUSE_POINT && isAcceleratorActive(AcceleratorSelect) && m_bPointUnderMouse)
        emit SignalPointSelected(m_vPointUnderMouse, m_vIJKUnderMouse);
    if (isAcceleratorActive(AcceleratorZoomToFit))
        zoomToDrawables();
    if (isAcceleratorActive(AcceleratorSelectInBox) && m_bActive)
        selectInBox();
    if (isAcceleratorActive(AcceleratorSelectOnBox) && m_bActive)
        selectOnBox();
    if (isAcceleratorActive(AcceleratorChangeAxis))
        changeAxis();
    if (m_bActive && isAcceleratorActive(AcceleratorPopupMenu)) {
        ISelectable* candidate = hoverCandidate();
        // A menu opened over an unselected object first selects it; over a selected one the
        // present selection is kept, so the menu can serve several objects.
        if (!candidate || !candidate->getIsSelected())
            selectObjectBelow();
        emit SignalPopupMenu();
    }
    const bool zoomBox = isAcceleratorActive(AcceleratorZoomBox1) || isAcceleratorActive(AcceleratorZoomBox2);
    if (zoomBox) {
        zoomRubberBand(m_rectRubberBand);
        m_sCameraOperator.rubberBand = m_rectRubberBand;
        emit SignalCameraChange(CAMERA_ZOOM_BOX, m_sCameraOperator);
    }
    // The drag of such a binding ends here, and a step left over would be applied again by the
    // timer.
    if (zoomBox || isAcceleratorActive(AcceleratorSelectInBox) || isAcceleratorActive(AcceleratorSelectOnBox)
        || isAcceleratorActive(AcceleratorPanning) || isAcceleratorActive(AcceleratorRotate)
        || isAcceleratorActive(AcceleratorZoomIn) || isAcceleratorActive(AcceleratorZoomOut))
        m_ptPanStep = QPointF(0, 0);
    // From here on the flags describe what is still held, so the measurement line and the cursor
    // are decided without the released button.
    takeButtons(event->buttons());
    const bool measure = isAcceleratorActive(AcceleratorMeasureDistance);
    if (m_pMeasureLine->getVisible() != measure) {
        m_pMeasureLine->setVisible(measure);
        WidgetManager()->setStatusBar(QString());
        update();
    }
    updateCursor();
    update();
}

void COpenGLDrawer::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (ISelectable* candidate = inputCandidate())
        if (candidate->handleMouseDoubleClick(event))
            return;
    if (!m_bActive)
        emit SignalActivated();
    takeButtons(event->buttons());
    // Qt sends a double click in place of the second press, so the legend has to be looked up here
    // as well.
    m_nAnnotationUnderMouse = getAnnotationUnderMouse(rounded(event->localPos()));
    if (m_pDraggedAnnotation) {
        if (m_pDraggedAnnotation->Modify(this)) {
            // The dialog took the key releases.
            m_listPressedKeys.clear();
            updateCursor();
            m_nRepaintKind = 2;
            repaint();
        }
    } else if (m_eMouseMode == OGL_MOUSE_SELECT && isAcceleratorActive(AcceleratorSelect)) {
        selectObjectBelow();
        // The selection may have left deleted entries in the hover list; they are dropped before
        // the candidate is looked up again and called.
        removeDeletedSelectable();
        if (ISelectable* candidate = hoverCandidate())
            candidate->doubleClicked();
    }
    update();
}

void COpenGLDrawer::wheelEvent(QWheelEvent* event)
{
    if (ISelectable* candidate = inputCandidate())
        if (candidate->handleWheel(event))
            return;
    m_nLastWheelTime = m_clock();
    const QPoint angle = event->angleDelta();
    // The vertical turn counts first; the horizontal one is used only when there is none.
    int delta = angle.y() != 0 ? angle.y() : angle.x();
    if (Preferences()->m_bFlipZoomDirection)
        delta = -delta;
    // One event is one step whatever its size, so a delta of 120 and one of 360 both zoom by 1.
    const qint64 steps = delta < 0 ? -1 : 1;
    QPointF point(kUnset, kUnset);
    if (Preferences()->m_bZoomOnMouse) {
        const QPoint at = rounded(event->position());
        // Maps the pixel to eye coordinates, turning y round because pixels count downwards. With
        // a box from -2 to 2 both ways and a widget of 800 by 600, pixel (600, 150) gives (1, 1).
        // It is worked out before the zoom, which changes the box.
        point = QPointF(m_dLeft + (m_dRight - m_dLeft) * at.x() / double(m_nWidth),
                        m_dBottom + (m_dTop - m_dBottom) * (1 - at.y() / double(m_nHeight)));
    }
    zoomInOut(steps, point);
    m_sCameraOperator.zoomSteps = double(steps);
    m_sCameraOperator.zoomPoint = point;
    emit SignalCameraChange(CAMERA_ZOOM, m_sCameraOperator);
}
