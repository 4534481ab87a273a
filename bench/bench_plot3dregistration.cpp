// Registering a Plot3D set as a document's data: 100 blocks read as a
// numbered series of 500 grid and 500 Q files (time codes 1..500), first into
// a new document, then again with the unchanged files (which registers
// nothing). Reported per registration (one grid or one solution of a block,
// file and variable: 100 x 500 x (1 + 4 + 5)).
#include "core/datapack.h"
#include "io/dataservices.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "simulation/simulationmanager.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

namespace
{

// Sets the block count in the file header, the records written and the dimension and index lists,
// which must all agree.
const int kBlocks = 100;
const int kFiles = 500;
// 100 x 500 x 10 = 500,000.
const double kRegistrations = double(kBlocks) * kFiles * (1 + 4 + 5);

QTemporaryDir& folder()
{
    // The packs hold only paths, so the files must last as long as the process.
    static QTemporaryDir dir;
    return dir;
}

// A multi-block file of 2 x 2 x 2 blocks (Fortran records, doubles): a grid
// or a Q file with its per-block header.
QByteArray plot3dFile(bool q)
{
    // Builds the bytes of one file in memory; all files of a kind share the same bytes. A grid
    // file takes 21,220 bytes: 12 for the count, 1,208 for the sizes and 200 for each of 100
    // blocks.
    QByteArray data;
    // Puts the payload's byte length before and after it as a 4-byte integer, so the 4-byte block
    // count takes 12 bytes.
    auto record = [&data](const void* payload, int size) {
        const int32_t marker = size;
        data.append(reinterpret_cast<const char*>(&marker), 4);
        data.append(reinterpret_cast<const char*>(payload), size);
        data.append(reinterpret_cast<const char*>(&marker), 4);
    };
    const int32_t count = kBlocks;
    record(&count, 4);
    // One record holds the three sizes of all blocks, 300 integers of value 2.
    std::vector<int32_t> dims(size_t(3 * kBlocks), 2);
    record(dims.data(), int(dims.size() * 4));
    const int variables = q ? 5 : 3;
    // 8 nodes times 3 coordinates or 5 variables. All nodes sit at (1, 1, 1), so nothing measured
    // here may depend on the geometry.
    std::vector<double> values(size_t(8 * variables), 1.0);
    const double header[4] = {0.8, 2.0, 1.0e6, 0.0};
    for (int b = 0; b < kBlocks; ++b) {
        // In a Q file each block has two records, the four-value header and then its variables.
        if (q)
            record(header, sizeof(header));
        record(values.data(), int(values.size() * 8));
    }
    return data;
}

struct SPacks
{
    CDataPack grid;
    CDataPack q;
};

const SPacks& packs()
{
    // The lambda runs once, on the first call, and writes about 30 MB in 1,000 files. Callers
    // fetch the packs before their timed loop to keep this out of the measurement.
    static SPacks p = []() {
        SPacks s;
        const QByteArray grid = plot3dFile(false);
        const QByteArray q = plot3dFile(true);
        QStringList grids, qs;
        QVector<long long> codes;
        // The three lists grow together, so entry n - 1 of each belongs to time code n: run0001.x
        // and run0001.q go with code 1.
        for (int n = 1; n <= kFiles; ++n) {
            grids << QDir(folder().path()).filePath(QStringLiteral("run%1.x").arg(n, 4, 10, QLatin1Char('0')));
            qs << QDir(folder().path()).filePath(QStringLiteral("run%1.q").arg(n, 4, 10, QLatin1Char('0')));
            codes << n;
            QFile g(grids.last());
            QFile f(qs.last());
            // A short write counts as a failure too, and qFatal ends the program, so no benchmark
            // runs on a partial series.
            if (!g.open(QIODevice::WriteOnly) || g.write(grid) != grid.size() || !f.open(QIODevice::WriteOnly) ||
                f.write(q) != q.size())
                qFatal("cannot write the series");
        }
        // Must match the sizes written in the file header.
        QVector<IVector3D> dims(kBlocks, IVector3D(2, 2, 2));
        QVector<long long> blocks;
        // Block indices count from 0, in step with the dimension list.
        for (int b = 0; b < kBlocks; ++b)
            blocks << b;
        // The first file is named here and is also the first entry of the series list.
        s.grid.setParameter(QStringLiteral("FileName"), grids.first(), QString());
        s.grid.setParameter(QStringLiteral("GridDimList"), dims, QVector<IVector3D>());
        s.grid.setParameter(QStringLiteral("FileIndexList"), blocks, QVector<long long>());
        s.grid.setParameter(QStringLiteral("TransientFileList"), grids, QStringList());
        s.grid.setParameter(QStringLiteral("TransientTimeCodeList"), codes, QVector<long long>());
        s.q.setParameter(QStringLiteral("FileName"), qs.first(), QString());
        s.q.setParameter(QStringLiteral("TransientFileList"), qs, QStringList());
        // The same codes as the grid's, so each time level has both a grid and a Q file.
        s.q.setParameter(QStringLiteral("TransientTimeCodeList"), codes, QVector<long long>());
        return s;
    }();
    return p;
}

// Raised before use, so the first document gets view 11. Afterwards it names the newest document's
// view, which firstRegistration relies on when it removes it.
qint64 g_nextView = 10;

CPlot3DSimulation* newDocument()
{
    auto* simulation = new CPlot3DSimulation;
    SimulationManager()->addSimulation(simulation, ++g_nextView);
    return simulation;
}

void perRegistration(benchmark::State& state)
{
    state.counters["registrations"] = kRegistrations;
    // The rate is registrations times iterations over the measured time, and kInvert turns it into
    // seconds per registration: 3 iterations in 6 s give 250,000 per second, shown as 4
    // microseconds.
    state.counters["per_registration"] =
        benchmark::Counter(kRegistrations, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void firstRegistration(benchmark::State& state)
{
    const SPacks& p = packs();
    for (auto _ : state) {
        // Creating and removing the document stay outside the timing; the registration call is
        // what is measured.
        state.PauseTiming();
        CPlot3DSimulation* simulation = newDocument();
        state.ResumeTiming();
        simulation->updateComputationalData(p.grid, p.q, {}, true, false);
        state.PauseTiming();
        // Guards against timing a call that registered too little: each of the 500 files must give
        // a time level.
        if (simulation->getTimeCodeCount() != kFiles)
            state.SkipWithError("time levels missing");
        // Each iteration starts from an empty document, since a second call on the same one would
        // measure the unchanged case.
        SimulationManager()->removeView(g_nextView);
        // The timer has to be running again when the iteration ends.
        state.ResumeTiming();
    }
    perRegistration(state);
}

void unchangedRepeat(benchmark::State& state)
{
    const SPacks& p = packs();
    CPlot3DSimulation* simulation = newDocument();
    // The untimed first registration; the loop then repeats the same call with the same packs on
    // the filled document.
    simulation->updateComputationalData(p.grid, p.q, {}, true, false);
    for (auto _ : state)
        simulation->updateComputationalData(p.grid, p.q, {}, true, false);
    perRegistration(state);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installDataServices();
    benchmark::RegisterBenchmark("updateComputationalData/100_blocks_x_500_files/first", firstRegistration)
        ->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("updateComputationalData/100_blocks_x_500_files/unchanged_repeat", unchangedRepeat)
        ->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The documents go before the registries they use.
    const QVector<qint64> views = SimulationManager()->getViewIdList();
    // Removes the document that unchangedRepeat leaves behind; firstRegistration has already
    // removed its own.
    for (qint64 view : views)
        SimulationManager()->removeView(view);
    return 0;
}
