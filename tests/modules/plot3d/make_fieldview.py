#!/usr/bin/python3
"""Writes the fixtures of the Plot3D probe and FieldView import tests into the
folder given as the only argument:

probes/   Plot3D files for the file probes: numbered series, a grid of known
          block sizes, function files with and without a ".nam" file.
fv/       curved multi-block grids in many layouts (both byte orders, single
          and double precision, no/4-byte/8-byte record markers, 2D, ASCII),
          one FieldView restart set (.dat .map .gvc .vct .crd .cmp .stl), and
          seeds.json: for every grid the X, Y, Z of each seed of the restart
          set's first rake, interpolated here on their own from the values as
          stored (null where the seed cannot be placed).
pairs/    two grid/Q pairs of one block each (left.x/left.q 4x3x2,
          right.x/right.q 3x3x2) and one boundary file both.fvbnd whose
          patches name grids 1, 2 and the missing grid 3.
wing/     wing.x (two blocks) and wing.q."""

import json
import math
import os
import struct
import sys

out = sys.argv[1]


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data if isinstance(data, bytes) else data.encode())


class Writer:
    def __init__(self, order='<', real='d', marker=4):
        self.order, self.real = order, real
        self.marker = {0: None, 4: 'i', 8: 'q'}[marker]
        self.data = bytearray()

    def record(self, payload):
        if self.marker:
            m = struct.pack(self.order + self.marker, len(payload))
            self.data += m + payload + m
        else:
            self.data += payload

    def ints(self, values):
        return struct.pack(self.order + 'i' * len(values), *values)

    def reals(self, values):
        return struct.pack(self.order + self.real * len(values), *values)


# ---- Plot3D probe files --------------------------------------------------

def q_file(dims):
    w = Writer()
    w.record(w.ints([len(dims)]))
    w.record(w.ints([v for d in dims for v in d]))
    for d in dims:
        n = d[0] * d[1] * d[2]
        w.record(w.reals([0.5, 2.0, 1.0e6, 0.0]))
        w.record(w.reals([float(v % 5) for v in range(5 * n)]))
    return bytes(w.data)


def f_file(dims, nvars):
    w = Writer()
    w.record(w.ints([len(dims)]))
    w.record(w.ints([v for d in dims for v in list(d) + [nvars]]))
    for d in dims:
        n = d[0] * d[1] * d[2]
        w.record(w.reals([float(v % 3) for v in range(nvars * n)]))
    return bytes(w.data)


def grid_file(dims):
    w = Writer()
    w.record(w.ints([len(dims)]))
    w.record(w.ints([v for d in dims for v in d]))
    for d in dims:
        n = d[0] * d[1] * d[2]
        w.record(w.reals([float(v) for v in range(3 * n)]))
    return bytes(w.data)


probes = os.path.join(out, 'probes')
small_q = q_file([(3, 2, 2), (2, 2, 2)])
for name in ('run0001.q', 'run0002.q', 'run0003.q'):
    write(os.path.join(probes, 'series', name), small_q)
write(os.path.join(probes, 'alone', 'run0001.q'), small_q)
for name in ('flow1.q', 'flow2.q', 'flow10.q', 'FLOW3.q', 'flow_a.q', 'flow-3.q', 'flow001.q', 'flow4.x'):
    write(os.path.join(probes, 'flow', name), small_q)
# A folder named like a member.
os.makedirs(os.path.join(probes, 'flow', 'flow7.q'), exist_ok=True)
for name in ('0005.q', '0007.q', '12.q', 'x.q', '3a.q'):
    write(os.path.join(probes, 'zero', name), small_q)
for name in ('.run1.q', '.run2.q', 'run3.q'):
    write(os.path.join(probes, 'hidden', name), small_q)
