// CGrid: index arithmetic and geometric queries shared by every grid class.
#include "model/grid.h"

#include "core/memoryshortage.h"
#include "core/preferences.h"
#include "core/transform.h"
#include "core/workerthreads.h"
#include "model/flatgridtree.h"
#include "model/gridmanager.h"
#include "model/gridnode.h"
#include "model/internal/pointreader.h"
#include "model/interpolationdata.h"
#include "model/memoryservice.h"
#include "model/planecut.h"
#include "model/cutbricks.h"
#include "model/searchinterp.h"
#include "model/searchtreebuilder.h"

#include <QFileInfo>
#include <QThreadPool>
#include <QVector3D>

#include <sched.h>

#include <algorithm>
#include <iterator>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <thread>

namespace {

// The unset range is inverted, its minimum above its maximum, so the first point met replaces both
// bounds.
constexpr double kUnsetMin = DBL_MAX;
constexpr double kUnsetMax = -DBL_MAX;

} // namespace

unsigned CGrid::usableThreads()
{
    // More than 8 threads are not used, however many the machine offers.
    return std::min(8u, unsigned(CWorkerThreads::usableCount()));
}

namespace {

bool fuzzyEqual(double a, double b)
{
    // A relative test has no scale at zero, so zero is compared by absolute distance. The check
    // looks at a only: a nonzero a never equals b = 0.
    if (a == 0.0)
        return std::fabs(a - b) <= 1e-12;
    return std::fabs(a - b) * 1e12 <= std::min(std::fabs(a), std::fabs(b));
}

qint64 cellComponent(qint64 points)
{
    // A direction with a single point counts as one cell thick, so a flat grid still has cells: 5
    // x 4 x 1 points make 4 x 3 x 1 = 12.
    const qint64 c = points - 1;
    return c == 0 ? 1 : c;
}

qint64 samplePosition(qint64 n, qint64 factor)
{
    // Gives a 1-based position about factor quarters along n points: for n = 9 the factors 1, 2, 3
    // give 3, 5, 7. Below 4 points n / 4 is 0 and the answer is 1.
    return std::min(factor * (n / 4) + 1, n);
}

// The last points revision handed out to any grid.
std::atomic<quint64> g_pointsRevision{0};

quint64 nextPointsRevision()
{
    // Numbers come from one counter for all grids, so none is handed out twice and a later change
    // has a higher number than an earlier one. The atomic increment alone ensures this, hence the
    // relaxed order.
    return g_pointsRevision.fetch_add(1, std::memory_order_relaxed) + 1;
}

} // namespace

CGrid::CGrid()
    : m_pointsRevision(nextPointsRevision())
{
    // The range starts unset, which makes the first request for it run CalculateMinMax.
    for (int a = 0; a < 3; ++a) {
        m_range[2 * a] = kUnsetMin;
        m_range[2 * a + 1] = kUnsetMax;
        m_minIJK[a] = m_offset;
        m_maxIJK[a] = m_offset;
    }
    ClearEdgeData();
}

CGrid::~CGrid()
{
    // What this grid reported to the memory service has to be taken back with it. The search tree
    // does that in its own clearing; the cut bricks are settled here, and their memory goes with
    // the member.
    ClearRevolveVec();
    ClearInterpolationSearchTree();
    if (m_cutBricksBytes != 0)
        if (IMemoryService* service = memoryService())
            service->ReportMemoryUsageDelta(-m_cutBricksBytes);
}

quint64 CGrid::getPointsRevision()
{
    // The result is the highest number among this grid and the grids it reads from, so a change in
    // any of them alters the answer for a view that has no points of its own.
    quint64 revision = m_pointsRevision.load(std::memory_order_acquire);
    // A plain grid lists itself as used; without the test against this the call would recurse
    // without end.
    for (IGrid* used : getUsedGrids())
        if (used && used != this)
            revision = std::max(revision, used->getPointsRevision());
    return revision;
}

void CGrid::touchPoints()
{
    // Has to follow a change of the points: the plane ranges and the cut bricks are recognised as
    // outdated by this number alone. The release store pairs with the acquire load in
    // getPointsRevision.
    m_pointsRevision.store(nextPointsRevision(), std::memory_order_release);
}

void CGrid::Dispose()
{
    GridManager()->disposeGrid(this);
}

void CGrid::setData(const QString& fileName, qint64 blockIndex, const IVector3D& dimension,
                    const IVector3D& offset, bool structured)
{
    m_fileName = fileName;
    m_blockIndex = blockIndex;
    m_dimension = dimension;
    m_offset = offset;
    m_bStructured = structured;
}

bool CGrid::is2D() const
{
    // A single direction with one point is enough; lines and single points count as 2D too.
    const IVector3D d = getDimension();
    return d.x == 1 || d.y == 1 || d.z == 1;
}

qint64 CGrid::getNodeCount()
{
    const IVector3D d = getDimension();
    return d.x * d.y * d.z;
}

qint64 CGrid::getEdgeCount() const
{
    const IVector3D d = getDimension();
    const IVector3D c = getCellDimension();
    // Edges along one direction are cells in that direction times points in the other two. For 2 x
    // 2 x 2 points this gives 4 + 2 * (2 + 2) = 12, the edges of a cube.
    return c.x * d.y * d.z + d.x * (d.y * c.z + c.y * d.z);
}

qint64 CGrid::getFaceCount() const
{
    const IVector3D d = getDimension();
    const IVector3D c = getCellDimension();
    // Faces across one direction are points in that direction times cells in the other two: 2 x 2
    // x 2 points give 2 + 1 * (2 + 2) = 6.
    return d.x * c.y * c.z + c.x * (c.y * d.z + d.y * c.z);
}

qint64 CGrid::getCellCount()
{
    const IVector3D c = getCellDimension();
    return c.x * c.y * c.z;
}

IVector3D CGrid::getCellDimension() const
{
    const IVector3D d = getDimension();
    return IVector3D(cellComponent(d.x), cellComponent(d.y), cellComponent(d.z));
}

IVector3D CGrid::getMaxIndex() const
{
    // The last index is included: offset 1 with 5 points ends at 5.
    return getOffset() + getDimension() - IVector3D(1, 1, 1);
}

bool CGrid::getIsRightHand()
{
    if (is2D())
        return true;
    // The sample positions below count from 1, so a grid with another offset is not examined and
    // gets the default answer.
    if (getOffset() != IVector3D(1, 1, 1))
        return true;
    const IVector3D d = getDimension();
    // Halfway positions are used. As no dimension is 1 here, the position plus one stays inside: 2
    // or 3 points give 1 and 2, and 9 points give 5 and 6.
    const qint64 a = samplePosition(d.x, 2);
    const qint64 b = samplePosition(d.y, 2);
    const qint64 c = samplePosition(d.z, 2);
    const DVector3D p0 = getP(a, b, c);
    const DVector3D u = getP(a + 1, b, c) - p0;
    const DVector3D v = getP(a, b + 1, c) - p0;
    const DVector3D w = getP(a, b, c + 1) - p0;
    const DVector3D n(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x);
    // This is the triple product of the steps along I, J and K at the sampled point. A flat cell
    // gives 0 and counts as right-handed.
    return n.x * w.x + n.y * w.y + n.z * w.z >= 0.0;
}

