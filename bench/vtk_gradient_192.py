#!/usr/bin/python3
"""Times vtkGradientFilter computing the velocity gradient with vorticity and
Q-criterion on a curved 192^3 structured grid (the same grid and velocity as
bench_gradients): builds the grid from numpy arrays, runs the filter the given
number of times (default 3) and prints the fastest run in seconds."""

import sys
import time

import numpy as np
import vtk
from vtk.util import numpy_support

n = 192
h = 1.0 / (n - 1)
k, j, i = np.meshgrid(np.arange(n), np.arange(n), np.arange(n), indexing='ij')
i, j, k = i.ravel().astype(np.float64), j.ravel().astype(np.float64), k.ravel().astype(np.float64)
x = i * h + 0.15 * np.sin(2 * j * h)
y = j * h + 0.1 * (i * h) ** 2
z = k * h + 0.05 * i * j * h * h
points = vtk.vtkPoints()
points.SetData(numpy_support.numpy_to_vtk(np.ascontiguousarray(np.column_stack((x, y, z))), deep=1))
grid = vtk.vtkStructuredGrid()
grid.SetDimensions(n, n, n)
grid.SetPoints(points)
velocity = numpy_support.numpy_to_vtk(
    np.ascontiguousarray(np.column_stack((-y + np.sin(z), x + 0.5 * z * z, 0.3 * x * y))), deep=1)
velocity.SetName('velocity')
grid.GetPointData().AddArray(velocity)

repeats = int(sys.argv[1]) if len(sys.argv) > 1 else 3
best = float('inf')
for _ in range(repeats):
    gradient = vtk.vtkGradientFilter()
    gradient.SetInputData(grid)
    gradient.SetInputArrayToProcess(0, 0, 0, vtk.vtkDataObject.FIELD_ASSOCIATION_POINTS, 'velocity')
    gradient.ComputeVorticityOn()
    gradient.ComputeQCriterionOn()
    start = time.perf_counter()
    gradient.Update()
    best = min(best, time.perf_counter() - start)
    if gradient.GetOutput().GetPointData().GetArray('Q-criterion') is None:
        sys.exit('VTK computed no Q-criterion')
print('%.6f' % best)
