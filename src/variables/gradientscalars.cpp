// Velocity-gradient quantities and the symmetric 3x3 eigenvalue solver.
#include "variables/gradientscalars.h"

#include "variables/internal/tensorquantities.h"

#include <cmath>
#include <limits>
#include <utility>

#if defined(__x86_64__) && (defined(__clang__) || defined(__GNUC__))
// The target attribute and the processor test used below are extensions of these compilers on
// x86-64; elsewhere only the plain loops are built.
#define ORVEL_GRADIENT_QUANTITY_AVX2 1
#endif

namespace
{

// The angle between neighbouring roots in the cosine form of the cubic's solution.
const double kTwoThirdsPi = 2.0943951023931953;

// Where two eigenvalues nearly coincide, r = det(B)/2 lies next to -1 or 1 and
// acos turns its rounding into errors of order sqrt(epsilon) in the pair.
// Beyond this bound the eigenvalues come from Jacobi rotations instead, which
// keep them to rounding of the matrix's norm.
const double kNearlyDegenerate = 1.0 - 1e-4;

// Cyclic Jacobi rotations on the symmetric part of a finite matrix.
void jacobiEigenvalues(const double* m, double* e)
{
    // Works on a symmetrised copy, so the caller's matrix stays unchanged and rounding differences
    // between mirrored entries are averaged out.
    double a[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            a[i][j] = (m[3 * i + j] + m[3 * j + i]) * 0.5;
    // The sum of squared entries, which rotations leave unchanged, so computing it once is enough.
    double norm = 0.0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            norm += a[i][j] * a[i][j];
    const int pairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    for (int sweep = 0; sweep < 50; ++sweep) {
        const double off = a[0][1] * a[0][1] + a[0][2] * a[0][2] + a[1][2] * a[1][2];
        // Both sides are squares, so the off-diagonal part is at most 1e-18 of the matrix's size
        // when the sweeps end. The test is relative, so scaling does not matter, and a zero matrix
        // stops at once.
        if (off <= norm * 1e-36)
            break;
        for (const auto& pair : pairs) {
            // The three indices sum to 3, so r is the one not being rotated: p = 0, q = 2 gives r
            // = 1.
            const int p = pair[0], q = pair[1], r = 3 - p - q;
            const double apq = a[p][q];
            // Nothing to remove, and theta below would divide by zero.
            if (apq == 0.0)
                continue;
            // t is the tangent of the smaller angle that makes a[p][q] zero, so its size never
            // exceeds 1. With both diagonals 2 and apq = 1, theta is 0, t is 1 and the diagonals
            // become 1 and 3.
            const double theta = (a[q][q] - a[p][p]) / (2.0 * apq);
            const double t = (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
            const double c = 1.0 / std::sqrt(t * t + 1.0);
            const double s = t * c;
            // Lets the updates below be written as small corrections: g - s * (h + g * tau) equals
            // c * g - s * h, with less rounding when the angle is small.
            const double tau = s / (1.0 + c);
            a[p][p] -= t * apq;
            a[q][q] += t * apq;
            a[p][q] = a[q][p] = 0.0;
            // Both old values are read before either is overwritten, since each new one needs
            // both.
            const double g = a[r][p], h = a[r][q];
            a[r][p] = a[p][r] = g - s * (h + g * tau);
            a[r][q] = a[q][r] = h + s * (g - h * tau);
        }
    }
    e[0] = a[0][0];
    e[1] = a[1][1];
    e[2] = a[2][2];
}

void sortDescending(double* e)
{
    // Three exchanges of neighbours sort three values: 1, 2, 3 goes to 2, 1, 3, then 2, 3, 1, then
    // 3, 2, 1.
    if (e[0] < e[1]) std::swap(e[0], e[1]);
    if (e[1] < e[2]) std::swap(e[1], e[2]);
    if (e[0] < e[1]) std::swap(e[0], e[1]);
}

} // namespace

// Writes the matrix as q * I + p * B and gets the eigenvalues from the angle whose cosine is
// det(B) / 2, falling back to Jacobi rotations where that is inaccurate. The input must be
// symmetric: some terms read only the upper triangle, others both. The values come out in
// descending order, and false means at least one is not finite.
bool symmetricEigenvalues3(const double* a, double* e)
{
    const double a00 = a[0], a01 = a[1], a02 = a[2];
    const double a10 = a[3], a11 = a[4], a12 = a[5];
    const double a20 = a[6], a21 = a[7], a22 = a[8];

    const double p1 = a01 * a01 + a02 * a02 + a12 * a12;
    const double norm = a00 * a00 + a11 * a11 + a22 * a22 + 2.0 * p1;
    // An almost diagonal matrix already shows its eigenvalues. The branch also takes the zero
    // matrix and multiples of the identity, for which p below would be zero and 1 / p infinite.
    if (p1 <= norm * (1e-16 * 1e-16)) {
        e[0] = a00;
        e[1] = a11;
        e[2] = a22;
    } else {
        // Example: rows (2, 1, 0), (1, 2, 0), (0, 0, 5) give q = 3, p = 1.1547 and det = 0, so phi
        // is 30 degrees. Then e[0] = 3 + 2.3094 * 0.866 = 5, e[2] = 3 - 2 = 1 and e[1] = 9 - 5 - 1
        // = 3.
        const double q = (a00 + a11 + a22) / 3.0;
        const double d0 = a00 - q, d1 = a11 - q, d2 = a22 - q;
        const double p = std::sqrt((d0 * d0 + d1 * d1 + d2 * d2 + 2.0 * p1) / 6.0);
        const double s = 1.0 / p;
        const double b00 = d0 * s, b01 = a01 * s, b02 = a02 * s;
        const double b10 = a10 * s, b11 = d1 * s, b12 = a12 * s;
        const double b20 = a20 * s, b21 = a21 * s, b22 = d2 * s;
        const double det = b00 * (b11 * b22 - b21 * b12) - b01 * (b10 * b22 - b12 * b20)
                         + b02 * (b21 * b10 - b20 * b11);
        double r = det / 2.0;
        // The rotations need a finite matrix, so an overflowed or NaN norm does not go there and
        // is left to the finite checks at the end.
        if (std::fabs(r) > kNearlyDegenerate && std::isfinite(norm)) {
            jacobiEigenvalues(a, e);
            sortDescending(e);
            return std::isfinite(e[0]) && std::isfinite(e[1]) && std::isfinite(e[2]);
        }
        if (r <= -1.0)
            r = -1.0;
        else if (r >= 1.0)
            r = 1.0;
        const double phi = std::acos(r) / 3.0;
        e[0] = q + 2.0 * p * std::cos(phi);
        e[2] = q + 2.0 * p * std::cos(phi + kTwoThirdsPi);
        // The eigenvalues sum to the trace, 3 * q, which saves a third cosine.
        e[1] = 3.0 * q - e[0] - e[2];
    }
    sortDescending(e);
    return std::isfinite(e[0]) && std::isfinite(e[1]) && std::isfinite(e[2]);
}

double lambda2FromGradient(const double* t)
{
    double s[9], w[9];
    // Splits the gradient into its symmetric part s (strain) and antisymmetric part w (rotation).
    // The squares of both are symmetric, so their sum m meets the solver's precondition.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            s[3 * i + j] = (t[3 * i + j] + t[3 * j + i]) / 2.0;
            w[3 * i + j] = (t[3 * i + j] - t[3 * j + i]) / 2.0;
        }
    double m[9];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 3; ++k)
                sum += s[3 * i + k] * s[3 * k + j] + w[3 * i + k] * w[3 * k + j];
            m[3 * i + j] = sum;
        }
    double e[3];
    if (!symmetricEigenvalues3(m, e))
        return std::numeric_limits<double>::quiet_NaN();
    // The solver sorts in descending order, so index 1 is the middle eigenvalue. For a pure
    // rotation with t[1] = -1 and t[3] = 1, m is diag(-1, -1, 0), sorted 0, -1, -1, and the result
    // is -1.
    return e[1];
}

