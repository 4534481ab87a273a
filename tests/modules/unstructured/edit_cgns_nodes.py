#!/usr/bin/python3
"""Edits nodes of a CGNS (HDF5) file with h5py, as a hand-edited or damaged
file holds them where cgnslib would refuse to write them. Arguments: the
file, then edits, each a word and its two values:
  range NODE I1,J1,K1,I2,J2,K2   the PointRange of the BC_t node NODE
  text NODE TEXT                 the character data of NODE (a ZoneType_t)"""

import sys

import h5py
import numpy

with h5py.File(sys.argv[1], 'r+') as f:
    edits = sys.argv[2:]
    for word, node, value in zip(edits[0::3], edits[1::3], edits[2::3]):
        if word == 'range':
            data = f[node + '/PointRange'][' data']
            numbers = [int(v) for v in value.split(',')]
            dims = data.shape[1]
            data[...] = [numbers[:dims], numbers[dims:2 * dims]]
        elif word == 'text':
            group = f[node]
            del group[' data']
            group.create_dataset(' data', data=numpy.frombuffer(value.encode('ascii'), dtype=numpy.int8))
        else:
            sys.exit('unknown edit ' + word)
