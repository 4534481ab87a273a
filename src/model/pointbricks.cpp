// CPointBricks: per-brick point boxes and the plane's sides of them.
#include "model/pointbricks.h"

#include "core/workerthreads.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace {

// Returns the largest float not above v, so a lower bound stays a lower bound once narrowed. The
// cast rounds to nearest and may land above v: float(0.1) is about 0.1000000015, so the result
// steps down to about 0.099999994.
float floatDown(double v)
{
    const float f = float(v);
    return double(f) > v ? std::nextafter(f, -std::numeric_limits<float>::infinity()) : f;
}

// Mirror of floatDown for upper bounds: 0.1 keeps its cast value of about 0.1000000015, which
// already lies above it.
float floatUp(double v)
{
    const float f = float(v);
    return double(f) < v ? std::nextafter(f, std::numeric_limits<float>::infinity()) : f;
}

} // namespace

template <class T>
CPointBricks CPointBricks::build(const IVector3D& dimension, const T* const* xyz, unsigned threads)
{
    CPointBricks bricks;
    if (dimension.x <= 0 || dimension.y <= 0 || dimension.z <= 0 || !xyz || !xyz[0] || !xyz[1] || !xyz[2])
        return bricks;
    bricks.m_dimension = dimension;
    // Bricks count cells, one fewer than points, rounded up. If kEdge were 8, 17 points would give
    // 2 bricks and 18 would give 3; a single point still gets one.
    for (int a = 0; a < 3; ++a)
        bricks.m_count[a] = std::max<qint64>(1, (dimension[a] - 1 + kEdge - 1) / kEdge);
    const qint64 ni = bricks.m_count[0], nj = bricks.m_count[1], nk = bricks.m_count[2];
    // Sized before the workers start, because they write into it through raw pointers.
    bricks.m_boxes.resize(size_t(6 * ni * nj * nk));
    const qint64 di = dimension.x, dj = dimension.y, dk = dimension.z;

    // One layer of bricks along K at a time: its rows of points, each
    // split into the I segments of the bricks (a segment's end point is the
    // next one's start), united into the bricks of the row's J (two at a
    // brick boundary).
    std::atomic<qint64> nextLayer{0};
    auto work = [&]() {
        std::vector<double> box(size_t(6 * ni * nj));
        std::vector<char> nan(size_t(ni * nj));
        // Each worker claims the next unclaimed layer, so no layer is done twice and the writes
        // need no lock.
        for (qint64 bk = nextLayer++; bk < nk; bk = nextLayer++) {
            std::fill(nan.begin(), nan.end(), 0);
            for (qint64 b = 0; b < ni * nj; ++b)
                for (int a = 0; a < 3; ++a) {
                    box[size_t(6 * b + a)] = std::numeric_limits<double>::infinity();
                    box[size_t(6 * b + 3 + a)] = -std::numeric_limits<double>::infinity();
                }
            // k1 is inclusive: the plane of points between two layers bounds cells of both, so
            // each layer reads it.
            const qint64 k0 = bk * kEdge, k1 = std::min(k0 + kEdge, dk - 1);
            for (qint64 k = k0; k <= k1; ++k)
                for (qint64 j = 0; j < dj; ++j) {
                    const qint64 row = di * (j + dj * k);
                    // The last row of points can fall just past the last brick, hence the clamp.
                    // If kEdge were 8 with 17 points, row 16 would go to brick 1 alone, while row
                    // 8 would go to bricks 1 and 0.
                    const qint64 bj = std::min(j / kEdge, nj - 1);
                    const bool shared = j % kEdge == 0 && j > 0 && j / kEdge < nj;
                    for (qint64 bi = 0; bi < ni; ++bi) {
                        const qint64 i0 = bi * kEdge, i1 = std::min(i0 + kEdge, di - 1);
                        double lo[3], hi[3];
                        bool bad = false;
                        for (int a = 0; a < 3; ++a) {
                            const T* values = xyz[a] + row;
                            double l = double(values[i0]), h = l;
                            for (qint64 i = i0 + 1; i <= i1; ++i) {
                                const double v = double(values[i]);
                                // A NaN fails both comparisons and would vanish from the bounds,
                                // so it is flagged separately. The check after the loop catches
                                // one in the first value.
                                l = v < l ? v : l;
                                h = v > h ? v : h;
                                bad = bad || v != v;
                            }
                            bad = bad || l != l;
                            lo[a] = l;
                            hi[a] = h;
                        }
                        for (qint64 b : {bj, shared ? bj - 1 : qint64(-1)}) {
                            if (b < 0)
                                continue;
                            const size_t at = size_t(bi + ni * b);
                            double* target = box.data() + 6 * at;
                            for (int a = 0; a < 3; ++a) {
                                target[a] = std::min(target[a], lo[a]);
                                target[3 + a] = std::max(target[3 + a], hi[a]);
                            }
                            nan[at] = char(nan[at] | (bad ? 1 : 0));
                        }
                    }
                }
            float* out = bricks.m_boxes.data() + size_t(6 * ni * nj * bk);
            for (qint64 b = 0; b < ni * nj; ++b)
                for (int a = 0; a < 3; ++a) {
                    // A brick holding a NaN gets an infinite box, which sides() can only class as
                    // 0, so it is never ruled out.
                    const bool open = nan[size_t(b)] != 0;
                    out[6 * b + a] = open ? -std::numeric_limits<float>::infinity() : floatDown(box[size_t(6 * b + a)]);
                    out[6 * b + 3 + a] = open ? std::numeric_limits<float>::infinity() : floatUp(box[size_t(6 * b + 3 + a)]);
                }
        }
    };
    CWorkerThreads::run(int(std::max<qint64>(1, std::min<qint64>(threads, nk))), [&](int) { work(); });
    return bricks;
}

