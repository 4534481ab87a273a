#!/usr/bin/env python3
"""Writes a small Nubra run directory: little-endian Fortran-unformatted
multi-block Plot3D grids, Q and function files in double precision, names
files (one with Windows line ends), and the global log declaring them.

Zones: wing (3 x 2 x 2 nodes) and tail (2 x 2 x 2). Values follow formulas
the test recomputes: grid x = i + 10 b, y = j, z = k (0-based node indices,
block b); Q variable v = 100 b + 10 v + i + 0.5 j + 0.25 k + step / 1000;
function variable v = 1000 + 100 v + i + step / 1000. The error column of
"err" holds flag words, as 64-bit integers in the slots of the doubles:
cell 1 bits 14 and 28, cell 2 bit 30 and the low bits 1, cell 3 the low
bits 1 only.

With the second argument "analysis" the global log also declares the two
zones on out.xyz with their conditions (a wall on the wing's top face, an
outlet below, a symmetry on the tail), as a run writes it, and the wing
gets a text force polygon file: a directory to open for analysis. With
"series" it is such a directory holding only a run of six steps, 100 to
600, each with its grid and Q file.
"""
import os
import struct
import sys

WING = (3, 2, 2)
TAIL = (2, 2, 2)


def record(data):
    return struct.pack('<i', len(data)) + data + struct.pack('<i', len(data))


def cells(dims):
    ni, nj, nk = dims
    return [(i, j, k) for k in range(nk) for j in range(nj) for i in range(ni)]


def grid(blocks):
    out = record(struct.pack('<i', len(blocks)))
    out += record(b''.join(struct.pack('<3i', *d) for d in blocks))
    for b, d in enumerate(blocks):
        ijk = cells(d)
        values = [i + 10.0 * b for i, j, k in ijk] + [float(j) for i, j, k in ijk] + [float(k) for i, j, k in ijk]
        out += record(struct.pack('<%dd' % len(values), *values))
    return out


def q_value(b, v, i, j, k, step):
    return 100.0 * b + 10.0 * v + i + 0.5 * j + 0.25 * k + step / 1000.0


def qfile(blocks, step):
    out = record(struct.pack('<i', len(blocks)))
    out += record(b''.join(struct.pack('<3i', *d) for d in blocks))
    for b, d in enumerate(blocks):
        out += record(struct.pack('<4d', 0.5, 2.0, 1e6, float(step)))
        values = [q_value(b, v, i, j, k, step) for v in range(5) for i, j, k in cells(d)]
        out += record(struct.pack('<%dd' % len(values), *values))
    return out


def function_file(blocks, columns):
    """columns: per variable a function (block, i, j, k) -> value."""
    out = record(struct.pack('<i', len(blocks)))
    out += record(b''.join(struct.pack('<4i', *(d + (len(columns),))) for d in blocks))
    for b, d in enumerate(blocks):
        values = [f(b, i, j, k) for f in columns for i, j, k in cells(d)]
        # Flag words (Python ints) fill their 8-byte slots as integers.
        out += record(b''.join(struct.pack('<q' if isinstance(v, int) else '<d', v) for v in values))
    return out


def function_column(v, step):
    return lambda b, i, j, k: 1000.0 + 100.0 * v + i + step / 1000.0


FLAGS = [(1 << 14) | (1 << 28), (1 << 30) | 1, 1]

GLOBAL_LOG = """ Nubra global log
###### Out ######
# p3d:out ; node ; do ; x ; y ; start:end:100
#   zone: wing ; I=1,3 ; J=1,2 ; K=1,2
#   zone: tail ; I=1,2 ; J=1,2 ; K=1,2
#   zone: nowhere ; I=1,2 ; J=1,2 ; K=1,2
# p3d:sep ; node ; do ; x ; y ; start:end:100
#   zone: wing ; I=1,3 ; J=1,2 ; K=1,2
#   contain: a, b ; separated
# p3d:err ; cell ; do ; x ; y ; start:end:100
#   zone: wing ; I=1,3 ; J=1,1 ; K=1,1
#############
"""

ZONES = """#### boundary conditions and grid topology ####
# zone wing
# grid file: out.xyz:1
# zone size: 3 x 2 x 2
# Kmax; i=1,3; noslip
# Kmin; i=1,3; outlet
# zone tail
# grid file: out.xyz:2
# zone size: 2 x 2 x 2
# Imin; j=1,2; symmetry
#############
######## Tolerances #######
#############
"""

POLYGONS = "#t\n[0.2,0.2,1]\n[0.8,0.2,1]\n[0.5,0.8,1]\n"


def main(folder, analysis=False, series=False):
    os.makedirs(folder, exist_ok=True)

    def write(name, data):
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(data)

    both = [WING, TAIL]
    if series:
        body = GLOBAL_LOG.split('\n', 1)[1]
        write('global.log', (ZONES + body + "##### Execution #####\n     1   1.0e+00\n").encode())
        for step in range(100, 700, 100):
            write('out-%06d.xyz' % step, grid(both))
            write('out-%06d.q' % step, qfile(both, step))
        return

    if analysis:
        body = GLOBAL_LOG.split('\n', 1)[1]
        write('global.log', (ZONES + body + "##### Execution #####\n     1   1.0e+00\n").encode())
        write('wing.force.fmt', POLYGONS.encode())
    else:
        write('global.log', GLOBAL_LOG.encode())
    write('out-000100.xyz', grid(both))
    write('out-000100.q', qfile(both, 100))
    write('out-000200.xyz', grid(both))
    write('out.xyz', grid(both))
    write('outside.q', qfile(both, 0))
    write('out-a-12.q', qfile(both, 12))
    write('out-a-12.nam', b'Mach\n')
    write('out-a-12.f', function_file(both, [function_column(0, 12)]))
    write('out-000300.xyz', grid([WING]))              # fewer blocks than zones
    write('out-000400.xyz', grid(both)[:6])            # still being written
    write('out-000500.xyz', grid([(4, 2, 2), TAIL]))   # other dimensions
    write('DOVIDEZ-out-000100.q', qfile(both, 100))
    write('sep-a-000100.nam', b'Cp\n')
    write('sep-a-000100.f', function_file([WING], [function_column(0, 100)]))
    write('sep-000100.nam', b'Bad\n')
    write('sep-000100.f', function_file([WING], [function_column(0, 100)]))
    write('err.nam', b'Pressure\r\nOrvel.Err\r\n')
    write('err.f', function_file([(3, 1, 1)], [function_column(0, 0), lambda b, i, j, k: FLAGS[i]]))


if __name__ == '__main__':
    mode = sys.argv[2] if len(sys.argv) > 2 else ''
    main(sys.argv[1], mode in ('analysis', 'series'), mode == 'series')
