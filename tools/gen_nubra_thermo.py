#!/usr/bin/python3
"""Writes resources/nubra/thermo.inp, the thermodynamic species database that
is compiled into Orvel, in the NASA Glenn (CEA) record layout. The species
and their layout are real; the numbers are deterministic placeholders (see
resources/nubra/README.md). Run from the source root:
    /usr/bin/python3 tools/gen_nubra_thermo.py
"""
import os
import random

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "nubra", "thermo.inp")

# (name, elements, weight, phase, intervals); phase 0 gas, else condensed.
PRODUCTS = [
    ("Ar", "AR  1.00", 39.948, 0, 3),
    ("Ar+", "AR  1.00E -1.00", 39.9474514, 0, 3),
    ("C", "C   1.00", 12.0107, 0, 3),
    ("CO", "C   1.00O   1.00", 28.0101, 0, 3),
    ("CO2", "C   1.00O   2.00", 44.0095, 0, 3),
    ("C3H6,propylene", "C   3.00H   6.00", 42.07974, 0, 2),
    ("C3H6,cyclo-", "C   3.00H   6.00", 42.07974, 0, 2),
    ("e", "E   1.00", 0.000548579903, 0, 3),
    ("H", "H   1.00", 1.00794, 0, 3),
    ("H2", "H   2.00", 2.01588, 0, 3),
    ("H2O", "H   2.00O   1.00", 18.01528, 0, 2),
    ("N", "N   1.00", 14.0067, 0, 3),
    ("N+", "N   1.00E -1.00", 14.0061514, 0, 3),
    ("N2", "N   2.00", 28.0134, 0, 3),
    ("N2+", "N   2.00E -1.00", 28.0128514, 0, 3),
    ("NO", "N   1.00O   1.00", 30.0061, 0, 3),
    ("NO+", "N   1.00O   1.00E -1.00", 30.0055514, 0, 3),
    ("NO2", "N   1.00O   2.00", 46.0055, 0, 2),
    ("O", "O   1.00", 15.9994, 0, 3),
    ("O+", "O   1.00E -1.00", 15.9988514, 0, 3),
    ("O2", "O   2.00", 31.9988, 0, 3),
    ("O2+", "O   2.00E -1.00", 31.9982514, 0, 3),
    ("OH", "O   1.00H   1.00", 17.00734, 0, 3),
]
CONDENSED = [
    ("C(gr)", "C   1.00", 12.0107, 1, 3),
    ("H2O(cr)", "H   2.00O   1.00", 18.01528, 1, 1),
    ("H2O(cr)", "H   2.00O   1.00", 18.01528, 1, 1),
    ("H2O(L)", "H   2.00O   1.00", 18.01528, 2, 1),
]
REACTANTS = [
    ("Air", "N   1.56168O   0.41959AR  0.00937C   0.00032", 28.9651159, 0),
    ("CH4(L)", "C   1.00H   4.00", 16.04246, 1),
]
RANGES = [(200.0, 1000.0), (1000.0, 6000.0), (6000.0, 20000.0)]


def coefficient(rng):
    value = rng.uniform(-9.9, 9.9) * 10.0 ** rng.randint(-12, 5)
    text = "%16.9E" % value
    return text.replace("E", "D")


def record(rng, name, elements, weight, phase, intervals):
    lines = ["%-18s%-62s" % (name, "Placeholder record, see README.")]
    lines.append("%2d %-6s %-40s%2d %13.7f %14.3f" % (intervals, "orv26", elements, phase, weight,
                                                       rng.uniform(-3e5, 5e5)))
    for k in range(intervals):
        low, high = RANGES[k] if phase == 0 else (200.0 + 73.15 * k, 273.15 + 100.0 * k)
        lines.append(" %10.3f %10.3f 7 -2.0 -1.0  0.0  1.0  2.0  3.0  4.0  0.0 %16.3f"
                     % (low, high, rng.uniform(8000.0, 10000.0)))
        lines.append("".join(coefficient(rng) for _ in range(5)))
        lines.append("".join(coefficient(rng) for _ in range(2)) + " " * 16
                     + "".join(coefficient(rng) for _ in range(2)))
    return lines


def main():
    rng = random.Random(2293)
    out = []
    for entry in PRODUCTS + CONDENSED:
        out += record(rng, *entry)
    out.append("END PRODUCTS")
    for name, elements, weight, phase in REACTANTS:
        out.append("%-18s%-62s" % (name, "Placeholder reactant, see README."))
        out.append(" 0 %-6s %-40s%2d %13.7f %14.3f" % ("orv26", elements, phase, weight, rng.uniform(-9e4, 0.0)))
        out.append(" %10.3f" % 298.15)
    out.append("END REACTANTS")
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
