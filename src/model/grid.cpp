// CGrid: index arithmetic and geometric queries shared by every grid class.
#include "model/grid.h"

#include "core/largearray.h"
#include "core/preferences.h"
#include "core/transform.h"
#include "model/flatgridtree.h"
#include "model/gridmanager.h"
#include "model/gridnode.h"
#include "model/interpolationdata.h"
#include "model/memoryservice.h"
#include "model/pointbricks.h"
#include "model/searchinterp.h"

#include <QThreadPool>
#include <QVarLengthArray>
#include <QVector3D>

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <type_traits>
#include <vector>

namespace {

constexpr double kUnsetMin = DBL_MAX;
constexpr double kUnsetMax = -DBL_MAX;
// Point-location trees over fewer points are built on the calling thread.
constexpr qint64 kParallelTreePoints = 32 * 32 * 32;

} // namespace

unsigned CGrid::usableThreads()
{
    unsigned count = 0;
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        count = unsigned(CPU_COUNT(&set));
    if (count == 0)
        count = std::thread::hardware_concurrency();
    return std::min(8u, std::max(1u, count));
}

namespace {

bool fuzzyEqual(double a, double b)
{
    if (a == 0.0)
        return std::fabs(a - b) <= 1e-12;
    return std::fabs(a - b) * 1e12 <= std::min(std::fabs(a), std::fabs(b));
}

qint64 cellComponent(qint64 points)
{
    const qint64 c = points - 1;
    return c == 0 ? 1 : c;
}

qint64 samplePosition(qint64 n, qint64 factor)
{
    return std::min(factor * (n / 4) + 1, n);
}

// The last points revision handed out to any grid.
std::atomic<quint64> g_pointsRevision{0};

quint64 nextPointsRevision()
{
    return g_pointsRevision.fetch_add(1, std::memory_order_relaxed) + 1;
}

} // namespace

CGrid::CGrid()
    : m_pointsRevision(nextPointsRevision())
{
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
    ClearRevolveVec();
    ClearInterpolationSearchTree();
    if (m_cutBricksBytes != 0)
        if (IMemoryService* service = memoryService())
            service->ReportMemoryUsageDelta(-m_cutBricksBytes);
}

quint64 CGrid::getPointsRevision()
{
    quint64 revision = m_pointsRevision.load(std::memory_order_acquire);
    for (IGrid* used : getUsedGrids())
        if (used && used != this)
            revision = std::max(revision, used->getPointsRevision());
    return revision;
}

void CGrid::touchPoints()
{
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
    return c.x * d.y * d.z + d.x * (d.y * c.z + c.y * d.z);
}

qint64 CGrid::getFaceCount() const
{
    const IVector3D d = getDimension();
    const IVector3D c = getCellDimension();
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
    return getOffset() + getDimension() - IVector3D(1, 1, 1);
}

bool CGrid::getIsRightHand()
{
    if (is2D())
        return true;
    if (getOffset() != IVector3D(1, 1, 1))
        return true;
    const IVector3D d = getDimension();
    const qint64 a = samplePosition(d.x, 2);
    const qint64 b = samplePosition(d.y, 2);
    const qint64 c = samplePosition(d.z, 2);
    const DVector3D p0 = getP(a, b, c);
    const DVector3D u = getP(a + 1, b, c) - p0;
    const DVector3D v = getP(a, b + 1, c) - p0;
    const DVector3D w = getP(a, b, c + 1) - p0;
    const DVector3D n(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x);
    return n.x * w.x + n.y * w.y + n.z * w.z >= 0.0;
}

DVector3D CGrid::getIdentifyPoint(qint64 which)
{
    const IVector3D d = getDimension();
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
    if (d.z >= 2)
        list.append(IVector3D(1, 1, 2));
    else if (d.y >= 2)
        list.append(IVector3D(1, 2, 1));
    list.append(IVector3D(d.x, 1, 1));
    list.append(IVector3D(1, d.y, 1));
    list.append(IVector3D(1, 1, d.z));
    list.append(IVector3D(d.x, d.y, d.z));
    if (d.x > 0) {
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
        if (!isValid(ci, cj, ck))
            continue;
        const qint64 index = (ci - o.x) + d.x * ((cj - o.y) + d.y * (ck - o.z));
        const DVector3D p = getP(index);
        bool coincides = false;
        for (int n = 0; n < keptCount && !coincides; ++n) {
            coincides = std::fabs(p.x - kept[n].x) <= tolerance && std::fabs(p.y - kept[n].y) <= tolerance
                     && std::fabs(p.z - kept[n].z) <= tolerance;
        }
        if (coincides)
            continue;
        kept[keptCount++] = p;
        sum += p;
    }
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
    if (face < 0 || face > 5) {
        const DVector3D first = getP(qint64(0));
        for (DVector3D* p : out)
            *p = first;
        return;
    }
    const IVector3D o = getOffset();
    const IVector3D d = getDimension();
    for (int n = 0; n < 4; ++n) {
        const qint64 ci = cell.x + table[face][n][0];
        const qint64 cj = cell.y + table[face][n][1];
        const qint64 ck = cell.z + table[face][n][2];
        *out[n] = getP(qint64((ci - o.x) + d.x * ((cj - o.y) + d.y * (ck - o.z))));
    }
}

bool CGrid::isUnsetRange(double min, double max)
{
    return fuzzyEqual(min, kUnsetMin) && fuzzyEqual(max, kUnsetMax);
}

bool CGrid::rangeUnset(Axis_e axis) const
{
    return isUnsetRange(m_range[2 * axis], m_range[2 * axis + 1]);
}

RangePair CGrid::Range(Axis_e axis, bool compute)
{
    if (compute && rangeUnset(axis))
        CalculateMinMax();
    return RangePair(m_range[2 * axis], m_range[2 * axis + 1]);
}

RangePair CGrid::RangePlaneNormal(const DVector3D& normal, IVector3D from, IVector3D to)
{
    double min = kUnsetMin;
    double max = kUnsetMax;
    traverseFaces(from, to, [&](const IVector3D& ijk) {
        const DVector3D p = getP(ijk.x, ijk.y, ijk.z);
        const double v = normal.x * p.x + normal.y * p.y + normal.z * p.z;
        min = std::min(min, v);
        max = std::max(max, v);
    });
    return RangePair(min, max);
}

void CGrid::setRange(Axis_e axis, double min, double max)
{
    m_range[2 * axis] = min;
    m_range[2 * axis + 1] = max;
}

IVector3D CGrid::MinIJK(Axis_e axis)
{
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
        m_minIJK[a] = offset;
        m_maxIJK[a] = offset;
    }
    traverseFaces(getMinIndex(), getMaxIndex(), [&](const IVector3D& ijk) {
        if (!isValid(ijk.x, ijk.y, ijk.z))
            return;
        double p[3];
        getP(ijk.x, ijk.y, ijk.z, p);
        for (int a = 0; a < 3; ++a) {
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
    for (int a = 0; a < 3; ++a)
        setRange(Axis_e(a), min[a], max[a]);
}

void CGrid::CalculateMinMax(const qint64* from, const qint64* to, double* min, double* max, double margin)
{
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
            min[a] = std::min(min[a], p[a] - margin);
            max[a] = std::max(max[a], p[a] + margin);
        }
    });
}

qint64 CGrid::FlipIndex(Direction_e direction, qint64 index) const
{
    return getDimension()[direction] - index + getOffset()[direction];
}

QVector<IGrid*> CGrid::getUsedGrids()
{
    return QVector<IGrid*>{this};
}

