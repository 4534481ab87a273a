#!/usr/bin/python3
"""Reads stored data ids written one after another as byte arrays of a
big-endian Qt data stream (a uint32 length, 0xFFFFFFFF for a null array, then
the bytes). Each holds an int64 data id and a byte array naming what the id
stands for. Prints, as JSON, per id: the id, whether the naming array is null
and its bytes in hex. Exits 1 when the bytes do not read to their end."""

import json
import struct
import sys


def array(data, at):
    (length,) = struct.unpack_from(">I", data, at)
    at += 4
    if length == 0xFFFFFFFF:
        return None, at
    if at + length > len(data):
        raise ValueError("short byte array")
    return data[at:at + length], at + length


def main():
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    at = 0
    out = []
    while at < len(data):
        stored, at = array(data, at)
        (data_id,) = struct.unpack_from(">q", stored, 0)
        naming, end = array(stored, 8)
        if end != len(stored):
            raise ValueError("bytes left in a stored id")
        out.append({"id": data_id, "null": naming is None, "hex": "" if naming is None else naming.hex()})
    print(json.dumps(out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
