// The iso-surface from its clouds to its first draw, next to VTK 9 in the
// same run: the sphere r = 0.3 about the middle of bench_geometry's curved
// 192^3 block (7.1 M points), its clouds computed apart (the marching sweep
// over the boxes that hold the value), then every stage of a shaded surface
// coloured by f = x + 2y + 3z to the first draw (glFinish) on both drawing
// paths, with the process's peak memory; against vtkContourFilter on the
// same block plus an offscreen render of its output. Then the clouds of the
// sphere r = 0.3 about the middle of a gmsh tetrahedral mesh of the unit box
// (about five million cells) written with cgnslib, against vtkContourGrid on
// the same file: times, triangle counts and areas. The mesh is generated once
// and kept in the build folder's bench_cache (gmsh needs several minutes).
// Needs an X display (xvfb-run), gmsh and /usr/bin/python3 with VTK.
#include "cgnsfixtures.h"
#include "core/preferences.h"
#include "curvedblock.h"
#include "io/dataservices.h"
#include "model/gridmanager.h"
#include "model/solutionmanager.h"
#include "render/isosurface.h"
#include "simulation/item.h"
#include "support/glfixture.h"
#include "support/isoowner.h"
#include "support/standinregistry.h"
#include "support/testblockitem.h"
#include "support/testsimulation.h"
#include "variables/variable.h"
#include "vtkpeer.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QOpenGLFunctions_2_1>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace
{
constexpr int kSize = 192;
constexpr double kIsoValue = 0.3;
constexpr qint64 kView = 1;

struct SSetup
{
    QTemporaryDir dir;
    GlFixture gl;
    CStandInRegistry* registry = nullptr;
    qint64 simulationId = -1;
    qint64 item = -1;
    qint64 r = -1;
    qint64 f = -1;
    double centre[3] = {0, 0, 0};
};

SSetup* g_setup = nullptr;
// The tetrahedral item (-1 when its mesh could not be made) and its file.
qint64 g_tets = -1;
QString g_tetsPath;
vtkpeer::Runs g_runs;
std::map<std::string, double> g_count;

void record(const std::string& name, double seconds) { g_runs[name].push_back(seconds); }
double firstRun(const std::string& name) { return vtkpeer::firstRun(g_runs, name); }
double warmRuns(const std::string& name) { return vtkpeer::warmMedian(g_runs, name); }

// The process's peak resident memory so far, in MB.
double peakMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

bool setUp(SSetup& s)
{
    const QString failure = s.gl.initialise();
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "GL: %s\n", qPrintable(failure));
        return false;
    }
    installDataServices();
    s.registry = new CStandInRegistry;
    ISelectableRegistry::install(s.registry);
    CTestSimulation* simulation = CTestSimulation::createRegistered(kView);
    s.simulationId = simulation->getId();
    s.item = simulation->createItem(CTestBlockItem::kType, 0, false, -1, -1, 0);
    simulation->getItem(s.item, -1)->setDimension(IVector3D(kSize, kSize, kSize));
    simulation->getItem(s.item, -1)->setGridType(1);
    auto variable = [&](const char* name) {
        auto* v = new IVariable(s.simulationId, true);
        v->setName(QString::fromLatin1(name));
        v->setIsUserDefined(false);
        v->setPosition(1);
        return v->getId();
    };
    s.r = variable("r");
    s.f = variable("f");
    const QString gridPath = s.dir.filePath(QStringLiteral("block.xyz"));
    const QString rPath = s.dir.filePath(QStringLiteral("block.r"));
    const QString fPath = s.dir.filePath(QStringLiteral("block.f"));
    if (!curvedblock::writeGrid(kSize, gridPath, s.centre))
        return false;
    const double cx = s.centre[0], cy = s.centre[1], cz = s.centre[2];
    if (!curvedblock::writeField(kSize, rPath, [&](double x, double y, double z) {
            return std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy) + (z - cz) * (z - cz));
        }))
        return false;
    if (!curvedblock::writeField(kSize, fPath, [](double x, double y, double z) { return x + 2.0 * y + 3.0 * z; }))
        return false;
    const IVector3D dim(kSize, kSize, kSize);
    GridManager()->addGrid(s.simulationId, s.item, 0, gridPath, 0, -1.0, dim, IVector3D(1, 1, 1));
    for (const auto& [variableId, path] : {std::make_pair(s.r, rPath), std::make_pair(s.f, fPath)})
        SolutionManager()->addSolution(s.simulationId, s.item, variableId, path, 0, 0, -1.0, dim, IVector3D(1, 1, 1),
                                       false);
    return true;
}

