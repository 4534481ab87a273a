#!/usr/bin/python3
"""Decodes keyless SSH binary packets with nothing but struct and prints each
message's fields in one canonical line, so the C++ builders are checked by an
independent reading of the wire layout (RFC 4253 section 6, RFC 4251 section 5).

Input file: records of  uint32 name length, name, uint32 packet length, packet.
The name selects the field layout below. Every packet must be framed exactly:
length field = bytes after it, padding 4..255 bytes, whole packet a multiple
of 8, and the fields must end exactly where the padding starts.
"""
import struct
import sys


class Reader:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def take(self, n):
        if n < 0 or self.pos + n > len(self.data):
            raise ValueError("read past the end at %d (+%d of %d)" % (self.pos, n, len(self.data)))
        chunk = self.data[self.pos:self.pos + n]
        self.pos += n
        return chunk

    def u8(self):
        return self.take(1)[0]

    def u32(self):
        return struct.unpack(">I", self.take(4))[0]

    def string(self):
        return self.take(self.u32())

    def boolean(self):
        b = self.u8()
        if b not in (0, 1):
            raise ValueError("boolean byte %d" % b)
        return "TRUE" if b else "FALSE"

    def mpint(self):
        raw = self.string()
        if raw and raw[0] & 0x80:
            raise ValueError("negative mpint")
        if len(raw) > 1 and raw[0] == 0 and not raw[1] & 0x80:
            raise ValueError("mpint not minimal")
        return int.from_bytes(raw, "big")


def text(b):
    return b.decode("latin-1").encode("unicode_escape").decode("ascii")


LAYOUTS = {
    # name: (message number, fields)
    "kexinit": (20, ["cookie"] + ["namelist"] * 10 + ["bool", "u32"]),
    "dhinit": (30, ["mpint"]),
    "ecdhinit": (30, ["hex"]),
    "newkeys": (21, []),
    "disconnect": (1, ["u32", "str", "str"]),
    "unimplemented": (3, ["u32"]),
    "servicerequest": (5, ["str"]),
    "password": (50, ["str", "str", "str", "bool", "str"]),
    "none": (50, ["str", "str", "str"]),
    "publickey": (50, ["str", "str", "str", "bool", "str", "hex", "hex"]),
    "keyboardinteractive": (50, ["str", "str", "str", "str", "str"]),
    "inforesponse": (61, ["count_str"]),
    "requestfailure": (82, []),
    "ignore": (2, ["str"]),
    "invalid": (128, []),
    "session": (90, ["str", "u32", "u32", "u32"]),
    "directtcpip": (90, ["str", "u32", "u32", "u32", "str", "u32", "str", "u32"]),
    "tcpipforward": (80, ["str", "bool", "str", "u32"]),
    "pty": (98, ["u32", "str", "bool", "str", "u32", "u32", "u32", "u32", "modes"]),
    "env": (98, ["u32", "str", "bool", "str", "str"]),
    "x11": (98, ["u32", "str", "bool", "bool", "str", "hex", "u32"]),
    "exec": (98, ["u32", "str", "bool", "str"]),
    "shell": (98, ["u32", "str", "bool"]),
    "sftp": (98, ["u32", "str", "bool", "str"]),
    "signal": (98, ["u32", "str", "bool", "str"]),
    "windowadjust": (93, ["u32", "u32"]),
    "data": (94, ["u32", "hex"]),
    "eof": (96, ["u32"]),
    "close": (97, ["u32"]),
    "openconfirmation": (91, ["u32", "u32", "u32", "u32"]),
    "openfailure": (92, ["u32", "u32", "str", "str"]),
}


def field(r, kind):
    if kind == "u32":
        return str(r.u32())
    if kind == "str":
        return '"%s"' % text(r.string())
    if kind == "hex":
        return r.string().hex()
    if kind == "bool":
        return r.boolean()
    if kind == "mpint":
        return hex(r.mpint())
    if kind == "cookie":
        r.take(16)
        return "cookie"
    if kind == "namelist":
        return "[%s]" % text(r.string())
    if kind == "count_str":
        n = r.u32()
        return "%d:%s" % (n, ",".join('"%s"' % text(r.string()) for _ in range(n)))
    if kind == "modes":
        m = Reader(r.string())
        out = []
        while True:
            op = m.u8()
            if op == 0:
                break
            out.append("%d=%d" % (op, m.u32()))
        if m.pos != len(m.data):
            raise ValueError("bytes after TTY_OP_END")
        return "{%s}" % ",".join(sorted(out))
    raise ValueError(kind)


def decode(name, packet):
    number, fields = LAYOUTS[name]
    length, padding = struct.unpack(">IB", packet[:5])
    if length + 4 != len(packet):
        raise ValueError("%s: length field %d for %d bytes" % (name, length, len(packet)))
    if len(packet) % 8 or padding < 4:
        raise ValueError("%s: bad framing (size %d, padding %d)" % (name, len(packet), padding))
    payload = packet[5:4 + length - padding]
    r = Reader(payload)
    msg = r.u8()
    if msg != number:
        raise ValueError("%s: message number %d" % (name, msg))
    values = [field(r, k) for k in fields]
    if r.pos != len(payload):
        raise ValueError("%s: %d bytes left before the padding" % (name, len(payload) - r.pos))
    return "%s %d %s" % (name, msg, " ".join(values))


def main():
    data = open(sys.argv[1], "rb").read()
    r = Reader(data)
    while r.pos < len(data):
        name = r.string().decode("ascii")
        packet = r.string()
        print(decode(name, packet).rstrip())


if __name__ == "__main__":
    main()
