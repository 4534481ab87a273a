#!/usr/bin/python3
"""Checks cmake/unitybatches.py on small source trees: files whose
file-local names would meet in one unity batch are kept apart, files that
cannot meet share a batch, and an edit that makes a planned batch unsafe
fails the build's check and asks for a new plan; test files packed into
executables never define one name with external linkage twice."""

import os
import pickle
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOTS = []
SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake", "unitybatches.py")


def plan(files, batch=8):
    """Writes files (name -> text) under a temporary src/ and plans them as
    one library; returns the group of each file (None when alone), the
    source order and the folder."""
    root = tempfile.mkdtemp()
    ROOTS.append(root)
    src = os.path.join(root, "src")
    os.makedirs(os.path.join(src, "lib"))
    items = []
    for name, text in files.items():
        with open(os.path.join(src, "lib", name), "w") as f:
            f.write(text)
        if name.endswith(".cpp"):
            items.append("orvel_lib:" + os.path.join(src, "lib", name))
    out = os.path.join(root, "plan.cmake")
    subprocess.run([sys.executable, SCRIPT, "plan", out, src, str(batch), os.path.join(root, "cache")] + items,
                   check=True)
    with open(out) as f:
        text = f.read()
    groups = {}
    for m in re.finditer(r'set_source_files_properties\("[^"]*/([^/"]+)" TARGET_DIRECTORY \S+ PROPERTIES '
                         r'(?:UNITY_GROUP "([^"]+)"|SKIP_UNITY_BUILD_INCLUSION ON)', text):
        groups[m.group(1)] = m.group(2)
    order = [os.path.basename(p) for p in re.search(r'set\(ORVEL_UNITY_ORDER_orvel_lib "([^"]*)"\)', text)
             .group(1).split(";")]
    return groups, order, root


def together(groups, a, b):
    return groups[a] is not None and groups[a] == groups[b]


