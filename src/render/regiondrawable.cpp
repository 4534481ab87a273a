// Box, upload and drawing of the region phantom.
#include "render/regiondrawable.h"

#include "core/preferences.h"
#include "render/glpoint.h"
#include "render/phantomdrawable.h"
#include "render/surfacerawmodel.h"
#include "render/surfaceshaderprogram.h"
#include "simulation/simulationmanager.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_2_1>

#include <cfloat>
#include <cmath>

namespace
{
// Builds a box from two corner points whose coordinates may be Unset, and draws it as nodes, edges
// and faces. Changed points or a new time lead to prepareArrays, which rebuilds vertices, indices,
// bounds and picking items in memory. Draw then turns these into display lists or raw model
// buffers, depending on the preference, and sets m_bGeometryPrepared. Both ways share the same
// vertex and index lists and the same uniforms. An open side is placed at kOpen from the origin,
// and getDrawLimits recognises it by that value.
const double kOpen = 1000.0;

// Null without a current context or when the context offers no 2.1 functions; callers return early
// in that case.
QOpenGLFunctions_2_1* legacy()
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? context->versionFunctions<QOpenGLFunctions_2_1>() : nullptr;
}

// A NaN on either side counts as a different time, so the geometry is prepared again for as long
// as the time is NaN.
bool sameTime(double a, double b) { return !std::isnan(a) && !std::isnan(b) && a == b; }
} // namespace

CRegionDrawable::CRegionDrawable(qint64 simulationId, qint64 viewId, qint64 itemId, DVector3D start, DVector3D end)
    : CDrawable(SHADER_SURFACE, simulationId, viewId, itemId), m_start(start), m_end(end),
      m_rawModel(std::make_unique<CSurfaceRawModel>())
{
    refresh();
}

CRegionDrawable::~CRegionDrawable()
{
    // The model deletes its buffers here, where the context is current. The reset that follows
    // covers the case in which the callable did not run; otherwise the pointer is already null and
    // it does nothing.
    runWithGLContext([this] { m_rawModel.reset(); });
    m_rawModel.reset();
}

void CRegionDrawable::setStartEndPoint(DVector3D start, DVector3D end)
{
    // Setting the same points again costs no rebuild.
    if (start == m_start && end == m_end)
        return;
    m_start = start;
    m_end = end;
    refresh();
}

void CRegionDrawable::getGLIdPoint(CGLPoint* point, DVector3D& position, IVector3D&, QString&, double& value,
                                   QString& valueLabel)
{
    if (point)
        position = DVector3D(point->m_dPosition[0], point->m_dPosition[1], point->m_dPosition[2]);
    // The region has no value of its own, so DBL_MAX and an empty label are returned whether or
    // not there is a point.
    value = DBL_MAX;
    valueLabel.clear();
}

bool CRegionDrawable::isPrepareArrays() const
{
    if (!sameTime(SimulationManager()->getSimulationTimeCode(m_nViewId, m_nSimulationId, false), m_dTimeCode))
        return true;
    if (!CPhantomDrawable::useDisplayLists() && m_rawModel->IsReCreate())
        return true;
    return !m_bGeometryPrepared;
}

void CRegionDrawable::prepareArrays()
{
    const double time = SimulationManager()->getSimulationTimeCode(m_nViewId, m_nSimulationId, false);
    if (!sameTime(time, m_dTimeCode) || (!CPhantomDrawable::useDisplayLists() && m_rawModel->IsReCreate())) {
        refresh();
        m_dTimeCode = time;
    }
    // The flag is left false here; Draw sets it once the lists have reached GL.
    if (!m_bGeometryPrepared)
        prepareRawModelGeometry();
}

