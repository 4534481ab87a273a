#!/usr/bin/python3
"""Nubra global logs written from case descriptions, and the check of what a
case read back from them.

  make_global_log.py write COUNT DIR   writes DIR/case-<n>/ for n = 1..COUNT:
      case.json (the description: zones with names, sizes, grid blocks,
      tolerances and boundary conditions as the case stores them),
      global.log (the log that describes it) and grid.x (the Plot3D grid
      file, Fortran unformatted doubles, whose blocks some zones use).
  make_global_log.py check COUNT DIR   compares each DIR/case-<n>/dump.json
      (orvel-logdump's JSON of the imported log) with its case.json; prints
      every difference and exits with 1 when there is one.

The grammar is written here from the log's line tables, independently of the
reader: words are chosen from the stored codes. Standard library only.
"""
import json
import math
import os
import random
import struct
import sys

FACES = ["Imin", "Imax", "Jmin", "Jmax", "Kmin", "Kmax"]
# (type, subtype) -> word; Emesh words follow the face.
WORDS = {(0, 1): "noslip", (0, 0): "impermeable", (2, -1): "symmetry", (3, -1): "axis", (5, -1): "omesh",
         (1, 0): "riemann", (1, 4): "riemann.inlet", (1, 5): "riemann.outlet", (1, 1): "turkel",
         (1, 6): "turkel.inlet", (1, 7): "turkel.outlet", (1, 3): "extrap", (1, 2): "fixed", (1, 8): "inout",
         (1, 9): "inlet", (1, 10): "outlet", (4, -1): "periodic"}
PARAMETERS = {"Vx": "u", "Vy": "v", "Vz": "w", "Temperature": "T", "Pressure": "p", "Flux": "q",
              "GasFraction": "pg", "VaporFraction": "vp", "VibTemperature": "Tv", "VibFlux": "qv",
              "TurbIntensity": "ti", "MuT": "mt", "RhoQ": "rq", "Emissivity": "rad.eq"}
PRIORITIES = ["distance", "surface", "index", "priority", "default"]
COMPONENTS = ["N2", "O2", "NO", "N", "O"]
DEGREES = 180.0 / math.pi


def emesh_word(face, subtype):
    axis = face // 2
    return "emesh." + "ijk"[(axis + 1 + subtype) % 3]


def random_case(rng):
    blocks = [[rng.randint(1, 5) for _ in range(3)] for _ in range(rng.randint(1, 3))]
    names = rng.sample(["wing", "tail", "fin", "nose", "pylon", "flap", "slat"], rng.randint(1, 4))
    zones = []
    for name in names:
        zone = {"name": name, "second": rng.choice(["", "left", "right"]), "bcs": []}
        kind = rng.random()
        if kind < 0.6:
            block = rng.randrange(len(blocks))
            zone["size"] = list(blocks[block])
            zone["grid"] = ["grid.x", block + 1]
            zone["issue"] = -1
        elif kind < 0.8:
            block = rng.randrange(len(blocks))
            zone["size"] = [blocks[block][0] + 1, blocks[block][1], blocks[block][2]]
            zone["grid"] = ["grid.x", block + 1]
            zone["issue"] = 1
        else:
            zone["size"] = [rng.randint(1, 5) for _ in range(3)]
            zone["grid"] = ["missing %s.x" % name, 1]
            zone["issue"] = 0
        zone["sizeFirst"] = rng.random() < 0.5
        if rng.random() < 0.4:
            zone["detect"] = rng.choice([0.001, 2.5e-06, 0.125])
            zone["chimera"] = rng.choice(["0.5", "1e-4", "3"])
        zones.append(zone)
    log_names = [z["name"] + (" @ " + z["second"] if z["second"] else "") for z in zones]
    for zone in zones:
        for _ in range(rng.randint(0, 5)):
            zone["bcs"].append(random_bc(rng, zone, log_names))
    case = {"blocks": blocks, "threads": rng.choice([0, 4, 12]), "zones": zones}
    random_items(random.Random(rng.random()), case)
    random_settings(random.Random(rng.random()), case)
    random_run_settings(random.Random(rng.random()), case)
    return case


