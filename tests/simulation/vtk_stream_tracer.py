#!/usr/bin/python3
"""VTK 9's vtkStreamTracer on a tetrahedral mesh: reads a text file (node
count, cell count, the nodes, the 0-based tetrahedra, then the seeds), uses
the velocity (-y + 0.05, x, 0.15 + 0.1 x) at the nodes and integrates forward
with RK4 in steps of 0.01 cell lengths. Prints one JSON list of points per
seed, in seed order."""

import json
import sys

import numpy as np
import vtk
from vtk.util import numpy_support


def main():
    path, seeds = sys.argv[1], int(sys.argv[2])
    with open(path) as f:
        nodes, cells = (int(v) for v in f.readline().split())
        xyz = np.array([[float(v) for v in f.readline().split()] for _ in range(nodes)])
        tets = np.array([[int(v) for v in f.readline().split()] for _ in range(cells)], dtype=np.int64)
        starts = [[float(v) for v in f.readline().split()] for _ in range(seeds)]
    grid = vtk.vtkUnstructuredGrid()
    points = vtk.vtkPoints()
    points.SetData(numpy_support.numpy_to_vtk(xyz, deep=True))
    grid.SetPoints(points)
    array = vtk.vtkCellArray()
    flat = np.hstack([np.full((cells, 1), 4, dtype=np.int64), tets]).ravel()
    array.SetCells(cells, numpy_support.numpy_to_vtkIdTypeArray(flat, deep=True))
    grid.SetCells(vtk.VTK_TETRA, array)
    velocity = np.stack([-xyz[:, 1] + 0.05, xyz[:, 0], 0.15 + 0.1 * xyz[:, 0]], axis=1)
    vectors = numpy_support.numpy_to_vtk(velocity, deep=True)
    vectors.SetName('V')
    grid.GetPointData().SetVectors(vectors)
    result = []
    for start in starts:
        source = vtk.vtkPoints()
        source.InsertNextPoint(*start)
        seed = vtk.vtkPolyData()
        seed.SetPoints(source)
        tracer = vtk.vtkStreamTracer()
        tracer.SetInputData(grid)
        tracer.SetSourceData(seed)
        tracer.SetIntegratorTypeToRungeKutta4()
        tracer.SetIntegrationDirectionToForward()
        tracer.SetIntegrationStepUnit(vtk.vtkStreamTracer.CELL_LENGTH_UNIT)
        tracer.SetInitialIntegrationStep(0.01)
        tracer.SetMaximumNumberOfSteps(200000)
        tracer.SetMaximumPropagation(20.0)
        tracer.Update()
        out = tracer.GetOutput()
        line = numpy_support.vtk_to_numpy(out.GetPoints().GetData()) if out.GetNumberOfPoints() else []
        result.append([list(map(float, p)) for p in line])
    print(json.dumps(result))


if __name__ == '__main__':
    main()
