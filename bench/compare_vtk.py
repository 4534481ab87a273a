#!/usr/bin/python3
"""Compares Orvel with VTK 9 as a user meets them: every step runs as a fresh
process of each side (orvel_steps, vtk_steps.py), the two alternating, for
at least nine rounds, and the table gives medians of the step's wall and CPU
time, its page faults, the whole process's peak memory, the threads each
side may use and the ratio VTK / Orvel (above 1: Orvel is faster).
First-against-first rows time the first call of a fresh process (one-off
builds such as lookup blocks, search trees, cut bricks and VTK's own set-up
included): the first cut and the first sweep frame against a one-off
vtkCutter (with vtkIntegrateAttributes for the sweep). Warm rows time the
call repeated in the same process, each side keeping what it built as its
users keep it: the repeated cut and the warm sweep frames against a kept
vtkPlaneCutter (its sphere tree built before), Orvel's cut writing into the
outputs of the cut before as its coordinate surface does. Streamlines do
the same work on both sides: VTK's step is set, once before the rounds, so
that its lines have about as many points as Orvel's, and its vorticity is
off (Orvel's lines carry none). The threads column gives the threads each
side runs on: Orvel's from the process's affinity mask (for the location
rows the threads that ran a millisecond or more in the part, measured by
their clocks), VTK's from its SMP back end, which follows the mask as well.
For reads the table also gives `cat` into one
reused buffer (the page cache's speed) and a plain read of the files' bytes
into fresh memory, one read a file on one thread (orvel_steps floor): a
reference, not a floor, as Orvel's reader uses several threads.
Both sides' results are compared (cut triangles and area, vorticity and Q,
located cells, values read, iso-surface triangles and area, the sweep
frame's cut area and integral of f) and a difference
is reported as a failure; where the outputs differ by design (Orvel keeps
three points per triangle where VTK merges them, Orvel joins a seed's two
halves into one line) both counts are printed. The machine's load average is
printed before and after: on a shared machine compare runs at the same load.
The gradient row is what a Plot3D user runs: the document opened from a grid
and a Q file, its "Vorticity" and "Q-criterion[Q]" over the velocity it
derives (the momenta over the density), against vtkGradientFilter asked for
the vorticity and the Q-criterion only of the same momenta over the same
density (divided in its timed part); both read the files before.
The formula row is the same case's vertex variable q(grad(<Velocity>)),
made as Create > Vertex Variable makes it, its values computed as the
iso-surface dock's pick of it as ISO variable computes them (its range over
the block, every value evaluated; goal: at most a second), against the same
vtkGradientFilter run; Orvel's values are checked at every point against its
own "Q-criterion[Q]" and every 997th against VTK's Q-criterion, to 1e-9.

  compare_vtk.py --orvel-steps BUILD/bench/orvel_steps [--rounds 9]
                 [--sizes 96,192,256] [--steps grid,gridq,cut,gradient,formula,locate,iso,stream,sweep]
                 [--gradient-size 192,256]

The files (Plot3D grid and Q files, C binary double, little-endian) are
written once into --work (default: the temporary folder)."""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
VTK_STEPS = os.path.join(HERE, 'vtk_steps.py')
PYTHON = '/usr/bin/python3'

# The goals: at least this ratio VTK / Orvel per step (wall), and at most
# these seconds of Orvel's. The first cut's bound is VTK's own time (at
# least 4 times faster whatever the load), not a number of milliseconds.
GOALS = {'grid': 8.0, 'gridq': 8.0, 'cut first': 4.0, 'cut repeat': 1.5, 'gradient': 2.0, 'locate': 3.0,
         'iso first': 3.0, 'iso warm': 3.0, 'stream first': 2.0, 'stream warm': 2.0, 'sweep warm': 1.5}
SECONDS = {'formula': 1.0, 'cut repeat': 0.012, 'iso first': 0.1, 'stream first': 0.1, 'sweep warm': 0.025}


def write_grid(path, n):
    """x = 0.01 i, y = 0.01 j, z = 0.01 k (I fastest)."""
    size = 12 + 3 * 8 * n ** 3
    if os.path.exists(path) and os.path.getsize(path) == size:
        return
    with open(path + '.part', 'wb') as out:
        out.write(np.array([n, n, n], dtype='<i4').tobytes())
        line = 0.01 * np.arange(n, dtype='<f8')
        for axis in range(3):
            for k in range(n):
                if axis == 0:
                    plane = np.tile(line, n)
                elif axis == 1:
                    plane = np.repeat(line, n)
                else:
                    plane = np.full(n * n, line[k])
                out.write(plane.astype('<f8').tobytes())
    os.replace(path + '.part', path)


