#!/usr/bin/env python3
"""Opening a Plot3D case to the first painted view: `orvel case.orvel` of an
N^3 curved block with its Q file (startup_case, the program's own start-up
with an empty settings folder) next to VTK 9 reading the same grid file and
rendering the block's surface off screen (vtk_casestartup.py), alternating
in fresh processes on one private X server, the order swapped each round.
Both sides draw the grey block before any solution is shown: Orvel's first
frame needs the grid and the Q file's header, not its values, so VTK reads
the grid alone (reading the Q file as well would charge VTK for 283 MB that
Orvel's first frame never reads). Prints the medians of wall and CPU time
(CPU up to the first frame and the moment the process is stopped) and the
ratio VTK / Orvel (above 1: Orvel is faster).

    compare_casestartup.py --orvel BUILD/bench/startup_case [--size 192] [--rounds 9]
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

HERE = os.path.dirname(os.path.abspath(__file__))


def time_to_first_frame(command, env):
    """Wall seconds to the first frame, and the process's CPU seconds."""
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
    line = process.stdout.readline()
    elapsed = time.perf_counter() - start
    # What comes after the first frame (closing, tearing down) is not timed.
    process.kill()
    _, status, use = os.wait4(process.pid, 0)
    process.returncode = status
    if line.strip() != b"first frame":
        raise RuntimeError(f"{command[0]} ended without a frame (exit {status})")
    return elapsed, use.ru_utime + use.ru_stime


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--orvel", required=True)
    parser.add_argument("--size", type=int, default=192)
    parser.add_argument("--rounds", type=int, default=9)
    parser.add_argument("--inside", action="store_true", help=argparse.SUPPRESS)
    args = parser.parse_args()

    if not args.inside:
        if not shutil.which("xvfb-run"):
            sys.exit("compare_casestartup.py: xvfb-run is missing (scripts/setup installs it)")
        command = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", sys.executable, __file__,
                   "--orvel", args.orvel, "--size", str(args.size), "--rounds", str(args.rounds), "--inside"]
        sys.exit(subprocess.call(command))

    results = {"orvel": [], "vtk": []}
    cpu = {"orvel": [], "vtk": []}
    load_before = os.getloadavg()[0]
    with tempfile.TemporaryDirectory() as work, private_session_bus() as bus:
        runtime = os.path.join(work, "runtime")
        os.mkdir(runtime, 0o700)
        case = os.path.join(work, "case")
        os.mkdir(case)
        env = dict(os.environ, XDG_CONFIG_HOME=tempfile.mkdtemp(dir=work), XDG_RUNTIME_DIR=runtime,
                   DBUS_SESSION_BUS_ADDRESS=bus)
        subprocess.run([args.orvel, "--write", case, str(args.size)], check=True, env=env)
        grid, q = os.path.join(case, "block.x"), os.path.join(case, "block.q")
        megabytes = (os.path.getsize(grid) + os.path.getsize(q)) / 1e6
        commands = {
            "orvel": [args.orvel, os.path.join(case, "case.orvel")],
            # The size of the main window's first view on a fresh settings folder.
            "vtk": ["/usr/bin/python3", os.path.join(HERE, "vtk_casestartup.py"), grid, "1093", "560"],
        }
        for round_ in range(args.rounds + 1):
            for name in ("orvel", "vtk") if round_ % 2 == 0 else ("vtk", "orvel"):
                env = dict(os.environ, XDG_CONFIG_HOME=tempfile.mkdtemp(dir=work), XDG_RUNTIME_DIR=runtime,
                           DBUS_SESSION_BUS_ADDRESS=bus)
                seconds, cpu_seconds = time_to_first_frame(commands[name], env)
                if round_ > 0:  # the first round warms the file cache
                    results[name].append(seconds)
                    cpu[name].append(cpu_seconds)

    orvel = statistics.median(results["orvel"])
    vtk = statistics.median(results["vtk"])
    print(f"opening a {args.size}^3 block with its Q file ({megabytes:.0f} MB; both sides draw the grey block, "
          f"VTK reading the grid file) to the first painted view,")
    print(f"median of {args.rounds} fresh processes under Xvfb, alternating; load average {load_before:.1f} before, "
          f"{os.getloadavg()[0]:.1f} after")
    print(f"  {'program':<40}{'median s':>10}{'min s':>10}{'max s':>10}{'CPU s':>10}")
    for label, key in (("orvel case.orvel", "orvel"), ("VTK 9 grid reader + off-screen render", "vtk")):
        values = results[key]
        print(f"  {label:<40}{statistics.median(values):>10.3f}{min(values):>10.3f}{max(values):>10.3f}"
              f"{statistics.median(cpu[key]):>10.3f}")
    print(f"  ratio VTK / Orvel: {vtk / orvel:.2f} (above 1: Orvel is faster)")


if __name__ == "__main__":
    main()
