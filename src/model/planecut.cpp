// CPlaneCut: the recursive box cut of a block, its two-pass form over
// threads, and the thread scratch kept between cuts.
#include "model/planecut.h"

#include "core/largearray.h"
#include "core/workerthreads.h"
#include "model/grid.h"
#include "model/internal/pointreader.h"
#include "model/memoryservice.h"
#include "model/pointbricks.h"

#include <QPair>
#include <QVarLengthArray>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <type_traits>
#include <vector>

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

} // namespace

// The points sorted along the line from the centre to the first point, then
// split into the chains on either side of the line joining the two ends.
void CPlaneCut::orderPolygon(const double* xyz, qint64 first, qint64 count, const double* normal, qint64* polygon)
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

namespace {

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

// The raw write positions see the vectors' elements as flat arrays.
static_assert(sizeof(DVector3D) == 3 * sizeof(double), "DVector3D is three doubles");
static_assert(sizeof(IVector3D) == 3 * sizeof(qint64), "IVector3D is three 64-bit integers");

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
        CWorkerThreads::run(workerCount, [&](int worker) {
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
        CWorkerThreads::run(workerCount, [&](int) {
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
            CPlaneCut::orderPolygon(&cell.points[0][0], 0, cell.count, m_plane, order);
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

qint64 CPlaneCut::cutBlock(const CGrid& block, IGrid* source, const double* plane, const CPointBricks* bricks,
                           const std::vector<qint8>* sides, QVector<DVector3D>& points,
                           QVector<IVector3D>& firstEnds, QVector<IVector3D>& secondEnds, QVector<double>& factors,
                           QVector<IVector3D>& triangles, QVector<QVector<qint64>>& polygons,
                           QVector<qint64>& edgePointList, const qint64* wholeLower, const IVector3D& lower,
                           const IVector3D& upper, qint64& capacity, qint64& count, qint64& listCapacity,
                           qint64& listCount, double*& pointData, qint64*& firstData, qint64*& secondData,
                           double*& factorData, qint64*& listData)
{
    CBlockCut cut(block, source, plane, points, firstEnds, secondEnds, factors, triangles, polygons, edgePointList,
                  wholeLower, capacity, count, listCapacity, listCount, pointData, firstData, secondData, factorData,
                  listData);
    if (bricks && sides)
        cut.useBricks(bricks, sides);
    return cut.cutInParallel(lower, upper);
}