bool CGrid::GenerateRevolveVec(Axis_e axis, qint64 steps, Precision_e precision)
{
    ClearRevolveVec();
    if (getOffset() != IVector3D(1, 1, 1) || steps < 4 || steps % 4 != 0 || axis < AXIS_X || axis > AXIS_Z)
        return false;
    const IVector3D d = getDimension();
    int r = -1;
    for (int a = 0; a < 3; ++a) {
        if (d[a] < 1)
            return false;
        if (d[a] == 1) {
            if (r >= 0)
                return false;
            r = a;
        }
    }
    if (r < 0)
        return false;
    IVector3D revolved = d;
    revolved[r] = steps + 1;
    qint64 n = 0;
    if (__builtin_mul_overflow(revolved.x, revolved.y, &n) || __builtin_mul_overflow(n, revolved.z, &n)
        || n > qint64(std::numeric_limits<std::ptrdiff_t>::max() / 8))
        return false;
    const bool isDouble = precision != PRECISION_SINGLE;
    for (int a = 0; a < 3; ++a) {
        if (isDouble) {
            m_pRevolveDoubleVec[a] = new (std::nothrow) double[size_t(n)];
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
    return m_pRevolveFloatVec[axis];
}

double* CGrid::getRevolveDoubleVec(Axis_e axis)
{
    return m_pRevolveDoubleVec[axis];
}

void CGrid::ClearEdgeData()
{
    for (bool& updated : m_bEdgeUpdated)
        updated = false;
}

void CGrid::ClearRevolveVec()
{
    for (int a = 0; a < 3; ++a) {
        delete[] m_pRevolveFloatVec[a];
        delete[] m_pRevolveDoubleVec[a];
        m_pRevolveFloatVec[a] = nullptr;
        m_pRevolveDoubleVec[a] = nullptr;
    }
}

// ---------------------------------------------------------------------------
// Plane cut of an IJK box

namespace {

double dot(const DVector3D& a, const DVector3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

DVector3D cross(const DVector3D& a, const DVector3D& b)
{
    return DVector3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// A vector of length exactly 0 stays as it is.
DVector3D unitOrSelf(const DVector3D& v)
{
    const double length = v.length();
    return length == 0.0 ? v : v * (1.0 / length);
}

// Reads the points of a grid by linear index. A storage grid's coordinate
// arrays in its own precision are read directly (they are what its getP
// answers); every other grid, a view among them, is asked through getP.
class CPointReader
{
public:
    explicit CPointReader(IGrid* grid) : m_grid(grid)
    {
        if (grid->getConcreteGrid() != grid)
            return;
        const IVector3D d = grid->getDimension();
        if (d.x <= 0 || d.y <= 0 || d.z <= 0)
            return;
        m_count = d.x * d.y * d.z;
        // A first read loads points that are not there yet.
        if (!takeArrays() && grid->MemoryRequired() > 0 && grid->MemoryUsage() == 0) {
            DVector3D first;
            grid->getP(qint64(0), first);
            takeArrays();
        }
    }

    // True when every point is read from arrays, never through the grid:
    // then several threads may read at once whatever the grid's kind.
    bool readsArrays() const { return m_double[0] || m_float[0]; }

    // The three coordinate arrays when they are read from double arrays.
    const double* const* doubleArrays() const { return m_double[0] ? m_double : nullptr; }
    // The three coordinate arrays when they are read from float arrays.
    const float* const* floatArrays() const { return m_float[0] ? m_float : nullptr; }

    // The coordinates along an axis when they are read from double arrays.
    const double* doubleArray(Axis_e axis) const { return m_double[0] ? m_double[axis] : nullptr; }

    void at(qint64 index, DVector3D& p) const
    {
        if (index >= 0 && index < m_count) {
            if (m_double[0]) {
                p = DVector3D(m_double[0][index], m_double[1][index], m_double[2][index]);
                return;
            }
            if (m_float[0]) {
                p = DVector3D(double(m_float[0][index]), double(m_float[1][index]), double(m_float[2][index]));
                return;
            }
        }
        m_grid->getP(index, p);
    }

private:
    bool takeArrays()
    {
        if (m_grid->getPrecision() == PRECISION_SINGLE) {
            for (int a = 0; a < 3; ++a)
                m_float[a] = m_grid->getFloatVec(Axis_e(a));
            if (!m_float[0] || !m_float[1] || !m_float[2])
                m_float[0] = nullptr;
            return m_float[0] != nullptr;
        }
        for (int a = 0; a < 3; ++a)
            m_double[a] = m_grid->getDoubleVec(Axis_e(a));
        if (!m_double[0] || !m_double[1] || !m_double[2])
            m_double[0] = nullptr;
        return m_double[0] != nullptr;
    }

    IGrid* m_grid;
    qint64 m_count = 0;
    const double* m_double[3] = {nullptr, nullptr, nullptr};
    const float* m_float[3] = {nullptr, nullptr, nullptr};
};

// Grows a cut output to size elements; a large new buffer is advised for
// huge pages before it is first written (fresh pages are what a cut pays
// most for).
template <class T>
void growOutput(QVector<T>& values, qint64 size)
{
    if (size > values.capacity()) {
        values.reserve(int(size));
        CLargeArray::adviseHugePages(values.data(), size_t(values.capacity()) * sizeof(T));
    }
    values.resize(int(size));
}

// A vector's storage for size elements, none of them written. Storage of
// 2 MB and more is laid out as CLargeArray lays out its arrays: the block,
// header included, aligned to and advised for huge pages, so that the cut's
// first writes take a few huge-page faults instead of thousands. The block
// comes from aligned_alloc; the vector releases it with free, as it releases
// its own.
template <class T>
QTypedArrayData<T>* unwrittenStorage(qint64 size)
{
    static_assert(std::is_trivially_copyable<T>::value && std::is_trivially_destructible<T>::value,
                  "the elements are plain values");
    static_assert(alignof(T) <= alignof(QArrayData), "the elements follow the header unpadded");
    if (size <= 0 || size > std::numeric_limits<int>::max())
        throw std::bad_alloc();
    const size_t bytes = sizeof(QArrayData) + size_t(size) * sizeof(T);
    if (bytes < CLargeArray::kHugePage)
        return QTypedArrayData<T>::allocate(size_t(size));
    const size_t rounded = (bytes + CLargeArray::kHugePage - 1) / CLargeArray::kHugePage * CLargeArray::kHugePage;
    void* block = std::aligned_alloc(CLargeArray::kHugePage, rounded);
    if (!block)
        throw std::bad_alloc();
    CLargeArray::adviseHugePages(block, rounded);
    auto* data = static_cast<QTypedArrayData<T>*>(block);
    data->ref.atomic.storeRelaxed(1);
    data->size = 0;
    data->alloc = uint(size);
    data->capacityReserved = 0;
    data->offset = qptrdiff(sizeof(QArrayData));
    return data;
}

// Replaces an output by one of size elements whose first keep elements are
// the old ones and whose others are left unwritten: the threads of a cut
// write them, so their pages are first touched there, spread over the
// threads, and only once.
template <class T>
void growOutputUnwritten(QVector<T>& values, qint64 keep, qint64 size)
{
    QTypedArrayData<T>* data = unwrittenStorage<T>(size);
    if (!data)
        throw std::bad_alloc();
    data->size = int(size);
    if (keep > 0)
        std::memcpy(static_cast<void*>(data->begin()), values.constData(), size_t(keep) * sizeof(T));
    values = QVector<T>(QArrayDataPointerRef<T>{data});
}

// Boxes of at least this many points are cut brick by brick.
constexpr qint64 kBrickCutPoints = 32 * 32 * 32;

// The raw write positions see the vectors' elements as flat arrays.
static_assert(sizeof(DVector3D) == 3 * sizeof(double), "DVector3D is three doubles");
static_assert(sizeof(IVector3D) == 3 * sizeof(qint64), "IVector3D is three 64-bit integers");

// Orders the count points from number first (flat x, y, z array) of one cut
// cell about the plane normal into polygon (count numbers): the points
// sorted along the line from the centre to the first point, then split into
// the chains on either side of the line joining the two ends.
void orderCutPolygon(const double* xyz, qint64 first, qint64 count, const double* normal, qint64* polygon)
{
    const DVector3D n(normal[0], normal[1], normal[2]);
    auto pointAt = [xyz](qint64 number) {
        return DVector3D(xyz[3 * number], xyz[3 * number + 1], xyz[3 * number + 2]);
    };
    DVector3D centre(0, 0, 0);
    for (qint64 m = 0; m < count; ++m)
        centre += pointAt(first + m);
    centre = centre * (1.0 / double(count));
    const DVector3D u = unitOrSelf(pointAt(first) - centre);
    const DVector3D v = unitOrSelf(cross(n, u));

    struct SKeyed
    {
        qint64 number;
        double s;
        double r;
    };
    QVarLengthArray<SKeyed, 24> sorted;
    for (qint64 m = 0; m < count; ++m) {
        const DVector3D p = pointAt(first + m);
        sorted.append({first + m, dot(p, u), dot(p, v)});
    }
    // A stable exchange sort: a cell has a handful of points, and a library
    // stable sort would take a buffer from the heap for each.
    for (int m = 1; m < sorted.size(); ++m) {
        const SKeyed key = sorted[m];
        int at = m;
        for (; at > 0 && (key.s < sorted[at - 1].s || (key.s == sorted[at - 1].s && key.r < sorted[at - 1].r)); --at)
            sorted[at] = sorted[at - 1];
        sorted[at] = key;
    }

    const DVector3D p0 = pointAt(sorted.front().number);
    const DVector3D reach = pointAt(sorted.back().number) - p0;
    QVarLengthArray<qint64, 24> upperChain;
    QVarLengthArray<qint64, 24> lowerChain;
    for (int m = 1; m < sorted.size(); ++m) {
        const double w = dot(cross(pointAt(sorted[m].number) - p0, reach), n);
        (w >= 0.0 ? upperChain : lowerChain).append(sorted[m].number);
    }
    qint64 at = 0;
    for (int m = upperChain.size() - 1; m >= 0; --m)
        polygon[at++] = upperChain[m];
    polygon[at++] = sorted.front().number;
    for (qint64 number : lowerChain)
        polygon[at++] = number;
}

// The cut points of one cell before they are written out: the corners on
// the plane (each place once), then one point per edge whose ends lie on
// either side, in a fixed edge order. Plain arrays, left unwritten until
// used: every cell of a scanned box fills one.
struct SCellCut
{
    static constexpr int kMost = 20;
    int count = 0;
    double points[kMost][3];
    qint64 first[kMost][3];
    qint64 second[kMost][3];
    double factors[kMost];
    bool enters[kMost];

    bool holds(const DVector3D& p) const
    {
        for (int m = 0; m < count; ++m) {
            if (points[m][0] == p.x && points[m][1] == p.y && points[m][2] == p.z)
                return true;
        }
        return false;
    }
    void add(const DVector3D& p, const IVector3D& a, const IVector3D& b, double t, bool entersList)
    {
        for (int c = 0; c < 3; ++c) {
            points[count][c] = p[c];
            first[count][c] = a[c];
            second[count][c] = b[c];
        }
        factors[count] = t;
        enters[count] = entersList;
        ++count;
    }
    DVector3D point(int m) const { return DVector3D(points[m][0], points[m][1], points[m][2]); }
    IVector3D firstEnd(int m) const { return IVector3D(first[m][0], first[m][1], first[m][2]); }
    IVector3D secondEnd(int m) const { return IVector3D(second[m][0], second[m][1], second[m][2]); }
};

// A cell of a parallel cut that gives cut points, as the first pass met it;
// the second pass cuts it again, straight into the outputs.
struct SCutCell
{
    qint32 i, j, k;
};

// What one thread of a parallel cut keeps between its two passes: the cells
// that give cut points, in the order it met them.
struct SCutScratch
{
    std::vector<SCutCell> cells;
    // The bytes of it on the memory manager's account.
    qint64 accounted = 0;

    // Empty again, its memory kept.
    void reset() { cells.clear(); }
    qint64 bytes() const { return qint64(cells.capacity() * sizeof(SCutCell)); }
};

// The share of one box of a parallel cut: the thread that met its cells,
// their span in its scratch, what they give and where that goes.
struct SBoxShare
{
    int worker = 0;
    size_t cells[2] = {0, 0};
    qint64 points = 0, list = 0, triangles = 0, polygons = 0;
    qint64 pointAt = 0, listAt = 0, triangleAt = 0, polygonAt = 0;
};

// Thread scratch kept between parallel cuts, so that a repeated cut (a
// sweep, a new selectable) notes its cells in memory it already has. What is
// kept is bounded: a few cell lists, each no larger than a large cut needs.
// Scratch counts against the memory limit from when it grows until it is
// freed.
class CCutScratchPool
{
public:
    static CCutScratchPool& instance()
    {
        static CCutScratchPool pool;
        return pool;
    }

    std::unique_ptr<SCutScratch> take()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_free.empty()) {
                std::unique_ptr<SCutScratch> scratch = std::move(m_free.back());
                m_free.pop_back();
                m_keptBytes -= scratch->bytes();
                return scratch;
            }
        }
        return std::make_unique<SCutScratch>();
    }

    // Puts what a scratch grew by since it was last accounted on the memory
    // account. Called by the thread that holds the scratch, no lock held.
    static void account(SCutScratch& scratch)
    {
        const qint64 delta = scratch.bytes() - scratch.accounted;
        IMemoryService* service = memoryService();
        if (delta == 0 || !service)
            return;
        service->ReportMemoryUsageDelta(delta);
        scratch.accounted += delta;
    }

    // Keeps the scratch for the next cut while the kept memory stays within
    // its bound; frees it otherwise, outside the lock, and takes it off the
    // account.
    void give(std::unique_ptr<SCutScratch> scratch)
    {
        if (!scratch)
            return;
        scratch->reset();
        const qint64 bytes = scratch->bytes();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_free.size() < kMaxKept && m_keptBytes + bytes <= kMaxKeptBytes) {
                m_keptBytes += bytes;
                m_free.push_back(std::move(scratch));
                return;
            }
        }
        const qint64 accounted = scratch->accounted;
        scratch.reset();
        IMemoryService* service = memoryService();
        if (accounted != 0 && service)
            service->ReportMemoryUsageDelta(-accounted);
    }

private:
    static constexpr size_t kMaxKept = 8;
    static constexpr qint64 kMaxKeptBytes = qint64(128) << 20;
    std::mutex m_mutex;
    std::vector<std::unique_ptr<SCutScratch>> m_free;
    qint64 m_keptBytes = 0;
};

