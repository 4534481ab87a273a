#!/usr/bin/python3
"""Draws the icons of the remote file browser (folder back, forward, up and
new, and the remote computer) as 24x24 RGBA PNG files into resources/icons/
with the drawing helpers of gen_core_icons.py. Run from the source root:
    /usr/bin/python3 tools/gen_remote_icons.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_core_icons import Image, DARK, BLUE, GREEN, LIGHT, save_drawings  # noqa: E402

YELLOW = (245, 200, 40, 255)
BROWN = (170, 120, 20, 255)


def folder():
    im = Image()
    im.fill(2, 5, 9, 7, BROWN)
    im.fill(2, 7, 21, 19, YELLOW)
    im.line(2, 7, 21, 7, BROWN)
    im.line(2, 19, 21, 19, BROWN)
    im.line(2, 7, 2, 19, BROWN)
    im.line(21, 7, 21, 19, BROWN)
    return im


def arrow(im, direction, c):
    # A thick arrow across the folder, pointing left, right or up.
    if direction in ("left", "right"):
        im.fill(7, 12, 17, 14, c)
        tip, step = (5, 1) if direction == "left" else (19, -1)
        for i in range(5):
            im.line(tip + step * i, 13 - i, tip + step * i, 13 + i, c)
    else:
        im.fill(11, 11, 13, 18, c)
        for i in range(5):
            im.line(12 - i, 9 + i, 12 + i, 9 + i, c)
    return im


def draw_folder_back():
    return arrow(folder(), "left", BLUE)


def draw_folder_forward():
    return arrow(folder(), "right", BLUE)


def draw_folder_up():
    return arrow(folder(), "up", BLUE)


def draw_folder_new():
    im = folder()
    im.fill(11, 9, 13, 17, GREEN)
    im.fill(8, 12, 16, 14, GREEN)
    return im


def draw_computer():
    im = Image()
    im.fill(3, 3, 20, 15, DARK)
    im.fill(5, 5, 18, 13, LIGHT)
    im.fill(10, 16, 13, 18, DARK)
    im.fill(6, 19, 17, 20, DARK)
    return im


if __name__ == "__main__":
    save_drawings(globals())
