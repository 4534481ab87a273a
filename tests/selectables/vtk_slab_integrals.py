#!/usr/bin/python3
"""Area and integral of a constant P over the slabs between planes, with VTK,
for comparison with the force distribution filter.

vtk_slab_integrals.py GRID K P NX NY NZ B0 B1 ... BN
    GRID is a single-block little-endian C binary Plot3D grid in double
    precision (.xyz). The face of node layer K (1-based) is taken
    (vtkExtractGrid, vtkDataSetSurfaceFilter), then, for each pair of
    neighbouring offsets, clipped twice (vtkClipPolyData) to the slab
    B_k <= n.x <= B_k+1 (n normalised) and integrated with
    vtkIntegrateAttributes. Prints a JSON list of {"area": A, "integral": I}
    per slab in the order of the offsets.
"""

import json
import math
import struct
import sys

import numpy
import vtk
from vtk.util import numpy_support


def read_plot3d(path):
    with open(path, 'rb') as f:
        data = f.read()
    _, ni, nj, nk = struct.unpack_from('<4i', data, 0)
    n = ni * nj * nk
    xyz = numpy.frombuffer(data, dtype='<f8', count=3 * n, offset=16).reshape(3, n)
    points = vtk.vtkPoints()
    points.SetDataTypeToDouble()
    points.SetData(numpy_support.numpy_to_vtk(numpy.ascontiguousarray(xyz.T), deep=1))
    grid = vtk.vtkStructuredGrid()
    grid.SetDimensions(ni, nj, nk)
    grid.SetPoints(points)
    return grid


def clip(data, normal, offset):
    """Keeps the part where normal.x >= offset."""
    plane = vtk.vtkPlane()
    plane.SetNormal(*normal)
    plane.SetOrigin(*(c * offset for c in normal))
    clipper = vtk.vtkClipPolyData()
    clipper.SetInputData(data)
    clipper.SetClipFunction(plane)
    clipper.Update()
    return clipper.GetOutput()


def main():
    path, layer, value = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
    normal = [float(v) for v in sys.argv[4:7]]
    length = math.sqrt(sum(c * c for c in normal))
    normal = [c / length for c in normal]
    offsets = [float(v) for v in sys.argv[7:]]

    grid = read_plot3d(path)
    ni, nj, _ = grid.GetDimensions()
    extract = vtk.vtkExtractGrid()
    extract.SetInputData(grid)
    extract.SetVOI(0, ni - 1, 0, nj - 1, layer - 1, layer - 1)
    surface = vtk.vtkDataSetSurfaceFilter()
    surface.SetInputConnection(extract.GetOutputPort())
    surface.Update()
    face = surface.GetOutput()
    values = vtk.vtkDoubleArray()
    values.SetName('P')
    values.SetNumberOfTuples(face.GetNumberOfPoints())
    values.Fill(value)
    face.GetPointData().AddArray(values)

    slabs = []
    for low, high in zip(offsets, offsets[1:]):
        part = clip(clip(face, normal, low), [-c for c in normal], -high)
        integrate = vtk.vtkIntegrateAttributes()
        integrate.SetInputData(part)
        integrate.Update()
        out = integrate.GetOutput()
        area = out.GetCellData().GetArray('Area')
        integral = out.GetPointData().GetArray('P')
        slabs.append({'area': area.GetValue(0) if area else 0.0,
                      'integral': integral.GetValue(0) if integral else 0.0})
    print(json.dumps(slabs))


if __name__ == '__main__':
    main()
