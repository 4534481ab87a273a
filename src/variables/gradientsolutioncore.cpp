// Velocity-gradient quantities of a held gradient field, point by point and
// as ranges.
#include "variables/gradientsolutioncore.h"

#include "variables/gradientfieldkey.h"
#include "variables/internal/pointchunks.h"

#include "core/debugger.h"
#include "core/workerthreads.h"
#include "model/solution.h"


#include <algorithm>
#include <atomic>
#include <cmath>

namespace
{

// Keeps a reference to one cached quantity field and answers point reads and range scans from it.
// acquire has to come first: without a field, and after reject, reads give 0 and accumulateRange
// leaves the ranges as they are. accumulateRange cuts the points up with chunkPlan, scans the
// pieces with rangeChunk and merges what they found. The thread setting is shared by all
// instances, hence atomic.
std::atomic<int> g_threadCount{0};

// The minimum starts at the largest finite double and the maximum at its negative, so the first
// finite value replaces both, and min > max afterwards means that none was found.
const double kUnsetMin = 1.7976931348623157e308;
const double kUnsetMax = -1.7976931348623157e308;

} // namespace

void CGradientSolutionCore::setThreadCount(int threads)
{
    g_threadCount.store(threads);
}

int CGradientSolutionCore::getThreadCount()
{
    // Zero or a negative setting falls back to the usable CPUs.
    const int threads = g_threadCount.load();
    return threads > 0 ? threads : CWorkerThreads::usableCount();
}

void CGradientSolutionCore::acquire(const QString& name, const QVector<ISolution*>& parents,
                                    GradientScalarKind_e kind, long long simulationId, long long itemId,
                                    double timeCode, long long velocityX, long long velocityY, long long velocityZ)
{
    m_parents = parents;
    m_parentCount = parents.size();
    m_kind = kind;
    m_vector = kind == GradientScalarVorticity;
    const SGradientFieldKey key =
        makeGradientQuantityKey(simulationId, itemId, timeCode, velocityX, velocityY, velocityZ, kind);
    // m_field only borrows from m_reference and may be used no longer than that reference is held.
    m_field = m_reference.acquireQuantity(key);
    if (!m_field)
        Debugger()->Debug(QStringLiteral("%1: no velocity-gradient field for item %2 at time %3 - gradient scalars "
                                         "unavailable")
                              .arg(name)
                              .arg(itemId)
                              .arg(timeCode, 0, 'g', -1),
                          DebugLevelLow);
}

void CGradientSolutionCore::reject(const QString& name, long long itemId, long long pointCount)
{
    // The message reads the point count through m_field, so it has to be written before the
    // pointer is cleared; afterwards the count would read 0.
    Debugger()->Debug(QStringLiteral("%1: tensor field has %2 nodes but the solution spans %3 - gradient scalars "
                                     "disabled for item %4")
                          .arg(name)
                          .arg(getFieldPointCount())
                          .arg(pointCount)
                          .arg(itemId),
                      DebugLevelLow);
    // The pointer goes first, so it never refers to values already released.
    m_field = nullptr;
    m_reference.release();
}

void CGradientSolutionCore::readVelocity(long long point, double* out)
{
    // Components without a parent stay 0: with two parents, out[2] is 0. A parent beyond the third
    // is ignored.
    out[0] = out[1] = out[2] = 0.0;
    for (long long c = 0; c < std::min(m_parentCount, 3LL); ++c)
        out[c] = m_parents[int(c)]->getScalar(point);
}

void CGradientSolutionCore::vecAt(long long point, double* out) const
{
    if (!m_field) {
        out[0] = out[1] = out[2] = 0.0;
        return;
    }
    m_field->vecAt(point, out);
}

void CGradientSolutionCore::rangeChunk(long long first, long long end, double* min, double* max) const
{
    // Written before the field test, so a caller gets the unset pair even when there is nothing to
    // scan.
    for (int c = 0; c < 3; ++c) {
        min[c] = kUnsetMin;
        max[c] = kUnsetMax;
    }
    if (!m_field)
        return;
    // Each component's values (a scalar's, three times over).
    for (int c = 0; c < 3; ++c) {
        // With one array the index is 0 for each component; with the vorticity's three it is 0, 1
        // and 2.
        const double* values = m_field->getArray(std::min(c, m_field->getArrayCount() - 1));
        double low = kUnsetMin, high = kUnsetMax;
        for (long long p = first; p < end; ++p) {
            const double v = values[p];
            // A single NaN or infinity would otherwise spoil the range of the whole component.
            if (!std::isfinite(v))
                continue;
            low = std::min(low, v);
            high = std::max(high, v);
        }
        min[c] = low;
        max[c] = high;
    }
}

QVector<QPair<long long, long long>> CGradientSolutionCore::chunkPlan(long long n, int idealThreads)
{
    QVector<QPair<long long, long long>> chunks;
    if (n < 1)
        return chunks;
    // For 8 threads, 1,000,000 points give min(8, 5) = 5 chunks; 399,999 points give 1, which is
    // not worth splitting, so the plan stays empty and the scan runs serially.
    const long long w = std::min<long long>(std::max(idealThreads, 1), n / kMinChunkPoints);
    if (w < 2)
        return chunks;
    // Rounded up so that w chunks cover all points: 1,000,001 points in 5 chunks give a size of
    // 200,001, and the last chunk is cut off at n with 199,997.
    const long long size = (n + w - 1) / w;
    for (long long c = 0; c < w; ++c) {
        const long long first = c * size;
        const long long end = std::min(first + size, n);
        if (first < end)
            chunks.append({first, end});
    }
    return chunks;
}

void CGradientSolutionCore::accumulateRange(long long n, QPointF* ranges)
{
    if (n < 1 || !getHasField())
        return;
    // rangeChunk indexes the arrays without a bounds check, so n must not exceed the points the
    // field holds.
    n = std::min(n, getFieldPointCount());
    if (n < 1)
        return;
    double min[3] = {kUnsetMin, kUnsetMin, kUnsetMin};
    double max[3] = {kUnsetMax, kUnsetMax, kUnsetMax};

    const QVector<QPair<long long, long long>> chunks =
        PointChunks::mayRunParallel() ? chunkPlan(n, getThreadCount()) : QVector<QPair<long long, long long>>();
    if (!chunks.isEmpty()) {
        // Each chunk writes only its own slot, so no lock is needed. The raw pointer is taken
        // beforehand because a non-const access to a QVector may detach it, which must not happen
        // inside the chunks.
        QVector<SGradientChunkRange> results(chunks.size());
        SGradientChunkRange* out = results.data();
        PointChunks::runChunks(chunks, [this, out](int c, long long first, long long end) {
            rangeChunk(first, end, out[c].min, out[c].max);
        });
        // The merge relies on runChunks returning only when the chunks are done. A chunk without
        // finite values holds the unset pair, which changes nothing here.
        for (const SGradientChunkRange& range : qAsConst(results)) {
            for (int c = 0; c < 3; ++c) {
                min[c] = std::min(min[c], range.min[c]);
                max[c] = std::max(max[c], range.max[c]);
            }
        }
    } else {
        rangeChunk(0, n, min, max);
    }

    for (int c = 0; c < 3; ++c) {
        // Skipping a component without finite values keeps the unset extremes out of the caller's
        // range. Other ranges are widened, not replaced: (2, 5) with values from 1 to 4 becomes
        // (1, 5).
        if (min[c] > max[c])
            continue;
        ranges[c].setX(std::min(ranges[c].x(), min[c]));
        ranges[c].setY(std::max(ranges[c].y(), max[c]));
    }
}
