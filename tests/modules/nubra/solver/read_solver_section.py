#!/usr/bin/python3
"""An independent reader of the solver section of a Nubra input file.

Written from the input file's line forms alone: it splits the section into its
head, banners and commands, checks every command's word, keyword, argument
count and number syntax (a real must be exactly what "%.<p>g" makes of its own
value at the precision of its line), sees each block at most once and in the
file's order, and reads the execution, flow-condition, steps, CFL, cutoff and
reference lines back against the settings that were stored.

Usage: read_solver_section.py FOLDER
FOLDER holds case_*.txt (the written section) with case_*.json (the settings,
the mode and the writer's result), and may hold numbers.txt: lines
"<hex double> <precision> <text>" whose text must equal Python's "%.<p>g".
Exit status 0 when every file reads back, 1 otherwise (the faults are printed).
"""
import glob
import json
import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_atmosphere  # noqa: E402  (true_speed: the calibrated-to-true relation)

NOT_SET = 999999.0

HEAD = ["", "", "#" * 44, "#            Solver Section                #", "#" * 44, "", ""]
DASH15, DASH20, DASH22 = "#" + "-" * 15 + "#", "#" + "-" * 20 + "#", "#" + "-" * 22 + "#"
# Block title line -> (dash line, name); in the order of the file.
BLOCKS = [
    ("#   Execution   #", DASH15, "execution"),
    ("#   Flow Condition   #", DASH20, "flow"),
    ("#   Numerical Scheme   #", DASH22, "scheme"),
    ("#      Turbulence      #", DASH22, "turbulence"),
    ("#         MCG          #", DASH22, "mcg"),
    ("#  Steps & Iterations  #", DASH22, "steps"),
    ("#         CFL          #", DASH22, "cfl"),
    ("#       Cutoff         #", DASH22, "cutoff"),
    ("#     Output Files     #", DASH22, "output"),
    ("#      Log Files       #", DASH22, "log"),
    ("#   Reference Values   #", DASH22, "reference"),
    ("#        Chimera       #", DASH22, "chimera"),
]
ORDER = [name for _, _, name in BLOCKS]

# ---------------------------------------------------------------------------
# Line forms. A form is a whole-line template: {n6}, {n10}, {n15}, {n20} a
# real at that precision, {i} a decimal integer, {path} a folder with no blank
# ending in "/", {text} any text without a line break.

NUMBER = r"-?(?:\d+(?:\.\d+)?)(?:e[+-]\d{2,3})?"
PLACEHOLDERS = {"i": r"-?\d+", "path": r"[^ \n]*/", "text": r"[^\n]*"}

WORDS_LIMITER = "none|1st|koren|minmod|vanalbada|vanalbada\\.p|vanalbada\\.p\\.all|mlp"
WORDS_FLUX = ("hllc\\.davis|hllc\\.roe|ausm\\.up|maps|ausm\\.jcam13|ldfss\\.01|ldfss\\.jcam13|slau|aufs|aufsr|"
              "aufsr\\+|aufsr\\+\\.jcam13|ausm\\.dv|steger|ausm\\.pw")
WORDS_JACOBIAN = "hllc|vanleer|rossow|rossow\\.lowmach\\.old|maps|roe|steger|rossow\\.lowmach|analytic"
RAMP = r"(?: {i} (?:linear|exponential|tangential) {n6})*"
SPECIES = r"[^\s,{}=]+"

