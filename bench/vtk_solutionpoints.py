#!/usr/bin/python3
"""VTK's side of bench_solutionpoints. Arguments: N SAMPLES SEGMENTS_FILE.

Builds the same surface as the benchmark: (N + 1)^2 vertices (i / N, j / N,
0.05 sin(6 x) cos(4 y)), each quad split into (a, b, c) and (a, c, d), and the
same SAMPLES points on the segment (0.02, 0.03, 0.05) - (0.97, 0.91, -0.04);
times vtkCellLocator (build, then FindClosestPoint for every point: the
first pass with the build, then the best of three warm passes). Then reads
SEGMENTS_FILE (int64 point count, the points as doubles, int64 segment count,
the segments as pairs of int64 point ids) and times vtkStripper joining them
(first run, best of three). Prints one JSON object of seconds and counts."""

import json
import math
import struct
import sys
import time

import numpy as np
import vtk
from vtk.util import numpy_support


def surface(n):
    i = np.arange(n + 1, dtype=np.float64) / n
    x, y = np.meshgrid(i, i, indexing="xy")
    z = 0.05 * np.sin(6.0 * x) * np.cos(4.0 * y)
    xyz = np.column_stack([x.ravel(), y.ravel(), z.ravel()])
    points = vtk.vtkPoints()
    points.SetData(numpy_support.numpy_to_vtk(xyz, deep=True))
    ids = np.arange((n + 1) * (n + 1), dtype=np.int64).reshape(n + 1, n + 1)
    a = ids[:-1, :-1].ravel()
    b = ids[:-1, 1:].ravel()
    c = ids[1:, 1:].ravel()
    d = ids[1:, :-1].ravel()
    tri = np.empty((2 * a.size, 4), dtype=np.int64)
    tri[0::2] = np.column_stack([np.full(a.size, 3), a, b, c])
    tri[1::2] = np.column_stack([np.full(a.size, 3), a, c, d])
    cells = vtk.vtkCellArray()
    cells.SetCells(tri.shape[0], numpy_support.numpy_to_vtkIdTypeArray(tri.ravel(), deep=True))
    poly = vtk.vtkPolyData()
    poly.SetPoints(points)
    poly.SetPolys(cells)
    return poly


def samples(count):
    a = (0.02, 0.03, 0.05)
    b = (0.97, 0.91, -0.04)
    out = []
    for k in range(count):
        t = k / (count - 1) if count > 1 else 0.0
        out.append([a[c] * (1 - t) + b[c] * t for c in range(3)])
    return out


def locate_pass(locator, points):
    closest = [0.0, 0.0, 0.0]
    cell = vtk.reference(0)
    sub = vtk.reference(0)
    d2 = vtk.reference(0.0)
    found = 0
    for p in points:
        locator.FindClosestPoint(p, closest, cell, sub, d2)
        found += int(cell) >= 0
    return found


def segments(path):
    with open(path, "rb") as f:
        data = f.read()
    (count,) = struct.unpack_from("<q", data, 0)
    xyz = np.frombuffer(data, dtype="<f8", count=3 * count, offset=8).reshape(count, 3)
    offset = 8 + 24 * count
    (lines,) = struct.unpack_from("<q", data, offset)
    pairs = np.frombuffer(data, dtype="<i8", count=2 * lines, offset=offset + 8).reshape(lines, 2)
    points = vtk.vtkPoints()
    points.SetData(numpy_support.numpy_to_vtk(np.ascontiguousarray(xyz), deep=True))
    cells = np.column_stack([np.full(lines, 2), pairs]).astype(np.int64)
    array = vtk.vtkCellArray()
    array.SetCells(lines, numpy_support.numpy_to_vtkIdTypeArray(cells.ravel(), deep=True))
    poly = vtk.vtkPolyData()
    poly.SetPoints(points)
    poly.SetLines(array)
    return poly


def strip(poly):
    stripper = vtk.vtkStripper()
    stripper.SetInputData(poly)
    stripper.SetMaximumLength(100000)
    stripper.JoinContiguousSegmentsOn()
    start = time.perf_counter()
    stripper.Update()
    elapsed = time.perf_counter() - start
    out = stripper.GetOutput()
    longest = 0
    ids = vtk.vtkIdList()
    it = out.GetLines()
    it.InitTraversal()
    while it.GetNextCell(ids):
        longest = max(longest, ids.GetNumberOfIds())
    return elapsed, longest


def main():
    n, count, path = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    poly = surface(n)
    points = samples(count)
    result = {"triangles": poly.GetNumberOfCells()}
    start = time.perf_counter()
    locator = vtk.vtkCellLocator()
    locator.SetDataSet(poly)
    locator.BuildLocator()
    result["build"] = time.perf_counter() - start
    result["found"] = locate_pass(locator, points)
    result["locateFirst"] = time.perf_counter() - start
    best = math.inf
    for _ in range(3):
        start = time.perf_counter()
        locate_pass(locator, points)
        best = min(best, time.perf_counter() - start)
    result["locateWarm"] = best
    lines = segments(path)
    result["stripFirst"], result["stripPoints"] = strip(lines)
    result["stripWarm"] = min(strip(lines)[0] for _ in range(3))
    print(json.dumps(result))


if __name__ == "__main__":
    main()
