#!/usr/bin/env python3
"""Times Orvel's SFTP client next to OpenSSH's sftp on loopback, in one run:
a file of --mib MiB uploaded and downloaded by bench/orvel_sftp and by plain
`sftp`, then by `sftp -B 32768 -R 10` (Orvel's chunk size and pipelining) and
`sftp -c aes256-ctr -o MACs=hmac-sha2-256` (Orvel's algorithms) to explain a
gap; then Orvel and plain sftp again through a relay adding 20 ms each way.
Reports MB/s, CPU seconds (user + system, /usr/bin/time) and the ratios.
Runs as root: it starts its own sshd for the test user of scripts/setup.

  /usr/bin/python3 bench/compare_sftp.py --orvel-sftp build-bench/bench/orvel_sftp
"""
import argparse
import asyncio
import os
import pwd
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

USER = "orveltest"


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
                f"UsePAM no\nSubsystem sftp /usr/lib/openssh/sftp-server\n")
    log = open(f"{work}/sshd.log", "w")
    proc = subprocess.Popen(["/usr/sbin/sshd", "-D", "-e", "-f", f"{work}/sshd_config"], stderr=log)
    for _ in range(200):
        if "Server listening" in open(f"{work}/sshd.log").read():
            return proc, port
        time.sleep(0.05)
    proc.kill()
    sys.exit("sshd did not start: " + open(f"{work}/sshd.log").read())


class DelayRelay:
    """A TCP relay on its own thread that holds every chunk for 'delay'
    seconds in each direction, in order, without limiting the rate."""

    def __init__(self, target_port, delay):
        self.target_port = target_port
        self.delay = delay
        self.port = free_port()
        self.loop = asyncio.new_event_loop()
        ready = threading.Event()
        threading.Thread(target=self._run, args=(ready,), daemon=True).start()
        ready.wait()

    def _run(self, ready):
        asyncio.set_event_loop(self.loop)
        server = self.loop.run_until_complete(asyncio.start_server(self._serve, "127.0.0.1", self.port))
        ready.set()
        self.loop.run_forever()
        server.close()

    async def _pipe(self, reader, writer):
        queue = asyncio.Queue()

        async def pump_in():
            while True:
                data = await reader.read(1 << 16)
                await queue.put((time.monotonic() + self.delay, data))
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

    async def _serve(self, client_reader, client_writer):
        server_reader, server_writer = await asyncio.open_connection("127.0.0.1", self.target_port)
        await asyncio.gather(self._pipe(client_reader, server_writer), self._pipe(server_reader, client_writer),
                             return_exceptions=True)


def timed(cmd):
    """Elapsed and CPU seconds of one command."""
    out = subprocess.run(["/usr/bin/time", "-f", "TIME %e %U %S"] + cmd, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True)
    line = [l for l in out.stderr.splitlines() if l.startswith("TIME ")]
    if out.returncode != 0 or not line:
        sys.exit(f"failed: {' '.join(cmd)}\n{out.stderr}")
    _, elapsed, user, system = line[-1].split()
    return float(elapsed), float(user) + float(system)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--orvel-sftp", required=True)
    ap.add_argument("--mib", type=int, default=1024)
    ap.add_argument("--relay-mib", type=int, default=128)
    ap.add_argument("--delay-ms", type=float, default=20)
    a = ap.parse_args()

    work = tempfile.mkdtemp(prefix="orvel-sftp-bench-")
    os.chmod(work, 0o755)
    sshd, port = start_sshd(work)
    remote = f"{work}/remote"
    os.mkdir(remote)
    pw = pwd.getpwnam(USER)
    os.chown(remote, pw.pw_uid, pw.pw_gid)
    try:
        def orvel(p):
            return lambda d, l, r: [a.orvel_sftp, "127.0.0.1", str(p), USER, f"{work}/user", d, l, r]

        def sftp(p, extra=()):
            def cmd(d, l, r):
                batch = f"{work}/batch-{d}"
                with open(batch, "w") as f:
                    f.write(f"put {l} {r}\n" if d == "put" else f"get {r} {l}\n")
                return ["sftp", "-q", *extra, "-b", batch, "-i", f"{work}/user", "-o", "StrictHostKeyChecking=no",
                        "-o", "UserKnownHostsFile=/dev/null", "-o", "BatchMode=yes", "-P", str(p),
                        f"{USER}@127.0.0.1"]
            return cmd

        def run(label, client, mib, rows):
            src = f"{work}/src-{mib}"
            if not os.path.exists(src):
                subprocess.run(["head", "-c", f"{mib}M", "/dev/urandom"], stdout=open(src, "wb"), check=True)
            mb = mib * 1048576 / 1e6
            up = timed(client("put", src, f"{remote}/up"))
            down = timed(client("get", f"{work}/down", f"{remote}/up"))
            if subprocess.run(["cmp", src, f"{work}/down"]).returncode != 0:
                sys.exit(f"{label}: the copy differs")
            os.remove(f"{work}/down")
            rows.append((label, mb / up[0], up[1], mb / down[0], down[1]))
            print(f"{label:44s} up {mb / up[0]:8.1f} MB/s {up[1]:6.1f} CPU s   "
                  f"down {mb / down[0]:8.1f} MB/s {down[1]:6.1f} CPU s", flush=True)

        print(f"== loopback, {a.mib} MiB")
        rows = []
        run("orvel_sftp", orvel(port), a.mib, rows)
        run("sftp", sftp(port), a.mib, rows)
        run("sftp -B 32768 -R 10", sftp(port, ["-B", "32768", "-R", "10"]), a.mib, rows)
        run("sftp -c aes256-ctr -o MACs=hmac-sha2-256", sftp(port, ["-c", "aes256-ctr", "-o", "MACs=hmac-sha2-256"]),
            a.mib, rows)
        print(f"ratio orvel/sftp: up {rows[0][1] / rows[1][1]:.2f}x, down {rows[0][3] / rows[1][3]:.2f}x "
              f"(aim: at least 0.8x)")

        relay = DelayRelay(port, a.delay_ms / 1000)
        print(f"== relay adding {a.delay_ms:g} ms each way, {a.relay_mib} MiB")
        rrows = []
        run("orvel_sftp", orvel(relay.port), a.relay_mib, rrows)
        run("sftp", sftp(relay.port), a.relay_mib, rrows)
        print(f"ratio orvel/sftp: up {rrows[0][1] / rrows[1][1]:.2f}x, down {rrows[0][3] / rrows[1][3]:.2f}x")
    finally:
        sshd.terminate()
        sshd.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
