// Standard-atmosphere formulas and the calibrated-to-true airspeed solve.

#include "core/atmosphere.h"

#include <algorithm>
#include <cmath>

namespace {

// Derives pressure, temperature and density from altitude over a sea-level temperature shifted by
// dT, the first two by closed formulas and the density from them by the ideal gas law. getTAS
// calls none of these: it takes its quantities as arguments and searches for a Mach number by
// stepping. No method keeps state.
constexpr double SeaLevelTemperature = 288.15;
constexpr double SeaLevelPressure = 101325.0;
constexpr double PressureLapseFactor = -0.0065;
constexpr double TemperatureLapsePer1000m = -6.5;
constexpr double PressureExponent = 5.2561;
constexpr double TemperatureAltitudeCap = 11000.0;
constexpr double ConvergenceBound = 1e-7;
constexpr double FirstStepFactor = 0.2;
constexpr double OvershootFactor = -0.5;
const double SmallestStep = std::ldexp(1.0, -1021);
// Valid inputs converge within a few thousand steps; this only ends inputs
// that would otherwise never leave the loop.
constexpr long MaxSteps = 100000;

double baseTemperature(long long dT)
{
    return SeaLevelTemperature + double(dT);
}

} // namespace

double CAtmosphere::getPressure(long long dT, double h) const
{
    const double T0 = baseTemperature(dT);
    return SeaLevelPressure * std::pow(1.0 + (h * PressureLapseFactor) / T0, PressureExponent);
}

double CAtmosphere::getTemperature(long long dT, double h) const
{
    // Above 11000 m the temperature stays constant: for dT 0 that is 288.15 - 71.5 = 216.65.
    return (std::min(h, TemperatureAltitudeCap) * TemperatureLapsePer1000m) / 1000.0
           + baseTemperature(dT);
}

double CAtmosphere::getDensity(long long dT, double h, double R) const
{
    return getPressure(dT, h) / (getTemperature(dT, h) * R);
}

double CAtmosphere::getDensity(double p, double T, double R) const
{
    return p / (T * R);
}

double CAtmosphere::getTAS(double V, double gamma, double R, double p, double p0, double T,
                           double T0, double rho, double rho0) const
{
    const double fallback = std::sqrt(rho0 / rho) * V;
    for (double input : {V, gamma, R, p, p0, T, T0, rho, rho0}) {
        if (!std::isfinite(input))
            return fallback;
    }

    const double delta = p / p0;
    if (!std::isfinite(delta) || delta < 0)
        return fallback;
    const double g = std::sqrt(delta) * std::sqrt(T0 * (gamma * R));
    if (!std::isfinite(g) || g <= 0)
        return fallback;
    // k is positive only while p / p0 is below 1; the residual k*M^3 + g*M - V then rises steadily
    // with M and has a single root. With p equal to p0, k is 0 and the fallback answers.
    const double k = (1.0 - delta) * (0.125 * g);
    if (!std::isfinite(k) || k <= 0)
        return fallback;
    const double a = std::sqrt((gamma * R) * T);
    double M = V / a;
    if (!std::isfinite(a) || !std::isfinite(M))
        return fallback;

    const auto residual = [&](double mach) { return (mach * mach * k + g) * mach - V; };
    double f = residual(M);
    if (!std::isfinite(f))
        return fallback;
    if (std::fabs(f) <= ConvergenceBound)
        return a * M;

    double step = FirstStepFactor * M;
    if (std::fabs(step) <= SmallestStep)
        return fallback;
    for (long n = 0; n < MaxSteps; ++n) {
        // The step keeps its size until it has passed the root, then turns back at half the size:
        // a start already too high turns +0.2 M into -0.1 M. The second test mirrors this for a
        // negative V.
        if ((step > 0 && f > 0) || (step < 0 && f < 0))
            step *= OvershootFactor;
        const double next = M + step;
        // A step too small to change M can make no more progress.
        if (next == M)
            return fallback;
        M = next;
        f = residual(M);
        if (!std::isfinite(f))
            return fallback;
        if (std::fabs(f) <= ConvergenceBound)
            return a * M;
        if (std::fabs(step) <= SmallestStep)
            return fallback;
    }
    return fallback;
}
