#!/usr/bin/python3
"""Prints, as JSON, the cell-centred fields of each structured zone of a CGNS
file averaged to the vertices by VTK (vtkCellDataToPointData), at a few point
indices: per zone the dimensions, the sample indices and, per field name
(vector fields split into their X, Y and Z names), the values there."""

import json
import sys

import vtk

reader = vtk.vtkCGNSReader()
reader.SetFileName(sys.argv[1])
reader.UpdateInformation()
reader.EnableAllCellArrays()
reader.Update()
zones = []
it = reader.GetOutput().NewIterator()
it.InitTraversal()
while not it.IsDoneWithTraversal():
    block = it.GetCurrentDataObject()
    it.GoToNextItem()
    if not block.IsA('vtkStructuredGrid'):
        continue
    c2p = vtk.vtkCellDataToPointData()
    c2p.SetInputData(block)
    c2p.Update()
    pd = c2p.GetOutput().GetPointData()
    n = block.GetNumberOfPoints()
    samples = sorted({0, 1, n // 3, n // 2, n - 1})
    fields = {}
    for a in range(pd.GetNumberOfArrays()):
        array = pd.GetArray(a)
        name = pd.GetArrayName(a)
        comps = array.GetNumberOfComponents()
        for c in range(comps):
            key = name if comps == 1 else name + 'XYZ'[c]
            fields[key] = [array.GetComponent(s, c) for s in samples]
    zones.append({'dims': list(block.GetDimensions()), 'samples': samples, 'fields': fields})
print(json.dumps(zones))