DVector3D CGrid::getIdentifyPoint(qint64 which)
{
    const IVector3D d = getDimension();
    // The positions are the first point, the middle, the last point and one a quarter, a half and
    // three quarters along I, J and K. The uneven last one changes place when a direction is
    // reversed or two are swapped.
    switch (which) {
    case 0:
        return getP(qint64(1), qint64(1), qint64(1));
    case 1:
        return getP(samplePosition(d.x, 2), samplePosition(d.y, 2), samplePosition(d.z, 2));
    case 2:
        return getP(d.x, d.y, d.z);
    case 3:
        return getP(samplePosition(d.x, 1), samplePosition(d.y, 2), samplePosition(d.z, 3));
    default:
        return DVector3D(0, 0, 0);
    }
}

QVector<DVector3D> CGrid::getIdentifyPointList()
{
    QVector<DVector3D> list;
    for (qint64 w = 0; w < 4; ++w)
        list.append(getIdentifyPoint(w));
    return list;
}

QVector<IVector3D> CGrid::getIdentifyDeltaIJKList() const
{
    const IVector3D d = getDimension();
    QVector<IVector3D> list;
    // The nearest neighbour of the first point is taken along K where there is one, otherwise
    // along J.
    if (d.z >= 2)
        list.append(IVector3D(1, 1, 2));
    else if (d.y >= 2)
        list.append(IVector3D(1, 2, 1));
    list.append(IVector3D(d.x, 1, 1));
    list.append(IVector3D(1, d.y, 1));
    list.append(IVector3D(1, 1, d.z));
    list.append(IVector3D(d.x, d.y, d.z));
    if (d.x > 0) {
        // Steps rounded up to a quarter of the dimension give at most 4 positions per direction: 9
        // points give 1, 4, 7 and 8 points give 1, 3, 5, 7. Positions may repeat those above, so
        // callers must accept duplicates.
        const qint64 si = (d.x + 3) / 4;
        const qint64 sj = std::max<qint64>((d.y + 3) / 4, 1);
        const qint64 sk = std::max<qint64>((d.z + 3) / 4, 1);
        for (qint64 i = 1; i <= d.x; i += si)
            for (qint64 j = 1; j <= d.y; j += sj)
                for (qint64 k = 1; k <= d.z; k += sk)
                    list.append(IVector3D(i, j, k));
    }
    return list;
}

bool CGrid::isInsideRange(qint64 i, qint64 j, qint64 k) const
{
    const IVector3D o = getOffset();
    const IVector3D d = getDimension();
    // The upper bound is excluded: offset 1 with 5 points accepts 1 to 5.
    return o.x <= i && i < o.x + d.x && o.y <= j && j < o.y + d.y && o.z <= k && k < o.z + d.z;
}

qint64 CGrid::getCellIndex(const qint64& i, const qint64& j, const qint64& k) const
{
    const IVector3D o = getOffset();
    const IVector3D c = getCellDimension();
    return (i - o.x) + c.x * ((j - o.y) + c.y * (k - o.z));
}

IVector3D CGrid::pointIndexToIJK(qint64 p, const IVector3D& d, const IVector3D& o)
{
    // A grid without points in I or J has no layout to convert into.
    if (d.x == 0 || d.y == 0)
        return o;
    const qint64 ij = d.x * d.y;
    // For 5 x 4 x 3 points and offset 1, index 27 gives I = 27 % 5 + 1 = 3, J = (7 - 2) / 5 + 1 =
    // 2 and K = 27 / 20 + 1 = 2. The index itself is not checked against the point count.
    return IVector3D(p % d.x + o.x, ((p % ij) - (p % d.x)) / d.x + o.y, p / ij + o.z);
}

IVector3D CGrid::extractIJK(qint64 pointIndex) const
{
    return pointIndexToIJK(pointIndex, getDimension(), getOffset());
}

void CGrid::getCell(const qint64& i, const qint64& j, const qint64& k, double* out, double tolerance)
{
    const DVector3D c = getCell(i, j, k, tolerance);
    out[0] = c.x;
    out[1] = c.y;
    out[2] = c.z;
}

void CGrid::getCell(const IVector3D& ijk, double* out, double tolerance)
{
    getCell(ijk.x, ijk.y, ijk.z, out, tolerance);
}

DVector3D CGrid::getCell(const qint64& i, const qint64& j, const qint64& k, double tolerance)
{
    static const int corners[8][3] = {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 1, 1},
                                      {1, 0, 0}, {1, 0, 1}, {1, 1, 0}, {1, 1, 1}};
    const IVector3D o = getOffset();
    const IVector3D d = getDimension();
    DVector3D kept[8];
    int keptCount = 0;
    DVector3D sum(0, 0, 0);
    for (const auto& c : corners) {
        const qint64 ci = i + c[0], cj = j + c[1], ck = k + c[2];
        // Corners that are not valid are skipped, so the centre is the mean of what remains.
        if (!isValid(ci, cj, ck))
            continue;
        const qint64 index = (ci - o.x) + d.x * ((cj - o.y) + d.y * (ck - o.z));
        const DVector3D p = getP(index);
        bool coincides = false;
        for (int n = 0; n < keptCount && !coincides; ++n) {
            // Corners within the tolerance of one already kept are counted once, so a collapsed
            // edge does not pull the centre towards itself. With two corners coinciding the sum is
            // divided by 7, not 8.
            coincides = std::fabs(p.x - kept[n].x) <= tolerance && std::fabs(p.y - kept[n].y) <= tolerance
                     && std::fabs(p.z - kept[n].z) <= tolerance;
        }
        if (coincides)
            continue;
        kept[keptCount++] = p;
        sum += p;
    }
    // Without a valid corner the origin is returned, which cannot be told apart from a real centre
    // there.
    if (keptCount == 0)
        return DVector3D(0, 0, 0);
    return sum * (1.0 / keptCount);
}

DVector3D CGrid::getCell(const IVector3D& ijk, double tolerance)
{
    return getCell(ijk.x, ijk.y, ijk.z, tolerance);
}

void CGrid::CellFace(const IVector3D& cell, Face_e face, DVector3D& p1, DVector3D& p2, DVector3D& p3,
                     DVector3D& p4)
{
    // Corner offsets (di, dj, dk) of p1..p4 per face.
    static const int table[6][4][3] = {
        {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 1, 1}},
        {{1, 0, 0}, {1, 1, 0}, {1, 0, 1}, {1, 1, 1}},
        {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}},
        {{0, 1, 0}, {0, 1, 1}, {1, 1, 0}, {1, 1, 1}},
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}},
        {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}},
    };
    DVector3D* out[4] = {&p1, &p2, &p3, &p4};
    // An unknown face yields four copies of the grid's first point, so the outputs are set in any
    // case.
    if (face < 0 || face > 5) {
        const DVector3D first = getP(qint64(0));
        for (DVector3D* p : out)
            *p = first;
        return;
    }
    const IVector3D o = getOffset();
    const IVector3D d = getDimension();
    // The corners come in two rows, p1-p2 and p3-p4; walking round the face means p1, p2, p4, p3.
    // Nothing here tests validity, so the cell's far corner must lie in the grid.
    for (int n = 0; n < 4; ++n) {
        const qint64 ci = cell.x + table[face][n][0];
        const qint64 cj = cell.y + table[face][n][1];
        const qint64 ck = cell.z + table[face][n][2];
        *out[n] = getP(qint64((ci - o.x) + d.x * ((cj - o.y) + d.y * (ck - o.z))));
    }
}