// The template body is visible only here, so other point types need their own instantiation.
template CPointBricks CPointBricks::build<double>(const IVector3D&, const double* const*, unsigned);
template CPointBricks CPointBricks::build<float>(const IVector3D&, const float* const*, unsigned);

// Writes 1 or -1 for a brick wholly on the positive or negative side of the plane, and 0 where it
// may cross. For the plane x - 5 = 0, a box with x from 6 to 8 has low 1 and high 3, giving 1; x
// from 4 to 6 gives -1 and 1, hence 0.
void CPointBricks::sides(const double* plane, std::vector<qint8>& out) const
{
    const size_t count = m_boxes.size() / 6;
    out.resize(count);
    // The cut's value (a x + b y) + c z + d of a point rounds by a few
    // units of the largest term; the bound keeps clear of that by far.
    const double epsilon = 16.0 * std::numeric_limits<double>::epsilon();
    for (size_t b = 0; b < count; ++b) {
        const float* box = m_boxes.data() + 6 * b;
        double low = plane[3], high = plane[3], size = std::fabs(plane[3]);
        for (int a = 0; a < 3; ++a) {
            const double n = plane[a], lo = double(box[a]), hi = double(box[3 + a]);
            // The sign of the coefficient picks the box corner with the smallest value, and the
            // next line the opposite one, so two corners bound all eight.
            low += n >= 0.0 ? n * lo : n * hi;
            high += n >= 0.0 ? n * hi : n * lo;
            size += std::fabs(n) * std::max(std::fabs(lo), std::fabs(hi));
        }
        const double margin = epsilon * size;
        // With an infinite box the margin is infinite or NaN, both tests fail and the result is 0.
        out[b] = low > margin ? 1 : (high < -margin ? -1 : 0);
    }
}

// Tells whether the plane may cross the point box lower..upper, both ends included. sides must
// come from sides() of this same object, as it is indexed by its brick counts. True can be a false
// alarm, since whole bricks are tested; false means every brick touched lies strictly on one side.
bool CPointBricks::reaches(const std::vector<qint8>& sides, const IVector3D& lower, const IVector3D& upper) const
{
    qint64 from[3], to[3];
    for (int a = 0; a < 3; ++a) {
        const qint64 last = m_count[a] - 1;
        from[a] = std::min(std::max<qint64>(lower[a], 0) / kEdge, last);
        // The last cell starts at upper - 1, so a box ending on a brick boundary does not pull in
        // the next brick. A box flat along an axis has no cell there and uses the brick of its
        // lower point.
        to[a] = upper[a] > lower[a] ? std::min((upper[a] - 1) / kEdge, last) : from[a];
    }
    bool below = false, above = false;
    for (qint64 k = from[2]; k <= to[2]; ++k)
        for (qint64 j = from[1]; j <= to[1]; ++j) {
            const qint8* row = sides.data() + m_count[0] * (j + m_count[1] * k);
            for (qint64 i = from[0]; i <= to[0]; ++i) {
                const qint8 side = row[i];
                if (side == 0)
                    return true;
                (side < 0 ? below : above) = true;
                // Bricks on opposite sides mean the plane passes between their points, even if
                // neither is crossed itself.
                if (below && above)
                    return true;
            }
        }
    return false;
}
