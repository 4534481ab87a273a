// Least-squares gradients on unstructured grids. Each node accumulates
// M = sum w d d^T and b_c = sum w (f_c(j) - f_c(i)) d over its neighbours j,
// with d = r_j - r_i and w = 1 / |d|^2, and solves M g_c = b_c; where M is
// nearly singular the solution is restricted to its well-conditioned
// eigen-directions.
#include "variables/unstructuredgradientfield.h"

#include "variables/gradientscalars.h"
#include "variables/internal/pointchunks.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

// Fits a gradient tensor at each node from the differences to its neighbours. Both entry points
// check their inputs, split the nodes into chunks and let gradientsOfNodes fill a small buffer run
// by run; computeTensors hands that buffer to a consumer, while compute copies it into the field's
// own arrays. The inputs are only read and chunks cover separate nodes, so the fit itself needs no
// locks. A consumer must cope with calls for different runs at the same time when several threads
// are used.
const qint64 kMinChunk = 32768;

inline double dot(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

inline void cross(const double* a, const double* b, double* out)
{
    // out must not be a or b, because its entries are written while the inputs are still being
    // read.
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// M v for the symmetric matrix held row by row.
inline void multiply(const double* m, const double* v, double* out)
{
    out[0] = m[0] * v[0] + m[1] * v[1] + m[2] * v[2];
    out[1] = m[3] * v[0] + m[4] * v[1] + m[5] * v[2];
    out[2] = m[6] * v[0] + m[7] * v[1] + m[8] * v[2];
}

inline bool normalise(double* v)
{
    const double length = std::sqrt(dot(v, v));
    // Written as a negated comparison so that a NaN length fails too; v is then left unchanged.
    if (!(length > 0.0))
        return false;
    v[0] /= length;
    v[1] /= length;
    v[2] /= length;
    return true;
}

// The eigen-directions of M with their eigenvalues (at most three), for the
// minimum-norm solution. False when no direction can be formed.
bool eigenDirections(const double* mat, const double* lambda, double values[3], double vectors[3][3])
{
    // The eigenvalue standing apart from the other two, and its eigenvector
    // from the largest cross product of the rows of M - mu I.
    const double mu = (lambda[0] - lambda[1] >= lambda[1] - lambda[2]) ? lambda[0] : lambda[2];
    // The eigenvector is perpendicular to all three rows, so the cross product of two independent
    // rows points along it. For M = diag(3, 1, 0) the gaps are 2 and 1, so mu = 3; the rows are
    // (0,0,0), (0,-2,0) and (0,0,-3), and r1 x r2 = (6,0,0) gives the x axis.
    const double r0[3] = {mat[0] - mu, mat[1], mat[2]};
    const double r1[3] = {mat[3], mat[4] - mu, mat[5]};
    const double r2[3] = {mat[6], mat[7], mat[8] - mu};
    double candidates[3][3];
    cross(r0, r1, candidates[0]);
    cross(r1, r2, candidates[1]);
    cross(r2, r0, candidates[2]);
    // Nearly parallel rows give a short product dominated by rounding, so the longest of the three
    // is used.
    int best = 0;
    double bestLength = dot(candidates[0], candidates[0]);
    for (int c = 1; c < 3; ++c) {
        const double length = dot(candidates[c], candidates[c]);
        if (length > bestLength) {
            best = c;
            bestLength = length;
        }
    }
    // All products vanish when the rows span fewer than two dimensions, as when the three
    // eigenvalues are equal.
    if (!(bestLength > 0.0))
        return false;
    double e[3] = {candidates[best][0], candidates[best][1], candidates[best][2]};
    if (!normalise(e))
        return false;

    // The plane perpendicular to e, spanned by U and V; the 2x2 problem there
    // gives the other two eigenpairs.
    const double h[3] = {std::fabs(e[0]) > 0.9 ? 0.0 : 1.0, std::fabs(e[0]) > 0.9 ? 1.0 : 0.0, 0.0};
    double u[3];
    // h is the x axis, or the y axis when e lies close to x, so this product cannot come out near
    // zero.
    cross(e, h, u);
    if (!normalise(u))
        return false;
    double v[3];
    // e and u are perpendicular unit vectors, so v has unit length already.
    cross(e, u, v);
    double mu3[3], mv[3];
    multiply(mat, u, mu3);
    multiply(mat, v, mv);
    // M restricted to the plane is [[a, b], [b, c]]; b is computed once because M is symmetric.
    // With a = c = 2 and b = 1, root is 2 and the eigenvalues are 3 and 1.
    const double a = dot(u, mu3);
    const double b = dot(u, mv);
    const double c = dot(v, mv);
    const double root = std::sqrt(std::max(0.0, (a - c) * (a - c) + 4.0 * b * b));
    const double plus = (a + c + root) / 2.0;
    const double minus = (a + c - root) / 2.0;
    // Either row of the 2x2 problem gives the direction q u + p v, but one of them can vanish, so
    // the longer is kept. With a = 3, b = 0, c = 1 the first form is 0, 0 and the second is 0, 2,
    // which gives u.
    double p = plus - a, q = b;
    const double p2 = b, q2 = plus - c;
    if (p2 * p2 + q2 * q2 > p * p + q * q) {
        p = p2;
        q = q2;
    }
    const double pq = std::sqrt(p * p + q * q);
    if (pq > 0.0) {
        p /= pq;
        q /= pq;
    } else {
        // Both forms vanish when a = c and b = 0; any perpendicular pair in the plane then serves,
        // so u and v are taken as they are.
        p = 0.0;
        q = 1.0;
    }
    values[0] = mu;
    values[1] = plus;
    values[2] = minus;
    // The third vector is the second turned a quarter within the plane. The three are orthonormal,
    // which lets the caller add up their contributions independently.
    for (int d = 0; d < 3; ++d) {
        vectors[0][d] = e[d];
        vectors[1][d] = q * u[d] + p * v[d];
        vectors[2][d] = q * v[d] - p * u[d];
    }
    return true;
}

// The gradients of the nodes first ... end - 1, component-major: entry e of
// the node first + q at out[e * stride + q] (for component c the entries 3c
// to 3c + 2), zeros in the entries from 3m to rows - 1.
void gradientsOfNodes(qint64 first, qint64 end, qint64 nodeCount, const double* x, const double* y, const double* z,
                      const double* const* components, int m, const qint64* offsets, const qint64* neighbours,
                      qint64 stride, int rows, double* out)
{
    const qint64 n = nodeCount;
    // Right-hand sides and solutions of one node, three per component.
    QVarLengthArray<double, 24> rhs(3 * m);
    QVarLengthArray<double, 24> gradient(3 * m);

    for (qint64 i = first; i < end; ++i) {
        double mat[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
        std::fill(rhs.begin(), rhs.end(), 0.0);
        // Zeros here are the result for a node whose system cannot be solved, such as one without
        // usable neighbours.
        std::fill(gradient.begin(), gradient.end(), 0.0);
        const double xi = x[i], yi = y[i], zi = z[i];
        for (qint64 e = offsets[i]; e < offsets[i + 1]; ++e) {
            const qint64 j = neighbours[e];
            if (j < 0 || j >= n)
                continue;
            const double d[3] = {x[j] - xi, y[j] - yi, z[j] - zi};
            const double s = dot(d, d);
            // A neighbour at the same position has no direction and would divide by zero; NaN
            // distances are skipped as well.
            if (!(s > 0.0))
                continue;
            // The weight cancels the spacing in M. For d = (2,0,0) and a difference of 6, w = 0.25
            // adds 1 to mat[0] and 3 to the right-hand side, which gives the slope 6 / 2 = 3.
            const double w = 1.0 / s;
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    mat[3 * r + c] += w * d[r] * d[c];
            // M depends on positions alone, so one matrix serves all components and just the
            // right-hand sides differ.
            for (int comp = 0; comp < m; ++comp) {
                const double* f = components[comp];
                const double df = f ? f[j] - f[i] : 0.0;
                for (int r = 0; r < 3; ++r)
                    rhs[3 * comp + r] += w * df * d[r];
            }
        }

        double lambda[3];
        // Here and in eigenDirections lambda[0] is taken as the largest eigenvalue. If it is not
        // positive, there is nothing to solve.
        if (symmetricEigenvalues3(mat, lambda) && lambda[0] > 0.0) {
            // The limit is relative, so it does not depend on how many neighbours were added up.
            const double t = lambda[0] * 1e-12;
            if (lambda[0] > t && lambda[1] > t && lambda[2] > t) {
                // Well conditioned: g = M^-1 b with the inverse from the cofactors.
                const double c00 = mat[4] * mat[8] - mat[5] * mat[7];
                // M is symmetric, so six cofactors are enough and the inverse repeats the three
                // off the diagonal.
                const double c01 = mat[5] * mat[6] - mat[3] * mat[8];
                const double c02 = mat[3] * mat[7] - mat[4] * mat[6];
                const double c11 = mat[0] * mat[8] - mat[2] * mat[6];
                const double c12 = mat[1] * mat[6] - mat[0] * mat[7];
                const double c22 = mat[0] * mat[4] - mat[1] * mat[3];
                const double det = mat[0] * c00 + mat[1] * c01 + mat[2] * c02;
                // A determinant that underflowed to zero or is not finite leaves the gradient at
                // zero.
                if (det != 0.0 && std::isfinite(det)) {
                    const double inverse[9] = {c00 / det, c01 / det, c02 / det, c01 / det, c11 / det,
                                               c12 / det, c02 / det, c12 / det, c22 / det};
                    for (int comp = 0; comp < m; ++comp)
                        multiply(inverse, &rhs[3 * comp], &gradient[3 * comp]);
                }
            } else {
                double values[3];
                double vectors[3][3];
                if (eigenDirections(mat, lambda, values, vectors)) {
                    for (int pair = 0; pair < 3; ++pair) {
                        // Directions the neighbours do not span are left out instead of being
                        // divided by a tiny eigenvalue. On a grid flat in z, the z part of the
                        // gradient therefore stays zero.
                        if (!(values[pair] > t) || !(values[pair] > 0.0))
                            continue;
                        const double* ev = vectors[pair];
                        for (int comp = 0; comp < m; ++comp) {
                            // The part of b along this direction, divided by its eigenvalue. A
                            // single neighbour with M = diag(1,0,0) and b = (3,0,0) contributes
                            // (3,0,0).
                            const double scale = dot(ev, &rhs[3 * comp]) / values[pair];
                            for (int d = 0; d < 3; ++d)
                                gradient[3 * comp + d] += scale * ev[d];
                        }
                    }
                }
            }
        }

        // out is indexed from the start of the run, not by node number: entry 4 of the run's
        // second node goes to out[4 * stride + 1].
        double* at = out + (i - first);
        for (int comp = 0; comp < m; ++comp)
            for (int d = 0; d < 3; ++d)
                at[(3 * comp + d) * stride] = gradient[3 * comp + d];
        for (int e = 3 * m; e < rows; ++e)
            at[e * stride] = 0.0;
    }
}

bool validInputs(qint64 nodeCount, const double* x, const double* y, const double* z, const double* const* components,
                 int componentCount, const qint64* offsets, const qint64* neighbours)
{
    // offsets holds nodeCount + 1 entries, and its last one is read only after the pointer and the
    // count have been checked. A null neighbour list is accepted when that entry is 0, meaning no
    // node has neighbours.
    return componentCount >= 1 && components && x && y && z && nodeCount >= 1 && offsets
           && (neighbours || offsets[nodeCount] == 0);
}

} // namespace

bool CUnstructuredGradientField::computeTensors(qint64 nodeCount, const double* x, const double* y, const double* z,
                                                const double* const* components, int componentCount,
                                                const qint64* offsets, const qint64* neighbours,
                                                const SThreads& threads, const TensorConsumer& consume)
{
    // The buffer below has nine rows, three per component, so a fourth component would write past
    // its end.
    if (!validInputs(nodeCount, x, y, z, components, componentCount, offsets, neighbours) || componentCount > 3)
        return false;
    PointChunks::run(
        nodeCount, threads.count, kMinChunk,
        [&](qint64 first, qint64 end) {
            // Allocated inside the chunk so that no two threads write to one buffer.
            std::vector<double> tensors(size_t(9 * kTensorStride));
            for (qint64 run = first; run < end; run += kTensorRun) {
                const qint64 count = std::min(kTensorRun, end - run);
                gradientsOfNodes(run, run + count, nodeCount, x, y, z, components, componentCount, offsets,
                                 neighbours, kTensorStride, 9, tensors.data());
                // The next run overwrites the buffer, so the consumer must finish with the pointer
                // before returning. Entry e of node run + q is at e * kTensorStride + q.
                consume(run, count, tensors.data());
            }
        },
        threads.anyThread);
    return true;
}

bool CUnstructuredGradientField::compute(qint64 nodeCount, const double* x, const double* y, const double* z,
                                         const double* const* components, int componentCount,
                                         const qint64* offsets, const qint64* neighbours)
{
    if (!validInputs(nodeCount, x, y, z, components, componentCount, offsets, neighbours)) {
        // Drops an earlier result, so a failed call does not leave old gradients behind.
        free();
        return false;
    }
    if (!allocate(nodeCount, componentCount))
        return false;
    // Read after allocate() has succeeded; the array pointers must then stay put until the run
    // ends.
    const int m = m_componentCount;
    double* const* arrays = m_arrays.constData();
    PointChunks::run(
        nodeCount, m_threads.count, kMinChunk,
        [&](qint64 first, qint64 end) {
            std::vector<double> run(size_t(3 * m * kTensorStride));
            for (qint64 at = first; at < end; at += kTensorRun) {
                const qint64 count = std::min(kTensorRun, end - at);
                gradientsOfNodes(at, at + count, nodeCount, x, y, z, components, m, offsets, neighbours,
                                 kTensorStride, 3 * m, run.data());
                // Node at + q lands at index at + q of each array. Chunks do not overlap, so no
                // two threads write the same element.
                for (int a = 0; a < 3 * m; ++a)
                    std::copy(run.data() + a * kTensorStride, run.data() + a * kTensorStride + count, arrays[a] + at);
            }
        },
        m_threads.anyThread);
    return true;
}
