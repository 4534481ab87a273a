#!/usr/bin/python3
"""Locates points in the first block of a Plot3D grid file with VTK's
vtkCellLocator. Reads 'x y z' lines from the file given second and prints,
per point, 'i j k' of the containing cell counted from 1, or '-1 -1 -1'."""

import sys

import vtk

reader = vtk.vtkMultiBlockPLOT3DReader()
reader.SetXYZFileName(sys.argv[1])
reader.AutoDetectFormatOn()
reader.Update()
grid = reader.GetOutput().GetBlock(0)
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
