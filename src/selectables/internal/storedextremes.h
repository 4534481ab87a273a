// Extreme search of a structured block straight through its stored value
// array (I fastest) instead of one locked read per place: each row is first
// reduced to its extremes and searched for a place only when it holds a new
// extreme or a tie. The places found are the ones the place-by-place search
// in (I, J, K) order finds: the first of equal values in that order, holes
// (hole value not 1) skipped. Large blocks are scanned in slabs of K layers
// on the cores.
#pragma once

#include "core/ivector3d.h"
#include "model/solutiondoubleprecision.h"
#include "model/solutionsingleprecision.h"
#include "selectables/internal/fieldreader.h"
#include "variables/internal/pointchunks.h"

#include <algorithm>
#include <vector>

namespace StoredExtremes
{
struct SPlaces
{
    double minimum = 1.7976931348623157e308;
    double maximum = -1.7976931348623157e308;
    IVector3D minimumIJK{0, 0, 0};
    IVector3D maximumIJK{0, 0, 0};
    bool hasMinimum = false;
    bool hasMaximum = false;
};

// The stored values of a solution as one array, or none (derived or
// interpolated solutions, integer words).
template <class T>
struct SArray
{
    const T* values = nullptr;
    long long amount = 0;
    IStructredSolution* solution = nullptr;

