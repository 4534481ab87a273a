#!/usr/bin/python3
"""VTK's side of bench_nubraselection: one vtkCellLocator per block of a
multi-block Plot3D grid file, a point tried in the block that held the
previous point first, then in every block in file order (the same order as
the Nubra case's point location with hints). Arguments: GRID POINTS (a file
of 'x y z' lines). Prints one JSON object: the locators' build time, the
first pass over the points (build included), the best of three warm passes
and the number of points found."""

import json
import sys
import time

import vtk

reader = vtk.vtkMultiBlockPLOT3DReader()
reader.SetXYZFileName(sys.argv[1])
reader.AutoDetectFormatOn()
reader.Update()
output = reader.GetOutput()
blocks = [output.GetBlock(b) for b in range(output.GetNumberOfBlocks())]
with open(sys.argv[2]) as f:
    points = [[float(v) for v in line.split()] for line in f if line.strip()]

cell = vtk.vtkGenericCell()
pcoords = [0.0, 0.0, 0.0]
weights = [0.0] * 8


def locate(locators):
    found = 0
    last = 0
    for p in points:
        order = [last] + [b for b in range(len(locators)) if b != last]
        for b in order:
            if locators[b].FindCell(p, 0.0, cell, pcoords, weights) >= 0:
                found += 1
                last = b
                break
    return found


start = time.perf_counter()
locators = []
for block in blocks:
    locator = vtk.vtkCellLocator()
    locator.SetDataSet(block)
    locator.BuildLocator()
    locators.append(locator)
build = time.perf_counter() - start
found = locate(locators)
first = time.perf_counter() - start
warm = None
for _ in range(3):
    start = time.perf_counter()
    locate(locators)
    elapsed = time.perf_counter() - start
    warm = elapsed if warm is None else min(warm, elapsed)
print(json.dumps({"build": build, "first": first, "warm": warm, "found": found}))
