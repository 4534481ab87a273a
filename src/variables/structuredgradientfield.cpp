// Gradients on a structured block: one-sided differences at the ends of each
// index line, central ones inside (not halved: coordinates and values use the
// same stencil, so the factor cancels), then the inverse metric per point.
#include "variables/structuredgradientfield.h"

#include "variables/internal/pointchunks.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

// The tensors of the points first ... end - 1 into out, stride doubles a
// point: for each component c below m its three derivatives at 3c, zeros
// from 3m on. The weights turning (f_xi, f_eta, f_zeta) into (f_x, f_y,
// f_z) come from the inverse metric, one reciprocal of its determinant
// for all of them.
void tensorsOf(const IVector3D& dimension, Shape_e shape, const double* x, const double* y, const double* z,
               const double* const* components, int m, qint64 first, qint64 end, int stride, double* out)
{
    const qint64 ni = dimension.x, nj = dimension.y, nk = dimension.z;
    const qint64 strideJ = ni, strideK = ni * nj;
    qint64 i = first % ni;
    qint64 j = (first / ni) % nj;
    qint64 k = first / strideK;
    for (qint64 p = first; p < end; ++p, out += stride) {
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
            double* g = out + 3 * comp;
            if (!usable || !f) {
                g[0] = g[1] = g[2] = 0.0;
                continue;
            }
            const double fxi = f[pi] - f[mi];
            const double feta = f[pj] - f[mj];
            const double fzeta = f[pk] - f[mk];
            g[0] = w[0][0] * fxi + w[1][0] * feta + w[2][0] * fzeta;
            g[1] = w[0][1] * fxi + w[1][1] * feta + w[2][1] * fzeta;
            g[2] = w[0][2] * fxi + w[1][2] * feta + w[2][2] * fzeta;
        }
        for (int e = 3 * m; e < stride; ++e)
            out[e] = 0.0;

        if (++i == ni) {
            i = 0;
            if (++j == nj) {
                j = 0;
                ++k;
            }
        }
    }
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
                                              int threads, const TensorConsumer& consume)
{
    if (!validInputs(dimension, x, y, z, components, componentCount) || componentCount > 3)
        return false;
    const qint64 n = qint64(dimension.x) * dimension.y * dimension.z;
    const Shape_e shape = shapeOf(dimension.x, dimension.y, dimension.z);
    PointChunks::run(n, threads, kMinChunk, [&](qint64 first, qint64 end) {
        double tensors[9 * kTensorRun];
        for (qint64 run = first; run < end; run += kTensorRun) {
            const qint64 count = std::min(kTensorRun, end - run);
            tensorsOf(dimension, shape, x, y, z, components, componentCount, run, run + count, 9, tensors);
            consume(run, count, tensors);
        }
    });
    return true;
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
    // Each chunk's tensors in runs, then copied to the derivatives' arrays.
    PointChunks::run(n, m_threadCount, kMinChunk, [&](qint64 first, qint64 end) {
        std::vector<double> run(size_t(3 * m * kTensorRun));
        for (qint64 at = first; at < end; at += kTensorRun) {
            const qint64 count = std::min(kTensorRun, end - at);
            tensorsOf(dimension, shape, x, y, z, components, m, at, at + count, 3 * m, run.data());
            for (int a = 0; a < 3 * m; ++a) {
                double* to = arrays[a] + at;
                const double* from = run.data() + a;
                for (qint64 p = 0; p < count; ++p)
                    to[p] = from[3 * m * p];
            }
        }
    });
    return true;
}
