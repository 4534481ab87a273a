#!/usr/bin/python3
"""Locates points in the first block of a Plot3D grid file, or the first
zone of a structured CGNS file, with VTK's vtkCellLocator. Reads 'x y z'
lines from the file given second and prints, per point, 'i j k' of the
containing cell counted from 1, or '-1 -1 -1'."""

import os
import sys

import vtk

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'support'))
import vtkfiles  # noqa: E402

grid = vtkfiles.first_block(sys.argv[1])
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
