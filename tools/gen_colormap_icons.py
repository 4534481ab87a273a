#!/usr/bin/python3
"""Draws the icons of the sliders, the colour-bar widget and the annotation
editors as 24x24 RGBA images into resources/icons/ with the drawing helpers
of gen_core_icons.py; the .ico files hold one 32-bit bitmap. Run from the
source root:
    /usr/bin/python3 tools/gen_colormap_icons.py
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_core_icons import SIZE, Image, OUT, DARK, BLUE, GREEN, RED, LIGHT  # noqa: E402

YELLOW = (245, 200, 40, 255)
GREY = (150, 160, 175, 255)
WHITE = (255, 255, 255, 255)


def draw_handle():
    im = Image()
    im.dot(11, 11, 10, DARK)
    im.dot(11, 11, 9, GREY)
    im.dot(9, 9, 4, LIGHT)
    return im


def draw_color():
    im = Image()
    im.fill(2, 2, 10, 10, RED)
    im.fill(13, 2, 21, 10, GREEN)
    im.fill(2, 13, 10, 21, BLUE)
    im.fill(13, 13, 21, 21, YELLOW)
    return im


def draw_font():
    im = Image()
    for d in range(2):
        im.line(4 + d, 21, 11 + d, 2, DARK)
        im.line(12 + d, 2, 19 + d, 21, DARK)
    im.line(8, 14, 16, 14, DARK)
    im.line(8, 15, 16, 15, DARK)
    return im


def eye(im):
    for x in range(2, 22):
        half = max(0, min(6, 6 - abs(x - 11) * 6 // 10))
        im.set(x, 11 - half, DARK)
        im.set(x, 11 + half, DARK)
    im.dot(11, 11, 4, BLUE)
    im.dot(11, 11, 2, DARK)
    im.set(10, 10, WHITE)


def draw_visible():
    im = Image()
    eye(im)
    return im


def draw_novisible():
    im = Image()
    eye(im)
    for d in range(2):
        im.line(3 + d, 21, 20 + d, 2, RED)
    return im


def draw_colormap():
    im = Image()
    stops = [(0, 0, 255), (0, 255, 255), (0, 255, 0), (255, 255, 0), (255, 0, 0)]
    for y in range(2, 22):
        t = (21 - y) / 19 * 4
        k = min(int(t), 3)
        f = t - k
        c = tuple(int(stops[k][i] + (stops[k + 1][i] - stops[k][i]) * f) for i in range(3)) + (255,)
        im.line(7, y, 16, y, c)
    im.line(6, 1, 17, 1, DARK)
    im.line(6, 22, 17, 22, DARK)
    im.line(6, 1, 6, 22, DARK)
    im.line(17, 1, 17, 22, DARK)
    return im


def ico(im):
    pixels = b"".join(struct.pack("4B", p[2], p[1], p[0], p[3]) for row in reversed(im.px) for p in row)
    w, h = im.width, im.height
    mask = b"\0" * (((w + 31) // 32) * 4 * h)
    info = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    body = info + pixels + mask
    return struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", w, h, 0, 0, 1, 32, len(body), 22) + body


def main():
    os.makedirs(OUT, exist_ok=True)
    for name in ("handle", "color", "font", "visible"):
        with open(os.path.join(OUT, name + ".png"), "wb") as f:
            f.write(globals()["draw_" + name]().png())
    for name in ("novisible", "colormap"):
        with open(os.path.join(OUT, name + ".ico"), "wb") as f:
            f.write(ico(globals()["draw_" + name]()))


if __name__ == "__main__":
    main()