FORMS = {
    "execution": [
        "-sim detect.tolerance {n20}", "-sim chimera.tolerance {n20}", "-sim detect (?:yes|no)",
        "-sim bc (?:impermeable|noslip|noslip automatic\\.wall\\.func\\.incompressible|noslip nichols\\.wall\\.func)",
        "-sim load.threads {i}",
    ],
    "flow": [
        "-solve (?:mach|vel|alpha|beta|u|v|w|gas\\.gamma|gas\\.constant|p|T|pg|pv) {n6}",
        "-solve gas", "-solve vapor", "# Calculation for ISA{i} , Height {n6} \\[m\\]",
    ],
    "scheme": [
        "-solve equationset (?:(?:spg|mp|geos|tait|mcg)\\.)?(?:inviscid|laminar|turbulent)",
        "-solve scheme (?:exp|rk3|rk4|rk3\\.tvd|pgs|lgs|adi|ddadi|ddadii {i})",
        "-solve b2",
        "-solve order (?:1st|uw2|uw3|(?:mp4|mp5|weno5)\\.(?:cons|prim|char|))?",
        "-solve (?:mp4|weno5)\\.epsilon {n15}",
        "-solve limiter (?:" + WORDS_LIMITER + ")(?: {n6})?",
        "-solve convrhs (?:" + WORDS_FLUX + ")(?: delta={n6})?",
        "-solve convjacs (?:" + WORDS_JACOBIAN + ")(?: delta={n6})?",
        "-solve sor\\.(?:mf|tu|neq) {n6}",
        "-solve hybrid\\.central\\.upwind (?:des|ducros|larsson|travin|fsm|)\\.(?:2nd|4th)(?: {n10})?",
        "-solve axisymmetric(?: uniform\\.dt)?(?: angle\\.deg {n6})?",
        "-solve precondition",
        "-solve dq\\.(?:mss|mom|nrg|trb|phi)\\.factor {n6}",
        "-solve sweep \\.?[ijk]*",
        "-solve multigrid {i} {i}(?: {i})? {i} {i} (?: damp)?",
        "-solve multigrid\\.init {i} {i}",
        "-solve no\\.dt\\.sweep [ijk]",
    ],
    "turbulence": [
        "-solve convjacs\\.tu 2021",
        "-solve model\\.tu (?:tnt|sst\\.gammaRt|sst|sa|rsm|earsm)"
        "(?:\\.(?:xles|ddes|iddes|pans)(?:\\.2nd|\\.mp4|\\.mp5|\\.weno5)? (?:sg\\.delta\\.(?:max|volume|lsq|omega|sla))?"
        "(?: fk\\.gah| fk\\.fay| | fk\\.const (?:0\\.0|{n10}))?"
        "|(?:\\.2nd|\\.mp4|\\.mp5|\\.weno5)?(?: mlc)?(?: compression\\.correction)?)",
        "-solve hybrid\\.shield {n10} (?:central\\.upwind|subgrid\\.scale\\.filter|)",
        "-solve realize\\.rsm\\.(?:simple|omin)",
        "-solve scheme\\.tu (?:pgs|lgs|ddadi|ddadii {i})",
        "-solve limiter\\.tu (?:1st|koren|vanalbada|none|mlp)",
        "-solve visgrad (?:metrics|thin\\.layer|thin\\.metrics)",
        "-solve (?:dnu|mt|ti) {n6}",
    ],
    "mcg": [
        "-solve no\\.chm\\.kin",
        "-mcg reactions\\.db = {text}",
        "-mcg cantera\\.(?:split|reac)",
        "-solve Tv {n6}",
        "-mcg massdiff\\.(?:lewis|schmidt|cantera)",
        "-mcg (?:Le|Sc)\\.num {n6}",
        "-mcg sc\\.turb\\.num {n6}",
        "-mcg cantera\\.db {text}",
        "-kestal read {text}/",
        "-kestal tabulate {text}/ {i} {i} {n6} {n6} {n6} {n6}",
        "-solve limiter\\.neq (?:none|1st|koren|minmod|vanalbada|mlp)",
        "-mcg chem\\.(?:eq|neq|frozen)",
        "-mcg thrm\\.(?:eq|neq)",
        "-mcg thrm\\.properties\\.cantera",
        "-mcg trns\\.(?:sutherland|wilke|cantera|gupta)",
        "-mcg vis\\.(?:nasa|blottner|collision)",
        "-mcg eqconst\\.(?:arrhenius|park90|analytic|gupta)",
        "-mcg composition = \\{(?:" + SPECIES + "(?: = {n6})?, )*" + SPECIES + " = 0\\} composition\\.end",
    ],
    "steps": [
        "-solve iters {i}",
        "-sim dualtime(?:\\.1st|\\.blend)? {n6} {i}",
        "-sim unsteady {n6} {i}",
        "-sim backup {i} \\./backup/",
        "-sim save(?:\\.overwrite)? {i} \\./restart/",
        "-solve convstop LOG\\(NS\\) < -{n6}",
        "-sim (?:wall\\.distance|chimera) (?:save|load) {path}",
    ],
    "cfl": [
        "-solve cfl {n6}" + RAMP,
        "-solve cfl\\.(?:tu|neq) (?:infinite|finite|{n6}" + RAMP + ")",
    ],
    "cutoff": [
        "-solve cutoffs (?P<w>p|T|r|pg|pv|cY) > {n10}(?: (?P=w) < {n10})?",
        "-solve cutoffs (?:p|T|r|pg|pv|cY) < {n10}",
    ],
    "output": [
        "-p3d [^ \n]+ (?:node|cell) (?: [^ \n]+)*(?: combined\\.fn)?",
        "-table [^ \n]+ (?:node|cell) (?:horizontal|vertical)(?: [^ \n]+)*",
        "\t[^ \n]+(?: [^ \n]+| i = {i},{i} j = {i},{i} k = {i},{i})?",
        "(?:do|do\\.overwrite|do\\.solution|do\\.all) (?:start|end|0, end, {i})",
    ],
    "log": [
        "-log [^\n]* per\\.(?:iter|step|cycle)",
        "\t[^ @\n]+(?:@[^ \n]+)?",
    ],
    "reference": [
        "-solve (?:refpoint|reflen|refvel) {n6} {n6} {n6}",
        "-solve (?:reflong|refvel\\.trb|force\\.freestream\\.pressure|refarea) {n6}",
    ],
    "chimera": [
        "-sim chimera (?:minimum|layers|auto\\.leaf\\.size) {i}",
        "-sim chimera (?:allow\\.1st|allow\\.inner\\.interpolation|allow\\.freestream\\.interpolation|"
        "allow\\.unhandled\\.interpolation|disable\\.interpolation|shepard2|microsphere1|microsphere2|"
        "tri\\.linear|tri\\.linear\\.or\\.logical|auto\\.overlap\\.minimization|auto\\.alg\\.global|"
        "auto\\.alg\\.front|auto\\.alg\\.front\\.tree|auto\\.enclave\\.differ|auto\\.enclave\\.match|"
        "auto\\.logical\\.interpolation|auto\\.force\\.overlapping formatted|"
        "auto\\.force\\.(?:surface|index|priority|default))",
        "-sim chimera surface\\.cut (?:no|far|near|tight|)",
        "-sim chimera auto\\.suitability\\.(?:distance|volume|max\\.diag|min\\.diag|live|constant) {n6}",
        "-sim chimera auto\\.length\\.tolerance {n20}",
        "-sim chimera auto\\.angle\\.tolerance\\.deg {n6}",
        "-solve exact\\.wall\\.distance",
    ],
}


