#!/usr/bin/python3
"""VTK's side of bench_plot3ddocument: vtkCellLocator over the first block of
a Plot3D grid file. Arguments: GRID POINTS... (files of 'x y z' lines).
Prints one JSON object: the build time, and per points file the best of three
times to locate every point and the number found."""

import json
import sys
import time

import vtk

reader = vtk.vtkMultiBlockPLOT3DReader()
reader.SetXYZFileName(sys.argv[1])
reader.AutoDetectFormatOn()
reader.Update()
grid = reader.GetOutput().GetBlock(0)
start = time.perf_counter()
locator = vtk.vtkCellLocator()
locator.SetDataSet(grid)
locator.BuildLocator()
result = {"build": time.perf_counter() - start}
cell = vtk.vtkGenericCell()
pcoords = [0.0, 0.0, 0.0]
weights = [0.0] * 8
for n, name in enumerate(sys.argv[2:]):
    with open(name) as f:
        points = [[float(v) for v in line.split()] for line in f if line.strip()]
    best = None
    for _ in range(3):
        found = 0
        start = time.perf_counter()
        for p in points:
            if locator.FindCell(p, 0.0, cell, pcoords, weights) >= 0:
                found += 1
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    result["points%d" % n] = best
    result["found%d" % n] = found
print(json.dumps(result))
