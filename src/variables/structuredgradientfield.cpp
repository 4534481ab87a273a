// Gradients on a structured block: one-sided differences at the ends of each
// index line, central ones inside (not halved: coordinates and values use the
// same stencil, so the factor cancels), then the inverse metric per point.
#include "variables/structuredgradientfield.h"

#include "variables/internal/pointchunks.h"
#include "variables/internal/tensorquantities.h"

#include "core/largearray.h"
#include "core/workerthreads.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

#if defined(__x86_64__) && (defined(__clang__) || defined(__GNUC__))
#define ORVEL_GRADIENT_AVX2 1
#endif
// Where the compiler can be told to keep products and sums apart in the
// fused rows, whose code a processor with AVX-512 could otherwise fuse.
#if defined(__x86_64__) && defined(__clang__)
#define ORVEL_GRADIENT_AVX512 1
#endif

namespace
{

// Points whose differences are independent: large chunks keep the pool busy
// without much overhead.
const qint64 kMinChunk = 65536;

// The two points whose difference forms the derivative along a line of size
// n at position i: (plus, minus); equal when n is 1.
inline void stencil(qint64 i, qint64 n, qint64 stride, qint64 p, qint64& plus, qint64& minus)
{
    if (n < 2) {
        plus = minus = p;
    } else if (i == 0) {
        plus = p + stride;
        minus = p;
    } else if (i == n - 1) {
        plus = p;
        minus = p - stride;
    } else {
        plus = p + stride;
        minus = p - stride;
    }
}

enum Shape_e { Volume, PlaneXY, PlaneXZ, PlaneYZ, Degenerate };

Shape_e shapeOf(qint64 ni, qint64 nj, qint64 nk)
{
    if (ni >= 2 && nj >= 2 && nk >= 2)
        return Volume;
    if (ni >= 2 && nj >= 2 && nk == 1)
        return PlaneXY;
    if (ni >= 2 && nj == 1 && nk >= 2)
        return PlaneXZ;
    if (ni == 1 && nj >= 2 && nk >= 2)
        return PlaneYZ;
    return Degenerate;
}

// Whether a metric of size s (the product of the edges' lengths, given
// squared) and determinant det can be inverted: not vanishing, and not
// flat to within 1e-9 of s.
inline bool invertible(double s2, double det)
{
    return !(s2 < 1e-60) && !(s2 * 1e-18 > det * det);
}

// The tensors of the points first ... end - 1, component-major: entry e of
// the point first + q goes to out[e * stride + q], for each component c
// below m its three derivatives at entries 3c to 3c + 2, zeros in the
// entries from 3m to rows - 1. The weights turning (f_xi, f_eta, f_zeta)
// into (f_x, f_y, f_z) come from the inverse metric, one reciprocal of its
// determinant for all of them.
void tensorsOf(const IVector3D& dimension, Shape_e shape, const double* x, const double* y, const double* z,
               const double* const* components, int m, qint64 first, qint64 end, qint64 stride, int rows,
               double* out)
{
    const qint64 ni = dimension.x, nj = dimension.y, nk = dimension.z;
    const qint64 strideJ = ni, strideK = ni * nj;
    qint64 i = first % ni;
    qint64 j = (first / ni) % nj;
    qint64 k = first / strideK;
    for (qint64 p = first; p < end; ++p, ++out) {
        qint64 pi, mi, pj, mj, pk, mk;
        stencil(i, ni, 1, p, pi, mi);
        stencil(j, nj, strideJ, p, pj, mj);
        stencil(k, nk, strideK, p, pk, mk);
        // Coordinate differences along i (xi), j (eta) and k (zeta).
        const double a[3] = {x[pi] - x[mi], y[pi] - y[mi], z[pi] - z[mi]};
        const double b[3] = {x[pj] - x[mj], y[pj] - y[mj], z[pj] - z[mj]};
        const double c[3] = {x[pk] - x[mk], y[pk] - y[mk], z[pk] - z[mk]};

        // gradient = w[0] * f_xi + w[1] * f_eta + w[2] * f_zeta (each w a vector).
        double w[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
        bool usable = false;
        switch (shape) {
        case Volume: {
            const double s2 = (a[0] * a[0] + a[1] * a[1] + a[2] * a[2]) * (b[0] * b[0] + b[1] * b[1] + b[2] * b[2])
                              * (c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
            // Rows of the inverse Jacobian are the cofactor vectors over det.
            const double bc[3] = {b[1] * c[2] - b[2] * c[1], b[2] * c[0] - b[0] * c[2], b[0] * c[1] - b[1] * c[0]};
            const double ca[3] = {c[1] * a[2] - c[2] * a[1], c[2] * a[0] - c[0] * a[2], c[0] * a[1] - c[1] * a[0]};
            const double ab[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
            const double det = a[0] * bc[0] + a[1] * bc[1] + a[2] * bc[2];
            if (invertible(s2, det)) {
                usable = true;
                const double inverse = 1.0 / det;
                for (int d = 0; d < 3; ++d) {
                    w[0][d] = bc[d] * inverse;
                    w[1][d] = ca[d] * inverse;
                    w[2][d] = ab[d] * inverse;
                }
            }
            break;
        }
        case PlaneXY: {
            const double det = a[0] * b[1] - b[0] * a[1];
            if (invertible((b[0] * b[0] + b[1] * b[1]) * (a[0] * a[0] + a[1] * a[1]), det)) {
                usable = true;
                const double inverse = 1.0 / det;
                w[0][0] = b[1] * inverse;   // f_x = (f_xi y_eta - f_eta y_xi) / D
                w[1][0] = -a[1] * inverse;
                w[0][1] = -b[0] * inverse;  // f_y = (f_eta x_xi - f_xi x_eta) / D
                w[1][1] = a[0] * inverse;
            }
            break;
        }
        case PlaneXZ: {
            const double det = a[0] * c[2] - a[2] * c[0];
            if (invertible((c[0] * c[0] + c[2] * c[2]) * (a[0] * a[0] + a[2] * a[2]), det)) {
                usable = true;
                const double inverse = 1.0 / det;
                w[0][0] = c[2] * inverse;   // f_x = (f_xi z_zeta - f_zeta z_xi) / D
                w[2][0] = -a[2] * inverse;
                w[0][2] = -c[0] * inverse;  // f_z = (f_zeta x_xi - f_xi x_zeta) / D
                w[2][2] = a[0] * inverse;
            }
            break;
        }
        case PlaneYZ: {
            const double det = b[1] * c[2] - b[2] * c[1];
            if (invertible((c[1] * c[1] + c[2] * c[2]) * (b[1] * b[1] + b[2] * b[2]), det)) {
                usable = true;
                const double inverse = 1.0 / det;
                w[1][1] = c[2] * inverse;   // f_y = (f_eta z_zeta - f_zeta z_eta) / D
                w[2][1] = -b[2] * inverse;
                w[1][2] = -c[1] * inverse;  // f_z = (f_zeta y_eta - f_eta y_zeta) / D
                w[2][2] = b[1] * inverse;
            }
            break;
        }
        case Degenerate:
            break;
        }

        for (int comp = 0; comp < m; ++comp) {
            const double* f = components[comp];
            double* g = out + 3 * comp * stride;
            if (!usable || !f) {
                g[0] = g[stride] = g[2 * stride] = 0.0;
                continue;
            }
            const double fxi = f[pi] - f[mi];
            const double feta = f[pj] - f[mj];
            const double fzeta = f[pk] - f[mk];
            g[0] = w[0][0] * fxi + w[1][0] * feta + w[2][0] * fzeta;
            g[stride] = w[0][1] * fxi + w[1][1] * feta + w[2][1] * fzeta;
            g[2 * stride] = w[0][2] * fxi + w[1][2] * feta + w[2][2] * fzeta;
        }
        for (int e = 3 * m; e < rows; ++e)
            out[e * stride] = 0.0;

        if (++i == ni) {
            i = 0;
            if (++j == nj) {
                j = 0;
                ++k;
            }
        }
    }
}

// Room for the weights of a run's interior points and for its tensors.
struct SRunScratch
{
    std::vector<double> weights = std::vector<double>(size_t(9 * CStructuredGradientField::kTensorStride));
    std::vector<double> usable = std::vector<double>(size_t(CStructuredGradientField::kTensorRun));
    std::vector<double> tensors = std::vector<double>(size_t(9 * CStructuredGradientField::kTensorStride));
};

// The calling thread's scratch, made on its first run and kept for the
// next passes.
SRunScratch& threadScratch()
{
    thread_local SRunScratch scratch;
    return scratch;
}

// The weights of count points of a volume's row from p0 on, none at
// either end of it (the stencils along j and k are the row's, along i
// always central), as tensorsOf forms them, entry d of bc, ca, ab at rows
// d, 3 + d, 6 + d of w (stride r), and whether each point's metric can be
// inverted (1) or not (0). Parameters rather than locals say that nothing
// overlaps, so that the loop shares a processor's vector lanes.
inline __attribute__((always_inline)) void volumeRowWeights(
    const double* __restrict x, const double* __restrict y, const double* __restrict z, qint64 p0, qint64 count,
    qint64 plusJ, qint64 minusJ, qint64 plusK, qint64 minusK, qint64 r, double* __restrict w,
    double* __restrict usable)
{
    for (qint64 q = 0; q < count; ++q) {
        const qint64 p = p0 + q;
        const double a0 = x[p + 1] - x[p - 1], a1 = y[p + 1] - y[p - 1], a2 = z[p + 1] - z[p - 1];
        const double b0 = x[p + plusJ] - x[p - minusJ], b1 = y[p + plusJ] - y[p - minusJ],
                     b2 = z[p + plusJ] - z[p - minusJ];
        const double c0 = x[p + plusK] - x[p - minusK], c1 = y[p + plusK] - y[p - minusK],
                     c2 = z[p + plusK] - z[p - minusK];
        const double s2 = (a0 * a0 + a1 * a1 + a2 * a2) * (b0 * b0 + b1 * b1 + b2 * b2) * (c0 * c0 + c1 * c1 + c2 * c2);
        const double bc0 = b1 * c2 - b2 * c1, bc1 = b2 * c0 - b0 * c2, bc2 = b0 * c1 - b1 * c0;
        const double ca0 = c1 * a2 - c2 * a1, ca1 = c2 * a0 - c0 * a2, ca2 = c0 * a1 - c1 * a0;
        const double ab0 = a1 * b2 - a2 * b1, ab1 = a2 * b0 - a0 * b2, ab2 = a0 * b1 - a1 * b0;
        const double det = a0 * bc0 + a1 * bc1 + a2 * bc2;
        const double inverse = 1.0 / det;
        usable[q] = invertible(s2, det) ? 1.0 : 0.0;
        w[q] = bc0 * inverse;
        w[r + q] = bc1 * inverse;
        w[2 * r + q] = bc2 * inverse;
        w[3 * r + q] = ca0 * inverse;
        w[4 * r + q] = ca1 * inverse;
        w[5 * r + q] = ca2 * inverse;
        w[6 * r + q] = ab0 * inverse;
        w[7 * r + q] = ab1 * inverse;
        w[8 * r + q] = ab2 * inverse;
    }
}

// One component's three derivatives at those points from the weights, as
// tensorsOf forms them (zeros where the metric cannot be inverted).
inline __attribute__((always_inline)) void volumeRowDerivatives(
    const double* __restrict f, qint64 p0, qint64 count, qint64 plusJ, qint64 minusJ, qint64 plusK, qint64 minusK,
    qint64 r, const double* __restrict w, const double* __restrict usable, double* __restrict gx,
    double* __restrict gy, double* __restrict gz)
{
    for (qint64 q = 0; q < count; ++q) {
        const qint64 p = p0 + q;
        const double fxi = f[p + 1] - f[p - 1];
        const double feta = f[p + plusJ] - f[p - minusJ];
        const double fzeta = f[p + plusK] - f[p - minusK];
        const bool ok = usable[q] != 0.0;
        const double x0 = w[q] * fxi + w[3 * r + q] * feta + w[6 * r + q] * fzeta;
        const double y0 = w[r + q] * fxi + w[4 * r + q] * feta + w[7 * r + q] * fzeta;
        const double z0 = w[2 * r + q] * fxi + w[5 * r + q] * feta + w[8 * r + q] * fzeta;
        gx[q] = ok ? x0 : 0.0;
        gy[q] = ok ? y0 : 0.0;
        gz[q] = ok ? z0 : 0.0;
    }
}

// What a fused pass over a volume's row writes at each of its points.
enum RowOutput_e { OutputTensors, OutputQCriterion, OutputVorticity, OutputVorticityMagnitude, OutputHelicity };

// The row's points and their stencils (see volumeRowWeights) with three
// velocity components that all have values.
struct SRow
{
    const double* x;
    const double* y;
    const double* z;
    const double* u;
    const double* v;
    const double* w;
    qint64 p0, count, plusJ, minusJ, plusK, minusK;
};

// Each point's weights and tensor as tensorsOf forms them, in one loop, the
// tensor then written whole (nine arrays) or as the quantity asked for (the
// same functions gradientScalarFromTensor computes with): one value, or
// three for the vorticity. The outputs are parameters of their own, so
// that nothing is seen to overlap and the loop shares a processor's vector
// lanes.
template <RowOutput_e Output>
inline __attribute__((always_inline)) void volumeRow3(
    const double* __restrict x, const double* __restrict y, const double* __restrict z, const double* __restrict u,
    const double* __restrict v, const double* __restrict w, qint64 p0, qint64 count, qint64 plusJ, qint64 minusJ,
    qint64 plusK, qint64 minusK, double* __restrict o0, double* __restrict o1, double* __restrict o2,
    double* __restrict o3, double* __restrict o4, double* __restrict o5, double* __restrict o6,
    double* __restrict o7, double* __restrict o8)
{
    ORVEL_SEPARATE_ROUNDINGS
    for (qint64 q = 0; q < count; ++q) {
        const qint64 p = p0 + q;
        const double a0 = x[p + 1] - x[p - 1], a1 = y[p + 1] - y[p - 1], a2 = z[p + 1] - z[p - 1];
        const double b0 = x[p + plusJ] - x[p - minusJ], b1 = y[p + plusJ] - y[p - minusJ],
                     b2 = z[p + plusJ] - z[p - minusJ];
        const double c0 = x[p + plusK] - x[p - minusK], c1 = y[p + plusK] - y[p - minusK],
                     c2 = z[p + plusK] - z[p - minusK];
        const double s2 = (a0 * a0 + a1 * a1 + a2 * a2) * (b0 * b0 + b1 * b1 + b2 * b2) * (c0 * c0 + c1 * c1 + c2 * c2);
        const double bc0 = b1 * c2 - b2 * c1, bc1 = b2 * c0 - b0 * c2, bc2 = b0 * c1 - b1 * c0;
        const double ca0 = c1 * a2 - c2 * a1, ca1 = c2 * a0 - c0 * a2, ca2 = c0 * a1 - c1 * a0;
        const double ab0 = a1 * b2 - a2 * b1, ab1 = a2 * b0 - a0 * b2, ab2 = a0 * b1 - a1 * b0;
        const double det = a0 * bc0 + a1 * bc1 + a2 * bc2;
        const double inverse = 1.0 / det;
        const bool ok = invertible(s2, det);
        const double w00 = bc0 * inverse, w01 = bc1 * inverse, w02 = bc2 * inverse;
        const double w10 = ca0 * inverse, w11 = ca1 * inverse, w12 = ca2 * inverse;
        const double w20 = ab0 * inverse, w21 = ab1 * inverse, w22 = ab2 * inverse;
        double t[9];
        const double* f[3] = {u, v, w};
        for (int comp = 0; comp < 3; ++comp) {
            const double* g = f[comp];
            const double fxi = g[p + 1] - g[p - 1];
            const double feta = g[p + plusJ] - g[p - minusJ];
            const double fzeta = g[p + plusK] - g[p - minusK];
            const double dx = w00 * fxi + w10 * feta + w20 * fzeta;
            const double dy = w01 * fxi + w11 * feta + w21 * fzeta;
            const double dz = w02 * fxi + w12 * feta + w22 * fzeta;
            t[3 * comp] = ok ? dx : 0.0;
            t[3 * comp + 1] = ok ? dy : 0.0;
            t[3 * comp + 2] = ok ? dz : 0.0;
        }
        if constexpr (Output == OutputTensors) {
            o0[q] = t[0];
            o1[q] = t[1];
            o2[q] = t[2];
            o3[q] = t[3];
            o4[q] = t[4];
            o5[q] = t[5];
            o6[q] = t[6];
            o7[q] = t[7];
            o8[q] = t[8];
        } else if constexpr (Output == OutputQCriterion) {
            o0[q] = TensorQuantities::qCriterion(t);
        } else if constexpr (Output == OutputVorticity) {
            o0[q] = TensorQuantities::vorticityX(t);
            o1[q] = TensorQuantities::vorticityY(t);
            o2[q] = TensorQuantities::vorticityZ(t);
        } else if constexpr (Output == OutputVorticityMagnitude) {
            o0[q] = TensorQuantities::vorticityMagnitude(t);
        } else {
            o0[q] = TensorQuantities::helicity(t, u[p], v[p], w[p]);
        }
    }
}

// The next row's values in the plane after (read first by the next row of
// a band, see forEachRun), asked for while this row is worked on.
inline __attribute__((always_inline)) void prefetchNextRow(const double* const* arrays, int count, qint64 p0,
                                                            qint64 points, qint64 plusK)
{
    if (plusK <= 0)
        return;
    const qint64 ahead = p0 + plusK + points + 2;
    for (qint64 o = 0; o < points; o += 8)
        for (int a = 0; a < count; ++a)
            if (arrays[a])
                __builtin_prefetch(arrays[a] + ahead + o);
}

// (The processor's own prefetching keeps this loop fed: asking for the
// next row ahead, as the split loops do, made it slower.)
template <RowOutput_e Output>
inline __attribute__((always_inline)) void fusedRow(const SRow& r, double* const* o)
{
    volumeRow3<Output>(r.x, r.y, r.z, r.u, r.v, r.w, r.p0, r.count, r.plusJ, r.minusJ, r.plusK, r.minusK, o[0], o[1],
                       o[2], o[3], o[4], o[5], o[6], o[7], o[8]);
}

using FusedRow = void (*)(const SRow&, double* const*);

template <RowOutput_e Output>
void fusedRowPlain(const SRow& r, double* const* o)
{
    fusedRow<Output>(r, o);
}

#ifdef ORVEL_GRADIENT_AVX2
// The same loop four points at a time; without fused multiply-adds, so the
// same values.
template <RowOutput_e Output>
__attribute__((target("avx2"))) void fusedRowAvx2(const SRow& r, double* const* o)
{
    fusedRow<Output>(r, o);
}

bool hasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

#ifdef ORVEL_GRADIENT_AVX512
// Eight points at a time (and twice the registers): volumeRow3 forms its
// values without fused multiply-adds, so the same values again.
template <RowOutput_e Output>
__attribute__((target("avx512f,avx512vl,avx512dq"))) void fusedRowAvx512(const SRow& r, double* const* o)
{
    fusedRow<Output>(r, o);
}

bool hasAvx512()
{
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl")
                            && __builtin_cpu_supports("avx512dq");
    return has;
}
#endif

template <RowOutput_e Output>
FusedRow fusedRowFor()
{
#ifdef ORVEL_GRADIENT_AVX512
    if (hasAvx512())
        return fusedRowAvx512<Output>;
#endif
#ifdef ORVEL_GRADIENT_AVX2
    if (hasAvx2())
        return fusedRowAvx2<Output>;
#endif
    return fusedRowPlain<Output>;
}

inline __attribute__((always_inline)) void zeroRow(qint64 count, double* __restrict g)
{
    for (qint64 q = 0; q < count; ++q)
        g[q] = 0.0;
}

// The tensors of count points of a volume's row, none at either end of it,
// from p0 on: the same values as tensorsOf, the weights first, then the
// components' derivatives one component at a time.
inline __attribute__((always_inline)) void volumeRowInterior(
    const double* x, const double* y, const double* z, const double* const* components, int m, qint64 p0,
    qint64 count, qint64 plusJ, qint64 minusJ, qint64 plusK, qint64 minusK, qint64 stride, int rows, double* out,
    SRunScratch& scratch)
{
    const double* arrays[6] = {x, y, z, m > 0 ? components[0] : nullptr, m > 1 ? components[1] : nullptr,
                               m > 2 ? components[2] : nullptr};
    prefetchNextRow(arrays, 6, p0, count, plusK);
    double* w = scratch.weights.data();
    double* usable = scratch.usable.data();
    const qint64 r = CStructuredGradientField::kTensorStride;
    volumeRowWeights(x, y, z, p0, count, plusJ, minusJ, plusK, minusK, r, w, usable);
    for (int comp = 0; comp < m; ++comp) {
        double* g = out + 3 * comp * stride;
        if (components[comp]) {
            volumeRowDerivatives(components[comp], p0, count, plusJ, minusJ, plusK, minusK, r, w, usable, g,
                                 g + stride, g + 2 * stride);
        } else {
            for (int d = 0; d < 3; ++d)
                zeroRow(count, g + d * stride);
        }
    }
    for (int e = 3 * m; e < rows; ++e)
        zeroRow(count, out + e * stride);
}

void volumeRowInteriorPlain(const double* x, const double* y, const double* z, const double* const* components, int m,
                            qint64 p0, qint64 count, qint64 plusJ, qint64 minusJ, qint64 plusK, qint64 minusK,
                            qint64 stride, int rows, double* out, SRunScratch& scratch)
{
    volumeRowInterior(x, y, z, components, m, p0, count, plusJ, minusJ, plusK, minusK, stride, rows, out, scratch);
}

#ifdef ORVEL_GRADIENT_AVX2
// The same loops four points at a time; without fused multiply-adds, so
// the same values.
__attribute__((target("avx2"))) void volumeRowInteriorAvx2(const double* x, const double* y, const double* z,
                                                           const double* const* components, int m, qint64 p0,
                                                           qint64 count, qint64 plusJ, qint64 minusJ, qint64 plusK,
                                                           qint64 minusK, qint64 stride, int rows, double* out,
                                                           SRunScratch& scratch)
{
    volumeRowInterior(x, y, z, components, m, p0, count, plusJ, minusJ, plusK, minusK, stride, rows, out, scratch);
}
#endif

// Splits the points first ... end - 1 of a volume into the parts of its
// rows: ends(from, to) for the points at either end of a row, interior(p0,
// count, plusJ, minusJ, plusK, minusK) for the points between, with the
// row's stencils along j and k.
template <class Ends, class Interior>
void forRowParts(const IVector3D& dimension, qint64 first, qint64 end, Ends ends, Interior interior)
{
    const qint64 ni = dimension.x, nj = dimension.y, nk = dimension.z;
    const qint64 strideJ = ni, strideK = ni * nj;
    for (qint64 p = first; p < end;) {
        const qint64 rowStart = p - p % ni;
        const qint64 rowEnd = std::min(end, rowStart + ni);
        const qint64 inner = std::max(p, rowStart + 1);
        const qint64 innerEnd = std::max(inner, std::min(rowEnd, rowStart + ni - 1));
        if (p < inner)
            ends(p, inner);
        if (inner < innerEnd) {
            const qint64 j = (rowStart / ni) % nj;
            const qint64 k = rowStart / strideK;
            interior(inner, innerEnd - inner, j + 1 < nj ? strideJ : 0, j > 0 ? strideJ : 0,
                     k + 1 < nk ? strideK : 0, k > 0 ? strideK : 0);
        }
        if (innerEnd < rowEnd)
            ends(innerEnd, rowEnd);
        p = rowEnd;
    }
}

bool allComponents(const double* const* components, int m)
{
    return m == 3 && components[0] && components[1] && components[2];
}

// The tensors of the points first ... end - 1 as tensorsOf lays them out,
// a volume's rows inside their ends in loops over their points.
void tensorRun(const IVector3D& dimension, Shape_e shape, const double* x, const double* y, const double* z,
               const double* const* components, int m, qint64 first, qint64 end, qint64 stride, int rows, double* out,
               SRunScratch& scratch)
{
    if (shape != Volume) {
        tensorsOf(dimension, shape, x, y, z, components, m, first, end, stride, rows, out);
        return;
    }
#ifdef ORVEL_GRADIENT_AVX2
    const auto split = hasAvx2() ? volumeRowInteriorAvx2 : volumeRowInteriorPlain;
#else
    const auto split = volumeRowInteriorPlain;
#endif
    const FusedRow fused = allComponents(components, m) && rows == 9 ? fusedRowFor<OutputTensors>() : nullptr;
    forRowParts(
        dimension, first, end,
        [&](qint64 from, qint64 to) {
            tensorsOf(dimension, shape, x, y, z, components, m, from, to, stride, rows, out + (from - first));
        },
        [&](qint64 p0, qint64 count, qint64 plusJ, qint64 minusJ, qint64 plusK, qint64 minusK) {
            double* at = out + (p0 - first);
            if (fused) {
                double* o[9];
                for (int e = 0; e < 9; ++e)
                    o[e] = at + e * stride;
                fused({x, y, z, components[0], components[1], components[2], p0, count, plusJ, minusJ, plusK,
                       minusK},
                      o);
            } else {
                split(x, y, z, components, m, p0, count, plusJ, minusJ, plusK, minusK, stride, rows, at, scratch);
            }
        });
}

// The fused row of a quantity, null where the quantity needs its tensors
// whole (lambda-2's eigenvalues, the normalized helicity).
FusedRow fusedQuantityRow(GradientScalarKind_e kind)
{
    switch (quint32(kind)) {
    case GradientScalarQCriterion:
        return fusedRowFor<OutputQCriterion>();
    case GradientScalarVorticity:
        return fusedRowFor<OutputVorticity>();
    case GradientScalarVorticityMagnitude:
        return fusedRowFor<OutputVorticityMagnitude>();
    case GradientScalarHelicity:
        return fusedRowFor<OutputHelicity>();
    default:
        return nullptr;
    }
}

// The quantity of the points first ... end - 1 into out (each array from
// the point first on): a volume's rows inside their ends straight from
// each point's tensor, every other point from its tensor among a run's.
void quantityRun(GradientScalarKind_e kind, const IVector3D& dimension, Shape_e shape, const double* x,
                 const double* y, const double* z, const double* const* components, int m, qint64 first, qint64 end,
                 double* const* out, SRunScratch& scratch)
{
    const qint64 stride = CGradientFieldBase::kTensorStride;
    const int arrays = gradientQuantityArrayCount(kind);
    // The quantity of from ... to - 1 through their tensors.
    const auto throughTensors = [&](qint64 from, qint64 to, bool volumeRows) {
        if (volumeRows)
            tensorsOf(dimension, shape, x, y, z, components, m, from, to, stride, 9, scratch.tensors.data());
        else
            tensorRun(dimension, shape, x, y, z, components, m, from, to, stride, 9, scratch.tensors.data(), scratch);
        const double* velocity[3] = {nullptr, nullptr, nullptr};
        for (int c = 0; c < std::min(m, 3); ++c)
            velocity[c] = components[c] ? components[c] + from : nullptr;
        double* at[3] = {nullptr, nullptr, nullptr};
        for (int a = 0; a < arrays; ++a)
            at[a] = out[a] + (from - first);
        gradientQuantityOfRun(kind, to - from, scratch.tensors.data(), stride, velocity, at);
    };
    const FusedRow fused = shape == Volume && allComponents(components, m) ? fusedQuantityRow(kind) : nullptr;
    if (!fused) {
        throughTensors(first, end, false);
        return;
    }
    forRowParts(
        dimension, first, end, [&](qint64 from, qint64 to) { throughTensors(from, to, true); },
        [&](qint64 p0, qint64 count, qint64 plusJ, qint64 minusJ, qint64 plusK, qint64 minusK) {
            double* o[9] = {};
            for (int a = 0; a < arrays; ++a)
                o[a] = out[a] + (p0 - first);
            fused({x, y, z, components[0], components[1], components[2], p0, count, plusJ, minusJ, plusK, minusK},
                  o);
        });
}

// Calls work(first, count) for runs of at most kTensorRun consecutive
// points covering the block, on the threads given. A volume's planes are
// shared among the threads, each taking planes one after the other (so
// that each writes pages of its own), and a thread's rows go in the order
// that reads each coordinate and value from memory about once: bands of
// rows along j, each band's rows plane after plane, so that the rows a
// row's differences read along j and k were read a band's worth of rows
// before and are still in the processor's cache (read plane after plane,
// the rows of the planes before and after are a whole plane away). Every
// other shape's points go in their order.
template <class Work>
void forEachRun(const IVector3D& dimension, Shape_e shape, const CGradientFieldBase::SThreads& threads, Work work)
{
    const qint64 run = CGradientFieldBase::kTensorRun;
    if (shape != Volume) {
        const qint64 n = qint64(dimension.x) * dimension.y * dimension.z;
        PointChunks::run(
            n, threads.count, kMinChunk,
            [&](qint64 first, qint64 end) {
                for (qint64 at = first; at < end; at += run)
                    work(at, std::min(run, end - at));
            },
            threads.anyThread);
        return;
    }
    const qint64 ni = dimension.x, nj = dimension.y, nk = dimension.z;
    // A band's rows of the three planes (coordinates and three components)
    // take about half a processor core's cache.
    const qint64 bandBytes = 512 * 1024;
    const qint64 band = std::max<qint64>(1, std::min<qint64>(nj, bandBytes / (6 * 3 * 8 * ni)));
    const auto planes = [&](qint64 k0, qint64 k1) {
        for (qint64 j0 = 0; j0 < nj; j0 += band)
            for (qint64 k = k0; k < k1; ++k)
                for (qint64 j = j0; j < std::min(nj, j0 + band); ++j) {
                    const qint64 start = (j + k * nj) * ni;
                    for (qint64 i = 0; i < ni; i += run)
                        work(start + i, std::min(run, ni - i));
                }
    };
    // Each thread takes the next few planes while there are some left, so
    // that a thread held up (a core shared with other work) holds up the
    // others little.
    const int shares =
        PointChunks::plan(nk, threads.count, std::max<qint64>(1, kMinChunk / (ni * nj)), threads.anyThread).size();
    if (shares < 2) {
        planes(0, nk);
        return;
    }
    const qint64 pieces = std::min<qint64>(nk, 4 * qint64(shares));
    std::atomic<qint64> next{0};
    CWorkerThreads::run(shares, [&](int) {
        for (qint64 piece = next++; piece < pieces; piece = next++)
            planes(nk * piece / pieces, nk * (piece + 1) / pieces);
    });
}

// As forEachRun for a volume, with the formed components made as the pass
// goes: each thread takes the next piece of at most kFormedPlanes planes,
// forms the components' values of those planes and the planes either side
// into a scratch of its own (reused piece after piece), and hands work the
// component arrays to read them through, laid out as whole arrays would be
// over those planes. False when a scratch cannot be had.
template <class Work>
bool forEachFormedRun(const IVector3D& dimension, const CGradientFieldBase::SThreads& threads,
                      const double* const* components, int m, const SPlaneFormedComponents& formed,
                      const std::atomic<bool>* stop, Work work)
{
    const qint64 run = CGradientFieldBase::kTensorRun;
    const qint64 ni = dimension.x, nj = dimension.y, nk = dimension.z, plane = ni * nj;
    const qint64 bandBytes = 512 * 1024;
    const qint64 band = std::max<qint64>(1, std::min<qint64>(nj, bandBytes / (6 * 3 * 8 * ni)));
    int formedCount = 0;
    for (int c = 0; c < m; ++c)
        formedCount += formed.formed[c] ? 1 : 0;
    const int shares = std::max<int>(
        1, PointChunks::plan(nk, threads.count, std::max<qint64>(1, kMinChunk / plane), threads.anyThread).size());
    const qint64 pieces =
        std::min<qint64>(nk, std::max<qint64>(4 * qint64(shares), (nk + CStructuredGradientField::kFormedPlanes - 1)
                                                                       / CStructuredGradientField::kFormedPlanes));
    // The planes of the largest piece and the one either side.
    const qint64 held = std::min(nk, (nk + pieces - 1) / pieces + 2);
    std::atomic<qint64> next{0};
    std::atomic<bool> failed{false};
    const auto share = [&](int) {
        const std::unique_ptr<double, void (*)(void*)> scratch(
            CLargeArray::allocate<double>(held * plane * formedCount), &CLargeArray::release);
        if (!scratch) {
            failed = true;
            return;
        }
        for (qint64 piece = next++; piece < pieces; piece = next++) {
            if (failed.load(std::memory_order_relaxed) || (stop && stop->load(std::memory_order_relaxed)))
                return;
            const qint64 k0 = nk * piece / pieces, k1 = nk * (piece + 1) / pieces;
            const qint64 kFirst = std::max<qint64>(0, k0 - 1), kEnd = std::min<qint64>(nk, k1 + 1);
            const double* arrays[3] = {nullptr, nullptr, nullptr};
            int f = 0;
            for (int c = 0; c < m; ++c) {
                if (!formed.formed[c]) {
                    arrays[c] = components[c];
                    continue;
                }
                double* at = scratch.get() + f++ * held * plane;
                formed.fill(c, kFirst, kEnd, at);
                // Read with the point indices of the whole block.
                arrays[c] = at - kFirst * plane;
            }
            for (qint64 j0 = 0; j0 < nj; j0 += band)
                for (qint64 k = k0; k < k1; ++k)
                    for (qint64 j = j0; j < std::min(nj, j0 + band); ++j) {
                        const qint64 start = (j + k * nj) * ni;
                        for (qint64 i = 0; i < ni; i += run)
                            work(start + i, std::min(run, ni - i), arrays);
                    }
        }
    };
    if (shares < 2)
        share(0);
    else
        CWorkerThreads::run(shares, share);
    return !failed.load();
}

bool validInputs(const IVector3D& dimension, const double* x, const double* y, const double* z,
                 const double* const* components, int componentCount)
{
    return componentCount >= 1 && x && y && z && components && dimension.x >= 1 && dimension.y >= 1
           && dimension.z >= 1;
}

} // namespace

bool CStructuredGradientField::computeTensors(const IVector3D& dimension, const double* x, const double* y,
                                              const double* z, const double* const* components, int componentCount,
                                              const SThreads& threads, const TensorConsumer& consume)
{
    if (!validInputs(dimension, x, y, z, components, componentCount) || componentCount > 3)
        return false;
    const Shape_e shape = shapeOf(dimension.x, dimension.y, dimension.z);
    forEachRun(dimension, shape, threads, [&](qint64 first, qint64 count) {
        SRunScratch& scratch = threadScratch();
        tensorRun(dimension, shape, x, y, z, components, componentCount, first, first + count, kTensorStride, 9,
                  scratch.tensors.data(), scratch);
        consume(first, count, scratch.tensors.data());
    });
    return true;
}

bool CStructuredGradientField::computeQuantity(GradientScalarKind_e kind, const IVector3D& dimension, const double* x,
                                               const double* y, const double* z, const double* const* components,
                                               int componentCount, const SThreads& threads, double* const* out,
                                               const std::atomic<bool>* stop, const SPlaneFormedComponents* formed)
{
    if (!validInputs(dimension, x, y, z, components, componentCount) || componentCount > 3)
        return false;
    const Shape_e shape = shapeOf(dimension.x, dimension.y, dimension.z);
    const int arrays = gradientQuantityArrayCount(kind);
    if (formed && formed->any()) {
        if (shape != Volume)
            return false;
        const bool done = forEachFormedRun(
            dimension, threads, components, componentCount, *formed, stop,
            [&](qint64 first, qint64 count, const double* const* values) {
                double* at[3] = {nullptr, nullptr, nullptr};
                for (int a = 0; a < arrays; ++a)
                    at[a] = out[a] + first;
                quantityRun(kind, dimension, shape, x, y, z, values, componentCount, first, first + count, at,
                            threadScratch());
            });
        return done && !(stop && stop->load());
    }
    forEachRun(dimension, shape, threads, [&](qint64 first, qint64 count) {
        if (stop && stop->load(std::memory_order_relaxed))
            return;
        double* at[3] = {nullptr, nullptr, nullptr};
        for (int a = 0; a < arrays; ++a)
            at[a] = out[a] + first;
        quantityRun(kind, dimension, shape, x, y, z, components, componentCount, first, first + count, at,
                    threadScratch());
    });
    return !(stop && stop->load());
}

bool CStructuredGradientField::compute(const IVector3D& dimension, const double* x, const double* y,
                                       const double* z, const double* const* components, int componentCount)
{
    if (!validInputs(dimension, x, y, z, components, componentCount)) {
        free();
        m_dimension = IVector3D(0, 0, 0);
        return false;
    }
    const qint64 n = qint64(dimension.x) * dimension.y * dimension.z;
    if (!allocate(n, componentCount)) {
        m_dimension = IVector3D(0, 0, 0);
        return false;
    }
    m_dimension = dimension;
    const Shape_e shape = shapeOf(dimension.x, dimension.y, dimension.z);
    const int m = m_componentCount;
    double* const* arrays = m_arrays.constData();
    // Each run's tensors, then copied to the derivatives' arrays.
    forEachRun(dimension, shape, m_threads, [&](qint64 first, qint64 count) {
        SRunScratch& scratch = threadScratch();
        const double* tensors = scratch.tensors.data();
        tensorRun(dimension, shape, x, y, z, components, m, first, first + count, kTensorStride, 3 * m,
                  scratch.tensors.data(), scratch);
        for (int a = 0; a < 3 * m; ++a)
            std::copy(tensors + a * kTensorStride, tensors + a * kTensorStride + count, arrays[a] + first);
    });
    return true;
}