class Batches(unittest.TestCase):
    def test_names_that_would_meet_are_kept_apart(self):
        cases = [
            ("anonymous overloads of one name",
             "namespace { int pick(int) { return 1; } }\nint a() { return pick(1); }\n",
             "namespace { int pick(double) { return 2; } }\nint b() { return pick(1); }\n"),
            ("static function read by the other file",
             "static double scale(double x) { return 2 * x; }\ndouble a(double x) { return scale(x); }\n",
             "#include <cmath>\ndouble b(double x) { return scale(x); }\n"),
            ("constant in a named namespace",
             "namespace orvel { const double kTolerance = 1e-9; }\n",
             "namespace orvel { double tolerance() { return kTolerance; } }\n"),
            ("macro of the file",
             "#define LIMIT 4\nint a() { return LIMIT; }\n",
             "int LIMIT() { return 5; }\n"),
            ("unscoped enumerator",
             "namespace { enum Side { Left, Right }; }\nint a() { return Left; }\n",
             "int Left = 0;\n"),
            ("type alias",
             "using Index = long;\nIndex a() { return 0; }\n",
             "int b() { int Index = 3; return Index; }\n"),
            ("macro call's names",
             "Q_GLOBAL_STATIC(Registry, s_registry)\n",
             "void b() { s_registry(); }\n"),
        ]
        for name, a, b in cases:
            with self.subTest(name):
                groups, _, _ = plan({"a.cpp": a, "b.cpp": b})
                self.assertFalse(together(groups, "a.cpp", "b.cpp"), groups)

    def test_files_that_cannot_meet_share_a_batch(self):
        a = ('#include "thing.h"\n'
             "namespace { int helperA() { return 1; } }\n"
             "CThing::CThing(int n) : CBase(n), m_n{n}, m_list(n) { helperA(); }\n"
             "int CThing::size() const { return m_n; }\n"
             "QVector<QPair<qint64, qint64>> CThing::pairs(qint64 n) { return {}; }\n"
             "const char* text = \"helperB { ( \";\n")
        b = ('#include "thing.h"\n'
             "// helperA in a comment only\n"
             "namespace { constexpr float kUnset = 999999.0f; }\n"
             "int thingCount(const CThing& t) { return t.size() + int(kUnset); }\n")
        header = "class CThing : public CBase { public: CThing(int n); int size() const; int m_n; };\n" \
                 "int thingCount(const CThing& t);\n"
        groups, _, _ = plan({"a.cpp": a, "b.cpp": b, "thing.h": header})
        self.assertTrue(together(groups, "a.cpp", "b.cpp"), groups)

    def test_macro_of_a_header_only_one_file_includes(self):
        # The project's headers count however the file names them.
        for include in ('"a.h"', "<lib/a.h>"):
            with self.subTest(include):
                groups, _, _ = plan({
                    "a.cpp": "#include %s\nint a() { return MODE; }\n" % include,
                    "a.h": "#define MODE 2\n",
                    "b.cpp": "int b() { int MODE = 1; return MODE; }\n",
                })
                self.assertFalse(together(groups, "a.cpp", "b.cpp"), groups)

    def test_using_directive_goes_last_and_alone_of_its_kind(self):
        files = {
            "a.cpp": "using namespace std;\nint a() { return 1; }\n",
            "b.cpp": "int b() { return 2; }\n",
            "c.cpp": "using namespace std;\nint c() { return 3; }\n",
        }
        groups, order, _ = plan(files)
        self.assertFalse(together(groups, "a.cpp", "c.cpp"), groups)
        self.assertTrue(together(groups, "a.cpp", "b.cpp"), groups)
        self.assertLess(order.index("b.cpp"), order.index("a.cpp"))

    def test_names_in_an_initialiser_are_read_not_declared(self):
        groups, _, _ = plan({
            "a.cpp": 'namespace { const QString Org = QStringLiteral("x"), App = makeName(Org); }\n',
            "b.cpp": 'QString b() { return QStringLiteral("y") + makeName(QString()); }\n',
            "c.cpp": "int c() { return App; }\n",
        })
        self.assertTrue(together(groups, "a.cpp", "b.cpp"), groups)
        self.assertFalse(together(groups, "a.cpp", "c.cpp"), groups)

    def test_metatype_declarations_follow_the_files_that_read_their_types(self):
        # Each file compiles as it would alone: a file that reads a type's
        # name never comes after the declaration of its metatype, and two
        # files that declare the same metatype never meet.
        groups, order, _ = plan({
            "a.cpp": "Q_DECLARE_METATYPE(DVector3D)\nint a() { return 1; }\n",
            "b.cpp": "DVector3D b() { return DVector3D(); }\n",
            "c.cpp": "Q_DECLARE_METATYPE(DVector3D)\nint c() { return 3; }\n",
            "d.cpp": "Q_DECLARE_METATYPE(SRange)\nint d() { return 4; }\n",
        })
        self.assertTrue(together(groups, "a.cpp", "b.cpp"), groups)
        self.assertTrue(together(groups, "a.cpp", "d.cpp"), groups)
        self.assertFalse(together(groups, "a.cpp", "c.cpp"), groups)
        self.assertLess(order.index("b.cpp"), order.index("a.cpp"))
        # Each reads the other's type: no order fits.
        groups, _, _ = plan({
            "a.cpp": "Q_DECLARE_METATYPE(SRow)\nint a(SColumn c) { return 1; }\n",
            "b.cpp": "Q_DECLARE_METATYPE(SColumn)\nint b(SRow r) { return 2; }\n",
        })
        self.assertFalse(together(groups, "a.cpp", "b.cpp"), groups)

    def test_own_named_namespace(self):
        # What a file declares in a namespace of its own reaches another
        # file only through the namespace's name, and so does its
        # using-directive there; a namespace of the headers is shared.
        header = "namespace shared { int base(); }\n"
        cases = [
            ("same helper in two own namespaces", True,
             "namespace ta {\nusing namespace std;\nint pick(int) { return 1; }\n}\nint a() { return ta::pick(1); }\n",
             "namespace tb {\nusing namespace std;\nint pick(double) { return 2; }\n}\nint b() { return tb::pick(1); }\n"),
            ("the other file names the namespace", False,
             "namespace ta { int pick(int) { return 1; } }\n",
             "int b() { return ta::pick(1); }\n"),
            ("a helper added to a header's namespace", False,
             '#include "shared.h"\nnamespace shared { int pick(int) { return 1; } }\n',
             '#include "shared.h"\nint b() { return pick(1); }\n'),
            ("a global helper the namespaced file reads", False,
             "namespace ta { int a() { return pick(1); } }\n",
             "namespace { int pick(double) { return 2; } }\n"),
            ("C linkage is one name in every namespace", False,
             'namespace ta { extern "C" int cg_open(const char*) { return 0; } }\n',
             "int b() { return cg_open(nullptr); }\n"),
        ]
        for name, expected, a, b in cases:
            with self.subTest(name):
                groups, _, _ = plan({"a.cpp": a, "b.cpp": b, "shared.h": header})
                self.assertEqual(together(groups, "a.cpp", "b.cpp"), expected, groups)

    def test_function_of_a_header_only_one_file_includes(self):
        # The other file's call would find it too (an ambiguity at best).
        groups, _, _ = plan({
            "a.cpp": '#include "items.h"\nvoid a(CItem* i) { addSource(i, 0); }\n',
            "items.h": "class CItem;\ninline void addSource(CItem* item, const void* filter) {}\n"
                       "namespace items { inline void addWake(CItem* item) {} }\n",
            "b.cpp": "namespace tb {\nvoid addSource(CItem* item, const void* filter, int n = 2) {}\n"
                     "void addWake(CItem* item) {}\nvoid b(CItem* i) { addSource(i, 0); }\n}\n",
            "c.cpp": "namespace tc {\nvoid addWake(CItem* item) {}\n}\n",
        })
        self.assertFalse(together(groups, "a.cpp", "b.cpp"), groups)
        # One in a namespace of the header is reached through its name.
        self.assertTrue(together(groups, "a.cpp", "c.cpp"), groups)

    def test_batch_size(self):
        files = {"f%d.cpp" % k: "int f%d() { return %d; }\n" % (k, k) for k in range(5)}
        groups, _, _ = plan(files, batch=2)
        sizes = {}
        for g in groups.values():
            sizes[g] = sizes.get(g, 0) + 1
        self.assertEqual(sorted(sizes.values()), [1, 2, 2])

    def test_edit_that_makes_a_batch_unsafe_fails_the_check(self):
        files = {"a.cpp": "int a() { return 1; }\n", "b.cpp": "int b() { return 2; }\n"}
        groups, _, root = plan(files)
        self.assertTrue(together(groups, "a.cpp", "b.cpp"))
        args = [sys.executable, SCRIPT, "check", os.path.join(root, "plan.cmake"), os.path.join(root, "src"),
                os.path.join(root, "cache"), os.path.join(root, "ok"), os.path.join(root, "replan")]
        self.assertEqual(subprocess.run(args).returncode, 0)
        self.assertTrue(os.path.exists(os.path.join(root, "ok")))
        with open(os.path.join(root, "src", "lib", "a.cpp"), "a") as f:
            f.write("namespace { int b(int) { return 3; } }\n")
        run = subprocess.run(args, capture_output=True, text=True)
        self.assertEqual(run.returncode, 1)
        self.assertIn("a.cpp declares b, which b.cpp reads", run.stderr)
        self.assertTrue(os.path.exists(os.path.join(root, "replan")))

    def test_readings_shared_between_build_folders(self):
        # Two build folders planning the same sources from one readings file
        # plan alike; the second reads nothing anew and leaves the file as it
        # was; a file that is gone loses its reading.
        files = {"a.cpp": "int a() { return 1; }\n", "b.cpp": "static int b() { return 2; }\n"}
        _, _, root = plan(files)
        src = os.path.join(root, "src")
        cache = os.path.join(root, "cache")
        items = ["orvel_lib:" + os.path.join(src, "lib", n) for n in files]
        before = os.stat(cache).st_mtime_ns
        second = os.path.join(root, "second.cmake")
        subprocess.run([sys.executable, SCRIPT, "plan", second, src, "8", cache] + items, check=True)
        with open(os.path.join(root, "plan.cmake")) as f, open(second) as g:
            self.assertEqual(f.read(), g.read())
        self.assertEqual(os.stat(cache).st_mtime_ns, before)
        gone = os.path.join(src, "lib", "b.cpp")
        os.remove(gone)
        with open(os.path.join(src, "lib", "a.cpp"), "a") as f:
            f.write("int c() { return 3; }\n")
        subprocess.run([sys.executable, SCRIPT, "plan", second, src, "8", cache, items[0]], check=True)
        with open(cache, "rb") as f:
            readings = pickle.load(f)
        self.assertIn(os.path.join(src, "lib", "a.cpp"), readings)
        self.assertNotIn(gone, readings)


