#!/usr/bin/python3
"""Draws the icons of the Nubra item types as 24x24 RGBA images into
resources/icons/nubra/: PNG files, and Windows icon files (.ico, one 32-bit
image) where the item's resource path names one. Run from the source root:
    /usr/bin/python3 tools/gen_nubra_icons.py
"""
import math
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


# The page icons of the solver settings dock.


def draw_sum():
    # A summation sign.
    im = Image()
    for d in (0, 1):
        im.line(5, 3 + d, 18, 3 + d, DARK)
        im.line(5, 20 - d, 18, 20 - d, DARK)
        im.line(5 + d, 3, 12 + d, 11, DARK)
        im.line(12 + d, 12, 5 + d, 20, DARK)
    im.line(18, 3, 18, 6, DARK)
    im.line(18, 17, 18, 20, DARK)
    return im


def draw_multiphase():
    # Bubbles of vapour rising in a liquid.
    im = Image()
    im.fill(2, 3, 21, 21, (120, 170, 225, 255))
    for cx, cy, r in ((7, 16, 3), (15, 13, 2), (10, 7, 2), (17, 5, 1)):
        im.dot(cx, cy, r + 1, BLUE)
        im.dot(cx, cy, r, (245, 250, 255, 255))
    return im


def draw_flask():
    # A conical laboratory flask, half filled.
    im = Image()
    for y in range(10, 21):
        half = 2 + (y - 10)
        im.line(12 - half, y, 11 + half, y, (250, 250, 250, 255) if y < 14 else GREEN)
    im.fill(9, 3, 14, 9, (250, 250, 250, 255))
    im.line(9, 3, 9, 9, DARK)
    im.line(14, 3, 14, 9, DARK)
    im.line(8, 2, 15, 2, DARK)
    im.line(9, 9, 1, 20, DARK)
    im.line(14, 9, 22, 20, DARK)
    im.line(1, 21, 22, 21, DARK)
    return im


def draw_steps():
    # A staircase rising to the right.
    im = Image()
    for k in range(4):
        x0, y0 = 2 + 5 * k, 17 - 5 * k
        im.fill(x0, y0, 21, 21, LIGHT)
        im.line(x0, y0, x0 + 4, y0, DARK)
        im.line(x0, y0, x0, y0 + 4, DARK)
    im.line(2, 21, 21, 21, DARK)
    im.line(21, 2, 21, 21, DARK)
    return im


def draw_cut():
    # A value clamped between two limits: a curve cut flat at both ends.
    im = Image()
    im.line(1, 4, 22, 4, RED)
    im.line(1, 19, 22, 19, RED)
    prev = None
    for x in range(1, 23):
        y = 11.5 - 10 * math.sin((x - 1) / 21 * 2 * math.pi)
        y = int(round(min(19, max(4, y))))
        if prev:
            im.line(prev[0], prev[1], x, y, BLUE)
        prev = (x, y)
    return im


def draw_cfl():
    # A CFL ramp: a line rising in segments and levelling off.
    im = Image()
    im.line(2, 2, 2, 21, DARK)
    im.line(2, 21, 21, 21, DARK)
    for (x0, y0), (x1, y1) in (((3, 18), (8, 16)), ((8, 16), (14, 7)), ((14, 7), (21, 6))):
        im.line(x0, y0, x1, y1, ORANGE)
        im.line(x0, y0 - 1, x1, y1 - 1, ORANGE)
    for x, y in ((8, 16), (14, 7)):
        im.dot(x, y, 1, DARK)
    return im


def draw_ruler():
    # A ruler lying across the icon with its graduation.
    im = Image()
    im.fill(1, 8, 22, 15, (240, 215, 140, 255))
    im.line(1, 8, 22, 8, DARK)
    im.line(1, 15, 22, 15, DARK)
    im.line(1, 8, 1, 15, DARK)
    im.line(22, 8, 22, 15, DARK)
    for x in range(3, 22, 2):
        im.line(x, 9, x, 10 if x % 4 == 1 else 11, DARK)
    return im


def draw_chimera():
    # Two overlapping grids, the overlap shaded.
    im = Image()
    block(im, 2, 2, 14, 14, LIGHT)
    block(im, 9, 9, 21, 21, (250, 220, 170, 255))
    im.fill(10, 10, 13, 13, (200, 200, 230, 255))
    return im


def arrow(up):
    im = Image()
    for k in range(7):
        y = 4 + k if up else 19 - k
        im.line(11 - k, y, 12 + k, y, BLUE)
    im.fill(9, 11 if up else 4, 14, 19 if up else 12, BLUE)
    return im


