#!/usr/bin/python3
"""Checks a group executable of test files (tests/support/testgroup.h): run
as a test's hard link it runs that test; under its own name it runs the
test its first argument names, with the arguments after it, and without a
known name it lists its tests and fails."""

import os
import subprocess
import sys
import unittest

GROUP, TEST = sys.argv[1], sys.argv[2]
LINK = os.path.join(os.path.dirname(GROUP), TEST)
ENV = dict(os.environ, QT_QPA_PLATFORM="offscreen")


def run(*args):
    return subprocess.run(list(args), capture_output=True, text=True, env=ENV, timeout=120)


class TestGroup(unittest.TestCase):
    def test_hard_link_and_first_argument_run_the_same_test(self):
        self.assertTrue(os.path.samefile(LINK, GROUP))
        linked = run(LINK, "-functions")
        named = run(GROUP, TEST, "-functions")
        self.assertEqual(linked.returncode, 0, linked.stderr)
        self.assertEqual(named.returncode, 0, named.stderr)
        self.assertTrue(linked.stdout.strip())
        self.assertEqual(linked.stdout, named.stdout)

    def test_unknown_name_lists_the_tests(self):
        for args in ([GROUP], [GROUP, "no_such_test"]):
            with self.subTest(args=args):
                r = run(*args)
                self.assertEqual(r.returncode, 2)
                self.assertIn("  " + TEST + "\n", r.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
