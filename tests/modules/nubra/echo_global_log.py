#!/usr/bin/python3
"""A stand-in for the Nubra solver's echo of its input file into a global log.

  echo_global_log.py INPUT LOG

reads an input file as Orvel's export writes it and writes LOG: one
execution whose header sections tell what the solver understood of the
input (zones with their sizes read from the Plot3D grid files in any of
their layouts, boundary conditions of every kind, bodies, formations,
envelopes, vertices, phantoms of the five shapes with their initial values,
force overlaps and the solver settings), then one iteration line. Commands
it does not echo are passed over. The line forms are those of the log's
line tables; standard library only.
"""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_global_log import FACES, FACE_WORDS  # noqa: E402

AXES = "ijk"


def number(text):
    value = float(text)
    return "%d" % value if value == int(value) else repr(value)


def grid_sizes(path):
    """The block sizes of a 3D Plot3D grid file in any of its layouts:
    Fortran unformatted records or plain C binary, little- or big-endian,
    with or without the block count, single or double precision, with or
    without blanking. The layout is the one whose sizes account for the
    file's length (and, for records, whose record marks match)."""
    size = os.path.getsize(path)
    with open(path, "rb") as f:
        data = f.read(1 << 16)

    def ints(order, offset, count):
        if offset + 4 * count > len(data):
            return None
        return list(struct.unpack_from("%s%di" % (order, count), data, offset))

    def fits(blocks, header, per_block_marks):
        nodes = [b[0] * b[1] * b[2] for b in blocks]
        if not blocks or min(min(b) for b in blocks) < 1:
            return False
        for word in (4, 8):
            for blank in (0, 4):
                body = sum(n * (3 * word + blank) + per_block_marks for n in nodes)
                if header + body == size:
                    return True
        return False

    for order in "<>":
        # Fortran records: the count record (4 bytes), then the sizes.
        first = ints(order, 0, 1)
        if first == [4]:
            count = ints(order, 4, 2)
            if count and count[1] == 4 and count[0] > 0:
                mark = ints(order, 12, 1)
                blocks = ints(order, 16, 3 * count[0])
                if mark == [12 * count[0]] and blocks:
                    blocks = [blocks[3 * b:3 * b + 3] for b in range(count[0])]
                    if fits(blocks, 20 + 12 * count[0], 8):
                        return blocks
        if first == [12]:
            blocks = ints(order, 4, 3)
            if blocks and ints(order, 16, 1) == [12] and fits([blocks], 20, 8):
                return [blocks]
    for order in "<>":
        # C binary: the count and the sizes, or the sizes of one block alone.
        count = ints(order, 0, 1)
        if count and 0 < count[0] < 100000:
            blocks = ints(order, 4, 3 * count[0])
            if blocks:
                blocks = [blocks[3 * b:3 * b + 3] for b in range(count[0])]
                if fits(blocks, 4 + 12 * count[0], 0):
                    return blocks
        blocks = ints(order, 0, 3)
        if blocks and fits([blocks], 12, 0):
            return [blocks]
    sys.exit("echo_global_log.py: %s is no 3D Plot3D grid" % path)


def face_ranges(size, face):
    """The index ranges of a zone face: two "x=low,high" texts."""
    normal = FACE_WORDS.index(face) // 2
    return ["%s=1,%d" % (AXES[d], size[d]) for d in range(3) if d != normal]


class Case:
    def __init__(self):
        self.zones = []            # dicts: name, path, block, size, bcs
        self.bodies = []           # dicts: name, multiblock, zones
        self.formations = []       # dicts: name, bodies
        self.vertices = {}         # name -> [x, y, z]
        self.vertex_order = []
        self.phantoms = []         # dicts: name, action, shape, values, bounds, points, cut, nocut, init
        self.envelopes = []        # dicts: zone, corners, subjects
        self.overlaps = []         # dicts: method, sides, logi
        self.solver = {}           # a setting command -> the words of its last line
        self.outputs = []          # dicts: name, position, contain, step
        self.logs = []             # dicts: name, every, items
        self.commands = {}         # every occurrence of a command


