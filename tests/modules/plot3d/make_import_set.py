#!/usr/bin/python3
"""Writes the Plot3D sets of the import and display-file tests into the folder
given as the only argument (Fortran records, 4-byte markers, little-endian
doubles):

pairs/   two grid/Q pairs of one block each (left.x/left.q 4x3x2,
         right.x/right.q 3x3x2) and one boundary file both.fvbnd whose
         patches name grids 1, 2 and the missing grid 3.
wing/    wing.x (two blocks) and wing.q."""

import os
import struct
import sys

out = sys.argv[1]


def record(payload):
    marker = struct.pack('<i', len(payload))
    return marker + payload + marker


def ints(values):
    return struct.pack('<%di' % len(values), *values)


def reals(values):
    return struct.pack('<%dd' % len(values), *values)


def grid(dims, shift):
    data = record(ints([len(dims)])) + record(ints([v for d in dims for v in d]))
    for b, (ni, nj, nk) in enumerate(dims):
        pts = [(i, j, k) for k in range(nk) for j in range(nj) for i in range(ni)]
        xs = [i + shift + 10.0 * b for (i, j, k) in pts]
        ys = [0.5 * j + 0.1 * i for (i, j, k) in pts]
        zs = [0.75 * k for (i, j, k) in pts]
        data += record(reals(xs + ys + zs))
    return data


def qfile(dims):
    data = record(ints([len(dims)])) + record(ints([v for d in dims for v in d]))
    for ni, nj, nk in dims:
        n = ni * nj * nk
        data += record(reals([0.5, 2.0, 1.0e6, 0.0]))
        data += record(reals([1.0 + 0.01 * (v % 7) for v in range(5 * n)]))
    return data


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data if isinstance(data, bytes) else data.encode())


pairs = os.path.join(out, 'pairs')
write(os.path.join(pairs, 'left.x'), grid([(4, 3, 2)], 0.0))
write(os.path.join(pairs, 'left.q'), qfile([(4, 3, 2)]))
write(os.path.join(pairs, 'right.x'), grid([(3, 3, 2)], 5.0))
write(os.path.join(pairs, 'right.q'), qfile([(3, 3, 2)]))
write(os.path.join(pairs, 'both.fvbnd'), '\n'.join([
    'FVBND 1 4',
    'Wall',
    'Inlet',
    'BOUNDARIES',
    '1 1 1 1 1 $ 1 $ F 1',      # grid 1, I min
    '1 1 1 $ 1 $ 2 2 F 1',      # grid 1, K max
    '2 2 1 $ 1 1 1 $ F 1',      # grid 2, J min
    '1 3 1 1 1 $ 1 $ F 1',      # grid 3 does not exist
    '2 3 1 $ 1 1 1 $ F 1',
    '']))

wing = os.path.join(out, 'wing')
write(os.path.join(wing, 'wing.x'), grid([(4, 3, 2), (3, 3, 3)], 0.0))
write(os.path.join(wing, 'wing.q'), qfile([(4, 3, 2), (3, 3, 3)]))
