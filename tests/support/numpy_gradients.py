#!/usr/bin/python3
"""The velocity-gradient quantities of a structured block worked out with
numpy alone, for the tests to check the program's against:

  numpy_gradients.py plot3d GRID Q OUT   the first block of a Plot3D grid and
                                         Q file (Fortran unformatted records,
                                         little-endian doubles, multi-block)
  numpy_gradients.py raw NI NJ NK IN OUT x, y, z, R, RU, RV, RW of every
                                         point (I fastest), one array after
                                         another, little-endian doubles

The velocity is the momentum over the density (u = RU / R and so on). Each
derivative along an index direction is the difference of the next and the
previous point (of the point and its one neighbour at either end of a line),
for the coordinates and the velocity alike, and the derivatives in x, y, z
follow from the inverse of the Jacobian of the coordinates. Writes to OUT,
point by point (I fastest), little-endian doubles: the vorticity's three
components, its magnitude, the Q-criterion, lambda-2, the helicity and the
normalised helicity."""

import sys

import numpy as np


def records(path):
    data = open(path, 'rb').read()
    out, at = [], 0
    while at < len(data):
        size = int(np.frombuffer(data, '<i4', 1, at)[0])
        out.append(data[at + 4:at + 4 + size])
        at += size + 8
    return out


def plot3d_block(grid_path, q_path):
    grid, q = records(grid_path), records(q_path)
    ni, nj, nk = (int(v) for v in np.frombuffer(grid[1], '<i4')[:3])
    n = ni * nj * nk
    xyz = np.frombuffer(grid[2], '<f8')[:3 * n].reshape(3, n)
    flow = np.frombuffer(q[3], '<f8')[:5 * n].reshape(5, n)
    return (ni, nj, nk), xyz, flow[:4]


def differences(a, axis):
    """The stencil along one index direction: next minus previous inside,
    one-sided at the ends, zero along a direction of one point."""
    d = np.zeros_like(a)
    size = a.shape[axis]
    if size < 2:
        return d
    take = lambda s: np.take(a, s, axis=axis)  # noqa: E731
    inner = [slice(None)] * a.ndim
    inner[axis] = slice(1, size - 1)
    d[tuple(inner)] = take(np.arange(2, size)) - take(np.arange(0, size - 2))
    first = [slice(None)] * a.ndim
    first[axis] = 0
    d[tuple(first)] = take(1) - take(0)
    last = [slice(None)] * a.ndim
    last[axis] = size - 1
    d[tuple(last)] = take(size - 1) - take(size - 2)
    return d


def quantities(dims, xyz, conserved):
    ni, nj, nk = dims
    shape = (nk, nj, ni)  # I fastest
    coords = [c.reshape(shape) for c in xyz]
    rho = conserved[0].reshape(shape)
    velocity = [(conserved[1 + c] / conserved[0]).reshape(shape) for c in range(3)]
    # Index axes: 2 is i, 1 is j, 0 is k.
    axes = (2, 1, 0)
    # jac[..., a, d]: derivative of coordinate a along index direction d.
    jac = np.stack([np.stack([differences(c, ax) for ax in axes], axis=-1) for c in coords], axis=-2)
    inverse = np.linalg.inv(jac.reshape(-1, 3, 3)).reshape(jac.shape)
    # tensor[..., c, a]: d(u_c)/d(x_a) = sum_d f_d(c) * inverse[d, a].
    f = np.stack([np.stack([differences(u, ax) for ax in axes], axis=-1) for u in velocity], axis=-2)
    tensor = np.einsum('...cd,...da->...ca', f, inverse).reshape(-1, 3, 3)
    del rho
    w = np.stack([tensor[:, 2, 1] - tensor[:, 1, 2], tensor[:, 0, 2] - tensor[:, 2, 0],
                  tensor[:, 1, 0] - tensor[:, 0, 1]], axis=1)
    s = 0.5 * (tensor + tensor.transpose(0, 2, 1))
    o = 0.5 * (tensor - tensor.transpose(0, 2, 1))
    q = 0.5 * ((o * o).sum(axis=(1, 2)) - (s * s).sum(axis=(1, 2)))
    lambda2 = np.linalg.eigvalsh(s @ s + o @ o)[:, 1]
    u = np.stack([v.ravel() for v in velocity], axis=1)
    helicity = (u * w).sum(axis=1)
    norms = np.linalg.norm(u, axis=1) * np.linalg.norm(w, axis=1)
    normalised = np.divide(helicity, norms, out=np.zeros_like(helicity), where=norms > 0)
    columns = [w[:, 0], w[:, 1], w[:, 2], np.linalg.norm(w, axis=1), q, lambda2, helicity, normalised]
    return np.column_stack(columns)


def main():
    if sys.argv[1] == 'plot3d':
        dims, xyz, conserved = plot3d_block(sys.argv[2], sys.argv[3])
        out = sys.argv[4]
    else:
        dims = tuple(int(v) for v in sys.argv[2:5])
        n = dims[0] * dims[1] * dims[2]
        arrays = np.fromfile(sys.argv[5], '<f8').reshape(7, n)
        xyz, conserved = arrays[:3], arrays[3:]
        out = sys.argv[6]
    np.ascontiguousarray(quantities(dims, xyz, conserved), dtype='<f8').tofile(out)


if __name__ == '__main__':
    main()
