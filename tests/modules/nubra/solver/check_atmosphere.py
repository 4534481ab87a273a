#!/usr/bin/python3
"""Independent check of the free-stream values the Nubra input file writes for
a standard atmosphere: ISA+10 at 1000 m, and the true speed of a calibrated
speed of 100 m/s at 10 km. Standard-atmosphere troposphere formulas and the
compressible (subsonic) pitot relation, printed with 6 significant digits."""
import math
import sys

G0, LAPSE, EXPONENT = 9.80665, 0.0065, 5.2561
P0, T0_STD = 101325.0, 288.15


def isa(offset, height):
    t_sea = T0_STD + offset
    temperature = t_sea - LAPSE * height
    pressure = P0 * (1.0 - LAPSE * height / t_sea) ** EXPONENT
    return pressure, temperature


def true_speed(cas, gamma, r, pressure, temperature, t_sea):
    """The program's calibrated-to-true relation (c M^2 + k) M = cas, with
    d = p / p0, a0 the sea-level speed of sound, k = sqrt(d) a0 and
    c = (1 - d) k / 8; its one positive root found by bisection."""
    d = pressure / P0
    k = math.sqrt(d) * math.sqrt(gamma * r * t_sea)
    c = (1.0 - d) * k / 8.0
    lo, hi = 0.0, 10.0
    for _ in range(200):
        mid = 0.5 * (lo + hi)
        if (c * mid * mid + k) * mid < cas:
            lo = mid
        else:
            hi = mid
    return 0.5 * (lo + hi) * math.sqrt(gamma * r * temperature)


def main():
    failures = 0
    p, t = isa(10, 1000.0)
    for name, got, want in (("p ISA+10 1000 m", "%.6g" % p, "90240.4"), ("T ISA+10 1000 m", "%.6g" % t, "291.65")):
        if got != want:
            print("%s: %s, expected %s" % (name, got, want))
            failures += 1
    p, t = isa(0, 10000.0)
    v = true_speed(100.0, 1.4, 287.22, p, t, T0_STD)
    if "%.6g" % p != "26434.8":
        print("p at 10 km: %.6g, expected 26434.8" % p)
        failures += 1
    if "%.6g" % v != "167.455":
        print("true speed of CAS 100 at 10 km: %.6g, expected 167.455" % v)
        failures += 1
    print("atmosphere checks: %d failed" % failures)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
