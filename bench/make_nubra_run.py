#!/usr/bin/env python3
"""Writes the Nubra run directories of the run-file benchmark.

    make_nubra_run.py flags FOLDER --zones Z --cells N --codes S:A,S:A,...
        Z zones of N^3 cells: err.f (little-endian Fortran-unformatted
        function file, one 64-bit flag word per cell), err.nam naming it
        "Orvel.Err", and a global log declaring it per zone. Each cell has
        one of the listed flags (bit start S, width A, value 1) with
        probability 1/100, else the word 0; seeded, so both sides read the
        same words.
    make_nubra_run.py steps FOLDER --zones Z --steps T
        Z zones of 2 x 2 x 2 nodes over T steps: out-<step>.xyz, .q and .f
        (with its .nam) per step, hard links of one file each, and a global
        log declaring them.
    make_nubra_run.py log FILE --rows R --columns C
        A column log of R rows and C columns after its header.
"""
import argparse
import os
import struct

import numpy as np


def record(data):
    return struct.pack('<i', len(data)) + data + struct.pack('<i', len(data))


def flags(args):
    os.makedirs(args.folder, exist_ok=True)
    n = args.cells
    codes = [tuple(int(x) for x in c.split(':')) for c in args.codes.split(',')]
    rng = np.random.default_rng(12345)
    with open(os.path.join(args.folder, 'err.f'), 'wb') as out:
        out.write(record(struct.pack('<i', args.zones)))
        out.write(record(b''.join(struct.pack('<4i', n, n, n, 1) for _ in range(args.zones))))
        for _ in range(args.zones):
            words = np.zeros(n * n * n, dtype='<i8')
            marked = np.flatnonzero(rng.random(n * n * n) < 0.01)
            which = rng.integers(0, len(codes), size=len(marked))
            starts = np.array([c[0] for c in codes], dtype=np.int64)[which]
            words[marked] = np.left_shift(np.int64(1), starts)
            out.write(record(words.tobytes()))
    with open(os.path.join(args.folder, 'err.nam'), 'w') as out:
        out.write('Orvel.Err\n')
    zones = ''.join('#   zone: z%d ; I=1,%d ; J=1,%d ; K=1,%d\n' % (z, n, n, n) for z in range(args.zones))
    with open(os.path.join(args.folder, 'global.log'), 'w') as out:
        out.write(' Nubra global log\n###### Out ######\n# p3d:err ; cell ; do ; x ; y ; start:end:100\n'
                  + zones + '#############\n')


def steps(args):
    os.makedirs(args.folder, exist_ok=True)
    z = args.zones
    dims = b''.join(struct.pack('<3i', 2, 2, 2) for _ in range(z))
    grid = record(struct.pack('<i', z)) + record(dims)
    q = record(struct.pack('<i', z)) + record(dims)
    f = record(struct.pack('<i', z)) + record(b''.join(struct.pack('<4i', 2, 2, 2, 1) for _ in range(z)))
    for b in range(z):
        grid += record(struct.pack('<24d', *([float(b)] * 24)))
        q += record(struct.pack('<4d', 0.5, 2.0, 1e6, 0.0)) + record(struct.pack('<40d', *([1.0] * 40)))
        f += record(struct.pack('<8d', *([2.0] * 8)))
    sources = {}
    for ext, data in (('xyz', grid), ('q', q), ('f', f), ('nam', b'Mach\n')):
        path = os.path.join(args.folder, 'source.' + ext + '.bin')
        with open(path, 'wb') as out:
            out.write(data)
        sources[ext] = path
    for step in range(1, args.steps + 1):
        for ext, path in sources.items():
            target = os.path.join(args.folder, 'out-%06d.%s' % (100 * step, ext))
            if not os.path.exists(target):
                os.link(path, target)
    for path in sources.values():
        os.remove(path)
    zones = ''.join('#   zone: z%d ; I=1,2 ; J=1,2 ; K=1,2\n' % b for b in range(z))
    with open(os.path.join(args.folder, 'global.log'), 'w') as out:
        out.write(' Nubra global log\n###### Out ######\n# p3d:out ; node ; do ; x ; y ; start:end:100\n'
                  + zones + '#############\n')


def log(args):
    c = args.columns
    rng = np.random.default_rng(7)
    with open(args.file, 'w') as out:
        # Twelve characters a column hold every value, the step up to 10^6.
        out.write('#! solver log\n# ' + ' '.join('C%-11d' % i for i in range(c)) + '\n#\n#\n')
        out.write('# ' + ' '.join('-' * 12 for _ in range(c)) + '\n')
        block = 10000
        for start in range(0, args.rows, block):
            rows = min(block, args.rows - start)
            values = rng.random((rows, c)) * 1000.0
            values[:, 0] = np.arange(start + 1, start + rows + 1)
            lines = ['  ' + ' '.join('%-12.4f' % v for v in row) for row in values]
            out.write('\n'.join(lines) + '\n')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('kind', choices=['flags', 'steps', 'log'])
    parser.add_argument('folder')
    parser.add_argument('--zones', type=int, default=4)
    parser.add_argument('--cells', type=int, default=200)
    parser.add_argument('--codes', default='')
    parser.add_argument('--steps', type=int, default=2000)
    parser.add_argument('--rows', type=int, default=1000000)
    parser.add_argument('--columns', type=int, default=20)
    args = parser.parse_args()
    if args.kind == 'log':
        args.file = args.folder
        log(args)
    else:
        {'flags': flags, 'steps': steps}[args.kind](args)


if __name__ == '__main__':
    main()
