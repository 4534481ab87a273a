// CGLLine is a pickable segment: its two ends with a pick id each.
#pragma once

#include "render/glitem.h"

class CGLLine : public CGLItem
{
public:
    CGLLine(qint64 drawableId, const double* a, const double* b, const qint64* pickIdA, const qint64* pickIdB,
            bool flag);

    double getSplitSide(const qint64& axis, const double& value) const override;
    bool intersectCircle(const DMatrix4x4& matrix, const double* centre, const double* squaredRadius) const override;
    bool intersectRect(const DMatrix4x4& matrix, const double* lower, const double* upper) const override;

    // End a, then end b.
    double m_dPosition[6];
    qint64 m_iPickId[6];
};
