// CGLTriangle: side of a split plane and the triangle forms of the picking tests.
#include "render/gltriangle.h"

#include "render/intersect.h"

// Copies three corners and their pick ids into flat arrays, corner b from index 3 and corner c
// from index 6, and passes pointers at those offsets to the triangle tests.
CGLTriangle::CGLTriangle(qint64 drawableId, const double* a, const double* b, const double* c,
                         const qint64* pickIdA, const qint64* pickIdB, const qint64* pickIdC, bool flag)
    : CGLItem(drawableId, KIND_TRIANGLE, flag)
{
    for (int n = 0; n < 3; ++n) {
        m_dPosition[n] = a[n];
        m_dPosition[3 + n] = b[n];
        m_dPosition[6 + n] = c[n];
        m_iPickId[n] = pickIdA[n];
        m_iPickId[3 + n] = pickIdB[n];
        m_iPickId[6 + n] = pickIdC[n];
    }
}

double CGLTriangle::getSplitSide(const qint64& axis, const double& value) const
{
    const double d0 = m_dPosition[axis] - value;
    const double d1 = m_dPosition[3 + axis] - value;
    const double d2 = m_dPosition[6 + axis] - value;
    // All three corners must lie strictly on one side, and then d0 carries the shared sign.
    // Offsets 1, 2, 3 return 1; offsets 1, 2, 0 return 0, since a corner on the plane already
    // keeps the triangle out of the low and high children.
    if ((d0 > 0.0 && d1 > 0.0 && d2 > 0.0) || (d0 < 0.0 && d1 < 0.0 && d2 < 0.0))
        return d0;
    return 0.0;
}

bool CGLTriangle::intersectCircle(const DMatrix4x4& matrix, const double* centre,
                                  const double* squaredRadius) const
{
    return CIntersect::CircleTriangle(matrix, centre, *squaredRadius, m_dPosition, m_dPosition + 3,
                                      m_dPosition + 6);
}

bool CGLTriangle::intersectRect(const DMatrix4x4& matrix, const double* lower, const double* upper) const
{
    return CIntersect::RectTriangle(matrix, lower, upper, m_dPosition, m_dPosition + 3, m_dPosition + 6);
}
