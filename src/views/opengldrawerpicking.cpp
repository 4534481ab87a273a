// COpenGLDrawer: the point under the pointer, the selectables under the
// pointer or inside a rubber band, the hover highlight and the selection by
// click and by box, all answered from the drawables' picking trees in eye
// coordinates (no read-back, no depth).
#include "views/opengldrawer.h"

#include "core/dmatrix4x4.h"
#include "core/preferences.h"
#include "render/glnode.h"
#include "render/glpoint.h"
#include "selectables/selectablemanager.h"
#include "simulation/drawablemanager.h"
#include "simulation/itempanel.h"
#include "simulation/selectable.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"

#include <QCursor>
#include <QGuiApplication>

#include <limits>

namespace
{
// The largest double marks a point that carries no value; pointText compares against it exactly
// and then prints no number.
constexpr double kNoValue = std::numeric_limits<double>::max();
} // namespace

// The mask has three bits, 1, 2 and 4, which getSelectableInsideArea hands to IsIntersect. 7 sets
// all of them, 3 leaves out 4, and the contour and node types test a single bit. A display type
// without a case of its own gets 3.
qint64 COpenGLDrawer::itemMaskForDisplayType(DisplayType_e type)
{
    switch (int(type)) {
    case 2: // shaded
    case 3: // shaded with wireframe
        return 7;
    case 4: // contour
        return 2;
    case 5: // node
        return 1;
    default: // outline, wireframe, vector
        return 3;
    }
}

// Maps pixels linearly onto the eye-space window between m_dLeft, m_dRight, m_dBottom and m_dTop.
// For example, with a width of 200 and a window from -10 to 10, pixel x = 50 becomes -10 + 20 * 50
// / 200 = -5.
void COpenGLDrawer::rectangleToEye(const QRect& rect, double* lower, double* upper) const
{
    const double x1 = rect.left(), y1 = rect.top();
    // QRect's right() and bottom() are the inclusive last pixel, so a rectangle built from two
    // corner points gives back exactly those points.
    const double x2 = rect.right(), y2 = rect.bottom();
    const double w = double(m_nWidth), h = double(m_nHeight);
    const double W = m_dRight - m_dLeft, H = m_dTop - m_dBottom;
    // A rubber band may be dragged to the left or upwards, so its corners can come in either
    // order; qMin and qMax keep lower at or below upper.
    lower[0] = m_dLeft + W * qMin(x1, x2) / w;
    // Pixel rows grow downwards and eye y grows upwards, so the larger row gives the lower bound.
    // With a height of 100 and a window from -5 to 5, row 20 becomes -5 + 10 * 0.8 = 3.
    lower[1] = m_dBottom + H * (1 - qMax(y1, y2) / h);
    lower[2] = 0;
    upper[0] = m_dLeft + W * qMax(x1, x2) / w;
    upper[1] = m_dBottom + H * (1 - qMin(y1, y2) / h);
    upper[2] = 0;
}

// The preference is the reach on either side of the pointer, so the square is 2t + 1 pixels wide:
// a reach of 3 at (100, 50) gives the corners (97, 47) and (103, 53).
QRect COpenGLDrawer::pickSquare() const
{
    const int t = int(Preferences()->m_nSelectionArea);
    return QRect(QPoint(m_ptMouse.x() - t, m_ptMouse.y() - t), QPoint(m_ptMouse.x() + t, m_ptMouse.y() + t));
}

