// CPlaneCut: the recursive box cut of a block, its two-pass form over
// threads, and the thread scratch kept between cuts.
#include "model/planecut.h"

#include "core/largearray.h"
#include "core/vectorstorage.h"
#include "core/workerthreads.h"
#include "model/grid.h"
#include "model/internal/pointreader.h"
#include "model/memoryservice.h"
#include "model/cutbricks.h"

#include <QPair>
#include <QVarLengthArray>

#include <algorithm>
#include <atomic>
#include <cmath>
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

namespace {

// A point of a polygon being ordered: its number and its place along the
// two axes of the polygon's plane.
struct SKeyed
{
    qint64 number;
    double s;
    double r;
};

// The chain above the line from the first sorted point to the last,
// backwards, then that first point, then the chain below, forwards.
template <class PointAt>
void joinChains(const PointAt& pointAt, const SKeyed* sorted, qint64 count, const DVector3D& n, bool* upper,
                qint64* polygon)
{
    const DVector3D p0 = pointAt(sorted[0].number);
    const DVector3D reach = pointAt(sorted[count - 1].number) - p0;
    qint64 upperCount = 0;
    for (qint64 m = 1; m < count; ++m) {
        const double w = dot(cross(pointAt(sorted[m].number) - p0, reach), n);
        upper[m] = w >= 0.0;
        upperCount += upper[m] ? 1 : 0;
    }
    qint64 above = upperCount;
    qint64 below = upperCount + 1;
    for (qint64 m = 1; m < count; ++m) {
        if (upper[m])
            polygon[--above] = sorted[m].number;
        else
            polygon[below++] = sorted[m].number;
    }
    polygon[upperCount] = sorted[0].number;
}

} // namespace

// The points sorted along the line from the centre to the first point, then
// split into the chains on either side of the line joining the two ends.
void CPlaneCut::orderPolygon(const double* xyz, qint64 first, qint64 count, const double* normal, qint64* polygon)
{
    if (count <= 0)
        return;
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

    if (count == 4) {
        // Most cut cells: the four keys sorted by a network of exchanges
        // without branches, the numbers breaking ties as the stable sort
        // below keeps them (keys that are not numbers go that way).
        SKeyed k[4];
        bool numbers = true;
        for (int m = 0; m < 4; ++m) {
            const DVector3D p = pointAt(first + m);
            k[m] = {first + m, dot(p, u), dot(p, v)};
            numbers = numbers && k[m].s == k[m].s && k[m].r == k[m].r;
        }
        if (numbers) {
            auto exchange = [](SKeyed& a, SKeyed& b) {
                const bool swap = b.s < a.s || (b.s == a.s && (b.r < a.r || (b.r == a.r && b.number < a.number)));
                const SKeyed low = swap ? b : a;
                const SKeyed high = swap ? a : b;
                a = low;
                b = high;
            };
            exchange(k[0], k[1]);
            exchange(k[2], k[3]);
            exchange(k[0], k[2]);
            exchange(k[1], k[3]);
            exchange(k[1], k[2]);
            bool upper[4];
            joinChains(pointAt, k, 4, n, upper, polygon);
            return;
        }
    }

    // A cut cell has a handful of points: they stay on the stack.
    constexpr qint64 kLocal = 16;
    SKeyed local[kLocal];
    bool localUpper[kLocal];
    std::unique_ptr<SKeyed[]> heap;
    std::unique_ptr<bool[]> heapUpper;
    SKeyed* sorted = local;
    bool* upper = localUpper;
    if (count > kLocal) {
        heap.reset(new SKeyed[size_t(count)]);
        heapUpper.reset(new bool[size_t(count)]);
        sorted = heap.get();
        upper = heapUpper.get();
    }
    for (qint64 m = 0; m < count; ++m) {
        const DVector3D p = pointAt(first + m);
        sorted[m] = {first + m, dot(p, u), dot(p, v)};
    }
    // A stable exchange sort: a cell has a handful of points, and a library
    // stable sort would take a buffer from the heap for each.
    for (qint64 m = 1; m < count; ++m) {
        const SKeyed key = sorted[m];
        qint64 at = m;
        for (; at > 0 && (key.s < sorted[at - 1].s || (key.s == sorted[at - 1].s && key.r < sorted[at - 1].r)); --at)
            sorted[at] = sorted[at - 1];
        sorted[at] = key;
    }
    joinChains(pointAt, sorted, count, n, upper, polygon);
}

namespace {

// Four cut cells of N points each (four to six) ordered together, each as
// CPlaneCut::orderPolygon orders it: the same operations in the same order,
// each lane of the vectors one cell, so the same orders to the bit. The
// keys are sorted by a network of exchanges, the numbers breaking ties as
// the stable sort does. A cell whose keys are not all numbers is ordered
// on its own.
typedef double SLanes __attribute__((vector_size(4 * sizeof(double))));
typedef long long SLaneMask __attribute__((vector_size(4 * sizeof(long long))));

struct SLaneKey
{
    SLanes s, r, number, x, y, z;
};

// unitOrSelf lane by lane.
inline __attribute__((always_inline)) void unitLanes(SLanes& x, SLanes& y, SLanes& z)
{
    const SLanes square = x * x + y * y + z * z;
    SLanes length;
    for (int l = 0; l < 4; ++l)
        length[l] = std::sqrt(square[l]);
    const SLanes scale = 1.0 / length;
    const SLaneMask keep = length == 0.0;
    x = keep ? x : x * scale;
    y = keep ? y : y * scale;
    z = keep ? z : z * scale;
}

inline __attribute__((always_inline)) void exchangeLanes(SLaneKey& a, SLaneKey& b)
{
    const SLaneMask swap = (b.s < a.s) | ((b.s == a.s) & ((b.r < a.r) | ((b.r == a.r) & (b.number < a.number))));
    const SLaneKey low{swap ? b.s : a.s, swap ? b.r : a.r, swap ? b.number : a.number,
                       swap ? b.x : a.x, swap ? b.y : a.y, swap ? b.z : a.z};
    const SLaneKey high{swap ? a.s : b.s, swap ? a.r : b.r, swap ? a.number : b.number,
                        swap ? a.x : b.x, swap ? a.y : b.y, swap ? a.z : b.z};
    a = low;
    b = high;
}

// Sorting networks of four, five and six keys.
constexpr int kNetwork4[][2] = {{0, 1}, {2, 3}, {0, 2}, {1, 3}, {1, 2}};
constexpr int kNetwork5[][2] = {{0, 1}, {3, 4}, {2, 4}, {2, 3}, {0, 3}, {0, 2}, {1, 4}, {1, 3}, {1, 2}};
constexpr int kNetwork6[][2] = {{1, 2}, {4, 5}, {0, 2}, {3, 5}, {0, 1}, {3, 4},
                                {2, 5}, {0, 3}, {1, 4}, {2, 4}, {1, 3}, {2, 3}};

template <int N, size_t Size>
inline __attribute__((always_inline)) void sortLanes(SLaneKey* k, const int (&network)[Size][2])
{
    for (size_t e = 0; e < Size; ++e)
        exchangeLanes(k[network[e][0]], k[network[e][1]]);
}

// Where a cut cell's polygon goes: the number of its first point, its fan
// of triangles (three numbers each) and its polygon's numbers.
struct SCellPlaces
{
    qint64 firstPoint;
    qint64* triangles;
    qint64* polygon;
};

// Writes the fan of triangles and the polygon of a cell of count points in
// the order given (numbers from 0).
inline void writeOrdered(const SCellPlaces& places, const qint64* order, int count)
{
    qint64* t = places.triangles;
    for (int m = 1; m + 1 < count; ++m) {
        *t++ = places.firstPoint + order[0];
        *t++ = places.firstPoint + order[m];
        *t++ = places.firstPoint + order[m + 1];
    }
    for (int m = 0; m < count; ++m)
        places.polygon[m] = places.firstPoint + order[m];
}

// xyz[l] holds the N points (x, y, z each) of cell l, whose fan and polygon
// go to places[l].
template <int N>
inline __attribute__((always_inline)) void orderCellsIn(const double* const* xyz, const double* normal,
                                                        const SCellPlaces* places)
{
    static_assert(N >= 4 && N <= 6, "cells of four to six points");
    SLaneKey k[N];
    for (int m = 0; m < N; ++m)
        for (int l = 0; l < 4; ++l) {
            k[m].x[l] = xyz[l][3 * m];
            k[m].y[l] = xyz[l][3 * m + 1];
            k[m].z[l] = xyz[l][3 * m + 2];
        }
    const SLanes zero = {0.0, 0.0, 0.0, 0.0};
    const SLanes one = zero + 1.0;
    const SLanes nx = zero + normal[0], ny = zero + normal[1], nz = zero + normal[2];
    SLanes cx = zero, cy = zero, cz = zero;
    for (int m = 0; m < N; ++m) {
        cx += k[m].x;
        cy += k[m].y;
        cz += k[m].z;
    }
    const double share = 1.0 / double(N);
    cx = cx * share;
    cy = cy * share;
    cz = cz * share;
    SLanes ux = k[0].x - cx, uy = k[0].y - cy, uz = k[0].z - cz;
    unitLanes(ux, uy, uz);
    SLanes vx = ny * uz - nz * uy, vy = nz * ux - nx * uz, vz = nx * uy - ny * ux;
    unitLanes(vx, vy, vz);
    SLaneMask numbers = zero == zero;
    for (int m = 0; m < N; ++m) {
        k[m].s = k[m].x * ux + k[m].y * uy + k[m].z * uz;
        k[m].r = k[m].x * vx + k[m].y * vy + k[m].z * vz;
        k[m].number = zero + double(m);
        numbers &= (k[m].s == k[m].s) & (k[m].r == k[m].r);
    }
    if (N == 4)
        sortLanes<N>(k, kNetwork4);
    else if (N == 5)
        sortLanes<N>(k, kNetwork5);
    else
        sortLanes<N>(k, kNetwork6);
    // joinChains: which side of the line from the first sorted point to the
    // last each other point lies on. The points above it go before the
    // first, the last of them first; those below it after, in their order.
    const SLanes rx = k[N - 1].x - k[0].x, ry = k[N - 1].y - k[0].y, rz = k[N - 1].z - k[0].z;
    SLaneMask upper[N];
    SLanes upperCount = zero;
    for (int m = 1; m < N; ++m) {
        const SLanes dx = k[m].x - k[0].x, dy = k[m].y - k[0].y, dz = k[m].z - k[0].z;
        const SLanes wx = dy * rz - dz * ry, wy = dz * rx - dx * rz, wz = dx * ry - dy * rx;
        upper[m] = wx * nx + wy * ny + wz * nz >= 0.0;
        upperCount += upper[m] ? one : zero;
    }
    // The place of each sorted point in the polygon, then the number at
    // each place, worked out in the lanes (small whole numbers, exact).
    SLanes place[N];
    place[0] = upperCount;
    SLanes upperBefore = zero;
    for (int m = 1; m < N; ++m) {
        place[m] = upper[m] ? upperCount - one - upperBefore : upperCount + double(m) - upperBefore;
        upperBefore += upper[m] ? one : zero;
    }
    SLanes polygon[N];
    for (int at = 0; at < N; ++at) {
        polygon[at] = zero;
        for (int m = 0; m < N; ++m)
            polygon[at] += place[m] == double(at) ? k[m].number : zero;
    }
    for (int l = 0; l < 4; ++l) {
        if (!numbers[l]) {
            qint64 order[N];
            CPlaneCut::orderPolygon(xyz[l], 0, N, normal, order);
            writeOrdered(places[l], order, N);
            continue;
        }
        const qint64 first = places[l].firstPoint;
        qint64 numbersAt[N];
        for (int at = 0; at < N; ++at)
            numbersAt[at] = first + qint64(polygon[at][l]);
        qint64* t = places[l].triangles;
        for (int m = 1; m + 1 < N; ++m) {
            t[3 * (m - 1)] = numbersAt[0];
            t[3 * (m - 1) + 1] = numbersAt[m];
            t[3 * (m - 1) + 2] = numbersAt[m + 1];
        }
        for (int at = 0; at < N; ++at)
            places[l].polygon[at] = numbersAt[at];
    }
}

#if defined(__x86_64__) && (defined(__clang__) || defined(__GNUC__))
#define ORVEL_PLANE_CUT_AVX2 1
template <int N>
__attribute__((target("avx2"))) void orderCellsAvx2(const double* const* xyz, const double* normal,
                                                    const SCellPlaces* places)
{
    orderCellsIn<N>(xyz, normal, places);
}
#endif

template <int N>
void orderCellsPlain(const double* const* xyz, const double* normal, const SCellPlaces* places)
{
    orderCellsIn<N>(xyz, normal, places);
}

template <int N>
void orderCells(const double* const* xyz, const double* normal, const SCellPlaces* places)
{
#ifdef ORVEL_PLANE_CUT_AVX2
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) {
        orderCellsAvx2<N>(xyz, normal, places);
        return;
    }
#endif
    orderCellsPlain<N>(xyz, normal, places);
}

