// The standard atmosphere with a temperature offset: static pressure,
// temperature and density at an altitude, and the true airspeed that belongs
// to a calibrated airspeed. Used by the solver input-file writers.
#pragma once

class CAtmosphere
{
public:
    CAtmosphere() = default;

    // dT: offset of the day's sea-level temperature from 288.15 K; h in metres.
    double getPressure(long long dT, double h) const;
    double getTemperature(long long dT, double h) const;
    double getDensity(long long dT, double h, double R) const;
    double getDensity(double p, double T, double R) const;

    // True airspeed for the calibrated airspeed V; p0, T0, rho0 are the
    // sea-level values and p, T, rho those at altitude. Falls back to the
    // incompressible conversion sqrt(rho0 / rho) * V where the compressible
    // solve does not apply or does not converge.
    double getTAS(double V, double gamma, double R, double p, double p0, double T, double T0,
                  double rho, double rho0) const;
};
