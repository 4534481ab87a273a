// The velocity-gradient quantities that need no eigenvalues, of one tensor
// (entry 3i + j: d(u_i)/d(x_j)) held in nine values: inline, so that the
// loops over many points that call them (gradientQuantityOfRun, the
// structured pass that keeps no tensor) share a processor's vector lanes.
// gradientScalarFromTensor computes with them, so all give the same values:
// products and sums are kept apart (never fused into one rounding), as a
// processor without fused multiply-adds computes them.
#pragma once

#include <cmath>

#ifdef __clang__
#define ORVEL_SEPARATE_ROUNDINGS _Pragma("clang fp contract(off)")
#else
#define ORVEL_SEPARATE_ROUNDINGS
#endif

namespace TensorQuantities
{

inline double qCriterion(const double* t)
{
    ORVEL_SEPARATE_ROUNDINGS
    double sum = 0.0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const double a = t[3 * i + j], b = t[3 * j + i];
            const double sym = (a + b) / 2.0;
            const double anti = (a - b) / 2.0;
            sum += anti * anti - sym * sym;
        }
    return 0.5 * sum;
}

// The vorticity's components.
inline double vorticityX(const double* t) { return t[7] - t[5]; }
inline double vorticityY(const double* t) { return t[2] - t[6]; }
inline double vorticityZ(const double* t) { return t[3] - t[1]; }

inline double vorticityMagnitude(const double* t)
{
    ORVEL_SEPARATE_ROUNDINGS
    const double wx = vorticityX(t), wy = vorticityY(t), wz = vorticityZ(t);
    return std::sqrt(wx * wx + wy * wy + wz * wz);
}

inline double helicity(const double* t, double u, double v, double w)
{
    ORVEL_SEPARATE_ROUNDINGS
    return vorticityX(t) * u + vorticityY(t) * v + vorticityZ(t) * w;
}

} // namespace TensorQuantities
