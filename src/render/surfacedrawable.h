// CSurfaceDrawable is the block surface: the patch of a structured block on
// which one index is constant, given by that direction, the constant index
// and an IJK range. Block faces, surfaces and boundary patches use it.
#pragma once

#include "core/coreenums.h"
#include "core/ivector3d.h"
#include "render/surface.h"

class CSurfaceDrawable : public CSurface
{
    Q_OBJECT

public:
    // The patch K = 0 over the item's whole range.
    CSurfaceDrawable(qint64 simulationId, qint64 viewId, qint64 itemId);
    CSurfaceDrawable(qint64 simulationId, qint64 viewId, qint64 itemId, Direction_e direction,
                     IVector3D constantValue, IVector3D ijkMin, IVector3D ijkMax);
    ~CSurfaceDrawable() override;

    QPair<qint32, qint32> getDim() const override;
    qint64 getImax() const override;
    qint64 getJmax() const override;
    qint64 getKmax() const override;
    void getPoint(double* out, qint64 i, qint64 j, bool& valid, IGrid* grid, double tolerance) const override;
    DVector3D getPoint(qint64 i, qint64 j, bool& valid, IGrid* grid, double tolerance) const override;
    void getIJK(qint64* ijk, qint64 i, qint64 j) const override;
    IVector3D getIJK(qint64 i, qint64 j) const override;
    double getScalar(qint64 i, qint64 j, IStructredSolution* solution) const override;
    DVector3D getVec(qint64 i, qint64 j, IStructredSolution* solution) const override;

    virtual void setConstantDirection(Direction_e direction);
    virtual void setConstantValue(Direction_e direction, qint64 value);
    virtual void setConstantValue(IVector3D value);
    CTransform getModelTransform() const override;

    // Stores the patch unchecked and marks everything out of date.
    void changeData(qint64 itemId, IVector3D constantValue, IVector3D ijkMin, IVector3D ijkMax);
    // Range setters: values outside 1 … the item's dimension or crossing the
    // other bound are ignored.
    void setIJKMin(Direction_e direction, qint64 value);
    void setIJKMin(IVector3D value);
    void setIJKMax(Direction_e direction, qint64 value);
    void setIJKMax(IVector3D value);

    // The item's IJK dimension, (0, 0, 0) when the simulation or item is missing.
    IVector3D itemDimension() const;

    // ---- Fields ------------------------------------------------------------
    Direction_e m_eConstantDirection = DIRECTION_K;
    IVector3D m_constantValue{0, 0, 0};
    IVector3D m_ijkMin{1, 1, 1};
    IVector3D m_ijkMax;

private:
    void acceptContoursAndVectors();
};
