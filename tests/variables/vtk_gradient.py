#!/usr/bin/python3
"""Reads the first block of a Plot3D grid (or the first zone of a structured
CGNS file) with VTK and writes what vtkGradientFilter computes from a
velocity field on it: the 9 velocity derivatives, the vorticity and the
Q-criterion of every point, as little-endian doubles, point by point. The
velocity is the momentum of the Q file given as third argument, or else
u = sin(x) y + z^2, v = x y z, w = cos(y) + x sampled at the points."""

import os
import sys

import numpy as np
import vtk
from vtk.util import numpy_support

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'support'))
import vtkfiles  # noqa: E402

block = vtkfiles.first_block(sys.argv[1], sys.argv[3] if len(sys.argv) > 3 else None)
points = numpy_support.vtk_to_numpy(block.GetPoints().GetData()).astype(np.float64)
x, y, z = points[:, 0], points[:, 1], points[:, 2]
if len(sys.argv) > 3:
    momentum = numpy_support.vtk_to_numpy(block.GetPointData().GetArray("Momentum")).astype(np.float64)
    velocity = momentum.reshape(len(x), 3)
else:
    velocity = np.column_stack((np.sin(x) * y + z * z, x * y * z, np.cos(y) + x))
array = numpy_support.numpy_to_vtk(np.ascontiguousarray(velocity), deep=1)
array.SetName("velocity")
block.GetPointData().AddArray(array)

gradient = vtk.vtkGradientFilter()
gradient.SetInputData(block)
gradient.SetInputArrayToProcess(0, 0, 0, vtk.vtkDataObject.FIELD_ASSOCIATION_POINTS, "velocity")
gradient.SetResultArrayName("gradient")
gradient.ComputeVorticityOn()
gradient.ComputeQCriterionOn()
gradient.Update()
data = gradient.GetOutput().GetPointData()
columns = [numpy_support.vtk_to_numpy(data.GetArray(name)).reshape(len(x), -1)
           for name in ("gradient", "Vorticity", "Q-criterion")]
np.ascontiguousarray(np.hstack(columns), dtype='<f8').tofile(sys.argv[2])
