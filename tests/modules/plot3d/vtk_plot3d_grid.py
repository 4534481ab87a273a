#!/usr/bin/python3
"""Reads a Plot3D grid file with VTK's vtkMultiBlockPLOT3DReader (format
detected by VTK) and prints, as JSON, every block's dimensions and all its
point coordinates in VTK's point order (i fastest)."""

import json
import sys

import vtk

reader = vtk.vtkMultiBlockPLOT3DReader()
reader.SetXYZFileName(sys.argv[1])
reader.AutoDetectFormatOn()
reader.Update()
output = reader.GetOutput()
blocks = []
for b in range(output.GetNumberOfBlocks()):
    block = output.GetBlock(b)
    points = [list(block.GetPoint(n)) for n in range(block.GetNumberOfPoints())]
    blocks.append({'dims': list(block.GetDimensions()), 'points': points})
print(json.dumps({'blocks': blocks}))
