#!/usr/bin/env python3
"""Times Orvel's SFTP client next to OpenSSH's sftp in one run, on one sshd
with OpenSSH's sftp-server on loopback:

  - a file of --mib MiB uploaded and downloaded directly;
  - a file of --relay-mib MiB through a relay that holds every chunk for each
    delay of --delays (milliseconds each way) in both directions;
  - --files small files in --folders folders, uploaded and downloaded as a tree.

Every measurement is a fresh process (bench/orvel_sftp, or sftp with its ssh);
the two sides alternate and every row is the median of --runs runs. CPU
seconds are user + system of the client and its children (sftp's ssh), from
/usr/bin/time. Every copy is checked (SHA-256 of files, diff -r of trees).
The sftp column uses Orvel's algorithms (-c aes256-ctr -o MACs=hmac-sha2-256);
the loopback rows also show plain sftp with OpenSSH's own choice.
Runs as root: it starts its own sshd for the test user of scripts/setup.

  /usr/bin/python3 bench/compare_sftp.py --orvel-sftp build-bench/bench/orvel_sftp
  /usr/bin/python3 bench/compare_sftp.py --orvel-sftp ... --delays 5,10 --runs 5
"""
import argparse
import asyncio
import hashlib
import multiprocessing
import os
import pwd
import random
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import time

USER = "orveltest"
SAME_ALGORITHMS = ["-c", "aes256-ctr", "-o", "MACs=hmac-sha2-256"]


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def start_sshd(work):
    subprocess.run(["ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", f"{work}/host"], check=True)
    subprocess.run(["ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-C", "", "-f", f"{work}/user"], check=True)
    shutil.copy(f"{work}/user.pub", f"{work}/authorized_keys")
    os.chmod(f"{work}/authorized_keys", 0o644)
    os.makedirs("/run/sshd", exist_ok=True)
    port = free_port()
    with open(f"{work}/sshd_config", "w") as f:
        f.write(f"Port {port}\nListenAddress 127.0.0.1\nHostKey {work}/host\nPidFile {work}/sshd.pid\n"
                f"AuthorizedKeysFile {work}/authorized_keys\nStrictModes no\nPermitRootLogin no\n"
                f"AllowUsers {USER}\nPasswordAuthentication no\nKbdInteractiveAuthentication no\n"
                f"UsePAM no\nMaxStartups 100\nSubsystem sftp /usr/lib/openssh/sftp-server\n")
    log = open(f"{work}/sshd.log", "w")
    proc = subprocess.Popen(["/usr/sbin/sshd", "-D", "-e", "-f", f"{work}/sshd_config"], stderr=log)
    for _ in range(200):
        if "Server listening" in open(f"{work}/sshd.log").read():
            return proc, port
        time.sleep(0.05)
    proc.kill()
    sys.exit("sshd did not start: " + open(f"{work}/sshd.log").read())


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


