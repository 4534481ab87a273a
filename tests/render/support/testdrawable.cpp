// A square drawn shaded and as a wireframe on both drawing paths.
#include "testdrawable.h"

#include "core/preferences.h"
#include "render/shadermanager.h"
#include "render/surfacerawmodel.h"
#include "render/surfaceshaderprogram.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_2_1>

#include <cfloat>

namespace
{
const unsigned int s_shaded[] = {0, 1, 2, 0, 2, 3};
const unsigned int s_wireframe[] = {0, 1, 1, 2, 2, 3, 3, 0, 0, 2};

QOpenGLFunctions_2_1* legacy()
{
    return QOpenGLContext::currentContext()->versionFunctions<QOpenGLFunctions_2_1>();
}

CSurfaceShaderProgram* surfaceProgram()
{
    return dynamic_cast<CSurfaceShaderProgram*>(ShaderManager()->getShader(SHADER_SURFACE));
}
} // namespace

CTestDrawable::CTestDrawable(qint64 simulationId, qint64 viewId, qint64 itemId)
    : CDrawable(SHADER_SURFACE, simulationId, viewId, itemId)
{
    m_corners = {DVector3D(16, 16, 0), DVector3D(48, 16, 0), DVector3D(48, 48, 0), DVector3D(16, 48, 0)};
}

CTestDrawable::~CTestDrawable()
{
    if (m_model)
        runWithGLContext([this] { m_model.reset(); });
}

bool CTestDrawable::isPrepareArrays() const
{
    return !m_bGeometryPrepared;
}

void CTestDrawable::prepareArrays()
{
    ++m_prepareCount;
    m_glNode.clearData();
    m_boxMinimum = DVector3D(DBL_MAX, DBL_MAX, DBL_MAX);
    m_boxMaximum = DVector3D(-DBL_MAX, -DBL_MAX, -DBL_MAX);
    for (const DVector3D& corner : m_corners) {
        const double p[3] = {corner.x, corner.y, corner.z};
        addVertex(p);
    }
    const double lower[3] = {m_boxMinimum.x, m_boxMinimum.y, m_boxMinimum.z};
    const double upper[3] = {m_boxMaximum.x, m_boxMaximum.y, m_boxMaximum.z};
    m_glNode.setBounds(lower, upper);
    resetGLItem();
    // Lower left, lower right, upper left, upper right: two strip triangles.
    for (int corner : {0, 1, 3, 2}) {
        const double p[3] = {m_corners[corner].x, m_corners[corner].y, m_corners[corner].z};
        const qint64 pick[3] = {1, corner, m_nDrawableId};
        addGLItem(p, pick, 5, CTransform(), false);
    }
    clearDisplayLists();
    if (m_model)
        m_model->m_bReady = false;
    m_bGeometryPrepared = true;
}