// The plane values and sides (see CBlockCut::sideOf) of four points of a
// row from at: the values as the cut works them out, lane by lane; their
// sides are added to all.
inline __attribute__((always_inline)) void planeValuesOfFour(const double* x, const double* y, const double* z,
                                                             qint64 at, const double* plane, double* values,
                                                             quint8* sides, SLaneMask& all)
{
    SLanes px, py, pz;
    std::memcpy(&px, x + at, sizeof(px));
    std::memcpy(&py, y + at, sizeof(py));
    std::memcpy(&pz, z + at, sizeof(pz));
    const SLanes f = (plane[0] * px + plane[1] * py) + plane[2] * pz + plane[3];
    std::memcpy(values + at, &f, sizeof(f));
    const SLaneMask side = ((f <= 0.0) & 1) | ((f >= 0.0) & 2);
    for (int l = 0; l < 4; ++l)
        sides[at + l] = quint8(side[l]);
    all |= side;
}

// The plane values and sides of the count points of a row (coordinates x,
// y, z); returns their sides together.
inline __attribute__((always_inline)) quint8 planeValuesOfRowIn(const double* x, const double* y, const double* z,
                                                                qint64 count, const double* plane, double* values,
                                                                quint8* sides)
{
    if (count < 4) {
        quint8 all = 0;
        for (qint64 i = 0; i < count; ++i) {
            const double f = (plane[0] * x[i] + plane[1] * y[i]) + plane[2] * z[i] + plane[3];
            values[i] = f;
            sides[i] = quint8((f <= 0.0 ? 1 : 0) | (f >= 0.0 ? 2 : 0));
            all |= sides[i];
        }
        return all;
    }
    SLaneMask all = {0, 0, 0, 0};
    qint64 i = 0;
    for (; i + 4 <= count; i += 4)
        planeValuesOfFour(x, y, z, i, plane, values, sides, all);
    // The last points with some before them again (the same values).
    if (i < count)
        planeValuesOfFour(x, y, z, count - 4, plane, values, sides, all);
    return quint8(all[0] | all[1] | all[2] | all[3]);
}

#ifdef ORVEL_PLANE_CUT_AVX2
__attribute__((target("avx2"))) quint8 planeValuesOfRowAvx2(const double* x, const double* y, const double* z,
                                                            qint64 count, const double* plane, double* values,
                                                            quint8* sides)
{
    return planeValuesOfRowIn(x, y, z, count, plane, values, sides);
}
#endif

quint8 planeValuesOfRowPlain(const double* x, const double* y, const double* z, qint64 count, const double* plane,
                             double* values, quint8* sides)
{
    return planeValuesOfRowIn(x, y, z, count, plane, values, sides);
}

using PlaneValuesOfRow = quint8 (*)(const double*, const double*, const double*, qint64, const double*, double*,
                                    quint8*);

// The plane values of a row the way this processor works them out fastest.
PlaneValuesOfRow planeValuesOfRow()
{
#ifdef ORVEL_PLANE_CUT_AVX2
    if (__builtin_cpu_supports("avx2"))
        return planeValuesOfRowAvx2;
#endif
    return planeValuesOfRowPlain;
}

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