def draw_up():
    return arrow(True)


def draw_down():
    return arrow(False)


def draw_globaladd():
    # A globe with a plus sign: a scope that covers everything.
    im = Image()
    im.dot(10, 10, 8, (120, 180, 230, 255))
    for y in range(2, 19):
        w = int((64 - (y - 10) ** 2) ** 0.5) if abs(y - 10) <= 8 else 0
        im.set(10 - w // 2, y, DARK)
        im.set(10 + w // 2, y, DARK)
    im.line(2, 10, 18, 10, DARK)
    im.line(10, 2, 10, 18, DARK)
    im.fill(15, 18, 22, 19, GREEN)
    im.fill(18, 15, 19, 22, GREEN)
    return im


def ellipse(im, cx, cy, a, b, c, dashed=False):
    steps = 360
    for t in range(steps):
        if dashed and (t // 12) % 2:
            continue
        ang = 2 * math.pi * t / steps
        im.set(int(round(cx + a * math.cos(ang))), int(round(cy + b * math.sin(ang))), c)


def draw_cylinder_geo():
    # The cylinder dock's picture: a cylinder lying along x, both faces with
    # their centre (face 1 red, face 2 blue), the outer radius (green) and
    # the inner one (orange, dashed circle).
    im = Image(200, 137)
    im.fill(0, 0, 199, 136, (255, 255, 255, 255))
    cy, b, bi, a = 68, 50, 22, 14
    x0, x1 = 40, 160
    for y in range(cy - b, cy + b + 1):
        w = a * math.sqrt(max(0.0, 1 - ((y - cy) / b) ** 2))
        im.line(int(x0 + w), y, int(x1 + w), y, LIGHT)
    im.line(x0, cy - b, x1, cy - b, DARK)
    im.line(x0, cy + b, x1, cy + b, DARK)
    for x in (x0, x1):
        ellipse(im, x, cy, a, b, DARK)
        ellipse(im, x, cy, a * bi / b, bi, ORANGE, dashed=True)
    im.line(x0, cy, x1, cy, GREY)
    for x, c in ((x0, RED), (x1, BLUE)):
        im.dot(x, cy, 3, c)
        im.line(x, cy, x, cy - b, GREEN)
        im.line(x + 1, cy, x + 1, cy - b, GREEN)
        im.line(x, cy, x, cy + bi, ORANGE)
        im.line(x + 1, cy, x + 1, cy + bi, ORANGE)
    return im


# A 5 x 7 pixel font for the few words the pictures write.
GLYPHS = {
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "t": [".#...", ".#...", "####.", ".#...", ".#...", ".#..#", "..##."],
    "a": [".....", ".....", ".###.", "....#", ".####", "#...#", ".####"],
    "r": [".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "n": [".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#"],
    "d": ["....#", "....#", ".####", "#...#", "#...#", "#...#", ".####"],
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "p": [".....", ".....", "####.", "#...#", "####.", "#....", "#...."],
    "1": ["..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "2": [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"],
    "3": ["####.", "....#", "....#", ".###.", "....#", "....#", "####."],
    "4": ["...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."],
    "5": ["#####", "#....", "####.", "....#", "....#", "#...#", ".###."],
}


def text(im, x, y, word, c, scale=2):
    for ch in word:
        for row, bits in enumerate(GLYPHS[ch]):
            for col, bit in enumerate(bits):
                if bit == "#":
                    im.fill(x + col * scale, y + row * scale, x + col * scale + scale - 1,
                            y + row * scale + scale - 1, c)
        x += 6 * scale


def draw_region_geo():
    # The region dock's picture: a box in oblique view with its start corner
    # (the minimum, red) and the opposite end corner (the maximum, blue).
    im = Image(200, 120)
    im.fill(0, 0, 199, 119, (255, 255, 255, 255))
    x0, y0, w, h, dx, dy = 50, 40, 90, 55, 30, -22
    im.fill(x0, y0, x0 + w, y0 + h, LIGHT)
    front = [(x0, y0), (x0 + w, y0), (x0 + w, y0 + h), (x0, y0 + h)]
    back = [(x + dx, y + dy) for x, y in front]
    for quad in (front, back):
        for (ax, ay), (bx, by) in zip(quad, quad[1:] + quad[:1]):
            im.line(ax, ay, bx, by, DARK)
    for (ax, ay), (bx, by) in zip(front, back):
        im.line(ax, ay, bx, by, DARK)
    start, end = front[3], back[1]
    im.dot(start[0], start[1], 3, RED)
    im.dot(end[0], end[1], 3, BLUE)
    text(im, start[0] - 20, start[1] + 6, "Start", RED)
    text(im, end[0] - 30, end[1] - 18, "End", BLUE)
    return im


def draw_ellipse_geo():
    # The ellipse dock's picture: an elliptic prism seen from the side, the
    # axis A1-A2 (red, blue) across its front face, B on the short axis
    # (green) and the span along the swept body.
    im = Image(200, 90)
    im.fill(0, 0, 199, 89, (255, 255, 255, 255))
    cx, cy, a, b, dx, dy = 80, 48, 55, 22, 40, -14
    for y in range(cy - b, cy + b + 1):
        w = a * math.sqrt(max(0.0, 1 - ((y - cy) / b) ** 2))
        im.line(int(cx - w), y, int(cx + w), y, LIGHT)
    ellipse(im, cx + dx, cy + dy, a, b, GREY, dashed=True)
    ellipse(im, cx, cy, a, b, DARK)
    im.line(cx - a, cy, cx - a + dx, cy + dy, DARK)
    im.line(cx + a, cy, cx + a + dx, cy + dy, DARK)
    im.line(cx - a, cy, cx + a, cy, GREY)
    im.line(cx, cy, cx, cy - b, GREEN)
    im.dot(cx - a, cy, 3, RED)
    im.dot(cx + a, cy, 3, BLUE)
    text(im, cx - a - 4, cy + 8, "A1", RED)
    text(im, cx + a - 20, cy + 8, "A2", BLUE)
    text(im, cx + 4, cy - b + 4, "B", GREEN)
    text(im, cx + a + 8, cy - b - 12, "Span", ORANGE, scale=1)
    im.line(cx + a + 4, cy - 6, cx + a + dx, cy + dy - 6, ORANGE)
    return im


def draw_ellipsoid_geo():
    # The ellipsoid dock's picture: a body of revolution about A1-A2 (red,
    # blue) with B on the circle about its middle (green).
    im = Image(200, 137)
    im.fill(0, 0, 199, 136, (255, 255, 255, 255))
    cx, cy, a, b = 100, 68, 75, 42
    for y in range(cy - b, cy + b + 1):
        w = a * math.sqrt(max(0.0, 1 - ((y - cy) / b) ** 2))
        im.line(int(cx - w), y, int(cx + w), y, LIGHT)
    ellipse(im, cx, cy, a, b, DARK)
    ellipse(im, cx, cy, 12, b, GREY, dashed=True)
    im.line(cx - a, cy, cx + a, cy, GREY)
    im.line(cx, cy, cx, cy - b, GREEN)
    im.line(cx + 1, cy, cx + 1, cy - b, GREEN)
    im.dot(cx - a, cy, 3, RED)
    im.dot(cx + a, cy, 3, BLUE)
    text(im, cx - a - 2, cy + 10, "A1", RED)
    text(im, cx + a - 22, cy + 10, "A2", BLUE)
    text(im, cx + 6, cy - b + 8, "B", GREEN)
    return im


def draw_fan_geo():
    # The fan dock's picture: a prism whose front face is a pentagon with its
    # outline points P1 to P5 numbered, and the span along its length.
    im = Image(200, 131)
    im.fill(0, 0, 199, 130, (255, 255, 255, 255))
    face = [(30, 100), (95, 105), (110, 55), (70, 25), (25, 50)]
    dx, dy = 70, -12
    back = [(x + dx, y + dy) for x, y in face]
    for (ax, ay), (bx, by) in zip(back, back[1:] + back[:1]):
        im.line(ax, ay, bx, by, GREY)
    for (ax, ay), (bx, by) in zip(face, back):
        im.line(ax, ay, bx, by, GREY)
    for y in range(25, 106):
        xs = []
        for (ax, ay), (bx, by) in zip(face, face[1:] + face[:1]):
            if (ay <= y < by) or (by <= y < ay):
                xs.append(ax + (y - ay) * (bx - ax) / (by - ay))
        if len(xs) >= 2:
            im.line(int(min(xs)), y, int(max(xs)), y, LIGHT)
    for (ax, ay), (bx, by) in zip(face, face[1:] + face[:1]):
        im.line(ax, ay, bx, by, DARK)
    for i, (x, y) in enumerate(face):
        im.dot(x, y, 2, RED)
        text(im, x - 14 if x < 60 else x + 4, y - 4, "P" + str(i + 1), RED, scale=1)
    im.line(face[2][0] + 6, face[2][1] + 6, face[2][0] + dx, face[2][1] + dy + 6, ORANGE)
    text(im, 140, 75, "Span", ORANGE)
    return im


ICO_NAMES = {"zone", "body", "formation", "sum"}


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
