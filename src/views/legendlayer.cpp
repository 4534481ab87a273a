// The layer of a view's many legends, painted in slices.
#include "views/legendlayer.h"

#include "views/legendpainter.h"

#include <QElapsedTimer>
#include <QPainter>

namespace {

constexpr int SLICE_MS = 30;
int g_nSliceMs = SLICE_MS;

} // namespace

CLegendLayer::CLegendLayer(std::function<void()> completed, std::function<QVector<CAnnotationColormap*>()> legends,
                           std::function<void()> sliceWanted, QObject* parent)
    : QObject(parent), m_completed(std::move(completed)), m_legends(std::move(legends)),
      m_sliceWanted(std::move(sliceWanted))
{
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
        // The frame's own calls say what it was laid out from: the next
        // frames find from them whether to lay the legends out again.
        m_pShown->calls = calls;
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
    if (!m_pBuilding)
        start(calls, true, painter, pixels, ratio);
    return false;
}

void CLegendLayer::build(QPainter& painter, const QSize& pixels, qreal ratio)
{
    start(CLegendPainter::layOut({}, &painter), false, painter, pixels, ratio);
}

bool CLegendLayer::buildsFor(QPainter& painter, const QSize& pixels, qreal ratio) const
{
    const QPaintDevice* device = painter.device();
    return m_pBuilding && m_pBuilding->pixels == pixels && m_pBuilding->ratio == ratio
           && m_pBuilding->dpiX == device->logicalDpiX() && m_pBuilding->dpiY == device->logicalDpiY();
}

void CLegendLayer::start(std::shared_ptr<const SLegendCalls> calls, bool laidOut, QPainter& painter,
                         const QSize& pixels, qreal ratio)
{
    const QPaintDevice* device = painter.device();
    const int dpiX = device->logicalDpiX(), dpiY = device->logicalDpiY();
    // The last layer's calls are many small blocks: freed in a slice of
    // their own, not in the frame that starts this one.
    if (m_pShown)
        m_pRetired = std::move(m_pShown);
    ++m_nBuilds;
    auto layer = std::make_unique<SLayer>();
    layer->calls = std::move(calls);
    layer->laidOut = laidOut;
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
    if (m_sliceWanted)
        m_sliceWanted();
}

bool CLegendLayer::shows(const SLegendCalls& calls, QPainter& painter, const QSize& pixels, qreal ratio) const
{
    const QPaintDevice* device = painter.device();
    return m_pShown && !m_pBuilding
           && sameLayer(*m_pShown, calls, pixels, ratio, device->logicalDpiX(), device->logicalDpiY());
}

std::shared_ptr<const SLegendCalls> CLegendLayer::shownCalls() const
{
    return m_pShown && !m_pBuilding ? m_pShown->calls : nullptr;
}

void CLegendLayer::clear()
{
    m_pBuilding.reset();
    m_pShown.reset();
    m_pRetired.reset();
}

void CLegendLayer::paintSlice()
{
    const auto more = [this] {
        if (m_sliceWanted && wantsSlice())
            m_sliceWanted();
    };
    if (m_pRetired) {
        m_pRetired.reset();
        more();
        return;
    }
    if (!m_pBuilding)
        return;
    ++m_nSlices;
    SLayer& layer = *m_pBuilding;
    QElapsedTimer clock;
    clock.start();
    {
        QPainter painter(&layer.image);
        CLegendPainter::startFrom(*layer.calls, &painter);
        const auto enough = [&clock] { return clock.elapsed() >= g_nSliceMs; };
        if (!layer.laidOut) {
            // The legends as they are now, laid out on the image as on the
            // view (same resolution, same state), in slices too; again from
            // the first when they are others than at the last slice.
            const QVector<CAnnotationColormap*> legends = m_legends ? m_legends() : QVector<CAnnotationColormap*>();
            if (!layer.work || legends != layer.legends) {
                layer.work = CLegendPainter::beginLayOut(&painter);
                layer.legends = legends;
                layer.laidOutTo = 0;
            }
            layer.laidOutTo = CLegendPainter::layOutSome(*layer.work, legends, layer.laidOutTo, &painter, enough);
            if (layer.laidOutTo >= legends.size()) {
                CLegendPainter::endLayOut(*layer.work, &painter);
                layer.calls = std::move(layer.work);
                layer.legends.clear();
                layer.laidOut = true;
            }
            more();
            return;
        }
        layer.next = CLegendPainter::paintCalls(*layer.calls, &painter, layer.next, enough);
    }
    if (layer.next < CLegendPainter::callCount(*layer.calls)) {
        more();
        return;
    }
    m_pShown = std::move(m_pBuilding);
    if (m_completed)
        m_completed();
}