GROWTHS = ["linear", "exponential", "tangential"]


def random_run_settings(rng, case):
    """The "### Tricks", "## Step / Iteration" and "## Files & Folders"
    sections, in the form of random_settings."""
    lines = []
    solver = {}
    for word, key in (("sor.mf", "Numerical.MFSOR"), ("sor.tu", "Numerical.TurbSOR")):
        if rng.random() < 0.5:
            value = rng.choice([0.8, 1.2, 1.5])
            lines.append("# %s : %r" % (word, value))
            solver[key] = value
    if rng.random() < 0.5:
        value = rng.choice([0.5, 1.0, 0.75])
        lines.append("# dq.mom.factor: %r" % value)
        solver["Numerical.DeltaQMom"] = None if value == 1.0 else value
    case["tricks"] = {"lines": lines, "solver": solver, "zones": {}}

    lines = []
    solver = {"CFL.TurbCFL": 2, "CFL.NeqCFL": 2}
    if rng.random() < 0.7:
        value = rng.choice([100, 500, 2000])
        lines.append("# Iterations: %d" % value)
        solver["Steps.Iterations"] = None if value == 500 else value
    lines.append("# CFL(MF):")
    start, cfl = 1, rng.choice([1.0, 0.5, 2.0])
    rows = rng.randint(0, 3)
    # Read from the first segment line only.
    solver["CFL.InitialMFCFL"] = None if cfl == 1.0 or rows == 0 else cfl
    for row in range(rows):
        end = start + rng.randint(1, 300)
        target = rng.choice([5.0, 10.0, 40.0])
        growth = rng.randrange(3)
        lines.append("#   %d [%r] -> %d [%r] %s" % (start, cfl, end, target, GROWTHS[growth]))
        solver["CFL.List0.%d.Growth" % row] = growth
        solver["CFL.List0.%d.Iteration" % row] = end - (1 if row == 0 else start) + 1
        solver["CFL.List0.%d.CFL" % row] = target
        start, cfl = end, target
    if rng.random() < 0.5:
        infinite = rng.random() < 0.5
        lines += ["# CFL(TRB):", "#   Infinite" if infinite else "#   CFL(TRB) = CFL(MF)"]
        solver["CFL.TurbCFL"] = 0 if infinite else None
    zones = {}
    plain = [z["name"] for z in case["zones"] if not z["second"]]
    for name in rng.sample(plain, rng.randint(0, len(plain))):
        factor = rng.choice([0.5, 2.0, 1.0])
        lines.append("# %s: cfl factor: %r" % (name, factor))
        zones[name] = {"1D.CFLFactor": None if factor == 1.0 else factor}
    case["steps"] = {"lines": lines, "solver": solver, "zones": zones}

    lines = []
    solver = {}
    if rng.random() < 0.7:
        every = rng.choice([50, 100, 250])
        overwrite = rng.random() < 0.5
        lines.append("# save.every%s: %d" % (".overwrite" if overwrite else "", every))
        solver["Steps.SaveEvery"] = None if every == 100 else every
        solver["Steps.SaveOverwrite"] = None if overwrite else False
    if rng.random() < 0.5:
        amount = rng.choice([1, 3])
        lines.append("# backup: keep %d" % amount)
        solver["Steps.BackupAmount"] = None if amount == 1 else amount
    if rng.random() < 0.5:
        save = rng.random() < 0.5
        lines.append("# chimera: %s -> run/chimera.dat" % ("save" if save else "load"))
        solver["Chimera.Chimera" + ("Save" if save else "Load")] = "run/chimera.dat"
    case["files"] = {"lines": lines, "solver": solver, "zones": {}}


# Words by their stored codes (a code missing is one the module may remove).
LIMITERS = ["none", "1st", "koren", "minmod", "vanalbada", "vanalbada.p", "vanalbada.p.all", "mlp"]
FLUXES = {0: "hllc.davis", 1: "HLLC.Roe", 2: "ausm.up", 3: "maps", 5: "ldfss.01", 7: "slau", 8: "aufs",
          9: "aufsr", 10: "aufsr+", 12: "ausm.dv", 13: "steger", 14: "ausm.pw"}
