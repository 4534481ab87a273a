// DMatrix4x4: row-major double matrices for composing transforms.
#include "core/dmatrix4x4.h"

#include <QDataStream>
#include <QMatrix4x4>
#include <QStringList>

#include <algorithm>
#include <cmath>

DMatrix4x4::DMatrix4x4(double m0, double m1, double m2, double m3, double m4, double m5, double m6,
                       double m7, double m8, double m9, double m10, double m11, double m12, double m13,
                       double m14, double m15)
    : m{m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15}
{
}

// Elements go through q(r, c) because QMatrix4x4 stores its floats column by column; copying its
// raw data in order would transpose the matrix.
DMatrix4x4::DMatrix4x4(const QMatrix4x4& q)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[4 * r + c] = q(r, c);
}

DMatrix4x4& DMatrix4x4::operator=(const QMatrix4x4& q)
{
    *this = DMatrix4x4(q);
    return *this;
}

DMatrix4x4::DMatrix4x4(const float* values, int cols, int rows)
{
    // The identity goes in first, so a null pointer or an empty size still leaves a valid matrix,
    // and a smaller block keeps an identity border.
    setToIdentity();
    if (cols < 1 || rows < 1 || !values)
        return;
    cols = std::min(cols, 4);
    rows = std::min(rows, 4);
    // The source runs column after column, while m runs row after row. With cols = 4 and rows = 3,
    // the last column, values[9] to values[11], lands in m[3], m[7] and m[11], the translation.
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r)
            m[4 * r + c] = values[c * rows + r];
}

void DMatrix4x4::setToIdentity()
{
    // The diagonal elements sit at 0, 5, 10 and 15, which are the multiples of 5 below 16.
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1.0 : 0.0;
}

// The test is exact, so rounding left by a chain of rotations makes it fail; RemoveEpsilon can
// snap such elements first.
bool DMatrix4x4::isIdentity() const
{
    for (int i = 0; i < 16; ++i)
        if (m[i] != ((i % 5 == 0) ? 1.0 : 0.0))
            return false;
    return true;
}

bool DMatrix4x4::operator==(const DMatrix4x4& o) const
{
    for (int i = 0; i < 16; ++i)
        if (m[i] != o.m[i])
            return false;
    return true;
}

DMatrix4x4 DMatrix4x4::operator*(const DMatrix4x4& b) const
{
    // The result is built in a separate matrix because each element needs a whole row of this and
    // a whole column of b. That also lets callers assign the product back to one of its operands,
    // as Translate, Rotate and Scale do.
    DMatrix4x4 p;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += m[4 * r + k] * b.m[4 * k + c];
            p.m[4 * r + c] = sum;
        }
    return p;
}

// The factor goes on the left, so the shift is in the target space and earlier scaling does not
// stretch it. After Scale(2), Translate by (1, 0, 0) sends the point (1, 0, 0) to (3, 0, 0); the
// other order would give (4, 0, 0).
void DMatrix4x4::Translate(const DVector3D& t)
{
    DMatrix4x4 f;
    f.m[3] = t.x;
    f.m[7] = t.y;
    f.m[11] = t.z;
    *this = f * *this;
}

void DMatrix4x4::Rotate(double angle, const DVector3D& axis)
{
    // The formula below holds for a unit axis only, so an axis of any non-zero length may be
    // passed.
    const DVector3D u = axis.normalized();
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double t = 1.0 - c;
    const double x = u.x, y = u.y, z = u.z;
    // This is the axis-angle (Rodrigues) matrix. For the z axis and a quarter turn, c = 0, s = 1
    // and t = 1, so row 0 is (0, -1, 0), row 1 is (1, 0, 0), and the point (1, 0, 0) maps to (0,
    // 1, 0).
    const DMatrix4x4 f(c + x * x * t, x * y * t - z * s, x * z * t + y * s, 0.0,
                       y * x * t + z * s, c + y * y * t, y * z * t - x * s, 0.0,
                       z * x * t - y * s, z * y * t + x * s, c + z * z * t, 0.0,
                       0.0, 0.0, 0.0, 1.0);
    *this = f * *this;
}

void DMatrix4x4::Scale(double s)
{
    Scale(DVector3D(s, s, s));
}