void CTestDrawable::Draw(bool secondPass)
{
    CSurfaceShaderProgram* program = surfaceProgram();
    // Its own colour, whatever the drawable drawn before it left on.
    program->setColorMap(0.0f, 0.0f, 0.0f);
    program->setConstColor(secondPass ? m_wireframeColor : m_shadeColor);
    program->setAlphaValue(float(m_dAlpha));
    program->setModelMatrix(m_modelMatrix);
    QOpenGLFunctions_2_1* gl = legacy();
    const unsigned int* indices = secondPass ? s_wireframe : s_shaded;
    const int count = secondPass ? 10 : 6;

    if (Preferences()->m_bUseDisplayLists) {
        qint32& list = m_nDisplayList[secondPass ? LIST_WIREFRAME : LIST_SHADED];
        if (list == -1) {
            list = qint32(gl->glGenLists(1));
            ++m_compiledLists;
            ++m_nRevision;
            gl->glNewList(GLuint(list), GL_COMPILE);
            gl->glBegin(secondPass ? GL_LINES : GL_TRIANGLES);
            for (int k = 0; k < count; ++k) {
                const DVector3D& v = m_corners[int(indices[k])];
                gl->glVertexAttrib3f(ATTRIBUTE_NORMAL, 0, 0, 1);
                gl->glVertexAttrib1f(ATTRIBUTE_VALUE, 0);
                gl->glVertexAttrib3f(ATTRIBUTE_THRESHOLD, 0, 0, 0);
                gl->glVertexAttrib1f(ATTRIBUTE_OUTLINE, 0);
                gl->glVertexAttrib3f(ATTRIBUTE_VECTOR, 0, 0, 0);
                gl->glVertexAttrib3f(ATTRIBUTE_IJ, -1, -1, 0);
                const double p[3] = {v.x, v.y, v.z};
                addGlVertex(p);
            }
            gl->glEnd();
            gl->glEndList();
        }
        gl->glCallList(GLuint(list));
        return;
    }

    if (!m_model)
        m_model = std::make_unique<CSurfaceRawModel>();
    if (!m_model->m_bReady || m_model->IsReCreate()) {
        m_model->ReCreate();
        const qint64 n = m_corners.size();
        QVector<float> normals, values(int(n), 0.0f), thresholds(int(n) * 3, 0.0f), outlines(int(n), 0.0f),
            vectors(int(n) * 3, 0.0f), ijs;
        for (qint64 k = 0; k < n; ++k) {
            normals << 0 << 0 << 1;
            ijs << -1 << -1 << 0;
        }
        m_model->setVertexData(ATTRIBUTE_POSITION, 3, 24, n, m_corners.constData(), GL_DOUBLE, GL_STATIC_DRAW);
        m_model->setVertexData(ATTRIBUTE_NORMAL, 3, 12, n, normals.constData(), GL_FLOAT, GL_STATIC_DRAW);
        m_model->setVertexData(ATTRIBUTE_VALUE, 1, 4, n, values.constData(), GL_FLOAT, GL_STATIC_DRAW);
        m_model->setVertexData(ATTRIBUTE_THRESHOLD, 3, 12, n, thresholds.constData(), GL_FLOAT, GL_STATIC_DRAW);
        m_model->setVertexData(ATTRIBUTE_OUTLINE, 1, 4, n, outlines.constData(), GL_FLOAT, GL_STATIC_DRAW);
        m_model->setVertexData(ATTRIBUTE_VECTOR, 3, 12, n, vectors.constData(), GL_FLOAT, GL_STATIC_DRAW);
        m_model->setVertexData(ATTRIBUTE_IJ, 3, 12, n, ijs.constData(), GL_FLOAT, GL_STATIC_DRAW);
        QVector<unsigned int> shaded(std::begin(s_shaded), std::end(s_shaded));
        QVector<unsigned int> wireframe(std::begin(s_wireframe), std::end(s_wireframe));
        m_model->setIndices(shaded, SURFACE_INDICES_SHADED);
        m_model->setIndices(wireframe, SURFACE_INDICES_WIREFRAME);
        m_model->m_nShadedCount = shaded.size();
        m_model->m_nWireframeCount = wireframe.size();
        m_model->m_bReady = true;
        ++m_compiledLists;
        ++m_nRevision;
    }
    m_model->Prepare();
    if (secondPass)
        m_model->drawWireframe(GL_LINES);
    else
        m_model->drawShaded();
    m_model->Finish();
}

void CTestDrawable::getDrawLimits(double* lower, double* upper, const QMatrix4x4&) const
{
    lower[0] = m_boxMinimum.x;
    lower[1] = m_boxMinimum.y;
    lower[2] = m_boxMinimum.z;
    upper[0] = m_boxMaximum.x;
    upper[1] = m_boxMaximum.y;
    upper[2] = m_boxMaximum.z;
}

void CTestDrawable::getGLIdPoint(CGLPoint*, DVector3D&, IVector3D&, QString&, double&, QString&)
{
}