def read_input(path):
    case = Case()
    with open(path) as f:
        lines = f.read().split("\n")
    body = formation = None
    last = None                    # the block the indented lines belong to
    for raw in lines:
        indented = raw.startswith("\t")
        words = raw.split()
        if not words or words[0].startswith("#"):
            continue
        head = words[0]
        if indented and last is not None:
            if last[0] == "output":
                last[1]["scopes"].append(words[0])
            elif last[0] == "log":
                if "@" in words[0]:
                    last[1]["items"].append(words[0])
            elif last[0] == "phantom" and words[:2] == ["-chimera", "cut.holes.in"]:
                last[1]["cut"].append(words[2])
            continue
        if last is not None and last[0] == "output" and head in ("do", "do.overwrite", "do.solution", "do.all"):
            last[1]["overwrite"] = head
            last[1]["step"] = " ".join(words[1:])
            continue
        if last is not None and last[0] == "envelope" and not head.startswith("-"):
            # The names of an envelope's subjects, one a line.
            last[1]["subjects"].append(head)
            continue
        if last is not None and last[0] == "phantom" and head in ("-revive", "-init"):
            if head == "-init":
                last[1]["init"] = raw.strip()[len("-init"):].strip()
            continue
        last = None
        if head == "-zone" and words[1] == "newp3d":
            grid = words[2].replace("?", " ")
            block = int(words[3])
            zone = {"name": words[4], "path": grid, "block": block,
                    "size": grid_sizes(grid)[block - 1], "bcs": []}
            case.zones.append(zone)
            if body is not None:
                body["zones"].append(zone["name"])
        elif head == "-bc":
            case.zones[-1]["bcs"].append((words[1], words[2]))
        elif head == "-zone" and words[1:3] == ["chimera", "envelope"]:
            # "i > a , i < b , j > c , j < d , k > e , k < f"
            numbers = [int(w) for w in words[3:] if w.lstrip("-").isdigit()]
            envelope = {"zone": case.zones[-1]["name"], "corners": (numbers[0::2], numbers[1::2]),
                        "subjects": []}
            case.envelopes.append(envelope)
            last = ("envelope", envelope)
        elif head == "-body" and words[1] == "new":
            body = {"name": words[2], "multiblock": "multiblock" in words[3:], "external": "external" in words[3:],
                    "zones": []}
            case.bodies.append(body)
            if formation is not None:
                formation["bodies"].append(body["name"])
        elif head == "-formation":
            if words[1] == "new":
                formation = {"name": words[2], "bodies": []}
                case.formations.append(formation)
            else:
                formation = None
            body = None
        elif head == "-vertex":
            case.vertices[words[1]] = words[2:5]
            case.vertex_order.append(words[1])
        elif head in ("-phantom", "-shape"):
            action, _, name = words[1].partition("_")
            side = words.pop() if words[-1] in ("inside", "outside") else "inside"
            shape, rest = words[2], words[3:]
            phantom = {"name": name, "action": action, "shape": shape, "values": [], "bounds": [],
                       "points": [], "side": side, "cut": [], "nocut": None, "init": None}
            if shape == "region":
                # Bounds: "x > a", "x < b", ... in the order written.
                phantom["bounds"] = [rest[n:n + 3] for n in range(0, len(rest) - 2, 3)]
            elif shape == "fan.cylinder":
                # "np P" per point, then "span S".
                pairs = list(zip(rest[0::2], rest[1::2]))
                phantom["points"] = [value for key, value in pairs if key == "np"]
                phantom["values"] = [(key, value) for key, value in pairs if key != "np"]
            else:
                phantom["values"] = list(zip(rest[0::2], rest[1::2]))
            case.phantoms.append(phantom)
            last = ("phantom", phantom)
        elif head == "-chimera" and words[1] == "do.not.cut.holes.in" and case.phantoms:
            case.phantoms[-1]["nocut"] = words[2]
            last = ("phantom", case.phantoms[-1])
        elif head == "-chimera" and words[1].startswith("force."):
            logi = words[words.index("logi") + 2] if "logi" in words else None
            case.overlaps.append({"method": words[1], "sides": [(words[2], words[3]), (words[4], words[5])],
                                  "logi": logi})
        elif head == "-p3d":
            output = {"name": words[1], "position": words[2], "contain": words[3:-1], "scopes": [],
                      "overwrite": "do", "step": ""}
            case.outputs.append(output)
            last = ("output", output)
        elif head == "-log":
            log = {"name": words[1], "every": words[2], "items": []}
            case.logs.append(log)
            last = ("log", log)
        elif head in ("-solve", "-sim"):
            key = "%s %s" % (head, words[1])
            case.solver[key] = words[2:]
            case.commands.setdefault(key, []).append(words[2:])
    return case


