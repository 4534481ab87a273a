#!/usr/bin/python3
"""VTK 9's side of bench/compare_casestartup.py: reads a Plot3D grid file
with vtkMultiBlockPLOT3DReader (multi-block C binary, doubles, no iblank),
extracts the block's outer surface and renders it grey off screen in a
window of the main window's first view size, then prints "first frame".
Arguments: GRID WIDTH HEIGHT [Q] (the Q file read as well when given)."""

import sys

# Only the modules the pipeline uses (the whole of `import vtk` costs a
# user's script nothing it needs); the OpenGL module registers the render
# window and mapper implementations.
import vtkmodules.vtkRenderingOpenGL2  # noqa: F401
from vtkmodules.vtkFiltersGeometry import vtkCompositeDataGeometryFilter
from vtkmodules.vtkIOParallel import vtkMultiBlockPLOT3DReader
from vtkmodules.vtkRenderingCore import vtkActor, vtkPolyDataMapper, vtkRenderer, vtkRenderWindow


def main():
    grid, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    reader = vtkMultiBlockPLOT3DReader()
    reader.SetXYZFileName(grid)
    if len(sys.argv) > 4:
        reader.SetQFileName(sys.argv[4])
    reader.BinaryFileOn()
    reader.MultiGridOn()
    reader.HasByteCountOff()
    reader.IBlankingOff()
    reader.DoublePrecisionOn()
    reader.SetByteOrderToLittleEndian()
    surface = vtkCompositeDataGeometryFilter()
    surface.SetInputConnection(reader.GetOutputPort())
    mapper = vtkPolyDataMapper()
    mapper.SetInputConnection(surface.GetOutputPort())
    mapper.ScalarVisibilityOff()
    actor = vtkActor()
    actor.SetMapper(mapper)
    renderer = vtkRenderer()
    renderer.AddActor(actor)
    renderer.SetBackground(0.2, 0.2, 0.3)
    window = vtkRenderWindow()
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
