// The computational line filter on Plot3D blocks written by the field block
// fixture of the tests: the filtering of 4·10^5 samples (a constant-K surface
// of an 800 x 500 block) by two range filters on two variables, next to a
// numpy boolean mask of the same ranges over the same files (/usr/bin/python3),
// first call against first call (files read) and warm against warm; and a
// rebuild of a constant-K surface of a 512 x 512 block over 3 time levels
// (786 432 samples) with half of them selected, which finds every selection
// again.
#include "io/dataservices.h"
#include "simulation/filters/coordinatelinedatafilter.h"
#include "simulation/filters/datafiltermanager.h"
#include "simulation/simulationmanager.h"
#include "support/fieldblocks.h"
#include "support/testsimulation.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>

namespace
{
// Two filters are built and given their ranges or selection in main, then kept in globals for the
// registered benchmarks, so main has to finish that set-up before RunSpecifiedBenchmarks. The
// first range call is timed by hand, because a benchmark loop would mostly measure repeats. The
// warm time travels from the reporter through a global to the closing report. Numpy runs last in a
// child process on the same two files, and its visible count is printed beside Orvel's as a check
// that both did the same work.
constexpr qint64 kView = 1;
// Each point holds a range, x the lower bound and y the upper. fieldA spans about -1 to 1 and
// fieldB 0 to just under 1, so both ranges drop samples at either end.
const QPointF kRangeA(-0.25, 0.6);
const QPointF kRangeB(0.1, 0.9);

// Benchmark functions receive only their State, so the filters and the times reach them, and the
// report, through these globals.
CCoordinateLineDataFilter* g_filter = nullptr;
CCoordinateLineDataFilter* g_rebuilt = nullptr;
double g_firstSeconds = 0.0;
double g_warmSeconds = 0.0;

double fieldA(const IVector3D& n)
{
    return std::sin(0.011 * double(n.x)) * std::cos(0.017 * double(n.y));
}

double fieldB(const IVector3D& n)
{
    // The operands are positive, so the result stays in [0, 1): x = 3, y = 2 gives 2.17, hence
    // 0.17, which kRangeB keeps. Neighbours in x differ by 0.37 modulo 1, which scatters the
    // visible samples instead of leaving large connected patches.
    return std::fmod(0.37 * double(n.x) + 0.53 * double(n.y), 1.0);
}

void surfaceOf(CCoordinateLineDataFilter& f)
{
    f.setPropertyValue(QStringLiteral("SampleOn"), QStringLiteral("2"));
    f.setPropertyValue(QStringLiteral("RangeDirection"), QStringLiteral("2"));
}

void BM_ApplyTwoRangeFilters(benchmark::State& state)
{
    // The ranges were set once in main, so each pass filters the same samples by the same two
    // ranges.
    for (auto _ : state)
        g_filter->applyFilter(-1, true);
    state.counters["samples"] = double(g_filter->getSampleCount());
    state.counters["visible"] = double(g_filter->getVisibleSampleList().size());
}
BENCHMARK(BM_ApplyTwoRangeFilters)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_RebuildWithHalfSelected(benchmark::State& state)
{
    for (auto _ : state)
        g_rebuilt->updateBaseSamples();
    state.counters["samples"] = double(g_rebuilt->getSampleCount());
    // No range filter is set on this one here, so a count below 393216, half of 786432, would mean
    // that a rebuild lost selections.
    state.counters["selected"] = double(g_rebuilt->getSelectedVisibleSampleList().size());
}
// Each iteration rebuilds from the state the one before it left, so a lost selection would stay
// lost and show in the counter.
BENCHMARK(BM_RebuildWithHalfSelected)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// A reporter passed to RunSpecifiedBenchmarks replaces the default one; deriving from
// ConsoleReporter and forwarding the runs keeps the usual table.
class CWarmReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // The library appends settings such as the minimum time to the name, hence the substring
        // search. The adjusted time is per iteration in the benchmark's own unit, milliseconds
        // here, so 250 becomes 0.25 s; another Unit would need another divisor. If a filter flag
        // skips the benchmark, g_warmSeconds stays 0.
        for (const Run& run : runs)
            if (run.benchmark_name().find("BM_ApplyTwoRangeFilters") != std::string::npos)
                g_warmSeconds = run.GetAdjustedRealTime() / 1000.0;
        ConsoleReporter::ReportRuns(runs);
    }
};

