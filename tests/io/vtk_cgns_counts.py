"""Prints the vertex and volume-cell counts VTK's CGNS reader sees in the
first zone of a CGNS file, as "points cells"."""
import sys

import vtk

reader = vtk.vtkCGNSReader()
reader.SetFileName(sys.argv[1])
reader.UpdateInformation()
reader.EnableAllBases()
reader.Update()
it = reader.GetOutput().NewIterator()
it.InitTraversal()
while not it.IsDoneWithTraversal():
    block = it.GetCurrentDataObject()
    if block is not None and block.GetNumberOfCells() > 0:
        print(block.GetNumberOfPoints(), block.GetNumberOfCells())
        break
    it.GoToNextItem()
