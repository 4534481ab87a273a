// CStreamlineDataDock: picking in the 3D views. A click adds a seed (moved
// onto the visible seeding surface, or refused on a boundary condition) or
// selects the seed row of the streamline nearest to the pointer; the
// application-wide event filter adds modifier picks and the seed table's
// mouse and key shortcuts.
#include "docks/streamlinedatadock.h"

#include "dialogs/messageboxes.h"
#include "docks/internal/streamlinedockform.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "render/multilinedrawable.h"
#include "selectables/coordinatesurfaceselectable.h"
#include "selectables/selectablemanager.h"
#include "selectables/streamlineselectable.h"
#include "selectables/surfaceselectable.h"
#include "simulation/item.h"
#include "simulation/mainwindowbridge.h"
#include "simulation/planeintersector.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "views/opengldrawer.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <limits>

namespace streamlinepicking {

// Compared with getBaseDataDockMask(), in addition to the cast, to accept a selectable as a
// streamline pick.
constexpr qint64 kStreamlineKind = 5;
// In pixels. The distances below are squared, so it is always compared as its square, 400.
constexpr double kPickTolerance = 20.0;

// The best hit so far. The distance is in squared pixels and starts at infinity, so the first
// point that can be projected wins; line stays -1 until then.
struct SNearest
{
    double distance = std::numeric_limits<double>::infinity();
    int line = -1;
};

// Whether every point of the box projects farther from the pointer than
// the squared distance `beyond`. Only for a view without perspective (w is
// 1 for every point): there a point inside the box projects inside the
// projected corners' rectangle, up to the rounding of the single-precision
// sums, which the margin covers.
bool boxBeyond(const COpenGLDrawer* drawer, const DVector3D& low, const DVector3D& high, const QPointF& pointer,
               double beyond)
{
    const float* m = drawer->m_matView.constData();
    // The matrix is stored column by column, so these four elements are the bottom row that yields
    // w. A box with low.x above high.x holds no points. Returning false only means the caller must
    // test the points themselves.
    if (m[3] != 0.0f || m[7] != 0.0f || m[11] != 0.0f || m[15] != 1.0f || low.x > high.x)
        return false;
    double x0 = std::numeric_limits<double>::infinity(), x1 = -x0, y0 = x0, y1 = -x0, size = 0;
    for (int c = 0; c < 8; ++c) {
        // The bits of c choose the corner: c = 5 takes high x, low y and high z.
        const DVector3D corner(c & 1 ? high.x : low.x, c & 2 ? high.y : low.y, c & 4 ? high.z : low.z);
        double x = 0, y = 0;
        if (!CStreamlineDataDock::projectToPixel(drawer, corner, x, y))
            return false;
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
        // Collects the largest sum of absolute terms in the x and y rows. Rounding errors grow
        // with these terms and not with the result, which can be small when large terms cancel.
        for (int r = 0; r < 2; ++r)
            size = std::max(size, std::fabs(double(m[r])) * std::fabs(corner.x) + std::fabs(double(m[4 + r])) *
                                      std::fabs(corner.y) + std::fabs(double(m[8 + r])) * std::fabs(corner.z) +
                                      std::fabs(double(m[12 + r])));
    }
    // Pixels per unit of projected coordinate, taking the larger axis, to turn the rounding bound
    // into pixels.
    const double perUnit = std::max(double(drawer->m_nWidth) / std::fabs(drawer->m_dRight - drawer->m_dLeft),
                                    double(drawer->m_nHeight) / std::fabs(drawer->m_dTop - drawer->m_dBottom));
    // One pixel plus the rounding bound. With size 1000 and 2 pixels per unit the second part is
    // about 0.004, so the margin matters mostly for coordinates far from the origin. A window of
    // zero width makes it infinite or undefined, and the box is then not used.
    const double margin = 1.0 + 16.0 * double(std::numeric_limits<float>::epsilon()) * size * perUnit;
    if (!std::isfinite(margin))
        return false;
    // Distance from the pointer to the widened rectangle along each axis, 0 when the pointer is
    // within its span. With x0 = 100, margin 1 and the pointer at 70, dx is 29.
    const double dx = std::max({0.0, x0 - margin - pointer.x(), pointer.x() - x1 - margin});
    const double dy = std::max({0.0, y0 - margin - pointer.y(), pointer.y() - y1 - margin});
    return dx * dx + dy * dy > beyond;
}

// The nearest projected point of the drawable's lines to the pointer; a
// later point replaces the best only when strictly nearer. Lines whose box
// lies beyond the best so far or beyond `limit` (a squared distance no
// caller takes) are passed over: none of their points could count.
void nearestLine(const COpenGLDrawer* drawer, const CMultiLineDrawable* lines, const QPointF& pointer,
                 double limit, SNearest& best, bool& improved)
{
    // Line numbers count within one drawable, so a caller that carries best over several drawables
    // needs this flag to know which one the line belongs to.
    improved = false;
    const QVector<QVector<SStreamlinePoint>>& all = lines->m_streamlines;
    // Two corners are stored per line. If the count does not match, the boxes do not describe
    // these lines and every point is tested.
    const bool boxed = lines->m_lineBoxes.size() == 2 * all.size();
    for (int n = 0; n < all.size(); ++n) {
        // Testing a box projects eight corners, so for lines of up to eight points it would save
        // nothing.
        if (boxed && all[n].size() > 8
            && boxBeyond(drawer, lines->m_lineBoxes[2 * n], lines->m_lineBoxes[2 * n + 1], pointer,
                         std::min(best.distance, limit)))
            continue;
        for (const SStreamlinePoint& point : all[n]) {
            double x = 0, y = 0;
            if (!CStreamlineDataDock::projectToPixel(drawer, point.position, x, y))
                continue;
            const double dx = x - pointer.x(), dy = y - pointer.y();
            const double d = dx * dx + dy * dy;
            if (d < best.distance) {
                best.distance = d;
                best.line = n;
                improved = true;
            }
        }
    }
}

// A null widget gives false, as qobject_cast passes null through. The event filter uses this to
// leave Delete and Backspace to fields being edited.
bool isTextEntry(const QWidget* widget)
{
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)
           || qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget);
}

