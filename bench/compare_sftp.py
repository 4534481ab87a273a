#!/usr/bin/env python3
"""Times Orvel's SFTP client next to OpenSSH's sftp in one run, on one sshd
with OpenSSH's sftp-server on loopback:

  - a file of --mib MiB uploaded and downloaded directly, and downloaded over
    an existing local file of the same size (on the disk before the clock
    starts);
  - a file of --relay-mib MiB through a relay that holds every chunk for each
    delay of --delays (milliseconds each way) in both directions;
  - --files small files in --folders folders, and --folder-files small files
    in one folder, uploaded and downloaded as a tree; the first tree also
    downloaded over an existing copy of it (other bytes in every file, on
    the disk before the clock starts), as a case fetched again is.

Every measurement is a fresh process (bench/orvel_sftp, or sftp with its ssh);
the two sides alternate; every cell gives the median of --runs runs with the
fastest and the slowest beside it. CPU seconds are user + system of the
client and its children (sftp's ssh), from /usr/bin/time; "server" is the CPU
of the session's sftp-server, which sshd runs under /usr/bin/time. Every copy
is checked (SHA-256 of files, diff -r of trees). Both sides use the same key
exchange (sshd offers only curve25519-sha256); the sftp column uses Orvel's
algorithms (-c aes256-ctr -o MACs=hmac-sha2-256), the loopback rows also show
plain sftp with OpenSSH's own cipher and MAC. The clients, sshd and
sftp-server run with at most 1,024 open files, as a usual login has. "speed"
is sftp's median time over Orvel's; the tree uploads must meet their goal in
Orvel's slowest run too. Runs as root: it starts its own sshd for the test
user of scripts/setup, held as the SSH tests hold it. Every source file and tree is written and synced
before the first run; the machine's load is printed before the first run and
after the last. The exit code is 0 when every row meets its goal.

  taskset -c 2,3 /usr/bin/python3 bench/compare_sftp.py --orvel-sftp build-bench/bench/orvel_sftp --runs 5
  (clients, sshd and sftp-server then share two cores)
"""
import argparse
import asyncio
import base64
import fcntl
import hashlib
import multiprocessing
import os
import pwd
import random
import resource
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import time

USER = "orveltest"
KEX = "curve25519-sha256"
SAME_ALGORITHMS = ["-c", "aes256-ctr", "-o", "MACs=hmac-sha2-256", "-o", f"KexAlgorithms={KEX}"]
# The descriptor limit of both sides, as a usual login has it.
OPEN_FILES = 1024


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def start_sshd(work, server_cpu_log=None, open_files=None):
    """sshd for the test user on a free port; with server_cpu_log, its
    "sftp" subsystem is OpenSSH's sftp-server under /usr/bin/time, which
    appends "user system" CPU seconds of each session to that file; with
    open_files, sshd and everything it starts get that descriptor limit."""
    subprocess.run(["ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", f"{work}/host"], check=True)
    subprocess.run(["ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-C", "", "-f", f"{work}/user"], check=True)
    shutil.copy(f"{work}/user.pub", f"{work}/authorized_keys")
    os.chmod(f"{work}/authorized_keys", 0o644)
    os.makedirs("/run/sshd", exist_ok=True)
    subsystem = "/usr/lib/openssh/sftp-server"
    if server_cpu_log:
        open(server_cpu_log, "w").close()
        os.chmod(server_cpu_log, 0o666)
        subsystem = f"{work}/sftp-server-timed"
        with open(subsystem, "w") as f:
            f.write(f"#!/bin/sh\nexec /usr/bin/time -a -o {server_cpu_log} -f 'SERVER %U %S' "
                    "/usr/lib/openssh/sftp-server \"$@\"\n")
        os.chmod(subsystem, 0o755)
    port = free_port()
    with open(f"{work}/sshd_config", "w") as f:
        f.write(f"Port {port}\nListenAddress 127.0.0.1\nHostKey {work}/host\nPidFile {work}/sshd.pid\n"
                f"AuthorizedKeysFile {work}/authorized_keys\nStrictModes no\nPermitRootLogin no\n"
                f"AllowUsers {USER}\nPasswordAuthentication no\nKbdInteractiveAuthentication no\n"
                f"UsePAM no\nMaxStartups 100\nKexAlgorithms {KEX}\nSubsystem sftp {subsystem}\n")
    log = open(f"{work}/sshd.log", "w")
    proc = subprocess.Popen(["/usr/sbin/sshd", "-D", "-e", "-f", f"{work}/sshd_config"], stderr=log,
                            preexec_fn=(lambda: limit_open_files(open_files)) if open_files else None)
    for _ in range(200):
        if "Server listening" in open(f"{work}/sshd.log").read():
            return proc, port
        time.sleep(0.05)
    proc.kill()
    sys.exit("sshd did not start: " + open(f"{work}/sshd.log").read())