// The cached CGNS file of the tetrahedral mesh with the vertex fields r (the
// distance from the box's middle) and f, made by gmsh and converted on first
// use; empty when it cannot be made.
QString tetrahedralMesh()
{
    const QDir cache(QStringLiteral(ORVEL_BENCH_CACHE_DIR));
    if (!cache.mkpath(QStringLiteral(".")))
        return QString();
    const QString cgns = cache.filePath(QStringLiteral("tets.cgns"));
    if (QFileInfo::exists(cgns))
        return cgns;
    const QString msh = cache.filePath(QStringLiteral("box.msh"));
    if (!QFileInfo::exists(msh)) {
        const QString gmsh = QStandardPaths::findExecutable(QStringLiteral("gmsh"));
        if (gmsh.isEmpty()) {
            std::fprintf(stderr, "gmsh is not on the PATH\n");
            return QString();
        }
        const QString geo = cache.filePath(QStringLiteral("box.geo"));
        QFile file(geo);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write("SetFactory(\"OpenCASCADE\");\nBox(1) = {0, 0, 0, 1, 1, 1};\nMesh.MeshSizeMax = 0.0097;\n"
                   "Physical Volume(\"fluid\") = {1};\nPhysical Surface(\"inlet\") = {1};\n"
                   "Physical Surface(\"outlet\") = {2};\nPhysical Surface(\"wall\") = {3, 4, 5, 6};\n");
        file.close();
        const QString partial = cache.filePath(QStringLiteral("box.tmp.msh"));
        QProcess mesher;
        mesher.start(gmsh, {QStringLiteral("-3"), QStringLiteral("-format"), QStringLiteral("msh2"),
                            QStringLiteral("-o"), partial, geo});
        if (!mesher.waitForFinished(-1) || mesher.exitCode() != 0 || !QFile::rename(partial, msh)) {
            std::fprintf(stderr, "gmsh failed\n");
            return QString();
        }
    }
    cgnsfixtures::SMeshZone mesh;
    if (!cgnsfixtures::readGmshMesh(msh, mesh))
        return QString();
    QVector<double> r(mesh.x.size()), f(mesh.x.size());
    for (int v = 0; v < mesh.x.size(); ++v) {
        const double x = mesh.x[v], y = mesh.y[v], z = mesh.z[v];
        r[v] = std::sqrt((x - 0.5) * (x - 0.5) + (y - 0.5) * (y - 0.5) + (z - 0.5) * (z - 0.5));
        f[v] = x + 2.0 * y + 3.0 * z;
    }
    mesh.fields = {{"r", r}, {"f", f}};
    const QString partial = cache.filePath(QStringLiteral("tets.tmp.cgns"));
    QFile::remove(partial);
    if (!cgnsfixtures::writeMesh(partial, {mesh}) || !QFile::rename(partial, cgns))
        return QString();
    return cgns;
}

// The tetrahedral mesh as an unstructured item with r and f.
qint64 addTetrahedralItem(SSetup& s, const QString& path)
{
    ISimulation* simulation = SimulationManager()->getSimulation(s.simulationId);
    const qint64 item = simulation->createItem(CTestBlockItem::kType, 0, false, -1, -1, 0);
    simulation->getItem(item, -1)->setGridType(2);
    GridManager()->addUnsGrid(s.simulationId, item, 0, path, IVector3D(3, 1, 1), IVector3D(1, 1, 1), -1.0);
    for (qint64 variable : {s.r, s.f})
        SolutionManager()->addUnstructredSolution(s.simulationId, item, variable, {path}, QStringLiteral("tets"), 1, 1,
                                                  -1.0, IVector3D(3, 1, 1), IVector3D(1, 1, 1), false);
    return item;
}

