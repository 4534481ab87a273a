#!/usr/bin/python3
"""Cuts the K-max face of a one-block Plot3D grid with one vtkCutter of
several parallel planes, as the force distribution filter's segment display
does with its plane intersectors.

vtk_face_cutter.py GRID M00 ... M33 NX NY NZ V0 V1 ... VN
    GRID is read by vtkMultiBlockPLOT3DReader (format detected), its points
    moved by the row-major 4x4 matrix, its K-max face taken
    (vtkExtractGrid, vtkDataSetSurfaceFilter) and cut by the planes
    n.x = V_k (vtkPlane through the origin, vtkCutter values; n as given).
    Prints {"points": [[x, y, z], ...]}, the cut's points.
"""

import json
import sys

import vtk


def main():
    path = sys.argv[1]
    matrix = [float(v) for v in sys.argv[2:18]]
    normal = [float(v) for v in sys.argv[18:21]]
    values = [float(v) for v in sys.argv[21:]]

    reader = vtk.vtkMultiBlockPLOT3DReader()
    reader.SetXYZFileName(path)
    reader.AutoDetectFormatOn()
    reader.Update()
    grid = reader.GetOutput().GetBlock(0)
    ni, nj, nk = grid.GetDimensions()

    transform = vtk.vtkTransform()
    transform.SetMatrix(matrix)
    moved = vtk.vtkTransformFilter()
    moved.SetInputData(grid)
    moved.SetTransform(transform)
    moved.SetOutputPointsPrecision(vtk.vtkAlgorithm.DOUBLE_PRECISION)
    extract = vtk.vtkExtractGrid()
    extract.SetInputConnection(moved.GetOutputPort())
    extract.SetVOI(0, ni - 1, 0, nj - 1, nk - 1, nk - 1)
    surface = vtk.vtkDataSetSurfaceFilter()
    surface.SetInputConnection(extract.GetOutputPort())

    plane = vtk.vtkPlane()
    plane.SetOrigin(0, 0, 0)
    plane.SetNormal(*normal)
    cutter = vtk.vtkCutter()
    cutter.SetInputConnection(surface.GetOutputPort())
    cutter.SetCutFunction(plane)
    for k, value in enumerate(values):
        cutter.SetValue(k, value)
    cutter.Update()
    out = cutter.GetOutput()
    print(json.dumps({'points': [list(out.GetPoint(p)) for p in range(out.GetNumberOfPoints())]}))


if __name__ == '__main__':
    main()
