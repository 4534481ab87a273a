#!/usr/bin/python3
"""Draws the icons of the main window's commands (file, edit, view, camera,
selection, display, analysis), the what's-new dialog, the item panel and the
check-list as 24x24 images into resources/icons/ with the drawing helpers of
gen_core_icons.py; .ico files hold one 32-bit bitmap, the three axis-triad
icons are small SVG files. Run from the source root:
    /usr/bin/python3 tools/gen_window_icons.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_core_icons import Image, OUT, DARK, BLUE, GREEN, RED, ORANGE, LIGHT  # noqa: E402
from gen_colormap_icons import ico  # noqa: E402

GREY = (150, 150, 150, 255)
WHITE = (255, 255, 255, 255)
YELLOW = (245, 200, 40, 255)
PURPLE = (130, 70, 180, 255)

# 3x5 glyphs, drawn two pixels per cell.
GLYPHS = {
    "X": ["101", "101", "010", "101", "101"],
    "Y": ["101", "101", "010", "010", "010"],
    "Z": ["111", "001", "010", "100", "111"],
    "0": ["111", "101", "101", "101", "111"],
    "1": ["010", "110", "010", "010", "111"],
    "2": ["111", "001", "111", "100", "111"],
    "3": ["111", "001", "111", "001", "111"],
    "4": ["101", "101", "111", "001", "001"],
    "9": ["111", "101", "111", "001", "111"],
    "+": ["000", "010", "111", "010", "000"],
    "-": ["000", "000", "111", "000", "000"],
    "i": ["010", "000", "010", "010", "010"],
}


def text(im, x, y, s, c, scale=2):
    for ch in s:
        for r, row in enumerate(GLYPHS[ch]):
            for k, bit in enumerate(row):
                if bit == "1":
                    im.fill(x + k * scale, y + r * scale, x + k * scale + scale - 1, y + r * scale + scale - 1, c)
        x += 4 * scale


def rect(im, x0, y0, x1, y1, c):
    im.line(x0, y0, x1, y0, c)
    im.line(x0, y1, x1, y1, c)
    im.line(x0, y0, x0, y1, c)
    im.line(x1, y0, x1, y1, c)


def tri(im, pts, c):
    """Fills a triangle by scanning its bounding box."""
    (ax, ay), (bx, by), (cx, cy) = pts
    def side(px, py, qx, qy, rx, ry):
        return (qx - px) * (ry - py) - (qy - py) * (rx - px)
    for y in range(min(ay, by, cy), max(ay, by, cy) + 1):
        for x in range(min(ax, bx, cx), max(ax, bx, cx) + 1):
            d1 = side(ax, ay, bx, by, x, y)
            d2 = side(bx, by, cx, cy, x, y)
            d3 = side(cx, cy, ax, ay, x, y)
            if (d1 >= 0 and d2 >= 0 and d3 >= 0) or (d1 <= 0 and d2 <= 0 and d3 <= 0):
                im.set(x, y, c)


def ring(im, cx, cy, r, c, start=0, end=360, width=1):
    import math
    for a10 in range(start * 4, end * 4):
        a = math.radians(a10 / 4.0)
        for w in range(width):
            im.set(int(round(cx + (r - w) * math.cos(a))), int(round(cy - (r - w) * math.sin(a))), c)


def arrow_right(im, x0, x1, y, c):
    im.fill(x0, y - 1, x1 - 4, y + 1, c)
    tri(im, [(x1 - 5, y - 5), (x1, y), (x1 - 5, y + 5)], c)


def arrow_down(im, x, y0, y1, c):
    im.fill(x - 1, y0, x + 1, y1 - 4, c)
    tri(im, [(x - 5, y1 - 5), (x, y1), (x + 5, y1 - 5)], c)


def arrow_up(im, x, y0, y1, c):
    im.fill(x - 1, y0 + 4, x + 1, y1, c)
    tri(im, [(x - 5, y0 + 5), (x, y0), (x + 5, y0 + 5)], c)


def page(im, c=WHITE):
    im.fill(5, 2, 18, 21, c)
    rect(im, 5, 2, 18, 21, DARK)


def folder(im):
    im.fill(2, 6, 9, 8, ORANGE)
    im.fill(2, 8, 21, 19, YELLOW)
    rect(im, 2, 8, 21, 19, DARK)


def magnifier(im):
    ring(im, 9, 9, 7, DARK, width=2)
    im.dot(9, 9, 5, LIGHT)
    for d in range(5):
        im.fill(14 + d, 14 + d, 15 + d, 15 + d, DARK)


def cube(im, fill_face=None, wire=True, edge=DARK):
    front = [(3, 8), (15, 8), (15, 20), (3, 20)]
    if fill_face:
        im.fill(3, 8, 15, 20, fill_face)
        tri(im, [(3, 8), (9, 2), (21, 2)], tuple(max(0, v - 30) if i < 3 else v for i, v in enumerate(fill_face)))
        tri(im, [(3, 8), (21, 2), (15, 8)], tuple(max(0, v - 30) if i < 3 else v for i, v in enumerate(fill_face)))
        tri(im, [(15, 8), (21, 2), (21, 14)], tuple(max(0, v - 60) if i < 3 else v for i, v in enumerate(fill_face)))
        tri(im, [(15, 8), (21, 14), (15, 20)], tuple(max(0, v - 60) if i < 3 else v for i, v in enumerate(fill_face)))
    if wire:
        for a, b in zip(front, front[1:] + front[:1]):
            im.line(a[0], a[1], b[0], b[1], edge)
        im.line(3, 8, 9, 2, edge)
        im.line(15, 8, 21, 2, edge)
        im.line(15, 20, 21, 14, edge)
        im.line(9, 2, 21, 2, edge)
        im.line(21, 2, 21, 14, edge)


# --- File ---------------------------------------------------------------

def draw_save():
    im = Image()
    im.fill(3, 3, 20, 20, BLUE)
    im.fill(7, 3, 16, 9, WHITE)
    im.fill(13, 4, 15, 8, DARK)
    im.fill(6, 13, 17, 20, LIGHT)
    rect(im, 3, 3, 20, 20, DARK)
    return im


def draw_Browse():
    im = Image()
    folder(im)
    return im


def draw_Import():
    im = Image()
    page(im)
    arrow_right(im, 0, 13, 12, GREEN)
    return im


def draw_Export():
    im = Image()
    page(im)
    arrow_right(im, 10, 23, 12, BLUE)
    return im


def draw_preferences():
    im = Image()
    im.dot(12, 12, 9, GREY)
    for x, y in ((12, 1), (12, 22), (1, 12), (22, 12), (4, 4), (19, 19), (4, 19), (19, 4)):
        im.dot(x, y, 2, GREY)
    im.dot(12, 12, 4, WHITE)
    return im


def draw_Exit():
    im = Image()
    im.fill(3, 2, 12, 21, LIGHT)
    rect(im, 3, 2, 12, 21, DARK)
    arrow_right(im, 8, 23, 12, RED)
    return im


def draw_camera():
    im = Image()
    im.fill(2, 7, 21, 19, DARK)
    im.fill(7, 4, 13, 7, DARK)
    im.dot(12, 13, 5, LIGHT)
    im.dot(12, 13, 3, BLUE)
    im.fill(17, 9, 19, 10, YELLOW)
    return im


def camera_slot(n):
    im = draw_camera()
    im.fill(0, 0, 7, 11, WHITE)
    text(im, 1, 1, str(n), RED)
    return im


def draw_New():
    im = Image()
    page(im)
    im.fill(14, 0, 23, 9, WHITE)
    text(im, 15, 0, "+", GREEN)
    return im


def draw_analyze():
    im = Image()
    im.line(3, 2, 3, 20, DARK)
    im.line(3, 20, 21, 20, DARK)
    for x, h in ((6, 8), (11, 13), (16, 5)):
        im.fill(x, 20 - h, x + 3, 19, BLUE)
    im.line(4, 15, 21, 4, RED)
    return im


# --- Edit ---------------------------------------------------------------

def draw_undo():
    im = Image()
    ring(im, 12, 13, 7, BLUE, 0, 200, 3)
    tri(im, [(0, 12), (10, 12), (5, 18)], BLUE)
    return im


def draw_redo():
    im = Image()
    ring(im, 12, 13, 7, BLUE, -20, 180, 3)
    tri(im, [(14, 12), (23, 12), (19, 18)], BLUE)
    return im


def draw_copy():
    im = Image()
    im.fill(2, 2, 13, 15, LIGHT)
    rect(im, 2, 2, 13, 15, DARK)
    im.fill(9, 8, 21, 21, WHITE)
    rect(im, 9, 8, 21, 21, DARK)
    return im


def draw_Delete():
    im = Image()
    for d in range(-1, 2):
        im.line(4 + d, 4, 19 + d, 19, RED)
        im.line(19 + d, 4, 4 + d, 19, RED)
    return im


def draw_translate():
    im = Image()
    arrow_right(im, 2, 22, 12, BLUE)
    arrow_up(im, 12, 1, 12, BLUE)
    arrow_down(im, 12, 12, 22, BLUE)
    tri(im, [(6, 7), (1, 12), (6, 17)], BLUE)
    return im


def draw_rotate():
    im = Image()
    ring(im, 12, 12, 9, BLUE, 30, 330, 3)
    tri(im, [(17, 1), (23, 8), (14, 9)], BLUE)
    return im


def draw_scale():
    im = Image()
    rect(im, 2, 10, 13, 21, DARK)
    rect(im, 2, 2, 21, 21, GREY)
    im.line(8, 15, 20, 3, BLUE)
    tri(im, [(14, 3), (20, 3), (20, 9)], BLUE)
    return im


def draw_mirror():
    im = Image()
    tri(im, [(10, 4), (10, 20), (2, 20)], BLUE)
    tri(im, [(14, 4), (14, 20), (22, 20)], LIGHT)
    im.line(14, 4, 22, 20, BLUE)
    im.line(14, 20, 22, 20, BLUE)
    for y in range(1, 24, 3):
        im.fill(12, y, 12, y + 1, DARK)
    return im


def draw_home():
    im = Image()
    tri(im, [(12, 2), (1, 12), (23, 12)], RED)
    im.fill(5, 12, 19, 21, LIGHT)
    rect(im, 5, 12, 19, 21, DARK)
    im.fill(10, 15, 14, 21, DARK)
    return im


# --- View ---------------------------------------------------------------

def draw_zoom_in():
    im = Image()
    magnifier(im)
    im.fill(6, 8, 12, 10, GREEN)
    im.fill(8, 6, 10, 12, GREEN)
    return im


def draw_zoom_out():
    im = Image()
    magnifier(im)
    im.fill(6, 8, 12, 10, RED)
    return im


def draw_zoom_extent():
    im = Image()
    rect(im, 1, 1, 22, 22, BLUE)
    im.fill(7, 7, 16, 16, LIGHT)
    rect(im, 7, 7, 16, 16, DARK)
    for x, y in ((1, 1), (22, 1), (1, 22), (22, 22)):
        im.dot(x, y, 2, BLUE)
    return im


def draw_zoom_selection():
    im = Image()
    magnifier(im)
    im.fill(6, 6, 12, 12, ORANGE)
    return im


def draw_zoom_area():
    im = Image()
    for x in range(1, 22, 3):
        im.set(x, 1, DARK)
        im.set(x, 15, DARK)
    for y in range(1, 16, 3):
        im.set(1, y, DARK)
        im.set(21, y, DARK)
    im.dot(15, 16, 4, LIGHT)
    ring(im, 15, 16, 4, DARK)
    im.fill(18, 19, 21, 22, DARK)
    return im


def draw_reset_view():
    im = Image()
    cube(im, wire=True)
    ring(im, 12, 12, 11, GREEN, 200, 340, 2)
    return im


def draw_monitor():
    im = Image()
    im.fill(1, 3, 22, 17, DARK)
    im.fill(3, 5, 20, 15, BLUE)
    im.fill(9, 18, 14, 20, DARK)
    im.fill(5, 21, 18, 22, DARK)
    return im


def axis_icon(axis, sign):
    im = Image()
    colour = {"X": RED, "Y": GREEN, "Z": BLUE}[axis]
    text(im, 2, 4, axis, colour, 3)
    text(im, 14, 6, sign, DARK, 3)
    return im


def turn(sign):
    im = Image()
    ring(im, 12, 14, 8, BLUE, 0, 270, 2) if sign > 0 else ring(im, 12, 14, 8, BLUE, -90, 180, 2)
    text(im, 5, 10, "9", DARK, 1)
    text(im, 9, 10, "0", DARK, 1)
    if sign > 0:
        tri(im, [(17, 5), (23, 10), (16, 11)], BLUE)
    else:
        tri(im, [(7, 5), (1, 10), (8, 11)], BLUE)
    text(im, 0, 0, "+" if sign > 0 else "-", RED, 1)
    return im


def draw_plus_90():
    return turn(+1)


def draw_minus_90():
    return turn(-1)


# --- Selection ------------------------------------------------------------

def draw_expand():
    im = Image()
    im.fill(8, 8, 15, 15, ORANGE)
    rect(im, 8, 8, 15, 15, DARK)
    for x0, y0 in ((1, 8), (17, 8), (8, 1), (8, 17)):
        rect(im, x0, y0, x0 + 5 if x0 in (1, 17) else x0 + 7, y0 + 7 if x0 in (1, 17) else y0 + 5, GREY)
    return im


def draw_angle():
    im = Image()
    im.line(3, 20, 21, 20, DARK)
    im.line(3, 20, 17, 4, DARK)
    ring(im, 3, 20, 10, RED, 0, 50, 2)
    return im


# --- Display --------------------------------------------------------------

def draw_display_outline():
    im = Image()
    cube(im, wire=False)
    rect(im, 3, 8, 15, 20, DARK)
    im.line(3, 8, 9, 2, DARK)
    im.line(9, 2, 21, 2, DARK)
    im.line(21, 2, 21, 14, DARK)
    im.line(21, 14, 15, 20, DARK)
    return im


def draw_display_wire():
    im = Image()
    cube(im, wire=True, edge=BLUE)
    im.line(3, 14, 15, 14, BLUE)
    im.line(9, 8, 9, 20, BLUE)
    return im


def draw_display_shade():
    im = Image()
    cube(im, fill_face=(90, 150, 220, 255), wire=False)
    return im


def draw_display_shadewire():
    im = Image()
    cube(im, fill_face=(90, 150, 220, 255), wire=True)
    return im


def draw_contour():
    im = Image()
    colours = [(40, 60, 200, 255), (40, 170, 220, 255), (60, 190, 80, 255), (240, 200, 40, 255), (220, 60, 40, 255)]
    for i, c in enumerate(colours):
        im.fill(2, 2 + i * 4, 21, 5 + i * 4, c)
    rect(im, 2, 2, 21, 21, DARK)
    return im


def draw_linepoints():
    im = Image()
    im.line(2, 19, 21, 4, DARK)
    for x, y in ((3, 18), (9, 13), (15, 9), (20, 5)):
        im.dot(x, y, 2, RED)
    return im


def draw_line():
    im = Image()
    im.line(2, 19, 21, 4, DARK)
    im.line(2, 20, 21, 5, DARK)
    return im


def holes(show):
    im = Image()
    im.fill(2, 4, 21, 19, (90, 150, 220, 255))
    im.dot(8, 11, 3, WHITE if show else (90, 150, 220, 255))
    im.dot(15, 13, 3, WHITE if show else (90, 150, 220, 255))
    ring(im, 8, 11, 3, DARK)
    ring(im, 15, 13, 3, DARK)
    rect(im, 2, 4, 21, 19, DARK)
    if not show:
        for d in range(2):
            im.line(2 + d, 21, 21 + d, 2, RED)
    return im


def draw_holes_show():
    return holes(True)


def draw_holes_hide():
    return holes(False)


def draw_geometry():
    im = Image()
    cube(im, fill_face=(180, 180, 180, 255), wire=True)
    return im


def draw_scalar():
    im = Image()
    for x in range(2, 22):
        t = (x - 2) / 19.0
        c = (int(40 + 200 * t), int(80 + 100 * (1 - abs(2 * t - 1))), int(220 - 190 * t), 255)
        im.fill(x, 6, x, 17, c)
    rect(im, 2, 6, 21, 17, DARK)
    return im


def draw_lightning():
    im = Image()
    tri(im, [(14, 1), (5, 13), (12, 13)], YELLOW)
    tri(im, [(12, 10), (19, 10), (9, 23)], YELLOW)
    im.line(14, 1, 5, 13, DARK)
    im.line(19, 10, 9, 23, DARK)
    return im


# --- Variables, masks, analysis ---------------------------------------------

def draw_change():
    im = Image()
    im.fill(2, 4, 12, 11, LIGHT)
    rect(im, 2, 4, 12, 11, DARK)
    im.fill(11, 13, 21, 20, LIGHT)
    rect(im, 11, 13, 21, 20, DARK)
    arrow_right(im, 14, 22, 7, GREEN)
    tri(im, [(6, 12), (1, 17), (6, 22)], GREEN)
    im.fill(6, 16, 10, 18, GREEN)
    return im


def draw_mask():
    im = Image()
    im.dot(12, 12, 10, PURPLE)
    im.dot(7, 10, 3, WHITE)
    im.dot(17, 10, 3, WHITE)
    im.fill(8, 16, 16, 17, WHITE)
    return im


def draw_unify():
    im = Image()
    im.dot(7, 12, 5, BLUE)
    im.dot(17, 12, 5, ORANGE)
    im.fill(10, 9, 14, 15, GREEN)
    return im


def draw_transparent():
    im = Image()
    for y in range(2, 22, 4):
        for x in range(2, 22, 4):
            if ((x + y) // 4) % 2 == 0:
                im.fill(x, y, x + 3, y + 3, LIGHT)
    im.dot(12, 12, 7, (49, 110, 196, 120))
    ring(im, 12, 12, 7, DARK)
    return im


def draw_analyzewindow():
    im = Image()
    im.fill(1, 2, 22, 21, WHITE)
    im.fill(1, 2, 22, 5, BLUE)
    rect(im, 1, 2, 22, 21, DARK)
    for x, h in ((4, 6), (9, 11), (14, 4), (18, 9)):
        im.fill(x, 19 - h, x + 2, 19, ORANGE)
    return im


def draw_Info():
    im = Image()
    im.dot(12, 12, 10, BLUE)
    text(im, 9, 5, "i", WHITE, 2)
    return im


def draw_threshold():
    im = Image()
    im.fill(2, 9, 21, 14, LIGHT)
    im.fill(7, 9, 16, 14, GREEN)
    rect(im, 2, 9, 21, 14, DARK)
    tri(im, [(7, 8), (4, 3), (10, 3)], DARK)
    tri(im, [(16, 15), (13, 20), (19, 20)], DARK)
    return im


def draw_pin():
    im = Image()
    im.dot(12, 7, 6, RED)
    im.fill(11, 12, 13, 22, DARK)
    return im


def draw_arrow():
    im = Image()
    tri(im, [(0, 0), (0, 17), (12, 12)], DARK)
    tri(im, [(1, 3), (1, 14), (9, 11)], WHITE)
    im.fill(6, 13, 8, 20, DARK)
    return im


def draw_whatsnew():
    im = Image()
    for x, y in ((12, 1), (12, 22), (1, 12), (22, 12)):
        im.line(12, 12, x, y, ORANGE)
    for x, y in ((4, 4), (20, 20), (4, 20), (20, 4)):
        im.line(12, 12, x, y, YELLOW)
    im.dot(12, 12, 5, YELLOW)
    return im


def draw_refresh():
    im = Image()
    ring(im, 12, 12, 8, GREEN, 20, 160, 3)
    ring(im, 12, 12, 8, GREEN, 200, 340, 3)
    tri(im, [(1, 9), (9, 9), (5, 15)], GREEN)
    tri(im, [(15, 15), (23, 15), (19, 9)], GREEN)
    return im


def draw_display():
    im = Image()
    page(im)
    for y in (6, 10, 14):
        im.fill(8, y, 15, y + 1, GREY)
    im.dot(17, 17, 5, BLUE)
    im.dot(17, 17, 2, WHITE)
    return im


def draw_check():
    im = Image()
    rect(im, 2, 2, 21, 21, DARK)
    for d in range(3):
        im.line(5, 11 + d, 10, 16 + d, GREEN)
        im.line(10, 16 + d, 19, 5 + d, GREEN)
    return im


def draw_uncheck():
    im = Image()
    rect(im, 2, 2, 21, 21, DARK)
    return im


def draw_200_add():
    im = Image()
    im.dot(12, 12, 10, GREEN)
    im.fill(6, 11, 17, 13, WHITE)
    im.fill(11, 6, 13, 17, WHITE)
    return im


def draw_201_minus():
    im = Image()
    im.dot(12, 12, 10, RED)
    im.fill(6, 11, 17, 13, WHITE)
    return im


PNG = {
    "save": draw_save, "Browse": draw_Browse, "Import": draw_Import, "Export": draw_Export,
    "preferences": draw_preferences, "Exit": draw_Exit, "camera": draw_camera, "New": draw_New,
    "analyze": draw_analyze, "undo": draw_undo, "redo": draw_redo, "copy": draw_copy, "Delete": draw_Delete,
    "translate": draw_translate, "rotate": draw_rotate, "scale": draw_scale, "mirror": draw_mirror,
    "home": draw_home, "zoom_in": draw_zoom_in, "zoom_out": draw_zoom_out, "zoom_extent": draw_zoom_extent,
    "zoom_selection": draw_zoom_selection, "zoom_area": draw_zoom_area, "reset_view": draw_reset_view,
    "monitor": draw_monitor, "plus_90": draw_plus_90, "minus_90": draw_minus_90, "angle": draw_angle,
    "display-outline": draw_display_outline, "contour": draw_contour, "linepoints": draw_linepoints,
    "line": draw_line, "holes_show": draw_holes_show, "holes_hide": draw_holes_hide, "geometry": draw_geometry,
    "scalar": draw_scalar, "lightning": draw_lightning, "change": draw_change, "mask": draw_mask,
    "unify": draw_unify, "transparent": draw_transparent, "analyzewindow": draw_analyzewindow,
    "Info": draw_Info, "threshold": draw_threshold, "pin": draw_pin, "arrow": draw_arrow,
    "whatsnew": draw_whatsnew, "refresh": draw_refresh, "display": draw_display, "check": draw_check,
    "uncheck": draw_uncheck, "200-add": draw_200_add, "201-minus": draw_201_minus,
}

ICO = {
    "x+": lambda: axis_icon("X", "+"), "x-": lambda: axis_icon("X", "-"),
    "y+": lambda: axis_icon("Y", "+"), "y-": lambda: axis_icon("Y", "-"),
    "z+": lambda: axis_icon("Z", "+"), "z-": lambda: axis_icon("Z", "-"),
    "camera1": lambda: camera_slot(1), "camera2": lambda: camera_slot(2),
    "camera3": lambda: camera_slot(3), "camera4": lambda: camera_slot(4),
    "expand": draw_expand, "display-wire": draw_display_wire, "display-shade": draw_display_shade,
    "display-shadewire": draw_display_shadewire,
}


def triad_svg(state):
    """The rotation-axis triad: hidden (struck through), always (plain) or
    shown while rotating (with a turning arrow)."""
    parts = [
        '<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">',
        '<line x1="6" y1="18" x2="21" y2="18" stroke="#c83228" stroke-width="2"/>',
        '<line x1="6" y1="18" x2="6" y2="3" stroke="#2e9646" stroke-width="2"/>',
        '<line x1="6" y1="18" x2="1" y2="23" stroke="#316ec4" stroke-width="2"/>',
    ]
    if state == "hide":
        parts.append('<line x1="2" y1="2" x2="22" y2="22" stroke="#282828" stroke-width="2.5"/>')
    if state == "on_rotation":
        parts.append('<path d="M 11 8 A 6 6 0 1 1 17 14" fill="none" stroke="#e68c1e" stroke-width="2"/>')
        parts.append('<polygon points="14,11 20,14 15,17" fill="#e68c1e"/>')
    parts.append("</svg>\n")
    return "\n".join(parts)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, fn in PNG.items():
        with open(os.path.join(OUT, name + ".png"), "wb") as f:
            f.write(fn().png())
    for name, fn in ICO.items():
        with open(os.path.join(OUT, name + ".ico"), "wb") as f:
            f.write(ico(fn()))
    for state in ("hide", "always", "on_rotation"):
        with open(os.path.join(OUT, "axes_" + state + ".svg"), "w") as f:
            f.write(triad_svg(state))


if __name__ == "__main__":
    main()
