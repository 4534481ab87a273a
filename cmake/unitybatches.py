#!/usr/bin/python3
"""Chooses the unity batches of a library's sources.

Two files may share a batch only when neither can change what the other
means there: no name that one file declares at namespace scope (in an
anonymous namespace, static, or defined unqualified), and no macro it
defines, appears as a word in the other file or in the project headers the
other file includes. A same-named pair would otherwise become a redefinition
at best and, for functions, a silently merged overload set at worst. A file
with a using-directive at namespace scope goes last in its batch, where it
reaches no other file. A file that declares metatypes (Q_DECLARE_METATYPE)
goes after every file that reads a name of those types, so each file still
compiles as it would alone, and two files declaring the same one never meet.
A file's own named namespace (one no project header it includes names)
keeps what it declares to itself: another file reaches those names only by
reading the namespace's name, and a using-directive inside it reaches only
that namespace. Files that fit nowhere compile alone.

  unitybatches.py plan OUT.cmake SRC_ROOT BATCH CACHE TARGET:FILE...
      writes the batches as CMake properties (UNITY_GROUP, or
      SKIP_UNITY_BUILD_INCLUSION for a file alone) and the source order.
  unitybatches.py groups OUT.cmake SRC_ROOT BATCH:FILES CACHE NAME FILE...
      packs the batches of one set of files into executables of up to FILES
      files, as CMake lists: NAME_COUNT executables, executable e of
      NAME_e_UNITS batches NAME_e_0, NAME_e_1, ... Two batches share an
      executable only when no name with external linkage that one defines
      (and no project header declares) is defined by the other too: the
      linker would keep one of the two definitions, silently.
  unitybatches.py check PLAN.cmake SRC_ROOT CACHE STAMP TOUCH
      re-reads the sources and fails, naming the clash, when a planned batch
      is no longer safe; it then touches TOUCH, so the next build plans anew.
SRC_ROOT may list several include folders, separated by ':'.
CACHE keeps each file's reading until the file changes; several runs and
build folders may share one.
"""

import os
import pickle
import re
import sys

KEYWORDS = set("""
alignas alignof asm auto bool break case catch char char16_t char32_t class
const constexpr const_cast continue decltype default delete do double
dynamic_cast else enum explicit export extern false float for friend goto if
inline int long mutable namespace new noexcept nullptr operator private
protected public register reinterpret_cast return short signed sizeof static
static_assert static_cast struct switch template this thread_local throw true
try typedef typeid typename union unsigned using virtual void volatile
wchar_t while final override __attribute__ Q_OBJECT Q_GADGET Q_ENUM Q_PROPERTY
""".split())

TOKEN = re.compile(r"[A-Za-z_]\w*|\"\"|\.?\d(?:[eEpP][+-]|[\w.'])*|::|[{}()\[\];,=<>*&:]|\S")
DIRECTIVE = re.compile(r"[ \t]*#")
IDENT = re.compile(r"[A-Za-z_]\w*$")
MACRO_CALL = re.compile(r"[A-Z][A-Z0-9_]+$")
C_LINKAGE = ("extern", "C")


def strip(text):
    """The text without comments, string and character literals, and the
    preprocessor lines; returns it with the names of the macros it defines."""
    out = []
    macros = set()
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and (c == "#" or c in " \t" and DIRECTIVE.match(text, i)):
            j = i
            while True:
                e = text.find("\n", j)
                if e < 0:
                    e = n
                if e > 0 and text[e - 1] == "\\":
                    j = e + 1
                    continue
                break
            directive = text[i:e]
            m = re.match(r"\s*#\s*define\s+([A-Za-z_]\w*)", directive)
            if m:
                macros.add(m.group(1))
            i = e
            continue
        if c == "\n":
            line_start = True
            out.append(c)
            i += 1
            continue
        if c in " \t\r":
            out.append(c)
            i += 1
            continue
        line_start = False
        if text.startswith("//", i):
            e = text.find("\n", i)
            i = n if e < 0 else e
            continue
        if text.startswith("/*", i):
            e = text.find("*/", i + 2)
            i = n if e < 0 else e + 2
            out.append(" ")
            continue
        m = re.match(r'(?:u8|u|U|L)?R"([^(\s]*)\(', text[i:i + 40])
        if m:
            end = text.find(")" + m.group(1) + '"', i + m.end())
            i = n if end < 0 else end + len(m.group(1)) + 2
            out.append(' "" ')
            continue
        if c in "\"'":
            # A digit separator (1'000) is not a character literal.
            if c == "'" and i > 0 and text[i - 1].isalnum():
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            i = j + 1
            out.append(' "" ')
            continue
        out.append(c)
        i += 1
    return "".join(out), macros


