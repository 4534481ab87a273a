#!/usr/bin/python3
"""Draws the icons of the Nubra item types as 24x24 RGBA images into
resources/icons/nubra/: PNG files, and Windows icon files (.ico, one 32-bit
image) where the item's resource path names one. Run from the source root:
    /usr/bin/python3 tools/gen_nubra_icons.py
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_core_icons import BLUE, DARK, GREEN, LIGHT, ORANGE, RED, SIZE, Image  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "icons", "nubra")
GREY = (150, 150, 150, 255)


def ico(im):
    """A .ico file holding one uncompressed 32-bit image with its AND mask."""
    rows = []
    for y in reversed(range(SIZE)):  # bottom-up
        rows.append(b"".join(struct.pack("4B", p[2], p[1], p[0], p[3]) for p in im.px[y]))
    xor = b"".join(rows)
    mask_row = ((SIZE + 31) // 32) * 4
    mask = bytearray()
    for y in reversed(range(SIZE)):
        bits = bytearray(mask_row)
        for x in range(SIZE):
            if im.px[y][x][3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = header + xor + bytes(mask)
    return (struct.pack("<HHH", 0, 1, 1)
            + struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(image), 6 + 16)
            + image)


def block(im, x0, y0, x1, y1, fill):
    im.fill(x0, y0, x1, y1, fill)
    for x in range(x0, x1 + 1, 4):
        im.line(x, y0, x, y1, DARK)
    for y in range(y0, y1 + 1, 4):
        im.line(x0, y, x1, y, DARK)
    im.line(x1, y0, x1, y1, DARK)
    im.line(x0, y1, x1, y1, DARK)


def draw_zone():
    im = Image()
    block(im, 3, 3, 20, 20, LIGHT)
    return im


def draw_body():
    im = Image()
    block(im, 2, 2, 13, 13, LIGHT)
    block(im, 10, 10, 21, 21, (200, 225, 200, 255))
    return im


def draw_collarzone():
    im = Image()
    im.fill(2, 14, 21, 21, GREY)
    block(im, 6, 4, 17, 15, (250, 220, 170, 255))
    return im


def draw_phantom():
    im = Image()
    for y in range(SIZE):
        for x in range(SIZE):
            if (x - 11.5) ** 2 / 90 + (y - 11.5) ** 2 / 40 <= 1:
                im.set(x, y, (190, 160, 230, 160))
    im.line(2, 11, 21, 11, DARK)
    return im


def draw_formation():
    im = Image()
    block(im, 2, 2, 10, 10, LIGHT)
    block(im, 13, 2, 21, 10, LIGHT)
    block(im, 7, 13, 15, 21, LIGHT)
    return im


def draw_log():
    im = Image()
    im.fill(4, 2, 19, 21, (250, 250, 240, 255))
    im.line(4, 2, 4, 21, DARK)
    im.line(19, 2, 19, 21, DARK)
    im.line(4, 2, 19, 2, DARK)
    im.line(4, 21, 19, 21, DARK)
    for y in (6, 10, 14, 18):
        im.line(7, y, 16, y, BLUE)
    return im


def draw_integrator():
    im = Image()
    im.line(14, 2, 11, 4, ORANGE)
    im.line(11, 4, 11, 19, ORANGE)
    im.line(11, 19, 8, 21, ORANGE)
    im.line(15, 2, 12, 4, ORANGE)
    im.line(12, 4, 12, 19, ORANGE)
    im.line(12, 19, 9, 21, ORANGE)
    im.dot(18, 17, 2, GREEN)
    return im


def draw_vertex():
    im = Image()
    im.line(2, 20, 11, 11, DARK)
    im.line(11, 11, 21, 16, DARK)
    im.dot(11, 11, 3, RED)
    return im


ICO_NAMES = {"zone", "body", "formation"}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, fn in sorted(globals().items()):
        if not name.startswith("draw_"):
            continue
        item = name[5:]
        im = fn()
        if item in ICO_NAMES:
            data, suffix = ico(im), ".ico"
        else:
            data, suffix = im.png(), ".png"
        with open(os.path.join(OUT, item + suffix), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
