// Point clouds: display list or raw model of GL points, or sphere glyphs,
// and the "xyzList" of the display state.
#include "render/pointclouddrawable.h"

#include "core/preferences.h"
#include "core/storedstream.h"
#include "render/glpoint.h"
#include "render/shadermanager.h"
#include "render/sphereglyphs.h"
#include "render/surfacerawmodel.h"
#include "render/surfaceshaderprogram.h"
#include "simulation/selectableregistry.h"

#include <QJsonArray>
#include <QOpenGLContext>
#include <QOpenGLFunctions_2_1>

#include <cfloat>
#include <cmath>

namespace
{
CSurfaceShaderProgram* programOf(Shader_e shader)
{
    return dynamic_cast<CSurfaceShaderProgram*>(ShaderManager()->getShader(shader));
}

QOpenGLFunctions_2_1* legacy()
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context)
        return nullptr;
    QOpenGLFunctions_2_1* gl = context->versionFunctions<QOpenGLFunctions_2_1>();
    if (gl)
        gl->initializeOpenGLFunctions();
    return gl;
}

// Bytes of one stored point.
constexpr qint64 PointBytes = 3 * sizeof(double);

void mapLimits(const QVector<DVector3D>& points, const QMatrix4x4& matrix, double* lower, double* upper)
{
    for (const DVector3D& p : points) {
        const QVector4D mapped = matrix * QVector4D(float(p.x), float(p.y), float(p.z), 1.0f);
        QVector3D q = mapped.toVector3D();
        if (mapped.w() != 1.0f && mapped.w() != 0.0f)
            q /= mapped.w();
        for (int k = 0; k < 3; ++k) {
            lower[k] = qMin(lower[k], double(q[k]));
            upper[k] = qMax(upper[k], double(q[k]));
        }
    }
}
} // namespace

CPointCloudDrawable::CPointCloudDrawable(const QVector<DVector3D>& points, qint64 simulationId, qint64 viewId,
                                         qint64 itemId)
    : CDrawable(SHADER_SURFACE, simulationId, viewId, itemId)
{
    setXYZList(points);
}

CPointCloudDrawable::~CPointCloudDrawable()
{
    m_outlineFlags.clear();
    m_points.clear();
    if (m_pRawModel)
        runWithGLContext([this] { m_pRawModel.reset(); });
}

void CPointCloudDrawable::setXYZList(const QVector<DVector3D>& points)
{
    m_points = points;
    refresh();
}

void CPointCloudDrawable::setXYZList(const QVector<DVector3D>& points, const QVector<bool>& mask)
{
    const qint64 n = qMin(points.size(), mask.size());
    qint64 kept = 0;
    for (qint64 k = 0; k < n; ++k)
        kept += mask.at(int(k)) ? 1 : 0;
    QVector<DVector3D> chosen;
    chosen.reserve(int(kept));
    for (qint64 k = 0; k < n; ++k) {
        if (mask.at(int(k)))
            chosen << points.at(int(k));
    }
    m_points = chosen;
    refresh();
}

const QVector<DVector3D>& CPointCloudDrawable::getXYZList() const
{
    return m_points;
}

bool CPointCloudDrawable::getHasNothingToDraw() const { return m_points.isEmpty(); }

bool CPointCloudDrawable::isPrepareArrays() const
{
    return (m_pRawModel && m_pRawModel->IsReCreate()) || !m_bGeometryPrepared;
}

void CPointCloudDrawable::prepareArrays()
{
    if (m_pRawModel && m_pRawModel->IsReCreate())
        refresh();
    if (!m_bGeometryPrepared)
        prepareRawModelGeometry();
}

