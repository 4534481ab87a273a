// The CGNS case queries over a folder of 2,000 case files (half structured,
// half unstructured, each with a reference state, a gas model and a base and
// a zone convergence history of 50 iterations): classification, reference
// state and histories, each as a first call (the metadata cache emptied)
// and warm (the cache filled), with the library's opens of files counted
// per pass. In the same run, h5py (bench/h5py_cgnscases.py) answers the same
// three questions about the same files straight from HDF5, a first pass and
// a warm one in one process; the ratios at the end compare pass with pass.
#include "io/cgnsfile.h"
#include "io/dataservices.h"
#include "modules/unstructured/cgns/cgnscommon.h"
#include "support/cgnscasefiles.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

constexpr int kFiles = 2000;
constexpr int kFilesPerFolder = 100;
constexpr int kIterations = 50;

QString caseRoot()
{
    return QDir::temp().filePath(QStringLiteral("orvel_bench_cgnscases_2000"));
}

cgnscasefiles::SBase caseOf(int n)
{
    using cgnscasefiles::SArray;
    QVector<double> falling;
    QVector<double> rising;
    for (int i = 0; i < kIterations; ++i) {
        falling.append(std::pow(0.8, i));
        rising.append(0.3 + 0.001 * i);
    }
    cgnscasefiles::SNodes base;
    base.referenceState = {SArray{"Mach", {0.5 + 1e-4 * n}}, SArray{"Temperature", {20.0}, "Celsius"},
                           SArray{"AngleofAttack", {2.0}}, SArray{"Pressure", {101325.0}}};
    base.gasModel = {SArray{"SpecificHeatRatio", {1.4}}, SArray{"IdealGasConstant", {287.0}}};
    base.convergenceHistory = {SArray{"CL", rising}, SArray{"CD", falling}};
    cgnscasefiles::SNodes wing;
    wing.convergenceHistory = {SArray{"RSD", falling}};
    return cgnscasefiles::SBase{"Base", base, {cgnscasefiles::SZone{"wing", n % 2 == 0, wing}}};
}

// Written once into folders of a hundred files and kept for later runs.
bool ensureCases()
{
    const QString done = caseRoot() + QStringLiteral("/complete");
    if (QFileInfo::exists(done))
        return true;
    for (int n = 0; n < kFiles; ++n) {
        const QString folder = caseRoot() + QStringLiteral("/run%1").arg(n / kFilesPerFolder, 2, 10, QLatin1Char('0'));
        if (!QDir().mkpath(folder)
            || !cgnscasefiles::writeCase(QStringLiteral("%1/case%2.cgns").arg(folder).arg(n, 4, 10, QLatin1Char('0')),
                                         {caseOf(n)}))
            return false;
    }
    QFile mark(done);
    return mark.open(QIODevice::WriteOnly);
}

// What one pass found, for the check that both sides did the same work.
struct SFound
{
    int structured = 0;
    double mach = 0.0;
    long long rows = 0;
};

QStringList g_paths;
enum Pass { kFirst, kWarm };
double g_best[2] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
SFound g_found;

// Runs the questions over every file and times the pass; the opens of the
// pass go into the counter "opens".
template <class Questions>
void timePasses(benchmark::State& state, bool emptyCacheFirst, Questions questions)
{
    long long opens = 0;
    for (auto _ : state) {
        if (emptyCacheFirst)
            CgnsCommon::clearCaseFileMetadataCache();
        const long long before = CCgnsFile::openCount();
        const auto start = std::chrono::steady_clock::now();
        for (const QString& path : qAsConst(g_paths))
            questions(path);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        opens += CCgnsFile::openCount() - before;
    }
    state.counters["opens"] = benchmark::Counter(double(opens) / double(state.iterations()));
}

void classify(const QString& path) { benchmark::DoNotOptimize(CgnsCommon::isStructured(path)); }
void readState(const QString& path) { benchmark::DoNotOptimize(CgnsCommon::readReferenceState(path).mach); }
void readHistories(const QString& path) { benchmark::DoNotOptimize(CgnsCommon::readConvergenceHistory(path).size()); }

