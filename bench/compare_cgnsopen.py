#!/usr/bin/python3
"""The open time of a structured CGNS case against its number of zones.

Writes (once, into the cache folder) cgnslib cases of 100, 500, 1,000 and
3,000 zones of 5 x 5 x 5 points (HDF5, each zone with its coordinates, a
vertex Density and a wall: bench/orvel_cgnsopen.cpp write), then times, in
fresh processes alternating over the cases round after round:

  window  File > Analyze... > CGNS in the real main window (under the X
          server of DISPLAY): seconds to the first frame swapped after the
          command returned, which draws the case as the command opens it
          (its walls; its blocks hidden), and the longest the window went
          without handling its events meanwhile (the longest time between
          two ticks of a 10 ms timer on its event loop); then the blocks
          shown as a user shows them: the item panel's Blocks row clicked
          (selecting them all), then Display > Show, each to the first frame
          swapped after it, with the longest stall of the two; then the
          view turned a few degrees a few times, each turn's seconds to its
          frame (every block drawn): the median turn of each run; then the
          case's tab closed, which writes its display backup: the longest
          stall from the close to the frame after it;
  reopen  the case opened again the same way beside the display backup
          the window run left (its blocks shown), the backup chosen where the
          open offers it, as OK on the file it preselects: seconds to the
          first frame and the longest stall up to the frame that left no
          display lists to build (the backup searched, read and applied
          meanwhile: 86 MB of JSON at 3,000 zones);
  imported the case opened again the same way beside its backups, none
          chosen at the open (its blocks hidden), then the newest imported
          as a user imports a display file into an open case: the item
          panel's Display Files button pressed and OK pressed on the list
          of display files it offers (the newest preselected): seconds to
          the first frame after the press and the longest stall up to the
          frame that left no display lists to build (the file read and its
          display applied to the blocks meanwhile);
  undo    the case opened again the same way, every block selected and
          shown, then Display > Wireframe and Display > Rainbow Color over
          them and Edit > Undo and Redo through the two steps (back, forward,
          back): the longest stall of the two steps, of the undos and of the
          redos, each up to the frame that left no display lists to build,
          every block checked in the state each move reaches;
  data    the data layer alone: the check, the plan and import, then every
          block's grid and Density loaded;
  coloured the case opened the same way, every block shown, then coloured
          by its density as a user colours it (R typed into the Analyze
          toolbar's Scalar field): seconds to the first frame after it and
          the longest stall up to the frame that left no display lists to
          build (the density's range read and the colormap fitted
          meanwhile).

Each window run leaves a display backup in the case's folder, which the
reopen run reads; they are removed before the next round, so that no run
reads another round's. Outputs are checked:
every block opened and hidden at the open, the walls drawn, every block
selected and then shown and drawn, every block reopened shown from the
backup chosen, every block hidden at the open without it and shown once it
is imported, every block coloured, changing the picture, and the data
layer's sums of the values read equal for every round of a case. The goals: for the 500-zone case at most 5 s to the window
and 20 s for the data layer; no stall of the 3,000-zone open, nor of its
reopen beside the backup, over 0.3 s, nor of its import through Display Files, nor of its colouring; every case opens (none is refused). The load
average is printed before and after. The opens run the CGNS check program of
the build of orvel_cgnsopen (its src/orvel_cgnscheck) unless
ORVEL_CGNS_CHECK_PROGRAM names another; a box the run does not answer (a
refusal) ends it with the box's words.

  compare_cgnsopen.py --orvel-cgnsopen PATH [--rounds N] [--cache DIR]
                      [--zones 100,500,1000,3000]
"""
import argparse
import glob
import json
import os
import subprocess
import sys


def run(program, *arguments):
    out = subprocess.run([program] + list(arguments), stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                         universal_newlines=True, timeout=1800)
    lines = [line for line in out.stdout.splitlines() if line.startswith('{')]
    if out.returncode != 0 or not lines:
        why = [line for line in out.stderr.splitlines() if line.strip()][-6:]
        raise RuntimeError('%s %s failed (%d)%s' % (program, ' '.join(arguments), out.returncode,
                                                    ''.join('\n  ' + line for line in why)))
    return json.loads(lines[-1])


def use_build_check_program(program):
    """Names the CGNS check program of the build of PROGRAM (its src/orvel_cgnscheck), which the
    opens run before they read a file, unless ORVEL_CGNS_CHECK_PROGRAM names one already: the
    benchmark programs do not sit beside it as the program does. None, or why not."""
    if os.environ.get('ORVEL_CGNS_CHECK_PROGRAM'):
        return None
    build = os.path.dirname(os.path.dirname(os.path.abspath(program)))
    checker = os.path.join(build, 'src', 'orvel_cgnscheck')
    if not os.access(checker, os.X_OK):
        return ('no CGNS check program at %s: build its target orvel_cgnscheck, or name one in '
                'ORVEL_CGNS_CHECK_PROGRAM' % checker)
    os.environ['ORVEL_CGNS_CHECK_PROGRAM'] = checker
    return None