double cloudArea(const QVector<DVector3D>& points)
{
    double area = 0;
    for (int t = 0; t + 2 < points.size(); t += 3)
        area += DVector3D::triangleArea(&points.at(t).x, &points.at(t + 1).x, &points.at(t + 2).x);
    return area;
}

// The clouds alone: the sweep of one new iso value.
void BM_Clouds192(benchmark::State& state)
{
    SSetup& s = *g_setup;
    SIsoScene scene(s.simulationId, kView, {s.item}, s.r, kIsoValue);
    for (auto _ : state) {
        scene.owner->markStale();
        const auto start = std::chrono::steady_clock::now();
        scene.owner->refreshPointClouds();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        record("clouds", seconds);
    }
    g_count["triangles"] = double(scene.owner->m_points.at(0).size() / 3);
    g_count["area"] = cloudArea(scene.owner->m_points.at(0));
    state.counters["triangles"] = g_count["triangles"];
}

// The clouds of the tetrahedral mesh: the cut of one new iso value.
void BM_CloudsTetrahedra(benchmark::State& state)
{
    SSetup& s = *g_setup;
    if (g_tets == -1) {
        state.SkipWithError("the tetrahedral mesh could not be made");
        return;
    }
    SIsoScene scene(s.simulationId, kView, {g_tets}, s.r, kIsoValue);
    for (auto _ : state) {
        scene.owner->markStale();
        const auto start = std::chrono::steady_clock::now();
        scene.owner->refreshPointClouds();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        record("tetrahedra clouds", seconds);
    }
    g_count["tetrahedra triangles"] = double(scene.owner->m_points.at(0).size() / 3);
    g_count["tetrahedra area"] = cloudArea(scene.owner->m_points.at(0));
    state.counters["triangles"] = g_count["tetrahedra triangles"];
}

// Current clouds to the first draw of a shaded surface coloured by f.
void BM_StagesToFirstDraw192(benchmark::State& state)
{
    SSetup& s = *g_setup;
    const bool displayLists = state.range(0) != 0;
    Preferences()->m_bUseDisplayLists = displayLists;
    SIsoScene scene(s.simulationId, kView, {s.item}, s.r, kIsoValue);
    scene.owner->refreshPointClouds();
    CISOSurface& drawable = *scene.drawable;
    drawable.setScalarVariable(s.f);
    drawable.setShowHoles(false);
    for (auto _ : state) {
        drawable.refresh();
        const auto start = std::chrono::steady_clock::now();
        s.gl.beginFrame();
        s.gl.drawDrawables({&drawable});
        s.gl.legacy()->glFinish();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        record(displayLists ? "stages to first draw, display lists" : "stages to first draw, raw models", seconds);
    }
    s.gl.takeErrors();
}

BENCHMARK(BM_Clouds192)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_StagesToFirstDraw192)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_CloudsTetrahedra)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

