// The layer of a view's many legends, painted in slices.
#include "views/legendlayer.h"

#include "views/legendpainter.h"

#include <QElapsedTimer>
#include <QPainter>

namespace {

constexpr int SLICE_MS = 30;
int g_nSliceMs = SLICE_MS;

} // namespace

CLegendLayer::CLegendLayer(std::function<void()> completed, QObject* parent)
    : QObject(parent), m_completed(std::move(completed))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, [this] { paintSlice(); });
}

void CLegendLayer::setSliceMs(int ms)
{
    g_nSliceMs = ms > 0 ? ms : SLICE_MS;
}

bool CLegendLayer::sameLayer(const SLayer& layer, const SLegendCalls& calls, const QSize& pixels, qreal ratio,
                             int dpiX, int dpiY)
{
    return layer.pixels == pixels && layer.ratio == ratio && layer.dpiX == dpiX && layer.dpiY == dpiY
           && (layer.calls.get() == &calls || CLegendPainter::sameCalls(*layer.calls, calls));
}

bool CLegendLayer::compose(const std::shared_ptr<const SLegendCalls>& calls, QPainter& painter, const QSize& pixels,
                           qreal ratio)
{
    const QPaintDevice* device = painter.device();
    const int dpiX = device->logicalDpiX(), dpiY = device->logicalDpiY();
    if (m_pBuilding && !sameLayer(*m_pBuilding, *calls, pixels, ratio, dpiX, dpiY))
        m_pBuilding.reset();
    if (m_pShown && !m_pBuilding && sameLayer(*m_pShown, *calls, pixels, ratio, dpiX, dpiY)) {
        ++m_nComposed;
        painter.save();
        painter.resetTransform();
        painter.setOpacity(1.0);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        // The image's own ratio places it over the device's pixels one to one.
        painter.drawImage(QPointF(0, 0), m_pShown->image);
        painter.restore();
        return true;
    }
    // What the last layer shows is no longer what the frame would draw.
    m_pShown.reset();
    if (!m_pBuilding) {
        ++m_nBuilds;
        auto layer = std::make_unique<SLayer>();
        layer->calls = calls;
        layer->pixels = pixels;
        layer->ratio = ratio;
        layer->dpiX = dpiX;
        layer->dpiY = dpiY;
        layer->image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        layer->image.setDevicePixelRatio(ratio);
        // The fonts resolve to the pixel sizes they have on the view.
        layer->image.setDotsPerMeterX(qRound(dpiX / 0.0254));
        layer->image.setDotsPerMeterY(qRound(dpiY / 0.0254));
        layer->image.fill(Qt::transparent);
        m_pBuilding = std::move(layer);
    }
    if (!m_timer.isActive())
        m_timer.start();
    return false;
}

bool CLegendLayer::shows(const SLegendCalls& calls, QPainter& painter, const QSize& pixels, qreal ratio) const
{
    const QPaintDevice* device = painter.device();
    return m_pShown && !m_pBuilding
           && sameLayer(*m_pShown, calls, pixels, ratio, device->logicalDpiX(), device->logicalDpiY());
}

void CLegendLayer::clear()
{
    m_timer.stop();
    m_pBuilding.reset();
    m_pShown.reset();
}

void CLegendLayer::paintSlice()
{
    if (!m_pBuilding)
        return;
    ++m_nSlices;
    SLayer& layer = *m_pBuilding;
    QElapsedTimer clock;
    clock.start();
    {
        QPainter painter(&layer.image);
        CLegendPainter::startFrom(*layer.calls, &painter);
        layer.next = CLegendPainter::paintCalls(*layer.calls, &painter, layer.next,
                                                [&clock] { return clock.elapsed() >= g_nSliceMs; });
    }
    if (layer.next < CLegendPainter::callCount(*layer.calls)) {
        m_timer.start();
        return;
    }
    m_pShown = std::move(m_pBuilding);
    if (m_completed)
        m_completed();
}
