#!/usr/bin/python3
# Iso-surface of the distance field |x - c| on a uniform grid by VTK's
# marching cubes; prints its surface area and enclosed volume.
# Arguments: points per side, spacing, origin (one value for all axes),
# centre x y z, radius.
import sys

import numpy
import vtk
from vtk.util import numpy_support

n = int(sys.argv[1])
h = float(sys.argv[2])
o = float(sys.argv[3])
cx, cy, cz = (float(v) for v in sys.argv[4:7])
r = float(sys.argv[7])

axis = o + h * numpy.arange(n, dtype=numpy.float64)
# VTK images run x fastest.
z, y, x = numpy.meshgrid(axis, axis, axis, indexing="ij")
values = numpy.sqrt((x - cx) ** 2 + (y - cy) ** 2 + (z - cz) ** 2).ravel()

image = vtk.vtkImageData()
image.SetDimensions(n, n, n)
image.SetSpacing(h, h, h)
image.SetOrigin(o, o, o)
image.GetPointData().SetScalars(numpy_support.numpy_to_vtk(values, deep=True))

mc = vtk.vtkMarchingCubes()
mc.SetInputData(image)
mc.SetValue(0, r)
mc.ComputeNormalsOff()
mc.ComputeGradientsOff()
mc.Update()

mass = vtk.vtkMassProperties()
mass.SetInputConnection(mc.GetOutputPort())
mass.Update()
print("%.17g %.17g %d" % (mass.GetSurfaceArea(), mass.GetVolume(), mc.GetOutput().GetNumberOfCells()))
