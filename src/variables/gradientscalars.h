// Quantities of a 3x3 velocity-gradient tensor (Q-criterion, lambda-2,
// vorticity, helicity) and the closed-form eigenvalues of a symmetric 3x3
// matrix. Tensors are nine doubles row by row: entry 3i+j is d(u_i)/d(x_j).
// Pure functions: no state, no allocation, safe on any thread.
#pragma once

#include <QtGlobal>

enum GradientScalarKind_e : qint32
{
    GradientScalarQCriterion = 0,
    GradientScalarLambda2 = 1,
    GradientScalarVorticity = 2,
    GradientScalarVorticityMagnitude = 3,
    GradientScalarHelicity = 4,
    GradientScalarNormalizedHelicity = 5,
};

// The kind's value at one point; velocity is read by the helicity kinds only.
// The vorticity kind gives its magnitude. Unknown kinds give 0.
double gradientScalarFromTensor(GradientScalarKind_e kind, const double* tensor, const double* velocity);

// Middle eigenvalue of S*S + W*W (S, W the symmetric and antisymmetric parts);
// NaN when the eigenvalues are not finite.
double lambda2FromGradient(const double* tensor);

// Eigenvalues of the symmetric row-major matrix, largest first; true when all
// three are finite (they are written in every case).
bool symmetricEigenvalues3(const double* matrix, double* eigenvalues);

// The arrays of values one kind keeps for a point set: the vorticity's three
// components, one array for every other kind.
int gradientQuantityArrayCount(GradientScalarKind_e kind);

// The kind's values of count tensors laid out entry by entry (entry e of
// tensor q at tensors[e * stride + q]): what gradientScalarFromTensor gives
// for each, into out[0][q], and for the vorticity kind its components
// (t[7] - t[5], t[2] - t[6], t[3] - t[1]) into out[0][q], out[1][q] and
// out[2][q]. velocity holds three pointers to the velocity components of
// the same points, read by the helicity kinds only; a null one reads 0.
void gradientQuantityOfRun(GradientScalarKind_e kind, qint64 count, const double* tensors, qint64 stride,
                           const double* const* velocity, double* const* out);
