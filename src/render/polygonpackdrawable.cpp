// The polygon pack: flattening, picking items, upload and drawing.
//
// The polygons come from files a solver run wrote: a polygon of fewer than
// three corners takes the normal (0, 0, 1), and a triangle that names a
// corner the polygon lacks, or is left unfinished at the end of its list, is
// dropped from the faces and the picking items.
#include "render/polygonpackdrawable.h"

#include "core/preferences.h"
#include "render/buffersize.h"
#include "render/glpoint.h"
#include "render/internal/markerhelpers.h"
#include "simulation/simulationmanager.h"

#include <cfloat>

using namespace render_internal;

// Flattens all polygons into one shared vertex list with edge and triangle indices, and draws it
// through a raw model as nodes, edges and faces. The work has two halves: prepareArrays builds the
// lists, the box and the picking items in memory, and Draw later uploads the lists through
// updateRawModelGeometry, which sets m_bGeometryPrepared. While that flag is false the buffers are
// behind the lists. The polygon number stored in each picking item comes back in getGLIdPoint,
// where it selects the name.
CPolygonPackDrawable::CPolygonPackDrawable(const QVector<QVector<DVector3D>>& polygons,
                                           const QVector<QVector<qint64>>& triangleIndexLists,
                                           const QStringList& names, qint64 simulationId, qint64 viewId,
                                           qint64 itemId)
    : CDrawable(SHADER_SURFACE, simulationId, viewId, itemId),
      m_pRawModel(std::make_unique<CSurfaceRawModel>()),
      m_polygons(polygons),
      m_triangleIndexLists(triangleIndexLists),
      m_names(names)
{
    refresh();
}

CPolygonPackDrawable::~CPolygonPackDrawable()
{
    // The raw model deletes GL buffers as it goes, so it is handed to releaseRawModel instead of
    // being left to the member's own destruction.
    releaseRawModel(m_pRawModel);
}

QVector<QVector<DVector3D>> CPolygonPackDrawable::getPolygonList() const { return m_polygons; }
QStringList CPolygonPackDrawable::getNameList() const { return m_names; }
QVector<QVector<qint64>> CPolygonPackDrawable::getIndexList() const { return m_triangleIndexLists; }
qint64 CPolygonPackDrawable::getPolygonCount() const { return m_polygons.size(); }

// A rebuild is due when the simulation stands at another time, when the lists still await their
// upload, or, without display lists, when the vertex array object is missing.
bool CPolygonPackDrawable::isPrepareArrays() const
{
    return SimulationManager()->getSimulationTimeCode(m_nViewId, m_nSimulationId, false) != m_dTimeCode
        || !m_bGeometryPrepared || (!Preferences()->m_bUseDisplayLists && m_pRawModel->IsReCreate());
}

void CPolygonPackDrawable::prepareArrays()
{
    const double timeCode = SimulationManager()->getSimulationTimeCode(m_nViewId, m_nSimulationId, false);
    if (timeCode != m_dTimeCode) {
        refresh();
        m_dTimeCode = timeCode;
    }
    if (!Preferences()->m_bUseDisplayLists && m_pRawModel->IsReCreate())
        refresh();
    // The flag is still false after this call, and that is what makes the next Draw upload the new
    // lists. Another call before that Draw flattens the polygons once more.
    if (!m_bGeometryPrepared)
        prepareRawModelGeometry();
}

