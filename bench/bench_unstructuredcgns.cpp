// Loading a CGNS mesh of about five million tetrahedra made by gmsh, and
// VTK's CGNS reader on the same file, in one run. The mesh is generated once
// into a temporary folder (gmsh needs a few minutes).
#include "cgnsfixtures.h"

#include "io/dataservices.h"
#include "io/gridio.h"
#include "model/gridcgns.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Gives an empty path when a step fails. A finished mesh is kept for the second benchmark, while
// after a failed step the next call starts again from the geometry.
QString meshPath()
{
    // Static, so that the folder outlives both benchmarks and is removed when the process ends.
    static QTemporaryDir dir;
    static QString path;
    if (!path.isEmpty() || !dir.isValid())
        return path;
    const QString geo = dir.filePath(QStringLiteral("box.geo"));
    QFile file(geo);
    if (!file.open(QIODevice::WriteOnly))
        return path;
    // Once a physical group exists gmsh saves only the elements that belong to one, so the volume
    // must be listed or the tetrahedra would be left out. Surfaces 1, 2 and 3 to 6 cover the six
    // sides of the box.
    file.write("SetFactory(\"OpenCASCADE\");\nBox(1) = {0, 0, 0, 1, 1, 1};\nMesh.MeshSizeMax = 0.0097;\n"
               "Physical Volume(\"fluid\") = {1};\nPhysical Surface(\"inlet\") = {1};\n"
               "Physical Surface(\"outlet\") = {2};\nPhysical Surface(\"wall\") = {3, 4, 5, 6};\n");
    // gmsh reads the file in a process of its own, so the buffered text has to be written out
    // first.
    file.close();
    const QString msh = dir.filePath(QStringLiteral("box.msh"));
    QProcess mesher;
    mesher.start(QStringLiteral("gmsh"), {QStringLiteral("-3"), QStringLiteral("-format"), QStringLiteral("msh2"),
                                          QStringLiteral("-o"), msh, geo});
    // -1 switches off the default limit of 30 seconds.
    if (!mesher.waitForFinished(-1) || mesher.exitCode() != 0)
        return path;
    cgnsfixtures::SMeshZone mesh;
    const QString cgns = dir.filePath(QStringLiteral("box.cgns"));
    if (cgnsfixtures::readGmshMesh(msh, mesh) && cgnsfixtures::writeMesh(cgns, {mesh}))
        path = cgns;
    return path;
}

void BM_LoadTetrahedralCgns(benchmark::State& state)
{
    const QString path = meshPath();
    if (path.isEmpty()) {
        state.SkipWithError("the gmsh mesh could not be made");
        return;
    }
    for (auto _ : state) {
        // A new grid for each pass, so that none starts with loaded data; its destruction is timed
        // as well.
        CGridCGNS grid;
        grid.setData(path, 1, IVector3D(0, 1, 1), IVector3D(1, 1, 1), false);
        if (CGridIO().loadUnstructuredGrid(&grid) != 0) {
            state.SkipWithError("load failed");
            return;
        }
        state.counters["cells"] = double(grid.getCellCount());
    }
}
BENCHMARK(BM_LoadTetrahedralCgns)->Unit(benchmark::kMillisecond)->Iterations(3);

// The time covers the start of Python as well as the read. The CPU column leaves out the child
// process, so the real time is the one to compare.
void BM_VtkReadsTetrahedralCgns(benchmark::State& state)
{
    const QString path = meshPath();
    if (path.isEmpty()) {
        state.SkipWithError("the gmsh mesh could not be made");
        return;
    }
    for (auto _ : state) {
        QProcess vtk;
        vtk.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral(ORVEL_BENCH_SOURCE_DIR "/tests/io/vtk_cgns_counts.py"), path});
        if (!vtk.waitForFinished(-1) || vtk.exitCode() != 0) {
            state.SkipWithError("VTK's reader failed");
            return;
        }
    }
}
BENCHMARK(BM_VtkReadsTetrahedralCgns)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    installDataServices();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