def compile_form(template):
    counter = [0]

    def place(match):
        name = match.group(1)
        counter[0] += 1
        if name.startswith("n"):
            return "(?P<%s_%d>%s)" % (name, counter[0], NUMBER)
        return PLACEHOLDERS[name]

    return re.compile(re.sub(r"\{(n6|n10|n15|n20|i|path|text)\}", place, template) + r"\Z")


COMPILED = {block: [compile_form(t) for t in forms] for block, forms in FORMS.items()}


def fmt(value, digits=6):
    return "%.*g" % (digits, value)


def canonical(text, digits):
    """True when the number is what "%.<digits>g" writes for its own value."""
    try:
        return fmt(float(text), digits) == text
    except ValueError:
        return False


def check_command(block, line):
    """None when the line is one of the block's forms with well-formed
    numbers, else the fault."""
    forms = COMPILED.get(block, [])
    for form in forms:
        match = form.match(line)
        if not match:
            continue
        for name, text in match.groupdict().items():
            if text is None or not name.startswith("n"):
                continue
            digits = int(name[1:].split("_")[0])
            if not canonical(text, digits):
                return "number %r is not written at %d significant digits" % (text, digits)
        return None
    return "no %s command has this form" % block


# ---------------------------------------------------------------------------
# Splitting into head, blocks and commands.


