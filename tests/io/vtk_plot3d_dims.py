#!/usr/bin/python3
"""Prints the block dimensions VTK's Plot3D reader finds in a grid file (with
its Q file), as 'IxJxK' words in block order, for comparison with ours."""

import sys

import vtk

reader = vtk.vtkMultiBlockPLOT3DReader()
reader.SetXYZFileName(sys.argv[1])
if len(sys.argv) > 2:
    reader.SetQFileName(sys.argv[2])
reader.AutoDetectFormatOn()
reader.Update()
output = reader.GetOutput()
dims = []
for b in range(output.GetNumberOfBlocks()):
    block = output.GetBlock(b)
    if block is None:
        continue
    i, j, k = block.GetDimensions()
    dims.append('%dx%dx%d' % (i, j, k))
if not dims:
    sys.exit('VTK read no block from ' + sys.argv[1])
print(' '.join(dims))
