// IVector3D: integer index triples.
#include "core/ivector3d.h"

#include "core/dvector3d.h"

#include <QDataStream>

// Converts double triples and raw arrays to 64-bit integer triples, compares them, and streams
// them as three signed 64-bit values in x, y, z order.
IVector3D::IVector3D(const DVector3D& v)
    : x(static_cast<long long>(v.x)), y(static_cast<long long>(v.y)), z(static_cast<long long>(v.z))
{
}

IVector3D& IVector3D::operator=(const DVector3D& v)
{
    *this = IVector3D(v);
    return *this;
}

IVector3D& IVector3D::operator=(const long long* p)
{
    x = p[0];
    y = p[1];
    z = p[2];
    return *this;
}

bool IVector3D::operator==(const DVector3D& o) const
{
    // Beyond 2^53 the conversion rounds, so 9007199254740993 equals 9007199254740992.0 here.
    return static_cast<double>(x) == o.x && static_cast<double>(y) == o.y && static_cast<double>(z) == o.z;
}

bool IVector3D::operator<=(const IVector3D& o) const
{
    if (x != o.x)
        return x < o.x;
    if (y != o.y)
        return y < o.y;
    return z <= o.z;
}

QDataStream& operator<<(QDataStream& s, const IVector3D& v)
{
    s << qint64(v.x) << qint64(v.y) << qint64(v.z);
    return s;
}

QDataStream& operator>>(QDataStream& s, IVector3D& v)
{
    qint64 x = 0, y = 0, z = 0;
    s >> x >> y >> z;
    // Assigned even when the stream ran short, so the caller must check the stream's status.
    v = IVector3D(x, y, z);
    return s;
}
