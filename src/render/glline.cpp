// CGLLine: side of a split plane and the segment forms of the picking tests.
#include "render/glline.h"

#include "render/intersect.h"

// Keeps copies of both ends and their pick ids in flat arrays, with end b from index 3 on, and
// passes that layout to the segment tests. The caller's arrays need not outlive the item.
CGLLine::CGLLine(qint64 drawableId, const double* a, const double* b, const qint64* pickIdA,
                 const qint64* pickIdB, bool flag)
    : CGLItem(drawableId, KIND_SEGMENT, flag)
{
    for (int n = 0; n < 3; ++n) {
        m_dPosition[n] = a[n];
        m_dPosition[3 + n] = b[n];
        m_iPickId[n] = pickIdA[n];
        m_iPickId[3 + n] = pickIdB[n];
    }
}

double CGLLine::getSplitSide(const qint64& axis, const double& value) const
{
    const double d0 = m_dPosition[axis] - value;
    const double d1 = m_dPosition[3 + axis] - value;
    // A product above zero needs both ends strictly on one side: -2 and -1 give 2, so -2 is
    // returned, while -2 and 3 give -6 and count as across.
    return d0 * d1 <= 0.0 ? 0.0 : d0;
}

bool CGLLine::intersectCircle(const DMatrix4x4& matrix, const double* centre, const double* squaredRadius) const
{
    return CIntersect::CircleLine(matrix, centre, *squaredRadius, m_dPosition, m_dPosition + 3);
}

bool CGLLine::intersectRect(const DMatrix4x4& matrix, const double* lower, const double* upper) const
{
    return CIntersect::RectLine(matrix, lower, upper, m_dPosition, m_dPosition + 3);
}
