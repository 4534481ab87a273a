#!/usr/bin/python3
"""Independent reference for the SSH key and crypto tests, built on hashlib,
hmac and the `cryptography` package only.

Commands (arguments and results as lines on stdin/stdout, hex for bytes):
  derive   lines "hash K H sessionid letter length"       -> key material
  seal     lines "cipher mac K H sessionid seqnr payload" -> a packet sealed with
           the server-to-client keys (letters B, D, F), padding fixed to 'P'
  open     lines "cipher mac K H sessionid seqnr packet"  -> the payload of a packet
           sealed with the client-to-server keys (letters A, C, E)
  verify   lines "name pubfile data signatureblob"        -> "name ok" or "name FAIL ..."
  fingerprint lines "pubfile" -> SHA-256 of the key's SubjectPublicKeyInfo DER,
           upper-case hex pairs joined by ':'
"""
import hashlib
import hmac
import struct
import sys

from cryptography.exceptions import InvalidSignature
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import dsa, ec, ed25519, padding, rsa
from cryptography.hazmat.primitives.asymmetric.utils import encode_dss_signature
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

CIPHERS = {  # name: (algorithm, key length, block length, mode)
    "aes256-ctr": ("AES", 32, 16, "ctr"), "aes192-ctr": ("AES", 24, 16, "ctr"),
    "aes128-ctr": ("AES", 16, 16, "ctr"), "3des-ctr": ("3DES", 24, 8, "ctr"),
    "aes128-cbc": ("AES", 16, 16, "cbc"), "3des-cbc": ("3DES", 24, 8, "cbc"),
}
MACS = {"hmac-sha1": "sha1", "hmac-sha2-256": "sha256", "hmac-sha2-384": "sha384",
        "hmac-sha2-512": "sha512"}


def derive(hash_name, k, h, session_id, letter, length):
    out = hashlib.new(hash_name, k + h + letter + session_id).digest()
    while len(out) < length:
        out += hashlib.new(hash_name, k + h + out).digest()
    return out[:length]


def block_algorithm(name, key):
    return algorithms.AES(key) if name == "AES" else algorithms.TripleDES(key)


class Ctr:
    """Counter mode over ECB: the counter is the whole block as one big-endian
    number (RFC 4344) and runs on from packet to packet."""

    def __init__(self, name, key, iv):
        self.block = len(iv)
        self.ecb = Cipher(block_algorithm(name, key), modes.ECB()).encryptor()
        self.counter = int.from_bytes(iv, "big")

    def update(self, data):
        # Packets are whole blocks, so no keystream is left over between calls.
        stream = b""
        while len(stream) < len(data):
            stream += self.ecb.update(self.counter.to_bytes(self.block, "big"))
            self.counter = (self.counter + 1) % (1 << (8 * self.block))
        return bytes(a ^ b for a, b in zip(data, stream))


STREAMS = {}


def stream(direction, cipher, mac, k, h, sid):
    """One running cipher per direction and key set, as on a connection."""
    ident = (direction, cipher, mac, k, h, sid)
    if ident not in STREAMS:
        letters = (b"B", b"D", b"F") if direction == "seal" else (b"A", b"C", b"E")
        algo, mode, iv, key, mac_key = keys(cipher, mac, k, h, sid, letters)
        if mode == "ctr":
            ctx = Ctr(algo, key, iv)
        elif direction == "seal":
            ctx = Cipher(block_algorithm(algo, key), modes.CBC(iv)).encryptor()
        else:
            ctx = Cipher(block_algorithm(algo, key), modes.CBC(iv)).decryptor()
        STREAMS[ident] = (ctx, mac_key)
    return STREAMS[ident]


def keys(cipher, mac, k, h, sid, letters):
    algo, klen, blen, mode = CIPHERS[cipher]
    hash_for_kex = "sha256"
    iv = derive(hash_for_kex, k, h, sid, letters[0], blen)
    key = derive(hash_for_kex, k, h, sid, letters[1], klen)
    mac_len = hashlib.new(MACS[mac]).digest_size
    mac_key = derive(hash_for_kex, k, h, sid, letters[2], mac_len)
    return algo, mode, iv, key, mac_key


