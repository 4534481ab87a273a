#!/usr/bin/python3
"""Cut area and surface integral of f = x + 2y + 3z with VTK, for comparison
with the plane intersector.

vtk_cut_integrals.py GRID NX NY NZ OFFSET [M00 M01 ... M33]
    GRID is a single-block little-endian C binary Plot3D grid in double
    precision (.xyz) or a CGNS file (first zone with cells). The optional
    sixteen numbers are a row-major 4x4 matrix applied to the points first.
    The grid is cut by the plane n.x = OFFSET (n normalised); f is
    evaluated at the moved points and integrated over the cut with
    vtkIntegrateAttributes. Prints {"area": A, "integral": I, "cutterArea":
    A', "cutterIntegral": I'}: A and I over the zero level of the double
    precision distance n.x - OFFSET (vtkContourFilter), A' and I' over
    vtkCutter's cut, which evaluates its plane in single precision on
    structured grids (its points lie up to about 1e-8 off the plane).
"""

import json
import math
import struct
import sys

import numpy
import vtk
from vtk.util import numpy_support


def blocks(data):
    if data is None:
        return
    if isinstance(data, vtk.vtkMultiBlockDataSet):
        for b in range(data.GetNumberOfBlocks()):
            yield from blocks(data.GetBlock(b))
    else:
        yield data


def read_plot3d(path):
    with open(path, 'rb') as f:
        data = f.read()
    _, ni, nj, nk = struct.unpack_from('<4i', data, 0)
    n = ni * nj * nk
    xyz = numpy.frombuffer(data, dtype='<f8', count=3 * n, offset=16).reshape(3, n)
    points = vtk.vtkPoints()
    points.SetData(numpy_support.numpy_to_vtk(numpy.ascontiguousarray(xyz.T), deep=1))
    grid = vtk.vtkStructuredGrid()
    grid.SetDimensions(ni, nj, nk)
    grid.SetPoints(points)
    return grid


def read_cgns(path):
    reader = vtk.vtkCGNSReader()
    reader.SetFileName(path)
    reader.UpdateInformation()
    reader.EnableAllBases()
    reader.Update()
    return next(g for g in blocks(reader.GetOutput()) if g.GetNumberOfCells() > 0)


def main():
    path = sys.argv[1]
    normal = [float(v) for v in sys.argv[2:5]]
    offset = float(sys.argv[5])
    grid = read_cgns(path) if path.endswith('.cgns') else read_plot3d(path)
    if len(sys.argv) >= 22:
        matrix = vtk.vtkMatrix4x4()
        values = [float(v) for v in sys.argv[6:22]]
        for r in range(4):
            for c in range(4):
                matrix.SetElement(r, c, values[4 * r + c])
        transform = vtk.vtkTransform()
        transform.SetMatrix(matrix)
        moved = vtk.vtkTransformFilter()
        moved.SetTransform(transform)
        moved.SetOutputPointsPrecision(vtk.vtkAlgorithm.DOUBLE_PRECISION)
        moved.SetInputData(grid)
        moved.Update()
        grid = moved.GetOutput()

    xyz = numpy_support.vtk_to_numpy(grid.GetPoints().GetData()).astype(numpy.float64)
    f = numpy_support.numpy_to_vtk(numpy.ascontiguousarray(xyz[:, 0] + 2 * xyz[:, 1] + 3 * xyz[:, 2]), deep=1)
    f.SetName('f')
    grid.GetPointData().AddArray(f)

    length = math.sqrt(sum(c * c for c in normal))
    unit = [c / length for c in normal]
    distance = numpy_support.numpy_to_vtk(numpy.ascontiguousarray(xyz @ numpy.array(unit) - offset), deep=1)
    distance.SetName('distance')
    grid.GetPointData().AddArray(distance)
    grid.GetPointData().SetActiveScalars('distance')

    contour = vtk.vtkContourFilter()
    contour.SetInputData(grid)
    contour.SetValue(0, 0.0)
    contour.SetOutputPointsPrecision(vtk.vtkAlgorithm.DOUBLE_PRECISION)
    contour.ComputeScalarsOff()
    contour.Update()

    plane = vtk.vtkPlane()
    plane.SetNormal(*unit)
    plane.SetOrigin(*[c * offset for c in unit])
    cutter = vtk.vtkCutter()
    cutter.SetCutFunction(plane)
    cutter.SetOutputPointsPrecision(vtk.vtkAlgorithm.DOUBLE_PRECISION)
    cutter.SetInputData(grid)
    cutter.Update()

    result = {}
    for prefix, surface in (('', contour.GetOutput()), ('cutter', cutter.GetOutput())):
        integrate = vtk.vtkIntegrateAttributes()
        integrate.SetInputData(surface)
        integrate.Update()
        out = integrate.GetOutput()
        area = out.GetCellData().GetArray('Area').GetValue(0) if out.GetNumberOfCells() else 0.0
        integral = out.GetPointData().GetArray('f').GetValue(0) if out.GetNumberOfPoints() else 0.0
        result[prefix + ('Area' if prefix else 'area')] = area
        result[prefix + ('Integral' if prefix else 'integral')] = integral
    print(json.dumps(result))

main()