def split_section(text, mode):
    """Returns (blocks, faults): blocks a list of (name, [command lines])."""
    faults = []
    if text and not text.endswith("\n"):
        faults.append("the text does not end with a line feed")
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    at = 0
    if mode != 1:
        if lines[:len(HEAD)] != HEAD:
            return [], ["the solver section head is missing or damaged: %r" % lines[:len(HEAD)]]
        at = len(HEAD)
    blocks = []
    titles = {title: (dashes, name) for title, dashes, name in BLOCKS}
    while at < len(lines):
        if lines[at] != "":
            faults.append("line %d: %r where a blank line and a block banner belong" % (at + 1, lines[at]))
            return blocks, faults
        title = lines[at + 2] if at + 2 < len(lines) else None
        if title not in titles:
            faults.append("line %d: unknown banner %r" % (at + 3, title))
            return blocks, faults
        dashes, name = titles[title]
        if lines[at + 1] != dashes or at + 3 >= len(lines) or lines[at + 3] != dashes:
            faults.append("block %s: its dash lines are damaged" % name)
        if at + 4 >= len(lines) or lines[at + 4] != "":
            faults.append("block %s: no blank line after the banner" % name)
        at += 5
        commands = []
        while at < len(lines) and not (lines[at] == "" and at + 1 < len(lines) and lines[at + 1].startswith("#-")):
            commands.append(lines[at])
            at += 1
        blocks.append((name, commands))
    return blocks, faults


# ---------------------------------------------------------------------------
# The settings and what the lines must carry.


class Settings:
    def __init__(self, data):
        self.values = {}
        for key, (kind, text) in data["settings"].items():
            if kind == "d":
                self.values[key] = float.fromhex(text)
            elif kind == "i":
                self.values[key] = int(text)
            elif kind == "b":
                self.values[key] = text == "true"
            else:
                self.values[key] = text
        self.data = data

    def get(self, key, default):
        return self.values.get(key, default)

    def option(self, key, default, offered):
        value = self.get(key, default)
        return value if value in offered else offered[0]


def is_set(value):
    return value != NOT_SET


def isa(offset, height):
    """Standard atmosphere: pressure from the troposphere law, temperature
    with its lapse ending at 11 km."""
    t_sea = 288.15 + offset
    pressure = 101325.0 * (1.0 - 0.0065 * height / t_sea) ** 5.2561
    temperature = t_sea - 0.0065 * min(height, 11000.0)
    return pressure, temperature


class Near:
    """A number that must lie within half a unit of its 6th digit of a value
    computed here (the atmosphere), plus a hair for the two computations and
    the given absolute slack."""

    def __init__(self, value, slack=0.0):
        self.value = value
        self.slack = slack

    def matches(self, text):
        try:
            written = float(text)
        except ValueError:
            return False
        if self.value == 0.0:
            return written == 0.0
        unit = 10.0 ** (math.floor(math.log10(abs(self.value))) - 5)
        return abs(written - self.value) <= 0.5 * unit + 1e-9 * abs(self.value) + self.slack

    def __repr__(self):
        return "~%.9g" % self.value


ANY = object()  # a value this reader does not recompute: syntax only


def expect_line(lines, template, *values):
    lines.append((template, values))


def expected_execution(s, equation_set):
    out = []
    detect = s.get("Exec.DetectTolerance", 1e-8)
    if is_set(detect):
        expect_line(out, "-sim detect.tolerance %s", fmt(detect, 20))
    chimera = s.get("Exec.ChimeraTolerance", NOT_SET)
    if is_set(chimera):
        expect_line(out, "-sim chimera.tolerance %s", fmt(chimera, 20))
    wall = {1: " automatic.wall.func.incompressible", 3: " nichols.wall.func"}.get(s.get("Exec.WallFunction", 0), "")
    detect_mode = s.get("Exec.BCDetect", 0)
    if detect_mode in (0, 1, 2):
        expect_line(out, "-sim detect yes")
        if detect_mode == 2 or (detect_mode == 0 and equation_set == 0):
            expect_line(out, "-sim bc impermeable")
        else:
            expect_line(out, "-sim bc noslip%s", wall)
    elif detect_mode == 3:
        expect_line(out, "-sim detect no")
    threads = s.get("Exec.ThreadLimit", 0)
    if threads != 0:
        expect_line(out, "-sim load.threads %s", str(threads))
    return out


