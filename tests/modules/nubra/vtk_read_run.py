#!/usr/bin/env python3
"""Reads a Plot3D grid and Q file with VTK's vtkMultiBlockPLOT3DReader and
prints, per block, its node counts and the density, the three momentum
components and the stagnation energy at every node (VTK's point order, i
fastest), as exact decimal texts:

    vtk_read_run.py GRID QFILE
    block B NI NJ NK
    R v0 v1 ...
    RU ...
"""
import sys

import vtk


def main(grid, q):
    reader = vtk.vtkMultiBlockPLOT3DReader()
    reader.SetXYZFileName(grid)
    reader.SetQFileName(q)
    reader.AutoDetectFormatOn()
    reader.Update()
    blocks = reader.GetOutput()
    for b in range(blocks.GetNumberOfBlocks()):
        block = blocks.GetBlock(b)
        ni, nj, nk = block.GetDimensions()
        print("block %d %d %d %d" % (b, ni, nj, nk))
        data = block.GetPointData()
        density = data.GetArray("Density")
        momentum = data.GetArray("Momentum")
        energy = data.GetArray("StagnationEnergy")
        n = block.GetNumberOfPoints()
        print("R " + " ".join(repr(density.GetValue(p)) for p in range(n)))
        for c, name in enumerate(("RU", "RV", "RW")):
            print(name + " " + " ".join(repr(momentum.GetComponent(p, c)) for p in range(n)))
        print("RE " + " ".join(repr(energy.GetValue(p)) for p in range(n)))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
