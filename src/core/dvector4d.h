// DVector4D is a quadruple of doubles, mostly the coefficients (a, b, c, d)
// of a plane a*x + b*y + c*z + d = 0, kept in x, y, z and w.
#pragma once

class DVector4D
{
public:
    DVector4D() = default;
    DVector4D(double x, double y, double z, double w) : x(x), y(y), z(z), w(w) {}
    DVector4D(const DVector4D&) = default;
    DVector4D& operator=(const DVector4D&) = default;

    double& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

    DVector4D operator+(const DVector4D& o) const { return DVector4D(x + o.x, y + o.y, z + o.z, w + o.w); }
    DVector4D operator-(const DVector4D& o) const { return DVector4D(x - o.x, y - o.y, z - o.z, w - o.w); }
    DVector4D operator-() const { return DVector4D(-x, -y, -z, -w); }
    DVector4D& operator+=(const DVector4D& o);
    DVector4D& operator-=(const DVector4D& o);
    bool operator==(const DVector4D& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    bool operator!=(const DVector4D& o) const { return !(*this == o); }

    double length() const;
    // Unit vector; the zero vector stays zero.
    DVector4D normalized() const;

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double w = 0.0;
};
