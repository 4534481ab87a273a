#!/usr/bin/python3
"""Reads a structured CGNS file with VTK's vtkCGNSReader and prints, as JSON,
one object per structured zone in reading order: its dimensions and, per
node, X, Y, Z and every point array (a vector that the reader made of fields
named with X, Y and Z after a common stem goes back to those three names)."""

import json
import sys

import vtk

reader = vtk.vtkCGNSReader()
reader.SetFileName(sys.argv[1])
reader.UpdateInformation()
reader.EnableAllBases()
reader.EnableAllPointArrays()
reader.Update()
zones = []
iterator = reader.GetOutput().NewIterator()
iterator.InitTraversal()
while not iterator.IsDoneWithTraversal():
    grid = iterator.GetCurrentDataObject()
    if grid.IsA('vtkStructuredGrid'):
        count = grid.GetNumberOfPoints()
        values = {'X': [], 'Y': [], 'Z': []}
        for n in range(count):
            point = grid.GetPoint(n)
            for axis, name in enumerate(('X', 'Y', 'Z')):
                values[name].append(point[axis])
        data = grid.GetPointData()
        for a in range(data.GetNumberOfArrays()):
            array = data.GetArray(a)
            if array.GetNumberOfComponents() == 1:
                values[array.GetName()] = [array.GetValue(n) for n in range(count)]
            elif array.GetNumberOfComponents() == 3:
                for c, axis in enumerate('XYZ'):
                    values[array.GetName() + axis] = [array.GetComponent(n, c) for n in range(count)]
        zones.append({'dims': list(grid.GetDimensions()), 'values': values})
    iterator.GoToNextItem()
print(json.dumps(zones))
