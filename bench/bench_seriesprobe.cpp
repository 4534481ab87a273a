// Probing one member of a 5,000-file numbered Plot3D series (type, block
// sizes, the whole series with its time codes) next to `ls` of the same
// folder in the same run; the ratio at the end says how far the probe is
// from the cost of listing the folder itself.
#include "io/dataservices.h"
#include "modules/plot3d/misc.h"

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

constexpr int kFiles = 5000;

QString seriesFolder()
{
    return QDir::temp().filePath(QStringLiteral("orvel_bench_series_5000"));
}

// The number is zero-padded to five digits, so member(1) ends in flow00001.q and member(5000) in
// flow05000.q. The names therefore sort in numeric order.
QString member(int n)
{
    return seriesFolder() + QStringLiteral("/flow%1.q").arg(n, 5, 10, QLatin1Char('0'));
}

// A small 3D C-binary single-block Q file, copied under every member's name.
bool ensureSeries()
{
    // Members are written in ascending order, so the last one's presence stands for the whole
    // series and a later run reuses the folder.
    if (QFileInfo::exists(member(kFiles)))
        return true;
    QDir().mkpath(seriesFolder());
    QByteArray bytes;
    const int32_t dims[3] = {3, 2, 2};
    bytes.append(reinterpret_cast<const char*>(dims), sizeof(dims));
    const float parameters[4] = {0.5f, 2.0f, 1.0e6f, 0.0f};
    bytes.append(reinterpret_cast<const char*>(parameters), sizeof(parameters));
    // Five values for each of the 3 x 2 x 2 = 12 points, 60 floats in all. With the 12 bytes of
    // sizes and 16 of parameters, a member is 268 bytes.
    for (int v = 0; v < 5 * 12; ++v) {
        const float value = float(v % 5);
        bytes.append(reinterpret_cast<const char*>(&value), sizeof(value));
    }
    for (int n = 1; n <= kFiles; ++n) {
        QFile file(member(n));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return false;
    }
    return true;
}

// Shortest time of each side in seconds, indexed by the enum below. An entry still at max means
// that side recorded no time, which main checks before dividing.
double g_best[2] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
enum { kLs, kProbe };

void BM_LsOfTheFolder(benchmark::State& state)
{
    // Built once, outside the timed part. The single quotes keep the shell from splitting a
    // temporary path that holds spaces.
    const QByteArray command = "ls '" + QFile::encodeName(seriesFolder()) + "' > /dev/null";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int rc = std::system(command.constData());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (rc != 0)
            state.SkipWithError("ls failed");
        state.SetIterationTime(seconds);
        g_best[kLs] = std::min(g_best[kLs], seconds);
    }
}

void BM_ProbeOneMember(benchmark::State& state)
{
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // A member from the middle of the series, so the files to be found lie on both sides of
        // it.
        const CDataPack info = CMisc::getFileInfo(member(2500));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Checked after the clock has stopped, so reading the list back adds nothing to the
        // measured time.
        if (info.getParameterStringList(QStringLiteral("TransientFileList"), {}).size() != kFiles)
            state.SkipWithError("the series was not found whole");
        state.SetIterationTime(seconds);
        g_best[kProbe] = std::min(g_best[kProbe], seconds);
    }
}

// Manual time makes the report use the seconds given to SetIterationTime, leaving the checks out.
BENCHMARK(BM_LsOfTheFolder)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ProbeOneMember)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    installDataServices();
    if (!ensureSeries()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(seriesFolder()));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Running with a filter that picks one benchmark leaves the other entry at max, and then no
    // ratio is printed.
    if (g_best[kLs] < std::numeric_limits<double>::max() && g_best[kProbe] < std::numeric_limits<double>::max()) {
        std::printf("best: ls %.2f ms, probe %.2f ms\n", g_best[kLs] * 1e3, g_best[kProbe] * 1e3);
        std::printf("probe / ls = %.2f\n", g_best[kProbe] / g_best[kLs]);
    }
    return 0;
}