def claim_user():
    """Holds the test user as a test process does (its lock file, kept open
    until this process ends) and gives it a new random password: a test
    that held it before may have left it locked, and sshd refuses key logins
    to a locked account."""
    lock = open("/tmp/orvel-test-user.lock", "a")
    fcntl.flock(lock, fcntl.LOCK_EX)
    password = base64.b64encode(os.urandom(18)).decode()
    for attempt in range(10):
        # Test processes may hold /etc/shadow for a moment.
        if subprocess.run(["/usr/sbin/chpasswd"], input=f"{USER}:{password}\n", text=True,
                          stderr=subprocess.DEVNULL).returncode == 0:
            return lock
        time.sleep(0.3)
    sys.exit(f"chpasswd could not unlock {USER}")


def limit_open_files(n):
    resource.setrlimit(resource.RLIMIT_NOFILE, (n, n))


def relay_main(listen_port, target_port, delay):
    """A TCP relay that holds every chunk for 'delay' seconds in each
    direction, in order, without limiting the rate (its own process)."""

    async def pipe(reader, writer):
        queue = asyncio.Queue()

        async def pump_in():
            while True:
                data = await reader.read(1 << 16)
                await queue.put((time.monotonic() + delay, data))
                if not data:
                    return

        async def pump_out():
            while True:
                due, data = await queue.get()
                wait = due - time.monotonic()
                if wait > 0:
                    await asyncio.sleep(wait)
                if not data:
                    writer.close()
                    return
                writer.write(data)
                await writer.drain()

        await asyncio.gather(pump_in(), pump_out(), return_exceptions=True)

    async def serve(client_reader, client_writer):
        server_reader, server_writer = await asyncio.open_connection("127.0.0.1", target_port)
        await asyncio.gather(pipe(client_reader, server_writer), pipe(server_reader, client_writer),
                             return_exceptions=True)

    async def main():
        server = await asyncio.start_server(serve, "127.0.0.1", listen_port)
        async with server:
            await server.serve_forever()

    asyncio.run(main())


class Relay:
    def __init__(self, target_port, delay_ms):
        self.port = free_port()
        self.proc = multiprocessing.Process(target=relay_main, args=(self.port, target_port, delay_ms / 1000),
                                            daemon=True)
        self.proc.start()
        for _ in range(200):
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=1).close()
                return
            except OSError:
                time.sleep(0.02)
        sys.exit("the relay did not start")

    def stop(self):
        self.proc.terminate()
        self.proc.join()


def timed(cmd, open_files):
    """Elapsed and CPU seconds of one command and its children, run with
    the descriptor limit given."""
    out = subprocess.run(["/usr/bin/time", "-f", "TIME %e %U %S"] + cmd, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True, preexec_fn=lambda: limit_open_files(open_files))
    line = [l for l in out.stderr.splitlines() if l.startswith("TIME ")]
    if out.returncode != 0 or not line:
        sys.exit(f"failed: {' '.join(cmd)}\n{out.stderr}")
    _, elapsed, user, system = line[-1].split()
    return float(elapsed), float(user) + float(system)


class ServerCpu:
    """The CPU seconds of the sftp-server sessions that ended since the last
    call, from the log the timed subsystem appends to."""

    def __init__(self, path):
        self.path = path
        self.seen = 0

    def take(self, sessions=1):
        for _ in range(200):
            lines = [l for l in open(self.path).read().splitlines() if l.startswith("SERVER ")]
            if len(lines) >= self.seen + sessions:
                break
            time.sleep(0.01)
        else:
            sys.exit("sftp-server's CPU time was not logged")
        new = lines[self.seen:]
        self.seen = len(lines)
        return sum(float(l.split()[1]) + float(l.split()[2]) for l in new)


