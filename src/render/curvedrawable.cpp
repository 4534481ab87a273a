// The curve drawable: a closed line loop in the wireframe colour.
#include "render/curvedrawable.h"

#include "render/glpoint.h"
#include "render/internal/markerhelpers.h"

#include <cfloat>

using namespace render_internal;

// Keeps a point list with its bounding box and draws it as one closed line loop in immediate mode.
// Every change of the points through setPointList rebuilds the box and calls refresh, so writing
// m_points directly would leave the box behind. Draw sets the uniforms itself before sending
// vertices, and a pick yields a position but no value.
CCurveDrawable::CCurveDrawable(const QVector<DVector3D>& points, qint64 simulationId, qint64 viewId,
                               qint64 itemId)
    : CDrawable(SHADER_SURFACE, simulationId, viewId, itemId)
{
    // In a constructor the virtual call resolves to this class's version, even when a derived
    // class overrides it.
    setPointList(points);
}

CCurveDrawable::~CCurveDrawable() = default;

void CCurveDrawable::setPointList(const QVector<DVector3D>& points)
{
    m_points = points;
    // The box is the extent of the points; without points it stays at the origin.
    if (m_points.isEmpty()) {
        m_boxMinimum = DVector3D(0, 0, 0);
        m_boxMaximum = DVector3D(0, 0, 0);
    } else {
        // The box starts inverted, so the first point sets both corners and nothing of the former
        // extent remains.
        m_boxMinimum = DVector3D(DBL_MAX, DBL_MAX, DBL_MAX);
        m_boxMaximum = DVector3D(-DBL_MAX, -DBL_MAX, -DBL_MAX);
        for (const DVector3D& p : qAsConst(m_points)) {
            const double xyz[3] = {p.x, p.y, p.z};
            addVertex(xyz);
        }
    }
    refresh();
}

const QVector<DVector3D>& CCurveDrawable::getPointList() const
{
    return m_points;
}

void CCurveDrawable::setUniformData()
{
    CSurfaceShaderProgram* program = surfaceProgramOf(getShader());
    if (!program)
        return;
    setPlainMarkerUniforms(program, getIsSelected(false), getIsHighlighted(false), m_dAlpha);
}

void CCurveDrawable::Draw(bool)
{
    CSurfaceShaderProgram* program = surfaceProgramOf(getShader());
    QOpenGLFunctions_2_1* gl = legacyGL();
    if (!program || !gl)
        return;
    // Uniforms can't be changed between glBegin and glEnd, so they are set first.
    setUniformData();
    program->setConstColor(m_wireframeColor);
    gl->glBegin(GL_LINE_LOOP);
    // Points A, B, C are sent as A, B, B, C. The repeated B adds only a zero-length step, and
    // GL_LINE_LOOP draws C back to A. A single point sends nothing.
    for (int i = 0; i + 1 < m_points.size(); ++i) {
        const DVector3D& a = m_points.at(i);
        const DVector3D& b = m_points.at(i + 1);
        const double p[3] = {a.x, a.y, a.z};
        const double q[3] = {b.x, b.y, b.z};
        addGlVertex(p);
        addGlVertex(q);
    }
    gl->glEnd();
}

void CCurveDrawable::getDrawLimits(double* lower, double* upper, const QMatrix4x4& matrix) const
{
    // The model transform applies to the points first, then the caller's matrix. Without points
    // the limits stay as they came in.
    const QMatrix4x4 m = matrix * getModelTransform().m_shaderMatrix;
    for (const DVector3D& p : m_points)
        widenLimits(m, p, lower, upper);
}

void CCurveDrawable::getGLIdPoint(CGLPoint* point, DVector3D& position, IVector3D& index, QString& label,
                                  double& value, QString& valueText)
{
    if (point)
        position = DVector3D(point->m_dPosition[0], point->m_dPosition[1], point->m_dPosition[2]);
    index = IVector3D(0, 0, 0);
    label.clear();
    // This is DBL_MAX, standing for no value.
    value = 1.7976931348623157e308;
    valueText.clear();
}
