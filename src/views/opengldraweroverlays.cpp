// The painter overlays of the 3D drawing surface: legends, the corner axis
// triad, the pivot marker, the scale bar, the extreme-point labels and the
// rubber band, drawn with a QPainter over the OpenGL picture.
#include "views/opengldrawer.h"

#include "colormap/annotationcolormap.h"
#include "core/preferences.h"
#include "selectables/extremepointselectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/drawablemanager.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "views/legendlayer.h"
#include "views/legendpainter.h"

#include <QOpenGLContext>
#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The axes' pen at the image's scale, one pixel at the least: a thinner line
// covers no pixel's centre, and an image smaller than the view would show
// the axes' letters without their lines.
QPen axesPen(const QPen& base, double width)
{
    QPen pen = base;
    pen.setStyle(Qt::SolidLine);
    pen.setBrush(QBrush(Preferences()->m_axesColor, Qt::SolidPattern));
    pen.setWidthF(std::max(1.0, width));
    return pen;
}

QFont scaledFont(QFont font, double scale)
{
    font.setPointSizeF(font.pointSizeF() * scale);
    return font;
}

} // namespace

bool COpenGLDrawer::screenPosition(const DVector3D& point, QPoint* position) const
{
    if (m_dRight - m_dLeft == 0 || m_dTop - m_dBottom == 0)
        return false;
    const float px = float(point.x), py = float(point.y), pz = float(point.z);
    const float ex = m_matView(0, 0) * px + m_matView(0, 1) * py + m_matView(0, 2) * pz + m_matView(0, 3);
    const float ey = m_matView(1, 0) * px + m_matView(1, 1) * py + m_matView(1, 2) * pz + m_matView(1, 3);
    const double sx = double(m_nWidth) * (double(ex) - m_dLeft) / (m_dRight - m_dLeft);
    const double sy = double(m_nHeight) * (m_dTop - double(ey)) / (m_dTop - m_dBottom);
    // Far off-screen points clamp instead of overflowing the integer.
    const auto pixel = [](double v) { return std::isfinite(v) ? qint32(std::clamp(v, -2.0e9, 2.0e9)) : qint32(0); };
    *position = QPoint(pixel(sx), pixel(sy));
    return true;
}

void COpenGLDrawer::drawLegends(const QVector<CAnnotationColormap*>& legends, QPainter& painter)
{
    const bool many = legends.size() >= kLayeredLegends;
    const bool layered = many && m_bEventPaint && !m_bImageMode && !m_pImageTile && painter.paintEngine()
                         && painter.paintEngine()->type() == QPaintEngine::OpenGL2
                         && CAnnotationColormap::legendPainter();
    if (!layered) {
        // An image or a grab between frames leaves the layer to the frames.
        if (m_pLegendLayer && !many)
            m_pLegendLayer->clear();
        CAnnotationColormap::renderLegends(legends, &painter);
        return;
    }
    if (!m_pLegendLayer)
        m_pLegendLayer = new CLegendLayer([this] { updateAfterEvents(); }, [this] { return layerLegends(); },
                                          [this] { askBetweenFrames(); }, this);
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = size() * ratio;
    const auto draggedOne = [&]() -> CAnnotationColormap* {
        for (CAnnotationColormap* legend : legends)
            if (legend == m_pDraggedAnnotation)
                return legend;
        return nullptr;
    };
    // While a layer is laid out and painted between frames, or when there
    // is none to show, the frame lays nothing out: it shows no legends from
    // it (the frame after the layer is complete finds whether it still
    // shows what it would draw).
    const bool building = m_pLegendLayer->buildsFor(painter, pixels, ratio);
    if (building || !m_pLegendLayer->hasLayer()) {
        if (!building)
            m_pLegendLayer->build(painter, pixels, ratio);
        m_bLegendsLeft = true;
        if (CAnnotationColormap* dragged = draggedOne())
            CAnnotationColormap::renderLegends({dragged}, &painter);
        return;
    }
    // The legend being dragged moves at each step of the mouse: once it has
    // left the place the layer shows it at, the layer holds the others, and
    // it is drawn over them where it is now. When nothing the layer's
    // calls were laid out from has changed, the frame composes them
    // without laying the legends out again; when other legends draw than
    // those, a new layer is laid out between frames.
    std::shared_ptr<const SLegendCalls> calls = m_pLegendLayer->shownCalls();
    CAnnotationColormap* dragged = nullptr;
    const auto change = [&](const QVector<CAnnotationColormap*>& shown) {
        return calls ? CLegendPainter::changeSince(*calls, shown, &painter) : CLegendPainter::INPUTS;
    };
    const CLegendPainter::Change_e all = change(legends);
    if (all != CLegendPainter::NONE) {
        dragged = m_pDraggedAnnotation ? draggedOne() : nullptr;
        if (!dragged || change(layerLegends()) != CLegendPainter::NONE) {
            if (all == CLegendPainter::LEGENDS) {
                m_pLegendLayer->build(painter, pixels, ratio);
                m_bLegendsLeft = true;
                if (dragged)
                    CAnnotationColormap::renderLegends({dragged}, &painter);
                return;
            }
            dragged = nullptr;
            calls = CLegendPainter::layOut(legends, &painter);
            if (m_pDraggedAnnotation && !m_pLegendLayer->shows(*calls, painter, pixels, ratio)) {
                dragged = draggedOne();
                if (dragged)
                    calls = CLegendPainter::layOut(layerLegends(), &painter);
            }
        }
    }
    m_bLegendsLeft = !m_pLegendLayer->compose(calls, painter, pixels, ratio);
    if (dragged)
        CAnnotationColormap::renderLegends({dragged}, &painter);
}

