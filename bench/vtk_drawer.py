#!/usr/bin/python3
"""Times VTK 9 drawing the face of bench_opengldrawer offscreen (N x N nodes,
x = 0.001 (i - 1), y = 0.001 (j - 1), z = 0.02 sin(0.01 i) cos(0.01 j)) in a
SIZE x SIZE window, with one actor and with 512 actors placed as the 512
copies of the benchmark (most outside the view): a camera-only render (the
camera turns by one degree) and a data render (the geometry is rebuilt and
drawn). Arguments: N SIZE. Prints four lines of seconds (best of five):
camera 1, camera 512, data 1, data 512."""

import sys
import time

import vtk

from vtk_surface import face


def face_window(grid, width, height, copies=1, background=None, extent=1.0):
    """An offscreen WIDTH x HEIGHT window showing the face shaded (copies
    placed as the benchmark's), seen from above through a parallel camera
    fitted to a face of EXTENT x EXTENT. Returns the window and the camera."""
    window = vtk.vtkRenderWindow()
    window.SetOffScreenRendering(1)
    window.SetSize(width, height)
    renderer = vtk.vtkRenderer()
    if background is not None:
        renderer.SetBackground(*background)
    window.AddRenderer(renderer)
    surface = vtk.vtkStructuredGridGeometryFilter()
    surface.SetInputData(grid)
    normals = vtk.vtkPolyDataNormals()
    normals.SetInputConnection(surface.GetOutputPort())
    mapper = vtk.vtkPolyDataMapper()
    mapper.SetInputConnection(normals.GetOutputPort())
    mapper.ScalarVisibilityOff()
    for c in range(copies):
        actor = vtk.vtkActor()
        actor.SetMapper(mapper)
        actor.SetPosition(1.5 * (c % 8), 1.5 * ((c // 8) % 8), 1.5 * (c // 64))
        renderer.AddActor(actor)
    camera = renderer.GetActiveCamera()
    camera.ParallelProjectionOn()
    camera.SetFocalPoint(0.5 * extent, 0.5 * extent, 0)
    camera.SetPosition(0.5 * extent, 0.5 * extent, 10)
    camera.SetParallelScale(0.55 * extent)
    renderer.ResetCameraClippingRange()
    return window, camera


def times(grid, size, copies):
    window, camera = face_window(grid, size, size, copies)
    window.Render()
    camera_best = data_best = None
    for step in range(5):
        start = time.perf_counter()
        camera.Azimuth(1 if step % 2 else -1)
        window.Render()
        seconds = time.perf_counter() - start
        camera_best = seconds if camera_best is None else min(camera_best, seconds)
    for _ in range(5):
        start = time.perf_counter()
        grid.Modified()
        window.Render()
        seconds = time.perf_counter() - start
        data_best = seconds if data_best is None else min(data_best, seconds)
    window.Finalize()
    return camera_best, data_best


def main():
    n, size = int(sys.argv[1]), int(sys.argv[2])
    grid, _ = face(n)
    one = times(grid, size, 1)
    many = times(grid, size, 512)
    for value in (one[0], many[0], one[1], many[1]):
        print('%.6f' % value)


if __name__ == '__main__':
    main()
