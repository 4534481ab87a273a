#!/usr/bin/python3
"""Prints, as JSON, what VTK's CGNS reader sees in the pieces of a
partitioned unstructured result, in the order given: the coordinates of
every vertex (x, y, z per vertex, pieces one after the other) and the
values of the named vertex field at them."""

import json
import sys

import vtk

field = sys.argv[1]
points = []
values = []
for path in sys.argv[2:]:
    reader = vtk.vtkCGNSReader()
    reader.SetFileName(path)
    reader.UpdateInformation()
    reader.EnableAllPointArrays()
    reader.Update()
    it = reader.GetOutput().NewIterator()
    it.InitTraversal()
    while not it.IsDoneWithTraversal():
        block = it.GetCurrentDataObject()
        it.GoToNextItem()
        if not block.IsA('vtkUnstructuredGrid'):
            continue
        for p in range(block.GetNumberOfPoints()):
            points.extend(block.GetPoint(p))
        array = block.GetPointData().GetArray(field)
        values.extend(array.GetValue(p) for p in range(block.GetNumberOfPoints()))
        break
print(json.dumps({'points': points, 'values': values}))
