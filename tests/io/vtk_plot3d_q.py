#!/usr/bin/python3
"""Prints, as JSON, what VTK's Plot3D reader finds in a grid file with its Q
file: per block the dimensions, the five Q variables at a few point indices
with their ranges, and the Q parameters, for comparison with ours."""

import json
import sys

import vtk

reader = vtk.vtkMultiBlockPLOT3DReader()
reader.SetXYZFileName(sys.argv[1])
reader.SetQFileName(sys.argv[2])
reader.AutoDetectFormatOn()
reader.Update()
output = reader.GetOutput()
blocks = []
for b in range(output.GetNumberOfBlocks()):
    block = output.GetBlock(b)
    if block is None:
        continue
    pd = block.GetPointData()
    n = block.GetNumberOfPoints()
    samples = sorted({0, 1, n // 3, n // 2, n - 1})
    slots = []
    for name, comp in (('Density', 0), ('Momentum', 0), ('Momentum', 1), ('Momentum', 2),
                       ('StagnationEnergy', 0)):
        array = pd.GetArray(name)
        slots.append({'values': [array.GetComponent(s, comp) for s in samples],
                      'range': list(array.GetRange(comp))})
    fd = block.GetFieldData()
    props = fd.GetArray('Properties')
    # Mach number, angle of attack, Reynolds number, time.
    params = [props.GetValue(i) for i in range(4)]
    blocks.append({'dims': list(block.GetDimensions()), 'samples': samples, 'slots': slots, 'params': params})
print(json.dumps(blocks))
