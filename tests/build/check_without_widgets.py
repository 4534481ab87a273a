#!/usr/bin/python3
"""Checks the built libraries that must show nothing: none of them needs a
widget, chart or OpenGL library (readelf's NEEDED entries), and none leaves
a symbol of those libraries to be found when it is loaded (a widget class
reached through an include path of its own compiles and links all the same).

   check_without_widgets.py --forbidden LIB... --libraries LIB..."""

import os
import re
import subprocess
import sys

FORBIDDEN_NAMES = re.compile(r"^lib(Qt5Widgets|Qt5Charts|Qt5OpenGL|GL|OpenGL|GLX)\.so")


def needed(path):
    out = subprocess.run(["readelf", "-d", path], check=True, capture_output=True, text=True).stdout
    return re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", out)


def dynamic_symbols(path, defined):
    flag = "--defined-only" if defined else "--undefined-only"
    out = subprocess.run(["nm", "-D", flag, path], check=True, capture_output=True, text=True).stdout
    return {line.split()[-1].split("@")[0] for line in out.splitlines() if line.strip()}


def main(argv):
    split = argv.index("--libraries")
    forbidden = argv[argv.index("--forbidden") + 1:split]
    libraries = argv[split + 1:]
    if not libraries:
        print("no library to check")
        return 1
    foreign = set()
    for lib in forbidden:
        foreign |= dynamic_symbols(os.path.realpath(lib), True)
    faults = []
    for lib in libraries:
        for name in needed(lib):
            if FORBIDDEN_NAMES.match(name):
                faults.append("%s needs %s" % (os.path.basename(lib), name))
        taken = sorted(dynamic_symbols(lib, False) & foreign)
        if taken:
            faults.append("%s leaves %d symbols of the widget libraries to the loader, first %s"
                          % (os.path.basename(lib), len(taken), taken[0]))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