bool CGrid::isUnsetRange(double min, double max)
{
    // Both ends have to match, so a range with one real bound counts as set.
    return fuzzyEqual(min, kUnsetMin) && fuzzyEqual(max, kUnsetMax);
}

bool CGrid::rangeUnset(Axis_e axis) const
{
    return isUnsetRange(m_range[2 * axis], m_range[2 * axis + 1]);
}

RangePair CGrid::Range(Axis_e axis, bool compute)
{
    // The range is computed on first request. A grid without valid points stays unset and is
    // searched again on each call; with compute false the inverted unset range can come back.
    if (compute && rangeUnset(axis))
        CalculateMinMax();
    return RangePair(m_range[2 * axis], m_range[2 * axis + 1]);
}

RangePair CGrid::RangePlaneNormal(const DVector3D& normal, IVector3D from, IVector3D to)
{
    // A sweep asks for the range of the same normal at every step: the last
    // few answers are kept for the points they were computed from.
    constexpr size_t kKept = 4;
    // Read before the points are: if they change during the sweep, the answer is stored under the
    // old number and is not found again.
    const quint64 revision = getPointsRevision();
    auto same = [&](const SPlaneRange& kept) {
        return kept.revision == revision && kept.normal.x == normal.x && kept.normal.y == normal.y
            && kept.normal.z == normal.z && kept.from == from && kept.to == to;
    };
    {
        // The lock covers the lookup and the store but not the sweep, so two threads may compute
        // the same range side by side; that costs time, not correctness.
        std::lock_guard<std::mutex> lock(m_planeRangesMutex);
        for (const SPlaneRange& kept : m_planeRanges)
            if (same(kept))
                return kept.range;
    }
    double min = kUnsetMin;
    double max = kUnsetMax;
    traverseFaces(from, to, [&](const IVector3D& ijk) {
        const DVector3D p = getP(ijk.x, ijk.y, ijk.z);
        const double v = normal.x * p.x + normal.y * p.y + normal.z * p.z;
        min = std::min(min, v);
        max = std::max(max, v);
    });
    const RangePair range(min, max);
    std::lock_guard<std::mutex> lock(m_planeRangesMutex);
    // The list is in order of arrival and a hit does not move an entry, so the oldest answer
    // leaves first.
    if (m_planeRanges.size() >= kKept)
        m_planeRanges.erase(m_planeRanges.begin());
    m_planeRanges.push_back(SPlaneRange{revision, normal, from, to, range});
    return range;
}

void CGrid::setRange(Axis_e axis, double min, double max)
{
    m_range[2 * axis] = min;
    m_range[2 * axis + 1] = max;
}

IVector3D CGrid::MinIJK(Axis_e axis)
{
    // The position is found together with the range, so the range being unset is the sign that it
    // is still missing.
    if (rangeUnset(axis))
        CalculateMinMax();
    return m_minIJK[axis];
}

IVector3D CGrid::MaxIJK(Axis_e axis)
{
    if (rangeUnset(axis))
        CalculateMinMax();
    return m_maxIJK[axis];
}

void CGrid::CalculateMinMax()
{
    const IVector3D offset = getOffset();
    double min[3] = {kUnsetMin, kUnsetMin, kUnsetMin};
    double max[3] = {kUnsetMax, kUnsetMax, kUnsetMax};
    for (int a = 0; a < 3; ++a) {
        // The positions start at the first index, which is what remains if no valid point is met.
        m_minIJK[a] = offset;
        m_maxIJK[a] = offset;
    }
    traverseFaces(getMinIndex(), getMaxIndex(), [&](const IVector3D& ijk) {
        if (!isValid(ijk.x, ijk.y, ijk.z))
            return;
        double p[3];
        getP(ijk.x, ijk.y, ijk.z, p);
        for (int a = 0; a < 3; ++a) {
            // Two separate tests, not an else: the first point is both minimum and maximum. Strict
            // comparisons keep the first of several equal points, and a coordinate that is not a
            // number changes nothing.
            if (p[a] < min[a]) {
                min[a] = p[a];
                m_minIJK[a] = ijk;
            }
            if (p[a] > max[a]) {
                max[a] = p[a];
                m_maxIJK[a] = ijk;
            }
        }
    });
    // The range is stored after the sweep, so rangeUnset stays true while the points are being
    // read.
    for (int a = 0; a < 3; ++a)
        setRange(Axis_e(a), min[a], max[a]);
}

void CGrid::CalculateMinMax(const qint64* from, const qint64* to, double* min, double* max, double margin)
{
    // This variant writes to the caller's arrays and leaves the grid's own range untouched. If the
    // box holds no valid point, the inverted unset range comes back.
    for (int a = 0; a < 3; ++a) {
        min[a] = kUnsetMin;
        max[a] = kUnsetMax;
    }
    traverseFaces(IVector3D(from), IVector3D(to), [&](const IVector3D& ijk) {
        if (!isValid(ijk.x, ijk.y, ijk.z))
            return;
        double p[3];
        getP(ijk.x, ijk.y, ijk.z, p);
        for (int a = 0; a < 3; ++a) {
            // The margin is applied per point, which widens the final range by the margin at both
            // ends and leaves an empty result unset.
            min[a] = std::min(min[a], p[a] - margin);
            max[a] = std::max(max[a], p[a] + margin);
        }
    });
}

qint64 CGrid::FlipIndex(Direction_e direction, qint64 index) const
{
    // With offset 1 and 5 points, index 2 becomes 4; applying it twice returns the first index.
    // CFlippedGrid::flipped uses the same formula, and the two have to stay in step.
    return getDimension()[direction] - index + getOffset()[direction];
}

QVector<IGrid*> CGrid::getUsedGrids()
{
    return QVector<IGrid*>{this};
}

