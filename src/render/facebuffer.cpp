// The faces of a triangle surface in one shared GL buffer object.
#include "render/facebuffer.h"

#include "render/drawable.h"
#include "render/internal/markerhelpers.h"
#include "render/surfaceshaderprogram.h"
#include "variables/internal/pointchunks.h"

#include <QOpenGLFunctions_2_1>

#include <algorithm>
#include <cstddef>
#include <utility>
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

// The most vertices one draw call reads (a multiple of 6: whole triangles
// and whole segments), some 640 MB of them.
qint64 g_drawRun = CFaceBuffer::kDrawRun;

void put(float* out, const DVector3D& v)
{
    out[0] = float(v.x);
    out[1] = float(v.y);
    out[2] = float(v.z);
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

template <typename Fill>
bool CFaceBuffer::store(qint64 count, unsigned int mode, Fill fill)
{
    m_nCount = 0;
    QOpenGLFunctions_2_1* gl = legacyGL();
    if (!gl)
        return false;
    if (m_nBuffer == 0)
        gl->glGenBuffers(1, &m_nBuffer);
    const SArrayBinding binding(gl, m_nBuffer);
    const GLsizeiptr bytes = GLsizeiptr(count) * GLsizeiptr(sizeof(SFaceVertex));
    // The storage is kept while the vertices fit it: a surface that changes
    // on every frame would otherwise have fresh memory handed out (and
    // touched page by page) each time.
    if (bytes > m_nCapacity || bytes < m_nCapacity / 4) {
        // Errors left from before are not this allocation's.
        while (gl->glGetError() != GL_NO_ERROR) {
        }
        m_nCapacity = bytes + bytes / 4;
        gl->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_nCapacity), nullptr, GL_STATIC_DRAW);
        // Storage the driver could not give (a surface of tens of millions
        // of triangles) is never drawn from: nothing is drawn.
        if (gl->glGetError() != GL_NO_ERROR) {
            m_nCapacity = 0;
            gl->glBufferData(GL_ARRAY_BUFFER, 0, nullptr, GL_STATIC_DRAW);
            return false;
        }
    }
    m_nMode = mode;
    if (count == 0)
        return true;
    // Converted on threads of their own when there are many, written
    // straight into the buffer's storage where the driver lends it; through
    // a staging copy otherwise, or when the mapping lost the data.
    auto write = [&](SFaceVertex* out) {
        PointChunks::run(count, 0, 65536, [=](qint64 first, qint64 end) { fill(first, end, out + first); });
    };
    bool written = false;
    if (void* mapped = gl->glMapBuffer(GL_ARRAY_BUFFER, GL_WRITE_ONLY)) {
        write(static_cast<SFaceVertex*>(mapped));
        written = gl->glUnmapBuffer(GL_ARRAY_BUFFER) == GL_TRUE;
    }
    SFaceVertex last;
    if (!written) {
        std::vector<SFaceVertex> staging(static_cast<size_t>(count));
        write(staging.data());
        gl->glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, staging.data());
        last = staging.back();
    } else {
        fill(count - 1, count, &last);
    }
    std::copy(last.normal, last.normal + 3, m_last);
    m_last[3] = last.value;
    std::copy(last.threshold, last.threshold + 3, m_last + 4);
    m_nCount = count;
    return true;
}

bool CFaceBuffer::upload(qint64 count, const QVector<DVector3D>& positions, const QVector<DVector3D>& normals,
                         const QVector<float>& values, const QVector<DVector3D>& thresholds)
{
    if (!fits(count, positions, normals, values, thresholds)) {
        m_nCount = 0;
        return false;
    }
    const DVector3D* p = positions.constData();
    const DVector3D* n = normals.constData();
    const float* f = values.constData();
    const DVector3D* t = thresholds.constData();
    return store(count, GL_TRIANGLES, [=](qint64 first, qint64 end, SFaceVertex* out) {
        for (qint64 i = first; i < end; ++i) {
            SFaceVertex& v = out[i - first];
            put(v.position, p[i]);
            put(v.normal, n[i]);
            v.value = f[i];
            put(v.threshold, t[i]);
        }
    });
}

bool CFaceBuffer::fitsLines(const QVector<unsigned int>& indices, const QVector<DVector3D>& positions,
                            const QVector<float>& values, const QVector<DVector3D>& thresholds)
{
    const qint64 n = positions.size();
    if (indices.size() % 2 != 0 || values.size() < n || thresholds.size() < n)
        return false;
    return std::all_of(indices.cbegin(), indices.cend(), [n](unsigned int i) { return qint64(i) < n; });
}

