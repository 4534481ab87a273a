#!/usr/bin/python3
"""Checks that every library includes only its own headers and those of the
libraries it links, directly or further down, read from the same
orvel_library() calls of src/CMakeLists.txt that link them (scripts/layers
reads them for the layer graph). An include of a higher library's header, or
of a library beside it, links all the same in the program, which takes every
library, and would go unnoticed until the lower layer is built alone. Prints
every such file and line and fails. As a test it checks the checkout it lies
in and shows on scratch trees what is found; with --list it only prints the
checkout's problems."""

import importlib.machinery
import importlib.util
import os
import re
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECKOUT = os.path.dirname(os.path.dirname(HERE))
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCES = (".h", ".cpp", ".c")


def layers(root):
    """scripts/layers of that checkout, as a module: its reading of the
    orvel_library() calls is the one the graph in the docs comes from."""
    loader = importlib.machinery.SourceFileLoader("orvel_layers", os.path.join(root, "scripts", "layers"))
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader(loader.name, loader))
    loader.exec_module(module)
    return module


def linked(libs):
    """Each library with the set of libraries it may include: itself and
    every library it links, however far down."""
    deps = {name: found for name, _, _, found in libs}
    reach = {}
    for name in deps:
        seen, queue = set(), [name]
        while queue:
            current = queue.pop()
            if current not in seen:
                seen.add(current)
                queue.extend(deps.get(current, []))
        reach[name] = seen
    return reach


def owner(relative, folders):
    """The library whose folder holds the file (relative to src/): the
    deepest one, so that a library inside another's folder owns its own."""
    best = None
    for name, folder in folders:
        if relative.startswith(folder + "/") and (best is None or len(folder) > len(best[1])):
            best = (name, folder)
    return best[0] if best else None


def problems(root):
    src = os.path.join(root, "src")
    with open(os.path.join(src, "CMakeLists.txt"), encoding="utf-8") as f:
        libs = layers(root).libraries(f.read())
    folders = [(name, folder.strip("/")) for name, folder, _, _ in libs]
    reach = linked(libs)
    found = []
    for folder, dirs, files in os.walk(src):
        dirs.sort()
        for file_name in sorted(files):
            if not file_name.endswith(SOURCES):
                continue
            path = os.path.join(folder, file_name)
            relative = os.path.relpath(path, src).replace(os.sep, "/")
            lib = owner(relative, folders)
            if lib is None:
                continue
            with open(path, encoding="utf-8", errors="replace") as text:
                for number, line in enumerate(text, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    quoted, name = match.group(1) == '"', match.group(2)
                    # A quoted name is looked for beside the file first, then
                    # under src/ as the build's include path has it.
                    candidates = ([os.path.join(folder, name)] if quoted else []) + [os.path.join(src, name)]
                    target = next((c for c in candidates if os.path.isfile(c)), None)
                    if target is None:
                        continue  # Qt, the system, or a file the build writes
                    target_lib = owner(os.path.relpath(os.path.normpath(target), src).replace(os.sep, "/"),
                                       folders)
                    if target_lib is not None and target_lib not in reach[lib]:
                        found.append("src/%s:%d: includes %s of the library %s, which %s does not link"
                                     % (relative, number, name, target_lib, lib))
    return found


ROOTS = []


def scratch():
    root = tempfile.mkdtemp()
    ROOTS.append(root)
    return root


def write(root, relative, text):
    path = os.path.join(root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


class Includes(unittest.TestCase):
    def test_the_checkout_includes_only_what_each_library_links(self):
        self.assertEqual(problems(CHECKOUT), [])

    def test_an_upward_include_in_a_copy_of_the_checkout_is_named_with_its_file_and_line(self):
        root = scratch()
        shutil.copytree(os.path.join(CHECKOUT, "src"), os.path.join(root, "src"))
        os.makedirs(os.path.join(root, "scripts"))
        shutil.copy(os.path.join(CHECKOUT, "scripts", "layers"), os.path.join(root, "scripts", "layers"))
        header = os.path.join(root, "src", "model", "grid.h")
        with open(header, encoding="utf-8") as f:
            lines = f.read().split("\n")
        at = next(i for i, line in enumerate(lines) if line.startswith("#include"))
        lines.insert(at, '#include "views/opengldrawer.h"')
        with open(header, "w", encoding="utf-8") as f:
            f.write("\n".join(lines))
        self.assertEqual(problems(root),
                         ["src/model/grid.h:%d: includes views/opengldrawer.h of the library views, "
                          "which model does not link" % (at + 1)])

    def test_what_is_allowed_and_what_is_found_on_a_small_tree(self):
        root = scratch()
        os.makedirs(os.path.join(root, "scripts"))
        shutil.copy(os.path.join(CHECKOUT, "scripts", "layers"), os.path.join(root, "scripts", "layers"))
        write(root, "src/CMakeLists.txt",
              "orvel_library(core core DEPS Qt5::Core)\n"
              "# orvel_library(io io DEPS orvel_views)\n"
              "orvel_library(io io DEPS orvel_core)\n"
              "orvel_library(views views GUI DEPS orvel_io)\n"
              "orvel_library(solver modules/a/solver DEPS orvel_core)\n"
              "orvel_library(a modules/a GUI EXCLUDE solver DEPS orvel_solver orvel_views)\n")
        for header in ("core/value.h", "io/reader.h", "views/view.h", "modules/a/solver/options.h",
                       "modules/a/items/item.h", "cgnscheck/walk.h"):
            write(root, "src/" + header, "// a header\n")
        # Allowed: its own headers (beside it or under src/), those of what
        # it links however far down, Qt's and the system's, files the build
        # writes, and a folder no library owns.
        write(root, "src/views/view.cpp",
              '#include "view.h"\n#include "views/view.h"\n#include "core/value.h"\n#include <io/reader.h>\n'
              '#include <QWidget>\n#include "ui_view.h"\n#include "cgnscheck/walk.h"\n')
        write(root, "src/modules/a/items/item.cpp",
              '#include "item.h"\n#include "../solver/options.h"\n#include "modules/a/solver/options.h"\n')
        # Found: an upward include, quoted or angled, one from the library
        # inside another's folder into the outer one, and one beside it.
        write(root, "src/core/value.cpp", '#include "value.h"\n\n#include "views/view.h"\n')
        write(root, "src/io/reader.cpp", '  #  include <views/view.h>\n#include "reader.h"\n')
        write(root, "src/modules/a/solver/options.cpp", '#include "options.h"\n#include "../items/item.h"\n')
        write(root, "src/modules/a/solver/more.h", '#include "io/reader.h"\n')
        self.assertEqual(problems(root), [
            "src/core/value.cpp:3: includes views/view.h of the library views, which core does not link",
            "src/io/reader.cpp:1: includes views/view.h of the library views, which io does not link",
            "src/modules/a/solver/more.h:1: includes io/reader.h of the library io, which solver does not link",
            "src/modules/a/solver/options.cpp:2: includes ../items/item.h of the library a, "
            "which solver does not link",
        ])


def tearDownModule():
    for root in ROOTS:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    if sys.argv[1:] == ["--list"]:
        for p in problems(CHECKOUT):
            print(p)
        sys.exit(0)
    unittest.main()
