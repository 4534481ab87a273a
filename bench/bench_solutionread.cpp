// Warm, in-process kernels for tuning the solution reader: reading the five
// variables of a 192^3 double-precision single-block C-binary Plot3D Q file
// (about 280 MB) into solutions again and again in one process, next to
// copying the same file from the page cache with `cat FILE > /dev/null`. The
// comparison with VTK, each side in a fresh process, is bench/compare_vtk.py.
#include "io/dataservices.h"
#include "io/solutionio.h"
#include "model/solutiondoubleprecision.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr int kSize = 192;
constexpr long long kPoints = (long long)kSize * kSize * kSize;

QString qPath()
{
    return QDir::temp().filePath(QStringLiteral("orvel_bench_q_192.q"));
}

// Writes one file of the header and count arrays of kPoints doubles, the
// value of array a at point p being a + p / kPoints, unless it is there.
bool ensureFile(const QString& path, int arrays, bool q)
{
    const long long bytes = 12 + (q ? 32 : 0) + kPoints * arrays * 8;
    if (QFileInfo(path).size() == bytes)
        return true;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const int32_t dims[3] = {kSize, kSize, kSize};
    file.write(reinterpret_cast<const char*>(dims), sizeof(dims));
    if (q) {
        const double params[4] = {0.8, 2.0, 1.0e6, 0.0};
        file.write(reinterpret_cast<const char*>(params), sizeof(params));
    }
    std::vector<double> values(static_cast<size_t>(kPoints));
    for (int a = 0; a < arrays; ++a) {
        for (long long p = 0; p < kPoints; ++p)
            values[size_t(p)] = a + double(p) / kPoints;
        file.write(reinterpret_cast<const char*>(values.data()), qint64(values.size() * sizeof(double)));
    }
    return file.size() == bytes;
}

double g_best[2] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
enum { kCat, kOrvel };

void keepBest(int which, double seconds)
{
    g_best[which] = std::min(g_best[which], seconds);
}

double since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_CatFromPageCache(benchmark::State& state)
{
    const QByteArray command = "cat '" + QFile::encodeName(qPath()) + "' > /dev/null";
    if (std::system(command.constData()) != 0)  // warms the page cache
        state.SkipWithError("cat failed");
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int rc = std::system(command.constData());
        const double seconds = since(start);
        if (rc != 0)
            state.SkipWithError("cat failed");
        state.SetIterationTime(seconds);
        keepBest(kCat, seconds);
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(qPath()).size());
}

void BM_OrvelReader(benchmark::State& state)
{
    CSolutionIO reader;
    for (auto _ : state) {
        std::vector<std::unique_ptr<CSolutionDoublePrecision>> variables;
        const auto start = std::chrono::steady_clock::now();
        bool ok = true;
        for (int slot = 0; slot < 5; ++slot) {
            variables.push_back(std::make_unique<CSolutionDoublePrecision>());
            variables.back()->setData(qPath(), 0, slot, IVector3D(kSize, kSize, kSize), IVector3D(1, 1, 1));
            ok = ok && reader.LoadStructred(variables.back().get()) == 0;
        }
        const double seconds = since(start);
        if (!ok || variables[4]->getScalar(0LL) != 4.0)
            state.SkipWithError("the solutions did not load");
        state.SetIterationTime(seconds);
        keepBest(kOrvel, seconds);
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(qPath()).size());
}

BENCHMARK(BM_CatFromPageCache)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_OrvelReader)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    installDataServices();
    if (!ensureFile(qPath(), 5, true)) {
        std::fprintf(stderr, "cannot write the benchmark files in %s\n", qPrintable(QDir::tempPath()));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_best[kCat] < std::numeric_limits<double>::max() && g_best[kOrvel] < std::numeric_limits<double>::max()) {
        std::printf("best (warm): cat %.1f ms, Orvel %.1f ms\n", g_best[kCat] * 1e3, g_best[kOrvel] * 1e3);
        std::printf("Orvel / cat = %.2f\n", g_best[kOrvel] / g_best[kCat]);
    }
    return 0;
}
