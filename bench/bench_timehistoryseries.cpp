// The series of a time history: getSeriesData for 10 points picked on a
// block surface over 100 levels of a 50³ Plot3D block (written by
// tests/app/make_timehistory_series.py into the bench cache once), the first
// call of the process and the call repeated, with the solution files the
// readers load for each; next to numpy reading the same variable from the
// 100 files, its first read and the best of three repeated reads, in the
// same run (/usr/bin/python3). Run under xvfb-run.
#include "analysis/analyzeitemmanager.h"
#include "app/mainwindow.h"
#include "app/support/sweepcase.h"
#include "model/solutionioservice.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "simulation/filters/datafiltermanager.h"
#include "simulation/filters/timehistorydatafilter.h"
#include "simulation/simulationmanager.h"
#include "timehistoryseries.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

namespace
{
constexpr int kLevels = 100;
constexpr int kPoints = 10;
QString g_folder;
CTimeHistoryDataFilter* g_filter = nullptr;

// The installed reader service, counting the structured loads it forwards.
class CCountingSolutionIO : public ISolutionIOService
{
public:
    explicit CCountingSolutionIO(ISolutionIOService* inner) : m_pInner(inner) {}
    FileType_e getFileType(const QString& path) override { return m_pInner->getFileType(path); }
    Precision_e Precision(FileType_e type) override { return m_pInner->Precision(type); }
    int loadStructured(IStructredSolution* solution) override
    {
        ++m_nLoads;
        return m_pInner->loadStructured(solution);
    }
    int loadUnstructured(CSolutionCGNS* solution, IGrid* grid) override
    {
        ++m_nLoads;
        return m_pInner->loadUnstructured(solution, grid);
    }
    long long countUnstructuredValues(const QStringList& files) override
    {
        return m_pInner->countUnstructuredValues(files);
    }
    ISolutionIOService* m_pInner;
    qint64 m_nLoads = 0;
};
CCountingSolutionIO* g_io = nullptr;

// Every series once; the sum of the values, so that nothing is left out.
double allSeries()
{
    double sum = 0.0;
    for (qint64 s = 0; s < kPoints; ++s) {
        QVector<double> x, y;
        g_filter->getSeriesData(s, x, y);
        for (double v : y)
            sum += v;
    }
    return sum;
}

void BM_SeriesWarm(benchmark::State& state)
{
    const qint64 before = g_io->m_nLoads;
    qint64 calls = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(allSeries());
        ++calls;
    }
    state.counters["solution_loads_per_call"] = double(g_io->m_nLoads - before) / double(calls);
}
BENCHMARK(BM_SeriesWarm)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    setUpWindowBench();
    g_io = new CCountingSolutionIO(solutionIOService());
    setSolutionIOService(g_io);

    g_folder = QStringLiteral(ORVEL_BENCH_CACHE_DIR "/timehistoryseries");
    if (!timehistoryseries::ensureSeries(g_folder, 50, 50, 50, kLevels))
        return 1;
    CMainWindow window;
    if (!showBenchWindow(window))
        return 1;
    const qint64 view = window.getActiveViewId();
    CPlot3DSimulation* simulation = timehistoryseries::importSeries(window, view, g_folder, kLevels);
    if (!simulation)
        return 1;
    const qint64 id = simulation->getId();
    CSurfaceSelectable* surface = sweepcase::addSurface(simulation, view, 0, DIRECTION_K, 25, -1);
    if (!surface)
        return 1;
    g_filter = new CTimeHistoryDataFilter(surface->getId(), true);
    // The density, a variable that each level's Q file holds.
    for (qint64 variable : VariableManager()->getVariableIdList(id, false)) {
        const IVariable* v = VariableManager()->getVariable(variable);
        if (v && v->getName() == QLatin1String("R"))
            g_filter->setSelectedScalarId(variable);
    }
    if (g_filter->getSelectedScalarId() <= 0) {
        std::fprintf(stderr, "no density variable\n");
        return 1;
    }
    // Points between the nodes of K = 25 (nodes lie 0.5 apart).
    for (int p = 0; p < kPoints; ++p)
        g_filter->addPickedPoint(DVector3D(1.1 + 2.3 * p, 0.7 + 2.1 * p, 12.0));

    const qint64 loadsBefore = g_io->m_nLoads;
    QElapsedTimer timer;
    timer.start();
    const double sum = allSeries();
    const double firstSeconds = double(timer.nsecsElapsed()) * 1e-9;
    const qint64 firstLoads = g_io->m_nLoads - loadsBefore;

    benchmark::RunSpecifiedBenchmarks();
    QElapsedTimer warmTimer;
    const qint64 warmBefore = g_io->m_nLoads;
    double warmSeconds = 1e9;
    for (int round = 0; round < 3; ++round) {
        warmTimer.start();
        allSeries();
        warmSeconds = std::min(warmSeconds, double(warmTimer.nsecsElapsed()) * 1e-9);
    }
    const qint64 warmLoads = (g_io->m_nLoads - warmBefore) / 3;

    double numpyFirst = -1.0, numpyWarm = -1.0;
    timehistoryseries::numpySeconds(g_folder, numpyFirst, numpyWarm);
    std::printf("getSeriesData for %d points over %d levels of a 50^3 block (sum of the values %.10g):\n"
                "  first call: %.1f ms, %lld solution loads; repeated (best of 3): %.1f ms, %lld loads\n"
                "numpy reading that variable from the %d files: first %.1f ms, repeated (best of 3) %.1f ms\n"
                "ratio numpy / Orvel: first %.2f, repeated %.2f (above 1: Orvel is faster)\n",
                kPoints, kLevels, sum, firstSeconds * 1e3, static_cast<long long>(firstLoads), warmSeconds * 1e3,
                static_cast<long long>(warmLoads), kLevels, numpyFirst * 1e3, numpyWarm * 1e3,
                numpyFirst / firstSeconds, numpyWarm / warmSeconds);
    DataFilterManager()->clearDataFilters();
    SimulationManager()->removeSimulation(id, view);
    setSolutionIOService(g_io->m_pInner);
    IDocumentGui::install(nullptr);
    return 0;
}
