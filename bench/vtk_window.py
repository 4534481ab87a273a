#!/usr/bin/python3
"""VTK's side of compare_window.py's sweep: the curved block of a
single-block C binary Plot3D grid file (doubles) cut by a kept
vtkPlaneCutter (its sphere tree built by a first, untimed frame) with the
plane of the given normal at each given offset (the points x with
unit(n) . x = offset), drawn in a render window on the screen at the given
size. Each offset is timed from setting the plane to the rendered frame,
then again split into the cut (the cutter's update), the render of the new
output (preparation, upload and draw) and the draw alone (the same frame
rendered again). Prints one JSON object of medians.

    vtk_window.py GRID WIDTH HEIGHT NX NY NZ OFFSET...
"""

import json
import math
import statistics
import sys
import time

import vtk

from vtk_isodock import read_block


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
    cutter = vtk.vtkPlaneCutter()
    cutter.SetInputData(block)
    cutter.SetPlane(plane)
    # The cutter's output is one partition per thread's piece; the mapper
    # draws the merged polygons.
    merge = vtk.vtkCompositeDataGeometryFilter()
    merge.SetInputConnection(cutter.GetOutputPort())
    mapper = vtk.vtkPolyDataMapper()
    mapper.SetInputConnection(merge.GetOutputPort())
    actor = vtk.vtkActor()
    actor.SetMapper(mapper)
    renderer = vtk.vtkRenderer()
    renderer.AddActor(actor)
    window = vtk.vtkRenderWindow()
    window.SetSize(width, height)
    window.AddRenderer(renderer)
    plane.SetOrigin(*[c * offsets[0] for c in unit])
    window.Render()
    renderer.ResetCamera()
    window.Render()

    def move(offset):
        plane.SetOrigin(*[c * offset for c in unit])

    whole = []
    for offset in offsets:
        start = time.perf_counter()
        move(offset)
        window.Render()
        whole.append(time.perf_counter() - start)
    cut, render, draw = [], [], []
    for offset in reversed(offsets):
        start = time.perf_counter()
        move(offset)
        merge.Update()
        cut.append(time.perf_counter() - start)
        start = time.perf_counter()
        window.Render()
        render.append(time.perf_counter() - start)
        start = time.perf_counter()
        renderer.Modified()
        window.Render()
        draw.append(time.perf_counter() - start)
    print(json.dumps({'tick': statistics.median(whole), 'cut': statistics.median(cut),
                      'render': statistics.median(render), 'draw': statistics.median(draw),
                      'points': merge.GetOutput().GetNumberOfPoints(),
                      'threads': vtk.vtkSMPTools().GetEstimatedNumberOfThreads()}))


if __name__ == '__main__':
    main()
