"""A private D-Bus session bus for the start-up comparisons, as a desktop
session has one. Without it, the first program of a process to ask for the
session bus (Qt's accessibility bridge, the menu bar's look for a global
menu) makes libdbus start dbus-launch and wait for it, some 25 to 50 ms that
fall on different steps of the two programs and measure the X server's
set-up rather than either program.

    with private_session_bus() as address:
        env["DBUS_SESSION_BUS_ADDRESS"] = address
"""
import contextlib
import os
import shutil
import signal
import subprocess


@contextlib.contextmanager
def private_session_bus():
    if not shutil.which("dbus-daemon"):
        raise SystemExit("dbus-daemon is missing (scripts/setup installs it)")
    printed = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"],
                             check=True, capture_output=True, text=True).stdout.split("\n")
    address, pid = printed[0].strip(), int(printed[1])
    try:
        yield address
    finally:
        with contextlib.suppress(ProcessLookupError):
            os.kill(pid, signal.SIGTERM)
