#!/usr/bin/python3
"""Times VTK's Plot3D reader on a grid file: reads it the given number of
times (default 3) and prints the fastest read in seconds."""

import sys
import time

import vtk

path = sys.argv[1]
repeats = int(sys.argv[2]) if len(sys.argv) > 2 else 3
best = None
for _ in range(repeats):
    reader = vtk.vtkMultiBlockPLOT3DReader()
    reader.SetXYZFileName(path)
    reader.SetBinaryFile(1)
    reader.SetMultiGrid(0)
    reader.SetHasByteCount(0)
    reader.SetIBlanking(0)
    reader.SetTwoDimensionalGeometry(0)
    reader.SetDoublePrecision(1)
    reader.SetByteOrderToLittleEndian()
    start = time.perf_counter()
    reader.Update()
    elapsed = time.perf_counter() - start
    if reader.GetOutput().GetBlock(0).GetNumberOfPoints() != 192 ** 3:
        sys.exit('VTK did not read the grid')
    best = elapsed if best is None else min(best, elapsed)
print('%.6f' % best)
