#!/usr/bin/python3
"""Times VTK 9 on the surfaces of bench_bcsurface: B lattices of C x R quads
(x = 0.01 i, y = 0.01 j, z = b + 0.1 sin(0.05 i) cos(0.03 j)), each an
unstructured grid of quads through vtkGeometryFilter and vtkFeatureEdges
(boundary edges only). Arguments: B C R. Prints the best of two times, in
seconds, of all B surfaces together (building the inputs is not timed)."""

import sys
import time

import numpy as np
import vtk
from vtk.util import numpy_support


def surface(b, c, r):
    i = np.arange(c + 1, dtype=np.float64)
    j = np.arange(r + 1, dtype=np.float64)
    I, J = np.meshgrid(i, j)  # i fastest
    xyz = np.empty(((c + 1) * (r + 1), 3))
    xyz[:, 0] = (0.01 * I).ravel()
    xyz[:, 1] = (0.01 * J).ravel()
    xyz[:, 2] = (b + 0.1 * np.sin(0.05 * I) * np.cos(0.03 * J)).ravel()
    points = vtk.vtkPoints()
    points.SetData(numpy_support.numpy_to_vtk(xyz, deep=True))
    ii, jj = np.meshgrid(np.arange(c), np.arange(r))
    base = (jj * (c + 1) + ii).ravel()
    quads = np.stack([base, base + 1, base + c + 2, base + c + 1], axis=1).astype(np.int64)
    offsets = np.arange(0, 4 * len(quads) + 1, 4, dtype=np.int64)
    cells = vtk.vtkCellArray()
    cells.SetData(numpy_support.numpy_to_vtkIdTypeArray(offsets, deep=True),
                  numpy_support.numpy_to_vtkIdTypeArray(quads.ravel(), deep=True))
    grid = vtk.vtkUnstructuredGrid()
    grid.SetPoints(points)
    grid.SetCells(vtk.VTK_QUAD, cells)
    return grid


def main():
    b, c, r = (int(a) for a in sys.argv[1:4])
    grids = [surface(k, c, r) for k in range(b)]
    best = None
    for _ in range(2):
        start = time.perf_counter()
        for grid in grids:
            geometry = vtk.vtkGeometryFilter()
            geometry.SetInputData(grid)
            edges = vtk.vtkFeatureEdges()
            edges.SetInputConnection(geometry.GetOutputPort())
            edges.BoundaryEdgesOn()
            edges.FeatureEdgesOff()
            edges.NonManifoldEdgesOff()
            edges.ManifoldEdgesOff()
            edges.Update()
        seconds = time.perf_counter() - start
        best = seconds if best is None else min(best, seconds)
    print(best)


if __name__ == '__main__':
    main()
