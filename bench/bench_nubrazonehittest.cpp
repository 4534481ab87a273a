// A Nubra zone's searches and load file at size:
// - zoneHitTest over the whole block on 10^5 random points and on 10^5
//   points along a path in a 129^3 warped block, next to VTK 9's
//   vtkCellLocator on the same points in the same run (the grid is read
//   before the timing; VTK's build_s counter is its locator's build);
// - CLoadFile::loadData of a 200^3 file of 5 fields (320 MB) next to `cat`
//   of the same file to /dev/null, one run each, both on the file just
//   written (in the page cache).
#include "io/dataservices.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "modules/nubra/items/loadfile.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/items/zone.h"
#include "simulation/simulationmanager.h"
#include "vtkpeer.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace
{

// Times point searches in one large warped zone against VTK, and the loading of a large field file
// against cat. The inputs are built on first use by bigZone and loadFile, which keep them for
// later benchmarks, so a filtered run builds only what it needs. The grid, points and VTK timings
// are shared between the random and the path benchmarks. VTK runs once in a separate script, and
// its benchmarks only report the times that the script returned.
const qint64 kSide = 129;
const int kPoints = 100000;
const qint64 kLoadSide = 200;
const int kLoadFields = 5;

// Created on first use and removed with its content at program exit, so the paths kept in the
// other statics stay valid throughout the run.
QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// Maps node indices to a unit cube whose faces are bent by up to 0.03. Node (0, 0, 0) stays at the
// origin, while node (128, 0, 0) lands near (1, 0.004, -0.015). Random points close to the cube's
// faces can therefore lie outside the block, so the found counter may stay below the number of
// points.
DVector3D warped(qint64 i, qint64 j, qint64 k)
{
    const double h = 1.0 / double(kSide - 1);
    const double x = i * h, y = j * h, z = k * h;
    return DVector3D(x + 0.03 * std::sin(6.0 * y + 2.0 * z), y + 0.03 * std::sin(5.0 * z + 3.0 * x),
                     z + 0.02 * std::sin(4.0 * x + 1.0 * y));
}

// A one-block C binary Plot3D grid of doubles.
void writeGrid(const QString& path, const IVector3D& n)
{
    // The layout is the block count and three sizes as 32-bit integers, then all x, all y and all
    // z values, with i running fastest and k slowest. Only one k plane is held at a time, 129 *
    // 129 doubles or about 133 KB, at the price of evaluating each node three times.
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    const int32_t header[4] = {1, int32_t(n.x), int32_t(n.y), int32_t(n.z)};
    file.write(reinterpret_cast<const char*>(header), sizeof(header));
    std::vector<double> plane(size_t(n.x * n.y));
    for (int axis = 0; axis < 3; ++axis)
        for (qint64 k = 0; k < n.z; ++k) {
            for (qint64 j = 0; j < n.y; ++j)
                for (qint64 i = 0; i < n.x; ++i)
                    plane[size_t(i + n.x * j)] = warped(i, j, k)[axis];
            file.write(reinterpret_cast<const char*>(plane.data()), qint64(plane.size() * sizeof(double)));
        }
}

struct SBigZone
{
    CNubraSimulation* simulation = nullptr;
    CZone* zone = nullptr;
    QString grid;
    QVector<DVector3D> random;
    QVector<DVector3D> path;
};

SBigZone& bigZone()
{
    // The zone pointer doubles as the mark that everything has been built. Later calls return at
    // once with the same block and the same points.
    static SBigZone big;
    if (big.zone)
        return big;
    big.simulation = new CNubraSimulation;
    SimulationManager()->addSimulation(big.simulation, 1);
    const IVector3D n(kSide, kSide, kSide);
    big.grid = QDir(folder().path()).filePath(QStringLiteral("warped.xyz"));
    writeGrid(big.grid, n);
    const qint64 id = big.simulation->createItem(0, -1, false, -1, -1, 0);
    big.zone = dynamic_cast<CZone*>(big.simulation->getItem(id, -1));
    big.zone->setDimension(n);
    GridManager()->addGrid(big.simulation->getId(), id, 0, big.grid, 0, -1.0, n, IVector3D(1, 1, 1));
    // The fixed seed repeats the point set from run to run, which keeps timings comparable.
    std::mt19937 random(5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int m = 0; m < kPoints; ++m)
        big.random << DVector3D(unit(random), unit(random), unit(random));
    for (int m = 0; m < kPoints; ++m) {
        // Midpoints of equal steps, so t stays strictly between 0 and 1 and x runs from 0.05 to
        // 0.95. Neighbouring points are about 0.000009 apart in x against a cell width of about
        // 0.0078, so long runs of successive points fall into the same cell.
        const double t = (m + 0.5) / kPoints;
        big.path << DVector3D(0.05 + 0.9 * t, 0.5 + 0.3 * std::sin(6.0 * t), 0.2 + 0.6 * t * t);
    }
    // Read now: the searches are timed, not the read.
    if (IGrid* grid = GridManager()->getGrid(big.simulation->getId(), id, -1, -1)) {
        grid->getP(qint64(0));
        grid->Dispose();
    }
    return big;
}

// Searches the full node range 0 to 128 in each direction, and a result of 0 or more counts as a
// hit. The count restarts in every iteration, so the counter shows the hits of one pass and not
// their sum over all iterations.
void zoneHitTest(benchmark::State& state, bool path)
{
    SBigZone& big = bigZone();
    const QVector<DVector3D>& points = path ? big.path : big.random;
    int found = 0;
    for (auto _ : state) {
        found = 0;
        for (const DVector3D& p : points)
            found += big.zone->zoneHitTest(p.x, p.y, p.z, 0, kSide - 1, 0, kSide - 1, 0, kSide - 1, -1.0) >= 0;
    }
    state.counters["found"] = found;
    state.counters["points"] = kPoints;
}

QJsonObject& vtkTimes()
{
    static QJsonObject times;
    static bool ran = false;
    if (ran)
        return times;
    // Set before the script runs, so a failed attempt is not repeated; the empty result then makes
    // each VTK benchmark report an error instead of a time.
    ran = true;
    SBigZone& big = bigZone();
    QStringList files;
    // The order fixes the numbering: random points become file 0 and path points file 1, which the
    // keys points0, found0, points1 and found1 in main rely on.
    for (const auto* list : {&big.random, &big.path}) {
        const QString name = QDir(folder().path()).filePath(QStringLiteral("points%1.txt").arg(files.size()));
        vtkpeer::writePoints(name, *list);
        files << name;
    }
    times = vtkpeer::run(QStringLiteral(ORVEL_BENCH_DIR "/vtk_celllocator.py"), QStringList{big.grid} + files);
    return times;
}

void vtkCellLocator(benchmark::State& state, const char* key, const char* found)
{
    const QJsonObject& times = vtkTimes();
    if (times.isEmpty()) {
        state.SkipWithError("VTK did not run");
        return;
    }
    // Nothing is computed here. The loop hands the script's measured seconds to the library, which
    // needs UseManualTime on the registration. A single iteration is enough, since there is only
    // one measurement to report.
    for (auto _ : state)
        state.SetIterationTime(times.value(QLatin1String(key)).toDouble());
    state.counters["found"] = times.value(QLatin1String(found)).toDouble();
    state.counters["build_s"] = times.value(QStringLiteral("build")).toDouble();
}

// The load file, written once: marker, sizes, four reserved words, fields.
const QString& loadFile()
{
    // A non-empty path means that the file has already been written.
    static QString path;
    if (!path.isEmpty())
        return path;
    path = QDir(folder().path()).filePath(QStringLiteral("zone.load"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    // Eight 64-bit integers, so the fields start at byte 64 and the whole file has 320,000,064
    // bytes.
    const qint64 header[8] = {1, kLoadSide, kLoadSide, kLoadSide, 0, 0, 0, 0};
    file.write(reinterpret_cast<const char*>(header), sizeof(header));
    std::vector<double> plane(size_t(kLoadSide * kLoadSide));
    for (int f = 0; f < kLoadFields; ++f)
        for (qint64 k = 0; k < kLoadSide; ++k) {
            // Each value depends on field, position and plane, so the data is not constant: field
            // 2, position 5, plane 3 gives 2 + 0.005 + 3 = 5.005.
            for (size_t p = 0; p < plane.size(); ++p)
                plane[p] = double(f) + 1e-3 * double(p) + double(k);
            file.write(reinterpret_cast<const char*>(plane.data()), qint64(plane.size() * sizeof(double)));
        }
    return path;
}

void loadData(benchmark::State& state)
{
    const QString& path = loadFile();
    qint64 fields = 0;
    for (auto _ : state) {
        // A new object in each iteration, so no iteration starts with fields already loaded.
        CLoadFile file;
        if (!file.loadData(path))
            state.SkipWithError("load failed");
        fields = file.getFieldCount();
    }
    state.counters["fields"] = double(fields);
    state.counters["MB"] = double(QFileInfo(path).size()) / 1e6;
}

// The time includes starting the process. The output goes to the null device, so no pipe back to
// this program slows cat down.
void runCat(benchmark::State& state)
{
    const QString& path = loadFile();
    for (auto _ : state) {
        QProcess cat;
        cat.setStandardOutputFile(QProcess::nullDevice());
        cat.start(QStringLiteral("/bin/cat"), {path});
        if (!cat.waitForFinished(-1) || cat.exitCode() != 0)
            state.SkipWithError("cat failed");
    }
    state.counters["MB"] = double(QFileInfo(path).size()) / 1e6;
}

} // namespace

// Benchmarks must be registered before RunSpecifiedBenchmarks. Registration only stores the
// functions and their arguments; the grid and the load file are made when a benchmark that uses
// them first runs.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    installDataServices();
    benchmark::RegisterBenchmark("zoneHitTest/random_10^5_129^3", zoneHitTest, false)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("vtkCellLocator/random_10^5_129^3", vtkCellLocator, "points0", "found0")
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("zoneHitTest/path_10^5_129^3", zoneHitTest, true)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("vtkCellLocator/path_10^5_129^3", vtkCellLocator, "points1", "found1")
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("cat/load_file_200^3_5_fields", runCat)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("CLoadFile::loadData/200^3_5_fields", loadData)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
