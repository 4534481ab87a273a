#!/usr/bin/python3
"""Cuts the first block of a Plot3D grid and Q file (format detected by VTK's
reader) by the plane n . x = offset with VTK's vtkCutter and prints, as JSON,
the block's bounds and the distinct cut points (coincident points merged)
with the density there:

    vtk_plane_samples.py XYZ Q NX NY NZ OFFSET
"""

import json
import os
import sys

import vtk

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'support'))
import vtkfiles  # noqa: E402

grid, q = sys.argv[1], sys.argv[2]
nx, ny, nz, offset = (float(v) for v in sys.argv[3:7])
block = vtkfiles.first_block(grid, q)
cut = vtkfiles.plane_cut(block, nx, ny, nz, -offset)
clean = vtk.vtkCleanPolyData()
clean.SetInputData(cut)
clean.ToleranceIsAbsoluteOn()
clean.SetAbsoluteTolerance(1e-9)
clean.Update()
out = clean.GetOutput()
density = out.GetPointData().GetArray('Density')
points = [list(out.GetPoint(n)) for n in range(out.GetNumberOfPoints())]
values = [density.GetValue(n) for n in range(out.GetNumberOfPoints())]
print(json.dumps({'bounds': list(block.GetBounds()), 'points': points, 'density': values}))