class Source:
    FIELDS = ("includes", "words", "declared", "external", "macros", "using_directive", "metatypes",
              "scoped", "opened", "functions")

    @classmethod
    def read(cls, path, cache):
        st = os.stat(path)
        key = (st.st_mtime_ns, st.st_size)
        hit = cache.get(path)
        if hit and hit[0] == key:
            s = cls.__new__(cls)
            s.path = path
            for name, value in zip(cls.FIELDS, hit[1]):
                setattr(s, name, value)
            return s
        s = cls(path)
        cache[path] = (key, tuple(getattr(s, name) for name in cls.FIELDS))
        cache[CHANGED] = True
        return s

    def __init__(self, path):
        with open(path, encoding="utf-8", errors="replace") as f:
            raw = f.read()
        self.path = path
        # Project headers named in angle brackets (<core/x.h>) count too:
        # project_headers() keeps those found under the include folders.
        self.includes = re.findall(r'^\s*#\s*include\s*["<]([^">]+)[">]', raw, re.M)
        code, self.macros = strip(raw)
        self.tokens = TOKEN.findall(code)
        self.words = {t for t in self.tokens if IDENT.match(t)}
        self.declared = set()   # names only this file sees: internal linkage
        self.external = set()   # names defined here with external linkage
        # Open namespaces: True for an anonymous one, the name of a named
        # one, C_LINKAGE for an extern "C" block, False for an inline one,
        # whose names reach the enclosing scope.
        self.namespaces = []
        self.using_directive = None
        self.metatypes = set()  # the names in its metatype declarations (Q_DECLARE_METATYPE)
        # What is declared inside each outermost named namespace N:
        # N -> [internal names, external names, using-directive or None],
        # and whether N itself has internal linkage (in an anonymous one).
        self.scoped = {}
        self.opened = {}
        # The functions it declares at global scope, and the outermost named
        # namespaces that declare functions.
        self.functions = set()
        self._declarations()
        if not path.endswith((".cpp", ".c", ".cc", ".cxx")):
            # A header's using-directive at namespace scope reaches every
            # file after its includer in a batch.
            m = re.search(r"^using\s+namespace\s+[\w:]+", code, re.M)
            self.using_directive = m.group(0) if m else None

    def _skip_group(self, i, open_, close):
        depth = 0
        while i < len(self.tokens):
            t = self.tokens[i]
            if t == open_:
                depth += 1
            elif t == close:
                depth -= 1
                if depth == 0:
                    return i + 1
            i += 1
        return i

    def _declarations(self):
        toks = self.tokens
        i, n = 0, len(toks)
        stmt = []
        while i < n:
            t = toks[i]
            if t == "}":  # end of a namespace body
                if self.namespaces:
                    self.namespaces.pop()
                stmt = []
                i += 1
                continue
            if not stmt and t == "Q_DECLARE_METATYPE" and i + 1 < n and toks[i + 1] == "(":
                end = self._skip_group(i + 1, "(", ")")
                self.metatypes.update(w for w in toks[i + 2:end - 1] if IDENT.match(w) and w not in KEYWORDS)
                i = end
                if i < n and toks[i] == ";":
                    i += 1
                continue
            if not stmt and MACRO_CALL.match(t) and i + 1 < n and toks[i + 1] == "(":
                end = self._skip_group(i + 1, "(", ")")
                self.declared.update(w for w in toks[i + 2:end - 1] if IDENT.match(w) and w not in KEYWORDS)
                i = end
                if i < n and toks[i] == ";":
                    i += 1
                continue
            if not stmt and MACRO_CALL.match(t) and t.startswith(("QT_", "Q_")):
                i += 1
                continue
            if t == "template" and i + 1 < n and toks[i + 1] == "<":
                i = self._skip_group(i + 1, "<", ">")
                continue
            if t == "(":
                end = self._skip_group(i, "(", ")")
                stmt.extend(toks[i:end])
                i = end
                continue
            if t == ";":
                self._statement(stmt, None)
                stmt = []
                i += 1
                continue
            if t == "{":
                kind = self._opening(stmt)
                if kind == "namespace":
                    if stmt[-1] == "namespace":
                        self.namespaces.append(True)
                    elif stmt[0] == "namespace" and IDENT.match(stmt[1]):
                        name = stmt[1]
                        if self._scope() is None:
                            self.opened.setdefault(name, bool(self.namespaces.count(True)))
                        self.namespaces.append(name)
                    elif stmt[0] == "extern":
                        self.namespaces.append(C_LINKAGE)
                    else:
                        self.namespaces.append(False)
                    stmt = []
                    i += 1
                    continue
                if kind == "function" and self._initialiser(stmt):
                    # A member's brace initialiser in a constructor's list.
                    end = self._skip_group(i, "{", "}")
                    stmt.extend(toks[i:end])
                    i = end
                    continue
                end = self._skip_group(i, "{", "}")
                self._statement(stmt, toks[i + 1:end - 1])
                i = end
                if kind == "function":
                    stmt = []
                else:
                    stmt = ["<body>"]
                continue
            stmt.append(t)
            i += 1

    @staticmethod
    def _initialiser(stmt):
        """Whether a brace after this head opens a member initialiser."""
        if not stmt or not (IDENT.match(stmt[-1]) or stmt[-1] == ">"):
            return False
        return any(a == ")" and b == ":" for a, b in zip(stmt, stmt[1:]))

    @staticmethod
    def _opening(stmt):
        if not stmt or stmt[0] == "<body>":
            return "other"
        if (stmt[0] == "namespace" or stmt[:2] == ["inline", "namespace"]) and "=" not in stmt:
            return "namespace"
        if stmt[0] == "extern" and len(stmt) == 2 and stmt[1] == '""':
            return "namespace"
        if stmt == ['""']:
            return "namespace"
        depth0 = [t for t in stmt if t not in ("(",)]
        if "=" in depth0:
            return "other"
        if any(k in stmt for k in ("class", "struct", "union", "enum")) and "(" not in stmt:
            return "other"
        if "(" in stmt:
            return "function"
        return "other"

    def _scope(self, stmt=()):
        """The outermost open named namespace, or None. A name with C
        language linkage is one entity whatever namespace declares it."""
        if C_LINKAGE in self.namespaces or list(stmt[:2]) == ["extern", '""']:
            return None
        for ns in self.namespaces:
            if isinstance(ns, str):
                return ns
        return None

    def _statement(self, stmt, body):
        head = stmt[:stmt.index("(")] if "(" in stmt else stmt
        # const makes a variable internal, not a function returning const.
        qualifiers = ("static", "constexpr", "inline") if body is not None and "(" in stmt \
            else ("static", "const", "constexpr", "inline")
        internal = self.namespaces.count(True) or any(t in head for t in qualifiers)
        scope = self._scope(stmt)
        if scope is None:
            names = self.declared if internal else self.external
        else:
            names = self.scoped.setdefault(scope, [set(), set(), None])[0 if internal else 1]
        if stmt and stmt[0] == "<body>":
            # Declarators after a class body or a brace initialiser.
            stmt = stmt[1:]
            for k, t in enumerate(stmt):
                if IDENT.match(t) and t not in KEYWORDS and (k == 0 or stmt[k - 1] != "::") \
                        and k + 1 <= len(stmt) and (k + 1 == len(stmt) or stmt[k + 1] in "=,;[{"):
                    names.add(t)
            return
        if not stmt:
            return
        if stmt[0] == "using":
            if len(stmt) > 1 and stmt[1] == "namespace":
                if scope is None:
                    self.using_directive = " ".join(stmt)
                else:
                    self.scoped.setdefault(scope, [set(), set(), None])[2] = " ".join(stmt)
            elif "=" in stmt:
                names.add(stmt[1])
            else:
                found = [t for t in stmt if IDENT.match(t)]
                if found:
                    names.add(found[-1])
            return
        if stmt[0] == "namespace" and "=" in stmt:
            names.add(stmt[1])
            return
        if stmt[0] == "typedef":
            found = [t for t in stmt if IDENT.match(t) and t not in KEYWORDS]
            if stmt[-1] == ")" and "*" in stmt:
                star = stmt.index("*")
                if star + 1 < len(stmt) and IDENT.match(stmt[star + 1]):
                    names.add(stmt[star + 1])
                    return
            if found:
                names.add(found[-1])
            return
        if stmt[0] in ("friend", "static_assert"):
            return
        for key in ("class", "struct", "union", "enum"):
            if key in stmt and "(" not in stmt[:stmt.index(key)]:
                if body is None:
                    return  # a forward declaration
                k = stmt.index(key) + 1
                scoped = k < len(stmt) and stmt[k] in ("class", "struct")
                if scoped:
                    k += 1
                head = [t for t in stmt[k:stmt.index(":", k)] if IDENT.match(t)] if ":" in stmt[k:] \
                    else [t for t in stmt[k:] if IDENT.match(t)]
                head = [t for t in head if t not in KEYWORDS]
                if head:
                    names.add(head[-1])
                if key == "enum" and not scoped:
                    prev = "{"
                    depth = 0
                    for t in body:
                        if t in "({[":
                            depth += 1
                        elif t in ")}]":
                            depth -= 1
                        if depth == 0 and prev in ("{", ",") and IDENT.match(t):
                            names.add(t)
                        prev = t if depth == 0 else prev
                return
        # The head at the outer level: argument lists and template arguments
        # folded away (an initialiser's comparisons may unbalance the angle
        # brackets, so they count only before the first "=").
        depth = 0
        angle = 0
        top = []
        for t in stmt:
            if t == "(":
                depth += 1
                if depth == 1 and angle == 0:
                    top.append(t)
            elif t == ")":
                depth -= 1
            elif depth == 0 and t == "<" and "=" not in top:
                angle += 1
            elif depth == 0 and t == ">" and angle > 0:
                angle -= 1
            elif depth == 0 and angle == 0:
                top.append(t)
        if "operator" in top:
            return
        initialiser = False
        for k, t in enumerate(top):
            # An initialiser reads names; the next declarator follows its comma.
            if t == "=":
                initialiser = True
                continue
            if t == ",":
                initialiser = False
                continue
            if initialiser:
                continue
            if t == "(":
                break  # a function's name comes before its parameters
            if not IDENT.match(t) or t in KEYWORDS or (k > 0 and top[k - 1] == "::"):
                continue
            nxt = top[k + 1] if k + 1 < len(top) else ";"
            if nxt in ("(", "=", ",", "[", ";", "{") or (nxt == ":" and body is None):
                names.add(t)
                if nxt == "(":
                    # One in a named namespace is reached through its name.
                    self.functions.add(t if scope is None else scope)


