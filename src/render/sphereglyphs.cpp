// Unit-sphere meshes and the two ways of drawing many spheres: a compiled
// display list replayed per sphere, or pre-transformed batches.
#include "render/sphereglyphs.h"

#include "render/buffersize.h"
#include "render/shadermanager.h"
#include "render/surfaceshaderprogram.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLFunctions_2_1>

#include <cmath>
#include <cstring>

namespace
{
// Index 0 is the coarse level and 1 the detailed one, here and in the other two-element arrays.
SSphereGlyphMesh s_meshes[2];
GLuint s_lists[2] = {0, 0};
SSphereGlyphStats s_stats;
// Kept between calls so that its memory is reused. The batch arrays are shared by all callers,
// which is why drawing must stay on one thread.
QVector<float> s_batchVertices;
// The indices of a full batch per detail level, built once: every batch
// draws the same triangles of its own spheres, a shorter one the first of
// them.
QVector<quint32> s_batchIndices[2];
// The mesh at the radius of the last batched call: a sphere's vertices are
// this block moved to its centre.
QVector<float> s_scaledMesh;
// One float per vertex, because a vertex array advances with each vertex and not with each sphere.
QVector<float> s_batchValues;

void buildMesh(SSphereGlyphMesh& mesh, int segments, int bands)
{
    // The first column is repeated at the end to close the seam, and each pole is a whole row of
    // equal points. The coarse level has 13 * 7 = 91 vertices, the detailed one 25 * 17 = 425.
    mesh.vertexCount = (segments + 1) * (bands + 1);
    mesh.vertices.resize(mesh.vertexCount * 6);
    float* v = mesh.vertices.data();
    for (int i = 0; i <= bands; ++i) {
        // Runs from -pi/2 to pi/2. The cast keeps the division from being an integer one: band 3
        // of 6 gives 0, the equator.
        const double phi = (double(i) / bands - 0.5) * M_PI;
        for (int j = 0; j <= segments; ++j) {
            const double lambda = j * 2.0 * M_PI / segments;
            const float p[3] = {float(std::cos(lambda) * std::cos(phi)), float(std::sin(phi)),
                                float(std::sin(lambda) * std::cos(phi))};
            for (int k = 0; k < 3; ++k) {
                v[k] = p[k];
                v[3 + k] = p[k];
            }
            v += 6;
        }
    }
    mesh.indices.clear();
    mesh.indices.reserve(6 * segments * bands);
    for (int i = 0; i < bands; ++i) {
        for (int j = 0; j < segments; ++j) {
            // The first corner of the cell; segments + 1 further on lies the same column of the
            // next row. With 12 segments, i = 1 and j = 2 give a = 15 and the triangles 15, 28, 29
            // and 15, 29, 16.
            const quint32 a = quint32(i * (segments + 1) + j);
            const quint32 s = quint32(segments);
            mesh.indices << a << a + s + 1 << a + s + 2 << a << a + s + 2 << a + 1;
        }
    }
}
// Repeats the mesh's indices for a full batch, each copy shifted by the vertices of the spheres
// before it. Later calls return the same array, so it must not depend on the number of centres.
const QVector<quint32>& batchIndices(const SSphereGlyphMesh& mesh, bool detailed)
{
    QVector<quint32>& indices = s_batchIndices[detailed ? 1 : 0];
    if (indices.isEmpty()) {
        indices.resize(
            CBufferSize::count<quint32>("sphere indices", {SphereGlyphListLimit, mesh.indices.size()}));
        quint32* ix = indices.data();
        for (qint64 k = 0; k < SphereGlyphListLimit; ++k) {
            // Sphere 2 of the coarse mesh starts at vertex 182. A full detailed batch has 4096 *
            // 425 = 1740800 vertices, which is why the indices need 32 bits.
            const quint32 base = quint32(k * mesh.vertexCount);
            for (quint32 index : mesh.indices)
                *ix++ = index + base;
        }
    }
    return indices;
}
} // namespace

const SSphereGlyphMesh& sphereGlyphMesh(bool detailed)
{
    SSphereGlyphMesh& mesh = s_meshes[detailed ? 1 : 0];
    if (mesh.vertexCount == 0) {
        if (detailed)
            buildMesh(mesh, 24, 16);
        else
            buildMesh(mesh, 12, 6);
    }
    return mesh;
}

bool sphereGlyphMeshBuilt(bool detailed)
{
    return s_meshes[detailed ? 1 : 0].vertexCount != 0;
}

// Returned by reference, so a caller can also reset the counters.
SSphereGlyphStats& sphereGlyphStats()
{
    return s_stats;
}