def expected_flow(s):
    out = []
    use_isa = s.get("Flow.UseISA", False)
    offset = s.get("Flow.ISA", 0)
    height = s.get("Flow.Height", 0.0)
    if use_isa:
        p, t = isa(offset, height)
        t_sea = isa(offset, 0.0)[1]
        p_text, t_text = Near(p), Near(t)
    else:
        p, t, t_sea = s.get("Flow.Pressure", 101325.0), s.get("Flow.Temperature", 288.0), 288.15
        p_text, t_text = fmt(p), fmt(t)
    r = s.get("Flow.R", 287.22)
    gamma = s.get("Flow.Gamma", 1.4)
    v = s.get("Flow.Velocity", 0.0)
    entry = s.get("Flow.Entry", 0)
    v_text = fmt(v)
    if entry == 2:
        # The calibrated speed's true speed, recomputed where the pitot
        # relation has its one positive root (0 < p < p0, positive values).
        delta = p / 101325.0
        if 0.0 < delta < 1.0 and v > 0.0 and gamma > 0.0 and r > 0.0 and t > 0.0 and t_sea > 0.0 and \
                v < 5.0 * math.sqrt(gamma * r * t_sea) * math.sqrt(delta):
            # An iterative solve stops within a small absolute bound: 1e-5 m/s
            # of slack matters only for speeds no case has.
            v_text = Near(check_atmosphere.true_speed(v, gamma, r, p, t, t_sea), 1e-5)
        else:
            v_text = ANY
    angles = [("-solve alpha %s", fmt(s.get("Flow.Alpha", 0.0))), ("-solve beta %s", fmt(s.get("Flow.Beta", 0.0)))]
    if entry == 0:
        expect_line(out, "-solve mach %s", fmt(s.get("Flow.Mach", 0.4)))
        for template, value in angles:
            expect_line(out, template, value)
    elif entry in (1, 2):
        expect_line(out, "-solve vel %s", v_text)
        for template, value in angles:
            expect_line(out, template, value)
    elif entry == 3:
        for k, name in enumerate("uvw"):
            expect_line(out, "-solve " + name + " %s", fmt(s.get("Flow.UVW%d" % k, 0.0)))
    if gamma != 1.4:
        expect_line(out, "-solve gas.gamma %s", fmt(gamma))
    if r != 287.22:
        expect_line(out, "-solve gas.constant %s", fmt(r))
    if use_isa:
        expect_line(out, "# Calculation for ISA%s , Height %s [m]", str(offset), fmt(height))
    expect_line(out, "-solve p %s", p_text)
    expect_line(out, "-solve T %s", t_text)
    if s.get("Numerical.IsRunningTalmo", False):
        if s.get("Flow.SolveGas", False):
            expect_line(out, "-solve gas")
            if s.get("Flow.GasFraction", 0.0) != 0.0:
                expect_line(out, "-solve pg %s", fmt(s.get("Flow.GasFraction", 0.0)))
        if s.get("Flow.SolveVapor", False):
            expect_line(out, "-solve vapor")
            if s.get("Flow.VaporFraction", 0.0) != 0.0:
                expect_line(out, "-solve pv %s", fmt(s.get("Flow.VaporFraction", 0.0)))
    return out


def folder_text(path):
    """A folder as its line carries it: control characters and the two
    Unicode line separators as blanks, a closing "/", blanks as "?"."""
    clean = "".join(" " if ord(c) < 0x20 or c in "\u2028\u2029" else c for c in path)
    if not clean.endswith("/"):
        clean += "/"
    return clean.replace(" ", "?")


def expected_steps(s, marching):
    out = []
    order = s.option("Numerical.TemporalOrder", 0, [1, 0, 2])
    iterations = s.get("Steps.Iterations", 500)
    step = s.get("Steps.TimeStep", 0.001)
    steps = s.get("Steps.Steps", 500)
    if marching == 0:
        expect_line(out, "-solve iters %s", str(iterations))
    elif marching == 1:
        expect_line(out, "-sim dualtime%s %s %s", {0: "", 1: ".1st", 2: ".blend"}[order], fmt(step), str(steps))
        expect_line(out, "-solve iters %s", str(iterations))
    else:
        expect_line(out, "-sim unsteady %s %s", fmt(step), str(steps))
    backups = s.get("Steps.BackupAmount", 1)
    if backups > 0:
        expect_line(out, "-sim backup %s ./backup/", str(backups))
    save = "save.overwrite" if s.get("Steps.SaveOverwrite", True) else "save"
    expect_line(out, "-sim %s %s ./restart/", save, str(s.get("Steps.SaveEvery", 100)))
    if s.get("Steps.UseNSResDrop", False):
        expect_line(out, "-solve convstop LOG(NS) < -%s", fmt(s.get("Steps.NSResDrop", 6.0)))
    commands = ["-sim wall.distance save", "-sim wall.distance load", "-sim chimera save", "-sim chimera load"]
    for command, path in zip(commands, s.data["folders"]):
        if path:
            expect_line(out, command + " %s", folder_text(path))
    return out


