// CStructuredGradientField computes the gradient field of a structured block
// by finite differences in index space and the inverse of the coordinate
// transformation at each point.
#pragma once

#include "variables/gradientfieldbase.h"

#include "core/ivector3d.h"

class CStructuredGradientField : public CGradientFieldBase
{
public:
    using CGradientFieldBase::getGradient;

    // Coordinates and component values hold one value per point, I fastest.
    // A null component array gives that component zero gradients. False (the
    // field empty) when m < 1, a coordinate array or the list is null, the
    // block is empty, or memory runs out.
    bool compute(const IVector3D& dimension, const double* x, const double* y, const double* z,
                 const double* const* components, int componentCount);

    IVector3D getDimension() const { return m_dimension; }
    qint64 getPointIndex(qint64 i, qint64 j, qint64 k) const
    {
        return i + (j + k * m_dimension.y) * m_dimension.x;
    }
    void getGradient(qint64 i, qint64 j, qint64 k, int component, double* out) const
    {
        getGradient(getPointIndex(i, j, k), component, out);
    }
    void getVelocityTensor(qint64 i, qint64 j, qint64 k, double* out) const
    {
        IGradientField::getVelocityTensor(getPointIndex(i, j, k), out);
    }

private:
    void computeRange(qint64 first, qint64 end, const double* x, const double* y, const double* z,
                      const double* const* components);

    IVector3D m_dimension{0, 0, 0};
};
