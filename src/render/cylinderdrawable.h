// CCylinderDrawable draws a hollow cylinder along local x whose two ends
// may have different inner and outer radii: outer and inner wall and the
// two end rings (discs when the inner radius is 0).
#pragma once

#include "render/phantomdrawable.h"

#include <QPointF>

class CCylinderDrawable : public CPhantomDrawable
{
    Q_OBJECT

public:
    CCylinderDrawable(qint64 simulationId, qint64 viewId, qint64 itemId);
    // R0 and R1 hold (inner radius, outer radius) of the first and second end.
    CCylinderDrawable(qint64 simulationId, qint64 viewId, qint64 itemId, QPointF R0, QPointF R1, double span);

    qint64 getSurfaceSize(qint64 s) const override;
    qint64 getImax(qint64 s) const override;
    qint64 getJmax(qint64 s) const override;
    bool getIsValidSurface(qint64 s) const override;
    void getPoint(double* out, qint64 i, qint64 j, qint64 s) const override;

    void setR0(QPointF R0);
    void setR1(QPointF R1);
    void setR0Inner(double value);
    void setR0Outer(double value);
    void setR1Inner(double value);
    void setR1Outer(double value);
    void setSpan(double span);

    QPointF m_R0{0.0, 0.5};
    QPointF m_R1{0.0, 0.5};
    double m_dSpan = 1.0;
};
