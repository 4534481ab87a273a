// The GL context, framebuffer, colormap texture and programs of the drawing tests.
#include "core/imageconverter.h"
#include "glfixture.h"

#include "colormap/colormap.h"
#include "core/preferences.h"
#include "render/internal/markerhelpers.h"
#include "render/shadermanager.h"
#include "render/shaderprogram.h"
#include "simulation/drawable.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "render/silhouetteshaderprogram.h"
#include "render/surfacerawmodel.h"
#include "render/surfaceshaderprogram.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLDebugLogger>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions_2_1>
#include <QSurfaceFormat>

// Sets up an offscreen OpenGL context and draws test geometry into a multisampled framebuffer
// whose pixels can be read back. initialise() has to succeed before the drawing methods are used,
// since they rely on the framebuffer, the function table and the linked programs it creates. A
// frame then runs from beginFrame() through draw() or drawDrawables() to grab(), and
// renderDrawables() does that whole sequence for drawables. GL errors collect in m_errors along
// the way until takeErrors() hands them over.
GlFixture::GlFixture() = default;

GlFixture::~GlFixture()
{
    // GL objects can be freed only with their context current, so the logger, framebuffer and
    // texture go here, before the members are destroyed. The null test covers a fixture that was
    // never initialised.
    if (m_context && m_context->makeCurrent(m_surface.get())) {
        if (m_logger)
            m_logger->stopLogging();
        m_logger.reset();
        m_framebuffer.reset();
        // A non-zero name also implies that m_legacy is set, because initialise() generates the
        // texture only after obtaining the functions. A set-up that stopped earlier skips this
        // call.
        if (m_nColormapTexture != 0)
            m_legacy->glDeleteTextures(1, &m_nColormapTexture);
        m_context->doneCurrent();
    }
}

// The steps depend on each other: format and sharing must be set before the context is created,
// and everything from the function table on needs it current. An early return leaves what was
// already made to the destructor.
QString GlFixture::initialise()
{
    // The views' format: compatibility profile, debug context, multisampling
    // (Mesa's llvmpipe gives at most 4 samples).
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setOption(QSurfaceFormat::DebugContext);
    format.setOption(QSurfaceFormat::DeprecatedFunctions);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);

    m_surface = std::make_unique<QOffscreenSurface>();
    m_surface->setFormat(format);
    m_surface->create();
    m_context = std::make_unique<QOpenGLContext>();
    m_context->setFormat(format);
    // Like the views, share with the application's global context when it
    // has one, so that GL objects can be freed while no view is current.
    if (QOpenGLContext* shared = QOpenGLContext::globalShareContext())
        m_context->setShareContext(shared);
    if (!m_context->create())
        return QStringLiteral("no OpenGL context: the GL tests need an X display with Mesa");
    if (!m_context->makeCurrent(m_surface.get()))
        return QStringLiteral("the OpenGL context cannot be made current");
    // The context owns the returned function object, which is why m_legacy is a plain pointer and
    // must not outlive m_context.
    m_legacy = m_context->versionFunctions<QOpenGLFunctions_2_1>();
    if (!m_legacy || !m_legacy->initializeOpenGLFunctions())
        return QStringLiteral("no OpenGL 2.1 compatibility functions");

    m_logger = std::make_unique<QOpenGLDebugLogger>();
    if (!m_logger->initialize())
        return QStringLiteral("no debug context: QOpenGLDebugLogger cannot start");
    QObject::connect(m_logger.get(), &QOpenGLDebugLogger::messageLogged,
                     [this](const QOpenGLDebugMessage& message) {
                         // Other debug messages, such as performance hints, are dropped, so they
                         // cannot make a test fail.
                         if (message.type() == QOpenGLDebugMessage::ErrorType)
                             m_errors.append(message.message());
                     });
    // Synchronous logging delivers a message before the offending GL call returns, so takeErrors()
    // right after a draw already sees its errors.
    m_logger->startLogging(QOpenGLDebugLogger::SynchronousLogging);

    QOpenGLFramebufferObjectFormat fboFormat;
    // A framebuffer object has no depth buffer unless one is attached, and the first pass of
    // drawDrawables() needs it for the depth test.
    fboFormat.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    fboFormat.setSamples(4);
    m_framebuffer = std::make_unique<QOpenGLFramebufferObject>(Width, Height, fboFormat);
    if (!m_framebuffer->isValid())
        return QStringLiteral("the multisampled framebuffer object is not complete");

    // The view's colormap texture, as its GL initialisation makes it.
    m_legacy->glActiveTexture(GL_TEXTURE0);
    m_legacy->glGenTextures(1, &m_nColormapTexture);
    m_legacy->glBindTexture(GL_TEXTURE_1D, m_nColormapTexture);
    // The default minifying filter expects mipmaps. With a single level the texture would be
    // incomplete and could not be sampled properly.
    m_legacy->glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    m_legacy->glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps values at either end of the colormap from blending with the colour of the
    // opposite end, as the default repeat mode would.
    m_legacy->glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    uploadColormap(CColormap());

    ShaderManager()->initShaders();
    if (!ShaderManager()->linkShaders())
        return QStringLiteral("Failed to link shaders");
    ShaderManager()->initGlobalData();

    // Uniforms belong to a program and are written to the bound one, so each program is bound and
    // given its own matrices.
    for (CSurfaceShaderProgram* program : {surfaceProgram(), vectorProgram()}) {
        program->bind();
        program->setProjectionMatrix(projection());
        program->setViewMatrix(QMatrix4x4());
        program->setNormalMatrix(QMatrix4x4().normalMatrix(), true);
        resetDrawableUniforms(program);
        program->release();
    }
    // Emptying the list here reports set-up errors as such, and the first test starts without
    // leftovers.
    const QStringList errors = takeErrors();
    if (!errors.isEmpty())
        return QStringLiteral("GL errors while setting up: ") + errors.join(QStringLiteral("; "));
    return QString();
}

