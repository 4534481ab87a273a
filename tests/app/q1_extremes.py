#!/usr/bin/python3
"""Reads a multi-block Plot3D grid and Q file (Fortran unformatted records,
little-endian, doubles, 3D) with numpy and prints, as JSON, where the first
Q variable is smallest and largest: block, zero-based i, j, k, the node's
coordinates and the value. Ties go to the earlier block, then to the earlier
node in file order.

    q1_extremes.py GRID QFILE
"""

import json
import sys

import numpy


def records(path):
    data = open(path, 'rb').read()
    at = 0
    while at < len(data):
        size = int(numpy.frombuffer(data, '<i4', 1, at)[0])
        yield data[at + 4:at + 4 + size]
        at += size + 8


def blocks(path, q):
    r = records(path)
    count = int(numpy.frombuffer(next(r), '<i4')[0])
    dims = numpy.frombuffer(next(r), '<i4').reshape(count, 3)
    for b in range(count):
        if q:
            next(r)   # Mach, angle of attack, Reynolds number, time
        n = int(numpy.prod(dims[b]))
        values = numpy.frombuffer(next(r), '<f8')
        yield dims[b], values.reshape(-1, n)


def main():
    grid, q = sys.argv[1], sys.argv[2]
    best = {}
    for b, ((dims, xyz), (_, flow)) in enumerate(zip(blocks(grid, False), blocks(q, True))):
        q1 = flow[0]
        for name, at in (('min', int(numpy.argmin(q1))), ('max', int(numpy.argmax(q1)))):
            value = float(q1[at])
            if name in best and not (value < best[name]['value'] if name == 'min' else value > best[name]['value']):
                continue
            i, j, k = at % dims[0], (at // dims[0]) % dims[1], at // (dims[0] * dims[1])
            best[name] = {'block': b, 'ijk': [int(i), int(j), int(k)],
                          'xyz': [float(xyz[0][at]), float(xyz[1][at]), float(xyz[2][at])], 'value': value}
    print(json.dumps(best))


if __name__ == '__main__':
    main()
