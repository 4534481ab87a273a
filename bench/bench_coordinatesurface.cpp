// The coordinate surface from a new plane to its first draw, next to VTK 9
// in the same run: one oblique cut of bench_geometry's curved 192^3 block,
// coloured by f = x + 2y + 3z and shaded, from setPlane through the cloud
// refresh and every stage to the first draw (glFinish) on both drawing
// paths, against one 33 ms sweep step and VTK's vtkCutter plus an offscreen
// render of its output; and the contour stage with 100 levels on a sheet of
// about 8 x 10^6 triangles next to vtkContourFilter on the same triangles
// and values; sweep frames (setPlane, cut, integral of f over the cut)
// next to vtkPlaneCutter plus vtkIntegrateAttributes, and the scalar
// extreme search over the block's 7.1 M values next to numpy's argmin and
// argmax. The process's first sweep frame is set against VTK's first, the
// medians of the warm runs against VTK's with its filters and window kept
// (each side's drawing context made before the timed part). Needs an X
// display (xvfb-run) and /usr/bin/python3 with VTK.
#include "core/preferences.h"
#include "curvedblock.h"
#include "io/dataservices.h"
#include "model/solutionmanager.h"
#include "model/gridmanager.h"
#include "render/coordinatesurfacedrawable.h"
#include "selectables/selectable.h"
#include "simulation/item.h"
#include "simulation/planeintersector.h"
#include "support/cutblock.h"
#include "support/glfixture.h"
#include "support/testblockitem.h"
#include "support/testsimulation.h"
#include "variables/variable.h"
#include "vtkpeer.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QOpenGLFunctions_2_1>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace
{
constexpr int kCutSize = 192;
constexpr int kSheet = 2000;
constexpr int kLevels = 100;
constexpr qint64 kView = 1;
const DVector3D kNormal(0.3, 0.5, 0.81);

struct SSetup
{
    QTemporaryDir dir;
    GlFixture gl;
    CStandInRegistry* registry = nullptr;
    qint64 simulationId = -1;
    qint64 blockItem = -1;
    qint64 sheetItem = -1;
    qint64 f = -1;
    qint64 sheetF = -1;
    CCutSelectable* block = nullptr;
    CFixedCutSelectable* sheet = nullptr;
    double centreOffset = 0;
    bool ready = false;
};

SSetup* g_setup = nullptr;
vtkpeer::Runs g_runs;

void record(const std::string& name, double seconds) { g_runs[name].push_back(seconds); }
double firstRun(const std::string& name) { return vtkpeer::firstRun(g_runs, name); }
double warmRuns(const std::string& name) { return vtkpeer::warmMedian(g_runs, name); }

bool writeDoubles(QFile& file, const std::vector<double>& values) { return curvedblock::writeDoubles(file, values); }

// bench_geometry's block, as a Plot3D grid file with f beside it.
bool writeBlock(const QString& gridPath, const QString& fPath, double* centre)
{
    return curvedblock::writeGrid(kCutSize, gridPath, centre)
           && curvedblock::writeField(kCutSize, fPath, [](double x, double y, double z) { return x + 2.0 * y + 3.0 * z; });
}

double sheetField(double x, double y) { return x + 2.0 * y + 3.0 * (0.2 * x + 0.1 * y); }

// The flat sheet of vtk_coordinatesurface.py: its f as a one-variable function file,
// and a fixed cut whose points are the sheet's nodes, two triangles a quad.
bool writeSheet(const QString& fPath, CFixedCutSelectable* cut)
{
    const int m = kSheet;
    std::vector<double> f(size_t(m) * m);
    cut->m_points.resize(m * m);
    cut->m_nodeA.resize(m * m);
    cut->m_factors.fill(1.0, m * m);
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < m; ++i) {
            const double x = double(i) / (m - 1), y = double(j) / (m - 1);
            const int p = j * m + i;
            f[size_t(p)] = sheetField(x, y);
            cut->m_points[p] = DVector3D(x, y, 0.2 * x + 0.1 * y);
            cut->m_nodeA[p] = IVector3D(i + 1, j + 1, 1);
        }
    cut->m_nodeB = cut->m_nodeA;
    cut->m_triangles.reserve(2 * (m - 1) * (m - 1));
    for (int j = 0; j + 1 < m; ++j)
        for (int i = 0; i + 1 < m; ++i) {
            const qint64 a = j * m + i, b = a + 1, c = a + m + 1, d = a + m;
            cut->m_triangles << IVector3D(a, b, c) << IVector3D(a, c, d);
        }
    QFile function(fPath);
    if (!function.open(QIODevice::WriteOnly))
        return false;
    const int32_t header[5] = {1, m, m, 1, 1};
    function.write(reinterpret_cast<const char*>(header), sizeof(header));
    return writeDoubles(function, f);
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
    s.blockItem = simulation->createItem(CTestBlockItem::kType, 0, false, -1, -1, 0);
    s.sheetItem = simulation->createItem(CTestBlockItem::kType, 0, false, -1, -1, 0);
    simulation->getItem(s.blockItem, -1)->setDimension(IVector3D(kCutSize, kCutSize, kCutSize));
    simulation->getItem(s.blockItem, -1)->setGridType(1);
    simulation->getItem(s.sheetItem, -1)->setDimension(IVector3D(kSheet, kSheet, 1));
    auto variable = [&](const char* name) {
        auto* v = new IVariable(s.simulationId, true);
        v->setName(QString::fromLatin1(name));
        v->setIsUserDefined(false);
        v->setPosition(1);
        return v->getId();
    };
    s.f = variable("f");
    s.sheetF = variable("sheet f");
    const QString gridPath = s.dir.filePath(QStringLiteral("block.xyz"));
    const QString fPath = s.dir.filePath(QStringLiteral("block.f"));
    const QString sheetPath = s.dir.filePath(QStringLiteral("sheet.f"));
    double centre[3];
    if (!writeBlock(gridPath, fPath, centre))
        return false;
    const DVector3D unit = kNormal.normalized();
    s.centreOffset = unit.x * centre[0] + unit.y * centre[1] + unit.z * centre[2];
    const IVector3D dim(kCutSize, kCutSize, kCutSize);
    GridManager()->addGrid(s.simulationId, s.blockItem, 0, gridPath, 0, -1.0, dim, IVector3D(1, 1, 1));
    SolutionManager()->addSolution(s.simulationId, s.blockItem, s.f, fPath, 0, 0, -1.0, dim, IVector3D(1, 1, 1),
                                   false);
    s.block = addStandIn<CCutSelectable>(s.registry, s.simulationId, kView, s.blockItem);
    s.sheet = addStandIn<CFixedCutSelectable>(s.registry, s.simulationId, kView, s.sheetItem);
    if (!writeSheet(sheetPath, s.sheet))
        return false;
    SolutionManager()->addSolution(s.simulationId, s.sheetItem, s.sheetF, sheetPath, 0, 0, -1.0,
                                   IVector3D(kSheet, kSheet, 1), IVector3D(1, 1, 1), false);
    return true;
}