// The widget counts as inside itself, and a null widget is inside nothing. A table's focus may
// rest on a child such as a cell editor, which this also catches.
bool isInside(const QWidget* widget, const QWidget* ancestor)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w == ancestor)
            return true;
    }
    return false;
}

} // namespace streamlinepicking

using namespace streamlinepicking;

bool CStreamlineDataDock::projectToPixel(const float* m, double width, double height, double xLow, double xHigh,
                                         double yLow, double yHigh, const DVector3D& point, double& x, double& y)
{
    // Computed in float like the matrix itself; the margin in boxBeyond() is sized for this
    // rounding.
    const float px = float(point.x), py = float(point.y), pz = float(point.z);
    const double w = double(m[3] * px + m[7] * py + m[11] * pz + m[15]);
    // A point with w near 0 has no usable image, and an empty window range would divide by zero.
    if (std::fabs(w) <= 1e-5 || xHigh == xLow || yHigh == yLow)
        return false;
    const double nx = double(m[0] * px + m[4] * py + m[8] * pz + m[12]) / w;
    const double ny = double(m[1] * px + m[5] * py + m[9] * pz + m[13]) / w;
    // Maps the window range to pixels. With width 800 and a range of -2 to 2, nx = 1 gives 800 * 3
    // / 4 = 600.
    x = width * (nx - xLow) / (xHigh - xLow);
    // Widget rows count downwards, so y is flipped: with height 600 and a range of -1.5 to 1.5, ny
    // = 0.75 lands on row 150.
    y = height * (1.0 - (ny - yLow) / (yHigh - yLow));
    return std::isfinite(x) && std::isfinite(y);
}