ORDERS = {0: "1st", 1: "uw2", 2: "uw3", 4: "mp4", 5: "mp5", 6: "weno5"}
ZONE_ORDERS = {0: "1st", 4: "MP4", 5: "MP5", 6: "WENO5"}
SUBTYPES = {0: "Cons", 1: "Prim", 2: "Char"}
SURFACE_CUTS = ["no", "far", "near", "tight"]


def random_settings(rng, case):
    """The "## Scheme" and "## Chimera" sections: their lines and the keys the
    case stores from them, None for a key left unset (a value equal to its
    default). Zone and body values are keyed by log name."""
    solver = {}
    lines = []
    uniform = rng.random() < 0.5
    lines.append("# Dimensions: 3d%s" % (", uniform.dt" if uniform else ""))
    solver["Numerical.UniformDT"] = None if uniform else False
    if rng.random() < 0.7:
        order = rng.sample("ijk", 3)
        lines.append("# Sweeps: %s" % "; ".join(order))
        code = 100 * ("ijk".index(order[0]) + 1) + 10 * ("ijk".index(order[1]) + 1) + "ijk".index(order[2]) + 1
        solver["Numerical.SweepOrder"] = None if code == 123 else code
    if rng.random() < 0.7:
        code = rng.randrange(len(LIMITERS))
        lines.append("# Limiter: %s" % LIMITERS[code])
        solver["Numerical.Limiter"] = None if code == 4 else code
    if rng.random() < 0.7:
        code = rng.choice(sorted(FLUXES))
        delta = rng.choice([0.1, 0.25, 2.0])
        lines.append("# Convection RHS: %s delta = %r" % (FLUXES[code], delta))
        solver["Numerical.ConvectionFlux"] = None if code == 0 else code
        solver["Numerical.ConvectionFluxDelta"] = delta
    order = 2
    if rng.random() < 0.7:
        order = rng.choice(sorted(ORDERS))
        lines.append("# Order: %s" % ORDERS[order])
    solver["Numerical.SpatialOrder"] = None if order == 2 else order
    b2 = rng.random() < 0.5
    if not b2:
        lines.insert(rng.randint(0, len(lines)), "# Not using b2 scheme")
    solver["Numerical.Method"] = 2 if b2 else None
    zones = {}
    plain = [z["name"] for z in case["zones"] if not z["second"]]
    for name in rng.sample(plain, rng.randint(0, len(plain))):
        code = rng.choice(sorted(ZONE_ORDERS))
        sub = rng.choice(sorted(SUBTYPES))
        lines.append("# Zone: %s ; Order: %s.%s" % (name, ZONE_ORDERS[code], SUBTYPES[sub]))
        # Equal to the solver's order (or its sub-type, 2 by default): cleared.
        zones[name] = {"1D.SpatialOrder": None if code == order else code,
                       "1D.SpatialOrderSubType": None if sub == 2 else sub}
    case["scheme"] = {"lines": lines, "solver": solver, "zones": zones}

    lines = []
    solver = {"Chimera.MinimizationPriority": 5}
    if rng.random() < 0.7:
        n = rng.randint(0, 4)
        lines.append("# minimum: %d" % n)
        solver["Chimera.MinInterpPoints"] = n or None
    cut = 1
    if rng.random() < 0.7:
        cut = rng.randrange(4)
        lines.append("# surface.cut: %s" % SURFACE_CUTS[cut])
    solver["Chimera.SurfaceCut"] = None if cut == 1 else cut
    if rng.random() < 0.5:
        word = rng.choice(["yes", "no"])
        lines.append("# auto.force.overlapping: %s" % word)
        solver["Chimera.AutoForce"] = True if word == "no" else None
    enclave = 0
    for bit, word in [(1, "match"), (2, "differ")]:
        if rng.random() < 0.4:
            lines.append("# auto.enclave.%s: yes" % word)
            enclave |= bit
    solver["Chimera.AutoEnclave"] = enclave or None
    zones = {}
    bodies = [b["name"] for b in case.get("bodies", [])]
    sizes = {z["name"]: z["size"] for z in case["zones"] if not z["second"]}
    for name in rng.sample(plain, rng.randint(0, len(plain))):
        values = {}
        lines.append("# zone: %s" % name)
        layers = rng.randint(0, 3)
        lines.append("#   layers: %d" % layers)
        values["1D.Layers"] = layers or None
        code = rng.randrange(4)
        lines.append("#   surface.cut: %s" % SURFACE_CUTS[code])
        # The far default stores nothing; a cut equal to the solver's goes.
        values["1D.SurfaceCut"] = None if code in (1, cut) else code
        kills = 0
        if rng.random() < 0.5:
            high = [rng.randint(1, n) for n in sizes[name]]
            lines.append("#   kill: [1, 1, 1 - %d, %d, %d]" % tuple(high))
            kills = 1
        values["kills"] = kills
        exclusive = set()
        if bodies and rng.random() < 0.7:
            if rng.random() < 0.3:
                lines.append("#   do.not.cut.me.with: all.bodies")
                values["1D.CutByBodies"] = False
            else:
                body = rng.choice(bodies)
                lines.append("#   do.not.cut.me.with: %s" % body)
                exclusive.add(body)
                if rng.random() < 0.5:
                    cutting = [b for b in bodies if b != body and rng.random() < 0.5]
                    lines.append("#   entity cut by: %s" % " ; ".join(cutting))
                    exclusive |= set(b for b in bodies if b not in cutting)
        values["exclusive"] = sorted(exclusive)
        zones[name] = values
    case["chimera"] = {"lines": lines, "solver": solver, "zones": zones}


