#!/usr/bin/python3
"""Checks that README.md and docs/*.md name only what exists: every path of
the checkout written in code spans and code blocks (a file or folder under
src/, tests/, scripts/ and the other top folders), every option given to one
of the project's scripts (found in the script or in a file it names), every
benchmark, fuzz target and test named alone (bench/<name>.cpp,
fuzz/<name>.cpp, tests/<folder>/tst_<name>.cpp for <folder>_tst_<name>),
every ORVEL_ setting (somewhere in the build files, scripts, sources or
tests), every relative link and image with its #anchor, and the layer graph
of docs/architecture.md against what scripts/layers prints now. As a test
it checks the checkout it lies in and shows on small trees that each kind of
stale name is found; with --list it only prints the checkout's problems."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECKOUT = os.path.dirname(os.path.dirname(HERE))

# Words that hold a placeholder rather than a name.
PLACEHOLDER = re.compile(r"[<>…*$]|\bN\b|\.\.\.")
# Folders a build makes: named in the docs, absent from a fresh clone.
BUILD_FOLDER = re.compile(r"^build(-\w+)?$")
# Where ORVEL_ settings are defined or read.
SETTING_FOLDERS = ("cmake", "scripts", "src", "tests", "bench", "fuzz", ".ci")
SETTING_FILES = ("CMakeLists.txt",)


def documents(root):
    found = [os.path.join(root, "README.md")]
    docs = os.path.join(root, "docs")
    if os.path.isdir(docs):
        found += sorted(os.path.join(docs, n) for n in os.listdir(docs) if n.endswith(".md"))
    return [p for p in found if os.path.isfile(p)]


def code_spans(text):
    """The code of a Markdown text, each piece with its line: inline spans
    (also across lines), fenced blocks but for Mermaid diagrams, and blocks
    indented by four spaces after a blank line."""
    spans = []
    prose = []
    fence = None
    code_before = False
    lines = text.split("\n")
    for number, line in enumerate(lines, 1):
        stripped = line.strip()
        if fence is not None:
            if stripped.startswith("```"):
                fence = None
            elif fence != "mermaid":
                spans.append((number, line))
            continue
        if stripped.startswith("```"):
            fence = stripped[3:].strip()
            continue
        blank_before = number == 1 or not lines[number - 2].strip()
        if line.startswith("    ") and stripped and (blank_before or code_before):
            spans.append((number, line))
            code_before = True
            continue
        code_before = False
        prose.append((number, line))
    joined = "\n".join(l for _, l in prose)
    ends = []
    total = 0
    for _, l in prose:
        total += len(l) + 1
        ends.append(total)
    for m in re.finditer(r"(`+)(.+?)\1", joined, re.S):
        index = next(i for i, e in enumerate(ends) if e > m.start())
        spans.append((prose[index][0], m.group(2).replace("\n", " ")))
    return spans


def top_entries(root):
    return {n for n in os.listdir(root) if not BUILD_FOLDER.match(n) and not n.startswith(".git")}


def named_paths(text, tops):
    """Words of a code span that name a path of the checkout."""
    words = []
    for word in text.split():
        word = word.strip("'\"(),;:[]")
        if PLACEHOLDER.search(word) or "/" not in word and word not in tops:
            continue
        if word.startswith("./"):
            word = word[2:]
        first = word.split("/")[0]
        if first in tops and word:
            words.append(word.rstrip("/"))
    return words


def referenced_files(root, path):
    """The checkout's files a script names (its own text included): options
    it passes on belong to them."""
    found = [path]
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    for m in re.finditer(r"\b((?:bench|scripts|tests|tools|cmake|fuzz)/[\w./-]+)", text):
        candidate = os.path.join(root, m.group(1))
        if os.path.isfile(candidate):
            found.append(candidate)
    return found


def option_problems(root, span):
    """Options (--word) written after one of the checkout's scripts that
    neither the script nor a file it names knows."""
    words = span.split()
    problems = []
    for i, word in enumerate(words):
        path = os.path.join(root, word)
        if "/" not in word or PLACEHOLDER.search(word) or not os.path.isfile(path):
            continue
        # A program in a build folder is no script of the checkout: the
        # options after it may be its caller's.
        if word.split("/")[0].startswith("build"):
            continue
        options = []
        for later in words[i + 1:]:
            if "/" in later and os.path.isfile(os.path.join(root, later)):
                break
            for part in later.strip("[],").split("|"):
                m = re.match(r"^(--[a-z][\w-]*)", part)
                if m:
                    options.append(m.group(1))
        if not options:
            continue
        text = ""
        for f in referenced_files(root, path):
            with open(f, encoding="utf-8", errors="replace") as handle:
                text += handle.read()
        problems += ["%s has no option %s" % (word, o) for o in options if o not in text]
    return problems


def slugs(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    found = set()
    for m in re.finditer(r"^#+\s+(.+?)\s*$", text, re.M):
        slug = re.sub(r"[^\w\- ]", "", m.group(1).strip().lower()).replace(" ", "-")
        found.add(slug)
    return found


def link_problems(root, document, text):
    problems = []
    for m in re.finditer(r"!?\[[^\]]*\]\(([^)\s]+)\)", text):
        target = m.group(1)
        if re.match(r"^[a-z]+:", target):
            continue
        path, _, anchor = target.partition("#")
        full = os.path.normpath(os.path.join(os.path.dirname(document), path)) if path else document
        if not os.path.exists(full):
            problems.append("link to %s: no such file" % target)
        elif anchor and full.endswith(".md") and anchor not in slugs(full):
            problems.append("link to %s: no heading \"%s\"" % (target, anchor))
    return problems


_settings_text = {}


def settings_text(root):
    if root not in _settings_text:
        parts = []
        for name in SETTING_FILES:
            p = os.path.join(root, name)
            if os.path.isfile(p):
                with open(p, encoding="utf-8", errors="replace") as f:
                    parts.append(f.read())
        for folder in SETTING_FOLDERS:
            for base, dirs, files in os.walk(os.path.join(root, folder)):
                dirs[:] = [d for d in dirs if d not in ("references", "corpus")]
                for n in files:
                    if n.endswith((".png", ".bin", ".gz", ".jpeg", ".jpg", ".ico")):
                        continue
                    with open(os.path.join(base, n), encoding="utf-8", errors="replace") as f:
                        parts.append(f.read())
        _settings_text[root] = "\n".join(parts)
    return _settings_text[root]


def name_problems(root, span):
    problems = []
    for word in span.split():
        word = word.strip("'\"(),;:[]")
        if PLACEHOLDER.search(word):
            continue
        for prefix, folder in (("bench_", "bench"), ("fuzz_", "fuzz")):
            if re.fullmatch(prefix + r"\w+", word) and not os.path.isfile(os.path.join(root, folder, word + ".cpp")):
                problems.append("%s: no %s/%s.cpp" % (word, folder, word))
        m = re.fullmatch(r"([a-z0-9_]+?)_(tst_\w+)", word)
        if m and not os.path.isfile(os.path.join(root, "tests", m.group(1).replace("_", "/"), m.group(2) + ".cpp")):
            problems.append("%s: no tests/%s/%s.cpp" % (word, m.group(1).replace("_", "/"), m.group(2)))
        m = re.fullmatch(r"(ORVEL_[A-Z0-9_]*[A-Z0-9])(=.*)?", word)
        if m and not re.search(r"\b%s\b" % m.group(1), settings_text(root)):
            problems.append("%s: not defined or read anywhere" % m.group(1))
    return problems


def graph_problems(root):
    doc = os.path.join(root, "docs", "architecture.md")
    script = os.path.join(root, "scripts", "layers")
    if not os.path.isfile(doc):
        return []
    with open(doc, encoding="utf-8") as f:
        text = f.read()
    shown = re.search(r"```mermaid\n.*?\n```", text, re.S)
    if not shown:
        return ["docs/architecture.md: no layer graph"]
    run = subprocess.run([sys.executable, script, os.path.join(root, "src", "CMakeLists.txt")],
                         capture_output=True, text=True)
    if run.returncode != 0:
        return ["scripts/layers failed: " + run.stderr.strip()]
    if run.stdout.strip() != shown.group(0).strip():
        return ["docs/architecture.md: the layer graph differs from what scripts/layers prints now"
                " (scripts/layers --update writes it anew)"]
    return []


def problems(root):
    found = []
    tops = top_entries(root)
    for document in documents(root):
        name = os.path.relpath(document, root)
        with open(document, encoding="utf-8") as f:
            text = f.read()
        for problem in link_problems(root, document, text):
            found.append("%s: %s" % (name, problem))
        for line, span in code_spans(text):
            for path in named_paths(span, tops):
                if not os.path.exists(os.path.join(root, path)):
                    found.append("%s:%d: %s does not exist" % (name, line, path))
                elif path.count("/") == 1 and path.startswith("scripts/") \
                        and not os.access(os.path.join(root, path), os.X_OK):
                    found.append("%s:%d: %s is not executable" % (name, line, path))
            for problem in option_problems(root, span) + name_problems(root, span):
                found.append("%s:%d: %s" % (name, line, problem))
    return found + graph_problems(root)


ROOTS = []


class Docs(unittest.TestCase):
    def test_the_checkout_names_only_what_exists(self):
        self.assertEqual(problems(CHECKOUT), [])

    def tree(self, readme, architecture=None):
        root = tempfile.mkdtemp()
        ROOTS.append(root)
        os.makedirs(os.path.join(root, "scripts"))
        os.makedirs(os.path.join(root, "src", "core"))
        os.makedirs(os.path.join(root, "bench"))
        os.makedirs(os.path.join(root, "docs"))
        with open(os.path.join(root, "scripts", "run"), "w") as f:
            f.write("#!/bin/sh\n# --case FILE\nexec \"$ROOT/bench/compare.py\" \"$@\"\n")
        os.chmod(os.path.join(root, "scripts", "run"), 0o755)
        with open(os.path.join(root, "bench", "compare.py"), "w") as f:
            f.write("parser.add_argument('--rounds')\n")
        with open(os.path.join(root, "bench", "bench_grid.cpp"), "w") as f:
            f.write("// ORVEL_GRID_SIZE\n")
        os.makedirs(os.path.join(root, "tests", "modules", "nubra"))
        with open(os.path.join(root, "tests", "modules", "nubra", "tst_zone.cpp"), "w") as f:
            f.write("")
        shutil.copy(os.path.join(CHECKOUT, "scripts", "layers"), os.path.join(root, "scripts", "layers"))
        with open(os.path.join(root, "src", "CMakeLists.txt"), "w") as f:
            f.write("orvel_library(core core DEPS Qt5::Core)\norvel_library(io io GUI DEPS orvel_core)\n")
        with open(os.path.join(root, "README.md"), "w") as f:
            f.write(readme)
        if architecture is None:
            graph = subprocess.run([sys.executable, os.path.join(root, "scripts", "layers")],
                                   capture_output=True, text=True, check=True).stdout
            architecture = "# Layers\n\n" + graph
        with open(os.path.join(root, "docs", "architecture.md"), "w") as f:
            f.write(architecture)
        return root

    def test_names_that_exist_pass(self):
        readme = ("# Front\n\n## Run it\n\n    scripts/run --case x.orvel   # a case\n\n"
                  "`scripts/run --rounds 9` passes on; `src/core/` and `src/core`; `bench_grid`;\n"
                  "`ORVEL_GRID_SIZE=4`; `modules_nubra_tst_zone`; `build/sample/sample.orvel`, `build-asan/fuzz-corpus/`;\n"
                  "`tests/<folder>/tst_<name>.cpp`, `scripts/run -R gridio`; `docs/…`;\n"
                  "[layers](docs/architecture.md#layers), [run](#run-it).\n")
        self.assertEqual(problems(self.tree(readme)), [])

    def test_stale_names_are_found(self):
        cases = [
            ("a path", "See `src/model/grid.h`.\n", "README.md:1: src/model/grid.h does not exist"),
            ("a script in a code block", "Run:\n\n    scripts/bench\n", "README.md:3: scripts/bench does not exist"),
            ("a script's option", "`scripts/run --sizes 9`\n", "README.md:1: scripts/run has no option --sizes"),
            ("a benchmark", "`bench_mesh` times it.\n", "README.md:1: bench_mesh: no bench/bench_mesh.cpp"),
            ("a test", "`scripts/run -R io_tst_grid`\n", "README.md:1: io_tst_grid: no tests/io/tst_grid.cpp"),
            ("a setting", "`ORVEL_NO_SUCH=1`\n", "README.md:1: ORVEL_NO_SUCH: not defined or read anywhere"),
            ("a linked file", "[more](docs/building.md)\n", "README.md: link to docs/building.md: no such file"),
            ("an anchor", "[l](docs/architecture.md#graph)\n",
             "README.md: link to docs/architecture.md#graph: no heading \"graph\""),
            ("an image", "![w](docs/images/w.png)\n", "README.md: link to docs/images/w.png: no such file"),
        ]
        for name, readme, problem in cases:
            with self.subTest(name):
                self.assertEqual(problems(self.tree(readme)), [problem])

    def test_a_script_that_lost_its_mode_is_found(self):
        root = self.tree("    scripts/run\n")
        os.chmod(os.path.join(root, "scripts", "run"), 0o644)
        self.assertEqual(problems(root), ["README.md:1: scripts/run is not executable"])

    def test_a_stale_layer_graph_is_found_and_written_anew(self):
        stale = "# Layers\n\n```mermaid\ngraph BT\n  core[\"core<br/>src/core\"]\n```\n\nAfter.\n"
        root = self.tree("", stale)
        self.assertEqual(problems(root),
                         ["docs/architecture.md: the layer graph differs from what scripts/layers prints now"
                          " (scripts/layers --update writes it anew)"])
        subprocess.run([sys.executable, os.path.join(root, "scripts", "layers"), "--update"], check=True)
        self.assertEqual(problems(root), [])
        with open(os.path.join(root, "docs", "architecture.md"), encoding="utf-8") as f:
            text = f.read()
        self.assertTrue(text.startswith("# Layers\n\n```mermaid\n") and text.endswith("```\n\nAfter.\n"), text)


def tearDownModule():
    for root in ROOTS:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    if sys.argv[1:] == ["--list"]:
        for p in problems(CHECKOUT):
            print(p)
        sys.exit(0)
    unittest.main()