write(os.path.join(probes, 'grid', 'wing.x'), grid_file([(10, 20, 30), (5, 5, 5)]))
write(os.path.join(probes, 'grid', 'grid0001.q'), small_q)
write(os.path.join(probes, 'func', 'wing.f'), f_file([(3, 2, 2)], 4))
write(os.path.join(probes, 'func', 'wing.nam'), 'p\nT\n')
write(os.path.join(probes, 'func', 'three.f'), f_file([(3, 2, 2), (2, 2, 2)], 3))
write(os.path.join(probes, 'func', 'many.f'), f_file([(2, 2, 2)], 2))
write(os.path.join(probes, 'func', 'many.nam'), 'first\n\nthird\nfourth\n')
write(os.path.join(probes, 'func', 'text.f'), 'not a function file\n')

# ---- Import sets ------------------------------------------------------------

pairs = os.path.join(out, 'pairs')
write(os.path.join(pairs, 'left.x'), grid_file([(4, 3, 2)]))
write(os.path.join(pairs, 'left.q'), q_file([(4, 3, 2)]))
write(os.path.join(pairs, 'right.x'), grid_file([(3, 3, 2)]))
write(os.path.join(pairs, 'right.q'), q_file([(3, 3, 2)]))
write(os.path.join(pairs, 'both.fvbnd'), '\n'.join([
    'FVBND 1 4',
    'Wall',
    'Inlet',
    'BOUNDARIES',
    '1 1 1 1 1 $ 1 $ F 1',      # grid 1, I min
    '1 1 1 $ 1 $ 2 2 F 1',      # grid 1, K max
    '2 2 1 $ 1 1 1 $ F 1',      # grid 2, J min
    '1 3 1 1 1 $ 1 $ F 1',      # grid 3 does not exist
    '2 3 1 $ 1 1 1 $ F 1',
    '']))
wing = os.path.join(out, 'wing')
write(os.path.join(wing, 'wing.x'), grid_file([(4, 3, 2), (3, 3, 3)]))
write(os.path.join(wing, 'wing.q'), q_file([(4, 3, 2), (3, 3, 3)]))

# ---- Curved grids and the restart set -------------------------------------

fv = os.path.join(out, 'fv')
DIMS3 = [(4, 3, 3), (5, 4, 2), (3, 3, 3)]
DIMS2 = [(4, 3, 1), (5, 4, 1)]


def point(i, j, k, b):
    """A curved point of block b at 0-based indices."""
    x = 1.5 * i + 0.3 * math.sin(0.7 * j + 0.2 * k) + 10.0 * b
    y = 0.8 * j + 0.25 * math.cos(0.9 * i) * (k + 1) - 3.0 * b
    z = 0.6 * k + 0.1 * i * j + 0.5 * b
    return x, y, z


def stored(value, real):
    return struct.unpack(real, struct.pack(real, value))[0]


def block_arrays(d, b, ndims, real):
    pts = [(i, j, k) for k in range(d[2]) for j in range(d[1]) for i in range(d[0])]
    arrays = [[stored(point(i, j, k, b)[a], real) for (i, j, k) in pts] for a in range(ndims)]
    return arrays


def binary_grid(dims, ndims, order, real, marker):
    w = Writer(order, real, marker)
    w.record(w.ints([len(dims)]))
    w.record(w.ints([v for d in dims for v in d[:ndims]]))
    for b, d in enumerate(dims):
        payload = b''
        for arr in block_arrays(d, b, ndims, real):
            payload += w.reals(arr)
        w.record(payload)
    return bytes(w.data)


def ascii_grid(dims, ndims):
    lines = ['%d' % len(dims)]
    lines += [' '.join('%d' % v for v in d[:ndims]) for d in dims]
    for b, d in enumerate(dims):
        for arr in block_arrays(d, b, ndims, 'd'):
            lines += ['%.17g' % v for v in arr]
    return '\n'.join(lines) + '\n'


# Seeds of the first rake: block (1-based), I, J, K.
SEEDS = [(1, 2.5, 1.25, 2.75), (2, 1.0, 1.0, 1.0), (2, 5.0, 4.0, 2.0), (1, 0.5, 2.0, 1.5),
         (1, 9.0, 2.5, 7.0), (3, 2.2, 1.7, 1.1), (4, 1.0, 1.0, 1.0), (2, 3.5, -2.0, 1.5)]


