// Planning and importing a structured CGNS series: 200 files of ten zones
// (6 x 5 x 4 nodes, five flow fields each, written here with cgnslib) as a
// static grid with a series of solutions, next to `h5ls -r` listing every
// node of the same 200 files in one process. Each run starts with the file
// caches emptied, so every file is opened and summarised again; the ratio
// import / h5ls is printed at the end.
#include "io/cgnsfile.h"
#include "io/dataservices.h"
#include "model/gridmanager.h"
#include "model/solutionmanager.h"
#include "modules/unstructured/cgns/cgnscommon.h"
#include "modules/unstructured/cgns/cgnsstructsimulation.h"
#include "simulation/simulationmanager.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cgnslib.h>

#include <cstdio>
#include <vector>

namespace
{

// The plan's file list and the imported time codes are both checked against this count, so a run
// that loses files is reported as an error. The benchmark names in main spell out 200 and 10 as
// plain text and do not follow a change here.
const int kFiles = 200;
const int kZones = 10;

// The folder is created at the first call and deleted with its files when statics are destroyed
// after main, so the series outlasts every benchmark.
QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// After a failed call, ok skips the remaining writes and ends the loops, but the file is still
// closed before false is returned.
bool writeFile(const QString& path, int step)
{
    int fn = 0;
    if (cg_open(path.toUtf8().constData(), CG_MODE_WRITE, &fn) != CG_OK)
        return false;
    int base = 0;
    bool ok = cg_base_write(fn, "Base", 3, 3, &base) == CG_OK;
    const int ni = 6, nj = 5, nk = 4, count = ni * nj * nk;
    const char* fields[5] = {"Density", "MomentumX", "MomentumY", "MomentumZ", "EnergyStagnationDensity"};
    const char* axes[3] = {"CoordinateX", "CoordinateY", "CoordinateZ"};
    for (int z = 1; z <= kZones && ok; ++z) {
        // Node counts, then cell counts, then three zeros that a structured zone requires: 6 x 5 x
        // 4 nodes give 5 x 4 x 3 cells.
        cgsize_t size[9] = {ni, nj, nk, ni - 1, nj - 1, nk - 1, 0, 0, 0};
        int zone = 0;
        const QByteArray name = "Zone" + QByteArray::number(z);
        ok = cg_zone_write(fn, base, name.constData(), size, CGNS_ENUMV(Structured), &zone) == CG_OK;
        std::vector<double> values(count);
        for (int a = 0; a < 3 && ok; ++a) {
            // The i index runs fastest. Node 37 has i = 37 % 6 = 1, j = (37 / 6) % 5 = 1 and k =
            // 37 / 30 = 1. Adding z * ni keeps zones apart in x: zone 1 covers 6 to 11, zone 2
            // covers 12 to 17.
            for (int n = 0; n < count; ++n)
                values[n] = a == 0 ? n % ni + z * ni : a == 1 ? (n / ni) % nj : n / (ni * nj);
            int c = 0;
            ok = cg_coord_write(fn, base, zone, CGNS_ENUMV(RealDouble), axes[a], values.data(), &c) == CG_OK;
        }
        int solution = 0;
        ok = ok && cg_sol_write(fn, base, zone, "FlowSolution", CGNS_ENUMV(Vertex), &solution) == CG_OK;
        for (int f = 0; f < 5 && ok; ++f) {
            for (int n = 0; n < count; ++n)
                values[n] = step + f + 0.001 * n;
            int field = 0;
            ok = cg_field_write(fn, base, zone, solution, CGNS_ENUMV(RealDouble), fields[f], values.data(), &field)
                 == CG_OK;
        }
        // First and last corner of the i = 1 face, counted from 1: (1,1,1) to (1,5,4), which is 20
        // nodes.
        cgsize_t range[6] = {1, 1, 1, 1, nj, nk};
        int bc = 0;
        ok = ok && cg_boco_write(fn, base, zone, "wall", CGNS_ENUMV(BCWall), CGNS_ENUMV(PointRange), 2, range, &bc)
                       == CG_OK;
    }
    cg_close(fn);
    return ok;
}

const QStringList& files()
{
    // The initialiser runs once; main calls this function before the benchmarks, so writing the
    // series is never timed.
    static QStringList list = []() {
        QStringList written;
        for (int n = 1; n <= kFiles; ++n) {
            written << QDir(folder().path()).filePath(QStringLiteral("flow_%1.cgns").arg(n, 4, 10, QLatin1Char('0')));
            if (!writeFile(written.last(), n))
                qFatal("cannot write the series");
        }
        return written;
    }();
    return list;
}

void forgetFiles()
{
    GridManager()->clearFileClassificationCaches();
    SolutionManager()->clearFileClassificationCaches();
    CgnsCommon::clearCaseFileMetadataCache();
    CCgnsFile::forgetVerdicts();
}

// Incremented before use, so the first import gets view 11 and no two iterations share an id.
qint64 g_nextView = 10;
// Overwritten by each iteration, so the final ratio compares last runs, not means.
double g_importSeconds = 0.0;
double g_h5lsSeconds = 0.0;

void plan(benchmark::State& state)
{
    // Only the first path is handed over; the plan has to find the other 199 files itself.
    const QString first = files().first();
    for (auto _ : state) {
        state.PauseTiming();
        forgetFiles();
        state.ResumeTiming();
        const auto made = CCgnsStructSimulation::planImportCgnsStructured(first);
        if (made.fileList.size() != kFiles)
            state.SkipWithError("series incomplete");
    }
}

void import(benchmark::State& state)
{
    const QString first = files().first();
    for (auto _ : state) {
        state.PauseTiming();
        forgetFiles();
        auto* simulation = new CCgnsStructSimulation;
        SimulationManager()->addSimulation(simulation, ++g_nextView);
        state.ResumeTiming();
        // A separate clock, because main needs the seconds after the benchmarks end. It covers
        // planning too, as the plan is evaluated as an argument of the import call.
        QElapsedTimer timer;
        timer.start();
        const bool ok = simulation->importCgnsStructured(CCgnsStructSimulation::planImportCgnsStructured(first), false);
        g_importSeconds = timer.nsecsElapsed() * 1e-9;
        state.PauseTiming();
        if (!ok || simulation->getTimeCodeCount() != kFiles)
            state.SkipWithError("import incomplete");
        SimulationManager()->removeView(g_nextView);
        state.ResumeTiming();
    }
}

void h5ls(benchmark::State& state)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QProcess process;
        process.start(QStringLiteral("h5ls"), QStringList{QStringLiteral("-r")} + files());
        // Also false when h5ls could not be started; the limit is ten minutes.
        if (!process.waitForFinished(600000) || process.exitCode() != 0)
            state.SkipWithError("h5ls failed");
        process.readAllStandardOutput();
        g_h5lsSeconds = timer.nsecsElapsed() * 1e-9;
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Must precede the QApplication constructor, which picks the platform plugin; no display is
    // then needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installDataServices();
    files();
    benchmark::RegisterBenchmark("cgns_structured/200_files_x_10_zones/plan", plan)
        ->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("cgns_structured/200_files_x_10_zones/plan_and_import", import)
        ->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("cgns_structured/200_files_x_10_zones/h5ls_r", h5ls)
        ->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Stays zero when a benchmark filter leaves h5ls out, and the division is skipped.
    if (g_h5lsSeconds > 0.0)
        std::printf("plan and import / h5ls -r (last runs): %.2f\n", g_importSeconds / g_h5lsSeconds);
    // The loop walks its own list, so removing views does not disturb it.
    const QVector<qint64> views = SimulationManager()->getViewIdList();
    for (qint64 view : views)
        SimulationManager()->removeView(view);
    return 0;
}
