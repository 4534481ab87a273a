#!/usr/bin/python3
"""Writes Plot3D grid and solution files in every layout the file-type
detector knows, plus StarCD vertex files and malformed inputs, into the
folder given as the only argument, with manifest.json describing each file:
the type detection must give, the layout descriptor it must store and the
block dimensions. Values are analytic (x = i/2 + block, y = j/4, z = k/8)."""

import json
import os
import struct
import sys

out = sys.argv[1]
os.makedirs(out, exist_ok=True)
manifest = []


def block_dims(n_blocks, is3d):
    if is3d:
        return [(3 + b, 2 + b, 2) for b in range(n_blocks)]
    return [(3 + b, 4, 1) for b in range(n_blocks)]


class Writer:
    def __init__(self, order, int_size, real_size, marker):
        self.order = order          # '<' or '>'
        self.int_fmt = 'i' if int_size == 4 else 'q'
        self.real_fmt = 'f' if real_size == 4 else 'd'
        self.marker_fmt = {0: None, 4: 'i', 8: 'q'}[marker]
        self.data = bytearray()

    def ints(self, values):
        return struct.pack(self.order + self.int_fmt * len(values), *values)

    def reals(self, values):
        return struct.pack(self.order + self.real_fmt * len(values), *values)

    def record(self, payload):
        if self.marker_fmt:
            m = struct.pack(self.order + self.marker_fmt, len(payload))
            self.data += m + payload + m
        else:
            self.data += payload


def coordinates(dims, block, ndims):
    i_n, j_n, k_n = dims
    pts = [(i, j, k) for k in range(k_n) for j in range(j_n) for i in range(i_n)]
    xs = [i * 0.5 + block for (i, j, k) in pts]
    ys = [j * 0.25 for (i, j, k) in pts]
    zs = [k * 0.125 for (i, j, k) in pts]
    return [xs, ys, zs][:ndims], len(pts)


def grid_bytes(w, dims, multi, is3d, iblank):
    ndims = 3 if is3d else 2
    if multi:
        w.record(w.ints([len(dims)]))
    w.record(w.ints([v for d in dims for v in d[:ndims]]))
    for b, d in enumerate(dims):
        coords, npts = coordinates(d, b, ndims)
        payload = b''.join(w.reals(c) for c in coords)
        if iblank:
            payload += w.ints([1] * npts)
        w.record(payload)
    return bytes(w.data)


def ascii_grid(dims, multi, is3d):
    ndims = 3 if is3d else 2
    lines = []
    if multi:
        lines.append(str(len(dims)))
    for d in dims:
        lines.append(' '.join(str(v) for v in d[:ndims]))
    for b, d in enumerate(dims):
        coords, _ = coordinates(d, b, ndims)
        for c in coords:
            lines.append(' '.join(repr(v) for v in c))
    return ('\n'.join(lines) + '\n').encode()


def write(name, data):
    with open(os.path.join(out, name), 'wb') as f:
        f.write(data)


def descriptor(int_size, real_size, marker, swap, multi, is3d, iblank):
    return {'valid': 1, 'ascii': 0, 'byteSwap': swap, 'intSize': int_size, 'realSize': real_size,
            'recordMarkerSize': marker, 'multiBlock': int(multi), 'is3D': int(is3d), 'iblank': int(iblank)}


machine = '<' if sys.byteorder == 'little' else '>'

