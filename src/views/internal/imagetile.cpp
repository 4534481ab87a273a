// CImageTile: the off-screen framebuffer of one piece of a view's image.
#include "views/internal/imagetile.h"

#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>


namespace {

// Read back as 32-bit words 0xAARRGGBB, QImage's ARGB32 on any byte order.
constexpr GLenum kBgra = 0x80E1;             // GL_BGRA
constexpr GLenum kWordsReversed = 0x8367;    // GL_UNSIGNED_INT_8_8_8_8_REV
constexpr GLenum kPixelPackBuffer = 0x88EB;  // GL_PIXEL_PACK_BUFFER
constexpr GLenum kPackRowLength = 0x0D02;    // GL_PACK_ROW_LENGTH
constexpr GLenum kPackSkipRows = 0x0D03;     // GL_PACK_SKIP_ROWS
constexpr GLenum kPackSkipPixels = 0x0D04;   // GL_PACK_SKIP_PIXELS

} // namespace

// Needs a current OpenGL context, as the framebuffers are created at once. A negative sample count
// is taken as 0.
CImageTile::CImageTile(const QSize& pixels, int samples, int ratio) : QOpenGLPaintDevice(pixels)
{
    setDevicePixelRatio(ratio);
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    format.setSamples(qMax(0, samples));
    m_pDrawn = std::make_unique<QOpenGLFramebufferObject>(pixels, format);
    // Asks the framebuffer for the samples it really got, since the driver may grant fewer than
    // requested. The second one receives colour only, so it has no depth or stencil.
    if (m_pDrawn->format().samples() > 0)
        m_pResolved = std::make_unique<QOpenGLFramebufferObject>(pixels, QOpenGLFramebufferObject::NoAttachment);
}

// Defined here because unique_ptr needs the complete framebuffer type to delete it, and the header
// only declares it.
CImageTile::~CImageTile() = default;

bool CImageTile::isValid() const
{
    return m_pDrawn->isValid() && (!m_pResolved || m_pResolved->isValid());
}

void CImageTile::bind()
{
    m_pDrawn->bind();
    QOpenGLContext::currentContext()->functions()->glViewport(0, 0, size().width(), size().height());
}

void CImageTile::ensureActiveTarget()
{
    bind();
}

// Needs the tile's context current, and an image that holds the whole part at the target position.
void CImageTile::readInto(QImage& image, const QRect& part, const QPoint& target, bool opaque)
{
    QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
    QOpenGLFramebufferObject* source = m_pDrawn.get();
    // glReadPixels cannot read a multisampled framebuffer, so the samples are first merged into
    // the plain copy.
    if (m_pResolved) {
        QOpenGLFramebufferObject::blitFramebuffer(m_pResolved.get(), m_pDrawn.get());
        source = m_pResolved.get();
    }
    source->bind();
    const int w = part.width(), h = part.height();
    m_listRows.resize(w * h);
    // Tightly packed rows straight into client memory.
    gl->glBindBuffer(kPixelPackBuffer, 0);
    // Pack settings are context state that other drawing may have changed; left over, they would
    // shift or space out the rows.
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl->glPixelStorei(kPackRowLength, 0);
    gl->glPixelStorei(kPackSkipRows, 0);
    gl->glPixelStorei(kPackSkipPixels, 0);
    // With a height of 100, a part at y 10 and 20 rows high starts at GL row 70. The first row
    // read is the part's lowest and goes to target.y() + 19.
    gl->glReadPixels(part.x(), size().height() - part.y() - h, w, h, kBgra, kWordsReversed, m_listRows.data());
    // GL counts rows from the bottom, the image from the top.
    for (int row = 0; row < h; ++row) {
        const quint32* from = m_listRows.constData() + row * w;
        auto* to = reinterpret_cast<QRgb*>(image.scanLine(target.y() + h - 1 - row)) + target.x();
        if (opaque) {
            for (int x = 0; x < w; ++x)
                to[x] = from[x] | 0xFF000000u;
        } else {
            for (int x = 0; x < w; ++x) {
                const QRgb p = from[x];
                const int a = qAlpha(p);
                // Premultiplied colours may not exceed their alpha: red 180 at alpha 100 becomes
                // 100.
                to[x] = qRgba(qMin(qRed(p), a), qMin(qGreen(p), a), qMin(qBlue(p), a), a);
            }
        }
    }
    // Reading may have left the resolved copy bound; later drawing belongs in the tile again.
    m_pDrawn->bind();
}
