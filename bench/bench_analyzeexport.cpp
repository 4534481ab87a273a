// The text export of an analysis item: 10^6 samples of 4 data ids of one data
// filter written as tab-separated text, next to numpy's savetxt with "%.6g"
// (the same format as the filters' 'g' 6) on the same values in the same run.
// The ratio (Orvel / numpy) is printed at the end. Needs /usr/bin/python3 with numpy.
#include "analysis/analyzeitemmanager.h"
#include "analysis/tableitem.h"
#include "wavedatafilter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QProcess>

#include <cmath>
#include <cstdio>

namespace {
constexpr qint64 kSamples = 1000000;
constexpr int kIds = 4;

class CBenchFilter : public CWaveDataFilter
{
public:
    CBenchFilter() : CWaveDataFilter(DATAFILTER_SOLUTION, kSamples, kIds) {}
};

double s_orvelSeconds = 0;

void BM_ExportStringData(benchmark::State& state)
{
    auto* filter = new CBenchFilter;
    auto* item = new CTableItem(true);
    CDataSource source(-1, filter->getId());
    source.setDataIdList({0, 1, 2, 3}, 0);
    item->addDataSource(source);
    qint64 bytes = 0;
    for (auto _ : state) {
        const QString text = item->exportStringData();
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["chars"] = double(bytes);
    AnalyzeItemManager()->clearItems();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_ExportStringData)->Unit(benchmark::kMillisecond)->Iterations(3);

// numpy's savetxt of the same values into memory, timed inside Python (best of 3).
double numpySeconds()
{
    const QString script = QStringLiteral(
        "import io, time, numpy as np\n"
        "i = np.arange(%1, dtype=np.float64)\n"
        "a = np.column_stack([np.sin(i * 0.001 * (c + 1)) * 1000.0 + c for c in range(%2)])\n"
        "best = 1e9\n"
        "for _ in range(3):\n"
        "    t = time.perf_counter(); b = io.StringIO(); np.savetxt(b, a, fmt='%.6g', delimiter='\\t')\n"
        "    best = min(best, time.perf_counter() - t)\n"
        "print(best)\n").arg(kSamples).arg(kIds);
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script});
    if (!python.waitForFinished(600000) || python.exitCode() != 0) {
        std::fprintf(stderr, "numpy failed: %s\n", python.readAllStandardError().constData());
        return -1;
    }
    return python.readAllStandardOutput().trimmed().toDouble();
}

class CRatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.benchmark_name().find("BM_ExportStringData") != std::string::npos)
                s_orvelSeconds = run.GetAdjustedRealTime() / 1000.0;
        ConsoleReporter::ReportRuns(runs);
    }
};
} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double numpy = numpySeconds();
    std::printf("exportStringData %.3f s, numpy savetxt %.3f s, ratio %.2f\n", s_orvelSeconds, numpy,
                numpy > 0 ? s_orvelSeconds / numpy : -1.0);
    benchmark::Shutdown();
    return 0;
}
