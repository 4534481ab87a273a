#!/usr/bin/python3
"""Writes the Plot3D box of the plane intersection filter tests into FOLDER.

    make_plane_cases.py FOLDER

box.x, box.q: one double-precision 20 x 20 x 20 block (Fortran unformatted
records, little-endian) whose node (i, j, k), 1-based, lies at
(0.1 (i - 1) + 0.002 j k, 0.15 (j - 1) + 0.003 i, 0.05 (k - 1) + 0.001 i j), so
that Z has the smallest extent and Y the largest; density x + 2 y + 3 z + x y,
momentum (i, j, k), energy 2.5.
"""
import os
import struct
import sys

N = 20


def record(out, fmt, values):
    data = struct.pack("<%d%s" % (len(values), fmt), *values)
    out.write(struct.pack("<i", len(data)))
    out.write(data)
    out.write(struct.pack("<i", len(data)))


def nodes():
    for k in range(1, N + 1):
        for j in range(1, N + 1):
            for i in range(1, N + 1):
                yield i, j, k


def point(i, j, k):
    return (0.1 * (i - 1) + 0.002 * j * k, 0.15 * (j - 1) + 0.003 * i, 0.05 * (k - 1) + 0.001 * i * j)


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    points = [point(i, j, k) for i, j, k in nodes()]
    with open(os.path.join(folder, "box.x"), "wb") as out:
        record(out, "i", [1])
        record(out, "i", [N, N, N])
        record(out, "d", [p[0] for p in points] + [p[1] for p in points] + [p[2] for p in points])
    with open(os.path.join(folder, "box.q"), "wb") as out:
        record(out, "i", [1])
        record(out, "i", [N, N, N])
        record(out, "d", [0.8, 2.5, 1.0e6, 0.0])
        r = [x + 2 * y + 3 * z + x * y for x, y, z in points]
        record(out, "d", r + [float(i) for i, j, k in nodes()] + [float(j) for i, j, k in nodes()]
               + [float(k) for i, j, k in nodes()] + [2.5] * len(points))


if __name__ == "__main__":
    main()