// Finds one point in the rectangle and stores everything the status line needs in the members. The
// first hit ends the search, so the order of simulations and drawables decides which point wins,
// not its distance from the pointer.
void COpenGLDrawer::pointInsideAreaTree(const QRect& rect)
{
    double lower[3], upper[3];
    rectangleToEye(rect, lower, upper);
    const DMatrix4x4 view(m_matView);
    IDrawable* hitDrawable = nullptr;
    CGLItem* hitItem = nullptr;
    // Each test overwrites hitItem, while hitDrawable changes on a hit alone. Every loop below
    // stops at the first hit, which keeps the two belonging together.
    auto test = [&](IDrawable* drawable) {
        CGLNode* root = drawable->getGLNode();
        if (!root)
            return false;
        // Asking for KIND_POINT is what the later static_cast of the hit to CGLPoint relies on.
        hitItem = root->Intersect(view, lower, upper, CGLItem::KIND_POINT, !drawable->getShowHoles());
        if (hitItem)
            hitDrawable = drawable;
        return hitItem != nullptr;
    };
    for (qint64 simulation : SimulationManager()->getSimulationsIdList(m_nViewId)) {
        const QVector<IDrawable*> drawables = DrawableManager()->getDrawableItems(m_nViewId, simulation);
        const QVector<ISelectable*> selected = SelectableManager()->getSelectedSelectableList(m_nViewId, simulation, -1);
        // Visible drawables whose selectable, or that selectable's parent, is selected are tried
        // first. Where objects overlap, a point of the selected one therefore wins even if another
        // drawable stands earlier in the list.
        if (!selected.isEmpty()) {
            for (IDrawable* drawable : drawables) {
                if (!drawable->getVisible())
                    continue;
                ISelectable* owner = drawable->getSelectable();
                if (!owner || !(selected.contains(owner) || (owner->getParent() && selected.contains(owner->getParent()))))
                    continue;
                if (test(drawable))
                    break;
            }
        }
        // Without a hit among the selected, every visible drawable gets its turn, in list order.
        if (!hitItem) {
            for (IDrawable* drawable : drawables)
                if (drawable->getVisible() && test(drawable))
                    break;
        }
        if (hitItem)
            break;
    }
    ISelectable* owner = nullptr;
    if (hitItem) {
        m_bPointUnderMouse = true;
        owner = hitDrawable->getSelectable();
        // The trailing blank separates this text from the IJK or XYZ part that pointText appends.
        m_sSelectableStatusUnder = owner ? QStringLiteral("%1 ").arg(owner->getStatusbarString()) : QString();
        m_nSimulationUnderMouse = owner ? owner->getSimulationId() : -1;
        hitDrawable->getGLIdPoint(static_cast<CGLPoint*>(hitItem), m_vPointUnderMouse, m_vIJKUnderMouse,
                                  m_sVariableUnderMouse, m_dValueUnderMouse, m_sValueTextUnderMouse);
    } else {
        // The variable name, value and value text keep their old contents after a miss; pointText
        // reads them only while m_bPointUnderMouse is set.
        m_bPointUnderMouse = false;
        m_sSelectableStatusUnder.clear();
        m_nSimulationUnderMouse = -1;
        m_vPointUnderMouse = DVector3D(0, 0, 0);
        m_vIJKUnderMouse = IVector3D(0, 0, 0);
    }
    // A miss stores null here, so the previously hovered selectable does not linger.
    SelectableManager()->m_pHoveredSelectable = owner;
}

// Joins whatever parts are present, in a fixed order. A variable PORO with the value 0.25 and no
// ready-made text ends the line with "PORO: 0.25".
QString COpenGLDrawer::pointText(const QString& variableIndent) const
{
    QString ijk;
    // The index (0, 0, 0) stands for "no index", which is also what a miss stores, and drops the
    // IJK part.
    if (!(m_vIJKUnderMouse.x == 0 && m_vIJKUnderMouse.y == 0 && m_vIJKUnderMouse.z == 0))
        ijk = QStringLiteral("IJK: (%1, %2, %3), ").arg(m_vIJKUnderMouse.x).arg(m_vIJKUnderMouse.y).arg(m_vIJKUnderMouse.z);
    QString xyz, variable, value;
    if (m_bPointUnderMouse) {
        // Fifteen digits keep large coordinates whole: 6543210.125 prints as it is, where six
        // digits would give 6.54321e+06.
        xyz = QStringLiteral("XYZ: (%1, %2, %3)")
                  .arg(QString::number(m_vPointUnderMouse.x, 'g', 15), QString::number(m_vPointUnderMouse.y, 'g', 15),
                       QString::number(m_vPointUnderMouse.z, 'g', 15));
        variable = variableIndent + m_sVariableUnderMouse;
        // A ready-made value text is appended as it stands, without the colon that goes before a
        // plain number.
        if (m_dValueUnderMouse != kNoValue)
            value = !m_sValueTextUnderMouse.isEmpty() ? m_sValueTextUnderMouse
                                                      : QStringLiteral(": %1").arg(QString::number(m_dValueUnderMouse, 'g', 10));
    }
    return m_sSelectableStatusUnder + ijk + xyz + variable + value;
}

