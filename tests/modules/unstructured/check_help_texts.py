#!/usr/bin/python3
"""Checks the Selka and Dravo help texts compiled into Orvel, independently of
the program's reader: every line is a comment, a section header, a block
header, an entry, or free text outside the blocks; every entry is
"<name> description" with one ">"; names are unique within a section's
block; every output scope has its sections with plot and log entries, and
some section belongs to no scope; and the entries a new Selka case asks for
stand in every section of their scope. Usage: check_help_texts.py <resources>
"""
import os
import re
import sys

SELKA_SCOPES = [["--uns"], ["--bc"], ["--solve"],
                ["ideal.gas.mf.inviscid", "ideal.gas.mf.viscous", "ideal.gas.mf.tnt", "ideal.gas.mf.sst"],
                ["turbulent.kw.tnt", "turbulent.kw.sst", "turbulent.kw.sst.sas"]]
DRAVO_SCOPES = [["--uns"], ["--bc"], ["--solve"], ["ablation.energy.eq"], ["ablation.gas"],
                ["ablation.decomposition"], ["ablation.grid.movement"]]
# (block, scope, name): present in every section of the scope.
SELKA_DEFAULTS = [("plot", 3, "velocity"), ("plot", 3, "p"), ("plot", 3, "mach"), ("plot", 4, "mt"),
                  ("log", 3, "cfl"), ("log", 3, "residual"), ("log", 3, "log.residual"),
                  ("log", 2, "iter"), ("log", 2, "exec.time"),
                  ("log", 4, "cfl"), ("log", 4, "residual"), ("log", 4, "log.residual"), ("log", 4, "max(mt)")]

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def sections(path):
    """{section: {block: [(name, description)]}} in file order."""
    result, section, block = {}, None, None
    for number, raw in enumerate(open(path, encoding="utf-8").read().split("\n"), 1):
        line = raw.strip()
        where = "%s:%d" % (os.path.basename(path), number)
        check("\r" not in raw and "\t" not in raw, "%s: tab or carriage return" % where)
        if not line or line.startswith("#"):
            continue
        if line.startswith("["):
            match = re.fullmatch(r"\[(\S+)\]", line)
            check(match is not None, "%s: bad section header %r" % (where, line))
            section, block = match.group(1) if match else None, None
            check(section not in result, "%s: section %s twice" % (where, section))
            result.setdefault(section, {})
        elif line.startswith("{"):
            match = re.fullmatch(r"\{-(plot|log|table)\}", line)
            check(match is not None, "%s: bad block header %r" % (where, line))
            block = match.group(1) if match else None
        elif line.startswith("<"):
            match = re.fullmatch(r"<([^<>\s]+)> ([^<>]*\S)", line)
            check(match is not None, "%s: bad entry %r" % (where, line))
            check(section is not None and block is not None, "%s: entry outside a block" % where)
            if match and section is not None and block is not None:
                entries = result[section].setdefault(block, [])
                check(match.group(1) not in [n for n, _ in entries],
                      "%s: %s listed twice in %s {-%s}" % (where, match.group(1), section, block))
                entries.append((match.group(1), match.group(2)))
        else:
            check(block is None, "%s: free text inside a block would be read over: %r" % (where, line))
    return result


def check_scopes(path, scopes):
    found = sections(path)
    for index, headers in enumerate(scopes):
        for header in headers:
            check(header in found, "%s: no section %s (scope %d)" % (path, header, index))
            for block in ("plot", "log"):
                check(found.get(header, {}).get(block), "%s: %s has no %s entries" % (path, header, block))
    known = {h for headers in scopes for h in headers}
    check(any(s not in known for s in found), "%s: no section outside the scopes" % path)
    return found


def main():
    root = sys.argv[1]
    selka = check_scopes(os.path.join(root, "selka", "orvel_help_2_75.txt"), SELKA_SCOPES)
    check_scopes(os.path.join(root, "dravo", "dravo_help_file.txt"), DRAVO_SCOPES)
    for block, scope, name in SELKA_DEFAULTS:
        for header in SELKA_SCOPES[scope]:
            names = [n for n, _ in selka.get(header, {}).get(block, [])]
            check(name in names, "Selka %s lacks %s entry %s" % (header, block, name))
    for message in failures:
        print(message)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
