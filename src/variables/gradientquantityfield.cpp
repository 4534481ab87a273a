// A velocity-gradient quantity computed from streamed tensors.
#include "variables/gradientquantityfield.h"

#include "variables/structuredgradientfield.h"
#include "variables/unstructuredgradientfield.h"

#include "core/largearray.h"

#include <algorithm>

CGradientQuantityField::CGradientQuantityField(GradientScalarKind_e kind) : m_kind(kind)
{
}

CGradientQuantityField::~CGradientQuantityField()
{
    free();
}

bool CGradientQuantityField::allocate(qint64 pointCount)
{
    // Freeing first lets one object be computed again without leaking the arrays of the earlier
    // pass.
    free();
    if (pointCount < 1)
        return false;
    // In small pages: the pass's threads write them once, each its own part,
    // and a huge page the system has to find whole and provide afresh cost
    // several times what small ones do (160 against 30 ms for the 226 MB of
    // the vorticity and the Q-criterion of a 192^3 block, four threads, on
    // a virtual machine whose host takes freed memory back).
    for (int a = 0; a < gradientQuantityArrayCount(m_kind); ++a) {
        double* values = CLargeArray::allocateSparse<double>(pointCount);
        if (!values) {
            // A failure part way, say at the vorticity's third array, gives back the arrays
            // already obtained. The point count is set only after the loop, so it never describes
            // a partial set.
            free();
            return false;
        }
        m_arrays.push_back(values);
    }
    m_pointCount = pointCount;
    return true;
}

void CGradientQuantityField::free()
{
    for (double* values : m_arrays)
        CLargeArray::release(values);
    m_arrays.clear();
    m_pointCount = 0;
}

qint64 CGradientQuantityField::getMemoryUsage() const
{
    // Counts the values only: a vorticity of 1000 points reports 3 * 1000 * 8 = 24000 bytes.
    return qint64(m_arrays.size()) * m_pointCount * qint64(sizeof(double));
}

void CGradientQuantityField::vecAt(qint64 point, double* out) const
{
    if (point < 0 || point >= m_pointCount || m_arrays.empty()) {
        out[0] = out[1] = out[2] = 0.0;
        return;
    }
    // A scalar quantity fills all three outputs with its value. Past this test the kind is the
    // vorticity, with three arrays.
    if (m_arrays.size() == 1) {
        out[0] = out[1] = out[2] = m_arrays[0][point];
        return;
    }
    for (int c = 0; c < 3; ++c)
        out[c] = m_arrays[size_t(c)][point];
}

CGradientFieldBase::TensorConsumer CGradientQuantityField::writer(const double* const* components, int componentCount,
                                                                  const std::atomic<bool>* stop)
{
    // The consumer keeps this object and the component pointers, not copies, so both must outlive
    // the pass and the arrays must not be reallocated during it. Runs that cover different points
    // write different parts of the arrays and need no lock.
    return [this, components, componentCount, stop](qint64 first, qint64 count, const double* tensors) {
        // A skipped run leaves its part of the arrays unwritten, so whoever starts the pass must
        // check the flag again before keeping the result.
        if (stop && stop->load(std::memory_order_relaxed))
            return;
        const double* velocity[3] = {nullptr, nullptr, nullptr};
        // The pointers are moved to the run's start because the quantity loops count from zero:
        // with first = 100, index 5 of the run is point 105. Missing components stay null.
        for (int c = 0; c < std::min(componentCount, 3); ++c)
            velocity[c] = components[c] ? components[c] + first : nullptr;
        double* out[3] = {nullptr, nullptr, nullptr};
        for (size_t a = 0; a < m_arrays.size(); ++a)
            out[a] = m_arrays[a] + first;
        gradientQuantityOfRun(m_kind, count, tensors, CGradientFieldBase::kTensorStride, velocity, out);
    };
}

bool CGradientQuantityField::computeStructured(const IVector3D& dimension, const double* x, const double* y,
                                               const double* z, const double* const* components, int componentCount,
                                               const SThreads& threads, const std::atomic<bool>* stop,
                                               const SPlaneFormedComponents* formed)
{
    // The dimensions are checked one by one because two negative ones would give a positive
    // product. The cast on the first factor makes the whole product 64-bit: 2000^3 is 8e9, beyond
    // 32 bits.
    if (dimension.x < 1 || dimension.y < 1 || dimension.z < 1
        || !allocate(qint64(dimension.x) * dimension.y * dimension.z))
        return false;
    // The scalar kinds fill only the first slot; the vorticity fills all three.
    double* out[3] = {nullptr, nullptr, nullptr};
    for (size_t a = 0; a < m_arrays.size(); ++a)
        out[a] = m_arrays[a];
    if (!CStructuredGradientField::computeQuantity(m_kind, dimension, x, y, z, components, componentCount, threads,
                                                   out, stop, formed)) {
        free();
        return false;
    }
    return true;
}

bool CGradientQuantityField::computeUnstructured(qint64 nodeCount, const double* x, const double* y, const double* z,
                                                 const double* const* components, int componentCount,
                                                 const qint64* offsets, const qint64* neighbours,
                                                 const SThreads& threads, const std::atomic<bool>* stop)
{
    if (!allocate(nodeCount))
        return false;
    // The consumer cannot report a run it skipped, so the flag is read once more after the pass. A
    // stop that arrives after the last run therefore drops a complete field too.
    if (!CUnstructuredGradientField::computeTensors(nodeCount, x, y, z, components, componentCount, offsets,
                                                    neighbours, threads, writer(components, componentCount, stop))
        || (stop && stop->load())) {
        free();
        return false;
    }
    return true;
}
