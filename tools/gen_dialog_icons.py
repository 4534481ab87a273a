#!/usr/bin/python3
"""Draws the small icons of the variable, expression and preferences dialogs
as 24x24 RGBA PNG files into resources/icons/ with the drawing helpers of
gen_core_icons.py, and the About box's stand-in pictures: the program's logo
(a 100x100 .ico) and the maker's word mark (a 100x40 PNG). Run from the
source root:
    /usr/bin/python3 tools/gen_dialog_icons.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_core_icons import Image, OUT, DARK, BLUE, GREEN, RED, ORANGE, LIGHT  # noqa: E402
from gen_colormap_icons import ico  # noqa: E402

YELLOW = (245, 200, 40, 255)


def draw_warning():
    im = Image()
    # A filled triangle with a dark rim and an exclamation mark.
    for y in range(3, 22):
        half = (y - 3) * 10 // 18
        im.line(12 - half, y, 12 + half, y, YELLOW)
    im.line(12, 2, 2, 21, DARK)
    im.line(12, 2, 22, 21, DARK)
    im.line(2, 21, 22, 21, DARK)
    im.fill(11, 8, 12, 15, DARK)
    im.fill(11, 17, 12, 18, DARK)
    return im


def draw_fx():
    im = Image()
    # "f" and "x" as strokes.
    im.line(8, 4, 6, 4, BLUE)
    im.line(6, 4, 5, 6, BLUE)
    im.line(5, 6, 5, 20, BLUE)
    im.line(2, 10, 9, 10, BLUE)
    im.line(11, 11, 20, 20, RED)
    im.line(11, 20, 20, 11, RED)
    im.line(12, 11, 21, 20, RED)
    im.line(12, 20, 21, 11, RED)
    return im


def draw_Annotation():
    im = Image()
    im.fill(3, 4, 17, 20, LIGHT)
    for y in (8, 12, 16):
        im.line(5, y, 14, y, DARK)
    # A pencil across the corner.
    for d in range(0, 2):
        im.line(12 + d, 21, 21 + d, 12, ORANGE)
    im.line(11, 22, 12, 21, DARK)
    return im


def draw_compare():
    im = Image()
    im.fill(3, 3, 13, 13, BLUE)
    im.fill(10, 10, 20, 20, GREEN)
    im.line(10, 10, 20, 10, DARK)
    im.line(10, 10, 10, 20, DARK)
    im.line(20, 10, 20, 20, DARK)
    im.line(10, 20, 20, 20, DARK)
    return im


def draw_time():
    im = Image()
    im.dot(12, 12, 9, DARK)
    im.dot(12, 12, 8, LIGHT)
    im.line(12, 12, 12, 6, DARK)
    im.line(12, 12, 16, 14, RED)
    return im


def draw_vector():
    im = Image()
    for d in range(0, 2):
        im.line(4, 19 - d, 19, 4 - d, BLUE)
    im.line(19, 4, 12, 5, BLUE)
    im.line(19, 4, 18, 11, BLUE)
    im.line(19, 5, 13, 6, BLUE)
    im.line(18, 4, 17, 10, BLUE)
    im.dot(4, 19, 2, DARK)
    return im


def draw_in():
    im = Image()
    im.line(10, 3, 20, 3, DARK)
    im.line(20, 3, 20, 20, DARK)
    im.line(10, 20, 20, 20, DARK)
    for d in range(0, 2):
        im.line(2, 11 + d, 15, 11 + d, GREEN)
    im.line(15, 11, 11, 7, GREEN)
    im.line(15, 12, 11, 16, GREEN)
    return im


def draw_submit():
    im = Image()
    # A green check mark.
    for d in range(0, 3):
        im.line(4, 12 + d, 9, 17 + d, GREEN)
        im.line(9, 17 + d, 20, 5 + d, GREEN)
    return im


def draw_cancel():
    im = Image()
    # A red disc with a white cross.
    im.dot(12, 12, 10, RED)
    for d in range(-1, 1):
        im.line(7 + d, 7, 17 + d, 17, LIGHT)
        im.line(7 + d, 17, 17 + d, 7, LIGHT)
    return im


def draw_grid():
    im = Image()
    # A small structured block: three by three cells.
    for v in range(3, 22, 6):
        im.line(3, v, 21, v, BLUE)
        im.line(v, 3, v, 21, BLUE)
    return im


def draw_edit():
    im = Image()
    # A sheet with a pencil across it.
    im.fill(3, 3, 16, 20, LIGHT)
    for y in (7, 11, 15):
        im.line(5, y, 13, y, DARK)
    for d in range(0, 2):
        im.line(10 + d, 21, 21 + d, 10, ORANGE)
    im.line(9, 22, 10, 21, DARK)
    return im


def logo():
    """A blue disc crossed by three streamlines bending round a white cylinder."""
    im = Image(100, 100)
    im.dot(50, 50, 47, DARK)
    im.dot(50, 50, 45, BLUE)
    for offset, colour in ((-22, LIGHT), (0, ORANGE), (22, LIGHT)):
        for x in range(8, 93):
            bend = 14 * max(0.0, 1 - abs(x - 50) / 30.0)
            y = 50 + offset + (bend if offset >= 0 else -bend) * (1 if offset else 0)
            if offset == 0 and 35 <= x <= 65:
                continue
            for d in range(-1, 2):
                im.set(x, int(round(y)) + d, colour)
    im.dot(50, 50, 12, LIGHT)
    im.dot(50, 50, 10, (255, 255, 255, 255))
    return im


def word_mark():
    """A dark plate with a row of bars in the logo's colours."""
    im = Image(100, 40)
    im.fill(0, 0, 99, 39, DARK)
    for n, colour in enumerate((BLUE, ORANGE, GREEN, RED, BLUE, ORANGE)):
        x = 8 + 14 * n
        im.fill(x, 10, x + 9, 29, colour)
    im.fill(4, 34, 95, 35, LIGHT)
    return im


def draw_shortcut():
    im = Image()
    # A keyboard key seen from above, with a letter on it.
    im.fill(3, 5, 20, 19, DARK)
    im.fill(4, 6, 19, 16, LIGHT)
    im.line(4, 17, 19, 17, (120, 120, 120, 255))
    im.line(4, 18, 19, 18, (120, 120, 120, 255))
    # "K"
    im.line(8, 8, 8, 14, BLUE)
    im.line(9, 11, 13, 8, BLUE)
    im.line(9, 11, 13, 14, BLUE)
    return im


def draw_memory():
    im = Image()
    # A memory module: a green board with black chips and gold contacts.
    im.fill(2, 6, 21, 16, GREEN)
    for x in (4, 10, 16):
        im.fill(x, 8, x + 3, 12, DARK)
    for x in range(3, 21, 2):
        im.fill(x, 17, x, 19, (215, 170, 40, 255))
    im.fill(11, 17, 12, 19, (0, 0, 0, 0))
    return im


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, fn in sorted(globals().items()):
        if name.startswith("draw_"):
            with open(os.path.join(OUT, name[5:] + ".png"), "wb") as f:
                f.write(fn().png())
    with open(os.path.join(OUT, "logo.ico"), "wb") as f:
        f.write(ico(logo()))
    with open(os.path.join(OUT, "tamrix.png"), "wb") as f:
        f.write(word_mark().png())


if __name__ == "__main__":
    main()