def ramp_text(initial, rows):
    """A ramp row keeps no field stored at 999999 (the settings' "not set"):
    such a field reads back as the row's default, growth 0, iteration 100,
    CFL 1."""
    text = fmt(initial)
    for growth, iteration, cfl in rows:
        cfl = float.fromhex(cfl)
        growth = 0 if growth == 999999 else growth
        iteration = 100 if iteration == 999999 else iteration
        cfl = 1.0 if cfl == NOT_SET else cfl
        word = {0: "linear", 1: "exponential"}.get(growth, "tangential")
        text += " %d %s %s" % (iteration, word, fmt(cfl))
    return text


def expected_cfl(s, equation_set, physical_model):
    out = []
    ramps = s.data["cfl"]
    expect_line(out, "-solve cfl %s", ramp_text(s.get("CFL.InitialMFCFL", 1.0), ramps[0]))
    for use, key, initial, command, scope in (
            (equation_set == 2, "CFL.TurbCFL", "CFL.InitialTurbCFL", "-solve cfl.tu %s", 1),
            (physical_model == 4, "CFL.NeqCFL", "CFL.InitialNeqCFL", "-solve cfl.neq %s", 2)):
        if not use:
            continue
        choice = s.get(key, 1)
        if choice == 0:
            expect_line(out, command, "infinite")
        elif choice == 1:
            expect_line(out, command, "finite")
        else:
            expect_line(out, command, ramp_text(s.get(initial, 1.0), ramps[scope]))
    return out


def expected_cutoff(s, physical_model):
    out = []
    words = ["p", "T", "r", "pg", "pv", "cY"]
    for code, (low_hex, high_hex) in enumerate(s.data["cutoff"]):
        low, high = float.fromhex(low_hex), float.fromhex(high_hex)
        if code == 5:
            if physical_model != 4:
                break
            low = low if is_set(low) else 0.0
            high = high if is_set(high) else 100.0
        elif (not is_set(low) and not is_set(high)) or (code in (3, 4) and physical_model == 0):
            continue
        text = "-solve cutoffs"
        if is_set(low):
            text += " %s > %s" % (words[code], fmt(low, 10))
        if is_set(high):
            text += " %s < %s" % (words[code], fmt(high, 10))
        expect_line(out, "%s", text)
    return out


def expected_reference(s, equation_set):
    out = []
    vectors = {name: [float.fromhex(x) for x in s.data[name]] for name in ("refPoint", "momentsLength",
                                                                           "dynamicPressureVelocity")}
    if is_set(vectors["refPoint"][0]):
        expect_line(out, "-solve refpoint %s %s %s", *[fmt(x) for x in vectors["refPoint"]])
    if is_set(s.get("Reference.ReynoldsLength", NOT_SET)):
        expect_line(out, "-solve reflong %s", fmt(s.get("Reference.ReynoldsLength", NOT_SET)))
    if is_set(vectors["momentsLength"][0]):
        expect_line(out, "-solve reflen %s %s %s", *[fmt(x) for x in vectors["momentsLength"]])
    if is_set(vectors["dynamicPressureVelocity"][0]):
        expect_line(out, "-solve refvel %s %s %s", *[fmt(x) for x in vectors["dynamicPressureVelocity"]])
    if equation_set == 2 and is_set(s.get("Reference.TurbVelocity", NOT_SET)):
        expect_line(out, "-solve refvel.trb %s", fmt(s.get("Reference.TurbVelocity", NOT_SET)))
    for key, command in (("Reference.ForceSummationPressure", "-solve force.freestream.pressure %s"),
                         ("Reference.RefArea", "-solve refarea %s")):
        if is_set(s.get(key, NOT_SET)):
            expect_line(out, command, fmt(s.get(key, NOT_SET)))
    return out


