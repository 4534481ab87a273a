#!/usr/bin/python3
"""Decodes an .orvel simulation file from its byte layout and prints the
module name, both versions, the payload lengths and the pivot."""
import struct
import sys


def main(path):
    data = open(path, "rb").read()
    pos = 0

    def take(n):
        nonlocal pos
        if pos + n > len(data):
            raise SystemExit("truncated")
        chunk = data[pos:pos + n]
        pos += n
        return chunk

    (name_len,) = struct.unpack(">I", take(4))
    name = take(name_len).decode("utf-16-be")
    data_version, display_version = struct.unpack(">dd", take(16))
    lengths = []
    for _ in range(3):
        (n,) = struct.unpack(">I", take(4))
        n = 0 if n == 0xFFFFFFFF else n
        take(n)
        lengths.append(n)
    pivot = struct.unpack(">ddd", take(24))
    if pos != len(data):
        raise SystemExit("trailing bytes")
    print(name)
    print(data_version, display_version)
    print(*lengths)
    print(*pivot)


if __name__ == "__main__":
    main(sys.argv[1])
