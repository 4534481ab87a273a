#!/usr/bin/python3
"""Draws the headline icons of the 3D view pane (split, link, unlink, expand,
collapse, close and the active-window marker) as 24x24 images into
resources/icons/ with the drawing helpers of gen_core_icons.py; the .ico
files hold one 32-bit bitmap. Run from the source root:
    /usr/bin/python3 tools/gen_pane_icons.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_core_icons import Image, OUT, DARK, BLUE, GREEN, RED, LIGHT  # noqa: E402
from gen_colormap_icons import ico  # noqa: E402
from gen_window_icons import rect, tri, ring  # noqa: E402


def window(im):
    im.fill(3, 4, 20, 19, LIGHT)
    rect(im, 3, 4, 20, 19, DARK)
    im.fill(3, 4, 20, 6, BLUE)


def draw_horizontal():
    """Two panes one above the other (the vertical split)."""
    im = Image()
    window(im)
    im.line(3, 12, 20, 12, DARK)
    im.line(4, 13, 19, 13, DARK)
    return im


def draw_vertical():
    """Two panes side by side (the horizontal split)."""
    im = Image()
    window(im)
    im.line(11, 7, 11, 19, DARK)
    im.line(12, 7, 12, 19, DARK)
    return im


def chain(im, broken):
    ring(im, 8, 15, 5, DARK, width=2)
    ring(im, 15, 8, 5, DARK, width=2)
    if broken:
        # A gap across both links and a red slash.
        im.fill(10, 9, 13, 14, (0, 0, 0, 0))
        im.line(4, 20, 20, 3, RED)
        im.line(5, 20, 21, 3, RED)
    else:
        im.line(9, 14, 14, 9, BLUE)
        im.line(10, 14, 14, 10, BLUE)


def draw_link():
    im = Image()
    chain(im, False)
    return im


def draw_unlink():
    im = Image()
    chain(im, True)
    return im


def corners(im, outward):
    """Four corner arrows pointing out of (or into) the middle."""
    for sx, sy in ((1, 1), (-1, 1), (1, -1), (-1, -1)):
        cx, cy = 11 + sx * 8, 11 + sy * 8
        if sx < 0:
            cx += 1
        if sy < 0:
            cy += 1
        tip = (cx, cy) if outward else (11 + sx * 3 + (1 if sx < 0 else 0), 11 + sy * 3 + (1 if sy < 0 else 0))
        tail = (11 + sx * 3 + (1 if sx < 0 else 0), 11 + sy * 3 + (1 if sy < 0 else 0)) if outward else (cx, cy)
        im.line(tail[0], tail[1], tip[0], tip[1], DARK)
        tri(im, [tip, (tip[0] - sx * 4, tip[1]), (tip[0], tip[1] - sy * 4)], DARK)


def draw_expandwindow():
    im = Image()
    rect(im, 2, 2, 21, 21, BLUE)
    corners(im, True)
    return im


def draw_collapsewindow():
    im = Image()
    rect(im, 2, 2, 21, 21, BLUE)
    corners(im, False)
    return im


def draw_close():
    im = Image()
    for d in (0, 1):
        im.line(5 + d, 5, 18 + d, 18, RED)
        im.line(18 + d, 5, 5 + d, 18, RED)
    return im


def draw_active():
    im = Image()
    im.dot(11, 11, 9, DARK)
    im.dot(11, 11, 8, GREEN)
    im.dot(9, 9, 3, (150, 220, 160, 255))
    return im


def main():
    os.makedirs(OUT, exist_ok=True)
    for name in ("horizontal", "vertical", "link", "unlink", "expandwindow", "collapsewindow", "close"):
        with open(os.path.join(OUT, name + ".ico"), "wb") as f:
            f.write(ico(globals()["draw_" + name]()))
    with open(os.path.join(OUT, "active.png"), "wb") as f:
        f.write(draw_active().png())


if __name__ == "__main__":
    main()
