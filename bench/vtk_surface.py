#!/usr/bin/python3
"""Times VTK 9 preparing and first drawing an N x N structured face offscreen
(the same face as bench_surface: x = 0.001 (i - 1), y = 0.001 (j - 1),
z = 0.02 sin(0.01 i) cos(0.01 j), coloured by f = sin(0.003 i) + cos(0.002 j)):
from the in-memory structured grid through the geometry filter, normals, a
scalar-coloured mapper and the first Render() of a SIZE x SIZE window.
Arguments: N SIZE. Prints the best of two times in seconds."""

import sys
import time

import numpy as np
import vtk
from vtk.util import numpy_support


def face(n):
    """The N x N face as a structured grid, and its field f (not attached)."""
    i = np.arange(1, n + 1, dtype=np.float64)
    I, J = np.meshgrid(i, i)  # J rows, I fastest
    xyz = np.empty((n * n, 3))
    xyz[:, 0] = (0.001 * (I - 1)).ravel()
    xyz[:, 1] = (0.001 * (J - 1)).ravel()
    xyz[:, 2] = (0.02 * np.sin(0.01 * I) * np.cos(0.01 * J)).ravel()
    field = (np.sin(0.003 * I) + np.cos(0.002 * J)).ravel()
    points = vtk.vtkPoints()
    points.SetData(numpy_support.numpy_to_vtk(xyz, deep=True))
    grid = vtk.vtkStructuredGrid()
    grid.SetDimensions(n, n, 1)
    grid.SetPoints(points)
    return grid, field


def main():
    n, size = int(sys.argv[1]), int(sys.argv[2])
    grid, field = face(n)
    scalars = numpy_support.numpy_to_vtk(field, deep=True)
    scalars.SetName('f')
    grid.GetPointData().SetScalars(scalars)
    best = None
    for _ in range(2):
        window = vtk.vtkRenderWindow()
        window.SetOffScreenRendering(1)
        window.SetSize(size, size)
        renderer = vtk.vtkRenderer()
        window.AddRenderer(renderer)
        start = time.perf_counter()
        surface = vtk.vtkStructuredGridGeometryFilter()
        surface.SetInputData(grid)
        normals = vtk.vtkPolyDataNormals()
        normals.SetInputConnection(surface.GetOutputPort())
        mapper = vtk.vtkPolyDataMapper()
        mapper.SetInputConnection(normals.GetOutputPort())
        mapper.SetScalarRange(field.min(), field.max())
        actor = vtk.vtkActor()
        actor.SetMapper(mapper)
        renderer.AddActor(actor)
        renderer.ResetCamera()
        window.Render()
        seconds = time.perf_counter() - start
        best = seconds if best is None else min(best, seconds)
        window.Finalize()
    print('%.6f' % best)


if __name__ == '__main__':
    main()
