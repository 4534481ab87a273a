#!/usr/bin/python3
"""Overwrites the PointRange of boundary conditions in a CGNS (HDF5) file with
h5py, as a damaged or hand-edited file holds them: arguments are the file,
then pairs of a BC_t node path and six comma-separated indices (first corner,
then second corner)."""

import sys

import h5py

with h5py.File(sys.argv[1], 'r+') as f:
    for node, values in zip(sys.argv[2::2], sys.argv[3::2]):
        data = f[node + '/PointRange'][' data']
        numbers = [int(v) for v in values.split(',')]
        dims = data.shape[1]
        data[...] = [numbers[:dims], numbers[dims:2 * dims]]
