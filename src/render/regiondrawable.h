// CRegionDrawable draws the region phantom: an axis-aligned box in case
// coordinates between two corners, where a coordinate of 999999 is unset
// and leaves the box open on that side (drawn out to -1000 or +1000).
#pragma once

#include "render/drawable.h"

#include <memory>

class CSurfaceRawModel;
class CSurfaceShaderProgram;

class CRegionDrawable : public CDrawable
{
    Q_OBJECT

public:
    // The value of a coordinate that is not set.
    static constexpr double Unset = 999999.0;

    CRegionDrawable(qint64 simulationId, qint64 viewId, qint64 itemId, DVector3D start, DVector3D end);
    ~CRegionDrawable() override;

    void Draw(bool secondPass) override;
    void getDrawLimits(double* lower, double* upper, const QMatrix4x4& matrix) const override;
    void getGLIdPoint(CGLPoint* point, DVector3D& position, IVector3D& index, QString& label, double& value,
                      QString& valueLabel) override;
    virtual void prepareRawModelGeometry();
    virtual void updateRawModelGeometry();
    virtual void updatePointDisplayList();
    virtual void updateWireframeDisplayList();
    virtual void updateShadedDisplayList();

    bool isPrepareArrays() const override;
    void prepareArrays() override;
    void setUniformData();

    void setStartEndPoint(DVector3D start, DVector3D end);

    // ---- Fields ------------------------------------------------------------
    DVector3D m_start;
    DVector3D m_end;
    std::unique_ptr<CSurfaceRawModel> m_rawModel;
    QVector<DVector3D> m_vertices;
    QVector<DVector3D> m_normals;
    QVector<float> m_outlineMarks;
    QVector<unsigned int> m_wireframeIndices;
    QVector<unsigned int> m_shadedIndices;
};
