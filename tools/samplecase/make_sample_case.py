#!/usr/bin/env python3
"""Writes the bundled sample Plot3D case into a folder.

Four curved blocks form an O-grid around a circular cylinder (the body) of
radius 0.5, out to radius 3, over a span of 1.5. The files, Fortran
unformatted records, little-endian, doubles:
  sample.x      the grid, 4 blocks of 17 x 13 x 7 nodes (I round the body,
                J away from it, K along the span)
  sample.q      the Q file of incompressible potential flow past the
                cylinder at Mach 0.3 (density 1, free-stream speed 1 along X)
  sample.f      a function file with the pressure coefficient and the speed
  sample.nam    the function names, one a line
  sample.fvbnd  the FieldView boundary file naming the body's surface
                "wall" (every block's J minimum face)

    make_sample_case.py FOLDER
"""
import math
import os
import struct
import sys

BLOCKS = 4
NI, NJ, NK = 17, 13, 7
RADIUS = 0.5
OUTER = 3.0
SPAN = 1.5
MACH = 0.3
GAMMA = 1.4


def record(payload):
    return struct.pack("<i", len(payload)) + payload + struct.pack("<i", len(payload))


def ints(values):
    return record(struct.pack("<%di" % len(values), *values))


def reals(values):
    return record(struct.pack("<%dd" % len(values), *values))


def nodes(block):
    """(x, y, z) of every node of a block, I fastest, then J, then K."""
    points = []
    growth = 1.18
    total = sum(growth ** n for n in range(NJ - 1))
    for k in range(NK):
        z = SPAN * k / (NK - 1)
        for j in range(NJ):
            # Geometric spacing: fine cells at the wall.
            r = RADIUS + (OUTER - RADIUS) * sum(growth ** n for n in range(j)) / total
            for i in range(NI):
                theta = 0.5 * math.pi * (block + i / (NI - 1))
                points.append((r * math.cos(theta), r * math.sin(theta), z))
    return points


def flow(x, y):
    """Density, velocity and pressure of potential flow past the cylinder."""
    r2 = x * x + y * y
    a2 = RADIUS * RADIUS
    cos2 = (x * x - y * y) / r2
    sin2 = 2.0 * x * y / r2
    u = 1.0 - a2 / r2 * cos2
    v = -a2 / r2 * sin2
    p_inf = 1.0 / (GAMMA * MACH * MACH)
    p = p_inf + 0.5 * (1.0 - (u * u + v * v))
    return 1.0, u, v, 0.0, p


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_sample_case.py FOLDER")
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    dims = [NI, NJ, NK] * BLOCKS
    blocks = [nodes(b) for b in range(BLOCKS)]

    grid = ints([BLOCKS]) + ints(dims)
    for points in blocks:
        grid += reals([p[c] for c in range(3) for p in points])

    q = ints([BLOCKS]) + ints(dims)
    p_inf = 1.0 / (GAMMA * MACH * MACH)
    functions = ints([BLOCKS]) + ints([n for _ in range(BLOCKS) for n in (NI, NJ, NK, 2)])
    for points in blocks:
        q += reals([MACH, 0.0, 1.0e6, 0.0])
        states = [flow(x, y) for x, y, _ in points]
        rho = [s[0] for s in states]
        ru = [s[0] * s[1] for s in states]
        rv = [s[0] * s[2] for s in states]
        rw = [s[0] * s[3] for s in states]
        re = [s[4] / (GAMMA - 1.0) + 0.5 * s[0] * (s[1] ** 2 + s[2] ** 2 + s[3] ** 2) for s in states]
        q += reals(rho + ru + rv + rw + re)
        cp = [(s[4] - p_inf) / 0.5 for s in states]
        speed = [math.sqrt(s[1] ** 2 + s[2] ** 2 + s[3] ** 2) for s in states]
        functions += reals(cp + speed)

    outputs = {
        "sample.x": grid,
        "sample.q": q,
        "sample.f": functions,
        "sample.nam": b"Cp\nSpeed\n",
        "sample.fvbnd": ("FVBND 1 4\nwall\nBOUNDARIES\n"
                         + "".join("1 %d 1 $ 1 1 1 $ F -1\n" % (b + 1) for b in range(BLOCKS))).encode(),
    }
    for name, data in outputs.items():
        path = os.path.join(folder, name)
        with open(path + ".part", "wb") as out:
            out.write(data)
        os.replace(path + ".part", path)


if __name__ == "__main__":
    main()
