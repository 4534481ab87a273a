// DVector3D is a point, direction or normal in double precision, with the
// small geometry helpers (normals, areas, plane distance) the grid code uses.
// All comparisons are exact.
#pragma once

#include <QMetaType>

#include "core/ivector3d.h"

#include <cmath>

class QString;
class QVector3D;
class QVector4D;
class QDataStream;

class DVector3D
{
public:
    DVector3D() = default;
    DVector3D(double x, double y, double z) : x(x), y(y), z(z) {}
    DVector3D(const DVector3D&) = default;
    DVector3D& operator=(const DVector3D&) = default;
    DVector3D(const IVector3D& v)
        : x(static_cast<double>(v.x)), y(static_cast<double>(v.y)), z(static_cast<double>(v.z)) {}
    DVector3D& operator=(const IVector3D& v);
    DVector3D(const QVector3D& v);
    DVector3D& operator=(const QVector3D& v);
    // w is ignored.
    DVector3D(const QVector4D& v);
    DVector3D& operator=(const QVector4D& v);
    explicit DVector3D(const double* p) : x(p[0]), y(p[1]), z(p[2]) {}
    DVector3D& operator=(const double* p);

    double& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    DVector3D operator+(const DVector3D& o) const { return DVector3D(x + o.x, y + o.y, z + o.z); }
    DVector3D operator-(const DVector3D& o) const { return DVector3D(x - o.x, y - o.y, z - o.z); }
    DVector3D operator-() const { return DVector3D(-x, -y, -z); }
    DVector3D& operator+=(const DVector3D& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    DVector3D& operator-=(const DVector3D& o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    DVector3D operator*(double s) const { return DVector3D(x * s, y * s, z * s); }
    // Component-wise product, not a dot product.
    DVector3D operator*(const DVector3D& o) const { return DVector3D(x * o.x, y * o.y, z * o.z); }
    DVector3D operator/(const long long& n) const;

    bool operator==(const DVector3D& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const DVector3D& o) const { return !(*this == o); }
    bool operator==(const IVector3D& o) const { return o == *this; }

    double length() const { return std::sqrt(x * x + y * y + z * z); }
    static double length(const double* p) { return std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]); }
    // Unit vector; the zero vector stays zero.
    DVector3D normalized() const;
    // Components in 'g' format with 6 digits, joined by the separator.
    QString toString(const QString& separator) const;
    // (this - point) . normal; a signed distance only for a unit normal.
    double distanceToPlane(const DVector3D& planePoint, const DVector3D& planeNormal) const;

    // Unit normal of a triangle (zero when degenerate), written to out[0..2].
    static void normalFromPoints(const double* p0, const double* p1, const double* p2, double* out);
    // Unit normal of a quadrilateral from the cross product of its diagonals.
    static void normalFromPoints(const double* p0, const double* p1, const double* p2, const double* p3,
                                 double* out);
    static double triangleArea(const double* p0, const double* p1, const double* p2)
    {
        const double a[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
        const double b[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
        const double n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
        return 0.5 * length(n);
    }
    // Two triangles split along the diagonal p0-p2.
    static double faceArea(const double* p0, const double* p1, const double* p2, const double* p3);

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

QDataStream& operator<<(QDataStream& s, const DVector3D& v);
QDataStream& operator>>(QDataStream& s, DVector3D& v);

// Usable in QVariant and queued signals.
Q_DECLARE_METATYPE(DVector3D)
