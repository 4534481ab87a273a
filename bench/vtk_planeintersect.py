#!/usr/bin/python3
"""VTK's side of the plane intersection filter benchmark: reads a
single-block little-endian C binary Plot3D grid (doubles) and a
one-variable function file, and cuts the block LEVELS times by the plane
n . x = offset with vtkCutter, the field interpolated at the cut points, as
the filter cuts one grid per time level. Prints JSON: the seconds of the
first call (files read, LEVELS cuts), the best of five warm calls (LEVELS
cuts) and the cut points of one cut.

    vtk_planeintersect.py GRID FUNCTION NX NY NZ OFFSET LEVELS
"""

import json
import os
import sys
import time

import vtk
from vtk.util import numpy_support

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'render'))
from vtk_plane_cut import read_block  # noqa: E402


def cut_levels(grid, normal, offset, levels):
    count = 0
    for _ in range(levels):
        plane = vtk.vtkPlane()
        plane.SetNormal(*normal)
        plane.SetOrigin(offset * normal[0], offset * normal[1], offset * normal[2])
        cutter = vtk.vtkCutter()
        cutter.SetCutFunction(plane)
        cutter.SetInputData(grid)
        cutter.Update()
        out = cutter.GetOutput()
        count = out.GetNumberOfPoints()
        numpy_support.vtk_to_numpy(out.GetPointData().GetArray('f')).sum()
    return count


def main():
    grid_path, function_path = sys.argv[1], sys.argv[2]
    normal = tuple(float(v) for v in sys.argv[3:6])
    offset = float(sys.argv[6])
    levels = int(sys.argv[7])
    start = time.perf_counter()
    grid = read_block(grid_path, function_path)
    points = cut_levels(grid, normal, offset, levels)
    first = time.perf_counter() - start
    warm = 1e9
    for _ in range(5):
        start = time.perf_counter()
        cut_levels(grid, normal, offset, levels)
        warm = min(warm, time.perf_counter() - start)
    print(json.dumps({'first': first, 'warm': warm, 'points': points}))


if __name__ == '__main__':
    main()