void CRegionDrawable::prepareRawModelGeometry()
{
    const CTransform transform = getModelTransform();
    m_modelMatrix = transform.m_shaderMatrix;
    // The bounds take only coordinates that are set, in either order: 5 and 2 give 2 to 5. One set
    // coordinate gives both ends, and an axis with none stays inverted.
    double low[3] = {DBL_MAX, DBL_MAX, DBL_MAX}, high[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
    for (int a = 0; a < 3; ++a)
        for (double v : {m_start[a], m_end[a]})
            if (v != Unset) {
                low[a] = qMin(low[a], v);
                high[a] = qMax(high[a], v);
            }
    m_boxMinimum = DVector3D(low[0], low[1], low[2]);
    m_boxMaximum = DVector3D(high[0], high[1], high[2]);
    m_glNode.clearData();
    m_glNode.setBounds(low, high);

    // Ends are swapped only if both are set. A single one keeps its role, since it tells which
    // side is open: an Unset start with end 3 spans -1000 to 3, a start of 3 with an Unset end
    // spans 3 to 1000.
    DVector3D lo = m_start, hi = m_end;
    for (int a = 0; a < 3; ++a)
        if (lo[a] != Unset && hi[a] != Unset && hi[a] < lo[a])
            std::swap(lo[a], hi[a]);
    auto lowValue = [&](int a) { return lo[a] == Unset ? -kOpen : lo[a]; };
    auto highValue = [&](int a) { return hi[a] == Unset ? kOpen : hi[a]; };

    // Each of the six faces has four vertices of its own, because a corner shared by three faces
    // would need three normals. The edges take 6 * 4 * 2 = 48 indices and the triangles 6 * 2 * 3
    // = 36.
    m_vertices.resize(24);
    m_normals.resize(24);
    // Every edge of the box is an outline, so all vertices are marked; Draw switches the marks off
    // for nodes and faces.
    m_outlineMarks.fill(1.0f, 24);
    m_wireframeIndices.clear();
    m_shadedIndices.clear();
    m_wireframeIndices.reserve(48);
    m_shadedIndices.reserve(36);
    const qint64 pickId[3] = {1, 1, 1};
    for (int f = 0; f < 6; ++f) {
        // Faces come in pairs per axis, the low side first. Face 3 has a = 1, b = 2, c = 0 and an
        // odd number: it lies at the high y and spans z and x.
        const int a = f / 2, b = (a + 1) % 3, c = (a + 2) % 3;
        const double plane = f % 2 == 0 ? lowValue(a) : highValue(a);
        DVector3D normal;
        normal[a] = 1.0;
        // The corner number holds two bits, the upper for b and the lower for c: 0 is low-low, 1
        // low-high, 2 high-low and 3 high-high.
        for (int corner = 0; corner < 4; ++corner) {
            DVector3D p;
            p[a] = plane;
            p[b] = corner < 2 ? lowValue(b) : highValue(b);
            p[c] = corner % 2 == 0 ? lowValue(c) : highValue(c);
            m_vertices[4 * f + corner] = p;
            m_normals[4 * f + corner] = normal;
            const double xyz[3] = {p.x, p.y, p.z};
            addGLPoint(xyz, pickId, transform, Unset, false);
        }
        const unsigned int base = unsigned(4 * f);
        // Going round the face means 0, 1, 3, 2, as corners 1 and 2 lie diagonally opposite. Each
        // box edge appears twice, once for either face that meets there.
        for (const auto& edge : {std::make_pair(0u, 1u), std::make_pair(1u, 3u), std::make_pair(3u, 2u),
                                 std::make_pair(2u, 0u)}) {
            m_wireframeIndices << base + edge.first << base + edge.second;
            // Picking items follow the drawing modes in force at this moment, while the index
            // lists are filled regardless.
            if (m_bDrawWireframe || m_bDrawOutlines) {
                resetGLItem();
                for (unsigned int v : {edge.first, edge.second}) {
                    const DVector3D& p = m_vertices[int(base + v)];
                    const double xyz[3] = {p.x, p.y, p.z};
                    // The primitive number 1 is GL_LINES, and the 4 used for the faces is
                    // GL_TRIANGLES.
                    addGLItem(xyz, pickId, 1, transform, false);
                }
            }
        }
        // Two triangles share the diagonal 1-2. With b, c and a in cyclic order, both wind
        // counter-clockwise seen from the positive side of a, in agreement with the normal set
        // above.
        for (const unsigned int local : {1u, 0u, 2u, 3u, 1u, 2u})
            m_shadedIndices << base + local;
        if (m_bDrawShaded)
            for (int t = 0; t < 2; ++t) {
                resetGLItem();
                for (int k = 0; k < 3; ++k) {
                    // The last six indices are those of this face. For face 1 the list holds 12,
                    // so its second triangle starts at 12 - 6 + 3 = 9.
                    const DVector3D& p = m_vertices[int(m_shadedIndices[m_shadedIndices.size() - 6 + 3 * t + k])];
                    const double xyz[3] = {p.x, p.y, p.z};
                    addGLItem(xyz, pickId, 4, transform, false);
                }
            }
    }
}

void CRegionDrawable::updateRawModelGeometry()
{
    m_rawModel->m_bReady = !m_vertices.isEmpty();
    if (m_rawModel->m_bReady) {
        const qint64 n = m_vertices.size();
        // The counts are stored along with the upload because the draw calls take their lengths
        // from the model, not from these lists.
        m_rawModel->m_nVertexCount = n;
        m_rawModel->setVertexData(ATTRIBUTE_POSITION, 3, 24, n, m_vertices.constData(), GL_DOUBLE, GL_STATIC_DRAW);
        m_rawModel->setVertexData(ATTRIBUTE_NORMAL, 3, 24, n, m_normals.constData(), GL_DOUBLE, GL_STATIC_DRAW);
        m_rawModel->setVertexData(ATTRIBUTE_OUTLINE, 1, 4, n, m_outlineMarks.constData(), GL_FLOAT, GL_STATIC_DRAW);
        m_rawModel->setIndices(m_wireframeIndices, SURFACE_INDICES_WIREFRAME);
        m_rawModel->m_nWireframeCount = m_wireframeIndices.size();
        m_rawModel->setIndices(m_shadedIndices, SURFACE_INDICES_SHADED);
        m_rawModel->m_nShadedCount = m_shadedIndices.size();
    }
    m_bGeometryPrepared = true;
}

namespace
{
// Points, separate lines and triangles in begin/end blocks of at most the
// strip limit, each block holding whole primitives.
template <typename Before>
void emitRegionBatches(CDrawable* drawable, QOpenGLFunctions_2_1* gl, GLenum mode,
                       const QVector<unsigned int>& indices, const QVector<DVector3D>& vertices, Before before)
{
    // The number of indices that must stay together, so that no line or triangle is split between
    // two blocks.
    const qint64 size = mode == GL_TRIANGLES ? 3 : mode == GL_LINES ? 2 : 1;
    for (const auto& batch : CPhantomDrawable::primitiveBatches(indices.size(), g_nMaxStrip, size)) {
        gl->glBegin(mode);
        for (qint64 e = batch.first; e < batch.second; ++e) {
            const unsigned int index = indices[int(e)];
            // Vertex attributes are current state that the next vertex picks up, so the normal has
            // to be set before the vertex is sent.
            before(index);
            const DVector3D& p = vertices[int(index)];
            const double xyz[3] = {p.x, p.y, p.z};
            drawable->addGlVertex(xyz);
        }
        gl->glEnd();
    }
}

void newList(QOpenGLFunctions_2_1* gl, qint32& stored)
{
    // An entry of -1 means that no list exists. An old list is deleted first, or its name would be
    // lost when the new one is stored. The caller closes the new list with glEndList.
    if (stored != -1)
        gl->glDeleteLists(GLuint(stored), 1);
    stored = qint32(gl->glGenLists(1));
    gl->glNewList(GLuint(stored), GL_COMPILE);
}
} // namespace

void CRegionDrawable::updatePointDisplayList()
{
    QOpenGLFunctions_2_1* gl = legacy();
    if (!gl || m_vertices.isEmpty() || !CPhantomDrawable::surfaceProgram(m_eShader))
        return;
    newList(gl, m_nDisplayList[LIST_POINTS]);
    // Attribute calls are compiled into the list and replayed with it. Points are drawn unlit, so
    // one constant normal serves them all.
    gl->glVertexAttrib1f(ATTRIBUTE_OUTLINE, 0.0f);
    gl->glVertexAttrib3f(ATTRIBUTE_NORMAL, 0.0f, 0.0f, 1.0f);
    QVector<unsigned int> all;
    for (int k = 0; k < m_vertices.size(); ++k)
        all << unsigned(k);
    emitRegionBatches(this, gl, GL_POINTS, all, m_vertices, [](unsigned int) {});
    gl->glEndList();
}

void CRegionDrawable::updateWireframeDisplayList()
{
    QOpenGLFunctions_2_1* gl = legacy();
    // Shading alone also needs this list, because Draw shows the edges over the faces in its
    // second pass.
    if (!gl || m_vertices.isEmpty() || !CPhantomDrawable::surfaceProgram(m_eShader)
        || !(m_bDrawShaded || m_bDrawWireframe || m_bDrawOutlines))
        return;
    newList(gl, m_nDisplayList[LIST_WIREFRAME]);
    // The edges are the box's outline, as the raw model marks them.
    gl->glVertexAttrib1f(ATTRIBUTE_OUTLINE, 1.0f);
    gl->glVertexAttrib3f(ATTRIBUTE_NORMAL, 0.0f, 0.0f, 1.0f);
    emitRegionBatches(this, gl, GL_LINES, m_wireframeIndices, m_vertices, [](unsigned int) {});
    gl->glEndList();
}

void CRegionDrawable::updateShadedDisplayList()
{
    QOpenGLFunctions_2_1* gl = legacy();
    if (!gl || m_vertices.isEmpty() || !CPhantomDrawable::surfaceProgram(m_eShader) || !m_bDrawShaded)
        return;
    newList(gl, m_nDisplayList[LIST_SHADED]);
    gl->glVertexAttrib1f(ATTRIBUTE_OUTLINE, 0.0f);
    // Each vertex sends the normal of its own face, since the faces are lit.
    emitRegionBatches(this, gl, GL_TRIANGLES, m_shadedIndices, m_vertices, [&](unsigned int index) {
        const DVector3D& n = m_normals[int(index)];
        gl->glVertexAttrib3f(ATTRIBUTE_NORMAL, float(n.x), float(n.y), float(n.z));
    });
    gl->glEndList();
}

void CRegionDrawable::setUniformData()
{
    CSurfaceShaderProgram* program = CPhantomDrawable::surfaceProgram(m_eShader);
    if (!program)
        return;
    const bool selected = getIsSelected(true), highlighted = getIsHighlighted(true);
    program->setSelected(selected ? 1.0f : 0.0f);
    program->setHighlighted(highlighted ? 1.0f : 0.0f);
    program->setHighlightOutlineOnly(0.0f);
    program->setAlphaValue((selected || highlighted) ? 1.0f : float(getAlphaValue()));
    program->setColorMap(0.0f, 0.0f, 0.0f);
    program->clearThresholdMatrix();
    program->setModelMatrix(m_modelMatrix);
    // Normals go through the view matrix and the model matrix together, so a transformed region
    // needs its own normal matrix; with an identity matrix the product would change nothing.
    if (m_modelMatrix.isIdentity())
        program->applyNormalMatrix();
    else
        program->setNormalMatrix((program->getViewMatrix() * m_modelMatrix).normalMatrix(), false);
}

void CRegionDrawable::Draw(bool secondPass)
{
    CSurfaceShaderProgram* program = CPhantomDrawable::surfaceProgram(m_eShader);
    QOpenGLFunctions_2_1* gl = legacy();
    if (!program || !gl)
        return;
    setUniformData();
    const bool nodes = m_bDrawNodes || m_bNodeVisible;
    // With shading on, the first pass draws the faces and the second the edges. Wireframe or
    // outlines add the edges to both passes.
    const bool lines = (secondPass && m_bDrawShaded) || m_bDrawWireframe || m_bDrawOutlines;
    const bool faces = m_bDrawShaded && !secondPass;
    // These replace the selection and alpha values of setUniformData. Faces are therefore drawn
    // after nodes and lines, which still need the selected look.
    auto shadeUniforms = [&] {
        program->setSelected(0.0f);
        program->setHighlighted(0.0f);
        program->setAlphaValue(float(getAlphaValue()));
        program->setConstColor(m_shadeColor);
        program->setEnableLight(1.0f);
    };
    auto lineUniforms = [&] {
        program->setConstColor(m_wireframeColor);
        program->setEnableLight(0.0f);
    };
    if (CPhantomDrawable::useDisplayLists()) {
        if (!m_bGeometryPrepared) {
            ++m_nRevision;
            // Old lists are cleared before the three updates, as each of them may return without
            // making a new one.
            clearDisplayLists();
            updatePointDisplayList();
            updateWireframeDisplayList();
            updateShadedDisplayList();
            m_bGeometryPrepared = true;
        }
        auto call = [gl](qint32 list) {
            // A list that was not built, such as the faces while shading was off, is skipped.
            if (list != -1)
                gl->glCallList(GLuint(list));
        };
        if (nodes) {
            lineUniforms();
            call(m_nDisplayList[LIST_POINTS]);
        }
        if (lines) {
            lineUniforms();
            call(m_nDisplayList[LIST_WIREFRAME]);
        }
        if (faces) {
            shadeUniforms();
            call(m_nDisplayList[LIST_SHADED]);
        }
        // Display lists carry their own vertices, so the raw model is not touched on this way.
        return;
    }
    m_rawModel->ReCreate();
    if (!m_bGeometryPrepared) {
        ++m_nRevision;
        updateRawModelGeometry();
    }
    if (!m_rawModel->m_bReady)
        return;
    m_rawModel->Prepare();
    if (nodes) {
        lineUniforms();
        // The nodes use the buffers in which every vertex is marked as outline, so the marks are
        // suspended for this call; the edges below keep them.
        CPhantomDrawable::drawWithoutOutlineMarks(m_rawModel.get(),
                                                  [&] { m_rawModel->drawPoints(SURFACE_INDICES_WIREFRAME); });
    }
    if (lines && !m_wireframeIndices.isEmpty()) {
        lineUniforms();
        m_rawModel->drawWireframe(GL_LINES);
    }
    if (faces && !m_shadedIndices.isEmpty()) {
        shadeUniforms();
        CPhantomDrawable::drawWithoutOutlineMarks(m_rawModel.get(), [&] { m_rawModel->drawShaded(); });
    }
    m_rawModel->Finish();
}

// Widens the given limits by the corners that are really bounded. The caller supplies the starting
// values.
void CRegionDrawable::getDrawLimits(double* lower, double* upper, const QMatrix4x4& matrix) const
{
    const QMatrix4x4 M = matrix * getModelTransform().m_shaderMatrix;
    for (const DVector3D& v : m_vertices) {
        // A corner on an open side would stretch the view to 1000. A box open only towards high x
        // keeps its corners at the low x; one open at both ends of an axis leaves the limits as
        // they were.
        if (std::abs(v.x) == kOpen || std::abs(v.y) == kOpen || std::abs(v.z) == kOpen)
            continue;
        const QVector3D p = M.map(QVector3D(float(v.x), float(v.y), float(v.z)));
        for (int k = 0; k < 3; ++k) {
            lower[k] = qMin(lower[k], double(p[k]));
            upper[k] = qMax(upper[k], double(p[k]));
        }
    }
}
