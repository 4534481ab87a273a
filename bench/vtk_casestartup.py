#!/usr/bin/python3
"""VTK 9's side of bench/compare_casestartup.py: reads a Plot3D grid file and
its Q file with vtkMultiBlockPLOT3DReader (multi-block C binary, doubles,
no iblank), extracts the block's outer surface and renders it off screen in a
window of the main window's first view size, then prints "first frame".
Arguments: GRID Q WIDTH HEIGHT."""

import sys

import vtk


def main():
    grid, q, width, height = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    reader = vtk.vtkMultiBlockPLOT3DReader()
    reader.SetXYZFileName(grid)
    reader.SetQFileName(q)
    reader.BinaryFileOn()
    reader.MultiGridOn()
    reader.HasByteCountOff()
    reader.IBlankingOff()
    reader.DoublePrecisionOn()
    reader.SetByteOrderToLittleEndian()
    surface = vtk.vtkCompositeDataGeometryFilter()
    surface.SetInputConnection(reader.GetOutputPort())
    mapper = vtk.vtkPolyDataMapper()
    mapper.SetInputConnection(surface.GetOutputPort())
    mapper.ScalarVisibilityOff()
    actor = vtk.vtkActor()
    actor.SetMapper(mapper)
    renderer = vtk.vtkRenderer()
    renderer.AddActor(actor)
    renderer.SetBackground(0.2, 0.2, 0.3)
    window = vtk.vtkRenderWindow()
    window.SetOffScreenRendering(1)
    window.SetMultiSamples(4)
    window.SetSize(width, height)
    window.AddRenderer(renderer)
    renderer.ResetCamera()
    window.Render()
    if surface.GetOutput().GetNumberOfPoints() == 0:
        sys.exit("vtk_casestartup.py: the block has no surface")
    print("first frame", flush=True)


if __name__ == "__main__":
    main()