METHODS = ["force.none", "force.overlap", "force.project", "force.seek"]
FACE_WORDS = ["imin", "imax", "jmin", "jmax", "kmin", "kmax"]


def random_items(rng, case):
    """Bodies over the zones without a second name, vertices owned by bodies
    and force overlaps between zones, written from their own line tables."""
    plain = [z["name"] for z in case["zones"] if not z["second"]]
    bodies = []
    free = list(plain)
    for n in range(rng.randint(0, 2)):
        # A zone belongs to one body at most.
        members = rng.sample(free, rng.randint(0, len(free)))
        free = [z for z in free if z not in members]
        bodies.append({"name": "body%d" % n, "zones": members, "multiblock": rng.random() < 0.5,
                       "cut": rng.random() < 0.5})
    case["bodies"] = bodies
    case["vertices"] = []
    for n in range(rng.randint(0, 2)):
        owner = rng.choice([b["name"] for b in bodies] + ["nobody"])
        xyz = [round(rng.uniform(-10, 10), 3) for _ in range(3)]
        case["vertices"].append({"name": "v%d" % n, "owner": owner, "xyz": xyz})
    case["overlaps"] = []
    sizes = {z["name"] + (" @ " + z["second"] if z["second"] else ""): z["size"] for z in case["zones"]}
    names = [z["name"] for z in case["zones"] if not z["second"]]
    for _ in range(rng.randint(0, 2) if names else 0):
        sides = []
        for _ in range(2):
            zone = rng.choice(names)
            size = sizes[zone]
            face = rng.randrange(6)
            normal = face // 2
            low, high = [1, 1, 1], [1, 1, 1]
            low[normal] = high[normal] = 1 if face % 2 == 0 else size[normal]
            ranges = []
            for d in [d for d in range(3) if d != normal]:
                a = rng.randint(1, size[d])
                b = rng.randint(a, size[d])
                low[d], high[d] = a, b
                ranges.append("%s=%d,%d" % ("ijk"[d], a, b))
            sides.append({"zone": zone, "face": face, "min": low, "max": high, "ranges": ranges})
        case["overlaps"].append({"method": rng.randrange(4), "sides": sides,
                                 "lmax": rng.choice([None, 0.5, 2.0]), "logi": rng.choice([None, 3, 12])})