double gradientScalarFromTensor(GradientScalarKind_e kind, const double* t, const double* v)
{
    const double wx = TensorQuantities::vorticityX(t);
    const double wy = TensorQuantities::vorticityY(t);
    const double wz = TensorQuantities::vorticityZ(t);
    switch (quint32(kind)) {
    case GradientScalarQCriterion:
        return TensorQuantities::qCriterion(t);
    case GradientScalarLambda2:
        return lambda2FromGradient(t);
    case GradientScalarVorticity:
    case GradientScalarVorticityMagnitude:
        // One return value cannot carry a vector, so the vorticity kind gives its magnitude here;
        // its three components come from vorticityOfRun.
        return TensorQuantities::vorticityMagnitude(t);
    case GradientScalarHelicity:
        // Only the two helicity kinds read v.
        return TensorQuantities::helicity(t, v[0], v[1], v[2]);
    case GradientScalarNormalizedHelicity: {
        const double lw = std::sqrt(wx * wx + wy * wy + wz * wz);
        const double lv = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        // The cosine of the angle between vorticity and velocity has no meaning when either is
        // almost zero; returning 0 also avoids dividing by zero.
        if (lw < 1e-30 || lv < 1e-30)
            return 0.0;
        return (wx * v[0] + wy * v[1] + wz * v[2]) / (lv * lw);
    }
    default:
        return 0.0;
    }
}

int gradientQuantityArrayCount(GradientScalarKind_e kind)
{
    // This count sizes the field's arrays and must match the number of outputs the loops below
    // write for the kind.
    return kind == GradientScalarVorticity ? 3 : 1;
}

