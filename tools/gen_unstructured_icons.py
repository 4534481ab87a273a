#!/usr/bin/python3
"""Draws the scope icons of the unstructured solvers (boundary condition,
solve, flow, turbulence) as 24x24 RGBA images into
resources/icons/unstructured/: PNG files, and a Windows icon file (.ico, one
32-bit image) where the scope's resource path names one. The block and log
icons are the Nubra item icons. Run from the source root:
    /usr/bin/python3 tools/gen_unstructured_icons.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_core_icons import BLUE, DARK, GREEN, LIGHT, ORANGE, RED, SIZE, Image  # noqa: E402
from gen_nubra_icons import ico  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "icons", "unstructured")


def draw_boundary():
    # A triangulated patch with its outer edge drawn thick in red.
    im = Image()
    im.fill(4, 4, 19, 19, LIGHT)
    for k in range(4, 20, 5):
        im.line(4, k, 19, k, DARK)
        im.line(k, 4, k, 19, DARK)
    im.line(4, 19, 19, 4, DARK)
    for d in (0, 1):
        im.line(3 + d, 3, 3 + d, 20, RED)
        im.line(3, 20 - d, 20, 20 - d, RED)
        im.line(20 - d, 3, 20 - d, 20, RED)
        im.line(3, 3 + d, 20, 3 + d, RED)
    return im


def draw_solver():
    # A gear: a ring with eight teeth around a hub.
    im = Image()
    cx = cy = 11.5
    for y in range(SIZE):
        for x in range(SIZE):
            r = math.hypot(x - cx, y - cy)
            a = math.atan2(y - cy, x - cx)
            tooth = math.cos(8 * a) > 0.3
            if 3 <= r <= 7.5 or (7.5 < r <= 10.5 and tooth):
                im.set(x, y, (110, 120, 135, 255))
    im.dot(12, 12, 1, DARK)
    return im


def draw_flow():
    # Three streamlines bending over a body.
    im = Image()
    im.fill(8, 17, 15, 21, (150, 150, 150, 255))
    for k, c in zip((4, 9, 14), (BLUE, BLUE, GREEN)):
        px, py = 1, k
        for x in range(1, 23):
            y = k - round(3 * math.exp(-((x - 11.5) / 4.0) ** 2) * (k / 14.0))
            im.line(px, py, x, y, c)
            px, py = x, y
    return im


def draw_turbulence():
    # A spiral eddy.
    im = Image()
    px, py = 12, 12
    for step in range(1, 140):
        t = step * 0.12
        r = 0.6 * t
        x = round(11.5 + r * math.cos(t))
        y = round(11.5 + r * math.sin(t))
        if r > 10.5:
            break
        im.line(px, py, x, y, ORANGE if r > 5 else BLUE)
        px, py = x, y
    return im


ICO_NAMES = {"boundary"}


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
