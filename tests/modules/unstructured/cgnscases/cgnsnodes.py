#!/usr/bin/python3
"""Reads and edits CGNS case files straight from HDF5 with h5py, without the
CGNS library: the independent check of the case-query tests.

  cgnsnodes.py histories FILE        the convergence histories as JSON
  cgnsnodes.py reference FILE...     the reference state of each file as JSON
  cgnsnodes.py rename FILE NODE NAME...  sets the stored name of a node (a
                                     path of HDF5 group names, "/"-separated);
                                     any number of FILE NODE NAME triples
  cgnsnodes.py zonetype FILE ZONE T...   rewrites a zone's ZoneType text; any
                                     number of FILE ZONE T triples

A CGNS node is an HDF5 group whose attributes hold its name and label and
whose dataset " data" holds its values. The CGNS library lists a parent's
children in creation order, except zones, which it sorts by name; this
reader does the same. NaN values are written as null.
"""
import json
import math
import sys

import h5py
import numpy


def text(value):
    if isinstance(value, bytes):
        return value.split(b"\0", 1)[0].decode("utf-8")
    return str(value)


def name_of(group):
    return text(group.attrs.get("name", b""))


def label_of(node):
    return text(node.attrs.get("label", b"")) if isinstance(node, h5py.Group) else ""


def children(group, label):
    """The child groups with the label, in the library's order."""
    found = [group[key] for key in group.keys() if label_of(group[key]) == label]
    if label == "Zone_t":
        found.sort(key=lambda g: name_of(g).encode("utf-8"))
    return found


def first_child(group, label):
    found = children(group, label)
    return found[0] if found else None


def data_of(group):
    if " data" not in group:
        return None
    return numpy.asarray(group[" data"][()])


def places(root):
    """Every base, then the zones of each base."""
    bases = children(root, "CGNSBase_t")
    return list(bases) + [zone for base in bases for zone in children(base, "Zone_t")]


def units_of(array):
    node = first_child(array, "DimensionalUnits_t")
    if node is None:
        return None
    data = data_of(node)
    if data is None or data.ndim != 2 or data.shape[0] != 5:
        return None
    return [bytes(row.astype(numpy.uint8)).decode("ascii").strip() for row in data]


def single_values(node):
    """(trimmed name, value, units) of the node's arrays of one dimension and one value."""
    values = []
    for array in children(node, "DataArray_t"):
        data = data_of(array)
        if data is None or data.ndim != 1 or data.shape[0] != 1:
            continue
        if text(array.attrs.get("type", b"")) not in ("I4", "I8", "R4", "R8"):
            continue
        values.append((name_of(array).strip(), float(data[0]), units_of(array)))
    return values


def reference(path):
    state = {}
    with h5py.File(path, "r") as root:
        visits = places(root)
        chosen = {}
        for place in visits:
            node = first_child(place, "ReferenceState_t")
            if node is None:
                continue
            values = single_values(node)
            if values:
                for name, value, units in values:
                    chosen[name] = (value, units)
                break
        for name in ("Mach", "Reynolds", "Pressure", "Density", "VelocitySound"):
            if name in chosen:
                state[name] = chosen[name][0]
        for name in ("AngleofAttack", "AngleofYaw"):
            if name in chosen:
                value, units = chosen[name]
                state[name] = value if units and units[4] == "Radian" else value * math.pi / 180.0
        if "Temperature" in chosen:
            value, units = chosen["Temperature"]
            unit = units[3] if units else ""
            if unit == "Celsius":
                value = value + 273.15
            elif unit == "Fahrenheit":
                value = (value + 459.67) * 5.0 / 9.0
            elif unit == "Rankine":
                value = value * 5.0 / 9.0
            state["Temperature"] = value
        if "VelocityX" in chosen:
            parts = [chosen.get(n, (0.0, None))[0] for n in ("VelocityX", "VelocityY", "VelocityZ")]
            state["VelocityMagnitude"] = math.sqrt(sum(p * p for p in parts))
        for place in visits:
            if "SpecificHeatRatio" in state and "IdealGasConstant" in state:
                break
            equations = first_child(place, "FlowEquationSet_t")
            gas = first_child(equations, "GasModel_t") if equations is not None else None
            if gas is None:
                continue
            for name, value, _ in single_values(gas):
                if name in ("SpecificHeatRatio", "IdealGasConstant") and name not in state:
                    state[name] = value
    return state


def history_table(node):
    names, columns = [], []
    for array in children(node, "DataArray_t"):
        data = data_of(array)
        if data is None or data.ndim != 1 or data.shape[0] < 1:
            continue
        names.append(name_of(array).strip())
        columns.append([float(v) for v in data])
    if not names:
        return None
    longest = max(len(c) for c in columns)
    rows = []
    for j in range(longest):
        row = [float(j + 1)]
        for column in columns:
            value = column[j] if j < len(column) else float("nan")
            row.append(None if math.isnan(value) else value)
        rows.append(row)
    return {"columnNames": ["Iteration"] + names, "rows": rows}


def histories(path):
    found = []
    with h5py.File(path, "r") as root:
        for base in children(root, "CGNSBase_t"):
            node = first_child(base, "ConvergenceHistory_t")
            table = history_table(node) if node is not None else None
            if table:
                table.update(name="GlobalConvergenceHistory", baseName=name_of(base), zoneName="")
                found.append(table)
            for zone in children(base, "Zone_t"):
                node = first_child(zone, "ConvergenceHistory_t")
                table = history_table(node) if node is not None else None
                if table:
                    table.update(name="ZoneConvergenceHistory", baseName=name_of(base),
                                 zoneName=name_of(zone).strip())
                    found.append(table)
    return found


def rename(path, node, name):
    with h5py.File(path, "r+") as root:
        group = root[node]
        # The stored type: a fixed-size string of 33 bytes.
        kind = group.attrs.get_id("name").dtype
        group.attrs.modify("name", numpy.array(name.encode("utf-8"), dtype=kind))


def zonetype(path, zone, kind):
    with h5py.File(path, "r+") as root:
        group = root[zone + "/ZoneType"]
        del group[" data"]
        group.create_dataset(" data", data=numpy.frombuffer(kind.encode("ascii"), dtype=numpy.int8))


def main(arguments):
    command = arguments[0]
    if command == "histories":
        print(json.dumps({"histories": histories(arguments[1])}))
    elif command == "reference":
        print(json.dumps({"files": {path: reference(path) for path in arguments[1:]}}))
    elif command in ("rename", "zonetype"):
        edit = rename if command == "rename" else zonetype
        triples = arguments[1:]
        if not triples or len(triples) % 3:
            sys.exit(command + " takes FILE NODE VALUE triples")
        for n in range(0, len(triples), 3):
            edit(*triples[n:n + 3])
        print(json.dumps({}))
    else:
        sys.exit("unknown command " + command)


if __name__ == "__main__":
    main(sys.argv[1:])
