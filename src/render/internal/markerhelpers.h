// Small helpers shared by the marker, line, pack and curve drawables: the
// surface program of a shader kind, the legacy GL functions of the current
// context, the colormap's texture, widening of draw limits and the release
// of a raw model.
#pragma once

#include "colormap/colormap.h"
#include "core/dvector3d.h"
#include "render/drawable.h"
#include "render/shadermanager.h"
#include "render/surfacerawmodel.h"
#include "render/surfaceshaderprogram.h"

#include <QByteArray>
#include <QMatrix4x4>
#include <QOpenGLContext>
#include <QOpenGLFunctions_2_1>
#include <QPointer>
#include <QVector3D>
#include <QVariant>
#include <QVector3D>
#include <QVector4D>

#include <cstring>
#include <memory>

namespace render_internal
{
// Loads a colormap's texture into the 1D texture bound in the current
// context (a view binds one of its own before it draws), unless that
// texture holds these bytes already: a frame colours thousands of drawables
// by one colormap, and a texture specified again while the draws before it
// still read it makes a software renderer wait for them to finish. What was
// loaded last is kept with the context, with the name of the texture it
// went into, and for the context this thread loaded into last also aside,
// so that the frame's repeats of one texture compare the bytes in place
// instead of reading the context's property into a copy each time.
inline void loadColormapTexture(QOpenGLFunctions_2_1* gl, const unsigned char* texture)
{
    static const char* const kLoaded = "colormapTextureLoaded";
    constexpr int kBytes = CColormap::TEXTURE_SIZE * 3;
    struct SLastLoad
    {
        QPointer<QOpenGLContext> context;
        GLint bound = 0;
        QByteArray bytes;
    };
    thread_local SLastLoad last;
    GLint bound = 0;
    gl->glGetIntegerv(GL_TEXTURE_BINDING_1D, &bound);
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (context && last.context == context && last.bound == bound && last.bytes.size() == kBytes
        && std::memcmp(last.bytes.constData(), texture, kBytes) == 0)
        return;
    QByteArray loaded(reinterpret_cast<const char*>(&bound), int(sizeof(bound)));
    loaded.append(reinterpret_cast<const char*>(texture), kBytes);
    const bool held = context && context->property(kLoaded).toByteArray() == loaded;
    if (!held) {
        gl->glTexImage1D(GL_TEXTURE_1D, 0, GL_RGB, CColormap::TEXTURE_SIZE, 0, GL_RGB, GL_UNSIGNED_BYTE, texture);
        if (context)
            context->setProperty(kLoaded, loaded);
    }
    last.context = context;
    last.bound = bound;
    last.bytes = context ? QByteArray(reinterpret_cast<const char*>(texture), kBytes) : QByteArray();
}

// The surface (or vector) program registered under the kind, or null.
inline CSurfaceShaderProgram* surfaceProgramOf(Shader_e kind)
{
    return dynamic_cast<CSurfaceShaderProgram*>(ShaderManager()->getShader(kind));
}

// The 2.1 compatibility functions of the current context, or null.
inline QOpenGLFunctions_2_1* legacyGL()
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context)
        return nullptr;
    // Looked up once for the context last asked about, while it lives: a
    // frame asks some times per drawable, and each lookup searches the
    // context's table of versions.
    thread_local QPointer<QOpenGLContext> last;
    thread_local QOpenGLFunctions_2_1* functions = nullptr;
    if (last != context) {
        functions = context->versionFunctions<QOpenGLFunctions_2_1>();
        if (functions)
            functions->initializeOpenGLFunctions();
        last = context;
    }
    return functions;
}

// Widens low and high to contain the point mapped by m in single precision,
// divided by w when w is not 1.
inline void widenLimits(const QMatrix4x4& m, const DVector3D& p, double* low, double* high)
{
    QVector4D q = m * QVector4D(float(p.x), float(p.y), float(p.z), 1.0f);
    if (q.w() != 1.0f && q.w() != 0.0f)
        q /= q.w();
    const double c[3] = {double(q.x()), double(q.y()), double(q.z())};
    for (int k = 0; k < 3; ++k) {
        if (c[k] < low[k])
            low[k] = c[k];
        if (c[k] > high[k])
            high[k] = c[k];
    }
}

// Sends the normal matrix for a model matrix: the program's current one for
// the identity, else the normal matrix of view × model, without storing it.
inline void sendNormalMatrix(CSurfaceShaderProgram* program, const QMatrix4x4& model)
{
    if (model.isIdentity())
        program->applyNormalMatrix();
    else
        program->setNormalMatrix((program->getViewMatrix() * model).normalMatrix(), false);
}

// The uniforms of a plain marker drawn where its points are: no model
// transform, the given selection and highlight state and alpha, no
// colormap, outline attribute, thresholds or lighting.
inline void setPlainMarkerUniforms(CSurfaceShaderProgram* program, bool selected, bool highlighted, double alpha)
{
    program->setModelMatrix(QMatrix4x4());
    program->applyNormalMatrix();
    program->setSelected(selected ? 1.0f : 0.0f);
    program->setHighlighted(highlighted ? 1.0f : 0.0f);
    program->setAlphaValue(float(alpha));
    program->setColorMap(0.0f, 0.0f, 0.0f);
    program->setAttributeValue(ATTRIBUTE_OUTLINE, 0.0f);
    program->clearThresholdMatrix();
    program->setEnableLight(0.0f);
}

// Deletes a raw model with a GL context current when it holds GL objects;
// without any context those objects went with their context and only the
// bookkeeping is dropped.
inline void releaseRawModel(std::unique_ptr<CSurfaceRawModel>& model)
{
    if (!model)
        return;
    if (model->m_bufferIdList.isEmpty() && !model->m_pVertexArrayObject) {
        model.reset();
        return;
    }
    CDrawable::runWithGLContext([&model] { model.reset(); });
    if (model) {
        model->m_bufferIdList.clear();
        model->m_bufferCreatedList.clear();
        model->m_attributeLocationList.clear();
        model.reset();
    }
}
} // namespace render_internal
