// The Selka input file of a large case: 200 blocks of 50 BCs each, with 10
// output, 10 log and 10 table files of 50 scoped parameters each (block, BC,
// solve, mean-flow and turbulence choices), exported into a folder through
// the file form, next to writing the resulting bytes once into the same
// folder with a plain file write. Both run in the same process, the same
// number of times; the counters give the file's size.
#include "io/dataservices.h"
#include "modules/unstructured/selka/selkasimulation.h"
#include "modules/unstructured/selka/unsblock.h"
#include "simulation/simulationmanager.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Together these give 10,000 BCs and, over the three kinds of file, 30 * 50 = 1,500 scoped
// parameters.
constexpr int kBlocks = 200;
constexpr int kBCs = 50;
constexpr int kFiles = 10;
constexpr int kParameters = 50;

// Points to a local of main, set before the benchmarks run; largeCase() and target() dereference
// it unchecked.
QTemporaryDir* g_folder = nullptr;
CSelkaSimulation* g_case = nullptr;

CSelkaSimulation* largeCase()
{
    // Both benchmarks share one case, built by whichever runs first and before its timing loop.
    if (g_case)
        return g_case;
    g_case = new CSelkaSimulation;
    SimulationManager()->addSimulation(g_case, 1);
    // Sends the export into the temporary folder, where target() looks for the result.
    g_case->setParameter(QStringLiteral("Directory"), g_folder->path(), QString());
    // Scopes refer to blocks by id, so the ids are kept in creation order.
    QVector<qint64> blocks;
    for (int b = 0; b < kBlocks; ++b) {
        const qint64 id = g_case->createItem(0, -1, false, -1, -1, 0);
        auto* block = dynamic_cast<CUnsBlock*>(g_case->getItem(id, -1));
        block->setName(QStringLiteral("block%1").arg(b), 0);
        block->setParameter(QStringLiteral("Grid.AbsoluteFileName"),
                            QStringLiteral("/cases/large case/grids/block%1.cgns").arg(b), QString());
        for (int c = 0; c < kBCs; ++c)
            block->createBC(QStringLiteral("patch%1").arg(c), c % 4, false);
        blocks << id;
    }
    CSelkaSolver& solver = g_case->getSelkaSolver();
    // Starts at 1 because the loop below fills files 0 to 9 while this one adds only nine of each
    // kind: file 0 is taken to exist in a new case.
    for (int f = 1; f < kFiles; ++f) {
        solver.setOutputFileName(solver.addOutputFile(), QStringLiteral("plot%1").arg(f));
        solver.setLogFileName(solver.addLogFile(), QStringLiteral("log%1").arg(f));
        solver.setTableFileName(solver.addTableFile(), QStringLiteral("table%1").arg(f));
    }
    for (int f = 0; f < kFiles; ++f) {
        QStringList names;
        QVector<IVector3D> scopes;
        for (int k = 0; k < kParameters; ++k) {
            const int scope = k % 5;
            // Spreads the parameters over the blocks, wrapping at 200. Only scopes 0 and 1 name a
            // block and only scope 1 a BC, counted from 1; other places hold 999999. For f = 2 and
            // k = 6, scope is 1, the block is at position (42 + 26) % 200 = 68 and the BC is 1 + 8
            // % 50 = 9.
            const qint64 block = blocks.at((k * 7 + f * 13) % kBlocks);
            names << QStringLiteral("quantity%1").arg(k);
            scopes << IVector3D(scope, scope < 2 ? block : 999999, scope == 1 ? 1 + (k + f) % kBCs : 999999);
        }
        solver.setOutputFileParameterList(f, names);
        solver.setOutputFileScopeInfoList(f, scopes);
        solver.setLogFileParameterList(f, names);
        solver.setLogFileScopeInfoList(f, scopes);
        solver.setTableFileParameterList(f, names);
        solver.setTableFileScopeInfoList(f, scopes);
    }
    return g_case;
}

QString target() { return QDir(g_folder->path()).filePath(QStringLiteral("selka_input")); }

void BM_ExportInputFile(benchmark::State& state)
{
    CSelkaSimulation* simulation = largeCase();
    for (auto _ : state) {
        if (!simulation->exportInputFile(QString(), false))
            state.SkipWithError("the export failed");
    }
    // Read after the loop, outside the timing.
    state.counters["bytes"] = double(QFileInfo(target()).size());
}

void BM_WriteBytes(benchmark::State& state)
{
    CSelkaSimulation* simulation = largeCase();
    // One untimed export supplies the bytes, so this benchmark does not depend on the other having
    // run.
    if (!simulation->exportInputFile(QString(), false)) {
        state.SkipWithError("the export failed");
        return;
    }
    QFile source(target());
    source.open(QIODevice::ReadOnly);
    const QByteArray bytes = source.readAll();
    const QString copy = QDir(g_folder->path()).filePath(QStringLiteral("bytes"));
    for (auto _ : state) {
        // A new QFile per pass truncates the copy on opening and closes it at the end of the pass,
        // so flushing is timed too. A short write counts as a failure.
        QFile file(copy);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            state.SkipWithError("the write failed");
    }
    state.counters["bytes"] = double(bytes.size());
}

} // namespace

BENCHMARK(BM_ExportInputFile)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WriteBytes)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installDataServices();
    QTemporaryDir folder;
    g_folder = &folder;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The ids sit in a list of their own, so removing views cannot disturb the loop. This runs
    // while the application and the folder still exist.
    const QVector<qint64> views = SimulationManager()->getViewIdList();
    for (qint64 v : views)
        SimulationManager()->removeView(v);
    return 0;
}
