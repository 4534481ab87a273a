#!/usr/bin/python3
"""VTK's side of bench_viewhover: vtkCellPicker on the face of the drawing
benchmarks (vtk_surface.face) shown shaded in an offscreen SIZE x SIZE window
through the same parallel camera, picking at COUNT x COUNT pointer positions
(pixel centres of a lattice over the window) with a tolerance of the view's
pick square (4 pixels). Arguments: N SIZE COUNT. Prints one JSON object: the
best of three mean times of one pick, and how many picks hit the face."""

import json
import sys
import time

import vtk

from vtk_drawer import face_window
from vtk_surface import face


def main():
    n, size, count = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
    grid, _ = face(n)
    extent = 0.001 * (n - 1)
    window, _ = face_window(grid, size, size, 1, extent=extent)
    window.Render()
    renderer = window.GetRenderers().GetFirstRenderer()
    picker = vtk.vtkCellPicker()
    picker.SetTolerance(4.0 / (size * 2 ** 0.5))
    positions = [(int(size * (a + 0.5) / count), int(size * (b + 0.5) / count))
                 for b in range(count) for a in range(count)]
    best = None
    hits = 0
    for _ in range(3):
        hits = 0
        start = time.perf_counter()
        for x, y in positions:
            # VTK's display y runs up from the bottom row.
            if picker.Pick(x, size - 1 - y, 0, renderer) and picker.GetCellId() >= 0:
                hits += 1
        seconds = (time.perf_counter() - start) / len(positions)
        best = seconds if best is None else min(best, seconds)
    window.Finalize()
    print(json.dumps({"pick": best, "hits": hits}))


if __name__ == '__main__':
    main()
