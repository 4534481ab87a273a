#!/usr/bin/python3
"""Times VTK 9 integrating the pressure force over bench_loadfilters' faces:
FACES single-layer Plot3D blocks (grid_F.xyz, C binary doubles) with a
pressure function file per time level (p_F_L.fun). For each face a kept
pipeline: vtkStructuredGridGeometryFilter, vtkPolyDataNormals (cell
normals), vtkPointDataToCellData, vtkArrayCalculator (p * Normals on the
cells) and vtkIntegrateAttributes; each level sets the face's pressure and
updates it.

vtk_loadfilters.py FOLDER FACES LEVELS
Prints {"first": s, "warm": s, "area": A, "force": [X, Y, Z]}: the first
pass reads the files, builds the pipelines and integrates every face and
level; the warm pass (best of two) integrates them again through the kept
pipelines. Area and force are summed over every face and level; the force
is the integral of -p n."""

import json
import os
import struct
import sys
import time

import numpy
import vtk
from vtk.util import numpy_support


def read_grid(path):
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
    return grid, n


def read_function(path, n):
    with open(path, 'rb') as f:
        data = f.read()
    return numpy.frombuffer(data, dtype='<f8', count=n, offset=20)


class Face:
    def __init__(self, folder, face):
        self.grid, self.n = read_grid(os.path.join(folder, 'grid_%d.xyz' % face))
        self.pressure = numpy_support.numpy_to_vtk(numpy.zeros(self.n), deep=1)
        self.pressure.SetName('p')
        self.grid.GetPointData().AddArray(self.pressure)
        surface = vtk.vtkStructuredGridGeometryFilter()
        surface.SetInputData(self.grid)
        normals = vtk.vtkPolyDataNormals()
        normals.SetInputConnection(surface.GetOutputPort())
        normals.ComputeCellNormalsOn()
        normals.ComputePointNormalsOff()
        normals.SplittingOff()
        normals.ConsistencyOff()
        normals.AutoOrientNormalsOff()
        cells = vtk.vtkPointDataToCellData()
        cells.SetInputConnection(normals.GetOutputPort())
        calculator = vtk.vtkArrayCalculator()
        calculator.SetInputConnection(cells.GetOutputPort())
        calculator.SetAttributeTypeToCellData()
        calculator.AddScalarArrayName('p')
        calculator.AddVectorArrayName('Normals')
        calculator.SetFunction('-p*Normals')
        calculator.SetResultArrayName('force')
        self.integrate = vtk.vtkIntegrateAttributes()
        self.integrate.SetInputConnection(calculator.GetOutputPort())

    def run(self, values):
        numpy_support.vtk_to_numpy(self.pressure)[:] = values
        self.pressure.Modified()
        self.grid.Modified()
        self.integrate.Update()
        out = self.integrate.GetOutput()
        force = out.GetCellData().GetArray('force')
        return out.GetCellData().GetArray('Area').GetValue(0), [force.GetComponent(0, c) for c in range(3)]


def main():
    folder, faces, levels = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    start = time.perf_counter()
    kept = []
    area, force = 0.0, [0.0, 0.0, 0.0]
    values = {}
    for f in range(faces):
        face = Face(folder, f)
        kept.append(face)
        for level in range(levels):
            values[(f, level)] = read_function(os.path.join(folder, 'p_%d_%d.fun' % (f, level)), face.n)
            a, v = face.run(values[(f, level)])
            area += a
            force = [force[c] + v[c] for c in range(3)]
    first = time.perf_counter() - start
    warm = None
    for _ in range(2):
        start = time.perf_counter()
        for f, face in enumerate(kept):
            for level in range(levels):
                face.run(values[(f, level)])
        seconds = time.perf_counter() - start
        warm = seconds if warm is None else min(warm, seconds)
    print(json.dumps({'first': first, 'warm': warm, 'area': area, 'force': force}))


if __name__ == '__main__':
    main()
