#!/usr/bin/python3
"""Copies a Plot3D case with the I index of every block reversed: the same
grid and flow, its blocks of the other handedness.

    mirror_plot3d_i.py FROM TO

FROM holds sample.x (grid), sample.q (Q file) and sample.f (function file),
Fortran unformatted, little-endian, doubles, several blocks; every other file
(names, boundaries, whose ranges span all of I) is copied as it is.
"""
import os
import shutil
import struct
import sys

import numpy as np


def records(path):
    data = open(path, 'rb').read()
    at = 0
    out = []
    while at < len(data):
        (size,) = struct.unpack_from('<i', data, at)
        out.append(data[at + 4:at + 4 + size])
        at += size + 8
    return out


def record(payload):
    return struct.pack('<i', len(payload)) + payload + struct.pack('<i', len(payload))


def flipped(payload, dims):
    """A record of whole arrays over a block's nodes, I reversed."""
    ni, nj, nk = dims
    values = np.frombuffer(payload, '<f8').reshape(-1, nk, nj, ni)
    return np.ascontiguousarray(values[..., ::-1]).tobytes()


def mirror(source, target, name, per_block_header, dims_per_block):
    rs = records(source)
    count = struct.unpack('<i', rs[0])[0]
    ints = struct.unpack('<%di' % (len(rs[1]) // 4), rs[1])
    dims = [ints[dims_per_block * b:dims_per_block * b + 3] for b in range(count)]
    out = record(rs[0]) + record(rs[1])
    at = 2
    for b in range(count):
        for _ in range(per_block_header):
            out += record(rs[at])
            at += 1
        out += record(flipped(rs[at], dims[b]))
        at += 1
    with open(target, 'wb') as f:
        f.write(out)


def main():
    src, dst = sys.argv[1], sys.argv[2]
    os.makedirs(dst, exist_ok=True)
    for name in os.listdir(src):
        path = os.path.join(src, name)
        if name.endswith('.x'):
            mirror(path, os.path.join(dst, name), name, 0, 3)
        elif name.endswith('.q'):
            mirror(path, os.path.join(dst, name), name, 1, 3)
        elif name.endswith('.f'):
            mirror(path, os.path.join(dst, name), name, 0, 4)
        elif os.path.isfile(path) and not name.endswith('.orvel'):
            shutil.copy(path, os.path.join(dst, name))


if __name__ == '__main__':
    main()
