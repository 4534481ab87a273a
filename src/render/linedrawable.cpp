// The line drawable: end points, box, picking segment and drawing.
#include "render/linedrawable.h"

#include "render/glpoint.h"
#include "render/internal/markerhelpers.h"

#include <algorithm>

using namespace render_internal;

// Keeps two end points and turns them into two results: a box with a picking segment, built by
// prepareArrays, and vertex buffers, uploaded by Draw. setPoint invalidates both. Only the upload
// marks the geometry prepared, so isPrepareArrays goes on answering true until a Draw has
// followed, and the box and picking segment may be rebuilt several times before that.
CLineDrawable::CLineDrawable(qint64 simulationId, qint64 viewId, qint64 itemId)
    : CDrawable(SHADER_SURFACE, simulationId, viewId, itemId),
      m_pRawModel(std::make_unique<CSurfaceRawModel>())
{
    // The size has to be set first, because setPoint writes into existing elements and does not
    // append.
    m_points.resize(2);
    m_outlineFlags = QVector<float>(2, 0.0f);
    setPoint(0, DVector3D(0, 0, 0));
    setPoint(1, DVector3D(0, 1, 0));
}

CLineDrawable::~CLineDrawable()
{
    releaseRawModel(m_pRawModel);
}

void CLineDrawable::setPoint(int index, const DVector3D& point)
{
    if (index < 0 || index >= 2)
        return;
    m_points[index] = point;
    invalidateGeometry();
}

DVector3D CLineDrawable::getPoint(int index) const
{
    if (index < 0 || index >= 2)
        return DVector3D(0, 0, 0);
    return m_points.at(index);
}

bool CLineDrawable::isPrepareArrays() const
{
    if (m_pRawModel->IsReCreate())
        return true;
    return !m_bGeometryPrepared;
}

void CLineDrawable::prepareArrays()
{
    if (m_pRawModel->IsReCreate())
        refresh();
    // This step leaves m_bGeometryPrepared false on purpose of the upload: Draw tests the same
    // flag to decide whether to send the vertices.
    if (!m_bGeometryPrepared)
        prepareRawModelGeometry();
}

void CLineDrawable::prepareRawModelGeometry()
{
    m_modelMatrix = getModelTransform().m_shaderMatrix;
    const DVector3D& a = m_points.at(0);
    const DVector3D& b = m_points.at(1);
    // The ends may come in any order, so each axis is sorted by itself: (3, 0, 0) and (1, 2, 0)
    // give the box (1, 0, 0) to (3, 2, 0).
    m_boxMinimum = DVector3D(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
    m_boxMaximum = DVector3D(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
    const double lower[3] = {m_boxMinimum.x, m_boxMinimum.y, m_boxMinimum.z};
    const double upper[3] = {m_boxMaximum.x, m_boxMaximum.y, m_boxMaximum.z};
    m_glNode.clearData();
    m_glNode.setBounds(lower, upper);
    resetGLItem();
    const qint64 pickId[3] = {1, 1, 1};
    for (const DVector3D& p : qAsConst(m_points)) {
        const double xyz[3] = {p.x, p.y, p.z};
        addGLItem(xyz, pickId, GL_LINES, CTransform(), false);
    }
}

void CLineDrawable::updateRawModelGeometry()
{
    m_pRawModel->m_bReady = true;
    // Three doubles per vertex at a stride of 24 bytes: the points are handed over as they lie in
    // memory, so DVector3D must stay exactly three packed doubles.
    if (!m_points.isEmpty())
        m_pRawModel->setVertexData(ATTRIBUTE_POSITION, 3, 24, m_points.size(), m_points.constData(), GL_DOUBLE,
                                   GL_STATIC_DRAW);
    if (!m_outlineFlags.isEmpty())
        m_pRawModel->setVertexData(ATTRIBUTE_OUTLINE, 1, 4, m_outlineFlags.size(), m_outlineFlags.constData(),
                                   GL_FLOAT, GL_STATIC_DRAW);
    m_pRawModel->m_nVertexCount = 2;
    m_bGeometryPrepared = true;
}

void CLineDrawable::setUniformData()
{
    CSurfaceShaderProgram* program = surfaceProgramOf(getShader());
    if (!program)
        return;
    setPlainMarkerUniforms(program, getIsSelected(false), getIsHighlighted(false), m_dAlpha);
}

void CLineDrawable::Draw(bool)
{
    CSurfaceShaderProgram* program = surfaceProgramOf(getShader());
    if (!program)
        return;
    setUniformData();
    program->setConstColor(m_wireframeColor);
    // Tested before the upload below, so that a model that had to be recreated gets its vertices
    // back within the same draw.
    if (m_pRawModel->ReCreate())
        m_bGeometryPrepared = false;
    if (!m_bGeometryPrepared)
        updateRawModelGeometry();
    if (m_pRawModel->m_bReady) {
        m_pRawModel->Prepare();
        m_pRawModel->DrawArrays(GL_LINES);
        m_pRawModel->Finish();
    }
}

void CLineDrawable::getDrawLimits(double* lower, double* upper, const QMatrix4x4& matrix) const
{
    // The transform is asked for afresh instead of using m_modelMatrix, which is only as recent as
    // the last preparation.
    const QMatrix4x4 m = matrix * getModelTransform().m_shaderMatrix;
    for (const DVector3D& p : m_points)
        widenLimits(m, p, lower, upper);
}

void CLineDrawable::getGLIdPoint(CGLPoint* point, DVector3D& position, IVector3D& index, QString& label,
                                 double& value, QString& valueLabel)
{
    // Without a point the caller's position is left as it was, while the other outputs are still
    // reset.
    if (point)
        position = DVector3D(point->m_dPosition[0], point->m_dPosition[1], point->m_dPosition[2]);
    index = IVector3D(0, 0, 0);
    label.clear();
    // The largest finite double, the same number CMultiLineDrawable reports as DBL_MAX.
    value = 1.7976931348623157e308;
    valueLabel.clear();
}
