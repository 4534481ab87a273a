#!/usr/bin/python3
"""Cuts the faces of a legacy VTK polydata file by the plane
a x + b y + c z + d = 0 with VTK's vtkCutter, after moving them by a 4 x 4
matrix when sixteen more numbers (row by row) are given, and prints
'length points': the total length of the cut's lines and the number of its
distinct points (coincident points merged)."""

import math
import sys

import vtk

path = sys.argv[1]
a, b, c, d = (float(v) for v in sys.argv[2:6])
reader = vtk.vtkPolyDataReader()
reader.SetFileName(path)
reader.Update()
faces = reader.GetOutput()
if len(sys.argv) >= 22:
    matrix = vtk.vtkMatrix4x4()
    values = [float(v) for v in sys.argv[6:22]]
    for r in range(4):
        for col in range(4):
            matrix.SetElement(r, col, values[4 * r + col])
    transform = vtk.vtkTransform()
    transform.SetMatrix(matrix)
    moved = vtk.vtkTransformPolyDataFilter()
    moved.SetTransform(transform)
    moved.SetInputData(faces)
    moved.Update()
    faces = moved.GetOutput()

plane = vtk.vtkPlane()
n2 = a * a + b * b + c * c
plane.SetNormal(a, b, c)
plane.SetOrigin(-d * a / n2, -d * b / n2, -d * c / n2)
cutter = vtk.vtkCutter()
cutter.SetCutFunction(plane)
cutter.SetInputData(faces)
cutter.Update()
clean = vtk.vtkCleanPolyData()
clean.SetInputData(cutter.GetOutput())
clean.ToleranceIsAbsoluteOn()
clean.SetAbsoluteTolerance(1e-9)
clean.Update()
out = clean.GetOutput()
length = 0.0
for cell in range(out.GetNumberOfCells()):
    ids = out.GetCell(cell).GetPointIds()
    for k in range(ids.GetNumberOfIds() - 1):
        p = out.GetPoint(ids.GetId(k))
        q = out.GetPoint(ids.GetId(k + 1))
        length += math.dist(p, q)
print('%.15g %d' % (length, out.GetNumberOfPoints()))
