// CSolution: the structured solution base (index rules, lazy ranges, value
// searches, lookup blocks and inverse-distance interpolation).
#include "model/solution.h"

#include "model/grid.h"
#include "model/solutionmanager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool nearlyEqual(double a, double b)
{
    if (a == 0.0)
        return std::fabs(b) <= 1e-12;
    if (b == 0.0)
        return std::fabs(a) <= 1e-12;
    return std::fabs(a - b) * 1e12 <= std::min(std::fabs(a), std::fabs(b));
}

} // namespace

bool isSolutionRangeUnset(const QPair<double, double>& range)
{
    return nearlyEqual(range.first, kSolutionRangeUnsetMin) && nearlyEqual(range.second, kSolutionRangeUnsetMax);
}

void ISolution::Dispose()
{
    SolutionManager()->disposeSolution(this);
}

CSolution::CSolution()
{
    for (auto& r : m_range)
        r = qMakePair(kSolutionRangeUnsetMin, kSolutionRangeUnsetMax);
    for (int c = 0; c < 3; ++c) {
        m_minIJK[c] = IVector3D(1, 1, 1);
        m_maxIJK[c] = IVector3D(1, 1, 1);
    }
}

CSolution::~CSolution() = default;

QPair<double, double> CSolution::getRange(Axis_e axis, bool compute)
{
    const int c = std::clamp(int(axis), 0, 2);
    if (compute && isSolutionRangeUnset(m_range[c]))
        calculateMinMax();
    return m_range[c];
}

void CSolution::setRange(Axis_e axis, double min, double max)
{
    m_range[std::clamp(int(axis), 0, 2)] = qMakePair(min, max);
}

void CSolution::setData(const QString& file, const long long& fileIndex, const long long& solutionIndex,
                        const IVector3D& dimension, const IVector3D& offset)
{
    m_fileName = file;
    m_fileIndex = fileIndex;
    m_solutionIndex = solutionIndex;
    m_dimension = dimension;
    m_offset = offset;
    m_firstIJK = offset;
    m_lastIJK = offset + dimension - IVector3D(1, 1, 1);
}

bool CSolution::getIsInsideRange(long long i, long long j, long long k) const
{
    const IVector3D o = getOffset();
    const IVector3D d = getDimension();
    return i >= o.x && i < o.x + d.x && j >= o.y && j < o.y + d.y && k >= o.z && k < o.z + d.z;
}

long long CSolution::getIndexDelta(Direction_e direction) const
{
    const IVector3D& d = *m_pDimension;
    if (direction == DIRECTION_I)
        return 1;
    if (direction == DIRECTION_J)
        return d.x;
    return d.x * d.y;
}

long long CSolution::getIJKInRangeList(const QPointF& range, QVector<IVector3D>& out)
{
    return getIJKInRangeList(QVector<QPointF>{range}, out);
}

long long CSolution::getIJKInRangeList(const QVector<QPointF>& ranges, QVector<IVector3D>& out)
{
    const IVector3D first = getFirstIJK();
    const IVector3D last = getLastIJK();
    auto matches = [&ranges](double v) {
        for (const QPointF& r : ranges) {
            if (r.x() <= v && v <= r.y())
                return true;
        }
        return false;
    };
    long long count = 0;
    for (int pass = 0; pass < 2; ++pass) {
        long long n = 0;
        for (long long i = first.x; i <= last.x; ++i)
            for (long long j = first.y; j <= last.y; ++j)
                for (long long k = first.z; k <= last.z; ++k) {
                    if (!matches(getScalar(i, j, k)))
                        continue;
                    if (pass == 1)
                        out[int(n)] = IVector3D(i, j, k);
                    ++n;
                }
        if (pass == 0) {
            count = n;
            if (count == 0)
                return 0;
            if (out.size() < count)
                out.resize(int(count));
        }
    }
    return count;
}

IVector3D CSolution::getMinIJK(Axis_e axis)
{
    const int c = std::clamp(int(axis), 0, 2);
    if (isSolutionRangeUnset(m_range[c]))
        calculateMinMax();
    return m_minIJK[c];
}

IVector3D CSolution::getMaxIJK(Axis_e axis)
{
    const int c = std::clamp(int(axis), 0, 2);
    if (isSolutionRangeUnset(m_range[c]))
        calculateMinMax();
    return m_maxIJK[c];
}

void CSolution::calculateMinMax()
{
    calculateMinMax(false);
}

void CSolution::calculateMinMaxFinite()
{
    calculateMinMax(true);
}

