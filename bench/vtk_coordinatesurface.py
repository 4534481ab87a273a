#!/usr/bin/python3
"""VTK's side of bench_coordinatesurface, timed in this process after the
data is built. Prints one JSON object of seconds.

Each mode times the first run of the process ("first") and the median of
four more with the filters and the window kept ("warm"), the plane moved by
0.001 along its normal and back between sweep frames as a sweep moves it.

cut N NX NY NZ
    The curved N^3 block of bench_geometry (f = x + 2y + 3z at the nodes)
    cut by the plane with the normal through the block's centre (vtkCutter),
    then its output coloured by f and rendered offscreen (64 x 64); the
    window and its context are made before the timed part, as Orvel's side
    makes its context in its set-up.
sweep N NX NY NZ
    Sweep frames on the same block: vtkPlaneCutter through the centre, then
    vtkIntegrateAttributes of f over its output (area and integral); and
    numpy's argmin and argmax of f over the block.
contour M LEVELS
    A flat M x M node sheet split into 2 (M-1)^2 triangles with the same
    f, contoured at LEVELS values between its extremes (vtkContourFilter).
"""

import json
import math
import sys
import time

import numpy
import vtk
from vtk.util import numpy_support

from vtk_isodock import offscreen_window


def curved_block(n):
    i = numpy.arange(n, dtype='f8')
    k3, j3, i3 = numpy.meshgrid(i, i, i, indexing='ij')
    s = 1.0 / (n - 1)
    x = s * i3 + 0.02 * numpy.sin(0.05 * j3) + 0.01 * s * k3
    y = s * j3 + 0.03 * numpy.cos(0.04 * i3)
    z = s * k3 + 0.02 * numpy.sin(0.03 * (i3 + j3))
    return x.ravel(), y.ravel(), z.ravel()


def field(x, y, z):
    return x + 2.0 * y + 3.0 * z


def block_with_plane(n, raw_normal):
    """The curved block with f at its nodes, f's values and the plane with
    the normal through the block's centre."""
    normal = numpy.array(raw_normal)
    normal /= numpy.linalg.norm(normal)
    x, y, z = curved_block(n)
    grid = vtk.vtkStructuredGrid()
    grid.SetDimensions(n, n, n)
    points = vtk.vtkPoints()
    points.SetData(numpy_support.numpy_to_vtk(numpy.column_stack([x, y, z]), deep=1))
    grid.SetPoints(points)
    values = field(x, y, z)
    scalars = numpy_support.numpy_to_vtk(values, deep=1)
    scalars.SetName('f')
    grid.GetPointData().SetScalars(scalars)
    centre = [0.5 * (c.min() + c.max()) for c in (x, y, z)]
    plane = vtk.vtkPlane()
    plane.SetNormal(*normal)
    plane.SetOrigin(*centre)
    return grid, values, plane


