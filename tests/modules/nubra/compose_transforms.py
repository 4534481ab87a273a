#!/usr/bin/python3
"""Composes the steps of item transformations with numpy.

Each line of standard input is one case: steps separated by ";", each
"T x y z" (translation), "S x y z" (scale about the origin) or "R" followed
by the nine entries of a 3x3 rotation row by row. Every step applies after
the ones before it (M becomes step @ M). Prints the sixteen entries of each
case's 4x4 matrix row by row, one case per line, with full precision.
"""
import sys

import numpy as np


def step_matrix(words):
    kind, values = words[0], [float(v) for v in words[1:]]
    m = np.identity(4)
    if kind == "T":
        m[0:3, 3] = values
    elif kind == "S":
        m[0, 0], m[1, 1], m[2, 2] = values
    elif kind == "R":
        m[0:3, 0:3] = np.array(values).reshape(3, 3)
    else:
        raise ValueError("unknown step " + kind)
    return m


for line in sys.stdin.read().splitlines():
    m = np.identity(4)
    for step in line.split(";"):
        if step.strip():
            m = step_matrix(step.split()) @ m
    print(" ".join(repr(float(v)) for v in m.flatten()))
