#!/usr/bin/python3
"""Draws the small icons of the analysis kinds and variable positions as
24x24 RGBA PNG files into resources/icons/. Run from the source root:
    /usr/bin/python3 tools/gen_core_icons.py
"""
import os
import struct
import zlib

SIZE = 24
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "icons")

DARK = (40, 40, 40, 255)
BLUE = (49, 110, 196, 255)
GREEN = (46, 150, 70, 255)
RED = (200, 50, 40, 255)
ORANGE = (230, 140, 30, 255)
LIGHT = (215, 228, 245, 255)


class Image:
    def __init__(self, width=SIZE, height=SIZE):
        self.width, self.height = width, height
        self.px = [[(0, 0, 0, 0)] * width for _ in range(height)]

    def set(self, x, y, c):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.px[y][x] = c

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.set(x0, y0, c)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def fill(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def dot(self, cx, cy, r, c):
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.set(x, y, c)

    def png(self):
        raw = b"".join(b"\0" + b"".join(struct.pack("4B", *p) for p in row) for row in self.px)
        def chunk(kind, data):
            return (struct.pack(">I", len(data)) + kind + data
                    + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def table(header):
    im = Image()
    im.fill(2, 3, 21, 20, LIGHT)
    im.fill(2, 3, 21, 7, header)
    for x in (2, 8, 15, 21):
        im.line(x, 3, x, 20, DARK)
    for y in (3, 8, 14, 20):
        im.line(2, y, 21, y, DARK)
    return im


def axes():
    im = Image()
    im.line(3, 2, 3, 20, DARK)
    im.line(3, 20, 21, 20, DARK)
    return im


def draw_table():
    return table(BLUE)


def draw_customtable():
    im = table(BLUE)
    im.line(12, 21, 21, 12, RED)
    im.line(13, 21, 21, 13, RED)
    return im


def draw_worktable():
    return table(GREEN)


def draw_scatter():
    im = axes()
    for x, y in ((7, 15), (10, 11), (13, 13), (16, 7), (19, 5)):
        im.dot(x, y, 1, BLUE)
    return im


def draw_plotter():
    im = axes()
    pts = ((4, 17), (8, 9), (12, 13), (16, 5), (21, 8))
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        im.line(x0, y0, x1, y1, RED)
    return im


def draw_flux():
    im = Image()
    im.fill(11, 2, 12, 21, DARK)
    for y in (6, 12, 18):
        im.line(2, y, 21, y, BLUE)
        im.line(21, y, 18, y - 3, BLUE)
        im.line(21, y, 18, y + 3, BLUE)
    return im


def draw_integral():
    im = axes()
    for x in range(4, 21):
        top = 16 - (x - 4) * (20 - x) // 12
        im.line(x, top, x, 19, ORANGE)
    return im


def draw_const():
    im = axes()
    im.fill(4, 9, 21, 10, BLUE)
    return im


def grid():
    im = Image()
    for v in (3, 11, 19):
        im.line(v, 3, v, 19, DARK)
        im.line(3, v, 19, v, DARK)
    return im


def draw_nodes():
    im = grid()
    for x in (3, 11, 19):
        for y in (3, 11, 19):
            im.dot(x, y, 2, RED)
    return im


def draw_cellcenter():
    im = grid()
    for x in (7, 15):
        for y in (7, 15):
            im.dot(x, y, 2, GREEN)
    return im


def save_drawings(namespace):
    """Writes the image of every draw_<name>() in a module's namespace to OUT/<name>.png."""
    os.makedirs(OUT, exist_ok=True)
    for name, fn in sorted(namespace.items()):
        if name.startswith("draw_"):
            with open(os.path.join(OUT, name[5:] + ".png"), "wb") as f:
                f.write(fn().png())


def main():
    save_drawings(globals())


if __name__ == "__main__":
    main()
