#!/usr/bin/env python3
"""Writes zone load files into the folder given: native byte order, 8-byte
words (marker 1, ni, nj, nk, four reserved words), then the fields, each
ni*nj*nk doubles with I fastest. Point (i, j, k), 1-based, of field f holds
1000000 f + 10000 k + 100 j + i.

Sound files: five (5^3, 2 fields), fivesingle (5^3, 1 field), one (3^3, 1 field), four (4^3, 1 field),
ten (10 x 5 x 5, 2 fields), flat (2 x 5 x 5, 1 field). Damaged ones:
truncated header, bad marker, zero size, a size remainder, a field cut
short, 1000 fields, a product of sizes that overflows 64 bits, and sizes far
beyond the file.
"""
import os
import struct
import sys


def value(f, i, j, k):
    return 1000000.0 * f + 10000.0 * k + 100.0 * j + i


def header(ni, nj, nk, marker=1):
    return struct.pack('=8q', marker, ni, nj, nk, 0, 0, 0, 0)


def fields(ni, nj, nk, count):
    out = b''
    for f in range(count):
        values = [value(f, i, j, k) for k in range(1, nk + 1) for j in range(1, nj + 1) for i in range(1, ni + 1)]
        out += struct.pack('=%dd' % len(values), *values)
    return out


def main(folder):
    files = {
        'five': header(5, 5, 5) + fields(5, 5, 5, 2),
        'fivesingle': header(5, 5, 5) + fields(5, 5, 5, 1),
        'one': header(3, 3, 3) + fields(3, 3, 3, 1),
        'four': header(4, 4, 4) + fields(4, 4, 4, 1),
        'ten': header(10, 5, 5) + fields(10, 5, 5, 2),
        'flat': header(2, 5, 5) + fields(2, 5, 5, 1),
        'truncated': header(5, 5, 5)[:40],
        'marker': header(3, 3, 3, marker=2) + fields(3, 3, 3, 1),
        'zero': header(3, 0, 3) + fields(3, 1, 3, 1),
        'remainder': header(3, 3, 3) + fields(3, 3, 3, 1) + struct.pack('=d', 1.0),
        'short': header(3, 3, 3) + fields(3, 3, 3, 1)[:-8],
        'headeronly': header(3, 3, 3),
        'thousand': header(1, 1, 1) + fields(1, 1, 1, 1000),
        'overflow': header(3000000, 3000000, 3000000) + struct.pack('=d', 0.0),
        'huge': header(100000, 100000, 100000) + fields(2, 2, 2, 1),
    }
    for name, data in files.items():
        with open(os.path.join(folder, name + '.load'), 'wb') as out:
            out.write(data)


if __name__ == '__main__':
    main(sys.argv[1])
