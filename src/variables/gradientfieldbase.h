// CGradientFieldBase stores a gradient field: for each of m components and
// each axis one array of n doubles. The structured and unstructured
// computations derive from it and fill the arrays.
#pragma once

#include "variables/gradientfield.h"

#include <QVector>

#include <functional>

class CGradientFieldBase : public IGradientField
{
public:
    // Points of a run of tensors handed to a consumer at once.
    static constexpr qint64 kTensorRun = 512;
    // Doubles between one entry of a run's tensors and the next: a run and
    // one cache line, so that the entries of a point do not all fall on one
    // set of a processor's cache.
    static constexpr qint64 kTensorStride = kTensorRun + 8;
    // Called with runs of consecutive points: first, the run's length and
    // the velocity-gradient tensors of its points, entry by entry: entry e
    // of the point first + q at tensors[e * kTensorStride + q] (entry 3i + j:
    // derivative j of component i; entries of components past the count or
    // without values zero). Called from several threads at once, each with
    // runs of its own.
    using TensorConsumer = std::function<void(qint64 first, qint64 count, const double* tensors)>;
    // The threads a streamed pass shares its points among: at most count
    // (0: one per core), fanned out from the application's thread only,
    // or with anyThread from any thread (a pass handed to a thread of its
    // own while its caller waits).
    struct SThreads
    {
        int count = 0;
        bool anyThread = false;
    };

    CGradientFieldBase() = default;
    ~CGradientFieldBase() override;
    CGradientFieldBase(const CGradientFieldBase&) = delete;
    CGradientFieldBase& operator=(const CGradientFieldBase&) = delete;

    // Frees, then makes 3m arrays of n doubles (allocated without throwing);
    // false, holding nothing, when a count is below 1 or memory runs out.
    bool allocate(qint64 pointCount, int componentCount);
    void free();

    bool getIsValid() const override { return !m_arrays.isEmpty(); }
    qint64 getPointCount() const override { return m_pointCount; }
    int getComponentCount() const override { return m_componentCount; }
    void getGradient(qint64 point, int component, double* out) const override;
    const double* getComponentArray(int component, int axis) const override;
    qint64 getMemoryUsage() const override;

    // One derivative; 0 outside the ranges.
    double getComponent(qint64 point, int component, int axis) const;

    // Threads a computation may use: 0 (the default) means one per core, 1
    // computes serially. The values do not depend on it.
    void setThreadCount(int threads) { m_threads.count = threads; }
    int getThreadCount() const { return m_threads.count; }
    // The same, and whether the computation may fan out from any thread.
    void setThreads(const SThreads& threads) { m_threads = threads; }

protected:
    // Array 3c + d: derivative of component c along axis d.
    double* array(int component, int axis) { return m_arrays[3 * component + axis]; }

    qint64 m_pointCount = 0;
    int m_componentCount = 0;
    QVector<double*> m_arrays;
    SThreads m_threads;
};