QVector<CAnnotationColormap*> COpenGLDrawer::shownLegends() const
{
    // In the order of the drawables and each simulation's global legend last.
    QVector<CAnnotationColormap*> legends;
    const QVector<qint64> simulations = SimulationManager()->getSimulationsIdList(m_nViewId);
    for (qint64 simulationId : simulations) {
        const QVector<IDrawable*> drawables = DrawableManager()->getDrawableItems(m_nViewId, simulationId);
        for (IDrawable* drawable : drawables) {
            CAnnotationColormap* legend = drawable ? drawable->getMadeAnnotationColormap() : nullptr;
            if (legend && legend->isVisible() && legend->m_bEnabled)
                legends.append(legend);
        }
        if (ISimulation* simulation = SimulationManager()->getSimulation(simulationId)) {
            CAnnotationColormap* global = simulation->getViewGlobalLegend(m_nViewId, false);
            if (global && global->isVisible())
                legends.append(global);
        }
    }
    return legends;
}

QVector<CAnnotationColormap*> COpenGLDrawer::layerLegends() const
{
    QVector<CAnnotationColormap*> legends = shownLegends();
    for (int i = 0; i < legends.size(); ++i)
        if (legends.at(i) == m_pDraggedAnnotation) {
            legends.remove(i);
            break;
        }
    return legends;
}

void COpenGLDrawer::drawAnnotations(QPainter& painter)
{
    // Painted together: the painter leaves out what later legends hide.
    const QVector<CAnnotationColormap*> legends = shownLegends();
    drawLegends(legends, painter);
    const auto dragged = [this](CAnnotationColormap* legend) { return legend == m_pDraggedAnnotation; };
    if (!m_pDraggedAnnotation || std::none_of(legends.cbegin(), legends.cend(), dragged)) {
        m_nAnnotationUnderMouse = -1;
        m_pDraggedAnnotation = nullptr;
    }
}

