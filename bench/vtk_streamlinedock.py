#!/usr/bin/python3
"""VTK's side of bench_streamlinedock: the curved block of a single-block C
binary Plot3D grid file (doubles) with the velocity of its Q file (momentum
over density), vtkStreamTracer from the seeds of the text file (one 'x y z'
a line) with bench_streamlines' settings (RK4, both directions, 0.2 cell
lengths a step, at most 20000 steps), its lines rendered offscreen at the
view's size. Timed from the trace's start to the finished frame: the
process's first trace and render, then the median of WARM more with the
pipeline kept (the file read before any timing). Prints one JSON object.

    vtk_streamlinedock.py GRID Q SEEDS WIDTH HEIGHT WARM
"""

import json
import sys
import time

import numpy
import vtk
from vtk.util import numpy_support

from vtk_isodock import offscreen_window, read_block


def main():
    grid_path, q_path, seeds_path = sys.argv[1:4]
    width, height, warm_runs = int(sys.argv[4]), int(sys.argv[5]), int(sys.argv[6])
    block, count = read_block(grid_path)
    q = numpy.fromfile(q_path, '<f8', 4 * count, offset=16 + 32).reshape(4, count)
    velocity = numpy.ascontiguousarray((q[1:4] / q[0]).T)
    vectors = numpy_support.numpy_to_vtk(velocity, deep=True)
    vectors.SetName('V')
    block.GetPointData().SetVectors(vectors)

    points = vtk.vtkPoints()
    with open(seeds_path) as seeds_file:
        for line in seeds_file:
            if line.strip():
                points.InsertNextPoint(*[float(v) for v in line.split()])
    seeds = vtk.vtkPolyData()
    seeds.SetPoints(points)

    tracer = vtk.vtkStreamTracer()
    tracer.SetInputData(block)
    tracer.SetSourceData(seeds)
    tracer.SetIntegratorTypeToRungeKutta4()
    tracer.SetIntegrationDirectionToBoth()
    tracer.SetIntegrationStepUnit(vtk.vtkStreamTracer.CELL_LENGTH_UNIT)
    tracer.SetInitialIntegrationStep(0.2)
    tracer.SetMaximumNumberOfSteps(20000)
    tracer.SetMaximumPropagation(10.0)
    mapper = vtk.vtkPolyDataMapper()
    mapper.SetInputConnection(tracer.GetOutputPort())
    window, renderer = offscreen_window(mapper, width, height)

    start = time.perf_counter()
    window.Render()
    first = time.perf_counter() - start
    renderer.ResetCamera()
    runs = []
    for _ in range(warm_runs):
        tracer.Modified()
        start = time.perf_counter()
        window.Render()
        runs.append(time.perf_counter() - start)
    runs.sort()
    print(json.dumps({'first': first, 'warm': runs[len(runs) // 2],
                      'points': tracer.GetOutput().GetNumberOfPoints()}))


if __name__ == '__main__':
    main()