void CSolution::calculateMinMax(bool finiteOnly)
{
    double min[3];
    double max[3];
    for (int c = 0; c < 3; ++c) {
        m_minIJK[c] = m_maxIJK[c] = getOffset();
        min[c] = kSolutionRangeUnsetMin;
        max[c] = kSolutionRangeUnsetMax;
    }
    const IVector3D first = getFirstIJK();
    const IVector3D last = getLastIJK();
    for (long long i = first.x; i <= last.x; ++i)
        for (long long j = first.y; j <= last.y; ++j)
            for (long long k = first.z; k <= last.z; ++k) {
                if (!getIsValid(i, j, k))
                    continue;
                double v[3] = {0, 0, 0};
                getVec(i, j, k, v);
                for (int c = 0; c < 3; ++c) {
                    if (finiteOnly && !std::isfinite(v[c]))
                        continue;
                    if (v[c] < min[c]) {
                        min[c] = v[c];
                        m_minIJK[c] = IVector3D(i, j, k);
                    }
                    if (v[c] > max[c]) {
                        max[c] = v[c];
                        m_maxIJK[c] = IVector3D(i, j, k);
                    }
                }
            }
    for (int c = 0; c < 3; ++c) {
        if (finiteOnly && max[c] < min[c])
            min[c] = max[c] = 0.0;
        m_range[c] = qMakePair(min[c], max[c]);
    }
}

void CSolution::prepareLookupStructure(const IVector3D& step)
{
    if (!m_blockMin.isEmpty())
        return;
    if (step.x < 1 || step.y < 1 || step.z < 1)
        return;
    const IVector3D d = getDimension();
    const IVector3D o = getOffset();
    const IVector3D last = o + d - IVector3D(1, 1, 1);
    const long long nI = d.x / step.x;
    const long long nJ = d.y / step.y;
    const long long nK = d.z / step.z;
    const int count = int((nI + 1) * (nJ + 1) * (nK + 1));
    m_blockMinIJK.resize(count);
    m_blockMaxIJK.resize(count);
    m_blockMin.fill(1.0, count);
    m_blockMax.fill(0.0, count);
    int b = 0;
    for (long long bK = 0; bK <= nK; ++bK)
        for (long long bJ = 0; bJ <= nJ; ++bJ)
            for (long long bI = 0; bI <= nI; ++bI, ++b) {
                const IVector3D lo = o + IVector3D(bI * step.x, bJ * step.y, bK * step.z);
                const IVector3D hi(std::min(lo.x + step.x, last.x), std::min(lo.y + step.y, last.y),
                                   std::min(lo.z + step.z, last.z));
                m_blockMinIJK[b] = lo;
                m_blockMaxIJK[b] = hi;
                if (lo.x > hi.x || lo.y > hi.y || lo.z > hi.z)
                    continue;
                double smallest = std::numeric_limits<double>::max();
                double largest = -std::numeric_limits<double>::max();
                for (long long k = lo.z; k <= hi.z; ++k)
                    for (long long j = lo.y; j <= hi.y; ++j)
                        for (long long i = lo.x; i <= hi.x; ++i) {
                            const double v = getScalar(i, j, k);
                            if (v == 999999.0)
                                continue;
                            smallest = std::min(smallest, v);
                            largest = std::max(largest, v);
                        }
                if (smallest <= largest) {
                    m_blockMin[b] = smallest;
                    m_blockMax[b] = largest;
                }
            }
}

IVector3D CSolution::getBlockMinIJK(int block) const
{
    if (block < 0 || block >= m_blockMinIJK.size())
        return IVector3D(1, 1, 1);
    return m_blockMinIJK[block];
}

IVector3D CSolution::getBlockMaxIJK(int block) const
{
    if (block < 0 || block >= m_blockMaxIJK.size())
        return IVector3D(0, 0, 0);
    return m_blockMaxIJK[block];
}

const IVector3D* CSolution::getBlockMinIJKList() const
{
    return m_blockMinIJK.isEmpty() ? nullptr : m_blockMinIJK.constData();
}

const IVector3D* CSolution::getBlockMaxIJKList() const
{
    return m_blockMaxIJK.isEmpty() ? nullptr : m_blockMaxIJK.constData();
}

QVector<long long> CSolution::getBlockList(double value) const
{
    QVector<long long> list;
    for (int b = 0; b < m_blockMin.size(); ++b) {
        if (m_blockMin[b] <= value && value <= m_blockMax[b])
            list.append(b);
    }
    return list;
}

double CSolution::getInterpolatedScalar(DVector3D point, IVector3D ijk, IGrid* grid)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (!grid)
        return nan;
    // Node ranges around ijk, kept inside the block's own index range.
    const IVector3D d = getDimension();
    const IVector3D first = getOffset();
    const IVector3D last = first + d - IVector3D(1, 1, 1);
    long long lo[3];
    long long hi[3];
    for (int a = 0; a < 3; ++a) {
        lo[a] = std::max(ijk[a] - 1, first[a]);
        hi[a] = std::min(ijk[a] + 1, last[a]);
    }
    if (lo[2] > hi[2])
        return nan;
    double weightSum = 0.0;
    double valueSum = 0.0;
    for (long long k = lo[2]; k <= hi[2]; ++k)
        for (long long j = lo[1]; j <= hi[1]; ++j)
            for (long long i = lo[0]; i <= hi[0]; ++i) {
                const DVector3D p = grid->getP(IVector3D(i, j, k));
                const double distance = (point - p).length();
                // On a node: that node's value (which need not be ijk's).
                if (distance <= 0.0)
                    return getScalar(i, j, k);
                const double w = 1.0 / distance;
                weightSum += w;
                valueSum += w * getScalar(i, j, k);
            }
    return weightSum > 0.0 ? valueSum / weightSum : nan;
}
