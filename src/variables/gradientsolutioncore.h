// CGradientSolutionCore is the shared part of the gradient scalar solutions
// (Q-criterion, lambda-2, vorticity, helicity): it holds the quantity's
// values from the gradient-field cache (computed from the velocity-gradient
// tensors streamed, without keeping them), reads them at a point and
// computes value ranges, in parallel chunks where allowed.
#pragma once

#include "variables/gradientfieldref.h"
#include "variables/gradientquantityfield.h"
#include "variables/gradientscalars.h"

#include <QPointF>
#include <QString>
#include <QVector>

#include <atomic>

class ISolution;

// What one parallel chunk of a range scan found: per component the smallest
// and largest finite value (the unset pair when there is none).
struct SGradientChunkRange
{
    double min[3];
    double max[3];
};

class CGradientSolutionCore
{
public:
    // Fewest points a parallel chunk of a range scan gets.
    static constexpr long long kMinChunkPoints = 200000;

    CGradientSolutionCore() = default;
    CGradientSolutionCore(const CGradientSolutionCore&) = delete;
    CGradientSolutionCore& operator=(const CGradientSolutionCore&) = delete;

    void acquire(const QString& name, const QVector<ISolution*>& parents, GradientScalarKind_e kind,
                 long long simulationId, long long itemId, double timeCode, long long velocityX,
                 long long velocityY, long long velocityZ);
    void reject(const QString& name, long long itemId, long long pointCount);

    bool getHasField() const { return m_field != nullptr; }
    long long getFieldPointCount() const { return m_field ? m_field->getPointCount() : 0; }
    GradientScalarKind_e getKind() const { return m_kind; }
    bool getIsVector() const { return m_vector; }
    // The quantity's values held, null without them.
    const CGradientQuantityField* getField() const { return m_field; }
    // The quantity's values as one array (null for the vorticity, whose
    // solution reads as its magnitude, and without a field).
    const double* getValues() const
    {
        return m_field && m_field->getArrayCount() == 1 ? m_field->getArray(0) : nullptr;
    }

    void readVelocity(long long point, double* out);
    double scalarAt(long long point) const { return m_field ? m_field->scalarAt(point) : 0.0; }
    void vecAt(long long point, double* out) const;
    void rangeChunk(long long first, long long end, double* min, double* max) const;
    // Widens three ranges (x minimum, y maximum) by the values of the first n points.
    void accumulateRange(long long n, QPointF* ranges);

    // The (first, end) chunks a range scan of n points runs in with the given
    // ideal thread count: empty when it runs serially.
    static QVector<QPair<long long, long long>> chunkPlan(long long n, int idealThreads);
    // Threads a range scan may assume (0, the default: the CPUs the process may use).
    static void setThreadCount(int threads);
    static int getThreadCount();

private:
    QVector<ISolution*> m_parents;  // not owned
    long long m_parentCount = 0;
    CGradientFieldRef m_reference;
    const CGradientQuantityField* m_field = nullptr;
    GradientScalarKind_e m_kind = GradientScalarQCriterion;
    bool m_vector = false;
};
