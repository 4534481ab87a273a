#!/usr/bin/python3
"""VTK's side of bench_streamlinedock's animation tick: the streamlines of
the text file (one 'x y z' a line, a blank line between streamlines) as
polylines, and as tubes (vtkTubeFilter, 6 sides as the animated tubes, radius RADIUS), each
rendered offscreen at the view's size FRAMES times with the camera turned a
little between frames, so that every frame draws anew. Prints one JSON
object with the median frame times in seconds ('lines', 'tubes') and the
point count.

    vtk_streamlineanim.py LINES WIDTH HEIGHT FRAMES RADIUS
"""

import json
import statistics
import sys
import time

import vtk

from vtk_isodock import offscreen_window


def read_lines(path):
    points = vtk.vtkPoints()
    cells = vtk.vtkCellArray()
    current = []
    with open(path) as lines_file:
        for line in list(lines_file) + ['']:
            if line.strip():
                current.append(points.InsertNextPoint(*[float(v) for v in line.split()]))
            elif current:
                cells.InsertNextCell(len(current), current)
                current = []
    poly = vtk.vtkPolyData()
    poly.SetPoints(points)
    poly.SetLines(cells)
    return poly


def frames(mapper, width, height, count):
    window, renderer = offscreen_window(mapper, width, height)
    window.Render()   # the pipeline built: not timed
    renderer.ResetCamera()
    times = []
    for _ in range(count):
        renderer.GetActiveCamera().Azimuth(0.5)
        start = time.perf_counter()
        window.Render()
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def main():
    path = sys.argv[1]
    width, height, count = int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
    radius = float(sys.argv[5])
    poly = read_lines(path)
    tubes = vtk.vtkTubeFilter()
    tubes.SetInputData(poly)
    tubes.SetNumberOfSides(6)
    tubes.SetRadius(radius)
    lines_mapper = vtk.vtkPolyDataMapper()
    lines_mapper.SetInputData(poly)
    tubes_mapper = vtk.vtkPolyDataMapper()
    tubes_mapper.SetInputConnection(tubes.GetOutputPort())
    print(json.dumps({'lines': frames(lines_mapper, width, height, count),
                      'tubes': frames(tubes_mapper, width, height, count), 'points': poly.GetNumberOfPoints()}))


if __name__ == '__main__':
    main()
