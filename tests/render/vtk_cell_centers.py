#!/usr/bin/python3
"""Cell centres of a Plot3D grid file by VTK's vtkCellCenters. Arguments: the
grid file and a block number (from 0). Prints one line per cell, I fastest,
then J, then K: 'i j k x y z d', with IJK counted from 1 and d 1 when the
cell's eight corners are all distinct, else 0."""

import sys

import vtk

reader = vtk.vtkMultiBlockPLOT3DReader()
reader.SetXYZFileName(sys.argv[1])
reader.AutoDetectFormatOn()
reader.Update()
grid = reader.GetOutput().GetBlock(int(sys.argv[2]))
ni, nj, nk = grid.GetDimensions()
centers = vtk.vtkCellCenters()
centers.SetInputData(grid)
centers.Update()
points = centers.GetOutput().GetPoints()
out = []
for cell in range(grid.GetNumberOfCells()):
    i = cell % (ni - 1)
    j = (cell // (ni - 1)) % (nj - 1)
    k = cell // ((ni - 1) * (nj - 1))
    ids = grid.GetCell(cell).GetPointIds()
    corners = {tuple(grid.GetPoint(ids.GetId(n))) for n in range(ids.GetNumberOfIds())}
    x, y, z = points.GetPoint(cell)
    out.append('%d %d %d %.17g %.17g %.17g %d' % (i + 1, j + 1, k + 1, x, y, z, 1 if len(corners) == 8 else 0))
print('\n'.join(out))
