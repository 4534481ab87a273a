#!/usr/bin/python3
"""Cuts the faces of legacy VTK polydata files by planes with VTK's
vtkCutter. The one argument names a JSON file holding "files" (the VTK
files), "planes" (each [a, b, c, d] of a x + b y + c z + d = 0) and, when
the faces are to be moved first, "matrix" (sixteen numbers, row by row).
Prints one line 'length points' per file and plane (files outer, planes
inner): the total length of the cut's lines and the number of its
distinct points (coincident points merged)."""

import json
import math
import sys

import vtk

with open(sys.argv[1]) as spec_file:
    spec = json.load(spec_file)


def read_faces(path):
    reader = vtk.vtkPolyDataReader()
    reader.SetFileName(path)
    reader.Update()
    faces = reader.GetOutput()
    if 'matrix' not in spec:
        return faces
    matrix = vtk.vtkMatrix4x4()
    for r in range(4):
        for c in range(4):
            matrix.SetElement(r, c, spec['matrix'][4 * r + c])
    transform = vtk.vtkTransform()
    transform.SetMatrix(matrix)
    moved = vtk.vtkTransformPolyDataFilter()
    moved.SetTransform(transform)
    moved.SetInputData(faces)
    moved.Update()
    return moved.GetOutput()


def cut(faces, a, b, c, d):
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
            length += math.dist(out.GetPoint(ids.GetId(k)), out.GetPoint(ids.GetId(k + 1)))
    return length, out.GetNumberOfPoints()


for path in spec['files']:
    faces = read_faces(path)
    for a, b, c, d in spec['planes']:
        print('%.15g %d' % cut(faces, a, b, c, d))