bool CGrid::GenerateRevolveVec(Axis_e axis, qint64 steps, Precision_e precision)
{
    // Old arrays go before any check, so after a refusal the grid holds no revolved arrays.
    ClearRevolveVec();
    // The layers are made from quarter turns, so the steps must divide by 4, and the loops and
    // store() below count indices from 1.
    if (getOffset() != IVector3D(1, 1, 1) || steps < 4 || steps % 4 != 0 || axis < AXIS_X || axis > AXIS_Z)
        return false;
    const IVector3D d = getDimension();
    int r = -1;
    for (int a = 0; a < 3; ++a) {
        if (d[a] < 1)
            return false;
        // Exactly one direction must have a single point: that one, r, becomes the direction of
        // revolution. A second one, or none, is refused.
        if (d[a] == 1) {
            if (r >= 0)
                return false;
            r = a;
        }
    }
    if (r < 0)
        return false;
    IVector3D revolved = d;
    // One layer more than steps, because the last repeats the first to close the ring.
    revolved[r] = steps + 1;
    qint64 n = 0;
    // The point count may overflow 64 bits, and its size in bytes must also fit; 8 bytes per value
    // are assumed for single precision as well.
    if (__builtin_mul_overflow(revolved.x, revolved.y, &n) || __builtin_mul_overflow(n, revolved.z, &n)
        || n > qint64(std::numeric_limits<std::ptrdiff_t>::max() / 8))
        return false;
    const bool isDouble = precision != PRECISION_SINGLE;
    for (int a = 0; a < 3; ++a) {
        if (isDouble) {
            m_pRevolveDoubleVec[a] = new (std::nothrow) double[size_t(n)];
            // Arrays obtained before a failure stay in the members, to be freed by the next
            // ClearRevolveVec.
            if (!m_pRevolveDoubleVec[a])
                return false;
        } else {
            m_pRevolveFloatVec[a] = new (std::nothrow) float[size_t(n)];
            if (!m_pRevolveFloatVec[a])
                return false;
        }
    }

    auto store = [&](qint64 i, qint64 j, qint64 k, qint64 layer, const DVector3D& v) {
        qint64 at[3] = {i, j, k};
        // The point's own index in direction r is 1 and is replaced by the layer, so the result
        // keeps the layout of the source in the other two directions.
        at[r] = layer;
        const qint64 index = (at[0] - 1) + revolved.x * ((at[1] - 1) + revolved.y * (at[2] - 1));
        if (isDouble) {
            m_pRevolveDoubleVec[0][index] = v.x;
            m_pRevolveDoubleVec[1][index] = v.y;
            m_pRevolveDoubleVec[2][index] = v.z;
        } else {
            m_pRevolveFloatVec[0][index] = float(v.x);
            m_pRevolveFloatVec[1][index] = float(v.y);
            m_pRevolveFloatVec[2][index] = float(v.z);
        }
    };
    const qint64 quarter = steps / 4;
    const double pi = 3.141592653589793;
    for (qint64 k = 1; k <= d.z; ++k) {
        for (qint64 j = 1; j <= d.y; ++j) {
            for (qint64 i = 1; i <= d.x; ++i) {
                const DVector3D p = getP(i, j, k);
                // Layers between the quarter turns: one general rotation each,
                // the other three quarters follow exactly.
                for (qint64 m = 1; m < quarter; ++m) {
                    DVector3D v = CTransform::Rotate(double(m) * 0.5 / double(quarter) * pi, axis, p);
                    for (qint64 q = 0; q < 4; ++q) {
                        store(i, j, k, m + 1 + q * quarter, v);
                        v = CTransform::Rotate90(axis, v);
                    }
                }
                DVector3D v = p;
                // Five rounds, as q = 4 writes the closing layer, steps + 1.
                for (qint64 q = 0; q <= 4; ++q) {
                    store(i, j, k, 1 + q * quarter, v);
                    v = CTransform::Rotate90(axis, v);
                }
            }
        }
    }
    return true;
}

float* CGrid::getRevolveFloatVec(Axis_e axis)
{
    // Null unless the last GenerateRevolveVec was asked for single precision and got its memory.
    // The array stays the grid's and ends with ClearRevolveVec.
    return m_pRevolveFloatVec[axis];
}

double* CGrid::getRevolveDoubleVec(Axis_e axis)
{
    return m_pRevolveDoubleVec[axis];
}

void CGrid::ClearEdgeData()
{
    // Lowering the flags is enough: the lists stay allocated, and UpdateEdge refills a slot when
    // it is next asked for. This has to happen after the points change, as the edges carry no
    // revision number.
    if (m_pEdges)
        std::fill(std::begin(m_pEdges->updated), std::end(m_pEdges->updated), false);
}

void CGrid::ClearRevolveVec()
{
    for (int a = 0; a < 3; ++a) {
        delete[] m_pRevolveFloatVec[a];
        delete[] m_pRevolveDoubleVec[a];
        // The null pointers make a second call harmless and tell readers that nothing is there.
        m_pRevolveFloatVec[a] = nullptr;
        m_pRevolveDoubleVec[a] = nullptr;
    }
}


// ---------------------------------------------------------------------------
// Plane cut of an IJK box (the engine is CPlaneCut)

std::shared_ptr<const CCutBricks> CGrid::cutBricks(IGrid* source, const IVector3D& lower, const IVector3D& upper)
{
    // Bricks of a few boxes are kept: a block cut whole and by a few
    // selectables of its own ranges.
    constexpr size_t kKeptBoxes = 4;
    // Taken before the arrays are read, so bricks built while the points change are noticed at the
    // second lock and not kept.
    const quint64 revision = source->getPointsRevision();
    std::vector<SKeptBricks> dropped;
    qint64 freed = 0;
    {
        std::lock_guard<std::mutex> lock(m_cutBricksMutex);
        // One source and one revision apply to the whole list, so a differing pair invalidates it
        // at once.
        if (m_cutBricksSource == source && m_cutBricksRevision == revision) {
            for (size_t n = 0; n < m_cutBricks.size(); ++n) {
                if (m_cutBricks[n].lower == lower && m_cutBricks[n].upper == upper) {
                    // A hit moves to the back. The front is therefore the box unused for longest,
                    // which is the one given up when the list is full.
                    std::rotate(m_cutBricks.begin() + long(n), m_cutBricks.begin() + long(n) + 1, m_cutBricks.end());
                    return m_cutBricks.back().bricks;
                }
            }
        } else {
            // Bricks of other points go.
            dropped.swap(m_cutBricks);
            freed = m_cutBricksBytes;
            m_cutBricksBytes = 0;
            m_cutBricksSource = source;
            m_cutBricksRevision = revision;
        }
    }
    // The bricks were moved out under the lock and are freed and reported after it, so other cuts
    // do not wait for that. A cut still using them holds its own shared pointer.
    dropped.clear();
    if (freed != 0)
        if (IMemoryService* service = memoryService())
            service->ReportMemoryUsageDelta(-freed);
    const CPointReader reader(source);
    // Null is an ordinary answer: the caller then cuts the box without bricks.
    if (!reader.readsArrays())
        return nullptr;
    // Built outside the lock: two cuts that meet no bricks both build them,
    // and the later keeps its own.
    const IVector3D dimension = source->getDimension(), offset = getOffset();
    auto bricks = std::make_shared<CCutBricks>(
        reader.doubleArrays()
            ? CCutBricks::build(dimension, offset, reader.doubleArrays(), lower, upper, usableThreads())
            : CCutBricks::build(dimension, offset, reader.floatArrays(), lower, upper, usableThreads()));
    if (bricks->isEmpty())
        return nullptr;
    // Collects the change in kept bytes: the new bricks minus those replaced or pushed out. New
    // bricks of 10 MB that push out 6 MB report 4 MB, so the service's figure follows
    // m_cutBricksBytes.
    qint64 delta = bricks->getMemoryBytes();
    {
        std::lock_guard<std::mutex> lock(m_cutBricksMutex);
        if (m_cutBricksSource != source || m_cutBricksRevision != revision)
            return bricks;   // the points changed meanwhile: used once, not kept
        // Another thread may have stored the same box since the first lock was left; its entry is
        // taken out so that a box is never listed twice.
        for (size_t n = 0; n < m_cutBricks.size(); ++n) {
            if (m_cutBricks[n].lower == lower && m_cutBricks[n].upper == upper) {
                delta -= m_cutBricks[n].bricks->getMemoryBytes();
                dropped.push_back(std::move(m_cutBricks[n]));
                m_cutBricks.erase(m_cutBricks.begin() + long(n));
                break;
            }
        }
        // A replaced box has already made room, so this gives up another one only if the list is
        // still full.
        if (m_cutBricks.size() >= kKeptBoxes) {
            delta -= m_cutBricks.front().bricks->getMemoryBytes();
            dropped.push_back(std::move(m_cutBricks.front()));
            m_cutBricks.erase(m_cutBricks.begin());
        }
        m_cutBricks.push_back(SKeptBricks{lower, upper, bricks});
        m_cutBricksBytes += delta;
    }
    dropped.clear();
    if (delta != 0)
        if (IMemoryService* service = memoryService())
            service->ReportMemoryUsageDelta(delta);
    return bricks;
}

