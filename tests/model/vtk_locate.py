#!/usr/bin/python3
"""Locates points in the first block of a Plot3D grid file, or the first
zone of a structured CGNS file, with VTK's vtkCellLocator. Reads 'x y z'
lines from the file given second and prints, per point, 'i j k' of the
containing cell counted from 1, or '-1 -1 -1'."""

import sys

import vtk


def blocks(data):
    if isinstance(data, vtk.vtkMultiBlockDataSet):
        for b in range(data.GetNumberOfBlocks()):
            yield from blocks(data.GetBlock(b))
    elif data is not None:
        yield data


if sys.argv[1].endswith('.cgns'):
    reader = vtk.vtkCGNSReader()
    reader.SetFileName(sys.argv[1])
    reader.UpdateInformation()
    reader.EnableAllBases()
else:
    reader = vtk.vtkMultiBlockPLOT3DReader()
    reader.SetXYZFileName(sys.argv[1])
    reader.AutoDetectFormatOn()
reader.Update()
grid = next(blocks(reader.GetOutput()))
ni, nj, nk = grid.GetDimensions()
locator = vtk.vtkCellLocator()
locator.SetDataSet(grid)
locator.BuildLocator()
out = []
with open(sys.argv[2]) as points:
    for line in points:
        p = [float(v) for v in line.split()]
        cell = locator.FindCell(p)
        if cell < 0:
            out.append('-1 -1 -1')
        else:
            i = cell % (ni - 1)
            j = (cell // (ni - 1)) % (nj - 1)
            k = cell // ((ni - 1) * (nj - 1))
            out.append('%d %d %d' % (i + 1, j + 1, k + 1))
print('\n'.join(out))