const std::vector<unsigned int>& CFaceBuffer::distinctSegments(const unsigned int* indices, qint64 count,
                                                               const int* points, int pointCount)
{
    // Each segment of two numbered points joins the row of its lower point,
    // the rows filled backwards from their ends so that each lists its
    // segments in order; a segment repeats an earlier one when one before it
    // in its row has the same higher point. Long lists are split on threads:
    // the segments for their ends, the points for their rows.
    m_segmentLow.resize(size_t(count));
    m_segmentHigh.resize(size_t(count));
    int* low = m_segmentLow.data();
    int* high = m_segmentHigh.data();
    const QVector<PointChunks::Chunk> chunks = PointChunks::plan(count, 0, 32768);
    PointChunks::runChunks(chunks, [=](int, qint64 first, qint64 end) {
        for (qint64 s = first; s < end; ++s) {
            int a = points[indices[2 * s]], b = points[indices[2 * s + 1]];
            if (b < a)
                std::swap(a, b);
            low[s] = a;
            high[s] = b;
        }
    });
    CPointNumbers::groupByPoint(m_segmentLow, pointCount, m_rowStart, m_segmentsAtPoint);
    m_repeated.assign(size_t(count), 0);
    char* repeated = m_repeated.data();
    const int* rowStart = m_rowStart.data();
    const int* atPoint = m_segmentsAtPoint.data();
    PointChunks::run(pointCount, 0, 16384, [=](qint64 firstPoint, qint64 endPoint) {
        for (qint64 p = firstPoint; p < endPoint; ++p) {
            const int* row = atPoint + rowStart[p];
            const int size = rowStart[p + 1] - rowStart[p];
            for (int i = 1; i < size; ++i)
                for (int j = 0; j < i; ++j)
                    if (high[row[j]] == high[row[i]]) {
                        repeated[row[i]] = 1;
                        break;
                    }
        }
    });
    // The kept pairs, each share of the segments writing its own from where
    // the shares before it end.
    std::vector<qint64> keptBefore(size_t(chunks.size()) + 1, 0);
    qint64* before = keptBefore.data();
    PointChunks::runChunks(chunks, [=](int c, qint64 first, qint64 end) {
        before[c + 1] = std::count(repeated + first, repeated + end, char(0));
    });
    for (int c = 0; c < chunks.size(); ++c)
        before[c + 1] += before[c];
    m_distinct.resize(size_t(2 * before[chunks.size()]));
    unsigned int* kept = m_distinct.data();
    PointChunks::runChunks(chunks, [=](int c, qint64 first, qint64 end) {
        unsigned int* out = kept + 2 * before[c];
        for (qint64 s = first; s < end; ++s)
            if (!repeated[s]) {
                *out++ = indices[2 * s];
                *out++ = indices[2 * s + 1];
            }
    });
    return m_distinct;
}

bool CFaceBuffer::uploadLines(const QVector<unsigned int>& indices, const QVector<DVector3D>& positions,
                              const QVector<float>& values, const QVector<DVector3D>& thresholds,
                              const QVector<qint64>* pointKeys, double chordTolerance)
{
    if (!fitsLines(indices, positions, values, thresholds)) {
        m_nCount = 0;
        return false;
    }
    const unsigned int* e = indices.constData();
    const DVector3D* p = positions.constData();
    const float* f = values.constData();
    const DVector3D* t = thresholds.constData();
    auto vertex = [=](unsigned int i, SFaceVertex& v) {
        put(v.position, p[i]);
        v.normal[0] = v.normal[1] = 0.0f;
        v.normal[2] = 1.0f;
        v.value = f[i];
        put(v.threshold, t[i]);
    };
    const bool merge = pointKeys && pointKeys->size() == positions.size() && !indices.isEmpty();
    if (!merge) {
        return store(indices.size(), GL_LINES, [=](qint64 first, qint64 end, SFaceVertex* out) {
            for (qint64 k = first; k < end; ++k)
                vertex(e[k], out[k - first]);
        });
    }
    const std::vector<int>& points = m_numbers.number(pointKeys->constData(), positions.size());
    const std::vector<unsigned int>& kept =
        distinctSegments(e, indices.size() / 2, points.data(), m_numbers.pointCount());
    const unsigned int* pairs = kept.data();
    qint64 count = qint64(kept.size());
    if (chordTolerance > 0.0) {
        const std::vector<unsigned int>& simplified = m_chords.simplifyNumbered(
            pairs, count / 2, p, points.data(), m_numbers.pointCount(), chordTolerance);
        pairs = simplified.data();
        count = qint64(simplified.size());
    }
    const bool stored = store(count, GL_LINES, [=](qint64 first, qint64 end, SFaceVertex* out) {
        for (qint64 k = first; k < end; ++k)
            vertex(pairs[k], out[k - first]);
    });
    if (!stored)
        return false;
    // What is left behind is the last vertex of the whole list, as the
    // compiled list of every segment leaves it.
    SFaceVertex last;
    vertex(e[indices.size() - 1], last);
    std::copy(last.normal, last.normal + 3, m_last);
    m_last[3] = last.value;
    std::copy(last.threshold, last.threshold + 3, m_last + 4);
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
        for (const auto& a : attributes)
            gl->glEnableVertexAttribArray(a.location);
        // In runs of whole triangles (or segments), each from its own
        // offset: the drivers index a draw's vertices with 32-bit offsets
        // (llvmpipe reads past its storage where a run passes 2 GB).
        for (qint64 first = 0; first < m_nCount; first += g_drawRun) {
            for (const auto& a : attributes)
                gl->glVertexAttribPointer(a.location, a.components, GL_FLOAT, GL_FALSE, stride,
                                          reinterpret_cast<const void*>(size_t(first) * stride + a.offset));
            gl->glDrawArrays(GLenum(m_nMode), 0, GLsizei(std::min(g_drawRun, m_nCount - first)));
        }
        for (const auto& a : attributes)
            gl->glDisableVertexAttribArray(a.location);
    }
    gl->glVertexAttrib3f(ATTRIBUTE_NORMAL, m_last[0], m_last[1], m_last[2]);
    gl->glVertexAttrib1f(ATTRIBUTE_VALUE, m_last[3]);
    gl->glVertexAttrib3f(ATTRIBUTE_THRESHOLD, m_last[4], m_last[5], m_last[6]);
}

void CFaceBuffer::setDrawRun(qint64 vertices)
{
    g_drawRun = vertices >= 6 ? vertices / 6 * 6 : kDrawRun;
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
