#!/usr/bin/python3
"""Interactive steps in the real main window under one X server, each side a
fresh process a round, the two alternating:

- the coordinate-surface sweep of the curved 192^3 block (orvel_window
  sweep): the median tick of the dock's timer to the swapped frame, split
  into the tick, the cut, the array preparation, the new data's paint (the
  mesh lines' passes and the buffer written) and the draw;
  next to VTK (vtk_window.py) sweeping a kept vtkPlaneCutter through the
  same planes in a render window of the same size, split into the cut, the
  render of the new output and the draw alone;
- the streamline dock's Integrate of SEEDS lines, from the click to the
  swapped frame, on the bundled sample case and on the 192^3 block, next to
  the tracer alone on the same seeds (the data layer's share); on the block,
  whose velocity the Q file gives (U[Q] = RU / R and so on), the first
  Integrate of a process is set against the tracer's first trace of the
  same seeds in a fresh process of its own (orvel_window trace), the two
  alternating; goal: at most 3 times it;
- the iso-surface dock's value handle dragged on the 192^3 block: an
  iso-surface made as the module's command makes it, its variable chosen
  (a stored one, R, one the Q file's formulas give, M[Q], and the
  Q-criterion of the velocity they give), then STEPS moves of the handle,
  each from the move to the swapped frame that shows the new surface; the
  medians of the steps of each process, goal: at most 0.3 s a step; the
  Q-criterion's surface shown within 0.5 s of the variable chosen;
- Display > Nodes on the 192^3 block selected (orvel_window nodes), after
  Display > Outline: the longest stall of a 10 ms timer on the window's loop
  from the command to the frame that shows every face's nodes, and of
  TURNS turns of the view by 5 degrees, with the median turn's frame; goal:
  no stall over 0.3 s.

Every process opens its case from a folder of its own, removed after it (the
program writes display backups beside a case it opens): a grid and Q file
linked into it, the sample case copied; a file left beside the benchmark's
files or in the sample's folder fails the run.

Run it under xvfb-run (the X server, and with it Mesa, is shared by both
sides) and pinned: xvfb-run -a taskset -c 11-14 compare_window.py ...

  compare_window.py --orvel-window BUILD/bench/orvel_window
                    [--orvel-steps BUILD/bench/orvel_steps]
                    [--sample BUILD/sample/sample.orvel] [--rounds 9] [--ticks 16]
                    [--seeds 100] [--stream-rounds N] [--iso-steps 12]
                    [--iso-variables R,M[Q],Q-criterion[Q]] [--node-turns 5] [--work DIR]

The grid and Q files are written once into --work (default: the temporary
folder)."""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
PYTHON = '/usr/bin/python3'


def curved_points(n):
    """The curved block of bench/curvedblock.h, I fastest: x, y, z arrays."""
    scale = 1.0 / (n - 1)
    k, j, i = np.meshgrid(np.arange(n), np.arange(n), np.arange(n), indexing='ij')
    i, j, k = (a.ravel().astype(np.float64) for a in (i, j, k))
    x = scale * i + 0.02 * np.sin(0.05 * j) + 0.01 * scale * k
    y = scale * j + 0.03 * np.cos(0.04 * i)
    z = scale * k + 0.02 * np.sin(0.03 * (i + j))
    return x, y, z


def write_block(grid_path, q_path, n):
    """The grid and Q file (multi-block C binary, one block, doubles) of
    bench/curvedblock.h, written where a file of the right size is missing."""
    nodes = n ** 3
    header = np.array([1, n, n, n], dtype='<i4').tobytes()
    if os.path.exists(grid_path) and os.path.getsize(grid_path) == 16 + 24 * nodes \
            and os.path.exists(q_path) and os.path.getsize(q_path) == 48 + 40 * nodes:
        return
    x, y, z = curved_points(n)
    with open(grid_path + '.part', 'wb') as out:
        out.write(header)
        for a in (x, y, z):
            out.write(a.astype('<f8').tobytes())
    os.replace(grid_path + '.part', grid_path)
    rho = 1.0 + 0.1 * np.sin(3.0 * x) * np.cos(2.0 * y)
    u, v, w = 0.8 + 0.05 * z, 0.02 * np.sin(4.0 * x), 0.01 * y
    energy = 1.0 / (1.4 * 0.4) + 0.5 * rho * (u * u + v * v + w * w)
    with open(q_path + '.part', 'wb') as out:
        out.write(header)
        out.write(np.array([0.8, 2.0, 1.0e6, 0.0], dtype='<f8').tobytes())
        for a in (rho, rho * u, rho * v, rho * w, energy):
            out.write(a.astype('<f8').tobytes())
    os.replace(q_path + '.part', q_path)


