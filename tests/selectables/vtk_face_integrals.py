#!/usr/bin/python3
"""Area and surface integrals over block faces with VTK, for comparison with
the flux and force integration filters.

vtk_face_integrals.py GRID SPEC
    GRID is a single-block little-endian C binary Plot3D grid in double
    precision (.xyz). SPEC is a JSON object:
      "faces":   [[D, N], ...]  node layer N (1-based) of direction D (0 I,
                 1 J, 2 K); each quad (i, k), (i+1, k), (i+1, k+1), (i, k+1)
                 over the layer's other two directions in cyclic order
                 (D+1, D+2) is split into (P0, P1, P2) and (P0, P2, P3)
      "scalar":  [A, GX, GY, GZ]  S = A + G.x at the (moved) points
      "matrix":  optional row-major 4x4 matrix applied to the points first
      "outward": true to orient the cell normals of the closed surface the
                 faces make outward (vtkPolyDataNormals, auto-orient), false
                 to keep the normals of the vertex order
    The faces' points are merged (vtkCleanPolyData), vtkPolyDataNormals
    orders the triangles' vertices (outward, or as given), the unit normal
    of each triangle follows its vertex order (in double precision: the
    filter's own normals are single precision), S at the cells comes from
    vtkPointDataToCellData, and vtkIntegrateAttributes integrates S (point
    data) and S n (cell data).
    Prints {"area": A, "integralS": I, "normalIntegral": [X, Y, Z]}.
"""

import json
import struct
import sys

import numpy
import vtk
from vtk.util import numpy_support


def read_points(path):
    with open(path, 'rb') as f:
        data = f.read()
    _, ni, nj, nk = struct.unpack_from('<4i', data, 0)
    n = ni * nj * nk
    xyz = numpy.frombuffer(data, dtype='<f8', count=3 * n, offset=16).reshape(3, nk, nj, ni)
    return numpy.moveaxis(xyz, 0, -1), (ni, nj, nk)


def main():
    points, dims = read_points(sys.argv[1])
    spec = json.loads(sys.argv[2])
    if spec.get('matrix'):
        m = numpy.array(spec['matrix'], dtype=numpy.float64).reshape(4, 4)
        points = points @ m[:3, :3].T + m[:3, 3]

    coordinates = []
    triangles = []

    def node(ijk):
        return points[ijk[2] - 1, ijk[1] - 1, ijk[0] - 1]

    for d, layer in spec['faces']:
        e1, e2 = (d + 1) % 3, (d + 2) % 3
        for a in range(1, dims[e1]):
            for b in range(1, dims[e2]):
                corners = []
                for da, db in ((0, 0), (1, 0), (1, 1), (0, 1)):
                    ijk = [0, 0, 0]
                    ijk[d], ijk[e1], ijk[e2] = layer, a + da, b + db
                    corners.append(len(coordinates))
                    coordinates.append(node(ijk))
                triangles.append((corners[0], corners[1], corners[2]))
                triangles.append((corners[0], corners[2], corners[3]))

    xyz = numpy.ascontiguousarray(numpy.array(coordinates, dtype=numpy.float64))
    vtk_points = vtk.vtkPoints()
    vtk_points.SetDataTypeToDouble()
    vtk_points.SetData(numpy_support.numpy_to_vtk(xyz, deep=1))
    cells = vtk.vtkCellArray()
    for t in triangles:
        cells.InsertNextCell(3, t)
    surface = vtk.vtkPolyData()
    surface.SetPoints(vtk_points)
    surface.SetPolys(cells)
    a0, gx, gy, gz = spec['scalar']
    s = numpy_support.numpy_to_vtk(numpy.ascontiguousarray(a0 + xyz @ numpy.array([gx, gy, gz])), deep=1)
    s.SetName('S')
    surface.GetPointData().AddArray(s)

    clean = vtk.vtkCleanPolyData()
    clean.SetInputData(surface)
    clean.SetTolerance(0.0)
    clean.PointMergingOn()
    clean.SetOutputPointsPrecision(vtk.vtkAlgorithm.DOUBLE_PRECISION)
    normals = vtk.vtkPolyDataNormals()
    normals.SetInputConnection(clean.GetOutputPort())
    normals.ComputeCellNormalsOn()
    normals.ComputePointNormalsOff()
    normals.SplittingOff()
    normals.SetOutputPointsPrecision(vtk.vtkAlgorithm.DOUBLE_PRECISION)
    outward = bool(spec.get('outward'))
    normals.SetConsistency(outward)
    normals.SetAutoOrientNormals(outward)
    at_cells = vtk.vtkPointDataToCellData()
    at_cells.SetInputConnection(normals.GetOutputPort())
    at_cells.PassPointDataOn()
    at_cells.Update()
    out = at_cells.GetOutput()

    corners = numpy_support.vtk_to_numpy(out.GetPolys().GetData()).reshape(-1, 4)[:, 1:]
    at = numpy_support.vtk_to_numpy(out.GetPoints().GetData()).astype(numpy.float64)
    n = numpy.cross(at[corners[:, 1]] - at[corners[:, 0]], at[corners[:, 2]] - at[corners[:, 0]])
    n /= numpy.linalg.norm(n, axis=1)[:, None]
    s_cells = numpy_support.vtk_to_numpy(out.GetCellData().GetArray('S')).astype(numpy.float64)
    sn = numpy_support.numpy_to_vtk(numpy.ascontiguousarray(n * s_cells[:, None]), deep=1)
    sn.SetName('Sn')
    out.GetCellData().AddArray(sn)

    integrate = vtk.vtkIntegrateAttributes()
    integrate.SetInputData(out)
    integrate.Update()
    result = integrate.GetOutput()
    integral = result.GetCellData().GetArray('Sn')
    print(json.dumps({
        'area': result.GetCellData().GetArray('Area').GetValue(0),
        'integralS': result.GetPointData().GetArray('S').GetValue(0),
        'normalIntegral': [integral.GetComponent(0, c) for c in range(3)],
    }))


main()
