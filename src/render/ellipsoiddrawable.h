// CEllipsoidDrawable draws an ellipsoid of revolution along local x from 0
// to 2A, with radius B across the axis, as one surface.
#pragma once

#include "render/phantomdrawable.h"

class CEllipsoidDrawable : public CPhantomDrawable
{
    Q_OBJECT

public:
    CEllipsoidDrawable(qint64 simulationId, qint64 viewId, qint64 itemId);
    CEllipsoidDrawable(qint64 simulationId, qint64 viewId, qint64 itemId, double A, double B);

    qint64 getSurfaceSize(qint64 s) const override;
    qint64 getImax(qint64 s) const override;
    qint64 getJmax(qint64 s) const override;
    bool getIsValidSurface(qint64 s) const override;
    void getPoint(double* out, qint64 i, qint64 j, qint64 s) const override;

    void setA(double A);
    void setB(double B);

    double m_dA = 0.5;
    double m_dB = 0.25;
};
