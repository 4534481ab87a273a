"""Reference eigenvalues for the symmetric 3x3 solver's test.

Reads N row-major 3x3 matrices (little-endian float64, 9 per matrix) from the
first file and writes numpy.linalg.eigvalsh's eigenvalues of each, largest
first (3 float64 per matrix), to the second file.
"""
import sys

import numpy as np

matrices = np.fromfile(sys.argv[1], dtype="<f8").reshape(-1, 3, 3)
eigenvalues = np.linalg.eigvalsh(matrices)[:, ::-1]
np.ascontiguousarray(eigenvalues, dtype="<f8").tofile(sys.argv[2])
