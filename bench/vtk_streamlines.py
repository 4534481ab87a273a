#!/usr/bin/python3
"""VTK's side of bench_streamlines. Arguments: N SEEDS SIDES RAW THREADS.

- vtkStreamTracer (RK4, both directions, 0.2 cell lengths per step) from
  SEEDS seeds on the line x = 0.05, y = t, z = 0.3 + 0.4 t (t from 0.1 to 0.9)
  through the curved N^3 block of bench/curvedblock.h with the velocity
  (1, 0.2 sin(3x + z), 0.1 cos(2y));
- the same from 1000 seeds (a 40 x 25 lattice in x = 0.05, y in [0.1, 0.9],
  z in [0.2, 0.8]) through three zones of 101 x 51 x 51 nodes over the unit
  cube, shifted by 0.9 in x each, and through the tetrahedra in the raw file
  RAW (point and cell counts as int64, the points as x y z doubles, the
  corners as int64 from 0), on one thread and on THREADS threads;
- vtkStaticCellLocator built over unstructured grids of M^3 hexahedra, for
  each M in the comma-separated SIDES.

Prints one JSON object with the times in seconds and the point counts: for
the block the first trace of the process (blockFirst) and the median of the
warm ones with the tracer kept (block); elsewhere the best of the runs."""

import json
import sys
import time

import numpy as np
import vtk
from vtk.util import numpy_support


def velocity(xyz):
    return np.stack([np.ones(xyz.shape[0]), 0.2 * np.sin(3 * xyz[:, 0] + xyz[:, 2]),
                     0.1 * np.cos(2 * xyz[:, 1])], axis=1)


def structured(dims, xyz):
    grid = vtk.vtkStructuredGrid()
    grid.SetDimensions(*dims)
    points = vtk.vtkPoints()
    points.SetData(numpy_support.numpy_to_vtk(xyz, deep=True))
    grid.SetPoints(points)
    array = numpy_support.numpy_to_vtk(velocity(xyz), deep=True)
    array.SetName('V')
    grid.GetPointData().SetVectors(array)
    return grid


def block(n):
    idx = np.arange(n, dtype=np.float64)
    k, j, i = np.meshgrid(idx, idx, idx, indexing='ij')
    s = 1.0 / (n - 1)
    x = s * i + 0.02 * np.sin(0.05 * j) + 0.01 * s * k
    y = s * j + 0.03 * np.cos(0.04 * i)
    z = s * k + 0.02 * np.sin(0.03 * (i + j))
    return structured((n, n, n), np.stack([x.ravel(), y.ravel(), z.ravel()], axis=1))


def zones():
    blocks = vtk.vtkMultiBlockDataSet()
    for zone in range(3):
        k, j, i = np.meshgrid(np.arange(51.0), np.arange(51.0), np.arange(101.0), indexing='ij')
        xyz = np.stack([(0.9 * zone + 0.01 * i).ravel(), (0.02 * j).ravel(), (0.02 * k).ravel()], axis=1)
        blocks.SetBlock(zone, structured((101, 51, 51), xyz))
    return blocks


def unstructured(xyz, corners, cell_type, per_cell):
    grid = vtk.vtkUnstructuredGrid()
    points = vtk.vtkPoints()
    points.SetData(numpy_support.numpy_to_vtk(xyz, deep=True))
    grid.SetPoints(points)
    cells = corners.shape[0] // per_cell
    offsets = np.arange(0, cells * per_cell + 1, per_cell, dtype=np.int64)
    array = vtk.vtkCellArray()
    array.SetData(numpy_support.numpy_to_vtkIdTypeArray(offsets, deep=True),
                  numpy_support.numpy_to_vtkIdTypeArray(corners.astype(np.int64), deep=True))
    grid.SetCells(cell_type, array)
    return grid


def tetrahedra(path):
    with open(path, 'rb') as f:
        points, cells = np.fromfile(f, dtype=np.int64, count=2)
        xyz = np.fromfile(f, dtype=np.float64, count=3 * points).reshape(-1, 3)
        corners = np.fromfile(f, dtype=np.int64, count=4 * cells)
    grid = unstructured(xyz, corners, vtk.VTK_TETRA, 4)
    array = numpy_support.numpy_to_vtk(velocity(xyz), deep=True)
    array.SetName('V')
    grid.GetPointData().SetVectors(array)
    return grid