// Thread scratch taken from the pool for one cut and given back after it.
struct SScratchLease
{
    explicit SScratchLease(size_t count)
    {
        for (size_t n = 0; n < count; ++n)
            outputs.push_back(CCutScratchPool::instance().take());
    }
    ~SScratchLease()
    {
        for (auto& scratch : outputs)
            CCutScratchPool::instance().give(std::move(scratch));
    }
    SScratchLease(const SScratchLease&) = delete;
    SScratchLease& operator=(const SScratchLease&) = delete;

    std::vector<std::unique_ptr<SCutScratch>> outputs;
};


// The state of one block cut: the caller's outputs and their raw write
// positions, which are taken again whenever an array grows.
class CBlockCut
{
public:
    CBlockCut(const CGrid& block, IGrid* source, const double* plane, QVector<DVector3D>& points,
              QVector<IVector3D>& firstEnds, QVector<IVector3D>& secondEnds, QVector<double>& factors,
              QVector<IVector3D>& triangles, QVector<QVector<qint64>>& polygons, QVector<qint64>& edgePointList,
              const qint64* wholeLower, qint64& capacity, qint64& count, qint64& listCapacity, qint64& listCount,
              double*& pointData, qint64*& firstData, qint64*& secondData, double*& factorData, qint64*& listData)
        : m_block(block), m_source(source), m_reader(source), m_plane(plane), m_points(points), m_firstEnds(firstEnds),
          m_secondEnds(secondEnds), m_factors(factors), m_triangles(triangles), m_polygons(polygons),
          m_edgePointList(edgePointList), m_capacity(capacity), m_count(count), m_listCapacity(listCapacity),
          m_listCount(listCount), m_pointData(pointData), m_firstData(firstData), m_secondData(secondData),
          m_factorData(factorData), m_listData(listData), m_dimension(block.getDimension()),
          m_offset(block.getOffset())
    {
        for (int a = 0; a < 3; ++a)
            m_wholeLower[a] = wholeLower ? wholeLower[a] : m_offset[a];
        // A capacity beyond what the vectors hold would let writes run past
        // them: trust the vectors, and take the raw positions from them.
        m_capacity = std::max<qint64>(0, std::min<qint64>({m_capacity, qint64(m_points.size()),
                                                           qint64(m_firstEnds.size()), qint64(m_secondEnds.size()),
                                                           qint64(m_factors.size())}));
        m_listCapacity = std::max<qint64>(0, std::min<qint64>(m_listCapacity, m_edgePointList.size()));
        m_count = std::max<qint64>(0, std::min(m_count, m_capacity));
        m_listCount = std::max<qint64>(0, std::min(m_listCount, m_listCapacity));
        takePointPositions();
        takeListPositions();
    }

    // The recursive box cut; returns the points added.
    qint64 cut(const IVector3D& lower, const IVector3D& upper)
    {
        if (upper == lower)
            return 0;
        const IVector3D extent = upper - lower;
        if (!bricksReach(lower, upper))
            return 0;
        if (extent.x == 1 || extent.y == 1 || extent.z == 1)
            return scan(lower, upper);
        if (!reaches(lower, upper))
            return 0;
        int direction = 0;
        if (extent.y > extent[direction])
            direction = 1;
        if (extent.z > extent[direction])
            direction = 2;
        const qint64 middle = (lower[direction] + upper[direction]) / 2;
        IVector3D firstUpper = upper;
        firstUpper[direction] = middle;
        IVector3D secondLower = lower;
        secondLower[direction] = middle;
        const qint64 added = cut(lower, firstUpper);
        return added + cut(secondLower, upper);
    }