QJsonObject runVtk(const QStringList& arguments)
{
    return vtkpeer::run(QStringLiteral(ORVEL_BENCH_DIR "/vtk_isosurface.py"), arguments);
}
} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    SSetup setup;
    if (!setUp(setup))
        return 1;
    g_setup = &setup;
    g_tetsPath = tetrahedralMesh();
    if (!g_tetsPath.isEmpty())
        g_tets = addTetrahedralItem(setup, g_tetsPath);
    const double before = peakMegabytes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double after = peakMegabytes();

    const QJsonObject vtk = runVtk({QStringLiteral("iso"), QString::number(kSize), QString::number(kIsoValue, 'g', 17)});
    // First against first (Orvel's first sweep builds the lookup blocks, VTK's
    // first run its own set-up; the first draw of each side's first
    // context), then the medians of the warm runs, VTK keeping its filter.
    const QJsonObject vtkFirst = vtk.value(QStringLiteral("first")).toObject();
    const QJsonObject vtkWarm = vtk.value(QStringLiteral("warm")).toObject();
    std::printf("\n%-44s %10s %12s %10s\n", "step", "Orvel ms", "VTK 9 ms", "VTK/Orvel");
    for (int warm = 0; warm < 2; ++warm) {
        const QJsonObject& theirs = warm ? vtkWarm : vtkFirst;
        auto ours = [warm](const char* name) { return warm ? warmRuns(name) : firstRun(name); };
        const char* when = warm ? "warm" : "first in the process";
        const double contour = theirs.value(QStringLiteral("contour")).toDouble();
        const double render = theirs.value(QStringLiteral("render")).toDouble();
        std::printf("%-44s %10.1f %12.1f %10.2f   (vtkContourFilter without normals)\n",
                    qPrintable(QStringLiteral("clouds, %1").arg(QLatin1String(when))), ours("clouds") * 1e3,
                    contour * 1e3, contour / ours("clouds"));
        for (const char* path : {"stages to first draw, display lists", "stages to first draw, raw models"})
            std::printf("%-44s %10.1f %12.1f %10.2f   (VTK: render of the contour)\n",
                        qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(path), QLatin1String(when))),
                        ours(path) * 1e3, render * 1e3, render / ours(path));
        const double total = ours("clouds") + ours("stages to first draw, raw models");
        std::printf("%-44s %10.1f %12.1f %10.2f\n",
                    qPrintable(QStringLiteral("clouds to first draw (raw models), %1").arg(QLatin1String(when))),
                    total * 1e3, (contour + render) * 1e3, (contour + render) / total);
    }
    std::printf("%-44s %10.0f %12d   (Orvel three points a triangle: %.0f; VTK merged: %d)\n", "triangles",
                g_count["triangles"], vtk.value(QStringLiteral("triangles")).toInt(), 3 * g_count["triangles"],
                vtk.value(QStringLiteral("points")).toInt());
    std::printf("%-38s %10.0f %12.0f   (Orvel: growth during the benchmarks %.0f MB)\n", "peak memory, MB", after,
                vtk.value(QStringLiteral("peak")).toDouble(), after - before);
    if (g_tets != -1) {
        const QJsonObject tets =
            runVtk({QStringLiteral("cgns"), g_tetsPath, QString::number(kIsoValue, 'g', 17)});
        // VTK's contour of a freshly read mesh against Orvel's first cut of it.
        const double ms = firstRun("tetrahedra clouds") * 1e3, vtkMs = tets.value(QStringLiteral("contour")).toDouble() * 1e3;
        std::printf("\n%-38s %10.1f %12.1f %10.2f   (vtkContourGrid on %d tetrahedra, first of each)\n",
                    "clouds of the tetrahedra", ms, vtkMs, vtkMs / ms, tets.value(QStringLiteral("cells")).toInt());
        std::printf("%-38s %10.0f %12d   (%+.3f %%)\n", "  triangles", g_count["tetrahedra triangles"],
                    tets.value(QStringLiteral("triangles")).toInt(),
                    100.0 * (g_count["tetrahedra triangles"] / tets.value(QStringLiteral("triangles")).toDouble() - 1.0));
        const double vtkArea = tets.value(QStringLiteral("area")).toDouble();
        std::printf("%-38s %10.6f %12.6f   (difference %.2e)\n", "  area", g_count["tetrahedra area"], vtkArea,
                    g_count["tetrahedra area"] - vtkArea);
    }
    std::printf("%-38s %10.6f %12.6f   (192^3 block; difference %.2e)\n", "area of the 192^3 clouds",
                g_count["area"], vtk.value(QStringLiteral("area")).toDouble(),
                g_count["area"] - vtk.value(QStringLiteral("area")).toDouble());
    ISelectableRegistry::install(nullptr);
    delete setup.registry;
    SolutionManager()->removeSolution(setup.simulationId, -1, -1);
    CTestSimulation::removeAllViews();
    return 0;
}
