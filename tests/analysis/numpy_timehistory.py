#!/usr/bin/env python3
"""Inverse-distance blends of surface nodes for the time-history tests.

    numpy_timehistory.py INPUT.json

INPUT holds "nodes" ([x, y, z] each), "values" (one per node, may be empty),
"points" ([x, y, z] each) and "k". For every point it prints the k nearest
nodes (nearest first, an earlier node first at equal distance), their
weights 1/d normalised to a sum of 1 (one node of weight 1 when the nearest
lies within 1e-6) and, with values, the weighted sum, as JSON on stdout.
"""
import json
import sys

import numpy as np


def main():
    with open(sys.argv[1]) as f:
        data = json.load(f)
    nodes = np.asarray(data["nodes"], dtype=float).reshape(-1, 3)
    values = np.asarray(data.get("values", []), dtype=float)
    k = min(int(data["k"]), len(nodes))
    out = []
    for p in np.asarray(data["points"], dtype=float).reshape(-1, 3):
        d2 = ((nodes - p) ** 2).sum(axis=1)
        order = np.argsort(d2, kind="stable")[:k]
        if d2[order[0]] < 1e-12:
            order = order[:1]
            weights = np.array([1.0])
        else:
            weights = 1.0 / np.sqrt(d2[order])
            weights /= weights.sum()
        entry = {"indices": [int(i) for i in order], "weights": [float(w) for w in weights]}
        if len(values):
            entry["value"] = float((weights * values[order]).sum())
        out.append(entry)
    json.dump(out, sys.stdout)


if __name__ == "__main__":
    main()