    // The values of (i0, j, k) .. (i1, j, k), or null when they leave the array.
    const T* row(qint64 i0, qint64 i1, qint64 j, qint64 k) const
    {
        const long long n = solution->getIndex(i0, j, k);
        return n >= 0 && n + (i1 - i0) < amount ? values + n : nullptr;
    }
};

inline bool before(const IVector3D& a, const IVector3D& b)
{
    if (a.x != b.x)
        return a.x < b.x;
    if (a.y != b.y)
        return a.y < b.y;
    return a.z < b.z;
}

// Takes value v at ijk where the place-by-place search would.
inline void take(double v, const IVector3D& ijk, SPlaces& out)
{
    if (v < out.minimum || (v == out.minimum && out.hasMinimum && before(ijk, out.minimumIJK))) {
        out.minimum = v;
        out.minimumIJK = ijk;
        out.hasMinimum = true;
    }
    if (v > out.maximum || (v == out.maximum && out.hasMaximum && before(ijk, out.maximumIJK))) {
        out.maximum = v;
        out.maximumIJK = ijk;
        out.hasMaximum = true;
    }
}

// Extremes of a row folded into lo and hi; four lanes keep the comparisons
// independent. NaN never replaces a lane (comparisons with it are false).
template <class T>
void reduceRow(const T* row, qint64 count, double& lo, double& hi)
{
    double l[4] = {lo, lo, lo, lo}, h[4] = {hi, hi, hi, hi};
    qint64 n = 0;
    for (; n + 4 <= count; n += 4)
        for (int a = 0; a < 4; ++a) {
            const double v = double(row[n + a]);
            l[a] = v < l[a] ? v : l[a];
            h[a] = v > h[a] ? v : h[a];
        }
    for (; n < count; ++n) {
        const double v = double(row[n]);
        l[0] = v < l[0] ? v : l[0];
        h[0] = v > h[0] ? v : h[0];
    }
    for (int a = 0; a < 4; ++a) {
        lo = l[a] < lo ? l[a] : lo;
        hi = h[a] > hi ? h[a] : hi;
    }
}

template <class T>
qint64 firstEqual(const T* row, qint64 count, double v)
{
    for (qint64 n = 0; n < count; ++n)
        if (double(row[n]) == v)
            return n;
    return -1;
}

// False when a row leaves either array (the caller then reads place by place).
template <class T, class H>
bool scan(const SArray<T>& values, const SArray<H>* holes, const IVector3D& first, const IVector3D& last,
          SPlaces& out)
{
    const qint64 count = last.x - first.x + 1;
    if (count <= 0)
        return true;
    for (qint64 k = first.z; k <= last.z; ++k)
        for (qint64 j = first.y; j <= last.y; ++j) {
            const T* row = values.row(first.x, last.x, j, k);
            const H* hole = holes ? holes->row(first.x, last.x, j, k) : nullptr;
            if (!row || (holes && !hole))
                return false;
            if (hole) {
                for (qint64 n = 0; n < count; ++n)
                    if (double(hole[n]) == 1.0)
                        take(double(row[n]), IVector3D(first.x + n, j, k), out);
                continue;
            }
            double lo = out.minimum, hi = out.maximum;
            reduceRow(row, count, lo, hi);
            if (lo < out.minimum || (lo == out.minimum && out.hasMinimum)) {
                const qint64 n = firstEqual(row, count, lo);
                const IVector3D ijk(first.x + n, j, k);
                if (n >= 0 && (lo < out.minimum || before(ijk, out.minimumIJK))) {
                    out.minimum = double(row[n]);
                    out.minimumIJK = ijk;
                    out.hasMinimum = true;
                }
            }
            if (hi > out.maximum || (hi == out.maximum && out.hasMaximum)) {
                const qint64 n = firstEqual(row, count, hi);
                const IVector3D ijk(first.x + n, j, k);
                if (n >= 0 && (hi > out.maximum || before(ijk, out.maximumIJK))) {
                    out.maximum = double(row[n]);
                    out.maximumIJK = ijk;
                    out.hasMaximum = true;
                }
            }
        }
    return true;
}

template <class T>
SArray<T> arrayOf(ISolution* solution)
{
    SArray<T> a;
    using Storage = typename std::conditional<std::is_same<T, double>::value, CSolutionDoublePrecision,
                                              CSolutionSinglePrecision>::type;
    auto* stored = dynamic_cast<Storage*>(solution);
    if (!stored)
        return a;
    a.values = stored->getStoredValues(a.amount);
    a.solution = stored;
    return a;
}

// Folds the places of a later part of the block into out: the smaller
// value, or the earlier place of equal ones.
inline void merge(const SPlaces& part, SPlaces& out)
{
    if (part.hasMinimum
        && (!out.hasMinimum || part.minimum < out.minimum
            || (part.minimum == out.minimum && before(part.minimumIJK, out.minimumIJK)))) {
        out.minimum = part.minimum;
        out.minimumIJK = part.minimumIJK;
        out.hasMinimum = true;
    }
    if (part.hasMaximum
        && (!out.hasMaximum || part.maximum > out.maximum
            || (part.maximum == out.maximum && before(part.maximumIJK, out.maximumIJK)))) {
        out.maximum = part.maximum;
        out.maximumIJK = part.maximumIJK;
        out.hasMaximum = true;
    }
}

// The scan split into slabs of K layers on the cores (the application's
// thread only), the slabs' places merged.
template <class T, class H>
bool scanSlabs(const SArray<T>& values, const SArray<H>* holes, const IVector3D& first, const IVector3D& last,
               SPlaces& out)
{
    const qint64 layers = last.z - first.z + 1;
    const qint64 layerPoints = std::max<qint64>(1, (last.x - first.x + 1) * (last.y - first.y + 1));
    const QVector<PointChunks::Chunk> slabs =
        PointChunks::plan(layers, 0, std::max<qint64>(1, (qint64(1) << 18) / layerPoints));
    std::vector<SPlaces> places(size_t(slabs.size()));
    std::vector<char> covered(size_t(slabs.size()), 0);
    PointChunks::runChunks(slabs, [&](int c, qint64 begin, qint64 end) {
        IVector3D low = first, high = last;
        low.z = first.z + begin;
        high.z = first.z + end - 1;
        covered[size_t(c)] = scan(values, holes, low, high, places[size_t(c)]) ? 1 : 0;
    });
    for (size_t c = 0; c < places.size(); ++c) {
        if (!covered[c])
            return false;
        merge(places[c], out);
    }
    return true;
}

template <class T>
bool scanWithHoles(const SArray<T>& values, ISolution* holeSolution, const IVector3D& first, const IVector3D& last,
                   SPlaces& out)
{
    if (!holeSolution)
        return scanSlabs<T, double>(values, nullptr, first, last, out);
    const SArray<double> doubleHoles = arrayOf<double>(holeSolution);
    if (doubleHoles.values)
        return scanSlabs(values, &doubleHoles, first, last, out);
    const SArray<float> floatHoles = arrayOf<float>(holeSolution);
    if (floatHoles.values)
        return scanSlabs(values, &floatHoles, first, last, out);
    return false;
}

// The extremes of values over first..last, or false when either solution
// does not keep its values as one array covering those places.
inline bool find(const SFieldReader& values, const SFieldReader& holes, const IVector3D& first,
                 const IVector3D& last, SPlaces& out)
{
    if (!values.structured)
        return false;
    const SArray<double> doubles = arrayOf<double>(values.solution);
    if (doubles.values)
        return scanWithHoles(doubles, holes.solution, first, last, out);
    const SArray<float> floats = arrayOf<float>(values.solution);
    if (floats.values)
        return scanWithHoles(floats, holes.solution, first, last, out);
    return false;
}
} // namespace StoredExtremes