bool CStreamlineDataDock::projectToPixel(const COpenGLDrawer* drawer, const DVector3D& point, double& x, double& y)
{
    return drawer
           && projectToPixel(drawer->m_matView.constData(), double(drawer->m_nWidth), double(drawer->m_nHeight),
                             drawer->m_dLeft, drawer->m_dRight, drawer->m_dBottom, drawer->m_dTop, point, x, y);
}

// Null when there is no main window or when the view's widget is not a COpenGLDrawer; callers then
// give up the pick.
COpenGLDrawer* CStreamlineDataDock::viewDrawer() const
{
    const IMainWindowBridge* window = WidgetManager()->getMainWindow();
    return window ? qobject_cast<COpenGLDrawer*>(window->getViewDrawingWidget(m_ViewId)) : nullptr;
}

// The selectable mask bit that marks a boundary condition for the given module type. The result 0
// means there is no such bit, and the caller then refuses no click on this ground.
qint64 CStreamlineDataDock::boundaryConditionBit(qint64 moduleType)
{
    switch (moduleType) {
    case 0: return 16;
    case 2: return 2;
    case 3: return 2;
    case 7: return 128;
    case 8: return 2;
    default: return 0;
    }
}

void CStreamlineDataDock::on_m_pChoosePointsB_stateChanged(int)
{
    if (ui->m_pChoosePointsB->isChecked()) {
        // The two pick modes exclude each other. Unchecking the other box runs its slot, which
        // signs the dock off as click receiver, so announceReceiver() has to come after it.
        if (ui->m_pPickStreamlineB->isChecked())
            ui->m_pPickStreamlineB->setChecked(false);
        announceReceiver();
    } else {
        m_PickState = -1;
        emit SignalMouseClickReceiver(nullptr);
    }
}

void CStreamlineDataDock::on_m_pPickStreamlineB_stateChanged(int)
{
    if (ui->m_pPickStreamlineB->isChecked()) {
        if (ui->m_pChoosePointsB->isChecked())
            ui->m_pChoosePointsB->setChecked(false);
        announceReceiver();
    } else {
        m_PickState = -1;
        emit SignalMouseClickReceiver(nullptr);
    }
}

void CStreamlineDataDock::SlotSelectionChanged(qint64 viewId, qint64 simulationId)
{
    // Only a change in this dock's own view and simulation counts, and only while it is waiting
    // for clicks. If the bound streamline is no longer selected, the dock stops receiving them.
    if (viewId != m_ViewId || simulationId != m_SimulationId || m_StreamlineId == -1 || m_PickState == -1)
        return;
    const CStreamlineSelectable* streamline = getStreamline();
    if (!streamline || !streamline->getIsSelected()) {
        m_PickState = -1;
        emit SignalMouseClickReceiver(nullptr);
    }
}