void COpenGLDrawer::updatePointUnderMouse()
{
    // The cursor is updated only when the pointer goes from no point to a point or back, not on
    // each move over points.
    const bool before = m_bPointUnderMouse;
    pointInsideAreaTree(pickSquare());
    if (before != m_bPointUnderMouse)
        updateCursor();
    // The measurement writes its own status text.
    if (isAcceleratorActive(AcceleratorMeasureDistance))
        return;
    WidgetManager()->setStatusBar(pointText(QStringLiteral("     ")), m_bPointUnderMouse ? m_nSimulationUnderMouse : -1);
}

// Collects the selectables of the active simulation's visible drawables that the rectangle meets,
// in drawable order and without duplicates. Hovering, box selection and the strip test in
// selectInBox all build on it.
QVector<ISelectable*> COpenGLDrawer::getSelectableInsideArea(QRect rect)
{
    QVector<ISelectable*> result;
    const qint64 simulation = SimulationManager()->getActiveSimulationId(m_nViewId);
    if (!SimulationManager()->getSimulation(simulation))
        return result;
    double lower[3], upper[3];
    rectangleToEye(rect, lower, upper);
    const DMatrix4x4 view(m_matView);
    const qint64 mask = WidgetManager()->getMask();
    for (IDrawable* drawable : DrawableManager()->getDrawableItems(m_nViewId, simulation)) {
        if (!drawable->getVisible())
            continue;
        CGLNode* root = drawable->getGLNode();
        // The answer is yes or no for a drawable as a whole; a yes brings in whatever selectables
        // it reports for the current mask. The item mask depends on the display type of each
        // drawable.
        if (!root
            || !root->IsIntersect(view, lower, upper, itemMaskForDisplayType(drawable->getDisplayType()),
                                  !drawable->getShowHoles()))
            continue;
        // Several drawables can report the same selectable. Keeping the first occurrence gives
        // each one a single position, which the hover index counts on.
        for (ISelectable* selectable : drawable->getSelectableList(mask, false))
            if (selectable && !result.contains(selectable))
                result.append(selectable);
    }
    return result;
}

// Hovering is looked up only while the pointer is free: no button is down and no pan, rotate or
// zoom accelerator is held.
bool COpenGLDrawer::isUpdateObjectBelow() const
{
    return m_bActive && m_eMouseMode == OGL_MOUSE_SELECT && !m_bLeftButton && !m_bMiddleButton && !m_bRightButton
           && !isAcceleratorActive(AcceleratorPanning) && !isAcceleratorActive(AcceleratorRotate)
           && !isAcceleratorActive(AcceleratorZoomIn) && !isAcceleratorActive(AcceleratorZoomOut);
}

bool COpenGLDrawer::isUpdatePointBelow() const
{
    if (!m_bActive)
        return false;
    if (m_eMouseMode == OGL_MOUSE_POINT && !m_bLeftButton && !m_bMiddleButton && !m_bRightButton
        && !isAcceleratorActive(AcceleratorPanning) && !isAcceleratorActive(AcceleratorRotate)
        && !isAcceleratorActive(AcceleratorZoomIn) && !isAcceleratorActive(AcceleratorZoomOut))
        return true;
    // These two accelerators ask for the point in any mouse mode and even with a button down; the
    // view only has to be active.
    return isAcceleratorActive(AcceleratorPointInformation) || isAcceleratorActive(AcceleratorMeasureDistance);
}