def project_headers(src, root, cache, readings):
    """Every project header the file includes, directly or not."""
    seen = set()
    todo = [src]
    while todo:
        s = todo.pop()
        for inc in s.includes:
            for base in [os.path.dirname(s.path)] + root.split(os.pathsep):
                p = os.path.normpath(os.path.join(base, inc))
                if p.endswith(".h") and os.path.isfile(p):
                    if p not in seen:
                        seen.add(p)
                        if p not in cache:
                            cache[p] = Source.read(p, readings)
                        todo.append(cache[p])
                    break
    return [cache[p] for p in sorted(seen)]


def clash(a, b):
    """Why a and b cannot share a batch, or None."""
    for x, y in ((a, b), (b, a)):
        # A macro or a function of a header that only x includes reaches
        # y's words too: the function would join the overloads y calls.
        hit = (x.local | (x.header_macros - y.header_macros)
               | (x.header_functions - y.header_functions)) & y.seen_words
        if hit:
            return "%s declares %s, which %s reads" % (
                os.path.basename(x.path), sorted(hit)[0], os.path.basename(y.path))
    return None


def load(paths, root, readings):
    cache = {}
    sources = []
    for p in paths:
        s = Source.read(p, readings)
        header_words = set()
        s.header_macros = set()
        s.header_functions = set()
        for h in project_headers(s, root, cache, readings):
            header_words |= h.words
            s.header_macros |= h.macros
            s.header_functions |= h.functions
            s.using_directive = s.using_directive or h.using_directive
        s.seen_words = s.words | header_words
        s.declared = set(s.declared)
        s.external = set(s.external)
        for name, internal in s.opened.items():
            if name in header_words:
                # A namespace of the project's headers: what the file adds to
                # it meets whatever else reads that namespace.
                inner_declared, inner_external, directive = s.scoped.get(name, (set(), set(), None))
                s.declared |= inner_declared
                s.external |= inner_external
                s.using_directive = s.using_directive or directive
            elif internal:
                s.declared.add(name)
            else:
                s.external.add(name)
        # A name with external linkage that the file's own headers declare
        # is the same entity wherever it is seen.
        s.local = (s.declared | s.macros | (s.external - header_words)) - KEYWORDS
        s.own_external = s.external - header_words - KEYWORDS
        sources.append(s)
    return sources


