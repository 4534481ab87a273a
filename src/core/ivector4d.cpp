// IVector4D: integer quadruples.
#include "core/ivector4d.h"

#include <QDataStream>

// Adds and subtracts quadruples component by component and streams them as four signed 64-bit
// values, read back in the order written.
IVector4D IVector4D::operator+(const IVector4D& o) const
{
    return IVector4D(x + o.x, y + o.y, z + o.z, w + o.w);
}

IVector4D IVector4D::operator-(const IVector4D& o) const
{
    return IVector4D(x - o.x, y - o.y, z - o.z, w - o.w);
}

QDataStream& operator<<(QDataStream& s, const IVector4D& v)
{
    s << qint64(v.x) << qint64(v.y) << qint64(v.z) << qint64(v.w);
    return s;
}

QDataStream& operator>>(QDataStream& s, IVector4D& v)
{
    qint64 x = 0, y = 0, z = 0, w = 0;
    s >> x >> y >> z >> w;
    // Set even after a failed read; the stream's status tells.
    v = IVector4D(x, y, z, w);
    return s;
}
