#!/usr/bin/python3
"""VTK's side of bench_coordinatedock: the curved block of a single-block C
binary Plot3D grid file (doubles) cut by vtkCutter with a plane of the given
normal at each given offset (the points x with unit(n) . x = offset) and
rendered offscreen at the view's size, each offset timed from setting the
plane to the finished frame (the file is read and the pipeline built before
the timing). Prints one JSON object: the seconds and cut point count of
every offset.

    vtk_coordinatedock.py GRID WIDTH HEIGHT NX NY NZ OFFSET...
"""

import json
import math
import sys
import time

import vtk

from vtk_isodock import offscreen_window, read_block


def main():
    grid_path = sys.argv[1]
    width, height = int(sys.argv[2]), int(sys.argv[3])
    normal = [float(v) for v in sys.argv[4:7]]
    offsets = [float(v) for v in sys.argv[7:]]
    length = math.sqrt(sum(c * c for c in normal))
    unit = [c / length for c in normal]
    block, _ = read_block(grid_path)

    plane = vtk.vtkPlane()
    plane.SetNormal(*unit)
    cutter = vtk.vtkCutter()
    cutter.SetInputData(block)
    cutter.SetCutFunction(plane)
    mapper = vtk.vtkPolyDataMapper()
    mapper.SetInputConnection(cutter.GetOutputPort())
    window, renderer = offscreen_window(mapper, width, height)
    plane.SetOrigin(*[c * offsets[0] for c in unit])
    window.Render()   # the first frame builds the pipeline; not timed
    renderer.ResetCamera()

    steps, cut = [], []
    for offset in offsets:
        start = time.perf_counter()
        plane.SetOrigin(*[c * offset for c in unit])
        window.Render()
        steps.append(time.perf_counter() - start)
        cut.append(cutter.GetOutput().GetNumberOfPoints())
    print(json.dumps({'steps': steps, 'points': cut}))


if __name__ == '__main__':
    main()
