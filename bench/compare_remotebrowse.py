#!/usr/bin/env python3
"""Times opening a folder of --entries files in the remote file browser
(bench/orvel_remotebrowse: listing, sorting, filling the list) next to OpenSSH's
`sftp -b` listing the same folder (`ls -1`, which sorts too), in one run on
loopback. Both log in once per process; the browser's list updates are also
timed alone. Runs as root: it starts its own sshd for the test user of
scripts/setup.

  /usr/bin/python3 bench/compare_remotebrowse.py --orvel build-bench/bench/orvel_remotebrowse
"""
import argparse
import os
import pwd
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from compare_remoterun import program_environment  # noqa: E402
from compare_sftp import USER, start_sshd  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--orvel", required=True, help="the orvel_remotebrowse executable")
    parser.add_argument("--entries", type=int, default=50000)
    parser.add_argument("--repeat", type=int, default=5)
    args = parser.parse_args()
    user = pwd.getpwnam(USER)
    with tempfile.TemporaryDirectory() as work:
        os.chmod(work, 0o755)
        folder = os.path.join(work, "big")
        os.mkdir(folder)
        for i in range(args.entries):
            open(os.path.join(folder, "result_%06d.dat" % i), "w").close()
        os.chown(folder, user.pw_uid, user.pw_gid)
        proc, port = start_sshd(work)
        try:
            env = program_environment(work, "orvel_remotebrowse")
            key = os.path.join(work, "user")
            orvel, sftp = [], []
            for _ in range(args.repeat):
                start = time.monotonic()
                run = subprocess.run([args.orvel, "127.0.0.1", str(port), USER, key, folder, "1"], env=env,
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
                total = time.monotonic() - start
                if run.returncode != 0 or ("%d entries" % args.entries) not in run.stdout:
                    sys.exit("orvel_remotebrowse failed: " + run.stdout + run.stderr)
                times = dict(line.split(" ")[:2] for line in run.stdout.splitlines() if " s" in line)
                orvel.append((total, float(times["open"]), float(times["update"])))
                start = time.monotonic()
                run = subprocess.run(["sftp", "-q", "-b", "-", "-i", key, "-P", str(port), "-o", "BatchMode=yes",
                                      "-o", "StrictHostKeyChecking=no", "-o", "UserKnownHostsFile=/dev/null",
                                      USER + "@127.0.0.1"], input="ls -1 %s\n" % folder,
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
                sftp.append(time.monotonic() - start)
                if run.returncode != 0 or run.stdout.count("\n") < args.entries:
                    sys.exit("sftp failed: " + run.stderr)
            total = statistics.median(t[0] for t in orvel)
            opened = statistics.median(t[1] for t in orvel)
            update = statistics.median(t[2] for t in orvel)
            plain = statistics.median(sftp)
            print("%d entries, medians of %d runs" % (args.entries, args.repeat))
            print("orvel process (login + open)  %6.3f s" % total)
            print("orvel open folder             %6.3f s" % opened)
            print("orvel list update             %6.3f s" % update)
            print("sftp -b ls -1 (login + list)  %6.3f s" % plain)
            print("ratio orvel/sftp (whole processes) %.2f" % (total / plain))
        finally:
            proc.terminate()
            proc.wait()


if __name__ == "__main__":
    main()