# Grid files: type = group base + index; index 0-3 double (multi unf, single unf,
# multi bin, single bin), 4-7 the same in single precision.
for is3d in (True, False):
    for iblank in (False, True):
        base = {(True, False): 2, (False, False): 14, (True, True): 26, (False, True): 34}[(is3d, iblank)]
        for real_size in (8, 4):
            for multi in (True, False):
                for encoding in ('bin', 'unf4', 'unf8'):
                    for int_size in (4, 8):
                        for order in ('<', '>'):
                            marker = {'bin': 0, 'unf4': 4, 'unf8': 8}[encoding]
                            index = (0 if real_size == 8 else 4) + (0 if multi else 1) + (2 if marker == 0 else 0)
                            dims = block_dims(3 if multi else 1, is3d)
                            w = Writer(order, int_size, real_size, marker)
                            data = grid_bytes(w, dims, multi, is3d, iblank)
                            name = 'grid_%s_%s_%s_%s_r%d_i%d_%s.x' % (
                                '3d' if is3d else '2d', 'iblank' if iblank else 'plain',
                                'multi' if multi else 'single', encoding, real_size, int_size,
                                'le' if order == '<' else 'be')
                            write(name, data)
                            expected_type = base + index
                            fmt = descriptor(int_size, real_size, marker, int(order != machine), multi, is3d, iblank)
                            if not is3d and iblank and real_size == 4 and int_size == 8:
                                # Two single reals and an 8-byte iblank per point take the
                                # bytes of two doubles: the lower type, 2D double without
                                # iblank, wins.
                                expected_type = 14 + index - 4
                                fmt = descriptor(int_size, 8, marker, int(order != machine), multi, is3d, False)
                            manifest.append({'file': name, 'family': 'grid', 'type': expected_type,
                                             'format': fmt, 'dims': [list(d) for d in dims]})

# ASCII grids: typed 10/11 (3D) and 22/23 (2D) whatever their precision.
for is3d in (True, False):
    for multi in (True, False):
        dims = block_dims(2 if multi else 1, is3d)
        name = 'grid_%s_%s_ascii.x' % ('3d' if is3d else '2d', 'multi' if multi else 'single')
        write(name, ascii_grid(dims, multi, is3d))
        manifest.append({'file': name, 'family': 'grid',
                         'type': (10 if is3d else 22) + (0 if multi else 1), 'format': None,
                         'dims': [list(d) for d in dims]})

# Solution files: type = 49 + 32 x 2D + 16 x single + 4 x kind + variant.
KINDS = ('q', 'f', 'b', 'g')


def solution_bytes(w, dims, multi, is3d, kind):
    ndims = 3 if is3d else 2
    nvars = {'q': 5 if is3d else 4, 'f': 2, 'b': ndims, 'g': ndims}[kind]
    if multi:
        w.record(w.ints([len(dims)]))
    header = []
    for d in dims:
        header += list(d[:ndims]) + ([nvars] if kind == 'f' else [])
    w.record(w.ints(header))
    for b, d in enumerate(dims):
        npts = d[0] * d[1] * d[2]
        if kind == 'q':
            w.record(w.reals([0.5, 2.0, 1.0e6, 0.0]))
        values = [float(v % 7) for v in range(npts * nvars)]
        payload = w.reals(values)
        if kind == 'b':
            payload += w.ints([1] * npts)
        w.record(payload)
    return bytes(w.data)


for is3d in (True, False):
    for real_size in (8, 4):
        for kind_index, kind in enumerate(KINDS):
            for variant in range(4):
                multi = variant in (0, 2)
                marker = 4 if variant in (0, 1) else 0
                for order in ('<', '>'):
                    dims = block_dims(2 if multi else 1, is3d)
                    w = Writer(order, 4, real_size, marker)
                    data = solution_bytes(w, dims, multi, is3d, kind)
                    t = 49 + 32 * (0 if is3d else 1) + 16 * (0 if real_size == 8 else 1) + 4 * kind_index + variant
                    name = 'solution_%d_%s.%s' % (t, 'le' if order == '<' else 'be', kind)
                    write(name, data)
                    manifest.append({'file': name, 'family': 'solution', 'type': t,
                                     'format': descriptor(4, real_size, marker, int(order != machine), multi,
                                                          is3d, kind == 'b'),
                                     'dims': [list(d) for d in dims]})