// New plane to first draw of a shaded surface coloured by f.
void BM_CutToFirstDraw192(benchmark::State& state)
{
    SSetup& s = *g_setup;
    const bool displayLists = state.range(0) != 0;
    Preferences()->m_bUseDisplayLists = displayLists;
    CPlaneIntersector intersector(s.simulationId, kView, -1);
    intersector.addExaminedId(s.block->getId());
    CCoordinateSurfaceDrawable drawable(s.simulationId, kView, -1);
    drawable.m_pIntersector = &intersector;
    drawable.setScalarVariable(s.f);
    drawable.setDisplayType(DISPLAY_SHADED);
    qint64 step = 0;
    qint64 triangles = 0;
    for (auto _ : state) {
        const double offset = s.centreOffset + ((step++ % 2) ? 0.001 : 0.0);
        const auto start = std::chrono::steady_clock::now();
        intersector.setPlane(kNormal, offset);
        s.gl.beginFrame();
        s.gl.drawDrawables({&drawable});
        s.gl.legacy()->glFinish();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        record(displayLists ? "cut to first draw, display lists" : "cut to first draw, raw models", seconds);
        triangles = drawable.m_triangleIndexList.size() / 3;
    }
    state.counters["triangles"] = double(triangles);
    s.gl.takeErrors();
}

// The contour stage alone, 100 levels over the sheet's range.
void BM_ContourStage100Levels(benchmark::State& state)
{
    SSetup& s = *g_setup;
    CPlaneIntersector intersector(s.simulationId, kView, -1);
    intersector.addExaminedId(s.sheet->getId());
    intersector.refreshPointClouds();
    CCoordinateSurfaceDrawable drawable(s.simulationId, kView, -1);
    drawable.m_pIntersector = &intersector;
    drawable.setScalarVariable(s.sheetF);
    drawable.setShowHoles(false);
    drawable.setDisplayType(DISPLAY_CONTOURS);
    drawable.setBindColormapToLocalRange(false);
    drawable.setColormapRange(QPointF(sheetField(0, 0), sheetField(1, 1)));
    drawable.setContourCount(kLevels - 1);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        drawable.prepareContoursGeometry();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        record("contour stage, 100 levels", seconds);
    }
    state.counters["triangles"] = double(intersector.m_trianglesList.at(0).size());
    state.counters["vertices"] = double(drawable.m_vertexList.size());
}

double g_area = 0;

// One frame of a sweep: a new plane, the cut and the integral of f over it.
void BM_SweepFrameIntegral192(benchmark::State& state)
{
    SSetup& s = *g_setup;
    s.block->setIsMainSelectable(true);
    CPlaneIntersector intersector(s.simulationId, kView, -1);
    intersector.addExaminedId(s.block->getId());
    qint64 step = 0;
    double area = 0;
    for (auto _ : state) {
        const double offset = s.centreOffset + ((step++ % 2) ? 0.001 : 0.0);
        const auto start = std::chrono::steady_clock::now();
        intersector.setPlane(kNormal, offset);
        area = intersector.integrateScalar(s.f, -1, -1, -1, -1.0).area;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        record("sweep frame: cut and integral", seconds);
    }
    state.counters["area"] = area;
    g_area = area;
    s.block->setIsMainSelectable(false);
}

