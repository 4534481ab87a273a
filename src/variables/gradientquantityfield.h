// CGradientQuantityField holds one velocity-gradient quantity (Q-criterion,
// lambda-2, vorticity, helicity) at every point of a block or mesh: the
// quantity's values computed as the velocity-gradient tensors are streamed
// run by run, without the tensors ever being kept. One array of values, or
// the three components of the vorticity.
#pragma once

#include "variables/gradientfieldbase.h"
#include "variables/gradientfieldvalues.h"
#include "variables/gradientscalars.h"

#include "core/ivector3d.h"

#include <atomic>
#include <cmath>
#include <vector>

struct SPlaneFormedComponents;

class CGradientQuantityField : public IGradientFieldValues
{
public:
    using SThreads = CGradientFieldBase::SThreads;

    explicit CGradientQuantityField(GradientScalarKind_e kind);
    ~CGradientQuantityField() override;
    CGradientQuantityField(const CGradientQuantityField&) = delete;
    CGradientQuantityField& operator=(const CGradientQuantityField&) = delete;

    // The quantity of a structured block or of an unstructured mesh from
    // the inputs of CStructuredGradientField::compute and
    // CUnstructuredGradientField::compute (at most three velocity
    // components; the helicity kinds read their values as the velocity).
    // False, holding nothing, where those fail, when memory runs out, or
    // when stop was set before the pass ended.
    // Components the formed list marks are formed as the pass goes (see
    // CStructuredGradientField::computeQuantity).
    bool computeStructured(const IVector3D& dimension, const double* x, const double* y, const double* z,
                           const double* const* components, int componentCount, const SThreads& threads,
                           const std::atomic<bool>* stop = nullptr, const SPlaneFormedComponents* formed = nullptr);
    bool computeUnstructured(qint64 nodeCount, const double* x, const double* y, const double* z,
                             const double* const* components, int componentCount, const qint64* offsets,
                             const qint64* neighbours, const SThreads& threads,
                             const std::atomic<bool>* stop = nullptr);

    GradientScalarKind_e getKind() const { return m_kind; }
    bool getIsValid() const override { return !m_arrays.empty(); }
    qint64 getPointCount() const override { return m_pointCount; }
    qint64 getMemoryUsage() const override;
    // 3 for the vorticity, else 1.
    int getArrayCount() const { return int(m_arrays.size()); }
    // The values (the vorticity: component a), null outside the ranges.
    const double* getArray(int a) const
    {
        return a >= 0 && a < int(m_arrays.size()) ? m_arrays[size_t(a)] : nullptr;
    }

    // What the quantity's solution reads at a point: the value (the
    // vorticity's magnitude), and as a vector the vorticity or the value
    // three times; zeros outside the points.
    double scalarAt(qint64 point) const
    {
        if (point < 0 || point >= m_pointCount || m_arrays.empty())
            return 0.0;
        if (m_arrays.size() == 1)
            return m_arrays[0][point];
        const double x = m_arrays[0][point], y = m_arrays[1][point], z = m_arrays[2][point];
        return std::sqrt(x * x + y * y + z * z);
    }
    void vecAt(qint64 point, double* out) const;

private:
    bool allocate(qint64 pointCount);
    void free();
    // The consumer writing each run's quantity into the arrays.
    CGradientFieldBase::TensorConsumer writer(const double* const* components, int componentCount,
                                              const std::atomic<bool>* stop);

    GradientScalarKind_e m_kind;
    qint64 m_pointCount = 0;
    std::vector<double*> m_arrays;
};
