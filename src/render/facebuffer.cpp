// The faces of a triangle surface in one shared GL buffer object.
#include "render/facebuffer.h"

#include "render/drawable.h"
#include "render/internal/markerhelpers.h"
#include "render/surfaceshaderprogram.h"
#include "variables/internal/pointchunks.h"

#include <QOpenGLFunctions_2_1>

#include <cstddef>
#include <vector>

using namespace render_internal;

namespace
{
struct SFaceVertex
{
    float position[3];
    float normal[3];
    float value;
    float threshold[3];
};
static_assert(sizeof(SFaceVertex) == 40, "the vertex layout is packed");

void put(float* out, const DVector3D& v)
{
    out[0] = float(v.x);
    out[1] = float(v.y);
    out[2] = float(v.z);
}

// The vertices converted on threads of their own when there are many.
void fill(SFaceVertex* out, qint64 count, const DVector3D* positions, const DVector3D* normals, const float* values,
          const DVector3D* thresholds)
{
    PointChunks::run(count, 0, 65536, [=](qint64 first, qint64 end) {
        for (qint64 i = first; i < end; ++i) {
            SFaceVertex& v = out[i];
            put(v.position, positions[i]);
            put(v.normal, normals[i]);
            v.value = values[i];
            put(v.threshold, thresholds[i]);
        }
    });
}

// Binds the buffer as GL_ARRAY_BUFFER for the scope and restores the binding
// found.
struct SArrayBinding
{
    QOpenGLFunctions_2_1* gl;
    GLint former = 0;
    SArrayBinding(QOpenGLFunctions_2_1* functions, GLuint buffer) : gl(functions)
    {
        gl->glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &former);
        gl->glBindBuffer(GL_ARRAY_BUFFER, buffer);
    }
    ~SArrayBinding() { gl->glBindBuffer(GL_ARRAY_BUFFER, GLuint(former)); }
};
} // namespace

CFaceBuffer::~CFaceBuffer()
{
    if (m_nBuffer != 0)
        CDrawable::runWithGLContext([this] { release(); });
}

bool CFaceBuffer::fits(qint64 count, const QVector<DVector3D>& positions, const QVector<DVector3D>& normals,
                       const QVector<float>& values, const QVector<DVector3D>& thresholds)
{
    return count >= 0 && count % 3 == 0 && positions.size() >= count && normals.size() >= count
           && values.size() >= count && thresholds.size() >= count;
}

bool CFaceBuffer::upload(qint64 count, const QVector<DVector3D>& positions, const QVector<DVector3D>& normals,
                         const QVector<float>& values, const QVector<DVector3D>& thresholds)
{
    m_nCount = 0;
    QOpenGLFunctions_2_1* gl = legacyGL();
    if (!gl || !fits(count, positions, normals, values, thresholds))
        return false;
    if (m_nBuffer == 0)
        gl->glGenBuffers(1, &m_nBuffer);
    const SArrayBinding binding(gl, m_nBuffer);
    const GLsizeiptr bytes = GLsizeiptr(count) * GLsizeiptr(sizeof(SFaceVertex));
    // The storage is kept while the faces fit it: a surface that changes on
    // every frame would otherwise have fresh memory handed out (and touched
    // page by page) each time.
    if (bytes > m_nCapacity || bytes < m_nCapacity / 4) {
        m_nCapacity = bytes + bytes / 4;
        gl->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_nCapacity), nullptr, GL_STATIC_DRAW);
    }
    if (count == 0)
        return true;
    // Written straight into the buffer's storage where the driver lends it;
    // through a staging copy otherwise, or when the mapping lost the data.
    bool written = false;
    if (void* mapped = gl->glMapBuffer(GL_ARRAY_BUFFER, GL_WRITE_ONLY)) {
        fill(static_cast<SFaceVertex*>(mapped), count, positions.constData(), normals.constData(),
             values.constData(), thresholds.constData());
        written = gl->glUnmapBuffer(GL_ARRAY_BUFFER) == GL_TRUE;
    }
    if (!written) {
        std::vector<SFaceVertex> staging(static_cast<size_t>(count));
        fill(staging.data(), count, positions.constData(), normals.constData(), values.constData(),
             thresholds.constData());
        gl->glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, staging.data());
    }
    const qint64 last = count - 1;
    put(m_last, normals.at(int(last)));
    m_last[3] = values.at(int(last));
    put(m_last + 4, thresholds.at(int(last)));
    m_nCount = count;
    return true;
}

void CFaceBuffer::draw()
{
    QOpenGLFunctions_2_1* gl = legacyGL();
    if (!gl || m_nBuffer == 0 || m_nCount == 0)
        return;
    {
        const SArrayBinding binding(gl, m_nBuffer);
        gl->glVertexAttrib1f(ATTRIBUTE_OUTLINE, 0.0f);
        const GLsizei stride = GLsizei(sizeof(SFaceVertex));
        const struct
        {
            GLuint location;
            GLint components;
            size_t offset;
        } attributes[] = {{ATTRIBUTE_POSITION, 3, offsetof(SFaceVertex, position)},
                          {ATTRIBUTE_NORMAL, 3, offsetof(SFaceVertex, normal)},
                          {ATTRIBUTE_VALUE, 1, offsetof(SFaceVertex, value)},
                          {ATTRIBUTE_THRESHOLD, 3, offsetof(SFaceVertex, threshold)}};
        for (const auto& a : attributes) {
            gl->glVertexAttribPointer(a.location, a.components, GL_FLOAT, GL_FALSE, stride,
                                      reinterpret_cast<const void*>(a.offset));
            gl->glEnableVertexAttribArray(a.location);
        }
        gl->glDrawArrays(GL_TRIANGLES, 0, GLsizei(m_nCount));
        for (const auto& a : attributes)
            gl->glDisableVertexAttribArray(a.location);
    }
    gl->glVertexAttrib3f(ATTRIBUTE_NORMAL, m_last[0], m_last[1], m_last[2]);
    gl->glVertexAttrib1f(ATTRIBUTE_VALUE, m_last[3]);
    gl->glVertexAttrib3f(ATTRIBUTE_THRESHOLD, m_last[4], m_last[5], m_last[6]);
}

void CFaceBuffer::release()
{
    m_nCount = 0;
    m_nCapacity = 0;
    if (m_nBuffer == 0)
        return;
    if (QOpenGLFunctions_2_1* gl = legacyGL())
        gl->glDeleteBuffers(1, &m_nBuffer);
    m_nBuffer = 0;
}