qint64 CGrid::calculatePlaneIntersection(const double* plane, QVector<DVector3D>& points,
                                         QVector<IVector3D>& firstEnds, QVector<IVector3D>& secondEnds,
                                         QVector<double>& factors, QVector<IVector3D>& triangles,
                                         QVector<QVector<qint64>>& polygons, QVector<qint64>& edgePointList,
                                         const qint64* wholeLower, const qint64* lower, const qint64* upper,
                                         qint64& capacity, qint64& count, qint64& listCapacity, qint64& listCount,
                                         double*& pointData, qint64*& firstData, qint64*& secondData,
                                         double*& factorData, qint64*& listData, IGrid* coordinates)
{
    if (!plane || !lower || !upper)
        return 0;
    // The points may come from another grid, while this grid is still the one handed to the cut as
    // the block.
    IGrid* source = coordinates ? coordinates : this;
    // Points not loaded yet are loaded by a first read, before the bricks
    // look at their revision.
    const CPointReader load(source);
    // A large box is cut brick by brick: the bricks and the bounds of their
    // points are built once for the source's points, and a plane visits
    // only the bricks it may cross.
    std::shared_ptr<const CCutBricks> bricks;
    const IVector3D from(lower), to(upper);
    // Both corners are included in the point count. Bricks need a source laid out with the same
    // dimensions; otherwise the pointer stays null and cutBlock works without them.
    if ((to.x - from.x + 1) * (to.y - from.y + 1) * (to.z - from.z + 1) >= CPlaneCut::kBrickCutPoints
        && source->getDimension() == getDimension())
        bricks = cutBricks(source, from, to);
    return CPlaneCut::cutBlock(*this, source, plane, bricks.get(), points, firstEnds,
                               secondEnds, factors, triangles, polygons, edgePointList, wholeLower, from, to,
                               capacity, count, listCapacity, listCount, pointData, firstData, secondData,
                               factorData, listData);
}

void CGrid::triangulatePoints(const double* xyz, qint64 first, qint64 count, const double* normal,
                              QVector<IVector3D>& triangles, QVector<QVector<qint64>>& polygons) const
{
    // Fewer than 3 points have no area; neither list is touched then.
    if (!xyz || !normal || count < 3)
        return;
    QVector<qint64> polygon(static_cast<int>(count));
    CPlaneCut::orderPolygon(xyz, first, count, normal, polygon.data());
    // A fan from the first ordered point: 5 points give (0, 1, 2), (0, 2, 3) and (0, 3, 4) as
    // positions in the polygon. It relies on orderPolygon having arranged them round a convex
    // outline.
    for (int m = 1; m + 1 < polygon.size(); ++m)
        triangles.append(IVector3D(polygon[0], polygon[m], polygon[m + 1]));
    polygons.append(polygon);
}

// ---------------------------------------------------------------------------
// Block edges, normals and adjacency

