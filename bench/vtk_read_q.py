#!/usr/bin/python3
"""Times VTK's Plot3D reader on a Q file: reads the grid alone and the grid
with the Q file the given number of times (default 3) and prints the fastest
difference in seconds, the cost of the Q file."""

import sys
import time

import vtk


def read(grid, q):
    reader = vtk.vtkMultiBlockPLOT3DReader()
    reader.SetXYZFileName(grid)
    if q:
        reader.SetQFileName(q)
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
    block = reader.GetOutput().GetBlock(0)
    if block.GetNumberOfPoints() != 192 ** 3 or (q and block.GetPointData().GetArray('Density') is None):
        sys.exit('VTK did not read the files')
    return elapsed


grid, q = sys.argv[1], sys.argv[2]
repeats = int(sys.argv[3]) if len(sys.argv) > 3 else 3
best_grid = min(read(grid, None) for _ in range(repeats))
best_both = min(read(grid, q) for _ in range(repeats))
print('%.6f' % max(best_both - best_grid, 0.0))
