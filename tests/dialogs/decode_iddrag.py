"""Decodes an id drag payload from its byte layout alone: a big-endian int64
source tag, for every tag but -2 the int64 view and simulation ids, then lists
of an int32 count followed by that many int64 values until the bytes end.
Prints one line: tag view simulation, then each list as count:values."""
import struct
import sys

data = open(sys.argv[1], "rb").read()
at = 0


def take(fmt):
    global at
    value = struct.unpack_from(fmt, data, at)
    at += struct.calcsize(fmt)
    return value[0]


tag = take(">q")
out = [str(tag)]
if tag != -2:
    out += [str(take(">q")), str(take(">q"))]
while at < len(data):
    n = take(">i")
    out.append("%d:%s" % (n, ",".join(str(take(">q")) for _ in range(n))))
print(" ".join(out))