    // The same cut with the boxes of the lower recursion levels spread over
    // threads, in two passes. The top levels run here and leave the boxes
    // still to cut in the order the recursion would visit them. The first
    // pass cuts each box without writing anything: it notes the cells that
    // give points and what they give. The outputs then grow once, to their
    // final size, and each box's place in them follows from the counts of
    // the boxes before it. The second pass cuts the noted cells again,
    // straight into those places, so the result is exactly the recursive
    // cut's and nothing is copied after it.
    qint64 cutInParallel(const IVector3D& lower, const IVector3D& upper)
    {
        const IVector3D extent = upper - lower;
        const unsigned threads = CGrid::usableThreads();
        if (threads < 2 || !m_reader.readsArrays() || extent.x < 0 || extent.y < 0 || extent.z < 0
            || (extent.x + 1) * (extent.y + 1) * (extent.z + 1) < kParallelPoints)
            return cut(lower, upper);
        QVector<QPair<IVector3D, IVector3D>> boxes;
        collectBoxes(lower, upper, 0, boxes);
        const int workerCount = int(std::min<qint64>(threads, boxes.size()));
        if (workerCount == 0)
            return 0;
        // A box one cell thick along an axis has no step along it.
        qint64 step[3];
        for (int a = 0; a < 3; ++a)
            step[a] = extent[a] >= 1 ? 1 : 0;

        // The cell lists of earlier cuts keep their memory.
        SScratchLease lease(static_cast<size_t>(workerCount));
        std::vector<SBoxShare> shares(size_t(boxes.size()));
        std::atomic<int> next{0};
        runOnThreads(workerCount, [&](int worker) {
            SCutScratch& scratch = *lease.outputs[size_t(worker)];
            CBlockCut part(*this, scratch.cells);
            for (int b = next++; b < boxes.size(); b = next++) {
                SBoxShare& share = shares[size_t(b)];
                share.worker = worker;
                share.cells[0] = scratch.cells.size();
                part.m_share = &share;
                part.cut(boxes[b].first, boxes[b].second);
                share.cells[1] = scratch.cells.size();
            }
        });
        for (const auto& scratch : lease.outputs)
            CCutScratchPool::account(*scratch);

        qint64 pointTotal = 0, listTotal = 0, triangleTotal = 0, polygonTotal = 0;
        for (SBoxShare& share : shares) {
            share.pointAt = m_count + pointTotal;
            share.listAt = m_listCount + listTotal;
            share.triangleAt = m_triangles.size() + triangleTotal;
            share.polygonAt = m_polygons.size() + polygonTotal;
            pointTotal += share.points;
            listTotal += share.list;
            triangleTotal += share.triangles;
            polygonTotal += share.polygons;
        }
        if (pointTotal == 0)
            return 0;
        if (m_count + pointTotal > m_capacity) {
            m_capacity = m_count + pointTotal;
            growOutputUnwritten(m_points, m_count, m_capacity);
            growOutputUnwritten(m_firstEnds, m_count, m_capacity);
            growOutputUnwritten(m_secondEnds, m_count, m_capacity);
            growOutputUnwritten(m_factors, m_count, m_capacity);
            takePointPositions();
        }
        if (m_listCount + listTotal > m_listCapacity) {
            m_listCapacity = m_listCount + listTotal;
            growOutputUnwritten(m_edgePointList, m_listCount, m_listCapacity);
            takeListPositions();
        }
        const qint64 triangleSize = m_triangles.size() + triangleTotal;
        if (triangleSize > m_triangles.capacity())
            growOutputUnwritten(m_triangles, m_triangles.size(), triangleSize);
        else
            m_triangles.resize(int(triangleSize));
        if (m_polygons.size() + polygonTotal > std::numeric_limits<int>::max())
            throw std::bad_alloc();
        m_polygons.resize(int(m_polygons.size() + polygonTotal));
        IVector3D* triangleData = m_triangles.data();
        QVector<qint64>* polygonData = m_polygons.data();

        next = 0;
        runOnThreads(workerCount, [&](int) {
            for (int b = next++; b < boxes.size(); b = next++) {
                const SBoxShare& share = shares[size_t(b)];
                const std::vector<SCutCell>& cells = lease.outputs[size_t(share.worker)]->cells;
                qint64 point = share.pointAt, list = share.listAt, triangle = share.triangleAt;
                qint64 polygon = share.polygonAt;
                for (size_t c = share.cells[0]; c < share.cells[1]; ++c) {
                    if (c + kPrefetchAhead < share.cells[1])
                        prefetchCell(cells[c + kPrefetchAhead], step);
                    SCellCut cell;
                    cutCellAgain(cells[c], step, cell);
                    writeCell(cell, point, list, triangle, polygon, triangleData, polygonData);
                }
            }
        });
        m_count += pointTotal;
        m_listCount += listTotal;
        return pointTotal;
    }

private:
    // Boxes of at least this many points are cut on several threads.
    static constexpr qint64 kParallelPoints = 32 * 32 * 32;
    // Recursion levels run before the boxes are handed out: up to 2^5.
    static constexpr int kParallelDepth = 5;

    // A first-pass cut of the same block and plane: it writes no outputs,
    // it notes into cells the cells that give points and adds what they
    // give to the share of the box being cut.
    CBlockCut(const CBlockCut& whole, std::vector<SCutCell>& cells)
        : m_block(whole.m_block), m_source(whole.m_source), m_reader(whole.m_reader), m_plane(whole.m_plane),
          m_points(whole.m_points), m_firstEnds(whole.m_firstEnds), m_secondEnds(whole.m_secondEnds),
          m_factors(whole.m_factors), m_triangles(whole.m_triangles), m_polygons(whole.m_polygons),
          m_edgePointList(whole.m_edgePointList), m_capacity(whole.m_capacity), m_count(whole.m_count),
          m_listCapacity(whole.m_listCapacity), m_listCount(whole.m_listCount), m_pointData(whole.m_pointData),
          m_firstData(whole.m_firstData), m_secondData(whole.m_secondData), m_factorData(whole.m_factorData),
          m_listData(whole.m_listData), m_dimension(whole.m_dimension), m_offset(whole.m_offset),
          m_cells(&cells)
    {
        for (int a = 0; a < 3; ++a)
            m_wholeLower[a] = whole.m_wholeLower[a];
        m_bricks = whole.m_bricks;
        m_sides = whole.m_sides;
    }

public:
    // Passes over boxes by the bricks' sides of the plane from now on.
    void useBricks(const CPointBricks* bricks, const std::vector<qint8>* sides)
    {
        m_bricks = bricks;
        m_sides = sides;
    }

private:
    // False when the bricks show that no point of the box lies on the plane
    // or on its other side than the rest: then no cell of it is cut, and the
    // boundary test (which then fails too) need not read its points.
    bool bricksReach(const IVector3D& lower, const IVector3D& upper) const
    {
        return !m_bricks || m_bricks->reaches(*m_sides, lower - m_offset, upper - m_offset);
    }

    // Runs work(0 .. count - 1), work(0) here and the others on threads of
    // their own; when a thread cannot start, its share falls to the others
    // (work takes its items from a common counter).
    template <class Work>
    static void runOnThreads(int count, const Work& work)
    {
        std::vector<std::thread> helpers;
        try {
            for (int t = 1; t < count; ++t)
                helpers.emplace_back(work, t);
        } catch (const std::system_error&) {
        }
        work(0);
        for (std::thread& helper : helpers)
            helper.join();
    }

    // The top of cut(): the boxes it would cut below kParallelDepth levels.
    void collectBoxes(const IVector3D& lower, const IVector3D& upper, int depth,
                      QVector<QPair<IVector3D, IVector3D>>& boxes) const
    {
        if (upper == lower)
            return;
        const IVector3D extent = upper - lower;
        if (!bricksReach(lower, upper))
            return;
        if (depth == kParallelDepth || extent.x == 1 || extent.y == 1 || extent.z == 1) {
            boxes.append(qMakePair(lower, upper));
            return;
        }
        if (!reaches(lower, upper))
            return;
        int direction = 0;
        if (extent.y > extent[direction])
            direction = 1;
        if (extent.z > extent[direction])
            direction = 2;
        const qint64 middle = (lower[direction] + upper[direction]) / 2;
        IVector3D firstUpper = upper;
        firstUpper[direction] = middle;
        IVector3D secondLower = lower;
        secondLower[direction] = middle;
        collectBoxes(lower, firstUpper, depth + 1, boxes);
        collectBoxes(secondLower, upper, depth + 1, boxes);
    }

    void takePointPositions()
    {
        m_pointData = m_capacity > 0 ? reinterpret_cast<double*>(m_points.data()) : nullptr;
        m_firstData = m_capacity > 0 ? reinterpret_cast<qint64*>(m_firstEnds.data()) : nullptr;
        m_secondData = m_capacity > 0 ? reinterpret_cast<qint64*>(m_secondEnds.data()) : nullptr;
        m_factorData = m_capacity > 0 ? m_factors.data() : nullptr;
    }

    void takeListPositions() { m_listData = m_listCapacity > 0 ? m_edgePointList.data() : nullptr; }

    qint64 linearIndex(qint64 i, qint64 j, qint64 k) const
    {
        return (i - m_offset.x) + m_dimension.x * ((j - m_offset.y) + m_dimension.y * (k - m_offset.z));
    }

    double value(const DVector3D& p) const { return (m_plane[0] * p.x + m_plane[1] * p.y) + m_plane[2] * p.z + m_plane[3]; }

    double valueAt(qint64 i, qint64 j, qint64 k) const
    {
        DVector3D p;
        m_reader.at(linearIndex(i, j, k), p);
        return value(p);
    }

