#!/usr/bin/python3
"""Reads a parameter pack's byte form with nothing but struct and prints every
table and subject in the same canonical text as the C++ test dump.

The layout, big-endian throughout: string names and values; double, int (64-bit),
bool (one byte), point (two int32), pointF (two doubles), colour and font
tables (names, then a count and the values); int lists and string lists (a
count of lists, then each list with its own count); IVector3D, DVector3D,
matrix and transform tables (names, then one value per name with no count);
subject names; then each subject's own byte form as a length-prefixed block.
Every block must be consumed exactly.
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

    def unpack(self, fmt):
        return struct.unpack(">" + fmt, self.take(struct.calcsize(">" + fmt)))

    def i32(self):
        return self.unpack("i")[0]

    def u32(self):
        return self.unpack("I")[0]

    def count(self):
        n = self.i32()
        if n < 0:
            raise ValueError("negative count")
        return n

    def qstring(self):
        n = self.u32()
        if n == 0xFFFFFFFF:
            return ""
        if n % 2:
            raise ValueError("odd string length")
        return self.take(n).decode("utf-16-be")

    def names(self):
        return [self.qstring() for _ in range(self.count())]

    def double_hex(self):
        return self.take(8).hex()


def colour(r):
    spec, a, red, green, blue, _pad = r.unpack("bHHHHH")
    if spec != 1:
        return "spec%d" % spec
    return "rgb %d %d %d %d" % (a, red, green, blue)


def font(r):
    family = r.qstring()
    style = r.qstring()
    point_size = r.double_hex()
    pixel_size = r.i32()
    _hint, _strategy, _zero, weight, _bits, _stretch, _ext = r.unpack("BHBBBHB")
    _letter, _word = r.unpack("ii")
    _hinting, _capital = r.unpack("BB")
    families = [r.qstring() for _ in range(r.count())]
    return "%s|%s|%s|%d|%d|%s" % (family, style, point_size, pixel_size, weight, "/".join(families))


def counted(r, read_one):
    return [read_one(r) for _ in range(r.count())]


def decode(data, path, out):
    r = Reader(data)
    tables = []

    def table(kind, read_one):
        names = r.names()
        values = counted(r, read_one)
        if len(values) != len(names):
            raise ValueError("%s: %d names, %d values" % (kind, len(names), len(values)))
        tables.append((kind, names, values))

    def per_name(kind, read_one):
        names = r.names()
        tables.append((kind, names, [read_one(r) for _ in names]))

    table("string", lambda r: "'%s'" % r.qstring())
    table("double", lambda r: r.double_hex())
    table("int", lambda r: str(r.unpack("q")[0]))
    table("bool", lambda r: "1" if r.take(1) != b"\0" else "0")
    table("point", lambda r: "%d,%d" % r.unpack("ii"))
    table("pointf", lambda r: "%s,%s" % (r.double_hex(), r.double_hex()))
    table("color", colour)
    table("font", font)
    table("intlist", lambda r: "[%s]" % ",".join(str(v) for v in counted(r, lambda r: r.unpack("q")[0])))
    table("stringlist", lambda r: "[%s]" % ",".join("'%s'" % s for s in counted(r, Reader.qstring)))
    per_name("ivector3d", lambda r: "%d,%d,%d" % r.unpack("qqq"))
    per_name("dvector3d", lambda r: ",".join(r.double_hex() for _ in range(3)))
    per_name("matrix", lambda r: ",".join(r.double_hex() for _ in range(16)))
    per_name("transform", lambda r: ",".join(r.double_hex() for _ in range(16)))
    subjects = r.names()
    blocks = []
    for _ in subjects:
        n = r.u32()
        blocks.append(r.take(n))
    if r.pos != len(data):
        raise ValueError("%d bytes left over at %s" % (len(data) - r.pos, path))

    for kind, names, values in tables:
        for name, value in zip(names, values):
            out.append("%s\t%s\t%s\t%s" % (path, kind, name, value))
    for i, (name, block) in enumerate(zip(subjects, blocks)):
        sub = "%s/%d:%s" % (path, i, name)
        out.append("%s\tsubject" % sub)
        decode(block, sub, out)


def main():
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    out = []
    decode(data, ".", out)
    sys.stdout.buffer.write(("\n".join(out) + "\n").encode("utf-8"))


if __name__ == "__main__":
    main()