def random_bc(rng, zone, names):
    type_, subtype = rng.choice(list(WORDS.keys()) + [(6, 0), (6, 1)])
    face = rng.randrange(6)
    if type_ in (4, 5):
        face -= face % 2
    bc = {"face": face, "type": type_, "subtype": subtype, "min": [1, 1, 1], "max": list(zone["size"])}
    axis = face // 2
    ranges = []
    for d in rng.sample([d for d in range(3) if d != axis], rng.randint(0, 2)):
        n = zone["size"][d]
        low = rng.randint(0, n)
        high = rng.randint(low, n + 2)
        ranges.append("%s=%d,%d" % ("ijk"[d], low, high))
        # Stored clamped, then the import clamps every index into [1, n].
        bc["min"][d] = min(max(low, 1), n)
        bc["max"][d] = max(min(high, n), 1)
    options = []
    wall = type_ == 0
    bc["force"] = wall and rng.random() < 0.7
    bc["entity"] = wall and rng.random() < 0.7
    bc["distance"] = 1 if wall and rng.random() < 0.7 else 0
    bc["wall"] = rng.choice([0, 1, 3]) if wall else 0
    if wall:
        if not bc["force"]:
            options.append("not.force")
        if not bc["entity"]:
            options.append("not.entity")
        if not bc["distance"]:
            options.append("not.distance")
        options += {0: [], 1: ["automatic.wall.func.incompressible"], 3: ["nichols.wall.func"]}[bc["wall"]]
    bc["params"] = {}
    for name in rng.sample(sorted(PARAMETERS), rng.randint(0, 3)):
        value = round(rng.uniform(-1000, 1000), 3)
        bc["params"][name] = value
        options.append("%s=%r" % (PARAMETERS[name], value))
    if rng.random() < 0.3:
        radians = rng.choice([0.5, 0.25, 1.0])
        bc["params"]["SurfaceAngleTolerance"] = radians * DEGREES
        options.append("auto.angle.tolerance.rad=%r" % radians)
    if rng.random() < 0.3:
        bc["params"]["SurfaceDistanceTolerance"] = 0.02
        options.append("auto.length.tolerance=0.02")
    if rng.random() < 0.3:
        priority = rng.randrange(len(PRIORITIES))
        bc["params"]["SurfacePriority"] = priority
        options.append("auto.force.%s" % PRIORITIES[priority])
    if rng.random() < 0.3:
        other = rng.choice(names)
        bc["interp"] = other
        options.append("auto.logical.interpolation.from.zone=%s" % other)
    bc["fractions"] = {}
    if rng.random() < 0.3:
        parts = []
        for name in rng.sample(COMPONENTS, rng.randint(1, 3)):
            value = round(rng.uniform(0, 100), 2)
            bc["fractions"][name] = value
            parts.append("%s(%r%%)" % (name, value))
        options.append("cY= {%s}" % ", ".join(parts))
    word = emesh_word(face, subtype) if type_ == 6 else WORDS[(type_, subtype)]
    # Lines the reader passes over: no range field, a word in upper case, a
    # periodic or O-mesh condition on a maximum face.
    bc["ignored"] = not ranges
    spoil = rng.random()
    if ranges and spoil < 0.05:
        word = word.upper()
        bc["ignored"] = True
    elif ranges and spoil < 0.1 and type_ in (4, 5):
        face += 1
        bc["ignored"] = True
    face_name = FACES[face] if rng.random() < 0.8 else FACES[face].upper()
    bc["line"] = "# %s; %s" % (face_name, "; ".join(ranges + [", ".join([word] + options)]))
    return bc


def write_grid(path, blocks):
    with open(path, "wb") as f:
        def record(data):
            f.write(struct.pack("<i", len(data)) + data + struct.pack("<i", len(data)))
        record(struct.pack("<i", len(blocks)))
        record(struct.pack("<%di" % (3 * len(blocks)), *[n for b in blocks for n in b]))
        for b in blocks:
            count = b[0] * b[1] * b[2]
            record(struct.pack("<%dd" % (3 * count), *[0.5 * v for v in range(3 * count)]))


