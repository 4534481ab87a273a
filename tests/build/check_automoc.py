#!/usr/bin/python3
"""Checks cmake/automoc.sh, the moc of the libraries' automatic moc step: on
headers where skipping the Qt headers changes moc's output (a parameter
type that only Qt declares, a Qt macro in a condition) and on plain ones,
its output equals that of moc run with every Qt include folder, and it
keeps moc's failures.

   check_automoc.py MOC QT_INCLUDE_DIR..."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake", "automoc.sh")
MOC = None
QT_INCLUDES = []

HEADERS = {
    "plain.h": """#pragma once
#include <QObject>
#include <QString>
class CPlain : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name NOTIFY SignalNameChanged)
public:
    QString name() const { return {}; }
signals:
    void SignalNameChanged(const QString &name, int count);
public slots:
    void SlotReset(qint64 id);
};
""",
    # Only QWidget's own declaration tells moc that a QWidget * is a QObject
    # pointer, which it registers as a meta type.
    "qttype.h": """#pragma once
#include <QObject>
#include <QWidget>
class CQtType : public QObject
{
    Q_OBJECT
signals:
    void SignalShown(QWidget *widget);
};
""",
    "condition.h": """#pragma once
#include <QObject>
class CCondition : public QObject
{
    Q_OBJECT
public slots:
#if QT_VERSION >= QT_VERSION_CHECK(5, 0, 0)
    void SlotNew();
#else
    void SlotOld();
#endif
};
""",
    "gadget.h": """#pragma once
#include <QObject>
#include "plain.h"
namespace Orvel {
Q_NAMESPACE
enum class Kind_e { Grid, Solution };
Q_ENUM_NS(Kind_e)
}
struct SValue
{
    Q_GADGET
    Q_PROPERTY(double value MEMBER value)
public:
    double value = 0;
};
""",
}


class AutomocTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp()
        self.src = os.path.join(self.root, "src")
        self.bin = os.path.join(self.root, "build")
        os.makedirs(self.src)
        os.makedirs(self.bin)
        self.predefs = os.path.join(self.bin, "moc_predefs.h")
        with open(self.predefs, "w") as f:
            f.write("#define __cplusplus 201703L\n")
        for name, text in HEADERS.items():
            with open(os.path.join(self.src, name), "w") as f:
                f.write(text)

    def tearDown(self):
        shutil.rmtree(self.root)

    def arguments(self, header, out):
        # As CMake's automatic moc step calls moc.
        args = ["-DQT_CORE_LIB", "-DQT_WIDGETS_LIB", "-DQT_NO_DEBUG", "-I" + self.src]
        args += ["-I" + d for d in QT_INCLUDES]
        return args + ["--include", self.predefs, "-o", out, "--output-dep-file", os.path.join(self.src, header)]

    def run_both(self, header):
        full = os.path.join(self.bin, "full_" + header + ".cpp")
        ours = os.path.join(self.bin, "ours_" + header + ".cpp")
        a = subprocess.run([MOC] + self.arguments(header, full), capture_output=True, text=True)
        b = subprocess.run(["/bin/bash", SCRIPT, MOC, self.src, self.bin] + self.arguments(header, ours),
                           capture_output=True, text=True)
        return a, b, full, ours

    def test_output_equals_full_moc(self):
        for header in HEADERS:
            with self.subTest(header=header):
                a, b, full, ours = self.run_both(header)
                self.assertEqual(a.returncode, 0, a.stderr)
                self.assertEqual(b.returncode, 0, b.stderr)
                with open(full) as f, open(ours) as g:
                    self.assertEqual(f.read(), g.read())
                self.assertTrue(os.path.exists(ours + ".d"), "the dependency file is written")

    def test_the_qt_type_header_needs_the_qt_headers(self):
        # The case above is a real one: without the Qt headers moc writes
        # something else, which the script must notice.
        out = os.path.join(self.bin, "project_only.cpp")
        subprocess.run([MOC, "-I" + self.src, "-o", out, os.path.join(self.src, "qttype.h")], check=True)
        a, _, full, _ = self.run_both("qttype.h")
        with open(full) as f, open(out) as g:
            self.assertNotEqual(f.read(), g.read())

    def test_moc_errors_fail(self):
        with open(os.path.join(self.src, "broken.h"), "w") as f:
            f.write("#include <QObject>\nclass CBroken : public QObject\n{\n    Q_OBJECT\n    Q_PROPERTY(int value READ)\n};\n")
        _, b, _, _ = self.run_both("broken.h")
        self.assertNotEqual(b.returncode, 0)
        self.assertIn("broken.h", b.stderr)


if __name__ == "__main__":
    MOC = sys.argv[1]
    QT_INCLUDES = sys.argv[2:]
    unittest.main(argv=sys.argv[:1], verbosity=2)
