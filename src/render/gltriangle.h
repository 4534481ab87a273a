// CGLTriangle is a pickable triangle: its three corners with a pick id each.
#pragma once

#include "render/glitem.h"

class CGLTriangle : public CGLItem
{
public:
    CGLTriangle(qint64 drawableId, const double* a, const double* b, const double* c, const qint64* pickIdA,
                const qint64* pickIdB, const qint64* pickIdC, bool flag);

    double getSplitSide(const qint64& axis, const double& value) const override;
    bool intersectCircle(const DMatrix4x4& matrix, const double* centre, const double* squaredRadius) const override;
    bool intersectRect(const DMatrix4x4& matrix, const double* lower, const double* upper) const override;

    // Corners a, b, c.
    double m_dPosition[9];
    qint64 m_iPickId[9];
};
