#!/usr/bin/python3
"""Checks that only the dialogs and the application show message boxes:
no source under src/ outside src/dialogs and src/app names QMessageBox
(an include, a call, a type). The layers below tell the user and ask
through IDocumentGui (core/documentgui.h), the windows' widgets through
the dialogs' CMessageBoxes, so that a run no one watches never waits on a
box and a test can record what was said. Prints every file and line that
does, and fails."""

import os
import re
import sys

ALLOWED = ("dialogs", "app")
WORD = re.compile(r"\bQMessageBox\b")


def offenders(src):
    found = []
    for folder, dirs, files in os.walk(src):
        dirs.sort()
        relative = os.path.relpath(folder, src)
        if relative.split(os.sep)[0] in ALLOWED:
            dirs[:] = []
            continue
        for name in sorted(files):
            if not name.endswith((".h", ".cpp", ".ui")):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8", errors="replace") as text:
                for number, line in enumerate(text, 1):
                    if WORD.search(line):
                        found.append("%s:%d: %s" % (os.path.relpath(path, os.path.dirname(src)), number,
                                                    line.strip()))
    return found


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                                             "..", "src")
    found = offenders(os.path.normpath(src))
    if found:
        print("Message boxes outside src/dialogs and src/app (tell and ask through IDocumentGui or "
              "CMessageBoxes):")
        print("\n".join(found))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