def seal(cipher, mac, k, h, sid, seqnr, payload):
    ctx, mac_key = stream("seal", cipher, mac, k, h, sid)
    blen = CIPHERS[cipher][2]
    pad = blen - (5 + len(payload)) % blen
    if pad < 4:
        pad += blen
    plain = struct.pack(">IB", 1 + len(payload) + pad, pad) + payload + b"P" * pad
    tag = hmac.new(mac_key, struct.pack(">I", seqnr) + plain, MACS[mac]).digest()
    return ctx.update(plain) + tag


def open_packet(cipher, mac, k, h, sid, seqnr, packet):
    ctx, mac_key = stream("open", cipher, mac, k, h, sid)
    mac_len = hashlib.new(MACS[mac]).digest_size
    enc, tag = packet[:-mac_len], packet[-mac_len:]
    plain = ctx.update(enc)
    expected = hmac.new(mac_key, struct.pack(">I", seqnr) + plain, MACS[mac]).digest()
    if not hmac.compare_digest(expected, tag):
        return "MAC mismatch"
    length, pad = struct.unpack(">IB", plain[:5])
    if length + 4 != len(plain):
        return "length mismatch"
    return plain[5:4 + length - pad].hex()


def ssh_strings(blob):
    out, pos = [], 0
    while pos < len(blob):
        n = struct.unpack(">I", blob[pos:pos + 4])[0]
        out.append(blob[pos + 4:pos + 4 + n])
        pos += 4 + n
    return out


def verify(pubfile, data, sigblob):
    key = serialization.load_ssh_public_key(open(pubfile, "rb").read())
    name, sig = ssh_strings(sigblob)
    name = name.decode()
    if isinstance(key, rsa.RSAPublicKey):
        algo = {"rsa-sha2-512": hashes.SHA512(), "rsa-sha2-256": hashes.SHA256(),
                "ssh-rsa": hashes.SHA1()}[name]
        key.verify(sig, data, padding.PKCS1v15(), algo)
    elif isinstance(key, ec.EllipticCurvePublicKey):
        r, s = (int.from_bytes(x, "big") for x in ssh_strings(sig))
        algo = {256: hashes.SHA256(), 384: hashes.SHA384(), 521: hashes.SHA512()}[key.curve.key_size]
        key.verify(encode_dss_signature(r, s), data, ec.ECDSA(algo))
    elif isinstance(key, ed25519.Ed25519PublicKey):
        key.verify(sig, data)
    elif isinstance(key, dsa.DSAPublicKey):
        half = len(sig) // 2
        key.verify(encode_dss_signature(int.from_bytes(sig[:half], "big"),
                                        int.from_bytes(sig[half:], "big")), data, hashes.SHA1())
    else:
        raise ValueError("unknown key kind")
    return name


def fingerprint(pubfile):
    key = serialization.load_ssh_public_key(open(pubfile, "rb").read())
    der = key.public_bytes(serialization.Encoding.DER,
                           serialization.PublicFormat.SubjectPublicKeyInfo)
    return ":".join("%02X" % b for b in hashlib.sha256(der).digest())


def main():
    command = sys.argv[1]
    for line in sys.stdin.read().splitlines():
        f = line.split()
        if not f:
            continue
        if command == "derive":
            print(derive(f[0], bytes.fromhex(f[1]), bytes.fromhex(f[2]), bytes.fromhex(f[3]),
                         f[4].encode(), int(f[5])).hex())
        elif command == "seal":
            print(seal(f[0], f[1], bytes.fromhex(f[2]), bytes.fromhex(f[3]), bytes.fromhex(f[4]),
                       int(f[5]), bytes.fromhex(f[6])).hex())
        elif command == "open":
            print(open_packet(f[0], f[1], bytes.fromhex(f[2]), bytes.fromhex(f[3]),
                              bytes.fromhex(f[4]), int(f[5]), bytes.fromhex(f[6])))
        elif command == "fingerprint":
            print(fingerprint(f[0]))
        elif command == "verify":
            try:
                print("%s ok %s" % (f[0], verify(f[1], bytes.fromhex(f[2]), bytes.fromhex(f[3]))))
            except (InvalidSignature, ValueError, KeyError) as e:
                print("%s FAIL %r" % (f[0], e))


if __name__ == "__main__":
    main()
