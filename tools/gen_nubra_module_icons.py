#!/usr/bin/python3
"""Draws the icons of the Nubra module's commands and show actions that no
other set has, as 24x24 RGBA images into resources/icons/nubra/module/: PNG
files, Windows icon files (.ico) and one JPEG where the resource path names
those kinds. A creation command's icon is the icon of what it creates with a
green plus sign in its lower right corner. Run from the source root:
    /usr/bin/python3 tools/gen_nubra_module_icons.py
"""
import io
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_core_icons import BLUE, DARK, GREEN, LIGHT, ORANGE, RED, SIZE, Image  # noqa: E402
import gen_nubra_icons as nubra  # noqa: E402
import gen_unstructured_icons as unstructured  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "icons", "nubra", "module")
PURPLE = (150, 110, 200, 255)
YELLOW = (240, 200, 40, 255)


def plus(im):
    """The creation mark: a green plus on a white ground, lower right."""
    im.fill(13, 13, 23, 23, (255, 255, 255, 255))
    im.fill(17, 14, 19, 22, GREEN)
    im.fill(14, 17, 22, 19, GREEN)
    return im


def surface():
    # A curved sheet of cells.
    im = Image()
    for x in range(2, 22):
        y0 = 6 + int(round(3 * math.sin((x - 2) / 19 * math.pi)))
        im.line(x, y0, x, y0 + 10, (160, 200, 240, 255))
    for x in range(2, 22, 4):
        y0 = 6 + int(round(3 * math.sin((x - 2) / 19 * math.pi)))
        im.line(x, y0, x, y0 + 10, DARK)
    for d in (0, 5, 10):
        prev = None
        for x in range(2, 22):
            y = 6 + d + int(round(3 * math.sin((x - 2) / 19 * math.pi)))
            if prev:
                im.line(prev[0], prev[1], x, y, DARK)
            prev = (x, y)
    return im


def coordinatesurface():
    # A plane of constant x standing in the axes.
    im = Image()
    im.line(3, 20, 21, 20, RED)
    im.line(3, 20, 3, 2, GREEN)
    im.line(3, 20, 12, 13, BLUE)
    pts = [(10, 4), (18, 2), (18, 16), (10, 19)]
    for y in range(2, 20):
        for x in range(10, 19):
            if 4 - (x - 10) / 4 <= y <= 19 - (x - 10) * 3 / 8:
                im.set(x, y, (250, 210, 150, 255))
    for a, b in zip(pts, pts[1:] + pts[:1]):
        im.line(a[0], a[1], b[0], b[1], ORANGE)
    return im


def streamlines():
    # Three flow lines bending round a body.
    im = Image()
    im.dot(8, 12, 3, (120, 120, 120, 255))
    for off in (-7, 0, 7):
        prev = None
        for x in range(1, 23):
            bend = 6 * math.exp(-((x - 8) ** 2) / 14)
            y = int(round(12 + off + (-bend if off <= 0 else bend * 0.5)))
            if prev:
                im.line(prev[0], prev[1], x, y, BLUE)
            prev = (x, y)
    return im


def extreme():
    # A curve with its peak marked.
    im = Image()
    prev = None
    for x in range(1, 23):
        y = int(round(19 - 14 * math.exp(-((x - 11) ** 2) / 20)))
        if prev:
            im.line(prev[0], prev[1], x, y, BLUE)
        prev = (x, y)
    im.dot(11, 5, 2, RED)
    return im


def envelope():
    # A zone wrapped by an outline a little larger than itself.
    im = Image()
    nubra.block(im, 6, 6, 17, 17, LIGHT)
    for d in (0, 1):
        im.line(2 + d, 2, 2 + d, 21, ORANGE)
        im.line(21 - d, 2, 21 - d, 21, ORANGE)
        im.line(2, 2 + d, 21, 2 + d, ORANGE)
        im.line(2, 21 - d, 21, 21 - d, ORANGE)
    return im