void CStreamlineDataDock::handleMouseClick(DVector3D point, IVector3D)
{
    // A click that arrives after picking ended is dropped, and the receiver is cleared again.
    if (m_PickState == -1) {
        emit SignalMouseClickReceiver(nullptr);
        return;
    }
    if (ui->m_pPickStreamlineB->isChecked()) {
        if (const COpenGLDrawer* drawer = viewDrawer()) {
            // Lines are picked in screen space with the drawer's mouse position; the 3D point
            // handed in is not used in this mode.
            const QPointF pointer(drawer->m_ptMouse);
            // One best result runs through all streamlines of the view, so a later one takes over
            // only if it has a strictly nearer point, and found follows it.
            SNearest best;
            ISelectable* found = nullptr;
            for (ISelectable* candidate : SelectableManager()->getSelectableList(m_ViewId, m_SimulationId, -1, false)) {
                auto* streamline = dynamic_cast<CStreamlineSelectable*>(candidate);
                if (!streamline || candidate->getBaseDataDockMask() != kStreamlineKind
                    || !streamline->m_pLineDrawable)
                    continue;
                bool improved = false;
                nearestLine(drawer, streamline->m_pLineDrawable, pointer, kPickTolerance * kPickTolerance, best,
                            improved);
                if (improved)
                    found = candidate;
            }
            if (found && best.distance <= kPickTolerance * kPickTolerance) {
                // Another streamline has to be bound before the row is selected, since the row
                // number refers to that streamline's own seeds.
                if (found->getId() != m_StreamlineId)
                    SlotSelectableDoubleClicked(found);
                applySeedRowSelection(best.line, false);
            }
        }
        // Asks for the next click too, after a miss as well as a hit, so the mode lasts until its
        // button is unchecked.
        announceReceiver();
        return;
    }

    DVector3D snapped;
    qint64 zone = -1;
    QString message;
    if (snapToVisibleSeedingSurface(point, snapped, &zone, &message)) {
        if (isSeedXYZValid(snapped)) {
            if (CStreamlineSelectable* streamline = getStreamline()) {
                m_bUpdating = true;
                IVector3D indices(-1, -1, -1);
                // A zone from the snap lets the seed be stored with its grid indices. Without a
                // zone, or when the indices cannot be resolved there, only the position is passed
                // on.
                const bool resolved = zone >= 0 && resolveSeedIJKInZone(snapped, zone, indices);
                // One undoable action.
                ISimulation* simulation = boundSimulation();
                if (simulation)
                    simulation->startAction();
                if (resolved)
                    streamline->addSeed(snapped, zone, indices);
                else
                    streamline->addSeed(snapped);
                if (simulation)
                    simulation->endAction(false);
                // Cleared before the table is rebuilt, so refreshSeedTable() does not run under
                // the guard meant for adding the seed.
                m_bUpdating = false;
                refreshSeedTable();
            }
        } else {
            CMessageBoxes::warning(this, QStringLiteral("Seed not added"),
                                   QStringLiteral("The picked point (%1, %2, %3) is outside every zone \u2014 no cell "
                                                  "contains it, so it can't be integrated. Seed not added.")
                                       .arg(QString::number(snapped.x, 'g', 6), QString::number(snapped.y, 'g', 6),
                                            QString::number(snapped.z, 'g', 6)));
        }
    } else if (!message.isEmpty()) {
        CMessageBoxes::warning(this, QStringLiteral("Seed not added"), message);
    }
    if (ui->m_pChoosePointsB->isChecked())
        announceReceiver();
}

bool CStreamlineDataDock::selectStreamlineAtPixel(const QPointF& pixel, double tolerance, bool additive)
{
    const COpenGLDrawer* drawer = viewDrawer();
    const CStreamlineSelectable* streamline = getStreamline();
    if (!drawer || !streamline || !streamline->m_pLineDrawable || streamline->m_pLineDrawable->m_streamlines.isEmpty())
        return false;
    SNearest best;
    bool improved = false;
    nearestLine(drawer, streamline->m_pLineDrawable, pixel, tolerance * tolerance, best, improved);
    // The row test is needed because the line number is used as a table row. With a tolerance of
    // 20, an offset of 13 by 15 pixels (394) is taken and one of 15 by 15 (450) is not.
    if (best.line < 0 || best.line >= ui->m_pSeedTable->rowCount() || best.distance > tolerance * tolerance)
        return false;
    applySeedRowSelection(best.line, additive);
    return true;
}