    // Whether the plane reaches the box: a point on it, or points of both
    // signs, on the six boundary faces. The answer does not depend on the
    // order of the points, so the faces are read in the order of the
    // coordinate arrays (I fastest), the faces across K and J first.
    bool reaches(const IVector3D& lower, const IVector3D& upper) const
    {
        bool negative = false;
        bool positive = false;
        static const int kFaceOrder[3] = {2, 1, 0};
        for (int h : kFaceOrder) {
            const int inner = h == 0 ? 1 : 0;
            const int outer = h == 2 ? 1 : 2;
            for (int side = 0; side < 2; ++side) {
                IVector3D at;
                at[h] = side == 0 ? lower[h] : upper[h];
                for (qint64 b = lower[outer]; b <= upper[outer]; ++b) {
                    at[outer] = b;
                    for (qint64 c = lower[inner]; c <= upper[inner]; ++c) {
                        at[inner] = c;
                        const double f = valueAt(at.x, at.y, at.z);
                        if (f == 0.0)
                            return true;
                        (f < 0.0 ? negative : positive) = true;
                        if (negative && positive)
                            return true;
                    }
                }
                if (upper[h] == lower[h])
                    break;
            }
        }
        return false;
    }

    qint64 addPoint(const DVector3D& p, const IVector3D& first, const IVector3D& second, double factor)
    {
        if (m_count >= m_capacity) {
            m_capacity = m_count == 0 ? 10 : 2 * m_count;
            growOutput(m_points, m_capacity);
            growOutput(m_firstEnds, m_capacity);
            growOutput(m_secondEnds, m_capacity);
            growOutput(m_factors, m_capacity);
            takePointPositions();
        }
        const qint64 n = m_count;
        for (int a = 0; a < 3; ++a) {
            m_pointData[3 * n + a] = p[a];
            m_firstData[3 * n + a] = first[a];
            m_secondData[3 * n + a] = second[a];
        }
        m_factorData[n] = factor;
        ++m_count;
        return n;
    }

    void addListEntry(qint64 pointNumber)
    {
        if (m_listCount >= m_listCapacity) {
            m_listCapacity = m_listCount == 0 ? 10 : 2 * m_listCount;
            growOutput(m_edgePointList, m_listCapacity);
            takeListPositions();
        }
        m_listData[m_listCount++] = pointNumber;
    }

    // Cuts every cell of the box one by one. The box's points and their
    // plane values are read once, not once per cell that shares them.
    qint64 scan(const IVector3D& lower, const IVector3D& upper)
    {
        const qint64 before = m_count;
        const IVector3D extent = upper - lower;
        if (extent.x < 0 || extent.y < 0 || extent.z < 0)
            return 0;
        qint64 last[3];
        qint64 step[3];
        for (int a = 0; a < 3; ++a) {
            step[a] = extent[a] >= 1 ? 1 : 0;
            last[a] = extent[a] >= 1 ? upper[a] - 1 : lower[a];
        }
        m_boxLower = lower;
        m_boxSize = IVector3D(extent.x + 1, extent.y + 1, extent.z + 1);
        const qint64 n = m_boxSize.x * m_boxSize.y * m_boxSize.z;
        m_boxPoints.resize(int(n));
        m_boxValues.resize(int(n));
        qint64 at = 0;
        for (qint64 k = lower.z; k <= upper.z; ++k)
            for (qint64 j = lower.y; j <= upper.y; ++j)
                for (qint64 i = lower.x; i <= upper.x; ++i, ++at) {
                    m_reader.at(linearIndex(i, j, k), m_boxPoints[int(at)]);
                    m_boxValues[int(at)] = value(m_boxPoints[int(at)]);
                }
        for (qint64 i = lower.x; i <= last[0]; ++i)
            for (qint64 j = lower.y; j <= last[1]; ++j)
                for (qint64 k = lower.z; k <= last[2]; ++k)
                    cutCell(i, j, k, step);
        return m_count - before;
    }

    // The IJK of corner c = 4 di + 2 dj + dk of cell (i, j, k).
    static IVector3D cornerIndex(qint64 i, qint64 j, qint64 k, const qint64* step, int c)
    {
        return IVector3D(i + ((c >> 2) & 1) * step[0], j + ((c >> 1) & 1) * step[1], k + (c & 1) * step[2]);
    }

    // The cut points of cell (i, j, k) from its corners and their plane
    // values.
    void cutCorners(qint64 i, qint64 j, qint64 k, const DVector3D* corner, const IVector3D* index,
                    const double* f, SCellCut& cell) const
    {
        bool negative = false;
        bool positive = false;
        for (int c = 0; c < 8; ++c) {
            negative = negative || f[c] <= 0.0;
            positive = positive || f[c] >= 0.0;
        }
        cell.count = 0;
        for (int c = 0; c < 8; ++c) {
            if (f[c] == 0.0 && !cell.holds(corner[c]))
                cell.add(corner[c], index[c], index[c], 1.0, false);
        }
        if (!(negative && positive))
            return;
        const qint64 cellAt[3] = {i, j, k};
        for (int along = 0; along < 3; ++along) {
            const int u = (along + 1) % 3;   // the two directions across the edge,
            const int w = (along + 2) % 3;   // in I, J, K order below
            const int first = std::min(u, w);
            const int second = std::max(u, w);
            for (int s = 0; s < 4; ++s) {
                int offsets[3] = {0, 0, 0};
                offsets[first] = (s >> 1) & 1;
                offsets[second] = s & 1;
                const int a = 4 * offsets[0] + 2 * offsets[1] + offsets[2];
                offsets[along] = 1;
                const int b = 4 * offsets[0] + 2 * offsets[1] + offsets[2];
                const double fa = f[a];
                const double fb = f[b];
                if (fa == 0.0 || fb == 0.0 || (fa < 0.0) == (fb < 0.0))
                    continue;
                const double t = m_block.getFactorForLinearInterpolationIntersectZeroValue(fa, fb);
                const DVector3D p = corner[a] * t + corner[b] * (1.0 - t);
                const bool enters = (offsets[first] == 1 || cellAt[first] == m_wholeLower[first])
                                 && (offsets[second] == 1 || cellAt[second] == m_wholeLower[second]);
                cell.add(p, index[a], index[b], t, enters);
            }
        }
    }

    // Cuts one cell of the box being scanned: a first-pass cut notes it,
    // any other appends its points, triangles and polygon to the outputs.
    void cutCell(qint64 i, qint64 j, qint64 k, const qint64* step)
    {
        // Most cells of a scanned box lie wholly on one side of the plane:
        // their values alone show it, before anything else is gathered (a
        // corner on the plane counts on both sides).
        qint64 at[8];
        double f[8];
        bool negative = false;
        bool positive = false;
        for (int c = 0; c < 8; ++c) {
            at[c] = ((c >> 2) & 1) * step[0] + m_boxSize.x * (((c >> 1) & 1) * step[1] + m_boxSize.y * (c & 1) * step[2])
                  + (i - m_boxLower.x) + m_boxSize.x * ((j - m_boxLower.y) + m_boxSize.y * (k - m_boxLower.z));
            f[c] = m_boxValues[int(at[c])];
            negative = negative || f[c] <= 0.0;
            positive = positive || f[c] >= 0.0;
        }
        if (!(negative && positive))
            return;
        DVector3D corner[8];
        IVector3D index[8];
        for (int c = 0; c < 8; ++c) {
            index[c] = cornerIndex(i, j, k, step, c);
            corner[c] = m_boxPoints[int(at[c])];
        }
        SCellCut cell;
        cutCorners(i, j, k, corner, index, f, cell);
        if (cell.count == 0)
            return;
        if (m_cells) {
            m_cells->push_back(SCutCell{qint32(i), qint32(j), qint32(k)});
            m_share->points += cell.count;
            for (int m = 0; m < cell.count; ++m)
                m_share->list += cell.enters[m] ? 1 : 0;
            if (cell.count >= 3) {
                m_share->triangles += cell.count - 2;
                m_share->polygons += 1;
            }
            return;
        }
        const qint64 cellFirst = m_count;
        for (int m = 0; m < cell.count; ++m) {
            const qint64 n = addPoint(cell.point(m), cell.firstEnd(m), cell.secondEnd(m), cell.factors[m]);
            if (cell.enters[m])
                addListEntry(n);
        }
        if (cell.count == 3) {
            m_triangles.append(IVector3D(cellFirst, cellFirst + 1, cellFirst + 2));
            m_polygons.append(QVector<qint64>{cellFirst, cellFirst + 1, cellFirst + 2});
        } else if (cell.count > 3) {
            m_block.triangulatePoints(m_pointData, cellFirst, cell.count, m_plane, m_triangles, m_polygons);
        }
    }

    // The coordinates of a cell's corners are far apart in the arrays: the
    // second pass asks for those of a cell a few ahead while it cuts one.
    static constexpr size_t kPrefetchAhead = 4;
    void prefetchCell(const SCutCell& at, const qint64* step) const
    {
        const double* const* arrays = m_reader.doubleArrays();
        if (!arrays)
            return;
        for (int c = 0; c < 8; c += 2) {
            const IVector3D index = cornerIndex(at.i, at.j, at.k, step, c);
            const qint64 n = linearIndex(index.x, index.y, index.z);
            for (int a = 0; a < 3; ++a)
                __builtin_prefetch(arrays[a] + n);
        }
    }