def log_text(case):
    lines = ["# Execution H-hour: 2026-12-19 07:30:00", "#### boundary conditions and grid topology ####"]
    for zone in case["zones"]:
        lines.append("# zone %s" % (zone["name"] + (" @ " + zone["second"] if zone["second"] else "")))
        size = "# zone size: %d x %d x %d" % tuple(zone["size"])
        grid = "# grid file: %s:%d" % tuple(zone["grid"])
        lines += [size, grid] if zone["sizeFirst"] else [grid, size]
        lines += [bc["line"] for bc in zone["bcs"]]
    lines.append("#############")
    lines.append("######## Tolerances #######")
    for zone in case["zones"]:
        if "detect" in zone and not zone["second"]:
            lines.append("# zone: %s ; detect tolerance: %r ; chimera tolerance: %s" %
                         (zone["name"], zone["detect"], zone["chimera"]))
    lines.append("#############")
    if "scheme" in case:
        lines += ["## Scheme ####"] + case["scheme"]["lines"] + ["#############"]
        # Before the body section, which these readers would read otherwise.
        lines += ["## Chimera ####"] + case["chimera"]["lines"] + ["#############"]
    if "tricks" in case:
        lines += ["### Tricks"] + case["tricks"]["lines"] + ["#############"]
        lines += ["## Step / Iteration"] + case["steps"]["lines"] + ["#############"]
        lines += ["## Files & Folders"] + case["files"]["lines"] + ["#############"]
    lines.append("### Chimera #####")
    for body in case.get("bodies", []):
        lines.append("# body: %s%s" % (body["name"], " ; multiblock" if body["multiblock"] else ""))
        lines += ["#   zone: %s" % zone for zone in body["zones"]]
        if not body["cut"]:
            lines.append("#   do.not.cut.holes.in: x ; all")
    for vertex in case.get("vertices", []):
        lines.append("# vertex: %s ; %s ; [%r, %r, %r]" % ((vertex["name"], vertex["owner"]) + tuple(vertex["xyz"])))
    lines.append("#############")
    lines.append("## Overlaps ####")
    for overlap in case.get("overlaps", []):
        lines.append("# Overlap Algorithm: %s" % METHODS[overlap["method"]])
        for side, label in zip(overlap["sides"], ["# Keeping: ", "# Removing zone: "]):
            lines.append(label + "; ".join([FACE_WORDS[side["face"]]] + side["ranges"] + [side["zone"]]))
        if overlap["lmax"] is not None:
            lines.append("# Force lmax : %r" % overlap["lmax"])
        if overlap["logi"] is not None:
            lines.append("# Overlap n = %d" % overlap["logi"])
    lines.append("#############")
    if case["threads"]:
        lines.append("##### Maximal thread load : %d" % case["threads"])
    lines += ["##### Execution #####", "     1   1.0e+00"]
    return "\n".join(lines) + "\n"


def write(count, folder):
    for n in range(1, count + 1):
        case = random_case(random.Random(n))
        path = os.path.join(folder, "case-%d" % n)
        os.makedirs(path, exist_ok=True)
        write_grid(os.path.join(path, "grid.x"), case["blocks"])
        with open(os.path.join(path, "global.log"), "w") as f:
            f.write(log_text(case))
        with open(os.path.join(path, "case.json"), "w") as f:
            json.dump(case, f, indent=1)


def close(a, b):
    return abs(a - b) <= 1e-9 * max(1.0, abs(a), abs(b))


