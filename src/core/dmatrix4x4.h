// DMatrix4x4 is a double-precision 4x4 matrix stored row by row (element
// (r, c) at m[4r + c]) acting on column vectors: a point p maps to M*p and
// the translation sits in m[3], m[7], m[11]. Translate, Rotate and Scale
// multiply the new factor on the left, so the new step applies last.
#pragma once

#include <QMetaType>

#include "core/dvector3d.h"
#include "core/dvector4d.h"

class QDataStream;
class QMatrix4x4;
class QString;

class DMatrix4x4
{
public:
    DMatrix4x4() { setToIdentity(); }
    // Sixteen values row by row: the first four are row 0.
    DMatrix4x4(double m0, double m1, double m2, double m3, double m4, double m5, double m6, double m7,
               double m8, double m9, double m10, double m11, double m12, double m13, double m14,
               double m15);
    DMatrix4x4(const DMatrix4x4&) = default;
    DMatrix4x4& operator=(const DMatrix4x4&) = default;
    DMatrix4x4(const QMatrix4x4& q);
    DMatrix4x4& operator=(const QMatrix4x4& q);
    // Starts as the identity, then reads up to four columns of up to four
    // values each, column after column; elements not read stay as they were.
    DMatrix4x4(const float* values, int cols, int rows);

    double& operator()(int r, int c) { return m[4 * r + c]; }
    double operator()(int r, int c) const { return m[4 * r + c]; }

    void setToIdentity();
    bool isIdentity() const;
    bool operator==(const DMatrix4x4& o) const;
    bool operator!=(const DMatrix4x4& o) const { return !(*this == o); }
    // The product this * b (b is applied to a point first).
    DMatrix4x4 operator*(const DMatrix4x4& b) const;

    void Translate(const DVector3D& t);
    // Right-handed rotation by an angle in radians about an axis through the origin.
    void Rotate(double angle, const DVector3D& axis);
    void Scale(double s);
    void Scale(const DVector3D& s);

    // Rows 0 to 2 applied to (p, 1); nothing is divided by w.
    DVector3D Map(const DVector3D& p) const;
    void Map(double* p) const;
    DVector4D Map(const DVector4D& v) const;

    // The inverse; the identity when the determinant is exactly zero.
    // 'invertible', when given, receives whether the determinant is non-zero.
    DMatrix4x4 Invert(bool* invertible) const;
    DMatrix4x4 Transpose() const;
    // Snaps elements within epsilon of -1, 1 or 0 (tested in that order).
    void RemoveEpsilon(double epsilon);

    // The sixteen elements row by row, 10 significant digits, joined by ",".
    QString toQString() const;
    QMatrix4x4 toQMatrix4x4() const;

    double m[16];
};

QDataStream& operator<<(QDataStream& s, const DMatrix4x4& v);
QDataStream& operator>>(QDataStream& s, DMatrix4x4& v);

// Usable in QVariant and queued signals.
Q_DECLARE_METATYPE(DMatrix4x4)