CSurfaceShaderProgram* GlFixture::surfaceProgram() const
{
    // The cast gives null when the manager's program for this key is of another class.
    return dynamic_cast<CSurfaceShaderProgram*>(ShaderManager()->getShader(SHADER_SURFACE));
}

CSurfaceShaderProgram* GlFixture::vectorProgram() const
{
    // The vector program is handled through the surface class too, so resetDrawableUniforms()
    // serves both.
    return dynamic_cast<CSurfaceShaderProgram*>(ShaderManager()->getShader(SHADER_VECTOR));
}

CSilhouetteShaderProgram* GlFixture::silhouetteProgram() const
{
    return dynamic_cast<CSilhouetteShaderProgram*>(ShaderManager()->getShader(SHADER_SILHOUETTE));
}

QMatrix4x4 GlFixture::projection() const
{
    QMatrix4x4 matrix;
    // One unit is one pixel, and a larger z is nearer to the viewer: z = 50 becomes -0.5 in
    // normalised coordinates and depth 0.25, in front of z = 0 at depth 0.5.
    matrix.ortho(0, Width, 0, Height, -100, 100);
    return matrix;
}

void GlFixture::beginFrame(const QColor& background)
{
    m_framebuffer->bind();
    m_legacy->glViewport(0, 0, Width, Height);
    m_legacy->glDisable(GL_BLEND);
    // Switching the test off does not stop glClear() from resetting the depth buffer below.
    // drawDrawables() enables the test itself.
    m_legacy->glDisable(GL_DEPTH_TEST);
    m_legacy->glClearColor(background.redF(), background.greenF(), background.blueF(), 1.0f);
    m_legacy->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_legacy->glActiveTexture(GL_TEXTURE0);
    // Bound again for each frame, as earlier drawing may have left another texture on the unit.
    m_legacy->glBindTexture(GL_TEXTURE_1D, m_nColormapTexture);
}

QImage GlFixture::grab()
{
    // toImage() resolves the samples, so a pixel on the edge of a shape can hold a mix of shape
    // and background colour.
    return CImageConverter::convert(m_framebuffer->toImage(), QImage::Format_RGB32);
}

QColor GlFixture::pixelAt(const QImage& image, int x, int y)
{
    // The image has its top row first, so y is flipped: with 64 rows, y = 0 reads row 63 and y =
    // 63 reads row 0.
    return QColor(image.pixel(x, image.height() - 1 - y));
}

void GlFixture::uploadColormap(const CColormap& colormap)
{
    m_legacy->glActiveTexture(GL_TEXTURE0);
    m_legacy->glBindTexture(GL_TEXTURE_1D, m_nColormapTexture);
    // Rows are read without padding, whatever the size of a texel.
    m_legacy->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // As the drawables load theirs, so that they know what the texture holds.
    render_internal::loadColormapTexture(m_legacy, colormap.getTexture());
}

