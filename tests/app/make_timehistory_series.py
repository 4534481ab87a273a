#!/usr/bin/env python3
"""Writes Plot3D cases for the time-history tests and benchmark.

    make_timehistory_series.py FOLDER [--dims NI NJ NK] [--levels N] [--steady]

One double-precision block (Fortran unformatted records, little-endian)
in FOLDER/grid.x: node (i, j, k) sits at (i, j, k) * 0.5. Transient: Q files
FOLDER/flow<100 l>.q for l = 1 .. N whose density is one value per level at
every node; the values go to FOLDER/density.txt, one per line, level 1 first.
Steady: one Q file FOLDER/flow100.q.
"""
import argparse
import os
import struct


def record(out, fmt, values):
    data = struct.pack("<" + fmt * len(values), *values)
    out.write(struct.pack("<i", len(data)))
    out.write(data)
    out.write(struct.pack("<i", len(data)))


def level_density(level):
    # Values that are not round and differ at every level.
    return 1.0 + 0.1234567 * level + 0.01 * level * level


def write_grid(path, dims):
    ni, nj, nk = dims
    with open(path, "wb") as out:
        record(out, "i", [1])
        record(out, "i", [ni, nj, nk])
        xs, ys, zs = [], [], []
        for k in range(nk):
            for j in range(nj):
                for i in range(ni):
                    xs.append(0.5 * i)
                    ys.append(0.5 * j)
                    zs.append(0.5 * k)
        record(out, "d", xs + ys + zs)


def write_q(path, dims, density, time):
    ni, nj, nk = dims
    n = ni * nj * nk
    with open(path, "wb") as out:
        record(out, "i", [1])
        record(out, "i", [ni, nj, nk])
        record(out, "d", [0.8, 2.5, 1.0e6, time])
        record(out, "d", [density] * n + [0.1] * n + [0.0] * n + [0.0] * n + [2.5] * n)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--dims", type=int, nargs=3, default=[3, 3, 2])
    parser.add_argument("--levels", type=int, default=10)
    parser.add_argument("--steady", action="store_true")
    args = parser.parse_args()
    os.makedirs(args.folder, exist_ok=True)
    write_grid(os.path.join(args.folder, "grid.x"), args.dims)
    if args.steady:
        write_q(os.path.join(args.folder, "flow100.q"), args.dims, 1.25, 100.0)
        return
    values = []
    for level in range(1, args.levels + 1):
        rho = level_density(level)
        values.append(rho)
        write_q(os.path.join(args.folder, "flow%d.q" % (100 * level)), args.dims, rho, float(100 * level))
    with open(os.path.join(args.folder, "density.txt"), "w") as out:
        for rho in values:
            out.write(repr(rho) + "\n")


if __name__ == "__main__":
    main()
