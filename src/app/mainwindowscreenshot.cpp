// CMainWindow: screenshots of a requested size, of the expanded pane, the
// active 3D view or the whole window with every pane rendered afresh at the
// target resolution.
#include "app/mainwindow.h"

#include "analysis/analyzeitemviewer.h"
#include "core/preferences.h"
#include "media/screenshotgeometry.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"

#include <QPainter>

#include <cmath>
#include <limits>

namespace {

// An ARGB32 premultiplied image of the size filled with the colour; null when
// the size does not fit in 2^31 - 1 bytes or Qt cannot allocate it.
QImage createFilledImage(qint64 width, qint64 height, const QColor& color)
{
    if (!ScreenshotGeometry::isSafeImageSize(width, height))
        return QImage();
    QImage image(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return QImage();
    image.fill(color);
    return image;
}

// Pixel counts round halves upward; what does not fit an int is refused by
// the size check of createFilledImage.
qint64 roundPixels(double value)
{
    return std::isfinite(value) && value < 4.0e18 ? qint64(std::floor(value + 0.5)) : -1;
}

// The widget drawn into an image at factor times its size; null when the
// image cannot be made.
QImage renderWidget(QWidget* widget, double factor)
{
    const QColor background = widget->palette().brush(widget->backgroundRole()).color();
    QImage image = createFilledImage(roundPixels(widget->width() * factor),
                                     roundPixels(widget->height() * factor), background);
    if (image.isNull())
        return image;
    image.setDevicePixelRatio(factor);
    widget->render(&image, QPoint(0, 0), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return image;
}

// The 3D pane's drawing surface rendered at the requested size: the ratio
// of the width to the surface's (the part of the pane the image shows, its
// headline left out) scales lines and points, and the image has exactly the
// width and height asked, the camera fitted to that shape. A null image for
// an unusable ratio or a size the view cannot render.
QImage renderPane(COpenGLDrawer* surface, qint64 width, qint64 height, qint64 background, bool axes,
                  bool annotations, bool scaling, const std::function<void()>& betweenTiles)
{
    const double ratio = surface ? ScreenshotGeometry::computeCaptureRatio(width, surface->width()) : 0.0;
    if (!ScreenshotGeometry::isUsableRatio(ratio) || height > std::numeric_limits<int>::max()
        || width > std::numeric_limits<int>::max())
        return QImage();
    const QSize size = height > 0 ? QSize(int(width), int(height)) : QSize();
    return surface->createImage(ratio, background, axes, annotations, scaling, size, betweenTiles);
}

} // namespace

QImage CMainWindow::saveScreenshotToImage(qint64 width, qint64 height, qint64 background, bool axes,
                                          bool annotations, bool scaling, bool activeViewOnly,
                                          const std::function<void()>& betweenTiles) const
{
    // 1. An expanded 3D pane is captured alone.
    for (COglViewer* viewer : m_lOglViewers) {
        if (viewer->m_bExpanded)
            return renderPane(viewer->m_pOglDrawer, width, height, background, axes, annotations, scaling,
                              betweenTiles);
    }

    const double pixelRatio = devicePixelRatioF();

    // 2. An expanded analysis pane whose item has a widget.
    for (CAnalyzeItemViewer* analysis : m_lAnalyzeItemViewers) {
        QWidget* widget = analysis->m_bExpanded ? analysis->getItemWidget() : nullptr;
        if (!widget)
            continue;
        const double ratio = ScreenshotGeometry::computeCaptureRatio(width, widget->width());
        if (!ScreenshotGeometry::isUsableRatio(ratio))
            continue;
        QImage image = renderWidget(widget, ratio * pixelRatio);
        if (image.isNull())
            continue;
        image.setDevicePixelRatio(1.0);
        return image;
    }

    // 3. The active 3D pane.
    if (activeViewOnly) {
        COglViewer* viewer = getOglViewer(m_nActiveViewIndex);
        return viewer ? renderPane(viewer->m_pOglDrawer, width, height, background, axes, annotations, scaling,
                                   betweenTiles)
                      : QImage();
    }

    // 4. The whole window at the scale of the requested width.
    const double ratio = ScreenshotGeometry::computeCaptureRatio(width, this->width());
    if (!ScreenshotGeometry::isUsableRatio(ratio))
        return QImage();
    QImage canvas = createFilledImage(roundPixels(double(width) * pixelRatio), roundPixels(double(height) * pixelRatio),
                                      palette().color(QPalette::Window));
    if (canvas.isNull())
        return QImage();
    canvas.setDevicePixelRatio(pixelRatio);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.save();
    painter.scale(ratio, ratio);
    const_cast<CMainWindow*>(this)->render(&painter, QPoint(0, 0), QRegion(),
                                           QWidget::DrawWindowBackground | QWidget::DrawChildren);
    painter.restore();
    painter.setCompositionMode(QPainter::CompositionMode_Source);

    for (COglViewer* viewer : m_lOglViewers) {
        COpenGLDrawer* drawer = viewer->m_pOglDrawer;
        if (!drawer || !drawer->isVisible())
            continue;
        QImage pane = drawer->createImage(ratio, background, axes, annotations, scaling, QSize(), betweenTiles);
        // A picture with a view missing is no picture of the window.
        if (pane.isNull())
            return QImage();
        const QPointF at = QPointF(drawer->mapTo(const_cast<CMainWindow*>(this), QPoint(0, 0))) * ratio;
        painter.fillRect(QRectF(at - QPointF(1, 1), QSizeF(drawer->width() * ratio + 2, drawer->height() * ratio + 2)),
                         Preferences()->m_backgroundBrush);
        pane.setDevicePixelRatio(pixelRatio);
        painter.drawImage(at, pane);
    }

    for (CAnalyzeItemViewer* analysis : m_lAnalyzeItemViewers) {
        QWidget* widget = analysis->getItemWidget();
        if (!widget || !isAncestorOf(widget))
            continue;
        const QPointF at = QPointF(widget->mapTo(const_cast<CMainWindow*>(this), QPoint(0, 0))) * ratio;
        QImage image = renderWidget(widget, ratio * pixelRatio);
        if (image.isNull())
            continue;
        image.setDevicePixelRatio(pixelRatio);
        painter.drawImage(at, image);
    }
    painter.end();
    canvas.setDevicePixelRatio(1.0);
    return canvas;
}

QSize CMainWindow::getWindowSize() const
{
    return size();
}

QObject* CMainWindow::getViewDrawingWidget(qint64 viewId) const
{
    const COglViewer* viewer = getViewId(viewId);
    return viewer ? viewer->m_pOglDrawer : nullptr;
}

QSize CMainWindow::getActiveViewDrawingSize() const
{
    const COglViewer* viewer = getOglViewer(m_nActiveViewIndex);
    if (!viewer)
        return QSize(-1, -1);
    return viewer->m_pOglDrawer ? viewer->m_pOglDrawer->size() : viewer->size();
}
