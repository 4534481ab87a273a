#!/usr/bin/python3
"""Writes the grid files of the issues dialog's tests into the folder given
as the first argument: multi-block 3D Plot3D grids (Fortran unformatted,
little-endian, 4-byte records and integers, doubles) with 1, 2 and 1000
blocks, one whose header promises three blocks but holds two, a StarCD
vertex file of 100 vertices (64-byte lines, first token "1") and a text
file. Block b of thousand.x has the sizes (2 + b % 4, 2 + b // 4 % 3,
2 + b // 12 % 2)."""

import os
import struct
import sys

out = sys.argv[1]
os.makedirs(out, exist_ok=True)


def record(payload):
    marker = struct.pack('<i', len(payload))
    return marker + payload + marker


def grid(dims, held=None):
    held = len(dims) if held is None else held
    data = record(struct.pack('<i', len(dims)))
    data += record(struct.pack('<%di' % (3 * len(dims)), *[v for d in dims for v in d]))
    for b, (ni, nj, nk) in enumerate(dims[:held]):
        pts = [(i, j, k) for k in range(nk) for j in range(nj) for i in range(ni)]
        values = [i * 0.5 + b for (i, j, k) in pts] + [j * 0.25 for (i, j, k) in pts] + \
                 [k * 0.125 for (i, j, k) in pts]
        data += record(struct.pack('<%dd' % len(values), *values))
    return data


def write(name, data):
    with open(os.path.join(out, name), 'wb') as f:
        f.write(data)


thousand = [(2 + b % 4, 2 + b // 4 % 3, 2 + b // 12 % 2) for b in range(1000)]
write('one.x', grid([(5, 4, 3)]))
write('two.x', grid([(5, 4, 3), (6, 3, 2)]))
write('thousand.x', grid(thousand))
write('short.x', grid([(5, 4, 3), (6, 3, 2), (4, 4, 4)], held=2))
write('vertex.vrt', b''.join(('%9d %17.9e %17.9e %17.9e' % (n, n * 0.5, n * 0.25, n * 0.125)).ljust(63).encode()
                             + b'\n' for n in range(1, 101)))
write('notes.txt', b'Grid notes: the wing was meshed twice.\nNothing else here.\n')
