// IVector4D is a quadruple of 64-bit integers (for example four index
// counts kept together).
#pragma once

// Holds four 64-bit integers that start at zero and can be reached by name or by index, with exact
// comparison inline and the arithmetic and streaming defined out of line.
class QDataStream;

class IVector4D
{
public:
    IVector4D() = default;
    IVector4D(long long x, long long y, long long z, long long w) : x(x), y(y), z(z), w(w) {}
    IVector4D(const IVector4D&) = default;
    IVector4D& operator=(const IVector4D&) = default;

    // Any index other than 0, 1 and 2 gives w, so 3 and -1 both reach it.
    long long& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    long long operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

    bool operator==(const IVector4D& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    bool operator!=(const IVector4D& o) const { return !(*this == o); }
    IVector4D operator+(const IVector4D& o) const;
    IVector4D operator-(const IVector4D& o) const;

    long long x = 0;
    long long y = 0;
    long long z = 0;
    long long w = 0;
};

QDataStream& operator<<(QDataStream& s, const IVector4D& v);
QDataStream& operator>>(QDataStream& s, IVector4D& v);
