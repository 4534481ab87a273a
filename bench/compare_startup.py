#!/usr/bin/env python3
"""Start-up to the first painted 3D view: Orvel (startup_orvel, the program's
own start-up with an empty settings folder) next to a bare Qt program showing
one QOpenGLWidget (startup_bare), alternating in fresh processes on one
private X server, the order of the two swapped every round. Prints the
medians of wall and CPU time (the CPU time is the whole process's, its exit
included), the ratio and whether Orvel meets its goal of 0.5 s and 1.15 times
the bare program.

    compare_startup.py --orvel BUILD/bench/startup_orvel --bare BUILD/bench/startup_bare [--rounds N]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from sessionbus import private_session_bus

GOAL_SECONDS = 0.5
GOAL_RATIO = 1.15


def time_to_first_frame(program, env):
    start = time.perf_counter()
    process = subprocess.Popen([program], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
    line = process.stdout.readline()
    elapsed = time.perf_counter() - start
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    if line.strip() != b"first frame":
        raise RuntimeError(f"{program} ended without a frame (exit {process.returncode})")
    return elapsed, usage.ru_utime + usage.ru_stime


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--orvel", required=True)
    parser.add_argument("--bare", required=True)
    parser.add_argument("--rounds", type=int, default=15)
    parser.add_argument("--inside", action="store_true", help=argparse.SUPPRESS)
    args = parser.parse_args()

    if not args.inside:
        if not shutil.which("xvfb-run"):
            sys.exit("compare_startup.py: xvfb-run is missing (scripts/setup installs it)")
        command = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", sys.executable, __file__,
                   "--orvel", args.orvel, "--bare", args.bare, "--rounds", str(args.rounds), "--inside"]
        sys.exit(subprocess.call(command))

    results = {"orvel": [], "bare": []}
    with tempfile.TemporaryDirectory() as work, private_session_bus() as bus:
        runtime = os.path.join(work, "runtime")
        os.mkdir(runtime, 0o700)
        programs = (("orvel", args.orvel), ("bare", args.bare))
        for round_ in range(args.rounds + 1):
            for name, program in programs if round_ % 2 == 0 else programs[::-1]:
                config = tempfile.mkdtemp(dir=work)
                env = dict(os.environ, XDG_CONFIG_HOME=config, XDG_RUNTIME_DIR=runtime,
                           DBUS_SESSION_BUS_ADDRESS=bus)
                seconds = time_to_first_frame(program, env)
                if round_ > 0:  # the first round warms the file cache
                    results[name].append(seconds)

    orvel = statistics.median(wall for wall, _ in results["orvel"])
    bare = statistics.median(wall for wall, _ in results["bare"])
    print(f"start-up to the first painted 3D view, median of {args.rounds} fresh processes under Xvfb, "
          f"alternating; load average {os.getloadavg()[0]:.1f}")
    print(f"  {'program':<34}{'median s':>10}{'min s':>10}{'max s':>10}{'cpu s':>10}")
    for label, key in (("orvel (main window, one 3D view)", "orvel"), ("bare Qt, one QOpenGLWidget", "bare")):
        walls = [wall for wall, _ in results[key]]
        cpu = statistics.median(cpu for _, cpu in results[key])
        print(f"  {label:<34}{statistics.median(walls):>10.3f}{min(walls):>10.3f}{max(walls):>10.3f}{cpu:>10.3f}")
    print(f"  ratio orvel / bare: {orvel / bare:.2f} (goal {GOAL_RATIO}: {'met' if orvel <= GOAL_RATIO * bare else 'missed'})")
    print(f"  goal {GOAL_SECONDS:.1f} s: {'met' if orvel <= GOAL_SECONDS else 'missed'}")


if __name__ == "__main__":
    main()