def check_case(case, dump, say):
    zones = [item for item in dump["items"] if item["type"] == 0]
    if dump["result"] is not True or dump["messages"]:
        say("result %r, messages %r" % (dump["result"], dump["messages"]))
    if len(zones) != len(case["zones"]):
        say("%d zones, %d described" % (len(zones), len(case["zones"])))
        return
    ids = {zone["#AnalyzeName"]: zone["id"] for zone in zones}
    for got, want in zip(zones, case["zones"]):
        label = want["name"]
        pack = got["pack"]
        log_name = want["name"] + (" @ " + want["second"] if want["second"] else "")
        expect = [("log name", got["#AnalyzeName"], log_name), ("names", got["names"], [want["name"], want["second"]]),
                  ("size", got["size"], want["size"]), ("issue", got["issue"], want["issue"]),
                  ("grids", got["grids"], 1 if want["issue"] == -1 else 0),
                  ("file", pack.get("Grid.AbsoluteFileName"), "$DIR/" + want["grid"][0]),
                  ("index", pack.get("Grid.FileIndex", -1), want["grid"][1] - 1),
                  ("description", pack.get("#Description"), "(%d x %d x %d)" % tuple(want["size"]))]
        tolerance = want.get("detect") if not want["second"] else None
        expect.append(("tolerance", pack.get("1D.Tolerance"), tolerance))
        expect.append(("chimera", pack.get("1D.ChimeraTolerance"), " " + want["chimera"] if tolerance else None))
        for what, a, b in expect:
            if a != b:
                say("%s: %s %r, described %r" % (label, what, a, b))
        kept = [bc for bc in want["bcs"] if not bc["ignored"]]
        for n, bc in enumerate(kept, 1):
            key = "BC.%d." % n
            def get(name, default):
                return pack.get(key + name, default)
            fields = [("FaceIndex", get("FaceIndex", None), bc["face"]), ("BCType", get("BCType", None), bc["type"]),
                      ("BCSubType", get("BCSubType", -1), bc["subtype"]), ("Priority", get("Priority", 0), n - 1),
                      ("IsForce", get("IsForce", True), bc["force"]), ("IsEntity", get("IsEntity", True), bc["entity"]),
                      ("IsDistance", get("IsDistance", 2), bc["distance"]), ("WallFunc", get("WallFunc", 2), bc["wall"]),
                      ("UseComponents", get("UseComponents", False), bool(bc["fractions"]))]
            for d, axis in enumerate("IJK"):
                fields.append((axis + "Start", get(axis + "Start", 1), bc["min"][d]))
                fields.append((axis + "End", get(axis + "End", want["size"][d]), bc["max"][d]))
            for what, a, b in fields:
                if a != b:
                    say("%s BC %d (%s): %s %r, described %r" % (label, n, bc["line"], what, a, b))
            params = {k[len(key) + len("Parameter."):]: v for k, v in pack.items()
                      if k.startswith(key + "Parameter.")}
            expected = dict(bc["params"])
            if "interp" in bc:
                expected["LogiInterpZone"] = ids[bc["interp"]]
            if sorted(params) != sorted(expected) or not all(close(params[k], expected[k]) for k in params):
                say("%s BC %d (%s): parameters %r, described %r" % (label, n, bc["line"], params, expected))
            fractions = {k: v for k, v in pack.items() if k.startswith("BCComp.%d." % n)}
            want_fractions = {"BCComp.%d.%d.Data" % (n, dump["components"].index(c)): v
                              for c, v in bc["fractions"].items()}
            if fractions != want_fractions:
                say("%s BC %d: fractions %r, described %r" % (label, n, fractions, want_fractions))
        extra = [k for k in pack if k.startswith("BC.%d." % (len(kept) + 1))]
        if extra:
            say("%s: a condition more than described: %r" % (label, extra))
    check_items(case, dump, ids, say)
    check_settings(case, dump, say)
    if dump["solver"].get("Exec.ThreadLimit", 0) != case["threads"]:
        say("thread limit %r, described %r" % (dump["solver"].get("Exec.ThreadLimit"), case["threads"]))


