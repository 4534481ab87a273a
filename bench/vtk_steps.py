#!/usr/bin/python3
"""VTK 9's side of one step of the comparison run by compare_vtk.py, in a
fresh process, with the same arguments and the same JSON output as
orvel_steps: the step's wall and CPU seconds and page faults (setup outside
the timed part excluded) and what it produced.

  vtk_steps.py grid  GRID N
  vtk_steps.py gridq GRID Q N
  vtk_steps.py cut N [REPEATS]       first a one-off vtkCutter, then a kept
                                     vtkPlaneCutter cutting again
  vtk_steps.py gradient GRID Q N    vtkGradientFilter asked for the
                                     vorticity and the Q-criterion only of
                                     the momenta over the density
  vtk_steps.py locate N POINTS_FILE
  vtk_steps.py iso N VALUE [REPEATS]
  vtk_steps.py stream N SEEDS [REPEATS [STEP]]
  vtk_steps.py sweep N [REPEATS]     first a one-off vtkCutter with
                                     vtkIntegrateAttributes, then a kept
                                     vtkPlaneCutter moving its plane

The threads column is what VTK's SMP back end (TBB) runs on: it takes the
CPUs of the process's affinity mask.
"""

import json
import resource
import sys
import time

import numpy as np
import vtk
from vtk.util import numpy_support


class Meter:
    def __init__(self):
        self.start()

    @staticmethod
    def _now():
        use = resource.getrusage(resource.RUSAGE_SELF)
        return time.perf_counter(), use.ru_utime + use.ru_stime, use.ru_minflt + use.ru_majflt

    def start(self):
        self.t0 = self._now()

    def stop(self):
        t1 = self._now()
        return {'wall': t1[0] - self.t0[0], 'cpu': t1[1] - self.t0[1], 'faults': t1[2] - self.t0[2]}