class FreshCase:
    """A case opened by one process from a folder of its own, removed after:
    the program writes display backups beside the case it opens, and none is
    to stay beside the benchmark's files. A grid and Q file (GRID:Q) are
    linked into the folder, a saved case's folder is copied."""

    def __init__(self, source):
        self.source = source
        self.folder = None

    def __enter__(self):
        self.folder = tempfile.mkdtemp(prefix='orvel-window-')
        if ':' in self.source and not self.source.endswith('.orvel'):
            paths = []
            for path in self.source.split(':'):
                link = os.path.join(self.folder, os.path.basename(path))
                os.symlink(os.path.abspath(path), link)
                paths.append(link)
            return ':'.join(paths)
        copy = os.path.join(self.folder, 'case')
        shutil.copytree(os.path.dirname(os.path.abspath(self.source)), copy)
        return os.path.join(copy, os.path.basename(self.source))

    def __exit__(self, *exc):
        shutil.rmtree(self.folder, ignore_errors=True)
        return False


def listing(folder):
    return sorted(os.listdir(folder)) if folder and os.path.isdir(folder) else []


def run(command):
    process = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if process.returncode != 0:
        sys.exit('%s failed (%d): %s' % (' '.join(command), process.returncode,
                                         process.stderr.decode(errors='replace')))
    return json.loads(process.stdout.decode().strip().splitlines()[-1])


def med(rows, *keys):
    values = []
    for row in rows:
        for key in keys:
            row = row[key]
        values.append(row)
    return statistics.median(values)


