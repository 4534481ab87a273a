// Warm, in-process kernels for tuning the grid reader: reading a 192^3
// double-precision single-block C-binary Plot3D grid (about 170 MB) into a
// grid again and again in one process, next to copying the same file from the
// page cache with `cat FILE > /dev/null`. Reads after the first reuse memory
// the process already touched, so these times are not what a user meets: the
// comparison with VTK, each side in a fresh process, is bench/compare_vtk.py.
#include "io/dataservices.h"
#include "io/gridio.h"
#include "model/griddoubleprecision.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

constexpr int kSize = 192;

QString gridPath()
{
    return QDir::temp().filePath(QStringLiteral("orvel_bench_grid_192.x"));
}

// Writes the grid once (x = i, y = j, z = k scaled) unless it is there.
bool ensureGrid()
{
    const QString path = gridPath();
    const long long points = (long long)kSize * kSize * kSize;
    const long long bytes = 12 + points * 3 * 8;
    if (QFileInfo(path).size() == bytes)
        return true;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const int32_t dims[3] = {kSize, kSize, kSize};
    file.write(reinterpret_cast<const char*>(dims), sizeof(dims));
    std::vector<double> values(static_cast<size_t>(points));
    for (int a = 0; a < 3; ++a) {
        size_t p = 0;
        for (int k = 0; k < kSize; ++k)
            for (int j = 0; j < kSize; ++j)
                for (int i = 0; i < kSize; ++i)
                    values[p++] = 0.01 * (a == 0 ? i : (a == 1 ? j : k));
        file.write(reinterpret_cast<const char*>(values.data()), qint64(values.size() * sizeof(double)));
    }
    return file.size() == bytes;
}

double g_best[3] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                    std::numeric_limits<double>::max()};
enum { kCat, kOrvel, kAllocate };

void keepBest(int which, double seconds)
{
    g_best[which] = std::min(g_best[which], seconds);
}

void BM_CatFromPageCache(benchmark::State& state)
{
    const QByteArray command = "cat '" + QFile::encodeName(gridPath()) + "' > /dev/null";
    if (std::system(command.constData()) != 0)  // warms the page cache
        state.SkipWithError("cat failed");
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int rc = std::system(command.constData());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (rc != 0)
            state.SkipWithError("cat failed");
        state.SetIterationTime(seconds);
        keepBest(kCat, seconds);
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(gridPath()).size());
}

void BM_OrvelReader(benchmark::State& state)
{
    CGridIO reader;
    for (auto _ : state) {
        CGridDoublePrecision grid;
        grid.setData(gridPath(), 0, IVector3D(kSize, kSize, kSize), IVector3D(1, 1, 1), true);
        const auto start = std::chrono::steady_clock::now();
        const int rc = reader.loadStructuredGrid(&grid);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (rc != 0 || grid.getP(kSize, kSize, kSize).z != 0.01 * (kSize - 1))
            state.SkipWithError("the grid did not load");
        state.SetIterationTime(seconds);
        keepBest(kOrvel, seconds);
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(gridPath()).size());
}

// What the reader cannot avoid besides the bytes: the grid's own zero-filled
// coordinate arrays (page faults included).
void BM_GridArraysOnly(benchmark::State& state)
{
    for (auto _ : state) {
        CGridDoublePrecision grid;
        grid.setData(gridPath(), 0, IVector3D(kSize, kSize, kSize), IVector3D(1, 1, 1), true);
        const auto start = std::chrono::steady_clock::now();
        const bool ok = grid.allocateMemory((long long)kSize * kSize * kSize);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!ok)
            state.SkipWithError("no memory");
        state.SetIterationTime(seconds);
        keepBest(kAllocate, seconds);
    }
}

BENCHMARK(BM_CatFromPageCache)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_OrvelReader)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_GridArraysOnly)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    installDataServices();
    if (!ensureGrid()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(gridPath()));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_best[kCat] < std::numeric_limits<double>::max() && g_best[kOrvel] < std::numeric_limits<double>::max()) {
        std::printf("best (warm): cat %.1f ms, Orvel %.1f ms (of which arrays %.1f ms)\n", g_best[kCat] * 1e3,
                    g_best[kOrvel] * 1e3, g_best[kAllocate] * 1e3);
        std::printf("Orvel / cat = %.2f\n", g_best[kOrvel] / g_best[kCat]);
        std::printf("(Orvel - arrays) / cat = %.2f\n", (g_best[kOrvel] - g_best[kAllocate]) / g_best[kCat]);
    }
    return 0;
}
