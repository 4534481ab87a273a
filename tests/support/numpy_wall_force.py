#!/usr/bin/python3
"""The pressure force of the flow on the J = 1 wall of every block, integrated
with numpy from the files alone, as JSON: one entry per block with the force
(x, y, z), its moment about the pivot (each face's centre minus the pivot x
its force) and the wall's area.

    numpy_wall_force.py plot3d GRID Q [OPTIONS]   Fortran unformatted,
                                          little-endian, double, multi-block
                                          (p from Q, gamma 1.4)
    numpy_wall_force.py cgns FILE [OPTIONS]   every zone of the first base
                                          (HDF5), its vertex field "Pressure"

    --reference PS    a reference pressure taken off the surface pressure
                      (the force of p - PS; default 0)
    --pivot=X,Y,Z     the point the moments are taken about (default the origin)

A face's force is (p - PS) A n with p the mean of its corners, A the area of
its two triangles (P0 P1 P2, P0 P2 P3) and n its unit normal turned away from
the next node layer (J = 2): out of the fluid, into the body. Nothing is taken
from the corner order or the block's handedness.
"""
import argparse
import json
import struct

import numpy as np

GAMMA = 1.4


def records(path):
    data = open(path, 'rb').read()
    at = 0
    while at < len(data):
        (size,) = struct.unpack_from('<i', data, at)
        yield data[at + 4:at + 4 + size]
        at += size + 8


def plot3d_blocks(grid, q):
    g = records(grid)
    count = struct.unpack('<i', next(g))[0]
    dims = struct.unpack('<%di' % (3 * count), next(g))
    r = records(q)
    next(r)
    next(r)
    blocks = []
    for b in range(count):
        ni, nj, nk = dims[3 * b:3 * b + 3]
        n = ni * nj * nk
        xyz = np.frombuffer(next(g), '<f8').reshape(3, nk, nj, ni)
        next(r)  # Mach, alpha, Reynolds number, time
        rho, ru, rv, rw, e = np.frombuffer(next(r), '<f8').reshape(5, n)
        p = (GAMMA - 1.0) * (e - 0.5 * (ru * ru + rv * rv + rw * rw) / rho)
        blocks.append((np.moveaxis(xyz, 0, -1), p.reshape(nk, nj, ni)))
    return blocks


def cgns_blocks(path):
    import h5py
    blocks = []
    with h5py.File(path, 'r') as f:
        def is_zone(node):
            return isinstance(node, h5py.Group) and 'GridCoordinates' in node
        base = next(v for v in f.values() if isinstance(v, h5py.Group) and any(is_zone(z) for z in v.values()))
        for name in sorted(base.keys()):
            zone = base[name]
            if not isinstance(zone, h5py.Group) or 'GridCoordinates' not in zone:
                continue
            # Arrays are stored with the I index fastest, as (K, J, I).
            xyz = np.stack([zone['GridCoordinates'][c][' data'][()] for c in
                            ('CoordinateX', 'CoordinateY', 'CoordinateZ')], axis=-1)
            p = zone['FlowSolution']['Pressure'][' data'][()]
            blocks.append((xyz, p))
    return blocks


def wall_force(xyz, p, reference, pivot):
    """xyz (K, J, I, 3), p (K, J, I): the force on the J = 1 layer of p less
    the reference, and its moment about the pivot."""
    w, f = xyz[:, 0, :, :], xyz[:, 1, :, :]
    pw = p[:, 0, :]
    p0, p1, p2, p3 = w[:-1, :-1], w[:-1, 1:], w[1:, 1:], w[1:, :-1]
    area = 0.5 * (np.linalg.norm(np.cross(p1 - p0, p2 - p0), axis=-1)
                  + np.linalg.norm(np.cross(p2 - p0, p3 - p0), axis=-1))
    n = np.cross(p2 - p0, p3 - p1)
    n /= np.linalg.norm(n, axis=-1)[..., None]
    centre = 0.25 * (p0 + p1 + p2 + p3)
    fluid = 0.25 * (f[:-1, :-1] + f[:-1, 1:] + f[1:, 1:] + f[1:, :-1])
    towards_fluid = np.einsum('...c,...c->...', n, fluid - centre) > 0.0
    n[towards_fluid] *= -1.0
    pressure = 0.25 * (pw[:-1, :-1] + pw[:-1, 1:] + pw[1:, 1:] + pw[1:, :-1]) - reference
    faces = (pressure * area)[..., None] * n
    force = np.sum(faces, axis=(0, 1))
    moment = np.sum(np.cross(centre - pivot, faces), axis=(0, 1))
    return {'force': force.tolist(), 'moment': moment.tolist(), 'area': float(area.sum())}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('kind', choices=('plot3d', 'cgns'))
    parser.add_argument('files', nargs='+')
    parser.add_argument('--reference', type=float, default=0.0)
    parser.add_argument('--pivot', default='0,0,0')
    args = parser.parse_args()
    pivot = np.array([float(v) for v in args.pivot.split(',')])
    blocks = plot3d_blocks(*args.files) if args.kind == 'plot3d' else cgns_blocks(*args.files)
    print(json.dumps([wall_force(xyz, p, args.reference, pivot) for xyz, p in blocks]))


if __name__ == '__main__':
    main()
