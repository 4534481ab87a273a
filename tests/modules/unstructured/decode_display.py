#!/usr/bin/env python3
"""Decodes the display bytes of a Selka or Dravo case in a view, written from
the byte layout: a big-endian Qt data stream of the block count (int64),
per block two byte arrays (uint32 length, bytes); the coordinate-surface
count, per surface the normal (three 8-byte doubles), the plane value, the
range (two doubles) and a byte array; the iso-surface count, per iso-surface
a uint32 count of identifications (byte arrays) and a byte array; the
extreme-point count and a byte array each. Prints what it read as JSON."""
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
            raise ValueError("truncated at %d" % self.at)
        values = struct.unpack_from(fmt, self.data, self.at)
        self.at += size
        return values

    def byte_array(self):
        (length,) = self.take(">I")
        if length == 0xFFFFFFFF:
            return None
        if self.at + length > len(self.data):
            raise ValueError("byte array past the end")
        value = self.data[self.at:self.at + length]
        self.at += length
        return value


def main():
    with open(sys.argv[1], "rb") as f:
        r = Reader(f.read())
    out = {}
    (count,) = r.take(">q")
    out["blocks"] = [{"identification": len(r.byte_array() or b""), "display": len(r.byte_array() or b"")}
                     for _ in range(count)]
    (count,) = r.take(">q")
    cuts = []
    for _ in range(count):
        normal = list(r.take(">ddd"))
        (value,) = r.take(">d")
        low, high = r.take(">dd")
        r.byte_array()
        cuts.append({"normal": normal, "value": value, "range": [low, high]})
    out["coordinateSurfaces"] = cuts
    (count,) = r.take(">q")
    items = []
    for _ in range(count):
        (n,) = r.take(">I")
        for _ in range(n):
            r.byte_array()
        r.byte_array()
        items.append(n)
    out["isoItemCounts"] = items
    (count,) = r.take(">q")
    for _ in range(count):
        r.byte_array()
    out["extremePoints"] = count
    out["trailing"] = len(r.data) - r.at
    print(json.dumps(out))


if __name__ == "__main__":
    main()
