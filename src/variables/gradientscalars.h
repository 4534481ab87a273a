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
