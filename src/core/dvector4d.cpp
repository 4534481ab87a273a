// DVector4D: four doubles, plane coefficients.
#include "core/dvector4d.h"

#include <cmath>

DVector4D& DVector4D::operator+=(const DVector4D& o)
{
    x += o.x;
    y += o.y;
    z += o.z;
    w += o.w;
    return *this;
}

DVector4D& DVector4D::operator-=(const DVector4D& o)
{
    x -= o.x;
    y -= o.y;
    z -= o.z;
    w -= o.w;
    return *this;
}

double DVector4D::length() const
{
    return std::sqrt(x * x + y * y + z * z + w * w);
}

// The length includes w, so for plane coefficients the normal part does not generally become a
// unit vector: (0, 0, 3, 4) has length 5 and gives (0, 0, 0.6, 0.8).
DVector4D DVector4D::normalized() const
{
    const double l = length();
    if (l == 0.0)
        return DVector4D();
    return DVector4D(x / l, y / l, z / l, w / l);
}
