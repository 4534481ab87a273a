#!/usr/bin/python3
"""Locates points in the first block of a Plot3D grid file with VTK's
vtkCellLocator. Reads 'x y z' lines from the file given second and prints,
per point, the cell index numbered by its lowest node (i + ni*(j + nj*k),
zero-based) and the smallest distance of the parametric coordinates from a
cell face, or '-1 0' when VTK finds no cell."""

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
cell_ = vtk.vtkGenericCell()
out = []
with open(sys.argv[2]) as points:
    for line in points:
        p = [float(v) for v in line.split()]
        pcoords = [0.0, 0.0, 0.0]
        weights = [0.0] * 8
        cell = locator.FindCell(p, 0.0, cell_, pcoords, weights)
        if cell < 0:
            out.append('-1 0')
            continue
        i = cell % (ni - 1)
        j = (cell // (ni - 1)) % (nj - 1)
        k = cell // ((ni - 1) * (nj - 1))
        margin = min(min(c, 1.0 - c) for c in pcoords)
        out.append('%d %.6f' % (i + ni * (j + nj * k), margin))
print('\n'.join(out))