def zone_section(case):
    lines = ["#### boundary conditions and grid topology ####"]
    for zone in case.zones:
        lines.append("# zone %s" % zone["name"])
        lines.append("# zone size: %d x %d x %d" % tuple(zone["size"]))
        lines.append("# grid file: %s:%d" % (zone["path"], zone["block"]))
        for where, word in zone["bcs"]:
            # A direction ("idim") joins its two faces: the solver tells both.
            faces = [where] if where in FACE_WORDS else [where[0] + "min", where[0] + "max"]
            for face in faces:
                ranges = face_ranges(zone["size"], face)
                lines.append("# %s; %s" % (FACES[FACE_WORDS.index(face)], "; ".join(ranges + [word])))
    return lines + ["#############"]


def chimera_section(case):
    """One section for the chimera settings, the bodies, phantoms and
    vertices: the readers of each take the first section whose heading holds
    "## Chimera"."""
    lines = ["### Chimera #####"]
    for words in case.commands.get("-sim chimera", []):
        if words[0] in ("surface.cut", "minimum", "layers"):
            lines.append("# %s: %s" % (words[0], words[1]))
    for body in case.bodies:
        flags = [word for word in ("multiblock", "external") if body[word]]
        lines.append("# body: %s" % " ; ".join([body["name"]] + flags))
        lines += ["#   zone: %s" % name for name in body["zones"]]
    phantom_vertices = set()

    def point(name):
        phantom_vertices.add(name)
        return [float(v) for v in case.vertices[name]]

    for phantom in case.phantoms:
        lines.append("# %s: %s" % ("shape" if phantom["action"] == "shape" else "phantom", phantom["name"]))
        # The cut lines come before the do-not-cut lines.
        if phantom["cut"]:
            lines.append("#  cut.holes.in: %s" % " ; ".join(phantom["cut"]))
        if phantom["nocut"]:
            lines.append("#  do.not.cut.holes.in: %s" % phantom["nocut"])
        lines.append("#  %s %s %s" % (phantom["shape"], phantom["action"], phantom["side"]))
        for axis, relation, value in phantom["bounds"]:
            lines.append("#    %s %s %s" % (axis, relation, number(value)))
        for name in phantom["points"]:
            lines.append("#    np= %s" % ", ".join(number(v) for v in point(name)))
        values = dict(phantom["values"])
        for key, value in phantom["values"]:
            if key == "b" and value in case.vertices:
                # The other semi-axis as the solver tells it: its length, the
                # point's distance from the axis a1-a2.
                a1, a2, b = point(values["a1"]), point(values["a2"]), point(value)
                axis = [q - p for p, q in zip(a1, a2)]
                along = [q - p for p, q in zip(a1, b)]
                length = math.sqrt(sum(c * c for c in axis))
                t = sum(x * y for x, y in zip(axis, along)) / (length * length)
                across = [d - t * c for d, c in zip(along, axis)]
                value = number("%.12g" % math.sqrt(sum(c * c for c in across)))
            elif value in case.vertices:
                value = ", ".join(number(v) for v in point(value))
            else:
                value = number(value)
            lines.append("#    %s = %s" % (key, value))
    for name in case.vertex_order:
        if name not in phantom_vertices:
            xyz = ", ".join(number(v) for v in case.vertices[name])
            lines.append("# vertex: %s ; nobody ; [%s]" % (name, xyz))
    lines.append("#############")
    lines.append("# Transformations for :  ")
    for formation in case.formations:
        lines.append("# Transformations for formation: %s " % formation["name"])
        lines += ["# Transformations for body: %s " % body for body in formation["bodies"]]
    return lines + ["###################################"]


