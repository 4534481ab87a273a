#!/usr/bin/python3
"""Draws the icons of the time dock's playback buttons and options as 24x24
images into resources/icons/ with the drawing helpers of gen_core_icons.py
and gen_window_icons.py. Run from the source root:
    /usr/bin/python3 tools/gen_dock_icons.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_core_icons import Image, OUT, DARK, BLUE, RED, ORANGE  # noqa: E402
from gen_window_icons import tri  # noqa: E402

GREEN = (40, 150, 70, 255)


def draw_media_previous():
    im = Image()
    im.fill(5, 5, 7, 18, DARK)
    tri(im, [(18, 5), (8, 12), (18, 18)], BLUE)
    return im


def draw_media_pause():
    im = Image()
    im.fill(6, 5, 9, 18, DARK)
    im.fill(14, 5, 17, 18, DARK)
    return im


def draw_media_play():
    im = Image()
    tri(im, [(7, 4), (19, 12), (7, 19)], GREEN)
    return im


def draw_media_forward():
    im = Image()
    tri(im, [(5, 5), (15, 12), (5, 18)], BLUE)
    im.fill(16, 5, 18, 18, DARK)
    return im


def draw_record():
    im = Image()
    im.dot(12, 12, 7, RED)
    return im


def draw_interpolation():
    """Two levels as dots and the values between them on a line."""
    im = Image()
    im.line(5, 17, 18, 6, ORANGE)
    im.line(5, 18, 18, 7, ORANGE)
    im.dot(5, 17, 3, BLUE)
    im.dot(18, 6, 3, BLUE)
    for x in (9, 13):
        y = 17 - (x - 5) * 11 // 13
        im.dot(x, y, 1, DARK)
    return im


PNG = {
    "media_previous": draw_media_previous, "media_pause": draw_media_pause, "media_play": draw_media_play,
    "media_forward": draw_media_forward, "record": draw_record, "interpolation": draw_interpolation,
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, fn in PNG.items():
        with open(os.path.join(OUT, name + ".png"), "wb") as f:
            f.write(fn().png())


if __name__ == "__main__":
    main()