// The program must be bound by the caller. View and projection matrices are not touched, so they
// keep their last values.
void GlFixture::resetDrawableUniforms(CSurfaceShaderProgram* program)
{
    program->setModelMatrix(QMatrix4x4());
    program->setConstColor(Qt::white);
    program->setAlphaValue(1.0f);
    program->setEnableLight(0.0f);
    program->setColorMap(0.0f, 0.0f, 0.0f);
    program->clearThresholdMatrix();
    program->setSelected(0.0f);
    program->setHighlighted(0.0f);
    program->setPreview(0.0f);
    program->setHighlightOutlineOnly(0.0f);
    program->setMaskMode(0.0f);
    program->setOutlineSelectMode(0.0f);
    program->setVecPlane(0.0f);
    program->setVecHeadScale(0.25f);
    program->setVecBodyScale(1.0f);
    program->setVecSkip(0.0f);
    program->applyNormalMatrix();
}

// Both paths take the same vertices and indices, so their pictures can be compared. The caller
// binds the program and the framebuffer beforehand.
void GlFixture::draw(DrawPath path, GLenum mode, const QVector<TestVertex>& vertices,
                     const QVector<unsigned int>& indices)
{
    if (path == DrawPath::DisplayList) {
        const GLuint list = m_legacy->glGenLists(1);
        m_legacy->glNewList(list, GL_COMPILE);
        m_legacy->glBegin(mode);
        // Immediate mode has no index buffer, so the indices are expanded: {0, 1, 2, 0, 2, 3}
        // sends six vertices taken from four.
        for (unsigned int index : indices) {
            const TestVertex& v = vertices.at(int(index));
            m_legacy->glVertexAttrib3f(ATTRIBUTE_NORMAL, v.normal.x(), v.normal.y(), v.normal.z());
            m_legacy->glVertexAttrib1f(ATTRIBUTE_VALUE, v.value);
            m_legacy->glVertexAttrib3f(ATTRIBUTE_THRESHOLD, v.threshold.x(), v.threshold.y(),
                                       v.threshold.z());
            m_legacy->glVertexAttrib1f(ATTRIBUTE_OUTLINE, v.outline);
            m_legacy->glVertexAttrib3f(ATTRIBUTE_VECTOR, v.vector.x(), v.vector.y(), v.vector.z());
            m_legacy->glVertexAttrib3f(ATTRIBUTE_IJ, v.ij.x(), v.ij.y(), v.ij.z());
            // Attribute 0 last: it provokes the vertex.
            m_legacy->glVertex3f(v.position.x(), v.position.y(), v.position.z());
        }
        m_legacy->glEnd();
        m_legacy->glEndList();
        m_legacy->glCallList(list);
        m_legacy->glDeleteLists(list, 1);
        return;
    }

    // Positions as doubles like the drawables' arrays; the rest as floats.
    QVector<double> positions;
    QVector<float> normals, values, thresholds, outlines, vectors, ijs;
    // Each attribute gets its own tightly packed array in vertex order, so one index selects the
    // same vertex in all of them.
    for (const TestVertex& v : vertices) {
        positions << v.position.x() << v.position.y() << v.position.z();
        normals << v.normal.x() << v.normal.y() << v.normal.z();
        values << v.value;
        thresholds << v.threshold.x() << v.threshold.y() << v.threshold.z();
        outlines << v.outline;
        vectors << v.vector.x() << v.vector.y() << v.vector.z();
        ijs << v.ij.x() << v.ij.y() << v.ij.z();
    }
    const qint64 count = vertices.size();
    CSurfaceRawModel model;
    // The 24 is the bytes per vertex, three doubles. Below, three floats take 12 and a single
    // float 4, and these must change together with the array types.
    model.setVertexData(ATTRIBUTE_POSITION, 3, 24, count, positions.constData(), GL_DOUBLE,
                        GL_STATIC_DRAW);
    model.setVertexData(ATTRIBUTE_NORMAL, 3, 12, count, normals.constData(), GL_FLOAT, GL_STATIC_DRAW);
    model.setVertexData(ATTRIBUTE_VALUE, 1, 4, count, values.constData(), GL_FLOAT, GL_STATIC_DRAW);
    model.setVertexData(ATTRIBUTE_THRESHOLD, 3, 12, count, thresholds.constData(), GL_FLOAT,
                        GL_STATIC_DRAW);
    model.setVertexData(ATTRIBUTE_OUTLINE, 1, 4, count, outlines.constData(), GL_FLOAT,
                        GL_STATIC_DRAW);
    model.setVertexData(ATTRIBUTE_VECTOR, 3, 12, count, vectors.constData(), GL_FLOAT,
                        GL_STATIC_DRAW);
    model.setVertexData(ATTRIBUTE_IJ, 3, 12, count, ijs.constData(), GL_FLOAT, GL_STATIC_DRAW);
    QVector<unsigned int> list = indices;
    model.setIndices(list, SURFACE_INDICES_SHADED);
    model.m_bReady = true;
    model.Prepare();
    model.bindIndices(SURFACE_INDICES_SHADED);
    // The count is that of the indices, not of the vertices: a quad of two triangles passes 6, not
    // 4.
    model.DrawElements(mode, GL_UNSIGNED_INT, list.size());
    model.Finish();
}

