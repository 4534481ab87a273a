#!/usr/bin/env python3
"""Writes a multi-block Plot3D case for the colormap-dialog benchmark.

    make_multiblock_case.py FOLDER [--blocks N] [--size S]

FOLDER/grid.x holds N double-precision blocks of S^3 nodes (whole-file
form, Fortran unformatted records, little-endian): block b is a unit cube
shifted by b along x and sheared a little. FOLDER/flow.q holds a Q record per
block whose density is a smooth field of the node position, different in
every block, so minima and maxima differ between blocks.
"""
import argparse
import os
import struct

import numpy as np


def record(out, data):
    raw = data.tobytes()
    out.write(struct.pack("<i", len(raw)))
    out.write(raw)
    out.write(struct.pack("<i", len(raw)))


def block_coordinates(b, s):
    # Fortran order: i fastest, then j, then k.
    t = np.linspace(0.0, 1.0, s)
    z, y, x = np.meshgrid(t, t, t, indexing="ij")
    x = x + b + 0.1 * y
    return x, y, z


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--blocks", type=int, default=100)
    parser.add_argument("--size", type=int, default=33)
    args = parser.parse_args()
    os.makedirs(args.folder, exist_ok=True)
    n, s = args.blocks, args.size
    dims = np.array([[s, s, s]] * n, dtype="<i4")
    with open(os.path.join(args.folder, "grid.x"), "wb") as out:
        record(out, np.array([n], dtype="<i4"))
        record(out, dims)
        for b in range(n):
            x, y, z = block_coordinates(b, s)
            record(out, np.concatenate([x.ravel(), y.ravel(), z.ravel()]).astype("<f8"))
    with open(os.path.join(args.folder, "flow.q"), "wb") as out:
        record(out, np.array([n], dtype="<i4"))
        record(out, dims)
        for b in range(n):
            x, y, z = block_coordinates(b, s)
            rho = 1.0 + 0.2 * np.sin(1.7 * x + 0.3 * b) * np.cos(2.3 * y) + 0.05 * z * (b % 7)
            ones = np.ones_like(rho)
            record(out, np.array([0.8, 2.5, 1.0e6, 0.0], dtype="<f8"))
            record(out, np.concatenate([rho.ravel(), 0.1 * ones.ravel(), 0.0 * ones.ravel(),
                                        0.0 * ones.ravel(), 2.5 * ones.ravel()]).astype("<f8"))


if __name__ == "__main__":
    main()
