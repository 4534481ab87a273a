#!/usr/bin/python3
"""Writes a single-block Plot3D grid and Q file (Fortran unformatted, 4-byte
record markers, little-endian, double precision) holding one uniform flow
state given by its primitive values.

usage: make_flow_state.py OUT_PREFIX NI NJ NK RHO U V W P GAMMA
NK = 1 writes a 2D pair (the Q file then holds R, RU, RV, RE).
Writes OUT_PREFIX.x and OUT_PREFIX.q."""

import struct
import sys

prefix = sys.argv[1]
ni, nj, nk = (int(v) for v in sys.argv[2:5])
rho, u, v, w, p, gamma = (float(x) for x in sys.argv[5:11])
is3d = nk > 1
if not is3d:
    w = 0.0


def record(payload):
    marker = struct.pack('<i', len(payload))
    return marker + payload + marker


def ints(values):
    return struct.pack('<%di' % len(values), *values)


def reals(values):
    return struct.pack('<%dd' % len(values), *values)


dims = [ni, nj, nk] if is3d else [ni, nj]
npts = ni * nj * nk
points = [(i, j, k) for k in range(nk) for j in range(nj) for i in range(ni)]
coords = [[0.1 * i for (i, j, k) in points], [0.2 * j for (i, j, k) in points]]
if is3d:
    coords.append([0.3 * k for (i, j, k) in points])
with open(prefix + '.x', 'wb') as f:
    f.write(record(ints(dims)))
    f.write(record(b''.join(reals(c) for c in coords)))

energy = p / (gamma - 1.0) + 0.5 * rho * (u * u + v * v + w * w)
fields = [rho, rho * u, rho * v] + ([rho * w] if is3d else []) + [energy]
with open(prefix + '.q', 'wb') as f:
    f.write(record(ints(dims)))
    f.write(record(reals([0.5, 0.0, 1.0e6, 0.0])))
    f.write(record(b''.join(reals([value] * npts) for value in fields)))