# A big-endian single-block 3D single-precision Q file (type 68) padded with
# zero bytes to a 512-byte boundary, as files copied through block-based
# tools arrive; the same file with other endings must be refused.
padded_q = solution_bytes(Writer('>', 4, 4, 0), block_dims(1, True), False, True, 'q')
pad = -len(padded_q) % 512
assert pad > 1
write('padded_68_be.q', padded_q + b'\0' * pad)
manifest.append({'file': 'padded_68_be.q', 'family': 'solution', 'type': 68,
                 'format': descriptor(4, 4, 0, int('>' != machine), False, True, False),
                 'dims': [list(d) for d in block_dims(1, True)]})

# StarCD vertex files: fixed-width lines, first token "1".
def starcd(lines, width, crlf):
    body = bytearray()
    for n in range(1, lines + 1):
        text = '%9d %17.9e %17.9e %17.9e' % (n, n * 0.5, n * 0.25, n * 0.125)
        text = text.ljust(width - (2 if crlf else 1))[:width - (2 if crlf else 1)]
        body += text.encode() + (b'\r\n' if crlf else b'\n')
    return bytes(body)


for name, lines, width, crlf in (('vertex_lf.vrt', 100, 64, False), ('vertex_crlf.vrt', 100, 65, True),
                                 ('vertex_65lf.vrt', 100, 65, False),
                                 ('vertex_both_lf.vrt', 65, 64, False), ('vertex_both_crlf.vrt', 64, 65, True)):
    write(name, starcd(lines, width, crlf))
    manifest.append({'file': name, 'family': 'starcd', 'type': 45, 'format': None, 'dims': [[lines, 1, 1]]})

# Inputs every detector must refuse.
good = grid_bytes(Writer('<', 4, 4, 0), block_dims(3, True), True, True, False)
bad = {
    'bad_truncated.x': good[:-1],
    'bad_one_byte_more.x': good + b'\0',
    'bad_text.x': b'this is not a grid file\nat all\n',
    'bad_empty.x': b'',
    'bad_huge_block.x': struct.pack('<4i', 1, 32000, 32000, 32000) + b'\0' * 64,
    'bad_huge_count.x': struct.pack('<i', 10000) + b'\0' * 120,
    'bad_zero_count.x': struct.pack('<4i', 0, 2, 2, 2) + b'\0' * 96,
    'bad_count_10001.x': struct.pack('<i', 10001) + good[4:],
    'bad_dimension_32001.x': struct.pack('<4i', 1, 32001, 1, 1) + b'\0' * (32001 * 12),
    'bad_unformatted_markers.x': struct.pack('<iii', 8, 1, 4) + bytes(grid_bytes(Writer('<', 4, 4, 4),
                                                                               block_dims(1, True), False, True,
                                                                               False)),
    'bad_starcd_6501.vrt': starcd(100, 65, False) + b'\n',
    'bad_negative_dims.x': struct.pack('<3i', -3, -2, -2) + b'\0' * 144,
    'bad_padding_nonzero.q': padded_q + b'\0' * (pad - 1) + b'\1',
    'bad_padding_short_of_boundary.q': padded_q + b'\0' * (pad - 1),
    'bad_padding_past_a_block.q': padded_q + b'\0' * (pad + 512),
}
for name, data in bad.items():
    write(name, data)
    manifest.append({'file': name, 'family': 'bad', 'type': 0, 'format': None, 'dims': []})

# A function file declaring 101 variables per point.
w = Writer('<', 4, 4, 0)
w.record(w.ints([2, 2, 2, 101]))
w.record(w.reals([0.0] * (8 * 101)))
write('bad_nvars_101.f', bytes(w.data))
manifest.append({'file': 'bad_nvars_101.f', 'family': 'bad', 'type': 0, 'format': None, 'dims': []})

with open(os.path.join(out, 'manifest.json'), 'w') as f:
    json.dump(manifest, f, indent=1)
