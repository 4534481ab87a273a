#!/usr/bin/python3
"""Reads a Plot3D grid file and its Q file with VTK's vtkMultiBlockPLOT3DReader
(format detected by VTK) and prints, as JSON, the Q header properties of the
first block and, per block, its dimensions and the values X, Y, Z, R, RU, RV,
RW, RE at every node whose index (i + ni*(j + nj*k)) is a multiple of the
stride given third, plus the last node."""

import json
import sys

import vtk

reader = vtk.vtkMultiBlockPLOT3DReader()
reader.SetXYZFileName(sys.argv[1])
reader.SetQFileName(sys.argv[2])
reader.AutoDetectFormatOn()
reader.Update()
stride = int(sys.argv[3])
output = reader.GetOutput()
blocks = []
properties = []
for b in range(output.GetNumberOfBlocks()):
    block = output.GetBlock(b)
    if b == 0:
        array = block.GetFieldData().GetArray('Properties')
        properties = [array.GetValue(n) for n in range(array.GetNumberOfTuples() * array.GetNumberOfComponents())]
    count = block.GetNumberOfPoints()
    nodes = list(range(0, count, stride))
    if nodes[-1] != count - 1:
        nodes.append(count - 1)
    data = block.GetPointData()
    density = data.GetArray('Density')
    momentum = data.GetArray('Momentum')
    energy = data.GetArray('StagnationEnergy')
    values = {name: [] for name in ('X', 'Y', 'Z', 'R', 'RU', 'RV', 'RW', 'RE')}
    for n in nodes:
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
    blocks.append({'dims': list(block.GetDimensions()), 'nodes': nodes, 'values': values})
print(json.dumps({'properties': properties, 'blocks': blocks}))
