// TrilinearHex is one hexahedral cell seen as the trilinear map from
// (xi, eta, zeta) in [-1, 1]^3 to space; its Newton inversion tells whether a
// point lies in the cell and gives the corners' interpolation weights.
// Smaller cells (tetrahedra, pyramids, prisms) use it with repeated corners.
#pragma once

struct TrilinearHex
{
    // Corner c lies at local (s_xi, s_eta, s_zeta) with 0 (-,-,-), 1 (+,-,-),
    // 2 (+,+,-), 3 (-,+,-), 4 (-,-,+), 5 (+,-,+), 6 (+,+,+), 7 (-,+,+).
    static const double kSign[8][3];

    // Stores the corners (x, y, z each) and computes the coefficients.
    void setCorners(const double corners[8][3]);
    // The map at (xi, eta, zeta).
    void evaluate(double xi, double eta, double zeta, double out[3]) const;
    // The eight interpolation weights at (xi, eta, zeta).
    static void weightsAt(double xi, double eta, double zeta, double weights[8]);
    // Newton inversion from the starting guess in xi, eta, zeta. True when the
    // point lies in the cell or within about 1e-3 of its surface; then the
    // weights are those of the solution, clamped to the cell, and xi, eta,
    // zeta hold the unclamped solution. A solve that does not converge, or
    // whose map misses the point by more than 1e-3 (a singular start), is
    // refused and leaves the outputs unchanged.
    bool invert(const double point[3], double weights[8], double& xi, double& eta, double& zeta) const;

    double corners[8][3];
    // Per axis a0..a7 of a0 + a1 xi + a2 eta + a3 zeta + a4 xi eta + a5 xi zeta
    // + a6 eta zeta + a7 xi eta zeta.
    double coefficients[3][8];
};