// Scaling is about the origin and also acts on a translation already present: with s.x = 2, an
// m[3] of 3 becomes 6. Element 15 stays 1, so w is unchanged.
void DMatrix4x4::Scale(const DVector3D& s)
{
    DMatrix4x4 f;
    f.m[0] = s.x;
    f.m[5] = s.y;
    f.m[10] = s.z;
    *this = f * *this;
}

DVector3D DMatrix4x4::Map(const DVector3D& p) const
{
    return DVector3D(m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3],
                     m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
                     m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]);
}

// Maps the point in place. The overload returns a separate vector, so p is overwritten only after
// all three inputs have been read.
void DMatrix4x4::Map(double* p) const
{
    const DVector3D r = Map(DVector3D(p));
    p[0] = r.x;
    p[1] = r.y;
    p[2] = r.z;
}

// Here w takes part: the translation column is multiplied by v.w, so a vector with w = 0 is turned
// and scaled but not moved. Plane coefficients need the transposed inverse of the point matrix
// instead, which Invert and Transpose can supply.
DVector4D DMatrix4x4::Map(const DVector4D& v) const
{
    DVector4D r;
    for (int row = 0; row < 4; ++row)
        r[row] = m[4 * row] * v.x + m[4 * row + 1] * v.y + m[4 * row + 2] * v.z + m[4 * row + 3] * v.w;
    return r;
}

DMatrix4x4 DMatrix4x4::Invert(bool* invertible) const
{
    // Cofactors of the row-major matrix; inv holds the adjugate (the
    // transposed cofactor matrix), so inv[4r + c] is cofactor (c, r).
    const double* a = m;
    // The adjugate is kept apart from the result because its first column is needed for the
    // determinant before anything can be divided.
    double inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];

    // Expansion along row 0.
    const double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // The flag is written before the early return, so a caller can tell a real identity inverse
    // from the fallback for a singular matrix.
    if (invertible)
        *invertible = det != 0.0;
    DMatrix4x4 r;
    if (det == 0.0)
        return r;
    // The inverse is the adjugate over the determinant. For a uniform scale of 2, inv[0] is 4 and
    // det is 8, giving 0.5, while inv[15] is 8 and gives 1. As only an exact zero is refused, a
    // scale of 1e-5, with det near 1e-15, still inverts.
    for (int i = 0; i < 16; ++i)
        r.m[i] = inv[i] / det;
    return r;
}

DMatrix4x4 DMatrix4x4::Transpose() const
{
    DMatrix4x4 t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            t.m[4 * c + r] = m[4 * r + c];
    return t;
}

void DMatrix4x4::RemoveEpsilon(double epsilon)
{
    for (double& v : m) {
        if (std::fabs(v + 1.0) < epsilon)
            v = -1.0;
        else if (std::fabs(v - 1.0) < epsilon)
            v = 1.0;
        else if (std::fabs(v) < epsilon)
            v = 0.0;
    }
}

// Ten digits do not restore every double exactly, so the text suits display better than lossless
// storage. QString::number ignores the locale and writes a point for decimals, so the comma stays
// an unambiguous separator.
QString DMatrix4x4::toQString() const
{
    QStringList parts;
    parts.reserve(16);
    for (double v : m)
        parts << QString::number(v, 'g', 10);
    return parts.join(QLatin1Char(','));
}

QMatrix4x4 DMatrix4x4::toQMatrix4x4() const
{
    // Narrowing to float drops digits, so a matrix converted there and back may no longer compare
    // equal.
    float f[16];
    for (int i = 0; i < 16; ++i)
        f[i] = static_cast<float>(m[i]);
    return QMatrix4x4(f); // row-major values
}

// Writes the elements in storage order without a count or version; operator>> must read the same
// sixteen values in the same order.
QDataStream& operator<<(QDataStream& s, const DMatrix4x4& v)
{
    for (double d : v.m)
        s << d;
    return s;
}

QDataStream& operator>>(QDataStream& s, DMatrix4x4& v)
{
    // v is assigned whatever the state of the stream, so the caller has to check the stream's
    // status before relying on it.
    DMatrix4x4 r;
    for (double& d : r.m)
        s >> d;
    v = r;
    return s;
}