QImage GlFixture::renderDrawables(const QVector<IDrawable*>& drawables, const QMatrix4x4& view)
{
    // Both programs are reset so that uniforms left by an earlier render do not show in this one.
    for (CSurfaceShaderProgram* program : {surfaceProgram(), vectorProgram()}) {
        program->bind();
        resetDrawableUniforms(program);
        program->setViewMatrix(view);
        program->release();
    }
    beginFrame();
    drawDrawables(drawables);
    return grab();
}

// Neither binds nor clears the framebuffer, so beginFrame() has to come first.
void GlFixture::drawDrawables(const QVector<IDrawable*>& drawables)
{
    for (IDrawable* drawable : drawables) {
        // A data refresh is carried out even for a hidden drawable, while a mere request to
        // prepare arrays waits until the drawable is visible.
        if (drawable->isDataRefresh() || (drawable->getVisible() && drawable->isPrepareArrays()))
            drawable->prepareArrays();
    }
    // The surface program finishes both passes before the vector program starts. Vectors in their
    // first pass are therefore tested against the depth left by the surfaces' first pass, as
    // drawing without the depth test writes no depth.
    for (Shader_e kind : {SHADER_SURFACE, SHADER_VECTOR}) {
        CShaderProgram* program = ShaderManager()->getShader(kind);
        program->bind();
        for (bool secondPass : {false, true}) {
            if (secondPass)
                m_legacy->glDisable(GL_DEPTH_TEST);
            else
                m_legacy->glEnable(GL_DEPTH_TEST);
            for (IDrawable* drawable : drawables) {
                // A drawable that names a third program, such as the silhouette one, is prepared
                // above but not drawn here.
                if (!drawable->getVisible() || drawable->getShader() != kind)
                    continue;
                // Lines twice as wide in the second pass of a simulation that highlights.
                const ISimulation* simulation = SimulationManager()->getSimulation(drawable->getSimulationId());
                // A drawable without a registered simulation keeps the plain width. With an image
                // scale of 1.5, a highlighting simulation gets width 3 in the second pass and 1.5
                // in the first.
                const double widen = secondPass && simulation && simulation->allowHighlight() ? 2.0 : 1.0;
                m_legacy->glLineWidth(float(Preferences()->m_dImageScale * widen));
                drawable->Draw(secondPass);
            }
        }
        program->release();
    }
    // Back to the state beginFrame() sets, so a following draw() is not depth-tested.
    m_legacy->glDisable(GL_DEPTH_TEST);
}

QStringList GlFixture::takeErrors()
{
    // Each glGetError() call returns and clears one flag, hence the loop. One mistake can appear
    // twice, once from the debug log and once here, for instance as "glGetError 0x502", so the
    // number of entries is not the number of mistakes.
    for (GLenum error = m_legacy->glGetError(); error != GL_NO_ERROR; error = m_legacy->glGetError())
        m_errors.append(QStringLiteral("glGetError 0x%1").arg(error, 0, 16));
    QStringList errors;
    // The swap empties m_errors, so an error is handed out in one call and not repeated in the
    // next.
    errors.swap(m_errors);
    return errors;
}