namespace {

double dot(const DVector3D& a, const DVector3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

DVector3D cross(const DVector3D& a, const DVector3D& b)
{
    return DVector3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

constexpr double kLargest = 1.7976931348623157e308;
// In radians, as it is compared with the result of acos; it applies where the preference is not
// set.
constexpr double kDefaultAngleLimit = 0.5235987755982988;

int edgeSlot(Face_e face, qint64 edge)
{
    if (face < FACE_IMIN || face > FACE_KMAX || edge < 0 || edge > 3)
        return -1;
    // Four slots per face in sequence: face 2 with edge 3 is slot 11. Callers test for -1 before
    // using the slot as an index.
    return int(face) * 4 + int(edge);
}

const QVector<DVector3D>& emptyList()
{
    // A shared object, because the edge getters return references and need something that outlives
    // the call when face or edge is invalid.
    static const QVector<DVector3D> empty;
    return empty;
}

QVector3D toSingle(const DVector3D& p)
{
    return QVector3D(float(p.x), float(p.y), float(p.z));
}

const DVector3D& zeroVector()
{
    static const DVector3D zero(0, 0, 0);
    return zero;
}

} // namespace

void CGrid::UpdateEdge(Face_e face, qint64 edge)
{
    const int slot = edgeSlot(face, edge);
    if (slot < 0 || (m_pEdges && m_pEdges->updated[slot]))
        return;
    if (!m_pEdges)
        m_pEdges = std::make_unique<SEdges>();
    const IVector3D dimension = getDimension();
    const int d = int(face) / 2;
    const qint64 fd = int(face) % 2 == 0 ? 1 : dimension[d];
    const bool alongFirst = edge == 0 || edge == 2;
    const int along = alongFirst ? (d + 1) % 3 : (d + 2) % 3;
    const int across = alongFirst ? (d + 2) % 3 : (d + 1) % 3;
    const qint64 a0 = edge < 2 ? 1 : dimension[across];
    // Kept from going negative because it becomes the size of the three lists.
    const qint64 n = std::max<qint64>(0, dimension[along]);
    // Normals and out vectors need two points in both in-face directions.
    const bool hasFaceCells = dimension[along] >= 2 && dimension[across] >= 2;

    DVector3D& min = m_pEdges->min[slot];
    DVector3D& max = m_pEdges->max[slot];
    min = DVector3D(kLargest, kLargest, kLargest);
    max = DVector3D(-kLargest, -kLargest, -kLargest);
    QVector<DVector3D>& points = m_pEdges->points[slot];
    QVector<DVector3D>& normals = m_pEdges->normals[slot];
    QVector<DVector3D>& outs = m_pEdges->outs[slot];
    points.resize(int(n));
    normals.resize(int(n));
    outs.resize(int(n));

    // Turns a position along and across the edge into a full index on this face. Positions count
    // from 1.
    auto at = [&](qint64 alongIndex, qint64 acrossIndex) {
        IVector3D ijk;
        ijk[d] = fd;
        ijk[along] = alongIndex;
        ijk[across] = acrossIndex;
        return getP(ijk);
    };
    for (qint64 v = 1; v <= n; ++v) {
        const DVector3D e = at(v, a0);
        DVector3D normal(0, 0, 0);
        DVector3D out(0, 0, 0);
        if (hasFaceCells) {
            // There is one cell fewer than points, so the last point borrows the cell before it,
            // and an edge on the far side uses the cell just inside.
            const qint64 cellAlong = v == n ? n - 1 : v;
            const qint64 cellAcross = a0 == dimension[across] ? a0 - 1 : a0;
            const QVector3D p00(toSingle(at(cellAlong, cellAcross)));
            const QVector3D p11(toSingle(at(cellAlong + 1, cellAcross + 1)));
            const QVector3D p10(toSingle(at(cellAlong + 1, cellAcross)));
            const QVector3D p01(toSingle(at(cellAlong, cellAcross + 1)));
            // The normal is the cross product of the cell's diagonals, which still works when one
            // side of the cell has collapsed to a point. Parallel diagonals give a zero vector.
            const QVector3D unit = QVector3D::normal(p00 - p11, p10 - p01).normalized();
            normal = DVector3D(unit);
            // Despite its name the vector runs from the edge point one step into the face, away
            // from the edge. EdgeAdjacent depends on this direction.
            out = at(v, a0 == 1 ? a0 + 1 : a0 - 1) - e;
        }
        points[int(v - 1)] = e;
        normals[int(v - 1)] = normal;
        outs[int(v - 1)] = out;
        for (int a = 0; a < 3; ++a) {
            min[a] = std::min(min[a], e[a]);
            max[a] = std::max(max[a], e[a]);
        }
    }
    // Set last, when the lists, normals and box of the slot are complete.
    m_pEdges->updated[slot] = true;
}

const QVector<DVector3D>& CGrid::Edge(Face_e face, qint64 edge)
{
    const int slot = edgeSlot(face, edge);
    if (slot < 0)
        return emptyList();
    UpdateEdge(face, edge);
    // A reference to the stored list, which is refilled in place after ClearEdgeData; a caller
    // that keeps it longer needs a copy.
    return m_pEdges->points[slot];
}

const QVector<DVector3D>& CGrid::EdgeNormal(Face_e face, qint64 edge)
{
    const int slot = edgeSlot(face, edge);
    if (slot < 0)
        return emptyList();
    UpdateEdge(face, edge);
    return m_pEdges->normals[slot];
}

const QVector<DVector3D>& CGrid::EdgeOut(Face_e face, qint64 edge)
{
    const int slot = edgeSlot(face, edge);
    if (slot < 0)
        return emptyList();
    UpdateEdge(face, edge);
    return m_pEdges->outs[slot];
}

const DVector3D& CGrid::EdgeMin(Face_e face, qint64 edge)
{
    // An invalid face or edge gives the origin as its box corner, here and in EdgeMax, so callers
    // that must tell the difference check the slot first.
    const int slot = edgeSlot(face, edge);
    if (slot < 0)
        return zeroVector();
    UpdateEdge(face, edge);
    return m_pEdges->min[slot];
}

const DVector3D& CGrid::EdgeMax(Face_e face, qint64 edge)
{
    const int slot = edgeSlot(face, edge);
    if (slot < 0)
        return zeroVector();
    UpdateEdge(face, edge);
    return m_pEdges->max[slot];
}

bool CGrid::EdgeOverlap(Face_e face, qint64 edge, const DVector3D& min, const DVector3D& max)
{
    const DVector3D lo = EdgeMin(face, edge);
    const DVector3D hi = EdgeMax(face, edge);
    for (int a = 0; a < 3; ++a) {
        // The small slack lets boxes that merely touch, or miss each other by rounding, count as
        // overlapping.
        if (lo[a] - 1e-9 > max[a] || min[a] > hi[a] + 1e-9)
            return false;
    }
    return true;
}

// Finds where the point lies on the polyline: the index of the segment or vertex nearest to it, or
// -1 if it is 1e-9 or farther away. Distances are kept squared, hence the limit 1e-18.
qint64 CGrid::MapPointToVector(const DVector3D& point, const QVector<DVector3D>& polyline) const
{
    const int m = polyline.size();
    if (m == 0)
        return -1;
    double best = kLargest;
    qint64 index = -1;
    for (int s = 0; s + 1 < m; ++s) {
        const DVector3D& a = polyline[s];
        const DVector3D& b = polyline[s + 1];
        const DVector3D w = point - a;
        const double d2 = dot(w, w);
        // The index moves only on a strictly smaller distance, so earlier segments win. On
        // (0,0,0), (1,0,0), (2,0,0) the point (1.5,0,0) gives 1, (1,0,0) gives 0 because segment 0
        // already reached it, and (2,0,0) gives 1.
        if (d2 < best)
            index = s;
        best = std::min(best, d2);
        const DVector3D segment = b - a;
        const DVector3D u = segment.normalized();
        const double t = dot(w, u);
        // The foot of the perpendicular must fall on the segment, with a little slack; beyond its
        // ends the vertex distances decide.
        if (t + 1e-9 < 0.0 || t * t - 1e-9 > dot(segment, segment))
            continue;
        // The squared distance from the line, from the perpendicular part of
        // w itself: |w|^2 - t^2 would lose it to cancellation on segments of
        // ordinary length, far above the 1e-18 it is compared with.
        const DVector3D perpendicular = w - u * t;
        const double q2 = dot(perpendicular, perpendicular);
        if (q2 < best)
            index = s;
        best = std::min(best, q2);
    }
    // The loop measures the start of each segment, so the last vertex is still open. For a
    // polyline of one point this is the whole test.
    const DVector3D w = point - polyline[m - 1];
    const double d2 = dot(w, w);
    if (d2 < best)
        index = m - 1;
    best = std::min(best, d2);
    return best < 1e-18 ? index : -1;
}

bool CGrid::EdgeAdjacent(Face_e face, qint64 edge, IGrid* other, Face_e otherFace, qint64 otherEdge)
{
    if (!other || edgeSlot(face, edge) < 0 || edgeSlot(otherFace, otherEdge) < 0)
        return false;
    // The box test is cheap and rejects most pairs of distant edges before any list is copied or
    // searched.
    if (!EdgeOverlap(face, edge, other->EdgeMin(otherFace, otherEdge), other->EdgeMax(otherFace, otherEdge)))
        return false;
    // Copies: the other grid may be this one, and its lists must not move
    // while they are read.
    const QVector<DVector3D> mine = Edge(face, edge);
    const QVector<DVector3D> theirs = other->Edge(otherFace, otherEdge);
    if (mine.isEmpty() || theirs.isEmpty())
        return false;
    // The four ends decide the case: both of mine on the other edge, both of theirs on mine, or a
    // partial overlap. If no end meets the other edge, they do not touch.
    const qint64 r0 = MapPointToVector(mine.first(), theirs);
    const qint64 r1 = MapPointToVector(mine.last(), theirs);
    const qint64 s0 = MapPointToVector(theirs.first(), mine);
    const qint64 s1 = MapPointToVector(theirs.last(), mine);
    if (r0 < 0 && r1 < 0 && s0 < 0 && s1 < 0)
        return false;

    const double limit = Preferences()->getParameterDouble(QStringLiteral("Data.AngleLimit"), kDefaultAngleLimit);
    const QVector<DVector3D> myNormals = EdgeNormal(face, edge);
    const QVector<DVector3D> myOuts = EdgeOut(face, edge);
    const QVector<DVector3D> theirNormals = other->EdgeNormal(otherFace, otherEdge);
    const QVector<DVector3D> theirOuts = other->EdgeOut(otherFace, otherEdge);
    const double pi = 3.141592653589793;
    auto pointTest = [&](qint64 i, qint64 k) {
        // The vectors point from the edge into each face, so faces continuing one another across
        // the edge give a negative or zero product. A positive one means both lie on the same
        // side.
        if (dot(myOuts[int(i)], theirOuts[int(k)]) > 0.0)
            return false;
        // Rounding can push the product of two unit vectors just past 1, where acos is not
        // defined.
        const double cosine = std::max(-1.0, std::min(1.0, dot(myNormals[int(i)], -theirNormals[int(k)])));
        const double angle = std::acos(cosine);
        // Angles near 0 and near pi both pass, so it does not matter which way each normal points.
        // With a limit of 0.5, an angle of 2.8 passes and 1.2 fails. Zero normals give about 1.57
        // and fail under the default limit.
        return !(angle > limit && std::fabs(pi - angle) > limit);
    };
    auto mineOnTheirs = [&](qint64 from, qint64 to) {
        for (qint64 i = from; i <= to; ++i) {
            const qint64 k = MapPointToVector(mine[int(i)], theirs);
            if (k < 0 || !pointTest(i, k))
                return false;
        }
        return true;
    };

    // My edge lies within the other one, so each of my points has to lie on it and pass the test.
    if (r0 >= 0 && r1 >= 0)
        return mineOnTheirs(0, mine.size() - 1);
    // The other edge is the shorter one: its points are mapped onto mine, with the two indices
    // changing roles.
    if (s0 >= 0 && s1 >= 0) {
        for (int k = 0; k < theirs.size(); ++k) {
            const qint64 i = MapPointToVector(theirs[k], mine);
            if (i < 0 || !pointTest(i, k))
                return false;
        }
        return true;
    }
    // Partial overlap: one end of each edge lies on the other edge.
    if ((r0 < 0 && r1 < 0) || (s0 < 0 && s1 < 0))
        return false;
    // m is where the other edge's end falls on mine, and my points on the side of my own touching
    // end are tested. With 5 points, my first end touching and m = 3, these are 0 to 2; an empty
    // range means not adjacent.
    const qint64 m = s0 >= 0 ? s0 : s1;
    const qint64 from = r0 < 0 ? m + 1 : 0;
    const qint64 to = r0 < 0 ? mine.size() - 1 : m - 1;
    if (from > to)
        return false;
    return mineOnTheirs(from, to);
}

QVector<DVector3D> CGrid::NormalAroundPoint(const IVector3D& point, Direction_e direction)
{
    QVector<DVector3D> normals;
    if (!isValid(point.x, point.y, point.z) || direction < DIRECTION_I || direction > DIRECTION_K)
        return normals;
    const DVector3D p = getP(point);
    const int a = (int(direction) + 1) % 3;
    const int b = (int(direction) + 2) % 3;
    // +a, +b, -a, -b, then +a again.
    const int walk[5][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 0}};
    auto neighbour = [&](int step) {
        IVector3D n = point;
        n[a] += walk[step][0];
        n[b] += walk[step][1];
        return n;
    };
    // Each step takes the cell corner between two successive neighbours. At a border some
    // neighbours are missing and their corners are skipped, so between none and four normals come
    // back.
    for (int step = 0; step < 4; ++step) {
        const IVector3D previous = neighbour(step);
        const IVector3D next = neighbour(step + 1);
        if (!isValid(previous.x, previous.y, previous.z) || !isValid(next.x, next.y, next.z))
            continue;
        const DVector3D n = cross(getP(next) - p, getP(previous) - p);
        const double length = n.length();
        // Collapsed neighbours give no area and so no normal; skipping them also avoids a division
        // by zero.
        if (length > 0.0)
            normals.append(n * (1.0 / length));
    }
    return normals;
}


// ---------------------------------------------------------------------------
// Point location and interpolation search (the tree is CSearchTreeBuilder's)

void CGrid::CreateInterpolationSearchTree()
{
    // An existing tree is kept as it is. It is not tied to the points revision, so whoever changes
    // the points has to call ClearInterpolationSearchTree.
    if (m_pInterpolationSearchTree)
        return;
    const QString work = QStringLiteral("the point search tree of block %1 of %2")
                             .arg(getBlockIndex() + 1)
                             .arg(QFileInfo(getFileName()).fileName());
    // Built whole before the grid takes it: a build that runs out of memory
    // leaves the grid without a tree, as it was.
    CMemoryShortage::naming(work, [this] {
        std::unique_ptr<CGridNode> tree = CSearchTreeBuilder::build(*this);
        auto flat = std::make_unique<CFlatGridTree>(*tree, CSearchTreeBuilder::threadsFor(*this));
        // Kept with the grid until cleared: its bytes count against the limit.
        m_searchTreeBytes = tree->getMemoryBytes() + flat->getMemoryBytes();
        // Ownership passes to the members only once both trees exist, so a failure in building the
        // second frees the first and leaves the grid untouched.
        m_pInterpolationSearchTree = tree.release();
        m_pFlatSearchTree = flat.release();
    });
    // The same number is stored and later taken back by ClearInterpolationSearchTree, which keeps
    // the service's total balanced.
    if (IMemoryService* service = memoryService())
        service->ReportMemoryUsageDelta(m_searchTreeBytes);
}

void CGrid::ClearInterpolationSearchTree()
{
    if (!m_pInterpolationSearchTree)
        return;
    // The flat tree was made from the node tree and goes first.
    delete m_pFlatSearchTree;
    m_pFlatSearchTree = nullptr;
    m_pInterpolationSearchTree->ClearData();
    delete m_pInterpolationSearchTree;
    m_pInterpolationSearchTree = nullptr;
    if (IMemoryService* service = memoryService())
        service->ReportMemoryUsageDelta(-m_searchTreeBytes);
    m_searchTreeBytes = 0;
}

namespace {

// Whether the point lies in the hexahedral cell with these corners (index
// 4 c + 2 b + a: a along I, b along J, c along K), by inverting the cell's
// trilinear map with Newton's method from its centre.
bool cellContains(const DVector3D* corner, const DVector3D& point)
{
    // A point in the cell lies in the box of its corners: most cells of a
    // search are rejected here, without the inversion. The margin is far
    // wider than the tolerance on the local coordinates below.
    DVector3D lo = corner[0];
    DVector3D hi = corner[0];
    for (int n = 1; n < 8; ++n) {
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], corner[n][a]);
            hi[a] = std::max(hi[a], corner[n][a]);
        }
    }
    // Scaled by the longest side, so a cell that is flat in one direction still has some margin
    // there.
    const double margin = 1e-9 * std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
    for (int a = 0; a < 3; ++a) {
        if (point[a] < lo[a] - margin || point[a] > hi[a] + margin)
            return false;
    }

    // X(xi, eta, zeta) = c0 + c1 xi + c2 eta + c3 zeta + c4 xi eta + c5 xi zeta
    //                    + c6 eta zeta + c7 xi eta zeta
    DVector3D c[8];
    for (int n = 0; n < 8; ++n) {
        const double sa = (n & 1) ? 1.0 : -1.0;
        const double sb = ((n >> 1) & 1) ? 1.0 : -1.0;
        const double sc = ((n >> 2) & 1) ? 1.0 : -1.0;
        // The signs of corner n in the eight terms of the map. Weighted by one eighth, the corners
        // add up to the coefficients; c[0], for one, becomes their mean, the centre where the
        // iteration starts.
        const double sign[8] = {1.0, sa, sb, sc, sa * sb, sa * sc, sb * sc, sa * sb * sc};
        for (int m = 0; m < 8; ++m) {
            const double w = sign[m] * 0.125;
            c[m].x += corner[n].x * w;
            c[m].y += corner[n].y * w;
            c[m].z += corner[n].z * w;
        }
    }
    // The determinant of three columns as a triple product; the step below is solved with it by
    // Cramer's rule.
    auto determinant = [](const DVector3D& a, const DVector3D& b, const DVector3D& d) { return dot(a, cross(b, d)); };
    constexpr double kStep = 2.220446049250313e-16;
    double xi = 0.0, eta = 0.0, zeta = 0.0;
    for (int step = 0; step < 15; ++step) {
        const DVector3D x = c[0] + c[1] * xi + c[2] * eta + c[3] * zeta + c[4] * (xi * eta) + c[5] * (xi * zeta)
                          + c[6] * (eta * zeta) + c[7] * (xi * eta * zeta);
        // The derivatives of the map along its three local coordinates, which are the columns of
        // the Newton system.
        const DVector3D dXi = c[1] + c[4] * eta + c[5] * zeta + c[7] * (eta * zeta);
        const DVector3D dEta = c[2] + c[4] * xi + c[6] * zeta + c[7] * (xi * zeta);
        const DVector3D dZeta = c[3] + c[5] * xi + c[6] * eta + c[7] * (xi * eta);
        const DVector3D r = point - x;
        // A collapsed cell can make this zero. The divisions then give infinite or undefined
        // steps, which the final comparison rejects.
        const double det = determinant(dXi, dEta, dZeta);
        const double deltaXi = determinant(r, dEta, dZeta) / det;
        const double deltaEta = determinant(dXi, r, dZeta) / det;
        const double deltaZeta = determinant(dXi, dEta, r) / det;
        xi += deltaXi;
        eta += deltaEta;
        zeta += deltaZeta;
        // Stops once the steps are at the level of rounding; otherwise the position after 15 steps
        // is judged.
        if (std::fabs(deltaXi) <= kStep && std::fabs(deltaEta) <= kStep && std::fabs(deltaZeta) <= kStep)
            break;
    }
    // The cell spans -1 to 1 in each local coordinate. The slight excess lets a point on a shared
    // face be found in spite of rounding.
    constexpr double kLimit = 1.0 + 1000.0 * kStep;
    // Non-finite coordinates (a degenerate cell) compare false.
    return std::fabs(xi) <= kLimit && std::fabs(eta) <= kLimit && std::fabs(zeta) <= kLimit;
}

} // namespace

