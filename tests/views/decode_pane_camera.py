#!/usr/bin/python3
"""Decodes a 3D pane's camera bytes, written from the byte layout alone: a
big-endian uint32 record length, the record (projection and view matrices as
16 float64 each, row by row; the rectangle as four int32 left, top, right,
bottom; the centre and the size as two float64 each), then the rotation pivot
as three float64. Reads hexadecimal text (white space ignored) from the file
named as the argument and prints the fields as JSON."""

import json
import struct
import sys


def main():
    with open(sys.argv[1]) as f:
        data = bytes.fromhex("".join(f.read().split()))
    (length,) = struct.unpack_from(">I", data, 0)
    record = data[4:4 + length]
    offset = 0

    def take(fmt):
        nonlocal offset
        values = struct.unpack_from(">" + fmt, record, offset)
        offset += struct.calcsize(">" + fmt)
        return list(values)

    out = {
        "total": len(data),
        "recordLength": length,
        "projectionMatrix": take("16d"),
        "viewMatrix": take("16d"),
        "rect": take("4i"),
        "viewCenter": take("2d"),
        "viewSize": take("2d"),
    }
    if offset != length:
        sys.exit("record holds %d bytes, its fields %d" % (length, offset))
    out["pivot"] = list(struct.unpack_from(">3d", data, 4 + length))
    if 4 + length + 24 != len(data):
        sys.exit("%d bytes after the pivot" % (len(data) - 4 - length - 24))
    print(json.dumps(out))


if __name__ == "__main__":
    main()
