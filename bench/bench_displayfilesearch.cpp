// The search a display restore makes: every "*.disp" file in a case folder
// tree of 100,000 files (1,000 folders of 100 files, one display file in
// ten), next to `find DIR -name '*.disp'` on the same tree in the same run;
// the ratio at the end says how far the search is from find's own walk.
#include "simulation/displaystate/displaystatefile.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

constexpr int kFolders = 1000;
constexpr int kFilesPerFolder = 100;
constexpr int kDisplayFiles = kFolders * kFilesPerFolder / 10;

QString treeRoot()
{
    return QDir::temp().filePath(QStringLiteral("orvel_bench_display_tree_100000"));
}

// Ten cases of a hundred runs each, every run a folder of grid, Q and
// display files; written once and kept for later runs.
bool ensureTree()
{
    const QString done = treeRoot() + QStringLiteral("/complete");
    if (QFileInfo::exists(done))
        return true;
    for (int folder = 0; folder < kFolders; ++folder) {
        const QString path = treeRoot() + QStringLiteral("/case%1/run%2").arg(folder / 100).arg(folder % 100, 3, 10, QLatin1Char('0'));
        if (!QDir().mkpath(path))
            return false;
        for (int n = 0; n < kFilesPerFolder; ++n) {
            const QString suffix = n % 10 == 0 ? QStringLiteral("disp") : n % 2 ? QStringLiteral("q") : QStringLiteral("x");
            QFile file(QStringLiteral("%1/file%2.%3").arg(path).arg(n, 3, 10, QLatin1Char('0')).arg(suffix));
            if (!file.open(QIODevice::WriteOnly))
                return false;
        }
    }
    QFile mark(done);
    return mark.open(QIODevice::WriteOnly);
}

double g_best[2] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
enum { kFind, kSearch };

void BM_FindCommand(benchmark::State& state)
{
    const QByteArray command = "find '" + QFile::encodeName(treeRoot()) + "' -name '*.disp' > /dev/null";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int rc = std::system(command.constData());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (rc != 0)
            state.SkipWithError("find failed");
        state.SetIterationTime(seconds);
        g_best[kFind] = std::min(g_best[kFind], seconds);
    }
}

void BM_RestoreSearch(benchmark::State& state)
{
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const QStringList found = CDisplayStateFile::findDisplayFiles(treeRoot());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (found.size() != kDisplayFiles)
            state.SkipWithError("not every display file was found");
        state.SetIterationTime(seconds);
        g_best[kSearch] = std::min(g_best[kSearch], seconds);
    }
}

BENCHMARK(BM_FindCommand)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_RestoreSearch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    if (!ensureTree()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(treeRoot()));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_best[kFind] < std::numeric_limits<double>::max() && g_best[kSearch] < std::numeric_limits<double>::max()) {
        std::printf("best: find %.2f ms, restore search %.2f ms\n", g_best[kFind] * 1e3, g_best[kSearch] * 1e3);
        std::printf("restore search / find = %.2f\n", g_best[kSearch] / g_best[kFind]);
    }
    return 0;
}
