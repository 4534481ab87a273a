#!/usr/bin/python3
"""VTK's side of bench_streamlines: vtkStreamTracer (RK4, both directions)
from SEEDS seeds on the line x = 0.05, y = t, z = 0.3 + 0.4 t (t from 0.1 to
0.9) through the curved N^3 block of bench/curvedblock.h with the velocity
(1, 0.2 sin(3x + z), 0.1 cos(2y)); and vtkStaticCellLocator built over an
unstructured grid of M^3 hexahedra. Arguments: N SEEDS M. Prints the best of
three tracing times in seconds, the number of line points, and the best
locator build time."""

import math
import sys
import time

import numpy as np
import vtk
from vtk.util import numpy_support


def block(n):
    idx = np.arange(n, dtype=np.float64)
    k, j, i = np.meshgrid(idx, idx, idx, indexing='ij')
    s = 1.0 / (n - 1)
    x = s * i + 0.02 * np.sin(0.05 * j) + 0.01 * s * k
    y = s * j + 0.03 * np.cos(0.04 * i)
    z = s * k + 0.02 * np.sin(0.03 * (i + j))
    xyz = np.stack([x.ravel(), y.ravel(), z.ravel()], axis=1)
    vel = np.stack([np.ones(xyz.shape[0]), 0.2 * np.sin(3 * xyz[:, 0] + xyz[:, 2]),
                    0.1 * np.cos(2 * xyz[:, 1])], axis=1)
    grid = vtk.vtkStructuredGrid()
    grid.SetDimensions(n, n, n)
    points = vtk.vtkPoints()
    points.SetData(numpy_support.numpy_to_vtk(xyz, deep=True))
    grid.SetPoints(points)
    array = numpy_support.numpy_to_vtk(vel, deep=True)
    array.SetName('V')
    grid.GetPointData().SetVectors(array)
    return grid


def main():
    n, seeds, m = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
    grid = block(n)
    source = vtk.vtkPoints()
    for s in range(seeds):
        t = 0.1 + 0.8 * s / (seeds - 1)
        source.InsertNextPoint(0.05, t, 0.3 + 0.4 * t)
    seed_data = vtk.vtkPolyData()
    seed_data.SetPoints(source)
    best = None
    count = 0
    for _ in range(3):
        tracer = vtk.vtkStreamTracer()
        tracer.SetInputData(grid)
        tracer.SetSourceData(seed_data)
        tracer.SetIntegratorTypeToRungeKutta4()
        tracer.SetIntegrationDirectionToBoth()
        tracer.SetIntegrationStepUnit(vtk.vtkStreamTracer.CELL_LENGTH_UNIT)
        tracer.SetInitialIntegrationStep(0.2)
        tracer.SetMaximumNumberOfSteps(20000)
        tracer.SetMaximumPropagation(10.0)
        start = time.perf_counter()
        tracer.Update()
        seconds = time.perf_counter() - start
        best = seconds if best is None else min(best, seconds)
        count = tracer.GetOutput().GetNumberOfPoints()
    image = vtk.vtkImageData()
    image.SetDimensions(m + 1, m + 1, m + 1)
    image.SetSpacing(1.0 / m, 1.0 / m, 1.0 / m)
    cast = vtk.vtkImageDataToPointSet()
    cast.SetInputData(image)
    cast.Update()
    unstructured = vtk.vtkUnstructuredGrid()
    appended = vtk.vtkAppendFilter()
    appended.SetInputData(cast.GetOutput())
    appended.Update()
    unstructured = appended.GetOutput()
    locate = None
    for _ in range(3):
        locator = vtk.vtkStaticCellLocator()
        locator.SetDataSet(unstructured)
        start = time.perf_counter()
        locator.BuildLocator()
        seconds = time.perf_counter() - start
        locate = seconds if locate is None else min(locate, seconds)
    print(best, count, locate)


if __name__ == '__main__':
    main()