void CPointCloudDrawable::prepareRawModelGeometry()
{
    const CTransform transform = getModelTransform();
    m_modelMatrix = transform.m_shaderMatrix;
    m_boxMinimum = DVector3D(DBL_MAX, DBL_MAX, DBL_MAX);
    m_boxMaximum = DVector3D(-DBL_MAX, -DBL_MAX, -DBL_MAX);
    m_outlineFlags.fill(0.0f, m_points.size());
    for (const DVector3D& p : m_points) {
        const double xyz[3] = {p.x, p.y, p.z};
        addVertex(xyz);
    }
    double low[3] = {m_boxMinimum.x, m_boxMinimum.y, m_boxMinimum.z};
    double high[3] = {m_boxMaximum.x, m_boxMaximum.y, m_boxMaximum.z};
    updateLimit(transform, low, high);
    m_boxMinimum = DVector3D(low[0], low[1], low[2]);
    m_boxMaximum = DVector3D(high[0], high[1], high[2]);
    m_glNode.clearData();
    m_glNode.setBounds(low, high);
    resetGLItem();
    for (int k = 0; k < m_points.size(); ++k) {
        const DVector3D& p = m_points.at(k);
        const double xyz[3] = {p.x, p.y, p.z};
        const qint64 pick[3] = {k, 0, 0};
        addGLItem(xyz, pick, 0, transform, false);
    }
}

void CPointCloudDrawable::setUniformData()
{
    CSurfaceShaderProgram* program = programOf(getShader());
    if (!program)
        return;
    const bool selected = getIsSelected(false);
    const bool highlighted = getIsHighlighted(false);
    program->setSelected(selected ? 1.0f : 0.0f);
    program->setHighlighted(highlighted ? 1.0f : 0.0f);
    program->setAlphaValue(selected || highlighted ? 1.0f : float(m_dAlpha));
    if (QOpenGLFunctions_2_1* gl = legacy()) {
        const double size = m_dPointSize > 0 ? m_dPointSize : double(Preferences()->m_nPointSize);
        gl->glPointSize(float(size * Preferences()->m_dImageScale));
    }
    program->setColorMap(0, 0, 0);
    program->clearThresholdMatrix();
    program->setModelMatrix(QMatrix4x4());
    program->applyNormalMatrix();
}

QVector<QPair<qint64, qint64>> CPointCloudDrawable::pointBlocks(qint64 n, qint64 m)
{
    QVector<QPair<qint64, qint64>> blocks;
    if (n <= 0 || m <= 0)
        return blocks;
    for (qint64 k = 0; k <= n / m; ++k)
        blocks << qMakePair(k * m, qMin((k + 1) * m + 1, n) - 1);
    return blocks;
}

void CPointCloudDrawable::updateDisplayList()
{
    CSurfaceShaderProgram* program = programOf(getShader());
    QOpenGLFunctions_2_1* gl = legacy();
    if (m_points.isEmpty() || !program || !gl)
        return;
    const GLuint list = gl->glGenLists(1);
    m_nDisplayList[LIST_POINTS] = qint32(list);
    gl->glNewList(list, GL_COMPILE);
    gl->glVertexAttrib1f(ATTRIBUTE_OUTLINE, 0.0f);
    for (const auto& block : pointBlocks(m_points.size(), g_nMaxStrip)) {
        gl->glBegin(GL_POINTS);
        for (qint64 k = block.first; k <= block.second; ++k) {
            const DVector3D& p = m_points.at(int(k));
            const double xyz[3] = {p.x, p.y, p.z};
            addGlVertex(xyz);
        }
        gl->glEnd();
    }
    gl->glEndList();
}

void CPointCloudDrawable::updateRawModelGeometry()
{
    if (!m_pRawModel)
        m_pRawModel = std::make_unique<CSurfaceRawModel>();
    m_pRawModel->m_bReady = !m_points.isEmpty();
    m_pRawModel->setVertexData(ATTRIBUTE_POSITION, 3, 24, m_points.size(), m_points.constData(), GL_DOUBLE,
                               GL_STATIC_DRAW);
    if (!m_outlineFlags.isEmpty())
        m_pRawModel->setVertexData(ATTRIBUTE_OUTLINE, 1, 4, m_outlineFlags.size(), m_outlineFlags.constData(),
                                   GL_FLOAT, GL_STATIC_DRAW);
    m_pRawModel->m_nVertexCount = m_points.size();
    m_bGeometryPrepared = true;
}

