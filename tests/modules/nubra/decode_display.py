#!/usr/bin/python3
"""Walks the display bytes of a Nubra case in one view (a Qt data stream,
big-endian, doubles) and prints what its five sections hold as JSON:
identifications in hex, display arrays by length, planes by value. Exits 1
when the bytes end early or carry bytes past the last section."""
import json
import struct
import sys


class Reader:
    def __init__(self, data):
        self.data = data
        self.at = 0

    def take(self, fmt):
        size = struct.calcsize(fmt)
        if self.at + size > len(self.data):
            raise EOFError(self.at)
        values = struct.unpack_from(fmt, self.data, self.at)
        self.at += size
        return values

    def count64(self):
        return self.take(">q")[0]

    def array(self):
        (length,) = self.take(">I")
        if length == 0xFFFFFFFF:
            return b""
        if self.at + length > len(self.data):
            raise EOFError(self.at)
        value = self.data[self.at:self.at + length]
        self.at += length
        return value


def decode(data):
    r = Reader(data)
    out = {"items": [], "coordinates": [], "streamlines": [], "isos": [], "extremes": []}
    for _ in range(r.count64()):
        identification = r.array()
        out["items"].append({"identification": identification.hex(), "display": len(r.array())})
    for _ in range(r.count64()):
        normal = list(r.take(">ddd"))
        (value,) = r.take(">d")
        low, high = r.take(">dd")
        out["coordinates"].append({"normal": normal, "value": value, "range": [low, high],
                                   "display": len(r.array())})
    for _ in range(r.count64()):
        out["streamlines"].append(len(r.array()))
    for _ in range(r.count64()):
        (subjects,) = r.take(">i")
        ids = [r.array().hex() for _ in range(subjects)]
        out["isos"].append({"subjects": ids, "display": len(r.array())})
    for _ in range(r.count64()):
        out["extremes"].append(len(r.array()))
    if r.at != len(data):
        raise ValueError("%d bytes past the last section" % (len(data) - r.at))
    return out


def main():
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    try:
        print(json.dumps(decode(data)))
    except (EOFError, ValueError) as e:
        print("bad block: %s" % e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
