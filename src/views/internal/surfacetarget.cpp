// CSurfaceTarget: the widget's own framebuffer as a painter's device.
#include "views/internal/surfacetarget.h"

#include <QOpenGLContext>
#include <QOpenGLWidget>

#include <cmath>

// Mirrors the widget's pixel size, ratio and resolution into a paint device, once on construction
// and again at each follow(), which must be repeated after those change; the widget is not owned
// and must outlive it.
CSurfaceTarget::CSurfaceTarget(QOpenGLWidget* widget) : m_pWidget(widget) { follow(); }

void CSurfaceTarget::follow()
{
    const qreal ratio = m_pWidget->devicePixelRatioF();
    setSize(QSize(int(std::lround(m_pWidget->width() * ratio)), int(std::lround(m_pWidget->height() * ratio))));
    setDevicePixelRatio(ratio);
    setDotsPerMeterX(m_pWidget->logicalDpiX() / 0.0254);
    setDotsPerMeterY(m_pWidget->logicalDpiY() / 0.0254);
}

void CSurfaceTarget::ensureActiveTarget()
{
    // makeCurrent() also binds the widget's framebuffer, so the explicit bind is left to the other
    // case.
    if (QOpenGLContext::currentContext() != m_pWidget->context())
        m_pWidget->makeCurrent();
    else
        m_pWidget->context()->functions()->glBindFramebuffer(GL_FRAMEBUFFER, m_pWidget->defaultFramebufferObject());
}
