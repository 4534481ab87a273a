#!/usr/bin/python3
"""Prints what VTK's readers find in a structured grid file: one line per
block, 'I J K xmin xmax ymin ymax zmin zmax', in block order. Plot3D files go
through vtkMultiBlockPLOT3DReader (format auto-detected), .cgns files through
vtkCGNSReader."""

import sys

import vtk


def blocks(data):
    if data is None:
        return
    if isinstance(data, vtk.vtkMultiBlockDataSet):
        for b in range(data.GetNumberOfBlocks()):
            yield from blocks(data.GetBlock(b))
    else:
        yield data


path = sys.argv[1]
if path.endswith('.cgns'):
    reader = vtk.vtkCGNSReader()
    reader.SetFileName(path)
    reader.UpdateInformation()
    reader.EnableAllBases()
    reader.Update()
else:
    reader = vtk.vtkMultiBlockPLOT3DReader()
    reader.SetXYZFileName(path)
    reader.AutoDetectFormatOn()
    reader.Update()
lines = []
for block in blocks(reader.GetOutput()):
    if not hasattr(block, 'GetDimensions') or block.GetNumberOfPoints() == 0:
        continue
    i, j, k = block.GetDimensions()
    bounds = block.GetBounds()
    lines.append('%d %d %d ' % (i, j, k) + ' '.join('%.9g' % v for v in bounds))
if not lines:
    sys.exit('VTK read no block from ' + path)
print('\n'.join(lines))