def ms(seconds):
    return '%8.1f' % (1000.0 * seconds)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--orvel-window', required=True)
    parser.add_argument('--orvel-steps', help='orvel_steps, for the data-layer sweep frame in the same rounds')
    parser.add_argument('--sample')
    parser.add_argument('--rounds', type=int, default=9)
    parser.add_argument('--ticks', type=int, default=16)
    parser.add_argument('--seeds', type=int, default=100)
    parser.add_argument('--stream-rounds', type=int, help='rounds of the streamline rows (default: --rounds)')
    parser.add_argument('--iso-steps', type=int, default=12)
    parser.add_argument('--iso-variables', default='R,M[Q],Q-criterion[Q]')
    parser.add_argument('--node-turns', type=int, default=5, help='turns after Display > Nodes (0: no Nodes row)')
    parser.add_argument('--size', type=int, default=192)
    parser.add_argument('--work', default=tempfile.gettempdir())
    args = parser.parse_args()
    if not os.environ.get('DISPLAY'):
        sys.exit('compare_window.py: no X server (run it under xvfb-run)')
    print('load before: %.2f %.2f %.2f, CPUs: %d' % (os.getloadavg() + (len(os.sched_getaffinity(0)),)))
    os.makedirs(args.work, exist_ok=True)
    grid = os.path.join(args.work, 'window%d.x' % args.size)
    q = os.path.join(args.work, 'window%d.q' % args.size)
    write_block(grid, q, args.size)

    sample_folder = os.path.dirname(os.path.abspath(args.sample)) if args.sample else None
    before = {args.work: listing(args.work), sample_folder: listing(sample_folder)}
    orvel, vtk, layer = [], [], []
    for _ in range(args.rounds):
        with FreshCase(grid + ':' + q) as files:
            row = run([args.orvel_window, 'sweep'] + files.split(':') + [str(args.ticks)])
        orvel.append(row)
        peer = [PYTHON, os.path.join(HERE, 'vtk_window.py'), grid, str(row['width']), str(row['height'])]
        peer += ['%.17g' % c for c in row['normal']] + ['%.17g' % o for o in row['offsets']]
        vtk.append(run(peer))
        if args.orvel_steps:
            # The frame the window's is measured against, on the same cores
            # in the same minute: the host's speed drifts between runs.
            layer.append(run([args.orvel_steps, 'sweep', str(args.size), '9']))
    print('sweep of the %d^3 block, ms (medians of %d fresh processes, %d ticks each)'
          % (args.size, args.rounds, args.ticks))
    print('%-6s %8s %8s %8s %8s %8s %8s %8s %9s' % ('side', 'frame', 'tick', 'cut', 'prepare', 'new data', 'draw',
                                                    'compose', 'points'))
    print('%-6s %s %s %s %s %s %s %s %9d' % ('Orvel', ms(med(orvel, 'tick')), ms(med(orvel, 'parts', 'tick')),
                                              ms(med(orvel, 'parts', 'cut')), ms(med(orvel, 'parts', 'prepare')),
                                              ms(med(orvel, 'parts', 'new data')), ms(med(orvel, 'parts', 'draw')),
                                              ms(med(orvel, 'parts', 'compose')), orvel[-1]['points']))
    # VTK's render of a new output holds its preparation and upload; its
    # window has nothing else to compose.
    print('%-6s %s %8s %s %8s %s %s %8s %9d' % ('VTK', ms(med(vtk, 'tick')), '-', ms(med(vtk, 'cut')), '-',
                                                ms(med(vtk, 'render') - med(vtk, 'draw')), ms(med(vtk, 'draw')), '-',
                                                vtk[-1]['points']))
    print('frame ratio VTK / Orvel: %.2f' % (med(vtk, 'tick') / med(orvel, 'tick')))
    if layer:
        warm = med(layer, 'repeat', 'wall')
        # Each round's two figures come from the same minute of the host.
        rounds = sorted(o['tick'] / l['repeat']['wall'] for o, l in zip(orvel, layer))
        print('data layer\'s warm sweep frame (orvel_steps sweep): %.1f ms; the window\'s frame is %.2f times it'
              ' (goal: at most 2; round by round %.2f, from %.2f to %.2f)'
              % (1000.0 * warm, med(orvel, 'tick') / warm, statistics.median(rounds), rounds[0], rounds[-1]))

    cases = [('%d^3 block' % args.size, grid + ':' + q)]
    if args.sample:
        cases.insert(0, ('sample case', os.path.abspath(args.sample)))
    stream_rounds = args.stream_rounds or args.rounds
    print('streamline dock Integrate of %d lines, ms (medians of %d fresh processes)' % (args.seeds, stream_rounds))
    print('%-12s %8s %8s %8s %8s %8s %9s' % ('case', 'first', 'repeat', 'trace1', 'trace', 'ratio', 'points'))
    fresh = []
    for name, source in cases:
        rows = []
        for r in range(stream_rounds):
            # On the Q file's block the tracer's first trace in a fresh
            # process of its own alternates with the window's.
            order = ['window', 'tracer'] if r % 2 == 0 else ['tracer', 'window']
            for side in order:
                if side == 'window':
                    with FreshCase(source) as opened:
                        rows.append(run([args.orvel_window, 'stream', opened, str(args.seeds), '4']))
                elif source == grid + ':' + q:
                    with FreshCase(source) as opened:
                        fresh.append(run([args.orvel_window, 'trace', opened, str(args.seeds), '4']))
        first, repeat = med(rows, 'first'), med(rows, 'repeat')
        trace_first, trace = med(rows, 'trace first'), med(rows, 'trace')
        print('%-12s %s %s %s %s %8.2f %9d' % (name, ms(first), ms(repeat), ms(trace_first), ms(trace),
                                                repeat / trace if trace > 0 else float('nan'), rows[-1]['points']))
        if source == grid + ':' + q:
            block_first = first
    if fresh:
        alone = med(fresh, 'first')
        ratio = block_first / alone
        print('first Integrate on the %d^3 Q file\'s block %.1f ms; the tracer\'s first trace of the same seeds in a '
              'fresh process %.1f ms (repeated %.1f ms): %.2f times it (goal: at most 3, %s)'
              % (args.size, 1000.0 * block_first, 1000.0 * alone, 1000.0 * med(fresh, 'repeat'), ratio,
                 'met' if ratio <= 3.0 else 'MISSED'))

    variables = [v for v in args.iso_variables.split(',') if v]
    if variables:
        print('iso-surface dock: %d moves of the value handle on the %d^3 block, ms (medians of %d fresh processes, '
              'alternating)' % (args.iso_steps, args.size, args.rounds))
        print('%-14s %10s %8s %8s %10s %12s' % ('variable', 'made+set', 'step', 'slowest', 'goal', 'made goal'))
        isos = {v: [] for v in variables}
        for r in range(args.rounds):
            for v in (variables if r % 2 == 0 else variables[::-1]):
                with FreshCase(grid + ':' + q) as opened:
                    isos[v].append(run([args.orvel_window, 'iso', opened, str(args.iso_steps), v]))
        for v in variables:
            step = med(isos[v], 'step')
            first = med(isos[v], 'first')
            # The velocity-gradient variables are computed for the surface:
            # it is to be shown within half a second of the variable chosen.
            made = '<= 500: %s' % ('met' if first <= 0.5 else 'MISSED') if v.startswith('Q-criterion') else '-'
            print('%-14s %s %s %s %10s %12s' % (v, ms(first), ms(step), ms(med(isos[v], 'slowest')),
                                                '<= 300: %s' % ('met' if step <= 0.3 else 'MISSED'), made))
    if args.node_turns > 0:
        nodes = []
        for _ in range(args.rounds):
            with FreshCase(grid + ':' + q) as opened:
                nodes.append(run([args.orvel_window, 'nodes', opened, str(args.node_turns)]))
        stall = med(nodes, 'nodes_stall_s')
        turn = med(nodes, 'turn_stall_s')
        print('Display > Nodes on the %d^3 block, ms (medians of %d fresh processes, %d turns each)'
              % (args.size, args.rounds, args.node_turns))
        print('%10s %10s %12s %12s %10s' % ('stall', 'to frame', 'turn stall', 'turn frame', 'goal'))
        print('%s   %s     %s     %s %10s' % (ms(stall), ms(med(nodes, 'nodes_frame_s')), ms(turn),
                                           ms(med(nodes, 'turn_frame_s')),
                                           '<= 300: %s' % ('met' if max(stall, turn) <= 0.3 else 'MISSED')))
    print('load after: %.2f %.2f %.2f' % os.getloadavg())
    left = ['%s: %s' % (folder, ', '.join(sorted(set(listing(folder)) - set(names))))
            for folder, names in before.items() if folder and set(listing(folder)) - set(names)]
    if left:
        print('files left behind:\n  ' + '\n  '.join(left))
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