def hexahedra(m):
    idx = np.arange(m + 1, dtype=np.float64) / m
    k, j, i = np.meshgrid(idx, idx, idx, indexing='ij')
    xyz = np.stack([i.ravel(), j.ravel(), k.ravel()], axis=1)
    c = np.arange(m)
    kk, jj, ii = np.meshgrid(c, c, c, indexing='ij')
    base = (ii + (m + 1) * (jj + (m + 1) * kk)).ravel().astype(np.int64)
    sx, sy = 1, m + 1
    sz = (m + 1) * (m + 1)
    corners = np.stack([base, base + sx, base + sx + sy, base + sy,
                        base + sz, base + sz + sx, base + sz + sx + sy, base + sz + sy], axis=1).ravel()
    return unstructured(xyz, corners, vtk.VTK_HEXAHEDRON, 8)


def seed_data(points):
    source = vtk.vtkPoints()
    for p in points:
        source.InsertNextPoint(*p)
    data = vtk.vtkPolyData()
    data.SetPoints(source)
    return data


def trace(data, seeds, runs):
    best, count = None, 0
    for _ in range(runs):
        tracer = vtk.vtkStreamTracer()
        tracer.SetInputData(data)
        tracer.SetSourceData(seeds)
        tracer.SetIntegratorTypeToRungeKutta4()
        tracer.SetIntegrationDirectionToBoth()
        tracer.SetIntegrationStepUnit(vtk.vtkStreamTracer.CELL_LENGTH_UNIT)
        tracer.SetInitialIntegrationStep(0.2)
        tracer.SetMaximumNumberOfSteps(20000)
        tracer.SetMaximumPropagation(10.0)
        start = time.perf_counter()
        tracer.Update()
        seconds = time.perf_counter() - start
        best = seconds if best is None else min(best, seconds)
        count = tracer.GetOutput().GetNumberOfPoints()
    return best, count


def first_and_warm(data, seeds, warm_runs):
    """The first trace over the data in this process (VTK's first-use
    set-up included), then the median of warm_runs more with the tracer
    kept, and the points traced."""
    tracer = vtk.vtkStreamTracer()
    tracer.SetInputData(data)
    tracer.SetSourceData(seeds)
    tracer.SetIntegratorTypeToRungeKutta4()
    tracer.SetIntegrationDirectionToBoth()
    tracer.SetIntegrationStepUnit(vtk.vtkStreamTracer.CELL_LENGTH_UNIT)
    tracer.SetInitialIntegrationStep(0.2)
    tracer.SetMaximumNumberOfSteps(20000)
    tracer.SetMaximumPropagation(10.0)
    start = time.perf_counter()
    tracer.Update()
    first = time.perf_counter() - start
    runs = []
    for _ in range(warm_runs):
        tracer.Modified()
        start = time.perf_counter()
        tracer.Update()
        runs.append(time.perf_counter() - start)
    runs.sort()
    return first, runs[len(runs) // 2], tracer.GetOutput().GetNumberOfPoints()


def main():
    n, seeds, sides, raw, threads = (int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4],
                                     int(sys.argv[5]))
    result = {'backend': vtk.vtkSMPTools.GetBackend()}
    vtk.vtkSMPTools.Initialize(threads)
    line = [(0.05, 0.1 + 0.8 * s / (seeds - 1), 0.3 + 0.4 * (0.1 + 0.8 * s / (seeds - 1))) for s in range(seeds)]
    result['blockFirst'], result['block'], result['blockPoints'] = first_and_warm(block(n), seed_data(line), 5)
    plane = seed_data([(0.05, 0.1 + 0.8 * a / 39.0, 0.2 + 0.6 * b / 24.0) for b in range(25) for a in range(40)])
    kinds = [('zones', zones)]
    if raw:
        kinds.append(('tets', lambda: tetrahedra(raw)))
    for name, make in kinds:
        data = make()
        entry = {}
        if name == 'tets':
            entry['cells'] = data.GetNumberOfCells()
        vtk.vtkSMPTools.Initialize(1)
        entry['one'], entry['points'] = trace(data, plane, 2)
        vtk.vtkSMPTools.Initialize(threads)
        entry['all'], entry['points'] = trace(data, plane, 2)
        result[name] = entry
        del data
    result['locator'] = {}
    for m in [int(s) for s in sides.split(',')]:
        grid = hexahedra(m)
        locate = None
        for _ in range(3):
            locator = vtk.vtkStaticCellLocator()
            locator.SetDataSet(grid)
            start = time.perf_counter()
            locator.BuildLocator()
            seconds = time.perf_counter() - start
            locate = seconds if locate is None else min(locate, seconds)
        result['locator'][str(m)] = locate
        del grid
    print(json.dumps(result))


if __name__ == '__main__':
    main()