def forcing():
    # Two faces pressed together with arrows between them.
    im = Image()
    im.fill(2, 3, 8, 20, LIGHT)
    im.fill(15, 3, 21, 20, (250, 220, 170, 255))
    im.line(8, 3, 8, 20, DARK)
    im.line(15, 3, 15, 20, DARK)
    for y in (7, 16):
        im.line(9, y, 14, y, RED)
        im.set(10, y - 1, RED)
        im.set(10, y + 1, RED)
        im.set(13, y - 1, RED)
        im.set(13, y + 1, RED)
    return im


def face():
    # One face of a block, drawn as its cells.
    im = Image()
    pts = [(3, 7), (15, 3), (21, 15), (9, 20)]
    for y in range(SIZE):
        for x in range(SIZE):
            inside = True
            for a, b in zip(pts, pts[1:] + pts[:1]):
                if (b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0]) < 0:
                    inside = False
            if inside:
                im.set(x, y, (170, 210, 170, 255))
    for a, b in zip(pts, pts[1:] + pts[:1]):
        im.line(a[0], a[1], b[0], b[1], DARK)
    im.line(9, 5, 15, 18, DARK)
    im.line(6, 13, 18, 9, DARK)
    return im


def phantom_shape(kind):
    im = Image()
    fill = (190, 160, 230, 200)
    if kind == "region":
        im.fill(4, 5, 19, 18, fill)
        for a, b in (((4, 5), (19, 5)), ((19, 5), (19, 18)), ((19, 18), (4, 18)), ((4, 18), (4, 5))):
            im.line(a[0], a[1], b[0], b[1], PURPLE)
    elif kind in ("ellipse", "ellipsoid"):
        ry = 5 if kind == "ellipse" else 7
        for y in range(SIZE):
            for x in range(SIZE):
                v = (x - 11.5) ** 2 / 81 + (y - 11.5) ** 2 / (ry * ry)
                if v <= 1:
                    im.set(x, y, fill if v < 0.8 else PURPLE)
        if kind == "ellipsoid":
            prev = None
            for x in range(3, 21):
                y = int(round(11.5 + 2 * math.sqrt(max(0, 1 - (x - 11.5) ** 2 / 81))))
                if prev:
                    im.line(prev[0], prev[1], x, y, PURPLE)
                prev = (x, y)
    elif kind == "cylinder":
        im.fill(5, 5, 18, 18, fill)
        im.line(5, 5, 5, 18, PURPLE)
        im.line(18, 5, 18, 18, PURPLE)
        for yc in (5, 18):
            for x in range(5, 19):
                d = int(round(2 * math.sqrt(max(0, 1 - (x - 11.5) ** 2 / 42.25))))
                im.set(x, yc - d, PURPLE)
                im.set(x, yc + d, PURPLE)
    elif kind == "fan":
        im.dot(11, 11, 2, DARK)
        for k in range(3):
            a = k * 2 * math.pi / 3
            for r in range(3, 10):
                for w in (-0.25, 0, 0.25):
                    im.set(int(round(11 + r * math.cos(a + w))), int(round(11 + r * math.sin(a + w))), PURPLE)
    return im


def running():
    # A green arrow turning round: the solver at work.
    im = Image()
    for t in range(0, 300, 3):
        a = math.radians(t)
        for r in (7, 8):
            im.set(int(round(11.5 + r * math.cos(a))), int(round(11.5 + r * math.sin(a))), GREEN)
    for k in range(5):
        im.line(19 - k, 8 + k, 19 + k, 8 + k, GREEN)
    return im