void COpenGLDrawer::renderAxisTriadAt(QPainter& painter, const QPoint& origin, qint64 length, double scale, bool dot,
                                      const QRect& inside)
{
    const std::array<QPoint, 3> offsets = axisTriadOffsets(length);
    const std::array<QPoint, 3> labelOffsets = axisTriadOffsets(length + 10);
    QPoint ends[3];
    QPoint labels[3];
    for (int c = 0; c < 3; ++c) {
        ends[c] = origin + offsets[c];
        labels[c] = origin + labelOffsets[c];
    }
    if (dot) {
        int r = int(3 * scale);
        if (r < 3)
            r = 2;
        painter.drawEllipse(QRect(origin.x() - r, origin.y() - r, 2 * r, 2 * r));
    }
    {
        // The painter on an OpenGL target draws a line of one pixel across
        // the view a pixel to the left of where the painter on an image
        // draws it: an image painted for the view (its first frame) draws
        // its lines where the view's own frames have them.
        const bool image = painter.device()->devType() == QInternal::Image;
        if (image)
            painter.translate(-1, 0);
        for (const QPoint& end : ends)
            painter.drawLine(origin, end);
        if (image)
            painter.translate(1, 0);
    }
    const QFont saved = painter.font();
    painter.setFont(scaledFont(saved, scale));
    const QString names[3] = {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")};
    const QFontMetrics metrics(painter.font());
    for (int c = 0; c < 3; ++c) {
        QPoint at = labels[c];
        if (inside.isValid()) {
            // The text's box: from the baseline start, its advance to the
            // right and its ascent above, its descent below.
            const int margin = int(2 * scale);
            const int width = metrics.horizontalAdvance(names[c]);
            at.setX(std::max(at.x(), inside.left() + margin));
            at.setX(std::min(at.x(), inside.right() - margin - width));
            at.setY(std::max(at.y(), inside.top() + margin + metrics.ascent()));
            at.setY(std::min(at.y(), inside.bottom() - margin - metrics.descent()));
        }
        painter.drawText(at, names[c]);
    }
    painter.setFont(saved);
}

std::array<QPoint, 3> COpenGLDrawer::axisTriadOffsets(qint64 length) const
{
    std::array<QPoint, 3> offsets;
    for (int c = 0; c < 3; ++c) {
        double x = m_matView(0, c), y = m_matView(1, c), z = m_matView(2, c);
        const double norm = std::sqrt(x * x + y * y + z * z);
        if (norm > 0) {
            x /= norm;
            y /= norm;
        }
        offsets[size_t(c)] = QPoint(int(x * double(length)), int(-y * double(length)));
    }
    return offsets;
}

void COpenGLDrawer::drawAxes(QPainter& painter)
{
    if (QOpenGLContext::currentContext())
        glDisable(GL_DEPTH_TEST);
    const double s = Preferences()->m_dImageScale;
    const int w = drawingSize().width(), h = drawingSize().height();
    const int t = std::min(w, h) / 15;
    const QPoint origin(int(t + 10 * s), int(h - t - 10 * s));
    painter.setPen(axesPen(painter.pen(), s));
    painter.setBrush(QBrush(Preferences()->m_axesColor, Qt::SolidPattern));
    renderAxisTriadAt(painter, origin, t, s, false, QRect(0, 0, w, h));
}

void COpenGLDrawer::drawCoordinateAxisAt(QPainter& painter, const DVector3D& point)
{
    if (m_nWidth <= 0 || m_nHeight <= 0)
        return;
    QPoint q(-1, -1);
    screenPosition(point, &q);
    const int w = drawingSize().width(), h = drawingSize().height();
    if (std::min(w, h) < 15)
        return;
    const int t = std::min(w, h) / 15;
    if (q.x() < -4 * t || q.x() > (w - 1) + 4 * t || q.y() < -4 * t || q.y() > (h - 1) + 4 * t)
        return;
    const double s = Preferences()->m_dImageScale;
    const QPen savedPen = painter.pen();
    const QBrush savedBrush = painter.brush();
    painter.setPen(axesPen(QPen(), s));
    painter.setBrush(QBrush(Preferences()->m_axesColor, Qt::SolidPattern));
    renderAxisTriadAt(painter, q, t, s, true);
    painter.setPen(savedPen);
    painter.setBrush(savedBrush);
}

void COpenGLDrawer::drawScaling(QPainter& painter)
{
    if (QOpenGLContext::currentContext())
        glDisable(GL_DEPTH_TEST);
    const int w = drawingSize().width(), h = drawingSize().height();
    const int t = std::min(w, h) / 15;
    const double half = (m_dRight - m_dLeft) * std::abs(w - 1) / double(m_nWidth) / 2;
    // A box of no or negative width, or a viewport not sized yet, has no scale.
    if (!(half > 0) || !std::isfinite(half))
        return;
    double p = 1;
    while (10 * p < half)
        p *= 10;
    while (p > half)
        p *= 0.1;
    if (!(p > 0))
        return;
    int n = int(std::ceil(half / p));
    if (n == 1)
        n = 2;

    const double s = Preferences()->m_dImageScale;
    painter.setPen(axesPen(painter.pen(), s));
    painter.setBrush(QBrush(Preferences()->m_axesColor, Qt::SolidPattern));
    const double xa = 0.25 * w, xb = 0.75 * w;
    const double k = (p / half) * (xb - xa);
    const double y = h - t - 10;
    painter.drawLine(QPointF(xa, y), QPointF(xa + (n - 1) * k, y));
    const QFont saved = painter.font();
    painter.setFont(scaledFont(saved, s));
    for (int i = 0; i < n; ++i) {
        const double x = xa + i * k;
        painter.drawText(QPoint(int(x), h - t - 12), QString::number(p * i, 'g', 6));
        painter.drawLine(QPointF(x, h - t - 8), QPointF(x, h - t - 12));
    }
    painter.setFont(saved);
}

void COpenGLDrawer::drawExtremePointLabels(QPainter& painter)
{
    QVector<CExtremePointSelectable*> items;
    // The class first: the mask is a parameter looked up by its name, and a
    // case of many blocks has tens of thousands of selectables a frame.
    for (ISelectable* selectable : SelectableManager()->getAllViewSelectableList(m_nViewId)) {
        if (!selectable)
            continue;
        if (auto* extreme = qobject_cast<CExtremePointSelectable*>(static_cast<QObject*>(selectable)))
            if (selectable->getBaseMask() == 4)
                items.append(extreme);
    }
    const int count = items.size();
    if (count == 0)
        return;
    QFont bold = painter.font();
    bold.setWeight(75);
    painter.setFont(bold);
    for (int i = 0; i < count; ++i) {
        CExtremePointSelectable* item = items[i];
        if (!item->getVisibleFlag())
            continue;
        const QString suffix = count >= 2 ? QStringLiteral(" %1").arg(i + 1) : QString();
        const struct
        {
            bool shown;
            Extreme_e op;
            QColor color;
            QString text;
        } marks[2] = {{item->getShowMin(), EXTREME_MINIMUM, item->getMinPointColor(), QStringLiteral("Min")},
                      {item->getShowMax(), EXTREME_MAXIMUM, item->getMaxPointColor(), QStringLiteral("Max")}};
        for (const auto& mark : marks) {
            if (!mark.shown || item->getExtremeIndexForOp(mark.op) == -1)
                continue;
            QPoint q;
            if (!screenPosition(item->getExtremeXYZ(mark.op), &q))
                continue;
            if (q.x() < 0 || q.x() > m_nWidth || q.y() < 0 || q.y() > m_nHeight)
                continue;
            painter.setPen(QPen(QBrush(Qt::black, Qt::SolidPattern), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
            painter.setBrush(QBrush(mark.color, Qt::SolidPattern));
            painter.drawEllipse(QRect(QPoint(q.x() - 5, q.y() - 5), QPoint(q.x() + 4, q.y() + 4)));
            if (item->getShowLabel()) {
                const QString text = mark.text + suffix;
                painter.setPen(Qt::black);
                painter.drawText(QPoint(q.x() + 7, q.y() + 1), text);
                painter.setPen(mark.color);
                painter.drawText(QPoint(q.x() + 6, q.y()), text);
            }
        }
    }
}

bool COpenGLDrawer::isRubberBandShown() const
{
    return (m_eMouseMode == OGL_MOUSE_ZOOM_BOX && m_bLeftButton) || isAcceleratorActive(AcceleratorZoomBox1)
           || isAcceleratorActive(AcceleratorZoomBox2) || isAcceleratorActive(AcceleratorSelectInBox)
           || isAcceleratorActive(AcceleratorSelectOnBox);
}

void COpenGLDrawer::drawRubberBand(QPainter& painter)
{
    QPen pen = painter.pen();
    pen.setStyle(Qt::DashLine);
    pen.setBrush(QBrush(Qt::white));
    pen.setWidth(1);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRects(&m_rectRubberBand, 1);
}

void COpenGLDrawer::drawOverlays(bool moving)
{
    QPainter painter(paintTarget());
    placePainter(painter);
    drawOverlays(painter, moving);
}

void COpenGLDrawer::drawOverlays(QPainter& painter, bool moving)
{
    QPen solid = painter.pen();
    solid.setStyle(Qt::SolidLine);
    painter.setPen(solid);

    if (!m_bImageMode || m_bImageAnnotations)
        drawAnnotations(painter);
    if (m_bImageMode ? m_bImageAxes : Preferences()->m_bShowAxes)
        drawAxes(painter);
    if (!m_bImageMode && m_bHasSimulation) {
        const int visibility = Preferences()->m_nRotationAxisVisibility;
        bool show = visibility == 1;
        if (visibility == 2) {
            const qint64 now = m_clock();
            if (moving) {
                m_nPivotShownTime = now;
                show = true;
            } else if (m_nPivotShownTime > 0 && now - m_nPivotShownTime <= 349) {
                show = true;
                QTimer::singleShot(int(366 - (now - m_nPivotShownTime)), this, [this] { update(); });
            }
        }
        if (show)
            drawCoordinateAxisAt(painter, m_vRotationPivot);
    }
    if (!moving) {
        if (m_bImageMode ? m_bImageScaling : Preferences()->m_bShowScaling)
            drawScaling(painter);
        drawExtremePointLabels(painter);
    }
    if (isRubberBandShown())
        drawRubberBand(painter);
}
