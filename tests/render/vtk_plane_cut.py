#!/usr/bin/python3
"""Plane cuts with VTK, for comparison with the coordinate-surface drawable.

contours GRID FUNCTION NX NY NZ OFFSET LEVEL...
    GRID and FUNCTION are single-block little-endian C binary Plot3D files in
    double precision (a grid and a one-variable function file). The block is
    cut by the plane n.x = offset, and the cut is contoured at the given
    levels (vtkContourFilter). Prints [total segment length per level].
    vtkCutter evaluates its plane in single precision (its cut points lie up
    to 1e-7 off the plane, which moves short contour lines by a few 1e-6), so
    the cut here is vtkContourFilter's zero level of the double-precision
    distance n.x - offset, which gives the same cut exactly on the plane.

range XYZ Q NX NY NZ OFFSET
    The first block of a Plot3D grid and Q file (format detected by VTK's
    reader) cut by the plane; prints the [minimum, maximum] density on the cut.
"""

import json
import math
import struct
import sys

import vtk
from vtk.util import numpy_support
import numpy


def read_block(grid_path, function_path):
    with open(grid_path, 'rb') as f:
        data = f.read()
    nblocks, ni, nj, nk = struct.unpack_from('<4i', data, 0)
    n = ni * nj * nk
    xyz = numpy.frombuffer(data, dtype='<f8', count=3 * n, offset=16).reshape(3, n)
    with open(function_path, 'rb') as f:
        fdata = f.read()
    values = numpy.frombuffer(fdata, dtype='<f8', count=n, offset=20)
    points = vtk.vtkPoints()
    points.SetData(numpy_support.numpy_to_vtk(numpy.ascontiguousarray(xyz.T), deep=1))
    grid = vtk.vtkStructuredGrid()
    grid.SetDimensions(ni, nj, nk)
    grid.SetPoints(points)
    scalars = numpy_support.numpy_to_vtk(numpy.ascontiguousarray(values), deep=1)
    scalars.SetName('f')
    grid.GetPointData().SetScalars(scalars)
    return grid


def cut(data, normal, offset):
    plane = vtk.vtkPlane()
    length = math.sqrt(sum(c * c for c in normal))
    unit = [c / length for c in normal]
    plane.SetNormal(*unit)
    plane.SetOrigin(*[c * offset for c in unit])
    cutter = vtk.vtkCutter()
    cutter.SetCutFunction(plane)
    cutter.SetInputData(data)
    cutter.Update()
    return cutter.GetOutput()


def exact_cut(grid, normal, offset):
    length = math.sqrt(sum(c * c for c in normal))
    unit = numpy.array([c / length for c in normal])
    points = numpy_support.vtk_to_numpy(grid.GetPoints().GetData())
    distance = numpy_support.numpy_to_vtk(numpy.ascontiguousarray(points @ unit - offset), deep=1)
    distance.SetName('distance')
    grid.GetPointData().AddArray(distance)
    contour = vtk.vtkContourFilter()
    contour.SetInputData(grid)
    contour.SetInputArrayToProcess(0, 0, 0, 0, 'distance')
    contour.SetValue(0, 0.0)
    contour.Update()
    surface = contour.GetOutput()
    surface.GetPointData().SetActiveScalars('f')
    return surface


def main():
    mode = sys.argv[1]
    if mode == 'contours':
        grid = read_block(sys.argv[2], sys.argv[3])
        normal = [float(v) for v in sys.argv[4:7]]
        offset = float(sys.argv[7])
        levels = [float(v) for v in sys.argv[8:]]
        surface = exact_cut(grid, normal, offset)
        lengths = []
        for level in levels:
            contour = vtk.vtkContourFilter()
            contour.SetInputData(surface)
            contour.SetInputArrayToProcess(0, 0, 0, 0, 'f')
            contour.SetValue(0, level)
            contour.Update()
            lines = contour.GetOutput()
            total = 0.0
            for c in range(lines.GetNumberOfCells()):
                ids = lines.GetCell(c).GetPointIds()
                for k in range(ids.GetNumberOfIds() - 1):
                    a = lines.GetPoint(ids.GetId(k))
                    b = lines.GetPoint(ids.GetId(k + 1))
                    total += math.dist(a, b)
            lengths.append(total)
        print(json.dumps(lengths))
    elif mode == 'range':
        reader = vtk.vtkMultiBlockPLOT3DReader()
        reader.SetXYZFileName(sys.argv[2])
        reader.SetQFileName(sys.argv[3])
        reader.AutoDetectFormatOn()
        reader.Update()
        block = reader.GetOutput().GetBlock(0)
        normal = [float(v) for v in sys.argv[4:7]]
        offset = float(sys.argv[7])
        surface = cut(block, normal, offset)
        density = surface.GetPointData().GetArray('Density')
        print(json.dumps(list(density.GetRange(0)) + [surface.GetNumberOfPoints()]))
    else:
        sys.exit('unknown mode ' + mode)


if __name__ == '__main__':
    main()
