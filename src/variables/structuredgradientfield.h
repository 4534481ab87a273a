// CStructuredGradientField computes the gradient field of a structured block
// by finite differences in index space and the inverse of the coordinate
// transformation at each point.
#pragma once

#include "variables/gradientfieldbase.h"
#include "variables/gradientscalars.h"

#include "core/ivector3d.h"

#include <atomic>
#include <functional>

// Velocity components whose values a pass forms a few planes at a time as it
// goes (a formula over stored values, say U = RU / R) instead of reading
// them from arrays of the whole block: fill(c, kFirst, kEnd, out) writes the
// values of component c in the planes kFirst .. kEnd - 1 (counted from 0)
// into out, I fastest, plane after plane; from any thread at once.
struct SPlaneFormedComponents
{
    std::function<void(int component, qint64 kFirst, qint64 kEnd, double* out)> fill;
    bool formed[3] = {false, false, false};
    bool any() const { return fill && (formed[0] || formed[1] || formed[2]); }
};

class CStructuredGradientField : public CGradientFieldBase
{
public:
    using CGradientFieldBase::getGradient;

    // The most planes a thread forms at once for a pass over formed
    // components (two more: the planes either side).
    static constexpr qint64 kFormedPlanes = 16;

    // The tensors of every point of the block (inputs as for compute(), at
    // most three components) handed to the consumer run by run, without
    // keeping any: what a pass that needs only quantities of the tensor
    // (vorticity, Q-criterion) computes. Each point's values are those
    // compute() keeps. False, with nothing handed over, where compute()
    // fails.
    static bool computeTensors(const IVector3D& dimension, const double* x, const double* y, const double* z,
                               const double* const* components, int componentCount, const SThreads& threads,
                               const TensorConsumer& consume);

    // A quantity of the tensors (inputs as for computeTensors) of every point
    // into out, out[0] (the vorticity: its three components into out[0] to
    // out[2]), what gradientQuantityOfRun gives of the tensors computeTensors
    // hands out, without keeping any. False where computeTensors fails, or
    // when stop was set before the pass ended (the values then partly
    // written). With formed, the components it marks are formed as the pass
    // goes (their arrays may be null), each thread a few planes at a time
    // into a scratch of its own, the same values as arrays of them would
    // hold; only a block of at least two points along every index direction
    // takes formed components (false otherwise), and false when the scratch
    // cannot be had.
    static bool computeQuantity(GradientScalarKind_e kind, const IVector3D& dimension, const double* x,
                                const double* y, const double* z, const double* const* components,
                                int componentCount, const SThreads& threads, double* const* out,
                                const std::atomic<bool>* stop = nullptr,
                                const SPlaneFormedComponents* formed = nullptr);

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