class TestGroups(unittest.TestCase):
    def groups(self, files, sizes="2:3"):
        """Packs test files (name -> text) into executables; returns each
        file's (executable, source) and the folder."""
        root = tempfile.mkdtemp()
        ROOTS.append(root)
        paths = []
        for name, text in files.items():
            paths.append(os.path.join(root, name))
            with open(paths[-1], "w") as f:
                f.write(text)
        out = os.path.join(root, "groups.cmake")
        subprocess.run([sys.executable, SCRIPT, "groups", out, root, sizes, os.path.join(root, "cache"), "t"]
                       + paths, check=True)
        with open(out) as f:
            text = f.read()
        return {os.path.basename(m.group(1)): (m.group(2), m.group(3))
                for m in re.finditer(r'# executable\("([^"]+)" "([^"]+)" "([^"]+)"\)', text)}, root

    def test_executables(self):
        # c and d clash in one source but link together.
        where, _ = self.groups({
            "c.cpp": "namespace { const int kView = 1; }\nclass TestC {};\n",
            "d.cpp": "namespace { const int kView = 2; }\nclass TestD {};\n",
            "f.cpp": "class TestF {};\n",
        }, sizes="2:4")
        self.assertEqual(where["c.cpp"][0], where["d.cpp"][0])
        self.assertNotEqual(where["c.cpp"][1], where["d.cpp"][1])
        # d and e define one class with external linkage: never one executable.
        where, _ = self.groups({
            "d.cpp": "struct Row { int a; };\nclass TestD {};\n",
            "e.cpp": "struct Row { double b; };\nclass TestE {};\n",
        }, sizes="2:4")
        self.assertNotEqual(where["d.cpp"][0], where["e.cpp"][0])
        # At most three files an executable, in whole sources of two.
        where, _ = self.groups({"f%d.cpp" % k: "class TestF%d {};\n" % k for k in range(5)}, sizes="2:3")
        executables = [e for e, _ in where.values()]
        self.assertEqual(sorted(executables.count(e) for e in set(executables)), [2, 3])

    def test_edit_that_defines_a_name_twice_fails_the_check(self):
        where, root = self.groups({"c.cpp": "class TestC {};\n", "d.cpp": "class TestD {};\n"}, sizes="1:2")
        self.assertEqual(where["c.cpp"][0], where["d.cpp"][0])
        args = [sys.executable, SCRIPT, "check", os.path.join(root, "groups.cmake"), root,
                os.path.join(root, "cache"), os.path.join(root, "ok"), os.path.join(root, "replan")]
        self.assertEqual(subprocess.run(args).returncode, 0)
        with open(os.path.join(root, "d.cpp"), "a") as f:
            f.write("class TestC {};\n")
        run = subprocess.run(args, capture_output=True, text=True)
        self.assertEqual(run.returncode, 1)
        self.assertIn("c.cpp and d.cpp both define TestC", run.stderr)


def tearDownModule():
    for root in ROOTS:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    unittest.main()
