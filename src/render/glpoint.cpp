// CGLPoint: side of a split plane and the point forms of the picking tests.
#include "render/glpoint.h"

#include "render/intersect.h"

// Copies the position and pick id into the item and answers the tree's side question and both
// picking tests from that copy.
CGLPoint::CGLPoint(qint64 drawableId, const double* position, const qint64* pickId, double value, bool flag)
    : CGLItem(drawableId, KIND_POINT, flag), m_dValue(value)
{
    for (int n = 0; n < 3; ++n) {
        m_dPosition[n] = position[n];
        m_iPickId[n] = pickId[n];
    }
}

double CGLPoint::getSplitSide(const qint64& axis, const double& value) const
{
    // With value 5, a coordinate of 3 gives -2 and 7 gives 2; exactly 5 gives 0, which places the
    // point in the middle child.
    return m_dPosition[axis] - value;
}

bool CGLPoint::intersectCircle(const DMatrix4x4& matrix, const double* centre, const double* squaredRadius) const
{
    return CIntersect::CirclePoint(matrix, centre, *squaredRadius, m_dPosition);
}

bool CGLPoint::intersectRect(const DMatrix4x4& matrix, const double* lower, const double* upper) const
{
    return CIntersect::RectPoint(matrix, lower, upper, m_dPosition);
}
