// The point marker: box, picking point, uniforms and the two drawing paths.
#include "render/pointdrawable.h"

#include "core/preferences.h"
#include "render/internal/markerhelpers.h"

using namespace render_internal;

CPointDrawable::CPointDrawable(qint64 simulationId, qint64 viewId, qint64 itemId)
    : CDrawable(SHADER_SURFACE, simulationId, viewId, itemId),
      m_pRawModel(std::make_unique<CSurfaceRawModel>())
{
    setXYZ(DVector3D(0, 0, 0));
    m_dPointSize = -1.0;
}

CPointDrawable::~CPointDrawable()
{
    releaseRawModel(m_pRawModel);
}

void CPointDrawable::setXYZ(DVector3D position)
{
    m_bGeometryDirty = true;
    m_position = position;
    // 2^-52 either side, so that the box of a single point is not empty.
    const double half = 2.220446049250313e-16;
    m_boxMinimum = DVector3D(position.x - half, position.y - half, position.z - half);
    m_boxMaximum = DVector3D(position.x + half, position.y + half, position.z + half);
    const double lower[3] = {m_boxMinimum.x, m_boxMinimum.y, m_boxMinimum.z};
    const double upper[3] = {m_boxMaximum.x, m_boxMaximum.y, m_boxMaximum.z};
    m_glNode.clearData();
    m_glNode.setBounds(lower, upper);
    const double xyz[3] = {position.x, position.y, position.z};
    const qint64 pickId[3] = {1, 1, 1};
    addGLPoint(xyz, pickId, CTransform(), 999999.0, false);
}

void CPointDrawable::setUniformData()
{
    CSurfaceShaderProgram* program = surfaceProgramOf(getShader());
    if (!program)
        return;
    setPlainMarkerUniforms(program, false, false, m_dAlpha);
}

void CPointDrawable::Draw(bool)
{
    CSurfaceShaderProgram* program = surfaceProgramOf(getShader());
    QOpenGLFunctions_2_1* gl = legacyGL();
    if (!program || !gl)
        return;
    setUniformData();
    program->setConstColor(m_wireframeColor);
    const double size = m_dPointSize == -1.0 ? double(Preferences()->m_nPointSize) : m_dPointSize;
    gl->glPointSize(float(size * Preferences()->m_dImageScale));
    gl->glDisable(GL_DEPTH_TEST);
    if (Preferences()->m_bUseDisplayLists) {
        const double xyz[3] = {m_position.x, m_position.y, m_position.z};
        gl->glBegin(GL_POINTS);
        addGlVertex(xyz);
        gl->glEnd();
    } else {
        // A new vertex array object (first draw, or the old one went with
        // its context) holds no attributes yet: upload again.
        if (m_pRawModel->ReCreate())
            m_bGeometryDirty = true;
        if (m_bGeometryDirty || !m_bGeometryPrepared)
            updateRawModelGeometry();
        if (m_pRawModel->m_bReady) {
            m_pRawModel->Prepare();
            m_pRawModel->DrawArrays(GL_POINTS);
            m_pRawModel->Finish();
        }
    }
    gl->glEnable(GL_DEPTH_TEST);
}

void CPointDrawable::updateRawModelGeometry()
{
    const double position[3] = {m_position.x, m_position.y, m_position.z};
    const double normal[3] = {0.0, 0.0, 1.0};
    m_pRawModel->setVertexData(ATTRIBUTE_POSITION, 3, 24, 1, position, GL_DOUBLE, GL_STATIC_DRAW);
    m_pRawModel->setVertexData(ATTRIBUTE_NORMAL, 3, 24, 1, normal, GL_DOUBLE, GL_STATIC_DRAW);
    m_pRawModel->m_nVertexCount = 1;
    m_pRawModel->m_bReady = true;
    m_bGeometryDirty = false;
    m_bGeometryPrepared = true;
}

void CPointDrawable::getDrawLimits(double* lower, double* upper, const QMatrix4x4& matrix) const
{
    widenLimits(matrix * getModelTransform().m_shaderMatrix, m_position, lower, upper);
}

void CPointDrawable::getGLIdPoint(CGLPoint*, DVector3D& position, IVector3D& index, QString& label, double& value,
                                  QString& valueLabel)
{
    position = m_position;
    index = IVector3D(0, 0, 0);
    label.clear();
    value = 1.7976931348623157e308;
    valueLabel.clear();
}
