// CTestDrawable is the smallest concrete drawable: a square of two triangles
// drawn shaded in its shade colour in the first pass and as a wireframe in
// its wireframe colour in the second, on either drawing path. It records its
// picking triangles and bounding box while preparing.
#pragma once

#include "render/drawable.h"

#include <memory>

class CSurfaceRawModel;

class CTestDrawable : public CDrawable
{
    Q_OBJECT

public:
    CTestDrawable(qint64 simulationId, qint64 viewId, qint64 itemId);
    ~CTestDrawable() override;

    bool isPrepareArrays() const override;
    void prepareArrays() override;
    void Draw(bool secondPass) override;
    void getDrawLimits(double* lower, double* upper, const QMatrix4x4& matrix) const override;
    void getGLIdPoint(CGLPoint* point, DVector3D& position, IVector3D& index, QString& label, double& value,
                      QString& valueLabel) override;

    // Corners of the square, counter-clockwise from the lower left.
    QVector<DVector3D> m_corners;
    int m_prepareCount = 0;
    std::unique_ptr<CSurfaceRawModel> m_model;
    // Counts the display lists and raw-model buffers made, for the deletion checks.
    int m_compiledLists = 0;
};