def compare(block, written, expected):
    """Each written line against the expected one: fixed text equal, values
    equal to their text at the line's precision (or near the recomputed
    value, or, for ANY, any well-formed number)."""
    faults = []
    if len(written) != len(expected):
        faults.append("%s: %d lines, expected %d:\n    written  %r\n    expected %r"
                      % (block, len(written), len(expected), written, [t % tuple(
                          v if isinstance(v, str) else repr(v) for v in vs) for t, vs in expected]))
        return faults
    for line, (template, values) in zip(written, expected):
        pattern = "(.*)".join(re.escape(part) for part in template.split("%s"))
        match = re.fullmatch(pattern, line)
        if not match:
            faults.append("%s: %r does not have the form %r" % (block, line, template))
            continue
        for got, want in zip(match.groups(), values):
            if want is ANY:
                ok = re.fullmatch(NUMBER, got) is not None
            elif isinstance(want, Near):
                ok = want.matches(got)
            else:
                ok = got == want
            if not ok:
                faults.append("%s: %r carries %r where %r belongs" % (block, line, got, want))
    return faults


# ---------------------------------------------------------------------------


def read_case(text, data):
    faults = []
    mode, result = data["mode"], data["result"]
    s = Settings(data)
    equation_set = s.option("Numerical.EquationSet", 2, [0, 1, 2])
    physical_model = s.option("Numerical.PhysicalModel", 0, [0, 1, 2, 3, 4])
    marching = s.option("Numerical.TimeMarching", 0, [0, 1, 2])
    mcg_error = physical_model == 4 and s.get("Vyre.MCGPreset", 3) == 0 and not data["reactionFile"]

    if mode == 1:
        if not result:
            faults.append("mode 1 reported a failure")
        blocks, split_faults = split_section(text, mode)
        faults += split_faults
        if [name for name, _ in blocks] != ["output", "log"]:
            faults.append("mode 1 writes more than the output-file and log-file blocks: %r" % text)
        for name, commands in blocks:
            for line in commands:
                fault = check_command(name, line)
                if fault:
                    faults.append("%s: %r: %s" % (name, line, fault))
        return faults
    if result == mcg_error:
        faults.append("the writer's result %s, expected %s" % (result, not mcg_error))

    blocks, split_faults = split_section(text, mode)
    faults += split_faults
    names = [name for name, _ in blocks]
    last = -1
    for name in names:
        position = ORDER.index(name)
        if position <= last:
            faults.append("block %s out of order or repeated: %r" % (name, names))
        last = max(last, position)

    wanted = ["execution", "flow", "scheme"]
    if equation_set == 2:
        wanted.append("turbulence")
    if physical_model == 4:
        wanted.append("mcg")
    if not mcg_error:
        wanted.append("steps")
        if marching != 2:
            wanted.append("cfl")
        wanted.append("cutoff")
        if mode == 0:
            wanted += ["output", "log"]
        wanted += ["reference", "chimera"]
    if names != wanted:
        faults.append("blocks %r, expected %r" % (names, wanted))

    for name, commands in blocks:
        for line in commands:
            fault = check_command(name, line)
            if fault:
                faults.append("%s: %r: %s" % (name, line, fault))
    by_name = dict(blocks)
    for name, expected in (
            ("execution", lambda: expected_execution(s, equation_set)),
            ("flow", lambda: expected_flow(s)),
            ("steps", lambda: expected_steps(s, marching)),
            ("cfl", lambda: expected_cfl(s, equation_set, physical_model)),
            ("cutoff", lambda: expected_cutoff(s, physical_model)),
            ("reference", lambda: expected_reference(s, equation_set))):
        if name in by_name:
            faults += compare(name, by_name[name], expected())
    return faults


def read_numbers(path):
    faults = []
    with open(path, encoding="ascii") as handle:
        for line in handle:
            value_hex, digits, text = line.split()
            want = fmt(float.fromhex(value_hex), int(digits))
            if text != want:
                faults.append("numbers: %s at %s digits written %s, Python writes %s" % (value_hex, digits, text, want))
    return faults


def main(folder):
    faults = []
    cases = sorted(glob.glob(os.path.join(folder, "case_*.json")))
    for json_path in cases:
        with open(json_path, encoding="utf-8") as handle:
            data = json.load(handle)
        with open(json_path[:-5] + ".txt", encoding="utf-8", newline="") as handle:
            text = handle.read()
        for fault in read_case(text, data):
            faults.append("%s: %s" % (os.path.basename(json_path)[:-5], fault))
    numbers = os.path.join(folder, "numbers.txt")
    if os.path.exists(numbers):
        faults += read_numbers(numbers)
    for fault in faults[:60]:
        print(fault)
    print("read %d written sections: %d faults" % (len(cases), len(faults)))
    return 1 if faults or not cases else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print(__doc__)
        sys.exit(2)
    sys.exit(main(sys.argv[1]))
