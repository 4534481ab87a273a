#!/usr/bin/python3
"""The VTK side of the boundary-condition sweep benchmark: reads the faces
of a legacy VTK polydata file, then for each of the planes given in a JSON
file computes the range of n.p over the faces' points (numpy on VTK's
point array) and cuts the faces with vtkCutter at the plane offset the
sweep places inside that range. Prints JSON: "first" (reading and the
first sweep, seconds), "warm" (the best of three further sweeps), and
"lengths" (the cut's total line length at the sweep positions listed as
"check")."""

import json
import sys
import time

import numpy
import vtk
from vtk.util import numpy_support

with open(sys.argv[2]) as spec_file:
    spec = json.load(spec_file)
normals = [numpy.array(n, dtype=float) for n in spec['normals']]
count = len(normals)


def sweep(faces, points, keep):
    kept = {}
    for k, n in enumerate(normals):
        offsets = points @ n
        low, high = offsets.min(), offsets.max()
        d = low + (high - low) * (k + 0.5) / count
        plane = vtk.vtkPlane()
        plane.SetNormal(*n)
        plane.SetOrigin(*(n * d / n.dot(n)))
        cutter = vtk.vtkCutter()
        cutter.SetCutFunction(plane)
        cutter.SetInputData(faces)
        cutter.Update()
        if k in keep:
            kept[k] = cutter.GetOutput()
    return kept


def length(lines):
    xyz = numpy_support.vtk_to_numpy(lines.GetPoints().GetData())
    cells = numpy_support.vtk_to_numpy(lines.GetLines().GetConnectivityArray())
    return float(numpy.linalg.norm(xyz[cells[1::2]] - xyz[cells[0::2]], axis=1).sum())


start = time.perf_counter()
reader = vtk.vtkPolyDataReader()
reader.SetFileName(sys.argv[1])
reader.Update()
faces = reader.GetOutput()
points = numpy_support.vtk_to_numpy(faces.GetPoints().GetData())
kept = sweep(faces, points, set(spec['check']))
first = time.perf_counter() - start
warm = None
for _ in range(3):
    start = time.perf_counter()
    sweep(faces, points, set())
    elapsed = time.perf_counter() - start
    warm = elapsed if warm is None else min(warm, elapsed)
print(json.dumps({'first': first, 'warm': warm, 'faces': faces.GetNumberOfCells(),
                  'lengths': [length(kept[k]) for k in spec['check']]}))