void CPolygonPackDrawable::prepareRawModelGeometry()
{
    const CTransform transform = getModelTransform();
    m_modelMatrix = transform.m_shaderMatrix;
    // The box starts inverted, so that the first corner replaces both ends on every axis.
    m_boxMinimum = DVector3D(DBL_MAX, DBL_MAX, DBL_MAX);
    m_boxMaximum = DVector3D(-DBL_MAX, -DBL_MAX, -DBL_MAX);

    qint64 vertexCount = 0;
    for (const QVector<DVector3D>& polygon : qAsConst(m_polygons))
        vertexCount += polygon.size();
    // Every size is checked before anything is allocated.
    const int vertices = CBufferSize::count<DVector3D>("polygon vertices", {vertexCount});
    // Each corner starts one edge of two indices: a triangle and a quadrilateral have 7 corners
    // and need 14 indices.
    const int edges = CBufferSize::count<unsigned int>("polygon edge indices", {2, vertexCount});
    // Only the check matters here, for the 8-byte entries of polygonOf; the length is already
    // known from the vertices.
    CBufferSize::count<qint64>("polygon numbers", {vertexCount});
    m_vertices.resize(vertices);
    m_normals.resize(vertices);
    m_outlineFlags = QVector<float>(vertices, 0.0f);
    m_edgeIndices.resize(edges);
    m_triangleIndices.clear();
    QVector<qint64> polygonOf(vertices);

    // base is the flattened number of the current polygon's first corner. Corner numbers in the
    // input count from 0 within their polygon, so base is added to each of them.
    qint64 base = 0;
    for (int p = 0; p < m_polygons.size(); ++p) {
        const QVector<DVector3D>& corners = m_polygons.at(p);
        const qint64 m = corners.size();
        for (qint64 j = 0; j < m; ++j) {
            m_edgeIndices[int(2 * (base + j))] = unsigned(base + j);
            // The last corner closes the ring. For a quadrilateral after a triangle, base is 3 and
            // m is 4: its edges are 3-4, 4-5, 5-6 and, for j = 3, 6-3, stored at places 12 and 13.
            m_edgeIndices[int(2 * (base + j) + 1)] = unsigned(j + 1 < m ? base + j + 1 : base);
        }
        // There may be fewer triangle lists than polygons; a polygon without one still gets its
        // vertices and edges.
        if (p < m_triangleIndexLists.size()) {
            const QVector<qint64>& triangles = m_triangleIndexLists.at(p);
            for (int t = 0; t + 2 < triangles.size(); t += 3) {
                const qint64 a = triangles.at(t), b = triangles.at(t + 1), c = triangles.at(t + 2);
                // The test is against this polygon's own m, not the total: corner 3 of a triangle
                // would otherwise land on the first vertex of the next polygon.
                if (a < 0 || a >= m || b < 0 || b >= m || c < 0 || c >= m)
                    continue;
                m_triangleIndices << unsigned(base + a) << unsigned(base + b) << unsigned(base + c);
            }
        }
        DVector3D normal(0, 0, 1);
        // The cross product of the two edges leaving the first corner. Corners (0,0,0), (1,0,0),
        // (0,1,0) give e1 = (1,0,0), e2 = (0,1,0) and the normal (0,0,1), so the order of the
        // corners decides which way it points. Later corners have no influence, as the polygon is
        // taken to be planar.
        if (m >= 3) {
            const DVector3D& c0 = corners.at(0);
            const DVector3D e1 = corners.at(1) - c0;
            const DVector3D e2 = corners.at(2) - c0;
            normal = DVector3D(e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x)
                         .normalized();
        }
        for (qint64 j = 0; j < m; ++j) {
            const DVector3D& corner = corners.at(int(j));
            m_vertices[int(base + j)] = corner;
            polygonOf[int(base + j)] = p;
            // Every corner gets the same normal, which keeps the shading flat across the polygon.
            m_normals[int(base + j)] = normal;
            const double xyz[3] = {corner.x, corner.y, corner.z};
            addVertex(xyz);
        }
        base += m;
    }

    double lower[3] = {m_boxMinimum.x, m_boxMinimum.y, m_boxMinimum.z};
    double upper[3] = {m_boxMaximum.x, m_boxMaximum.y, m_boxMaximum.z};
    updateLimit(transform, lower, upper);
    m_boxMinimum = DVector3D(lower[0], lower[1], lower[2]);
    m_boxMaximum = DVector3D(upper[0], upper[1], upper[2]);
    m_glNode.clearData();
    m_glNode.setBounds(lower, upper);

    // The first pick number is the polygon, whichever primitive is hit; getGLIdPoint relies on
    // that place.
    auto feed = [&](unsigned int vertex, unsigned primitive) {
        const DVector3D& v = m_vertices.at(int(vertex));
        const double xyz[3] = {v.x, v.y, v.z};
        const qint64 pickId[3] = {polygonOf.at(int(vertex)), 0, 0};
        addGLItem(xyz, pickId, primitive, transform, false);
    };
    resetGLItem();
    for (int v = 0; v < m_vertices.size(); ++v)
        feed(unsigned(v), GL_POINTS);
    resetGLItem();
    for (unsigned int v : qAsConst(m_edgeIndices))
        feed(v, GL_LINES);
    // Faces can be picked only if shading was on when the lists were built. The triangle indices
    // themselves are filled either way.
    if (m_bDrawShaded) {
        resetGLItem();
        for (unsigned int v : qAsConst(m_triangleIndices))
            feed(v, GL_TRIANGLES);
    }
}