def start():
    # A green triangle pointing right.
    im = Image()
    for y in range(3, 21):
        half = (y - 3) if y < 12 else (20 - y)
        im.line(6, y, 6 + half + half // 2, y, GREEN)
    return im


def stop():
    im = Image()
    im.fill(5, 5, 18, 18, RED)
    return im


def cmd():
    # A terminal window with a prompt.
    im = Image()
    im.fill(2, 3, 21, 20, (30, 30, 30, 255))
    im.fill(2, 3, 21, 5, (150, 150, 150, 255))
    im.line(5, 9, 8, 12, (220, 220, 220, 255))
    im.line(8, 12, 5, 15, (220, 220, 220, 255))
    im.line(10, 16, 15, 16, (220, 220, 220, 255))
    return im


def force():
    # An arrow pressing on a wall.
    im = Image()
    im.fill(17, 2, 20, 21, (120, 120, 120, 255))
    im.fill(2, 10, 12, 13, RED)
    for k in range(6):
        im.line(12 + k // 2, 6 + k, 12 + k // 2, 17 - k, RED)
    return im


def inputfile():
    # A page of text with a folded corner.
    im = Image()
    im.fill(4, 2, 19, 21, (250, 250, 240, 255))
    for a, b in (((4, 2), (15, 2)), ((15, 2), (19, 6)), ((19, 6), (19, 21)), ((19, 21), (4, 21)), ((4, 21), (4, 2))):
        im.line(a[0], a[1], b[0], b[1], DARK)
    for y in (8, 11, 14, 17):
        im.line(7, y, 16, y, ORANGE)
    return im


def interp():
    # Cells of a donor grid with the receiving point inside one.
    im = Image()
    im.fill(0, 0, 23, 23, (255, 255, 255, 255))
    for k in range(2, 23, 6):
        im.line(2, k, 20, k, BLUE)
        im.line(k, 2, k, 20, BLUE)
    im.dot(11, 11, 2, GREEN)
    return im


def overlap():
    # Two polygons laid over each other, their common part darker.
    im = Image()
    im.fill(2, 4, 14, 16, (160, 200, 240, 255))
    im.fill(9, 8, 21, 20, (250, 200, 150, 255))
    im.fill(9, 8, 14, 16, (150, 120, 170, 255))
    return im


def with_plus(fn):
    return lambda: plus(fn())


DRAWINGS = {
    "surface.ico": surface,
    "coordinatesurface.png": coordinatesurface,
    "Streamlines.png": streamlines,
    "extreme.png": extreme,
    "envelope.ico": envelope,
    "Face.ico": face,
    "force.png": force,
    "interp.jpeg": interp,
    "overlap.png": overlap,
    "surface_new.png": with_plus(surface),
    "coordinatesurface_new.png": with_plus(coordinatesurface),
    "multiphase_new.png": with_plus(nubra.draw_multiphase),
    "Streamlines_new.png": with_plus(streamlines),
    "vertex_new.png": with_plus(nubra.draw_vertex),
    "extreme_new.png": with_plus(extreme),
    "envelope_new.png": with_plus(envelope),
    "body_new.png": with_plus(nubra.draw_body),
    "formation_new.png": with_plus(nubra.draw_formation),
    "integrator_new.png": with_plus(nubra.draw_integrator),
    "forcing_new.png": with_plus(forcing),
    "boundary_new.png": with_plus(unstructured.draw_boundary),
    "phantom_new.png": with_plus(nubra.draw_phantom),
    "region.png": lambda: phantom_shape("region"),
    "ellipse.png": lambda: phantom_shape("ellipse"),
    "ellipsoid.png": lambda: phantom_shape("ellipsoid"),
    "cylinder.png": lambda: phantom_shape("cylinder"),
    "fan.png": lambda: phantom_shape("fan"),
    "InputFile.png": inputfile,
    "start.ico": start,
    "stop.ico": stop,
    "running.png": running,
    "cmd.png": cmd,
}


def jpeg(im):
    from PIL import Image as PILImage
    pil = PILImage.open(io.BytesIO(im.png())).convert("RGB")
    out = io.BytesIO()
    pil.save(out, "JPEG", quality=95)
    return out.getvalue()


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, fn in sorted(DRAWINGS.items()):
        im = fn()
        if name.endswith(".ico"):
            data = nubra.ico(im)
        elif name.endswith(".jpeg"):
            data = jpeg(im)
        else:
            data = im.png()
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
