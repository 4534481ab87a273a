#!/usr/bin/python3
"""Times VTK on the geometry benchmark's cases, on the same grid built in
memory with numpy: 'cut N': vtkCutter with one oblique plane through an
N^3 block; 'sweep N K': K parallel planes through it (average per plane);
'locate N FILE': vtkProbeFilter with a vtkCellLocator over an N^3 block for
the points stored as doubles (x y z ...) in FILE. Prints the best time in
seconds and the number of output points."""

import sys
import time

import numpy as np
import vtk
from vtk.util import numpy_support


def block(n, scale):
    i, j, k = np.meshgrid(np.arange(n), np.arange(n), np.arange(n), indexing='ij')
    x = scale * i + 0.02 * np.sin(0.05 * j) + 0.01 * scale * k
    y = scale * j + 0.03 * np.cos(0.04 * i)
    z = scale * k + 0.02 * np.sin(0.03 * (i + j))
    xyz = np.stack([x.ravel(order='F'), y.ravel(order='F'), z.ravel(order='F')], axis=1).copy()
    points = vtk.vtkPoints()
    points.SetData(numpy_support.numpy_to_vtk(xyz, deep=True))
    grid = vtk.vtkStructuredGrid()
    grid.SetDimensions(n, n, n)
    grid.SetPoints(points)
    return grid


def plane_through(grid, offset):
    normal = np.array([0.3, 0.5, 0.81])
    normal /= np.linalg.norm(normal)
    b = grid.GetBounds()
    centre = np.array([(b[0] + b[1]) / 2, (b[2] + b[3]) / 2, (b[4] + b[5]) / 2]) + offset * normal
    plane = vtk.vtkPlane()
    plane.SetNormal(*normal)
    plane.SetOrigin(*centre)
    return plane


def best_of(repeats, work):
    best = None
    result = None
    for _ in range(repeats):
        start = time.perf_counter()
        result = work()
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return best, result


mode = sys.argv[1]
n = int(sys.argv[2])
if mode in ('cut', 'sweep'):
    grid = block(n, 1.0 / (n - 1))
    planes = [plane_through(grid, 0.0)] if mode == 'cut' else \
        [plane_through(grid, -0.6 + 1.2 * p / (int(sys.argv[3]) - 1)) for p in range(int(sys.argv[3]))]
    cutter = vtk.vtkCutter()
    cutter.SetInputData(grid)

    def cut_all():
        points = 0
        for plane in planes:
            cutter.SetCutFunction(plane)
            cutter.Modified()
            cutter.Update()
            points += cutter.GetOutput().GetNumberOfPoints()
        return points

    seconds, points = best_of(3, cut_all)
    print('%.6f %d' % (seconds / len(planes), points))
elif mode == 'locate':
    grid = block(n, 1.0 / (n - 1))
    xyz = np.fromfile(sys.argv[3], dtype=np.float64).reshape(-1, 3)
    points = vtk.vtkPoints()
    points.SetData(numpy_support.numpy_to_vtk(xyz, deep=True))
    cloud = vtk.vtkPolyData()
    cloud.SetPoints(points)
    probe = vtk.vtkProbeFilter()
    probe.SetSourceData(grid)
    probe.SetInputData(cloud)
    probe.SetCellLocatorPrototype(vtk.vtkCellLocator())

    def locate():
        probe.Modified()
        probe.Update()
        mask = numpy_support.vtk_to_numpy(probe.GetOutput().GetPointData().GetArray(probe.GetValidPointMaskArrayName()))
        return int(mask.sum())

    seconds, found = best_of(3, locate)
    print('%.6f %d' % (seconds, found))
