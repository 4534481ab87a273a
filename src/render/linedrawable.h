// CLineDrawable draws one straight segment between two points in model space
// (the view's measuring line, a data filter's sampling line) in its wireframe
// colour, picked as one segment and showing its owner's selection.
#pragma once

#include "render/drawable.h"

#include <memory>

class CSurfaceRawModel;

class CLineDrawable : public CDrawable
{
    Q_OBJECT

public:
    CLineDrawable(qint64 simulationId, qint64 viewId, qint64 itemId);
    ~CLineDrawable() override;

    // Replaces end point 0 or 1 and invalidates the geometry; other indexes
    // change nothing.
    void setPoint(int index, const DVector3D& point);
    // The end point, or (0, 0, 0) outside 0..1.
    DVector3D getPoint(int index) const;

    bool isPrepareArrays() const override;
    void prepareArrays() override;
    // Box and picking segment; the upload is Draw's.
    void prepareRawModelGeometry();
    // Uploads the two vertices and marks the geometry prepared.
    void updateRawModelGeometry();

    void Draw(bool secondPass) override;
    void getDrawLimits(double* lower, double* upper, const QMatrix4x4& matrix) const override;
    virtual void setUniformData();
    void getGLIdPoint(CGLPoint* point, DVector3D& position, IVector3D& index, QString& label, double& value,
                      QString& valueLabel) override;

    std::unique_ptr<CSurfaceRawModel> m_pRawModel;
    // Always two long.
    QVector<DVector3D> m_points;
    QVector<float> m_outlineFlags;
};