def median(values):
    ordered = sorted(values)
    return ordered[len(ordered) // 2] if ordered else 0.0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--orvel-cgnsopen', required=True)
    parser.add_argument('--rounds', type=int, default=5)
    parser.add_argument('--cache', default=os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir,
                                                      'build-bench', 'bench_cache', 'cgnsopen'))
    parser.add_argument('--zones', default='100,500,1000,3000')
    args = parser.parse_args()
    counts = [int(z) for z in args.zones.split(',')]
    why = use_build_check_program(args.orvel_cgnsopen)
    if why:
        print('compare_cgnsopen.py: ' + why, file=sys.stderr)
        return 2
    try:
        return measure(args, counts)
    except (RuntimeError, subprocess.TimeoutExpired) as failure:
        print('compare_cgnsopen.py: %s' % failure, file=sys.stderr)
        return 1


def measure(args, counts):

    cases = {}
    for zones in counts:
        folder = os.path.join(args.cache, 'zones%d' % zones)
        path = os.path.join(folder, 'case.cgns')
        os.makedirs(folder, exist_ok=True)
        if not os.path.exists(path):
            run(args.orvel_cgnsopen, 'write', path, str(zones))
        cases[zones] = (folder, path)

    load_before = os.getloadavg()[0]
    window = {z: [] for z in counts}
    stalls = {z: [] for z in counts}
    blocks_shown = {z: [] for z in counts}
    show_stalls = {z: [] for z in counts}
    turns = {z: [] for z in counts}
    close_stalls = {z: [] for z in counts}
    reopened = {z: [] for z in counts}
    reopen_stalls = {z: [] for z in counts}
    imported = {z: [] for z in counts}
    import_stalls = {z: [] for z in counts}
    step_stalls = {z: [] for z in counts}
    undo_stalls = {z: [] for z in counts}
    redo_stalls = {z: [] for z in counts}
    data = {z: [] for z in counts}
    coloured = {z: [] for z in counts}
    colour_stalls = {z: [] for z in counts}
    sums = {z: set() for z in counts}
    failures = []
    for _ in range(args.rounds):
        for zones in counts:
            folder, path = cases[zones]
            for backup in glob.glob(os.path.join(folder, '*.disp')):
                os.remove(backup)
            shown = run(args.orvel_cgnsopen, 'window', folder)
            if shown['blocks'] != zones or shown['hidden_at_open'] != zones or shown['pixels'] <= 0:
                failures.append('%d zones: %d blocks opened, %d of them hidden, walls covering %d pixels'
                                % (zones, shown['blocks'], shown['hidden_at_open'], shown['pixels']))
            if shown['selected'] != zones or shown['shown'] != zones or shown['show_pixels'] <= 0:
                failures.append('%d zones: %d blocks selected, %d shown, changing %d pixels'
                                % (zones, shown['selected'], shown['shown'], shown['show_pixels']))
            if shown['turn_pixels'] <= 0:
                failures.append('%d zones: the turned view changed no pixel' % zones)
            turns[zones].append(shown['turn_frame_s'])
            if not shown['closed'] or shown['backups_written'] != 1:
                failures.append('%d zones: the tab closed %s, %d backups written'
                                % (zones, 'the case' if shown['closed'] else 'nothing', shown['backups_written']))
            close_stalls[zones].append(shown['close_stall_s'])
            window[zones].append(shown['first_frame_s'])
            stalls[zones].append(shown['longest_stall_s'])
            blocks_shown[zones].append(shown['select_frame_s'] + shown['show_frame_s'])
            show_stalls[zones].append(max(shown['select_stall_s'], shown['show_stall_s']))
            again = run(args.orvel_cgnsopen, 'reopen', folder)
            if again['blocks'] != zones or again['shown'] != zones or not again['display_file']:
                failures.append('%d zones reopened: %d blocks, %d of them shown, the backup %s'
                                % (zones, again['blocks'], again['shown'],
                                   'loaded' if again['display_file'] else 'not loaded'))
            reopened[zones].append(again['first_frame_s'])
            reopen_stalls[zones].append(again['longest_stall_s'])
            chosen = run(args.orvel_cgnsopen, 'imported', folder)
            if (chosen['blocks'] != zones or chosen['shown_at_open'] != 0 or chosen['shown'] != zones
                    or not chosen['display_file']):
                failures.append('%d zones imported: %d blocks, %d of them shown at the open, %d once imported, '
                                'the backup %s' % (zones, chosen['blocks'], chosen['shown_at_open'],
                                                   chosen['shown'],
                                                   'loaded' if chosen['display_file'] else 'not loaded'))
            imported[zones].append(chosen['import_frame_s'])
            import_stalls[zones].append(chosen['import_stall_s'])
            undone = run(args.orvel_cgnsopen, 'undo', folder)
            if undone['blocks'] != zones or undone['wrong_states']:
                failures.append('%d zones undone: %d blocks, %d moves that left another state'
                                % (zones, undone['blocks'], undone['wrong_states']))
            step_stalls[zones].append(undone['step_stall_s'])
            undo_stalls[zones].append(undone['undo_stall_s'])
            redo_stalls[zones].append(undone['redo_stall_s'])
            read = run(args.orvel_cgnsopen, 'data', path)
            if not read['imported'] or read['blocks'] != zones or read['failed']:
                failures.append('%d zones: data layer %s' % (zones, read))
            data[zones].append(read['total_s'])
            sums[zones].add((read['x_sum'], read['density_sum']))
            colour = run(args.orvel_cgnsopen, 'coloured', folder)
            if colour['coloured'] != zones or colour['colour_pixels'] <= 0:
                failures.append('%d zones coloured: %d blocks, changing %d pixels'
                                % (zones, colour['coloured'], colour['colour_pixels']))
            coloured[zones].append(colour['colour_frame_s'])
            colour_stalls[zones].append(colour['colour_stall_s'])
    for folder, _ in cases.values():
        for backup in glob.glob(os.path.join(folder, '*.disp')):
            os.remove(backup)
    load_after = os.getloadavg()[0]

    def spread(values):
        return '%.3f (%.3f-%.3f)' % (median(values), min(values), max(values)) if values else '-'

    print('seconds: median (fastest-slowest)')
    print('%6s %22s %26s %24s %26s %24s %26s %26s %26s %26s %26s %26s %26s %26s %26s %26s %8s %6s'
          % ('zones', 'open, to walls drawn', 'its longest stall', 'blocks shown, to drawn', 'its longest stall',
             'a turn of them, its frame', 'tab closed, longest stall', 'reopen by backup, frame',
             'its longest stall', 'imported display, frame', 'its longest stall', 'display step, stall',
             'its undo, longest stall', 'its redo, longest stall', 'coloured, frame', 'its longest stall',
             'data', 'MB'))
    for zones in counts:
        size = os.path.getsize(cases[zones][1]) / 1e6
        print('%6d %22s %26s %24s %26s %24s %26s %26s %26s %26s %26s %26s %26s %26s %26s %26s %8.2f %6.1f'
              % (zones, spread(window[zones]), spread(stalls[zones]), spread(blocks_shown[zones]),
                 spread(show_stalls[zones]), spread(turns[zones]), spread(close_stalls[zones]),
                 spread(reopened[zones]), spread(reopen_stalls[zones]), spread(imported[zones]),
                 spread(import_stalls[zones]), spread(step_stalls[zones]), spread(undo_stalls[zones]),
                 spread(redo_stalls[zones]), spread(coloured[zones]), spread(colour_stalls[zones]),
                 median(data[zones]), size))
        if len(sums[zones]) != 1:
            failures.append('%d zones: the values read differ between rounds: %s' % (zones, sums[zones]))
    goals = []
    if 500 in counts:
        goals.append(('500 zones to the window <= 5 s', median(window[500]) <= 5.0))
        goals.append(('500 zones, the data layer <= 20 s', median(data[500]) <= 20.0))
    if 3000 in counts:
        goals.append(('3,000 zones, no stall of the open over 0.3 s', median(stalls[3000]) <= 0.3))
        goals.append(('3,000 zones, no stall of its tab closed over 0.3 s', median(close_stalls[3000]) <= 0.3))
        goals.append(('3,000 zones reopened beside its display backup, no stall over 0.3 s',
                      median(reopen_stalls[3000]) <= 0.3))
        goals.append(('3,000 zones, its display imported through Display Files, no stall over 0.3 s',
                      median(import_stalls[3000]) <= 0.3))
        goals.append(('3,000 zones, no stall of Edit > Undo or Redo of a display step over 0.3 s',
                      max(median(undo_stalls[3000]), median(redo_stalls[3000])) <= 0.3))
        goals.append(('3,000 zones coloured by their density, no stall over 0.3 s',
                      median(colour_stalls[3000]) <= 0.3))
    goals.append(('every case opened', not failures))
    for name, met in goals:
        print('goal: %s: %s' % (name, 'met' if met else 'NOT met'))
    for failure in failures:
        print('failure: ' + failure)
    print('medians of %d rounds, fresh processes alternating; %d CPUs usable; load average %.1f before, %.1f after'
          % (args.rounds, len(os.sched_getaffinity(0)), load_before, load_after))
    return 0 if all(met for _, met in goals) else 1


if __name__ == '__main__':
    sys.exit(main())