# The key under which a run notes that it read a file anew (never saved).
CHANGED = "\0changed"


def load_cache(path):
    """The readings of an earlier run, if this script has not changed since."""
    with open(__file__, "rb") as f:
        script = f.read()
    try:
        with open(path, "rb") as f:
            readings = pickle.load(f)
        if readings.get("") == script:
            return readings
    except (OSError, EOFError, pickle.PickleError, AttributeError, ValueError, TypeError):
        pass
    return {"": script, CHANGED: True}


def save_cache(path, readings):
    """Writes the readings back when this run read a file anew. Several build
    folders (and the library and test plans of one) may share the file: each
    run replaces it whole, and readings of files that are gone are dropped."""
    if not readings.pop(CHANGED, False):
        return
    for p in [p for p in readings if p and not os.path.isfile(p)]:
        del readings[p]
    folder = os.path.dirname(path)
    if folder:
        os.makedirs(folder, exist_ok=True)
    tmp = "%s.%d.tmp" % (path, os.getpid())
    with open(tmp, "wb") as f:
        pickle.dump(readings, f)
    os.replace(tmp, path)


def reads_metatypes(reader, declarer):
    """Whether reader must come before declarer in a batch: it reads a name
    of a type that declarer declares a metatype for."""
    return reader is not declarer and bool(declarer.metatypes & reader.seen_words)


