// CImageTile is the off-screen framebuffer a 3D view renders one piece of an
// enlarged image into: multisampled like the view's own, with depth and
// stencil, painted on by QPainter like the widget, and read back into its
// place in the image.
#pragma once

#include <QOpenGLPaintDevice>
#include <QVector>

#include <memory>

class QImage;
class QOpenGLFramebufferObject;

class CImageTile : public QOpenGLPaintDevice
{
public:
    // A framebuffer of that many pixels in the current context, with the
    // samples (0: none); painters see it at the device pixel ratio.
    CImageTile(const QSize& pixels, int samples, int ratio);
    ~CImageTile() override;

    // Whether the GL context made the framebuffer complete.
    bool isValid() const;
    // Makes it the target of the context's drawing, the viewport all of it.
    void bind();
    // Copies the part of the framebuffer (pixels counted from its top left
    // corner) into the ARGB32 premultiplied image, its top left at `target`:
    // opaque, or with no colour above its alpha.
    void readInto(QImage& image, const QRect& part, const QPoint& target, bool opaque);

    // A painter's engine makes the tile the target again.
    void ensureActiveTarget() override;

private:
    std::unique_ptr<QOpenGLFramebufferObject> m_pDrawn;
    // The single-sampled copy a multisampled framebuffer is resolved into.
    std::unique_ptr<QOpenGLFramebufferObject> m_pResolved;
    QVector<quint32> m_listRows;
};