void CPointCloudDrawable::Draw(bool)
{
    CSurfaceShaderProgram* program = programOf(getShader());
    if (!program)
        return;
    setUniformData();
    program->setConstColor(m_wireframeColor);

    if (m_bSphereMode) {
        program->setEnableLight(2);
        program->setColorMap(0, 0, 0);
        const double p = program->getProjectionMatrix()(0, 0);
        const double radius = std::fabs(p) > 1e-12 ? 0.015 / std::fabs(p) * m_dSphereScale : 0.015 * m_dSphereScale;
        drawSphereGlyphs(m_points, nullptr, true, radius);
        return;
    }

    program->setEnableLight(0);
    QOpenGLFunctions_2_1* gl = legacy();
    if (m_dPointSize > 0 && gl)
        gl->glPointSize(float(m_dPointSize * Preferences()->m_dImageScale));

    if (Preferences()->m_bUseDisplayLists) {
        if (!m_bGeometryPrepared) {
            ++m_nRevision;
            clearDisplayLists();
            updateDisplayList();
            m_bGeometryPrepared = true;
        }
        if (m_nDisplayList[LIST_POINTS] != -1 && gl)
            gl->glCallList(GLuint(m_nDisplayList[LIST_POINTS]));
        return;
    }

    if (!m_pRawModel)
        m_pRawModel = std::make_unique<CSurfaceRawModel>();
    if (m_pRawModel->ReCreate())
        m_bGeometryPrepared = false;
    if (!m_bGeometryPrepared)
        updateRawModelGeometry();
    if (m_pRawModel->m_bReady) {
        m_pRawModel->Prepare();
        m_pRawModel->DrawArrays(GL_POINTS);
        m_pRawModel->Finish();
    }
}

void CPointCloudDrawable::getDrawLimits(double* lower, double* upper, const QMatrix4x4& matrix) const
{
    mapLimits(m_points, matrix * getModelTransform().m_shaderMatrix, lower, upper);
}

void CPointCloudDrawable::getGLIdPoint(CGLPoint* point, DVector3D& position, IVector3D& index, QString& label,
                                       double& value, QString& valueLabel)
{
    position = point ? DVector3D(point->m_dPosition[0], point->m_dPosition[1], point->m_dPosition[2]) : DVector3D();
    index = IVector3D(0, 0, 0);
    label.clear();
    valueLabel.clear();
    value = DBL_MAX;
}

void CPointCloudDrawable::ownerChanged()
{
    if (SelectableRegistry() && m_pSelectable)
        SelectableRegistry()->updateSelectable(m_pSelectable);
}

QByteArray CPointCloudDrawable::saveDispToByteArray() const
{
    QByteArray bytes;
    CStoredStream out(&bytes, QIODevice::WriteOnly);
    out << CDrawable::saveDispToByteArray() << qint32(m_points.size());
    for (const DVector3D& p : m_points)
        out << p;
    return bytes;
}

bool CPointCloudDrawable::loadDispFromByteArray(QByteArray bytes, double fileVersion)
{
    CStoredStream in(&bytes, QIODevice::ReadOnly);
    QByteArray base;
    in >> base;
    const bool accepted = CDrawable::loadDispFromByteArray(base, fileVersion);
    if (!accepted)
        return accepted;
    qint32 count = 0;
    in >> count;
    QVector<DVector3D> points;
    // The count comes from outside: never size a list beyond what the bytes hold.
    if (in.status() == QDataStream::Ok && count >= 0 && qint64(count) <= in.device()->bytesAvailable() / PointBytes) {
        points.resize(count);
        for (DVector3D& p : points)
            in >> p;
        if (in.status() != QDataStream::Ok)
            points.clear();
    }
    m_points = points;
    ownerChanged();
    refresh();
    return accepted;
}

QJsonObject CPointCloudDrawable::saveDispToJson() const
{
    QJsonObject object = CDrawable::saveDispToJson();
    QJsonArray list;
    for (const DVector3D& p : m_points)
        list.append(QJsonArray{p.x, p.y, p.z});
    object.insert(QStringLiteral("xyzList"), list);
    return object;
}

bool CPointCloudDrawable::loadDispFromJson(const QJsonObject& object, double fileVersion)
{
    CDrawable::loadDispFromJson(object, fileVersion);
    m_points.clear();
    const QJsonArray list = object.value(QStringLiteral("xyzList")).toArray();
    m_points.reserve(list.size());
    for (const QJsonValue& element : list) {
        const QJsonArray xyz = element.toArray();
        if (xyz.size() < 3)
            m_points << DVector3D(0, 0, 0);
        else
            m_points << DVector3D(xyz.at(0).toDouble(), xyz.at(1).toDouble(), xyz.at(2).toDouble());
    }
    ownerChanged();
    refresh();
    return true;
}
