// Surfaces, index lists, picking items, upload and drawing shared by the phantom shapes.
#include "render/phantomdrawable.h"

#include "core/preferences.h"
#include "render/buffersize.h"
#include "render/glpoint.h"
#include "render/shadermanager.h"
#include "render/surfacerawmodel.h"
#include "render/surfaceshaderprogram.h"
#include "simulation/item.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_2_1>

#include <cfloat>
#include <cmath>

namespace
{
QOpenGLFunctions_2_1* legacy()
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? context->versionFunctions<QOpenGLFunctions_2_1>() : nullptr;
}

DVector3D cross(const DVector3D& a, const DVector3D& b)
{
    return DVector3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

double squaredLength(const DVector3D& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

// A NaN time equals nothing, not even another NaN, so a phantom whose time code was never set
// counts as out of date.
bool sameTime(double a, double b) { return !std::isnan(a) && !std::isnan(b) && a == b; }
} // namespace

// The per-surface containers are sized before the first refresh. Virtual calls made from here
// reach this class's overrides at most, not those of a derived shape, whose part does not exist
// yet.
CPhantomDrawable::CPhantomDrawable(qint64 simulationId, qint64 viewId, qint64 itemId, qint64 surfaceCount)
    : CDrawable(SHADER_SURFACE, simulationId, viewId, itemId)
{
    m_nSurfaceCount = surfaceCount;
    resizeSurfaces(surfaceCount);
    refresh();
    // Assigned directly first, so that setDisplayType below sees a change from outline to
    // wireframe whatever the member held before.
    m_eDisplayType = DISPLAY_OUTLINE;
    setDisplayType(DISPLAY_WIREFRAME);
    refresh();
}

CPhantomDrawable::~CPhantomDrawable()
{
    // Destroying the raw models releases their GL buffers, so it is done with a context. The clear
    // after it does nothing when this one ran, and drops the objects when it could not.
    if (!m_rawModels.empty())
        runWithGLContext([this] { m_rawModels.clear(); });
    m_rawModels.clear();
}

// Keeps the per-surface containers at one length, since the rest of the class indexes them all
// with the same s. A negative count gives empty containers, and the loops over m_nSurfaceCount
// then do not run.
void CPhantomDrawable::resizeSurfaces(qint64 count)
{
    const int n = int(qMax<qint64>(count, 0));
    m_vertices.resize(n);
    m_normals.resize(n);
    m_outlineMarks.resize(n);
    m_wireframeIndices.resize(n);
    m_shadedIndices.resize(n);
    m_outlineIndices.resize(n);
    // Shrinking destroys models and so wants the context; growing just adds null entries, which
    // need none.
    if (size_t(n) < m_rawModels.size())
        runWithGLContext([this, n] { m_rawModels.resize(size_t(n)); });
    // Without any context the buffers died with it; only the objects go.
    m_rawModels.resize(size_t(n));
    // Fills the entries added by growing. Every entry must be non-null, because isPrepareArrays
    // and the draw code dereference them without a test.
    for (auto& model : m_rawModels)
        if (!model)
            model = std::make_unique<CSurfaceRawModel>();
}

void CPhantomDrawable::setSurfaceCount(qint64 count)
{
    m_nSurfaceCount = count;
    resizeSurfaces(count);
    refresh();
}

// i and j count from 1 and s from 0, as in the loops of prepareRawModelGeometry. The point starts
// at the origin, which is what a getPoint that writes nothing would give.
DVector3D CPhantomDrawable::getSurfacePoint(qint64 i, qint64 j, qint64 s) const
{
    double p[3] = {0.0, 0.0, 0.0};
    getPoint(p, i, j, s);
    return DVector3D(p[0], p[1], p[2]);
}

// A missing simulation or item is no error here: the default transform comes back. Otherwise the
// grid transform is written straight into m_matrix, so the GL matrix and the identity flag have to
// be brought in line with it afterwards, in this order.
CTransform CPhantomDrawable::getModelTransform() const
{
    CTransform transform;
    ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    if (!simulation)
        return transform;
    CItem* item = simulation->getItem(m_nItemId, -1);
    if (!item)
        return transform;
    transform.m_matrix = item->getGridTransform();
    transform.updateGLMatrix();
    transform.m_bIdentity = transform.m_matrix.isIdentity();
    return transform;
}

// The position is left as the caller had it when point is null. Every other output is overwritten:
// index zero, empty labels, and DBL_MAX in place of a value.
void CPhantomDrawable::getGLIdPoint(CGLPoint* point, DVector3D& position, IVector3D& index, QString& label,
                                    double& value, QString& valueLabel)
{
    if (point)
        position = DVector3D(point->m_dPosition[0], point->m_dPosition[1], point->m_dPosition[2]);
    index = IVector3D(0, 0, 0);
    label.clear();
    value = DBL_MAX;
    valueLabel.clear();
}

bool CPhantomDrawable::useDisplayLists() { return Preferences()->m_bUseDisplayLists; }

CSurfaceShaderProgram* CPhantomDrawable::surfaceProgram(Shader_e kind)
{
    return dynamic_cast<CSurfaceShaderProgram*>(ShaderManager()->getShader(kind));
}

// Answers whether prepareArrays has work, and must test the same conditions as it does: a raw
// model that wants to be recreated (not asked when display lists are in use), a changed time code,
// or geometry not yet marked prepared.
bool CPhantomDrawable::isPrepareArrays() const
{
    if (!useDisplayLists())
        for (const auto& model : m_rawModels)
            if (model->IsReCreate())
                return true;
    if (!sameTime(SimulationManager()->getSimulationTimeCode(m_nViewId, m_nSimulationId, false), m_dTimeCode))
        return true;
    return !m_bGeometryPrepared;
}

void CPhantomDrawable::prepareArrays()
{
    const double time = SimulationManager()->getSimulationTimeCode(m_nViewId, m_nSimulationId, false);
    bool recreate = false;
    if (!useDisplayLists())
        for (const auto& model : m_rawModels)
            if (model->IsReCreate()) {
                recreate = true;
                break;
            }
    // The time code is recorded after the refresh, so that the next isPrepareArrays compares with
    // the time this geometry stands for.
    if (!sameTime(time, m_dTimeCode) || recreate) {
        refresh();
        m_dTimeCode = time;
    }
    // The flag is not set here but in Draw, once the lists or buffers have been filled from these
    // arrays. Until such a draw, each call computes the arrays again.
    if (!m_bGeometryPrepared)
        prepareRawModelGeometry();
}

// Vertices are numbered row by row, r * J + c from zero, and each grid cell gives two triangles
// that share its diagonal from v to w + 1. For I = 2, J = 3 the first cell has v = 0, w = 3 and
// gives 1 4 0 and 3 4 0; the two cells make 12 indices. A single row or column has no cell and
// gives an empty list.
QVector<unsigned int> CPhantomDrawable::shadedIndices(qint64 I, qint64 J)
{
    QVector<unsigned int> out;
    if (I < 2 || J < 2)
        return out;
    out.resize(CBufferSize::count<unsigned int>("shaded indices", {6, I - 1, J - 1}));
    unsigned int* at = out.data();
    for (qint64 r = 0; r + 1 < I; ++r)
        for (qint64 c = 0; c + 1 < J; ++c) {
            const unsigned int v = unsigned(r * J + c);
            const unsigned int w = unsigned(v + J);
            at[0] = v + 1;
            at[1] = w + 1;
            at[2] = v;
            at[3] = w;
            at[4] = w + 1;
            at[5] = v;
            at += 6;
        }
    return out;
}

// Covers every row and column edge of the grid with one unbroken line strip, passing over some
// edges twice instead of jumping. For I = 2, J = 3 the strip is 0 1 2 5 4 3 for the rows, 0 for
// the way back up, then 1 4 and 5 2 for the remaining columns: 11 entries, which is 2 * 2 * 3 - 1.
QVector<unsigned int> CPhantomDrawable::wireframeIndices(qint64 I, qint64 J)
{
    QVector<unsigned int> out;
    if (I < 1 || J < 1)
        return out;
    // Every row, back up the last column, then the other columns: 2 I J - 1.
    out.resize(CBufferSize::count<unsigned int>("wireframe indices", {2, I, J}) - 1);
    unsigned int* at = out.data();
    // Even rows run forward and odd rows backward, so that each row starts in the column where the
    // one before ended and the step between them is a real grid edge.
    for (qint64 r = 0; r < I; ++r)
        for (qint64 k = 0; k < J; ++k)
            *at++ = unsigned(r * J + (r % 2 == 0 ? k : J - 1 - k));
    // The column where the last row ended: the last one when that row ran forward, else the first.
    // Climbing it brings the strip back to row 0, so the next column has to start downward.
    const qint64 endColumn = ((I - 1) % 2 == 0) ? J - 1 : 0;
    for (qint64 r = I - 2; r >= 0; --r)
        *at++ = unsigned(r * J + endColumn);
    // The next column runs down, the one after up, and so on.
    const qint64 step = endColumn == 0 ? 1 : -1;
    bool down = true;
    for (qint64 c = endColumn + step; c >= 0 && c < J; c += step, down = !down)
        for (qint64 k = 0; k < I; ++k)
            *at++ = unsigned((down ? k : I - 1 - k) * J + c);
    // The entries are written through a bare pointer, so a change to any of the loops must keep
    // their sum equal to the size reserved above.
    Q_ASSERT(at == out.data() + out.size());
    return out;
}

// Walks the border once around and ends on the vertex it began with, which closes the strip. For I
// = 2, J = 3 it gives 0 1 2 5 4 3 0. Each side leaves out the corner already written, so the
// length is 2I + 2J - 3 and the reserve is slightly larger. A single row runs forth and back.
QVector<unsigned int> CPhantomDrawable::outlineIndices(qint64 I, qint64 J)
{
    QVector<unsigned int> out;
    if (I < 1 || J < 1)
        return out;
    out.reserve(CBufferSize::count<unsigned int>("outline indices", {2 * I + 2 * J}));
    for (qint64 c = 0; c < J; ++c)
        out << unsigned(c);
    for (qint64 r = 1; r < I; ++r)
        out << unsigned(r * J + J - 1);
    for (qint64 c = J - 2; c >= 0; --c)
        out << unsigned((I - 1) * J + c);
    for (qint64 r = I - 2; r >= 0; --r)
        out << unsigned(r * J);
    return out;
}

// Ranges are half open, and neighbours share one entry so that the segment across the break is
// still drawn. For n = 10 and limit 4 they are 0 to 5, 4 to 9 and 8 to 10; a range can thus hold
// limit + 1 entries.
QVector<QPair<qint64, qint64>> CPhantomDrawable::stripBatches(qint64 n, qint64 limit)
{
    QVector<QPair<qint64, qint64>> out;
    if (n <= 0 || limit <= 0)
        return out;
    for (qint64 b = 0; b <= n / limit; ++b) {
        const qint64 first = b * limit;
        const qint64 end = qMin((b + 1) * limit + 1, n);
        // Drops the empty last range that arises when n is a multiple of limit: n = 4 with limit 4
        // would add 4 to 4.
        if (first < end)
            out.append(qMakePair(first, end));
    }
    return out;
}

QVector<QPair<qint64, qint64>> CPhantomDrawable::primitiveBatches(qint64 n, qint64 limit, qint64 size)
{
    QVector<QPair<qint64, qint64>> out;
    if (n <= 0 || limit <= 0 || size <= 0)
        return out;
    // The limit is rounded down to whole primitives, so that none is cut by a break: limit 8 with
    // size 3 steps by 6. A limit below size still steps by size, which also keeps the step above
    // zero and lets the loop end.
    const qint64 step = qMax(size, limit - limit % size);
    for (qint64 first = 0; first < n; first += step)
        out.append(qMakePair(first, qMin(first + step, n)));
    return out;
}

// Points and shading are drawn with the outline mark at 0 for every vertex, although the model's
// array holds 1 along the border. The array is switched on again afterwards because the line draws
// that may follow on the same model read it.
void CPhantomDrawable::drawWithoutOutlineMarks(CSurfaceRawModel* model, const std::function<void()>& draw)
{
    // A disabled array reads the attribute's current value instead.
    model->glDisableVertexAttribArray(ATTRIBUTE_OUTLINE);
    model->glVertexAttrib1f(ATTRIBUTE_OUTLINE, 0.0f);
    draw();
    // Only an uploaded array is switched back on: an enabled location
    // without a buffer would be read from client memory.
    if (model->m_attributeLocationList.contains(ATTRIBUTE_OUTLINE))
        model->glEnableVertexAttribArray(ATTRIBUTE_OUTLINE);
}

// Computes everything the draw code uses, without touching GL: first the bounding box over all
// surfaces, then for each surface its vertices, marks, normals, index lists and picking items. The
// lists and buffers are later filled from these arrays, so this must run before Draw builds them.
void CPhantomDrawable::prepareRawModelGeometry()
{
    const CTransform transform = getModelTransform();
    m_modelMatrix = transform.m_shaderMatrix;
    // The box starts inside out, so that the first vertex taken into it sets both corners. With no
    // points at all it stays that way.
    m_boxMinimum = DVector3D(DBL_MAX, DBL_MAX, DBL_MAX);
    m_boxMaximum = DVector3D(-DBL_MAX, -DBL_MAX, -DBL_MAX);
    for (qint64 s = 0; s < m_nSurfaceCount; ++s) {
        const qint64 I = getImax(s), J = getJmax(s);
        for (qint64 i = 1; i <= I; ++i)
            for (qint64 j = 1; j <= J; ++j) {
                const DVector3D p = getSurfacePoint(i, j, s);
                const double xyz[3] = {p.x, p.y, p.z};
                addVertex(xyz);
            }
    }
    double low[3] = {m_boxMinimum.x, m_boxMinimum.y, m_boxMinimum.z};
    double high[3] = {m_boxMaximum.x, m_boxMaximum.y, m_boxMaximum.z};
    // The corners are copied back from low and high after this call, so the members and the node's
    // bounds below hold the same values, including whatever updateLimit changes in them.
    updateLimit(transform, low, high);
    m_boxMinimum = DVector3D(low[0], low[1], low[2]);
    m_boxMaximum = DVector3D(high[0], high[1], high[2]);
    m_glNode.clearData();
    m_glNode.setBounds(low, high);

    const bool outlines = m_bDrawOutlines;
    const bool shaded = m_bDrawShaded;
    const qint64 pickId[3] = {1, 1, 1};
    for (qint64 s = 0; s < m_nSurfaceCount; ++s) {
        // A negative count is taken as zero here; the surface then gets empty arrays, and
        // updateRawModelGeometry marks its model as not ready.
        const qint64 I = qMax<qint64>(getImax(s), 0), J = qMax<qint64>(getJmax(s), 0);
        QVector<DVector3D>& vertices = m_vertices[int(s)];
        QVector<DVector3D>& normals = m_normals[int(s)];
        QVector<float>& marks = m_outlineMarks[int(s)];
        const int n = CBufferSize::count<DVector3D>("phantom vertices", {I, J});
        vertices.resize(n);
        normals.resize(n);
        marks.resize(n);
        qint64 k = 0;
        for (qint64 i = 1; i <= I; ++i) {
            // The first column lies on the border in every row, so its points are computed and
            // marked in all display modes.
            vertices[int(k)] = getSurfacePoint(i, 1, s);
            marks[int(k)] = 1.0f;
            ++k;
            for (qint64 j = 2; j <= J; ++j, ++k) {
                // An outline needs no inner points, and this saves computing them. k still
                // advances in the loop header, so the points that follow keep the places r * J + c
                // that the index lists refer to.
                if (outlines && i > 1 && i < I && j < J)
                    continue;
                vertices[int(k)] = getSurfacePoint(i, j, s);
                // The mark is 1 on the border and 0 inside; j = 1 was handled above. In a grid of
                // 3 by 3 without outlines, the middle vertex, k = 4, alone gets 0.
                marks[int(k)] = (i == 1 || i == I || j == J) ? 1.0f : 0.0f;
            }
        }

        if (shaded && I >= 2 && J >= 2) {
            auto at = [&](qint64 r, qint64 c) { return vertices[int((r - 1) * J + (c - 1))]; };
            for (qint64 i = 1; i <= I; ++i)
                for (qint64 j = 1; j <= J; ++j) {
                    // Each vertex takes its normal from the one cell that starts at it; those in
                    // the last row or column have none and use the cell before. With I = 3, the
                    // vertices of rows 2 and 3 both use r = 2.
                    const qint64 r = qMin(i, I - 1), c = qMin(j, J - 1);
                    const DVector3D p00 = at(r, c), p01 = at(r, c + 1), p10 = at(r + 1, c), p11 = at(r + 1, c + 1);
                    const DVector3D a = (p10 - p00).normalized(), b = (p01 - p00).normalized();
                    const DVector3D d = (p10 - p11).normalized(), e = (p01 - p11).normalized();
                    // One normal from each of two opposite corners of the cell. The factors are
                    // ordered so that both point to the same side: on a flat unit cell with p10
                    // along x and p01 along y, both come out as +z, and their sum does not cancel.
                    DVector3D n1 = cross(a, b), n2 = cross(e, d);
                    // Where the edges at one corner collapse, as when a row shrinks to a point,
                    // its product is zero and says nothing about direction, so the other corner's
                    // normal is used for both.
                    if (squaredLength(n1) == 0.0)
                        n1 = n2;
                    if (squaredLength(n2) == 0.0)
                        n2 = n1;
                    normals[int((i - 1) * J + (j - 1))] = (n1 + n2).normalized();
                }
        } else {
            // Also a surface too thin to have cells: its normal cannot be derived.
            for (DVector3D& normal : normals)
                normal = DVector3D(0.0, 0.0, 1.0);
        }

        m_shadedIndices[int(s)] = shadedIndices(I, J);
        m_wireframeIndices[int(s)] = wireframeIndices(I, J);
        m_outlineIndices[int(s)] = outlineIndices(I, J);
        const QVector<unsigned int>& outline = m_outlineIndices[int(s)];
        const QVector<unsigned int>& wireframe = m_wireframeIndices[int(s)];

        // Hands one vertex to the picking items. All of them carry the same id, so a pick tells
        // the phantom's position but not which grid point was hit.
        auto feed = [&](unsigned int index, unsigned primitive) {
            const DVector3D& p = vertices[int(index)];
            const double xyz[3] = {p.x, p.y, p.z};
            addGLItem(xyz, pickId, primitive, transform, false);
        };
        resetGLItem();
        if (outlines) {
            // Feeds the outline from its end. The counter is signed, so an empty list starts at -1
            // and the loop is skipped.
            for (int e = outline.size() - 1; e >= 0; --e)
                feed(outline[e], 0);
        } else {
            for (int v = 0; v < vertices.size(); ++v)
                feed(unsigned(v), 0);
        }
        if (m_bDrawWireframe || outlines) {
            resetGLItem();
            // With outlines on, the pickable lines follow the border alone; otherwise they follow
            // the full wireframe strip.
            for (unsigned int index : (outlines ? outline : wireframe))
                feed(index, 3);
        }
        if (shaded) {
            resetGLItem();
            for (unsigned int index : m_shadedIndices[int(s)])
                feed(index, 4);
        }
    }
}

// Uploads what prepareRawModelGeometry left in the arrays and needs the current context. A surface
// without vertices is marked not ready, which makes drawSurfacesRaw pass over it.
void CPhantomDrawable::updateRawModelGeometry()
{
    for (qint64 s = 0; s < m_nSurfaceCount; ++s) {
        CSurfaceRawModel* model = m_rawModels[size_t(s)].get();
        const QVector<DVector3D>& vertices = m_vertices[int(s)];
        model->m_bReady = !vertices.isEmpty();
        if (!model->m_bReady)
            continue;
        const qint64 n = vertices.size();
        model->m_nVertexCount = n;
        // The stride of 24 bytes is three doubles, so DVector3D must hold x, y and z and nothing
        // else for the array to be read correctly.
        model->setVertexData(ATTRIBUTE_POSITION, 3, 24, n, vertices.constData(), GL_DOUBLE, GL_STATIC_DRAW);
        model->setVertexData(ATTRIBUTE_NORMAL, 3, 24, n, m_normals[int(s)].constData(), GL_DOUBLE, GL_STATIC_DRAW);
        model->setVertexData(ATTRIBUTE_OUTLINE, 1, 4, n, m_outlineMarks[int(s)].constData(), GL_FLOAT,
                             GL_STATIC_DRAW);
        if (!m_wireframeIndices[int(s)].isEmpty()) {
            model->setIndices(m_wireframeIndices[int(s)], SURFACE_INDICES_WIREFRAME);
            model->m_nWireframeCount = m_wireframeIndices[int(s)].size();
        }
        // Of the three lists, this one can be empty for a surface that has vertices: a single row
        // or column has no cells. The model then keeps its former indices and count, which is why
        // drawSurfacesRaw tests the list itself before drawing.
        if (!m_shadedIndices[int(s)].isEmpty()) {
            model->setIndices(m_shadedIndices[int(s)], SURFACE_INDICES_SHADED);
            model->m_nShadedCount = m_shadedIndices[int(s)].size();
        }
        if (!m_outlineIndices[int(s)].isEmpty()) {
            model->setIndices(m_outlineIndices[int(s)], SURFACE_INDICES_OUTLINE);
            model->m_nOutlineCount = m_outlineIndices[int(s)].size();
        }
    }
    m_bGeometryPrepared = true;
}

namespace
{
// Emits the entries of an index list in begin/end blocks of the strip limit:
// strips share an entry between blocks, triangles keep whole.
template <typename Before>
void emitBatches(CDrawable* drawable, QOpenGLFunctions_2_1* gl, GLenum mode, const QVector<unsigned int>& indices,
                 const QVector<DVector3D>& vertices, Before before)
{
    const auto batches = mode == GL_TRIANGLES ? CPhantomDrawable::primitiveBatches(indices.size(), g_nMaxStrip, 3)
                                              : CPhantomDrawable::stripBatches(indices.size(), g_nMaxStrip);
    for (const auto& batch : batches) {
        gl->glBegin(mode);
        for (qint64 e = batch.first; e < batch.second; ++e) {
            const unsigned int index = indices[int(e)];
            // A vertex takes the attributes that are current when it is sent, so the callback has
            // to set them before the position goes out.
            before(index);
            const DVector3D& p = vertices[int(index)];
            const double xyz[3] = {p.x, p.y, p.z};
            drawable->addGlVertex(xyz);
        }
        gl->glEnd();
    }
}

QVector<unsigned int> allVertices(qint64 n)
{
    QVector<unsigned int> out(static_cast<int>(n));
    for (int k = 0; k < out.size(); ++k)
        out[k] = unsigned(k);
    return out;
}

// Opens a list for compiling and stores its name in the slot, where -1 means none; a former list
// is deleted first so that its name does not leak. The caller must close the list with glEndList
// before another is begun.
qint32 beginList(QOpenGLFunctions_2_1* gl, qint32& stored)
{
    if (stored != -1)
        gl->glDeleteLists(GLuint(stored), 1);
    stored = qint32(gl->glGenLists(1));
    gl->glNewList(GLuint(stored), GL_COMPILE);
    return stored;
}
} // namespace

void CPhantomDrawable::updatePointDisplayList()
{
    QOpenGLFunctions_2_1* gl = legacy();
    if (!gl || !surfaceProgram(m_eShader))
        return;
    beginList(gl, m_nDisplayList[LIST_POINTS]);
    // Attribute values set between glNewList and glEndList are compiled into the list, so
    // replaying it does not depend on what was drawn before.
    gl->glVertexAttrib1f(ATTRIBUTE_OUTLINE, 0.0f);
    gl->glVertexAttrib3f(ATTRIBUTE_NORMAL, 0.0f, 0.0f, 1.0f);
    for (qint64 s = 0; s < m_nSurfaceCount; ++s)
        emitBatches(this, gl, GL_POINTS, allVertices(m_vertices[int(s)].size()), m_vertices[int(s)],
                    [](unsigned int) {});
    gl->glEndList();
}

void CPhantomDrawable::updateOutlineDisplayList()
{
    QOpenGLFunctions_2_1* gl = legacy();
    if (!gl || !surfaceProgram(m_eShader) || !m_bDrawOutlines)
        return;
    beginList(gl, m_nDisplayList[LIST_OUTLINE]);
    gl->glVertexAttrib3f(ATTRIBUTE_NORMAL, 0.0f, 0.0f, 1.0f);
    gl->glVertexAttrib1f(ATTRIBUTE_OUTLINE, 1.0f);
    for (qint64 s = 0; s < m_nSurfaceCount; ++s)
        emitBatches(this, gl, GL_LINE_STRIP, m_outlineIndices[int(s)], m_vertices[int(s)], [](unsigned int) {});
    gl->glEndList();
}

void CPhantomDrawable::updateWireframeDisplayList()
{
    QOpenGLFunctions_2_1* gl = legacy();
    // Shaded display needs the wireframe as well, because the second pass draws it over the
    // shading.
    if (!gl || !surfaceProgram(m_eShader) || !(m_bDrawShaded || m_bDrawWireframe))
        return;
    beginList(gl, m_nDisplayList[LIST_WIREFRAME]);
    gl->glVertexAttrib3f(ATTRIBUTE_NORMAL, 0.0f, 0.0f, 1.0f);
    for (qint64 s = 0; s < m_nSurfaceCount; ++s) {
        const QVector<float>& marks = m_outlineMarks[int(s)];
        emitBatches(this, gl, GL_LINE_STRIP, m_wireframeIndices[int(s)], m_vertices[int(s)],
                    [&](unsigned int index) { gl->glVertexAttrib1f(ATTRIBUTE_OUTLINE, marks[int(index)]); });
    }
    gl->glEndList();
}

void CPhantomDrawable::updateShadedDisplayList()
{
    QOpenGLFunctions_2_1* gl = legacy();
    if (!gl || !surfaceProgram(m_eShader) || !m_bDrawShaded)
        return;
    beginList(gl, m_nDisplayList[LIST_SHADED]);
    gl->glVertexAttrib1f(ATTRIBUTE_OUTLINE, 0.0f);
    for (qint64 s = 0; s < m_nSurfaceCount; ++s) {
        const QVector<DVector3D>& normals = m_normals[int(s)];
        emitBatches(this, gl, GL_TRIANGLES, m_shadedIndices[int(s)], m_vertices[int(s)], [&](unsigned int index) {
            const DVector3D& n = normals[int(index)];
            gl->glVertexAttrib3f(ATTRIBUTE_NORMAL, float(n.x), float(n.y), float(n.z));
        });
    }
    gl->glEndList();
}

void CPhantomDrawable::setModelUniforms(CSurfaceShaderProgram* program, const QMatrix4x4& model)
{
    program->setModelMatrix(model);
    // A normal goes through view and model together. With an identity model the view's own normal
    // matrix will do, which spares computing an inverse transpose. The view matrix must already be
    // set in the program.
    if (model.isIdentity())
        program->applyNormalMatrix();
    else
        program->setNormalMatrix((program->getViewMatrix() * model).normalMatrix(), false);
}

// The program is shared with other drawables, so the colormap and thresholds one of them may have
// left are reset here. The model matrix is the one prepareRawModelGeometry stored, so the arrays
// have to be prepared before this is called.
void CPhantomDrawable::setUniformData()
{
    CSurfaceShaderProgram* program = surfaceProgram(m_eShader);
    if (!program)
        return;
    const bool selected = getIsSelected(true), highlighted = getIsHighlighted(true);
    program->setSelected(selected ? 1.0f : 0.0f);
    program->setHighlighted(highlighted ? 1.0f : 0.0f);
    program->setHighlightOutlineOnly(0.0f);
    // A selected or highlighted phantom is drawn opaque whatever its own alpha, and Draw works out
    // the same value to pass on for the raw path.
    program->setAlphaValue((selected || highlighted) ? 1.0f : float(getAlphaValue()));
    if (QOpenGLFunctions_2_1* gl = legacy())
        gl->glPointSize(float(double(Preferences()->m_nPointSize) * Preferences()->m_dImageScale));
    program->setColorMap(0.0f, 0.0f, 0.0f);
    program->clearThresholdMatrix();
    setModelUniforms(program, m_modelMatrix);
}

void CPhantomDrawable::drawSurfacesRaw(bool secondPass, CSurfaceShaderProgram* program, float alpha)
{
    const bool selected = getIsSelected(true), highlighted = getIsHighlighted(true);
    // With outlines on, points are drawn along the border, as the inner points were not computed.
    const SurfaceIndices_e pointSlot = m_bDrawOutlines ? SURFACE_INDICES_OUTLINE : SURFACE_INDICES_WIREFRAME;
    for (qint64 s = 0; s < m_nSurfaceCount; ++s) {
        CSurfaceRawModel* model = m_rawModels[size_t(s)].get();
        if (!getIsValidSurface(s) || !model->m_bReady)
            continue;
        model->Prepare();
        if (m_bDrawNodes || m_bNodeVisible) {
            program->setConstColor(m_wireframeColor);
            program->setEnableLight(0.0f);
            drawWithoutOutlineMarks(model, [&] { model->drawPoints(pointSlot); });
        }
        if (m_bDrawOutlines) {
            program->setConstColor(m_wireframeColor);
            program->setEnableLight(0.0f);
            if (!m_outlineIndices[int(s)].isEmpty())
                model->drawOutlines();
        }
        if ((secondPass && m_bDrawShaded) || m_bDrawWireframe) {
            program->setConstColor(m_wireframeColor);
            program->setEnableLight(0.0f);
            if (!m_wireframeIndices[int(s)].isEmpty())
                model->drawWireframe(GL_LINE_STRIP);
        }
        // Shading belongs to the first pass and takes no selection or highlight colour, which the
        // lines show instead; it also keeps the phantom's own alpha.
        if (m_bDrawShaded && !secondPass) {
            program->setSelected(0.0f);
            program->setHighlighted(0.0f);
            program->setAlphaValue(float(getAlphaValue()));
            program->setConstColor(m_shadeColor);
            program->setEnableLight(1.0f);
            if (!m_shadedIndices[int(s)].isEmpty())
                drawWithoutOutlineMarks(model, [&] { model->drawShaded(); });
            // Put back because the points and lines of the next surface in the loop are drawn with
            // these values.
            program->setHighlighted(highlighted ? 1.0f : 0.0f);
            program->setSelected(selected ? 1.0f : 0.0f);
            program->setAlphaValue(alpha);
        }
        model->Finish();
    }
}

void CPhantomDrawable::drawSurfacesLists(bool secondPass, CSurfaceShaderProgram* program)
{
    QOpenGLFunctions_2_1* gl = legacy();
    auto call = [gl](qint32 list) {
        if (list != -1)
            gl->glCallList(GLuint(list));
    };
    if (m_bDrawNodes || m_bNodeVisible) {
        program->setConstColor(m_wireframeColor);
        program->setEnableLight(0.0f);
        call(m_nDisplayList[LIST_POINTS]);
    }
    if ((secondPass && m_bDrawShaded) || m_bDrawWireframe || m_bDrawOutlines) {
        program->setConstColor(m_wireframeColor);
        program->setEnableLight(0.0f);
        // One list holds the lines of all surfaces, and the outline takes precedence over the
        // wireframe when both are wanted.
        call(m_nDisplayList[m_bDrawOutlines ? LIST_OUTLINE : LIST_WIREFRAME]);
    }
    if (m_bDrawShaded && !secondPass) {
        program->setSelected(0.0f);
        program->setHighlighted(0.0f);
        program->setAlphaValue(float(getAlphaValue()));
        program->setConstColor(m_shadeColor);
        program->setEnableLight(1.0f);
        call(m_nDisplayList[LIST_SHADED]);
    }
}

// Sets the uniforms, rebuilds the GL side if the geometry changed, then draws this pass. Both
// paths read the arrays made by prepareArrays, raise m_nRevision on a rebuild and end it by
// setting m_bGeometryPrepared, so later passes reuse the lists or buffers.
void CPhantomDrawable::Draw(bool secondPass)
{
    CSurfaceShaderProgram* program = surfaceProgram(m_eShader);
    if (!program || !legacy())
        return;
    setUniformData();
    const bool selected = getIsSelected(true), highlighted = getIsHighlighted(true);
    const float alpha = (selected || highlighted) ? 1.0f : float(getAlphaValue());
    const bool lists = useDisplayLists();
    if (lists) {
        if (!m_bGeometryPrepared) {
            ++m_nRevision;
            clearDisplayLists();
            updatePointDisplayList();
            updateOutlineDisplayList();
            updateWireframeDisplayList();
            updateShadedDisplayList();
            m_bGeometryPrepared = true;
        }
        drawSurfacesLists(secondPass, program);
    } else {
        // Runs before the upload, so that the geometry goes into models that have already been
        // recreated.
        for (auto& model : m_rawModels)
            model->ReCreate();
        if (!m_bGeometryPrepared) {
            ++m_nRevision;
            updateRawModelGeometry();
        }
        drawSurfacesRaw(secondPass, program, alpha);
    }

    if (m_bShowTransformPreview) {
        // The model transform is applied first and the preview on top of it. The same geometry is
        // drawn a second time under this matrix, and the phantom's own matrices are set again
        // afterwards.
        const QMatrix4x4 preview = previewTransform().m_shaderMatrix * getModelTransform().m_shaderMatrix;
        setModelUniforms(program, preview);
        program->setPreview(1.0f);
        if (lists)
            drawSurfacesLists(secondPass, program);
        else
            drawSurfacesRaw(secondPass, program, alpha);
        program->setPreview(0.0f);
        setModelUniforms(program, m_modelMatrix);
    }
}

// Widens the box the caller passes in, so lower and upper must hold starting values. The vertices
// are reached through the line indices, so that with outlines on, inner points that were not
// computed do not count.
void CPhantomDrawable::getDrawLimits(double* lower, double* upper, const QMatrix4x4& matrix) const
{
    const QMatrix4x4 M = matrix * getModelTransform().m_shaderMatrix;
    for (qint64 s = 0; s < m_nSurfaceCount; ++s) {
        const QVector<DVector3D>& vertices = m_vertices[int(s)];
        const QVector<unsigned int>& list = m_bDrawOutlines ? m_outlineIndices[int(s)] : m_wireframeIndices[int(s)];
        for (unsigned int index : list) {
            if (int(index) >= vertices.size())
                continue;
            const DVector3D& v = vertices[int(index)];
            const QVector3D p = M.map(QVector3D(float(v.x), float(v.y), float(v.z)));
            for (int k = 0; k < 3; ++k) {
                lower[k] = qMin(lower[k], double(p[k]));
                upper[k] = qMax(upper[k], double(p[k]));
            }
        }
    }
}