def load():
    """The machine's load averages over 1, 5 and 15 minutes."""
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def sha256(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        while True:
            b = f.read(1 << 22)
            if not b:
                return h.hexdigest()
            h.update(b)


def chown_tree(path, pw):
    for root, dirs, files in os.walk(path):
        os.chown(root, pw.pw_uid, pw.pw_gid)
        for n in files:
            os.chown(os.path.join(root, n), pw.pw_uid, pw.pw_gid)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--orvel-sftp", required=True)
    ap.add_argument("--mib", type=int, default=1024, help="size of the loopback file")
    ap.add_argument("--relay-mib", type=int, default=100, help="size of the file through the relay")
    ap.add_argument("--delays", default="5,10", help="relay delays, ms each way, comma-separated")
    ap.add_argument("--files", type=int, default=2000)
    ap.add_argument("--folders", type=int, default=20)
    ap.add_argument("--folder-files", type=int, default=3000, help="files of the one-folder rows")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--only", default="", help="run only rows whose label contains this text")
    a = ap.parse_args()
    if a.runs < 1:
        sys.exit("--runs must be at least 1")
    delays = [float(d) for d in a.delays.split(",") if d.strip()]

    work = tempfile.mkdtemp(prefix="orvel-sftp-bench-")
    os.chmod(work, 0o755)
    pw = pwd.getpwnam(USER)
    user_lock = claim_user()  # noqa: F841 (held until the process ends)
    server_cpu = ServerCpu(f"{work}/server-cpu")
    sshd, port = start_sshd(work, server_cpu.path, OPEN_FILES)
    remote = f"{work}/remote"
    os.mkdir(remote)
    os.chown(remote, pw.pw_uid, pw.pw_gid)
    relays = {}

    def orvel(p, op, local, rem):
        return [a.orvel_sftp, "127.0.0.1", str(p), USER, f"{work}/user", op, local, rem]

    def sftp(p, extra, batch_text):
        batch = f"{work}/batch"
        with open(batch, "w") as f:
            f.write(batch_text)
        return ["sftp", "-q", *extra, "-b", batch, "-i", f"{work}/user", "-o", "StrictHostKeyChecking=no",
                "-o", "UserKnownHostsFile=/dev/null", "-o", "BatchMode=yes", "-P", str(p), f"{USER}@127.0.0.1"]

    def random_file(path, mib, seed):
        if not os.path.exists(path):
            with open(path, "wb") as f:
                rnd = random.Random(seed)
                for _ in range(mib):
                    f.write(rnd.randbytes(1 << 20))
            os.chmod(path, 0o644)
        return path

    def source_file(mib):
        return random_file(f"{work}/src-{mib}", mib, mib)

    def source_tree(name, files, folders):
        path = f"{work}/{name}"
        if not os.path.exists(path):
            rnd = random.Random(7)
            for i in range(files):
                d = f"{path}/d{i % folders:02d}" if folders > 1 else path
                os.makedirs(d, exist_ok=True)
                with open(f"{d}/f{i:05d}.dat", "wb") as f:
                    f.write(rnd.randbytes(rnd.randint(1, 16384)))
        return path

    # Each case: (prepare() -> command, check()).
    def file_case(p, mib, direction, side, extra=(), replace=False):
        src = source_file(mib)
        digest = {}

        def prepare():
            if "sum" not in digest:
                digest["sum"] = sha256(src)
            if direction == "up":
                target = f"{remote}/up"
                if os.path.exists(target):
                    os.remove(target)
                digest["out"] = target
                if side == "orvel":
                    return orvel(p, "put", src, target)
                return sftp(p, extra, f"put {src} {target}\n")
            rsrc = f"{remote}/down-src-{mib}"
            if not os.path.exists(rsrc):
                shutil.copy(src, rsrc)
                os.chown(rsrc, pw.pw_uid, pw.pw_gid)
            target = f"{work}/down"
            if os.path.exists(target):
                os.remove(target)
            if replace:
                # An existing file of the same size and other contents, on
                # the disk before the clock starts.
                shutil.copyfile(random_file(f"{work}/old-{mib}", mib, mib + 1), target)
                os.sync()
            digest["out"] = target
            if side == "orvel":
                return orvel(p, "get", target, rsrc)
            return sftp(p, extra, f"get {rsrc} {target}\n")

        def check():
            if sha256(digest["out"]) != digest["sum"]:
                sys.exit(f"{side} {direction}: the copy differs")
            os.remove(digest["out"])

        return prepare, check

    def tree_case(p, direction, side, name, files, folders, extra=(), replace=False):
        src = source_tree(name, files, folders)
        state = {}

        def prepare():
            if direction == "up":
                parent = f"{remote}/{name}-up"
                shutil.rmtree(parent, ignore_errors=True)
                os.mkdir(parent)
                os.chown(parent, pw.pw_uid, pw.pw_gid)
                state["out"] = f"{parent}/{name}"
                if side == "orvel":
                    return orvel(p, "putdir", src, parent)
                return sftp(p, extra, f"put -r {src} {parent}/{name}\n")
            rsrc = f"{remote}/{name}-src"
            if not os.path.exists(rsrc):
                shutil.copytree(src, rsrc)
                chown_tree(rsrc, pw)
            # Over a folder that is there, sftp's get -r writes into the
            # folder of the remote one's name below the target: the copy
            # takes that name, and sftp is given its parent.
            target = f"{work}/{name}-src" if replace else f"{work}/{name}-down"
            shutil.rmtree(target, ignore_errors=True)
            if replace:
                # The same names with other bytes (the first byte of each
                # file changed), on the disk before the clock starts.
                shutil.copytree(src, target)
                for folder, _, names in os.walk(target):
                    for n in names:
                        with open(os.path.join(folder, n), "r+b") as f:
                            first = f.read(1)
                            f.seek(0)
                            f.write(bytes([first[0] ^ 0xFF]) if first else b"x")
                os.sync()
            state["out"] = target
            if side == "orvel":
                return orvel(p, "getdir", target, rsrc)
            return sftp(p, extra, f"get -r {rsrc} {work if replace else target}\n")

        def check():
            if subprocess.run(["diff", "-r", "-q", src, state["out"]], stdout=subprocess.DEVNULL).returncode != 0:
                sys.exit(f"{side} tree {direction}: the copy differs")
            shutil.rmtree(state["out"])

        return prepare, check

    def relay_port(delay):
        if delay not in relays:
            relays[delay] = Relay(port, delay)
        return relays[delay].port

    # speed = sftp's median time over Orvel's; CPU = Orvel's client CPU over
    # sftp's with its ssh; worst = sftp's median time over Orvel's slowest run.
    def at_least(goal, cpu=False, every_run=False):
        text = f"speed >= {goal:g}x" + (", CPU <= 1.0x" if cpu else "") + (" every run" if every_run else "")
        return text, lambda speed, cpu_ratio, worst: (speed >= goal and (not cpu or cpu_ratio <= 1.0)
                                                      and (not every_run or worst >= goal))

    # Rows: (label, bytes moved or None, (goal text, goal test), {side: case}).
    rows = []
    for direction, word, replace in (("up", "upload", False), ("down", "download", False),
                                     ("down", "download over an existing file", True)):
        rows.append((f"{a.mib} MiB {word}, loopback", a.mib << 20, at_least(1.0, cpu=True),
                     {"orvel": file_case(port, a.mib, direction, "orvel", replace=replace),
                      "sftp": file_case(port, a.mib, direction, "sftp", SAME_ALGORITHMS, replace),
                      "plain sftp": file_case(port, a.mib, direction, "sftp", (), replace)}))
    for delay in delays:
        for direction, word in (("up", "upload"), ("down", "download")):
            rows.append((f"{a.relay_mib} MiB {word}, relay {delay:g} ms each way", a.relay_mib << 20,
                         at_least(1.0), {"orvel": ("relay", delay, direction),
                                         "sftp": ("relay", delay, direction, SAME_ALGORITHMS)}))
    for direction, word in (("up", "upload"), ("down", "download")):
        rows.append((f"{a.files} small files in {a.folders} folders, {word}", None,
                     at_least(1.5, every_run=direction == "up"),
                     {"orvel": tree_case(port, direction, "orvel", "small", a.files, a.folders),
                      "sftp": tree_case(port, direction, "sftp", "small", a.files, a.folders, SAME_ALGORITHMS)}))
    rows.append((f"{a.files} small files in {a.folders} folders, download over an existing copy", None,
                 at_least(1.5),
                 {"orvel": tree_case(port, "down", "orvel", "small", a.files, a.folders, replace=True),
                  "sftp": tree_case(port, "down", "sftp", "small", a.files, a.folders, SAME_ALGORITHMS, True)}))
    for direction, word in (("up", "upload"), ("down", "download")):
        rows.append((f"{a.folder_files} small files in one folder, {word}", None,
                     at_least(1.5, every_run=direction == "up"),
                     {"orvel": tree_case(port, direction, "orvel", "folder", a.folder_files, 1),
                      "sftp": tree_case(port, direction, "sftp", "folder", a.folder_files, 1, SAME_ALGORITHMS)}))
    rows = [r for r in rows if a.only in r[0]]

    def case_of(how, side):
        if isinstance(how, tuple) and how and how[0] == "relay":
            _, delay, direction, *extra = how
            return file_case(relay_port(delay), a.relay_mib, direction, side, *extra)
        return how

    def spread(values, fmt):
        return f"{fmt.format(statistics.median(values))} ({fmt.format(min(values))}-{fmt.format(max(values))})"

    results = []
    load_before = load_after = None
    try:
        row_cases = [(label, nbytes, goal_test,
                      {name: case_of(how, "orvel" if name == "orvel" else "sftp") for name, how in sides.items()})
                     for label, nbytes, goal_test, sides in rows]
        # Every source is made before the first run and on the disk, so that
        # no run shares the machine with the writing of another's files.
        for _, _, _, cases in row_cases:
            for prepare, _ in cases.values():
                prepare()
        os.sync()
        load_before = load()
        print(f"load before: {load_before}", flush=True)
        for label, nbytes, (goal, test), cases in row_cases:
            samples = {name: [] for name in cases}  # (elapsed, client CPU, server CPU)
            names = list(cases)
            for run in range(a.runs):
                order = names if run % 2 == 0 else names[::-1]
                for name in order:
                    prepare, check = cases[name]
                    cmd = prepare()
                    server_cpu.take(0)
                    elapsed, cpu = timed(cmd, OPEN_FILES)
                    samples[name].append((elapsed, cpu, server_cpu.take()))
                    check()
            med = {n: [statistics.median(s[k] for s in samples[n]) for k in range(3)] for n in names}
            speed = med["sftp"][0] / med["orvel"][0]
            cpu_ratio = med["orvel"][1] / med["sftp"][1]
            worst = med["sftp"][0] / max(s[0] for s in samples["orvel"])
            results.append((label, nbytes, samples, speed, cpu_ratio, worst, goal, test(speed, cpu_ratio, worst)))
            print(f"{label}: " + ", ".join(
                f"{n} {spread([s[0] for s in samples[n]], '{:.2f}')} s, {med[n][1]:.2f} CPU-s, "
                f"server {med[n][2]:.2f} CPU-s" for n in names) + f"; speed {speed:.2f}", flush=True)
            print("  runs in order: " + "; ".join(
                f"{n} " + " ".join(f"{s[0]:.2f}" for s in samples[n]) for n in names) + " s", flush=True)
        load_after = load()
        print(f"load after: {load_after}", flush=True)
    finally:
        for r in relays.values():
            r.stop()
        sshd.terminate()
        sshd.wait()
        shutil.rmtree(work, ignore_errors=True)

    print()
    print(f"median (min-max) of {a.runs} runs; sftp = sftp {' '.join(SAME_ALGORITHMS)}; "
          f"key exchange {KEX} for all; descriptor limit {OPEN_FILES} for clients and sshd; "
          "CPU = client (sftp with its ssh), server = sftp-server; "
          f"load (1, 5, 15 min) before {load_before}, after {load_after}")
    print("| transfer | Orvel | sftp | plain sftp | speed | CPU ratio | goal |")
    print("|---|---|---|---|---|---|---|")

    def cell(nbytes, runs):
        times = [r[0] for r in runs]
        rate = f", {nbytes / statistics.median(times) / 1e6:.0f} MB/s" if nbytes else ""
        return (f"{spread(times, '{:.2f}')} s{rate}, {statistics.median(r[1] for r in runs):.2f} CPU-s, "
                f"server {statistics.median(r[2] for r in runs):.2f}")

    for label, nbytes, samples, speed, cpu_ratio, worst, goal, ok in results:
        plain = cell(nbytes, samples["plain sftp"]) if "plain sftp" in samples else ""
        print(f"| {label} | {cell(nbytes, samples['orvel'])} | {cell(nbytes, samples['sftp'])} | {plain} | "
              f"{speed:.2f} (slowest run {worst:.2f}) | {cpu_ratio:.2f} | {goal}: {'met' if ok else 'NOT met'} |")
    return 0 if all(r[-1] for r in results) else 1


if __name__ == "__main__":
    sys.exit(main())