def check_items(case, dump, zone_ids, say):
    bodies = [item for item in dump["items"] if item["type"] == 1]
    if len(bodies) != len(case.get("bodies", [])):
        say("%d bodies, %d described" % (len(bodies), len(case.get("bodies", []))))
        return
    body_ids = {}
    for got, want in zip(bodies, case["bodies"]):
        body_ids[want["name"]] = got["id"]
        pack = got["pack"]
        children = sorted(zone_ids[z] for z in set(want["zones"]))
        expect = [("log name", got["#AnalyzeName"], want["name"]), ("multiblock", pack.get("1D.Multiblock", False),
                  want["multiblock"]), ("external", pack.get("1D.External", True), False),
                  ("cut", pack.get("1D.CutZones", True), want["cut"])]
        vertices = [v["name"] for v in case["vertices"] if v["owner"] == want["name"]]
        names = {item["id"]: item["#AnalyzeName"] for item in dump["items"]}
        got_zones = sorted(c for c in got["children"] if names.get(c) not in vertices)
        expect.append(("zones", got_zones, children))
        expect.append(("vertices", sorted(names[c] for c in got["children"] if names.get(c) in vertices), sorted(vertices)))
        for what, a, b in expect:
            if a != b:
                say("body %s: %s %r, described %r" % (want["name"], what, a, b))
    vertices = [item for item in dump["items"] if item["type"] == 8]
    if [v["#AnalyzeName"] for v in vertices] != [v["name"] for v in case["vertices"]]:
        say("vertices %r, described %r" % ([v["#AnalyzeName"] for v in vertices], case["vertices"]))
    else:
        for got, want in zip(vertices, case["vertices"]):
            if not all(close(a, b) for a, b in zip(got["pack"].get("1D.XYZ", [0, 0, 0]), want["xyz"])):
                say("vertex %s: %r, described %r" % (want["name"], got["pack"].get("1D.XYZ"), want["xyz"]))
    overlaps = [item for item in dump["items"] if item["type"] == 5]
    if len(overlaps) != len(case["overlaps"]):
        say("%d overlaps, %d described" % (len(overlaps), len(case["overlaps"])))
        return
    for n, (got, want) in enumerate(zip(overlaps, case["overlaps"])):
        pack = got["pack"]
        expect = [("method", pack.get("OverlapMethod", 2), want["method"]),
                  ("lmax", pack.get("Lmax"), want["lmax"]), ("logi", pack.get("Logi", 0), want["logi"] or 0)]
        for s, side in enumerate(want["sides"]):
            expect += [("zone %d" % s, pack.get("Zone.%d.Id" % s), zone_ids[side["zone"]]),
                       ("face %d" % s, pack.get("Zone.%d.Face" % s, 4), side["face"]),
                       ("min %d" % s, pack.get("Zone.%d.IJKMin" % s, [1, 1, 1]), side["min"]),
                       ("max %d" % s, pack.get("Zone.%d.IJKMax" % s, [1, 1, 1]), side["max"])]
        for what, a, b in expect:
            if a != b:
                say("overlap %d: %s %r, described %r" % (n + 1, what, a, b))


def check_settings(case, dump, say):
    if "scheme" not in case:
        return
    packs = {item["#AnalyzeName"]: item for item in dump["items"] if item["type"] in (0, 1)}
    for section in ("scheme", "chimera", "tricks", "steps", "files"):
        if section not in case:
            continue
        for key, want in case[section]["solver"].items():
            got = dump["solver"].get(key)
            if got != want and not (isinstance(got, float) and isinstance(want, float) and close(got, want)):
                say("%s: solver %s %r, described %r" % (section, key, got, want))
        for name, values in case[section]["zones"].items():
            pack = packs[name]["pack"]
            for key, want in values.items():
                if key == "kills":
                    got = len([k for k, v in pack.items() if k.startswith("Envelope.") and k.endswith(".Usage")
                               and v == 1])
                elif key == "exclusive":
                    got = sorted(b for b in packs if packs[b]["type"] == 1
                                 and pack.get("2D.ExclusiveBodies.%d.Data" % packs[b]["id"]) is True)
                else:
                    got = pack.get(key)
                if got != want:
                    say("%s: zone %s %s %r, described %r" % (section, name, key, got, want))


def check(count, folder):
    failures = []
    for n in range(1, count + 1):
        path = os.path.join(folder, "case-%d" % n)
        with open(os.path.join(path, "case.json")) as f:
            case = json.load(f)
        with open(os.path.join(path, "dump.json")) as f:
            dump = json.load(f)
        check_case(case, dump, lambda text, n=n: failures.append("case %d: %s" % (n, text)))
    for line in failures:
        print(line)
    print("%d cases, %d differences" % (count, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 4 or sys.argv[1] not in ("write", "check"):
        sys.exit(__doc__)
    if sys.argv[1] == "write":
        write(int(sys.argv[2]), sys.argv[3])
    else:
        sys.exit(check(int(sys.argv[2]), sys.argv[3]))