bool CStreamlineDataDock::snapToVisibleSeedingSurface(const DVector3D& picked, DVector3D& snapped, qint64* zoneId,
                                                      QString* message) const
{
    // Methods 4 and 5 snap to their preview surface, but only when that preview exists; otherwise
    // the click is handled like a plain pick further down.
    const int method = ui->m_pSeedMethodCB->currentIndex();
    const bool plane = method == 4 && m_pCompPlanePreview;
    const bool surface = method == 5 && m_pCoordSurfacePreview;
    if (plane || surface) {
        const COpenGLDrawer* drawer = viewDrawer();
        if (!drawer)
            return false;
        const float* m = drawer->m_matView.constData();
        // The third row of the view matrix is the axis towards the viewer in model coordinates;
        // negated it points into the scene. It is brought to unit length so that distances along
        // it are model lengths.
        DVector3D d(-double(m[2]), -double(m[6]), -double(m[10]));
        const double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        if (length < 1e-12)
            return false;
        d = DVector3D(d.x / length, d.y / length, d.z / length);
        return plane ? snapToComputationalPlane(picked, d, snapped, zoneId)
                     : snapToCoordinateSurface(picked, d, snapped, zoneId);
    }

    const ISelectable* under = SelectableManager()->m_pHoveredSelectable;
    const ISimulation* simulation = boundSimulation();
    const qint64 bit = simulation ? boundaryConditionBit(simulation->getModuleType()) : 0;
    // The refusal goes by what lies under the pointer, not by the picked coordinates. It alone
    // supplies a message; the other failures return false silently.
    if (under && bit != 0 && (under->getMask() & bit) != 0) {
        if (message) {
            const auto* surfaceSelectable = dynamic_cast<const CSurfaceSelectable*>(under);
            const QString name = surfaceSelectable ? surfaceSelectable->getBoundaryConditionName() : QString();
            *message = name.isEmpty()
                           ? QStringLiteral("That click landed on a boundary condition, which cannot hold a seed. "
                                            "Make the blocks or faces visible and click inside the flow field, or "
                                            "use one of the other seeding methods.")
                           : QStringLiteral("That click landed on the boundary condition \"%1\", which cannot hold "
                                            "a seed. Make the blocks or faces visible and click inside the flow "
                                            "field, or use one of the other seeding methods.")
                                 .arg(name);
        }
        return false;
    }
    // The point is taken as it is and zoneId is not written, so the caller's -1 remains and the
    // seed is added by position.
    snapped = picked;
    return true;
}

