// CGrid: index arithmetic and geometric queries shared by every grid class.
#include "model/grid.h"

#include "core/transform.h"
#include "model/gridmanager.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <new>

namespace {

constexpr double kUnsetMin = DBL_MAX;
constexpr double kUnsetMax = -DBL_MAX;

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

} // namespace

CGrid::CGrid()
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