def disturbance_sections(case):
    """The initial values of each shape, in a section of its own."""
    lines = []
    for phantom in case.phantoms:
        if phantom["init"]:
            lines += ["## Disturbances %s ##" % phantom["name"], "# init: %s" % phantom["init"], "#############"]
    return lines


def legend_section(case):
    """The envelopes: the zone and its corners, then the subjects."""
    lines = ["### Legends ####"]
    for envelope in case.envelopes:
        low, high = envelope["corners"]
        lines.append("# Envelope %s: [%s - %s]" % (envelope["zone"], ",".join(map(str, low)),
                                                  ",".join(map(str, high))))
        lines += ["#   %s" % subject for subject in envelope["subjects"]]
    return lines + ["#############"]


def overlap_section(case):
    sizes = {zone["name"]: zone["size"] for zone in case.zones}
    lines = ["## Overlaps ####"]
    for overlap in case.overlaps:
        lines.append("# Overlap Algorithm: %s" % overlap["method"])
        for (zone, face), label in zip(overlap["sides"], ["# Keeping: ", "# Removing zone: "]):
            lines.append(label + "; ".join([face] + face_ranges(sizes[zone], face) + [zone]))
        if overlap["logi"] is not None:
            lines.append("# Overlap n = %s" % overlap["logi"])
    return lines + ["#############"]


