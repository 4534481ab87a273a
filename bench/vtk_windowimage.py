#!/usr/bin/python3
"""Times VTK 9 making video frames of the face of bench_drawerimage (N x N
nodes, as vtk_surface.py builds it) offscreen: a W x H window turned by one
degree per frame and captured by vtkWindowToImageFilter at scale 2 (a
2W x 2H image, VTK's tiled high-resolution capture), and, for comparison, a
2W x 2H window captured at scale 1. Arguments: N W H FRAMES. Prints JSON
{"scale2": frames per second, "direct": frames per second}."""

import json
import sys
import time

import vtk

from vtk_drawer import face_window
from vtk_surface import face


def frames_per_second(grid, n, width, height, scale, frames):
    window, camera = face_window(grid, width, height, background=(20 / 255.0, 20 / 255.0, 20 / 255.0),
                                 extent=0.001 * (n - 1))
    window.Render()
    capture = vtk.vtkWindowToImageFilter()
    capture.SetInput(window)
    capture.SetScale(scale)
    capture.ReadFrontBufferOff()
    capture.Update()
    start = time.perf_counter()
    for step in range(frames):
        camera.Azimuth(1 if step % 2 else -1)
        window.Render()
        capture.Modified()
        capture.Update()
    seconds = time.perf_counter() - start
    dims = capture.GetOutput().GetDimensions()
    if dims[0] != width * scale or dims[1] != height * scale:
        sys.exit("captured %s" % (dims,))
    window.Finalize()
    return frames / seconds


def main():
    n, width, height, frames = (int(a) for a in sys.argv[1:5])
    grid, _ = face(n)
    print(json.dumps({
        "scale2": frames_per_second(grid, n, width, height, 2, frames),
        "direct": frames_per_second(grid, n, 2 * width, 2 * height, 1, frames),
    }))


if __name__ == "__main__":
    main()