    // The second pass's cut of a cell the first pass noted: its corners read
    // again, as the scan read them.
    void cutCellAgain(const SCutCell& at, const qint64* step, SCellCut& cell) const
    {
        DVector3D corner[8];
        IVector3D index[8];
        double f[8];
        for (int c = 0; c < 8; ++c) {
            index[c] = cornerIndex(at.i, at.j, at.k, step, c);
            m_reader.at(linearIndex(index[c].x, index[c].y, index[c].z), corner[c]);
            f[c] = value(corner[c]);
        }
        cutCorners(at.i, at.j, at.k, corner, index, f, cell);
    }

    // Writes a cell's points from number point on, its edge point list
    // entries, its fan of triangles and its polygon at the given places, and
    // moves the places past them.
    void writeCell(const SCellCut& cell, qint64& point, qint64& list, qint64& triangle, qint64& polygon,
                   IVector3D* triangleData, QVector<qint64>* polygonData) const
    {
        const qint64 first = point;
        for (int m = 0; m < cell.count; ++m, ++point) {
            std::memcpy(m_pointData + 3 * point, cell.points[m], sizeof(cell.points[m]));
            std::memcpy(m_firstData + 3 * point, cell.first[m], sizeof(cell.first[m]));
            std::memcpy(m_secondData + 3 * point, cell.second[m], sizeof(cell.second[m]));
            m_factorData[point] = cell.factors[m];
            if (cell.enters[m])
                m_listData[list++] = point;
        }
        if (cell.count < 3)
            return;
        QTypedArrayData<qint64>* data = QTypedArrayData<qint64>::allocate(size_t(cell.count));
        if (!data)
            throw std::bad_alloc();
        data->size = cell.count;
        qint64* order = data->begin();
        if (cell.count == 3) {
            order[0] = first;
            order[1] = first + 1;
            order[2] = first + 2;
        } else {
            orderCutPolygon(&cell.points[0][0], 0, cell.count, m_plane, order);
            for (int m = 0; m < cell.count; ++m)
                order[m] += first;
        }
        for (int m = 1; m + 1 < cell.count; ++m)
            triangleData[triangle++] = IVector3D(order[0], order[m], order[m + 1]);
        polygonData[polygon++] = QVector<qint64>(QArrayDataPointerRef<qint64>{data});
    }

    // The points of the box being scanned and their plane values, I fastest.
    IVector3D m_boxLower;
    IVector3D m_boxSize;
    QVarLengthArray<DVector3D, 64> m_boxPoints;
    QVarLengthArray<double, 64> m_boxValues;

    const CGrid& m_block;
    IGrid* m_source;
    CPointReader m_reader;
    const double* m_plane;
    QVector<DVector3D>& m_points;
    QVector<IVector3D>& m_firstEnds;
    QVector<IVector3D>& m_secondEnds;
    QVector<double>& m_factors;
    QVector<IVector3D>& m_triangles;
    QVector<QVector<qint64>>& m_polygons;
    QVector<qint64>& m_edgePointList;
    qint64& m_capacity;
    qint64& m_count;
    qint64& m_listCapacity;
    qint64& m_listCount;
    double*& m_pointData;
    qint64*& m_firstData;
    qint64*& m_secondData;
    double*& m_factorData;
    qint64*& m_listData;
    const IVector3D m_dimension;
    const IVector3D m_offset;
    qint64 m_wholeLower[3];
    // The source's point bricks and the plane's side of each, when the cut
    // passes over boxes by them instead of by their boundary points.
    const CPointBricks* m_bricks = nullptr;
    const std::vector<qint8>* m_sides = nullptr;
    // Set in a first-pass cut: where it notes its cells, and the share of
    // the box it is cutting.
    std::vector<SCutCell>* m_cells = nullptr;
    SBoxShare* m_share = nullptr;
};

} // namespace

std::shared_ptr<const CPointBricks> CGrid::cutBricks(IGrid* source)
{
    const quint64 revision = source->getPointsRevision();
    {
        // The first cut of these points goes without: building the bricks
        // reads every point, which pays once the plane moves and cuts again.
        // Bricks of other points are dropped then.
        std::unique_lock<std::mutex> lock(m_cutBricksMutex);
        if (m_cutBricksSource == source && m_cutBricksRevision == revision) {
            if (m_cutBricks)
                return m_cutBricks;
        } else {
            m_cutBricksSource = source;
            m_cutBricksRevision = revision;
            std::shared_ptr<const CPointBricks> old = std::move(m_cutBricks);
            const qint64 bytes = m_cutBricksBytes;
            m_cutBricksBytes = 0;
            lock.unlock();
            old.reset();
            if (bytes != 0)
                if (IMemoryService* service = memoryService())
                    service->ReportMemoryUsageDelta(-bytes);
            return nullptr;
        }
    }
    const CPointReader reader(source);
    if (!reader.readsArrays())
        return nullptr;
    // Built outside the lock: two cuts that meet no bricks both build them,
    // and the later keeps its own.
    auto bricks = std::make_shared<CPointBricks>(
        reader.doubleArrays() ? CPointBricks::build(source->getDimension(), reader.doubleArrays(), usableThreads())
                              : CPointBricks::build(source->getDimension(), reader.floatArrays(), usableThreads()));
    if (bricks->isEmpty())
        return nullptr;
    qint64 delta = 0;
    {
        std::lock_guard<std::mutex> lock(m_cutBricksMutex);
        delta = bricks->getMemoryBytes() - m_cutBricksBytes;
        m_cutBricks = bricks;
        m_cutBricksSource = source;
        m_cutBricksRevision = revision;
        m_cutBricksBytes = bricks->getMemoryBytes();
    }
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
    IGrid* source = coordinates ? coordinates : this;
    CBlockCut cut(*this, source, plane, points, firstEnds, secondEnds, factors, triangles, polygons, edgePointList,
                  wholeLower, capacity, count, listCapacity, listCount, pointData, firstData, secondData, factorData,
                  listData);
    // A large box is passed over brick by brick: the bricks' boxes are built
    // once for the source's points, and tell boxes the plane cannot reach
    // without reading their points.
    std::shared_ptr<const CPointBricks> bricks;
    std::vector<qint8> sides;
    const IVector3D from(lower), to(upper);
    if ((to.x - from.x + 1) * (to.y - from.y + 1) * (to.z - from.z + 1) >= kBrickCutPoints
        && source->getDimension() == getDimension()) {
        bricks = cutBricks(source);
        if (bricks) {
            bricks->sides(plane, sides);
            cut.useBricks(bricks.get(), &sides);
        }
    }
    return cut.cutInParallel(from, to);
}

void CGrid::triangulatePoints(const double* xyz, qint64 first, qint64 count, const double* normal,
                              QVector<IVector3D>& triangles, QVector<QVector<qint64>>& polygons) const
{
    if (!xyz || !normal || count < 3)
        return;
    QVector<qint64> polygon(static_cast<int>(count));
    orderCutPolygon(xyz, first, count, normal, polygon.data());
    for (int m = 1; m + 1 < polygon.size(); ++m)
        triangles.append(IVector3D(polygon[0], polygon[m], polygon[m + 1]));
    polygons.append(polygon);
}

// ---------------------------------------------------------------------------
// Block edges, normals and adjacency