void drawSphereGlyphs(const QVector<DVector3D>& centres, const float* values, bool detailed, double radius)
{
    if (centres.isEmpty())
        return;
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context)
        return;
    // Glyphs are never outline: an outline flag left current by the lines
    // drawn before would give them the outline colour.
    context->functions()->glVertexAttrib1f(ATTRIBUTE_OUTLINE, 0.0f);
    const SSphereGlyphMesh& mesh = sphereGlyphMesh(detailed);
    auto* program = dynamic_cast<CSurfaceShaderProgram*>(ShaderManager()->getShader(SHADER_SURFACE));
    QOpenGLFunctions_2_1* legacy = context->versionFunctions<QOpenGLFunctions_2_1>();

    // Without the surface program or the 2.1 functions even a small call takes the batch path
    // below.
    if (centres.size() <= SphereGlyphListLimit && program && legacy) {
        legacy->initializeOpenGLFunctions();
        GLuint& list = s_lists[detailed ? 1 : 0];
        // A stored name that the current context does not know as a list is compiled again.
        if (list == 0 || !legacy->glIsList(list)) {
            list = legacy->glGenLists(1);
            legacy->glNewList(list, GL_COMPILE);
            legacy->glBegin(GL_TRIANGLES);
            for (quint32 index : mesh.indices) {
                const float* v = mesh.vertices.constData() + 6 * index;
                // The normal goes before the vertex, since glVertex emits with the attributes
                // current at that moment. No value is recorded, so the one set before each replay
                // applies to the whole sphere.
                legacy->glVertexAttrib3f(ATTRIBUTE_NORMAL, v[3], v[4], v[5]);
                legacy->glVertex3f(v[0], v[1], v[2]);
            }
            legacy->glEnd();
            legacy->glEndList();
        }
        ++s_stats.listPathCalls;
        const QMatrix4x4 kept = program->getModelMatrix();
        const float keptValue = program->getValueAttribute();
        for (int k = 0; k < centres.size(); ++k) {
            const DVector3D& c = centres.at(k);
            // Each sphere starts from the caller's matrix, not from the previous sphere's. The
            // vertex is scaled first and then moved: radius 0.5 and centre (10, 0, 0) take (1, 0,
            // 0) to (10.5, 0, 0).
            QMatrix4x4 model = kept;
            model.translate(float(c.x), float(c.y), float(c.z));
            model.scale(float(radius));
            program->setModelMatrix(model);
            if (values)
                program->setValueAttribute(values[k]);
            legacy->glCallList(list);
        }
        // The caller goes on drawing with the matrix and value it had set.
        program->setModelMatrix(kept);
        if (values)
            program->setValueAttribute(keptValue);
        return;
    }

    QOpenGLFunctions* gl = context->functions();
    // Client-side arrays: no buffer may be bound while the pointers are given.
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    // With an element buffer bound, the index pointer would be read as an offset into that buffer.
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    const qint32 perSphere = mesh.vertexCount;
    const QVector<quint32>& indices = batchIndices(mesh, detailed);
    const float scale = float(radius);
    s_scaledMesh = mesh.vertices;
    // Only the first three floats of each vertex are scaled; the normals keep unit length.
    for (qint32 n = 0; n < perSphere; ++n)
        for (int a = 0; a < 3; ++a)
            s_scaledMesh[6 * n + a] = mesh.vertices[6 * n + a] * scale;
    const size_t sphereBytes = size_t(perSphere) * 6 * sizeof(float);
    // 10000 centres make batches of 4096, 4096 and 1808 spheres.
    for (qint64 first = 0; first < centres.size(); first += SphereGlyphListLimit) {
        const qint64 count = qMin<qint64>(SphereGlyphListLimit, centres.size() - first);
        // A batch of at most SphereGlyphListLimit spheres of a fixed mesh:
        // far within what an array holds, so this draw never throws.
        s_batchVertices.resize(CBufferSize::count<float>("sphere vertices", {count, perSphere, 6}));
        if (values)
            s_batchValues.resize(CBufferSize::count<float>("sphere values", {count, perSphere}));
        float* v = s_batchVertices.data();
        for (qint64 k = 0; k < count; ++k) {
            const DVector3D& c = centres.at(int(first + k));
            const float centre[3] = {float(c.x), float(c.y), float(c.z)};
            std::memcpy(v, s_scaledMesh.constData(), sphereBytes);
            for (qint32 n = 0; n < perSphere; ++n, v += 6) {
                v[0] += centre[0];
                v[1] += centre[1];
                v[2] += centre[2];
            }
            if (values)
                std::fill_n(s_batchValues.data() + k * perSphere, perSphere, values[first + k]);
        }
        gl->glEnableVertexAttribArray(ATTRIBUTE_POSITION);
        // The stride of 24 bytes is six floats, and the normals start three floats in. The
        // pointers are given again for each batch, as a resize may move the arrays.
        gl->glVertexAttribPointer(ATTRIBUTE_POSITION, 3, GL_FLOAT, GL_FALSE, 24, s_batchVertices.constData());
        gl->glEnableVertexAttribArray(ATTRIBUTE_NORMAL);
        gl->glVertexAttribPointer(ATTRIBUTE_NORMAL, 3, GL_FLOAT, GL_FALSE, 24, s_batchVertices.constData() + 3);
        if (values) {
            gl->glEnableVertexAttribArray(ATTRIBUTE_VALUE);
            gl->glVertexAttribPointer(ATTRIBUTE_VALUE, 1, GL_FLOAT, GL_FALSE, 4, s_batchValues.constData());
        }
        // Client arrays are read during this call, so the next batch may overwrite them.
        gl->glDrawElements(GL_TRIANGLES, GLsizei(count * mesh.indices.size()), GL_UNSIGNED_INT,
                           indices.constData());
        ++s_stats.batchDraws;
    }
    // Left enabled, these arrays would be read by later draws that supply no pointers of their
    // own.
    gl->glDisableVertexAttribArray(ATTRIBUTE_POSITION);
    gl->glDisableVertexAttribArray(ATTRIBUTE_NORMAL);
    if (values)
        gl->glDisableVertexAttribArray(ATTRIBUTE_VALUE);
}
