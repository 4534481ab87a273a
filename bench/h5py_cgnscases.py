#!/usr/bin/python3
"""The h5py side of bench_cgnscases: the same questions about the same CGNS
files, read straight from HDF5 with the reader of the case-query tests
(tests/modules/unstructured/cgnscases/cgnsnodes.py).

  h5py_cgnscases.py FOLDER

For every CGNS file of the folder, in two passes in one process (the first
call, then again warm): the classification (the first structured or
unstructured zone), the reference state and the convergence histories.
Prints one JSON object: the seconds of each pass and what was found
(structured files, the sum of the Mach numbers, the history rows), so the
benchmark can check both sides did the same work.
"""
import json
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir,
                                "tests", "modules", "unstructured", "cgnscases"))
import cgnsnodes  # noqa: E402
import h5py  # noqa: E402


def is_structured(path):
    with h5py.File(path, "r") as root:
        for base in cgnsnodes.children(root, "CGNSBase_t"):
            for zone in cgnsnodes.children(base, "Zone_t"):
                kind = cgnsnodes.first_child(zone, "ZoneType_t")
                data = cgnsnodes.data_of(kind) if kind is not None else None
                text = bytes(data.astype("uint8")).decode("ascii") if data is not None else ""
                if text in ("Structured", "Unstructured"):
                    return text == "Structured"
    return False


def one_pass(paths):
    start = time.perf_counter()
    structured = 0
    mach = 0.0
    rows = 0
    for path in paths:
        structured += 1 if is_structured(path) else 0
        mach += cgnsnodes.reference(path).get("Mach", 0.0)
        rows += sum(len(history["rows"]) for history in cgnsnodes.histories(path))
    return time.perf_counter() - start, {"structured": structured, "mach": mach, "rows": rows}


def main(folder):
    paths = []
    for here, folders, files in os.walk(folder):
        folders.sort()
        paths.extend(os.path.join(here, name) for name in sorted(files) if name.lower().endswith(".cgns"))
    first, found = one_pass(paths)
    warm, again = one_pass(paths)
    if found != again:
        sys.exit("the two passes disagree")
    print(json.dumps({"files": len(paths), "first": first, "warm": warm, "found": found}))


if __name__ == "__main__":
    main(sys.argv[1])