def settings_sections(case):
    solver = case.solver
    out = []

    far = ["## Far Field Conditions "]
    for word in ("mach", "p", "T", "u", "v", "w", "q", "pg", "pv", "Tv", "ti", "mt"):
        if "-solve " + word in solver:
            far.append("# %s: %s" % (word, solver["-solve " + word][0]))
    out += far + ["#############"]

    reference = ["## Global Reference Values"]
    for command, label in (("refvel", "Velocity"), ("reflen", "Moments Ref. Length"),
                           ("refpoint", "Moments About")):
        if "-solve " + command in solver:
            reference.append("# %s: (%s)" % (label, ", ".join(solver["-solve " + command][:3])))
    for command, label in (("refarea", "Area"), ("reflong", "Longitudinal length"),
                           ("refvel.trb", "Turbulence Velocity"),
                           ("force.freestream.pressure", "Free-Stream Pressure")):
        if "-solve " + command in solver:
            reference.append("# %s: %s" % (label, solver["-solve " + command][0]))
    out += reference + ["#############"]

    steps = ["## Step / Iteration"]
    if "-solve iters" in solver:
        steps.append("# Iterations: %s" % solver["-solve iters"][0])
    if "-solve convstop" in solver:
        steps.append("# Convergence criteria for virtual time: LOG(NS)@global < %s" % solver["-solve convstop"][-1])
    for command, block in (("cfl", "CFL(MF)"), ("cfl.tu", "CFL(TRB)"), ("cfl.neq", "CFL(NEQ)")):
        words = solver.get("-solve " + command)
        if words is None:
            continue
        steps.append("# %s:" % block)
        if words[0] == "infinite":
            steps.append("#   Infinite")
        elif words[0] == "finite":
            steps.append("#   = CFL(MF)")
        else:
            start, cfl = 1, number(words[0])
            for n in range(1, len(words) - 2, 3):
                # The first segment counts from iteration 1, each later one
                # from the end of the one before.
                end = int(words[n]) if n == 1 else start + int(words[n]) - 1
                target = number(words[n + 2])
                steps.append("#   %d [%s] -> %d [%s] %s" % (start, cfl, end, target, words[n + 1]))
                start, cfl = end, target
    out += steps + ["#############"]

    files = ["## Files & Folders"]
    for command in ("-sim save.overwrite", "-sim save"):
        if command in solver:
            files.append("# %s: %s" % (command.split()[1].replace("save", "save.every"), solver[command][0]))
    if "-sim backup" in solver:
        files.append("# backup: keep %s" % solver["-sim backup"][0])
    for command in ("chimera", "wall.distance"):
        for words in case.commands.get("-sim " + command, []):
            if words[0] in ("save", "load"):
                files.append("# %s: %s -> %s" % (command, words[0], words[1]))
    out += files + ["#############"]

    multigrid = ["## Multigrid"]
    if "-solve multigrid" in solver:
        # Levels, fine-to-coarse, [defect,] coarsest and coarse-to-fine cycles.
        words = [w for w in solver["-solve multigrid"] if w != "damp"]
        multigrid.append("# Levels: %s" % words[0])
        if len(words) == 5:
            multigrid.append("# Defect correction: %s" % words[2])
        multigrid.append("# Main Cycles: %s, %s, %s" % (words[1], words[-2], words[-1]))
    if "-solve multigrid.init" in solver:
        multigrid.append("# Init Cycle: %s" % solver["-solve multigrid.init"][1])
    out += multigrid + ["#############"]

    tricks = ["### Tricks"]
    for command in ("dq.mss.factor", "dq.mom.factor", "dq.nrg.factor", "dq.trb.factor", "dq.phi.factor"):
        if "-solve " + command in solver:
            tricks.append("# %s: %s" % (command, solver["-solve " + command][0]))
    out += tricks + ["#############"]

    scheme = ["## Scheme ####", "# Dimensions: 3d, uniform.dt"]
    if "-solve b2" not in solver:
        scheme.append("# Not using b2 scheme")
    if "-solve limiter" in solver:
        scheme.append("# Limiter: %s" % solver["-solve limiter"][0])
    if "-solve order" in solver:
        scheme.append("# Order: %s" % solver["-solve order"][0])
    out += scheme + ["#############"]

    equation = ["## Equation Set"]
    if "-solve gas.gamma" in solver:
        equation.append("# Gas Gamma: %s" % solver["-solve gas.gamma"][0])
    if "-solve gas.constant" in solver:
        equation.append("# Gas Constant: %s" % solver["-solve gas.constant"][0])
    if "-solve model.tu" in solver:
        equation.append("# Turbulence Model: %s" % " ".join(solver["-solve model.tu"]))
    if "-solve precondition" not in solver:
        equation.append("# No Low-Mach preconditioning")
    out += equation + ["#############"]

    # The solver's own section of the outputs and logs.
    sizes = [zone["size"] for zone in case.zones]
    names = [zone["name"] for zone in case.zones]
    section = ["###### Out ######"]
    for output in case.outputs:
        section.append("#  p3d: %s ; %s ; %s ; 1 ; 1 ; %s" % (output["name"], output["position"], output["overwrite"],
                                                            output["step"] or "none"))
        if output["contain"]:
            section.append("#  contain: %s" % ", ".join(output["contain"]))
        for scope in output["scopes"]:
            for name, size in zip(names, sizes):
                if scope not in ("global", name):
                    continue
                if output["position"] == "cell":
                    size = [max(n - 1, 1) for n in size]
                section.append("#  zone: %s ; I=1,%d ; J=1,%d ; K=1,%d" % ((name,) + tuple(size)))
    for log in case.logs:
        section.append("#  log: %s ; %s" % (log["name"], log["every"]))
        if log["items"]:
            section.append("#     items: %s" % " ; ".join(log["items"]))
    out += section + ["#############"]
    return out


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: echo_global_log.py INPUT LOG")
    case = read_input(sys.argv[1])
    lines = ["# Nubra global log", "# Execution H-hour: 2026-12-19 07:30:00"]
    lines += zone_section(case) + settings_sections(case) + chimera_section(case) + disturbance_sections(case)
    lines += legend_section(case) + overlap_section(case)
    lines += ["##### Execution #####", "     1   1.0e+00"]
    with open(sys.argv[2], "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