// numpy: the first mask with the files read, then the best of 20 warm masks.
bool numpySeconds(const QString& a, const QString& b, double& first, double& warm, qint64& visible)
{
    // The two paths fill %1 and %2 together, then each further arg takes the lowest marker left,
    // so the order of the four bounds matters. Seventeen significant digits carry a double
    // exactly, so numpy compares with the same bounds as the filter.
    const QString script = QStringLiteral(
        "import sys, time, numpy as np\n"
        "def mask(x, y):\n"
        "    keep = (x != 999999) & (x >= %3) & (x <= %4) & (y != 999999) & (y >= %5) & (y <= %6)\n"
        "    return np.flatnonzero(keep)\n"
        "t = time.perf_counter()\n"
        "x = np.fromfile('%1', dtype='<f8', offset=20)\n"
        "y = np.fromfile('%2', dtype='<f8', offset=20)\n"
        "shown = mask(x, y)\n"
        "first = time.perf_counter() - t\n"
        "warm = 1e9\n"
        "for _ in range(20):\n"
        "    t = time.perf_counter(); shown = mask(x, y); warm = min(warm, time.perf_counter() - t)\n"
        "print(first, warm, len(shown))\n")
                               .arg(a, b)
                               .arg(kRangeA.x(), 0, 'g', 17)
                               .arg(kRangeA.y(), 0, 'g', 17)
                               .arg(kRangeB.x(), 0, 'g', 17)
                               .arg(kRangeB.y(), 0, 'g', 17);
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script});
    // The wait is limited to ten minutes and also fails if the interpreter cannot start; a missing
    // numpy shows up as a non-zero exit code. The output arguments are then left untouched.
    if (!python.waitForFinished(600000) || python.exitCode() != 0) {
        std::fprintf(stderr, "numpy failed: %s\n", python.readAllStandardError().constData());
        return false;
    }
    // The script prints three fields in a fixed order. A missing field reads as an empty array and
    // converts to 0.
    const QList<QByteArray> fields = python.readAllStandardOutput().trimmed().split(' ');
    first = fields.value(0).toDouble();
    warm = fields.value(1).toDouble();
    visible = fields.value(2).toLongLong();
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    installDataServices();
    // The folder is deleted when main returns, so the files are still there for the numpy run.
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;

    // 4·10^5 samples and two variables, written as Plot3D files.
    CFieldBlocks blocks(dir.path(), kView);
    const qint64 block = blocks.addBlock(QStringLiteral("Wide"), IVector3D(800, 500, 1), [](const IVector3D& n) {
        return DVector3D(0.01 * double(n.x), 0.02 * double(n.y), 0.0);
    });
    const qint64 a = blocks.variable(QStringLiteral("A"));
    const qint64 b = blocks.variable(QStringLiteral("B"));
    // A is added before B, which makes field1.fun the file of A and therefore x in the numpy mask,
    // the array tested against kRangeA.
    if (!blocks.addField(block, a, fieldA) || !blocks.addField(block, b, fieldB))
        return 1;
    // field1.fun and field2.fun: the files after the grid.
    const QString fileA = dir.filePath(QStringLiteral("field1.fun"));
    const QString fileB = dir.filePath(QStringLiteral("field2.fun"));

    g_filter = new CCoordinateLineDataFilter(kView, blocks.m_nSimulationId, block, true);
    surfaceOf(*g_filter);
    QElapsedTimer first;
    first.start();
    // Ids and ranges pair up by position. The timer starts after construction and surfaceOf, so
    // only this call is counted.
    g_filter->setRangeFilter(QVector<qint64>{a, b}, QVector<QPointF>{kRangeA, kRangeB}); // both files read here
    g_firstSeconds = double(first.nsecsElapsed()) * 1e-9;

    // 512 x 512 over three levels, every other sample selected.
    CFieldBlocks levels(dir.filePath(QStringLiteral("levels")), kView + 1);
    // QTemporaryDir creates only the parent, so the subfolder is made before the first block is
    // added.
    QDir().mkpath(dir.filePath(QStringLiteral("levels")));
    const qint64 square = levels.addBlock(QStringLiteral("Square"), IVector3D(512, 512, 1), [](const IVector3D& n) {
        return DVector3D(double(n.x), double(n.y), 0.0);
    });
    for (int t = 1; t <= 3; ++t)
        levels.m_pSimulation->addTimeCode(double(t), t);
    g_rebuilt = new CCoordinateLineDataFilter(kView + 1, levels.m_nSimulationId, square, true);
    surfaceOf(*g_rebuilt);
    // Unbinding from the current time and raising the upper index to 3 brings in all three levels:
    // 512 x 512 x 3 = 786432 samples.
    g_rebuilt->setPropertyValue(QStringLiteral("BindToCurrentTime"), QStringLiteral("0"));
    g_rebuilt->setPropertyValue(QStringLiteral("TimeIndexMax"), QStringLiteral("3"));
    QVector<qint64> half;
    // The count is read after the time range is set, so the list runs 0, 2, ... 786430 and covers
    // every level.
    for (qint64 n = 0; n < g_rebuilt->getSampleCount(); n += 2)
        half << n;
    g_rebuilt->setSampleIsSelected(half, -1);

    CWarmReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    double numpyFirst = 0.0, numpyWarm = 0.0;
    qint64 numpyVisible = -1;
    // A failed numpy run skips only the comparison; the clean-up below still happens. A ratio
    // above 1 means Orvel took longer.
    if (numpySeconds(fileA, fileB, numpyFirst, numpyWarm, numpyVisible)) {
        std::printf("Two range filters on %lld samples: %lld visible (numpy %lld)\n",
                    static_cast<long long>(g_filter->getSampleCount()),
                    static_cast<long long>(g_filter->getVisibleSampleList().size()),
                    static_cast<long long>(numpyVisible));
        std::printf("first call (files read): Orvel %.1f ms, numpy %.1f ms, ratio %.2f\n", g_firstSeconds * 1e3,
                    numpyFirst * 1e3, g_firstSeconds / numpyFirst);
        std::printf("warm: Orvel %.2f ms, numpy %.2f ms, ratio %.2f\n", g_warmSeconds * 1e3, numpyWarm * 1e3,
                    g_warmSeconds / numpyWarm);
    }
    // The filters were built on simulations of these views, so they are cleared before the views
    // go, and after the last read of g_filter.
    DataFilterManager()->clearDataFilters();
    CTestSimulation::removeAllViews();
    return 0;
}