bool CStreamlineDataDock::snapToComputationalPlane(const DVector3D& picked, const DVector3D& d, DVector3D& snapped,
                                                   qint64* zoneId) const
{
    const ISimulation* simulation = boundSimulation();
    CItem* item = simulation ? simulation->getItem(m_CompPlanePreviewZoneId, -1) : nullptr;
    // The grid obtained here is handed back with disposeGrid() on every path that follows; a new
    // early return needs that call too.
    IGrid* grid = item ? GridManager()->getGrid(m_SimulationId, m_CompPlanePreviewZoneId, -1, -1.0) : nullptr;
    if (!grid)
        return false;
    const int c = std::max(0, std::min(2, int(m_pCompPlanePreview->getConstantDirection())));
    const qint64 f = m_pCompPlanePreview->getConstantValue()[c];
    // The two directions lying in the plane, in cyclic order: for c = 1 they are 2 and 0.
    const int d1 = (c + 1) % 3, d2 = (c + 2) % 3;
    const IVector3D n = item->getDimension();
    // Node indices start at 1. The range is the overlap of the grid and the limits set in the
    // dock, and it needs at least two nodes each way to form a face.
    const qint64 lo1 = std::max<qint64>(1, m_CPIJKMin[d1]), hi1 = std::min<qint64>(n[d1], m_CPIJKMax[d1]);
    const qint64 lo2 = std::max<qint64>(1, m_CPIJKMin[d2]), hi2 = std::min<qint64>(n[d2], m_CPIJKMax[d2]);
    if (lo1 >= hi1 || lo2 >= hi2) {
        GridManager()->disposeGrid(grid);
        return false;
    }
    const qint64 p = std::max<qint64>(1, std::min<qint64>(n[c], f));
    const DVector3D extent = m_SSXYZMax - m_SSXYZMin;
    const double diagonal = std::sqrt(extent.x * extent.x + extent.y * extent.y + extent.z * extent.z);
    // The ray starts well in front of the picked point, so faces between the viewer and that point
    // are found too. With a diagonal of 10 it starts 20 units back, and a face through the picked
    // point lies at distance 20.
    const double reach = diagonal > 0 ? 2.0 * diagonal : 1000000.0;
    const DVector3D o = picked - d * reach;

    const auto node = [&](qint64 a, qint64 b) {
        IVector3D ijk;
        ijk[c] = p;
        ijk[d1] = a;
        ijk[d2] = b;
        return grid->getP(ijk);
    };
    const auto cross = [](const DVector3D& a, const DVector3D& b) {
        return DVector3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    };
    const auto dot = [](const DVector3D& a, const DVector3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    double bestT = 1e300;
    bool hit = false;
    DVector3D face[4];
    DVector3D hitPoint;
    for (qint64 j = lo1; j < hi1; ++j) {
        for (qint64 k = lo2; k < hi2; ++k) {
            const DVector3D p00 = node(j, k), p10 = node(j + 1, k), p11 = node(j + 1, k + 1), p01 = node(j, k + 1);
            // Each cell face is split along p00-p11, as its four nodes need not lie in one plane.
            const DVector3D triangles[2][3] = {{p00, p10, p11}, {p00, p11, p01}};
            for (const auto& t : triangles) {
                const DVector3D e1 = t[1] - t[0], e2 = t[2] - t[0];
                // The Möller-Trumbore test: u and v locate the hit inside the triangle and dist is
                // the length along the ray. A determinant near 0 means the ray runs parallel to
                // the triangle.
                const DVector3D pv = cross(d, e2);
                const double det = dot(e1, pv);
                if (std::fabs(det) < 1e-20)
                    continue;
                const DVector3D tv = o - t[0];
                const double u = dot(tv, pv) / det;
                // The small tolerance keeps a ray through a shared edge from slipping between both
                // triangles.
                if (u < -1e-10 || u > 1 + 1e-10)
                    continue;
                const DVector3D qv = cross(tv, e1);
                const double v = dot(d, qv) / det;
                if (v < -1e-10 || u + v > 1 + 1e-10)
                    continue;
                const double dist = dot(e2, qv) / det;
                // The smallest positive distance wins, which is the face nearest to the viewer
                // where the surface folds over itself.
                if (dist > 0 && dist < bestT) {
                    bestT = dist;
                    hit = true;
                    face[0] = p00;
                    face[1] = p10;
                    face[2] = p01;
                    face[3] = p11;
                    hitPoint = o + d * dist;
                }
            }
        }
    }
    GridManager()->disposeGrid(grid);
    if (!hit)
        return false;
    // The seed goes to the face corner nearest to the hit and so sits on a grid node. In a unit
    // face, a hit at (0.2, 0.7) goes to (0, 1), at squared distance 0.13.
    double nearest = std::numeric_limits<double>::infinity();
    for (const DVector3D& corner : face) {
        const DVector3D r = corner - hitPoint;
        const double q = dot(r, r);
        if (q < nearest) {
            nearest = q;
            snapped = corner;
        }
    }
    if (zoneId)
        *zoneId = m_CompPlanePreviewZoneId;
    return true;
}

bool CStreamlineDataDock::snapToCoordinateSurface(const DVector3D& picked, const DVector3D& d, DVector3D& snapped,
                                                  qint64* zoneId) const
{
    const DVector3D n = coordSurfaceNormal();
    bool ok = false;
    const double s = ui->m_pSSPlaneCurE->text().toDouble(&ok);
    const double e = n.x * d.x + n.y * d.y + n.z * d.z;
    // Text that is no number gives no plane, and a plane seen edge-on has no single crossing with
    // the line of sight.
    if (!ok || std::fabs(e) < 1e-12)
        return false;
    // Slides the point along the line of sight onto the plane n * x = s. With n = (0, 0, 1), s =
    // 5, picked z = 2 and d = (0, 0, -1), along is -3 and z becomes 5.
    const double along = (s - (n.x * picked.x + n.y * picked.y + n.z * picked.z)) / e;
    const DVector3D q = picked + d * along;
    for (int a = 0; a < 3; ++a) {
        if (q[a] < m_SSXYZMin[a] || q[a] > m_SSXYZMax[a])
            return false;
    }
    const CPlaneIntersector* intersector = m_pCoordSurfacePreview->getIntersector();
    if (!intersector || intersector->m_subjectIdList.isEmpty())
        return false;
    double nearest = std::numeric_limits<double>::infinity();
    qint64 zone = -1;
    const QVector<qint64>& examined = intersector->getExaminedIdList();
    // The point clouds and the examined ids run in parallel, so the index names both the cloud and
    // the selectable it came from; the shorter list sets the end.
    for (int cloud = 0; cloud < intersector->m_pointsList.size() && cloud < examined.size(); ++cloud) {
        for (const DVector3D& point : intersector->m_pointsList[cloud]) {
            const DVector3D r = point - q;
            const double dist = r.x * r.x + r.y * r.y + r.z * r.z;
            if (dist < nearest) {
                nearest = dist;
                snapped = point;
                const ISelectable* selectable = intersector->findSelectable(examined[cloud]);
                // An unknown selectable leaves the zone at -1, and the caller then adds the seed
                // by position only.
                zone = selectable ? selectable->getItemId() : -1;
            }
        }
    }
    // Still infinite when all clouds are empty; snapped was not written in that case.
    if (!std::isfinite(nearest))
        return false;
    if (zoneId)
        *zoneId = zone;
    return true;
}

bool CStreamlineDataDock::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees events meant for other widgets too, so each branch narrows its target before
    // acting. Returning true keeps the event from its widget.
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const Qt::KeyboardModifiers picking = Qt::ShiftModifier | Qt::ControlModifier | Qt::MetaModifier;
        if (mouse->button() == Qt::LeftButton && (mouse->modifiers() & picking) && isVisible() && m_StreamlineId != -1
            && ui->m_pPickStreamlineB->isChecked() && watched->isWidgetType()) {
            const COpenGLDrawer* drawer = viewDrawer();
            if (drawer && watched == drawer) {
                // The press goes with its release, so that the view neither
                // selects nor starts a box for this click.
                if (type == QEvent::MouseButtonRelease)
                    selectStreamlineAtPixel(QPointF(mouse->localPos().toPoint()), kPickTolerance, true);
                return true;
            }
        }
        // A plain press on a row that is already selected deselects it. The press is swallowed,
        // since the table would otherwise select the row again.
        if (type == QEvent::MouseButtonPress && watched == ui->m_pSeedTable->viewport()
            && mouse->button() == Qt::LeftButton && mouse->modifiers() == Qt::NoModifier) {
            const QModelIndex index = ui->m_pSeedTable->indexAt(mouse->pos());
            if (index.isValid() && ui->m_pSeedTable->selectionModel()->isRowSelected(index.row(), QModelIndex())) {
                ui->m_pSeedTable->selectionModel()->select(index,
                                                           QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
                return true;
            }
        }
    } else if (type == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::SelectAll) && isInside(QApplication::focusWidget(), ui->m_pSeedTable)) {
            // Accepting the override makes Qt deliver the keys to the focused widget as an
            // ordinary key press instead of firing a shortcut, so Select All acts within the seed
            // table.
            event->accept();
            return true;
        }
    } else if (type == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Acts only with the dock visible and seed rows selected. The focus need not be in the
        // table, so a row picked in the 3D view can be deleted straight away.
        if ((key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace) && isVisible()
            && !selectedRows().isEmpty()) {
            const QWidget* focus = QApplication::focusWidget();
            // Another item view deletes its own selection with this key.
            const bool otherView = qobject_cast<const QAbstractItemView*>(focus) && focus != ui->m_pSeedTable;
            if (!isTextEntry(focus) && !otherView) {
                on_m_pRemoveSeedB_clicked();
                return true;
            }
        }
    }
    return CDockWidget::eventFilter(watched, event);
}