IVector3D CGrid::SearchCellContainingPoint(const DVector3D& point) const
{
    const IVector3D none(-1, -1, -1);
    // The search does not build the tree itself: without CreateInterpolationSearchTree before it,
    // the answer is the same as for a point in no cell.
    if (!m_pFlatSearchTree)
        return none;
    CGrid* self = const_cast<CGrid*>(this);
    const CPointReader reader(self);
    const IVector3D d = getDimension();
    const IVector3D o = getOffset();
    const double* xyz[3] = {reader.doubleArray(AXIS_X), reader.doubleArray(AXIS_Y), reader.doubleArray(AXIS_Z)};
    const qint64 plane = d.x * d.y;
    // Where validity is the range test alone, a cell whose corners lie in
    // the range (the test below) is valid without asking.
    const bool everyValid = isValidThroughoutRange();
    // The cells whose boxes hold the point, in tree order (leaves first
    // child first; I, then J, then K in a leaf): the first whose full test
    // holds is the answer.
    return m_pFlatSearchTree->find(point, [&](qint64 i, qint64 j, qint64 k) {
        DVector3D corner[8];
        // The fast path reads the arrays directly, so all eight corners must lie in the range
        // first; an index outside would read past them.
        if (xyz[0] && i >= o.x && j >= o.y && k >= o.z && i + 1 < o.x + d.x && j + 1 < o.y + d.y
            && k + 1 < o.z + d.z) {
            if (!everyValid && (!isValid(i, j, k) || !isValid(i + 1, j + 1, k + 1)))
                return false;
            // With 5 x 4 x 3 points and offset 1, the cell (2, 3, 1) has base 1 + 5 * 2 = 11 and
            // its corners at 11, 12, 16, 17 and one layer of 20 further on. The order is the one
            // cellContains expects.
            const qint64 base = (i - o.x) + d.x * ((j - o.y) + d.y * (k - o.z));
            const qint64 up = base + plane;
            const qint64 at[8] = {base, base + 1, base + d.x, base + d.x + 1, up, up + 1, up + d.x, up + d.x + 1};
            for (int n = 0; n < 8; ++n)
                corner[n] = DVector3D(xyz[0][at[n]], xyz[1][at[n]], xyz[2][at[n]]);
        } else {
            if (!isValid(i, j, k) || !isValid(i + 1, j + 1, k + 1))
                return false;
            // The same corners in the same order, fetched through the reader when there are no
            // double arrays to read directly. The bits of n choose the step along I, J and K.
            for (int n = 0; n < 8; ++n) {
                const qint64 ci = i + (n & 1) - o.x;
                const qint64 cj = j + ((n >> 1) & 1) - o.y;
                const qint64 ck = k + ((n >> 2) & 1) - o.z;
                reader.at(ci + d.x * (cj + d.y * ck), corner[n]);
            }
        }
        return cellContains(corner, point);
    });
}

