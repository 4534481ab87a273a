// CStructuredGradientField computes the gradient field of a structured block
// by finite differences in index space and the inverse of the coordinate
// transformation at each point.
#pragma once

#include "variables/gradientfieldbase.h"

#include "core/ivector3d.h"

#include <functional>

class CStructuredGradientField : public CGradientFieldBase
{
public:
    using CGradientFieldBase::getGradient;

    // Points of a run of tensors handed to a consumer at once.
    static constexpr qint64 kTensorRun = 512;
    // Called with runs of consecutive points: first, the run's length and
    // 9 * count doubles, the velocity-gradient tensor of each point in turn
    // (entry 3i + j: derivative j of component i; rows of components past
    // the count or without values zero). Called from several threads at
    // once, each with runs of its own.
    using TensorConsumer = std::function<void(qint64 first, qint64 count, const double* tensors)>;

    // The tensors of every point of the block (inputs as for compute(), at
    // most three components) handed to the consumer run by run, on up to
    // threads threads (0: one per core), without keeping any: what a pass
    // that needs only quantities of the tensor (vorticity, Q-criterion)
    // computes. Each point's values are those compute() keeps. False, with
    // nothing handed over, where compute() fails.
    static bool computeTensors(const IVector3D& dimension, const double* x, const double* y, const double* z,
                               const double* const* components, int componentCount, int threads,
                               const TensorConsumer& consume);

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
    IVector3D m_dimension{0, 0, 0};
};