def warm_of(runs):
    """The median of each timed part over the runs."""
    return {key: sorted(run[key] for run in runs)[len(runs) // 2] for key in runs[0]}


def main():
    mode = sys.argv[1]
    if mode == 'cut':
        grid, _, plane = block_with_plane(int(sys.argv[2]), [float(v) for v in sys.argv[3:6]])
        origin, normal = numpy.array(plane.GetOrigin()), numpy.array(plane.GetNormal())
        mapper = vtk.vtkPolyDataMapper()
        mapper.SetInputData(vtk.vtkPolyData())
        window, _ = offscreen_window(mapper, 64, 64)
        window.Render()
        cutter = vtk.vtkCutter()
        cutter.SetCutFunction(plane)
        cutter.SetInputData(grid)
        runs = []
        for r in range(5):
            plane.SetOrigin(*(origin + (0.001 if r % 2 == 1 else 0.0) * normal))
            start = time.perf_counter()
            cutter.Update()
            cut_seconds = time.perf_counter() - start
            if r == 0:
                mapper.SetInputConnection(cutter.GetOutputPort())
                mapper.SetScalarRange(cutter.GetOutput().GetPointData().GetScalars().GetRange())
            start = time.perf_counter()
            window.Render()
            runs.append({'cut': cut_seconds, 'render': time.perf_counter() - start})
            if r == 0:
                triangles = cutter.GetOutput().GetNumberOfCells()
        print(json.dumps({'first': runs[0], 'warm': warm_of(runs[1:]), 'triangles': triangles}))
    elif mode == 'sweep':
        grid, values, plane = block_with_plane(int(sys.argv[2]), [float(v) for v in sys.argv[3:6]])
        origin, normal = numpy.array(plane.GetOrigin()), numpy.array(plane.GetNormal())
        cutter = vtk.vtkPlaneCutter()
        cutter.SetPlane(plane)
        cutter.SetInputData(grid)
        integrate = vtk.vtkIntegrateAttributes()
        integrate.SetInputConnection(cutter.GetOutputPort())
        runs = []
        for r in range(5):
            plane.SetOrigin(*(origin + (0.001 if r % 2 == 1 else 0.0) * normal))
            start = time.perf_counter()
            cutter.Update()
            cut_seconds = time.perf_counter() - start
            start = time.perf_counter()
            integrate.Update()
            runs.append({'cut': cut_seconds, 'integrate': time.perf_counter() - start})
            if r == 0:
                out = integrate.GetOutput()
                area = float(out.GetCellData().GetArray('Area').GetValue(0))
        start = time.perf_counter()
        low, high = int(numpy.argmin(values)), int(numpy.argmax(values))
        extreme_seconds = time.perf_counter() - start
        print(json.dumps({'first': runs[0], 'warm': warm_of(runs[1:]), 'area': area, 'extreme': extreme_seconds,
                          'extremes': [low, high]}))
    elif mode == 'contour':
        m = int(sys.argv[2])
        levels = int(sys.argv[3])
        u = numpy.linspace(0.0, 1.0, m)
        yy, xx = numpy.meshgrid(u, u, indexing='ij')
        x, y = xx.ravel(), yy.ravel()
        z = 0.2 * x + 0.1 * y
        points = vtk.vtkPoints()
        points.SetData(numpy_support.numpy_to_vtk(numpy.column_stack([x, y, z]), deep=1))
        ids = numpy.arange(m * m).reshape(m, m)
        a, b = ids[:-1, :-1].ravel(), ids[:-1, 1:].ravel()
        c, d = ids[1:, 1:].ravel(), ids[1:, :-1].ravel()
        tris = numpy.concatenate([numpy.column_stack([a, b, c]), numpy.column_stack([a, c, d])])
        cells = vtk.vtkCellArray()
        offsets = numpy.arange(0, 3 * len(tris) + 1, 3, dtype='i8')
        cells.SetData(numpy_support.numpy_to_vtk(offsets, deep=1, array_type=vtk.VTK_ID_TYPE),
                      numpy_support.numpy_to_vtk(tris.ravel().astype('i8'), deep=1, array_type=vtk.VTK_ID_TYPE))
        poly = vtk.vtkPolyData()
        poly.SetPoints(points)
        poly.SetPolys(cells)
        f = numpy_support.numpy_to_vtk(field(x, y, z), deep=1)
        f.SetName('f')
        poly.GetPointData().SetScalars(f)
        low, high = f.GetRange()
        contour = vtk.vtkContourFilter()
        contour.SetInputData(poly)
        contour.GenerateValues(levels, low, high)
        runs = []
        for _ in range(5):
            contour.Modified()
            start = time.perf_counter()
            contour.Update()
            runs.append({'contour': time.perf_counter() - start})
        print(json.dumps({'first': runs[0], 'warm': warm_of(runs[1:]), 'triangles': poly.GetNumberOfCells(),
                          'points': contour.GetOutput().GetNumberOfPoints()}))
    else:
        sys.exit('unknown mode ' + mode)


main()