def write_q(path, n):
    """Array a holds a + p / n^3 at point p."""
    points = n ** 3
    size = 12 + 32 + 5 * 8 * points
    if os.path.exists(path) and os.path.getsize(path) == size:
        return
    with open(path + '.part', 'wb') as out:
        out.write(np.array([n, n, n], dtype='<i4').tobytes())
        out.write(np.array([0.8, 2.0, 1.0e6, 0.0], dtype='<f8').tobytes())
        chunk = 1 << 22
        for a in range(5):
            for first in range(0, points, chunk):
                p = np.arange(first, min(points, first + chunk), dtype=np.float64)
                out.write((a + p / points).astype('<f8').tobytes())
    os.replace(path + '.part', path)


def write_gradient_case(grid_path, q_path, n):
    """The curved block of the gradient step (multi-block C binary, one
    block, doubles, I fastest) and its Q file: the density
    1 + 0.1 sin(3x) cos(2y), the momenta of the velocity
    (-y + sin z, x + z^2 / 2, 0.3 x y) and the energy at pressure 1/1.4."""
    points = n ** 3
    header = np.array([1, n, n, n], dtype='<i4').tobytes()
    if os.path.exists(grid_path) and os.path.getsize(grid_path) == 16 + 24 * points \
            and os.path.exists(q_path) and os.path.getsize(q_path) == 48 + 40 * points:
        return
    h = 1.0 / (n - 1)
    j, i = np.meshgrid(np.arange(n, dtype=np.float64), np.arange(n, dtype=np.float64), indexing='ij')
    i, j = i.ravel(), j.ravel()

    def plane(k):
        x = i * h + 0.15 * np.sin(2 * j * h)
        y = j * h + 0.1 * (i * h) ** 2
        z = k * h + 0.05 * i * j * h * h
        return x, y, z

    def flow(k):
        x, y, z = plane(k)
        rho = 1.0 + 0.1 * np.sin(3.0 * x) * np.cos(2.0 * y)
        u, v, w = -y + np.sin(z), x + 0.5 * z * z, 0.3 * x * y
        return rho, rho * u, rho * v, rho * w, 1.0 / (1.4 * 0.4) + 0.5 * rho * (u * u + v * v + w * w)

    with open(grid_path + '.part', 'wb') as out:
        out.write(header)
        for axis in range(3):
            for k in range(n):
                out.write(plane(k)[axis].astype('<f8').tobytes())
    with open(q_path + '.part', 'wb') as out:
        out.write(header)
        out.write(np.array([0.8, 2.0, 1.0e6, 0.0], dtype='<f8').tobytes())
        for a in range(5):
            for k in range(n):
                out.write(flow(k)[a].astype('<f8').tobytes())
    os.replace(grid_path + '.part', grid_path)
    os.replace(q_path + '.part', q_path)


def write_points(path, count):
    if os.path.exists(path) and os.path.getsize(path) == 24 * count:
        return
    random = np.random.default_rng(64)
    xyz = -0.05 + 1.1 * random.random((count, 3))
    xyz.astype('<f8').tofile(path)


def run(command):
    """Runs a command as a fresh process; returns its JSON and its rusage."""
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    out, err = process.communicate()
    wall = time.perf_counter() - start
    # communicate() has reaped the child; its usage is in RUSAGE_CHILDREN.
    if process.returncode != 0:
        sys.exit('%s failed (%d): %s' % (' '.join(command), process.returncode, err.decode(errors='replace')))
    return json.loads(out), wall


def peak_of(command):
    """Peak resident memory (MB) of one run of a command."""
    pid = os.fork()
    if pid == 0:
        fd = os.open(os.devnull, os.O_WRONLY)
        os.dup2(fd, 1)
        os.dup2(fd, 2)
        try:
            os.execv(command[0], command)
        finally:
            os._exit(127)
    _, status, usage = os.wait4(pid, 0)
    if status != 0:
        sys.exit('%s failed' % ' '.join(command))
    return usage.ru_maxrss / 1024.0


