#!/usr/bin/python3
"""Iso-surfaces with VTK's vtkContourFilter, for comparison with the
iso-surface drawable. Every mode prints a JSON list
[triangle count, surface area, minimum, maximum] where minimum and maximum
are the range of the colour array interpolated onto the contour (or 0, 0
without one).

plot3d GRID FUNCTION VALUE
    GRID and FUNCTION are single-block little-endian C binary Plot3D files in
    double precision (a grid and a one-variable function file).
q XYZ Q VALUE
    The first block of a Plot3D grid and Q file (format detected by VTK's
    reader): the Density iso-surface, coloured by StagnationEnergy.
cgns FILE ARRAY VALUE
    An unstructured CGNS zone read by vtkCGNSReader with its vertex field.
"""

import json
import struct
import sys

import numpy
import vtk
from vtk.util import numpy_support


def read_block(grid_path, function_path):
    with open(grid_path, 'rb') as f:
        data = f.read()
    _, ni, nj, nk = struct.unpack_from('<4i', data, 0)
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
    grid.GetPointData().AddArray(scalars)
    return grid


def first_dataset(data):
    while isinstance(data, vtk.vtkMultiBlockDataSet):
        data = data.GetBlock(0)
    return data


def contour(data, array, value, colour):
    data.GetPointData().SetActiveScalars(array)
    filt = vtk.vtkContourFilter()
    filt.SetInputData(data)
    filt.SetInputArrayToProcess(0, 0, 0, 0, array)
    filt.SetValue(0, value)
    filt.GenerateTrianglesOn()
    filt.ComputeScalarsOff()
    filt.Update()
    triangles = vtk.vtkTriangleFilter()
    triangles.SetInputData(filt.GetOutput())
    triangles.Update()
    surface = triangles.GetOutput()
    points = numpy_support.vtk_to_numpy(surface.GetPoints().GetData()).astype(numpy.float64)
    cells = numpy_support.vtk_to_numpy(surface.GetPolys().GetData()).reshape(-1, 4)[:, 1:]
    a, b, c = points[cells[:, 0]], points[cells[:, 1]], points[cells[:, 2]]
    area = 0.5 * numpy.linalg.norm(numpy.cross(b - a, c - a), axis=1).sum()
    low = high = 0.0
    if colour:
        values = surface.GetPointData().GetArray(colour)
        low, high = values.GetRange(0)
    return [int(cells.shape[0]), float(area), float(low), float(high)]


def main():
    mode = sys.argv[1]
    if mode == 'plot3d':
        grid = read_block(sys.argv[2], sys.argv[3])
        print(json.dumps(contour(grid, 'f', float(sys.argv[4]), None)))
    elif mode == 'q':
        reader = vtk.vtkMultiBlockPLOT3DReader()
        reader.SetXYZFileName(sys.argv[2])
        reader.SetQFileName(sys.argv[3])
        reader.AutoDetectFormatOn()
        reader.Update()
        block = first_dataset(reader.GetOutput())
        print(json.dumps(contour(block, 'Density', float(sys.argv[4]), 'StagnationEnergy')))
    elif mode == 'cgns':
        reader = vtk.vtkCGNSReader()
        reader.SetFileName(sys.argv[2])
        reader.UpdateInformation()
        reader.EnableAllPointArrays()
        reader.Update()
        zone = first_dataset(reader.GetOutput())
        print(json.dumps(contour(zone, sys.argv[3], float(sys.argv[4]), None)))
    else:
        sys.exit('unknown mode ' + mode)


main()
