#!/usr/bin/python3
"""bench/compare_cgnsopen.py run as docs/benchmarks.md shows it ends on its own:
without ORVEL_CGNS_CHECK_PROGRAM it takes the check program of the build of the
orvel_cgnsopen it is given and opens the cases; a box its runs do not answer
(here the refusal of a check program that is missing) ends the bench at once
with the box's words instead of leaving it waiting for a user.

  check_compare_cgnsopen.py COMPARE_SCRIPT ORVEL_CGNSOPEN
"""
import os
import signal
import subprocess
import sys
import tempfile


def bench(script, program, cache, checker):
    env = dict(os.environ)
    env.pop('ORVEL_CGNS_CHECK_PROGRAM', None)
    if checker:
        env['ORVEL_CGNS_CHECK_PROGRAM'] = checker
    # In a session of its own, so that a bench left waiting goes with the
    # programs it started.
    process = subprocess.Popen(['/usr/bin/python3', script, '--orvel-cgnsopen', program, '--zones', '3',
                                '--rounds', '1', '--cache', cache], env=env, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, universal_newlines=True, start_new_session=True)
    try:
        out, err = process.communicate(timeout=90)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.communicate()
        return None, '', ''
    return process.returncode, out, err


def main():
    script, program = sys.argv[1], sys.argv[2]
    failures = []
    with tempfile.TemporaryDirectory() as cache:
        code, out, err = bench(script, program, cache, None)
        if code is None:
            failures.append('without ORVEL_CGNS_CHECK_PROGRAM the bench did not end within 90 s')
        elif code != 0 or 'goal: every case opened: met' not in out:
            failures.append('without ORVEL_CGNS_CHECK_PROGRAM the bench failed (%s):\n%s%s' % (code, out, err))
        missing = os.path.join(cache, 'no_such_checker')
        code, out, err = bench(script, program, cache, missing)
        if code is None:
            failures.append('with a missing check program the bench waited on its refusal box past 90 s')
        elif code == 0 or 'unexpected message box "CGNS"' not in err or missing not in err:
            failures.append('with a missing check program the bench did not end on the refusal (%s):\n%s%s'
                            % (code, out, err))
    for failure in failures:
        print('FAIL: ' + failure)
    if not failures:
        print('PASS')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