namespace
{

// The loops of the kinds that need no eigenvalues, over the points a
// processor's vector lanes can share, with the functions
// gradientScalarFromTensor computes with. Parameters rather than locals say
// that nothing overlaps. Entry e of point p is t[e * s + p].
inline __attribute__((always_inline)) void tensorOf(const double* __restrict t, qint64 s, qint64 p, double* out)
{
    // Each entry's values lie together, s apart from the next entry's: with s = 4, entry 2 of
    // point 3 is at 2 * 4 + 3 = 11. The stride must be at least the run's count, or entries would
    // overlap.
    for (int e = 0; e < 9; ++e)
        out[e] = t[e * s + p];
}

inline __attribute__((always_inline)) void qCriterionOfRun(qint64 count, const double* __restrict t, qint64 s,
                                                            double* __restrict q)
{
    for (qint64 p = 0; p < count; ++p) {
        double tensor[9];
        tensorOf(t, s, p, tensor);
        q[p] = TensorQuantities::qCriterion(tensor);
    }
}

inline __attribute__((always_inline)) void vorticityOfRun(qint64 count, const double* __restrict t, qint64 s,
                                                           double* __restrict x, double* __restrict y,
                                                           double* __restrict z)
{
    for (qint64 p = 0; p < count; ++p) {
        double tensor[9];
        tensorOf(t, s, p, tensor);
        x[p] = TensorQuantities::vorticityX(tensor);
        y[p] = TensorQuantities::vorticityY(tensor);
        z[p] = TensorQuantities::vorticityZ(tensor);
    }
}

inline __attribute__((always_inline)) void vorticityMagnitudeOfRun(qint64 count, const double* __restrict t,
                                                                    qint64 s, double* __restrict m)
{
    for (qint64 p = 0; p < count; ++p) {
        double tensor[9];
        tensorOf(t, s, p, tensor);
        m[p] = TensorQuantities::vorticityMagnitude(tensor);
    }
}

inline __attribute__((always_inline)) void helicityOfRun(qint64 count, const double* __restrict t, qint64 s,
                                                          const double* __restrict u, const double* __restrict v,
                                                          const double* __restrict w, double* __restrict h)
{
    for (qint64 p = 0; p < count; ++p) {
        double tensor[9];
        tensorOf(t, s, p, tensor);
        h[p] = TensorQuantities::helicity(tensor, u[p], v[p], w[p]);
    }
}

// The kinds above; false for the others.
inline __attribute__((always_inline)) bool simpleQuantityOfRun(GradientScalarKind_e kind, qint64 count,
                                                                const double* t, qint64 s,
                                                                const double* const* velocity, double* const* out)
{
    switch (quint32(kind)) {
    case GradientScalarQCriterion:
        qCriterionOfRun(count, t, s, out[0]);
        return true;
    case GradientScalarVorticity:
        vorticityOfRun(count, t, s, out[0], out[1], out[2]);
        return true;
    case GradientScalarVorticityMagnitude:
        vorticityMagnitudeOfRun(count, t, s, out[0]);
        return true;
    case GradientScalarHelicity:
        // The loop reads all three arrays without a test, so a missing one is refused before
        // anything is written.
        if (!velocity[0] || !velocity[1] || !velocity[2])
            return false;
        helicityOfRun(count, t, s, velocity[0], velocity[1], velocity[2], out[0]);
        return true;
    // Lambda-2 ends here, and so does the normalized helicity even when all three velocity
    // components are present.
    default:
        return false;
    }
}

bool simpleQuantityOfRunPlain(GradientScalarKind_e kind, qint64 count, const double* t, qint64 s,
                              const double* const* velocity, double* const* out)
{
    // The shared body is forced inline, so it is compiled here for the baseline processor and
    // again in the AVX2 variant for the wider lanes.
    return simpleQuantityOfRun(kind, count, t, s, velocity, out);
}

#ifdef ORVEL_GRADIENT_QUANTITY_AVX2
// Four points at a time, without fused multiply-adds: the same values.
__attribute__((target("avx2"))) bool simpleQuantityOfRunAvx2(GradientScalarKind_e kind, qint64 count,
                                                             const double* t, qint64 s,
                                                             const double* const* velocity, double* const* out)
{
    return simpleQuantityOfRun(kind, count, t, s, velocity, out);
}

bool hasAvx2()
{
    // The processor is asked once; the static's initialisation is thread-safe, so runs on several
    // threads may call this together.
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

} // namespace

void gradientQuantityOfRun(GradientScalarKind_e kind, qint64 count, const double* tensors, qint64 stride,
                           const double* const* velocity, double* const* out)
{
#ifdef ORVEL_GRADIENT_QUANTITY_AVX2
    const auto simple = hasAvx2() ? simpleQuantityOfRunAvx2 : simpleQuantityOfRunPlain;
#else
    const auto simple = simpleQuantityOfRunPlain;
#endif
    // False means no output was written, so the loop below fills the run from its first point.
    if (simple(kind, count, tensors, stride, velocity, out))
        return;
    // The others (lambda-2, the helicities with a velocity component
    // missing) point by point.
    for (qint64 p = 0; p < count; ++p) {
        double t[9];
        for (int e = 0; e < 9; ++e)
            t[e] = tensors[e * stride + p];
        double v[3];
        // A missing component counts as zero velocity, so a field with only two components still
        // gets a helicity.
        for (int c = 0; c < 3; ++c)
            v[c] = velocity[c] ? velocity[c][p] : 0.0;
        // One output is enough here: the vorticity, the only kind with three, is always handled by
        // the loops above.
        out[0][p] = gradientScalarFromTensor(kind, t, v);
    }
}