def cat_seconds(path):
    start = time.perf_counter()
    with open(path, 'rb') as f:
        while f.read(1 << 24):
            pass
    return time.perf_counter() - start


def median(values):
    return statistics.median(values) if values else float('nan')


def close(a, b, tolerance):
    return abs(a - b) <= tolerance * max(abs(a), abs(b), 1e-300)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--orvel-steps', required=True)
    parser.add_argument('--rounds', type=int, default=9)
    parser.add_argument('--sizes', default='96,192,256', help='block sizes of the read steps')
    parser.add_argument('--steps', default='grid,gridq,cut,gradient,formula,locate,iso,stream,sweep')
    parser.add_argument('--cut-size', type=int, default=192)
    parser.add_argument('--gradient-size', default='192', help='block sizes of the gradient step, comma-separated')
    parser.add_argument('--locate-size', type=int, default=192)
    parser.add_argument('--locate-points', type=int, default=1000000)
    parser.add_argument('--iso-size', type=int, default=192)
    parser.add_argument('--iso-value', type=float, default=0.3)
    parser.add_argument('--stream-size', type=int, default=192)
    parser.add_argument('--stream-seeds', type=int, default=100)
    parser.add_argument('--sweep-size', type=int, default=192)
    parser.add_argument('--repeats', type=int, default=9, help='warm runs inside each process')
    parser.add_argument('--work', default=tempfile.gettempdir())
    parser.add_argument('--summary', help='also write the rows as JSON to this file')
    args = parser.parse_args()
    steps = args.steps.split(',')
    if args.rounds < 9:
        print('note: %d rounds; figures of fewer than 9 rounds flip on a busy machine' % args.rounds)
    load_before = os.getloadavg()
    orvel = [os.path.abspath(args.orvel_steps)]
    vtk = [PYTHON, VTK_STEPS]

    # (row name, arguments, keys of the timed parts, file bytes for reads)
    cases = []
    for n in [int(s) for s in args.sizes.split(',')]:
        grid = os.path.join(args.work, 'orvel_compare_%d.x' % n)
        q = os.path.join(args.work, 'orvel_compare_%d.q' % n)
        if 'grid' in steps:
            write_grid(grid, n)
            cases.append(('grid %d^3' % n, 'grid', ['grid', grid, str(n)], [('read', 'grid')], [grid]))
        if 'gridq' in steps:
            write_grid(grid, n)
            write_q(q, n)
            cases.append(('grid+Q %d^3' % n, 'gridq', ['gridq', grid, q, str(n)], [('read', 'gridq')], [grid, q]))
    if 'cut' in steps:
        cases.append(('cut %d^3' % args.cut_size, 'cut', ['cut', str(args.cut_size), str(args.repeats)],
                      [('first', 'cut first'), ('repeat', 'cut repeat')], []))
    if 'gradient' in steps:
        for n in [int(s) for s in str(args.gradient_size).split(',')]:
            grid = os.path.join(args.work, 'orvel_compare_gradient_%d.x' % n)
            q = os.path.join(args.work, 'orvel_compare_gradient_%d.q' % n)
            write_gradient_case(grid, q, n)
            cases.append(('vorticity+Q of a Q file %d^3' % n, 'gradient', ['gradient', grid, q, str(n)],
                          [('gradient', 'gradient')], []))
    if 'formula' in steps:
        for n in [int(s) for s in str(args.gradient_size).split(',')]:
            grid = os.path.join(args.work, 'orvel_compare_gradient_%d.x' % n)
            q = os.path.join(args.work, 'orvel_compare_gradient_%d.q' % n)
            write_gradient_case(grid, q, n)
            cases.append(('q(grad(<Velocity>)) formula of a Q file %d^3' % n, 'formula',
                          ['formula', grid, q, str(n)], [('formula', 'formula')], []))
    if 'locate' in steps:
        points = os.path.join(args.work, 'orvel_compare_points_%d.bin' % args.locate_points)
        write_points(points, args.locate_points)
        cases.append(('locate %d pts in %d^3' % (args.locate_points, args.locate_size), 'locate',
                      ['locate', str(args.locate_size), points], [('build', None), ('search', None)], []))

    if 'iso' in steps:
        cases.append(('iso-surface %d^3' % args.iso_size, 'iso',
                      ['iso', str(args.iso_size), repr(args.iso_value), str(args.repeats)],
                      [('first', 'iso first'), ('repeat', 'iso warm')], []))
    if 'stream' in steps:
        # VTK's step (in cell lengths, a cell's diagonal) for as many points
        # as Orvel's lines have: points go with the inverse of the step.
        stream_args = [str(args.stream_size), str(args.stream_seeds), '0']
        orvel_points = run(orvel + ['stream'] + stream_args)[0]['points']
        vtk_points = run(vtk + ['stream'] + stream_args + ['0.2'])[0]['points']
        stream_step = 0.2 * vtk_points / max(orvel_points, 1)
        cases.append(('%d streamlines %d^3' % (args.stream_seeds, args.stream_size), 'stream',
                      ['stream', str(args.stream_size), str(args.stream_seeds), str(args.repeats)],
                      [('first', 'stream first'), ('repeat', 'stream warm')], []))
    if 'sweep' in steps:
        cases.append(('sweep frame (cut + integral) %d^3' % args.sweep_size, 'sweep',
                      ['sweep', str(args.sweep_size), str(args.repeats)],
                      [('first', 'sweep first'), ('repeat', 'sweep warm')], []))

    failures = []
    notes = []
    rows = []
    for name, step, arguments, parts, files in cases:
        results = {'orvel': [], 'vtk': []}
        peaks = {'orvel': [], 'vtk': []}
        cats = []
        floors = []
        def command_of(side):
            if side == 'orvel':
                return orvel + arguments
            if step == 'formula':
                # VTK's Q-criterion of the same velocity.
                return vtk + ['gradient'] + arguments[1:]
            if step == 'stream':
                return vtk + arguments + ['%.6g' % stream_step]
            return vtk + arguments

        for f in files + (arguments[1:3] if step in ('gradient', 'formula') else []):
            cat_seconds(f)  # into the page cache
        for r in range(args.rounds):
            order = ['orvel', 'vtk'] if r % 2 == 0 else ['vtk', 'orvel']
            for side in order:
                result, _ = run(command_of(side))
                if side == 'vtk' and step == 'formula':
                    result['formula'] = result['gradient']
                results[side].append(result)
            if files:
                cats.append(sum(cat_seconds(f) for f in files))
                floors.append(run(orvel + ['floor'] + files)[0]['read']['wall'])
        for side in ('orvel', 'vtk'):
            peaks[side].append(peak_of(command_of(side)))

        # Both sides must have done the same work.
        o, v = results['orvel'][0], results['vtk'][0]
        if step in ('grid', 'gridq') and not close(o['check'], v['check'], 1e-12):
            failures.append('%s: values read differ (%r, VTK %r)' % (name, o['check'], v['check']))
        if step == 'cut':
            # The points are the same; where a curved cell's cut polygon is
            # not convex, the two join them differently by a sliver's area.
            if o['triangles'] != v['triangles'] or not close(o['area'], v['area'], 1e-7):
                failures.append('%s: %d triangles of area %.15g, VTK %d of area %.15g' % (
                    name, o['triangles'], o['area'], v['triangles'], v['area']))
            # The kept vtkPlaneCutter gives one polygon per cut cell as well.
            if o['polygons'] != v['repeat_polygons'] or not close(o['area'], v['repeat_area'], 1e-7):
                failures.append('%s (repeat): %d polygons of area %.15g, kept vtkPlaneCutter %d of area %.15g' % (
                    name, o['polygons'], o['area'], v['repeat_polygons'], v['repeat_area']))
        if step == 'gradient':
            # The vorticity's three components and the Q-criterion of every
            # 997th point, each to 1e-9 relative (absolute below magnitude 1).
            ours, theirs = np.array(o['samples']), np.array(v['samples'])
            if ours.shape != theirs.shape:
                failures.append('%s: %d gradient samples, VTK %d' % (name, ours.size, theirs.size))
            else:
                off = np.abs(ours - theirs) > 1e-9 * np.maximum(1.0, np.abs(theirs))
                if off.any():
                    at = int(np.argmax(off))
                    failures.append('%s: %d of %d vorticity and Q values differ beyond 1e-9, first at point %d '
                                    'entry %d: %.17g, VTK %.17g' % (name, int(off.sum()), off.size, (at // 4) * 997,
                                                                   at % 4, ours[at], theirs[at]))
            # Four arrays of the block's points kept (the vorticity's three
            # and the Q-criterion), no tensor.
            kept = 4 * 8 * int(arguments[3]) ** 3
            if o.get('kept') != kept:
                failures.append('%s: Orvel kept %r bytes of gradient fields, the two quantities take %d' % (
                    name, o.get('kept'), kept))
        if step == 'formula':
            # Checked at every point against its own Q-criterion in the
            # process (which fails otherwise); every 997th against VTK's.
            ours, theirs = np.array(o['samples']), np.array(v['samples'])[3::4]
            if ours.shape != theirs.shape:
                failures.append('%s: %d samples, VTK %d' % (name, ours.size, theirs.size))
            else:
                off = np.abs(ours - theirs) > 1e-9 * np.maximum(1.0, np.abs(theirs))
                if off.any():
                    at = int(np.argmax(off))
                    failures.append('%s: %d of %d values differ from VTK\'s Q-criterion beyond 1e-9, first at '
                                    'point %d: %.17g, VTK %.17g' % (name, int(off.sum()), off.size, at * 997,
                                                                   ours[at], theirs[at]))
            notes.append('%s: range %.17g .. %.17g, worst difference from Q-criterion[Q] %.3g' % (
                name, o['range'][0], o['range'][1], o['worst']))
        if step == 'locate' and (o['found'] != v['found'] or o['cellsum'] != v['cellsum']):
            failures.append('%s: found %d (cell sum %d), VTK %d (%d)' % (
                name, o['found'], o['cellsum'], v['found'], v['cellsum']))

        if step == 'iso':
            # Marching cubes on both sides: the same triangles; Orvel keeps
            # three points per triangle, VTK merges shared points and keeps
            # them in single precision (hence the area to 1e-6).
            if o['triangles'] != v['triangles'] or not close(o['area'], v['area'], 1e-6):
                failures.append('%s: %d triangles of area %.15g, VTK %d of area %.15g' % (
                    name, o['triangles'], o['area'], v['triangles'], v['area']))
            notes.append('%s: %d triangles on both sides; points: Orvel %d (three per triangle), VTK %d (merged)' % (
                name, o['triangles'], o['points'], v['points']))
        if step == 'sweep':
            # The same plane cut on both sides; the area and the integral of
            # f over it agree but for the joins of non-convex cut polygons.
            for key in ('', 'warm_'):
                if not close(o['area'], v[key + 'area'], 1e-6) or not close(o['integral'], v[key + 'integral'], 1e-6):
                    failures.append('%s: area %.15g, integral of f %.15g; VTK %s %.15g, %.15g' % (
                        name, o['area'], o['integral'], 'vtkPlaneCutter' if key else 'vtkCutter',
                        v[key + 'area'], v[key + 'integral']))
        if step == 'stream':
            notes.append('%s: Orvel %d lines (both halves of a seed joined) of %d points, VTK %d half lines of %d '
                         'points (its step %.4g cell lengths)' % (name, o['lines'], o['points'], v['lines'],
                                                                   v['points'], stream_step))
            # About the same work, and the lines reach the same places (to
            # within a cell: each side stops where a step leaves the block).
            if abs(o['points'] - v['points']) > 0.1 * max(o['points'], v['points']):
                failures.append('%s: %d points, VTK %d' % (name, o['points'], v['points']))
            off = max(abs(a - b) for a, b in zip(o['bounds'], v['bounds']))
            if off > 1.0 / (args.stream_size - 1):
                failures.append('%s: the lines\' bounds differ by %.3g: %r, VTK %r' % (name, off, o['bounds'],
                                                                                     v['bounds']))
        threads = '%s/%s' % (o.get('threads', '-'), v.get('threads', '-'))
        if step == 'locate':
            # Orvel's: the threads that ran for each part, measured (its hit
            # tests run one after another, as the program's take one lock);
            # VTK's locator builds on its SMP threads, its probe searches on
            # one.
            threads = {'build': '%s/%s' % (o['build_threads'], v['threads']), 'search': '%s/1' % o['search_threads']}

        def med(side, key, field):
            return median([res[key][field] for res in results[side] if key in res and field in res[key]])

        if step == 'locate':
            total = {side: median([res['build']['wall'] + res['search']['wall'] for res in results[side]])
                     for side in ('orvel', 'vtk')}
            for key in ('build', 'search'):
                rows.append((name + ' (' + key + ')', med('orvel', key, 'wall'), med('vtk', key, 'wall'),
                             med('orvel', key, 'cpu'), med('vtk', key, 'cpu'), med('orvel', key, 'faults'),
                             med('vtk', key, 'faults'), None, None, None, None, threads[key]))
            rows.append((name + ' (total)', total['orvel'], total['vtk'], None, None, None, None,
                         median(peaks['orvel']), median(peaks['vtk']), None, 'locate', threads['search']))
            continue
        for key, goal in parts:
            label = {'first': 'first, fresh process', 'repeat': 'warm, kept filter' if step in ('iso', 'stream', 'sweep')
                     else 'repeat'}.get(key, key)
            extra = '' if len(parts) == 1 else ' (' + label + ')'
            rows.append((name + extra, med('orvel', key, 'wall'), med('vtk', key, 'wall'),
                         med('orvel', key, 'cpu'), med('vtk', key, 'cpu'), med('orvel', key, 'faults'),
                         med('vtk', key, 'faults'), median(peaks['orvel']), median(peaks['vtk']),
                         (median(cats), sum(os.path.getsize(f) for f in files), median(floors)) if files else None, goal,
                         threads))

    def fmt(value, scale=1.0, digits=1):
        return '-' if value is None or value != value else '%.*f' % (digits, value * scale)

    load_after = os.getloadavg()
    print('%d rounds, each side a fresh process per run, alternating; medians; %d warm runs per process; '
          '%d CPUs usable; load average %.1f before, %.1f after' % (
              args.rounds, args.repeats, len(os.sched_getaffinity(0)), load_before[0], load_after[0]))
    header = ('step', 'Orvel ms', 'VTK ms', 'VTK/Orvel', 'goal', 'Orvel cpu ms', 'VTK cpu ms', 'threads O/V',
              'Orvel faults', 'VTK faults', 'Orvel peak MB', 'VTK peak MB', 'file MB', 'cat ms', '1-thread read ms')
    print(' | '.join(header))
    print(' | '.join('---' for _ in header))
    missed = []
    for (name, ow, vw, oc, vc, of, vf, op, vp, files, goal, threads) in rows:
        ratio = vw / ow if ow and vw == vw else float('nan')
        target = GOALS.get(goal) if goal else None
        verdict = '-'
        if target:
            verdict = ('>= %.3g met' if ratio >= target else '>= %.3g MISSED') % target
            if not ratio >= target:
                missed.append('%s: %.2f (goal %.3g)' % (name, ratio, target))
        limit = SECONDS.get(goal) if goal else None
        if limit:
            verdict += ', %s %.0f ms' % ('within' if ow <= limit else 'OVER', limit * 1e3)
            if ow > limit:
                missed.append('%s: %.1f ms (goal %.0f ms)' % (name, ow * 1e3, limit * 1e3))
        print(' | '.join([name, fmt(ow, 1e3), fmt(vw, 1e3), fmt(ratio, 1, 2), verdict, fmt(oc, 1e3),
                          fmt(vc, 1e3), threads, fmt(of, 1, 0), fmt(vf, 1, 0), fmt(op), fmt(vp),
                          fmt(files[1] / 1e6) if files else '-', fmt(files[0], 1e3) if files else '-',
                          fmt(files[2], 1e3) if files else '-']))
    if args.summary:
        table = []
        for (name, ow, vw, oc, vc, of, vf, op, vp, files, goal, threads) in rows:
            if goal:
                table.append({'step': name, 'key': goal, 'orvel': ow, 'vtk': vw, 'ratio': GOALS.get(goal),
                              'seconds': SECONDS.get(goal)})
        with open(args.summary, 'w') as out:
            json.dump({'rows': table, 'load': [load_before[0], load_after[0]]}, out)
    if notes:
        print('\noutputs:\n  ' + '\n  '.join(notes))
    if missed:
        print('\ngoals missed:\n  ' + '\n  '.join(missed))
    if failures:
        print('\nresults differ:\n  ' + '\n  '.join(failures))
        return 1
    print('\nresults agree with VTK (reads, cut triangles and area, vorticity and Q to 1e-9, the Q formula to 1e-9, located cells, '
          'iso-surface triangles and area, sweep-frame area and integral)')
    return 0


if __name__ == '__main__':
    sys.exit(main())
