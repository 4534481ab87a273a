#!/usr/bin/python3
"""Writes the Plot3D cases of the computational line tests into FOLDER.

    make_line_cases.py FOLDER

One double-precision 9 x 5 x 3 block (Fortran unformatted records,
little-endian, one block per file):
- block.x: node (i, j, k), 1-based, at (0.5 (i - 1), 0.25 (j - 1) + 0.01 i^2,
  0.125 (k - 1));
- block.q: density 100 i + 10 j + k, momentum (i, j, k), energy 2.5;
- iblank.x: the same nodes with an iblank per node: 0 at i = 3 and i = 8, 2 at
  i = 5, 1 elsewhere;
- series/grid.x and series/flow<10 l>.q for the levels l = 1 .. 5 (solver
  steps 10 .. 50): density 1000 l + 100 i + 10 j + k.
"""
import os
import struct
import sys

DIMS = (9, 5, 3)


def record(out, fmt, values):
    data = struct.pack("<" + fmt * len(values), *values)
    out.write(struct.pack("<i", len(data)))
    out.write(data)
    out.write(struct.pack("<i", len(data)))


def nodes():
    ni, nj, nk = DIMS
    for k in range(1, nk + 1):
        for j in range(1, nj + 1):
            for i in range(1, ni + 1):
                yield i, j, k


def write_grid(path, iblank=False):
    xs = [0.5 * (i - 1) for i, j, k in nodes()]
    ys = [0.25 * (j - 1) + 0.01 * i * i for i, j, k in nodes()]
    zs = [0.125 * (k - 1) for i, j, k in nodes()]
    with open(path, "wb") as out:
        record(out, "i", [1])
        record(out, "i", list(DIMS))
        if not iblank:
            record(out, "d", xs + ys + zs)
            return
        blanks = [0 if i in (3, 8) else 2 if i == 5 else 1 for i, j, k in nodes()]
        data = struct.pack("<%dd" % (3 * len(xs)), *(xs + ys + zs)) + struct.pack("<%di" % len(blanks), *blanks)
        out.write(struct.pack("<i", len(data)))
        out.write(data)
        out.write(struct.pack("<i", len(data)))


def write_q(path, level, time):
    r = [1000.0 * level + 100.0 * i + 10.0 * j + k for i, j, k in nodes()]
    ru = [float(i) for i, j, k in nodes()]
    rv = [float(j) for i, j, k in nodes()]
    rw = [float(k) for i, j, k in nodes()]
    re = [2.5 for _ in nodes()]
    with open(path, "wb") as out:
        record(out, "i", [1])
        record(out, "i", list(DIMS))
        record(out, "d", [0.8, 2.5, 1.0e6, time])
        record(out, "d", r + ru + rv + rw + re)


def main():
    folder = sys.argv[1]
    os.makedirs(os.path.join(folder, "series"), exist_ok=True)
    write_grid(os.path.join(folder, "block.x"))
    write_q(os.path.join(folder, "block.q"), 0, 0.0)
    write_grid(os.path.join(folder, "iblank.x"), iblank=True)
    write_grid(os.path.join(folder, "series", "grid.x"))
    for level in range(1, 6):
        write_q(os.path.join(folder, "series", "flow%d.q" % (10 * level)), level, float(10 * level))


if __name__ == "__main__":
    main()
