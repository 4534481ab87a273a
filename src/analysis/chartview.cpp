// CChartView: zoom, pan, keys and the paint suspension.
#include "analysis/chartview.h"

#include "analysis/chart.h"
#include "analysis/scatter2dchart.h"

#include <QGraphicsScene>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QtCharts/QValueAxis>

using namespace QtCharts;

// Offers input events to a CChart that asks for them and then still runs the view's own reaction,
// so both act on the same event. Shift with the left button scrolls, the wheel rescales both axes,
// and keys zoom or scroll. Until SetChart has run, m_pChart is null and the hooks are skipped.
// m_lastPanPos carries a drag from the press through the moves, and m_bSuspendPaint drops paint
// events while it is set.
CChartView::CChartView(QWidget* parent) : QChartView(parent)
{
    setRubberBand(QChartView::RectangleRubberBand);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    // A scatter series is one graphics item per point: an index of the
    // scene would be rebuilt for every point added or removed.
    scene()->setItemIndexMethod(QGraphicsScene::NoIndex);
}

CChartView::~CChartView() = default;

void CChartView::SetChart(CChart* chart)
{
    m_pChart = chart;
    setChart(chart);
    // Without animations a change of points or axes is in place at once instead of being drawn in
    // steps.
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setChartView(this);
}

QVector<QGraphicsItem*> CChartView::AxisGraphicsItems(QAbstractAxis* axis)
{
    QVector<QGraphicsItem*> found;
    if (!axis)
        return found;
    const QList<QGraphicsItem*> all = items();
    QVector<bool> before;
    before.reserve(all.size());
    for (const QGraphicsItem* item : all)
        before.append(item->isVisible());
    // The axis is flipped once, and the items whose visibility changed against the snapshot are
    // taken as its own. This works for a hidden axis too, and flipping back restores the state it
    // had.
    const bool shown = axis->isVisible();
    axis->setVisible(!shown);
    for (int i = 0; i < all.size(); ++i)
        if (all.at(i)->isVisible() != before.at(i))
            found.append(all.at(i));
    axis->setVisible(shown);
    return found;
}

bool CChartView::chartHandles() const
{
    return m_pChart && m_pChart->handlesViewEvents();
}

bool CChartView::panning(const QMouseEvent* event) const
{
    // Tests the buttons still held, not the one that caused the event, so the same check serves
    // presses and moves.
    return (event->buttons() & Qt::LeftButton) && (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier);
}

void CChartView::mousePressEvent(QMouseEvent* event)
{
    if (chartHandles())
        m_pChart->handleMousePressEvent(event);
    if (panning(event)) {
        setCursor(Qt::ClosedHandCursor);
        // Start point of the drag. The return keeps QChartView from starting a rubber band for the
        // same press.
        m_lastPanPos = QPoint(qRound(event->localPos().x()), qRound(event->localPos().y()));
        return;
    }
    QChartView::mousePressEvent(event);
}

void CChartView::mouseMoveEvent(QMouseEvent* event)
{
    if (chartHandles())
        m_pChart->handleMouseMoveEvent(event);
    if (panning(event)) {
        const QPoint p(qRound(event->localPos().x()), qRound(event->localPos().y()));
        // Scrolling moves the window over the data, with y upwards, so the points follow the
        // mouse: going from (100, 50) to (110, 55) gives scroll(-10, 5).
        chart()->scroll(m_lastPanPos.x() - p.x(), p.y() - m_lastPanPos.y());
        m_lastPanPos = p;
        return;
    }
    QChartView::mouseMoveEvent(event);
}

void CChartView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (chartHandles())
        m_pChart->handleMouseDoubleClickEvent(event);
    QGraphicsView::mouseDoubleClickEvent(event);
}

void CChartView::mouseReleaseEvent(QMouseEvent* event)
{
    if (chartHandles())
        m_pChart->handleMouseReleaseEvent(event);
    // Takes back the closed hand that a pan set in mousePressEvent.
    unsetCursor();
    if (event->button() == Qt::MiddleButton)
        if (auto* scatter = qobject_cast<CScatter2DChart*>(m_pChart))
            scatter->zoomToFit();
    QChartView::mouseReleaseEvent(event);
}

void CChartView::wheelEvent(QWheelEvent* event)
{
    if (chartHandles())
        m_pChart->handleWheelEvent(event);
    const QPoint p(qRound(event->position().x()), qRound(event->position().y()));
    // Wheel up shrinks the span to 0.9 of itself, wheel down divides by 0.9, so one step undoes
    // the other at the same mouse position.
    const double f = event->angleDelta().y() >= 0 ? m_dWheelZoomFactor : 1.0 / m_dWheelZoomFactor;
    QChart* c = chart();
    const QRectF plot = c ? c->plotArea() : QRectF();
    auto* xAxis = c && !c->axes(Qt::Horizontal).isEmpty() ? qobject_cast<QValueAxis*>(c->axes(Qt::Horizontal).first())
                                                          : nullptr;
    auto* yAxis = c && !c->axes(Qt::Vertical).isEmpty() ? qobject_cast<QValueAxis*>(c->axes(Qt::Vertical).first())
                                                        : nullptr;
    if (xAxis && yAxis && plot.width() > 0 && plot.height() > 0 && plot.contains(QPointF(p))) {
        const double rx = (p.x() - plot.left()) / plot.width();
        // Screen y grows downwards but axis values grow upwards: the top edge gives 1, the bottom
        // edge 0.
        const double ry = 1.0 - (p.y() - plot.top()) / plot.height();
        const auto zoomed = [f](double min, double max, double r) {
            const double s = max - min;
            const double scaled = s * f;
            // Keeps the value under the mouse in place. With an axis from 0 to 100, r = 0.25 and f
            // = 0.9, scaled is 90 and lo is 25 - 22.5 = 2.5, so the range 2.5 to 92.5 still has 25
            // a quarter of the way along.
            const double lo = min + r * s - r * scaled;
            return QPointF(lo, lo + scaled);
        };
        const QPointF x = zoomed(xAxis->min(), xAxis->max(), rx);
        const QPointF y = zoomed(yAxis->min(), yAxis->max(), ry);
        xAxis->setRange(x.x(), x.y());
        yAxis->setRange(y.x(), y.y());
        event->accept();
        return;
    }
    // Reached when an axis is missing or is no QValueAxis, or when the mouse is outside the plot
    // area.
    QChartView::wheelEvent(event);
}

void CChartView::keyPressEvent(QKeyEvent* event)
{
    if (chartHandles())
        m_pChart->handleKeyPressEvent(event);
    QChart* c = chart();
    switch (event->key()) {
    case Qt::Key_Plus:
        c->zoomIn();
        break;
    case Qt::Key_Minus:
        c->zoomOut();
        break;
    case Qt::Key_Left:
        c->scroll(-10, 0);
        break;
    case Qt::Key_Right:
        c->scroll(10, 0);
        break;
    case Qt::Key_Up:
        c->scroll(0, 10);
        break;
    case Qt::Key_Down:
        c->scroll(0, -10);
        break;
    default:
        QGraphicsView::keyPressEvent(event);
        break;
    }
}

void CChartView::keyReleaseEvent(QKeyEvent* event)
{
    if (chartHandles())
        m_pChart->handleKeyReleaseEvent(event);
}

void CChartView::paintEvent(QPaintEvent* event)
{
    if (m_bSuspendPaint) {
        event->ignore();
        return;
    }
    QGraphicsView::paintEvent(event);
}
