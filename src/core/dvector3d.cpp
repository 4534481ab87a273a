// DVector3D: double-precision points and directions.
#include "core/dvector3d.h"

#include <QDataStream>
#include <QString>
#include <QVector3D>
#include <QVector4D>

#include <cmath>

namespace {

// out must not overlap a or b, because out[0] is written before a[0] and b[0] are read.
void cross(const double* a, const double* b, double* out)
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

void difference(const double* a, const double* b, double* out)
{
    out[0] = a[0] - b[0];
    out[1] = a[1] - b[1];
    out[2] = a[2] - b[2];
}

// Uses n as scratch space and normalizes it in place. A zero length skips the division, so
// degenerate faces yield a zero normal instead of NaN.
void writeUnit(double* n, double* out)
{
    const double l = DVector3D::length(n);
    if (l != 0.0) {
        n[0] /= l;
        n[1] /= l;
        n[2] /= l;
    }
    out[0] = n[0];
    out[1] = n[1];
    out[2] = n[2];
}

} // namespace

DVector3D& DVector3D::operator=(const IVector3D& v)
{
    *this = DVector3D(v);
    return *this;
}

DVector3D::DVector3D(const QVector3D& v) : x(v.x()), y(v.y()), z(v.z()) {}

DVector3D& DVector3D::operator=(const QVector3D& v)
{
    *this = DVector3D(v);
    return *this;
}

DVector3D::DVector3D(const QVector4D& v) : x(v.x()), y(v.y()), z(v.z()) {}

DVector3D& DVector3D::operator=(const QVector4D& v)
{
    *this = DVector3D(v);
    return *this;
}

DVector3D& DVector3D::operator=(const double* p)
{
    x = p[0];
    y = p[1];
    z = p[2];
    return *this;
}

// The count is converted to double first, so fractions survive: (1, 2, 3) / 2 gives (0.5, 1, 1.5).
DVector3D DVector3D::operator/(const long long& n) const
{
    const double d = static_cast<double>(n);
    return DVector3D(x / d, y / d, z / d);
}

DVector3D DVector3D::normalized() const
{
    const double l = length();
    if (l == 0.0)
        return DVector3D();
    return DVector3D(x / l, y / l, z / l);
}

QString DVector3D::toString(const QString& separator) const
{
    // The multi-argument arg() replaces all markers in one pass, so a separator that itself
    // contains a percent marker is not expanded again. %1 is the separator and appears twice.
    return QStringLiteral("%2%1%3%1%4")
        .arg(separator, QString::number(x, 'g', 6), QString::number(y, 'g', 6), QString::number(z, 'g', 6));
}

// The result is positive on the side the normal points to. With a normal of length 2, the value is
// twice the distance.
double DVector3D::distanceToPlane(const DVector3D& planePoint, const DVector3D& planeNormal) const
{
    const DVector3D d = *this - planePoint;
    return d.x * planeNormal.x + d.y * planeNormal.y + d.z * planeNormal.z;
}

// The order of the points sets the direction: (0, 0, 0), (1, 0, 0), (0, 1, 0) gives (0, 0, 1), and
// swapping the last two flips it.
void DVector3D::normalFromPoints(const double* p0, const double* p1, const double* p2, double* out)
{
    double a[3], b[3], n[3];
    difference(p1, p0, a);
    difference(p2, p0, b);
    cross(a, b, n);
    writeUnit(n, out);
}

void DVector3D::normalFromPoints(const double* p0, const double* p1, const double* p2, const double* p3,
                                 double* out)
{
    // The points must run around the face. For the unit square the diagonals are (1, 1, 0) and
    // (-1, 1, 0), whose cross product (0, 0, 2) becomes (0, 0, 1). Two coinciding neighbours still
    // give the normal of the remaining triangle.
    double a[3], b[3], n[3];
    difference(p2, p0, a);
    difference(p3, p1, b);
    cross(a, b, n);
    writeUnit(n, out);
}

// For four points not in one plane, the area depends on which diagonal splits them.
double DVector3D::faceArea(const double* p0, const double* p1, const double* p2, const double* p3)
{
    return triangleArea(p0, p1, p2) + triangleArea(p0, p2, p3);
}

QDataStream& operator<<(QDataStream& s, const DVector3D& v)
{
    s << v.x << v.y << v.z;
    return s;
}

QDataStream& operator>>(QDataStream& s, DVector3D& v)
{
    // Reads x, y, z in the order operator<< writes them.
    double x = 0.0, y = 0.0, z = 0.0;
    s >> x >> y >> z;
    v = DVector3D(x, y, z);
    return s;
}