// Runs backwards so that a removal does not shift entries still to be checked. The pointers are
// only looked up, not dereferenced, since their objects may be gone.
void COpenGLDrawer::removeDeletedSelectable()
{
    for (int i = m_listHoverSelectables.size() - 1; i >= 0; --i)
        if (!SelectableManager()->isFound(m_listHoverSelectables[i]))
            m_listHoverSelectables.remove(i);
}

// Gives null for an empty list and for an index past the end, which can happen once
// removeDeletedSelectable has shortened the list.
ISelectable* COpenGLDrawer::hoverCandidate() const
{
    if (m_nHoverIndex < 0 || m_nHoverIndex >= m_listHoverSelectables.size())
        return nullptr;
    return m_listHoverSelectables[int(m_nHoverIndex)];
}

void COpenGLDrawer::updateObjectUnderMouse()
{
    const QVector<ISelectable*> found = getSelectableInsideArea(pickSquare());
    // A newer pointer movement is queued: it will catch up.
    if (QCursor::pos() != m_ptMouseGlobal)
        return;
    // Must come before the loop below, which calls into the old entries.
    removeDeletedSelectable();
    // The same selectables in the same order leave the highlight, the hover index and the status
    // text as they are.
    if (found == m_listHoverSelectables)
        return;
    ISelectable* old = hoverCandidate();
    for (ISelectable* selectable : m_listHoverSelectables)
        if (selectable)
            selectable->setIsHighlighted(false);
    // The highlighted object keeps its highlight while it stays under the pointer, wherever it now
    // stands in the list. If B was current in {A, B} and the new list is {B, C}, the index becomes
    // 0; if B is gone, the first entry takes over.
    const int at = old ? found.indexOf(old) : -1;
    m_nHoverIndex = at >= 0 ? at : 0;
    QString status;
    qint64 statusSimulationId = -1;
    if (!found.isEmpty()) {
        found[int(m_nHoverIndex)]->setIsHighlighted(true);
        status = found[int(m_nHoverIndex)]->getStatusbarString();
        statusSimulationId = found[int(m_nHoverIndex)]->getSimulationId();
    }
    m_listHoverSelectables = found;
    WidgetManager()->refreshView(m_nViewId, false, false);
    WidgetManager()->setStatusBar(status, statusSimulationId);
}

// A plain click selects the hover candidate alone, while Control toggles it and leaves the rest.
// The candidate comes from the last hover update; nothing is picked anew here.
void COpenGLDrawer::selectObjectBelow()
{
    const Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers();
    const qint64 simulation = SimulationManager()->getActiveSimulationId(m_nViewId);
    const QVector<ISelectable*> all = SelectableManager()->getAllSimulationSelectableList(m_nViewId, simulation);
    if (all.isEmpty())
        return;
    removeDeletedSelectable();
    ISelectable* candidate = m_listHoverSelectables.isEmpty() ? nullptr : hoverCandidate();
    if (!(modifiers & Qt::ControlModifier)) {
        // With no candidate the comparison fails for each selectable, so a plain click on empty
        // space clears the selection.
        for (ISelectable* selectable : all)
            selectable->setIsSelected(selectable == candidate);
    } else if (candidate) {
        candidate->setIsSelected(!candidate->getIsSelected());
    }
    WidgetManager()->refreshView(m_nViewId, false, true);
    if (IItemPanel* panel = SimulationManager()->getItemPanel(m_nViewId, simulation))
        panel->updateSelection();
    emit SelectableManager()->SignalSelectionChanged(m_nViewId, simulation);
}

