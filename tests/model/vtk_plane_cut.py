#!/usr/bin/python3
"""Cuts the grid of a Plot3D file (first block) or a CGNS file (first zone
with cells) by the plane a x + b y + c z + d = 0 with VTK's vtkCutter and
prints 'area points': the area of the cut and the number of its distinct
points (coincident points merged)."""

import os
import sys

import vtk

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'support'))
import vtkfiles  # noqa: E402

path = sys.argv[1]
a, b, c, d = (float(v) for v in sys.argv[2:6])
cut = vtkfiles.plane_cut(vtkfiles.first_block(path), a, b, c, d)

clean = vtk.vtkCleanPolyData()
clean.SetInputData(cut)
clean.ToleranceIsAbsoluteOn()
clean.SetAbsoluteTolerance(1e-12)
clean.Update()
triangles = vtk.vtkTriangleFilter()
triangles.SetInputData(clean.GetOutput())
triangles.Update()
out = triangles.GetOutput()
area = 0.0
for cell in range(out.GetNumberOfCells()):
    # Cells collapsed to a line or a point (a degenerate grid edge) cut to
    # lines and vertices, which have no area.
    if out.GetCellType(cell) == vtk.VTK_TRIANGLE:
        area += out.GetCell(cell).ComputeArea()
print('%.15g %d' % (area, clean.GetOutput().GetNumberOfPoints()))
