#!/usr/bin/env python3
"""Reads Nubra input files as the solver would take them, knowing only the
file's line forms: every line is empty, a comment, a tab line, a known
command, a closing word of an output block, a stage span, or the bare name
of a declared item; and every item a command names is declared before it.

Usage: check_input_file.py FILE...   (exit 0 when every file passes)
"""
import re
import sys

COMMANDS = {
    "sim", "solve", "mcg", "kestal", "p3d", "table", "log", "zone", "bc", "body", "chimera", "formation",
    "dof", "vertex", "phantom", "shape", "revive", "init", "force", "mass.flow", "heat.flux",
}
FACES = {"imin", "imax", "jmin", "jmax", "kmin", "kmax"}
OVERLAP_WORDS = {"forcing", "force.overlap", "force.project", "force.seek"}
ZONE_RELATIONS = re.compile(
    r"^-zone chimera (?:do\.not\.cut\.me\.with|do\.not\.interpolate\.from|interpolation\.priority|"
    r"surface\.cut\.\w+) (\S+)$")
SPAN = re.compile(r"^span start \S+ end \S+$")
RANGE = re.compile(r"^(?:[ijk] = -?\d+,-?\d+)(?:, [ijk] = -?\d+,-?\d+)?$")


def declared_names(line):
    """The names a line declares."""
    words = line.split()
    if line.startswith("-zone newp3d "):
        return [words[-1]]
    if line.startswith("-body new ") and len(words) >= 3:
        return [words[2]]
    if line.startswith("-formation new ") and len(words) >= 3:
        return [words[2]]
    if line.startswith("-vertex ") and len(words) >= 2:
        return [words[1]]
    return []


def overlap_names(line, errors):
    """The two piece names of a force-overlap command, checking its form."""
    rest = line[len("-chimera "):]
    method, _, rest = rest.partition(" ")
    # name0 face0 range0 name1 face1 range1 logi lmax, one blank apart.
    face = r"([ijk]m(?:in|ax))"
    match = re.match(r"^(\S+) " + face + r" (.*?) (\S+) " + face + r" (.*?) ((?: logi = -?\d+)?) ((?: lmax = \S+)?)$",
                     rest)
    if not match:
        errors.append("force overlap without its nine fields")
        return []
    name0, face0, range0, name1, face1, range1 = match.group(1, 2, 3, 4, 5, 6)
    for face in (face0, face1):
        if face not in FACES:
            errors.append("unknown face %r" % face)
    for text in (range0, range1):
        if text and not RANGE.match(text):
            errors.append("bad range text %r" % text)
    return [name0, name1]


def check(path):
    with open(path, encoding="utf-8", errors="replace") as handle:
        text = handle.read()
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    everywhere = set()
    for line in lines:
        everywhere.update(declared_names(line))
    declared = set()
    problems = []
    for number, line in enumerate(lines, 1):
        errors = []
        if line == "" or line.startswith("#") or line.startswith("\t"):
            pass
        elif line.startswith("-"):
            word = line[1:].split(" ", 1)[0]
            if word not in COMMANDS:
                errors.append("unknown command %r" % word)
            elif word == "chimera" and line.split(" ")[1:2] and line.split(" ")[1] in OVERLAP_WORDS:
                for name in overlap_names(line, errors):
                    if name not in declared:
                        errors.append("%r is used before it is declared" % name)
            else:
                relation = ZONE_RELATIONS.match(line)
                if relation and relation.group(1) not in everywhere:
                    errors.append("%r names no declared item" % relation.group(1))
            declared.update(declared_names(line))
        elif line == "do end" or line.startswith("do.all ") or SPAN.match(line):
            pass
        elif re.match(r"^\S+$", line) and line in everywhere:
            pass  # a subject's name line
        else:
            errors.append("a line of no known form")
        for error in errors:
            problems.append("%s:%d: %s: %r" % (path, number, error, line))
    return problems


def main(paths):
    if not paths:
        print(__doc__)
        return 2
    problems = []
    for path in paths:
        problems.extend(check(path))
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
