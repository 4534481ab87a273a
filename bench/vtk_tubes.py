#!/usr/bin/python3
"""Times VTK's vtkTubeFilter (12 sides, normals computed) on the streamline
benchmark's polylines: LINES lines of POINTS points each, line l point k at
(cos(0.01 k + l) * (1 + 0.001 l), sin(0.01 k + l) * (1 + 0.001 l), 0.002 k).
Arguments: LINES POINTS RADIUS. Prints the best of three times in seconds and
the number of output points."""

import sys
import time

import numpy as np
import vtk
from vtk.util import numpy_support


def polylines(lines, count):
    k = np.arange(count, dtype=np.float64)
    xyz = np.empty((lines * count, 3))
    for l in range(lines):
        r = 1.0 + 0.001 * l
        xyz[l * count:(l + 1) * count, 0] = np.cos(0.01 * k + l) * r
        xyz[l * count:(l + 1) * count, 1] = np.sin(0.01 * k + l) * r
        xyz[l * count:(l + 1) * count, 2] = 0.002 * k
    points = vtk.vtkPoints()
    points.SetData(numpy_support.numpy_to_vtk(xyz, deep=True))
    cells = np.empty((lines, count + 1), dtype=np.int64)
    cells[:, 0] = count
    cells[:, 1:] = np.arange(lines * count, dtype=np.int64).reshape(lines, count)
    array = vtk.vtkCellArray()
    array.SetCells(lines, numpy_support.numpy_to_vtkIdTypeArray(cells.ravel(), deep=True))
    data = vtk.vtkPolyData()
    data.SetPoints(points)
    data.SetLines(array)
    return data


def main():
    lines, count, radius = int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3])
    data = polylines(lines, count)
    best = None
    out = 0
    for _ in range(3):
        tube = vtk.vtkTubeFilter()
        tube.SetInputData(data)
        tube.SetNumberOfSides(12)
        tube.SetRadius(radius)
        tube.CappingOff()
        start = time.perf_counter()
        tube.Update()
        seconds = time.perf_counter() - start
        out = tube.GetOutput().GetNumberOfPoints()
        best = seconds if best is None else min(best, seconds)
    print(best, out)


if __name__ == '__main__':
    main()
