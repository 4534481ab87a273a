#!/usr/bin/env python3
"""Times a remote run with a lot of output through CProcess (bench/orvel_remoterun)
next to OpenSSH's `ssh host cmd >/dev/null`, in one run, on loopback: --mb MB of
101-byte lines. Reports MB/s, CPU seconds of the client (user + system) and
the ratio. Runs as root: it starts its own sshd for the test user of
scripts/setup, and records the served host key in a temporary known-hosts
file of the program.

  /usr/bin/python3 bench/compare_remoterun.py --orvel build-bench/bench/orvel_remoterun
"""
import argparse
import base64
import os
import resource
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from compare_sftp import USER, start_sshd  # noqa: E402


def timed(cmd, env=None):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    run = subprocess.run(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    if run.returncode != 0:
        sys.exit("%s failed: %s" % (cmd[0], run.stderr.decode(errors="replace")[-2000:]))
    return wall, cpu, run.stdout


def program_environment(work, program):
    """XDG folders in 'work' whose known-hosts file holds the key of the
    sshd of start_sshd, for the program named."""
    data = os.path.join(work, "data")
    app_data = os.path.join(data, program)
    os.makedirs(app_data)
    blob = base64.b64decode(open(os.path.join(work, "host.pub")).read().split()[1])
    with open(os.path.join(app_data, "known_hosts"), "w") as f:
        f.write("127.0.0.1 " + (struct.pack(">I", len(blob)) + blob).hex() + "\n")
    return dict(os.environ, XDG_DATA_HOME=data, XDG_CONFIG_HOME=os.path.join(work, "config"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--orvel", required=True, help="the orvel_remoterun executable")
    parser.add_argument("--mb", type=int, default=500)
    args = parser.parse_args()
    size = args.mb * 1000 * 1000
    command = "yes %s | head -c %d" % ("0" * 100, size)
    with tempfile.TemporaryDirectory() as work:
        os.chmod(work, 0o755)
        proc, port = start_sshd(work)
        try:
            env = program_environment(work, "orvel_remoterun")
            key = os.path.join(work, "user")
            results = []
            for name, cmd in (
                ("orvel CProcess", [args.orvel, "127.0.0.1", str(port), USER, key, command]),
                ("ssh >/dev/null", ["ssh", "-q", "-i", key, "-p", str(port), "-o", "BatchMode=yes",
                                    "-o", "StrictHostKeyChecking=no", "-o", "UserKnownHostsFile=/dev/null",
                                    USER + "@127.0.0.1", command]),
            ):
                wall, cpu, out = timed(cmd, env)
                lines = (size + 100) // 101
                if name.startswith("orvel") and not out.strip().endswith(b" %d lines" % lines):
                    sys.exit("orvel_remoterun received %s" % out.decode().strip())
                results.append((name, wall, cpu))
                print("%-16s %7.2f s  %7.1f MB/s  client CPU %6.2f s" % (name, wall, args.mb / wall, cpu))
            print("ratio orvel/ssh: wall %.2f, CPU %.2f" % (results[0][1] / results[1][1],
                                                          results[0][2] / max(results[1][2], 1e-6)))
        finally:
            proc.terminate()
            proc.wait()


if __name__ == "__main__":
    main()
