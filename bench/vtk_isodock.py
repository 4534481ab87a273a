#!/usr/bin/python3
"""VTK's side of bench_isodock: the curved block of a single-block C binary
Plot3D grid file (doubles) with the density of its Q file at the nodes,
contoured by vtkContourFilter at each given level and rendered offscreen at
the view's size, each level timed from setting the value to the finished
frame (the files are read and the pipeline built before the timing).
Prints one JSON object: the seconds and triangle count of every level.

    vtk_isodock.py GRID QFILE WIDTH HEIGHT LEVEL...
"""

import json
import sys
import time

import numpy
import vtk
from vtk.util import numpy_support


def read_block(grid_path):
    """The block of a single-block C binary Plot3D grid file of doubles as a
    vtkStructuredGrid, with its node count."""
    header = numpy.fromfile(grid_path, '<i4', 4)
    n = header[1:4]
    count = int(numpy.prod(n))
    xyz = numpy.fromfile(grid_path, '<f8', 3 * count, offset=16).reshape(3, count)
    points = vtk.vtkPoints()
    points.SetData(numpy_support.numpy_to_vtk(numpy.ascontiguousarray(xyz.T), deep=True))
    block = vtk.vtkStructuredGrid()
    block.SetDimensions(int(n[0]), int(n[1]), int(n[2]))
    block.SetPoints(points)
    return block, count


def offscreen_window(mapper, width, height):
    """An offscreen WIDTH x HEIGHT window drawing the mapper's output; returns
    the window and its renderer."""
    actor = vtk.vtkActor()
    actor.SetMapper(mapper)
    renderer = vtk.vtkRenderer()
    renderer.AddActor(actor)
    window = vtk.vtkRenderWindow()
    window.SetOffScreenRendering(1)
    window.SetSize(width, height)
    window.AddRenderer(renderer)
    return window, renderer


def main():
    grid_path, q_path = sys.argv[1], sys.argv[2]
    width, height = int(sys.argv[3]), int(sys.argv[4])
    levels = [float(v) for v in sys.argv[5:]]
    block, count = read_block(grid_path)
    density = numpy.fromfile(q_path, '<f8', count, offset=16 + 32)
    scalars = numpy_support.numpy_to_vtk(density, deep=True)
    scalars.SetName('R')
    block.GetPointData().SetScalars(scalars)

    contour = vtk.vtkContourFilter()
    contour.SetInputData(block)
    contour.ComputeScalarsOn()
    mapper = vtk.vtkPolyDataMapper()
    mapper.SetInputConnection(contour.GetOutputPort())
    mapper.SetScalarRange(float(density.min()), float(density.max()))
    window, renderer = offscreen_window(mapper, width, height)
    contour.SetValue(0, levels[0])
    window.Render()   # the first frame builds the pipeline; not timed
    renderer.ResetCamera()

    steps, triangles = [], []
    for level in levels:
        start = time.perf_counter()
        contour.SetValue(0, level)
        window.Render()
        steps.append(time.perf_counter() - start)
        triangles.append(contour.GetOutput().GetNumberOfCells())
    print(json.dumps({'steps': steps, 'triangles': triangles}))


if __name__ == '__main__':
    main()