bool CGrid::IsPointInsideCell(const DVector3D& point, qint64 i, qint64 j, qint64 k) const
{
    // Two opposite corners stand for the cell. This also refuses the last index of a direction,
    // which starts no cell.
    if (!isValid(i, j, k) || !isValid(i + 1, j + 1, k + 1))
        return false;
    // Reading points may load them; the grid's geometry does not change.
    CGrid* self = const_cast<CGrid*>(this);
    DVector3D corner[8];
    for (int n = 0; n < 8; ++n)
        corner[n] = self->getP(i + (n & 1), j + ((n >> 1) & 1), k + ((n >> 2) & 1));
    return cellContains(corner, point);
}

qint64 CGrid::SearchInterpolation(IGrid* donor, IGrid* target, SInterpolationData* table, qint64 donorId)
{
    if (!donor || !target || !table)
        return 0;
    // Both trees are built here, before any task starts, as the creation takes no lock.
    donor->CreateInterpolationSearchTree();
    target->CreateInterpolationSearchTree();
    CGridNode* donorTree = donor->getInterpolationSearchTree();
    CGridNode* targetTree = target->getInterpolationSearchTree();
    if (!donorTree || !targetTree)
        return 0;
    QVector<CGridNode*> targetNodes;
    QVector<CGridNode*> donorNodes;
    // The two lists run in parallel: entry n of one belongs with entry n of the other and becomes
    // one task.
    targetTree->searchIntersect(donorTree, targetNodes, donorNodes);
    if (targetNodes.isEmpty())
        return 0;

    CSearchInterp::SShared shared;
    // Set to the full count before the first start, so a task that ends early cannot bring the
    // count to zero while others are still to be queued.
    shared.pending = targetNodes.size();
    QThreadPool* pool = QThreadPool::globalInstance();
    for (int n = 0; n < targetNodes.size(); ++n)
        pool->start(new CSearchInterp(donorNodes[n], targetNodes[n], donor, target, table, donorId, &shared), 0);
    // Wait for these tasks only. The slot of a calling pool thread is lent
    // to the pool meanwhile, so the tasks can run even on a full pool.
    pool->releaseThread();
    {
        // The shared state lives on this stack frame and the tasks hold its address, so the
        // function must not return before the count reaches zero.
        std::unique_lock<std::mutex> lock(shared.mutex);
        shared.done.wait(lock, [&shared] { return shared.pending == 0; });
    }
    // Takes back the slot lent above; the two calls have to stay paired or the pool's thread count
    // drifts.
    pool->reserveThread();
    return shared.found;
}

