"""What the VTK cross-check scripts of the tests share: the first block of a
Plot3D or CGNS file as VTK 9 reads it, and a cut of a block by the plane
a x + b y + c z + d = 0 with vtkCutter."""

import vtk


def blocks(data):
    """The leaf data sets of a (nested) multiblock data set, in order."""
    if isinstance(data, vtk.vtkMultiBlockDataSet):
        for b in range(data.GetNumberOfBlocks()):
            yield from blocks(data.GetBlock(b))
    elif data is not None:
        yield data


def first_block(path, q_path=None):
    """The first block with cells of a Plot3D grid file (format detected,
    with the Q file's arrays when one is given) or of a CGNS file."""
    if path.endswith('.cgns'):
        reader = vtk.vtkCGNSReader()
        reader.SetFileName(path)
        reader.UpdateInformation()
        reader.EnableAllBases()
    else:
        reader = vtk.vtkMultiBlockPLOT3DReader()
        reader.SetXYZFileName(path)
        if q_path:
            reader.SetQFileName(q_path)
        reader.AutoDetectFormatOn()
    reader.Update()
    return next(b for b in blocks(reader.GetOutput()) if b.GetNumberOfCells() > 0)


def plane_cut(block, a, b, c, d):
    """vtkCutter's cut of the block by the plane, as a vtkPolyData."""
    plane = vtk.vtkPlane()
    n2 = a * a + b * b + c * c
    plane.SetNormal(a, b, c)
    plane.SetOrigin(-d * a / n2, -d * b / n2, -d * c / n2)
    cutter = vtk.vtkCutter()
    cutter.SetCutFunction(plane)
    cutter.SetInputData(block)
    cutter.Update()
    return cutter.GetOutput()