// The extremes of f over the whole block through a selectable's own search.
class CBlockSelectable : public CSelectable
{
public:
    using CSelectable::CSelectable;
    ISelectable* createDuplicate(qint64, qint64) override { return nullptr; }
};

void BM_ScalarExtreme192(benchmark::State& state)
{
    SSetup& s = *g_setup;
    CBlockSelectable block(1, s.simulationId, kView, s.blockItem, false);
    block.setCanCalculateScalarExtreme(true);
    double range = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const SScalarExtreme e = block.getScalarExtreme(s.f);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        record("scalar extreme, 192^3", seconds);
        range = e.maximumValue - e.minimumValue;
    }
    state.counters["range"] = range;
}

BENCHMARK(BM_SweepFrameIntegral192)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ScalarExtreme192)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CutToFirstDraw192)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ContourStage100Levels)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

QJsonObject runVtk(const QStringList& arguments)
{
    return vtkpeer::run(QStringLiteral(ORVEL_BENCH_DIR "/vtk_coordinatesurface.py"), arguments);
}
} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    SSetup setup;
    if (!setUp(setup))
        return 1;
    g_setup = &setup;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // First against first (the sweep frame is the process's first cut on
    // both sides: Orvel's cut bricks, vtkPlaneCutter's tree), then the
    // medians of the warm runs, VTK keeping its filters and window.
    const QStringList plane = {QString::number(kCutSize), QString::number(kNormal.x), QString::number(kNormal.y),
                               QString::number(kNormal.z)};
    const QJsonObject sweep = runVtk(QStringList{QStringLiteral("sweep")} + plane);
    const QJsonObject cut = runVtk(QStringList{QStringLiteral("cut")} + plane);
    const QJsonObject contour =
        runVtk({QStringLiteral("contour"), QString::number(kSheet), QString::number(kLevels)});
    auto part = [](const QJsonObject& v, const char* when, const char* key) {
        return v.value(QLatin1String(when)).toObject().value(QLatin1String(key)).toDouble();
    };
    auto row = [](const QString& name, double ours, double theirs, const QString& note) {
        std::printf("%-50s %10.1f %12.1f %10.2f   %s\n", qPrintable(name), ours * 1e3, theirs * 1e3, theirs / ours,
                    qPrintable(note));
    };
    std::printf("\n%-50s %10s %12s %10s\n", "step", "Orvel ms", "VTK 9 ms", "VTK/Orvel");
    const char* frame = "sweep frame: cut and integral";
    row(QStringLiteral("%1, first in the process").arg(QLatin1String(frame)), firstRun(frame),
        part(sweep, "first", "cut") + part(sweep, "first", "integrate"),
        QStringLiteral("(vtkPlaneCutter %1 + vtkIntegrateAttributes %2)")
            .arg(part(sweep, "first", "cut") * 1e3, 0, 'f', 1).arg(part(sweep, "first", "integrate") * 1e3, 0, 'f', 1));
    row(QStringLiteral("%1, warm").arg(QLatin1String(frame)), warmRuns(frame),
        part(sweep, "warm", "cut") + part(sweep, "warm", "integrate"),
        QStringLiteral("(vtkPlaneCutter %1 + vtkIntegrateAttributes %2; goal: Orvel <= 33 ms)")
            .arg(part(sweep, "warm", "cut") * 1e3, 0, 'f', 1).arg(part(sweep, "warm", "integrate") * 1e3, 0, 'f', 1));
    std::printf("%-50s %10.6f %12.6f\n", "  cut area", g_area, sweep.value(QStringLiteral("area")).toDouble());
    const double vtkCutDraw = part(cut, "warm", "cut") + part(cut, "warm", "render");
    for (const char* path : {"cut to first draw, display lists", "cut to first draw, raw models"})
        row(QStringLiteral("%1, warm").arg(QLatin1String(path)), warmRuns(path), vtkCutDraw,
            QStringLiteral("(vtkCutter %1 + render %2, %3 triangles; one sweep step: 33 ms)")
                .arg(part(cut, "warm", "cut") * 1e3, 0, 'f', 1).arg(part(cut, "warm", "render") * 1e3, 0, 'f', 1)
                .arg(cut.value(QStringLiteral("triangles")).toInt()));
    row(QStringLiteral("scalar extreme, 192^3, warm"), warmRuns("scalar extreme, 192^3"),
        sweep.value(QStringLiteral("extreme")).toDouble(), QStringLiteral("(numpy argmin + argmax)"));
    row(QStringLiteral("contour stage, 100 levels, warm"), warmRuns("contour stage, 100 levels"),
        part(contour, "warm", "contour"),
        QStringLiteral("(%1 triangles)").arg(contour.value(QStringLiteral("triangles")).toInt()));
    ISelectableRegistry::install(nullptr);
    delete setup.registry;
    SolutionManager()->removeSolution(setup.simulationId, -1, -1);
    CTestSimulation::removeAllViews();
    return 0;
}
