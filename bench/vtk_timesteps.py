#!/usr/bin/python3
"""VTK 9's side of bench_timedock: steps through a Plot3D Q series on one
grid as a viewer does, each step reading the level (grid and Q file, the
only way vtkMultiBlockPLOT3DReader reads a Q file), extracting the block's
outer faces, colouring them by density and rendering them offscreen in a
W x H window. Arguments: GRID W H Q1 [Q2 ...]. The files are single-block
C binaries of doubles, little-endian. Prints JSON {"steps": [seconds per
step], "cells": faces drawn, "check": the sum of each step's first density}."""

import json
import sys
import time

import vtk

from vtk_isodock import offscreen_window
from vtk_steps import plot3d_reader


def main():
    grid, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    series = sys.argv[4:]
    reader = plot3d_reader(grid, series[0])
    block = vtk.vtkCompositeDataGeometryFilter()
    block.SetInputConnection(reader.GetOutputPort())
    surface = vtk.vtkDataSetSurfaceFilter()
    surface.SetInputConnection(block.GetOutputPort())
    mapper = vtk.vtkPolyDataMapper()
    mapper.SetInputConnection(surface.GetOutputPort())
    mapper.SetScalarModeToUsePointFieldData()
    mapper.SelectColorArray('Density')
    mapper.SetScalarRange(0.8, 1.2)
    window, renderer = offscreen_window(mapper, width, height)
    renderer.GetActiveCamera().Elevation(30)
    renderer.GetActiveCamera().Azimuth(30)
    steps = []
    check = 0.0
    for path in series:
        start = time.perf_counter()
        reader.SetQFileName(path)
        reader.Modified()
        if not steps:
            renderer.ResetCamera()
        window.Render()
        window.WaitForCompletion()
        steps.append(time.perf_counter() - start)
        density = surface.GetOutput().GetPointData().GetArray('Density')
        check += density.GetValue(0)
    print(json.dumps({'steps': steps, 'cells': surface.GetOutput().GetNumberOfCells(), 'check': check}))
    window.Finalize()


if __name__ == '__main__':
    main()
