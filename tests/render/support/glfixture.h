// A GL set-up like a 3D view's, for tests that draw: Mesa's compatibility
// profile with a debug context (errors collected through
// QOpenGLDebugLogger), a multisampled framebuffer object, the view's 1-D
// colormap texture bound on texture unit 0 and the shader programs linked
// with their global colours, view, projection and normal matrices. One
// fixture per test process: the shader manager's programs stay in its context.
#pragma once

#include "render/rawmodel.h"

#include <QColor>
#include <QImage>
#include <QMatrix4x4>
#include <QStringList>
#include <QVector3D>
#include <QVector>

#include <memory>

class CColormap;
class IDrawable;
class CSilhouetteShaderProgram;
class CSurfaceShaderProgram;
class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLDebugLogger;
class QOpenGLFramebufferObject;
class QOpenGLFunctions_2_1;

// One vertex with every attribute of the surface and vector programs.
struct TestVertex
{
    QVector3D position;
    QVector3D normal{0, 0, 1};
    float value = 0;
    QVector3D threshold;
    float outline = 0;
    QVector3D vector;
    QVector3D ij{-1, -1, 0};
};

// The two ways the drawables send their arrays.
enum class DrawPath
{
    RawModel,    // vertex buffers of a CSurfaceRawModel
    DisplayList, // immediate mode compiled into a display list
};

class GlFixture
{
public:
    // Size of the framebuffer; the projection maps x and y in pixels, origin
    // at the lower left, z from -100 to 100.
    static constexpr int Width = 64;
    static constexpr int Height = 64;

    GlFixture();
    ~GlFixture();

    // Creates everything; an empty text on success, else what failed.
    QString initialise();

    QOpenGLContext* context() const { return m_context.get(); }
    QOpenGLFunctions_2_1* legacy() const { return m_legacy; }
    CSurfaceShaderProgram* surfaceProgram() const;
    CSurfaceShaderProgram* vectorProgram() const;
    CSilhouetteShaderProgram* silhouetteProgram() const;
    QMatrix4x4 projection() const;

    // Binds the framebuffer, sets the viewport and clears colour and depth.
    void beginFrame(const QColor& background = QColor(20, 20, 20));
    // The framebuffer resolved into an opaque image, top row first.
    QImage grab();
    // A pixel of the last grab in GL coordinates (origin at the lower left).
    static QColor pixelAt(const QImage& image, int x, int y);

    // Uploads a colormap's 1024 texels into the view's colormap texture.
    void uploadColormap(const CColormap& colormap);
    unsigned int colormapTexture() const { return m_nColormapTexture; }

    // Resets the per-drawable uniforms of a program to a plain state: no
    // colormap, threshold, selection, preview, mask or light, opaque, the
    // identity model matrix, constant colour white.
    void resetDrawableUniforms(CSurfaceShaderProgram* program);

    // Draws indexed vertices with the bound program along a path.
    void draw(DrawPath path, GLenum mode, const QVector<TestVertex>& vertices,
              const QVector<unsigned int>& indices);

    // Draws drawables as the view does: each one needing it is prepared,
    // then, program by program, every drawable that names the program is
    // drawn with Draw(false) under the depth test, then with Draw(true)
    // without it; lines are the image scale wide, twice that in the second
    // pass for a simulation that allows highlighting.
    void drawDrawables(const QVector<IDrawable*>& drawables);
    // A fresh frame of drawables drawn as drawDrawables does, the surface and
    // vector programs reset and looking through the view matrix, grabbed.
    QImage renderDrawables(const QVector<IDrawable*>& drawables, const QMatrix4x4& view);
    // GL errors reported since the last call (debug log and glGetError).
    QStringList takeErrors();

private:
    std::unique_ptr<QOffscreenSurface> m_surface;
    std::unique_ptr<QOpenGLContext> m_context;
    std::unique_ptr<QOpenGLDebugLogger> m_logger;
    std::unique_ptr<QOpenGLFramebufferObject> m_framebuffer;
    QOpenGLFunctions_2_1* m_legacy = nullptr;
    unsigned int m_nColormapTexture = 0;
    QStringList m_errors;
};