void COpenGLDrawer::finishBoxSelection(qint64 simulationId, const QVector<ISelectable*>& all,
                                       const QVector<ISelectable*>& chosen)
{
    // With Control the chosen join the selection; otherwise they replace it.
    if (QGuiApplication::keyboardModifiers() & Qt::ControlModifier) {
        for (ISelectable* selectable : chosen)
            selectable->setIsSelected(true);
    } else {
        // An empty choice clears the selection here, whereas with Control it changes nothing.
        for (ISelectable* selectable : all)
            selectable->setIsSelected(chosen.contains(selectable));
    }
    if (IItemPanel* panel = SimulationManager()->getItemPanel(m_nViewId, simulationId))
        panel->updateSelection();
    // A box selection is good for one band: the view falls back to plain selecting and announces
    // the mode.
    m_eMouseMode = OGL_MOUSE_SELECT;
    emit SignalMode(OGL_MOUSE_SELECT);
    updateCursor();
    WidgetManager()->refreshView(m_nViewId, false, true);
    emit SelectableManager()->SignalSelectionChanged(m_nViewId, simulationId);
}

// Takes whatever the band touches, even if it reaches outside; selectInBox is the stricter form.
void COpenGLDrawer::selectOnBox()
{
    const qint64 simulation = SimulationManager()->getActiveSimulationId(m_nViewId);
    const QVector<ISelectable*> all = SelectableManager()->getAllSimulationSelectableList(m_nViewId, simulation);
    if (all.isEmpty())
        return;
    finishBoxSelection(simulation, all, getSelectableInsideArea(m_rectRubberBand));
}

// Keeps what lies wholly within the band: it takes all that the band touches and removes whatever
// also touches the widget around it. Parts beyond the widget's edges are not tested and so do not
// count against an object.
void COpenGLDrawer::selectInBox()
{
    const qint64 simulation = SimulationManager()->getActiveSimulationId(m_nViewId);
    const QVector<ISelectable*> all = SelectableManager()->getAllSimulationSelectableList(m_nViewId, simulation);
    if (all.isEmpty())
        return;
    QVector<ISelectable*> inside = getSelectableInsideArea(m_rectRubberBand);
    const int minX = qMin(m_rectRubberBand.left(), m_rectRubberBand.right());
    const int maxX = qMax(m_rectRubberBand.left(), m_rectRubberBand.right());
    const int minY = qMin(m_rectRubberBand.top(), m_rectRubberBand.bottom());
    const int maxY = qMax(m_rectRubberBand.top(), m_rectRubberBand.bottom());
    // In a 100 by 80 widget, a band from (20, 10) to (60, 50) gives a left strip of columns 0 to
    // 19, a right one of 60 to 99, and between them rows 0 to 9 on top and 50 to 79 below.
    const int W = int(m_nWidth), H = int(m_nHeight);
    // The widget outside the band's columns minX .. maxX - 1 and rows
    // minY .. maxY - 1: left, right, top and bottom strips (inclusive corners).
    const QRect strips[4] = {
        QRect(QPoint(0, 0), QPoint(minX - 1, H - 1)),
        QRect(QPoint(maxX, 0), QPoint(W - 1, H - 1)),
        QRect(QPoint(minX, 0), QPoint(maxX - 1, minY - 1)),
        QRect(QPoint(minX, maxY), QPoint(maxX - 1, H - 1)),
    };
    for (const QRect& strip : strips) {
        if (inside.isEmpty())
            break;
        // A strip whose second corner lies before its first is empty: as a
        // rectangle it would reach back over the band's first column or row.
        if (strip.right() < strip.left() || strip.bottom() < strip.top())
            continue;
        // One drawable reaching into a strip is enough to drop its selectable, even if that
        // selectable has other drawables inside the band.
        for (ISelectable* elsewhere : getSelectableInsideArea(strip))
            inside.removeAll(elsewhere);
    }
    finishBoxSelection(simulation, all, inside);
}