def order_problem(unit):
    """Why the files of a batch cannot follow each other in this order, or None."""
    for k, s in enumerate(unit):
        if s.using_directive and k != len(unit) - 1:
            return "%s has a using-directive and is not the last" % os.path.basename(s.path)
        for later in unit[k + 1:]:
            if reads_metatypes(later, s):
                return "%s declares the metatype of %s, which %s after it reads" % (
                    os.path.basename(s.path), sorted(s.metatypes & later.seen_words)[0],
                    os.path.basename(later.path))
    return None


def arrange(unit):
    """The files of a batch in an order in which each compiles as it would
    alone, or None: the plain files first, then those declaring metatypes,
    each after every file that reads its types' names, a using-directive
    last."""
    plain = [s for s in unit if not s.metatypes and not s.using_directive]
    rest = [s for s in unit if s.metatypes and not s.using_directive]
    last = [s for s in unit if s.using_directive]
    if len(last) > 1:
        return None
    ordered = list(plain)
    while rest:
        # Next: a file whose types no other file left reads.
        ready = [s for s in rest if not any(reads_metatypes(o, s) for o in rest + last)]
        if not ready:
            return None
        ordered.append(ready[0])
        rest.remove(ready[0])
    ordered += last
    return None if order_problem(ordered) else ordered


def choose(sources, batch):
    """The batches of the sources, first fit in their order; a file that
    fits no batch ends up in one of its own."""
    batches = []
    for s in sources:
        for k, b in enumerate(batches):
            if len(b) < batch and not any(clash(s, o) for o in b):
                ordered = arrange(b + [s])
                if ordered:
                    batches[k] = ordered
                    break
        else:
            batches.append([s])
    return batches


def write_if_changed(out, text):
    try:
        with open(out) as f:
            if f.read() == text:
                return  # unchanged: the check's stamp stays valid
    except OSError:
        pass
    tmp = out + ".tmp"
    with open(tmp, "w") as f:
        f.write(text)
    os.replace(tmp, out)


def groups(out, root, sizes, cache_file, name, paths):
    batch, per_exe = (int(x) for x in sizes.split(":"))
    readings = load_cache(cache_file)
    sources = load(sorted(paths), root, readings)
    save_cache(cache_file, readings)
    exes = []
    for unit in choose(sources, batch):
        names = set().union(*(s.own_external for s in unit))
        for e in exes:
            if e["files"] + len(unit) <= per_exe and not (e["names"] & names):
                break
        else:
            e = {"files": 0, "names": set(), "units": []}
            exes.append(e)
        e["files"] += len(unit)
        e["names"] |= names
        e["units"].append(unit)
    lines = ["# Written by cmake/unitybatches.py at configure time."]
    for k, e in enumerate(exes):
        for u, unit in enumerate(e["units"]):
            for s in unit:
                if len(unit) > 1:
                    lines.append('# set_source_files_properties("%s" PROPERTIES UNITY_GROUP "%s_%d_%d")'
                                 % (s.path, name, k, u))
                lines.append('# executable("%s" "%s_%d" "%d")' % (s.path, name, k, u))
            lines.append('set(%s_%d_%d "%s")' % (name, k, u, ";".join(s.path for s in unit)))
        lines.append("set(%s_%d_UNITS %d)" % (name, k, len(e["units"])))
    lines.append("set(%s_COUNT %d)" % (name, len(exes)))
    write_if_changed(out, "\n".join(lines) + "\n")