def timed(cmd):
    """Elapsed and CPU seconds of one command and its children."""
    out = subprocess.run(["/usr/bin/time", "-f", "TIME %e %U %S"] + cmd, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True)
    line = [l for l in out.stderr.splitlines() if l.startswith("TIME ")]
    if out.returncode != 0 or not line:
        sys.exit(f"failed: {' '.join(cmd)}\n{out.stderr}")
    _, elapsed, user, system = line[-1].split()
    return float(elapsed), float(user) + float(system)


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
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--only", default="", help="run only rows whose label contains this text")
    a = ap.parse_args()
    if a.runs < 1:
        sys.exit("--runs must be at least 1")
    delays = [float(d) for d in a.delays.split(",") if d.strip()]

    work = tempfile.mkdtemp(prefix="orvel-sftp-bench-")
    os.chmod(work, 0o755)
    pw = pwd.getpwnam(USER)
    sshd, port = start_sshd(work)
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

    def source_file(mib):
        path = f"{work}/src-{mib}"
        if not os.path.exists(path):
            with open(path, "wb") as f:
                rnd = random.Random(mib)
                for _ in range(mib):
                    f.write(rnd.randbytes(1 << 20))
            os.chmod(path, 0o644)
        return path

    def source_tree():
        path = f"{work}/small"
        if not os.path.exists(path):
            rnd = random.Random(7)
            for i in range(a.files):
                d = f"{path}/d{i % a.folders:02d}"
                os.makedirs(d, exist_ok=True)
                with open(f"{d}/f{i:05d}.dat", "wb") as f:
                    f.write(rnd.randbytes(rnd.randint(1, 16384)))
        return path

    # Each case: (label, side name, prepare() -> command, check()).
    def file_case(p, mib, direction, side, extra=()):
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
            digest["out"] = target
            if side == "orvel":
                return orvel(p, "get", target, rsrc)
            return sftp(p, extra, f"get {rsrc} {target}\n")

        def check():
            if sha256(digest["out"]) != digest["sum"]:
                sys.exit(f"{side} {direction}: the copy differs")
            os.remove(digest["out"])

        return prepare, check

    def tree_case(p, direction, side, extra=()):
        src = source_tree()
        state = {}

        def prepare():
            if direction == "up":
                parent = f"{remote}/tree-up"
                shutil.rmtree(parent, ignore_errors=True)
                os.mkdir(parent)
                os.chown(parent, pw.pw_uid, pw.pw_gid)
                state["out"] = f"{parent}/small"
                if side == "orvel":
                    return orvel(p, "putdir", src, parent)
                return sftp(p, extra, f"put -r {src} {parent}/small\n")
            rsrc = f"{remote}/tree-src"
            if not os.path.exists(rsrc):
                shutil.copytree(src, rsrc)
                chown_tree(rsrc, pw)
            target = f"{work}/tree-down"
            shutil.rmtree(target, ignore_errors=True)
            state["out"] = target
            if side == "orvel":
                return orvel(p, "getdir", target, rsrc)
            return sftp(p, extra, f"get -r {rsrc} {target}\n")

        def check():
            if subprocess.run(["diff", "-r", "-q", src, state["out"]], stdout=subprocess.DEVNULL).returncode != 0:
                sys.exit(f"{side} tree {direction}: the copy differs")
            shutil.rmtree(state["out"])

        return prepare, check

    def relay_port(delay):
        if delay not in relays:
            relays[delay] = Relay(port, delay)
        return relays[delay].port

    # Rows: (label, bytes moved or None, goal text, goal test, {side: case}).
    rows = []
    for direction, word in (("up", "upload"), ("down", "download")):
        rows.append((f"{a.mib} MiB {word}, loopback", a.mib << 20, "time <= 1.0x, CPU <= 1.0x",
                     lambda t, c: t <= 1.0 and c <= 1.0,
                     {"orvel": file_case(port, a.mib, direction, "orvel"),
                      "sftp": file_case(port, a.mib, direction, "sftp", SAME_ALGORITHMS),
                      "plain sftp": file_case(port, a.mib, direction, "sftp")}))
    for delay in delays:
        for direction, word in (("up", "upload"), ("down", "download")):
            rows.append((f"{a.relay_mib} MiB {word}, relay {delay:g} ms each way", a.relay_mib << 20,
                         "throughput >= 0.8x", lambda t, c: t <= 1 / 0.8,
                         {"orvel": ("relay", delay, direction),
                          "sftp": ("relay", delay, direction, SAME_ALGORITHMS)}))
    for direction, word in (("up", "upload"), ("down", "download")):
        rows.append((f"{a.files} small files in {a.folders} folders, {word}", None, "time <= 0.8x",
                     lambda t, c: t <= 0.8,
                     {"orvel": tree_case(port, direction, "orvel"),
                      "sftp": tree_case(port, direction, "sftp", SAME_ALGORITHMS)}))
    rows = [r for r in rows if a.only in r[0]]

    def case_of(how, side):
        if isinstance(how, tuple) and how and how[0] == "relay":
            _, delay, direction, *extra = how
            return file_case(relay_port(delay), a.relay_mib, direction, side, *extra)
        return how

    results = []
    try:
        for label, nbytes, goal, test, sides in rows:
            cases = {name: case_of(how, "orvel" if name == "orvel" else "sftp") for name, how in sides.items()}
            samples = {name: [] for name in cases}
            names = list(cases)
            for run in range(a.runs):
                order = names if run % 2 == 0 else names[::-1]
                for name in order:
                    prepare, check = cases[name]
                    cmd = prepare()
                    samples[name].append(timed(cmd))
                    check()
            med = {n: (statistics.median(s[0] for s in samples[n]), statistics.median(s[1] for s in samples[n]))
                   for n in names}
            t = med["orvel"][0] / med["sftp"][0]
            c = med["orvel"][1] / med["sftp"][1]
            results.append((label, nbytes, med, t, c, goal, test(t, c)))
            extra = f"   plain sftp {med['plain sftp'][0]:.2f} s {med['plain sftp'][1]:.2f} CPU-s" \
                if "plain sftp" in med else ""
            print(f"{label}: orvel {med['orvel'][0]:.2f} s {med['orvel'][1]:.2f} CPU-s, "
                  f"sftp {med['sftp'][0]:.2f} s {med['sftp'][1]:.2f} CPU-s{extra}", flush=True)
    finally:
        for r in relays.values():
            r.stop()
        sshd.terminate()
        sshd.wait()
        shutil.rmtree(work, ignore_errors=True)

    print()
    print(f"median of {a.runs} runs; sftp = sftp {' '.join(SAME_ALGORITHMS)}")
    print("| transfer | Orvel | sftp | plain sftp | time ratio | CPU ratio | goal |")
    print("|---|---|---|---|---|---|---|")

    def cell(nbytes, m):
        rate = f", {nbytes / m[0] / 1e6:.0f} MB/s" if nbytes else ""
        return f"{m[0]:.2f} s{rate}, {m[1]:.2f} CPU-s"

    for label, nbytes, med, t, c, goal, ok in results:
        plain = cell(nbytes, med["plain sftp"]) if "plain sftp" in med else ""
        print(f"| {label} | {cell(nbytes, med['orvel'])} | {cell(nbytes, med['sftp'])} | {plain} | "
              f"{t:.2f} | {c:.2f} | {goal}: {'met' if ok else 'NOT met'} |")


if __name__ == "__main__":
    main()
