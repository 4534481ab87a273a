// CFanDrawable draws a polygon extruded along its normal by a span: a base
// cap, a top cap and one side face per polygon edge. The caps are fans from
// the first point.
#pragma once

#include "core/coreenums.h"
#include "render/phantomdrawable.h"

class CFanDrawable : public CPhantomDrawable
{
    Q_OBJECT

public:
    CFanDrawable(qint64 simulationId, qint64 viewId, qint64 itemId);
    CFanDrawable(qint64 simulationId, qint64 viewId, qint64 itemId, QVector<DVector3D> points, double span);

    qint64 getSurfaceSize(qint64 s) const override;
    qint64 getImax(qint64 s) const override;
    qint64 getJmax(qint64 s) const override;
    bool getIsValidSurface(qint64 s) const override;
    void getPoint(double* out, qint64 i, qint64 j, qint64 s) const override;

    void setPointList(const QVector<DVector3D>& points);
    void setPoint(qint64 index, DVector3D point);
    void setPoint(qint64 index, Axis_e axis, double value);
    void addPoint(DVector3D point);
    void removePoint(qint64 index);
    void swapPoint(qint64 a, qint64 b);
    void setSpan(double span);

    QVector<DVector3D> m_points;
    double m_dSpan = 1.0;
    DVector3D m_normal{0.0, 0.0, 1.0};

private:
    // Unit normal from the first three points; kept with fewer points.
    void updateNormal();
};
