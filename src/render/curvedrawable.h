// CCurveDrawable draws a closed polyline through a list of points in one
// colour, in immediate mode, with nothing to prepare and nothing to pick: the
// outline of a seeding shape being edited.
#pragma once

#include "render/drawable.h"

class CCurveDrawable : public CDrawable
{
    Q_OBJECT

public:
    CCurveDrawable(const QVector<DVector3D>& points, qint64 simulationId, qint64 viewId, qint64 itemId);
    ~CCurveDrawable() override;

    void Draw(bool secondPass) override;
    void getDrawLimits(double* lower, double* upper, const QMatrix4x4& matrix) const override;
    void getGLIdPoint(CGLPoint* point, DVector3D& position, IVector3D& index, QString& label, double& value,
                      QString& valueLabel) override;

    virtual void setUniformData();
    // Replaces the points; the box follows them, so that a view culling by
    // boxes keeps a visible curve.
    virtual void setPointList(const QVector<DVector3D>& points);
    virtual const QVector<DVector3D>& getPointList() const;

    QVector<DVector3D> m_points;
};
