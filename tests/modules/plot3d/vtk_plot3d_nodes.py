#!/usr/bin/python3
"""Reads a Plot3D grid file and its Q file with VTK's vtkMultiBlockPLOT3DReader
(format detected by VTK) and prints, as JSON, for the nodes of the first
block named by the third argument ("i,j,k;i,j,k;..." with 1-based indices):
the grid size and per node X, Y, Z, R, RU, RV, RW, RE, and the arc length
along the nodes in their order, the cumulative sum of the straight distances
between consecutive nodes (numpy)."""

import json
import sys

import numpy
import vtk

reader = vtk.vtkMultiBlockPLOT3DReader()
reader.SetXYZFileName(sys.argv[1])
reader.SetQFileName(sys.argv[2])
reader.AutoDetectFormatOn()
reader.Update()
block = reader.GetOutput().GetBlock(0)
ni, nj, nk = block.GetDimensions()
data = block.GetPointData()
density = data.GetArray('Density')
momentum = data.GetArray('Momentum')
energy = data.GetArray('StagnationEnergy')
values = {name: [] for name in ('X', 'Y', 'Z', 'R', 'RU', 'RV', 'RW', 'RE')}
for triple in sys.argv[3].split(';'):
    i, j, k = (int(v) for v in triple.split(','))
    n = (i - 1) + ni * ((j - 1) + nj * (k - 1))
    point = block.GetPoint(n)
    values['X'].append(point[0])
    values['Y'].append(point[1])
    values['Z'].append(point[2])
    values['R'].append(density.GetValue(n))
    m = momentum.GetTuple3(n)
    values['RU'].append(m[0])
    values['RV'].append(m[1])
    values['RW'].append(m[2])
    values['RE'].append(energy.GetValue(n))
points = numpy.column_stack([values['X'], values['Y'], values['Z']])
steps = numpy.linalg.norm(numpy.diff(points, axis=0), axis=1)
arc = numpy.concatenate([[0.0], numpy.cumsum(steps)])
print(json.dumps({'dims': [ni, nj, nk], 'values': values, 'arc': arc.tolist()}))