void CPolygonPackDrawable::updateRawModelGeometry()
{
    // Without vertices the model is marked not ready, and Draw stops before it binds anything.
    m_pRawModel->m_bReady = !m_vertices.isEmpty();
    if (m_pRawModel->m_bReady) {
        // The stride of 24 bytes is one vertex of three doubles, tightly packed; the outline flag
        // below is a single float of 4 bytes.
        m_pRawModel->setVertexData(ATTRIBUTE_POSITION, 3, 24, m_vertices.size(), m_vertices.constData(), GL_DOUBLE,
                                   GL_STATIC_DRAW);
        if (!m_normals.isEmpty())
            m_pRawModel->setVertexData(ATTRIBUTE_NORMAL, 3, 24, m_normals.size(), m_normals.constData(), GL_DOUBLE,
                                       GL_STATIC_DRAW);
        if (!m_outlineFlags.isEmpty())
            m_pRawModel->setVertexData(ATTRIBUTE_OUTLINE, 1, 4, m_outlineFlags.size(), m_outlineFlags.constData(),
                                       GL_FLOAT, GL_STATIC_DRAW);
        m_pRawModel->m_nVertexCount = m_vertices.size();
        if (!m_edgeIndices.isEmpty()) {
            m_pRawModel->setIndices(m_edgeIndices, SURFACE_INDICES_WIREFRAME);
            m_pRawModel->m_nWireframeCount = m_edgeIndices.size();
        }
        if (!m_triangleIndices.isEmpty()) {
            m_pRawModel->setIndices(m_triangleIndices, SURFACE_INDICES_SHADED);
            m_pRawModel->m_nShadedCount = m_triangleIndices.size();
        }
    }
    // Set for an empty pack too, so that it does not come back here on every Draw.
    m_bGeometryPrepared = true;
}

void CPolygonPackDrawable::setUniformData()
{
    CSurfaceShaderProgram* program = surfaceProgramOf(getShader());
    QOpenGLFunctions_2_1* gl = legacyGL();
    if (!program || !gl)
        return;
    const bool selected = getIsSelected(false);
    const bool highlighted = getIsHighlighted(false);
    program->setSelected(selected ? 1.0f : 0.0f);
    program->setHighlighted(highlighted ? 1.0f : 0.0f);
    // Selection and highlighting override transparency, so a marked polygon pack is drawn opaque.
    program->setAlphaValue(selected || highlighted ? 1.0f : float(m_dAlpha));
    gl->glPointSize(float(double(Preferences()->m_nPointSize) * Preferences()->m_dImageScale));
    program->setColorMap(0.0f, 0.0f, 0.0f);
    program->clearThresholdMatrix();
    program->setModelMatrix(m_modelMatrix);
    sendNormalMatrix(program, m_modelMatrix);
}

void CPolygonPackDrawable::Draw(bool secondPass)
{
    CSurfaceShaderProgram* program = surfaceProgramOf(getShader());
    if (!program)
        return;
    setUniformData();
    // A new vertex array object holds no attributes yet: upload again
    // rather than draw from attribute arrays without buffers.
    if (m_pRawModel->ReCreate())
        m_bGeometryPrepared = false;
    // The upload happens here because it needs the GL functions of the current context; the lists
    // are those left by the last prepareArrays.
    if (!m_bGeometryPrepared)
        updateRawModelGeometry();
    if (!m_pRawModel->m_bReady)
        return;
    m_pRawModel->Prepare();
    if (getDrawNodes() || getNodeVisible()) {
        program->setConstColor(m_wireframeColor);
        program->setEnableLight(0.0f);
        m_pRawModel->drawPoints(SURFACE_INDICES_WIREFRAME);
    }
    // With shading on, the edges are drawn in the second pass, after the faces of the first.
    // Wireframe or outlines bring them in both passes.
    if ((secondPass && getDrawShaded()) || getDrawWireframe() || getDrawOutlines()) {
        program->setConstColor(m_wireframeColor);
        program->setEnableLight(0.0f);
        if (!m_edgeIndices.isEmpty())
            m_pRawModel->drawWireframe(GL_LINES);
    }
    // Faces come last because they overwrite the selection uniforms from setUniformData, which
    // nodes and edges still need. A selected pack therefore shows its mark on nodes and edges
    // while its faces keep their own colour and alpha.
    if (!secondPass && getDrawShaded()) {
        program->setSelected(0.0f);
        program->setHighlighted(0.0f);
        program->setAlphaValue(float(m_dAlpha));
        program->setConstColor(m_shadeColor);
        program->setEnableLight(1.0f);
        if (!m_triangleIndices.isEmpty())
            m_pRawModel->drawShaded();
    }
    m_pRawModel->Finish();
}

// The vertices are kept in model coordinates, so the model matrix saved by the last preparation is
// applied first and the given matrix after it. The limits are only widened: the caller supplies
// their starting values.
void CPolygonPackDrawable::getDrawLimits(double* lower, double* upper, const QMatrix4x4& matrix) const
{
    const QMatrix4x4 m = matrix * m_modelMatrix;
    for (const DVector3D& v : m_vertices)
        widenLimits(m, v, lower, upper);
}

void CPolygonPackDrawable::getGLIdPoint(CGLPoint* point, DVector3D& position, IVector3D&, QString& label,
                                        double& value, QString& valueLabel)
{
    // Without a point the outputs keep what the caller had in them.
    if (!point)
        return;
    position = DVector3D(point->m_dPosition[0], point->m_dPosition[1], point->m_dPosition[2]);
    const qint64 p = point->m_iPickId[0];
    valueLabel = p >= 0 && p < m_names.size() ? m_names.at(int(p)) : QString();
    label.clear();
    value = 0.0;
}
