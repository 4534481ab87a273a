// CEllipseDrawable draws an elliptic cylinder: an ellipse of semi-axes A
// (local x) and B (local y) starting at the local origin, extruded by the
// span along local z, as a side band and two caps.
#pragma once

#include "render/phantomdrawable.h"

class CEllipseDrawable : public CPhantomDrawable
{
    Q_OBJECT

public:
    CEllipseDrawable(qint64 simulationId, qint64 viewId, qint64 itemId);
    CEllipseDrawable(qint64 simulationId, qint64 viewId, qint64 itemId, double A, double B, double span);

    qint64 getSurfaceSize(qint64 s) const override;
    qint64 getImax(qint64 s) const override;
    qint64 getJmax(qint64 s) const override;
    bool getIsValidSurface(qint64 s) const override;
    void getPoint(double* out, qint64 i, qint64 j, qint64 s) const override;

    void setA(double A);
    void setB(double B);
    void setSpan(double span);

    // Point i of the outline in the plane: (A + u, v).
    void outlinePoint(qint64 i, double& x, double& y) const;

    double m_dA = 0.5;
    double m_dB = 0.25;
    double m_dSpan = 1.0;
};