namespace {

constexpr double kLargest = 1.7976931348623157e308;
constexpr double kDefaultAngleLimit = 0.5235987755982988;

int edgeSlot(Face_e face, qint64 edge)
{
    if (face < FACE_IMIN || face > FACE_KMAX || edge < 0 || edge > 3)
        return -1;
    return int(face) * 4 + int(edge);
}

const QVector<DVector3D>& emptyList()
{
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
    if (slot < 0 || m_bEdgeUpdated[slot])
        return;
    const IVector3D dimension = getDimension();
    const int d = int(face) / 2;
    const qint64 fd = int(face) % 2 == 0 ? 1 : dimension[d];
    const bool alongFirst = edge == 0 || edge == 2;
    const int along = alongFirst ? (d + 1) % 3 : (d + 2) % 3;
    const int across = alongFirst ? (d + 2) % 3 : (d + 1) % 3;
    const qint64 a0 = edge < 2 ? 1 : dimension[across];
    const qint64 n = std::max<qint64>(0, dimension[along]);
    // Normals and out vectors need two points in both in-face directions.
    const bool hasFaceCells = dimension[along] >= 2 && dimension[across] >= 2;

    DVector3D& min = m_edgeMin[slot];
    DVector3D& max = m_edgeMax[slot];
    min = DVector3D(kLargest, kLargest, kLargest);
    max = DVector3D(-kLargest, -kLargest, -kLargest);
    QVector<DVector3D>& points = m_edgePointList[slot];
    QVector<DVector3D>& normals = m_edgeNormalList[slot];
    QVector<DVector3D>& outs = m_edgeOutList[slot];
    points.resize(int(n));
    normals.resize(int(n));
    outs.resize(int(n));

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
            const qint64 cellAlong = v == n ? n - 1 : v;
            const qint64 cellAcross = a0 == dimension[across] ? a0 - 1 : a0;
            const QVector3D p00(toSingle(at(cellAlong, cellAcross)));
            const QVector3D p11(toSingle(at(cellAlong + 1, cellAcross + 1)));
            const QVector3D p10(toSingle(at(cellAlong + 1, cellAcross)));
            const QVector3D p01(toSingle(at(cellAlong, cellAcross + 1)));
            const QVector3D unit = QVector3D::normal(p00 - p11, p10 - p01).normalized();
            normal = DVector3D(unit);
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
    m_bEdgeUpdated[slot] = true;
}

const QVector<DVector3D>& CGrid::Edge(Face_e face, qint64 edge)
{
    const int slot = edgeSlot(face, edge);
    if (slot < 0)
        return emptyList();
    UpdateEdge(face, edge);
    return m_edgePointList[slot];
}

const QVector<DVector3D>& CGrid::EdgeNormal(Face_e face, qint64 edge)
{
    const int slot = edgeSlot(face, edge);
    if (slot < 0)
        return emptyList();
    UpdateEdge(face, edge);
    return m_edgeNormalList[slot];
}

const QVector<DVector3D>& CGrid::EdgeOut(Face_e face, qint64 edge)
{
    const int slot = edgeSlot(face, edge);
    if (slot < 0)
        return emptyList();
    UpdateEdge(face, edge);
    return m_edgeOutList[slot];
}

const DVector3D& CGrid::EdgeMin(Face_e face, qint64 edge)
{
    const int slot = edgeSlot(face, edge);
    if (slot < 0)
        return zeroVector();
    UpdateEdge(face, edge);
    return m_edgeMin[slot];
}

const DVector3D& CGrid::EdgeMax(Face_e face, qint64 edge)
{
    const int slot = edgeSlot(face, edge);
    if (slot < 0)
        return zeroVector();
    UpdateEdge(face, edge);
    return m_edgeMax[slot];
}

bool CGrid::EdgeOverlap(Face_e face, qint64 edge, const DVector3D& min, const DVector3D& max)
{
    const DVector3D lo = EdgeMin(face, edge);
    const DVector3D hi = EdgeMax(face, edge);
    for (int a = 0; a < 3; ++a) {
        if (lo[a] - 1e-9 > max[a] || min[a] > hi[a] + 1e-9)
            return false;
    }
    return true;
}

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
        if (d2 < best)
            index = s;
        best = std::min(best, d2);
        const DVector3D segment = b - a;
        const DVector3D u = segment.normalized();
        const double t = dot(w, u);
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
    if (!EdgeOverlap(face, edge, other->EdgeMin(otherFace, otherEdge), other->EdgeMax(otherFace, otherEdge)))
        return false;
    // Copies: the other grid may be this one, and its lists must not move
    // while they are read.
    const QVector<DVector3D> mine = Edge(face, edge);
    const QVector<DVector3D> theirs = other->Edge(otherFace, otherEdge);
    if (mine.isEmpty() || theirs.isEmpty())
        return false;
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
        if (dot(myOuts[int(i)], theirOuts[int(k)]) > 0.0)
            return false;
        const double cosine = std::max(-1.0, std::min(1.0, dot(myNormals[int(i)], -theirNormals[int(k)])));
        const double angle = std::acos(cosine);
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

    if (r0 >= 0 && r1 >= 0)
        return mineOnTheirs(0, mine.size() - 1);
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
    for (int step = 0; step < 4; ++step) {
        const IVector3D previous = neighbour(step);
        const IVector3D next = neighbour(step + 1);
        if (!isValid(previous.x, previous.y, previous.z) || !isValid(next.x, next.y, next.z))
            continue;
        const DVector3D n = cross(getP(next) - p, getP(previous) - p);
        const double length = n.length();
        if (length > 0.0)
            normals.append(n * (1.0 / length));
    }
    return normals;
}

// ---------------------------------------------------------------------------
// Point location and interpolation search

namespace {

// The float at or below the value, and at or above it.
float floatBelow(double v)
{
    float f = float(v);
    if (double(f) > v)
        f = std::nextafter(f, -std::numeric_limits<float>::infinity());
    return f;
}

float floatAbove(double v)
{
    float f = float(v);
    if (double(f) < v)
        f = std::nextafter(f, std::numeric_limits<float>::infinity());
    return f;
}

// Gives every leaf the boxes of its cells, widened by the leaf's margin and
// rounded outward to floats, in the order SearchCellContainingPoint visits
// the cells: a point outside a cell's box is passed over without reading the
// cell's corners, which are scattered over the coordinate arrays. A box only
// leaves out cells the full test would leave out too; a cell the search
// skips (a corner outside the grid) gets an empty box, one with a corner
// that is not a number a box that leaves out nothing.
void addLeafCellBoxes(CGrid* grid, const CPointReader& reader, CGridNode* node)
{
    const IVector3D d = grid->getDimension();
    const IVector3D o = grid->getOffset();
    const float inf = std::numeric_limits<float>::infinity();
    {
        const IVector3D first = node->getLower();
        const IVector3D last = node->getUpper();
        const double* box = node->getBox();
        const double margin = 1e-9 * std::max({box[3] - box[0], box[4] - box[1], box[5] - box[2]});
        std::vector<float> boxes;
        for (qint64 i = first.x; i == first.x || i < last.x; ++i)
            for (qint64 j = first.y; j == first.y || j < last.y; ++j)
                for (qint64 k = first.z; k == first.z || k < last.z; ++k) {
                    float cell[6] = {inf, inf, inf, -inf, -inf, -inf};
                    if (grid->isValid(i, j, k) && grid->isValid(i + 1, j + 1, k + 1)) {
                        DVector3D lo, hi;
                        bool number = true;
                        for (int n = 0; n < 8; ++n) {
                            DVector3D p;
                            const qint64 ci = i + (n & 1) - o.x;
                            const qint64 cj = j + ((n >> 1) & 1) - o.y;
                            const qint64 ck = k + ((n >> 2) & 1) - o.z;
                            reader.at(ci + d.x * (cj + d.y * ck), p);
                            number = number && !std::isnan(p.x) && !std::isnan(p.y) && !std::isnan(p.z);
                            for (int a = 0; a < 3; ++a) {
                                lo[a] = n == 0 ? p[a] : std::min(lo[a], p[a]);
                                hi[a] = n == 0 ? p[a] : std::max(hi[a], p[a]);
                            }
                        }
                        for (int a = 0; a < 3; ++a) {
                            cell[a] = number ? floatBelow(lo[a] - margin) : -inf;
                            cell[3 + a] = number ? floatAbove(hi[a] + margin) : inf;
                        }
                    }
                    boxes.insert(boxes.end(), cell, cell + 6);
                }
        node->setCellBoxes(CFlatGridTree::groupedBoxes(boxes));
    }
}

void addCellBoxes(CGrid* grid, CGridNode* root)
{
    const CPointReader reader(grid);
    QVarLengthArray<CGridNode*, 64> pending;
    pending.append(root);
    while (!pending.isEmpty()) {
        CGridNode* node = pending.last();
        pending.removeLast();
        if (node->isLeaf()) {
            addLeafCellBoxes(grid, reader, node);
        } else {
            pending.append(node->getSecondChild());
            pending.append(node->getFirstChild());
        }
    }
}

// Builds the point-location tree of a grid whose points are read from
// arrays, the same tree as CGridNode's own construction with addCellBoxes,
// node for node: a node's box is that of the valid points on its six faces,
// and a face of a node is one face of a half (the ends along the split) or
// the union of the halves' same faces, so only the leaves scan points. The
// halves of the top levels are built on threads of their own.
class CSearchTreeBuilder
{
public:
    // Per face (I low, I high, J low, ...): lower x, y, z, upper x, y, z.
    using Faces = double[6][6];

    CSearchTreeBuilder(CGrid* grid, const CPointReader& reader, int threads)
        : m_grid(grid), m_reader(reader), m_dimension(grid->getDimension()), m_offset(grid->getOffset())
    {
        while ((1 << m_parallelDepth) < threads)
            ++m_parallelDepth;
    }

