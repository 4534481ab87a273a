// CPointDrawable draws one point marker in model space (a picked vertex, an
// extreme value, a sampled point) as a single GL point of fixed pixel size in
// its wireframe colour, always on top of the scene.
#pragma once

#include "render/drawable.h"

#include <memory>

class CSurfaceRawModel;

class CPointDrawable : public CDrawable
{
    Q_OBJECT

public:
    CPointDrawable(qint64 simulationId, qint64 viewId, qint64 itemId);
    ~CPointDrawable() override;

    // Moves the marker: its box, picking point and raw model follow.
    void setXYZ(DVector3D position);

    void Draw(bool secondPass) override;
    void getDrawLimits(double* lower, double* upper, const QMatrix4x4& matrix) const override;
    // Per-drawable uniforms of a marker: no selection, colormap, threshold or light.
    virtual void setUniformData();
    // Reports the marker's own position whatever item was picked.
    void getGLIdPoint(CGLPoint* point, DVector3D& position, IVector3D& index, QString& label, double& value,
                      QString& valueLabel) override;

    // Fills the raw model from the position.
    void updateRawModelGeometry();

    std::unique_ptr<CSurfaceRawModel> m_pRawModel;
    bool m_bGeometryDirty = true;
    DVector3D m_position;
    // Pixels; -1 stands for the preference "Display.PointSize".
    double m_dPointSize = -1.0;
};