// The three questions h5py answers per file.
void allQuestions(const QString& path, SFound& found)
{
    found.structured += CgnsCommon::isStructured(path) ? 1 : 0;
    found.mach += CgnsCommon::readReferenceState(path).mach;
    for (const CgnsCommon::SConvergenceHistory& history : CgnsCommon::readConvergenceHistory(path))
        found.rows += history.rows.size();
}

void BM_Classification(benchmark::State& state) { timePasses(state, false, classify); }
void BM_ReferenceStateFirst(benchmark::State& state) { timePasses(state, true, readState); }
void BM_ReferenceStateWarm(benchmark::State& state) { timePasses(state, false, readState); }
void BM_HistoriesFirst(benchmark::State& state) { timePasses(state, true, readHistories); }
void BM_HistoriesWarm(benchmark::State& state) { timePasses(state, false, readHistories); }

// All three questions per file, as h5py's passes ask them.
void allPasses(benchmark::State& state, Pass pass)
{
    for (auto _ : state) {
        if (pass == kFirst)
            CgnsCommon::clearCaseFileMetadataCache();
        SFound found;
        const auto start = std::chrono::steady_clock::now();
        for (const QString& path : qAsConst(g_paths))
            allQuestions(path, found);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        g_best[pass] = std::min(g_best[pass], seconds);
        g_found = found;
    }
}

void BM_AllQuestionsFirst(benchmark::State& state) { allPasses(state, kFirst); }
void BM_AllQuestionsWarm(benchmark::State& state) { allPasses(state, kWarm); }

BENCHMARK(BM_Classification)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReferenceStateFirst)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReferenceStateWarm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HistoriesFirst)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HistoriesWarm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AllQuestionsFirst)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AllQuestionsWarm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    installDataServices();
    if (!ensureCases()) {
        std::fprintf(stderr, "cannot write the CGNS cases into %s\n", qPrintable(caseRoot()));
        return 1;
    }
    g_paths = CgnsCommon::listCgnsFiles(caseRoot());
    if (g_paths.size() != kFiles) {
        std::fprintf(stderr, "%s holds %d CGNS files, not %d\n", qPrintable(caseRoot()), int(g_paths.size()), kFiles);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    QString error;
    const QJsonObject peer =
        cgnscasefiles::runScript(QStringLiteral(ORVEL_BENCH_DIR "/h5py_cgnscases.py"), {caseRoot()}, &error);
    if (peer.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const QJsonObject found = peer.value(QStringLiteral("found")).toObject();
    if (found.value(QStringLiteral("structured")).toInt() != g_found.structured
        || std::abs(found.value(QStringLiteral("mach")).toDouble() - g_found.mach) > 1e-6
        || found.value(QStringLiteral("rows")).toInt() != g_found.rows) {
        std::fprintf(stderr, "h5py found %d structured files, Mach sum %.6f, %d rows; the case queries %d, %.6f, %lld\n",
                     found.value(QStringLiteral("structured")).toInt(), found.value(QStringLiteral("mach")).toDouble(),
                     found.value(QStringLiteral("rows")).toInt(), g_found.structured, g_found.mach, g_found.rows);
        return 1;
    }
    const double h5pyFirst = peer.value(QStringLiteral("first")).toDouble();
    const double h5pyWarm = peer.value(QStringLiteral("warm")).toDouble();
    if (g_best[kFirst] < std::numeric_limits<double>::max() && g_best[kWarm] < std::numeric_limits<double>::max()) {
        std::printf("%d files, all three questions: first pass %.1f ms (h5py %.1f ms), warm %.1f ms (h5py %.1f ms)\n",
                    kFiles, g_best[kFirst] * 1e3, h5pyFirst * 1e3, g_best[kWarm] * 1e3, h5pyWarm * 1e3);
        std::printf("case queries / h5py: first %.2f, warm %.2f\n", g_best[kFirst] / h5pyFirst,
                    g_best[kWarm] / h5pyWarm);
    }
    return 0;
}
