#!/usr/bin/python3
"""VTK's side of bench_isosurface, timed in this process after the data is
built. Prints one JSON object of seconds, the triangle count and the
process's peak memory in MB.

iso N VALUE
    The curved N^3 block of bench_geometry with r, the distance from the
    middle of its box, at the nodes: vtkContourFilter at r = VALUE without
    normals or scalars (Orvel's clouds carry neither), then its output
    coloured by f = x + 2y + 3z and rendered offscreen (64 x 64): the first
    contour and render of the process ("first"), then the medians of four
    more with the filter and window kept ("warm").
cgns FILE VALUE
    The unstructured zone of FILE read by vtkCGNSReader (not timed), then
    vtkContourGrid at r = VALUE over its vertex field r; prints the contour
    seconds, the cell, triangle counts and the area of the contour.
"""

import json
import resource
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


def area(surface):
    points = numpy_support.vtk_to_numpy(surface.GetPoints().GetData()).astype(numpy.float64)
    cells = numpy_support.vtk_to_numpy(surface.GetPolys().GetData()).reshape(-1, 4)[:, 1:]
    a, b, c = points[cells[:, 0]], points[cells[:, 1]], points[cells[:, 2]]
    return float(0.5 * numpy.linalg.norm(numpy.cross(b - a, c - a), axis=1).sum())


def first_dataset(data):
    while isinstance(data, vtk.vtkMultiBlockDataSet):
        data = data.GetBlock(0)
    return data


def tetrahedra(path, value):
    reader = vtk.vtkCGNSReader()
    reader.SetFileName(path)
    reader.UpdateInformation()
    reader.EnableAllPointArrays()
    reader.Update()
    grid = first_dataset(reader.GetOutput())
    grid.GetPointData().SetActiveScalars('r')
    contour = vtk.vtkContourGrid()
    contour.SetInputData(grid)
    contour.SetInputArrayToProcess(0, 0, 0, 0, 'r')
    contour.SetValue(0, value)
    contour.ComputeScalarsOff()
    contour.ComputeNormalsOff()
    # The window and its context are made before the timed part, as Orvel's
    # side makes its context in its set-up.
    mapper = vtk.vtkPolyDataMapper()
    mapper.SetInputData(vtk.vtkPolyData())
    window, _ = offscreen_window(mapper, 64, 64)
    window.Render()
    start = time.perf_counter()
    contour.Update()
    seconds = time.perf_counter() - start
    surface = contour.GetOutput()
    if surface.GetNumberOfCells() != surface.GetNumberOfPolys() or surface.GetPolys().IsHomogeneous() != 3:
        sys.exit('the contour is not made of triangles only')
    print(json.dumps({'contour': seconds, 'cells': grid.GetNumberOfCells(),
                      'triangles': surface.GetNumberOfCells(), 'area': area(surface),
                      'peak': resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024.0}))


def main():
    if sys.argv[1] == 'cgns':
        tetrahedra(sys.argv[2], float(sys.argv[3]))
        return
    if sys.argv[1] != 'iso':
        sys.exit('unknown mode ' + sys.argv[1])
    n = int(sys.argv[2])
    value = float(sys.argv[3])
    x, y, z = curved_block(n)
    centre = [0.5 * (c.min() + c.max()) for c in (x, y, z)]
    grid = vtk.vtkStructuredGrid()
    grid.SetDimensions(n, n, n)
    points = vtk.vtkPoints()
    points.SetData(numpy_support.numpy_to_vtk(numpy.column_stack([x, y, z]), deep=1))
    grid.SetPoints(points)
    r = numpy_support.numpy_to_vtk(
        numpy.sqrt((x - centre[0]) ** 2 + (y - centre[1]) ** 2 + (z - centre[2]) ** 2), deep=1)
    r.SetName('r')
    f = numpy_support.numpy_to_vtk(x + 2.0 * y + 3.0 * z, deep=1)
    f.SetName('f')
    grid.GetPointData().AddArray(r)
    grid.GetPointData().AddArray(f)
    contour = vtk.vtkContourFilter()
    contour.SetInputData(grid)
    contour.SetInputArrayToProcess(0, 0, 0, 0, 'r')
    contour.SetValue(0, value)
    contour.ComputeScalarsOff()
    contour.ComputeNormalsOff()
    # The window and its context are made before the timed part, as Orvel's
    # side makes its context in its set-up.
    mapper = vtk.vtkPolyDataMapper()
    mapper.SetInputData(vtk.vtkPolyData())
    window, _ = offscreen_window(mapper, 64, 64)
    window.Render()
    start = time.perf_counter()
    contour.Update()
    first = {'contour': time.perf_counter() - start}
    surface = contour.GetOutput()
    surface.GetPointData().SetActiveScalars('f')
    mapper.SetInputConnection(contour.GetOutputPort())
    mapper.SetScalarRange(surface.GetPointData().GetArray('f').GetRange())
    start = time.perf_counter()
    window.Render()
    first['render'] = time.perf_counter() - start
    runs = {'contour': [], 'render': []}
    for _ in range(4):
        contour.Modified()
        start = time.perf_counter()
        contour.Update()
        runs['contour'].append(time.perf_counter() - start)
        contour.GetOutput().GetPointData().SetActiveScalars('f')
        start = time.perf_counter()
        window.Render()
        runs['render'].append(time.perf_counter() - start)
    warm = {key: sorted(values)[len(values) // 2] for key, values in runs.items()}
    surface = contour.GetOutput()
    print(json.dumps({'first': first, 'warm': warm, 'triangles': surface.GetNumberOfCells(),
                      'points': surface.GetNumberOfPoints(), 'area': area(surface),
                      'peak': resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024.0}))


main()