def trilinear(arrays, d, seed, ndims):
    corners = []
    for s, v in zip(d, seed[1:]):
        if s == 1:
            corners.append((0, 0, 0.0))
            continue
        t = min(max(v - 1.0, 0.0), s - 1.0)
        lo = min(s - 2, int(t))
        corners.append((lo, lo + 1, t - lo))
    (i0, i1, wi), (j0, j1, wj), (k0, k1, wk) = corners
    result = []
    for a in range(3):
        if a >= ndims:
            result.append(0.0)
            continue
        arr = arrays[a]

        def at(i, j, k):
            return arr[i + d[0] * (j + d[1] * k)]

        def along_i(j, k):
            return (1 - wi) * at(i0, j, k) + wi * at(i1, j, k)

        def along_j(k):
            return (1 - wj) * along_i(j0, k) + wj * along_i(j1, k)
        result.append((1 - wk) * along_j(k0) + wk * along_j(k1))
    return result


expected = {}
variants = []
for order in ('<', '>'):
    for real in ('f', 'd'):
        for marker in (0, 4, 8):
            variants.append(('grid_3d_%s_%s_m%d.x' % ('le' if order == '<' else 'be', 'r4' if real == 'f' else 'r8',
                                                       marker), DIMS3, 3, order, real, marker))
variants.append(('grid_2d_le_r8_m4.x', DIMS2, 2, '<', 'd', 4))
variants.append(('grid_2d_be_r4_m0.x', DIMS2, 2, '>', 'f', 0))
for name, dims, ndims, order, real, marker in variants:
    write(os.path.join(fv, name), binary_grid(dims, ndims, order, real, marker))
variants.append(('grid_3d_ascii.x', DIMS3, 3, None, 'd', None))
write(os.path.join(fv, 'grid_3d_ascii.x'), ascii_grid(DIMS3, 3))
variants.append(('grid_2d_ascii.x', DIMS2, 2, None, 'd', None))
write(os.path.join(fv, 'grid_2d_ascii.x'), ascii_grid(DIMS2, 2))

for name, dims, ndims, order, real, marker in variants:
    values = []
    for seed in SEEDS:
        b = seed[0] - 1
        if b >= len(dims):
            values.append(None)
            continue
        arrays = block_arrays(dims[b], b, ndims, real)
        values.append(trilinear(arrays, dims[b], seed, ndims))
    expected[name] = values
# A grid file that is cut short inside its last block: seeds there stay.
full = binary_grid(DIMS3, 3, '<', 'd', 4)
write(os.path.join(fv, 'grid_truncated.x'), full[:len(full) - 40])

write(os.path.join(fv, 'seeds.json'), json.dumps({'seeds': SEEDS, 'expected': expected}, indent=1))

# The restart set, written from the key tables of the FieldView files. The
# data file names a grid in a folder that does not exist here: the reader
# finds it next to the set.
write(os.path.join(fv, 'case.dat'), '\n'.join([
    'FieldView restart',
    'filename: ignored_before_type.x',
    '  data_file_restart_version: 3',
    'num_grids: 3',
    'data_type: 1',
    'filename: /elsewhere/run/grid_3d_le_r8_m4.x',
    'data_type: 2',
    'filename: C:\\data\\flow:1.q',
    'data_type: 3',
    'filename: dropped.fun',
    'dataset_dup_mode: 2',
    'dataset_dup_mirror_axis: 2',
    '']))
write(os.path.join(fv, 'case.map'), '\n'.join([
    'geom_color: 3',
    'back_color: 0',
    'color_map_type: 54',
    'number_of_contours: 0',
    '',
    '0: 0 0 0',
    '3: 255 128 0',
    '5: 300 0 0',
    '7: 10 20 30',
    '7: 0 0 255',
    '']))
write(os.path.join(fv, 'case.gvc'), '\n'.join([
    'zoom: 2.0',
    'angle_axis: 1.5707963267948966 0 0 1',
    'translation: 0.5 -0.25 3.0',
    'scale: 4.0',
    'perspective: 0',
    'perspective_angle: 30.5',
    '']))