    CGridNode* build(const IVector3D& lower, const IVector3D& upper, Faces& faces, int depth) const
    {
        const int direction = CGridNode::splitDirection(lower, upper);
        double box[6];
        if (direction < 0) {
            scanFaces(lower, upper, faces);
            unite(faces, box);
            auto* leaf = new CGridNode(lower, upper, box, nullptr, nullptr);
            addLeafCellBoxes(m_grid, m_reader, leaf);
            return leaf;
        }
        const qint64 middle = (lower[direction] + upper[direction]) / 2;
        IVector3D firstUpper = upper;
        firstUpper[direction] = middle;
        IVector3D secondLower = lower;
        secondLower[direction] = middle;
        CGridNode* halves[2] = {nullptr, nullptr};
        Faces halfFaces[2];
        std::thread helper;
        if (depth < m_parallelDepth) {
            try {
                helper = std::thread([&] { halves[0] = build(lower, firstUpper, halfFaces[0], depth + 1); });
            } catch (const std::system_error&) {
            }
        }
        if (!helper.joinable())
            halves[0] = build(lower, firstUpper, halfFaces[0], depth + 1);
        halves[1] = build(secondLower, upper, halfFaces[1], depth + 1);
        if (helper.joinable())
            helper.join();
        for (int f = 0; f < 6; ++f)
            for (int a = 0; a < 3; ++a) {
                if (f / 2 == direction) {
                    faces[f][a] = halfFaces[f % 2][f][a];
                    faces[f][3 + a] = halfFaces[f % 2][f][3 + a];
                } else {
                    faces[f][a] = std::min(halfFaces[0][f][a], halfFaces[1][f][a]);
                    faces[f][3 + a] = std::max(halfFaces[0][f][3 + a], halfFaces[1][f][3 + a]);
                }
            }
        unite(faces, box);
        return new CGridNode(lower, upper, box, halves[0], halves[1]);
    }

private:
    // The boxes of the valid points of each face, as CalculateMinMax takes them.
    void scanFaces(const IVector3D& lower, const IVector3D& upper, Faces& faces) const
    {
        for (int f = 0; f < 6; ++f) {
            const int h = f / 2, n = (h + 1) % 3, p = (h + 2) % 3;
            double* face = faces[f];
            for (int a = 0; a < 3; ++a) {
                face[a] = kUnsetMin;
                face[3 + a] = kUnsetMax;
            }
            IVector3D ijk;
            ijk[h] = f % 2 ? upper[h] : lower[h];
            for (ijk[n] = lower[n]; ijk[n] <= upper[n]; ++ijk[n])
                for (ijk[p] = lower[p]; ijk[p] <= upper[p]; ++ijk[p]) {
                    if (!m_grid->isValid(ijk.x, ijk.y, ijk.z))
                        continue;
                    DVector3D point;
                    m_reader.at((ijk.x - m_offset.x)
                                    + m_dimension.x * ((ijk.y - m_offset.y) + m_dimension.y * (ijk.z - m_offset.z)),
                                point);
                    for (int a = 0; a < 3; ++a) {
                        face[a] = std::min(face[a], point[a]);
                        face[3 + a] = std::max(face[3 + a], point[a]);
                    }
                }
        }
    }

    static void unite(const Faces& faces, double* box)
    {
        for (int a = 0; a < 3; ++a) {
            box[a] = kUnsetMin;
            box[3 + a] = kUnsetMax;
            for (int f = 0; f < 6; ++f) {
                box[a] = std::min(box[a], faces[f][a]);
                box[3 + a] = std::max(box[3 + a], faces[f][3 + a]);
            }
        }
    }

    CGrid* m_grid;
    const CPointReader& m_reader;
    IVector3D m_dimension;
    IVector3D m_offset;
    int m_parallelDepth = 0;
};

} // namespace

void CGrid::CreateInterpolationSearchTree()
{
    if (m_pInterpolationSearchTree)
        return;
    const CPointReader reader(this);
    CGridNode* tree = nullptr;
    const IVector3D lower = getMinIndex(), upper = getMaxIndex();
    if (reader.readsArrays() && lower.x <= upper.x && lower.y <= upper.y && lower.z <= upper.z) {
        const qint64 points = (upper.x - lower.x + 1) * (upper.y - lower.y + 1) * (upper.z - lower.z + 1);
        CSearchTreeBuilder::Faces faces;
        tree = CSearchTreeBuilder(this, reader, points >= kParallelTreePoints ? usableThreads() : 1u)
                   .build(lower, upper, faces, 0);
    } else {
        tree = new CGridNode(this, lower, upper);
        addCellBoxes(this, tree);
    }
    m_pInterpolationSearchTree = tree;
    m_pFlatSearchTree = new CFlatGridTree(*tree);
    // Kept with the grid until cleared: its bytes count against the limit.
    m_searchTreeBytes = tree->getMemoryBytes() + m_pFlatSearchTree->getMemoryBytes();
    if (IMemoryService* service = memoryService())
        service->ReportMemoryUsageDelta(m_searchTreeBytes);
}

void CGrid::ClearInterpolationSearchTree()
{
    if (!m_pInterpolationSearchTree)
        return;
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
        const double sign[8] = {1.0, sa, sb, sc, sa * sb, sa * sc, sb * sc, sa * sb * sc};
        for (int m = 0; m < 8; ++m) {
            const double w = sign[m] * 0.125;
            c[m].x += corner[n].x * w;
            c[m].y += corner[n].y * w;
            c[m].z += corner[n].z * w;
        }
    }
    auto determinant = [](const DVector3D& a, const DVector3D& b, const DVector3D& d) { return dot(a, cross(b, d)); };
    constexpr double kStep = 2.220446049250313e-16;
    double xi = 0.0, eta = 0.0, zeta = 0.0;
    for (int step = 0; step < 15; ++step) {
        const DVector3D x = c[0] + c[1] * xi + c[2] * eta + c[3] * zeta + c[4] * (xi * eta) + c[5] * (xi * zeta)
                          + c[6] * (eta * zeta) + c[7] * (xi * eta * zeta);
        const DVector3D dXi = c[1] + c[4] * eta + c[5] * zeta + c[7] * (eta * zeta);
        const DVector3D dEta = c[2] + c[4] * xi + c[6] * zeta + c[7] * (xi * zeta);
        const DVector3D dZeta = c[3] + c[5] * xi + c[6] * eta + c[7] * (xi * eta);
        const DVector3D r = point - x;
        const double det = determinant(dXi, dEta, dZeta);
        const double deltaXi = determinant(r, dEta, dZeta) / det;
        const double deltaEta = determinant(dXi, r, dZeta) / det;
        const double deltaZeta = determinant(dXi, dEta, r) / det;
        xi += deltaXi;
        eta += deltaEta;
        zeta += deltaZeta;
        if (std::fabs(deltaXi) <= kStep && std::fabs(deltaEta) <= kStep && std::fabs(deltaZeta) <= kStep)
            break;
    }
    constexpr double kLimit = 1.0 + 1000.0 * kStep;
    // Non-finite coordinates (a degenerate cell) compare false.
    return std::fabs(xi) <= kLimit && std::fabs(eta) <= kLimit && std::fabs(zeta) <= kLimit;
}

} // namespace

IVector3D CGrid::SearchCellContainingPoint(const DVector3D& point) const
{
    const IVector3D none(-1, -1, -1);
    if (!m_pFlatSearchTree)
        return none;
    CGrid* self = const_cast<CGrid*>(this);
    const CPointReader reader(self);
    const IVector3D d = getDimension();
    const IVector3D o = getOffset();
    const double* xyz[3] = {reader.doubleArray(AXIS_X), reader.doubleArray(AXIS_Y), reader.doubleArray(AXIS_Z)};
    const qint64 plane = d.x * d.y;
    // The cells whose boxes hold the point, in tree order (leaves first
    // child first; I, then J, then K in a leaf): the first whose full test
    // holds is the answer.
    return m_pFlatSearchTree->find(point, [&](qint64 i, qint64 j, qint64 k) {
        DVector3D corner[8];
        if (xyz[0] && i >= o.x && j >= o.y && k >= o.z && i + 1 < o.x + d.x && j + 1 < o.y + d.y
            && k + 1 < o.z + d.z) {
            const qint64 base = (i - o.x) + d.x * ((j - o.y) + d.y * (k - o.z));
            const qint64 up = base + plane;
            const qint64 at[8] = {base, base + 1, base + d.x, base + d.x + 1, up, up + 1, up + d.x, up + d.x + 1};
            for (int n = 0; n < 8; ++n)
                corner[n] = DVector3D(xyz[0][at[n]], xyz[1][at[n]], xyz[2][at[n]]);
            if (!isValid(i, j, k) || !isValid(i + 1, j + 1, k + 1))
                return false;
        } else {
            if (!isValid(i, j, k) || !isValid(i + 1, j + 1, k + 1))
                return false;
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
    donor->CreateInterpolationSearchTree();
    target->CreateInterpolationSearchTree();
    CGridNode* donorTree = donor->getInterpolationSearchTree();
    CGridNode* targetTree = target->getInterpolationSearchTree();
    if (!donorTree || !targetTree)
        return 0;
    QVector<CGridNode*> targetNodes;
    QVector<CGridNode*> donorNodes;
    targetTree->searchIntersect(donorTree, targetNodes, donorNodes);
    if (targetNodes.isEmpty())
        return 0;

    CSearchInterp::SShared shared;
    shared.pending = targetNodes.size();
    QThreadPool* pool = QThreadPool::globalInstance();
    for (int n = 0; n < targetNodes.size(); ++n)
        pool->start(new CSearchInterp(donorNodes[n], targetNodes[n], donor, target, table, donorId, &shared), 0);
    // Wait for these tasks only. The slot of a calling pool thread is lent
    // to the pool meanwhile, so the tasks can run even on a full pool.
    pool->releaseThread();
    {
        std::unique_lock<std::mutex> lock(shared.mutex);
        shared.done.wait(lock, [&shared] { return shared.pending == 0; });
    }
    pool->reserveThread();
    return shared.found;
}
