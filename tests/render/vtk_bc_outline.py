"""Boundary edges of a triangulated surface as VTK finds them.

Reads a text file: a line "points N", N lines "node x y z", a line
"triangles M", M lines "a b c" (indices into the points). Points that carry
the same node id become one VTK point, so that the surface is connected as
the grid connects it. Runs vtkFeatureEdges with boundary edges only and
prints "edges total_length"."""
import math
import sys

import vtk

with open(sys.argv[1]) as f:
    tokens = f.read().split()
pos = 0
assert tokens[pos] == "points"
n = int(tokens[pos + 1])
pos += 2
ids = {}
vtk_points = vtk.vtkPoints()
index_of = []
for _ in range(n):
    node = int(tokens[pos])
    xyz = tuple(float(t) for t in tokens[pos + 1:pos + 4])
    pos += 4
    if node not in ids:
        ids[node] = vtk_points.InsertNextPoint(*xyz)
    index_of.append(ids[node])
assert tokens[pos] == "triangles"
m = int(tokens[pos + 1])
pos += 2
cells = vtk.vtkCellArray()
for _ in range(m):
    a, b, c = (index_of[int(t)] for t in tokens[pos:pos + 3])
    pos += 3
    tri = vtk.vtkTriangle()
    tri.GetPointIds().SetId(0, a)
    tri.GetPointIds().SetId(1, b)
    tri.GetPointIds().SetId(2, c)
    cells.InsertNextCell(tri)
poly = vtk.vtkPolyData()
poly.SetPoints(vtk_points)
poly.SetPolys(cells)

edges = vtk.vtkFeatureEdges()
edges.SetInputData(poly)
edges.BoundaryEdgesOn()
edges.FeatureEdgesOff()
edges.NonManifoldEdgesOff()
edges.ManifoldEdgesOff()
edges.Update()
out = edges.GetOutput()
total = 0.0
lines = out.GetLines()
lines.InitTraversal()
idl = vtk.vtkIdList()
count = 0
while lines.GetNextCell(idl):
    for k in range(idl.GetNumberOfIds() - 1):
        p = out.GetPoint(idl.GetId(k))
        q = out.GetPoint(idl.GetId(k + 1))
        total += math.dist(p, q)
        count += 1
print(count, repr(total))