def plan(out, root, batch, cache_file, items):
    readings = load_cache(cache_file)
    by_target = {}
    for item in items:
        target, path = item.split(":", 1)
        by_target.setdefault(target, []).append(path)
    lines = ["# Written by cmake/unitybatches.py at configure time."]
    for target, paths in by_target.items():
        sources = load(sorted(paths), root, readings)
        batches = choose(sources, batch)
        alone = []
        order = []
        for k, b in enumerate(batches):
            if len(b) == 1:
                alone.append(b[0])
                continue
            for s in b:
                order.append(s.path)
                lines.append('set_source_files_properties("%s" TARGET_DIRECTORY %s PROPERTIES UNITY_GROUP "%s_%d")'
                             % (s.path, target, target, k))
        for s in alone:
            order.append(s.path)
            lines.append('set_source_files_properties("%s" TARGET_DIRECTORY %s PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)'
                         % (s.path, target))
        lines.append('set(ORVEL_UNITY_ORDER_%s "%s")' % (target, ";".join(order)))
        lines.append("# %s: %d files, %d in %d batches, %d alone"
                     % (target, len(sources), len(sources) - len(alone), len(batches) - len(alone), len(alone)))
    save_cache(cache_file, readings)
    write_if_changed(out, "\n".join(lines) + "\n")


def check(plan_file, root, cache_file, stamp, touch):
    readings = load_cache(cache_file)
    groups = {}
    with open(plan_file) as f:
        text = f.read()
        for m in re.finditer(r'set_source_files_properties\("([^"]+)" (?:TARGET_DIRECTORY \S+ )?PROPERTIES UNITY_GROUP "([^"]+)"\)',
                             text):
            groups.setdefault(m.group(2), []).append(m.group(1))
    problems = []
    exes = {}
    for m in re.finditer(r'# executable\("([^"]+)" "([^"]+)" "([^"]+)"\)', text):
        exes.setdefault(m.group(2), {}).setdefault(m.group(3), []).append(m.group(1))
    for exe, units in exes.items():
        paths = [p for unit in units.values() for p in unit]
        if not all(os.path.isfile(p) for p in paths):
            continue
        seen = {}
        for u, unit in units.items():
            for s in load(unit, root, readings):
                for n in s.own_external:
                    if n in seen and seen[n][0] != u:
                        problems.append("%s: %s and %s both define %s" % (
                            exe, os.path.basename(seen[n][1]), os.path.basename(s.path), n))
                    seen.setdefault(n, (u, s.path))
    for group, paths in groups.items():
        if not all(os.path.isfile(p) for p in paths):
            continue  # a removed file: CMake plans again anyway
        sources = load(paths, root, readings)
        for k, a in enumerate(sources):
            for b in sources[k + 1:]:
                why = clash(a, b)
                if why:
                    problems.append("%s: %s" % (group, why))
        why = order_problem(sources)
        if why:
            problems.append("%s: %s" % (group, why))
    save_cache(cache_file, readings)
    if problems:
        for p in problems:
            print("unity batches: %s" % p, file=sys.stderr)
        print("unity batches: an edit made a planned batch unsafe; they are planned anew at the next build",
              file=sys.stderr)
        with open(touch, "a"):
            os.utime(touch, None)
        return 1
    with open(stamp, "w") as f:
        f.write("ok\n")
    return 0


def main(argv):
    if len(argv) >= 6 and argv[1] == "plan":
        plan(argv[2], argv[3], int(argv[4]), argv[5], argv[6:])
        return 0
    if len(argv) >= 7 and argv[1] == "groups":
        groups(argv[2], argv[3], argv[4], argv[5], argv[6], argv[7:])
        return 0
    if len(argv) == 7 and argv[1] == "check":
        return check(argv[2], argv[3], argv[4], argv[5], argv[6])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