def rerun(algorithm, meter, repeats):
    """The kept algorithm run again repeats times, each a new output: the
    medians of wall and CPU time and of page faults."""
    figures = []
    for _ in range(repeats):
        meter.start()
        algorithm.Modified()
        algorithm.Update()
        figures.append(meter.stop())
    return {key: sorted(f[key] for f in figures)[len(figures) // 2] if figures else 0
            for key in ('wall', 'cpu', 'faults')}


def curved_block(n):
    """The curved block of orvel_steps (I fastest)."""
    scale = 1.0 / (n - 1)
    k, j, i = np.meshgrid(np.arange(n), np.arange(n), np.arange(n), indexing='ij')
    i, j, k = (a.ravel().astype(np.float64) for a in (i, j, k))
    x = scale * i + 0.02 * np.sin(0.05 * j) + 0.01 * scale * k
    y = scale * j + 0.03 * np.cos(0.04 * i)
    z = scale * k + 0.02 * np.sin(0.03 * (i + j))
    points = vtk.vtkPoints()
    points.SetData(numpy_support.numpy_to_vtk(np.ascontiguousarray(np.column_stack((x, y, z))), deep=1))
    grid = vtk.vtkStructuredGrid()
    grid.SetDimensions(n, n, n)
    grid.SetPoints(points)
    return grid


def plot3d_reader(grid, q=None):
    reader = vtk.vtkMultiBlockPLOT3DReader()
    reader.SetXYZFileName(grid)
    if q:
        reader.SetQFileName(q)
    reader.SetBinaryFile(1)
    reader.SetMultiGrid(0)
    reader.SetHasByteCount(0)
    reader.SetIBlanking(0)
    reader.SetTwoDimensionalGeometry(0)
    reader.SetDoublePrecision(1)
    reader.SetByteOrderToLittleEndian()
    return reader


def read(grid, n, q):
    meter = Meter()
    reader = plot3d_reader(grid, q)
    reader.Update()
    result = {'read': meter.stop()}
    block = reader.GetOutput().GetBlock(0)
    if block.GetNumberOfPoints() != n ** 3:
        sys.exit('VTK did not read the grid')
    last = block.GetPoint(n ** 3 - 1)
    check = sum(last)
    if q:
        density = block.GetPointData().GetArray('StagnationEnergy')
        check += density.GetValue(0)
    result.update({'points': n ** 3, 'check': check})
    return result


def polygon_area(polydata):
    """The summed area of a polydata's polygons (fans from their first
    point) and their number of triangles. A piece without points (a kept
    vtkPlaneCutter's thread that met no cut cell) has none."""
    if polydata.GetPoints() is None or polydata.GetNumberOfCells() == 0:
        return 0.0, 0
    xyz = numpy_support.vtk_to_numpy(polydata.GetPoints().GetData()).astype(np.float64)
    polys = polydata.GetPolys()
    offsets = numpy_support.vtk_to_numpy(polys.GetOffsetsArray())
    connectivity = numpy_support.vtk_to_numpy(polys.GetConnectivityArray())
    sizes = np.diff(offsets)
    area = 0.0
    triangles = 0
    for size in np.unique(sizes):
        cells = np.nonzero(sizes == size)[0]
        corners = connectivity[offsets[cells][:, None] + np.arange(size)[None, :]]
        for m in range(1, size - 1):
            a = xyz[corners[:, m]] - xyz[corners[:, 0]]
            c = xyz[corners[:, m + 1]] - xyz[corners[:, 0]]
            area += 0.5 * np.linalg.norm(np.cross(a, c), axis=1).sum()
        triangles += len(cells) * (size - 2)
    return float(area), int(triangles)


def partitions(output):
    """The polydata pieces of a vtkPlaneCutter's output (one per thread)."""
    if output.IsA('vtkPartitionedDataSet'):
        return [output.GetPartition(p) for p in range(output.GetNumberOfPartitions())
                if output.GetPartition(p) is not None]
    return [output]


def cut(n, repeats):
    """The first oblique cut of the process by a one-off vtkCutter, then the
    same plane cut again and again by a kept vtkPlaneCutter (its sphere tree
    built by a first, untimed run, as a user's kept cutter has it), each a
    new output."""
    grid = curved_block(n)
    normal = np.array([0.3, 0.5, 0.81])
    normal /= np.linalg.norm(normal)
    b = grid.GetBounds()
    plane = vtk.vtkPlane()
    plane.SetNormal(*normal)
    plane.SetOrigin((b[0] + b[1]) / 2, (b[2] + b[3]) / 2, (b[4] + b[5]) / 2)
    meter = Meter()
    cutter = vtk.vtkCutter()
    cutter.SetInputData(grid)
    cutter.SetCutFunction(plane)
    cutter.Update()
    result = {'first': meter.stop()}
    out = cutter.GetOutput()
    area, triangles = polygon_area(out)
    result.update({'triangles': triangles, 'polygons': int(out.GetNumberOfCells()), 'area': area})
    kept = vtk.vtkPlaneCutter()
    kept.SetInputData(grid)
    kept.SetPlane(plane)
    kept.Update()
    result['repeat'] = rerun(kept, meter, repeats)
    pieces = partitions(kept.GetOutput())
    result.update({'repeat_area': sum(polygon_area(p)[0] for p in pieces),
                   'repeat_polygons': sum(int(p.GetNumberOfCells()) for p in pieces),
                   'repeats': repeats, 'threads': vtk.vtkSMPTools().GetEstimatedNumberOfThreads()})
    return result


def gradient(grid_path, q_path, n):
    """The vorticity and the Q-criterion of the Plot3D case's velocity: the
    grid and the Q file (multi-block C binary, one block, doubles) read
    before the timed part, the velocity worked out in it from the momenta
    and the density, as Orvel's side derives it."""
    points = n ** 3
    xyz = np.fromfile(grid_path, '<f8', 3 * points, offset=16).reshape(3, points)
    q = np.fromfile(q_path, '<f8', 4 * points, offset=48).reshape(4, points)
    vtk_points = vtk.vtkPoints()
    vtk_points.SetData(numpy_support.numpy_to_vtk(np.ascontiguousarray(xyz.T), deep=1))
    del xyz
    grid = vtk.vtkStructuredGrid()
    grid.SetDimensions(n, n, n)
    grid.SetPoints(vtk_points)
    rho = np.ascontiguousarray(q[0])
    momentum = np.ascontiguousarray(q[1:4].T)
    del q
    # Asked for the vorticity and the Q-criterion only: the gradient itself
    # is not kept (as Orvel's side keeps no tensor).
    meter = Meter()
    velocity = numpy_support.numpy_to_vtk(momentum / rho[:, None], deep=1)
    velocity.SetName('velocity')
    grid.GetPointData().AddArray(velocity)
    filt = vtk.vtkGradientFilter()
    filt.SetInputData(grid)
    filt.SetInputArrayToProcess(0, 0, 0, vtk.vtkDataObject.FIELD_ASSOCIATION_POINTS, 'velocity')
    filt.ComputeGradientOff()
    filt.ComputeVorticityOn()
    filt.ComputeQCriterionOn()
    filt.Update()
    result = {'gradient': meter.stop()}
    data = filt.GetOutput().GetPointData()
    if data.GetArray('Gradients') or data.GetArray('Gradient'):
        sys.exit('vtk_steps.py: the gradient filter kept its gradient')
    q = numpy_support.vtk_to_numpy(data.GetArray('Q-criterion'))
    # Every 997th point's vorticity (three components) and Q-criterion.
    vorticity = numpy_support.vtk_to_numpy(data.GetArray('Vorticity'))[::997]
    samples = np.column_stack((vorticity, q[::997]))
    result.update({'threads': vtk.vtkSMPTools().GetEstimatedNumberOfThreads(), 'check': float(q[::997].sum()),
                   'samples': samples.ravel().tolist()})
    return result


def locate(n, path):
    xyz = np.fromfile(path, dtype=np.float64).reshape(-1, 3)
    grid = curved_block(n)
    points = vtk.vtkPoints()
    points.SetData(numpy_support.numpy_to_vtk(xyz, deep=True))
    cloud = vtk.vtkPolyData()
    cloud.SetPoints(points)
    # The locator's build alone, reported apart; the search below builds
    # its own and is timed whole.
    meter = Meter()
    locator = vtk.vtkStaticCellLocator()
    locator.SetDataSet(grid)
    locator.BuildLocator()
    result = {'build': meter.stop()}
    meter.start()
    probe = vtk.vtkProbeFilter()
    probe.SetSourceData(grid)
    probe.SetInputData(cloud)
    probe.SetCellLocatorPrototype(vtk.vtkStaticCellLocator())
    probe.Update()
    total = meter.stop()
    result['search'] = {key: max(total[key] - result['build'][key], 0) for key in total}
    mask = numpy_support.vtk_to_numpy(probe.GetOutput().GetPointData().GetArray(probe.GetValidPointMaskArrayName()))
    # The cells of the first points, found one by one (not timed).
    cellsum = 0
    for p in xyz[:2000]:
        c = locator.FindCell(p)
        cellsum += c if c >= 0 else 0
    result.update({'found': int(mask.sum()), 'cellsum': int(cellsum),
                   'threads': vtk.vtkSMPTools().GetEstimatedNumberOfThreads()})
    return result


def iso(n, value, repeats):
    """vtkContourFilter at r = VALUE, r the distance from the middle of the
    curved block's box; the first contour of the process, then the kept
    filter run again (as a user keeps it for the next value). No normals and
    no scalars, as Orvel's clouds carry neither."""
    grid = curved_block(n)
    xyz = numpy_support.vtk_to_numpy(grid.GetPoints().GetData())
    centre = 0.5 * (xyz.min(axis=0) + xyz.max(axis=0))
    r = numpy_support.numpy_to_vtk(np.ascontiguousarray(np.linalg.norm(xyz - centre, axis=1)), deep=1)
    r.SetName('r')
    grid.GetPointData().AddArray(r)
    meter = Meter()
    contour = vtk.vtkContourFilter()
    contour.SetInputData(grid)
    contour.SetInputArrayToProcess(0, 0, 0, vtk.vtkDataObject.FIELD_ASSOCIATION_POINTS, 'r')
    contour.SetValue(0, value)
    contour.ComputeScalarsOff()
    contour.ComputeNormalsOff()
    contour.Update()
    result = {'first': meter.stop()}
    surface = contour.GetOutput()
    if surface.GetNumberOfCells() != surface.GetNumberOfPolys() or surface.GetPolys().IsHomogeneous() != 3:
        sys.exit('the contour is not made of triangles only')
    points = numpy_support.vtk_to_numpy(surface.GetPoints().GetData()).astype(np.float64)
    cells = numpy_support.vtk_to_numpy(surface.GetPolys().GetConnectivityArray()).reshape(-1, 3)
    a, b, c = points[cells[:, 0]], points[cells[:, 1]], points[cells[:, 2]]
    area = float(0.5 * np.linalg.norm(np.cross(b - a, c - a), axis=1).sum())
    result['repeat'] = rerun(contour, meter, repeats)
    result.update({'triangles': int(surface.GetNumberOfCells()), 'points': int(surface.GetNumberOfPoints()),
                   'area': area, 'repeats': repeats,
                   'threads': vtk.vtkSMPTools().GetEstimatedNumberOfThreads()})
    return result


def stream(n, seed_count, repeats, step):
    """vtkStreamTracer (RK4, both directions, STEP cell lengths a step, no
    vorticity: Orvel's lines carry none) from SEEDS seeds on x = 0.05,
    y = t, z = 0.3 + 0.4 t through the curved block with the velocity of
    bench_streamlines, the momenta over the density of a Q file (divided
    in the timed part): the first trace of the process, then the kept tracer
    run again. compare_vtk.py sets the step so that VTK's lines have about
    as many points as Orvel's. Prints the points and their bounds."""
    grid = curved_block(n)
    xyz = numpy_support.vtk_to_numpy(grid.GetPoints().GetData())
    velocity = np.stack([np.ones(xyz.shape[0]), 0.2 * np.sin(3 * xyz[:, 0] + xyz[:, 2]),
                         0.1 * np.cos(2 * xyz[:, 1])], axis=1)
    # The density and momenta of Orvel's Q file; the velocity is their
    # quotient, worked out in the timed part as Orvel's side derives it.
    rho = 1.0 + 0.1 * np.sin(3.0 * xyz[:, 0]) * np.cos(2.0 * xyz[:, 1])
    momentum = np.ascontiguousarray(rho[:, None] * velocity)
    seeds = vtk.vtkPoints()
    for s in range(seed_count):
        t = 0.1 + 0.8 * s / max(1, seed_count - 1)
        seeds.InsertNextPoint(0.05, t, 0.3 + 0.4 * t)
    source = vtk.vtkPolyData()
    source.SetPoints(seeds)
    meter = Meter()
    array = numpy_support.numpy_to_vtk(momentum / rho[:, None], deep=1)
    array.SetName('V')
    grid.GetPointData().SetVectors(array)
    tracer = vtk.vtkStreamTracer()
    tracer.SetInputData(grid)
    tracer.SetSourceData(source)
    tracer.SetIntegratorTypeToRungeKutta4()
    tracer.SetIntegrationDirectionToBoth()
    tracer.SetIntegrationStepUnit(vtk.vtkStreamTracer.CELL_LENGTH_UNIT)
    tracer.SetInitialIntegrationStep(step)
    tracer.SetComputeVorticity(False)
    tracer.SetMaximumNumberOfSteps(20000)
    tracer.SetMaximumPropagation(10.0)
    tracer.Update()
    result = {'first': meter.stop()}
    out = tracer.GetOutput()
    result['repeat'] = rerun(tracer, meter, repeats)
    out = tracer.GetOutput()
    xyz = numpy_support.vtk_to_numpy(out.GetPoints().GetData())
    result['bounds'] = [float(v) for a in range(3) for v in (xyz[:, a].min(), xyz[:, a].max())]
    result.update({'lines': int(out.GetNumberOfCells()), 'points': int(out.GetNumberOfPoints()),
                   'repeats': repeats, 'threads': vtk.vtkSMPTools().GetEstimatedNumberOfThreads()})
    return result


def sweep(n, repeats):
    """A frame of a plane sweep through the curved block: the cut by the
    plane through the centre, then vtkIntegrateAttributes of f = x + 2y + 3z
    over it (area and the integral of f). The first frame of the process
    uses a one-off vtkCutter; the warm frames a kept vtkPlaneCutter (its
    sphere tree built by a first, untimed run) whose plane moves by 0.001
    along its normal and back, as a sweep's frames do, with the kept
    integrator after it."""
    grid = curved_block(n)
    xyz = numpy_support.vtk_to_numpy(grid.GetPoints().GetData())
    f = numpy_support.numpy_to_vtk(np.ascontiguousarray(xyz[:, 0] + 2.0 * xyz[:, 1] + 3.0 * xyz[:, 2]), deep=1)
    f.SetName('f')
    grid.GetPointData().SetScalars(f)
    normal = np.array([0.3, 0.5, 0.81])
    normal /= np.linalg.norm(normal)
    b = grid.GetBounds()
    centre = np.array([(b[0] + b[1]) / 2, (b[2] + b[3]) / 2, (b[4] + b[5]) / 2])
    plane = vtk.vtkPlane()
    plane.SetNormal(*normal)
    plane.SetOrigin(*centre)
    meter = Meter()
    cutter = vtk.vtkCutter()
    cutter.SetInputData(grid)
    cutter.SetCutFunction(plane)
    once = vtk.vtkIntegrateAttributes()
    once.SetInputConnection(cutter.GetOutputPort())
    once.Update()
    result = {'first': meter.stop()}
    out = once.GetOutput()
    result.update({'area': float(out.GetCellData().GetArray('Area').GetValue(0)),
                   'integral': float(out.GetPointData().GetArray('f').GetValue(0))})
    kept = vtk.vtkPlaneCutter()
    kept.SetInputData(grid)
    kept.SetPlane(plane)
    integrate = vtk.vtkIntegrateAttributes()
    integrate.SetInputConnection(kept.GetOutputPort())
    integrate.Update()
    out = integrate.GetOutput()
    result.update({'warm_area': float(out.GetCellData().GetArray('Area').GetValue(0)),
                   'warm_integral': float(out.GetPointData().GetArray('f').GetValue(0))})
    figures = []
    for r in range(repeats):
        plane.SetOrigin(*(centre + (0.001 if r % 2 == 0 else 0.0) * normal))
        meter.start()
        integrate.Update()
        figures.append(meter.stop())
    result['repeat'] = {key: sorted(fig[key] for fig in figures)[len(figures) // 2] if figures else 0
                        for key in ('wall', 'cpu', 'faults')}
    result.update({'repeats': repeats, 'threads': vtk.vtkSMPTools().GetEstimatedNumberOfThreads()})
    return result


def main():
    step = sys.argv[1]
    if step == 'grid':
        result = read(sys.argv[2], int(sys.argv[3]), None)
    elif step == 'gridq':
        result = read(sys.argv[2], int(sys.argv[4]), sys.argv[3])
    elif step == 'cut':
        result = cut(int(sys.argv[2]), int(sys.argv[3]) if len(sys.argv) > 3 else 5)
    elif step == 'gradient':
        result = gradient(sys.argv[2], sys.argv[3], int(sys.argv[4]))
    elif step == 'locate':
        result = locate(int(sys.argv[2]), sys.argv[3])
    elif step == 'stream':
        result = stream(int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]) if len(sys.argv) > 4 else 5,
                        float(sys.argv[5]) if len(sys.argv) > 5 else 0.2)
    elif step == 'sweep':
        result = sweep(int(sys.argv[2]), int(sys.argv[3]) if len(sys.argv) > 3 else 5)
    elif step == 'iso':
        result = iso(int(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4]) if len(sys.argv) > 4 else 5)
    else:
        sys.exit('unknown step ' + step)
    print(json.dumps(result))


if __name__ == '__main__':
    main()
