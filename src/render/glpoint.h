// CGLPoint is a pickable point: a position with its pick id and a value
// (contour levels and point markers carry one; 999999 otherwise).
#pragma once

#include "render/glitem.h"

class CGLPoint : public CGLItem
{
public:
    CGLPoint(qint64 drawableId, const double* position, const qint64* pickId, double value, bool flag);

    double getSplitSide(const qint64& axis, const double& value) const override;
    bool intersectCircle(const DMatrix4x4& matrix, const double* centre, const double* squaredRadius) const override;
    bool intersectRect(const DMatrix4x4& matrix, const double* lower, const double* upper) const override;

    double m_dPosition[3];
    qint64 m_iPickId[3];
    double m_dValue;
};
