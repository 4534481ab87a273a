#!/usr/bin/python3
"""Writes a single-block Plot3D grid and Q file (Fortran unformatted, 4-byte
record markers, little-endian, double precision) holding a flow state
given by its primitive values: uniform, or with a solid-body rotation of rate
OMEGA about the z axis added to the velocity (u - OMEGA y, v + OMEGA x).
Points lie at x = 0.1 i, y = 0.2 j, z = 0.3 k (0-based indices).

usage: make_flow_state.py OUT_PREFIX NI NJ NK RHO U V W P GAMMA [OMEGA]
NK = 1 writes a 2D pair (the Q file then holds R, RU, RV, RE).
Writes OUT_PREFIX.x and OUT_PREFIX.q."""

import struct
import sys

prefix = sys.argv[1]
ni, nj, nk = (int(v) for v in sys.argv[2:5])
rho, u, v, w, p, gamma = (float(x) for x in sys.argv[5:11])
omega = float(sys.argv[11]) if len(sys.argv) > 11 else 0.0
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

us = [u - omega * y for y in coords[1]]
vs = [v + omega * x for x in coords[0]]
ws = [w] * npts
energy = [p / (gamma - 1.0) + 0.5 * rho * (a * a + b * b + c * c) for a, b, c in zip(us, vs, ws)]
fields = [[rho] * npts, [rho * a for a in us], [rho * b for b in vs]] + \
    ([[rho * c for c in ws]] if is3d else []) + [energy]
with open(prefix + '.q', 'wb') as f:
    f.write(record(ints(dims)))
    f.write(record(reals([0.5, 0.0, 1.0e6, 0.0])))
    f.write(record(b''.join(reals(field) for field in fields)))
