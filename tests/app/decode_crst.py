#!/usr/bin/python3
"""Walks a complete restart file (.crst), written from the byte layout alone:
big-endian Qt data stream; a byte array is a uint32 length (0xFFFFFFFF for a
null array) and its bytes. Rows: version (float64), filter bytes, analysis
item bytes, pane-id counter (int64), splitter bytes, view ids (uint32 count,
int64 each), one byte array per view id, the 3D pane count (int64) and their
byte arrays, the analysis pane count (int64) and their byte arrays.
Splitter bytes: orientation (int64), sizes (uint32 count, int32 each), child
count (int64), then two nested splitter byte arrays when there are two
children, else four int64 per pane (kind, pane id, view id, last value).
Prints the walk as JSON; exits 1 when the file is not read to its end."""

import json
import struct
import sys


class Reader:
    def __init__(self, data):
        self.data = data
        self.at = 0

    def take(self, fmt):
        values = struct.unpack_from(">" + fmt, self.data, self.at)
        self.at += struct.calcsize(">" + fmt)
        return values if len(values) > 1 else values[0]

    def array(self):
        length = self.take("I")
        if length == 0xFFFFFFFF:
            return None
        chunk = self.data[self.at:self.at + length]
        if len(chunk) != length:
            raise ValueError("short byte array")
        self.at += length
        return chunk

    def done(self):
        return self.at == len(self.data)


def splitter(data):
    r = Reader(data)
    node = {"orientation": r.take("q")}
    node["sizes"] = [r.take("i") for _ in range(r.take("I"))]
    children = r.take("q")
    if children == 2:
        node["children"] = [splitter(r.array()), splitter(r.array())]
    else:
        node["panes"] = [dict(zip(("kind", "paneId", "viewId", "last"), r.take("4q"))) for _ in range(children)]
    if not r.done():
        raise ValueError("bytes left in a splitter")
    return node


def main():
    with open(sys.argv[1], "rb") as f:
        r = Reader(f.read())
    out = {"version": r.take("d")}
    out["filterBytes"] = len(r.array() or b"")
    out["itemBytes"] = len(r.array() or b"")
    out["nextPaneId"] = r.take("q")
    out["layout"] = splitter(r.array())
    views = [r.take("q") for _ in range(r.take("I"))]
    out["viewIds"] = views
    out["viewSimulationCounts"] = [struct.unpack_from(">q", r.array(), 0)[0] for _ in views]
    out["paneBytes"] = [len(r.array()) for _ in range(r.take("q"))]
    out["analysisItems"] = [None if a is None else a.hex() for a in (r.array() for _ in range(r.take("q")))]
    print(json.dumps(out, sort_keys=True))
    return 0 if r.done() else 1


if __name__ == "__main__":
    sys.exit(main())
