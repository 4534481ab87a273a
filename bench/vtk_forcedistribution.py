#!/usr/bin/python3
"""Times VTK 9 cutting bench_surface's N x N face (vtk_surface.py) with one
vtkCutter of P planes x = const evenly from the face's smallest to its
largest x, the peer of the force distribution filter's segment-plane
display. Arguments: N P. Prints {"first": s, "warm": s, "points": n}: the
first cut and the best of two more, in seconds, and the points of a cut."""

import json
import sys
import time

import vtk

from vtk_surface import face


def main():
    n, planes = int(sys.argv[1]), int(sys.argv[2])
    grid, _ = face(n)
    surface = vtk.vtkStructuredGridGeometryFilter()
    surface.SetInputData(grid)
    surface.Update()
    sheet = surface.GetOutput()
    low, high = sheet.GetBounds()[0:2]
    times = []
    points = 0
    for _ in range(3):
        start = time.perf_counter()
        plane = vtk.vtkPlane()
        plane.SetOrigin(0, 0, 0)
        plane.SetNormal(1, 0, 0)
        cutter = vtk.vtkCutter()
        cutter.SetInputData(sheet)
        cutter.SetCutFunction(plane)
        for k in range(planes):
            cutter.SetValue(k, low + (high - low) * k / (planes - 1))
        cutter.Update()
        times.append(time.perf_counter() - start)
        points = cutter.GetOutput().GetNumberOfPoints()
    print(json.dumps({'first': times[0], 'warm': min(times[1:]), 'points': points}))


if __name__ == '__main__':
    main()
