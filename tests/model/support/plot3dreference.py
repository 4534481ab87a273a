# Reads a Fortran-unformatted multi-block Plot3D grid (double, no blanking)
# from its byte layout and prints chosen points with index flips and a 4x4
# row-major matrix applied, one "x y z" line per request.
# usage: plot3dreference.py FILE "m00 ... m33" "flipI flipJ flipK" "block i j k" ...
import struct
import sys

import numpy as np

data = open(sys.argv[1], 'rb').read()
records = []
pos = 0
while pos < len(data):
    (n,) = struct.unpack('<i', data[pos:pos + 4])
    records.append(data[pos + 4:pos + 4 + n])
    pos += n + 8
(blocks,) = struct.unpack('<i', records[0])
dims = np.frombuffer(records[1], dtype='<i4').reshape(blocks, 3)
matrix = np.array([float(v) for v in sys.argv[2].split()]).reshape(4, 4)
flips = [int(v) for v in sys.argv[3].split()]
for request in sys.argv[4:]:
    b, i, j, k = (int(v) for v in request.split())
    ni, nj, nk = dims[b]
    coords = np.frombuffer(records[2 + b], dtype='<f8').reshape(3, nk, nj, ni)
    if flips[0]:
        i = ni + 1 - i
    if flips[1]:
        j = nj + 1 - j
    if flips[2]:
        k = nk + 1 - k
    p = np.append(coords[:, k - 1, j - 1, i - 1], 1.0)
    q = matrix @ p
    print('%.17g %.17g %.17g' % (q[0], q[1], q[2]))
