#!/usr/bin/python3
"""Checks the built libraries that must show nothing: none of them needs a
widget, chart or OpenGL library (readelf's NEEDED entries), and none leaves
a symbol of those libraries to be found when it is loaded (a widget class
reached through an include path of its own compiles and links all the same).
The drawing libraries may need OpenGL itself, none of the others.

   check_without_widgets.py --forbidden LIB... --libraries LIB... [--drawing LIB...]"""

import os
import re
import subprocess
import sys

FORBIDDEN_NAMES = re.compile(r"^lib(Qt5Widgets|Qt5Charts|Qt5OpenGL|GL|OpenGL|GLX)\.so")
# What a drawing library may not need: the widgets, the charts and Qt's
# OpenGL module, whose classes are widgets.
FORBIDDEN_DRAWING_NAMES = re.compile(r"^lib(Qt5Widgets|Qt5Charts|Qt5OpenGL)\.so")


def needed(path):
    out = subprocess.run(["readelf", "-d", path], check=True, capture_output=True, text=True).stdout
    return re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", out)


def dynamic_symbols(path, defined):
    flag = "--defined-only" if defined else "--undefined-only"
    out = subprocess.run(["nm", "-D", flag, path], check=True, capture_output=True, text=True).stdout
    return {line.split()[-1].split("@")[0] for line in out.splitlines() if line.strip()}


def option(argv, name):
    """The arguments after the option, up to the next option."""
    if name not in argv:
        return []
    values = []
    for value in argv[argv.index(name) + 1:]:
        if value.startswith("--"):
            break
        values.append(value)
    return values


def main(argv):
    forbidden = option(argv, "--forbidden")
    libraries = option(argv, "--libraries")
    drawing = option(argv, "--drawing")
    if not libraries or ("--drawing" in argv and not drawing):
        print("no library to check")
        return 1
    foreign = set()
    for lib in forbidden:
        foreign |= dynamic_symbols(os.path.realpath(lib), True)
    faults = []
    for lib in libraries + drawing:
        names = FORBIDDEN_DRAWING_NAMES if lib in drawing else FORBIDDEN_NAMES
        for name in needed(lib):
            if names.match(name):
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
