#!/usr/bin/python3
"""VTK's side of the solution points tests and benchmark. Reads a JSON file
{"vertices": [[x, y, z], ...], "triangles": [[a, b, c], ...], "points": [...],
 "normal": [nx, ny, nz], "offset": c} and prints JSON:
  locate: per point the cell vtkCellLocator.FindClosestPoint gives, with the
          squared distance;
  cut:    the triangles with coincident points merged, cut by the plane
          unit normal . p = offset with vtkCutter and joined by vtkStripper:
          every polyline's points and length."""

import json
import math
import sys

import vtk


def surface(data):
    points = vtk.vtkPoints()
    points.SetDataTypeToDouble()
    for v in data["vertices"]:
        points.InsertNextPoint(v)
    cells = vtk.vtkCellArray()
    for t in data["triangles"]:
        cells.InsertNextCell(3)
        for i in t:
            cells.InsertCellPoint(i)
    poly = vtk.vtkPolyData()
    poly.SetPoints(points)
    poly.SetPolys(cells)
    return poly


def locate(data):
    locator = vtk.vtkCellLocator()
    locator.SetDataSet(surface(data))
    locator.BuildLocator()
    found = []
    closest = [0.0, 0.0, 0.0]
    cell = vtk.reference(0)
    sub = vtk.reference(0)
    d2 = vtk.reference(0.0)
    for p in data["points"]:
        locator.FindClosestPoint(p, closest, cell, sub, d2)
        found.append({"cell": int(cell), "distance2": float(d2)})
    return found


def cut(data):
    clean = vtk.vtkCleanPolyData()
    clean.SetInputData(surface(data))
    clean.PointMergingOn()
    clean.SetTolerance(0.0)
    clean.SetOutputPointsPrecision(vtk.vtkAlgorithm.DOUBLE_PRECISION)
    n = data["normal"]
    norm = math.sqrt(sum(c * c for c in n))
    unit = [c / norm for c in n]
    plane = vtk.vtkPlane()
    plane.SetNormal(unit)
    plane.SetOrigin([c * data["offset"] for c in unit])
    cutter = vtk.vtkCutter()
    cutter.SetCutFunction(plane)
    cutter.SetInputConnection(clean.GetOutputPort())
    cutter.SetOutputPointsPrecision(vtk.vtkAlgorithm.DOUBLE_PRECISION)
    stripper = vtk.vtkStripper()
    stripper.SetInputConnection(cutter.GetOutputPort())
    stripper.JoinContiguousSegmentsOn()
    stripper.Update()
    out = stripper.GetOutput()
    lines = []
    ids = vtk.vtkIdList()
    it = out.GetLines()
    it.InitTraversal()
    while it.GetNextCell(ids):
        pts = [list(out.GetPoint(ids.GetId(k))) for k in range(ids.GetNumberOfIds())]
        length = sum(math.dist(pts[k - 1], pts[k]) for k in range(1, len(pts)))
        lines.append({"points": pts, "length": length})
    return {"lines": lines}


if __name__ == "__main__":
    with open(sys.argv[2]) as f:
        data = json.load(f)
    print(json.dumps(locate(data) if sys.argv[1] == "locate" else cut(data)))
