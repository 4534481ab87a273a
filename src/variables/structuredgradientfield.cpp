// Gradients on a structured block: one-sided differences at the ends of each
// index line, central ones inside (not halved: coordinates and values use the
// same stencil, so the factor cancels), then the inverse metric per point.
#include "variables/structuredgradientfield.h"

#include "variables/internal/pointchunks.h"

#include <cmath>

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

inline double length2(double a, double b)
{
    return std::sqrt(a * a + b * b);
}

} // namespace

bool CStructuredGradientField::compute(const IVector3D& dimension, const double* x, const double* y,
                                       const double* z, const double* const* components, int componentCount)
{
    const qint64 n = dimension.x * dimension.y * dimension.z;
    if (componentCount < 1 || !x || !y || !z || !components || dimension.x < 1 || dimension.y < 1
        || dimension.z < 1 || n < 1) {
        free();
        m_dimension = IVector3D(0, 0, 0);
        return false;
    }
    if (!allocate(n, componentCount)) {
        m_dimension = IVector3D(0, 0, 0);
        return false;
    }
    m_dimension = dimension;
    PointChunks::run(n, m_threadCount, kMinChunk, [&](qint64 first, qint64 end) {
        computeRange(first, end, x, y, z, components);
    });
    return true;
}

void CStructuredGradientField::computeRange(qint64 first, qint64 end, const double* x, const double* y,
                                            const double* z, const double* const* components)
{
    const qint64 ni = m_dimension.x, nj = m_dimension.y, nk = m_dimension.z;
    const qint64 strideJ = ni, strideK = ni * nj;
    const int m = m_componentCount;
    enum Shape { Volume, PlaneXY, PlaneXZ, PlaneYZ, Degenerate };
    Shape shape = Degenerate;
    if (ni >= 2 && nj >= 2 && nk >= 2)
        shape = Volume;
    else if (ni >= 2 && nj >= 2 && nk == 1)
        shape = PlaneXY;
    else if (ni >= 2 && nj == 1 && nk >= 2)
        shape = PlaneXZ;
    else if (ni == 1 && nj >= 2 && nk >= 2)
        shape = PlaneYZ;

    qint64 i = first % ni;
    qint64 j = (first / ni) % nj;
    qint64 k = first / strideK;
    for (qint64 p = first; p < end; ++p) {
        qint64 pi, mi, pj, mj, pk, mk;
        stencil(i, ni, 1, p, pi, mi);
        stencil(j, nj, strideJ, p, pj, mj);
        stencil(k, nk, strideK, p, pk, mk);
        // Coordinate differences along i (xi), j (eta) and k (zeta).
        const double a[3] = {x[pi] - x[mi], y[pi] - y[mi], z[pi] - z[mi]};
        const double b[3] = {x[pj] - x[mj], y[pj] - y[mj], z[pj] - z[mj]};
        const double c[3] = {x[pk] - x[mk], y[pk] - y[mk], z[pk] - z[mk]};

        // Per shape, the weights turning (f_xi, f_eta, f_zeta) into (f_x, f_y, f_z):
        // gradient = w[0] * f_xi + w[1] * f_eta + w[2] * f_zeta (each w a vector).
        double w[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
        bool usable = false;
        switch (shape) {
        case Volume: {
            const double s = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2])
                             * std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2])
                             * std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
            // Rows of the inverse Jacobian are the cofactor vectors over det.
            const double bc[3] = {b[1] * c[2] - b[2] * c[1], b[2] * c[0] - b[0] * c[2], b[0] * c[1] - b[1] * c[0]};
            const double ca[3] = {c[1] * a[2] - c[2] * a[1], c[2] * a[0] - c[0] * a[2], c[0] * a[1] - c[1] * a[0]};
            const double ab[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
            const double det = a[0] * bc[0] + a[1] * bc[1] + a[2] * bc[2];
            if (!(s < 1e-30) && !(s * 1e-9 > std::fabs(det))) {
                usable = true;
                for (int d = 0; d < 3; ++d) {
                    w[0][d] = bc[d] / det;
                    w[1][d] = ca[d] / det;
                    w[2][d] = ab[d] / det;
                }
            }
            break;
        }
        case PlaneXY: {
            const double s = length2(b[0], b[1]) * length2(a[0], a[1]);
            const double det = a[0] * b[1] - b[0] * a[1];
            if (!(s < 1e-30) && !(s * 1e-9 > std::fabs(det))) {
                usable = true;
                w[0][0] = b[1] / det;   // f_x = (f_xi y_eta - f_eta y_xi) / D
                w[1][0] = -a[1] / det;
                w[0][1] = -b[0] / det;  // f_y = (f_eta x_xi - f_xi x_eta) / D
                w[1][1] = a[0] / det;
            }
            break;
        }
        case PlaneXZ: {
            const double s = length2(c[0], c[2]) * length2(a[0], a[2]);
            const double det = a[0] * c[2] - a[2] * c[0];
            if (!(s < 1e-30) && !(s * 1e-9 > std::fabs(det))) {
                usable = true;
                w[0][0] = c[2] / det;   // f_x = (f_xi z_zeta - f_zeta z_xi) / D
                w[2][0] = -a[2] / det;
                w[0][2] = -c[0] / det;  // f_z = (f_zeta x_xi - f_xi x_zeta) / D
                w[2][2] = a[0] / det;
            }
            break;
        }
        case PlaneYZ: {
            const double s = length2(c[1], c[2]) * length2(b[1], b[2]);
            const double det = b[1] * c[2] - b[2] * c[1];
            if (!(s < 1e-30) && !(s * 1e-9 > std::fabs(det))) {
                usable = true;
                w[1][1] = c[2] / det;   // f_y = (f_eta z_zeta - f_zeta z_eta) / D
                w[2][1] = -b[2] / det;
                w[1][2] = -c[1] / det;  // f_z = (f_zeta y_eta - f_eta y_zeta) / D
                w[2][2] = b[1] / det;
            }
            break;
        }
        case Degenerate:
            break;
        }

        for (int comp = 0; comp < m; ++comp) {
            const double* f = components[comp];
            double* gx = array(comp, 0);
            double* gy = array(comp, 1);
            double* gz = array(comp, 2);
            if (!usable || !f) {
                gx[p] = gy[p] = gz[p] = 0.0;
                continue;
            }
            const double fxi = f[pi] - f[mi];
            const double feta = f[pj] - f[mj];
            const double fzeta = f[pk] - f[mk];
            gx[p] = w[0][0] * fxi + w[1][0] * feta + w[2][0] * fzeta;
            gy[p] = w[0][1] * fxi + w[1][1] * feta + w[2][1] * fzeta;
            gz[p] = w[0][2] * fxi + w[1][2] * feta + w[2][2] * fzeta;
        }

        if (++i == ni) {
            i = 0;
            if (++j == nj) {
                j = 0;
                ++k;
            }
        }
    }
}
