// IVector3D is a triple of 64-bit integers: structured IJK indices, block
// sizes and index ranges. Components are addressed by Axis_e/Direction_e.
#pragma once

#include <QMetaType>

class DVector3D;
class QDataStream;

class IVector3D
{
public:
    IVector3D() = default;
    IVector3D(long long x, long long y, long long z) : x(x), y(y), z(z) {}
    IVector3D(const IVector3D&) = default;
    IVector3D& operator=(const IVector3D&) = default;
    // Each component truncated toward zero.
    explicit IVector3D(const DVector3D& v);
    IVector3D& operator=(const DVector3D& v);
    explicit IVector3D(const long long* p) : x(p[0]), y(p[1]), z(p[2]) {}
    IVector3D& operator=(const long long* p);

    long long& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    long long operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    bool operator==(const IVector3D& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const IVector3D& o) const { return !(*this == o); }
    // Exact comparison of each component converted to double.
    bool operator==(const DVector3D& o) const;
    IVector3D operator+(const IVector3D& o) const { return IVector3D(x + o.x, y + o.y, z + o.z); }
    IVector3D operator-(const IVector3D& o) const { return IVector3D(x - o.x, y - o.y, z - o.z); }
    // Lexicographic on (x, y, z).
    bool operator<=(const IVector3D& o) const;

    long long x = 0;
    long long y = 0;
    long long z = 0;
};

QDataStream& operator<<(QDataStream& s, const IVector3D& v);
QDataStream& operator>>(QDataStream& s, IVector3D& v);

// Usable in QVariant and queued signals.
Q_DECLARE_METATYPE(IVector3D)
