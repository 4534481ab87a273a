#!/usr/bin/python3
"""Runs the SSH connection suite with the library's debug output switched on
and checks that no secret it used reaches the output: passwords, the pass
phrase, the text of the private key files, the keys' private numbers, and no
bytes received from the server (the host key blobs it served).

Usage: check_log_secrets.py <test executable>
The suite writes what it used, one item a line, to the file named by
ORVEL_SSH_SECRETS_FILE: "KEYFILE <name> <hex of the file>", "RECEIVED <hex>",
or a secret text.
"""
import os
import subprocess
import sys
import tempfile

from cryptography.hazmat.primitives import serialization
from cryptography.hazmat.primitives.asymmetric import ec, ed25519, rsa


def key_forms(text, passphrase):
    """The file's own text lines and the private numbers in hex and decimal."""
    forms = [line for line in text.split(b"\n") if line and not line.startswith(b"-----")]
    key = None
    for load in (lambda: serialization.load_ssh_private_key(text, passphrase),
                 lambda: serialization.load_pem_private_key(text, None)):
        try:
            key = load()
            break
        except Exception:  # another format, or bcrypt missing for the encrypted one
            continue
    numbers = []
    if isinstance(key, rsa.RSAPrivateKey):
        n = key.private_numbers()
        numbers = [n.d, n.p, n.q]
    elif isinstance(key, ec.EllipticCurvePrivateKey):
        numbers = [key.private_numbers().private_value]
    elif isinstance(key, ed25519.Ed25519PrivateKey):
        raw = key.private_bytes(serialization.Encoding.Raw, serialization.PrivateFormat.Raw,
                                serialization.NoEncryption())
        forms += [raw.hex().encode(), raw.hex().upper().encode()]
    for v in numbers:
        h = "%x" % v
        forms += [h.encode(), h.upper().encode(), str(v).encode()]
    return forms


def main():
    exe = sys.argv[1]
    with tempfile.TemporaryDirectory() as tmp:
        secrets_file = os.path.join(tmp, "secrets")
        fd = os.open(secrets_file, os.O_CREAT | os.O_WRONLY, 0o600)
        os.close(fd)
        env = dict(os.environ, QT_LOGGING_RULES="orvel.ssh.debug=true",
                   ORVEL_SSH_SECRETS_FILE=secrets_file, QT_QPA_PLATFORM="offscreen")
        run = subprocess.run([exe], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                             timeout=1500)
        output = run.stdout
        if run.returncode != 0:
            sys.stdout.buffer.write(output[-20000:])
            print("\nthe suite failed with debug output on (exit %d)" % run.returncode)
            return 1
        items = [l for l in open(secrets_file, "rb").read().split(b"\n") if l]

    if b"server requests key exchange" not in output:
        print("the library's debug output did not show: the check proves nothing")
        return 1
    passphrase = b"a pass phrase"
    forms = []
    for item in items:
        if item.startswith(b"KEYFILE "):
            name, text = item[8:].split(b" ")
            forms += [(f, "text or number of key " + name.decode()) for f in
                      key_forms(bytes.fromhex(text.decode()),
                                passphrase if name == b"encrypted" else None)]
        elif item.startswith(b"RECEIVED "):
            forms.append((item[9:], "received bytes"))
            forms.append((item[9:].upper(), "received bytes"))
        else:
            forms.append((item, "a password or pass phrase"))
    leaks = sorted({what for f, what in forms if len(f) >= 8 and f in output})
    for what in leaks:
        print("LEAK: %s in the debug output" % what)
    print("checked %d forms of %d items against %d bytes of output" % (len(forms), len(items), len(output)))
    return 1 if leaks else 0


if __name__ == "__main__":
    sys.exit(main())
