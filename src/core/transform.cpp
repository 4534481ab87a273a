// CTransform: composed model transforms and their GL copies.
#include "core/transform.h"

#include <QCryptographicHash>

namespace {

DVector3D axisVector(Axis_e axis)
{
    switch (axis) {
    case AXIS_X: return DVector3D(1.0, 0.0, 0.0);
    case AXIS_Y: return DVector3D(0.0, 1.0, 0.0);
    case AXIS_Z: return DVector3D(0.0, 0.0, 1.0);
    }
    return DVector3D();
}

} // namespace

CTransform::CTransform()
{
    // m_glMatrix has no initial value of its own, so it must be filled here before it is read.
    updateGLMatrix();
    m_bIdentity = true;
}

void CTransform::setMatrix(const DMatrix4x4& matrix)
{
    m_matrix = matrix;
    updateGLMatrix();
    m_bIdentity = m_matrix.isIdentity();
}

// Transposes while copying, because m_matrix.m is row-major: M(0, 3), held at m[3], lands in
// m_glMatrix[12].
void CTransform::updateGLMatrix()
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m_glMatrix[4 * c + r] = m_matrix.m[4 * r + c];
    m_shaderMatrix = m_matrix.toQMatrix4x4();
}

void CTransform::setShaderMatrix(const QMatrix4x4& matrix)
{
    setMatrix(DMatrix4x4(matrix));
}

void CTransform::appendScale(double factor, const DVector3D& centre)
{
    // Only this uniform form filters its factor; the per-axis form also takes negative factors,
    // which mirror.
    if (factor == 1.0 || factor <= 0.0)
        return;
    appendScale(DVector3D(factor, factor, factor), centre);
}

void CTransform::appendScale(const DVector3D& factors, const DVector3D& centre)
{
    DMatrix4x4 m = m_matrix;
    if (centre == DVector3D(0.0, 0.0, 0.0)) {
        m.Scale(factors);
        setMatrix(m);
        return;
    }
    // Moves the centre to the origin, scales, then moves it back, so the centre stays fixed. With
    // factor 2 and centre (1, 0, 0), the point (3, 0, 0) goes to (2, 0, 0), (4, 0, 0) and finally
    // (5, 0, 0).
    m.Translate(-centre);
    setMatrix(m);
    m.Scale(factors);
    setMatrix(m);
    m.Translate(centre);
    setMatrix(m);
}

void CTransform::appendRotation(Axis_e axis, double angle)
{
    DMatrix4x4 m = m_matrix;
    m.Rotate(angle, axisVector(axis));
    setMatrix(m);
}

void CTransform::appendTransform(const CTransform& other)
{
    setMatrix(other.m_matrix * m_matrix);
}

CTransform CTransform::getInvert(bool* invertible) const
{
    CTransform result(*this);
    const DMatrix4x4 inverse = m_matrix.Invert(invertible);
    if (!invertible || *invertible)
        result.setMatrix(inverse);
    return result;
}

QString CTransform::getIdentification() const
{
    QString text;
    for (double v : m_glMatrix) {
        text += QString::number(v, 'g', 6);
        // Each round hashes the previous digest with the next number, so the text stays 32
        // characters long yet depends on all sixteen entries and their order.
        text = QString::fromLatin1(
            QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
    }
    return text;
}

DVector3D CTransform::Rotate(double angle, Axis_e axis, const DVector3D& point)
{
    DMatrix4x4 r;
    r.Rotate(angle, axisVector(axis));
    return r.Map(point);
}

// Swaps and negates coordinates without sine or cosine, so nothing is rounded and four turns
// restore the point. About Z, (2, 1, 0) becomes (-1, 2, 0).
DVector3D CTransform::Rotate90(Axis_e axis, const DVector3D& point)
{
    switch (axis) {
    case AXIS_X: return DVector3D(point.x, -point.z, point.y);
    case AXIS_Y: return DVector3D(point.z, point.y, -point.x);
    case AXIS_Z: return DVector3D(-point.y, point.x, point.z);
    }
    return point;
}