write(os.path.join(fv, 'case.vct'), 'zoom: 99\n')
write(os.path.join(fv, 'case.crd'), '\n'.join([
    'coordinate surfaces',
    'number_of_surfaces: 2',
    'active_axis: 4',
    'xcur: 1.25',
    'ycur: 7',
    'scalar_fn: "Density [PLOT3D]"',
    'scalar_minmax: 0.5 1.5',
    'thresh_fn: "Pressure [PLOT3D]"',
    'thresh_minmax: 0.1',
    'thresh_flag: 1',
    'vector_fn: "Velocity [PLOT3D]"',
    'visible_flag: 1',
    'display_type: 5',
    'color: 3',
    'transparency: 0.25',
    'show_mesh_flag: 1',
    'line_type: 2',
    'vector_skip: 3',
    'vec_length_scale: 1.5',
    'vec_head_scale: 0.5',
    'number_of_contours: 12',
    'colormap_atts_restart_version: 1',
    '',
    'active_axis: 6',
    'zcur: -2.5',
    'display_type: 4',
    'color: 9',
    'colormap_atts_restart_version: 1',
    '']))
write(os.path.join(fv, 'case.cmp'), '\n'.join([
    'computational surfaces',
    'num_of_walls_per_grid: 1',
    'num_of_walls_per_grid: 0',
    'num_of_walls_per_grid: 2',
    'dataset: 1',
    'start_grid: 1',
    'min: *', 'max: *', 'inc: 1', 'curr: 2',
    'min: 1', 'max: 3', 'inc: 1', 'curr: 1',
    'min: 1', 'max: *', 'inc: 1', 'curr: 3',
    'curr: 7',
    'direction_plane: 1',
    'display_type: 8',
    'color: 7',
    'visibility: 1',
    'line_thickness: 1.5',
    'transparency: 0.5',
    'thresh_switch: 0',
    'scalar_funct: "mach number [plot3d]"',
    'vector_funct: "Momentum [PLOT3D]"',
    'thresh_funct: "MyVar"',
    'scalar_min_max: -1 1',
    'thresh_min_max: 2 3',
    'show_mesh: 0',
    'vector_skip: 2',
    'vector_len_scale: 0.75',
    'vector_head_scale: 0.125',
    'number_of_contours: 0',
    'use_local_scalar_minmax: 1',
    'vector_display_type: 2',
    'legend_on: 1',
    'contour_lines: 1',
    'colormap_atts_restart_version: 1',
    'dataset: 1',
    'min: 2', 'max: 4', 'inc: 1', 'curr: 1',
    'min: *', 'max: *', 'inc: 1', 'curr: 4',
    'min: *', 'max: *', 'inc: 1', 'curr: 1',
    'direction_plane: 2',
    'display_type: 6',
    'visibility: 1',
    'show_mesh: 1',
    'colormap_atts_restart_version: 1',
    'dataset: 1',
    'direction_plane: 0',
    'colormap_atts_restart_version: 1',
    'dataset: 1',
    'direction_plane: 3',
    'curr: 1', 'curr: 1', 'curr: 2',
    'display_type: 7',
    '']))
stl = ['streamlines', 'num_rakes: 2', 'num_seeds: 99',
       'seed_xyz: 1 9 9 9',
       'seed_ijk: * 1 1 1']
for s in SEEDS:
    stl.append('seed_ijk: %d %r %r %r' % s)
stl += ['integration_direction: 1', 'color: 3', 'visibility: 1', 'line_thickness: 2',
        'transparency: 0.1', 'scalar_fn: "Pressure [PLOT3D]"', 'scalar_min_max: 0 5',
        'vector_fn: "Velocity [PLOT3D]"', 'number_of_contours: 8',
        'colormap_atts_restart_version: 1',
        'seed_ijk: 1 2 2 2',
        'seed_xyz: 2 1.5 2.5 -3.5',
        'seed_ijk: 1 3 1 1',
        'visibility: 0',
        'colormap_atts_restart_version: 1', '']
write(os.path.join(fv, 'case.stl'), '\n'.join(stl))
