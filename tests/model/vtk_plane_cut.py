#!/usr/bin/python3
"""Cuts the grid of a Plot3D file (first block) or a CGNS file (first zone
with cells) by the plane a x + b y + c z + d = 0 with VTK's vtkCutter and
prints 'area points': the area of the cut and the number of its distinct
points (coincident points merged)."""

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
a, b, c, d = (float(v) for v in sys.argv[2:6])
if path.endswith('.cgns'):
    reader = vtk.vtkCGNSReader()
    reader.SetFileName(path)
    reader.UpdateInformation()
    reader.EnableAllBases()
else:
    reader = vtk.vtkMultiBlockPLOT3DReader()
    reader.SetXYZFileName(path)
    reader.AutoDetectFormatOn()
reader.Update()
grid = next(g for g in blocks(reader.GetOutput()) if g.GetNumberOfCells() > 0)

plane = vtk.vtkPlane()
n2 = a * a + b * b + c * c
plane.SetNormal(a, b, c)
plane.SetOrigin(-d * a / n2, -d * b / n2, -d * c / n2)
cutter = vtk.vtkCutter()
cutter.SetCutFunction(plane)
cutter.SetInputData(grid)
cutter.Update()

clean = vtk.vtkCleanPolyData()
clean.SetInputData(cutter.GetOutput())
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
