#!/usr/bin/python3
"""VTK 9's results on a single-block Plot3D grid of cells of edge H (C
binary, little-endian double, no block count) and the density of its Q file,
for comparison with Orvel's:

  vtk_block.py GRID Q H A B C D POINTS OUT

writes to OUT, as little-endian doubles:
  - the cut by the plane A x + B y + C z + D = 0 (vtkCutter) grouped by the
    cell each triangle lies in (its centroid divided by H, rounded down):
    the number of cut cells, then per cell, in I J K order of the cell
    numbers, the cell's i j k, its triangle count, its distinct point count,
    the mean of those points and the area of its triangles;
  - the gradient of the density (vtkGradientFilter) at every 997th point,
    three values each;
  - for each point of POINTS (x y z doubles) the zero-based id of the cell
    vtkStaticCellLocator finds for it, or -1."""

import os
import sys

import numpy as np
import vtk
from vtk.util import numpy_support

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'support'))
import vtkfiles  # noqa: E402

# One thread: the test runs beside others, and the results do not depend on it.
vtk.vtkSMPTools.Initialize(1)

grid_path, q_path = sys.argv[1], sys.argv[2]
h = float(sys.argv[3])
a, b, c, d = (float(v) for v in sys.argv[4:8])
points_path, out_path = sys.argv[8], sys.argv[9]

block = vtkfiles.first_block(grid_path)
# The density as the Q file holds it: after the sizes and the four
# conditions, the first of the five arrays.
count = block.GetNumberOfPoints()
density = np.fromfile(q_path, dtype='<f8', count=count, offset=12 + 32)
array = numpy_support.numpy_to_vtk(density, deep=1)
array.SetName('Density')
block.GetPointData().AddArray(array)

cut = vtkfiles.plane_cut(block, a, b, c, d)
xyz = numpy_support.vtk_to_numpy(cut.GetPoints().GetData()).astype(np.float64)
polys = cut.GetPolys()
offsets = numpy_support.vtk_to_numpy(polys.GetOffsetsArray())
if np.any(np.diff(offsets) != 3):
    sys.exit('the cut is not all triangles')
corners = numpy_support.vtk_to_numpy(polys.GetConnectivityArray()).reshape(-1, 3)
p0, p1, p2 = xyz[corners[:, 0]], xyz[corners[:, 1]], xyz[corners[:, 2]]
areas = 0.5 * np.linalg.norm(np.cross(p1 - p0, p2 - p0), axis=1)
cell = np.floor((p0 + p1 + p2) / 3.0 / h).astype(np.int64)
keys, owner, triangles = np.unique(cell, axis=0, return_inverse=True, return_counts=True)
owner = owner.ravel()
area = np.bincount(owner, weights=areas, minlength=len(keys))
# The distinct points of each cell's triangles.
pairs = np.unique(np.column_stack((np.repeat(owner, 3), corners.ravel())), axis=0)
points = np.bincount(pairs[:, 0], minlength=len(keys))
mean = np.column_stack([np.bincount(pairs[:, 0], weights=xyz[pairs[:, 1], axis], minlength=len(keys))
                        for axis in range(3)]) / points[:, None]
# Sorted by K, then J, then I.
order = np.lexsort((keys[:, 0], keys[:, 1], keys[:, 2]))
rows = np.column_stack((keys, triangles, points, mean, area))[order]

gradient = vtk.vtkGradientFilter()
gradient.SetInputData(block)
gradient.SetInputArrayToProcess(0, 0, 0, vtk.vtkDataObject.FIELD_ASSOCIATION_POINTS, 'Density')
gradient.SetResultArrayName('gradient')
gradient.Update()
derivatives = numpy_support.vtk_to_numpy(gradient.GetOutput().GetPointData().GetArray('gradient'))[::997]

locator = vtk.vtkStaticCellLocator()
locator.SetDataSet(block)
locator.BuildLocator()
cells = [locator.FindCell(p) for p in np.fromfile(points_path, dtype='<f8').reshape(-1, 3)]

with open(out_path, 'wb') as out:
    out.write(np.array([len(rows)], dtype='<f8').tobytes())
    out.write(np.ascontiguousarray(rows, dtype='<f8').tobytes())
    out.write(np.ascontiguousarray(derivatives, dtype='<f8').tobytes())
    out.write(np.array(cells, dtype='<f8').tobytes())
