#!/usr/bin/python3
"""Checks the Nubra solver resources compiled into Orvel, independently of the
program's readers: the help texts' entry lines and markers, and the species
database read record by record in the NASA Glenn layout (name line, interval
count, three lines per interval). Usage: check_resources.py <resources/nubra>
"""
import re
import sys

AIR = ["N2", "O2", "NO", "N", "O", "N2+", "O2+", "NO+", "N+", "O+", "e"]
EXPECTED_OTHERS = ["Ar", "Ar+", "C", "CO", "CO2", "H", "H2", "H2O", "NO2", "OH", "C(gr)", "H2O(cr)", "H2O(cr)",
                   "H2O(L)", "Air", "CH4(L)"]
MARKERS = ["# Log Options", "# Post Processing Options", "# Run-Time Options"]
NUMBER = re.compile(r"^[ -]\d\.\d{9}D[+-]\d\d$")

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def help_parts(path):
    lines = open(path, encoding="utf-8").read().split("\n")
    where = [next((i for i, line in enumerate(lines) if marker in line), None) for marker in MARKERS]
    check(None not in where and where == sorted(where), "%s: markers missing or out of order" % path)
    if None in where:
        return {}, {}, []
    parts = []
    for start, end in ((where[0], where[1]), (where[1], where[2])):
        entries = {}
        for line in lines[start + 1:end]:
            if " - " not in line:
                continue
            text = line.replace("\t", "").replace("#", "").strip()
            pieces = text.split(" - ")
            check(len(pieces) == 2, "%s: not one separator: %r" % (path, line))
            check(re.fullmatch(r"\S+", pieces[0]) is not None, "%s: bad name: %r" % (path, line))
            entries[pieces[0]] = pieces[1]
        parts.append(entries)
    return parts[0], parts[1], lines[where[2]:]


def check_help(path, log, output, runtime):
    for name in ("default", "ITIME", "STIME"):
        check(name in log, "%s: log parameter %s missing" % (path, name))
    for name in ("ORVEL.ERR", "xyzb"):
        check(name in output, "%s: output function %s missing" % (path, name))
    for name, text in output.items():
        match = re.fullmatch(r"(.+?) <<<([^<>]+)>>>", text)
        check(match is not None, "%s: output entry %s names no file" % (path, name))
    check(any("chimera interpolation.priority" in line for line in runtime),
          "%s: run-time part lacks interpolation.priority" % path)


def species(path):
    lines = open(path, encoding="ascii").read().split("\n")
    check(not lines[0].lower().startswith("thermo"), "thermo.inp: a header stands before the first record")
    names, i = [], 0
    while i < len(lines):
        line = lines[i]
        if not line.strip():
            i += 1
            continue
        if line.startswith("END"):
            i += 1
            continue
        names.append(line.split(" ")[0])
        intervals = int(lines[i + 1][0:2])
        block = lines[i + 2:i + 2 + (3 * intervals if intervals else 1)]
        for k in range(intervals):
            for coefficients in (block[3 * k + 1], block[3 * k + 2]):
                fields = [coefficients[j:j + 16] for j in range(0, 80, 16)]
                for field in fields:
                    check(field.strip() == "" or NUMBER.match(field) is not None,
                          "thermo.inp: bad coefficient %r in %s" % (field, names[-1]))
        i += 2 + (3 * intervals if intervals else 1)
    return names


def main():
    folder = sys.argv[1]
    plain = help_parts(folder + "/nubra_2293_help.txt")
    vyre = help_parts(folder + "/vyre_2293_help.txt")
    if plain and vyre:
        check_help("nubra_2293_help.txt", *plain)
        check_help("vyre_2293_help.txt", *vyre)
        for k in (0, 1):
            check(set(plain[k]) < set(vyre[k]), "the Vyre text does not hold the plain one's entries and more")
    try:
        names = species(folder + "/thermo.inp")
    except (ValueError, IndexError) as error:
        check(False, "thermo.inp: record layout broken (%s)" % error)
        names = []
    components = AIR + [n for n in names if "," not in n and n not in AIR]
    check(components == AIR + EXPECTED_OTHERS, "component list %r" % components)
    for failure in failures:
        print("FAIL:", failure)
    print("nubra resources: %s" % ("failed" if failures else "ok"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
