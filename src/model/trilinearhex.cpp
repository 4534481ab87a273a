// TrilinearHex: coefficients, weights and the Newton inversion.
#include "model/trilinearhex.h"

#include <algorithm>
#include <cmath>

// Turns eight corners into a trilinear map and runs it backwards to find where a point sits in the
// cell. setCorners must come first, because evaluate and invert read the coefficients it stores;
// weightsAt needs only the sign table. Invert repeats evaluate, a Jacobian and a Newton step, then
// checks the result in space before it hands out weights. The row order of the signs fixes the
// corner order for the coefficients and the weights alike.
const double TrilinearHex::kSign[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                          {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};

namespace {

// Compared with the squared length of a Newton step, so iteration stops once a step is shorter
// than about 3.8e-7 in local coordinates.
constexpr double kConvergence = 1.4210854715202004e-13;
// A squared distance in the units of the corners; it does not scale with the cell size.
constexpr double kSurfaceTolerance = 1e-6;

double squared(const double a[3], const double b[3])
{
    const double dx = a[0] - b[0];
    const double dy = a[1] - b[1];
    const double dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz;
}

} // namespace

// Each coefficient is the signed mean of the corner values. With x = 0 on the four minus-xi
// corners and 1 on the others, k[0] and k[1] are both 4 * 0.125 = 0.5, so xi = 1 maps to x = 1.
void TrilinearHex::setCorners(const double input[8][3])
{
    for (int c = 0; c < 8; ++c)
        for (int a = 0; a < 3; ++a)
            corners[c][a] = input[c][a];
    for (int a = 0; a < 3; ++a) {
        double* k = coefficients[a];
        std::fill(k, k + 8, 0.0);
        for (int c = 0; c < 8; ++c) {
            const double sx = kSign[c][0];
            const double sy = kSign[c][1];
            const double sz = kSign[c][2];
            const double v = corners[c][a];
            k[0] += v;
            k[1] += sx * v;
            k[2] += sy * v;
            k[3] += sz * v;
            k[4] += sx * sy * v;
            k[5] += sx * sz * v;
            k[6] += sy * sz * v;
            k[7] += sx * sy * sz * v;
        }
        for (int n = 0; n < 8; ++n)
            k[n] *= 0.125;
    }
}

void TrilinearHex::evaluate(double xi, double eta, double zeta, double out[3]) const
{
    for (int a = 0; a < 3; ++a) {
        const double* k = coefficients[a];
        out[a] = k[0] + k[1] * xi + k[2] * eta + k[3] * zeta + k[4] * xi * eta + k[5] * xi * zeta
                 + k[6] * eta * zeta + k[7] * xi * eta * zeta;
    }
}

// The weights sum to 1. At (-1, -1, -1) corner 0 gets 2 * 2 * 2 * 0.125 = 1 and the others 0.
void TrilinearHex::weightsAt(double xi, double eta, double zeta, double weights[8])
{
    for (int c = 0; c < 8; ++c)
        weights[c] = (1.0 + kSign[c][0] * xi) * (1.0 + kSign[c][1] * eta) * (1.0 + kSign[c][2] * zeta) * 0.125;
}

bool TrilinearHex::invert(const double point[3], double weights[8], double& xi, double& eta, double& zeta) const
{
    double u = xi;
    double v = eta;
    double w = zeta;
    double last = 0.0;
    for (int iteration = 0; iteration < 16; ++iteration) {
        double x[3];
        evaluate(u, v, w, x);
        double r[3] = {x[0] - point[0], x[1] - point[1], x[2] - point[2]};
        // Columns of the Jacobian: derivatives by xi, eta, zeta.
        double j[3][3];
        for (int a = 0; a < 3; ++a) {
            const double* k = coefficients[a];
            j[a][0] = k[1] + k[4] * v + k[5] * w + k[7] * v * w;
            j[a][1] = k[2] + k[4] * u + k[6] * w + k[7] * u * w;
            j[a][2] = k[3] + k[5] * u + k[6] * v + k[7] * u * v;
        }
        const double det = j[0][0] * (j[1][1] * j[2][2] - j[1][2] * j[2][1])
                           - j[0][1] * (j[1][0] * j[2][2] - j[1][2] * j[2][0])
                           + j[0][2] * (j[1][0] * j[2][1] - j[1][1] * j[2][0]);
        // With a near-zero determinant the step stays zero, so last becomes 0 and the loop ends at
        // the current guess.
        double d[3] = {0.0, 0.0, 0.0};
        if (std::fabs(det) >= 1e-30) {
            // Cramer's rule on J d = -r.
            const double b[3] = {-r[0], -r[1], -r[2]};
            for (int col = 0; col < 3; ++col) {
                double m[3][3];
                for (int row = 0; row < 3; ++row)
                    for (int c = 0; c < 3; ++c)
                        m[row][c] = c == col ? b[row] : j[row][c];
                d[col] = (m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
                          - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
                          + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]))
                         / det;
            }
        }
        u += d[0];
        v += d[1];
        w += d[2];
        last = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        if (last <= kConvergence)
            break;
    }
    // The finite tests are needed because a NaN step makes the comparison with kConvergence false.
    if (last > kConvergence || !std::isfinite(u) || !std::isfinite(v) || !std::isfinite(w))
        return false;
    // The solution must reproduce the point: a singular Jacobian leaves the
    // guess where it was and would otherwise pass for a hit.
    double unclamped[3];
    evaluate(u, v, w, unclamped);
    if (squared(unclamped, point) > kSurfaceTolerance)
        return false;
    xi = u;
    eta = v;
    zeta = w;
    if (std::fabs(u) <= 1.0 && std::fabs(v) <= 1.0 && std::fabs(w) <= 1.0) {
        weightsAt(u, v, w, weights);
        return true;
    }
    // Where the map is the identity, u = 1.0005 clamps to 1 and misses by 2.5e-7 squared, which
    // passes; u = 1.002 misses by 4e-6 and fails. By then xi, eta, zeta and the weights have been
    // written even if the answer is false.
    const double cu = std::clamp(u, -1.0, 1.0);
    const double cv = std::clamp(v, -1.0, 1.0);
    const double cw = std::clamp(w, -1.0, 1.0);
    weightsAt(cu, cv, cw, weights);
    double clamped[3];
    evaluate(cu, cv, cw, clamped);
    return squared(clamped, point) <= kSurfaceTolerance && squared(unclamped, clamped) <= kSurfaceTolerance;
}