// Replaces an output by one of size elements whose first keep elements are
// the old ones and whose others are left unwritten: the threads of a cut
// write them, so their pages are first touched there, spread over the
// threads, and only once. An eighth more room is left past them, so that
// the next cut of a sweep, a little larger, fits as well.
template <class T>
void growOutputUnwritten(QVector<T>& values, qint64 keep, qint64 size)
{
    const qint64 room = std::min<qint64>(size + size / 8, std::numeric_limits<int>::max());
    CVectorStorage::grow(values, keep, size, room);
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

// The points of one brick being cut and their plane values, I fastest.
struct SBrickPoints
{
    IVector3D lower{0, 0, 0};
    IVector3D size{0, 0, 0};
    std::vector<DVector3D> points;
    std::vector<double> values;
    // Per point, whether its value is at most 0 (1) and at least 0 (2).
    std::vector<quint8> sides;
    // Per point, the sides of the cell whose first corner it is: those of
    // its corners together (for the points that are a cell's first corner),
    // after as much room for a step of working them out.
    std::vector<quint8> cellSides;

    qint64 bytes() const
    {
        return qint64(points.capacity() * sizeof(DVector3D) + values.capacity() * sizeof(double) + sides.capacity()
                      + cellSides.capacity());
    }
};

// The cells of a brick in the order the recursive cut visits them, as
// offsets from the brick's first point. The order follows from the brick's
// extent alone (a box is halved at lower + extent / 2 along its longest
// side), so the bricks of one shape share it.
struct SCellOrder
{
    struct SCell
    {
        quint16 di, dj, dk;
        // The place of the cell's first corner among the brick's points.
        quint32 at;
    };
    IVector3D extent{0, 0, 0};
    std::vector<SCell> cells;

    // The recursion of the cut over the box lower..upper of the brick,
    // noting the cells its scans visit.
    void follow(const IVector3D& lower, const IVector3D& upper)
    {
        if (upper == lower)
            return;
        const IVector3D e = upper - lower;
        if (e.x == 1 || e.y == 1 || e.z == 1) {
            qint64 last[3];
            for (int a = 0; a < 3; ++a)
                last[a] = e[a] >= 1 ? upper[a] - 1 : lower[a];
            for (qint64 i = lower.x; i <= last[0]; ++i)
                for (qint64 j = lower.y; j <= last[1]; ++j)
                    for (qint64 k = lower.z; k <= last[2]; ++k)
                        cells.push_back(SCell{quint16(i), quint16(j), quint16(k),
                                              quint32(i + (extent.x + 1) * (j + (extent.y + 1) * k))});
            return;
        }
        IVector3D firstUpper;
        IVector3D secondLower;
        CCutBricks::halve(lower, upper, firstUpper, secondLower);
        follow(lower, firstUpper);
        follow(secondLower, upper);
    }
};

// A growing array of plain values whose new elements are left unwritten
// until the caller writes them.
template <class T>
struct SGrowing
{
    // Storage of 2 MB and more comes on huge pages: a thread's scratch is
    // written once in a process's first cut, and fresh small pages are what
    // that cut would pay most for. Arrays on huge pages all start at the
    // same place in a page, so each array starts stagger elements into its
    // storage: arrays written side by side then fall in different cache
    // sets.
    struct SRelease
    {
        void operator()(T* values) const { CLargeArray::release(values); }
    };
    std::unique_ptr<T, SRelease> storage;
    T* values = nullptr;
    size_t size = 0;
    size_t capacity = 0;
    size_t stagger = 0;

    explicit SGrowing(size_t staggerElements = 0) : stagger(staggerElements) {}

    // Room for count more elements at the end: where they go. The slack
    // elements past them may be written over too; they stay outside.
    T* append(size_t count, size_t slack = 0)
    {
        if (size + count + slack > capacity)
            reserve(std::max<size_t>({2 * capacity, size + count + slack, 1024}));
        T* at = values + size;
        size += count;
        return at;
    }
    const T* data() const { return values; }
    // Room for count elements in all.
    void reserve(size_t count)
    {
        if (count <= capacity)
            return;
        const size_t room = storageFor(count);
        std::unique_ptr<T, SRelease> larger(CLargeArray::allocate<T>(qint64(room)));
        if (!larger)
            throw std::bad_alloc();
        T* const start = larger.get() + stagger;
        if (size > 0)
            std::memcpy(start, values, size * sizeof(T));
        storage = std::move(larger);
        values = start;
        // Huge-page storage is whole huge pages: all of it is room.
        capacity = room - stagger;
    }
    // The elements of the storage made for count elements: from a huge
    // page on, whole huge pages (fewer faults for at most one page more),
    // all of which is room. Smaller arrays are not promoted to a huge page:
    // seven arrays a thread would then hold several times the cut's output.
    size_t storageFor(size_t count) const
    {
        const size_t room = count + stagger;
        return CLargeArray::allocatedBytes(room * sizeof(T)) / sizeof(T);
    }
    qint64 bytes() const { return storage ? qint64((capacity + stagger) * sizeof(T)) : 0; }
    // Whether storage for twice what is used would be smaller.
    bool roomy() const { return storage && storageFor(2 * size + 1024) < capacity + stagger; }
    // Frees the room when it is roomy.
    void trim()
    {
        if (roomy()) {
            storage.reset();
            values = nullptr;
            size = capacity = 0;
        }
    }
};

// What one thread of a brick cut writes before the cut's outputs are sized:
// the cells' points (numbered from the first the thread wrote), their edge
// ends and factors, the point list entries, triangles, and polygons as
// their size followed by their numbers.
struct SCutOutput
{
    // Each array some cache lines further into its storage than the one
    // before.
    SGrowing<double> points{0};
    SGrowing<qint64> first{40};
    SGrowing<qint64> second{80};
    SGrowing<double> factors{120};
    SGrowing<qint64> list{160};
    SGrowing<qint64> triangles{200};
    SGrowing<qint64> polygons{240};
    qint64 polygonCount = 0;

    // The room past the end a cell's cut may write into.
    static constexpr size_t kCellRoom = SCellCut::kMost;

    qint64 pointCount() const { return qint64(factors.size); }
    // Room for about pointsMore more points and what the cells of that many
    // give.
    void reserveMore(size_t pointsMore)
    {
        // A cut cell has some four points and two triangles.
        const size_t cells = pointsMore / 4 + 1;
        points.reserve(points.size + 3 * (pointsMore + kCellRoom));
        first.reserve(first.size + 3 * (pointsMore + kCellRoom));
        second.reserve(second.size + 3 * (pointsMore + kCellRoom));
        factors.reserve(factors.size + pointsMore + kCellRoom);
        list.reserve(list.size + pointsMore / 2);
        triangles.reserve(triangles.size + 3 * 2 * cells);
        polygons.reserve(polygons.size + 5 * cells);
    }
    // Appends the cut cell whose points a cutter has just written past the
    // end of the point arrays (see SScratchCell) as the cut appends a cell
    // to its outputs: its points, their list entries, the fan of triangles
    // of its polygon (ordered about the plane normal when it has more than
    // three points) and the polygon. A cell of four, five or six points
    // (most cut cells) has its room made and is ordered with the next three
    // cells of as many points, or by finish().
    template <class Cell>
    void addWritten(const Cell& cell, const double* plane)
    {
        const qint64 firstPoint = pointCount();
        const size_t count = size_t(cell.count);
        points.size += 3 * count;
        first.size += 3 * count;
        second.size += 3 * count;
        factors.size += count;
        for (int m = 0; m < cell.count; ++m)
            if (cell.enters[m])
                *list.append(1) = firstPoint + m;
        if (cell.count < 3)
            return;
        ++polygonCount;
        if (cell.count >= 4 && cell.count <= 6) {
            SWaiting& waiting = m_waiting[cell.count - 4];
            SWaitingCell& at = waiting.cells[waiting.count++];
            at.point = firstPoint;
            at.triangle = qint64(triangles.size);
            at.polygon = qint64(polygons.size);
            triangles.append(3 * (count - 2));
            *polygons.append(count + 1) = cell.count;
            if (waiting.count == 4) {
                switch (cell.count) {
                case 4: orderWaiting<4>(plane); break;
                case 5: orderWaiting<5>(plane); break;
                default: orderWaiting<6>(plane); break;
                }
            }
            return;
        }
        qint64* const t = triangles.append(3 * (count - 2));
        qint64* const polygon = polygons.append(count + 1);
        *polygon = cell.count;
        if (cell.count == 3) {
            t[0] = polygon[1] = firstPoint;
            t[1] = polygon[2] = firstPoint + 1;
            t[2] = polygon[3] = firstPoint + 2;
            return;
        }
        qint64 order[SCellCut::kMost];
        CPlaneCut::orderPolygon(points.values + 3 * firstPoint, 0, cell.count, plane, order);
        writeOrdered(SCellPlaces{firstPoint, t, polygon + 1}, order, cell.count);
    }
    // Orders the cells still waiting: the outputs then hold all the cells
    // added.
    void finish(const double* plane)
    {
        for (int n = 0; n < 3; ++n) {
            SWaiting& waiting = m_waiting[n];
            for (int c = 0; c < waiting.count; ++c) {
                qint64 order[6];
                CPlaneCut::orderPolygon(points.values + 3 * waiting.cells[c].point, 0, n + 4, plane, order);
                writeOrdered(placesOf(waiting.cells[c]), order, n + 4);
            }
            waiting.count = 0;
        }
    }
    // Cells of four, five or six points waiting to be ordered four at a
    // time: where their points start and where their triangles and
    // polygon go (places, as the arrays may move when they grow).
    struct SWaitingCell
    {
        qint64 point, triangle, polygon;
    };
    struct SWaiting
    {
        SWaitingCell cells[4];
        int count = 0;
    };
    SWaiting m_waiting[3];

    SCellPlaces placesOf(const SWaitingCell& cell)
    {
        return SCellPlaces{cell.point, triangles.values + cell.triangle, polygons.values + cell.polygon + 1};
    }
    template <int N>
    void orderWaiting(const double* plane)
    {
        SWaiting& waiting = m_waiting[N - 4];
        const double* xyz[4];
        SCellPlaces places[4];
        for (int c = 0; c < 4; ++c) {
            xyz[c] = points.values + 3 * waiting.cells[c].point;
            places[c] = placesOf(waiting.cells[c]);
        }
        orderCells<N>(xyz, plane, places);
        waiting.count = 0;
    }

    void trim()
    {
        for (SGrowing<double>* v : {&points, &factors})
            v->trim();
        for (SGrowing<qint64>* v : {&first, &second, &list, &triangles, &polygons})
            v->trim();
    }
    bool roomy() const
    {
        return points.roomy() || factors.roomy() || first.roomy() || second.roomy() || list.roomy()
               || triangles.roomy() || polygons.roomy();
    }
    void clear()
    {
        for (SGrowing<double>* v : {&points, &factors})
            v->size = 0;
        for (SGrowing<qint64>* v : {&first, &second, &list, &triangles, &polygons})
            v->size = 0;
        polygonCount = 0;
        for (SWaiting& waiting : m_waiting)
            waiting.count = 0;
    }
    qint64 bytes() const
    {
        return points.bytes() + factors.bytes() + first.bytes() + second.bytes() + list.bytes() + triangles.bytes()
             + polygons.bytes();
    }
};

// The cut points of one cell as SCellCut holds them, written straight past
// the end of a thread's scratch (its room made first); the scratch takes
// them as the cell's with SCutOutput::addWritten.
struct SScratchCell
{
    int count = 0;
    double* points;
    qint64* first;
    qint64* second;
    double* factors;
    bool enters[SCellCut::kMost];

    explicit SScratchCell(SCutOutput& out)
        : points(out.points.append(0, 3 * SCutOutput::kCellRoom)),
          first(out.first.append(0, 3 * SCutOutput::kCellRoom)),
          second(out.second.append(0, 3 * SCutOutput::kCellRoom)),
          factors(out.factors.append(0, SCutOutput::kCellRoom))
    {
    }
    bool holds(const DVector3D& p) const
    {
        for (int m = 0; m < count; ++m) {
            if (points[3 * m] == p.x && points[3 * m + 1] == p.y && points[3 * m + 2] == p.z)
                return true;
        }
        return false;
    }
    void add(const DVector3D& p, const IVector3D& a, const IVector3D& b, double t, bool entersList)
    {
        for (int c = 0; c < 3; ++c) {
            points[3 * count + c] = p[c];
            first[3 * count + c] = a[c];
            second[3 * count + c] = b[c];
        }
        factors[count] = t;
        enters[count] = entersList;
        ++count;
    }
};

// What one thread of a parallel cut keeps between its two passes: the cells
// that give cut points, in the order it met them (a cut by boxes), or what
// the bricks it cut gave (a cut by bricks).
struct SCutScratch
{
    std::vector<SCutCell> cells;
    SCutOutput out;
    SBrickPoints brick;
    // The bytes of it on the memory manager's account.
    qint64 accounted = 0;

    // Empty again, its memory kept.
    void reset()
    {
        cells.clear();
        out.clear();
    }
    // What the scratch holds beyond twice what its cuts used is freed once
    // that has been so for kPatience cuts in a row: a thread that did most
    // of one cut keeps no more than its next shares need, while a sweep,
    // whose cuts shrink and grow again as the plane crosses the block, keeps
    // what its larger cuts want instead of growing it again in fresh memory
    // (faulted in page by page) a few frames later.
    static constexpr int kPatience = 16;
    int roomyCuts = 0;
    void trim()
    {
        if (!(cells.capacity() > 2 * cells.size() + 1024 || out.roomy())) {
            roomyCuts = 0;
            return;
        }
        if (++roomyCuts < kPatience)
            return;
        roomyCuts = 0;
        if (cells.capacity() > 2 * cells.size() + 1024)
            std::vector<SCutCell>().swap(cells);
        out.trim();
    }
    qint64 bytes() const { return qint64(cells.capacity() * sizeof(SCutCell)) + out.bytes() + brick.bytes(); }
};

// The share of one brick of a parallel cut: the thread that cut it, where
// its output starts in that thread's scratch and what it gave.
struct SBrickShare
{
    int worker = 0;
    qint64 pointFrom = 0, listFrom = 0, triangleFrom = 0, polygonFrom = 0;
    qint64 points = 0, list = 0, triangles = 0, polygons = 0;
    qint64 pointAt = 0, listAt = 0, triangleAt = 0, polygonAt = 0;
};

// A run of bricks of a parallel cut: its share, how far its thread has
// got with it (cut, and then either only counted or placed: where it goes
// in the outputs known), and whether it waits in the thread's scratch to
// be copied once all runs are cut.
struct SRunShare
{
    static constexpr int kCutting = 0;
    static constexpr int kCounted = 1;
    static constexpr int kPlaced = 2;
    SBrickShare share;
    std::atomic<int> state{kCutting};
    bool kept = false;
};

// The ends of the room the outputs of a cut have: points, point list
// entries, triangles and polygons.
struct SOutputRoom
{
    qint64 points = 0, list = 0, triangles = 0, polygons = 0;
};

// The polygons of a cut by bricks past those the list held before it: room
// of empty polygons, each filled by the thread that copies its polygon, and
// the list cut back to the polygons the cut gave once all of them stand.
// (Slots left unconstructed, first touched by the copying threads, saved
// nothing measurable: the list holds a pointer a polygon.)
class CPolygonSlots
{
public:
    // Room for room polygons in all.
    static void open(QVector<QVector<qint64>>& polygons, qint64 room)
    {
        if (room > std::numeric_limits<int>::max())
            throw std::bad_alloc();
        if (room > polygons.size())
            polygons.resize(int(room));
    }
    // The list ends after count polygons.
    static void close(QVector<QVector<qint64>>& polygons, qint64 count)
    {
        polygons.resize(int(count));
    }
};

// The huge pages of the fresh outputs of a cut by bricks that the cut may
// fill only in part. A fresh output has huge pages advised for all its
// room, of which the cut writes some part: the huge page where its writes
// end would be zeroed whole, up to 2 MB of fresh memory for a few bytes.
// So each huge page of such a room is decided just before the first copy
// that reaches it, from how far the copies have got by then: from the
// first the cut is not expected to fill on, the room takes small pages.
class CTailPages
{
public:
    enum EArray { kPoints, kFirstEnds, kSecondEnds, kFactors, kList, kTriangles, kArrays };

    // Follows array a, fresh storage of capacity elements of bytes each
    // from values, into which the cut writes from element base on.
    void follow(EArray a, const void* values, size_t bytes, qint64 base, qint64 capacity)
    {
        constexpr size_t huge = CLargeArray::kHugePage;
        SArray& array = m_arrays[a];
        // The whole huge pages inside the storage (those at its ends are
        // shared with the blocks beside it).
        const uintptr_t start = reinterpret_cast<uintptr_t>(values);
        const size_t span = size_t(capacity) * bytes;
        if (!values || span < 2 * huge || start > UINTPTR_MAX - span)
            return;
        array.values = start;
        array.bytes = bytes;
        array.base = base;
        array.end = (start + span) / huge * huge;
        // The huge page the cut's first element lies in holds the elements
        // kept before it, if any.
        array.decided.store((start + size_t(base) * bytes + huge - 1) / huge * huge, std::memory_order_relaxed);
        array.followed = true;
    }
    // Before a copy of run r of runs writes array a up to element end (the
    // runs' writes all reach it this way).
    void reach(EArray a, qint64 end, size_t r, size_t runs)
    {
        SArray& array = m_arrays[a];
        if (!array.followed)
            return;
        const uintptr_t at = array.values + size_t(end) * array.bytes;
        if (at <= array.decided.load(std::memory_order_acquire))
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        uintptr_t decided = array.decided.load(std::memory_order_relaxed);
        // Where the writes may end: this run's end, as the share of the
        // runs up to it, and then some, the more the fewer runs are done
        // (the runs differ). A huge page below that is taken whole.
        const double done = double(r + 1) / double(runs);
        const double expected = double(array.base) + double(end - array.base) / done * (1.5 - 0.5 * done);
        const uintptr_t expectedAt = array.values + uintptr_t(expected * double(array.bytes));
        while (decided < at && decided < array.end) {
            if (expectedAt < decided + CLargeArray::kHugePage) {
                CLargeArray::adviseSmallPages(reinterpret_cast<void*>(decided), array.end - decided);
                decided = array.end;
                break;
            }
            decided += CLargeArray::kHugePage;
        }
        array.decided.store(decided, std::memory_order_release);
    }
    // The outputs have moved to storage of their own (advised whole).
    void stop()
    {
        for (SArray& array : m_arrays)
            array.followed = false;
    }

private:
    struct SArray
    {
        uintptr_t values = 0;
        size_t bytes = 0;
        qint64 base = 0;
        uintptr_t end = 0;
        // The end of the huge pages decided (all of them from the first).
        std::atomic<uintptr_t> decided{0};
        bool followed = false;
    };
    std::mutex m_mutex;
    SArray m_arrays[kArrays];
};

// Polygons of a finished cut for a cut by bricks to write over: polygon p
// of the outputs may take recycled polygon p - first. When the outputs'
// list is the recycled list itself (inPlace), polygon p is written over
// where it stands.
struct SRecycled
{
    QVector<qint64>* polygons;
    qint64 count;
    qint64 first;
    bool inPlace;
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
// sweep, a new selectable) notes its cells or writes what its bricks give
// in memory it already has. What is kept is bounded: a few scratches, each
// at most about twice what its last cut used. Scratch counts against the
// memory limit from when it grows until it is freed.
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
        scratch->trim();
        scratch->reset();
        account(*scratch);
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

// The polygons of a cut its owner has finished with, kept for the next cut
// of bricks to write its polygons into (each one no other list shares, with
// room enough), so that a sweep's frames neither allocate nor free them.
// One list is kept; a cut takes it whole for its second pass.
class CPolygonRecycler
{
public:
    static CPolygonRecycler& instance()
    {
        static CPolygonRecycler recycler;
        return recycler;
    }
    // Keeps polygons (leaving the argument empty); the list kept before is
    // freed here, outside the lock.
    void keep(QVector<QVector<qint64>>& polygons)
    {
        QVector<QVector<qint64>> old;
        old.swap(polygons);
        if (!old.isDetached())
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_kept.swap(old);
    }
    QVector<QVector<qint64>> take()
    {
        QVector<QVector<qint64>> taken;
        std::lock_guard<std::mutex> lock(m_mutex);
        taken.swap(m_kept);
        return taken;
    }

private:
    std::mutex m_mutex;
    QVector<QVector<qint64>> m_kept;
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


// The twelve edges, those along I first, then J, then K; along each axis
// in the order of the other two offsets, the lower axis first. An edge
// joins corner a (c = 4 di + 2 dj + dk) to b, one step along; it enters
// the point list when it lies on the cell's upper side or the whole
// box's lower face along both axes across it.
struct SEdge
{
    int a, b;
    int first, second;   // the axes across the edge
    int upperFirst, upperSecond;   // its offsets along them
};
constexpr SEdge kEdges[12] = {
    {0, 4, 1, 2, 0, 0}, {1, 5, 1, 2, 0, 1}, {2, 6, 1, 2, 1, 0}, {3, 7, 1, 2, 1, 1},
    {0, 2, 0, 2, 0, 0}, {1, 3, 0, 2, 0, 1}, {4, 6, 0, 2, 1, 0}, {5, 7, 0, 2, 1, 1},
    {0, 1, 0, 1, 0, 0}, {2, 3, 0, 1, 0, 1}, {4, 5, 0, 1, 1, 0}, {6, 7, 0, 1, 1, 1},
};
// The edges cut in a cell whose corners lie off the plane, by which of
// them lie above it (bit c for corner c): those whose ends differ, with
// their ends. Past the cut edges, up to a multiple of four, the first one
// again (so that they can be taken four at a time).
struct SEdgeCase
{
    quint8 count;
    quint8 edges[12];
    quint8 a[12];
    quint8 b[12];
};
struct SEdgeCases
{
    SEdgeCase cases[256];
    constexpr SEdgeCases() : cases{}
    {
        for (unsigned above = 0; above < 256; ++above) {
            SEdgeCase& cut = cases[above];
            cut.count = 0;
            for (int e = 0; e < 12; ++e)
                if (((above >> kEdges[e].a) & 1u) != ((above >> kEdges[e].b) & 1u))
                    cut.edges[cut.count++] = quint8(e);
            for (int e = cut.count; e < 12; ++e)
                cut.edges[e] = cut.edges[0];
            for (int e = 0; e < 12; ++e) {
                cut.a[e] = quint8(kEdges[cut.edges[e]].a);
                cut.b[e] = quint8(kEdges[cut.edges[e]].b);
            }
        }
    }
};
constexpr SEdgeCases kEdgeCases{};

// The edges of a cell whose points enter the point list (bit e for edge e),
// by whether the cell lies on the whole box's lowest layer along I, J and K
// (bits 0, 1 and 2).
struct SEnteringEdges
{
    unsigned masks[8];
    constexpr SEnteringEdges() : masks{}
    {
        for (unsigned lowest = 0; lowest < 8; ++lowest)
            for (int e = 0; e < 12; ++e) {
                const SEdge& edge = kEdges[e];
                if ((edge.upperFirst == 1 || ((lowest >> edge.first) & 1u))
                    && (edge.upperSecond == 1 || ((lowest >> edge.second) & 1u)))
                    masks[lowest] |= 1u << e;
            }
    }
};
constexpr SEnteringEdges kEnteringEdges{};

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
        if (extent.x == 1 || extent.y == 1 || extent.z == 1)
            return scan(lower, upper);
        if (!m_brick && !reaches(lower, upper))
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
        if (m_bricks)
            return cutBricks(threads);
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
        growOutputsBy(pointTotal, listTotal, triangleTotal, polygonTotal);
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

    // The cut by the kept bricks: the bricks the plane may cross, each
    // read once and cut as the recursion cuts it, on several threads when
    // there are enough of them. Each thread cuts an even share of them into
    // its own scratch; the outputs then grow once, and each thread copies what
    // its bricks gave to their places, the point numbers moved by where
    // the brick's points land. The result is the recursive cut's.
    qint64 cutBricks(unsigned threads)
    {
        std::vector<qint32> reached;
        m_bricks->reached(m_plane, reached);
        if (reached.empty())
            return 0;
        const qint64 before = m_count;
        // A thread's share is at least a few bricks.
        constexpr size_t kLeastShare = 8;
        const int workerCount = int(std::min<size_t>(threads, (reached.size() + kLeastShare - 1) / kLeastShare));
        m_cellOrders = cellOrders(*m_bricks, reached);
        m_orders = &m_cellOrders;
        if (workerCount < 2 || !m_reader.readsArrays()) {
            SBrickPoints brick;
            for (qint32 n : reached)
                cutBrick(m_bricks->node(n), brick);
            return m_count - before;
        }

        // The outputs get room for what the cut is expected to give before
        // it starts: the room they have when it is enough for about half of
        // it (a repeated cut), otherwise fresh storage left unwritten. A
        // plane crosses about a brick's side in cells, each giving some four
        // points (and a thin brick gives fewer than it has points).
        const double brickPoints = double(m_bricks->largestBrickPoints());
        const double side = std::cbrt(brickPoints);
        const qint64 expected = qint64(std::min(4.0 * side * side, brickPoints) * double(reached.size())) + 64;
        const qint64 polygonsBefore = m_polygons.size();
        const qint64 trianglesBefore = m_triangles.size();
        try {
            // Polygons a finished cut left are written over where they fit:
            // into an empty list, in the recycled list itself.
            QVector<QVector<qint64>> recycled = CPolygonRecycler::instance().take();
            const qint64 recycledCount = recycled.size();
            const bool inPlace = polygonsBefore == 0 && recycledCount > 0 && recycled.isDetached();
            if (inPlace)
                m_polygons.swap(recycled);
            CTailPages tails;
            SOutputRoom room = makeRoom(expected, trianglesBefore, polygonsBefore, tails);
            IVector3D* triangleData = m_triangles.data();
            QVector<qint64>* polygonData = m_polygons.data();
            const SRecycled reuse{inPlace ? polygonData : recycled.isEmpty() ? nullptr : recycled.data(),
                                  recycledCount, polygonsBefore, inPlace};
            const size_t run =
                std::max<size_t>(kLeastShare, reached.size() / (size_t(workerCount) * kRunsPerThread));
            const size_t runCount = (reached.size() + run - 1) / run;
            std::vector<SRunShare> runs(runCount);
            return cutRuns(reached, workerCount, expected, run, runs, room, trianglesBefore, polygonsBefore,
                           triangleData, polygonData, reuse, tails);
        } catch (...) {
            // The list keeps the polygons it held before.
            m_polygons.resize(int(polygonsBefore));
            throw;
        }
    }

private:
    // The cut of the reached bricks by runs on workerCount threads into the
    // outputs' room (see cutBricks).
    qint64 cutRuns(const std::vector<qint32>& reached, int workerCount, qint64 expected, size_t run,
                   std::vector<SRunShare>& runs, SOutputRoom& room, qint64 trianglesBefore, qint64 polygonsBefore,
                   IVector3D* triangleData, QVector<qint64>* polygonData, SRecycled reuse, CTailPages& tails)
    {
        const size_t runCount = runs.size();

        // The threads take runs of bricks in turn, so that a thread the
        // system holds back leaves its bricks to the others. A thread cuts
        // a run into its scratch, where it stays in cache, and finds where
        // the run goes from the runs before it: from the first before it
        // whose place is known, adding the counts of those between. Once
        // all of them have been cut, a run that fits the room is copied to
        // its place, and the scratch is used again when nothing in it waits;
        // a run that does not fit stays in the scratch until all runs are
        // cut and the room has grown.
        SScratchLease lease(static_cast<size_t>(workerCount));
        // A scratch holds a thread's runs while the runs before them are
        // still being cut (a thread the system holds back makes others
        // wait), and is used again from its start once they have gone out:
        // room for what a few runs are expected to give, so that it seldom
        // grows by copying. Room for a thread's whole share would take a
        // huge page of fresh memory for each of its arrays, of which a cut
        // writes a small part.
        const size_t perRun = size_t(expected) / runCount + 1;
        for (const auto& scratch : lease.outputs)
            scratch->out.reserveMore(std::min(size_t(expected) / size_t(workerCount), kReservedRuns * perRun) + 1);
        SBrickShare base;
        base.pointAt = m_count;
        base.listAt = m_listCount;
        base.triangleAt = trianglesBefore;
        base.polygonAt = polygonsBefore;
        std::atomic<size_t> nextRun{0};
        CWorkerThreads::run(workerCount, [&](int worker) {
            SCutScratch& scratch = *lease.outputs[size_t(worker)];
            SCutOutput& out = scratch.out;
            CBlockCut part(*this, out);
            std::vector<size_t> pending;
            bool keptHere = false;
            for (size_t r = nextRun++; r < runCount; r = nextRun++) {
                const size_t first = r * run;
                const size_t last = std::min(reached.size(), first + run);
                SBrickShare& share = runs[r].share;
                share.worker = worker;
                share.pointFrom = out.pointCount();
                share.listFrom = qint64(out.list.size);
                share.triangleFrom = qint64(out.triangles.size);
                share.polygonFrom = qint64(out.polygons.size);
                const qint64 polygonCountBefore = out.polygonCount;
                for (size_t b = first; b < last; ++b) {
                    if (b + kPrefetchBricks < last)
                        part.prefetchBrick(m_bricks->node(reached[b + kPrefetchBricks]));
                    part.cutBrick(m_bricks->node(reached[b]), scratch.brick);
                }
                out.finish(m_plane);
                share.points = out.pointCount() - share.pointFrom;
                share.list = qint64(out.list.size) - share.listFrom;
                share.triangles = (qint64(out.triangles.size) - share.triangleFrom) / 3;
                share.polygons = out.polygonCount - polygonCountBefore;
                runs[r].state.store(SRunShare::kCounted, std::memory_order_release);
                pending.push_back(r);
                // This thread's runs waiting in its scratch, in order, go
                // out as soon as their places are known.
                size_t done = 0;
                for (; done < pending.size() && place(runs, pending[done], base); ++done) {
                    SRunShare& waiting = runs[pending[done]];
                    waiting.state.store(SRunShare::kPlaced, std::memory_order_release);
                    const SBrickShare& placed = waiting.share;
                    if (placed.pointAt + placed.points > room.points || placed.listAt + placed.list > room.list
                        || placed.triangleAt + placed.triangles > room.triangles
                        || placed.polygonAt + placed.polygons > room.polygons) {
                        waiting.kept = keptHere = true;
                    } else if (placed.points > 0) {
                        reach(tails, placed, pending[done], runCount);
                        copyBrick(out, placed, triangleData, polygonData, reuse);
                    }
                }
                pending.erase(pending.begin(), pending.begin() + long(done));
                // The scratch is used again once nothing in it waits.
                if (pending.empty() && !keptHere)
                    out.clear();
            }
            for (size_t r : pending)
                runs[r].kept = true;
        });
        for (const auto& scratch : lease.outputs)
            CCutScratchPool::account(*scratch);

        // The places of all runs, and room for all of them.
        SBrickShare at = base;
        bool anyKept = false;
        for (SRunShare& r : runs) {
            r.share.pointAt = at.pointAt;
            r.share.listAt = at.listAt;
            r.share.triangleAt = at.triangleAt;
            r.share.polygonAt = at.polygonAt;
            at.pointAt += r.share.points;
            at.listAt += r.share.list;
            at.triangleAt += r.share.triangles;
            at.polygonAt += r.share.polygons;
            anyKept = anyKept || (r.kept && r.share.points > 0);
        }
        if (at.pointAt > room.points || at.listAt > room.list || at.triangleAt > room.triangles
            || at.polygonAt > room.polygons) {
            growRoom(room, at.pointAt, at.listAt, at.triangleAt, at.polygonAt);
            tails.stop();
            triangleData = m_triangles.data();
            polygonData = m_polygons.data();
            if (reuse.inPlace)
                reuse.polygons = polygonData;
        }
        if (anyKept) {
            CWorkerThreads::run(workerCount, [&](int worker) {
                const SCutOutput& out = lease.outputs[size_t(worker)]->out;
                for (size_t n = 0; n < runCount; ++n) {
                    SRunShare& r = runs[n];
                    if (r.kept && r.share.worker == worker && r.share.points > 0) {
                        reach(tails, r.share, n, runCount);
                        copyBrick(out, r.share, triangleData, polygonData, reuse);
                    }
                }
            });
        }
        // The triangles and polygons end where the cut's do.
        m_triangles.resize(int(at.triangleAt));
        CPolygonSlots::close(m_polygons, at.polygonAt);
        const qint64 pointTotal = at.pointAt - m_count;
        m_count = at.pointAt;
        m_listCount = at.listAt;
        return pointTotal;
    }

private:
    // Where run r of a cut by bricks goes, from the runs before it: false
    // while one of them is still being cut. base holds where the first run
    // goes.
    static bool place(std::vector<SRunShare>& runs, size_t r, const SBrickShare& base)
    {
        qint64 points = 0, list = 0, triangles = 0, polygons = 0;
        const SBrickShare* from = &base;
        for (size_t q = r; q-- > 0;) {
            const int state = runs[q].state.load(std::memory_order_acquire);
            if (state == SRunShare::kCutting)
                return false;
            const SBrickShare& before = runs[q].share;
            points += before.points;
            list += before.list;
            triangles += before.triangles;
            polygons += before.polygons;
            if (state == SRunShare::kPlaced) {
                from = &before;
                break;
            }
        }
        SBrickShare& share = runs[r].share;
        share.pointAt = from->pointAt + points;
        share.listAt = from->listAt + list;
        share.triangleAt = from->triangleAt + triangles;
        share.polygonAt = from->polygonAt + polygons;
        return true;
    }

    // Gives values (the first keep elements written) room up to at least
    // least elements: the storage it has when that is enough, all of it,
    // else new storage of wanted elements; returns the size it then has,
    // none of it written past keep.
    template <class T>
    static qint64 roomFor(QVector<T>& values, qint64 keep, qint64 least, qint64 wanted)
    {
        const qint64 size = std::max<qint64>(values.size(), values.capacity());
        if (size >= least && CVectorStorage::extendInPlace(values, size))
            return size;
        if (values.size() >= least)
            return values.size();
        growOutputUnwritten(values, keep, std::max(least, wanted));
        return values.size();
    }

    // Gives the outputs room for about expected more points and what their
    // cells give, triangles and polygons past the given counts.
    SOutputRoom makeRoom(qint64 expected, qint64 trianglesBefore, qint64 polygonsBefore, CTailPages& tails)
    {
        SOutputRoom room;
        const void* const before[CTailPages::kArrays] = {m_points.constData(), m_firstEnds.constData(),
                                                         m_secondEnds.constData(), m_factors.constData(),
                                                         m_edgePointList.constData(), m_triangles.constData()};
        // The four point arrays share their room: what they all have, or
        // new storage for all of them.
        qint64 have = std::numeric_limits<qint64>::max();
        for (qint64 size : {roomOf(m_points), roomOf(m_firstEnds), roomOf(m_secondEnds), roomOf(m_factors)})
            have = std::min(have, size);
        if (have < m_count + expected / 2)
            have = m_count + expected;
        have = std::min<qint64>(have, std::numeric_limits<int>::max());
        room.points = std::min({roomFor(m_points, m_count, have, have), roomFor(m_firstEnds, m_count, have, have),
                                roomFor(m_secondEnds, m_count, have, have), roomFor(m_factors, m_count, have, have)});
        m_capacity = room.points;
        takePointPositions();
        // The rest as the points' room suggests: a cell of n points has n - 2
        // triangles, and some of its points enter the list.
        const qint64 likely = room.points - m_count;
        room.list = roomFor(m_edgePointList, m_listCount, m_listCount + likely / 4, m_listCount + likely / 2);
        m_listCapacity = room.list;
        takeListPositions();
        room.triangles = roomFor(m_triangles, trianglesBefore, trianglesBefore + likely / 2,
                                 trianglesBefore + 3 * likely / 4);
        room.polygons = std::min<qint64>(polygonsBefore + likely / 3, std::numeric_limits<int>::max());
        CPolygonSlots::open(m_polygons, room.polygons);
        // The outputs that have fresh storage.
        auto follow = [&](CTailPages::EArray a, const auto& values, qint64 base) {
            if (values.constData() != before[a])
                tails.follow(a, values.constData(), sizeof(values.constData()[0]), base, values.capacity());
        };
        follow(CTailPages::kPoints, m_points, m_count);
        follow(CTailPages::kFirstEnds, m_firstEnds, m_count);
        follow(CTailPages::kSecondEnds, m_secondEnds, m_count);
        follow(CTailPages::kFactors, m_factors, m_count);
        follow(CTailPages::kList, m_edgePointList, m_listCount);
        follow(CTailPages::kTriangles, m_triangles, trianglesBefore);
        return room;
    }

    // The room a point array can be given in place.
    template <class T>
    static qint64 roomOf(const QVector<T>& values)
    {
        return values.isDetached() ? std::max(values.size(), values.capacity()) : values.size();
    }

    // Grows the room of the outputs to the given ends where it is short,
    // keeping all that is in it.
    void growRoom(SOutputRoom& room, qint64 points, qint64 list, qint64 triangles, qint64 polygons)
    {
        if (points > room.points) {
            growOutputUnwritten(m_points, room.points, points);
            growOutputUnwritten(m_firstEnds, room.points, points);
            growOutputUnwritten(m_secondEnds, room.points, points);
            growOutputUnwritten(m_factors, room.points, points);
            room.points = m_capacity = points;
            takePointPositions();
        }
        if (list > room.list) {
            growOutputUnwritten(m_edgePointList, room.list, list);
            room.list = m_listCapacity = list;
            takeListPositions();
        }
        if (triangles > room.triangles) {
            growOutputUnwritten(m_triangles, room.triangles, triangles);
            room.triangles = triangles;
        }
        if (polygons > room.polygons) {
            CPolygonSlots::open(m_polygons, polygons);
            room.polygons = polygons;
        }
    }

    // Boxes of at least this many points are cut on several threads.
    static constexpr qint64 kParallelPoints = 32 * 32 * 32;
    // The runs of bricks a thread of a brick cut takes, about.
    static constexpr size_t kRunsPerThread = 16;
    // The runs a thread's scratch has room for before a cut by bricks.
    static constexpr size_t kReservedRuns = 2;
    // Recursion levels run before the boxes are handed out: up to 2^5.
    static constexpr int kParallelDepth = 5;

    // A part of a parallel cut of the same block and plane that writes
    // none of the outputs: a first-pass cut by boxes notes into cells the
    // cells that give points and adds what they give to the share of the
    // box being cut; a cut of bricks writes what they give to out.
    CBlockCut(const CBlockCut& whole, std::vector<SCutCell>* cells, SCutOutput* out)
        : m_block(whole.m_block), m_source(whole.m_source), m_reader(whole.m_reader), m_plane(whole.m_plane),
          m_points(whole.m_points), m_firstEnds(whole.m_firstEnds), m_secondEnds(whole.m_secondEnds),
          m_factors(whole.m_factors), m_triangles(whole.m_triangles), m_polygons(whole.m_polygons),
          m_edgePointList(whole.m_edgePointList), m_capacity(whole.m_capacity), m_count(whole.m_count),
          m_listCapacity(whole.m_listCapacity), m_listCount(whole.m_listCount), m_pointData(whole.m_pointData),
          m_firstData(whole.m_firstData), m_secondData(whole.m_secondData), m_factorData(whole.m_factorData),
          m_listData(whole.m_listData), m_dimension(whole.m_dimension), m_offset(whole.m_offset),
          m_orders(whole.m_orders), m_cells(cells), m_out(out)
    {
        for (int a = 0; a < 3; ++a)
            m_wholeLower[a] = whole.m_wholeLower[a];
    }
    CBlockCut(const CBlockCut& whole, std::vector<SCutCell>& cells) : CBlockCut(whole, &cells, nullptr) {}
    CBlockCut(const CBlockCut& whole, SCutOutput& out) : CBlockCut(whole, nullptr, &out) {}

public:
    // Cuts by these bricks of the box from now on.
    void useBricks(const CCutBricks* bricks) { m_bricks = bricks; }

private:
    // Grows the outputs by the totals of a parallel cut: the points and
    // list entries past the counts, the triangles and polygons past the
    // vectors' ends. What is new is left for the cut's threads to write.
    void growOutputsBy(qint64 pointTotal, qint64 listTotal, qint64 triangleTotal, qint64 polygonTotal)
    {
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
    }

    // Reads the points of a brick with their plane values, then cuts it as
    // the recursion would, from them.
    void cutBrick(const CCutBricks::SNode& node, SBrickPoints& brick)
    {
        const IVector3D lower(node.lower[0], node.lower[1], node.lower[2]);
        const IVector3D upper(node.upper[0], node.upper[1], node.upper[2]);
        brick.lower = lower;
        brick.size = upper - lower + IVector3D(1, 1, 1);
        const size_t count = size_t(brick.size.x * brick.size.y * brick.size.z);
        brick.values.resize(count);
        brick.sides.resize(count);
        // The sides of all the brick's points together: a cell is cut only
        // when its corners have both, so a brick without both has no cut cell.
        quint8 sides = 0;
        const SCellOrder* order = orderOf(upper - lower, lower);
        if (const double* const* arrays = m_reader.doubleArrays()) {
            if (order) {
                // The cut cells' corners are read from the arrays, where
                // the brick's points were just read.
                if (readBrickValues(arrays, brick) != 3)
                    return;
                m_brick = &brick;
                m_cornerArrays = arrays;
                cutInOrder(*order, brick);
                m_cornerArrays = nullptr;
                m_brick = nullptr;
                return;
            }
        }
        brick.points.resize(count);
        if (const double* const* arrays = m_reader.doubleArrays())
            sides = readBrick(arrays, brick);
        else if (const float* const* floats = m_reader.floatArrays())
            sides = readBrick(floats, brick);
        else {
            size_t at = 0;
            for (qint64 k = lower.z; k <= upper.z; ++k)
                for (qint64 j = lower.y; j <= upper.y; ++j)
                    for (qint64 i = lower.x; i <= upper.x; ++i, ++at) {
                        m_reader.at(linearIndex(i, j, k), brick.points[at]);
                        brick.values[at] = value(brick.points[at]);
                        brick.sides[at] = sideOf(brick.values[at]);
                        sides |= brick.sides[at];
                    }
        }
        if (sides != 3)
            return;
        m_brick = &brick;
        if (order)
            cutInOrder(*order, brick);
        else
            cut(lower, upper);
        m_brick = nullptr;
    }

    // The cell order of a brick of the given extent whose first point is
    // lower, where one is kept.
    const SCellOrder* orderOf(const IVector3D& extent, const IVector3D& lower) const
    {
        if (!m_orders || lower.x < 0 || lower.y < 0 || lower.z < 0)
            return nullptr;
        for (const SCellOrder& order : *m_orders)
            if (order.extent == extent)
                return &order;
        return nullptr;
    }

    // The orders of the shapes of the bricks (up to a few shapes), for
    // the bricks' cuts to share.
    static std::vector<SCellOrder> cellOrders(const CCutBricks& bricks, const std::vector<qint32>& reached)
    {
        constexpr size_t kMostShapes = 16;
        std::vector<SCellOrder> orders;
        for (qint32 n : reached) {
            const CCutBricks::SNode& node = bricks.node(n);
            const IVector3D extent(node.upper[0] - node.lower[0], node.upper[1] - node.lower[1],
                                   node.upper[2] - node.lower[2]);
            if (std::max<qint64>(extent.x, 1) * std::max<qint64>(extent.y, 1) * std::max<qint64>(extent.z, 1)
                > CCutBricks::kBrickCells)
                continue;
            bool known = false;
            for (const SCellOrder& order : orders)
                known = known || order.extent == extent;
            if (known)
                continue;
            if (orders.size() == kMostShapes)
                break;
            orders.emplace_back();
            orders.back().extent = extent;
            orders.back().follow(IVector3D(0, 0, 0), extent);
        }
        return orders;
    }

    // Cuts the brick being cut cell by cell in the recursion's order.
    void cutInOrder(const SCellOrder& order, SBrickPoints& brick)
    {
        qint64 step[3];
        for (int a = 0; a < 3; ++a)
            step[a] = brick.size[a] > 1 ? 1 : 0;
        m_boxLower = brick.lower;
        m_boxSize = brick.size;
        m_boxPointData = m_cornerArrays ? nullptr : brick.points.data();
        m_boxValueData = brick.values.data();
        m_boxSideData = brick.sides.data();
        const qint64 row = brick.size.x;
        const qint64 layer = brick.size.x * brick.size.y;
        qint64 corners[8];
        for (int c = 0; c < 8; ++c) {
            corners[c] = ((c >> 2) & 1) * step[0] + row * ((c >> 1) & 1) * step[1] + layer * (c & 1) * step[2];
            m_gridCorners[c] = ((c >> 2) & 1) * step[0] + m_dimension.x * (((c >> 1) & 1) * step[1]
                                                                          + m_dimension.y * (c & 1) * step[2]);
            m_cornerSteps[c][0] = ((c >> 2) & 1) * step[0];
            m_cornerSteps[c][1] = ((c >> 1) & 1) * step[1];
            m_cornerSteps[c][2] = (c & 1) * step[2];
        }
        // The sides of every cell together, a step along I, J and K at a
        // time over all the brick's points (at the points that are no
        // cell's first corner they mean nothing).
        const size_t count = brick.sides.size();
        brick.cellSides.resize(2 * count);
        quint8* const across = brick.cellSides.data();
        quint8* const together = across + count;
        withNext(brick.sides.data(), together, count, size_t(step[0]));
        withNext(together, across, count, size_t(row * step[1]));
        withNext(across, together, count, size_t(layer * step[2]));
        for (const SCellOrder::SCell& cell : order.cells)
            if (together[cell.at] == 3)
                cutCell(brick.lower.x + cell.di, brick.lower.y + cell.dj, brick.lower.z + cell.dk, step, cell.at,
                        corners);
    }

    // to[p] = from[p] | from[p + stride] for the count bytes (from[p] where
    // that lies past the end).
    static void withNext(const quint8* __restrict from, quint8* __restrict to, size_t count, size_t stride)
    {
        const size_t paired = stride < count ? count - stride : 0;
        for (size_t p = 0; p < paired; ++p)
            to[p] = quint8(from[p] | from[p + stride]);
        for (size_t p = paired; p < count; ++p)
            to[p] = from[p];
    }

    // The rows of a brick's points are far apart in the arrays: the cut
    // asks for those of a brick a few ahead while it cuts one.
    static constexpr size_t kPrefetchBricks = 3;
    void prefetchBrick(const CCutBricks::SNode& node) const
    {
        const double* const* arrays = m_reader.doubleArrays();
        if (!arrays)
            return;
        const qint64 last = node.upper[0] - node.lower[0];
        for (qint64 k = node.lower[2]; k <= node.upper[2]; ++k)
            for (qint64 j = node.lower[1]; j <= node.upper[1]; ++j) {
                const qint64 row = linearIndex(node.lower[0], j, k);
                for (int a = 0; a < 3; ++a) {
                    __builtin_prefetch(arrays[a] + row);
                    __builtin_prefetch(arrays[a] + row + last);
                }
            }
    }

    // Reads the brick's points, their plane values and sides; returns the
    // sides of all of them together.
    template <class T>
    quint8 readBrick(const T* const* arrays, SBrickPoints& brick) const
    {
        quint8 all = 0;
        DVector3D* points = brick.points.data();
        double* values = brick.values.data();
        quint8* sides = brick.sides.data();
        const qint64 count = brick.size.x;
        for (qint64 k = brick.lower.z; k < brick.lower.z + brick.size.z; ++k)
            for (qint64 j = brick.lower.y; j < brick.lower.y + brick.size.y; ++j) {
                const qint64 row = linearIndex(brick.lower.x, j, k);
                const T* x = arrays[0] + row;
                const T* y = arrays[1] + row;
                const T* z = arrays[2] + row;
                for (qint64 i = 0; i < count; ++i) {
                    *points = DVector3D(double(x[i]), double(y[i]), double(z[i]));
                    const double f = value(*points++);
                    *values++ = f;
                    const quint8 side = sideOf(f);
                    *sides++ = side;
                    all |= side;
                }
            }
        return all;
    }

    // Reads the plane values and sides of the brick's points; returns the
    // sides of all of them together.
    quint8 readBrickValues(const double* const* arrays, SBrickPoints& brick) const
    {
        static const PlaneValuesOfRow ofRow = planeValuesOfRow();
        quint8 all = 0;
        double* values = brick.values.data();
        quint8* sides = brick.sides.data();
        const qint64 count = brick.size.x;
        for (qint64 k = brick.lower.z; k < brick.lower.z + brick.size.z; ++k)
            for (qint64 j = brick.lower.y; j < brick.lower.y + brick.size.y; ++j) {
                const qint64 row = linearIndex(brick.lower.x, j, k);
                all |= ofRow(arrays[0] + row, arrays[1] + row, arrays[2] + row, count, m_plane, values, sides);
                values += count;
                sides += count;
            }
        return all;
    }

    // Decides the huge pages of fresh outputs the copy of run r of runs
    // (share) reaches.
    static void reach(CTailPages& tails, const SBrickShare& share, size_t r, size_t runs)
    {
        const qint64 points = share.pointAt + share.points;
        for (CTailPages::EArray a : {CTailPages::kPoints, CTailPages::kFirstEnds, CTailPages::kSecondEnds,
                                     CTailPages::kFactors})
            tails.reach(a, points, r, runs);
        tails.reach(CTailPages::kList, share.listAt + share.list, r, runs);
        tails.reach(CTailPages::kTriangles, share.triangleAt + share.triangles, r, runs);
    }

    // Copies what a brick gave from the scratch of the thread that cut it
    // to its places in the outputs, its polygons constructed in their slots
    // (none of them left standing when it throws).
    void copyBrick(const SCutOutput& out, const SBrickShare& share, IVector3D* triangleData,
                   QVector<qint64>* polygonData, const SRecycled& recycled) const
    {
        const qint64 shift = share.pointAt - share.pointFrom;
        std::memcpy(m_pointData + 3 * share.pointAt, out.points.data() + 3 * share.pointFrom,
                    size_t(share.points) * 3 * sizeof(double));
        std::memcpy(m_firstData + 3 * share.pointAt, out.first.data() + 3 * share.pointFrom,
                    size_t(share.points) * 3 * sizeof(qint64));
        std::memcpy(m_secondData + 3 * share.pointAt, out.second.data() + 3 * share.pointFrom,
                    size_t(share.points) * 3 * sizeof(qint64));
        std::memcpy(m_factorData + share.pointAt, out.factors.data() + share.pointFrom,
                    size_t(share.points) * sizeof(double));
        for (qint64 e = 0; e < share.list; ++e)
            m_listData[share.listAt + e] = out.list.data()[share.listFrom + e] + shift;
        const qint64* t = out.triangles.data() + share.triangleFrom;
        for (qint64 n = 0; n < share.triangles; ++n, t += 3)
            triangleData[share.triangleAt + n] = IVector3D(t[0] + shift, t[1] + shift, t[2] + shift);
        const qint64* entry = out.polygons.data() + share.polygonFrom;
        QVector<qint64>* const target = polygonData + share.polygonAt;
        for (qint64 n = 0; n < share.polygons; ++n) {
            const qint64 size = *entry++;
            const qint64 old = share.polygonAt + n - recycled.first;
            if (recycled.polygons && old >= 0 && old < recycled.count) {
                QVector<qint64>& polygon = recycled.polygons[old];
                if (polygon.isDetached() && polygon.capacity() >= size) {
                    polygon.resize(int(size));
                    qint64* numbers = polygon.data();
                    for (qint64 m = 0; m < size; ++m)
                        numbers[m] = *entry++ + shift;
                    if (!recycled.inPlace)
                        target[n] = std::move(polygon);
                    continue;
                }
            }
            // Room for the six points of most cut cells, so that the next
            // cut can write any such cell over it.
            QVector<qint64>& made = target[n];
            made.reserve(int(std::max<qint64>(size, 6)));
            made.resize(int(size));
            qint64* numbers = made.data();
            for (qint64 m = 0; m < size; ++m)
                numbers[m] = *entry++ + shift;
        }
    }

    // The top of cut(): the boxes it would cut below kParallelDepth levels.
    void collectBoxes(const IVector3D& lower, const IVector3D& upper, int depth,
                      QVector<QPair<IVector3D, IVector3D>>& boxes) const
    {
        if (upper == lower)
            return;
        const IVector3D extent = upper - lower;
        if (depth == kParallelDepth || extent.x == 1 || extent.y == 1 || extent.z == 1) {
            boxes.append(qMakePair(lower, upper));
            return;
        }
        if (!reaches(lower, upper))
            return;
        IVector3D firstUpper;
        IVector3D secondLower;
        CCutBricks::halve(lower, upper, firstUpper, secondLower);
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
    // 1 for a value at most 0, 2 for one at least 0 (3 on the plane, 0 for
    // not a number).
    static quint8 sideOf(double f) { return quint8((f <= 0.0 ? 1 : 0) | (f >= 0.0 ? 2 : 0)); }

    double valueAt(qint64 i, qint64 j, qint64 k) const
    {
        if (m_brick) {
            const SBrickPoints& b = *m_brick;
            return b.values[size_t((i - b.lower.x) + b.size.x * ((j - b.lower.y) + b.size.y * (k - b.lower.z)))];
        }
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
        if (m_brick) {
            // The brick being cut holds the box's points already.
            m_boxLower = m_brick->lower;
            m_boxSize = m_brick->size;
            m_boxPointData = m_brick->points.data();
            m_boxValueData = m_brick->values.data();
            m_boxSideData = m_brick->sides.data();
        } else {
            m_boxLower = lower;
            m_boxSize = IVector3D(extent.x + 1, extent.y + 1, extent.z + 1);
            const qint64 n = m_boxSize.x * m_boxSize.y * m_boxSize.z;
            m_boxPoints.resize(int(n));
            m_boxValues.resize(int(n));
            m_boxSides.resize(int(n));
            qint64 at = 0;
            for (qint64 k = lower.z; k <= upper.z; ++k)
                for (qint64 j = lower.y; j <= upper.y; ++j)
                    for (qint64 i = lower.x; i <= upper.x; ++i, ++at) {
                        m_reader.at(linearIndex(i, j, k), m_boxPoints[int(at)]);
                        m_boxValues[int(at)] = value(m_boxPoints[int(at)]);
                        m_boxSides[int(at)] = sideOf(m_boxValues[int(at)]);
                    }
            m_boxPointData = m_boxPoints.data();
            m_boxValueData = m_boxValues.data();
            m_boxSideData = m_boxSides.data();
        }
        // The places of a cell's corners among the box's points, from the
        // place of its first corner.
        const qint64 layer = m_boxSize.x * m_boxSize.y;
        qint64 corners[8];
        for (int c = 0; c < 8; ++c)
            corners[c] = ((c >> 2) & 1) * step[0] + m_boxSize.x * ((c >> 1) & 1) * step[1] + layer * (c & 1) * step[2];
        // Most cells lie wholly on one side of the plane: their corners'
        // sides alone show it (a corner on the plane counts on both).
        const quint8* sides = m_boxSideData;
        for (qint64 i = lower.x; i <= last[0]; ++i)
            for (qint64 j = lower.y; j <= last[1]; ++j) {
                qint64 at = (i - m_boxLower.x) + m_boxSize.x * (j - m_boxLower.y) + layer * (lower.z - m_boxLower.z);
                for (qint64 k = lower.z; k <= last[2]; ++k, at += layer) {
                    const quint8* s = sides + at;
                    if ((s[corners[0]] | s[corners[1]] | s[corners[2]] | s[corners[3]] | s[corners[4]] | s[corners[5]]
                         | s[corners[6]] | s[corners[7]])
                        == 3)
                        cutCell(i, j, k, step, at, corners);
                }
            }
        return m_count - before;
    }

    // The IJK of corner c = 4 di + 2 dj + dk of cell (i, j, k).
    static IVector3D cornerIndex(qint64 i, qint64 j, qint64 k, const qint64* step, int c)
    {
        return IVector3D(i + ((c >> 2) & 1) * step[0], j + ((c >> 1) & 1) * step[1], k + (c & 1) * step[2]);
    }

    // The cut points of cell (i, j, k) from its corners and their plane
    // values.
    template <class Cell>
    void cutCorners(qint64 i, qint64 j, qint64 k, const qint64* step, const DVector3D* corner, const double* f,
                    Cell& cell) const
    {
        // Most cut cells have no corner on the plane (nor one whose value is
        // not a number): the corners above it alone then say which edges are
        // cut, and the table of that case lists them, in the order below.
        unsigned above = 0, below = 0;
        for (int c = 0; c < 8; ++c) {
            above |= unsigned(f[c] > 0.0) << c;
            below |= unsigned(f[c] < 0.0) << c;
        }
        cell.count = 0;
        if ((above | below) == 0xffu) {
            const SEdgeCase& cut = kEdgeCases.cases[above];
            for (int e = 0; e < cut.count; ++e)
                addEdgePoint(i, j, k, step, corner, f, kEdges[cut.edges[e]], cell);
            return;
        }
        bool negative = false;
        bool positive = false;
        for (int c = 0; c < 8; ++c) {
            negative = negative || f[c] <= 0.0;
            positive = positive || f[c] >= 0.0;
        }
        for (int c = 0; c < 8; ++c) {
            if (f[c] == 0.0 && !cell.holds(corner[c])) {
                const IVector3D at = cornerIndex(i, j, k, step, c);
                cell.add(corner[c], at, at, 1.0, false);
            }
        }
        if (!(negative && positive))
            return;
        for (const SEdge& edge : kEdges) {
            const double fa = f[edge.a];
            const double fb = f[edge.b];
            if (fa == 0.0 || fb == 0.0 || (fa < 0.0) == (fb < 0.0))
                continue;
            addEdgePoint(i, j, k, step, corner, f, edge, cell);
        }
    }

    // Adds the point where the plane cuts edge of cell (i, j, k), whose
    // ends lie on either side of it.
    template <class Cell>
    __attribute__((always_inline)) void addEdgePoint(qint64 i, qint64 j, qint64 k, const qint64* step, const DVector3D* corner, const double* f,
                      const SEdge& edge, Cell& cell) const
    {
        const double fa = f[edge.a];
        const double fb = f[edge.b];
        // The block's own factor, called without the virtual dispatch:
        // every cut edge asks for one.
        const double t = m_block.CGrid::getFactorForLinearInterpolationIntersectZeroValue(fa, fb);
        const DVector3D p = corner[edge.a] * t + corner[edge.b] * (1.0 - t);
        const bool lowest[3] = {i == m_wholeLower[0], j == m_wholeLower[1], k == m_wholeLower[2]};
        const bool enters = (edge.upperFirst == 1 || lowest[edge.first]) && (edge.upperSecond == 1 || lowest[edge.second]);
        cell.add(p, cornerIndex(i, j, k, step, edge.a), cornerIndex(i, j, k, step, edge.b), t, enters);
    }

    // Cuts one cell of the box being scanned: a first-pass cut notes it,
    // any other appends its points, triangles and polygon to the outputs.
    // first is the place of the cell's first corner among the box's points,
    // corners those of its corners from there.
    void cutCell(qint64 i, qint64 j, qint64 k, const qint64* step, qint64 first, const qint64* corners)
    {
        const double* values = m_boxValueData + first;
        double f[8];
        bool negative = false;
        bool positive = false;
        for (int c = 0; c < 8; ++c) {
            f[c] = values[corners[c]];
            negative = negative || f[c] <= 0.0;
            positive = positive || f[c] >= 0.0;
        }
        if (!(negative && positive))
            return;
        if (m_out && m_cornerArrays && cutCellOffPlane(i, j, k, f))
            return;
        // The corners, made in place (not zeroed first).
        alignas(DVector3D) unsigned char cornerStorage[8 * sizeof(DVector3D)];
        DVector3D* const corner = reinterpret_cast<DVector3D*>(cornerStorage);
        if (m_cornerArrays) {
            const qint64 n = linearIndex(i, j, k);
            for (int c = 0; c < 8; ++c) {
                const qint64 at = n + m_gridCorners[c];
                new (corner + c) DVector3D(m_cornerArrays[0][at], m_cornerArrays[1][at], m_cornerArrays[2][at]);
            }
        } else {
            for (int c = 0; c < 8; ++c)
                new (corner + c) DVector3D(m_boxPointData[first + corners[c]]);
        }
        if (m_out) {
            SScratchCell written(*m_out);
            cutCorners(i, j, k, step, corner, f, written);
            if (written.count > 0)
                m_out->addWritten(written, m_plane);
            return;
        }
        SCellCut cell;
        cutCorners(i, j, k, step, corner, f, cell);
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

    // Cuts cell (i, j, k) of a brick read from coordinate arrays, as
    // cutCorners does, into the thread's scratch, when none of its corners
    // lies on the plane (or has a value that is not a number): the case
    // table lists its cut edges, and each point is worked out from the
    // arrays. f holds the corners' plane values. False, with nothing
    // written, for a cell the general cut must take.
    bool cutCellOffPlane(qint64 i, qint64 j, qint64 k, const double* f)
    {
        unsigned above = 0, below = 0;
        for (int c = 0; c < 8; ++c) {
            above |= unsigned(f[c] > 0.0) << c;
            below |= unsigned(f[c] < 0.0) << c;
        }
        if ((above | below) != 0xffu)
            return false;
        const SEdgeCase& cut = kEdgeCases.cases[above];
        const int count = cut.count;
        // The factors first, four at a time in vector lanes, as the block's
        // getFactorForLinearInterpolationIntersectZeroValue works them out
        // (lanes past the cut edges repeat the first one).
        SLanes t[3];
        for (int e = 0; e < count; e += 4) {
            const SLanes a = {f[cut.a[e]], f[cut.a[e + 1]], f[cut.a[e + 2]], f[cut.a[e + 3]]};
            const SLanes b = {f[cut.b[e]], f[cut.b[e + 1]], f[cut.b[e + 2]], f[cut.b[e + 3]]};
            t[e / 4] = a / (b - a) + 1.0;
        }
        const unsigned entering =
            kEnteringEdges.masks[(i == m_wholeLower[0] ? 1 : 0) | (j == m_wholeLower[1] ? 2 : 0)
                                 | (k == m_wholeLower[2] ? 4 : 0)];
        const qint64 n = linearIndex(i, j, k);
        const double* const xs = m_cornerArrays[0];
        const double* const ys = m_cornerArrays[1];
        const double* const zs = m_cornerArrays[2];
        SScratchCell written(*m_out);
        for (int e = 0; e < count; ++e) {
            const int number = cut.edges[e];
            const SEdge& edge = kEdges[number];
            const qint64 a = n + m_gridCorners[edge.a];
            const qint64 b = n + m_gridCorners[edge.b];
            const double ta = t[e / 4][e % 4];
            const double tb = 1.0 - ta;
            written.points[3 * e] = xs[a] * ta + xs[b] * tb;
            written.points[3 * e + 1] = ys[a] * ta + ys[b] * tb;
            written.points[3 * e + 2] = zs[a] * ta + zs[b] * tb;
            written.first[3 * e] = i + m_cornerSteps[edge.a][0];
            written.first[3 * e + 1] = j + m_cornerSteps[edge.a][1];
            written.first[3 * e + 2] = k + m_cornerSteps[edge.a][2];
            written.second[3 * e] = i + m_cornerSteps[edge.b][0];
            written.second[3 * e + 1] = j + m_cornerSteps[edge.b][1];
            written.second[3 * e + 2] = k + m_cornerSteps[edge.b][2];
            written.factors[e] = ta;
            written.enters[e] = ((entering >> number) & 1u) != 0;
        }
        written.count = count;
        m_out->addWritten(written, m_plane);
        return true;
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
        double f[8];
        for (int c = 0; c < 8; ++c) {
            const IVector3D index = cornerIndex(at.i, at.j, at.k, step, c);
            m_reader.at(linearIndex(index.x, index.y, index.z), corner[c]);
            f[c] = value(corner[c]);
        }
        cutCorners(at.i, at.j, at.k, step, corner, f, cell);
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
        QVector<qint64>& made = polygonData[polygon++];
        made = QVector<qint64>(cell.count);
        qint64* order = made.data();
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
    }

    // The points of the box being scanned and their plane values, I fastest
    // (the brick's, when a brick is cut).
    IVector3D m_boxLower;
    IVector3D m_boxSize;
    QVarLengthArray<DVector3D, 64> m_boxPoints;
    QVarLengthArray<double, 64> m_boxValues;
    QVarLengthArray<quint8, 64> m_boxSides;
    const DVector3D* m_boxPointData = nullptr;
    const double* m_boxValueData = nullptr;
    const quint8* m_boxSideData = nullptr;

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
    // The bricks of the box being cut, when the cut goes by them, and the
    // brick being cut, whose points the cut reads instead of the source's.
    const CCutBricks* m_bricks = nullptr;
    const SBrickPoints* m_brick = nullptr;
    // The cell orders of the shapes of the bricks a cut by bricks cuts:
    // those the cut made, which its parts share.
    const std::vector<SCellOrder>* m_orders = nullptr;
    std::vector<SCellOrder> m_cellOrders;
    // Set while a brick is cut in order from coordinate arrays: the arrays
    // its cut cells' corners are read from, and the places of a cell's
    // corners in them from its first corner's.
    const double* const* m_cornerArrays = nullptr;
    qint64 m_gridCorners[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    // The IJK steps from a cell to its corners (as cornerIndex takes them),
    // set with them.
    qint64 m_cornerSteps[8][3] = {};
    // Set in a first-pass cut: where it notes its cells, and the share of
    // the box it is cutting.
    std::vector<SCutCell>* m_cells = nullptr;
    SBoxShare* m_share = nullptr;
    // Set in a thread's cut of bricks: where it writes what they give.
    SCutOutput* m_out = nullptr;
};

} // namespace

void CPlaneCut::recyclePolygons(QVector<QVector<qint64>>& polygons)
{
    CPolygonRecycler::instance().keep(polygons);
}

qint64 CPlaneCut::cutBlock(const CGrid& block, IGrid* source, const double* plane, const CCutBricks* bricks,
                           QVector<DVector3D>& points,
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
    if (bricks && bricks->isFor(lower, upper))
        cut.useBricks(bricks);
    return cut.cutInParallel(lower, upper);
}
