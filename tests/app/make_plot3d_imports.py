#!/usr/bin/env python3
"""Writes the Plot3D files of the import tests into FOLDER.

    make_plot3d_imports.py FOLDER

Files that load:
- plate.x, plate.q: a 2D multi-block grid (Fortran unformatted records,
  little-endian, doubles, two dimensions per block in the header) of two
  blocks of 11 x 17 side by side, and its 2D Q file (four reference values,
  then R, RU, RV, RE per node). The density rises along x and the x momentum
  along y.
- boxes.xyz: an ASCII multi-block 3D grid of three blocks of 4 x 11 x 11,
  each a box of its own placed one above the other.

Files a grid or Q import refuses, with the reason the readers give:
- short.x: a 3D binary grid of one 2 x 3 x 2 block, one value short.
- huge.x: a 3D binary grid whose first block declares 40000 points along I.
- short.q: the 2D Q file of one block of 3 x 4 without its last value.
- cut.xyz: boxes.xyz without its last value.
"""
import os
import struct
import sys

PLATE_BLOCKS = [(11, 17), (11, 17)]
BOX_BLOCKS = [(4, 11, 11)] * 3


def record(out, fmt, values):
    data = struct.pack("<" + fmt * len(values), *values)
    out.write(struct.pack("<i", len(data)))
    out.write(data)
    out.write(struct.pack("<i", len(data)))


def plate_node(block, i, j):
    # Two blocks of a slightly sheared plate, 1 by 1.6, side by side along x.
    x = block * 1.0 + i / 10.0 + 0.05 * j / 16.0
    y = 1.6 * j / 16.0
    return x, y


def write_plate(folder):
    with open(os.path.join(folder, "plate.x"), "wb") as grid, open(os.path.join(folder, "plate.q"), "wb") as q:
        for out in (grid, q):
            record(out, "i", [len(PLATE_BLOCKS)])
            record(out, "i", [n for dims in PLATE_BLOCKS for n in dims])
        for b, (ni, nj) in enumerate(PLATE_BLOCKS):
            nodes = [plate_node(b, i, j) for j in range(nj) for i in range(ni)]
            record(grid, "d", [p[0] for p in nodes] + [p[1] for p in nodes])
            record(q, "d", [0.5, 0.0, 1.0e6, 0.0])
            density = [1.0 + 0.5 * x for x, _ in nodes]
            momentum = [0.2 + y for _, y in nodes]
            record(q, "d", density + momentum + [0.0] * len(nodes) + [2.5] * len(nodes))


def write_boxes(folder):
    lines = [str(len(BOX_BLOCKS))]
    lines += ["%d %d %d" % dims for dims in BOX_BLOCKS]
    for b, (ni, nj, nk) in enumerate(BOX_BLOCKS):
        nodes = [(i, j, k) for k in range(nk) for j in range(nj) for i in range(ni)]
        xs = [0.5 * i for i, _, _ in nodes]
        ys = [0.2 * j + 2.2 * b for _, j, _ in nodes]
        zs = [0.2 * k for _, _, k in nodes]
        for values in (xs, ys, zs):
            # Five values a line, as Fortran list output writes them.
            for at in range(0, len(values), 5):
                lines.append(" ".join("%.6E" % v for v in values[at:at + 5]))
    with open(os.path.join(folder, "boxes.xyz"), "w") as out:
        out.write("\n".join(lines) + "\n")
    lines[-1] = lines[-1].rsplit(" ", 1)[0]
    with open(os.path.join(folder, "cut.xyz"), "w") as out:
        out.write("\n".join(lines) + "\n")


def write_refused(folder):
    # 12 bytes of sizes and 3 x 12 doubles of coordinates, less one byte.
    sizes = struct.pack("<3i", 2, 3, 2)
    coordinates = struct.pack("<36d", *[0.25 * n for n in range(36)])
    with open(os.path.join(folder, "short.x"), "wb") as out:
        out.write((sizes + coordinates)[:-1])
    with open(os.path.join(folder, "huge.x"), "wb") as out:
        out.write(struct.pack("<3i", 40000, 3, 2) + coordinates)
    with open(os.path.join(folder, "short.q"), "wb") as out:
        out.write(struct.pack("<2i", 3, 4))
        out.write(struct.pack("<4d", 0.5, 0.0, 1.0e6, 0.0))
        out.write(struct.pack("<47d", *[1.0 + n for n in range(47)]))


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    write_plate(folder)
    write_boxes(folder)
    write_refused(folder)


if __name__ == "__main__":
    main()
