"""The end of an ellipse phantom's other semi-axis, computed from the frame
product as the input file defines it:

    b = T(A1) Rx(-alpha) Ry(-phi) Rz(theta) (0, B, 0, 1)

with phi = atan2(dz, dx) of d = A2 - A1, theta = atan2(y, x) of d turned
about Y by phi, alpha the angle in radians, every rotation right-handed.

Input: records of eight little-endian doubles (A1 xyz, A2 xyz, B, angle in
degrees). Output: three doubles per record.
"""
import sys

import numpy as np


def rotation(axis, angle):
    c, s = np.cos(angle), np.sin(angle)
    m = np.identity(4)
    i, j = [(1, 2), (2, 0), (0, 1)][axis]
    m[i, i], m[i, j], m[j, i], m[j, j] = c, -s, s, c
    return m


def translation(p):
    m = np.identity(4)
    m[:3, 3] = p
    return m


def main():
    cases = np.fromfile(sys.argv[1], dtype="<f8").reshape(-1, 8)
    out = np.empty((len(cases), 3))
    for n, row in enumerate(cases):
        a1, a2, b, degrees = row[0:3], row[3:6], row[6], row[7]
        d = a2 - a1
        phi = np.arctan2(d[2], d[0])
        turned = rotation(1, phi)[:3, :3] @ d
        theta = np.arctan2(turned[1], turned[0])
        frame = translation(a1) @ rotation(0, -np.radians(degrees)) @ rotation(1, -phi) @ rotation(2, theta)
        out[n] = (frame @ np.array([0.0, b, 0.0, 1.0]))[:3]
    out.astype("<f8").tofile(sys.argv[2])


if __name__ == "__main__":
    main()
